/*
 * Shows the appointments of one client, or of all, in a grid. CostruisciElenco() gathers the
 * choices on screen and has the list built, then OrdinaElenco() reads it back sorted into the
 * grid's model; a new sort repeats only the second step. costruisci() makes the widgets and must
 * run before apertura(), which fills them and fixes the mode from the session's client.
 * m_caricamento marks changes made by the code itself, so that they start no rebuild, and
 * gyRicalcola tells whether a window opened from here asks for one. If apertura() stops early, the
 * window is not shown.
 */
#include "agenda/ui/EleAppun.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "agenda/Appuntamenti.h"
#include "agenda/UsciteElencoAppuntamenti.h"
#include "agenda/ui/TabellaAppuntamenti.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/Impostazioni.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/kit/Kit.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/external/Applicativi.h"
#include "services/ui/RicercaCodice.h"

namespace vestra {

namespace {

const QString kNome = QStringLiteral("EleAppun");
const QString kSezione = QStringLiteral("APPUNTAMENTI");
// Background colours used when the settings hold none. The index is the kind of row as
// ModelloElencoAppuntamenti::data() works it out: 1 for origin "A", 2 for origin "S", 3 for a
// closed row, 0 for the others.
constexpr int kColoriDefault[4] = {0xFFFFFF, 0xE0FFFF, 0xFFFFE0, 0x9090FF};
const QColor kMeseSelezionato = ColoreDaNumero(0x80FF80);
const QColor kMeseLibero = ColoreDaNumero(0xE0E0E0);

// Headings here and widths in the next table, in twips, both go by column number. A new column
// needs an entry at the same place in both, or texts and widths shift against the data.
const char* const kIntestazioni[NumeroColonneElencoAppuntamenti] = {
    "PRG", "T", "ABB.", "CODICE", "NOMINATIVO", "INDIRIZZO", "CAP", "LOCALITA'", "PV", "TELEFONO", "TELEFONO 1",
    "TELEFONO 2", "ULT.VIS.", "DATA", "C.CAUS.", "MOTIVAZIONE", "St", "Tp", "COLORE", "CHIUSO"};
const int kLarghezze[NumeroColonneElencoAppuntamenti] = {
    500, 250, 500, 800, 2600, 2200, 550, 1600, 350, 1100, 1100, 1100, 900, 1000, 700, 2400, 300, 300, 700, 300};

// A day number of 0 or less stands for no date and gives an empty text. The hour appears only when
// it is asked for and the number has a fraction: a whole number gives a text like "05/03/2024"
// even with orario set.
QString dataTesto(double giorno, bool orario)
{
    if (giorno <= 0)
        return QString();
    if (orario && giorno != std::floor(giorno))
        return dateTimeFromDayNumber(giorno).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return dateFromDayNumber(giorno).toString(QStringLiteral("dd/MM/yyyy"));
}

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

} // namespace

// Gives the 0, 1, 2 used by the layouts' flags and the list options, 2 being the greyed box.
// impostaBox() is its inverse and takes anything above 2 as greyed and anything below 1 as
// unticked.
int valoreBox(const QCheckBox* c)
{
    switch (c->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void impostaBox(QCheckBox* c, int valore)
{
    // A change of state is signalled just as after a click, so a caller that wants no rebuild
    // raises m_caricamento first.
    c->setCheckState(valore >= 2 ? Qt::PartiallyChecked : valore == 1 ? Qt::Checked : Qt::Unchecked);
}

// ---- ModelloElencoAppuntamenti -------------------------------------------------------

int ModelloElencoAppuntamenti::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_righe.size());
}

int ModelloElencoAppuntamenti::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : NumeroColonneElencoAppuntamenti;
}

QString ModelloElencoAppuntamenti::testo(int riga, int colonna) const
{
    const RigaElencoAppuntamento& r = m_righe.at(riga);
    switch (colonna) {
    case PaPrg: return QString::number(r.Prg);
    case PaOrigine: return r.Origine;
    case PaAbbinamento: return r.Abbinamento != 0 ? QString::number(r.Abbinamento) : QString();
    case PaCodice: return QString::number(r.Codice);
    case PaRagsoc: return r.Ragsoc;
    case PaIndirizzo: return r.Indirizzo;
    case PaCap: return r.Cap;
    case PaLocalita: return r.Localita;
    case PaProvincia: return r.Provincia;
    case PaTelefono: return r.Telefono;
    case PaTelefono1: return r.Telefono1;
    case PaTelefono2: return r.Telefono2;
    case PaUltimaVisita: return dataTesto(r.UltimaVisita, false);
    case PaData: return dataTesto(r.Data, m_orario);
    case PaCauCod: return r.CauCod;
    case PaCauDescr: return r.CauDescr;
    case PaStato: return r.Stato;
    case PaTipo: return r.Tipo;
    case PaColore: return r.Colore;
    case PaChiuso: return r.Chiuso;
    }
    return {};
}

QVariant ModelloElencoAppuntamenti::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return {};
    const RigaElencoAppuntamento& r = m_righe.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return testo(index.row(), index.column());
    case Qt::BackgroundRole: {
        // Closed wins over origin: a row of origin "S" with "C" in Chiuso gets colour 3, not 2.
        int tipo = r.Origine == QLatin1String("A") ? 1 : r.Origine == QLatin1String("S") ? 2 : 0;
        if (r.Chiuso.trimmed() == QLatin1String("C"))
            tipo = 3;
        return ColoreDaNumero(m_colori.at(size_t(tipo)));
    }
    case Qt::ForegroundRole: {
        // The intervention's own colour on its code and description.
        bool ok = false;
        const int colore = r.Colore.trimmed().toInt(&ok);
        if (ok && (index.column() == PaCauCod || index.column() == PaCauDescr))
            return ColoreDaNumero(colore);
        return {};
    }
    case Qt::ToolTipRole:
        if (index.column() == PaData) {
            const QString t = testo(index.row(), PaData).trimmed();
            // A date alone takes 10 characters and one with its time 16, so only the longer text,
            // which a narrow column may cut, gets a tip.
            if (t.size() >= 11)
                return t;
        }
        return {};
    }
    return {};
}

QVariant ModelloElencoAppuntamenti::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= NumeroColonneElencoAppuntamenti)
        return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(kIntestazioni[section]);
    if (role == Qt::ToolTipRole) {
        if (section == PaCodice || section == PaRagsoc)
            return QStringLiteral(" Situazione del Cliente ");
        if (section >= PaIndirizzo && section <= PaUltimaVisita)
            return QStringLiteral(" Dati anagrafici del Cliente ");
        if (section >= PaData)
            return QStringLiteral(" Gestione Appuntamento ");
    }
    return {};
}

// Rows and orario change inside one reset, since testo() formats the date column by that flag; the
// view drops its old indexes and reads everything again.
void ModelloElencoAppuntamenti::imposta(QVector<RigaElencoAppuntamento> righe, bool orario)
{
    beginResetModel();
    m_righe = std::move(righe);
    m_orario = orario;
    endResetModel();
}

void ModelloElencoAppuntamenti::impostaColori(const std::array<int, 4>& colori)
{
    m_colori = colori;
    // With no rows the last index would be invalid, so nothing is signalled; the new colours are
    // used when rows arrive.
    if (!m_righe.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

// ---- EleAppun --------------------------------------------------------------------

EleAppun::EleAppun(QWidget* parent) : QDialog(parent)
{
    costruisci();
    apertura();
}

EleAppun::~EleAppun() = default;

void EleAppun::costruisci()
{
    setObjectName(kNome);
    setWindowTitle(QStringLiteral("GESTIONE APPUNTAMENTI"));
    setSizeGripEnabled(true);

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MenuBar"));
    QAction* stampa = m_menuBar->addAction(QStringLiteral("&Stampa"));
    stampa->setObjectName(QStringLiteral("Mu_Stampa"));
    connect(stampa, &QAction::triggered, this, [this] { Stampa(); });
    QMenu* esporta = m_menuBar->addMenu(QStringLiteral("&Esporta.."));
    esporta->setObjectName(QStringLiteral("Mu_expbase"));
    const char* esportazioni[2] = {"&Tutti i dati", "&Dati a Video"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = esporta->addAction(QString::fromLatin1(esportazioni[i]));
        a->setObjectName(QStringLiteral("Mu_exp(%1)").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { Esporta(i); });
    }
    QAction* agenda = m_menuBar->addAction(QStringLiteral("&Agenda"));
    agenda->setObjectName(QStringLiteral("Mu_agenda"));
    connect(agenda, &QAction::triggered, this, [this] { ApriAgenda(); });
    QAction* layout = m_menuBar->addAction(QStringLiteral("&Layout"));
    layout->setObjectName(QStringLiteral("Mu_lay"));
    connect(layout, &QAction::triggered, this, [this] { ApriColonne(); });
    QAction* nuovo = m_menuBar->addAction(QStringLiteral("&Nuovo"));
    nuovo->setObjectName(QStringLiteral("Mu_new"));
    connect(nuovo, &QAction::triggered, this, [this] { ImpostaPannelloAppuntamento(2); });

    // The row menus, shown only as pop-ups.
    m_muSBase = new QMenu(this);
    m_muSBase->setObjectName(QStringLiteral("MuS_Base"));
    m_muABase = new QMenu(this);
    m_muABase->setObjectName(QStringLiteral("MuA_Base"));

    m_pctBase = new QWidget(this);
    m_pctBase->setObjectName(QStringLiteral("pctBase"));
    auto etichetta = [this](const QString& nome, const QString& testo, int left, int top, int width) {
        auto* l = new QLabel(testo, m_pctBase);
        l->setObjectName(nome);
        MuoviTwips(l, left, top, width, 285);
        l->installEventFilter(this);
        return l;
    };
    // Creates box n and files it under that number in m_txt, by which eventFilter(), dataGruppo()
    // and campoSuccessivo() find it. Numbers 1 to 3 are day, month and year of the start of the
    // period, 4 to 6 those of its end.
    auto campo = [this](int n, int left, int top, int width) {
        auto* t = new QLineEdit(m_pctBase);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(n));
        MuoviTwips(t, left, top, width, 315);
        m_txt[size_t(n)] = t;
        t->installEventFilter(this);
        return t;
    };
    auto freccia = [this](const QString& nome, Qt::ArrowType verso, int left, int top) {
        auto* b = new QToolButton(m_pctBase);
        b->setObjectName(nome);
        b->setArrowType(verso);
        b->setAutoRaise(true);
        MuoviTwips(b, left, top, 240, 315);
        return b;
    };
    // Period.
    etichetta(QStringLiteral("Label6(4)"), QStringLiteral("Dal"), 60, 75, 330);
    etichetta(QStringLiteral("Label5(5)"), QStringLiteral("al "), 2620, 75, 300);
    for (int g = 0; g < 2; ++g) {
        const int x = g == 0 ? 400 : 2940;
        campo(g * 3 + 1, x, 60, 330)->setMaxLength(2);
        campo(g * 3 + 2, x + 340, 60, 330)->setMaxLength(2);
        campo(g * 3 + 3, x + 680, 60, 560)->setMaxLength(4);
        m_imgDown[size_t(g)] = freccia(QStringLiteral("imgDown(%1)").arg(g), Qt::LeftArrow, x + 1260, 60);
        m_imgUp[size_t(g)] = freccia(QStringLiteral("imgUp(%1)").arg(g), Qt::RightArrow, x + 1510, 60);
        m_cmdData[size_t(g)] = new QPushButton(QStringLiteral("..."), m_pctBase);
        m_cmdData[size_t(g)]->setObjectName(QStringLiteral("cmdData(%1)").arg(g));
        m_cmdData[size_t(g)]->setAutoDefault(false);
        MuoviTwips(m_cmdData[size_t(g)], x + 1760, 60, 360, 315);
        connect(m_imgDown[size_t(g)], &QToolButton::clicked, this, [this, g] { SpostaData(g, -1); });
        connect(m_imgUp[size_t(g)], &QToolButton::clicked, this, [this, g] { SpostaData(g, +1); });
        connect(m_cmdData[size_t(g)], &QPushButton::clicked, this, [this, g] { Calendario(g); });
    }
    // Client, or province and locality.
    m_lbCliCod = etichetta(QStringLiteral("lbCliCod"), QStringLiteral("Cliente"), 5200, 75, 600);
    campo(7, 5820, 60, 960);
    m_lbCliNom = etichetta(QStringLiteral("lbCliNom"), QStringLiteral("Località"), 6400, 75, 760);
    campo(8, 7180, 60, 4560);
    // Month strip.
    etichetta(QStringLiteral("Label1(0)"), QStringLiteral("Mesi"), 60, 495, 500);
    for (int k = 1; k <= 12; ++k) {
        auto* l = new QLabel(m_pctBase);
        l->setObjectName(QStringLiteral("lbMese(%1)").arg(k));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
        l->setAutoFillBackground(true);
        l->setCursor(Qt::PointingHandCursor);
        // Month k stands at 600 + (k - 1) * 740 twips: the twelfth starts at 8740 and ends at
        // 9440, short of the first button at 9620. m_lbMese counts from 1, while m_selezionati
        // counts from 0.
        MuoviTwips(l, 600 + (k - 1) * 740, 480, 700, 315);
        l->installEventFilter(this);
        m_lbMese[size_t(k)] = l;
    }
    // Buttons.
    const struct {
        const char* nome;
        const char* testo;
        int left;
    } pulsanti[3] = {{"cmdAna", "&DATI", 9620}, {"CmdR(1)", "&AGGIORNA", 10700}, {"CmdR(0)", "&USCITA", 12080}};
    for (const auto& p : pulsanti) {
        auto* b = new QPushButton(QString::fromLatin1(p.testo), m_pctBase);
        b->setObjectName(QString::fromLatin1(p.nome));
        b->setAutoDefault(false);
        MuoviTwips(b, p.left, 465, p.left == 10700 ? 1300 : 1000, 345);
        b->installEventFilter(this);
        // The buttons are told apart by their left position, so moving one means changing the
        // tests here and the width test above; a position that matches neither ends up in
        // m_cmdR[0].
        if (p.left == 9620)
            m_cmdAna = b;
        else
            m_cmdR[p.left == 10700 ? 1 : 0] = b;
    }
    connect(m_cmdR[0], &QPushButton::clicked, this, [this] { Uscita(); });
    connect(m_cmdR[1], &QPushButton::clicked, this, [this] { CostruisciElenco(); });
    connect(m_cmdAna, &QPushButton::clicked, this, [this] {
        // The window's client is handed over through the session, and gyRicalcola is cleared first
        // so that an old request does not rebuild the list when the client window closes.
        Sessione& s = sessione();
        s.glCliCodice = m_clienteFinestra;
        s.gyRicalcola = 0;
        ApriAnagraficaClienti();
        if (s.gyRicalcola)
            CostruisciElenco();
    });
    // Kinds and their colours.
    const char* quali[4] = {"Visite Periodiche", "Anche gli abbinati  (A)", "Appuntamenti        (S)",
                            "Anche quelli definiti"};
    for (int i = 0; i < 4; ++i) {
        auto* c = new QCheckBox(QString::fromLatin1(quali[i]), m_pctBase);
        c->setObjectName(QStringLiteral("chkQuali(%1)").arg(i));
        c->setAutoFillBackground(true);
        MuoviTwips(c, 60 + i * 3300, 900, 2500, 315);
        connect(c, &QCheckBox::stateChanged, this, [this, i] {
            if (!m_caricamento)
                ClickQuali(i);
        });
        m_chkQuali[size_t(i)] = c;
        auto* b = new QPushButton(QStringLiteral("colore"), m_pctBase);
        b->setObjectName(QStringLiteral("cmdColor(%1)").arg(i));
        b->setAutoDefault(false);
        MuoviTwips(b, 60 + i * 3300 + 2550, 885, 650, 345);
        m_cmdColor[size_t(i)] = b;
        connect(b, &QPushButton::clicked, this, [this, i] { CambiaColore(i); });
    }
    // The state list of the edit panel.

    // The list.
    m_griglia = new Griglia(m_pctBase);
    m_griglia->setObjectName(QStringLiteral("TDBGrid1"));
    // The view does not sort by itself: a click on a heading goes to OrdinaColonna(), which reads
    // the list again in the new order. Export and print take a sort column and direction too, so
    // they can match the screen.
    m_griglia->setOrdinamentoAutomatico(false);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->verticalHeader()->hide();
    m_griglia->verticalHeader()->setDefaultSectionSize(twipsToPx(270));
    m_griglia->setWordWrap(false);
    m_modello = new ModelloElencoAppuntamenti(this);
    m_griglia->setModel(m_modello);
    for (int c = 0; c < NumeroColonneElencoAppuntamenti; ++c)
        m_griglia->setLarghezzaTwips(c, kLarghezze[c]);
    m_griglia->installEventFilter(this);
    connect(m_griglia, &Griglia::intestazioneCliccata, this,
            [this](int colonna, Qt::MouseButton b) { OrdinaColonna(colonna, b); });

    costruisciPannello();
    costruisciColonne();
    costruisciSelettori();
    ImpostaDimensioniProgetto(this, 13600, 7800);
    resize(twipsToPx(13600), twipsToPx(7800));
}

void EleAppun::apertura()
{
    Sessione& s = sessione();
    m_grigliaFuoco = false;
    m_saltaUscita = false;
    m_periodo.imposta(kPeriodoDataSemplice);
    // Kept before the session's client is set to 0 further down; done() gives it back to the
    // opener.
    m_clienteChiamante = s.glCliCodice;
    // m_pronta is still false here, so exec() refuses to run and done() neither saves the geometry
    // nor touches the session.
    if (!ApriTabellaAppuntamenti())
        return;
    m_clienteApertura = s.glCliCodice;
    if (m_clienteApertura > 0)
        CentraForm(this);
    else
        RipristinaFinestra(this, true);
    const QDate oggiData = oggi();
    m_oggi = dayNumber(oggiData);
    // Chosen before leggiImpostazioni(), which adds it to the setting names: one client and all
    // clients each keep their own layout, telephone count and sort column.
    m_suffisso = m_clienteApertura != 0 ? QStringLiteral("CLI") : QStringLiteral("ALL");
    m_caricamento = true;
    statoCore().gsNomeTabella = QStringLiteral("Clienti");
    // Field kinds: 0 capitals, 1 digits.
    for (int n = 1; n <= 18; ++n)
        m_tipoCampo[size_t(n)] = n <= 6 || (n >= 9 && n != 10 && n < 16) ? 1 : 0;
    // Box 7 takes the client code, in digits, with a single client and the province, in letters,
    // otherwise. By the formula above digits also go to boxes 1 to 6, 9 and 11 to 15, and capitals
    // to 8, 10 and 16 to 18.
    m_tipoCampo[7] = m_clienteApertura != 0 ? 1 : 0;
    for (int n = 1; n <= 18; ++n) {
        if (!m_txt[size_t(n)])
            continue;
        CampoEdit::Opzioni op;
        // Enter and the Up and Down keys are handled in eventFilter() through campoSuccessivo(),
        // so the boxes' own advance is switched off.
        op.invioAvanza = false;
        op.avanzaPieno = false;
        CampoEdit::installa(m_txt[size_t(n)], m_tipoCampo[size_t(n)] == 1 ? TipoCampo::Cifre : TipoCampo::Maiuscolo, op);
        m_txt[size_t(n)]->setText(QStringLiteral(" "));
    }
    m_campoCorrente = 1;
    leggiImpostazioni();
    m_cmbTel->setCurrentIndex(m_telefoni);
    m_pctColonne->hide();
    try {
        RiempiLayout();
        // A saved layout replaces the columns and kinds just set by leggiImpostazioni(); with no
        // layout of that name those stay.
        if (const auto l = LeggiLayoutAppuntamenti(m_nomeLayout)) {
            m_colonne = l->Colonne;
            m_quali = l->Quali;
        }
    } catch (const ErroreDati&) {
        // No saved layouts: the settings' columns and "0111".
    }
    leggiStati();

    // Month strip.
    m_primoMese = PrimoMeseStriscia(oggiData);
    m_didascalie = DidascalieMesi(oggiData);
    for (int k = 1; k <= 12; ++k)
        m_lbMese[size_t(k)]->setText(m_didascalie.at(k - 1));
    m_selezionati.fill(false);
    pittaMesi();
    try {
        SvuotaElencoAppuntamenti();
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
    }
    m_modello->imposta({}, orario());
    kit::collegaGriglia(m_griglia, kNome);

    s.gdtData = m_oggi;
    s.glCliCodice = 0;
    impostaModo();

    m_caricamento = true;
    m_estendi = false;
    const QDate fine = dataGruppo(1);
    if (fine.isValid())
        m_fine = dayNumber(fine);
    if (m_clienteApertura == 0) {
        m_clienteFinestra = 0;
        m_cmdAna->setEnabled(false);
    } else {
        m_clienteFinestra = m_clienteApertura;
        // LeggiCliente() comes before the name box is filled, since that text is read from
        // s.gCliente. Both boxes are then locked, which ties the window to this client.
        LeggiCliente(m_clienteApertura);
        Txt(7)->setText(QString::number(m_clienteApertura));
        Txt(8)->setText(s.gCliente.CliRagsoc.trimmed());
        Txt(7)->setEnabled(false);
        Txt(8)->setEnabled(false);
        m_cmdAna->setEnabled(true);
        CostruisciElenco();
    }
    // The data button is switched off if a window whose object name starts with "GesCli" is
    // already on screen. This is checked once, at opening.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().startsWith(QStringLiteral("GesCli")))
            m_cmdAna->setEnabled(false);
    // From here on a change of a kind box counts as the user's: in ApplicaLayout() each one whose
    // state changes runs ClickQuali() and builds the list. With "0111" and all boxes still
    // unticked, these are boxes 1, 2 and 3.
    m_caricamento = false;
    ApplicaLayout(true);
    m_pronta = true;
}

void EleAppun::leggiImpostazioni()
{
    const QString ini = percorsi().gsFileIni;
    std::array<int, 4> colori{};
    for (int i = 0; i < 4; ++i) {
        QString v = LeggiIni(ini, kSezione, QStringLiteral("Colore%1").arg(i)).trimmed();
        if (v.isEmpty())
            v = QString::number(kColoriDefault[i]);
        m_coloriTesto[size_t(i)] = v;
        colori[size_t(i)] = int(ValoreNumerico(v));
        QPalette p = m_chkQuali[size_t(i)]->palette();
        p.setColor(QPalette::Window, ColoreDaNumero(colori[size_t(i)]));
        m_chkQuali[size_t(i)]->setPalette(p);
    }
    m_modello->impostaColori(colori);
    m_colonne.clear();
    for (int c = 0; c <= 16; ++c) {
        const QString v = LeggiIni(ini, kSezione, QStringLiteral("Colonna%1").arg(c)).trimmed();
        // One character for each column, 17 in all, so that m_colonne.mid(i, 1) is the flag of
        // column i. A missing setting shows the column; a longer value counts by its first
        // character, or the flags after it would shift.
        m_colonne += v.isEmpty() ? QStringLiteral("1") : v.left(1);
    }
    m_quali = QStringLiteral("0111");
    // With the suffix for all clients the names read are TIPOALL, PRTTELALL and ORDINEALL.
    m_nomeLayout = LeggiIni(ini, kSezione, QStringLiteral("TIPO") + m_suffisso).trimmed();
    m_telefoni = int(ValoreMemorizzato(LeggiIni(ini, kSezione, QStringLiteral("PRTTEL") + m_suffisso)));
    // The number is also the index set in m_cmbTel, so anything outside 0 to 3 becomes 0.
    if (m_telefoni < 0 || m_telefoni > 3)
        m_telefoni = 0;
    m_colonnaOrdine =
        ColonnaOrdineValida(int(ValoreMemorizzato(LeggiIni(ini, kSezione, QStringLiteral("ORDINE") + m_suffisso).trimmed())));
    m_verso = 1;
}

void EleAppun::leggiStati()
{
    // Clearing first keeps a second run from doubling the states. It also removes the fixed
    // entries of m_muSBase, which are therefore added again below.
    m_cmbStato->clear();
    m_muSBase->clear();
    m_statiMenu = -1;
    QSqlQuery q = db().query(QStringLiteral("SELECT Codice, Descrizione FROM tabStatiApp ORDER BY Codice"));
    while (q.next()) {
        const QString codice = q.value(0).toString();
        if (codice == QLatin1String("#"))
            continue;
        // Counted from -1, so m_statiMenu ends as the index of the last state, or -1 with none.
        // The first entry is MuS_Stato(0) and stands at 0 in the combo too.
        ++m_statiMenu;
        const QString testo = codice + QLatin1Char('=') + q.value(1).toString();
        m_cmbStato->addItem(testo);
        QAction* a = m_muSBase->addAction(QLatin1Char('&') + testo);
        a->setObjectName(QStringLiteral("MuS_Stato(%1)").arg(m_statiMenu));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { CambiaStato(a->text()); });
    }
    m_muSBase->addSeparator()->setObjectName(QStringLiteral("f0"));
    const auto voce = [this](const QString& nome, const QString& testo, std::function<void()> f) {
        QAction* a = m_muSBase->addAction(testo);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, std::move(f));
    };
    voce(QStringLiteral("MuS_Varia"), QStringLiteral("&Modifica Appuntamento"), [this] { ImpostaPannelloAppuntamento(1); });
    voce(QStringLiteral("MuS_Delete"), QStringLiteral("Cancella Appuntamento"), [this] {
        if (MsgBox(QStringLiteral("Confermi la cancellazione dell'appuntamento"), vbYesNo + vbQuestion,
                   QStringLiteral("CANCELLAZIONE"))
            == vbYes)
            CancellaAppuntamento();
    });
    voce(QStringLiteral("MuS_agenda"), QStringLiteral("&Agenda"), [this] { AgendaRiga(); });
    voce(QStringLiteral("MuS_Fine"), QStringLiteral("Chiudi Menu"), [] {});
}

// Sets boxes 7 and 8 for the mode and picks the opening months through the same ClickMese() the
// mouse uses. That method lowers m_caricamento and m_estendi on its way out, so both are raised
// again before the second call; otherwise the second month would start a build in the middle of
// the opening.
void EleAppun::impostaModo()
{
    // Txt(7) and Txt(8) keep their place after the labels.
    const int x7 = 5820;
    if (m_clienteApertura != 0) {
        m_lbCliCod->setText(QStringLiteral("Cliente"));
        m_lbCliNom->hide();
        Txt(7)->setMaxLength(7);
        MuoviTwips(Txt(7), x7, 60, 960, 315);
        MuoviTwips(Txt(8), x7 + 980, 60, 4560, 315);
        ClickMese(1);
        m_caricamento = true;
        m_estendi = true;
        ClickMese(12, true);
        m_caricamento = true;
    } else {
        m_lbCliCod->setText(QStringLiteral("Prov."));
        m_lbCliNom->show();
        Txt(7)->setMaxLength(3);
        MuoviTwips(Txt(7), x7, 60, 510, 315);
        MuoviTwips(Txt(8), 7180, 60, 4560, 315);
        for (int n : {7, 8}) {
            QPalette p = Txt(n)->palette();
            p.setColor(QPalette::Base, ColoreDaNumero(impostazioni().glColoreEvidenza));
            Txt(n)->setPalette(p);
            Txt(n)->setProperty("vestraRicerca", true);
        }
        ClickMese(6);
        m_caricamento = true;
        m_estendi = true;
        ClickMese(7, true);
        m_caricamento = true;
    }
}

void EleAppun::ApplicaLayout(bool didascalia)
{
    if (didascalia)
        setWindowTitle(QStringLiteral("(") + percorsi().gsOperatore + QStringLiteral(") GESTIONE APPUNTAMENTI          Layout: ")
                       + m_nomeLayout + QString(15, QLatin1Char(' ')) + formatDate(oggi(), QStringLiteral("Long Date")));
    for (int i = 0; i <= 16; ++i) {
        const int v = int(ValoreNumerico(m_colonne.mid(i, 1)));
        const bool prima = m_caricamento;
        // Raised while the box is set, then put back to its earlier value and not simply lowered,
        // so a caller that is still loading stays so.
        m_caricamento = true;
        impostaBox(m_chkColonna[size_t(i)], v);
        m_caricamento = prima;
        m_griglia->setColumnHidden(i, v <= 0);
    }
    // Columns 17 to 19 are the list's own.
    for (int i = 17; i < NumeroColonneElencoAppuntamenti; ++i)
        m_griglia->setColumnHidden(i, true);
    for (int i = 0; i < 4; ++i)
        impostaBox(m_chkQuali[size_t(i)], int(ValoreNumerico(m_quali.mid(i, 1))));
    m_cmbTel->setCurrentIndex(m_telefoni);
    // The telephone count changes the report file only when all clients are printed, so its choice
    // is hidden with a single client.
    m_cmbTel->setVisible(m_clienteApertura == 0);
    m_lbTel->setVisible(m_clienteApertura == 0);
}

// A change of box 0 shows box 1 when box 0 is ticked or greyed and hides it otherwise. Hiding does
// not clear box 1: CostruisciElenco() still passes its value on.
void EleAppun::ClickQuali(int i)
{
    if (i == 0)
        m_chkQuali[1]->setVisible(valoreBox(m_chkQuali[0]) >= 1);
    CostruisciElenco();
}

// Turns the choices on screen into options, has the list built and then has it read back sorted.
// If the build fails the model is not touched and the grid keeps the rows it had.
void EleAppun::CostruisciElenco()
{
    BusyCursor attesa;
    Sessione& s = sessione();
    s.gyRicalcola = 0;
    const QDate inizio = dataGruppo(0);
    const QDate fine = dataGruppo(1);
    // A date that cannot be read, such as 31/02/2024, leaves the limit as it was before.
    if (inizio.isValid())
        m_inizio = dayNumber(inizio);
    if (fine.isValid())
        m_fine = dayNumber(fine);
    // A period typed back to front is turned round for the build; the boxes keep what was typed.
    if (m_inizio > m_fine)
        std::swap(m_inizio, m_fine);
    OpzioniElencoAppuntamenti o;
    o.clienteApertura = m_clienteApertura;
    o.cliente = m_clienteFinestra;
    o.inizio = m_inizio;
    o.fine = m_fine;
    o.anniMesi = AnniMesiSelezionati(m_selezionati, m_didascalie, m_primoMese);
    for (int i = 0; i < 4; ++i)
        o.quali[size_t(i)] = valoreBox(m_chkQuali[size_t(i)]);
    if (m_clienteApertura == 0) {
        // With a single client box 7 holds the client code and box 8 the name, so they must not go
        // out as province and locality.
        o.provincia = Txt(7)->text();
        o.localita = Txt(8)->text().trimmed();
    }
    o.orario = orario();
    ++m_numeroBuild;
    try {
        const EsitoElencoAppuntamenti e = CostruisciElencoAppuntamenti(o);
        m_righe = e.righe;
    } catch (const ErroreDati& e) {
        // The wait cursor is released before the message, which waits for the user.
        attesa.release();
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        return;
    }
    OrdinaElenco();
}

// Reads the list already built, without building it again. Kind box 3 is passed here as well,
// ticked and greyed counting alike, so the reading and not only the build depends on it.
void EleAppun::OrdinaElenco()
{
    if (m_colonnaOrdine < 0)
        return;
    m_ordine = OrdineElencoAppuntamenti(m_colonnaOrdine, m_verso);
    try {
        m_modello->imposta(LeggiElencoAppuntamenti(m_colonnaOrdine, m_verso, valoreBox(m_chkQuali[3]) != 0), orario());
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
    }
}

// The left button sets direction 1 and any other button 2, so a second click with the same button
// keeps the direction. With no rows the click is ignored.
void EleAppun::OrdinaColonna(int colonna, Qt::MouseButton pulsante)
{
    if (m_righe == 0 || colonna < 0)
        return;
    m_colonnaOrdine = ColonnaOrdineValida(colonna);
    m_verso = pulsante == Qt::LeftButton ? 1 : 2;
    OrdinaElenco();
}

// ---- Period and month strip ------------------------------------------------------------

QDate EleAppun::dataGruppo(int gruppo) const
{
    // Group 0 uses boxes 1 to 3 and group 1 boxes 4 to 6. A blank or impossible part gives an
    // invalid QDate, which the callers test before use.
    const int b = gruppo * 3 + 1;
    const QString testo = Txt(b)->text().trimmed() + QLatin1Char('/') + Txt(b + 1)->text().trimmed() + QLatin1Char('/')
                          + Txt(b + 2)->text().trimmed();
    return QDate::fromString(testo, QStringLiteral("d/M/yyyy"));
}

void EleAppun::scriviGruppo(int gruppo, const QDate& d)
{
    const int b = gruppo * 3 + 1;
    Txt(b)->setText(d.toString(QStringLiteral("dd")));
    Txt(b + 1)->setText(d.toString(QStringLiteral("MM")));
    Txt(b + 2)->setText(d.toString(QStringLiteral("yyyy")));
}

// Starts from today when the boxes hold no valid date. From 01/03/2024 a step of -1 gives
// 29/02/2024. The list is not built here: the new date counts at the next CostruisciElenco().
void EleAppun::SpostaData(int gruppo, int passo)
{
    QDate d = dataGruppo(gruppo);
    if (!d.isValid())
        d = oggi();
    const bool prima = m_caricamento;
    m_caricamento = true;
    scriviGruppo(gruppo, d.addDays(passo));
    m_caricamento = prima;
}

// gdtData gives the calendar its starting day, today if the boxes hold no valid date. Afterwards
// the month marks are removed, because the period no longer comes from the strip.
void EleAppun::Calendario(int gruppo)
{
    Sessione& s = sessione();
    QDate d = dataGruppo(gruppo);
    if (!d.isValid())
        d = oggi();
    s.gdtData = dayNumber(d);
    Datario::mostra(this);
    m_caricamento = true;
    DataDefault(CampiPeriodo{Txt(1), Txt(2), Txt(3), Txt(4), Txt(5), Txt(6)}, gruppo, 0);
    m_selezionati.fill(false);
    pittaMesi();
    m_caricamento = false;
}

void EleAppun::pittaMesi()
{
    for (int k = 1; k <= 12; ++k) {
        QPalette p = m_lbMese[size_t(k)]->palette();
        p.setColor(QPalette::Window, m_selezionati[size_t(k - 1)] ? kMeseSelezionato : kMeseLibero);
        m_lbMese[size_t(k)]->setPalette(p);
    }
}

// Marks month k, writes the resulting period into the date boxes and rebuilds the list, unless
// m_caricamento was on at entry. The flag is read first because the method changes it itself: it
// ends with m_caricamento and m_estendi both false, and a caller that is still loading must raise
// them again.
void EleAppun::ClickMese(int k, bool estendi)
{
    BusyCursor attesa;
    const bool caricando = m_caricamento;
    vestra::ClickMese(m_selezionati, k, estendi || m_estendi);
    pittaMesi();
    if (const auto periodo = PeriodoMesi(m_selezionati, m_didascalie)) {
        m_caricamento = true;
        scriviGruppo(0, periodo->first);
        scriviGruppo(1, periodo->second);
    }
    if (!caricando)
        CostruisciElenco();
    m_caricamento = false;
    m_estendi = false;
}

double EleAppun::GiornoApertura() const
{
    return GiornoAgenda(m_oggi, m_inizio, m_fine);
}

// The agenda opens through a hook, and nothing opens if none is set. gyRicalcola is cleared before
// and read after, so the list is rebuilt only on a request made meanwhile.
void EleAppun::ApriAgenda()
{
    Sessione& s = sessione();
    s.glDataDa = int(GiornoApertura());
    s.gyRicalcola = 0;
    if (menuHooks().apriAgenda)
        menuHooks().apriAgenda(this);
    if (s.gyRicalcola)
        CostruisciElenco();
}

void EleAppun::Uscita()
{
    // Closing a visible dialog ends in done(), so geometry and session are dealt with there.
    close();
}

// ---- Keys, resize, close ------------------------------------------------------------------

bool EleAppun::campoUsabile(int n) const
{
    // isVisibleTo() asks whether the box would show along with the window, so boxes in a hidden
    // panel are passed over even before the window itself is on screen.
    const QLineEdit* t = m_txt[size_t(n)];
    return t && t->isEnabled() && t->isVisibleTo(this) && !t->isReadOnly();
}

// Goes round boxes 1 to 18 in either direction and gives up after 18 steps, so it ends even if
// none is usable. With a single client boxes 7 and 8 are locked: if 9 to 18 are hidden, Down from
// box 6 reaches box 1.
void EleAppun::campoSuccessivo(int passo)
{
    int n = m_campoCorrente;
    for (int prove = 0; prove < 18; ++prove) {
        n += passo;
        if (n > 18)
            n = 1;
        if (n < 1)
            n = 18;
        if (campoUsabile(n)) {
            m_campoCorrente = n;
            m_txt[size_t(n)]->setFocus();
            return;
        }
    }
}

bool EleAppun::eventFilter(QObject* o, QEvent* e)
{
    int campo = 0;
    for (int n = 1; n <= 18; ++n)
        if (o == m_txt[size_t(n)])
            campo = n;
    switch (e->type()) {
    case QEvent::FocusIn:
        if (o == m_griglia) {
            // An empty grid does not keep the focus: after the message it goes to box 1, if that
            // is enabled.
            if (m_righe == 0) {
                MsgBox(QStringLiteral("Nessun Appuntamento impostato!"), vbOKOnly + vbCritical,
                       QStringLiteral("RICERCA ANAGRAFICHE"));
                m_campoCorrente = 1;
                if (Txt(1)->isEnabled())
                    Txt(1)->setFocus();
                return false;
            }
            m_grigliaFuoco = true;
        } else if (campo > 0 && CambioFuocoVero(o, e)) {
            m_grigliaFuoco = false;
            m_errore = 0;
            m_campoCorrente = campo;
            m_testoIngresso = m_txt[size_t(campo)]->text().trimmed();
            if (campo == 9)
                m_riga.Codice = int(ValoreNumerico(m_testoIngresso));
        }
        break;
    case QEvent::FocusOut:
        if (o == m_griglia)
            m_grigliaFuoco = false;
        else if (campo > 0 && CambioFuocoVero(o, e)) {
            // A click on "&CONFERMA" has given it the focus before the box
            // hears it is left: what the leave proposes is shown before
            // the confirm stores anything.
            const QString note = Txt(17)->text();
            campoLasciato(campo);
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason
                && QApplication::focusWidget() == m_cmdCli[1] && Txt(17)->text() != note)
                m_propostaDaMostrare = true;
        }
        else if (o == m_griglia2 && !m_pctAzioni->isAncestorOf(QApplication::focusWidget()))
            m_pctAzioni->hide();
        break;
    case QEvent::MouseButtonDblClick:
        if (campo > 0) {
            m_campoCorrente = campo;
            ApriRicercaCampo();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        for (int k = 1; k <= 12; ++k)
            if (o == m_lbMese[size_t(k)]) {
                const auto* me = static_cast<QMouseEvent*>(e);
                // Shift and Ctrl are read at the press and kept in m_estendi until the release,
                // where ClickMese() runs and clears it.
                m_estendi = me->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
                return true;
            }
        if (o == m_cmdR[0] || o == m_cmdCli[0])
            m_saltaUscita = true;
        break;
    case QEvent::MouseButtonRelease:
        for (int k = 1; k <= 12; ++k)
            if (o == m_lbMese[size_t(k)]) {
                ClickMese(k, m_estendi);
                return true;
            }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (m_cmbTipo && o == m_cmbTipo->lineEdit()) {
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                ConfermaColonne();
                return true;
            }
            // Delete is swallowed only when CancellaLayout() returns true; otherwise it edits the
            // text as usual.
            if (k->key() == Qt::Key_Delete && CancellaLayout())
                return true;
            break;
        }
        if (o == m_griglia2 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            ScegliAzione(m_griglia2->currentIndex().row());
            return true;
        }
        // The keys below move between the numbered boxes, so they are left alone when the grid has
        // the focus or the event comes from another widget.
        if (m_grigliaFuoco || o == m_griglia || campo == 0)
            break;
        switch (k->key()) {
        case Qt::Key_Home:
            m_grigliaFuoco = false;
            m_campoCorrente = Txt(1)->isEnabled() ? 1 : 9;
            m_txt[size_t(m_campoCorrente)]->setFocus();
            return true;
        case Qt::Key_F4:
            ApriRicercaCampo();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on box 18 sends a Tab instead, since campoSuccessivo() would go round to box
            // 1.
            if (m_campoCorrente == 18) {
                InviaTab(m_txt[18]);
                return true;
            }
            campoSuccessivo(+1);
            return true;
        case Qt::Key_Down:
            campoSuccessivo(+1);
            return true;
        case Qt::Key_Up:
            campoSuccessivo(-1);
            return true;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void EleAppun::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (isMinimized())
        return;
    int larghezza = 9640, altezza = 4500;
    ImponiDimensioniMinime(this, larghezza, altezza);
    const int barra = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), barra);
    m_pctBase->setGeometry(0, barra, width(), height() - barra);
    // The controls above end at 1230 twips (the colour buttons, 885 + 345) and the grid starts 60
    // twips lower. max() keeps its size from falling to zero or below in a very small window.
    const int top = twipsToPx(1290);
    m_griglia->setGeometry(0, top, std::max(10, m_pctBase->width() - twipsToPx(40)),
                           std::max(10, m_pctBase->height() - top - twipsToPx(40)));
}

int EleAppun::exec()
{
    if (!m_pronta)
        return QDialog::Rejected;
    return QDialog::exec();
}

void EleAppun::done(int r)
{
    // The session's client is put back only if apertura() went through, since an early stop comes
    // before the line that sets it to 0.
    if (m_pronta) {
        SalvaFinestra(this);
        // The opener's client is its own again.
        sessione().glCliCodice = m_clienteChiamante;
    }
    QDialog::done(r);
}

void registraEleAppun()
{
    // The window lives on the stack for the length of exec(), so each opening reads settings and
    // session anew. Without a caller it has no parent, and if it is not ready nothing is shown.
    registraElencoAppuntamenti([](QWidget* chiamante) {
        EleAppun w(chiamante ? chiamante->window() : nullptr);
        if (!w.pronta())
            return;
        w.exec();
    });
}

} // namespace vestra
