#pragma once
// The risk panel of the situation (pctRipRisc): title, the three asset-kind
// rows with caption, amount and weight, and the stacked bar of the weights;
// its exit button Command1. It can be dragged by its title. Measures are
// twips at 15 per pixel.
#include <QWidget>
#include <array>
#include <utility>

#include "situation/DatiRischio.h"

class QLabel;
class QPushButton;

namespace vestra {

class RipartizioneRischio : public QWidget
{
    Q_OBJECT
public:
    explicit RipartizioneRischio(QWidget* parent = nullptr);

    // Shows the rows and the bar; a row of an unknown kind gets empty
    // caption and amount and keeps its colours.
    void mostra(const DatiRipartizioneRischio& d);

    QLabel* lbRTit(int k) const { return tit_[size_t(k)]; }
    QLabel* lbRImp(int k) const { return imp_[size_t(k)]; }
    QLabel* lbRperc(int k) const { return perc_[size_t(k)]; }
    QWidget* pctPerc(int k) const { return barra_[size_t(k)]; }
    QLabel* Label7() const { return titolo_; }
    QPushButton* Command1() const { return esci_; }

    // Panel placement, in the parent's pixels: centred on the window's outer
    // size (no lower bound).
    static QPoint posizioneCentrata(const QSize& esterna, const QSize& pannello);
    // "Torte": the pie panel centred on the inner width and on the outer
    // height less both panels (not above the top nor left of the edge), the
    // risk panel beneath it, pulled up to end on the inner bottom, centred
    // on the outer width.
    static std::pair<QPoint, QPoint> posizioniTorte(const QSize& esterna, const QSize& interna,
                                                   const QSize& torta, const QSize& rischio);

private:
    QLabel* titolo_ = nullptr;
    QPushButton* esci_ = nullptr;
    std::array<QLabel*, 3> tit_{};
    std::array<QLabel*, 3> imp_{};
    std::array<QLabel*, 3> perc_{};
    std::array<QWidget*, 3> barra_{};
};

// Lets the user drag the widget within its parent by pressing on maniglia.
void TrascinabileRischio(QWidget* pannello, QWidget* maniglia);

} // namespace vestra
