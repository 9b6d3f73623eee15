#pragma once
// The exchange-rate list: the currencies that take part in rate keeping,
// each with the rate valid at a date (units of the currency for one euro),
// what the user types over it, and the writes of the list (the rates of the
// date shown, the order of the currencies).
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "platform/util/CifraDigitata.h"
#include "platform/util/Convert.h"

namespace vestra {

// Dated entry of the currencies outside the euro area, and the search over
// every currency (a picker for the editors).
inline constexpr int kCambiDatati = 2;
inline constexpr int kCambiRicerca = 3;

// One row of the list, as the grid shows it.
struct RigaCambio {
    QString codice = QStringLiteral(" ");        // "COD.": the nation's key as stored
    // The currency its rates are stored and read under: the code without its
    // blanks, as every figure reads a rate (two shapes of one currency share
    // their rates).
    QString moneta() const { return codice.trimmed(); }
    QString descrizione = QStringLiteral(" ");   // "DESCRIZIONE"
    // "RAPPORTO": the text shown and, while the user has not changed it,
    // the rate stored behind it (the text rounds it to six decimals).
    TestoCifra rapporto{QStringLiteral("0"), 0.0};
    QString flag = QStringLiteral(" ");          // "N": the rate is older than the date, or missing
    QString variazione = QStringLiteral(" ");    // "VAR. %"
    QString originale = QStringLiteral(" ");     // "RAPP. ORIGIN.": the rate loaded
    std::optional<double> caricato;              // the rate loaded, as stored; none for no rate

    bool vecchio() const { return flag == QLatin1String("N"); }
    // The user typed another rate over the one loaded.
    bool cambiato() const { return !rapporto.cifra.has_value(); }
    // Left as loaded, the row shows an earlier day's rate (red): the
    // confirm copies it to the date shown, as stored.
    bool copiaDelGiornoPrima() const { return !cambiato() && vecchio() && caricato && *caricato > 0; }
};

// The currencies with a position (GesCmb above 0), in that order; in dated
// entry only those outside the euro area. Every rate blank. Raises
// ErroreDati when the table cannot be read.
QVector<RigaCambio> CaricaValute(int modo);

// Fills each row with the rate valid at the day (the last one on or before
// it): black when dated that day, "N" when older; "0" and "N" with no
// original when the currency has none.
void CaricaCambiAllaData(QVector<RigaCambio>& righe, int giorno, const OpzioniIndici& opzioni);

// A rate as typed in its cell: read as the movement editor reads a rate
// (a point before three digits asks for the comma; one sign for both
// separators, a rate below 0, a blank or a text with no digit are
// refused). 0 is taken: it takes the rate of the day away.
CifraDigitata LeggiRapporto(const QString& testo);

// A rate typed over a row. A refused text leaves the row as it was. The
// figure the row shows typed again, however written, leaves the row as
// loaded, with the rate stored behind it; another figure is the row's new
// rate, and its variation against the loaded rate is computed when there
// is one.
CifraDigitata ScriviRapporto(RigaCambio& riga, const QString& testo);

// Stores the rates of the day, in one transaction: a rate typed above 0 is
// written, a rate of 0 typed removes that day's row; an earlier day's rate
// the row shows, left as loaded, is copied to the day as stored (to the
// last decimal, not as its rounded text). A row of the day left as loaded,
// and one with no rate, are not written. On a failure nothing is stored.
Esito SalvaCambi(const QVector<RigaCambio>& righe, int giorno);

// After a save: what was stored is each row's new "as loaded" (the rate
// written, of the day; no rate where the day's row was removed), so that a
// figure typed next is weighed against the book, not against the opening.
void CambiSalvati(QVector<RigaCambio>& righe);

// The positions 1..n of the currencies in the order given (GesCmb), in one
// transaction.
Esito SalvaOrdineValute(const QStringList& codici);

} // namespace vestra
