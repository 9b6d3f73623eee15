/*
 * Holds the single hook table, created on first use and shared by reference.
 */
#include "core/ui/MenuHooks.h"

namespace vestra {

MenuHooks& menuHooks()
{
    static MenuHooks h;
    return h;
}

} // namespace vestra
