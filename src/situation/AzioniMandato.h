#pragma once
// The quick actions the situation grid offers on one mandate: its marks read
// back from the grid cell, the pop-up items it gets, close/reopen, the DAS
// flag, the notes, the current-account number, the total liquidation, the
// typed balance and the hand-typed unit value of a security. Each write is one
// transaction with bound values; the result says what went wrong in the
// user's words and nothing is shown here.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// The marks written after the mandate code in the grid cell, split off again.
struct MarcheCella {
    QString mandato;                            // the code left once the marks are gone
    QString marcaNote = QStringLiteral(" ");
    QString marcaTipo = QStringLiteral(" ");
    int das = 0;                                // "d" or "*"
    int pac = 0;                                // "p" or "*"
};
// A cell shorter than its three marks is taken as a bare code.
MarcheCella LeggiMarcheMandato(const QString& cella);

// The type mark of a mandate: "p" plan, "d" DAS, "*" both, blank none (an
// account number of types 1 and 4 is decided by the caller).
QString marcaTipoMandato(int das, int pac);

// True when the product code is one of the listed codes ("A|B|"), compared
// whole, trimmed and without regard to case: "42" is not listed by "0042|".
bool prodottoElencato(const QString& prodotto, const QString& elenco);

// What the mandate pop-up offers for a mandate.
struct VociPopup {
    bool numeroCC = false;        // "&Numero C/C": types 1 and 4
    bool liquidazione = false;    // type 6, or a listed product
    bool saldo = false;           // type 9
    bool das = false;             // not types 1 and 4, and the mandate open
    QString chiudi;               // "&Apri il mandato" / "&Chiudi il mandato"
    QString didascalia0, didascalia1;   // the information box's first two captions
};
VociPopup vociPopupMandato(int tipo, bool chiuso, const QString& prodotto, const QString& elencati);

// The facts of a mandate the information box shows.
struct SchedaMandato {
    bool trovato = false;
    int tipo = 0;
    QString prodotto;
    QString contraente = QStringLiteral(" ");
    QString assicurato = QStringLiteral(" ");
    QString note = QStringLiteral(" ");
    bool chiuso = true;
};
// ErroreDati when the table cannot be read.
SchedaMandato LeggiSchedaMandato(const QString& mandato);

// The mandates the client holds (in his own name) with no movement yet in
// the active movements table: those waiting for their first movement, which
// the grid does not list. ErroreDati when a table cannot be read.
QStringList MandatiSenzaMovimenti(int cliente);

// Height (twips) of the information box by what it shows.
int altezzaSchedaMandato(const QString& note, const QString& cedola);

// ---- Writes on Mandati --------------------------------------------------------
// Each stores "S" or a single blank; a mandate missing from the table is a
// failure, not a silent no-op.
Esito ChiudiMandato(const QString& mandato, bool chiuso);
Esito ImpostaDasMandato(const QString& mandato, bool das);
Esito SalvaNoteMandato(const QString& mandato, const QString& note);
// The number trimmed; an empty one is stored as a single blank.
Esito SalvaNumeroContoCorrente(const QString& mandato, const QString& numero);

// ---- Movements ------------------------------------------------------------------
// The causal of the first "-Liquidazione Totale" (Azione 11) causal, "" none.
QString CausaleLiquidazione();
// CauPlus / CauMinus of the shared settings, read now; a blank value gives
// "PM+" / "PM-".
QString causalePlusMinus(bool plus);

struct RichiestaLiquidazione {
    QString mandato;
    QString prodotto;             // the mandate's product (unit value at the date)
    QString causale;              // the liquidation causal
    int data = 0;                 // day number; 0 when the label held no date
    int oggi = 0;
    double importo = 0;           // amount realised, euro
    double saldo = 0;             // the mandate's balance of the last valuation, euro
    QString cauPlus = QStringLiteral("PM+");
    QString cauMinus = QStringLiteral("PM-");
    QString codEuro = QStringLiteral("EUR");
};

struct EsitoMovimenti {
    Esito esito;
    QVector<int> codici;          // the movement codes written, in order
    double indice = 0;            // unit value used (liquidation)
};

// The liquidation movement ("I") and, when the amount differs from the
// balance, the plus/minus movement (" ") for the difference: both or neither.
EsitoMovimenti RegistraLiquidazione(const RichiestaLiquidazione& r);

struct RichiestaSaldo {
    QString mandato;
    QString causale;
    int data = 0;
    int oggi = 0;
    double saldo = 0;             // the new balance, euro
    double saldoPrecedente = 0;   // the balance of the last valuation, euro
    QString codEuro = QStringLiteral("EUR");
};
// The balance movement ("K") with the difference rounded to cents.
EsitoMovimenti RegistraSaldoAttuale(const RichiestaSaldo& r);

// ---- Hand-typed unit value ---------------------------------------------------------
inline constexpr int kDataIndiceFisso = 109574;   // 31/12/2199

struct IndiceTitolo {
    QString moneta;               // the product's currency
    double valore = 0;            // unit value shown (the fixed one, else the latest)
};
// Only a product of a category of Tipo "T" gets the panel: nothing otherwise.
std::optional<IndiceTitolo> LeggiIndiceTitolo(const QString& prodotto, const QString& codEuro);

struct EsitoIndice {
    Esito esito;
    bool cambiato = false;        // the value differs from the one shown
};
// The row (prodotto, 31/12/2199): IndValoreMon as typed, IndValore in euro at
// the rate of dataA. A negative value is refused; 0 is stored (it lets the
// dated values apply again).
EsitoIndice SalvaIndiceTitolo(const QString& prodotto, const IndiceTitolo& mostrato, double valore, int dataA,
                              const QString& codEuro);

} // namespace vestra
