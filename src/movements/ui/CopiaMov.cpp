/*
 * Lets the user list a client's movements for a mandate and a period, then duplicate them onto
 * another client, another mandate or a newly created client. Leaving a text field drives the flow:
 * eventFilter calls campoLasciato, which checks the field through ControllaCampo and then reloads
 * the list with CaricaMovimenti; the copy panel appears once that finds rows, and cmdCopia_Click
 * works from it. The chosen client travels in sessione().glCliCodice, which checks, searches and
 * the copy all overwrite, so its value depends on what ran last. Fields are numbered 1 to 11 in
 * the logic but stored from 0 in m_txt.
 */
#include "movements/ui/CopiaMov.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "movements/ui/CopiaMan.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "services/PeriodDates.h"
#include "services/StatoServizi.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

// The index is the error number, which is also the 1-based number of the field that failed, so the
// order must follow the fields. Slot 0 is a filler because 0 means no error.
const char* const kErrori[12] = {"",
                                 "CODICE CLIENTE INESISTENTE",
                                 "CLIENTE NON CODIFICATO",
                                 "GIORNO INIZIALE ERRATO",
                                 "MESE INIZIALE ERRATO",
                                 "DATA INIZIALE ERRATA",
                                 "GIORNO FINALE ERRATO",
                                 "MESE FINALE ERRATO",
                                 "DATA FINALE ERRATA",
                                 "CODICE NUOVO CLIENTE INESISTENTE",
                                 "NUOVO CLIENTE NON CODIFICATO",
                                 "INDICARE AGGIUNTA AL NOME DEL NUOVO CLIENTE"};

// Stands in for the quantity and the index on rows whose index is exactly 1.
const QString kTrattini = QStringLiteral("      --");

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

// Returns the day number of a date typed in three boxes, or nullopt when they do not form a real
// date. The trimming matters because PulisciCampi fills the boxes with a single space rather than
// emptying them.
std::optional<int> dataDaTesti(const QString& g, const QString& m, const QString& a)
{
    const QDate d = DataDaCampi(DataInCampi{g.trimmed(), m.trimmed(), a.trimmed()});
    if (!d.isValid())
        return std::nullopt;
    return int(dayNumber(d));
}

} // namespace

CopiaMov::CopiaMov(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CopiaMov"));
    setWindowTitle(QStringLiteral("DUPLICA MOVIMENTI CON NUOVE QUOTE SU CLIENTE FITTIZIO"));
    // The window runs the shared keys itself, marking the field being left
    // as not to be checked while they run.
    escludiTastiFunzione(this);
    Sessione& s = sessione();

    // Maximum lengths by position: source code and name, start day, month and year, end day, month
    // and year, target code and name, and the suffix for a new client's name. The same position
    // decides between digits and upper case, so a new field means touching both this table and the
    // tests in the loop.
    const int lunghezze[11] = {7, 35, 2, 2, 4, 2, 2, 4, 6, 35, 11};
    for (int i = 0; i < 11; ++i) {
        m_txt[i] = new QLineEdit(this);
        m_txt[i]->setObjectName(QStringLiteral("Txt(%1)").arg(i + 1));
        const bool maiuscolo = i == 1 || i == 9 || i == 10;
        kit::campo(m_txt[i], maiuscolo ? TipoCampo::Maiuscolo : TipoCampo::Cifre, lunghezze[i]);
        m_txt[i]->installEventFilter(this);
        if (!maiuscolo)
            m_txt[i]->setMaximumWidth(i == 0 || i == 8 ? 70 : (lunghezze[i] == 4 ? 50 : 30));
    }
    for (int i : {0, 8}) {
        QPalette p = m_txt[i]->palette();
        p.setColor(QPalette::Base, ColoreDaNumero(impostazioni().glColoreEvidenza));
        m_txt[i]->setPalette(p);
    }
    auto bottone = [this](const QString& testo, const QString& nome, QWidget* padre) {
        auto* b = new QPushButton(testo, padre);
        b->setObjectName(nome);
        // Inside a QDialog push buttons are auto-default, and Enter in a text box would press one
        // of them. Here Enter moves to the next field instead, see tasto().
        b->setAutoDefault(false);
        return b;
    };
    m_cmdRp = bottone(QStringLiteral("&USCITA"), QStringLiteral("CmdRp"), this);
    m_cmdRp->setFocusPolicy(Qt::TabFocus);
    m_cmdRp->installEventFilter(this);
    connect(m_cmdRp, &QPushButton::clicked, this, [this] {
        // Raised before closing so that a field losing the focus as the dialog goes away is not
        // checked and cannot open an error box.
        m_premutoConMouse = true;
        done(QDialog::Rejected);
    });
    for (int i = 0; i < 2; ++i) {
        m_cmdData[i] = bottone(QStringLiteral(">"), QStringLiteral("cmdData(%1)").arg(i), this);
        // Without a focus policy the click leaves the focus in the current text box, so no leave
        // check runs before the calendar opens.
        m_cmdData[i]->setFocusPolicy(Qt::NoFocus);
        m_cmdData[i]->setMaximumWidth(24);
        connect(m_cmdData[i], &QPushButton::clicked, this, [this, i] { calendario(i); });
    }
    m_cmbMandati = new QComboBox(this);
    m_cmbMandati->setObjectName(QStringLiteral("cmbMandati"));
    m_cmbMandati->setMinimumContentsLength(std::max(impostazioni().gyCifreMandato2, 8));
    m_cmbMandati->installEventFilter(this);
    // activated is emitted for a choice by the user and not for setCurrentIndex, so resetting the
    // combo from code, as cmdCopia_Click does, starts no reload.
    connect(m_cmbMandati, &QComboBox::activated, this, [this] { CaricaMovimenti(); });
    m_check1 = new QCheckBox(QStringLiteral("marriage"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    connect(m_check1, &QCheckBox::clicked, this, [this] { CaricaMovimenti(); });

    m_pctNewCli = new QFrame(this);
    m_pctNewCli->setObjectName(QStringLiteral("pctNewCli"));
    m_pctNewCli->setFrameShape(QFrame::StyledPanel);
    // The three target fields move into the panel so that hiding it hides them too.
    // CampoSuccessivo then skips them, since isVisibleTo(this) is false under a hidden parent.
    for (int i = 8; i < 11; ++i)
        m_txt[i]->setParent(m_pctNewCli);
    m_lbCoda = new QLabel(QStringLiteral("o accoda"), m_pctNewCli);
    m_lbCoda->setObjectName(QStringLiteral("lbCoda"));
    m_cmbNewMand = new QComboBox(m_pctNewCli);
    m_cmbNewMand->setObjectName(QStringLiteral("cmbNewMand"));
    m_cmbNewMand->setMinimumContentsLength(std::max(impostazioni().gyCifreMandato2, 8));
    m_cmdCopia = bottone(QStringLiteral("&DUPLICA"), QStringLiteral("cmdCopia"), m_pctNewCli);
    m_cmdCopia->installEventFilter(this);
    connect(m_cmdCopia, &QPushButton::clicked, this, [this] { cmdCopia_Click(); });

    m_msgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    m_msgAspetta->setObjectName(QStringLiteral("MsgAspetta"));

    // Column positions are relied on elsewhere: Grid1_DblClick reads the product code back from
    // column 3. Column 4 is an empty strip, given a width of one twip below.
    m_modello = new QStandardItemModel(0, 8, this);
    m_modello->setHorizontalHeaderLabels({QStringLiteral("PRG"), QStringLiteral(" MANDATO "), QStringLiteral("GP"),
                                          QStringLiteral("     PRODOTTO"), QString(), QStringLiteral("    IMPORTO"),
                                          QStringLiteral("     QUOTE"), QStringLiteral("   INDICE")});
    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->setModel(m_modello);
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    m_griglia->setFont(fisso);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->verticalHeader()->hide();
    m_griglia->installEventFilter(this);
    // (the fixed-pitch font of the list needs a little more than the design
    // widths of the number and group columns)
    const int larghezze[8] = {480, 1000, 360, 3200, 1, 1550, 1450, 1250};
    for (int c = 0; c < 8; ++c)
        m_griglia->setColumnWidth(c, std::max(1, twipsToPx(larghezze[c])));
    connect(m_griglia, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { Grid1_DblClick(i.row(), i.column()); });

    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    m_pannello = new QLabel(QStringLiteral("Nessun movimento"), barra);
    barra->addWidget(m_pannello, 1);

    auto etichetta = [](const QString& testo, int n, QWidget* padre) {
        auto* l = new QLabel(testo, padre);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(n));
        return l;
    };
    auto* riga1 = new QHBoxLayout;
    riga1->addWidget(etichetta(QStringLiteral("Cliente"), 0, this));
    riga1->addWidget(m_txt[0]);
    riga1->addWidget(m_txt[1], 1);
    riga1->addWidget(etichetta(QStringLiteral("Mandato"), 1, this));
    riga1->addWidget(m_cmbMandati);
    riga1->addSpacing(12);
    riga1->addWidget(m_cmdRp);
    auto* riga2 = new QHBoxLayout;
    riga2->addWidget(etichetta(QStringLiteral("Dal"), 2, this));
    for (int i = 2; i < 5; ++i)
        riga2->addWidget(m_txt[i]);
    riga2->addWidget(m_cmdData[0]);
    riga2->addSpacing(12);
    riga2->addWidget(etichetta(QStringLiteral("al"), 3, this));
    for (int i = 5; i < 8; ++i)
        riga2->addWidget(m_txt[i]);
    riga2->addWidget(m_cmdData[1]);
    riga2->addSpacing(12);
    riga2->addWidget(m_check1);
    riga2->addStretch(1);
    auto* n = new QHBoxLayout(m_pctNewCli);
    n->setContentsMargins(4, 2, 4, 2);
    n->addWidget(etichetta(QStringLiteral("Nuovo Mandato"), 4, m_pctNewCli));
    n->addWidget(m_txt[8]);
    n->addWidget(m_txt[9], 1);
    n->addWidget(m_lbCoda);
    n->addWidget(m_txt[10]);
    n->addWidget(m_cmbNewMand);
    n->addStretch(0);
    n->addWidget(m_cmdCopia);

    auto* v = new QVBoxLayout(this);
    v->addLayout(riga1);
    v->addLayout(riga2);
    v->addWidget(m_pctNewCli);
    v->addWidget(m_msgAspetta);
    v->addWidget(m_griglia, 1);
    v->addWidget(barra);
    for (int i = 0; i < 10; ++i)
        setTabOrder(m_txt[i], m_txt[i + 1]);

    // Set-up.
    ImpostaDimensioniProgetto(this, 10400, 6000);
    setMinimumSize(twipsToPx(9920), twipsToPx(4000));
    RipristinaFinestra(this);
    m_griglia->hide();
    m_pctNewCli->hide();
    m_msgAspetta->hide();
    PulisciCampi();
    // PulisciCampi ends with this flag lowered, so it has to be raised again after that call to
    // cover the rest of the set-up.
    m_aggiornamento = true;
    int riferimento = oggiGiorno();
    // With a client already in the session the dialog opens on it: code and name are locked and
    // the period comes from the session, an end date of 0 or less counting as today. Without one
    // the boxes stay blank and nothing is listed until a client is entered.
    if (s.glCliCodice > 0) {
        m_txt[0]->setText(QString::number(s.glCliCodice));
        m_txt[1]->setText(s.gCliente.CliRagsoc.trimmed());
        m_txt[0]->setEnabled(false);
        m_txt[1]->setEnabled(false);
        const DataInCampi da = CampiDaData(dateFromDayNumber(s.glDataDa));
        const DataInCampi a = CampiDaData(dateFromDayNumber(s.glDataA > 0 ? s.glDataA : oggiGiorno()));
        m_txt[2]->setText(da.giorno);
        m_txt[3]->setText(da.mese);
        m_txt[4]->setText(da.anno);
        m_txt[5]->setText(a.giorno);
        m_txt[6]->setText(a.mese);
        m_txt[7]->setText(a.anno);
        riferimento = s.glDataA > 0 ? int(s.glDataA) : oggiGiorno();
        caricaMandati();
    } else {
        s.giAnno = impostazioni().giAnnoSolare;
    }
    // Comes before DataDefault works on the period; its counterpart riprendi() runs in done(), so
    // the two bracket the life of the dialog.
    m_periodo.custodisci();
    DataDefault(CampiPeriodo{m_txt[2], m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7]}, 1, riferimento, 99);
    // Proposed suffix for a new client's name: on 5 March 2024 it reads 050324.
    m_txt[10]->setText(oggi().toString(QStringLiteral("ddMMyy")));
    m_aggiornamento = false;
    if (s.glCliCodice > 0)
        CaricaMovimenti();
}

CopiaMov::~CopiaMov() = default;

QLineEdit* CopiaMov::Txt(int indice) const
{
    // Translates the 1-based field number to the array and gives nullptr outside 1 to 11. Callers
    // such as impostaTesto and EntraCampo use the result unchecked, so they must pass a valid
    // number.
    return indice >= 1 && indice <= 11 ? m_txt[indice - 1] : nullptr;
}

QString CopiaMov::pannello() const
{
    return m_pannello->text();
}

void CopiaMov::impostaTesto(int i, const QString& t)
{
    // The former value is put back instead of plain false, so a call made while ControllaCampo
    // holds the flag up does not lower it too early.
    const bool prima = m_aggiornamento;
    m_aggiornamento = true;
    Txt(i)->setText(t);
    m_aggiornamento = prima;
}

void CopiaMov::PulisciCampi()
{
    m_errore = 0;
    m_aggiornamento = true;
    m_premutoConMouse = false;
    m_campo = 1;
    for (QLineEdit* t : m_txt)
        t->setText(QStringLiteral(" "));
    m_aggiornamento = false;
    sessione().gsMandato.clear();
}

void CopiaMov::caricaMandati()
{
    // The client is taken from the session, not from the text box, so glCliCodice must already
    // hold the source client when this is called.
    CaricaMandatiCliente(m_cmbMandati, m_cmbNewMand, sessione().glCliCodice);
    // No target mandate until one is chosen.
    m_cmbNewMand->setCurrentIndex(-1);
}

// ---- The list ----------------------------------------------------------------------

SelezioneCopiaMov CopiaMov::selezione() const
{
    SelezioneCopiaMov s;
    s.cliente = int(ValoreNumerico(m_txt[0]->text()));
    // Index -1 (nothing chosen) and index 0 (first entry) both give an empty mandate, which stands
    // for all of them.
    s.mandato = m_cmbMandati->currentIndex() < 1 ? QString() : m_cmbMandati->currentText().trimmed();
    // The dates are those of the last LeggiPeriodo, whereas client and mandate are read from the
    // widgets now. A copy therefore uses the period the list was loaded with, even if a date box
    // has been edited since without a reload.
    s.dal = m_dataDa;
    s.al = m_dataA;
    return s;
}

void CopiaMov::LeggiPeriodo()
{
    // Turns the six date boxes into m_dataDa and m_dataA and never fails. A start that is no date
    // becomes day number 2 and its boxes are emptied; an end that is no date becomes today and is
    // written into its boxes. The two ends are read independently, and their order is not compared
    // here.
    m_aggiornamento = true;
    if (const auto d = dataDaTesti(m_txt[2]->text(), m_txt[3]->text(), m_txt[4]->text())) {
        m_dataDa = *d;
    } else {
        m_dataDa = 2;
        for (int i = 2; i < 5; ++i)
            m_txt[i]->clear();
    }
    if (const auto d = dataDaTesti(m_txt[5]->text(), m_txt[6]->text(), m_txt[7]->text())) {
        m_dataA = *d;
    } else {
        const DataInCampi o = CampiDaData(oggi());
        m_dataA = oggiGiorno();
        m_txt[5]->setText(o.giorno);
        m_txt[6]->setText(o.mese);
        m_txt[7]->setText(o.anno);
    }
    m_aggiornamento = false;
}

void CopiaMov::CaricaMovimenti()
{
    // List and panel are hidden first, so that each early return below (no client, a data error,
    // no rows) leaves the window in its empty state with nothing to copy.
    m_griglia->hide();
    m_pctNewCli->hide();
    m_pannello->setText(QStringLiteral("Nessun movimento"));
    const int cliente = int(ValoreNumerico(m_txt[0]->text()));
    if (cliente == 0)
        return;
    Sessione& s = sessione();
    s.glCliCodice = cliente;
    // For this period type the start is the date of the client's first movement. It has to be
    // written before LeggiPeriodo reads the boxes. If the lookup throws, no box has been touched
    // yet and the dates shown are used.
    if (s.giPeriodo == kPeriodoAperturaRapporto) {
        m_aggiornamento = true;
        try {
            const DataInCampi d = CampiDaData(dateFromDayNumber(DataPrimoMovimentoCliente(99)));
            m_txt[2]->setText(d.giorno);
            m_txt[3]->setText(d.mese);
            m_txt[4]->setText(d.anno);
        } catch (const ErroreDati&) {
        }
        m_aggiornamento = false;
    }
    LeggiPeriodo();
    m_modello->removeRows(0, m_modello->rowCount());
    // The choice of mandate decides the kind of target: with all mandates the user gives another
    // client or a suffix for a new one, with a single mandate only the combo of target mandates is
    // offered.
    const bool tutti = m_cmbMandati->currentIndex() < 1;
    m_txt[8]->setVisible(tutti);
    m_txt[9]->setVisible(tutti);
    m_txt[10]->setVisible(tutti);
    m_lbCoda->setVisible(tutti);
    m_cmbNewMand->setVisible(!tutti);
    m_msgAspetta->setText(QStringLiteral("Estrazione dei dati in corso..."));
    m_msgAspetta->show();
    // A plain update() would wait for the event loop, which the extraction below keeps busy;
    // repaint() puts the notice on the screen at once.
    m_msgAspetta->repaint();
    QVector<RigaCopiaMov> righe;
    {
        BusyCursor attesa;
        try {
            righe = CaricaMovimentiCopia(selezione());
        } catch (const ErroreDati& e) {
            // The wait cursor would otherwise last until the end of the block and stay over the
            // message box.
            attesa.release();
            m_msgAspetta->hide();
            MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
            return;
        }
    }
    m_msgAspetta->hide();
    if (righe.isEmpty())
        return;
    const QString formato = impostazioni().gsFormatoImporti;
    int n = 0;
    for (const RigaCopiaMov& r : righe) {
        ++n;
        const bool perImporto = r.indice == 1;
        QList<QStandardItem*> celle;
        auto cella = [&celle](const QString& t, bool destra = false) {
            auto* i = new QStandardItem(t);
            if (destra)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            celle << i;
        };
        cella(QString::number(n).rightJustified(3), true);
        cella(r.mandato);
        cella(r.gruppo);
        // Grid1_DblClick splits this text at the first bar to get the product code back, so the
        // code must stay in front and the separator must match in both places.
        cella(r.prodotto + QLatin1Char('|') + r.descrizione);
        cella(QString());
        cella(FormattaImporto(r.importo, 0), true);
        cella(perImporto ? kTrattini : formatNumber(r.quote, QStringLiteral("#,###,###,##0.000")).rightJustified(13), true);
        cella(perImporto ? kTrattini : formatNumber(r.indice, formato).rightJustified(11), true);
        m_modello->appendRow(celle);
    }
    m_griglia->show();
    m_pannello->setText(QStringLiteral("Movimenti:  ") + QString::number(n));
    m_pctNewCli->show();
    // m_campo is 0 while the mandate combo has the focus, see eventFilter. A reload started from
    // there leaves the focus where it is, so the user can keep trying mandates.
    if (m_campo > 0)
        VaiPrimaData();
}

void CopiaMov::Grid1_DblClick(int riga, int colonna)
{
    // Reacts to the product column alone. The code before the bar goes to the session, where the
    // opened window can read it, and the hook is tested because it may not be registered.
    if (riga < 0 || colonna != 3)
        return;
    const QString t = m_modello->item(riga, 3)->text();
    const int barra = int(t.indexOf(QLatin1Char('|')));
    if (barra < 0)
        return;
    sessione().gsProdotto = t.left(barra);
    if (menuHooks().apriEleCMProdotto)
        menuHooks().apriEleCMProdotto(this);
}

// ---- The copy ----------------------------------------------------------------------

void CopiaMov::cmdCopia_Click()
{
    Sessione& s = sessione();
    const int sorgente = int(ValoreNumerico(m_txt[0]->text()));
    if (sorgente == 0)
        return;
    const QString destinazione = m_cmbNewMand->currentText().trimmed();
    // The target is settled in this order: a typed client code, then a target mandate of the
    // source client, and with neither a new client, created after confirmation. The result ends up
    // in glCliCodice, which the request below reads.
    const int codiceDestinazione = int(ValoreNumerico(m_txt[8]->text()));
    QString nome35;
    if (codiceDestinazione != 0) {
        s.glCliCodice = codiceDestinazione;
    } else if (!destinazione.isEmpty()) {
        s.glCliCodice = sorgente;
    } else {
        nome35 = NomeNuovoCliente(m_txt[1]->text(), m_txt[10]->text());
        if (MsgBox(QStringLiteral("Creo il nuovo Cliente ") + nome35, vbYesNo + vbQuestion,
                   QStringLiteral("NUOVO CLIENTE"))
            != vbYes)
            return;
        // The copy takes the master data of the source client.
        s.glCliCodice = sorgente;
        const int nuovo = CreaClientePotenziale(nome35);
        // Zero means no client was created; the copy stops here with the source client still
        // current in the session.
        if (nuovo == 0)
            return;
        s.glCliCodice = nuovo;
    }
    RichiestaCopiaMov r;
    r.selezione = selezione();
    r.clienteDestinazione = s.glCliCodice;
    r.mandatoDestinazione = destinazione;
    EsitoCopiaMov e;
    {
        BusyCursor attesa;
        e = DuplicaMovimenti(r);
    }
    // An unknown target client is the one outcome that puts the source back in the session and
    // returns with list and panel still open, so that the code can be corrected. Mandates left
    // without a free code are reported one by one and do not stop the flow.
    if (e.esito.messaggio == kClienteDestinazioneInesistente) {
        MsgBox(kClienteDestinazioneInesistente, vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. 9"));
        s.glCliCodice = sorgente;
        return;
    }
    for (const QString& m : e.senzaCodice)
        MsgBox(kNessunCodiceLibero + m, vbOKOnly + vbExclamation, titolo());
    if (!e.esito.ok)
        MsgBox(e.esito.testo(), vbOKOnly + vbCritical, titolo());

    m_griglia->hide();
    m_pctNewCli->hide();
    QString riepilogo;
    if (!destinazione.isEmpty())
        riepilogo = RiepilogoSuMandato(s.glCliCodice, m_txt[1]->text(), e.copiati, m_cmbMandati->currentText(),
                                       destinazione);
    else if (!nome35.isEmpty())
        riepilogo = RiepilogoNuovoCliente(s.glCliCodice, nome35, e.copiati);
    else
        riepilogo = RiepilogoSuCliente(e.copiati, m_txt[0]->text(), m_txt[1]->text(), m_txt[8]->text(),
                                       m_txt[9]->text());
    m_msgAspetta->setText(riepilogo);
    m_aggiornamento = true;
    // Source code and name are blanked after the copy, and the panel stays hidden until
    // CaricaMovimenti finds rows again. Repeating the copy therefore takes a new load of the list.
    m_txt[0]->setText(QStringLiteral(" "));
    m_txt[1]->setText(QStringLiteral(" "));
    m_cmbMandati->setCurrentIndex(0);
    m_aggiornamento = false;
    m_msgAspetta->show();
}

// ---- Fields ------------------------------------------------------------------------

void CopiaMov::EntraCampo(int i)
{
    m_errore = 0;
    m_campo = i;
    // The text on entry is kept so that campoLasciato can tell whether the user changed anything.
    m_testoAttivo = SelezionaTesto(Txt(i));
}

void CopiaMov::VaiPrimaData()
{
    m_campo = m_txt[2]->isEnabled() ? 3 : 9;
    QLineEdit* t = Txt(m_campo);
    if (t->isVisibleTo(this) && t->isEnabled())
        t->setFocus(Qt::OtherFocusReason);
    // Called even after setFocus, because a box that already has the focus gets no new FocusIn,
    // and with m_premutoConMouse raised eventFilter records just the field number.
    EntraCampo(m_campo);
}

void CopiaMov::CampoSuccessivo(bool avanti)
{
    // Over the hidden and disabled fields; none usable: stay.
    int n = std::clamp(m_campo, 1, 11);
    for (int passi = 0; passi < 11; ++passi) {
        // Wraps at both ends, from 11 to 1 and from 1 to 11. With the source client locked and the
        // panel hidden, going forward from 8 passes 9, 10, 11, 1 and 2 and stops at 3. Eleven
        // steps cover the full circle, so the loop ends even when no field can be used.
        n = avanti ? (n >= 11 ? 1 : n + 1) : (n <= 1 ? 11 : n - 1);
        QLineEdit* t = Txt(n);
        if (t->isVisibleTo(this) && t->isEnabled()) {
            m_campo = n;
            t->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// Searches clients by the name typed and fills both the code and the name box. Returns the number
// of matches, and the caller treats only 0 as an error: closing the list without a pick returns
// the count, empties the code and goes back to the name.
int CopiaMov::cercaNome(int campoNome)
{
    // campoNome 2 (source) or 10 (target); the code field is the one before.
    const QString testo = Txt(campoNome)->text().trimmed();
    ListaCli* lista = ListaCli::istanza();
    statoServizi().gfListaCliAttiva = false;
    lista->Check1()->setChecked(false);
    const int n = lista->CercaNomi(testo);
    if (n == 0)
        return 0;
    Sessione& s = sessione();
    if (n > 1) {
        MostraListaClienti(this, campoNome);
        // Works because ControllaCampo sets glCliCodice to 0 before the search: a value still
        // below 1 means that nothing was picked from the list.
        if (s.glCliCodice < 1) {
            impostaTesto(campoNome - 1, QString());
            Txt(campoNome)->setFocus();
            return n;
        }
    }
    if (campoNome == 2)
        m_premutoConMouse = true;
    impostaTesto(campoNome - 1, QString::number(s.glCliCodice));
    impostaTesto(campoNome, s.gCliente.CliRagsoc.trimmed());
    if (campoNome == 10)
        m_cmdCopia->setFocus();
    return n;
}

// Checks one field and returns its error number, or 0, also kept in m_errore. It is more than a
// test: for the client fields it resets glCliCodice, looks the client up and fills in the partner
// box. Blank client boxes are accepted and leave the session without a client.
int CopiaMov::ControllaCampo(int i)
{
    m_aggiornamento = true;
    m_errore = 0;
    const QString testo = Txt(i)->text().trimmed();
    Sessione& s = sessione();
    int errore = 0;
    switch (i) {
    case 1:
        s.glCliCodice = 0;
        if (!testo.isEmpty()) {
            LeggiCliente(int(ValoreNumerico(testo)));
            if (s.gCliente.CliCodice == 0 || ValoreNumerico(testo) == 0) {
                errore = 1;
            } else {
                s.glCliCodice = s.gCliente.CliCodice;
                // Leaves the next field exit unchecked: campoLasciato drops the flag and returns.
                // This covers the focus jump that follows when the list is loaded and VaiPrimaData
                // moves on.
                m_premutoConMouse = true;
                impostaTesto(2, s.gCliente.CliRagsoc.trimmed());
            }
        }
        break;
    case 2:
    case 10:
        s.glCliCodice = 0;
        if (!testo.isEmpty() && cercaNome(i) == 0)
            errore = i;
        break;
    case 3:
    // Day and month have only a rough upper limit here; the real calendar check waits for the
    // year. For 31/02 the day passes (31 is not over 31), the month passes (2 is not over 12) and
    // the year field then reports error 5 or 8.
    case 6: errore = ValoreNumerico(testo) > 31 ? i : 0; break;
    case 4:
    case 7: errore = ValoreNumerico(testo) > 12 ? i : 0; break;
    case 5:
    case 8: {
        // The day box is two before the year box: 5 gives 3 and 8 gives 6. A date left wholly
        // blank is accepted, since LeggiPeriodo supplies a value for it.
        const int b = i - 2;
        const QString g = Txt(b)->text().trimmed(), m = Txt(b + 1)->text().trimmed();
        const bool vuota = g.isEmpty() && m.isEmpty() && testo.isEmpty();
        errore = vuota || dataDaTesti(g, m, testo) ? 0 : i;
        break;
    }
    case 9:
        s.glCliCodice = 0;
        if (ValoreNumerico(testo) > 0) {
            LeggiNomeCliente(int(ValoreNumerico(testo)));
            if (s.gCliente.CliCodice == 0) {
                errore = 9;
            } else {
                s.glCliCodice = s.gCliente.CliCodice;
                m_premutoConMouse = true;
                impostaTesto(10, s.gCliente.CliRagsoc.trimmed());
                m_cmdCopia->setFocus();
            }
        }
        break;
    // The suffix is required only when no target code is given, because only then is it used to
    // build a new client's name.
    case 11: errore = m_txt[8]->text().trimmed().isEmpty() && testo.isEmpty() ? 11 : 0; break;
    default: break;
    }
    m_aggiornamento = false;
    m_errore = errore;
    return errore;
}

// Shows the message under the original number, then turns m_errore into the number of the field to
// go back to, which campoLasciato uses for the focus. The range test also protects the index into
// kErrori.
void CopiaMov::MostraErrore()
{
    if (m_errore < 1 || m_errore > 11)
        return;
    MsgBox(QString::fromLatin1(kErrori[m_errore]), vbOKOnly + vbCritical,
           titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(m_errore));
    // A wrong month or date sends the user back to its day.
    if (m_errore == 4 || m_errore == 5)
        m_errore = 3;
    else if (m_errore == 7 || m_errore == 8)
        m_errore = 6;
}

void CopiaMov::campoLasciato(int i)
{
    // The flag works once: it excuses a single exit and is lowered here, so the next field left is
    // checked as usual.
    if (m_premutoConMouse) {
        m_premutoConMouse = false;
        return;
    }
    // No check while an error is still pending, nor when a search or the calendar has taken charge
    // of the field. EntraCampo clears the former and the next FocusIn the latter.
    if (m_errore > 0 || statoFinestre().gfCampoGestito)
        return;
    const QString testo = Txt(i)->text();
    if (ControllaCampo(i) > 0) {
        // The message box and the setFocus below can move the focus themselves. The flag is held
        // up around both so that those moves do not start a second check inside this one. It also
        // makes FocusIn skip EntraCampo, hence the explicit call.
        m_premutoConMouse = true;
        MostraErrore();
        m_premutoConMouse = false;
        if (QLineEdit* t = Txt(m_errore); t && t->isEnabled() && t->isVisibleTo(this)) {
            m_premutoConMouse = true;
            t->setFocus(Qt::OtherFocusReason);
            m_premutoConMouse = false;
            const int campo = m_errore;
            EntraCampo(campo);
        }
        return;
    }
    const QString ora = Txt(i)->text();
    if (i < 3 && ora != m_testoAttivo)
        caricaMandati();
    if (i < 9) {
        // Skips the reload only if the text equals what was there on entry and the check did not
        // rewrite it. An unchanged client field then simply moves on to the dates; anything else
        // reads the movements again.
        if (ora.trimmed() == m_testoAttivo && ora == testo) {
            if (i < 3)
                VaiPrimaData();
            m_premutoConMouse = false;
        } else {
            CaricaMovimenti();
        }
    } else if (i == 9) {
        // Target code and suffix exclude each other: without a code the suffix is reset to today's
        // date and can be edited, with a code it is emptied and locked.
        const bool vuoto = m_txt[8]->text().trimmed().isEmpty();
        impostaTesto(11, vuoto ? oggi().toString(QStringLiteral("ddMMyy")) : QString());
        m_txt[10]->setEnabled(vuoto);
    }
}

void CopiaMov::CercaCodice()
{
    if (m_campo != 1 && m_campo != 9)
        return;
    // Set before any window opens, so that the box losing the focus is not checked meanwhile. From
    // field 9 nothing is opened here: its text is only left in gsCodiceScelto.
    statoFinestre().gfCampoGestito = true;
    statoCore().gsCodiceScelto = Txt(m_campo)->text().trimmed();
    statoCore().gsDescrizioneScelta.clear();
    if (m_campo != 1 || !m_txt[0]->isEnabled() || !menuHooks().apriRicercaClienti)
        return;
    m_aggiornamento = true;
    m_premutoConMouse = true;
    menuHooks().apriRicercaClienti(this);
    m_premutoConMouse = false;
    const Sessione& s = sessione();
    if (s.glCliCodice > 0) {
        m_txt[0]->setText(QString::number(s.glCliCodice));
        m_txt[1]->setText(s.gCliente.NomeVisualizzato);
        m_txt[1]->setFocus();
    } else {
        // Closed without a pick: the box in hand stays as it was, and what
        // is typed there now is checked when it is left (coming back from
        // the search window is no entry that would clear the flag).
        statoFinestre().gfCampoGestito = false;
    }
    m_aggiornamento = false;
}

void CopiaMov::calendario(int i)
{
    const int b = i == 0 ? 3 : 6;
    const auto letta = dataDaTesti(Txt(b)->text(), Txt(b + 1)->text(), Txt(b + 2)->text());
    // Starting day for the calendar when the boxes hold no valid date: 1 January 1970 for the
    // start, today for the end. It is kept in prima so that the list is reloaded only if the day
    // or the period really changed.
    const int prima = letta ? *letta : (i == 0 ? int(dayNumber(QDate(1970, 1, 1))) : oggiGiorno());
    Sessione& s = sessione();
    s.gdtData = prima;
    s.gfPeriodoCambiato = false;
    statoFinestre().gfCampoGestito = true;
    Datario::mostra(this);
    m_aggiornamento = true;
    DataDefault(CampiPeriodo{m_txt[2], m_txt[3], m_txt[4], m_txt[5], m_txt[6], m_txt[7]}, i, 0, 99);
    m_aggiornamento = false;
    if (int(s.gdtData) != prima || s.gfPeriodoCambiato)
        CaricaMovimenti();
}

// ---- Keys and closing --------------------------------------------------------------

bool CopiaMov::tasto(int tastoQt)
{
    // Handles a key for the current text field and returns true when it is used up, so the line
    // edit does not see it. Home is consumed even when the source code is locked and the focus
    // cannot go there.
    if (m_campo == 0)
        return false;
    switch (tastoQt) {
    case Qt::Key_Home:
        if (m_txt[0]->isEnabled())
            m_txt[0]->setFocus();
        return true;
    case Qt::Key_F4: CercaCodice(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // CampoSuccessivo knows only the text fields and would wrap from 11 back to the start; the
        // tab chain leads on to the other controls instead.
        if (m_campo == 11) {
            focusNextChild();
            return true;
        }
        CampoSuccessivo(true);
        return true;
    case Qt::Key_Up: CampoSuccessivo(false); return true;
    default: return false;
    }
}

bool CopiaMov::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && (o == m_cmdRp || o == m_cmdCopia)) {
        // A button pressed with the mouse leaves the field unchecked.
        m_premutoConMouse = qobject_cast<QLineEdit*>(focusWidget()) != nullptr;
        return QDialog::eventFilter(o, e);
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool campoTesto = qobject_cast<QLineEdit*>(o) != nullptr;
        if (campoTesto || o == m_griglia || o == m_cmbMandati) {
            m_premutoConMouse = true;
            const bool fatto = GestioneTastiFunzione(k, this);
            m_premutoConMouse = false;
            if (fatto)
                return true;
        }
        if (o == m_cmbMandati && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
        if (o == m_griglia && k->key() == Qt::Key_Home) {
            m_txt[0]->setFocus();
            return true;
        }
    }
    if (o == m_cmbMandati && e->type() == QEvent::FocusIn)
        m_campo = 0;
    for (int i = 0; i < 11; ++i) {
        if (o != m_txt[i])
            continue;
        // Another window taking the focus and giving it back is neither a
        // leave nor an entry.
        if (!CambioFuocoVero(o, e))
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            statoFinestre().gfCampoGestito = false;
            if (!m_premutoConMouse)
                EntraCampo(i + 1);
            else
                m_campo = i + 1;
            break;
        case QEvent::FocusOut: campoLasciato(i + 1); break;
        case QEvent::KeyPress: return tasto(static_cast<QKeyEvent*>(e)->key());
        case QEvent::MouseButtonDblClick:
            m_campo = i + 1;
            CercaCodice();
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(o, e);
}

void CopiaMov::done(int r)
{
    // done() can be reached more than once, for instance from the exit button and from a close
    // request, but position saving and riprendi() must happen a single time.
    if (!m_chiuso) {
        m_chiuso = true;
        SalvaFinestra(this);
        m_periodo.riprendi();
    }
    QDialog::done(r);
}

void registraCopiaMov()
{
    // Publishes the dialog through a hook, so callers need not know the class. The object lives on
    // the stack and exec() blocks until it closes, which keeps it valid throughout; a null opener
    // gives a dialog without a parent.
    menuHooks().apriCopiaMov = [](QWidget* opener) {
        CopiaMov w(opener ? opener->window() : nullptr);
        w.exec();
    };
}

} // namespace vestra
