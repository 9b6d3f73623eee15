#include <gtest/gtest.h>

#include <string>

#include "platform/util/CifraDigitata.h"

using namespace vestra;

// A figure typed in a box of each kind: what it stores, or why it is
// refused. "-" in the table: refused for that reason.
TEST(CifraDigitata, TypedFiguresAreReadByTheirBoxsKind)
{
    using R = RifiutoCifra;
    struct Caso {
        const char* testo;
        RegolaCifra regola;
        R rifiuto;
        double valore;
    };
    const RegolaCifra importo{GenereCifra::Importo, SegnoCifra::Qualsiasi};
    const RegolaCifra quote{GenereCifra::Decimali, SegnoCifra::NonNegativa};
    const RegolaCifra cambio{GenereCifra::Decimali, SegnoCifra::Positiva};
    const RegolaCifra generica{};
    const Caso casi[] = {
        // Amounts: the program's thousands point, well grouped.
        {"100.000", importo, R::Nessuno, 100000},
        {"1.000.000", importo, R::Nessuno, 1000000},
        {"1.000,50", importo, R::Nessuno, 1000.5},
        {"12.5", importo, R::Nessuno, 12.5},
        {"1234.5", importo, R::Nessuno, 1234.5},
        {"-1.000", importo, R::Nessuno, -1000},
        {"0100.000", importo, R::Illeggibile, 0},
        {"1234.567", importo, R::Illeggibile, 0},
        {"0.500", importo, R::Illeggibile, 0},
        {"01.000,5", importo, R::Illeggibile, 0},
        {"1.000.50", importo, R::Illeggibile, 0},
        {"1,000,5", importo, R::Illeggibile, 0},
        {"1,2,3", importo, R::Illeggibile, 0},
        {"  ", importo, R::Nessuno, 0},
        // No digit at all: no figure, never 0.
        {"-", importo, R::Illeggibile, 0},
        {",", quote, R::Illeggibile, 0},
        {"+.", generica, R::Illeggibile, 0},
        // Three decimals and more: the comma is asked for.
        {"12.345", quote, R::UsareVirgola, 0},
        {"123.456", quote, R::UsareVirgola, 0},
        {"1.000.000", quote, R::UsareVirgola, 0},
        {"1.085", cambio, R::UsareVirgola, 0},
        {"12,345", quote, R::Nessuno, 12.345},
        {"1.000,5", quote, R::Nessuno, 1000.5},
        {"1.0852", cambio, R::Nessuno, 1.0852},
        {"12.5", quote, R::Nessuno, 12.5},
        {"1.000.50", quote, R::Illeggibile, 0},
        {"-1", quote, R::Segno, 0},
        {"0", quote, R::Nessuno, 0},
        {"0", cambio, R::Segno, 0},
        {"-1,5", cambio, R::Segno, 0},
        {"1,085", cambio, R::Nessuno, 1.085},
        // No kind: the reading of every box.
        {"1.000.50", generica, R::Nessuno, 1000.5},
        {"0100.000", generica, R::Nessuno, 100},
        {"12.345", generica, R::Nessuno, 12345},
    };
    for (const Caso& c : casi) {
        const CifraDigitata r = LeggiCifraDigitata(QString::fromLatin1(c.testo), c.regola);
        const std::string etichetta = std::string(c.testo) + " kind " + std::to_string(int(c.regola.genere))
                                      + " sign " + std::to_string(int(c.regola.segno));
        EXPECT_EQ(int(r.rifiuto), int(c.rifiuto)) << etichetta;
        EXPECT_EQ(r.valore, c.valore) << etichetta;
    }
}
