/*
 * Edits the nation table through a dialog that is always in one of two states. In the code state
 * the code field and the browse buttons are live and confirm, delete and cancel are off; leaving
 * the field looks the code up and either shows the row or offers to insert it. In the data state
 * the code is locked and the five fields can be changed, until confirm, delete or cancel leads
 * back through tornaAlCodice. The changes of state hang on focus events caught in eventFilter, so
 * two guard flags silence the checks whenever the program itself moves the focus. m_riga and
 * m_posizione carry what was read from the row over to the moment it is written.
 */
#include "prices/ui/AggNazioni.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/CasellaCodice.h"
#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MaiuscoloIncollato.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

namespace {

QString titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
}

// As many blanks as the hint " F4=Ricerca" has characters; it takes the hint's place while the
// search cannot be used.
const QString kUndiciSpazi = QString(11, QLatin1Char(' '));

} // namespace

// The closing calls need every button, field and panel to exist, because entraCodice writes to
// them. It is called directly so that the starting state is in place before the window is shown
// and receives any focus event.
AggNazioni::AggNazioni(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AggNazioni"));
    setWindowTitle(QStringLiteral("VARIAZIONE NAZIONI"));
    auto* radice = new QVBoxLayout(this);
    auto* campi = new QGridLayout;
    auto etichetta = [&](const char* nome, const char* testo, int riga) {
        auto* l = new QLabel(QString::fromLatin1(testo), this);
        l->setObjectName(QString::fromLatin1(nome));
        campi->addWidget(l, riga, 0);
    };
    etichetta("Lcod", "Codice", 0);
    m_cod1 = new QLineEdit(this);
    m_cod1->setObjectName(QStringLiteral("Cod1"));
    m_cod1->setMaxLength(3);
    QFont grassetto = m_cod1->font();
    grassetto.setBold(true);
    m_cod1->setFont(grassetto);
    m_cod1->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255,255,192); }"));
    m_cod1->setFixedWidth(m_cod1->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    m_cod1->installEventFilter(this);
    MaiuscoloAncheIncollato(m_cod1);
    campi->addWidget(m_cod1, 0, 1, Qt::AlignLeft);
    // Element 0 is a filler: index i is the field number used by m_btxt, controllaCampo and
    // vaiCampo alike.
    const char* nomi[6] = {"", "Ldesc(0)", "Ldesc(3)", "Label1", "Ldesc(5)", "Ldesc(1)"};
    const char* testi[6] = {"", "Descrizione", "Cod. ISO", "Cod. ISTAT", "aderente EURO", "Gestione cambi"};
    const int lunghezze[6] = {0, 17, 2, 3, 1, 1};
    for (int i = 1; i <= 5; ++i) {
        etichetta(nomi[i], testi[i], i);
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Btxt(%1)").arg(i));
        t->setMaxLength(lunghezze[i]);
        // At least two letters wide: the S/N fields, of length 1, get the width of two "W" plus 12
        // pixels.
        t->setFixedWidth(t->fontMetrics().horizontalAdvance(QLatin1Char('W')) * std::max(lunghezze[i], 2) + 12);
        t->installEventFilter(this);
        MaiuscoloAncheIncollato(t);
        m_btxt[size_t(i)] = t;
        campi->addWidget(t, i, 1, Qt::AlignLeft);
    }
    radice->addLayout(campi);

    auto* comandi = new QHBoxLayout;
    const char* titoli[4] = {"&USCITA", "&CONFERMA", "&ELIMINA", "&ANNULLA"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(titoli[i]), this);
        b->setObjectName(QStringLiteral("Cmdv(%1)").arg(i));
        // In a QDialog push buttons are auto-default unless told otherwise, and Enter could then
        // press one while a field is being filled.
        b->setAutoDefault(false);
        // Pressing a command with the mouse leaves the field unchecked: the
        // confirm checks again.
        b->setFocusPolicy(Qt::TabFocus);
        m_cmdv[size_t(i)] = b;
    }
    const char* sfoglia[2] = {"&+  >", "&-  <"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(sfoglia[i]), this);
        b->setObjectName(QStringLiteral("Muoviti(%1)").arg(i));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        m_muoviti[size_t(i)] = b;
    }
    // The order on screen is not the order of the indexes: exit, index 0, goes last, after the
    // stretch, and "back" stands before "forward".
    comandi->addWidget(m_cmdv[1]);
    comandi->addWidget(m_cmdv[2]);
    comandi->addWidget(m_cmdv[3]);
    comandi->addWidget(m_muoviti[1]);
    comandi->addWidget(m_muoviti[0]);
    comandi->addStretch(1);
    comandi->addWidget(m_cmdv[0]);
    radice->addLayout(comandi);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_pannelli[size_t(i)] = new QLabel(this);
        m_pannelli[size_t(i)]->setObjectName(QStringLiteral("Panel(%1)").arg(i + 1));
        // The index doubles as the stretch factor: the hint panel (0) keeps its own width, the
        // record count (1) takes the rest.
        m_status->addWidget(m_pannelli[size_t(i)], i);
    }
    radice->addWidget(m_status);

    setTabOrder(m_cod1, m_btxt[1]);
    for (int i = 1; i < 5; ++i)
        setTabOrder(m_btxt[size_t(i)], m_btxt[size_t(i + 1)]);

    connect(m_cmdv[0], &QPushButton::clicked, this, [this] {
        // Set before closing, so that the field losing the focus as the window goes is neither
        // checked nor looked up.
        m_guardiaUscita = true;
        reject();
    });
    connect(m_cmdv[1], &QPushButton::clicked, this, [this] { Conferma(); });
    connect(m_cmdv[2], &QPushButton::clicked, this, [this] { Elimina(); });
    connect(m_cmdv[3], &QPushButton::clicked, this, [this] { Annulla(); });
    connect(m_muoviti[0], &QPushButton::clicked, this, [this] { Sfoglia(true); });
    connect(m_muoviti[1], &QPushButton::clicked, this, [this] { Sfoglia(false); });

    RipristinaFinestra(this, true);
    pulisciCampi();
    entraCodice();
    m_cod1->setFocus(Qt::OtherFocusReason);
}

// Modal: returns once the dialog is closed. A null opener gives a window without parent.
void AggNazioni::apri(QWidget* opener)
{
    AggNazioni w(opener ? opener->window() : nullptr);
    w.exec();
}

// Numbered from 1 like the object names: 1 reads m_pannelli[0], and a number outside 1 and 2 gives
// an empty text.
QString AggNazioni::pannello(int i) const
{
    return i >= 1 && i <= 2 ? m_pannelli[size_t(i - 1)]->text() : QString();
}

// ---- States ------------------------------------------------------------------------

void AggNazioni::pulisciCampi()
{
    // Forgets the row shown, so whoever shows another must set m_riga after this call. The code
    // field and m_posizione are left as they are.
    m_riga.reset();
    for (int i = 1; i <= 5; ++i)
        m_btxt[size_t(i)]->setText(i == 2 ? QStringLiteral("  ") : QStringLiteral(" "));
}

void AggNazioni::entraCodice()
{
    // Also the place where both guards are dropped: code that moves the focus here under a guard
    // must call this after the move, not before.
    m_campoAttivo = -1;
    m_guardiaUscita = false;
    m_guardiaSfoglia = false;
    setWindowTitle(QStringLiteral("GESTIONE DELLE NAZIONI"));
    for (int i = 1; i <= 3; ++i)
        m_cmdv[size_t(i)]->setEnabled(false);
    m_muoviti[0]->setEnabled(true);
    m_muoviti[1]->setEnabled(true);
    m_pannelli[0]->setText(QStringLiteral(" F4=Ricerca"));
    try {
        m_pannelli[1]->setText(QStringLiteral(" Record totali=") + QString::number(ContaNazioni()));
    } catch (const ErroreDati& e) {
        // A failed count is only reported; the code can still be typed.
        MsgBox(e.testo(), vbRetryCancel | vbExclamation, QStringLiteral("ERRORE IN APERTURA TABELLA NAZIONI"));
    }
    SelezionaTesto(m_cod1);
}

// Turns a typed code into a row shown, a new row or a return to the code field. Runs from the
// FocusOut of the code field, so every refusal has to bring the focus back through tornaAlCodice.
void AggNazioni::esciCodice()
{
    // Leaving means nothing while the window closes, while browsing or searching moves the focus,
    // or once a row has locked the field.
    if (m_guardiaUscita || m_guardiaSfoglia || !m_cod1->isEnabled())
        return;
    m_pannelli[0]->setText(kUndiciSpazi);
    m_muoviti[0]->setEnabled(false);
    m_muoviti[1]->setEnabled(false);
    m_codiceDigitato = m_cod1->text().trimmed();
    if (m_codiceDigitato.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE UNA NAZIONE"), vbOKOnly, titoloProgramma() + QStringLiteral(" -CODICE"));
        tornaAlCodice();
        return;
    }
    std::optional<Nazione> n;
    try {
        // As typed: a shape stored exactly so is the row named.
        n = CercaNazione(m_cod1->text());
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly | vbCritical);
        tornaAlCodice();
        return;
    }
    if (n) {
        mostra(*n);
        return;
    }
    // "No" is the default button, so a mistyped code followed by Enter inserts nothing.
    if (MsgBox(QStringLiteral("NAZIONE INESISTENTE: INSERISCI"), vbYesNo | vbQuestion | vbDefaultButton2,
               titoloProgramma() + QStringLiteral(" -INSERIMENTO"))
        != vbYes) {
        tornaAlCodice();
        return;
    }
    // A new row has no earlier GesCmb: with 0 here, an "S" in the last field makes Conferma store
    // kGesCmbNuova.
    m_posizione = 0;
    m_riga.reset();
    m_cmdv[1]->setEnabled(true);
    m_cmdv[3]->setEnabled(true);
    m_cmdv[2]->setEnabled(false);
    setWindowTitle(QStringLiteral("INSERIMENTO NAZIONI"));
    // Ricerca may have left a description here that does not belong to the new code.
    m_btxt[1]->clear();
    // Disabling a field that has the focus makes Qt move it on while the field still counts as
    // enabled; without the guard that FocusOut would start this look-up a second time.
    m_guardiaSfoglia = true;
    m_cod1->setEnabled(false);
    m_guardiaSfoglia = false;
    if (!m_btxt[1]->hasFocus())
        vaiCampo(1);
}

// Fills the form from a row and locks its code. Called by the look-up and by browsing, which
// differ in the guard they have set.
void AggNazioni::mostra(const Nazione& n)
{
    pulisciCampi();
    // The code as stored, kept apart from the text in the field, so that Conferma and Elimina name
    // this very row.
    m_riga = CodiceMemorizzato{n.codice};
    MettiChiave(m_cod1, n.codice);
    auto oSpazio = [](const QString& t) { return t.isEmpty() ? QStringLiteral(" ") : t; };
    m_btxt[1]->setText(n.descrizione.trimmed());
    m_btxt[2]->setText(oSpazio(n.codiceISO));
    m_btxt[3]->setText(oSpazio(n.codiceISTAT));
    const QString tipo = n.tipoNaz.trimmed().toUpper();
    // Whatever is not "S" is shown as "N": " s" gives S, an empty or unknown value gives N, and
    // confirming writes back what is shown.
    m_btxt[4]->setText(tipo == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"));
    // The field shows only S or N, so the number itself is kept here: 7 appears as "S" and is
    // still 7 when confirmed.
    m_posizione = n.gesCmb;
    m_btxt[5]->setText(m_posizione < 1 ? QStringLiteral("N") : QStringLiteral("S"));
    for (int i = 1; i <= 3; ++i)
        m_cmdv[size_t(i)]->setEnabled(true);
    setWindowTitle(QStringLiteral("VARIAZIONE NAZIONI"));
    // The earlier value is put back at the end, because Sfoglia arrives with the guard up and
    // esciCodice with it down.
    const bool guardia = m_guardiaSfoglia;
    m_guardiaSfoglia = true;
    // The focus moves before the field is disabled, so that it lands on the description and not
    // wherever Qt would send it.
    if (m_cod1->hasFocus())
        vaiCampo(1);
    m_cod1->setEnabled(false);
    m_guardiaSfoglia = guardia;
}

// The way back to the code state from a refusal, a save, a deletion or a cancel. The text of the
// code field stays unless the caller blanked it first.
void AggNazioni::tornaAlCodice()
{
    // Comes before setFocus: a disabled field cannot take the focus.
    m_cod1->setEnabled(true);
    pulisciCampi();
    // The data field being left must not be checked, since its contents have just been blanked.
    // entraCodice drops the guard again, even when the focus was already on the code and no
    // FocusIn comes.
    m_guardiaUscita = true;
    m_cod1->setFocus(Qt::OtherFocusReason);
    entraCodice();
}

// ---- Commands ----------------------------------------------------------------------

int AggNazioni::controllaCampo(int i) const
{
    // Only the two S/N fields have a rule. The result is the number of the wrong field, or 0: an
    // empty field 4 returns 4, while " s" passes.
    if (i != 4 && i != 5)
        return 0;
    const QString t = m_btxt[size_t(i)]->text().trimmed().toUpper();
    return t == QLatin1String("S") || t == QLatin1String("N") ? 0 : i;
}

void AggNazioni::mostraErroreCampo(int errore)
{
    const QString testo = errore == 4 ? QStringLiteral("INDICARE SE ADERENTE ALL'EURO (S/N)")
                                      : QStringLiteral("INDICARE SE SOGGETTA A CAMBIO");
    // The message box takes the focus from the field; unguarded, that could set off the same check
    // and a second message.
    m_guardiaUscita = true;
    MsgBox(testo, vbOKOnly | vbCritical, titoloProgramma() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
    m_guardiaUscita = false;
}

void AggNazioni::Conferma()
{
    // The step can be called from code too, where a disabled button would not stop it.
    if (!m_cmdv[1]->isEnabled())
        return;
    // What is typed is checked again: a row outside both S and N would drop
    // out of the rate list unseen.
    for (int i = 4; i <= 5; ++i) {
        if (const int errore = controllaCampo(i)) {
            mostraErroreCampo(errore);
            vaiCampo(errore);
            return;
        }
    }
    Nazione n;
    n.descrizione = m_btxt[1]->text();
    n.codiceISO = m_btxt[2]->text();
    n.codiceISTAT = m_btxt[3]->text();
    n.tipoNaz = m_btxt[4]->text().trimmed().toUpper();
    // "N" always stores 0. "S" keeps the number the row had, and only a row without one gets
    // kGesCmbNuova: 7 stays 7, 0 becomes kGesCmbNuova.
    if (m_btxt[5]->text().trimmed().toUpper() != QLatin1String("S"))
        n.gesCmb = 0;
    else
        n.gesCmb = m_posizione < 1 ? kGesCmbNuova : m_posizione;
    // The row shown is written, whatever other shape of its code the table
    // holds.
    const Esito e = SalvaNazione(CodiceIndicato(m_riga, m_cod1->text()), n);
    if (!e) {
        MsgBox(e.testo(), vbOKOnly | vbCritical, titoloProgramma());
        // The form stays as typed, so the user can correct it and confirm again.
        return;
    }
    tornaAlCodice();
}

void AggNazioni::Elimina()
{
    if (!m_cmdv[2]->isEnabled())
        return;
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA NAZIONE"), vbYesNo | vbQuestion | vbDefaultButton2,
               titoloProgramma() + QStringLiteral(" -ELIMINAZIONE"))
        != vbYes)
        return;
    const Esito e = EliminaNazione(CodiceIndicato(m_riga, m_cod1->text()));
    // Unlike a failed save, a refused deletion still leads back to the code field once it has been
    // told.
    if (!e)
        MsgBox(e.testo(), vbOKOnly, QCoreApplication::applicationName());
    m_cod1->setText(QStringLiteral(" "));
    tornaAlCodice();
}

void AggNazioni::Annulla()
{
    m_cod1->setText(QStringLiteral(" "));
    tornaAlCodice();
}

// Starts from the text in the code field, which may be a code not in the table. When no adjacent
// row comes back the form is left unchanged.
void AggNazioni::Sfoglia(bool avanti)
{
    if (!m_muoviti[avanti ? 0 : 1]->isEnabled())
        return;
    // mostra takes the focus off the code field; the guard keeps that from looking up the code
    // again.
    m_guardiaSfoglia = true;
    try {
        if (const auto n = NazioneAdiacente(m_cod1->text(), avanti))
            mostra(*n);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly | vbCritical);
    }
}

void AggNazioni::Ricerca()
{
    // F4 reaches this from any field, but the search belongs to the code state alone.
    if (m_campoAttivo != -1 || !m_cod1->isEnabled())
        return;
    m_guardiaSfoglia = true;
    StatoCore& sc = statoCore();
    // These shared fields carry the request out and the choice back. The code goes in as typed, so
    // if nothing overwrites it the same code returns to the field.
    sc.gsCodiceScelto = m_cod1->text().trimmed();
    sc.gsDescrizioneScelta.clear();
    sc.gsNomeTabella = QStringLiteral("TabNazioni");
    if (menuHooks().apriGesTabel)
        menuHooks().apriGesTabel(this, QStringLiteral("TabNazioni"));
    if (!sc.gsCodiceScelto.trimmed().isEmpty())
        MettiChiave(m_cod1, sc.gsCodiceScelto);
    m_btxt[1]->setText(sc.gsDescrizioneScelta);
    m_guardiaSfoglia = false;
    // The choice is not loaded here: the row is read when the code field is next left.
    m_cod1->setFocus(Qt::OtherFocusReason);
}

// Accepts -1 for the code or 1 to 5 for a data field; 0 is not valid, as m_btxt[0] is null. A
// disabled field gets no focus.
void AggNazioni::vaiCampo(int i)
{
    QLineEdit* t = i == -1 ? m_cod1 : m_btxt[size_t(i)];
    if (t->isEnabled())
        t->setFocus(Qt::OtherFocusReason);
    if (i > 0)
        m_campoAttivo = i;
}

// ---- Events ------------------------------------------------------------------------

void AggNazioni::keyPressEvent(QKeyEvent* e)
{
    // QDialog would press a default button on Enter and close the window on Esc, losing what was
    // typed.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

// Drives the form: focus changes run the look-up and the checks, and keys are handled here before
// the field sees them. Returning true ends the event; everything else goes on to QDialog.
bool AggNazioni::eventFilter(QObject* o, QEvent* e)
{
    int i = 0;
    if (o == m_cod1)
        i = -1;
    for (int k = 1; k <= 5; ++k)
        if (o == m_btxt[size_t(k)])
            i = k;
    if (i == 0)
        return QDialog::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        if (!CambioFuocoVero(o, e))
            break;
        if (i == -1) {
            entraCodice();
        } else if (!m_guardiaUscita) {
            // Entering a data field makes leaving it checkable again, and browsing is turned off
            // because it works only from the code.
            m_guardiaSfoglia = false;
            m_campoAttivo = i;
            m_muoviti[0]->setEnabled(false);
            m_muoviti[1]->setEnabled(false);
            m_pannelli[0]->setText(kUndiciSpazi);
            SelezionaTesto(m_btxt[size_t(i)]);
        }
        break;
    case QEvent::FocusOut: {
        // A message box or a menu taking the focus is no leaving.
        if (!CambioFuocoVero(o, e))
            break;
        if (i == -1) {
            esciCodice();
            break;
        }
        if (m_guardiaUscita) {
            // The guard covers a single leaving and is used up by it.
            m_guardiaUscita = false;
            break;
        }
        if (m_guardiaSfoglia)
            break;
        if (const int errore = controllaCampo(i)) {
            mostraErroreCampo(errore);
            // The focus change is still under way, and setting it here would clash with the field
            // about to receive it; the zero timer waits until that is over.
            QTimer::singleShot(0, this, [this, errore] { vaiCampo(errore); });
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (i == -1) {
            Ricerca();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F4) {
            Ricerca();
            return true;
        }
        const bool invio = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // The code and the last field are not part of the move by number below: leaving the code
        // has to go through its look-up, and Enter on field 5 goes on rather than back to 1.
        if (invio && (i == -1 || i == 5)) {
            InviaTab(static_cast<QWidget*>(o));
            return true;
        }
        if ((invio || k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) && i > 0) {
            const int verso = k->key() == Qt::Key_Up ? -1 : 1;
            // Moves in a ring: Up from field 1 gives 0 and becomes 5, Down from field 5 gives 6
            // and becomes 1.
            int c = i + verso;
            if (c < 1)
                c = 5;
            if (c > 5)
                c = 1;
            vaiCampo(c);
            return true;
        }
        if (invio)
            return true;
        int codice = CodiceCarattere(k);
        // Combinations with Ctrl are left to the field, so copy and paste keep working.
        if (codice > 0 && !(k->modifiers() & Qt::ControlModifier)) {
            ConvertiMaiuscolo(codice);
            if (codice == 0)
                return true;
            auto* t = static_cast<QLineEdit*>(o);
            // insert replaces the selected text and respects the maximum length.
            t->insert(QString(QChar(codice)));
            // A full data field passes on by itself: the second letter of the ISO code, of length
            // 2, moves to the next field. The code field waits for the user to leave it.
            if (i > 0 && t->text().size() >= t->maxLength())
                InviaTab(t);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
