/*
 * Checks the helpers for number, fixed-width, date and time texts, then those that act on widgets
 * and on the cursor. Most text and date checks compare one call with one expected value, and the
 * longer sets are tables run in a loop that prints the failing input. The label, cursor and drag
 * tests need a QApplication to exist already. The override cursor is shared by the whole
 * application, so the cursor test begins and ends its pairs within itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/BusyCursor.h"
#include "platform/util/DayNumber.h"
#include "platform/ui/Pannelli.h"
#include "platform/util/SubRoutines.h"

using namespace vestra;

TEST(SubRoutines, NumberTexts)
{
    QString t = "  ";
    // The argument is changed in place as well as returned, so both are checked. Blank text
    // becomes "0".
    EXPECT_EQ(PuntoDecimale(t), "0");
    EXPECT_EQ(t, "0");
    t = "1,5,6";
    // Only the first comma becomes a point; the second stays.
    EXPECT_EQ(PuntoDecimale(t), "1.5,6");
    EXPECT_EQ(t, "1.5,6");

    EXPECT_EQ(ScambiaSeparatori(""), "0");
    EXPECT_EQ(ScambiaSeparatori(" 1,5 "), "1.5");
    // Both separators change in one go: replacing one and then the other would leave a single
    // kind.
    EXPECT_EQ(ScambiaSeparatori("1.234,5"), "1,234.5");

    EXPECT_EQ(TogliCarattere(".", "1.234.567"), "1234567");
    EXPECT_EQ(TogliCarattere("x", "abc"), "abc");
}

TEST(SubRoutines, FixedWidthTexts)
{
    // zeri pads numbers only, so "4A" stays as it is, while allinea pads any text that is not
    // empty. Neither cuts a text longer than the width. " 12 " at width 4 is trimmed first, giving
    // "0012" and "  12".
    struct Case { QVariant v; int width; const char* zeri; const char* allinea; };
    const Case cases[] = {
        {QVariant(42), 6, "000042", "    42"},
        {QVariant(QString("4A")), 6, "4A", "    4A"},
        {QVariant(1234567), 6, "1234567", "1234567"},
        {QVariant(QString("abc")), 6, "abc", "   abc"},
        {QVariant(QString("")), 6, "", ""},
        {QVariant(QString(" 12 ")), 4, "0012", "  12"},
        {QVariant(QString(" toolong ")), 3, "toolong", " toolong "}, // AllineaTesto keeps it untrimmed
        {QVariant(), 4, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZeriSinistra(c.v, c.width), c.zeri) << c.v.toString().toStdString();
        EXPECT_EQ(AllineaTesto(c.v, c.width), c.allinea) << c.v.toString().toStdString();
    }
}

TEST(SubRoutines, MassimoMinimo)
{
    EXPECT_EQ(Massimo(1, 5, 9), 9);
    EXPECT_EQ(Massimo(9, 5, 1, 3), 9);
    // An absent value is skipped and does not end the list: the 7 after it still wins.
    EXPECT_EQ(Massimo(1, 5, std::nullopt, 7), 7);
    EXPECT_EQ(Minimo(1, 5, 9), 1);
    EXPECT_EQ(Minimo(9, 5, std::nullopt, -2), -2);
    // Ties take the second argument: visible with signed zeros.
    EXPECT_TRUE(std::signbit(Massimo(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(Minimo(-0.0, 0.0)));
}

TEST(SubRoutines, DateParts)
{
    const QDate d(2024, 3, 7);
    EXPECT_EQ(GiornoDueCifre(d), "07");
    EXPECT_EQ(MeseDueCifre(dayNumber(d)), "03");
    EXPECT_EQ(AnnoQuattroCifre(QDate(987, 1, 1)), "0987");
    EXPECT_EQ(UltimoGiornoMese(2, 2024), dayNumber(QDate(2024, 2, 29)));
    EXPECT_EQ(UltimoGiornoMese(2, 2023), dayNumber(QDate(2023, 2, 28)));
    EXPECT_EQ(UltimoGiornoMese(12, 2023), dayNumber(QDate(2023, 12, 31)));
    EXPECT_EQ(UltimoGiornoMese(4, 2026), dayNumber(QDate(2026, 4, 30)));
    // A month out of range gives 0 and does not run on into the next year.
    EXPECT_EQ(UltimoGiornoMese(13, 2026), 0);
    EXPECT_EQ(CartellaDelPercorso("/a/b/c.txt"), "/a/b");
    EXPECT_EQ(CartellaDelPercorso("C:\\a\\c.txt"), "C:\\a");
    EXPECT_EQ(CartellaDelPercorso("c.txt"), "");
}

TEST(SubRoutines, SommaOrario)
{
    // A step reads as hours and minutes, so 100 is one hour: 1030 back by 100 is 09:30. Times stay
    // between 08:00 and 22:30 and wrap at either end, so 2200 plus 100 gives 08:00. Empty text
    // counts as 08:00.
    struct Case { const char* time; int forward; int step; const char* expected; };
    const Case cases[] = {
        {"0830", 1, 30, "09:00"}, {"0900", 0, 30, "08:30"}, {"2230", 1, 30, "08:00"},
        {"0800", 0, 30, "22:30"}, {"", 1, 100, "09:00"}, {"", 0, 30, "22:30"},
        {"1000", 1, 30, "10:30"}, {"1030", 0, 100, "09:30"}, {"2200", 1, 100, "08:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SommaOrario(c.time, c.forward, c.step), c.expected) << c.time << " " << c.forward << " " << c.step;
}

TEST(SubRoutines, NomeGiorno)
{
    QLabel label;
    struct Case { QDate d; const char* text; QColor colour; };
    const Case cases[] = {
        {QDate(2026, 1, 4), "Domenica", QColor(192, 0, 0)},
        {QDate(2026, 1, 5), "Lunedi'", QColor(0, 0, 192)},
        {QDate(2026, 1, 7), "Mercoledi'", QColor(0, 0, 192)},
        {QDate(2026, 1, 10), "Sabato", QColor(192, 96, 0)},
    };
    for (const auto& c : cases) {
        // The one label serves every case, so text and colour must both be replaced at each call.
        NomeGiorno(&label, dayNumber(c.d));
        EXPECT_EQ(label.text(), c.text);
        EXPECT_EQ(label.palette().color(QPalette::WindowText), c.colour) << c.text;
    }
    NomeGiorno(nullptr, 0.0); // no label: nothing happens
}

TEST(SubRoutines, HourglassPair)
{
    QWidget w;
    w.show();
    QApplication::setActiveWindow(&w);
    CursoreAttesa();
    CursoreAttesa(); // a second call does not stack a second cursor
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // A single call undoes the two above, because the second one added nothing.
    CursoreNormale();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    CursoreNormale(); // unbalanced: harmless
    {
        BusyCursor outer;
        CursoreAttesa();
        CursoreNormale(); // puts back only its own cursor
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(SubRoutines, PanelFollowsTheMouse)
{
    QWidget parent;
    parent.resize(400, 300);
    // Parent owns the panel and the panel owns the title, so both go with the parent at the end of
    // the test.
    auto* panel = new QWidget(&parent);
    panel->setGeometry(10, 10, 100, 80);
    auto* title = new QLabel("Titolo", panel);
    attachPanelDrag(title, panel);
    parent.show();

    const QPointF local(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(100, 100), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(title, &press);
    // The local point stays the same and only the global one moves, by (30, 20), which takes the
    // panel from (10, 10) to (40, 30).
    QMouseEvent move(QEvent::MouseMove, local, QPointF(130, 120), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(title, &move);
    EXPECT_EQ(panel->pos(), QPoint(40, 30));
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(130, 120), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(title, &release);
    // The left button is still reported as held, so only the release seen before can have ended
    // the drag.
    QMouseEvent after(QEvent::MouseMove, local, QPointF(200, 200), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(title, &after);
    EXPECT_EQ(panel->pos(), QPoint(40, 30)); // released: no longer follows
}
