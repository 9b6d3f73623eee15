// The automatic set-up of limits for all clients: which clients pass the
// minimum, how a mandate is valued, which rows are added or refreshed, the
// closing message and the list of personalised clients.
#include <gtest/gtest.h>

#include <QSqlRecord>

#include "core/LookupFixture.h"
#include "personalisation/PersonalizzazioneAutomatica.h"

using namespace vestra;
using vestra::test::LookupDb;
using vestra::test::d;

namespace {

// Fixture for tests that call PersonalizzaTutti on a small seeded database. SetUp fills in
// causals, products, prices and default limits, each test adds its own mandates and movements, and
// the outcome is read both from the returned EsitoPersAutomatica and from the rows left in
// PersPortafoglio.
class PersAutomatica : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        // Sign and type both matter: ZR and ZX carry a plus sign but their types must not move
        // units, while ZN has the same type as ZV and is stopped by its sign N.
        run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('ZV', '+', 'V'), ('ZP', '-', 'P'),"
            " ('ZR', '+', 'R'), ('ZX', '+', 'X'), ('ZN', 'N', 'V')");
        run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'T')");
        prodotto("EU1");
        indice("EU1", d(1, 1), 10);
        prodotto("US1", "USD");
        // Chosen so that rounding shows: 100.004 / 2 = 50.002, which becomes 50.00.
        indice("US1", d(1, 1), 100.004);
        cambio("USD", d(1, 1), 2);
        // Eight different values, so a limit copied into the wrong column changes the row text.
        // US1 gets no row here.
        run("INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian,"
            " PfVarInf, PfVarSup) VALUES ('EU1', 1, 2, 3, 4, 5, 6, 7, 8)");
    }
    // The day falls after the prices of 1 January and the movements of 2 January used below. It is
    // also the PpData expected on new rows.
    OpzioniPersAutomatica opzioni(double minimo) const
    {
        OpzioniPersAutomatica o;
        o.saldoMinimo = minimo;
        o.giorno = d(31, 12);
        return o;
    }
    // Turns each row into one string with fields joined by '|'. Nulls are spelled out to keep them
    // apart from 0 and from blank text. A failed query yields an empty list, just like one without
    // rows.
    static QStringList righe(const QString& sql)
    {
        QStringList r;
        QSqlQuery q = db().query(sql);
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            r << c.join('|');
        }
        return r;
    }
    // DISTINCT lists a client once however many mandates were written for it; the ordering makes
    // the list comparable.
    static QStringList clientiPersonalizzati()
    {
        return righe("SELECT DISTINCT PpCliente FROM PersPortafoglio ORDER BY PpCliente");
    }
};

} // namespace

TEST_F(PersAutomatica, MinimoConfrontatoConMaggioreStretto)
{
    // Client 1: 10 units of 10 = 100. Client 2: 1 unit of 100.004 USD at 2 = 50.00.
    mandato("M1", "EU1", {{1, 0}});
    movimento("M1", "ZV", d(2, 1), 100, 10);
    mandato("M2", "US1", {{2, 0}});
    movimento("M2", "ZV", d(2, 1), 100, 1);
    struct Caso {
        double minimo;
        QStringList clienti;
    };
    // The 50 case depends on rounding: an unrounded 50.002 would pass the strict comparison and
    // bring client 2 in.
    const Caso casi[] = {
        {100, {}},              // client 1 equals the minimum: left out
        {99.99, {"1"}},
        {50, {"1"}},            // client 2 is worth 50.00: equal, left out
        {49.99, {"1", "2"}},
        {0, {"1", "2"}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.minimo);
        // The check reads the table, so rows from the previous minimum must go first.
        run("DELETE FROM PersPortafoglio");
        const EsitoPersAutomatica e = PersonalizzaTutti(opzioni(k.minimo));
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(clientiPersonalizzati(), k.clienti);
    }
}

TEST_F(PersAutomatica, ValoreDelMandato)
{
    struct Caso {
        const char* nome;
        QList<QPair<const char*, double>> movimenti;   // causal, units
        bool chiusi;
        double minimo;      // the total is just above it when the client passes
        bool personalizzato;
    };
    // With a price of 10, 5 - 2 = 3 units are worth 30, just above 29.99, and -2 units are worth
    // -20. The negative cases need minimums below zero: at 0, an excluded value (total 0) and a
    // counted one (total -20) would both fail and look the same.
    const Caso casi[] = {
        {"0,0004 quote valgono zero", {{"ZV", 0.0004}}, false, 0, false},
        {"0,0006 quote sul valore non arrotondato", {{"ZV", 0.0006}}, false, 0.0059, true},
        {"reinvestimenti e plus/minus non muovono quote", {{"ZR", 5}, {"ZX", 5}}, false, 0, false},
        {"segno N non muove quote", {{"ZN", 5}}, false, 0, false},
        {"versamento meno prelievo", {{"ZV", 5}, {"ZP", 2}}, false, 29.99, true},
        {"valore negativo escluso: totale 0", {{"ZP", 2}}, false, -0.01, true},
        {"valore negativo con i chiusi: totale -20", {{"ZP", 2}}, true, -0.01, false},
        {"valore negativo con i chiusi sopra il minimo", {{"ZP", 2}}, true, -20.01, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // M1 is created again for each case, so its holders and movements must be cleared or units
        // would add up across cases.
        run("DELETE FROM Movimenti");
        run("DELETE FROM Mandati");
        run("DELETE FROM Cointestatari");
        run("DELETE FROM PersPortafoglio");
        mandato("M1", "EU1", {{1, 0}});
        // The amount is 0 throughout, so the value can only come from units times price.
        for (const auto& m : k.movimenti)
            movimento("M1", m.first, d(2, 1), 0, m.second);
        OpzioniPersAutomatica o = opzioni(k.minimo);
        // Besides its name, this flag decides whether a negative mandate value enters the client's
        // total.
        o.mandatiChiusi = k.chiusi;
        const EsitoPersAutomatica e = PersonalizzaTutti(o);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(e.clienti, k.personalizzato ? 1 : 0);
    }
}

TEST_F(PersAutomatica, RigheNuoveCointestatiEAggiornamento)
{
    // Joint mandate M1 of clients 1 and 2; client 1 also has M2 (only
    // reinvestments: value 0, still a row) and already has limits on M3.
    mandato("M1", "EU1", {{1, 0}, {2, 1}});
    movimento("M1", "ZV", d(2, 1), 100, 10);
    mandato("M2", "NOPERF", {{1, 0}});
    movimento("M2", "ZR", d(2, 1), 0, 3);
    mandato("M3", "EU1", {{1, 0}});
    movimento("M3", "ZV", d(2, 1), 0, 1);
    mandato("M4", "EU1", {{1, 0}});   // no movement: no row
    // Values unlike the defaults, so any overwritten column of M3 is visible.
    run("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax,"
        " PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, PpAdeguaMin, PpAdeguaMax, PpData, PpOut)"
        " VALUES (1, 'M3', 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 100, 'x')");
    // TRE holds no mandate and must stay out of the check list.
    run("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'UNO'), (2, 'DUE'), (3, 'TRE')");

    OpzioniPersAutomatica o = opzioni(50);
    const EsitoPersAutomatica senza = PersonalizzaTutti(o);
    ASSERT_TRUE(senza.ok) << senza.errore.toStdString();
    EXPECT_EQ(senza.clienti, 2);
    // Counts client and mandate pairs, not distinct mandates: 1/M1, 1/M2 and 2/M1.
    EXPECT_EQ(senza.nuoviMandati, 3);
    EXPECT_EQ(senza.mandatiAggiornati, 0);
    // Without refreshing, the message has no line for updated mandates.
    EXPECT_EQ(senza.messaggio(), "Elaborati 2 Clienti\nNuovi Mandati personalizzati = 3");
    const QString campi = "SELECT PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax,"
                          " PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, PpAdeguaMin, PpAdeguaMax,"
                          " PpData, PpOut FROM PersPortafoglio ORDER BY PpCliente, PpMandato";
    const QString oggi = QString::number(d(31, 12));
    EXPECT_EQ(righe(campi), (QStringList{
                                "1|M1|1|2|3|4|5|6|7|8|null|null|" + oggi + "| ",
                                "1|M2|0|0|0|0|0|0|0|0|null|null|" + oggi + "| ",   // product without defaults
                                "1|M3|11|12|13|14|15|16|17|18|19|20|100|x",       // left alone
                                "2|M1|1|2|3|4|5|6|7|8|null|null|" + oggi + "| ",
                            }));
    // The list of the check screen holds the clients personalised now.
    EXPECT_EQ(righe("SELECT CliCodice, CliRagsoc, CliOut0 FROM CliCkPersCli ORDER BY CliCodice"),
              (QStringList{"1|UNO| ", "2|DUE| "}));

    // Refreshing: only the four yield and variance limits change.
    run("UPDATE Performance SET PfPrfMin = 91, PfRendim = 95, PfVarian = 96, PfVarInf = 97, PfVarSup = 98");
    // PfPrfMin was changed to 91 as well, to prove that a refresh does not copy it.
    o.aggiornaEsistenti = true;
    const EsitoPersAutomatica con = PersonalizzaTutti(o);
    ASSERT_TRUE(con.ok);
    EXPECT_EQ(con.nuoviMandati, 0);
    // The three rows added by the first run plus M3. M2 counts too, although its limits stay at 0.
    EXPECT_EQ(con.mandatiAggiornati, 4);
    EXPECT_EQ(con.messaggio(),
              "Elaborati 2 Clienti\nNuovi Mandati personalizzati = 0\nMandati  esistenti  aggiornati = 4");
    // PpData and PpOut survive a refresh: M3 keeps 100 and x.
    EXPECT_EQ(righe(campi), (QStringList{
                                "1|M1|1|2|3|4|95|96|97|98|null|null|" + oggi + "| ",
                                "1|M2|0|0|0|0|0|0|0|0|null|null|" + oggi + "| ",
                                "1|M3|11|12|13|14|95|96|97|98|19|20|100|x",
                                "2|M1|1|2|3|4|95|96|97|98|null|null|" + oggi + "| ",
                            }));
}

TEST_F(PersAutomatica, NessunMovimentoENessunCliente)
{
    // Having no movements is a successful outcome with its own flag, distinct from the case below,
    // where movements exist but the client's 10 is not above 1000.
    EsitoPersAutomatica e = PersonalizzaTutti(opzioni(0));
    EXPECT_TRUE(e.ok);
    EXPECT_TRUE(e.nessunMovimento);

    mandato("M1", "EU1", {{1, 0}});
    movimento("M1", "ZV", d(2, 1), 100, 1);
    e = PersonalizzaTutti(opzioni(1000));
    EXPECT_FALSE(e.nessunMovimento);
    EXPECT_EQ(e.messaggio(), "Personalizzato nessun Cliente");
}

TEST_F(PersAutomatica, LeggeLaTabellaDeiMovimentiAttiva)
{
    mandato("M1", "EU1", {{1, 0}});
    // Written directly to the second table, leaving Movimenti empty, so the result shows which
    // table was read.
    run("INSERT INTO Movimenti_CV (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
        " VALUES (1, 'M1', 'ZV', ?, 100, 10)",
        {d(2, 1)});
    OpzioniPersAutomatica o = opzioni(0);
    EXPECT_TRUE(PersonalizzaTutti(o).nessunMovimento);   // "Movimenti" is empty
    o.tabMovimenti = "Movimenti_CV";
    const EsitoPersAutomatica e = PersonalizzaTutti(o);
    EXPECT_EQ(e.clienti, 1);
    // A table name cannot be bound as an SQL parameter. A name that carries a second statement
    // must end with ok false.
    o.tabMovimenti = "Movimenti; DROP TABLE Clienti";
    EXPECT_FALSE(PersonalizzaTutti(o).ok);
}

TEST_F(PersAutomatica, UnClienteFallitoNonLasciaRigheAMeta)
{
    for (int c = 1; c <= 2; ++c) {
        for (int m = 1; m <= 2; ++m) {
            const QString man = QString("C%1M%2").arg(c).arg(m);
            mandato(man, "EU1", {{c, 0}});
            movimento(man, "ZV", d(2, 1), 100, 10);
        }
    }
    // RAISE(ABORT) undoes only the failing insert. If C2M1 was written before it, removing that
    // row takes a rollback covering the whole client.
    run("CREATE TRIGGER rifiuta BEFORE INSERT ON PersPortafoglio WHEN NEW.PpMandato = 'C2M2'"
        " BEGIN SELECT RAISE(ABORT, 'scrittura rifiutata'); END");
    const EsitoPersAutomatica e = PersonalizzaTutti(opzioni(0));
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.errore.contains("scrittura rifiutata"));
    // Client 1 was completed before the failure, so it stays both in the count and in the table.
    EXPECT_EQ(e.clienti, 1);
    EXPECT_EQ(righe("SELECT PpCliente, PpMandato FROM PersPortafoglio ORDER BY PpMandato"),
              (QStringList{"1|C1M1", "1|C1M2"}));
}

// 40000 exceeds 32767, the largest signed 16-bit value, so a counter of that size would overflow.
TEST_F(PersAutomatica, QuarantamilaMandatiSenzaTraboccare)
{
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000)"
        " INSERT INTO Mandati (ManMandato, ManProdotto) SELECT 'M' || i, 'EU1' FROM n");
    // Spreads the mandates over clients 1 to 3, for example rowid 3 goes to client 1. One holder
    // per mandate keeps the expected rows at exactly 40000.
    run("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) SELECT ManMandato, 1 + (rowid % 3), 0 FROM Mandati");
    run("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
        " SELECT rowid, ManMandato, 'ZV', ?, 10, 1 FROM Mandati",
        {d(2, 1)});
    const EsitoPersAutomatica e = PersonalizzaTutti(opzioni(0));
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    EXPECT_EQ(e.clienti, 3);
    EXPECT_EQ(e.nuoviMandati, 40000);
    // Compares the stored rows with the same figure, so a correct counter alone is not enough.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio"), 40000);
}
