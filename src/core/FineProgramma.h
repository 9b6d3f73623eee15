#pragma once
// The one way the program ends (apart from the immediate ends of start-up):
// records the main frame's placement, warns when the reminder program is
// still running, closes the report engine and the databases, records the
// program's location, last run and version, and ends the process at once,
// without running any window's close handler. It asks no confirmation.
#include <QString>
#include <functional>

namespace vestra {

void FineProgramma();

// The registry place of the program's own values: application "Vestra11",
// section "Setting" (ExePath, ExeRun, ExeVersion).
inline constexpr const char* kAppRegistro = "Vestra11";
inline constexpr const char* kSezioneRegistro = "Setting";

// How the process ends (exit code 0). Tests replace it so that the test
// runner survives; the default flushes the output streams and ends the
// process immediately.
void impostaUscitaProcesso(std::function<void(int)> uscita);

// True when process `pid` is running and is the program `nomeProgramma`
// (compared without case and without a ".exe" extension, on the
// executable's name or, for a program run through an interpreter, on the
// names in its command line). A reused process number of another program
// does not count.
bool ProgrammaInEsecuzione(qint64 pid, const QString& nomeProgramma);

} // namespace vestra
