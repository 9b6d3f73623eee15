/*
 * Runs the one-field code form in two states: key entry, with the code field enabled, and a record
 * shown, with the field disabled and the command buttons visible. uscita() looks the typed code up
 * by its beginning and leads to mostraRecord() or, after a question, to an insert; muovi() reaches
 * mostraRecord() by stepping. A finished insert or delete passes through reimposta(), back to key
 * entry. m_pulsantePremuto and m_inUscita make uscita() do nothing while the form itself causes
 * focus changes.
 */
#include "tables/ui/AggTipi.h"

#include "core/Impostazioni.h"
#include "core/startup/Avvio.h"
#include "core/ui/Geometria.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/ui/RicercaCodice.h"
#include "tables/ui/GesTipi.h"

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

AggTipi::AggTipi(const QString& plTabNome, const QString& plTitolo, const QString& plDesCod, double plPosX,
                 double plPosY, QWidget* parent)
    : AggTipi(plTabNome, plTitolo, plDesCod, plPosX, plPosY, parent, VarianteAggTipi{})
{
}

AggTipi::AggTipi(const QString& plTabNome, const QString& plTitolo, const QString& plDesCod, double plPosX,
                 double plPosY, QWidget* parent, const VarianteAggTipi& variante)
    : ModuloRecord(parent), m_tabNome(plTabNome), m_titolo(plTitolo), m_variante(variante)
{
    setObjectName(m_variante.nome);
    setWindowTitle(m_variante.titoloFisso.isEmpty() ? QStringLiteral("TIPI VARI") : m_variante.titoloFisso);
    auto* principale = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    m_lcod = new QLabel(plDesCod, this);
    m_lcod->setObjectName(QStringLiteral("Lcod"));
    QFont grassetto = m_lcod->font();
    grassetto.setBold(true);
    m_lcod->setFont(grassetto);
    riga->addWidget(m_lcod);
    // Must come before the first use of m_cod1, m_muoviti and m_cmdv, which this constructor does
    // not create itself.
    creaControlli(m_variante.successivo, m_variante.precedente, true);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setBold(true);
    m_cod1->setFont(fisso);
    riga->addWidget(m_cod1);
    riga->addStretch(1);
    principale->addLayout(riga);

    auto* passi = new QHBoxLayout;
    passi->addWidget(m_muoviti[1]);
    passi->addWidget(m_cmdv[3]);
    passi->addWidget(m_muoviti[0]);
    passi->addStretch(1);
    principale->addLayout(passi);
    auto* basso = new QHBoxLayout;
    basso->addWidget(m_cmdv[1]);
    basso->addWidget(m_cmdv[2]);
    basso->addWidget(m_cmdv[0]);
    principale->addLayout(basso);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_pannello = new QLabel(m_statusBar);
    m_pannello->setObjectName(QStringLiteral("Panel1"));
    m_statusBar->addWidget(m_pannello, 1);
    principale->addWidget(m_statusBar);

    // Centring wins over a position. Only when both coordinates are 0 is the saved place used, so
    // (0, 1500) is still a real position and moves the window.
    if (m_variante.centrata) {
        adjustSize();
        CentraForm(this);
    }
    else if (plPosX == 0 && plPosY == 0)
        RipristinaFinestra(this);
    else
        move(twipsToPx(int(plPosX)), twipsToPx(int(plPosY)));

    // On failure the constructor stops here, before the key field is set up, and aperta() stays
    // false.
    m_aperta = apriTabella();
    if (!m_aperta)
        return;
    if (m_variante.titoloFisso.isEmpty())
        setWindowTitle(QStringLiteral("  GESTIONE ") + m_titolo);
    if (m_tabella.lungCodice > 0) {
        m_cod1->setMaxLength(m_tabella.lungCodice);
        // The wider of two measures: for a code of 2 that is 3 * 120 + 30 = 390 twips against the
        // width of "WWW" in the field's font.
        m_cod1->setMinimumWidth(
            std::max(twipsToPx((m_tabella.lungCodice + 1) * 120 + 30),
                     m_cod1->fontMetrics().horizontalAdvance(QString(m_tabella.lungCodice + 1, QLatin1Char('W')))));
    }
    // The resting key is one blank, not an empty text: muovi() steps from it, and uscita() trims
    // it to see that nothing was typed.
    m_cod1->setText(QStringLiteral(" "));
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->hide();
    m_cod1->setFocus();
    entrata();
}

// Asks again after each failure until the table opens or the user gives up; only the latter
// returns false.
bool AggTipi::apriTabella()
{
    for (;;) {
        const Esito e = m_variante.soloPrincipale ? ApriTabellaTipiPrincipale(m_tabNome, m_tabella)
                                                  : ApriTabellaTipi(m_tabNome, m_tabella);
        if (e)
            return true;
        if (MsgBox(e.testo(), vbExclamation + vbRetryCancel, QStringLiteral("ERRORE IN APERTURA TABELLA")) != vbRetry)
            return false;
    }
}

// Returns the buttons, the count and the selection to key entry. If counting fails, the status bar
// shows the previous total.
void AggTipi::entrata()
{
    m_pulsantePremuto = false;
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->hide();
    for (QPushButton* b : m_muoviti)
        b->show();
    try {
        m_recordTotali = ContaTipi(m_tabella);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
    }
    m_pannello->setText(QStringLiteral(" Record totali=") + QString::number(m_recordTotali));
    m_cod1->selectAll();
}

void AggTipi::uscita()
{
    // A disabled field means a record is already shown, so there is nothing to look up. m_inUscita
    // stops a second run when the message boxes below take the focus; each way out must clear it,
    // or later typed codes would be ignored.
    if (m_pulsantePremuto || m_inUscita || !m_cod1->isEnabled())
        return;
    m_inUscita = true;
    m_pannello->setText(QStringLiteral(" Record totali=") + QString::number(m_recordTotali));
    for (QPushButton* b : m_muoviti)
        b->hide();
    const QString digitato = m_cod1->text().trimmed();
    if (digitato.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE UN ") + m_variante.voce, vbOKOnly, titoloMessaggio(QStringLiteral(" -CODICE")));
        m_cod1->setFocus();
        m_inUscita = false;
        return;
    }
    std::optional<QString> trovato;
    try {
        trovato = TipoCheIniziaCon(m_tabella, digitato);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
    }
    // The beginning of a code is enough: typing "AB" can show a stored "ABC". The insert question
    // has No as its default button, so a plain Enter adds nothing.
    if (trovato) {
        mostraRecord(*trovato);
    } else if (MsgBox(m_variante.voce + QStringLiteral(" INESISTENTE: INSERISCI"), vbYesNo + vbQuestion + vbDefaultButton2,
                      titoloMessaggio(QStringLiteral(" -INSERIMENTO")))
               == vbYes) {
        // Inserts the text of the field at once, then goes back to the blank key, since a
        // one-field record has nothing more to fill in.
        comando(1);
    } else {
        m_cod1->setFocus();
    }
    m_inUscita = false;
}

void AggTipi::mostraRecord(const QString& codice)
{
    m_cod1->setText(codice);
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->show();
    // This is what marks a record as shown: uscita() returns early on a disabled field until
    // reimposta() enables it.
    m_cod1->setEnabled(false);
}

// Steps from the text in the field, forward for 0 and backward otherwise. When there is no
// neighbour, the form stays as it is.
void AggTipi::muovi(int verso)
{
    m_pulsantePremuto = true;
    std::optional<QString> c;
    try {
        c = verso == 0 ? TipoSuccessivo(m_tabella, m_cod1->text()) : TipoPrecedente(m_tabella, m_cod1->text());
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation, windowTitle());
    }
    // From the blank key "previous" finds nothing: a code is never below " ".
    if (c && !(verso == 1 && m_cod1->text().trimmed().isEmpty()))
        mostraRecord(*c);
    m_pulsantePremuto = false;
}

void AggTipi::comando(int indice)
{
    switch (indice) {
    case 0:
        // Left set because the window is closing: uscita() must not ask about a half-typed code on
        // the way out.
        m_pulsantePremuto = true;
        accept();
        return;
    case 1: {
        const Esito e = InserisciTipo(m_tabella, m_cod1->text());
        if (!e)
            MsgBox(e.testo(), vbExclamation, windowTitle());
        break;
    }
    case 2: {
        // Anything but Yes returns without reimposta(), so the record stays shown.
        if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL ") + m_variante.voce, vbYesNo + vbQuestion + vbDefaultButton2,
                   titoloMessaggio(QStringLiteral(" -ELIMINAZIONE")))
            != vbYes)
            return;
        const Esito e = EliminaTipo(m_tabella, m_cod1->text());
        if (!e)
            MsgBox(QStringLiteral("NON CANCELLO ") + m_cod1->text().trimmed(), vbOKOnly, kNomeProdotto);
        break;
    }
    default:
        break;
    }
    reimposta();
}

void AggTipi::reimposta()
{
    m_cod1->setText(QStringLiteral(" "));
    // Enabled before setFocus(), because a disabled widget cannot take the focus.
    m_cod1->setEnabled(true);
    m_cod1->setFocus();
    entrata();
}

void AggTipi::cerca()
{
    if (!m_variante.elenco)
        return;
    // Held while the list is open, so that losing the focus to it does not start a lookup of the
    // typed code.
    m_pulsantePremuto = true;
    GesTipi w(m_tabella.nome, windowTitle(), m_tabella.lungCodice, 0, 0, this);
    if (w.aperta())
        w.exec();
    m_pulsantePremuto = false;
}

void AggTipi::Apri(QWidget* opener, const QString& tabella, const QString& titolo, const QString& didascalia,
                   double x, double y)
{
    AggTipi w(tabella, titolo, didascalia, x, y, opener);
    if (w.aperta())
        w.exec();
}

} // namespace vestra
