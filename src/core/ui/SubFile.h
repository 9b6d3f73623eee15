#pragma once
// The file routines that talk to the user: choosing a folder, and opening a
// named file with the questions before replacing or creating it and the
// retry on file-system errors.
#include "core/files/SubFile.h"

#include <QString>

class QFile;
class QWidget;

namespace vestra {

// Lets the user choose a folder, starting from cartellaIniziale when it is
// not blank; the empty text when cancelled.
QString SfogliaCartella(QWidget* owner, const QString& cartellaIniziale, const QString& titolo);

// Checks the name, optionally asks before replacing or creating, and opens
// file on it in the given kind. Returns numero when the file was opened,
// else 0. File-system errors offer a retry (ErroreFile). The caller writes
// or reads file and closes it.
int ControllaNomeArchivio(const QString& nome, int numero, int tipo, int lunghezzaRecord, bool chiedi,
                          QFile& file);

} // namespace vestra
