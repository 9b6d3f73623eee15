// The movement editors' writes: the columns of a saved movement, the type
// letters, the mandate and its coupons, the simulated archive, the
// deletions, and that a failing write leaves every file as it was.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <functional>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "movements/ScritturaMovimenti.h"

namespace vestra::test {
namespace {

// Runs the save, delete and coupon functions against the database of the LookupDb fixture and
// judges them mostly by reading the tables back with SQL. A test usually seeds its rows with the
// fixture's helpers, calls one function, then compares single columns, row counts or the whole
// text of stato() taken before and after. Most tests walk a table of cases in one database, so
// unless a loop clears its rows first, a case sees what the earlier ones wrote and the order of
// the cases matters. The tests of the type letters need no database.
class ScritturaDb : public LookupDb
{
public:
    // A consistent euro movement: 10 units at 10 make the default amount of 100, and with both
    // currencies EUR the currency figures equal the euro ones. Passing another importo changes
    // both amounts but leaves the units and unit value alone.
    static ColonneMovimento colonneSemplici(const QString& mandato, int data, double importo = 100)
    {
        ColonneMovimento c;
        c.mandato = mandato;
        c.causale = QStringLiteral("002");
        c.data = data;
        c.quote = 10;
        c.monetaImp = QStringLiteral("EUR");
        c.importoMon = importo;
        c.importo = importo;
        c.monetaInd = QStringLiteral("EUR");
        c.indiceMon = 10;
        c.indice = 10;
        return c;
    }
    static QString tipo(const QString& tabella, int codice)
    {
        // The table name is put into the SQL text because a placeholder can stand only for a
        // value; the code is bound.
        return db().scalar(QStringLiteral("SELECT MovTipo FROM %1 WHERE MovCodice = ?").arg(tabella), {codice})
            .toString();
    }
    // Every row of the tables the writes touch, as text.
    static QString stato()
    {
        QStringList righe;
        // A rollback check sees only the tables named here, so a write that touches a further
        // table needs that table added to the list.
        for (const char* t : {"Movimenti", "Mandati", "Cointestatari", "Cedole", "MandatiPac", "FondiPensione", "Clienti",
                              "MovCliente"}) {
            // Sorting by the first two columns keeps the comparison of two snapshots from hanging
            // on the order in which the rows happen to be read.
            QSqlQuery q = db().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(t)));
            while (q.next()) {
                // Each line starts with its table's name, so equal values in two tables stay
                // distinct. NULL and empty text both come out as an empty field.
                QStringList campi{QLatin1String(t)};
                for (int i = 0; i < q.record().count(); ++i)
                    campi << q.value(i).toString();
                righe << campi.join(QLatin1Char('|'));
            }
        }
        return righe.join(QLatin1Char('\n'));
    }
};

TEST_F(ScritturaDb, ColumnsFromTheTypedFields)
{
    // The rate is dated 1 January and the movements 1 March, so a conversion has to fall back on
    // the latest earlier rate.
    cambio(QStringLiteral("USD"), d(1, 1, 2024), 1.25);
    struct Caso {
        const char* nome;
        // The boxes as typed, in Italian notation: the point groups thousands and the comma starts
        // the decimals, so "1.000,50" is 1000.5.
        const char *monImp, *importo, *monInd, *valore, *cambio;
        bool fisse;
        double importoEuro, indiceCmb, indiceEuro;
    };
    // Two different rates are at work. The amount of 125 USD is divided by the stored rate, 125 /
    // 1.25 = 100, although the rate box says 1. The unit value of 10 USD is divided by the box, 10
    // / 2 = 5, where the stored rate would give 8. Fixed units ignore the typed 7 and give 1, and
    // a unit value that cannot be read becomes 0 instead of refusing the save.
    const Caso casi[] = {
        {"euro throughout", "EUR", "1.000,50", "EUR", "10,5", "1", false, 1000.5, 1, 10.5},
        {"blank currencies are the euro", "", "100", "", "10", "", false, 100, 1, 10},
        {"rate 0 is stored as 1", "EUR", "100", "EUR", "10", "0", false, 100, 1, 10},
        {"rate not a number is 1", "EUR", "100", "EUR", "10", "x", false, 100, 1, 10},
        {"euro unit value whatever the rate", "EUR", "100", "EUR", "10", "2", false, 100, 2, 10},
        {"unit value in another currency", "EUR", "100", "USD", "10", "2", false, 100, 2, 5},
        {"amount in another currency", "USD", "125", "EUR", "10", "1", false, 100, 1, 10},
        {"fixed units: unit value 1", "EUR", "100", "USD", "7", "2", true, 100, 2, 1},
        {"unit value not a number", "EUR", "100", "EUR", "abc", "1", false, 100, 1, 0},
    };
    for (const Caso& c : casi) {
        CampiMovimento f;
        // The blanks around the code are there to be trimmed: the column expected below is "M1".
        f.mandato = QStringLiteral(" M1 ");
        f.data = d(1, 3, 2024);
        f.monetaImporto = QString::fromLatin1(c.monImp);
        f.importo = QString::fromLatin1(c.importo);
        f.monetaIndice = QString::fromLatin1(c.monInd);
        f.valoreQuota = QString::fromLatin1(c.valore);
        f.cambioIndice = QString::fromLatin1(c.cambio);
        f.quoteFisse = c.fisse;
        const ColonneCalcolate r = CalcolaColonne(f);
        // Stops the test here on failure, because the lines below dereference colonne.
        ASSERT_TRUE(r.colonne) << c.nome;
        EXPECT_EQ(r.colonne->mandato, QStringLiteral("M1")) << c.nome;
        EXPECT_FALSE(r.colonne->monetaImp.isEmpty()) << c.nome;
        EXPECT_NEAR(r.colonne->importo, c.importoEuro, 1e-9) << c.nome;
        EXPECT_NEAR(r.colonne->indiceCmb, c.indiceCmb, 1e-9) << c.nome;
        EXPECT_NEAR(r.colonne->indice, c.indiceEuro, 1e-9) << c.nome;
    }

    // One unreadable figure per row; campo is the number that campoErrato must then carry.
    struct Errato {
        const char *importo, *spese, *commissioni, *perc1, *perc2;
        int campo;
    };
    // The boxes left blank are accepted: the last row reports 17 for its "a" although three blank
    // boxes stand before it. A percentage is typed without its sign, so "3%" is refused.
    const Errato errati[] = {
        {"1x", "", "", "", "", 11}, {"1", "dieci", "", "", "", 12}, {"1", "", "?", "", "", 13},
        {"1", "", "", "3%", "", 16}, {"1", "", "", "", "a", 17},
    };
    for (const Errato& e : errati) {
        CampiMovimento f;
        f.importo = QString::fromLatin1(e.importo);
        f.spese = QString::fromLatin1(e.spese);
        f.commissioni = QString::fromLatin1(e.commissioni);
        f.perc1 = QString::fromLatin1(e.perc1);
        f.perc2 = QString::fromLatin1(e.perc2);
        const ColonneCalcolate r = CalcolaColonne(f);
        EXPECT_FALSE(r.colonne) << e.campo;
        EXPECT_EQ(r.campoErrato, e.campo);
    }
}

TEST(ScritturaTipi, TypeLettersOfEachSave)
{
    struct Caso {
        const char* nome;
        // Filled while the table is being built, so all the calls have already been made when the
        // loop starts comparing.
        QString ottenuto;
        const char* atteso;
    };
    const Caso casi[] = {
        {"GesMovim new, Extra", TipoGesMovim(true, true, QStringLiteral(" ")), "I"},
        {"GesMovim changed I, Extra", TipoGesMovim(true, false, QStringLiteral("I")), "I"},
        {"GesMovim changed, Extra", TipoGesMovim(true, false, QStringLiteral(" ")), "M"},
        {"GesMovim changed Y", TipoGesMovim(false, false, QStringLiteral("Y")), "Y"},
        {"GesMovim changed M, no Extra", TipoGesMovim(false, false, QStringLiteral("M")), " "},
        {"real new", TipoReale(false, true, QStringLiteral("I")), "I"},
        {"real new, Extra", TipoReale(true, true, QStringLiteral("I")), "I"},
        {"real X kept without Extra", TipoReale(false, false, QStringLiteral("X")), "X"},
        {"real V kept without Extra", TipoReale(false, false, QStringLiteral("V")), "V"},
        {"real changed, Extra", TipoReale(true, false, QStringLiteral(" ")), "M"},
        {"real loaded I, Extra", TipoReale(true, false, QStringLiteral("I")), "I"},
        {"simulated new", TipoSimulato(true, QString()), "X"},
        {"simulated X again", TipoSimulato(true, QStringLiteral("X")), "X"},
        {"simulated copy", TipoSimulato(false, QStringLiteral(" ")), "V"},
        {"simulated V again", TipoSimulato(false, QStringLiteral("V")), "V"},
        {"opening row", TipoSimulato(false, QStringLiteral("S")), "S"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(c.ottenuto, QString::fromLatin1(c.atteso)) << c.nome;
}

TEST_F(ScritturaDb, GesMovimSaveWritesMovementMandateAndClient)
{
    cliente({15, QStringLiteral("ROSSI"), {}, {}, {}, QStringLiteral("ZZZZZ")});
    cliente({16, QStringLiteral("BIANCHI"), {}, {}, {}, QStringLiteral("ZZZZZ")});
    mandato(QStringLiteral("M1"), QStringLiteral("0012"), {{15, 0}});
    movimento(QStringLiteral("M1"), QStringLiteral("002"), d(1, 1, 2024), 50);
    // Leaves a gap between the first code and 41, so that the 42 expected below can come only from
    // the highest code and not from a count of the rows.
    prossimoMovimento(41);
    movimento(QStringLiteral("M1"), QStringLiteral("002"), d(2, 1, 2024), 50);

    // A mandate that does not exist is not created: nothing is written.
    SalvataggioGesMovim s;
    s.colonne = colonneSemplici(QStringLiteral("M9"), d(5, 1, 2024));
    s.prodotto = QStringLiteral("0099");
    s.extra = true;
    s.cliente = 15;
    // Taken after the seeding, so that any difference later is the doing of the refused save.
    const QString prima = stato();
    const EsitoScrittura rifiutato = SalvaGesMovim(s);
    EXPECT_FALSE(rifiutato.esito.ok);
    EXPECT_EQ(stato(), prima);

    mandato(QStringLiteral("M9"), QStringLiteral("0012"), {{15, 0}});
    // With the mandate's modality NULL and s.piano still blank, the "00" found below must have
    // been written by the save itself.
    run(QStringLiteral("UPDATE Mandati SET ManPiano = NULL WHERE ManMandato = 'M9'"));
    const EsitoScrittura r = SalvaGesMovim(s);
    ASSERT_TRUE(r.esito.ok) << r.esito.testo().toStdString();
    EXPECT_TRUE(r.nuovo);
    EXPECT_EQ(r.codice, 42) << "the highest code plus one";
    EXPECT_EQ(tipo(QStringLiteral("Movimenti"), 42), QStringLiteral("I"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M9' AND ManProdotto = '0099'"
                                   " AND ManPiano = '00'")),
              1)
        << "the mandate takes the product, a blank modality stored as 00";
    // The save empties the category of the client it is given. Client 16 starts with the same
    // category and must keep it, which shows that the update is limited to s.cliente.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CliCategoria FROM Clienti WHERE CliCodice = 15")).toString(),
              QString());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CliCategoria FROM Clienti WHERE CliCodice = 16")).toString(),
              QStringLiteral("ZZZZZ"));

    // A change keeps the code and sets the mandate's modality.
    s.codice = 42;
    s.piano = QStringLiteral("01");
    s.extra = false;
    s.tipoCaricato = QStringLiteral("I");
    // Only the amount in currency changes, while the euro amount stays at 100: the save stores the
    // columns as handed over and does not work one out from the other.
    s.colonne.importoMon = 77;
    const EsitoScrittura r2 = SalvaGesMovim(s);
    ASSERT_TRUE(r2.esito.ok);
    EXPECT_FALSE(r2.nuovo);
    EXPECT_EQ(r2.codice, 42);
    EXPECT_EQ(tipo(QStringLiteral("Movimenti"), 42), QStringLiteral(" "));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MovImportoMon FROM Movimenti WHERE MovCodice = 42")).toDouble(), 77);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ManPiano FROM Mandati WHERE ManMandato = 'M9'")).toString(),
              QStringLiteral("01"));
}

// A mandate's product and modality are the stored keys the editor's boxes
// hold: a product or modality stored with blanks (" H03", "G002 ", " H",
// "X1 ") is written to the mandate as stored, by both saves, and never
// turned into its plain shape, which may be another row.
TEST_F(ScritturaDb, AMandateKeepsTheStoredKeysOfItsProductAndModality)
{
    cliente({15, QStringLiteral("ROSSI"), {}, {}, {}, QStringLiteral("ZZZZZ")});
    struct Caso {
        bool reale;            // SalvaReale (modality only), else SalvaGesMovim
        const char* prodotto;
        const char* piano;
    };
    // A real save carries no product, so its rows have nullptr there and the mandate must still
    // show the seeded "0012" afterwards.
    const Caso casi[] = {
        {false, " H03", " H"},
        {false, "G002 ", "X1 "},
        {true, nullptr, "X1 "},
        {true, nullptr, " H"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.reale ? "real save, " : "editor save, ") + (c.prodotto ? c.prodotto : "-") + "/"
                     + c.piano);
        // Starts each case from a fresh mandate with product "0012"; otherwise a key written by
        // the case before could pass for one written by this case.
        run(QStringLiteral("DELETE FROM Mandati"));
        mandato(QStringLiteral("M1"), QStringLiteral("0012"), {{15, 0}});
        const QString piano = QString::fromLatin1(c.piano);
        EsitoScrittura r;
        if (c.reale) {
            SalvataggioReale s;
            s.colonne = colonneSemplici(QStringLiteral("M1"), d(3, 1, 2024));
            s.piano = piano;
            s.cliente = 15;
            r = SalvaReale(s);
        } else {
            SalvataggioGesMovim s;
            s.colonne = colonneSemplici(QStringLiteral("M1"), d(3, 1, 2024));
            s.prodotto = QString::fromLatin1(c.prodotto);
            s.piano = piano;
            s.cliente = 15;
            r = SalvaGesMovim(s);
        }
        ASSERT_TRUE(r.esito.ok) << r.esito.testo().toStdString();
        // The brackets and the bar make leading and trailing blanks visible in a failure message.
        // In SQL a NULL on either side of || makes the whole text NULL, so an unset column fails
        // the comparison too.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT '[' || ManProdotto || '|' || ManPiano || ']' FROM Mandati"
                                             " WHERE ManMandato = 'M1'"))
                      .toString()
                      .toStdString(),
                  (QLatin1Char('[') + (c.prodotto ? QString::fromLatin1(c.prodotto) : QStringLiteral("0012"))
                   + QLatin1Char('|') + piano + QLatin1Char(']'))
                      .toStdString());
    }
}

// Over a loaded movement a column is worked out anew only when a box it
// depends on changed; the others are given back as read. The euro amount
// hangs on the amount, its currency, the rate and the date; the euro unit
// value on the unit value, its currency, the rate, the date and the kind of
// category. A figure retyped as it was shown counts as changed: it is the
// figure typed that is stored.
TEST_F(ScritturaDb, AColumnIsWorkedOutAnewOnlyWhenABoxItDependsOnChanged)
{
    run(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('USD')"));
    // Differs on purpose from the 1.0852 in the rate box further down, so that a result tells
    // which of the two rates it was worked out with.
    cambio(QStringLiteral("USD"), d(1, 5, 2024), 1.09371234);
    CampiMovimento caricati;
    caricati.mandato = QStringLiteral("M1");
    caricati.causale = QStringLiteral("002");
    caricati.data = d(3, 5, 2024);
    caricati.quote = 123.456789;
    caricati.monetaImporto = QStringLiteral("USD");
    // The first argument is the text shown in the box and the second the full figure behind it.
    // The text is rounded, so working out a column from 1.234,57 instead of 1234.5678 would shift
    // a stored amount nobody had touched.
    caricati.importo = TestoCifra(QStringLiteral("1.234,57"), 1234.5678);
    caricati.spese = TestoCifra(QStringLiteral("0"), 0.0);
    caricati.commissioni = TestoCifra(QStringLiteral("0"), 0.0);
    caricati.monetaIndice = QStringLiteral("USD");
    caricati.valoreQuota = TestoCifra(QStringLiteral("9,877"), 9.87654321);
    caricati.cambioIndice = TestoCifra(QStringLiteral("1,085235"), 1.0852345678901234);
    caricati.perc1 = TestoCifra(QStringLiteral("0"), 0.0);
    caricati.perc2 = TestoCifra(QStringLiteral("50"), 50.0);
    MovimentoCaricato m;
    m.campi = caricati;
    // Marker texts that no calculation could produce: finding one in the result proves that the
    // column was passed through from the loaded movement.
    for (const QString& c : ColonneMovimentoScritte())
        m.colonne.insert(c, QStringLiteral("stored ") + c);
    // A column read as NULL has to come back as NULL, not as 0 or as empty text.
    m.colonne.insert(QStringLiteral("MovIndiceMon"), QVariant());

    struct Caso {
        const char* nome;
        std::function<void(CampiMovimento&)> cambia;
        // The columns that must be worked out again after the change; every other written column
        // is expected in invariate.
        QStringList anew;
    };
    const Caso casi[] = {
        {"nothing", [](CampiMovimento&) {}, {}},
        // A causal box holds a stored key: "002 " is the twin of "002", another causal.
        {"the causal's twin with a blank", [](CampiMovimento& c) { c.causale = QStringLiteral("002 "); },
         {"MovCausale"}},
        {"amount", [](CampiMovimento& c) { c.importo = TestoCifra(QStringLiteral("2000")); },
         {"MovImportoMon", "MovImporto"}},
        {"amount retyped as shown", [](CampiMovimento& c) { c.importo = TestoCifra(QStringLiteral("1.234,57")); },
         {"MovImportoMon", "MovImporto"}},
        {"amount currency", [](CampiMovimento& c) { c.monetaImporto = QStringLiteral("EUR"); },
         {"MovMonetaImp", "MovImporto"}},
        // The euro amount comes from the day's list, the euro unit value
        // from the rate box: neither from the other.
        {"date", [](CampiMovimento& c) { c.data += 1; }, {"MovData", "MovImporto"}},
        {"rate", [](CampiMovimento& c) { c.cambioIndice = TestoCifra(QStringLiteral("1,1")); },
         {"MovIndiceCmb", "MovIndice"}},
        {"unit value", [](CampiMovimento& c) { c.valoreQuota = TestoCifra(QStringLiteral("10")); },
         {"MovIndiceMon", "MovIndice"}},
        {"unit value currency", [](CampiMovimento& c) { c.monetaIndice = QStringLiteral("EUR"); },
         {"MovMonetaInd", "MovIndice"}},
        {"fixed units", [](CampiMovimento& c) { c.quoteFisse = true; }, {"MovIndice"}},
        {"units", [](CampiMovimento& c) { c.quote = 100; }, {"MovQuote"}},
        {"fees", [](CampiMovimento& c) { c.spese = TestoCifra(QStringLiteral("5")); }, {"MovSpese"}},
        {"commissions", [](CampiMovimento& c) { c.commissioni = TestoCifra(QStringLiteral("5")); },
         {"MovCommissioni"}},
        {"percentage", [](CampiMovimento& c) { c.perc2 = TestoCifra(QStringLiteral("40")); }, {"MovPerc2"}},
        {"mandate", [](CampiMovimento& c) { c.mandato = QStringLiteral("M2"); }, {"MovMandato"}},
        {"causal", [](CampiMovimento& c) { c.causale = QStringLiteral("003"); }, {"MovCausale"}},
        {"Extra", [](CampiMovimento& c) { c.extra = true; }, {"MovTipo"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // A fresh copy each time, so that the changes of the cases do not pile up.
        CampiMovimento c = caricati;
        caso.cambia(c);
        const ColonneCalcolate r = CalcolaColonne(c, &m);
        ASSERT_TRUE(r.colonne);
        // The expected list is all the written columns less those in anew. Comparing whole lists
        // catches both a column recalculated without need and one wrongly kept. With "rate", for
        // example, everything but MovIndiceCmb and MovIndice must be there.
        QStringList attese;
        for (const QString& col : ColonneMovimentoScritte())
            if (!caso.anew.contains(col))
                attese << col;
        // The keys are compared in order, so the expected names have to be sorted first.
        attese.sort();
        EXPECT_EQ(QStringList(r.colonne->invariate.keys()), attese);
        for (auto it = r.colonne->invariate.begin(); it != r.colonne->invariate.end(); ++it)
            EXPECT_EQ(it.value(), m.colonne.value(it.key())) << it.key().toStdString();
    }
    // With no movement loaded everything is worked out, the euro amount from
    // the day's list.
    const ColonneCalcolate nuovo = CalcolaColonne(caricati);
    ASSERT_TRUE(nuovo.colonne);
    EXPECT_TRUE(nuovo.colonne->invariate.isEmpty());
    // The full figure is divided by the stored rate of 1 May, the latest before the movement's
    // date of 3 May. Neither the rounded 1.234,57 nor the rate in the box takes part.
    EXPECT_DOUBLE_EQ(nuovo.colonne->importo, 1234.5678 / 1.09371234);
}

TEST_F(ScritturaDb, DuplicateTestSkipsTheMovementItself)
{
    const int a = movimento(QStringLiteral("M1"), QStringLiteral("002"), d(1, 1, 2024), 50);
    // The last argument is the code to leave out of the search. Without it, saving a movement
    // again on its own date would report the movement as its own duplicate; 0 leaves none out.
    EXPECT_FALSE(MovimentoGiaEsistente(QStringLiteral("M1"), d(1, 1, 2024), a));
    EXPECT_TRUE(MovimentoGiaEsistente(QStringLiteral("M1"), d(1, 1, 2024), 0));
    EXPECT_FALSE(MovimentoGiaEsistente(QStringLiteral("M1"), d(2, 1, 2024), 0));
}

TEST_F(ScritturaDb, RealSaveAndItsArchiveCopy)
{
    movimento(QStringLiteral("M1"), QStringLiteral("002"), d(1, 1, 2024), 50);   // code 1
    // A copy of movement 1 already in the archive, so that the second case below has to replace a
    // row and not only add one.
    run(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovMandato, MovTipo) VALUES (1, 'M1', 'X')"));

    struct Caso {
        const char* nome;
        int codice;
        bool extra;
        const char* caricato;
        bool copia;
        int codiceAtteso;
        const char* tipoReale;
        const char* tipoCopia;   // nullptr: no copy
    };
    // The cases build on each other and must keep their order. Code 1 exists, so the new movement
    // gets 2. The simulated code 9000001 is not in Movimenti, so it is saved as a new real
    // movement with the next code, 3, and keeps its letter X. The last case goes back to code 1,
    // where Extra turns the loaded V into M.
    const Caso casi[] = {
        {"new real", 0, false, "I", true, 2, "I", "I"},
        {"X loaded, Extra left, No", 1, false, "X", true, 1, "X", "X"},
        {"simulated made real", 9000001, false, "X", false, 3, "X", nullptr},
        {"changed with Extra", 1, true, "V", false, 1, "M", nullptr},
    };
    for (const Caso& c : casi) {
        SalvataggioReale s;
        s.codice = c.codice;
        s.colonne = colonneSemplici(QStringLiteral("M1"), d(3, 1, 2024));
        s.extra = c.extra;
        s.tipoCaricato = QString::fromLatin1(c.caricato);
        s.copia = c.copia;
        s.archivio = QStringLiteral("MovCliente");
        const EsitoScrittura r = SalvaReale(s);
        ASSERT_TRUE(r.esito.ok) << c.nome << r.esito.testo().toStdString();
        EXPECT_EQ(r.codice, c.codiceAtteso) << c.nome;
        EXPECT_EQ(tipo(QStringLiteral("Movimenti"), r.codice), QString::fromLatin1(c.tipoReale)) << c.nome;
        if (c.tipoCopia) {
            EXPECT_EQ(tipo(QStringLiteral("MovCliente"), r.codice), QString::fromLatin1(c.tipoCopia)) << c.nome;
        }
    }
    // Code 3 came from the simulated movement saved with copia off, so the archive must hold
    // nothing under it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = 3")), 0);
}

TEST_F(ScritturaDb, SimulatedSavesAndCodes)
{
    struct Caso {
        const char* nome;
        const char* prima;    // rows of the archive before: "code:type,..."
        int codice;
        int codiceAtteso;
        const char* tipo;
    };
    // A new code is the highest in the archive plus one, raised by 9000000 when that highest lies
    // below this floor: 1234 gives 9001235, while 9000005 simply gives 9000006. A code that is not
    // in the archive counts as new, so 8 beside a row 5 becomes 9000006 with the letter X. A code
    // that is found is kept, and only a blank letter turns into V.
    const Caso casi[] = {
        {"empty archive", "", 0, 9000001, "X"},
        {"copies only", "1234: ", 0, 9001235, "X"},
        {"above the floor", "9000005:X", 0, 9000006, "X"},
        {"a copy changed", "5: ", 5, 5, "V"},
        {"changed again", "5:V", 5, 5, "V"},
        {"simulated kept", "9000003:X", 9000003, 9000003, "X"},
        {"opening row kept", "7:S", 7, 7, "S"},
        {"code not in the archive", "5: ", 8, 9000006, "X"},
    };
    for (const Caso& c : casi) {
        run(QStringLiteral("DELETE FROM MovCliente"));
        // Skipping empty parts lets the empty text of the first case stand for an archive without
        // rows.
        for (const QString& r : QString::fromLatin1(c.prima).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList p = r.split(QLatin1Char(':'));
            // The type is stored just as split, so the blank after the colon in "5: " reaches the
            // table as a blank letter.
            run(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovTipo) VALUES (?, ?)"), {p[0].toInt(), p[1]});
        }
        const EsitoScrittura r = SalvaSimulato(QStringLiteral("MovCliente"), c.codice,
                                               colonneSemplici(QStringLiteral("M1"), d(3, 1, 2024)));
        ASSERT_TRUE(r.esito.ok) << c.nome;
        EXPECT_EQ(r.codice, c.codiceAtteso) << c.nome;
        EXPECT_EQ(tipo(QStringLiteral("MovCliente"), r.codice), QString::fromLatin1(c.tipo)) << c.nome;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti")), 0) << c.nome << ": real table untouched";
    }
    EXPECT_FALSE(SalvaSimulato(QStringLiteral("Clienti"), 0, colonneSemplici(QStringLiteral("M1"), 1)).esito.ok)
        << "only a movement work table is an archive";
}

TEST_F(ScritturaDb, DeletingTheLastMovementOfAMandate)
{
    // The code "M" is the beginning of "M1", so a delete that matched by prefix would also take
    // the rows of the other mandate.
    mandato(QStringLiteral("M"), QStringLiteral("0012"), {{15, 0}, {16, 0}});
    mandato(QStringLiteral("M1"), QStringLiteral("0012"), {{15, 0}});
    // What is kept per mandate: coupons, plan rows, pension figures (of M and of M1).
    for (const char* m : {"M", "M1"}) {
        run(QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES (?, 1, 2, 1)"),
            {QLatin1String(m)});
        run(QStringLiteral("INSERT INTO MandatiPac (PacMandato) VALUES (?)"), {QLatin1String(m)});
        run(QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1) VALUES (?, 100)"), {QLatin1String(m)});
    }
    const int unico = movimento(QStringLiteral("M"), QStringLiteral("002"), d(1, 1, 2024), 50);
    const int altro1 = movimento(QStringLiteral("M1"), QStringLiteral("002"), d(1, 1, 2024), 50);
    const int altro2 = movimento(QStringLiteral("M1"), QStringLiteral("002"), d(2, 1, 2024), 50);
    // Copies for the only movement of M and for the first of M1; the second movement of M1 has
    // none.
    run(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovMandato) VALUES (?, 'M'), (?, 'M1')"), {unico, altro1});

    // Looks ahead without deleting: it reports whether the movement exists, whether it is the
    // mandate's last one and which mandate that is. All these calls come before the first
    // deletion, because ultimo depends on the movements still present.
    CancellazionePrevista p = PreparaCancellazione(altro1);
    EXPECT_TRUE(p.trovato);
    EXPECT_FALSE(p.ultimo) << "M1 has another movement";
    p = PreparaCancellazione(unico);
    EXPECT_TRUE(p.ultimo);
    EXPECT_EQ(p.mandato, QStringLiteral("M"));
    EXPECT_FALSE(PreparaCancellazione(999).trovato);

    // The second argument asks for the mandate to go as well, and the third names the archive
    // whose copy is to be removed.
    ASSERT_TRUE(CancellaMovimento(unico, true, QStringLiteral("MovCliente")).ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M1'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M1'")), 1);
    // The mandate's own rows go with it: a new mandate given the code later
    // would open on them. The other mandate keeps its own.
    for (const char* t : {"Cedole WHERE CeMandato", "MandatiPac WHERE PacMandato", "FondiPensione WHERE FpMandato"}) {
        // The text from the list ends in a column name, and the comparison with the mandate is
        // added here.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 = 'M'").arg(QLatin1String(t))), 0) << t;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 = 'M1'").arg(QLatin1String(t))), 1) << t;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = ?"), {unico}), 0);

    // Asked to drop a mandate that still has movements: only the movement goes.
    ASSERT_TRUE(CancellaMovimento(altro1, true).ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M1'")), 1);
    // This call named no archive, so the copy stays behind although the real movement is gone.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = ?"), {altro1}), 1);
    ASSERT_TRUE(CancellaMovimento(altro2, false).ok);
    // By now this was the last movement of M1, so only the false in the call keeps the mandate.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M1'")), 1) << "No keeps it";

    // Removes the one copy still left, that of altro1, which leaves the archive empty.
    ASSERT_TRUE(CancellaSimulato(QStringLiteral("MovCliente"), altro1).ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), 0);
}

TEST_F(ScritturaDb, CouponScheduleOfTheFirstSave)
{
    // Seeds a mandate with the terms of its coupons. A null acquisto means that the purchase is
    // not recorded yet, which is what lets the schedule be built.
    auto mandatoCedole = [](const QString& m, const QVariant& acquisto, int periodo, int unita, double cedola,
                            const QVariant& scadenza) {
        run(QStringLiteral("INSERT INTO Mandati (ManMandato, ManTipo, ManAcquistoDat, ManPeriodo, ManTipoPeriodo,"
                           " ManCedola, ManScadenza) VALUES (?, '1', ?, ?, ?, ?, ?)"),
            {m, acquisto, periodo, unita, cedola, scadenza});
    };
    // Lists a mandate's coupons by date as "date amount state", and gives empty text when there
    // are none.
    auto cedole = [](const QString& m) {
        QStringList r;
        QSqlQuery q = db().query(
            QStringLiteral("SELECT CeData, CeImporto, CeStato FROM Cedole WHERE CeMandato = ? ORDER BY CeData"), {m});
        while (q.next())
            r << QStringLiteral("%1 %2 %3")
                     .arg(dateFromDayNumber(q.value(0).toDouble()).toString(QStringLiteral("dd/MM/yyyy")))
                     .arg(q.value(1).toDouble(), 0, 'f', 2)
                     .arg(q.value(2).toInt());
        return r.join(QLatin1Char(','));
    };
    auto campo = [](const QString& m, const char* c) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = ?").arg(QLatin1String(c)), {m});
    };

    // Six-monthly, 2 %, five coupons to the maturity included.
    mandatoCedole(QStringLiteral("A"), QVariant(), 6, 2, 2, d(15, 1, 2022));
    movimento(QStringLiteral("A"), QStringLiteral("002"), d(15, 1, 2020), 10000);
    // A coupon left from before, dated day 1. It has to disappear when the schedule is rebuilt, or
    // it would head the list compared below.
    run(QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES ('A', 1, 9, 2)"));
    RicostruisciCedole(QStringLiteral("A"), d(15, 1, 2020), 10000);
    // Unit 2 counts in months: six of them from 15 January 2020 give 15 July, the first coupon
    // date after the purchase.
    EXPECT_EQ(campo(QStringLiteral("A"), "ManRata").toInt(), d(15, 7, 2020));
    EXPECT_EQ(campo(QStringLiteral("A"), "ManAcquistoDat").toInt(), d(15, 1, 2020));
    EXPECT_EQ(campo(QStringLiteral("A"), "ManAcquistoImp").toDouble(), 10000);
    // Each coupon is 2 % of 10000, that is 200. The list starts on the purchase date itself and
    // takes in the maturity, which makes five dates in steps of six months.
    EXPECT_EQ(cedole(QStringLiteral("A")),
              QStringLiteral("15/01/2020 200.00 1,15/07/2020 200.00 1,15/01/2021 200.00 1,"
                             "15/07/2021 200.00 1,15/01/2022 200.00 1"));

    // Monthly from a month's end: each step from the previous coupon date.
    mandatoCedole(QStringLiteral("B"), QVariant(), 1, 2, 1, d(30, 4, 2021));
    movimento(QStringLiteral("B"), QStringLiteral("002"), d(31, 1, 2021), 1000);
    RicostruisciCedole(QStringLiteral("B"), d(31, 1, 2021), 1000);
    // 31 January plus a month is cut to 28 February, and the next step starts from there, so it
    // reaches 28 March and not the 31st. Counting every step from the purchase date would give
    // another list. The amount is 1 % of 1000.
    EXPECT_TRUE(cedole(QStringLiteral("B")).startsWith(QStringLiteral("31/01/2021 10.00 1,28/02/2021 10.00 1,"
                                                                        "28/03/2021 10.00 1")))
        << cedole(QStringLiteral("B")).toStdString();

    // A purchase date already set: nothing changes.
    mandatoCedole(QStringLiteral("C"), d(1, 1, 2019), 6, 2, 2, d(1, 1, 2022));
    movimento(QStringLiteral("C"), QStringLiteral("002"), d(1, 1, 2020), 1000);
    RicostruisciCedole(QStringLiteral("C"), d(1, 1, 2020), 1000);
    EXPECT_TRUE(campo(QStringLiteral("C"), "ManRata").isNull());
    EXPECT_EQ(cedole(QStringLiteral("C")), QString());

    // A unit that is no unit, or no period: it ends at once, nothing set.
    mandatoCedole(QStringLiteral("D"), QVariant(), 6, 7, 2, d(1, 1, 2022));
    mandatoCedole(QStringLiteral("E"), QVariant(), -1, 2, 2, d(1, 1, 2022));
    // D has the unit 7, while E has the period -1, whose steps would lead away from the maturity
    // and never reach it.
    for (const QString& m : {QStringLiteral("D"), QStringLiteral("E")}) {
        movimento(m, QStringLiteral("002"), d(1, 1, 2020), 1000);
        RicostruisciCedole(m, d(1, 1, 2020), 1000);
        EXPECT_TRUE(campo(m, "ManRata").isNull()) << m.toStdString();
        EXPECT_EQ(cedole(m), QString()) << m.toStdString();
    }

    // A later movement than an older one: the purchase is the older date,
    // its amount not set; no coupon rate: old coupons stay.
    mandatoCedole(QStringLiteral("F"), QVariant(), 1, 3, 0, d(1, 1, 2030));
    run(QStringLiteral("INSERT INTO Cedole (CeMandato, CeData, CeImporto, CeStato) VALUES ('F', 1, 9, 2)"));
    movimento(QStringLiteral("F"), QStringLiteral("002"), d(1, 1, 2020), 1000);
    movimento(QStringLiteral("F"), QStringLiteral("002"), d(1, 6, 2021), 500);
    RicostruisciCedole(QStringLiteral("F"), d(1, 6, 2021), 500);
    // The purchase date is taken from the oldest movement and not from the date passed in. The 500
    // belongs to the later movement, so it is not recorded as the purchase amount.
    EXPECT_EQ(campo(QStringLiteral("F"), "ManAcquistoDat").toInt(), d(1, 1, 2020));
    EXPECT_TRUE(campo(QStringLiteral("F"), "ManAcquistoImp").isNull());
    // The next instalment, unlike the purchase date, is counted from the date passed in: unit 3 is
    // a year, so 1 June 2021 gives 1 June 2022.
    EXPECT_EQ(campo(QStringLiteral("F"), "ManRata").toInt(), d(1, 6, 2022));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'F'")), 1);
}

TEST_F(ScritturaDb, AFailingWriteLeavesEveryFileAsItWas)
{
    cliente({15, QStringLiteral("ROSSI"), {}, {}, {}, QStringLiteral("ZZZZZ")});
    // Has coupon terms but no purchase date, so saving a movement builds the schedule and reaches
    // the insert into Cedole that one of the cases makes fail.
    run(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManPeriodo, ManTipoPeriodo,"
                       " ManCedola, ManScadenza) VALUES ('M', '0012', '1', 6, 2, 2, ?)"),
        {d(1, 1, 2026)});
    run(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M', 15, 0)"));
    const int unico = movimento(QStringLiteral("M"), QStringLiteral("002"), d(1, 1, 2024), 50);
    run(QStringLiteral("INSERT INTO MovCliente (MovCodice, MovMandato) VALUES (?, 'M')"), {unico});
    // A trigger on a delete fires only for a row that is really deleted, so each table whose
    // delete is to fail needs a row of this mandate.
    run(QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1) VALUES ('M', 100)"));

    // No code is set, so each call saves a new movement. Only the outcome is returned, which gives
    // the three actions the same signature.
    auto salvaGes = [] {
        SalvataggioGesMovim s;
        s.colonne = colonneSemplici(QStringLiteral("M"), d(2, 1, 2024));
        s.prodotto = QStringLiteral("0012");
        s.cliente = 15;
        return SalvaGesMovim(s).esito;
    };
    auto salvaReale = [] {
        SalvataggioReale s;
        s.colonne = colonneSemplici(QStringLiteral("M"), d(2, 1, 2024));
        s.cliente = 15;
        // Without the copy the save would never write to MovCliente, and the failure of the
        // archive copy could not be provoked.
        s.copia = true;
        s.archivio = QStringLiteral("MovCliente");
        return SalvaReale(s).esito;
    };
    auto cancella = [unico] { return CancellaMovimento(unico, true, QStringLiteral("MovCliente")); };
    struct Caso {
        const char* nome;
        const char* trigger;   // the write that fails
        std::function<Esito()> azione;
    };
    // Each case relies on the one before having left nothing behind. If a failed save kept its
    // movement, unico would no longer be the last of M, and the deletes of holders, mandate and
    // pension figures would not be attempted.
    const Caso casi[] = {
        {"mandate update", "BEFORE UPDATE ON Mandati", salvaGes},
        {"coupon insert", "BEFORE INSERT ON Cedole", salvaGes},
        {"client update", "BEFORE UPDATE ON Clienti", salvaGes},
        {"client update of a real save", "BEFORE UPDATE ON Clienti", salvaReale},
        {"archive copy", "BEFORE INSERT ON MovCliente", salvaReale},
        {"holder delete", "BEFORE DELETE ON Cointestatari", cancella},
        {"mandate delete", "BEFORE DELETE ON Mandati", cancella},
        {"pension figures delete", "BEFORE DELETE ON FondiPensione", cancella},
        {"archive delete", "BEFORE DELETE ON MovCliente", cancella},
    };
    for (const Caso& c : casi) {
        const QString prima = stato();
        // RAISE(ABORT) undoes only the statement that fails and leaves an open transaction as it
        // is. The rows written earlier by the same action therefore disappear only if the function
        // itself rolls them back, and that is what this test is about.
        run(QStringLiteral("CREATE TEMP TRIGGER guasto %1 BEGIN SELECT RAISE(ABORT, 'guasto'); END")
                .arg(QLatin1String(c.trigger)));
        const Esito e = c.azione();
        // Dropped straight after the action, because the next case creates a trigger of the same
        // name and the two calls at the end must run without one.
        run(QStringLiteral("DROP TRIGGER temp.guasto"));
        EXPECT_FALSE(e.ok) << c.nome;
        // The message of the trigger proves that the action got as far as the intended write and
        // did not stop earlier for another reason.
        EXPECT_TRUE(e.errore.contains(QStringLiteral("guasto"))) << c.nome << ": " << e.testo().toStdString();
        EXPECT_EQ(stato(), prima) << c.nome;
    }
    // Without a fault the same actions go through.
    EXPECT_TRUE(salvaGes().ok);
    // The save just before gave M a second movement, so this deletion takes only unico and its
    // archive copy, and the mandate stays.
    EXPECT_TRUE(cancella().ok);
}

} // namespace
} // namespace vestra::test
