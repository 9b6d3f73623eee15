#pragma once
// File errors: their numbers and Italian messages, the path helpers used for
// the messages' titles, and who is asked whether to retry. (The message box
// itself is platform/ui/ErroreFile.h.)
#include <QString>

#include <functional>
#include <optional>

namespace vestra {

// Answers of ErroreFile.
enum FileErrorAnswer : int { kFileRetry = 0, kFileGiveUp = 2, kFileNotAFileError = 3 };

// What the user is told about a file error number (52, 54, 55, 57, 61, 62,
// 64, 68, 71, 75, 76): the Italian text, the title "Errori su  " + path (for
// 76 the folder of the path), and whether a retry is offered. None for any
// other number.
struct MessaggioErroreFile {
    QString testo;
    QString titolo;
    bool riprova = false;
};
std::optional<MessaggioErroreFile> messaggioErroreFile(int errorNumber, const QString& path);

// Who decides, after a file-system error in EsisteFile, whether to try
// again: it gets the error number and the path and returns kFileRetry or
// kFileGiveUp. The windows install one that asks the user (ErroreFile);
// with none the error counts as "not there". An empty function removes it.
using GestoreErroreFile = std::function<int(int errorNumber, const QString& path)>;
void impostaGestoreErroreFile(GestoreErroreFile gestore);
// The file error number (as above) for a system errno value; 0 when the
// errno means "not there" (ENOENT, ENOTDIR), 75 for anything unlisted.
int codiceErroreFile(int errnoValue);

// The trimmed path up to and including the last separator; the trimmed path
// itself when the separator does not occur.
QString PercorsoFinoAlSeparatore(const QString& path, const QString& separator);
// Trims the path (also in the caller's variable); "" stays ""; add != 0
// appends the separator when missing, add == 0 removes one from the end.
QString AggiustaSeparatoreFinale(QString& path, int add, const QString& separator);
QString AggiustaSeparatoreFinale(const QString& path, int add, const QString& separator);

} // namespace vestra
