// The tests' waits (tests/support/Attese.h): a wait for what never comes
// fails its own case after that case's share of the process's limit, and
// the cases after it still have their time; what a case leaves unused
// passes to the next. Shown on a child run of three cases under a limit of
// its own.
#include <gtest/gtest.h>

#include <QObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "support/Figlio.h"
#include "support/Tasti.h"

namespace vestra::test {
namespace {

const char* const kFiglioAttese = "VESTRA_ATTESE_FIGLIO";

// Child mode: says how long the case may wait as it starts, as
// "<case> may wait N ms".
bool figlio(const char* caso)
{
    if (!qEnvironmentVariableIsSet(kFiglioAttese))
        return false;
    std::printf("%s may wait %d ms\n", caso, prova::limite());
    std::fflush(stdout);
    return true;
}

// What comes once the event loop runs.
bool arrivaDopo()
{
    QObject contesto;
    bool arrivato = false;
    QTimer::singleShot(0, &contesto, [&arrivato] { arrivato = true; });
    return prova::finche([&arrivato] { return arrivato; });
}

TEST(AtteseFiglio, DISABLED_AWaitForWhatNeverComes)
{
    if (!figlio("first"))
        GTEST_SKIP() << "child mode of Attese.AFailingWaitLeavesTheLaterCasesTheirTime";
    prova::finche([] { return false; });
}

TEST(AtteseFiglio, DISABLED_TheCaseAfterIt)
{
    if (!figlio("second"))
        GTEST_SKIP() << "child mode of Attese.AFailingWaitLeavesTheLaterCasesTheirTime";
    EXPECT_TRUE(arrivaDopo());
}

TEST(AtteseFiglio, DISABLED_TheLastCase)
{
    if (!figlio("third"))
        GTEST_SKIP() << "child mode of Attese.AFailingWaitLeavesTheLaterCasesTheirTime";
    EXPECT_TRUE(arrivaDopo());
}

TEST(Attese, AFailingWaitLeavesTheLaterCasesTheirTime)
{
    // Ten seconds are the process's margin; the rest is the three cases'.
    constexpr int kLimiteFiglio = 28;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QString uscita;
    const int esito =
        eseguiFiglio(QStringLiteral("AtteseFiglio.*"),
                     {{QString::fromLatin1(kFiglioAttese), QStringLiteral("1")},
                      {QStringLiteral("VESTRA_LIMITE_PROVA"), QString::number(kLimiteFiglio)}},
                     tmp.path(), &uscita);
    const std::string testo = uscita.toStdString();
    ASSERT_EQ(esito, 1) << "the child did not end with one case failed: " << testo;
    EXPECT_TRUE(uscita.contains(QStringLiteral("[  FAILED  ] AtteseFiglio.DISABLED_AWaitForWhatNeverComes")))
        << testo;
    EXPECT_TRUE(uscita.contains(QStringLiteral("[       OK ] AtteseFiglio.DISABLED_TheCaseAfterIt"))) << testo;
    EXPECT_TRUE(uscita.contains(QStringLiteral("[       OK ] AtteseFiglio.DISABLED_TheLastCase"))) << testo;

    const auto tempo = [&uscita](const char* caso) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(caso) + QStringLiteral(" may wait (\\d+) ms")).match(uscita);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    };
    const int primo = tempo("first");
    const int secondo = tempo("second");
    const int terzo = tempo("third");
    ASSERT_GT(primo, 0) << testo;
    // Each case a share of what is left as it starts: the first a third;
    // the second, after the first spent its share waiting, half of the
    // rest, about as much; the third, after the second used almost none of
    // its share, all that is left, about twice as much.
    EXPECT_LT(primo, (kLimiteFiglio - 10) * 1000 / 2) << testo;
    EXPECT_GT(secondo, primo / 2) << "the failing wait took the next case's time: " << testo;
    EXPECT_GT(terzo, secondo) << "what a case leaves unused does not pass to the next: " << testo;
}

} // namespace
} // namespace vestra::test
