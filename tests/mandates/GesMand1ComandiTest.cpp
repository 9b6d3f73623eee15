// The editor's checks when a box is left, the IBAN rule, the save and the
// four commands: what is written, what is refused and what stays open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "support/Tasti.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/db/Connessioni.h"
#include "core/ui/MenuHooks.h"
#include "mandates/ComandiMandato.h"
#include "mandates/EditorMandato.h"
#include "mandates/RecordMandato.h"
#include "mandates/ui/GesMand1.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/ui/Datario.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;
using test::d;

namespace {

using prova::altC;

// Each test starts from the same small world: a fixed day, scripted message boxes, clients 1, 2
// and 42, and two products. Client 1 is the session's client throughout. The tests rely on the
// gaps too: codes 77 and 999 belong to nobody.
class GesMand1Comandi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.start());
        // The date picker test depends on this day: it expects 14 June 2024 when the boxes hold no
        // valid date.
        fissaOggi(QDate(2024, 6, 14));
        // Message boxes are recorded and answered from a script, so a command that asks a question
        // does not stop the run waiting for a user.
        msgbox_script::enable();
        msgbox_script::clear();
        test::Libro::cliente({1, QStringLiteral("ROSSI MARIO")});
        test::Libro::cliente({2, QStringLiteral("VERDI ANNA")});
        test::Libro::cliente({42, QStringLiteral("NERI PAOLO")});
        // The last argument is the class the pension rule reads. P1 has "1" and P8 has "8", so
        // each product can break the rule from one side: P1 under a pension type, P8 under any
        // other.
        test::Libro::prodotto("P1", "EUR", 0, "AZI", "1");
        test::Libro::prodotto("P8", "EUR", 0, "AZI", "8");
        // The session is shared by the editor and the tests, so the fields that matter are set by
        // hand here. gyRicalcola starts at 0, so a later 1 shows that a command of the test raised
        // it.
        Sessione& s = sessione();
        s.glCliCodice = 1;
        s.gCliente.CliRagsoc = QStringLiteral("ROSSI MARIO");
        s.glDataDa = 0;
        s.gdImportoIniziale = 0;
        s.gyRicalcola = 0;
    }
    void TearDown() override
    {
        msgbox_script::clear();
        fissaOggi(QDate());
    }
    static void run(const QString& sql, const QVariantList& binds = {})
    {
        // A fatal assertion leaves only this helper. The failure is recorded with the database's
        // error text, but the calling test goes on to its next line.
        ASSERT_TRUE(gdbDati().exec(sql, binds)) << gdbDati().lastError().toStdString();
    }
    static QString testo(const QString& sql, const QVariantList& binds = {})
    {
        // A NULL column also comes back as an empty string, so comparing with "" cannot tell NULL
        // from empty text. Queries that need the difference use IFNULL or quote().
        return gdbDati().scalar(sql, binds).toString();
    }
    static int conta(const QString& sql, const QVariantList& binds = {})
    {
        return gdbDati().scalar(sql, binds).toInt();
    }
    // Opens the editor on a mandate as the application would, and hands the window to the caller.
    // The tests hold it in a narrow block when they need it gone before they read the tables or
    // open another.
    std::unique_ptr<GesMand1> apri(const QString& mandato)
    {
        // The mandate's code reaches the editor through the session, not through an argument, so
        // it must be set before Carica().
        sessione().gsMandato = mandato;
        auto w = std::make_unique<GesMand1>();
        w->Carica();
        w->show();
        // QApplication::focusWidget() answers for the active window only. Without this activation
        // the focus expectations would fail for reasons unrelated to the editor.
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(prova::attivata(w.get()));
        // Clearing last drops anything said while opening, so the tests count messages from zero.
        msgbox_script::clear();
        return w;
    }
    static void scegliTipo(GesMand1* w, int tipo)
    {
        // The combo is enabled first, as it may be locked for the mandate shown. findData() gives
        // -1 for an unknown type, which would select nothing; the assertion below catches that.
        auto* c = w->findChild<QComboBox*>("cmbTipoMand");
        c->setEnabled(true);
        c->setCurrentIndex(c->findData(tipo));
        ASSERT_EQ(w->tipoMandato(), tipo);
    }
    // Types the text into box i and leaves it for box `poi`.
    static void scriviEEsci(GesMand1* w, int i, const QString& t, int poi)
    {
        // The order matters: the focus enters box i first, the text goes in while it is there, and
        // the second move makes the editor run its leave check on that text. Setting the text
        // alone checks nothing here.
        w->VaiACampo(i);
        w->impostaTesto(i, t);
        w->VaiACampo(poi);
    }
    test::TestEnv env;
};

} // namespace

// Plain TEST, without the fixture: these functions work on their arguments and need neither window
// nor session.
TEST(ControlliMandato, DatesIbanAndMessages)
{
    // campo is the box being left, then come day, month and year as typed. atteso is 0 when the
    // text passes, otherwise the error number, which in this family equals the box number.
    struct Data {
        int campo;
        const char *g, *m, *a;
        int atteso;
    };
    // A day or month box is judged alone: 32 in box 10 fails, while 31 passes with no month yet.
    // The year box judges the whole date: 31/04/2024 fails, and so does a day and year with a
    // blank month. All boxes empty, or all zeros, count as no date and pass. 29/02/2024 passes as
    // a leap day, and a two-digit year is taken.
    for (const Data& c : {Data{10, "32", "", "", 10}, Data{10, "31", "", "", 0}, Data{11, "", "13", "", 11},
                          Data{12, "31", "04", "2024", 12}, Data{12, "5", " ", "2024", 12}, Data{12, "", "", "", 0},
                          Data{12, "00", "00", "0000", 0}, Data{7, "29", "02", "2024", 0},
                          Data{67, "30", "02", "2024", 67}, Data{65, "40", "", "", 65}, Data{23, "1", "1", "24", 0}}) {
        SCOPED_TRACE(c.campo);
        EXPECT_EQ(ControllaCampoData(c.campo, c.g, c.m, c.a), c.atteso);
    }
    // atteso is 0 for a text that passes, otherwise a number from 91 to 96 that names the failed
    // check.
    struct Iban {
        const char* testo;
        int atteso;
    };
    // Each text breaks one part: country other than IT (91), control digits 00 (92), no letter in
    // fifth place (93), first five digits all zero (94), next five all zero (95), 26 characters
    // (96). The bare "DE" gives 91 and not 96, so the country is tested before the length. In the
    // text with spaces the fifth character is a blank, hence 93.
    for (const Iban& c : {Iban{"DE60X0542811101000000123456", 91}, Iban{"DE", 91}, Iban{"IT00X0542811101000000123456", 92},
                          Iban{"IT6010542811101000000123456", 93}, Iban{"IT60X0000011101000000123456", 94},
                          Iban{"IT60X0542800000000000123456", 95}, Iban{"IT60X054281110100000012345", 96},
                          Iban{"IT60X054281110100000012345678", 0}, Iban{"IT60 X054 2811 1010 0000 0123 456", 93},
                          Iban{"IT99X0542811101000000123456", 0}}) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(ControllaIban(c.testo), c.atteso);
    }
    // numero is the error number and campo the box that takes the focus back. The two differ when
    // an error concerns several boxes or a box with several checks.
    struct Messaggio {
        int numero;
        const char* testo;
        int campo;
    };
    // An error on a whole date sends the focus to its day box: 12 goes to 10, 18 to 16, 67 to 65.
    // A wrong month stays on its own box, as 6 and 66 show. The IBAN numbers 95 and 96 both lead
    // to box 25. Texts are compared exactly, including the two spaces before CAB.
    for (const Messaggio& c : {Messaggio{10, "GIORNO ACQUISTO ERRATO", 10}, Messaggio{12, "DATA ACQUISTO ERRATA", 10},
                               Messaggio{6, "MESE EMISSIONE ERRATO", 6}, Messaggio{18, "DATA PAG. RATA ERRATA", 16},
                               Messaggio{23, "DATA SCADENZA ERRATA", 21},
                               Messaggio{67, "DATA INIZIO PERIODO ERRATA", 65},
                               Messaggio{66, "MESE INIZIO PERIODO ERRATO", 66}, Messaggio{1, "PRODOTTO NON CODIFICATO", 1},
                               Messaggio{26, "CODICE CONTRAENTE INESISTENTE", 26},
                               Messaggio{95, "CODICE  CAB ERRATO", 25},
                               Messaggio{96, "CODICE IBAN NON DI 27 CARATTERI", 25}}) {
        EXPECT_EQ(MessaggioErroreMandato(c.numero), c.testo);
        EXPECT_EQ(CampoErroreMandato(c.numero), c.campo) << c.numero;
    }
}

// Leaving a box checks it: the message, its title and the box that takes
// the focus back; a passed client code fills the name before it.
TEST_F(GesMand1Comandi, LeavingABoxChecksIt)
{
    test::Libro::mandato("M1", "P1");
    auto w = apri("M1");
    scriviEEsci(w.get(), 10, "32", 11);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().at(0).text, "GIORNO ACQUISTO ERRATO");
    EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(" -ERRORE N. 10"));
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(10));

    msgbox_script::clear();
    // The day and month are set without visiting their boxes, so the only check that runs is the
    // one on leaving the year. It sees 31/04/2024 and sends the focus to box 10, not to the year
    // just left.
    w->impostaTesto(10, "31");
    w->impostaTesto(11, "04");
    scriviEEsci(w.get(), 12, "2024", 13);
    ASSERT_EQ(msgbox_script::shownTexts(), QStringList{"DATA ACQUISTO ERRATA"});
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(10));

    // A plan row's start date.
    msgbox_script::clear();
    // The type is switched to the plan before its boxes are used. Error 67 is named in the title,
    // while the focus returns to box 65, where the row's date begins.
    scegliTipo(w.get(), kTipoPac);
    w->impostaTesto(65, "30");
    w->impostaTesto(66, "02");
    scriviEEsci(w.get(), 67, "2024", 68);
    ASSERT_EQ(msgbox_script::shownTexts(), QStringList{"DATA INIZIO PERIODO ERRATA"});
    EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(" -ERRORE N. 67"));
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(65));

    // The contracting party's code.
    msgbox_script::clear();
    scegliTipo(w.get(), kTipoFondo);
    // Code 42 is found, so box 25 takes the name and the code box is emptied. The focus ends on
    // box 27 even though the move asked for box 24: a code that is accepted decides the next box
    // itself.
    scriviEEsci(w.get(), 26, "42", 24);
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(w->testo(25), "NERI PAOLO");
    EXPECT_EQ(w->testo(26), "");
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(27));
    scriviEEsci(w.get(), 28, "999", 29);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"CODICE ASSICURATO INESISTENTE"});
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(28));
    // The session's client stays the holder the editor shows.
    EXPECT_EQ(sessione().glCliCodice, 1);

    // The purchase amount proposes the instalment.
    msgbox_script::clear();
    // Box 28 still holds the refused 999 and has the focus. It must be emptied first, or moving to
    // box 13 would raise the same refusal again.
    w->impostaTesto(28, "");
    w->impostaTesto(14, "2,5");
    scriviEEsci(w.get(), 13, "10000", 14);
    // 2.5 per cent of 10000 is 250, shown with a decimal comma and two decimals.
    EXPECT_EQ(w->testo(19), "250,00");
}

// The real holder by code or by name: his name and code fill the two boxes;
// a code or a name of nobody is refused.
TEST_F(GesMand1Comandi, RealHolderByCodeOrName)
{
    test::Libro::mandato("M1", "P1");
    auto w = apri("M1");
    // Box 2 takes the code and box 3 the name; leaving either one fills the other.
    scriviEEsci(w.get(), 2, "42", 5);
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(w->testo(3), "NERI PAOLO");
    scriviEEsci(w.get(), 2, "77", 5);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"CODICE MARRIAGE INESISTENTE"});
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(2));
    msgbox_script::clear();
    // The refused 77 is removed so that box 2 can be left, and so that the code found below can
    // come only from the name search.
    w->impostaTesto(2, "");
    // Part of the name is enough: "VERDI" finds VERDI ANNA, completes the name in box 3 and writes
    // code 2 in box 2.
    scriviEEsci(w.get(), 3, "VERDI", 5);
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(w->testo(2), "2");
    EXPECT_EQ(w->testo(3), "VERDI ANNA");
    scriviEEsci(w.get(), 3, "NESSUNO", 5);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"MARRIAGE NON CODIFICATO"});
    // Looking up other clients must leave the session's own client as it was.
    EXPECT_EQ(sessione().glCliCodice, 1);
}

// The IBAN is checked on a current account only.
TEST_F(GesMand1Comandi, IbanOnACurrentAccountOnly)
{
    test::Libro::mandato("M1", "P1");
    auto w = apri("M1");
    scegliTipo(w.get(), kTipoContoCorrente);
    // Only the control digits are wrong, 00, so the answer is error 92 and the focus stays on box
    // 25.
    scriviEEsci(w.get(), 25, "IT00X0542811101000000123456", 26);
    ASSERT_EQ(msgbox_script::shownTexts(), QStringList{"NUMERI DI CONTROLLO ERRATI"});
    EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(" -ERRORE N. 92"));
    EXPECT_EQ(QApplication::focusWidget(), w->Txt(25));
    // On a fund the same text is a name searched among the clients.
    msgbox_script::clear();
    scegliTipo(w.get(), kTipoFondo);
    // On a current account this text would be refused with 91. Here it matches no client either,
    // yet no message comes and the text stays as typed.
    scriviEEsci(w.get(), 25, "DE12", 27);
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_EQ(w->testo(25), "DE12");
}

// What the save writes: the type forced by the plan and the coupons, the
// plan code always "00", the fields it does not list kept.
TEST_F(GesMand1Comandi, SaveForcesTheTypeAndKeepsTheRest)
{
    ASSERT_TRUE(gdbDati().exec("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (1, 'RIMBORSO')"));
    // piano and cedole choose which parts of the editor are filled in; tipo and mappa are the
    // values expected in ManTipo and ManMappa after the save.
    struct Caso {
        const char* nome;
        bool piano;
        bool cedole;
        const char* tipo;
        const char* mappa;
    };
    // With nothing filled in, type and map stay as stored. A plan alone gives "3" and "R". With
    // plan and coupons together the coupons prevail and give "1" and "T".
    for (const Caso& c : {Caso{"nulla", false, false, "", "F"}, Caso{"piano", true, false, "3", "R"},
                          Caso{"cedole", true, true, "1", "T"}}) {
        SCOPED_TRACE(c.nome);
        // The mandate is rebuilt for each case, but the plan and coupon rows are not removed. The
        // order of the cases therefore counts: the one expecting no plan row comes first, and the
        // only one that creates coupons comes last.
        run("DELETE FROM Mandati");
        run("DELETE FROM Cointestatari");
        test::Libro::mandato("M1", "P1");
        // '05' and 'TRIM' are marks that must survive the save; a fixed value written over either
        // would show in the checks below.
        run("UPDATE Mandati SET ManPiano = '05', ManFrazionamento = 'TRIM', ManMappa = 'F' WHERE ManMandato = 'M1'");
        auto w = apri("M1");
        if (c.piano) {
            scegliTipo(w.get(), kTipoPac);
            w->findChild<QComboBox*>("cmbTipo(0)")->setCurrentIndex(1);
            w->impostaTesto(33, "100");
            w->impostaTesto(34, "1");
            w->findChild<QComboBox*>("cmbPac(0)")->setCurrentIndex(2);
            w->impostaTesto(35, "01");
            w->impostaTesto(36, "07");
            w->impostaTesto(37, "2024");
        }
        if (c.cedole) {
            w->impostaTesto(9, "6");
            w->findChild<QComboBox*>("cmbPeriodo")->setCurrentIndex(2);
            w->impostaTesto(19, "50");
            // Three dates, each over three boxes: purchase 01/01/2024, instalment 01/07/2024 and
            // maturity 01/01/2026.
            for (auto [i, t] : {std::pair{10, "01"}, {11, "01"}, {12, "2024"}, {16, "01"}, {17, "07"}, {18, "2024"},
                                  {21, "01"}, {22, "01"}, {23, "2026"}})
                w->impostaTesto(i, t);
            // The boxes were filled without being left, so the button's visibility is brought into
            // line by hand with what CedoleGenerabili() says before the confirm.
            w->findChild<QPushButton*>("cmdCreaCedole")->setVisible(w->CedoleGenerabili());
        }
        // Index 0 is the confirm. The other tests use 2 for delete or unlink and 3 for removing
        // the real holder.
        w->CmdI_Click(0);
        EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shownTexts().join('|').toStdString();
        // The type is written when it changed; the plan code, the
        // instalments' split and a Null closing mark of the holder stay.
        EXPECT_EQ(testo("SELECT ManTipo FROM Mandati WHERE ManMandato = 'M1'"), c.tipo);
        EXPECT_EQ(testo("SELECT ManMappa FROM Mandati WHERE ManMandato = 'M1'"), c.mappa);
        EXPECT_EQ(testo("SELECT ManPiano FROM Mandati WHERE ManMandato = 'M1'"), "05");
        EXPECT_EQ(testo("SELECT ManFrazionamento FROM Mandati WHERE ManMandato = 'M1'"), "TRIM");
        EXPECT_EQ(testo("SELECT CoChiuso FROM Cointestatari WHERE CoMandato = 'M1' AND CoCliente = 1"), "");
        EXPECT_EQ(conta("SELECT COUNT(*) FROM MandatiPac WHERE PacMandato = 'M1'"), c.piano ? 1 : 0);
        // The first coupons come with the confirm when there are none.
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Cedole WHERE CeMandato = 'M1'") > 0, c.cedole);
        EXPECT_EQ(sessione().gyRicalcola, 1);
        // Reset so that the next case must raise the flag by itself.
        sessione().gyRicalcola = 0;
    }
}

// The confirm refuses before writing: the pension rule with the product
// now in the box, an unknown product typed and clicked away from, a failed
// write that rolls everything back.
TEST_F(GesMand1Comandi, ConfirmRefusesAndRollsBack)
{
    test::Libro::mandato("M1", "P1");
    run("UPDATE Mandati SET ManNote = 'PRIMA' WHERE ManMandato = 'M1'");
    // A picture of all the holder rows, compared after the failed write. IFNULL is needed because
    // joining a NULL with || gives NULL, and group_concat would then skip that row silently.
    const QString prima = testo("SELECT group_concat(CoMandato || CoCliente || CoIntestato || IFNULL(CoChiuso, 'N'))"
                                " FROM Cointestatari");
    {
        auto w = apri("M1");
        // P1 has class "1", so a pension type on it breaks the rule. The window must stay open for
        // the user to correct it.
        scegliTipo(w.get(), kTipoPensione);
        w->CmdI_Click(0);
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"PENSIONE, MA IL PRODOTTO NON HA '8' COME BUONICATTIVI"});
        EXPECT_TRUE(w->isVisible());
    }
    {
        auto w = apri("M1");
        w->findChild<QPushButton*>("cmdProdotto")->click();
        w->impostaTesto(1, "ZZZZ");
        // A real mouse click is used, not a direct call, because it first takes the focus out of
        // box 1. Leaving the box and confirming could each complain, and the list must hold one
        // message only.
        QTest::mouseClick(w->findChild<QPushButton*>("CmdI(0)"), Qt::LeftButton);
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"PRODOTTO NON CODIFICATO"});
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w->Txt(1));
    }
    {
        // The class of the product typed is the one the rule reads.
        auto w = apri("M1");
        w->findChild<QPushButton*>("cmdProdotto")->click();
        w->impostaTesto(1, "P8");
        // The first confirm leaves the product box, whose leave shows the
        // product's figures; the next one reads the rule.
        w->CmdI_Click(0);
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        w->CmdI_Click(0);
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"NON PENSIONE, MA IL PRODOTTO HA '8' COME BUONICATTIVI"});
    }
    EXPECT_EQ(testo("SELECT ManProdotto FROM Mandati WHERE ManMandato = 'M1'"), "P1");
    // The trigger makes any UPDATE on Mandati fail with the text 'rifiutato', which the error
    // message must carry.
    run("CREATE TEMP TRIGGER nega BEFORE UPDATE ON Mandati BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    {
        auto w = apri("M1");
        // The note belongs to the mandate's row and the real holder to the holder's row. Changing
        // both lets the test see that neither table keeps half of the save.
        w->impostaTesto(32, "DOPO");
        w->impostaTesto(2, "42");
        w->CmdI_Click(0);
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_TRUE(msgbox_script::shown().at(0).text.startsWith("Errore in scrittura: operazione impossibile"));
        EXPECT_TRUE(msgbox_script::shown().at(0).text.contains("rifiutato"));
        EXPECT_TRUE(w->isVisible());
    }
    run("DROP TRIGGER nega");
    EXPECT_EQ(testo("SELECT ManNote FROM Mandati WHERE ManMandato = 'M1'"), "PRIMA");
    EXPECT_EQ(testo("SELECT group_concat(CoMandato || CoCliente || CoIntestato || IFNULL(CoChiuso, 'N'))"
                    " FROM Cointestatari"),
              prima);
    // None of the confirms above wrote anything, so the flag must still be 0.
    EXPECT_EQ(sessione().gyRicalcola, 0);
}

// Delete: the question, the whole mandate in one go, the product only when
// no other mandate uses it; unlink of one holder of two.
TEST_F(GesMand1Comandi, DeleteAndUnlink)
{
    test::Libro libro;
    // Only M1 uses this product, which is what makes the delete offer to remove the product as
    // well.
    test::Libro::prodotto("PX", "EUR", 0, "AZI", "1");
    run("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale) VALUES ('PX', 'AZI', 100)");
    test::Libro::mandato("M1", "PX");
    // One row in each dependent table, so that the loop below finds something to miss if a table
    // is left out of the delete.
    libro.movimento("M1", "002", d(1, 2), 100);
    run("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo) VALUES ('M1', 0, 1)");
    run("INSERT INTO Cedole (CeMandato, CeData) VALUES ('M1', ?)", {d(1, 3)});
    // Its pension figures go too: a new mandate given the same code would
    // otherwise open on them.
    run("INSERT INTO FondiPensione (FpMandato, FpImporto1) VALUES ('M1', 100)");
    {
        auto w = apri("M1");
        // The answers are queued before the command and used in order: the first for the mandate,
        // the second for the product.
        msgbox_script::pushAnswer(vbYes);
        msgbox_script::pushAnswer(vbYes);
        w->CmdI_Click(2);
        ASSERT_EQ(msgbox_script::shown().size(), 2u);
        EXPECT_EQ(msgbox_script::shown().at(0).text, "CONFERMI LA CANCELLAZIONE DEL MANDATO  M1 E DEI SUOI MOVIMENTI?");
        EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(" -CANCELLAZIONE"));
        EXPECT_EQ(msgbox_script::shown().at(1).text, "CONFERMI ANCHE LA CANCELLAZIONE DEL PRODOTTO  PX");
        // The second button is the default, so pressing Enter alone does not agree to delete the
        // product.
        EXPECT_TRUE(msgbox_script::shown().at(1).buttons & vbDefaultButton2);
        EXPECT_FALSE(w->isVisible());
    }
    // Each entry holds a table and its key column, and the query adds = 'M1' after it. A new table
    // tied to a mandate belongs in this list.
    for (const char* tabella : {"Movimenti WHERE MovMandato", "MandatiPac WHERE PacMandato", "Cedole WHERE CeMandato",
                                "Mandati WHERE ManMandato", "Cointestatari WHERE CoMandato",
                                "FondiPensione WHERE FpMandato"})
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM %1 = 'M1'").arg(tabella)), 0) << tabella;
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'PX'"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabMultiPartner WHERE MpProdotto = 'PX'"), 0);
    EXPECT_EQ(sessione().gyRicalcola, 1);

    // A product another mandate uses is not offered; No keeps everything.
    sessione().gyRicalcola = 0;
    // M2 and M3 share P1. Deleting M2 must ask a single question and leave the product, since M3
    // still uses it.
    test::Libro::mandato("M2", "P1");
    test::Libro::mandato("M3", "P1");
    {
        auto w = apri("M2");
        msgbox_script::pushAnswer(vbYes);
        w->CmdI_Click(2);
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"CONFERMI LA CANCELLAZIONE DEL MANDATO  M2"});
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'P1'"), 1);
    sessione().gyRicalcola = 0;
    {
        auto w = apri("M3");
        msgbox_script::pushAnswer(vbNo);
        w->CmdI_Click(2);
        // Answering No to the deletion still closes the window and, as checked below, sets
        // gyRicalcola to 1, although the mandate stays.
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M3'"), 1);
    EXPECT_EQ(sessione().gyRicalcola, 1);

    // Unlink one holder of two.
    sessione().gyRicalcola = 0;
    // Each pair is a client and his real holder, with 0 for none. With two holders, command 2 no
    // longer deletes the mandate: it unlinks the session's client, here 1.
    test::Libro::mandato("J", "P1", {{1, 0}, {2, 0}});
    {
        auto w = apri("J");
        // Here No behaves differently from the deletion above: the window stays open and the flag
        // stays 0, so the same window can be asked again.
        msgbox_script::pushAnswer(vbNo);
        w->CmdI_Click(2);
        EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"CONFERMI IL DISABBINAMENTO DEL COINTESTATARIO 1\nDEL MANDATO 'J'"});
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(sessione().gyRicalcola, 0);
        msgbox_script::pushAnswer(vbYes);
        w->CmdI_Click(2);
        EXPECT_FALSE(w->isVisible());
    }
    // Only client 1's link goes; the other holder and the mandate itself remain.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'J' AND CoCliente = 1"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'J' AND CoCliente = 2"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'J'"), 1);
}

// Removing the real holder writes the holder row with none, and closes only
// when the confirm saved.
TEST_F(GesMand1Comandi, RemoveTheRealHolder)
{
    test::Libro::mandato("M1", "P1", {{1, 42}});
    {
        auto w = apri("M1");
        // A pension type on P1 makes the confirm refuse, so the removal is not saved: the window
        // stays open and 42 is still stored.
        scegliTipo(w.get(), kTipoPensione);
        w->CmdI_Click(3);
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_EQ(conta("SELECT CoIntestato FROM Cointestatari WHERE CoMandato = 'M1'"), 42);
    {
        auto w = apri("M1");
        // With the type left alone the confirm passes, the window closes and the real holder
        // becomes 0.
        w->CmdI_Click(3);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_EQ(conta("SELECT CoIntestato FROM Cointestatari WHERE CoMandato = 'M1'"), 0);
}

// The paths button without the paths window says so.
TEST_F(GesMand1Comandi, PathsThroughTheirHook)
{
    test::Libro::mandato("M1", "P1");
    auto w = apri("M1");
    // The hook is shared by the whole program, so it is kept here and put back at the end for the
    // tests that follow.
    auto salvato = menuHooks().apriAggPerco;
    menuHooks().apriAggPerco = nullptr;
    w->cmdPercorso_Click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"LA GESTIONE DEI PERCORSI NON E' DISPONIBILE"});
    int aperture = 0;
    // Takes the place of the paths window: it counts its calls and adds a path. The new entry can
    // appear in the combo only if the editor reloads the list after the hook returns.
    menuHooks().apriAggPerco = [&](QWidget*) {
        ++aperture;
        ASSERT_TRUE(gdbDati().exec("CREATE TABLE IF NOT EXISTS Percorsi (Codice TEXT)"));
        ASSERT_TRUE(gdbDati().exec("INSERT INTO Percorsi VALUES ('NUOVO')"));
    };
    w->cmdPercorso_Click();
    EXPECT_EQ(aperture, 1);
    EXPECT_GE(w->findChild<QComboBox*>("cmbPercor")->findText("NUOVO"), 0);
    menuHooks().apriAggPerco = salvato;
}

// The date buttons: the picker opens on the boxes' date (today when they
// hold none); a date chosen fills the three boxes, F2 leaves them alone.
TEST_F(GesMand1Comandi, DateButtons)
{
    test::Libro::mandato("M1", "P1");
    auto w = apri("M1");
    // 31/02/2005 is no date, so the picker must open on today's fixed date instead. The boxes keep
    // their text when it is left with F2.
    w->impostaTesto(21, "31");
    w->impostaTesto(22, "02");
    w->impostaTesto(23, "2005");
    double aperta = 0;
    // The click does not return while the picker is open. The timer is set beforehand so that its
    // code runs inside the picker's event loop, reads the date it opened on and closes it.
    QTimer::singleShot(0, [&] {
        aperta = sessione().gdtData;
        Datario::condiviso()->esciF2();
    });
    w->cmdData_Click(3);
    EXPECT_EQ(aperta, dayNumber(QDate(2024, 6, 14)));
    EXPECT_EQ(w->testo(21), "31");
    EXPECT_EQ(w->testo(23), "2005");
    QTimer::singleShot(0, [&] {
        // The session's date carries the choice back, so it is set before accept(). Index 3 writes
        // it to boxes 21 to 23, with the month padded to "03".
        sessione().gdtData = dayNumber(QDate(2027, 3, 15));
        Datario::condiviso()->accept();
    });
    w->cmdData_Click(3);
    EXPECT_EQ(w->testo(21), "15");
    EXPECT_EQ(w->testo(22), "03");
    EXPECT_EQ(w->testo(23), "2027");
}

// A figure no reading of numbers fits ("1,2,3", "12.34.5"), typed key by
// key in a price, rate, fee or plan amount box: refused with the box's
// message whether the box is left or the mandate confirmed (by a click or
// by Alt+C); the focus stays in the box and the mandate is not written.
TEST_F(GesMand1Comandi, AnUnreadableFigureIsRefusedWithItsBoxsMessage)
{
    test::Libro::mandato("M1", "P1");
    // Known figures are stored first, so a save that turned an unreadable text into 0 or into some
    // other number would change the row.
    run("UPDATE Mandati SET ManEmissioneImp = 101.25, ManCedola = 2.5, ManTassazione = 12.5 WHERE ManMandato = 'M1'");
    // quote() writes NULL as a word. Without it a single empty column would make the whole joined
    // text NULL, and the comparison would prove nothing.
    const QString riga = QStringLiteral("SELECT quote(ManEmissioneImp) || quote(ManAcquistoImp) || quote(ManCedola)"
                                        " || quote(ManTassazione) || quote(ManRataImp) || quote(ManCommissioni)"
                                        " || quote(ManScadenzaImp) || quote(ManTipo) FROM Mandati WHERE ManMandato = 'M1'");
    const QString prima = testo(riga);
    struct Caso {
        int casella;
        const char* testo;
        const char* messaggio;
    };
    // The rate boxes take five characters: a shorter text, the box not full.
    const Caso casi[] = {{8, "1,2,3", "PREZZO EMISSIONE ERRATO"}, {13, "12.34.5", "PREZZO ACQUISTO ERRATO"},
                         {14, "1,2,", "TASSO INTERESSE ERRATO"},  {15, "1..2", "TASSAZIONE ERRATA"},
                         {19, "1,2,3", "PREZZO RATA ERRATO"},     {20, "12.34.5", "COMMISSIONI ERRATE"},
                         {24, "1,2,3", "PREZZO SCADENZA ERRATO"}, {33, "12.34.5", "IMPORTO PRELIEVO ERRATO"}};
    enum Modo { Lascia, Clic, AltC };
    for (const Caso& c : casi) {
        // Eight boxes by three ways out make 24 runs on the same mandate. They can share it
        // because none of them may write.
        for (const Modo modo : {Lascia, Clic, AltC}) {
            SCOPED_TRACE(QStringLiteral("box %1 %2")
                             .arg(c.casella)
                             .arg(modo == Lascia ? "left" : modo == Clic ? "click" : "Alt+C")
                             .toStdString());
            auto w = apri("M1");
            // Box 33 belongs to the plan and must be visible to be typed in, so the type is
            // changed first. That change must not reach the database either: ManTipo is part of
            // the row compared.
            if (c.casella == 33)
                scegliTipo(w.get(), kTipoPac);
            auto* box = qobject_cast<QLineEdit*>(w->Txt(c.casella));
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->isVisible());
            QTest::mouseClick(box, Qt::LeftButton);
            prova::finche([box] { return box->hasFocus(); });
            ASSERT_TRUE(box->hasFocus());
            QTest::keyClick(box, Qt::Key_End);
            // The old figure is removed with real keys, one Backspace for each character counted
            // at the start, so the box sees the same events as with a user.
            for (qsizetype k = box->text().size(); k > 0; --k)
                QTest::keyClick(box, Qt::Key_Backspace);
            prova::tastiIn(box, QString::fromLatin1(c.testo));
            // Shows that the box let every character through. If typing were cut short or
            // filtered, the refusal below would concern a different text.
            ASSERT_EQ(box->text(), QString::fromLatin1(c.testo));
            msgbox_script::clear();
            if (modo == Lascia)
                QTest::keyClick(box, Qt::Key_Tab);
            else if (modo == Clic)
                QTest::mouseClick(w->findChild<QPushButton*>("CmdI(0)"), Qt::LeftButton);
            else
                altC(box, w->findChild<QPushButton*>("CmdI(0)"));
            // Lets queued events run before counting, so a second message from the leave check or
            // from the confirm would be seen. Exactly one is allowed.
            QCoreApplication::processEvents();
            ASSERT_EQ(msgbox_script::shown().size(), 1u) << msgbox_script::shownTexts().join('|').toStdString();
            EXPECT_EQ(msgbox_script::shown().at(0).text, QString::fromLatin1(c.messaggio));
            EXPECT_TRUE(msgbox_script::shown().at(0).title.endsWith(" -ERRORE N. " + QString::number(c.casella)));
            EXPECT_EQ(QApplication::focusWidget(), box);
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(testo(riga), prima);
            EXPECT_EQ(conta("SELECT COUNT(*) FROM MandatiPac WHERE PacMandato = 'M1'"), 0);
            EXPECT_EQ(sessione().gyRicalcola, 0);
        }
    }
}
