// The stored limits of a personalised client, the limits a row is compared
// with, and the adjustment of a row's lower performance limit.
#include <gtest/gtest.h>

#include "core/LookupFixture.h"
#include "personalisation/Adeguamento.h"
#include "personalisation/Limiti.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

// Runs the limit functions against a database whose PersPortafoglio rows are written by one
// helper, riga, keyed by client and key text. Plain reads come first, then the bounds
// ConfrontaLimiti derives from a row and the options passed in, then CalcolaAdeguamento, which
// also writes PpAdegua back and so is checked both in its result and in the table. Failed reads
// and refused writes are provoked with SQL. The last test leaves limits aside and looks up group
// descriptions in TabGruppi.
class Limiti : public LookupDb
{
public:
    // One limits row; what is not given stays Null (reads as 0).
    static void riga(int cliente, const QString& chiave, const QVariantList& valori)
    {
        // The values follow the column order of the INSERT, at most ten after client and key;
        // padding to twelve gives each placeholder a bound value.
        QVariantList b{cliente, chiave};
        b += valori;
        while (b.size() < 12)
            b << QVariant();
        run(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                           " PpPercAlcMin, PpPercAlcMax, PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup,"
                           " PpAdeguaMin, PpAdeguaMax) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
            b);
    }
};

} // namespace

TEST_F(Limiti, ChiaviDiGruppoEPortafoglio)
{
    // Three blanks before the letter make a group key. Group "Z" and the portfolio key "   z" then
    // differ only in case, so comparing keys without case would mix them up.
    EXPECT_EQ(chiaveGruppo("A"), QStringLiteral("   A"));
    EXPECT_EQ(kChiavePortafoglio, QStringLiteral("   z"));
    EXPECT_TRUE(chiaveNonMandato(chiaveGruppo("A")));
    EXPECT_TRUE(chiaveNonMandato(chiaveGruppo("Z")));
    EXPECT_TRUE(chiaveNonMandato(kChiavePortafoglio));
    EXPECT_FALSE(chiaveNonMandato("AB123"));
}

TEST_F(Limiti, CampiVuotiValgonoZeroEChiaveEsatta)
{
    // Only the two performance limits are given, so alcMin and adeguaMax below are read from Null
    // columns.
    riga(7, "M1", {-5, 20});
    riga(7, "   z", {1});
    const auto l = leggiLimitiPers(7, "M1");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->prfMin, -5);
    EXPECT_EQ(l->prfMax, 20);
    EXPECT_EQ(l->alcMin, 0);
    EXPECT_EQ(l->adeguaMax, 0);
    // The portfolio key is neither trimmed nor matched without case.
    EXPECT_FALSE(leggiLimitiPers(7, "z"));
    EXPECT_FALSE(leggiLimitiPers(7, "   Z"));
    EXPECT_FALSE(leggiLimitiPers(8, "M1"));
}

TEST_F(Limiti, ConfrontaLimitiTabella)
{
    // client 1: M1 performance -5/20 with adjustments 2/3; R yield 6,
    // variance 10, deviations 10/20; G yield 6 variance 10, deviations 0
    // (general ones apply); Z allocation 0/0.
    riga(1, "M1", {-5, 20, 10, 40, 0, 0, 0, 0, 2, 3});
    // With yield 6, variance 10 and deviations 10/20, the bounds are 6 - 10 * 1.10 = -5 and 6 + 10
    // * 1.20 = 18.
    riga(1, "R", {0, 0, 0, 0, 6, 10, 10, 20});
    riga(1, "G", {0, 0, 0, 0, 6, 10});
    riga(1, "Z", {1, 2});

    struct Caso {
        const char* nome;
        const char* chiave;
        OpzioniConfronto o;
        double min, max, alcMin, alcMax;
    };
    // Each call returns fresh options, so a setting changed for one case does not reach the next.
    auto perf = [] { OpzioniConfronto o; o.cliente = 1; return o; };
    auto rend = [] { OpzioniConfronto o; o.cliente = 1; o.tipoPerformance = false; return o; };
    std::vector<Caso> casi;
    casi.push_back({"limiti base", "M1", perf(), -5, 20, 10, 40});
    { auto o = perf(); o.conAdeguamento = true; casi.push_back({"con adeguamento", "M1", o, -3, 23, 10, 40}); }
    casi.push_back({"rendimenti medio", "R", rend(), -5, 18, 0, 0});
    {
        auto o = rend();
        o.rendimentoReale = true;
        o.dataInizio = 1000;
        // Both end days count: 1729 - 1000 + 1 = 730. Yield grows with time, 6 * 2 = 12, variance
        // with its square root, 10 * 1.4142, rounded to 14.14 before use. Then 12 - 14.14 * 1.10 =
        // -3.554 and 12 + 14.14 * 1.20 = 28.968, rounded to -3.55 and 28.97.
        o.dataA = 1729;   // 730 days: yield 12, variance 14.14
        casi.push_back({"rendimenti reale due anni", "R", o, -3.55, 28.97, 0, 0});
    }
    {
        auto o = rend();
        // G has no deviations of its own, so these apply: 6 - 10 * 1.15 = -5.5 and 6 + 10 * 1.05 =
        // 16.5.
        o.scostVarzInf = 15;
        o.scostVarzSup = 5;
        casi.push_back({"scostamento generale", "G", o, -5.5, 16.5, 0, 0});
    }
    {
        auto o = perf();
        // The balance bounds replace the computed ones for both types, even without a stored row;
        // the allocation limits still come from the row.
        o.scostamentoSaldo = true;
        o.varSaldoMin = -7;
        o.varSaldoMax = 9;
        casi.push_back({"scostamento saldo performance", "M1", o, -7, 9, 10, 40});
        casi.push_back({"scostamento saldo senza riga", "NONE", o, -7, 9, -99999, 99999});
        o.tipoPerformance = false;
        casi.push_back({"scostamento saldo rendimenti", "R", o, -7, 9, 0, 0});
    }
    // For the performance type an allocation of 0/0 means no limit, hence the wide range; for the
    // yield type it stays 0/0.
    casi.push_back({"allocazione libera", "Z", perf(), 1, 2, -99999, 99999});
    casi.push_back({"allocazione zero rendimenti", "Z", rend(), 0, 0, 0, 0});
    {
        auto o = rend();
        o.scostVarzInf = 15;
        casi.push_back({"senza riga rendimenti", "NONE", o, 0, 0, 0, 0});
    }
    casi.push_back({"senza riga performance", "NONE", perf(), 0, 0, -99999, 99999});

    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const LimitiRiga r = ConfrontaLimiti(c.o, QString::fromUtf8(c.chiave));
        EXPECT_NEAR(r.limiteMin, c.min, 1e-9);
        EXPECT_NEAR(r.limiteMax, c.max, 1e-9);
        EXPECT_EQ(r.alcMin, c.alcMin);
        EXPECT_EQ(r.alcMax, c.alcMax);
    }
}

TEST_F(Limiti, AdeguamentiNonPassanoDaUnaRigaAllAltra)
{
    riga(1, "M1", {-5, 20, 0, 0, 0, 0, 0, 0, 2, 3});
    OpzioniConfronto o;
    o.cliente = 1;
    // conAdeguamento is not set here: the adjustments are reported even when they are not added to
    // the limits.
    const LimitiRiga a = ConfrontaLimiti(o, "M1");
    EXPECT_EQ(a.adeguaMin, 2);
    EXPECT_EQ(a.adeguaMax, 3);
    // A row without stored limits (or another client's) shows no adjustments.
    const LimitiRiga b = ConfrontaLimiti(o, "M2");
    EXPECT_FALSE(b.trovata);
    EXPECT_EQ(b.adeguaMin, 0);
    EXPECT_EQ(b.adeguaMax, 0);
    o.cliente = 2;
    EXPECT_EQ(ConfrontaLimiti(o, "M1").adeguaMin, 0);
}

TEST_F(Limiti, ConfrontaLimitiSegnalaUnErroreDiLettura)
{
    // A failed read must throw, or it would pass for a client without stored limits.
    run("DROP TABLE PersPortafoglio");
    OpzioniConfronto o;
    o.cliente = 1;
    EXPECT_THROW(ConfrontaLimiti(o, "M1"), ErroreDati);
}

TEST_F(Limiti, CalcolaAdeguamentoTabella)
{
    struct Caso {
        const char* nome;
        double lo, hi, adeguaMin, p;
        int flag;
        double percentuale, nuovo, adeguaRiga;
        QVariant stored;
    };
    // In the first case 8.456 lies between the adjustment 4 and the maximum 20, so it is rounded
    // to 8.46 and the new minimum is -5 + 8.46 = 3.46. With a positive minimum the percentage
    // itself becomes the new one: 8, not 2 + 8. Below the adjustment the row keeps showing 4;
    // above the maximum or at zero it shows 0.
    const std::vector<Caso> casi = {
        {"adegua", -5, 20, 4, 8.456, 1, 8.46, 3.46, 8.46, 8.46},
        {"sotto l'adeguamento", -5, 20, 4, 3, 0, 3, 0, 4, QVariant()},
        {"sopra il massimo", -5, 20, 4, 25, 0, 25, 0, 0, QVariant()},
        {"percentuale zero", -5, 20, 4, 0, 0, 0, 0, 0, QVariant()},
        {"minimo positivo", 2, 20, 4, 8, 1, 8, 8, 8, 8},
        {"sotto il minimo", 2, 20, 0, 1.5, 0, 1.5, 0, 0, QVariant()},
        {"senza limiti di performance", 0, 0, 0, 8.456, 0, 8.456, 0, 0, QVariant()},
    };
    int cliente = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new client per case gives each its own M1 row, so a PpAdegua written by an earlier
        // case is not read here.
        ++cliente;
        riga(cliente, "M1", {c.lo, c.hi, 0, 0, 0, 0, 0, 0, c.adeguaMin, 0});
        const EsitoAdeguamento e = CalcolaAdeguamento(cliente, "M1", c.p, c.adeguaMin);
        EXPECT_TRUE(e.esito.ok);
        EXPECT_EQ(e.flag(), c.flag);
        EXPECT_NEAR(e.percentuale, c.percentuale, 1e-9);
        if (c.flag) {
            EXPECT_NEAR(e.nuovoMinimo, c.nuovo, 1e-9);
        }
        EXPECT_NEAR(e.adeguaMinRiga, c.adeguaRiga, 1e-9);
        EXPECT_EQ(e.adeguaMaxRiga, 0);
        const QVariant s = db().scalar(
            QStringLiteral("SELECT PpAdegua FROM PersPortafoglio WHERE PpCliente = ? AND PpMandato = 'M1'"), {cliente});
        if (c.stored.isValid()) {
            EXPECT_NEAR(s.toDouble(), c.stored.toDouble(), 1e-9);
        } else {
            // An invalid value means PpAdegua is still Null: a refused adjustment writes nothing.
            EXPECT_FALSE(s.isValid());
        }
    }
    // No stored row: nothing to adjust.
    EXPECT_EQ(CalcolaAdeguamento(99, "M1", 8, 0).flag(), 0);
}

TEST_F(Limiti, AdeguamentoNonSalvatoNonERiuscito)
{
    riga(1, "M1", {-5, 20, 0, 0, 0, 0, 0, 0, 4, 0});
    // The same figures succeed in the table test above, so only the blocked UPDATE can make this
    // one fail. The row must then show neither the new 8.46 nor the old 4.
    run("CREATE TRIGGER blocca BEFORE UPDATE ON PersPortafoglio BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    const EsitoAdeguamento e = CalcolaAdeguamento(1, "M1", 8.456, 4);
    EXPECT_EQ(e.flag(), 0);
    EXPECT_FALSE(e.esito.ok);
    EXPECT_TRUE(e.esito.errore.contains("bloccato")) << e.esito.errore.toStdString();
    EXPECT_EQ(e.adeguaMinRiga, 0);
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT PpAdegua FROM PersPortafoglio")).isValid());
}

TEST_F(Limiti, DescrizioneGruppo)
{
    // A blank, a Null and a missing description all come back as a single blank, not as an empty
    // string.
    run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'Azionari'), ('B', '  '), ('C', NULL)");
    EXPECT_EQ(DescrizioneGruppoPers("A"), QStringLiteral("Azionari"));
    EXPECT_EQ(DescrizioneGruppoPers("B"), QStringLiteral(" "));
    EXPECT_EQ(DescrizioneGruppoPers("C"), QStringLiteral(" "));
    EXPECT_EQ(DescrizioneGruppoPers("X"), QStringLiteral(" "));
    // A group named in another shape than stored is the row the code names;
    // beside a twin, each shape its own row.
    run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES (' Y', 'Y prima'), ('Z ', 'Z dopo'), ('Z', 'Z piano')");
    // "Y" has no exact row and falls back to " Y"; "Z" and "Z " both exist, so the exact shape
    // wins.
    for (const auto& [codice, descrizione] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Y", "Y prima"}, {" Y", "Y prima"}, {"Z", "Z piano"}, {"Z ", "Z dopo"}})
        EXPECT_EQ(DescrizioneGruppoPers(QString::fromLatin1(codice)).toStdString(), descrizione) << codice;
}
