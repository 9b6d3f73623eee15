/*
 * Edits the table of towns: a town name is typed, looked up, then changed, deleted or inserted.
 * Carica prepares the window and entraCodice puts it in its entry state; leaving the town box runs
 * esceCodice, which shows the stored row or offers an insertion. The event filter drives the rest,
 * checking the postal code and the province as their boxes lose the focus. Two flags hold those
 * checks back: m_comandoInCorso during commands and messages, m_navigazione during searches and
 * moves. StatoClienti carries the town in from a caller and back after a save, and giI holds the
 * number of the failed box.
 */
#include "clients/ui/AggLocalita.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "clients/StatoClienti.h"
#include "clients/ui/GesLocalita.h"
#include "core/Impostazioni.h"
#include "core/StatoCore.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

namespace vestra {

namespace {

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

QPushButton* pulsante(const QString& nome, const QString& testo, QWidget* genitore)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    // In a QDialog an auto-default button would be pressed by Enter, which here moves between the
    // fields.
    b->setAutoDefault(false);
    // The ampersand only marks the shortcut letter and is not drawn, so it is left out of the
    // measure.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QString(testo).remove(QLatin1Char('&'))) + 24);
    return b;
}

} // namespace

AggLocalita::AggLocalita(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AggLocalita"));
    setWindowTitle(QStringLiteral("GESTIONE DELLE LOCALITA' ITALIANE"));
    setModal(true);
    escludiTastiFunzione(this);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    const QColor evidenza = ColoreDaNumero(impostazioni().glColoreEvidenza);
    auto nuovoCampo = [&](const QString& nome, int lunghezza, TipoCampo tipo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        e->setFont(fisso);
        e->setMaxLength(lunghezza);
        // Boxes are at most 40 characters wide on screen; the town accepts 50 and scrolls.
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(std::min(lunghezza, 40), QLatin1Char('N'))) + 16);
        CampoEdit::Opzioni o;
        o.invioAvanza = false;
        o.evidenza = QColor();
        CampoEdit::installa(e, tipo, o);
        // Installed after CampoEdit::installa on purpose: Qt runs the filter installed last first,
        // so this window sees a key before a filter added there.
        e->installEventFilter(this);
        return e;
    };
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    g->addWidget(new QLabel(QStringLiteral("Località"), this), 0, 0);
    m_cod1 = nuovoCampo(QStringLiteral("Cod1"), 50, TipoCampo::Maiuscolo);
    {
        QFont f = m_cod1->font();
        f.setBold(true);
        m_cod1->setFont(f);
        // Measured again because the width set by nuovoCampo was taken with the font before it
        // became bold.
        m_cod1->setFixedWidth(m_cod1->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('N'))) + 16);
        QPalette p = m_cod1->palette();
        p.setColor(QPalette::Base, evidenza);
        m_cod1->setPalette(p);
    }
    g->addWidget(m_cod1, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Regione"), this), 1, 0);
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setMinimumContentsLength(24);
    m_combo1->installEventFilter(this);
    auto* riga = new QHBoxLayout;
    riga->addWidget(m_combo1);
    m_muoviti[1] = pulsante(QStringLiteral("Muoviti(1)"), QStringLiteral("&-  <"), this);
    m_cmdv[3] = pulsante(QStringLiteral("Cmdv(3)"), QStringLiteral("&ANNULLA"), this);
    m_muoviti[0] = pulsante(QStringLiteral("Muoviti(0)"), QStringLiteral("&+  >"), this);
    riga->addWidget(m_muoviti[1]);
    riga->addWidget(m_cmdv[3]);
    riga->addWidget(m_muoviti[0]);
    riga->addStretch(1);
    g->addLayout(riga, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("C.A.P."), this), 2, 0);
    m_btxt[1] = nuovoCampo(QStringLiteral("Btxt(1)"), 5, TipoCampo::Cifre);
    g->addWidget(m_btxt[1], 2, 1, Qt::AlignLeft);
    g->addWidget(new QLabel(QStringLiteral("Provincia"), this), 3, 0);
    m_btxt[2] = nuovoCampo(QStringLiteral("Btxt(2)"), 2, TipoCampo::Maiuscolo);
    {
        QPalette p = m_btxt[2]->palette();
        p.setColor(QPalette::Base, evidenza);
        m_btxt[2]->setPalette(p);
    }
    g->addWidget(m_btxt[2], 3, 1, Qt::AlignLeft);
    m_desProv = new QLabel(this);
    m_desProv->setObjectName(QStringLiteral("DesProv"));
    m_desProv->setFrameShape(QFrame::Box);
    m_desProv->setAutoFillBackground(true);
    {
        QPalette p = m_desProv->palette();
        p.setColor(QPalette::Window, Qt::white);
        m_desProv->setPalette(p);
    }
    m_desProv->setMinimumWidth(m_desProv->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('N'))));
    g->addWidget(m_desProv, 3, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Prefisso telefonico"), this), 4, 0);
    m_btxt[3] = nuovoCampo(QStringLiteral("Btxt(3)"), 5, TipoCampo::Cifre);
    g->addWidget(m_btxt[3], 4, 1, Qt::AlignLeft);
    auto* comandi = new QHBoxLayout;
    v->addLayout(comandi);
    comandi->addStretch(1);
    m_cmdv[1] = pulsante(QStringLiteral("Cmdv(1)"), QStringLiteral("&CONFERMA"), this);
    m_cmdv[2] = pulsante(QStringLiteral("Cmdv(2)"), QStringLiteral("&ELIMINA"), this);
    m_cmdv[0] = pulsante(QStringLiteral("Cmdv(0)"), QStringLiteral("&USCITA"), this);
    for (int i : {1, 2, 0})
        comandi->addWidget(m_cmdv[size_t(i)]);
    comandi->addStretch(1);
    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        m_stato[size_t(i)] = new QLabel(barra);
        m_stato[size_t(i)]->setMinimumWidth(m_stato[size_t(i)]->fontMetrics().horizontalAdvance(
                                                QStringLiteral(" Record totali=999999999")) + 8);
        // The index doubles as the stretch factor: label 0 keeps its own width and label 1, the
        // count, takes the free space.
        barra->addWidget(m_stato[size_t(i)], i);
    }
    v->addWidget(barra);

    for (int i = 0; i < 4; ++i) {
        m_cmdv[size_t(i)]->installEventFilter(this);
        m_cmdv[size_t(i)]->setFocusPolicy(Qt::TabFocus);
        connect(m_cmdv[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdv_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        m_muoviti[size_t(i)]->installEventFilter(this);
        m_muoviti[size_t(i)]->setFocusPolicy(Qt::TabFocus);
        connect(m_muoviti[size_t(i)], &QPushButton::clicked, this, [this, i] { Muoviti_Click(i); });
    }
    // InviaTab follows this chain when Enter is pressed, so the order is also the order of entry:
    // town, region, postal code, province, prefix, then the buttons.
    setTabOrder(m_cod1, m_combo1);
    setTabOrder(m_combo1, m_btxt[1]);
    setTabOrder(m_btxt[1], m_btxt[2]);
    setTabOrder(m_btxt[2], m_btxt[3]);
    setTabOrder(m_btxt[3], m_cmdv[1]);
    setTabOrder(m_cmdv[1], m_cmdv[2]);
    setTabOrder(m_cmdv[2], m_cmdv[0]);
    setTabOrder(m_cmdv[0], m_cmdv[3]);
    setTabOrder(m_cmdv[3], m_muoviti[1]);
    setTabOrder(m_muoviti[1], m_muoviti[0]);
}

AggLocalita::~AggLocalita()
{
    // The child widgets outlive this class's part of the object, since the base destructors delete
    // them. Filters and connections are cut first so that no late event or signal reaches members
    // already gone.
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
    for (CampoEdit* c : findChildren<CampoEdit*>())
        c->disconnect(this);
}

void AggLocalita::Carica()
{
    // Retry tests the table again; another answer leaves the loop with m_aperta false, and the
    // window opens with its exit alone.
    for (;;) {
        QString errore;
        m_aperta = LocalitaLeggibile(&errore);
        if (m_aperta)
            break;
        if (MsgBox(errore, vbRetryCancel + vbCritical, QStringLiteral("ERRORE IN APERTURA TABELLA LOCALITA'")) != vbRetry)
            break;
    }
    if (!m_aperta) {
        // Without the table the editor offers only its exit.
        for (QWidget* w : {static_cast<QWidget*>(m_cod1), static_cast<QWidget*>(m_combo1), static_cast<QWidget*>(m_btxt[1]),
                           static_cast<QWidget*>(m_btxt[2]), static_cast<QWidget*>(m_btxt[3])})
            w->setEnabled(false);
        for (int i : {1, 2, 3})
            m_cmdv[size_t(i)]->hide();
        for (QPushButton* b : m_muoviti)
            b->hide();
        return;
    }
    RipristinaFinestra(this, true);
    m_comandoInCorso = false;
    m_navigazione = false;
    statoClienti().giI = 0;
    m_campoCorrente = -1;
    m_combo1->clear();
    // The blank item keeps index 0 for "no region", so a real region has an index of 1 or more;
    // MostraLocalita counts on this.
    m_combo1->addItem(QStringLiteral(" "));
    for (const Regione& r : Regioni())
        m_combo1->addItem(QString::fromLatin1(r.nome));
    const StatoClienti& s = statoClienti();
    // True when a caller handed over a town or a postal code: a save then closes the window and
    // gives the town back. It is decided once here because fine() clears the shared texts later.
    m_consegna = !s.gsLocalita.trimmed().isEmpty() || !s.gsCap.trimmed().isEmpty();
    PulisciCampiLocalita();
    entraCodice();
}

// Blanks the boxes, then puts in what a caller handed over. The town box is written only when
// there is a town to show; otherwise it keeps its text, which callers rely on or blank themselves.
void AggLocalita::PulisciCampiLocalita()
{
    // A blank box holds spaces, not an empty text: two for the province, whose maximum length is
    // 2, and one for the postal code and the prefix.
    for (int i = 1; i <= 3; ++i)
        m_btxt[size_t(i)]->setText(QString(m_btxt[size_t(i)]->maxLength() == 2 ? 2 : 1, QLatin1Char(' ')));
    const StatoClienti& s = statoClienti();
    if (!s.gsCap.trimmed().isEmpty())
        m_btxt[1]->setText(s.gsCap);
    if (!s.gsLocalita.trimmed().isEmpty())
        m_cod1->setText(s.gsLocalita);
    m_combo1->setCurrentIndex(0);
    m_desProv->clear();
}

void AggLocalita::mostraConteggio()
{
    m_stato[1]->setText(QStringLiteral(" Record totali=") + QString::number(ContaLocalita()));
}

// Entry state: only the arrows and the exit are offered, since no row is shown yet to save, delete
// or cancel. Both flags are dropped, so a skipped check does not carry over to the next town.
void AggLocalita::entraCodice()
{
    m_campoCorrente = -1;
    m_navigazione = false;
    m_comandoInCorso = false;
    setWindowTitle(QStringLiteral("GESTIONE DELLE LOCALITA' ITALIANE"));
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->hide();
    for (QPushButton* b : m_muoviti)
        b->show();
    m_stato[0]->setText(QStringLiteral(" F4=Ricerca"));
    mostraConteggio();
    SelezionaTestoCampo(m_cod1);
}

// Runs when the town box loses the focus outside commands and searches. There are three ways out:
// an empty name sends the user back, a matching row is shown for changes, and an unknown name is
// inserted only after a Yes.
void AggLocalita::esceCodice()
{
    StatoClienti& s = statoClienti();
    s.giI = 0;
    m_stato[0]->setText(QString(11, QLatin1Char(' ')));
    mostraConteggio();
    for (QPushButton* b : m_muoviti)
        b->hide();
    s.gsLocalita = m_cod1->text().trimmed();
    if (s.gsLocalita.isEmpty()) {
        // The message box takes the focus itself; the flag keeps the focus events it causes from
        // starting another check.
        m_comandoInCorso = true;
        MsgBox(QStringLiteral("INDICARE UNA LOCALITA'"), vbOKOnly, titolo() + QStringLiteral(" -CODICE"));
        m_comandoInCorso = false;
        // A giI above zero makes the FocusOut branch skip the check of a numbered box, so handing
        // the focus back does not bring up a second message.
        s.giI = 1;
        m_cod1->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<RigaLocalita> r = PrimaLocalitaDa(s.gsLocalita);
    // The start of a name is enough: with "ROM" typed, a returned row "ROMA" is accepted and its
    // full name replaces the typed text. A row that does not begin with the typed text counts as
    // not found.
    if (r && r->localita.startsWith(s.gsLocalita)) {
        MostraLocalita(*r);
        return;
    }
    m_comandoInCorso = true;
    const int risposta = MsgBox(QStringLiteral("LOCALITA' INESISTENTE: INSERISCI"), vbYesNo + vbQuestion + vbDefaultButton2,
                                titolo() + QStringLiteral(" -INSERIMENTO"));
    m_comandoInCorso = false;
    if (risposta != vbYes) {
        m_cod1->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_cmdv[1]->show();
    m_cmdv[3]->show();
    // There is no stored row to delete yet, so an insertion offers only confirm, cancel and exit.
    m_cmdv[2]->hide();
    setWindowTitle(QStringLiteral("INSERIMENTO LOCALITA' ITALIANE"));
    m_cod1->setEnabled(false);
    m_btxt[1]->setText(QString());
}

void AggLocalita::MostraLocalita(const RigaLocalita& r)
{
    m_cod1->setText(r.localita);
    const int regione = m_combo1->findText(ConvertiRegione(1, r.regione));
    // findText gives -1 for a region that is not in the list; that and the blank item both select
    // index 0.
    m_combo1->setCurrentIndex(regione > 0 ? regione : 0);
    m_btxt[1]->setText(r.cap.trimmed());
    // The province as stored, blanks included: the row the town names
    // beside a twin of another shape.
    MostraCodiceMemorizzato(m_btxt[2], r.provincia);
    if (const std::optional<ProvinciaNominata> p = CercaProvincia(r.provincia))
        m_desProv->setText(p->descrizione);
    m_btxt[3]->setText(r.prefisso.trimmed().isEmpty() ? QStringLiteral(" ") : r.prefisso.trimmed());
    for (int i : {1, 2, 3})
        m_cmdv[size_t(i)]->show();
    setWindowTitle(QStringLiteral("VARIAZIONE LOCALITA'"));
    // While a row is shown its name is fixed, so saving and deleting use the name as loaded.
    // fine() enables the box again.
    m_cod1->setEnabled(false);
}

// Leaves the result in giI: 0 when the box passes, otherwise the box's own number, which the
// FocusOut branch uses to send the focus back. Box 3, the prefix, has no test and passes.
void AggLocalita::ControllaCampoLocalita(int i)
{
    StatoClienti& s = statoClienti();
    s.giI = 0;
    if (i == 1) {
        const QString t = m_btxt[1]->text().trimmed();
        // Only a partly typed code fails: "0012" has four characters and sets giI to 1, while an
        // empty box passes.
        if (!t.isEmpty() && t.size() < 5)
            s.giI = 1;
    } else if (i == 2) {
        // The box keeps the key of the row its text names (" WW" for "ww"
        // when only that shape is stored): the town stores that row.
        const std::optional<ProvinciaNominata> p = CercaProvincia(m_btxt[2]->text());
        if (!p) {
            s.giI = 2;
        } else {
            MettiChiave(m_btxt[2], p->chiave);
            m_desProv->setText(p->descrizione);
        }
    }
}

void AggLocalita::MostraErroreLocalita()
{
    const int n = statoClienti().giI;
    const QString testo = n == 1 ? QStringLiteral("C.A.P. FORMALMENTE ERRATO O NON INDICATO")
                                 : QStringLiteral("PROVINCIA INESISTENTE");
    MsgBox(testo, vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(n));
}

void AggLocalita::RicercaCampoLocalita()
{
    // The flag covers the whole search, because the picker takes the focus from the box and that
    // loss must not run the box's check.
    m_navigazione = true;
    StatoCore& sc = statoCore();
    StatoClienti& s = statoClienti();
    sc.gsCodiceScelto.clear();
    sc.gsDescrizioneScelta.clear();
    if (m_campoCorrente == -1) {
        // The same shared text takes the typed town to the picker and brings the chosen one back.
        // If it comes back empty, the three boxes stay as they were.
        s.gsLocalita = m_cod1->text().trimmed();
        GesLocalita::Scegli(this);
        if (!s.gsLocalita.trimmed().isEmpty()) {
            m_cod1->setText(s.gsLocalita);
            m_btxt[1]->setText(s.gsCap);
            m_btxt[2]->setText(s.gsProvincia);
        }
    } else if (m_campoCorrente == 2) {
        sc.gsNomeTabella = QStringLiteral("TabProvincie");
        sc.gsCodiceScelto = m_btxt[2]->text().trimmed();
        // The hook is tested before the call because it may not be set. The box changes only when
        // the table window returns true and a code is left in gsCodiceScelto.
        if (menuHooks().apriGesTabel && menuHooks().apriGesTabel(this, QStringLiteral("TabProvincie"))
            && !sc.gsCodiceScelto.trimmed().isEmpty()) {
            MettiChiave(m_btxt[2], sc.gsCodiceScelto);
            m_desProv->setText(sc.gsDescrizioneScelta);
        }
    }
    m_navigazione = false;
}

void AggLocalita::Muoviti_Click(int i)
{
    // MostraLocalita disables the town box, which can take the focus from it; with the flag set,
    // that loss does not start esceCodice. The flag stays up until an arrow loses the focus or
    // another field gains it.
    m_navigazione = true;
    const std::optional<RigaLocalita> r = i == 0 ? LocalitaSuccessiva(m_cod1->text(), m_btxt[1]->text())
                                                 : LocalitaPrecedente(m_cod1->text(), m_btxt[1]->text());
    if (r)
        MostraLocalita(*r);
}

void AggLocalita::Cmdv_Click(int i)
{
    StatoClienti& s = statoClienti();
    switch (i) {
    case 1: {
        // A box left empty is stored as one blank, the same form PulisciCampiLocalita gives to the
        // postal code and the prefix.
        for (int k = 1; k <= 3; ++k)
            if (m_btxt[size_t(k)]->text().trimmed().isEmpty())
                m_btxt[size_t(k)]->setText(QStringLiteral(" "));
        // The values are matched by position: town, postal code, province, prefix, region.
        // ConvertiRegione with 2 turns the name in the list into the stored form; MostraLocalita
        // uses 1 for the way back.
        const RigaLocalita r{m_cod1->text(), m_btxt[1]->text(), m_btxt[2]->text(), m_btxt[3]->text(),
                             ConvertiRegione(2, m_combo1->currentText())};
        const Esito e = SalvaLocalita(r);
        if (!e) {
            // Nothing stored: the window keeps what was typed.
            MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
            m_comandoInCorso = false;
            return;
        }
        s.gsCap = m_btxt[1]->text();
        s.gsLocalita = m_cod1->text();
        s.gsProvincia = m_btxt[2]->text();
        if (m_consegna) {
            // Closing the window takes the focus from the current box; the flag keeps that from
            // being checked as an ordinary exit.
            m_comandoInCorso = true;
            accept();
            return;
        }
        s.gsCap.clear();
        s.gsLocalita.clear();
        fine();
        return;
    }
    case 2: {
        const int risposta = MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA LOCALITA'"),
                                    vbYesNo + vbQuestion + vbDefaultButton2, titolo() + QStringLiteral(" -ELIMINAZIONE"));
        if (risposta != vbYes) {
            // Pressing the button with the mouse raised the flag. After a No the editing goes on,
            // so it must come down or the next box left would go unchecked.
            m_comandoInCorso = false;
            return;
        }
        if (!EliminaLocalita(m_cod1->text(), m_btxt[1]->text()))
            MsgBox(QStringLiteral("NON CANCELLO ") + m_cod1->text());
        // Blanked here because fine() leaves the town box alone. After a save it is not blanked,
        // so the saved name remains there.
        m_cod1->setText(QStringLiteral(" "));
        fine();
        return;
    }
    case 3:
        m_cod1->setText(QStringLiteral(" "));
        fine();
        return;
    default:
        // Leaving by the exit button clears the shared texts, so a caller that handed over a town
        // finds nothing chosen.
        s.gsLocalita.clear();
        s.gsCap.clear();
        s.gsProvincia.clear();
        m_comandoInCorso = true;
        reject();
        return;
    }
}

// Ends work on a row and returns to the entry state. The town box is enabled before the focus is
// set, since a disabled widget cannot take it, and the shared texts are cleared before
// PulisciCampiLocalita, which would otherwise write them into the boxes again.
void AggLocalita::fine()
{
    StatoClienti& s = statoClienti();
    m_cod1->setEnabled(true);
    s.gsLocalita.clear();
    s.gsCap.clear();
    s.gsProvincia.clear();
    PulisciCampiLocalita();
    // The field that had the focus is left for the town without a check.
    m_comandoInCorso = true;
    m_cod1->setFocus(Qt::OtherFocusReason);
    // Called directly as well, because setFocus sends no FocusIn when the box already has the
    // focus.
    entraCodice();
}

// Handles a key for the given field: -1 the town, 0 the region, 1 to 3 the numbered boxes. Returns
// true when the key is used up.
bool AggLocalita::tastoGiu(QKeyEvent* e, int campo)
{
    // A focus change made by a function key must not count as leaving the field, so the flag is up
    // only for this call.
    m_comandoInCorso = true;
    const bool fatto = GestioneTastiFunzione(e, this);
    m_comandoInCorso = false;
    if (fatto)
        return true;
    const int k = e->key();
    if (k == Qt::Key_F4) {
        m_navigazione = true;
        RicercaCampoLocalita();
        return true;
    }
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    // In these fields Enter acts as Tab. From the town box this moves the focus on, and that loss
    // is what starts the lookup.
    if (invio && (campo == -1 || campo == 0 || campo == 3)) {
        InviaTab(QApplication::focusWidget());
        return true;
    }
    if (campo >= 1 && (k == Qt::Key_Up || k == Qt::Key_Down || invio)) {
        // An old error number would make the FocusOut branch skip its check, so it is cleared
        // before the focus moves.
        statoClienti().giI = 0;
        // The three boxes form a ring: Up from 1 goes to 3 and Down from 3 goes to 1. Enter in 1
        // or 2 moves like Down, while in 3 it was already sent on as Tab.
        const int prossimo = k == Qt::Key_Up ? (campo == 1 ? 3 : campo - 1) : (campo == 3 ? 1 : campo + 1);
        m_btxt[size_t(prossimo)]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return invio;
}

bool AggLocalita::eventFilter(QObject* obj, QEvent* ev)
{
    // -2 stands for a widget that is not a field, such as a button; its keys are not given to
    // tastoGiu here.
    int campo = -2;
    if (obj == m_cod1)
        campo = -1;
    else if (obj == m_combo1)
        campo = 0;
    for (int i = 1; i <= 3; ++i)
        if (obj == m_btxt[size_t(i)])
            campo = i;
    const bool passo = obj == m_muoviti[0] || obj == m_muoviti[1];
    switch (ev->type()) {
    case QEvent::KeyPress:
        if (campo > -2 && tastoGiu(static_cast<QKeyEvent*>(ev), campo))
            return true;
        break;
    case QEvent::FocusIn:
        if (!CambioFuocoVero(obj, ev))
            break;
        if (campo == -1) {
            entraCodice();
        } else if (campo >= 1 && !m_comandoInCorso) {
            m_navigazione = false;
            statoClienti().giI = 0;
            m_campoCorrente = campo;
            for (QPushButton* b : m_muoviti)
                b->hide();
            m_stato[0]->setText(campo == 2 ? QStringLiteral(" F4=Ricerca") : QString(11, QLatin1Char(' ')));
        } else if (campo == 0) {
            m_campoCorrente = 0;
        } else if (passo) {
            m_navigazione = true;
        }
        break;
    case QEvent::FocusOut: {
        if (!CambioFuocoVero(obj, ev))
            break;
        if (passo) {
            m_navigazione = false;
        } else if (campo == -1) {
            // Disabling the town box also takes its focus away; the isEnabled test keeps that from
            // looking up the same town again.
            if (!m_navigazione && !m_comandoInCorso && m_cod1->isEnabled())
                esceCodice();
        } else if (campo >= 1) {
            // The flag is used up by one focus loss: the box left because of a command is not
            // checked, but the next one is.
            if (m_comandoInCorso) {
                m_comandoInCorso = false;
            } else if (statoClienti().giI < 1 && !m_navigazione) {
                ControllaCampoLocalita(campo);
                const int n = statoClienti().giI;
                if (n > 0) {
                    m_comandoInCorso = true;
                    MostraErroreLocalita();
                    m_comandoInCorso = false;
                    // The error number is also the index of the failed box, so the focus goes back
                    // to the box that needs correcting.
                    m_btxt[size_t(n)]->setFocus(Qt::OtherFocusReason);
                }
            }
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // The press comes before the click signal, so the flag is already up when Cmdv_Click opens
        // a message or closes the window.
        for (QPushButton* b : m_cmdv)
            if (obj == b)
                m_comandoInCorso = true;
        if (passo)
            m_navigazione = true;
        break;
    case QEvent::MouseButtonDblClick:
        // A double click searches like F4. Only the town and the province have a search; in the
        // other two boxes the click is just used up.
        if (campo == -1 || campo >= 1) {
            m_campoCorrente = campo;
            RicercaCampoLocalita();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

void AggLocalita::keyPressEvent(QKeyEvent* e)
{
    // Receives keys the focused child did not use, for example from a button, and treats them as
    // typed in the last field that was current.
    if (tastoGiu(e, m_campoCorrente))
        return;
    QDialog::keyPressEvent(e);
}

void AggLocalita::Apri(QWidget* opener)
{
    AggLocalita w(opener ? opener->window() : nullptr);
    w.Carica();
    w.exec();
}

void registraAggLocalita()
{
    menuHooks().apriAggLocalita = [](QWidget* opener) {
        StatoClienti& s = statoClienti();
        // Opened through this hook the editor works on its own: with both texts empty, Carica
        // leaves m_consegna false and a save returns to the town box instead of closing.
        s.gsLocalita.clear();
        s.gsCap.clear();
        AggLocalita::Apri(opener);
    };
}

} // namespace vestra
