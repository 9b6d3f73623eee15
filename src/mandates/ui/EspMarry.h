#pragma once
// The real-holder notice: the word "MARRIAGE" shown for one second over the
// client situation, then the window closes itself. Shown modally: the call
// returns when it has closed.
#include <QDialog>

class QLabel;

namespace vestra {

class EspMarry : public QDialog {
    Q_OBJECT
public:
    explicit EspMarry(QWidget* parent = nullptr);

    // How long the notice stays, in milliseconds.
    static constexpr int kDurata = 1000;

    // Creates the notice, shows it modally and returns once it has closed.
    static void Mostra(QWidget* owner);

private:
    QLabel* m_label1;
};

} // namespace vestra
