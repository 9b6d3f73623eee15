// The one-field code tables: finding a code by its beginning, stepping,
// adding and deleting in the record form, and the list editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "platform/ui/MsgBox.h"
#include "support/DbPrincipale.h"
#include "tables/TipiCodice.h"
#include "tables/ui/AggTipi.h"
#include "support/Tasti.h"
#include "tables/ui/GesTipi.h"

using namespace vestra;

namespace {

// Checks the one-field code tables at two levels: the search and stepping functions on an opened
// TabellaTipi, and the AggTipi and GesTipi windows driven by keys, clicks and model edits. Tests
// put their rows in with metti before opening a window, and stored() reads the table afresh to
// judge what the window wrote. In AggTipi an enabled key field means key entry and a disabled one
// an open record, so tests check or restore that state before typing the next code.
struct TipiTest : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        msgbox_script::enable();
    }
    // Returns void because ASSERT needs it; a failed insert ends this helper only, not the calling
    // test.
    static void metti(const QStringList& codici)
    {
        for (const QString& c : codici)
            ASSERT_TRUE(db().exec("INSERT INTO TipiTelefono (Codice) VALUES (?)", {c}));
    }
    static QStringList stored()
    {
        // Opens its own handle on every call, so the result comes from the table and not from what
        // a window holds.
        TabellaTipi t;
        EXPECT_TRUE(ApriTabellaTipi("TipiTelefono", t).ok);
        return ElencoTipi(t);
    }
};

// The form on TipiTelefono, shown and active so that focus moves for real.
struct Form {
    // The second argument ends up in the caption after "GESTIONE".
    AggTipi w{"TipiTelefono", "TIPI COMUNICAZIONE TEL./FAX", "Tipo"};
    QLineEdit* cod1;
    QLabel* panel;
    Form()
    {
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(prova::attivata(&w));
        cod1 = w.findChild<QLineEdit*>("Cod1");
        panel = w.findChild<QLabel*>("Panel1");
        cod1->setFocus();
        QCoreApplication::processEvents();
    }
    QPushButton* b(const char* n) { return w.findChild<QPushButton*>(n); }
    // Types the text and leaves the key field with Tab.
    void digita(const QString& t)
    {
        cod1->setText(t);
        // Leaving the field is what starts the look-up, so the text is set whole first and the Tab
        // follows.
        QTest::keyClick(cod1, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(TipiTest, FindsTheFirstCodeThatBeginsWithTheTextCaseCounting)
{
    metti({"ABC", "AC", "abd"});
    TabellaTipi t;
    ASSERT_TRUE(ApriTabellaTipi("TipiTelefono", t).ok);
    EXPECT_EQ(t.lungCodice, 10);
    // " AB " finds ABC because the text is trimmed; "ABD" does not find abd because case counts;
    // "B" occurs inside ABC but does not begin it; an empty text finds nothing rather than the
    // first code.
    struct Caso {
        const char* testo;
        std::optional<QString> trovato;
    } casi[] = {
        {"AB", QString("ABC")}, {" AB ", QString("ABC")}, {"ABD", std::nullopt}, {"B", std::nullopt},
        {"", std::nullopt},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(TipoCheIniziaCon(t, c.testo), c.trovato) << c.testo;
    // A single blank is the form's empty key and sorts before the codes, so the next one is the
    // first.
    EXPECT_EQ(TipoSuccessivo(t, " "), QString("ABC"));
    // Nothing follows AC although abd is stored: stepping ignores case, giving ABC, abd, AC, where
    // byte order would put abd last.
    EXPECT_EQ(TipoSuccessivo(t, "AC"), std::nullopt);
    EXPECT_EQ(TipoPrecedente(t, "ABC"), std::nullopt);
    // A name of no table, or one that is no plain name, is refused before any statement.
    for (const char* n : {"NonCe", "TipiTelefono; DROP TABLE Layout", ""}) {
        const Esito e = ApriTabellaTipi(n, t);
        EXPECT_FALSE(e.ok) << n;
        EXPECT_EQ(e.messaggio, QStringLiteral("ERRORE IN APERTURA TABELLA '%1'").arg(n)) << n;
    }
}

TEST_F(TipiTest, TheFormFindsStepsAndInserts)
{
    metti({"ABC"});
    Form f;
    EXPECT_EQ(f.w.windowTitle(), "  GESTIONE TIPI COMUNICAZIONE TEL./FAX");
    EXPECT_EQ(f.panel->text(), " Record totali=1");
    f.digita("AB");
    EXPECT_EQ(f.cod1->text(), "ABC");
    EXPECT_FALSE(f.cod1->isEnabled());
    for (const char* n : {"Cmdv(1)", "Cmdv(2)", "Cmdv(3)"})
        EXPECT_TRUE(f.b(n)->isVisible()) << n;
    // Next at the last code changes nothing and says nothing.
    f.b("Muoviti(0)")->click();
    EXPECT_EQ(f.cod1->text(), "ABC");
    f.b("Cmdv(3)")->click();
    EXPECT_TRUE(f.cod1->isEnabled());
    // The cleared key is one blank, not an empty text, and stepping starts from it.
    EXPECT_EQ(f.cod1->text(), " ");
    f.b("Muoviti(1)")->click();   // previous from the blank key: nothing
    EXPECT_EQ(f.cod1->text(), " ");
    f.b("Muoviti(0)")->click();   // next from the blank key: the first code
    EXPECT_EQ(f.cod1->text(), "ABC");
    f.b("Cmdv(3)")->click();

    // A code not there: the question, Yes stores it trimmed.
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    f.digita(" AD ");
    ASSERT_EQ(msgbox_script::shownTexts(), QStringList{"TIPO INESISTENTE: INSERISCI"});
    EXPECT_EQ(stored(), (QStringList{"ABC", "AD"}));
    EXPECT_EQ(f.panel->text(), " Record totali=2");
    // With one field there is nothing more to fill in, so Yes stores at once and the form returns
    // to key entry.
    EXPECT_TRUE(f.cod1->isEnabled());
    // A blank key asks for a code; No to the question keeps the key entry.
    msgbox_script::clear();
    f.digita("  ");
    // Pushed only now because the blank key raises a plain message; the No belongs to the question
    // about "Z".
    msgbox_script::pushAnswer(vbNo);
    f.digita("Z");
    EXPECT_EQ(msgbox_script::shownTexts(), (QStringList{"INDICARE UN TIPO", "TIPO INESISTENTE: INSERISCI"}));
    EXPECT_EQ(stored(), (QStringList{"ABC", "AD"}));
}

TEST_F(TipiTest, AStoredLowerCaseCodeDoesNotAnswerTheTypedOne)
{
    metti({"abc"});
    Form f;
    msgbox_script::pushAnswer(vbNo);
    f.digita("ABC");
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"TIPO INESISTENTE: INSERISCI"});
    EXPECT_TRUE(f.cod1->isEnabled());
}

TEST_F(TipiTest, DeletingAsksAndARefusalIsShownAndKeepsTheRow)
{
    metti({"X", "Y"});
    // Only X is refused, so the same table shows both a delete that works and one that fails.
    ASSERT_TRUE(db().exec("CREATE TRIGGER tieni BEFORE DELETE ON TipiTelefono WHEN old.Codice = 'X' "
                          "BEGIN SELECT RAISE(ABORT, 'in uso'); END"));
    Form f;
    // The cases share one table and run in order: Y survives the No of the first and is deleted by
    // the third.
    struct Caso {
        const char* codice;
        int risposta;
        QStringList messaggi;
        QStringList dopo;
    } casi[] = {
        {"Y", vbNo, {"CONFERMI LA CANCELLAZIONE DEL TIPO"}, {"X", "Y"}},
        {"X", vbYes, {"CONFERMI LA CANCELLAZIONE DEL TIPO", "NON CANCELLO X"}, {"X", "Y"}},
        {"Y", vbYes, {"CONFERMI LA CANCELLAZIONE DEL TIPO"}, {"X"}},
    };
    for (const Caso& c : casi) {
        // After a No the record is still open, and its key field must be freed before another code
        // can be typed.
        if (!f.cod1->isEnabled())
            f.b("Cmdv(3)")->click();
        f.digita(c.codice);
        ASSERT_FALSE(f.cod1->isEnabled()) << c.codice;
        msgbox_script::clear();
        msgbox_script::pushAnswer(c.risposta);
        f.b("Cmdv(2)")->click();
        EXPECT_EQ(msgbox_script::shownTexts(), c.messaggi) << c.codice;
        EXPECT_EQ(stored(), c.dopo) << c.codice;
        // A Yes returns to key entry even when the delete was refused, as with X; a No keeps the
        // record open.
        EXPECT_EQ(f.cod1->isEnabled(), c.risposta == vbYes) << c.codice;
        EXPECT_EQ(db().transactionDepth(), 0);
    }
}

TEST_F(TipiTest, TheListEditorCutsCodesAndClosesOnAMissingTable)
{
    metti({"AAA", "BBB"});
    GesTipi w("TipiTelefono", "TIPI COLLEGAMENTO CLIENTI", 3);
    // The leading "TIPI" of the given title is dropped from the caption.
    EXPECT_EQ(w.windowTitle(), "  COLLEGAMENTO CLIENTI");
    auto* grid = w.findChild<QTableView*>("TDBGrid1");
    auto* m = qobject_cast<QStandardItemModel*>(grid->model());
    ASSERT_EQ(m->rowCount(), 2);
    // Writing to the model bypasses the cell editor and its length limit, so the cut to 3 has to
    // happen on the item change, which also saves: ABCDE is stored as ABC.
    m->item(0)->setText("ABCDE");   // as pasted
    EXPECT_EQ(stored(), (QStringList{"ABC", "BBB"}));
    // The cell editor takes no fourth character.
    w.show();
    grid->setCurrentIndex(m->index(1, 0));
    grid->edit(m->index(1, 0));
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->maxLength(), 3);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Escape);

    msgbox_script::clear();
    GesTipi assente("X", "TIPI VARI X", 3);
    EXPECT_FALSE(assente.aperta());
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"ERRORE IN APERTURA TABELLA 'X'"});
    assente.show();
    // The wait runs the event loop until the window hides itself or the limit passes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !assente.isVisible(); }, prova::limite()));
}
