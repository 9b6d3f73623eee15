#pragma once
// The movement search, without the window: the movements of a period,
// optionally of a mandate fragment, a client, a product and a causal, one
// row per holder of the movement's mandate, in the order of a grid column,
// with the totals of amount, units, fees and commissions and the average
// cost per unit.
//
// A movement whose mandate has two holders is listed twice (once with each
// name) but enters the totals once. Every text the user typed is bound, the
// mandate fragment matched literally anywhere in the mandate code.
#include <QString>
#include <QVariantList>
#include <QVector>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace vestra {

// The grid's columns, which are also the sort orders.
enum ColonnaRicerca {
    RcPrg, RcCodice, RcMandato, RcData, RcRagsoc, RcProdotto, RcCausale, RcSegno, RcImporto, RcIndice, RcQuote,
    RcSpese, RcCommissioni, RcModalita, RcNumeroColonne
};

struct FiltroRicercaMovimenti {
    QString tabella = QStringLiteral("Movimenti");   // gsTabMovimenti
    QString mandato;     // fragment of the mandate code ("" none)
    int cliente = 0;     // 0 every client
    QString prodotto;    // product code ("" none): the row it names by the code rule
    QString causale;     // causal code ("" none): the row it names by the code rule
    double dal = 0;      // day numbers, both included
    double al = 0;
    int colonnaOrdine = 0;      // ColonnaRicerca; 0 (and 14 and above) no order
    bool discendente = false;   // the first key only; the second is always ascending
};

// The period of the window's date boxes: a day/month/year that is not a
// valid date gives no lower bound (0) for the first date and today for the
// last one.
double primaDataRicerca(const QString& giorno, const QString& mese, const QString& anno);
double ultimaDataRicerca(const QString& giorno, const QString& mese, const QString& anno, double oggi);

// The statement and its binds (for the benchmark and the tests); product
// and causal are taken as stored keys.
QString sqlRicercaMovimenti(const FiltroRicercaMovimenti& f, QVariantList* binds);

inline double valoreAssente() { return std::numeric_limits<double>::quiet_NaN(); }
inline bool assente(double v) { return std::isnan(v); }

// One listed row. Texts repeat (clients, products, causals) and are kept
// once in the result's dictionary; numbers that were Null are NaN.
struct MovimentoTrovato {
    qint64 codice = 0;
    double data = 0;
    double importo = 0, quote = 0, indice = 0, spese = 0, commissioni = 0;
    int mandato = 0, ragsoc = 0, prodotto = 0, causale = 0, modalita = 0;   // dictionary indexes
    char segno = 0;   // '+', '-', 'N' or 0
    char tipo = 0;
};

// The rows of a search, kept in blocks of fixed size: a million rows are
// appended without ever moving the ones already read. A block's memory is
// asked for in large pages where the system offers them: a search of the
// whole book fills about a hundred megabytes, and having them mapped 4 KB
// at a time cost more than reading the rows.
class RigheTrovate
{
public:
    static constexpr int kBlocco = 1 << 16;
    RigheTrovate() = default;
    RigheTrovate(const RigheTrovate& altre) { *this = altre; }
    RigheTrovate& operator=(const RigheTrovate& altre)
    {
        if (this != &altre) {
            blocchi_.clear();
            n_ = 0;
            for (size_t i = 0; i < altre.n_; ++i)
                push_back(altre[i]);
        }
        return *this;
    }
    RigheTrovate(RigheTrovate&& altre) noexcept : blocchi_(std::move(altre.blocchi_)), n_(altre.n_) { altre.n_ = 0; }
    RigheTrovate& operator=(RigheTrovate&& altre) noexcept
    {
        blocchi_ = std::move(altre.blocchi_);
        n_ = altre.n_;
        altre.blocchi_.clear();
        altre.n_ = 0;
        return *this;
    }
    void push_back(const MovimentoTrovato& r)
    {
        if (n_ % kBlocco == 0 && n_ / kBlocco == blocchi_.size())
            blocchi_.push_back(nuovoBlocco());
        blocchi_[n_ / kBlocco].get()[n_ % kBlocco] = r;
        ++n_;
    }
    // No rows, the blocks kept for the rows that come next.
    void svuota() { n_ = 0; }
    // Gives back the blocks no row uses.
    void rilasciaLiberi() { blocchi_.resize((n_ + kBlocco - 1) / kBlocco); }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    const MovimentoTrovato& at(size_t i) const { return blocchi_[i / kBlocco].get()[i % kBlocco]; }
    const MovimentoTrovato& operator[](size_t i) const { return at(i); }

private:
    struct Libera {
        void operator()(MovimentoTrovato* p) const;
    };
    using Blocco = std::unique_ptr<MovimentoTrovato[], Libera>;
    static Blocco nuovoBlocco();
    std::vector<Blocco> blocchi_;
    size_t n_ = 0;
};

struct TotaliRicerca {
    int righe = 0;               // lines listed
    double importo = 0, quote = 0, spese = 0, commissioni = 0;
    bool piuProdotti = false;    // the lines have more than one product
    // (amount - commissions - fees) / units for one product, 0 when there
    // are no units or the result is below 0.
    double costoMedio() const;
};

// The five status texts: count, amount, units, average cost (empty for
// several products), fees and commissions.
std::array<QString, 5> testiTotali(const TotaliRicerca& t);

struct EsitoRicercaMovimenti {
    bool ok = true;
    QString errore;                  // the engine's reason when !ok (no rows then)
    RigheTrovate righe;
    QVector<QString> testi;          // the dictionary; index 0 is ""
    TotaliRicerca totali;
    bool interrotta = false;         // stopped at a checkpoint
    const QString& testo(int i) const { return testi.at(i); }
};

// Every 1000 rows read the search asks whether to go on (continua(rows read
// so far)); false stops it there, with the rows listed before. Without a
// callback it reads to the end. The rows of a previous result handed over
// in `riuso` lend their memory to the new rows: a search of the whole book
// fills about a hundred megabytes, and mapping them afresh cost a tenth of
// the search.
EsitoRicercaMovimenti cercaMovimenti(const FiltroRicercaMovimenti& f,
                                     const std::function<bool(int)>& continua = nullptr,
                                     RigheTrovate riuso = RigheTrovate());

} // namespace vestra
