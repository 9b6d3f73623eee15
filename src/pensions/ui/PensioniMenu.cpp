// The pension window's menu bar and what each entry hands over to the
// window it opens (and does when that window closes), the grid's double
// click by the column under the pointer, its Home key, and the
// interventions list's double click.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTableView>

#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/MenuHooks.h"
#include "pensions/ui/ModelloFondi.h"
#include "pensions/ui/Pensioni.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"
#include "services/ValutaBase.h"
#include "services/ui/ValutaBaseUi.h"
#include "services/external/Applicativi.h"
#include "services/ui/Applicativi.h"
#include "services/ui/ControlloPortafoglioUi.h"
#include "services/ui/RicercaCodice.h"

namespace vestra {

namespace {

// Builds the menu bar and ties each entry to a lambda that prepares the shared session, opens
// another window through a hook and repairs the session when it returns. The client code is taken
// again from box 1 before most hand-overs, since the session value is shared with the windows
// opened. Windows that value into the same rows are followed by rivalutaDopoFinestra, which
// restores table, client and net/gross choice before computing. For the grid, an event filter
// records the x of each press, and the double click later compares it with the column bounds to
// choose between movement list and mandate panel.
const QString kMovPensione = QStringLiteral("MovPensione");
// The key code handed to AlternaValutaBase; Qt::Key_F7 has a different value and cannot stand in
// for it.
constexpr int kTastoF7 = 118;

// The grid's presses (where the pointer was), focus and Home key.
class FiltroGrigliaFondi : public QObject
{
public:
    // The parent must be the grid itself, because xNellaGriglia casts it back to a table view to
    // measure columns.
    FiltroGrigliaFondi(QObject* parent, std::function<void(int)> premuto, std::function<void()> fuoco,
                       std::function<bool()> home)
        : QObject(parent), premuto_(std::move(premuto)), fuoco_(std::move(fuoco)), home_(std::move(home))
    {
        // seguiColonneCongelate finds the filter by this name, so both must change together.
        setObjectName(QStringLiteral("FiltroGrigliaFondi"));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The filter runs before the view handles the event, so the position is already stored
            // when the double click is acted on. The event then goes on to the view.
            premuto_(xNellaGriglia(o, int(static_cast<QMouseEvent*>(e)->position().x())));
            break;
        case QEvent::FocusIn:
            fuoco_();
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Home)
                return home_();
            break;
        default: break;
        }
        return QObject::eventFilter(o, e);
    }

private:
    // A press on the grid's frozen columns reaches the frozen pane, whose
    // columns stay put while the grid's own scroll: the x is taken back to
    // where that column lies in the grid, which is what the double click
    // measures against.
    int xNellaGriglia(QObject* o, int x) const
    {
        // o is a viewport and its parent the view it belongs to; for the grid's own events x needs
        // no change.
        auto* griglia = qobject_cast<QTableView*>(parent());
        auto* vista = o->parent() ? qobject_cast<QTableView*>(o->parent()) : nullptr;
        if (!griglia || !vista || vista == griglia)
            return x;
        // Example: a column at 120 in the pane and at -80 in the scrolled grid turns a press at
        // 150 into 150 - 120 - 80 = -50, still 30 pixels inside that column. A press beyond the
        // last column keeps its x.
        const int c = vista->columnAt(x);
        return c < 0 ? x : x - vista->columnViewportPosition(c) + griglia->columnViewportPosition(c);
    }

    std::function<void(int)> premuto_;
    std::function<void()> fuoco_;
    std::function<bool()> home_;
};

} // namespace

// The search goes down into the drop-down menus, whose actions are not direct children of the bar.
// Drop-down titles carry their name on the QMenu, not on an action, so asking for one gives
// nullptr.
QAction* Pensioni::voce(const QString& nome) const
{
    for (QAction* a : menuBar_->findChildren<QAction*>())
        if (a->objectName() == nome)
            return a;
    return nullptr;
}

void Pensioni::creaMenu()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MenuPensioni"));
    auto voceBarra = [this](const char* nome, const char* testo) {
        QAction* a = menuBar_->addAction(QString::fromUtf8(testo));
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    struct Voce {
        const char* nome;
        const char* testo;
        QKeySequence tasto;
    };
    auto tendina = [this](const char* nome, const char* testo, std::initializer_list<Voce> voci) {
        QMenu* m = menuBar_->addMenu(QString::fromUtf8(testo));
        m->setObjectName(QString::fromLatin1(nome));
        for (const Voce& v : voci) {
            // An entry without a name becomes a separator, and its action is named f2.
            QAction* a = v.nome ? m->addAction(QString::fromUtf8(v.testo)) : m->addSeparator();
            a->setObjectName(QString::fromLatin1(v.nome ? v.nome : "f2"));
            if (!v.tasto.isEmpty())
                a->setShortcut(v.tasto);
        }
        return m;
    };
    voceBarra("Msc_end", "&Uscita");
    voceBarra("Msc_scheda", "S&cheda");
    voceBarra("MuSchXls", "&Foglio")->setVisible(false);
    tendina("Mus_Storia", "S&torico...", {{"Msc_Memo", "&Memorizza", {}}, {"Msc_Call", "&Richiama", {}}});
    tendina("Msc_Stampe", "&Stampe...",
            {{"Msc_ECCliente", "&Situazione Fondi", {}}, {"Msc_DMCliente", "&Dettaglio movimenti", {}}});
    tendina("Msc_utility", "&Varie...",
            {{"Msc_CopiaMand", "&Duplica Mandati x Saldo", {}},
             {"Msc_CopiaMandInv", "&Duplica Mandati x Investito", {}},
             {"Msc_CopiaMov", "&Duplica Movimenti", {}},
             {nullptr, nullptr, {}},
             {"Msc_chkPort", "&Controllo personalizz. portaf.", QKeySequence(Qt::Key_F3)},
             {"Msc_Appuntamento", "Imposta &Appuntamento", QKeySequence(Qt::Key_F6)},
             {"Msc_Moneta", "&Lire/Euro", QKeySequence(Qt::Key_F7)},
             {"Msc_Azione", "Imposta &Intervento", QKeySequence(Qt::Key_F8)},
             {"Msc_gesCli", "&Gestione Anagrafica", QKeySequence(Qt::Key_F9)},
             {"Msc_SitXcli", "&Situazione Cliente", QKeySequence(Qt::Key_F11)}});
    voceBarra("Msc_layout", "&Layout");

    // Looks the entry up by name, so it must already have been added, and spelled the same way,
    // when this runs.
    auto collega = [this](const char* nome, auto&& f) {
        connect(voce(QString::fromLatin1(nome)), &QAction::triggered, this, std::forward<decltype(f)>(f));
    };
    // Makes box 1 the session's client and returns its code, with 0 for an empty box. Callers that
    // need a client test the result.
    auto clienteTestata = [this] {
        sessione().glCliCodice = int(ValoreNumerico(Txt_[1]->text()));
        return sessione().glCliCodice;
    };
    collega("Msc_end", [this] {
        // Closing takes the focus from the current box, and this keeps that exit from being
        // checked.
        SaltaControllo = true;
        close();
    });
    collega("Msc_scheda", [this] {
        SchedaCliente();
        // The card leaves a pending number that the field checks would
        // read as an error.
        if (errore_ > 0)
            errore_ = 0;
    });
    collega("Msc_Memo", [this] {
        if (sessione().glCliCodice == 0)
            return;
        pctMemo->move((width() - pctMemo->width()) / 2, (height() - pctMemo->height()) / 2);
        pctMemo->raise();
        pctMemo->show();
        // Fields and menus are locked while the memo panel is open, so client and period cannot
        // change under the snapshot.
        pctBase->setEnabled(false);
        menuBar_->setEnabled(false);
        Text1->setText(QStringLiteral(" "));
        Text1->setFocus(Qt::OtherFocusReason);
    });
    collega("Msc_Call", [this, clienteTestata] {
        if (clienteTestata() <= 0 || !menuHooks().apriSitCliSt)
            return;
        // The window's position goes over in twips and as text, shifted by fixed offsets.
        const QPoint p = pxToTwips(pos());
        menuHooks().apriSitCliSt(this, QStringLiteral("SfP"), QString::number(p.x() + 320), QString::number(p.y() + 1100));
    });
    collega("Msc_ECCliente", [this] {
        // setChecked does not emit clicked, so the choice is applied by a direct call. This entry
        // then confirms at once, without showing the panel.
        Option1[0]->setChecked(true);
        Option1_Click(0);
        PrtSI_Click();
    });
    collega("Msc_DMCliente", [this] {
        lbStampe->setText(QStringLiteral("Dettaglio dei movimenti"));
        pctBase->setEnabled(false);
        Option1[1]->setChecked(true);
        Option1_Click(1);
        // The panel covers the grid's top left corner; with the grid hidden it goes to a fixed
        // place.
        Picture1->move(Grid1->isVisible() ? Grid1->mapTo(this, QPoint(0, 0)) : QPoint(10, 40));
        Picture1->raise();
        Picture1->show();
        PrtSI->setFocus(Qt::OtherFocusReason);
    });
    auto copiaMandati = [this, clienteTestata](int modo) {
        clienteTestata();
        if (menuHooks().apriCopiaMan)
            menuHooks().apriCopiaMan(this, modo);
        // The duplication renames the work table for its own valuation,
        // which also replaced the rows the grid and the prints read.
        rivalutaDopoFinestra();
    };
    collega("Msc_CopiaMand", [copiaMandati] { copiaMandati(0); });
    collega("Msc_CopiaMandInv", [copiaMandati] { copiaMandati(1); });
    collega("Msc_CopiaMov", [this, clienteTestata] {
        clienteTestata();
        if (menuHooks().apriCopiaMov)
            menuHooks().apriCopiaMov(this);
        sessione().gsTabMovLavoro = kMovPensione;
    });
    collega("Msc_chkPort", [this] { controlloPortafoglio(); });
    collega("Msc_Appuntamento", [this, clienteTestata] {
        clienteTestata();
        // These session dates serve the appointment list; the window's own period stays in
        // periodo_ and is not touched.
        sessione().glDataDa = oggiGiorno();
        sessione().glDataA = 0;
        MostraElencoAppuntamenti(this);
    });
    collega("Msc_Moneta", [this] {
        // When the currency does not change there is nothing to redraw. Otherwise the grid is
        // filled again without a new valuation.
        if (!AlternaValutaBase(kTastoF7))
            return;
        RiempiGrigliaFondi();
        if (menuHooks().apriEspMonB)
            menuHooks().apriEspMonB(this);
    });
    collega("Msc_Azione", [this, clienteTestata] {
        clienteTestata();
        apriInterventi(pxToTwips(x()) + 360);
    });
    collega("Msc_gesCli", [this, clienteTestata] {
        // Kept in a local variable, so the same client is read again even if the session code
        // changes in the registry window. The age label then follows any edit made there.
        const int cliente = clienteTestata();
        if (cliente == 0)
            return;
        ApriAnagraficaClienti();
        LeggiCliente(cliente);
        lbEta->setText(QString::number(sessione().gCliente.CliEta));
    });
    collega("Msc_SitXcli", [this, clienteTestata] {
        if (clienteTestata() == 0 || !menuHooks().apriSituazioneCliente)
            return;
        Sessione& s = sessione();
        // Put back as soon as the situation returns, so the value left by this window's own opener
        // survives the call.
        const int chiamante = s.gyChiamante;
        s.glDataDa = periodo_.dataInizio;
        s.glDataA = periodo_.dataFine;
        s.gyChiamante = 0;   // a situation of its own, with its own copy
        menuHooks().apriSituazioneCliente(this);
        s.gyChiamante = chiamante;
        // The situation valued into the rows the grid and the prints read.
        rivalutaDopoFinestra();
    });
    collega("Msc_layout", [this] { ModificaLayoutFondi(); });
}

void Pensioni::rivalutaDopoFinestra()
{
    Sessione& s = sessione();
    // All three values are set before either branch, because the windows opened from the menu may
    // have left their own.
    s.gsTabMovLavoro = kMovPensione;
    s.glCliCodice = int(ValoreNumerico(Txt_[1]->text()));
    s.gsNettoLordo = Combo1->currentText().left(1);
    // A window that changed movements asked for a new copy as well.
    if (s.gyRicalcola > 0) {
        // Takes the place of the plain valuation below, so only one of the two routes runs.
        RicalcolaSeVariato();
        return;
    }
    CalcolaSituazioneFondi();
}

void Pensioni::controlloPortafoglio()
{
    AvviaControlloPortafoglio(this, int(ValoreNumerico(Txt_[1]->text())));
}

// posX is in screen twips. The interventions are loaded again after the window returns, so the
// list shows what was changed there.
void Pensioni::apriInterventi(int posX)
{
    // Just under the title bar.
    const int posY = pxToTwips(frameGeometry().height() - height()) + pxToTwips(y()) + 20;
    if (menuHooks().apriInterventi)
        menuHooks().apriInterventi(this, posX, posY);
    CaricaInterventiCliente();
}

// SaltaControllo covers the whole call, so the focus leaving a box for the other window starts no
// check. The fixed subtraction puts that window to the left of the list's own edge.
void Pensioni::TDBGrid1_DblClick()
{
    SaltaControllo = true;
    sessione().glCliCodice = int(ValoreNumerico(Txt_[1]->text()));
    apriInterventi(pxToTwips(TDBGrid1->mapTo(this, QPoint(0, 0)).x()) + pxToTwips(x()) - 6480);
    SaltaControllo = false;
}

// ---- Grid ----------------------------------------------------------------------

int Pensioni::AzioneDoppioClick(int riga)
{
    // The x of the last press decides the column, and riga only the mandate.
    const int x = UltimaXGriglia;
    auto dentro = [this, x](int colonna) {
        // The last column is excluded because it holds the mandate key: with 9 columns, 0 to 7 can
        // match and 8 cannot.
        if (colonna < 0 || colonna >= layout_.numeroColonne() - 1)
            return false;   // not in the layout: bounds 0
        const int a = Grid1->columnViewportPosition(colonna);
        const int b = a + Grid1->columnWidth(colonna);
        // Both borders are outside: a column at 200 with width 80 reacts from 201 to 279.
        return a < x && x < b;
    };
    const bool posizione = dentro(layout_.ColonnaPosizione);
    if (!posizione && !dentro(layout_.ColonnaNomeFondo))
        return 99;
    // A row with nothing in the last column has no mandate, and the double click does nothing
    // there.
    const QString s = modello_->testo(riga, layout_.numeroColonne() - 1).trimmed();
    if (s.isEmpty())
        return 99;
    // Stored only after column and row have passed, so a press elsewhere leaves the previous
    // mandate in the session.
    sessione().gsMandato = s;
    if (!LeggiDatiBaseMandato())
        return 99;
    return posizione ? 0 : 1;
}

void Pensioni::Grid1_DblClick(int riga)
{
    // The heading and the first category heading never react.
    if (riga < 1 || riga >= int(griglia_.righe.size()))
        return;
    switch (AzioneDoppioClick(riga)) {
    case 0: {
        // The mandate's movements; the figures again only when one changed.
        sessione().glCliCodice = int(ValoreNumerico(Txt_[1]->text()));
        if (menuHooks().apriEleMovCl)
            menuHooks().apriEleMovCl(this);
        RicalcolaSeVariato();
        Grid1->setFocus(Qt::OtherFocusReason);
        break;
    }
    case 1:
        ApriPannelloMandato(riga);
        break;
    default: break;
    }
}

// The frozen pane has its own viewport, whose presses would otherwise miss the filter and leave an
// old x for the double click. Without a pane or a filter it returns quietly.
void Pensioni::seguiColonneCongelate()
{
    QTableView* vista = Grid1->vistaCongelata();
    QObject* filtro = Grid1->findChild<QObject*>(QStringLiteral("FiltroGrigliaFondi"), Qt::FindDirectChildrenOnly);
    if (!vista || !filtro)
        return;
    // Removing before installing keeps a single registration however often this is called.
    vista->viewport()->removeEventFilter(filtro);
    vista->viewport()->installEventFilter(filtro);
}

void Pensioni::costruisciStampe()
{
    auto* filtro = new FiltroGrigliaFondi(
        Grid1, [this](int x) { Grid1_MouseDown(x); },
        [this] {
            // Focus coming back to the grid dismisses an open print panel and unlocks the fields
            // that the panel had disabled.
            if (Picture1 && Picture1->isVisible()) {
                Picture1->hide();
                pctBase->setEnabled(true);
            }
        },
        [this] {
            // Home goes to the client code, or to the first day box when the client is locked.
            // Returning true keeps the grid from also moving its own cursor.
            QLineEdit* t = Txt_[1]->isEnabled() ? Txt_[1] : Txt_[3];
            t->setFocus(Qt::OtherFocusReason);
            return true;
        });
    // Both are needed: keys and focus arrive at the grid, mouse presses at its viewport.
    Grid1->installEventFilter(filtro);
    Grid1->viewport()->installEventFilter(filtro);
    connect(TDBGrid1, &QTableView::doubleClicked, this, [this] { TDBGrid1_DblClick(); });
    creaPannelloStampe();
}

} // namespace vestra
