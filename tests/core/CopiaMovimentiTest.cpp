// Movement codes, the client movement copy and movement dates.
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include <gtest/gtest.h>

#include <QSet>

#include "LookupFixture.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/ui/MovimentiAvvisi.h"

using namespace vestra;
using vestra::test::d;
using vestra::test::LookupDb;

namespace {

class Copia : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
        prodotto("PAZI", "EUR", 0, "AZI");
        prodotto("POBB", "EUR", 0, "OBB");
        prodotto("PPOL", "EUR", 0, "POL");
        run("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('FONDI', 'AZI'), ('FONDI', 'OBB')");
        modificaImpostazioni().gasTipoEC[3] = QStringLiteral("FONDI");
        modificaImpostazioni().gasTipoEC[4] = QStringLiteral("TUTTE");
    }
    // A payment of 100 with the given code.
    void movimento(int codice, const QString& m, int data)
    {
        prossimoMovimento(codice);
        Libro::movimento(m, "VER", data, 100);
    }
    static QSet<int> copiati()
    {
        QSet<int> s;
        QSqlQuery q = db().query("SELECT MovCodice FROM MovCliente");
        while (q.next())
            s.insert(q.value(0).toInt());
        return s;
    }
    static int righe() { return count("SELECT COUNT(*) FROM MovCliente"); }
};

// The joint-holder example: client 123 really holds M1; client 456 is a
// joint holder of it (its row names 123 as the real holder). M2 is 456's own.
struct CasoTitolari {
    const char* nome;
    int cliente;
    bool cointestati;
    QSet<int> attesi;
};

class CopiaTitolari : public Copia, public ::testing::WithParamInterface<CasoTitolari> {};

TEST_P(CopiaTitolari, EachMovementOnce)
{
    const CasoTitolari& c = GetParam();
    mandato("M1", "PAZI", {{123, 0}, {456, 123}});
    mandato("M2", "PAZI", {{456, 0}});
    movimento(1, "M1", d(10, 1));
    movimento(2, "M1", d(10, 1));   // same mandate and day
    movimento(3, "M2", d(11, 1));
    sessione().glCliCodice = c.cliente;
    ASSERT_EQ(CopiaMovimentiConAvviso(true, c.cointestati, d(1, 1), d(31, 12)), 0);
    EXPECT_EQ(copiati(), c.attesi) << c.nome;
    EXPECT_EQ(righe(), c.attesi.size()) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Cointestatari, CopiaTitolari,
    ::testing::Values(CasoTitolari{"jointExcluded", 456, false, {3}},
                      CasoTitolari{"jointIncluded", 456, true, {1, 2, 3}},
                      CasoTitolari{"realHolder", 123, false, {1, 2}},
                      CasoTitolari{"realHolderJoint", 123, true, {1, 2}}),
    [](const ::testing::TestParamInfo<CasoTitolari>& i) { return std::string(i.param.nome); });

// Only movements of mandates on file are copied, codes match without regard
// to case wherever they are written, and the rows come in the same order
// (mandate, day, then as stored) with and without a statement-type filter.
TEST_F(Copia, OnlyMandatesOnFileCodesAnyCaseSameOrder)
{
    mandato("MA", "PAZI", {{5, 0}});
    mandato("MO", "POBB", {{7, 0}, {5, 7}});
    mandato("MP", "PPOL", {{5, 0}});
    run("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('GONE', 5, 0), ('mc', 5, 0)");
    run("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('MC', 'PAZI')");
    movimento(4, "MA", d(9, 1));
    movimento(1, "MA", d(2, 1));
    movimento(2, "MA", d(2, 1));   // same mandate and day, written after code 1
    movimento(3, "GONE", d(3, 1));
    movimento(5, "Mc", d(4, 1));
    movimento(6, "MO", d(5, 1));
    movimento(7, "MP", d(6, 1));
    auto ordine = [] {
        QList<int> l;
        QSqlQuery q = db().query("SELECT MovCodice FROM MovCliente ORDER BY MovMandato, MovData");
        while (q.next())
            l << q.value(0).toInt();
        return l;
    };
    struct Caso {
        const char* nome;
        bool cointestati;
        int tipoEC;
        QList<int> attesi;
    };
    const Caso casi[] = {
        {"all", true, 0, {1, 2, 4, 5, 6, 7}},
        {"ownOnly", false, 0, {1, 2, 4, 5, 7}},
        {"filtered", true, 3, {1, 2, 4, 5, 6}},
        {"filteredOwn", false, 3, {1, 2, 4, 5}},
    };
    sessione().glCliCodice = 5;
    for (const Caso& c : casi) {
        ASSERT_EQ(CopiaMovimentiConAvviso(true, c.cointestati, d(1, 1), d(31, 12), c.tipoEC), 0) << c.nome;
        EXPECT_EQ(ordine(), c.attesi) << c.nome;
    }
}

TEST_F(Copia, TeamLimitsToMandatesSharedWithTheTeam)
{
    mandato("MA", "PAZI", {{10, 0}, {900, 10}, {11, 10}});
    mandato("MB", "PAZI", {{10, 0}});
    movimento(1, "MA", d(5, 2));
    movimento(2, "MB", d(5, 2));
    sessione().glCliCodice = 10;
    sessione().glSquadraCodice = 900;
    ASSERT_EQ(CopiaMovimentiConAvviso(true, false, d(1, 1), d(31, 12)), 0);
    EXPECT_EQ(copiati(), (QSet<int>{1}));   // three holder rows, one copy
}

TEST_F(Copia, StatementTypeFilterAndBoundaryDays)
{
    mandato("A", "PAZI", {{5, 0}});
    mandato("O", "POBB", {{5, 0}});
    mandato("P", "PPOL", {{5, 0}});
    movimento(1, "A", d(1, 3) - 1);
    movimento(2, "A", d(1, 3));
    movimento(3, "O", d(31, 3));
    movimento(4, "O", d(31, 3) + 1);
    movimento(5, "P", d(15, 3));
    sessione().glCliCodice = 5;

    ASSERT_EQ(CopiaMovimentiConAvviso(true, false, d(1, 3), d(31, 3), 0), 0);   // "TUTTO"
    EXPECT_EQ(copiati(), (QSet<int>{2, 3, 5}));
    ASSERT_EQ(CopiaMovimentiConAvviso(true, false, d(1, 3), d(31, 3), 4), 0);   // "TUTTE" matches "TUTT?"
    EXPECT_EQ(copiati(), (QSet<int>{2, 3, 5}));
    ASSERT_EQ(CopiaMovimentiConAvviso(true, false, d(1, 3), d(31, 3), 3), 0);   // two categories
    EXPECT_EQ(copiati(), (QSet<int>{2, 3}));
    EXPECT_THROW(CopiaMovimentiConAvviso(true, false, d(1, 3), d(31, 3), 16), ErroreDati);
}

TEST_F(Copia, FromAfterToOnlyEmptiesAndGatheringKeepsEarlierRows)
{
    mandato("A", "PAZI", {{5, 0}, {6, 0}});
    movimento(1, "A", d(1, 3));
    sessione().glCliCodice = 5;
    ASSERT_EQ(CopiaMovimentiConAvviso(true, false, d(1, 3), d(31, 3)), 0);
    // A second client of the same gathering sharing the mandate: no error,
    // the movement stays once.
    sessione().glCliCodice = 6;
    ASSERT_EQ(CopiaMovimentiConAvviso(false, false, d(1, 3), d(31, 3)), 0);
    EXPECT_EQ(righe(), 1);
    ASSERT_EQ(CopiaMovimentiConAvviso(true, false, d(31, 3), d(1, 3)), 0);
    EXPECT_EQ(righe(), 0);
    EXPECT_TRUE(msgbox_script::shown().empty());
}

// A gathering copy (the table not emptied) into work tables of different
// make: rows already there stay as they are, each movement goes in once,
// and a movement the table cannot take is an error, never a row left out
// in silence.
TEST_F(Copia, GatheringIntoAnyWorkTable)
{
    struct Caso {
        const char* nome;
        const char* tabella;
        const char* crea;   // "" : the program's own table
        bool riesce;
        QSet<int> attesi;
    };
    const Caso casi[] = {
        {"ownTable", "MovCliente", "", true, {1, 2, 3, 4}},
        {"noIndex", "MovProva", "CREATE TEMP TABLE MovProva AS SELECT * FROM MovCliente WHERE 0", true, {1, 2, 3, 4}},
        {"typeRequired", "MovProva",
         "CREATE TEMP TABLE MovProva (MovCodice INTEGER NOT NULL, MovMandato TEXT COLLATE NOCASE,"
         " MovCausale TEXT, MovData REAL, MovImporto REAL, MovMonetaImp TEXT, MovImportoMon REAL, MovSpese REAL,"
         " MovCommissioni REAL, MovQuote REAL, MovIndice REAL, MovMonetaInd TEXT, MovIndiceMon REAL,"
         " MovIndiceCmb REAL, MovTipo TEXT NOT NULL, MovPerc1 REAL, MovPerc2 REAL, MovRapporto TEXT,"
         " MovProdotto TEXT, MovDataBc REAL, MovSaldo REAL);"
         " CREATE UNIQUE INDEX temp.MovProva_codice ON MovProva (MovCodice)",
         false, {1, 2, 3}},
    };
    mandato("A", "PAZI", {{5, 0}, {6, 0}});   // held by both
    mandato("B", "PAZI", {{6, 0}});
    movimento(1, "A", d(1, 3));
    movimento(2, "A", d(1, 3));
    movimento(3, "B", d(2, 3));
    movimento(4, "B", d(3, 3));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        if (*c.crea)
            for (const QString& istruzione : QString::fromLatin1(c.crea).split(QLatin1Char(';')))
                run(istruzione);
        const QString t = QString::fromLatin1(c.tabella);
        run(QStringLiteral("DELETE FROM %1").arg(t));
        // Client 5's copy so far, and a row of its own under code 3.
        run(QStringLiteral("INSERT INTO %1 (MovCodice, MovMandato, MovData, MovTipo)"
                           " VALUES (1, 'A', ?, ' '), (2, 'A', ?, ' '), (3, 'OLD', 1, 'S')").arg(t),
            {d(1, 3), d(1, 3)});
        sessione().gsTabMovLavoro = t;
        sessione().glCliCodice = 6;
        EXPECT_EQ(CopiaMovimentiCliente(false, false, d(1, 3), d(31, 3)).ok, c.riesce);
        QSet<int> codici;
        QSqlQuery q = db().query(QStringLiteral("SELECT MovCodice FROM %1").arg(t));
        while (q.next())
            codici.insert(q.value(0).toInt());
        EXPECT_EQ(codici, c.attesi);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), c.attesi.size());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT MovMandato FROM %1 WHERE MovCodice = 3").arg(t)).toString(),
                  "OLD");
        if (*c.crea)
            run("DROP TABLE temp.MovProva");
    }
}

TEST_F(Copia, FailureLeavesTheWorkTableAsItWasAndSaysWhy)
{
    // The engine refuses one step of the copy: the emptying, or the second
    // row inserted. Either way the emptying and any row already copied go
    // back, and the message gives the engine's reason on a second line.
    struct Caso {
        const char* nome;
        const char* trigger;
    };
    const Caso casi[] = {
        {"emptying", "CREATE TEMP TRIGGER rifiuta BEFORE DELETE ON MovCliente"
                     " BEGIN SELECT RAISE(ABORT, 'svuotamento rifiutato'); END"},
        {"secondRow", "CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON MovCliente WHEN NEW.MovCodice = 2"
                      " BEGIN SELECT RAISE(ABORT, 'riga rifiutata'); END"},
    };
    mandato("A", "PAZI", {{5, 0}});
    movimento(1, "A", d(1, 3));
    movimento(2, "A", d(2, 3));
    run("INSERT INTO MovCliente (MovCodice, MovMandato, MovData) VALUES (9000001, 'OLD', 1)");
    sessione().glCliCodice = 5;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        run(c.trigger);
        msgbox_script::clear();
        EXPECT_EQ(CopiaMovimentiConAvviso(true, false, d(1, 3), d(31, 3)), 1);
        EXPECT_EQ(copiati(), (QSet<int>{9000001}));
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        const QStringList righe = msgbox_script::shown()[0].text.split(QLatin1Char('\n'));
        ASSERT_EQ(righe.size(), 2);
        EXPECT_EQ(righe[0], "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliente");
        EXPECT_TRUE(righe[1].contains("rifiutat")) << righe[1].toStdString();
        EXPECT_EQ(db().transactionDepth(), 0);

        // The engine itself hands the same back and shows nothing.
        msgbox_script::clear();
        const Esito e = CopiaMovimentiCliente(true, false, d(1, 3), d(31, 3));
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.messaggio, "ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliente");
        EXPECT_EQ(e.errore, righe[1]);
        EXPECT_TRUE(msgbox_script::shown().empty());
        run("DROP TRIGGER rifiuta");
    }
}

TEST_F(Copia, MovementCodes)
{
    EXPECT_EQ(UltimoCodiceMovimento(), 1);
    EXPECT_EQ(UltimoCodiceMovimentoLavoro("MovCliente"), 9000001);
    for (int i = 1; i <= 57; ++i)
        movimento(i, "A", d(1, 1));
    movimento(9000003, "A", d(1, 1));
    EXPECT_EQ(UltimoCodiceMovimento(), 9000004);
    run("INSERT INTO MovCliente (MovCodice) VALUES (500)");
    EXPECT_EQ(UltimoCodiceMovimentoLavoro("MovCliente"), 9000501);
    run("INSERT INTO MovCliente (MovCodice) VALUES (9000020)");
    EXPECT_EQ(UltimoCodiceMovimentoLavoro("MovCliente"), 9000021);
    // A failed look-up is an error, never a made-up code.
    EXPECT_THROW(UltimoCodiceMovimentoLavoro("Inesistente"), ErroreDati);
    EXPECT_THROW(UltimoCodiceMovimentoLavoro("MovCliente; DROP TABLE Movimenti"), ErroreDati);
}

TEST_F(Copia, MovementDates)
{
    const int oggi = oggiGiorno();
    // The session form and the engine's one read the same.
    auto primo = [](int tipoEC, bool ultimo = false) {
        const int r = DataPrimoMovimentoCliente(tipoEC, ultimo);
        if (sessione().glCliCodice != 0) {
            EXPECT_EQ(dataPrimoMovimento(sessione().glCliCodice, sessione().gfCointestazioni, percorsi().gsTabMovimenti,
                                         tipoEC < 99 ? filtroTipoEC(tipoEC) : QString(), ultimo),
                      r);
        }
        return r;
    };
    EXPECT_EQ(primo(99), oggi);   // no client
    mandato("A", "PAZI", {{5, 0}});
    mandato("P", "PPOL", {{5, 0}});
    mandato("J", "PAZI", {{8, 0}, {5, 8}});            // 5 is a joint holder
    mandato("R", "PAZI", {{9, 0}, {5, 0}, {8, 5}});    // really 5's, listed under 8
    movimento(1, "A", d(10, 3));
    movimento(2, "P", d(1, 2));
    movimento(3, "J", d(1, 1));
    movimento(4, "A", d(20, 3));
    movimento(5, "R", d(25, 3));
    sessione().glCliCodice = 5;
    EXPECT_EQ(primo(99), d(1, 2));
    EXPECT_EQ(primo(3), d(10, 3));          // only AZI/OBB
    EXPECT_EQ(primo(99, true), d(25, 3));
    sessione().gfCointestazioni = true;
    EXPECT_EQ(primo(99), d(1, 1));
    sessione().glCliCodice = 7;
    EXPECT_EQ(primo(99), oggi);             // no movements

    EXPECT_EQ(DataPrimoMovimentoMandato("A", 7), d(10, 3));
    EXPECT_EQ(DataUltimoMovimentoMandato("A"), d(20, 3));
    EXPECT_EQ(DataUltimoMovimentoMandato("X"), oggi);
    EXPECT_EQ(DataPrimoMovimentoMandato("A", 0), oggi);
}

} // namespace
