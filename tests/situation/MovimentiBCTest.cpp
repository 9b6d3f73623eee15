// Movements of a period by good/bad class: the figures of each class by
// hand, the listed products after the end, teams, percentages, and the
// session given back on every way out.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "situation/MovimentiBC.h"
#include "situation/TestoPdf.h"

namespace vestra::test {
namespace {

class MovimentiBC : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        struct C { const char* codice; const char* segno; const char* tipo; };
        // The sign gives the direction of a movement and the type its kind, so a transfer can be
        // told from a deposit even when both carry "+".
        for (const C& c : {C{"VER", "+", "V"}, C{"PRE", "-", "P"}, C{"TRI", "+", "T"}, C{"TRU", "-", "T"},
                           C{"SI+", "+", "T"}})
            run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES (?, ?, ?)", {c.codice, c.segno, c.tipo});
        // Category C1 belongs to class 1, C2 to class 2 and so on. prodottoBC() and the split in
        // libro() rely on these names.
        for (const char* k : {"1", "2", "5", "7"})
            run("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES (?, ?)", {QString("C") + k, k});
        ctx.cliente = 1;
        ctx.netto = true;
        // The calculation works through the session, so these two values are set here for
        // controllaSessione() to find again after each run.
        sessione().glCliCodice = 1;
        sessione().gsTabMovLavoro = "MovCliente";
    }
    // Puts the product in the category and class of the same number and prices it from 1 January,
    // so that it has a value on each date used in the tests.
    void prodottoBC(const QString& codice, const QString& classe, double v)
    {
        prodotto(codice, "EUR", 0, "C" + classe, classe);
        indice(codice, d(1, 1), v);
    }
    // Returns the single footer row by column name, or an empty map when nothing was printed. A
    // missing name then reads as 0 or as an empty text.
    static QVariantMap piede()
    {
        QVariantMap m;
        QSqlQuery q = db().query("SELECT * FROM PrtPiede");
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
        return m;
    }
    void controllaSessione()
    {
        EXPECT_EQ(sessione().glCliCodice, 1);
        EXPECT_EQ(sessione().gsTabMovLavoro, "MovCliente");
    }

    // dal 1/7, al 31/12.
    void libro()
    {
        prodottoBC("PA", "1", 10);
        // If the second holder were counted as well, the class 1 figures would double.
        mandato("MA", "PA", {{1, 0}, {2, 0}});                   // joint: one row per holder
        movimento("MA", "VER", d(1, 3), 1000, 100);               // before: opening 1000 (gross)
        movimento("MA", "VER", d(1, 8), 1000, 100, 10, 5);        // net 985
        movimento("MA", "VER", d(1, 8), 200, 20);                 // same day, same mandate
        prodotto("P9", "EUR", 0, "C2", "9");
        indice("P9", d(1, 1), 100);
        // The 1000 paid into P9 is shared out as 600 to class 2 and 400 to class 5, through the
        // categories C2 and C5.
        run("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('P9', 'C2', 60),"
            " ('P9', 'C5', 40)");
        mandato("M9", "P9");
        movimento("M9", "VER", d(1, 9), 1000, 10);
        prodottoBC("PS", "5", 10);
        indice("PS", d(1, 12), 12);
        mandato("MS", "PS");
        const int timbrato = movimento("MS", "VER", d(1, 7), 500, 50);
        // The deposit falls on the first day of the period, where it would count as a flow. The
        // stamp in MovDataBc makes it part of the opening balance of class 5.
        run("UPDATE Movimenti SET MovDataBc = ? WHERE MovCodice = ?", {d(1, 7), timbrato});
        prodottoBC("PZ", "7", 10);
        mandato("MZ", "PZ");
        movimento("MZ", "VER", d(1, 8), 100, 10);
        // The amounts cancel out but the units do not: 5 of the 10 remain, worth 50 with nothing
        // invested.
        movimento("MZ", "PRE", d(2, 8), 100, 5);
    }

    ContestoMovMovBC ctx;
};

TEST_F(MovimentiBC, ClassFiguresByHand)
{
    libro();
    const EsitoMovMovBC r = CalcolaMovMovBC(d(1, 7), d(31, 12), ctx);
    ASSERT_TRUE(r.ok()) << r.esito.testo().toStdString();
    ASSERT_FALSE(r.vuota);
    const QVariantMap m = piede();
    EXPECT_EQ(m["PCampo1"].toString(), "1");
    EXPECT_EQ(m["PCampo4"].toString(), "01/07/2024");
    EXPECT_EQ(m["PCampo5"].toString(), "31/12/2024");
    struct Classe { int n; double iniziale, flussi, plusMinus, finale; const char* perc; };
    // The plus/minus is the closing value less the opening and the flows: for class 1, 2200 - 1000
    // - 1185 = 15. The percentage is taken on opening plus flows, 15 / 2185 = 0,69%, and stays
    // empty where that base is 0, as in class 7, or where there is no gain.
    const Classe attese[] = {
        {1, 1000, 1185, 15, 2200, "0,69%"},     // 220 units at 10; 985 + 200 net
        {2, 0, 600, 0, 600, ""},                // 60 % of the split product
        {5, 500, 400, 100, 1000, "11,11%"},     // stamped deposit as opening; 50 units at 12 + 400
        {7, 0, 0, 50, 50, ""},                  // nothing invested, no opening
        {3, 0, 0, 0, 0, ""},
    };
    for (const Classe& c : attese) {
        // Each class takes four numbers in a row, so class 5 starts at PNumero17. Its percentage
        // is in PCampo10, five places after the class number.
        const int b = 4 * (c.n - 1);
        EXPECT_DOUBLE_EQ(m[QString("PNumero%1").arg(b + 1)].toDouble(), c.iniziale) << c.n;
        EXPECT_DOUBLE_EQ(m[QString("PNumero%1").arg(b + 2)].toDouble(), c.flussi) << c.n;
        EXPECT_DOUBLE_EQ(m[QString("PNumero%1").arg(b + 3)].toDouble(), c.plusMinus) << c.n;
        EXPECT_DOUBLE_EQ(m[QString("PNumero%1").arg(b + 4)].toDouble(), c.finale) << c.n;
        EXPECT_EQ(m[QString("PCampo%1").arg(c.n + 5)].toString(), c.perc) << c.n;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM PrtTesta"), 1);
    // Runs after the prints are checked, because a successful run must restore the session just as
    // a failed one does.
    controllaSessione();

    // On the opening balance with "V".
    ctx.percAss = "V";
    // With "V" the base is the opening balance alone: 15 / 1000 = 1,50%.
    ASSERT_TRUE(CalcolaMovMovBC(d(1, 7), d(31, 12), ctx).ok());
    EXPECT_EQ(piede()["PCampo6"].toString(), "1,50%");
    // The gross view adds fees and commissions back: no plus/minus left.
    ctx.netto = false;
    // Gross, the August deposits count in full as 1000 + 200 = 1200, so 2200 - 1000 - 1200 leaves
    // 0 and the percentage is empty.
    ASSERT_TRUE(CalcolaMovMovBC(d(1, 7), d(31, 12), ctx).ok());
    EXPECT_DOUBLE_EQ(piede()["PNumero2"].toDouble(), 1200);
    EXPECT_DOUBLE_EQ(piede()["PNumero3"].toDouble(), 0);
    EXPECT_EQ(piede()["PCampo6"].toString(), "");
}

// A fund with no unit value stored ends the period worth what was put in
// it in the view, as the situation values it: no plus/minus.
TEST_F(MovimentiBC, AFundValuedByAmountEndsAtItsEffectiveInvestment)
{
    // No price is stored for this product, so the 37 units can't be valued. The deposit is worth
    // 1000 gross, or 980 once the 20 is taken off, and the closing value must follow the same view
    // as the flow.
    prodotto("PF", "EUR", 0, "C1", "1");
    mandato("MF", "PF");
    movimento("MF", "VER", d(1, 8), 1000, 37, 20);
    struct Caso {
        bool netto;
        double finale;
    };
    for (const Caso& c : {Caso{true, 980}, Caso{false, 1000}}) {
        ctx.netto = c.netto;
        const EsitoMovMovBC r = CalcolaMovMovBC(d(1, 7), d(31, 12), ctx);
        ASSERT_TRUE(r.ok()) << r.esito.testo().toStdString();
        const QVariantMap m = piede();
        EXPECT_DOUBLE_EQ(m["PNumero2"].toDouble(), c.finale) << c.netto;
        EXPECT_DOUBLE_EQ(m["PNumero3"].toDouble(), 0) << c.netto;
        EXPECT_DOUBLE_EQ(m["PNumero4"].toDouble(), c.finale) << c.netto;
    }
}

TEST_F(MovimentiBC, LayoutShowsTheClassRows)
{
    if (!conPdfToText())
        GTEST_SKIP() << "pdftotext missing";
    libro();
    ctx.fileIni = dir.filePath("Vestra11PP.ini");
    // A name set in the ini file replaces the caption of class 5 on the page, which is why that
    // class is looked for together with its 11,11%.
    ScriviIni(ctx.fileIni, "BUONCATT", "NOMEBC5", "Azionario globale");
    const EsitoMovMovBC r = CalcolaMovMovBC(d(1, 7), d(31, 12), ctx);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.report, "MovMovBC");
    const QString testo = testoLayout(r.report, dir.filePath("m.pdf"));
    for (const char* atteso : {"Azionario globale", "01/07/2024", "2.200,00", "1.185,00", "11,11%"})
        EXPECT_TRUE(testo.contains(QLatin1String(atteso))) << atteso << "\n" << testo.toStdString();
}

TEST_F(MovimentiBC, ListedProductsJoinFromTheEndForThirtyDaysOnce)
{
    // The codes are compared as numbers: 1 stands for product "0001" and 23 for "0023". Product
    // "0002" is in neither list.
    modificaImpostazioni().gsVitaRiv = "|1|";
    modificaImpostazioni().gsBancaRete = "23|99";        // "99" after the last bar is no code
    for (const char* p : {"0001", "0023", "0099", "0002"})
        prodottoBC(p, "1", 10);
    mandato("L1", "0001");
    mandato("L23", "0023");
    mandato("L99", "0099");
    mandato("L2", "0002");
    const int al = d(31, 12);
    // This one lies on the last day, inside both the period and the thirty days that follow, so it
    // must not be copied twice.
    const int sullaFine = movimento("L1", "VER", al, 100, 10);
    // Day 30 after the end is still in and day 31 is out. The other two movements fall well within
    // the span but their products are not listed.
    const int dentro = movimento("L23", "VER", al + 30, 100, 10);
    movimento("L23", "VER", al + 31, 100, 10);
    movimento("L99", "VER", al + 5, 100, 10);
    movimento("L2", "VER", al + 5, 100, 10);
    ASSERT_TRUE(CalcolaMovMovBC(d(1, 7), al, ctx).ok());
    QList<int> codici;
    QSqlQuery q = db().query("SELECT MovCodice FROM MovMovBC ORDER BY MovCodice");
    while (q.next())
        codici << q.value(0).toInt();
    // Comparing the whole list, and not just looking for the two codes, also catches a duplicate
    // or an extra movement.
    EXPECT_EQ(codici, (QList<int>{sullaFine, dentro}));
}

TEST_F(MovimentiBC, TeamMembersInTheirOrder)
{
    prodottoBC("PA", "1", 10);
    // Each member owns one mandate of 10 units at 10, so the team closes at 3 * 100 = 300.
    for (int c : {101, 102, 103}) {
        mandato(QString("M%1").arg(c), "PA", {{c, 0}});
        movimento(QString("M%1").arg(c), "VER", d(1, 8), 100, 10);
    }
    run("INSERT INTO Squadre (Squadra, Cliente) VALUES (9, 101), (9, 102), (9, 103)");
    ctx.squadra = 9;
    const EsitoMovMovBC r = CalcolaMovMovBC(d(1, 7), d(31, 12), ctx);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(piede()["PCampo1"].toString(), "101, 102, 103");
    EXPECT_DOUBLE_EQ(piede()["PNumero4"].toDouble(), 300);
    // The team's members are not client 1, so this shows that the session's own client is back
    // after they have been worked through.
    controllaSessione();
}

TEST_F(MovimentiBC, EveryWayOutGivesTheSessionBack)
{
    libro();
    // Nothing classified in the period: no print.
    prodottoBC("P0", "0", 1);
    ContestoMovMovBC vuoto = ctx;
    vuoto.cliente = 1;
    // With class 0 on each product nothing is left to print. That is a success flagged as vuota,
    // not an error.
    run("UPDATE TabProdotti SET BuoniCattivi = '0'");
    EsitoMovMovBC r = CalcolaMovMovBC(d(1, 7), d(31, 12), vuoto);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.vuota);
    controllaSessione();
    run("UPDATE TabProdotti SET BuoniCattivi = '1' WHERE Codice <> 'P9'");
    // The split product needs its class 9 back, or the walk would have no reason to read the
    // shares and the next failure would not occur.
    run("UPDATE TabProdotti SET BuoniCattivi = '9' WHERE Codice = 'P9'");

    // A failing read in the walk: reported, nothing printed.
    run("ALTER TABLE TabMultiPartner RENAME TO Altro");
    // The shares table is out of reach under its new name, so the walk stops at P9. The report
    // name stays empty, which keeps the caller from printing.
    r = CalcolaMovMovBC(d(1, 7), d(31, 12), ctx);
    EXPECT_EQ(r.errore, EsitoMovMovBC::Errore::Aggiornamento);
    EXPECT_EQ(r.esito.messaggio, "ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO");
    EXPECT_TRUE(r.report.isEmpty());
    controllaSessione();
    run("ALTER TABLE Altro RENAME TO TabMultiPartner");

    // A failing copy.
    run("CREATE TRIGGER lavoro.rifiuta BEFORE INSERT ON MovMovBC BEGIN SELECT RAISE(ABORT, 'no'); END");
    // The trigger rejects each insert into the work table, so this run fails while copying, before
    // the walk starts. Only the start of the message is compared, which leaves room for details
    // after it.
    r = CalcolaMovMovBC(d(1, 7), d(31, 12), ctx);
    EXPECT_EQ(r.errore, EsitoMovMovBC::Errore::Copia);
    EXPECT_TRUE(r.esito.messaggio.startsWith("ERRORE NELLA GENERAZIONE DEL TRANSITORIO"));
    controllaSessione();
}

} // namespace
} // namespace vestra::test
