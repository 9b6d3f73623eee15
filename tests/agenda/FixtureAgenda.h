/*
 * Builds the databases a diary test runs on and gives it static helpers that talk to them in plain
 * SQL, so that what a test stores or checks does not pass through the agenda's own code. The base
 * SetUp comes first, since the attached files go into its folder and onto its connection. Helpers
 * that write return void because gtest's ASSERT macros need it; a failed one ends the helper
 * itself and marks the test failed. The free function at the end needs no database: it drags
 * panels found by object name with synthetic mouse events.
 */
#pragma once
// Main, visits and work files in a temporary folder, with a few helpers to write
// and read the diary's rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QMouseEvent>
#include <QTime>
#include <QWidget>
#include <initializer_list>
#include <utility>

#include "platform/db/Database.h"
#include "platform/util/DayNumber.h"
#include "support/DbPrincipale.h"

namespace vestra::test {

struct FixtureAgenda : DbPrincipale {
    void SetUp() override
    {
        DbPrincipale::SetUp();
        Database::Options o;
        o.createIfMissing = true;
        ASSERT_TRUE(db().attach(Database::kVisits, dir.filePath("VisiteDV.mdb"), Database::kSchemaVisits, o))
            << db().lastError().toStdString();
        ASSERT_TRUE(db().attach(Database::kWork, dir.filePath("WorkDV.mdb"), Database::kSchemaWork, o))
            << db().lastError().toStdString();
    }
    // Takes day, month, year, the reverse of QDate's order: the 14th of May 2024 at 10:30 is
    // giorno(14, 5, 2024, 10, 30).
    static double giorno(int g, int m, int a, int ora = 0, int minuti = 0)
    {
        return dayNumber(QDateTime(QDate(a, m, g), QTime(ora, minuti)));
    }
    // Note and cause are fixed to 'nota' and 'causa'; columns not named here, such as ApDurata,
    // take the table's defaults.
    static void appuntamento(int cliente, double data, const QString& azione, const QString& cancellato = "N",
                             int anno = 0, const QString& stato = "A")
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApDelete, ApAnno,"
                                             " ApStato, ApNote, ApCausa) VALUES (?, ?, ?, ?, ?, ?, 'nota', 'causa')"),
                              {cliente, data, azione, cancellato, anno, stato}))
            << db().lastError().toStdString();
    }
    static void azione(const QString& codice, const QString& descrizione, const QVariant& colore = 0)
    {
        // No column list, so the three values go in by position and must follow the table's column
        // order.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabAzioni VALUES (?, ?, ?)"), {codice, descrizione, colore}));
    }
    static void azioneCliente(int cliente, const QString& codice, const QString& cancellato = " ")
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Azioni VALUES (?, ?, ?)"), {cliente, codice, cancellato}));
    }
    // "code:flag" of every Azioni row of the client, by code.
    static QStringList azioniCliente(int cliente)
    {
        QStringList r;
        QSqlQuery q = db().query(QStringLiteral("SELECT AzCodice, AzDelete FROM Azioni WHERE AzCliente = ? ORDER BY AzCodice, AzDelete"),
                                 {cliente});
        while (q.next())
            r << q.value(0).toString() + ":" + q.value(1).toString();
        return r;
    }
    // The text goes straight after FROM, so it may be a table name alone or carry a WHERE clause
    // whose placeholders are filled from binds.
    static int righe(const QString& sql, const QVariantList& binds = {})
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql, binds).toInt();
    }
    // Makes every insert into the table fail from now on.
    static void bloccaInserimenti(const QString& tabella)
    {
        // ABORT undoes the refused statement; updates and deletes still work. The trigger stays
        // for the life of the connection, so insert the test's own rows into that table first.
        ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER blocco_%1 BEFORE INSERT ON %1"
                                             " BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END").arg(tabella)))
            << db().lastError().toStdString();
    }
};

// Each panel of the window, dragged by its title (a press on the title, a
// move of (30, 20), a release), moves by as much.
inline void pannelliTrascinatiDalTitolo(QWidget* finestra,
                                        std::initializer_list<std::pair<const char*, const char*>> pannelliTitoli)
{
    for (const auto& [pannello, titolo] : pannelliTitoli) {
        auto* p = finestra->findChild<QWidget*>(QString::fromLatin1(pannello));
        auto* t = finestra->findChild<QWidget*>(QString::fromLatin1(titolo));
        ASSERT_TRUE(p && t) << pannello;
        p->show();
        const QPoint prima = p->pos();
        const QPointF locale(5, 5);
        // Taken once, before the press: the title may travel with its panel, so the later global
        // points are counted from here while the local point stays at (5, 5).
        const QPointF g = t->mapToGlobal(QPoint(5, 5));
        QMouseEvent premi(QEvent::MouseButtonPress, locale, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(t, &premi);
        QMouseEvent muovi(QEvent::MouseMove, locale, g + QPointF(30, 20), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(t, &muovi);
        QMouseEvent lascia(QEvent::MouseButtonRelease, locale, g + QPointF(30, 20), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
        QApplication::sendEvent(t, &lascia);
        EXPECT_EQ(p->pos(), prima + QPoint(30, 20)) << pannello;
    }
}

} // namespace vestra::test
