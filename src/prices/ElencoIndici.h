#pragma once
// The rows of the unit-value window: the products it lists (every product
// with an ordering row in Indici that passes the window's filters, in the
// user's order or by a heading), the value each shows at the date in hand,
// and the nearest date that holds unit values.
//
// Conventions of Indici used here: the row dated 01/01/1900 (day 2) is the
// product's ordering row, its IndValore the position in the user's order;
// a row dated 31/12/2199 is a value typed by hand; every other row is a
// dated value, IndValoreMon in the currency IndMoneta. Failures raise
// ErroreDati.
#include <QString>
#include <QVector>
#include <optional>

namespace vestra {

inline constexpr int kGiornoRigaOrdine = 2;      // 01/01/1900
inline constexpr int kGiornoValoreFisso = 109574; // 31/12/2199
inline constexpr double kPosizioneNonOrdinata = 999999999;

// Who opened the window: the movement editor (dated values) or the client
// situation (the securities' values typed by hand). Other codes give the
// mix the window always gave them: not dated, and not the securities' title.
inline constexpr int kIndiciDaMovimenti = 10;
inline constexpr int kIndiciDaSituazione = 11;

enum class StatoProdotti { Attivi, Chiusi, Svincolati };   // NoIndici 0, 2, 1

struct FiltroIndici {
    int chiamante = kIndiciDaMovimenti;
    StatoProdotti stato = StatoProdotti::Attivi;
    bool euro = true;          // products in the euro
    bool valuta = false;       // products in another currency
    bool reteCrv = false;      // the company boxes count only in network CRV
    bool orbelix = true;       // products not of the firm Corvel
    bool corvel = true;        // products of the firm Corvel (Finanziaria "A")
    // Sort: "IndProdotto", "Descrizione", "Moneta" or "IndValore" (the
    // user's order); blank is "IndValore".
    QString campoOrdine;
    bool ascendente = true;
    QString codEuro = QStringLiteral("EUR");
};

// One row of the window. Blank cells are empty optionals or day 0.
struct RigaIndice {
    QString codice;                       // "COD."
    QString descrizione;                  // "DESCRIZIONE"
    QString moneta;                       // "MON": currency of the value shown
    std::optional<double> valore;         // "VALORE", rounded as amounts
    // The value stored behind "VALORE" as loaded, not rounded (none when the
    // row shows no stored value), and whether the user typed another one.
    std::optional<double> memorizzato;
    bool digitato = false;
    QString marca = QStringLiteral(" ");  // "M": "M" marked; " " or "" not
    bool nonAllaData = false;             // the value is dated before the date in hand
    QChar tipo = QLatin1Char('N');        // category type; "S" not priced, "C" closed
    int data = 0;                         // "DATA": day of the value shown
    std::optional<double> variazione;     // "VAR %"
    std::optional<double> valoreOrig;     // "VALORE ORIG.": the value before
    int dataOrig = 0;                     // "DEL": its day
    QString monetaRiga;                   // the product's own currency, 3 characters

    bool marcata() const { return marca == QLatin1String("M"); }
};

// The product list by the filters (every value cell blank).
QVector<RigaIndice> CaricaProdotti(const FiltroIndici& filtro);

// The nearest day holding unit values (any product): at or after the day
// (verso 1) or at or before it (any other verso). A day found counts only
// strictly between the ordering rows' day and 31/12/2199; otherwise the day
// itself comes back.
int CercaDataIndici(int giorno, int verso);

struct RichiestaValori {
    int giorno = 0;           // the date in hand
    bool esatta = false;      // only a value dated exactly that day ("=")
    bool variazione = false;  // also the value before and the change in percent
    int decimali = 2;         // of the amount format the values are rounded to
};

// Loads the value of every row at the date (one statement for the whole
// list). A row with no value keeps blank cells and its currency.
void CaricaIndiciAllaData(QVector<RigaIndice>& righe, const RichiestaValori& r);
// The same for one row.
void CaricaIndiceRiga(RigaIndice& riga, const RichiestaValori& r);

// The last dated value of the product before the day: {day, value}; {0, 0}
// when there is none.
struct IndicePrecedenteTrovato {
    int data = 0;
    double valore = 0;
};
IndicePrecedenteTrovato IndicePrecedente(const QString& codice, int giorno);


} // namespace vestra
