#include "situation/ui/ContestiSessione.h"
#include "situation/ui/SitCliente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QKeySequence>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/db/Clienti.h"
#include "core/lookups/Indici.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "platform/ui/TestoAdattato.h"
#include "core/ui/MenuHooks.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "services/ui/CampiPeriodo.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/VistaSituazione.h"

namespace vestra {

// Every computation of any situation window: a window that gets control back
// after another situation ran (which rebuilt MovCliente and MovimentiFinti
// for its own client) computes its own again.
int gGenerazioneSituazione = 0;

namespace {

// The size the window opens at when none is stored, twips.
constexpr int kLarghezzaProgetto = 15000;
constexpr int kAltezzaProgetto = 9600;

QString testoData(int giorno, const char* formato)
{
    return dateFromDayNumber(giorno).toString(QString::fromLatin1(formato));
}

} // namespace

SitCliente::SitCliente(QWidget* parent)
    : QDialog(parent)
{
    // The co-holder the opener shows, before this window's own menus clear it.
    squadraCodiceOpener_ = sessione().glSquadraCodice;
    squadraNomeOpener_ = sessione().gsSquadraNome;
    setObjectName(QStringLiteral("SitCliente"));
    setModal(true);
    auto* radice = new QVBoxLayout(this);
    auto* testata = new QGridLayout;
    radice->addLayout(testata);
    for (int i = 1; i <= 11; ++i) {
        Txt[size_t(i)] = new QLineEdit(this);
        Txt[size_t(i)]->setObjectName(QStringLiteral("Txt_%1").arg(i));
    }
    testata->addWidget(new QLabel(QStringLiteral("Cliente"), this), 0, 0);
    testata->addWidget(Txt[1], 0, 1);
    // The name takes the width the window gains; the code and date boxes
    // keep the width of what they hold (see creaTestata).
    testata->addWidget(Txt[2], 0, 2, 1, 7);
    testata->setColumnStretch(8, 1);
    testata->addWidget(new QLabel(QStringLiteral("Dal"), this), 1, 0);
    for (int i = 3; i <= 5; ++i)
        testata->addWidget(Txt[size_t(i)], 1, i - 2);
    testata->addWidget(new QLabel(QStringLiteral("al"), this), 1, 4);
    auto* fine = new QHBoxLayout;
    for (int i = 6; i <= 8; ++i)
        fine->addWidget(Txt[size_t(i)]);
    testata->addLayout(fine, 1, 5);
    testata->addWidget(new QLabel(QStringLiteral("Visita"), this), 2, 0);
    for (int i = 9; i <= 11; ++i)
        testata->addWidget(Txt[size_t(i)], 2, i - 8);
    Combo1 = new QComboBox(this);
    Combo2 = new QComboBox(this);
    CheckClose = new QCheckBox(QStringLiteral("chiusi"), this);
    chkMarry = new QCheckBox(QStringLiteral("marriage"), this);
    cmdSaldiIniOggi = new QToolButton(this);
    auto* opzioni = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2),
                       static_cast<QWidget*>(CheckClose), static_cast<QWidget*>(chkMarry),
                       static_cast<QWidget*>(cmdSaldiIniOggi)})
        opzioni->addWidget(w);
    opzioni->addStretch();
    radice->addLayout(opzioni);
    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    radice->addWidget(MsgAspetta);
    MsgNienteDaValutare = new QLabel(this);
    MsgNienteDaValutare->setObjectName(QStringLiteral("MsgNienteDaValutare"));
    QFont grassetto = MsgNienteDaValutare->font();
    grassetto.setBold(true);
    MsgNienteDaValutare->setFont(grassetto);
    MsgNienteDaValutare->setWordWrap(true);
    MsgNienteDaValutare->hide();
    radice->addWidget(MsgNienteDaValutare);
    MsgMovimentiDopo = new QLabel(this);
    MsgMovimentiDopo->setObjectName(QStringLiteral("MsgMovimentiDopo"));
    MsgMovimentiDopo->setFont(grassetto);
    MsgMovimentiDopo->setWordWrap(true);
    MsgMovimentiDopo->hide();
    radice->addWidget(MsgMovimentiDopo);
    Grid1 = new VistaSituazione(this);
    adattaTestiGriglia(Grid1);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->verticalHeader()->hide();
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    modello_ = new ModelloSituazione(this);
    modelloXls_ = new ModelloXlsSint(this);
    Grid1->setModel(modello_);
    radice->addWidget(Grid1, 1);

    creaMenu();
    creaFogli();
    creaCliente();
    creaGriglia();
    creaTestata();
    creaNavigazione();
    creaStampe();
    creaEspSaldi();
    creaRischio();
    creaBuoniCattivi();
    radice->setMenuBar(menuBar_);
    carica();
}

void SitCliente::creaMenu()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MenuSituazione"));
    // Items of the bar itself act on a click; the others drop down.
    auto voceBarra = [this](const char* nome, const QString& testo) {
        auto* a = menuBar_->addAction(testo);
        a->setObjectName(QString::fromLatin1(nome));
        return a;
    };
    auto tendina = [this](const char* nome, const QString& testo) {
        auto* m = menuBar_->addMenu(testo);
        m->setObjectName(QString::fromLatin1(nome));
        m->menuAction()->setObjectName(QString::fromLatin1(nome) + QStringLiteral("_voce"));
        return m;
    };
    connect(voceBarra("Msc_end", QStringLiteral("&Uscita")), &QAction::triggered, this, [this] {
        mfSaltaControllo = true;
        close();
    });
    voceBarra("Msc_scheda", QStringLiteral("S&cheda"));
    voceBarra("MuSchXls", QStringLiteral("&Foglio"));
    voceBarra("MuEspSaldi", QStringLiteral("&Esporta"));

    // Every item exists from the start with its name, caption and key, so the
    // menus keep their order; the code that owns an item connects to it.
    struct Voce {
        const char* nome;
        const char* testo;
        QKeySequence tasto;
    };
    auto riempi = [](QMenu* m, std::initializer_list<Voce> voci) {
        for (const Voce& v : voci) {
            if (!v.nome) {
                m->addSeparator();
                continue;
            }
            auto* a = m->addAction(QString::fromUtf8(v.testo));
            a->setObjectName(QString::fromLatin1(v.nome));
            if (!v.tasto.isEmpty())
                a->setShortcut(v.tasto);
        }
    };
    riempi(tendina("Msc_Storico", QStringLiteral("S&torico...")),
           {{"Msc_Memo", "&Memorizza", {}}, {"Msc_Call", "&Richiama", {}}});
    riempi(tendina("Msc_Stampe", QStringLiteral("&Stampe...")),
           {{"Msc_ECCliente", "&1) Estratto conto Cliente", {}},
            {"Msc_ECAbbin", "&2) Estratto conto Abbinati", {}},
            {"Msc_ECTeam", "&3) Estratto conto Gruppo", {}},
            {nullptr, nullptr, {}},
            {"Msc_DMCliente", "&4) Dettaglio movim. Cliente", {}},
            {"Msc_DMAbbin", "&5) Dettaglio movim. Abbinati", {}},
            {"Msc_DMTeam", "&6) Dettaglio movim. Gruppo", {}},
            {nullptr, nullptr, {}},
            {"Msc_PrtBuoniCattivi", "&7) Stampa Buoni/Cattivi", {}},
            {"Msc_PrtManProd", "&8) Stampa Mandati e prodotti", {}},
            {nullptr, nullptr, {}},
            {"Msc_ExpExl_0", "&9) Esporta su Excel", {}},
            {"Msc_ExpExl_1", "&A) Esporta su Excel sintetica", {}},
            {nullptr, nullptr, {}},
            {"Msc_IntMedi", "&I) Interessi Medi", {}}});
    riempi(tendina("Msc_Varie", QStringLiteral("&Varie...")),
           {{"Msc_team", "&Componenti del Gruppo", {}},
            {"Msc_abbin", "&Elenco abbinati per visita", {}},
            {nullptr, nullptr, {}},
            {"Msc_CopiaMand", "&Duplica Mandati x Saldo", {}},
            {"Msc_CopiaMandInv", "&Duplica Mandati x Investito", {}},
            {"Msc_CopiaMov", "&Duplica Movimenti", {}},
            {nullptr, nullptr, {}},
            {"Msc_chkPort", "&Controllo personalizz. portaf.", QKeySequence(Qt::Key_F3)},
            {"Msc_Visita", "Imposta &Visita", QKeySequence(Qt::Key_F5)},
            {"Msc_Appuntamento", "Imposta &Appuntamento", QKeySequence(Qt::Key_F6)},
            {"Msc_Moneta", "&Lire/Euro", QKeySequence(Qt::Key_F7)},
            {"Msc_Azione", "Imposta &Intervento", QKeySequence(Qt::Key_F8)},
            {"Msc_gesCli", "&Gestione Anagrafica", QKeySequence(Qt::Key_F9)},
            {"Mu_Mfee", "&Management Fee", QKeySequence(Qt::Key_F12)},
            {"Msc_SitAnnua", "&Rendimento % annuo", QKeySequence(Qt::CTRL | Qt::Key_F1)},
            {"Msc_Pensione", "&Fondi Pensione", {}},
            {nullptr, nullptr, {}},
            {"Mu_torta", "&Torte", QKeySequence(Qt::CTRL | Qt::Key_F2)},
            {"Mu_tortaXls", "&Torte su Excel", QKeySequence(Qt::CTRL | Qt::Key_F3)},
            {"Mu_ripRischio", "&Ripartizione rischio", QKeySequence(Qt::CTRL | Qt::Key_F4)},
            {"Mu_VarInd", "&Variazione Indici", QKeySequence(Qt::CTRL | Qt::Key_F5)}});
    riempi(tendina("Msc_Impostazioni", QStringLiteral("&Impostazioni...")),
           {{"Msc_TipoEC", "&Tipo Elenco", {}},
            {"Msc_layout", "&Layout della griglia", {}},
            {"Msc_indTt", "&Indici dei Titoli", {}},
            {nullptr, nullptr, {}},
            {"Mp_Grp_0", "Ordina per Gruppo &1", {}},
            {"Mp_Grp_1", "Ordina per Gruppo &2", {}},
            {nullptr, nullptr, {}},
            {"Mui_prt", "&Stampante", {}}});
}

QMenu* SitCliente::menu(const QString& nome) const
{
    return menuBar_ ? menuBar_->findChild<QMenu*>(nome) : nullptr;
}

QAction* SitCliente::voce(const QString& nome) const
{
    return menuBar_ ? menuBar_->findChild<QAction*>(nome) : nullptr;
}

SitCliente::~SitCliente()
{
    // The grid's event filter goes before the grid: see SitClienteGriglia.
    delete findChild<QObject*>(QString::fromLatin1(kNomeFiltroGriglia), Qt::FindDirectChildrenOnly);
}

// ---- Load --------------------------------------------------------------------

void SitCliente::carica()
{
    Sessione& s = sessione();
    mfInAggiornamento = true;
    msUltIndOggi = ultIndOggiDaIni();
    try {
        DataUltimoIndice(oggiGiorno(), msUltIndOggi, periodo_);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
    }
    const int dataUltimoIndice = fineAOggi(msUltIndOggi)
                                     ? oggiGiorno()
                                     : (periodo_.dataIndiciTrovata ? periodo_.dataIndiciTrovata : oggiGiorno());
    s.glSquadraCodice = 0;
    mlClientePrincipale = 0;
    ratei_ = StatoRatei();
    if (s.gySaldoIniOggi == 0) {
        cmdSaldiIniOggi->setText(QStringLiteral("I"));
        cmdSaldiIniOggi->setToolTip(
            QStringLiteral("Calcolo del 'Saldo iniziale' sui valori di Ieri (click per valori del giorno) "));
    } else {
        cmdSaldiIniOggi->setText(QStringLiteral("O"));
        cmdSaldiIniOggi->setToolTip(
            QStringLiteral("Calcolo del 'Saldo iniziale' sui valori del giorno (click per valori di ieri) "));
    }
    CheckClose->setChecked(impostazioni().gyMandatiChiusi == 1);
    chkMarry->setChecked(s.gfCointestazioni);
    mfSituazioneSquadra = false;

    Combo2->hide();
    Combo2->clear();
    Combo2->addItems({QStringLiteral("GLOBALE"), QStringLiteral("VERSAMENTI"), QStringLiteral("PRELIEVI"),
                      QStringLiteral("REINVESTIMENTI"), QStringLiteral("SWITCH"), QStringLiteral("TRASFERIMENTI")});
    Combo2->setCurrentIndex(0);
    myFiltroCausali = 0;
    Grid1->hide();
    MsgAspetta->hide();
    MsgNienteDaValutare->hide();
    MsgMovimentiDopo->hide();
    Combo1->clear();
    Combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    // The view and the product column as the settings file has them now:
    // the check and the limits open in the same view.
    LeggiVistaEColonne();
    Combo1->setCurrentIndex(s.gsNettoLordo.trimmed() == QLatin1String("N") ? 0 : 1);

    PulisciTestata();

    mfInAggiornamento = true;
    s.gyRicalcola = 0;
    myRicalcolato = 0;
    // The period option the window opens with is its own from here on.
    miPeriodo = s.giPeriodo;
    miAnno = s.giAnno;
    chiamante_ = s.gyChiamante;
    tabellaOpener_ = s.gsTabMovLavoro;
    tabellaOpenerSuperata_ = false;
    periodoOpener_ = s.giPeriodo;
    annoOpener_ = s.giAnno;
    dataDaOpener_ = s.glDataDa;
    dataAOpener_ = s.glDataA;
    clienteOpener_ = s.gCliente;
    codiceOpener_ = s.glCliCodice;

    const CampiPeriodo campi{Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8]};
    // The first time, room for the header, the grid's columns and a good
    // number of its rows (the screen's size caps it).
    ImpostaDimensioniProgetto(this, kLarghezzaProgetto, kAltezzaProgetto);
    mfFineDiDefault = false;
    if (s.glCliCodice == 0) {
        PulisciCliente();
        RipristinaFinestra(this);
        DataDefault(campi, 1, dataUltimoIndice);
        s.gsTabMovLavoro = kTabMovCliente;
        msTitolo = QStringLiteral("SIT. MANDATI");
        mfAttivato = true;
        msSezioneFinestra.clear();
    } else {
        RipristinaFinestra(this, false, 0, 0, QStringLiteral("AF"));
        msTitolo = QStringLiteral("SIT.MANDATI  (da altra funzione)");
        Txt[1]->setText(QString::number(s.glCliCodice));
        LeggiCliente(s.glCliCodice);
        Txt[2]->setText(s.gCliente.CliRagsoc.trimmed());
        Txt[1]->setEnabled(false);
        Txt[2]->setEnabled(false);
        const bool fineConsegnata = s.glDataA != 0;
        mfFineDiDefault = !fineConsegnata;
        if (!fineConsegnata)
            s.glDataA = dataUltimoIndice;
        if (s.glDataDa < 3) {
            // The option gives the start; the end is the opener's, the
            // year's own end only when it hands none.
            DataDefault(campi, 1, s.glDataA);
            if (fineConsegnata)
                scriviData(6, s.glDataA);
        } else {
            scriviData(3, s.glDataDa);
            scriviData(6, s.glDataA);
        }
        leggiPeriodo();
        mfAttivato = false;
        msSezioneFinestra = QStringLiteral("AF");
    }
    {
        const QDate fine = DataDaCampi({Txt[6]->text(), Txt[7]->text(), Txt[8]->text()});
        mlFineSeguita = !fineAOggi(msUltIndOggi) && (!Txt[6]->isEnabled() || mfFineDiDefault) && fine.isValid()
                                && int(dayNumber(fine)) == dataUltimoIndice
                            ? dataUltimoIndice
                            : 0;
    }
    if (fineAOggi(msUltIndOggi))
        msTitolo += QStringLiteral(" indici al ") + testoData(periodo_.dataIndiciTrovata, "dd/MM/yy");
    setWindowTitle(msTitolo);
    CaricaCointestatari();

    mfInAggiornamento = true;
    scriviData(9, oggiGiorno());
    mfInAggiornamento = false;
    ImpostaPulsanteSocieta();
}

void SitCliente::scriviData(int primo, int giorno)
{
    Txt[size_t(primo)]->setText(testoData(giorno, "dd"));
    Txt[size_t(primo + 1)]->setText(testoData(giorno, "MM"));
    Txt[size_t(primo + 2)]->setText(testoData(giorno, "yyyy"));
}

void SitCliente::seguiUltimoIndice()
{
    if (mlFineSeguita <= 0 || (Txt[6]->isEnabled() && !mfFineDiDefault))
        return;
    const QDate fine = DataDaCampi({Txt[6]->text(), Txt[7]->text(), Txt[8]->text()});
    if (!fine.isValid() || int(dayNumber(fine)) != mlFineSeguita) {
        mlFineSeguita = 0;   // the end was changed: it is the user's own now
        return;
    }
    int ultimo = 0;
    try {
        ultimo = UltimaDataIndici(oggiGiorno()).value_or(oggiGiorno());
    } catch (const ErroreDati&) {
        return;
    }
    if (ultimo == mlFineSeguita)
        return;
    mlFineSeguita = ultimo;
    const bool prima = mfInAggiornamento;
    mfInAggiornamento = true;
    DataDefault(CampiPeriodo{Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8]}, 1, ultimo);
    mfInAggiornamento = prima;
}

void SitCliente::riprendiPeriodo()
{
    sessione().giPeriodo = miPeriodo;
    sessione().giAnno = miAnno;
}

StatoPeriodo SitCliente::leggiPeriodo()
{
    riprendiPeriodo();
    seguiUltimoIndice();
    const TestiPeriodo in{Txt[3]->text(), Txt[4]->text(), Txt[5]->text(),
                          Txt[6]->text(), Txt[7]->text(), Txt[8]->text()};
    try {
        const TestiPeriodo out =
            LeggiPeriodo(in, sessione().giPeriodo, sessione().gySaldoIniOggi, msUltIndOggi, periodo_);
        const bool prima = mfInAggiornamento;
        mfInAggiornamento = true;
        Txt[3]->setText(out.giornoDa);
        Txt[4]->setText(out.meseDa);
        Txt[5]->setText(out.annoDa);
        Txt[6]->setText(out.giornoA);
        Txt[7]->setText(out.meseA);
        Txt[8]->setText(out.annoA);
        mfInAggiornamento = prima;
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
    }
    return periodo_;
}

void SitCliente::PulisciTestata()
{
    mfInAggiornamento = true;
    mfSaltaControllo = false;
    mlDataCambioMinima = 99999;
    miCampoAttivo = 1;
    Txt[1]->setText(QStringLiteral(" "));
    Txt[2]->setText(QStringLiteral(" "));
    for (int i = 3; i <= 8; ++i)
        Txt[size_t(i)]->clear();
    const QDate visita = QDate::fromString(Txt[9]->text() + QLatin1Char('/') + Txt[10]->text() + QLatin1Char('/')
                                               + Txt[11]->text(),
                                           QStringLiteral("dd/MM/yyyy"));
    const bool rosso = Txt[9]->property("modoVisita").toBool();
    if (!(visita.isValid() && rosso))
        for (int i = 9; i <= 11; ++i)
            Txt[size_t(i)]->clear();
    periodo_.dataDa = oggiGiorno();
    periodo_.dataSaldoIniziale = oggiGiorno() + (sessione().giPeriodo != 0 ? sessione().gySaldoIniOggi : 0);
    periodo_.dataA = 0;
    mfInAggiornamento = false;
    sessione().gsMandato.clear();
    // A new client: his own view.
    lasciaCointestatario();
}

// ---- Activate ------------------------------------------------------------------

void SitCliente::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    attiva();
}

void SitCliente::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Back in control after a dialog of its own: the pending recompute.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && mfAttivato && !mfInAggiornamento)
        attiva();
}

void SitCliente::attiva()
{
    if (chiuso_)
        return;
    Sessione& s = sessione();
    riprendiPeriodo();
    mfInAggiornamento = true;
    s.glCliCodice = int(ValoreNumerico(Txt[1]->text()));
    // Back on top after a window that read another client (one the user
    // moved to there is not given back): the record its caption, menus and
    // figures read is this window's client's again.
    if (s.glCliCodice > 0 && s.gCliente.CliCodice != s.glCliCodice)
        LeggiCliente(s.glCliCodice);
    if (!mfAttivato) {
        mfAttivato = true;
        Calcola();
    } else if (calcoli_ > 0 && gGenerazioneSituazione != generazione_) {
        // Another situation ran over the shared work tables meanwhile: the
        // view shown is worked out again, a whole team's too (its code box
        // is empty), so that its prints and exports read its own rows.
        if (mfSituazioneSquadra)
            valutaSquadra(squadraMostrata());
        else
            Calcola();
    }
    if (mfElaBatch) {
        done(QDialog::Accepted);
        return;
    }
    Ricalcola();
    componiTitolo();
    mfInAggiornamento = false;
}

void SitCliente::Calcola()
{
    Sessione& s = sessione();
    const int cliente = int(ValoreNumerico(Txt[1]->text()));
    if (cliente <= 0 || mfSaltaControllo)
        return;
    RichiestaSituazione r;
    r.cliente = cliente;
    r.nomeCliente = s.gCliente.CliRagsoc;
    r.cointestati = chkMarry->isChecked();
    r.mostraChiusi = CheckClose->isChecked();
    r.oggi = oggiGiorno();
    r.raggruppamento = miRaggruppamento;
    if (chiamante_ >= kChiamanteConTabella && !tabellaOpenerSuperata_) {
        r.copia = CopiaSituazione::DaTabella;
        r.tabLavoro = tabellaOpener_;
        mostraUltimaVisita();
    } else {
        s.gsTabMovLavoro = kTabMovCliente;
        riprendiPeriodo();
        impostaDataPrimoMovimento();
    }
    r.periodo = leggiPeriodo();
    r.ganci = ganciEspSaldi();
    s.glDataDa = r.periodo.dataDa;
    s.glDataA = r.periodo.dataA;
    ratei_ = StatoRatei();
    Grid1->hide();
    MsgAspetta->show();
    calcolo_ = calcolaVista(r);
    generazione_ = ++gGenerazioneSituazione;
    ++calcoli_;
    if (chiamante_ < kChiamanteConTabella)
        mostraUltimaVisita();
    mostraCalcolo();
    dopoCalcoloEspSaldi();
}

EsitoSituazione SitCliente::calcolaVista(RichiestaSituazione r)
{
    r.cointestatario = cointestatarioVista();
    return CalcolaSituazioneCorrente(std::move(r), ratei_);
}

void SitCliente::lasciaCointestatario()
{
    cointestatario_ = 0;
    nomeCointestatario_.clear();
    sessione().glSquadraCodice = 0;
    sessione().gsSquadraNome.clear();
}

// A computation made by a handler of its own (team, co-holder): counted, and
// known to the other situation windows.
void SitCliente::registraCalcolo()
{
    generazione_ = ++gGenerazioneSituazione;
    ++calcoli_;
}

void SitCliente::mostraCalcolo()
{
    mostraRiepilogo();
    mfChiusoDaMenu = false;
    MsgAspetta->hide();
    MsgNienteDaValutare->setText(calcolo_.nienteDaValutare);
    MsgNienteDaValutare->setVisible(!calcolo_.nienteDaValutare.isEmpty());
    MsgMovimentiDopo->setText(calcolo_.movimentiDopo);
    MsgMovimentiDopo->setVisible(!calcolo_.movimentiDopo.isEmpty());
    caricaSquadre();
    // Every valuation ends with the entries of the client in hand: the
    // co-holder button shows only when the client shares a mandate.
    CaricaCointestatari();
    if (!calcolo_.copia.esito.ok) {
        MsgBox(calcolo_.copia.esito.testo(), vbExclamation);
        return;
    }
    for (const AvvisoSituazione& a : calcolo_.valutazione.avvisi)
        MsgBox(a.testo, a.avvertimento ? vbExclamation : vbOKOnly, a.titolo);
    if (!calcolo_.nienteDaValutare.isEmpty()) {
        // Nothing to value, not a failure: no movement yet, or every mandate
        // in a product to exclude; the line above says which. The grid shows
        // empty, with its headings: a double click on it is the way to a
        // new mandate.
        if (int(ValoreNumerico(Txt[1]->text())) > 0) {
            modello_->imposta(calcolo_.layout, {});
            modelloXls_->imposta(std::vector<QStringList>{});
            applicaLarghezze(Grid1, calcolo_.layout);
            Grid1->show();
        }
        return;
    }
    if (!calcolo_.grigliaPiena) {
        if (!calcolo_.erroreGriglia.isEmpty())
            MsgBox(calcolo_.erroreGriglia, vbExclamation);
        return;
    }
    modello_->imposta(calcolo_.layout, std::move(calcolo_.griglia.righe));
    calcolo_.griglia.righe.clear();
    modelloXls_->imposta(std::move(calcolo_.griglia.export_));
    calcolo_.griglia.export_.clear();
    applicaLarghezze(Grid1, calcolo_.layout);
    Grid1->show();
}

void SitCliente::Ricalcola()
{
    Sessione& s = sessione();
    if (s.gyRicalcola <= 0)
        return;
    myRicalcolato = s.gyRicalcola;
    s.gyRicalcola = 0;
    if (mfSituazioneSquadra) {
        // A whole team (its code box is empty): its copy comes from the
        // book only (none of its movements is edited from here), so it is
        // worked out again whole, as "&GRUPPO" works it out.
        valutaSquadra(squadraMostrata());
        return;
    }
    const int cliente = int(ValoreNumerico(Txt[1]->text()));
    if (cliente <= 0)
        return;
    // Run as soon as a window of its own closes, before this one may be
    // activated again: the period option is the window's, not the one the
    // closed window (the movement editor's plain date) left in the session.
    riprendiPeriodo();
    impostaDataPrimoMovimento();
    // The work table stays as it is: only the valuation and the grid.
    RichiestaSituazione r;
    r.cliente = cliente;
    r.nomeCliente = s.gCliente.CliRagsoc;
    r.copia = CopiaSituazione::Nessuna;
    r.cointestati = chkMarry->isChecked();
    r.mostraChiusi = CheckClose->isChecked();
    r.oggi = oggiGiorno();
    r.raggruppamento = miRaggruppamento;
    const StatoPeriodo copiato = periodo_;
    r.periodo = leggiPeriodo();
    if (copiato.dataA > 0 && (r.periodo.dataA != copiato.dataA || r.periodo.dataDa != copiato.dataDa)) {
        // The period moved with a unit value stored meanwhile (the first one
        // of the book, or one of a later day): the work table holds the old
        // period, so it is made again for the new one, as the situation
        // opened on that period makes it, and what the user simulated in it
        // (movements added, changed or deleted, opening rows too) is done
        // again on it. An opener's table holds the old period too: from
        // here on the copy comes from the book, as when an opener hands a
        // period it holds no copy of.
        r.tieniSimulati = true;
        r.copia = CopiaSituazione::DaArchivio;
        tabellaOpenerSuperata_ = true;
        s.gsTabMovLavoro = kTabMovCliente;
        s.glDataDa = r.periodo.dataDa;
        s.glDataA = r.periodo.dataA;
        ratei_ = StatoRatei();
    }
    r.ganci = ganciEspSaldi();
    calcolo_ = calcolaVista(r);
    generazione_ = ++gGenerazioneSituazione;
    ++calcoli_;
    mostraCalcolo();
}

int SitCliente::primoMovimentoVista(int tipoEC) const
{
    const Sessione& s = sessione();
    const int cointestatario = cointestatarioVista();
    if (cointestatario <= 0 || s.glCliCodice == 0)
        return DataPrimoMovimentoCliente(tipoEC);
    return dataPrimoMovimento(s.glCliCodice, chkMarry->isChecked(), percorsi().gsTabMovimenti,
                              tipoEC < 99 ? filtroTipoEC(tipoEC) : QString(), false, cointestatario);
}

FontePrimoMovimento SitCliente::fontePrimoMovimentoVista() const
{
    return [this](int tipoEC) { return dateFromDayNumber(primoMovimentoVista(tipoEC)); };
}

void SitCliente::impostaDataPrimoMovimento()
{
    Sessione& s = sessione();
    if (s.glCliCodice == 0)
        return;
    try {
        // The co-holder view starts where the mandates it lists start.
        mdtPrimoMovimento = primoMovimentoVista(0);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    if (s.giPeriodo > 0)
        return;
    const bool prima = mfInAggiornamento;
    mfInAggiornamento = true;
    Txt[3]->setText(testoData(mdtPrimoMovimento, "dd"));
    Txt[4]->setText(testoData(mdtPrimoMovimento, "MM"));
    Txt[5]->setText(testoData(mdtPrimoMovimento, "yyyy"));
    mfInAggiornamento = prima;
}

void SitCliente::mostraUltimaVisita()
{
    QString t = msTitolo;
    Sessione& s = sessione();
    if (s.glCliCodice > 0) {
        const int visita = UltimaVisitaCliente(periodo_.dataA);
        if (visita > 0)
            t += QStringLiteral(" - ultima visita  ") + testoData(visita, "dd/MM/yyyy");
    }
    setWindowTitle(t);
    componiTitolo();
}

void SitCliente::componiTitolo()
{
    QString t = windowTitle();
    const int barra = t.indexOf(QLatin1Char('|'));
    if (barra >= 0)
        t = t.left(barra) + QStringLiteral("| Tipo: ");
    else
        t += QStringLiteral("   | Tipo: ");
    const QString nome = calcolo_.valutata ? calcolo_.layout.nome : nomeLayoutScelto();
    t += impostazioni().gasTipoEC[0] + QStringLiteral(" | ") + nome;
    if (!sessione().gsSquadraNome.trimmed().isEmpty())
        t += QStringLiteral(" | Sqd.= ") + sessione().gsSquadraNome;
    const RecCliente& c = sessione().gCliente;
    if (!c.CliRischio.trimmed().isEmpty())
        t += QStringLiteral(" | Risc.= ") + c.CliRischio + QStringLiteral(" - ")
             + testoData(int(c.CliRischioData), "dd/MM/yy");
    setWindowTitle(t);
}

// ---- Resize and unload -----------------------------------------------------------

void SitCliente::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized() || !isVisible())
        return;
    int larghezza = 9630, altezza = 4700;
    ImponiDimensioniMinime(this, larghezza, altezza);
}

void SitCliente::done(int r)
{
    if (!chiuso_) {
        chiuso_ = true;
        Sessione& s = sessione();
        s.gyRicalcola = myRicalcolato;
        // The opener finds the session as it left it: its own work table
        // (only read, or never used), its caller kind, its period option,
        // year and dates, whatever this window and those it opened set for
        // their own use meanwhile.
        s.gsTabMovLavoro = tabellaOpener_;
        s.gyChiamante = chiamante_;
        s.giPeriodo = periodoOpener_;
        s.giAnno = annoOpener_;
        s.glDataDa = dataDaOpener_;
        s.glDataA = dataAOpener_;
        // The client record too, when the window read its client over
        // another's: not when the user moved to another client here (the
        // opener may follow him, code and record), nor when the opener's
        // record is this very client's, as fresh as the window left it.
        const int proprio = int(ValoreNumerico(Txt[1]->text()));
        if (proprio == codiceOpener_ && clienteOpener_.CliCodice != proprio)
            s.gCliente = clienteOpener_;
        s.glSquadraCodice = squadraCodiceOpener_;
        s.gsSquadraNome = squadraNomeOpener_;
        SalvaFinestra(this, msSezioneFinestra);
    }
    QDialog::done(r);
}

void registraSitCliente()
{
    menuHooks().apriSituazioneCliente = [](QWidget* opener) {
        SitCliente w(opener ? opener->window() : nullptr);
        w.exec();
    };
}

} // namespace vestra
