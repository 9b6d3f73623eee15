/*
 * Both functions forward to openers held in the shared menu hooks, so this code needs no dialog
 * class.
 */
#include "situation/ui/ScegliColonne.h"

#include "core/ui/MenuHooks.h"
#include "situation/LayoutGriglia.h"

namespace vestra {

bool ScegliColonne(QWidget* owner, QString& nome)
{
    const auto& apri = menuHooks().gesColon;
    // With no opener set, nome keeps the caller's value.
    if (!apri)
        return false;
    return apri(owner, kChiaveLayoutSituazione, nome);
}

void MostraEspMarry(QWidget* owner)
{
    if (menuHooks().espMarry)
        menuHooks().espMarry(owner);
}

} // namespace vestra
