#pragma once
// The windows' side of the movement copy (core/lookups/MovimentiCliente.h):
// the requests built from the current client, team and work table.
#include <optional>

#include "core/lookups/MovimentiCliente.h"

namespace vestra {

// The copy of the current client's (or team's) movements dated
// dataDa..dataA into the work table gsTabMovLavoro; tipoEC limits it to
// that statement type's categories (an index outside 0..15: ErroreDati).
OpzioniCopiaMovimenti opzioniCopiaCorrente(bool svuotaPrima, bool cointestati, int dataDa, int dataA,
                                           std::optional<int> tipoEC = std::nullopt);

// The copy of opzioniCopiaCorrente, its failure handed back (not shown).
Esito CopiaMovimentiCliente(bool svuotaPrima, bool cointestati, int dataDa, int dataA,
                            std::optional<int> tipoEC = std::nullopt);

// First movement day of the current client for the statement type (99 or
// above: no filter), or with ultimo the last one; today when no client is
// current or he has none. An index below 99 outside 0..15: ErroreDati.
int DataPrimoMovimentoCliente(int tipoEC, bool ultimo = false);

// The copy of opzioniCopiaCorrente with its failure shown ("ERRORE NELLA
// GENERAZIONE DEL TRANSITORIO: " + table, the reason on the line below): 1
// after a failure, 0 on success.
int CopiaMovimentiConAvviso(bool svuotaPrima, bool cointestati, int dataDa, int dataA,
                            std::optional<int> tipoEC = std::nullopt);

} // namespace vestra
