// The automatic set-up window as the user works it: the minimum, the
// all-clients question, the closing message and the end of the program.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/FrameFixture.h"
#include "core/Impostazioni.h"
#include "core/ui/Riprova.h"
#include "personalisation/ui/PersClAu.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "support/Libro.h"

using namespace vestra;

namespace {

// Drives the automatic set-up window through its own widgets and checks the texts shown, the
// recorded exits and the clients stored in the database. The fixture seeds two clients with one
// mandate each, fixes today's date and scripts the message boxes. Each test then opens the window
// through apri, which sets the personalisation type first, and clicks or reads its controls. The
// code allows for the database being closed after a run and reopens it before going on.
class PersClAuTest : public test::FrameFixture {
protected:
    void SetUp() override
    {
        // An ASSERT that fails inside a called function leaves only that function; this macro
        // makes SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(FrameFixture::SetUp());
        ASSERT_TRUE(env.start());
        msgbox_script::enable();
        fissaOggi(QDate(2024, 12, 31));
        esegui("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('ZV', '+', 'V')");
        esegui("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'T')");
        test::Libro::prodotto("EU1");
        test::Libro::indice("EU1", test::d(1, 1), 10);
        for (int c = 1; c <= 2; ++c) {
            const QString m = QString("M%1").arg(c);
            test::Libro::mandato(m, "EU1", {{c, 0}});
            // The last argument is the number of units: at the price of 10, 10 units make 100 for
            // client 1 and 20 units make 200 for client 2.
            libro.movimento(m, "ZV", test::d(2, 1), 100, 10 * c);   // totals 100 and 200
        }
    }
    void TearDown() override
    {
        // As a member the window would otherwise outlive the base TearDown, so it is destroyed
        // first.
        finestra.reset();
        fissaOggi(QDate());
        msgbox_script::enable(false);
        FrameFixture::TearDown();
    }
    static void esegui(const QString& sql)
    {
        // The ASSERT leaves only this helper: after a failed statement the caller carries on, with
        // the test marked as failed.
        ASSERT_TRUE(db().exec(sql)) << db().lastError().toStdString();
    }
    static int personalizzati()
    {
        if (!db().isOpen())
            ApriDataBase(nullptr);
        return db().scalar("SELECT COUNT(DISTINCT PpCliente) FROM PersPortafoglio").toInt();
    }
    PersClAu* apri(int tipo)
    {
        modificaImpostazioni().gyTipoPersonalizzazione = tipo;
        finestra = std::make_unique<PersClAu>();
        finestra->show();
        return finestra.get();
    }
    QPushButton* pulsante(int i) const { return finestra->findChild<QPushButton*>(QString("Command1(%1)").arg(i)); }
    QLineEdit* saldo() const { return finestra->findChild<QLineEdit*>("txtSaldo"); }

    test::Libro libro;
    std::unique_ptr<PersClAu> finestra;
};

} // namespace

TEST_F(PersClAuTest, TipoDecideTestoECasella)
{
    const char* atteso = "Personalizzazione del portafoglio in base ai parametri inseriti nella funzione "
                         "\"Imposta Cliente\"%1\"";
    for (int tipo : {0, 1}) {
        PersClAu* w = apri(tipo);
        EXPECT_EQ(w->findChild<QLabel*>("Label1(0)")->text(),
                  QString(atteso).arg(tipo == 0 ? "Performance" : "Rendimenti"));
        // isVisible is true only while the parent window is shown too, so this check depends on
        // the show() in apri.
        EXPECT_EQ(w->findChild<QCheckBox*>("chkAgg")->isVisible(), tipo != 0);
        EXPECT_FALSE(w->findChild<QLabel*>("lbAttendi")->isVisible());
        finestra.reset();
    }
}

TEST_F(PersClAuTest, MinimoVuotoChiedeSeTuttiIClienti)
{
    apri(0);
    QTest::keyClicks(saldo(), "1a5,0");
    EXPECT_EQ(saldo()->text(), "150");   // digits only
    saldo()->clear();

    msgbox_script::pushAnswer(vbNo);
    pulsante(0)->click();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, "Per tutti i clienti?");
    EXPECT_EQ(msgbox_script::shown()[0].title, "Personalizzazione");
    EXPECT_TRUE(uscite.empty());         // declined: the window stays
    EXPECT_EQ(personalizzati(), 0);

    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    pulsante(0)->click();
    ASSERT_EQ(msgbox_script::shown().size(), 2u);
    EXPECT_EQ(msgbox_script::shown()[1].title, "Fine Personalizzazione");
    EXPECT_EQ(msgbox_script::shown()[1].text, "Elaborati 2 Clienti\nNuovi Mandati personalizzati = 2");
    EXPECT_EQ(uscite, std::vector<int>{0});
    EXPECT_EQ(personalizzati(), 2);
}

TEST_F(PersClAuTest, MinimoDigitatoEUscita)
{
    apri(0);
    QTest::keyClicks(saldo(), "100");
    pulsante(0)->click();
    ASSERT_EQ(msgbox_script::shown().size(), 1u);   // no question with a minimum
    // The minimum is 100 and the totals are 100 and 200: one client is processed, so a total equal
    // to the minimum does not qualify.
    EXPECT_EQ(msgbox_script::shown()[0].text, "Elaborati 1 Clienti\nNuovi Mandati personalizzati = 1");
    EXPECT_EQ(finestra->esito().clienti, 1);
    EXPECT_EQ(personalizzati(), 1);

    // The run above has already recorded its exit; clearing leaves only the one from the button
    // below.
    uscite.clear();
    if (!db().isOpen())
        ApriDataBase(nullptr);
    apri(0);
    pulsante(1)->click();                  // "&USCITA": no run
    EXPECT_EQ(uscite, std::vector<int>{0});
    EXPECT_EQ(personalizzati(), 1);
}
