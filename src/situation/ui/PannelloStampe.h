#pragma once
// The print options panel of the situation window (pctStampe): the title,
// the statement options (three check boxes, "EC" or "Mov.", the causal
// filter of the movement detail) and, in its full good/bad form, the titles
// and amounts to add to the report, the good/bad options and the dates of
// the differential part. The window fills it, reads it back and runs the
// prints; the panel only keeps its two totals options exclusive.
#include <QFrame>
#include <QPoint>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGridLayout;

namespace vestra {

class PannelloStampe : public QFrame
{
    Q_OBJECT
public:
    explicit PannelloStampe(QWidget* parent = nullptr);

    // The short form (statement and movement detail: options and buttons
    // only, 1500 twips) or the full good/bad form (6400 twips).
    void formaBreve();
    void formaCompleta();
    int altezzaTwips() const { return altezzaTwips_; }

    // Shows the second-total box while "Esponi 2 Tot." is ticked.
    void MostraSecondoTotale();

    // Places the panel at `punto` of its window (the grid's corner), moved
    // up and to the left as far as it takes to lie whole inside it; again
    // as its size or the window's changes (ricolloca).
    void colloca(const QPoint& punto);
    void ricolloca();

    // The causal filter lives in the panel's options frame.
    void adottaFiltro(QComboBox* filtro);

    QLabel* lbStampe = nullptr;
    std::array<QCheckBox*, 4> chkPar{};        // 1..3
    std::array<QRadioButton*, 2> Option1{};    // 0 "EC", 1 "Mov."
    QPushButton* PrtSI = nullptr;
    QPushButton* PrtNO = nullptr;
    QPushButton* Command2 = nullptr;
    QGroupBox* Frame2 = nullptr;               // good/bad
    QGroupBox* Frame1 = nullptr;               // differential dates
    std::array<QLineEdit*, 23> Btxt{};
    QCheckBox* chkTotAScade = nullptr;
    QCheckBox* chk2Totali = nullptr;
    QCheckBox* chkBCPir = nullptr;
    QCheckBox* chkMovBC = nullptr;
    QCheckBox* chk04 = nullptr;
    QCheckBox* chkTotUltMon = nullptr;
    QWidget* pct2Tot = nullptr;
    std::array<QLabel*, 2> lbTit2T{};
    std::array<QPushButton*, 2> cmdUltVis{};

private:
    QGridLayout* opzioni_ = nullptr;
    QWidget* parteBC_ = nullptr;
    int altezzaTwips_ = 1500;
    QPoint punto_;
};

} // namespace vestra
