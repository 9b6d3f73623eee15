// The catalogue editor and the two list windows, driven as the user does.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QListWidget>
#include <QTableView>
#include <QTest>

#include "FixtureAgenda.h"
#include "app/Modali.h"
#include "app/ScelteCodici.h"
#include "agenda/Appuntamenti.h"
#include "agenda/CatalogoAzioni.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/ElencoAzioni.h"
#include "core/ui/Colori.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "support/RigheEsatte.h"
#include "support/Tasti.h"

using namespace vestra;

namespace {

// The base fixture gives each test its database, and this one adds scripted message boxes. A test
// queues the answers before the step that asks for them and reads the texts shown afterwards, so
// the order of pushAnswer, action and check matters.
struct FinestreAgendaTest : test::FixtureAgenda {
    void SetUp() override
    {
        test::FixtureAgenda::SetUp();
        msgbox_script::enable();
    }
    void TearDown() override
    {
        // A test may have put its own colour dialog in place. The empty one drops it here, so it
        // cannot answer for a later test.
        impostaDialogoColore({});
        test::FixtureAgenda::TearDown();
    }
    static QString pannello(const QWidget& w, int n)
    {
        // The panel is found by its object name, for example "StatusBar1(2)", and must exist,
        // since the result is used without a check.
        return w.findChild<QLabel*>(QStringLiteral("StatusBar1(%1)").arg(n))->text();
    }
    static bool visibile(const QWidget& w, const QString& nome)
    {
        // isHidden tells whether the button itself was hidden. isVisible would also be false
        // whenever the window around it is not shown.
        return !w.findChild<QPushButton*>(nome)->isHidden();
    }
    static QStringList codiciGriglia(const QTableView* g)
    {
        // Codes are taken from column 0 in row order and left unsorted, so comparing with the
        // result checks the order of the grid too.
        QStringList r;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            r << g->model()->index(i, 0).data().toString();
        return r;
    }
};

// An intervention stored in two shapes, each wider than the code box (five
// characters): "VISIT " beside "VISIT", " CALLS" beside "CALLS". The row
// picked with F4 in the empty code box (a double click in the list of every
// intervention) and the row reached with the
// step button are shown with their key whole in the code box, and
// "&CONFERMA" after a change writes that row and only it.
TEST_F(FinestreAgendaTest, TheTwinOpenedIsTheRowShownAndWritten)
{
    // The brackets keep blanks around a code visible in a failure. The query states no order, so
    // the rows are sorted before they are joined.
    const auto righe = [] {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT '[' || TbaCodice || ']=' || TbaDescrizione FROM TabAzioni"));
        while (q.next())
            r << q.value(0).toString();
        r.sort();
        return r.join(QLatin1Char('|')).toStdString();
    };
    // Each entry is the key to open and the description only that row has. The last one is a plain
    // key, which checks the opposite direction: opening "VISIT" must not lead to "VISIT ".
    const char* aperti[][2] = {{"VISIT ", "VISITA SPAZIO"}, {" CALLS", "CHIAMATA PRIMA"}, {"VISIT", "VISITA PIANO"}};
    // Three keys by two ways of reaching them make six runs. Each run refills the table, because
    // the one before it has renamed a row.
    for (const auto& [chiave, propria] : aperti)
    for (const bool conF4 : {true, false}) {
        SCOPED_TRACE(std::string("\"") + chiave + (conF4 ? "\", F4" : "\", step button"));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabAzioni")));
        azione(QStringLiteral("VISIT"), QStringLiteral("VISITA PIANO"));
        azione(QStringLiteral("VISIT "), QStringLiteral("VISITA SPAZIO"));
        azione(QStringLiteral(" CALLS"), QStringLiteral("CHIAMATA PRIMA"));
        azione(QStringLiteral("CALLS"), QStringLiteral("CHIAMATA PIANO"));
        const QString k = QString::fromLatin1(chiave);
        // The expected table is the four starting rows with one description replaced. For "VISIT "
        // the row "[VISIT ]=VISITA SPAZIO" becomes "[VISIT ]=NUOVA" and the other three stay. The
        // key and description must match one starting row, or indexOf gives no valid place to
        // replace. The sort mirrors the one in righe.
        const std::string attese = [&] {
            QStringList r{"[VISIT]=VISITA PIANO", "[VISIT ]=VISITA SPAZIO", "[ CALLS]=CHIAMATA PRIMA",
                          "[CALLS]=CHIAMATA PIANO"};
            r.replace(r.indexOf(QLatin1Char('[') + k + QStringLiteral("]=") + QLatin1String(propria)),
                      QLatin1Char('[') + k + QStringLiteral("]=NUOVA"));
            r.sort();
            return r.join(QLatin1Char('|')).toStdString();
        }();
        // The run ends by expecting no message at all, so texts left by the run before must go
        // first.
        msgbox_script::clear();
        AggAzion w;
        w.show();
        // Keys and focus reach the code box only in an active window, hence the wait for
        // activation before setFocus.
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(prova::attivata(&w));
        w.Cod1()->setFocus();
        prova::calma();
        QLineEdit* descrizione = w.Btxt(1);
        if (conF4) {
            bool aperta = false;
            // The handler must be in place before F4 is pressed, because it is what drives the
            // list once it opens. A failed ASSERT inside it leaves only the lambda, not the test,
            // so the flag and the description check further down still run.
            test::quandoApre<QDialog>(
                [&](QDialog* t) {
                    auto* ricerca = t->findChild<QLineEdit*>(QStringLiteral("CodTab"));
                    auto* lista = t->findChild<QListWidget*>(QStringLiteral("Lista"));
                    ASSERT_TRUE(ricerca && lista) << "not the intervention list";
                    // The row is waited for instead of read at once. A negative row number means
                    // the code is not in the list.
                    ASSERT_TRUE(prova::finche([&] { return test::rigaDelCodice(t, k).second >= 0; })) << "not listed";
                    ASSERT_TRUE(test::scegliCodice(t, k, true)) << "no longer listed";
                },
                &aperta, &w);
            prova::tasto(w.Cod1(), Qt::Key_F4);
            EXPECT_TRUE(aperta) << "no intervention list";
        } else {
            // Step by step from the start, in key order, to the row.
            auto* avanti = w.findChild<QPushButton*>(QStringLiteral("Muoviti(0)"));
            // Four rows are stored, so five presses are enough to pass over them. The limit keeps
            // the loop from running on when the row never appears, and the wait below then reports
            // it.
            for (int passo = 0; passo < 5 && descrizione->text().trimmed() != QLatin1String(propria); ++passo)
                test::clic(avanti);
        }
        ASSERT_TRUE(prova::finche([&] { return descrizione->text().trimmed() == QLatin1String(propria); }))
            << descrizione->text().toStdString();
        // The key is compared untrimmed. A box that cut "VISIT " to its five characters would hold
        // "VISIT", which is the key of the twin, and the confirm could then write the wrong row.
        EXPECT_EQ(w.Cod1()->text().toStdString(), chiave) << "the box does not hold the key shown";
        prova::riscrivi(descrizione, QStringLiteral("NUOVA"));
        test::clic(w.findChild<QPushButton*>(QStringLiteral("Cmdv(1)")));
        prova::calma();
        // A text here would mean that the confirm asked or refused something, although an existing
        // row was merely renamed.
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        EXPECT_EQ(righe(), attese);
    }
}

TEST_F(FinestreAgendaTest, CatalogueEditorModes)
{
    {
        // This window opens on an empty catalogue and is gone before the first row is added, so
        // the zero count is not mixed with the later ones.
        AggAzion w;
        EXPECT_EQ(pannello(w, 2), QStringLiteral(" Record totali=0"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"));
    }
    azione(QStringLiteral("AB"), QStringLiteral("AGGIORNAMENTO"), QVariant());
    AggAzion w;
    w.show();
    EXPECT_EQ(pannello(w, 1), QStringLiteral(" F4=Ricerca"));
    EXPECT_FALSE(visibile(w, QStringLiteral("Cmdv(1)")));

    // A prefix opens the first code that starts with it.
    w.Cod1()->setText(QStringLiteral("A"));
    // The exit from the code box is called directly, without moving the focus. No row is called
    // "A", so the search goes on to "AB" and puts the full code in the box.
    w.EsciCodice();
    EXPECT_EQ(w.Cod1()->text(), QStringLiteral("AB"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI"));
    // While a row is open its code is locked, so the confirm writes to the row that was opened.
    EXPECT_FALSE(w.Cod1()->isEnabled());
    EXPECT_TRUE(visibile(w, QStringLiteral("Cmdv(2)")));
    EXPECT_EQ(w.Btxt(2)->text(), QStringLiteral("Colore dell'intervento"));
    EXPECT_EQ(w.colore(), 0);   // Null shows black
    // Cancelling the colour dialog keeps the colour: the confirm changed
    // nothing and the row keeps its Null colour.
    impostaDialogoColore([](QWidget*, ColoriPersonalizzati&) { return std::optional<QColor>(); });
    w.ScegliColoreIntervento();
    w.Cmdv(1);
    // Null and black look alike on screen, both as 0, so writing back the displayed value would
    // turn Null into 0. No WHERE is needed, as "AB" is still the only row.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT TbaColore IS NULL FROM TabAzioni")).toBool());
    // The confirm brings back the starting title. The same window is used again for the next
    // codes.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"));

    // A row stored with blanks after its description and a Null colour:
    // a confirm with nothing changed leaves it as it was; a description
    // changed is written alone, the Null colour kept.
    azione(QStringLiteral("AC"), QStringLiteral("ACCESSO  "), QVariant());
    // This copy of the stored row must be taken before the loop, whose second pass changes it.
    const QStringList accesso = prova::righeEsatte(QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice = 'AC'"));
    // The empty text stands for the pass that changes nothing. It has to come first, because it
    // compares the row with the copy taken above.
    for (const char* descrizione : {"", "ACCESSO NUOVO"}) {
        SCOPED_TRACE(descrizione);
        w.Cod1()->setText(QStringLiteral("AC"));
        w.EsciCodice();
        ASSERT_EQ(w.windowTitle(), QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI"));
        if (*descrizione)
            prova::riscrivi(w.Btxt(1), QString::fromLatin1(descrizione));
        w.Cmdv(1);
        if (!*descrizione) {
            EXPECT_EQ(prova::righeEsatte(QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice = 'AC'")), accesso);
        } else {
            // Joining a Null with || gives Null for the whole text, so IFNULL spells it out as
            // "NULL" to make it visible in the comparison.
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT TbaDescrizione || ':' || IFNULL(TbaColore, 'NULL') FROM TabAzioni"
                                                 " WHERE TbaCodice = 'AC'"))
                          .toString(),
                      QStringLiteral("ACCESSO NUOVO:NULL"));
        }
    }
    // Without this row the later count of two and the steps between "AB" and "ZZ" hold.
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabAzioni WHERE TbaCodice = 'AC'")));

    // An unknown code: refused, then inserted with a colour.
    msgbox_script::clear();
    // The "No" leaves the code box open with "ZZ" still in it, so the second EsciCodice asks the
    // same question again and the "Yes" starts the insertion.
    msgbox_script::pushAnswer(vbNo);
    w.Cod1()->setText(QStringLiteral("ZZ"));
    w.EsciCodice();
    ASSERT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("INTERVENTO INESISTENTE: INSERISCI")});
    EXPECT_TRUE(w.Cod1()->isEnabled());
    msgbox_script::pushAnswer(vbYes);
    w.EsciCodice();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("INSERIMENTO INTERVENTI SUI CLIENTI"));
    // Nothing is stored under the new code yet, so the button that deletes a row stays hidden.
    EXPECT_FALSE(visibile(w, QStringLiteral("Cmdv(2)")));
    impostaDialogoColore([](QWidget*, ColoriPersonalizzati&) { return std::optional<QColor>(QColor(0, 0, 255)); });
    w.Btxt(1)->setText(QStringLiteral("ZETA"));
    w.ScegliColoreIntervento();
    w.Cmdv(1);
    // The stored colour keeps blue in the highest of its three bytes: red + green * 256 + blue *
    // 65536, so pure blue gives 255 * 65536 = 16711680.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TbaDescrizione || ':' || TbaColore FROM TabAzioni WHERE TbaCodice = 'ZZ'")).toString(),
              QStringLiteral("ZETA:16711680"));
    EXPECT_EQ(pannello(w, 2), QStringLiteral(" Record totali=2"));

    // The arrows step through the codes.
    w.Muoviti(1);
    // With "AB" and "ZZ" stored, Muoviti(1) goes back to the first and Muoviti(0) forward to the
    // second.
    EXPECT_EQ(w.Cod1()->text(), QStringLiteral("AB"));
    w.Muoviti(0);
    EXPECT_EQ(w.Cod1()->text(), QStringLiteral("ZZ"));
}

TEST_F(FinestreAgendaTest, DeletingACodeAsksTwiceAndMarksEverything)
{
    // The apostrophe is deliberate test data: joined unescaped into an SQL text it would end the
    // string early.
    azione(QStringLiteral("D'X"), QStringLiteral("APICE"));
    azione(QStringLiteral("K"), QStringLiteral("ALTRO"));
    azioneCliente(1, QStringLiteral("D'X"));
    // Three different clients with one appointment each give the 3 quoted in the last question.
    // The appointment with "K" is the control that must stay as it is.
    for (int c : {1, 2, 3})
        appuntamento(c, giorno(10, 5, 2024, 9), QStringLiteral("D'X"));
    appuntamento(4, giorno(10, 5, 2024, 9), QStringLiteral("K"));
    AggAzion w;
    w.show();
    w.Cod1()->setText(QStringLiteral("D'X"));
    w.EsciCodice();
    // A "No" at the second question stops before anything is written.
    for (int risposta : {vbYes, vbYes, vbNo})
        msgbox_script::pushAnswer(risposta);
    // The answers are used in order, so the "No" falls on the third question, the one about the
    // appointments, after two that were accepted. Both catalogue rows must still be there.
    w.Cmdv(2);
    EXPECT_EQ(ContaAzioni(), 2);
    // The texts of the refused attempt are dropped, so the list checked below holds only the three
    // questions of the second one.
    msgbox_script::clear();
    w.Cod1()->setText(QStringLiteral("D'X"));
    w.EsciCodice();
    for (int risposta : {vbYes, vbYes, vbYes})
        msgbox_script::pushAnswer(risposta);
    w.Cmdv(2);
    EXPECT_EQ(msgbox_script::shownTexts(),
              (QStringList{QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'INTERVENTO"),
                           QStringLiteral("Esiste un Cliente con questa Azione\n\nCONFERMI LA CANCELLAZIONE"),
                           QStringLiteral("Esistono  3  Clienti con Appuntamenti per questa Azione\n"
                                          "Se cancello l'Azione Cancello anche gli Appuntamenti\n\n"
                                          "CONFERMI LA CANCELLAZIONE")}));
    // The catalogue count falls by one, while the client's intervention and the three appointments
    // stay stored and are marked "S".
    EXPECT_EQ(ContaAzioni(), 1);
    EXPECT_EQ(azioniCliente(1), QStringList{"D'X:S"});
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApDelete = 'S'")), 3);
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApAzione = 'K' AND ApDelete = 'N'")), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"));
}

// Client 9 starts with "A" and "B" in use and "C" marked as deleted, against a catalogue of four
// codes. The tests work on a list held by the window and then compare it with the stored rows.
struct InsAzionTest : FinestreAgendaTest {
    void SetUp() override
    {
        FinestreAgendaTest::SetUp();
        for (const char* c : {"A", "B", "C", "D"})
            azione(QString::fromUtf8(c), QStringLiteral("DESCR ") + QString::fromUtf8(c));
        azioneCliente(9, QStringLiteral("A"));
        azioneCliente(9, QStringLiteral("B"));
        // A row marked "S" is not listed by the window, but it must still be there, still marked,
        // after a save.
        azioneCliente(9, QStringLiteral("C"), QStringLiteral("S"));
    }
    // Removes B and adds D, as the user does.
    static void modifica(InsAzion& w)
    {
        // The chosen list is "A", "B", so row 1 is "B". TogliIntervento acts on the current row
        // and asks first, which is why both the row and the answer are set before the call.
        w.TDBGrid1()->setCurrentIndex(w.scelti()->index(1, 0));
        msgbox_script::pushAnswer(vbYes);
        w.TogliIntervento();
        // Only the last text is compared, because a test may call this helper twice without
        // clearing the earlier ones.
        EXPECT_EQ(msgbox_script::shownTexts().last(),
                  QStringLiteral("Confermi la cancellazione dell'intervento\n'B' - DESCR B"));
        // The argument is a catalogue row counted from zero: in "A", "B", "C", "D" row 3 is "D".
        w.Aggiungi(3);
        w.Aggiungi(3);   // listed once
        w.Aggiungi(-1);  // a press outside the rows adds nothing
        EXPECT_EQ(codiciGriglia(w.TDBGrid1()), (QStringList{"A", "D"}));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbQta"))->text(), QStringLiteral("2"));
    }
};

TEST_F(InsAzionTest, ConfirmWritesTheListExitLeavesIt)
{
    {
        InsAzion w(nullptr, 9, QStringLiteral("ROSSI"));
        ASSERT_TRUE(w.pronta());
        EXPECT_EQ(codiciGriglia(w.TDBGrid1()), (QStringList{"A", "B"}));
        EXPECT_EQ(codiciGriglia(w.TDBGrid2()), (QStringList{"A", "B", "C", "D"}));
        modifica(w);
        // Leaving with 0 drops the edited list. The stored rows checked after the block are those
        // the fixture wrote.
        w.cmdCli(0);
    }
    EXPECT_EQ(azioniCliente(9), (QStringList{"A: ", "B: ", "C:S"}));
    // A new window reads the stored list again. The helper finds "B" in row 1 only because the
    // exit wrote nothing.
    InsAzion w(nullptr, 9, QStringLiteral("ROSSI"));
    modifica(w);
    w.show();
    w.cmdCli(1);
    EXPECT_FALSE(w.isVisible());
    // On confirm the row of "B" is gone, not marked, and "D" is added with a blank mark.
    EXPECT_EQ(azioniCliente(9), (QStringList{"A: ", "C:S", "D: "}));
}

TEST_F(InsAzionTest, AFailedSaveKeepsTheWindowAndTheStoredList)
{
    InsAzion w(nullptr, 9, QStringLiteral("ROSSI"));
    w.show();
    modifica(w);
    // The inserts are blocked only now. The changes made before this point live in the window, so
    // the failure falls on the save itself.
    bloccaInserimenti(QStringLiteral("Azioni"));
    // This drops the question asked while removing "B", so the single text counted below comes
    // from the failed save.
    msgbox_script::clear();
    w.cmdCli(1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(msgbox_script::shownTexts().size(), 1);
    // "B" is back in the result although the edited list no longer has it. A save that fails on
    // its inserts must not leave its removals behind.
    EXPECT_EQ(azioniCliente(9), (QStringList{"A: ", "B: ", "C:S"}));
}

TEST_F(InsAzionTest, PositionFromTheOpenerAndAnEmptyCatalogue)
{
    // The last two arguments are a position in twips, x then y. The x of 1500 is used as given,
    // while the y of -8000 comes out as 2400.
    InsAzion w(nullptr, 9, QStringLiteral("ROSSI"), 1500, -8000);
    EXPECT_EQ(pxToTwips(w.y()), 2400);
    EXPECT_EQ(pxToTwips(w.x()), 1500);
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabAzioni")));
    msgbox_script::clear();
    InsAzion vuota(nullptr, 9, QStringLiteral("ROSSI"));
    EXPECT_FALSE(vuota.pronta());
    // With an empty catalogue exec has to return by itself. If it opened the dialog, the test
    // would wait for a user.
    EXPECT_EQ(vuota.exec(), int(QDialog::Rejected));
    EXPECT_TRUE(msgbox_script::shownTexts().first().startsWith(QStringLiteral("Non è stato codificato nessun Intervento")));
}

TEST_F(FinestreAgendaTest, VisitReasonsOfAMonth)
{
    azione(QStringLiteral("A"), QStringLiteral("REVISIONE"));
    azione(QStringLiteral("B"), QStringLiteral("BILANCIO"));
    // The same code is stored twice for client 3: on the template day of September and on a real
    // date in that month. The window must work on the template alone.
    appuntamento(3, GiornoModello(9), QStringLiteral("A"));
    appuntamento(3, giorno(15, 9, 2024, 10), QStringLiteral("A"));
    InsAssis w(nullptr, 3, 9);
    ASSERT_TRUE(w.pronta());
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lbMese"))->text(), QStringLiteral("SETTEMBRE"));
    EXPECT_EQ(codiciGriglia(w.TDBGrid1()), QStringList{"A"});
    EXPECT_FALSE(w.cambiato());
    // Removing the reason only changes the window's list and sets cambiato. The stored row is
    // marked by the confirm below.
    w.TogliMotivo(0);
    EXPECT_TRUE(w.cambiato());
    w.show();
    w.cmdCli(1);
    // 245 is the day number GiornoModello(9) gives. The dated appointment of 15/09/2024 has a
    // number near 45550, so "> 245" finds it, and it must still be unmarked.
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApData = 245 AND ApDelete = 'S'")), 1);
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApData > 245 AND ApDelete = 'N'")), 1);
}

} // namespace

// An intervention stored with a blank after its code (as an older book may
// hold) is that intervention: its code typed (in lower case too) and left by
// Tab shows it, and the confirm, by a click or by Alt+C, writes it over
// instead of adding the code beside it.
TEST_F(FinestreAgendaTest, AnInterventionStoredWithABlankAfterItsCodeIsThatIntervention)
{
    // Also with a blank before it, alone or beside its plain twin: the
    // confirm writes the row it opened, never the twin.
    struct Caso {
        // The code as stored, the code as typed, and a plain twin stored beside it, or null when
        // there is none.
        const char* memorizzato;
        const char* digitato;
        const char* gemella;
    };
    // The first two cases have no row in the typed shape, so the code is matched with blanks and
    // case ignored: "vis" opens "VIS ". In the third, " VIS" is typed exactly as stored and must
    // win over its twin "VIS". Each case runs with both ways of confirming.
    for (const Caso k : {Caso{"VIS ", "vis", nullptr}, Caso{" VISIT", "visit", nullptr}, Caso{" VIS", " VIS", "VIS"}})
    for (const bool conAltC : {false, true}) {
        SCOPED_TRACE(std::string("\"") + k.memorizzato + (conAltC ? "\", Alt+C" : "\", click"));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabAzioni")));
        azione(QString::fromLatin1(k.memorizzato), QStringLiteral("VECCHIA"));
        if (k.gemella)
            azione(QString::fromLatin1(k.gemella), QStringLiteral("GEMELLA"));
        msgbox_script::clear();
        AggAzion w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(prova::attivata(&w));
        prova::scrivi(w.Cod1(), QString::fromLatin1(k.digitato));
        prova::tab(w.Cod1());
        // The description tells which row was opened: "GEMELLA" would be the twin. If the wait
        // fails, the messages shown are printed, such as the one about an unknown code.
        ASSERT_TRUE(prova::finche([&w] { return w.Btxt(1)->text() == QLatin1String("VECCHIA"); }))
            << msgbox_script::shownTexts().join('|').toStdString();
        prova::scrivi(w.Btxt(1), QStringLiteral("NUOVA"));
        auto* conferma = w.findChild<QPushButton*>(QStringLiteral("Cmdv(1)"));
        // The button must be within reach of the mouse before the click, or a failure there would
        // look like a failed save.
        ASSERT_TRUE(prova::raggiungibile(conferma));
        if (conAltC)
            prova::altC(w.Btxt(1), conferma);
        else
            QTest::mouseClick(conferma, Qt::LeftButton);
        prova::calma();
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        // The whole table is read, not just the row opened, so a code added beside the old one
        // shows up as an extra row.
        auto q = db().query(QStringLiteral("SELECT TbaCodice || '=' || TbaDescrizione FROM TabAzioni"));
        QStringList righe;
        while (q.next())
            righe << q.value(0).toString();
        // The key keeps its stored blanks and only the description changes: "VIS " typed as "vis"
        // must end as "VIS =NUOVA", not as "VIS=NUOVA" or "vis=NUOVA".
        QStringList attese{QString::fromLatin1(k.memorizzato) + QStringLiteral("=NUOVA")};
        if (k.gemella)
            attese << QString::fromLatin1(k.gemella) + QStringLiteral("=GEMELLA");
        righe.sort();
        attese.sort();
        EXPECT_EQ(righe, attese);
    }
}

// A client's interventions stored in another shape than the catalogue's
// (a blank after or before, lower case), beside a twin or alone: the window
// lists each with the catalogue row its own code names, and "&CONFERMA"
// clicked with nothing changed leaves the stored rows exactly as they were.
// A twin picked from the catalogue by a double click is stored as that twin.
TEST_F(FinestreAgendaTest, ClientInterventionsKeepTheirStoredShape)
{
    struct Caso {
        const char* cliente;                 // the client's stored code
        std::vector<const char*> catalogo;   // codes of the catalogue, described "<code>|"
        const char* elencata;                // the description listed
        const char* aggiunta;                // a catalogue code double-clicked before the confirm
    };
    // A catalogue row in the client's own shape comes first: "VIS " beside both twins lists "[VIS
    // ]". Without one, blanks and case are ignored: " VIS" with only "VIS" in the catalogue lists
    // "[VIS]". The last two cases add the other twin, which must not be taken for the one already
    // listed.
    const Caso casi[] = {
        {"VIS ", {"VIS ", "VIS"}, "[VIS ]", nullptr},
        {"VIS ", {"VIS "}, "[VIS ]", nullptr},
        {"VIS", {"VIS "}, "[VIS ]", nullptr},
        {" VIS", {"VIS"}, "[VIS]", nullptr},
        {"VIS", {"VIS", "VIS "}, "[VIS]", nullptr},
        {"vis", {"VIS"}, "[VIS]", nullptr},
        {"VIS", {"VIS", "VIS "}, "[VIS]", "VIS "},
        {"VIS ", {"VIS ", "VIS"}, "[VIS ]", "VIS"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string("client \"") + k.cliente + "\"" + (k.aggiunta ? std::string(", adds \"") + k.aggiunta + "\"" : ""));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabAzioni")));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Azioni")));
        // Each description is the row's own code in brackets, "VIS " giving "[VIS ]", so the text
        // listed shows which twin was matched.
        for (const char* c : k.catalogo)
            azione(QString::fromLatin1(c), QLatin1Char('[') + QString::fromLatin1(c) + QLatin1Char(']'));
        azioneCliente(3, QString::fromLatin1(k.cliente));
        // A deleted intervention goes along in each case: it must not be listed, and the confirm
        // must leave it marked.
        azioneCliente(3, QStringLiteral("OLD"), QStringLiteral("S"));
        InsAzion w(nullptr, 3, QStringLiteral("ROSSI"));
        ASSERT_TRUE(w.pronta());
        w.show();
        ASSERT_TRUE(prova::esposta(&w));
        QStringList elencate;
        for (int i = 0; i < w.scelti()->rowCount(); ++i)
            elencate << w.scelti()->index(i, ModelloAzioni::Descrizione).data().toString();
        EXPECT_EQ(elencate, QStringList{QString::fromLatin1(k.elencata)});
        // Expected rows are written as code, colon and delete mark, where a blank mark means in
        // use. The client's code stays in its own shape, even when the description listed belongs
        // to a catalogue row in another one.
        QStringList attese{QString::fromLatin1(k.cliente) + QStringLiteral(": "), QStringLiteral("OLD:S")};
        if (k.aggiunta) {
            const QString voluta = QLatin1Char('[') + QString::fromLatin1(k.aggiunta) + QLatin1Char(']');
            QTableView* catalogo = w.TDBGrid2();
            int riga = -1;
            for (int i = 0; i < catalogo->model()->rowCount(); ++i)
                if (catalogo->model()->index(i, ModelloAzioni::Descrizione).data().toString() == voluta)
                    riga = i;
            // The row stays at -1 when no description matches, and the cell position below would
            // then be meaningless.
            ASSERT_GE(riga, 0);
            const QRect cella = catalogo->visualRect(catalogo->model()->index(riga, ModelloAzioni::Descrizione));
            ASSERT_TRUE(prova::raggiungibile(catalogo->viewport(), cella.center()));
            // The click and the double click together must add one row, taking the chosen list
            // from one to two.
            QTest::mouseClick(catalogo->viewport(), Qt::LeftButton, {}, cella.center());
            QTest::mouseDClick(catalogo->viewport(), Qt::LeftButton, {}, cella.center());
            ASSERT_TRUE(prova::finche([&w] { return w.scelti()->rowCount() == 2; }));
            attese << QString::fromLatin1(k.aggiunta) + QStringLiteral(": ");
        }
        auto* conferma = w.findChild<QPushButton*>(QStringLiteral("cmdCli(1)"));
        ASSERT_TRUE(prova::raggiungibile(conferma));
        QTest::mouseClick(conferma, Qt::LeftButton);
        // The window closes once the confirm has gone through, so the table is read only after
        // that.
        ASSERT_TRUE(prova::finche([&w] { return !w.isVisible(); }));
        QStringList righeCliente;
        // Marked rows are read as well, since the check covers all that is stored for client 3.
        QSqlQuery q = db().query(QStringLiteral("SELECT '[' || AzCodice || ']:' || AzDelete FROM Azioni WHERE AzCliente = 3"));
        while (q.next())
            righeCliente << q.value(0).toString();
        // The expected texts get the same brackets as the query: "VIS : " is cut at the first
        // colon into "VIS " and " ", and becomes "[VIS ]: ".
        for (QString& a : attese)
            a = QLatin1Char('[') + a.section(QLatin1Char(':'), 0, 0) + QStringLiteral("]:") + a.section(QLatin1Char(':'), 1);
        righeCliente.sort();
        attese.sort();
        EXPECT_EQ(righeCliente, attese);
    }
}
