#include "services/valuation/Valutazione.h"

#include <QSqlError>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

OpzioniValutazione OpzioniValutazione::daGlobali(int tipoEC, int segnoIniziale)
{
    OpzioniValutazione o;
    o.cliente = sessione().glCliCodice;
    o.cointestazioni = sessione().gfCointestazioni;
    o.netto = sessione().gsNettoLordo == QLatin1String("N");
    o.mandatiChiusi = impostazioni().gyMandatiChiusi != 0;
    o.saldoIniOggi = sessione().gySaldoIniOggi;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.filtroTipoEC = vestra::filtroTipoEC(tipoEC);
    o.dataA = sessione().glDataA;
    o.segnoIniziale = segnoIniziale;
    o.oggi = oggiGiorno();
    o.indici = OpzioniIndici::daGlobali();
    return o;
}

namespace {

double arrotonda(double v, int decimali)
{
    return roundByFormat(v, decimali);
}

// One mandate being walked.
struct Mandato {
    MandatoValutato m;
    double quotePeriodo = 0;
    bool aperturaPendente = false;
    int primoFlusso = 0;   // flow count when the mandate began
};

class Walker
{
public:
    Walker(const OpzioniValutazione& o, int inizio, int dataVal, EsitoValutazione& e, CacheIndici& indici)
        : o_(o), inizio_(inizio), dataVal_(dataVal), e_(e), indici_(indici) {}

    void inizia(const QString& mandato, const QString& prodotto)
    {
        cur_ = Mandato();
        cur_.m.mandato = mandato;
        cur_.m.prodotto = prodotto;
        cur_.primoFlusso = e_.flussi.count();
    }
    void moneta(const QString& m) { cur_.m.moneta = m; }

    void riga(int data, double importo, double quote, double spese, double commissioni,
              QChar segno, QChar tipo, int azione)
    {
        MandatoValutato& m = cur_.m;
        const bool prima = data < inizio_;
        const double netto = importo - spese - commissioni;
        const bool piu = segno == QLatin1Char('+');
        const bool meno = segno == QLatin1Char('-');

        if (tipo == QLatin1Char('Y')) {            // coupon: never a flow
            if (!prima) {
                m.cedole -= importo;
                if (azione == 91) {
                    m.versatoLordo -= importo;
                    m.versatoNetto -= importo;
                }
            }
            return;
        }
        if (tipo == QLatin1Char('X')) {            // plus/minus amount
            double& s = prima ? m.sommaPlusMinusPrima : m.sommaPlusMinus;
            if (piu)
                s += importo;
            else if (meno)
                s -= importo;
            return;
        }
        if (tipo == QLatin1Char('R'))              // reinvestment
            return;

        if (prima) {
            if (piu)
                m.quotePrima += quote;
            else if (meno)
                m.quotePrima -= quote;
            cur_.aperturaPendente = true;
            m.origine = inizio_ - 1;
            return;
        }

        if (piu)
            cur_.quotePeriodo += quote;
        else if (meno)
            cur_.quotePeriodo -= quote;
        if (cur_.aperturaPendente && haPosizionePrima())
            apertura();
        cur_.aperturaPendente = false;
        if (m.origine == 0)
            m.origine = data;
        const double giorno = data - m.origine + 1;
        const bool trasferimento = tipo == QLatin1Char('T') || tipo == QLatin1Char('S');
        if (piu) {
            if (tipo == QLatin1Char('V')) {
                m.versatoLordo += importo;
                m.versatoNetto += netto;
            } else if (trasferimento) {
                m.trasferitoPLordo += importo;
                m.trasferitoPNetto += netto;
            }
            e_.flussi.add(o_.netto ? netto : importo, giorno);
        } else if (meno) {
            if (tipo == QLatin1Char('P')) {
                m.prelevatoLordo += importo;
                m.prelevatoNetto += netto;
            } else if (trasferimento) {
                m.trasferitoNLordo -= importo;
                m.trasferitoNNetto -= netto;
            }
            e_.flussi.add(o_.netto ? -netto : -importo, giorno);
        }
    }

    void chiudi()
    {
        MandatoValutato& m = cur_.m;
        m.quote = m.quotePrima + cur_.quotePeriodo;
        double saldo = m.quote * indici_.valore(m.prodotto, dataVal_).valore
                       + m.sommaPlusMinus + m.sommaPlusMinusPrima;
        if (m.moneta != o_.indici.codEuro) {
            const double r = indici_.cambio(m.moneta, dataVal_).valore;
            if (r > 0)
                saldo /= r;
        }
        m.saldo = saldo;
        m.tenuto = arrotonda(saldo, 3) >= 0.1 || o_.mandatiChiusi;
        if (!m.tenuto) {
            // Its flows leave the list; the seed sign keeps what it received.
            e_.flussi.truncate(cur_.primoFlusso);
            e_.mandati.push_back(m);
            return;
        }
        if (cur_.aperturaPendente && haPosizionePrima())
            apertura();   // held before the start, no unit row in the period

        const bool n = o_.netto;
        m.investitoEffettivo = n ? m.versatoNetto + m.trasferitoPNetto + m.trasferitoNNetto - m.prelevatoLordo
                                 : m.versatoLordo + m.trasferitoPLordo + m.trasferitoNLordo - m.prelevatoNetto;
        const double versato = n ? m.versatoNetto : m.versatoLordo;
        const double prelevato = n ? m.prelevatoNetto : m.prelevatoLordo;
        const double trasfP = n ? m.trasferitoPNetto : m.trasferitoPLordo;
        const double trasfN = n ? m.trasferitoNNetto : m.trasferitoNLordo;
        TotaliTir& t = e_.totali;
        t.versato += versato;
        t.prelevato += prelevato;
        t.trasferitoP += trasfP;
        t.trasferitoN += trasfN;
        m.baseCalcoloPerc = versato + (trasfP + trasfN > 0 ? trasfP + trasfN : 0);
        m.saldo = arrotonda(m.saldo, 2);
        m.plusMinus = m.saldo - m.saldoIniziale - m.investitoEffettivo;
        t.altro += m.cedole;
        t.valore += m.saldo;
        t.saldo += m.saldoIniziale;
        t.riferimento += m.investitoEffettivo + m.saldoIniziale;
        t.base += m.baseCalcoloPerc + m.saldoIniziale;
        if (m.quote != 0) {
            e_.segno = segnoArrotondato6(m.plusMinus);
            e_.flussi.add(-m.saldo, static_cast<double>(dataVal_) - m.origine + 1);
        }
        e_.mandati.push_back(m);
    }

private:
    bool haPosizionePrima() const
    {
        return arrotonda(cur_.m.quotePrima, 3) != 0 || cur_.m.sommaPlusMinusPrima != 0;
    }

    // Opening value: the units held before the start at the previous day's
    // (or the start day's) unit value, plus the earlier plus/minus amounts.
    void apertura()
    {
        MandatoValutato& m = cur_.m;
        const int d0 = inizio_ - 1 + o_.saldoIniOggi;
        double v = m.quotePrima * indici_.valore(m.prodotto, d0).valore + m.sommaPlusMinusPrima;
        if (m.moneta != o_.indici.codEuro) {
            const double r = indici_.cambio(m.moneta, d0).valore;
            if (r > 0)
                v /= r;
        }
        v = arrotonda(v, 2);
        m.saldoIniziale = v;
        e_.segno = segnoArrotondato6(v);
        e_.flussi.add(v, 1);
    }

    const OpzioniValutazione& o_;
    int inizio_;
    int dataVal_;
    EsitoValutazione& e_;
    CacheIndici& indici_;
    Mandato cur_;
};

// The client's holder rows (his own, or every one naming him when joint
// holdings count, and every other naming him as the real holder), each
// with its mandate's master row when there is one. The valuation groups
// them by mandate itself (valutaCliente) and takes what it needs of each
// product from the pass (Dati::fattiValutazione), rather than grouping,
// joining the products and sorting in a statement for every client.
QString sqlTitoli(const OpzioniValutazione& o)
{
    const QString cliente = o.cointestazioni ? QStringLiteral("CoCliente = ?") : QStringLiteral("CoCliente = ? AND CoIntestato < 1");
    return QStringLiteral(
               "SELECT Cointestatari.CoMandato, 1, Mandati.ManMandato, Mandati.ManProdotto FROM Cointestatari"
               " LEFT JOIN Mandati ON Mandati.ManMandato = Cointestatari.CoMandato WHERE ")
           + cliente
           + QStringLiteral(
               " UNION ALL SELECT Cointestatari.CoMandato, 0, Mandati.ManMandato, Mandati.ManProdotto FROM Cointestatari"
               " LEFT JOIN Mandati ON Mandati.ManMandato = Cointestatari.CoMandato WHERE CoIntestato = ?");
}

// The movements of one mandate in date order (undated first). The reader
// stops after the valuation date: the first row read gives the mandate's
// first movement day, the rows up to the date are valued. Ties on the day
// are put in code order by the reader (leggiMovimenti below).
QString sqlMovimenti(const OpzioniValutazione& o)
{
    return QStringLiteral(
        "SELECT MovData, MovCodice, MovImporto, MovQuote, MovSpese, MovCommissioni, MovCausale FROM %1"
        " WHERE MovMandato = ? ORDER BY MovData").arg(o.tabMovimenti);
}

// The first movement day of a mandate that is not valued.
QString sqlPrimoGiorno(const OpzioniValutazione& o)
{
    return QStringLiteral("SELECT MIN(MovData) FROM %1 WHERE MovMandato = ?").arg(o.tabMovimenti);
}

struct FattiCausale {
    char segno = 0;
    char tipo = 0;
    int azione = 0;
};

// The causal codes as a small fixed table, read once per pass rather than
// joined to every movement. Codes match as the column compares them
// (NOCASE: ASCII letters without regard to case, every other byte exactly);
// a movement whose code is not in the table is not read, as with the join.
// Codes of up to eight bytes (all of them, in practice) are one folded
// 64-bit word in a small open table looked up once per movement; longer
// ones go through a map.
class Causali
{
public:
    void leggi(Database& d)
    {
        std::vector<Corto> letti;
        lunghi_.clear();
        LetturaVeloce q(d, QStringLiteral("SELECT Codice, Segno, Tipo, Azione FROM TabCausali"),
                        LetturaVeloce::Conservata::Si);
        while (q.next()) {
            if (q.isNull(0))
                continue;
            const QByteArrayView b = q.bytes(0);
            const FattiCausale f{q.firstChar(1), q.firstChar(2), q.integer(3)};
            if (b.size() <= 8)
                letti.push_back(Corto{chiave(b), b.size(), f, true});
            else
                lunghi_.emplace(chiaveNoCase(b), f);
        }
        if (!q.ok())
            throw ErroreDati(q.error());
        // At least four places per code: a probe or two per look-up.
        size_t posti = 64;
        while (posti < 4 * letti.size())
            posti *= 2;
        corti_.assign(posti, Corto{});
        maschera_ = posti - 1;
        for (const Corto& c : letti) {
            Corto& x = corti_[posto(c.chiave, c.lunghezza)];
            if (!x.usato)   // the first of two equal codes wins, as with the join's index
                x = c;
        }
        letto_ = true;
    }
    bool letto() const { return letto_; }
    const FattiCausale* trova(QByteArrayView codice) const
    {
        if (codice.size() <= 8) {
            const Corto& c = corti_[posto(chiave(codice), codice.size())];
            return c.usato ? &c.fatti : nullptr;
        }
        const auto it = lunghi_.find(chiaveNoCase(codice));
        return it == lunghi_.end() ? nullptr : &it->second;
    }

private:
    struct Corto {
        std::uint64_t chiave = 0;
        qsizetype lunghezza = 0;
        FattiCausale fatti;
        bool usato = false;
    };
    // The place of a code: its own, or the free one where it would go.
    size_t posto(std::uint64_t k, qsizetype lunghezza) const
    {
        size_t i = size_t(((k ^ std::uint64_t(lunghezza)) * 0x9E3779B97F4A7C15ULL) >> 32) & maschera_;
        for (;; i = (i + 1) & maschera_) {
            const Corto& c = corti_[i];
            if (!c.usato || (c.chiave == k && c.lunghezza == lunghezza))
                return i;
        }
    }
    // Up to eight bytes as one word, ASCII letters in upper case (every
    // byte at once: a byte from 'a' to 'z' loses 0x20). The bytes are read
    // with two loads that may overlap, never past the code's end.
    static std::uint64_t chiave(QByteArrayView b)
    {
        const auto* p = reinterpret_cast<const unsigned char*>(b.data());
        const size_t n = size_t(b.size());
        std::uint64_t k = 0;
        if (n >= 4) {
            std::uint32_t basso = 0, alto = 0;
            std::memcpy(&basso, p, 4);
            std::memcpy(&alto, p + n - 4, 4);
            k = std::uint64_t(basso) | (std::uint64_t(alto) << (8 * (n - 4)));
        } else if (n > 0) {
            k = std::uint64_t(p[0]) | (std::uint64_t(p[n / 2]) << (8 * (n / 2))) | (std::uint64_t(p[n - 1]) << (8 * (n - 1)));
        }
        constexpr std::uint64_t uni = 0x0101010101010101ULL;
        constexpr std::uint64_t alti = 0x8080808080808080ULL;
        const std::uint64_t sette = k & ~alti;
        const std::uint64_t daA = sette + (0x80 - 'a') * uni;       // high bit: at least 'a'
        const std::uint64_t oltreZ = sette + (0x80 - 'z' - 1) * uni; // high bit: beyond 'z'
        const std::uint64_t minuscole = daA & ~oltreZ & ~k & alti;
        return k - (minuscole >> 2);
    }
    std::vector<Corto> corti_ = std::vector<Corto>(64);
    size_t maschera_ = 63;
    std::unordered_map<std::string, FattiCausale> lunghi_;
    bool letto_ = false;
};

struct RigaMovimento {
    double data;
    qint64 codice;
    double importo, quote, spese, commissioni;
    FattiCausale causale;
};

// Reads the movements of one valued mandate with the client's movement
// reader and hands the rows dated up to the valuation date with a known
// causal code to `walk`, in day and code order (the reader gives them in
// day order; one day's rows wait in `giorno` and go in code order); the
// mandate's first movement day (whatever its date or code) is returned,
// nothing when it has no dated movement.
template <typename Walk>
std::optional<double> leggiMovimenti(LetturaVeloce& q, QByteArrayView mandato, int dataValutazione,
                                     const Causali& causali, std::vector<RigaMovimento>& giorno, Walk&& walk)
{
    std::optional<double> primo;
    giorno.clear();
    const auto svuota = [&] {
        // An insertion sort: only rows out of code order move.
        for (size_t i = 1; i < giorno.size(); ++i) {
            for (size_t j = i; j > 0 && giorno[j - 1].codice > giorno[j].codice; --j)
                std::swap(giorno[j - 1], giorno[j]);
        }
        for (const RigaMovimento& r : giorno)
            walk(r);
        giorno.clear();
    };
    q.reset();
    q.bindSenzaCopia(0, mandato);   // the caller's bytes, read to the end here
    // As few calls into the engine per row as the rules allow: one per
    // column used; a column's type is asked only where a Null or a text
    // changes the outcome (a Null code reads as no text; a Null movement
    // code as 0).
    while (q.next()) {
        const Colonna colData = q.colonna(0);
        if (!colData.isNumber()) {
            if (colData.isNull())
                continue;   // undated rows sort first and are never valued
            // A text date sorts after every number: never within the
            // valuation date; it is the first day only when no numeric one
            // exists.
            if (!primo)
                primo = colData.real();
            break;
        }
        const double data = colData.real();
        if (!primo)
            primo = data;
        if (data > dataValutazione)
            break;
        const QByteArrayView codiceCausale = q.colonna(6).bytes();
        if (codiceCausale.isNull())
            continue;
        const FattiCausale* c = causali.trova(codiceCausale);
        if (!c)
            continue;
        const Colonna colCodice = q.colonna(1);
        qint64 codice = colCodice.int64();
        if (codice == 0 && colCodice.isNull())
            codice = std::numeric_limits<qint64>::min();
        if (!giorno.empty() && giorno.back().data != data)
            svuota();
        giorno.push_back(RigaMovimento{data, codice, q.colonna(2).real(), q.colonna(3).real(), q.colonna(4).real(),
                                       q.colonna(5).real(), *c});
    }
    if (!q.ok())
        throw ErroreDati(q.error());
    svuota();
    return primo;
}

std::optional<double> primoGiorno(LetturaVeloce& q, QByteArrayView mandato)
{
    q.reset();
    q.bindSenzaCopia(0, mandato);   // the caller's bytes, read to the end here
    std::optional<double> r;
    if (q.next() && !q.isNull(0))
        r = q.real(0);
    if (!q.ok())
        throw ErroreDati(q.error());
    return r;
}

// A product's currency, whether its mandates are valued (class above '0'),
// its category, and what the unit-value look-up needs of it.
QString sqlFattiProdotto()
{
    return QStringLiteral("SELECT Moneta, BuoniCattivi > '0', NoIndici, Categoria FROM TabProdotti WHERE Codice = ?");
}

// The categories by code as the column compares it, each with whether its
// products have no unit values (type "S"); read once per pass instead of
// looked up per product.
using CategorieSenzaIndici = std::unordered_map<std::string, bool>;

CategorieSenzaIndici leggiCategorie(Database& d)
{
    CategorieSenzaIndici c;
    LetturaVeloce q(d, QStringLiteral("SELECT Codice, Tipo FROM TabCategorie"), LetturaVeloce::Conservata::Si);
    while (q.next()) {
        // A code stored as a blob never equals a text category.
        if (q.isText(0))
            c.emplace(chiaveNoCase(q.bytes(0)), !q.isNull(1) && q.bytes(1) == QByteArrayView("S"));
    }
    if (!q.ok())
        throw ErroreDati(q.error());
    return c;
}

// What a valuation needs of a product (by its code as the column compares
// it): its currency, whether its mandates are valued (class above '0') and
// its category (as the column compares it; none when Null or when the
// product is not in the master); and, for a valued product, the facts the
// unit-value look-up would read of it, when the row tells them for sure:
// its category is a text that needs no trimming. A product without a
// category, or with one stored otherwise, is left to its first look-up, as
// is whether it has a hand-typed unit value.
struct FattiValutazione {
    bool valutato = false;
    QString moneta;
    std::optional<std::string> categoria;
    std::optional<FattiProdotto> perIndici;
};

// The facts of the row read with sqlFattiProdotto; `categorie` gives the
// categories when they are needed.
template <typename Categorie>
FattiValutazione leggiFattiValutazione(const LetturaVeloce& q, Categorie&& categorie)
{
    FattiValutazione f;
    f.valutato = q.integer(1) != 0;
    f.moneta = q.text(0);
    if (!q.isNull(3))
        f.categoria = chiaveNoCase(q.bytes(3));
    if (!f.valutato || !q.isText(3))
        return f;
    const QString categoria = q.text(3);
    if (categoria.isEmpty() || categoria[0] == QChar(0) || categoria != categoria.trimmed())
        return f;
    FattiProdotto p;
    p.presente = true;
    p.moneta = ValoreTesto(q.value(0));
    p.senzaIndici = (q.isNumber(2) ? q.real(2) : ValoreNumerico(q.value(2))) == 1;
    if (!p.senzaIndici) {
        const CategorieSenzaIndici& c = categorie();
        const auto it = c.find(*f.categoria);
        p.senzaIndici = it != c.end() && it->second;
    }
    f.perIndici = std::move(p);
    return f;
}

// The product facts of the valuations, kept from one pass to the next
// while the connection's data stay as they were (Database::marcaDati): a
// screen that values one client at a time reads each product once, not
// once per valuation. Any commit, of this program or of another on the
// shared files, or other files opened, starts them afresh; while this
// connection has a write transaction open they are neither used nor
// filled.
class FattiTraPassate
{
public:
    // Whether the kept facts hold for the data as they are now (emptied
    // when they do not).
    bool allinea(Database& d)
    {
        std::optional<Database::MarcaDati> m = d.marcaDati();
        if (!m || &d != db_ || !marca_ || !(*m == *marca_)) {
            prodotti.clear();
            categorie.reset();
            db_ = &d;
            marca_ = std::move(m);
        }
        return marca_.has_value();
    }
    std::unordered_map<std::string, FattiValutazione> prodotti;
    std::optional<CategorieSenzaIndici> categorie;

private:
    Database* db_ = nullptr;
    std::optional<Database::MarcaDati> marca_;
};

FattiTraPassate& fattiTraPassate()
{
    static FattiTraPassate f;
    return f;
}

} // namespace

// ----- PassataValutazione --------------------------------------------------

struct PassataValutazione::Dati {
    explicit Dati(const OpzioniIndici& o) : indici(o) {}
    CacheIndici indici;
    Causali causali;
    std::optional<Transaction> transazione;
    std::vector<RigaMovimento> giorno;  // one day's rows of a mandate, kept for the next

    // The product facts by code as the column compares it, learned once per
    // pass (from the facts kept between passes when they still hold); the
    // unit-value look-up's own go into its cache under the code as the
    // mandate spells it, when that needs no trimming or cutting.
    std::unordered_map<std::string, FattiValutazione> prodotti;
    std::optional<bool> traPassate;   // whether the kept facts hold (asked again by a valuation outside a pass transaction)
    std::optional<CategorieSenzaIndici> categorieTipo;   // the pass's own, when they do not
    const FattiValutazione& fattiValutazione(QByteArrayView prodotto)
    {
        std::string k = chiaveNoCase(prodotto);
        auto it = prodotti.find(k);
        if (it != prodotti.end())
            return it->second;
        FattiTraPassate& tenuti = fattiTraPassate();
        if (!traPassate)
            traPassate = tenuti.allinea(db());
        auto tenuto = *traPassate ? tenuti.prodotti.find(k) : tenuti.prodotti.end();
        if (tenuto == tenuti.prodotti.end()) {
            FattiValutazione letti;
            if (!lettoreFatti)
                lettoreFatti.emplace(db(), sqlFattiProdotto(), LetturaVeloce::Conservata::Si);
            LetturaVeloce& q = *lettoreFatti;
            q.reset();
            q.bindSenzaCopia(0, prodotto);   // read at once, below
            if (q.next()) {
                std::optional<CategorieSenzaIndici>& categorie = *traPassate ? tenuti.categorie : categorieTipo;
                letti = leggiFattiValutazione(q, [&categorie]() -> const CategorieSenzaIndici& {
                    if (!categorie)
                        categorie = leggiCategorie(db());
                    return *categorie;
                });
            }
            if (!q.ok())
                throw ErroreDati(q.error());
            if (!*traPassate)
                return precarica(prodotto, prodotti.emplace(std::move(k), std::move(letti)).first->second);
            tenuto = tenuti.prodotti.emplace(k, std::move(letti)).first;
        }
        return precarica(prodotto, prodotti.emplace(std::move(k), tenuto->second).first->second);
    }
    const FattiValutazione& precarica(QByteArrayView prodotto, const FattiValutazione& f)
    {
        if (f.perIndici) {
            const QString codice = QString::fromUtf8(prodotto);
            ProdottiCache& cache = indici.prodotti();
            if (!codice.isEmpty() && !cache.contiene(codice) && codiceIndici(codice, indici.opzioni()) == codice)
                cache.metti(codice, *f.perIndici);
        }
        return f;
    }
    // The product reader, kept for one valuation (a pass may outlive the
    // connection's statements).
    std::optional<LetturaVeloce> lettoreFatti;

    // The categories a statement-type entry lists (as the column compares
    // them), read once per entry.
    std::unordered_map<std::string, std::unordered_set<std::string>> filtri;
    const std::unordered_set<std::string>& categorieFiltro(const QString& filtro)
    {
        const QByteArray testo = filtro.toUtf8();
        auto it = filtri.find(testo.toStdString());
        if (it != filtri.end())
            return it->second;
        std::unordered_set<std::string> categorie;
        LetturaVeloce q(db(), QStringLiteral("SELECT Categoria FROM TabTipoEC WHERE Codice = ?"),
                        LetturaVeloce::Conservata::Si);
        q.bind(0, QByteArrayView(testo));
        while (q.next()) {
            if (!q.isNull(0))
                categorie.insert(chiaveNoCase(q.bytes(0)));
        }
        if (!q.ok())
            throw ErroreDati(q.error());
        return filtri.emplace(testo.toStdString(), std::move(categorie)).first->second;
    }
};

PassataValutazione::PassataValutazione(const OpzioniIndici& opzioni) : d_(std::make_unique<Dati>(opzioni)) {}
PassataValutazione::~PassataValutazione() = default;

const OpzioniIndici& PassataValutazione::opzioni() const { return d_->indici.opzioni(); }
CacheIndici& PassataValutazione::indici() { return d_->indici; }

bool PassataValutazione::apriTransazione()
{
    if (d_->transazione)
        return true;
    d_->transazione.emplace(db(), Transaction::Mode::Read);
    if (!d_->transazione->active()) {
        d_->transazione.reset();
        return false;
    }
    return true;
}

bool PassataValutazione::chiudiTransazione()
{
    if (!d_->transazione)
        return true;
    const bool ok = d_->transazione->commit();
    d_->transazione.reset();
    return ok;
}

EsitoValutazione valutaCliente(int inizio, int dataValutazione, const OpzioniValutazione& o, PassataValutazione* passata)
{
    EsitoValutazione e;
    e.segno = o.segnoIniziale;
    if (o.cliente == 0)
        return e;
    std::optional<PassataValutazione> propria;
    if (!passata || !(passata->opzioni() == o.indici)) {
        propria.emplace(o.indici);
        passata = &*propria;
    }
    PassataValutazione::Dati& p = passata->dati();
    struct RilasciaLettore {
        std::optional<LetturaVeloce>& l;
        ~RilasciaLettore() { l.reset(); }
    } rilascia{p.lettoreFatti};
    try {
        if (!nomeTabellaValido(o.tabMovimenti))
            throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(o.tabMovimenti));
        const int oggi = o.oggi != 0 ? o.oggi : oggiGiorno();

        // One read transaction for the whole valuation (or the pass's):
        // every statement sees the same data and the files are locked once,
        // not per look-up. A read one: the commit of a write transaction
        // over the attached files writes and syncs a super-journal.
        std::optional<Transaction> tr;
        if (!p.transazione) {
            tr.emplace(db(), Transaction::Mode::Read);
            // Without the pass's own transaction the data may have changed
            // since its last valuation: the kept product facts are checked
            // again.
            p.traPassate.reset();
        }

        // Never value after the latest priced day (the last unit value on or
        // before today), except up to the screens' date-to.
        const int prezzato = p.indici.ultimaDataIndici(oggi).value_or(oggi);
        if (dataValutazione > prezzato) {
            dataValutazione = prezzato;
            if (o.dataA > dataValutazione)
                dataValutazione = o.dataA;
        }

        // First the client's rows, mandate by mandate; the first movement
        // day comes from the same reads.
        if (!p.causali.letto())
            p.causali.leggi(db());
        // One reader each for the movements and the first day, reset from
        // mandate to mandate.
        LetturaVeloce mov(db(), sqlMovimenti(o), LetturaVeloce::Conservata::Si);
        LetturaVeloce primi(db(), sqlPrimoGiorno(o), LetturaVeloce::Conservata::Si);

        // Each valued mandate is walked as its rows are read, in the order
        // its flows are listed. The walk may take the start as given: every
        // row is on or after the first movement day, so a row falls before
        // the start actually used exactly when it falls before the given
        // one (and only then do the opening value and the flows' origin
        // use the start).
        Walker w(o, inizio, dataValutazione, e, p.indici);
        const auto valuta = [&](const QString& mandato, const QString& prodotto, const QString& moneta,
                                QByteArrayView codice) {
            w.inizia(mandato, prodotto);
            w.moneta(moneta);
            int righe = 0;
            const std::optional<double> p0 =
                leggiMovimenti(mov, codice, dataValutazione, p.causali, p.giorno, [&](const RigaMovimento& r) {
                    ++righe;
                    w.riga(static_cast<int>(r.data), r.importo, r.quote, r.spese, r.commissioni,
                           QLatin1Char(r.causale.segno), QLatin1Char(r.causale.tipo), r.causale.azione);
                });
            if (righe > 0) {
                e.righe += righe;
                w.chiudi();
            }
            return p0;
        };
        std::optional<double> primo;      // over every mandate of the rule
        bool movimentiTitolare = false;   // a movement under the client's own holder rows
        const auto conta = [&](const std::optional<double>& p0, bool titolare) {
            if (p0) {
                if (!primo || *p0 < *primo)
                    primo = p0;
                if (titolare)
                    movimentiTitolare = true;
            }
        };
        // The holder rows grouped by mandate, in the order of the mandates'
        // codes as the column orders them (the flows' order). A statement
        // type keeps only the mandates in the master whose product is of
        // one of its categories, for the first day too.
        const std::unordered_set<std::string>* categorie =
            tipoECTutti(o.filtroTipoEC) ? nullptr : &p.categorieFiltro(o.filtroTipoEC.trimmed());
        struct Titolo {
            std::string chiave;    // the holder row's mandate as the column groups and orders it
            bool nullo = false;    // no mandate code: a group of its own
            bool titolare = false;
            QByteArray co, mandato, prodotto;
            bool inMaster = false, conProdotto = false;
        };
        std::vector<Titolo> titoli;
        {
            LetturaVeloce man(db(), sqlTitoli(o), LetturaVeloce::Conservata::Si);
            man.bind(0, o.cliente);
            man.bind(1, o.cliente);
            while (man.next()) {
                Titolo t;
                t.nullo = man.isNull(0);
                t.co = man.bytes(0).toByteArray();
                t.chiave = chiaveNoCase(t.co);
                t.titolare = man.integer(1) != 0;
                t.inMaster = !man.isNull(2);
                t.mandato = man.bytes(2).toByteArray();
                t.conProdotto = !man.isNull(3);
                t.prodotto = man.bytes(3).toByteArray();
                titoli.push_back(std::move(t));
            }
            if (!man.ok())
                throw ErroreDati(man.error());
        }
        std::sort(titoli.begin(), titoli.end(), [](const Titolo& a, const Titolo& b) {
            return a.nullo != b.nullo ? b.nullo : a.chiave < b.chiave;
        });
        // The products' facts first, one statement after the other (their
        // index pages stay warm), then the mandates' movements.
        struct Gruppo {
            const Titolo* t;
            bool titolare;
            const FattiValutazione* f;
        };
        std::vector<Gruppo> gruppi;
        for (size_t k = 0; k < titoli.size();) {
            const Titolo& t = titoli[k];
            bool titolare = false;
            size_t fine = k;
            for (; fine < titoli.size() && titoli[fine].nullo == t.nullo && titoli[fine].chiave == t.chiave; ++fine)
                titolare = titolare || titoli[fine].titolare;
            k = fine;
            const FattiValutazione* f =
                t.inMaster && t.conProdotto ? &p.fattiValutazione(t.prodotto) : nullptr;
            if (categorie && !(f && f->categoria && categorie->count(*f->categoria)))
                continue;
            gruppi.push_back(Gruppo{&t, titolare, f});
        }
        for (const Gruppo& g : gruppi) {
            const Titolo& t = *g.t;
            if (g.f && g.f->valutato)
                conta(valuta(QString::fromUtf8(t.mandato), QString::fromUtf8(t.prodotto), g.f->moneta, t.mandato),
                      g.titolare);
            else
                conta(primoGiorno(primi, t.co), g.titolare);
        }

        // The first movement day: over both holder rules; when the client's
        // own holder rows give none, no later than today.
        double giornoPrimo = movimentiTitolare ? *primo : oggi;
        if (!movimentiTitolare && primo && *primo < giornoPrimo)
            giornoPrimo = *primo;
        if (inizio < static_cast<int>(giornoPrimo))
            inizio = static_cast<int>(giornoPrimo);
        e.dataInizio = inizio;
        e.dataValutazione = dataValutazione;

        if (tr && tr->active() && !tr->commit())   // zero unit values deleted on the way
            throw ErroreDati(db().lastError());
        if (e.righe > 0)
            e.tir = CalcolaTirMandato(e.flussi, e.segno);
    } catch (const ErroreDati& err) {
        EsitoValutazione fallita;
        fallita.ok = false;
        fallita.errore = err.testo();
        fallita.segno = o.segnoIniziale;
        return fallita;
    }
    return e;
}

EsitoValutazione CalcolaTirCliente(int inizio, int dataValutazione, int tipoEC, int segnoIniziale)
{
    EsitoValutazione vuoto;
    vuoto.segno = segnoIniziale;
    if (sessione().glCliCodice == 0)
        return vuoto;
    // An index outside 0..15 is the caller's mistake; it fails before any
    // data is read.
    return valutaCliente(inizio, dataValutazione, OpzioniValutazione::daGlobali(tipoEC, segnoIniziale));
}

} // namespace vestra
