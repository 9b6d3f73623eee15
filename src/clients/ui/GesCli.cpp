// GesCli: the load, the activation, showing and clearing a client, and the
// commands of the button bar (Confirm, Exit, Delete, Cancel, Print).
#include "clients/ui/GesCli.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <cmath>
#include <vector>

#include "clients/EditorCliente.h"
#include "clients/StatoClienti.h"
#include "clients/RicercaClienti.h"
#include "clients/ui/Abbinamenti.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/GesCliC.h"
#include <QStandardItemModel>
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "services/external/Applicativi.h"
#include "services/ui/ListeCombo.h"
#include "services/ui/RicercaCodice.h"
#include "services/ui/Applicativi.h"
#include "services/ui/Gstampe.h"
#include "core/ui/ModuliStampa.h"
#include "clients/ui/ModelloContatti.h"

namespace vestra {

namespace {

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

// This grey is state as well as looks: meseProgrammato takes a month box with another background
// as planned. A month box painted by other means than coloraMese would enter the visit plan saved
// with the client.
const QColor kGrigio(192, 192, 192);
const QColor kVerde(0, 255, 0);

} // namespace

// The name goes in with the last arg, so a percent sign inside it is not taken for a placeholder.
// Code 12 with "ROSSI " gives "CLIENTE 12 - ROSSI REGISTRATO"; a blank name drops the dash and
// gives "CLIENTE 12 REGISTRATO".
QString MessaggioClienteRegistrato(int codice, const QString& nome)
{
    const QString n = nome.trimmed();
    return QStringLiteral("CLIENTE %1%2 REGISTRATO").arg(codice).arg(n.isEmpty() ? QString() : QStringLiteral(" - ") + n);
}

GesCli::GesCli(EdizioneCliente edizione, QWidget* parent)
    : QDialog(parent)
    , m_edizione(edizione)
{
    setObjectName(standard() ? QStringLiteral("GesCli") : QStringLiteral("GesCliB"));
    setWindowTitle(QStringLiteral("GESTIONE ANAGRAFICHE"));
    setModal(true);
    // The window runs the program-wide keys itself.
    escludiTastiFunzione(this);
    // The controls must exist before their signals are connected. The window holds no client yet:
    // Carica prepares it and must run before exec, as Apri does.
    costruisci();
    collegaSegnali();
}

GesCli::~GesCli()
{
    // No control may call back into the window while it is destroyed (a
    // box losing the focus).
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
    for (CampoEdit* c : findChildren<CampoEdit*>())
        c->disconnect(this);
}

// Connects the controls common to both editions, then returns for the network one: what follows
// that return belongs to the standard edition. Handlers that open another window go through
// apriFiglio, which runs Attivazione when the handler's callback ends. A handler that wants the
// boxes left as typed raises m_mfSaltaAttivazione, before opening or inside the callback;
// otherwise the card is filled again.
void GesCli::collegaSegnali()
{
    connect(m_cmdI[0], &QPushButton::clicked, this, [this] { Conferma(); });
    connect(m_cmdI[1], &QPushButton::clicked, this, [this] { Uscita(); });
    connect(m_cmdI[2], &QPushButton::clicked, this, [this] { Elimina(); });
    connect(m_cmdI[3], &QPushButton::clicked, this, [this] { Annulla(); });
    connect(m_cmdI[4], &QPushButton::clicked, this, [this] { Stampa(); });
    connect(m_chkFinto, &QCheckBox::toggled, this, [this] { chkFinto_Click(); });
    if (m_chkPosta)
        connect(m_chkPosta, &QCheckBox::toggled, this, [this] { chkPosta_Click(); });

    connect(m_cmdAzione, &QPushButton::clicked, this, [this] {
        // The standard edition places the list beside its command panel.
        int x = 0, y = 0;
        if (standard()) {
            // mapTo gives pixels inside the window, so they become twips before the window's own
            // position is added. The resulting x lies 5940 twips to the left of the command panel;
            // the network edition passes 0 and 0.
            x = pxToTwips(m_pctComandi[1]->mapTo(this, QPoint(0, 0)).x()) + LeftTwips(this) - 5940;
            y = -(InnerHeightTwips(this) + TopTwips(this));
        }
        apriFiglio([this, x, y] {
            if (menuHooks().apriInterventi)
                menuHooks().apriInterventi(this, x, y);
        });
    });
    connect(m_cmdAppuntamenti, &QPushButton::clicked, this, [this] {
        // Both session dates are reset before the list opens, so values left there by another
        // screen do not reach it.
        sessione().glDataDa = 0;
        sessione().glDataA = 0;
        apriFiglio([this] { MostraElencoAppuntamenti(this); });
    });
    for (int m = 1; m <= 12; ++m)
        connect(m_cmdCau[size_t(m)], &QPushButton::clicked, this, [this, m] {
            // giI carries the month, 1 to 12, while the child is open and must return to 0
            // afterwards: EleCli::MostraElencoCodici reads the picked client into gCliente only
            // when it finds 0.
            statoClienti().giI = m;
            apriFiglio([this, m] {
                if (menuHooks().apriInsAssis)
                    menuHooks().apriInsAssis(this, m);
                m_cmdCau[size_t(m)]->setText(AzioniAppuntamentiGiorno(m));
                // Raised inside the callback, so the Attivazione that apriFiglio runs next uses it
                // up. This month's caption has just been read again, and the rest of the card
                // stays as it is.
                m_mfSaltaAttivazione = true;
            });
            statoClienti().giI = 0;
        });
    // The pairing and the team of the client in hand: the command bar is
    // put away meanwhile and comes back as it was.
    auto gruppo = [this](Raggruppamento r) {
        // With the activation skipped on return, MostraCliente does not overwrite texts typed but
        // not yet saved. What the child needs from the window is copied into gCliente first.
        m_mfSaltaAttivazione = true;
        Sessione& s = sessione();
        if (r == Raggruppamento::Visite) {
            // The visit plan and time as the window shows them.
            QString visite;
            // The plan is one character a month, S or blank, followed by a thirteenth blank:
            // January and March planned give S, blank, S and ten blanks.
            for (int m = 1; m <= 12; ++m)
                visite += meseProgrammato(m) ? QLatin1Char('S') : QLatin1Char(' ');
            s.gCliente.CliVisite = visite + QLatin1Char(' ');
            // Cut or padded to exactly five characters: "9:30" becomes "9:30" and one blank.
            s.gCliente.CliOraVisita = testo(standard() ? 26 : 25).left(5).leftJustified(5, QLatin1Char(' '));
        }
        s.glCliCodice = codiceProprio();
        s.gCliente.CliCodice = s.glCliCodice;
        std::array<bool, 5> visibili{};
        // The visibility of each button is remembered because it depends on the mode: Delete and
        // Print, for example, are hidden during an insertion. The callback holds its own copy of
        // the array. The network edition leaves button 4, Print, as it is.
        const int ultimo = standard() ? 4 : 3;
        for (int i = 0; i <= ultimo; ++i) {
            visibili[size_t(i)] = m_cmdI[size_t(i)]->isVisible();
            m_cmdI[size_t(i)]->hide();
        }
        apriFiglio([this, r, visibili, ultimo] {
            Abbinamenti::Apri(this, r);
            for (int i = 0; i <= ultimo; ++i)
                m_cmdI[size_t(i)]->setVisible(visibili[size_t(i)]);
            const RecCliente& c = sessione().gCliente;
            m_mfRiempimento = true;
            // One value is brought back from gCliente, since the card is not refilled: the pairing
            // number, or the extended name, which is box 11 in the standard edition and box 4 in
            // the network one.
            if (r == Raggruppamento::Visite)
                m_labAbb->setText(QString::number(c.CliAbbinamento));
            else
                impostaTesto(standard() ? 11 : 4, c.CliRagsocEstesa.trimmed());
            m_mfRiempimento = false;
        });
    };
    connect(m_cmdAbbin, &QPushButton::clicked, this, [gruppo] { gruppo(Raggruppamento::Visite); });
    connect(m_cmdTeam, &QPushButton::clicked, this, [gruppo] { gruppo(Raggruppamento::Squadre); });
    connect(m_cmdVisite, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const int codice = testo(0).trimmed().toInt(&ok);
        // A code box without a valid number counts as client 0.
        sessione().glCliCodice = ok ? codice : 0;
        m_mfSaltaAttivazione = true;
        apriFiglio([this] {
            if (menuHooks().apriGesVisit)
                menuHooks().apriGesVisit(this);
            // The activation is skipped here too, so the three last-visit boxes are refreshed by
            // hand from the record.
            m_mfRiempimento = true;
            mostraData(primoUltimaVisita(), sessione().gCliente.CliUltimaVisita);
            m_mfRiempimento = false;
        });
    });
    if (!standard())
        return;
    connect(m_cmdMappa, &QPushButton::clicked, this, [this] {
        // The panel opens beside its button, over the window.
        const QPoint p = m_cmdMappa->mapTo(this, QPoint(0, 0));
        // The size must be settled first, because the placing below uses the panel's width and
        // height.
        m_pctMappa->adjustSize();
        // The panel goes to the left of its button and is kept inside the window. With the button
        // at 300, a panel 400 wide and a window 1000 wide, 300 - 400 = -100 is raised to 0.
        m_pctMappa->move(std::max(0, std::min(p.x() - m_pctMappa->width(), width() - m_pctMappa->width())),
                         std::max(0, std::min(p.y(), height() - m_pctMappa->height())));
        m_pctMappa->show();
        m_pctMappa->raise();
    });
    connect(m_cmdMappaX, &QPushButton::clicked, m_pctMappa, &QWidget::hide);
    connect(m_cmdTipiTel, &QPushButton::clicked, this, [this] {
        m_mfSaltaAttivazione = true;
        const QPoint p = m_cmdTipiTel->mapTo(this, QPoint(0, 0));
        apriFiglio([this, p] {
            ApriAggiungiTipi(this, QStringLiteral("TipiTelefono"), QStringLiteral("TIPI COMUNICAZIONE TEL./FAX"),
                             QStringLiteral("Tipo"), LeftTwips(this) + pxToTwips(p.x() + m_cmdTipiTel->width()) + 40,
                             TopTwips(this) + pxToTwips(p.y()) + 300);
        });
    });
    // The client's documents: his card, as the situation's "Scheda" opens
    // it (offered for creation when missing). A client not yet stored has
    // none.
    if (m_command5)
        connect(m_command5, &QPushButton::clicked, this, [] { SchedaCliente(); });
    connect(m_cmdAnaColl, &QPushButton::clicked, this, [this] {
        const QPoint p = m_cmdAnaColl->mapTo(this, QPoint(0, 0));
        m_pctCollegati->adjustSize();
        m_pctCollegati->move(std::max(0, std::min(p.x() - m_pctCollegati->width(), width() - m_pctCollegati->width())),
                             std::max(0, std::min(p.y(), height() - m_pctCollegati->height())));
        m_pctCollegati->show();
        m_pctCollegati->raise();
    });
    connect(m_cmdCollegX, &QPushButton::clicked, m_pctCollegati, &QWidget::hide);
    // A new person linked to the client in hand.
    connect(m_cmdCollegati, &QPushButton::clicked, this, [this] {
        m_mfSaltaAttivazione = true;
        // Code 0 stands for a person not yet stored. As the activation is skipped, the list is
        // read again in the callback, and only when gfRicercaDaAggiornare is up on return.
        sessione().gClienteCollegato.CliCodice = 0;
        apriFiglio([this] {
            GesCliC::Apri(this);
            if (statoClienti().gfRicercaDaAggiornare)
                caricaCollegati();
        });
    });
    // A person of the list.
    connect(m_tdbGrid2, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        // The code is read back from column 0, where caricaCollegati puts it, so the two must
        // agree on the column order. A row without a positive code opens nothing. The skip flag is
        // not raised here, so Attivazione runs on return.
        const int codice = int(ValoreNumerico(m_modelloCollegati->index(i.row(), 0).data().toString().trimmed()));
        sessione().gClienteCollegato.CliCodice = codice;
        if (codice > 0)
            apriFiglio([this] { GesCliC::Apri(this); });
    });
    for (int i = 0; i < 4; ++i)
        connect(m_cmdParMappa[size_t(i)], &QPushButton::clicked, this, [this, i] {
            m_mfSaltaAttivazione = true;
            // The table to edit is passed by name through the shared state. Index i follows the
            // order of TabelleCodiciCliente, which tabellaDellaCasella uses for the code boxes as
            // well.
            statoCore().gsNomeTabella = TabelleCodiciCliente()[size_t(i)];
            apriFiglio([this] {
                if (menuHooks().apriAggClTab)
                    menuHooks().apriAggClTab(this);
            });
        });
}

// A slot of m_txt holds a line edit or a plain-text box, and may be empty. qobject_cast of a null
// pointer gives null, so an absent box reads as an empty string; impostaTesto ignores such a slot
// in the same way.
QString GesCli::testo(int i) const
{
    if (auto* e = qobject_cast<QLineEdit*>(m_txt[size_t(i)]))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(m_txt[size_t(i)]))
        return p->toPlainText();
    return QString();
}

void GesCli::impostaTesto(int i, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_txt[size_t(i)]))
        e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(m_txt[size_t(i)]))
        p->setPlainText(t);
}

void GesCli::impostaChiave(int i, const QString& chiave)
{
    MostraCodiceMemorizzato(qobject_cast<QLineEdit*>(m_txt[size_t(i)]), chiave);
}

QString GesCli::tabellaDellaCasella(int i) const
{
    // The four map codes sit in consecutive boxes, in the order of TabelleCodiciCliente: the box
    // two places after the first takes entry 2, counting from 0. An empty result at the end means
    // that the box has no code table.
    const int mappa = primoCodiceMappa();
    if (i >= mappa && i <= mappa + 3)
        return TabelleCodiciCliente()[size_t(i - mappa)];
    // The provinces: the address's, and in the standard edition the birth
    // place's and the mail address's; the nation is a table's code in the
    // standard edition only (the network edition picks it from a list).
    if (i == 9 || (standard() && (i == 13 || i == 31)))
        return QStringLiteral("TabProvincie");
    if (i == 10 && standard())
        return QStringLiteral("TabNazioni");
    return {};
}

// A planned month has no flag of its own: the background set by coloraMese is read back, and
// visiteMostrate builds the plan to save from it. Months count from 1, so January is box
// kPrimoMese.
bool GesCli::meseProgrammato(int mese) const
{
    const QWidget* w = m_txt[size_t(kPrimoMese - 1 + mese)];
    return w->palette().color(QPalette::Base) != kGrigio;
}

// Here i is the box index, not the month: callers pass kPrimoMese - 1 + m. Palette and font are
// changed as copies, so the box keeps its other colours and font settings.
void GesCli::coloraMese(int i, bool programmato)
{
    QWidget* w = m_txt[size_t(i)];
    QPalette p = w->palette();
    p.setColor(QPalette::Base, programmato ? kVerde : kGrigio);
    w->setPalette(p);
    QFont f = w->font();
    f.setBold(programmato);
    w->setFont(f);
}

// Fills three consecutive boxes from primo on, in the order in which CaselleDaGiorno returns the
// parts. clienteDaFinestra passes the same boxes to GiornoDaCaselle in that order, so the two must
// stay in step.
void GesCli::mostraData(int primo, double giorno)
{
    const std::array<QString, 3> c = CaselleDaGiorno(giorno);
    for (int k = 0; k < 3; ++k)
        impostaTesto(primo + k, c[size_t(k)]);
}

// ---- Load -----------------------------------------------------------------

void GesCli::Carica()
{
    BusyCursor attesa;
    Sessione& s = sessione();
    if (standard())
        m_miAltezzaCornice = HeightTwips(this) - InnerHeightTwips(this) + 40;
    // The code found at opening decides how the window ends its work. Above 0 it was opened for
    // that client, and a successful Conferma or Elimina closes it with gyRicalcola set to 1. With
    // 0 it clears the card and stays open for the next client.
    m_mlCodiceIniziale = s.glCliCodice;
    s.gyRicalcola = 0;
    if (standard())
        ImpostaDimensioniProgetto(this, 14400, 9000);
    else
        ImpostaDimensioniProgetto(this, 13200, 8400);
    RipristinaFinestra(this, true);
    setWindowTitle(QStringLiteral("GESTIONE ANAGRAFICHE"));
    statoClienti().gfRicercaResidente = false;
    statoClienti().gfRicercaDaAggiornare = false;
    // The modes used here are 0 no client in hand, when Conferma does nothing, 1 insertion, 2
    // change and 3 client just deleted, which ritornoRicerca looks at.
    m_myModo = 0;
    if (!standard()) {
        // The network edition shows the notes only when this key is S; blanks and case do not
        // matter, so "s " counts too. A hidden notes box is still filled by MostraCliente and read
        // on saving.
        const bool buoni = LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"),
                                    QStringLiteral("BuoniCattivi"))
                               .trimmed()
                               .toUpper()
                           == QLatin1String("S");
        m_lbNote->setVisible(buoni);
        m_txt[37]->setVisible(buoni);
    }
    // Raised while the program itself writes the boxes. It is not lowered in this method:
    // PulisciScheda does that.
    m_mfRiempimento = true;
    for (int i = 0; i < 4; ++i)
        masTabelleCodici[size_t(i)] = TabelleCodiciCliente()[size_t(i)];
    // PreparaCampi must come first: it loads the combo boxes, in which PulisciScheda then selects
    // the first entry.
    PreparaCampi();
    PulisciScheda();
    // Called directly because toggled is emitted only when a check box changes: clearing a box
    // already clear would leave the state of the frame unset.
    if (standard())
        chkPosta_Click();
    // showEvent starts the first activation only when this is set, so a window shown without
    // Carica stays inactive.
    m_caricato = true;
}

void GesCli::PreparaCampi()
{
    // A 1 marks a box that takes digits only, such as the code, the postal code and the parts of
    // dates. The box numbers differ between the editions, hence two lists.
    m_mayTipoCampo.fill(0);
    const std::vector<int> cifre = standard() ? std::vector<int>{0, 2, 7, 14, 15, 16, 17, 23}
                                              : std::vector<int>{0, 2, 7, 34, 35, 36};
    for (int i : cifre)
        m_mayTipoCampo[size_t(i)] = 1;
    // The typing filter of each box: the standard edition filters boxes
    // 1-38, the network edition 0-38; the month boxes never.
    for (int i = 0; i <= 38; ++i) {
        // Slots without a line edit, be they empty or plain-text boxes, get no filter.
        auto* e = qobject_cast<QLineEdit*>(m_txt[size_t(i)]);
        if (!e)
            continue;
        TipoCampo tipo = TipoCampo::Testo;
        // In the standard edition box 0 keeps the plain Testo type, although the list above marks
        // it as numeric.
        if (i > 0 || !standard())
            tipo = m_mayTipoCampo[size_t(i)] == 1 ? TipoCampo::Cifre : TipoCampo::Maiuscolo;
        CampoEdit::Opzioni o;
        o.invioAvanza = false;   // Enter is the window's: it moves down the ring
        o.evidenza = QColor();
        CampoEdit::installa(e, tipo, o);
    }
    if (standard()) {
        CaricaComboSesso(m_cmbSesso);
    } else {
        CaricaComboDocumenti(m_lista[0], m_lista[1], m_lista[2], m_lista[3]);
        m_cmbEta->clear();
        m_cmbEta->addItem(QStringLiteral(" "));
        // Entry 0 is blank and entry n stands for age n + 49, so 50 is entry 1 and 75 is entry 26.
        // MostraCliente and clienteDaFinestra both rely on this offset of 49.
        for (int a = 50; a <= 75; ++a)
            m_cmbEta->addItem(QString::number(a));
    }
}

void GesCli::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs once, at the first showing after Carica; later showings do not activate the card again.
    // The activation is put off with a zero timer until the pending events are handled, and
    // dropped if the window has been closed by then.
    if (m_primaAttivazione && m_caricato) {
        m_primaAttivazione = false;
        // The window's height follows the correspondence frame.
        if (standard())
            chkPosta_Click();
        // The first activation, once the window is on screen.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                Attivazione();
        });
    }
}

// ---- Activation -------------------------------------------------------------

void GesCli::apriFiglio(const std::function<void()>& apri)
{
    // The callback must return only when the child is done, since the activation follows at once.
    // A hook that was never registered makes the callback do nothing, but the activation still
    // runs.
    apri();
    // The window becomes active again: refilled unless the handler asked
    // not to be.
    if (isVisible())
        Attivazione();
}

void GesCli::Attivazione()
{
    // The flag serves once: it is lowered here, so each handler that wants to keep the card must
    // raise it anew.
    if (m_mfSaltaAttivazione) {
        m_mfSaltaAttivazione = false;
        return;
    }
    m_mfListaAttiva = false;
    // Raised while the method moves the focus itself, as vaiA does, so that boxes are left without
    // their check.
    m_occupato = true;
    const int codice = int(ValoreNumerico(testo(0).trimmed()));
    auto* codiceBox = static_cast<QLineEdit*>(m_txt[0]);
    // Without a code the window waits for one: the code box is open and selected, and the client's
    // commands are put away.
    if (codice == 0) {
        codiceBox->setEnabled(true);
        codiceBox->setFocus(Qt::OtherFocusReason);
        SelezionaTestoCampo(codiceBox);
        MostraComandiCliente(false);
    } else {
        m_myModo = 2;
        bool mostrato = true;
        // The state of the code box tells how far the client has got. Enabled means that its code
        // has still to be processed: ProceduraCodice does it, and shows success by leaving the box
        // disabled. Disabled means that the client is already in hand and is only shown again.
        if (codiceBox->isEnabled()) {
            ProceduraCodice();
            mostrato = !codiceBox->isEnabled();
        } else {
            MostraCliente();
        }
        if (mostrato) {
            // A disabled box cannot keep the focus, so it moves on to box 1.
            codiceBox->setEnabled(false);
            m_txt[1]->setFocus(Qt::OtherFocusReason);
            MostraComandiCliente(true);
        }
    }
    if (!standard()) {
        // This has to come last, because MostraCliente shows button 3 again. When the window was
        // opened for a given client, Confirm and Cancel are both put away.
        m_cmdI[0]->setVisible(m_mlCodiceIniziale == 0);
        m_cmdI[3]->setVisible(m_mlCodiceIniziale == 0);
    }
    m_occupato = false;
}

// ---- Showing and clearing ---------------------------------------------------

void GesCli::MostraCliente()
{
    // The record is held by reference, not copied: the check box handlers that run while the card
    // is filled, such as chkPosta_Click, write into the same gCliente that is being read.
    const Sessione& s = sessione();
    const RecCliente& c = s.gCliente;
    m_mfRiempimento = true;
    // A client being inserted is not stored yet, so there is nothing to delete or print.
    if (m_myModo == 1) {
        setWindowTitle(QStringLiteral("INSERIMENTO ANAGRAFICHE"));
        m_cmdI[2]->hide();
        m_cmdI[4]->hide();
    } else {
        setWindowTitle(QStringLiteral("VARIAZIONE ANAGRAFICHE"));
        m_cmdI[2]->show();
        m_cmdI[4]->show();
    }
    if (standard()) {
        m_cmdI[0]->setVisible(s.glCliCodice > 0);
        m_cmdI[3]->setVisible(s.glCliCodice > 0);
    } else {
        m_cmdI[3]->show();
        MostraComandiCliente(true);
        m_labAbb->show();
    }
    // The check boxes first: "Finto" writes the sex box of the network
    // edition, which the record then fills.
    m_chkFinto->setChecked(c.CliSesso == QLatin1String("X"));
    // A new client starts closed until his first movement: the box shows it,
    // and the save stores what the box shows.
    const bool memorizzato = m_myModo != 1 && ClienteMemorizzato(s.glCliCodice);
    // Category "ZZZZZ" is the mark of a closed client, and clienteDaFinestra writes it back from
    // this box.
    m_chkChiuso->setChecked(!memorizzato || c.CliCategoria == QLatin1String("ZZZZZ"));
    m_labAbb->setText(QString::number(c.CliAbbinamento).trimmed());

    auto t = [](const QString& v) { return v.trimmed(); };
    impostaTesto(0, QString::number(s.glCliCodice));
    impostaTesto(1, t(c.CliCodiceFiscale));
    impostaTesto(2, t(c.CliPartitaIva));
    impostaTesto(3, t(c.CliRagsoc));
    impostaTesto(5, t(c.CliIndirizzo));
    impostaTesto(7, t(c.CliCap));
    impostaTesto(8, t(c.CliLocalita));
    // The coded boxes show the stored key, blanks included: the row the
    // client names beside a twin of another shape.
    impostaChiave(9, c.CliProvincia);
    if (standard())
        impostaChiave(10, c.CliNazione);
    else
        impostaTesto(10, t(c.CliNazione));
    // A stored value that rounds to 0 counts as no date: 0.4 is passed on as 0.
    mostraData(14, std::round(c.CliNatoIl) == 0 ? 0 : c.CliNatoIl);
    mostraData(primoUltimaVisita(), c.CliUltimaVisita);
    if (standard()) {
        impostaTesto(4, t(c.CliDossier));
        impostaTesto(11, t(c.CliRagsocEstesa));
        impostaTesto(12, t(c.CliNatoA));
        impostaChiave(13, c.CliNatoProv);
        impostaTesto(17, t(c.CliContoCo));
        impostaTesto(26, t(c.CliOraVisita));
        impostaTesto(27, t(c.CliCorRagsoc));
        impostaTesto(28, t(c.CliCorIndirizzo));
        impostaTesto(29, t(c.CliCorCap));
        impostaTesto(30, t(c.CliCorLocalita));
        impostaChiave(31, c.CliCorProvincia);
        impostaTesto(36, t(c.CliNote));
        // The record holds just the first letter of the sex, so the entry is found by how it
        // begins; clienteDaFinestra cuts the chosen entry back to one letter.
        for (int i = 0; i < m_cmbSesso->count(); ++i)
            if (!c.CliSesso.isEmpty() && m_cmbSesso->itemText(i).startsWith(c.CliSesso.left(1))
                && !c.CliSesso.trimmed().isEmpty()) {
                m_cmbSesso->setCurrentIndex(i);
                break;
            }
        // A change of this box runs chkPosta_Click, which writes 1 or 0 into the record and shows
        // or hides the frame.
        m_chkPosta->setChecked(c.CliCorrispondenza != 0);
    } else {
        impostaTesto(4, t(c.CliRagsocEstesa));
        impostaTesto(6, t(c.CliSesso));
        impostaTesto(12, t(c.CliTelefono));
        impostaTesto(13, t(c.CliNatoA));
        impostaTesto(17, t(c.CliDocumento));
        impostaTesto(18, t(c.CliDocumTipo));
        impostaTesto(19, t(c.CliDocRilascA));
        impostaTesto(20, t(c.CliDocRilascIl));
        impostaTesto(21, t(c.CliContoCo));
        impostaTesto(25, t(c.CliOraVisita));
        impostaTesto(26, t(c.CliTelefono1));
        impostaTesto(27, t(c.CliTelefono2));
        impostaTesto(28, t(c.CliTelefono3));
        impostaTesto(33, t(c.CliRischio));
        mostraData(34, std::round(c.CliRischioData) == 0 ? 0 : c.CliRischioData);
        impostaTesto(37, t(c.CliNote));
        impostaTesto(38, t(c.CliDossier));
        // Any text that is not blank checks the box. On saving it is written as "A" or a blank.
        m_chkCorvel->setChecked(!c.CliAgevolazione.trimmed().isEmpty());
        // The entry is the age less 49: 62 selects entry 13. Ages outside the list, such as 40 or
        // 80, fall back to the blank entry.
        m_cmbEta->setCurrentIndex(c.CliEta > 0 && c.CliEta - 49 < m_cmbEta->count() ? std::max(0, c.CliEta - 49) : 0);
    }
    // The four map codes with their descriptions.
    const QString codici[4] = {c.CliRelazione, c.CliRiconosci, c.CliReferenze, c.CliAttivita};
    for (int i = 0; i < 4; ++i) {
        impostaChiave(primoCodiceMappa() + i, codici[i]);
        // The description is looked up from the box's text, so the box must be filled first.
        m_lbCliTab[size_t(i)]->setText(DescrizioneCodice(i));
    }
    if (standard())
        aggiornaMappa();
    // The visit plan: the months of the plan, then the months that have a
    // periodic appointment with an action.
    const std::array<QString, 12> azioni = AzioniAppuntamentiAnno(s.glCliCodice);
    for (int m = 1; m <= 12; ++m) {
        const int i = kPrimoMese - 1 + m;
        // The length is tested first, so a plan shorter than twelve characters leaves the
        // remaining months unplanned.
        const bool pianificato = c.CliVisite.size() >= m && c.CliVisite.at(m - 1) != QLatin1Char(' ');
        if (pianificato) {
            coloraMese(i, true);
            m_cmdCau[size_t(m)]->setText(azioni[size_t(m - 1)]);
            m_cmdCau[size_t(m)]->show();
        } else {
            coloraMese(i, false);
        }
    }
    // A month outside the plan but with an action turns green like a planned one. Since the colour
    // is the state, visiteMostrate then counts it as planned too.
    for (int m = 1; m <= 12; ++m) {
        const bool pianificato = c.CliVisite.size() >= m && c.CliVisite.at(m - 1) != QLatin1Char(' ');
        if (!pianificato && !azioni[size_t(m - 1)].isEmpty()) {
            coloraMese(kPrimoMese - 1 + m, true);
            m_cmdCau[size_t(m)]->setText(azioni[size_t(m - 1)]);
            m_cmdCau[size_t(m)]->show();
        }
    }
    m_mfRiempimento = false;
    // From here on the boxes are compared with what they show now, to find the columns to write.
    // So this must follow the filling: a box filled later would look like a change made by the
    // user.
    if (memorizzato) {
        m_caricate.carica(caselleCliente());
        // Taken after the colouring, so a month that is green only for its appointment appears in
        // both strings. With June added that way, CliVisite is not marked as changed until the
        // user alters a month.
        m_visiteCaricate = visiteMostrate();
    } else {
        m_caricate.nuovo();
    }
    // Pairing and team only for a stored client.
    m_cmdAbbin->setEnabled(memorizzato);
    m_cmdTeam->setEnabled(memorizzato);
    // The interventions.

    m_cmbAzioni->clear();
    m_cmbAzioni->addItems(CodiciInterventiCliente(s.glCliCodice));
    if (m_cmbAzioni->count() > 0)
        m_cmbAzioni->setCurrentIndex(0);
    if (standard()) {
        const bool cliente = s.glCliCodice > 0;
        // Each client shown starts with the list in ascending order of column 2. Both values must
        // be set before caricaCollegati, which puts them into its search.
        m_ordineCollegati = 2;
        m_collegatiCrescenti = true;
        caricaCollegati();
        // Phone rows only for a stored client.
        m_telefoni->imposta(memorizzato ? s.glCliCodice : 0, memorizzato);
        m_tdbGrid1->setVisible(cliente);
        m_tdbGrid2->setVisible(cliente);
        m_cmdTipiTel->setVisible(cliente);
        m_cmdCollegati->setVisible(cliente);
        MostraComandiCliente(cliente);
        m_chkPosta->show();
    }
}

// Brings the window back to its starting state, then puts the starting code in the box, the
// session and the record. With the code box enabled again, the next Attivazione takes a code above
// 0 through ProceduraCodice. m_myModo is left alone, so callers set it themselves.
void GesCli::PulisciScheda()
{
    statoClienti().giI = 0;
    m_mfSaltaAttivazione = false;
    statoFinestre().gfCampoGestito = false;
    m_mfRiempimento = true;
    m_miCampoCorrente = 0;
    MostraComandiCliente(false);
    m_txt[0]->setEnabled(true);
    // Boxes 0 to 38 hold text, and some may be missing in one edition. The month boxes are reset
    // below by colour.
    for (int i = 0; i <= 38; ++i)
        if (m_txt[size_t(i)])
            impostaTesto(i, QString());
    if (standard())
        m_cmbSesso->setCurrentIndex(0);
    m_labAbb->clear();
    m_chkChiuso->setChecked(false);
    if (!standard())
        m_chkCorvel->setChecked(false);
    for (int m = 1; m <= 12; ++m) {
        coloraMese(kPrimoMese - 1 + m, false);
        m_cmdCau[size_t(m)]->hide();
    }
    if (!standard())
        for (QLabel* l : m_lbCliTab)
            l->clear();
    if (standard()) {
        m_pctCollegati->hide();
        m_pctMappa->hide();
    }
    PulisciCliente();
    m_cmbAzioni->clear();
    if (!standard())
        m_cmbEta->setCurrentIndex(0);
    if (standard()) {
        for (QPushButton* b : m_cmdI)
            b->hide();
        // Exit stays in view so that an empty window can be left. The network edition gets the
        // same result by hiding the other four.
        m_cmdI[1]->show();
    } else {
        for (int i : {0, 2, 3, 4})
            m_cmdI[size_t(i)]->hide();
    }
    m_chkFinto->setChecked(false);
    // These three follow PulisciCliente, so whatever it does to the record, the starting code is
    // what remains.
    impostaTesto(0, QString::number(m_mlCodiceIniziale));
    sessione().glCliCodice = m_mlCodiceIniziale;
    sessione().gCliente.CliCodice = m_mlCodiceIniziale;
    m_mfRiempimento = false;
    if (standard()) {
        const bool cliente = sessione().glCliCodice > 0;
        const bool memorizzato = ClienteMemorizzato(sessione().glCliCodice);
        // Only a stored client's code is passed to the phone list; otherwise it gets 0.
        m_telefoni->imposta(memorizzato ? sessione().glCliCodice : 0, memorizzato);
        m_ordineCollegati = 2;
        m_collegatiCrescenti = true;
        // The list is read for the client in glCliCodice, so the code must be back in the session
        // by now.
        caricaCollegati();
        m_tdbGrid1->setVisible(cliente);
        m_tdbGrid2->setVisible(cliente);
        m_chkPosta->setChecked(false);
        m_chkPosta->hide();
    }
}

void GesCli::caricaCollegati()
{
    // The persons linked to the client in hand, by kind of link.
    m_modelloCollegati->clear();
    // Clearing the model removes its headings as well, so they are set at each load, even when no
    // client follows and the grid stays empty.
    m_modelloCollegati->setHorizontalHeaderLabels({QStringLiteral("Cod."), QStringLiteral("Collegamento"),
                                                   QStringLiteral("Nominativo"), QStringLiteral("Nascita")});
    const int codice = sessione().glCliCodice;
    if (codice <= 0)
        return;
    CriteriRicercaCollegati c;
    // The base criterion limits the search to the persons of this client. A sort button of 1 means
    // ascending, as in the search window.
    c.base = QString::number(codice);
    c.colonnaOrdine = m_ordineCollegati;
    c.pulsanteOrdine = m_collegatiCrescenti ? 1 : 2;
    const EsitoRicercaCollegati e = cercaCollegati(sqlRicercaCollegati(c));
    for (const CollegatoTrovato& t : e.righe) {
        const std::array<QString, 3> nato = CaselleDaGiorno(t.natoIl);
        // CaselleDaGiorno gives an empty first part when there is no date; the slashes are then
        // left out too.
        const QString natoIl = nato[0].isEmpty() ? QString() : nato[0] + QLatin1Char('/') + nato[1] + QLatin1Char('/') + nato[2];
        QList<QStandardItem*> riga{new QStandardItem(QString::number(t.codice)), new QStandardItem(t.tipo.trimmed()),
                                   new QStandardItem(t.ragsoc.trimmed()), new QStandardItem(natoIl)};
        // Without this a double click would also start editing the cell in place, while here it
        // opens the person.
        for (QStandardItem* it : riga)
            it->setEditable(false);
        // The model takes ownership of the items and frees them at the next clear.
        m_modelloCollegati->appendRow(riga);
    }
}

// The visit frame is only enabled or disabled and stays in view, while the commands are shown or
// hidden. The standard edition keeps these in two panels, the network edition switches its buttons
// one by one.
void GesCli::MostraComandiCliente(bool mostra)
{
    m_frmVisite->setEnabled(mostra);
    m_cmdVisite->setVisible(mostra);
    m_cmdAppuntamenti->setVisible(mostra);
    if (standard()) {
        m_pctComandi[0]->setVisible(mostra);
        m_pctComandi[1]->setVisible(mostra);
    } else {
        m_cmdAbbin->setVisible(mostra);
        m_cmdTeam->setVisible(mostra);
        m_cmdAzione->setVisible(mostra);
    }
}

QString GesCli::DescrizioneCodice(int i) const
{
    // Reads the box and not the record, so a code just typed gets its description before it is
    // saved.
    return DescrizioneCodiceCliente(i, testo(primoCodiceMappa() + i));
}

void GesCli::aggiornaMappa()
{
    // The four codes, joined by "-", blanks dropped from each.
    QStringList parti;
    for (int i = 0; i < 4; ++i)
        parti << testo(32 + i).trimmed();
    // Codes A, blank, 12, blank give "A--12-", so the position of each code can still be told.
    // Four blanks give "---", which is shown as nothing.
    const QString sintesi = parti.join(QLatin1Char('-'));
    m_lbPMappa->setText(sintesi == QLatin1String("---") ? QString() : sintesi);
}

void GesCli::chkPosta_Click()
{
    const bool aperta = m_chkPosta->isChecked();
    // The record follows the box at once, before any save.
    sessione().gCliente.CliCorrispondenza = aperta ? 1 : 0;
    m_frmPosta->setVisible(aperta);
    // Before the window is on screen its controls have no final size; the
    // first showing runs this again.
    if (!isVisible())
        return;
    // The frame lies at the bottom: the window reaches the frame's top (and
    // its bottom when open) plus the border and 40 twips. Where the frame
    // sits is read from the layout at its natural size, so that the window
    // comes to the same height however it was sized before.
    layout()->invalidate();   // the least height follows the frame at once
    // Recomputes the layout now, so that the size hints read below already take the frame as shown
    // or hidden.
    layout()->activate();
    m_miAltezzaCornice = HeightTwips(this) - InnerHeightTwips(this) + 40;
    // Set as the inner height: the frame, known only once the window system
    // has framed the window, takes no part, so every opening gives the same
    // height.
    const int interna = 40 + cimaPosta() + (aperta ? pxToTwips(m_frmPosta->sizeHint().height()) : 0);
    resize(width(), twipsToPx(interna));
}

int GesCli::cimaPosta() const
{
    // The top of the frame: the rows above it at their natural heights and
    // the gap before the frame.
    auto* l = static_cast<QBoxLayout*>(layout());
    int cima = l->contentsMargins().top();
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        if (it->widget() == m_frmPosta)
            break;
        // Hidden rows take neither height nor spacing in the layout, so they must not count here.
        if (it->isEmpty())
            continue;
        // With a top margin of 9 pixels, rows of 100 and 50 and a spacing of 6, the frame starts
        // at 9 + 106 + 56 = 171 pixels.
        cima += it->sizeHint().height() + l->spacing();
    }
    return pxToTwips(cima);
}

void GesCli::chkFinto_Click()
{
    // The network edition stores the box as the sex; the standard one keeps
    // it in a hidden box the save does not read.
    impostaTesto(6, m_chkFinto->isChecked() ? QStringLiteral("X") : QStringLiteral(" "));
}

// ---- Commands ---------------------------------------------------------------

RecCliente GesCli::clienteDaFinestra() const
{
    // Starts from the session record, so fields that have no box in this edition keep their
    // values. Most texts are taken as they stand, without trimming.
    RecCliente c = sessione().gCliente;
    c.CliCodice = int(ValoreNumerico(testo(0).trimmed()));
    c.CliCodiceFiscale = testo(1);
    c.CliPartitaIva = testo(2);
    c.CliRagsoc = testo(3);
    c.CliIndirizzo = testo(5);
    c.CliCap = testo(7);
    c.CliLocalita = testo(8);
    c.CliProvincia = testo(9);
    // The network edition's nation is one of its list's codes, three wide;
    // the standard edition's the key of a nation stored.
    c.CliNazione = standard() ? testo(10) : testo(10).trimmed().left(3);
    c.CliNatoIl = GiornoDaCaselle(testo(14), testo(15), testo(16));
    const int u = primoUltimaVisita();
    c.CliUltimaVisita = GiornoDaCaselle(testo(u), testo(u + 1), testo(u + 2));
    c.CliVisite = visiteMostrate();
    c.CliCategoria = m_chkChiuso->isChecked() ? QStringLiteral("ZZZZZ") : QStringLiteral(" ");
    // The pairing number lives in a label, which is empty after PulisciScheda; a text that is not
    // a number gives 0.
    bool numerico = false;
    const int abbinamento = m_labAbb->text().trimmed().toInt(&numerico);
    c.CliAbbinamento = numerico ? abbinamento : 0;
    const int mappa = primoCodiceMappa();
    c.CliRelazione = testo(mappa);
    c.CliRiconosci = testo(mappa + 1);
    c.CliReferenze = testo(mappa + 2);
    c.CliAttivita = testo(mappa + 3);
    if (standard()) {
        c.CliDossier = testo(4);
        c.CliRagsocEstesa = testo(11);
        c.CliNatoA = testo(12);
        c.CliNatoProv = testo(13);
        c.CliContoCo = testo(17);
        c.CliOraVisita = testo(26);
        c.CliCorRagsoc = testo(27);
        c.CliCorIndirizzo = testo(28);
        c.CliCorCap = testo(29);
        c.CliCorLocalita = testo(30);
        c.CliCorProvincia = testo(31);
        c.CliNote = testo(36);
        c.CliSesso = m_cmbSesso->currentText().left(1);
        c.CliCorrispondenza = m_chkPosta->isChecked() ? 1 : 0;
        c.CliAgevolazione = QStringLiteral(" ");
    } else {
        c.CliRagsocEstesa = testo(4);
        c.CliSesso = testo(6);
        c.CliTelefono = testo(12);
        c.CliNatoA = testo(13);
        c.CliDocumento = testo(17);
        c.CliDocumTipo = testo(18);
        c.CliDocRilascA = testo(19);
        c.CliDocRilascIl = testo(20);
        c.CliContoCo = testo(21);
        c.CliOraVisita = testo(25);
        c.CliTelefono1 = testo(26);
        c.CliTelefono2 = testo(27);
        c.CliTelefono3 = testo(28);
        c.CliRischio = testo(33);
        c.CliRischioData = GiornoDaCaselle(testo(34), testo(35), testo(36));
        c.CliNote = testo(37);
        c.CliDossier = testo(38);
        // The blank entry is stored as 49, which MostraCliente turns back into entry 0.
        c.CliEta = std::max(0, m_cmbEta->currentIndex()) + 49;
        c.CliAgevolazione = m_chkCorvel->isChecked() ? QStringLiteral("A") : QStringLiteral(" ");
    }
    return c;
}

QString GesCli::visiteMostrate() const
{
    bool mesi[12];
    for (int m = 1; m <= 12; ++m)
        mesi[m - 1] = meseProgrammato(m);
    return VisiteDaMesi(mesi);
}

QList<const QWidget*> GesCli::caselleCliente() const
{
    // The list may hold null pointers, since the network edition has no correspondence box, for
    // example.
    QList<const QWidget*> c{m_chkChiuso, m_chkFinto, m_chkPosta, m_chkCorvel, m_cmbSesso, m_cmbEta};
    for (QWidget* w : m_txt)
        c << w;
    return c;
}

// Tells the save which columns the user has touched since MostraCliente took its picture of the
// boxes. Each segna call ties a column to the boxes that feed it, and the box numbers must match
// those in clienteDaFinestra.
ColonneScritte GesCli::colonneCambiate() const
{
    ColonneScritte c = m_caricate.colonne();
    const auto segna = [this, &c](const char* colonna, std::initializer_list<const QWidget*> caselle) {
        m_caricate.segna(c, QLatin1String(colonna), caselle);
    };
    const auto t = [this](int i) -> const QWidget* { return m_txt[size_t(i)]; };
    segna("CliCodiceFiscale", {t(1)});
    segna("CliPartitaIva", {t(2)});
    segna("CliRagsoc", {t(3)});
    segna("CliIndirizzo", {t(5)});
    segna("CliCap", {t(7)});
    segna("CliLocalita", {t(8)});
    segna("CliProvincia", {t(9)});
    segna("CliNazione", {t(10)});
    // A date is one column fed by three boxes, so they are passed together.
    segna("CliNatoIl", {t(14), t(15), t(16)});
    const int u = primoUltimaVisita();
    segna("CliUltimaVisita", {t(u), t(u + 1), t(u + 2)});
    segna("CliCategoria", {m_chkChiuso});
    const int mappa = primoCodiceMappa();
    segna("CliRelazione", {t(mappa)});
    segna("CliRiconosci", {t(mappa + 1)});
    segna("CliReferenze", {t(mappa + 2)});
    segna("CliAttivita", {t(mappa + 3)});
    // The plan is held in the colours of the month boxes, so it is compared as a string and not
    // box by box. For a new client there is nothing loaded to compare with.
    if (m_caricate.caricato() && visiteMostrate() != m_visiteCaricate)
        c.aggiungi(QStringLiteral("CliVisite"));
    if (standard()) {
        segna("CliDossier", {t(4)});
        segna("CliNatoA", {t(12)});
        segna("CliNatoProv", {t(13)});
        segna("CliContoCo", {t(17)});
        segna("CliOraVisita", {t(26)});
        segna("CliCorRagsoc", {t(27)});
        segna("CliCorIndirizzo", {t(28)});
        segna("CliCorCap", {t(29)});
        segna("CliCorLocalita", {t(30)});
        segna("CliCorProvincia", {t(31)});
        segna("CliNote", {t(36)});
        segna("CliSesso", {m_cmbSesso});
        segna("CliCorrispondenza", {m_chkPosta});
    } else {
        segna("CliRagsocEstesa", {t(4)});
        // The check box writes "X" or a blank into box 6, so both belong to the same column.
        segna("CliSesso", {t(6), m_chkFinto});
        segna("CliTelefono", {t(12)});
        segna("CliNatoA", {t(13)});
        segna("CliDocumento", {t(17)});
        segna("CliDocumTipo", {t(18)});
        segna("CliDocRilascA", {t(19)});
        segna("CliDocRilascIl", {t(20)});
        segna("CliContoCo", {t(21)});
        segna("CliOraVisita", {t(25)});
        segna("CliTelefono1", {t(26)});
        segna("CliTelefono2", {t(27)});
        segna("CliTelefono3", {t(28)});
        segna("CliRischio", {t(33)});
        segna("CliRischioData", {t(34), t(35), t(36)});
        segna("CliNote", {t(37)});
        segna("CliDossier", {t(38)});
        segna("CliEta", {m_cmbEta});
        segna("CliAgevolazione", {m_chkCorvel});
    }
    return c;
}

void GesCli::Conferma()
{
    statoFinestre().gfCampoGestito = true;
    statoClienti().gfRicercaDaAggiornare = false;
    // Without a client in hand there is nothing to save.
    if (m_myModo == 0)
        return;
    Sessione& s = sessione();
    // The window is read once, before anything is changed, and gCliente is replaced only when the
    // save has succeeded.
    const RecCliente c = clienteDaFinestra();
    s.glCliCodice = c.CliCodice;
    RecCliente scritto;
    Esito e;
    {
        BusyCursor attesa;
        // The fourth value receives the record as written, which is used from here on in place of
        // the one read from the boxes.
        e = ConfermaCliente(c, m_edizione, m_myModo == 1, &scritto, colonneCambiate());
    }
    if (!e) {
        // Nothing stored: the client stays in hand as typed.
        m_mfSaltaAttivazione = true;
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
        m_mfSaltaAttivazione = false;
        statoFinestre().gfCampoGestito = false;
        vaiA(3);
        return;
    }
    // The display name is derived from the stored names and added before the record goes to the
    // session.
    scritto.NomeVisualizzato = NomeVisualizzatoDa(scritto.CliRagsoc, scritto.CliRagsocEstesa);
    s.gCliente = scritto;
    s.glCliCodice = scritto.CliCodice;
    // Opened for one client: the window closes with the record in the session. Otherwise the card
    // is cleared for the next one.
    if (m_mlCodiceIniziale > 0) {
        s.gyRicalcola = 1;
        accept();
        return;
    }
    statoClienti().gfRicercaDaAggiornare = true;
    m_myModo = 0;
    PulisciScheda();
    vaiA(0);
    m_mfSaltaAttivazione = true;
    // Code and name come from the written record, because PulisciScheda has already cleared the
    // card and put the starting code back in the session.
    MsgBox(MessaggioClienteRegistrato(scritto.CliCodice, scritto.CliRagsoc), vbOKOnly + vbInformation, titolo());
    m_mfSaltaAttivazione = false;
    ritornoRicerca();
}

void GesCli::Uscita()
{
    statoFinestre().gfCampoGestito = true;
    statoClienti().gfRicercaDaAggiornare = false;
    // In the network edition Exit does nothing while m_mfListaAttiva is up; Attivazione lowers it.
    if (!standard() && m_mfListaAttiva)
        return;
    reject();
}

void GesCli::Elimina()
{
    statoFinestre().gfCampoGestito = true;
    statoClienti().gfRicercaDaAggiornare = false;
    Sessione& s = sessione();
    // The client in hand is the one of the code box, whatever a list
    // opened meanwhile left in glCliCodice.
    const int codice = int(ValoreNumerico(testo(0).trimmed()));
    s.glCliCodice = codice;
    s.gCliente.CliCodice = codice;
    m_mfSaltaAttivazione = true;
    const int risposta = MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CLIENTE ") + QString::number(codice),
                                vbYesNo + vbQuestion, titolo() + QStringLiteral(" -CANCELLAZIONE"));
    m_mfSaltaAttivazione = false;
    if (risposta != vbYes) {
        statoFinestre().gfCampoGestito = false;
        return;
    }
    if (standard())
        s.gCliente.CliRagsoc = testo(3).trimmed();
    m_mfSaltaAttivazione = true;
    // Counts what still prevents the deletion; above 0 it is given up. If no hook is registered it
    // stays 0 and the deletion goes on.
    int rimasti = 0;
    if (menuHooks().apriCkDelCli)
        rimasti = menuHooks().apriCkDelCli(this);
    m_mfSaltaAttivazione = false;
    // Put back because the window just opened may have left another code in the session.
    s.glCliCodice = codice;
    if (rimasti > 0) {
        MsgBox(QStringLiteral("Cancellazione non effettuata"), vbOKOnly, QCoreApplication::applicationName());
        statoClienti().giI = 0;
        statoFinestre().gfCampoGestito = false;
        return;
    }
    Esito e;
    {
        BusyCursor attesa;
        e = EliminaCliente(codice);
    }
    if (!e) {
        // Nothing removed: the client stays in hand.
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
        statoFinestre().gfCampoGestito = false;
        return;
    }
    // Mode 3 must be set before ritornoRicerca, which uses it to decide whether the search is
    // worth showing again.
    m_myModo = 3;
    statoClienti().gfRicercaDaAggiornare = true;
    if (m_mlCodiceIniziale < 1) {
        PulisciScheda();
        // With a resident search the focus is not moved here, since that window is about to come
        // up or be closed.
        if (!statoClienti().gfRicercaResidente)
            vaiA(0);
        ritornoRicerca();
    } else {
        // The caller finds the deleted client's code and gyRicalcola at 1.
        s.glCliCodice = codice;
        s.gyRicalcola = 1;
        accept();
    }
}

void GesCli::Annulla()
{
    statoFinestre().gfCampoGestito = true;
    statoClienti().gfRicercaDaAggiornare = false;
    m_mfSaltaAttivazione = false;
    m_myModo = 0;
    // Must come before PulisciScheda, which would otherwise put the starting client back. The
    // network edition keeps that code and so returns to the same client.
    if (standard())
        m_mlCodiceIniziale = 0;
    PulisciScheda();
    if (statoClienti().gfRicercaResidente) {
        ChkCli::ScaricaResidente();
        statoClienti().gfRicercaResidente = false;
        statoClienti().gfRicercaDaAggiornare = false;
    }
    vaiA(0);
}

// Moves the focus to a box from within a command. The flag must be up only for the move itself, or
// later checks would be skipped too.
void GesCli::vaiA(int i)
{
    // The box the command was given from is left without its check.
    m_occupato = true;
    m_txt[size_t(i)]->setFocus(Qt::OtherFocusReason);
    m_occupato = false;
}

void GesCli::Stampa()
{
    statoFinestre().gfCampoGestito = true;
    statoClienti().gfRicercaDaAggiornare = false;
    // The card holds the stored row: changes not saved do not appear.
    Esito e;
    {
        BusyCursor attesa;
        // The card's data must be prepared before the print window opens; if that fails, nothing
        // is printed and the message explains why.
        e = RiempiSchedaCliente(codiceProprio());
    }
    if (!e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
    } else {
        sessione().gsModuloStampa = LeggiModuloStampa(QStringLiteral("Cliente1"));
        const report::Esito r = Gstampe({}, this);
        Q_UNUSED(r);
    }
    statoClienti().giI = 0;
    ritornoRicerca();
}

void GesCli::ritornoRicerca()
{
    StatoClienti& st = statoClienti();
    if (!st.gfRicercaResidente)
        return;
    ChkCli* ricerca = ChkCli::residente();
    // One more than the rows of the grid: 2 rows give 3, below the limit of 4, while 3 rows give
    // 4. After a deletion a search that short is closed instead of shown again.
    const int righe = ricerca ? ricerca->GridRic()->model()->rowCount() + 1 : 0;
    if (m_myModo == 1 || (m_myModo == 3 && righe < 4)) {
        ChkCli::ScaricaResidente();
        st.gfRicercaResidente = false;
        st.gfRicercaDaAggiornare = false;
        return;
    }
    m_mfSaltaAttivazione = true;
    // Returns when the user has picked a client or left the search; the code picked, or 0, is then
    // in glCliCodice.
    ChkCli::Mostra(this);
    statoFinestre().gfCampoGestito = false;
    const int scelto = sessione().glCliCodice;
    if (scelto > 0) {
        m_mfRiempimento = true;
        // Only the code is written here; the other boxes are left to the processing of the code.
        impostaTesto(0, QString::number(scelto));
        m_mfRiempimento = false;
    }
    if (m_mfSaltaAttivazione)
        m_mfSaltaAttivazione = false;
}

void GesCli::done(int r)
{
    // accept and reject both end here, so the hidden search is closed however the editor is left.
    // It must go before its flag is lowered.
    if (statoClienti().gfRicercaResidente)
        ChkCli::ScaricaResidente();
    SalvaFinestra(this);
    statoClienti().gfRicercaResidente = false;
    QDialog::done(r);
}

void GesCli::Apri(QWidget* opener, EdizioneCliente edizione)
{
    GesCli w(edizione, opener ? opener->window() : nullptr);
    // Carica reads the starting client from glCliCodice, so the caller must set it beforehand; 0
    // opens an empty card.
    w.Carica();
    w.exec();
}

namespace {

// The window the editor opens over: the modal window in use, else the
// active one, else the main frame.
QWidget* opener()
{
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return finestraPrincipale();
}

} // namespace

// Makes both editions available under their names. The parent window is looked up at each opening
// and not at registration, when no window need exist yet.
void registraGesCli()
{
    registraAnagraficaClienti(QStringLiteral("GesCli"),
                              [] { GesCli::Apri(opener(), EdizioneCliente::Standard); });
    registraAnagraficaClienti(QStringLiteral("GesCliB"),
                              [] { GesCli::Apri(opener(), EdizioneCliente::Rete); });
}

} // namespace vestra
