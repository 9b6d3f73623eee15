#include <gtest/gtest.h>

#include "platform/ui/FigureDerivate.h"

#include <QComboBox>
#include <QLineEdit>

using namespace vestra;

// Price and rate give the coupon; the date gives the first coupon day. A box
// entered and left as it was works nothing out; a changed one works out only
// what comes from it, once, however often it is left afterwards.
TEST(FigureDerivate, ABoxWorksOutOnlyWhatComesFromItAndOnlyWhenChanged)
{
    QLineEdit prezzo, tasso, data;
    QComboBox tipo;
    tipo.addItems({"A", "B"});
    int cedola = 0, giorno = 0;
    FigureDerivate f;
    f.figura({&prezzo, &tasso}, [&] { ++cedola; });
    f.figura({&data, &tipo}, [&] { ++giorno; });

    // Left without an entry seen: nothing to compare with, nothing worked out.
    prezzo.setText("100");
    EXPECT_FALSE(f.uscita(&prezzo));

    f.entrata(&prezzo);
    EXPECT_FALSE(f.uscita(&prezzo));
    prezzo.setText("1");
    prezzo.setText("100");   // typed over and back: as it was
    EXPECT_FALSE(f.uscita(&prezzo));
    EXPECT_EQ(cedola, 0);

    f.entrata(&tasso);
    tasso.setText("2,5");
    EXPECT_TRUE(f.cambiata(&tasso));
    EXPECT_TRUE(f.uscita(&tasso));
    EXPECT_FALSE(f.uscita(&tasso));   // a second leave without an entry
    EXPECT_EQ(cedola, 1);
    EXPECT_EQ(giorno, 0);

    f.entrata(&tipo);
    tipo.setCurrentIndex(1);
    EXPECT_TRUE(f.uscita(&tipo));
    EXPECT_EQ(giorno, 1);
    EXPECT_EQ(cedola, 1);

    f.entrata(&data);
    f.azzera();
    data.setText("01/01/2026");
    EXPECT_FALSE(f.uscita(&data));
    EXPECT_EQ(giorno, 1);
}
