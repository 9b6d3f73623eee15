/*
 * Turns a file error number into a message box and its answer into a return code; only Retry gives
 * kFileRetry.
 */
#include "platform/ui/ErroreFile.h"

#include "platform/ui/MsgBox.h"

namespace vestra {

int ErroreFile(int errorNumber, const QString& path)
{
    const auto m = messaggioErroreFile(errorNumber, path);
    if (!m)
        return kFileNotAFileError;
    const int buttons = (m->riprova ? vbRetryCancel : vbOKOnly) + vbExclamation;
    return MsgBox(m->testo, buttons, m->titolo) == vbRetry ? kFileRetry : kFileGiveUp;
}

} // namespace vestra
