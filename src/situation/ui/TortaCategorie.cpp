/*
 * Keeps a list of pie slices and paints them, with a legend of thirty labels made once and then
 * shown or hidden. Adding a slice stores it, fills its legend entry and asks for a repaint;
 * paintEvent redraws the whole list each time, so slices last until pulisci empties it. Measures
 * arrive in twips and are turned into pixels.
 */
#include "situation/ui/TortaCategorie.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/ui/kit/Kit.h"

namespace vestra {

namespace {

constexpr double kTwipsPerPixel = 15.0;
int px(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

} // namespace

TortaCategorie::TortaCategorie(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pctTorta"));
    setFixedHeight(px(2300 + 10 * 240));
    for (int i = 0; i < 30; ++i) {
        // Ten entries to a pie: label 13 is row 3 of the second pie, at x = (200 + 5050) / 15 =
        // 350 pixels.
        const int torta = i / 10;
        const int riga = i % 10;
        auto* c = new QLabel(this);
        c->setObjectName(QStringLiteral("lbCateg(%1)").arg(i));
        c->setAutoFillBackground(true);
        c->setGeometry(px(200 + torta * 5050), px(2350 + riga * 240), px(1400), px(230));
        c->hide();
        auto* p = new QLabel(this);
        p->setObjectName(QStringLiteral("lbPerc(%1)").arg(i));
        p->setGeometry(px(1700 + torta * 5050), px(2350 + riga * 240), px(1200), px(230));
        p->hide();
        categ_[size_t(i)] = c;
        perc_[size_t(i)] = p;
    }
}

void TortaCategorie::DisegnaSpicchioCategoria(const Spicchio& s)
{
    setFixedWidth(px(s.larghezzaPannello));
    spicchi_.push_back(s);
    // A slice whose legend index is outside 0-29 is still stored for painting, but gets no label.
    if (s.legenda >= 0 && s.legenda < 30) {
        QLabel* c = categ_[size_t(s.legenda)];
        QPalette pal = c->palette();
        pal.setColor(QPalette::Window, ColoreDaNumero(s.colore));
        c->setPalette(pal);
        c->setText(s.codice);
        c->show();
        perc_[size_t(s.legenda)]->setText(s.quota);
        perc_[size_t(s.legenda)]->show();
    }
    update();
}

void TortaCategorie::pulisci()
{
    spicchi_.clear();
    for (int i = 0; i < 30; ++i) {
        categ_[size_t(i)]->hide();
        perc_[size_t(i)]->hide();
    }
    update();
}

void TortaCategorie::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Spicchio& s : spicchi_) {
        // Such a slice has no wedge, though its legend entry may be showing.
        if (!s.disegna)
            continue;
        const QRectF r((s.cx - s.raggio) / kTwipsPerPixel, (s.cy - s.raggio) / kTwipsPerPixel,
                       2 * s.raggio / kTwipsPerPixel, 2 * s.raggio / kTwipsPerPixel);
        // Angles are negative radians counter-clockwise from three o'clock;
        // Qt counts sixteenths of a degree the same way.
        const double da = -s.a1 * 180.0 / M_PI;
        const double a = -s.a2 * 180.0 / M_PI;
        p.setPen(QPen(Qt::black));
        p.setBrush(ColoreDaNumero(s.colore));
        // drawPie takes a start and a span, not two ends: a1 = -π/2 and a2 = -π give a start of
        // 1440 and a span of 1440, a quarter turn.
        p.drawPie(r, int(std::lround(da * 16)), int(std::lround((a - da) * 16)));
    }
}

} // namespace vestra
