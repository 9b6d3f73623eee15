#pragma once
// The balances export panel (pctExcel) of the client situation: the format
// options (optTipo_0 workbook, optTipo_1 text), the file line (lbTitxls,
// lbFilxls: a double click on either chooses the file) and the buttons
// "&USCITA", "&ESPORTA", "&PARAMETRI", "&CALCOLA REND." (cmdExcel_0..3).
// It only shows and signals; the window acts.
#include <QFrame>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace vestra {

class PannelloEsportaSaldi : public QFrame
{
    Q_OBJECT
public:
    explicit PannelloEsportaSaldi(QWidget* parent = nullptr);

    // Selects the option without signalling.
    void selezionaTipo(int indice);

    std::array<QRadioButton*, 2> optTipo{};
    QLabel* lbTitxls = nullptr;
    QLabel* lbFilxls = nullptr;
    std::array<QPushButton*, 4> cmdExcel{};

signals:
    void premuto(int indice);
    void tipoScelto(int indice);
    void sceltaFile();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

} // namespace vestra
