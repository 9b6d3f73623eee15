/*
 * Rebuilds the work table WprtAppunt inside one transaction and reads it back in a chosen order.
 * The build writes periodic visits first, then stored appointments, then paired clients; the last
 * step needs the periodic rows and the set of clients already written, so the order matters. One
 * writer object numbers the rows and keeps that set. The month functions at the end turn a strip
 * of twelve labels and its selection into a period and into one year per calendar month, the form
 * in which the build reads its picked months.
 */
#include "agenda/ElencoAppuntamenti.h"

#include <QHash>
#include <QSet>
#include <cmath>

#include "agenda/Appuntamenti.h"
#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"

namespace vestra {

namespace {

// The strip's labels are written from these names and PeriodoMesi finds the month by comparing
// with them, so both ends must share this table.
const char* const kMesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};

// The client columns every query of the build reads first, in this order.
const QString kColonneCliente = QStringLiteral(
    "c.CliCodice, c.CliRagsoc, c.CliIndirizzo, c.CliLocalita, c.CliCap, c.CliProvincia, c.CliTelefono,"
    " c.CliTelefono1, c.CliTelefono2, c.CliAbbinamento, c.CliUltimaVisita");
// Must equal the number of columns listed above: the queries that append their own columns read
// them from this index on.
constexpr int kNumeroColonneCliente = 11;

// Blank texts are stored as one space, not as an empty string or Null.
const QByteArray kBlank(" ");

// A client as the list writes it: texts already in their stored form.
struct ClienteElenco {
    int codice = 0;
    QByteArray ragsoc;
    std::array<QByteArray, 7> testi;   // address, locality, cap, province, three telephones
    double abbinamento = 0;
    qint64 ultimaVisita = 0;
};

// True for an empty or null text as well as for spaces alone; any other character, a tab included,
// counts as content.
bool vuoto(QByteArrayView v)
{
    for (char c : v)
        if (c != ' ')
            return false;
    return true;
}

// A text with content is copied as it is, its outer blanks included.
QByteArray oBlank(QByteArrayView v)
{
    return vuoto(v) ? kBlank : v.toByteArray();
}

// primo is the index of the first client column: 0 when the client opens the SELECT, 1 in the
// paired query, where AbbCliente comes first. Texts are copied, so the client can be kept after
// the reader has moved on.
ClienteElenco leggiCliente(const LetturaVeloce& r, int primo)
{
    ClienteElenco c;
    c.codice = r.integer(primo);
    c.ragsoc = r.bytes(primo + 1).toByteArray();
    // Unlike the seven texts below, an empty name stays empty and does not become a space.
    if (c.ragsoc.isNull())
        c.ragsoc = QByteArray("");
    for (int i = 0; i < 7; ++i)
        c.testi[size_t(i)] = oBlank(r.bytes(primo + 2 + i));
    c.abbinamento = r.real(primo + 9);
    c.ultimaVisita = r.int64(primo + 10);
    return c;
}

struct Azione {
    QByteArray descrizione;   // " " when blank
    QByteArray colore;        // decimal text, " " when none
};

// Serves both reading and writing statements; after a read loop it tells a failure from the plain
// end of the rows.
void controlla(const IstruzioneSqlite& s)
{
    richiedi(s.ok(), s.error());
}

// The filters of an all-clients list, on the client alias "c".
QString filtriCliente(const OpzioniElencoAppuntamenti& o, QVariantList& binds)
{
    QString sql;
    // A list opened for one client looks at the client code alone: the province and locality
    // filters are skipped. clienteApertura only switches this on, the code bound is o.cliente.
    if (o.clienteApertura != 0) {
        sql += QStringLiteral(" AND c.CliCodice = ?");
        binds << o.cliente;
        return sql;
    }
    if (!o.provincia.trimmed().isEmpty()) {
        // The start of the province's code; a province picked or typed
        // whole is the row it names, not a twin stored in another shape.
        std::pair<QString, QVariantList> filtro;
        try {
            filtro = FiltroCodice({QStringLiteral("TabProvincie"), QStringLiteral("Codice")}, QStringLiteral("Clienti"),
                                  QStringLiteral("CliProvincia"), QStringLiteral("c.CliProvincia"), o.provincia);
        } catch (const ErroreDati&) {
            // When the code filter cannot be built because of a data error, the province is still
            // filtered, by the start of the text typed.
            filtro = {QStringLiteral("c.CliProvincia LIKE ? ESCAPE '\\'"),
                      {likePattern(o.provincia.trimmed() + QLatin1Char('*'))}};
        }
        sql += QStringLiteral(" AND ") + filtro.first;
        // Appends the values one by one. They must go in together with their piece of SQL, because
        // placeholders are matched by position only.
        binds << filtro.second;
    }
    if (!o.localita.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND c.CliLocalita LIKE ? ESCAPE '\\'");
        binds << likePattern(o.localita.trimmed() + QLatin1Char('*'));
    }
    return sql;
}

void lega(LetturaVeloce& r, const QVariantList& binds)
{
    for (int i = 0; i < binds.size(); ++i)
        r.bindValue(i, binds.at(i));
}

// Holds one prepared INSERT for the whole build and what the build must remember between its
// steps: the row count, the clients written and the last client handled.
class Scrittore {
public:
    explicit Scrittore(Database& d)
        : m_ins(d, QStringLiteral("INSERT INTO WprtAppunt (PaPrg, PaCodice, PaRagsoc, PaIndirizzo, PaLocalita, PaCap,"
                                  " PaProvincia, PaTelefono, PaTelefono1, PaTelefono2, PaAbbinamento, PaUltimaVisita,"
                                  " PaTipo, PaData, PaCauCod, PaCauDescr, PaColore, PaOrigine, PaStato, PaChiuso,"
                                  " PaDataOra) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
    {
        controlla(m_ins);
    }
    void scrivi(const ClienteElenco& c, QByteArrayView tipo, double data, QByteArrayView cauCod,
                QByteArrayView cauDescr, QByteArrayView colore, QByteArrayView origine, QByteArrayView stato,
                QByteArrayView chiuso, double dataOra)
    {
        // Raised before the bind, so PaPrg runs from 1 in the order of writing, and sorting on it
        // gives back the build order.
        ++righe;
        m_ins.bind(0, righe);
        m_ins.bind(1, c.codice);
        m_ins.bind(2, QByteArrayView(c.ragsoc));
        // Stored order: address, locality, cap, province, telephones.
        for (int i = 0; i < 7; ++i)
            m_ins.bind(3 + i, QByteArrayView(c.testi[size_t(i)]));
        m_ins.bind(10, c.abbinamento);
        m_ins.bind(11, c.ultimaVisita);
        m_ins.bind(12, tipo);
        m_ins.bind(13, data);
        m_ins.bind(14, cauCod);
        m_ins.bind(15, cauDescr);
        m_ins.bind(16, colore);
        m_ins.bind(17, origine);
        m_ins.bind(18, stato);
        m_ins.bind(19, chiuso);
        m_ins.bind(20, dataOra);
        richiedi(m_ins.run(), m_ins);
        // Reached only once the row is in the table; the paired step relies on this set to give no
        // second row to a client already listed.
        scritti.insert(c.codice);
        ultimoCliente = c.codice;
    }
    int righe = 0;
    int ultimoCliente = 0;
    QSet<int> scritti;

private:
    ScritturaVeloce m_ins;
};

// A periodic row already written, kept so that the paired clients can take over its date and
// state.
struct Periodica {
    ClienteElenco cliente;
    double data = 0;
    QByteArray stato;
};

} // namespace

// Opens no transaction of its own: within the build the deletion belongs to the build's
// transaction, alone it is a single statement.
void SvuotaElencoAppuntamenti()
{
    Database& d = db();
    richiedi(d.exec(QStringLiteral("DELETE FROM WprtAppunt")), d);
}

// Nothing is committed before the last step, so an error raised on the way leaves this function
// without reaching the commit.
EsitoElencoAppuntamenti CostruisciElencoAppuntamenti(const OpzioniElencoAppuntamenti& o)
{
    Database& d = db();
    Transaction t(d);
    richiedi(t.active(), d.lastError());
    SvuotaElencoAppuntamenti();
    Scrittore w(d);

    // The catalogue row each code names, by the code rule (a twin stored
    // in the code's own shape first, then its plain shape), read once per
    // code in a build.
    QHash<QByteArray, Azione> azioni;
    // Returns a copy, so a later insertion into the cache cannot disturb a value in use. The key
    // is the code's raw bytes: "A" and "A " are looked up separately, and a code not found is
    // remembered too.
    const auto azione = [&](QByteArrayView codice) -> Azione {
        if (vuoto(codice))
            return {kBlank, kBlank};
        const QByteArray chiave = codice.toByteArray();
        auto it = azioni.constFind(chiave);
        if (it == azioni.cend()) {
            // Seven asterisks stand in the list as the description of a code the catalogue does
            // not hold.
            Azione a{QByteArray("*******"), kBlank};
            const std::optional<RigaTrovata> r =
                TrovaRigaCodice({QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice")}, QString::fromUtf8(chiave),
                                {QStringLiteral("TbaDescrizione"), QStringLiteral("TbaColore")});
            if (r) {
                a.descrizione = oBlank(r->valori.at(0).toString().toUtf8());
                // A Null colour is written as a blank, which keeps it apart from colour 0.
                a.colore = r->valori.at(1).isNull() ? kBlank : QByteArray::number(r->valori.at(1).toLongLong());
            }
            it = azioni.insert(chiave, a);
        }
        return *it;
    };

    // Two-digit years without a leading zero: 2025 gives "25" and 2005 gives "5". The template's
    // year mark is turned into text the same way below, so the two compare equal.
    const auto marcaInizio = QByteArray::number(dateFromDayNumber(o.inizio).year() % 100);
    const auto marcaFine = QByteArray::number(dateFromDayNumber(o.fine).year() % 100);
    QVector<Periodica> periodiche;
    bool qualcheMese = false;
    for (int anno : o.anniMesi)
        qualcheMese = qualcheMese || anno > 0;

    // Periodic visits: the clients whose plan marks a picked month, with
    // their templates of that month (any day of it in 1900).
    if (o.quali[0] >= 1 && qualcheMese) {
        struct Modello {
            double data;
            QByteArray azione;
            qint64 anno;
        };
        QHash<int, QVector<Modello>> modelli;   // client -> templates in date order
        {
            QString sql = QStringLiteral("SELECT ApCliente, ApData, ApAzione, ApAnno FROM Appuntamenti"
                                         " WHERE ApData >= ? AND ApData < ? AND ApDelete < 'S'");
            // Half-open range from 01/01/1900 up to, but not including, 01/01/1901.
            QVariantList b{GiornoModello(1), GiornoModello(12) + 31};
            if (o.clienteApertura != 0) {
                sql += QStringLiteral(" AND ApCliente = ?");
                b << o.cliente;
            }
            // The date order within a client is kept in the lists built here, and so in the order
            // its rows are written.
            sql += QStringLiteral(" ORDER BY ApCliente, ApData, ApAzione");
            LetturaVeloce r(d, sql);
            lega(r, b);
            while (r.next())
                modelli[r.integer(0)].append({r.real(1), r.bytes(2).toByteArray(), r.int64(3)});
            controlla(r);
        }
        QVector<QPair<ClienteElenco, QByteArray>> clienti;   // client, plan
        {
            QVariantList b;
            // LIKE only narrows the clients to those with some mark; the exact month is tested
            // later. SQLite's LIKE ignores the case of plain letters by default, hence the
            // upper-casing of the plan when it is read.
            const QString sql = QStringLiteral("SELECT ") + kColonneCliente
                                + QStringLiteral(", c.CliVisite FROM Clienti c WHERE c.CliVisite LIKE '%S%'")
                                + filtriCliente(o, b) + QStringLiteral(" ORDER BY c.CliCodice");
            LetturaVeloce r(d, sql);
            lega(r, b);
            while (r.next())
                clienti.append({leggiCliente(r, 0), r.bytes(kNumeroColonneCliente).toByteArray().toUpper()});
            controlla(r);
        }
        // Goes by calendar month, not by position in the strip, so a strip that crosses the new
        // year writes January's rows before December's.
        for (int n = 1; n <= 12; ++n) {
            const int anno = o.anniMesi[size_t(n - 1)];
            if (anno <= 0)
                continue;
            // The row is dated the first of the month in the picked year, while the template's own
            // date in 1900 goes to PaDataOra. For March 2025 this is 01/03/2025.
            const double data = dayNumber(QDate(anno, n, 1));
            const double primo = GiornoModello(n);
            // December has no following template month, so its end is its first day plus 31.
            const double dopo = n == 12 ? GiornoModello(12) + 31 : GiornoModello(n + 1);
            for (const auto& [c, piano] : clienti) {
                // The nth character of the plan is month n: "NNSNNNNNNNNN" marks March. A plan
                // shorter than n counts as not marked.
                if (piano.size() < n || piano.at(n - 1) != 'S')
                    continue;
                bool trovato = false;
                const auto it = modelli.constFind(c.codice);
                if (it != modelli.cend()) {
                    for (const Modello& m : *it) {
                        if (m.data < primo || m.data >= dopo)
                            continue;
                        trovato = true;
                        const QByteArray anno2 = QByteArray::number(m.anno);
                        // A template whose year mark equals the year of either end of the period
                        // is "C". With a period inside 2025, mark 25 gives "C" and mark 24 a
                        // blank.
                        const QByteArray stato = anno2 == marcaInizio || anno2 == marcaFine ? "C" : " ";
                        const QByteArray codice = vuoto(m.azione) ? kBlank : m.azione;
                        const Azione a = azione(m.azione);
                        // The state goes into PaChiuso as well, which is how the reading without
                        // closed rows leaves out the "C" ones.
                        w.scrivi(c, " ", data, codice, a.descrizione, a.colore, " ", stato, stato, m.data);
                        periodiche.append({c, data, stato});
                    }
                }
                // A month marked in the plan without any template still gets one row, with no
                // intervention, so the visit is not lost from the list.
                if (!trovato) {
                    w.scrivi(c, " ", data, kBlank, kBlank, kBlank, " ", " ", " ", primo);
                    periodiche.append({c, data, kBlank});
                }
            }
        }
    }

    // Stored appointments of the period, each with its state's kind.
    if (o.quali[2] >= 1) {
        // The end is exclusive and one day later, so appointments at any time of the last day are
        // taken. The order of this list is start, end, the template limit, then the client
        // filters, as in the SQL.
        QVariantList b{o.inizio, o.fine + 1};
        QString sql = QStringLiteral("SELECT ") + kColonneCliente
                      + QStringLiteral(", a.ApData, a.ApAzione, a.ApNote, a.ApStato, s.Tipo"
                                       " FROM Appuntamenti a INNER JOIN tabStatiApp s ON a.ApStato = s.Codice"
                                       " INNER JOIN Clienti c ON a.ApCliente = c.CliCodice"
                                       " WHERE a.ApData >= ? AND a.ApData < ? AND a.ApDelete < 'S' AND a.ApData >= ?");
        b << 367.0;   // a template is never an appointment
        if (o.quali[3] == 0)
            sql += QStringLiteral(" AND s.Tipo <> 'C'");
        sql += filtriCliente(o, b);
        sql += QStringLiteral(" ORDER BY a.ApData, a.ApCliente, a.ApAzione");
        LetturaVeloce r(d, sql);
        lega(r, b);
        const int k = kNumeroColonneCliente;
        while (r.next()) {
            const ClienteElenco c = leggiCliente(r, 0);
            const double apData = r.real(k);
            // Without times the date is cut to its day. The tolerance comes first, so a whole day
            // stored a hair below its number is not cut to the day before.
            const double data = o.orario ? apData : std::floor(apData + kTolleranzaData);
            // The appointment's note takes the place of the description, and the kind of its state
            // goes into PaChiuso. The temporary texts live until the call returns, so they must
            // not be moved into view variables ahead of it.
            w.scrivi(c, "S", data, QByteArrayView(oBlank(r.bytes(k + 1))), QByteArrayView(oBlank(r.bytes(k + 2))),
                     kBlank, "S", QByteArrayView(oBlank(r.bytes(k + 3))), QByteArrayView(oBlank(r.bytes(k + 4))),
                     apData);
        }
        controlla(r);
    }

    // Paired clients: those sharing a visit group with a periodic row's
    // client, once each, when they have no row yet.
    if (o.quali[1] >= 1 && !periodiche.isEmpty()) {
        // Read whole before any paired row is written; a client can belong to several groups and
        // then appears under each.
        QHash<int, QVector<ClienteElenco>> gruppi;   // AbbCliente -> members
        QVariantList b;
        QString sql = QStringLiteral("SELECT v.AbbCliente, ") + kColonneCliente
                      + QStringLiteral(" FROM AbbVisite v INNER JOIN Clienti c ON c.CliAbbinamento = v.Abbinamento");
        if (o.clienteApertura != 0) {
            sql += QStringLiteral(" WHERE v.AbbCliente = ?");
            b << o.cliente;
        }
        sql += QStringLiteral(" ORDER BY v.AbbCliente, v.rowid, c.CliCodice");
        LetturaVeloce r(d, sql);
        lega(r, b);
        while (r.next())
            gruppi[r.integer(0)].append(leggiCliente(r, 1));
        controlla(r);
        // Goes in the order the periodic rows were written, so a paired client takes the date and
        // state of the first row that leads to it.
        for (const Periodica& p : periodiche) {
            const auto it = gruppi.constFind(p.cliente.codice);
            if (it == gruppi.cend())
                continue;
            const double primo = GiornoModello(dateFromDayNumber(p.data).month());
            for (const ClienteElenco& c : *it) {
                // Set ahead of the skip, so the last client returned by the build may be one that
                // got no paired row here.
                w.ultimoCliente = c.codice;
                // This also leaves out the periodic row's own client, and a client written by the
                // line below is not repeated by a later row.
                if (w.scritti.contains(c.codice))
                    continue;
                w.scrivi(c, " ", p.data, kBlank, kBlank, kBlank, "A", p.stato, p.stato, primo);
            }
        }
    }

    richiedi(t.commit(), d);
    return {w.righe, w.ultimoCliente};
}

int ColonnaOrdineValida(int colonna)
{
    // Only the upper end is handled: 18 becomes 0, while -1 comes back as -1 and is brought to 0
    // by OrdineElencoAppuntamenti.
    return colonna > 17 ? 0 : colonna;
}

QString OrdineElencoAppuntamenti(int colonna, int verso)
{
    // The direction holds for the first column only; the tie-breaking columns stay ascending.
    // Column 3 with verso 1 gives "ORDER BY PaCodice ASC, PaData", and any verso other than 1 is
    // descending.
    const QString v = verso == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // The index follows the first eighteen columns of the SELECT in LeggiElencoAppuntamenti; a
    // column moved there must be moved here too.
    static const char* const kOrdini[18][2] = {
        {"PaPrg", ""},
        {"PaOrigine", ", PaAbbinamento, PaData, PaRagsoc"},
        {"PaAbbinamento", ", PaData, PaRagsoc"},
        {"PaCodice", ", PaData"},
        {"PaRagsoc", ", PaData"},
        {"PaIndirizzo", ", PaData"},
        {"PaCap", ", PaAbbinamento, PaData, PaRagsoc"},
        {"PaLocalita", ", PaAbbinamento, PaData, PaRagsoc"},
        {"PaProvincia", ", PaAbbinamento, PaData, PaRagsoc"},
        {"PaTelefono", ""},
        {"PaTelefono1", ""},
        {"PaTelefono2", ""},
        {"PaUltimaVisita", ", PaAbbinamento, PaData, PaLocalita"},
        {"PaData", ", PaAbbinamento, PaLocalita, PaRagsoc"},
        {"PaCauCod", ", PaAbbinamento, PaData, PaRagsoc"},
        {"PaCauDescr", ", PaAbbinamento, PaData, PaRagsoc"},
        {"PaStato", ", PaAbbinamento, PaData, PaOrigine, PaRagsoc"},
        {"PaTipo", ", PaAbbinamento, PaData, PaOrigine, PaRagsoc"},
    };
    const int c = colonna < 0 ? 0 : ColonnaOrdineValida(colonna);
    return QStringLiteral("ORDER BY ") + QLatin1String(kOrdini[c][0]) + v + QLatin1String(kOrdini[c][1]);
}

QVector<RigaElencoAppuntamento> LeggiElencoAppuntamenti(int colonna, int verso, bool chiusi)
{
    Database& d = db();
    QString sql = QStringLiteral("SELECT PaPrg, PaOrigine, PaAbbinamento, PaCodice, PaRagsoc, PaIndirizzo, PaCap,"
                                 " PaLocalita, PaProvincia, PaTelefono, PaTelefono1, PaTelefono2, PaUltimaVisita,"
                                 " PaData, PaCauCod, PaCauDescr, PaStato, PaTipo, PaColore, PaChiuso, PaDataOra"
                                 " FROM WprtAppunt ");
    // Drops the periodic and paired rows marked "C" and the appointments whose state is of kind
    // "C".
    if (!chiusi)
        sql += QStringLiteral("WHERE PaChiuso <> 'C' ");
    sql += OrdineElencoAppuntamenti(colonna, verso);
    LetturaVeloce r(d, sql);
    QVector<RigaElencoAppuntamento> righe;
    while (r.next()) {
        RigaElencoAppuntamento x;
        x.Prg = r.integer(0);
        x.Origine = r.text(1);
        x.Abbinamento = r.real(2);
        x.Codice = r.integer(3);
        x.Ragsoc = r.text(4);
        x.Indirizzo = r.text(5);
        x.Cap = r.text(6);
        x.Localita = r.text(7);
        x.Provincia = r.text(8);
        x.Telefono = r.text(9);
        x.Telefono1 = r.text(10);
        x.Telefono2 = r.text(11);
        x.UltimaVisita = r.integer(12);
        x.Data = r.real(13);
        x.CauCod = r.text(14);
        x.CauDescr = r.text(15);
        x.Stato = r.text(16);
        x.Tipo = r.text(17);
        x.Colore = r.text(18);
        x.Chiuso = r.text(19);
        x.DataOra = r.real(20);
        righe.append(std::move(x));
    }
    // Checked before returning, so a read broken halfway is not handed over as a complete list.
    richiedi(r.ok(), r.error());
    return righe;
}

// ---- Month strip ------------------------------------------------------------------

int PrimoMeseStriscia(const QDate& oggi)
{
    // Seven months on, wrapped to 1..12, is the month five months back, which puts today's month
    // at label 6. July gives 14, so 2: February to June are labels 1 to 5.
    const int m = oggi.month() + 7;
    return m > 12 ? m - 12 : m;
}

QStringList DidascalieMesi(const QDate& oggi)
{
    const int primo = PrimoMeseStriscia(oggi);
    const int attuale = oggi.month();
    QStringList r;
    for (int k = 1; k <= 12; ++k) {
        int m = primo + k - 1;
        if (m > 12)
            m -= 12;
        int anno = oggi.year();
        // Labels 1 to 5 lie before today, so a higher month number belongs to last year; labels 7
        // to 12 lie after it, so a lower one belongs to next year. In March 2025 the strip runs
        // from OTT 24 to SET 25, in September 2025 from APR 25 to MAR 26.
        if (k < 6 && m > attuale)
            anno -= 1;
        else if (k >= 7 && m < attuale)
            anno += 1;
        r << QStringLiteral("%1 %2").arg(QLatin1String(kMesi[m - 1])).arg(anno % 100, 2, 10, QLatin1Char('0'));
    }
    return r;
}

int AnnoDidascalia(const QString& didascalia)
{
    // Skips the three letters and the space: "OTT 24" gives 2024. A label without a readable
    // number gives 2000.
    return 2000 + didascalia.mid(4).trimmed().toInt();
}

void ClickMese(std::array<bool, 12>& selezionati, int k, bool estendi)
{
    if (k < 1 || k > 12)
        return;
    // The clicked month is toggled before the others are cleared, so a plain click on a month
    // already selected leaves nothing selected.
    selezionati[size_t(k - 1)] = !selezionati[size_t(k - 1)];
    if (!estendi)
        for (int i = 0; i < 12; ++i)
            if (i != k - 1)
                selezionati[size_t(i)] = false;
    int primo = -1, ultimo = -1;
    for (int i = 0; i < 12; ++i)
        if (selezionati[size_t(i)]) {
            if (primo < 0)
                primo = i;
            ultimo = i;
        }
    // Closes the gaps, so the selection is always one unbroken run: with label 3 selected,
    // extending to 6 selects 3 to 6. Taking out a month inside the run has no effect, as it is
    // filled again here. With nothing selected primo is -1 and the loop does not start.
    for (int i = primo; i >= 0 && i <= ultimo; ++i)
        selezionati[size_t(i)] = true;
}

std::optional<std::pair<QDate, QDate>> PeriodoMesi(const std::array<bool, 12>& selezionati,
                                                   const QStringList& didascalie)
{
    int primo = -1, ultimo = -1;
    for (int i = 0; i < 12; ++i)
        if (selezionati[size_t(i)]) {
            if (primo < 0)
                primo = i;
            ultimo = i;
        }
    // No period when nothing is selected or the labels are fewer than twelve, as they are indexed
    // by position below.
    if (primo < 0 || didascalie.size() < 12)
        return std::nullopt;
    const auto mese = [&](int i) {
        const QString nome = didascalie.at(i).left(3);
        for (int m = 0; m < 12; ++m)
            if (nome == QLatin1String(kMesi[m]))
                return m + 1;
        return 1;
    };
    const QDate inizio(AnnoDidascalia(didascalie.at(primo)), mese(primo), 1);
    const QDate ultimoMese(AnnoDidascalia(didascalie.at(ultimo)), mese(ultimo), 1);
    // The last day is found from the month's length: 01/02/2024 plus 28 days is 29/02/2024.
    return std::make_pair(inizio, ultimoMese.addDays(ultimoMese.daysInMonth() - 1));
}

std::array<int, 12> AnniMesiSelezionati(const std::array<bool, 12>& selezionati, const QStringList& didascalie,
                                        int primoMese)
{
    std::array<int, 12> anni{};
    if (didascalie.size() < 12)
        return anni;
    for (int m = 1; m <= 12; ++m) {
        // The remainder is negative when m comes before primoMese, hence the added 12. With a
        // strip starting in October, January gives -9, then 3, the fourth label.
        const int k = ((m - primoMese) % 12 + 12) % 12;   // label k + 1
        // A month not selected keeps year 0, which the build reads as not picked.
        if (selezionati[size_t(k)])
            anni[size_t(m - 1)] = AnnoDidascalia(didascalie.at(k));
    }
    return anni;
}

double GiornoAgenda(double oggi, double inizio, double fine)
{
    if (oggi >= inizio && oggi <= fine)
        return oggi;
    // Outside the period the middle day is taken: from 45689 to 45716 (February 2025) the middle
    // is 45702.5, rounded to the even 45702, 14/02/2025.
    return std::nearbyint(inizio + std::fabs(fine - inizio) / 2);   // ties to even
}

} // namespace vestra
