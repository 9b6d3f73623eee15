// The session's period option kept by a window that sets it for its own
// boxes, and given back whatever road closes the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/Globals.h"
#include "core/Sessione.h"
#include "services/PeriodDates.h"
#include "services/ui/PeriodoCustodito.h"

using namespace vestra;

namespace {

// A window that asks the picker for plain dates while it is open.
class FinestraDate : public QDialog {
public:
    FinestraDate() { m_periodo.imposta(kPeriodoDataSemplice); }
    PeriodoCustodito m_periodo{this};
};

struct Chiusura {
    const char* nome;
    std::function<void(FinestraDate*)> chiudi;
};

class PeriodoCustoditoTest : public ::testing::TestWithParam<Chiusura> {
protected:
    void SetUp() override
    {
        resetGlobals();
        sessione().giPeriodo = kPeriodoDal1Gennaio;
        sessione().giAnno = 2024;
    }
};

// Shown modally, the window sets a plain date; the option and the year the
// picker last chose are back once it is closed, before its opener goes on.
TEST_P(PeriodoCustoditoTest, TheOptionComesBackWhenTheWindowCloses)
{
    auto w = std::make_unique<FinestraDate>();
    EXPECT_EQ(sessione().giPeriodo, kPeriodoDataSemplice);
    QTimer::singleShot(0, w.get(), [&w] {
        sessione().giAnno = 2019;   // a year asked inside the window
        GetParam().chiudi(w.get());
    });
    w->exec();
    EXPECT_EQ(sessione().giPeriodo, kPeriodoDal1Gennaio);
    EXPECT_EQ(sessione().giAnno, 2024);
    // Shown again, it keeps what it finds now.
    sessione().giPeriodo = kPeriodoAnno;
    w->m_periodo.imposta(kPeriodoDataSemplice);
    QTimer::singleShot(0, w.get(), [&w] { GetParam().chiudi(w.get()); });
    w->exec();
    EXPECT_EQ(sessione().giPeriodo, kPeriodoAnno);
    w.reset();
    EXPECT_EQ(sessione().giPeriodo, kPeriodoAnno);
}

INSTANTIATE_TEST_SUITE_P(
    Strade, PeriodoCustoditoTest,
    ::testing::Values(Chiusura{"Confirm", [](FinestraDate* w) { w->accept(); }},
                      Chiusura{"Exit", [](FinestraDate* w) { w->reject(); }},
                      Chiusura{"Escape", [](FinestraDate* w) { QTest::keyClick(w, Qt::Key_Escape); }},
                      Chiusura{"CloseBox", [](FinestraDate* w) { w->close(); }}),
    [](const ::testing::TestParamInfo<Chiusura>& i) { return std::string(i.param.nome); });

// A window destroyed without being closed gives the option back too; so
// does a handler's guard on the stack.
TEST(PeriodoCustodito, AWindowDestroyedOrAGuardOnTheStackGivesTheOptionBack)
{
    resetGlobals();
    sessione().giPeriodo = kPeriodoUltimi12Mesi;
    {
        FinestraDate w;
        EXPECT_EQ(sessione().giPeriodo, kPeriodoDataSemplice);
    }
    EXPECT_EQ(sessione().giPeriodo, kPeriodoUltimi12Mesi);
    {
        PeriodoCustodito periodo;
        periodo.imposta(kPeriodoDataSemplice);
        periodo.imposta(kPeriodoRangeDate);   // set twice: the first value found comes back
        EXPECT_EQ(sessione().giPeriodo, kPeriodoRangeDate);
    }
    EXPECT_EQ(sessione().giPeriodo, kPeriodoUltimi12Mesi);
}

// Windows opened one over the other each give back what they found.
TEST(PeriodoCustodito, WindowsOverEachOtherGiveBackInTurn)
{
    resetGlobals();
    sessione().giPeriodo = kPeriodoAperturaRapporto;
    auto sotto = std::make_unique<FinestraDate>();
    QTimer::singleShot(0, sotto.get(), [&sotto] {
        sessione().giPeriodo = kPeriodoDalPreferito;   // its own period, changed meanwhile
        FinestraDate sopra;
        EXPECT_EQ(sessione().giPeriodo, kPeriodoDataSemplice);
        QTimer::singleShot(0, &sopra, [&sopra] { sopra.reject(); });
        sopra.exec();
        EXPECT_EQ(sessione().giPeriodo, kPeriodoDalPreferito);
        sotto->reject();
    });
    sotto->exec();
    EXPECT_EQ(sessione().giPeriodo, kPeriodoAperturaRapporto);
}

} // namespace
