// The demo-size generated book holds the causal codes the program writes
// itself: a mandate duplicated on it is valued with its opening movement.
#include <gtest/gtest.h>

#include "book/Book.h"
#include "core/LookupFixture.h"
#include "core/db/CausaliStandard.h"
#include "movements/DuplicaMandati.h"
#include "services/valuation/Valutazione.h"

namespace vestra::test {
namespace {

TEST_F(LookupDb, ADuplicatedMandateOfTheDemoBookIsValued)
{
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.fine = d(31, 12, 2025);
    QString errore;
    ASSERT_TRUE(book::genera(db(), dim, nullptr, &errore)) << errore.toStdString();
    for (const QString& codice : codiciCausaliStandard())
        EXPECT_EQ(count("SELECT COUNT(*) FROM TabCausali WHERE Codice = ?", {codice}), 1) << codice.toStdString();

    const auto valuta = [&](int cliente) {
        OpzioniValutazione o;
        o.cliente = cliente;
        o.netto = true;
        const EsitoValutazione e = valutaCliente(0, dim.fine, o);
        EXPECT_TRUE(e.ok) << e.errore.toStdString();
        return e;
    };
    // A euro mandate of the first client that holds units at the end.
    const EsitoValutazione sorgente = valuta(1);
    const MandatoValutato* m = nullptr;
    for (const MandatoValutato& x : sorgente.mandati)
        if (!m && x.tenuto && x.quote > 1 && x.moneta.trimmed() == QLatin1String("EUR"))
            m = &x;
    ASSERT_NE(m, nullptr) << "no euro mandate with units for client 1";

    const int destinatario = 2;
    const double primaDellaCopia = valuta(destinatario).totali.valore;
    MandatoDaCopiare copia;
    copia.mandato = m->mandato;
    copia.prodotto = m->prodotto;
    copia.moneta = m->moneta;
    copia.quote = m->quote;
    copia.importo = m->saldo;
    copia.indice = m->saldo / m->quote;
    const EsitoDuplica e = DuplicaMandato(copia, destinatario, dim.fine - 30, QStringLiteral("EUR"));
    ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();

    // The copy holds the source's units, worth the product's last unit value.
    const double indice = db().scalar(QStringLiteral("SELECT IndValore FROM Indici WHERE IndProdotto = ? AND IndData <= ?"
                                                     " ORDER BY IndData DESC LIMIT 1"),
                                      {m->prodotto, dim.fine})
                              .toDouble();
    ASSERT_GT(indice, 0);
    const EsitoValutazione dopo = valuta(destinatario);
    const MandatoValutato* valutata = nullptr;
    for (const MandatoValutato& x : dopo.mandati)
        if (x.mandato.trimmed() == e.nuovoMandato)
            valutata = &x;
    ASSERT_NE(valutata, nullptr) << "the copy " << e.nuovoMandato.toStdString() << " is not valued";
    EXPECT_NEAR(valutata->quote, m->quote, 0.001);
    // (the unit value as the valuation reads it, to the cent)
    EXPECT_NEAR(valutata->saldo, m->quote * indice, m->quote * 0.005 + 0.01);
    EXPECT_NEAR(dopo.totali.valore - primaDellaCopia, valutata->saldo, 0.01);
}

} // namespace
} // namespace vestra::test
