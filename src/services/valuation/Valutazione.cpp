#include "services/valuation/Valutazione.h"
#include "core/lookups/TipoCategoria.h"
#include "services/valuation/ValutazioneClienti.h"
#include "services/valuation/ValutazioneLavoro.h"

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
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "platform/util/MemoriaGrande.h"

namespace vestra {

namespace {

double arrotonda(double v, int decimali)
{
    return roundByFormat(v, decimali);
}

// One mandate walked: its figures, its own flows (days counted from its
// origin), the seed sign it left last, the rows it valued and its first
// movement day. A client's result takes it in with accumula, mandate after
// mandate in the flows' order: the walk of a mandate depends on the options
// and the dates only, never on the client, so a pass over many clients
// walks each mandate once.
struct MandatoCamminato {
    MandatoValutato m;
    FlussiTir flussi;
    std::optional<int> segno;
    int righe = 0;
    std::optional<double> primo;
};

class Walker
{
public:
    Walker(const OpzioniValutazione& o, int inizio, int dataVal, CacheIndici& indici)
        : o_(o), inizio_(inizio), dataVal_(dataVal), indici_(indici) {}

    void inizia(MandatoCamminato& c, const QString& mandato, const QString& prodotto, const QString& moneta)
    {
        c_ = &c;
        c.m = MandatoValutato();
        c.m.mandato = mandato;
        c.m.prodotto = prodotto;
        c.m.moneta = moneta;
        c.flussi.clear();
        c.segno.reset();
        c.righe = 0;
        c.primo.reset();
        quotePeriodo_ = 0;
        prima_ = ImportiMandato();
        aperturaPendente_ = false;
    }

    void riga(int data, double importo, double quote, double spese, double commissioni,
              char segno, char tipo, int azione)
    {
        MandatoValutato& m = c_->m;
        ++c_->righe;
        const bool prima = data < inizio_;
        const double netto = importo - spese - commissioni;
        const bool piu = segno == '+';
        const bool meno = segno == '-';

        if (tipo == 'Y') {            // coupon: never a flow
            if (!prima)
                m.cedole -= importo;
            if (azione == 91) {
                ImportiMandato& v = prima ? prima_ : m;
                v.versatoLordo -= importo;
                v.versatoNetto -= importo;
            }
            return;
        }
        if (tipo == 'X') {            // plus/minus amount
            double& s = prima ? m.sommaPlusMinusPrima : m.sommaPlusMinus;
            if (piu)
                s += importo;
            else if (meno)
                s -= importo;
            return;
        }
        if (tipo == 'R')              // reinvestment
            return;

        if (prima) {
            if (piu)
                m.quotePrima += quote;
            else if (meno)
                m.quotePrima -= quote;
            SommaImporti(prima_, segno, tipo, importo, netto);
            aperturaPendente_ = true;
            m.origine = inizio_ - 1;
            return;
        }

        if (piu)
            quotePeriodo_ += quote;
        else if (meno)
            quotePeriodo_ -= quote;
        if (aperturaPendente_ && haPosizionePrima())
            apertura();
        aperturaPendente_ = false;
        if (m.origine == 0)
            m.origine = data;
        const double giorno = data - m.origine + 1;
        SommaImporti(m, segno, tipo, importo, netto);
        if (piu)
            c_->flussi.add(o_.netto ? netto : importo, giorno);
        else if (meno)
            c_->flussi.add(o_.netto ? -netto : -importo, giorno);
    }

    // After the mandate's last row (only when it had one).
    void chiudi()
    {
        MandatoValutato& m = c_->m;
        const bool n = o_.netto;
        m.quote = m.quotePrima + quotePeriodo_;
        m.investitoEffettivo = InvestitoEffettivo(m, n);
        // Valued as the situation values it: a fund valued by amount holds
        // what was put in it before the start and in the period.
        const double indiceFinale = indici_.valore(m.prodotto, dataVal_).valore;
        const double investito = InvestitoEffettivo(prima_, n) + m.investitoEffettivo;
        double saldo = ValoreQuote(m.quote, indiceFinale, investito, euro()) + m.sommaPlusMinus + m.sommaPlusMinusPrima;
        if (m.moneta != o_.indici.codEuro) {
            const double r = indici_.cambio(m.moneta, dataVal_).valore;
            if (r > 0)
                saldo /= r;
        }
        m.saldo = saldo;
        m.tenuto = arrotonda(saldo, 3) >= 0.1 || o_.mandatiChiusi;
        if (!m.tenuto) {
            // Its flows leave the list; the seed sign keeps what it received.
            c_->flussi.clear();
            return;
        }
        if (aperturaPendente_ && haPosizionePrima())
            apertura();   // held before the start, no unit row in the period

        const double versato = n ? m.versatoNetto : m.versatoLordo;
        const double trasfP = n ? m.trasferitoPNetto : m.trasferitoPLordo;
        const double trasfN = n ? m.trasferitoNNetto : m.trasferitoNLordo;
        m.baseCalcoloPerc = versato + (trasfP + trasfN > 0 ? trasfP + trasfN : 0);
        m.saldo = arrotonda(m.saldo, 2);
        m.plusMinus = m.saldo - m.saldoIniziale - m.investitoEffettivo;
        // A fund valued by amount closes by what was put in it, whatever
        // its units: not held, it has no closing flow.
        if (ValutatoPerImporto(indiceFinale, euro()) ? MandatoDetenuto(m.quote, indiceFinale, investito, euro())
                                                     : m.quote != 0) {
            c_->segno = segnoArrotondato6(m.plusMinus);
            c_->flussi.add(-m.saldo, static_cast<double>(dataVal_) - m.origine + 1);
        }
    }

private:
    // Held before the start: units, or a fund valued by amount with
    // something put in it (whatever its units), or plus/minus amounts.
    bool haPosizionePrima()
    {
        const MandatoValutato& m = c_->m;
        if (arrotonda(m.quotePrima, 3) != 0 || m.sommaPlusMinusPrima != 0)
            return true;
        const double investito = InvestitoEffettivo(prima_, o_.netto);
        if (!euro() || investito == 0)   // nothing the rule below could hold: no look-up
            return false;
        const double indice = indici_.valore(m.prodotto, inizio_ - 1 + o_.saldoIniOggi).valore;
        return MandatoDetenuto(m.quotePrima, indice, investito, euro());
    }

    bool euro() const { return c_->m.moneta == o_.indici.codEuro; }

    // Opening value: the units held before the start at the previous day's
    // (or the start day's) unit value (a fund valued by amount: what was
    // put in it before the start), plus the earlier plus/minus amounts.
    void apertura()
    {
        MandatoValutato& m = c_->m;
        const int d0 = inizio_ - 1 + o_.saldoIniOggi;
        double v = ValoreQuote(m.quotePrima, indici_.valore(m.prodotto, d0).valore, InvestitoEffettivo(prima_, o_.netto),
                               euro())
                   + m.sommaPlusMinusPrima;
        if (m.moneta != o_.indici.codEuro) {
            const double r = indici_.cambio(m.moneta, d0).valore;
            if (r > 0)
                v /= r;
        }
        v = arrotonda(v, 2);
        m.saldoIniziale = v;
        c_->segno = segnoArrotondato6(v);
        c_->flussi.add(v, 1);
    }

    const OpzioniValutazione& o_;
    int inizio_;
    int dataVal_;
    CacheIndici& indici_;
    MandatoCamminato* c_ = nullptr;
    double quotePeriodo_ = 0;
    ImportiMandato prima_;   // the sums of the movements before the start
    bool aperturaPendente_ = false;
};

// A walked mandate with valued rows taken into the client's result: its
// rows, its seed sign, its flows after the earlier mandates', its figures
// and, when kept, its share of the totals (added mandate after mandate, so
// the sums come out the same whichever way the mandates were read).
void accumula(EsitoValutazione& e, const MandatoValutato& m, const std::optional<int>& segno, int righe,
              const double* importi, const double* giorni, size_t flussi, bool n)
{
    e.righe += righe;
    if (segno)
        e.segno = *segno;
    // Room at least doubled: a client's flows come mandate after mandate,
    // and room made to the size each time copied them all at each one.
    const size_t serve = size_t(e.flussi.count()) + flussi;
    const size_t posto = e.flussi.importi().capacity();
    if (serve > posto)
        e.flussi.reserve(int(std::max(serve, 2 * posto)));
    for (size_t i = 0; i < flussi; ++i)
        e.flussi.add(importi[i], giorni[i]);
    if (m.tenuto) {
        TotaliTir& t = e.totali;
        t.versato += n ? m.versatoNetto : m.versatoLordo;
        t.prelevato += n ? m.prelevatoNetto : m.prelevatoLordo;
        t.trasferitoP += n ? m.trasferitoPNetto : m.trasferitoPLordo;
        t.trasferitoN += n ? m.trasferitoNNetto : m.trasferitoNLordo;
        t.altro += m.cedole;
        t.valore += m.saldo;
        t.saldo += m.saldoIniziale;
        t.riferimento += m.investitoEffettivo + m.saldoIniziale;
        t.base += m.baseCalcoloPerc + m.saldoIniziale;
    }
    e.mandati.push_back(m);
}

void accumula(EsitoValutazione& e, const MandatoCamminato& c, bool n)
{
    accumula(e, c.m, c.segno, c.righe, c.flussi.importi().data(), c.flussi.giorni().data(), size_t(c.flussi.count()), n);
}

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

// Hands the movements of one mandate to `walk`: the rows dated up to the
// valuation date with a known causal code, in day and code order (the
// reader gives them in day order; one day's rows wait in `giorno` and go in
// code order). `avanti` moves the reader to the mandate's next row (false
// after its last); its columns start at c0: date, code, amount, units,
// costs, fees, causal code. Returns the mandate's first movement day
// (whatever its date or code), nothing when it has no dated movement. It
// may stop before the mandate's last row.
template <typename Avanti, typename Walk>
std::optional<double> camminaMovimenti(const LetturaVeloce& q, int c0, Avanti&& avanti, int dataValutazione,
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
    // Each column read by its declared type, with one call into the engine
    // where it can be: the amounts as doubles (a Null reads as 0), the code
    // as an integer; a column's type is asked only where a Null or a text
    // changes the outcome (a Null code reads as no text; a Null movement
    // code as 0).
    while (avanti()) {
        const Colonna colData = q.colonna(c0);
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
        const QByteArrayView codiceCausale = q.colonna(c0 + 6).bytes();
        if (codiceCausale.isNull())
            continue;
        const FattiCausale* c = causali.trova(codiceCausale);
        if (!c)
            continue;
        qint64 codice = q.int64(c0 + 1);
        if (codice == 0 && q.isNull(c0 + 1))
            codice = std::numeric_limits<qint64>::min();
        if (!giorno.empty() && giorno.back().data != data)
            svuota();
        giorno.push_back(RigaMovimento{data, codice, q.real(c0 + 2), q.real(c0 + 3), q.real(c0 + 4),
                                       q.real(c0 + 5), *c});
    }
    svuota();
    return primo;
}

// The same for one mandate with the client's movement reader (one index
// range per mandate).
template <typename Walk>
std::optional<double> leggiMovimenti(LetturaVeloce& q, QByteArrayView mandato, int dataValutazione,
                                     const Causali& causali, std::vector<RigaMovimento>& giorno, Walk&& walk)
{
    q.reset();
    q.bindSenzaCopia(0, mandato);   // the caller's bytes, read to the end here
    const std::optional<double> primo =
        camminaMovimenti(q, 0, [&q] { return q.next(); }, dataValutazione, causali, giorno, walk);
    if (!q.ok())
        throw ErroreDati(q.error());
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
            c.emplace(chiaveNoCase(q.bytes(0)), tipoCategoriaLetto(q.value(1)) == QLatin1String("S"));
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
// its category is a text that needs no trimming and names a category stored
// so. A product without a category, or with one stored otherwise, is left to
// its first look-up, as is whether it has a hand-typed unit value.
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
        // A category not stored as the product names it is left to the
        // look-up, which reads it by the code rule.
        if (it == c.end())
            return f;
        p.senzaIndici = it->second;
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

namespace {

// A client's holder rows of one mandate (the first row of the group stands
// for them all: the master row and the product are the same for each).
struct GruppoTitoli {
    std::string chiave;    // the holder row's mandate as the column groups and orders it
    bool nullo = false;    // no mandate code: a group of its own, with no movement
    bool titolare = false; // one of the rows is the client's own
    QByteArray co, mandato, prodotto;
    const FattiValutazione* f = nullptr;
    bool valutato() const { return f && f->valutato; }
};

// The client's mandates as his valuation takes them: the holder rows
// grouped by mandate, in the order of the mandates' codes as the column
// orders them (the flows' order). A statement type keeps only the mandates
// in the master whose product is of one of its categories, for the first
// day too. The products' facts are read here, one statement after the
// other (their index pages stay warm), before any movement.
struct Titolo {
    std::string chiave;
    bool nullo = false;
    bool titolare = false;
    QByteArray co, mandato, prodotto;
    bool inMaster = false, conProdotto = false;
};

// One holder row as sqlTitoli's columns give it, from column c0 on:
// CoMandato, then ManMandato, ManProdotto at c0 + m.
Titolo leggiTitolo(const LetturaVeloce& q, int c0, int m, bool titolare)
{
    Titolo t;
    t.nullo = q.isNull(c0);
    t.co = q.bytes(c0).toByteArray();
    t.chiave = chiaveNoCase(t.co);
    t.titolare = titolare;
    t.inMaster = !q.isNull(c0 + m);
    t.mandato = q.bytes(c0 + m).toByteArray();
    t.conProdotto = !q.isNull(c0 + m + 1);
    t.prodotto = q.bytes(c0 + m + 1).toByteArray();
    return t;
}

std::vector<GruppoTitoli> raggruppa(PassataValutazione::Dati& p, const OpzioniValutazione& o, std::vector<Titolo>& titoli)
{
    const std::unordered_set<std::string>* categorie =
        tipoECTutti(o.filtroTipoEC) ? nullptr : &p.categorieFiltro(o.filtroTipoEC.trimmed());
    std::sort(titoli.begin(), titoli.end(), [](const Titolo& a, const Titolo& b) {
        return a.nullo != b.nullo ? b.nullo : a.chiave < b.chiave;
    });
    std::vector<GruppoTitoli> gruppi;
    for (size_t k = 0; k < titoli.size();) {
        Titolo& t = titoli[k];
        bool titolare = false;
        size_t fine = k;
        for (; fine < titoli.size() && titoli[fine].nullo == t.nullo && titoli[fine].chiave == t.chiave; ++fine)
            titolare = titolare || titoli[fine].titolare;
        k = fine;
        const FattiValutazione* f = t.inMaster && t.conProdotto ? &p.fattiValutazione(t.prodotto) : nullptr;
        if (categorie && !(f && f->categoria && categorie->count(*f->categoria)))
            continue;
        gruppi.push_back(GruppoTitoli{std::move(t.chiave), t.nullo, titolare, std::move(t.co), std::move(t.mandato),
                                      std::move(t.prodotto), f});
    }
    return gruppi;
}

std::vector<GruppoTitoli> gruppiCliente(PassataValutazione::Dati& p, const OpzioniValutazione& o, int cliente)
{
    std::vector<Titolo> titoli;
    LetturaVeloce man(db(), sqlTitoli(o), LetturaVeloce::Conservata::Si);
    man.bind(0, cliente);
    man.bind(1, cliente);
    while (man.next())
        titoli.push_back(leggiTitolo(man, 0, 2, man.integer(1) != 0));
    if (!man.ok())
        throw ErroreDati(man.error());
    return raggruppa(p, o, titoli);
}

// A column compared with "= ?" bound to a client code: the code it equals,
// when it holds a whole number (a Null, a text or a fraction equals none).
std::optional<qint64> codiceCliente(const LetturaVeloce& q, int c)
{
    const Colonna v = q.colonna(c);
    if (!v.isNumber())
        return std::nullopt;
    const double d = v.real();   // exact for every code a client can have
    if (d != std::floor(d) || std::fabs(d) > 2147483647.0)
        return std::nullopt;
    return qint64(d);
}

// The clients' mandates of gruppiCliente for a whole list at once: every
// holder row read once, each given to the clients its rules name (the
// client himself, when joint holdings count or the row is not a joint
// one; the real holder it names).
std::vector<std::vector<GruppoTitoli>> gruppiClienti(PassataValutazione::Dati& p, const OpzioniValutazione& o,
                                                     const std::vector<int>& clienti)
{
    std::unordered_map<qint64, size_t> posto;
    for (int c : clienti)
        if (c != 0)
            posto.emplace(c, posto.size());
    std::vector<std::vector<Titolo>> titoli(posto.size());
    {
        LetturaVeloce man(db(), QStringLiteral(
                                    "SELECT Cointestatari.CoMandato, CoCliente, CoIntestato, Mandati.ManMandato,"
                                    " Mandati.ManProdotto FROM Cointestatari"
                                    " LEFT JOIN Mandati ON Mandati.ManMandato = Cointestatari.CoMandato"));
        while (man.next()) {
            const std::optional<qint64> cliente = codiceCliente(man, 1);
            const std::optional<qint64> intestato = codiceCliente(man, 2);
            if (cliente && (o.cointestazioni || (man.isNumber(2) && man.real(2) < 1))) {
                const auto it = posto.find(*cliente);
                if (it != posto.end())
                    titoli[it->second].push_back(leggiTitolo(man, 0, 3, true));
            }
            if (intestato) {
                const auto it = posto.find(*intestato);
                if (it != posto.end())
                    titoli[it->second].push_back(leggiTitolo(man, 0, 3, false));
            }
        }
        if (!man.ok())
            throw ErroreDati(man.error());
    }
    std::vector<std::vector<GruppoTitoli>> perPosto(posto.size());
    for (size_t k = 0; k < titoli.size(); ++k)
        perPosto[k] = raggruppa(p, o, titoli[k]);
    std::vector<std::vector<GruppoTitoli>> gruppi(clienti.size());
    for (size_t k = 0; k < clienti.size(); ++k)
        if (clienti[k] != 0)
            gruppi[k] = perPosto[posto.at(clienti[k])];
    return gruppi;
}

// The first movement day over every mandate of the rule, and whether one
// comes from the client's own holder rows.
struct PrimoMovimento {
    std::optional<double> primo;
    bool movimentiTitolare = false;
    void conta(const std::optional<double>& p0, bool titolare)
    {
        if (p0) {
            if (!primo || *p0 < *primo)
                primo = p0;
            if (titolare)
                movimentiTitolare = true;
        }
    }
};

// The dates of the result: the first movement day over both holder rules
// (when the client's own holder rows give none, no later than today) moves
// the start forward; and the rate over the flows.
void concludi(EsitoValutazione& e, const PrimoMovimento& pm, int inizio, int dataValutazione, int oggi)
{
    double giornoPrimo = pm.movimentiTitolare ? *pm.primo : oggi;
    if (!pm.movimentiTitolare && pm.primo && *pm.primo < giornoPrimo)
        giornoPrimo = *pm.primo;
    if (inizio < static_cast<int>(giornoPrimo))
        inizio = static_cast<int>(giornoPrimo);
    e.dataInizio = inizio;
    e.dataValutazione = dataValutazione;
}

// Never value after the latest priced day (the last unit value on or
// before today), except up to the screens' date-to; the causal codes read.
int preparaValutazione(PassataValutazione::Dati& p, const OpzioniValutazione& o, int dataValutazione, int oggi)
{
    const int prezzato = p.indici.ultimaDataIndici(oggi).value_or(oggi);
    if (dataValutazione > prezzato) {
        dataValutazione = prezzato;
        if (o.dataA > dataValutazione)
            dataValutazione = o.dataA;
    }
    if (!p.causali.letto())
        p.causali.leggi(db());
    return dataValutazione;
}

// Every movement of the book in one ordered read: mandate by mandate (as
// the column groups them), each in date order, ties as the per-mandate
// reader gives them (the same index).
QString sqlScansione(const OpzioniValutazione& o)
{
    return QStringLiteral(
        "SELECT MovMandato, MovData, MovCodice, MovImporto, MovQuote, MovSpese, MovCommissioni, MovCausale FROM %1"
        " ORDER BY MovMandato, MovData").arg(o.tabMovimenti);
}

// Whether the scan's mandate column still holds the current mandate: a
// text equal to it under NOCASE (most often byte for byte).
bool ugualeMandato(const LetturaVeloce& q, const QByteArray& corrente)
{
    const Colonna c = q.colonna(0);   // one call into the engine for the type and the bytes
    if (!c.isText())
        return false;
    const QByteArrayView b = c.bytes();
    return b.size() == corrente.size()
           && (std::memcmp(b.data(), corrente.constData(), size_t(b.size())) == 0 || ugualiNoCase(b, corrente));
}

// A holder row's mandate as a pass over many clients keys it: its code as
// the column compares it; a row without a code looks for the first day
// among the movements with an empty one, as a single client's valuation
// does.
const std::string& chiaveMandato(const GruppoTitoli& g)
{
    static const std::string vuota;
    return g.nullo ? vuota : g.chiave;
}

struct RilasciaLettore {
    std::optional<LetturaVeloce>& l;
    ~RilasciaLettore() { l.reset(); }
};

} // namespace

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
    RilasciaLettore rilascia{p.lettoreFatti};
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
        dataValutazione = preparaValutazione(p, o, dataValutazione, oggi);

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
        Walker w(o, inizio, dataValutazione, p.indici);
        MandatoCamminato c;
        PrimoMovimento pm;
        for (const GruppoTitoli& g : gruppiCliente(p, o, o.cliente)) {
            if (!g.valutato()) {
                pm.conta(primoGiorno(primi, g.co), g.titolare);
                continue;
            }
            w.inizia(c, QString::fromUtf8(g.mandato), QString::fromUtf8(g.prodotto), g.f->moneta);
            c.primo = leggiMovimenti(mov, g.mandato, dataValutazione, p.causali, p.giorno, [&](const RigaMovimento& r) {
                w.riga(static_cast<int>(r.data), r.importo, r.quote, r.spese, r.commissioni, r.causale.segno,
                       r.causale.tipo, r.causale.azione);
            });
            if (c.righe > 0) {
                w.chiudi();
                accumula(e, c, o.netto);
            }
            pm.conta(c.primo, g.titolare);
        }
        concludi(e, pm, inizio, dataValutazione, oggi);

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

void valutaClienti(int inizio, int dataValutazione, const OpzioniValutazione& o, const std::vector<int>& clienti,
                   const std::function<void(size_t, EsitoValutazione&&)>& esito, PassataValutazione* passata)
{
    std::optional<PassataValutazione> propria;
    if (!passata || !(passata->opzioni() == o.indici)) {
        propria.emplace(o.indici);
        passata = &*propria;
    }
    PassataValutazione::Dati& p = passata->dati();
    RilasciaLettore rilascia{p.lettoreFatti};

    // The mandates the clients hold, each walked once whoever holds it:
    // what a client's result takes of it and, when a holder could not take
    // it at once, its flows in one array for all.
    struct Mandato {
        QString mandato, prodotto, moneta;
        bool valutato = false;
        bool camminato = false;   // its rows went by in the read
        MandatoValutato m;
        std::optional<int> segno;
        int righe = 0;
        std::optional<double> primo;
        size_t primoFlusso = 0, flussi = 0;
    };
    struct Voce {
        int mandato = 0;
        bool titolare = false;
        bool valutato = false;   // walked for this client (else only its first day counts)
    };
    // A client's place in the list and a mandate's place in his plan.
    struct Titolare {
        quint32 cliente = 0, voce = 0;
    };
    std::vector<Mandato, AllocatoreGrande<Mandato>> mandati;
    std::vector<std::string> chiavi;   // the mandates' codes as the column compares them, in order
    std::vector<size_t> primoTitolare;   // mandate i's holders: titolari[primoTitolare[i] .. primoTitolare[i + 1])
    std::vector<Titolare> titolari;
    std::vector<double, AllocatoreGrande<double>> importi, giorni;
    std::vector<std::vector<Voce>> piani(clienti.size());

    // Each client's result is built mandate after mandate in his plan's
    // order, as the mandates are walked: the read comes in the order of
    // the codes, which is the plans' order, so a walked mandate goes
    // straight to its holders. One that comes before a holder's earlier
    // mandates (whose rows have not gone by, or that have none) waits with
    // its flows kept, and goes in once they have.
    std::vector<EsitoValutazione> esiti(clienti.size());
    std::vector<PrimoMovimento> primi(clienti.size());
    std::vector<size_t> presi(clienti.size(), 0);   // plan entries taken in so far
    const auto prendi = [&](size_t k, const Voce& v, const Mandato& m, const double* imp, const double* gio,
                            size_t n) {
        if (v.valutato && m.righe > 0)
            accumula(esiti[k], m.m, m.segno, m.righe, imp, gio, n, o.netto);
        primi[k].conta(m.primo, v.titolare);
    };
    // The waiting mandates of client k whose rows have gone by.
    const auto avanza = [&](size_t k) {
        const std::vector<Voce>& piano = piani[k];
        for (size_t& i = presi[k]; i < piano.size(); ++i) {
            const Mandato& m = mandati[size_t(piano[i].mandato)];
            if (!m.camminato)
                return;
            prendi(k, piano[i], m, importi.data() + m.primoFlusso, giorni.data() + m.primoFlusso, m.flussi);
        }
    };

    int oggi = 0;
    try {
        if (!nomeTabellaValido(o.tabMovimenti))
            throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(o.tabMovimenti));
        oggi = o.oggi != 0 ? o.oggi : oggiGiorno();
        std::optional<Transaction> tr;
        if (!p.transazione) {
            tr.emplace(db(), Transaction::Mode::Read);
            p.traPassate.reset();
        }
        dataValutazione = preparaValutazione(p, o, dataValutazione, oggi);

        // Every client's mandates first, each once under its code as the
        // column compares it, in that order (the order of the scan below).
        const std::vector<std::vector<GruppoTitoli>> gruppi = gruppiClienti(p, o, clienti);
        std::vector<const std::string*> codici;
        for (const std::vector<GruppoTitoli>& g : gruppi)
            for (const GruppoTitoli& t : g)
                codici.push_back(&chiaveMandato(t));
        std::sort(codici.begin(), codici.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
        codici.erase(std::unique(codici.begin(), codici.end(),
                                 [](const std::string* a, const std::string* b) { return *a == *b; }),
                     codici.end());
        chiavi.reserve(codici.size());
        for (const std::string* c : codici)
            chiavi.push_back(*c);
        mandati.resize(chiavi.size());
        primoTitolare.assign(chiavi.size() + 1, 0);
        for (size_t k = 0; k < clienti.size(); ++k) {
            esiti[k].segno = o.segnoIniziale;
            for (const GruppoTitoli& g : gruppi[k]) {
                const int posto = int(std::lower_bound(chiavi.begin(), chiavi.end(), chiaveMandato(g)) - chiavi.begin());
                Mandato& m = mandati[size_t(posto)];
                if (g.valutato() && !m.valutato) {
                    m.valutato = true;
                    m.mandato = QString::fromUtf8(g.mandato);
                    m.prodotto = QString::fromUtf8(g.prodotto);
                    m.moneta = g.f->moneta;
                }
                piani[k].push_back(Voce{posto, g.titolare, g.valutato()});
                ++primoTitolare[size_t(posto) + 1];
            }
        }
        for (size_t i = 1; i < primoTitolare.size(); ++i)
            primoTitolare[i] += primoTitolare[i - 1];
        titolari.resize(primoTitolare.back());
        {
            std::vector<size_t> libero(primoTitolare.begin(), primoTitolare.end() - 1);
            for (size_t k = 0; k < clienti.size(); ++k)
                for (size_t j = 0; j < piani[k].size(); ++j)
                    titolari[libero[size_t(piani[k][j].mandato)]++] = Titolare{quint32(k), quint32(j)};
        }

        // Then the movements of the whole book in one ordered read; the rows
        // of each mandate held go to the same walk as a single client's.
        Walker w(o, inizio, dataValutazione, p.indici);
        MandatoCamminato c;
        LetturaVeloce q(db(), sqlScansione(o));
        std::string chiave;
        size_t prossimo = 0;
        QByteArray corrente;
        bool riga = q.next();
        while (riga) {
            if (!q.isText(0)) {   // a Null (or a blob) equals no holder row's code
                riga = q.next();
                continue;
            }
            const QByteArrayView codice = q.bytes(0);
            corrente = codice.toByteArray();
            bool primaRiga = true, finito = false;
            // The current mandate's next row; the first row of the next
            // mandate stays current for the loop.
            const auto avanti = [&] {
                if (finito)
                    return false;
                if (primaRiga) {
                    primaRiga = false;
                    return true;
                }
                riga = q.next();
                if (!riga || !ugualeMandato(q, corrente)) {
                    finito = true;
                    return false;
                }
                return true;
            };
            // The scan comes in the order of the codes: the next mandate
            // held is most often the one after the last found.
            chiaveNoCase(codice, chiave);
            size_t trovato = prossimo;
            if (trovato >= chiavi.size() || chiavi[trovato] != chiave)
                trovato = size_t(std::lower_bound(chiavi.begin(), chiavi.end(), chiave) - chiavi.begin());
            // Codes equal under NOCASE come together in the read, so a
            // mandate's rows go by once.
            if (trovato < chiavi.size() && chiavi[trovato] == chiave && !mandati[trovato].camminato) {
                prossimo = trovato + 1;
                Mandato& m = mandati[trovato];
                const double* flussiImporti = nullptr;
                const double* flussiGiorni = nullptr;
                size_t flussi = 0;
                if (m.valutato) {
                    w.inizia(c, m.mandato, m.prodotto, m.moneta);
                    m.primo = camminaMovimenti(q, 1, avanti, dataValutazione, p.causali, p.giorno,
                                               [&](const RigaMovimento& r) {
                                                   w.riga(static_cast<int>(r.data), r.importo, r.quote, r.spese,
                                                          r.commissioni, r.causale.segno, r.causale.tipo,
                                                          r.causale.azione);
                                               });
                    if (c.righe > 0) {
                        w.chiudi();
                        m.m = c.m;
                        m.segno = c.segno;
                        m.righe = c.righe;
                        flussiImporti = c.flussi.importi().data();
                        flussiGiorni = c.flussi.giorni().data();
                        flussi = size_t(c.flussi.count());
                    }
                } else {
                    // Only its first movement day counts.
                    m.primo = camminaMovimenti(q, 1, avanti, std::numeric_limits<int>::min(), p.causali, p.giorno,
                                               [](const RigaMovimento&) {});
                }
                m.camminato = true;
                // To the holders whose earlier mandates are in; kept for
                // the others.
                bool attesa = false;
                for (size_t t = primoTitolare[trovato]; t < primoTitolare[trovato + 1]; ++t) {
                    const size_t k = titolari[t].cliente;
                    if (presi[k] != titolari[t].voce) {
                        attesa = true;
                        continue;
                    }
                    prendi(k, piani[k][presi[k]], m, flussiImporti, flussiGiorni, flussi);
                    ++presi[k];
                }
                if (attesa && flussi > 0) {
                    m.primoFlusso = importi.size();
                    m.flussi = flussi;
                    importi.insert(importi.end(), flussiImporti, flussiImporti + flussi);
                    giorni.insert(giorni.end(), flussiGiorni, flussiGiorni + flussi);
                }
                for (size_t t = primoTitolare[trovato]; t < primoTitolare[trovato + 1]; ++t)
                    avanza(titolari[t].cliente);
            }
            while (avanti()) {
            }
        }
        if (!q.ok())
            throw ErroreDati(q.error());
        if (tr && tr->active() && !tr->commit())
            throw ErroreDati(db().lastError());
    } catch (const ErroreDati& err) {
        for (size_t k = 0; k < clienti.size(); ++k) {
            EsitoValutazione fallita;
            fallita.segno = o.segnoIniziale;
            if (clienti[k] != 0) {
                fallita.ok = false;
                fallita.errore = err.testo();
            }
            esito(k, std::move(fallita));
        }
        return;
    }

    // Each client's result: the mandates still waiting (those without
    // rows, and what came after them), then the dates and the rate.
    for (size_t k = 0; k < clienti.size(); ++k) {
        EsitoValutazione& e = esiti[k];
        if (clienti[k] != 0) {
            const std::vector<Voce>& piano = piani[k];
            for (size_t& i = presi[k]; i < piano.size(); ++i) {
                const Mandato& m = mandati[size_t(piano[i].mandato)];
                prendi(k, piano[i], m, importi.data() + m.primoFlusso, giorni.data() + m.primoFlusso, m.flussi);
            }
            concludi(e, primi[k], inizio, dataValutazione, oggi);
            if (e.righe > 0)
                e.tir = CalcolaTirMandato(e.flussi, e.segno);
        }
        esito(k, std::move(e));
    }
}

} // namespace vestra
