/*
 * Shows one client's visits as stored figures or as changes between visits, and leads on to
 * editing, printing, export and the movements list. The two table models hold and format rows,
 * which the dialog takes from its CopiaVisite copy or reads from storage and hands over whole
 * through imposta. The constructor builds the widgets, loads the session's client and picks the
 * view kept in the INI file. Buttons then pass through cmdCli_Click, while hovering, keys and
 * focus changes arrive in eventFilter. Session fields carry the client, the period and the print
 * form to the windows opened from here.
 */
#include "visits/ui/GesVisit.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "services/ui/Gstampe.h"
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
#include "services/ui/EsportaCsv.h"
#include "visits/StampeVisite.h"
#include "visits/ui/EleMFee.h"
#include "visits/ui/EleVisit.h"
#include "visits/ui/SitAnnua.h"
#include "visits/ui/SitCliSt.h"

namespace vestra {

namespace {

const QString kDieci = QStringLiteral("          ");
const QString kClik = QStringLiteral("Clik sul bottone per ");
const QString kImporto = QStringLiteral("#,###,###,##0.00");

// A day number of 0 or less means no date and gives an empty text. The models must call it as
// vestra::data, because their own data() hides the plain name.
QString data(int giorno, const QString& formato)
{
    return giorno > 0 ? formatDate(dateFromDayNumber(giorno), formato) : QString();
}

} // namespace

// ---- ModelloVisite ------------------------------------------------------

int ModelloVisite::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so any valid parent answers 0; Qt views and proxies rely on that.
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloVisite::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumColonne;
}

// EditRole gives the raw value and DisplayRole its text: a visit date is a day number in the first
// and dd/mm/yyyy in the second. Code that needs figures should ask for EditRole instead of parsing
// the formatted text.
QVariant ModelloVisite::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const Visita& v = m_righe.at(index.row());
    const int c = index.column();
    // The columns from Versato to PercTir are figures and go to the right, except Del, a date that
    // sits among them and stays on the left.
    if (role == Qt::TextAlignmentRole)
        return int((c >= Versato && c <= PercTir && c != Del ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role == Qt::EditRole) {
        switch (c) {
        case Cliente: return v.cliente;
        case Data: return v.data;
        case Versato: return v.versato;
        case TrasfP: return v.trasferitoP;
        case TrasfN: return v.trasferitoN;
        case Prelevato: return v.prelevato;
        case Saldo: return v.saldo;
        case Del: return v.dataSaldo;
        case PercAss: return v.percAss;
        case PercTir: return v.percTir;
        case TipoElenco: return v.tipoElenco;
        default: return {};
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (c) {
    case Cliente: return v.cliente;
    case Data: return vestra::data(v.data, QStringLiteral("dd/mm/yyyy"));
    case Versato: return formatNumber(v.versato, kImporto);
    case TrasfP: return formatNumber(v.trasferitoP, kImporto);
    case TrasfN: return formatNumber(v.trasferitoN, kImporto);
    case Prelevato: return formatNumber(v.prelevato, kImporto);
    case Saldo: return formatNumber(v.saldo, kImporto);
    case Del: return vestra::data(v.dataSaldo, QStringLiteral("dd/mm/yyyy"));
    case PercAss: return formatNumber(v.percAss, kImporto);
    case PercTir: return formatNumber(v.percTir, kImporto);
    case TipoElenco: return v.tipoElenco;
    default: return {};
    }
}

QVariant ModelloVisite::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal)
        return {};
    // Tells the CSV export how to treat each column. A new column counts as a number unless it is
    // listed here, so dates and texts must be added by hand.
    if (role == kRuoloTipoCsv) {
        switch (section) {
        case Data: case Del: return int(TipoValoreCsv::Data);
        case TipoElenco: return int(TipoValoreCsv::Testo);
        default: return int(TipoValoreCsv::Numero);
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    // The titles follow the order of the Colonna enum; a column added there needs its title at the
    // same position.
    static const char* const titoli[NumColonne] = {"CLIENTE", "DATA", "VERSATO", "TRASFER. +", "TRASFER. -",
                                                   "PRELEVATO", "SALDO", "DEL", "% ASS", "% TIR", "TIPO ELENCO"};
    return section >= 0 && section < NumColonne ? QString::fromLatin1(titoli[section]) : QVariant();
}

// Replaces all the rows at once. The reset pair makes attached views drop their old indexes and
// selection, which would otherwise point into the replaced vector.
void ModelloVisite::imposta(QVector<Visita> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- ModelloVisiteRelative ------------------------------------------------

int ModelloVisiteRelative::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloVisiteRelative::columnCount(const QModelIndex& parent) const
{
    // The 8 is repeated in headerData, in the column widths of the constructor and in the print
    // loop of Stampa, and testo has one case for each column. They must change together.
    return parent.isValid() ? 0 : 8;
}

// The one source of cell texts for both the grid and the relative print, so the two agree. A row
// or column out of range gives an empty text.
QString ModelloVisiteRelative::testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= m_righe.size())
        return {};
    const VisitaRelativa& r = m_righe.at(riga);
    switch (colonna) {
    case 0: return vestra::data(r.data, QStringLiteral("dd/mm/yy"));
    case 1: return FormattaImporto(r.versato, 0);
    case 2: return FormattaImporto(r.trasferitoP, 0);
    case 3: return FormattaImporto(r.trasferitoN, 0);
    case 4: return FormattaImporto(r.prelevato, 0);
    case 5: return FormattaImporto(r.saldo, 0);
    // A visit without a balance date shows a single space here, where the visit date in column 0
    // would become an empty text.
    case 6: return r.dataSaldo > 0 ? vestra::data(r.dataSaldo, QStringLiteral("dd/mm/yy")) : QStringLiteral(" ");
    case 7: return r.diffPerc;
    default: return {};
    }
}

QVariant ModelloVisiteRelative::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return testo(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const int c = index.column();
        // The balance date is centred, the visit date goes left and the rest, amounts and
        // percentage, go right.
        return int((c == 6 ? Qt::AlignHCenter : (c == 0 ? Qt::AlignLeft : Qt::AlignRight)) | Qt::AlignVCenter);
    }
    return {};
}

QVariant ModelloVisiteRelative::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char* const titoli[8] = {"  DATA", "   VERSATO", "   TRASF. +", "   TRASF. -", "  PRELEVATO",
                                          "    SALDO", "DEL", " DIFF. %"};
    return section >= 0 && section < 8 ? QString::fromLatin1(titoli[section]) : QVariant();
}

// Takes the list by value and moves it in, so a caller with a temporary pays for no copy. The
// reset pair is needed here as in ModelloVisite.
void ModelloVisiteRelative::imposta(QVector<VisitaRelativa> righe)
{
    beginResetModel();
    m_righe = std::move(righe);
    endResetModel();
}

// ---- GesVisit -------------------------------------------------------------

GesVisit::GesVisit(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GesVisit"));
    Sessione& s = sessione();
    // Holds the session's period option at single date for as long as the window is open; done()
    // gives the former one back.
    m_periodo.imposta(kPeriodoDataSemplice);
    setWindowTitle(QStringLiteral("GESTIONE DELLE VISITE AI CLIENTI") + QStringLiteral("   | Tipo: ")
                   + impostazioni().gasTipoEC[1]);

    auto* etichetta = new QLabel(QStringLiteral("Cliente"), this);
    etichetta->setObjectName(QStringLiteral("Label2"));
    MuoviTwips(etichetta, 120, 150, 700, 285);
    m_lbCod = new QLabel(this);
    m_lbCod->setObjectName(QStringLiteral("LbCod"));
    m_lbCod->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lbCod->setFrameShape(QFrame::Panel);
    m_lbCod->setFrameShadow(QFrame::Sunken);
    MuoviTwips(m_lbCod, 840, 120, 1100, 315);
    m_lbCliente = new QLabel(this);
    m_lbCliente->setObjectName(QStringLiteral("LbCliente"));
    m_lbCliente->setFrameShape(QFrame::Panel);
    m_lbCliente->setFrameShadow(QFrame::Sunken);
    MuoviTwips(m_lbCliente, 2000, 120, 4700, 315);

    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    MuoviTwips(m_frame1, 6900, 40, 3900, 460);
    const char* const opzioni[2] = {"Assoluti", "Relativi u.v."};
    for (int i = 0; i < 2; ++i) {
        m_opzioni[i] = new QRadioButton(QString::fromLatin1(opzioni[i]), m_frame1);
        m_opzioni[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        MuoviTwips(m_opzioni[i], 120 + i * 1700, 90, i == 0 ? 1400 : 1900, 285);
        m_opzioni[i]->installEventFilter(this);
        // clicked fires on a user's press but not on setChecked, so the constructor has to call
        // sceltaVista itself after choosing the first view.
        connect(m_opzioni[i], &QRadioButton::clicked, this, [this] { sceltaVista(); });
    }

    m_tdbGrid = new QTableView(this);
    m_tdbGrid->setObjectName(QStringLiteral("TDBGrid1"));
    m_modello = new ModelloVisite(this);
    m_tdbGrid->setModel(m_modello);
    m_tdbGrid->setColumnHidden(ModelloVisite::Cliente, true);
    m_tdbGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tdbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tdbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tdbGrid->verticalHeader()->hide();
    m_tdbGrid->verticalHeader()->setDefaultSectionSize(m_tdbGrid->fontMetrics().height() + 6);
    // Without tracking, move events arrive only while a button is held down, and the hints would
    // not follow the pointer.
    m_tdbGrid->setMouseTracking(true);
    // Mouse events over the rows go to the viewport and not to the table, so both need the filter.
    m_tdbGrid->viewport()->installEventFilter(this);
    m_tdbGrid->installEventFilter(this);
    connect(m_tdbGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { ApriVisita(i.row()); });

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_modelloRel = new ModelloVisiteRelative(this);
    m_grid->setModel(m_modelloRel);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    const int larghezze[8] = {940, 1530, 1530, 1530, 1530, 1530, 940, 980};
    for (int c = 0; c < 8; ++c)
        m_grid->setColumnWidth(c, twipsToPx(larghezze[c]));
    m_grid->setMouseTracking(true);
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    // Entering the headings has to clear the hint of the last row, so the header is watched as
    // well.
    m_grid->horizontalHeader()->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { ApriMovimenti(i.row()); });
    m_grid->hide();

    costruisciPannello();

    // The order is fixed: the position of each caption is the index that cmdCli_Click switches on
    // and suggerimento looks up.
    const char* const pulsanti[5] = {"&USCITA", "&RIPRISTINA", "&CONFERMA", "&STAMPA", "&INSERISCI"};
    for (int i = 0; i < 5; ++i) {
        m_cmd[i] = new QPushButton(QString::fromLatin1(pulsanti[i]), this);
        m_cmd[i]->setObjectName(QStringLiteral("cmdCli(%1)").arg(i));
        m_cmd[i]->setAutoDefault(false);
        // A press on a button never leaves the box being typed in: its
        // check runs once, from the button.
        m_cmd[i]->setFocusPolicy(Qt::NoFocus);
        m_cmd[i]->installEventFilter(this);
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { cmdCli_Click(i); });
    }
    m_excel = new QPushButton(QStringLiteral("Excel"), this);
    m_excel->setObjectName(QStringLiteral("cmdExcel"));
    m_excel->setAutoDefault(false);
    m_excel->setFocusPolicy(Qt::NoFocus);
    m_excel->installEventFilter(this);
    // The export takes the absolute list whichever view is shown. The grid is hidden while it runs
    // and comes back only if the relative view is not the chosen one.
    connect(m_excel, &QPushButton::clicked, this, [this] {
        m_tdbGrid->hide();
        EsportaDatiCsv(m_tdbGrid, QStringLiteral("Visite"));
        m_tdbGrid->setVisible(!m_opzioni[1]->isChecked());
    });
    m_msg = new QLabel(this);
    m_msg->setObjectName(QStringLiteral("LbMsg"));
    // The dialog filters its own events too: the pointer entering its bare surface clears the
    // hint.
    installEventFilter(this);

    ImpostaDimensioniProgetto(this, 10960, 6480);
    RipristinaFinestra(this);

    // The client, the copy of its visits and the view of last time.
    m_lbCod->setText(QString::number(s.glCliCodice) + QLatin1Char(' '));
    // Must run before gCliente is read below, or the name and CliAbbinamento could belong to
    // another client.
    LeggiNomeCliente(s.glCliCodice);
    m_abbinamento = s.gCliente.CliAbbinamento;
    m_lbCliente->setText(QLatin1Char(' ') + s.gCliente.CliRagsoc);
    CreaCopiaVisite();
    // "1" selects the relative view; a missing entry or any other text falls back to the absolute
    // one. done() writes the same key.
    const QString vista = LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("VISASSREL")).trimmed();
    m_opzioni[vista == QLatin1String("1") ? 1 : 0]->setChecked(true);
    sceltaVista();
    abilitaElenco();
}

GesVisit::~GesVisit() = default;

// The grid is reloaded even when the copy failed, so that it shows what m_copia really holds. The
// busy cursor is released before the message, which waits for the user.
void GesVisit::CreaCopiaVisite()
{
    BusyCursor attesa;
    const Esito e = m_copia.CreaCopiaVisite(sessione().glCliCodice);
    RicaricaCopiaVisite();
    if (!e) {
        attesa.release();
        MsgBox(e.testo(), vbExclamation);
    }
}

// Hands the rows of the copy to the absolute grid and clears the boxes of the panel, whose
// contents belonged to the rows just replaced.
void GesVisit::RicaricaCopiaVisite()
{
    m_modello->imposta(m_copia.righe());
    m_tdbGrid->resizeColumnsToContents();
    svuotaCaselle();
}

// The relative rows are read again each time that view is chosen, so changes stored in the
// meantime appear. The absolute grid keeps its model and is simply shown.
void GesVisit::sceltaVista()
{
    if (m_opzioni[1]->isChecked()) {
        CaricaVisiteRelative();
        m_grid->show();
        m_tdbGrid->hide();
    } else {
        m_grid->hide();
        m_tdbGrid->show();
    }
}

// If the read throws, visite is still empty: after the message the build goes on from that empty
// list instead of leaving the previous rows on view.
void GesVisit::CaricaVisiteRelative()
{
    QVector<Visita> visite;
    try {
        visite = LeggiVisite(sessione().glCliCodice);
    } catch (const ErroreDati& e) {
        MsgBox(kErroreCopiaVisite + QLatin1Char('\n') + e.testo(), vbExclamation);
    }
    const Impostazioni& imp = impostazioni();
    OpzioniDiffPerc o;
    o.percAss = imp.gsPercAss;
    o.percMax = imp.gsgPercMax;
    o.versTrasf = imp.gyVersTrasf;
    m_modelloRel->imposta(VisiteRelative(visite, o));
}

// Besides the hint, this sets glDataDa and glDataA in the session, the period that the movements
// list will use. A row out of range clears the hint and leaves that period as it was.
void GesVisit::SopraRigaRelativa(int riga)
{
    Sessione& s = sessione();
    if (riga < 0 || riga >= m_modelloRel->rowCount()) {
        m_msg->clear();
        return;
    }
    const auto [da, a] = PeriodoTraVisite(m_modelloRel->righe(), riga, int(dayNumber(oggi())));
    s.glDataDa = da;
    s.glDataA = a;
    m_msg->setText(kDieci + QStringLiteral("Doppio Clik sulla riga per avere la lista dei movimenti dal  ")
                   + vestra::data(da, QStringLiteral("dd/mm/yyyy")) + QStringLiteral("  al  ")
                   + vestra::data(a, QStringLiteral("dd/mm/yyyy")));
}

void GesVisit::ApriMovimenti(int riga)
{
    if (riga < 0 || riga >= m_modelloRel->rowCount())
        return;
    // Works out the period again for this very row, since the session fields may still hold the
    // one of the last row hovered over.
    SopraRigaRelativa(riga);
    Sessione& s = sessione();
    // The client code is taken back from the label, because the session field is shared and may
    // have changed since the window opened.
    s.glCliCodice = int(ValoreNumerico(m_lbCod->text()));
    // The hook can be empty, and calling an empty std::function would throw; in that case the
    // double click does nothing more.
    if (menuHooks().apriNewMovim)
        menuHooks().apriNewMovim(this);
}

// The button state for a closed panel: nothing to restore or confirm, while printing, inserting
// and exporting are open. The caption of button 4 goes back to inserting, after its use for
// deletion.
void GesVisit::abilitaElenco()
{
    m_cmd[1]->setEnabled(false);
    m_cmd[2]->setEnabled(false);
    m_cmd[3]->setEnabled(true);
    m_cmd[4]->setEnabled(true);
    m_cmd[4]->setText(QStringLiteral("&INSERISCI"));
    m_excel->setEnabled(true);
}

void GesVisit::cmdCli_Click(int indice)
{
    // Each click first puts the buttons in the state of the plain list, and the action chosen
    // below starts from there. The caption of button 4 is left alone, unlike in abilitaElenco.
    m_cmd[1]->setEnabled(false);
    m_cmd[2]->setEnabled(false);
    m_cmd[3]->setEnabled(true);
    m_cmd[4]->setEnabled(true);
    m_excel->setEnabled(true);
    switch (indice) {
    case 0:
        // Goes through done(), which saves the settings. Accepted does not mean that a visit was
        // stored; cambiato() tells that.
        done(QDialog::Accepted);
        break;
    case 1:
        ripristina();
        break;
    case 2:
        conferma();
        break;
    case 3:
        Stampa();
        break;
    case 4:
        // One button, two actions: it deletes when a visit is open in a visible panel, otherwise
        // it starts a new one. isHidden() looks at the panel's own state, so the answer does not
        // depend on the dialog being on screen.
        if (m_copia.visitaAperta() && !m_pannello->isHidden())
            elimina();
        else
            apriNuovaVisita();
        break;
    default:
        break;
    }
}

void GesVisit::Stampa()
{
    Sessione& s = sessione();
    s.glCliCodice = int(ValoreNumerico(m_lbCod->text()));
    // A code of 0 means no client, and there is nothing to print.
    if (s.glCliCodice == 0)
        return;
    // The record is read afresh so that the heading below gets the address and telephone of this
    // client.
    LeggiCliente(s.glCliCodice);
    const RecCliente& c = s.gCliente;
    TestataVisite t;
    t.cliente = s.glCliCodice;
    t.nome = c.CliRagsoc;
    t.indirizzo = c.CliIndirizzo;
    t.cap = c.CliCap;
    t.localita = c.CliLocalita;
    t.provincia = c.CliProvincia;
    t.telefono = c.CliTelefono;
    const QString ini = percorsi().gsFileIni, sezione = QStringLiteral("BUONCATT");
    // Each title is kept in the INI file as two halves, joined here with a space.
    t.titoloMonetario = LeggiIni(ini, sezione, QStringLiteral("TITUMON_1")) + QLatin1Char(' ')
                        + LeggiIni(ini, sezione, QStringLiteral("TITUMON_2"));
    t.titoloScadenza = LeggiIni(ini, sezione, QStringLiteral("TITOLO1")) + QLatin1Char(' ')
                       + LeggiIni(ini, sezione, QStringLiteral("TITOLO2"));
    // Read once and used twice: the data prepared and the form chosen further down must belong to
    // the same view.
    const bool assoluti = m_opzioni[0]->isChecked();
    Esito e;
    {
        // The block ends the busy cursor before the error message or the print window can appear.
        BusyCursor attesa;
        if (assoluti) {
            e = StampaVisiteAssolute(t, s.glDataA);
        } else {
            QVector<QStringList> righe;
            // Copies the shown texts cell by cell, so the print repeats the grid, rounding and
            // blanks included.
            for (int r = 0; r < m_modelloRel->rowCount(); ++r) {
                QStringList celle;
                for (int col = 0; col < 8; ++col)
                    celle << m_modelloRel->testo(r, col);
                righe << celle;
            }
            e = StampaVisiteRelative(t, righe);
        }
    }
    // A failed preparation stops here, before gsModuloStampa is touched or the print window
    // opened.
    if (!e) {
        MsgBox(e.messaggio, vbOKOnly);
        return;
    }
    const QString file = LeggiModuloStampa(kModuloVisite);
    // Gstampe is opened right after this, so the form has to be in the session first. The relative
    // view uses a form name derived from the absolute one.
    s.gsModuloStampa = assoluti ? file : ModuloVisiteRelative(file);
    Gstampe({}, this);
}

void GesVisit::suggerimento(QObject* o)
{
    QString t;
    // The hint of button 4 depends on its present caption, compared letter by letter with the
    // ampersand included. Changing the caption elsewhere without changing it here would give the
    // wrong hint.
    if (o == m_cmd[0])
        t = kClik + QStringLiteral("abbandonare le eventuali modifiche ed uscire");
    else if (o == m_cmd[1])
        t = kClik + QStringLiteral("ripristinare le date di visita originarie");
    else if (o == m_cmd[2])
        t = kClik + QStringLiteral("confermare le date di visita nella lista ed uscire");
    else if (o == m_cmd[3])
        t = kClik + QStringLiteral("stampare le visite del Cliente");
    else if (o == m_cmd[4])
        t = kClik + (m_cmd[4]->text() == QLatin1String("&ELIMINA") ? QStringLiteral("cancellare la visita")
                                                                  : QStringLiteral("inserire una nuova visita"));
    else if (o == m_excel)
        t = QStringLiteral("Clik sul bottone per esportare su EXCEL i dati delle visite");
    else if (o == m_opzioni[0])
        t = QStringLiteral("Elenco delle visite con i valori Assoluti");
    else if (o == m_opzioni[1])
        t = QStringLiteral("Elenco delle visite con i valori relativi rispetto la visita precedente");
    else if (o == m_tdbGrid || o == m_tdbGrid->viewport())
        t = QStringLiteral("Doppio Clik sulla riga per modificare/cancellare data e importi");
    else if (o == this) {
        m_msg->clear();
        return;
    } else {
        // Any other object leaves the current hint standing; the dialog itself is the one that
        // clears it.
        return;
    }
    m_msg->setText(kDieci + t);
}

bool GesVisit::eventFilter(QObject* o, QEvent* e)
{
    // The position is relative to the viewport, as rowAt expects. Below the last row rowAt gives
    // -1, which clears the hint.
    if (o == m_grid->viewport() && e->type() == QEvent::MouseMove) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        SopraRigaRelativa(m_grid->rowAt(p.y()));
    } else if ((o == m_grid->horizontalHeader() || o == m_grid) && e->type() == QEvent::Enter) {
        SopraRigaRelativa(-1);
    } else if (e->type() == QEvent::Enter || (e->type() == QEvent::MouseMove && o != m_grid->viewport())) {
        suggerimento(o);
    }
    // The boxes are numbered from 1 to 13; slot 0 of m_txt is not used.
    for (int i = 1; i <= 13; ++i) {
        if (o != m_txt[i])
            continue;
        // Another window taking the focus and giving it back is neither a
        // leave nor an entry.
        if (!CambioFuocoVero(o, e))
            break;
        // The answer of tastoCasella goes straight back to Qt: true stops the key here, false lets
        // the box handle it.
        if (e->type() == QEvent::KeyPress)
            return tastoCasella(i, static_cast<QKeyEvent*>(e));
        // Entering a box clears the last error, so that its own leave can be judged anew. While
        // m_salta is set, focus moves do not count as entries.
        if (e->type() == QEvent::FocusIn && !m_salta) {
            m_errore = 0;
            m_casellaAttiva = i;
            // Back in a box whose leaving was refused: what Ctrl+R gives
            // back stays what it held when the user came into it.
            if (!RitornoCasella(o))
                m_testoEntrata = m_txt[i]->text();
        } else if (e->type() == QEvent::FocusOut) {
            // The check runs but does not hold the event back: the box still receives its
            // FocusOut.
            EsciCampo(i);
        }
        break;
    }
    return QDialog::eventFilter(o, e);
}

void GesVisit::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A minimized window has no useful size to lay out, and imposing a minimum on it makes no
    // sense.
    if (isMinimized())
        return;
    int larghezza = 9640, altezza = 5200;
    ImponiDimensioniMinime(this, larghezza, altezza);
    // Everything below is in twips. With h = 6480 basso is 5780, so the lists run from 600 to
    // 5780, the buttons from 5800 to 6175 and the message line from 6200 to 6470. The lower limits
    // keep the sizes positive in a very small window.
    const int w = pxToTwips(width()), h = pxToTwips(height());
    const int basso = std::max(1000, h - 700);
    MuoviTwips(m_tdbGrid, 60, 600, std::max(500, w - 120), std::max(300, basso - 600));
    MuoviTwips(m_grid, 60, 600, std::max(500, w - 120), std::max(300, basso - 600));
    MuoviTwips(m_pannello, 60, std::max(600, h - 1580), std::max(500, w - 120), 860);
    for (int i = 0; i < 5; ++i)
        MuoviTwips(m_cmd[i], 120 + i * 1450, h - 680, 1350, 375);
    MuoviTwips(m_excel, 120 + 5 * 1450, h - 680, 900, 375);
    MuoviTwips(m_msg, 0, h - 280, w, 270);
    // The panel overlaps the foot of the lists: at h = 6480 it starts at 4900 while they reach
    // 5780. It must stay on top to be usable.
    m_pannello->raise();
}

void GesVisit::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The size restored from last time may be smaller than the design size, so it is tested on
    // showing. resizeEvent works with the lower pair 9640 by 5200, so the user can shrink the
    // window later.
    if (!isMinimized() && (WidthTwips(this) < 10960 || HeightTwips(this) < 6480)) {
        int larghezza = 10960, altezza = 6480;
        ImponiDimensioniMinime(this, larghezza, altezza);
        ImponiDimensioniMinime(this, larghezza, altezza);
    }
}

void GesVisit::done(int r)
{
    // QDialog brings accept, reject and the closing of the window through done(), so the settings
    // are saved here for all of them, and the flag keeps a second call from doing it again.
    if (!m_chiuso) {
        m_chiuso = true;
        m_periodo.riprendi();
        ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("VISASSREL"),
                  m_opzioni[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
        SalvaFinestra(this);
    }
    QDialog::done(r);
}

// Must run before any caller uses these hooks. Each opener builds its window on the stack, runs it
// modally and destroys it on return, so nothing may keep a pointer to it.
void registraVisite()
{
    MenuHooks& h = menuHooks();
    h.apriGesVisit = [](QWidget* opener) {
        // The parent is the top-level window of the opener, so the dialog stays above it; without
        // an opener it has no parent.
        GesVisit w(opener ? opener->window() : nullptr);
        w.exec();
        // Read after exec() has returned and while the window still exists; it tells the caller
        // whether to refresh its own data.
        return w.cambiato();
    };
    h.apriEleVisit = [](QWidget* opener) {
        EleVisit w(opener ? opener->window() : nullptr);
        w.exec();
    };
    h.apriSitAnnua = [](QWidget* opener, int tipoElenco) {
        SitAnnua w(tipoElenco, opener ? opener->window() : nullptr);
        w.exec();
    };
    h.apriEleMFee = [](QWidget* opener) {
        EleMFee w(opener ? opener->window() : nullptr);
        w.exec();
    };
    h.apriSitCliSt = [](QWidget* opener, const QString& tipo, const QString& posX, const QString& posY) {
        // The position arrives as text and is turned into whole numbers here, before the window is
        // built.
        SitCliSt w(tipo, int(ValoreNumerico(posX)), int(ValoreNumerico(posY)), opener ? opener->window() : nullptr);
        w.exec();
    };
}

} // namespace vestra
