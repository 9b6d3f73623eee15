#pragma once
// How long a test waits for what it expects. CTest gives each test process
// a limit (VESTRA_LIMITE_PROVA, seconds: the test's TIMEOUT); each case of
// the process gets its share of what is left of it as it starts, so that a
// wait for what never comes fails its own case and leaves the cases after
// it their time. A case that needs less leaves the rest to the next.
#include <QWidget>

namespace vestra::prova {

// How long a wait may last from now, in ms: what is left of the running
// case's share, never a time of its own that a loaded machine can exceed.
// Once the share is spent, every later wait of the case looks once (a tenth
// of a second) and fails. Run by hand, without a limit, a case may wait as
// long as the shortest limit the suite gives a test.
int limite();

// Waits as limite() allows until the window is active, or shown on the
// screen (exposed): Qt's own waits, which otherwise last 5 s whatever the
// machine's load.
[[nodiscard]] bool attivata(QWidget* w);
[[nodiscard]] bool esposta(QWidget* w);

// Gives each case its share as it starts (the test main installs it).
void installaQuoteAttese();

} // namespace vestra::prova
