#pragma once
// The exchange-rate list: the currencies that take part in rate keeping,
// each with the rate valid at a date (units of the currency for one euro),
// what the user types over it, and the writes of the list (the rates of the
// date shown, the order of the currencies).
#include <QString>
#include <QStringList>
#include <QVector>

#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"

namespace vestra {

// Dated entry of the currencies outside the euro area, and the search over
// every currency (a picker for the editors).
inline constexpr int kCambiDatati = 2;
inline constexpr int kCambiRicerca = 3;

// One row of the list, as the grid shows it.
struct RigaCambio {
    QString codice = QStringLiteral(" ");        // "COD."
    QString descrizione = QStringLiteral(" ");   // "DESCRIZIONE"
    QString rapporto = QStringLiteral("0");      // "RAPPORTO": as loaded or typed
    QString flag = QStringLiteral(" ");          // "N": the rate is older than the date, or missing
    QString variazione = QStringLiteral(" ");    // "VAR. %"
    QString originale = QStringLiteral(" ");     // "RAPP. ORIGIN.": the rate loaded

    bool vecchio() const { return flag == QLatin1String("N"); }
};

// The currencies with a position (GesCmb above 0), in that order; in dated
// entry only those outside the euro area. Every rate blank. Raises
// ErroreDati when the table cannot be read.
QVector<RigaCambio> CaricaValute(int modo);

// Fills each row with the rate valid at the day (the last one on or before
// it): black when dated that day, "N" when older; "0" and "N" with no
// original when the currency has none.
void CaricaCambiAllaData(QVector<RigaCambio>& righe, int giorno, const OpzioniIndici& opzioni);

// A rate typed over a row: a text that is not a number becomes "0"; the
// variation against the loaded rate is computed when there is one.
void ScriviRapporto(RigaCambio& riga, const QString& testo);

// Stores the rates at the day in one transaction: a rate above 0 is written
// (also one loaded from an earlier day, which is so copied forward), a rate
// of 0 removes that day's row. On a failure nothing is stored.
Esito SalvaCambi(const QVector<RigaCambio>& righe, int giorno);

// The positions 1..n of the currencies in the order given (GesCmb), in one
// transaction.
Esito SalvaOrdineValute(const QStringList& codici);

} // namespace vestra
