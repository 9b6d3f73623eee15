#pragma once
// The display-currency switch of the valuation screens.

namespace vestra {

// F7 (key code 118) switches sessione().gsValutaBase between lira and euro and
// returns true; any other key changes nothing.
bool AlternaValutaBase(int keyCode);

} // namespace vestra
