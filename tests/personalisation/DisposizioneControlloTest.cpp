// The layout arithmetic of the check screen: title positions over the
// columns, the width the view needs, and how the three grids stack.
#include <gtest/gtest.h>

#include "personalisation/ui/DisposizioneControllo.h"

using namespace vestra;

namespace {

// Base columns 600/400/2600/1200/1200/1200, performance 800 and four of 750,
// allocation four of 700 plus the colour column, then two data columns.
QVector<ColonnaMisurata> colonneCheck(bool adeguamento, bool allocation)
{
    // Each entry is a width in twips and a visible flag. With the flag left out the column counts
    // as shown, which the base total of 7218 depends on. Position carries the meaning: 0 to 5 are
    // the base, 6 to 10 performance, and of those only 8 and 10 follow adeguamento.
    QVector<ColonnaMisurata> c{{600}, {400}, {2600}, {1200}, {1200}, {1200},
                               {800}, {750}, {750, adeguamento}, {750}, {750, adeguamento}};
    // Positions 11 to 14 share one flag, so the allocation block shows or hides as a whole.
    for (int i = 11; i <= 14; ++i)
        c.push_back({700, allocation});
    // The last three are passed as hidden, so their 500 each must stay out of the totals.
    c.push_back({500, false});   // colour
    c.push_back({500, false});   // group
    c.push_back({500, false});   // background
    return c;
}

} // namespace

TEST(DisposizioneControllo, TitoliSulleColonne)
{
    // finestraSenza and finestraCon are the results of LarghezzaFinestra for false and true,
    // without and with the allocation block. Both add 20 to the column sums: the first case gives
    // 11033 + 20 = 11053 and 13845 + 20 = 13865.
    struct Caso {
        const char* nome;
        bool adeguamento, allocation;
        int larghezzaPerformance, inizioAllocation, larghezzaAllocation, larghezzaGriglia, finestraSenza, finestraCon;
    };
    // Base: 7200 + 6 * 3 = 7218. Performance: 800 + 4 * 750 (+3 each).
    const Caso casi[] = {
        {"tutto visibile", true, true, 3815, 7200 + 3800, 4 * 703, 7218 + 3815 + 4 * 703, 7218 + 3815 + 20,
         7218 + 3815 + 4 * 703 + 20},
        {"senza adeguamenti", false, true, 2309, 7200 + 2300, 4 * 703, 7218 + 2309 + 4 * 703, 7218 + 2309 + 20,
         7218 + 2309 + 4 * 703 + 20},
        {"senza allocation", true, false, 3815, 7200 + 3800, 0, 7218 + 3815, 7218 + 3815 + 20, 7218 + 3815 + 20},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const MisureColonne m = MisuraColonne(colonneCheck(c.adeguamento, c.allocation));
        EXPECT_EQ(m.inizioPerformance, 7218);
        EXPECT_EQ(m.larghezzaPerformance, c.larghezzaPerformance);
        // This start is still measured when the allocation block is hidden and its width is 0, as
        // the third case shows.
        EXPECT_EQ(m.inizioAllocation, c.inizioAllocation);
        EXPECT_EQ(m.larghezzaAllocation, c.larghezzaAllocation);
        EXPECT_EQ(m.larghezzaGriglia, c.larghezzaGriglia);
        EXPECT_EQ(m.larghezzaBase, 7218 + c.larghezzaPerformance);
        // No 3-twip allowance on the allocation start: 3 per visible column up to 10.
        const int visibili = c.adeguamento ? 11 : 9;
        // With the adjustments shown, 11033 - 11000 = 33, which is 3 for each of 11 columns.
        // Without them two columns fall away and 9527 - 9500 = 27.
        EXPECT_EQ(m.larghezzaBase - m.inizioAllocation, 3 * visibili);
        EXPECT_EQ(m.larghezzaColonna2, 2600);
        EXPECT_EQ(LarghezzaFinestra(m, false), c.finestraSenza);
        EXPECT_EQ(LarghezzaFinestra(m, true), c.finestraCon);
    }
    // The description column is measured even while hidden.
    QVector<ColonnaMisurata> nascosta = colonneCheck(true, true);
    nascosta[2].visibile = false;
    EXPECT_EQ(MisuraColonne(nascosta).larghezzaColonna2, 2600);
    // Hiding the column takes away its 2600 and its allowance of 3, leaving 4615.
    EXPECT_EQ(MisuraColonne(nascosta).inizioPerformance, 7218 - 2603);
}

TEST(DisposizioneControllo, LarghezzaTotaleECornice)
{
    // Visible columns count at their width plus 3, then 10 comes off the sum: 9527 - 10 = 9517.
    // With no columns only the -10 is left, so the result is not held at zero.
    EXPECT_EQ(LarghezzaTotale(colonneCheck(false, false)), 7218 + 2309 - 10);
    EXPECT_EQ(LarghezzaTotale({}), -10);
    // Narrower than the work area: the frame takes the view plus 480.
    EXPECT_EQ(LarghezzaCornice(11000, 19000), 11480);
    // From the width of the work area upwards the result is 0, which a caller has to tell apart
    // from a real width.
    EXPECT_EQ(LarghezzaCornice(19000, 19000), 0);
    EXPECT_EQ(LarghezzaCornice(20000, 19000), 0);
}

TEST(DisposizioneControllo, ImpilamentoDelleGriglie)
{
    // gruppi, mandati and saldo are left at their defaults, and the first block relies on these
    // being on. Later blocks copy this base and change only what they test.
    IngressiGriglie base;
    base.larghezza = 15000;
    base.altezza = 8000;
    base.topPannello = 750;
    base.larghezzaFinestra = 12000;
    base.altezzaRiga = 300;
    base.righeGruppi = 3;
    base.topGruppi = 1140;
    base.topMandati = 2300;
    base.altezzaTitolo = 240;
    base.esponiAllocation = true;

    {
        SCOPED_TRACE("wide enough, all ticked");
        const DisposizioneGriglie d = DisponiGriglie(base);
        ASSERT_TRUE(d.completa);
        // Three group rows and one row more, at 300 each. The 12000 of the view fits into 15000,
        // so no scroll bar room is added and the grids take 12000 + 300.
        EXPECT_EQ(d.altezzaGruppi, 300 * 4);
        EXPECT_EQ(d.larghezzaGriglie, 12300);
        EXPECT_EQ(d.larghezzaPannelli, 15000);
        EXPECT_EQ(d.altezzaPannello, 8000 - 750);
        EXPECT_EQ(d.topTitoloMandati, 1140 + 1200);
        // The title starts at 2340, right under the group grid, and the mandates 230 lower at
        // 2570, overlapping it by 10. They get the rest of the 7250 panel, 4680. The topMandati
        // passed in, 2300, is not the position used here.
        EXPECT_EQ(d.topMandati, 1140 + 1200 + 240 - 10);
        EXPECT_EQ(d.altezzaMandati, 7250 - d.topMandati);
        EXPECT_TRUE(d.gruppiVisibili && d.mandatiVisibili && d.totaleVisibile);
        EXPECT_TRUE(d.allocationMandatiVisibile && d.allocationGruppiVisibile);
        EXPECT_EQ(d.topLinea, 30);
        // The line ends level with the mandate grid at 7250, so from 30 its height is 7220.
        EXPECT_EQ(d.topLinea + d.altezzaLinea, d.topMandati + d.altezzaMandati);
    }
    {
        SCOPED_TRACE("narrower than the view: scroll bar room");
        IngressiGriglie in = base;
        in.larghezza = 11000;
        const DisposizioneGriglie d = DisponiGriglie(in);
        // 11000 is less than the view's 12000, so the group grid gains a row less 20, giving 1480,
        // and the grids take the available width less 50.
        EXPECT_EQ(d.altezzaGruppi, 300 * 5 - 20);
        EXPECT_EQ(d.larghezzaGriglie, 10950);
    }
    {
        SCOPED_TRACE("too low: only the group height and the panel widths");
        IngressiGriglie in = base;
        // This leaves 3349 - 750 - 2300 = 299 for the mandates, one short of a 300 row. The layout
        // stops early, so completa has to be checked before the remaining fields are used.
        in.altezza = 750 + 2300 + 299;
        const DisposizioneGriglie d = DisponiGriglie(in);
        EXPECT_FALSE(d.completa);
        EXPECT_EQ(d.altezzaGruppi, 1200);
        EXPECT_EQ(d.larghezzaPannelli, 15000);
        EXPECT_EQ(d.larghezzaGriglie, 0);
    }
    {
        SCOPED_TRACE("Gruppi unticked: mandates move up, allocation titles follow the mandates");
        IngressiGriglie in = base;
        in.gruppi = false;
        const DisposizioneGriglie d = DisponiGriglie(in);
        EXPECT_FALSE(d.gruppiVisibili);
        // The mandates start at topGruppi, where the group grid would have been, and grow to 6110.
        EXPECT_EQ(d.topMandati, 1140);
        EXPECT_EQ(d.altezzaMandati, 7250 - 1140);
        EXPECT_TRUE(d.titoloMandatiVisibile);
        EXPECT_TRUE(d.allocationGruppiVisibile);
    }
    {
        SCOPED_TRACE("Saldo unticked: the line starts at the group grid");
        IngressiGriglie in = base;
        in.saldo = false;
        const DisposizioneGriglie d = DisponiGriglie(in);
        EXPECT_FALSE(d.totaleVisibile);
        // The top drops from 30 to topGruppi and the height shrinks to 6110, so the bottom stays
        // at 7250.
        EXPECT_EQ(d.topLinea, 1140);
        EXPECT_EQ(d.topLinea + d.altezzaLinea, d.topMandati + d.altezzaMandati);
    }
    {
        SCOPED_TRACE("neither mandates nor groups: no allocation title");
        IngressiGriglie in = base;
        in.gruppi = false;
        in.mandati = false;
        // Passed in as true, so that the false below proves the layout clears the flag instead of
        // carrying it over.
        in.allocationGruppiVisibile = true;
        const DisposizioneGriglie d = DisponiGriglie(in);
        EXPECT_FALSE(d.mandatiVisibili);
        EXPECT_FALSE(d.titoloMandatiVisibile);
        EXPECT_FALSE(d.allocationGruppiVisibile);
        EXPECT_FALSE(d.allocationMandatiVisibile);
    }
    {
        SCOPED_TRACE("allocation hidden: the group title keeps what it had");
        IngressiGriglie in = base;
        in.esponiAllocation = false;
        in.allocationGruppiVisibile = false;
        EXPECT_FALSE(DisponiGriglie(in).allocationGruppiVisibile);
        EXPECT_FALSE(DisponiGriglie(in).allocationMandatiVisibile);
    }
}
