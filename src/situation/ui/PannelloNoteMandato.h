#pragma once
// The notes panel of a mandate (pctNoteMand), opened from the mandate pop-up
// over the situation grid: the notes text and the buttons "&CONFERMA",
// "&RIPRISTINA", "&USCITA", "&ELIMINA" (cmdNoteMand_0 .. _3). The window
// decides what each button does.
#include <QFrame>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vestra {

class PannelloNoteMandato : public QFrame
{
    Q_OBJECT
public:
    explicit PannelloNoteMandato(QWidget* parent = nullptr);

    QString testo() const;
    void impostaTesto(const QString& t);

    QLabel* lbNoteTit = nullptr;
    QPlainTextEdit* txtNoteMand = nullptr;
    std::array<QPushButton*, 4> cmdNoteMand{};

signals:
    void premuto(int indice);
};

} // namespace vestra
