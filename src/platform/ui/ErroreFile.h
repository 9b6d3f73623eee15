#pragma once
// The file-error dialogue: the message of platform/util/Files.h in a box.
#include <QString>

#include "platform/util/Files.h"

namespace vestra {

// Shows the Italian message for a file error number (52, 54, 55, 57, 61,
// 62, 64, 68, 71, 75, 76) titled "Errori su  " + path (for 76 the folder of
// the path); Retry -> 0, OK or Cancel -> 2; any other number -> 3, no message.
int ErroreFile(int errorNumber, const QString& path);

} // namespace vestra
