/*
 * Shows a client's position year by year in a grid, with the dates it covers, print options and
 * export to CSV. The client code in the session ties the steps together: leaving a client box or
 * opening with a client already chosen runs Periodo, which fixes the dates, and then Calcola,
 * which computes the years, writes them and reads them back as rows. Periodo has to come first
 * when the client changes, or the calculation would start from the previous client's date.
 * ModelloSitAnnua holds rows of finished text and decides their alignment and colour. The marriage
 * and closed options act on shared settings while the window is open, and done puts the former
 * values back.
 */
#include "visits/ui/SitAnnua.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "services/Csv.h"
#include "services/StatoServizi.h"
#include "services/ui/Applicativi.h"
#include "services/ui/EsportaCsv.h"
#include "services/ui/Gstampe.h"
#include "services/ui/ListaCli.h"
#include "services/ui/ValutazioneClienteUi.h"
#include "visits/SituazioneAnnua.h"

namespace vestra {

namespace {

// Headings in column order; the rows handed to ModelloSitAnnua follow the same order, with the
// year in column 0.
const char* const kTitoli[15] = {"ANNO",       "SALDO INIZ.", "VERSAM.", "TRASFER. +", "TRASFER. -",
                                 "PRELIEVI",   "INV. EFFETT.", "SALDO FIN.", "PLUS/MINUS", "PLUS/MINUS>",
                                 "CEDOLE",     "% ASS.",       "%ASS>",    "% TIR",      "%TIR >"};
const char* const kSuggerimenti[12] = {"Anno",
                                       "Saldo all'inizio dell'anno",
                                       "Versamenti effettuati nell'anno",
                                       "Trasferimenti positivi effettuati nell'anno",
                                       "Trasferimenti negativi effettuati nell'anno",
                                       "Prelievi effettuati nell'anno",
                                       "Investito effettivo dell'anno",
                                       "Saldo a fine anno",
                                       "Plus/minus in percentuale dell'anno",
                                       "Plus/minus % da inizio rapporto a fine anno",
                                       "Rendita annua dell'anno",
                                       "Percentuale annua da inizio rapporto a fine anno"};
// Section of the ini file that holds both the net/gross choice and the string of print options.
const QString kParametri = QStringLiteral("PARAMETRI");

// This mask belongs to formatDate and writes the month as mm, whereas QDate::toString needs MM.
QString dataTesto(int giorno)
{
    return formatDate(dateFromDayNumber(giorno), QStringLiteral("dd/mm/yyyy"));
}

} // namespace

// ---- ModelloSitAnnua --------------------------------------------------------

int ModelloSitAnnua::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent, which would be a cell, has no rows beneath it.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloSitAnnua::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 15;
}

// Cells are strings already formatted. A row with fewer than 15 entries gives empty text for the
// rest, because value() does not fail on an index beyond the end.
QVariant ModelloSitAnnua::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const QString t = m_righe.at(index.row()).value(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return t;
    case Qt::TextAlignmentRole:
        return int((index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    // The sign is read back from the displayed text. A cell of -120 is red in column 8 but black
    // in column 2, since payments and transfers stand before column 6.
    case Qt::ForegroundRole:
        // Losses in red from the investment on.
        if (index.column() >= 6 && ValoreNumerico(t.trimmed()) < 0)
            return QBrush(QColor(255, 0, 0));
        return QBrush(Qt::black);
    default:
        return {};
    }
}

// Under kRuoloTipoCsv every column declares itself as text, in keeping with cells that are
// formatted strings rather than numbers.
QVariant ModelloSitAnnua::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= 15)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kTitoli[section]);
    if (role == kRuoloTipoCsv)
        return int(TipoValoreCsv::Testo);
    return {};
}

// Replaces the rows as a whole inside a model reset, so attached views drop their old indexes and
// selection. An empty list clears the grid.
void ModelloSitAnnua::imposta(QVector<QStringList> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- SitAnnua ----------------------------------------------------------------

SitAnnua::SitAnnua(int tipoElenco, QWidget* parent) : QDialog(parent), m_tipoElenco(std::clamp(tipoElenco, 0, 15))
{
    // The list type is clamped to 0-15 because it later indexes gasTipoEC: -1 becomes 0 and 20
    // becomes 15.
    setObjectName(QStringLiteral("SitAnnua"));
    // Stays set until the controls have their starting values, and keeps EsciCampo from treating
    // the filling of the boxes as user input.
    m_caricamento = true;
    Sessione& s = sessione();

    auto etichetta = [this](const QString& t, QWidget* dove, int left, int top, int width) {
        auto* l = new QLabel(t, dove);
        MuoviTwips(l, left, top, width, 285);
        return l;
    };
    etichetta(QStringLiteral("Cliente"), this, 60, 90, 700);
    const int larghezze[3] = {0, 1000, 4200};
    const int sinistra[3] = {0, 780, 1820};
    // Box 1 takes the client code and box 2 the name. These numbers double as error numbers in
    // EsciCampo, so they cannot be changed on their own.
    for (int i = 1; i <= 2; ++i) {
        m_txt[i] = new QLineEdit(this);
        m_txt[i]->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        kit::campo(m_txt[i], i == 1 ? TipoCampo::Cifre : TipoCampo::Maiuscolo, i == 1 ? 9 : 40);
        MuoviTwips(m_txt[i], sinistra[i], 60, larghezze[i], 315);
        m_txt[i]->installEventFilter(this);
    }
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    MuoviTwips(m_combo, 6100, 60, 1000, 315);
    m_marry = new QCheckBox(QStringLiteral("Marriage"), this);
    m_marry->setObjectName(QStringLiteral("Check1"));
    MuoviTwips(m_marry, 7250, 75, 1250, 285);
    m_chiusi = new QCheckBox(QStringLiteral("Chiusi"), this);
    m_chiusi->setObjectName(QStringLiteral("CheckClose"));
    MuoviTwips(m_chiusi, 8550, 75, 1000, 285);

    // The dates sit in a container of their own, so one call hides or shows them all.
    m_date = new QWidget(this);
    m_date->setObjectName(QStringLiteral("pctDate"));
    MuoviTwips(m_date, 0, 450, 7000, 360);
    m_cmdInizio = new QPushButton(QStringLiteral("Inizio"), m_date);
    m_cmdInizio->setObjectName(QStringLiteral("Command1"));
    m_cmdInizio->setAutoDefault(false);
    MuoviTwips(m_cmdInizio, 60, 15, 900, 330);
    m_inizio = etichetta(QString(), m_date, 1050, 40, 1200);
    m_inizio->setObjectName(QStringLiteral("lbInizio"));
    etichetta(QStringLiteral("Ultimo movimento:"), m_date, 2400, 40, 1700);
    m_ultimo = etichetta(QString(), m_date, 4150, 40, 1200);
    m_ultimo->setObjectName(QStringLiteral("lbUltimo"));

    const char* const comandi[3] = {"&USCITA", "&Stampa", "&Tipo Elenco"};
    // These buttons do not take the focus, so clicking one does not count as leaving a client box.
    for (int i = 0; i < 3; ++i) {
        m_cmdRp[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        m_cmdRp[i]->setObjectName(QStringLiteral("CmdRp(%1)").arg(i));
        m_cmdRp[i]->setAutoDefault(false);
        m_cmdRp[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_cmdParam = new QPushButton(QStringLiteral("&Parametri"), this);
    m_cmdParam->setObjectName(QStringLiteral("cmdParam"));
    m_excel = new QPushButton(QStringLiteral("Excel"), this);
    m_excel->setObjectName(QStringLiteral("cmdExcel"));
    m_sintesi = new QPushButton(QStringLiteral("&Excel Sint."), this);
    m_sintesi->setObjectName(QStringLiteral("cmsXlsSint"));
    for (QPushButton* b : {m_cmdParam, m_excel, m_sintesi}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_modello = new ModelloSitAnnua(this);
    m_grid->setModel(m_modello);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // With tracking on, mouse moves arrive without a button pressed, which the column hints in
    // eventFilter depend on. They come from the viewport, while focus events come from the grid
    // itself, hence two filters.
    m_grid->setMouseTracking(true);
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { RipartiDaAnno(i.row()); });

    m_aspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    m_aspetta->setObjectName(QStringLiteral("MsgAspetta"));
    m_aspetta->setAlignment(Qt::AlignCenter);
    m_aspetta->hide();
    costruisciPannello();

    // The design size is set first, so that a saved size or position can replace it.
    ImpostaDimensioniProgetto(this, 13500, 6000);
    RipristinaFinestra(this);

    // Print, parameters and Excel have nothing to work on before a first calculation; Calcola
    // enables them and shows the dates and the grid.
    m_cmdRp[1]->setEnabled(false);
    m_excel->setEnabled(false);
    m_cmdParam->setEnabled(false);
    m_date->hide();
    m_grid->hide();
    const QString ini = percorsi().gsFileIni;
    // The first letter decides, in upper case: "lordo" gives L, and a missing entry falls back to
    // N. Whatever is not N selects Lordo in the list.
    const QString nl = LeggiIni(ini, kParametri, QStringLiteral("NettoLordo")).trimmed().left(1).toUpper();
    s.gsNettoLordo = nl.isEmpty() ? QStringLiteral("N") : nl;
    m_combo->setCurrentIndex(s.gsNettoLordo == QLatin1String("N") ? 0 : 1);
    // Needs the check boxes made by costruisciPannello above.
    leggiTotali();
    // Both options are shared beyond this window, so their values are kept here for done to
    // restore.
    m_cointestazioniPrima = s.gfCointestazioni;
    m_mandatiChiusiPrima = impostazioni().gyMandatiChiusi;
    aggiornaTitolo();
    // Opened for a client already in the session, the window stays on that client: the boxes are
    // disabled, and EsciCampo ignores disabled boxes.
    if (s.glCliCodice > 0) {
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
        LeggiNomeCliente(s.glCliCodice);
        m_txt[1]->setText(QString::number(s.glCliCodice));
        m_txt[2]->setText(s.gCliente.CliRagsoc.trimmed());
    }
    // Ticked before the handlers below are connected, so setting the initial state starts no
    // calculation.
    m_marry->setChecked(s.gfCointestazioni);
    m_chiusi->setChecked(impostazioni().gyMandatiChiusi != 0);
    m_caricamento = false;

    // activated is also emitted when the entry already shown is picked again, so the letter is
    // compared to avoid a needless calculation.
    connect(m_combo, &QComboBox::activated, this, [this](int i) {
        const QString lettera = i == 0 ? QStringLiteral("N") : QStringLiteral("L");
        if (lettera != sessione().gsNettoLordo) {
            sessione().gsNettoLordo = lettera;
            Calcola();
        }
    });
    // The option is stored even without a client; the calculation waits until box 1 holds a code.
    connect(m_marry, &QCheckBox::toggled, this, [this](bool si) {
        sessione().gfCointestazioni = si;
        if (!m_caricamento && ValoreNumerico(m_txt[1]->text()) > 0)
            Calcola();
    });
    connect(m_chiusi, &QCheckBox::toggled, this, [this](bool si) {
        modificaImpostazioni().gyMandatiChiusi = si ? 1 : 0;
        if (!m_caricamento && ValoreNumerico(m_txt[1]->text()) > 0)
            Calcola();
    });
    // Running Periodo again undoes a restart from a later year and goes back to the client's first
    // movement.
    connect(m_cmdInizio, &QPushButton::clicked, this, [this] {
        Periodo();
        Calcola();
    });
    connect(m_cmdParam, &QPushButton::clicked, this, [this] {
        m_pannello->show();
        m_pannello->raise();
    });
    connect(m_cmdRp[0], &QPushButton::clicked, this, [this] {
        m_pannello->hide();
        done(QDialog::Accepted);
    });
    connect(m_cmdRp[1], &QPushButton::clicked, this, [this] {
        m_pannello->hide();
        Stampa();
    });
    connect(m_cmdRp[2], &QPushButton::clicked, this, [this] {
        m_pannello->hide();
        TipoElenco();
    });
    connect(m_excel, &QPushButton::clicked, this, [this] { EsportaDatiCsv(m_grid, QStringLiteral("SitAnnua")); });
    connect(m_sintesi, &QPushButton::clicked, this, [this] { EsportaSintesi(); });

    // Left to the end because the calculation uses the options, the check boxes and the grid set
    // up above.
    if (s.glCliCodice > 0) {
        Periodo();
        Calcola();
    }
}

SitAnnua::~SitAnnua() = default;

// Builds the panel of print options. Check box i stands for character i of m_totali, counting from
// 1, so the captions and the stored string must keep the same order.
void SitAnnua::costruisciPannello()
{
    m_pannello = new QFrame(this);
    m_pannello->setObjectName(QStringLiteral("pctParam"));
    m_pannello->setFrameShape(QFrame::Box);
    m_pannello->setAutoFillBackground(true);
    MuoviTwips(m_pannello, 3000, 900, 4300, 3000);
    auto* titolo = new QLabel(QStringLiteral("PARAMETRI PER LA STAMPA"), m_pannello);
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    MuoviTwips(titolo, 120, 60, 3500, 285);
    const char* const voci[10] = {"", "Versamenti", "Trasfer. +", "Trasfer. -", "Prelievi", "% Assoluta",
                                  "% Assoluta >", "% TIR", "% TIR >", "Totali"};
    // Entry 0 of the captions is a filler that keeps the numbering from 1. The last box starts at
    // 380 + 8 * 280 = 2620 and ends at 2890, within the panel's 3000 twips.
    for (int i = 1; i <= 9; ++i) {
        m_param[i] = new QCheckBox(QString::fromLatin1(voci[i]), m_pannello);
        m_param[i]->setObjectName(QStringLiteral("chkParam(%1)").arg(i));
        MuoviTwips(m_param[i], 180, 380 + (i - 1) * 280, 2200, 270);
    }
    const char* const comandi[2] = {"&CONFERMA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        m_cmdStampa[i] = new QPushButton(QString::fromLatin1(comandi[i]), m_pannello);
        m_cmdStampa[i]->setObjectName(QStringLiteral("cmdStampa(%1)").arg(i));
        m_cmdStampa[i]->setAutoDefault(false);
        MuoviTwips(m_cmdStampa[i], 2600, 900 + i * 500, 1500, 375);
    }
    // Ticking the first and last boxes gives "100000001". The string is saved for the next
    // opening, and the calculation is run again because the options are written together with its
    // results.
    connect(m_cmdStampa[0], &QPushButton::clicked, this, [this] {
        m_totali.clear();
        for (int i = 1; i <= 9; ++i)
            m_totali += m_param[i]->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("SitAnnuaTotali"), m_totali);
        Calcola();
        m_pannello->hide();
    });
    // Leaving without confirming reads the saved options again, which discards the ticks changed
    // since.
    connect(m_cmdStampa[1], &QPushButton::clicked, this, [this] {
        leggiTotali();
        m_pannello->hide();
    });
    m_pannello->hide();
}

void SitAnnua::leggiTotali()
{
    m_totali = LeggiIni(percorsi().gsFileIni, kParametri, QStringLiteral("SitAnnuaTotali")).trimmed();
    for (int i = 1; i <= 9; ++i)
        m_param[i]->setChecked(OpzioneTotali(m_totali, i));
}

void SitAnnua::aggiornaTitolo()
{
    setWindowTitle(QStringLiteral("SITUAZIONE PER ANNO DEL CLIENTE") + QStringLiteral("   | Tipo: ")
                   + impostazioni().gasTipoEC[m_tipoElenco]);
}

// Sets the span of the calculation, from the first movement to today, for the client in the
// session. If the dates cannot be read, the start falls back to today. The grid is hidden so that
// old rows do not stand beside new dates; Calcola shows it again.
void SitAnnua::Periodo()
{
    m_grid->hide();
    try {
        m_dataInizio = DataPrimoMovimentoCliente(m_tipoElenco);
        m_ultimo->setText(dataTesto(DataPrimoMovimentoCliente(m_tipoElenco, true)));
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        m_dataInizio = oggiGiorno();
    }
    m_inizio->setText(dataTesto(m_dataInizio));
    m_dataFine = oggiGiorno();
}

// A double click on a year makes it the new starting point: the row for 2021 restarts from 1
// January 2021, with the end date unchanged. A first cell that gives 0 is not a year and is
// ignored.
void SitAnnua::RipartiDaAnno(int riga)
{
    if (riga < 0 || riga >= m_modello->rowCount())
        return;
    const int anno = int(ValoreNumerico(m_modello->righe().at(riga).value(0)));
    if (anno == 0)
        return;
    m_grid->hide();
    m_dataInizio = int(dayNumber(QDate(anno, 1, 1)));
    m_inizio->setText(dataTesto(m_dataInizio));
    m_ultimo->setText(dataTesto(m_dataFine));
    if (sessione().glCliCodice > 0)
        Calcola();
}

// Takes the client from box 1, not from the session, and returns without touching the grid if the
// code is 0. The results are computed, written and then read back as rows; a failure at one stage
// skips the later ones, and its message is shown at the end.
void SitAnnua::Calcola()
{
    Sessione& s = sessione();
    s.glCliCodice = int(ValoreNumerico(m_txt[1]->text()));
    if (s.glCliCodice == 0)
        return;
    BusyCursor attesa;
    m_aspetta->show();
    m_aspetta->raise();
    // Painted at once, because the calculation holds up the event loop and a normal update would
    // come after it.
    m_aspetta->repaint();
    OpzioniSitAnnua o;
    o.valutazione = opzioniValutazioneCorrenti(m_tipoElenco);
    o.dataInizio = m_dataInizio;
    // The end date can still be unset if Periodo has not run, in which case today is used.
    o.dataFine = m_dataFine > 0 ? m_dataFine : oggiGiorno();
    const Impostazioni& imp = impostazioni();
    o.percAss = imp.gsPercAss;
    o.percMax = imp.gsgPercMax;
    o.versTrasf = imp.gyVersTrasf;
    const EsitoSitAnnua e = CalcolaSitAnnua(o);
    TestataSitAnnua t;
    t.nome = m_txt[2]->text();
    t.codice = QString::number(s.glCliCodice);
    t.inizio = m_inizio->text();
    t.ultimo = m_ultimo->text();
    t.nettoLordo = m_combo->currentText();
    t.totali = m_totali;
    // The check boxes count from 1 and the header's array from 0, so box 9 goes to position 8.
    for (int i = 1; i <= 9; ++i)
        t.caselle[i - 1] = m_param[i]->isChecked();
    Esito scritto = e.ok ? ScriviSitAnnua(e, t) : Esito::fallito(e.errore);
    QVector<QStringList> righe;
    if (scritto) {
        try {
            righe = RigheSitAnnua();
        } catch (const ErroreDati& x) {
            scritto = Esito::fallito(x.testo());
        }
    }
    // After a failure the list is empty, so figures from an earlier calculation do not remain on
    // screen.
    m_modello->imposta(std::move(righe));
    m_grid->resizeColumnsToContents();
    m_aspetta->hide();
    m_grid->show();
    m_cmdRp[1]->setEnabled(true);
    m_date->show();
    m_excel->setEnabled(true);
    m_cmdParam->setEnabled(true);
    if (!scritto) {
        // The busy cursor would otherwise last until the end of the method and cover the message
        // too.
        attesa.release();
        MsgBox(scritto.testo(), vbExclamation);
    }
}

// The form is put in the session before the print window is opened, as it is not among the
// arguments passed.
void SitAnnua::Stampa()
{
    sessione().gsModuloStampa = LeggiModuloStampa(QStringLiteral("SitAnnua"));
    Gstampe({}, this);
}

// The content is built before the grid is touched, so an error or an empty result ends here with
// the window unchanged.
void SitAnnua::EsportaSintesi()
{
    QByteArray contenuto;
    try {
        contenuto = ContenutoSitAnnuaSintesi();
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    if (contenuto.isEmpty()) {
        MsgBox(QStringLiteral("NESSUN DATO DA ESPORTARE"), vbOKOnly);
        return;
    }
    // The grid stays hidden while the file is written (and while the user
    // decides whether to retry a file the spreadsheet holds open).
    m_grid->hide();
    // The name is joined directly to the folder, which therefore has to end with a separator.
    EsportaContenutoCsv(percorsi().gsCartellaTemp + QStringLiteral("EXPSitAnnSint.csv"), contenuto);
    m_grid->show();
}

// The hook may be unset, and then just the title is refreshed. When it reports a change, the
// calculation runs with the dates already in use.
void SitAnnua::TipoElenco()
{
    // One slot drives the table, the caption and the editor.
    if (menuHooks().apriTipiElenco && menuHooks().apriTipiElenco(this, m_tipoElenco))
        Calcola();
    aggiornaTitolo();
}

void SitAnnua::mostraErrore(int errore)
{
    MsgBox(errore == 1 ? QStringLiteral("CODICE CLIENTE INESISTENTE") : QStringLiteral("CLIENTE NON CODIFICATO"),
           vbOKOnly + vbCritical,
           QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
}

// Resolves the client when a box is left, by code from box 1 or by name from box 2. It does
// nothing while the window fills the boxes itself, while the F4 search is in charge or when the
// box is disabled.
void SitAnnua::EsciCampo(int i)
{
    if (m_caricamento || statoFinestre().gfCampoGestito || !m_txt[i]->isEnabled())
        return;
    Sessione& s = sessione();
    const QString testo = m_txt[i]->text().trimmed();
    int errore = 0;
    // Guards against a second call: the client list opened below can take the focus while this one
    // is still running.
    m_caricamento = true;
    if (i == 1) {
        // An empty box gives code 0, which is no error; nothing is looked up. A code above 0 is
        // unknown if the client read back has code 0.
        s.glCliCodice = int(ValoreNumerico(testo));
        if (s.glCliCodice > 0) {
            LeggiNomeCliente(s.glCliCodice);
            if (s.gCliente.CliCodice == 0)
                errore = 1;
            else
                m_txt[2]->setText(s.gCliente.CliRagsoc.trimmed());
        }
    } else if (!testo.isEmpty()) {
        // Cleared before the search, so that a code below 1 afterwards means nobody was chosen.
        // One match is used directly, while several open the list for the user to pick from.
        s.glCliCodice = 0;
        ListaCli* lista = ListaCli::istanza();
        statoServizi().gfListaCliAttiva = false;
        lista->Check1()->setChecked(false);
        const int n = lista->CercaNomi(testo);
        if (n == 0) {
            errore = 2;
        } else {
            if (n > 1)
                MostraListaClienti(this, 0);
            if (s.glCliCodice < 1) {
                // Calcola reads its client from box 1, so a code left there would bring back the
                // previous client under a new name.
                m_txt[1]->clear();
            } else {
                m_txt[1]->setText(QString::number(s.glCliCodice));
                m_txt[2]->setText((n > 1 ? s.gCliente.NomeVisualizzato : s.gCliente.CliRagsoc).trimmed());
            }
        }
    }
    m_caricamento = false;
    if (errore > 0) {
        mostraErrore(errore);
        m_txt[errore]->setFocus();
        return;
    }
    // Passing through a box without changing it does not start the calculation again.
    if (testo != m_testoEntrata && s.glCliCodice > 0) {
        Periodo();
        Calcola();
    }
}

// Watches the grid for column hints and focus, and the two client boxes for entry, leaving and the
// F4 search.
bool SitAnnua::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_grid->viewport() && e->type() == QEvent::MouseMove) {
        const int c = m_grid->columnAt(static_cast<QMouseEvent*>(e)->position().toPoint().x());
        // The bound is the length of kSuggerimenti, which has 12 entries against the grid's 15
        // columns.
        if (c >= 0 && c < 12)
            m_grid->setToolTip(QString::fromLatin1(kSuggerimenti[c]));
    } else if (o == m_grid && e->type() == QEvent::FocusIn) {
        m_pannello->hide();
    }
    for (int i = 1; i <= 2; ++i) {
        if (o != m_txt[i])
            continue;
        // Another window taking the focus and giving it back is neither a
        // leave nor an entry.
        if (!CambioFuocoVero(o, e))
            break;
        // The text on entry is kept for EsciCampo to compare with. Clearing the flag here ends the
        // exemption that F4 gave to the previous leave.
        if (e->type() == QEvent::FocusIn) {
            m_pannello->hide();
            statoFinestre().gfCampoGestito = false;
            m_testoEntrata = m_txt[i]->text().trimmed();
        } else if (e->type() == QEvent::FocusOut) {
            EsciCampo(i);
        } else if (e->type() == QEvent::KeyPress && i == 1
                   && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4) {
            // Raised before the search window opens, so that the focus lost to it does not make
            // EsciCampo check a half-typed code.
            statoFinestre().gfCampoGestito = true;
            statoCore().gsCodiceScelto = m_txt[1]->text().trimmed();
            statoCore().gsDescrizioneScelta = QString();
            if (menuHooks().apriRicercaClienti)
                menuHooks().apriRicercaClienti(this);
            if (sessione().glCliCodice >= 1) {
                m_caricamento = true;
                m_txt[1]->setText(QString::number(sessione().glCliCodice));
                m_txt[2]->setText(sessione().gCliente.NomeVisualizzato.trimmed());
                m_caricamento = false;
                // Box 1 is left with the flag still raised, so the client just chosen is not
                // looked up again; entering box 2 then clears it.
                m_txt[2]->setFocus();
            } else {
                // Closed without a pick: the box in hand stays as it was, and what
                // is typed there now is checked when it is left (coming back from
                // the search window is no entry that would clear the flag).
                statoFinestre().gfCampoGestito = false;
            }
            return true;
        }
        break;
    }
    return QDialog::eventFilter(o, e);
}

// Lays out the window in twips after converting from pixels. A minimised window is skipped because
// its size says nothing about the layout.
void SitAnnua::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    int larghezza = 11000, altezza = 4300;
    ImponiDimensioniMinime(this, larghezza, altezza);
    const int w = pxToTwips(width()), h = pxToTwips(height());
    // The buttons follow the right edge but never start left of 9700: a width of 13500 gives 9700,
    // one of 15000 gives 11200.
    const int destra = std::max(9700, w - 3800);
    // Fills two columns row by row: buttons 0 and 1 on top, 2 below on the left. The parameters
    // button takes the fourth place.
    for (int i = 0; i < 3; ++i)
        MuoviTwips(m_cmdRp[i], destra + (i % 2) * 1300, 30 + (i / 2) * 400, 1250, 360);
    MuoviTwips(m_cmdParam, destra + 1300, 430, 1250, 360);
    MuoviTwips(m_excel, destra - 1350, 430, 600, 360);
    MuoviTwips(m_sintesi, destra - 2800, 430, 1400, 360);
    const int top = 880;
    MuoviTwips(m_grid, 0, top, std::max(500, w - 20), std::max(300, h - top - 20));
    MuoviTwips(m_aspetta, 0, top + 600, w, 400);
}

// Esc and the close button also arrive here through QDialog, so this is the place to restore the
// shared options. m_chiuso makes sure a repeated call neither restores them nor saves the window
// twice.
void SitAnnua::done(int r)
{
    if (!m_chiuso) {
        m_chiuso = true;
        sessione().gfCointestazioni = m_cointestazioniPrima;
        modificaImpostazioni().gyMandatiChiusi = m_mandatiChiusiPrima;
        SalvaFinestra(this);
    }
    QDialog::done(r);
}

} // namespace vestra
