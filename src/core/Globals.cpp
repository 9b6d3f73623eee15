/*
 * Keeps the run's shared state in function-local statics, each built on first use. impostazioni()
 * and modificaImpostazioni() return the same object, and resetGlobals() assigns new values in
 * place, so references already held stay valid.
 */
#include "core/Globals.h"

#include <vector>

namespace vestra {

namespace {

Impostazioni& statoImpostazioni()
{
    static Impostazioni s;
    return s;
}

std::vector<std::function<void()>>& azzeramenti()
{
    static std::vector<std::function<void()>> v;
    return v;
}

} // namespace

const Impostazioni& impostazioni() { return statoImpostazioni(); }
Impostazioni& modificaImpostazioni() { return statoImpostazioni(); }

Percorsi& percorsi()
{
    static Percorsi s;
    return s;
}

Sessione& sessione()
{
    static Sessione s;
    return s;
}

StatoCore& statoCore()
{
    static StatoCore s;
    return s;
}

void registraAzzeramento(std::function<void()> azzera)
{
    azzeramenti().push_back(std::move(azzera));
}

void resetGlobals()
{
    statoImpostazioni() = Impostazioni{};
    percorsi() = Percorsi{};
    sessione() = Sessione{};
    statoCore() = StatoCore{};
    // The callbacks run in order of registration and stay registered. None may register another
    // from here, as growing the vector would invalidate this loop.
    for (const auto& azzera : azzeramenti())
        azzera();
}

} // namespace vestra
