// The category summary rows: class by class in class order, running
// plus/minus of the class, the percentage rules per level, the view swaps,
// the rates asked once, and a failed write that leaves nothing behind.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

#include "core/Impostazioni.h"
#include "situation/SituazioneFixture.h"
#include "situation/TotaliCategoria.h"
#include "situation/TestoPdf.h"
#include "situation/TotaliPiede.h"

namespace vestra::test {
namespace {

// Checks the rows StampaTotaliPiede writes to PrtPiede against figures small enough to work out by
// hand. Each test builds category pairs with paio, sums them per class with classi, runs the print
// and reads the table back through righe. The print takes its options from the shared context c
// and hands class percentages back through the vector of class totals, so that vector must be
// built from the same pairs before each run. Most tests go through stampa, which uses a rate
// source without a client; the rate test supplies its own.
class TotaliPiede : public Situazione
{
public:
    static std::vector<QVariantMap> righe()
    {
        std::vector<QVariantMap> r;
        // PNumero60 holds the row number the print assigned, so sorting on it gives back the order
        // of writing.
        QSqlQuery q = db().query("SELECT * FROM PrtPiede ORDER BY PNumero60");
        while (q.next()) {
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
            r.push_back(m);
        }
        return r;
    }
    // A pair as the grid and the summary leave it (net view).
    static SlotCategoria paio(const QString& cat, const QString& classe, const QString& gruppo, double vers,
                              double prel, double trasfP, double trasfN, double saldo)
    {
        SlotCategoria s;
        s.codice = cat;
        s.classe = classe;
        s.gruppo = gruppo;
        s.versNetto = vers;
        // Gross deposits stand 10 above net, while the other movements are equal in both views, so
        // a swap of the views shows in the deposit columns alone.
        s.versLordo = vers + 10;
        s.prelNetto = prel;
        s.prelLordo = prel;
        s.trasfPNetto = s.trasfPLordo = trasfP;
        s.trasfNNetto = s.trasfNLordo = trasfN;
        // trasfN is passed as a negative amount, hence the plus: 100 deposited, 200 in and -100
        // out make 200 invested.
        s.investito = vers - prel + trasfP + trasfN;
        s.effettivo = s.investito;
        s.saldo = saldo;
        s.saldoIniziale = 1;
        return s;
    }
    // The class totals as the summary builds them.
    static std::vector<TotaleClasse> classi(const std::vector<SlotCategoria>& slot, const QStringList& ordine)
    {
        std::vector<TotaleClasse> out;
        // The order given here is the class order the rows must follow. A class without pairs
        // still gets a total, with its sums at zero.
        for (const QString& k : ordine) {
            TotaleClasse t;
            t.classe = k;
            for (const SlotCategoria& s : slot)
                if (s.classe == k) {
                    t.saldo += s.saldo;
                    t.investito += s.investito;
                    // Transfers enter the base only when their net is positive: 100 deposited with
                    // 200 in and -100 out gives 200, while a negative net leaves the deposits
                    // alone.
                    t.base += s.versNetto + (s.trasfPNetto + s.trasfNNetto > 0 ? s.trasfPNetto + s.trasfNNetto : 0);
                    t.trasfP += s.trasfPNetto;
                }
            out.push_back(t);
        }
        return out;
    }
    EsitoTotaliPiede stampa(const std::vector<SlotCategoria>& slot, std::vector<TotaleClasse>& k)
    {
        OpzioniTotaliCategoria o;   // no client: every rate 0
        TotaliCategoria tassi(o);
        return StampaTotaliPiede(c, slot, k, tassi);
    }
    // The row of a single pair alone in its class.
    QVariantMap sola(const SlotCategoria& s)
    {
        std::vector<SlotCategoria> slot{s};
        std::vector<TotaleClasse> k = classi(slot, {s.classe});
        EXPECT_TRUE(stampa(slot, k).esito.ok);
        const auto r = righe();
        // The expectation above doesn't stop the test, so an empty table has to be caught here:
        // front() on an empty vector is undefined.
        return r.empty() ? QVariantMap() : r.front();
    }
    // GoogleTest builds a new fixture for each test, so changed options last until the end of that
    // test but do carry over between runs inside it.
    ContestoTotaliPiede c;
};

TEST_F(TotaliPiede, RowsClassByClassWithRunningPlusMinus)
{
    // The two class A pairs are deliberately kept apart by the class B one: rows in input order
    // would give CA, CB, CC.
    const std::vector<SlotCategoria> slot{paio("CA", "A", "1", 1000, 0, 0, 0, 1100),
                                          paio("CB", "B", "1", 500, 0, 0, 0, 450),
                                          paio("CC", "A", "2", 1000, 0, 0, 0, 1300)};
    std::vector<TotaleClasse> k = classi(slot, {"A", "B"});
    c.saldoSituazione = 2850;
    c.saldoInizialeSituazione = 7;
    const EsitoTotaliPiede r = stampa(slot, k);
    ASSERT_TRUE(r.esito.ok) << r.esito.testo().toStdString();
    EXPECT_EQ(r.righe, 3);
    const auto rr = righe();
    // Stops the test on a wrong count, since the loop below indexes three rows.
    ASSERT_EQ(rr.size(), 3u);
    const char* categorie[] = {"CA", "CC", "CB"};
    // Gains add up inside a class and restart at the next: 100, then 100 + 300 = 400, then -50 for
    // class B.
    const double progressivo[] = {100, 400, -50};
    // The running gain over the invested amount of the whole class: 100 and 400 of 2000, then -50
    // of 500.
    const double percClasse[] = {5, 20, -10};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rr[i]["PNumero60"].toInt(), i + 1);
        EXPECT_EQ(rr[i]["PCampo1"].toString(), categorie[i]);
        EXPECT_EQ(rr[i]["PCampo2"].toString(), rr[i]["PCampo20"].toString());
        EXPECT_DOUBLE_EQ(rr[i]["PNumero29"].toDouble(), progressivo[i]) << i;
        EXPECT_DOUBLE_EQ(rr[i]["PNumero31"].toDouble(), percClasse[i]) << i;
        // The whole situation on every row.
        EXPECT_DOUBLE_EQ(rr[i]["PNumero48"].toDouble(), 2500);
        EXPECT_DOUBLE_EQ(rr[i]["PNumero49"].toDouble(), 350);
        EXPECT_DOUBLE_EQ(rr[i]["PNumero50"].toDouble(), 2850);
        // 350 gained on 2500 invested.
        EXPECT_DOUBLE_EQ(rr[i]["PNumero51"].toDouble(), 14);
        EXPECT_DOUBLE_EQ(rr[i]["PNumero53"].toDouble(), 7);
    }
    EXPECT_EQ(rr[0]["PCampo20"].toString(), "A");
    EXPECT_DOUBLE_EQ(rr[0]["PNumero1"].toDouble(), 50);       // 1000 of 2000 invested in the class
    EXPECT_DOUBLE_EQ(rr[0]["PNumero2"].toDouble(), 45.83);    // 1100 of 2400
    EXPECT_DOUBLE_EQ(rr[0]["PNumero30"].toDouble(), 2400);
    EXPECT_DOUBLE_EQ(rr[0]["PNumero33"].toDouble(), 2);
    EXPECT_DOUBLE_EQ(r.plusMinus, 350);
    EXPECT_DOUBLE_EQ(r.percTotale, 14);
    EXPECT_DOUBLE_EQ(k[0].percAss, 20);   // the class's last row
    EXPECT_DOUBLE_EQ(k[1].percAss, -10);

    // One class: no class letter in PCampo2.
    std::vector<SlotCategoria> una{slot[0]};
    std::vector<TotaleClasse> k1 = classi(una, {"A"});
    ASSERT_TRUE(stampa(una, k1).esito.ok);
    EXPECT_EQ(righe().front()["PCampo2"].toString(), " ");
}

TEST_F(TotaliPiede, LayoutShowsPairsClassTotalsAndTheWhole)
{
    if (!conPdfToText())
        GTEST_SKIP() << "pdftotext missing";
    const std::vector<SlotCategoria> slot{paio("AZIONI", "A", "1", 1000, 0, 0, 0, 1100),
                                          paio("OBBLIG", "B", "1", 500, 0, 0, 0, 450)};
    std::vector<TotaleClasse> k = classi(slot, {"A", "B"});
    const EsitoTotaliPiede r = stampa(slot, k);
    ASSERT_TRUE(r.esito.ok);
    EXPECT_EQ(r.report, "SitxCat");
    const QString testo = testoLayout(r.report, dir.filePath("s.pdf"));
    // The last two figures cover the whole: 1100 + 450 = 1550, and a gain of 50 on 1500 invested
    // is 3.33 %.
    for (const char* atteso : {"AZIONI", "OBBLIG", "1.100,00", "-50,00", "-10,00", "1.550,00", "3,33"})
        EXPECT_TRUE(testo.contains(QLatin1String(atteso))) << atteso << "\n" << testo.toStdString();
}

TEST_F(TotaliPiede, PairPercentageAndWeightRules)
{
    struct Caso {
        const char* nome;
        SlotCategoria s;
        QString percAss;
        int versTrasf;
        double perc;
    };
    // Gains behind the figures: the second pair gains 200, which would be 200 % of the 100
    // invested but is 133.33 % of the 150 deposited. The fourth also gains 200, measured on the
    // 200 transferred in and not on the net 100. The last two share one pair gaining 100: over 100
    // + 100 it gives 50, over 100 + 200 it gives 33.33.
    const Caso casi[] = {
        {"under the ceiling: on the invested", paio("X", "A", "1", 1000, 0, 0, 0, 1100), "I", 0, 10},
        {"at the ceiling or above: on the deposits", paio("X", "A", "1", 150, 50, 0, 0, 300), "I", 0, 133.33},
        {"nothing invested under I", paio("X", "A", "1", 100, 100, 0, 0, 50), "I", 0, 0},
        {"no deposits: transfers in alone", paio("X", "A", "1", 0, 0, 200, -100, 300), "V", 0, 100},
        {"transfers counted when positive", paio("X", "A", "1", 100, 0, 200, -100, 300), "V", 0, 50},
        {"VersTrasf: deposits and transfers in", paio("X", "A", "1", 100, 0, 200, -100, 300), "V", 1, 33.33},
    };
    for (const Caso& k : casi) {
        c.percAss = k.percAss;
        c.versTrasf = k.versTrasf;
        EXPECT_DOUBLE_EQ(sola(k.s)["PNumero11"].toDouble(), k.perc) << k.nome;
    }
}

TEST_F(TotaliPiede, ViewsWeightsAndTinyClassBalance)
{
    const SlotCategoria s = paio("X", "A", "1", 100, 0, 0, 0, 120);
    QVariantMap m = sola(s);
    EXPECT_DOUBLE_EQ(m["PNumero3"].toDouble(), 100);
    EXPECT_DOUBLE_EQ(m["PNumero4"].toDouble(), 110);
    EXPECT_DOUBLE_EQ(m["PNumero2"].toDouble(), 100);
    c.lordo = true;
    m = sola(s);
    // In the gross view the two deposit figures change places, in all three column pairs alike
    // because a lone pair is also the total.
    for (const auto& [a, b] : {std::pair{"PNumero3", "PNumero4"}, {"PNumero23", "PNumero24"},
                               {"PNumero43", "PNumero44"}}) {
        EXPECT_DOUBLE_EQ(m[a].toDouble(), 110) << a;
        EXPECT_DOUBLE_EQ(m[b].toDouble(), 100) << b;
    }
    c.lordo = false;
    c.pesoIEoGen = 1;
    c.saldoSituazione = 480;
    // With this option the weight is the pair's balance over that of the situation: 120 of 480.
    EXPECT_DOUBLE_EQ(sola(s)["PNumero1"].toDouble(), 25);
    // The pair is its whole class, so a plain division would give 100; a balance this close to
    // zero must give 0.
    EXPECT_DOUBLE_EQ(sola(paio("X", "A", "1", 100, 0, 0, 0, 0.0004))["PNumero2"].toDouble(), 0);
}

TEST_F(TotaliPiede, CategoryRateIsTheSameInBothGroups)
{
    run("INSERT INTO TabCategorie (Codice, Totale) VALUES ('CA', 'A')");
    prodotto("PA", "EUR", 0, "CA", "1");
    indice("PA", d(1, 1, 2025), 11);
    mandato("MA", "PA");
    // 100 units bought for 1000 are worth 1100 at the index value of 11 set above.
    lavoro("MA", "VER", d(1, 1), 1000, 100);
    OpzioniTotaliCategoria o;
    o.cliente = 1;
    o.dataA = d(1, 1, 2025);
    TotaliCategoria tassi(o);
    const std::vector<SlotCategoria> slot{paio("CA", "A", "1", 500, 0, 0, 0, 550),
                                          paio("CA", "A", "2", 500, 0, 0, 0, 550)};
    std::vector<TotaleClasse> k = classi(slot, {"A"});
    // Called directly because stampa would bring a rate source without a client, and the rates
    // would be 0.
    ASSERT_TRUE(StampaTotaliPiede(c, slot, k, tassi).esito.ok);
    const auto rr = righe();
    ASSERT_EQ(rr.size(), 2u);
    // 1000 grown to 1100 over the leap year 2024: just under 10 % a year.
    EXPECT_DOUBLE_EQ(rr[0]["PNumero12"].toDouble(), 9.97);
    EXPECT_DOUBLE_EQ(rr[1]["PNumero12"].toDouble(), 9.97);
    EXPECT_DOUBLE_EQ(rr[0]["PNumero32"].toDouble(), 9.97);
    EXPECT_DOUBLE_EQ(rr[0]["PNumero52"].toDouble(), 9.97);
}

TEST_F(TotaliPiede, FailedWriteLeavesTheTableEmpty)
{
    run("INSERT INTO PrtPiede (PCampo1) VALUES ('vecchia')");
    // The first new row goes in and the second is refused. ABORT undoes just the failing
    // statement, so the old row can return only if the print rolls back its own clearing and first
    // insert.
    run("CREATE TRIGGER lavoro.rifiuta BEFORE INSERT ON PrtPiede WHEN NEW.PNumero60 = 2"
        " BEGIN SELECT RAISE(ABORT, 'no'); END");
    const std::vector<SlotCategoria> slot{paio("CA", "A", "1", 1, 0, 0, 0, 1), paio("CB", "A", "1", 1, 0, 0, 0, 1)};
    std::vector<TotaleClasse> k = classi(slot, {"A"});
    const EsitoTotaliPiede r = stampa(slot, k);
    EXPECT_FALSE(r.esito.ok);
    EXPECT_EQ(r.esito.messaggio, "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtPiede"), 1);   // the old row: nothing half-written
    EXPECT_EQ(righe().front()["PCampo1"].toString(), "vecchia");

    // An empty category table empties the table and writes no row.
    std::vector<TotaleClasse> nessuna;
    // The trigger is still in place but fires on inserts alone, so clearing the table succeeds.
    ASSERT_TRUE(stampa({}, nessuna).esito.ok);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtPiede"), 0);
}

} // namespace
} // namespace vestra::test
