#include "core/ui/Geometria.h"

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/ui/StatoFinestre.h"
#include "core/startup/Avvio.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMargins>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vestra {

namespace {
// The design size a window named for itself (ImpostaDimensioniProgetto).
constexpr const char* kProprietaProgetto = "vestraDimensioniProgetto";

const char* const kMemL = "_vestraTwL";
const char* const kMemT = "_vestraTwT";
const char* const kMemW = "_vestraTwW";
const char* const kMemH = "_vestraTwH";
// The normal place and size (twips) a window opened maximised was given,
// and its normal geometry (pixels) then: closed without having changed it,
// it stores the same numbers it read.
const char* const kMemNormale = "_vestraTwNormale";
const char* const kMemNormalePx = "_vestraPxNormale";
// A top-level window sized before the window system framed it: the outer
// size (pixels) it was given, the frame taken off for it, and the client size
// that left. Once the real frame is known the client size is set again, so
// that the window is as large, frame included, as it was asked to be.
const char* const kEsternoVoluto = "_vestraPxEsternoVoluto";
const char* const kCorniceSupposta = "_vestraPxCorniceSupposta";
const char* const kInternoDato = "_vestraPxInternoDato";
// A window kept on the screen when it showed, before the window system framed
// it: where its frame would land was a guess (a window manager may put the
// frame above the place asked for the client). Once framed it is fitted again.
const char* const kDaRiadattare = "_vestraDaRiadattare";
const char* const kLuogoChiesto = "_vestraLuogoChiesto";

std::optional<Schermo>& schermoDiProva()
{
    static std::optional<Schermo> s;
    return s;
}

QPointer<QWidget>& principale()
{
    static QPointer<QWidget> w;
    return w;
}

QPointer<QDialog>& listaCli()
{
    static QPointer<QDialog> w;
    return w;
}

// A window shown in the main frame's work area lives in a sub-window: its
// position, size and state are those of the sub-window.
QWidget* esterna(const QWidget* w)
{
    auto* self = const_cast<QWidget*>(w);
    if (self && !self->isWindow()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(self->parentWidget()))
            return sub;
    }
    return self;
}

// The twips remembered for a value, when they still match the pixels.
int ricorda(const QWidget* w, const char* prop, int px)
{
    const QVariant v = w->property(prop);
    if (v.isValid()) {
        const int tw = v.toInt();
        if (twipsToPx(tw) == px)
            return tw;
    }
    return pxToTwips(px);
}

int leftPx(const QWidget* o) { return o->isWindow() ? o->frameGeometry().x() : o->x(); }
int topPx(const QWidget* o) { return o->isWindow() ? o->frameGeometry().y() : o->y(); }
int widthPx(const QWidget* o) { return o->isWindow() ? o->frameGeometry().width() : o->width(); }
int heightPx(const QWidget* o) { return o->isWindow() ? o->frameGeometry().height() : o->height(); }

QMargins margini(const QWidget* o)
{
    const QRect f = o->frameGeometry();
    const QRect g = o->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// A top-level window the window system has framed: shown, with a frame of
// its own. (A window never shown reads a frame of nothing, or of -1 pixel at
// its right and bottom.)
bool incorniciata(const QWidget* o)
{
    const QMargins m = margini(o);
    return o->isVisible() && !m.isNull() && m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}

// Frame thickness added to the client size of a top-level window (none
// before it is framed).
QSize cornice(const QWidget* o)
{
    if (!o->isWindow() || !incorniciata(o))
        return QSize(0, 0);
    return QSize(o->frameGeometry().width() - o->width(), o->frameGeometry().height() - o->height());
}

// The frame the window system gives a top-level window: its own once known;
// before (not shown yet, or not framed yet by the window manager) the main
// frame's, the best guess of what it will get.
QMargins corniceAttesa(const QWidget* o)
{
    if (incorniciata(o))
        return margini(o);
    if (o->windowFlags() & Qt::FramelessWindowHint)
        return QMargins();
    const QMargins propria;
    const QWidget* p = finestraPrincipale();
    if (p && p != o && p->isWindow() && incorniciata(p))
        return margini(p);
    return propria;
}

// The frame to take from an outer size to get the client size: the window's
// own, or, before it is framed, the one it will get. A size stored as outer
// size comes back as that size, not one frame taller at every opening.
QSize corniceDaTogliere(const QWidget* o)
{
    if (!o->isWindow())
        return QSize(0, 0);
    const QMargins m = corniceAttesa(o);
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Gives a top-level window the outer size `esterno` (pixels): the client
// size is that less its frame, or, before it is framed, less the frame it
// is expected to get; in that case the size is checked again once framed
// (correggiCornice).
void dimensionaEsterno(QWidget* o, QSize esterno)
{
    const QSize c = corniceDaTogliere(o);
    const QSize interno(std::max(0, esterno.width() - c.width()), std::max(0, esterno.height() - c.height()));
    const bool finestra = o->isWindow();
    if (finestra)
        o->setProperty(kEsternoVoluto, QVariant());
    o->resize(interno);
    if (finestra && !incorniciata(o)) {
        o->setProperty(kEsternoVoluto, esterno);
        o->setProperty(kCorniceSupposta, c);
        o->setProperty(kInternoDato, o->size());
    }
}

// A window sized before it was framed, now framed: when the frame it got is
// not the one expected, its client size is set again so that it keeps the
// outer size it was given (a window restored at the size it was closed
// with does not open larger, or smaller, by the difference at every
// opening). Width and height each: one that something else set since (a
// window whose height is always its design's, say) is left as that code set
// it; both when it is maximised: then the window system decided.
void correggiCornice(QWidget* o)
{
    const QVariant voluto = o->property(kEsternoVoluto);
    if (!voluto.isValid() || !incorniciata(o))
        return;
    o->setProperty(kEsternoVoluto, QVariant());
    if (o->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QSize dato = o->property(kInternoDato).toSize();
    const QSize reale = cornice(o);
    const QSize supposta = o->property(kCorniceSupposta).toSize();
    const QSize esterno = voluto.toSize();
    QSize nuovo = o->size();
    if (o->width() == dato.width() && reale.width() != supposta.width())
        nuovo.setWidth(std::max(0, esterno.width() - reale.width()));
    if (o->height() == dato.height() && reale.height() != supposta.height())
        nuovo.setHeight(std::max(0, esterno.height() - reale.height()));
    if (nuovo != o->size())
        o->resize(nuovo);
}

// The frame of a framed window wholly on the screen's free area.
bool sullArea(const QWidget* o)
{
    const QRect a = AreaSchermoTwips();
    const QRect px(QPoint(twipsToPx(a.left()), twipsToPx(a.top())),
                   QPoint(twipsToPx(a.left() + a.width()) - 1, twipsToPx(a.top() + a.height()) - 1));
    return incorniciata(o) && px.contains(o->frameGeometry());
}

// How many times a window just shown is fitted again on the free area while
// the window manager is still placing it: enough for the requests that cross
// on the way, never a fight with a manager that keeps it elsewhere.
constexpr int kRiadattamenti = 8;

// Where a window last asked to be: its frame's top-left and its client size.
QRect luogoChiesto(const QWidget* o)
{
    return QRect(o->pos(), o->size());
}

// A window framed since it showed: its size made good for the frame it got,
// then its frame fitted whole on the free area: the title bar above the
// screen, or the bottom under the panel, come back where the user can reach
// them. Until the window system reports it there, where it last asked to
// be: a window manager answers the requests of a window in turn, and one
// made before the frame came may still move it after a later one.
void cornicePronta(QWidget* o)
{
    correggiCornice(o);
    const QVariant restanti = o->property(kDaRiadattare);
    if (restanti.isValid() && incorniciata(o) && !sullArea(o)) {
        const int n = restanti.toInt() - 1;
        o->setProperty(kDaRiadattare, n > 0 ? QVariant(n) : QVariant());
        TieniNelloSchermo(o);
        o->setProperty(kLuogoChiesto, luogoChiesto(o));
    }
}

int leggiNumero(const QString& sezione, const QString& chiave)
{
    const QString v = LeggiIni(percorsi().gsFileIni, sezione, chiave);
    return static_cast<int>(std::lround(ValoreMemorizzato(v)));
}

void scriviNumero(const QString& sezione, const QString& chiave, int valore)
{
    ScriviIni(percorsi().gsFileIni, sezione, chiave, QString::number(valore));
}

// Outer top-left of a window in screen twips: for a top-level window its
// position, for one inside the work area the screen position of its
// sub-window.
QPoint origineSchermo(const QWidget* w)
{
    QWidget* o = esterna(w);
    if (o->isWindow())
        return QPoint(LeftTwips(o), TopTwips(o));
    const QPoint g = o->mapToGlobal(QPoint(0, 0));
    return QPoint(pxToTwips(g.x()), pxToTwips(g.y()));
}

// The place and size (twips, outer) a maximised top-level window goes back
// to; nothing for a window inside the work area, whose sub-window keeps its
// own.
std::optional<QRect> luogoNormale(const QWidget* w)
{
    const QWidget* o = esterna(w);
    if (!o->isWindow())
        return std::nullopt;
    const QRect g = o->normalGeometry();
    if (!g.isValid())
        return std::nullopt;
    if (o->property(kMemNormalePx).toRect() == g && o->property(kMemNormale).toRect().isValid())
        return o->property(kMemNormale).toRect();
    const QMargins m = corniceAttesa(o);
    const QRect esterno = g.marginsAdded(m);
    return QRect(pxToTwips(esterno.x()), pxToTwips(esterno.y()), pxToTwips(esterno.width()),
                 pxToTwips(esterno.height()));
}

} // namespace

// ---- Outer geometry -------------------------------------------------------------

int LeftTwips(const QWidget* w)
{
    const QWidget* o = esterna(w);
    return ricorda(o, kMemL, leftPx(o));
}

int TopTwips(const QWidget* w)
{
    const QWidget* o = esterna(w);
    return ricorda(o, kMemT, topPx(o));
}

int WidthTwips(const QWidget* w)
{
    const QWidget* o = esterna(w);
    return ricorda(o, kMemW, widthPx(o));
}

int HeightTwips(const QWidget* w)
{
    const QWidget* o = esterna(w);
    return ricorda(o, kMemH, heightPx(o));
}

int InnerWidthTwips(const QWidget* w)
{
    const QWidget* o = esterna(w);
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(o); sub && sub->widget())
        return pxToTwips(sub->widget()->width());
    if (auto* mw = qobject_cast<const QMainWindow*>(o); mw && mw->centralWidget())
        return pxToTwips(mw->centralWidget()->width());
    return pxToTwips(o->width());
}

int InnerHeightTwips(const QWidget* w)
{
    const QWidget* o = esterna(w);
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(o); sub && sub->widget())
        return pxToTwips(sub->widget()->height());
    if (auto* mw = qobject_cast<const QMainWindow*>(o); mw && mw->centralWidget())
        return pxToTwips(mw->centralWidget()->height());
    return pxToTwips(o->height());
}

void MuoviTwips(QWidget* w, int left, int top, int width, int height)
{
    QWidget* o = esterna(w);
    o->setProperty(kMemL, left);
    o->setProperty(kMemT, top);
    o->setProperty(kMemW, width);
    o->setProperty(kMemH, height);
    o->move(twipsToPx(left), twipsToPx(top));
    dimensionaEsterno(o, QSize(twipsToPx(width), twipsToPx(height)));
}

void ImpostaLeftTwips(QWidget* w, int left)
{
    QWidget* o = esterna(w);
    o->setProperty(kMemL, left);
    o->move(twipsToPx(left), topPx(o));
}

void ImpostaTopTwips(QWidget* w, int top)
{
    QWidget* o = esterna(w);
    o->setProperty(kMemT, top);
    o->move(leftPx(o), twipsToPx(top));
}

void ImpostaWidthTwips(QWidget* w, int width)
{
    QWidget* o = esterna(w);
    o->setProperty(kMemW, width);
    dimensionaEsterno(o, QSize(twipsToPx(width), o->height() + corniceDaTogliere(o).height()));
}

void ImpostaHeightTwips(QWidget* w, int height)
{
    QWidget* o = esterna(w);
    o->setProperty(kMemH, height);
    dimensionaEsterno(o, QSize(o->width() + corniceDaTogliere(o).width(), twipsToPx(height)));
}

int StatoFinestra(const QWidget* w)
{
    const QWidget* o = esterna(w);
    const Qt::WindowStates s = o->windowState();
    if (s & Qt::WindowMinimized)
        return 1;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 2;
    return 0;
}

void ImpostaStatoFinestra(QWidget* w, int stato)
{
    QWidget* o = esterna(w);
    Qt::WindowStates s = o->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (stato == 1)
        s |= Qt::WindowMinimized;
    else if (stato == 2)
        s |= Qt::WindowMaximized;
    o->setWindowState(s);
}

bool Ridimensionabile(const QWidget* w)
{
    const QVariant bs = w->property("BorderStyle");
    if (bs.isValid())
        return bs.toInt() == 2;
    return w->minimumSize() != w->maximumSize();
}

// ---- Screen and taskbar ---------------------------------------------------------

Schermo schermo()
{
    if (schermoDiProva())
        return *schermoDiProva();
    Schermo s;
    const QSize dimensioni = DimensioniSchermoTwips();
    s.larghezza = dimensioni.width();
    s.altezza = dimensioni.height();
    QScreen* sc = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen()
                                                                                  : nullptr;
    if (!sc)
        return s;
    const QRect g = sc->geometry();
    const QRect a = sc->availableGeometry();
    if (a != g && a.isValid()) {
        if (a.bottom() < g.bottom())
            s.taskbar = QRect(QPoint(g.left(), a.bottom() + 1), g.bottomRight());
        else if (a.right() < g.right())
            s.taskbar = QRect(QPoint(a.right() + 1, g.top()), g.bottomRight());
        else if (a.top() > g.top())
            s.taskbar = QRect(g.topLeft(), QPoint(g.right(), a.top() - 1));
        else if (a.left() > g.left())
            s.taskbar = QRect(g.topLeft(), QPoint(a.left() - 1, g.bottom()));
    }
    return s;
}

// The screen less the desktop panel, in twips.
QRect AreaSchermoTwips()
{
    const Schermo s = schermo();
    QRect a(0, 0, s.larghezza, s.altezza);
    // The desktop's own free area where there is one: it leaves out every
    // panel, on as many sides as the desktop has them.
    QScreen* sc = !schermoDiProva() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                      ? QGuiApplication::primaryScreen()
                      : nullptr;
    if (sc && sc->geometry().contains(sc->availableGeometry()) && sc->availableGeometry().isValid()) {
        const QRect g = sc->geometry();
        const QRect l = sc->availableGeometry();
        a.adjust(pxToTwips(l.left() - g.left()), pxToTwips(l.top() - g.top()), -pxToTwips(g.right() - l.right()),
                 -pxToTwips(g.bottom() - l.bottom()));
        return a;
    }
    if (!s.taskbar.isEmpty()) {
        const QRect t(pxToTwips(s.taskbar.left()), pxToTwips(s.taskbar.top()), pxToTwips(s.taskbar.width()),
                      pxToTwips(s.taskbar.height()));
        if (t.width() >= a.width())
            t.top() <= a.top() ? a.setTop(t.bottom() + 1) : a.setBottom(t.top() - 1);
        else
            t.left() <= a.left() ? a.setLeft(t.right() + 1) : a.setRight(t.left() - 1);
    }
    return a;
}

void TieniNelloSchermo(QWidget* w)
{
    QWidget* o = esterna(w);
    if (!o->isWindow() || (o->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect a = AreaSchermoTwips();
    if (a.width() <= 0 || a.height() <= 0)
        return;
    // The frame still to come on a window not framed yet, in twips; the
    // frame will start where the window starts.
    const bool incorniciato = incorniciata(o);
    const QMargins attesa = incorniciato ? QMargins() : corniceAttesa(o);
    const int extraL = pxToTwips(attesa.left() + attesa.right());
    const int extraA = pxToTwips(attesa.top() + attesa.bottom());
    // A window sized before it was framed, framed now: as large as it was
    // asked to be, frame included, whatever frame it got.
    const QVariant voluto = o->property(kEsternoVoluto);
    const bool daCorreggere =
        voluto.isValid() && incorniciato && o->size() == o->property(kInternoDato).toSize();
    const int esternoL = daCorreggere ? ricorda(o, kMemW, voluto.toSize().width()) : WidthTwips(o);
    const int esternoA = daCorreggere ? ricorda(o, kMemH, voluto.toSize().height()) : HeightTwips(o);
    const int larghezza = std::min(esternoL + extraL, a.width());
    const int altezza = std::min(esternoA + extraA, a.height());
    const int sinistra = std::clamp(LeftTwips(o), a.left(), a.left() + a.width() - larghezza);
    const int alto = std::clamp(TopTwips(o), a.top(), a.top() + a.height() - altezza);
    // A window laid out for a larger screen still opens whole: it gives up
    // its minimum size rather than its frame's place on the screen.
    const QSize c = cornice(o);
    const int internoL = twipsToPx(larghezza - extraL) - c.width();
    const int internoA = twipsToPx(altezza - extraA) - c.height();
    if (internoL <= 0 || internoA <= 0)
        return;
    if (o->minimumWidth() > internoL)
        o->setMinimumWidth(internoL);
    if (o->minimumHeight() > internoA)
        o->setMinimumHeight(internoA);
    if (daCorreggere || larghezza != WidthTwips(o) + extraL || altezza != HeightTwips(o) + extraA
        || sinistra != LeftTwips(o) || alto != TopTwips(o))
        MuoviTwips(o, sinistra, alto, larghezza - extraL, altezza - extraA);
    // A window sized again by its own code while the window system is still
    // placing it: placed once it is reported where it asks to be now, not
    // where it asked to be as it showed.
    if (o->property(kDaRiadattare).isValid())
        o->setProperty(kLuogoChiesto, luogoChiesto(o));
}

void installaTieniNelloSchermo()
{
    class Guardia : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* oggetto, QEvent* e) override
        {
            const QEvent::Type t = e->type();
            if ((t != QEvent::Show && t != QEvent::Move && t != QEvent::Resize && t != QEvent::WindowActivate)
                || !oggetto->isWidgetType())
                return false;
            auto* w = static_cast<QWidget*>(oggetto);
            if (!w->isWindow())
                return false;
            switch (w->windowType()) {
            case Qt::Window:
            case Qt::Dialog:
            case Qt::Sheet:
            case Qt::Tool:
                break;
            default:    // pop-ups, tooltips, splash: placed by Qt where they belong
                return false;
            }
            if (t == QEvent::Show) {
                TieniNelloSchermo(w);
                w->setProperty(kDaRiadattare, incorniciata(w) ? QVariant() : QVariant(kRiadattamenti));
                w->setProperty(kLuogoChiesto, luogoChiesto(w));
            } else if (e->spontaneous() && w->property(kDaRiadattare).isValid() && sullArea(w)
                       && QRect(w->frameGeometry().topLeft(), w->size()) == w->property(kLuogoChiesto).toRect()) {
                // The window system reports it where it last asked to be,
                // whole on the free area: placed, and the user's to move
                // from now on.
                w->setProperty(kDaRiadattare, QVariant());
            }
            // The frame comes with the show, or with a move or resize the
            // window system reports once a window manager framed it, at the
            // latest when the window is activated. Looked at once the events
            // of the show have run: a size set in the middle of them would
            // be overwritten by the one the window system is still to report.
            if (w->property(kEsternoVoluto).isValid() || w->property(kDaRiadattare).isValid())
                QTimer::singleShot(0, w, [w] { cornicePronta(w); });
            return false;
        }
    };
    static QPointer<QObject> guardia;
    if (!guardia && QCoreApplication::instance()) {
        guardia = new Guardia(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(guardia);
    }
}

bool InCollocamento(const QWidget* w)
{
    const QWidget* o = esterna(w);
    return o->isWindow() && o->property(kDaRiadattare).isValid();
}

void impostaSchermoDiProva(std::optional<Schermo> s)
{
    schermoDiProva() = s;
}

void AreaTaskbar()
{
    const Schermo s = schermo();
    // Edges as the window system gives them: right and bottom are exclusive.
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!s.taskbar.isEmpty()) {
        left = s.taskbar.left();
        top = s.taskbar.top();
        right = s.taskbar.left() + s.taskbar.width();
        bottom = s.taskbar.top() + s.taskbar.height();
    }
    statoFinestre().glTaskbarTop = top;
    statoFinestre().glTaskbarLeft = left;
    statoFinestre().glTaskbarX = pxToTwips(bottom - top);
    statoFinestre().glTaskbarY = pxToTwips(right - left);
    if (top > 1)
        statoFinestre().gyTaskbarLato = 0;
    else if (left > 1)
        statoFinestre().gyTaskbarLato = 1;
    else if (s.altezza / 2 > statoFinestre().glTaskbarX)
        statoFinestre().gyTaskbarLato = 2;
    else
        statoFinestre().gyTaskbarLato = 3;
}

// ---- Main frame and client list -----------------------------------------------------

void impostaFinestraPrincipale(QWidget* w)
{
    principale() = w;
}

QWidget* finestraPrincipale()
{
    return principale().data();
}

void registraListaCli(QDialog* lista)
{
    listaCli() = lista;
}

QDialog* listaCliRegistrata()
{
    return listaCli().data();
}

// ---- Routines ---------------------------------------------------------------------

void CentraForm(QWidget* w)
{
    if (!w)
        return;
    const Schermo s = schermo();
    int larghezza = WidthTwips(w);
    int altezza = HeightTwips(w);
    if (larghezza > s.larghezza)
        larghezza = s.larghezza;
    if (altezza > s.altezza)
        altezza = s.altezza;
    const int top = (impostazioni().giAltezzaArea - altezza) / 2;
    const int left = (impostazioni().giLarghezzaArea - larghezza) / 2;
    MuoviTwips(w, left, top, larghezza, altezza);
}

void SalvaFinestra(QWidget* w, const QString& suffisso)
{
    if (!w)
        return;
    const QString sezione = w->objectName() + suffisso;
    int ws = StatoFinestra(w);
    if (ws == 1)
        ws = 2;
    std::optional<QRect> luogo;
    if (ws == 0) {
        luogo = QRect(LeftTwips(w), TopTwips(w), WidthTwips(w), HeightTwips(w));
        // Closed before the window system framed it: its outer size is the
        // one it was given, not the client size it has without a frame yet
        // (stored, it would open smaller by the frame at every opening).
        const QWidget* o = esterna(w);
        const QVariant voluto = o->property(kEsternoVoluto);
        if (voluto.isValid() && !incorniciata(o)) {
            const QSize dato = o->property(kInternoDato).toSize();
            if (o->width() == dato.width())
                luogo->setWidth(ricorda(o, kMemW, voluto.toSize().width()));
            if (o->height() == dato.height())
                luogo->setHeight(ricorda(o, kMemH, voluto.toSize().height()));
        }
    } else {
        luogo = luogoNormale(w);   // where it goes back to when restored
    }
    if (luogo) {
        if (Ridimensionabile(w)) {
            scriviNumero(sezione, QStringLiteral("DIMX"), luogo->width());
            scriviNumero(sezione, QStringLiteral("DIMY"), luogo->height());
        }
        scriviNumero(sezione, QStringLiteral("POSX"), luogo->x());
        scriviNumero(sezione, QStringLiteral("POSY"), luogo->y());
    }
    scriviNumero(sezione, QStringLiteral("WSTATE"), ws);
}

void RipristinaFinestra(QWidget* w, bool posizione, int xEsplicita, int yEsplicita, const QString& suffisso)
{
    if (!w)
        return;
    const QString sezione = w->objectName() + suffisso;
    // A window closed maximised opens maximised, over the place and size it
    // had before: restored, or when the window system does not maximise it,
    // it is whole on the screen.
    const int ws = leggiNumero(sezione, QStringLiteral("WSTATE"));
    const Schermo s = schermo();
    const bool sizable = Ridimensionabile(w);

    // Without a stored size: the size the window was designed for, where it
    // names one, else the size it has.
    const QSize progetto = w->property(kProprietaProgetto).toSize();
    int larghezza = sizable ? leggiNumero(sezione, QStringLiteral("DIMX")) : 0;
    if (larghezza == 0)
        larghezza = sizable && progetto.width() > 0 ? progetto.width() : WidthTwips(w);
    int altezza = sizable ? leggiNumero(sezione, QStringLiteral("DIMY")) : 0;
    if (altezza == 0)
        altezza = sizable && progetto.height() > 0 ? progetto.height() : HeightTwips(w);
    // Never larger than the screen less the desktop panel.
    AreaTaskbar();
    const int panSotto = statoFinestre().gyTaskbarLato == 0 || statoFinestre().gyTaskbarLato == 2
                             ? statoFinestre().glTaskbarX : 0;
    const int panLato = statoFinestre().gyTaskbarLato == 1 || statoFinestre().gyTaskbarLato == 3
                            ? statoFinestre().glTaskbarY : 0;
    if (s.larghezza - panLato < larghezza)
        larghezza = s.larghezza - panLato;
    if (s.altezza - panSotto < altezza)
        altezza = s.altezza - panSotto;

    int x = leggiNumero(sezione, QStringLiteral("POSX"));
    if (xEsplicita > 0)
        x = xEsplicita;
    int left = x;
    if (left < 0)
        left = (s.larghezza - larghezza) / 2;

    int y = leggiNumero(sezione, QStringLiteral("POSY"));
    if (yEsplicita > 0)
        y = yEsplicita;
    int top = y;
    if (top < 0)
        top = (s.altezza - altezza) / 2;

    if (!posizione || ((ws == 0 || ws == 2) && x == 0 && y == 0)) {
        QWidget* r = statoFinestre().gfrmRiferimento.data();
        if (!r || r == w)
            r = finestraPrincipale();
        if (r && r != w) {
            // The top left of the opener's client area: the frame and menu
            // thickness is the difference between outer and inner size.
            const QPoint o = w->isWindow() ? origineSchermo(r) : QPoint(LeftTwips(r), TopTwips(r));
            top = std::abs(HeightTwips(r) - InnerHeightTwips(r)) + o.y() - 90;
            left = std::abs(WidthTwips(r) - InnerWidthTwips(r)) / 2 + o.x();
        }
    }
    // A window opened maximised leaves the opener's reference for the next.
    if (ws != 2)
        statoFinestre().gfrmRiferimento.clear();

    // A stored place left of or above the screen (another screen's, gone
    // since) comes back onto it.
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    if (statoFinestre().gyTaskbarLato == 2 && top < statoFinestre().glTaskbarX)
        top = statoFinestre().glTaskbarX;
    int t = statoFinestre().gyTaskbarLato == 0 ? statoFinestre().glTaskbarX : 0;
    if (top + altezza > s.altezza - t) {
        top = s.altezza - altezza - t;
        if (top < 0)
            top = 0;
    }
    t = statoFinestre().gyTaskbarLato == 1 ? statoFinestre().glTaskbarY : 0;
    if (left + larghezza > s.larghezza - t)
        left = s.larghezza - larghezza - t;
    if (statoFinestre().gyTaskbarLato == 3 && left < statoFinestre().glTaskbarY)
        left = statoFinestre().glTaskbarY;

    MuoviTwips(w, left, top, larghezza, altezza);
    if (ws == 2) {
        ImpostaStatoFinestra(w, 2);
        QWidget* o = esterna(w);
        o->setProperty(kMemNormale, QRect(left, top, larghezza, altezza));
        o->setProperty(kMemNormalePx, o->normalGeometry());
    }
}

void ImpostaDimensioniProgetto(QWidget* w, int larghezza, int altezza)
{
    if (w)
        w->setProperty(kProprietaProgetto, QSize(larghezza, altezza));
}

void ImponiDimensioniMinime(QWidget* w, int& larghezzaMinima, int& altezzaMinima)
{
    if (!w)
        return;
    const Schermo s = schermo();
    if (s.larghezza < larghezzaMinima) {
        larghezzaMinima = s.larghezza;
        return;
    }
    if (s.altezza < altezzaMinima) {
        altezzaMinima = s.altezza;
        return;
    }
    // A maximised or minimised window has the size the window system gives
    // it; a resize would take it out of that state.
    if (esterna(w)->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    if (WidthTwips(w) < larghezzaMinima)
        ImpostaWidthTwips(w, larghezzaMinima);
    else if (HeightTwips(w) < altezzaMinima)
        ImpostaHeightTwips(w, altezzaMinima);
}

void MostraListaClienti(QWidget* chiamante, int indiceCampo, double offset)
{
    QDialog* lista = listaCliRegistrata();
    if (!chiamante || !lista)
        return;
    const QPoint o = origineSchermo(chiamante);
    double y = 0;
    if (indiceCampo == 0) {
        QWidget* campo = chiamante->findChild<QWidget*>(QStringLiteral("Txt(0)"));
        if (!campo)
            campo = chiamante->findChild<QWidget*>(QStringLiteral("Txt_0"));
        if (!campo)
            return;
        // The field's top within the window's client area.
        int campoTop = 0;
        for (const QWidget* p = campo; p && p != chiamante; p = p->parentWidget())
            campoTop += TopTwips(p);
        y = o.y() + campoTop + HeightTwips(campo) + 350 + offset;
    } else {
        y = o.y() + 380 + offset;
    }
    const double x = o.x() + 60;
    lista->setProperty("plPosX", x);
    lista->setProperty("plPosY", y);
    lista->exec();
    chiamante->update();
}

} // namespace vestra
