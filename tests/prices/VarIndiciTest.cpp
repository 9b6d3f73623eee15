// The unit-value variation: the work table (which products, which values,
// which days), the window's opening period, sort and checks, the statistics
// program, and the unit-value export of the entry window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "prices/EsportaIndici.h"
#include "prices/VariazioniIndici.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloStorico.h"
#include "prices/ui/ModelloVariazioni.h"
#include "prices/ui/VarIndici.h"
#include "support/TestEnv.h"
#include "support/Tasti.h"

namespace vestra::test {
namespace {

// Takes day, month and year in the order the tests write them and turns them round for QDate. The
// int result is the form in which days are bound to IndData and compared with the rows.
int d(int g, int m, int a)
{
    return int(dayNumber(QDate(a, m, g)));
}

// Each test starts from newly created databases with a fixed today, 15/06/2025. Several
// expectations rest on that day: 16/06/2025 is refused as tomorrow, and the history panel shows a
// value 50 days ahead but not one at 150.
class VariazioniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.valid());
        ASSERT_TRUE(env.start());
        ASSERT_TRUE(CreaDatabaseMancanti());
        if (!statoCore().gfDbDatiAperto)
            ApriDataBase(nullptr);
        msgbox_script::enable();
        msgbox_script::clear();
        fissaOggi(QDate(2025, 6, 15));
        // Three categories, of which only TIT has type T. Products get FON unless a test says
        // otherwise, and T1 is the one put in TIT.
        esegui("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('FON', 'N'), ('TIT', 'T'), ('AZI', 'N')");
        // The list type is spelled in lower case on purpose: it must select its own category, TIT,
        // while "TUTTO" in capitals selects the ordinary products.
        esegui("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('tutto', 'TIT')");
    }
    void TearDown() override
    {
        // The windows go first, while the database and the settings they work on are still there;
        // the database is closed last.
        w.reset();
        g.reset();
        ImpostaCartellaStatistiche(QString());
        fissaOggi(QDate());
        msgbox_script::clear();
        msgbox_script::enable(false);
        // The settings are global to the process, so the entry a test may have set is put back for
        // the next one.
        modificaImpostazioni().gasTipoEC[10] = QStringLiteral("TUTTO");
        ChiudiDataBase();
    }
    // Runs one statement with bound values. A failed ASSERT leaves only this helper, not the test
    // that called it; the failure is recorded and the test goes on.
    static void esegui(const char* sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql), binds)) << sql << ": " << db().lastError().toStdString();
    }
    // Adds a product together with its ordering row on day 2. Without that row the variation table
    // does not list the product, as N1 shows in the first test. The value on day 2 is not a price
    // and must never be used as one.
    static void prodotto(const char* codice, const char* moneta = "EUR", const char* categoria = "FON",
                         int noIndici = 0, const char* descrizione = nullptr)
    {
        esegui("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria) VALUES (?, ?, ?, ?, ?)",
               {QString::fromLatin1(codice),
                descrizione ? QString::fromUtf8(descrizione) : QStringLiteral("PRODOTTO ") + QString::fromLatin1(codice),
                QString::fromLatin1(moneta), noIndici, QString::fromLatin1(categoria)});
        esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES (?, 2, 1, ?, 0)",
               {QString::fromLatin1(codice), QString::fromLatin1(moneta)});
    }
    // Stores v in both value columns. A null QVariant as moneta leaves the currency NULL, which
    // the export test uses to get an empty currency field.
    static void valore(const char* codice, int giorno, double v, const QVariant& moneta = QStringLiteral("EUR"))
    {
        esegui("INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore, IndMoneta) VALUES (?, ?, ?, ?, ?)",
               {QString::fromLatin1(codice), giorno, v, v, moneta});
    }
    // The usual request: all of February 2025, from the 1st to the 28th. Tests change single
    // fields of the copy they get.
    static RichiestaVariazioni richiesta(const QString& tipo = QString())
    {
        RichiestaVariazioni r;
        r.tipoElenco = tipo;
        r.inizio = d(1, 2, 2025);
        r.fine = d(28, 2, 2025);
        return r;
    }
    // Reads the codes from the work table that the last CalcolaVariazioni filled, so that call
    // must come first.
    static QStringList codici(const QString& campo = QStringLiteral("VCodice"), bool asc = true)
    {
        QStringList c;
        for (const RigaVariazione& r : OrdinaVariazioni(campo, asc))
            c << r.codice;
        return c;
    }
    // Looks one product up in the work table. A missing code is reported as a failure and gives a
    // default row, so the checks that follow still run instead of crashing.
    static RigaVariazione riga(const QString& codice)
    {
        for (const RigaVariazione& r : OrdinaVariazioni(QStringLiteral("VCodice"), true))
            if (r.codice == codice)
                return r;
        ADD_FAILURE() << "no row " << codice.toStdString();
        return {};
    }
    // Insert the products and values before calling this: the window reads the table and works out
    // its opening period when it is built and shown.
    void apriFinestra()
    {
        w = std::make_unique<VarIndici>();
        ASSERT_TRUE(w->tabellaAperta());
        w->show();
        QCoreApplication::processEvents();
    }
    // primo is the day box of a date, followed by its month and year boxes: 1 for the start of the
    // period, 4 for its end.
    QString dataFinestra(int primo) const
    {
        return w->Txt(primo)->text() + QLatin1Char('/') + w->Txt(primo + 1)->text() + QLatin1Char('/')
               + w->Txt(primo + 2)->text();
    }

    // Declared before the windows, so it is destroyed after them even if TearDown did not release
    // them.
    TestEnv env;
    std::unique_ptr<VarIndici> w;
    std::unique_ptr<GesIndici> g;
};

TEST_F(VariazioniTest, ListTypeStateAndCurrencyChooseTheProducts)
{
    prodotto("F1");
    prodotto("F2", "USD");
    prodotto("F3", "");
    prodotto("T1", "EUR", "TIT");
    prodotto("C1", "EUR", "FON", 2);
    prodotto("X1", "EUR", "NOCAT");   // no such category
    // Inserted by hand rather than with prodotto(), because this product must have no ordering
    // row. N1 is in none of the expected lists below.
    esegui("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria) VALUES ('N1', 'SENZA', 'EUR', 0, 'FON')");
    struct Caso {
        const char* tipo;
        bool chiusi, valuta;
        QStringList attesi;
    };
    // C1, with NoIndici 2, appears only when chiusi is set, and then alone. X1 appears nowhere
    // because its category does not exist. With valuta set F2 remains, the only product in a
    // currency other than the euro.
    const Caso casi[] = {
        {"", false, false, {"F1", "F2", "F3"}},
        {"TUTTO", false, false, {"F1", "F2", "F3"}},
        {"TUTTI", false, false, {"F1", "F2", "F3"}},
        {"tutto", false, false, {"T1"}},       // the case counts: a list type of its own
        {"NESSUNO", false, false, {}},
        {"' OR 1=1 --", false, false, {}},     // a value, never SQL
        {"", false, true, {"F2"}},            // blank currency is the euro
        {"", true, false, {"C1"}},
    };
    // Every pass recalculates over the same products. Rows left from the pass before would show,
    // for example T1 in the empty NESSUNO list that follows it.
    for (const Caso& c : casi) {
        RichiestaVariazioni r = richiesta(QString::fromLatin1(c.tipo));
        r.chiusi = c.chiusi;
        r.valuta = c.valuta;
        const EsitoVariazioni e = CalcolaVariazioni(r);
        ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
        EXPECT_EQ(codici(), c.attesi) << c.tipo << " chiusi " << c.chiusi << " valuta " << c.valuta;
        EXPECT_EQ(e.righe, c.attesi.size());
    }
}

TEST_F(VariazioniTest, ValuesComeFromTheRowUsedAndItsDayIsMarked)
{
    prodotto("A");   // a value on the start day
    valore("A", d(1, 2, 2025), 10);
    // A has values on both days asked, so nothing is marked: (12 - 10) / 10 gives 20 per cent.
    valore("A", d(28, 2, 2025), 12);
    prodotto("B");   // an older one
    valore("B", d(20, 1, 2025), 20);
    // Neither day asked has a value for B, so the last one before each is taken: 20 from 20/01 for
    // the start and 15 from 27/02 for the end. (15 - 20) / 20 gives -25 per cent, and both days
    // are marked.
    valore("B", d(27, 2, 2025), 15);
    prodotto("C");   // only later values
    // Nothing on or before 01/02 exists for C, so the start falls forward to its first later
    // value, 5 on 10/02, and is marked. The end takes the 20/02 value.
    valore("C", d(10, 2, 2025), 5);
    valore("C", d(20, 2, 2025), 6);
    prodotto("H");   // typed by hand
    // The only usable row of H serves both ends, so old and new value are 101 and both days are
    // marked as different from those asked.
    valore("H", 109574, 101);
    prodotto("Z");   // a start value that rounds to 0
    // 0.001 becomes 0 in the work table. The percentage then has no base to divide by and is given
    // as 0 although the end value is 3.
    valore("Z", d(1, 2, 2025), 0.001);
    valore("Z", d(28, 2, 2025), 3);
    ASSERT_TRUE(CalcolaVariazioni(richiesta()).esito.ok);

    const RigaVariazione a = riga(QStringLiteral("A"));
    EXPECT_EQ(a.dataVecchio, d(1, 2, 2025));
    EXPECT_FALSE(a.vecchioAltraData);
    EXPECT_FALSE(a.nuovoAltraData);
    EXPECT_DOUBLE_EQ(a.percento, 20);

    const RigaVariazione b = riga(QStringLiteral("B"));
    EXPECT_EQ(b.dataVecchio, d(20, 1, 2025));
    EXPECT_TRUE(b.vecchioAltraData);
    EXPECT_EQ(b.dataNuovo, d(27, 2, 2025));
    EXPECT_TRUE(b.nuovoAltraData);
    EXPECT_DOUBLE_EQ(b.percento, -25);

    const RigaVariazione c = riga(QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(c.vecchio, 5);
    EXPECT_EQ(c.dataVecchio, d(10, 2, 2025));
    EXPECT_TRUE(c.vecchioAltraData);
    EXPECT_EQ(c.dataNuovo, d(20, 2, 2025));

    const RigaVariazione h = riga(QStringLiteral("H"));
    EXPECT_DOUBLE_EQ(h.vecchio, 101);
    EXPECT_EQ(h.dataVecchio, 109574);
    EXPECT_EQ(h.dataNuovo, 109574);
    EXPECT_TRUE(h.vecchioAltraData && h.nuovoAltraData);

    const RigaVariazione z = riga(QStringLiteral("Z"));
    EXPECT_DOUBLE_EQ(z.vecchio, 0);
    EXPECT_DOUBLE_EQ(z.percento, 0);   // no division by zero

    // The ordering rows are still there: valuing never removed them.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndData = 2")).toInt(), 5);

    // The list's colours follow the days asked.
    ModelloVariazioni m;
    // The model needs the days asked as well as the rows, since it compares each row's own days
    // with them to choose the colours. The rows must be in code order, because the checks below
    // address them by position: A is 0, B is 1 and Z is 4.
    m.imposta(OrdinaVariazioni(QStringLiteral("VCodice"), true), d(1, 2, 2025), d(28, 2, 2025), QStringLiteral("EUR"));
    const int rb = 1;   // A, B, C, H, Z
    ASSERT_EQ(m.righe().at(rb).codice, QStringLiteral("B"));
    EXPECT_EQ(m.colore(rb, ModelloVariazioni::ColVecchio), ModelloVariazioni::kColoreAltraData);
    EXPECT_EQ(m.colore(rb, ModelloVariazioni::ColDataVecchio), QColor(Qt::black));
    EXPECT_EQ(m.colore(0, ModelloVariazioni::ColDataVecchio), QColor(Qt::white));   // the day asked: not shown
    // The sign chooses the colour: B at -25 is red, A at 20 is green, and Z at 0 is white.
    EXPECT_EQ(m.colore(rb, ModelloVariazioni::ColPercento), QColor(0xFF, 0, 0));
    EXPECT_EQ(m.colore(0, ModelloVariazioni::ColPercento), QColor(0, 0x80, 0));
    EXPECT_EQ(m.colore(4, ModelloVariazioni::ColPercento), QColor(Qt::white));
    // A is in EUR, the same currency that was passed to imposta, so its currency cell is white.
    EXPECT_EQ(m.colore(0, ModelloVariazioni::ColMoneta), QColor(Qt::white));
}

TEST_F(VariazioniTest, AnInvalidEndListsTheProductsWithZeroValues)
{
    prodotto("A");
    valore("A", d(1, 2, 2025), 10);
    RichiestaVariazioni r = richiesta();
    // Without an end day the calculation still succeeds and lists the product, but even the value
    // stored on the start day is not read: the old value is 0.
    r.fine.reset();
    ASSERT_TRUE(CalcolaVariazioni(r).esito.ok);
    const RigaVariazione a = riga(QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(a.vecchio, 0);
    EXPECT_EQ(a.dataNuovo, 0);
}

TEST_F(VariazioniTest, LatestDayIgnoresOrderingAndHandTypedRows)
{
    prodotto("A");
    valore("A", 109574, 5);
    // Only the row on day 2 and the one on 109574 exist so far. Neither counts as a day with
    // values, so the limit passed in comes back unchanged.
    EXPECT_EQ(UltimoGiornoConIndici(d(15, 6, 2025)), d(15, 6, 2025));
    valore("A", d(31, 5, 2025), 5);
    valore("A", d(20, 6, 2025), 5);   // after today
    // 20/06 lies beyond the limit of 15/06, so the answer is the latest day up to it, 31/05.
    EXPECT_EQ(UltimoGiornoConIndici(d(15, 6, 2025)), d(31, 5, 2025));
}

TEST_F(VariazioniTest, OpeningPeriodSortAndClosing)
{
    prodotto("A");
    valore("A", d(1, 1, 2025), 10);
    valore("A", d(31, 5, 2025), 11);
    prodotto("B");
    valore("B", d(1, 1, 2025), 10);
    valore("B", d(31, 5, 2025), 9);
    // This entry is the list type the window opens with; it also ends the window title.
    modificaImpostazioni().gasTipoEC[10] = QStringLiteral("TUTTO");
    apriFinestra();
    // The end is the latest day with values, 31/05, and the start is two months earlier. No value
    // is stored on 31/03, so the ones from 01/01 are used: A goes from 10 to 11, +10 per cent, and
    // B from 10 to 9, -10 per cent.
    EXPECT_EQ(dataFinestra(1), QStringLiteral("31/03/2025"));
    EXPECT_EQ(dataFinestra(4), QStringLiteral("31/05/2025"));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral("VARIAZIONE DEGLI INDICI   -  TUTTO")));
    ASSERT_EQ(w->modello()->rowCount(), 2);
    EXPECT_EQ(w->modello()->righe().at(0).codice, QStringLiteral("A"));   // "% VAR" descending

    // A left click on "% VAR": ascending; a second one asks nothing.
    const int prima = w->interrogazioni();
    // Row -1 stands for the header. The counter was read after opening, which queries too, so only
    // the clicks are measured: the first adds one query, and the second, asking for the order
    // already shown, adds none.
    w->rilascioCella(-1, ModelloVariazioni::ColPercento, Qt::LeftButton);
    EXPECT_EQ(w->modello()->righe().at(0).codice, QStringLiteral("B"));
    EXPECT_EQ(w->interrogazioni(), prima + 1);
    w->rilascioCella(-1, ModelloVariazioni::ColPercento, Qt::LeftButton);
    EXPECT_EQ(w->interrogazioni(), prima + 1);

    // Set before the window is closed, because closing it is what writes the session's period to
    // the server settings file.
    sessione().giPeriodo = 2;
    w->reject();
    EXPECT_EQ(LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("PeriodoVI")),
              QStringLiteral("2"));
}

TEST_F(VariazioniTest, TwoMonthsBackStopsAtTheMonthsLastDay)
{
    prodotto("A");
    valore("A", d(30, 4, 2025), 10);
    apriFinestra();
    // Two months before 30/04 would be 30/02, which does not exist, so the day drops to 28, the
    // last of February 2025.
    EXPECT_EQ(dataFinestra(1), QStringLiteral("28/02/2025"));
    EXPECT_EQ(dataFinestra(4), QStringLiteral("30/04/2025"));
}

TEST_F(VariazioniTest, FieldChecks)
{
    prodotto("A");
    valore("A", d(31, 5, 2025), 10);
    apriFinestra();
    struct Caso {
        int campo;
        QString g, m, a;
        int errore;
    };
    // campo is the box being left and errore the box reported, 0 meaning accepted. Day and month
    // are checked for range on their own, the whole date only at the year box: 31/02/2024 fails
    // there because that February has 29 days, and 31/04/2025 because April has 30. The start is
    // required, while the end may be blank and a day of 0 counts as blank. Today itself,
    // 15/06/2025, is still accepted.
    const Caso casi[] = {
        {1, "0", "02", "2025", 1},  {1, "32", "02", "2025", 1}, {1, "", "02", "2025", 1},
        {2, "01", "13", "2025", 2}, {3, "31", "02", "2024", 3}, {3, "16", "06", "2025", 3},   // tomorrow
        {3, "01", "01", "1949", 3}, {3, "15", "06", "2025", 0},
        {4, "", "", "", 0},         {4, "0", "", "", 0},        {4, "32", "", "", 4},
        {5, "01", "13", "", 5},     {6, "", "", "", 0},         {6, "31", "04", "2025", 6},
    };
    for (const Caso& c : casi) {
        // Boxes 1 to 3 hold the start and 4 to 6 the end, so the date is typed into the group the
        // checked box belongs to.
        const int primo = c.campo <= 3 ? 1 : 4;
        w->Txt(primo)->setText(c.g);
        w->Txt(primo + 1)->setText(c.m);
        w->Txt(primo + 2)->setText(c.a);
        EXPECT_EQ(w->ControllaCampoVariazione(c.campo), c.errore) << c.campo << " " << c.g.toStdString() << "/"
                                                                  << c.m.toStdString() << "/" << c.a.toStdString();
    }
    w->Txt(1)->setText(QStringLiteral("31"));
    w->Txt(2)->setText(QStringLiteral("02"));
    w->Txt(3)->setText(QStringLiteral("2024"));
    msgbox_script::clear();
    // ErroreVariazione takes no argument and reports what the check before it found, so this call
    // has to come first.
    ASSERT_EQ(w->ControllaCampoVariazione(3), 3);
    w->ErroreVariazione();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("DATA INDICE ERRATA")});
}

TEST_F(VariazioniTest, CtrlRAfterARefusedDateGivesBackWhatTheBoxHeldBefore)
{
    struct Caso {
        int casella;
        const char* rifiutato;
        Qt::Key uscita;
    };
    // A wrong month moves on to the year by itself: one message, for the
    // month, not one more for the date and the day as the focus comes back.
    const Caso casi[] = {
        {1, "0", Qt::Key_Tab}, {1, "0", Qt::Key_Return}, {1, "32", Qt::Key_Tab}, {2, "13", Qt::Key_Tab}};
    // Each case opens a new window, so neither the text nor the undo state of a box carries over
    // from the case before.
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("box %1 key %2").arg(c.casella).arg(int(c.uscita)).toStdString());
        apriFinestra();
        // The keys and the focus changes reach the boxes only in an active window.
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(prova::attivata(w.get()));
        const prova::CtrlRDopoRifiuto r = prova::ctrlRDopoRifiuto(w->Txt(c.casella), nullptr, c.rifiutato, c.uscita);
        // Guards the check below: if the box had held the refused text from the start, getting it
        // back would prove nothing.
        EXPECT_NE(r.prima, QString::fromLatin1(c.rifiutato));
        EXPECT_EQ(r.dopo, r.prima);
        w.reset();
    }
}

TEST_F(VariazioniTest, StatisticsProgramGetsOneArgumentFromTheProgramFolder)
{
    // The fields are joined with bars, with a fixed 0 after the operator and a bar at the end as
    // well.
    EXPECT_EQ(ArgomentoStatistiche(QStringLiteral("OP1"), 600, 450, QStringLiteral("X1")),
              QStringLiteral("OP1|0|600|450|X1|"));
    const QString cartella = env.root() + QStringLiteral("/programma");
    ASSERT_TRUE(QDir().mkpath(cartella));
    EXPECT_FALSE(AvviaStatistiche(cartella, QStringLiteral("OP1"), 600, 450, QStringLiteral("X1")));   // missing
    const QString uscita = cartella + QStringLiteral("/argomenti.txt");
    const QString stub = cartella + QStringLiteral("/TESKARON.exe");
    {
        // The inner block closes the script before it is started; otherwise its text might still
        // be in the buffer and not on disk.
        QFile f(stub);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The stub writes the number of arguments and then the first one. The leading "1|" in the
        // expected text therefore proves that everything arrived as a single argument.
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\n").arg(uscita).toUtf8());
    }
    QFile::setPermissions(stub, QFile::permissions(stub) | QFileDevice::ExeOwner);
    // The program exists by now, so this refusal comes from the blank product code alone.
    EXPECT_FALSE(AvviaStatistiche(cartella, QStringLiteral("OP1"), 600, 450, QStringLiteral("  ")));   // no code
    ASSERT_TRUE(AvviaStatistiche(cartella, QStringLiteral("OP1"), 600, 450, QStringLiteral("X1")));
    // The program runs on its own after the start. Waiting for the full text, not just for the
    // file, avoids reading it half written.
    prova::finche([&uscita] {
        QFile scritto(uscita);
        return scritto.open(QIODevice::ReadOnly) && scritto.readAll() == "1|OP1|0|600|450|X1|";
    });
    QFile f(uscita);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("1|OP1|0|600|450|X1|"));

    // The window says so when the program is missing.
    prodotto("A");
    valore("A", d(31, 5, 2025), 10);
    // The stub lies in the "programma" folder below, so in this folder the program is missing.
    ImpostaCartellaStatistiche(env.root());
    apriFinestra();
    // The release on a row is what sets the clicked product; the statistics command works on that
    // product.
    w->rilascioCella(0, 0, Qt::LeftButton);
    ASSERT_EQ(w->ProdottoCliccato(), QStringLiteral("A"));
    msgbox_script::clear();
    w->AvviaStatisticheProdotto();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Il programma delle STATISTICHE non esiste")});
}

TEST_F(VariazioniTest, HistoryPanelAndSearchField)
{
    prodotto("AA1");
    valore("AA1", d(10, 1, 2025), 1);
    prodotto("AB2");
    valore("AB2", d(10, 1, 2025), 1);
    valore("AB2", d(20, 1, 2025), 2);
    valore("AB2", 109574, 9);
    valore("AB2", d(15, 6, 2025) + 50, 3);
    valore("AB2", d(15, 6, 2025) + 150, 4);
    apriFinestra();
    // The opening order goes by percentage and not by code, so the row of AB2 is looked up.
    const int rigaAB2 = w->modello()->righe().at(0).codice == QLatin1String("AB2") ? 0 : 1;
    w->rilascioCella(rigaAB2, 0, Qt::LeftButton);
    w->VisualizzaStoricoProdotto();
    EXPECT_TRUE(w->Picture2()->isVisible());
    EXPECT_EQ(w->lbProdDes()->text(), QStringLiteral(" AB2 - PRODOTTO AB2"));
    // The ordering row on day 2, the hand-typed 109574 and the value 150 days ahead are left out.
    // Of the six rows stored for AB2, three remain.
    ASSERT_EQ(w->modelloStorico()->rowCount(), 3);   // 50 days ahead, 20/01, 10/01
    EXPECT_EQ(w->modelloStorico()->testo(1, 1), QStringLiteral("20/01/2025"));
    // The panel opens with the newest day first; a left click on the date column turns it round,
    // so 10/01 moves to the top.
    w->ordinaStorico(1, Qt::LeftButton);
    EXPECT_EQ(w->modelloStorico()->testo(0, 1), QStringLiteral("10/01/2025"));
    w->rilascioCella(rigaAB2, 0, Qt::LeftButton);   // a release in the list hides it
    EXPECT_FALSE(w->Picture2()->isVisible());

    // The search box makes the first code beginning with the typed text current. "AB" finds AB2;
    // no code begins with "AC", and then no row stays current.
    w->Txt(7)->setText(QStringLiteral("AB"));
    EXPECT_EQ(w->tdbgVarInd()->currentIndex().row(), rigaAB2);
    w->Txt(7)->setText(QStringLiteral("AC"));
    EXPECT_FALSE(w->tdbgVarInd()->currentIndex().isValid());
}

// ---- The export of the unit-value window -----------------------------------

TEST_F(VariazioniTest, ExportWritesTheStoredValuesOfThePeriod)
{
    // The separator inside the description forces quotes around that field in the exported lines.
    prodotto("P1", "EUR", "FON", 0, "UNO; DUE");
    valore("P1", d(2, 6, 2025), 10.125);
    valore("P1", d(3, 6, 2025), 11, QVariant());
    // The two bytes are the UTF-8 form of a capital E with a grave accent. The file must hold it
    // as the single byte C8.
    prodotto("P2", "USD", "FON", 0, "CAFF\xC3\x88");
    valore("P2", d(3, 6, 2025), 1234.5, QStringLiteral("USD"));
    valore("P2", d(20, 6, 2025), 2, QStringLiteral("USD"));   // outside

    g = std::make_unique<GesIndici>(kIndiciDaMovimenti);
    ASSERT_TRUE(g->tabellaAperta());
    g->show();
    QCoreApplication::processEvents();
    g->ApriEsportazione();
    // No settings: the base folder without its separator, "ExpIndici".
    QString base = percorsi().gsCartellaBase;
    // Removes every trailing separator of either kind, as the window does, so that the file path
    // below has exactly one.
    while (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
        base.chop(1);
    EXPECT_EQ(g->CartellaEsportazione(), base);
    EXPECT_EQ(g->NomeEsportazione(), QStringLiteral("ExpIndici"));

    // Nothing in the period: the message, no file.
    const QString file = base + QStringLiteral("/ExpIndici.csv");
    // Boxes 4 to 6 hold the first day of the export and 7 to 9 the last. No value is stored in
    // 2020, and the ordering rows on day 2 lie outside as well.
    g->Txt(4)->setText(QStringLiteral("01"));
    g->Txt(5)->setText(QStringLiteral("01"));
    g->Txt(6)->setText(QStringLiteral("2020"));
    g->Txt(7)->setText(QStringLiteral("31"));
    g->Txt(8)->setText(QStringLiteral("12"));
    g->Txt(9)->setText(QStringLiteral("2020"));
    msgbox_script::clear();
    g->Esporta();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Nessun Indice da esportare")});
    EXPECT_FALSE(QFile::exists(file));
    // The panel closes after an export even when nothing was written, so it is opened again before
    // each further attempt.
    EXPECT_FALSE(g->pctExport()->isVisible());

    // A chosen file is remembered in the settings.
    const QString cartella = env.root() + QStringLiteral("/esporta");
    ASSERT_TRUE(QDir().mkpath(cartella));
    g->ApriEsportazione();
    g->FileEsportazioneScelto(cartella + QStringLiteral("/Indici2025.csv"));
    const QString ini = percorsi().gsFileIniServer;
    EXPECT_EQ(LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("EXPINDICIPATH")), cartella);
    EXPECT_EQ(LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("EXPINDICIFILE")), QStringLiteral("Indici2025"));
    g->FileEsportazioneScelto(QString());   // cancelled: kept and written back
    EXPECT_EQ(g->NomeEsportazione(), QStringLiteral("Indici2025"));

    // The period becomes 01/06 to 10/06/2025, which takes in the three early June values and
    // leaves out the one of 20/06.
    g->Txt(6)->setText(QStringLiteral("2025"));
    g->Txt(4)->setText(QStringLiteral("01"));
    g->Txt(5)->setText(QStringLiteral("06"));
    g->Txt(7)->setText(QStringLiteral("10"));
    g->Txt(8)->setText(QStringLiteral("06"));
    g->Txt(9)->setText(QStringLiteral("2025"));
    msgbox_script::clear();
    g->Esporta();
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    QFile f(cartella + QStringLiteral("/Indici2025.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end in CR LF, decimals use a comma, and there is no thousands separator or padding:
    // 1234.5 is "1234,5" and 11 stays "11". The NULL currency of the second line leaves its field
    // empty.
    const QByteArray atteso = QByteArray("Codice;Descrizione;Data;Indice;Mon;Valore\r\n"
                                         "P1;\"UNO; DUE\";02/06/2025;10,125;EUR;10,125\r\n"
                                         "P1;\"UNO; DUE\";03/06/2025;11;;11\r\n"
                                         "P2;CAFF\xC8;03/06/2025;1234,5;USD;1234,5\r\n");
    // Reading both sides as Latin-1 maps each byte to one character, so this compares the bytes
    // and still prints readable text on a failure.
    EXPECT_EQ(QString::fromLatin1(f.readAll()).toStdString(), QString::fromLatin1(atteso).toStdString());
    f.close();

    // One product only; the code is a value, never SQL.
    g->ApriEsportazione();
    g->Txt(10)->setText(QStringLiteral("P2' OR '1'='1"));
    msgbox_script::clear();
    g->Esporta();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("Nessun Indice da esportare")});

    // A folder that cannot be written: a message.
    g->ApriEsportazione();
    g->Txt(10)->clear();
    // The parent folders do not exist, so opening the file fails whatever rights the user running
    // the test has.
    g->FileEsportazioneScelto(env.root() + QStringLiteral("/manca/del/tutto/x.csv"));
    msgbox_script::clear();
    g->Esporta();
    ASSERT_EQ(msgbox_script::shownTexts().size(), 1);
    EXPECT_TRUE(msgbox_script::shownTexts().at(0).startsWith(QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE")));
}

TEST_F(VariazioniTest, ExportFileFromSettings)
{
    // With nothing set, the base folder loses its final slash and the default name is used.
    const FileEsportazioneIndici a =
        FileEsportazioneDaImpostazioni(QString(), QString(), QStringLiteral("/dati/base/"));
    EXPECT_EQ(a.percorso(), QStringLiteral("/dati/base/ExpIndici.csv"));
    // A folder from the settings is stripped of its final backslash too, and takes the place of
    // the base folder, which is empty here.
    const FileEsportazioneIndici b =
        FileEsportazioneDaImpostazioni(QStringLiteral("D:\\Dati\\"), QStringLiteral("Indici2024"), QString());
    EXPECT_EQ(b.cartella, QStringLiteral("D:\\Dati"));
    EXPECT_EQ(b.nome, QStringLiteral("Indici2024"));
}

} // namespace
} // namespace vestra::test
