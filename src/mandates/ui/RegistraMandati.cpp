#include "mandates/ui/RegistraMandati.h"

#include "core/ui/MenuHooks.h"
#include "mandates/ui/EspMarry.h"

namespace vestra {

void registraMandati()
{
    MenuHooks& hooks = menuHooks();
    hooks.espMarry = [](QWidget* owner) { EspMarry::Mostra(owner); };
}

} // namespace vestra
