#pragma once
// What the scripted message boxes showed, for a check that fails to say.
#include <QString>

#include "platform/ui/MsgBox.h"

namespace vestra::test {

// The texts of the message boxes shown since the script was last cleared,
// in the order shown, joined by "|".
inline QString messaggi() { return msgbox_script::shownTexts().join(QLatin1Char('|')); }

} // namespace vestra::test
