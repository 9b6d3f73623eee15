#pragma once
// The application-wide key and mouse filters every window of the program
// shares: the program-wide keys, the text selected by a click into an edit
// box, the row pressed in a list kept under the pointer, Alt keys that never
// type. Installed once at start, by the program and by its tests alike, so
// a test sees the windows as the user does.
namespace vestra {

void installaFiltriApplicazione();

} // namespace vestra
