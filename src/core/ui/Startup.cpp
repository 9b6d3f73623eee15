#include "core/ui/Startup.h"

#include "core/ui/FineProgramma.h"
#include "core/ui/Geometria.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/AvvioAvvisi.h"
#include "core/startup/BloccoLavoro.h"
#include "core/ui/InfZorvi.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"

#include <QAction>
#include <algorithm>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QStatusBar>
#include <cmath>

namespace vestra {

namespace {

QPointer<Startup>& istanza()
{
    static QPointer<Startup> s;
    return s;
}

const QString kParametri = QStringLiteral("PARAMETRI");

// Which window an entry of "&Funzioni" opens: the two check entries share one.
int slotDiFunzione(int indice)
{
    return indice <= 1 ? 0 : indice - 1;
}

// The client (code and record) of the window in hand while a function's
// window is built with none: back in the session as soon as that window is
// built, so that the window in hand leaves the hand with its own client.
struct ClienteInAttesa {
    bool attesa = false;
    int codice = 0;
    RecCliente record;
};
ClienteInAttesa& clienteInAttesa()
{
    static ClienteInAttesa c;
    return c;
}

} // namespace

Startup* frmStartup()
{
    return istanza().data();
}

// ---- Work area ---------------------------------------------------------------------

void AreaLavoro::impostaColore(const QColor& c)
{
    m_colore = c;
    setBackground(QBrush(c));
    viewport()->update();
}

void AreaLavoro::impostaImmagine(const QPixmap& p)
{
    m_immagine = p;
    viewport()->update();
}

void AreaLavoro::paintEvent(QPaintEvent* e)
{
    QMdiArea::paintEvent(e);
    if (!m_immagine.isNull()) {
        QPainter p(viewport());
        p.drawPixmap(0, 0, m_immagine);
    }
}

// ---- Frame -------------------------------------------------------------------------

Startup::Startup(const ParametriAvvio& avvio, QWidget* parent)
    : QMainWindow(parent)
    , m_avvio(avvio)
{
    setObjectName(QStringLiteral("Startup"));
    m_area = new AreaLavoro(this);
    m_area->setObjectName(QStringLiteral("AreaLavoro"));
    setCentralWidget(m_area);

    m_aspetta = new QLabel(this);
    m_aspetta->setObjectName(QStringLiteral("aspetta"));
    statusBar()->addWidget(m_aspetta, 1);

    creaMenu();
    istanza() = this;
    impostaFinestraPrincipale(this);
}

Startup::~Startup() = default;

void Startup::creaMenu()
{
    QMenuBar* barra = menuBar();

    // "&Uscita" is a menu without entries: clicking it ends the program.
    m_muEnd = barra->addAction(QStringLiteral("&Uscita"));
    m_muEnd->setObjectName(QStringLiteral("Mu_end"));
    connect(m_muEnd, &QAction::triggered, this, [this] { Mu_end_Click(); });

    m_muBase = barra->addMenu(QStringLiteral("&Funzioni"));
    m_muBase->setObjectName(QStringLiteral("Mu_Base"));
    const QString voci[5] = {
        QStringLiteral("&Controllo"),
        QStringLiteral("&Gestione Cliente"),
        QStringLiteral("Imposta &Performance"),
        QStringLiteral("Imposta &Automaticamente"),
        QStringLiteral("Imposta &Cliente"),
    };
    for (int i = 0; i < 5; ++i) {
        m_muPersPort[i] = m_muBase->addAction(voci[i]);
        m_muPersPort[i]->setObjectName(QStringLiteral("Mu_PersPort(%1)").arg(i));
        connect(m_muPersPort[i], &QAction::triggered, this, [this, i] { Mu_PersPort_Click(i); });
    }

    m_muTipo = barra->addMenu(QStringLiteral("&Tipo personalizz."));
    m_muTipo->setObjectName(QStringLiteral("Mu_tipo"));
    m_muRend = m_muTipo->addAction(QStringLiteral("&Rendimento"));
    m_muRend->setObjectName(QStringLiteral("Mu_Rend"));
    m_muRend->setCheckable(true);
    connect(m_muRend, &QAction::triggered, this, [this] { Mu_Rend_Click(); });
    m_muPerf = m_muTipo->addAction(QStringLiteral("&Performance"));
    m_muPerf->setObjectName(QStringLiteral("Mu_Perf"));
    m_muPerf->setCheckable(true);
    connect(m_muPerf, &QAction::triggered, this, [this] { Mu_Perf_Click(); });

    m_muHelp = barra->addMenu(QStringLiteral("&?..."));
    m_muHelp->setObjectName(QStringLiteral("Mu_help"));
    m_muHlpexe = m_muHelp->addAction(QStringLiteral("&Su VESTRAPP"));
    m_muHlpexe->setObjectName(QStringLiteral("Mu_hlpexe"));
    connect(m_muHlpexe, &QAction::triggered, this, [] {
        if (menuHooks().suVestra)
            menuHooks().suVestra();
    });
    m_muNewexe = m_muHelp->addAction(QStringLiteral("&Verifica aggiornamenti"));
    m_muNewexe->setObjectName(QStringLiteral("Mu_newexe"));
    connect(m_muNewexe, &QAction::triggered, this, [] {
        if (menuHooks().verificaAggiornamenti)
            menuHooks().verificaAggiornamenti();
    });
}

QAction* Startup::Mu_PersPort(int indice) const
{
    return indice >= 0 && indice < 5 ? m_muPersPort[indice] : nullptr;
}

QWidget* Startup::finestraFunzione(int indice) const
{
    if (indice < 0 || indice > 4)
        return nullptr;
    QMdiSubWindow* sub = m_finestre[slotDiFunzione(indice)].data();
    return sub ? sub->widget() : nullptr;
}

void Startup::rendiClientePrestato(const QWidget* finestra)
{
    for (ClientePrestato& p : m_prestiti) {
        if (!finestra || p.finestra.data() != finestra)
            continue;
        sessione().glCliCodice = p.codice;
        sessione().gCliente = p.record;
        p = ClientePrestato{};
    }
}

void Startup::MostraMenuPrincipali(bool visibili)
{
    m_muEnd->setVisible(visibili);
    m_muBase->menuAction()->setVisible(visibili);
    m_muTipo->menuAction()->setVisible(visibili);
}

bool Startup::Carica()
{

    if (impostazioni().giModoTraccia != 0) {
        MsgBox(QStringLiteral("non OK>") + (m_avvio.AvvioFallito ? QStringLiteral("True") : QStringLiteral("False"))
                   + QStringLiteral("< "),
               vbOKOnly);
    }
    if (m_avvio.AvvioFallito) {
        InfZorvi info(this);
        info.exec();
        return false;
    }

    QDir::setCurrent(CartellaProgramma());

    // Size and menus by level.
    m_inRidimensionamento = true;
    int larghezza = m_avvio.LarghezzaBase;
    int altezza = m_avvio.AltezzaBase;
    if (m_avvio.Livello == 2) {
        larghezza = 10500;
        altezza = impostazioni().giAltezzaArea;
    } else if (m_avvio.Livello == 3) {
        larghezza = 7600;
        altezza = 5200;
    }
    int sinistra = m_avvio.PosSinistra;
    if (m_avvio.Livello <= 4) {
        MostraMenuPrincipali(false);
        if (m_avvio.PosSinistra + larghezza > impostazioni().giLarghezzaArea)
            sinistra = impostazioni().giLarghezzaArea - larghezza;
    }
    int alto = m_avvio.PosAlto;
    if (m_avvio.Livello == 9 && sinistra == 0 && alto == 0) {
        // An ordinary start with no place asked for: the middle of the
        // screen rather than its corner.
        const QRect a = AreaSchermoTwips();
        sinistra = std::max(a.left(), a.left() + (a.width() - larghezza) / 2);
        alto = std::max(a.top(), a.top() + (a.height() - altezza) / 2);
    }
    MuoviTwips(this, sinistra, alto, larghezza, altezza);
    TieniNelloSchermo(this);
    m_inRidimensionamento = false;

    // Folders, operator and settings. Without a base folder or with an
    // operator code that cannot name a folder (both already reported) no
    // database can be opened: the program ends here. The working folders
    // are made once the book has opened: a start that ends before writes
    // nothing in a folder that holds no book.
    if (CaricaImpostazioni(false) != EsitoImpostazioni::Ok)
        return false;
    setWindowTitle(QStringLiteral("(") + percorsi().gsOperatore + QStringLiteral(")"));

    // A second program on the same operator's work tables would overwrite
    // what the first one shows and prints: it ends here.
    if (!percorsi().gsPathDbLavoro.isEmpty()) {
        const BloccoLavoro blocco = BloccaLavoro(percorsi().gsPathDbLavoro, percorsi().gsOperatore);
        if (blocco.rifiutato()) {
            MsgBox(blocco.messaggio, vbCritical, TitoloErroreAvvio());
            return false;
        }
    }

    ApriDataBase(m_aspetta);
    if (!statoCore().gfDbDatiAperto)
        return false;
    CreaCartelleImpostate();

    QCoreApplication::processEvents();
    if (menuHooks().apriMotoreStampa && !menuHooks().apriMotoreStampa())
        MsgBox(QStringLiteral("ERRORE NELLA GESTIONE STAMPE"), vbOKOnly);
    QCoreApplication::processEvents();

    if (menuHooks().caricaListaCli)
        menuHooks().caricaListaCli();
    if (QDialog* lista = listaCliRegistrata()) {
        if (auto* label = lista->findChild<QLabel*>(QStringLiteral("Label1")))
            label->clear();
    }

    caricaSfondo();

    // Personalisation type and closed mandates.
    LeggiParametriCornice();
    applicaTipoPersonalizzazione();
    m_aspetta->clear();

    // An ordinary start (no function asked for, which would size the frame
    // for itself) opens maximised when the program was left maximised, over
    // the place worked out above for when it is restored.
    if (m_avvio.Livello > 4
        && LeggiIni(percorsi().gsFileIni, kParametri, QStringLiteral("StartUp")).trimmed().compare(
               QLatin1String("M"), Qt::CaseInsensitive) == 0)
        ImpostaStatoFinestra(this, 2);
    return true;
}

void Startup::caricaSfondo()
{
    const QString colore = LeggiIni(percorsi().gsFileIni, QStringLiteral("SFONDO"), QStringLiteral("colore"));
    if (!colore.trimmed().isEmpty()) {
        // Red + 256 * green + 65536 * blue; anything else (not a whole
        // number, a system colour) keeps the frame's own colour.
        bool ok = false;
        const long long v = colore.trimmed().toLongLong(&ok);
        if (ok && v >= 0 && v <= 0xFFFFFF)
            m_area->impostaColore(QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
    }

    modificaImpostazioni().gsImmagineSfondo = LeggiIni(percorsi().gsFileIni, QStringLiteral("SFONDO"), QStringLiteral("image"));
    QString percorso = impostazioni().gsImmagineSfondo;
    if (!percorso.isEmpty() && EsisteFile(percorso)) {
        QPixmap immagine;
        if (immagine.load(percorso)) {
            m_area->impostaImmagine(immagine);
        } else {
            MsgBox(impostazioni().gsImmagineSfondo, vbOKOnly, QStringLiteral("IMMAGINE DI SFONDO NON APPLICABILE"));
            modificaImpostazioni().gsImmagineSfondo.clear();
            ScriviIni(percorsi().gsFileIni, QStringLiteral("SFONDO"), QStringLiteral("image"), QString());
        }
    }
}

void Startup::applicaTipoPersonalizzazione()
{
    const bool performance = impostazioni().gyTipoPersonalizzazione == 0;
    m_muPersPort[2]->setText(performance ? QStringLiteral("Imposta &Performance") : QStringLiteral("Imposta &Rendimenti"));
    m_muPerf->setChecked(performance);
    m_muRend->setChecked(!performance);
}

bool Startup::event(QEvent* e)
{
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return r;
}

void Startup::Form_Activate()
{
    if (m_inAttivazione)
        return;
    m_inAttivazione = true;
    sessione().gyChiamante = 70;
    statoCore().gfColoriGrpAperto = false;
    if (sessione().glCliCodice == 0) {
        // The level's function runs as from its menu entry, unless it opens
        // nothing (level 9) or its window is open already: then the frame
        // keeps its state and size, and a frame maximised by the user stays
        // so when a window over it closes.
        const int livello = m_avvio.Livello;
        if (livello >= 0 && livello <= 4 && m_finestre[slotDiFunzione(livello)])
            mostraFunzione(livello);
        else if (livello != 9)
            Mu_PersPort_Click(livello);
    }
    m_inAttivazione = false;
}

void Startup::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // The first size a window gets (before anyone could resize it) has no
    // previous size: only later changes are held to the minimum.
    if (!e->oldSize().isValid() || m_inRidimensionamento || StatoFinestra(this) != 0)
        return;
    if (HeightTwips(this) < 5000)
        ImpostaHeightTwips(this, 5000);
    else if (WidthTwips(this) < 9000)
        ImpostaWidthTwips(this, 9000);
}

void Startup::closeEvent(QCloseEvent* e)
{
    // Closed through its window frame: the same end as "&Uscita", so the
    // placement is saved and the databases are closed.
    e->accept();
    FineProgramma();
}

void Startup::mostraFunzione(int indice)
{
    QPointer<QMdiSubWindow>& slot = m_finestre[slotDiFunzione(indice)];
    if (!slot) {
        QWidget* w = menuHooks().creaFinestraFunzione ? menuHooks().creaFinestraFunzione(indice) : nullptr;
        if (ClienteInAttesa& c = clienteInAttesa(); c.attesa) {
            sessione().glCliCodice = c.codice;
            sessione().gCliente = c.record;
            c = ClienteInAttesa{};
        }
        if (!w)
            return;
        if (indice <= 1)
            w->setProperty("plXcliente", indice == 1);
        slot = m_area->addSubWindow(w);
        slot->setAttribute(Qt::WA_DeleteOnClose);
        slot->setWindowTitle(w->windowTitle());
        if (w->property("Massimizzata").toBool()) {
            // Restored (its own restore button, the frame's menu bar's), it
            // fills the area the frame has at its normal size: shown straight
            // maximised it would have no normal size of its own but the few
            // pixels of its title bar.
            QSize normale = m_area->size();
            if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
                const QRect n = normalGeometry();
                if (n.isValid())
                    normale -= size() - n.size();
            }
            slot->resize(normale.expandedTo(slot->minimumSizeHint()));
            slot->showMaximized();
        } else
            slot->show();
    } else {
        if (indice <= 1)
            slot->widget()->setProperty("plXcliente", indice == 1);
        slot->show();
        slot->raise();
    }
    m_area->setActiveSubWindow(slot);
}

// A function's window that wants more room than the width the frame took
// for it (the columns of its grid) widens the frame by what it lacks; the
// frame is then kept on the screen. A frame not on show has laid nothing
// out yet: there is nothing to measure.
void Startup::allargaPerFunzione(int indice)
{
    const QWidget* w = finestraFunzione(indice);
    if (!w || !isVisible())
        return;
    const int manca = w->sizeHint().width() - w->width();
    if (manca > 0)
        resize(width() + manca, height());
}

void Startup::Mu_PersPort_Click(int indice)
{
    // Each function sizes the frame for itself, unless the user maximised
    // it: a maximised frame keeps its state and its size whatever window
    // opens over it, and a frame left maximised starts maximised next time.
    // A minimised frame comes back to the function's size.
    const bool massimizzata = StatoFinestra(this) == 2;
    if (StatoFinestra(this) == 1)
        ImpostaStatoFinestra(this, 0);
    // The function's window opens with no current client: the client the
    // session holds (the window in hand's) is lent to its opening, back in
    // the session once the window is built (the window in hand goes on with
    // it until the new one takes the hand), and given back again as that
    // window closes. A window open already is only brought to the front: it
    // does not open again, and takes no client from the window in hand.
    const bool aperta = indice >= 0 && indice <= 4 && finestraFunzione(indice);
    const ClientePrestato prestito{nullptr, sessione().glCliCodice, sessione().gCliente};
    if (!aperta) {
        clienteInAttesa() = ClienteInAttesa{true, prestito.codice, prestito.record};
        sessione().glCliCodice = 0;
    }
    m_inRidimensionamento = true;
    switch (indice) {
    case 0:
    case 1: {
        if (!massimizzata) {
            int h = static_cast<int>(std::llround(ValoreMemorizzato(
                LeggiIni(percorsi().gsFileIniServer, kParametri, QStringLiteral("PpEleCLiH")))));
            if (h == 0)
                h = m_avvio.AltezzaBase;
            if (h > impostazioni().giAltezzaArea)
                h = impostazioni().giAltezzaArea - 40;
            ImpostaWidthTwips(this, m_avvio.LarghezzaBase);
            ImpostaHeightTwips(this, h);
        }
        mostraFunzione(indice);
        break;
    }
    case 2:
        MostraMenuPrincipali(false);
        if (!massimizzata) {
            ImpostaWidthTwips(this, 10500);
            ImpostaHeightTwips(this, impostazioni().giAltezzaArea - TopTwips(this));
        }
        mostraFunzione(indice);
        if (!massimizzata)
            allargaPerFunzione(indice);
        break;
    case 3:
        MostraMenuPrincipali(false);
        if (impostazioni().giModoTraccia == 0 && !massimizzata)
            CentraForm(this);
        mostraFunzione(indice);
        break;
    case 4: {
        if (!massimizzata) {
            ImpostaHeightTwips(this, m_avvio.AltezzaBase);
            int larghezza = m_avvio.LarghezzaBase;
            if (impostazioni().gyTipoPersonalizzazione == 0 && schermo().larghezza > 13000)
                larghezza = 13620;
            ImpostaWidthTwips(this, larghezza);
        }
        mostraFunzione(indice);
        break;
    }
    case 9:
        break;
    default:
        FineProgramma();
        break;
    }
    clienteInAttesa() = ClienteInAttesa{};
    if (indice >= 0 && indice <= 4)
        TieniNelloSchermo(this);
    if (!aperta && indice >= 0 && indice <= 4) {
        if (QWidget* w = finestraFunzione(indice)) {
            ClientePrestato& p = m_prestiti[slotDiFunzione(indice)];
            p = prestito;
            p.finestra = w;
        }
    }
    m_inRidimensionamento = false;
}

void Startup::Mu_Perf_Click()
{
    modificaImpostazioni().gyTipoPersonalizzazione = 0;
    applicaTipoPersonalizzazione();
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("personalizzazione"), QStringLiteral("0"));
}

void Startup::Mu_Rend_Click()
{
    modificaImpostazioni().gyTipoPersonalizzazione = 1;
    applicaTipoPersonalizzazione();
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("personalizzazione"), QStringLiteral("1"));
}

void Startup::Mu_end_Click()
{
    modificaImpostazioni().giModoTraccia = 0;
    FineProgramma();
}

} // namespace vestra
