// The check's yield solver: simple interest within a year, compound beyond,
// one-sign flows, and what a failed computation gives for a mandate and for
// a silent solve.
#include <gtest/gtest.h>

#include "personalisation/RendimentoPers.h"
#include "platform/util/Format.h"

using namespace vestra;

namespace {

struct CasoTir {
    const char* nome;
    std::vector<std::pair<double, double>> flussi;   // amount, day
    int segno;
    const char* etichetta;
    double atteso;
    double tolleranza;
    const char* messaggio;
};

FlussiTir flussiDi(const CasoTir& c)
{
    FlussiTir f;
    for (const auto& [importo, giorno] : c.flussi)
        f.add(importo, giorno);
    return f;
}

} // namespace

TEST(RendimentoPers, TabellaDeiCasi)
{
    const std::vector<CasoTir> casi = {
        // 1,000 = 1,100 / (1 + r x 200 / 365): flow 1 moves to day 0.
        {"entro l'anno", {{1000, 1}, {-1100, 200}}, 1, "M1", 18.25, 0.005, ""},
        {"al giorno 365", {{1000, 1}, {-1100, 365}}, 1, "M1", 10.03, 0.01, ""},
        {"oltre l'anno composto", {{1000, 1}, {-1100, 366}}, 1, "M1", 10.00, 0.01, ""},
        {"soli versamenti", {{1000, 1}, {500, 100}}, 1, "M1", 0, 0, ""},
        {"soli prelievi", {{-1000, 1}, {-500, 400}}, -1, "!", 0, 0, ""},
        // The search falls to a rate of -100 % with a flow beyond a year.
        {"oltre il 100% di un mandato", {{100, 1}, {-1, 400}}, 1, "AB123", 100, 0, "MANDATO AB123: OLTRE IL 100%"},
        {"oltre il 100% silenzioso", {{100, 1}, {-1, 400}}, 1, "!", 0, 0, ""},
        // Already within 0.01 at the first sum: the start direction x 10.
        {"prima somma nulla", {{1000, 0}, {-1100, 365}}, 1, "M1", 10, 1e-9, ""},
    };
    for (const CasoTir& c : casi) {
        SCOPED_TRACE(c.nome);
        FlussiTir f = flussiDi(c);
        const RendimentoPers r = CalcolaTirPersonalizzazione(f, c.segno, QString::fromUtf8(c.etichetta));
        EXPECT_NEAR(r.tir, c.atteso, c.tolleranza);
        EXPECT_EQ(r.messaggio, QString::fromUtf8(c.messaggio));
    }
}

TEST(RendimentoPers, EntroLAnnoArrotondaA1825ESpostaIlPrimoFlusso)
{
    FlussiTir f;
    f.add(1000, 1);
    f.add(-1100, 200);
    EXPECT_DOUBLE_EQ(roundByFormat(CalcolaTirPersonalizzazione(f, 1, "M1").tir, 2), 18.25);
    EXPECT_EQ(f.giorno(1), 0);   // moved in place
}
