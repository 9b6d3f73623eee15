// The appointment list's rows, row menus and edit panel: the selected row,
// the double click by column, the state change and deletes, and the panel
// pctGest with its box checks and look-ups.
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolButton>
#include <utility>

#include "agenda/Appuntamenti.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/EleAppun.h"
#include "agenda/ui/ElencoAzioni.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pannelli.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/external/Applicativi.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

// The number in the title is the code from ControllaCampoAppuntamento, which is also the number of
// the box that failed.
QString titoloErrore(int errore)
{
    return QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(errore);
}

// The number the text begins with (0 when it begins with no digit).
int numeroIniziale(const QString& testo)
{
    // Reading stops at the first character that is no digit: 12a gives 12, while -5 and an empty
    // text give 0.
    const QString t = testo.trimmed();
    int i = 0;
    while (i < t.size() && t.at(i).isDigit())
        ++i;
    return t.left(i).toInt();
}

// Tells whether a box offers a look-up. A box that was never marked has no such property, and the
// missing value reads as false.
bool evidenziato(const QLineEdit* t)
{
    return t->property("vestraRicerca").toBool();
}

// Sets the mark and the background together, so the colour the user sees always matches what
// ApriRicercaCampo will accept.
void evidenzia(QLineEdit* t, bool on)
{
    t->setProperty("vestraRicerca", on);
    QPalette p = t->palette();
    p.setColor(QPalette::Base, on ? ColoreDaNumero(impostazioni().glColoreEvidenza) : QColor(Qt::white));
    t->setPalette(p);
}

} // namespace

// Builds the edit panel, the intervention catalogue and the row menu, and leaves both panels
// hidden. The grid and m_muABase must already exist, since entries and signals are attached to
// them here.
void EleAppun::costruisciPannello()
{
    m_pctGest = new QFrame(this);
    m_pctGest->setObjectName(QStringLiteral("pctGest"));
    static_cast<QFrame*>(m_pctGest)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(m_pctGest)->setFrameShadow(QFrame::Raised);
    m_pctGest->setAutoFillBackground(true);
    auto etichetta = [this](const QString& nome, const QString& testo, int left, int top, int width) {
        auto* l = new QLabel(testo, m_pctGest);
        l->setObjectName(nome);
        MuoviTwips(l, left, top, width, 285);
        return l;
    };
    // The number n is the box's identity everywhere: index in m_txt, argument of Txt(), error code
    // and focus target. Here 9 and 10 are the client, 11 to 13 the date, 14 and 15 the time, 16
    // the intervention, 17 its notes and 18 the cause.
    auto campo = [this](int n, int left, int top, int width, int massimo) {
        auto* t = new QLineEdit(m_pctGest);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(n));
        // The limit also cuts texts set by code, so a catalogue description longer than box 17's
        // 100 characters is shortened on its way in.
        t->setMaxLength(massimo);
        MuoviTwips(t, left, top, width, 315);
        t->installEventFilter(this);
        m_txt[size_t(n)] = t;
        return t;
    };
    m_lbGesApp = etichetta(QStringLiteral("lbGesApp"), QString(), 60, 60, 6500);
    QFont grassetto = m_lbGesApp->font();
    grassetto.setBold(true);
    m_lbGesApp->setFont(grassetto);
    attachPanelDrag(m_lbGesApp, m_pctGest);
    m_lbGweek = etichetta(QStringLiteral("lbGweek"), QString(), 6700, 60, 1500);
    etichetta(QStringLiteral("Label2(0)"), QStringLiteral("Cliente"), 60, 435, 620);
    campo(9, 700, 420, 1100, 9);
    campo(10, 1820, 420, 4200, 35);
    etichetta(QStringLiteral("Label2(1)"), QStringLiteral("Data"), 6100, 435, 450);
    campo(11, 6560, 420, 330, 2);
    campo(12, 6900, 420, 330, 2);
    campo(13, 7240, 420, 560, 4);
    etichetta(QStringLiteral("Label2(2)"), QStringLiteral("ora"), 7860, 435, 350);
    campo(14, 8220, 420, 330, 2);
    campo(15, 8560, 420, 330, 2);
    etichetta(QStringLiteral("Label2(3)"), QStringLiteral("Stato"), 9000, 435, 500);
    m_cmbStato = new QComboBox(m_pctGest);
    m_cmbStato->setObjectName(QStringLiteral("cmbStato"));
    MuoviTwips(m_cmbStato, 9520, 420, 1800, 315);
    etichetta(QStringLiteral("Label2(4)"), QStringLiteral("Azione"), 60, 815, 620);
    campo(16, 700, 800, 800, 5);
    campo(17, 1520, 800, 5500, 100);
    campo(18, 7040, 800, 4280, 50);
    // Only the client code and the intervention are marked for look-up in this panel.
    evidenzia(Txt(9), true);
    evidenzia(Txt(16), true);
    const char* testi[2] = {"&USCITA", "&CONFERMA"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(testi[i]), m_pctGest);
        b->setObjectName(QStringLiteral("cmdCli(%1)").arg(i));
        b->setAutoDefault(false);
        // Button 0, the exit, is placed to the right of button 1, the confirm, although it is
        // created first.
        MuoviTwips(b, i == 1 ? 8500 : 9900, 1200, 1300, 345);
        b->installEventFilter(this);
        m_cmdCli[size_t(i)] = b;
    }
    connect(m_cmdCli[0], &QPushButton::clicked, this, [this] { ChiudiPannello(); });
    connect(m_cmdCli[1], &QPushButton::clicked, this, [this] { Conferma(); });
    MuoviTwips(m_pctGest, 60, 1500, 11400, 1650);
    m_pctGest->hide();

    // The intervention catalogue.
    m_pctAzioni = new QFrame(this);
    m_pctAzioni->setObjectName(QStringLiteral("pctAzioni"));
    static_cast<QFrame*>(m_pctAzioni)->setFrameShape(QFrame::Panel);
    m_pctAzioni->setAutoFillBackground(true);
    m_catalogo = new ModelloAzioni(this);
    m_griglia2 = new QTableView(m_pctAzioni);
    m_griglia2->setObjectName(QStringLiteral("TDBGrid2"));
    m_griglia2->setModel(m_catalogo);
    m_griglia2->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia2->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia2->verticalHeader()->hide();
    // Hiding and sizing columns must follow setModel, because the header has no sections before
    // it. The colour column stays in the model but is not shown.
    m_griglia2->setColumnHidden(ModelloAzioni::Colore, true);
    m_griglia2->horizontalHeader()->setStretchLastSection(true);
    m_griglia2->setColumnWidth(ModelloAzioni::Codice, twipsToPx(900));
    m_griglia2->installEventFilter(this);
    MuoviTwips(m_griglia2, 60, 60, 5080, 3000);
    connect(m_griglia2, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { ScegliAzione(i.row()); });
    const char* azioni[2] = {"&USCITA", "&INTERVENTI"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(azioni[i]), m_pctAzioni);
        b->setObjectName(QStringLiteral("cmzAzioni(%1)").arg(i));
        b->setAutoDefault(false);
        MuoviTwips(b, i == 1 ? 60 : 3640, 3150, 1500, 345);
    }
    // The lookup by object name works because the loop above has just given the buttons these
    // names.
    connect(m_pctAzioni->findChild<QPushButton*>(QStringLiteral("cmzAzioni(0)")), &QPushButton::clicked, this,
            [this] { m_pctAzioni->hide(); });
    connect(m_pctAzioni->findChild<QPushButton*>(QStringLiteral("cmzAzioni(1)")), &QPushButton::clicked, this, [this] {
        AggAzion w(this);
        w.exec();
        // The catalogue may have been edited in the dialog just closed. If reading it fails,
        // imposta is not reached and the rows already shown stay.
        try {
            m_catalogo->imposta(LeggiCatalogo());
        } catch (const ErroreDati&) {
        }
    });
    MuoviTwips(m_pctAzioni, 1710, 1300, 5200, 3600);
    m_pctAzioni->hide();

    // Row menus.
    auto voce = [this](QMenu* m, const QString& nome, const QString& testo, std::function<void()> f) {
        QAction* a = m->addAction(testo);
        // The object name is more than a label: MenuRiga finds the delete entry by it.
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, std::move(f));
        return a;
    };
    voce(m_muABase, QStringLiteral("MuA_crea"), QStringLiteral("&Imposta Appuntamento"),
         [this] { ImpostaPannelloAppuntamento(0); });
    // The question is asked here because CancellaAssistenza deletes without asking.
    voce(m_muABase, QStringLiteral("MuA_Delete"), QStringLiteral("&Cancella Assistenza"), [this] {
        if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'ASSISTENZA"), vbYesNo + vbQuestion,
                   QStringLiteral("CANCELLAZIONE"))
            == vbYes)
            CancellaAssistenza();
    });
    voce(m_muABase, QStringLiteral("MuA_agenda"), QStringLiteral("&Agenda"), [this] { AgendaRiga(); });
    // The empty action is intended: choosing any entry closes the menu, and this one does nothing
    // else.
    voce(m_muABase, QStringLiteral("MuA_Fine"), QStringLiteral("Chiudi Menu"), [] {});
    // A press selects the row before the menu is requested, since MenuRiga decides from m_riga,
    // which SelezionaRiga fills. Presses on the header, outside the rows or in an empty list are
    // ignored.
    connect(m_griglia, &Griglia::premuto, this, [this](CellaGriglia cella, Qt::MouseButton b, bool intestazione) {
        if (intestazione || cella.riga < 0 || m_righe == 0)
            return;
        if (!SelezionaRiga(cella.riga))
            return;
        if (b == Qt::RightButton)
            if (QMenu* m = MenuRiga())
                m->popup(QCursor::pos());
    });
    // An invalid index is passed on as column -1.
    connect(m_griglia, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { DoppioClick(i.isValid() ? i.column() : -1); });
}

// ---- Rows and menus ---------------------------------------------------------------------

bool EleAppun::SelezionaRiga(int riga)
{
    // A refusal comes before any member is changed, so the earlier selection stays whole when the
    // method returns false.
    if (riga < 0 || riga >= m_modello->rowCount())
        return false;
    const RigaElencoAppuntamento& r = m_modello->righe().at(riga);
    // A row without a client code stands for no appointment and cannot be selected.
    if (r.Codice == 0)
        return false;
    m_rigaCorrente = riga;
    m_griglia->selectRow(riga);
    // A copy, not a reference: the panel and the deletes go on using it after the model's rows may
    // have been replaced.
    m_riga = r;
    // The intervention as the appointment stores it: a code stored with
    // blanks names its own catalogue row beside its twins.
    m_riga.CauCod = r.CauCod.trimmed().isEmpty() ? QString() : r.CauCod;
    m_riga.CauDescr = r.CauDescr.trimmed();
    // Cut to one letter, the form in which MenuRiga and CambiaStato compare states.
    m_riga.Stato = r.Stato.trimmed().left(1);
    // The tolerance is added before rounding down, so a day number that lies a hair below a whole
    // day through floating-point error is not taken for the day before.
    m_oggi = std::floor(r.Data + kTolleranzaData);
    return true;
}

QMenu* EleAppun::MenuRiga()
{
    if (m_rigaCorrente < 0)
        return nullptr;
    // Rows of origin S get the state menu with the present state ticked; the others get the menu
    // for interventions still to be booked.
    if (m_riga.Origine == QLatin1String("S")) {
        bool trovato = false;
        for (QAction* a : m_muSBase->actions()) {
            if (!a->isCheckable())
                continue;
            // Position 1 is the letter after the leading ampersand of the entry's text. Only the
            // first match is ticked, and an empty state ticks none.
            const bool questo = !trovato && !m_riga.Stato.isEmpty() && a->text().mid(1, 1) == m_riga.Stato;
            a->setChecked(questo);
            trovato = trovato || questo;
        }
        return m_muSBase;
    }
    m_muABase->findChild<QAction*>(QStringLiteral("MuA_Delete"));
    // Visibility is set again on each call, because the same menu object serves all rows: for
    // origin A the delete entry is hidden, for the others it must come back.
    for (QAction* a : m_muABase->actions())
        if (a->objectName() == QLatin1String("MuA_Delete"))
            a->setVisible(m_riga.Origine != QLatin1String("A"));
    return m_muABase;
}

void EleAppun::CambiaStato(const QString& voce)
{
    // Takes the state letter from the menu text by the same rule as MenuRiga, so the entries must
    // keep the ampersand in front.
    const QString stato = voce.mid(1, 1);
    if (stato.isEmpty() || stato == m_riga.Stato || m_rigaCorrente < 0)
        return;
    try {
        // Client, stored date and time, and intervention code together identify the appointment.
        // The code is passed with its blanks, as SelezionaRiga kept it, and the list is rebuilt
        // only if the change was reported as made.
        if (ImpostaStatoAppuntamento(m_riga.Codice, m_riga.DataOra, m_riga.CauCod, stato))
            CostruisciElenco();
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, QCoreApplication::applicationName().toUpper());
    }
}

// Deletes the selected row at once; any question to the user belongs to the caller.
void EleAppun::CancellaAppuntamento()
{
    if (m_rigaCorrente < 0)
        return;
    try {
        if (CancellaAppuntamentoElenco(m_riga.Codice, m_riga.DataOra, m_riga.CauCod))
            CostruisciElenco();
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, QCoreApplication::applicationName().toUpper());
    }
}

void EleAppun::CancellaAssistenza()
{
    // A periodic row carries its template's key.
    CancellaAppuntamento();
}

void EleAppun::AgendaRiga()
{
    if (m_rigaCorrente < 0)
        return;
    Sessione& s = sessione();
    // The agenda receives the row's day through the session, as a whole number without the time.
    s.glDataDa = int(std::floor(m_riga.Data + kTolleranzaData));
    // Cleared before the call, so that a nonzero value afterwards can only mean a request made
    // while the agenda was open. The hook itself may be unset.
    s.gyRicalcola = 0;
    if (menuHooks().apriAgenda)
        menuHooks().apriAgenda(this);
    if (s.gyRicalcola)
        CostruisciElenco();
}

void EleAppun::DoppioClick(int colonna)
{
    // The row comes from the grid's current index, and only the column from the argument.
    // SelezionaRiga must succeed first, as everything below works on m_riga.
    const QModelIndex corrente = m_griglia->currentIndex();
    if (!corrente.isValid() || !SelezionaRiga(corrente.row()))
        return;
    Sessione& s = sessione();
    // Dates and the rebuild request are cleared, so nothing left by an earlier window affects the
    // one opened next.
    s.glDataDa = 0;
    s.glDataA = 0;
    s.gyRicalcola = 0;
    m_clienteFinestra = m_riga.Codice;
    s.glCliCodice = m_clienteFinestra;
    // The column decides the target: code and name open the client's situation, address to date
    // the client's record, anything else, -1 included, the edit panel. The range test depends on
    // the order of the column constants.
    if (colonna == PaCodice || colonna == PaRagsoc) {
        // Clients from kClienteMemo upwards, the placeholder among them, have no situation to
        // show.
        if (m_riga.Codice < kClienteMemo && menuHooks().apriSituazioneCliente) {
            // The list has no copy of movements of its own: the situation
            // makes its own (the work table in use may be another window's,
            // without this client's movements).
            const QScopedValueRollback<int> copiaPropria(s.gyChiamante, 0);
            menuHooks().apriSituazioneCliente(this);
        }
    } else if (colonna >= PaIndirizzo && colonna <= PaData) {
        ApriAnagraficaClienti();
    } else {
        // A stored appointment opens for change (1); a row of any other origin opens to have an
        // appointment set (0).
        ImpostaPannelloAppuntamento(m_riga.Origine == QLatin1String("S") ? 1 : 0);
    }
    if (s.gyRicalcola)
        CostruisciElenco();
}

// ---- The edit panel ----------------------------------------------------------------------

void EleAppun::scriviData(int primo, const QDate& d)
{
    // Expects three boxes in a row for day, month and year: primo 11 writes boxes 11, 12 and 13.
    Txt(primo)->setText(d.toString(QStringLiteral("dd")));
    Txt(primo + 1)->setText(d.toString(QStringLiteral("MM")));
    Txt(primo + 2)->setText(d.toString(QStringLiteral("yyyy")));
}

QDate EleAppun::dataPannello() const
{
    // Day and month may have one digit or two, but the year needs four. A date such as 31/2/2024
    // comes back invalid, and the callers test for that.
    return QDate::fromString(Txt(11)->text().trimmed() + QLatin1Char('/') + Txt(12)->text().trimmed()
                                 + QLatin1Char('/') + Txt(13)->text().trimmed(),
                             QStringLiteral("d/M/yyyy"));
}

// Fills and opens the panel in one of three modes: 0 sets an appointment from an intervention row,
// 1 changes a stored one, and any other value enters a new one. Modes 0 and 1 need a row selected
// by SelezionaRiga.
void EleAppun::ImpostaPannelloAppuntamento(int modo)
{
    // Stays raised until every box is filled, so that the filling is not taken for typing.
    m_caricamento = true;
    m_modo = modo;
    Sessione& s = sessione();
    // Clears the name of the client read before, which would otherwise show if the new read brings
    // none.
    s.gCliente.CliRagsoc.clear();
    int cliente = 0;
    double giorno = 0;
    int top = 0;
    const int altezzaRiga = m_griglia->verticalHeader()->defaultSectionSize();
    if (modo == 0 || modo == 1) {
        cliente = m_riga.Codice;
        const int rigaY = m_rigaCorrente >= 0 ? m_griglia->rowViewportPosition(m_rigaCorrente) : 0;
        // The panel goes just under the row, or above it when it would pass the bottom edge. With
        // the row's lower edge at 500, a panel of 110, rows of 20 and a window of 550, 610 is too
        // low, so top becomes 500 - 110 - 20 = 370 and the panel ends at 480, where the row
        // begins.
        top = m_griglia->y() + m_pctBase->y() + m_griglia->horizontalHeader()->height() + rigaY + altezzaRiga;
        if (top + m_pctGest->height() > height())
            top = top - m_pctGest->height() - altezzaRiga;
    } else {
        // Box 7 holds a client code only when the window was opened for one client; otherwise it
        // is the province box and must not be read as a number.
        cliente = m_clienteApertura != 0 ? int(ValoreNumerico(Txt(7)->text())) : 0;
        top = m_griglia->y() + m_pctBase->y() + twipsToPx(230);
    }
    QString causa;
    if (modo == 0) {
        m_lbGesApp->setText(QStringLiteral("DEFINIZIONE APPUNTAMENTO DI ASSISTENZA"));
        giorno = dayNumber(oggi());
        causa = m_causa;
    } else if (modo == 1) {
        m_lbGesApp->setText(QStringLiteral("VARIAZIONE DELL'APPUNTAMENTO"));
        // The stored time, whatever the list shows, and the stored cause.
        giorno = m_riga.DataOra;
        // Cleared first, so a state with no matching entry shows as none instead of the last one
        // used.
        m_cmbStato->setCurrentIndex(-1);
        for (int i = 0; i < m_cmbStato->count(); ++i)
            if (m_cmbStato->itemText(i).left(1) == m_riga.Stato) {
                m_cmbStato->setCurrentIndex(i);
                break;
            }
        // The cause is read apart because the row does not carry it; if that fails the panel still
        // opens with the cause blank.
        try {
            causa = CausaAppuntamento(m_riga.Codice, m_riga.DataOra, m_riga.CauCod);
        } catch (const ErroreDati&) {
        }
    } else {
        m_lbGesApp->setText(QStringLiteral("INSERIMENTO DI UN NUOVO APPUNTAMENTO"));
        // Proposes the last selected day if it lies in the listed period, otherwise the first of
        // the month in which the period ends: an end of 20/03/2024 gives 01/03/2024.
        giorno = m_oggi >= m_inizio && m_oggi <= m_fine ? m_oggi : [this] {
            const QDate f = dateFromDayNumber(m_fine);
            return dayNumber(QDate(f.year(), f.month(), 1));
        }();
        // A new appointment must carry nothing over from the row selected before, neither its key
        // nor its intervention.
        m_riga = RigaElencoAppuntamento();
        m_riga.Origine = QStringLiteral("S");
        m_riga.CauCod = QStringLiteral(" ");
        m_riga.CauDescr = QStringLiteral(" ");
        m_causa = QStringLiteral(" ");
        causa = m_causa;
    }
    if (cliente > 0) {
        LeggiNomeCliente(cliente);
        Txt(9)->setText(QString::number(cliente));
        Txt(10)->setText(s.gCliente.CliRagsoc.trimmed());
    } else {
        // A lone blank counts as empty in the checks, which trim before they compare.
        Txt(9)->setText(QStringLiteral(" "));
        Txt(10)->setText(QStringLiteral(" "));
    }
    // The client can be typed only when none is given; for an existing row it is fixed. Conferma
    // allows for this, since a disabled box cannot take the focus.
    Txt(9)->setEnabled(cliente <= 0);
    Txt(10)->setEnabled(cliente <= 0);
    m_clienteFinestra = cliente;
    const QDateTime dt = dateTimeFromDayNumber(giorno);
    scriviData(11, dt.date());
    // Hour 0 is taken as no time set and shown as 08. The minutes are kept apart, so 00:30 would
    // show as 08:30.
    Txt(14)->setText(dt.time().hour() == 0 ? QStringLiteral("08") : dt.toString(QStringLiteral("hh")));
    Txt(15)->setText(dt.toString(QStringLiteral("mm")));
    // The time can be edited only while the time switch is on; boxes and arrows are switched
    // together.
    for (QWidget* c : std::initializer_list<QWidget*>{Txt(14), Txt(15), m_imgTimeUp[0], m_imgTimeUp[1], m_imgTimeDown[0],
                                                      m_imgTimeDown[1]})
        c->setEnabled(orario());
    Txt(16)->setText(m_riga.CauCod.isEmpty() ? QStringLiteral(" ") : m_riga.CauCod);
    Txt(17)->setText(m_riga.CauDescr.isEmpty() ? QStringLiteral(" ") : m_riga.CauDescr);
    QPalette p = Txt(17)->palette();
    p.setColor(QPalette::Text, ColoreDaNumero(int(ValoreNumerico(m_riga.Colore))));
    Txt(17)->setPalette(p);
    Txt(18)->setText(causa.isEmpty() ? QStringLiteral(" ") : causa);
    NomeGiorno(m_lbGweek, dt.date());
    m_caricamento = false;
    // Only a change has stored values to compare with. They are recorded after all boxes are
    // filled, so that Conferma can tell what the user touched.
    if (modo == 1)
        m_caselle.carica({Txt(9), Txt(10), Txt(11), Txt(12), Txt(13), Txt(14), Txt(15), Txt(16), Txt(17), Txt(18),
                          m_cmbStato});
    else
        m_caselle.nuovo();
    // Remembers the code the notes belong to; without this ControllaAzione would see a change and
    // replace the notes on the first check.
    m_azioneNote = Txt(16)->text();
    m_propostaDaMostrare = false;
    // The position may have come out negative above a high row, so it is held at the window's top.
    m_pctGest->move(m_pctGest->x(), std::max(0, top));
    m_pctGest->show();
    m_pctGest->raise();
    // Base and menu bar stay disabled while the panel is open, which keeps the selected row from
    // changing under it; ChiudiPannello enables them again.
    m_pctBase->setEnabled(false);
    m_menuBar->setEnabled(false);
    // With the client known, typing starts at the day, otherwise at the client code.
    m_campoCorrente = cliente > 0 ? 11 : 9;
    Txt(m_campoCorrente)->setFocus();
}

void EleAppun::ChiudiPannello()
{
    m_pctGest->hide();
    // The catalogue is a separate panel of the window, not a child of this one, so it has to be
    // hidden as well.
    m_pctAzioni->hide();
    m_pctBase->setEnabled(true);
    m_menuBar->setEnabled(true);
    if (m_griglia->currentIndex().isValid())
        m_griglia->setFocus();
}

void EleAppun::Conferma()
{
    // Read and cleared in one step, so the request to show the notes holds back one confirm and
    // not the next.
    const bool proposta = std::exchange(m_propostaDaMostrare, false);
    // With no client there is nothing to store, so confirming simply closes the panel.
    if (m_clienteFinestra < 1) {
        ChiudiPannello();
        return;
    }
    // Kept to see, after the checks, whether ControllaAzione has put another text in the notes.
    const QString note = Txt(17)->text();
    m_caricamento = true;
    // An empty time becomes 08:00 before the checks, so the values checked are the ones stored.
    if (Txt(14)->text().trimmed().isEmpty())
        Txt(14)->setText(QStringLiteral("08"));
    if (Txt(15)->text().trimmed().isEmpty())
        Txt(15)->setText(QStringLiteral("00"));
    m_caricamento = false;
    // All boxes are checked again in order, since confirming from the keyboard may skip the check
    // made on leaving a box. The first error on an enabled box stops the loop and takes the focus
    // there.
    for (int n = 9; n <= 18; ++n) {
        // The checks may rewrite the client and the notes; the flag marks those changes as not
        // typed.
        m_caricamento = true;
        const int errore = ControllaCampoAppuntamento(n);
        m_caricamento = false;
        if (errore == 0)
            continue;
        const int campo = MostraErroreAppuntamento(errore);
        if (Txt(campo)->isEnabled()) {
            m_campoCorrente = campo;
            Txt(campo)->setFocus();
            return;
        }
        // A time that is no time is never written, box open or not.
        if (errore == 14 || errore == 15)
            return;
    }
    // An intervention changed and confirmed straight from its box: its
    // catalogue text is shown before anything is stored, for the user to
    // keep or type over; the next confirm stores the notes as shown.
    if (proposta || Txt(17)->text() != note) {
        // Back to the notes with nothing stored yet. On the next confirm the code equals
        // m_azioneNote, so the text is left alone and the method goes on.
        m_campoCorrente = 17;
        Txt(17)->setFocus();
        return;
    }
    // A listed appointment confirmed as it opened stores nothing.
    if (m_caselle.caricato()
        && !m_caselle.cambiata({Txt(9), Txt(10), Txt(11), Txt(12), Txt(13), Txt(14), Txt(15), Txt(16), Txt(17),
                                Txt(18), m_cmbStato})) {
        ChiudiPannello();
        return;
    }
    // Checked above: a valid date, hour 0-23 and minutes 0-59.
    const QDate giorno = dataPannello();
    const QTime ora(int(ValoreNumerico(Txt(14)->text())), int(ValoreNumerico(Txt(15)->text())));
    RichiestaAppuntamento r;
    r.cliente = m_clienteFinestra;
    r.data = dayNumber(QDateTime(giorno, ora));
    // A new appointment loaded no code.
    r.azione = AzioneIndicata(Txt(16)->text(), m_modo != 2 ? m_riga.CauCod : QString());
    r.note = Txt(17)->text().trimmed();
    r.stato = m_cmbStato->currentText().left(1);
    r.causa = Txt(18)->text().trimmed();
    // The last two digits of the year as typed: 2024 gives 24.
    r.annoDigitato = Txt(13)->text().trimmed().right(2).toInt();
    // The boxes may now hold another client, date or code, so the row's own key travels along to
    // identify the record it came from. A new appointment has none.
    if (m_modo != 2) {
        r.origine = m_riga.Origine;
        r.clienteRiga = m_riga.Codice;
        r.dataOraRiga = m_riga.DataOra;
        r.azioneRiga = m_riga.CauCod;
    }
    // What the user left alone stays as stored.
    r.colonne = m_caselle.colonne();
    // Each call ties a stored column to the box that feeds it, so the comparison with the loaded
    // values is made column by column.
    m_caselle.segna(r.colonne, QStringLiteral("ApAzione"), {Txt(16)});
    m_caselle.segna(r.colonne, QStringLiteral("ApNote"), {Txt(17)});
    m_caselle.segna(r.colonne, QStringLiteral("ApStato"), {m_cmbStato});
    m_caselle.segna(r.colonne, QStringLiteral("ApCausa"), {Txt(18)});
    QString errore;
    // The first attempt never replaces: the false makes an occupied slot come back as Occupato,
    // and only a yes from the user repeats the write with true.
    EsitoAppuntamento e = ScriviAppuntamentoElenco(r, false, &errore);
    if (e == EsitoAppuntamento::Occupato) {
        if (MsgBox(QStringLiteral("APPUNTAMENTO GIA' ESISTENTE: LO SOSTITUISCO?"), vbYesNo + vbQuestion,
                   QCoreApplication::applicationName().toUpper())
            != vbYes)
            return;
        e = ScriviAppuntamentoElenco(r, true, &errore);
    }
    // Tested after both attempts. On failure, as on a refused replacement, the panel stays open
    // with what was typed.
    if (e == EsitoAppuntamento::Fallito) {
        MsgBox(QStringLiteral("ERRORE IN SCRITTURA APPUNTAMENTO") + QLatin1Char('\n') + errore, vbOKOnly + vbCritical,
               QCoreApplication::applicationName().toUpper());
        return;
    }
    // The list is rebuilt before closing, so ChiudiPannello looks for the current row in the new
    // rows.
    CostruisciElenco();
    ChiudiPannello();
}

// ---- Box checks -----------------------------------------------------------------------------

int EleAppun::ControllaCampoAppuntamento(int n)
{
    // Any check refreshes the weekday, provided that the three date boxes form a valid date.
    if (const QDate d = dataPannello(); d.isValid())
        NomeGiorno(m_lbGweek, d);
    const QLineEdit* t = Txt(n);
    if (!t)
        return 0;
    const int numero = numeroIniziale(t->text());
    const auto dataValida = [this](int primo) {
        return QDate::fromString(Txt(primo)->text().trimmed() + QLatin1Char('/') + Txt(primo + 1)->text().trimmed()
                                     + QLatin1Char('/') + Txt(primo + 2)->text().trimmed(),
                                 QStringLiteral("d/M/yyyy"))
            .isValid();
    };
    Sessione& s = sessione();
    switch (n) {
    // The three dates follow one pattern, day, month, year, in boxes 1-3, 4-6 and 11-13. Day and
    // month are tested only against their upper limit; the year box tests the date as a whole. So
    // 31/2/2024 passes at 11 and 12 and fails at 13.
    case 1: case 4: case 11:
        return numero > 31 ? n : 0;
    case 2: case 5: case 12:
        return numero > 12 ? n : 0;
    case 3: case 6: case 13:
        // n - 2 is the day box of the same date: 13 leads back to 11.
        return dataValida(n - 2) ? 0 : n;
    case 14:
        return numero > 23 ? 14 : 0;
    case 15:
        return numero > 59 ? 15 : 0;
    case 9: {
        s.glCliCodice = 0;
        const QString testo = t->text().trimmed();
        const int codice = int(ValoreNumerico(testo));
        // A code unchanged from m_testoIngresso, or one that is not positive, is accepted without
        // a read.
        if (testo == m_testoIngresso || codice <= 0)
            return 0;
        LeggiCliente(codice);
        // The read is judged by the record it leaves in the session: a different code there means
        // that the client was not found.
        if (s.gCliente.CliCodice != codice)
            return 9;
        m_clienteFinestra = codice;
        Txt(10)->setText(s.gCliente.CliRagsoc.trimmed());
        return 0;
    }
    case 10: {
        s.glCliCodice = 0;
        const QString nome = t->text().trimmed();
        if (!nome.isEmpty() && nome != m_testoIngresso) {
            // The search may open a list that takes the focus; the flag makes the next
            // campoLasciato return without checking, so the name is not searched twice.
            m_saltaUscita = true;
            ListaCli* lista = ListaCli::istanza();
            const int trovati = lista->CercaNomi(nome);
            if (trovati <= 0)
                return 10;
            // Several matches are offered for choice, and glCliCodice stays 0 if none is picked. A
            // single match is already in gCliente and is taken directly.
            if (trovati > 1)
                MostraListaClienti(this, 10, pxToTwips(m_pctGest->y()) + 360);
            else
                s.glCliCodice = s.gCliente.CliCodice;
            if (s.glCliCodice > 0) {
                Txt(9)->setText(QString::number(s.glCliCodice));
                Txt(10)->setText(s.gCliente.CliRagsoc.trimmed());
            } else {
                // Nothing picked: the code box is emptied and the window's client becomes 0, so no
                // earlier client stays attached to the new name.
                Txt(9)->setText(QString());
            }
            m_clienteFinestra = s.glCliCodice;
            return 0;
        }
        if (nome.isEmpty() && Txt(9)->text().trimmed().isEmpty()) {
            // Appointments without a client go to the placeholder client.
            const bool prima = m_caricamento;
            m_caricamento = true;
            m_clienteFinestra = kClienteMemo;
            Txt(9)->setText(QString::number(kClienteMemo));
            LeggiCliente(kClienteMemo);
            // The placeholder client is created the first time it is needed, with a full stop as
            // its name, so the appointment refers to a client that exists.
            if (s.gCliente.CliCodice != kClienteMemo) {
                s.gCliente = RecCliente();
                s.gCliente.CliRagsoc = QStringLiteral(".");
                s.gCliente.CliSesso = QStringLiteral("X");
                ScriviNuovoCliente(kClienteMemo);
            }
            Txt(10)->setText(s.gCliente.CliRagsoc.trimmed());
            // Conferma calls this with the flag already raised, so the earlier value is put back
            // rather than false.
            m_caricamento = prima;
        }
        return 0;
    }
    case 16:
        return ControllaAzione() ? 0 : 16;
    default:
        return 0;
    }
}

// Shows the message for an error code and returns the box that should take the focus, which is not
// always the box that failed.
int EleAppun::MostraErroreAppuntamento(int errore)
{
    static const QHash<int, QString> testi{
        {1, QStringLiteral("GIORNO INIZIALE ERRATO")},      {2, QStringLiteral("MESE INIZIALE ERRATO")},
        {3, QStringLiteral("DATA INIZIALE ERRATA")},        {4, QStringLiteral("GIORNO FINALE ERRATO")},
        {5, QStringLiteral("MESE FINALE ERRATO")},          {6, QStringLiteral("DATA FINALE ERRATA")},
        {9, QStringLiteral("CODICE CLIENTE INESISTENTE")},  {10, QStringLiteral("CLIENTE NON CODIFICATO o CHIUSO")},
        {11, QStringLiteral("GIORNO APPUNTAMENTO ERRATO")}, {12, QStringLiteral("MESE APPUNTAMENTO ERRATO")},
        {13, QStringLiteral("DATA APPUNTAMENTO ERRATA")},   {14, QStringLiteral("ORA APPUNTAMENTO ERRATA")},
        {15, QStringLiteral("MINUTI APPUNTAMENTO ERRATI")}, {16, QStringLiteral("AZIONE NON CODIFICATA")}};
    MsgBox(testi.value(errore), vbOKOnly + vbCritical, titoloErrore(errore));
    // A date that is wrong as a whole sends the user to its day box: 3 to 1, 6 to 4 and 13 to 11.
    switch (errore) {
    case 3: return 1;
    case 6: return 4;
    case 13: return 11;
    default: return errore;
    }
}

// Accepts the intervention if the box is empty, holds a single full stop or names a catalogue row.
// When the code has changed it also replaces the notes, which is what makes Conferma stop once to
// show them.
bool EleAppun::ControllaAzione()
{
    QLineEdit* note = Txt(17);
    QPalette p = note->palette();
    // Read without trimming, because blanks are part of the key; only the test for an empty box
    // trims.
    const QString codice = Txt(16)->text();
    // The catalogue's text is proposed only for an intervention picked or
    // changed: notes typed beside the one they were written for stay.
    const bool cambiata = codice != m_azioneNote;
    m_azioneNote = codice;
    if (cambiata) {
        // The colour goes back to black at once, so notes kept beside an emptied code do not keep
        // the former intervention's colour.
        p.setColor(QPalette::Text, Qt::black);
        note->setPalette(p);
    }
    if (codice.trimmed().isEmpty() || codice.trimmed() == QLatin1String("."))
        return true;
    std::optional<RigaAzione> a;
    try {
        // The shape the box holds first: a twin loaded or picked is read
        // as itself.
        a = LeggiAzione(codice);
    } catch (const ErroreDati&) {
    }
    // For an unchanged code only its existence matters; the notes beside it stay as typed.
    if (!cambiata)
        return a.has_value();
    const bool prima = m_caricamento;
    m_caricamento = true;
    if (a) {
        note->setText(a->TbaDescrizione);
        p.setColor(QPalette::Text, ColoreDaNumero(a->TbaColore));
        note->setPalette(p);
    } else {
        // An unknown code blanks the notes, so the text of the former intervention cannot stay
        // beside it.
        note->setText(QStringLiteral(" "));
    }
    m_caricamento = prima;
    return a.has_value();
}

void EleAppun::campoLasciato(int n)
{
    // One skip only: the flag is used up here, and the next box left is checked as usual.
    if (m_saltaUscita) {
        m_saltaUscita = false;
        return;
    }
    // No check while the program fills boxes or while an earlier error is still open, otherwise
    // one mistake could bring up a chain of messages.
    if (m_grigliaFuoco || m_errore > 0 || m_caricamento)
        return;
    // Only the boxes on show are checked: a hidden panel's boxes keep
    // whatever they held.
    if (n >= 9 && !m_pctGest->isVisible())
        return;
    const int errore = ControllaCampoAppuntamento(n);
    if (errore == 0)
        return;
    // The message box takes the focus itself and could lead back into this method; the flag is up
    // just for that time.
    m_saltaUscita = true;
    const int campo = MostraErroreAppuntamento(errore);
    m_saltaUscita = false;
    // Recorded after the message, so that moving the focus to the faulty box below does not start
    // another check.
    m_errore = errore;
    m_campoCorrente = campo;
    if (Txt(campo)->isEnabled())
        Txt(campo)->setFocus();
}

void EleAppun::ApriRicercaCampo()
{
    QLineEdit* t = m_txt[size_t(m_campoCorrente)];
    // The look-up works only on boxes marked by evidenzia; on the others the request is ignored.
    if (!t || !evidenziato(t))
        return;
    StatoCore& sc = statoCore();
    sc.gsCodiceScelto = t->text().trimmed();
    sc.gsDescrizioneScelta.clear();
    // Opening a window moves the focus out of the box. Both flags keep that from being checked;
    // m_caricamento is lowered at the end, while m_saltaUscita waits for campoLasciato to use it
    // up.
    m_caricamento = true;
    m_saltaUscita = true;
    MenuHooks& h = menuHooks();
    switch (m_campoCorrente) {
    // The province can be picked only when the window was not opened for one client, as box 7
    // holds that client's code otherwise. The choice is read after the hook has returned true.
    case 7:
        if (m_clienteApertura == 0 && h.apriGesTabel && h.apriGesTabel(this, QStringLiteral("TabProvincie"))
            && !sc.gsCodiceScelto.trimmed().isEmpty())
            MettiChiave(t, sc.gsCodiceScelto);   // the row picked, blanks kept
        break;
    case 8:
        if (h.apriGesLocalita) {
            // The place is passed in as typed and comes back through the same variable; the postal
            // code and province returned with it are not used here.
            QString localita = t->text().trimmed(), cap, provincia;
            if (h.apriGesLocalita(this, localita, cap, provincia) && !localita.trimmed().isEmpty())
                t->setText(localita.trimmed());
        }
        break;
    case 9: {
        Sessione& s = sessione();
        // Set to 0 first, so a positive value after the search is a client picked there, and a
        // cancelled search leaves the boxes as they were.
        s.glCliCodice = 0;
        if (h.apriRicercaClienti)
            h.apriRicercaClienti(this);
        if (s.glCliCodice > 0) {
            Txt(9)->setText(QString::number(s.glCliCodice));
            m_clienteFinestra = s.glCliCodice;
            Txt(10)->setText(s.gCliente.CliRagsoc.trimmed());
            m_campoCorrente = 11;
            Txt(11)->setFocus();
        }
        break;
    }
    case 16: {
        // Reloaded at each opening, to show the current catalogue; a failed read leaves the rows
        // from the last time.
        try {
            m_catalogo->imposta(LeggiCatalogo());
        } catch (const ErroreDati&) {
        }
        // Opens slightly above the edit panel's top. If it would pass the window's lower edge it
        // is moved up to end 20 twips above it, but never beyond the top.
        int top = m_pctGest->y() - twipsToPx(200);
        if (top + m_pctAzioni->height() > height())
            top = height() - m_pctAzioni->height() - twipsToPx(20);
        m_pctAzioni->move(m_pctGest->x() + twipsToPx(1650), std::max(0, top));
        m_pctAzioni->show();
        m_pctAzioni->raise();
        m_griglia2->setFocus();
        break;
    }
    default:
        break;
    }
    m_caricamento = false;
}

void EleAppun::ScegliAzione(int riga)
{
    if (riga < 0 || riga >= m_catalogo->rowCount())
        return;
    const RigaAzione& a = m_catalogo->righe().at(riga);
    m_caricamento = true;
    MettiChiave(Txt(16), a.chiave);
    // The code is marked as already handled, read back from the box so that it compares equal
    // later. Otherwise ControllaAzione would propose the catalogue text again over notes typed in
    // the meantime.
    m_azioneNote = Txt(16)->text();
    Txt(17)->setText(a.TbaDescrizione);
    QPalette p = Txt(17)->palette();
    p.setColor(QPalette::Text, ColoreDaNumero(a.TbaColore));
    Txt(17)->setPalette(p);
    m_caricamento = false;
    m_pctAzioni->hide();
    // Code and notes are both filled by now, so typing goes on at the cause.
    m_campoCorrente = 18;
    Txt(18)->setFocus();
}

} // namespace vestra
