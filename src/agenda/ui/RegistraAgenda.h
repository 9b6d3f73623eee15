#pragma once
// Fills the openers of the agenda's windows in MenuHooks: the client's
// interventions (apriInterventi) and the reasons of a periodic visit
// (apriInsAssis), and the appointment list (MostraElencoAppuntamenti).
namespace vestra {

void registraAgenda();

} // namespace vestra
