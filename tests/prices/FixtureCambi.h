#pragma once
// The exchange rates on a small table of nations: three currencies outside
// the euro area with a rate position (USD, GBP, CHF), one inside (LIT), one
// without rates kept (JPY), and today pinned.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "core/StatoCore.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

namespace vestra::test {

class CambiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.valid());
        ASSERT_TRUE(env.start());
        ASSERT_TRUE(CreaDatabaseMancanti());
        if (!statoCore().gfDbDatiAperto)
            ApriDataBase(nullptr);
        ASSERT_TRUE(Database::current().isOpen());
        msgbox_script::enable();
        msgbox_script::clear();
        fissaOggi(QDate(2025, 6, 20));
        nazione("USD", "STATI UNITI", "N", 1);
        nazione("GBP", "REGNO UNITO", "N", 2);
        nazione("LIT", "ITALIA", "S", 3);
        nazione("CHF", "SVIZZERA", "N", 4);
        nazione("JPY", "GIAPPONE", "N", 0);
    }
    void TearDown() override
    {
        fissaOggi(QDate());
        msgbox_script::clear();
        msgbox_script::enable(false);
        ChiudiDataBase();
    }
    static void esegui(const char* sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql), binds)) << sql << ": " << db().lastError().toStdString();
    }
    static void nazione(const char* codice, const char* descrizione, const char* tipo, int gesCmb)
    {
        esegui("INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES (?, ?, ?, ?)",
               {QString::fromLatin1(codice), QString::fromLatin1(descrizione), QString::fromLatin1(tipo), gesCmb});
    }
    static void cambio(const char* moneta, int giorno, double valore)
    {
        esegui("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, ?, ?)",
               {QString::fromLatin1(moneta), giorno, valore});
    }
    // The rate stored for the currency at the day; nothing when no row.
    static QVariant cambioAl(const char* moneta, int giorno)
    {
        return db().scalar(QStringLiteral("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = ? AND CmbData = ?"),
                           {QString::fromLatin1(moneta), giorno});
    }
    static int gesCmb(const char* codice)
    {
        return db().scalar(QStringLiteral("SELECT GesCmb FROM TabNazioni WHERE Codice = ?"), {QString::fromLatin1(codice)})
            .toInt();
    }

    TestEnv env;
};

} // namespace vestra::test
