/*
 * Lists management fees with their totals, for one client or, when the session has no current
 * client as the window is built, for all of them. An extraction collects the period, options and
 * commission percentages, lets the free EstraiManagementFee do the calculation and fill the
 * totals, then OrdinaElencoFee reads the resulting rows back in the chosen order and hands them to
 * ModelloFee for the grid. A header click repeats only that last reading, and printing uses the
 * same order field and direction. The m_senzaCliente flag, set once in the constructor, decides
 * the title, the client filter, the extraction on opening and whether a double click opens a
 * client.
 */
#include "visits/ui/EleMFee.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "services/Csv.h"
#include "services/PeriodDates.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/ui/EsportaCsv.h"
#include "services/ui/Gstampe.h"
#include "services/ui/PeriodoCustodito.h"

namespace vestra {

namespace {

// One title for each of the 15 model columns, so the array and columnCount must change together.
// Entry 0 only keeps the indexes aligned: headerData takes that title from m_titolo0.
const char* const kTitoli[15] = {" NOMINATIVO", " MANDATO", "SALDO", "%", "Man. FEE", "% COMM.", "% 2", "Man. FEE 2",
                                 "CLIENTE",     "Saldo",    "%1",    "M. Fee 1", "spese", "% 2", "M. Fee 2"};
// Amounts show two decimals and the percentages of the totals four.
const QString kImporto = QStringLiteral("#,###,###,##0.00");
const QString kPercentuale = QStringLiteral("#,###,##0.0000");

// The value of grid column c from a row of LeggiRigheFee (texts 0-9, then
// CNumero1, CNumero3..8).
QVariant valore(const QVariantList& r, int c)
{
    // Row entries 8 and 9 have no grid column, so from column 8 on the index is shifted by two:
    // column 8 reads entry 10 and column 14 reads entry 16, the last one.
    if (c < 8)
        return r.value(c);
    return r.value(c + 2);
}

} // namespace

// ---- ModelloFee -----------------------------------------------------------------

int ModelloFee::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows: a valid parent must give 0, here and in columnCount.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloFee::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 15;
}

QVariant ModelloFee::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const QVariant v = valore(m_righe.at(index.row()), index.column());
    // The edit role hands out the value as read, before any formatting; DoppioClick also bypasses
    // the display text by going through valore.
    if (role == Qt::EditRole)
        return v;
    // Columns below 8 arrive as finished texts and are shown unchanged. From 8 on they are
    // numbers: the client code in column 8 gets no decimals, the others two to six, so 1.5 becomes
    // 1.50.
    if (role == Qt::DisplayRole)
        return index.column() >= 8 ? QVariant(formatNumber(ValoreNumerico(v), index.column() == 8 ? QStringLiteral("0")
                                                                                                  : QStringLiteral("#0.00####")))
                                   : v;
    if (role == Qt::TextAlignmentRole)
        return int((index.column() >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant ModelloFee::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= 15)
        return {};
    // Column 0 has a changing title because its content depends on the grouping chosen at the last
    // extraction.
    if (role == Qt::DisplayRole)
        return section == 0 ? m_titolo0 : QString::fromLatin1(kTitoli[section]);
    // Splits text from numbers at column 8, the same boundary valore and the display role use;
    // moving it in one place means moving it in all three.
    if (role == kRuoloTipoCsv)
        return int(section < 8 ? TipoValoreCsv::Testo : TipoValoreCsv::Numero);
    return {};
}

void ModelloFee::imposta(QVector<QVariantList> righe)
{
    // The row count can change completely, so the whole model is reset; views drop their indexes
    // and selection instead of pointing at rows that no longer exist.
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

void ModelloFee::impostaTitolo0(const QString& t)
{
    m_titolo0 = t;
    // Without this signal the header would keep painting the previous title.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

// ---- EleMFee ----------------------------------------------------------------------

EleMFee::EleMFee(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EleMFee"));
    // Stays set until the controls have their starting values; the check box handlers start no
    // extraction while it is true.
    m_caricamento = true;
    Sessione& s = sessione();

    QFont fisso(QStringLiteral("Liberation Mono"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSize(8);
    auto etichetta = [](const QString& t, QWidget* dove, int left, int top, int width) {
        auto* l = new QLabel(t, dove);
        MuoviTwips(l, left, top, width, 285);
        return l;
    };
    etichetta(QStringLiteral("Dal"), this, 60, 90, 400);
    etichetta(QStringLiteral("al"), this, 60, 480, 400);
    // Boxes 1 to 3 hold day, month and year of the start date, 4 to 6 those of the end date; index
    // 0 of m_txt is not used. The year is the box whose number divides by 3, hence its four
    // digits.
    for (int i = 1; i <= 6; ++i) {
        m_txt[i] = new QLineEdit(this);
        m_txt[i]->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        m_txt[i]->setFont(fisso);
        const bool anno = i % 3 == 0;
        kit::campo(m_txt[i], TipoCampo::Cifre, anno ? 4 : 2);
        const int k = (i - 1) % 3;
        // The step of 380 leaves 20 twips between boxes: the year box starts at 480 + 2 * 380 =
        // 1240 and, 520 wide, ends at 1760, before the calendar button at 1790.
        MuoviTwips(m_txt[i], 480 + k * 380, i <= 3 ? 60 : 450, anno ? 520 : 360, 315);
        m_txt[i]->installEventFilter(this);
    }
    for (int k = 0; k < 2; ++k) {
        m_cmdData[k] = new QPushButton(QStringLiteral("..."), this);
        m_cmdData[k]->setObjectName(QStringLiteral("cmdData(%1)").arg(k));
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
        // one. NoFocus also keeps the cursor in the date box when the button is clicked.
        m_cmdData[k]->setAutoDefault(false);
        m_cmdData[k]->setFocusPolicy(Qt::NoFocus);
        // Right of the year box, clear of it.
        MuoviTwips(m_cmdData[k], 1790, k == 0 ? 60 : 450, 330, 315);
        connect(m_cmdData[k], &QPushButton::clicked, this, [this, k] { ApriCalendario(k); });
    }
    struct Casella {
        // Address of the member pointer, so that the loop below can create each check box and
        // store it in its own member.
        QCheckBox** dove;
        const char* nome;
        const char* testo;
        const char* suggerimento;
        int left, top;
    };
    const Casella caselle[] = {{&m_merce, "chkMerce", "Per  prodotto", nullptr, 2200, 60},
                               {&m_mandati, "chkMandati", "Esponi Mandati", "Esponi in dettaglio i mandati", 2200, 360},
                               {&m_chiusi, "chkClose", "Chiusi", "Anche mandati chiusi", 3800, 60},
                               {&m_soloVP, "chkSoloVP", "Solo V/P", "Solo movimenti di Versamento o Prelievo", 3800, 360}};
    for (const Casella& c : caselle) {
        *c.dove = new QCheckBox(QString::fromLatin1(c.testo), this);
        (*c.dove)->setObjectName(QString::fromLatin1(c.nome));
        if (c.suggerimento)
            (*c.dove)->setToolTip(QString::fromLatin1(c.suggerimento));
        MuoviTwips(*c.dove, c.left, c.top, 1550, 270);
    }
    // The signal is clicked and not toggled, so the setChecked calls further down do not trigger
    // it. m_soloVP is not in this list: its state is read at the next extraction, whatever starts
    // that.
    for (QCheckBox* c : {m_merce, m_mandati, m_chiusi})
        connect(c, &QCheckBox::clicked, this, [this] {
            if (!m_caricamento)
                EstraiManagementFee();
        });
    m_tipo = new QPushButton(QStringLiteral("&TIPO ELENCO"), this);
    m_tipo->setObjectName(QStringLiteral("cmdTipoEle"));
    m_tipo->setAutoDefault(false);
    MuoviTwips(m_tipo, 2200, 660, 1500, 330);
    connect(m_tipo, &QPushButton::clicked, this, [this] { TipoElenco(); });
    // These controls share the date boxes' key handling: eventFilter looks them up in
    // m_trasferisceFrecce, so a control added here also gets Enter, Up and Down redirected to the
    // date boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{m_merce, m_mandati, m_chiusi, m_soloVP, m_tipo}) {
        m_trasferisceFrecce << w;
        w->installEventFilter(this);
    }
    const char* const comandi[3] = {"&USCITA", "&STAMPA", "&AGGIORNA"};
    for (int i = 0; i < 3; ++i) {
        m_cmdR[i] = new QPushButton(QString::fromLatin1(comandi[i]), this);
        m_cmdR[i]->setObjectName(QStringLiteral("CmdR(%1)").arg(i));
        m_cmdR[i]->setAutoDefault(false);
        m_cmdR[i]->setFocusPolicy(Qt::NoFocus);
        MuoviTwips(m_cmdR[i], 5450, 40 + i * 370, 1250, 340);
    }
    connect(m_cmdR[0], &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(m_cmdR[1], &QPushButton::clicked, this, [this] { StampaManagementFee(); });
    connect(m_cmdR[2], &QPushButton::clicked, this, [this] { EstraiManagementFee(); });
    m_excel = new QPushButton(QStringLiteral("Excel"), this);
    m_excel->setObjectName(QStringLiteral("cmdExcel"));
    m_excel->setAutoDefault(false);
    m_excel->setFocusPolicy(Qt::NoFocus);
    MuoviTwips(m_excel, 3800, 660, 900, 330);
    connect(m_excel, &QPushButton::clicked, this, [this] { EsportaDatiCsv(m_grid, QStringLiteral("ManagFee")); });

    m_totaliPanel = new QWidget(this);
    m_totaliPanel->setObjectName(QStringLiteral("Picture1"));
    MuoviTwips(m_totaliPanel, 6900, 0, 4200, 1080);
    auto* titolo = etichetta(QStringLiteral("Totali"), m_totaliPanel, 60, 40, 900);
    titolo->setObjectName(QStringLiteral("Label1"));
    m_lbSaldo = etichetta(QString(), m_totaliPanel, 1000, 40, 1600);
    m_lbSaldo->setObjectName(QStringLiteral("lbSaldo"));
    m_lbPercSp = etichetta(QString(), m_totaliPanel, 2650, 40, 1500);
    m_lbPercSp->setObjectName(QStringLiteral("lbPercSp"));
    for (int i = 0; i < 2; ++i) {
        m_lbPFee[i] = etichetta(QString(), m_totaliPanel, 1000, 380 + i * 320, 1300);
        m_lbPFee[i]->setObjectName(QStringLiteral("lbPFee(%1)").arg(i));
        m_lbMfee[i] = etichetta(QString(), m_totaliPanel, 2650, 380 + i * 320, 1500);
        m_lbMfee[i]->setObjectName(QStringLiteral("lbMfee(%1)").arg(i));
    }
    for (QLabel* l : {m_lbSaldo, m_lbPercSp, m_lbPFee[0], m_lbPFee[1], m_lbMfee[0], m_lbMfee[1]})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The grid and the totals panel must exist before the window is given its size, because
    // resizeEvent uses both without checking them.
    m_grid = new Griglia(this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setTipo(Griglia::Tipo::Dati);
    // Sorting is done by reading the rows again in Ordina, since the model holds formatted texts
    // that would not sort as numbers.
    m_grid->setOrdinamentoAutomatico(false);
    m_modello = new ModelloFee(this);
    m_grid->setModel(m_modello);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    connect(m_grid, &Griglia::intestazioneCliccata, this,
            [this](int colonna, Qt::MouseButton pulsante) { Ordina(colonna, pulsante); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { DoppioClick(i.row()); });

    ImpostaDimensioniProgetto(this, 12000, 6000);
    // Comes before the height is set below: the height for all clients is worked out from the
    // window's top position, and in either mode it replaces the restored one.
    RipristinaFinestra(this);

    m_percCommissioni = ValoreMemorizzato(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"),
                                                QStringLiteral("PercCommissioni")));
    // A failure here is only reported; the window still opens and extractions go on with
    // m_percCommissioni.
    const Esito n = NormalizzaPercentualiProdotti(m_percCommissioni);
    if (!n)
        MsgBox(n.testo(), vbExclamation);
    SvuotaElencoFee();
    // Nothing to print or export yet; OrdinaElencoFee enables both buttons once it has read at
    // least one row.
    m_cmdR[1]->setEnabled(false);
    m_excel->setEnabled(false);
    // The mode is fixed here for the life of the window. Later changes of glCliCodice, such as
    // those made by DoppioClick, do not alter it.
    if (s.glCliCodice > 0) {
        m_senzaCliente = false;
        auto scriviData = [this](int primo, int giorno) {
            const QDate d = dateFromDayNumber(giorno);
            m_txt[primo]->setText(d.toString(QStringLiteral("dd")));
            m_txt[primo + 1]->setText(d.toString(QStringLiteral("MM")));
            m_txt[primo + 2]->setText(d.toString(QStringLiteral("yyyy")));
        };
        // A day number of 0 leaves the boxes blank, which EstraiManagementFee reads as no start
        // date or, for the end, as today.
        if (s.glDataDa > 0)
            scriviData(1, s.glDataDa);
        if (s.glDataA > 0)
            scriviData(4, s.glDataA);
        m_merce->setChecked(true);
        m_mandati->setChecked(true);
        ImpostaHeightTwips(this, 4200);
    } else {
        m_senzaCliente = true;
        // Every client: the window reaches down to the taskbar (to the
        // screen's bottom when the taskbar lies elsewhere).
        AreaTaskbar();
        const int taskbar = statoFinestre().gyTaskbarLato == 0 ? statoFinestre().glTaskbarX : 0;
        const int altezza = schermo().altezza - TopTwips(this) - taskbar;
        // A window placed low on the screen could give zero or less; the height is then left as it
        // was.
        if (altezza > 0)
            ImpostaHeightTwips(this, altezza);
    }
    m_chiusi->setChecked(impostazioni().gyMandatiChiusi != 0);
    m_caricamento = false;
    aggiornaTitolo();
}

EleMFee::~EleMFee()
{
    // The filtered controls are children, deleted by the base class only after this class's
    // members are gone. Detaching first keeps events raised during that deletion from being sent
    // to this dialog's filter.
    for (int i = 1; i <= 6; ++i)
        m_txt[i]->removeEventFilter(this);
    for (QObject* o : std::as_const(m_trasferisceFrecce))
        o->removeEventFilter(this);
}

void EleMFee::aggiornaTitolo()
{
    QString t = QStringLiteral("TOTALE MANAGEMENT-FEE E % SULLE SPESE  -  ") + impostazioni().gasTipoEC[12];
    const QString nome = sessione().gCliente.CliRagsoc.trimmed();
    // The session may still hold a client name while all clients are listed, so the mode is tested
    // as well as the name.
    if (!nome.isEmpty() && !m_senzaCliente)
        t += QStringLiteral("     (") + nome + QLatin1Char(')');
    setWindowTitle(t);
}

void EleMFee::EstraiManagementFee()
{
    // One extraction at a time.
    if (m_inEstrazione)
        return;
    // Cleared only on the last line, so the code between must always reach it: an early return
    // added here would make every later extraction stop at the check above.
    m_inEstrazione = true;
    OpzioniFee o;
    const QDate da = DataDaCampi({m_txt[1]->text().trimmed(), m_txt[2]->text().trimmed(), m_txt[3]->text().trimmed()});
    const QDate a = DataDaCampi({m_txt[4]->text().trimmed(), m_txt[5]->text().trimmed(), m_txt[6]->text().trimmed()});
    // An incomplete or invalid start date counts as day 0, an invalid end date as today, so blank
    // boxes mean everything up to now.
    o.dataDa = da.isValid() ? int(dayNumber(da)) : 0;
    o.dataA = a.isValid() ? int(dayNumber(a)) : oggiGiorno();
    o.perProdotto = m_merce->isChecked();
    o.mandati = m_mandati->isChecked();
    o.chiusi = m_chiusi->isChecked();
    o.soloVP = m_soloVP->isChecked();
    o.percCommissioni = m_percCommissioni;
    o.tipoElenco = impostazioni().gasTipoEC[12];
    // Client 0 asks for all clients.
    o.cliente = m_senzaCliente ? 0 : sessione().glCliCodice;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.indici = OpzioniIndici::daGlobali();
    // Keeps the period in ascending order for DoppioClick even when the boxes are reversed: a
    // start of 46000 with an end of 45900 is kept as 45900 to 46000. The options themselves carry
    // the dates as typed.
    m_dataDa = std::min(o.dataDa, o.dataA);
    m_dataA = std::max(o.dataDa, o.dataA);
    // Cleared before the calculation, so old totals are not on view while it runs and the
    // percentages stay blank when they cannot be worked out.
    for (QLabel* l : {m_lbSaldo, m_lbPercSp, m_lbPFee[0], m_lbPFee[1], m_lbMfee[0], m_lbMfee[1]})
        l->clear();
    Esito e;
    {
        BusyCursor attesa;
        try {
            // The qualification is needed: inside the class the plain name means this member
            // function, which takes no arguments. A failed data read arrives as an exception and
            // is turned into an Esito, so both kinds of failure are reported in one place below.
            e = vestra::EstraiManagementFee(o, m_totali);
        } catch (const ErroreDati& x) {
            e = Esito::fallito(x.testo());
        }
    }
    m_modello->impostaTitolo0(o.perProdotto ? QStringLiteral("PRODOTTO") : QStringLiteral("NOMINATIVO"));
    dimensionaColonne(110);
    if (!e)
        MsgBox(e.testo(), vbExclamation);
    m_lbSaldo->setText(formatNumber(m_totali.saldo, kImporto));
    m_lbPercSp->setText(formatNumber(m_totali.spese, kImporto));
    // Avoids dividing by a zero balance. With a balance of 12000 and a fee of 150 the percentage
    // is 150 * 100 / 12000 = 1.25.
    if (m_totali.saldo != 0) {
        m_lbPFee[0]->setText(formatNumber(m_totali.fee1 * 100 / m_totali.saldo, kPercentuale));
        m_lbPFee[1]->setText(formatNumber(m_totali.fee2 * 100 / m_totali.saldo, kPercentuale));
    }
    m_lbMfee[0]->setText(formatNumber(m_totali.fee1, kImporto));
    m_lbMfee[1]->setText(formatNumber(m_totali.fee2, kImporto));
    // Runs after a failed extraction too, so the grid and the buttons match whatever rows can be
    // read.
    OrdinaElencoFee();
    m_inEstrazione = false;
}

void EleMFee::OrdinaElencoFee()
{
    // Records what the grid is now ordered by; Ordina compares against these to skip a click that
    // would change nothing.
    m_colonnaPrima = m_colonna;
    m_versoPrima = m_verso;
    // A column without an order field keeps the previous field, so m_campoOrdine can differ from
    // the clicked column; printing relies on the field, not on m_colonna.
    const QString campo = CampoOrdineFee(m_colonna);
    if (!campo.isEmpty())
        m_campoOrdine = campo;
    QVector<QVariantList> righe;
    try {
        righe = LeggiRigheFee(m_campoOrdine, m_verso == 1);
    } catch (const ErroreDati& e) {
        // After the message the list is still empty, so the grid is cleared and the print and
        // Excel buttons are switched off.
        MsgBox(e.testo(), vbExclamation);
    }
    ++m_letture;
    m_modello->imposta(std::move(righe));
    // Asks the model because righe has just been moved from.
    const bool piene = m_modello->rowCount() > 0;
    m_cmdR[1]->setEnabled(piene);
    m_excel->setEnabled(piene);
}

void EleMFee::Ordina(int colonna, Qt::MouseButton pulsante)
{
    // The left button gives direction 1, any other button 2; the direction depends on the button,
    // not on repeated clicks.
    m_verso = pulsante == Qt::LeftButton ? 1 : 2;
    m_colonna = colonna;
    if (m_colonna != m_colonnaPrima || m_verso != m_versoPrima)
        OrdinaElencoFee();
}

void EleMFee::dimensionaColonne(int twipsPerCifra)
{
    // Hidden but still in the model, since DoppioClick takes the client code from column 8.
    for (int c = 8; c < 15; ++c)
        m_grid->setColumnHidden(c, true);
    const int larghezze[8] = {0, 0, 1400, 900, 1200, 1200, 900, 1200};
    int somma = 250;
    for (int c = 2; c < 8; ++c) {
        m_grid->setColumnWidth(c, twipsToPx(larghezze[c]));
        somma += larghezze[c];
    }
    // Column 0, with column 1 when mandates are shown, takes what the fixed columns leave. Those
    // sum to 6800, plus 250 spare: a grid of 12000 twips leaves 4950, while one of 9760 would
    // leave 2710 and gets the minimum of 4320.
    const int w = std::max(pxToTwips(m_grid->width()) - somma, 4320);
    const int m = impostazioni().gyCifreMandato2;
    if (!m_mandati->isChecked()) {
        m_grid->setColumnHidden(1, true);
        m_grid->setColumnWidth(0, twipsToPx(w));
    } else {
        m_grid->setColumnHidden(1, false);
        // The mandate column is cut out of the same width, so the total does not change: 10 digits
        // at 120 twips take 1200 from column 0.
        m_grid->setColumnWidth(0, twipsToPx(w - m * twipsPerCifra));
        m_grid->setColumnWidth(1, twipsToPx(m * twipsPerCifra));
    }
}

void EleMFee::DoppioClick(int riga)
{
    Sessione& s = sessione();
    // Only the list of all clients opens a client, and only while the session has none; a window
    // already showing one client ignores the double click.
    if (!m_senzaCliente || s.glCliCodice >= 1 || riga < 0 || riga >= m_modello->rowCount())
        return;
    s.glCliCodice = int(ValoreNumerico(valore(m_modello->righe().at(riga), 8)));
    if (s.glCliCodice == 0)
        return;
    // The opened window gets its client and period through the session. gyRicalcola is zeroed
    // first, so a nonzero value afterwards can only have been set while that window was open.
    s.glDataDa = m_dataDa;
    s.glDataA = m_dataA;
    s.gyRicalcola = 0;
    if (menuHooks().apriSituazioneCliente)
        menuHooks().apriSituazioneCliente(this);
    // Back to no client; otherwise the check at the top would refuse the next double click.
    s.glCliCodice = 0;
    if (s.gyRicalcola != 0)
        EstraiManagementFee();
}

void EleMFee::StampaManagementFee()
{
    // Uses the order last applied to the grid, so the print follows what is on screen.
    const Esito e = PreparaStampaFee(m_campoOrdine, m_verso == 1);
    if (!e) {
        MsgBox(e.messaggio, vbOKOnly);
        return;
    }
    sessione().gsModuloStampa = LeggiModuloStampa(QStringLiteral("EleMFee"));
    Gstampe({}, this);
}

void EleMFee::TipoElenco()
{
    // The hook may be unset, so it is tested before the call. Entry 12 is the list type that both
    // the title and the extraction read, hence both are renewed when the choice is confirmed.
    if (menuHooks().apriTipiElenco && menuHooks().apriTipiElenco(this, 12)) {
        aggiornaTitolo();
        EstraiManagementFee();
    }
}

void EleMFee::ApriCalendario(int quale)
{
    Sessione& s = sessione();
    // Side 0 starts at box 1, side 1 at box 4.
    const int primo = 3 * quale + 1;
    const QDate d = DataDaCampi({m_txt[primo]->text().trimmed(), m_txt[primo + 1]->text().trimmed(),
                                 m_txt[primo + 2]->text().trimmed()});
    // The picker takes its starting date from the session; unreadable boxes start it at today.
    s.gdtData = d.isValid() ? dayNumber(d) : dayNumber(oggi());
    PeriodoCustodito periodo;
    // Must stay in force until DataDefault has filled the boxes; riprendi comes only after that.
    periodo.imposta(kPeriodoDataSemplice);
    Datario::mostra(this);
    // The chosen date (today when the picker was left with F2) goes into the
    // boxes of its side, the start never after the end.
    m_caricamento = true;
    DataDefault(CampiPeriodo{m_txt[1], m_txt[2], m_txt[3], m_txt[4], m_txt[5], m_txt[6]}, quale, 0);
    m_caricamento = false;
    periodo.riprendi();
    // For a single client the list follows the new date at once. For all clients the user starts
    // the extraction, for example with the update button.
    if (!m_senzaCliente)
        EstraiManagementFee();
}

bool EleMFee::eventFilter(QObject* o, QEvent* e)
{
    int box = 0;
    for (int i = 1; i <= 6; ++i)
        box = o == m_txt[i] ? i : box;
    // Remembered even after focus moves to a check box, so the arrows continue from there: with
    // box 3 last entered, Down on a check box goes to box 4.
    if (box > 0 && e->type() == QEvent::FocusIn)
        m_campoData = box;
    // Enter counts as Down; Up and Down step through the six date boxes in a
    // ring from the one last entered, from the boxes and the option
    // controls alike (the grid keeps its own arrows for its rows).
    if (e->type() == QEvent::KeyPress && (box > 0 || m_trasferisceFrecce.contains(o))) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // From box 6 the ring goes on to 1, and Up from box 1 goes to 6. Returning true consumes
        // the key, so Enter on the list type button moves the focus instead of pressing it.
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
            m_campoData = m_campoData >= 6 ? 1 : m_campoData + 1;
            m_txt[m_campoData]->setFocus();
            return true;
        }
        if (k == Qt::Key_Up) {
            m_campoData = m_campoData <= 1 ? 6 : m_campoData - 1;
            m_txt[m_campoData]->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void EleMFee::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored, and must not repeat the extraction. With all clients the list waits for the user.
    if (!m_senzaCliente && !e->spontaneous())
        EstraiManagementFee();
}

void EleMFee::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    int larghezza = 9780, altezza = 4300;
    ImponiDimensioniMinime(this, larghezza, altezza);
    const int w = pxToTwips(width()), h = pxToTwips(height());
    const int top = 1100;
    // The grid is resized before dimensionaColonne runs, because the column widths are computed
    // from the grid's new width.
    MuoviTwips(m_grid, 0, top, std::max(500, w - 20), std::max(300, h - top - 20));
    // The panel follows the right edge but never goes left of 6800, clear of the command buttons
    // that end at 5450 + 1250 = 6700. At a width of 12000 it starts at 7560.
    MuoviTwips(m_totaliPanel, std::max(w - 4200 - 240, 6800), 0, 4200, 1080);
    dimensionaColonne(120);
}

void EleMFee::done(int r)
{
    // The exit button, Esc and the title bar's close button all end here. The window state is
    // saved once, before QDialog::done hides the window.
    if (!m_chiuso) {
        m_chiuso = true;
        SalvaFinestra(this);
    }
    QDialog::done(r);
}

} // namespace vestra
