// The demo-size synthetic book: written whole or not at all, and valued for
// every client by the engine without a failure.
#include <gtest/gtest.h>

#include <cmath>

#include "book/Book.h"
#include "core/LookupFixture.h"
#include "services/valuation/Valutazione.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

TEST_F(LookupDb, DemoBookIsValuedForEveryClientWithoutFailure)
{
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.fine = test::d(31, 12, 2025);
    book::Riepilogo r;
    QString errore;
    ASSERT_TRUE(book::genera(db(), dim, &r, &errore)) << errore.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Mandati"), r.mandati);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimenti"), r.movimenti);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Clienti"), r.clienti + r.squadre);
    // Some mandates are held by more than one client: the case that would
    // count movements twice if mandates were joined row by row.
    EXPECT_GT(count("SELECT COUNT(*) FROM (SELECT CoMandato FROM Cointestatari GROUP BY CoMandato HAVING COUNT(*) > 1)"), 0);

    int valutati = 0;
    for (int c = 1; c <= r.clienti; ++c) {
        OpzioniValutazione o;
        o.cliente = c;
        o.netto = c % 2 == 0;
        const EsitoValutazione e = valutaCliente(0, dim.fine, o);
        ASSERT_TRUE(e.ok) << c << ": " << e.errore.toStdString();
        ASSERT_TRUE(std::isfinite(e.tir) && std::isfinite(e.totali.valore)) << c;
        if (e.righe > 0)
            ++valutati;
        // The balances of the kept mandates add up to the client's total.
        double somma = 0;
        for (const MandatoValutato& m : e.mandati)
            if (m.tenuto)
                somma += m.saldo;
        EXPECT_NEAR(somma, e.totali.valore, 0.005) << c;
    }
    EXPECT_GT(valutati, r.clienti / 2);

    // A second book over the first is refused and writes nothing.
    const int movimenti = count("SELECT COUNT(*) FROM Movimenti");
    const int indici = count("SELECT COUNT(*) FROM Indici");
    EXPECT_FALSE(book::genera(db(), dim, nullptr, &errore));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimenti"), movimenti);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Indici"), indici);
    EXPECT_EQ(db().transactionDepth(), 0);
}

} // namespace
