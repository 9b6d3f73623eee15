#include "support/TestiTagliati.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolButton>

#include "platform/ui/TestoAdattato.h"

namespace vestra::test {

namespace {

// What a text shows: an '&' before a letter marks the shortcut and is not
// drawn, "&&" draws one '&'.
QString senzaMnemonico(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('&') && i + 1 < s.size()) {
            ++i;
        }
        r += s.at(i);
    }
    return r;
}

int larghezzaRighe(const QFontMetrics& fm, const QString& testo)
{
    int w = 0;
    for (const QString& riga : testo.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(riga));
    return w;
}

QString nome(const QWidget* w)
{
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
        return w->objectName();
    QString n = QString::fromLatin1(w->metaObject()->className());
    if (const QWidget* p = w->parentWidget()) {
        const QString padre = nome(p);
        return padre + QLatin1Char('/') + n;
    }
    return n;
}

void aggiungi(QList<TestoTagliato>& out, const QWidget* w, const QString& dove, const QString& testo, int serve,
              int spazio)
{
    if (serve > spazio)
        out.push_back({dove.isEmpty() ? nome(w) : dove, testo, serve, spazio});
}

void etichetta(QList<TestoTagliato>& out, const QLabel* l)
{
    if (l->text().trimmed().isEmpty())
        return;
    QString testo = l->text();
    const bool ricco = l->textFormat() == Qt::RichText
                       || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(testo));
    if (ricco)
        testo = QTextDocumentFragment::fromHtml(testo).toPlainText();
    else if (l->buddy())
        testo = senzaMnemonico(testo);
    const QFontMetrics fm(l->font());
    QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    int rientro = l->indent();
    if (rientro < 0 && l->frameWidth() > 0)
        rientro = fm.horizontalAdvance(QLatin1Char('x')) / 2;
    if (rientro > 0) {
        if (l->alignment() & Qt::AlignLeft)
            r.setLeft(r.left() + rientro);
        else if (l->alignment() & Qt::AlignRight)
            r.setRight(r.right() - rientro);
    }
    if (l->wordWrap()) {
        const QRect br = fm.boundingRect(QRect(0, 0, r.width(), 100000), Qt::TextWordWrap, testo);
        aggiungi(out, l, {}, testo, br.width(), r.width());
        aggiungi(out, l, nome(l) + QStringLiteral(" (altezza)"), testo, br.height(), r.height());
        return;
    }
    aggiungi(out, l, {}, testo, larghezzaRighe(fm, testo), r.width());
    const int righe = static_cast<int>(testo.count(QLatin1Char('\n'))) + 1;
    // One line always shows (a short label may leave out its descent); more
    // lines must all fit.
    if (righe > 1)
        aggiungi(out, l, nome(l) + QStringLiteral(" (altezza)"), testo, fm.lineSpacing() * (righe - 1) + fm.ascent(),
                 r.height());
}

void pulsante(QList<TestoTagliato>& out, QAbstractButton* b)
{
    const QString testo = senzaMnemonico(b->text());
    if (testo.trimmed().isEmpty())
        return;
    const QFontMetrics fm(b->font());
    const int serve = larghezzaRighe(fm, testo);
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (qobject_cast<QCheckBox*>(b)) {
        const QRect r = b->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, b);
        aggiungi(out, b, {}, testo, serve, r.width());
    } else if (qobject_cast<QRadioButton*>(b)) {
        const QRect r = b->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, b);
        aggiungi(out, b, {}, testo, serve, r.width());
    } else {
        // A button draws its text centred over the face, inside its bevel.
        const auto* tb = qobject_cast<QToolButton*>(b);
        if (tb && tb->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        int icona = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        const int bordo = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
        aggiungi(out, b, {}, testo, serve + icona, b->width() - 2 * bordo);
    }
}

void casella(QList<TestoTagliato>& out, const QLineEdit* e)
{
    if (e->text().isEmpty() || e->echoMode() != QLineEdit::Normal)
        return;
    // Boxes inside a spin box or an editable list are measured with them.
    const QFontMetrics fm(e->font());
    const QMargins m = e->textMargins();
    const int bordo = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
    // QLineEdit keeps two pixels free at each side of its text.
    const int spazio = e->width() - 2 * bordo - m.left() - m.right() - 4;
    aggiungi(out, e, {}, e->text(), fm.horizontalAdvance(e->text()), spazio);
}

void elenco(QList<TestoTagliato>& out, QComboBox* c)
{
    if (c->isEditable() || c->currentText().isEmpty())
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    const QRect r = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    aggiungi(out, c, {}, c->currentText(), QFontMetrics(c->font()).horizontalAdvance(c->currentText()), r.width());
}

void gruppo(QList<TestoTagliato>& out, const QGroupBox* g)
{
    const QString testo = senzaMnemonico(g->title());
    if (testo.trimmed().isEmpty())
        return;
    aggiungi(out, g, nome(g) + QStringLiteral(" (titolo)"), testo, QFontMetrics(g->font()).horizontalAdvance(testo) + 8,
             g->width());
}

// Headings and cells of the columns the view shows.
void griglia(QList<TestoTagliato>& out, QTableView* v)
{
    const QAbstractItemModel* m = v->model();
    if (!m)
        return;
    QStyle* st = v->style();
    QHeaderView* h = v->horizontalHeader();
    QList<int> colonne;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (v->isColumnHidden(c) || v->columnWidth(c) <= 0)
            continue;
        const int x = v->columnViewportPosition(c);
        if (x >= v->viewport()->width() || x + v->columnWidth(c) <= 0)
            continue;
        colonne << c;
    }
    // The area of the view its window shows: a grid that runs past the edge
    // of its window (or of a panel it lies on) hides the columns beyond.
    QRect mostrata = v->viewport()->rect();
    for (QWidget* padre = v->viewport()->parentWidget(); padre; padre = padre->parentWidget()) {
        mostrata &= QRect(v->viewport()->mapFrom(padre, QPoint(0, 0)), padre->size());
        if (padre->isWindow())
            break;
    }
    for (int c : colonne) {
        const int x = v->columnViewportPosition(c);
        const int fine = std::min(x + v->columnWidth(c), v->viewport()->width());
        if (fine > mostrata.right() + 1)
            out.push_back({nome(v) + QStringLiteral(" colonna %1 oltre il bordo della finestra (%2 px di %3)")
                                          .arg(c)
                                          .arg(std::max(0, mostrata.right() + 1 - x))
                                          .arg(v->columnWidth(c)),
                           m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), 0, 0});
    }
    const auto* adattata = qobject_cast<const IntestazioneAdattata*>(h);
    if (h->isVisible()) {
        const int margine = st->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c : colonne) {
            const QString testo = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            if (testo.trimmed().isEmpty())
                continue;
            const QVariant f = m->headerData(c, Qt::Horizontal, Qt::FontRole);
            // A heading that shrinks its text is measured in the size it draws.
            const QFont carattere = f.canConvert<QFont>() ? f.value<QFont>()
                                    : adattata ? carattereCheEntra(h->font(), testo, adattata->spazioTesto(h->sectionSize(c)))
                                               : h->font();
            const QFontMetrics fm(carattere);
            aggiungi(out, v, nome(v) + QStringLiteral(" intestazione %1").arg(c), testo,
                     larghezzaRighe(fm, testo) + 2 * margine, h->sectionSize(c));
        }
    }
    // A list is read a few rows at a time: a grid holding rows shows at least
    // three of them whole (or all it holds).
    int intere = 0;
    for (int r = std::max(0, v->rowAt(0)); r < m->rowCount(); ++r)
        if (!v->isRowHidden(r) && v->rowViewportPosition(r) + v->rowHeight(r) <= v->viewport()->height())
            ++intere;
    const int servono = std::min(static_cast<int>(m->rowCount()), 3);
    if (intere < servono)
        out.push_back({nome(v) + QStringLiteral(" (righe intere %1 di %2)").arg(intere).arg(servono), QString(), 0, 0});
    const int margine = st->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    const int prima = v->rowAt(0);
    if (prima < 0)
        return;
    for (int r = prima; r < m->rowCount(); ++r) {
        if (v->isRowHidden(r))
            continue;
        if (v->rowViewportPosition(r) >= v->viewport()->height())
            break;
        for (int c : colonne) {
            const QModelIndex i = m->index(r, c);
            const QString testo = i.data(Qt::DisplayRole).toString();
            if (testo.trimmed().isEmpty())
                continue;
            const QVariant f = i.data(Qt::FontRole);
            QFont carattere = f.canConvert<QFont>() ? f.value<QFont>() : v->font();
            const QRect cella = v->visualRect(i);
            if (qobject_cast<const DelegatoTestoAdattato*>(v->itemDelegateForIndex(i)))
                carattere = carattereCheEntra(carattere, testo, cella.width() - 2 * margine);
            const QFontMetrics fm(carattere);
            int serve = larghezzaRighe(fm, testo) + 2 * margine;
            if (!i.data(Qt::DecorationRole).isNull())
                serve += v->iconSize().isValid() ? v->iconSize().width() + 4 : 20;
            if (i.data(Qt::CheckStateRole).isValid())
                serve += st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) + 4;
            aggiungi(out, v, nome(v) + QStringLiteral(" riga %1 colonna %2").arg(r).arg(c), testo, serve,
                     cella.width());
        }
    }
}

// The control another one lies over at a point of w, or null. (A control
// that lets the mouse through is found as its own parent.)
QWidget* sopraA(QWidget* finestra, QWidget* w, QPoint punto)
{
    QWidget* sopra = finestra->childAt(w->mapTo(finestra, punto));
    if (!sopra || sopra == w || w->isAncestorOf(sopra) || sopra->isAncestorOf(w))
        return nullptr;
    return sopra;
}

// A control wholly under another one (a panel laid over part of the window)
// is not seen at all: nothing of it is clipped.
bool sepolto(QWidget* finestra, QWidget* w)
{
    const QRect r = w->rect().adjusted(1, 1, -1, -1);
    for (const QPoint& p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight(), r.center()})
        if (!sopraA(finestra, w, p))
            return false;
    return true;
}

// A control another one lies over where its text is drawn (at the middle of
// its face, and for a label also at both ends of its text) is not seen whole
// and does not get the click there.
void coperto(QList<TestoTagliato>& out, QWidget* finestra, QWidget* w, const QString& testo)
{
    const int y = w->rect().center().y();
    QList<int> punti{w->rect().center().x()};
    // A label or a box is seen where its text is drawn, not over its whole
    // face.
    const auto* l = qobject_cast<const QLabel*>(w);
    const auto* e = qobject_cast<const QLineEdit*>(w);
    if (((l && !l->wordWrap()) || e) && !testo.trimmed().isEmpty()) {
        QRect r = w->contentsRect();
        if (e) {
            const int bordo = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
            r.adjust(bordo + 2, 0, -bordo - 2, 0);
        }
        const int larghezza = std::min(larghezzaRighe(QFontMetrics(w->font()), testo.trimmed()), r.width());
        const Qt::Alignment allineamento = l ? l->alignment() : e->alignment();
        int inizio = r.left();
        if (allineamento & Qt::AlignRight)
            inizio = r.right() + 1 - larghezza;
        else if (allineamento & Qt::AlignHCenter)
            inizio = r.left() + (r.width() - larghezza) / 2;
        punti = {inizio + 1, inizio + larghezza / 2, inizio + larghezza - 2};
    }
    // A box is seen whole: both ends of its face.
    if (e)
        punti << 2 << w->width() - 3;
    for (int x : punti) {
        QWidget* sopra = sopraA(finestra, w, QPoint(x, y));
        if (!sopra)
            continue;
        out.push_back({nome(w) + QStringLiteral(" (coperto da ") + nome(sopra) + QLatin1Char(')'), testo, 0, 0});
        return;
    }
}

// What of w its window shows (in w's coordinates): its face less what
// lies past the edge of a parent (a panel, the window itself).
QRect parteMostrata(const QWidget* w, const QWidget* finestra)
{
    QRect r = w->rect();
    for (const QWidget* p = w; p && p != finestra; p = p->parentWidget())
        if (const QWidget* padre = p->parentWidget())
            r &= QRect(w->mapFrom(padre, QPoint(0, 0)), padre->size());
    return r;
}

// A control whose text runs past the edge of its window (or of a panel it
// lies on) is read cut there, however wide the control itself is: a label
// draws its text where its alignment puts it; a box is seen whole, and a
// button's face inside its bevel, a face cut at the edge reading as a cut
// button.
void oltreIlBordo(QList<TestoTagliato>& out, QWidget* finestra, QWidget* w, const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return;
    const QRect mostrata = parteMostrata(w, finestra);
    if (mostrata == w->rect())
        return;
    int inizio = 0;
    int fine = w->width();
    if (const auto* b = qobject_cast<const QPushButton*>(w)) {
        // The face inside the bevel, where the button draws its text: a
        // bevel a pixel short reads whole.
        QStyleOptionButton opt;
        opt.initFrom(b);
        const int bordo = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
        inizio = bordo;
        fine = w->width() - bordo;
    } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
        const int larghezza = larghezzaRighe(QFontMetrics(w->font()), testo.trimmed());
        const QRect r = l->contentsRect();
        const int mostrabile = std::min(larghezza, r.width());
        inizio = r.left();
        if (l->alignment() & Qt::AlignRight)
            inizio = r.right() + 1 - mostrabile;
        else if (l->alignment() & Qt::AlignHCenter)
            inizio = r.left() + (r.width() - mostrabile) / 2;
        fine = inizio + mostrabile;
    }
    const int y = w->rect().center().y();
    if (inizio >= mostrata.left() && fine <= mostrata.right() + 1 && y >= mostrata.top() && y <= mostrata.bottom())
        return;
    out.push_back({nome(w) + QStringLiteral(" oltre il bordo della finestra (%1 px mostrati di %2)")
                                 .arg(std::max(0, std::min(fine, mostrata.right() + 1) - std::max(inizio, mostrata.left())))
                                 .arg(fine - inizio),
                   testo, fine - inizio, std::max(0, mostrata.width())});
}

bool mostrato(const QWidget* w, const QWidget* finestra)
{
    if (!w->isVisibleTo(finestra) || w->width() <= 0 || w->height() <= 0)
        return false;
    // A control placed wholly outside its parent is not seen either.
    for (const QWidget* p = w; p && p != finestra; p = p->parentWidget())
        if (const QWidget* padre = p->parentWidget())
            if (!padre->rect().intersects(p->geometry()))
                return false;
    return true;
}

} // namespace

QList<TestoTagliato> testiTagliati(QWidget* finestra)
{
    QList<TestoTagliato> out;
    const QList<QWidget*> figli = finestra->findChildren<QWidget*>();
    for (QWidget* w : figli) {
        if (!mostrato(w, finestra) || sepolto(finestra, w))
            continue;
        // Parts of compound controls are measured with the control.
        const QWidget* padre = w->parentWidget();
        const bool interno = padre
                             && (qobject_cast<const QComboBox*>(padre) || qobject_cast<const QAbstractItemView*>(padre)
                                 || w->objectName().startsWith(QLatin1String("qt_")));
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!interno) {
                etichetta(out, l);
                if (!l->text().trimmed().isEmpty()) {
                    coperto(out, finestra, l, l->text());
                    if (l->textFormat() != Qt::RichText && !(l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))
                        && !l->wordWrap())
                        oltreIlBordo(out, finestra, l, l->buddy() ? senzaMnemonico(l->text()) : l->text());
                }
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!interno) {
                pulsante(out, b);
                coperto(out, finestra, b, senzaMnemonico(b->text()));
                if (qobject_cast<QPushButton*>(b))
                    oltreIlBordo(out, finestra, b, senzaMnemonico(b->text()));
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!qobject_cast<const QComboBox*>(padre)) {
                casella(out, e);
                if (!interno) {
                    coperto(out, finestra, e, e->text());
                    oltreIlBordo(out, finestra, e, e->text());
                }
            }
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            elenco(out, c);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            gruppo(out, g);
        } else if (auto* v = qobject_cast<QTableView*>(w)) {
            griglia(out, v);
        }
    }
    return out;
}

QString descrivi(const QList<TestoTagliato>& tagliati)
{
    QString s;
    for (const TestoTagliato& t : tagliati)
        s += t.serve == 0 && t.spazio == 0
                 ? QStringLiteral("  %1: \"%2\"\n").arg(t.controllo, t.testo)
                 : QStringLiteral("  %1: \"%2\" needs %3 px, has %4\n").arg(t.controllo, t.testo).arg(t.serve).arg(t.spazio);
    return s;
}

} // namespace vestra::test
