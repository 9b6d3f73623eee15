// Every menu entry and every button of every window, pressed on the small
// book as a user presses it: it must open a window, say something, close its
// window, print, hand something to the desktop or change what the window
// shows. An entry or a button that does none of these is a dead end: the
// user clicks and nothing happens.
//
// The buttons walked are the push and tool buttons a user can reach (shown
// and enabled, its window's own, not the inner buttons of Qt's composite controls).
// Buttons that only save, confirm, cancel, delete or leave are not walked:
// on an untouched window they rightly do nothing visible, and a delete
// would change the book under the next presses. Their captions are listed
// in `soloSalvaOChiude`.
//
// What the window shows is read as a user reads it (`stato`), not as a
// picture: the focus frame, a selected text or the current cell follow the
// window's activation, which comes when the window system delivers it, and
// would make a press that does nothing seem to act on a busy machine.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBrush>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFrame>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>
#include <QDialog>
#include <QImage>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <ostream>

#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/FineProgramma.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "support/Tasti.h"

namespace vestra::test {
namespace {

// Entries that rightly show nothing new when pressed on the small book,
// each with the reason.
const QHash<QString, QString>& eccezioni()
{
    const QString kMenuDiRiga =
        QStringLiteral("a row menu: it acts on the row right-clicked, and with no row there is nothing to act on");
    const QString kSceltaRiga = QStringLiteral("acts on the rows chosen, and none is chosen on opening");
    const QString kPrimoRecord = QStringLiteral("browses back from the first record: there is none before it");
    const QString kStessiDati =
        QStringLiteral("runs again the search or computation the window opened with: the same rows come back");
    const QString kGiaMostrato = QStringLiteral("shows the panel the window is registered with, already shown");
    const QString kOggi = QStringLiteral("a day forward from today: the date never passes today");
    const QString kListaVuota =
        QStringLiteral("moves along the window's client list, which is empty when it opens by itself");
    static const QHash<QString, QString> e{
        {QStringLiteral("Datario: dicembre"), QStringLiteral("the month the picker already shows")},
        {QStringLiteral("GesIndici: Mp_popup > Movimenti per il prodotto"), kMenuDiRiga},
        {QStringLiteral("GesIndici: Mp_popup > Statistiche del prodotto"), kMenuDiRiga},
        {QStringLiteral("GesIndiciEsportazione: Mp_popup > Movimenti per il prodotto"), kMenuDiRiga},
        {QStringLiteral("GesIndiciEsportazione: Mp_popup > Statistiche del prodotto"), kMenuDiRiga},
        {QStringLiteral("VarIndici: BASE > Statistiche"), kMenuDiRiga},
        {QStringLiteral("EleAppun: MuA_Base > Agenda"), kMenuDiRiga},
        {QStringLiteral("EleAppun: MuS_Base > Agenda"), kMenuDiRiga},
        {QStringLiteral("SitCliente: Impostazioni... > Ordina per Gruppo 1"),
         QStringLiteral("the grouping already in force: the same rows come back in the same order")},
        {QStringLiteral("PensioniStampe: Stampe... > Dettaglio movimenti"),
         QStringLiteral("the print panel that entry opens is the one already shown")},
        {QStringLiteral("GAgenda: MuA_Extra > Nuovo "),
         QStringLiteral("a row menu of the periodic list: it generates from the template pressed there, and with none"
                        " pressed there is nothing to generate")},
        // Buttons.
        {QStringLiteral("Abbinamenti: [ABBINA]"), kSceltaRiga},
        {QStringLiteral("GesTeam: [ASSOCIA]"), kSceltaRiga},
        {QStringLiteral("AggCoint: [<-->]"), kSceltaRiga},
        {QStringLiteral("GesTipEC: [SELEZIONA]"), kSceltaRiga},
        {QStringLiteral("AggAzion: [- <]"), kPrimoRecord},
        {QStringLiteral("AggClTab: [- <]"), kPrimoRecord},
        {QStringLiteral("AggLocalita: [- <]"), kPrimoRecord},
        {QStringLiteral("AggTpMan: [- <]"), kPrimoRecord},
        {QStringLiteral("AggPerco: [- <]"), kPrimoRecord},
        {QStringLiteral("AggPerco: [+ >]"),
         QStringLiteral("browses the investment paths, and the test book holds none: there is no record to step to")},
        {QStringLiteral("AggTipi: [< -]"), kPrimoRecord},
        {QStringLiteral("ChkCli: [ESEGUI]"), kStessiDati},
        {QStringLiteral("ChkCliC: [ESEGUI]"), kStessiDati},
        {QStringLiteral("VarIndici: [ESEGUI]"), kStessiDati},
        {QStringLiteral("EleAppun: [AGGIORNA]"), kStessiDati},
        {QStringLiteral("EleMFee: [AGGIORNA]"), kStessiDati},
        {QStringLiteral("ProdExpo: [AGGIORNA]"), kStessiDati},
        {QStringLiteral("EleVisit: [ESTRAI]"), kStessiDati},
        {QStringLiteral("EleVisitLayout: [ESTRAI]"), kStessiDati},
        {QStringLiteral("EleCMProdotto: [?]"), kStessiDati},
        {QStringLiteral("MovxProd: [ESTRAI]"), kStessiDati},
        {QStringLiteral("GesIndiciEsportazione: [ESPORTA CmdExp]"), kGiaMostrato},
        {QStringLiteral("SitAnnua: [Inizio]"), kStessiDati},
        {QStringLiteral("SitAnnua: [Parametri]"), kGiaMostrato},
        {QStringLiteral("EleVisitLayout: [LAYOUT]"), kGiaMostrato},
        {QStringLiteral("GesCambiRicerca: [imgUp]"), kOggi},
        {QStringLiteral("GesIndici: [imgUp(0)]"), kOggi},
        {QStringLiteral("GesIndici: [>>]"), QStringLiteral("no later day holds unit values")},
        {QStringLiteral("PersPort: [<]"), kListaVuota},
        {QStringLiteral("PersPort: [> imgRight]"), kListaVuota},
        {QStringLiteral("PersPort: [>|]"), kListaVuota},
        {QStringLiteral("frmPRT: [MODIFICA]"),
         QStringLiteral("the printer dialog (scripted in the tests) chooses the printer already shown")},
        {QStringLiteral("GesMand1: [Dati Prod.]"),
         QStringLiteral("copies the product's data into the mandate's boxes, which already hold them unless an earlier"
                        " press changed the mandate")},
        {QStringLiteral("GesMand1: [TIPI]"),
         QStringLiteral("the button has no action in the system; the plan types are edited with \"Definizione Tipi"
                        " Prelievo\" and the mandate types with \"Modifica\"")},
        {QStringLiteral("GesProd: [SCHEDA]"),
         QStringLiteral("the quote page is looked up by the product's ISIN; the book's product has none, and a blank"
                        " ISIN rightly opens nothing")},
    };
    return e;
}

// Exceptions whose press may show a change or not, as the presses before it
// left the book: not reported when they do something.
bool eccezioneIncerta(const QString& chiave)
{
    return chiave == QStringLiteral("GesMand1: [Dati Prod.]");
}

// Where a user finds the entry: its menus' captions and its own, without
// the accelerator marks.
QString percorso(const QAction* a)
{
    QStringList parti{a->text()};
    for (QObject* p = a->parent(); p; p = p->parent())
        if (auto* m = qobject_cast<QMenu*>(p)) {
            // A row menu has no caption: its name tells it apart.
            if (!m->title().isEmpty())
                parti.prepend(m->title());
            else if (!m->objectName().isEmpty())
                parti.prepend(m->objectName());
        }
    return parti.join(QStringLiteral(" > ")).remove(QLatin1Char('&'));
}

// The entry that only closes the menu it is in.
bool chiudeSoloIlMenu(const QAction* a)
{
    static const QRegularExpression chiudi(QStringLiteral("^chiudi (il )?menu$"),
                                           QRegularExpression::CaseInsensitiveOption);
    return chiudi.match(a->text().remove(QLatin1Char('&')).trimmed()).hasMatch();
}

// A user reaches it: shown and enabled, and so are the menus above it.
bool raggiungibile(const QAction* a)
{
    if (!a->isVisible() || !a->isEnabled())
        return false;
    for (QObject* p = a->parent(); p; p = p->parent())
        if (auto* m = qobject_cast<QMenu*>(p)) {
            if (QAction* voce = m->menuAction(); voce && (!voce->isVisible() || !voce->isEnabled()))
                return false;
        } else if (auto* barra = qobject_cast<QMenuBar*>(p); barra && barra->isHidden()) {
            return false;
        }
    return true;
}

// The entries of the window's menu bars and menus, in a fixed order: the
// same window built again lists them alike.
QList<QAction*> voci(QWidget* w)
{
    QList<QAction*> r;
    QSet<QAction*> viste;
    const auto aggiungi = [&](const QList<QAction*>& azioni) {
        for (QAction* a : azioni)
            if (!a->isSeparator() && !a->menu() && !viste.contains(a)) {
                viste.insert(a);
                r.append(a);
            }
    };
    for (QMenuBar* b : w->findChildren<QMenuBar*>())
        aggiungi(b->actions());
    for (QMenu* m : w->findChildren<QMenu*>())
        aggiungi(m->actions());
    return r;
}

// Captions of buttons that only save, confirm, cancel, delete or leave.
bool soloSalvaOChiude(const QAbstractButton* b)
{
    static const QRegularExpression parole(
        QStringLiteral("^(CONFERMA|SALVA|MEMORIZZA|REGISTRA|USCITA|ESCI|FINE|CHIUDI|ANNULLA|ELIMINA|CANCELLA|DISABBINA|"
                       "OK|RIPRISTINA|APPLICA|X)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return parole.match(b->text().remove(QLatin1Char('&')).trimmed()).hasMatch();
}

// A button of the window itself, not a part of one of Qt's composite
// controls (tab arrows, spin arrows, calendar navigation, menu-bar
// extension).
bool pulsanteProprio(const QAbstractButton* b)
{
    if (!qobject_cast<const QPushButton*>(b) && !qobject_cast<const QToolButton*>(b))
        return false;
    for (QObject* p = b->parent(); p; p = p->parent())
        if (qobject_cast<QTabBar*>(p) || qobject_cast<QMenuBar*>(p) || qobject_cast<QAbstractSpinBox*>(p)
            || qobject_cast<QCalendarWidget*>(p) || qobject_cast<QDialogButtonBox*>(p))
            return false;
    return true;
}

// The window's buttons in a fixed order (the order of construction).
QList<QAbstractButton*> pulsanti(QWidget* w)
{
    QList<QAbstractButton*> r;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (pulsanteProprio(b))
            r.append(b);
    return r;
}

// Where a user finds the button: its caption (with its name when another
// button of the window has the same one), else its name.
QString nomePulsante(const QAbstractButton* b)
{
    const auto testo = [](const QAbstractButton* x) { return x->text().remove(QLatin1Char('&')).simplified(); };
    const QString t = testo(b);
    if (t.isEmpty())
        return QStringLiteral("[") + b->objectName() + QStringLiteral("]");
    for (const QAbstractButton* altro : pulsanti(b->window()))
        if (altro != b && testo(altro) == t)
            return QStringLiteral("[") + t + QStringLiteral(" ") + b->objectName() + QStringLiteral("]");
    return QStringLiteral("[") + t + QStringLiteral("]");
}

QSet<QWidget*> finestreVisibili()
{
    QSet<QWidget*> r;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible())
            r.insert(t);
    return r;
}

QSet<QMdiSubWindow*> sottofinestre(QWidget* cornice)
{
    QSet<QMdiSubWindow*> r;
    for (QMdiSubWindow* s : cornice->findChildren<QMdiSubWindow*>())
        if (s->isVisible())
            r.insert(s);
    return r;
}

QString nomeFinestra(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Widgets that change by themselves as time passes, each with the reason:
// not read, or every press on their window would seem to act.
bool cambiaDaSolo(const QWidget* w)
{
    // The picker's clock, a second at a time.
    return w->objectName() == QStringLiteral("Orario") && w->window()->objectName() == QStringLiteral("Datario");
}

// A widget of the program's own that paints what it shows (a pie, a bar),
// with no text or model to read it by.
bool dipingeDaSe(const QWidget* w)
{
    const QMetaObject* m = w->metaObject();
    if (QLatin1String(m->className()).startsWith(QLatin1Char('Q')))
        return false;
    while (m && !QLatin1String(m->className()).startsWith(QLatin1Char('Q')))
        m = m->superClass();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject;
}

QString colore(const QVariant& v)
{
    return v.isValid() ? qvariant_cast<QBrush>(v).color().name(QColor::HexArgb) : QString();
}

// What the window shows as a user reads it, in a fixed order: which widgets
// are shown and take input, the boxes' texts and choices, the grids' rows,
// the pages and panels shown, the drawings, the window's title and size.
// Not the focus, the selected text, the current cell or the scroll: they
// follow the window's activation and the focus, not the press.
QStringList stato(QWidget* finestra)
{
    QStringList r{finestra->windowTitle(), QString::number(finestra->width()) + QLatin1Char('x')
                                               + QString::number(finestra->height())};
    QList<QWidget*> widget{finestra};
    widget += finestra->findChildren<QWidget*>();
    for (QWidget* c : widget) {
        // Windows of their own (dialogs, menus) are what the press opened;
        // a hidden widget shows nothing, whether it is there or not.
        if (c->window() != finestra || !c->isVisibleTo(finestra) || cambiaDaSolo(c))
            continue;
        QStringList v{QString::fromLatin1(c->metaObject()->className()) + QLatin1Char('#') + c->objectName(),
                      c->isEnabled() ? QStringLiteral("e") : QStringLiteral("d")};
        if (auto* s = qobject_cast<QMdiSubWindow*>(c))
            v << s->windowTitle() << QString::number(s->width()) + QLatin1Char('x') + QString::number(s->height());
        if (auto* l = qobject_cast<QLabel*>(c)) {
            v << l->text();
            const QImage img = l->pixmap().toImage();
            v << QString::number(qHash(QByteArrayView(img.constBits(), img.sizeInBytes())));
        } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
            v << e->text() << (e->isReadOnly() ? QStringLiteral("ro") : QStringLiteral("rw"));
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            v << b->text() << (b->isChecked() ? QStringLiteral("x") : QStringLiteral("o"));
        } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
            v << QString::number(cb->count()) << QString::number(cb->currentIndex()) << cb->currentText();
        } else if (auto* sb = qobject_cast<QAbstractSpinBox*>(c)) {
            v << sb->text();
        } else if (auto* t = qobject_cast<QTextEdit*>(c)) {
            v << t->toPlainText();
        } else if (auto* pt = qobject_cast<QPlainTextEdit*>(c)) {
            v << pt->toPlainText();
        } else if (auto* tb = qobject_cast<QTabBar*>(c)) {
            v << QString::number(tb->currentIndex());
            for (int i = 0; i < tb->count(); ++i)
                v << tb->tabText(i) + (tb->isTabEnabled(i) ? QString() : QStringLiteral("(d)"));
        } else if (auto* sw = qobject_cast<QStackedWidget*>(c)) {
            v << QString::number(sw->currentIndex());
        } else if (auto* cal = qobject_cast<QCalendarWidget*>(c)) {
            v << cal->selectedDate().toString(Qt::ISODate) << QString::number(cal->yearShown())
              << QString::number(cal->monthShown());
        } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
            v << g->title() << (g->isChecked() ? QStringLiteral("x") : QStringLiteral("o"));
        } else if (auto* pb = qobject_cast<QProgressBar*>(c)) {
            v << QString::number(pb->value());
        } else if (auto* sl = qobject_cast<QSlider*>(c)) {
            v << QString::number(sl->value());
        } else if (auto* vista = qobject_cast<QAbstractItemView*>(c); vista && vista->model()) {
            const QAbstractItemModel* m = vista->model();
            const auto* tabella = qobject_cast<QTableView*>(vista);
            v << QString::number(m->rowCount()) + QLatin1Char('x') + QString::number(m->columnCount());
            for (int col = 0; col < m->columnCount(); ++col)
                v << m->headerData(col, Qt::Horizontal).toString()
                         + (tabella && tabella->isColumnHidden(col) ? QStringLiteral("(h)") : QString());
            for (int riga = 0; riga < std::min(m->rowCount(), 500); ++riga) {
                if (tabella && tabella->isRowHidden(riga))
                    v << QStringLiteral("(h)");
                for (int col = 0; col < m->columnCount(); ++col) {
                    const QModelIndex i = m->index(riga, col);
                    v << i.data().toString() + QLatin1Char('|') + i.data(Qt::CheckStateRole).toString()
                             + QLatin1Char('|') + colore(i.data(Qt::BackgroundRole)) + QLatin1Char('|')
                             + colore(i.data(Qt::ForegroundRole));
                }
            }
        }
        // Colours and fonts the window's code gave it (a figure turned red).
        if (c->testAttribute(Qt::WA_SetPalette))
            for (const QPalette::ColorRole ruolo : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                                    QPalette::Text, QPalette::Button, QPalette::ButtonText})
                v << c->palette().color(QPalette::Active, ruolo).name(QColor::HexArgb);
        if (c->testAttribute(Qt::WA_SetFont))
            v << c->font().toString();
        v << c->styleSheet();
        if (dipingeDaSe(c)) {
            // Its own painting only: the widgets in it are read above.
            QImage img(c->size(), QImage::Format_ARGB32);
            img.fill(Qt::transparent);
            c->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            v << QString::number(qHash(QByteArrayView(img.constBits(), img.sizeInBytes())));
        }
        r << v.join(QLatin1Char(' '));
    }
    return r;
}

// What pressing the entry did.
struct Effetto {
    QStringList aperte;    // windows and dialogs that opened
    QStringList dette;     // messages shown
    bool chiusa = false;   // the window itself closed or went away
    bool cambiata = false; // what the window shows changed
    bool fine = false;     // the program's end ran
    bool altrove = false;  // a print made, or a file or address handed to the desktop
    bool qualcosa() const { return !aperte.isEmpty() || !dette.isEmpty() || chiusa || cambiata || fine || altrove; }
};

class VociMenu : public ProgrammaProva, public ::testing::WithParamInterface<QString> {
protected:
    const FinestraRegistrata& registrata()
    {
        const auto& tutte = finestreRegistrate();
        const auto it = std::find_if(tutte.begin(), tutte.end(),
                                     [](const FinestraRegistrata& f) { return f.nome == GetParam(); });
        EXPECT_NE(it, tutte.end());
        return *it;
    }

    // Presses entry `indice` (a button with `pulsante`) of a freshly opened
    // window and closes whatever it opened.
    Effetto premi(int indice, QString* nome, bool pulsante = false)
    {
        Effetto e;
        bool fine = false;
        impostaUscitaProcesso([&fine](int) { fine = true; });
        const FinestraRegistrata& f = registrata();
        QPointer<QWidget> w = f.apri(*this);
        if (!w)
            return e;
        QCoreApplication::processEvents();
        std::function<void()> premuto;
        if (pulsante) {
            const QList<QAbstractButton*> elenco = pulsanti(w);
            if (indice >= elenco.size())
                return e;
            QAbstractButton* b = elenco.at(indice);
            *nome = nomePulsante(b);
            if (!b->isVisibleTo(w->window()) || !b->isEnabled() || soloSalvaOChiude(b)) {
                *nome = QString();
                chiudi(w, f.tenuta);
                return e;
            }
            premuto = [b] { b->click(); };
        } else {
            const QList<QAction*> elenco = voci(w);
            if (indice >= elenco.size())
                return e;
            QAction* voce = elenco.at(indice);
            *nome = percorso(voce);
            if (!raggiungibile(voce) || chiudeSoloIlMenu(voce)) {
                *nome = QString();
                chiudi(w, f.tenuta);
                return e;
            }
            premuto = [voce] { voce->trigger(); };
        }
        bool desktop = false;
        shell::impostaApritore([&desktop](const QUrl&) {
            desktop = true;
            return true;
        });
        const std::size_t stampe = report::print_script::lavori().size();
        const QSet<QWidget*> prima = finestreVisibili();
        const QSet<QMdiSubWindow*> primaSotto = sottofinestre(&frame());
        QWidget* finestra = w->window();
        // Read once the window is active and what its showing queued has
        // run: the field that takes the focus then may show its text as it
        // is typed rather than as it is stored.
        finestra->activateWindow();
        // (A window not on show, as the entry before may leave the main
        // frame, cannot become active: nothing to wait for.)
        if (finestra->isVisible()) {
            EXPECT_TRUE(prova::attivata(finestra)) << nome->toStdString() << ": the window did not become active";
        }
        prova::calma();
        const QStringList statoPrima = stato(finestra);
        const std::size_t detti = msgbox_script::shown().size();
        // The menus: their entries' captions, marks and whether they are
        // offered.
        const auto segni = [&] {
            QStringList r;
            for (QAction* a : voci(w))
                r << a->text() + QLatin1Char(a->isChecked() ? 'x' : 'o') + QLatin1Char(a->isEnabled() ? 'e' : 'd')
                         + QLatin1Char(a->isVisible() ? 'v' : 'h');
            return r;
        };
        const QStringList segniPrima = segni();

        // Modal windows and pop-up menus run their own loop: they are noted
        // and closed from inside it.
        QTimer chiusore;
        chiusore.setInterval(20);
        QObject::connect(&chiusore, &QTimer::timeout, [&] {
            if (QWidget* p = QApplication::activePopupWidget()) {
                e.aperte << nomeFinestra(p);
                p->close();
                return;
            }
            QWidget* m = QApplication::activeModalWidget();
            if (!m || prima.contains(m))
                return;
            e.aperte << nomeFinestra(m);
            if (auto* d = qobject_cast<QDialog*>(m))
                d->reject();
            else
                m->close();
        });
        chiusore.start();
        premuto();
        // What the press queued runs too (still closing what it opens).
        prova::calma();
        chiusore.stop();
        shell::impostaApritore({});
        e.altrove = desktop || report::print_script::lavori().size() != stampe;

        for (std::size_t i = detti; i < msgbox_script::shown().size(); ++i)
            e.dette << msgbox_script::shown()[i].text;
        for (QWidget* t : finestreVisibili())
            if (!prima.contains(t)) {
                e.aperte << nomeFinestra(t);
                t->close();
            }
        for (QMdiSubWindow* s : sottofinestre(&frame()))
            if (!primaSotto.contains(s)) {
                e.aperte << nomeFinestra(s->widget() ? s->widget() : s);
                s->close();
            }
        // A frame closed in the work area goes now, with its menus: the
        // entries of the next press are the window's own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        e.chiusa = !w || !w->isVisible();
        e.cambiata = !e.chiusa && (stato(w->window()) != statoPrima || segni() != segniPrima);
        e.fine = fine;
        QCoreApplication::processEvents();
        if (fine) {
            // The program ended: a new one for the next entry.
            TearDown();
            m_frame.reset();
            m_env.reset();
            SetUp();
        } else {
            chiudi(w, f.tenuta);
        }
        return e;
    }

    void chiudi(QPointer<QWidget> w, bool tenuta)
    {
        if (!w)
            return;
        if (tenuta)
            w->hide();
        else if (auto* sotto = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            delete sotto;   // inside the frame: its frame goes, without the window's own closing
        else
            delete w.data();
        QCoreApplication::processEvents();
    }

    // Presses every entry (or button) of the window in turn; fails naming
    // the dead ends and the exceptions that now do something.
    void percorri(bool pulsante)
    {
        const FinestraRegistrata& f = registrata();
        int quante = 0;
        {
            QPointer<QWidget> w = f.apri(*this);
            ASSERT_TRUE(w) << "the opener gave no window";
            quante = int(pulsante ? pulsanti(w).size() : voci(w).size());
            chiudi(w, f.tenuta);
        }
        QStringList morte, superflue;
        for (int i = 0; i < quante; ++i) {
            QString nome;
            const Effetto e = premi(i, &nome, pulsante);
            if (nome.isEmpty())
                continue;
            const QString chiave = GetParam() + QStringLiteral(": ") + nome;
            if (!e.qualcosa() && !eccezioni().contains(chiave))
                morte << chiave;
            else if (e.qualcosa() && eccezioni().contains(chiave) && !eccezioneIncerta(chiave))
                superflue << chiave;
        }
        EXPECT_TRUE(morte.isEmpty()) << "nothing opens and nothing is said:\n"
                                     << morte.join(QLatin1Char('\n')).toStdString();
        // An exception whose entry now does something goes from the list.
        EXPECT_TRUE(superflue.isEmpty()) << "listed as doing nothing, but it does:\n"
                                         << superflue.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_P(VociMenu, EveryEntryOpensSaysOrChangesSomething)
{
    percorri(false);
}

TEST_P(VociMenu, EveryButtonOpensSaysOrChangesSomething)
{
    percorri(true);
}

std::vector<QString> nomi()
{
    std::vector<QString> n;
    for (const auto& f : finestreRegistrate())
        n.push_back(f.nome);
    return n;
}

INSTANTIATE_TEST_SUITE_P(Programma, VociMenu, ::testing::ValuesIn(nomi()),
                         [](const ::testing::TestParamInfo<QString>& i) { return i.param.toStdString(); });

} // namespace
} // namespace vestra::test
