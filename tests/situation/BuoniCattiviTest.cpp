// The good/bad classification: class sums by hand, kind ranking, pyramid,
// team copies, classification dates and the failures that must leave the
// tables and the session as they were.
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "situation/BuoniCattivi.h"
#include "situation/PiramideBC.h"
#include "situation/TestoPdf.h"

namespace vestra::test {
namespace {

// Fixture of a calculation fed by tables: the helpers store products, mandates and movements,
// copiaSituazione() snapshots the movements into MovCliente, CalcolaBuoniCattivi() reads ctx and
// pan, and riga() returns what it wrote. The snapshot comes after the last movement a test wants
// counted, because later rows would stay in Movimenti alone.
class BuoniCattivi : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        struct C { const char* codice; const char* segno; const char* tipo; };
        for (const C& c : {C{"VER", "+", "V"}, C{"PRE", "-", "P"}, C{"SI+", "+", "T"}, C{"PM+", "+", "X"},
                           C{"CED", "-", "Y"}, C{"REI", "+", "R"}})
            run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES (?, ?, ?)", {c.codice, c.segno, c.tipo});
        // The category C<k> carries class k, so prodottoBC() can build the category code from the
        // class digit. The split shares of a class 9 product also reach their class through these
        // rows.
        for (const char* k : {"1", "2", "3", "5", "7"})
            run("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES (?, ?)", {QString("C") + k, k});
        ctx.cliente = 1;
        // The period is the whole year, so the February deposits of posizione() fall inside it and
        // need no opening row. Tests that want opening balances move dataInizio and dataMovimenti
        // forward together.
        ctx.dataSituazione = d(31, 12);
        ctx.dataInizio = d(1, 1);
        ctx.dataMovimenti = d(1, 1);
        ctx.oggi = d(31, 12);
        ctx.fileIni = dir.filePath("Vestra11PP.ini");
        // The calculation works through this session state; several tests compare both values
        // afterwards, on success and on failure, to prove that the caller gets them back.
        sessione().glCliCodice = 1;
        sessione().gsTabMovLavoro = "MovCliente";
    }

    // A product of a class in category C<class>, valued v at the situation date.
    void prodottoBC(const QString& codice, const QString& classe, double v, const QString& moneta = "EUR")
    {
        prodotto(codice, moneta, 0, "C" + classe, classe);
        // The value is dated 1 January, so it is already in force on whatever later situation date
        // a test sets.
        indice(codice, d(1, 1), v);
    }
    // A mandate of client 1 (or others) with one deposit of units.
    void posizione(const QString& mandato, const QString& prodottoCod, double quote,
                   const QList<QPair<int, int>>& titolari = {{1, 0}}, int data = 0)
    {
        // Each pair in titolari is the client on the mandate's row and the member who really holds
        // it, 0 when there is none: {9, 3} is client 9's row held by member 3.
        mandato_(mandato, prodottoCod, titolari);
        // The amount stays 1000 whatever the units, so a class sum of 200 for 10 units at 20 can
        // come from units times value and not from the amount. A data of 0 stands for 10 February.
        movimento(mandato, "VER", data ? data : d(10, 2), 1000, quote);
    }
    // Needed because the first parameter of posizione() is called mandato and hides the inherited
    // method of that name inside its body.
    void mandato_(const QString& m, const QString& p, const QList<QPair<int, int>>& t) { mandato(m, p, t); }
    // The situation's copy: every stored movement of the listed mandates.
    void copiaSituazione(const QString& filtro = QString())
    {
        // Emptied first, so a test can take the copy again without doubling its rows. The filter
        // is pasted into the SQL as written and must bring its own quotes.
        run("DELETE FROM MovCliente");
        // SELECT * pairs columns by position, so MovCliente and Movimenti must keep the same
        // columns in the same order.
        run("INSERT INTO MovCliente SELECT * FROM Movimenti" + (filtro.isEmpty() ? QString() : " WHERE " + filtro));
    }
    static QVariantMap riga()
    {
        QVariantMap m;
        QSqlQuery q = db().query("SELECT * FROM BuoniCattivi");
        // Reads the first row alone. With an empty table the map stays empty, and a missing key
        // then reads as 0 or as an empty string.
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
        return m;
    }

    // Classes 1, 2, 5, 7, a split "9" product, a closed mandate that holds
    // nothing, tiny units.
    void libroClassi()
    {
        prodottoBC("P1", "1", 10);
        prodottoBC("P2", "2", 20);
        prodottoBC("P5", "5", 10, "USD");
        cambio("USD", d(1, 1), 2);
        prodottoBC("P7", "7", 5);
        // Class 9 has no total of its own in the expected figures: its value is shared out by the
        // TabMultiPartner rows, whatever the product's own category says.
        prodotto("P9", "EUR", 0, "C2", "9");
        indice("P9", d(1, 1), 100);
        run("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('P9', 'C2', 60),"
            " ('P9', 'C5', 40)");
        prodottoBC("PX", "1", 10);
        // At 1000 a unit even 0.0004 units would be worth 0.40, so counting this mandate would
        // turn the 1050 of class 1 into 1050.40.
        prodottoBC("PT", "1", 1000);
        posizione("M1", "P1", 100);                       // 1000
        movimento("M1", "PM+", d(1, 3), 50);              // + 50 of plain amount
        // Were the 7 units taken off, class 1 would lose 70; were the amount taken off, it would
        // lose 99.
        movimento("M1", "CED", d(1, 4), 99, 7);           // a coupon moves no units
        posizione("M2", "P2", 10);                        // 200
        posizione("M5", "P5", 40);                        // 400 USD at 2 = 200
        posizione("M7", "P7", 20);                        // 100
        posizione("M9", "P9", 10);                        // 1000: 600 to class 2, 400 to class 5
        posizione("MX", "PX", 0);
        run("UPDATE Mandati SET ManChiuso = 'S' WHERE ManMandato = 'MX'");
        posizione("MT", "PT", 0.0004);                    // "0.000" units: not counted
        copiaSituazione();
    }

    ContestoBuoniCattivi ctx;
    // The panel choices handed to each run. They persist between the runs of one test, so a test
    // changes just the fields that differ for the next case.
    PannelloBuoniCattivi pan;
};

// A closed mandate counts while it still holds units, as the situation and
// the checks count it.
TEST_F(BuoniCattivi, AClosedMandateStillHoldingUnitsCounts)
{
    prodottoBC("P1", "1", 10);
    prodottoBC("P2", "2", 20);
    posizione("M1", "P1", 100);                       // 1000
    posizione("MC", "P2", 10);                        // closed, still held: 200
    run("UPDATE Mandati SET ManChiuso = 'S' WHERE ManMandato = 'MC'");
    copiaSituazione();
    const EsitoBuoniCattivi r = CalcolaBuoniCattivi(false, ctx, pan);
    ASSERT_TRUE(r.ok()) << r.esito.testo().toStdString();
    const QVariantMap m = riga();
    EXPECT_DOUBLE_EQ(m["ClaSaldo1"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(m["ClaSaldo2"].toDouble(), 200);
    // 1000 + 200; leaving out the closed mandate would give 1000.
    EXPECT_DOUBLE_EQ(m["ClaSaldoTotale"].toDouble(), 1200);
}

// A fund with no unit value stored is valued by amount, as the situation
// values it: what was put in it in the view, not its units.
TEST_F(BuoniCattivi, AFundValuedByAmountCountsItsEffectiveInvestment)
{
    // No indice() call follows for PF, and that absence is what switches the valuation from units
    // to amounts.
    prodotto("PF", "EUR", 0, "C1", "1");
    mandato_("MF", "PF", {{1, 0}});
    movimento("MF", "VER", d(10, 2), 1000, 37, 20);
    movimento("MF", "PRE", d(10, 3), 100, 4);
    copiaSituazione();
    struct Caso {
        bool netto;
        double saldo;
    };
    // Gross, 1000 paid in less 100 taken out gives 900. Net, the 20 passed as the deposit's last
    // argument also comes off: 1000 - 20 - 100 = 880. The 37 and 4 units play no part.
    for (const Caso& c : {Caso{true, 880}, Caso{false, 900}}) {
        ctx.netto = c.netto;
        ASSERT_TRUE(CalcolaBuoniCattivi(false, ctx, pan).ok());
        EXPECT_DOUBLE_EQ(riga()["ClaSaldo1"].toDouble(), c.saldo) << c.netto;
    }
}

TEST_F(BuoniCattivi, ClassSumsAndKindWeightsByHand)
{
    libroClassi();
    const EsitoBuoniCattivi r = CalcolaBuoniCattivi(false, ctx, pan);
    ASSERT_TRUE(r.ok()) << r.esito.testo().toStdString();
    EXPECT_EQ(r.righe, 1);
    const QVariantMap m = riga();
    // Indexed by class, slot 0 unused. Class 1 is 100 x 10 + 50 = 1050, class 2 is 200 + 600 =
    // 800, class 5 is 200 + 400 = 600 and class 7 is 100.
    const double atteso[10] = {0, 1050, 800, 0, 0, 600, 0, 100, 0, 0};
    for (int k = 1; k <= 9; ++k)
        EXPECT_DOUBLE_EQ(m.value(QString("ClaSaldo%1").arg(k)).toDouble(), atteso[k]) << k;
    // Fixed income here is 1050 + 800 and equity the 600 of class 5. The 100 of class 7 belongs to
    // neither but does enter the total: 1850 + 600 + 100 = 2550.
    EXPECT_DOUBLE_EQ(m["ClaSaldoFisso"].toDouble(), 1850);
    EXPECT_DOUBLE_EQ(m["ClaSaldoVaria"].toDouble(), 600);
    EXPECT_DOUBLE_EQ(m["ClaSaldoTotale"].toDouble(), 2550);
    // The kinds are ranked upwards, so slot 3 holds the heaviest: 1850 / 2550 = 72.55, then 600 /
    // 2550 = 23.53, then 100 / 2550 = 3.92. The letters O, A and P travel with their weights.
    EXPECT_EQ(m["ClaFlg3"].toString(), "O");
    EXPECT_DOUBLE_EQ(m["ClaPeso3"].toDouble(), 72.55);
    EXPECT_EQ(m["ClaFlg2"].toString(), "A");
    EXPECT_DOUBLE_EQ(m["ClaPeso2"].toDouble(), 23.53);
    EXPECT_EQ(m["ClaFlg1"].toString(), "P");
    EXPECT_DOUBLE_EQ(m["ClaPeso1"].toDouble(), 3.92);
    EXPECT_EQ(m["ClaCodici"].toString(), "1");
    EXPECT_DOUBLE_EQ(m["ClaData"].toDouble(), d(31, 12));
    EXPECT_TRUE(m["ClaSaldoPiramide"].isNull());   // print-mode fields stay empty
    // Compute-only: every kind takes part, whatever the panel said.
    EXPECT_TRUE(r.parSpuntati);
    EXPECT_TRUE(r.scadenzaTolta);
    EXPECT_EQ(sessione().glCliCodice, 1);
    EXPECT_EQ(sessione().gsTabMovLavoro, "MovCliente");
}

TEST_F(BuoniCattivi, SplitSharesTakeTheStoredSinglePrecision)
{
    prodotto("P9", "EUR", 0, "C2", "9");
    indice("P9", d(1, 1), 100);
    run("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('P9', 'C2', 33.3)");
    // A large holding is needed to see the effect: the single-precision error on 33.3 is worth
    // less than a tenth of a cent on 100000, just enough to change the third decimal.
    posizione("M9", "P9", 1000);   // 100000.00
    copiaSituazione();
    ASSERT_TRUE(CalcolaBuoniCattivi(false, ctx, pan).ok());
    // 33.3 as stored in single precision is 33.2999992..., so the share
    // rounds to 33299.999 where a double would give 33300.
    EXPECT_DOUBLE_EQ(riga()["ClaSaldo2"].toDouble(), 33299.999);
}

TEST_F(BuoniCattivi, EachMovementOfAJointMandateCountsOnce)
{
    prodottoBC("P1", "1", 10);
    posizione("MJ", "P1", 10, {{1, 0}, {2, 0}});
    // 10 + 10 units at 10 give 200. Counting once per holder would give 400, while merging rows
    // that look alike would give 100, so movements have to be told apart by more than mandate, day
    // and amount.
    movimento("MJ", "VER", d(10, 2), 1000, 10);   // same day, same mandate
    copiaSituazione();
    ASSERT_TRUE(CalcolaBuoniCattivi(false, ctx, pan).ok());
    EXPECT_DOUBLE_EQ(riga()["ClaSaldo1"].toDouble(), 200);
}

TEST_F(BuoniCattivi, KindRanking)
{
    prodottoBC("P1", "1", 10);
    prodottoBC("P5", "5", 10);
    posizione("M1", "P1", 50);
    posizione("M5", "P5", 50);
    copiaSituazione();
    struct Caso {
        bool par[3];
        const char* flg[3];     // ClaFlg1..3
        double peso[3];
        double totale;
    };
    // Each position is worth 500. In the second case the unticked fixed income leaves the total as
    // well as the ranking, so equity alone weighs 100 and the lower slots are filled with blanks.
    const Caso casi[] = {
        {{true, true, true}, {"P", "A", "O"}, {0, 50, 50}, 1000},   // equal weights: fixed income first
        {{false, true, false}, {" ", " ", "A"}, {0, 0, 100}, 500},  // only equity
    };
    for (const Caso& c : casi) {
        // The ticks are honoured because the run below is a print; a compute-only run makes every
        // kind take part.
        std::copy(std::begin(c.par), std::end(c.par), std::begin(pan.par));
        ASSERT_TRUE(CalcolaBuoniCattivi(true, ctx, pan).ok());
        const QVariantMap m = riga();
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(m[QString("ClaFlg%1").arg(j + 1)].toString(), c.flg[j]) << j;
            EXPECT_DOUBLE_EQ(m[QString("ClaPeso%1").arg(j + 1)].toDouble(), c.peso[j]) << j;
        }
        EXPECT_DOUBLE_EQ(m["ClaSaldoTotale"].toDouble(), c.totale);
    }
}

TEST_F(BuoniCattivi, MaturityTotalJoinsFixedIncomeOnceAndPyramid)
{
    prodottoBC("P3", "3", 10);
    posizione("M3", "P3", 100);   // class 3: 1000
    copiaSituazione();
    pan.totaleAScadenza = 500;
    pan.totAScade = true;
    pan.dueTotali = true;
    EsitoBuoniCattivi r = CalcolaBuoniCattivi(true, ctx, pan);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.scadenzaTolta);
    QVariantMap m = riga();
    // The maturity total is stored beside class 3, in the ClaSaldo8 field, and leaves the 1000
    // untouched. With totAScade set it is added to fixed income: 1000 + 500 = 1500.
    EXPECT_DOUBLE_EQ(m["ClaSaldo3"].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(m["ClaSaldo8"].toDouble(), 500);
    EXPECT_DOUBLE_EQ(m["ClaSaldoFisso"].toDouble(), 1500);
    EXPECT_EQ(m["ClaTotalizzato"].toInt(), 1);
    // The maturity total counts once in the pyramid too.
    EXPECT_DOUBLE_EQ(m["ClaSaldoPiramide"].toDouble(), 1500);
    EXPECT_DOUBLE_EQ(m["ClaTotP2"].toDouble(), 1500);
    EXPECT_DOUBLE_EQ(m["ClaPercP2"].toDouble(), 100);
    // The pyramid is ranked upwards too: ClaFlgP4 names the heaviest level, here level 2, and
    // ClaPesoP4 gives its weight.
    EXPECT_EQ(m["ClaFlgP4"].toInt(), 2);
    EXPECT_DOUBLE_EQ(m["ClaPesoP4"].toDouble(), 100);
    EXPECT_EQ(r.report, QStringList{"BuoCatX2T"});

    // Not summed: what class 3 holds beyond the maturity total is level 4.
    pan.totAScade = false;
    r = CalcolaBuoniCattivi(true, ctx, pan);
    ASSERT_TRUE(r.ok());
    m = riga();
    EXPECT_DOUBLE_EQ(m["ClaSaldoFisso"].toDouble(), 1000);
    // The 1000 of class 3 is divided rather than increased: 500 matches the maturity total and
    // stays on level 2, the other 1000 - 500 goes to level 4, so each has 50 per cent.
    EXPECT_DOUBLE_EQ(m["ClaTotP2"].toDouble(), 500);
    EXPECT_DOUBLE_EQ(m["ClaTotP4"].toDouble(), 500);
    EXPECT_DOUBLE_EQ(m["ClaPercP4"].toDouble(), 50);

    // No maturity total: both boxes are unticked and the single-total report runs.
    pan.totaleAScadenza = 0;
    pan.totAScade = true;
    r = CalcolaBuoniCattivi(true, ctx, pan);
    // dueTotali is still set from the first run, yet the report falls back to the single-total
    // layout: with a maturity total of 0 the ticks have no effect.
    EXPECT_TRUE(r.scadenzaTolta);
    EXPECT_EQ(riga()["ClaTotalizzato"].toInt(), 0);
    EXPECT_EQ(r.report, QStringList{"BuoCatX"});
}

TEST_F(BuoniCattivi, PrintWritesClassNamesPyramidAndPanelTexts)
{
    libroClassi();
    ScriviIni(ctx.fileIni, "BUONCATT", "NOMEBC1", "  Breve  ");
    // Name 16 shows that the names run past the nine classes. Name 2 is not in the file, and its
    // field is expected to come out empty.
    ScriviIni(ctx.fileIni, "BUONCATT", "NOMEBC16", "Sedici");
    ScriviIni(ctx.fileIni, "BUONCATT", "NOTE_", "Nota conforme");
    pan.titoloScadenza1 = "  Scad  ";
    pan.titoloMonetario1 = "  Mon  ";
    pan.ulterioreMonetario = 1500;
    // With this off, the 1500 is still printed as ClaBreveImporto, but both the summed field
    // ClaSaldo0 and the returned ulterioreMonetario are 0.
    pan.totUltMon = false;
    pan.riga04 = true;
    pan.saldo04 = 31;
    pan.titolo04a = " Saldo ";
    pan.titolo04b = " 04 ";
    const EsitoBuoniCattivi r = CalcolaBuoniCattivi(true, ctx, pan);
    ASSERT_TRUE(r.ok());
    QSqlQuery t = db().query("SELECT TCampo1, TCampo16, TCampo2 FROM PrtTesta");
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.value(0).toString(), "Breve");
    EXPECT_EQ(t.value(1).toString(), "Sedici");
    EXPECT_EQ(t.value(2).toString(), "");
    const QVariantMap m = riga();
    EXPECT_EQ(m["ClaConforme"].toString(), "Nota conforme");
    EXPECT_EQ(m["ClaNote1"].toString(), "Scad");
    // Unlike ClaNote1, which is trimmed, this title keeps its surrounding blanks.
    EXPECT_EQ(m["ClaBreveNote1"].toString(), "  Mon  ");
    EXPECT_EQ(m["ClaNote5"].toString(), "TLMBANK");
    EXPECT_EQ(m["ClaNote6"].toString(), "ST. VAL. A SCAD.");
    EXPECT_DOUBLE_EQ(m["ClaBreveImporto"].toDouble(), 1500);
    EXPECT_DOUBLE_EQ(m["ClaSaldo0"].toDouble(), 0);   // not summed
    EXPECT_DOUBLE_EQ(r.ulterioreMonetario, 0);
    // The two halves of the title are trimmed one by one and then joined with nothing between
    // them.
    EXPECT_EQ(m["Cla04Tit"].toString(), "Saldo04");
    EXPECT_DOUBLE_EQ(m["Cla04Imp"].toDouble(), 31);
    // Pyramid: 1150 / 800 / 600 / 0 over 2550.
    EXPECT_DOUBLE_EQ(m["ClaSaldoPiramide"].toDouble(), 2550);
    // Level 1 takes classes 1 and 7: 1050 + 100 = 1150, which is 45.10 per cent of 2550. Level 2
    // is the 800 of class 2 and level 3 the 600 of class 5.
    EXPECT_DOUBLE_EQ(m["ClaTotP1"].toDouble(), 1150);
    EXPECT_DOUBLE_EQ(m["ClaPercP1"].toDouble(), 45.1);
    EXPECT_DOUBLE_EQ(m["ClaPercP2"].toDouble(), 31.37);
    EXPECT_DOUBLE_EQ(m["ClaPercP3"].toDouble(), 23.53);
    // Ranked upwards, level 1 is the heaviest and sits in slot 4, while the empty level 4 falls to
    // slot 1 with weight 0.
    EXPECT_EQ(m["ClaFlgP4"].toInt(), 1);
    EXPECT_EQ(m["ClaFlgP3"].toInt(), 2);
    EXPECT_EQ(m["ClaFlgP2"].toInt(), 3);
    EXPECT_EQ(m["ClaFlgP1"].toInt(), 4);
    EXPECT_DOUBLE_EQ(m["ClaPesoP1"].toDouble(), 0);
    EXPECT_FALSE(r.parSpuntati);
}

TEST_F(BuoniCattivi, PyramidLayoutRunsOnlyWhenPresent)
{
    const QString operatore = dir.filePath("op"), generale = dir.filePath("gen");
    QDir().mkpath(operatore);
    QDir().mkpath(generale);
    run("INSERT INTO Moduli (MdKey, MdFile) VALUES ('Piramide', 'PirX.RPT')");
    // The Moduli row alone is not enough: until a layout file exists in one of the two folders,
    // just the classification report is returned.
    EXPECT_EQ(ReportBuoniCattivi(false, operatore, generale), QStringList{"BuoCatX"});
    // The stored name ends in .RPT, but the file looked for has the same base name with .vrpt. An
    // empty file will do, as the check is for presence.
    QFile f(generale + "/PirX.vrpt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The pyramid comes before the classification, and the first argument picks the two-totals
    // layout for the latter.
    EXPECT_EQ(ReportBuoniCattivi(true, operatore, generale), (QStringList{"PirX", "BuoCatX2T"}));
    EXPECT_EQ(ContaRighePiramide(), 1);
}

TEST_F(BuoniCattivi, NoClassifiedMovementLeavesTheTableEmptySilently)
{
    prodottoBC("P0", "0", 10);
    posizione("M0", "P0", 10);
    copiaSituazione();
    // A leftover row, to show that the table is emptied even when there is nothing to write;
    // otherwise the figures of an earlier run could be printed.
    run("INSERT INTO BuoniCattivi (ClaCodici) VALUES ('old')");
    const EsitoBuoniCattivi r = CalcolaBuoniCattivi(true, ctx, pan);
    EXPECT_TRUE(r.ok());
    // Having nothing to classify is a success with vuota set, so a caller has to test it besides
    // ok() before printing.
    EXPECT_TRUE(r.vuota);
    EXPECT_TRUE(r.report.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuoniCattivi"), 0);
}

TEST_F(BuoniCattivi, PyramidAndTwoTotalsLayoutsShowNamesAndFigures)
{
    if (!conPdfToText())
        GTEST_SKIP() << "pdftotext missing";
    libroClassi();
    ScriviIni(ctx.fileIni, "BUONCATT", "NOMEBC1", "Monetario breve");
    ScriviIni(ctx.fileIni, "BUONCATT", "NOMEBC5", "Azionario globale");
    pan.totaleAScadenza = 300;
    pan.titoloTotale1 = "Totale attuale";
    pan.titoloTotale2 = "Totale a scadenza";
    pan.dueTotali = true;
    // The layouts print what this run left in the tables, so it must succeed before either of them
    // is rendered.
    ASSERT_TRUE(CalcolaBuoniCattivi(true, ctx, pan).ok());
    const QString piramide = testoLayout("Piramide", dir.filePath("p.pdf"));
    // The figures are matched as printed, with a dot for thousands and a comma for decimals: 1150
    // is "1.150,00".
    for (const char* atteso : {"Monetario breve", "Azionario globale", "1.150,00", "45,10", "Totale attuale"})
        EXPECT_TRUE(piramide.contains(QLatin1String(atteso))) << atteso << "\n" << piramide.toStdString();
    const QString dueTotali = testoLayout("BuoCatX2T", dir.filePath("b.pdf"));
    for (const char* atteso : {"Monetario breve", "1.050,00", "800,00", "2.550,00", "Totale a scadenza", "72,55"})
        EXPECT_TRUE(dueTotali.contains(QLatin1String(atteso))) << atteso << "\n" << dueTotali.toStdString();
}

// Adds a team to the base fixture: client 1, whose situation is open, and member 2, whose
// movements the calculation must fetch by itself when it prints for the whole team.
class BuoniCattiviSquadra : public BuoniCattivi
{
public:
    void SetUp() override
    {
        BuoniCattivi::SetUp();
        prodottoBC("P1", "1", 10);
        posizione("M1", "P1", 10);                                 // client 1: 100
        posizione("M2", "P1", 20, {{2, 0}}, d(1, 3));             // member 2: 200
        // Member 2 is inserted before client 1, so an expected "2, 1" proves that the team's own
        // order is kept and not the numeric one.
        run("INSERT INTO Squadre (Squadra, Cliente) VALUES (7, 2), (7, 1)");
        ctx.squadra = 7;
        ctx.dataInizio = d(1, 7);       // member 2's position is an opening balance
        ctx.dataMovimenti = d(1, 7);
        // Records the visits in the order they are reported. The list grows from run to run until
        // a test clears it.
        ctx.registraVisita = [this](int c) { visite << c; };
    }
    QList<int> visite;
};

TEST_F(BuoniCattiviSquadra, MembersAreCopiedOnceInTheirOrderAndVisited)
{
    copiaSituazione("MovMandato = 'M1'");
    ctx.modoVisita = true;
    const EsitoBuoniCattivi r = CalcolaBuoniCattivi(true, ctx, pan);
    ASSERT_TRUE(r.ok()) << r.esito.testo().toStdString();
    const QVariantMap m = riga();
    EXPECT_EQ(m["ClaCodici"].toString(), "2, 1");
    // 100 from the situation's copy plus 20 units at 10 from the opening row made for member 2.
    EXPECT_DOUBLE_EQ(m["ClaSaldo1"].toDouble(), 300);
    EXPECT_EQ(visite, (QList<int>{2, 1}));
    // Compute-only without a whole-team situation: the client alone.
    visite.clear();
    ASSERT_TRUE(CalcolaBuoniCattivi(false, ctx, pan).ok());
    EXPECT_EQ(riga()["ClaCodici"].toString(), "1");
    EXPECT_DOUBLE_EQ(riga()["ClaSaldo1"].toDouble(), 100);
    // Visit mode is still on here, so the empty list shows that a compute-only run registers no
    // visits.
    EXPECT_TRUE(visite.isEmpty());
}

TEST_F(BuoniCattiviSquadra, WholeTeamSituationCountsTheUnionOnce)
{
    // The team's copy already holds member 2's opening row and client 1's
    // movements: nothing may be appended again.
    copiaSituazione("MovMandato = 'M1'");
    // Stands in for the opening row a team situation would have made: a code above 9000000, dated
    // the day before the period starts. Its 20 units count for 200; the amount of 400 does not
    // matter.
    run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovTipo)"
        " VALUES (9000001, 'M2', 'SI+', ?, 400, 20, 'S')", {d(30, 6)});
    ctx.situazioneSquadra = true;
    // Run both ways over the same copy. Appending member 2 again would make 500 instead of 300,
    // and the print's own table would hold more than its two rows.
    for (bool stampa : {false, true}) {
        const EsitoBuoniCattivi r = CalcolaBuoniCattivi(stampa, ctx, pan);
        ASSERT_TRUE(r.ok()) << r.esito.testo().toStdString();
        EXPECT_DOUBLE_EQ(riga()["ClaSaldo1"].toDouble(), 300) << stampa;
        EXPECT_EQ(riga()["ClaCodici"].toString(), "2, 1");
        if (stampa) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliBC"), 2);
        }
    }
}

// The print's copy of a team holding a mandate jointly (members 2 and 3)
// and one really held (member 3 on client 9's row): every movement once,
// with no opening row or with member 2's, whose code follows the highest
// one copied so far (member 3's later movement is not in yet).
TEST_F(BuoniCattiviSquadra, PrintCopyHoldsEachMovementOnce)
{
    struct Caso {
        const char* nome;
        int inizio;
        bool apertura;
    };
    const Caso casi[] = {{"fromTheFirstMovement", d(1, 1), false}, {"openingRowForMember2", d(1, 7), true}};
    run("INSERT INTO Squadre (Squadra, Cliente) VALUES (7, 3)");
    // posizione() does not return the movement's code, so the codes of the two first deposits are
    // read back.
    const int c1 = db().scalar("SELECT MovCodice FROM Movimenti WHERE MovMandato = 'M1'").toInt();
    const int c2 = db().scalar("SELECT MovCodice FROM Movimenti WHERE MovMandato = 'M2'").toInt();
    mandato_("MJ", "P1", {{2, 0}, {3, 0}});
    // The joint movements and the one of M3 fall after both start dates, so M2 is the one mandate
    // that can need an opening row made.
    const int cj1 = movimento("MJ", "VER", d(5, 8), 100, 1);
    const int cj2 = movimento("MJ", "VER", d(5, 8), 200, 2);   // the same day
    mandato_("M3", "P1", {{9, 3}});
    const int c3 = movimento("M3", "VER", d(1, 9), 300, 3);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        copiaSituazione("MovMandato = 'M1'");
        ctx.dataInizio = c.inizio;
        ctx.dataMovimenti = c.inizio;
        const EsitoBuoniCattivi r = CalcolaBuoniCattivi(true, ctx, pan);
        ASSERT_TRUE(r.ok()) << r.esito.testo().toStdString();
        EXPECT_EQ(r.clienti, "2, 1, 3");
        QList<int> codici;
        QSqlQuery q = db().query("SELECT MovCodice FROM MovCliBC ORDER BY MovCodice");
        while (q.next())
            codici << q.value(0).toInt();
        // From 1 July the March deposit c2 is replaced by the opening row. Its code is 9000000
        // plus the highest code copied plus one: with cj2 at 4 it would be 9000005. The February
        // deposit c1 remains because it comes with the situation's copy.
        const QList<int> attesi = c.apertura ? QList<int>{c1, cj1, cj2, c3, 9000000 + cj2 + 1}
                                             : QList<int>{c1, c2, cj1, cj2, c3};
        EXPECT_EQ(codici, attesi);
    }
}

// Two members holding one mandate: its opening position is made once,
// whichever member reaches it first.
TEST_F(BuoniCattiviSquadra, AJointMandateIsOpenedOnce)
{
    run("INSERT INTO Squadre (Squadra, Cliente) VALUES (7, 3)");
    mandato_("MJ", "P1", {{2, 0}, {3, 0}});
    movimento("MJ", "VER", d(5, 3), 100, 10);   // before the start: an opening row
    movimento("MJ", "VER", d(5, 8), 200, 20);
    copiaSituazione("MovMandato = 'M1'");
    ctx.dataInizio = d(1, 7);
    ctx.dataMovimenti = d(1, 7);
    const EsitoBuoniCattivi r = CalcolaBuoniCattivi(true, ctx, pan);
    ASSERT_TRUE(r.ok()) << r.esito.testo().toStdString();
    EXPECT_EQ(r.clienti, "2, 1, 3");
    const char* apertura = "FROM MovCliBC WHERE MovMandato = 'MJ' AND MovCodice > 9000000";
    EXPECT_GT(count(QStringLiteral("SELECT COUNT(*) ") + apertura), 0);
    // An opening may take several rows with different causals, so rows are not required to be one;
    // a repeated causal is the sign that the second holder opened the mandate again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT MovCausale) ") + apertura), 0);
    // Just the August movement is copied as it is; the March one is represented by the opening.
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliBC WHERE MovMandato = 'MJ' AND MovCodice < 9000000"), 1);
}

TEST_F(BuoniCattiviSquadra, FailedMemberCopyStopsAndGivesTheSessionBack)
{
    copiaSituazione("MovMandato = 'M1'");
    // Rejects member 2's rows alone, so the failure comes in the middle of the team copy and not
    // at its start.
    run("CREATE TRIGGER lavoro.rifiuta BEFORE INSERT ON MovCliBC WHEN NEW.MovMandato = 'M2'"
        " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    run("INSERT INTO BuoniCattivi (ClaCodici) VALUES ('old')");
    ctx.dataMovimenti = d(1, 1);   // member 2's deposit is in the period: the copy meets it
    sessione().glCliCodice = 1;
    const EsitoBuoniCattivi r = CalcolaBuoniCattivi(true, ctx, pan);
    EXPECT_EQ(r.errore, EsitoBuoniCattivi::Errore::Copia);
    EXPECT_TRUE(r.esito.messaggio.startsWith("ERRORE NELLA GENERAZIONE DEL TRANSITORIO"));
    // The old row is gone as well: after a failed copy no earlier classification is left that
    // could pass for the new one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuoniCattivi"), 0);
    EXPECT_EQ(sessione().glCliCodice, 1);
    EXPECT_EQ(sessione().gsTabMovLavoro, "MovCliente");
}

// A movement's causal is matched without regard to case; a movement whose
// causal is not on file moves nothing.
TEST_F(BuoniCattivi, CausalsMatchedAnyCaseUnknownLeftOut)
{
    prodottoBC("P1", "1", 10);
    posizione("M1", "P1", 10);                   // 100
    movimento("M1", "ver", d(1, 3), 50, 5);      // + 50
    movimento("M1", "pm+", d(1, 4), 20);         // + 20 of plain amount
    // Its 7 units would add 70 and bring the sum to 240 if an unknown causal were taken as a
    // deposit.
    movimento("M1", "ZZZ", d(1, 5), 70, 7);      // unknown: nothing
    copiaSituazione();
    const EsitoBuoniCattivi r = CalcolaBuoniCattivi(false, ctx, pan);
    ASSERT_TRUE(r.ok()) << r.esito.testo().toStdString();
    // classi is indexed by class number: 100 + 50 + 20 = 170.
    EXPECT_DOUBLE_EQ(r.classi[1], 170);
}

TEST_F(BuoniCattivi, FailureWhileWritingRollsEverythingBack)
{
    libroClassi();
    run("CREATE TRIGGER lavoro.rifiuta BEFORE INSERT ON BuoniCattivi BEGIN SELECT RAISE(ABORT, 'pieno'); END");
    const EsitoBuoniCattivi r = CalcolaBuoniCattivi(true, ctx, pan);
    EXPECT_EQ(r.errore, EsitoBuoniCattivi::Errore::Aggiornamento);
    EXPECT_EQ(r.esito.messaggio, "ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO");
    // messaggio holds the fixed text for the user, while errore carries the database's own reason,
    // here the text raised by the trigger.
    EXPECT_TRUE(r.esito.errore.contains("pieno"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM BuoniCattivi"), 0);
    EXPECT_TRUE(r.report.isEmpty());
    EXPECT_EQ(sessione().gsTabMovLavoro, "MovCliente");
}

TEST_F(BuoniCattivi, VisitModeMarksOnlyTheMovementsAfterTheDate)
{
    prodottoBC("P1", "1", 10);
    posizione("M1", "P1", 10);
    // A movement on the situation date itself belongs to the classification just printed, so it
    // must stay unmarked; marking begins the day after.
    const int sulGiorno = movimento("M1", "VER", d(30, 11), 100, 1);
    const int dopo = movimento("M1", "VER", d(5, 12), 100, 1);
    const int dopo2 = movimento("M1", "VER", d(6, 12), 100, 1);
    copiaSituazione();
    ctx.dataSituazione = d(30, 11);
    ctx.modoVisita = true;
    // Reads Movimenti and not the situation's copy, since the marks are written to the stored
    // movements.
    auto dataBc = [](int codice) {
        return db().scalar("SELECT MovDataBc FROM Movimenti WHERE MovCodice = ?", {codice});
    };

    // A failure on the second row changes nothing and is reported.
    run("CREATE TRIGGER main.rifiuta BEFORE UPDATE OF MovDataBc ON Movimenti WHEN OLD.MovCodice = " +
        QString::number(dopo2) + " BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    EsitoBuoniCattivi r = CalcolaBuoniCattivi(true, ctx, pan);
    // The classification succeeds although the dates fail: the marking has an outcome of its own
    // in esitoDate, which callers must check separately.
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.esitoDate.ok);
    EXPECT_EQ(r.esitoDate.messaggio, "ERRORE IN AGGIORNAMENTO ARCHIVIO 'MOVIMENTI'");
    // The trigger stops dopo2 alone, so an empty date on dopo shows that the marks are written
    // together or not at all.
    EXPECT_TRUE(dataBc(dopo).isNull());

    run("DROP TRIGGER main.rifiuta");
    r = CalcolaBuoniCattivi(true, ctx, pan);
    ASSERT_TRUE(r.esitoDate.ok);
    EXPECT_EQ(r.movimentiMarcati, 2);
    // The mark is the situation date, 30 November, and not the movement's own date or today's.
    EXPECT_EQ(dataBc(dopo).toInt(), d(30, 11));
    EXPECT_TRUE(dataBc(sulGiorno).isNull());

    // Outside visit mode nothing is marked.
    run("UPDATE Movimenti SET MovDataBc = NULL");
    ctx.modoVisita = false;
    ASSERT_TRUE(CalcolaBuoniCattivi(true, ctx, pan).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimenti WHERE MovDataBc IS NOT NULL"), 0);
}

} // namespace
} // namespace vestra::test
