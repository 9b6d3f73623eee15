#pragma once
// A fresh main database file in a temporary folder, opened on the program's
// connection, with the global state and the scripted message boxes reset.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"

namespace vestra::test {

struct DbPrincipale : ::testing::Test {
    QTemporaryDir dir;
    void SetUp() override
    {
        resetGlobals();
        msgbox_script::clear();
        Database::Options o;
        o.createIfMissing = true;
        ASSERT_TRUE(db().open(dir.filePath("DatiDV.mdb"), Database::kSchemaMain, o)) << db().lastError().toStdString();
    }
    void TearDown() override
    {
        db().close();
        msgbox_script::clear();
    }
};

// The main book as above, message boxes scripted, and settings of the test's
// own (a window that stores its layout writes it beside the book).
struct DbPrincipaleFinestre : DbPrincipale {
    QString iniPrima;
    void SetUp() override
    {
        DbPrincipale::SetUp();
        msgbox_script::enable();
        msgbox_script::clear();
        iniPrima = percorsi().gsFileIni;
        percorsi().gsFileIni = dir.filePath("locale.ini");
    }
    void TearDown() override
    {
        percorsi().gsFileIni = iniPrima;
        msgbox_script::clear();
        msgbox_script::enable(false);
        DbPrincipale::TearDown();
    }
};

} // namespace vestra::test
