#pragma once
// The yearly rate of return of a set of mandates of the client's work copy
// (a category, a total class, a product group, the whole classified
// portfolio): every mandate of the set re-valued at the period end, all
// their cash flows pooled into one series and solved once. The summary rows
// of the situation grid and the situation prints ask for many sets in one
// fill, so the copy is read once and each set is picked in memory; a
// mandate's flows do not depend on the set it is asked for, so each is
// worked out once per fill.
//
// While a set is rated, the foreign currencies of its movements are noted,
// with their rate at the period end, in a list of at most ten (the rates
// the situation print shows).
#include <QString>
#include <memory>
#include <vector>

#include "core/lookups/Indici.h"
#include "services/valuation/Tir.h"

namespace vestra {

// Which products make up a set.
enum class TipoTotale : unsigned char {
    Categoria = 0,   // one category (TabCategorie.Codice), optionally one group within it
    Classe = 1,      // one total class (TabCategorie.Totale)
    Gruppo = 2,      // one group of the grouping in force
    Tutti = 3,       // every classified product
};

struct OpzioniTotaliCategoria {
    int cliente = 0;                 // 0: no client, every rate is 0
    QString tabMovimenti = QStringLiteral("MovCliente");
    int dataA = 0;                   // the period end
    bool lordo = false;              // gross view (else net)
    bool mandatiChiusi = false;      // mandates without units are kept
    int raggruppamento = 0;          // 0: groups by Gruppo, else by Gruppo2
    OpzioniIndici indici;
    VarianteTir tir = [] {
        VarianteTir v;
        v.passate = 50;
        v.tentativi = 10;
        return v;
    }();
};

// The rates met while rating: the currencies in the order first met (at
// most ten; the eleventh is not listed) with their rate at the period end,
// and the earliest date of those rates (99999 when none).
struct CambiUsati {
    static constexpr int kPosti = 10;
    QString monete[kPosti];
    double cambi[kPosti] = {};
    int dataMinima = 99999;

    void svuota();
    void registra(const QString& moneta, const Cambio& cambio);
    int usati() const;
};

struct RisultatoTotaleCategoria {
    double tir = 0;       // percent per year; 0 when nothing could be computed
    int segno = 0;        // the sign the search started from
    int flussi = 0;       // flows solved
};

class TotaliCategoria
{
public:
    // cache: the look-ups of the fill (made with o.indici); none, its own.
    explicit TotaliCategoria(const OpzioniTotaliCategoria& o, CacheIndici* cache = nullptr);
    ~TotaliCategoria();
    TotaliCategoria(const TotaliCategoria&) = delete;
    TotaliCategoria& operator=(const TotaliCategoria&) = delete;

    // Reads the work copy (once; later calls do nothing). A database
    // failure throws ErroreDati.
    void leggi();

    // The rate of a set. codice: the category, class or group; gruppo: with
    // a category, the group within it (blank: any). Reads the copy first
    // when not read yet. cambi, optional, receives the currencies met.
    RisultatoTotaleCategoria calcola(TipoTotale tipo, const QString& codice = QString(),
                                     const QString& gruppo = QString(), CambiUsati* cambi = nullptr);

    int righeLette() const;     // movement rows read
    int istruzioni() const;     // statements run by leggi()

private:
    struct Dati;
    std::unique_ptr<Dati> d_;
};

} // namespace vestra
