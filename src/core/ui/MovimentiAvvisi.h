#pragma once
// The windows' side of the movement copy (core/lookups/MovimentiCliente.h).
#include <optional>

namespace vestra {

// CopiaMovimentiCliente with its failure shown ("ERRORE NELLA GENERAZIONE
// DEL TRANSITORIO: " + table, the reason on the line below): 1 after a
// failure, 0 on success.
int CopiaMovimentiConAvviso(bool svuotaPrima, bool cointestati, int dataDa, int dataA,
                            std::optional<int> tipoEC = std::nullopt);

} // namespace vestra
