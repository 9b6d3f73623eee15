/*
 * Lays out a small card of labels at fixed positions given in twips and refills it for each
 * mandate. The constructor creates the labels once and hides the card; mostra replaces the texts,
 * then adapts the height and the coupon line to them. Despite its name, mostra does not make the
 * card visible, so the caller has to do that.
 */
#include "situation/ui/PannelloInfoMandato.h"

#include <QLabel>

#include "situation/AzioniMandato.h"

namespace vestra {

namespace {
constexpr int kTwipsPerPixel = 15;
// Integer division drops the remainder: 220 twips give 14 pixels and 470 give 31.
int px(int twips) { return twips / kTwipsPerPixel; }
} // namespace

PannelloInfoMandato::PannelloInfoMandato(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pctVitariv"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto etichetta = [this](const QString& nome, int x, int y, int w) {
        auto* l = new QLabel(this);
        l->setObjectName(nome);
        l->setGeometry(px(x), px(y), px(w), px(220));
        return l;
    };
    for (int i = 0; i < 2; ++i) {
        lbContrAss[size_t(i)] = etichetta(QStringLiteral("lbContrAss_%1").arg(i), 60, i == 0 ? 30 : 260, 1100);
        lbVitariv[size_t(i)] = etichetta(QStringLiteral("lbVitariv_%1").arg(i), 1200, i == 0 ? 30 : 260, 3000);
    }
    lbContrAss[0]->setText(QStringLiteral("Contraente"));
    lbContrAss[1]->setText(QStringLiteral("Assicurato"));
    lbExtra = etichetta(QStringLiteral("lbExtra"), 4250, 30, 820);
    LbNote = etichetta(QStringLiteral("LbNote"), 60, 470, 5010);
    lbCedola = etichetta(QStringLiteral("lbCedola"), 60, 690, 5010);
    resize(px(5130), px(altezza_));
    hide();
}

void PannelloInfoMandato::mostra(const QString& didascalia0, const QString& didascalia1, const QString& contraente,
                                 const QString& assicurato, const QString& extra, const QString& note,
                                 const QString& cedola)
{
    lbContrAss[0]->setText(didascalia0);
    lbContrAss[1]->setText(didascalia1);
    lbVitariv[0]->setText(contraente);
    lbVitariv[1]->setText(assicurato);
    lbExtra->setText(extra);
    LbNote->setText(note);
    lbCedola->setText(cedola);
    // The height comes from the same two texts that place the coupon line below, so both rules
    // must agree on what counts as empty.
    altezza_ = altezzaSchedaMandato(note, cedola);
    // Without notes the coupon line takes the notes' line.
    const int topCedola = note.trimmed().isEmpty() && !cedola.trimmed().isEmpty() ? 470 : 690;
    lbCedola->move(lbCedola->x(), px(topCedola));
    resize(px(5130), px(altezza_));
}

} // namespace vestra
