#pragma once
// What the main frame and the windows open lives in the subsystems above
// them: this fills every opener hook, once, before the frame loads. The
// program's start and the program-wide tests call the same function, so a
// window wired for the user is wired for the tests too.
namespace vestra {

void collegaFinestre();

} // namespace vestra
