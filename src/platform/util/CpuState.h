#pragma once
// Processor state that code outside our control can leave behind.

namespace vestra {

// On x86 processors with AVX, a library that uses the wide vector registers
// and returns without clearing their upper halves makes every later call of
// the C math library (exp, log, pow) pay a state-transition penalty, here
// measured at up to thirty times the cost of the call itself. Hot numeric
// loops call this once before they start; elsewhere it does nothing.
void clearUpperVectorState();

} // namespace vestra
