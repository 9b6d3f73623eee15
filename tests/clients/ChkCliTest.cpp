// The client search window: its state at load and the prefilled criteria,
// searching on leaving a changed field, the month boxes, the keys, the
// look-ups, sorting by heading, picking a client (and the empty row), the
// resident window shown again after a save, and the list print.
#include "Fissaggio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include "clients/ui/ChkCli.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Griglia.h"
#include "support/Attese.h"
#include "vestra/BuildInfo.h"

using namespace vestra;

namespace {

// Four seeded clients cover the cases the tests tell apart. Client 2 carries ZZZZZ and is left out
// of a normal search until the closed box is clicked. The names of 3 and 4 hold an apostrophe and
// a double quote, which a search has to carry without harm to its SQL. A normal search with no
// criteria therefore gives 1, 3 and 4.
class ChkCliTest : public test::FissaggioClienti {
protected:
    void SetUp() override
    {
        FissaggioClienti::SetUp();
        anagrafica(1, QStringLiteral("ALFA"));
        anagrafica(2, QStringLiteral("CALFA"), QStringLiteral("ZZZZZ"));
        anagrafica(3, QStringLiteral("L'ALFA"), QStringLiteral(" "), {{QStringLiteral("CliSesso"), QStringLiteral("X")}});
        anagrafica(4, QStringLiteral("D\"X"));
        // The window fills its criteria from gCliente when it loads, so a record left from an
        // earlier test would turn up in the fields.
        sessione().gCliente = RecCliente{};
    }
    void TearDown() override
    {
        // The windows go before the base fixture takes down what they work on. The resident search
        // is held outside this fixture, so w.reset() does not reach it. The look-up hook captures
        // a list local to its test and must not outlive it.
        w.reset();
        ChkCli::ScaricaResidente();
        menuHooks().apriGesTabel = nullptr;
        FissaggioClienti::TearDown();
    }
    // Can be called repeatedly in one test: the assignment destroys the previous window once the
    // new one exists. Whatever the load reads from the session must be set before the call.
    void apri()
    {
        w = std::make_unique<ChkCli>();
        w->show();
        ASSERT_TRUE(prova::attivata(w.get()));
    }
    // Codes in the order of the rows, so a comparison checks the sorting along with the matches.
    QList<int> codici() const
    {
        QList<int> c;
        for (const ClienteTrovato& t : w->modello()->righe())
            c << t.codice;
        return c;
    }
    // Sends real key presses, so the field's own filtering and upper-casing take part. Tests that
    // need just a value use setText instead.
    void scrivi(int campo, const QString& testo)
    {
        w->Btxt(campo)->setFocus();
        QTest::keyClicks(w->Btxt(campo), testo);
    }
    static void premi(QWidget* dove, Qt::Key k)
    {
        QTest::keyClick(dove, k);
        QCoreApplication::processEvents();
    }
    // Gives the number of the criteria field with the focus, or 0 when the focus is on none of the
    // 24.
    int campoConFocus() const
    {
        for (int i = 1; i <= 24; ++i)
            if (w->Btxt(i)->hasFocus())
                return i;
        return 0;
    }
    // Runs f on the modal search once its event loop is running.
    static void durante(std::function<void(ChkCli*)> f)
    {
        // Mostra blocks in its own event loop, so the work is queued beforehand and runs inside
        // that loop. f is copied because this function returns before the timer fires.
        QTimer::singleShot(0, [f] {
            auto* c = qobject_cast<ChkCli*>(QApplication::activeModalWidget());
            if (!c || !c->isVisible()) {
                ADD_FAILURE() << "no modal search";
                // Another modal window left open would keep the caller blocked for good, so it is
                // closed and the test ends with the failure above.
                if (QApplication::activeModalWidget())
                    QApplication::activeModalWidget()->close();
                return;
            }
            f(c);
        });
    }

    std::unique_ptr<ChkCli> w;
};

TEST_F(ChkCliTest, LoadShowsTheOperatorAndDateAndRunsNoSearch)
{
    // A value other than 0, so that the 0 expected below proves the load reset it.
    sessione().glCliCodice = 7;
    apri();
    const QString data = QLocale(QLocale::Italian, QLocale::Italy).toString(QDate(2024, 3, 15), QLocale::LongFormat);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("(TEST) RICERCA ANAGRAFICHE              ") + data);
    EXPECT_EQ(sessione().glCliCodice, 0);
    EXPECT_FALSE(w->pulsante(1)->isVisible());
    EXPECT_TRUE(w->modello()->righe().isEmpty());
    EXPECT_EQ(w->cmbSesso()->count(), 6);
    EXPECT_TRUE(w->Btxt(1)->hasFocus());
    // Field 6 serves the search for linked persons, where it holds the code of the base client.
    // isHidden tells that the field itself was hidden, whatever the state of its window.
    EXPECT_TRUE(w->Btxt(6)->isHidden());
}

TEST_F(ChkCliTest, PrefilledNameAndTaxIdentifierGoToTheirFields)
{
    struct Caso {
        const char* nome;
        const char* fiscale;
        int campoFiscale;   // 0: none
    };
    // The eleven digits go to field 1 even with blanks after them, the sixteen-character code with
    // letters goes to field 2, and an empty identifier fills neither.
    const Caso casi[] = {
        {"ROSSI MARIO", "12345678901     ", 1},
        {"  ", "RSSMRA80A01F205X", 2},
        {"BIANCHI", "", 0},
    };
    for (const Caso& c : casi) {
        sessione().gCliente.CliRagsoc = QString::fromLatin1(c.nome);
        sessione().gCliente.CliCodiceFiscale = QString::fromLatin1(c.fiscale);
        apri();
        const QString nome = QString::fromLatin1(c.nome);
        // An empty criterion is held as one blank, so a name of two blanks comes out as a single
        // one.
        EXPECT_EQ(w->Btxt(3)->text(), nome.trimmed().isEmpty() ? QStringLiteral(" ") : nome) << c.nome;
        for (int i : {1, 2})
            EXPECT_EQ(w->Btxt(i)->text().trimmed(), i == c.campoFiscale ? QString::fromLatin1(c.fiscale).trimmed() : QString())
                << c.nome << " field " << i;
        EXPECT_TRUE(w->modello()->righe().isEmpty()) << c.nome;
    }
}

TEST_F(ChkCliTest, LeavingAChangedFieldSearchesAndTypingFollowsTheFieldKind)
{
    apri();
    scrivi(3, QStringLiteral("alf"));
    EXPECT_EQ(w->Btxt(3)->text(), QStringLiteral("ALF"));
    // Typing alone does not search; the list fills once the focus moves to field 4 and the pending
    // events have run.
    EXPECT_TRUE(w->modello()->righe().isEmpty());
    w->Btxt(4)->setFocus();
    QCoreApplication::processEvents();
    // L'ALFA is found although ALF is not at its start. CALFA is missing because client 2 is
    // closed.
    EXPECT_EQ(codici(), QList<int>({1, 3}));
    EXPECT_TRUE(w->pulsante(1)->isVisible());
    EXPECT_EQ(w->pulsante(1)->text(), QStringLiteral("&SELEZIONA"));
    // Letters do not enter a digits-only field.
    scrivi(4, QStringLiteral("2a0"));
    EXPECT_EQ(w->Btxt(4)->text(), QStringLiteral("20"));
    // Closed clients: the box searches at once.
    w->Btxt(3)->setText(QStringLiteral(" "));
    w->Btxt(4)->setText(QStringLiteral(" "));
    w->chkChiuso()->click();
    // With the box ticked the closed clients replace the open ones in the list; they are not added
    // to them.
    EXPECT_EQ(codici(), QList<int>({2}));
}

TEST_F(ChkCliTest, OneMonthAtATime)
{
    apri();
    // Boxes 13 to 24 are the twelve months. Choosing 19 after 15 must release 15, so the loop
    // expects one green box and eleven grey ones.
    w->Mese(15);
    w->Mese(19);
    for (int i = 13; i <= 24; ++i)
        EXPECT_EQ(w->Btxt(i)->palette().color(QPalette::Base), i == 19 ? QColor(0, 255, 0) : QColor(192, 192, 192))
            << i;
    // The mark stands at the place of the month: box 19 is 19 - 12 = 7, hence six underscores, the
    // S, and five more underscores.
    EXPECT_TRUE(w->istruzione().binds.contains(QStringLiteral("______S_____ ")));
    // The same month a second time clears it, and the condition on CliVisite leaves the statement
    // altogether.
    w->Mese(19);
    EXPECT_FALSE(w->istruzione().condizioni.contains(QStringLiteral("CliVisite")));
    // A click on a box toggles it as well.
    QTest::mouseClick(w->Btxt(13), Qt::LeftButton);
    EXPECT_EQ(w->criteri().mesi[0], true);
}

TEST_F(ChkCliTest, ArrowsEnterAndHomeWalkTheFields)
{
    apri();
    struct Caso {
        int da;
        Qt::Key tasto;
        int a;   // 0: outside the criteria
    };
    // Return goes from 5 to 8 and Up comes back the same way, passing over 6 and 7. Up and Down
    // wrap round between 1 and 24, whereas Return on 24 leaves the criteria for another control.
    const Caso casi[] = {
        {5, Qt::Key_Return, 8}, {8, Qt::Key_Up, 5}, {24, Qt::Key_Down, 1}, {1, Qt::Key_Up, 24},
        {12, Qt::Key_Down, 13}, {9, Qt::Key_Home, 1}, {24, Qt::Key_Return, 0},
    };
    for (const Caso& c : casi) {
        w->Btxt(c.da)->setFocus();
        QCoreApplication::processEvents();
        premi(w->Btxt(c.da), c.tasto);
        EXPECT_EQ(campoConFocus(), c.a) << c.da << " key " << c.tasto;
    }
}

TEST_F(ChkCliTest, LookUpOnTheHighlightedFieldsOnly)
{
    QStringList tabelle;
    // Stands in for the table window: it notes which table was asked for, leaves a choice in
    // statoCore() and returns true, as after a pick.
    menuHooks().apriGesTabel = [&tabelle](QWidget*, const QString& tabella) {
        tabelle << tabella;
        statoCore().gsCodiceScelto = QStringLiteral("MI ");
        statoCore().gsDescrizioneScelta = QStringLiteral("MILANO");
        return true;
    };
    // No other seeded client is given this province, so finding 5 alone proves that the looked-up
    // code reached the search.
    anagrafica(5, QStringLiteral("OMEGA"), QStringLiteral(" "), {{QStringLiteral("CliProvincia"), QStringLiteral("MI")}});
    apri();
    // Field 3 has no table behind it, so F4 there must not call the hook.
    w->Btxt(3)->setFocus();
    premi(w->Btxt(3), Qt::Key_F4);
    EXPECT_TRUE(tabelle.isEmpty());
    w->Btxt(5)->setFocus();
    premi(w->Btxt(5), Qt::Key_F4);
    EXPECT_EQ(tabelle, QStringList({QStringLiteral("TabProvincie")}));
    EXPECT_EQ(w->Btxt(5)->text(), QStringLiteral("MI "));
    // The search runs when the field is left with its new text.
    w->Btxt(8)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(codici(), QList<int>({5}));
    // A double click opens the look-up just as F4 does. The description the hook left behind must
    // be empty again afterwards.
    QTest::mouseDClick(w->Btxt(10), Qt::LeftButton);
    EXPECT_EQ(tabelle.last(), QStringLiteral("TabCliRelazioni"));
    EXPECT_TRUE(statoCore().gsDescrizioneScelta.isEmpty());
}

TEST_F(ChkCliTest, HeadingPressSortsByItsButton)
{
    apri();
    w->EseguiRicerca();
    QHeaderView* h = w->GridRic()->horizontalHeader();
    // The press below needs a point inside the viewport, so the column is first scrolled into
    // view.
    w->GridRic()->scrollTo(w->modello()->index(0, ModelloRicercaClienti::Cap));
    const int c = ModelloRicercaClienti::Cap;
    const QPoint p(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    QTest::mousePress(h->viewport(), Qt::RightButton, {}, p);
    QTest::mouseRelease(h->viewport(), Qt::RightButton, {}, p);
    EXPECT_EQ(w->colonnaOrdine(), c);
    // The right button sorts downwards and the left one upwards. The direction applies to the
    // pressed column; CliAbbinamento and CliRagSoc follow unchanged to order equal values.
    EXPECT_EQ(w->istruzione().ordine, QStringLiteral("CliCap DESC, CliAbbinamento ASC, CliRagSoc"));
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(w->istruzione().ordine, QStringLiteral("CliCap ASC, CliAbbinamento ASC, CliRagSoc"));
}

TEST_F(ChkCliTest, DoubleClickPicksTheClient)
{
    apri();
    w->EseguiRicerca();
    ASSERT_EQ(codici(), QList<int>({1, 3, 4}));
    // Row 1 of the list 1, 3, 4 is client 3.
    const QRect r = w->GridRic()->visualRect(w->modello()->index(1, 3));
    QTest::mouseClick(w->GridRic()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w->GridRic()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(sessione().glCliCodice, 3);
    EXPECT_EQ(sessione().gCliente.CliRagsoc.trimmed(), QStringLiteral("L'ALFA"));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ChkCliTest, NoMatchLeavesOneEmptyRowThatPicksNobody)
{
    apri();
    // Set after the load so that it does not become a criterion. It shows below that picking the
    // empty row clears the old client.
    sessione().gCliente.CliRagsoc = QStringLiteral("VECCHIO");
    w->Btxt(3)->setText(QStringLiteral("NESSUNO"));
    w->EseguiRicerca();
    EXPECT_EQ(w->modello()->rowCount(), 1);
    EXPECT_EQ(w->modello()->cella(0, 0), QStringLiteral(" "));
    EXPECT_FALSE(w->pulsante(1)->isVisible());
    // Giving the grid the focus turns on the list mode, in which Return picks the current row and
    // closes the window.
    w->GridRic()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->modoLista());
    premi(w->GridRic(), Qt::Key_Return);
    EXPECT_EQ(sessione().glCliCodice, 0);
    EXPECT_TRUE(sessione().gCliente.CliRagsoc.trimmed().isEmpty());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ChkCliTest, ResidentSearchComesBackToTheLastPick)
{
    // Codes 10 to 66 are 57 clients; with 1, 3 and 4 the search lists 60, enough rows to scroll.
    for (int c = 10; c < 67; ++c)
        anagrafica(c, QStringLiteral("CLIENTE %1").arg(c));
    statoClienti().gfRicercaResidente = true;
    durante([](ChkCli* c) {
        // A low window keeps the grid shorter than its rows, so that row 29 can stand at the top.
        c->resize(c->width(), 420);
        c->EseguiRicerca();
        EXPECT_EQ(c->modello()->righe().size(), 60);
        c->GridRic()->setCurrentIndex(c->modello()->index(39, 2));
        c->GridRic()->verticalScrollBar()->setValue(29);
        EXPECT_EQ(c->GridRic()->rowAt(0), 29);
        // The pick hides the window and lets Mostra return, but the resident window stays in
        // memory with its rows and position.
        c->Scegli();
    });
    ChkCli::Mostra(nullptr);
    const int scelto = sessione().glCliCodice;
    EXPECT_EQ(scelto, 46);   // row 40: codes 1, 3, 4, then 10 on
    ASSERT_NE(ChkCli::residente(), nullptr);
    EXPECT_FALSE(ChkCli::residente()->isVisible());

    // A save elsewhere: the next show searches again and returns to the row.
    anagrafica(5, QStringLiteral("NUOVO"));
    statoClienti().gfRicercaDaAggiornare = true;
    // Starting values that no expected result matches, so the checks fail if the work on the modal
    // window did not run.
    int righe = 0, inAlto = -1, corrente = -1;
    bool lista = false;
    durante([&](ChkCli* c) {
        righe = int(c->modello()->righe().size());
        inAlto = c->GridRic()->rowAt(0);
        corrente = c->GridRic()->currentIndex().row();
        lista = c->modoLista();
        c->Uscita();
    });
    ChkCli::Mostra(nullptr);
    // The 61st row proves that a new search ran; the top row and the current row keep their
    // numbers all the same.
    EXPECT_EQ(righe, 61);
    EXPECT_EQ(inAlto, 29);
    EXPECT_EQ(corrente, 39);
    EXPECT_TRUE(lista);
    EXPECT_FALSE(statoClienti().gfRicercaDaAggiornare);
    EXPECT_EQ(sessione().glCliCodice, scelto);   // a second show keeps the code
    ChkCli::ScaricaResidente();
    EXPECT_EQ(ChkCli::residente(), nullptr);
}

TEST_F(ChkCliTest, ListPrintRunsTheReportOnTheListedClients)
{
    QTemporaryDir cartella;
    report::print_script::enable();
    report::print_script::clear();
    report::print_script::setCartella(cartella.path());
    report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
    // The print needs its report definition in the configured folder. QFile::copy does not create
    // directories, so the folder comes first.
    QDir().mkpath(percorsi().gsCartellaReport);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VESTRA_SOURCE_DIR "/reports/CliTel.vrpt"),
                            percorsi().gsCartellaReport + QStringLiteral("CliTel.vrpt")));
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    apri();
    w->Stampa(false);   // nothing listed yet: nothing printed
    EXPECT_TRUE(report::print_script::lavori().empty());
    w->Btxt(3)->setText(QStringLiteral("ALF"));
    w->EseguiRicerca();
    w->Stampa(false);
    // A message box here means the print was refused or failed; its text is reported as the
    // reason.
    for (const auto& m : msgbox_script::shown())
        ADD_FAILURE() << qPrintable(m.text);
    ASSERT_EQ(report::print_script::lavori().size(), 1u);
    // PrtClienti holds the clients listed by the search for ALF, in list order, and not the whole
    // registry.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(CliCodice) FROM PrtClienti")).toString(),
              QStringLiteral("1,3"));
    // The print script is shared by the whole process, so its jobs are cleared and it is switched
    // off for the tests that follow.
    report::print_script::clear();
    report::print_script::enable(false);
}

} // namespace
