#pragma once
// Valuation of a client's portfolio per mandate at a date, with the client
// totals, the pooled cash flows and the annual internal rate of return.
// The engine has no widgets and shows nothing: the check screen, the client
// situation, the visits and the pension screens call it and report a
// failure themselves (services/ui/ValutazioneClienteUi.h does it for them).
#include <QString>
#include <memory>
#include <vector>

#include "core/lookups/Indici.h"
#include "services/valuation/Tir.h"

namespace vestra {

// How the client situation values a work copy mandate by mandate
// (valutaMandatiLavoro, ValutazioneLavoro.h), where its rules differ from
// the client valuation's. The defaults change nothing elsewhere.
struct RegoleMandati {
    bool sommaXPerVista = false;     // Tipo X sums the net amount in the net view
    bool quoteLireImporto = false;   // a lira product counts its amounts as units
    bool mostraChiusi = false;       // write mandates at zero ("chiusi" ticked)
    int chiusiPrima = 0;             // 1: not one whose last movement is not after the start
    int chiusiSe0 = 0;               // not 0: a listed product at zero is not forced in
    bool cmMovPos = false;           // average cost over the units bought
    QString quotati;                 // listed product codes, each followed by "|"
    int raggruppamento = 0;          // 0: group by Gruppo, else by Gruppo2
    bool plusMinusUnica = false;     // earlier movements move the first covered day back
    QString cauPlus = QStringLiteral("PM+");
    QString cauMinus = QStringLiteral("PM-");
    VarianteTir tir;                 // the rate search of a mandate
};

struct OpzioniValutazione {
    int cliente = 0;
    bool cointestazioni = false;   // jointly held mandates included
    bool netto = false;            // net view (else gross)
    bool mandatiChiusi = false;    // keep mandates whose balance is under 0.1
    int saldoIniOggi = 0;          // 1: opening value on the start day, 0: the day before
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString filtroTipoEC;          // statement-type entry ("" or "TUTT?": all categories)
    int dataA = 0;                 // the screens' date-to
    int segnoIniziale = 0;         // seed sign left by the previous valuation
    int oggi = 0;                  // today's day number; 0: the program's clock
    OpzioniIndici indici;          // euro and lire codes, network, rounding of unit values
    RegoleMandati mandati;         // the client situation's variant
};

struct TotaliTir {
    double versato = 0;       // deposits by view
    double prelevato = 0;     // withdrawals by view
    double trasferitoP = 0;   // transfers in by view
    double trasferitoN = 0;   // transfers out by view (negative)
    double saldo = 0;         // opening values
    double valore = 0;        // balances at the valuation date
    double riferimento = 0;   // effective investment + opening value
    double base = 0;          // base of the absolute percentage + opening value
    double altro = 0;         // coupons (negative)
};

// A mandate's deposits, withdrawals and transfers in, gross and net, and
// its transfers out (negative): what its effective investment is made of
// (SommaImporti and InvestitoEffettivo, ValutazioneLavoro.h).
struct ImportiMandato {
    double versatoLordo = 0, versatoNetto = 0;
    double prelevatoLordo = 0, prelevatoNetto = 0;
    double trasferitoPLordo = 0, trasferitoPNetto = 0;
    double trasferitoNLordo = 0, trasferitoNNetto = 0;
};

struct MandatoValutato : ImportiMandato {
    QString mandato;
    QString prodotto;
    QString moneta;
    double quotePrima = 0;        // units held before the start
    double quote = 0;             // units at the valuation date
    double sommaPlusMinusPrima = 0;
    double sommaPlusMinus = 0;    // in the period
    double cedole = 0;            // negative
    double saldoIniziale = 0;
    double saldo = 0;             // rounded to cents when kept
    double investitoEffettivo = 0;
    double baseCalcoloPerc = 0;
    double plusMinus = 0;
    int origine = 0;              // flow origin: its flows count days from here (day 1)
    bool tenuto = false;          // counted in the totals and the flows

    // Filled by the work-copy valuation (valutaMandatiLavoro) only.
    QString descrizione;          // product description
    QString classe;               // product class (BuoniCattivi, "0" when empty)
    QString categoria;            // product category of the mandate's first row
    QString gruppo;               // first character of the group
    double quoteAcquistate = 0;   // units of the "+" movements
    double quoteConvertite = 0;   // units divided by the rate of a foreign product
    double sommaX = 0;            // amount-only sum, converted like the balance
    double costoMedio = 0;
    double indice = 0;            // unit value at the valuation date
    double tir = 0;               // rate of return of the mandate, percent
    int ultimaData = 0;           // day of the last movement read
    bool chiuso = false;          // closed in the mandates table
};

struct EsitoValutazione {
    bool ok = true;               // false: errore says why, nothing else is valid
    QString errore;
    int righe = 0;                // movement rows read
    int dataInizio = 0;           // the start actually used
    int dataValutazione = 0;      // the valuation date actually used
    TotaliTir totali;
    FlussiTir flussi;
    int segno = 0;                // the seed sign at the end
    double tir = 0;               // percent
    std::vector<MandatoValutato> mandati;
};

// One valuation pass: a client, or every client of a book valued one after
// the other. It keeps for the pass what does not change within it: the
// unit values, rates and latest priced day looked up, the product facts and
// the causal codes. It may also hold one read transaction for the whole
// pass (each client's valuation then runs inside it). Keep a pass no longer
// than the run it serves: it does not see rows written after it.
class PassataValutazione
{
public:
    explicit PassataValutazione(const OpzioniIndici& opzioni = OpzioniIndici());
    ~PassataValutazione();   // rolls back a transaction still open (nothing was written but zero values)
    PassataValutazione(const PassataValutazione&) = delete;
    PassataValutazione& operator=(const PassataValutazione&) = delete;

    const OpzioniIndici& opzioni() const;
    CacheIndici& indici();

    // One read transaction for the pass (no write lock taken; deleting a
    // zero unit value takes it then); false (and nothing open) on failure.
    bool apriTransazione();
    // Commits the pass's transaction (the zero unit values and rates
    // deleted on the way); true when none is open.
    bool chiudiTransazione();

    struct Dati;
    Dati& dati() { return *d_; }

private:
    std::unique_ptr<Dati> d_;
};

// Values the client of the options from start to the valuation date. A
// database failure stops the valuation: ok is false and no figure counts.
// With a pass made with the same look-up options, the look-ups it holds
// are reused; with none (or another one) the valuation is its own pass.
EsitoValutazione valutaCliente(int inizio, int dataValutazione, const OpzioniValutazione& opzioni,
                               PassataValutazione* passata = nullptr);

} // namespace vestra
