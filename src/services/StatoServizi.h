#pragma once
// State of the shared services: whether the client list pop-up is showing.
// (The client valuation returns its totals: services/valuation/Valutazione.h.)
#include <QString>

namespace vestra {

struct StatoServizi {
    bool gfListaCliAttiva = false;
};

StatoServizi& statoServizi();

} // namespace vestra
