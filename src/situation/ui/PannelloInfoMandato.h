#pragma once
// The information box of a mandate (pctVitariv), shown over the situation
// grid while the left button is held on the mandate cell: the holder fields,
// the DAS/PAC flags, the notes and the coupon line.
#include <QFrame>
#include <array>

class QLabel;

namespace vestra {

class PannelloInfoMandato : public QFrame
{
    Q_OBJECT
public:
    explicit PannelloInfoMandato(QWidget* parent = nullptr);

    // Fills the lines and sets the height (520, 730 or 940 twips by notes and
    // coupon line); the coupon line moves up when there are no notes.
    void mostra(const QString& didascalia0, const QString& didascalia1, const QString& contraente,
                const QString& assicurato, const QString& extra, const QString& note, const QString& cedola);
    int altezzaTwips() const { return altezza_; }

    std::array<QLabel*, 2> lbContrAss{};
    std::array<QLabel*, 2> lbVitariv{};
    QLabel* lbExtra = nullptr;
    QLabel* LbNote = nullptr;
    QLabel* lbCedola = nullptr;

private:
    int altezza_ = 940;
};

} // namespace vestra
