#pragma once
// The panel of a mandate's total liquidation or typed balance (pctLiquida)
// over the situation grid: the date and causal (click to pick), the amount
// typed, the previous balance and the plus/minus coloured by its sign, and
// "&CONFERMA" / "&ANNULLA" (cmdLiquida_0, cmdLiquida_1). The window decides
// what the clicks do.
#include <QFrame>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class PannelloLiquida : public QFrame
{
    Q_OBJECT
public:
    explicit PannelloLiquida(QWidget* parent = nullptr);

    // The difference shown with its colour: light red below 0, else light green.
    void mostraDifferenza(double differenza);

    QLabel* lbTitLiquid = nullptr;
    QPushButton* lbLdata = nullptr;
    QPushButton* lbLcaus = nullptr;
    QLineEdit* txtSaldo = nullptr;
    QLabel* lbSaldo = nullptr;
    QLabel* lbPlusMinus = nullptr;
    std::array<QLabel*, 5> Label4{};
    std::array<QPushButton*, 2> cmdLiquida{};

signals:
    void premuto(int indice);
};

} // namespace vestra
