/*
 * Shows the outcome of an update check in a modal dialog and acts on what the user picks there.
 * CercaAggiornamenti runs the check under a busy cursor and hands its result to Aggiorna, whose
 * constructor builds three overlapping panels and shows the one that fits the outcome. For a new
 * version, layoutNuova adds one label per available update, and eventFilter turns mouse events on
 * those labels into highlighting and downloads. The update button goes through aggiorna, which
 * prepares the updater, starts it and then ends the program. Two replaceable functions, shared by
 * all dialogs, can take over the starting and the ending.
 */
#include "core/ui/Aggiorna.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "core/ui/FineProgramma.h"
#include "core/ui/Documenti.h"
#include "core/startup/Avvio.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

namespace vestra {

namespace {
// The layout constants are in twips and go through twipsToPx before they reach a widget, so sums
// belong in twips, ahead of the conversion.
constexpr int kLarghezza = 6000;        // twips
constexpr int kTopPannelli = 1120;
constexpr int kTopElenco = 600;          // list panel inside the new-version panel
constexpr int kTopVoce = 405;
constexpr int kAltezzaVoce = 285;
const QColor kBlu(0, 0, 128);
const QColor kRosso(255, 0, 0);

// The function-local static is built on first use and lives until the program exits, so a
// replacement set before any dialog exists is still found by aggiorna. Left empty, the updater is
// started with ApriDocumento.
Aggiorna::AvvioAggiornatore& avvioAggiornatore()
{
    static Aggiorna::AvvioAggiornatore f;
    return f;
}

// Same pattern as above; while it is empty, aggiorna calls the global FineProgramma instead.
std::function<void()>& fineProgramma()
{
    static std::function<void()> f;
    return f;
}

QRect twips(int left, int top, int width, int height)
{
    return {twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height)};
}

QLabel* etichetta(QWidget* parent, const QString& nome, const QString& testo, const QRect& r)
{
    auto* l = new QLabel(testo, parent);
    l->setObjectName(nome);
    l->setGeometry(r);
    return l;
}

QPushButton* pulsante(QWidget* parent, const QString& nome, const QString& testo, const QRect& r)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(nome);
    b->setGeometry(r);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
    // press it.
    b->setAutoDefault(false);
    return b;
}

// The palette is copied, changed and set back, so only the text colour differs and the label's
// other colours stay.
void coloreTesto(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}
} // namespace

void Aggiorna::impostaAvvioAggiornatore(AvvioAggiornatore f) { avvioAggiornatore() = std::move(f); }
void Aggiorna::impostaFineProgramma(std::function<void()> f) { fineProgramma() = std::move(f); }

Aggiorna::Aggiorna(const EsitoVerifica& esito, QWidget* parent)
    : QDialog(parent)
    , m_esito(esito)
{
    setObjectName(QStringLiteral("Aggiorna"));
    setWindowTitle(QStringLiteral("NUOVA VERSIONE"));
    setModal(true);

    etichetta(this, QStringLiteral("lbExe"), esito.chiaveProgramma, twips(120, 120, 5760, 300));
    etichetta(this, QStringLiteral("lbDescr(0)"), QStringLiteral("      Versione attuale in uso:"), twips(120, 480, 3300, 285));
    etichetta(this, QStringLiteral("lbVersion(0)"), esito.versioneInUso, twips(3500, 480, 2300, 285));
    etichetta(this, QStringLiteral("lbDescr(1)"), QStringLiteral("      Versione aggiornata     :"), twips(120, 780, 3300, 285));
    etichetta(this, QStringLiteral("lbVersion(1)"), esito.versioneTrovata, twips(3500, 780, 2300, 285));

    // All three panels sit at the same position and start hidden; the switch on esito.tipo further
    // down shows exactly one. Index 0 is the new version, 1 up to date or not found, 2 the error.
    QFrame* pannelli[3];
    for (int i = 0; i < 3; ++i) {
        pannelli[i] = new QFrame(this);
        pannelli[i]->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        pannelli[i]->move(0, twipsToPx(kTopPannelli));
        pannelli[i]->hide();
        m_neutri << pannelli[i];
    }

    // Error panel.
    QFrame* errore = pannelli[2];
    errore->resize(twipsToPx(kLarghezza), twipsToPx(2000));
    etichetta(errore, QStringLiteral("lbMess(3)"), QStringLiteral("Impossibile verificare nuovi aggiornamenti"),
              twips(120, 60, 5760, 285));
    QLabel* err = etichetta(errore, QStringLiteral("lbMessErr"), esito.errore, twips(120, 400, 5760, 900));
    err->setWordWrap(true);
    auto* ok1 = pulsante(errore, QStringLiteral("cmdOK(1)"), QStringLiteral("&USCITA"), twips(4500, 1400, 1300, 375));

    // Up-to-date (or version not found) panel.
    QFrame* aggiornato = pannelli[1];
    aggiornato->resize(twipsToPx(kLarghezza), twipsToPx(1200));
    QLabel* mess0 = etichetta(aggiornato, QStringLiteral("lbMess(0)"), QStringLiteral("La versione in uso è la più aggiornata"),
                              twips(120, 60, 5760, 285));
    auto* ok0 = pulsante(aggiornato, QStringLiteral("cmdOK(0)"), QStringLiteral("&USCITA"), twips(4500, 600, 1300, 375));

    // New-version panel with the list of updates.
    m_nuova = pannelli[0];
    etichetta(m_nuova, QStringLiteral("lbMess(1)"), QStringLiteral(" Esiste una nuova versione del programma"),
              twips(120, 60, 3900, 285));
    auto* sito = pulsante(m_nuova, QStringLiteral("cmdAggiorna(0)"), QStringLiteral("&VAI AL SITO"), twips(4300, 40, 1500, 375));
    m_cmdAggiorna1 = pulsante(m_nuova, QStringLiteral("cmdAggiorna(1)"), QStringLiteral("&AGGIORNA"), twips(4300, 900, 1500, 375));
    m_cmdAggiorna1->hide();
    auto* ok2 = pulsante(m_nuova, QStringLiteral("cmdOK(2)"), QStringLiteral("&USCITA"), twips(4300, 460, 1500, 375));
    m_elenco = new QFrame(m_nuova);
    m_elenco->setObjectName(QStringLiteral("Picture1(3)"));
    m_elenco->setFrameShape(QFrame::Box);
    m_elenco->move(twipsToPx(60), twipsToPx(kTopElenco));
    QLabel* titoloElenco = etichetta(m_elenco, QStringLiteral("Label1"), QStringLiteral("Elenco aggiornamenti disponibili"),
                                     twips(60, 60, 3900, 285));
    // Widgets in m_neutri are those where the mouse entering means it has left the update entries,
    // so their colours go back to blue.
    m_neutri << m_elenco << titoloElenco << sito << m_cmdAggiorna1;

    // The three exit buttons, one per panel, all close through reject and never take the keyboard
    // focus.
    for (QPushButton* b : {ok0, ok1, ok2}) {
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
    }
    connect(sito, &QPushButton::clicked, this, &Aggiorna::vaiAlSito);
    connect(m_cmdAggiorna1, &QPushButton::clicked, this, &Aggiorna::aggiorna);
    for (QWidget* w : m_neutri)
        w->installEventFilter(this);

    // Height in twips for the two outcomes that share the up-to-date panel; the other cases
    // replace it.
    int altezza = 2800;
    switch (esito.tipo) {
    case TipoEsito::Errore:
        setWindowTitle(QStringLiteral(" ERRORE IN CONNESSIONE"));
        errore->show();
        altezza = 3600;
        break;
    case TipoEsito::NonTrovata:
        // Reuses the up-to-date panel with its text replaced and in red; the window title stays
        // the one set at the top of the constructor.
        mess0->setText(QStringLiteral("Errore in estrazione nuova versione"));
        coloreTesto(mess0, kRosso);
        aggiornato->show();
        break;
    case TipoEsito::Aggiornato:
        setWindowTitle(QStringLiteral(" IL PROGRAMMA E' AGGIORNATO"));
        aggiornato->show();
        break;
    case TipoEsito::Nuova:
        setWindowTitle(QStringLiteral(" DISPONIBILE NUOVO AGGIORNAMENTO"));
        // Must run before the height is computed, because it leaves the panel's bottom in the
        // "fondo" property. With three entries fondo is 2450 and the dialog is 1120 + 2450 + 360 =
        // 3930 twips high.
        layoutNuova();
        altezza = kTopPannelli + m_nuova->property("fondo").toInt() + 360;
        break;
    }
    setFixedSize(twipsToPx(kLarghezza), twipsToPx(altezza));
    // The size is fixed first, since centring uses width() and height(). The screen's own x and y
    // are added because its origin need not be 0,0.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

// Entries are numbered from 1 in object names and from 0 in m_esito.elenco and m_voci. Each one
// starts 305 twips below the previous: three entries end with topVoce = 405 + 2 * 305 = 1015, so
// the list is 1015 + 285 + 550 = 1850 high and fondo is 600 + 1850 = 2450. With no entries the
// list and the update button stay hidden and fondo stays 600.
void Aggiorna::layoutNuova()
{
    int topVoce = kTopVoce;
    for (int n = 1; n <= m_esito.elenco.size(); ++n) {
        if (n > 1)
            topVoce += kAltezzaVoce + 20;
        auto* l = etichetta(m_elenco, QStringLiteral("lbAgg(%1)").arg(n), m_esito.elenco[n - 1].didascalia,
                            twips(120, topVoce, 3800, kAltezzaVoce));
        coloreTesto(l, kBlu);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        m_voci << l;
    }
    int fondo = kTopElenco;
    if (!m_voci.isEmpty()) {
        const int altezzaElenco = topVoce + kAltezzaVoce + 550;
        m_elenco->resize(twipsToPx(3950), twipsToPx(altezzaElenco));
        m_elenco->show();
        fondo = kTopElenco + altezzaElenco;
        m_cmdAggiorna1->move(m_cmdAggiorna1->x(), twipsToPx(fondo - 500));
        m_cmdAggiorna1->show();
    } else {
        m_elenco->hide();
    }
    m_nuova->setProperty("fondo", fondo);
    m_nuova->resize(twipsToPx(kLarghezza), twipsToPx(fondo + 340));
    m_nuova->show();
}

void Aggiorna::ripristinaColoreVoci()
{
    for (QLabel* l : m_voci)
        coloreTesto(l, kBlu);
}

void Aggiorna::vaiAlSito()
{
    ApriIndirizzo(QUrl(m_esito.sitoPrincipale + m_esito.paginaSito));
}

// n counts from 1; a number outside the list only resets the colours.
void Aggiorna::scaricaVoce(int n)
{
    ripristinaColoreVoci();
    if (n >= 1 && n <= m_esito.elenco.size())
        ScaricaFileConAvviso(m_esito.elenco[n - 1].indirizzo);
}

void ScaricaFileConAvviso(const QString& indirizzo)
{
    // Only a wrong address is reported here; other outcomes pass without a message.
    if (ScaricaFile(indirizzo) == EsitoScaricaFile::IndirizzoErrato)
        MsgBox(QStringLiteral("indirizzo errato"), vbOKOnly);
}

void Aggiorna::aggiorna()
{
    // Checked before anything is downloaded, so where the updater cannot run the program stays
    // open and the user is sent to the site.
    if (!AggiornatoreEseguibile()) {
        MsgBox(QStringLiteral("Il programma di aggiornamento ") + kNomeAggiornatore
                   + QStringLiteral(" funziona solo su Windows.\nScaricare la nuova versione dal sito del produttore."),
               vbOKOnly + vbInformation);
        return;
    }
    const QString percorso = CartellaProgramma() + QLatin1Char('/') + kNomeAggiornatore;
    QString messaggio;
    {
        // The block ends before the message box below, so the busy cursor object is already gone
        // when the user has to answer.
        BusyCursor attesa;
        const EsitoAggiornatore e =
            PreparaAggiornatore(m_esito.indirizzoAggiornatore, percorso, m_esito.sha256Aggiornatore);
        switch (e) {
        case EsitoAggiornatore::Pronto: {
            const QString parametro = kNomeProgramma.toUpper();
            if (avvioAggiornatore())
                avvioAggiornatore()(this, percorso, parametro);
            else
                ApriDocumento(this, percorso, parametro, QString(), vbNormalFocus);
            break;
        }
        case EsitoAggiornatore::DownloadFallito:
            // The browser fetches it; nothing is run from here.
            ApriIndirizzo(QUrl(m_esito.indirizzoAggiornatore));
            break;
        case EsitoAggiornatore::SenzaChecksum:
            messaggio = QStringLiteral("La pagina degli aggiornamenti non indica il codice di controllo del programma "
                                       "di aggiornamento: l'aggiornamento non viene eseguito.");
            break;
        case EsitoAggiornatore::ChecksumErrato:
            messaggio = QStringLiteral("Il programma di aggiornamento scaricato non corrisponde a quello pubblicato: "
                                       "l'aggiornamento non viene eseguito.");
            break;
        case EsitoAggiornatore::IndirizzoNonAmmesso:
            messaggio = QStringLiteral("L'indirizzo del programma di aggiornamento non e' sicuro (serve https): "
                                       "l'aggiornamento non viene eseguito.");
            break;
        }
    }
    // A text means the updater was refused, and the program goes on running. Pronto and
    // DownloadFallito leave it empty, so both reach the program's end below.
    if (!messaggio.isEmpty()) {
        MsgBox(messaggio, vbOKOnly + vbExclamation);
        return;
    }
    if (fineProgramma())
        fineProgramma()();
    else
        FineProgramma();
}

bool Aggiorna::eventFilter(QObject* o, QEvent* e)
{
    // indexOf gives -1 for anything that is not an entry, including a null from the cast, so n is
    // 0 there and 1 or more for an entry.
    const int n = int(m_voci.indexOf(qobject_cast<QLabel*>(o))) + 1;
    if (n > 0) {
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
            // Resetting all entries before colouring this one keeps at most one red.
            ripristinaColoreVoci();
            coloreTesto(m_voci[n - 1], kRosso);
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            scaricaVoce(n);
            // The double click is consumed here; the other events still go on to QDialog.
            return true;
        }
    } else if (e->type() == QEvent::Enter && m_neutri.contains(qobject_cast<QWidget*>(o))) {
        ripristinaColoreVoci();
    }
    return QDialog::eventFilter(o, e);
}

void Aggiorna::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// With informa false the dialog appears only when esito.codice is 0; with true it appears for
// every outcome, errors included.
void CercaAggiornamenti(bool informa)
{
    // QPointer turns null if the window is destroyed during the check or while the dialog is open,
    // so the title is restored only on a window that still exists. It is also null when no window
    // is active.
    QPointer<QWidget> attiva = QApplication::activeWindow();
    const QString titolo = attiva ? attiva->windowTitle() : QString();
    if (attiva)
        attiva->setWindowTitle(QStringLiteral("Ricerca aggiornamenti di  '") + kNomeProgramma.toUpper()
                               + QStringLiteral("'  in corso ..."));
    EsitoVerifica esito;
    {
        BusyCursor attesa;
        esito = VerificaAggiornamenti(ParametriCorrenti());
    }
    if (esito.codice == 0 || informa) {
        Aggiorna w(esito, attiva);
        w.exec();
    }
    if (attiva)
        attiva->setWindowTitle(titolo);
}

void Mu_newexe()
{
    CercaAggiornamenti(true);
}

} // namespace vestra
