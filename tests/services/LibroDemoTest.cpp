// The demo-size synthetic book: written whole or not at all, and valued for
// every client by the engine without a failure.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <cmath>

#include "book/Book.h"
#include "core/LookupFixture.h"
#include "services/valuation/Valutazione.h"
#include "support/QuoteLibro.h"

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

// The demo's products carry a good/bad class of their category's kind (the
// risk split reads the class: an equity fund counted as a bond fund put
// equity money under "Obbligazionario"), class "0" stays as drawn, and the
// last currency has rates for its last days only. Nothing else changes.
TEST_F(LookupDb, DemoBookClassesFollowTheCategoriesAndOneCurrencyStartsLate)
{
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.fine = test::d(31, 12, 2025);
    dim.classiDaCategoria = true;
    dim.giorniCambiUltimaMoneta = 200;
    book::Riepilogo r;
    QString errore;
    ASSERT_TRUE(book::genera(db(), dim, &r, &errore)) << errore.toStdString();
    struct Caso { const char* categoria; const char* classi; };
    const Caso casi[] = {{"AZI", "456"}, {"OBB", "123"}, {"BIL", "46"}, {"MON", "1"}, {"POL", "78"}, {"CCO", "1"}};
    for (const Caso& c : casi) {
        QSqlQuery q = db().query(QStringLiteral("SELECT Codice, BuoniCattivi FROM TabProdotti WHERE Categoria = ?"),
                                 {QString::fromLatin1(c.categoria)});
        while (q.next()) {
            const QString classe = q.value(1).toString();
            EXPECT_TRUE(classe == QLatin1String("0") || QString::fromLatin1(c.classi).contains(classe))
                << q.value(0).toString().toStdString() << " " << c.categoria << " " << classe.toStdString();
        }
    }
    EXPECT_GT(count("SELECT COUNT(*) FROM TabProdotti WHERE BuoniCattivi = '0'"), 0);
    // The sixth currency: rates only for the last 200 days; the others whole.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TabCambi WHERE CmbMoneta = 'NOK'"), 200);
    EXPECT_EQ(count("SELECT MIN(CmbData) FROM TabCambi WHERE CmbMoneta = 'NOK'"), dim.fine - 199);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TabCambi WHERE CmbMoneta = 'SEK'"), dim.giorniCambi);
    EXPECT_GT(count("SELECT COUNT(*) FROM Mandati INNER JOIN TabProdotti ON Codice = ManProdotto"
                    " WHERE Moneta = 'NOK'"), 0);

    // The same draws: the movements are those of the book without the options.
    const double importi = db().scalar(QStringLiteral("SELECT SUM(MovImporto * MovQuote) FROM Movimenti")).toDouble();
    run("DELETE FROM Movimenti");
    run("DELETE FROM Mandati");
    run("DELETE FROM Cointestatari");
    run("DELETE FROM Clienti");
    run("DELETE FROM TabProdotti");
    run("DELETE FROM Indici");
    run("DELETE FROM TabCambi");
    run("DELETE FROM TabTipoEC");
    dim.classiDaCategoria = false;
    dim.giorniCambiUltimaMoneta = 0;
    ASSERT_TRUE(book::genera(db(), dim, &r, &errore)) << errore.toStdString();
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT SUM(MovImporto * MovQuote) FROM Movimenti")).toDouble(),
                     importi);
}

} // namespace

namespace {

// A book with only a few months of unit values (the program-wide tests use
// one): every movement lies within the book's days, none before its first
// unit value or after its end.
TEST_F(LookupDb, ShortBookKeepsEveryMovementWithinItsDays)
{
    book::Dimensioni dim;
    dim.clienti = 8;
    dim.mandati = 40;
    dim.movimenti = 600;
    dim.prodotti = 24;
    dim.dateIndici = 120;
    dim.fine = test::d(31, 12, 2025);
    book::Riepilogo r;
    QString errore;
    ASSERT_TRUE(book::genera(db(), dim, &r, &errore)) << errore.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovData < %1 OR MovData > %2")
                        .arg(r.primoGiorno)
                        .arg(dim.fine)),
              0);
}

} // namespace

namespace {

// With the editors' units, a book of many currencies (units worth a few
// cents of a euro among them) holds on every movement the units the
// movement editors work out from its figures, fees with a foreign fund
// included; a mandate emptied by its last withdrawal is emptied to the last
// thousandth of a unit, where no cent amount gives its units back too.
TEST_F(LookupDb, BookWithTheEditorsUnitsHoldsThemOnEveryMovement)
{
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.fine = test::d(31, 12, 2025);
    dim.monete = 40;
    dim.quotaEstere = 0.6;
    dim.quoteComeEditori = true;
    book::Riepilogo r;
    QString errore;
    ASSERT_TRUE(book::genera(db(), dim, &r, &errore)) << errore.toStdString();
    const test::QuoteDelLibro q = test::QuoteDelLibroAllaRegola(db());
    EXPECT_GT(q.contate, 1000);
    EXPECT_EQ(q.difformi.join(QLatin1Char('\n')), QString());
    EXPECT_GT(q.conSpeseEstere, 100);
    EXPECT_EQ(q.sottoZero.join(QLatin1Char(' ')), QString());
    EXPECT_GT(q.vuotati, 3);
    // Accounts (fixed units) are in euros: their units are the amount's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TabProdotti INNER JOIN TabCategorie ON TabCategorie.Codice = Categoria"
                    " WHERE TabCategorie.Tipo = 'S' AND Moneta <> 'EUR'"),
              0);
    EXPECT_GT(count("SELECT COUNT(*) FROM Movimenti WHERE abs(MovImporto * 100 - round(MovImporto * 100)) > 1e-6"), 0);
}

} // namespace
