/*
 * Fills a database with a synthetic book that depends only on the sizes and seed it is given.
 * genera writes the reference tables, rates, unit values, clients, mandates and movements in one
 * transaction, in that order, because each stage reads what earlier ones kept in memory: the
 * rates, the products with their values, and the holder and product of each mandate. A single
 * generator feeds those stages, so adding or removing one draw changes everything drawn after it;
 * the optional last stages use generators of their own. generaAgenda is a second step with its own
 * transaction and needs the clients already stored. Inside genera errors travel as thrown QStrings
 * and come out as a false result with a message.
 */
#include "book/Book.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <variant>
#include <vector>

#include "movements/EditorMovimenti.h"
#include "platform/db/Database.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"

namespace vestra::book {

namespace {
// The book's own causal codes; the standard ones (opening balances, plus
// and minus values...) are the program's own list. Each action is one of
// its type's (the causal editor's list); the signs are the book's own.
const Causale kCausaliProprie[] = {
    {"VER", "VERSAMENTO", "+", "V", 0},
    {"PRE", "PRELIEVO", "-", "P", 10},
    {"TRI", "TRASFERIMENTO IN ENTRATA", "+", "T", 20},
    {"TRU", "TRASFERIMENTO IN USCITA", "-", "T", 20},
    {"SWI", "SWITCH IN ENTRATA", "+", "S", 30},
    {"SWU", "SWITCH IN USCITA", "-", "S", 30},
    {"CED", "CEDOLA", "N", "Y", 90},
    {"CEV", "CEDOLA A RIDUZIONE VERSATO", "N", "Y", 91},
    {"REI", "REINVESTIMENTO CEDOLA", "+", "R", 60},
    {"RET", "RETTIFICA QUOTE", "N", "V", 0},
};
// The pension causals of option causaliFondi: subsequent and additional
// deposits.
const Causale kCausaliFondi[] = {
    {"VES", "VERSAMENTO SUCCESSIVO", "+", "V", 1},
    {"VEA", "VERSAMENTO AGGIUNTIVO", "+", "V", 2},
};
// The codes the movements are drawn from, by the index the draws give.
const char* const kCausaliEstratte[] = {"VER", "PRE", "TRI", "TRU", "SWI", "SWU",
                                        "PM+", "PM-", "CED", "CEV", "REI", "RET"};

// Looks in the book's own list first, then in the program's standard list, so an own code wins
// over a standard one with the same name. PM+ and PM- are found only by the second search. The
// thrown QString is the type genera catches. The reference must stay valid after the call, because
// genera keeps its address for the whole run.
const Causale& causaleDi(const char* codice)
{
    for (const Causale& c : kCausaliProprie)
        if (std::strcmp(c.codice, codice) == 0)
            return c;
    for (const Causale& c : causaliStandard())
        if (std::strcmp(c.codice, codice) == 0)
            return c;
    throw QStringLiteral("no causal %1").arg(QString::fromLatin1(codice));
}
} // namespace

// Gives the book's own causals followed by the standard ones. The pension causals of kCausaliFondi
// are not included, even though a book built with causaliFondi writes them too.
std::vector<Causale> causali()
{
    std::vector<Causale> l(std::begin(kCausaliProprie), std::end(kCausaliProprie));
    const std::span<const Causale> standard = causaliStandard();
    l.insert(l.end(), standard.begin(), standard.end());
    return l;
}

// A fine of 0 makes the generators end the book on 31 December 2025.
Dimensioni Dimensioni::piccolo()
{
    Dimensioni d;
    d.clienti = 40;
    d.mandati = 160;
    d.movimenti = 4000;
    d.prodotti = 60;
    d.dateIndici = 800;
    d.monete = 6;
    d.giorniCambi = 1200;
    d.squadre = 2;
    d.fine = 0;
    return d;
}

// Three digits give product codes P001 to P024. The eight heavy mandates all belong to client 1
// and share 120 movements, 15 each, starting between one and three years before the end.
Dimensioni Dimensioni::prova(int fine)
{
    Dimensioni d;
    d.clienti = 8;
    d.mandati = 40;
    d.movimenti = 600;
    d.prodotti = 24;
    d.cifreProdotto = 3;
    d.dateIndici = 120;
    d.monete = 2;
    d.giorniCambi = 400;
    d.squadre = 1;
    d.fine = fine;
    d.mandatiClientePesante = 8;
    d.movimentiClientePesante = 120;
    d.anniClientePesante = 3;
    return d;
}

// With no weekly products, each product gets all ten business days. Ten business days reach
// further back than the ten calendar days of rates, so the oldest unit values are converted with
// the first rate held.
Dimensioni Dimensioni::soloProdotti(int prodotti)
{
    Dimensioni d;
    d.clienti = 10;
    d.mandati = 10;
    d.movimenti = 100;
    d.prodotti = prodotti;
    d.dateIndici = 10;
    d.quotaSettimanali = 0;
    d.giorniCambi = 10;
    d.squadre = 0;
    return d;
}

// The 7300 days of rates are 20 years of 365 days, matching the 20 years the heavy client's
// mandates may go back. A mandate starting on the very earliest day falls one day before the first
// rate and takes that first rate.
Dimensioni Dimensioni::clientePesante()
{
    Dimensioni d;
    d.clienti = 300;
    d.mandati = 2000;
    d.movimenti = 150000;
    d.prodotti = 300;
    d.dateIndici = 5220;          // 20 years of business days
    d.quotaSettimanali = 0;
    d.giorniCambi = 7300;
    d.mandatiClientePesante = 60;
    d.movimentiClientePesante = 8000;
    d.anniClientePesante = 20;
    return d;
}

// The last three sizes are read by generaAgenda, not by genera. Of the 50000 appointments, 300 go
// to the crowded week and 49700 are spread over five years.
Dimensioni Dimensioni::agenda()
{
    Dimensioni d;
    d.clienti = 5000;
    d.mandati = 5000;
    d.movimenti = 20000;
    d.prodotti = 100;
    d.dateIndici = 260;
    d.giorniCambi = 400;
    d.monete = 2;
    d.appuntamenti = 50000;
    d.modelliVisita = 20000;
    d.gruppiVisita = 500;
    return d;
}

namespace {

// A small deterministic generator (splitmix64): the same seed gives the same
// book on every platform and library version.
class Rng
{
public:
    explicit Rng(std::uint64_t s) : s_(s) {}
    std::uint64_t next()
    {
        std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2 to the power
    // -53. The result is at least 0 and always below 1, so prob(1) always holds and prob(0) never
    // does.
    double uniforme() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Both ends are included and hi must not be below lo, since hi = lo - 1 would divide by zero.
    // A range of one value still uses up a draw.
    int intero(int lo, int hi) { return lo + int(next() % std::uint64_t(hi - lo + 1)); }   // [lo, hi]
    bool prob(double p) { return uniforme() < p; }
    // The sum of twelve uniform draws has mean 6 and variance 1, so taking 6 away gives a nearly
    // normal figure between -6 and 6. It always consumes twelve draws, and it avoids the standard
    // library's distributions, whose sequences differ between implementations.
    double normale()
    {
        double s = 0;
        for (int i = 0; i < 12; ++i)
            s += uniforme();
        return s - 6;
    }

private:
    std::uint64_t s_;
};

const char* const kMonete[] = {"USD", "GBP", "CHF", "JPY", "SEK", "NOK", "DKK", "CAD", "AUD", "NZD",
                               "HKD", "SGD", "CNY", "INR", "BRL", "MXN", "ZAR", "TRY", "PLN", "CZK",
                               "HUF", "RON", "BGN", "ISK", "KRW", "IDR", "THB", "MYR", "PHP", "ILS",
                               "CLP", "COP", "PEN", "ARS", "EGP", "SAR", "AED", "TWD", "KZT", "UAH"};
// Runs parallel to kMonete, so both lists must keep the same order and length. A rate is units of
// the currency for one euro, and values are divided by it: 110 USD at 1.10 are 100 euros.
const double kCambiBase[] = {1.10, 0.86, 0.95, 160.0, 11.3, 11.6, 7.46, 1.50, 1.65, 1.80,
                             8.60, 1.46, 7.80, 92.0, 5.90, 19.0, 20.5, 35.0, 4.30, 25.0,
                             390.0, 4.97, 1.96, 150.0, 1450.0, 17000.0, 38.0, 5.10, 61.0, 4.00,
                             1000.0, 4300.0, 4.10, 950.0, 52.0, 4.10, 4.00, 35.0, 480.0, 44.0};

// peso is the category's share of the products, used in a cumulative draw. A tipo of "S" marks an
// account, whose units can be kept equal to its amount.
struct Categoria {
    const char* codice;
    const char* descrizione;
    const char* tipo;
    double peso;
};
// The weights add up to 1. The position of a row matters as well as its code: classeCategoria and
// classeDellaCategoria choose by index, so a row moved or inserted here must be followed there.
const Categoria kCategorie[] = {
    {"AZI", "FONDI AZIONARI", "T", 0.35}, {"OBB", "FONDI OBBLIGAZIONARI", "T", 0.25},
    {"BIL", "FONDI BILANCIATI", "T", 0.2}, {"MON", "MONETARI", "T", 0.08},
    {"POL", "POLIZZE UNIT LINKED", "N", 0.1}, {"CCO", "CONTI E DEPOSITI", "S", 0.02},
};

const char* const kCognomi[] = {"ROSSI", "RUSSO", "FERRARI", "ESPOSITO", "BIANCHI", "ROMANO", "COLOMBO",
                                "RICCI", "MARINO", "GRECO", "BRUNO", "GALLO", "CONTI", "DE LUCA", "MANCINI",
                                "COSTA", "GIORDANO", "RIZZO", "LOMBARDI", "MORETTI", "BARBIERI", "FONTANA",
                                "SANTORO", "MARIANI", "RINALDI", "CARUSO", "FERRARA", "GALLI", "MARTINI",
                                "LEONE", "LONGO", "GENTILE", "MARTINELLI", "VITALE", "LOMBARDO", "SERRA"};
const char* const kNomiM[] = {"MARCO", "LUCA", "GIUSEPPE", "ANDREA", "FRANCESCO", "ALESSANDRO", "PAOLO",
                              "STEFANO", "GIOVANNI", "ROBERTO", "MATTEO", "DAVIDE", "ANTONIO", "SERGIO"};
const char* const kNomiF[] = {"GIULIA", "FRANCESCA", "CHIARA", "SARA", "LAURA", "ELENA", "ANNA",
                              "MARIA", "SILVIA", "VALENTINA", "PAOLA", "ROBERTA", "MARTA", "CRISTINA"};
struct Luogo {
    const char* localita;
    const char* cap;
    const char* prov;
};
const Luogo kLuoghi[] = {{"MILANO", "20121", "MI"}, {"TORINO", "10121", "TO"}, {"BERGAMO", "24121", "BG"},
                         {"BRESCIA", "25121", "BS"}, {"VERONA", "37121", "VR"}, {"PADOVA", "35121", "PD"},
                         {"BOLOGNA", "40121", "BO"}, {"FIRENZE", "50122", "FI"}, {"ROMA", "00184", "RM"},
                         {"COMO", "22100", "CO"}, {"MONZA", "20900", "MB"}, {"VARESE", "21100", "VA"}};
const char* const kVie[] = {"VIA ROMA", "VIA GARIBALDI", "CORSO ITALIA", "VIA MAZZINI", "VIA DANTE",
                            "PIAZZA DUOMO", "VIA VERDI", "VIA CAVOUR", "VIALE EUROPA", "VIA MARCONI"};

template <size_t N, typename T>
constexpr int len(const T (&)[N]) { return int(N); }

// A product as the later stages need it. giorni and valori run in parallel, one value for each
// day, and moneta and categoria are indexes into the constant tables rather than codes.
struct Prodotto {
    QString codice;
    int moneta = -1;            // -1 euro, else index into kMonete
    int categoria = 0;
    std::vector<int> giorni;    // unit-value days, ascending
    std::vector<double> valori; // unit value in the product's currency
    // Gives the last value dated on or before the day, or the first value for a day earlier than
    // them all. With values on days 100 and 107, day 105 takes the one of day 100 and day 90 takes
    // it too. The days must be ascending and there must be at least one value.
    double valoreAl(int giorno) const
    {
        auto it = std::upper_bound(giorni.begin(), giorni.end(), giorno);
        if (it == giorni.begin())
            return valori.front();
        return valori[size_t(it - giorni.begin() - 1)];
    }
};

// One prepared statement run once per row. Failures to prepare or to run are thrown, so the stages
// of genera need no check after each row.
class Scrittore
{
public:
    Scrittore(Database& db, const QString& sql) : st_(db, sql)
    {
        if (!st_.ok())
            throw st_.error();
    }
    template <typename... A>
    void riga(const A&... a)
    {
        // The comma fold binds from left to right, so the arguments must come in the order of the
        // placeholders and match them in number. A code that a WHERE NOT EXISTS tests is therefore
        // passed a second time at the end.
        int i = 0;
        (st_.bind(i++, a), ...);
        if (!st_.run())
            throw st_.error();
    }

private:
    ScritturaVeloce st_;
};

// Many rows per INSERT statement: the per-statement cost dominates a bulk
// load of millions of small rows. The rows of a block are kept until it is
// written; the last, shorter block goes row by row.
class ScrittoreMultiplo
{
public:
    // Prepares the statement twice, for a full block and for a single row. A block binds colonne
    // times righePerBlocco parameters, which must stay within the engine's limit for one
    // statement: the 17 columns of a movement in blocks of 50 make 850.
    ScrittoreMultiplo(Database& db, const QString& testa, int colonne, int righePerBlocco = 100)
        : colonne_(colonne), blocco_(righePerBlocco), st_(db, sql(testa, blocco_)), una_(db, sql(testa, 1))
    {
        if (!st_.ok())
            throw st_.error();
        if (!una_.ok())
            throw una_.error();
        valori_.reserve(size_t(colonne_ * blocco_));
    }
    // Only puts the values aside until a block is full, so an error in a row may surface some rows
    // later. Each call must pass exactly colonne_ values, of types the variant can hold.
    template <typename... A>
    void riga(const A&... a)
    {
        (valori_.push_back(Valore(a)), ...);
        // The equality is enough because whole rows are added, so the count cannot step over the
        // block size.
        if (int(valori_.size()) == colonne_ * blocco_) {
            for (int i = 0; i < int(valori_.size()); ++i)
                std::visit([&](const auto& v) { st_.bind(i, v); }, valori_[size_t(i)]);
            if (!st_.run())
                throw st_.error();
            valori_.clear();
        }
    }
    // Has to be called after the last row: nothing else writes an unfinished block, and its rows
    // would be lost. With blocks of 50, 120 rows go out as two blocks and 20 single inserts. With
    // nothing pending it does nothing.
    void chiudi()
    {
        for (size_t r = 0; r < valori_.size(); r += size_t(colonne_)) {
            for (int i = 0; i < colonne_; ++i)
                std::visit([&](const auto& v) { una_.bind(i, v); }, valori_[r + size_t(i)]);
            if (!una_.run())
                throw una_.error();
        }
        valori_.clear();
    }

private:
    using Valore = std::variant<int, double, QString>;
    // Three columns and two rows give "(?, ?, ?), (?, ?, ?)" after VALUES. There must be at least
    // one column.
    QString sql(const QString& testa, int righe) const
    {
        const QString una = QStringLiteral("(") + QStringLiteral("?, ").repeated(colonne_ - 1) + QStringLiteral("?)");
        QString s = testa + QStringLiteral(" VALUES ");
        for (int i = 0; i < righe; ++i)
            s += (i ? QStringLiteral(", ") : QString()) + una;
        return s;
    }
    // colonne_ and blocco_ must stay declared before the two statements. Members are initialised
    // in order of declaration, and sql() reads colonne_ while st_ and una_ are being built.
    int colonne_;
    int blocco_;
    ScritturaVeloce st_;
    ScritturaVeloce una_;
    std::vector<Valore> valori_;
};

double cent(double x) { return std::round(x * 100) / 100; }

// Mandates of the team: none without members.
int mandatiDellaSquadra(const Dimensioni& d)
{
    if (d.membriSquadra <= 0)
        return 0;
    // The heavy client's mandates are taken out first and the team gets at most what is left. With
    // 100 mandates, 60 of them heavy and 50 asked for the team, it receives 40.
    return std::max(0, std::min(d.mandatiSquadra, d.mandati - std::min(d.mandatiClientePesante, d.mandati)));
}
// Kind of mandate m when kinds are digits: three in ten securities with
// coupons, one in ten an account, the rest funds.
char tipoMandato(int m)
{
    // The kind follows from the mandate's number alone, without a draw. The mandate stage and the
    // movement stage can therefore each work it out and agree on which mandates have coupons.
    const int r = m % 10;
    return r == 3 || r == 6 || r == 9 ? '1' : r == 7 ? '4' : '0';
}
// From 50 to 145 in steps of 5: mandate 23 gives 50 + 3 * 5 = 65. The same figure goes on the
// mandate and on each of its coupons, so the two match.
double rataCedola(int m) { return 50.0 + (m % 20) * 5; }

// The code of sub-category s (1-based) of category c when categories are split.
QString codiceCategoria(int c, int s, int sotto)
{
    // With three sub-categories the second of the equities is AZI2. With one or none the plain
    // code is used and s is ignored.
    const QString base = QString::fromLatin1(kCategorie[c].codice);
    return sotto <= 1 ? base : base + QString::number(s);
}
// Total class of a category: bonds and money "1", equities and balanced
// "2", policies and accounts "3".
int classeCategoria(int c)
{
    // One entry for each row of kCategorie, in the same order.
    static const int classi[] = {2, 1, 2, 1, 3, 3};
    return classi[c];
}
double mill(double x) { return std::round(x * 1000) / 1000; }
// A good/bad class of category c's kind from a drawn class n (1-8).
int classeDellaCategoria(int c, int n)
{
    // The index is the position in kCategorie. An equity fund with n = 8 gets 4 + 8 % 3 = 6, a
    // bond fund with the same n gets 1 + 8 % 3 = 3.
    switch (c) {
    case 0: return 4 + n % 3;            // equity funds: 4, 5, 6
    case 1: return 1 + n % 3;            // bond funds: 1, 2, 3
    case 2: return n % 2 ? 4 : 6;        // balanced
    case 4: return n % 2 ? 7 : 8;        // policies, pension funds
    default: return 1;                   // money market, accounts
    }
}
// The category's Tipo: the funds' "T" becomes "N" when the book asks.
QString tipoCategoria(const Categoria& c, const Dimensioni& d)
{
    const QString tipo = QString::fromLatin1(c.tipo);
    return d.fondiTipoN && tipo == QLatin1String("T") ? QStringLiteral("N") : tipo;
}

} // namespace

// Returns true only once everything is committed. The summary is built in a local copy and handed
// over after the commit, so a failed run leaves the caller's riepilogo untouched; errore is
// written only on failure. Both pointers may be null.
bool genera(Database& db, const Dimensioni& d, Riepilogo* riepilogo, QString* errore)
{
    Rng rng(d.seme);
    Riepilogo r;
    // The last day of the book, as a day number. Rates, unit values and movements are all counted
    // back from it.
    const int fine = d.fine > 0 ? d.fine : int(dayNumber(QDate(2025, 12, 31)));
    try {
        // The transaction lives inside the try block, so it has already been destroyed when the
        // handler passes the message on. The message itself is safe by then, being carried by the
        // exception.
        Transaction tr(db);
        if (!tr.active())
            throw db.lastError();

        // ---- Causals, categories, statement types ----
        const Causale* estratte[std::size(kCausaliEstratte)] = {};
        {
            // Codes the schema's standard rows may already hold are kept.
            Scrittore c(db, QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                           " SELECT ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM TabCausali WHERE Codice = ?)"));
            for (const Causale& x : kCausaliProprie)
                c.riga(QString::fromLatin1(x.codice), QString::fromLatin1(x.descrizione),
                       QString::fromLatin1(x.segno), QString::fromLatin1(x.tipo), x.azione,
                       QString::fromLatin1(x.codice));
            if (!scriviCausaliStandard(db))
                throw db.lastError();
            // Resolves each drawable code once, so a movement needs only an index. A code missing
            // from both lists stops the run here, before any movement is written.
            for (std::size_t i = 0; i < std::size(kCausaliEstratte); ++i)
                estratte[i] = &causaleDi(kCausaliEstratte[i]);
            if (d.causaliFondi)
                for (const Causale& x : kCausaliFondi)
                    c.riga(QString::fromLatin1(x.codice), QString::fromLatin1(x.descrizione),
                           QString::fromLatin1(x.segno), QString::fromLatin1(x.tipo), x.azione,
                           QString::fromLatin1(x.codice));
            Scrittore k(db, QStringLiteral("INSERT INTO TabCategorie (Codice, Descrizione, Tipo)"
                                           " SELECT ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM TabCategorie WHERE Codice = ?)"));
            if (d.sottoCategorie <= 1) {
                for (const auto& x : kCategorie)
                    k.riga(QString::fromLatin1(x.codice), QString::fromLatin1(x.descrizione), tipoCategoria(x, d),
                           QString::fromLatin1(x.codice));
            } else {
                // Split categories are inserted without a check for codes already present, unlike
                // the plain ones. The colour is worked out from the two positions: the first
                // category's first part gets 0x202020 + 0x10 = 0x202030, stored as decimal text.
                Scrittore kt(db, QStringLiteral("INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale, Colore)"
                                                " VALUES (?, ?, ?, ?, ?)"));
                for (int cat = 0; cat < len(kCategorie); ++cat) {
                    for (int s = 1; s <= d.sottoCategorie; ++s)
                        kt.riga(codiceCategoria(cat, s, d.sottoCategorie),
                                QStringLiteral("%1 %2").arg(QString::fromLatin1(kCategorie[cat].descrizione)).arg(s),
                                tipoCategoria(kCategorie[cat], d), QString::number(classeCategoria(cat)),
                                QString::number(0x202020 * (cat + 1) + 0x10 * s));
                }
            }
            Scrittore t(db, QStringLiteral("INSERT INTO TabTipoEC (Codice, Descrizione, Categoria) VALUES (?, ?, ?)"));
            t.riga(QStringLiteral("FONDI"), QStringLiteral("FONDI COMUNI"), QStringLiteral("AZI"));
            t.riga(QStringLiteral("FONDI"), QStringLiteral("FONDI COMUNI"), QStringLiteral("OBB"));
            t.riga(QStringLiteral("FONDI"), QStringLiteral("FONDI COMUNI"), QStringLiteral("BIL"));
            t.riga(QStringLiteral("POLIZ"), QStringLiteral("POLIZZE"), QStringLiteral("POL"));
            // Named column layouts of the client situation and the pension funds.
            Scrittore l(db, QStringLiteral("INSERT OR IGNORE INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix)"
                                           " VALUES (?, ?, ?, ?)"));
            l.riga(QStringLiteral("Sitxcli"), QStringLiteral("SINTETICO"), QStringLiteral("00010210091416"), 3);
            l.riga(QStringLiteral("Sitxcli"), QStringLiteral("VERSAMENTI"), QStringLiteral("0102030407081009"), 2);
            l.riga(QStringLiteral("Pensioni"), QStringLiteral("BASE"), QStringLiteral("000102030709101820"), 3);
            // Kinds of phone and link, client classifications.
            // Every write is checked: on a full disk the engine may end the
            // transaction by itself, and nothing after may go on as if it held.
            for (const char* tipo : {"TELEFONO", "FAX", "CELLULARE", "UFFICIO"})
                if (!db.exec(QStringLiteral("INSERT OR IGNORE INTO TipiTelefono (Codice) VALUES (?)"),
                             {QString::fromLatin1(tipo)}))
                    throw db.lastError();
            for (const char* tipo : {"CONIUGE", "FIGLIO", "SOCIO"})
                if (!db.exec(QStringLiteral("INSERT OR IGNORE INTO TipiCollegati (Codice) VALUES (?)"),
                             {QString::fromLatin1(tipo)}))
                    throw db.lastError();
            const char* const classi[][3] = {
                {"TabCliAttivita", "IMP", "IMPRENDITORE"},   {"TabCliAttivita", "DIP", "DIPENDENTE"},
                {"TabCliReferenze", "BAN", "BANCA"},         {"TabCliRelazioni", "AMI", "AMICO"},
                {"TabCliRelazioni", "PAR", "PARENTE"},       {"TabCliRiconoscimenti", "FED", "CLIENTE FEDELE"},
            };
            // A table name cannot be a bound parameter, so it is put into the text of the
            // statement; it comes only from the constant list above. The code and description are
            // bound.
            for (const auto& classe : classi)
                if (!db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (Codice, Descrizione) VALUES (?, ?)")
                                 .arg(QString::fromLatin1(classe[0])),
                             {QString::fromLatin1(classe[1]), QString::fromLatin1(classe[2])}))
                    throw db.lastError();
        }

        // ---- Exchange rates: one row per calendar day ----
        const int monete = std::clamp(d.monete, 0, len(kMonete));
        // The + 1 makes the last rate fall on the final day itself: 400 days run from fine - 399
        // to fine.
        const int primoCambio = fine - d.giorniCambi + 1;
        std::vector<std::vector<double>> cambi(static_cast<size_t>(monete));
        {
            ScrittoreMultiplo c(db, QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore)"), 3);
            for (int m = 0; m < monete; ++m) {
                const QString cod = QString::fromLatin1(kMonete[m]);
                auto& v = cambi[size_t(m)];
                v.resize(size_t(d.giorniCambi));
                double x = kCambiBase[m];
                for (int g = 0; g < d.giorniCambi; ++g) {
                    // A random walk in steps of about 0.4 per cent a day. Multiplying by an
                    // exponential keeps the rate above zero. Only the kept copy is rounded to six
                    // decimals; the walk goes on from the unrounded figure.
                    x *= std::exp(0.004 * rng.normale());
                    v[size_t(g)] = std::round(x * 1e6) / 1e6;
                    // Leaves the last currency with rows for its latest days only: with 400 days
                    // and a limit of 30, the first 370 are not written. They are still drawn and
                    // kept in memory, so the rest of the book does not change and conversions
                    // still find a rate.
                    if (m == monete - 1 && d.giorniCambiUltimaMoneta > 0
                        && g < d.giorniCambi - d.giorniCambiUltimaMoneta)
                        continue;
                    c.riga(cod, double(primoCambio + g), v[size_t(g)]);
                    ++r.cambi;
                }
            }
            c.chiudi();
        }
        // A negative index is the euro, at rate 1. A day outside the range takes the nearest end,
        // so movements and unit values older than the first rate still get one.
        auto cambioAl = [&](int m, int giorno) {
            if (m < 0)
                return 1.0;
            const int i = std::clamp(giorno - primoCambio, 0, d.giorniCambi - 1);
            return cambi[size_t(m)][size_t(i)];
        };

        // An account (fixed units) written as the movement editors write it.
        auto contoAdUno = [&d](const Prodotto& pr) {
            // Needs both the option and a category of type "S". It tests the type in the constant
            // table, which fondiTipoN does not alter for accounts.
            return d.quoteComeEditori && std::strcmp(kCategorie[pr.categoria].tipo, "S") == 0;
        };

        // ---- Unit-value days: business days back from the end ----
        std::vector<int> giorniFeriali;
        // Counts business days, not calendar days, so ten of them cover about two weeks. Qt
        // numbers the days from Monday as 1, so 5 and below are working days; public holidays are
        // not left out.
        for (int g = fine; int(giorniFeriali.size()) < d.dateIndici; --g) {
            const int dow = dateFromDayNumber(g).dayOfWeek();
            if (dow <= 5)
                giorniFeriali.push_back(g);
        }
        // The days were collected backwards, while valoreAl searches by halves and needs them
        // ascending.
        std::reverse(giorniFeriali.begin(), giorniFeriali.end());
        std::vector<int> giorniSettimanali;
        for (int g : giorniFeriali)
            if (dateFromDayNumber(g).dayOfWeek() == 5)
                giorniSettimanali.push_back(g);
        // At least one business day is required here. This day is also the earliest start for the
        // mandates of ordinary clients.
        r.primoGiorno = giorniFeriali.front();
        r.ultimoGiorno = fine;

        // ---- Products and their unit values ----
        std::vector<Prodotto> prodotti(static_cast<size_t>(d.prodotti));
        {
            // Unit values go in product order: the index by day is built
            // once they are all in.
            IndiciDifferiti differiti(db, QStringLiteral("Indici"));
            if (!differiti.ok())
                throw differiti.error();
            Scrittore p(db, QStringLiteral(
                "INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, BuoniCattivi) VALUES (?, ?, ?, ?, ?, ?)"));
            ScrittoreMultiplo ind(db, QStringLiteral(
                "INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore, IndMoneta)"), 5);
            for (int i = 0; i < d.prodotti; ++i) {
                Prodotto& pr = prodotti[size_t(i)];
                // Zero-padded to cifreProdotto digits: the seventh product with three digits is
                // P007. The fee percentages further down build the code again in the same way, so
                // the two formats must change together.
                pr.codice = QStringLiteral("P%1").arg(i + 1, d.cifreProdotto, 10, QLatin1Char('0'));
                // Only the first eight currencies are given to products, though rates are written
                // for all those asked for. Without currencies the draw is skipped, so the random
                // sequence differs from that point on.
                pr.moneta = monete > 0 && rng.prob(d.quotaEstere) ? rng.intero(0, std::min(monete, 8) - 1) : -1;
                double u = rng.uniforme();
                pr.categoria = 0;
                // Walks the weights, taking each one off until the draw fits. A draw of 0.70
                // becomes 0.35 after AZI and 0.10 after OBB, which is under BIL's 0.2. If rounding
                // left something over after the last weight, the category would stay 0.
                for (int k = 0; k < len(kCategorie); ++k) {
                    if (u < kCategorie[k].peso) { pr.categoria = k; break; }
                    u -= kCategorie[k].peso;
                }
                // An account's units are its euro amount (the editors do not
                // convert it): with the editors' units it is in euros.
                if (contoAdUno(pr))
                    pr.moneta = -1;
                const QString moneta = pr.moneta < 0 ? QStringLiteral("EUR") : QString::fromLatin1(kMonete[pr.moneta]);
                const int noIndici = rng.prob(0.01) ? 1 : 0;
                QString classe = rng.prob(0.02) ? QStringLiteral("0") : QString::number(rng.intero(1, 8));
                // Replaces the drawn class with one that suits the category. A "0", about one
                // product in fifty, is left as it is.
                if (d.classiDaCategoria && classe != QLatin1String("0"))
                    classe = QString::number(classeDellaCategoria(pr.categoria, classe.toInt()));
                p.riga(pr.codice,
                       QStringLiteral("%1 %2").arg(QString::fromLatin1(kCategorie[pr.categoria].descrizione)).arg(i + 1),
                       moneta, noIndici, codiceCategoria(pr.categoria, 1 + i % std::max(1, d.sottoCategorie), d.sottoCategorie),
                       classe);
                ++r.prodotti;

                // The unit-value window's ordering row, then the values.
                ind.riga(pr.codice, double(kDayNumberOrderingRow), 0.0, 999999999.0, moneta);
                // The ordering row counts among the unit values written, but it is not added to
                // pr.giorni, so valoreAl never returns its figure.
                ++r.indici;
                const auto& giorni = rng.prob(d.quotaSettimanali) ? giorniSettimanali : giorniFeriali;
                pr.giorni = giorni;
                pr.valori.resize(giorni.size());
                // Each product starts between 5 and 50, with its own small drift and a daily swing
                // between 0.4 and 1.4 per cent.
                double x = 5 + 45 * rng.uniforme();
                const double deriva = 0.00015 * rng.normale();
                const double vol = 0.004 + 0.01 * rng.uniforme();
                // An account at the editors' rule has no unit values: every
                // valuation takes its units at 1 (the draws are made all the
                // same, so the rest of the book stays as it was).
                const bool conto = contoAdUno(pr);
                for (size_t g = 0; g < giorni.size(); ++g) {
                    x *= std::exp(deriva + vol * rng.normale());
                    const double v = std::round(x * 10000) / 10000;
                    // Kept in memory before the account test, so an account has values for every
                    // day even though none is written.
                    pr.valori[g] = v;
                    if (conto)
                        continue;
                    // The value is stored in the product's currency and in euros: 12.3456 USD at a
                    // rate of 1.10 is written as 11.2233 euros. For a euro product the rate is 1
                    // and the two are equal.
                    ind.riga(pr.codice, double(giorni[g]), v,
                             std::round(v / cambioAl(pr.moneta, giorni[g]) * 10000) / 10000, moneta);
                    ++r.indici;
                }
            }
            ind.chiudi();
            // Must follow ind.chiudi(), which writes the last unfinished block.
            if (!differiti.rebuild())
                throw differiti.error();
        }

        // ---- Product groups: one per category, with a colour ----
        {
            const struct { const char* categoria; const char* gruppo; const char* nome; int colore; } gruppi[] = {
                {"AZI", "A", "AZIONARI", 255}, {"OBB", "O", "OBBLIGAZIONARI", 32768},
                {"BIL", "B", "BILANCIATI", 16711680}, {"MON", "M", "MONETARI", 8421504},
                {"POL", "P", "POLIZZE", 8388736}, {"CCO", "C", "CONTI", 32896}};
            Scrittore g(db, QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione)"
                                           " SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM TabGruppi WHERE GrpCodice = ?)"));
            Scrittore c(db, QStringLiteral("INSERT INTO ColoriGrp (ColGrp, ColRgb)"
                                           " SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM ColoriGrp WHERE ColGrp = ?)"));
            // Sets the group on products already stored, so this step has to come after the
            // product inserts.
            Scrittore u(db, QStringLiteral("UPDATE TabProdotti SET Gruppo = ? WHERE Categoria = ?"));
            for (const auto& x : gruppi) {
                const QString gr = QString::fromLatin1(x.gruppo);
                g.riga(gr, QString::fromLatin1(x.nome), gr);
                c.riga(gr, x.colore, gr);
                u.riga(gr, QString::fromLatin1(x.categoria));
            }
        }

        // ---- Clients and teams ----
        {
            Scrittore c(db, QStringLiteral(
                "INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliLocalita, CliCap, CliProvincia,"
                " CliSesso, CliCodiceFiscale, CliRagsocEstesa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            // Teams are stored as clients too, with the codes after the last real one: 40 clients
            // and 2 teams give codes 1 to 40 and then 41 and 42. The name and address draws are
            // made for a team as well.
            for (int i = 1; i <= d.clienti + d.squadre; ++i) {
                const bool squadra = i > d.clienti;
                const bool donna = rng.prob(0.45);
                const QString cognome = QString::fromLatin1(kCognomi[rng.intero(0, len(kCognomi) - 1)]);
                const QString nome = QString::fromLatin1(donna ? kNomiF[rng.intero(0, len(kNomiF) - 1)]
                                                               : kNomiM[rng.intero(0, len(kNomiM) - 1)]);
                const Luogo& l = kLuoghi[rng.intero(0, len(kLuoghi) - 1)];
                // Every tenth client belongs to a team. With two teams, client 10 goes to number 2
                // and client 20 to number 1. The holder rows of the mandates repeat this sum and
                // must keep giving the same team.
                const int numeroSquadra = squadra ? i - d.clienti : (d.squadre > 0 && i % 10 == 0 ? (i / 10) % d.squadre + 1 : 0);
                // The tax code is made up: three letters of the surname, three of the first name
                // and the client number in ten digits, as in ROSMAR0000000007. The number keeps it
                // distinct even when two clients share a name.
                c.riga(i,
                       squadra ? QStringLiteral("SQUADRA %1").arg(i - d.clienti) : cognome + QLatin1Char(' ') + nome,
                       QStringLiteral("%1 %2").arg(QString::fromLatin1(kVie[rng.intero(0, len(kVie) - 1)])).arg(rng.intero(1, 150)),
                       QString::fromLatin1(l.localita), QString::fromLatin1(l.cap), QString::fromLatin1(l.prov),
                       squadra ? QStringLiteral("S") : (donna ? QStringLiteral("F") : QStringLiteral("M")),
                       squadra ? QString() : QStringLiteral("%1%2%3").arg(cognome.left(3), nome.left(3)).arg(i, 10, 10, QLatin1Char('0')),
                       numeroSquadra > 0 && !squadra ? QString::number(numeroSquadra) : QString());
                if (squadra)
                    ++r.squadre;
                else
                    ++r.clienti;
            }
        }

        // ---- Mandates and holders ----
        std::vector<int> titolare(static_cast<size_t>(d.mandati));
        std::vector<int> prodottoDi(static_cast<size_t>(d.mandati));
        {
            const int pesanti = std::min(d.mandatiClientePesante, d.mandati);
            const int squadra = mandatiDellaSquadra(d);
            for (int m = 0; m < d.mandati; ++m) {
                // The mandates are dealt in slices: first the heavy client's, then the team
                // members' in turn from client 2, then one for each client in order, and the
                // remainder at random. The movement stage cuts the same slices from the same
                // counts, so the order must agree in both places.
                if (m < pesanti)
                    titolare[size_t(m)] = 1;
                else if (m < pesanti + squadra)
                    titolare[size_t(m)] = 2 + (m - pesanti) % d.membriSquadra;
                else if (m - pesanti - squadra < d.clienti)
                    titolare[size_t(m)] = (m - pesanti - squadra) + 1;   // every client has one
                else
                    titolare[size_t(m)] = rng.intero(1, d.clienti);
            }
            // The members are clients 2 to membriSquadra + 1, the same ones the holders' loop
            // gives the team's mandates to.
            if (d.membriSquadra > 0) {
                Scrittore sq(db, QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) VALUES (?, ?)"));
                for (int c = 2; c <= d.membriSquadra + 1; ++c)
                    sq.riga(1, c);
            }
            Scrittore man(db, QStringLiteral(
                "INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManChiuso) VALUES (?, ?, ?, ?)"));
            std::optional<Scrittore> manCedole;
            if (d.tipiMandatoCifra)
                manCedole.emplace(db, QStringLiteral(
                    "INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManChiuso, ManRata, ManRataImp, ManPeriodo,"
                    " ManTipoPeriodo) VALUES (?, ?, ?, ?, 1, ?, 6, 2)"));
            Scrittore co(db, QStringLiteral(
                "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES (?, ?, ?, ?)"));
            for (int m = 0; m < d.mandati; ++m) {
                // The movement stage builds this code again from the mandate's position; there is
                // no list of codes, so both must use the same base.
                const QString codice = QString::number(100000001 + m);
                // Euro products more often, as in a real book.
                int p = rng.intero(0, d.prodotti - 1);
                // Draws again for half of the foreign picks, and the second draw may be foreign
                // too. If 40 per cent of the products are foreign, about 28 per cent of the
                // mandates end on one: 0.2 kept plus 0.2 * 0.4.
                if (prodotti[size_t(p)].moneta >= 0 && rng.prob(0.5))
                    p = rng.intero(0, d.prodotti - 1);
                prodottoDi[size_t(m)] = p;
                // An open mandate holds a blank closed flag, as the program
                // stores it: any other text ("N" too) reads as closed.
                if (!d.tipiMandatoCifra)
                    man.riga(codice, prodotti[size_t(p)].codice, QStringLiteral("F"), QStringLiteral(" "));
                else if (tipoMandato(m) == '1')   // open: a blank closed flag
                    manCedole->riga(codice, prodotti[size_t(p)].codice, QStringLiteral("1"), QStringLiteral(" "), rataCedola(m));
                else
                    man.riga(codice, prodotti[size_t(p)].codice, QString(QLatin1Char(tipoMandato(m))), QStringLiteral(" "));
                const int t = titolare[size_t(m)];
                // The main holder's row has 0 in CoIntestato. The further rows of the same
                // mandate, for a co-holder or a team, carry the main holder's code there.
                co.riga(codice, t, 0, QStringLiteral(" "));
                if (d.clienti > 1 && rng.prob(d.quotaCointestati)) {
                    int altro = rng.intero(1, d.clienti);
                    // A mandate must not list the same client twice, so a draw that hits the
                    // holder moves on to the next code, wrapping at the end: with 8 clients,
                    // holder 8 gets co-holder 1. This is why at least two clients are required.
                    if (altro == t)
                        altro = t % d.clienti + 1;
                    co.riga(codice, altro, t, QStringLiteral(" "));
                }
                // The team's own client code: with 40 clients and 2 teams, holder 20 gives 40 + 0
                // + 1 = 41.
                if (d.squadre > 0 && t % 10 == 0)
                    co.riga(codice, d.clienti + (t / 10) % d.squadre + 1, t, QStringLiteral(" "));
                ++r.mandati;
            }
        }

        // ---- Movements ----
        {
            ScrittoreMultiplo mv(db, QStringLiteral(
                "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovMonetaImp,"
                " MovImportoMon, MovSpese, MovCommissioni, MovQuote, MovIndice, MovMonetaInd, MovIndiceMon,"
                " MovIndiceCmb, MovTipo, MovPerc1, MovPerc2)"), 17, 50);
            const int pesanti = std::min(d.mandatiClientePesante, d.mandati);
            const long long movPesanti = pesanti > 0 ? std::min<long long>(d.movimentiClientePesante, d.movimenti) : 0;
            const int squadra = mandatiDellaSquadra(d);
            const long long movSquadra = squadra > 0 ? std::min<long long>(d.movimentiSquadra, d.movimenti - movPesanti) : 0;
            // The three shares add up to the requested total: the heavy client is served first,
            // the team from what is left, and the others get the remainder.
            const long long restanti = d.movimenti - movPesanti - movSquadra;
            // May be zero, but it is used as a divisor only in the branch for mandates past the
            // first two slices, which is reached only when there are some.
            const int altri = d.mandati - pesanti - squadra;
            std::optional<ScrittoreMultiplo> cedole;
            if (d.tipiMandatoCifra)
                cedole.emplace(db, QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeStato, CeImporto)"), 4);
            // Runs on without gaps over the whole book, not per mandate. It also decides which
            // deposits become pension ones.
            int codice = 1;
            for (int m = 0; m < d.mandati; ++m) {
                long long n;
                int primo;
                if (m < pesanti) {
                    // An even split, with the remainder going one each to the first mandates: 8000
                    // movements over 60 mandates give 134 to the first 20 and 133 to the other 40.
                    n = movPesanti / pesanti + (m < movPesanti % pesanti ? 1 : 0);
                    primo = fine - 365 * d.anniClientePesante + rng.intero(0, 365 * 2);
                } else if (m < pesanti + squadra) {
                    const int k = m - pesanti;
                    n = movSquadra / squadra + (k < movSquadra % squadra ? 1 : 0);
                    primo = fine - 365 * d.anniClientePesante + rng.intero(0, 365 * 2);
                } else {
                    const int k = m - pesanti - squadra;
                    n = restanti / altri + (k < restanti % altri ? 1 : 0);
                    // A book with less than 200 days of unit values starts
                    // its mandates on its first day.
                    primo = rng.intero(r.primoGiorno, std::max(r.primoGiorno, fine - 200));
                }
                // The start day has already been drawn, so a mandate without movements still takes
                // its draw from the sequence. It gets no coupons either.
                if (n <= 0)
                    continue;
                const Prodotto& pr = prodotti[size_t(prodottoDi[size_t(m)])];
                const QString mandato = QString::number(100000001 + m);
                if (cedole && tipoMandato(m) == '1') {
                    // Half-yearly coupons: those up to the end cashed, the next one to detach.
                    int g = primo + 182;
                    // The loop ends on the first coupon past the last day, which is then written
                    // with state 1. A mandate started 400 days before the end has coupons cashed
                    // 218 and 36 days before it, and one due 146 days after it.
                    for (; g <= fine; g += 182)
                        cedole->riga(mandato, double(g), 2, rataCedola(m));
                    cedole->riga(mandato, double(g), 1, rataCedola(m));
                }
                const QString moneta = pr.moneta < 0 ? QStringLiteral("EUR") : QString::fromLatin1(kMonete[pr.moneta]);
                // An account as the editors write it: units equal to the
                // amount, unit value and rate 1, no fees.
                const bool conto = contoAdUno(pr);
                // The average gap in days. Each real gap is between half and one and a half times
                // this, so dates never go backwards and the last movements land near the end,
                // where they are held to the final day.
                const double passo = double(fine - primo) / double(n);
                const bool chiuso = rng.prob(0.08);
                double quote = 0;
                double giorno = primo;
                for (long long i = 0; i < n; ++i) {
                    const int data = std::min(fine, int(giorno));
                    giorno += passo * (0.5 + rng.uniforme());
                    const double cmb = conto ? 1.0 : cambioAl(pr.moneta, data);
                    const double valore = conto ? 1.0 : pr.valoreAl(data);
                    const double valoreEuro = valore / cmb;
                    int c;   // index into kCausaliEstratte
                    double importo;
                    // A mandate with no units left has to take some in before anything else, so
                    // this is a deposit or an incoming transfer of 5000 to 100000 euros. It is
                    // tested before the closing case: a mandate that is empty at its last movement
                    // is opened again, not closed.
                    if (i == 0 || quote <= 0.001) {
                        c = rng.prob(0.85) ? 0 : 2;
                        importo = cent(1000 * rng.intero(5, 100));
                    } else if (chiuso && i == n - 1) {
                        // The last movement of a closed mandate withdraws all that is held. This
                        // amount is only the starting point, since the units are matched exactly
                        // further down.
                        c = 1;
                        importo = cent(quote * valoreEuro);
                    } else {
                        const double u = rng.uniforme();
                        // The limits are cumulative: 40 per cent deposits, 15 withdrawals, 7 and 6
                        // transfers in and out, and so on down to 2 for the last. The numbers
                        // follow the order of kCausaliEstratte, and so do the tests on c below.
                        c = u < 0.40 ? 0 : u < 0.55 ? 1 : u < 0.62 ? 2 : u < 0.68 ? 3 : u < 0.74 ? 4 : u < 0.79 ? 5
                          : u < 0.84 ? 6 : u < 0.88 ? 7 : u < 0.93 ? 8 : u < 0.95 ? 9 : u < 0.98 ? 10 : 11;
                        importo = cent(500 * rng.intero(1, 40));
                        // Money going out is held to 60 per cent of what the units are worth, so
                        // an ordinary withdrawal cannot empty the mandate.
                        if (c == 1 || c == 3 || c == 5)
                            importo = std::min(importo, cent(quote * valoreEuro * 0.6));
                        // Gains, losses, coupons and reinvestments are small next to deposits: a
                        // draw of 20000 becomes 1000.
                        if (c >= 6 && c <= 10)
                            importo = cent(importo * 0.05);
                    }
                    // With the pension option, two in three later deposits change causal: a
                    // movement code with remainder 1 becomes VES, remainder 2 becomes VEA, and a
                    // multiple of 3 stays VER. The test on the remainder also keeps the index from
                    // reaching -1.
                    const Causale& cau = d.causaliFondi && c == 0 && i > 0 && codice % 3 != 0
                                             ? kCausaliFondi[codice % 3 - 1]
                                             : *estratte[c];
                    // The account test comes after the draw on purpose of order: an account uses
                    // up the same draws as a fund, so the rest of the book is the same with or
                    // without the editors' rule.
                    const bool conSpese = (c == 0 || c == 1) && rng.prob(0.3) && !conto;
                    const double comm = c == 0 && rng.prob(0.2) && !conto ? 5.0 : 0.0;
                    // A function of the amount, not a fixed figure, because the closing search
                    // below tries other amounts and each needs its own fees.
                    auto speseDi = [&](double a) { return conSpese ? cent(a * 0.01) : 0.0; };
                    // The units of an amount: by the editors' rule, from the
                    // figures the row stores, or the amount over the euro
                    // unit value.
                    auto quoteDi = [&](double a) {
                        // 1000 euros at a unit value of 12.5 give 80 units, kept to three
                        // decimals. Fees do not enter this rule.
                        if (!d.quoteComeEditori)
                            return mill(a / valoreEuro);
                        // Seventeen significant digits are enough for a double to be read back
                        // unchanged, so the text and the number always agree.
                        auto cifra = [](double x) { return TestoCifra(QString::number(x, 'g', 17), x); };
                        DatiQuote dq;
                        dq.importo = cifra(a);
                        dq.spese = cifra(speseDi(a));
                        dq.commissioni = cifra(comm);
                        dq.segnoCausale = QString::fromLatin1(cau.segno);
                        dq.monetaImporto = QStringLiteral("EUR");
                        dq.monetaIndice = moneta;
                        dq.cambioImporto = 1;
                        dq.cambioIndice = cmb;
                        dq.valoreQuota = valore;
                        dq.quoteFisse = std::strcmp(kCategorie[pr.categoria].tipo, "S") == 0;
                        return QuoteProposte(dq).value_or(0.0);
                    };
                    double q = 0;
                    const char t = cau.tipo[0];
                    // Causals of type X, Y or R, and those with sign N, move no units. A
                    // reinvestment has sign + but still leaves the holding as it was.
                    if (t != 'X' && t != 'Y' && t != 'R' && cau.segno[0] != 'N')
                        q = quoteDi(importo);
                    if (c == 1 && chiuso && i == n - 1) {
                        // Every unit held goes: by the editors' rule, an
                        // amount they follow from (to the cent when one
                        // does, the nearest first; else to the fewest
                        // decimals that do).
                        const double tenute = mill(quote);
                        if (d.quoteComeEditori && std::fabs(q - tenute) > 1e-9) {
                            const double valoreTenute = tenute * valoreEuro;
                            bool trovato = false;
                            for (int k = 1; k <= 5 && !trovato; ++k)
                                for (int verso : {-1, 1}) {
                                    const double a = cent(importo + verso * k * 0.01);
                                    // The amount must stay above zero, which matters for a very
                                    // small holding. Units have three decimals, so a difference
                                    // under 1e-9 means the same figure.
                                    if (a > 0 && std::fabs(quoteDi(a) - tenute) < 1e-9) {
                                        importo = a;
                                        trovato = true;
                                        break;
                                    }
                                }
                            for (int cifre = 3; cifre <= 9 && !trovato; ++cifre) {
                                const double f = std::pow(10.0, cifre);
                                // Starts again from the exact worth of the units and allows one
                                // more decimal at each turn, from three to nine.
                                const double a = std::round(valoreTenute * f) / f;
                                if (std::fabs(quoteDi(a) - tenute) < 1e-9) {
                                    importo = a;
                                    trovato = true;
                                }
                            }
                        }
                        // Worked out again from the final amount. If no amount gave the units
                        // held, the row still agrees with itself, though a remainder may be left
                        // in the mandate.
                        q = d.quoteComeEditori ? quoteDi(importo) : tenute;
                    }
                    if (cau.segno[0] == '+')
                        quote += q;
                    else if (cau.segno[0] == '-')
                        quote -= q;
                    // Taken only now, because closing a mandate may have changed the amount.
                    const double spese = speseDi(importo);
                    // The amount is paid in euros: its currency is the euro and the
                    // amount in that currency is the same figure (a fund of another
                    // currency shows it through the unit value and its rate).
                    mv.riga(codice++, mandato, QString::fromLatin1(cau.codice), double(data), importo,
                            QStringLiteral("EUR"), importo, spese, comm, q, std::round(valoreEuro * 10000) / 10000,
                            moneta, valore, cmb, QStringLiteral(" "), 0.0, 0.0);
                    ++r.movimenti;
                }
            }
            mv.chiudi();
            if (cedole)
                cedole->chiudi();
        }

        if (d.visitePerCliente > 0) {
            // A generator of its own, with a seed derived from the book's, so asking for visits
            // leaves every other figure of the book as it was.
            Rng rv(d.seme ^ 0x56495349544555ULL);
            QSqlQuery& vis = db.cached(QStringLiteral(
                "INSERT INTO VisiteN (VsCliente, VsData, VsVersato, VsSaldo, VsDataSaldo, VsPercAss, VsPercTir,"
                " VsTipoElenco) VALUES (?, ?, ?, ?, ?, ?, ?, 'TUTTO')"));
            for (int c = 1; c <= d.clienti; ++c) {
                // Between 1 and twice the average less one: an average of 5 gives 1 to 9 visits.
                // Each visit is 30 to 200 days before the previous one, so they are written from
                // the latest backwards.
                const int n = rv.intero(1, 2 * d.visitePerCliente - 1);
                int giorno = fine - rv.intero(0, 60);
                for (int i = 0; i < n; ++i) {
                    const double versato = cent(rv.uniforme() * 200000);
                    const double saldo = cent(versato * (0.9 + rv.uniforme() * 0.3));
                    vis.addBindValue(c);
                    vis.addBindValue(giorno);
                    vis.addBindValue(versato);
                    vis.addBindValue(saldo);
                    vis.addBindValue(giorno - 1);
                    // The gain over the amount paid in, as a percentage: 1000 paid in and a
                    // balance of 1100 give 10. The draw can round to zero, which must not become a
                    // divisor.
                    vis.addBindValue(versato > 0 ? cent((saldo - versato) * 100 / versato) : 0.0);
                    vis.addBindValue(cent(rv.uniforme() * 10 - 3));
                    if (!vis.exec())
                        throw db.lastError() + vis.lastError().text();
                    vis.finish();
                    giorno -= rv.intero(30, 200);
                }
            }
        }

        if (d.percentualiFee) {
            // Separate for the same reason as the visits' generator: the option must not shift the
            // draws of the rest.
            Rng rf(d.seme ^ 0x4645455045524331ULL);
            QSqlQuery& fee = db.cached(QStringLiteral(
                "UPDATE TabProdotti SET Perc1 = ?, Perc2 = ?, Perc3 = ?, Perc4 = ?, PercSpese = ? WHERE Codice = ?"));
            for (int p = 0; p < d.prodotti; ++p) {
                fee.addBindValue(cent(rf.uniforme() * 2));
                fee.addBindValue(rf.prob(0.5) ? 50.0 : 0.0);
                fee.addBindValue(cent(rf.uniforme()));
                fee.addBindValue(0.0);
                fee.addBindValue(rf.prob(0.7) ? 20.0 : 0.0);
                fee.addBindValue(QStringLiteral("P%1").arg(p + 1, d.cifreProdotto, 10, QLatin1Char('0')));
                if (!fee.exec())
                    throw db.lastError() + fee.lastError().text();
                fee.finish();
            }
        }

        if (!tr.commit())
            throw db.lastError();
    } catch (const QString& e) {
        if (errore)
            *errore = e;
        return false;
    }
    if (riepilogo)
        *riepilogo = r;
    return true;
}

} // namespace vestra::book

namespace vestra::book {

// Adds the agenda to a book whose clients are already stored. With no appointments, templates or
// groups asked for it returns true at once, and lunediAffollato is then left unset; otherwise it
// is written only after the commit. Unlike genera, it reports each failure by returning through
// fallito.
bool generaAgenda(Database& db, const Dimensioni& d, int* lunediAffollato, QString* errore)
{
    const auto fallito = [&](const QString& e) {
        if (errore)
            *errore = e;
        return false;
    };
    if (d.appuntamenti <= 0 && d.modelliVisita <= 0 && d.gruppiVisita <= 0)
        return true;
    Rng rng(d.seme ^ 0xA6E9DAULL);
    Transaction t(db);
    if (!t.active())
        return fallito(db.lastError());
    const int fine = d.fine > 0 ? d.fine : int(dayNumber(QDate(2025, 12, 31)));
    // The highest code, taken as the number of clients, so codes are expected to run from 1
    // without gaps. Since genera stores teams as clients, they count here too and can receive
    // appointments.
    const int clienti = db.scalar(QStringLiteral("SELECT MAX(CliCodice) FROM Clienti")).toInt();
    if (clienti <= 0)
        return fallito(QStringLiteral("no clients"));
    if (!db.exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Colore, Tipo) VALUES"
                                " ('A', 'DA FARE', 0, ' '), ('S', 'SOSPESO', 33023, ' '),"
                                " ('C', 'CHIUSO', 8421504, 'C'), ('#', 'TAGLIATO', 12632256, ' ')")))
        return fallito(db.lastError());
    QList<QByteArray> codici;
    {
        ScritturaVeloce az(db, QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES (?, ?, ?)"));
        for (int i = 0; i < 20; ++i) {
            // Codes A10 to A29. They are kept in the list because templates and appointments pick
            // from it by position.
            codici << QByteArray("A") + QByteArray::number(i + 10);
            az.bind(0, QByteArrayView(codici.last()));
            az.bind(1, QByteArrayView(QByteArray("INTERVENTO ") + QByteArray::number(i + 1)));
            az.bind(2, i * 4000);
            if (!az.run())
                return fallito(az.error());
        }
    }
    // Visit plans: three clients in five plan one to three months.
    std::vector<QByteArray> piani(size_t(clienti) + 1);
    {
        ScritturaVeloce pv(db, QStringLiteral("UPDATE Clienti SET CliVisite = ? WHERE CliCodice = ?"));
        for (int c = 1; c <= clienti; ++c) {
            if (!rng.prob(0.6))
                continue;
            QByteArray p(12, ' ');
            // Each turn marks a month at random and the same one can come up twice, so three turns
            // may leave fewer than three months. Position 0 is January: an S at position 4 plans
            // May.
            for (int k = rng.intero(1, 3); k > 0; --k)
                p[rng.intero(0, 11)] = 'S';
            piani[size_t(c)] = p;
            pv.bind(0, QByteArrayView(p));
            pv.bind(1, c);
            if (!pv.run())
                return fallito(pv.error());
        }
    }
    ScritturaVeloce ap(db, QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato,"
                                          " ApCausa, ApDelete, ApAnno, ApAllarm, ApDocumento, ApDurata)"
                                          " VALUES (?, ?, ?, ?, ?, ' ', ?, ?, 0, ' ', ?)"));
    // Every parameter is bound on each call, so nothing carries over from the row before. The date
    // is a day number whose fraction is the time of day, with 0.5 for noon.
    const auto appuntamento = [&](int cliente, double data, const QByteArray& azione, const char* stato,
                                  const char* cancellato, int anno, int durata) {
        ap.bind(0, cliente);
        ap.bind(1, data);
        ap.bind(2, QByteArrayView(azione));
        ap.bind(3, QByteArrayView("NOTA DELL'APPUNTAMENTO"));
        ap.bind(4, QByteArrayView(stato));
        ap.bind(5, QByteArrayView(cancellato));
        ap.bind(6, anno);
        ap.bind(7, durata);
        return ap.run();
    };
    // Templates: a planned month of a planned client, a code of the catalogue.
    for (int i = 0; i < d.modelliVisita; ++i) {
        int c = rng.intero(1, clienti);
        // Tries up to 20 more times to find a client with a plan, and the month below gets 24
        // tries. The limits keep the loops finite; if they run out, the last draw is used even
        // though it is not planned.
        for (int prove = 0; prove < 20 && piani[size_t(c)].isEmpty(); ++prove)
            c = rng.intero(1, clienti);
        int mese = rng.intero(1, 12);
        if (!piani[size_t(c)].isEmpty())
            for (int prove = 0; prove < 24 && piani[size_t(c)].at(mese - 1) != 'S'; ++prove)
                mese = rng.intero(1, 12);
        const int anno = rng.prob(0.3) ? 22 + rng.intero(0, 3) : 0;
        // A template is stored on the first day of its month in 1900, so only the month carries
        // meaning. ApAnno holds 22 to 25 in about three cases in ten and 0 in the others.
        if (!appuntamento(c, dayNumber(QDate(1900, mese, 1)), codici.at(rng.intero(0, 19)), "A", "N", anno, 0))
            return fallito(ap.error());
    }
    // Appointments over five years on the half hours 08:00-22:30.
    const QDate lunedi = dateFromDayNumber(fine - 30).addDays(1 - dateFromDayNumber(fine - 30).dayOfWeek());
    // The Monday of the week that holds the day 30 days before the end. For a book ending on 31
    // December 2025 that is Monday 1 December.
    const int affollato = int(dayNumber(lunedi));
    // The crowded week is served first: with 300 appointments or fewer, none are scattered.
    const int sparsi = std::max(0, d.appuntamenti - 300);
    for (int i = 0; i < sparsi; ++i) {
        const int giorno = rng.intero(fine - 5 * 365, fine);
        // Counted in half hours of the day: 16/48 is 08:00 and 45/48 is 22:30. One in twenty is
        // then moved off the half hour by 1 to 29 minutes.
        double ora = (16 + rng.intero(0, 29)) / 48.0;
        if (rng.prob(0.05))
            ora += rng.intero(1, 29) / 1440.0;
        const double u = rng.uniforme();
        const char* stato = u < 0.1 ? "C" : u < 0.15 ? "S" : "A";
        if (!appuntamento(rng.intero(1, clienti), giorno + ora, codici.at(rng.intero(0, 19)), stato,
                          rng.prob(0.05) ? "S" : "N", 0, rng.intero(0, 3)))
            return fallito(ap.error());
    }
    // The crowded week: 300 appointments, 40 of them on Tuesday at 09:00.
    for (int i = 0; i < std::min(300, d.appuntamenti); ++i) {
        const bool slot = i < 40;
        const int giorno = affollato + (slot ? 1 : rng.intero(0, 4));
        // The first 40 share one moment, 18/48 of Tuesday. The others fall from Monday to Friday,
        // on any of the half hours used above.
        const double ora = slot ? 18 / 48.0 : (16 + rng.intero(0, 29)) / 48.0;
        // The multiplier scatters the clients without a draw: with 5000 clients, the second
        // appointment goes to 1 + 7919 % 5000 = 2920.
        if (!appuntamento(1 + (i * 7919) % clienti, giorno + ora, codici.at(i % 20), "A", "N", 0, i % 3))
            return fallito(ap.error());
    }
    // Pairing groups of 2 to 4 clients.
    {
        ScritturaVeloce abb(db, QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (?, ?)"));
        ScritturaVeloce cli(db, QStringLiteral("UPDATE Clienti SET CliAbbinamento = ? WHERE CliCodice = ?"));
        int prossimo = 1;
        for (int g = 1; g <= d.gruppiVisita && prossimo <= clienti; ++g) {
            const int n = rng.intero(2, 4);
            // Takes every third client, 1, 4, 7 and so on, and never goes back, so a client is in
            // one group at most. The last group may be cut short when the clients run out.
            for (int k = 0; k < n && prossimo <= clienti; ++k, prossimo += 3) {
                abb.bind(0, g);
                abb.bind(1, prossimo);
                cli.bind(0, g);
                cli.bind(1, prossimo);
                // The group is written in both places, its own table and the client's row, which
                // must agree. When one fails, abb.ok() tells which statement has the message.
                if (!abb.run() || !cli.run())
                    return fallito(abb.ok() ? cli.error() : abb.error());
            }
        }
    }
    if (!t.commit())
        return fallito(db.lastError());
    if (lunediAffollato)
        *lunediAffollato = affollato;
    return true;
}

} // namespace vestra::book
