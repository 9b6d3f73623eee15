#pragma once
// Fills the openers of the mandate and product windows in MenuHooks; called
// once by the program at start-up.
namespace vestra {

void registraMandati();

} // namespace vestra
