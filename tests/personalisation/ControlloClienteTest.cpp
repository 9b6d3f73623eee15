// The check of one personalised client: its valuation rows, the comparison
// of every row with the client's limits, the outcome stored in the list of
// personalised clients, and the messages the window shows afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlQuery>
#include <functional>

#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "personalisation/ControlloCliente.h"
#include "personalisation/ValutazionePers.h"
#include "personalisation/ui/AvvisiCheck.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/SaldiInizialiUi.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

struct Riga {
    double versato = 0, invEff = 0, saldo = 0, differenza = 0, diffPerc = 0, tirx = 0;
    QVariant pesoInvEff, pesoSaldo;
    QString colore, gruppo, prodotto, descrizione;
    QVariant sfondo;
    double prfMin = 0, prfMax = 0, alcMin = 0, alcMax = 0, adeguaMin = 0;
};

// Client 1 ("ROSSI MARIO") in 2024, all movements inside the period:
//   M1 euro fund of group A (colour 255) at 10: 100 units for 1,000 with 10 fees and 5 commissions;
//   M2 euro fund of group A at 20: 100 units for 2,000, 25 withdrawn for 500 with 5 fees;
//   M3 dollar fund of group B at 8, rate 2: 100 units for 400, a coupon of 30 paid;
//   M4 a product of class 0 (never valued); M5 fully withdrawn.
class ControlloCliente : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        o.saldi = opzioniSaldiInizialiCorrenti();
        msgbox_script::enable();
        run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
            " ('CED', '-', 'Y'), ('PLU', '+', 'X'), ('REI', '+', 'R')");
        run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'Azionari'), ('B', 'Obbligazionari')");
        run("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES ('A', 255)");
        prodotto("PA1");
        prodotto("PA2");
        prodotto("PB1", "USD");
        prodotto("PZ", "EUR", 0, "AZI", "0");
        run("UPDATE TabProdotti SET Gruppo = 'A', Descrizione = 'Fondo ' || Codice");
        run("UPDATE TabProdotti SET Gruppo = 'B' WHERE Codice = 'PB1'");
        indice("PA1", test::d(1, 1, 2020), 10);
        indice("PA2", test::d(1, 1, 2020), 20);
        indice("PB1", test::d(1, 1, 2020), 8);
        indice("PZ", test::d(1, 1, 2020), 10);
        cambio("USD", test::d(1, 1, 2020), 2);
        cliente({1, "ROSSI MARIO"});
        cliente({2, "BIANCHI ANNA"});
        for (const char* m : {"M1", "M2", "M5"})
            mandato(m, m == QStringLiteral("M2") ? "PA2" : "PA1");
        mandato("M3", "PB1");
        mandato("M4", "PZ");
        movimento("M1", "VER", test::d(1, 2), 1000, 100, 10, 5);
        movimento("M2", "VER", test::d(1, 3), 2000, 100);
        movimento("M2", "RIS", test::d(1, 6), 500, 25, 5);
        movimento("M3", "VER", test::d(1, 4), 400, 100);
        movimento("M3", "CED", test::d(1, 9), 30);
        movimento("M4", "VER", test::d(1, 4), 1000, 100);
        movimento("M5", "VER", test::d(1, 2), 300, 30);
        movimento("M5", "RIS", test::d(1, 5), 300, 30);
        limitiBase();
        o.cliente = 1;
        o.dataDa = test::d(1, 1);
        o.dataA = test::d(31, 12);
        o.nomeCliente = "ROSSI MARIO";
    }

    static void limitiBase()
    {
        run("DELETE FROM PersPortafoglio");
        limiti("M1", -5, 1.52, 0, 30);          // its percentage is exactly the maximum
        limiti("M2", 0, 10);                     // its percentage is exactly the minimum
        limiti("M3", 1, 10);                     // 0 % is below the minimum
        limiti("   A", -1, 1);
        limiti("   z", 0, 0.5);                  // 0.52 % is above the maximum
    }

    static void limiti(const QString& chiave, double prfMin, double prfMax, double alcMin = 0, double alcMax = 0,
                       int cliente = 1)
    {
        run("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin,"
            " PpPercAlcMax) VALUES (?, ?, ?, ?, ?, ?)",
            {cliente, chiave, prfMin, prfMax, alcMin, alcMax});
    }

    EsitoControllo controlla() { return controlla(o); }
    static EsitoControllo controlla(const OpzioniCheck& x)
    {
        EXPECT_TRUE(RicreaElencoClientiPers().ok);
        const EsitoPreparazioneCheck p = PreparaMovimentiCliente(x.movimenti());
        EXPECT_TRUE(p.ok()) << p.esito.messaggio.toStdString();
        const EsitoControllo e = ControllaPersCliente(x);
        EXPECT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
        return e;
    }

    static QMap<QString, Riga> righe()
    {
        QMap<QString, Riga> out;
        QSqlQuery q = db().query(
            "SELECT WkMandato, WkVersato, WkInvEff, WkSaldo, WkDifferenza, WkDiffPerc, WkTirx, WkPesoInvEff,"
            " WkPesoSaldo, WkColore, WkGruppo, WkProdotto, WkProdDescr, WkSfondo, WkPercPrfMin, WkPercPrfMax,"
            " WkPercAlcMin, WkPercAlcMax, WkAdeguaMin FROM WWkPersCli");
        while (q.next()) {
            Riga r;
            r.versato = q.value(1).toDouble();
            r.invEff = q.value(2).toDouble();
            r.saldo = q.value(3).toDouble();
            r.differenza = q.value(4).toDouble();
            r.diffPerc = q.value(5).toDouble();
            r.tirx = q.value(6).toDouble();
            r.pesoInvEff = q.value(7);
            r.pesoSaldo = q.value(8);
            r.colore = q.value(9).toString();
            r.gruppo = q.value(10).toString();
            r.prodotto = q.value(11).toString();
            r.descrizione = q.value(12).toString();
            r.sfondo = q.value(13);
            r.prfMin = q.value(14).toDouble();
            r.prfMax = q.value(15).toDouble();
            r.alcMin = q.value(16).toDouble();
            r.alcMax = q.value(17).toDouble();
            r.adeguaMin = q.value(18).toDouble();
            out.insert(q.value(0).toString(), r);
        }
        return out;
    }

    OpzioniCheck o;
};

} // namespace

TEST_F(ControlloCliente, RigheDiMandatiGruppiETotale)
{
    const EsitoControllo e = controlla();
    const auto r = righe();
    EXPECT_EQ(r.keys(), (QStringList{"   A", "   B", "   z", "M1", "M2", "M3"}));   // no class 0, no empty mandate

    // Net view: the deposit enters net of fees and commissions, the
    // withdrawal leaves at its gross amount.
    EXPECT_DOUBLE_EQ(r["M1"].versato, 985);
    EXPECT_DOUBLE_EQ(r["M1"].invEff, 985);
    EXPECT_DOUBLE_EQ(r["M1"].saldo, 1000);
    EXPECT_DOUBLE_EQ(r["M2"].versato, 2000);
    EXPECT_DOUBLE_EQ(r["M2"].invEff, 1500);
    EXPECT_DOUBLE_EQ(r["M3"].saldo, 400);                  // 100 x 8 dollars at 2 per euro
    // The yield of M1 starts from a flow of +985: 1,000 after 335 days.
    EXPECT_NEAR(r["M1"].tirx, (1000.0 / 985 - 1) * 365 / 335 * 100, 0.05);
    EXPECT_DOUBLE_EQ(r["M1"].diffPerc, 1.52);              // 15 on 985
    EXPECT_EQ(r["M1"].colore, "N255");                     // group colour, inside its limits
    EXPECT_EQ(r["M3"].colore, "0");                        // outside: stays in the grid
    EXPECT_EQ(r["M1"].sfondo.toLongLong(), 16777215);
    EXPECT_EQ(r["M1"].descrizione, "Fondo PA1");

    // Groups and total: sums of the rounded mandate values.
    EXPECT_DOUBLE_EQ(r["   A"].invEff, r["M1"].invEff + r["M2"].invEff);
    EXPECT_DOUBLE_EQ(r["   A"].saldo, r["M1"].saldo + r["M2"].saldo);
    EXPECT_DOUBLE_EQ(r["   A"].versato, r["M1"].versato + r["M2"].versato);
    EXPECT_EQ(r["   A"].descrizione, "Azionari");
    EXPECT_EQ(r["   A"].gruppo, ".");
    EXPECT_EQ(r["   A"].prodotto, "A");
    EXPECT_EQ(r["   A"].colore, "N255");
    EXPECT_EQ(r["   B"].colore, "N0");
    EXPECT_DOUBLE_EQ(r["   z"].invEff, 2885);
    EXPECT_DOUBLE_EQ(r["   z"].saldo, 2900);
    EXPECT_DOUBLE_EQ(r["   z"].versato, 3385);
    EXPECT_DOUBLE_EQ(r["   z"].diffPerc, 0.52);
    EXPECT_EQ(r["   z"].descrizione, QString(15, ' ') + "TOTALE");
    EXPECT_TRUE(r["   z"].pesoSaldo.isNull());
    EXPECT_TRUE(r["   z"].pesoInvEff.isNull());
    EXPECT_EQ(r["   z"].colore, "0");

    double pesi = 0, pesiInv = 0;
    for (const char* m : {"M1", "M2", "M3"}) {
        pesi += r[m].pesoSaldo.toDouble();
        pesiInv += r[m].pesoInvEff.toDouble();
    }
    EXPECT_NEAR(pesi, 100, 0.05);
    EXPECT_NEAR(pesiInv, 100, 0.05);
    EXPECT_NEAR(r["   A"].pesoSaldo.toDouble() + r["   B"].pesoSaldo.toDouble(), 100, 0.05);

    EXPECT_DOUBLE_EQ(e.saldo, 2900);
    EXPECT_DOUBLE_EQ(e.investito, 2885);
    EXPECT_EQ(e.gruppi, 2);
}

// A percentage equal to a limit is inside; a weight outside the allocation
// counts as kind 3 even when the allocation check is off.
TEST_F(ControlloCliente, EsitiDelCliente)
{
    const EsitoControllo e = controlla();
    EXPECT_EQ(e.esiti, (std::array<int, 5>{1, 0, 1, 1, 0}));
    EXPECT_TRUE(e.clienteInLista);
    EXPECT_TRUE(e.mostra);
    EXPECT_FALSE(e.saldoZero);
    EXPECT_DOUBLE_EQ(e.fuoriInvestito, 400);
    EXPECT_DOUBLE_EQ(e.fuoriSaldo, 400);
    EXPECT_EQ(e.righeGruppo, 0);
    EXPECT_EQ(e.totale.investito, "2.885,00");
    EXPECT_EQ(e.totale.differenza, "15,00");
    EXPECT_EQ(e.totale.percentuale, "0,5%");
    EXPECT_EQ(e.fuori.percentuale, "0,0%");

    QSqlQuery q = db().query("SELECT CliOut0, CliOut1, CliOut2, CliOut3, CliOut4, CliCheck, CliInvestito, CliSaldo,"
                             " CliDifferenza, CliDiffPerc, CliPercPrfMin, CliPercPrfMax FROM CliCkPersCli"
                             " WHERE CliCodice = 1");
    ASSERT_TRUE(q.next());
    const QStringList flags{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    EXPECT_EQ(flags, (QStringList{"M", " ", "S", "M", " ", "C"}));
    EXPECT_DOUBLE_EQ(q.value(6).toDouble(), 2885);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 2900);
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 15);
    EXPECT_DOUBLE_EQ(q.value(9).toDouble(), 0.52);
    EXPECT_DOUBLE_EQ(q.value(10).toDouble(), 0);
    EXPECT_DOUBLE_EQ(q.value(11).toDouble(), 0.5);

    // With the allocation check on, M1 is no longer marked inside.
    o.verificaAlloc = true;
    const EsitoControllo a = ControllaPersCliente(o);
    EXPECT_EQ(a.esiti, e.esiti);
    EXPECT_EQ(righe()["M1"].colore, "255");
    EXPECT_DOUBLE_EQ(a.fuoriSaldo, 1400);
}

TEST_F(ControlloCliente, OpzioniDellaValutazione)
{
    struct Caso {
        const char* nome;
        std::function<void(OpzioniCheck&)> imposta;
        const char* mandato;
        double versato, invEff, saldo;
        bool presente;
    };
    const std::vector<Caso> casi = {
        {"lordo: deposito e ritiro lordi", [](OpzioniCheck& x) { x.netto = false; }, "M2", 2000, 1505, 1500, true},
        {"lordo: commissioni comprese", [](OpzioniCheck& x) { x.netto = false; }, "M1", 1000, 1000, 1000, true},
        {"cedole: la cedola torna nel saldo", [](OpzioniCheck& x) { x.cedole = true; }, "M3", 400, 400, 415, true},
        {"senza cedole", [](OpzioniCheck&) {}, "M3", 400, 400, 400, true},
        {"chiusi: il mandato vuoto resta", [](OpzioniCheck& x) { x.vediChiusi = true; }, "M5", 300, 0, 0, true},
        {"senza chiusi", [](OpzioniCheck&) {}, "M5", 0, 0, 0, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        OpzioniCheck x = o;
        c.imposta(x);
        EXPECT_TRUE(PreparaMovimentiCliente(x.movimenti()).ok());
        ASSERT_TRUE(ControllaPersCliente(x).esito.ok);
        const auto r = righe();
        ASSERT_EQ(r.contains(c.mandato), c.presente);
        if (!c.presente)
            continue;
        EXPECT_DOUBLE_EQ(r[c.mandato].versato, c.versato);
        EXPECT_DOUBLE_EQ(r[c.mandato].invEff, c.invEff);
        EXPECT_DOUBLE_EQ(r[c.mandato].saldo, c.saldo);
    }
}

TEST(PercentualeRiga, DivisoreETetto)
{
    struct Caso {
        const char* nome;
        double differenza, investito, versato;
        bool suInvestito;
        double atteso;
    };
    const std::vector<Caso> casi = {
        {"sull'investito", 10, 200, 400, true, 5},
        {"oltre il tetto: sui versamenti", 200, 100, 400, true, 50},
        {"investito negativo: valore assoluto", 10, -200, 400, true, 5},
        {"investito zero: zero anche con versamenti", 10, 0, 400, true, 0},
        {"sui versamenti", 10, 200, 400, false, 2.5},
        {"versamenti zero", 10, 200, 0, false, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_DOUBLE_EQ(PercentualeRigaPers(c.differenza, c.investito, c.versato, c.suInvestito), c.atteso);
    }
}

// Which clients the screen shows again, and the zero-balance message that
// follows the display only.
TEST_F(ControlloCliente, VisualizzazioneESaldoZero)
{
    struct Caso {
        const char* nome;
        bool analisiTutti, soloOltreClienti, senzaEsiti, saldoZero;
        bool mostra, avviso;
    };
    const std::vector<Caso> casi = {
        {"un cliente con esiti", false, true, false, false, true, false},
        {"solo oltre i limiti, nessun esito", false, true, true, false, false, false},
        {"tutti, nessun esito", false, false, true, false, true, false},
        {"analisi di tutti i clienti", true, false, false, true, false, false},
        {"saldo a zero", false, false, false, true, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        limitiBase();
        if (c.senzaEsiti)
            run("UPDATE PersPortafoglio SET PpPercPrfMin = -100, PpPercPrfMax = 100, PpPercAlcMin = 0,"
                " PpPercAlcMax = 100");
        run("DELETE FROM Movimenti WHERE MovCodice > 8");
        if (c.saldoZero) {
            prossimoMovimento(9);
            movimento("M1", "RIS", test::d(1, 12), 0, 100);
            movimento("M2", "RIS", test::d(1, 12), 0, 75);
            movimento("M3", "RIS", test::d(1, 12), 0, 100);
        }
        OpzioniCheck x = o;
        x.analisiTutti = c.analisiTutti;
        x.soloOltreClienti = c.soloOltreClienti;
        const EsitoControllo e = controlla(x);
        EXPECT_EQ(e.mostra, c.mostra);
        EXPECT_EQ(e.saldoZero, c.avviso);
        if (c.avviso) {
            msgbox_script::clear();
            msgbox_script::enable();
            AvvisaSaldoZero();
            ASSERT_EQ(msgbox_script::shown().size(), 1u);
            EXPECT_EQ(msgbox_script::shown()[0].text, "CLIENTE CON SALDO A ZERO");
            EXPECT_EQ(msgbox_script::shown()[0].title, QApplication::applicationName());
        }
    }
}

// The adjustment moves a row's lower limit behind its gain, stores the
// percentage and compares the row with the new limit.
TEST_F(ControlloCliente, AdeguamentoDeiLimiti)
{
    run("UPDATE PersPortafoglio SET PpAdeguaMin = 1 WHERE PpMandato = 'M1'");
    o.adegua = true;
    const EsitoControllo e = controlla();
    const auto r = righe();
    EXPECT_DOUBLE_EQ(r["M1"].prfMin, -3.48);   // 1.52 less the 5 % loss tolerated
    EXPECT_DOUBLE_EQ(db().scalar("SELECT PpAdegua FROM PersPortafoglio WHERE PpCliente = 1 AND PpMandato = 'M1'")
                         .toDouble(),
                     1.52);
    EXPECT_DOUBLE_EQ(r["M2"].prfMin, 0);        // no adjustment reached: the stored limit
    EXPECT_EQ(e.esiti[0], 1);

    // A failed write of the adjustment is never reported as done.
    run("CREATE TEMP TRIGGER Blocca BEFORE UPDATE ON PersPortafoglio BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    run("UPDATE CliCkPersCli SET CliCheck = ' '");
    const EsitoControllo f = ControllaPersCliente(o);
    EXPECT_FALSE(f.esito.ok);
    EXPECT_TRUE(f.esito.errore.contains("bloccato")) << f.esito.testo().toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCheck = 'C'"), 0);   // rolled back
    EXPECT_EQ(righe().size(), r.size());
}

// With the balance-deviation analysis the band of the settings is the
// limit of every row, and the mandates inside it are listed with the
// client's balance.
TEST_F(ControlloCliente, ScostamentoSaldo)
{
    run("INSERT INTO ChkVarSaldi (Cliente, Mandato) VALUES (1, 'VECCHIO'), (2, 'ALTRO')");
    o.scostamentoSaldo = true;
    o.varSaldoMin = -1;
    o.varSaldoMax = 1;
    const EsitoControllo e = controlla();
    EXPECT_EQ(e.esiti[0], 1);                  // M1 at 1.52 %
    QSqlQuery q = db().query("SELECT Mandato, Nome, Saldo, SaldoPerc, SaldoTot FROM ChkVarSaldi WHERE Cliente = 1"
                             " ORDER BY Mandato");
    QStringList mandati;
    while (q.next()) {
        mandati << q.value(0).toString();
        EXPECT_EQ(q.value(1).toString(), "ROSSI MARIO");
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 2900);   // everything the client holds, class 0 apart
    }
    EXPECT_EQ(mandati, (QStringList{"M2", "M3"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ChkVarSaldi WHERE Cliente = 2"), 1);
    const auto r = righe();
    EXPECT_DOUBLE_EQ(r["M1"].prfMin, -1);
    EXPECT_DOUBLE_EQ(r["   z"].prfMax, 1);
}
