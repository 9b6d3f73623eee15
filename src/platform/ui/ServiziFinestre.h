#pragma once
// What the engines hand to the windows layer: the desktop's handler for
// documents and addresses, and the question after a file-system error. The
// program and the test main install them once, after the QApplication.
namespace vestra {

void installaServiziFinestre();

} // namespace vestra
