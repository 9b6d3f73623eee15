/*
 * Edits one row of TabCategorie in a dialog: insertion, change or deletion. The first show runs
 * attiva(), which takes the code left in gsCodiceScelto or waits for a typed one. esciCodice()
 * looks the code up and moves m_stato from AttesaCodice to Variazione, with m_riga holding the
 * stored key, or to Inserimento, with m_riga empty. conferma() and elimina() check that state,
 * pass m_riga and the text of the code box to TabellaCategorie, and close the dialog once the
 * write succeeds.
 */
#include "mandates/products/ui/AggCateg.h"

#include "core/ui/CasellaCodice.h"
#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "mandates/products/TabellaCategorie.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/ListeCombo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vestra {

namespace {
const QString kTestoColore = QStringLiteral("Colore della Categoria");

QLabel* etichetta(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    return l;
}
} // namespace

AggCateg::AggCateg(QWidget* parent)
    : EditorTabellaProdotti(parent)
{
    setObjectName(QStringLiteral("AggCateg"));
    setWindowTitle(QStringLiteral("GESTIONE CATEGORIE DI PRODOTTI"));

    auto* lay = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    griglia->addWidget(etichetta(this, QStringLiteral("Lcod"), QStringLiteral("Codice")), 0, 0);
    griglia->addWidget(creaCodice(40), 0, 1);
    griglia->addWidget(etichetta(this, QStringLiteral("Label2(2)"),
                                 QStringLiteral("Totalizzatore in Situazione per Cliente")), 1, 0);
    creaTesto1(1);
    m_btxt1->setMaximumWidth(m_btxt1->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    griglia->addWidget(m_btxt1, 1, 1, Qt::AlignLeft);
    griglia->addWidget(etichetta(this, QStringLiteral("Label2(1)"), QStringLiteral("Svincolata dagli Indici / Titolo")),
                       2, 0);
    m_cmbSvInd = new QComboBox(this);
    m_cmbSvInd->setObjectName(QStringLiteral("cmbSvInd"));
    griglia->addWidget(m_cmbSvInd, 2, 1);
    griglia->addWidget(etichetta(this, QStringLiteral("Label3(3)"),
                                 QStringLiteral("Buoni/Cattivi per prodotti ripartiti")), 3, 0);
    m_cmbBuoniCattivi = new QComboBox(this);
    m_cmbBuoniCattivi->setObjectName(QStringLiteral("cmbBuoniCattivi"));
    griglia->addWidget(m_cmbBuoniCattivi, 3, 1);
    griglia->addWidget(etichetta(this, QStringLiteral("LbColor(1)"), QStringLiteral("Colore")), 4, 0);
    griglia->addWidget(creaColore(kTestoColore), 4, 1);
    griglia->setColumnStretch(1, 1);
    lay->addLayout(griglia);

    auto* riga = new QHBoxLayout;
    // The index tells which command a button is, not where it stands: 0 is the exit, though it is
    // created and placed last.
    m_cmdv[1] = creaPulsante(1, QStringLiteral("&CONFERMA"));
    m_cmdv[2] = creaPulsante(2, QStringLiteral("&ELIMINA"));
    m_cmdv[0] = creaPulsante(0, QStringLiteral("&USCITA"));
    riga->addWidget(m_cmdv[1]);
    riga->addWidget(m_cmdv[2]);
    riga->addStretch();
    riga->addWidget(m_cmdv[0]);
    lay->addLayout(riga);
    lay->addWidget(creaBarraStato());

    connect(m_cmdv[1], &QPushButton::clicked, this, &AggCateg::conferma);
    connect(m_cmdv[2], &QPushButton::clicked, this, &AggCateg::elimina);
    connect(m_cmdv[0], &QPushButton::clicked, this, [this] {
        setSaltaControllo(true);
        reject();
    });

    resize(560, sizeHint().height());
    RipristinaFinestra(this, true);
    ApriTabellaCategorie();
    if (!m_tabellaAperta)
        m_btxt2->hide();
    m_btxt2->clear();
    // The order is fixed: MostraCategoria() and esciCodice() select these items by position (0 =
    // S, 1 = N, 2 = T), and conferma() stores the first letter of the chosen one.
    m_cmbSvInd->addItems({QStringLiteral("S=Si"), QStringLiteral("N=No"), QStringLiteral("T=Titolo")});
    CaricaBuoniCattivi(m_cmbBuoniCattivi);
    // Must follow the filling of the combos: adding items to an empty QComboBox selects the first
    // one, and this puts both back to no choice.
    PulisciCampiCategoria();
    m_cmdv[1]->setEnabled(false);
    m_cmdv[2]->setEnabled(false);
}

// Asks again until the table is there or the user gives up. Giving up leaves m_tabellaAperta
// false, and attiva() then closes the dialog.
void AggCateg::ApriTabellaCategorie()
{
    for (;;) {
        if (db().isOpen() && db().hasTable(QStringLiteral("TabCategorie"))) {
            m_tabellaAperta = true;
            return;
        }
        const int r = MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'CATEGORIE'\n3011: ")
                                 + (db().lastError().isEmpty() ? QStringLiteral("Tabella non trovata") : db().lastError()),
                             vbRetryCancel + vbExclamation, QStringLiteral("ERRORE IN APERTURA TABELLA"));
        if (r != vbRetry)
            return;
    }
}

void AggCateg::showEvent(QShowEvent* e)
{
    EditorTabellaProdotti::showEvent(e);
    // A window can get several show events in its life; the preset code is taken on the first one
    // only.
    if (!m_attivata) {
        m_attivata = true;
        attiva();
    }
}

void AggCateg::attiva()
{
    if (!m_tabellaAperta) {
        // This runs inside the show event, so the closing is put off until control is back in the
        // event loop.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    const QString preset = statoCore().gsCodiceScelto;
    statoCore().gsCodiceScelto.clear();
    // A preset code goes through the same lookup as a typed one, so one that begins no stored code
    // starts an insertion.
    if (!preset.isEmpty()) {
        m_cod1->setText(preset);
        esciCodice();
        if (m_btxt1->isEnabled())
            m_btxt1->setFocus(Qt::TabFocusReason);
    } else {
        m_cod1->setFocus(Qt::OtherFocusReason);
        // Called directly, so that the waiting state does not depend on when the focus event
        // arrives.
        entraCodice();
    }
}

// The count only feeds pannelli(), so a failed read counts as 0 here instead of stopping the user;
// the lookup reports its own errors.
int AggCateg::contaRecord()
{
    try {
        return ContaCategorie();
    } catch (const ErroreDati&) {
        return 0;
    }
}

void AggCateg::entraCodice()
{
    setSaltaControllo(false);
    m_stato = Stato::AttesaCodice;
    // Forgets the row shown before, so that no later command can act on its key.
    m_riga.reset();
    setWindowTitle(QStringLiteral("GESTIONE CATEGORIE DI PRODOTTI"));
    m_cmdv[1]->setEnabled(false);
    m_cmdv[2]->setEnabled(false);
    pannelli(true, contaRecord());
    m_cod1->selectAll();
}

// Turns the code in the box into a shown row or a new record. m_inRicerca blocks a second run
// while a message box is open, since the box takes the focus and runs its own event loop. Each way
// out after it is raised must lower it, or later lookups would return at once.
void AggCateg::esciCodice()
{
    if (m_inRicerca)
        return;
    m_inRicerca = true;
    pannelli(false, contaRecord());
    const QString digitato = m_cod1->text().trimmed();
    if (digitato.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE UNA CATEGORIA"), vbOKOnly, titoloProgramma() + QStringLiteral(" -CODICE"));
        m_inRicerca = false;
        m_cod1->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // As typed: a shape stored exactly so is the row named.
        if (const auto trovato = CercaCodiceCategoria(m_cod1->text())) {
            MostraCategoria(*trovato);
        } else {
            // Clears first, then sets the type: the other way round the "N=No" choice would be
            // lost. The class stays unchosen, which makes conferma() ask for it.
            PulisciCampiCategoria();
            // A new category is normal unless chosen otherwise: what the box
            // shows is what is stored.
            m_cmbSvInd->setCurrentIndex(1);
            m_caricate.nuovo();
            m_stato = Stato::Inserimento;
            m_riga.reset();
            mostraColore(0, kTestoColore);
            m_cmdv[1]->setEnabled(true);
            m_cmdv[2]->setEnabled(false);
            setWindowTitle(QStringLiteral("INSERIMENTO CATEGORIE DI PRODOTTI"));
            // Clearing the fields left one blank in this box, and conferma() stores its text as it
            // stands.
            m_btxt1->clear();
            // The code as it will be stored, without the blanks typed around it.
            m_cod1->setText(digitato);
            m_cod1->setEnabled(false);
        }
    } catch (const ErroreDati& e) {
        // A failed read throws before the state changes, so the window still awaits a code and
        // conferma() does nothing.
        MsgBox(e.testo(), vbCritical);
    }
    m_inRicerca = false;
}

void AggCateg::MostraCategoria(const QString& codice)
{
    // Read before any box is touched: a row that has vanished or a failed read leaves the window
    // as it was.
    const auto r = LeggiCategoria(codice);
    if (!r)
        return;
    PulisciCampiCategoria();
    m_riga = CodiceMemorizzato{r->codice};
    MettiChiave(m_cod1, r->codice);
    m_btxt1->setText(r->totale);
    m_stato = Stato::Variazione;
    m_cmdv[1]->setEnabled(true);
    m_cmdv[2]->setEnabled(true);
    setWindowTitle(QStringLiteral("VARIAZIONE CATEGORIE DI PRODOTTI"));
    m_cod1->setEnabled(false);
    mostraColore(r->colore, kTestoColore);
    const QString tipo = r->tipo.isEmpty() ? QStringLiteral("N") : r->tipo;
    // "S" gives 0 and "T" gives 2; "N", an empty type and any other stored letter, such as "X",
    // give 1.
    m_tipoCaricato = tipo == QLatin1String("S") ? 0 : tipo == QLatin1String("T") ? 2 : 1;
    m_cmbSvInd->setCurrentIndex(m_tipoCaricato);
    const QString bc = r->buoniCattivi.isEmpty() ? QStringLiteral(" ") : r->buoniCattivi;
    // The class is matched on its first character: "7" selects the first item that starts with 7.
    // With no match nothing is selected, and conferma() will not go on until a class is chosen.
    int scelta = -1;
    for (int i = 0; i < m_cmbBuoniCattivi->count(); ++i)
        if (m_cmbBuoniCattivi->itemText(i).left(1) == bc.left(1)) {
            scelta = i;
            break;
        }
    m_cmbBuoniCattivi->setCurrentIndex(scelta);
    // Taken once the boxes are filled, since conferma() compares with this state; taken earlier,
    // the filling itself would pass for a change by the user.
    m_caricate.carica({m_btxt1, m_cmbSvInd, m_cmbBuoniCattivi});
    // The colour is not among the boxes handed to m_caricate, so it is kept and compared apart.
    m_coloreCaricato = r->colore;
}

void AggCateg::PulisciCampiCategoria()
{
    m_btxt1->setText(QStringLiteral(" "));
    m_btxt2->setText(QStringLiteral(" "));
    m_cmbSvInd->setCurrentIndex(-1);
    m_cmbBuoniCattivi->setCurrentIndex(-1);
}

void AggCateg::conferma()
{
    if (m_stato == Stato::AttesaCodice)
        return;
    // A class is chosen, never taken by default: "0" would leave the
    // category's products out of every valuation without a word.
    if (m_cmbBuoniCattivi->currentIndex() < 0) {
        MsgBox(QStringLiteral("INDICARE BUONI/CATTIVI"), vbOKOnly, titoloProgramma());
        m_cmbBuoniCattivi->setFocus(Qt::OtherFocusReason);
        return;
    }
    // r.codice stays empty: the code travels separately, as a CodiceIndicato.
    RecordCategoria r;
    r.totale = m_btxt1->text();
    r.tipo = m_cmbSvInd->currentText().left(1);
    // The position in the list is what gets stored, so the fourth item is saved as "3".
    // MostraCategoria() finds it again by its first character, hence item n has to start with the
    // digit n.
    r.buoniCattivi = QString::number(m_cmbBuoniCattivi->currentIndex());
    r.colore = colore();
    ColonneScritte colonne = m_caricate.colonne();
    // These names must be spelled as in SalvaCategoria()'s column list, which is checked against
    // them to decide what an existing row gets.
    m_caricate.segna(colonne, QStringLiteral("Totale"), {m_btxt1});
    m_caricate.segna(colonne, QStringLiteral("Tipo"), {m_cmbSvInd});
    m_caricate.segna(colonne, QStringLiteral("BuoniCattivi"), {m_cmbBuoniCattivi});
    if (r.colore != m_coloreCaricato)
        colonne.aggiungi(QStringLiteral("Colore"));
    // The row shown is written, whatever other shape of its code the table
    // holds.
    const Esito esito = SalvaCategoria(CodiceIndicato(m_riga, m_cod1->text()), r, colonne);
    if (!esito) {
        MsgBox(esito.testo(), vbCritical, titoloProgramma());
        return;
    }
    setSaltaControllo(true);
    accept();
}

void AggCateg::elimina()
{
    if (m_stato != Stato::Variazione)
        return;
    // "No" is the default button, so a plain Enter does not delete.
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA CATEGORIA"), vbYesNo + vbQuestion + vbDefaultButton2,
               titoloProgramma() + QStringLiteral(" -ELIMINAZIONE"))
        != vbYes)
        return;
    const Esito esito = EliminaCategoria(CodiceIndicato(m_riga, m_cod1->text()));
    if (!esito) {
        // Nothing was deleted: the category stays shown.
        MsgBox(esito.testo(), vbOKOnly, titoloProgramma());
        return;
    }
    m_cod1->setText(QStringLiteral(" "));
    setSaltaControllo(true);
    accept();
}

} // namespace vestra
