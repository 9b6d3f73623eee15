#pragma once
// The client situation's balances export set up as the user sets it.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include "core/Percorsi.h"
#include "platform/ini/Ini.h"

namespace vestra::test {

// Exports on ("EspSaldi"), to the folder `cartella` (made here), of the CSV
// type. Before the situation opens: it reads them then.
inline void esportazioneSaldiInCsv(const QString& cartella)
{
    ASSERT_TRUE(QDir().mkpath(cartella));
    const QString ini = percorsi().gsFileIni;
    ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QStringLiteral("S"));
    ScriviIni(ini, QStringLiteral("ESPSALDI"), QStringLiteral("PATH"), cartella);
    ScriviIni(ini, QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), QStringLiteral("csv"));
}

} // namespace vestra::test
