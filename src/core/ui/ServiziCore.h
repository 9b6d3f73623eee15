#pragma once
// What the core engines ask of the windows layer (the screen size), on top
// of the platform's own services, and every window kept on the screen. The program and the test main install
// them once, after the QApplication.
namespace vestra {

void installaServiziCore();

} // namespace vestra
