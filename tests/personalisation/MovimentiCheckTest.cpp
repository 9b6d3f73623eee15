// The check's period, its work copy of the client's movements, and the
// balance of the client's holdings in a statement type's products.
#include <gtest/gtest.h>

#include <QDate>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/OpzioniCheck.h"
#include "platform/util/Orologio.h"
#include "services/ui/SaldiInizialiUi.h"

using namespace vestra;
using vestra::test::LookupDb;

TEST(PeriodoCheck, DateNonValideEVuote)
{
    fissaOggi(QDate(2024, 3, 7));
    struct Caso {
        const char* nome;
        CampiData da, a;
        int dataDa, dataA;
        CampiData campiDa, campiA;
    };
    const CampiData vuoti{" ", " ", " "};
    const std::vector<Caso> casi = {
        {"31 febbraio", {"31", "02", "2005"}, {"10", "1", "2024"}, test::d(1, 1, 1900), test::d(10, 1, 2024),
         vuoti, {"10", "1", "2024"}},
        {"valutazione vuota", {" 1", "2 ", "2023"}, {"", "", ""}, test::d(1, 2, 2023), test::d(7, 3, 2024),
         {" 1", "2 ", "2023"}, {"07", "03", "2024"}},
        {"anno a due cifre", {"1", "2", "23"}, {"29", "2", "2024"}, test::d(1, 1, 1900), test::d(29, 2, 2024),
         vuoti, {"29", "2", "2024"}},
        {"lettere", {"1a", "2", "2023"}, {"x", "2", "2024"}, test::d(1, 1, 1900), test::d(7, 3, 2024),
         vuoti, {"07", "03", "2024"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const PeriodoCheck p = LeggiDatePeriodo(c.da, c.a);
        EXPECT_EQ(p.dataDa, c.dataDa);
        EXPECT_EQ(p.dataA, c.dataA);
        EXPECT_EQ(p.da.giorno, c.campiDa.giorno);
        EXPECT_EQ(p.da.mese, c.campiDa.mese);
        EXPECT_EQ(p.da.anno, c.campiDa.anno);
        EXPECT_EQ(p.a.giorno, c.campiA.giorno);
        EXPECT_EQ(p.a.mese, c.campiA.mese);
        EXPECT_EQ(p.a.anno, c.campiA.anno);
    }
    fissaOggi(QDate());
}

namespace {

// Client 1 holds M1 (euro fund, category AZI) and M2 (dollar fund, rate 2,
// category OBB) in person, and M3 jointly with client 2, its real holder.
// Client 2 holds M4 alone.
class Check : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'),"
            " ('REI', '+', 'R'), ('NUL', 'N', 'X')");
        run("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('SOLOAZ', 'AZI'), ('D''X', 'OBB')");
        prodotto("PEUR", "EUR", 0, "AZI");
        prodotto("PUSD", "USD", 0, "OBB");
        prodotto("PZERO", "EUR", 0, "AZI", "0");   // class 0: never valued
        mandato("M1", "PEUR", {{1, 0}});
        mandato("M2", "PUSD", {{1, 0}});
        mandato("M3", "PEUR", {{1, 2}, {2, 0}});
        mandato("M4", "PEUR", {{2, 0}});
        mandato("M5", "PZERO", {{1, 0}});
        indice("PEUR", test::d(1, 1, 2024), 10);
        indice("PUSD", test::d(1, 1, 2024), 8, 4);
        cambio("USD", test::d(1, 1, 2024), 2);
        movimento("M1", "VER", test::d(1, 2, 2023), 1000, 100);
        movimento("M1", "RIS", test::d(1, 3, 2023), 300, 30);
        movimento("M1", "REI", test::d(1, 4, 2023), 0, 5);    // units of any causal by its sign
        movimento("M1", "NUL", test::d(1, 5, 2023), 0, 50);   // sign N: nothing
        movimento("M1", "VER", test::d(1, 6, 2024), 1000, 100);  // after the valuation day
        movimento("M2", "VER", test::d(1, 2, 2023), 800, 10);
        movimento("M3", "VER", test::d(1, 2, 2023), 100, 1);
        movimento("M4", "VER", test::d(1, 2, 2023), 100, 1000);
        movimento("M5", "VER", test::d(1, 2, 2023), 100, 1000);
    }
    static constexpr int kValutazione = 45322;   // 31/01/2024
};

} // namespace

TEST_F(Check, SaldoPerTipoEC)
{
    ASSERT_EQ(kValutazione, test::d(31, 1, 2024));
    auto& tipi = modificaImpostazioni().gasTipoEC;
    struct Caso {
        const char* nome;
        QString filtro;
        double totale;
    };
    // M1: 75 units x 10 = 750; M2: 10 x 8 dollars / 2 = 40; M3: 1 x 10.
    const std::vector<Caso> casi = {
        {"tutto", "TUTTO", 800},
        {"vuoto", "", 800},
        {"solo azionari", "SOLOAZ", 760},
        {"codice con apice", "D'X", 40},
        {"codice sconosciuto", "NESSUNO", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        tipi[kTipoECSaldo] = c.filtro;
        const EsitoSaldoTipoEC e = SaldoClienteTipoEC(1, kValutazione, true);
        EXPECT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
        EXPECT_NEAR(e.totale, c.totale, 1e-9);
    }
}

TEST_F(Check, SaldoDallaTabellaMovimentiAttiva)
{
    // A second firm's installation keeps its movements in Movimenti_CV.
    run("INSERT INTO Movimenti_CV SELECT * FROM Movimenti WHERE MovMandato = 'M3'");
    modificaImpostazioni().gasTipoEC[kTipoECSaldo] = "TUTTO";
    percorsi().gsTabMovimenti = "Movimenti_CV";
    EXPECT_NEAR(SaldoClienteTipoEC(1, kValutazione, true).totale, 10, 1e-9);
}

TEST_F(Check, SaldoContaOgniMovimentoUnaVolta)
{
    // Client 1 holds M6 and is also named real holder on client 2's row:
    // two holder rows lead to the client, the units count once.
    mandato("M6", "PEUR", {{1, 0}, {2, 1}});
    movimento("M6", "VER", test::d(1, 2, 2023), 20, 2);
    modificaImpostazioni().gasTipoEC[kTipoECSaldo] = "TUTTO";
    EXPECT_NEAR(SaldoClienteTipoEC(1, kValutazione, true).totale, 820, 1e-9);
}

TEST_F(Check, SaldoNonParzialeSeLaLetturaFallisce)
{
    modificaImpostazioni().gasTipoEC[kTipoECSaldo] = "TUTTO";
    run("DROP TABLE Indici");
    const EsitoSaldoTipoEC e = SaldoClienteTipoEC(1, kValutazione, true);
    EXPECT_FALSE(e.esito.ok);
    EXPECT_EQ(e.totale, 0);
    percorsi().gsTabMovimenti = "Movimenti; DROP TABLE Clienti";
    EXPECT_FALSE(SaldoClienteTipoEC(1, kValutazione, true).esito.ok);
}

TEST_F(Check, CopiaDelPeriodoConSaldiIniziali)
{
    run("INSERT INTO CliCkPersCli (CliCodice) VALUES (1)");
    modificaImpostazioni().gasTipoEC[kTipoECCheck] = "TUTTO";
    // Something of another client left in the work copy goes away.
    run("INSERT INTO MovCkPersCli (MovCodice, MovMandato, MovData) VALUES (555, 'M4', 45000)");

    OpzioniCheck finestra;
    finestra.saldi = opzioniSaldiInizialiCorrenti();
    finestra.cliente = 1;
    finestra.dataDa = test::d(1, 3, 2023);
    finestra.dataA = kValutazione;
    OpzioniMovimentiCheck o = finestra.movimenti();
    const int clientePrima = sessione().glCliCodice;
    const QString tabellaPrima = sessione().gsTabMovLavoro;
    const EsitoPreparazioneCheck e = PreparaMovimentiCliente(o);
    ASSERT_TRUE(e.ok()) << e.esito.messaggio.toStdString() << e.esito.causa.toStdString();
    EXPECT_TRUE(e.eseguita);
    EXPECT_TRUE(e.clienteInLista);
    // The engine leaves the session alone: the window makes the copy current.
    EXPECT_EQ(sessione().glCliCodice, clientePrima);
    EXPECT_EQ(sessione().gsTabMovLavoro, tabellaPrima);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli WHERE MovMandato = 'M4'"), 0);
    // The period's movements of M1 (not the one after the valuation day)...
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli WHERE MovCodice < 9000000 AND MovMandato = 'M1'"), 3);
    // ...and an opening position per mandate held before the start.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli WHERE MovTipo = 'S' AND MovMandato IN ('M1', 'M2')"), 2);
    // Without joint holders the mandate really held by client 2 stays out.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli WHERE MovMandato = 'M3'"), 0);

    o.cointestati = true;
    o.cliente = 1;
    ASSERT_TRUE(PreparaMovimentiCliente(o).ok());
    EXPECT_GT(count("SELECT COUNT(*) FROM MovCkPersCli WHERE MovMandato = 'M3'"), 0);
}

// The run over all clients hands the copy to the check in memory: it must
// be the rows, in the order, that the check reads back from a table filled
// in full. Several movements on one day keep the order they are written in
// (not their codes), a code's opening row is written trimmed, so it sorts
// apart from its padded movements, and codes compare without regard to
// case. The portfolio's yield gets its own movements from the same pass.
// While a team is current the table is written in full.
TEST_F(Check, CopiaInMemoriaComeLaTabella)
{
    run("INSERT INTO CliCkPersCli (CliCodice) VALUES (1), (2)");
    mandato("  M7", "PEUR", {{1, 0}});
    mandato("m0", "PEUR", {{1, 0}});
    mandato("MÈ", "PUSD", {{2, 1}});
    prossimoMovimento(500);
    movimento("M1", "VER", test::d(1, 8, 2023), 70, 7);
    prossimoMovimento(20);
    movimento("M1", "VER", test::d(1, 8, 2023), 60, 6, 1);
    movimento("M1", "RIS", test::d(1, 8, 2023), 50, 5, 0, 2);
    movimento("  M7", "VER", test::d(1, 1, 2023), 40, 4);
    movimento("  M7", "VER", test::d(1, 3, 2023), 30, 3);
    movimento("m0", "VER", test::d(1, 1, 2023), 20, 2);
    movimento("m0", "RIS", test::d(1, 9, 2023), 10, 1);
    movimento("MÈ", "VER", test::d(1, 1, 2023), 5, 5);
    movimento("MÈ", "VER", test::d(1, 9, 2023), 5, 5);
    run("UPDATE Movimenti SET MovData = MovData + 0.5 WHERE MovCodice = 21");

    auto riga = [](const MovimentoCopia& m) {
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
            .arg(m.mandato, m.causale)
            .arg(m.data)
            .arg(m.importo)
            .arg(m.quote)
            .arg(m.spese)
            .arg(m.commissioni);
    };
    struct Caso {
        const char* nome;
        int cliente;
        bool cointestati;
        int dataDa;
        QString tipoEC;
        int saldoIniOggi;
    };
    const Caso casi[] = {
        {"tutta la storia", 1, false, test::d(1, 1, 1900), "TUTTO", 0},
        {"aperture a febbraio", 1, false, test::d(1, 2, 2023), "TUTTO", 0},
        {"aperture a fine giornata", 1, false, test::d(1, 2, 2023), "TUTTO", 1},
        {"cointestati", 1, true, test::d(1, 2, 2023), "TUTTO", 0},
        {"intestatario reale", 2, true, test::d(1, 6, 2023), "TUTTO", 0},
        {"solo azionari", 1, true, test::d(1, 6, 2023), "SOLOAZ", 0},
        {"periodo vuoto", 1, false, kValutazione + 1, "TUTTO", 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        modificaImpostazioni().gasTipoEC[kTipoECCheck] = c.tipoEC;
        sessione().gySaldoIniOggi = c.saldoIniOggi;
        OpzioniMovimentiCheck o;
        o.saldi = opzioniSaldiInizialiCorrenti();
        o.cliente = c.cliente;
        o.cointestati = c.cointestati;
        o.dataDa = c.dataDa;
        o.dataA = kValutazione;

        const EsitoPreparazioneCheck tabella = PreparaMovimentiCliente(o);
        ASSERT_TRUE(tabella.ok()) << tabella.esito.messaggio.toStdString();
        EXPECT_FALSE(tabella.copia);
        EXPECT_FALSE(tabella.portafoglio);
        QStringList attese;
        for (const MovimentoCopia& m : LeggiCopiaLavoro(kTabMovimentiCheck))
            attese << riga(m);

        o.copiaInMemoria = true;
        const EsitoPreparazioneCheck memoria = PreparaMovimentiCliente(o);
        ASSERT_TRUE(memoria.ok()) << memoria.esito.messaggio.toStdString();
        ASSERT_TRUE(memoria.copia);
        EXPECT_EQ(memoria.clienteInLista, tabella.clienteInLista);
        EXPECT_EQ(memoria.esito.righe, tabella.esito.righe);
        QStringList lette;
        for (const MovimentoCopia& m : *memoria.copia)
            lette << riga(m);
        EXPECT_EQ(lette, attese);
        // The portfolio's movements, read in the same pass.
        OpzioniRendimento r;
        r.cliente = c.cliente;
        r.dataA = kValutazione;
        QStringList portafoglio, letti;
        for (const MovimentoCopia& m : LeggiMovimentiPortafoglio(r))
            portafoglio << riga(m);
        ASSERT_TRUE(memoria.portafoglio);
        for (const MovimentoCopia& m : *memoria.portafoglio)
            letti << riga(m);
        EXPECT_EQ(letti, portafoglio);
        EXPECT_FALSE(letti.isEmpty());
        // The table keeps the opening rows alone.
        EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli"), tabella.esito.righe);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli WHERE MovCodice < 9000000"), 0);
    }
    // Enough rows to tell the cases apart.
    modificaImpostazioni().gasTipoEC[kTipoECCheck] = "TUTTO";
    sessione().gySaldoIniOggi = 0;
    OpzioniMovimentiCheck o;
    o.saldi = opzioniSaldiInizialiCorrenti();
    o.cliente = 1;
    o.dataDa = test::d(1, 2, 2023);
    o.dataA = kValutazione;
    o.copiaInMemoria = true;
    const EsitoPreparazioneCheck e = PreparaMovimentiCliente(o);
    ASSERT_TRUE(e.copia);
    EXPECT_EQ(e.esito.righe, 2);   // "  M7" and m0 held before February
    EXPECT_GE(e.copia->size(), 10);

    sessione().glSquadraCodice = 7;
    o.saldi = opzioniSaldiInizialiCorrenti();
    const EsitoPreparazioneCheck squadra = PreparaMovimentiCliente(o);
    EXPECT_TRUE(squadra.ok());
    EXPECT_FALSE(squadra.copia);
}

TEST_F(Check, SenzaClienteNienteENonInLista)
{
    run("INSERT INTO MovCkPersCli (MovCodice, MovMandato, MovData) VALUES (555, 'M4', 45000)");
    OpzioniMovimentiCheck o;
    o.saldi = opzioniSaldiInizialiCorrenti();
    o.dataA = kValutazione;
    const EsitoPreparazioneCheck e = PreparaMovimentiCliente(o);
    EXPECT_FALSE(e.eseguita);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli"), 1);

    o.cliente = 2;
    const EsitoPreparazioneCheck f = PreparaMovimentiCliente(o);
    EXPECT_TRUE(f.ok());
    EXPECT_FALSE(f.clienteInLista);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli WHERE MovCodice = 555"), 0);
}

TEST_F(Check, SvuotaRisultati)
{
    run("INSERT INTO WWkPersCli (WkMandato) VALUES ('M1'), ('   z')");
    EXPECT_TRUE(SvuotaRisultati().ok);
    EXPECT_EQ(count("SELECT COUNT(*) FROM WWkPersCli"), 0);
    EXPECT_FALSE(SvuotaRisultati("WWkPersCli; DROP TABLE Clienti").ok);
    EXPECT_FALSE(SvuotaRisultati("NonEsiste").ok);
}
