/*
 * Edits the rows of one product grouping, one code after another, without closing between them.
 * prepara() runs once, at the first show, and needs m_qualeGruppo in place by then. entraCodice()
 * starts the wait for a code, which comes from typing, from the list or from the + and - buttons;
 * esciCodice() or muoviti() then brings up the row, or esciCodice() starts an insertion.
 * conferma(), elimina() and annulla() end in finale(), which goes back to waiting. m_listaAperta
 * holds the lookup back while the focus goes to the list or to a navigation button.
 */
#include "mandates/products/ui/AggGruppi.h"

#include "core/ui/CasellaCodice.h"
#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "mandates/products/TabellaGruppi.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/GesTabX.h"

#include <QEvent>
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
const QString kTestoColore = QStringLiteral("Colore del gruppo");
// The background of a field with an F4 list.
const QColor kEvidenza(255, 255, 192);
} // namespace

// Builds the widgets only. What depends on the grouping, such as the title and the table, is left
// to prepara().
AggGruppi::AggGruppi(QWidget* parent)
    : EditorTabellaProdotti(parent)
{
    setObjectName(QStringLiteral("AggGruppi"));
    auto* lay = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    auto* lcod = new QLabel(QStringLiteral("Codice"), this);
    lcod->setObjectName(QStringLiteral("Lcod"));
    griglia->addWidget(lcod, 0, 0);
    creaCodice(1);
    QPalette p = m_cod1->palette();
    p.setColor(QPalette::Base, kEvidenza);
    m_cod1->setPalette(p);
    m_cod1->setMaximumWidth(m_cod1->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 16);
    griglia->addWidget(m_cod1, 0, 1, Qt::AlignLeft);
    auto* ldesc = new QLabel(QStringLiteral("Descrizione"), this);
    ldesc->setObjectName(QStringLiteral("Ldesc"));
    griglia->addWidget(ldesc, 1, 0);
    griglia->addWidget(creaTesto1(30), 1, 1);
    auto* lcol = new QLabel(QStringLiteral("Colore"), this);
    lcol->setObjectName(QStringLiteral("LbColor(1)"));
    griglia->addWidget(lcol, 2, 0);
    griglia->addWidget(creaColore(kTestoColore), 2, 1);
    griglia->setColumnStretch(1, 1);
    lay->addLayout(griglia);

    auto* riga = new QHBoxLayout;
    m_cmdv[1] = creaPulsante(1, QStringLiteral("&CONFERMA"));
    m_cmdv[2] = creaPulsante(2, QStringLiteral("&ELIMINA"));
    m_cmdv[3] = creaPulsante(3, QStringLiteral("&ANNULLA"));
    m_cmdv[0] = creaPulsante(0, QStringLiteral("&USCITA"));
    // Index 0 is "+", the next code, and index 1 is "-", the previous one; the layout below puts
    // "-" on the left. The event filter is what lets these buttons take the focus without starting
    // a lookup.
    for (int i = 0; i < 2; ++i) {
        m_muoviti[i] = new QPushButton(i == 0 ? QStringLiteral("&+  >") : QStringLiteral("&-  <"), this);
        m_muoviti[i]->setObjectName(QStringLiteral("Muoviti(%1)").arg(i));
        m_muoviti[i]->setAutoDefault(false);
        m_muoviti[i]->installEventFilter(this);
        connect(m_muoviti[i], &QPushButton::clicked, this, [this, i] { muoviti(i == 0); });
    }
    riga->addWidget(m_muoviti[1]);
    riga->addWidget(m_muoviti[0]);
    riga->addStretch();
    riga->addWidget(m_cmdv[1]);
    riga->addWidget(m_cmdv[2]);
    riga->addWidget(m_cmdv[3]);
    riga->addWidget(m_cmdv[0]);
    lay->addLayout(riga);
    lay->addWidget(creaBarraStato());

    connect(m_cmdv[1], &QPushButton::clicked, this, &AggGruppi::conferma);
    connect(m_cmdv[2], &QPushButton::clicked, this, &AggGruppi::elimina);
    connect(m_cmdv[3], &QPushButton::clicked, this, &AggGruppi::annulla);
    connect(m_cmdv[0], &QPushButton::clicked, this, [this] {
        setSaltaControllo(true);
        m_listaAperta = false;
        reject();
    });
    resize(600, sizeHint().height());
}

// The grouping as shown in the titles: "2" gives "(2)", the first grouping gives nothing.
QString AggGruppi::marca() const
{
    return m_qualeGruppo.isEmpty() ? QString() : QStringLiteral("(") + m_qualeGruppo + QStringLiteral(")");
}

void AggGruppi::prepara()
{
    if (m_preparata)
        return;
    m_preparata = true;
    RipristinaFinestra(this, true);
    // The colour table may be missing. The editor then still works: groups show colour 0, and
    // conferma() passes no colour, so SalvaGruppo() leaves ColoriGrp alone.
    m_coloriAperti = db().isOpen() && db().hasTable(QStringLiteral("ColoriGrp"));
    statoCore().gsNomeTabella = TabellaGruppi(m_qualeGruppo);
    ApriTabellaGruppi();
    if (!m_tabellaAperta)
        m_btxt2->hide();
    m_btxt2->clear();
    setSaltaControllo(false);
    m_listaAperta = false;
    m_campoAttivo = -1;
    PulisciCampiGruppo();
    setWindowTitle(QStringLiteral("GESTIONE GRUPPI DI PRODOTTI  ") + marca());
    // Button 0, the exit, is left out and stays usable.
    for (int i = 1; i <= 3; ++i)
        m_cmdv[i]->setEnabled(false);
}

void AggGruppi::ApriTabellaGruppi()
{
    // The grouping is checked before its table because TabellaGruppi() gives TabGruppi for an
    // unknown value, and the window would open on the wrong grouping.
    for (;;) {
        // Only the two groupings' tables are ever opened here.
        if (QualeGruppoValido(m_qualeGruppo) && db().isOpen() && db().hasTable(TabellaGruppi(m_qualeGruppo))) {
            m_tabellaAperta = true;
            return;
        }
        const int r = MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'GRUPPI'\n3011: ")
                                 + (db().lastError().isEmpty() ? QStringLiteral("Tabella non trovata") : db().lastError()),
                             vbRetryCancel + vbExclamation, QStringLiteral("ERRORE IN APERTURA TABELLA"));
        if (r != vbRetry)
            return;
    }
}

void AggGruppi::showEvent(QShowEvent* e)
{
    // Read before prepara(), which sets the flag; afterwards the first show could no longer be
    // told from later ones.
    const bool prima = !m_preparata;
    prepara();
    EditorTabellaProdotti::showEvent(e);
    if (!prima)
        return;
    if (!m_tabellaAperta) {
        // Closing waits for the event loop, as the dialog is still being shown at this point.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    m_cod1->setFocus(Qt::OtherFocusReason);
    entraCodice();
}

int AggGruppi::contaRecord()
{
    try {
        return ContaGruppi(m_qualeGruppo);
    } catch (const ErroreDati&) {
        // The count is only for pannelli(); a failed read shows as 0 and does not block the
        // window.
        return 0;
    }
}

void AggGruppi::entraCodice()
{
    m_listaAperta = false;
    setSaltaControllo(false);
    m_stato = Stato::AttesaCodice;
    m_riga.reset();
    setWindowTitle(QStringLiteral("GESTIONE GRUPPI DI PRODOTTI  ") + marca());
    for (int i = 1; i <= 3; ++i)
        m_cmdv[i]->setEnabled(false);
    // Stepping is open while a code is awaited; esciCodice() and the focus reaching the
    // description close it.
    m_muoviti[0]->setEnabled(true);
    m_muoviti[1]->setEnabled(true);
    pannelli(true, contaRecord());
    m_cod1->selectAll();
}

// Looks up the code in the box. It returns at once while the list or a navigation button has the
// focus, and while a lookup is already under way, because its message boxes take the focus too.
void AggGruppi::esciCodice()
{
    if (m_listaAperta || m_inRicerca)
        return;
    m_inRicerca = true;
    pannelli(false, contaRecord());
    m_muoviti[0]->setEnabled(false);
    m_muoviti[1]->setEnabled(false);
    const QString digitato = m_cod1->text().trimmed();
    if (digitato.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE UN GRUPPO"), vbOKOnly, titoloProgramma() + QStringLiteral(" -CODICE"));
        // Lowered before the focus goes back, so that leaving the field again starts a fresh
        // lookup.
        m_inRicerca = false;
        m_cod1->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // As typed: a shape stored exactly so is the row named.
        if (const auto trovato = CercaCodiceGruppo(m_qualeGruppo, m_cod1->text())) {
            MostraGruppo(*trovato);
        } else if (MsgBox(QStringLiteral("GRUPPO INESISTENTE: INSERISCI"), vbYesNo + vbQuestion + vbDefaultButton2,
                          titoloProgramma() + QStringLiteral(" -INSERIMENTO"))
                   == vbYes) {
            m_stato = Stato::Inserimento;
            // With no stored row, conferma() names the group by the text in the code box, which is
            // locked below for that reason.
            m_riga.reset();
            mostraColore(0, kTestoColore);
            m_cmdv[1]->setEnabled(true);
            m_cmdv[2]->setEnabled(false);
            m_cmdv[3]->setEnabled(true);
            setWindowTitle(QStringLiteral("INSERIMENTO GRUPPI PRODOTTI  ") + marca());
            m_cod1->setEnabled(false);
            m_btxt1->clear();
        } else {
            // Insertion refused: the state is still AttesaCodice and the typed code stays in the
            // box to be corrected.
            m_inRicerca = false;
            m_cod1->setFocus(Qt::OtherFocusReason);
            return;
        }
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbCritical);
    }
    m_inRicerca = false;
}

void AggGruppi::MostraGruppo(const QString& codice)
{
    // The row is read first, so that a failure or a vanished row leaves the boxes as they were.
    // Both the lookup and the + and - buttons come through here.
    const auto r = LeggiGruppo(m_qualeGruppo, codice);
    if (!r)
        return;
    PulisciCampiGruppo();
    m_riga = CodiceMemorizzato{r->codice};
    MettiChiave(m_cod1, r->codice);
    m_btxt1->setText(r->descrizione);
    m_stato = Stato::Variazione;
    for (int i = 1; i <= 3; ++i)
        m_cmdv[i]->setEnabled(true);
    setWindowTitle(QStringLiteral("VARIAZIONE GRUPPI PRODOTTI  ") + marca());
    m_cod1->setEnabled(false);
    // Without the colour table, or without a stored colour, the group is shown with colour 0.
    mostraColore(m_coloriAperti ? r->colore.value_or(0) : 0, kTestoColore);
}

void AggGruppi::PulisciCampiGruppo()
{
    m_btxt1->setText(QStringLiteral(" "));
    m_btxt2->setText(QStringLiteral(" "));
}

void AggGruppi::elencoCodici()
{
    // The list only serves to choose a code: once a group is shown the box is disabled, and the
    // request does nothing.
    if (m_cod1->isEnabled() && m_cod1->hasFocus())
        ApriElencoGruppi();
}

// gsCodiceScelto works both ways: it carries the typed code to the list, and what it holds
// afterwards is taken as the choice. m_listaAperta stays up meanwhile, since the list takes the
// focus from the code field.
void AggGruppi::ApriElencoGruppi()
{
    m_listaAperta = true;
    statoCore().gsCodiceScelto = m_cod1->text().trimmed();
    statoCore().gsDescrizioneScelta.clear();
    {
        // The inner block destroys the list before the shared values are set again and read.
        GesTabX lista(this);
        lista.setPlTipo(QStringLiteral("GRUP"));
        lista.setPlQualeGruppo(m_qualeGruppo);
        lista.exec();
    }
    statoCore().gsNomeTabella = TabellaGruppi(m_qualeGruppo);
    // Lowered before the choice is handled; otherwise esciCodice() would return without looking it
    // up.
    m_listaAperta = false;
    const QString scelto = statoCore().gsCodiceScelto;
    if (!scelto.trimmed().isEmpty()) {
        MettiChiave(m_cod1, scelto);
        // Moving on runs the code's lookup.
        if (m_cod1->hasFocus())
            m_btxt1->setFocus(Qt::TabFocusReason);
        else
            esciCodice();
    } else {
        // gsDescrizioneScelta was cleared before the list opened, so nothing from an earlier
        // choice can appear here.
        m_btxt1->setText(statoCore().gsDescrizioneScelta);
    }
}

// Steps from the code in the box and leaves the buttons enabled, so pressing on browses the table.
// With A, C and F stored and an empty box, "+" shows A, then C, then F; one more press finds
// nothing and F stays shown.
void AggGruppi::muoviti(bool avanti)
{
    try {
        const QString attuale = m_cod1->text().trimmed();
        const auto trovato = avanti ? GruppoSuccessivo(m_qualeGruppo, attuale) : GruppoPrecedente(m_qualeGruppo, attuale);
        if (trovato)
            MostraGruppo(*trovato);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbCritical);
    }
}

bool AggGruppi::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_muoviti[0] || o == m_muoviti[1]) {
        // Going for a navigation button leaves the code field without a lookup.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::FocusIn)
            m_listaAperta = true;
        else if (e->type() == QEvent::FocusOut)
            m_listaAperta = false;
        // Goes straight to QDialog, so the filter of EditorTabellaProdotti does not see the events
        // of these two buttons.
        return QDialog::eventFilter(o, e);
    }
    // Reaching the description means the group is being edited: stepping is switched off, as it
    // would replace the text being typed. entraCodice() switches it on again.
    if (o == m_btxt1 && e->type() == QEvent::FocusIn && !saltaControllo()) {
        m_listaAperta = false;
        m_muoviti[0]->setEnabled(false);
        m_muoviti[1]->setEnabled(false);
    }
    return EditorTabellaProdotti::eventFilter(o, e);
}

// Common end of a save, a deletion and a cancel. The code box is enabled first because a disabled
// widget cannot take the focus; entraCodice() then drops the row and resets the state.
void AggGruppi::finale()
{
    m_cod1->setEnabled(true);
    PulisciCampiGruppo();
    m_cod1->setFocus(Qt::OtherFocusReason);
    entraCodice();
}

// Serves both insertion and change: m_riga names the row shown, and when it is empty the typed
// code is used. After a refused write the window keeps its state and contents, so the user can try
// again.
void AggGruppi::conferma()
{
    if (m_stato == Stato::AttesaCodice)
        return;
    const std::optional<qint64> col = m_coloriAperti ? std::optional<qint64>(colore()) : std::nullopt;
    // The row shown is written, whatever other shape of its code the table
    // holds.
    const Esito esito = SalvaGruppo(m_qualeGruppo, CodiceIndicato(m_riga, m_cod1->text()), m_btxt1->text(), col);
    if (!esito) {
        MsgBox(esito.testo(), vbCritical, titoloProgramma());
        return;
    }
    finale();
}

void AggGruppi::elimina()
{
    if (m_stato != Stato::Variazione)
        return;
    // Enter alone answers "No", the default button.
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL GRUPPO"), vbYesNo + vbQuestion + vbDefaultButton2,
               titoloProgramma() + QStringLiteral(" -ELIMINAZIONE"))
        != vbYes)
        return;
    const Esito esito = EliminaGruppo(m_qualeGruppo, CodiceIndicato(m_riga, m_cod1->text()));
    if (!esito) {
        MsgBox(esito.testo(), vbOKOnly, titoloProgramma());
        return;
    }
    // The deleted code is taken out of the box, so that the next lookup does not start from it.
    m_cod1->setText(QStringLiteral(" "));
    finale();
}

// Writes nothing: the edits are dropped along with the code, and the window waits for another one.
void AggGruppi::annulla()
{
    m_cod1->setText(QStringLiteral(" "));
    finale();
}

} // namespace vestra
