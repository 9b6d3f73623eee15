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

} // namespace vestra::test
