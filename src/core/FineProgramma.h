#pragma once
// The steps of the program's end that need no window: whether the reminder
// program still runs, the record of the program's location, last run and
// version, and the end of the process itself. The shutdown routine that
// puts them in order (FineProgramma) is in core/ui/FineProgramma.h.
#include <QString>
#include <functional>

namespace vestra {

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

// True when the reminder program recorded in section TOLBAX (key HANDLE) of
// the local settings file is still running.
bool PromemoriaAncoraAttivo();

// Writes ExePath, ExeRun and ExeVersion under kAppRegistro/kSezioneRegistro.
void RegistraUltimaEsecuzione();

// Ends the process with that code, through the function a test set.
void TerminaProcesso(int codice);

} // namespace vestra
