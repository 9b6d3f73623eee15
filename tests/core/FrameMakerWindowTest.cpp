// The maker's information window: link hover margins, links opened through
// the desktop, and the system-information button.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include "core/ui/Geometria.h"
#include "core/Globals.h"
#include "core/ui/InfZorvi.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"

using namespace vestra;

// Checks the maker's window without starting anything on the desktop. The hover rule is tried
// first as plain arithmetic in twips, then through mouse events sent straight to a label of a real
// window. A function set in place of the desktop's opener collects the URLs, so links and the
// system-information button are judged by what they would have opened. That function and the
// programs folder are static state outside the window, so both are set again at the end.
TEST(InfZorvi, HoverNeedsThePointerWellInsideTheLink)
{
    // A label of 1500 x 300 twips.
    struct Caso {
        QPoint punto;
        bool dentro;
    } casi[] = {
        {QPoint(20, 150), false},     // 20 inside the left edge
        {QPoint(40, 40), true},       // 40 from left and top
        {QPoint(1440, 260), true},    // 60 from the right, 40 from the bottom
        {QPoint(1460, 150), false},   // 40 from the right edge
        {QPoint(700, 280), false},    // 20 from the bottom
    };
    for (const Caso& c : casi)
        EXPECT_EQ(PuntatoreSulLink(c.punto, 1500, 300), c.dentro) << c.punto.x() << "," << c.punto.y();
}

TEST(InfZorvi, LinksAndSystemInformation)
{
    msgbox_script::clear();
    std::vector<QUrl> aperti;
    // Returning true reports the URL as opened, so the click handlers run their normal course
    // while nothing is launched.
    shell::impostaApritore([&](const QUrl& u) {
        aperti.push_back(u);
        return true;
    });
    InfZorvi w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("  Pproduttore del SoftWare"));

    auto* mail = w.findChild<QLabel*>(QStringLiteral("lbMail"));
    auto* sito = w.findChild<QLabel*>(QStringLiteral("lbSito"));
    ASSERT_TRUE(mail && sito);
    w.show();
    QCoreApplication::processEvents();
    mail->resize(100, 20);   // 1500 x 300 twips
    QMouseEvent sopra(QEvent::MouseMove, QPointF(50, 10), QPointF(50, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mail, &sopra);
    EXPECT_TRUE(InfZorvi::evidenziato(mail));
    // One pixel is 15 twips, too near the left edge, where the 50 pixels above were 750: the
    // highlight has to go off again.
    QMouseEvent bordo(QEvent::MouseMove, QPointF(1, 10), QPointF(1, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(mail, &bordo);
    EXPECT_FALSE(InfZorvi::evidenziato(mail));

    // One event serves both labels, because its position is local to whichever widget receives it.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(50, 10), QPointF(50, 10), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(mail, &click);
    QCoreApplication::sendEvent(sito, &click);
    ASSERT_EQ(aperti.size(), 2u);
    EXPECT_EQ(aperti[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(aperti[0].path(), mail->text());
    EXPECT_EQ(aperti[1].host(), sito->text());

    // No registry here: the programs folder is searched, depth first.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
    // The folder does not exist, so the search ends empty-handed: one message and no URL.
    InfZorvi::impostaCartellaProgrammi(dir.path() + QStringLiteral("/manca"));
    aperti.clear();
    w.cmdInfoSys_Click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("MSINFO32.EXE  NON TROVATO")});
    EXPECT_TRUE(aperti.empty());

    // An empty file will do, as it is only looked up and never run; it lies two folders down, so a
    // search of the top folder alone would miss it.
    QFile f(dir.path() + QStringLiteral("/a/b/msinfo32.exe"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    InfZorvi::impostaCartellaProgrammi(dir.path());
    w.cmdInfoSys_Click();
    ASSERT_EQ(aperti.size(), 1u);
    EXPECT_EQ(aperti[0].toLocalFile(), dir.path() + QStringLiteral("/a/b/msinfo32.exe"));

    w.hide();
    InfZorvi::impostaCartellaProgrammi(QStringLiteral("C:\\Programmi"));
    shell::impostaApritore({});
}
