#pragma once
// Wires the code-table windows to their openers: the main frame's hooks
// (apriGesTabel, apriGesCaus, apriTipiElenco, gesColon), the client editors' one-field
// code tables (ApriAggiungiTipi) and the movement windows' hooks, which the
// program hands in (this folder does not see the movement windows).
#include <functional>

class QWidget;

namespace vestra {

void registraTabelle(std::function<bool(QWidget* opener)>* gesTabelMovimenti,
                     std::function<void(QWidget* opener)>* gesCausMovimenti);

} // namespace vestra
