#pragma once
// The small panel (pctNumeCC) of a mandate's current-account number or of a
// security's hand-typed unit value, over the situation grid: the title says
// which ("Mandato:  X" or "Indice del Titolo:   P"), the value box and
// "&CONFERMA" / "&USCITA" (cmdNumeCC_0, cmdNumeCC_1). The box takes digits,
// the minus sign and the decimal separators only.
#include <QFrame>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vestra {

class PannelloNumeroCC : public QFrame
{
    Q_OBJECT
public:
    explicit PannelloNumeroCC(QWidget* parent = nullptr);

    QLabel* lbMandatoCC = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Text2 = nullptr;
    std::array<QPushButton*, 2> cmdNumeCC{};

signals:
    void premuto(int indice);
};

} // namespace vestra
