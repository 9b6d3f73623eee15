#pragma once
// The version window: the operating system's version and a random-dot
// animation that runs until the exit button is pressed.
#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;
class QTimer;

namespace vestra {

class DosWin : public QDialog {
    Q_OBJECT
public:
    explicit DosWin(QWidget* parent = nullptr);

    bool inEsecuzione() const { return m_inEsecuzione; }
    // One dot of the animation (the timer calls it while running).
    void disegnaPunto();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLabel* m_vwin = nullptr;
    QLabel* m_picture1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QTimer* m_timer = nullptr;
    QPixmap m_tela;
    bool m_inEsecuzione = false;
};

} // namespace vestra
