/*
 * A modal editor for one intervention at a time, with two modes: search mode, where the code box
 * is open, and row mode, where the code is locked and only description and colour change. Leaving
 * the code box looks the code up and either shows its row or offers an insertion; confirming,
 * deleting or cancelling leads back to search mode. m_riga holds the key of the stored row shown
 * and is empty for a new code. Focus changes start the look-up, so m_navigazione and
 * m_premutoConMouse keep arrows, buttons and the search window from setting it off.
 */
#include "agenda/ui/AggAzion.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "agenda/CatalogoAzioni.h"
#include "core/ui/CasellaCodice.h"
#include "core/Impostazioni.h"
#include "core/StatoCore.h"
#include "core/ui/Colori.h"
#include "core/ui/Geometria.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/GesTabX.h"

namespace vestra {

namespace {

const QString kCampione = QStringLiteral("Colore dell'intervento");

QString testoColore(int colore)
{
    const QColor c = ColoreDaNumero(colore);
    return QStringLiteral("QLineEdit { color: %1; }").arg(c.name());
}

} // namespace

AggAzion::AggAzion(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AggAzion"));
    setWindowTitle(QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI"));
    auto* griglia = new QGridLayout;
    auto* lcod = new QLabel(QStringLiteral("Codice"), this);
    lcod->setObjectName(QStringLiteral("Lcod"));
    m_cod = new QLineEdit(this);
    m_cod->setObjectName(QStringLiteral("Cod1"));
    m_cod->setMaxLength(5);
    m_cod->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }")
                             .arg(ColoreDaNumero(impostazioni().glColoreEvidenza).name()));
    auto* ldesc = new QLabel(QStringLiteral("Descrizione"), this);
    ldesc->setObjectName(QStringLiteral("Ldesc(0)"));
    m_btxt[1] = new QLineEdit(this);
    m_btxt[1]->setObjectName(QStringLiteral("Btxt(1)"));
    m_btxt[1]->setMaxLength(25);
    auto* lcol = new QLabel(QStringLiteral("Colore"), this);
    lcol->setObjectName(QStringLiteral("LbColor(1)"));
    m_btxt[2] = new QLineEdit(this);
    m_btxt[2]->setObjectName(QStringLiteral("Btxt(2)"));
    m_btxt[2]->setReadOnly(true);
    griglia->addWidget(lcod, 0, 0);
    griglia->addWidget(m_cod, 0, 1);
    griglia->addWidget(ldesc, 1, 0);
    griglia->addWidget(m_btxt[1], 1, 1);
    griglia->addWidget(lcol, 2, 0);
    griglia->addWidget(m_btxt[2], 2, 1);
    griglia->setColumnStretch(1, 1);

    auto* pulsanti = new QHBoxLayout;
    const char* testi[] = {"&USCITA", "&CONFERMA", "&ELIMINA", "&ANNULLA"};
    for (int i = 0; i < 4; ++i) {
        m_cmdv[i] = new QPushButton(QString::fromUtf8(testi[i]), this);
        m_cmdv[i]->setObjectName(QStringLiteral("Cmdv(%1)").arg(i));
        m_cmdv[i]->setAutoDefault(false);
        // pressed comes before clicked, so the flag is already up when the deferred look-up of the
        // code box runs, and EsciCodice() returns at once.
        connect(m_cmdv[i], &QPushButton::pressed, this, [this] { m_premutoConMouse = true; });
        connect(m_cmdv[i], &QPushButton::clicked, this, [this, i] { Cmdv(i); });
    }
    const char* frecce[] = {"&+  >", "&-  <"};
    for (int i = 0; i < 2; ++i) {
        m_muoviti[i] = new QPushButton(QString::fromUtf8(frecce[i]), this);
        m_muoviti[i]->setObjectName(QStringLiteral("Muoviti(%1)").arg(i));
        m_muoviti[i]->setAutoDefault(false);
        m_muoviti[i]->installEventFilter(this);
        connect(m_muoviti[i], &QPushButton::pressed, this, [this] { m_navigazione = true; });
        connect(m_muoviti[i], &QPushButton::clicked, this, [this, i] { Muoviti(i); });
    }
    // Tab order: code, description, colour, confirm, delete, exit, cancel, arrows.
    for (QPushButton* b : {m_cmdv[1], m_cmdv[2], m_cmdv[0], m_cmdv[3], m_muoviti[1], m_muoviti[0]})
        pulsanti->addWidget(b);
    setTabOrder(m_cod, m_btxt[1]);
    setTabOrder(m_btxt[1], m_btxt[2]);
    setTabOrder(m_btxt[2], m_cmdv[1]);
    setTabOrder(m_cmdv[1], m_cmdv[2]);
    setTabOrder(m_cmdv[2], m_cmdv[0]);
    setTabOrder(m_cmdv[0], m_cmdv[3]);
    setTabOrder(m_cmdv[3], m_muoviti[1]);
    setTabOrder(m_muoviti[1], m_muoviti[0]);

    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    m_pannello1 = new QLabel(barra);
    m_pannello1->setObjectName(QStringLiteral("StatusBar1(1)"));
    m_pannello2 = new QLabel(barra);
    m_pannello2->setObjectName(QStringLiteral("StatusBar1(2)"));
    barra->addWidget(m_pannello1, 1);
    barra->addWidget(m_pannello2, 2);

    auto* v = new QVBoxLayout(this);
    v->addLayout(griglia);
    v->addLayout(pulsanti);
    v->addWidget(barra);

    for (QLineEdit* c : {m_cod, m_btxt[1], m_btxt[2]})
        c->installEventFilter(this);
    // setText() puts the cursor at the end, so its position is saved and put back; without that, a
    // letter typed in the middle of a code would throw the cursor past the rest. setText() does
    // not emit textEdited, so the handler does not call itself.
    connect(m_cod, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int p = m_cod->cursorPosition();
            m_cod->setText(t.toUpper());
            m_cod->setCursorPosition(p);
        }
    });
    connect(m_btxt[1], &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int p = m_btxt[1]->cursorPosition();
            m_btxt[1]->setText(t.toUpper());
            m_btxt[1]->setCursorPosition(p);
        }
    });

    RipristinaFinestra(this, true);
    statoCore().gsNomeTabella = QStringLiteral("TabAzioni");
    // Retry counts the rows again; any other answer ends the loop with m_aperta still false. The
    // window is then built to the end all the same, but exec() refuses to show it.
    while (!ApriTabellaAzioni()) {
        if (MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'AZIONI'\n") + m_erroreApertura,
                   vbRetryCancel + vbExclamation, QStringLiteral("ERRORE IN APERTURA TABELLA"))
            != vbRetry)
            break;
    }
    PulisciCampi();
    ModoRicerca();
}

QString AggAzion::titolo() const
{
    return QCoreApplication::applicationName().toUpper();
}

bool AggAzion::ApriTabellaAzioni()
{
    try {
        m_totale = ContaAzioni();
        m_aperta = true;
    } catch (const ErroreDati& e) {
        m_aperta = false;
        m_erroreApertura = e.testo();
    }
    return m_aperta;
}

int AggAzion::exec()
{
    if (!m_aperta)
        return QDialog::Rejected;
    return QDialog::exec();
}

// Leaves the code box alone: after a confirm its code stays for the next search, while delete and
// cancel blank it themselves. m_riga is emptied too, so whatever needs the key of the row must use
// it before this call.
void AggAzion::PulisciCampi()
{
    m_riga.reset();
    m_btxt[1]->setText(QStringLiteral(" "));
    m_btxt[2]->setText(QStringLiteral(" "));
}

void AggAzion::mostraPulsanti(bool conferma, bool elimina, bool annulla)
{
    m_cmdv[1]->setVisible(conferma);
    m_cmdv[2]->setVisible(elimina);
    m_cmdv[3]->setVisible(annulla);
}

// A failed count raises no message and leaves the previous m_totale on the panel.
void AggAzion::totali()
{
    try {
        m_totale = ContaAzioni();
    } catch (const ErroreDati&) {
    }
    m_pannello2->setText(QStringLiteral(" Record totali=") + QString::number(m_totale));
}

// Also runs from eventFilter() when the code box gains the focus. The box is enabled before
// setFocus(), since Qt gives no focus to a disabled widget; both guard flags are cleared so that
// the next leave of the box looks the code up.
void AggAzion::ModoRicerca()
{
    m_miCampo = -1;
    m_navigazione = false;
    m_premutoConMouse = false;
    setWindowTitle(QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"));
    mostraPulsanti(false, false, false);
    for (QPushButton* b : m_muoviti)
        b->setVisible(true);
    m_cod->setEnabled(true);
    m_pannello1->setText(QStringLiteral(" F4=Ricerca"));
    totali();
    m_cod->setFocus();
    SelezionaTestoCampo(m_cod);
}

void AggAzion::impostaColore(int colore)
{
    m_colore = colore;
    m_btxt[2]->setText(kCampione);
    m_btxt[2]->setStyleSheet(testoColore(colore));
}

// PulisciCampi() comes first because it empties m_riga, which is then filled with the key of this
// row. Locking the code box keeps that key and the fields shown together until ModoRicerca() opens
// it again.
void AggAzion::MostraRecord(const RigaAzione& r)
{
    PulisciCampi();
    m_riga = CodiceMemorizzato{r.chiave};
    MettiChiave(m_cod, r.chiave);
    m_btxt[1]->setText(r.TbaDescrizione);
    // Read back from the box, not taken from the row: the box cuts at 25 characters, so a stored
    // text of 30 would otherwise differ from the one shown and count as a change the user did not
    // make.
    m_descrizioneCaricata = m_btxt[1]->text();
    m_coloreCaricato = r.TbaColore;
    mostraPulsanti(true, true, true);
    setWindowTitle(QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI"));
    m_cod->setEnabled(false);
    impostaColore(r.TbaColore);
}

// Does nothing while an arrow, a button or the search window is at work, or when the box is
// already locked because a row is shown.
void AggAzion::EsciCodice()
{
    if (m_navigazione || m_premutoConMouse || !m_cod->isEnabled())
        return;
    m_pannello1->setText(QString(11, QLatin1Char(' ')));
    totali();
    for (QPushButton* b : m_muoviti)
        b->setVisible(false);
    m_msCodice = m_cod->text().trimmed();
    if (m_msCodice.isEmpty()) {
        MsgBox(QStringLiteral("INDICARE UN INTERVENTO"), vbOKOnly, titolo() + QStringLiteral(" -CODICE"));
        ModoRicerca();
        return;
    }
    std::optional<RigaAzione> r;
    try {
        // As typed: a shape stored exactly so is the row named.
        r = CercaAzione(m_cod->text());
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        ModoRicerca();
        return;
    }
    if (r) {
        MostraRecord(*r);
        m_btxt[1]->setFocus();
        return;
    }
    // An unknown code may be a slip of the keyboard, so No is the default button and a hasty Enter
    // inserts nothing.
    if (MsgBox(QStringLiteral("INTERVENTO INESISTENTE: INSERISCI"), vbYesNo + vbQuestion + vbDefaultButton2,
               titolo() + QStringLiteral(" -INSERIMENTO"))
        != vbYes) {
        ModoRicerca();
        return;
    }
    impostaColore(0);
    mostraPulsanti(true, false, true);
    setWindowTitle(QStringLiteral("INSERIMENTO INTERVENTI SUI CLIENTI"));
    // With m_riga empty the typed code is the one saved, and Cmdv(1) reports both description and
    // colour as changed.
    m_riga.reset();
    m_cod->setText(m_msCodice);
    m_cod->setEnabled(false);
    m_btxt[1]->clear();
    m_btxt[1]->setFocus();
}

// When AzioneVicina() finds no neighbour the present row stays on screen. The flag stays up until
// a text box gains the focus or ModoRicerca() runs, so the leave of the code box caused by locking
// it looks nothing up.
void AggAzion::Muoviti(int indice)
{
    m_navigazione = true;
    try {
        // From the row shown, by its key: its box may hold it with blanks.
        if (const auto r = AzioneVicina(CodiceIndicato(m_riga, m_cod->text()), indice == 0))
            MostraRecord(*r);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
    }
}

// Works only in search mode, where m_miCampo is -1. gsCodiceScelto carries the typed code into the
// search window and the chosen one out of it. m_navigazione covers the focus lost meanwhile and
// must be down again before EsciCodice(), which would otherwise return without a look-up.
void AggAzion::RicercaCodice()
{
    if (m_miCampo != -1)
        return;
    m_navigazione = true;
    StatoCore& s = statoCore();
    s.gsCodiceScelto = m_cod->text().trimmed();
    s.gsDescrizioneScelta.clear();
    {
        GesTabX w(this);
        w.setPlTipo(QStringLiteral("AZIO"));
        w.exec();
    }
    statoCore().gsNomeTabella = QStringLiteral("TabAzioni");
    m_navigazione = false;
    if (!s.gsCodiceScelto.trimmed().isEmpty()) {
        MettiChiave(m_cod, s.gsCodiceScelto);
        EsciCodice();
    } else {
        m_btxt[1]->setText(s.gsDescrizioneScelta);
    }
}

// An empty answer from the colour choice leaves the present colour as it is.
void AggAzion::ScegliColoreIntervento()
{
    if (m_cod->text().trimmed().isEmpty())
        return;
    const QString c = ScegliColore(this);
    if (!c.isEmpty())
        impostaColore(c.toInt());
}

void AggAzion::Cmdv(int indice)
{
    m_premutoConMouse = false;
    switch (indice) {
    case 0:
        // Raised again so that a look-up still waiting while the window closes returns at the top
        // of EsciCodice().
        m_premutoConMouse = true;
        accept();
        return;
    // For a stored row with only its colour altered the two change flags are false and true; for a
    // new code both are true.
    case 1: {
        // The row shown is written, whatever other shape of its code the
        // catalogue holds, with what the user changed of it.
        const Esito e = SalvaAzione(CodiceIndicato(m_riga, m_cod->text()), m_btxt[1]->text(), m_colore,
                                    !m_riga || m_btxt[1]->text() != m_descrizioneCaricata,
                                    !m_riga || m_colore != m_coloreCaricato);
        if (!e)
            MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        PulisciCampi();
        ModoRicerca();
        return;
    }
    case 2: {
        // Both counts and the deletion use this one code. Answering no to any of the questions
        // leaves the row on screen.
        const CodiceIndicato codice(m_riga, m_cod->text());
        if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'INTERVENTO"), vbYesNo + vbQuestion + vbDefaultButton2,
                   titolo() + QStringLiteral(" -ELIMINAZIONE"))
            != vbYes)
            return;
        // Each question appears only for a count above 0. A count that fails stops the deletion,
        // since the user could not be told what still uses the code.
        try {
            const int clienti = ControllaClientiAzione(codice);
            if (clienti > 0
                && MsgBox(DomandaClientiAzione(clienti), vbYesNo + vbQuestion, QStringLiteral("AZIONE ATTIVA")) != vbYes)
                return;
            const int conAppuntamenti = ControllaAppuntamentiAzione(codice);
            if (conAppuntamenti > 0
                && MsgBox(DomandaAppuntamentiAzione(conAppuntamenti), vbYesNo + vbQuestion, QStringLiteral("AZIONE ATTIVA"))
                       != vbYes)
                return;
        } catch (const ErroreDati& e) {
            MsgBox(QStringLiteral("NON CANCELLO ") + codice.mostrato() + QLatin1Char('\n') + e.testo(), vbOKOnly, titolo());
            return;
        }
        const Esito e = EliminaAzione(codice);
        if (!e)
            MsgBox(e.messaggio, vbOKOnly, titolo());
        m_cod->setText(QStringLiteral(" "));
        PulisciCampi();
        ModoRicerca();
        return;
    }
    case 3:
        m_cod->setText(QStringLiteral(" "));
        PulisciCampi();
        ModoRicerca();
        return;
    }
}

bool AggAzion::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_cod && !CambioFuocoVero(o, e)) {
        // Another window took the focus or gave it back: no leave, no entry.
    } else if (o == m_cod && e->type() == QEvent::FocusIn) {
        ModoRicerca();
    } else if (o == m_cod && e->type() == QEvent::FocusOut) {
        // A press on a button or an arrow runs no look-up: the button's own
        // handler decides, once the focus has settled.
        QTimer::singleShot(0, this, [this] {
            // By the next turn of the event loop focusWidget() names the new holder of the focus.
            // The look-up is skipped if that is a button, an arrow or the code box itself, or if
            // the window is no longer visible. The timer is tied to this window and dies with it.
            QWidget* f = focusWidget();
            for (QPushButton* b : m_cmdv)
                if (f == b)
                    return;
            for (QPushButton* b : m_muoviti)
                if (f == b)
                    return;
            if (f != m_cod && isVisible())
                EsciCodice();
        });
    } else if ((o == m_btxt[1] || o == m_btxt[2]) && e->type() == QEvent::FocusIn) {
        // Entering a text box ends navigation before the deferred leave of the code box runs, so
        // Enter or Tab in the code box does reach the look-up.
        m_navigazione = false;
        m_miCampo = o == m_btxt[1] ? 1 : 2;
        if (m_miCampo == 1) {
            for (QPushButton* b : m_muoviti)
                b->setVisible(false);
            m_pannello1->setText(QString(11, QLatin1Char(' ')));
            SelezionaTestoCampo(m_btxt[1]);
        }
    } else if (o == m_btxt[2] && e->type() == QEvent::MouseButtonRelease) {
        ScegliColoreIntervento();
    } else if ((o == m_muoviti[0] || o == m_muoviti[1]) && e->type() == QEvent::FocusIn) {
        m_navigazione = true;
    }
    return QDialog::eventFilter(o, e);
}

void AggAzion::keyPressEvent(QKeyEvent* e)
{
    if (GestioneTastiFunzione(e, this))
        return;
    const int k = e->key();
    if (k == Qt::Key_F4) {
        RicercaCodice();
        return;
    }
    QWidget* f = focusWidget();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (f == m_cod) {
            // Moving the focus sets off the look-up through eventFilter(). A window that is not
            // visible gets no focus events, so there it is called directly.
            m_btxt[1]->setFocus();
            if (!isVisible())
                EsciCodice();
        } else if (f == m_btxt[1]) {
            m_btxt[2]->setFocus();
        } else if (f == m_btxt[2]) {
            ScegliColoreIntervento();
        }
        return;
    }
    if ((k == Qt::Key_Up || k == Qt::Key_Down) && (f == m_btxt[1] || f == m_btxt[2])) {
        m_btxt[f == m_btxt[1] ? 2 : 1]->setFocus();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace vestra
