/*
 * Puts the openers of the mandate windows into the shared menu hooks, two directly as lambdas and
 * the others through the windows' own registration functions.
 */
#include "mandates/ui/RegistraMandati.h"

#include "core/ui/MenuHooks.h"
#include "mandates/ui/CkDelCli.h"
#include "mandates/ui/EspMarry.h"
#include "mandates/ui/GesMand.h"
#include "mandates/ui/GesMand1.h"

namespace vestra {

void registraMandati()
{
    MenuHooks& hooks = menuHooks();
    hooks.espMarry = [](QWidget* owner) { EspMarry::Mostra(owner); };
    registraGesMand1();
    hooks.apriCkDelCli = [](QWidget* opener) { return CkDelCli::Apri(opener); };
    registraGesMand();
}

} // namespace vestra
