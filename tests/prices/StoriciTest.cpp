// The histories of a currency and of a product, and the currency notice.
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/Griglia.h"
#include "platform/ui/Twips.h"
#include "core/ui/Geometria.h"
#include "platform/util/DayNumber.h"
#include "prices/FixtureCambi.h"
#include "prices/Storici.h"
#include "prices/ui/FinestreStorici.h"
#include "support/Attese.h"

using namespace vestra;
using test::CambiTest;
using test::d;

namespace {

using StoriciTest = CambiTest;

// Reads the display text of column c from the first row to the last, so a comparison with the
// returned list checks the number or date format and the row order together.
QStringList colonna(FinestraStorico& w, int c)
{
    QStringList r;
    const QAbstractItemModel* m = w.TDBGrid1()->model();
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->data(m->index(i, c)).toString();
    return r;
}

// The currency's name in the history's title is the nation row its code
// names by the code rule: stored with a blank, or beside its twin.
TEST_F(StoriciTest, TheCurrencyIsTheNationRowItsCodeNames)
{
    // XAU is stored with a trailing blank and XAG with a leading one, and both must be found from
    // the bare code. XPT is stored twice, so there the exact spelling decides: "XPT" gives PLATINO
    // and "XPT " gives PLATINO SPAZIO. XQQ has no row and gives an empty text.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione) VALUES ('XAU ', 'ORO SPAZIO'),"
                                         " (' XAG', 'ARGENTO PRIMA'), ('XPT', 'PLATINO'), ('XPT ', 'PLATINO SPAZIO')")));
    for (const auto& [codice, descrizione] : std::initializer_list<std::pair<const char*, const char*>>{
             {"XAU", "ORO SPAZIO"}, {"XAG", "ARGENTO PRIMA"}, {"XPT", "PLATINO"}, {"XPT ", "PLATINO SPAZIO"}, {"XQQ", ""}})
        EXPECT_EQ(DescrizioneNazione(QString::fromLatin1(codice)).toStdString(), descrizione) << codice;
}

TEST_F(StoriciTest, IndiciDelProdotto)
{
    const int oggi = d(20, 6, 2025);
    const char* sql = "INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES ('P1', ?, ?, 'EUR', ?)";
    // Of these seven rows only oggi - 10, oggi and oggi + 50 are expected in the list. Days 2 and
    // 50, oggi + 120 and 109574 must stay out.
    for (const auto& [giorno, valore] : std::vector<std::pair<int, double>>{
             {2, 5}, {50, 1}, {oggi - 10, 10.5}, {oggi, 11}, {oggi + 50, 12}, {oggi + 120, 13}, {109574, 14}})
        esegui(sql, {giorno, valore, valore});
    // A row of another product on a day that P1 also has: it would show up as a fourth line if the
    // list did not select by product.
    esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES ('P2', ?, 1, 'EUR', 1)",
           {oggi});
    VIndProd w(QStringLiteral("P1"), QStringLiteral("FONDO UNO"), 0, 0);
    w.show();
    ASSERT_TRUE(prova::esposta(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" P1 - FONDO UNO"));
    // Before any click the newest day comes first. The top row is 20/06/2025 plus 50 days, which
    // is 09/08/2025.
    EXPECT_EQ(colonna(w, 1), QStringList({"09/08/2025", "20/06/2025", "10/06/2025"}));
    EXPECT_EQ(colonna(w, 2), QStringList({"12,00", "11,00", "10,50"}));
    w.ordinaPerColonna(1, Qt::LeftButton);
    EXPECT_EQ(colonna(w, 1), QStringList({"10/06/2025", "20/06/2025", "09/08/2025"}));
    // The mouse button gives the direction: the left one sorts ascending, the right one
    // descending.
    w.ordinaPerColonna(2, Qt::RightButton);
    EXPECT_EQ(colonna(w, 2), QStringList({"12,00", "11,00", "10,50"}));
    // The width is fixed.
    ImpostaWidthTwips(&w, 7000);
    QCoreApplication::processEvents();
    // The window falls back to its own width. The tolerance is one pixel because a width in twips
    // is rounded to whole pixels on screen.
    EXPECT_NEAR(WidthTwips(&w), 5450, kTwipsPerPixel);
}

TEST_F(StoriciTest, ControvaloriValuta)
{
    cambio("USD", d(1, 6, 2025), 1.1);
    cambio("USD", d(3, 6, 2025), 1.05);
    cambio("GBP", d(2, 6, 2025), 0.8);
    // XYZ gets a rate but no nation row, which is the case the second window below opens.
    cambio("XYZ", d(2, 6, 2025), 3);
    VValute w(QStringLiteral("USD"), 0, 0);
    w.show();
    ASSERT_TRUE(prova::esposta(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" USD - STATI UNITI"));
    EXPECT_EQ(colonna(w, 1), QStringList({"03/06/2025", "01/06/2025"}));
    w.ordinaPerColonna(2, Qt::LeftButton);
    EXPECT_EQ(colonna(w, 2), QStringList({"1,05", "1,1"}));
    // A code the nations do not hold: its rates all the same.
    VValute x(QStringLiteral("XYZ"), 0, 0);
    EXPECT_EQ(x.windowTitle(), QStringLiteral(" XYZ - "));
    EXPECT_EQ(colonna(x, 2), QStringList({"3"}));
}

TEST_F(StoriciTest, AvvisoMonetaBase)
{
    EspMonB w(QStringLiteral("LIT"));
    EXPECT_EQ(w.LbMonBase()->text(), QStringLiteral("LIT"));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    QElapsedTimer t;
    t.start();
    // Nobody presses anything here, so exec() returns only because the notice closes itself. The
    // lower bound proves that it stays up for about a second; the upper one is wide enough for a
    // slow machine.
    w.exec();
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_LT(t.elapsed(), 5000);
}

} // namespace
