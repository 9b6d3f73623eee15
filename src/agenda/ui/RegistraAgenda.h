#pragma once
// Fills the openers of the agenda's windows in MenuHooks: the client's
// interventions (apriInterventi) and the reasons of a periodic visit
// (apriInsAssis).
namespace vestra {

void registraAgenda();

} // namespace vestra
