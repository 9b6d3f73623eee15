// The edit panel pctModifica of GesVisit: thirteen boxes (visit date, five
// amounts, balance date, two percentages), their checks and keys, and the
// commands that store, delete or abandon the visit in the panel.
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/Sessione.h"
#include "core/db/Clienti.h"
#include "core/ui/Geometria.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "services/ui/Datario.h"
#include "visits/ui/GesVisit.h"

namespace vestra {

namespace {

// The integer part has at least one digit and there are two decimals, so zero shows as 0.00. The
// two percentages use this mask as well as the amounts.
const QString kImporto = QStringLiteral("#,###,###,##0.00");

QString titoloErrore(int errore)
{
    return QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(errore);
}

} // namespace

// Each box is stored in m_txt under its own number, 1 to 13, so the checks, the lookup of the box
// in error and the key moves share one numbering. The panel is left hidden until ApriVisita or
// apriNuovaVisita shows it.
void GesVisit::costruisciPannello()
{
    m_pannello = new QFrame(this);
    m_pannello->setObjectName(QStringLiteral("pctModifica"));
    m_pannello->setFrameShape(QFrame::Box);
    m_pannello->setAutoFillBackground(true);
    m_pannello->installEventFilter(this);

    struct Casella {
        int indice, left, top, width, lunghezza;
        TipoCampo tipo;
    };
    const int r1 = 60, r2 = 460;
    // Positions are in twips. The numbering is relied on elsewhere: 1-3 and 9-11 are day, month
    // and year, 4-8 the amounts and 12-13 the percentages.
    const Casella caselle[13] = {
        {1, 600, r1, 360, 2, TipoCampo::Cifre},       {2, 980, r1, 360, 2, TipoCampo::Cifre},
        {3, 1360, r1, 560, 4, TipoCampo::Cifre},      {4, 2900, r1, 1500, 14, TipoCampo::Decimale},
        {5, 5200, r1, 1500, 14, TipoCampo::Decimale}, {6, 7500, r1, 1500, 14, TipoCampo::Decimale},
        {7, 600, r2, 1500, 14, TipoCampo::Decimale},  {8, 2900, r2, 1500, 14, TipoCampo::Decimale},
        {9, 4900, r2, 360, 2, TipoCampo::Cifre},      {10, 5280, r2, 360, 2, TipoCampo::Cifre},
        {11, 5660, r2, 560, 4, TipoCampo::Cifre},     {12, 7150, r2, 850, 8, TipoCampo::Decimale},
        {13, 8650, r2, 850, 8, TipoCampo::Decimale}};
    for (const Casella& c : caselle) {
        auto* t = new QLineEdit(m_pannello);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(c.indice));
        kit::campo(t, c.tipo, c.lunghezza);
        // The options are changed in a local copy, so they take effect through setOpzioni.
        if (CampoEdit* ce = CampoEdit::di(t)) {
            CampoEdit::Opzioni o = ce->opzioni();
            // The window moves between the boxes itself; a full box moves on
            // only once the user is typing (not while the screen fills it).
            o.invioAvanza = false;
            o.avanzaPieno = false;
            ce->setOpzioni(o);
        }
        if (c.tipo == TipoCampo::Decimale)
            t->setAlignment(Qt::AlignRight);
        MuoviTwips(t, c.left, c.top, c.width, 315);
        t->installEventFilter(this);
        m_txt[c.indice] = t;
    }
    struct Etichetta {
        const char* testo;
        int left, top, width;
    };
    const Etichetta etichette[] = {{"Data", 60, r1, 520},     {"Vers.", 2250, r1, 620},  {"Trasf.+", 4450, r1, 720},
                                   {"Trasf.-", 6750, r1, 720}, {"Prel.", 60, r2, 520},   {"Saldo", 2200, r2, 680},
                                   {"del", 4450, r2, 420},     {"%Ass", 6620, r2, 520},  {"%TIR", 8080, r2, 560}};
    int n = 0;
    for (const Etichetta& e : etichette) {
        auto* l = new QLabel(QString::fromLatin1(e.testo), m_pannello);
        l->setObjectName(QStringLiteral("lbDati(%1)").arg(n++));
        MuoviTwips(l, e.left, e.top + 15, e.width, 285);
    }
    m_cmdData = new QPushButton(QStringLiteral("..."), m_pannello);
    m_cmdData->setObjectName(QStringLiteral("cmdData"));
    MuoviTwips(m_cmdData, 1940, r1, 300, 315);
    m_cmdDataSld = new QPushButton(QStringLiteral("..."), m_pannello);
    m_cmdDataSld->setObjectName(QStringLiteral("cmdDataSld"));
    MuoviTwips(m_cmdDataSld, 6240, r2, 300, 315);
    // Clicking a calendar button leaves the keyboard in the box being edited, so a half-typed date
    // is not checked as if the box had been left.
    for (QPushButton* b : {m_cmdData, m_cmdDataSld}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_cmdData, &QPushButton::clicked, this, [this] { ApriCalendario(0); });
    connect(m_cmdDataSld, &QPushButton::clicked, this, [this] { ApriCalendario(1); });
    m_esci = new QPushButton(QStringLiteral("&ESCI"), m_pannello);
    m_esci->setObjectName(QStringLiteral("Command1"));
    m_esci->setAutoDefault(false);
    m_esci->setFocusPolicy(Qt::NoFocus);
    MuoviTwips(m_esci, 9300, r1, 900, 375);
    // The panel is hidden first because EsciCampo checks nothing while it is hidden, so giving up
    // a half-typed visit raises no error message.
    connect(m_esci, &QPushButton::clicked, this, [this] {
        m_pannello->hide();
        cmdCli_Click(1);
    });
    m_pannello->hide();
}

CaselleVisita GesVisit::caselle() const
{
    CaselleVisita t;
    for (int i = 1; i <= 13; ++i)
        t[i] = m_txt[i]->text();
    return t;
}

// While m_riempimento is set, the queued step of tastoCasella does not move the focus.
void GesVisit::svuotaCaselle()
{
    m_riempimento = true;
    for (int i = 1; i <= 13; ++i)
        m_txt[i]->clear();
    m_riempimento = false;
}

// Writes day, month and year into three adjoining boxes starting at primo, 1 for the visit and 9
// for the balance: 5 March 2024 becomes 05, 03, 2024. An invalid date leaves them empty. The
// callers set m_riempimento around it.
void GesVisit::riempiData(int primo, int giorno)
{
    const QDate d = dateFromDayNumber(giorno);
    m_txt[primo]->setText(d.toString(QStringLiteral("dd")));
    m_txt[primo + 1]->setText(d.toString(QStringLiteral("MM")));
    m_txt[primo + 2]->setText(d.toString(QStringLiteral("yyyy")));
}

void GesVisit::SegnalaErroreVisita(int errore)
{
    MsgBox(MessaggioErroreVisita(errore), vbOKOnly + vbCritical, titoloErrore(errore));
}

// Checks box i when it is left. One leave is skipped when m_salta is set, and none is checked
// while an error is being handled or the panel is hidden.
void GesVisit::EsciCampo(int i)
{
    if (m_salta) {
        m_salta = false;
        return;
    }
    if (m_errore >= 1 || m_pannello->isHidden())
        return;
    const int errore = ControllaCampoVisita(i, caselle());
    if (errore == 0)
        return;
    // Both guards go up before the message, since the message box itself can take the focus.
    // m_errore is cleared last: the setFocus below makes the current box lose the focus, and that
    // leave must not be checked again.
    m_errore = errore;
    m_salta = true;
    SegnalaErroreVisita(errore);
    m_salta = false;
    QLineEdit* t = m_txt[CasellaErroreVisita(errore)];
    if (CasellaErroreVisita(errore) == i)
        SegnaRitorno(t);
    t->setFocus();
    t->selectAll();
    m_errore = 0;
}

// Returns true when the key has been dealt with, so the caller can keep it from the box. Down and
// Up wrap round, from 13 to 1 and from 1 to 13, while Enter in box 13 leaves through InviaTab.
bool GesVisit::tastoCasella(int i, QKeyEvent* ke)
{
    const int tasto = ke->key();
    auto vaiA = [this](int j) {
        m_txt[j]->setFocus();
        return true;
    };
    if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
        if (i == 13) {
            InviaTab(m_txt[13]);
            return true;
        }
        return vaiA(i + 1);
    }
    if (tasto == Qt::Key_Down)
        return vaiA(i == 13 ? 1 : i + 1);
    if (tasto == Qt::Key_Up)
        return vaiA(i == 1 ? 13 : i - 1);
    if (tasto == Qt::Key_Home)
        return vaiA(1);
    // Puts back the text the box had on entry, provided it is the active box. The key is consumed
    // in either case.
    if (ke->modifiers().testFlag(Qt::ControlModifier) && tasto == Qt::Key_R) {
        if (i == m_casellaAttiva) {
            m_txt[i]->setText(m_testoEntrata);
            m_txt[i]->selectAll();
        }
        return true;
    }
    // A full box moves on once the typed character is in.
    if (!ke->text().isEmpty() && ke->text().at(0).isPrint()) {
        // The key has not reached the box yet, so the test for a full box is queued until the
        // character is in. By then the focus may have moved or the panel been filled, hence the
        // conditions are looked at again.
        QLineEdit* t = m_txt[i];
        QMetaObject::invokeMethod(this, [this, t] {
            if (m_casellaAttiva != 0 && !m_riempimento && t->hasFocus())
                AvanzaCampoPieno(t);
        }, Qt::QueuedConnection);
    }
    return false;
}

// The calendar takes its starting day from gdtData in the session and returns the choice there.
// Boxes that give no day start it from today, and a result of zero or less leaves them as they
// were.
void GesVisit::ApriCalendario(int quale)
{
    const int primo = quale == 0 ? 1 : 9;
    Sessione& s = sessione();
    int giorno = GiornoDaCaselle(m_txt[primo]->text(), m_txt[primo + 1]->text(), m_txt[primo + 2]->text());
    if (giorno <= 0)
        giorno = int(dayNumber(oggi()));
    s.gdtData = giorno;
    Datario::mostra(this);
    if (s.gdtData <= 0)
        return;
    m_riempimento = true;
    riempiData(primo, int(s.gdtData));
    m_riempimento = false;
}

// Takes the visit of that row out of the copy and shows it in the panel. From here conferma writes
// it back, elimina stores the copy without it and ripristina builds the copy afresh.
void GesVisit::ApriVisita(int riga)
{
    // While the panel holds a visit, another one is not taken out: only the
    // one in the panel would be written back.
    if (!m_pannello->isHidden() || riga < 0 || riga >= m_modello->rowCount())
        return;
    const int giorno = m_modello->righe().at(riga).data;
    const std::optional<Visita> v = m_copia.TogliVisita(giorno);
    if (!v)
        return;
    RicaricaCopiaVisite();
    m_riempimento = true;
    riempiData(1, v->data);
    // The order must match boxes 4 to 8, because the loop writes element i into box 4 + i.
    const double cifre[5] = {v->versato, v->trasferitoP, v->trasferitoN, v->prelevato, v->saldo};
    // Stored figures are shown whole, however long their text.
    for (int i = 0; i < 5; ++i)
        MostraCifra(m_txt[4 + i], cifre[i], formatNumber(cifre[i], kImporto));
    riempiData(9, v->dataSaldo);
    MostraCifra(m_txt[12], v->percAss, formatNumber(v->percAss, kImporto));
    MostraCifra(m_txt[13], v->percTir, formatNumber(v->percTir, kImporto));
    m_riempimento = false;
    m_pannello->show();
    m_frame1->hide();
    m_cmd[1]->setEnabled(true);
    m_cmd[2]->setEnabled(true);
    m_cmd[4]->setEnabled(true);
    m_cmd[4]->setText(QStringLiteral("&ELIMINA"));
    m_cmd[3]->setEnabled(false);
    m_excel->setEnabled(false);
    // With 0 no box counts as active, so Ctrl+R restores nothing and a queued move is ignored
    // until an entry sets the number.
    m_casellaAttiva = 0;
    m_txt[1]->setFocus();
}

// Nothing is taken out of the copy here, which is why the delete command is disabled: there is no
// stored visit behind the panel.
void GesVisit::apriNuovaVisita()
{
    m_riempimento = true;
    const int oggiGiorno = int(dayNumber(oggi()));
    riempiData(1, oggiGiorno);
    // The loop also blanks 9 to 11, so the balance date has to be filled after it.
    for (int i = 4; i <= 13; ++i)
        m_txt[i]->setText(QStringLiteral(" "));
    riempiData(9, oggiGiorno);
    m_riempimento = false;
    m_cmd[1]->setEnabled(true);
    m_cmd[2]->setEnabled(true);
    m_cmd[3]->setEnabled(false);
    m_cmd[4]->setEnabled(false);
    m_pannello->show();
    m_excel->setEnabled(false);
    m_frame1->hide();
    m_casellaAttiva = 0;
    m_txt[1]->setFocus();
}

// Records a successful store: the window is marked as changed and the client in the session gets
// the new last visit.
void GesVisit::applicaStore(const Esito& e, int ultima)
{
    if (!e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    m_cambiato = true;
    sessione().gCliente.CliUltimaVisita = ultima;
}

// Checks the boxes in order on one snapshot and stops at the first error. If they pass, the visit
// goes into the copy and the whole copy is stored; a failed store leaves the panel open for
// another try.
void GesVisit::conferma()
{
    const CaselleVisita t = caselle();
    for (int i = 1; i <= 13; ++i) {
        const int errore = ControllaCampoVisita(i, t);
        if (errore == 0)
            continue;
        m_salta = true;
        SegnalaErroreVisita(errore);
        m_txt[CasellaErroreVisita(errore)]->setFocus();
        m_salta = false;
        m_errore = 0;
        m_cmd[1]->setEnabled(true);
        m_cmd[2]->setEnabled(true);
        // Delete is offered again if the visit came out of the copy, not if it is a new one.
        m_cmd[4]->setEnabled(m_copia.visitaAperta());
        m_cmd[3]->setEnabled(false);
        m_excel->setEnabled(false);
        return;
    }
    CampiVisita c;
    c.data = GiornoDaCaselle(t[1], t[2], t[3]);
    c.dataSaldo = GiornoDaCaselle(t[9], t[10], t[11]);
    // A figure box left as the visit filled it gives back the stored figure.
    c.versato = CifraCasella(m_txt[4]);
    c.trasferitoP = CifraCasella(m_txt[5]);
    c.trasferitoN = CifraCasella(m_txt[6]);
    c.prelevato = CifraCasella(m_txt[7]);
    c.saldo = CifraCasella(m_txt[8]);
    c.percAss = CifraCasella(m_txt[12]);
    c.percTir = CifraCasella(m_txt[13]);
    // The copy as it was, should the store fail: the panel keeps the visit.
    const CopiaVisite prima = m_copia;
    m_copia.ScriviVisitaInCopia(c);
    int ultima = 0;
    const Esito e = m_copia.ConfermaCopiaVisite(m_abbinamento, &ultima);
    if (!e) {
        m_copia = prima;
        MsgBox(e.testo(), vbExclamation);
        m_cmd[1]->setEnabled(true);
        m_cmd[2]->setEnabled(true);
        m_cmd[4]->setEnabled(m_copia.visitaAperta());
        m_cmd[3]->setEnabled(false);
        m_excel->setEnabled(false);
        return;
    }
    applicaStore(e, ultima);
    RicaricaCopiaVisite();
    chiudiPannello();
}

// There is no separate delete step. ApriVisita has already taken the visit out, so storing the
// copy as it stands removes it. If the store fails, the panel stays open with its figures, and
// confirming can still write the visit back.
void GesVisit::elimina()
{
    int ultima = 0;
    const Esito e = m_copia.ConfermaCopiaVisite(m_abbinamento, &ultima);
    if (!e) {
        MsgBox(e.testo(), vbExclamation);
        m_cmd[1]->setEnabled(true);
        m_cmd[2]->setEnabled(true);
        m_cmd[4]->setEnabled(true);
        m_cmd[3]->setEnabled(false);
        m_excel->setEnabled(false);
        return;
    }
    applicaStore(e, ultima);
    RicaricaCopiaVisite();
    chiudiPannello();
}

// Drops the pending change and creates the copy again before the list returns.
void GesVisit::ripristina()
{
    m_copia.ScartaVariazione();
    CreaCopiaVisite();
    svuotaCaselle();
    chiudiPannello();
}

// Common end of conferma, elimina and ripristina. Resetting the active box and the error keeps a
// late queued move or an old error from affecting the next visit opened.
void GesVisit::chiudiPannello()
{
    m_pannello->hide();
    m_frame1->show();
    abilitaElenco();
    m_casellaAttiva = 0;
    m_errore = 0;
}

} // namespace vestra
