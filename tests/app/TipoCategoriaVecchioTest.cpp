// A category stored by an older version with its "Svincolata dagli Indici /
// Titolo" left NULL or blank is read as "N", as the category window shows
// it, by every reader: its fund gets an ordering row and is listed in the
// unit-value window, it is in the unit-value changes, in the performance
// limits and in the weekly balances of the export, its category is offered
// to a list of type 10 and shown "N" in the product search, and the fund
// is not taken for one released from unit values. A category stored "N"
// is the control; one stored "S" or "T" keeps its own reading.
#include <gtest/gtest.h>

#include "core/LookupFixture.h"
#include "core/lookups/Indici.h"
#include "personalisation/Performance.h"
#include "prices/ElencoIndici.h"
#include "prices/RigheOrdine.h"
#include "prices/VariazioniIndici.h"
#include "services/ProdottiRicerca.h"
#include "situation/EsportaSaldiCsv.h"
#include "tables/TipiElenco.h"

namespace vestra::test {
namespace {

struct TipoStorico {
    const char* nome;
    QVariant tipo;
};

class TipoCategoriaVecchio : public LookupDb, public ::testing::WithParamInterface<TipoStorico>
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        if (HasFatalFailure())
            return;
        run("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES ('VER', 'VERSAMENTO', '+', 'V', 0)");
        run("INSERT INTO TabCategorie (Codice, Descrizione, Tipo, BuoniCattivi) VALUES ('FON', 'FONDI', ?, '1')",
            {GetParam().tipo});
        prodotto("P1", "EUR", 0, "FON");
        indice("P1", d(2, 1), 10);
        cliente({1, QStringLiteral("CLIENTE 1")});
        mandato("M1", "P1");
        movimento("M1", "VER", d(3, 1), 1000, 100);
        run("INSERT INTO Performance (PfCodice) VALUES ('P1')");
    }
};

TEST_P(TipoCategoriaVecchio, EveryReaderTakesANullOrBlankTypeForN)
{
    // The ordering row of a fund tied to unit values, then the window's list.
    const EsitoRigheOrdine ordine = PreparaRigheOrdine(kIndiciDaMovimenti, QStringLiteral("EUR"));
    ASSERT_TRUE(ordine.esito.ok) << ordine.esito.testo().toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM Indici WHERE IndProdotto = 'P1' AND IndData = 2"), 1) << "ordering row";
    FiltroIndici f;
    QStringList elenco;
    for (const RigaIndice& r : CaricaProdotti(f))
        elenco << r.codice.trimmed();
    EXPECT_EQ(elenco, QStringList{"P1"}) << "unit-value window";

    RichiestaVariazioni v;
    v.fine = d(10, 1);
    ASSERT_TRUE(CalcolaVariazioni(v).esito.ok);
    EXPECT_EQ(count("SELECT count(*) FROM WVarIndici WHERE VCodice = 'P1'"), 1) << "unit-value changes";

    QStringList limiti;
    for (const RigaPerformance& r : leggiPerformance(TipoLimiti::Rendimenti))
        limiti << r.codice.trimmed();
    EXPECT_EQ(limiti, QStringList{"P1"}) << "performance limits";

    OpzioniSettimane s;
    s.cliente = 1;
    s.dataInizio = d(1, 1);
    s.dataSituazione = d(15, 1);
    SerieSettimanale(s);
    EXPECT_EQ(count("SELECT count(*) FROM MovWeek"), 1) << "weekly balances";
    EXPECT_DOUBLE_EQ(SaldoSettimana(d(8, 1), s), 1000) << "weekly balances";

    QStringList categorie;
    for (const CategoriaSelezionabile& c : CategorieSelezionabili(QStringLiteral("X"), 10, SelCodice, false)) {
        categorie << c.codice;
        EXPECT_EQ(c.tipo, QStringLiteral("N"));
    }
    EXPECT_EQ(categorie, QStringList{"FON"}) << "categories of a list of type 10";

    const EsitoProdotti p = CercaProdotti(FiltroProdotti());
    ASSERT_EQ(p.righe.size(), 1);
    EXPECT_EQ(p.righe[0].tipoCategoria, QStringLiteral("N")) << "product search";

    EXPECT_FALSE(leggiFattiProdotto(QStringLiteral("P1")).senzaIndici);
    EXPECT_DOUBLE_EQ(ValoreIndiceProdotto(QStringLiteral("P1"), d(10, 1)).valore, 10);
}

INSTANTIATE_TEST_SUITE_P(Categorie, TipoCategoriaVecchio,
                         ::testing::Values(TipoStorico{"Null", QVariant()}, TipoStorico{"Empty", QStringLiteral("")},
                                           TipoStorico{"Blank", QStringLiteral(" ")},
                                           TipoStorico{"N", QStringLiteral("N")}),
                         [](const ::testing::TestParamInfo<TipoStorico>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace vestra::test
