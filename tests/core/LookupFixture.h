#pragma once
// A fresh set of database files (main, unit values, work) opened on the
// program's connection, with the global state reset.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVariantList>

#include "core/Globals.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"

namespace vestra::test {

class LookupDb : public ::testing::Test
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
    }
    void TearDown() override { db().close(); }

    static void run(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(db().exec(sql, binds)) << sql.toStdString() << ": " << db().lastError().toStdString();
    }
    static int count(const QString& sql, const QVariantList& binds = {})
    {
        return db().scalar(sql, binds).toInt();
    }
    static int day(int d, int m, int y) { return static_cast<int>(dayNumber(QDate(y, m, d))); }

    void indice(const QString& prod, int data, const QVariant& valoreMon, const QVariant& valore = QVariant())
    {
        run(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore) VALUES (?, ?, ?, ?)"),
            {prod, data, valoreMon, valore.isValid() ? valore : valoreMon});
    }
    void prodotto(const QString& cod, const QString& moneta = QStringLiteral("EUR"), int noIndici = 0,
                  const QString& categoria = QStringLiteral("AZI"), const QString& classe = QStringLiteral("1"))
    {
        run(QStringLiteral("INSERT INTO TabProdotti (Codice, Moneta, NoIndici, Categoria, BuoniCattivi) VALUES (?, ?, ?, ?, ?)"),
            {cod, moneta, noIndici, categoria, classe});
    }
    void cambio(const QString& moneta, int data, const QVariant& valore)
    {
        run(QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)"), {moneta, data, valore});
    }

    QTemporaryDir dir;
};

} // namespace vestra::test
