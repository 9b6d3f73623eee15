#pragma once
// The file-error dialogue and the two path helpers used for its title.
#include <QString>

namespace vestra {

// Answers of ErroreFile.
enum FileErrorAnswer : int { kFileRetry = 0, kFileGiveUp = 2, kFileNotAFileError = 3 };

// Shows the Italian message for a file error number (52, 54, 55, 57, 61,
// 62, 64, 68, 71, 75, 76) titled "Errori su  " + path (for 76 the folder of
// the path); Retry -> 0, OK or Cancel -> 2; any other number -> 3, no message.
int ErroreFile(int errorNumber, const QString& path);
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
