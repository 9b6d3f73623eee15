// Moving mandates between two holders (AggCoint) and removing a client's
// mandates before the client goes (CkDelCli).
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "core/Sessione.h"
#include "core/db/Connessioni.h"
#include "mandates/ComandiMandato.h"
#include "mandates/ui/AggCoint.h"
#include "mandates/ui/CkDelCli.h"
#include "platform/ui/MsgBox.h"
#include "support/Attese.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;
using test::d;

namespace {

// Each test builds a small set of clients and mandates, drives the two windows through their own
// handlers or buttons, then reads the tables back as one-line strings to compare. Input reaches
// the windows through the session object: glDataDa and glDataA carry the two clients for AggCoint,
// glCliCodice the client for CkDelCli, so these must be set before a window loads. Message boxes
// are scripted and recorded, and tests inspect what was shown. Failed writes are provoked with
// temporary SQLite triggers, which must be dropped before the same operation is expected to
// succeed.
class Intestatari : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.start());
        msgbox_script::enable();
        msgbox_script::clear();
        // Every client starts with category X, a marker that lets the tests tell a category left
        // alone from one rewritten as blank or ZZZZZ.
        for (int c : {1, 2, 100, 200})
            test::Libro::cliente({c, QStringLiteral("CLIENTE %1").arg(c), QVariant(), QVariant(), QVariant(),
                                  QStringLiteral("X")});
        test::Libro::prodotto("F0001");
        // The description is part of each line in the AggCoint lists, so it needs a known text.
        run("UPDATE TabProdotti SET Descrizione = 'FONDO ALFA' WHERE Codice = 'F0001'");
        Sessione& s = sessione();
        s.glDataDa = 0;
        s.glDataA = 0;
        s.gyRicalcola = 0;
    }
    void TearDown() override { msgbox_script::clear(); }
    // The assertion macro needs a void function. A failure here returns from run alone, so the
    // calling test goes on with its next statement.
    static void run(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(gdbDati().exec(sql, binds)) << gdbDati().lastError().toStdString();
    }
    static QString righe(const QString& sql)
    {
        return gdbDati().scalar(sql).toString();
    }
    static QString intestatari()
    {
        // In SQL, joining NULL to a string gives NULL, and group_concat would then drop the whole
        // row; IFNULL prints N instead. The brackets make a blank CoChiuso visible: [ ] is a
        // space, [N] a NULL.
        return righe("SELECT group_concat(r, ' ') FROM (SELECT CoMandato || ',' || CoCliente || ',' ||"
                     " IFNULL(CoIntestato, 'N') || ',[' || IFNULL(CoChiuso, 'N') || ']' AS r FROM Cointestatari"
                     " ORDER BY CoMandato, CoCliente)");
    }
    static QString categoria(int cliente)
    {
        return gdbDati().scalar("SELECT CliCategoria FROM Clienti WHERE CliCodice = ?", {cliente}).toString();
    }
    // Passing 0 as the second code opens the window with one client. The window is shown and made
    // active before Carica, because focus changes are delivered only to an active window.
    std::unique_ptr<AggCoint> apriAggCoint(int uno, int due)
    {
        sessione().glDataDa = uno;
        sessione().glDataA = due;
        auto w = std::make_unique<AggCoint>();
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(prova::attivata(w.get()));
        w->Carica();
        return w;
    }
    static QStringList linee(QListWidget* l)
    {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }
    // Sets the state of every row, so rows that do not start with the prefix are deselected as
    // well.
    static void seleziona(QListWidget* l, const QString& inizio)
    {
        for (int i = 0; i < l->count(); ++i)
            l->item(i)->setSelected(l->item(i)->text().startsWith(inizio));
    }
    test::TestEnv env;
};

} // namespace

// Lines, the move of one mandate and then of the other, and a confirm with
// nothing moved.
TEST_F(Intestatari, MovingMandatesBetweenTwoClients)
{
    test::Libro::mandato("M1", "F0001", {{1, 0}});
    test::Libro::mandato("M2", "F0001", {{1, 0}});
    test::Libro::mandato("M9", "F0001", {{2, 0}});
    // A client alone: nothing listed on the other side, the bars do nothing.
    auto w = apriAggCoint(1, 0);
    // Mandate and product codes are each padded to nine characters before the dash: M1 takes seven
    // spaces, F0001 four.
    EXPECT_EQ(linee(w->List1(1)), (QStringList{"M1       -F0001    -FONDO ALFA", "M2       -F0001    -FONDO ALFA"}));
    w->Picture2_Click(1);
    EXPECT_TRUE(w->List1(1)->selectedItems().isEmpty());

    w = apriAggCoint(1, 2);
    EXPECT_EQ(w->Txt(2)->text(), "CLIENTE 1");
    EXPECT_EQ(linee(w->List1(2)), QStringList{"M9       -F0001    -FONDO ALFA"});
    // Nothing moved: nothing written.
    w->Command1_Click(0);
    EXPECT_EQ(categoria(1), "X");
    EXPECT_EQ(sessione().gyRicalcola, 0);
    // The bars: all, invert, none.
    w->Picture2_Click(1);
    EXPECT_EQ(w->List1(1)->selectedItems().size(), 2);
    w->Picture2_Click(2);
    EXPECT_EQ(w->List1(1)->selectedItems().size(), 0);
    seleziona(w->List1(1), "M1");
    // The move changes only the two lists; the tables are written when Command1_Click(0) confirms.
    // The second list now holds M9 and M1.
    w->SpostaGrp_Click();
    EXPECT_EQ(linee(w->List1(2)).size(), 2);
    w->Command1_Click(0);
    EXPECT_TRUE(msgbox_script::shown().empty());
    // M1 has passed to client 2 and its CoChiuso is now a space, while the rows not moved still
    // print N.
    EXPECT_EQ(intestatari(), "M1,2,0,[ ] M2,1,0,[N] M9,2,0,[N]");
    EXPECT_EQ(categoria(1), "");
    EXPECT_EQ(categoria(2), "");
    EXPECT_EQ(sessione().gyRicalcola, 1);
    // Opened with clients, a committed move closes the window.
    EXPECT_FALSE(w->isVisible());

    w = apriAggCoint(1, 2);
    seleziona(w->List1(1), "M2");
    w->SpostaGrp_Click();
    w->Command1_Click(0);
    // Client 1 has given up M2, his last mandate, so his category becomes ZZZZZ. After the first
    // move he still held M2 and it was blank.
    EXPECT_EQ(categoria(1), "ZZZZZ");
    EXPECT_EQ(categoria(2), "");
}

// While a list has the focus the top panel is disabled and its fields grey,
// F4 searches nothing; leaving the list or "&RIPRISTINA" gives them back.
TEST_F(Intestatari, TopPanelRestsWhileAListHasTheFocus)
{
    test::Libro::mandato("M1", "F0001", {{1, 0}});
    test::Libro::mandato("M9", "F0001", {{2, 0}});
    auto w = apriAggCoint(1, 2);
    QWidget* pannello = w->findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_NE(pannello, nullptr);
    // Rebuilding the colour from its rgb value gives a plain opaque colour that compares equal to
    // the constants below.
    const auto sfondo = [&](int k) { return QColor(w->Txt(k)->palette().color(QPalette::Base).rgb()); };
    const QColor evidenza(255, 255, 192);

    // The window opens with the focus in the first list.
    w->List1(1)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(pannello->isEnabled());
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(sfondo(k), QColor(224, 224, 224)) << k;

    // Going from one list to the other also makes the first lose the focus, yet the panel must
    // stay disabled throughout.
    w->List1(2)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(pannello->isEnabled());

    w->Command1_Click(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pannello->isEnabled());
    // The colours do not come back alike: fields 1 and 3 return to the highlight, 2 and 4 to
    // white.
    EXPECT_EQ(sfondo(1), evidenza);
    EXPECT_EQ(sfondo(3), evidenza);
    EXPECT_EQ(sfondo(2), QColor(Qt::white));
    EXPECT_EQ(sfondo(4), QColor(Qt::white));
}

// A code naming no client is refused before anything is written; a failed
// write leaves every table as it was and reloads the lists.
TEST_F(Intestatari, MoveRefusedOrRolledBack)
{
    test::Libro::mandato("M1", "F0001", {{1, 0}});
    const QString prima = intestatari();
    auto w = apriAggCoint(1, 2);
    seleziona(w->List1(1), "M1");
    w->SpostaGrp_Click();
    // The code is changed after the move, which shows that the confirm checks what the field holds
    // now and not the client the window was opened with.
    w->Txt(3)->setText("999");
    w->Command1_Click(0);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"CODICE CLIENTE 2 INESISTENTE"});
    EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(" -ERRORE N. 3"));
    EXPECT_EQ(intestatari(), prima);

    msgbox_script::clear();
    // RAISE(ABORT) undoes only the failing statement and leaves an open transaction open, so
    // anything written earlier in the move must be rolled back by the code under test.
    run("CREATE TEMP TRIGGER nega BEFORE INSERT ON Cointestatari BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    // A new window is needed, since the previous one still holds the moved row and code 999.
    w = apriAggCoint(1, 2);
    seleziona(w->List1(1), "M1");
    w->SpostaGrp_Click();
    w->Command1_Click(0);
    ASSERT_EQ(msgbox_script::shown().size(), 1u) << msgbox_script::shownTexts().join('|').toStdString();
    EXPECT_TRUE(msgbox_script::shown().at(0).text.startsWith("ERRORI IN FASE DI AGGIORNAMENTO\n"));
    EXPECT_TRUE(msgbox_script::shown().at(0).text.contains("rifiutato"));
    run("DROP TRIGGER nega");
    EXPECT_EQ(intestatari(), prima);
    EXPECT_EQ(categoria(1), "X");
    // M1 is back in the first list and the second is empty, as the reload discards the move made
    // on screen.
    EXPECT_EQ(linee(w->List1(1)).size(), 1);
    EXPECT_TRUE(w->List1(2)->count() == 0);
    EXPECT_EQ(sessione().gyRicalcola, 0);
    EXPECT_TRUE(w->isVisible());
}

// The list of CkDelCli and its three ways out.
TEST_F(Intestatari, ClientDeletionListAndOutcome)
{
    test::Libro libro;
    test::Libro::mandato("M1", "F0001", {{100, 0}});
    test::Libro::mandato("M2", "F0001", {{100, 0}});
    // Three movements go on M1 and none on M2, which gives the lines "M1 = 3" and "M2 = ": a
    // missing count is left blank, not shown as 0.
    for (int k = 0; k < 3; ++k)
        libro.movimento("M1", "002", d(1 + k, 2), 100);
    EXPECT_EQ(TitoloCkDelCli(9), "MANDATI     MOVIM.");
    sessione().glCliCodice = 100;
    sessione().gCliente.CliRagsoc = "CLIENTE 100";
    struct Caso {
        const char* pulsante;
        int esito;
    };
    // The order matters: each round expects to find both mandates, so the two buttons that delete
    // nothing come first and Command1(0), which empties the tables, comes last.
    for (const Caso& c : {Caso{"Command1(1)", 2}, Caso{"Command2", 1}, Caso{"Command1(0)", 0}}) {
        SCOPED_TRACE(c.pulsante);
        CkDelCli w;
        ASSERT_EQ(w.Carica(), 2);
        auto* lista = w.findChild<QListWidget*>("List1");
        ASSERT_EQ(lista->count(), 2);
        EXPECT_EQ(lista->item(0)->text(), "M1 = 3");
        EXPECT_EQ(lista->item(1)->text(), "M2 = ");
        EXPECT_EQ(w.findChild<QLabel*>("Label5")->text(), "MANDATI     MOVIM.");
        w.show();
        w.findChild<QPushButton*>(c.pulsante)->click();
        EXPECT_EQ(w.esito(), c.esito);
    }
    EXPECT_EQ(righe("SELECT COUNT(*) FROM Mandati"), "0");
    EXPECT_EQ(righe("SELECT COUNT(*) FROM Movimenti"), "0");
    // No mandate: nothing to show, the client may go.
    CkDelCli w;
    EXPECT_EQ(w.Carica(), 0);
    // The result is the same 0 as after a completed deletion, so a caller can go on in both cases.
    EXPECT_EQ(CkDelCli::Apri(nullptr), 0);
}

// What goes with the client: his sole mandate whole (with its plan rows,
// coupons and pension figures), his row of a joint one; a failure leaves
// everything.
TEST_F(Intestatari, ClientDeletionCascade)
{
    test::Libro libro;
    test::Libro::mandato("S", "F0001", {{100, 0}});
    test::Libro::mandato("J", "F0001", {{100, 0}, {200, 0}});
    libro.movimento("S", "002", d(1, 2), 100);
    libro.movimento("J", "002", d(1, 2), 100);
    for (const char* m : {"S", "J"}) {
        run("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo) VALUES (?, 0, 1)", {QString::fromLatin1(m)});
        run("INSERT INTO Cedole (CeMandato, CeData) VALUES (?, 1)", {QString::fromLatin1(m)});
        run("INSERT INTO FondiPensione (FpMandato, FpImporto1) VALUES (?, 100)", {QString::fromLatin1(m)});
    }
    // One NULL part would make the whole string NULL, so each table must keep at least one row;
    // those of J, which survives, see to that.
    const auto stato = [] {
        return righe("SELECT (SELECT group_concat(MovMandato) FROM Movimenti) || '|' ||"
                     " (SELECT group_concat(PacMandato) FROM MandatiPac) || '|' ||"
                     " (SELECT group_concat(CeMandato) FROM Cedole) || '|' ||"
                     " (SELECT group_concat(FpMandato) FROM FondiPensione) || '|' ||"
                     " (SELECT group_concat(ManMandato) FROM Mandati) || '|' ||"
                     " (SELECT group_concat(CoMandato || CoCliente) FROM Cointestatari)");
    };
    const QString prima = stato();
    // Blocking the delete on Mandati makes the deletion fail there, and rows already removed from
    // other tables must reappear.
    run("CREATE TEMP TRIGGER nega BEFORE DELETE ON Mandati BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    sessione().glCliCodice = 100;
    {
        CkDelCli w;
        // The joint mandate counts too, although only the client's own row of it would be removed.
        ASSERT_EQ(w.Carica(), 2);
        w.show();
        w.CancellaCliente();
        EXPECT_EQ(w.esito(), 1);
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_TRUE(msgbox_script::shown().at(0).text.startsWith("Errore in cancellazione dei Mandati\n"));
        EXPECT_EQ(msgbox_script::shown().at(0).title, "ERRORE CANCELLAZIONE");
    }
    run("DROP TRIGGER nega");
    EXPECT_EQ(stato(), prima);
    const EsitoCancellazioneCliente e = CancellaMandatiCliente(100, "Movimenti");
    ASSERT_TRUE(e.ok()) << e.errore.toStdString();
    // S has left all six tables. J keeps its movement, plan row, coupon and pension figures, and
    // of its two holders only 200 remains.
    EXPECT_EQ(stato(), "J|J|J|J|J|J200");
}

// A main file of an older build without the tables kept per mandate: every
// road that deletes a mandate skips them alike, none fails on them.
TEST_F(Intestatari, MandateDeletionsSkipTheTablesAnOlderFileLacks)
{
    test::Libro libro;
    test::Libro::mandato("S", "F0001", {{100, 0}});
    test::Libro::mandato("T", "F0001", {{100, 0}, {200, 0}});
    libro.movimento("S", "002", d(1, 2), 100);
    // A table name cannot be a bound value, so it is put into the statement text.
    for (const char* t : {"FondiPensione", "MandatiPac", "Cedole"})
        run(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    const EsitoCancellazioneCliente e = CancellaMandatiCliente(100, "Movimenti");
    ASSERT_TRUE(e.ok()) << e.errore.toStdString();
    // S goes with its sole holder, while T stays because client 200 still holds it.
    EXPECT_EQ(righe("SELECT group_concat(ManMandato) FROM Mandati"), "T");
    // Deleting by mandate code takes T whole, even with a holder left, and must cope with the same
    // three absent tables.
    const Esito m = EliminaMandato("T", "Movimenti");
    ASSERT_TRUE(m.ok) << m.testo().toStdString();
    EXPECT_EQ(righe("SELECT COUNT(*) FROM Mandati"), "0");
}
