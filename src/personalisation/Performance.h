#pragma once
// The default limits per product (table Performance, one row per product):
// the rows a new product needs, the copy taken when the editor opens and its
// restore, the editor's list and the write of one limit.
//
// The copy (PerformanceBk) lives in the same file as Performance, so the
// restore is one transaction: a failure rolls it back whole and the table
// never stays empty or short of rows.
#include <QString>
#include <QVector>
#include <array>
#include <optional>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// Which four limits the editor shows: performance and allocation, or yield,
// variance and the variance deviation.
enum class TipoLimiti { Performance, Rendimenti };

// 0 is the Performance type, any other value Rendimenti.
TipoLimiti tipoLimitiDa(int tipoPersonalizzazione);

// The editor's columns: four from the product master, four limits.
enum ColonnaPerformance : int {
    ColPfCodice = 0,
    ColPfDescrizione,
    ColPfGruppo,
    ColPfCategoria,
    ColPfLimite1,
    ColPfLimite2,
    ColPfLimite3,
    ColPfLimite4,
    NumColonnePerformance
};

// The field of Performance behind a limit column (4 to 7) for the type;
// "" for any other column.
QString campoLimitePerformance(int colonna, TipoLimiti tipo);

// One listed product with its four limits of the type (empty: no value).
struct RigaPerformance {
    QString codice;
    QString descrizione;
    QString gruppo;
    QString categoria;
    std::array<std::optional<double>, 4> limiti{};
};

// Adds a row with the eight limits 0 for every product of the master that
// has none, whatever its category. Returns how many rows were added: none,
// with nothing written, when every product has its row or the table cannot
// be written. Throws ErroreDati; nothing is added then.
int CompletaPerformance();

// The copy of Performance taken when the editor opens. valida() is false
// when the copy failed: the restore is then refused.
struct CopiaPerformance {
    bool valida = false;
    int righe = 0;             // rows copied
    QString errore;            // why the copy failed
    bool soloLettura = false;  // the table cannot be written: nothing to put back
};

// Empties PerformanceBk and copies every row of Performance into it, in one
// transaction, and checks that the copy holds as many rows as the table. A
// copy that holds the table's rows already is left as it is; where the
// table cannot be written (a book opened for consultation) no copy is taken
// and nothing will need putting back.
CopiaPerformance CopiaDiSicurezzaPerformance();

// Puts the copy back: every row of Performance is replaced by the rows of
// the copy, in one transaction. Refused (table untouched) when the copy is
// not valid or no longer holds the rows it was taken with; any failure
// rolls back. A table that holds the copy's rows already is not written.
// The copy stays, so the restore can be repeated.
Esito RipristinaPerformance(const CopiaPerformance& copia);

// The editor's sort: a column (0 to 7) and a direction. The first sort is
// by code, ascending.
struct OrdinePerformance {
    int colonna = ColPfCodice;
    bool ascendente = true;
    // False for a position outside the columns (the sort stays as it is).
    static bool colonnaValida(int colonna) { return colonna >= 0 && colonna < NumColonnePerformance; }
};

// The ORDER BY clause of the sort. Columns after the code break ties by
// the code.
QString clausolaOrdinePerformance(const OrdinePerformance& ordine, TipoLimiti tipo);

// The listed products (their category's Tipo is not "S") in that order.
// Throws ErroreDati.
QVector<RigaPerformance> leggiPerformance(TipoLimiti tipo, const OrdinePerformance& ordine = {});

// Writes one limit of a product (empty: no value). Throws ErroreDati, also
// when the product has no row.
void scriviLimitePerformance(const QString& codice, int colonna, TipoLimiti tipo, std::optional<double> valore);

} // namespace vestra
