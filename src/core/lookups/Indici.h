#pragma once
// Unit value of a product at a date, exchange rate of a currency at a date,
// and the latest day holding unit values. These run for every mandate of
// every valuation: statements are prepared once per connection, and a
// valuation pass keeps what it has looked up in a CacheIndici.
//
// Conventions of table Indici: a row dated 31/12/2199 is the value typed by
// hand and wins over every dated row; rows dated 01/01/1900 or earlier are
// the ordering rows of the unit-value window and are never a unit value; a
// stored value of 0 is bad data, deleted when met. Database failures raise
// ErroreDati.
#include "platform/util/Orologio.h"
#include <QHash>
#include <QString>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>

namespace vestra {

// The settings the look-ups follow. Engines are given them; the screens'
// routines read them from the program's settings (daGlobali).
struct OpzioniIndici {
    QString codEuro = QStringLiteral("EUR");
    QString codLire = QStringLiteral("LIT");
    double lireEuro = 1936.27;                   // lire per euro
    QString codiceRete = QStringLiteral("TLM");  // "QMV" cuts a trailing lower-case b/z
    int decimaliImporti = 2;                     // unit values are rounded as amounts

    static OpzioniIndici daGlobali();
    bool operator==(const OpzioniIndici&) const = default;
};

// A unit value found, with what the look-up learnt on the way.
struct ValoreIndice {
    double valore = 0;       // in the product's own currency
    QString moneta;          // the product's currency (the euro code when not in the master)
    int data = 0;            // day of the dated row used; 0 for the hand-typed or a later row
    // Day of the Indici row the value came from, whichever it was (dated,
    // hand-typed 31/12/2199 or the first later one); 0 when no row was used
    // (a product not tied to unit values, or none stored at all).
    int giornoRiga = 0;
    // Euro value of the row used (1 for a product without unit values),
    // rounded as amounts. Rounded when asked: a valuation never asks.
    double valoreEuro() const;

    double euroLetto = 0;    // as read
    int decimali = 2;        // of the rounding
};

// An exchange rate found: units of the currency per euro, and the day of the
// rate row used (99999 when none was: euro, lire, no row).
struct Cambio {
    double valore = 1;
    int data = 99999;
};

// What a valuation needs to know of a product before looking at Indici.
struct FattiProdotto {
    bool presente = false;   // found in TabProdotti
    QString moneta;          // its currency (valid when presente)
    bool senzaIndici = false;// NoIndici = 1 or a category of Tipo "S": value 1
    // Whether Indici may hold a hand-typed row (31/12/2199) for it. A
    // ProdottiCache learns it from the product's first look-up (its last
    // row tells) and clears it when there is none; until then, and without
    // a cache, it is looked for.
    bool forseFisso = true;
};

// Product facts kept for one run (one valuation of a client or of a book):
// the master rarely changes while a valuation runs, and re-reading it per
// mandate doubles the cost of each look-up. The cache also learns, from the
// product's first look-up, whether it has a hand-typed unit value, so that
// later look-ups of a product without one are a single index probe.
class ProdottiCache
{
public:
    const FattiProdotto& fatti(const QString& codice);
    // Facts a caller has read already (with the same rules as
    // leggiFattiProdotto); an entry already present is kept.
    void metti(const QString& codice, const FattiProdotto& f) { m_.insert(codice, f); }
    bool contiene(const QString& codice) const { return m_.contains(codice); }
    // A look-up found that the product has no hand-typed unit value.
    void nessunFisso(const QString& codice)
    {
        const auto it = m_.find(codice);
        if (it != m_.end())
            it->forseFisso = false;
    }
    void clear() { m_.clear(); }

private:
    QHash<QString, FattiProdotto> m_;
};

// Reads the facts of a product (no cache).
FattiProdotto leggiFattiProdotto(const QString& codice);
// The code a look-up of `prodotto` reads: trimmed, and for network "QMV"
// without a trailing lower-case "b" or "z" on a 13-character code.
QString codiceIndici(const QString& prodotto, const OpzioniIndici& opzioni);

// Unit value at the day, with the settings given (product facts from the
// cache when there is one).
ValoreIndice ValoreIndiceProdotto(const QString& prodotto, int data, const OpzioniIndici& opzioni,
                                  ProdottiCache* cache = nullptr);
// The same with the program's settings.
ValoreIndice ValoreIndiceProdotto(const QString& prodotto, int data, ProdottiCache* cache = nullptr);
// The value typed by hand (row dated 31/12/2199), 0 when there is none.
ValoreIndice IndiceEsatto(const QString& prodotto);
// The first dated value after the day, 999999 when there is none.
ValoreIndice IndiceSuccessivo(const QString& prodotto, int data);
// Latest day with unit values on or before the day, whatever the product
// (the ordering rows of 01/01/1900 are no such day); nothing when Indici
// holds no such row.
std::optional<int> UltimaDataIndici(int data);
// Latest day with unit values by the rule of setting UltIndOggi ("T": the
// earliest of the client's mandates' latest days, when cliente is not 0);
// the day itself when there is none.
int UltimoIndiceCliente(int data, int cliente);

// Units of the currency per euro at the date, with the settings given.
Cambio CambioAllaData(const QString& moneta, double data, const OpzioniIndici& opzioni);
// The same with the program's settings.
Cambio CambioAllaData(const QString& moneta, double data);

// What one valuation pass looks up, kept for the pass: a pass over a book
// asks for the same (product, day) and (currency, day) pairs again and
// again (about five times as many look-ups as distinct pairs), and for the
// same latest priced day once per client. The answers are those of the
// functions above; a zero row deleted on the first look-up is simply not
// met again. Keep a cache no longer than the pass: it does not see rows
// written after it.
class CacheIndici
{
public:
    explicit CacheIndici(const OpzioniIndici& opzioni = OpzioniIndici()) : opzioni_(opzioni) {}
    const OpzioniIndici& opzioni() const { return opzioni_; }

    const ValoreIndice& valore(const QString& prodotto, int data);
    const Cambio& cambio(const QString& moneta, int data);
    std::optional<int> ultimaDataIndici(int data);
    ProdottiCache& prodotti() { return prodotti_; }
    void clear();

private:
    OpzioniIndici opzioni_;
    ProdottiCache prodotti_;
    // The answers live in deques (the references handed out stay valid as
    // they grow); open hash tables point into them.
    using Chiave = std::pair<QString, int>;
    std::deque<ValoreIndice> valoriDati_;
    std::deque<Cambio> cambiDati_;
    QHash<Chiave, const ValoreIndice*> valori_;
    QHash<Chiave, const Cambio*> cambi_;
    std::unordered_map<int, std::optional<int>> ultime_;
};

} // namespace vestra
