// The limits window: its controls, menu and layout, and its valuation of the
// client's portfolio; its grids' model, fields and commands live in the
// PersPort*.cpp files beside it.
#include "personalisation/ui/PersPort.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/FineProgramma.h"
#include "core/ui/kit/Kit.h"
#include "core/lookups/MovimentiCliente.h"
#include "personalisation/Limiti.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/StampeControllo.h"
#include "personalisation/VistaControllo.h"
#include "personalisation/ui/AvvisiCheck.h"
#include "personalisation/ui/OpzioniPersCorrenti.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "platform/ui/BusyCursor.h"
#include "services/StatoServizi.h"
#include "services/external/Applicativi.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/ui/Gstampe.h"
#include "services/ui/ListaCli.h"
#include "personalisation/ui/PersPortComune.h"

namespace vestra {

using namespace limiti_ui;

// ---- PersPort ------------------------------------------------------------------------------

PersPort::PersPort(QWidget* parent)
    : FinestraPersonalizzazione(parent)
{
    setObjectName(QStringLiteral("PersPort"));
    setWindowTitle(kTitoloPersPort + QStringLiteral("   | Tipo: ") + impostazioni().gasTipoEC[4]);
    sessione().gsTabMovLavoro = kTabMovPersPort;
    m_tipoPerformance = impostazioni().gyTipoPersonalizzazione == 0;
    m_misure = CalcolaMisureTitoli(
        ColonnePersPort(GrigliaPersPort::Mandati, m_tipoPerformance, impostazioni().giLarghezzaArea));
    creaControlli();
    applicaTipo();

    sessione().gyRicalcola = 0;
    m_caricamento = true;
    sessione().gsMandato.clear();
    const ImpostazioniControllo imp = LeggiImpostazioniControllo(percorsi().gsFileIni, percorsi().gsFileIniServer,
                                                                 impostazioni().giLarghezzaArea);
    // Single-client mode: the client of the command line, whoever opened
    // the window.
    if (clienteAvvio() > 0) {
        LeggiNomeCliente(clienteAvvio());
        sessione().glCliCodice = sessione().gCliente.CliCodice;
    }
    const int cliente = sessione().glCliCodice;
    m_senzaCliente = cliente <= 0;
    if (!m_senzaCliente) {
        // Opened on a client: its code, name and the period handed over.
        m_txt[1]->setText(QString::number(cliente));
        if (sessione().gCliente.CliCodice != cliente)
            LeggiNomeCliente(cliente);
        m_txt[2]->setText(sessione().gCliente.CliRagsoc.trimmed());
        const auto campiData = [&](int primo, int giorno) {
            if (giorno < 2)
                return;
            const QDate d = dateFromDayNumber(giorno);
            m_txt[primo]->setText(GiornoDueCifre(d));
            m_txt[primo + 1]->setText(MeseDueCifre(d));
            m_txt[primo + 2]->setText(AnnoQuattroCifre(d));
        };
        campiData(3, sessione().glDataDa);
        campiData(6, sessione().glDataA);
        m_percSuInvestito = imp.percAss != QStringLiteral("V");
    } else {
        sessione().gfCointestazioni = imp.cointestazioni;
        m_percSuInvestito = impostazioni().gsPercAss != QStringLiteral("V");
        sessione().giAnno = impostazioni().giAnnoSolare;
    }
    m_chkMarry->setChecked(sessione().gfCointestazioni);
    m_nettoLordo = imp.nettoLordo;
    {
        const QSignalBlocker blocco(m_combo1);
        m_combo1->setCurrentIndex(m_nettoLordo == QStringLiteral("N") ? 0 : 1);
    }
    // The period of the date picker fills the dates of a window opened
    // without a client; one opened on a client keeps the period handed over.
    if (m_senzaCliente)
        DataDefault(CampiPeriodo{m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7], m_txt[8]}, 1, oggiGiorno());
    m_caricamento = false;
    if (const Esito e = SvuotaRigheLavoro(); !e)
        MsgBox(e.testo(), vbCritical + vbOKOnly);
    if (m_senzaCliente)
        caricaClienti(true);
    // The choice of the view runs as a click does (a setting other than
    // "N" or "L" becomes "L").
    cambiaNettoLordo();
    // A window opened for a client shows that client's rows at once.
    if (!m_senzaCliente && m_esito.cliente != cliente)
        CalcolaPortafoglioPers();
    // The client it opened on (none in list mode) is its own from its first
    // activation, whatever client the session holds by then.
    tieniClienteInMano();
}

void PersPort::creaControlli()
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 0, 2, 2);
    auto* menu = new QMenuBar(this);
    creaMenu(menu);
    v->setMenuBar(menu);

    auto* testa = new QHBoxLayout;
    auto etichetta = [&](int i, const QString& testo) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        testa->addWidget(l);
    };
    for (int i = 1; i <= 8; ++i) {
        m_txt[i] = new QLineEdit(this);
        m_txt[i]->setObjectName(QStringLiteral("Txt(%1)").arg(i));
    }
    kit::campo(m_txt[1], TipoCampo::Cifre, 9);
    kit::campo(m_txt[2], TipoCampo::Maiuscolo, 35);
    kit::campiData(m_txt[3], m_txt[4], m_txt[5]);
    kit::campiData(m_txt[6], m_txt[7], m_txt[8]);
    // In a narrow frame the row squeezes its boxes: each keeps the room its
    // value needs (a name, "31", "2025"), the date buttons stay small.
    {
        const QFontMetrics fm(m_txt[1]->font());
        const int bordi = 12;
        m_txt[1]->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000000")) + bordi);
        m_txt[2]->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('M')) * 14 + bordi);
        for (int i : {3, 4, 6, 7})
            m_txt[i]->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00")) + bordi);
        for (int i : {5, 8})
            m_txt[i]->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("0000")) + bordi);
    }
    etichetta(0, QStringLiteral("Cliente"));
    testa->addWidget(m_txt[1]);
    testa->addWidget(m_txt[2], 1);
    etichetta(2, QStringLiteral("Dal "));
    for (int i = 3; i <= 5; ++i)
        testa->addWidget(m_txt[i]);
    etichetta(3, QStringLiteral("al "));
    for (int i = 6; i <= 8; ++i)
        testa->addWidget(m_txt[i]);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QStringLiteral(">"), this);
        b->setObjectName(QStringLiteral("cmdData(%1)").arg(i));
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">")) + 16);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdData_Click(i); });
        m_cmdData[i] = b;
        testa->addWidget(b);
    }
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    testa->addWidget(m_combo1);
    m_chkMarry = new QCheckBox(QStringLiteral("marriage"), this);
    m_chkMarry->setObjectName(QStringLiteral("chkMarry"));
    m_chkMarry->setChecked(sessione().gfCointestazioni);
    testa->addWidget(m_chkMarry);
    const char* pulsanti[] = {"&USCITA", "&RIPRISTINA", "&CONFERMA"};
    for (int i = 0; i < 3; ++i) {
        m_command1[i] = new QPushButton(QString::fromLatin1(pulsanti[i]), this);
        m_command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        m_command1[i]->setMinimumWidth(m_command1[i]->fontMetrics().horizontalAdvance(m_command1[i]->text()) + 16);
        testa->addWidget(m_command1[i]);
    }
    // Leaving a field for the exit button checks nothing.
    m_command1[0]->setFocusPolicy(Qt::NoFocus);
    m_command1[1]->hide();   // shown by a changed limit
    m_command1[2]->hide();   // shown once rows are built
    const char* immagini[] = {"imgPrimo", "imgLeft", "imgRight", "imgUltimo"};
    const char* testi[] = {"|<", "<", ">", ">|"};
    const char* suggerimenti[] = {"Al primo Clinete della lista", "Al Clinete precedente", "Al Clinete successivo",
                                  "All'ultimo Clinete della lista"};
    const char* mosse[] = {"P", "-", "+", "U"};
    auto* picture3 = new QWidget(this);
    m_picture3 = picture3;
    picture3->setObjectName(QStringLiteral("Picture3"));
    auto* frecce = new QHBoxLayout(picture3);
    frecce->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        m_img[i] = new QToolButton(picture3);
        m_img[i]->setObjectName(QString::fromLatin1(immagini[i]));
        m_img[i]->setText(QString::fromLatin1(testi[i]));
        m_img[i]->setToolTip(QString::fromLatin1(suggerimenti[i]));
        m_img[i]->setFocusPolicy(Qt::NoFocus);
        const QString mossa = QString::fromLatin1(mosse[i]);
        connect(m_img[i], &QToolButton::clicked, this, [this, mossa] {
            m_saltaControllo = true;
            spostaCliente(mossa);
        });
        frecce->addWidget(m_img[i]);
    }
    // The client arrows and counters go on the second row, at the right: the
    // first keeps the room for the client's name and the dates.
    auto* naviga = new QHBoxLayout;
    naviga->addWidget(picture3);
    for (int i = 0; i < 2; ++i) {
        m_lbRec[i] = new QLabel(QStringLiteral("9999"), this);
        m_lbRec[i]->setObjectName(QStringLiteral("LbRec(%1)").arg(i));
        naviga->addWidget(m_lbRec[i]);
    }
    v->addLayout(testa);

    m_listCli = new QListWidget(this);
    m_listCli->setObjectName(QStringLiteral("ListCli"));
    m_listCli->hide();
    v->addWidget(m_listCli);
    m_listCli->installEventFilter(this);
    m_listCli->viewport()->installEventFilter(this);
    // Choosing an entry hands the focus back to the code field; losing the
    // focus is what moves to the entry.
    connect(m_listCli, &QListWidget::itemDoubleClicked, this, [this] { focusCampo(1); });

    m_lbUltData = new QLabel(QString(), this);
    m_lbUltData->setObjectName(QStringLiteral("lbUltData"));
    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    m_msgAspetta->hide();
    auto* stato = new QHBoxLayout;
    stato->addWidget(m_lbUltData);
    stato->addWidget(m_msgAspetta);
    stato->addStretch(1);
    stato->addLayout(naviga);
    v->addLayout(stato);

    m_picture1 = new QWidget(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    auto* p = new QVBoxLayout(m_picture1);
    p->setContentsMargins(0, 0, 0, 0);
    p->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        m_lbTitolo[i] = new QLabel(m_picture1);
        m_lbTitolo[i]->setObjectName(QStringLiteral("LbTitolo(%1)").arg(i));
        m_lbTitolo[i]->setAlignment(Qt::AlignCenter);
        m_lbTitolo[i]->setFrameShape(QFrame::Panel);
    }
    for (int g = 0; g < 3; ++g) {
        m_griglie[g] = new Griglia(m_picture1);
        m_griglie[g]->setObjectName(QStringLiteral("TDBGrid1(%1)").arg(g));
        m_griglie[g]->setOrdinamentoAutomatico(false);
        m_modelli[g] = new ModelloPersPort(GrigliaPersPort(g), this);
        connect(m_modelli[g], &ModelloPersPort::limiteCambiato, this, [this] { m_command1[1]->show(); });
        m_griglie[g]->setModel(m_modelli[g]);
        m_griglie[g]->verticalHeader()->hide();
        // A double click opens the mandate's movements; typing edits a limit.
        m_griglie[g]->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                      QAbstractItemView::AnyKeyPressed);
        m_griglie[g]->installEventFilter(this);
        m_griglie[g]->viewport()->installEventFilter(this);
        connect(m_griglie[g], &QAbstractItemView::doubleClicked, this,
                [this, g](const QModelIndex& i) { Grid_DblClick(GrigliaPersPort(g), i.row()); });
    }
    m_griglie[2]->horizontalHeader()->hide();
    m_griglie[0]->setRitardoSuggerimenti(500);
    m_griglie[1]->setRitardoSuggerimenti(500);
    // The total band has room for its one row only: a scroll bar of its own
    // would lie over it (its commas' tails cut: "85.000,00" read
    // "85.000.00"). It scrolls with the grids under it, whose columns it
    // shares.
    m_griglie[2]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_griglie[2]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int g = 0; g < 2; ++g)
        connect(m_griglie[g]->horizontalScrollBar(), &QScrollBar::valueChanged,
                m_griglie[2]->horizontalScrollBar(), &QScrollBar::setValue);
    // The bands start where the performance columns start.
    auto banda = [&](int a, int b) {
        auto* h = new QHBoxLayout;
        h->setSpacing(0);
        m_rientroBanda[a / 2] = new QSpacerItem(twipsToPx(m_misure.gruppo1), 0, QSizePolicy::Fixed);
        h->addSpacerItem(m_rientroBanda[a / 2]);
        h->addWidget(m_lbTitolo[a]);
        h->addWidget(m_lbTitolo[b]);
        h->addStretch(1);
        return h;
    };
    p->addLayout(banda(2, 3));
    p->addWidget(m_griglie[2]);
    p->addWidget(m_griglie[1]);
    p->addLayout(banda(0, 1));
    p->addWidget(m_griglie[0], 1);
    m_picture1->hide();
    v->addWidget(m_picture1, 1);

    // The window sees the keys and the focus of its fields first.
    for (int i = 1; i <= 8; ++i)
        m_txt[i]->installEventFilter(this);
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this] { cambiaNettoLordo(); });
    connect(m_chkMarry, &QCheckBox::clicked, this, [this](bool on) {
        sessione().gfCointestazioni = on;
        if (m_caricamento || m_txt[1]->text().trimmed().toInt() <= 0)
            return;
        impostaInizioCliente();
        CalcolaPortafoglioPers();
    });
    // Every button hides "&RIPRISTINA" first.
    for (QPushButton* b : m_command1)
        connect(b, &QPushButton::clicked, this, [this] { m_command1[1]->hide(); });
    connect(m_command1[0], &QPushButton::clicked, this, [this] { chiudi(); });
    connect(m_command1[1], &QPushButton::clicked, this, [this] {
        impostaInizioCliente();
        CalcolaPortafoglioPers();
    });
    connect(m_command1[2], &QPushButton::clicked, this, [this] { conferma(); });
}

void PersPort::creaMenu(QMenuBar* menu)
{
    auto azione = [&](QMenu* m, const char* nome, const QString& testo) {
        QAction* a = m ? m->addAction(testo) : menu->addAction(testo);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    connect(azione(nullptr, "Mu_end", QStringLiteral("&Fine")), &QAction::triggered, this, [this] { chiudi(); });
    m_muPerson = azione(nullptr, "MuP_Person", QStringLiteral("&Elenco"));
    connect(m_muPerson, &QAction::triggered, this, [this] { mostraClienti(); });
    QMenu* utilita = menu->addMenu(QStringLiteral("U&tilità"));
    utilita->menuAction()->setObjectName(QStringLiteral("Mpf_base"));
    connect(azione(utilita, "Mup_Stampa", QStringLiteral("&Stampa")), &QAction::triggered, this,
            [this] { StampaLimitiCliente(); });
    utilita->addSeparator()->setObjectName(QStringLiteral("f1"));
    QAction* gescli = azione(utilita, "MuP_gescli", QStringLiteral("&Gestione Anagrafica"));
    gescli->setShortcut(Qt::Key_F9);
    connect(gescli, &QAction::triggered, this, [this] {
        sessione().glCliCodice = int(ValoreNumerico(m_txt[1]->text()));
        if (sessione().glCliCodice != 0)
            ApriAnagraficaClienti();
    });
    m_muSitCli = azione(utilita, "MuP_SitCli", QStringLiteral("Situazione &Cliente"));
    m_muSitCli->setShortcut(Qt::Key_F11);
    connect(m_muSitCli, &QAction::triggered, this, [this] {
        if (!testoNumericoPersPort(m_txt[1]->text()))
            return;
        const PeriodoCheck p =
            LeggiDatePeriodo({m_txt[3]->text(), m_txt[4]->text(), m_txt[5]->text()},
                             {m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text()});
        // The period is the situation's for its opening only: the session's
        // comes back as it was.
        Sessione& s = sessione();
        const QScopedValueRollback<int> dataDa(s.glDataDa), dataA(s.glDataA);
        s.glCliCodice = m_txt[1]->text().trimmed().toInt();
        s.glDataDa = p.dataDa;
        s.glDataA = p.dataA;
        if (menuHooks().apriSituazioneCliente)
            menuHooks().apriSituazioneCliente(this);
    });
    utilita->addSeparator()->setObjectName(QStringLiteral("ft"));
    connect(azione(utilita, "Mup_TipEc", QStringLiteral("&Tipo elenco")), &QAction::triggered, this, [this] {
        // List 4 is "PERSONALIZZ. PORTAF."; a saved type values the rows again.
        if (!menuHooks().apriTipiElenco || !menuHooks().apriTipiElenco(this, 4))
            return;
        setWindowTitle(kTitoloPersPort + QStringLiteral("   | Tipo: ") + impostazioni().gasTipoEC[4]);
        CalcolaPortafoglioPers();
    });
    utilita->addSeparator()->setObjectName(QStringLiteral("f2"));
    connect(azione(utilita, "MuP_Cancel", QStringLiteral("&Cancella pers. cliente")), &QAction::triggered, this,
            [this] { cancella(); });
    connect(azione(nullptr, "Mu_help", QStringLiteral("&?")), &QAction::triggered, this, [] {
        if (menuHooks().suVestra)
            menuHooks().suVestra();
    });
}

void PersPort::applicaTipo()
{
    const int area = impostazioni().giLarghezzaArea;
    for (int g = 0; g < 3; ++g)
        m_modelli[g]->imposta(ColonnePersPort(GrigliaPersPort(g), m_tipoPerformance, area), {});
    m_misure = CalcolaMisureTitoli(m_modelli[0]->colonne());
    const QString prestazioni = TitoloPrestazioniPersPort(m_tipoPerformance);
    m_lbTitolo[0]->setText(prestazioni);
    m_lbTitolo[2]->setText(prestazioni);
    m_lbTitolo[1]->setText(QStringLiteral("ALLOCATION"));
    m_lbTitolo[3]->setText(QStringLiteral("ALLOCATION"));
    // The bands only fit a work area of 10000 twips or more.
    for (QLabel* l : m_lbTitolo)
        l->setVisible(area >= 10000);
    mostraRighe();
}

void PersPort::mostraRighe()
{
    QVector<RigaPers> righe;
    if (m_esito.cliente > 0 && m_esito.esito.ok) {
        try {
            righe = LeggiRighePortafoglioPers();
        } catch (const ErroreDati& x) {
            MsgBox(x.testo(), vbCritical + vbOKOnly);
        }
    }
    for (int g = 0; g < 3; ++g) {
        m_modelli[g]->imposta(m_modelli[g]->colonne(), righe);
        const QVector<ColonnaPersPort>& c = m_modelli[g]->colonne();
        for (int i = 0; i < c.size(); ++i) {
            m_griglie[g]->setColumnHidden(i, !c[i].visibile);
            m_griglie[g]->setLarghezzaTwips(i, c[i].larghezza);
        }
    }
    if (!apriAllaLarghezzaDelleGriglie())
        misuraColonne();
}

void PersPort::misuraColonne()
{
    allargaColonne();
    // Band widths and places follow the mandate grid's column groups.
    m_lbTitolo[0]->setFixedWidth(twipsToPx(m_misure.gruppo2));
    m_lbTitolo[1]->setFixedWidth(twipsToPx(m_misure.gruppo3));
    m_lbTitolo[2]->setFixedWidth(twipsToPx(m_misure.gruppo2 - 10));
    m_lbTitolo[3]->setFixedWidth(twipsToPx(m_misure.gruppo3));
    for (QSpacerItem* r : m_rientroBanda)
        if (r)
            r->changeSize(twipsToPx(m_misure.gruppo1), 0, QSizePolicy::Fixed);
    if (layout())
        layout()->invalidate();
    disponi();
}

void PersPort::allargaColonne()
{
    // What a column of a grid needs to show its heading and its cells whole.
    const auto serve = [this](int g, int i) {
        QHeaderView* h = m_griglie[g]->horizontalHeader();
        const QAbstractItemView* v = m_griglie[g];
        return std::max(h->isHidden() ? 0 : h->sectionSizeHint(i), v->sizeHintForColumn(i));
    };
    // The mandates' and the groups' grids have the same columns; the total
    // band shares their first ones, up to the variance, and has its own
    // after them. A column keeps its own width unless its heading or a
    // figure needs more: the colour and the group, last, are narrower than
    // their headings.
    constexpr int kCondivise = 11;
    QVector<ColonnaPersPort> mostrate = m_modelli[0]->colonne();
    for (int i = 0; i < mostrate.size(); ++i) {
        if (!mostrate[i].visibile)
            continue;
        int larghezza = std::max({m_griglie[0]->columnWidth(i), serve(0, i), serve(1, i)});
        if (i < kCondivise)
            larghezza = std::max(larghezza, serve(2, i));
        for (int g = 0; g < (i < kCondivise ? 3 : 2); ++g)
            if (m_griglie[g]->columnWidth(i) != larghezza)
                m_griglie[g]->setColumnWidth(i, larghezza);
        if (larghezza > twipsToPx(mostrate[i].larghezza))
            mostrate[i].larghezza = pxToTwips(larghezza);
    }
    for (int i = kCondivise; i < m_modelli[2]->colonne().size(); ++i)
        if (m_modelli[2]->colonne()[i].visibile && serve(2, i) > m_griglie[2]->columnWidth(i))
            m_griglie[2]->setColumnWidth(i, serve(2, i));
    // The bands over the column groups and the window's measures follow
    // the columns as shown.
    m_misure = CalcolaMisureTitoli(mostrate);
    // A screen too narrow for every column: the product's description, the
    // one column with room to spare, gives up what lacks, down to the width
    // it has on a small screen, so that the last columns are not left under
    // the edge.
    constexpr int kProdotto = 2;
    const int spazio = spazioGriglie();
    const int ora = m_griglie[0]->columnWidth(kProdotto);
    const int cede = spazio > 0 ? std::min(larghezzaGriglieIntere() - spazio, ora - twipsToPx(2600)) : 0;
    if (cede > 0) {
        for (int g = 0; g < 3; ++g)
            m_griglie[g]->setColumnWidth(kProdotto, ora - cede);
        mostrate[kProdotto].larghezza = pxToTwips(ora - cede);
        m_misure = CalcolaMisureTitoli(mostrate);
    }
}

int PersPort::spazioGriglie() const
{
    // The room as far as the window can grow: the screen's free area less
    // what lies around the grids (the frame of the window they are shown
    // in, its borders); a window that cannot grow (maximised, or in a
    // maximised main frame) has the room it has. Nothing known before it
    // is shown.
    const QWidget* fuori = window();
    if (!isVisible() || !fuori->isVisible())
        return 0;
    const int margine = twipsToPx(50);
    if (fuori->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return width() - margine;
    int attorno = fuori->frameGeometry().width() - width();
    // A window not framed yet will have a frame like the main frame's.
    const QWidget* principale = finestraPrincipale();
    if (fuori->frameGeometry() == fuori->geometry() && principale && principale != fuori && principale->isVisible())
        attorno += principale->frameGeometry().width() - principale->width();
    return twipsToPx(AreaSchermoTwips().width()) - attorno - margine;
}

void PersPort::disponi()
{
    // The group grid is as tall as its rows (one more for a horizontal
    // scroll bar when the columns do not fit), the total strip one row.
    const int righeGruppo = m_esito.righeGruppo;
    const int altezzaRiga = m_griglie[1]->verticalHeader()->defaultSectionSize();
    // The grids want room for every column as shown, their frame and the
    // mandates' vertical scroll bar, which would otherwise lie over the last
    // column as soon as the rows need it. A window that cannot give it them
    // is a narrow one: the grids scroll sideways, the groups' one row taller
    // for its scroll bar.
    const int intere = larghezzaGriglieIntere();
    const bool stretta = width() - twipsToPx(50) < intere;
    m_griglie[1]->setFixedHeight(altezzaRiga * (righeGruppo + (stretta ? 2 : 1)) + 4);
    Griglia* banda = m_griglie[2];
    banda->setFixedHeight(altezzaRiga + 4);
    const int larghezza = stretta ? width() - twipsToPx(50) : intere;
    if (larghezza > 0) {
        m_griglie[0]->setMaximumWidth(larghezza);
        m_griglie[1]->setMaximumWidth(larghezza);
        // As wide as its columns and frame, but never past the grids under
        // it, where its last figures would be cut: a narrower window shows
        // the band as far as those grids reach, scrolled with them.
        banda->setMaximumWidth(std::min(banda->horizontalHeader()->length() + 2 * banda->frameWidth(), larghezza));
    }
}

int PersPort::larghezzaGriglieIntere() const
{
    const Griglia* mandati = m_griglie[0];
    return std::max(
        twipsToPx(m_misure.colonne + 250),
        mandati->horizontalHeader()->length() + 2 * mandati->frameWidth()
            + mandati->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mandati->verticalScrollBar()));
}

bool PersPort::apriAllaLarghezzaDelleGriglie()
{
    // A window of its own (beside the check screen) would otherwise open at
    // the size its layout first asked for, and the main frame at the width
    // it takes for this function: both narrower than the columns, the last
    // ones under the mandates' scroll bar until scrolled to. Once, as it
    // opens on its first rows: later the user's size stands.
    if (m_larghezzaAperta || !isVisible() || m_esito.cliente <= 0)
        return false;
    m_larghezzaAperta = true;
    // The room is known now that the window shows: the columns fit it.
    misuraColonne();
    QWidget* fuori = window();
    if (fuori->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return true;
    const int manca = larghezzaGriglieIntere() + twipsToPx(50) - width();
    if (manca <= 0)
        return true;
    // Its client area grows by what lacks, whether or not the window
    // system has framed it yet; then its frame is brought whole onto the
    // free area.
    fuori->resize(fuori->width() + manca, fuori->height());
    TieniNelloSchermo(fuori);
    return true;
}

void PersPort::resizeEvent(QResizeEvent* e)
{
    FinestraPersonalizzazione::resizeEvent(e);
    // A window of its own, framed, made narrower as the window system
    // places it: it opened before it had a frame, on a guess of the frame
    // it would get (a maximised main frame shows none), and the frame it got
    // leaves less room. Its columns fit that room as they fitted the guessed
    // one. Once placed, the window's size is the user's: the grids scroll.
    if (m_larghezzaAperta && InCollocamento(this) && frameGeometry() != geometry()
        && width() - twipsToPx(50) < larghezzaGriglieIntere()) {
        misuraColonne();
        return;
    }
    disponi();
}

void PersPort::showEvent(QShowEvent* e)
{
    FinestraPersonalizzazione::showEvent(e);
    // Before the window system maps it: the first size it is asked for is
    // already the one it opens at. Set later, it would cross the reports of
    // the size it was mapped with, and lose to them.
    apriAllaLarghezzaDelleGriglie();
}

void PersPort::CalcolaPortafoglioPers()
{
    m_listCli->hide();
    const int cliente = m_txt[1]->text().trimmed().toInt();
    if (cliente <= 0) {
        m_esito = EsitoPortafoglioPers{};
        m_picture1->hide();
        return;
    }
    sessione().glCliCodice = cliente;
    sessione().gsTabMovLavoro = kTabMovPersPort;
    m_msgAspetta->show();
    m_lbUltData->setText(QString());
    // The period as the fields give it: a wrong start is the earliest
    // day, a wrong valuation date today, written back into the fields.
    const PeriodoCheck periodo =
        LeggiDatePeriodo({m_txt[3]->text(), m_txt[4]->text(), m_txt[5]->text()},
                         {m_txt[6]->text(), m_txt[7]->text(), m_txt[8]->text()});
    const CampiData* campi[] = {&periodo.da, &periodo.a};
    m_caricamento = true;
    for (int k = 0; k < 2; ++k) {
        m_txt[3 + 3 * k]->setText(campi[k]->giorno);
        m_txt[4 + 3 * k]->setText(campi[k]->mese);
        m_txt[5 + 3 * k]->setText(campi[k]->anno);
    }
    m_caricamento = false;
    OpzioniPortafoglioPers o = opzioniPortafoglioPersCorrenti(cliente, periodo.dataDa, periodo.dataA,
                                                              m_nettoLordo == QStringLiteral("N"), m_percSuInvestito);
    {
        BusyCursor attesa;
        m_esito = vestra::CalcolaPortafoglioPers(o);
    }
    // The client's movements were copied again into the table the check
    // shares.
    copiaMovimentiFatta();
    if (m_esito.eseguito) {
        // The client's copy is the current work table, as after the check.
        sessione().glCliCodice = o.cliente;
        sessione().gsTabMovLavoro = kTabMovimentiCheck;
    }
    for (const QString& m : m_esito.messaggi)
        MsgBox(m, vbExclamation + vbOKOnly, kTitoloErroreRendimento);
    if (!m_esito.esito.ok)
        MsgBox(m_esito.esito.testo(), vbCritical + vbOKOnly);
    m_lbUltData->setText(m_esito.testoUltimaImpostazione());
    mostraRighe();
    m_msgAspetta->hide();
    m_picture1->show();
    m_command1[2]->show();
    if (m_esito.righeGruppo > 0)
        m_griglie[0]->setFocus();
}

} // namespace vestra
