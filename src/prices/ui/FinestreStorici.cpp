/*
 * Shows past exchange rates and unit values in read-only grids, and briefly displays the base
 * currency. FinestraStorico builds the grid, the buttons and the fixed-width behaviour; each
 * derived window supplies the model and a carica that queries the rows in the order asked. A
 * derived constructor must create the model, size the window and then load, since the base
 * constructor cannot reach the derived carica. A click on a heading runs carica again, so sorting
 * is done by the query and not in the grid. EspMonB stands apart: it has no grid and closes itself
 * on a timer.
 */
#include "prices/ui/FinestreStorici.h"
#include "prices/ui/ModelloStorico.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/Geometria.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "prices/Storici.h"
#include "services/Csv.h"
#include "services/ui/EsportaCsv.h"

namespace vestra {

// Leaves m_modello for the derived constructor to set; ordinaPerColonna uses it without a check,
// so it must be there before a heading can be clicked.
FinestraStorico::FinestraStorico(const QString& nome, int larghezzaTwips, const QString& nomeCsv, QWidget* parent)
    : QDialog(parent), m_larghezza(larghezzaTwips)
{
    setObjectName(nome);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    m_griglia = new Griglia(this);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    // The grid must not sort by itself: heading clicks go to ordinaPerColonna, which reloads the
    // rows in the new order.
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->verticalHeader()->setDefaultSectionSize(m_griglia->fontMetrics().height() + 6);
    v->addWidget(m_griglia, 1);
    auto* riga = new QHBoxLayout;
    m_cmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdExcel->setToolTip(QStringLiteral("Esporta l'elenco"));
    m_cmdExcel->setAutoDefault(false);
    m_cmdT = new QPushButton(QStringLiteral("&USCITA"), this);
    m_cmdT->setObjectName(QStringLiteral("CmdT"));
    m_cmdT->setAutoDefault(false);
    riga->addWidget(m_cmdExcel);
    riga->addStretch(1);
    riga->addWidget(m_cmdT);
    v->addLayout(riga);
    connect(m_cmdT, &QPushButton::clicked, this, &QDialog::reject);
    // The name is captured by value, because the click comes long after the constructor's argument
    // has gone.
    connect(m_cmdExcel, &QPushButton::clicked, this, [this, nomeCsv] { EsportaDatiCsv(m_griglia, nomeCsv); });
    connect(m_griglia, &Griglia::intestazioneCliccata, this,
            [this](int colonna, Qt::MouseButton pulsante) { ordinaPerColonna(colonna, pulsante); });
}

FinestraStorico::~FinestraStorico() = default;

// Called by the derived constructors. Sizes are in twips, 1440 to the inch, so the starting height
// of 3600 is 2.5 inches. The width is set again at the end because the geometry restored in
// between may bring a different one.
void FinestraStorico::posiziona(int posX, int posY)
{
    ImpostaDimensioniProgetto(this, m_larghezza, 3600);
    RipristinaFinestra(this, true, posX, posY);
    ImpostaWidthTwips(this, m_larghezza);
}

void FinestraStorico::ordinaPerColonna(int colonna, Qt::MouseButton pulsante)
{
    // The first column has no order of its own: the list stays as it is.
    if (colonna < 1 || colonna >= m_modello->columnCount())
        return;
    try {
        // The left button sorts ascending, any other descending. carica hands rows to the model
        // only after the query has succeeded, so on an error the list on screen stays as it was.
        carica(colonna, pulsante == Qt::LeftButton);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly | vbCritical);
    }
}

void FinestraStorico::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    // The width is fixed: any other springs back.
    if (WidthTwips(this) != m_larghezza)
        QTimer::singleShot(0, this, [this] {
            if (WidthTwips(this) != m_larghezza)
                ImpostaWidthTwips(this, m_larghezza);
        });
}

void FinestraStorico::done(int r)
{
    // Every normal way out, the exit button included, ends in done, so the geometry is saved here
    // while the window still has it.
    SalvaFinestra(this);
    QDialog::done(r);
}

// ---- VValute -----------------------------------------------------------------------

VValute::VValute(const QString& plCod, int plPosX, int plPosY, QWidget* parent)
    : FinestraStorico(QStringLiteral("VValute"), 3800, QStringLiteral("Valute"), parent), m_codice(plCod)
{
    // A provisional title, which remains if reading the currency's description fails below.
    setWindowTitle(QStringLiteral("Controvalori Valuta"));
    // The columns must follow the order in which carica fills each row, and their indexes are what
    // ordinaPerColonna passes on as the sort column.
    m_modello = new ModelloStorico({{QStringLiteral("CmbMoneta"), TipoValoreCsv::Testo, {}},
                                    {QStringLiteral("DATA"), TipoValoreCsv::Data, {}},
                                    {QStringLiteral("CONTROVALORE"), TipoValoreCsv::Numero, {}}},
                                   this);
    TDBGrid1()->setModel(m_modello);
    // The three columns take 900 + 1100 + 1300 = 3300 of the window's 3800 twips, leaving 500 for
    // what surrounds them.
    TDBGrid1()->setLarghezzaTwips(0, 900);
    TDBGrid1()->setLarghezzaTwips(1, 1100);
    TDBGrid1()->setLarghezzaTwips(2, 1300);
    posiziona(plPosX, plPosY);
    try {
        setWindowTitle(QStringLiteral(" ") + plCod + QStringLiteral(" - ") + DescrizioneNazione(plCod).trimmed());
        // Column 0 is the one a heading click cannot ask for, so this order is seen only on
        // opening. Title and rows share one try: if the description fails, no rows are loaded and
        // the window opens empty.
        carica(0, false);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly | vbCritical);
    }
}

// Modal: returns when the window is closed, so the window can live on the stack.
void VValute::apri(QWidget* opener, const QString& plCod, int plPosX, int plPosY)
{
    VValute w(plCod, plPosX, plPosY, opener ? opener->window() : nullptr);
    w.exec();
}

void VValute::carica(int colonnaOrdine, bool ascendente)
{
    // Rows are gathered apart and handed over whole; an exception from the query leaves the model
    // untouched.
    QVector<QVariantList> righe;
    for (const RigaStoricoCambio& r : StoricoCambi(m_codice, colonnaOrdine, ascendente))
        righe.append({r.moneta, r.data, r.valore});
    m_modello->imposta(std::move(righe));
}

// ---- VIndProd ----------------------------------------------------------------------

VIndProd::VIndProd(const QString& plCod, const QString& plDescr, int plPosX, int plPosY, QWidget* parent)
    : FinestraStorico(QStringLiteral("VIndProd"), 5450, QStringLiteral("IndXProd"), parent), m_codice(plCod)
{
    setWindowTitle(QStringLiteral(" ") + plCod + QStringLiteral(" - ") + plDescr);
    // Read once on opening and used for both value columns; a format changed later shows only in
    // the next window.
    const QString importi = impostazioni().gsFormatoImporti;
    m_modello = new ModelloStorico({{QStringLiteral("IndProdotto"), TipoValoreCsv::Testo, {}},
                                    {QStringLiteral("DATA"), TipoValoreCsv::Data, {}},
                                    {QStringLiteral("INDICE"), TipoValoreCsv::Numero, importi},
                                    {QStringLiteral("MON"), TipoValoreCsv::Testo, {}},
                                    {QStringLiteral("INDICE MON"), TipoValoreCsv::Numero, importi}},
                                   this);
    TDBGrid1()->setModel(m_modello);
    // Together 4900 of the window's 5450 twips; a wider column here needs a wider window in the
    // constructor, as the user cannot stretch it.
    const int larghezze[5] = {900, 1100, 1200, 500, 1200};
    for (int c = 0; c < 5; ++c)
        TDBGrid1()->setLarghezzaTwips(c, larghezze[c]);
    posiziona(plPosX, plPosY);
    try {
        // On failure the window still opens, with its title and an empty grid.
        carica(0, false);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly | vbCritical);
    }
}

void VIndProd::apri(QWidget* opener, const QString& plCod, const QString& plDescr, int plPosX, int plPosY)
{
    VIndProd w(plCod, plDescr, plPosX, plPosY, opener ? opener->window() : nullptr);
    w.exec();
}

void VIndProd::carica(int colonnaOrdine, bool ascendente)
{
    QVector<QVariantList> righe;
    // Today's day number is worked out at each load, so a window left open past midnight uses the
    // new day at the next sort.
    for (const RigaStoricoIndice& r : StoricoIndici(m_codice, int(dayNumber(oggi())), colonnaOrdine, ascendente))
        righe.append({r.prodotto, r.data, r.valore, r.moneta, r.valoreMon});
    m_modello->imposta(std::move(righe));
}

// ---- EspMonB -----------------------------------------------------------------------

EspMonB::EspMonB(const QString& valutaBase, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("EspMonB"));
    auto* v = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Moneta base"), this);
    frame->setObjectName(QStringLiteral("FrameMonBase"));
    auto* fv = new QVBoxLayout(frame);
    m_lbMonBase = new QLabel(valutaBase, frame);
    m_lbMonBase->setObjectName(QStringLiteral("LbMonBase"));
    m_lbMonBase->setAlignment(Qt::AlignCenter);
    QFont f = m_lbMonBase->font();
    // Twice the label's own size, so it follows the application font: 9 points become 18.
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    m_lbMonBase->setFont(f);
    fv->addWidget(m_lbMonBase);
    v->addWidget(frame);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // One shot after 1000 milliseconds, ending the dialog through accept. The window has no frame
    // and no button, so this is what closes it when the user does nothing.
    m_timer->setSingleShot(true);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &QDialog::accept);
    m_timer->start();
}

// Holds the caller for about a second: exec runs the event loop the timer needs and returns when
// it fires.
void EspMonB::apri(QWidget* opener, const QString& valutaBase)
{
    EspMonB w(valutaBase, opener ? opener->window() : nullptr);
    w.exec();
}

} // namespace vestra
