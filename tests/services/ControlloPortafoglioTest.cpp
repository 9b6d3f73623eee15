// The portfolio check of a client window: whether the client has limits,
// and the one argument of the second copy of this program.
#include <gtest/gtest.h>

#include "services/ControlloPortafoglio.h"
#include "support/DbPrincipale.h"

using namespace vestra;

namespace {
struct ControlloPortafoglio : test::DbPrincipale {};
} // namespace

TEST_F(ControlloPortafoglio, LimitsAndTheArgumentOfTheSecondCopy)
{
    ASSERT_TRUE(db().exec("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (1, 'M1'), (1, 'M2')"));
    EXPECT_TRUE(ClienteConLimiti(1));
    EXPECT_FALSE(ClienteConLimiti(2));

    struct Caso {
        const char* operatore;
        bool limiti;
        const char* attesa;   // nullptr: refused
    };
    const Caso casi[] = {
        {"MR01", true, "MR01|0|1500|3000|7"},
        {"MR01", false, "MR01|4|1500|3000|7"},
        {"MR|01", true, nullptr},
        {"MR 01", true, nullptr},
        {"", true, nullptr},
    };
    for (const Caso& c : casi) {
        const auto a = ArgomentiControlloPortafoglio(QString::fromLatin1(c.operatore), c.limiti, 1500, 3000, 7);
        if (!c.attesa) {
            EXPECT_FALSE(a.has_value()) << c.operatore;
            continue;
        }
        ASSERT_TRUE(a.has_value()) << c.operatore;
        EXPECT_EQ(*a, QStringList{QString::fromLatin1(c.attesa)});
    }
}
