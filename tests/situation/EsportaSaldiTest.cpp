// The balances export engine: settings and file name, file choice, formats,
// the valuation grouped by product, the per-product lists and figures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "SituazioneFixture.h"
#include "platform/ini/Ini.h"
#include "situation/EsportaSaldi.h"
#include "services/valuation/ValutazioneLavoro.h"
#include "situation/FigureProdotto.h"

namespace vestra::test {
namespace {

// Turns a list of settings into a real ini file, so the readers under test go through the file
// itself. The temporary folder belongs to the fixture, and googletest builds a new fixture for
// each test, so no settings pass from one test to another.
class EspSaldiIni : public ::testing::Test
{
public:
    // Takes keys in the form "SECTION/KEY" and returns the path of the file. A key must contain
    // the slash, because both halves are read without a check; slashes in the value, such as
    // "/altrove", are left alone.
    QString ini(const QList<QPair<QString, QString>>& righe)
    {
        const QString f = dir.filePath(QStringLiteral("Vestra.ini"));
        // The same path serves all the cases of a test, so the old file goes first; otherwise a
        // key set by one case would still be there in the next. With an empty list nothing is
        // written afterwards, and the path returned names a file that does not exist.
        QFile::remove(f);
        for (const auto& [chiave, valore] : righe) {
            const QStringList p = chiave.split(QLatin1Char('/'));
            ScriviIni(f, p[0], p[1], valore);
        }
        return f;
    }
    QTemporaryDir dir;
};

TEST_F(EspSaldiIni, FileNameAndSettingsFollowTheirDefaultsAndRules)
{
    struct Caso {
        QList<QPair<QString, QString>> righe;
        QString nomeFile, colonne;
        int giorni;
        QString errore;   // expected within the message, or empty
    };
    // With NOMEXCLI at "1" or "10" the name becomes XK plus the client number padded to six
    // digits, in the texts folder, and PATH and FILE are ignored while EXT still counts. Column
    // codes are fitted to eight characters: "0226" gains four spaces, "0102030405" loses its last
    // two. For the days, "abc" falls back to 40 silently, while 300 and -1 also give 40 but report
    // an error that names the key.
    const Caso casi[] = {
        {{}, "/base/Saldi.csv", "00260000", 40, ""},
        {{{"ESPSALDI/NOMEXCLI", "1"}, {"ESPSALDI/PATH", "/altrove"}, {"ESPSALDI/EXT", "csv"}},
         "/testi/XK001234.csv", "00260000", 40, ""},
        {{{"ESPSALDI/NOMEXCLI", "10"}, {"ESPSALDI/FILE", "Mio"}, {"ESPSALDI/EXT", "xlsx"}},
         "/testi/XK001234.xlsx", "00260000", 40, ""},
        {{{"ESPSALDI/PATH", "/dati/"}, {"ESPSALDI/FILE", "conto"}}, "/dati/conto.csv", "00260000", 40, ""},
        {{{"PARAMETRI/EspSaldiC", "0226"}, {"PARAMETRI/EspSaldiG", "abc"}}, "/base/Saldi.csv", "0226    ", 40, ""},
        {{{"PARAMETRI/EspSaldiC", "0102030405"}, {"PARAMETRI/EspSaldiG", "12"}}, "/base/Saldi.csv", "01020304", 12, ""},
        {{{"PARAMETRI/EspSaldiG", "300"}}, "/base/Saldi.csv", "00260000", 40, "EspSaldiG"},
        {{{"PARAMETRI/EspSaldiG", "-1"}}, "/base/Saldi.csv", "00260000", 40, "EspSaldiG"},
    };
    for (const Caso& c : casi) {
        const QString f = ini(c.righe);
        // The spaces around the base folder and its final slash are deliberate: the expected
        // "/base/Saldi.csv" holds neither a space nor a double slash.
        const LetturaImpostazioniEspSaldi r = NomeFileEspSaldi(f, 1234, QStringLiteral(" /base/ "),
                                                               QStringLiteral("/testi/"));
        SCOPED_TRACE(c.nomeFile.toStdString());
        EXPECT_EQ(r.imp.nomeFile(), c.nomeFile);
        EXPECT_EQ(r.imp.colonne, c.colonne);
        EXPECT_EQ(r.imp.giorni, c.giorni);
        EXPECT_EQ(r.esito.ok, c.errore.isEmpty());
        if (!c.errore.isEmpty()) {
            EXPECT_TRUE(r.esito.messaggio.contains(c.errore)) << r.esito.messaggio.toStdString();
        }
    }
}

TEST_F(EspSaldiIni, AverageYieldRowAndColumnMustBeWholeNumbersInRange)
{
    struct Caso {
        QString riga, colonna;
        int attesaRiga, attesaColonna;
        QString chiaveErrata;
    };
    // Empty and "0" both mean 0 without an error. Text, a decimal such as "2,5", a negative or a
    // number as large as 40000 also gives 0, but its key is reported. The other coordinate keeps
    // its value, so "abc" with "3" gives row 0 and column 3.
    const Caso casi[] = {
        {"", "", 0, 0, ""},           {"0", "0", 0, 0, ""},
        {"12", "3", 12, 3, ""},       {"abc", "3", 0, 3, "EspSaldRmY"},
        {"4", "2,5", 4, 0, "EspSaldRmX"}, {"40000", "1", 0, 1, "EspSaldRmY"},
        {"5", "-2", 5, 0, "EspSaldRmX"},
    };
    for (const Caso& c : casi) {
        // The Y key holds the row and the X key the column; swapping them would still pass for the
        // cases where both are equal.
        const QString f = ini({{"PARAMETRI/EspSaldRmP", "/x/rend.xlsx"},
                               {"PARAMETRI/EspSaldRmY", c.riga},
                               {"PARAMETRI/EspSaldRmX", c.colonna}});
        const ImpostazioniRendMedio r = LeggiImpostazioniRendMedio(f);
        SCOPED_TRACE((c.riga + "|" + c.colonna).toStdString());
        EXPECT_EQ(r.file, "/x/rend.xlsx");
        EXPECT_EQ(r.riga, c.attesaRiga);
        EXPECT_EQ(r.colonna, c.attesaColonna);
        EXPECT_EQ(r.chiaveErrata, c.chiaveErrata);
    }
}

TEST(EspSaldiFile, ChosenFileSplitsIntoFolderNameAndExtensionAndSelectsTheFormat)
{
    struct Caso {
        QString percorso, cartella, file, ext;
        FormatoEspSaldi formato;
    };
    // The name is cut at the last dot, so "conto.2007.csv" keeps "conto.2007" as its name. The
    // extension comes back as typed, yet the format ignores case: "XLS" stays in capitals and is
    // still recognised. A path without a dot has an empty extension and an unknown format.
    const Caso casi[] = {
        {"/dati/Saldi.xlsx", "/dati", "Saldi", "xlsx", FormatoEspSaldi::Cartella},
        {"/dati/conto.2007.csv", "/dati", "conto.2007", "csv", FormatoEspSaldi::Csv},
        {"/dati/note.tx", "/dati", "note", "tx", FormatoEspSaldi::Sconosciuto},
        {"/dati/vecchio.XLS", "/dati", "vecchio", "XLS", FormatoEspSaldi::Xls},
        {"/dati/calc.ods", "/dati", "calc", "ods", FormatoEspSaldi::Cartella},
        {"/dati/Saldi", "/dati", "Saldi", "", FormatoEspSaldi::Sconosciuto},
    };
    for (const Caso& c : casi) {
        const FileSceltoEspSaldi f = DividiFileEspSaldi(c.percorso);
        SCOPED_TRACE(c.percorso.toStdString());
        EXPECT_EQ(f.cartella, c.cartella);
        EXPECT_EQ(f.file, c.file);
        EXPECT_EQ(f.ext, c.ext);
        EXPECT_EQ(formatoEspSaldi(f.ext), c.formato);
        // An empty message means that the format can be written. Both the old .xls format and an
        // unknown one must therefore produce a text.
        const bool scrivibile = c.formato == FormatoEspSaldi::Csv || c.formato == FormatoEspSaldi::Cartella;
        EXPECT_EQ(messaggioFormatoEspSaldi(c.percorso, c.formato).isEmpty(), scrivibile);
    }
    EXPECT_EQ(messaggioFormatoEspSaldi("/d/a.xls", FormatoEspSaldi::Xls),
              QString::fromUtf8("Il file /d/a.xls\nè in formato .xls: salvarlo in formato .xlsx"));
}

class EspSaldiDati : public Situazione
{
public:
    // The base set-up runs first because the insert relies on the database it prepares. The added
    // NUP reason has sign N and type P, which the average cost and the investment treat
    // differently.
    void SetUp() override
    {
        Situazione::SetUp();
        run("INSERT INTO TabCausali (Codice, Segno, Tipo, Azione) VALUES ('NUP', 'N', 'P', 0)");
        figure.tabMovimenti = QStringLiteral("Movimenti");
        figure.cliente = 1;
        figure.dataA = d(31, 12);
    }
    // Adds one row to the table that AggregatoSaldi sums, with the mandate code built from the
    // number, so 1 becomes "M1". Balance and class come last in the parameters, the column list
    // and the bound values alike; a new column must keep the three in step.
    static void finto(int codice, const QString& prodotto, const QString& moneta, double quote, double rNetto,
                      double saldoI, double effett, double vLordo, double vNetto, double tLordP, double tNettP,
                      double saldo = 0, const QString& classe = QStringLiteral("1"))
    {
        run("INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinProdottoCod, FinMoneta, FinQuote, FinRNetto,"
            " FinSaldoI, FinEffett, FinVLordo, FinVNetto, FinTLordP, FinTNettP, FinSaldo, FinBuoniCattivi)"
            " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {codice, QStringLiteral("M%1").arg(codice), prodotto, moneta, quote, rNetto, saldoI, effett, vLordo,
             vNetto, tLordP, tNettP, saldo, classe});
    }
    // Starts each test as client 1, net view, up to 31 December; tests then switch its flags in
    // place, so later checks in the same test keep the earlier switches.
    OpzioniFigure figure;
};

TEST_F(EspSaldiDati, AggregateGroupsByProductAndCurrencyInOrderWithTheViewsSums)
{
    prodotto("PB");
    prodotto("PA");
    prodotto("PX");
    finto(1, "PB", "EUR", 10, 1, 100, 200, 1000, 990, 50, 45, 250.25);
    finto(2, "PB", "EUR", 5, 2, 50, 100, 500, 495, 0, 0, 120.10);
    finto(3, "PA", "USD", 1, 0, 0, 0, 10, 9, 0, 0);
    finto(4, "PA", "EUR", 2, 0, 0, 0, 20, 19, 0, 0);
    finto(5, "ZZ", "EUR", 9, 0, 0, 0, 90, 90, 0, 0);   // product not in the master: not exported
    // Class "0": outside the classification, out of the grid and its total,
    // so out of the export's lines too.
    finto(6, "PX", "SEK", 9, 0, 0, 0, 90, 90, 0, 0, 95135.79, "0");

    const auto netto = AggregatoSaldi(false);
    // Stops the test here if the count is wrong, since the lines below index up to the third row.
    ASSERT_EQ(netto.size(), 3u);
    EXPECT_EQ(netto[0].prodotto + netto[0].moneta, "PAEUR");
    EXPECT_EQ(netto[1].prodotto + netto[1].moneta, "PAUSD");
    EXPECT_EQ(netto[2].prodotto + netto[2].moneta, "PBEUR");
    EXPECT_DOUBLE_EQ(netto[2].quote, 15);
    EXPECT_DOUBLE_EQ(netto[2].plusMin, 3);
    EXPECT_DOUBLE_EQ(netto[2].saldoIniziale, 150);
    EXPECT_DOUBLE_EQ(netto[2].saldo, 250.25 + 120.10);
    EXPECT_DOUBLE_EQ(netto[2].investito, 300);
    // Paid in and transferred are checked as one sum: 990 + 495 net payments plus 45 net transfer
    // make 1530. The gross view below takes 1000 + 500 + 50 = 1550.
    EXPECT_DOUBLE_EQ(netto[2].versato + netto[2].trasferito, 990 + 495 + 45);
    const auto lordo = AggregatoSaldi(true);
    EXPECT_DOUBLE_EQ(lordo[2].versato + lordo[2].trasferito, 1000 + 500 + 50);

    run("DELETE FROM MovimentiFinti");
    EXPECT_TRUE(AggregatoSaldi(false).empty());
}

TEST_F(EspSaldiDati, ProductListsValueUnitsInEuroAndChooseTheOpeningBalance)
{
    prodotto("EU1");
    prodotto("USX", "USD");
    prodotto("NOV");                         // no unit value: units count at 1
    indice("EU1", d(30, 6), 2.5);
    indice("USX", d(30, 6), 10);
    cambio("USD", d(30, 6), 2);
    mandato("M1", "EU1");
    movimento("M1", "VER", d(10, 1), 100, 40);
    indice("EU1", d(10, 1), 2.5);

    // The balance is the valuation's, summed over the product's mandates:
    // not the summed units valued again.
    std::vector<RigaAggregatoSaldi> righe(3);
    // The values are positional: units, gain, opening balance, invested, paid in, transferred,
    // balance. Here 3.003 units at 2.5 would be about 7.51, so a balance of 8.01 shows that the
    // units were not valued again.
    righe[0] = {"EU1", "EUR", "", 3.003, 0.5, 77, 90, 100, 5, 8.01};
    righe[1] = {"USX", "USD", "", 3, 0, 11, 0, 0, 0, 15};
    righe[2] = {"NOV", "EUR", "", 4, 0, 0, 0, 0, 0, 0};
    OpzioniSaldiProdotti o;
    o.dataSituazione = d(30, 6);
    o.dataPrimoMovimento = d(10, 1);
    o.dataInizio = d(1, 2);                  // after the first movement: the valuation's opening
    o.figure = figure;
    SaldiProdotti s = PreparaSaldiProdotti(righe, o);
    ASSERT_EQ(s.prodotti.size(), 3u);
    EXPECT_DOUBLE_EQ(s.prodotti[0].saldo, 8.01);
    EXPECT_DOUBLE_EQ(s.prodotti[1].saldo, 15);
    EXPECT_DOUBLE_EQ(s.prodotti[2].saldo, 0);            // no unit value: the valuation's 0, not 4 units at 1
    EXPECT_DOUBLE_EQ(s.prodotti[0].saldoIniziale, 77);
    // 77 + 11 + 0, the opening balances carried by the three rows.
    EXPECT_DOUBLE_EQ(s.totaleSaldoIniziale, 88);
    EXPECT_DOUBLE_EQ(s.prodotti[0].investito, 90);
    // Paid in and transferred are merged in the list: 100 + 5.
    EXPECT_DOUBLE_EQ(s.prodotti[0].versato, 105);

    o.dataInizio = d(10, 1);                 // on the first movement: its day's value
    s = PreparaSaldiProdotti(righe, o);
    EXPECT_DOUBLE_EQ(s.prodotti[0].saldoIniziale, 100);  // 40 units at 2.5
    // USX has no movement on the first day, so its opening becomes 0 and the 11 carried by its row
    // is dropped; the total is rebuilt from the new values.
    EXPECT_DOUBLE_EQ(s.prodotti[1].saldoIniziale, 0);
    EXPECT_DOUBLE_EQ(s.totaleSaldoIniziale, 100);
}

TEST_F(EspSaldiDati, AverageCostCountsEveryMovementBeforeTheEnd)
{
    mandato("M1", "P1");
    movimento("M1", "VER", d(1, 2), 100, 100, 2, 0);
    movimento("M1", "VER", d(1, 2), 100, 100, 2, 0);     // an equal instalment: counts too
    movimento("M1", "NUP", d(1, 3), 30, 0);              // sign N type P: outgoing, no units
    // Counting this withdrawal would take 1000 off the cost and 50 off the units, so the end date
    // has to be a strict limit.
    movimento("M1", "PRE", d(31, 12), 1000, 50);         // on the end date: excluded
    // Net: in 196, out gross 30 -> 166 over 200 units.
    EXPECT_EQ(CostoMedioMandato(" M1 ", figure), QStringLiteral("0,830"));
    figure.lordo = true;                                 // in 200, out net 30
    // (200 - 30) / 200 = 0.85. The code is padded with spaces in the call above and plain here,
    // and both find the mandate.
    EXPECT_EQ(CostoMedioMandato("M1", figure), QStringLiteral("0,850"));
    figure.cmMovPos = true;                              // gross in over units bought
    EXPECT_EQ(CostoMedioMandato("M1", figure), QStringLiteral("1,000"));

    mandato("M2", "P2");
    movimento("M2", "PRE", d(1, 2), 50, -10);            // only outgoing: no units bought
    // The units-bought option is still on, so the divisor is 0 and the result must be a plain
    // zero; an unknown mandate gives the same text.
    EXPECT_EQ(CostoMedioMandato("M2", figure), QStringLiteral("0,000"));
    EXPECT_EQ(CostoMedioMandato("NESSUNO", figure), QStringLiteral("0,000"));
}

TEST_F(EspSaldiDati, InvestmentOfAProductIgnoresSignNAndTheEndDate)
{
    mandato("M1", "P1");
    mandato("M2", "P1", {{2, 0}});                       // another client's mandate
    movimento("M1", "VER", d(1, 2), 1000, 0, 10, 5);
    movimento("M1", "PRE", d(1, 3), 200, 0, 4, 0);
    // Sign N is left out of the investment, although the same reason lowers the average cost of a
    // mandate.
    movimento("M1", "NUP", d(1, 4), 70, 0);
    movimento("M1", "VER", d(31, 12), 500, 0);
    movimento("M2", "VER", d(1, 2), 9000, 0);
    EXPECT_EQ(InvestitoProdotto(" P1 ", figure), QStringLiteral("785,00"));   // 985 - 200
    figure.lordo = true;
    // The fees change sides with the view: the net view takes 1000 - 15 in and the full 200 out,
    // the gross one takes 1000 in and 200 - 4 out.
    EXPECT_EQ(InvestitoProdotto("P1", figure), QStringLiteral("804,00"));     // 1000 - 196
}

// The investment of a product is the situation's effective investment: a
// transfer out counts net in the net view and gross in the gross one, a
// withdrawal the other way round.
TEST_F(EspSaldiDati, InvestmentOfAProductTakesTransfersOutAsTheSituationDoes)
{
    mandato("M1", "P1");
    movimento("M1", "VER", d(1, 2), 11000, 0, 100);
    movimento("M1", "TRU", d(1, 3), 150, 0, 30);
    movimento("M1", "PRE", d(1, 4), 100, 0, 10);
    // The same three movements are added up by hand, as gross then net amounts, so that the
    // product figure can be compared with the situation's own formula.
    ImportiMandato i;
    SommaImporti(i, '+', 'V', 11000, 10900);
    SommaImporti(i, '-', 'T', 150, 120);
    SommaImporti(i, '-', 'P', 100, 90);
    EXPECT_EQ(InvestitoProdotto("P1", figure), QStringLiteral("10680,00"));   // 10900 - 120 - 100
    // Here the flag true asks for the net view, the opposite sense of figure.lordo.
    EXPECT_DOUBLE_EQ(InvestitoEffettivo(i, true), 10680);
    figure.lordo = true;
    EXPECT_EQ(InvestitoProdotto("P1", figure), QStringLiteral("10760,00"));   // 11000 - 150 - 90
    EXPECT_DOUBLE_EQ(InvestitoEffettivo(i, false), 10760);
}

TEST_F(EspSaldiDati, OpeningValueOfAProductOnTheFirstDayInEuro)
{
    prodotto("UNO");
    prodotto("USX", "USD");
    indice("UNO", d(5, 1), 1);
    indice("USX", d(5, 1), 8);
    cambio("USD", d(5, 1), 2);
    mandato("M1", "UNO");
    mandato("M2", "USX");
    mandato("M3", "USX", {{3, 1}});                      // held for client 1 by name of client 3
    movimento("M1", "VER", d(5, 1), 100, 10.006);
    movimento("M1", "PRE", d(5, 1), 10, 1);
    movimento("M1", "VER", d(6, 1), 100, 99);            // another day: not counted
    movimento("M2", "VER", d(5, 1), 80, 10);
    movimento("M3", "VER", d(5, 1), 80, 10);
    figure.dataPrimoMovimento = d(5, 1);
    // 100 - 10 on the first day. Valuing the remaining 9.006 units at 1 would give 9.006 instead.
    EXPECT_DOUBLE_EQ(ValoreInizialeProdotto("UNO", figure), 90);     // valued by amount: what was put in
    EXPECT_DOUBLE_EQ(ValoreInizialeProdotto("USX", figure), 40);     // 10 x 8 USD at 2 per euro
    // Joint holdings now count, so M3 adds its own 40 euro to the 40 of M2.
    figure.cointestati = true;
    EXPECT_DOUBLE_EQ(ValoreInizialeProdotto("USX", figure), 80);
}

// A euro fund valued by amount opens at what was put in it on the first
// day, in the view, whatever its units (2,000 units for 9,900 net).
TEST_F(EspSaldiDati, OpeningValueOfAFundValuedByAmountIsWhatWasPutInThatDay)
{
    prodotto("PN");                                      // no unit value stored
    mandato("M1", "PN");
    movimento("M1", "VER", d(5, 1), 10000, 2000, 100);
    movimento("M1", "VER", d(6, 1), 500, 100);           // another day: not counted
    figure.dataPrimoMovimento = d(5, 1);
    // 10000 less the fee of 100; counting the 2,000 units at 1 would give 2000.
    EXPECT_DOUBLE_EQ(ValoreInizialeProdotto("PN", figure), 9900);
    figure.lordo = true;
    EXPECT_DOUBLE_EQ(ValoreInizialeProdotto("PN", figure), 10000);
}

} // namespace
} // namespace vestra::test
