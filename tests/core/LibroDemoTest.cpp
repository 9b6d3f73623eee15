// The demo written by its command (`vestra_mkdemo`): it holds every causal
// code the program writes into movements of its own, and a demo written by
// an older generator gets the missing ones when the command runs again.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "core/db/CausaliStandard.h"
#include "platform/db/Database.h"

using namespace vestra;

namespace {

#if defined(VESTRA_MKDEMO)

TEST(LibroDemo, HoldsTheStandardCausalsAndARunAgainGivesThemToAnOlderDemo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString demo = dir.filePath(QStringLiteral("demo"));
    const QString programma = dir.filePath(QStringLiteral("programma"));
    ASSERT_TRUE(QDir().mkpath(programma));
    const auto scriviDemo = [&] {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(VESTRA_MKDEMO), {demo, programma});
        if (!p.waitForFinished(240000))
            return QStringLiteral("did not end");
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
                   ? QString()
                   : QStringLiteral("exit %1: ").arg(p.exitCode()) + QString::fromLocal8Bit(p.readAll());
    };
    const auto sulDemo = [&](const QString& sql) {
        Database d(QStringLiteral("prova-demo"));
        if (!d.open(demo + QStringLiteral("/DEMO/DatiDV.mdb"), Database::kSchemaMain))
            return d.lastError();
        const QString v = sql.startsWith(QLatin1String("SELECT")) ? d.scalar(sql).toString()
                          : d.exec(sql)                             ? QString()
                                                                    : d.lastError();
        d.close();
        return v;
    };
    QStringList standard = codiciCausaliStandard();
    standard.sort();
    const QString elenco = QStringLiteral("'") + standard.join(QStringLiteral("', '")) + QStringLiteral("'");
    const QString presenti = QStringLiteral("SELECT group_concat(Codice, ' ') FROM (SELECT Codice FROM TabCausali"
                                            " WHERE Codice IN (%1) ORDER BY Codice)")
                                 .arg(elenco);

    ASSERT_EQ(scriviDemo(), QString());
    EXPECT_EQ(sulDemo(presenti), standard.join(QLatin1Char(' ')));

    // A demo of an older generator: without the codes it did not write.
    ASSERT_EQ(sulDemo(QStringLiteral("DELETE FROM TabCausali WHERE Codice IN ('001', 'RTT')")), QString());
    ASSERT_EQ(sulDemo(QStringLiteral("SELECT COUNT(*) FROM TabCausali WHERE Codice = '001'")), QStringLiteral("0"));
    ASSERT_EQ(scriviDemo(), QString());
    EXPECT_EQ(sulDemo(presenti), standard.join(QLatin1Char(' ')));
}

#endif

} // namespace
