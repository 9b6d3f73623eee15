// The balances text file: its fixed lines byte for byte, the totals line, the
// mandate blocks of a product, and a file that cannot be replaced.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

#include "services/ui/SaldiInizialiUi.h"
#include "SituazioneFixture.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "situation/EsportaSaldiCsv.h"

namespace vestra::test {
namespace {

// Positions count here as much as text: an entry of righe at index i is written on line i + 1, so
// index 4 is the first line under the column headings. Empty entries still take a line, which
// keeps the later ones in place.
TEST(SaldiCsv, FileHasItsBlocksAtTheirLinesByteForByte)
{
    const int inizio = d(1, 1, 2026), fine = d(31, 12, 2026);
    DatiSaldiCsv s;
    s.cliente = 7;
    s.nome = QStringLiteral(" ROSSI MARIO ");
    s.cointestatari = QStringLiteral("BIANCHI LUCAVERDI ANNA");
    s.interventi = QStringLiteral("Visita;Telefonata;");
    s.totali = QStringLiteral("TOTALI");
    s.dataInizio = inizio;
    s.dataSituazione = fine;
    s.righe.resize(8);
    s.righe[2] = {"PX", 1, 1, 1};      // line 3 is the header's: PX goes among the others
    s.righe[4] = {"PA", 10, 0, 2.5};
    s.righe[6] = {"PZ"};               // not held: short line
    s.righe[7] = {"PA"};               // a second row of PA: short line
    // The aggregate lists what is held. PA already has a row of its own and isn't repeated, while
    // PX has none below the headings and is appended after a blank line, with the aggregate's
    // description and its three instalment fields left empty.
    s.aggregato = {{"PA", "EUR", "A aggr"}, {"PX", "EUR", "X aggr"}};
    // PA weighs 75 / 100 = 75 at the end and 50 / 50 = 100,00 at the start. The first weight is
    // written without decimals, the second with two.
    s.saldi.prodotti = {{"PA", 75, 50, 40, 60}, {"PX", 25, 0, 0, 5}};
    s.saldi.totaleSaldoIniziale = 50;
    s.totaleSaldo = 100;
    s.rigaInizioCategorie = 14;
    // The year columns run from 1990 to this year, so 1992 gives three. A category without figures
    // gets a zero under each year and the NC mark.
    s.annoCorrente = 1992;
    s.categorie = {{"AZI", true, {"1,50", "2,00", "0"}}, {"OBB", false, {}}};
    // The semicolon inside this description would split the field, so the line must carry it in
    // quotes.
    s.descrizione = [](const QString& c) { return c == "PZ" ? QStringLiteral("Z; bis") : "Prodotto " + c; };
    s.indici = [](const QString& c) { return ";I" + c + ";J"; };
    s.blocchi = [](const QString& c) { return ";M" + c + ";"; };

    const QByteArray atteso =
        "Cliente;7;ROSSI MARIO;BIANCHI LUCAVERDI ANNA;Visita;Telefonata;\r\n"
        "TOTALI\r\n"
        "dal;01/01/2026;al;31/12/2026\r\n"
        "Prodotto;Peso;Saldo;Saldo iniz.;Inv. eff.;  PAC;  RID;Trasf.per.;Indice iniz.;Indice fine;"
        "GG giac.1;% annua 1;C.Medio 1;Inv.Eff.In.;Mandato 1;Apert.1;Indice In.1;"
        "GG giac.2;% annua 2;C.Medio 2;;Mandato 2;Apert.2;Indice In.2;"
        "GG giac.3;% annua 3;C.Medio 3;;Mandato 3;Apert.3;Indice In.3;;Versato;Peso Iniz.\r\n"
        "Prodotto PA;75;75,00;50,00;40,00;10,00;0,00;2,50;IPA;J;MPA;;60,00;100,00\r\n"
        "\r\n"
        "\"Z; bis\";0;0;0;0;0;0;0;IPZ;J\r\n"
        "Prodotto PA;0;0;0;0;0;0;0;IPA;J\r\n"
        " \r\n"
        "X aggr;25;25,00;0,00;0,00;;;;IPX;J;MPX;;5,00;0,00\r\n"
        " \r\n"
        " \r\n"
        "Categorie;1990;1991;1992;\r\n"
        "AZI;1,50;2,00;0;\r\n"
        "OBB;0;0;0;NC\r\n";
    s.settimane = {"01/01/2026;0;0;"};
    QByteArray attesoTutto = atteso;
    for (int riga = 16; riga < 600; ++riga)
        attesoTutto += " \r\n";
    attesoTutto += "DATA;SALDO;MOVIMENTATO\r\n01/01/2026;0;0;\r\n";
    EXPECT_EQ(ComponiSaldiCsv(s), attesoTutto);

    // Blocks past the categories' start: the heading line follows directly;
    // totals of 0 give a plain 0 and a formatted zero.
    s.rigaInizioCategorie = 5;
    // Both weights divide by these totals, so 75 / 0 and 50 / 0 must not be worked out.
    s.totaleSaldo = 0;
    s.saldi.totaleSaldoIniziale = 0;
    const QList<QByteArray> righe = ComponiSaldiCsv(s).split('\n');
    EXPECT_EQ(righe[4], "Prodotto PA;0;75,00;50,00;40,00;10,00;0,00;2,50;IPA;J;MPA;;60,00;0,00\r");
    EXPECT_EQ(righe[10], "Categorie;1990;1991;1992;\r");
}

TEST(SaldiCsv, FundHouseBlockStandsFromLine501ByteForByte)
{
    DatiSaldiCsv s;
    s.cliente = 3;
    s.nome = QStringLiteral("VERDI ANNA");
    s.totali = QStringLiteral("TOTALI");
    s.dataInizio = d(1, 1, 2026);
    s.dataSituazione = d(31, 3, 2026);
    s.righe.resize(5);
    s.righe[4] = {"PZ"};
    s.rigaInizioCategorie = 10;
    s.annoCorrente = 2026;
    s.categorie = {{"OBB", false, {}}};
    s.descrizione = [](const QString& c) { return c; };
    s.indici = [](const QString&) { return QStringLiteral(";;"); };
    s.blocchi = [](const QString&) { return QString(); };
    s.casaFondi = true;
    s.righeCasaFondi = {"02/01/2026;100;5;00:00:00;0;0;02/01/2026;100;5;00:00:00;0;0",
                        "05/01/2026;40;5,5;00:00:00;0;0;02/01/2026;100;5;00:00:00;0;0"};
    s.settimane = {"01/01/2026;0;0;"};

    QByteArray anni = "Categorie;";
    QByteArray zeri = "OBB;";
    // From 1990 to 2026 there are 37 year columns, and the zeros of a category without figures
    // must match them one for one.
    for (int a = 1990; a <= 2026; ++a) {
        anni += QByteArray::number(a) + ';';
        zeri += "0;";
    }
    QByteArray atteso = "Cliente;3;VERDI ANNA;;\r\n"
                        "TOTALI\r\n"
                        "dal;01/01/2026;al;31/03/2026\r\n"
                        "Prodotto;Peso;Saldo;Saldo iniz.;Inv. eff.;  PAC;  RID;Trasf.per.;Indice iniz.;Indice fine;"
                        "GG giac.1;% annua 1;C.Medio 1;Inv.Eff.In.;Mandato 1;Apert.1;Indice In.1;"
                        "GG giac.2;% annua 2;C.Medio 2;;Mandato 2;Apert.2;Indice In.2;"
                        "GG giac.3;% annua 3;C.Medio 3;;Mandato 3;Apert.3;Indice In.3;;Versato;Peso Iniz.\r\n"
                        "PZ;0;0;0;0;0;0;0;;\r\n"
                        " \r\n";
    for (int riga = 7; riga <= 8; ++riga)
        atteso += " \r\n";
    atteso += anni + "\r\n" + zeri + "NC\r\n";
    for (int riga = 11; riga <= 500; ++riga)
        atteso += " \r\n";
    atteso += "02/01/2026;100;5;00:00:00;0;0;02/01/2026;100;5;00:00:00;0;0\r\n"
              "05/01/2026;40;5,5;00:00:00;0;0;02/01/2026;100;5;00:00:00;0;0\r\n";
    for (int riga = 503; riga <= 599; ++riga)
        atteso += " \r\n";
    atteso += "DATA;SALDO;MOVIMENTATO\r\n01/01/2026;0;0;\r\n";
    EXPECT_EQ(ComponiSaldiCsv(s), atteso);

    // With a reference product but no movement the filler still runs to 500;
    // without one the block and its filler are left out.
    for (const bool casa : {true, false}) {
        s.casaFondi = casa;
        s.righeCasaFondi.clear();
        const QList<QByteArray> righe = ComponiSaldiCsv(s).split('\n');
        ASSERT_EQ(righe.size(), 602) << casa;
        EXPECT_EQ(righe[499], " \r");
        EXPECT_EQ(righe[500], " \r");
        EXPECT_EQ(righe[599], "DATA;SALDO;MOVIMENTATO\r");
    }
}

// Shared ground for the tests that read the database: client 1 is the one in session, and the
// figures for the mandate blocks are read from Movimenti up to 31 December. Dates given without a
// year fall in 2024.
class SaldiCsvDati : public Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        sessione().glCliCodice = 1;
        figure.tabMovimenti = QStringLiteral("Movimenti");
        figure.cliente = 1;
        figure.dataA = d(31, 12);
    }
    // Client 1's weeks from 1 to 15 January, his joint mandates with them.
    static OpzioniSettimane settimane()
    {
        // The end day is the first day of the third week, so the series has three lines, the last
        // with nothing moved.
        OpzioniSettimane o;
        o.cliente = 1;
        o.cointestati = true;
        o.dataInizio = d(1, 1);
        o.dataSituazione = d(15, 1);
        o.indici = OpzioniIndici();
        return o;
    }
    // Writes the return of a mandate where the mandate blocks look for it. The counter is static
    // so that codes stay distinct through repeated calls, across tests as well.
    static void rendimento(const QString& mandato, double r)
    {
        static int codice = 0;
        run("INSERT INTO MovimentiFinti (FinCodice, FinMandato, FinRlordo) VALUES (?, ?, ?)", {++codice, mandato, r});
    }
    OpzioniFigure figure;
};

// M1 holds 100 - 20 + 30 - 10 = 100 units at 10, that is 1,000. M2 holds 10 units at 8 USD with 2
// USD per euro, that is 40. Together they make 1,040 in both views, because the balance comes from
// units and the emptied M3 adds none.
TEST_F(SaldiCsvDati, TotalsFromTheWholeHistoryInEuroByView)
{
    prodotto("PA");
    prodotto("PU", "USD");
    indice("PA", d(1, 12), 10);
    indice("PU", d(1, 12), 8);
    cambio("USD", d(1, 12), 2);
    mandato("M1", "PA");
    mandato("M2", "PU");
    mandato("M3", "PA");                              // emptied: counts with closed mandates only
    movimento("M1", "VER", d(1, 2), 1000, 100, 10);
    movimento("M1", "PRE", d(1, 3), 200, 20, 4);
    movimento("M1", "TRI", d(1, 4), 300, 30);
    movimento("M1", "TRU", d(1, 5), 100, 10, 1);
    movimento("M2", "VER", d(1, 2), 80, 10);
    movimento("M3", "VER", d(1, 2), 50, 5);
    movimento("M3", "PRE", d(1, 3), 50, 5);
    OpzioniTotaliSaldi o;
    o.saldi = opzioniSaldiInizialiCorrenti();
    o.dataA = d(31, 12);
    // In the net view fees come off each amount: 990 + 80 = 1,070 paid in, 200 - 4 = 196
    // withdrawn, 100 - 1 = 99 transferred out. The 80 of the dollar mandate is already in euro and
    // isn't converted.
    TotaliSaldi t = TotaliSaldiAllaData(2, o);
    ASSERT_TRUE(t.esito.ok) << t.esito.testo().toStdString();
    EXPECT_EQ(t.testo, QStringLiteral("Saldo Totale;;1.040,00;Versato;1.070,00;Prelev.;196,00;Trasf. +;300,00;"
                                      "Trasf. -;-99,00;Trasf. Tot.;201,00"));
    // Gross with closed mandates: fees stay in, and M3 adds 50 to both payments and withdrawals,
    // giving 1,130 and 250.
    o.lordo = true;
    o.mostraChiusi = true;
    t = TotaliSaldiAllaData(2, o);
    EXPECT_EQ(t.testo, QStringLiteral("Saldo Totale;;1.040,00;Versato;1.130,00;Prelev.;250,00;Trasf. +;300,00;"
                                      "Trasf. -;-100,00;Trasf. Tot.;200,00"));
}

// The header's total is the situation's own balance at the end (the
// figure of its grid, statement and product lines), from whatever day the
// other sums start; the sums stay those of the copy.
TEST_F(SaldiCsvDati, HeaderTotalIsTheSituationsBalance)
{
    prodotto("PA");
    indice("PA", d(1, 1), 10);
    mandato("M1", "PA");
    movimento("M1", "VER", d(1, 2), 1000, 100);
    movimento("M1", "PM+", d(1, 3), 7.5);             // an amount the units alone would miss
    OpzioniTotaliSaldi o;
    o.saldi = opzioniSaldiInizialiCorrenti();
    o.dataA = d(31, 12);
    // The units alone would give 100 x 10 = 1,000. When this balance is supplied it is what the
    // header prints; the tests that leave it unset get the total worked out from the units.
    o.saldoSituazione = 1007.5;
    for (int giorno : {2, d(1, 4)}) {
        const TotaliSaldi t = TotaliSaldiAllaData(giorno, o);
        ASSERT_TRUE(t.esito.ok) << t.esito.testo().toStdString();
        EXPECT_TRUE(t.testo.startsWith(QStringLiteral("Saldo Totale;;1.007,50;Versato;"))) << t.testo.toStdString();
    }
}

// The other holders of the client's mandates share one field of line 1,
// each name apart from the next.
TEST_F(SaldiCsvDati, JointHoldersNamesAreKeptApart)
{
    cliente({1, "MARTINI ELENA"});
    cliente({2, "FERRARI FRANCESCA"});
    cliente({3, "LOMBARDO FRANCESCA"});
    cliente({4, "ESTRANEO"});
    prodotto("PA");
    mandato("M1", "PA", {{1, 0}, {2, 1}});
    mandato("M2", "PA", {{3, 0}, {1, 3}});
    mandato("M3", "PA", {{4, 0}});
    EXPECT_EQ(CointestatariCsv(1), QStringLiteral("FERRARI FRANCESCA, LOMBARDO FRANCESCA"));
    EXPECT_EQ(CointestatariCsv(4), QString());
}

TEST_F(SaldiCsvDati, TotalsFromADateStartFromOpeningBalancesTheWholeHistoryHasNone)
{
    prodotto("PA");
    indice("PA", d(1, 1), 10);
    mandato("M1", "PA");
    movimento("M1", "VER", d(1, 2), 1000, 100);
    movimento("M1", "VER", d(1, 5), 500, 50);
    OpzioniTotaliSaldi o;
    o.saldi = opzioniSaldiInizialiCorrenti();
    o.dataA = d(31, 12);
    struct Caso {
        int giorno;
        int aperture;              // opening rows written into the work copy
        QString testo;
    };
    // Day 2 stands for the whole history, so both payments count as paid in and no opening row is
    // written. From 1 April the 100 units already held become one opening row worth 1,000,
    // reported as a transfer in, and 500 remains as paid in. The total is 1,500 either way.
    const Caso casi[] = {
        {2, 0, "Saldo Totale;;1.500,00;Versato;1.500,00;Prelev.;0,00;Trasf. +;0,00;Trasf. -;0,00;Trasf. Tot.;0,00"},
        {d(1, 4), 1,
         "Saldo Totale;;1.500,00;Versato;500,00;Prelev.;0,00;Trasf. +;1.000,00;Trasf. -;0,00;Trasf. Tot.;1.000,00"},
    };
    for (const Caso& c : casi) {
        const TotaliSaldi t = TotaliSaldiAllaData(c.giorno, o);
        ASSERT_TRUE(t.esito.ok) << t.esito.testo().toStdString();
        EXPECT_EQ(count("SELECT count(*) FROM MovCliSaldo WHERE MovTipo = 'S'"), c.aperture) << c.giorno;
        EXPECT_EQ(t.testo, c.testo) << c.giorno;
    }
}

TEST_F(SaldiCsvDati, MandateBlocksTakeTheFirstThreeQualifyingMandates)
{
    prodotto("PA");
    indice("PA", d(1, 1), 2);
    // The mandates are entered out of order so that the blocks have to sort them: M1, M2 and M3
    // are taken and M4 and M5 are dropped. Z1 below belongs to another product and must not take a
    // place.
    for (const char* m : {"M5", "M2", "M4", "M1", "M3"}) {
        mandato(m, "PA");
        lavoro(m, "VER", d(1, 1), 100, 50);
        rendimento(m, 3.456);
    }
    mandato("Z1", "PB");
    lavoro("Z1", "VER", d(1, 1), 100, 50);
    const QString b = BlocchiMandatiProdotto("PA", d(10, 1), false, figure);
    // Three blocks of seven fields plus the leading separator make 22 semicolons. The product line
    // relies on this fixed number to keep its last columns under their headings.
    EXPECT_EQ(b.count(QLatin1Char(';')), 22);
    // Both ends count: from 1 to 10 January is 10 days. The return 3.456 is written as 3,46.
    EXPECT_TRUE(b.startsWith(QStringLiteral(";10;3,46;")));
    EXPECT_TRUE(b.contains(QStringLiteral(";M1;01/01/24;2;10;3,46;")));
    EXPECT_TRUE(b.contains(QStringLiteral(";M3;01/01/24;2;")));
    EXPECT_FALSE(b.contains(QStringLiteral("M4")));

    // One mandate: one block and fourteen empty fields; a return of 0.004
    // only with the closed mandates.
    run("DELETE FROM MovimentiFinti");
    // 0.004 rounds to 0,00 at two decimals, which marks M1 as having no return, so it is left out
    // unless closed mandates are asked for. M2 then moves up to the first block.
    rendimento("M1", 0.004);
    rendimento("M2", 1);
    for (const char* m : {"M3", "M4", "M5"})
        run("DELETE FROM MovCliente WHERE MovMandato = ?", {m});
    // The missing blocks are written as empty fields, 14 for two blocks, so the columns after them
    // don't shift. The fifteenth semicolon closes M2's own last field. With M1 included just one
    // block is empty.
    const QString uno = BlocchiMandatiProdotto("PA", d(10, 1), false, figure);
    EXPECT_TRUE(uno.contains(QStringLiteral(";M2;"))) << uno.toStdString();
    EXPECT_FALSE(uno.contains(QStringLiteral("M1")));
    EXPECT_TRUE(uno.endsWith(QStringLiteral(";;;;;;;;;;;;;;;")));
    const QString chiusi = BlocchiMandatiProdotto("PA", d(10, 1), true, figure);
    EXPECT_TRUE(chiusi.contains(QStringLiteral(";0,00;"))) << chiusi.toStdString();
    EXPECT_TRUE(chiusi.endsWith(QStringLiteral(";;;;;;;")));
}

// At the end M1 is worth 100 x 11 = 1,100 and M2 100 x 10 / 2 = 500. The dollar fund has no later
// value or rate, so those of 1 January still apply. M3 is in another category and stays out of
// both sides.
TEST_F(SaldiCsvDati, CategoryReturnOverAPeriodAndTheDatesOfTheSetting)
{
    prodotto("PA", "EUR", 0, "AZI");
    prodotto("PU", "USD", 0, "AZI");
    prodotto("PO", "EUR", 0, "OBB");
    indice("PA", d(1, 1), 10);
    indice("PA", d(30, 6), 11);
    indice("PU", d(1, 1), 10);
    cambio("USD", d(1, 1), 2);
    mandato("M1", "PA");
    mandato("M2", "PU");
    mandato("M3", "PO");
    movimento("M1", "VER", d(1, 2), 1000, 100);
    movimento("M2", "VER", d(1, 2), 500, 100);      // 100 units at 10 USD, 2 per euro: 500
    movimento("M3", "VER", d(1, 2), 1000, 100);
    OpzioniCategoria o;
    o.cliente = 1;
    o.primoMovimento = d(1, 2);
    o.limite = d(31, 12);
    // 1600 against 1500 invested.
    EXPECT_EQ(PercentualeCategoria("AZI", d(1, 1), d(31, 12), o), QStringLiteral("6,67"));
    // A period that ends before the first movement, like a category without products, gives a
    // plain 0 and not a formatted one.
    EXPECT_EQ(PercentualeCategoria("AZI", d(1, 1, 2023), d(31, 12, 2023), o), QStringLiteral("0"));
    EXPECT_EQ(PercentualeCategoria("NUL", d(1, 1), d(31, 12), o), QStringLiteral("0"));

    // A date counts when a bar follows it, so the last piece is dropped, and so is a lone date
    // without a bar. Blanks around a date are removed, and text that isn't a date yields no entry.
    const std::vector<DataEspSaldi> date = DateEspSaldi(" 31/12/2004 |abc|31/12/2005");
    ASSERT_EQ(date.size(), 1u);
    EXPECT_EQ(date[0].testo, QStringLiteral("31/12/2004"));
    EXPECT_EQ(date[0].giorno, d(31, 12, 2004));
    EXPECT_TRUE(DateEspSaldi("31/12/2004").empty());
}

// A category's return counts each of its mandates once: one the client
// holds whose co-holder's row names him as its real holder is not counted
// twice (1,650 against 2,000, not 2,200 against 3,000), with or without
// joint holdings. The co-holder's view, by its team rule, counts the joint
// mandate (550 against 1,000), which his own holder rows leave out.
TEST_F(SaldiCsvDati, CategoryReturnCountsEachMandateOnceWhateverItsHolderRows)
{
    prodotto("PA", "EUR", 0, "AZI");
    indice("PA", d(1, 1), 10);
    indice("PA", d(30, 6), 11);
    mandato("M1", "PA");
    mandato("M4", "PA", {{1, 0}, {3, 1}});           // client 3 holds it jointly under client 1
    movimento("M1", "VER", d(1, 2), 1000, 100);
    movimento("M4", "VER", d(1, 2), 1000, 50);
    struct Caso {
        int cliente, squadra;
        bool cointestazioni;
        const char* atteso;
    } const casi[] = {
        {1, 0, false, "-17,50"},
        {1, 0, true, "-17,50"},
        {3, 0, false, "0"},
        {3, 3, false, "-45,00"},
        {3, 3, true, "-45,00"},
    };
    // M1 is worth 1,100 and M4 550 at the value of 11. Had M4's 1,000 invested been right but M1's
    // been doubled, or the reverse, the percentage would move, so the text alone is enough to
    // catch a mandate counted twice.
    for (const Caso& c : casi) {
        OpzioniCategoria o;
        o.cliente = c.cliente;
        o.squadra = c.squadra;
        o.cointestazioni = c.cointestazioni;
        o.primoMovimento = d(1, 2);
        o.limite = d(31, 12);
        EXPECT_EQ(PercentualeCategoria("AZI", d(1, 1), d(31, 12), o).toStdString(), c.atteso)
            << "client " << c.cliente << ", team " << c.squadra << ", joint holdings " << c.cointestazioni;
    }
}

TEST_F(SaldiCsvDati, WeeklySeriesHoldsBeforeTheWeekAndMovesWithinIt)
{
    run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'N'), ('CON', 'F')");
    prodotto("PA", "EUR", 0, "AZI");
    prodotto("PU", "USD", 0, "AZI");
    prodotto("PC", "EUR", 0, "CON");                 // not tied to unit values: left out
    indice("PA", d(1, 1), 10);
    indice("PU", d(1, 1), 4);
    cambio("USD", d(1, 1), 2);
    mandato("M1", "PA", {{1, 0}, {3, 1}});           // held in his name and for him: copied once
    mandato("M2", "PU");
    mandato("M3", "PC");
    movimento("M1", "VER", d(8, 1), 1000, 100);      // on the second week's first day
    movimento("M1", "PRE", d(10, 1), 1000, 10, 10);
    movimento("M2", "VER", d(2, 1), 200, 100);
    movimento("M3", "VER", d(2, 1), 500, 50);
    movimento("M1", "VER", d(15, 1), 700, 70);       // on the end day: in neither figure
    OpzioniSettimane o = settimane();
    // The balance is taken before the week's first day, the movement from that day on. M2 is worth
    // 100 x 4 / 2 = 200 on the 8th. That week moves 1000 - 990 = 10, the withdrawal being net of
    // its fee of 10. On the 15th M1 has 90 units at 10, so 900 + 200 = 1,100.
    EXPECT_EQ(SerieSettimanale(o), (QStringList{"01/01/2024;0;200;", "08/01/2024;200;10;", "15/01/2024;1100;0;"}));
    // M2's payment and M1's payment and withdrawal. The second holder row of M1 would otherwise
    // double its two, and M3 and the end day's payment are not copied.
    EXPECT_EQ(count("SELECT count(*) FROM MovWeek"), 3);
    // This call takes no client, so it depends on the work table filled by the series above. In
    // the week from the 10th there is just the withdrawal: 990 net of the fee, 1,000 gross.
    EXPECT_DOUBLE_EQ(MovimentatoSettimana(d(10, 1), false), -990);
    EXPECT_DOUBLE_EQ(MovimentatoSettimana(d(10, 1), true), -1000);
}

// A euro fund with no unit value stored is worth what was put in it in the
// weekly balances too, as the situation values it: net of fees, or gross.
TEST_F(SaldiCsvDati, AWeeksBalanceValuesAFundWithoutUnitValuesAtWhatWasPutIn)
{
    run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'N')");
    prodotto("PN", "EUR", 0, "AZI");                 // no unit value stored
    mandato("M1", "PN");
    movimento("M1", "VER", d(2, 1), 10000, 2000, 100);   // 2,000 units at a typed 5, 100 of fees
    movimento("M1", "PRE", d(3, 1), 1000, 200);
    OpzioniSettimane o = settimane();
    // Run for its effect on the work table, which the balances below read; the lines it returns
    // aren't needed.
    SerieSettimanale(o);
    EXPECT_DOUBLE_EQ(SaldoSettimana(d(8, 1), o), 9900 - 1000);
    // The view is applied when the balance is read, so switching it doesn't need the series to be
    // run again. The fee of 100 is the whole difference: 8,900 net, 9,000 gross.
    o.lordo = true;
    EXPECT_DOUBLE_EQ(SaldoSettimana(d(8, 1), o), 10000 - 1000);
}

TEST_F(SaldiCsvDati, FundHouseSetsRunSideBySideAndShortSetsRepeatTheirLastCell)
{
    run("INSERT INTO TabPellaro (Codice) VALUES ('PF'), ('PG')");
    // Causals listed here are left out of the third and fourth sets of a line but stay in the
    // first two. TRI is therefore missing from the third set, and PRE, the one outflow in this
    // book, leaves the fourth empty.
    run("INSERT INTO TabPellaroC (Codice) VALUES ('TRI'), ('PRE')");
    prodotto("PF");
    prodotto("PG");
    prodotto("PX");
    prodotto("PR");                                  // the reference product
    indice("PR", d(1, 1), 5);
    indice("PR", d(5, 1), 6.5);
    mandato("M1", "PF");
    mandato("M2", "PG", {{2, 0}, {1, 2}});           // the client holds it for another: counts once
    mandato("M3", "PX");                             // not a product of the fund house
    mandato("M4", "PF", {{2, 0}});                   // another client's
    movimento("M1", "VER", d(1, 1), 999);            // two days before the setting's date: out
    for (int g = 2; g <= 5; ++g)
        movimento("M1", "VER", d(g, 1), 100 * (g - 1));
    movimento("M1", "TRI", d(3, 1), 50);             // in the inflows, not in their per-causal set
    for (int g = 6; g <= 11; ++g)
        movimento("M1", "TRI", d(g, 1), 10);
    movimento("M2", "PRE", d(4, 1), 30);
    movimento("M2", "PRE", d(7, 1), 20);
    movimento("M3", "VER", d(2, 1), 7777);
    movimento("M4", "VER", d(2, 1), 8888);

    OpzioniCasaFondi o;
    o.cliente = 1;
    o.riferimento = QStringLiteral("PR");
    // The start is the day before the date in the setting, so the payment of 2 January is in and
    // that of 1 January is out.
    o.primoGiorno = *PrimoGiornoCasaFondi(QStringLiteral("03/01/2024"));
    const QString vuota = QStringLiteral("00:00:00;0;0");
    // Each line holds four sets of day, amount and value of the reference product on that day. The
    // first set sums a day's inflows, so the 3rd shows 200 + 50 = 250. The outflows have two days
    // and the third set four; once a set runs out its last cell is repeated. The reference value
    // changes from 5 to 6,5 on the 5th.
    QStringList attese = {
        "02/01/2024;100;5;04/01/2024;30;5;02/01/2024;100;5;" + vuota,
        "03/01/2024;250;5;07/01/2024;20;6,5;03/01/2024;200;5;" + vuota,
        "04/01/2024;300;5;07/01/2024;20;6,5;04/01/2024;300;5;" + vuota,
        "05/01/2024;400;6,5;07/01/2024;20;6,5;05/01/2024;400;6,5;" + vuota,
    };
    // Inflows go on to the 11th, so the longest set decides the length: ten lines in all.
    for (int g = 6; g <= 11; ++g)
        attese << QStringLiteral("%1/01/2024;10;6,5;07/01/2024;20;6,5;05/01/2024;400;6,5;")
                          .arg(g, 2, 10, QLatin1Char('0'))
                      + vuota;
    EXPECT_EQ(SerieCasaFondi(o), attese);
    // M1 gives four payments and seven transfers, M2 two withdrawals, once each despite its two
    // holder rows.
    EXPECT_EQ(count("SELECT count(*) FROM MovQuinse"), 13);

    // A second run rebuilds the work table; from no start day every movement counts.
    o.primoGiorno = 0;
    const QStringList tutte = SerieCasaFondi(o);
    ASSERT_FALSE(tutte.isEmpty());
    EXPECT_TRUE(tutte[0].startsWith(QStringLiteral("01/01/2024;999;5;"))) << tutte[0].toStdString();
    // One more than before, the payment of 1 January. Rows left from the first run would have made
    // it 27.
    EXPECT_EQ(count("SELECT count(*) FROM MovQuinse"), 14);
}

// There are three outcomes to keep apart: blank text is day 0, meaning no limit; a real date gives
// the day before it; anything else, including a day the calendar doesn't have, gives no value.
// Leading zeros aren't required.
TEST(SaldiCsv, FundHouseStartDayFromTheSetting)
{
    struct Caso {
        const char* testo;
        std::optional<int> giorno;
    };
    const Caso casi[] = {
        {"", 0},
        {"   ", 0},
        {" 03/01/2024 ", d(2, 1)},
        {"3/1/2024", d(2, 1)},
        {"abc", std::nullopt},
        {"31/02/2024", std::nullopt},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(PrimoGiornoCasaFondi(QString::fromLatin1(c.testo)), c.giorno) << c.testo;
}

TEST(SaldiCsv, InstalmentsGoToTheRowsTheValuationGatheredThemFor)
{
    ImpostazioniEspSaldi imp;
    imp.attiva = true;
    imp.causali0 = QStringLiteral("VER");
    imp.causali1 = QStringLiteral("PRE");
    // This list is indexed by sheet row, while the rows to fill start one lower: prodotti[5]
    // matches righe[4].
    QVector<QString> prodotti(8);
    prodotti[5] = QStringLiteral("PA");
    prodotti[6] = QStringLiteral("PB");
    prodotti[7] = QStringLiteral("PT");
    SaldiRecenti recenti;
    recenti.inizia(imp, prodotti, d(31, 12));
    recenti.movimento({"M1", "VER", "PA", d(30, 12), 150});
    recenti.movimento({"M1", "PRE", "PA", d(30, 12), 40});
    // Closes the mandate whose movements were just passed, so it has to follow the last of them
    // and come before the next mandate's first.
    recenti.mandatoTenuto();
    recenti.movimento({"M2", "VER", "PB", d(30, 12), 70});
    recenti.mandatoTenuto();
    for (int mese = 10; mese <= 12; ++mese)          // a periodic transfer from its third month
        recenti.movimento({"M3", "PER", "PT", d(1, mese), 25, 21});
    recenti.mandatoTenuto();

    std::vector<RigaPosizioneCsv> righe(8);
    righe[4].codice = QStringLiteral("PA");          // sheet row 5
    righe[5].codice = QStringLiteral("PC");          // row 6 placed anew since the valuation: nothing
    righe[6].codice = QStringLiteral("PT");
    // An amount is added if the row still holds the product it was gathered for. Sheet row 6 was
    // PB and is now PC, so the 70 is not given to the wrong product. The last row is sheet row 8,
    // past the end of the eight entries, and must be left at zero without reading beyond them.
    AggiungiRateCsv(righe, prodotti, recenti);
    struct Atteso {
        size_t i;
        double pac, rid, trasferimento;
    };
    for (const Atteso& a : {Atteso{4, 150, 40, 0}, Atteso{5, 0, 0, 0}, Atteso{6, 0, 0, 25}, Atteso{7, 0, 0, 0}}) {
        EXPECT_DOUBLE_EQ(righe[a.i].pac, a.pac) << a.i;
        EXPECT_DOUBLE_EQ(righe[a.i].rid, a.rid) << a.i;
        EXPECT_DOUBLE_EQ(righe[a.i].trasferimento, a.trasferimento) << a.i;
    }
}

TEST(SaldiCsvFile, AReadOnlyFileIsToldAndKept)
{
    // Permissions don't stop the superuser, so the write would succeed and the test would fail for
    // no fault of the code.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes over read-only files";
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("Saldi.csv"));
    ASSERT_TRUE(ScriviFileSaldiCsv(f, "vecchio\r\n").ok);
    ASSERT_TRUE(QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const Esito e = ScriviFileSaldiCsv(f, "nuovo\r\n");
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, QStringLiteral("Il file ") + f + QString::fromUtf8(" è in uso"));
    QFile letto(f);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    // The failed write must leave the earlier content whole, neither emptied nor partly
    // overwritten.
    EXPECT_EQ(letto.readAll(), "vecchio\r\n");
}

TEST(SaldiCsvFile, AFileThatCannotBeReplacedIsToldAndKept)
{
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("Saldi.csv"));
    ASSERT_TRUE(ScriviFileSaldiCsv(f, "vecchio\r\n").ok);
    // Writing over an existing file is the normal case and must replace the content, not append to
    // it.
    ASSERT_TRUE(ScriviFileSaldiCsv(f, "nuovo\r\n").ok);
    QFile letto(f);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto.readAll(), "nuovo\r\n");
    // A folder in the file's place cannot be replaced by a file.
    const QString cartella = dir.filePath(QStringLiteral("Occupato.csv"));
    ASSERT_TRUE(QDir().mkdir(cartella));
    const Esito e = ScriviFileSaldiCsv(cartella, "x");
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, QStringLiteral("Il file ") + cartella + QString::fromUtf8(" è in uso"));
    // The message is worded for the user, while the error text carries a number in front of its
    // detail.
    EXPECT_TRUE(e.errore.startsWith(QStringLiteral("70: ")));
    EXPECT_TRUE(QFileInfo(cartella).isDir());
}

} // namespace
} // namespace vestra::test
