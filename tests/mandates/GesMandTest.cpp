// The mandate search: the rows found and how they read, the joint list,
// the code check and the insertion of a holder with a new mandate.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/db/Connessioni.h"
#include "mandates/RicercaMandati.h"
#include "mandates/ui/GesMand.h"
#include "mandates/ui/GesMand1.h"
#include "platform/ui/MsgBox.h"
#include "support/Libro.h"
#include "support/Tasti.h"
#include "support/TestEnv.h"

using namespace vestra;
using test::d;

namespace {

// Tests the search in two layers: CercaMandati and the row formatting are called directly for
// exact results, then the GesMand window is driven through its boxes, list and insert button. The
// fixture supplies the clients and the code length limits that both layers depend on. Insertions
// are verified by reading the holder and mandate tables with SQL. Where a new mandate opens the
// editor, a timer queued beforehand closes it so that the test can go on.
class GesMandUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.start());
        msgbox_script::enable();
        msgbox_script::clear();
        // Minimum and maximum are both 9, so an eight-character code is refused and a
        // nine-character one passes.
        modificaImpostazioni().gyCifreMandato1 = 9;
        modificaImpostazioni().gyCifreMandato2 = 9;
        // Client 99 is absent on purpose: the row test uses it as a holder without a name.
        for (auto [c, nome] : {std::pair{5, "ALFA"}, {7, "BETA"}, {9, "GAMMA"}, {42, "ROSSI MARIO"}, {100, "CENTO"},
                               {123, "CENTOVENTITRE"}, {200, "DUECENTO"}, {300, "TRECENTO"}})
            test::Libro::cliente({c, QString::fromLatin1(nome)});
        sessione().gsMandato.clear();
    }
    void TearDown() override { msgbox_script::clear(); }
    static void run(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(gdbDati().exec(sql, binds)) << gdbDati().lastError().toStdString();
    }
    // Reads one value as text, so counts are compared with strings such as "0".
    static QString valore(const QString& sql, const QVariantList& binds = {})
    {
        return gdbDati().scalar(sql, binds).toString();
    }
    std::unique_ptr<GesMand> apri()
    {
        auto w = std::make_unique<GesMand>();
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(prova::attivata(w.get()));
        w->Carica();
        return w;
    }
    // Closes the mandate editor when it opens; true when it did.
    static void chiudiEditore(bool* aperto)
    {
        // The pointer must outlive the timer, which fires once, at the next turn of an event loop.
        // Arm it before the click that opens the editor, because that click does not return until
        // the editor closes.
        QTimer::singleShot(0, [aperto] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* g = qobject_cast<GesMand1*>(t); g && g->isVisible()) {
                    *aperto = true;
                    g->reject();
                }
        });
    }
    test::TestEnv env;
};

// Reduces each row to mandate/client, such as "AB1/5", so that a whole result, order included, is
// compared at once.
QStringList mandati(const QVector<RigaMandatoTrovata>& righe)
{
    QStringList t;
    for (const RigaMandatoTrovata& r : righe)
        t << r.mandato.trimmed() + "/" + QString::number(r.cliente);
    return t;
}

} // namespace

// Checks each search condition alone and combined, first on the function and then through the
// window.
TEST_F(GesMandUi, SearchByCodeClientAndType)
{
    test::Libro::mandato("AB1", "P1", {{5, 0}});
    test::Libro::mandato("AB2", "P1", {{7, 123}});
    test::Libro::mandato("AC1", "P1", {{123, 0}});
    test::Libro::mandato("A'B", "P1", {{9, 0}});
    run("UPDATE Mandati SET ManMappa = 'C' WHERE ManMandato IN ('AC1', 'AB1')");
    struct Caso {
        const char* codice;
        int cliente;
        const char* tipo;
        QStringList attesi;
    };
    // Client 123 finds AC1, which he holds, and AB2, which client 7 holds for him. The question
    // mark stands for one character, so "A?1" finds AB1 and AC1. Conditions add up, and with none
    // given the result is empty, not the whole table.
    for (const Caso& c : {Caso{"AB", 0, "", {"AB1/5", "AB2/7"}}, Caso{"", 123, "", {"AB2/7", "AC1/123"}},
                          Caso{"", 0, "C", {"AB1/5", "AC1/123"}}, Caso{"A?1", 0, "", {"AB1/5", "AC1/123"}},
                          Caso{"AB", 123, "", {"AB2/7"}}, Caso{"A'C", 0, "", {}}, Caso{"", 0, "", {}}}) {
        SCOPED_TRACE(c.codice);
        EXPECT_EQ(mandati(CercaMandati({c.codice, c.cliente, c.tipo})), c.attesi);
    }
    // The real holder's name for the row held for client 123.
    const auto righe = CercaMandati({"", 123, ""});
    EXPECT_EQ(righe.at(0).nome, "BETA");
    EXPECT_EQ(righe.at(0).nomeReale, "CENTOVENTITRE");
    // One character: no search in the window; two: the list follows.
    auto w = apri();
    w->Txt(1)->setText("A");
    EXPECT_EQ(w->lista()->count(), 0);
    w->Txt(1)->setText("AB");
    EXPECT_EQ(w->lista()->count(), 2);
    w->Txt(1)->setText("A'B");
    EXPECT_EQ(w->lista()->count(), 1);
    EXPECT_TRUE(msgbox_script::shown().empty());
}

// Compares exact text because the rows are aligned by column under the title.
TEST_F(GesMandUi, RowsTitleAndJointList)
{
    EXPECT_EQ(TitoloGesMand(9), "MANDATO" + QString(3, ' ') + "   CODICE NOMINATIVO CLIENTE" + QString(19, ' ')
                                    + "REALE INTEST. (Marriage)" + QString(15, ' ') + "PRODOTTO     SCADENZA");
    // Before rounding, the widths for 8, 9 and 10 characters are 36.5, 36 and 35.5: each further
    // character in the code takes half a column from the name.
    EXPECT_EQ(LarghezzaNome(9), 36);
    EXPECT_EQ(LarghezzaNome(10), 36);   // 35.5: the half goes to the even neighbour
    EXPECT_EQ(LarghezzaNome(8), 36);    // 36.5
    EXPECT_FALSE(TitoloGesMand(4).contains("-"));
    test::Libro::mandato("M1", "F0001", {{42, 0}, {99, 0}});
    run("UPDATE Mandati SET ManScadenza = ? WHERE ManMandato = 'M1'", {d(15, 3, 2027)});
    const auto righe = CercaMandati({"M1", 0, ""});
    ASSERT_EQ(righe.size(), 2);
    // Two characters, 15 blanks and "42" end at column 19, right under the last letter of CODICE
    // in the title.
    EXPECT_EQ(RigaGesMand(righe.at(0), 9),
              "M1" + QString(15, ' ') + "42 ROSSI MARIO" + QString(60, ' ') + "F0001" + QString(10, ' ') + "15/03/27");
    EXPECT_EQ(righe.at(1).nome, "???");

    // The holders are stored as 9, 5, 7, while the joint row lists them by code as 5, 7, 9.
    test::Libro::mandato("M2", "F0001", {{9, 0}, {5, 0}, {7, 0}});
    auto w = apri();
    w->findChild<QCheckBox*>("Check1")->click();
    ASSERT_EQ(w->lista()->count(), 2);
    EXPECT_EQ(w->lista()->item(1)->text(), "M2" + QString(16, ' ') + "5 ALFA; " + QString(8, ' ') + "7 BETA; "
                                               + QString(8, ' ') + "9 GAMMA");
    // The item carries client 9, not the first one named in its text.
    EXPECT_EQ(w->lista()->item(1)->data(Qt::UserRole).toInt(), 9);
}

TEST_F(GesMandUi, CtrlRAfterARefusedTextGivesBackWhatTheBoxHeldBefore)
{
    struct Caso {
        int casella;
        const char* prima; // typed and accepted first
        const char* rifiutato;
        Qt::Key uscita;
    };
    // Eight characters are too few for box 1, and 999 is no client for box 2, where 5 was accepted
    // before. Each box is left once with Tab and once with Return, since both must run the check.
    const Caso casi[] = {{1, "", "12345678", Qt::Key_Tab},
                         {1, "", "12345678", Qt::Key_Return},
                         {2, "5", "999", Qt::Key_Tab},
                         {2, "5", "999", Qt::Key_Return}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("box %1 key %2").arg(c.casella).arg(int(c.uscita)).toStdString());
        auto w = apri();
        const prova::CtrlRDopoRifiuto r = prova::ctrlRDopoRifiuto(w->Txt(c.casella), c.prima, c.rifiutato, c.uscita);
        // Confirms the starting value first, otherwise the comparison below could pass on a box
        // that never took it.
        EXPECT_EQ(r.prima.trimmed(), QString::fromLatin1(c.prima));
        EXPECT_EQ(r.dopo.trimmed(), r.prima.trimmed());
        msgbox_script::clear();
    }
}

// Follows one window through a refusal, a new mandate, a joint holder and a failed insert, so the
// boxes keep their text from step to step.
TEST_F(GesMandUi, CodeCheckAndInsertion)
{
    auto w = apri();
    w->Txt(1)->setFocus();
    w->Txt(1)->setText("12345678");
    // Calls the leaving check directly; after the refusal the focus must still be on the box.
    w->uscito(1);
    ASSERT_EQ(msgbox_script::shownTexts(),
              QStringList{"MANDATO FORMALMENTE RERRATO\nminimo 9 e massimo 9 caratteri"});
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(1));

    // A new mandate: the holder row and the record, then the editor.
    msgbox_script::clear();
    w->Txt(1)->setText("123456789");
    w->Txt(2)->setText("300");
    w->Txt(3)->setText("TRECENTO");
    bool editore = false;
    chiudiEditore(&editore);
    w->cmdRt_Click(3);
    EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_TRUE(editore);
    // There is no WHERE because this is the only holder row so far.
    EXPECT_EQ(valore("SELECT CoMandato || ',' || CoCliente || ',' || CoIntestato FROM Cointestatari"),
              "123456789,300,0");
    // The brackets make the blank in ManDAS visible. IFNULL is needed because in SQL a NULL joined
    // to text turns the whole result into NULL.
    EXPECT_EQ(valore("SELECT ManPiano || ManTipo || ManMappa || '[' || ManDAS || ']' || IFNULL(ManChiuso, 'NULL')"
                     " FROM Mandati WHERE ManMandato = '123456789'"),
              "000F[ ]NULL");

    // A mandate another client holds: the question; Yes adds the row only.
    test::Libro::mandato("M", "P1", {{100, 0}});
    msgbox_script::pushAnswer(vbYes);
    w->Txt(1)->setText("M");
    w->Txt(2)->setText("200");
    editore = false;
    chiudiEditore(&editore);
    w->cmdRt_Click(3);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"Confermi la cointestazione indicata"});
    // The second button is the default, so pressing Enter does not confirm the joint holding.
    EXPECT_TRUE(msgbox_script::shown().at(0).buttons & vbDefaultButton2);
    // No editor should have opened, so the timer may still be waiting. It is run here, before
    // editore is read, and cannot fire later.
    QApplication::processEvents();
    EXPECT_FALSE(editore);
    EXPECT_EQ(valore("SELECT group_concat(CoCliente || ',' || CoIntestato) FROM Cointestatari WHERE CoMandato = 'M'"),
              "100,0,200,0");

    // A failed mandate insert leaves no holder row either.
    msgbox_script::clear();
    // The trigger makes the insert into Mandati fail, to show that the holder row is undone along
    // with it.
    run("CREATE TEMP TRIGGER nega BEFORE INSERT ON Mandati BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    w->Txt(1)->setText("NUOVO0001");
    w->Txt(2)->setText("300");
    w->cmdRt_Click(3);
    // Dropped before the checks, because a failed ASSERT would leave the test with the trigger
    // still in place.
    run("DROP TRIGGER nega");
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown().at(0).text.contains("rifiutato"));
    EXPECT_EQ(valore("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'NUOVO0001'"), "0");
}
