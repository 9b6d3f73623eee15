// The general variance deviation: its settings, the band drawn for a pair
// and the pair kept when a band is refused.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "personalisation/ScostamentoVarianza.h"
#include "platform/ini/Ini.h"

using namespace vestra;

TEST(ScostamentoVarianza, BandaTraIMarcatori)
{
    struct Caso {
        double inf, sup, x1, x2;
        bool accettata;
        double sinistra, larghezza;
        int ultimoInf, ultimoSup;
    };
    const Caso casi[] = {
        {0, 0, 700, 1000, true, 700, 300, 0, 0},                    // both blank: marker to marker
        {10, 20, 700, 1000, true, 645, 465, 10, 20},                // 5.5 units per percent
        {100, 100, 700, 1000, true, 150, 1400, 100, 100},
        {-50, -4, 700, 1000, true, 975, 3, -50, -4},                // narrowed, still right way round
        {-100, -100, 700, 1000, false, 0, 0, 7, 9},                 // markers closer than 1100: refused
        {-100, -100, 0, 1100, true, 550, 0, -100, -100},            // exactly 1100 apart: a bar of width 0
        {2.5, 3.5, 700, 1000, true, 686.25, 333, 2, 4},          // halves to the even number
        {-2.5, 0.5, 700, 1000, true, 713.75, 289, -2, 0},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(testing::Message() << k.inf << " " << k.sup);
        UltimoScostamento ultimo{7, 9};
        const BandaScostamento b = disegnaScostamento(k.inf, k.sup, k.x1, k.x2, ultimo);
        EXPECT_EQ(b.accettata, k.accettata);
        if (b.accettata) {
            EXPECT_DOUBLE_EQ(b.sinistra, k.sinistra);
            EXPECT_DOUBLE_EQ(b.larghezza, k.larghezza);
        }
        EXPECT_EQ(ultimo.inferiore, k.ultimoInf);
        EXPECT_EQ(ultimo.superiore, k.ultimoSup);
    }
}

TEST(ScostamentoVarianza, TestiDelleCaselleEDelleImpostazioni)
{
    struct Letto {
        const char* testo;
        float atteso;
    };
    const Letto letti[] = {{"", 0}, {"abc", 0}, {"150", 100}, {"-150", -100}, {"37", 37}, {"2,5", 2.5f}};
    for (const Letto& l : letti)
        EXPECT_EQ(scostamentoLimitato(QString::fromUtf8(l.testo)), l.atteso) << l.testo;

    struct Scritto {
        float valore;
        const char* atteso;
    };
    const Scritto scritti[] = {{0, "0"}, {150, "150"}, {-10, "-10"}, {2.5f, "2,5"}, {1.1f, "1,1"}, {33.33f, "33,33"}};
    for (const Scritto& s : scritti)
        EXPECT_EQ(testoSingolo(s.valore), QString::fromLatin1(s.atteso)) << s.valore;
}

TEST(ScostamentoVarianza, LetturaEScritturaDelleImpostazioni)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Vestra11PP.ini");
    // Missing, blank or not a number: 0.
    EXPECT_EQ(leggiScostamentoVarianza(ini).inferiore, 0.0f);
    ScriviIni(ini, "PARAMETRI", "varmin", "x");
    ScriviIni(ini, "PARAMETRI", "varmax", "");
    EXPECT_EQ(leggiScostamentoVarianza(ini).inferiore, 0.0f);
    EXPECT_EQ(leggiScostamentoVarianza(ini).superiore, 0.0f);

    ASSERT_TRUE(scriviScostamentoVarianza(ini, {2.5f, 150}));
    EXPECT_EQ(LeggiIni(ini, "PARAMETRI", "varmin"), QStringLiteral("2,5"));
    EXPECT_EQ(LeggiIni(ini, "PARAMETRI", "varmax"), QStringLiteral("150"));
    const ScostamentoVarianza s = leggiScostamentoVarianza(ini);
    EXPECT_EQ(s.inferiore, 2.5f);
    EXPECT_EQ(s.superiore, 150.0f);

    // A file that does not take the write is a failure, not a success.
    const QString inaccessibile = dir.filePath("manca/Vestra11PP.ini");
    EXPECT_FALSE(scriviScostamentoVarianza(inaccessibile, {1, 2}));
}
