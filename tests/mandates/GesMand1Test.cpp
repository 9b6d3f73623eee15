// The mandate editor as the user meets it: what an opened mandate shows,
// the holders' buttons, the panels of each type, the ring of the boxes, the
// product and its data, and the period check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/Sessione.h"
#include "core/db/Connessioni.h"
#include "core/ui/MenuHooks.h"
#include "mandates/EditorMandato.h"
#include "mandates/RecordMandato.h"
#include "mandates/ui/GesMand1.h"
#include "mandates/ui/RegistraMandati.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "support/Attese.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;
using test::d;

namespace {

// Drives the editor through its real widgets against a test database. Each test writes mandate
// rows, names one in the session, opens the window with apri(), then reads the boxes back by
// number or by object name. Session, fixed date and message boxes are shared state, so the fixture
// sets them again for each test. The last test leaves the window aside and calls the engine
// functions directly.
const QColor kGiallo(255, 255, 192);

class GesMand1Ui : public ::testing::Test {
protected:
    // The environment starts first because the client rows need its database. A failed ASSERT here
    // makes gtest skip the test body, while TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(env.start());
        // A fixed day makes date boxes predictable: txtC(3) is expected to read "2024" from it.
        fissaOggi(QDate(2024, 6, 14));
        msgbox_script::enable();
        msgbox_script::clear();
        // Client 1 is the session's own, 2 serves as a joint holder and 7 as the real holder
        // behind client 1.
        test::Libro::cliente({1, QStringLiteral("ROSSI MARIO")});
        test::Libro::cliente({2, QStringLiteral("VERDI ANNA")});
        test::Libro::cliente({7, QStringLiteral("BIANCHI LUCA")});
        // The reference writes straight into the shared session, so values left by an earlier test
        // are replaced before an editor reads them.
        Sessione& s = sessione();
        s.glCliCodice = 1;
        s.gCliente.CliRagsoc = QStringLiteral("ROSSI MARIO");
        s.glDataDa = 0;
        s.gdImportoIniziale = 0;
    }
    void TearDown() override
    {
        msgbox_script::clear();
        // An invalid date takes the place of the fixed day, so 14 June 2024 does not linger after
        // the test.
        fissaOggi(QDate());
    }
    // ASSERT needs a void function and returns only from this helper: after a failed statement the
    // test is marked failed but carries on.
    static void run(const QString& sql, const QVariantList& binds = {})
    {
        ASSERT_TRUE(gdbDati().exec(sql, binds)) << gdbDati().lastError().toStdString();
    }
    // The editor opened on the mandate, shown and active.
    std::unique_ptr<GesMand1> apri(const QString& mandato)
    {
        // Carica takes no argument; the mandate to open reaches the editor through the session, so
        // this is set before the window is built.
        sessione().gsMandato = mandato;
        auto w = std::make_unique<GesMand1>();
        w->Carica();
        w->show();
        // Keyboard focus belongs to the active window, so the tests that read focusWidget() depend
        // on this step.
        QApplication::setActiveWindow(w.get());
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(prova::attivata(w.get()));
        return w;
    }
    // Looks a child up by its literal object name, brackets included, as in "CmdI(2)". A miss is
    // reported with the name, and the null pointer still goes back to the caller.
    template <typename T>
    static T* figlio(GesMand1* w, const char* nome)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    static QColor sfondo(QWidget* w) { return w->palette().color(QPalette::Base); }
    // isVisibleTo asks whether the child would show if the window did, so the answer depends on
    // the panels in between and not on the window's own state.
    static bool visibile(GesMand1* w, const char* nome) { return figlio<QWidget>(w, nome)->isVisibleTo(w); }
    // Selects a type by its number and not by its position: findData searches the data stored with
    // the entries, and would give -1, an empty selection, for a number not in the list. The final
    // check stops the helper if the editor did not take the type.
    static void scegliTipo(GesMand1* w, int tipo)
    {
        // The list is disabled on a stored mandate, as OpeningShowsTheRecord checks, so it is
        // enabled first as it would be for a user's choice.
        auto* c = figlio<QComboBox>(w, "cmbTipoMand");
        c->setEnabled(true);
        c->setCurrentIndex(c->findData(tipo));
        ASSERT_EQ(w->tipoMandato(), tipo);
    }
    // Windows are locals of the test bodies, so they are destroyed before this environment is.
    test::TestEnv env;
};

} // namespace

// What the boxes show for the stored record.
TEST_F(GesMand1Ui, OpeningShowsTheRecord)
{
    test::Libro::mandato("M1", "P1");
    // The row mixes edge values with plain ones: no type letter, a purchase date of 0, an
    // instalment of 0, and notes holding a real line feed from char(10).
    run("UPDATE Mandati SET ManMappa = NULL, ManAcquistoDat = 0, ManAcquistoImp = 10000, ManCedola = 2.5,"
        " ManRataImp = 0, ManTassazione = 12.5, ManScadenza = ?, ManStato = 2, ManPeriodo = 6, ManTipoPeriodo = 2,"
        " ManNote = 'PRIMA' || char(10) || 'SECONDA', ManPassWd = 'segreta', ManChiuso = 'S', ManDAS = 'S'"
        " WHERE ManMandato = 'M1'",
        {d(31, 12, 2030)});
    test::Libro::mandato("M2", "P1");
    // The letter Q matches no type, which must leave the list on its first entry. The purchase
    // date is real here, to contrast with the 0 in M1.
    run("UPDATE Mandati SET ManMappa = 'Q', ManAcquistoDat = ?, ManAcquistoImp = 0, ManRataImp = 0 WHERE ManMandato = 'M2'",
        {d(5, 3, 2021)});
    struct Caso {
        const char* mandato;
        int campo;
        const char* testo;
    };
    // A date of 0 gives one blank in each of its three boxes, while an amount of 0 reads "0". A
    // stored 31/12/2030 splits into "31", "12" and "2030" in boxes 21 to 23, and 12.5 is shown
    // with a decimal comma.
    for (const Caso& c : {Caso{"M1", 10, " "}, Caso{"M1", 11, " "}, Caso{"M1", 12, " "}, Caso{"M1", 13, "10000"},
                          Caso{"M1", 19, "0"}, Caso{"M1", 21, "31"}, Caso{"M1", 22, "12"}, Caso{"M1", 23, "2030"},
                          Caso{"M1", 9, "6"}, Caso{"M1", 15, "12,5"}, Caso{"M1", 31, "segreta"},
                          Caso{"M1", 32, "PRIMA\nSECONDA"}, Caso{"M2", 10, "05"}, Caso{"M2", 12, "2021"},
                          Caso{"M2", 13, "0"}, Caso{"M2", 19, "0"}}) {
        SCOPED_TRACE(std::string(c.mandato) + " Txt(" + std::to_string(c.campo) + ")");
        // Each row opens a fresh window, so no value can be left over from the case before.
        auto w = apri(c.mandato);
        EXPECT_EQ(w->testo(c.campo), c.testo);
    }
    auto w = apri("M1");
    EXPECT_TRUE(figlio<QComboBox>(w.get(), "cmbTipoMand")->currentText().startsWith("F-FONDO"));
    EXPECT_FALSE(figlio<QComboBox>(w.get(), "cmbTipoMand")->isEnabled());
    EXPECT_EQ(figlio<QComboBox>(w.get(), "cmbStato")->currentText(), "Rata Scaduta");
    EXPECT_EQ(figlio<QComboBox>(w.get(), "cmbPeriodo")->currentText(), "mesi");
    EXPECT_TRUE(figlio<QCheckBox>(w.get(), "chkClose")->isChecked());
    EXPECT_TRUE(figlio<QCheckBox>(w.get(), "chkDAS")->isChecked());
    // The product box starts disabled; pressing "Prodotto" opens it, which the ring and product
    // tests rely on.
    EXPECT_FALSE(w->Txt(1)->isEnabled());
    // The password is masked until it is edited.
    EXPECT_EQ(static_cast<QLineEdit*>(w->Txt(31))->echoMode(), QLineEdit::PasswordEchoOnEdit);
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "TxtNomeCli")->text(), "ROSSI MARIO");
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "txtC(3)")->text(), "2024");
    EXPECT_FALSE(visibile(w.get(), "PctCedole"));
    // The new window is opened before the assignment destroys the old one, so for a moment both
    // exist.
    w = apri("M2");
    EXPECT_EQ(figlio<QComboBox>(w.get(), "cmbTipoMand")->currentIndex(), 0);
    // No record: empty boxes; the type a fund, as every reader takes a
    // mandate without one.
    w = apri("NESSUNO");
    // Without a record the box is truly empty, unlike the single blank shown for a stored date of
    // 0.
    EXPECT_EQ(w->testo(13), "");
    EXPECT_TRUE(figlio<QComboBox>(w.get(), "cmbTipoMand")->currentText().startsWith("F-FONDO"));
}

// A current account shows its IBAN on white where the policy holder stands
// and its period, read-only, as the balance movement.
TEST_F(GesMand1Ui, CurrentAccountOpensOnItsPanel)
{
    test::Libro::mandato("CC1", "P1");
    // For this type the policy holder column carries the IBAN and the period column the movement
    // code 17, which boxes 25 and 9 must show.
    run("UPDATE Mandati SET ManMappa = 'C', ManContraente = 'IT60X0542811101000000123456', ManPeriodo = 17,"
        " ManAssicurato = 'VARIE' WHERE ManMandato = 'CC1'");
    auto w = apri("CC1");
    EXPECT_EQ(w->tipoMandato(), kTipoContoCorrente);
    auto* conto = figlio<QFrame>(w.get(), "pctContoCorr");
    EXPECT_TRUE(conto->isVisibleTo(w.get()));
    EXPECT_FALSE(visibile(w.get(), "Picture1"));
    // The same box 25 moves into the account panel; the ancestor test proves it was given a new
    // parent and not merely shown with the same text.
    EXPECT_TRUE(conto->isAncestorOf(w->Txt(25)));
    EXPECT_EQ(w->testo(25), "IT60X0542811101000000123456");
    EXPECT_EQ(sfondo(w->Txt(25)), QColor(Qt::white));
    // Box 25 now holds an IBAN and not a person, so the search offered on it must be off.
    EXPECT_FALSE(w->puoRicercare(25));
    EXPECT_TRUE(conto->isAncestorOf(w->Txt(9)));
    EXPECT_FALSE(w->Txt(9)->isEnabled());
    EXPECT_EQ(w->testo(9), "17");
    EXPECT_FALSE(w->Txt(4)->isVisibleTo(w.get()));
}

// The holder count names the delete button; a real holder shows his name
// without becoming the session's client.
TEST_F(GesMand1Ui, HoldersAndRealHolder)
{
    // Each pair is a holder and his real holder, 0 meaning none: in "DUE" client 1 stands for
    // client 7, and client 2 for himself.
    test::Libro::mandato("SOLO", "P1", {{1, 0}});
    test::Libro::mandato("DUE", "P1", {{1, 7}, {2, 0}});
    test::Libro::mandato("NESSUN", "P1", {});
    struct Caso {
        const char* mandato;
        bool visibile;
        const char* testo;
        bool marriage;
    };
    // No holder hides the button, one holder offers to delete the mandate, and two offer to detach
    // the joint holder. The marriage button shows just for the mandate with a real holder.
    for (const Caso& c : {Caso{"NESSUN", false, "", false}, Caso{"SOLO", true, "&ELIMINA IL MANDATO", false},
                          Caso{"DUE", true, "&DISABBINA  IL COINTESTATARIO", true}}) {
        SCOPED_TRACE(c.mandato);
        auto w = apri(c.mandato);
        auto* elimina = figlio<QPushButton>(w.get(), "CmdI(2)");
        EXPECT_EQ(elimina->isVisibleTo(w.get()), c.visibile);
        if (c.visibile) {
            EXPECT_EQ(elimina->text(), c.testo);
        }
        EXPECT_EQ(visibile(w.get(), "CmdI(3)"), c.marriage);
        if (c.marriage) {
            EXPECT_EQ(figlio<QPushButton>(w.get(), "CmdI(3)")->text(), " &ELIMINA   MARRIAGE");
            // The 7 comes from the pair {1, 7} and the name from that client's own row.
            EXPECT_EQ(w->testo(2), "7");
            EXPECT_EQ(w->testo(3), "BIANCHI LUCA");
            EXPECT_EQ(w->intestatoReale(), 7);
        }
        // Looking up client 7 must leave the session on client 1, or whatever reads the session
        // next would work on the wrong person.
        EXPECT_EQ(sessione().glCliCodice, 1);
        EXPECT_EQ(sessione().gCliente.CliRagsoc, "ROSSI MARIO");
    }
}

// Each type's panels; leaving the current account gives the borrowed boxes
// back to the main panel with their colour.
TEST_F(GesMand1Ui, PanelsFollowTheType)
{
    test::Libro::mandato("M1", "P1");
    auto w = apri("M1");
    struct Caso {
        int tipo;
        const char* pannello;
        bool percorso;
        bool isin;
    };
    // The sequence runs in one window, so each row also tests the change from the type before it.
    // The closing 0 checks the return from type 9.
    for (const Caso& c : {Caso{0, "Picture1", false, true}, Caso{1, "Picture1", false, true},
                          Caso{2, "Picture1", true, true}, Caso{3, "pctPAC", false, true},
                          Caso{4, "pctContoCorr", false, false}, Caso{9, "pctASaldi", false, true},
                          Caso{0, "Picture1", false, true}}) {
        SCOPED_TRACE(c.tipo);
        scegliTipo(w.get(), c.tipo);
        // All four panels are tested each time, so one left open by the previous type is caught as
        // well as one that fails to open.
        for (const char* p : {"Picture1", "pctPAC", "pctContoCorr", "pctASaldi"})
            EXPECT_EQ(visibile(w.get(), p), QString(p) == c.pannello) << p;
        EXPECT_EQ(visibile(w.get(), "cmdPercorso"), c.percorso);
        EXPECT_EQ(visibile(w.get(), "cmbPercor"), c.percorso);
        EXPECT_EQ(w->Txt(4)->isVisibleTo(w.get()), c.isin);
        EXPECT_EQ(visibile(w.get(), "cmdDalProd"), c.tipo != 4 && c.tipo != 9);
    }
    // Back from 4 to 0: the boxes in the main panel, light yellow.
    scegliTipo(w.get(), 4);
    scegliTipo(w.get(), 0);
    auto* base = figlio<QFrame>(w.get(), "Picture1");
    // These boxes exist once and travel between panels. One left behind in a hidden panel would
    // vanish from the main one.
    for (int i : {9, 10, 13, 25, 27, 29, 32})
        EXPECT_TRUE(base->isAncestorOf(w->Txt(i))) << i;
    EXPECT_EQ(sfondo(w->Txt(25)), kGiallo);
    EXPECT_EQ(sfondo(w->Txt(27)), kGiallo);
    // The account panel had made box 9 read-only, so leaving it must also undo that.
    EXPECT_TRUE(w->Txt(9)->isEnabled());
    // Balance only borrows the purchase boxes, the site and the notes.
    scegliTipo(w.get(), 9);
    auto* saldi = figlio<QFrame>(w.get(), "pctASaldi");
    for (int i : {9, 10, 11, 12, 13, 29, 32})
        EXPECT_TRUE(saldi->isAncestorOf(w->Txt(i))) << i;
    // Qt hides a widget when its parent changes, so sitting inside the panel does not prove that a
    // moved box was shown again.
    EXPECT_TRUE(w->Txt(10)->isVisibleTo(w.get()));
}

// The ring of boxes on a fund: plan boxes hidden, the product box disabled
// until "Prodotto" is pressed.
TEST_F(GesMand1Ui, KeysMoveAroundTheRing)
{
    test::Libro::mandato("M1", "P1");
    auto w = apri("M1");
    struct Caso {
        int da;
        Qt::Key tasto;
        int a;
    };
    // From 32, Down and Return wrap to 2 and not to 1, because box 1 is still disabled; Up from 2
    // goes back to 32 for the same reason.
    for (const Caso& c : {Caso{32, Qt::Key_Down, 2}, Caso{2, Qt::Key_Up, 32}, Caso{32, Qt::Key_Return, 2},
                          Caso{4, Qt::Key_Down, 5}, Caso{8, Qt::Key_Down, 9}, Caso{24, Qt::Key_Enter, 25}}) {
        SCOPED_TRACE(std::to_string(c.da) + "->" + std::to_string(c.a));
        w->VaiACampo(c.da);
        // The starting box is confirmed first, otherwise a wrong arrival could be blamed on the
        // key.
        ASSERT_EQ(w->campoAttivo(), c.da);
        QTest::keyClick(w->Txt(c.da), c.tasto);
        EXPECT_EQ(w->campoAttivo(), c.a);
        // The editor's own record of the active box and Qt's real focus must agree, since either
        // could move without the other.
        EXPECT_EQ(QApplication::focusWidget(), w->Txt(c.a));
    }
    // Enter in the notes adds no line.
    EXPECT_EQ(w->testo(32).count('\n'), 0);
    // Once "Prodotto" is pressed the ring takes box 1 too.
    QTest::mouseClick(figlio<QPushButton>(w.get(), "cmdProdotto"), Qt::LeftButton);
    EXPECT_EQ(w->campoAttivo(), 1);
    w->VaiACampo(32);
    QTest::keyClick(w->Txt(32), Qt::Key_Down);
    EXPECT_EQ(w->campoAttivo(), 1);
    // A box that cannot take the focus hands it on.
    w->VaiACampo(33);
    // Box 33 is a plan box, hidden on a fund. The search runs past the end of the ring and stops
    // at 1, now enabled.
    EXPECT_EQ(w->campoAttivo(), 1);
}

// The product code padded and looked up; its data copied only into a
// mandate without an issue day, or on "Dati Prod." after a Yes.
TEST_F(GesMand1Ui, ProductLookupAndItsData)
{
    test::Libro::prodotto("0012", "EUR", 0, "AZI", "8");
    // The issue date of 0 is deliberate: it shows what happens when the product lacks a date that
    // the mandate may have.
    run("UPDATE TabProdotti SET Descrizione = 'BTP 2030', ISIN = 'IT0005000001', Periodo = 6, TipoPeriodo = 2,"
        " EmissioneDat = 0, EmissioneImp = 99.5, Tasso = 3.25, Tassazione = 12.5, ScadenzaDat = ?, ScadenzaImp = 100"
        " WHERE Codice = '0012'",
        {d(1, 3, 2030)});
    test::Libro::mandato("M1", " ");
    test::Libro::mandato("M2", " ");
    // The issue day 05 blocks the automatic copy, and the old ISIN is a marker that reveals
    // whether a copy took place.
    run("UPDATE Mandati SET ManEmissioneDat = ?, ManISIN = 'VECCHIO' WHERE ManMandato = 'M2'", {d(5, 1, 2020)});

    auto w = apri("M1");
    QTest::mouseClick(figlio<QPushButton>(w.get(), "cmdProdotto"), Qt::LeftButton);
    // setText sends no keys and does not leave the box, so the lookup is called explicitly on the
    // next line.
    static_cast<QLineEdit*>(w->Txt(1))->setText("12");
    EXPECT_TRUE(w->LeggiProdottoMandato());
    EXPECT_EQ(w->testo(1), "0012");
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "TxtDescrProd")->text(), "BTP 2030");
    EXPECT_EQ(w->classeProdotto(), "8");
    EXPECT_TRUE(visibile(w.get(), "cmdDalProd"));
    struct Atteso {
        int campo;
        const char* testo;
    };
    // The product's 1/3/2030 fills boxes 21 to 23 as "01", "03" and "2030"; its missing issue date
    // leaves a blank in boxes 5 and 7.
    for (const Atteso& a : {Atteso{4, "IT0005000001"}, Atteso{9, "6"}, Atteso{8, "99,5"}, Atteso{14, "3,25"},
                            Atteso{15, "12,5"}, Atteso{21, "01"}, Atteso{22, "03"}, Atteso{23, "2030"},
                            Atteso{24, "100"}, Atteso{5, " "}, Atteso{7, " "}})
        EXPECT_EQ(w->testo(a.campo), a.testo) << a.campo;
    EXPECT_EQ(figlio<QComboBox>(w.get(), "cmbPeriodo")->currentText(), "mesi");

    // An unknown code: not found, description emptied.
    static_cast<QLineEdit*>(w->Txt(1))->setText("9999");
    // "9999" already has four digits, so padding leaves it as it is and no product matches.
    EXPECT_FALSE(w->LeggiProdottoMandato());
    EXPECT_EQ(figlio<QLineEdit>(w.get(), "TxtDescrProd")->text(), "");
    EXPECT_FALSE(visibile(w.get(), "cmdDalProd"));

    // Issue day filled: nothing copied until asked.
    w = apri("M2");
    QTest::mouseClick(figlio<QPushButton>(w.get(), "cmdProdotto"), Qt::LeftButton);
    static_cast<QLineEdit*>(w->Txt(1))->setText("12");
    // True means the product was found, not that its data were copied: the ISIN below is still the
    // old one.
    EXPECT_TRUE(w->LeggiProdottoMandato());
    EXPECT_EQ(w->testo(4), "VECCHIO");
    // The answer is queued before the click, because the scripted box takes it while the call is
    // running.
    msgbox_script::pushAnswer(vbNo);
    w->cmdDalProd_Click();
    EXPECT_EQ(w->testo(4), "VECCHIO");
    msgbox_script::pushAnswer(vbYes);
    w->cmdDalProd_Click();
    EXPECT_EQ(w->testo(4), "IT0005000001");
    EXPECT_EQ(w->testo(5), "05");   // the product has no issue date: kept
    // The list was not cleared during the test, so two boxes in all also shows that the unknown
    // code raised no message.
    ASSERT_EQ(msgbox_script::shown().size(), 2u);
    EXPECT_EQ(msgbox_script::shown().at(0).text, "Reimposto i dati del Prodotto");
    EXPECT_EQ(msgbox_script::shown().at(0).title, "DATI DEL PRODOTTO");
}

// Leaving the unit list checks the unit against the count.
TEST_F(GesMand1Ui, PeriodCheckOnLeavingTheUnitList)
{
    test::Libro::mandato("M1", "P1");
    struct Caso {
        int unita;
        const char* conteggio;
        int giI;
        const char* messaggio;
        int campo;   // box with the focus afterwards (0: the list)
    };
    // Unit 3 with "0" or nothing asks for the number and moves to box 9; a count of 12 without a
    // unit asks for the unit and stays on the list. Both refusals leave pgI at 9. No unit with no
    // count, or 6 with unit 2, passes with 0.
    for (const Caso& c : {Caso{3, "0", 9, "Indicare quanti anni", 9}, Caso{3, "", 9, "Indicare quanti anni", 9},
                          Caso{0, "12", 9, "Indicare il tipo periodo", 0}, Caso{0, "0", 0, nullptr, 0},
                          Caso{2, "6", 0, nullptr, 0}}) {
        SCOPED_TRACE(std::to_string(c.unita) + " " + c.conteggio);
        auto w = apri("M1");
        // Cleared after opening, so that just the messages of the check are counted.
        msgbox_script::clear();
        auto* lista = figlio<QComboBox>(w.get(), "cmbPeriodo");
        lista->setCurrentIndex(c.unita);
        w->impostaTesto(9, c.conteggio);
        // Focus starts on the list, so finding it in box 9 later proves that the check moved it.
        lista->setFocus();
        w->cmbPeriodo_Uscita();
        EXPECT_EQ(w->pgI(), c.giI);
        if (c.messaggio) {
            ASSERT_EQ(msgbox_script::shown().size(), 1u);
            EXPECT_EQ(msgbox_script::shown().at(0).text, c.messaggio);
            if (c.campo)
                EXPECT_EQ(QApplication::focusWidget(), w->Txt(c.campo));
            else
                EXPECT_EQ(QApplication::focusWidget(), lista);
        } else {
            EXPECT_TRUE(msgbox_script::shown().empty());
        }
    }
    // A hidden list (current account) is never checked.
    auto w = apri("M1");
    scegliTipo(w.get(), 4);
    figlio<QComboBox>(w.get(), "cmbPeriodo")->setCurrentIndex(3);
    w->cmbPeriodo_Uscita();
    EXPECT_EQ(w->pgI(), 0);
}

// The opener hook opens the editor on the session's mandate.
TEST_F(GesMand1Ui, OpenedThroughItsHook)
{
    test::Libro::mandato("M1", "P1");
    registraMandati();
    // Stops the test here if registration left the hook empty, before it is called.
    ASSERT_TRUE(menuHooks().apriGesMand1);
    sessione().gsMandato = "M1";
    QString titolo;
    // The hook does not return until the editor closes, so the closing step is queued first and
    // runs inside the editor's own event loop.
    QTimer::singleShot(0, [&] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* g = qobject_cast<GesMand1*>(t); g && g->isVisible()) {
                // The title is copied while the window still exists; it would stay empty if no
                // visible editor were found.
                titolo = g->windowTitle();
                g->findChild<QPushButton*>("CmdI(1)")->click();
            }
    });
    menuHooks().apriGesMand1(nullptr);
    EXPECT_EQ(titolo, "GESTIONE CARATTERISTICHE DEI MANDATI");
}

// The text functions need no database, so the environment starts halfway through, just before the
// movement and path checks.
TEST(EditorMandatoEngine, InstalmentProductCodeAndMovements)
{
    struct Rata {
        const char* acquisto;
        const char* cedola;
        const char* atteso;
    };
    // The coupon is a percentage of the purchase: 10000 at 2,5 gives 250,00. Input and output use
    // a dot for thousands and a comma for decimals, so "1.250,00" at 10 gives 125,00. A zero,
    // negative or empty value gives an empty text, not "0,00".
    for (const Rata& r : {Rata{"10000", "2,5", "250,00"}, Rata{"100000", "2,5", "2.500,00"},
                          Rata{"1.250,00", "10", "125,00"}, Rata{"10000", "0", ""}, Rata{"", "2,5", ""},
                          Rata{"10000", "-1", ""}})
        EXPECT_EQ(CalcolaPrezzoRata(r.acquisto, r.cedola), r.atteso) << r.acquisto << " " << r.cedola;
    // Short numbers are trimmed and padded to four digits, so " 7 " becomes "0007". Letters,
    // longer codes and empty text come back unchanged.
    for (const auto& [testo, codice] : std::initializer_list<std::pair<const char*, const char*>>{
             {"12", "0012"}, {" 7 ", "0007"}, {"AB", "AB"}, {"12345", "12345"}, {"", ""}})
        EXPECT_EQ(CodiceProdotto(testo), codice) << testo;

    test::TestEnv env;
    ASSERT_TRUE(env.start());
    test::Libro libro;
    // Three movements for one mandate, and the result below is still 1: the function tells whether
    // there are movements, not how many. The apostrophe checks that the code survives the query.
    for (int k = 0; k < 3; ++k)
        libro.movimento("M'01", "002", d(1 + k, 2), 100);
    EXPECT_EQ(MandatoHaMovimenti("M'01", "Movimenti"), 1);
    EXPECT_EQ(MandatoHaMovimenti("M01", "Movimenti"), 0);
    EXPECT_EQ(MandatoHaMovimenti("M'01", "Movimenti_CV"), 0);
    // A text that is not a table name gives 0, the same as a table without movements.
    EXPECT_EQ(MandatoHaMovimenti("M'01", "Movimenti; DROP TABLE Clienti"), 0);
    // Paths: the pension funds' table may be missing (an older file).
    ASSERT_TRUE(gdbDati().exec("DROP TABLE IF EXISTS Percorsi"));
    // A missing table yields the lone blank entry instead of an error, so the list still has its
    // empty choice.
    EXPECT_EQ(CaricaPercorsi(), QStringList{" "});
    ASSERT_TRUE(gdbDati().exec("CREATE TABLE Percorsi (Codice TEXT)"));
    ASSERT_TRUE(gdbDati().exec("INSERT INTO Percorsi VALUES (' B2 '), ('A1')"));
    // The blank comes first, codes are trimmed, and B2 stays ahead of A1: the order is that of the
    // table, not alphabetical.
    EXPECT_EQ(CaricaPercorsi(), (QStringList{" ", "B2", "A1"}));
}
