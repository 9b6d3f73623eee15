// The asset situation of one client: rows of the mandates still held,
// amounts and shares as the grid shows them, the totals, and the print
// tables.
#include <gtest/gtest.h>

#include "core/LookupFixture.h"
#include "personalisation/SituazionePatrimoniale.h"

using namespace vestra;
using vestra::test::LookupDb;
using vestra::test::d;

namespace {

class Situazione : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('ZV', '+', 'V'), ('ZP', '-', 'P'), ('ZN', 'N', 'Y')");
        run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'T')");
        run("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (1, 'UNO'), (2, 'DUE')");
        prodotto("EU1");
        prodotto("US1", "USD");
        prodotto("LIQ", "EUR", 1);
        run("UPDATE TabProdotti SET Gruppo = CASE Codice WHEN 'US1' THEN 'B' ELSE 'A' END,"
            " Descrizione = 'FONDO ' || Codice || ' CON UN NOME MOLTO LUNGO'");
        indice("EU1", d(1, 12), 12);
        indice("US1", d(1, 12), 50);
        cambio("USD", d(1, 12), 2);
    }
    void mov(const QString& mandato, const QString& causale, int giorno, double importo, double quote,
             double indice, double spese = 0)
    {
        run("INSERT INTO MovPersCli (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovIndice,"
            " MovSpese, MovCommissioni) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)",
            {++codice, mandato, causale, giorno, importo, quote, indice, spese});
    }
    OpzioniSituazione opzioni(int cliente = 1) const
    {
        OpzioniSituazione o;
        o.cliente = cliente;
        o.oggi = d(31, 12);
        o.decimaliIndici = 3;
        return o;
    }
    int codice = 0;
};

} // namespace

TEST_F(Situazione, RigheTotaliEFormati)
{
    mandato("M1", "EU1", {{1, 0}});
    mov("M1", "ZV", d(2, 1), 1000, 100, 10, 10);   // initial 990, 100 units at 10
    mov("M1", "ZP", d(3, 1), 200, 20, 10, 5);      // a withdrawal of 200 with 5 of expenses: -205
    mandato("M2", "US1", {{1, 0}, {1, 0}});        // a holder row written twice counts once
    mov("M2", "ZV", d(2, 1), 500, 10, 25);         // 10 units at 50 USD, rate 2: 250
    mandato("M3", "EU1", {{1, 0}});
    mov("M3", "ZV", d(2, 1), 100, 5, 20);
    mov("M3", "ZP", d(4, 1), 120, 5, 24);          // closed: no row, still in the invested total
    mandato("M4", "LIQ", {{2, 1}});                // held through client 2 as real holder
    mov("M4", "ZV", d(2, 1), 300, 300, 1);
    mov("M4", "ZN", d(5, 1), 7, 0, 1);             // sign N: out of the invested total with no units

    const SituazionePatrimoniale s = CalcolaSituazionePatrimoniale(opzioni());
    ASSERT_EQ(s.righe.size(), 3);
    EXPECT_EQ(s.mandati, 3);
    EXPECT_DOUBLE_EQ(s.totaleIniziale, 990 + 300 + 500);
    EXPECT_DOUBLE_EQ(s.totaleInvestito, 990 - 205 + 100 - 120 + 300 - 7 + 500);
    EXPECT_DOUBLE_EQ(s.totaleAttuale, 960 + 300 + 250);
    // Groups first, then mandates.
    const auto& a = s.righe[0].testo;
    EXPECT_EQ(a[ColSitPrg], "  1");
    EXPECT_EQ(a[ColSitMandato], "M1");
    EXPECT_EQ(a[ColSitGruppo], "A");
    EXPECT_EQ(a[ColSitProdotto], "EU1-FONDO EU1 CON UN NOME ");
    EXPECT_EQ(a[ColSitImportoIniz], "           990");
    EXPECT_EQ(a[ColSitQuoteIniz], "      100,000");
    EXPECT_EQ(a[ColSitImportoAtt], "           960");
    EXPECT_EQ(a[ColSitQuoteAtt], "       80,000");
    EXPECT_EQ(a[ColSitIndiceIniz], "        10,000");
    EXPECT_EQ(a[ColSitIndiceAtt], "        12,000");
    EXPECT_EQ(a[ColSitPercIniz], " 55,307");    // 990 of 1,790
    EXPECT_EQ(a[ColSitPercAtt], " 63,576");     // 960 of 1,510
    const auto& liq = s.righe[1].testo;         // a unit value of 1: no units shown
    EXPECT_EQ(liq[ColSitMandato], "M4");
    EXPECT_EQ(liq[ColSitQuoteIniz], "      --");
    EXPECT_EQ(liq[ColSitQuoteAtt], "      --");
    EXPECT_EQ(liq[ColSitIndiceIniz], "      --");
    EXPECT_EQ(liq[ColSitIndiceAtt], "      --");
    EXPECT_EQ(liq[ColSitImportoAtt], "           300");
    const auto& usd = s.righe[2].testo;
    EXPECT_EQ(usd[ColSitMandato], "M2");
    EXPECT_EQ(usd[ColSitImportoAtt], "           250");
    EXPECT_EQ(usd[ColSitIndiceAtt], "        50,000");   // in the product's currency
    EXPECT_EQ(s.pannelli(), (std::array<QString, 5>{"Mand.  3", "Tot.iniz.  1.790", "Tot.inv.  1.558",
                                                    "Tot.att.  1.510", "Utile  -48"}));

    // Client 2 holds only M4, in person.
    EXPECT_EQ(CalcolaSituazionePatrimoniale(opzioni(2)).mandati, 1);
}

TEST_F(Situazione, TotaleZeroMostraZeroENessunMovimento)
{
    EXPECT_TRUE(CalcolaSituazionePatrimoniale(opzioni()).vuota);
    mandato("M1", "EU1", {{1, 0}});
    mov("M1", "ZV", d(2, 1), 0, 10, 10);
    const SituazionePatrimoniale s = CalcolaSituazionePatrimoniale(opzioni());
    ASSERT_EQ(s.righe.size(), 1);
    EXPECT_EQ(s.righe[0].testo[ColSitImportoIniz], "");          // a zero amount shows no digit
    EXPECT_EQ(s.righe[0].testo[ColSitPercIniz], "  0,000");      // of a total of 0
    EXPECT_EQ(s.righe[0].testo[ColSitPercAtt], "100,000");
    OpzioniSituazione o = opzioni();
    o.tabLavoro = "MovPersCli; DELETE FROM Clienti";
    EXPECT_THROW(CalcolaSituazionePatrimoniale(o), ErroreDati);
}

TEST_F(Situazione, TabelleDiStampa)
{
    mandato("M1", "EU1", {{1, 0}});
    mov("M1", "ZV", d(2, 1), 1000, 100, 10);
    mandato("M2", "LIQ", {{1, 0}});
    mov("M2", "ZV", d(2, 1), 0.4, 0.4, 1);
    const SituazionePatrimoniale s = CalcolaSituazionePatrimoniale(opzioni());
    ASSERT_TRUE(ScriviStampaSituazione("1", "UNO", s).ok);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta WHERE TCampo1 = '1' AND TCampo2 = 'UNO'"), 1);
    QSqlQuery q = db().query("SELECT CCampo1, CCampo2, CCampo4, CCampo7, CNumero1, CCampo10 FROM PrtCorpo"
                             " ORDER BY CCampo1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), "M1");
    EXPECT_EQ(q.value(4).toDouble(), 1200);
    EXPECT_EQ(q.value(5).toString(), "        10,000");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(4).toDouble(), 0);                      // 0.4 shows no digit: 0
    EXPECT_EQ(q.value(3).toString(), "");
    EXPECT_EQ(db().scalar("SELECT PNumero4 FROM PrtPiede").toDouble(), 1200.4 - 1000.4);

    run("CREATE TRIGGER lavoro.rifiuta BEFORE INSERT ON PrtCorpo WHEN NEW.CCampo2 = 'M2'"
        " BEGIN SELECT RAISE(ABORT, 'pieno'); END");
    const Esito e = ScriviStampaSituazione("9", "ALTRO", s);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA");
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta WHERE TCampo1 = '1'"), 1);   // as before
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtCorpo"), 2);
}

// A euro fund with no unit value stored is worth what was put in it, as the
// client's situation values it, not its units at 1: net of fees, or gross
// in the gross view.
TEST_F(Situazione, AFundWithoutUnitValuesIsWorthWhatWasPutInIt)
{
    prodotto("NUO");
    mandato("M1", "NUO", {{1, 0}});
    mov("M1", "ZV", d(2, 1), 10000, 2000, 5, 100);   // 2,000 units at a typed 5, 100 of fees
    mov("M1", "ZP", d(3, 1), 1000, 200, 5);
    for (const bool netto : {true, false}) {
        SCOPED_TRACE(netto ? "net" : "gross");
        OpzioniSituazione o = opzioni();
        o.netto = netto;
        const SituazionePatrimoniale s = CalcolaSituazionePatrimoniale(o);
        ASSERT_EQ(s.righe.size(), 1u);
        EXPECT_DOUBLE_EQ(s.righe[0].valoreAttuale, (netto ? 9900.0 : 10000.0) - 1000);
        EXPECT_DOUBLE_EQ(s.totaleAttuale, (netto ? 9900.0 : 10000.0) - 1000);
    }
}
