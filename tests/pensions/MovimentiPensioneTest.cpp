// The pension screen's input: the period from its date boxes, the copy of
// the client's movements into MovPensione and the opening rows of the
// pension mandates held before the period.
#include <gtest/gtest.h>

#include "FixtureFondi.h"
#include "pensions/MovimentiPensione.h"

using namespace vestra;
using vestra::test::d;

namespace {

// Runs the movement copy and period reader on a small ledger built by each test; the helpers below
// build the options and read back the opening rows.
class MovimentiPensione : public test::FixtureFondi
{
public:
    OpzioniMovimentiPensione opzioni(int cliente, int da, int a) const
    {
        OpzioniMovimentiPensione o;
        o.cliente = cliente;
        o.dataInizio = da;
        o.dataFine = a;
        return o;
    }
    struct Apertura {
        QString mandato, causale, tipo;
        double quote = 0, importo = 0, indice = 0;
        int data = 0, codice = 0;
    };
    // Opening rows are recognised by a MovCodice above 9000000; copied movements stay below it.
    // The order by mandate lets a test address them by index, M1 first.
    static std::vector<Apertura> aperture()
    {
        std::vector<Apertura> v;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT MovMandato, MovCausale, MovTipo, MovQuote, MovImporto, MovIndice, MovData, MovCodice"
            " FROM MovPensione WHERE MovCodice > 9000000 ORDER BY MovMandato"));
        // Columns are read by position, so the SELECT list and the order of the fields in Apertura
        // must stay in step.
        while (q.next())
            v.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                         q.value(4).toDouble(), q.value(5).toDouble(), q.value(6).toInt(), q.value(7).toInt()});
        return v;
    }
};

TEST_F(MovimentiPensione, PeriodFromTheBoxes)
{
    // What is typed in the two groups of boxes, the dates expected from it, and what the boxes
    // must hold afterwards.
    struct Caso {
        DataInCampi inizio, fine;
        int dataInizio, dataFine;
        DataInCampi inizioDopo, fineDopo;
    };
    const int proposta = d(31, 12, 2024);
    // Blanks around a number are accepted and left as typed. An empty or impossible end (month 13)
    // becomes the proposed date, which is also written into the boxes. An empty or impossible
    // start (31 February) gives 2 and clears the boxes.
    const std::vector<Caso> casi = {
        {{"01", "01", "2024"}, {"30", "06", "2024"}, d(1, 1, 2024), d(30, 6, 2024), {"01", "01", "2024"},
         {"30", "06", "2024"}},
        {{" 1", "1 ", "2024"}, {"", "", ""}, d(1, 1, 2024), proposta, {" 1", "1 ", "2024"}, {"31", "12", "2024"}},
        {{"31", "02", "2011"}, {"31", "13", "2024"}, 2, proposta, {"", "", ""}, {"31", "12", "2024"}},
        {{"", "", ""}, {"01", "03", "2025"}, 2, d(1, 3, 2025), {"", "", ""}, {"01", "03", "2025"}},
    };
    // Taken by copy because LeggiPeriodo rewrites the boxes it is given, and the table of cases is
    // const.
    for (Caso c : casi) {
        const PeriodoPensione p = LeggiPeriodo(c.inizio, c.fine, proposta);
        EXPECT_EQ(p.dataInizio, c.dataInizio);
        EXPECT_EQ(p.dataPrima, c.dataInizio);
        EXPECT_EQ(p.dataFine, c.dataFine);
        // The print date never passes the proposed one: in the last case the period ends on 1
        // March 2025 but the print date stays 31 December 2024.
        EXPECT_EQ(p.dataStampa, std::min(proposta, c.dataFine));
        EXPECT_EQ(c.inizio, c.inizioDopo);
        EXPECT_EQ(c.fine, c.fineDopo);
    }
}

TEST_F(MovimentiPensione, OpeningRowsCarryUnitsValueAndSign)
{
    fondo("M1", "FP1");
    fondo("M2", "FP1");
    fondo("M3", "FP1");
    Libro::prodotto("AZ1", "EUR", 0, "PREV", "1");
    // M4 has a price and an earlier movement like the others, yet its product AZ1 keeps it out:
    // three opening rows are expected from four mandates.
    Libro::mandato("M4", "AZ1");
    indice("FP1", d(31, 12, 2023), 12.34);
    indice("AZ1", d(31, 12, 2023), 5);
    // Units are rounded to three decimals before pricing: 70.1235 becomes 70.124, and 70.124 x
    // 12.34 gives 865.33. Pricing the unrounded units would give 865.32.
    movimento("M1", "VER", d(1, 6, 2023), 865, 70.1235);
    movimento("M2", "VER", d(1, 6, 2023), 100, 10);
    // Takes M2 below zero: 10 - 15 = -5 units, worth -5 x 12.34 = -61.70, hence the SI- row. The
    // PM+ after it brings an amount but no units, so it changes neither figure.
    movimento("M2", "PRE", d(2, 6, 2023), 200, 15);
    movimento("M2", "PM+", d(3, 6, 2023), 10, 0);
    movimento("M3", "VER", d(1, 6, 2023), 100, 10);
    movimento("M3", "CED", d(2, 6, 2023), 100, 10);   // every type moves the units by its sign
    movimento("M4", "VER", d(1, 6, 2023), 100, 20);
    // The one pension movement inside the period: it is copied as it is and must not enter M1's
    // opening units.
    movimento("M1", "VER", d(2, 1, 2024), 100, 8);
    // A leftover in the opening rows' own code range. If the copy did not empty the table first,
    // aperture() would return four rows.
    db().exec(QStringLiteral("INSERT INTO MovPensione (MovCodice, MovMandato) VALUES (9500000, 'OLD')"));

    const EsitoMovimentiPensione e = CopiaMovimentiPensione(opzioni(1, d(1, 1, 2024), d(31, 12, 2024)));
    ASSERT_TRUE(e.ok) << e.messaggio.toStdString();
    EXPECT_EQ(e.saldiIniziali, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovPensione WHERE MovCodice < 9000000"), 1);
    const auto a = aperture();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].mandato, "M1");
    EXPECT_EQ(a[0].causale, "SI+");
    EXPECT_EQ(a[0].tipo, "S");
    EXPECT_DOUBLE_EQ(a[0].quote, 70.124);
    EXPECT_DOUBLE_EQ(a[0].importo, 865.33);
    EXPECT_DOUBLE_EQ(a[0].indice, 12.34);
    EXPECT_EQ(a[0].data, 45292);
    EXPECT_EQ(a[0].codice, 9000001 + 8);   // above the copy's codes; the earlier copy was emptied
    EXPECT_EQ(a[1].causale, "SI-");
    EXPECT_DOUBLE_EQ(a[1].quote, -5);
    EXPECT_DOUBLE_EQ(a[1].importo, -61.70);
    EXPECT_EQ(a[2].causale, "SI+");    // 0 units: still a row
    EXPECT_DOUBLE_EQ(a[2].quote, 0);
    EXPECT_DOUBLE_EQ(a[2].importo, 0);
    // Opening codes run on without gaps in mandate order: M1, M2, M3.
    EXPECT_EQ(a[2].codice, a[0].codice + 2);
}

TEST_F(MovimentiPensione, HolderRowsOfTheClientWhateverTheRealHolder)
{
    // M1: client 1 co-holds (his row names client 2 the real holder);
    // M2: client 1 is named only as the real holder of client 3's row;
    // M3: two rows of client 1 (each movement copied once).
    fondo("M1", "FP1", 0, {{2, 0}, {1, 2}});
    fondo("M2", "FP1", 0, {{3, 1}});
    fondo("M3", "FP1", 0, {{1, 0}, {1, 1}});
    indice("FP1", d(1, 1, 2020), 10);
    movimento("M1", "VER", d(1, 1, 2020), 100, 10);
    movimento("M1", "VER", d(1, 2, 2024), 100, 10);
    movimento("M2", "VER", d(1, 1, 2020), 100, 10);
    movimento("M2", "VER", d(1, 2, 2024), 100, 10);
    // M3 has no movement before the period, so it must not get an opening row, unlike M1.
    movimento("M3", "VER", d(1, 2, 2024), 100, 10);

    ASSERT_TRUE(CopiaMovimentiPensione(opzioni(1, d(1, 1, 2024), d(31, 12, 2024))).ok);
    // The February movement alone: the one of 2020 is carried by the opening row instead.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovPensione WHERE MovMandato = 'M1' AND MovCodice < 9000000"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovPensione WHERE MovMandato = 'M2'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovPensione WHERE MovMandato = 'M3'"), 1);
    const auto a = aperture();
    ASSERT_EQ(a.size(), 1u);   // the co-held M1, whatever the client's own first date
    EXPECT_EQ(a[0].mandato, "M1");
    EXPECT_DOUBLE_EQ(a[0].quote, 10);

    // No start date: every movement up to the end, no opening row.
    ASSERT_TRUE(CopiaMovimentiPensione(opzioni(1, 2, d(31, 12, 2024))).ok);
    // M1's two movements and M3's one. The start of 2 is the value LeggiPeriodo gives for empty
    // boxes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovPensione"), 3);
    EXPECT_TRUE(aperture().empty());
}

TEST_F(MovimentiPensione, AFailureLeavesTheWorkTableEmpty)
{
    fondo("M1", "FP1");
    indice("FP1", d(1, 1, 2020), 10);
    movimento("M1", "VER", d(1, 1, 2020), 100, 10);
    movimento("M1", "VER", d(1, 2, 2024), 100, 10);
    // Lets the copied movements in and refuses the opening rows, so the failure comes in the
    // second step, when the table already holds a row.
    run("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON MovPensione WHEN NEW.MovCodice > 9000000"
        " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const EsitoMovimentiPensione e = CopiaMovimentiPensione(opzioni(1, d(1, 1, 2024), d(31, 12, 2024)));
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.messaggio.startsWith("ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: ")) << e.messaggio.toStdString();
    EXPECT_EQ(e.titolo, "VESTRA11 -ERRORE");
    // SQLite's ABORT undoes just the failing statement, so the movement copied before it has to be
    // removed by the copy itself.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovPensione"), 0);

    run("DROP TRIGGER rifiuta");
    // Now every insert is refused, so the first step fails and the message names the work table
    // instead of the balance.
    run("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON MovPensione BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const EsitoMovimentiPensione c = CopiaMovimentiPensione(opzioni(1, d(1, 1, 2024), d(31, 12, 2024)));
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.messaggio.startsWith("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovPensione"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovPensione"), 0);
}

} // namespace
