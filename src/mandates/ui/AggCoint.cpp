/*
 * Lets the user pass mandates between two clients by editing two lists in memory and writing only
 * the difference. A client typed on either side is checked when its box loses the focus, and a
 * check that passes refills both lists from the code boxes. Lines are tagged with the list they
 * were read into, so confirming compares tag and present list to find what moved. m_giI (the box
 * refused, 0 when settled), m_gestito and fSaltaControllo keep focus changes made by the code
 * itself from starting further checks. Boxes, lists and bars are numbered from 1; slot 0 of their
 * arrays stays null.
 */
#include "mandates/ui/AggCoint.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "mandates/ComandiMandato.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/StatoServizi.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

const QColor kEvidenza(255, 255, 192);

// A fixed pitch keeps the columns of the list lines aligned. pointSizeF() is -1 for a font sized
// in pixels; 8 points is used then.
QFont fontFisso(const QFont& base)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() : 8);
    return f;
}

// Base paints the inside of edit fields, Window that of labels and frames, so both are set.
// setColor without a group covers the disabled state too, which is why ListaAttiva has to grey the
// fields itself.
void colora(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// Which list a line came from.
constexpr int kOrigine = Qt::UserRole;

} // namespace

AggCoint::AggCoint(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AggCoint"));
    setWindowTitle(QStringLiteral("Aggiornamento rapido Intestatario"));
    setModal(true);
    const QFont fisso = fontFisso(font());
    auto* v = new QVBoxLayout(this);

    // One parent for the four boxes, so that ListaAttiva can enable or disable them together.
    auto* picture1 = new QWidget(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1 = picture1;
    auto* testata = new QHBoxLayout(picture1);
    testata->setContentsMargins(0, 0, 0, 0);
    const char* titoli[] = {"Primo Cliente", "Secondo Cliente"};
    for (int lato = 0; lato < 2; ++lato) {
        auto* frame = new QGroupBox(QString::fromLatin1(titoli[lato]), picture1);
        frame->setObjectName(QStringLiteral("Frame1(%1)").arg(lato));
        auto* h = new QHBoxLayout(frame);
        for (int j = 0; j < 2; ++j) {
            // Boxes run from 1 to 4, code before name on each side: lato 1 with j 0 gives 3, the
            // second client's code.
            const int k = 2 * lato + 1 + j;
            auto* e = new QLineEdit(frame);
            e->setObjectName(QStringLiteral("Txt(%1)").arg(k));
            m_txt[size_t(k)] = e;
            const bool codice = j == 0;
            CampoEdit* c = kit::campo(e, codice ? TipoCampo::Cifre : TipoCampo::Maiuscolo, codice ? 6 : 35);
            CampoEdit::Opzioni o = c->opzioni();
            // Enter is handled in eventFilter, which goes round the four boxes, so the field's own
            // advance is turned off.
            o.invioAvanza = false;
            c->setOpzioni(o);
            connect(c, &CampoEdit::entrato, this, [this, k] { entrato(k); });
            connect(c, &CampoEdit::uscito, this, [this, k] { uscito(k); });
            e->installEventFilter(this);
            if (codice) {
                e->setFont(fisso);
                e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("8888888")) + 16);
                colora(e, kEvidenza);
                h->addWidget(e);
            } else {
                e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('N'))));
                h->addWidget(e, 1);
            }
        }
        testata->addWidget(frame, 1);
    }
    v->addWidget(picture1);

    auto* centro = new QHBoxLayout;
    static const QColor colori[] = {QColor(0, 0, 128), QColor(192, 192, 192), QColor(Qt::white)};
    for (int lato = 1; lato <= 2; ++lato) {
        auto* barre = new QVBoxLayout;
        barre->setSpacing(0);
        for (int j = 0; j < 3; ++j) {
            // Side 2 with j 1 gives bar 5, the middle bar of the second list. Picture2_Click and
            // the help texts get the action back as (b - 1) % 3.
            const int b = 3 * (lato - 1) + 1 + j;
            auto* f = new QFrame(this);
            f->setObjectName(QStringLiteral("Picture2(%1)").arg(b));
            f->setFrameShape(QFrame::Box);
            f->setFixedWidth(twipsToPx(150));
            f->setAutoFillBackground(true);
            colora(f, colori[j]);
            f->setMouseTracking(true);
            f->installEventFilter(this);
            m_barre[size_t(b)] = f;
            barre->addWidget(f, 1);
        }
        centro->addLayout(barre);
        auto* l = new QListWidget(this);
        l->setObjectName(QStringLiteral("List1(%1)").arg(lato));
        l->setFont(fisso);
        // A click toggles one line and leaves the others selected, without a modifier key.
        l->setSelectionMode(QAbstractItemView::MultiSelection);
        l->setMinimumSize(std::max(twipsToPx(4560), l->fontMetrics().horizontalAdvance(QString(45, QLatin1Char('W')))),
                          twipsToPx(5010));
        l->installEventFilter(this);
        m_liste[size_t(lato)] = l;
        centro->addWidget(l, 1);
    }
    v->addLayout(centro, 1);

    auto* basso = new QHBoxLayout;
    lbHelp = new QLabel(this);
    lbHelp->setObjectName(QStringLiteral("lbHelp"));
    lbHelp->setAutoFillBackground(true);
    colora(lbHelp, QColor(224, 224, 224));
    lbHelp->setMinimumWidth(lbHelp->fontMetrics().horizontalAdvance(QStringLiteral("Sposta i mandati selezionati")) + 12);
    lbHelp->hide();
    basso->addWidget(lbHelp);
    basso->addStretch(1);
    SpostaGrp = new QPushButton(QStringLiteral("<-->"), this);
    SpostaGrp->setObjectName(QStringLiteral("SpostaGrp"));
    SpostaGrp->setAutoDefault(false);
    SpostaGrp->installEventFilter(this);
    basso->addWidget(SpostaGrp);
    const char* comandi[] = {"&CONFERMA", "&RIPRISTINA", "&USCITA"};
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[size_t(i)]->setAutoDefault(false);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // "&USCITA" taken with the mouse leaves the box without its check.
    Command1[2]->setFocusPolicy(Qt::TabFocus);
    basso->addWidget(Command1[1]);
    basso->addWidget(Command1[0]);
    basso->addWidget(Command1[2]);
    v->addLayout(basso);
    connect(SpostaGrp, &QPushButton::clicked, this, [this] { SpostaGrp_Click(); });

    setTabOrder(m_txt[1], m_txt[2]);
    setTabOrder(m_txt[2], m_txt[3]);
    setTabOrder(m_txt[3], m_txt[4]);
    setTabOrder(m_txt[4], m_liste[1]);
    setTabOrder(m_liste[1], m_liste[2]);
    setTabOrder(m_liste[2], SpostaGrp);
    setTabOrder(SpostaGrp, Command1[1]);
    setTabOrder(Command1[1], Command1[0]);
    setTabOrder(Command1[0], Command1[2]);
}

// The child widgets outlive this body: the base class deletes them once the members of AggCoint
// are gone. A focus change at that point would run entrato or uscito on a half destroyed object,
// so filters and signals are cut first.
AggCoint::~AggCoint()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
    for (CampoEdit* c : findChildren<CampoEdit*>())
        c->disconnect(this);
}

// glDataDa and glDataA carry client codes here. The flag is raised so that the focus moves start
// no check, and m_giI is reset afterwards, so a code not found gives no message at this stage.
void AggCoint::Carica()
{
    const Sessione& s = sessione();
    if (s.glDataDa > 0) {
        fSaltaControllo = true;
        m_txt[1]->setText(QString::number(int(s.glDataDa)));
        ControllaCliente(1);
        m_txt[3]->setText(QString::number(int(s.glDataA)));
        ControllaCliente(3);
        m_giI = 0;
        // The two clients' mandates are there at once.
        CaricaMandatiClienti();
        m_liste[1]->setFocus();
        fSaltaControllo = false;
    }
}

// The window is shown first so that Carica's setFocus acts on a visible window; on a hidden one Qt
// only remembers it. exec then holds the caller until the window closes.
void AggCoint::Apri(QWidget* opener)
{
    AggCoint w(opener ? opener->window() : nullptr);
    CentraForm(&w);
    w.show();
    w.Carica();
    w.exec();
}

// Empty or non-numeric text converts to 0 and so fails without a separate test. Codes are compared
// as numbers: 012 and 12 are the same client and are refused as a pair.
bool AggCoint::dueClienti() const
{
    const QString a = m_txt[1]->text().trimmed();
    const QString b = m_txt[3]->text().trimmed();
    return a.toInt() > 0 && b.toInt() > 0 && a.toInt() != b.toInt();
}

// Leaves k in m_giI when the client of box k was not found; showing the error is up to the caller.
// A client found stays in the session (glCliCodice, gCliente) and its code or name is written into
// the neighbouring box. An empty code passes with m_giI 0.
void AggCoint::ControllaCliente(int k)
{
    Sessione& s = sessione();
    const QString x = m_txt[size_t(k)]->text().trimmed();
    if (k == 1 || k == 3) {
        m_giI = k;
        s.glCliCodice = 0;
        bool numerico = false;
        const int codice = x.toInt(&numerico);
        if (!x.isEmpty() && numerico) {
            // Marks the box as dealt with, so that losing the focus again before the next entrato
            // does not repeat the check.
            m_gestito = true;
            LeggiNomeCliente(codice);
            s.glCliCodice = s.gCliente.CliCodice;
            // Code 0 means no client was read; m_giI is still k, which the caller takes as the
            // error.
            if (s.glCliCodice == 0)
                return;
            m_txt[size_t(k + 1)]->setText(s.gCliente.NomeVisualizzato.isEmpty() ? s.gCliente.CliRagsoc.trimmed()
                                                                                   : s.gCliente.NomeVisualizzato);
        }
        m_giI = 0;
        return;
    }
    s.glCliCodice = 0;
    // Neither an empty name nor one equal to gsTestoAttivo starts a search. m_giI is not touched,
    // so after an entrato it is still 0 and uscito goes on to refill the lists.
    if (x.isEmpty() || x == statoFinestre().gsTestoAttivo)
        return;
    ListaCli* lista = ListaCli::istanza();
    statoServizi().gfListaCliAttiva = false;
    lista->Check1()->setChecked(false);
    const int trovati = lista->CercaNomi(x);
    // Set before the count is looked at: with nothing found, the early return leaves k as the
    // error number.
    m_giI = k;
    if (trovati <= 0)
        return;
    if (trovati == 1) {
        m_txt[size_t(k - 1)]->setText(QString::number(s.glCliCodice));
        m_txt[size_t(k)]->setText(s.gCliente.CliRagsoc.trimmed());
    } else {
        // Several names match. The code is zeroed so that a value above 0 after the list closes
        // means a choice was made.
        s.glCliCodice = 0;
        MostraListaClienti(this, k);
        // The focus moves below must not start a check of their own. After a choice the focus goes
        // to the other side's name, 6 - k (from 2 to 4, from 4 to 2); without one the code is
        // emptied and the same name box is offered again.
        fSaltaControllo = true;
        if (s.glCliCodice > 0) {
            m_txt[size_t(k - 1)]->setText(QString::number(s.glCliCodice));
            m_txt[size_t(k)]->setText(s.gCliente.NomeVisualizzato);
            CaricaMandatiClienti();
            m_txt[size_t(6 - k)]->setFocus();
        } else {
            m_txt[size_t(k - 1)]->clear();
            m_txt[size_t(k)]->setFocus();
        }
        fSaltaControllo = false;
    }
    m_giI = 0;
}

// The texts are indexed by m_giI: 3 gives CODICE CLIENTE 2 INESISTENTE under a title ending in
// ERRORE N. 3. With 0 there is nothing to report.
void AggCoint::MostraErroreCliente()
{
    static const char* testi[] = {"", "CODICE CLIENTE 1 INESISTENTE", "CLIENTE 1 NON CODIFICATO",
                                  "CODICE CLIENTE 2 INESISTENTE", "CLIENTE 2 NON CODIFICATO"};
    if (m_giI < 1 || m_giI > 4)
        return;
    MsgBox(QString::fromLatin1(testi[m_giI]), vbOKOnly + vbCritical,
           QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(m_giI));
}

// Clears the outcome of the last check so that leaving box k is checked afresh. Nothing is reset
// while the flag is up, since the code is then moving the focus itself.
void AggCoint::entrato(int k)
{
    if (fSaltaControllo)
        return;
    m_giI = 0;
    m_gestito = false;
    iCampoAttivo = k;
}

// A raised flag is spent here: one exit is let through and the next is checked. The check is also
// skipped while a refused box is pending, when a look-up has already dealt with this one, or when
// the window is hidden.
void AggCoint::uscito(int k)
{
    if (fSaltaControllo) {
        fSaltaControllo = false;
        return;
    }
    if (m_giI >= 1 || m_gestito || !isVisible())
        return;
    ControllaCliente(k);
    if (m_giI == 0) {
        CaricaMandatiClienti();
        return;
    }
    // Kept in a local because an entrato may clear m_giI. The flag is down again before setFocus,
    // so that entrato can reset the state for another attempt.
    const int campo = m_giI;
    fSaltaControllo = true;
    MostraErroreCliente();
    fSaltaControllo = false;
    m_txt[size_t(campo)]->setFocus();
}

// Works through shared state: the present text goes in by gsCodiceScelto and the choice comes back
// in glCliCodice, zeroed first so that no choice leaves both boxes as they were. m_gestito keeps
// uscito from checking the box again. Either way the focus moves to the other code box.
void AggCoint::RicercaCliente()
{
    const int k = iCampoAttivo;
    // Only on a code field, while no list has the focus.
    if ((k != 1 && k != 3) || !m_picture1->isEnabled())
        return;
    m_gestito = true;
    statoCore().gsCodiceScelto = m_txt[size_t(k)]->text().trimmed();
    statoCore().gsDescrizioneScelta.clear();
    Sessione& s = sessione();
    s.glCliCodice = 0;
    fSaltaControllo = true;
    if (menuHooks().apriRicercaClienti)
        menuHooks().apriRicercaClienti(this);
    if (s.glCliCodice >= 1) {
        m_txt[size_t(k)]->setText(QString::number(s.glCliCodice));
        m_txt[size_t(k + 1)]->setText(s.gCliente.NomeVisualizzato.isEmpty() ? s.gCliente.CliRagsoc.trimmed()
                                                                             : s.gCliente.NomeVisualizzato);
    }
    m_txt[size_t(k == 1 ? 3 : 1)]->setFocus();
    fSaltaControllo = false;
}

// Rebuilds both lists from the two code boxes. This drops any move not yet confirmed, which is
// what &RIPRISTINA relies on.
void AggCoint::CaricaMandatiClienti()
{
    const int n = impostazioni().gyCifreMandato2;
    BusyCursor attesa;
    for (int lato = 1; lato <= 2; ++lato) {
        QListWidget* l = m_liste[size_t(lato)];
        l->clear();
        const int cliente = m_txt[size_t(2 * lato - 1)]->text().trimmed().toInt();
        QVector<MandatoIntestatario> righe;
        try {
            righe = MandatiDelCliente(cliente);
        } catch (const ErroreDati& e) {
            // righe is still empty here, so this side's list stays empty while the other side is
            // read all the same.
            MsgBox(e.testo(), vbOKOnly + vbCritical);
        }
        for (const MandatoIntestatario& m : righe) {
            // The line has to begin with the mandate code within its first n characters, as
            // Command1_Click cuts it from the text. The tag stays with the item when it changes
            // list, so a line moved across and back counts as not moved.
            auto* item = new QListWidgetItem(RigaMandatoIntestatario(m, n), l);
            item->setData(kOrigine, lato);
        }
    }
}

// Bar 5 belongs to list 2 and (5 - 1) % 3 is 1, so the selection there is inverted. The focus ends
// on the list, which disables the top panel through eventFilter.
void AggCoint::Picture2_Click(int barra)
{
    if (!dueClienti() || barra < 1 || barra > 6)
        return;
    QListWidget* l = m_liste[size_t(barra <= 3 ? 1 : 2)];
    const int azione = (barra - 1) % 3;
    for (int i = 0; i < l->count(); ++i) {
        QListWidgetItem* it = l->item(i);
        it->setSelected(azione == 0 ? true : azione == 1 ? !it->isSelected() : false);
    }
    l->setFocus();
}

// Moves lines on the screen only; nothing is stored until Command1_Click confirms.
void AggCoint::SpostaGrp_Click()
{
    if (!dueClienti())
        return;
    // Both lists are read before either changes.
    QList<QListWidgetItem*> scelti[3];
    for (int lato = 1; lato <= 2; ++lato)
        for (int i = m_liste[size_t(lato)]->count() - 1; i >= 0; --i)
            if (m_liste[size_t(lato)]->item(i)->isSelected())
                scelti[lato].append(m_liste[size_t(lato)]->takeItem(i));
    for (int lato = 1; lato <= 2; ++lato)
        for (QListWidgetItem* it : scelti[lato]) {
            it->setSelected(false);
            m_liste[size_t(3 - lato)]->addItem(it);
        }
    // The lines were collected backwards and added at the end; sorting by text restores the order.
    for (int lato = 1; lato <= 2; ++lato)
        m_liste[size_t(lato)]->sortItems();
}

// Confirming writes just the lines whose tag differs from the list they are in. gyRicalcola is set
// for whichever button was pressed, so leaving with &USCITA after a committed move still reports
// it.
void AggCoint::Command1_Click(int indice)
{
    Sessione& s = sessione();
    s.gyRicalcola = m_spostato ? 1 : 0;
    if (indice == 2) {
        reject();
        return;
    }
    if (indice == 1) {
        CaricaMandatiClienti();
        ListaAttiva(false);
        return;
    }
    // Codes that name a client, on both sides, before anything is written.
    for (int k : {1, 3}) {
        // An empty code is passed over here; if lines were moved, dueClienti stops it further
        // down.
        if (m_txt[size_t(k)]->text().trimmed().isEmpty())
            continue;
        ControllaCliente(k);
        if (m_giI != 0) {
            MostraErroreCliente();
            m_txt[size_t(m_giI)]->setFocus();
            m_giI = 0;
            return;
        }
    }
    const int n = impostazioni().gyCifreMandato2;
    QStringList da1a2, da2a1;
    // A line in list 2 tagged 1 goes into da1a2, a line in list 1 tagged 2 into da2a1.
    for (int lato = 1; lato <= 2; ++lato) {
        QListWidget* l = m_liste[size_t(lato)];
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(kOrigine).toInt() != lato)
                (lato == 2 ? da1a2 : da2a1).append(l->item(i)->text().left(n).trimmed());
    }
    if (da1a2.isEmpty() && da2a1.isEmpty())
        return;
    if (!dueClienti())
        return;
    Esito e;
    {
        // The block ends before any message box opens, so the busy cursor is gone by then.
        BusyCursor attesa;
        e = SpostaMandati(m_txt[1]->text().trimmed().toInt(), m_txt[3]->text().trimmed().toInt(), da1a2, da2a1);
    }
    if (!e) {
        MsgBox(e.messaggio + QLatin1Char('\n') + e.errore, vbOKOnly, QCoreApplication::applicationName());
        // Read again after a failure, so that the lists no longer show the moves that were not
        // carried out.
        CaricaMandatiClienti();
        return;
    }
    m_spostato = true;
    // Set again because the value at the top was taken before this move.
    s.gyRicalcola = 1;
    // A window opened for a given pair closes after the move; one opened empty is cleared for the
    // next pair.
    if (s.glDataDa > 0) {
        accept();
        return;
    }
    fSaltaControllo = true;
    for (int k = 1; k <= 4; ++k)
        m_txt[size_t(k)]->clear();
    for (int lato = 1; lato <= 2; ++lato)
        m_liste[size_t(lato)]->clear();
    ListaAttiva(false);
    m_txt[1]->setFocus();
    fSaltaControllo = false;
}

// Follows the focus of the lists, so the client codes cannot be edited while lines are being
// picked.
void AggCoint::ListaAttiva(bool attiva)
{
    m_picture1->setEnabled(!attiva);
    for (int k = 1; k <= 4; ++k)
        colora(m_txt[size_t(k)], attiva ? QColor(224, 224, 224) : (k % 2 == 1 ? kEvidenza : QColor(Qt::white)));
}

void AggCoint::aiuto(const QString& testo)
{
    lbHelp->setText(testo);
    lbHelp->setVisible(!testo.isEmpty());
}

// barra and k are 0 when the event does not come from a bar or a box. Focus events are passed on,
// since the lists need them too; the clicks and keys handled here return true and go no further.
bool AggCoint::eventFilter(QObject* obj, QEvent* ev)
{
    int barra = 0;
    for (int b = 1; b <= 6; ++b)
        if (m_barre[size_t(b)] == obj)
            barra = b;
    int k = 0;
    for (int i = 1; i <= 4; ++i)
        if (m_txt[size_t(i)] == obj)
            k = i;
    const bool lista = obj == m_liste[1] || obj == m_liste[2];
    switch (ev->type()) {
    case QEvent::FocusIn:
        if (lista)
            ListaAttiva(true);
        break;
    case QEvent::FocusOut:
        if (lista)
            ListaAttiva(false);
        break;
    case QEvent::MouseButtonPress:
        if (barra) {
            Picture2_Click(barra);
            return true;
        }
        break;
    case QEvent::Enter:
        if (barra) {
            static const char* testi[] = {"Seleziona tutto", "Inverti Selezione", "Libera tutto"};
            aiuto(QString::fromLatin1(testi[(barra - 1) % 3]));
        } else if (obj == SpostaGrp) {
            aiuto(QStringLiteral("Sposta i mandati selezionati"));
        } else {
            aiuto(QString());
        }
        break;
    case QEvent::Leave:
        if (barra || obj == SpostaGrp)
            aiuto(QString());
        break;
    case QEvent::MouseButtonDblClick:
        if (k) {
            iCampoAttivo = k;
            RicercaCliente();
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (k) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            const int tasto = ke->key();
            // Relies on iCampoAttivo as entrato left it, while the double click sets it itself.
            if (tasto == Qt::Key_F4) {
                RicercaCliente();
                return true;
            }
            if (tasto == Qt::Key_Up || tasto == Qt::Key_Down || tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                // The four boxes form a ring: Down or Enter goes from 4 to 1, Up from 1 to 4.
                iCampoAttivo = tasto == Qt::Key_Up ? (k == 1 ? 4 : k - 1) : (k == 4 ? 1 : k + 1);
                m_txt[size_t(iCampoAttivo)]->setFocus();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

} // namespace vestra
