#pragma once
// The client tests' environment: a fresh set of database files opened as
// the program opens them, scripted message boxes, a pinned today, and a
// writer for client rows with the columns the client screens look at.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QVariant>

#include "clients/StatoClienti.h"
#include "core/StatoCore.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

namespace vestra::test {

class FissaggioClienti : public ::testing::Test, protected Libro {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.valid());
        ASSERT_TRUE(env.start());
        ASSERT_TRUE(CreaDatabaseMancanti());
        if (!statoCore().gfDbDatiAperto)
            ApriDataBase(nullptr);
        ASSERT_TRUE(Database::current().isOpen());
        ASSERT_TRUE(db().hasTable(QStringLiteral("Azioni")));
        msgbox_script::enable();
        msgbox_script::clear();
        fissaOggi(QDate(2024, 3, 15));
        statoClienti() = StatoClienti{};
    }
    void TearDown() override
    {
        fissaOggi(QDate());
        msgbox_script::clear();
        msgbox_script::enable(false);
        statoClienti() = StatoClienti{};
        ChiudiDataBase();
    }
    // A client with a name and a category, then any column set by name.
    static void anagrafica(int codice, const QString& nome, const QString& categoria = QStringLiteral(" "),
                           const QVariantMap& altro = {})
    {
        cliente({codice, nome, QStringLiteral(" "), QStringLiteral("VIA ROMA 1"), QStringLiteral("MILANO"), categoria});
        for (auto it = altro.begin(); it != altro.end(); ++it)
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET ") + it.key() + QStringLiteral(" = ? WHERE CliCodice = ?"),
                                  {it.value(), codice}))
                << qPrintable(db().lastError());
    }

    TestEnv env;
};

} // namespace vestra::test
