// The column layouts: the catalogues, codes to columns and back, storing and
// deleting under any name, and the window's loading, drag and drop,
// confirmation and deletion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "core/CatalogoColonne.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "support/Attese.h"
#include "support/DbPrincipale.h"
#include "tables/LayoutElenchi.h"
#include "tables/ui/GesColon.h"
#include "tables/ui/RegistraTabelle.h"

using namespace vestra;

namespace {

// Checks the column-layout code from the bottom up: first the plain functions that map two-digit
// codes to column names and store layouts per key and name, then the window built on them.
// LayoutTest gives the tests a database, an ini file and scripted message boxes, and puts back the
// global state they change. Finestra opens the window without a modal loop, so a test can drive it
// step by step and read its widgets at once. The confirmation tests need the real modal call
// instead, and queue their clicks on a timer before making it.
int colonneCatalogo(const CatalogoColonne& c)
{
    int n = 0;
    for (const QString& s : c)
        n += s.isEmpty() ? 0 : 1;
    return n;
}

struct LayoutTest : test::DbPrincipale {
    // The ini path in use before the test; percorsi() is global, so TearDown has to put it back.
    QString iniPrima;
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        iniPrima = percorsi().gsFileIni;
        // Confirming a layout writes to the LAYOUT and PARAMETRI sections, so the path is pointed
        // at a file in the fixture's own directory before a window opens.
        percorsi().gsFileIni = dir.filePath(QStringLiteral("Locale.ini"));
        msgbox_script::enable();
    }
    void TearDown() override
    {
        percorsi().gsFileIni = iniPrima;
        // The column counts depend on the network: "TLM" gives 21 situation columns and "RKT" 24.
        // A test that switches network would otherwise change what later tests see.
        modificaImpostazioni().gsCodiceRete = QStringLiteral("TLM");
        // Confirming the situation layout sets these global options, so they go back to their
        // defaults between tests.
        opzioniColonne() = OpzioniColonne{};
        test::DbPrincipale::TearDown();
    }
    // Counts the rows with exactly this key and name, without going through the layout functions
    // under test. Both values are bound, so a name holding quotes needs no escaping.
    static int righe(const QString& chiave, const QString& nome)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Layout WHERE LyElenco = ? AND LyNome = ?"),
                           {chiave, nome})
            .toInt();
    }
    static QString ini(const QString& sezione, const QString& chiave)
    {
        return LeggiIni(percorsi().gsFileIni, sezione, chiave);
    }
};

// The window and its parts, found by their names.
struct Finestra {
    // The pointers below are to children of this window: they are valid only as long as it lives,
    // and the constructor fills them after the window is built.
    GesColon w;
    QComboBox* cmb;
    QListWidget* list1;
    QTableView* grid2;
    QLineEdit* text1;
    QLineEdit* text2;
    QLabel* avviso;
    QLabel* drag;
    Finestra(const QString& chiave, const QString& nome, int opz1 = 0, int opz2 = 0)
        : w(chiave, nome, opz1, opz2)
    {
        w.resize(700, 600);
        w.show();
        // The events must run before any position is taken: row rectangles and global coordinates
        // mean something only once the window is laid out.
        QCoreApplication::processEvents();
        cmb = w.findChild<QComboBox*>("CmbLayout");
        list1 = w.findChild<QListWidget*>("List1");
        grid2 = w.findChild<QTableView*>("TDBGrid2");
        text1 = w.findChild<QLineEdit*>("Text1");
        text2 = w.findChild<QLineEdit*>("Text2");
        avviso = w.findChild<QLabel*>("Lavviso1");
        drag = w.findChild<QLabel*>("Ldrag2");
    }
    QPushButton* pulsante(const char* nome) { return w.findChild<QPushButton*>(nome); }
    // Global position of the middle of row r. The row has to lie inside the visible part of the
    // grid, or the point falls on something else.
    QPoint centroRiga(int r)
    {
        const QRect rc = grid2->visualRect(grid2->model()->index(r, 0));
        return grid2->viewport()->mapToGlobal(rc.center());
    }
    // A point 3 pixels above the grid's bottom edge. It is below the rows only when they don't
    // fill the grid, so a test using it needs a short layout and a tall window.
    QPoint sottoLeRighe()
    {
        QWidget* v = grid2->viewport();
        return v->mapToGlobal(QPoint(10, v->height() - 3));
    }
    QPoint suLista() { return list1->viewport()->mapToGlobal(QPoint(10, 10)); }
    QPoint fuori() { return pulsante("CmdGrd(0)")->mapToGlobal(QPoint(3, 3)); }
    // A click on a chosen column starts the drag.
    void prendi(int r)
    {
        const QRect rc = grid2->visualRect(grid2->model()->index(r, 0));
        // Only the release is sent: that is the part of the click the drag starts from.
        QTest::mouseRelease(grid2->viewport(), Qt::LeftButton, {}, rc.center());
    }
    // Sends the event straight to the drag label, so the result doesn't depend on where the real
    // pointer is. The buttons follow Qt's convention: a move has no button of its own but the left
    // one held, a release names the left button and has none held any more.
    void invia(QEvent::Type t, const QPoint& globale)
    {
        const QPointF locale = drag->mapFromGlobal(globale);
        QMouseEvent e(t, locale, globale, t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(drag, &e);
    }
    void muovi(const QPoint& g) { invia(QEvent::MouseMove, g); }
    // Releases at g without moving there first, so the window still holds whatever target the last
    // muovi showed. The drop tests rely on this difference.
    void lascia(const QPoint& g) { invia(QEvent::MouseButtonRelease, g); }
};

} // namespace

TEST_F(LayoutTest, CataloguesFollowTheKeyInCapitalsAndTheNetwork)
{
    // Each case gives the number of named columns expected, so unused entries in the catalogue
    // don't count. An unknown key has no columns and an empty title.
    struct Caso {
        const char* chiave;
        const char* rete;
        int colonne;
        const char* titolo;
    } casi[] = {
        {"Sitxcli", "TLM", 21, " SITUAZIONE CLIENTE"},
        {"SITXCLI", "RKT", 24, " SITUAZIONE CLIENTE"},
        {"Sitxcli", "RKW", 24, " SITUAZIONE CLIENTE"},
        {"Pensioni", "TLM", 24, " FONDI PENSIONE"},
        {"MOVXIND", "RKT", 13, " ELENCO MOVIMENTI PER PRODOTTO E INDICE"},
        {"ALTRO", "TLM", 0, ""},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(colonneCatalogo(catalogoColonne(c.chiave, c.rete)), c.colonne) << c.chiave << " " << c.rete;
        EXPECT_EQ(titoloCatalogoColonne(c.chiave), QString::fromUtf8(c.titolo)) << c.chiave;
    }
    // The situation grid shows the same names the editor lists.
    EXPECT_EQ(catalogoColonne("Sitxcli", "RKT")[23], nomeColonnaSituazione(23));
    EXPECT_EQ(catalogoColonne("Pensioni", "")[3], QStringLiteral("1° VERSAMENTO"));
}

TEST_F(LayoutTest, CodesBecomeColumnsAndBack)
{
    const CatalogoColonne sit = catalogoColonne("Sitxcli", "TLM");
    // Each pair of digits is an index into the catalogue: in "1003XX01", 10 is SALDO, 03 is
    // VERSAMENTI LORDI, and XX stops the reading before 01. An index past the network's columns is
    // skipped, so "0021222324251" keeps only 00 of the 21 columns on "TLM", whose last is 20.
    struct Caso {
        const char* codici;
        QStringList colonne;
    } casi[] = {
        {"000102", {"N.PROGRESSIVO", "MANDATO", "PRODOTTO"}},
        {"1003XX01", {"SALDO", "VERSAMENTI LORDI"}},          // a pair that is not a number ends the list
        {"0021222324251", {"N.PROGRESSIVO"}},                   // no such columns on this network; odd tail
        {"", {}},
        {"  05  ", {"TRASFERIM. +"}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ColonneDaCodici(c.codici, sit), c.colonne) << c.codici;
    // The order given is kept and an unknown name is left out: SALDO is 10, N.PROGRESSIVO 00 and
    // DATA INDICE 20, which makes "100020".
    EXPECT_EQ(CodiciDaColonne({"SALDO", "N.PROGRESSIVO", "NON ESISTE", "DATA INDICE"}, sit), "100020");
    // The default layout holds more codes than this network has columns. The extra ones drop out
    // on the way, leaving 21 pairs, or 42 characters.
    EXPECT_EQ(CodiciDaColonne(ColonneDaCodici(kLayoutPredefinito, sit), sit).size(), 42);
}

TEST_F(LayoutTest, AnyNameTouchesOnlyItsOwnRow)
{
    // Names with a double quote and an apostrophe would break or widen a statement that had them
    // pasted into its text.
    const QStringList nomi{"CODICE", "A\"B", "L'ALTRO"};
    for (const QString& n : nomi)
        ASSERT_TRUE(SalvaLayout("Sitxcli", n, "0001", 1).ok) << n.toStdString();
    // The same name under another key is a separate layout, and has to outlive the deletions
    // further down.
    ASSERT_TRUE(SalvaLayout("Pensioni", "CODICE", "02", 0).ok);
    // The names come back sorted, not in the order they were stored.
    EXPECT_EQ(NomiLayout("Sitxcli"), (QStringList{"A\"B", "CODICE", "L'ALTRO"}));

    ASSERT_TRUE(SalvaLayout("Sitxcli", "A\"B", "1011", 2).ok);   // replaces, adds nothing
    const auto l = LeggiLayout("Sitxcli", "A\"B");
    ASSERT_TRUE(l);
    EXPECT_EQ(l->campi, "1011");
    EXPECT_EQ(l->colonneFisse, 2);
    EXPECT_EQ(LeggiLayout("Sitxcli", "CODICE")->campi, "0001");

    for (const QString& n : nomi) {
        ASSERT_TRUE(EliminaLayout("Sitxcli", n).ok);
        EXPECT_EQ(righe("Sitxcli", n), 0) << n.toStdString();
    }
    EXPECT_EQ(righe("Pensioni", "CODICE"), 1);
    ASSERT_TRUE(SalvaLayout("Sitxcli", "  ", "00", 1).ok);   // a blank name stores nothing
    EXPECT_TRUE(NomiLayout("Sitxcli").isEmpty());
}

TEST_F(LayoutTest, AFailedStoreIsReportedAndLeavesNothing)
{
    // The trigger makes the database refuse every insert on the table, which is how a failed store
    // is forced.
    ASSERT_TRUE(db().exec("CREATE TRIGGER rifiuta BEFORE INSERT ON Layout BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const Esito e = SalvaLayout("Sitxcli", "MIO", "00", 3);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.messaggio.contains("MIO"));
    EXPECT_EQ(righe("Sitxcli", "MIO"), 0);
    // The failed store must also close its own transaction; one left open would swallow the writes
    // that follow.
    EXPECT_EQ(db().transactionDepth(), 0);
}

TEST_F(LayoutTest, OpeningSelectsTheCallersStoredLayoutOrNothing)
{
    // 02 is NOME FONDO and 01 N.POSIZIONE; XX ends the list, so column 03 must never show up in
    // the window.
    ASSERT_TRUE(SalvaLayout("Pensioni", "MIO", "0201XX03", 1).ok);
    {
        Finestra f("Pensioni", "NON C'E");
        EXPECT_EQ(f.w.windowTitle(), " FONDI PENSIONE");
        EXPECT_EQ(f.cmb->currentIndex(), 0);
        EXPECT_EQ(f.grid2->model()->rowCount(), 0);
        EXPECT_TRUE(f.text1->text().isEmpty());
        EXPECT_EQ(f.list1->count(), 24);
        EXPECT_FALSE(f.w.findChild<QWidget*>("pctSitXcli")->isVisible());
        // Typing a new name shows every column, typing a stored one shows it.
        f.cmb->setEditText("MI");
        // "MI" matches no stored layout, so the grid fills with all 24 columns and the
        // fixed-column count becomes 3. One more letter makes a stored name, and both are replaced
        // by that layout's own values.
        EXPECT_EQ(f.grid2->model()->rowCount(), 24);
        EXPECT_EQ(f.text1->text(), "3");
        f.cmb->setEditText("MIO");
        EXPECT_EQ(f.w.colonneScelte(), (QStringList{"NOME FONDO", "N.POSIZIONE"}));
        EXPECT_EQ(f.text1->text(), "1");
    }
    Finestra f("Pensioni", "MIO");
    EXPECT_EQ(f.cmb->currentText(), "MIO");
    EXPECT_EQ(f.w.colonneScelte(), (QStringList{"NOME FONDO", "N.POSIZIONE"}));
    // A double click adds a column once.
    f.list1->setCurrentRow(0);
    emit f.list1->itemDoubleClicked(f.list1->item(0));
    // The second double click on the same item must change nothing, as a column can be chosen only
    // once.
    emit f.list1->itemDoubleClicked(f.list1->item(0));
    EXPECT_EQ(f.w.colonneScelte(), (QStringList{"NOME FONDO", "N.POSIZIONE", "N.PROGRESSIVO"}));
    EXPECT_EQ(f.w.windowTitle(), " FONDI PENSIONE");
    // A key with no catalogue still opens a window, with a general title and no columns to choose
    // from.
    Finestra altro("ALTRO", "");
    EXPECT_EQ(altro.w.windowTitle(), "LAYOUT ELENCHI");
    EXPECT_EQ(altro.list1->count(), 0);
}

TEST_F(LayoutTest, DraggingMovesOrRemovesAColumnWithItsHints)
{
    Finestra f("Pensioni", "");
    QTest::mouseClick(f.pulsante("cmdTutto"), Qt::LeftButton);
    ASSERT_EQ(f.grid2->model()->rowCount(), 24);
    EXPECT_EQ(f.text1->text(), "3");

    // Row 0 onto the possible columns: removed.
    f.prendi(0);
    EXPECT_TRUE(f.drag->isVisible());
    f.muovi(f.suLista());
    EXPECT_EQ(f.avviso->text(), "Rilasciare il bottone per CANCELLARE la colonna selezionata");
    // Asserted rather than expected, because the next line dereferences the cursor.
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
    f.lascia(f.suLista());
    EXPECT_FALSE(f.drag->isVisible());
    // The override cursor belongs to the whole application, so the drop must take it away again.
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_EQ(f.grid2->model()->rowCount(), 23);
    EXPECT_EQ(f.w.colonneScelte().first(), "N.POSIZIONE");

    // Row 0 onto row 2: the rows between move up.
    f.prendi(0);
    f.muovi(f.centroRiga(0));
    EXPECT_EQ(f.avviso->text(), "La colonna selezionata è nella sua posizione originaria");
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ForbiddenCursor);
    f.muovi(f.centroRiga(2));
    EXPECT_EQ(f.avviso->text(), "Rilasciare il bottone per SPOSTARE la colonna selezionata");
    f.muovi(f.fuori());
    EXPECT_EQ(f.avviso->text(), "Non è possibile rilasciare qui la colonna selezionata");
    // The last move was over a button, but row 2 had been shown as a target before that and the
    // release is over it, so the column still moves. Taken from row 0, N.POSIZIONE lands on row 2
    // and the two rows between go up by one.
    f.lascia(f.centroRiga(2));
    EXPECT_EQ(f.w.colonneScelte().mid(0, 3), (QStringList{"NOME FONDO", "1° VERSAMENTO", "N.POSIZIONE"}));

    // A drop with no target shown, or outside the grid and the list, changes nothing.
    const QStringList prima = f.w.colonneScelte();
    f.prendi(1);
    // No move came before this release, so no target was ever shown and the drop is ignored.
    f.lascia(f.centroRiga(4));
    f.prendi(1);
    f.muovi(f.centroRiga(3));
    // Here a target was shown, but the release falls outside both the grid and the list.
    f.lascia(f.fuori());
    EXPECT_EQ(f.w.colonneScelte(), prima);
}

TEST_F(LayoutTest, ADropBelowTheRowsGoesLastOrFirst)
{
    ASSERT_TRUE(SalvaLayout("Pensioni", "CORTO", "00010203", 0).ok);
    struct Caso {
        // The row picked up and the last row shown as a target. The direction between them decides
        // the result: 0 towards 2 goes down, so the column ends last; 2 towards 1 goes up, so it
        // ends first.
        int presa, mostrata;
        QStringList dopo;
    } casi[] = {
        {0, 2, {"N.POSIZIONE", "NOME FONDO", "1° VERSAMENTO", "N.PROGRESSIVO"}},
        {2, 1, {"NOME FONDO", "N.PROGRESSIVO", "N.POSIZIONE", "1° VERSAMENTO"}},
    };
    for (const Caso& c : casi) {
        Finestra f("Pensioni", "CORTO");
        // Four rows in a window this tall leave empty space under them for sottoLeRighe to hit.
        f.w.resize(700, 900);
        QCoreApplication::processEvents();
        f.prendi(c.presa);
        f.muovi(f.centroRiga(c.mostrata));
        f.muovi(f.sottoLeRighe());
        EXPECT_EQ(f.avviso->text(), "Non è possibile rilasciare qui la colonna selezionata");
        f.lascia(f.sottoLeRighe());
        EXPECT_EQ(f.w.colonneScelte(), c.dopo) << c.presa << " " << c.mostrata;
    }
}

TEST_F(LayoutTest, ConfirmingAPensionLayoutStoresItAndLeavesTheSituationOptions)
{
    // The ini value and the two options are set beforehand, so that a pension layout writing them
    // by mistake would show.
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "CrtXprodotto", "45");
    opzioniColonne().gyColonneOpz1 = 1;
    opzioniColonne().gyColonneOpz2 = 45;
    registraTabelle(nullptr, nullptr);
    QString nome;
    // The hook call below doesn't return until the window closes, so the clicks are queued first
    // and run inside the window's own event loop.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<GesColon*>(QApplication::activeModalWidget());
        ASSERT_TRUE(w);
        QTest::mouseClick(w->findChild<QPushButton*>("cmdTutto"), Qt::LeftButton);
        w->findChild<QComboBox*>("CmbLayout")->setEditText("MIO");
        // Set after the name, because typing a new name fills this box with 3 and would overwrite
        // the value.
        w->findChild<QLineEdit*>("Text1")->setText("2");
        w->findChild<QPushButton*>("CmdGrd(0)")->click();
    });
    EXPECT_TRUE(menuHooks().gesColon(nullptr, "Pensioni", nome));
    EXPECT_EQ(nome, "MIO");
    const auto l = LeggiLayout("Pensioni", "MIO");
    ASSERT_TRUE(l);
    // All 24 pension columns in catalogue order, two digits each, are the first 48 characters of
    // the default layout.
    EXPECT_EQ(l->campi, kLayoutPredefinito.left(48));
    EXPECT_EQ(l->colonneFisse, 2);
    EXPECT_EQ(ini("LAYOUT", "Pensioni"), "MIO");
    EXPECT_EQ(ini("PARAMETRI", "CrtXprodotto"), "45");
    EXPECT_EQ(opzioniColonne().gyColonneOpz1, 1);
    EXPECT_EQ(opzioniColonne().gyColonneOpz2, 45);
}

TEST_F(LayoutTest, ConfirmingTheSituationLayoutSetsAndStoresItsOptions)
{
    struct Caso {
        const char* nome;
        int righe;
        const char* layout;
    } casi[] = {
        {"MIO", 1, "MIO"},
        {"", 0, ""},   // a blank name stores no row; the list goes back to its default columns
    };
    for (const Caso& c : casi) {
        opzioniColonne() = OpzioniColonne{};
        // An old name is stored first, so the blank case proves that confirming clears the setting
        // rather than leaving it alone.
        ScriviIni(percorsi().gsFileIni, "LAYOUT", "Sitxcli", "VECCHIO");
        QString nome = "VECCHIO";
        // Capturing by reference works because Apri keeps this scope alive until the window is
        // closed from inside the lambda.
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<GesColon*>(QApplication::activeModalWidget());
            ASSERT_TRUE(w);
            QTest::mouseClick(w->findChild<QPushButton*>("cmdTutto"), Qt::LeftButton);
            w->findChild<QComboBox*>("CmbLayout")->setEditText(c.nome);
            w->findChild<QCheckBox*>("chkMettiCatPesi")->setChecked(true);
            w->findChild<QLineEdit*>("Text2")->setText("40");
            w->findChild<QPushButton*>("CmdGrd(0)")->click();
        });
        EXPECT_TRUE(GesColon::Apri(nullptr, "Sitxcli", nome));
        EXPECT_EQ(nome, c.nome);
        EXPECT_EQ(righe("Sitxcli", c.nome), c.righe);
        EXPECT_EQ(ini("LAYOUT", "Sitxcli"), c.layout);
        EXPECT_EQ(ini("PARAMETRI", "CrtXprodotto"), "40");
        EXPECT_EQ(ini("PARAMETRI", "MettiCatPesi"), "1");   // the situation reads both at its next opening
        EXPECT_EQ(opzioniColonne().gyColonneOpz1, 1);
        EXPECT_EQ(opzioniColonne().gyColonneOpz2, 40);
    }
    // Both cases share one database, so the layout stored by the first is still there after the
    // loop.
    if (const auto l = LeggiLayout("Sitxcli", "MIO")) {
        EXPECT_EQ(l->campi.size(), 42);   // 21 columns on this network
    }
}

TEST_F(LayoutTest, TheSituationPanelFollowsTheNetworkAndChecksTheProductWidth)
{
    for (const char* rete : {"TLM", "RKT"}) {
        modificaImpostazioni().gsCodiceRete = QString::fromLatin1(rete);
        // The two options passed in fill the panel: 1 ticks the check box and 0 appears as the
        // product width.
        Finestra f("Sitxcli", "", 1, 0);
        EXPECT_EQ(f.list1->count(), QLatin1String(rete) == QLatin1String("RKT") ? 24 : 21) << rete;
        EXPECT_TRUE(f.w.findChild<QWidget*>("pctSitXcli")->isVisible());
        EXPECT_TRUE(f.w.findChild<QCheckBox*>("chkMettiCatPesi")->isChecked());
        EXPECT_EQ(f.text2->text(), "0");
    }
    Finestra f("Sitxcli", "");
    QApplication::setActiveWindow(&f.w);
    // Focus changes reach the boxes only in an active window, and the width check below depends on
    // them.
    ASSERT_TRUE(prova::attivata(&f.w));
    // Both limits are allowed: 33 and 60 pass, while 20, 61 and an empty box are refused.
    struct Caso {
        const char* testo;
        bool errato;
    } casi[] = {{"20", true}, {"", true}, {"61", true}, {"33", false}, {"60", false}};
    for (const Caso& c : casi) {
        msgbox_script::clear();
        f.text2->setFocus();
        f.text2->setText(c.testo);
        // Moving the focus away is what triggers the check. After a refusal the focus is back in
        // Text2; otherwise it stays in Text1.
        f.text1->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(msgbox_script::shownTexts(),
                  c.errato ? QStringList{"Numero di caratteri per il prodotto errato (33-60)"} : QStringList{})
            << c.testo;
        EXPECT_EQ(f.text2->hasFocus(), c.errato) << c.testo;
    }
    // While the width is refused the confirmation does not run.
    f.text2->setFocus();
    f.text2->setText("20");
    msgbox_script::clear();
    // click() moves no focus by itself, so the confirmation has to check the width on its own
    // account.
    f.pulsante("CmdGrd(0)")->click();
    EXPECT_FALSE(f.w.modificato());
    EXPECT_TRUE(f.w.isVisible());
}

TEST_F(LayoutTest, DeletingAStoredLayoutKeepsTheSettingAndTheColumns)
{
    ASSERT_TRUE(SalvaLayout("Sitxcli", "MIO", "000110", 3).ok);
    ASSERT_TRUE(SalvaLayout("Sitxcli", "ALTRO", "00", 3).ok);
    ScriviIni(percorsi().gsFileIni, "LAYOUT", "Sitxcli", "MIO");
    Finestra f("Sitxcli", "MIO");
    msgbox_script::pushAnswer(vbNo);
    f.pulsante("CmdGrd(1)")->click();
    EXPECT_EQ(righe("Sitxcli", "MIO"), 1);
    EXPECT_FALSE(f.w.modificato());
    // Forgets the question answered No, so the count below covers only the second one.
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    f.pulsante("CmdGrd(1)")->click();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "Cancello il layout MIO");
    EXPECT_TRUE(msgbox_script::shown()[0].title.endsWith(" -ELIMINA LAYOUT"));
    EXPECT_EQ(righe("Sitxcli", "MIO"), 0);
    EXPECT_EQ(righe("Sitxcli", "ALTRO"), 1);
    EXPECT_TRUE(f.w.modificato());
    EXPECT_TRUE(f.w.isVisible());
    EXPECT_EQ(f.cmb->findText("MIO"), -1);
    // Only the stored row is gone: 00, 01 and 10 stay in the grid as N.PROGRESSIVO, MANDATO and
    // SALDO.
    EXPECT_EQ(f.w.colonneScelte(), (QStringList{"N.PROGRESSIVO", "MANDATO", "SALDO"}));
    // The setting still names the deleted layout. A window opened with a name that isn't stored
    // simply starts with no columns chosen.
    EXPECT_EQ(ini("LAYOUT", "Sitxcli"), "MIO");
    // A blank name asks nothing.
    msgbox_script::clear();
    f.cmb->setEditText(" ");
    f.pulsante("CmdGrd(1)")->click();
    EXPECT_TRUE(msgbox_script::shown().empty());
    // "&USCITA" stores nothing and keeps the change reported.
    f.pulsante("CmdGrd(2)")->click();
    // The flag tells the caller that a layout was deleted, so leaving by this button must not
    // reset it.
    EXPECT_TRUE(f.w.modificato());
    EXPECT_EQ(righe("Sitxcli", "ALTRO"), 1);
}
