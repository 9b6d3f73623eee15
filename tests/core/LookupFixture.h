/*
 * Gives each test its own database files in a temporary directory: set-up opens the main file on
 * the shared connection and attaches the other three, the helpers run SQL there, and tear-down
 * closes it.
 */
#pragma once
// A fresh set of database files (main, unit values, work) opened on the
// program's connection, with the global state reset, and the book writers.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariantList>

#include "core/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "support/Libro.h"

namespace vestra::test {

class LookupDb : public ::testing::Test, public Libro
{
public:
    void SetUp() override
    {
        resetGlobals();
        msgbox_script::clear();
        ASSERT_TRUE(dir.isValid());
        Database::Options o;
        o.createIfMissing = true;
        Database& d = db();
        d.close();
        ASSERT_TRUE(d.open(dir.filePath("DatiDV.mdb"), Database::kSchemaMain, o)) << d.lastError().toStdString();
        ASSERT_TRUE(d.attach(Database::kUnitValues, dir.filePath("IndiciDV.mdb"), Database::kSchemaUnitValues, o));
        ASSERT_TRUE(d.attach(Database::kWork, dir.filePath("WorkDV.mdb"), Database::kSchemaWork, o));
        ASSERT_TRUE(d.attach(Database::kVisits, dir.filePath("VisiteDV.mdb"), Database::kSchemaVisits, o));
    }
    void TearDown() override { db().close(); }

    // A failed statement is a fatal failure but returns only from this helper; the calling test
    // goes on unless it checks for that.
    static void run(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(db().exec(sql, binds)) << sql.toStdString() << ": " << db().lastError().toStdString();
    }
    // A null or non-numeric result converts to 0, just like a real zero.
    static int count(const QString& sql, const QVariantList& binds = {})
    {
        return db().scalar(sql, binds).toInt();
    }
    // Deletes its files when the fixture is destroyed, after TearDown has closed the connection.
    QTemporaryDir dir;
};

} // namespace vestra::test
