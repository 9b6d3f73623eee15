// The check's group yield (over the work copy) and client yield (over the
// stored movements of the active movement table).
#include <gtest/gtest.h>

#include "core/LookupFixture.h"
#include "core/lookups/ErroreDati.h"
#include "personalisation/RendimentoPers.h"
#include "platform/util/Format.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

// M1: euro fund of group A held by client 1 in person; M2 the same product
// held jointly (client 1's row names client 2 the real holder). Unit value
// 100 up to the start, 110 from day 200 of the period.
class RendimentoCheck : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
            " ('NUL', 'N', 'P')");
        run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'Azionari')");
        prodotto("PEUR");
        run("UPDATE TabProdotti SET Gruppo = 'A'");
        mandato("M1", "PEUR", {{1, 0}});
        mandato("M2", "PEUR", {{1, 2}, {2, 0}});
        indice("PEUR", test::d(1, 6, 2023), 100);
        indice("PEUR", fine, 110);
        o.cliente = 1;
        o.dataDa = inizio;
        o.dataA = fine;
    }
    const int inizio = test::d(1, 1, 2024);
    const int fine = test::d(1, 1, 2024) + 199;   // day 200 of the period
    OpzioniRendimento o;
    FlussiRendimento stato;
};

} // namespace

TEST_F(RendimentoCheck, ClienteDaiMovimentiDelPeriodo)
{
    movimento("M1", "VER", inizio, 1000, 10);
    movimento("M2", "VER", inizio, 5000, 50);   // jointly held: not the client's own
    EXPECT_DOUBLE_EQ(roundByFormat(CalcolaTirPortafoglio(o, stato), 2), 18.25);
    ASSERT_EQ(stato.flussi.count(), 2);
    EXPECT_EQ(stato.flussi.importo(2), -1100);
    EXPECT_EQ(stato.segno, 1);
}

// A causal of sign N moves no money in the client's yield either, as in
// the check's group yield and in the valuation of the situation.
TEST_F(RendimentoCheck, ClienteSenzaFlussiDiSegnoN)
{
    movimento("M1", "VER", inizio, 1000, 10);
    movimento("M1", "NUL", inizio + 10, 500, 0);
    EXPECT_DOUBLE_EQ(roundByFormat(CalcolaTirPortafoglio(o, stato), 2), 18.25);
    EXPECT_EQ(stato.flussi.count(), 2);
}

TEST_F(RendimentoCheck, ClienteConPosizioneIniziale)
{
    movimento("M1", "VER", test::d(1, 6, 2023), 1000, 10);
    EXPECT_DOUBLE_EQ(roundByFormat(CalcolaTirPortafoglio(o, stato), 2), 18.25);
    ASSERT_EQ(stato.flussi.count(), 2);
    EXPECT_EQ(stato.flussi.importo(1), 1000);   // the value on the day before the start
    EXPECT_EQ(stato.flussi.giorno(2), 200);

    // Over more than a year the closing flow stands at its true day, as in
    // the group yield: 1,000 grown to 1,100 in 800 days is about 4.5 % a
    // year (as near as the stepping solver comes), not the 10 % of a closing
    // value held at day 365.
    o.dataA = inizio + 800;
    EXPECT_NEAR(CalcolaTirPortafoglio(o, stato), 4.5, 0.3);
    ASSERT_EQ(stato.flussi.count(), 2);
    EXPECT_EQ(stato.flussi.giorno(2), 801);
}

TEST_F(RendimentoCheck, ClienteDallaTabellaMovimentiAttiva)
{
    run("INSERT INTO Movimenti_CV (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
        " VALUES (1, 'M1', 'VER', ?, 1000, 10)", {inizio});
    EXPECT_EQ(CalcolaTirPortafoglio(o, stato), 0);
    o.tabMovimenti = "Movimenti_CV";
    EXPECT_DOUBLE_EQ(roundByFormat(CalcolaTirPortafoglio(o, stato), 2), 18.25);
    o.tabMovimenti = "Movimenti_CV x";
    EXPECT_THROW(CalcolaTirPortafoglio(o, stato), ErroreDati);
}

TEST_F(RendimentoCheck, GruppoDallaCopiaDiLavoro)
{
    run("INSERT INTO MovCkPersCli (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
        " VALUES (1, 'M1', 'VER', ?, 1000, 10), (2, 'M1', 'NUL', ?, 500, 0)", {inizio, inizio + 10});
    EXPECT_DOUBLE_EQ(roundByFormat(CalcolaTirGruppo(o, "A", stato), 2), 18.25);
    EXPECT_EQ(stato.flussi.count(), 2);   // a causal of sign N moves no money
    EXPECT_EQ(CalcolaTirGruppo(o, "A'", stato), 0);
    o.cliente = 0;
    EXPECT_EQ(CalcolaTirGruppo(o, "A", stato), 0);
}

// The limits window's group yield takes a causal of sign N as an outflow
// and values the units rounded to three decimals.
TEST_F(RendimentoCheck, GruppoNellEditorDeiLimiti)
{
    run("INSERT INTO MovCkPersCli (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
        " VALUES (1, 'M1', 'VER', ?, 1000, 10.0004), (2, 'M1', 'NUL', ?, 500, 0)", {inizio, inizio + 10});
    CalcolaTirGruppo(o, "A", stato);
    ASSERT_EQ(stato.flussi.count(), 2);
    EXPECT_DOUBLE_EQ(stato.flussi.importo(2), -1100.04);   // 10.0004 units x 110
    o.editorLimiti = true;
    CalcolaTirGruppo(o, "A", stato);
    ASSERT_EQ(stato.flussi.count(), 3);
    EXPECT_DOUBLE_EQ(stato.flussi.importo(2), -500.0);
    EXPECT_DOUBLE_EQ(stato.flussi.importo(3), -1100.0);
}

// A causal's type is matched trimmed and without regard to case, and only
// as the whole text: a reinvestment or a plus/minus amount moves no money
// in either yield, whatever case or spaces its type is written with, while
// a type of two letters is none of them and moves money with its sign.
TEST_F(RendimentoCheck, TipoDellaCausaleIntero)
{
    run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('PMX', '+', ' x '), ('REI', '+', 'r'),"
        " ('XX2', '+', 'XX'), ('RR2', '-', 'RR')");
    struct Caso {
        const char* causale;
        int flussi;   // with the deposit and the closing value
    };
    const Caso casi[] = {{"PMX", 2}, {"REI", 2}, {"XX2", 3}, {"RR2", 3}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.causale);
        run("DELETE FROM Movimenti");
        run("DELETE FROM MovCkPersCli");
        movimento("M1", "VER", inizio, 1000, 10);
        movimento("M1", c.causale, inizio + 10, 500, 0);
        run("INSERT INTO MovCkPersCli (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
            " VALUES (1, 'M1', 'VER', ?, 1000, 10), (2, 'M1', ?, ?, 500, 0)",
            {inizio, QString::fromLatin1(c.causale), inizio + 10});
        CalcolaTirPortafoglio(o, stato);
        EXPECT_EQ(stato.flussi.count(), c.flussi);
        CalcolaTirGruppo(o, "A", stato);
        EXPECT_EQ(stato.flussi.count(), c.flussi);
    }
}
