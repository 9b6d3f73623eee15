// The plan rows, the plan types and the coupon panel of the mandate editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "core/Sessione.h"
#include "core/db/Connessioni.h"
#include "mandates/Cedole.h"
#include "mandates/ui/GesMand1.h"
#include "mandates/ui/GesTipiPac.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "services/Csv.h"
#include "support/Attese.h"
#include "support/Libro.h"
#include "support/TestEnv.h"

using namespace vestra;
using test::d;

namespace {

class PianiUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.start());
        fissaOggi(QDate(2024, 6, 14));
        msgbox_script::enable();
        msgbox_script::clear();
        test::Libro::cliente({1, QStringLiteral("ROSSI MARIO")});
        sessione().glCliCodice = 1;
        sessione().gyRicalcola = 0;
        ASSERT_TRUE(gdbDati().exec("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (1, 'RIMBORSO'), (2, 'CEDOLA')"));
    }
    void TearDown() override
    {
        msgbox_script::clear();
        fissaOggi(QDate());
    }
    std::unique_ptr<GesMand1> apri(const QString& mandato)
    {
        sessione().gsMandato = mandato;
        auto w = std::make_unique<GesMand1>();
        w->Carica();
        return w;
    }
    test::TestEnv env;
};

} // namespace

// Rows shown by position and type code; a code without a type row is shown
// as the code and kept; what the panel gives back to the save.
TEST_F(PianiUi, PlanRowsShownByTypeCode)
{
    test::Libro::mandato("P1", "X");
    ASSERT_TRUE(gdbDati().exec("UPDATE Mandati SET ManMappa = 'R' WHERE ManMandato = 'P1'"));
    ASSERT_TRUE(gdbDati().exec("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo, PacRata, PacPeriodo, PacTipoPer,"
                               " PacData) VALUES ('P1', 7, 2, 25.5, 3, 2, ?), ('P1', 2, 5, 10, 1, 1, 0)",
                               {d(1, 3, 2024)}));
    auto w = apri("P1");
    auto tipo = [&](int r) { return w->findChild<QComboBox*>(QStringLiteral("cmbTipo(%1)").arg(r)); };
    EXPECT_EQ(tipo(7)->currentText(), "CEDOLA");
    EXPECT_EQ(tipo(2)->currentText(), "5");
    EXPECT_EQ(tipo(0)->currentIndex(), 0);
    EXPECT_EQ(w->testo(33 + 35), "25,5");
    EXPECT_EQ(w->testo(35 + 35), "01");
    EXPECT_EQ(w->testo(37 + 35), "2024");
    EXPECT_EQ(w->testo(35 + 10), " ");
    const RighePac r = w->righePac();
    EXPECT_EQ(r[7], (RigaPac{2, 25.5, 3, 2, d(1, 3, 2024)}));
    EXPECT_EQ(r[2].tipo, 5);
    EXPECT_EQ(r[0].tipo, 0);
    // A type renamed elsewhere: the rows find their code again.
    ASSERT_TRUE(gdbDati().exec("UPDATE TabTipiPac SET Descrizione = 'CEDOLA SEMESTRALE' WHERE Codice = 2"));
    w->CaricaTipiPac();
    w->SelezionaTipoPac(7, 2);
    EXPECT_EQ(tipo(7)->currentText(), "CEDOLA SEMESTRALE");
}

// The plan-type grid: two digits in the code, and a used type deleted only
// with its rows after a Yes.
TEST_F(PianiUi, PlanTypeGrid)
{
    ASSERT_TRUE(gdbDati().exec("INSERT INTO MandatiPac (PacMandato, PacIndice, PacTipo) VALUES ('M1', 0, 1), ('M2', 1, 1)"));
    GesTipiPac g;
    ASSERT_TRUE(g.Carica());
    g.show();
    ASSERT_TRUE(prova::esposta(&g));
    QTableView* grid = g.griglia();
    ASSERT_EQ(g.modello()->rowCount(), 3);   // two types and the new row
    // A new type typed into the last row: "1a23" keeps "12".
    const QModelIndex nuovo = g.modello()->index(2, ModelloTipiPac::CCodice);
    grid->setCurrentIndex(nuovo);
    grid->edit(nuovo);
    auto* editor = grid->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "1a23");
    EXPECT_EQ(editor->text(), "12");
    QTest::keyClick(editor, Qt::Key_Return);
    for (int k = 0; k < 3; ++k)
        QApplication::processEvents();
    EXPECT_EQ(gdbDati().scalar("SELECT COUNT(*) FROM TabTipiPac WHERE Codice = 12").toInt(), 1);
    EXPECT_EQ(g.modello()->rowCount(), 4);

    struct Caso {
        int risposta;
        int tipi;
        int righe;
        int ricalcola;
    };
    for (const Caso& c : {Caso{vbNo, 3, 2, 0}, Caso{vbYes, 2, 0, 1}}) {
        SCOPED_TRACE(c.risposta);
        msgbox_script::clear();
        msgbox_script::pushAnswer(c.risposta);
        grid->setCurrentIndex(g.modello()->index(0, 0));   // code 1, used
        g.eliminaRigaCorrente();
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown().at(0).text,
                  "TIPOLOGIA CON PRELIEVI PERIODICI  'RIMBORSO'\nCANCELLO I PRELIEVI DEI CLIENTI PER IL TIPO?");
        EXPECT_EQ(msgbox_script::shown().at(0).title, "TIPO UTILIZZATO");
        EXPECT_EQ(gdbDati().scalar("SELECT COUNT(*) FROM TabTipiPac").toInt(), c.tipi);
        EXPECT_EQ(gdbDati().scalar("SELECT COUNT(*) FROM MandatiPac").toInt(), c.righe);
        EXPECT_EQ(sessione().gyRicalcola, c.ricalcola);
    }
    // An unused type goes without a question.
    msgbox_script::clear();
    grid->setCurrentIndex(g.modello()->index(0, 0));
    g.eliminaRigaCorrente();
    EXPECT_TRUE(msgbox_script::shown().empty());
    EXPECT_TRUE(ContenutoDatiCsv(*g.modello(), {0, 1}).contains("COD;TIPI PAC;"));
}

// The coupon panel: created once, then only shown; rows after the display
// date in red.
TEST_F(PianiUi, CouponPanel)
{
    test::Libro::mandato("T1", "X");
    ASSERT_TRUE(gdbDati().exec("UPDATE Mandati SET ManMappa = 'T', ManPeriodo = 1, ManTipoPeriodo = 2,"
                               " ManAcquistoDat = ?, ManAcquistoImp = 1000, ManCedola = 12, ManRata = ?,"
                               " ManRataImp = 120, ManScadenza = ? WHERE ManMandato = 'T1'",
                               {d(15, 3, 2024), d(15, 4, 2024), d(15, 9, 2024)}));
    auto w = apri("T1");
    // The first coupon and its amount as stored.
    EXPECT_EQ(w->testo(16), "15");
    EXPECT_EQ(w->testo(17), "04");
    EXPECT_EQ(w->testo(19), "120");
    auto* crea = w->findChild<QPushButton*>("cmdCreaCedole");
    ASSERT_TRUE(crea->isVisibleTo(w.get()));
    w->cmdCreaCedole_Click();
    EXPECT_EQ(w->findChild<QLabel*>("lbCedole")->text(), "CREAZIONE DELLE CEDOLE");
    EXPECT_EQ(ContaCedole("T1"), 6);
    auto* m = w->grigliaCedole()->model();
    ASSERT_EQ(m->rowCount(), 6);
    // Shown as of 14/06/2024: the 15/06 coupon is after it.
    EXPECT_EQ(m->index(1, 5).data().toString(), "Da staccare");
    EXPECT_EQ(m->index(2, 5).data().toString(), "Da staccare.");
    EXPECT_EQ(m->index(2, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(m->index(1, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
    // On the coupon's own date it keeps its plain label.
    w->CaricaCedoleVideo(d(15, 6, 2024));
    EXPECT_EQ(m->index(2, 5).data().toString(), "Da staccare");
    EXPECT_EQ(m->index(3, 5).data().toString(), "Da staccare.");
    w->cmdCedole_Click(1);
    EXPECT_FALSE(w->findChild<QFrame*>("PctCedole")->isVisibleTo(w.get()));
    w->cmdCreaCedole_Click();
    EXPECT_EQ(w->findChild<QLabel*>("lbCedole")->text(), "RIGENERAZIONE DELLE CEDOLE");
    EXPECT_EQ(ContaCedole("T1"), 6);
    // F2 only hides the panel; the window stays.
    QTest::keyClick(w->findChild<QLineEdit*>("txtC(2)"), Qt::Key_F2);
    EXPECT_FALSE(w->findChild<QFrame*>("PctCedole")->isVisibleTo(w.get()));
    EXPECT_EQ(w->result(), 0);
    w->cmdCreaCedole_Click();
    // A typed display date becomes the regeneration date.
    auto* giorno = w->findChild<QLineEdit*>("txtC(1)");
    giorno->setText("32");
    w->txtC_Uscita(1);
    ASSERT_FALSE(msgbox_script::shown().empty());
    EXPECT_EQ(msgbox_script::shown().back().text, "GIORNO INIZIALE ERRATO");
    giorno->setText("15");
    w->findChild<QLineEdit*>("txtC(2)")->setText("07");
    w->txtC_Uscita(3);
    EXPECT_EQ(w->dataRigenerazione(), d(15, 7, 2024));
}
