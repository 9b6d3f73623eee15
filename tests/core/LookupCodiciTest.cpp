// Code look-ups in the code tables and the product pickers.
#include <gtest/gtest.h>

#include "core/CodiciTabelle.h"
#include "core/StatoCore.h"
#include "core/ui/StatoFinestre.h"
#include "core/Lookup.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/kit/Kit.h"
#include "core/db/Archivi.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "support/Attese.h"
#include "support/DbPrincipale.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

using namespace vestra;

namespace {

struct LookupFixture : test::DbPrincipale {
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DbPrincipale::SetUp());
        const char* righe[][3] = {
            {"VI", "VERSAMENTO INIZIALE", "+"},
            {"NU", nullptr, "-"},
            {"LT", "ABCDEFGHIJKLMNOPQZ", "-"},   // 18 characters
        };
        for (const auto& r : righe)
            ASSERT_TRUE(db().exec("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES (?, ?, ?)",
                                  {r[0], r[1] ? QVariant(QString::fromLatin1(r[1])) : QVariant(), r[2]}));
        ASSERT_TRUE(db().exec("INSERT INTO Cedole (CeMandato) VALUES ('M1'), ('M1'), ('M2')"));
        statoCore().gsNomeTabella = "TabCausali";
    }
    void TearDown() override
    {
        ChiudiTabella();
        DbPrincipale::TearDown();
        ImpostaFinestraRicProd(nullptr);
        ImpostaFinestraGesProd(nullptr);
    }
};

} // namespace

TEST_F(LookupFixture, ByCodeAndByDescription)
{
    struct Case {
        const char* testo;
        int modo;
        const char* codice;
        const char* descrizione;
        int aperta;
    };
    const Case casi[] = {
        {"VI", 1, "VI", "VERSAMENTO INIZIALE", 1},
        {"vi", 1, "VI", "VERSAMENTO INIZIALE", 1},              // keys compare without case
        {"NU", 1, "NU", " ", 1},                                 // null description: one blank
        {"XX", 1, "", "", 9},
        {"VERSAMENTO INIZIALE", 2, "VI", "VERSAMENTO INIZIALE", 1},
        {"versamento iniziale", 2, "", "", 9},                   // the description compares with case
        {"VERSAMENTO", 2, "", "", 9},                            // a prefix is not enough
        {"ABCDEFGHIJKLMNOPQAAA", 2, "LT", "ABCDEFGHIJKLMNOPQZ", 1},  // 17 characters decide
        {"ZZZ", 2, "", "", 9},
    };
    for (const auto& c : casi) {
        const std::optional<CodiceTrovato> t = CercaCodiceTabella(QString::fromLatin1(c.testo), c.modo);
        EXPECT_EQ(t.has_value(), *c.codice != 0) << c.testo;
        EXPECT_EQ(t ? t->codice : QString(), QString::fromLatin1(c.codice)) << c.testo;
        EXPECT_EQ(t ? t->descrizione : QString(), QString::fromLatin1(c.descrizione)) << c.testo;
        EXPECT_EQ(statoCore().gyTabellaAperta, c.aperta) << c.testo;
    }
    // The table stays on the row found, for the caller's further fields.
    CercaCodiceTabella("NU", 1);
    EXPECT_EQ(grsTabella().text("Segno"), "-");
}

TEST_F(LookupFixture, DescriptionOfAChosenCode)
{
    struct Case { const char* scelto; int vuoto; bool mancante; const char* descrizione; };
    const Case casi[] = {
        {"  ", 0, false, ""}, {"", 1, true, ""}, {"VI", 0, false, "VERSAMENTO INIZIALE"}, {"QQ", 1, true, ""},
    };
    for (const auto& c : casi) {
        statoCore().gsCodiceScelto = QString::fromLatin1(c.scelto);
        const DescrizioneCodice d = CaricaDescrizioneCodice(c.vuoto);
        EXPECT_EQ(d.mancante, c.mancante) << c.scelto;
        EXPECT_EQ(d.descrizione, QString::fromLatin1(c.descrizione)) << c.scelto;
        EXPECT_EQ(statoCore().gyTabellaAperta, 0) << c.scelto;
    }
}

TEST_F(LookupFixture, PickersAndCoupons)
{
    QWidget opener;
    statoCore().gsCodiceScelto = "X";
    statoCore().gsDescrizioneScelta = "Y";
    RicercaProdotto(&opener, "Chiuso = 0", 2, 1);   // no window registered: nothing chosen
    EXPECT_EQ(statoCore().gsCodiceScelto, "");
    EXPECT_EQ(statoCore().gsDescrizioneScelta, "");
    EXPECT_EQ(statoFinestre().gfrmRiferimento, &opener);

    QString visto;
    ImpostaFinestraRicProd([&visto](int modo, const QString& sql, int chiusi) {
        visto = QStringLiteral("%1|%2|%3").arg(modo).arg(sql).arg(chiusi);
        statoCore().gsCodiceScelto = "P001";
    });
    RicercaProdotto(&opener, "Chiuso = 0", 2, 1);
    EXPECT_EQ(visto, "2|Chiuso = 0|1");
    EXPECT_EQ(statoCore().gsCodiceScelto, "P001");

    EXPECT_EQ(ApriGestioneProdotti(&opener, "P001"), 0);
    ImpostaFinestraGesProd([&visto](const QString& modo, const QString& codice) {
        visto = modo + "|" + codice;
        return 1;
    });
    EXPECT_EQ(ApriGestioneProdotti(&opener, "P001"), 1);
    EXPECT_EQ(visto, "9|P001");
    EXPECT_EQ(statoCore().gsCodiceScelto, "");

    EXPECT_EQ(ContaCedoleMandato("M1"), 2);
    EXPECT_EQ(ContaCedoleMandato("M3"), 0);
    EXPECT_EQ(ContaCedoleMandato("M1' OR '1'='1"), 0);
}

TEST_F(LookupFixture, CodeBoxShowsTheDescriptionOnLeaving)
{
    QWidget w;
    auto* codice = new QLineEdit(&w);
    auto* altro = new QLineEdit(&w);
    auto* desc = new QLabel(&w);
    int trovati = 0, mancanti = 0;
    statoCore().gsNomeTabella = "TabProdotti";   // another table was in use
    ApriTabella(1);
    kit::campoCodice(codice, desc, "TabCausali", [&](bool ok) { ok ? ++trovati : ++mancanti; });
    w.show();
    w.activateWindow();
    ASSERT_TRUE(prova::attivata(&w));

    codice->setFocus();
    QTest::keyClicks(codice, "vi");
    EXPECT_EQ(codice->text(), "VI");
    altro->setFocus();
    EXPECT_EQ(desc->text(), "VERSAMENTO INIZIALE");
    codice->setText("ZZ");
    codice->setFocus();
    altro->setFocus();
    EXPECT_EQ(desc->text(), "");
    EXPECT_EQ(trovati, 1);
    EXPECT_EQ(mancanti, 1);
}

// The order in which the look-up picks among the rows a text may name, each
// step shown by a text whose next step would pick another row: the row
// stored exactly as given (case aside, as the key column compares); then
// the shape given with other blanks, the plain shape first; then the row
// stored as the table's rule reads the text; then another row the rule
// reads as that code. A row whose key only looks like the text once its
// zeros are dropped ("07." beside "7.") is another code. The code table
// look-up (CercaCodiceTabella) names the same rows.
TEST_F(LookupFixture, TheLookUpPicksAmongTheShapesInOneOrder)
{
    for (const char* codice : {"ABC", "ABC ", " ABC ", " 8", "008", "07.", "9"})
        ASSERT_TRUE(db().exec("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES (?, ?, '+')",
                              {QString::fromLatin1(codice), QLatin1Char('[') + QString::fromLatin1(codice) + ']'}));
    const char* casi[][2] = {
        {"ABC ", "ABC "},    // stored so
        {"abc ", "ABC "},    // stored so, case aside
        {" ABC ", " ABC "},  // stored so
        {"  ABC", "ABC"},    // other blanks: the plain shape first
        {"8", " 8"},         // other blanks, before the rule's "008"
        {"08", "008"},       // the rule's shape, before " 8" which the rule reads alike
        {"0008", "008"},     // the rule's shape
        {"009", "9"},        // the rule reads "9" as 009
        {"7.", nullptr},     // "07." is not "7."
        {"07.", "07."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string("\"") + c[0] + "\"");
        const QString testo = QString::fromLatin1(c[0]);
        const std::optional<CodiceMemorizzato> r = TrovaCodice({"TabCausali", "Codice"}, testo);
        statoCore().gsNomeTabella = QStringLiteral("TabCausali");
        const std::optional<CodiceTrovato> t = CercaCodiceTabella(testo, 1);
        ChiudiTabella();
        EXPECT_EQ(r ? r->chiave.toStdString() : std::string("(none)"), c[1] ? c[1] : "(none)");
        EXPECT_EQ(t ? t->codice.toStdString() + t->descrizione.toStdString() : std::string("(none)"),
                  c[1] ? std::string(c[1]) + "[" + c[1] + "]" : std::string("(none)"));
    }
}

// A book holding codes in the shapes earlier editors stored them: twins
// ("7" beside "007", "ABC" beside "ABC "), a code stored with a blank after
// or before it alone ("DEF ", " H3"), a modality "1" alone. The look-up
// names the row stored exactly as given first (a key handed back is its
// own row), then the shape typed with other blanks, then the rule's code,
// then any row the rule reads the same; writes and deletes act on that row
// and never on its twin.
TEST_F(LookupFixture, EachShapeNamesItsOwnStoredRow)
{
    const char* righe[][2] = {
        {"7", "SETTE CORTO"}, {"007", "SETTE TRE CIFRE"}, {"ABC", "ABC PIANO"}, {"ABC ", "ABC SPAZIO"},
        {"DEF ", "DEF SPAZIO DOPO"}, {" H3", "ACCA SPAZIO PRIMA"},
    };
    for (const auto& r : righe)
        ASSERT_TRUE(db().exec("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES (?, ?, '+')",
                              {QString::fromLatin1(r[0]), QString::fromLatin1(r[1])}));
    ASSERT_TRUE(db().exec("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('1', 'UNO CORTO')"));
    const TabellaCodice causali{"TabCausali", "Codice"};
    struct Caso {
        const char* tabella;
        const char* testo;
        const char* chiave;   // nullptr: no row
        const char* descrizione;
    };
    const Caso casi[] = {
        {"TabCausali", "7", "7", "SETTE CORTO"},
        {"TabCausali", " 7", "7", "SETTE CORTO"},
        {"TabCausali", "007", "007", "SETTE TRE CIFRE"},
        {"TabCausali", "07", "007", "SETTE TRE CIFRE"},
        {"TabCausali", "0007", "007", "SETTE TRE CIFRE"},
        {"TabCausali", "ABC", "ABC", "ABC PIANO"},
        {"TabCausali", "ABC ", "ABC ", "ABC SPAZIO"},
        {"TabCausali", " ABC", "ABC", "ABC PIANO"},
        {"TabCausali", "DEF", "DEF ", "DEF SPAZIO DOPO"},
        {"TabCausali", "DEF ", "DEF ", "DEF SPAZIO DOPO"},
        {"TabCausali", "H3", " H3", "ACCA SPAZIO PRIMA"},
        {"TabCausali", " H3", " H3", "ACCA SPAZIO PRIMA"},
        {"TabCausali", "XYZ", nullptr, ""},
        {"TabCausali", "  ", nullptr, ""},
        {"TabModalita", "1", "1", "UNO CORTO"},
        {"TabModalita", "01", "1", "UNO CORTO"},
        {"TabModalita", "001", "1", "UNO CORTO"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.tabella) + " \"" + c.testo + "\"");
        const QString testo = QString::fromLatin1(c.testo);
        const std::optional<CodiceMemorizzato> r = TrovaCodice({QString::fromLatin1(c.tabella), "Codice"}, testo);
        ASSERT_EQ(r.has_value(), c.chiave != nullptr);
        statoCore().gsNomeTabella = QString::fromLatin1(c.tabella);
        const std::optional<CodiceTrovato> t = CercaCodiceTabella(testo, 1);
        ChiudiTabella();
        ASSERT_EQ(t.has_value(), c.chiave != nullptr);
        if (!r)
            continue;
        EXPECT_EQ(r->chiave, QString::fromLatin1(c.chiave));
        EXPECT_EQ(t->codice, QString::fromLatin1(c.chiave));
        EXPECT_EQ(t->descrizione, QString::fromLatin1(c.descrizione));
    }

    // The write: the row named gets the values, its key as stored; a code
    // naming no row is a new row, its key as the rule reads it.
    const auto descrizioni = [] {
        QStringList d;
        auto q = db().query("SELECT '[' || Codice || ']' || Descrizione FROM TabCausali"
                            " WHERE Codice NOT IN ('VI', 'NU', 'LT') ORDER BY Codice");
        while (q.next())
            d << q.value(0).toString();
        return d;
    };
    EsitoCodice e = ScriviCodice(causali, "ABC ", {{"Descrizione", "NUOVA"}});
    ASSERT_TRUE(e) << e.errore.toStdString();
    EXPECT_EQ(e.riga->chiave, "ABC ");
    e = ScriviCodice(causali, "DEF", {{"Descrizione", "DEF NUOVA"}});
    ASSERT_TRUE(e);
    EXPECT_EQ(e.riga->chiave, "DEF ");
    e = ScriviCodice(causali, " 9", {{"Descrizione", "NOVE"}}, {{"Segno", "-"}});
    ASSERT_TRUE(e);
    EXPECT_EQ(e.riga->chiave, "009");
    EXPECT_EQ(descrizioni(), (QStringList{"[ H3]ACCA SPAZIO PRIMA", "[007]SETTE TRE CIFRE", "[009]NOVE", "[7]SETTE CORTO",
                                          "[ABC]ABC PIANO", "[ABC ]NUOVA", "[DEF ]DEF NUOVA"}));
    EXPECT_EQ(db().scalar("SELECT Segno FROM TabCausali WHERE Codice = '009'").toString(), "-");

    // The delete: the row named alone, after its check; a refusal keeps it.
    e = EliminaCodice(causali, "ABC", [](const CodiceMemorizzato& r) {
        return r.chiave == "ABC" ? QStringLiteral("IN USO") : QString();
    });
    EXPECT_FALSE(e);
    EXPECT_EQ(e.rifiuto, "IN USO");
    e = EliminaCodice(causali, "7");
    ASSERT_TRUE(e);
    EXPECT_EQ(e.riga->chiave, "7");
    e = EliminaCodice(causali, "H3");
    ASSERT_TRUE(e);
    e = EliminaCodice(causali, "XYZ");
    EXPECT_TRUE(e);
    EXPECT_FALSE(e.riga);
    EXPECT_EQ(descrizioni(),
              (QStringList{"[007]SETTE TRE CIFRE", "[009]NOVE", "[ABC]ABC PIANO", "[ABC ]NUOVA", "[DEF ]DEF NUOVA"}));
}

// A code box that completes what is typed reaches a stored row whatever
// blanks surround its code and whatever its case: the code itself first,
// else the first code that begins with the text, in the order of the codes
// as read (blanks aside), the plain shape first among the shapes of one.
TEST_F(LookupFixture, APrefixReachesTheStoredRowOfEveryShape)
{
    struct Libro {
        QStringList righe;
        QList<std::pair<const char*, const char*>> casi;   // typed, key found (nullptr: none)
    };
    const Libro libri[] = {
        {{" CALLS"}, {{"C", " CALLS"}, {"CALL", " CALLS"}, {" CA", " CALLS"}, {"c", " CALLS"}, {"CALLS", " CALLS"},
                      {"CX", nullptr}, {"", nullptr}, {"A", nullptr}}},
        {{" CALLS", "CX"}, {{"C", " CALLS"}, {"CX", "CX"}, {"CA", " CALLS"}}},
        {{"CX ", "CB"}, {{"C", "CB"}, {"CX", "CX "}}},
        {{"VIS ", " VIS"}, {{"V", " VIS"}, {"VI", " VIS"}, {"VIS ", "VIS "}}},
        {{"VIS ", "VIS", " VISTA"}, {{"V", "VIS"}, {"VIS ", "VIS "}, {"VIST", " VISTA"}}},
        {{"ab "}, {{"A", "ab "}, {"AB", "ab "}}},
        // A percent sign or an underscore typed is a character, not a pattern.
        {{"A_1", "AX1", "A%"}, {{"A_", "A_1"}, {"A%", "A%"}, {"A%1", nullptr}}},
    };
    const TabellaCodice t{"TabCliRelazioni", "Codice"};
    for (const Libro& l : libri) {
        ASSERT_TRUE(db().exec("DELETE FROM TabCliRelazioni"));
        for (const QString& r : l.righe)
            ASSERT_TRUE(db().exec("INSERT INTO TabCliRelazioni (Codice, Descrizione) VALUES (?, 'D')", {r}));
        for (const auto& [digitato, chiave] : l.casi) {
            SCOPED_TRACE(("[" + l.righe.join("|") + "] typed \"" + QString::fromLatin1(digitato) + "\"").toStdString());
            const std::optional<CodiceMemorizzato> r = TrovaCodiceCheInizia(t, QString::fromLatin1(digitato));
            ASSERT_EQ(r.has_value(), chiave != nullptr);
            if (r) {
                EXPECT_EQ(r->chiave.toStdString(), chiave);
            }
        }
    }
}

// The in-use check: the codes stored in a using table that name a row are
// every shape a look-up reads as that row (blanks, case, accented letters,
// the zeros a numbered code is read with), never the shape of a twin or of
// another code, and the check that stops at the first one agrees with the
// list on each book.
TEST_F(LookupFixture, TheInUseCheckFindsEveryShapeThatNamesTheRow)
{
    ASSERT_TRUE(db().exec("CREATE TABLE Usi (Codice TEXT COLLATE NOCASE)"));
    struct Caso {
        const char* tabella;
        std::vector<const char*> righe;   // the code table's rows
        const char* chiave;
        std::vector<const char*> usi;       // the using table's codes, in their order
        std::vector<const char*> nominano;  // those that name the row
    };
    const Caso casi[] = {
        {"TabCausali", {"007"}, "007",
         {"VER", "17", "70", "0070", "X7", "7", " 7", "0007", "00007", "007 ", " 007", "07"},
         {"7", " 7", "0007", "00007", "007 ", " 007", "07"}},
        // The twin's shape comes first and names the twin; the other names 007.
        {"TabCausali", {"007", "7"}, "007", {"7", "7", "0007"}, {"0007"}},
        {"TabCausali", {"007", "7"}, "007", {"7", " 7"}, {}},
        {"TabCausali", {"007", "7"}, "7", {"0007", "7 ", "7"}, {"7 ", "7"}},
        {"TabCausali", {"000"}, "000", {"0", " 00", "0000", "1", "O"}, {"0", " 00", "0000"}},
        {"TabCausali", {"ZZZ"}, "ZZZ", {"ZZ", "ZZZZ", "0ZZZ", "zzz", " ZZZ", "ZZZ "}, {"zzz", " ZZZ", "ZZZ "}},
        {"TabCausali", {"\xc3\x80\xc3\x88"}, "\xc3\x80\xc3\x88", {"AE", "\xc3\xa0\xc3\xa8", " \xc3\xa0\xc3\xa8"},
         {"\xc3\xa0\xc3\xa8", " \xc3\xa0\xc3\xa8"}},
        {"TabNazioni", {"XAU", "XAU "}, "XAU", {"XAU ", "xau", " XAU", "XA"}, {"xau", " XAU"}},
        {"TabNazioni", {"XAU", "XAU "}, "XAU ", {"XAU", "XAU "}, {"XAU "}},
        {"TabNazioni", {"086"}, "086", {"86", "0086", "086", " 086 "}, {"086", " 086 "}},
        {"TabCausali", {"VER"}, "VER", {"PRE", "VERA", "VE"}, {}},
    };
    const auto lista = [](const std::vector<const char*>& v) {
        QStringList l;
        for (const char* s : v)
            l << QString::fromUtf8(s);
        l.sort();
        return l;
    };
    for (const Caso& c : casi) {
        const QString tabella = QString::fromLatin1(c.tabella);
        const QString colonna = QStringLiteral("Codice");
        SCOPED_TRACE((tabella + " " + lista(c.righe).join('|') + ": \"" + QString::fromUtf8(c.chiave) + "\"").toStdString());
        ASSERT_TRUE(db().exec("DELETE FROM Usi"));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(tabella)));
        for (const char* r : c.righe)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO %1 (Codice, Descrizione) VALUES (?, 'X')").arg(tabella),
                                  {QString::fromUtf8(r)}));
        for (const char* u : c.usi)
            ASSERT_TRUE(db().exec("INSERT INTO Usi (Codice) VALUES (?)", {QString::fromUtf8(u)}));
        const CodiceIndicato chiave(CodiceMemorizzato{QString::fromUtf8(c.chiave)});
        QStringList nominano = CodiciCheNominano("Usi", colonna, tabella, colonna, chiave);
        nominano.sort();
        EXPECT_EQ(nominano.join('|').toStdString(), lista(c.nominano).join('|').toStdString());
        EXPECT_EQ(CodiceNominato("Usi", colonna, tabella, colonna, chiave), !c.nominano.empty());
    }
}
