#include "services/ui/ListaCli.h"

#include "core/Geometria.h"
#include "core/Globals.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"
#include "core/db/Clienti.h"
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <cmath>

namespace vestra {

namespace {

constexpr int kColonne = 6;
const char* const kTitoli[kColonne] = {"Codice", "Nominativo", "Indirizzo", "Località", "Sqd", "Ch"};
constexpr int kLarghezze[kColonne] = {900, 3700, 3300, 3300, 400, 280};   // twips
constexpr int kCodiceRiservato = 999999999;

QString larghezzaFissa(const QString& s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '), true);
}

} // namespace

// ---- Statement -------------------------------------------------------------------

RicercaNomi sqlRicercaNomi(const QString& testo, bool ancheChiusi, int colonnaOrdine, int versoOrdine)
{
    // Only the apostrophe is a wildcard (any one character); everything else
    // the user typed, "%", "_", "*", "?" and "[" included, is literal.
    QString modello;
    modello.reserve(testo.size() + 4);
    for (const QChar c : testo) {
        if (c == QLatin1Char('\''))
            modello += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            modello += QLatin1Char('\\') + QString(c);
        else
            modello += c;
    }
    modello += QLatin1Char('%');

    RicercaNomi r;
    r.sql = QStringLiteral("SELECT CliCodice, CliRagSoc, CliRagSocEstesa, CliIndirizzo, CliLocalita, CliCategoria, "
                           "CliAbbinamento FROM Clienti WHERE CliRagSoc LIKE ? ESCAPE '\\' ");
    // The bounds of the literal start let the name index serve the search.
    const LikeRange intervallo = likePrefixRange(modello);
    if (intervallo.valid)
        r.sql += QStringLiteral("AND CliRagSoc >= ? AND CliRagSoc < ? ");
    if (!ancheChiusi)
        r.sql += QStringLiteral("AND (CliCategoria IS NULL OR CliCategoria <> 'ZZZZZ') ");
    const QString verso = versoOrdine == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    switch (colonnaOrdine) {
    case 1: r.sql += QStringLiteral("ORDER BY CliRagSoc") + verso; break;
    case 2: r.sql += QStringLiteral("ORDER BY CliIndirizzo") + verso; break;
    case 3: r.sql += QStringLiteral("ORDER BY CliLocalita") + verso; break;
    case 4: r.sql += QStringLiteral("ORDER BY CliRagSocEstesa") + verso; break;
    case 5: r.sql += QStringLiteral("ORDER BY CliCategoria") + verso + QStringLiteral(", CliRagSoc"); break;
    default: r.sql += QStringLiteral("ORDER BY CliRagSoc"); break;
    }
    r.binds << modello;
    if (intervallo.valid)
        r.binds << intervallo.from << intervallo.to;
    return r;
}

DisposizioneLista calcolaDisposizioneLista(int righeGriglia, int altezzaRiga, int altezzaLabel, int altezzaBottone,
                                           int larghezzaArea, int altezzaArea, int posX, int posY)
{
    DisposizioneLista d;
    const bool stretta = larghezzaArea < 13000;
    d.righeVisibili = righeGriglia;
    if (righeGriglia > 40)
        d.righeVisibili = stretta ? 34 : 40;
    const int spessoreLinea = 1;
    d.altezzaGriglia = (altezzaRiga + 3 * spessoreLinea) * d.righeVisibili + 50;
    if (stretta)
        d.altezzaGriglia += altezzaRiga + 20;
    d.altezzaNecessaria = d.altezzaGriglia + altezzaLabel + altezzaBottone + 20;
    d.posY = posY;
    if (d.altezzaNecessaria >= altezzaArea - d.posY)
        d.posY = altezzaArea - d.altezzaNecessaria - 210;
    if (d.altezzaNecessaria >= altezzaArea) {
        d.posY = 0;
        d.altezzaNecessaria = altezzaArea - 220;
    }
    d.larghezza = std::min(12320, larghezzaArea - 40);
    d.left = posX;
    if (d.left + d.larghezza > larghezzaArea)
        d.left = larghezzaArea - d.larghezza - 30;
    return d;
}

// ---- Model -------------------------------------------------------------------------

int ModelloListaCli::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_righe.size());
}

int ModelloListaCli::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColonne;
}

QVariant ModelloListaCli::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_righe.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_righe.at(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == 4)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == 5)
            return QVariant::fromValue(Qt::AlignCenter);
    }
    return QVariant();
}

QVariant ModelloListaCli::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColonne)
        return QString::fromUtf8(kTitoli[section]);
    return QAbstractTableModel::headerData(section, o, role);
}

void ModelloListaCli::svuota()
{
    beginResetModel();
    m_righe = {QStringList{QString()}};
    endResetModel();
}

void ModelloListaCli::aggiungi(const QStringList& celle)
{
    const int n = static_cast<int>(m_righe.size());
    beginInsertRows(QModelIndex(), n, n);
    m_righe.append(celle);
    endInsertRows();
}

void ModelloListaCli::rimuovi(int riga)
{
    if (riga < 0 || riga >= m_righe.size())
        return;
    beginRemoveRows(QModelIndex(), riga, riga);
    m_righe.removeAt(riga);
    endRemoveRows();
}

// ---- Window ------------------------------------------------------------------------

ListaCli::ListaCli(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ListaCli"));
    setModal(true);
    setWindowTitle(QStringLiteral("  Elenco Clienti: selezione"));

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setWordWrap(true);

    m_modello = new ModelloListaCli(this);
    m_griglia = new QTableView(this);
    m_griglia->setObjectName(QStringLiteral("Grid1"));
    m_griglia->setModel(m_modello);
    m_griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_griglia->verticalHeader()->hide();
    m_griglia->horizontalHeader()->setSectionsClickable(false);
    m_griglia->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < kColonne; ++c)
        m_griglia->setColumnWidth(c, twipsToPx(kLarghezze[c]));
    m_griglia->horizontalHeader()->viewport()->installEventFilter(this);
    m_griglia->installEventFilter(this);
    connect(m_griglia, &QTableView::doubleClicked, this, [this] { ConfermaCliente(); });

    m_check = new QCheckBox(QStringLiteral("Anche chiusi"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    // toggled also fires when a caller ticks the box: the guard tells a
    // caller's preset from the user's click.
    connect(m_check, &QCheckBox::toggled, this, [this] {
        if (G().gfListaCliAttiva) {
            CercaNomi(m_testoRicerca);
            DisponiFinestra();
        }
        G().gfListaCliAttiva = true;
    });

    m_esci = new QPushButton(QStringLiteral("&USCITA"), this);
    m_esci->setObjectName(QStringLiteral("Command1"));
    m_esci->setFocusPolicy(Qt::NoFocus);
    m_esci->setAutoDefault(false);
    connect(m_esci, &QPushButton::clicked, this, [this] { Esci(); });

    // Designed places; DisponiFinestra sets the rest.
    MuoviTwips(m_check, 120, 0, 2200, 300);
    MuoviTwips(m_esci, 2500, 0, 9000, 400);

    registraListaCli(this);
}

ListaCli::~ListaCli() = default;

ListaCli* ListaCli::istanza()
{
    static QPointer<ListaCli> unica;
    if (!unica) {
        unica = new ListaCli();
        unica->m_label->clear();
    }
    registraListaCli(unica);
    return unica;
}

void ListaCli::setPlPosX(double x)
{
    m_plPosX = static_cast<int>(std::lround(x));
}

void ListaCli::setPlPosY(double y)
{
    m_plPosY = static_cast<int>(std::lround(y));
}

int ListaCli::Rows() const
{
    return m_modello->rowCount() + 1;
}

QString ListaCli::TextMatrix(int riga, int colonna) const
{
    if (riga == 0)
        return colonna >= 0 && colonna < kColonne ? QString::fromUtf8(kTitoli[colonna]) : QString();
    if (riga < 1 || riga > m_modello->rowCount())
        return QString();
    return m_modello->riga(riga - 1).value(colonna);
}

int ListaCli::CercaNomi(const QString& testoDato)
{
    QString testo = testoDato;
    if (testo.trimmed().isEmpty())
        return 0;
    BusyCursor clessidra;
    const int taglio = testo.indexOf(QStringLiteral(" >"));
    if (taglio >= 0)
        testo = testo.left(taglio);
    m_modello->svuota();
    m_testoRicerca = testo;

    Globali& g = G();
    const RicercaNomi r = sqlRicercaNomi(testo, m_check->isChecked(), m_colonnaOrdine, m_versoOrdine);
    g.gsSQL = r.sql;
    int conta = 0;
    QSqlQuery q = Database::current().query(r.sql, r.binds);
    if (q.isActive()) {
        while (q.next()) {
            ++conta;
            const QVariant codice = q.value(0);
            const QVariant nome = q.value(1);
            const QString estesa = ValoreTesto(q.value(2), QStringLiteral(" "));
            const QString indirizzo = ValoreTesto(q.value(3), QStringLiteral(" "));
            const QString localita = ValoreTesto(q.value(4), QStringLiteral(" "));
            const QString categoria = ValoreTesto(q.value(5), QStringLiteral(" "));
            if (conta == 1) {
                g.glCliCodice = static_cast<int>(std::llround(ValoreNumerico(codice)));
                RecCliente& c = g.gCliente;
                c.CliCodice = g.glCliCodice;
                c.CliRagsoc = larghezzaFissa(nome.toString(), 35);
                c.CliRagsocEstesa = larghezzaFissa(estesa, 35);
                c.CliIndirizzo = larghezzaFissa(indirizzo, 35);
                c.CliLocalita = larghezzaFissa(localita, 35);
                c.NomeVisualizzato = c.CliRagsoc.trimmed();
                if (!c.CliRagsocEstesa.trimmed().isEmpty())
                    c.NomeVisualizzato += QStringLiteral(" >") + c.CliRagsocEstesa.trimmed();
                c.CliAbbinamento = static_cast<int>(std::llround(ValoreNumerico(q.value(6))));
            }
            m_modello->aggiungi({
                QString::number(static_cast<qlonglong>(std::llround(ValoreNumerico(codice)))).rightJustified(9),
                nome.isNull() ? QString() : nome.toString(),
                indirizzo,
                localita,
                estesa,
                categoria == QStringLiteral("ZZZZZ") ? QStringLiteral("X") : QString(),
            });
        }
        q.finish();
        if (m_modello->rowCount() > 1)
            m_modello->rimuovi(0);
    }
    return conta;
}

void ListaCli::clickIntestazione(int x, int pulsante)
{
    QHeaderView* h = m_griglia->horizontalHeader();
    const int colonna = h->logicalIndexAt(x);
    G().glGrigliaA = colonna;
    if (colonna < 0)
        return;
    // A press close to a column border is not a sort request.
    const int sinistra = h->sectionViewportPosition(colonna);
    const int larghezza = h->sectionSize(colonna);
    if (pxToTwips(x - sinistra) < 40 || pxToTwips(sinistra + larghezza - x) < 50)
        return;
    m_colonnaOrdine = colonna;
    m_versoOrdine = pulsante;
    if (colonna == 0)
        return;
    if (colonna == m_ultimaColonnaOrdine && pulsante == m_ultimoVersoOrdine)
        return;
    m_ultimaColonnaOrdine = colonna;
    m_ultimoVersoOrdine = pulsante;
    CercaNomi(m_testoRicerca);
    DisponiFinestra();
}

void ListaCli::PulisciSceltaCliente()
{
    Globali& g = G();
    g.glCliCodice = 0;
    g.gCliente.CliCodice = 0;
    g.gCliente.CliRagsoc = larghezzaFissa(QString(), 35);
    g.gCliente.CliRagsocEstesa = larghezzaFissa(QString(), 35);
    g.gCliente.CliIndirizzo = larghezzaFissa(QString(), 35);
    g.gCliente.CliLocalita = larghezzaFissa(QString(), 35);
    g.gCliente.NomeVisualizzato.clear();
}

void ListaCli::ConfermaCliente()
{
    PulisciSceltaCliente();
    QModelIndex corrente = m_griglia->currentIndex();
    const int riga = corrente.isValid() ? corrente.row() : 0;
    m_griglia->setCurrentIndex(m_modello->index(riga, 0));
    const QString cella = TextMatrix(riga + 1, 0).trimmed();
    const int codice = static_cast<int>(std::llround(ValoreNumerico(cella)));
    if (codice == 0)
        return;
    G().glCliCodice = codice;
    G().gCliente.CliCodice = codice;
    if (codice != kCodiceRiservato)
        LeggiCliente(codice);
    accept();
}

void ListaCli::Esci()
{
    PulisciSceltaCliente();
    QDialog::reject();
}

void ListaCli::reject()
{
    // Escape and the window's close box leave as the exit button does.
    Esci();
}

void ListaCli::AzzeraUltimoOrdinamento()
{
    m_ultimaColonnaOrdine = 0;
    m_ultimoVersoOrdine = 0;
}

void ListaCli::DisponiFinestra()
{
    const Globali& g = G();
    const int altezzaLabel = m_label->text().isEmpty() ? 0 : HeightTwips(m_label);
    const int altezzaRiga = pxToTwips(m_griglia->verticalHeader()->defaultSectionSize());
    const int altezzaBottone = HeightTwips(m_esci);
    const DisposizioneLista d = calcolaDisposizioneLista(Rows(), altezzaRiga, altezzaLabel, altezzaBottone,
                                                         g.giLarghezzaArea, g.giAltezzaArea, m_plPosX, m_plPosY);
    m_plPosY = d.posY;

    setWindowTitle(m_plTitolo.trimmed().isEmpty() ? QStringLiteral("  Elenco Clienti: selezione") : m_plTitolo);
    m_plTitolo.clear();

    // The inner height is what the window needs; the outer frame comes on top.
    const int altezzaInterna = d.altezzaNecessaria + 40;
    move(twipsToPx(d.left), twipsToPx(d.posY));
    resize(twipsToPx(d.larghezza) - (frameGeometry().width() - width()), twipsToPx(altezzaInterna));
    setProperty("_vestraTwL", d.left);
    setProperty("_vestraTwT", d.posY);

    const int larghezzaInterna = pxToTwips(width());
    if (altezzaLabel > 0)
        MuoviTwips(m_label, 20, 0, larghezzaInterna - 40, altezzaLabel);
    m_label->setVisible(altezzaLabel > 0);
    MuoviTwips(m_griglia, 20, altezzaLabel + 10, larghezzaInterna - 40, d.altezzaGriglia);
    const int sinistraBottone = LeftTwips(m_esci);
    const int topBottone = d.altezzaNecessaria - altezzaBottone + 20;
    MuoviTwips(m_esci, sinistraBottone, topBottone, larghezzaInterna - sinistraBottone - 20, altezzaBottone);
    MuoviTwips(m_check, LeftTwips(m_check), topBottone + 60, WidthTwips(m_check), HeightTwips(m_check));
}

void ListaCli::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    AzzeraUltimoOrdinamento();
    DisponiFinestra();
    if (m_plRiga == 0)
        m_plRiga = 1;
    const int riga = std::min(m_plRiga, m_modello->rowCount()) - 1;
    if (riga >= 0) {
        m_griglia->setCurrentIndex(m_modello->index(riga, 0));
        m_griglia->selectRow(riga);
    }
    G().gfListaCliAttiva = true;
    m_griglia->setFocus();
}

void ListaCli::hideEvent(QHideEvent* e)
{
    AzzeraUltimoOrdinamento();
    m_label->clear();
    QDialog::hideEvent(e);
}

void ListaCli::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && !isActiveWindow()) {
        AzzeraUltimoOrdinamento();
        m_label->clear();
    }
    QDialog::changeEvent(e);
}

bool ListaCli::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_griglia->horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        int pulsante = 0;
        switch (me->button()) {
        case Qt::LeftButton: pulsante = 1; break;
        case Qt::RightButton: pulsante = 2; break;
        case Qt::MiddleButton: pulsante = 4; break;
        default: return false;
        }
        clickIntestazione(static_cast<int>(me->position().x()), pulsante);
        return true;
    }
    if (o == m_griglia && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            ConfermaCliente();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
