// The window of default limits per product as the user works it: opening,
// edits written at once, restore and exit, the general deviation boxes,
// the sort by heading, the keys of the grid, and the end of the program.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>

#include "core/FrameFixture.h"
#include "core/Impostazioni.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "personalisation/ui/FinestrePersonalizzazione.h"
#include "personalisation/ui/GesPerformance.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "support/Tasti.h"
#include "support/TestiTagliati.h"

using namespace vestra;

namespace {

// Each test opens the window over the same small database, works it through its buttons, model or
// keys, and then compares the stored table as text. The exits of the program are collected in
// uscite instead of ending the test run, so a test can check both that closing ended the program
// and what the table held afterwards.
class GesPerformanceTest : public test::FrameFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before the environment is used.
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        ASSERT_TRUE(env.start());
        // Message boxes are scripted from here on: the tests read them from shown() and nobody has
        // to answer them.
        msgbox_script::enable();
        esegui("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'T'), ('CCO', 'S')");
        prodotto("P1", "AZI", "B", "ALFA");
        prodotto("P2", "AZI", "A", "BETA");
        prodotto("P3", "AZI", "B", "GAMMA");
        prodotto("S1", "CCO", "A", "CONTO");
        // P1 has limits of its own, ZZ belongs to no product, and P2, P3 and S1 have no row yet.
        // Opening the window has to deal with all three situations.
        esegui("INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian,"
               " PfVarInf, PfVarSup) VALUES ('P1', 1, 2, 3, 4, 5, 6, 7, 8), ('ZZ', 9, 9, 9, 9, 9, 9, 9, 9)");
    }
    void TearDown() override
    {
        // The window goes before the base takes its environment down. Left to the fixture's
        // destructor, it would outlive that environment.
        finestra.reset();
        msgbox_script::enable(false);
        FrameFixture::TearDown();
    }

    // The ASSERT returns from this helper only. A failed statement marks the test as failed, but
    // the caller runs on.
    static void esegui(const QString& sql, const QVariantList& b = {})
    {
        ASSERT_TRUE(db().exec(sql, b)) << sql.toStdString() << ": " << db().lastError().toStdString();
    }
    static void prodotto(const QString& c, const QString& cat, const QString& g, const QString& d)
    {
        esegui("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo) VALUES (?, ?, ?, ?)", {c, d, cat, g});
    }
    // The table, one text per row; the databases are opened again when the
    // window's closing has closed them.
    static QStringList tabella()
    {
        if (!db().isOpen())
            ApriDataBase(nullptr);
        QStringList r;
        // The order by code fixes the indexes the tests use: 0 is P1, 1 is P2, 2 is P3, 3 is S1
        // and 4 is ZZ, however the window itself is sorted.
        QSqlQuery q = db().query("SELECT PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian,"
                                 " PfVarInf, PfVarSup FROM Performance ORDER BY PfCodice");
        while (q.next()) {
            QStringList c;
            // NULL is spelled out, so that a limit left blank can be told from a limit of 0.
            for (int i = 0; i < 9; ++i)
                c << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            r << c.join('|');
        }
        return r;
    }
    GesPerformance* apri(int tipo)
    {
        // The type is set before the window is built: 0 gives Performance and Allocation, 1 gives
        // Rendimenti.
        modificaImpostazioni().gyTipoPersonalizzazione = tipo;
        // The new window is built before the assignment destroys the old one. Tests that open
        // several reset finestra first, so that two never exist together. The returned pointer is
        // good only until finestra is reset or replaced.
        finestra = std::make_unique<GesPerformance>();
        finestra->resize(900, 500);
        finestra->show();
        return finestra.get();
    }
    QPushButton* pulsante(int i) const { return finestra->findChild<QPushButton*>(QString("Cmdc(%1)").arg(i)); }
    QLineEdit* text1(int i) const { return finestra->findChild<QLineEdit*>(QString("Text1(%1)").arg(i)); }
    QStringList codiciElencati() const
    {
        QStringList r;
        for (int i = 0; i < finestra->modello()->rowCount(); ++i)
            r << finestra->modello()->riga(i).codice;
        return r;
    }
    // Writes through the model's edit role, without an editor. The row is the one on screen, so it
    // follows the current sort, and false means the text was refused.
    bool modifica(int riga, int colonna, const QString& testo)
    {
        return finestra->modello()->setData(finestra->modello()->index(riga, colonna), testo, Qt::EditRole);
    }

    std::unique_ptr<GesPerformance> finestra;
};

// The table right after opening: the rows from SetUp unchanged, and zeros for each product that
// had none. Restore and exit must lead back to this state, not to the two rows from before the
// opening.
const QStringList kApertura{"P1|1|2|3|4|5|6|7|8", "P2|0|0|0|0|0|0|0|0", "P3|0|0|0|0|0|0|0|0",
                            "S1|0|0|0|0|0|0|0|0", "ZZ|9|9|9|9|9|9|9|9"};

} // namespace

TEST_F(GesPerformanceTest, AperturaRipristinaEUscitaRiportanoLoStatoDiApertura)
{
    GesPerformance* w = apri(0);
    EXPECT_EQ(tabella(), kApertura);                               // a 0-limit row for every product
    EXPECT_EQ(codiciElencati(), (QStringList{"P1", "P2", "P3"}));   // category "S" and orphans not listed
    EXPECT_TRUE(msgbox_script::shown().empty());

    // The right button sorts downwards, so GAMMA, BETA, ALFA puts P3 in row 0 and P1 in row 2. The
    // edits below therefore land in the table's rows 2 and 0.
    w->ordina(ColPfDescrizione, Qt::RightButton);
    const QStringList ordinati = codiciElencati();
    EXPECT_EQ(ordinati, (QStringList{"P3", "P2", "P1"}));
    ASSERT_TRUE(modifica(0, ColPfLimite1, "-2,5"));
    // An empty text is a valid edit and stores NULL, not 0.
    ASSERT_TRUE(modifica(2, ColPfLimite4, ""));
    EXPECT_FALSE(modifica(1, ColPfLimite2, "1-2"));                 // no number: the cell stays
    EXPECT_EQ(tabella()[2], QStringLiteral("P3|-2.5|0|0|0|0|0|0|0"));
    EXPECT_EQ(tabella()[0], QStringLiteral("P1|1|2|3|null|5|6|7|8"));

    pulsante(2)->click();   // "&RIPRISTINA"
    EXPECT_EQ(tabella(), kApertura);
    EXPECT_EQ(codiciElencati(), ordinati);                          // the sort stays
    EXPECT_EQ(w->modello()->data(w->modello()->index(0, ColPfLimite1), Qt::DisplayRole).toString(), "0");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(uscite.empty());

    // A fresh edit after the restore, so that the exit has something of its own to undo.
    ASSERT_TRUE(modifica(1, ColPfLimite3, "12,75"));
    pulsante(0)->click();   // "&USCITA"
    EXPECT_EQ(uscite, std::vector<int>{0});                        // closing ends the program
    EXPECT_EQ(tabella(), kApertura);
}

// Closing the window directly ends the program just as the exit button does, but without the
// restore: P1's PfRendim goes from 5 to 4 and stays there.
TEST_F(GesPerformanceTest, ChiusuraDallaFinestraTieneLeModifiche)
{
    apri(1);
    ASSERT_TRUE(modifica(0, ColPfLimite1, "4"));    // Rendimenti: PfRendim
    finestra->close();
    EXPECT_EQ(uscite, std::vector<int>{0});
    EXPECT_EQ(tabella()[0], QStringLiteral("P1|1|2|3|4|4|6|7|8"));
}

TEST_F(GesPerformanceTest, CopiaFallitaDisattivaIlRipristinoEUscitaNonToccaLaTabella)
{
    // The trigger makes each insert into the backup table fail. It has to exist before the window
    // opens, because the copy is made during opening.
    esegui("CREATE TRIGGER rifiuta BEFORE INSERT ON PerformanceBk BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    apri(0);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown()[0].text.startsWith("COPIA DI SICUREZZA DEI LIMITI NON RIUSCITA:"));
    EXPECT_FALSE(pulsante(2)->isEnabled());
    const QStringList prima = tabella();
    EXPECT_EQ(prima, kApertura);
    // Calls the command directly, since a click on a disabled button would do nothing and prove
    // nothing about the command's own check.
    finestra->comando(2);               // refused even when called
    EXPECT_EQ(tabella(), prima);
    pulsante(0)->click();
    EXPECT_EQ(uscite, std::vector<int>{0});
    EXPECT_EQ(tabella(), prima);
}

// Confirming closes the window and keeps the edits for both types, while the two deviation boxes
// reach the ini file only for Rendimenti.
TEST_F(GesPerformanceTest, ConfermaSalvaLoScostamentoSoloPerRendimenti)
{
    struct Caso {
        int tipo;
        const char* inf;
        const char* sup;
        const char* varmin;
        const char* varmax;
    };
    const Caso casi[] = {
        {1, "2,5", "", "2,5", "0"},     // a blank box saves 0
        {1, "abc", "150", "0", "150"},  // no range check
        {0, "9", "9", "old1", "old2"},  // Performance: the keys stay
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.tipo);
        // Written anew in each round, because the round before may have replaced both values.
        env.setIni("PARAMETRI", "varmin", "old1");
        env.setIni("PARAMETRI", "varmax", "old2");
        if (!db().isOpen())
            ApriDataBase(nullptr);
        GesPerformance* w = apri(k.tipo);
        const bool rendimenti = k.tipo != 0;
        EXPECT_EQ(w->findChild<QWidget*>("pctScostamento")->isVisible(), rendimenti);
        EXPECT_EQ(w->findChild<QLabel*>("LbTitolo(0)")->isVisible(), !rendimenti);
        EXPECT_EQ(w->findChild<QLabel*>("LbTitolo(1)")->text(), rendimenti ? "SCOSTAMENTO" : "ALLOCATION");
        EXPECT_EQ(w->modello()->headerData(ColPfLimite3, Qt::Horizontal, Qt::DisplayRole).toString(),
                  rendimenti ? "INF." : "Min");
        EXPECT_EQ(text1(1)->text(), rendimenti ? "0" : "");   // "old1" is no number
        EXPECT_EQ(text1(1)->maxLength(), 5);
        if (rendimenti) {
            // setText does not pass through a validator, so "abc" is in the box when the save runs
            // and is stored as 0.
            text1(1)->setText(k.inf);
            text1(2)->setText(k.sup);
        }
        // Row 1 is P2 in the opening order. The same grid column stands for PfVarian in Rendimenti
        // and for PfPrfMax in Performance, which the two expected rows below tell apart.
        ASSERT_TRUE(modifica(1, ColPfLimite2, "3"));
        pulsante(1)->click();   // "&CONFERMA"
        EXPECT_FALSE(uscite.empty());
        // Emptied so that the next round's check sees only its own exit.
        uscite.clear();
        EXPECT_EQ(LeggiIni(env.localIni(), "PARAMETRI", "varmin"), k.varmin);
        EXPECT_EQ(LeggiIni(env.localIni(), "PARAMETRI", "varmax"), k.varmax);
        const QStringList t = tabella();
        EXPECT_EQ(t[1], rendimenti ? "P2|0|0|0|0|0|3|0|0" : "P2|0|3|0|0|0|0|0|0");   // the edit stays
        finestra.reset();
        // Puts P2 back to zeros for the next round. The database is open here because tabella()
        // has reopened it if needed.
        esegui("UPDATE Performance SET PfPrfMax = 0, PfVarian = 0 WHERE PfCodice = 'P2'");
    }
}

// The cases run in order on one window and each starts from the sort the last one left. A release
// that must not sort is recognised by the column, direction and list staying as they were.
TEST_F(GesPerformanceTest, RilascioSullIntestazioneOSottoLUltimaRigaOrdina)
{
    GesPerformance* w = apri(0);
    Griglia* g = w->griglia();
    QHeaderView* h = g->horizontalHeader();
    // The viewport position takes horizontal scrolling into account, so the point lies on the
    // section as it is shown.
    auto centro = [&](int c) { return QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, 5); };
    struct Caso {
        const char* dove;
        QWidget* widget;
        QPoint punto;
        Qt::MouseButton pulsante;
        int colonna;
        bool ascendente;
        QStringList elenco;
    };
    // Row 2 is the last of the three listed, so this point is 10 pixels below the data.
    const int sotto = g->rowViewportPosition(2) + g->rowHeight(2) + 10;
    // P1 and P3 share group B and keep that order both ways, so the downward list P1, P3, P2 is
    // not the upward list reversed.
    const Caso casi[] = {
        {"G, sinistro", h->viewport(), centro(ColPfGruppo), Qt::LeftButton, ColPfGruppo, true, {"P2", "P1", "P3"}},
        {"G, destro", h->viewport(), centro(ColPfGruppo), Qt::RightButton, ColPfGruppo, false, {"P1", "P3", "P2"}},
        {"riga di dati", g->viewport(), QPoint(centro(ColPfCodice).x(), g->rowViewportPosition(0) + 2), Qt::LeftButton,
         ColPfGruppo, false, {"P1", "P3", "P2"}},
        {"sotto l'ultima riga", g->viewport(), QPoint(centro(ColPfDescrizione).x(), sotto), Qt::LeftButton,
         ColPfDescrizione, true, {"P1", "P2", "P3"}},
        {"oltre l'ultima colonna", h->viewport(), QPoint(h->length() + 20, 5), Qt::RightButton, ColPfDescrizione,
         true, {"P1", "P2", "P3"}},
    };
    // Makes room to the right of the last section. Without it the point 20 pixels past the
    // header's length could fall outside the widget.
    g->resize(h->length() + 200, g->height());
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.dove);
        // Only the release is sent, with no press before it, so the sort has to react to the
        // release alone.
        QTest::mouseRelease(k.widget, k.pulsante, Qt::NoModifier, k.punto);
        EXPECT_EQ(w->ordine().colonna, k.colonna);
        EXPECT_EQ(w->ordine().ascendente, k.ascendente);
        EXPECT_EQ(codiciElencati(), k.elenco);
    }
}

// The keys pass through the real grid and its editor, unlike modifica(). The text grows from "-"
// to "-1", "-1," and "-1,52", and is stored as -1.52 with a point.
TEST_F(GesPerformanceTest, NellaGrigliaSoloNumeriEInvioPassaAllaCellaSuccessiva)
{
    GesPerformance* w = apri(0);
    Griglia* g = w->griglia();
    g->setFocus();
    g->setCurrentIndex(w->modello()->index(1, ColPfLimite1));
    QTest::keyClicks(g, "x");                      // not a number: no edit starts
    EXPECT_EQ(w->delegato()->editorAperto(), nullptr);
    QTest::keyClick(g, '-');                       // a number's first character starts the edit
    QWidget* editor = w->delegato()->editorAperto();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "1");
    QTest::keyClick(editor, Qt::Key_Period, Qt::KeypadModifier);   // the keypad's decimal key: the comma
    QTest::keyClicks(editor, "5a2");               // letters are dropped
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), "-1,52");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets events posted by the Enter key run before the stored row and the current cell are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(tabella()[1], QStringLiteral("P2|-1.52|0|0|0|0|0|0|0"));
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(g->currentIndex().column(), ColPfLimite2);   // Enter moved on
}

// In the grid an arrow moves one cell its own way, from the cell or from
// its box (which it closes, the figure stored); Enter moves to the next
// cell. The event loop runs after each key, so that a move posted by the
// key has landed.
TEST_F(GesPerformanceTest, UnaFrecciaSpostaDiUnaCellaNelSuoVerso)
{
    struct Caso {
        const char* tasto;
        Qt::Key k;
        const char* digitato;   // typed into the cell first (empty: none)
        int riga, colonna;
        const char* p2;         // P2's stored row afterwards
    };
    // Each case starts from row 1 and the second limit, which has a neighbour on all four sides,
    // so no move can be stopped by an edge. With "8" typed first, the row for P2 must show 8 in
    // PfPrfMax after the move.
    const Caso casi[] = {
        {"Down", Qt::Key_Down, "", 2, ColPfLimite2, "P2|0|0|0|0|0|0|0|0"},
        {"Up", Qt::Key_Up, "", 0, ColPfLimite2, "P2|0|0|0|0|0|0|0|0"},
        {"Right", Qt::Key_Right, "", 1, ColPfLimite3, "P2|0|0|0|0|0|0|0|0"},
        {"Left", Qt::Key_Left, "", 1, ColPfLimite1, "P2|0|0|0|0|0|0|0|0"},
        {"Enter", Qt::Key_Return, "", 1, ColPfLimite3, "P2|0|0|0|0|0|0|0|0"},
        {"Down from the box", Qt::Key_Down, "8", 2, ColPfLimite2, "P2|0|8|0|0|0|0|0|0"},
        {"Up from the box", Qt::Key_Up, "8", 0, ColPfLimite2, "P2|0|8|0|0|0|0|0|0"},
        {"Enter from the box", Qt::Key_Return, "8", 1, ColPfLimite3, "P2|0|8|0|0|0|0|0|0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tasto);
        GesPerformance* w = apri(0);
        // The window has to be shown and active before the grid can hold the keyboard focus, which
        // the keys below are sent to.
        ASSERT_TRUE(prova::esposta(w));
        QApplication::setActiveWindow(w);
        Griglia* g = w->griglia();
        g->setFocus();
        g->setCurrentIndex(w->modello()->index(1, ColPfLimite2));
        prova::calma();
        if (*c.digitato)
            prova::tasti(QString::fromLatin1(c.digitato));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // The key goes to whatever holds the focus: the grid when nothing was typed, the open box
        // after the "8". One line thus serves both kinds of case.
        QTest::keyClick(QApplication::focusWidget(), c.k);
        prova::calma();
        EXPECT_EQ(g->currentIndex().row(), c.riga);
        EXPECT_EQ(g->currentIndex().column(), c.colonna);
        EXPECT_EQ(tabella()[1], QString::fromLatin1(c.p2));
        // The row below must stay at zero, which would catch a figure stored after the move
        // instead of before it.
        EXPECT_EQ(tabella()[2], QStringLiteral("P3|0|0|0|0|0|0|0|0"));
        // The window goes first, then the database is reopened if closing it has shut it, so that
        // P2 can be set back to 0 for the next case.
        finestra.reset();
        if (!db().isOpen())
            ApriDataBase(nullptr);
        db().exec(QStringLiteral("UPDATE Performance SET PfPrfMax = 0 WHERE PfCodice = 'P2'"));
    }
}

// Here the window comes from the frame and not from apri(), so the MDI sub-window and the frame's
// menus are tested with it.
TEST_F(GesPerformanceTest, DalMenuDellaCorniceEChiusuraRidaIMenu)
{
    // Tells the frame which function builds the personalisation windows. It is set before the
    // frame is created and loaded.
    menuHooks().creaFinestraFunzione = creaFinestraPersonalizzazione;
    frame = std::make_unique<Startup>(env.avvio);
    ASSERT_TRUE(frame->Carica());
    frame->Mu_PersPort_Click(2);
    const auto finestre = frame->areaLavoro()->subWindowList();
    ASSERT_EQ(finestre.size(), 1);
    // The work area lists the sub-window frames; the window under test is the widget inside.
    auto* w = qobject_cast<GesPerformance*>(finestre[0]->widget());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "IMPOSTAZIONE DEI RENDIMENTI E DELLE VARIANZE");
    EXPECT_TRUE(finestre[0]->isMaximized());
    // The menu's action is asked and not the menu, because a menu widget counts as visible only
    // while it is popped up.
    EXPECT_FALSE(frame->Mu_Base()->menuAction()->isVisible());
    EXPECT_EQ(w->modello()->rowCount(), 3);
    finestre[0]->close();                               // the window's own close box
    EXPECT_TRUE(frame->Mu_Base()->menuAction()->isVisible());
    EXPECT_TRUE(frame->Mu_end()->isVisible());
    EXPECT_EQ(uscite, std::vector<int>{0});
}

// Opened from the frame's menu, the window takes the room its grid needs:
// every column whole without scrolling ("Min", "MAX" among them) and the
// headings over them ("PERFORMANCE", "ALLOCATION") whole in their strip.
TEST_F(GesPerformanceTest, OpensWideEnoughForEveryColumnAndItsHeadings)
{
    menuHooks().creaFinestraFunzione = creaFinestraPersonalizzazione;
    frame = std::make_unique<Startup>(env.avvio);
    ASSERT_TRUE(frame->Carica());
    frame->show();
    ASSERT_TRUE(prova::esposta(frame.get()));
    // Goes through the menu entry itself, where the test above calls the click handler directly.
    frame->Mu_PersPort(2)->trigger();
    const auto finestre = frame->areaLavoro()->subWindowList();
    ASSERT_EQ(finestre.size(), 1);
    auto* w = qobject_cast<GesPerformance*>(finestre[0]->widget());
    ASSERT_NE(w, nullptr);
    // A window manager gives the frame its new width a moment later.
    EXPECT_TRUE(prova::finche([w] { return w->griglia()->horizontalScrollBar()->maximum() == 0; }))
        << "the grid is " << w->griglia()->width() << " px wide";
    for (int i = 0; i < 2; ++i) {
        auto* titolo = w->findChild<QLabel*>(QStringLiteral("LbTitolo(%1)").arg(i));
        ASSERT_NE(titolo, nullptr);
        // A heading the window type does not use is hidden, as LbTitolo(0) is for Rendimenti, and
        // needs no room.
        if (titolo->isHidden())
            continue;
        // The label's geometry is in its parent's coordinates, so it can be compared with the
        // parent's rect() directly.
        EXPECT_TRUE(titolo->parentWidget()->rect().contains(titolo->geometry()))
            << titolo->text().toStdString() << " lies past its strip";
        // Lying inside the strip is not enough: a label narrower than its text in the current font
        // would still cut it off.
        EXPECT_GE(titolo->width(), titolo->fontMetrics().horizontalAdvance(titolo->text()));
    }
    const auto tagliati = test::testiTagliati(w);
    EXPECT_TRUE(tagliati.isEmpty()) << test::descrivi(tagliati).toStdString();
    finestre[0]->close();
}
