#include "support/Attese.h"

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

namespace vestra::prova {

namespace {

using Orologio = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// When the test process started: the suite's limit counts from there.
const Orologio::time_point kAvvio = Orologio::now();
// Without a limit from the suite (run by hand): a case's waits, together.
constexpr seconds kSenzaLimite{300};
// The waits end this long before the process's limit, so that what did not
// come is still reported before the process is cut.
constexpr seconds kMargine{10};
// A wait whose time is spent still looks once.
constexpr milliseconds kUltimoSguardo{100};

// The end of the limit the suite gives the process, less the margin; none
// run by hand.
std::optional<Orologio::time_point> fineProcesso()
{
    static const std::optional<Orologio::time_point> fine = []() -> std::optional<Orologio::time_point> {
        const char* dato = std::getenv("VESTRA_LIMITE_PROVA");
        const int secondi = dato ? std::atoi(dato) : 0;
        if (secondi <= 0)
            return std::nullopt;
        return kAvvio + seconds(secondi) - kMargine;
    }();
    return fine;
}

// The running case's share: the end of its waits; none between cases.
std::optional<Orologio::time_point> g_fineCaso;
// The cases still to run in this round, the running one included.
int g_casiRestanti = 1;

class QuoteAttese : public ::testing::EmptyTestEventListener {
    void OnTestIterationStart(const ::testing::UnitTest& unita, int) override
    {
        g_casiRestanti = std::max(unita.test_to_run_count(), 1);
    }

    void OnTestStart(const ::testing::TestInfo&) override
    {
        const Orologio::time_point ora = Orologio::now();
        const std::optional<Orologio::time_point> fine = fineProcesso();
        if (!fine) {
            g_fineCaso = ora + kSenzaLimite;
            return;
        }
        const Orologio::duration resta = std::max(*fine - ora, Orologio::duration::zero());
        g_fineCaso = ora + resta / g_casiRestanti;
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        g_fineCaso.reset();
        g_casiRestanti = std::max(g_casiRestanti - 1, 1);
    }
};

} // namespace

int limite()
{
    std::optional<Orologio::time_point> fine = g_fineCaso;
    // Outside a case (a suite's set-up), what is left of the process's limit.
    if (!fine)
        fine = fineProcesso();
    if (!fine)
        return int(milliseconds(kSenzaLimite).count());
    const auto resta = std::chrono::duration_cast<milliseconds>(*fine - Orologio::now());
    return int(std::max(resta, kUltimoSguardo).count());
}

bool attivata(QWidget* w) { return QTest::qWaitForWindowActive(w, limite()); }

bool esposta(QWidget* w) { return QTest::qWaitForWindowExposed(w, limite()); }

void installaQuoteAttese()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new QuoteAttese);
}

} // namespace vestra::prova
