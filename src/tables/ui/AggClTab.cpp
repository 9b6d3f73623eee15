/*
 * Edits the code and description rows of one client table, whose name is taken from the shared
 * gsNomeTabella. The form alternates between a free key box and a record on show with that box
 * disabled: uscita or muovi goes from the first to the second, chiaveLibera goes back. m_riga
 * holds the stored key of the record shown and is empty for a new one, which decides the row that
 * saving and deleting address. Flags mark searches, closing and a running check, so that focus
 * changes caused by the form itself do not start another check.
 */
#include "tables/ui/AggClTab.h"

#include "core/ui/CasellaCodice.h"
#include "core/StatoCore.h"
#include "core/startup/Avvio.h"
#include "core/ui/Geometria.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "tables/ui/GesTabel.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace vestra {

namespace {

struct Nomi {
    const char* tabella;
    const char* singolare;
    const char* plurale;
};
// Table names paired with the singular used in questions and the plural used in window titles. A
// further client table needs its row here to get proper wording.
const Nomi kNomi[] = {
    {"TabCliAttivita", "ATTIVITA'", "ATTIVITA'"},
    {"TabCliReferenze", "REFERENZA", "REFERENZE"},
    {"TabCliRelazioni", "RELAZIONE", "RELAZIONI"},
    {"TabCliRiconoscimenti", "RICONOSCIMENTO", "RICONOSCIMENTI"},
};
const QString kUndiciSpazi(11, QLatin1Char(' '));

} // namespace

AggClTab::AggClTab(QWidget* parent) : ModuloRecord(parent)
{
    setObjectName(QStringLiteral("AggClTab"));
    // Whoever opens the form must have set gsNomeTabella beforehand; it is read once, here.
    const QString nome = statoCore().gsNomeTabella;
    for (const Nomi& n : kNomi)
        if (nome.compare(QLatin1String(n.tabella), Qt::CaseInsensitive) == 0) {
            m_singolare = QString::fromLatin1(n.singolare);
            m_plurale = QString::fromLatin1(n.plurale);
        }
    auto* principale = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    auto* lcod = new QLabel(QStringLiteral("Codice"), this);
    lcod->setObjectName(QStringLiteral("Lcod"));
    griglia->addWidget(lcod, 0, 0);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    // Has to come before the layout code, which uses the key box and the buttons straight away.
    creaControlli(QStringLiteral("&+  >"), QStringLiteral("&-  <"), false);
    m_cod1->setMaxLength(3);
    QFont grassetto = fisso;
    grassetto.setBold(true);
    m_cod1->setFont(grassetto);
    m_cod1->setFixedWidth(m_cod1->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    griglia->addWidget(m_cod1, 0, 1);
    auto* passi = new QHBoxLayout;
    passi->addWidget(m_muoviti[1]);
    passi->addWidget(m_cmdv[3]);
    passi->addWidget(m_muoviti[0]);
    passi->addStretch(1);
    griglia->addLayout(passi, 0, 2);
    griglia->addWidget(new QLabel(QStringLiteral("Descrizione"), this), 1, 0);
    m_btxt1 = new QLineEdit(this);
    m_btxt1->setObjectName(QStringLiteral("Btxt(1)"));
    m_btxt1->setMaxLength(30);
    m_btxt1->setFont(fisso);
    m_btxt1->setMinimumWidth(m_btxt1->fontMetrics().horizontalAdvance(QString(31, QLatin1Char('W'))) / 2 + 12);
    CampoEdit::installa(m_btxt1, TipoCampo::Maiuscolo);
    osserva(m_btxt1);
    griglia->addWidget(m_btxt1, 1, 1, 1, 2);
    principale->addLayout(griglia);
    auto* basso = new QHBoxLayout;
    basso->addWidget(m_cmdv[1]);
    basso->addWidget(m_cmdv[2]);
    basso->addWidget(m_cmdv[0]);
    principale->addLayout(basso);
    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    m_panel1 = new QLabel(barra);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel2 = new QLabel(barra);
    m_panel2->setObjectName(QStringLiteral("Panel2"));
    barra->addWidget(m_panel1);
    barra->addWidget(m_panel2, 1);
    principale->addWidget(barra);
    RipristinaFinestra(this);

    // Each Retry attempts the opening again. Cancel leaves the constructor before m_aperta is set,
    // and Apri tests aperta() before running the dialog.
    for (;;) {
        const Esito e = ApriTabellaCodici(nome, m_tabella);
        if (e) {
            m_aperta = true;
            break;
        }
        if (MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA '") + nome + QStringLiteral("'\n") + e.errore,
                   vbExclamation + vbRetryCancel, QStringLiteral("ERRORE IN APERTURA TABELLA"))
            != vbRetry)
            return;
    }
    m_btxt1->setText(QStringLiteral(" "));
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->hide();
    m_cod1->setFocus();
    entrata();
}

// Puts the form in its key-entry state: flags down, step buttons shown, edit buttons hidden.
// Clearing m_ricercaInCorso and m_pulsantePremuto matters because uscita does nothing while either
// is set.
void AggClTab::entrata()
{
    m_ricercaInCorso = false;
    m_pulsantePremuto = false;
    setWindowTitle(QStringLiteral("GESTIONE ") + m_plurale + QStringLiteral(" CLIENTI"));
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->hide();
    for (QPushButton* b : m_muoviti)
        b->show();
    // If the count fails, the message is shown and the panel goes on with the total from the last
    // good read.
    try {
        m_recordTotali = ContaCodiciTabella(m_tabella);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
    }
    m_panel1->setText(QStringLiteral(" F4=Ricerca"));
    m_panel2->setText(QStringLiteral(" Record totali=") + QString::number(m_recordTotali));
    m_cod1->selectAll();
}

// Settles what the key box holds: asks for a code when blank, shows the matching record, or offers
// to insert a new one.
void AggClTab::uscita()
{
    // m_inUscita blocks re-entry, since the message boxes and the disabling of the key box below
    // move the focus while the check is still running. A disabled key box means that a record is
    // already on show.
    if (m_ricercaInCorso || m_pulsantePremuto || m_inUscita || !m_cod1->isEnabled())
        return;
    m_inUscita = true;
    m_panel1->setText(kUndiciSpazi);
    for (QPushButton* b : m_muoviti)
        b->hide();
    const QString digitato = m_cod1->text().trimmed();
    if (digitato.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE ") + m_singolare, vbOKOnly, titoloMessaggio(QStringLiteral(" -CODICE")));
        m_cod1->setFocus();
        m_inUscita = false;
        return;
    }
    std::optional<RigaCodice> trovato;
    try {
        // As the box holds it: a key handed back by the search ("AMI " beside
        // "AMI") or a shape stored exactly so is the row named; else the
        // first code that begins with what was typed.
        trovato = LeggiCodiceTabella(m_tabella, m_cod1->text());
        if (!trovato)
            trovato = CodiceTabellaDa(m_tabella, digitato);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
    }
    // The row found may merely follow the typed text in order, so it is checked again. A whole
    // code matches in either case ("ami" for "AMI"), but a beginning must match exactly: "AM"
    // accepts "AMI", "am" does not.
    if (trovato && (trovato->codice.trimmed().compare(digitato, Qt::CaseInsensitive) == 0
                    || trovato->codice.left(digitato.size()) == digitato)) {
        mostraRecord(*trovato);
    } else if (MsgBox(m_singolare + QStringLiteral(" INESISTENTE: INSERISCI"), vbYesNo + vbQuestion + vbDefaultButton2,
                      titoloMessaggio(QStringLiteral(" -INSERIMENTO")))
               == vbYes) {
        // Insert mode: nothing is written until the confirmation.
        m_riga.reset();
        m_cod1->setText(digitato);
        m_cmdv[1]->show();
        m_cmdv[3]->show();
        m_cmdv[2]->hide();
        setWindowTitle(QStringLiteral("INSERIMENTO ") + m_plurale + QStringLiteral(" CLIENTI"));
        m_cod1->setEnabled(false);
        m_btxt1->clear();
        m_btxt1->setFocus();
    } else {
        m_cod1->setFocus();
    }
    // Cleared last, after the focus moves above, so none of them can start a second check.
    m_inUscita = false;
}

// Switches to editing a stored row. The key is kept untrimmed in m_riga, so "AMI " and "AMI"
// remain two different rows when saving or deleting, and the box is disabled so the key cannot
// drift from the row shown.
void AggClTab::mostraRecord(const RigaCodice& r)
{
    m_riga = CodiceMemorizzato{r.codice};
    MettiChiave(m_cod1, r.codice);
    m_btxt1->setText(r.descrizione.trimmed());
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->show();
    setWindowTitle(QStringLiteral("VARIAZIONE ") + m_plurale + QStringLiteral(" CLIENTI"));
    m_cod1->setEnabled(false);
}

// Steps from the text in the key box, which need not be a stored code: verso 0 goes to the next
// code, another value to the previous one.
void AggClTab::muovi(int verso)
{
    // Raised before mostraRecord disables the key box, so the resulting loss of focus does not
    // make uscita check the code.
    m_ricercaInCorso = true;
    std::optional<RigaCodice> r;
    try {
        r = verso == 0 ? CodiceTabellaSuccessivo(m_tabella, m_cod1->text())
                       : CodiceTabellaPrecedente(m_tabella, m_cod1->text());
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
    }
    // Going back from a blank box shows nothing, while going forward from it may show a record.
    // With no neighbour or after a failed read, the form stays as it was.
    if (r && !(verso == 1 && m_cod1->text().trimmed().isEmpty()))
        mostraRecord(*r);
    m_ricercaInCorso = false;
}

// Returns to key entry with the given text in the box. m_riga must be dropped, or the next save
// would address the old row, and the box must be enabled before setFocus, as a disabled widget
// cannot take the focus.
void AggClTab::chiaveLibera(const QString& testo)
{
    m_riga.reset();
    m_cod1->setText(testo);
    m_cod1->setEnabled(true);
    m_btxt1->setText(QStringLiteral(" "));
    m_cod1->setFocus();
    entrata();
}

void AggClTab::comando(int indice)
{
    switch (indice) {
    case 0:
        // Set before closing, so that uscita and the focus handling of the description stay quiet
        // while the dialog goes away.
        m_pulsantePremuto = true;
        accept();
        return;
    case 1: {
        // The row shown is written, whatever other shape of its code the
        // table holds.
        const CodiceIndicato codice(m_riga, m_cod1->text());
        const Esito e = SalvaCodiceTabella(m_tabella, codice, m_btxt1->text());
        // A refused save keeps the record and the typed description on screen for another attempt.
        // After a good save the code goes back to the key box, ready to be recalled.
        if (!e) {
            MsgBox(e.testo(), vbExclamation, windowTitle());
            return;
        }
        chiaveLibera(codice.inCasella());
        return;
    }
    case 2: {
        // The second button is the default, so pressing Enter by habit does not delete.
        if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DI ") + m_singolare,
                   vbYesNo + vbQuestion + vbDefaultButton2, titoloMessaggio(QStringLiteral(" -ELIMINAZIONE")))
            != vbYes)
            return;
        const CodiceIndicato codice(m_riga, m_cod1->text());
        // A refusal is reported, yet the form returns to a blank key in both cases.
        if (!EliminaCodiceTabella(m_tabella, codice))
            MsgBox(QStringLiteral("NON CANCELLO ") + codice.mostrato(), vbOKOnly, kNomeProdotto);
        chiaveLibera(QStringLiteral(" "));
        return;
    }
    default:
        chiaveLibera(QStringLiteral(" "));
        return;
    }
}

// Opens the search list from the key box. The code travels both ways in gsCodiceScelto: the typed
// text goes in, and what it holds afterwards goes back to the box. The record itself is not loaded
// here, since m_riga is left alone.
void AggClTab::cerca()
{
    if (!m_cod1->isEnabled() || !m_cod1->hasFocus())
        return;
    // Keeps uscita from checking a half-typed code when the search window takes the focus.
    m_ricercaInCorso = true;
    StatoCore& sc = statoCore();
    sc.gsCodiceScelto = m_cod1->text().trimmed();
    // Emptied first, so a description left from an earlier search cannot appear beside this code.
    sc.gsDescrizioneScelta.clear();
    GesTabel::Apri(this, m_tabella.nome);
    // The row picked, by its stored key.
    if (!sc.gsCodiceScelto.trimmed().isEmpty())
        MettiChiave(m_cod1, sc.gsCodiceScelto);
    m_btxt1->setText(sc.gsDescrizioneScelta);
    m_cod1->setFocus();
    m_ricercaInCorso = false;
}

bool AggClTab::eventFilter(QObject* o, QEvent* e)
{
    // Entering the description ends the key phase: the step buttons and the F4 hint go. The event
    // is not consumed, so the field still gets its normal focus handling.
    if (o == m_btxt1 && e->type() == QEvent::FocusIn && !m_pulsantePremuto) {
        m_ricercaInCorso = false;
        for (QPushButton* b : m_muoviti)
            b->hide();
        m_panel1->setText(kUndiciSpazi);
        m_btxt1->selectAll();
    } else if (o == m_cod1 && e->type() == QEvent::MouseButtonDblClick) {
        // Returning true consumes the double click, so the line edit does not also select a word.
        cerca();
        return true;
    }
    return ModuloRecord::eventFilter(o, e);
}

bool AggClTab::tastoCampo(QLineEdit* campo, int tasto)
{
    // The description is the only field of its kind: Enter (as Down), Down
    // and Up step to it again, its text selected as on entry.
    if (campo == m_btxt1) {
        m_btxt1->setFocus(Qt::OtherFocusReason);
        m_btxt1->selectAll();
        return true;
    }
    // F4 is reported as not handled, so the base class's treatment of field keys is not run for
    // it.
    if (tasto == Qt::Key_F4)
        return false;
    return ModuloRecord::tastoCampo(campo, tasto);
}

void AggClTab::Apri(QWidget* opener)
{
    // The constructor has already tried to open the table, with its retry question, when aperta()
    // is tested. exec blocks until the dialog closes, so the form can live on the stack.
    AggClTab w(opener);
    if (w.aperta())
        w.exec();
}

} // namespace vestra
