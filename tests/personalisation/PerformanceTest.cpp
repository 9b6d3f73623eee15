// The default limits per product: rows added for new products, the copy
// taken at opening and its restore, the listed products and their sort,
// and the write of one limit.
#include <gtest/gtest.h>

#include <QFile>

#include "core/LookupFixture.h"
#include "personalisation/Performance.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

class LimitiProdotto : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('AZI', 'T'), ('OBB', 'N'), ('CCO', 'S'), ('VUO', NULL)");
    }
    static void prodotto(const QString& codice, const QString& categoria, const QString& gruppo = "A",
                         const QString& descrizione = QString())
    {
        run("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo) VALUES (?, ?, ?, ?)",
            {codice, descrizione.isEmpty() ? codice : descrizione, categoria, gruppo});
    }
    static void limiti(const QString& codice, const QVariantList& otto)
    {
        QVariantList b{codice};
        b += otto;
        while (b.size() < 9)
            b << QVariant();
        run("INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian,"
            " PfVarInf, PfVarSup) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            b);
    }
    // The whole table, one text per row, in code order.
    static QStringList tabella(const QString& nome = "Performance")
    {
        QStringList r;
        QSqlQuery q = db().query("SELECT PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian,"
                                 " PfVarInf, PfVarSup FROM " + nome + " ORDER BY PfCodice");
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < 9; ++i)
                c << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            r << c.join('|');
        }
        return r;
    }
    static QStringList codici(const QVector<RigaPerformance>& righe)
    {
        QStringList r;
        for (const auto& x : righe)
            r << x.codice;
        return r;
    }
};

} // namespace

TEST_F(LimitiProdotto, CompletamentoDaRigheATuttiIProdottiEElencaSoloQuelliConTipoDiversoDaS)
{
    prodotto("A1", "AZI");
    prodotto("S1", "CCO");       // category of Tipo "S"
    prodotto("M1", "MANCA");     // category not in the table
    prodotto("V1", "VUO");       // category without Tipo
    prodotto("O1", "OBB");
    limiti("A1", {1, 2, 3, 4, 5, 6, 7, 8});
    limiti("XX", {9, 9, 9, 9, 9, 9, 9, 9});   // product gone from the master

    EXPECT_EQ(CompletaPerformance(), 4);
    EXPECT_EQ(tabella(), (QStringList{"A1|1|2|3|4|5|6|7|8", "M1|0|0|0|0|0|0|0|0", "O1|0|0|0|0|0|0|0|0",
                                      "S1|0|0|0|0|0|0|0|0", "V1|0|0|0|0|0|0|0|0", "XX|9|9|9|9|9|9|9|9"}));
    // A second run adds nothing; a product in another case is the same product.
    limiti("o2", {});
    prodotto("O2", "OBB");
    EXPECT_EQ(CompletaPerformance(), 0);

    // A category without Tipo is read as "N", as the category window shows it.
    const auto righe = leggiPerformance(TipoLimiti::Rendimenti);
    EXPECT_EQ(codici(righe), (QStringList{"A1", "O1", "o2", "V1"}));
    ASSERT_FALSE(righe.isEmpty());
    EXPECT_EQ(righe[0].limiti[0], 5.0);
    EXPECT_EQ(righe[0].limiti[3], 8.0);
    EXPECT_FALSE(righe[2].limiti[0].has_value());   // an empty limit stays empty
    EXPECT_EQ(leggiPerformance(TipoLimiti::Performance)[0].limiti[0], 1.0);
}

// A product's category is the row its code names by the code rule: one
// stored only with a blank before or after it, or the plain shape beside
// its twin (each shape its own row, its own type).
TEST_F(LimitiProdotto, LaCategoriaDelProdottoELaRigaCheIlCodiceNomina)
{
    run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('SS ', 'S'), (' NN', 'N'), ('GG', 'N'), ('GG ', 'S')");
    prodotto("P1", "SS");
    prodotto("P2", "NN");
    prodotto("P3", "GG");
    prodotto("P4", "GG ");
    for (const char* c : {"P1", "P2", "P3", "P4"})
        limiti(QString::fromLatin1(c), {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(codici(leggiPerformance(TipoLimiti::Rendimenti)), (QStringList{"P2", "P3"}));
}

TEST_F(LimitiProdotto, RipristinoRiportaLoStatoDellaCopiaAncheRipetuto)
{
    prodotto("A1", "AZI");
    prodotto("A2", "AZI");
    limiti("A1", {1, 2, 3, 4, 5, 6, 7, 8});
    limiti("XX", {9, 9, 9, 9, 9, 9, 9, 9});
    CompletaPerformance();
    const QStringList apertura = tabella();
    const CopiaPerformance c = CopiaDiSicurezzaPerformance();
    ASSERT_TRUE(c.valida) << c.errore.toStdString();
    EXPECT_EQ(c.righe, 3);
    EXPECT_EQ(tabella("PerformanceBk"), apertura);

    for (int giro = 0; giro < 2; ++giro) {
        scriviLimitePerformance("A1", ColPfLimite1, TipoLimiti::Performance, -4.5);
        scriviLimitePerformance("A2", ColPfLimite4, TipoLimiti::Rendimenti, std::nullopt);
        run("DELETE FROM Performance WHERE PfCodice = 'XX'");
        run("INSERT INTO Performance (PfCodice) VALUES ('NEW')");
        ASSERT_NE(tabella(), apertura);
        const Esito e = RipristinaPerformance(c);
        ASSERT_TRUE(e.ok) << e.testo().toStdString();
        EXPECT_EQ(tabella(), apertura) << "giro " << giro;
    }
}

// An opening whose completion, copy and restore would write the rows there
// are writes nothing: the file stays byte for byte. A table that differs from
// its copy only in a code's letter case, or in a limit emptied, is still put
// back.
TEST_F(LimitiProdotto, AperturaEUscitaCheNonCambianoNullaNonScrivono)
{
    prodotto("A1", "AZI");
    prodotto("A2", "OBB");
    limiti("A1", {1, 2, 3, 4, 5, 6, 7, 8});
    limiti("A2", {1, 1, 1, 1, 1, 1, 1, 1});
    CompletaPerformance();
    ASSERT_TRUE(CopiaDiSicurezzaPerformance().valida);
    const QStringList apertura = tabella();
    const auto file = [this] {
        QFile f(dir.filePath("DatiDV.mdb"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray prima = file();
    EXPECT_EQ(CompletaPerformance(), 0);
    const CopiaPerformance c = CopiaDiSicurezzaPerformance();
    ASSERT_TRUE(c.valida) << c.errore.toStdString();
    EXPECT_EQ(c.righe, 2);
    const Esito e = RipristinaPerformance(c);
    EXPECT_TRUE(e.ok) << e.testo().toStdString();
    EXPECT_EQ(file(), prima);

    for (const char* cambio : {"UPDATE Performance SET PfCodice = 'a1' WHERE PfCodice = 'A1'",
                               "UPDATE Performance SET PfVarSup = NULL WHERE PfCodice = 'A2'"}) {
        SCOPED_TRACE(cambio);
        run(QString::fromLatin1(cambio));
        const Esito r = RipristinaPerformance(c);
        ASSERT_TRUE(r.ok) << r.testo().toStdString();
        EXPECT_EQ(tabella(), apertura);
    }
}

TEST_F(LimitiProdotto, CopiaFallitaNonPermetteIlRipristinoETabellaResta)
{
    struct Caso {
        const char* nome;
        const char* trigger;
    };
    const Caso casi[] = {
        {"inserimento rifiutato",
         "CREATE TRIGGER rifiuta BEFORE INSERT ON PerformanceBk BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"},
        {"righe perse nella copia",
         "CREATE TRIGGER perde AFTER INSERT ON PerformanceBk WHEN NEW.PfCodice = 'A2'"
         " BEGIN DELETE FROM PerformanceBk WHERE PfCodice = 'A2'; END"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        run("DELETE FROM Performance");
        run("DELETE FROM PerformanceBk");
        run("INSERT INTO PerformanceBk (PfCodice, PfPrfMin) VALUES ('OLD', 1)");
        limiti("A1", {1, 2, 3, 4, 5, 6, 7, 8});
        limiti("A2", {1, 1, 1, 1, 1, 1, 1, 1});
        run(k.trigger);
        const CopiaPerformance c = CopiaDiSicurezzaPerformance();
        run(QString("DROP TRIGGER ") + (QString(k.trigger).contains("rifiuta") ? "rifiuta" : "perde"));
        EXPECT_FALSE(c.valida);
        EXPECT_FALSE(c.errore.isEmpty());
        // The old copy is left as it was.
        EXPECT_EQ(tabella("PerformanceBk"), QStringList{"OLD|1|null|null|null|null|null|null|null"});
        const QStringList prima = tabella();
        const Esito e = RipristinaPerformance(c);
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.messaggio, QStringLiteral("RIPRISTINO DEI LIMITI NON ESEGUITO"));
        EXPECT_EQ(tabella(), prima);
    }
}

TEST_F(LimitiProdotto, RipristinoCheFallisceNonSvuotaLaTabella)
{
    limiti("A1", {1, 2, 3, 4, 5, 6, 7, 8});
    limiti("A2", {1, 1, 1, 1, 1, 1, 1, 1});
    const CopiaPerformance c = CopiaDiSicurezzaPerformance();
    ASSERT_TRUE(c.valida);
    scriviLimitePerformance("A1", ColPfLimite2, TipoLimiti::Performance, 50);
    const QStringList modificata = tabella();

    // The second row cannot go back in: the first must not stay alone.
    run("CREATE TRIGGER rifiuta BEFORE INSERT ON Performance WHEN NEW.PfCodice = 'A2'"
        " BEGIN SELECT RAISE(ABORT, 'vincolo'); END");
    Esito e = RipristinaPerformance(c);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.errore.contains("vincolo")) << e.errore.toStdString();
    EXPECT_EQ(tabella(), modificata);
    run("DROP TRIGGER rifiuta");

    // A copy changed since it was taken (another opening) is not put back.
    run("DELETE FROM PerformanceBk WHERE PfCodice = 'A2'");
    e = RipristinaPerformance(c);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(tabella(), modificata);
}

TEST_F(LimitiProdotto, OrdinamentoPerColonnaConCodiceAParita)
{
    prodotto("P3", "AZI", "B", "beta");
    prodotto("P1", "OBB", "B", "Alfa");
    prodotto("P2", "AZI", "A", "gamma");
    prodotto("P4", "AZI", "B", "ALFA");
    limiti("P1", {5, 0, 0, 0, 2, 0, 7, 0});
    limiti("P2", {5, 0, 0, 0, 1, 0, 7, 0});
    limiti("P3", {1, 0, 0, 0, 3, 0, 9, 0});
    limiti("P4", {5, 0, 0, 0, 3, 0, 7, 0});

    struct Caso {
        int colonna;
        bool ascendente;
        TipoLimiti tipo;
        QStringList atteso;
    };
    const Caso casi[] = {
        {ColPfCodice, true, TipoLimiti::Performance, {"P1", "P2", "P3", "P4"}},
        {ColPfCodice, false, TipoLimiti::Performance, {"P4", "P3", "P2", "P1"}},
        {ColPfDescrizione, true, TipoLimiti::Performance, {"P1", "P4", "P3", "P2"}},   // without case
        {ColPfGruppo, true, TipoLimiti::Performance, {"P2", "P1", "P3", "P4"}},
        {ColPfGruppo, false, TipoLimiti::Performance, {"P1", "P3", "P4", "P2"}},      // ties stay by code
        {ColPfCategoria, false, TipoLimiti::Performance, {"P1", "P2", "P3", "P4"}},
        {ColPfLimite1, true, TipoLimiti::Performance, {"P3", "P1", "P2", "P4"}},      // PfPrfMin
        {ColPfLimite1, true, TipoLimiti::Rendimenti, {"P2", "P1", "P3", "P4"}},       // PfRendim
        {ColPfLimite3, false, TipoLimiti::Rendimenti, {"P3", "P1", "P2", "P4"}},      // PfVarInf
        {ColPfLimite3, true, TipoLimiti::Performance, {"P1", "P2", "P3", "P4"}},      // PfAlcMin, all 0
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(testing::Message() << "colonna " << k.colonna << (k.ascendente ? " ASC" : " DESC"));
        EXPECT_EQ(codici(leggiPerformance(k.tipo, OrdinePerformance{k.colonna, k.ascendente})), k.atteso);
    }
    EXPECT_FALSE(OrdinePerformance::colonnaValida(-1));
    EXPECT_FALSE(OrdinePerformance::colonnaValida(NumColonnePerformance));
}

TEST_F(LimitiProdotto, ScritturaDiUnLimiteNelCampoDelTipo)
{
    limiti("A1", {0, 0, 0, 0, 0, 0, 0, 0});
    struct Caso {
        int colonna;
        TipoLimiti tipo;
        std::optional<double> valore;
        const char* atteso;
    };
    const Caso casi[] = {
        {ColPfLimite1, TipoLimiti::Performance, -2.5, "A1|-2.5|0|0|0|0|0|0|0"},
        {ColPfLimite2, TipoLimiti::Performance, 10, "A1|-2.5|10|0|0|0|0|0|0"},
        {ColPfLimite3, TipoLimiti::Performance, 3, "A1|-2.5|10|3|0|0|0|0|0"},
        {ColPfLimite4, TipoLimiti::Performance, 4, "A1|-2.5|10|3|4|0|0|0|0"},
        {ColPfLimite1, TipoLimiti::Rendimenti, 6, "A1|-2.5|10|3|4|6|0|0|0"},
        {ColPfLimite2, TipoLimiti::Rendimenti, 7, "A1|-2.5|10|3|4|6|7|0|0"},
        {ColPfLimite3, TipoLimiti::Rendimenti, 150, "A1|-2.5|10|3|4|6|7|150|0"},   // no range check
        {ColPfLimite4, TipoLimiti::Rendimenti, std::nullopt, "A1|-2.5|10|3|4|6|7|150|null"},
    };
    for (const Caso& k : casi) {
        scriviLimitePerformance("A1", k.colonna, k.tipo, k.valore);
        EXPECT_EQ(tabella(), QStringList{k.atteso});
    }
    EXPECT_THROW(scriviLimitePerformance("A1", ColPfDescrizione, TipoLimiti::Performance, 1), ErroreDati);
    EXPECT_THROW(scriviLimitePerformance("NONE", ColPfLimite1, TipoLimiti::Performance, 1), ErroreDati);
}
