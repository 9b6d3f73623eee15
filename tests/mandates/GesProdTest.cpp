// The product editor: what an opening shows, the order of the checks of a
// confirmation and what a save, a duplicate and a deletion leave in the
// tables, the checks of the boxes, the class hint and the quote page.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "support/Liste.h"
#include "support/RigheEsatte.h"
#include "support/Tasti.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/MenuHooks.h"
#include "core/db/Connessioni.h"
#include "core/ui/RicercaProdotti.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/products/ui/ModelloRipartizione.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "support/TestEnv.h"

using namespace vestra;

namespace {

using prova::altC;

// Gives each test a freshly filled book and a scripted message box, then opens the product editor
// on it. SetUp stores one product, F001, in class 9 and category MISTO, split 60 to AZIONI and 40
// to OBBL, with one row in the quotes database. The tests build windows through apri, reach the
// controls by object name, and drive them by calling the slots or by real clicks and keys. What
// happened is then read from the recorded messages, from pgChange and from the tables.
class GesProdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The environment has to be up before the first run, since the deletes and inserts below
        // go through db(). A fatal failure anywhere in SetUp, also one raised inside run, makes
        // GoogleTest skip the test body, while TearDown is still called.
        ASSERT_TRUE(env.start());
        msgbox_script::enable();
        msgbox_script::clear();
        run("DELETE FROM TabCategorie");
        // Each category carries its own class, so a proposed class tells which category it came
        // from: 5 for AZIONI, 3 for OBBL, 9 for MISTO. Several tests expect these numbers, so a
        // change here has to be carried into them.
        run("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES ('AZIONI', '5'), ('OBBL', '3'), ('MISTO', '9')");
        run("DELETE FROM TabGruppi");
        run("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('X', 'AZIONARI')");
        // This table is not emptied first, so the currency may already be in it; OR IGNORE lets
        // the insert pass when it is.
        run("INSERT OR IGNORE INTO TabNazioni (Codice, Descrizione) VALUES ('USD', 'DOLLARO')");
        run("DELETE FROM TabProdotti");
        // The figures are picked to be recognised on the window: PercSpese 2 differs from the 1,25
        // used as the setting, Perc1 and Perc2 (1.5 and 40) go with a fee label of 0,600, which is
        // 40 percent of 1.5, and ScadenzaDat 0 stands for no date.
        run("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, Categoria, BuoniCattivi, Gruppo, NoIndici,"
            " Perc1, Perc2, Perc3, Perc4, PercSpese, ScadenzaDat)"
            " VALUES ('F001', 'FONDO UNO', 'USD', 'MISTO', '9', 'X', 0, 1.5, 40, 1.5, 0, 2, 0)");
        run("DELETE FROM TabMultiPartner");
        // The two rows add up to 100, the total a product of class 9 can be confirmed with without
        // a question. Tests that copy or edit the split count on exactly these two rows.
        run("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('F001', 'AZIONI', 60),"
            " ('F001', 'OBBL', 40)");
        run("DELETE FROM TabProdExpo");
        // The quotes live in a database of their own, so this insert goes through gdbIndici and
        // not through run. The row with IndData 2 is the mark that segna counts: saving a new
        // product adds one and deleting the product takes it away.
        gdbIndici().exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                        " VALUES ('F001', 2, 999999999, 'USD', 0)"));
    }
    void TearDown() override
    {
        // The opener is global, and a test may have installed a lambda that refers to its own
        // local list. It is put back here so that no later test calls into a list that is gone.
        shell::impostaApritore({});
        msgbox_script::clear();
    }
    // The ASSERT macros need a function returning void, hence the shape of this helper. A failed
    // statement prints its SQL and the database error and ends run only: the test body that called
    // it goes on, though it is marked as failed.
    static void run(const QString& sql, const QVariantList& b = {})
    {
        ASSERT_TRUE(db().exec(sql, b)) << sql.toStdString() << ": " << db().lastError().toStdString();
    }
    // The first value of the first row is read as a number, which serves for counts and also for a
    // single stored figure such as a percentage. A Null or missing value converts to 0.
    static int conta(const QString& sql, const QVariantList& b = {}) { return db().scalar(sql, b).toInt(); }
    // Counts the marks of a product by its exact code: 1 for a stored product that has its mark, 0
    // when the mark was never written or went with the product.
    static int segna(const QString& codice)
    {
        return gdbIndici().scalar(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndProdotto = ? AND IndData = 2"),
                                  {codice}).toInt();
    }
    // Opens the editor as a caller does: parameters first, then Carica, then show. Only the code
    // is filled in, the other parameters keep their defaults. The caller owns the window, which is
    // destroyed at the end of the block holding the pointer.
    std::unique_ptr<GesProd> apri(const QString& codice)
    {
        auto w = std::make_unique<GesProd>();
        ParametriGesProd p;
        p.plCodProd = codice;
        w->Carica(p);
        w->show();
        // Lets the events queued by the showing be handled, so that the caller finds the window
        // laid out and its controls visible.
        QApplication::processEvents();
        return w;
    }
    // Finds a control by object name and type. Members of a control array carry their index in the
    // name, as in "CmdT(0)" or "lbFee(1)". The result is null when the name or the type does not
    // match, and the callers mostly use it without a check, so a renamed control stops the test at
    // that point.
    template <typename T>
    static T* c(GesProd& w, const char* nome)
    {
        return w.findChild<T*>(QString::fromLatin1(nome));
    }
    // A new product ready to be confirmed: description, class 3, category OBBL.
    std::unique_ptr<GesProd> nuovoCompleto(const QString& codice)
    {
        auto w = apri(codice);
        c<QLineEdit>(*w, "Des2")->setText(QStringLiteral("NUOVO"));
        // In this list the position is the class itself: index 3 is saved as '3', and the stored
        // '9' of F001 shows as index 9. Index -1 means that no class is chosen.
        c<QComboBox>(*w, "cmbBuoniCattivi")->setCurrentIndex(3);
        c<QComboBox>(*w, "cmbCateg")->setCurrentText(QStringLiteral("OBBL"));
        return w;
    }
    // Replaces the split held by the window.
    void conSplit(GesProd& w, const QVector<RigaRipartizione>& righe)
    {
        // The code given here is the one the confirmation test opens its windows on. The rows go
        // straight into the model, so a split that does not add up, such as 60 and 39.5, can be
        // set without passing through the grid.
        w.ripartizione()->imposta(QStringLiteral("N001"), righe);
    }
    // Being a member, the environment lives as long as the fixture object: it is still there while
    // TearDown runs, and GoogleTest builds a new one for each test.
    test::TestEnv env;
};

} // namespace

TEST_F(GesProdTest, OpeningShowsTheProductOrStartsANewOne)
{
    // Written before the windows open, with a decimal comma as the boxes show it. It must not
    // replace a figure the product has of its own: F001, with its stored 2, still shows 2 further
    // down.
    env.setIni(QStringLiteral("PARAMETRI"), QStringLiteral("PercCommissioni"), QStringLiteral("1,25"));
    {
        auto w = apri(QStringLiteral("ZX01"));
        EXPECT_EQ(c<QLineEdit>(*w, "Cod2")->text(), QStringLiteral("ZX01"));
        // A code handed over by the caller is fixed, even when no product has it yet. The box can
        // be typed in when the window was opened without a code, as the last block checks.
        EXPECT_FALSE(c<QLineEdit>(*w, "Cod2")->isEnabled());
        EXPECT_EQ(c<QLineEdit>(*w, "Des2")->text(), QString());
        EXPECT_EQ(c<QComboBox>(*w, "cmbIndici")->currentText(), QStringLiteral("Si"));
        EXPECT_EQ(c<QComboBox>(*w, "cmbBuoniCattivi")->currentIndex(), -1);
        // The category list starts with an entry made of one blank, so having no category reads as
        // " " and not as an empty text. The confirmation treats that entry as a missing category.
        EXPECT_EQ(c<QComboBox>(*w, "cmbCateg")->currentText(), QStringLiteral(" "));
        EXPECT_TRUE(w->ripartizione()->righe().isEmpty());
        // Without split rows the total stays blank instead of showing 0,00.
        EXPECT_EQ(c<QLabel>(*w, "lbTot")->text(), QString());
        // Opening alone must not raise the change flag, otherwise a caller would be told of a
        // change after a mere look at the product.
        EXPECT_FALSE(w->pgChange());
    }
    {
        // The code is sought trimmed.
        auto w = apri(QStringLiteral("F001 "));
        EXPECT_EQ(c<QLineEdit>(*w, "Cod2")->text(), QStringLiteral("F001"));
        EXPECT_EQ(c<QLineEdit>(*w, "Des2")->text(), QStringLiteral("FONDO UNO"));
        EXPECT_EQ(w->testo(1), QStringLiteral("USD"));
        EXPECT_EQ(c<QComboBox>(*w, "cmbCateg")->currentText(), QStringLiteral("MISTO"));
        EXPECT_EQ(c<QComboBox>(*w, "cmbGruppi(0)")->currentText(), QStringLiteral("X - AZIONARI"));
        EXPECT_EQ(c<QComboBox>(*w, "cmbBuoniCattivi")->currentIndex(), 9);
        // Perc1 1.5 and Perc2 40 are stored, and the label shows 1.5 x 40 / 100 = 0.6 with three
        // decimals and a comma.
        EXPECT_EQ(c<QLabel>(*w, "lbFee(0)")->text(), QStringLiteral("0,600"));
        EXPECT_EQ(c<QLabel>(*w, "lbFee(1)")->text(), QStringLiteral("1,500"));
        EXPECT_EQ(w->testo(3), QString());   // a date stored as 0 shows empty boxes
        EXPECT_EQ(w->testo(22), QStringLiteral("2"));
        EXPECT_EQ(w->ripartizione()->righe().size(), 2);
        EXPECT_EQ(c<QLabel>(*w, "lbTot")->text(), QStringLiteral("100,00"));
    }
    {
        // A stored 0 and a Null show the settings' figure, as the fee
        // statement charges it for both; a new product is proposed it.
        run("UPDATE TabProdotti SET PercSpese = 0");
        auto w = apri(QStringLiteral("F001"));
        EXPECT_EQ(w->testo(22), QStringLiteral("1,25"));
        // The two states of the column are tried apart, since a Null and a stored 0 are different
        // values in the table although the box has to treat them alike. Each window is opened
        // after its update, as it reads the product when it loads.
        run("UPDATE TabProdotti SET PercSpese = NULL");
        w = apri(QStringLiteral("F001"));
        EXPECT_EQ(w->testo(22), QStringLiteral("1,25"));
        w = apri(QStringLiteral("ZX02"));
        EXPECT_EQ(w->testo(22), QStringLiteral("1,25"));
    }
    {
        auto w = apri(QString());
        EXPECT_TRUE(c<QLineEdit>(*w, "Cod2")->isEnabled());
        EXPECT_EQ(c<QLineEdit>(*w, "Cod2")->text(), QString());
    }
}

TEST_F(GesProdTest, ConfirmChecksInOrderAndSavesNothingWhenStopped)
{
    // One way of spoiling a product that could otherwise be confirmed. prepara changes the window
    // that nuovoCompleto has filled, risposte are the buttons the scripted message box presses in
    // turn, and salvato tells whether the product must end up in the table.
    struct Caso {
        const char* nome;
        std::function<void(GesProd&)> prepara;
        std::vector<int> risposte;
        const char* messaggio;   // first message shown
        bool salvato;
    };
    auto* self = this;
    const std::vector<Caso> casi = {
        {"blank description first", [](GesProd& w) {
             // Description, class and category are all missing here, so the one message expected
             // first shows that the description is checked before the other two.
             c<QLineEdit>(w, "Des2")->clear();
             c<QComboBox>(w, "cmbBuoniCattivi")->setCurrentIndex(-1);
             c<QComboBox>(w, "cmbCateg")->setCurrentIndex(0);
         }, {}, "INDICARE LA DESCRIZIONE", false},
        {"class 9 at 99.50, Cancel", [self](GesProd& w) {
             // Class 9 calls for a split of 100, and 60 + 39.5 gives 99.5. The message is a
             // question and not a refusal: Cancel stops the save here, while the next case answers
             // OK to the same split and the product is stored.
             c<QComboBox>(w, "cmbBuoniCattivi")->setCurrentIndex(9);
             self->conSplit(w, {{"AZIONI", 60}, {"OBBL", 39.5}});
         }, {vbCancel}, "PERCENTUALE RIPARTIZIONE NON = 100%", false},
        {"class 9 at 99.50, OK", [self](GesProd& w) {
             c<QComboBox>(w, "cmbBuoniCattivi")->setCurrentIndex(9);
             self->conSplit(w, {{"AZIONI", 60}, {"OBBL", 39.5}});
         }, {vbOK}, "PERCENTUALE RIPARTIZIONE NON = 100%", true},
        {"no class", [](GesProd& w) { c<QComboBox>(w, "cmbBuoniCattivi")->setCurrentIndex(-1); }, {},
         "INDICARE BUONI/CATTIVI", false},
        {"no class with a split", [self](GesProd& w) {
             // Without a class the split is expected to be 0, and 40 is held. This question comes
             // before the missing class is noticed. The OK gets past it, but the class is still
             // missing, so nothing is stored.
             c<QComboBox>(w, "cmbBuoniCattivi")->setCurrentIndex(-1);
             self->conSplit(w, {{"AZIONI", 40}});
         }, {vbOK}, "PERCENTUALE RIPARTIZIONE NON = 0%", false},
        {"blank category", [](GesProd& w) { c<QComboBox>(w, "cmbCateg")->setCurrentIndex(0); }, {},
         "INDICARE LA CATEGORIA DI APPARTENENZA", false},
        {"period without unit", [](GesProd& w) { w.impostaTesto(15, QStringLiteral("12")); }, {},
         "Indicare il tipo periodo", false},
        {"unit without period", [](GesProd& w) { c<QComboBox>(w, "Combo3")->setCurrentIndex(2); }, {},
         "Indicare quanti mesi", false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // The case answered with OK stores N001. Without this delete the next case would open a
        // stored product instead of a new one, and the count of 0 would fail.
        run("DELETE FROM TabProdotti WHERE Codice = 'N001'");
        msgbox_script::clear();
        auto w = nuovoCompleto(QStringLiteral("N001"));
        // The answers must be queued after the messages of the previous case are cleared and
        // before the click, because the click does not come back until its questions have been
        // answered.
        k.prepara(*w);
        for (int r : k.risposte)
            msgbox_script::pushAnswer(r);
        // The index picks the button: 0 confirms, 1 leaves, 2 deletes and 3 starts a duplicate.
        // The same numbers appear in the names "CmdT(0)" to "CmdT(3)" used by the tests that click
        // for real.
        w->CmdT_Click(0);
        ASSERT_FALSE(msgbox_script::shownTexts().isEmpty());
        // Just the first message is compared, since a case that answers OK may go on to meet a
        // further check with a message of its own.
        EXPECT_EQ(msgbox_script::shownTexts().first(), QString::fromUtf8(k.messaggio));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'N001'"), k.salvato ? 1 : 0);
        // The window closes and the change flag rises together with a save. A stopped confirmation
        // leaves the window open for a correction and the flag down.
        EXPECT_EQ(w->isVisible(), !k.salvato);
        EXPECT_EQ(w->pgChange(), k.salvato);
    }
}

TEST_F(GesProdTest, SaveWritesTheFieldsAsShownAndTheHeldSplit)
{
    auto w = nuovoCompleto(QStringLiteral("N002"));
    w->impostaTesto(1, QString());   // blank currency: the euro code
    // Boxes 3, 4 and 5 hold day, month and year of the issue, boxes 11, 12 and 13 those of the
    // maturity. The first date does not exist and the second does, so the two columns show both
    // results of the same conversion.
    w->impostaTesto(3, QStringLiteral("31"));
    w->impostaTesto(4, QStringLiteral("02"));
    w->impostaTesto(5, QStringLiteral("2024"));   // no such day: stored as 0
    w->impostaTesto(11, QStringLiteral("15"));
    w->impostaTesto(12, QStringLiteral("06"));
    w->impostaTesto(13, QStringLiteral("2030"));
    // Entry 0 is not a group, so index 1 is the one group SetUp stored. The list shows "X -
    // AZIONARI", but the code X alone must reach the table.
    c<QComboBox>(*w, "cmbGruppi(0)")->setCurrentIndex(1);
    w->CmdT_Click(0);
    // Class 3 with an empty split raises no question, and the impossible issue date does not stop
    // the save either.
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    QSqlQuery q = db().query(QStringLiteral("SELECT Moneta, EmissioneDat, ScadenzaDat, Gruppo, Categoria, BuoniCattivi,"
                                            " Finanziaria FROM TabProdotti WHERE Codice = 'N002'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("EUR"));
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_GT(q.value(2).toInt(), 0);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("X"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("OBBL"));
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("3"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("R"));
    // The code just saved is left in the session, where a caller can pick it up after the window
    // has closed.
    EXPECT_EQ(sessione().gsProdotto, QStringLiteral("N002"));
    // No quote row was inserted for N002 by this test, so the mark can only come from the save.
    EXPECT_EQ(segna(QStringLiteral("N002")), 1);

    // A split edited on a new product and abandoned leaves nothing.
    auto a = apri(QStringLiteral("N003"));
    // The row goes into the model held by the window. The table is written by the confirmation
    // alone, which is why leaving through button 1 has nothing to undo.
    ASSERT_TRUE(a->ripartizione()->aggiungi(QStringLiteral("AZIONI")));
    a->CmdT_Click(1);
    EXPECT_FALSE(a->pgChange());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabMultiPartner WHERE MpProdotto = 'N003'"), 0);

    // The split grid: an added row takes what is missing, a wrong category is refused.
    auto s = apri(QStringLiteral("F001"));
    ModelloRipartizione* m = s->ripartizione();
    // Takes away the OBBL row of 40 and leaves AZIONI with 60. The label follows at once, before
    // anything is saved.
    m->rimuovi(1);
    EXPECT_EQ(c<QLabel>(*s, "lbTot")->text(), QStringLiteral("60,00"));
    msgbox_script::clear();
    // One row is held now, so index 1 lies just past the split, and a category written there
    // starts a new row. An unknown category is turned down and no row is added.
    EXPECT_FALSE(m->setData(m->index(1, ModelloRipartizione::ColCategoria), QStringLiteral("NESSUNA")));
    // The events are run before the messages are read, so that the refusal is also seen when it is
    // shown only after setData has returned.
    QApplication::processEvents();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"CATEGORIA INESISTENTE"});
    EXPECT_TRUE(m->setData(m->index(1, ModelloRipartizione::ColCategoria), QStringLiteral("MISTO")));
    // The new row gets what is missing to 100: 100 - 60 = 40, with no percentage typed.
    EXPECT_DOUBLE_EQ(m->righe().at(1).percentuale, 40);
    s->CmdT_Click(0);
    // The two counts work together. The first finds both categories of the edited split, the
    // second shows that there is no third row, so the removed OBBL row has gone from the table as
    // well.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabMultiPartner WHERE MpProdotto = 'F001' AND MpCategoria IN ('AZIONI', 'MISTO')"),
              2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabMultiPartner WHERE MpProdotto = 'F001'"), 2);
}

TEST_F(GesProdTest, DuplicateCopiesSplitAndGivesAnExportRow)
{
    {
        auto w = apri(QStringLiteral("F001"));
        // A duplicate goes in steps: button 3 starts it, TxtNC takes the new code, TxtNC_Uscita
        // checks that code on leaving the box, and button 0 saves. The slots are called in that
        // order here because setText by itself does not make a box gain or lose the focus.
        w->CmdT_Click(3);
        c<QLineEdit>(*w, "TxtNC")->setText(QStringLiteral("F001"));
        w->TxtNC_Uscita();
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"NUOVO CODICE GIA' ESISTENTE"});
        // A refused code is not taken over: the window still stands for F001, as before the
        // duplicate was started.
        EXPECT_EQ(c<QLineEdit>(*w, "Cod2")->text(), QStringLiteral("F001"));
        // Confirmed all the same: refused again, nothing written.
        w->CmdT_Click(0);
        EXPECT_TRUE(w->isVisible());
        // One message came from leaving the box and one from the confirmation, which checks again
        // and does not rely on the first refusal.
        EXPECT_EQ(msgbox_script::shownTexts().size(), 2);
        EXPECT_FALSE(w->pgChange());
        w->CmdT_Click(1);
    }
    msgbox_script::clear();
    // A split row left under a code that no product has. The duplicate must replace it: if it only
    // added its own rows, Q002 would end with three of them, or with OBBL at 5 instead of 40.
    run("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('Q002', 'OBBL', 5)");
    {
        auto w = apri(QStringLiteral("F001"));
        w->CmdT_Click(3);
        // The blanks around the code are cut when the box is left, so the product is stored as
        // Q002.
        c<QLineEdit>(*w, "TxtNC")->setText(QStringLiteral(" Q002 "));
        w->TxtNC_Uscita();
        EXPECT_EQ(c<QLineEdit>(*w, "Cod2")->text(), QStringLiteral("Q002"));
        w->CmdT_Click(0);
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_TRUE(w->pgChange());
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdotti WHERE Codice IN ('F001', 'Q002')"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabMultiPartner WHERE MpProdotto = 'Q002'"), 2);
    EXPECT_EQ(conta("SELECT MpPercentuale FROM TabMultiPartner WHERE MpProdotto = 'Q002' AND MpCategoria = 'OBBL'"),
              40);
    // The export table was empty, and the first duplicate is given row 201, column 0. Code and
    // column are joined with a slash so that one comparison covers both.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Codice || '/' || Colonna FROM TabProdExpo WHERE Riga = 201")).toString(),
              QStringLiteral("Q002/0"));
    {
        // A code longer than the export table keeps: told before, saved without a row.
        auto w = apri(QStringLiteral("F001"));
        w->CmdT_Click(3);
        // Six characters, where the export table takes four. The notice must appear once over the
        // two steps, at the leaving of the box, and not again at the confirmation.
        c<QLineEdit>(*w, "TxtNC")->setText(QStringLiteral("Q00001"));
        w->TxtNC_Uscita();
        w->CmdT_Click(0);
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"CODICE OLTRE 4 CARATTERI: NESSUNA RIGA DI ESPORTAZIONE"});
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'Q00001'"), 1);
    // Still the one row of Q002: the long code was saved as a product but added nothing here.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdExpo"), 1);
}

// After "&DUPLICA", a click on "&USCITA" leaves whatever the new-code box
// holds (nothing, a code already stored, a new one): no message, nothing
// written, the window closed.
TEST_F(GesProdTest, UscitaAfterDuplicaLeavesWhateverTheNewCodeBoxHolds)
{
    // The whole product table is kept row by row, so the comparison at the end of each round would
    // also show a changed field and not just an added product.
    const QStringList righe = prova::righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("1 = 1"));
    for (const char* codice : {"", "F001", "Q003"}) {
        SCOPED_TRACE(codice);
        msgbox_script::clear();
        auto w = apri(QStringLiteral("F001"));
        QApplication::setActiveWindow(w.get());
        // Keys and focus changes reach the controls only in an active window, so the test waits
        // for that before it clicks.
        ASSERT_TRUE(prova::attivata(w.get()));
        auto* duplica = c<QPushButton>(*w, "CmdT(3)");
        ASSERT_TRUE(prova::raggiungibile(duplica));
        QTest::mouseClick(duplica, Qt::LeftButton);
        auto* nuovo = c<QLineEdit>(*w, "TxtNC");
        // The new-code box must take the focus by itself after the click on the button. Typing
        // before that would send the keys elsewhere.
        ASSERT_TRUE(prova::finche([&] { return nuovo->hasFocus(); }));
        prova::tastiIn(nuovo, QString::fromLatin1(codice));
        auto* uscita = c<QPushButton>(*w, "CmdT(1)");
        ASSERT_TRUE(prova::raggiungibile(uscita));
        // A real click moves the focus out of the code box first. That is the moment at which a
        // stored code such as F001 is normally refused, so an empty message list shows that
        // leaving for this button is an exception.
        QTest::mouseClick(uscita, Qt::LeftButton);
        EXPECT_TRUE(prova::finche([&] { return !w->isVisible(); }));
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList());
        EXPECT_FALSE(w->pgChange());
        EXPECT_EQ(prova::righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("1 = 1")), righe);
    }
}

TEST_F(GesProdTest, DeleteCascadesInOneTransaction)
{
    // Two mandates belong to F001 and one to another product. M9, with its holder and its
    // movement, is the control that has to survive the deletion.
    run("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'F001'), ('M2', 'F001'), ('M9', 'G001')");
    run("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 1, 1), ('M2', 2, 2), ('M9', 1, 1)");
    run("INSERT INTO Movimenti (MovCodice, MovMandato) VALUES (1, 'M1'), (2, 'M2'), (3, 'M9')");
    run("INSERT INTO Movimenti_CV (MovCodice, MovMandato) VALUES (1, 'M1')");
    run("INSERT INTO Cedole (CeMandato) VALUES ('M1')");
    // One text with six counts: movements, holders, mandates, coupons, split rows, products. With
    // the rows above it reads "3 3 3 1 2 1". Comparing it as a whole catches a cascade that
    // stopped halfway in any of these tables.
    auto tutte = [] {
        return QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(conta("SELECT COUNT(*) FROM Movimenti"))
            .arg(conta("SELECT COUNT(*) FROM Cointestatari"))
            .arg(conta("SELECT COUNT(*) FROM Mandati"))
            .arg(conta("SELECT COUNT(*) FROM Cedole"))
            .arg(conta("SELECT COUNT(*) FROM TabMultiPartner"))
            .arg(conta("SELECT COUNT(*) FROM TabProdotti"));
    };
    const QString prima = tutte();
    {
        // Yes, then No: the product and its marker stay; the change flag is up.
        auto w = apri(QStringLiteral("F001"));
        // The deletion asks two questions, and the answers are used in the order in which they are
        // queued. The No to the second one must leave the data alone.
        msgbox_script::pushAnswer(vbYes);
        msgbox_script::pushAnswer(vbNo);
        w->CmdT_Click(2);
        // The flag is raised and the window closes even though nothing was deleted, so a caller
        // cannot take the flag as proof that the product is gone.
        EXPECT_TRUE(w->pgChange());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(msgbox_script::shownTexts().first(), QStringLiteral("ELIMINO IL CODICE F001 ?"));
    }
    EXPECT_EQ(tutte(), prima);
    EXPECT_EQ(segna(QStringLiteral("F001")), 1);
    msgbox_script::clear();
    {
        // A refused mandate delete: everything kept, the reason shown, the window open.
        run("CREATE TEMP TRIGGER NoDelete BEFORE DELETE ON Mandati BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
        auto w = apri(QStringLiteral("F001"));
        msgbox_script::pushAnswer(vbYes);
        msgbox_script::pushAnswer(vbYes);
        w->CmdT_Click(2);
        EXPECT_TRUE(w->isVisible());
        // The trigger makes each delete on Mandati fail with a text of its own. Only the start of
        // the message is compared, because what follows it may depend on the database.
        EXPECT_TRUE(msgbox_script::shownTexts().last().startsWith(QStringLiteral("ERRORE IN CANCELLAZIONE: non cancello")));
        // The trigger has to go before the next block, where the same deletion must succeed.
        run("DROP TRIGGER NoDelete");
    }
    // The delete failed in the middle of a cascade over several tables. Equal counts in all six
    // show that whatever had been deleted by then was rolled back.
    EXPECT_EQ(tutte(), prima);
    msgbox_script::clear();
    {
        auto w = apri(QStringLiteral("F001"));
        msgbox_script::pushAnswer(vbYes);
        msgbox_script::pushAnswer(vbYes);
        w->CmdT_Click(2);
        EXPECT_FALSE(w->isVisible());
    }
    // Only G001's mandate, its holder and movement are left; the other
    // firm's movement table is not touched.
    EXPECT_EQ(tutte(), QStringLiteral("1 1 1 0 0 0"));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Movimenti_CV"), 1);
    // The mark sits in the quotes database, apart from the other tables, so it needs a check of
    // its own.
    EXPECT_EQ(segna(QStringLiteral("F001")), 0);
}

TEST_F(GesProdTest, BoxChecksClassHintAndQuotePage)
{
    auto w = apri(QStringLiteral("F001"));
    msgbox_script::clear();
    // No month has a day 32, so the day box can be judged by itself, without month and year.
    w->impostaTesto(3, QStringLiteral("32"));
    w->ControllaCampo(3);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().at(0).text, QStringLiteral("GIORNO EMISSIONE ERRATO"));
    // The title ends with the number of the box, which ties the message to box 3 and not merely to
    // a wrong day.
    EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(QStringLiteral(" -ERRORE N. 3")));
    msgbox_script::clear();
    // April has 30 days, so each box holds a possible figure and only the date as a whole is
    // wrong. That can be told once the year, box 13, is left, and the window then goes back to the
    // day, box 11.
    w->impostaTesto(11, QStringLiteral("31"));
    w->impostaTesto(12, QStringLiteral("04"));
    w->impostaTesto(13, QStringLiteral("2024"));
    w->ControllaCampo(13);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"DATA SCADENZA ERRATA"});
    EXPECT_EQ(w->campoAttivo(), 11);
    msgbox_script::clear();
    for (int i : {11, 12, 13})
        w->impostaTesto(i, QString());
    w->ControllaCampo(13);   // all blank: accepted
    w->impostaTesto(1, QStringLiteral("XYZ"));
    w->ControllaCampo(1);
    w->impostaTesto(1, QString());
    w->ControllaCampo(1);     // blank: the euro code, never looked up
    // Two checks of the currency box were made and one message is expected, so it can only be the
    // one for XYZ. The check of the blank box put the euro code in silently.
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"VALUTA INESISTENTE"});
    EXPECT_EQ(w->testo(1), QStringLiteral("EUR"));

    // The class hint of a category picked while no class is chosen.
    c<QComboBox>(*w, "cmbBuoniCattivi")->setCurrentIndex(-1);
    c<QComboBox>(*w, "cmbCateg")->setCurrentText(QStringLiteral("OBBL"));
    // Qt emits activated only when the user makes the choice, not for setCurrentText, so the slot
    // is called directly. It finds class 3 stored for OBBL, selects it and writes it in the label.
    w->cmbCateg_Click();
    EXPECT_EQ(c<QComboBox>(*w, "cmbBuoniCattivi")->currentIndex(), 3);
    EXPECT_EQ(c<QLabel>(*w, "lbBC_Categ")->text(), QStringLiteral("Buoni/Cattivi = 3"));

    // The quote page: the ISIN encoded into the address; only web pages open.
    QList<QUrl> aperti;
    // Takes the place of the system's opener: addresses are collected and reported as opened, so
    // no browser starts during the test. The list is local, and TearDown removes the lambda that
    // refers to it.
    shell::impostaApritore([&aperti](const QUrl& u) {
        aperti << u;
        return true;
    });
    // Points the server settings at the local file too, so that the link is found whichever of the
    // two paths is read.
    percorsi().gsFileIniServer = env.localIni();
    env.setIni(QStringLiteral("PARAMETRI"), QStringLiteral("LinkSkdProd"), QStringLiteral("https://quote.example/q?isin="));
    // The blank and the ampersand would change the address if put in as they are: a bare & would
    // begin another parameter and cut the ISIN short. They have to arrive as %20 and %26.
    w->impostaTesto(2, QStringLiteral("IT00 &X"));
    w->Command1_Click();
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(aperti.first().toString(QUrl::FullyEncoded), QStringLiteral("https://quote.example/q?isin=IT00%20%26X"));
    // An address that is not a web page must not reach the opener. The list stays at one entry and
    // the user gets a message instead.
    env.setIni(QStringLiteral("PARAMETRI"), QStringLiteral("LinkSkdProd"), QStringLiteral("file:///bin/sh?"));
    msgbox_script::clear();
    w->Command1_Click();
    EXPECT_EQ(aperti.size(), 1);
    EXPECT_EQ(msgbox_script::shownTexts().size(), 1);
    // Without an ISIN there is nothing to look up, so the opener is not called.
    w->impostaTesto(2, QString());
    w->Command1_Click();
    EXPECT_EQ(aperti.size(), 1);
}

TEST_F(GesProdTest, ReachedThroughTheProductPicker)
{
    // Makes the editor known to the product picker, which reaches it through a registration. It
    // must come before ApriGestioneProdotti.
    registraGesProd();
    // Counts the editors actually found on the screen. Without it the test would also pass if the
    // picker returned 0 and opened nothing.
    int aperture = 0;
    // The picker opens the editor; closing with "&USCITA" reports no change.
    QTimer::singleShot(0, [&aperture] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<GesProd*>(t); g && g->isVisible()) {
                ++aperture;
                EXPECT_EQ(g->findChild<QLineEdit*>(QStringLiteral("Cod2"))->text(), QStringLiteral("F001"));
                // Closing the editor is what lets the blocked call below return. The timer has to
                // be set before that call, because no line after it runs while the editor is open,
                // and the timer fires in the editor's own event loop.
                g->CmdT_Click(1);
            }
    });
    EXPECT_EQ(ApriGestioneProdotti(nullptr, QStringLiteral("F001")), 0);
    EXPECT_EQ(aperture, 1);
    ImpostaFinestraGesProd(nullptr);
}

TEST_F(GesProdTest, PresetsRingAndCurrencyLookUp)
{
    {
        // Mode 1: a new product from the opener's presets.
        GesProd w;
        ParametriGesProd p;
        p.plGestIns = QStringLiteral("1");
        p.plCodProd = QStringLiteral("N010");
        p.plDesProd = QStringLiteral("FONDO NUOVO");
        p.PlMoneta = QStringLiteral("USD");
        p.PlDitta = QStringLiteral("A");
        p.plISIN = QStringLiteral("IT0000000010");
        // This window is loaded but never shown: the presets must be in the controls as soon as
        // Carica returns.
        w.Carica(p);
        EXPECT_EQ(c<QLineEdit>(w, "Cod2")->text(), QStringLiteral("N010"));
        EXPECT_EQ(c<QLineEdit>(w, "Des2")->text(), QStringLiteral("FONDO NUOVO"));
        // One preset fills two boxes: the description given by the opener is also put in DesDitta.
        // The tick checked below goes with PlDitta "A".
        EXPECT_EQ(c<QLineEdit>(w, "DesDitta")->text(), QStringLiteral("FONDO NUOVO"));
        EXPECT_TRUE(c<QCheckBox>(w, "chkCorvel")->isChecked());
        EXPECT_EQ(w.testo(1), QStringLiteral("USD"));
        EXPECT_EQ(w.testo(2), QStringLiteral("IT0000000010"));
        // Delete and duplicate need a stored product, and this one does not exist before it is
        // confirmed, so both buttons are off.
        EXPECT_FALSE(c<QPushButton>(w, "CmdT(2)")->isEnabled());
        EXPECT_FALSE(c<QPushButton>(w, "CmdT(3)")->isEnabled());
    }
    auto w = apri(QStringLiteral("F001"));
    // Up from the first box goes to the last, Down from the last to the first.
    w->VaiACampo(1);
    QTest::keyClick(w->Txt(1), Qt::Key_Up);
    // The ring runs over boxes 1 to 22. The key events are sent to the box itself, so the result
    // does not depend on which window is active.
    EXPECT_EQ(w->campoAttivo(), 22);
    QTest::keyClick(w->Txt(22), Qt::Key_Down);
    EXPECT_EQ(w->campoAttivo(), 1);

    // F4 looks up a currency in the currency box only.
    int aperture = 0;
    // Stands in for the currency window. The choice does not come back as a return value but
    // through gsCodiceScelto, which the editor reads after the call, and the mode it has to pass
    // is 3.
    menuHooks().apriGesCambi = [&aperture](QWidget*, int modo, int) {
        ++aperture;
        EXPECT_EQ(modo, 3);
        statoCore().gsCodiceScelto = QStringLiteral("CHF");
    };
    // Box 2 holds the ISIN. The same key must do nothing there, or a currency code could overwrite
    // it.
    w->VaiACampo(2);
    w->ScegliValuta();
    EXPECT_EQ(aperture, 0);
    w->VaiACampo(1);
    w->ScegliValuta();
    EXPECT_EQ(aperture, 1);
    EXPECT_EQ(w->testo(1), QStringLiteral("CHF"));
    // The hook is global and its lambda refers to the local counter, so it must not outlive the
    // test.
    menuHooks().apriGesCambi = nullptr;
}

// Choosing a category by its list shows the category's class beside it; the
// room for that text is the window's from the start: it does not widen.
TEST_F(GesProdTest, ChoosingACategoryKeepsTheWindowWidth)
{
    auto w = apri(QStringLiteral("F001"));
    w->activateWindow();
    QApplication::processEvents();
    // F001 comes with class 9, and the proposal is made while no class is chosen. Clearing the
    // class is what makes the label appear later.
    c<QComboBox>(*w, "cmbBuoniCattivi")->setCurrentIndex(-1);
    auto* categorie = c<QComboBox>(*w, "cmbCateg");
    auto* classe = c<QLabel>(*w, "lbBC_Categ");
    ASSERT_TRUE(categorie->isVisible() && categorie->isEnabled());
    ASSERT_FALSE(classe->isVisible());
    // The widths are taken while the label is still hidden. Taken later, they would already
    // include any widening caused by its text.
    const int larghezza = w->frameGeometry().width();
    const int lista = categorie->width();
    categorie->setFocus(Qt::TabFocusReason);
    // Up to the first category, then down to the next one.
    for (int i = 0; i < categorie->count(); ++i)
        QTest::keyClick(categorie, Qt::Key_Up);
    // As many Ups as there are entries reach the top from any starting row. Entry 0 is the blank
    // one, so this Down lands on a real category that has a class to show.
    QTest::keyClick(categorie, Qt::Key_Down);
    QApplication::processEvents();
    ASSERT_TRUE(classe->isVisible()) << categorie->currentText().toStdString();
    EXPECT_TRUE(classe->text().startsWith(QStringLiteral("Buoni/Cattivi = ")));
    EXPECT_EQ(w->frameGeometry().width(), larghezza);
    EXPECT_EQ(categorie->width(), lista);
    // An unchanged window could also come from a label that is cut off, so the label must be at
    // least as wide as its text.
    EXPECT_GE(classe->width(), classe->fontMetrics().horizontalAdvance(classe->text()));
}

// A figure no reading of numbers fits ("1,2,3", "12.34.5"), typed key by
// key in a price, rate or percentage box: refused with the box's message
// whether the box is left or the product confirmed (by a click or by
// Alt+C); the focus stays in the box and the product is not written.
TEST_F(GesProdTest, AnUnreadableFigureIsRefusedWithItsBoxsMessage)
{
    // SQLite's quote writes each value as a literal, so a Null, a number and a text stay apart in
    // the joined string. Without it a single Null would turn the whole result of || into Null and
    // hide changes in the other columns.
    const QString riga = QStringLiteral("SELECT quote(EmissioneImp) || quote(AcquistoImp) || quote(ScadenzaImp)"
                                        " || quote(Tasso) || quote(Tassazione) || quote(Perc1) || quote(Perc2)"
                                        " || quote(Perc3) || quote(Perc4) || quote(PercSpese) || quote(Descrizione)"
                                        " FROM TabProdotti WHERE Codice = 'F001'");
    const QString prima = db().scalar(riga).toString();
    struct Caso {
        int casella;
        const char* testo;
        const char* messaggio;
    };
    // The rate and percentage boxes take six characters: shorter texts, the
    // box not full.
    const Caso casi[] = {{6, "1,2,3", "PREZZO EMISSIONE ERRATO"}, {10, "12.34.5", "PREZZO ACQUISTO ERRATO"},
                         {14, "1,2,3", "PREZZO SCADENZA ERRATO"},  {16, "1.2.3", "TASSO INTERESSE ERRATO"},
                         {17, "1,2,3", "TASSAZIONE ERRATA"},       {18, "1..2", "PERCENTUALE ERRATA"},
                         {19, "1,2,3", "PERCENTUALE ERRATA"},      {20, "12.3.4", "PERCENTUALE ERRATA"},
                         {21, "1,2,3", "PERCENTUALE ERRATA"},      {22, "1.2,3", "PERCENTUALE ERRATA"}};
    // The three ways a figure gets checked: leaving the box with Tab, clicking the confirm button,
    // which also leaves the box, and Alt+C, which confirms while the focus is still in the box.
    enum Modo { Lascia, Clic, AltC };
    for (const Caso& k : casi) {
        for (const Modo modo : {Lascia, Clic, AltC}) {
            SCOPED_TRACE(QStringLiteral("box %1 %2")
                             .arg(k.casella)
                             .arg(modo == Lascia ? "left" : modo == Clic ? "click" : "Alt+C")
                             .toStdString());
            auto w = apri(QStringLiteral("F001"));
            QApplication::setActiveWindow(w.get());
            ASSERT_TRUE(prova::attivata(w.get()));
            // A valid change made beside the wrong figure. If the confirmation wrote the row in
            // spite of the message, the new description would show up in the comparison with the
            // row read at the start.
            c<QLineEdit>(*w, "Des2")->setText(QStringLiteral("FONDO UNO CAMBIATO"));
            QLineEdit* box = w->findChild<QLineEdit*>(QStringLiteral("Txt(%1)").arg(k.casella));
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isVisible());
            QTest::mouseClick(box, Qt::LeftButton);
            prova::finche([box] { return box->hasFocus(); });
            ASSERT_TRUE(box->hasFocus());
            // The stored figure is deleted from the end, one key for each character. The count is
            // taken once before the loop, so a box that reformats its text while it is being
            // emptied cannot prolong it.
            QTest::keyClick(box, Qt::Key_End);
            for (qsizetype n = box->text().size(); n > 0; --n)
                QTest::keyClick(box, Qt::Key_Backspace);
            prova::tastiIn(box, QString::fromLatin1(k.testo));
            // Makes sure that the box accepted every key. A character filtered out or cut by the
            // length limit could leave a readable figure, and the case would then test nothing.
            ASSERT_EQ(box->text(), QString::fromLatin1(k.testo));
            msgbox_script::clear();
            if (modo == Lascia)
                QTest::keyClick(box, Qt::Key_Tab);
            else if (modo == Clic)
                QTest::mouseClick(c<QPushButton>(*w, "CmdT(0)"), Qt::LeftButton);
            else
                altC(box, c<QPushButton>(*w, "CmdT(0)"));
            QCoreApplication::processEvents();
            // Exactly one message: with a click, both the leaving of the box and the confirmation
            // meet the wrong figure, and the user must not be told twice.
            ASSERT_EQ(msgbox_script::shown().size(), 1u) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_EQ(msgbox_script::shown().at(0).text, QString::fromLatin1(k.messaggio));
            EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(" -ERRORE N. " + QString::number(k.casella)));
            // The focus has to be back in the box even after Tab or a click had moved it on, so
            // that the figure can be corrected at once.
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(w->pgChange());
            EXPECT_EQ(db().scalar(riga).toString(), prima);
        }
    }
}

// The category's class is proposed (and shown beside the list) only when
// another category is chosen: the stored one chosen again from the list's
// popup, by keys or by a click, proposes nothing and leaves the product
// without a class as it was stored.
TEST_F(GesProdTest, TheClassIsProposedOnlyForAnotherCategory)
{
    // Without a stored class the window opens in the one state in which a proposal could be made,
    // so a class that stays empty is due to the category being the same.
    run("UPDATE TabProdotti SET Categoria = 'AZIONI', BuoniCattivi = NULL WHERE Codice = 'F001'");
    // The same pairs that SetUp stores. The test looks the class up by the name of the category
    // reached, so it does not depend on the order of the list.
    const QMap<QString, int> classi{
        {QStringLiteral("AZIONI"), 5}, {QStringLiteral("OBBL"), 3}, {QStringLiteral("MISTO"), 9}};
    struct Caso {
        const char* nome;
        int passi;    // rows moved in the popup from the category shown
        bool clic;    // the row taken by a click, else by Enter
    };
    const Caso casi[] = {
        {"the same one by Enter", 0, false},
        {"the same one by a click", 0, true},
        {"another one by Enter", 1, false},
        {"another one by a click", 1, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        auto w = apri(QStringLiteral("F001"));
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(prova::attivata(w.get()));
        auto* categorie = c<QComboBox>(*w, "cmbCateg");
        auto* classe = c<QComboBox>(*w, "cmbBuoniCattivi");
        auto* suggerita = c<QLabel>(*w, "lbBC_Categ");
        ASSERT_EQ(categorie->currentText().trimmed(), QStringLiteral("AZIONI"));
        ASSERT_EQ(classe->currentIndex(), -1);
        ASSERT_FALSE(suggerita->isVisible());
        ASSERT_TRUE(prova::raggiungibile(categorie));
        // The list is opened as a user opens it, because choosing the current row again in the
        // popup is an action for Qt even though the index does not change. Setting the index by
        // code would not reproduce that.
        QTest::mouseClick(categorie, Qt::LeftButton);
        QAbstractItemView* righe = categorie->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return righe->isVisible(); }, prova::limite()));
        const int scelta = categorie->currentIndex() + k.passi;
        // The move needs a row below the stored category. If AZIONI came last in the list, the
        // case would fail here and not at a confusing point further on.
        ASSERT_LT(scelta, categorie->count());
        for (int i = 0; i < k.passi; ++i) {
            QTest::keyClick(righe, Qt::Key_Down);
            QApplication::processEvents();
        }
        if (k.clic) {
            // The click goes to the middle of the chosen row, in the coordinates of the popup's
            // view.
            const QPoint punto = righe->visualRect(righe->model()->index(scelta, 0)).center();
            ASSERT_TRUE(prova::clicNellaLista(righe, punto)) << "the list did not close";
        } else {
            QTest::keyClick(righe, Qt::Key_Return);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !righe->isVisible(); }, prova::limite()));
        ASSERT_EQ(categorie->currentIndex(), scelta);
        const QString categoria = categorie->currentText().trimmed();
        if (k.passi == 0) {
            // No proposal for the stored category: the product keeps having no class, and a later
            // confirmation will ask for one instead of storing 5 unnoticed.
            EXPECT_EQ(classe->currentIndex(), -1);
            EXPECT_FALSE(suggerita->isVisible());
        } else {
            ASSERT_TRUE(classi.contains(categoria)) << categoria.toStdString();
            EXPECT_EQ(classe->currentIndex(), classi.value(categoria));
            EXPECT_TRUE(suggerita->isVisible());
            EXPECT_EQ(suggerita->text(), QStringLiteral("Buoni/Cattivi = %1").arg(classi.value(categoria)));
        }
    }
}

// A window opened without a code is a new product: the code of a stored
// product typed in it is refused as the duplicate refuses it, by a click on
// "&CONFERMA" or by Alt+C with the code box in hand or left, and the stored
// product, its split and its unit-value mark stay as they were; a code no
// product has is stored. A short number is the product the windows that use
// products read it as ("12" is 0012), and a code stored with a blank after
// it ("G002 ", as an older book may hold) is that code.
TEST_F(GesProdTest, AStoredCodeTypedInANewProductIsRefused)
{
    struct Caso {
        const char* nome;
        const char* codice;
        bool codiceUltimo;   // the code typed last: the confirm is given from its box
        bool conAltC;
        const char* memorizzato;   // nullptr: refused
    };
    // A refused case has no stored code, an accepted one names the code as the table must hold it:
    // "13" is filled up with zeros to 0013, while N009 stays as typed. The order of typing matters
    // too, since the check on leaving the box and the one at the confirmation can each be the
    // first to run.
    const Caso casi[] = {
        {"stored code left, click", "F001", false, false, nullptr},
        {"stored code in hand, click", "F001", true, false, nullptr},
        {"stored code in hand, Alt+C", "F001", true, true, nullptr},
        {"stored code typed lower case, Alt+C", "f001", false, true, nullptr},
        {"short stored number, click", "12", true, false, nullptr},
        {"short stored number, Alt+C", "12", false, true, nullptr},
        {"stored number with a zero less, click", "012", false, false, nullptr},
        {"short stored number after a blank, Alt+C", " 12", true, true, nullptr},
        {"stored code with a blank after it, click", "G002", true, false, nullptr},
        {"stored code with a blank after it lower case, Alt+C", "g002", false, true, nullptr},
        {"stored code with a blank before it, click", "H03", true, false, nullptr},
        {"stored code with a blank before it lower case, Alt+C", "h03", false, true, nullptr},
        {"new code, click", "N009", true, false, "N009"},
        {"new code, Alt+C", "N009", false, true, "N009"},
        {"new short number, Alt+C", "13", true, true, "0013"},
    };
    run("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, BuoniCattivi) VALUES ('0012', 'DODICI', 'OBBL', '3'),"
        " ('G002 ', 'VECCHIO', 'OBBL', '3'), (' H03', 'VECCHIO', 'OBBL', '3')");
    // Reads products and splits row by row and adds the number of marks of F001, so any trace of a
    // refused confirmation shows as a difference.
    const auto tabelle = [] {
        QStringList r = prova::righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("1 = 1"));
        r << prova::righeEsatte(QStringLiteral("TabMultiPartner"), QStringLiteral("1 = 1"));
        r << QString::number(segna(QStringLiteral("F001")));
        return r;
    };
    const QStringList prima = tabelle();
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // Takes away what an accepted case stored. The snapshot was made once before the loop, so
        // each round must start from these four products again.
        run("DELETE FROM TabProdotti WHERE Codice NOT IN ('F001', '0012', 'G002 ', ' H03')");
        msgbox_script::clear();
        auto w = apri(QString());
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(prova::attivata(w.get()));
        auto* codice = c<QLineEdit>(*w, "Cod2");
        auto* descrizione = c<QLineEdit>(*w, "Des2");
        ASSERT_TRUE(codice->isEnabled());
        // The code is written either before the other fields or after them. Written last, its box
        // still has the focus when the confirmation is given.
        const auto scriviCodice = [&] { prova::scrivi(codice, QString::fromLatin1(k.codice)); };
        if (!k.codiceUltimo)
            scriviCodice();
        prova::scrivi(descrizione, QStringLiteral("NUOVO"));
        ASSERT_NO_FATAL_FAILURE(prova::portaA(c<QComboBox>(*w, "cmbBuoniCattivi"), 3, prova::ViaLista::Tasti));
        auto* categorie = c<QComboBox>(*w, "cmbCateg");
        ASSERT_NO_FATAL_FAILURE(
            prova::portaA(categorie, categorie->findText(QStringLiteral("OBBL")), prova::ViaLista::Tasti));
        if (k.codiceUltimo)
            scriviCodice();
        auto* conferma = c<QPushButton>(*w, "CmdT(0)");
        ASSERT_TRUE(prova::raggiungibile(conferma));
        // Alt+C is sent to whatever control has the focus, which is the code box in some cases and
        // the category list in others.
        if (k.conAltC)
            altC(QApplication::focusWidget(), conferma);
        else
            QTest::mouseClick(conferma, Qt::LeftButton);
        prova::calma();
        if (!k.memorizzato) {
            EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("NUOVO CODICE GIA' ESISTENTE")});
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(w->pgChange());
            // The user is taken back to the code, also when it had been left long before the
            // confirmation.
            EXPECT_TRUE(codice->hasFocus());
            // The box keeps what was typed, in capitals: "f001" shows as F001, but "12" is not
            // filled up and " 12" keeps its blank. The stored form is used for the comparison
            // alone.
            EXPECT_EQ(codice->text(), QString::fromLatin1(k.codice).toUpper());
            EXPECT_EQ(tabelle(), prima);
        } else {
            EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_TRUE(w->pgChange());
            // The three fields are read as one text under the stored code, which proves both the
            // code and the values in a single comparison.
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descrizione || '/' || Categoria || '/' || BuoniCattivi"
                                                 " FROM TabProdotti WHERE Codice = ?"),
                                  {QString::fromLatin1(k.memorizzato)})
                          .toString(),
                      QStringLiteral("NUOVO/OBBL/3"));
            QStringList resto = tabelle();
            // Leaves out the rows that mention the new code. What remains must equal the snapshot,
            // so the save touched nothing else.
            resto.removeIf([&k](const QString& r) { return r.contains(QString::fromLatin1(k.memorizzato)); });
            EXPECT_EQ(resto, prima);
        }
    }
}

// The editor opened on a code no product has as typed (the product search's
// "&INSERISCI" on "12", " 12" or "012"): the code is the stored product's as the windows that use
// products read it, and the confirm, by a click or by Alt+C, refuses it as
// it refuses the stored code itself; nothing is added.
TEST_F(GesProdTest, ANewProductOpenedOnTheShortFormOfAStoredCodeIsRefused)
{
    run("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, BuoniCattivi) VALUES ('0012', 'DODICI', 'OBBL', '3'),"
        " ('G002 ', 'VECCHIO', 'OBBL', '3'), (' H03', 'VECCHIO', 'OBBL', '3')");
    // One snapshot is enough for the six rounds, since each of them must be refused and leave the
    // table as it was.
    const QStringList prima = prova::righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("1 = 1"));
    // "G002" and "H03" open the stored rows "G002 " and " H03" (see
    // EachButtonActsOnTheStoredRowShown).
    for (const char* aperto : {"12", " 12", "012"}) {
        for (const bool conAltC : {false, true}) {
            SCOPED_TRACE(std::string(aperto) + (conAltC ? " Alt+C" : " click"));
            msgbox_script::clear();
            // No product is stored as "12", " 12" or "012", so the window starts a new product,
            // although 0012 exists. The clash comes to light only at the confirmation.
            auto w = apri(QString::fromLatin1(aperto));
            QApplication::setActiveWindow(w.get());
            ASSERT_TRUE(prova::attivata(w.get()));
            auto* descrizione = c<QLineEdit>(*w, "Des2");
            prova::scrivi(descrizione, QStringLiteral("NUOVO"));
            ASSERT_NO_FATAL_FAILURE(prova::portaA(c<QComboBox>(*w, "cmbBuoniCattivi"), 3, prova::ViaLista::Tasti));
            auto* categorie = c<QComboBox>(*w, "cmbCateg");
            ASSERT_NO_FATAL_FAILURE(
                prova::portaA(categorie, categorie->findText(QStringLiteral("OBBL")), prova::ViaLista::Tasti));
            auto* conferma = c<QPushButton>(*w, "CmdT(0)");
            ASSERT_TRUE(prova::raggiungibile(conferma));
            if (conAltC)
                altC(QApplication::focusWidget(), conferma);
            else
                QTest::mouseClick(conferma, Qt::LeftButton);
            prova::calma();
            EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("NUOVO CODICE GIA' ESISTENTE")});
            EXPECT_FALSE(w->pgChange());
            EXPECT_EQ(prova::righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("1 = 1")), prima);
        }
    }
}

// "&DUPLICA" under a code typed key by key, confirmed by a click on
// "&CONFERMA" or by Alt+C from the new code's box: a short number is the
// product the windows that use products read it as ("12" is 0012), a code
// stored with a blank after it is that code; either is refused as the
// stored code itself is, and no product, split or export row is added. A
// short number no product has is stored padded, with its split and its
// export row.
TEST_F(GesProdTest, ADuplicateUnderTheShortFormOfAStoredCodeIsRefused)
{
    struct Caso {
        const char* nome;
        const char* codice;
        bool conAltC;
        const char* memorizzato;   // nullptr: refused
    };
    const Caso casi[] = {
        {"the stored code, click", "0012", false, nullptr},
        {"short, click", "12", false, nullptr},
        {"short, Alt+C", "12", true, nullptr},
        {"a zero less, Alt+C", "012", true, nullptr},
        {"after a blank, click", " 12", false, nullptr},
        {"stored with a blank after it, Alt+C", "G002", true, nullptr},
        {"stored with a blank before it, click", "H03", false, nullptr},
        {"a new short number, Alt+C", "13", true, "0013"},
    };
    // 0012 is the product the short numbers stand for. The other two codes keep their blank inside
    // the quotes, which must not be lost when the line is edited.
    run("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, BuoniCattivi) VALUES ('0012', 'DODICI', 'OBBL', '3'),"
        " ('G002 ', 'VECCHIO', 'OBBL', '3'), (' H03', 'VECCHIO', 'OBBL', '3')");
    // Three tables, because a duplicate writes a product, its split and an export row. A refused
    // one must leave no part of them behind.
    const auto tabelle = [] {
        QStringList r = prova::righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("1 = 1"));
        r << prova::righeEsatte(QStringLiteral("TabMultiPartner"), QStringLiteral("1 = 1"));
        r << prova::righeEsatte(QStringLiteral("TabProdExpo"), QStringLiteral("1 = 1"));
        return r;
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        run("DELETE FROM TabProdotti WHERE Codice NOT IN ('F001', '0012', 'G002 ', ' H03')");
        run("DELETE FROM TabMultiPartner WHERE MpProdotto <> 'F001'");
        run("DELETE FROM TabProdExpo");
        // Taken after the three deletes, so each round compares with a book that holds only the
        // starting rows.
        const QStringList prima = tabelle();
        msgbox_script::clear();
        auto w = apri(QStringLiteral("F001"));
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(prova::attivata(w.get()));
        auto* duplica = c<QPushButton>(*w, "CmdT(3)");
        ASSERT_TRUE(prova::raggiungibile(duplica));
        QTest::mouseClick(duplica, Qt::LeftButton);
        prova::calma();
        auto* nuovo = c<QLineEdit>(*w, "TxtNC");
        ASSERT_TRUE(prova::finche([nuovo] { return nuovo->hasFocus(); }));
        // The keys are typed and the box is not left, so with Alt+C the code is first checked by
        // the confirmation itself, and with a click it is checked while the focus moves.
        prova::tastiIn(nuovo, QString::fromLatin1(k.codice));
        auto* conferma = c<QPushButton>(*w, "CmdT(0)");
        ASSERT_TRUE(prova::raggiungibile(conferma));
        if (k.conAltC)
            altC(nuovo, conferma);
        else
            QTest::mouseClick(conferma, Qt::LeftButton);
        prova::calma();
        if (!k.memorizzato) {
            EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("NUOVO CODICE GIA' ESISTENTE")});
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(w->pgChange());
            EXPECT_EQ(tabelle(), prima);
            continue;
        }
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_TRUE(w->pgChange());
        const QString codice = QString::fromLatin1(k.memorizzato);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdotti WHERE Codice = ?", {codice}), 1);
        // The two rows are the copy of F001's split, AZIONI and OBBL. The export row counted next
        // is due because 0013 has four characters, the most the export table takes.
        EXPECT_EQ(conta("SELECT COUNT(*) FROM TabMultiPartner WHERE MpProdotto = ?", {codice}), 2);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdExpo WHERE Codice = ?", {codice}), 1);
        QStringList resto = tabelle();
        resto.removeIf([&codice](const QString& r) { return r.contains(codice); });
        EXPECT_EQ(resto, prima);
    }
}

// The category list filled again by "C&ategoria" with a category sorted
// before the stored one: the stored category chosen again, by the wheel,
// the keys or clicks, gives back the stored class (none) and no hint, as
// before the list was filled again.
TEST_F(GesProdTest, TheStoredCategoryChosenAgainAfterTheListGrewGivesBackTheStoredClass)
{
    run("UPDATE TabProdotti SET Categoria = 'AZIONI', BuoniCattivi = NULL WHERE Codice = 'F001'");
    // The hook is kept and put back at the end, as it is global and other tests may count on it.
    const auto apertura = menuHooks().apriGesCategorie;
    for (const prova::ModoLista& via : prova::kModiLista) {
        SCOPED_TRACE(via.nome);
        // The previous round left AAA in the table. It must be gone before the window opens, or
        // the list would not grow when it is filled again.
        run("DELETE FROM TabCategorie WHERE Codice = 'AAA'");
        // What the category editor leaves: a category added, "&USCITA".
        menuHooks().apriGesCategorie = [](QWidget*) {
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice, BuoniCattivi) VALUES ('AAA', '1')")));
        };
        auto w = apri(QStringLiteral("F001"));
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(prova::attivata(w.get()));
        auto* categorie = c<QComboBox>(*w, "cmbCateg");
        auto* classe = c<QComboBox>(*w, "cmbBuoniCattivi");
        auto* suggerita = c<QLabel>(*w, "lbBC_Categ");
        const int primaRiga = categorie->currentIndex();
        ASSERT_EQ(categorie->currentText().trimmed(), QStringLiteral("AZIONI"));
        auto* pulsante = c<QPushButton>(*w, "cmdCateg");
        ASSERT_TRUE(prova::raggiungibile(pulsante));
        QTest::mouseClick(pulsante, Qt::LeftButton);
        prova::calma();
        ASSERT_EQ(categorie->currentText().trimmed(), QStringLiteral("AZIONI"));
        // AAA sorts before AZIONI and pushes it down by one row, while the selection stays on the
        // same category. A row number remembered from the opening would now point to AAA, so this
        // shift is what the test rests on.
        ASSERT_EQ(categorie->currentIndex(), primaRiga + 1);
        ASSERT_EQ(classe->currentIndex(), -1);
        // Leaves the stored category for another one and comes back to it. On the way a class may
        // be proposed, and it has to be withdrawn on the return, together with the label.
        ASSERT_NO_FATAL_FAILURE(prova::viaERitorno(categorie, via.via));
        EXPECT_EQ(categorie->currentText().trimmed(), QStringLiteral("AZIONI"));
        EXPECT_EQ(classe->currentIndex(), -1);
        EXPECT_FALSE(suggerita->isVisible());
    }
    menuHooks().apriGesCategorie = apertura;
}

// A book holding one code in two shapes ("X1" beside "X1 ", " H3" beside
// "H3") and codes stored with a blank after or before them alone ("G002 ",
// " H03"): the editor opened on each shape shows that row's data, and
// "&CONFERMA" (a description typed key by key), "&ELIMINA" (Yes, Yes) and
// "&DUPLICA" (a new code typed key by key) act on exactly that stored row:
// no other product, nor the mandates naming another shape, change.
TEST_F(GesProdTest, EachButtonActsOnTheStoredRowShown)
{
    enum class Tasto { Conferma, Elimina, Duplica };
    struct Caso {
        const char* aperto;
        const char* descrizione;   // shown
        const char* chiave;        // the stored row acted on
    };
    // The first four cases have a row that matches the opened text exactly, and this row wins over
    // its neighbour with a blank. "G002" and "H03" have no exact row and fall on the one stored
    // with a blank.
    const Caso casi[] = {
        {"X1", "PIANO", "X1"},     {"X1 ", "DOPO", "X1 "},  {" H3", "PRIMA", " H3"},
        {"H3", "ACCANTO", "H3"},   {"G002", "VECCHIO", "G002 "}, {"H03", "ANTICO", " H03"},
    };
    const QString elenco = QStringLiteral("'F001', 'X1', 'X1 ', ' H3', 'H3', 'G002 ', ' H03'");
    for (const Tasto tasto : {Tasto::Conferma, Tasto::Elimina, Tasto::Duplica}) {
        for (const Caso& k : casi) {
            SCOPED_TRACE(std::string(k.aperto) + "|" + std::to_string(int(tasto)));
            // The products and mandates are built anew in each of the 18 rounds, because every
            // button changes or removes some of them.
            run("DELETE FROM TabProdotti WHERE Codice <> 'F001'");
            run("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, BuoniCattivi) VALUES"
                " ('X1', 'PIANO', 'OBBL', '3'), ('X1 ', 'DOPO', 'OBBL', '3'), (' H3', 'PRIMA', 'OBBL', '3'),"
                " ('H3', 'ACCANTO', 'OBBL', '3'), ('G002 ', 'VECCHIO', 'OBBL', '3'), (' H03', 'ANTICO', 'OBBL', '3')");
            run("DELETE FROM Mandati");
            // Gives each product one mandate that names its code exactly, blanks included. The row
            // id makes the mandate codes differ, where names made from "X1" and "X1 " could be
            // confused.
            run("INSERT INTO Mandati (ManMandato, ManProdotto) SELECT 'M' || rowid, Codice FROM TabProdotti");
            const QString chiave = QString::fromLatin1(k.chiave);
            // All that must not change: the products other than the one acted on, and the mandates
            // of the other products. N9 is left out since the duplicate is meant to add it, but a
            // mandate under N9 would still be noticed.
            const auto altri = [&] {
                return prova::righeEsatte(QStringLiteral("TabProdotti"), QStringLiteral("Codice NOT IN (?, 'N9')"), {chiave})
                    + prova::righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManProdotto <> ?"), {chiave});
            };
            const QStringList prima = altri();
            // The product's own mandate, kept because the confirmation must leave it alone. A save
            // that deleted the row and wrote it back under a trimmed code would part the two.
            const QStringList mandato =
                prova::righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManProdotto = ?"), {chiave});
            msgbox_script::clear();
            auto w = apri(QString::fromLatin1(k.aperto));
            QApplication::setActiveWindow(w.get());
            ASSERT_TRUE(prova::attivata(w.get()));
            auto* descrizione = c<QLineEdit>(*w, "Des2");
            EXPECT_EQ(descrizione->text(), QString::fromLatin1(k.descrizione));
            switch (tasto) {
            case Tasto::Conferma: {
                prova::riscrivi(descrizione, QStringLiteral("NUOVA"));
                auto* conferma = c<QPushButton>(*w, "CmdT(0)");
                ASSERT_TRUE(prova::raggiungibile(conferma));
                QTest::mouseClick(conferma, Qt::LeftButton);
                break;
            }
            case Tasto::Elimina: {
                // Both questions of the deletion need a Yes, queued before the click.
                msgbox_script::pushAnswer(vbYes);
                msgbox_script::pushAnswer(vbYes);
                auto* elimina = c<QPushButton>(*w, "CmdT(2)");
                ASSERT_TRUE(prova::raggiungibile(elimina));
                QTest::mouseClick(elimina, Qt::LeftButton);
                break;
            }
            case Tasto::Duplica: {
                auto* duplica = c<QPushButton>(*w, "CmdT(3)");
                ASSERT_TRUE(prova::raggiungibile(duplica));
                QTest::mouseClick(duplica, Qt::LeftButton);
                auto* nuovo = c<QLineEdit>(*w, "TxtNC");
                ASSERT_TRUE(prova::finche([&] { return nuovo->hasFocus(); }));
                prova::tastiIn(nuovo, QStringLiteral("N9"));
                auto* conferma = c<QPushButton>(*w, "CmdT(0)");
                ASSERT_TRUE(prova::raggiungibile(conferma));
                QTest::mouseClick(conferma, Qt::LeftButton);
                break;
            }
            }
            EXPECT_TRUE(prova::finche([&] { return !w->isVisible(); }))
                << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_EQ(altri(), prima);
            const auto descrizioneDi = [](const QString& codice) {
                // group_concat joins the descriptions of all rows with this code, so a second row
                // stored under the same code would give two texts with a bar between them and fail
                // the comparison.
                return db().scalar(QStringLiteral("SELECT group_concat(Descrizione, '|') FROM TabProdotti WHERE Codice = ?"),
                                   {codice}).toString();
            };
            switch (tasto) {
            case Tasto::Conferma:
                EXPECT_EQ(descrizioneDi(chiave), QStringLiteral("NUOVA"));
                EXPECT_EQ(prova::righeEsatte(QStringLiteral("Mandati"), QStringLiteral("ManProdotto = ?"), {chiave}),
                          mandato);
                break;
            case Tasto::Elimina:
                EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdotti WHERE Codice = ?", {chiave}), 0);
                EXPECT_EQ(conta("SELECT COUNT(*) FROM Mandati WHERE ManProdotto = ?", {chiave}), 0);
                break;
            case Tasto::Duplica:
                // The source must keep its description and the copy must have the same one. With
                // "X1" and "X1 " this also tells from which of the two rows the copy was made.
                EXPECT_EQ(descrizioneDi(chiave), QString::fromLatin1(k.descrizione));
                EXPECT_EQ(descrizioneDi(QStringLiteral("N9")), QString::fromLatin1(k.descrizione));
                run("DELETE FROM TabProdotti WHERE Codice = 'N9'");
                break;
            }
            // Counts codes in a form the book did not hold, for instance a "G002" trimmed from
            // "G002 " on saving.
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice NOT IN (%1, 'N9')").arg(elenco)),
                      0);
        }
    }
}
