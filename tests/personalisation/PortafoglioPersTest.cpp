// The per-client limits window's engine: the limits of a row, the rows of
// one client valued with their limits, and the save of the limits.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "core/LookupFixture.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/PortafoglioPers.h"
#include "platform/util/Orologio.h"
#include "services/ui/SaldiInizialiUi.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

struct Riga {
    double saldo = 0, invEff = 0, diffPerc = 0, pesoInvEff = 0, pesoSaldo = 0;
    double prfMin = 0, prfMax = 0, alcMax = 0, rendim = 0, adeguaMin = 0;
    QVariant colore;
    QString descrizione;
};

// Client 12 ("VERDI") in 2024: M1 (P1, group A) saved on 10/03/2005 and
// 15/06/2004 for the portfolio; M2 (P2, group A) with product defaults -5
// and 10; M3 (PUSD, group B) in dollars at 5, rate 2, with a plus/minus
// amount of 3. Client 13 holds M9 alone.
class PortafoglioPersTest : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        o.saldi = opzioniSaldiInizialiCorrenti();
        fissaOggi(QDate(2024, 12, 31));
        run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
            " ('PPX', '+', 'V')");
        run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'Azionari'), ('B', NULL)");
        prodotto("P1");
        prodotto("P2");
        prodotto("PUSD", "USD");
        run("UPDATE TabProdotti SET Gruppo = 'A', Descrizione = 'Fondo ' || Codice");
        run("UPDATE TabProdotti SET Gruppo = 'B' WHERE Codice = 'PUSD'");
        run("INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfRendim) VALUES ('P2', -5, 10, 3)");
        indice("P1", test::d(1, 1, 2020), 10);
        indice("P2", test::d(1, 1, 2020), 20);
        indice("PUSD", test::d(1, 1, 2020), 5);
        cambio("USD", test::d(1, 1, 2020), 2);
        cliente({12, "VERDI"});
        cliente({13, "NERI"});
        mandato("M1", "P1", {{12, 0}});
        mandato("M2", "P2", {{12, 0}});
        mandato("M3", "PUSD", {{12, 0}});
        mandato("M9", "P1", {{13, 0}});
        movimento("M1", "VER", test::d(1, 2), 1000, 110);
        movimento("M2", "VER", test::d(1, 3), 2000, 100);
        movimento("M3", "VER", test::d(1, 4), 20, 10);
        movimento("M3", "PPX", test::d(1, 5), 3, 99);   // the plus/minus causal: only the plus/minus sum
        movimento("M9", "VER", test::d(1, 4), 500, 50);
        salva(12, "M1", -2, 12, 40, test::d(10, 3, 2005), 1.5);
        salva(12, "   z", -1, 5, 0, test::d(15, 6, 2004));
        o.cliente = 12;
        o.dataDa = test::d(1, 1);
        o.dataA = test::d(31, 12);
        o.cauPlus = "PPX";
    }
    void TearDown() override
    {
        fissaOggi(QDate());
        LookupDb::TearDown();
    }
    static void salva(int cliente, const QString& chiave, double prfMin, double prfMax, double alcMax, int data,
                      double adeguaMin = 0)
    {
        run("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMax, PpData,"
            " PpAdeguaMin) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {cliente, chiave, prfMin, prfMax, alcMax, data, adeguaMin});
    }
    static QMap<QString, Riga> righe()
    {
        QMap<QString, Riga> out;
        QSqlQuery q = db().query("SELECT WkMandato, WkSaldo, WkInvEff, WkDiffPerc, WkPesoInvEff, WkPesoSaldo,"
                                 " WkPercPrfMin, WkPercPrfMax, WkPercAlcMax, WkPercRendim, WkAdeguaMin, WkColore,"
                                 " WkProdDescr FROM WkPersPortafoglio");
        while (q.next()) {
            Riga r;
            r.saldo = q.value(1).toDouble();
            r.invEff = q.value(2).toDouble();
            r.diffPerc = q.value(3).toDouble();
            r.pesoInvEff = q.value(4).toDouble();
            r.pesoSaldo = q.value(5).toDouble();
            r.prfMin = q.value(6).toDouble();
            r.prfMax = q.value(7).toDouble();
            r.alcMax = q.value(8).toDouble();
            r.rendim = q.value(9).toDouble();
            r.adeguaMin = q.value(10).toDouble();
            r.colore = q.value(11);
            r.descrizione = q.value(12).toString();
            out.insert(q.value(0).toString(), r);
        }
        return out;
    }
    OpzioniPortafoglioPers o;
};

} // namespace

TEST_F(PortafoglioPersTest, LimitiDelleRighe)
{
    const EsitoPortafoglioPers e = CalcolaPortafoglioPers(o);
    ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
    const auto r = righe();
    EXPECT_EQ(r.keys(), (QStringList{"   A", "   B", "   z", "M1", "M2", "M3"}));
    // Saved limits win over the product's defaults.
    EXPECT_DOUBLE_EQ(r["M1"].prfMin, -2);
    EXPECT_DOUBLE_EQ(r["M1"].alcMax, 40);
    EXPECT_DOUBLE_EQ(r["M1"].adeguaMin, 1.5);
    EXPECT_DOUBLE_EQ(r["M2"].prfMin, -5);
    EXPECT_DOUBLE_EQ(r["M2"].prfMax, 10);
    EXPECT_DOUBLE_EQ(r["M2"].rendim, 3);
    EXPECT_DOUBLE_EQ(r["M2"].adeguaMin, 0);   // no adjustment carried over from M1
    // Group and portfolio rows: saved limits or nothing.
    EXPECT_DOUBLE_EQ(r["   A"].prfMax, 0);
    EXPECT_DOUBLE_EQ(r["   z"].prfMax, 5);
    EXPECT_FALSE(e.senzaLimiti);
    // Only the mandate rows date the last setting.
    EXPECT_EQ(e.testoUltimaImpostazione(), "Ultima impostazione:  10/03/05");
    EXPECT_EQ(e.righeGruppo, 2);

    // A foreign product: 10 units at 5 dollars plus 3, 2 per euro. The whole
    // balance is converted, as the check, the situation and the client
    // valuation convert it (adding the 3 after the division gave 28).
    EXPECT_DOUBLE_EQ(r["M3"].saldo, 26.5);
    EXPECT_DOUBLE_EQ(r["M3"].invEff, 20);       // the plus/minus causal deposits nothing
    // Total row: weights of 100, no colour, its own description.
    EXPECT_DOUBLE_EQ(r["   z"].pesoInvEff, 100);
    EXPECT_DOUBLE_EQ(r["   z"].pesoSaldo, 100);
    EXPECT_TRUE(r["   z"].colore.isNull());
    EXPECT_EQ(r["   z"].descrizione, "TOTALE");
    EXPECT_EQ(r["   B"].descrizione, " ");       // a group without a name
    EXPECT_DOUBLE_EQ(r["   z"].saldo, 1100 + 2000 + 26.5);
    EXPECT_DOUBLE_EQ(r["M1"].diffPerc, 10);       // Performance: 100 on 1,000

    // Rendimenti: the percentage shown is the yield.
    o.tipoPerformance = false;
    ASSERT_TRUE(CalcolaPortafoglioPers(o).esito.ok);
    const auto y = righe();
    EXPECT_NEAR(y["M1"].diffPerc, (1100.0 / 1000 - 1) * 365 / 335 * 100, 0.05);
    EXPECT_NE(y["   z"].diffPerc, r["   z"].diffPerc);
}

TEST_F(PortafoglioPersTest, SenzaLimitiSalvati)
{
    o.cliente = 13;
    const EsitoPortafoglioPers e = CalcolaPortafoglioPers(o);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_TRUE(e.senzaLimiti);
    EXPECT_EQ(e.testoUltimaImpostazione(), "");
    EXPECT_EQ(righe().keys(), (QStringList{"   A", "   z", "M9"}));
}

// The window values its own client even after the check screen rebuilt the
// shared movement copy for another one.
TEST_F(PortafoglioPersTest, CopiaDeiMovimentiPropria)
{
    OpzioniMovimentiCheck altro;
    altro.saldi = opzioniSaldiInizialiCorrenti();
    altro.cliente = 13;
    altro.dataDa = o.dataDa;
    altro.dataA = o.dataA;
    ASSERT_TRUE(PreparaMovimentiCliente(altro).ok());
    ASSERT_TRUE(CalcolaPortafoglioPers(o).esito.ok);
    EXPECT_TRUE(righe().contains("M1"));
    EXPECT_FALSE(righe().contains("M9"));
}

TEST_F(PortafoglioPersTest, SalvataggioDeiLimiti)
{
    o.cliente = 13;
    ASSERT_TRUE(CalcolaPortafoglioPers(o).esito.ok);
    run("UPDATE WkPersPortafoglio SET WkPercPrfMin = -7 WHERE WkMandato = 'M9'");

    // The first save: one row per work row, dated today.
    const EsitoSalvataggioPers s = SalvaPersonalizzazione(13, " 13 ");
    ASSERT_TRUE(s.esito.ok) << s.esito.testo().toStdString();
    EXPECT_TRUE(s.salvato);
    EXPECT_TRUE(s.primaVolta);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 13"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 13 AND PpData = ? AND PpOut = ' '",
                    {test::d(31, 12)}),
              3);
    EXPECT_EQ(count("SELECT PpPercPrfMin FROM PersPortafoglio WHERE PpCliente = 13 AND PpMandato = 'M9'"), -7);

    // A second save on another day changes only the date.
    fissaOggi(QDate(2025, 1, 2));
    const EsitoSalvataggioPers s2 = SalvaPersonalizzazione(13, "13");
    ASSERT_TRUE(s2.salvato);
    EXPECT_FALSE(s2.primaVolta);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 13 AND PpData = ?", {test::d(2, 1, 2025)}),
              3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 13"), 3);
    EXPECT_EQ(count("SELECT PpPercPrfMin FROM PersPortafoglio WHERE PpCliente = 13 AND PpMandato = 'M9'"), -7);
}

TEST_F(PortafoglioPersTest, SalvataggioRifiutato)
{
    ASSERT_TRUE(CalcolaPortafoglioPers(o).esito.ok);
    const int prima = count("SELECT COUNT(*) FROM PersPortafoglio");
    struct Caso {
        const char* nome;
        int clienteRighe;
        QString campo;
        bool rifiuto;
    };
    const std::vector<Caso> casi = {
        {"altro cliente nel campo", 12, "13", true},
        {"testo non numerico", 12, "12a", true},
        {"virgola", 12, "1,2", true},
        {"nessun cliente", 0, "", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const EsitoSalvataggioPers s = SalvaPersonalizzazione(c.clienteRighe, c.campo);
        EXPECT_FALSE(s.salvato);
        EXPECT_EQ(!s.esito.ok, c.rifiuto);
        if (c.rifiuto) {
            EXPECT_EQ(s.esito.messaggio, kMessaggioClienteCambiato);
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio"), prima);
    }

    // A failure while writing leaves the saved limits as they were.
    run("CREATE TEMP TRIGGER Rifiuta BEFORE INSERT ON PersPortafoglio WHEN NEW.PpMandato = 'M3'"
        " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const EsitoSalvataggioPers s = SalvaPersonalizzazione(12, "12");
    EXPECT_FALSE(s.salvato);
    EXPECT_TRUE(s.esito.errore.contains("rifiutato")) << s.esito.testo().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio"), prima);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpData = ?", {test::d(31, 12)}), 0);
}

TEST_F(PortafoglioPersTest, CodiceConApostrofo)
{
    mandato("M'4", "P2", {{12, 0}});
    movimento("M'4", "VER", test::d(1, 3), 200, 10);
    const LimitiCaricati l = CaricaLimitiMandato(12, "M'4");
    EXPECT_FALSE(l.salvati);
    EXPECT_DOUBLE_EQ(l.limiti.prfMin, -5);      // the product's default, found through a bound code
    ASSERT_TRUE(CalcolaPortafoglioPers(o).esito.ok);
    EXPECT_DOUBLE_EQ(righe()["M'4"].prfMax, 10);
}
