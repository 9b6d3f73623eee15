/*
 * Lays out the risk panel at fixed twips positions and fills it from the data passed to mostra.
 * The constructor creates three rows, each with caption, amount, weight and bar segment, stored at
 * the same index in four arrays; mostra then rewrites them in place, taking the segment positions
 * from SegmentiRischio. Small helpers convert the measures and set the colours, and an event
 * filter on the title lets the user drag the panel. Two static functions only compute positions,
 * which the caller applies.
 */
#include "situation/ui/RipartizioneRischio.h"

#include <algorithm>

#include <QColor>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "core/Formati.h"
#include "platform/ui/Twips.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

// Look of one asset kind: titolo colours the caption text, segmento the bar.
struct TipoRischio {
    const char* lettera;
    const char* didascalia;
    QColor titolo, segmento;
};

// The match is exact and case-sensitive, and an unknown letter gives null. The table is static, so
// the returned pointer stays valid after the call.
const TipoRischio* tipoRischio(const QString& lettera)
{
    static const TipoRischio tipi[] = {
        {"A", "Azionario", QColor(192, 0, 0), QColor(255, 128, 128)},
        {"O", "Obbligazionario", QColor(0, 128, 0), QColor(128, 255, 128)},
        {"P", "Previdenziale", QColor(0, 0, 192), QColor(128, 128, 255)},
    };
    for (const TipoRischio& t : tipi)
        if (lettera == QLatin1String(t.lettera))
            return &t;
    return nullptr;
}

void geometriaRischio(QWidget* w, int sinistra, int alto, int larghezza, int altezza)
{
    w->setGeometry(twipsToPx(sinistra), twipsToPx(alto), twipsToPx(larghezza), twipsToPx(altezza));
}

// An invalid QColor means "leave as it is", so one call can set just the text or just the
// background. The fill is switched on only with a background, since a plain child widget would not
// paint it otherwise.
void coloriRischio(QWidget* w, const QColor& testo, const QColor& sfondo)
{
    QPalette p = w->palette();
    if (testo.isValid())
        p.setColor(QPalette::WindowText, testo);
    if (sfondo.isValid()) {
        p.setColor(QPalette::Window, sfondo);
        w->setAutoFillBackground(true);
    }
    w->setPalette(p);
}

// Moves one panel while a mouse button is held on the watched widget; presa_ holds the grip
// between press and release.
class TrascinaRischio : public QObject
{
public:
    TrascinaRischio(QWidget* pannello, QObject* parent) : QObject(parent), pannello_(pannello) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            // Global and parent coordinates are mixed on purpose, as their constant offset cancels
            // out. With the panel at (100, 50) and a press at (500, 300) the grip is (400, 250); a
            // move to (520, 310) then puts the panel at (120, 60).
            presa_ = static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - pannello_->pos();
            trascina_ = true;
        } else if (e->type() == QEvent::MouseMove && trascina_) {
            pannello_->move(static_cast<QMouseEvent*>(e)->globalPosition().toPoint() - presa_);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            trascina_ = false;
        }
        // The events are only observed, so the handle still receives them.
        return false;
    }

private:
    QWidget* pannello_;
    QPoint presa_;
    bool trascina_ = false;
};

} // namespace

// The filter belongs to maniglia and is deleted with it, but it keeps a plain pointer to pannello,
// which must therefore live as long as the handle is used.
void TrascinabileRischio(QWidget* pannello, QWidget* maniglia)
{
    maniglia->installEventFilter(new TrascinaRischio(pannello, maniglia));
}

RipartizioneRischio::RipartizioneRischio(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pctRipRisc"));
    resize(twipsToPx(5190), twipsToPx(2175));
    coloriRischio(this, QColor(), QColor(248, 248, 240));

    titolo_ = new QLabel(QStringLiteral("Ripartizione del rischio"), this);
    titolo_->setObjectName(QStringLiteral("Label7"));
    titolo_->setAlignment(Qt::AlignCenter);
    coloriRischio(titolo_, QColor(255, 255, 0), QColor(0, 0, 128));
    geometriaRischio(titolo_, 0, 0, 5145, 285);
    TrascinabileRischio(this, titolo_);

    const struct { const char* testo; int sinistra, larghezza; } colonne[] = {
        {"IMPORTO", 1980, 2040}, {"PESO %", 4140, 870}};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(QString::fromLatin1(colonne[i].testo), this);
        l->setObjectName(QStringLiteral("Label8(%1)").arg(i));
        l->setAlignment(Qt::AlignCenter);
        coloriRischio(l, QColor(0, 0, 128), QColor(224, 224, 224));
        geometriaRischio(l, colonne[i].sinistra, 360, colonne[i].larghezza, 195);
    }

    const char* iniziali[] = {"Obbligazionario", "Azionario", "Polizze"};
    const QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (int k = 0; k < 3; ++k) {
        // Rows start at 585, 855 and 1125 twips; at 240 high they leave a gap of 30.
        const int alto = 585 + 270 * k;
        auto* t = new QLabel(QString::fromLatin1(iniziali[k]), this);
        t->setObjectName(QStringLiteral("lbRTit(%1)").arg(k));
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        geometriaRischio(t, 135, alto, 1815, 240);
        auto* imp = new QLabel(this);
        imp->setObjectName(QStringLiteral("lbRImp(%1)").arg(k));
        imp->setFont(fisso);
        imp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        geometriaRischio(imp, 1980, alto, 2040, 240);
        auto* p = new QLabel(this);
        p->setObjectName(QStringLiteral("lbRperc(%1)").arg(k));
        p->setFont(fisso);
        p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        geometriaRischio(p, 4140, alto, 870, 240);
        auto* b = new QWidget(this);
        b->setObjectName(QStringLiteral("pctPerc(%1)").arg(k));
        b->setAutoFillBackground(true);
        // The segment has no width until mostra places it.
        geometriaRischio(b, kRischioSinistra, kRischioAlto, 0, kRischioAltezza);
        tit_[size_t(k)] = t;
        imp_[size_t(k)] = imp;
        perc_[size_t(k)] = p;
        barra_[size_t(k)] = b;
    }

    esci_ = new QPushButton(QStringLiteral("&USCITA"), this);
    esci_->setObjectName(QStringLiteral("Command1"));
    // Inside a dialog, Enter would otherwise be able to press this button.
    esci_->setAutoDefault(false);
    geometriaRischio(esci_, 0, 1800, 5145, 330);
    hide();
}

// Does not make the panel visible; the caller shows it. The captions follow the data, so row 0 may
// read "Azionario" although it was built as "Obbligazionario".
void RipartizioneRischio::mostra(const DatiRipartizioneRischio& d)
{
    const auto segmenti = SegmentiRischio(d);
    for (int k = 0; k < 3; ++k) {
        const RigaRischio& r = d.righe[size_t(k)];
        // The weight as it stands, the general number text (Italian comma).
        perc_[size_t(k)]->setText(formatNumber(r.peso, QString()));
        // Weight and segment are set before the kind is looked up, so a row of unknown kind still
        // takes its place in the bar.
        geometriaRischio(barra_[size_t(k)], segmenti[size_t(k)].sinistra, kRischioAlto,
                         segmenti[size_t(k)].larghezza, kRischioAltezza);
        if (const TipoRischio* t = tipoRischio(r.tipo)) {
            tit_[size_t(k)]->setText(QString::fromLatin1(t->didascalia));
            imp_[size_t(k)]->setText(FormattaImporto(r.importo, 0).trimmed());
            coloriRischio(tit_[size_t(k)], t->titolo, QColor());
            coloriRischio(barra_[size_t(k)], QColor(), t->segmento);
        } else {
            tit_[size_t(k)]->clear();
            imp_[size_t(k)]->clear();
        }
    }
}

// A panel larger than the window gets a negative corner: widths 800 and 900 give x = -50.
QPoint RipartizioneRischio::posizioneCentrata(const QSize& esterna, const QSize& pannello)
{
    return {(esterna.width() - pannello.width()) / 2, (esterna.height() - pannello.height()) / 2};
}

// Outer 800x600, inner 780x560, pie 300x200 and risk panel 346x145 put the pie at (240, 127) and
// the risk panel at (227, 327), since 327 + 145 still fits in 560.
std::pair<QPoint, QPoint> RipartizioneRischio::posizioniTorte(const QSize& esterna, const QSize& interna,
                                                              const QSize& torta, const QSize& rischio)
{
    const QPoint pTorta(std::max(0, (interna.width() - torta.width()) / 2),
                        std::max(0, (esterna.height() - torta.height() - rischio.height()) / 2));
    int alto = pTorta.y() + torta.height();
    // With an inner height of 400 in that example, 472 is too low, so the risk panel moves up to
    // 255 and covers part of the pie.
    if (alto + rischio.height() > interna.height())
        alto = interna.height() - rischio.height();
    return {pTorta, QPoint((esterna.width() - rischio.width()) / 2, alto)};
}

} // namespace vestra
