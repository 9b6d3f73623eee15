/*
 * Checks how amounts are turned into text, converted to the display currency and compared with a
 * percentage ceiling. The functions take the currency and the limits from the global session and
 * settings, so each test calls resetGlobals() first and changes values only afterwards. Conversion
 * multiplies by the lire rate when the currency is "LIT" and leaves the amount alone for the
 * default one.
 */
#include <gtest/gtest.h>

#include "core/Formati.h"
#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"

using namespace vestra;

TEST(Formati, AmountsInTheDisplayCurrency)
{
    // The width is a minimum filled with spaces on the left: 1 euro gives 1936.27 lire, shown as
    // "1.936" after three spaces for width 8. A zero amount gives only blanks.
    struct Caso { const char* valuta; double importo; int larghezza; const char* atteso; };
    const Caso casi[] = {
        {"EUR", 0, 10, "          "},
        {"EUR", 0, 0, ""},
        {"EUR", 0, -1, ""},
        {"EUR", 1234.5, 12, "    1.234,50"},
        {"EUR", -1234.5, 12, "   -1.234,50"},
        {"EUR", 1234.5, -1, "1.234,50"},
        {"EUR", 1234567.891, 5, "1.234.567,89"},   // a longer text stays whole
        {"EUR", 0.005, 6, "  0,01"},               // halves away from zero
        {"LIT", 1, 8, "   1.936"},                 // 1 euro shown in lire
        {"LIT", 1000, -1, "1.936.270"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.valuta) + " " + std::to_string(c.importo));
        resetGlobals();
        sessione().gsValutaBase = c.valuta;
        EXPECT_EQ(FormattaImporto(c.importo, c.larghezza), QString::fromUtf8(c.atteso));
    }
}

TEST(Formati, ConversionToTheDisplayCurrency)
{
    resetGlobals();
    EXPECT_DOUBLE_EQ(ConvertiValutaBase(10), 10);
    sessione().gsValutaBase = "LIT";
    EXPECT_DOUBLE_EQ(ConvertiValutaBase(10), 19362.7);
    modificaImpostazioni().gdLireEuro = 2000;
    // The rate is read at each call: -1.5 * 2000 = -3000, sign kept.
    EXPECT_DOUBLE_EQ(ConvertiValutaBase(-1.5), -3000);
}

TEST(Formati, LargeNumbers)
{
    resetGlobals();
    struct Caso { const char* valuta; double importo; const char* def; const char* atteso; };
    // Here the currency only picks the decimals, with no conversion, and zero is printed.
    const Caso casi[] = {
        {"LIT", 1234567890123.0, "-", "1.234.567.890.123"},
        {"LIT", 0, "-", "0"},
        {"EUR", 1234.567, "-", "1.234,57"},
        {"USD", 0, "n.d.", "0,00"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(FormattaNumeroGrande(c.valuta, c.importo, c.def), QString::fromUtf8(c.atteso)) << c.importo;
}

TEST(Formati, PercentageBelowCeiling)
{
    resetGlobals();
    struct Caso { double a, b; float massimo; bool atteso; };
    const Caso casi[] = {
        {50, 0, 95, true},      // no base: 0 percent
        {96, 100, 95, false},
        {94.9, 100, 95, true},
        {95, 100, 95, false},   // the ceiling itself is not below
        {-50, 100, 95, true},   // taken in absolute value
        {-96, 100, 95, false},
        {80, 100, 80, false},
    };
    for (const auto& c : casi) {
        modificaImpostazioni().gsgPercMax = c.massimo;
        // The test is strict: 94.9 passes under 95, while 95 does not.
        EXPECT_EQ(PercentualeSottoMassimo(c.a, c.b), c.atteso) << c.a << "/" << c.b;
    }
}
