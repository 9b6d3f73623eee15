/*
 * Counts the live holders of each window name in one table for the whole process, so a name stays
 * open until its last holder is destroyed.
 */
#include "core/ui/FinestreAperte.h"

#include <QHash>

namespace vestra {

namespace {

QHash<QString, int>& aperte()
{
    static QHash<QString, int> h;
    return h;
}

} // namespace

FinestraAperta::FinestraAperta(const QString& nome)
    : nome_(nome)
{
    ++aperte()[nome_];
}

FinestraAperta::~FinestraAperta()
{
    auto it = aperte().find(nome_);
    if (it != aperte().end() && --it.value() <= 0)
        aperte().erase(it);
}

bool finestraAperta(const QString& nome)
{
    return aperte().value(nome) > 0;
}

} // namespace vestra
