/*
 * Edits mandate types in two states: key entry, and a record, stored or new, with the key field
 * disabled. uscita() and muovi() lead to mostraRecord(), comando() saves or deletes, and
 * dopoComando() returns to key entry. m_riga holds the stored key of the row shown, so that saving
 * and deleting act on that row; it is empty for a new code. A second panel takes the fields' place
 * to edit the map's column headings, which go to the settings file rather than the table. Three
 * flags, m_ricercaInCorso, m_pulsantePremuto and m_inUscita, hold uscita() back while the form
 * itself moves the focus.
 */
#include "tables/ui/AggTpMan.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "core/ui/CasellaCodice.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/startup/Avvio.h"
#include "core/ui/Geometria.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "tables/ui/GesTabel.h"

namespace vestra {

namespace {

// As long as " F4=Ricerca", the hint it replaces in the first panel once the key field is left.
const QString kUndiciSpazi(11, QLatin1Char(' '));
const QString kTabella = QStringLiteral("TabTipiMand");

} // namespace

AggTpMan::AggTpMan(QWidget* parent) : ModuloRecord(parent)
{
    setObjectName(QStringLiteral("AggTpMan"));
    setWindowTitle(QStringLiteral("VARIAZIONE TIPOLOGIA MANDATI"));
    creaControlli(QStringLiteral("&+  >"), QStringLiteral("&-  <"), false);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    QFont grassetto = fisso;
    grassetto.setBold(true);
    m_cod1->setFont(grassetto);
    // The resting blank already fills this single place, so entrata() selects it to let the next
    // character typed replace it.
    m_cod1->setMaxLength(1);
    m_cod1->setFixedWidth(m_cod1->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);

    auto* principale = new QVBoxLayout(this);
    m_campi = new QWidget(this);
    m_campi->setObjectName(QStringLiteral("pctCampi"));
    auto* g = new QGridLayout(m_campi);
    g->setContentsMargins(0, 0, 0, 0);
    auto etichetta = [this](const QString& t, int n) {
        auto* l = new QLabel(t, this);
        l->setObjectName(QStringLiteral("Ldesc(%1)").arg(n));
        return l;
    };
    g->addWidget(etichetta(QStringLiteral("Codice"), 1), 0, 0);
    auto* passi = new QHBoxLayout;
    passi->addWidget(m_cod1);
    passi->addWidget(m_muoviti[1]);
    passi->addWidget(m_cmdv[3]);
    passi->addWidget(m_muoviti[0]);
    passi->addStretch(1);
    g->addLayout(passi, 0, 1);
    g->addWidget(etichetta(QStringLiteral("Descrizione"), 0), 1, 0);
    m_txt[1] = new QLineEdit(this);
    m_txt[1]->setObjectName(QStringLiteral("Txt(1)"));
    m_txt[1]->setMaxLength(20);
    m_txt[1]->setFont(fisso);
    m_txt[1]->setMinimumWidth(m_txt[1]->fontMetrics().horizontalAdvance(QString(21, QLatin1Char('W'))));
    CampoEdit::installa(m_txt[1], TipoCampo::Maiuscolo);
    osserva(m_txt[1]);
    g->addWidget(m_txt[1], 1, 1);
    g->addWidget(etichetta(QStringLiteral("Tipo"), 2), 2, 0);
    m_cmbTipo = new QComboBox(this);
    m_cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    m_cmbTipo->setFont(fisso);
    g->addWidget(m_cmbTipo, 2, 1);
    g->addWidget(etichetta(QStringLiteral("Mappa"), 3), 3, 0);
    m_cmbMappa = new QComboBox(this);
    m_cmbMappa->setObjectName(QStringLiteral("cmbMappa"));
    m_cmbMappa->setFont(fisso);
    g->addWidget(m_cmbMappa, 3, 1);
    m_command2 = new QPushButton(QStringLiteral("&TITOLI"), this);
    m_command2->setObjectName(QStringLiteral("Command2"));
    m_command2->setAutoDefault(false);
    connect(m_command2, &QPushButton::clicked, this, [this] { apriTitoli(); });
    g->addWidget(m_command2, 4, 1, Qt::AlignLeft);
    principale->addWidget(m_campi);
    auto* basso = new QHBoxLayout;
    basso->addWidget(m_cmdv[1]);
    basso->addWidget(m_cmdv[2]);
    basso->addWidget(m_cmdv[0]);
    principale->addLayout(basso);
    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    m_panel1 = new QLabel(barra);
    m_panel2 = new QLabel(barra);
    barra->addWidget(m_panel1);
    barra->addWidget(m_panel2, 1);
    principale->addWidget(barra);

    // The headings panel, in the fields' place while it is shown.
    m_picture1 = new QFrame(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setFrameShape(QFrame::Panel);
    m_picture1->setAutoFillBackground(true);
    auto* pg = new QGridLayout(m_picture1);
    auto* titolo = new QLabel(QStringLiteral("INTESTAZIONI IMPORTI MAPPA"), m_picture1);
    titolo->setObjectName(QStringLiteral("Label3"));
    titolo->setStyleSheet(QStringLiteral("color: #FFFF00; background: #000080; font-weight: bold;"));
    titolo->setAlignment(Qt::AlignCenter);
    pg->addWidget(titolo, 0, 0, 1, 2);
    for (int n = 1; n <= 10; ++n) {
        auto* l = new QLabel(QStringLiteral("Colonna %1").arg(n), m_picture1);
        l->setObjectName(QStringLiteral("Label2(%1)").arg(n));
        pg->addWidget(l, n, 0);
        auto* t = new QLineEdit(m_picture1);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(n + 1));
        t->setMaxLength(20);
        t->setMinimumWidth(t->fontMetrics().horizontalAdvance(QString(21, QLatin1Char('W'))));
        CampoEdit::installa(t, TipoCampo::Maiuscolo);
        osserva(t);
        // Column n lives in slot n + 1: column 1 in Txt(2), column 10 in Txt(11). Slot 1 is the
        // description and slot 0 stays null, so loops over m_txt start at 1.
        m_txt[size_t(n + 1)] = t;
        pg->addWidget(t, n, 1);
    }
    const char* titoli[2] = {"&USCITA", "&CONFERMA"};
    auto* bp = new QHBoxLayout;
    for (int i : {1, 0}) {
        m_cmdTitoli[size_t(i)] = new QPushButton(QString::fromLatin1(titoli[i]), m_picture1);
        m_cmdTitoli[size_t(i)]->setObjectName(QStringLiteral("cmdTitoli(%1)").arg(i));
        m_cmdTitoli[size_t(i)]->setAutoDefault(false);
        bp->addWidget(m_cmdTitoli[size_t(i)]);
    }
    pg->addLayout(bp, 11, 0, 1, 2);
    connect(m_cmdTitoli[1], &QPushButton::clicked, this, [this] { confermaTitoli(); });
    connect(m_cmdTitoli[0], &QPushButton::clicked, this, [this] { chiudiTitoli(); });
    // Position 1 is right after m_campi and above the command buttons, so hiding one and showing
    // the other swaps them in place.
    principale->insertWidget(1, m_picture1);
    m_picture1->hide();

    RipristinaFinestra(this);
    // Retries until the table opens. Giving up returns with m_aperta false, before the lists are
    // filled.
    for (;;) {
        const Esito e = ApriTabellaCodici(kTabella, m_tabella);
        if (e) {
            m_aperta = true;
            break;
        }
        if (MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'TIPI MANDATI'\n") + e.errore,
                   vbExclamation + vbRetryCancel, QStringLiteral("ERRORE IN APERTURA TABELLA"))
            != vbRetry)
            return;
    }
    m_caricamento = true;
    m_cmbTipo->addItems(VociTipoMandato());
    // A failure here is reported but does not close the form: m_aperta is already true.
    const Esito e = PreparaTipiMandato();
    if (!e)
        MsgBox(e.testo(), vbExclamation, titoloMessaggio(QStringLiteral(" -ERRORE")));
    riempiMappa();
    pulisciCampi();
    m_caricamento = false;
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->hide();
    m_cod1->setText(QStringLiteral(" "));
    m_cod1->setFocus();
    entrata();
}

// Item 0 stands for no column and item n for column n, so the index of the list is the column
// number itself. confermaTitoli() builds the same order and must keep it, since comando() stores
// the index.
void AggTpMan::riempiMappa()
{
    m_cmbMappa->clear();
    m_cmbMappa->addItem(VoceColonnaMappa(0, QString()));
    const QString ini = percorsi().gsFileIni;
    for (int n = 1; n <= 10; ++n)
        m_cmbMappa->addItem(VoceColonnaMappa(n, IntestazioneColonnaMappa(ini, n)));
}

// Item 0 in both lists. comando() refuses it for the kind but accepts it for the map column, where
// it means none.
void AggTpMan::pulisciCampi()
{
    m_txt[1]->clear();
    m_cmbTipo->setCurrentIndex(0);
    m_cmbMappa->setCurrentIndex(0);
}

void AggTpMan::entrata()
{
    m_ricercaInCorso = false;
    m_pulsantePremuto = false;
    // -1 means the key field is the current one; cerca() works only in that case.
    m_campoCorrente = -1;
    setWindowTitle(QStringLiteral("GESTIONE DEI TIPI MANDATI"));
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->hide();
    for (QPushButton* b : m_muoviti)
        b->show();
    try {
        m_recordTotali = ContaCodiciTabella(m_tabella);
    } catch (const ErroreDati& x) {
        MsgBox(x.testo(), vbExclamation, windowTitle());
    }
    m_panel1->setText(QStringLiteral(" F4=Ricerca"));
    m_panel2->setText(QStringLiteral(" Record totali=") + QString::number(m_recordTotali));
    m_cod1->selectAll();
}

void AggTpMan::uscita()
{
    // A disabled key field means a record or a new code is being edited, so no lookup is due.
    // m_inUscita guards against a second run while the message boxes below take the focus, and is
    // cleared on each way out.
    if (m_ricercaInCorso || m_pulsantePremuto || m_inUscita || !m_cod1->isEnabled())
        return;
    m_inUscita = true;
    m_panel1->setText(kUndiciSpazi);
    for (QPushButton* b : m_muoviti)
        b->hide();
    const QString digitato = m_cod1->text().trimmed();
    if (digitato.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE UN TIPO MANDATO"), vbOKOnly, titoloMessaggio(QStringLiteral(" -CODICE")));
        m_cod1->setFocus();
        m_inUscita = false;
        return;
    }
    std::optional<RigaCodice> trovato;
    try {
        // The code itself first, in whichever shape it is stored.
        // As typed: a shape stored exactly so is the row named.
        trovato = LeggiCodiceTabella(m_tabella, m_cod1->text());
        if (!trovato)
            trovato = CodiceTabellaDa(m_tabella, digitato);
    } catch (const ErroreDati& x) {
        MsgBox(x.testo(), vbExclamation, windowTitle());
    }
    // A row found counts only if its trimmed code equals the typed one, ignoring case, or begins
    // with it exactly. Typed "a" accepts a stored "A"; a row "B" is turned down and leads to the
    // insert question.
    if (trovato && (trovato->codice.trimmed().compare(digitato, Qt::CaseInsensitive) == 0
                    || trovato->codice.left(digitato.size()) == digitato)) {
        mostraRecord(trovato->codice);
    } else if (MsgBox(QStringLiteral("TIPO INESISTENTE: INSERISCI"), vbYesNo + vbQuestion + vbDefaultButton2,
                      titoloMessaggio(QStringLiteral(" -INSERIMENTO")))
               == vbYes) {
        // Nothing is written yet: the empty m_riga tells comando(1) that the code comes from the
        // field. Delete stays hidden, as there is no row to remove.
        m_riga.reset();
        m_cod1->setText(digitato);
        m_cmdv[1]->show();
        m_cmdv[3]->show();
        m_cmdv[2]->hide();
        setWindowTitle(QStringLiteral("INSERIMENTO TIPI MANDATI"));
        m_cod1->setEnabled(false);
        // cerca() may have left the description of a picked row here, which must not pass to the
        // new code.
        m_txt[1]->clear();
        m_txt[1]->setFocus();
    } else {
        m_cod1->setFocus();
    }
    m_inUscita = false;
}

// Reads the whole mandate type by its code and fills the form. When the read fails or finds no
// row, it returns before touching anything, so the previous state stays on screen.
void AggTpMan::mostraRecord(const QString& codice)
{
    std::optional<TipoMandato> t;
    try {
        t = LeggiTipoMandato(codice);
    } catch (const ErroreDati& x) {
        MsgBox(x.testo(), vbExclamation, windowTitle());
    }
    if (!t)
        return;
    m_caricamento = true;
    pulisciCampi();
    // Kept from the stored record and not from the field, because saving and deleting must name
    // the row exactly as the table holds it.
    m_riga = CodiceMemorizzato{t->codice};
    MettiChiave(m_cod1, t->codice);
    m_txt[1]->setText(t->descrizione.trimmed());
    // A kind or a column out of range shows no choice (item 0).
    m_cmbTipo->setCurrentIndex(t->tipo >= 0 ? t->tipo + 1 : 0);
    m_cmbMappa->setCurrentIndex(t->colonna >= 0 ? t->colonna : 0);
    m_caricamento = false;
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->show();
    setWindowTitle(QStringLiteral("VARIAZIONE TIPI MANDATI"));
    m_cod1->setEnabled(false);
}

// Steps from the text in the key field, forward for 0 and backward otherwise. From the blank key a
// backward step is ignored. Closing the headings panel first drops any headings typed but not
// confirmed.
void AggTpMan::muovi(int verso)
{
    chiudiTitoli();
    m_ricercaInCorso = true;
    std::optional<RigaCodice> r;
    try {
        r = verso == 0 ? CodiceTabellaSuccessivo(m_tabella, m_cod1->text())
                       : CodiceTabellaPrecedente(m_tabella, m_cod1->text());
    } catch (const ErroreDati& x) {
        MsgBox(x.testo(), vbExclamation, windowTitle());
    }
    if (r && !(verso == 1 && m_cod1->text().trimmed().isEmpty()))
        mostraRecord(r->codice);
    m_ricercaInCorso = false;
}

// Common way back to key entry, with the key to leave in the field: the saved code after a save,
// so that the next step starts from it, or a blank after a delete or a cancel. m_riga is emptied
// first, or a code typed next could be written over the old row.
void AggTpMan::dopoComando(const QString& chiave)
{
    m_riga.reset();
    m_cod1->setText(chiave);
    m_cod1->setEnabled(true);
    m_caricamento = true;
    pulisciCampi();
    m_caricamento = false;
    m_cod1->setFocus();
    entrata();
}

void AggTpMan::comando(int indice)
{
    chiudiTitoli();
    switch (indice) {
    case 0:
        m_pulsantePremuto = true;
        accept();
        return;
    case 1: {
        if (m_cmbTipo->currentIndex() <= 0) {
            // Set around the box so that uscita() and eventFilter() ignore the focus changes it
            // causes, and cleared before the focus goes to the list to be filled in.
            m_pulsantePremuto = true;
            MsgBox(QStringLiteral("INDICARE IL TIPO MANDATO"), vbOKOnly + vbCritical,
                   titoloMessaggio(QStringLiteral(" -ERRORE")));
            m_pulsantePremuto = false;
            m_cmbTipo->setFocus();
            return;
        }
        // The column list has no choice right after the headings changed.
        if (m_cmbMappa->currentIndex() < 0) {
            m_pulsantePremuto = true;
            MsgBox(QStringLiteral("INDICARE LA COLONNA DELLA MAPPA"), vbOKOnly + vbCritical,
                   titoloMessaggio(QStringLiteral(" -ERRORE")));
            m_pulsantePremuto = false;
            m_cmbMappa->setFocus();
            return;
        }
        TipoMandato t;
        // The row shown is written, whatever other shape of its code the
        // table holds.
        const CodiceIndicato codice(m_riga, m_cod1->text());
        t.descrizione = m_txt[1]->text();
        // Undoes the shift made in mostraRecord(): item 0 is no choice, so item 1 stores kind 0
        // and item 3 stores kind 2. The column needs no shift: item 4 is column 4.
        t.tipo = m_cmbTipo->currentIndex() - 1;
        t.colonna = m_cmbMappa->currentIndex();
        const Esito e = SalvaTipoMandato(codice, t);
        // A failed save keeps the fields and the row as they are, so the user can correct them and
        // try again.
        if (!e) {
            MsgBox(e.testo(), vbExclamation, windowTitle());
            return;
        }
        dopoComando(codice.inCasella());
        return;
    }
    case 2:
        if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL TIPO"), vbYesNo + vbQuestion + vbDefaultButton2,
                   titoloMessaggio(QStringLiteral(" -ELIMINAZIONE")))
            != vbYes)
            return;
        // A delete that fails is reported, yet the form still goes back to the blank key.
        if (!EliminaCodiceTabella(m_tabella, CodiceIndicato(m_riga, m_cod1->text())))
            MsgBox(QStringLiteral("NON CANCELLO ") + m_cod1->text().trimmed(), vbOKOnly, kNomeProdotto);
        dopoComando(QStringLiteral(" "));
        return;
    // The remaining button cancels: edits not saved are dropped and key entry starts again.
    default:
        dopoComando(QStringLiteral(" "));
        return;
    }
}

// Works only from key entry. The picker exchanges values through statoCore(), so the typed code is
// put there before it opens and the description is emptied, or an older pick could show up here. A
// pick fills only the key and the description; the kind and the column are read when uscita()
// looks the code up.
void AggTpMan::cerca()
{
    if (!m_cod1->isEnabled() || m_campoCorrente != -1)
        return;
    m_ricercaInCorso = true;
    StatoCore& sc = statoCore();
    // The search lists this window's own table, whatever another opener
    // left in gsNomeTabella.
    sc.gsNomeTabella = kTabella;
    sc.gsCodiceScelto = m_cod1->text().trimmed();
    sc.gsDescrizioneScelta.clear();
    GesTabel::Apri(this, kTabella);
    // The row picked, by its stored key.
    if (!sc.gsCodiceScelto.trimmed().isEmpty())
        MettiChiave(m_cod1, sc.gsCodiceScelto);
    m_txt[1]->setText(sc.gsDescrizioneScelta);
    m_cod1->setFocus();
    m_ricercaInCorso = false;
}

// With the panel shown, the current field moves round slots 2 to 11: Up from 2 goes to 11, Down
// from 11 goes to 2. Coming from outside that range, Up starts at 11 and other keys at 2. With the
// panel hidden the target is slot 1.
bool AggTpMan::tastoCampo(QLineEdit* campo, int tasto)
{
    if (campo == m_cod1 || !campo)
        return ModuloRecord::tastoCampo(campo, tasto);
    // Enter counts as Down; the arrows step through the headings while their
    // panel is shown, else back to the description.
    int n = m_campoCorrente;
    if (!m_picture1->isHidden()) {
        if (tasto == Qt::Key_Up)
            n = n <= 2 ? 11 : n - 1;
        else
            n = n >= 11 || n < 2 ? 2 : n + 1;
    } else {
        n = 1;
    }
    m_campoCorrente = n;
    m_txt[size_t(n)]->setFocus(Qt::OtherFocusReason);
    m_txt[size_t(n)]->selectAll();
    return true;
}

// Notes which text field has the focus. Leaving -1 in m_campoCorrente turns cerca() off until
// entrata() restores it. The event is still passed to the base class, so the field handles its
// focus as usual.
bool AggTpMan::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && !m_pulsantePremuto) {
        for (int i = 1; i <= 11; ++i) {
            if (o != m_txt[size_t(i)])
                continue;
            m_ricercaInCorso = false;
            m_campoCorrente = i;
            for (QPushButton* b : m_muoviti)
                b->hide();
            m_panel1->setText(kUndiciSpazi);
            m_txt[size_t(i)]->selectAll();
        }
    }
    return ModuloRecord::eventFilter(o, e);
}

// Reads the headings from the settings file at each opening, so edits left unconfirmed the time
// before do not come back.
void AggTpMan::apriTitoli()
{
    m_caricamento = true;
    const QString ini = percorsi().gsFileIni;
    for (int n = 1; n <= 10; ++n)
        m_txt[size_t(n + 1)]->setText(IntestazioneColonnaMappa(ini, n));
    m_caricamento = false;
    m_campi->hide();
    m_picture1->show();
    adjustSize();
    m_txt[2]->setFocus();
}

void AggTpMan::confermaTitoli()
{
    const QString ini = percorsi().gsFileIni;
    // Refilling loses the chosen column, and a QComboBox selects item 0 when the first item enters
    // an empty list. Without the -1 set after the loop, a save would quietly store column 0; with
    // it, comando(1) asks for a column.
    m_cmbMappa->clear();
    m_cmbMappa->addItem(VoceColonnaMappa(0, QString()));
    for (int n = 1; n <= 10; ++n) {
        const QString t = m_txt[size_t(n + 1)]->text().trimmed();
        // Written one heading at a time and trimmed, so the list shows the same text that was
        // stored.
        ScriviIntestazioneColonnaMappa(ini, n, t);
        m_cmbMappa->addItem(VoceColonnaMappa(n, t));
    }
    // Rebuilt with no column chosen.
    m_cmbMappa->setCurrentIndex(-1);
    chiudiTitoli();
}

void AggTpMan::chiudiTitoli()
{
    // muovi() and comando() call this whether or not the panel is open; the early return spares
    // them a needless resize. isHidden() looks at the panel's own state, not at whether the window
    // is on screen.
    if (m_picture1->isHidden())
        return;
    m_picture1->hide();
    m_campi->show();
    adjustSize();
}

} // namespace vestra
