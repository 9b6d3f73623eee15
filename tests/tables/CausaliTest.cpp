// The causal-code engine: searches with any typed text, sorts, the write
// and its refusals, and the delete that never orphans a movement.
#include <gtest/gtest.h>

#include "core/CodiciTabelle.h"
#include "support/DbPrincipale.h"
#include "tables/Causali.h"

using namespace vestra;

namespace {

// Runs the causal engine against a database table seeded with five known rows, with no window
// involved. A test calls one of the engine's search, save, read or delete functions, then compares
// the result and, for writes, what the table holds afterwards. Counts such as 5 and 6 in the tests
// rest on this seed. The codes with % and _ are there because a search that took them as SQL
// wildcards would return too many rows.
struct CausaliTest : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        // Rows already in the table would upset the exact lists and counts expected below, so it
        // is emptied before the seed goes in.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCausali")));
        ASSERT_TRUE(db().exec(QStringLiteral(
            "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
            " ('VER', 'VERSAMENTO', '+', 'V', 0), ('PRE', 'PRELIEVO', '-', 'P', 10),"
            " ('D%1', 'D''A''B SPECIALE', 'N', 'X', 70), ('D_2', 'DIVIDENDO', '-', 'Y', 90),"
            " ('LQT', 'LIQUIDAZIONE TOTALE', '-', 'P', 11)")));
    }
    // Keeps the codes in the order the engine returned them, so one comparison checks both the
    // filter and the sort. A failed search is reported here and the caller still goes on with the
    // rows it got.
    static QStringList codici(const RicercaCausali& r)
    {
        const ElencoCausali e = CercaCausali(r);
        EXPECT_TRUE(e.ok) << e.errore.toStdString();
        QStringList c;
        for (const Causale& x : e.righe)
            c << x.codice;
        return c;
    }
};

} // namespace

// As a wildcard pattern "D%" would also match D_2, and "D_" would also match D%1; each must find
// its one literal row. The description "P" finds PRE and not D%1, whose SPECIALE has a P inside:
// the text is matched from the start.
TEST_F(CausaliTest, SearchesTakeTheTypedTextLiterally)
{
    using C = RicercaCausali::Campo;
    struct Caso {
        C campo;
        const char* testo;
        QStringList codici;
    } casi[] = {
        {C::Nessuno, "", {"D%1", "D_2", "LQT", "PRE", "VER"}},
        {C::Codice, "D", {"D%1", "D_2"}},
        {C::Codice, "D%", {"D%1"}},
        {C::Codice, "D_", {"D_2"}},
        {C::Codice, "d", {"D%1", "D_2"}},
        {C::Codice, "'", {}},
        {C::Descrizione, "D'A'B", {"D%1"}},
        {C::Descrizione, "D'A", {"D%1"}},
        {C::Descrizione, "", {"D%1", "D_2", "LQT", "PRE", "VER"}},
        {C::Descrizione, "P", {"PRE"}},
    };
    for (const Caso& c : casi) {
        RicercaCausali r;
        r.campo = c.campo;
        r.testo = QString::fromUtf8(c.testo);
        EXPECT_EQ(codici(r), c.codici) << c.testo;
    }
    // An empty box may give a null text: it lists everything too.
    RicercaCausali vuota;
    // The text is left unset here, which makes it a null string rather than the empty one of the
    // table above.
    vuota.campo = C::Descrizione;
    EXPECT_EQ(codici(vuota).size(), 5);
}

TEST_F(CausaliTest, TheListSortsByAnyColumnEitherWay)
{
    RicercaCausali r;
    r.colonna = CauTipo;
    r.discendente = true;
    // Types in descending order are Y, X, V, P, P. The two rows of type P come as LQT then PRE, so
    // ties stay in ascending code order even in a descending sort.
    EXPECT_EQ(codici(r), (QStringList{"D_2", "D%1", "VER", "LQT", "PRE"}));
    r.colonna = CauAzione;
    r.discendente = false;
    EXPECT_EQ(codici(r), (QStringList{"VER", "PRE", "LQT", "D%1", "D_2"}));
    r.colonna = CauDescrizione;
    EXPECT_EQ(codici(r).first(), QStringLiteral("D%1"));
}

// A code of two blanks counts as no code. An action of -1 means none chosen, while 0 is a real
// action and is accepted elsewhere in these tests.
TEST_F(CausaliTest, WritesAreRefusedWithoutCodeTypeOrAction)
{
    struct Caso {
        Causale c;
        const char* messaggio;
    } casi[] = {
        {{"  ", "NIENTE", "+", "V", 0}, "INDICARE UN CODICE"},
        {{"NUO", "NUOVA", "+", "", 0}, "INDICARE TIPO E AZIONE DELLA CAUSALE"},
        {{"NUO", "NUOVA", "+", "V", -1}, "INDICARE TIPO E AZIONE DELLA CAUSALE"},
    };
    for (const Caso& c : casi) {
        const Esito e = SalvaCausale(c.c);
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.messaggio, QString::fromLatin1(c.messaggio));
    }
    // A refusal must leave no trace: the five seeded rows are still the whole table.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCausali")).toInt(), 5);
}

TEST_F(CausaliTest, AWriteChangesTheRowOfItsCodeOrAddsOne)
{
    // The code comes in lower case with blanks around it and must still reach the row PRE. The
    // description is 17 + 40 = 57 characters long, more than the 40 that are kept.
    ASSERT_TRUE(SalvaCausale({QStringLiteral(" pre "), QStringLiteral("PRELIEVO PARZIALE") + QString(40, QLatin1Char('X')),
                              QStringLiteral("-"), QStringLiteral("P"), 10})
                    .ok);
    const auto pre = LeggiCausale(QStringLiteral("PRE"));
    ASSERT_TRUE(pre.has_value());
    // The row keeps its key as stored.
    EXPECT_EQ(pre->codice, QStringLiteral("PRE"));
    EXPECT_EQ(pre->descrizione.size(), 40);
    ASSERT_TRUE(SalvaCausale({QStringLiteral("NUO"), QStringLiteral("NUOVA"), QString(), QStringLiteral("R"), 60}).ok);
    const auto nuova = LeggiCausale(QStringLiteral("NUO"));
    ASSERT_TRUE(nuova.has_value());
    // A null sign is stored as one blank, so a reader gets a one-character sign and not an empty
    // one.
    EXPECT_EQ(nuova->segno, QStringLiteral(" "));
    EXPECT_EQ(nuova->azione, 60);
    // Five seeded rows plus NUO. A seventh would mean that " pre " had been added as a new row
    // instead of changing PRE.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCausali")).toInt(), 6);
}

// Older books may hold one code in two shapes ("X1" beside "X1 ", "H3"
// beside " H3"), each a row of its own that movements name exactly: the
// twin a movement names is kept, whoever asks for its delete, and the other
// goes alone.
TEST_F(CausaliTest, ACausalThatMovementsUseIsNotDeleted)
{
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES"
                                         " ('X1', 'PIANA', '+', 'V', 1), ('X1 ', 'SPAZIO DOPO', '+', 'V', 1),"
                                         " ('H3', 'PIANA', '-', 'P', 10), (' H3', 'SPAZIO PRIMA', '-', 'P', 10)")));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData)"
                                         " VALUES (1, 'M1', 'VER', 45000), (2, 'M1', 'X1 ', 45000)")));
    // The second movement table counts as well: PRE and H3 are named here alone, and both must be
    // refused.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Movimenti_CV (MovCodice, MovMandato, MovCausale, MovData)"
                                         " VALUES (1, 'M2', 'PRE', 45000), (2, 'M2', 'H3', 45000)")));
    struct Caso {
        const char* codice;
        bool cancellata;
        const char* messaggio;
    } casi[] = {
        {"VER", false, "NON CANCELLO VER: CAUSALE USATA NEI MOVIMENTI"},
        {"pre", false, "NON CANCELLO pre: CAUSALE USATA NEI MOVIMENTI"},
        {"LQT", true, ""},
        {"X1 ", false, "NON CANCELLO X1: CAUSALE USATA NEI MOVIMENTI"},
        {"X1", true, ""},
        {"H3", false, "NON CANCELLO H3: CAUSALE USATA NEI MOVIMENTI"},
        {" H3", true, ""},
    };
    // The row stored exactly so (the key column folds the case).
    const auto memorizzata = [](const char* codice) {
        // The blanks count in this comparison, so "X1" and "X1 " are told apart, while "pre" still
        // finds PRE.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCausali WHERE Codice = ?"),
                           {QString::fromLatin1(codice)}).toInt() == 1;
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string("\"") + c.codice + "\"");
        const Esito e = EliminaCausale(QString::fromLatin1(c.codice));
        EXPECT_EQ(e.ok, c.cancellata);
        // The message shows the code without its blanks but in the case given: "X1 " becomes X1,
        // and pre stays pre.
        EXPECT_EQ(e.messaggio.toStdString(), c.messaggio);
        EXPECT_EQ(memorizzata(c.codice), !c.cancellata);
    }
    // Each twin kept is whole.
    QStringList rimaste;
    // The brackets make a blank before or after the code visible in the compared text.
    auto q = db().query(QStringLiteral("SELECT '[' || Codice || ']=' || Descrizione FROM TabCausali"
                                       " WHERE trim(Codice) IN ('X1', 'H3') ORDER BY Codice"));
    while (q.next())
        rimaste << q.value(0).toString();
    EXPECT_EQ(rimaste.join(QLatin1Char('|')).toStdString(), "[H3]=PIANA|[X1 ]=SPAZIO DOPO");
}

TEST_F(CausaliTest, EditorRules)
{
    struct Codice {
        const char* testo;
        const char* completo;
    } codici[] = {{"7", "007"}, {"12", "012"}, {"A7", "A7"}, {"1234", "1234"}, {" 5 ", "005"}, {"", ""}};
    // Digits are padded with zeros to three places after the blanks are dropped, so " 5 " gives
    // 005. Codes with a letter, longer numbers and an empty text come back as they are.
    for (const Codice& c : codici)
        EXPECT_EQ(CodiceCausale(QString::fromLatin1(c.testo)), QString::fromLatin1(c.completo)) << c.testo;

    for (const char* s : {"+", "-", "N"})
        EXPECT_TRUE(SegnoCausaleValido(QString::fromLatin1(s))) << s;
    // A sign is exactly one of the three characters: a lower-case n, a blank and a pair such as +-
    // are all refused.
    for (const char* s : {"", " ", "X", "n", "+-"})
        EXPECT_FALSE(SegnoCausaleValido(QString::fromLatin1(s))) << s;

    const QString causali0 = QStringLiteral("LQT,RIS");
    EXPECT_TRUE(CausaleLiquidazioneTotale(QStringLiteral(" LQT "), causali0));
    EXPECT_FALSE(CausaleLiquidazioneTotale(QStringLiteral("PRE"), causali0));
    // A blank code must not count as a member of the comma-separated list.
    EXPECT_FALSE(CausaleLiquidazioneTotale(QStringLiteral(" "), causali0));

    EXPECT_EQ(EtichettaAzione(11), QStringLiteral("Liquidazione Totale"));
    EXPECT_EQ(EtichettaAzione(-1), QString());
}
