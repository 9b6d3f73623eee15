// The about box (version line, place beside the main window, links) and
// the version window.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "core/ui/Geometria.h"
#include "core/Sessione.h"
#include "core/ui/DosWin.h"
#include "core/ui/FrmVestra.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Twips.h"
#include "support/TestEnv.h"
#include "vestra/BuildInfo.h"

using namespace vestra;

namespace {

// The box test reads the first three numbers, so the build's version needs at least three parts. A
// part that is not a number becomes 0.
QList<int> NumeriVersioneBuild()
{
    QList<int> v;
    for (const QString& p : QStringLiteral(VESTRA_VERSION).split(u'.'))
        v << p.toInt();
    return v;
}

TEST(About, VersionLine)
{
    struct Caso {
        QList<int> versione;
        QString dataOra;
        QString atteso;
    };
    // The second and third numbers are padded to two digits, 2 to 02. Date and time are split at
    // the blank between them, after outer blanks are dropped. With no text both places stay empty
    // but the words around them remain.
    const Caso casi[] = {
        {{14, 2, 27}, QStringLiteral("13/12/2026 13:41:35"), QStringLiteral("Versione:  14.02.27  del  13/12/2026   ore  13:41:35")},
        {{14, 12, 5}, QStringLiteral(" 01/02/2026 08:00:00 "), QStringLiteral("Versione:  14.12.05  del  01/02/2026   ore  08:00:00")},
        {{14, 2, 27}, QString(), QStringLiteral("Versione:  14.02.27  del    ore  ")},   // no program file
    };
    for (const Caso& c : casi)
        EXPECT_EQ(RigaVersione(c.versione, c.dataOra), c.atteso);
}

TEST(About, BoxShowsTheProgramFileAndSitsBesideTheMainWindow)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    QFile f(FileProgramma());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // The file is opened again because setFileTime needs an open file, and the time is set after
    // the writing is finished, as a later write would replace it. Append keeps the content.
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2025, 2, 1), QTime(13, 41, 35)), QFileDevice::FileModificationTime));
    f.close();

    QWidget principale;
    MuoviTwips(&principale, 1000, 2000, 9000, 6000);
    int verifiche = 0;
    // The callback is static and holds a reference to the local counter. It must be cleared before
    // the test ends, or a later click would write to a variable that no longer exists.
    FrmVestra::impostaVerificaAggiornamenti([&] { ++verifiche; });
    FrmVestra w(&principale);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("VESTRA - CONTROLLO ATTIVITA' CLIENTI"));
    // The build's version.
    const QList<int> v = NumeriVersioneBuild();
    // Built from the build's own numbers, so a new version does not break the test; std::string
    // makes gtest print a failure as readable text.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Versione"))->text().toStdString(),
              (QStringLiteral("Versione:  %1.%2.%3  del  01/02/2025   ore  13:41:35")
                   .arg(v[0])
                   .arg(v[1], 2, 10, QLatin1Char('0'))
                   .arg(v[2], 2, 10, QLatin1Char('0')))
                  .toStdString());
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("Nome"))->text().endsWith(QStringLiteral("Vestra11PP"))
                || w.findChild<QLabel*>(QStringLiteral("Nome"))->text().endsWith(QStringLiteral("Vestra11PP.exe")));
    EXPECT_TRUE(w.findChild<QLabel*>(QStringLiteral("Produttore"))->text().endsWith(QStringLiteral("    ")));
    // The box is placed relative to the main window at 1000, 2000: 165 twips to the right and 330
    // down.
    EXPECT_EQ(LeftTwips(&w), 1165);
    EXPECT_EQ(TopTwips(&w), 2330);

    // A click on the version line or the program name starts the check.
    w.show();
    QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Versione")), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QLabel*>(QStringLiteral("Nome")), Qt::LeftButton);
    EXPECT_EQ(verifiche, 2);
    FrmVestra::impostaVerificaAggiornamenti({});
}

TEST(About, VersionWindow)
{
    test::TestEnv env;
    ASSERT_TRUE(env.start());
    for (int chiamante : {8, 0}) {
        // The window takes its kind from the session while it is being built, so the caller is set
        // first: 8 shows Windows, 0 shows DOS.
        sessione().gyChiamante = chiamante;
        DosWin w;
        EXPECT_EQ(w.windowTitle(), chiamante == 8 ? QStringLiteral("VERSIONE WINDOWS") : QStringLiteral("VERSIONE DOS"));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("Vwin"))->text(), chiamante == 8 ? VersioneWindows() : VersioneDos());
        w.show();
        EXPECT_TRUE(w.inEsecuzione());
        w.disegnaPunto();
        auto* uscita = w.findChild<QPushButton*>(QStringLiteral("Command1"));
        // Press and release are sent apart because they do different things: the press ends the
        // running state, and by the release the window is closed. A single mouseClick would hide
        // the step between.
        QTest::mousePress(uscita, Qt::LeftButton);
        EXPECT_FALSE(w.inEsecuzione());
        QTest::mouseRelease(uscita, Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
}

} // namespace
