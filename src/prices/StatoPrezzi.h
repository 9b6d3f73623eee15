#pragma once
// State of the unit-value and exchange-rate windows that outlives one of
// them: the reference date they are handed and hand back.
namespace vestra {

struct StatoPrezzi {
    // Day number of the date in hand of the unit-value window: today's
    // after a dated use, 31/12/2199 after the securities' use.
    double gdtDataRiferimento = 0;
};

StatoPrezzi& statoPrezzi();

} // namespace vestra
