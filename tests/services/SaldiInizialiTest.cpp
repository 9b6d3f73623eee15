// The work copy of a client's movements with one opening position per
// mandate: the synthetic rows, their codes, and the all-or-nothing write.
#include <gtest/gtest.h>

#include <QSet>
#include <QSqlQuery>
#include <vector>

#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "core/ui/MovimentiAvvisi.h"
#include "services/SaldiIniziali.h"
#include "services/ui/SaldiInizialiUi.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

// One synthetic row as read back from the work table.
struct Riga {
    QString mandato;
    QString causale;
    QString tipo;
    int giorno = 0;          // 0: the day before the start, 1: the start day
    double quote = 0;
    double importo = 0;
    double importoMon = 0;
    double indice = 0;
    double indiceMon = 0;
    double cambio = 0;
    QString monetaInd;
};

// Two clients, five mandates. Before the period (10/01/2024):
//  M1 (client 1, euro, ordinary with a quarterly coupon of 30, the latest
//     45 days before the start): 100 units in, an amount of -50 (type X),
//     a coupon of 30 (type Y); client 2 is a joint holder naming client 1
//     the real holder, so two holder rows lead to client 1.
//  M2 (client 1, dollars at a rate of 2, unit value 10): 100 units in and
//     a plus/minus movement (kind "M", causal PM+) of 10 units.
//  M3 (client 1, euro): 50 units in and out: liquidated.
//  M4 (client 1, euro bonds, balance only): 20 units in, an amount of -50;
//     its balance holds the amount as any other fund with unit values does.
//  M5 (client 2, euro): 10 units in, 30 out: -20 units.
// In the period: M1 gets 5 units on the start day (code 1000) and 1 unit
// five days later (code 1234).
class SaldiIniziali : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        sessione().gsTabMovLavoro = QStringLiteral("MovCliente");
        prodotto("PEUR", "EUR", 0, "AZI");
        prodotto("PUSD", "USD", 0, "AZI");
        prodotto("POBB", "EUR", 0, "OBB");
        const int g = test::d(1, 1, 2024);
        indice("PEUR", g, 10);
        indice("PUSD", g, 10, 5);
        indice("POBB", g, 10);
        cambio("USD", g, 2);
        run("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('FONDI', 'AZI')");
        modificaImpostazioni().gasTipoEC[3] = QStringLiteral("FONDI");
        run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('PRE', '-', 'V'),"
            " ('PM+', '+', 'X'), ('PM-', '-', 'X'), ('CED', '+', 'Y')");

        mandato("M1", "PEUR", "1", {{1, 0}, {2, 1}}, 1, 30, 3, 2);
        mandato("M2", "PUSD", "1", {{1, 0}});
        mandato("M3", "PEUR", "1", {{1, 0}});
        mandato("M4", "POBB", "9", {{1, 0}});
        mandato("M5", "PEUR", "1", {{2, 0}});
        run("INSERT INTO Cedole (CeMandato, CeData, CeStato, CeImporto) VALUES ('M1', ?, 2, 30)", {S - 45});

        const int p = test::d(10, 1, 2024);
        movimento(1, "M1", p, "VER", 100, 1000);
        movimento(2, "M1", p, "PM-", 0, 50);
        movimento(3, "M1", p, "CED", 0, 30);
        movimento(4, "M2", p, "VER", 100, 500);
        movimento(5, "M2", p, "PM+", 10, 0, "M");
        movimento(6, "M3", p, "VER", 50, 500);
        movimento(7, "M3", p + 1, "PRE", 50, 500);
        movimento(8, "M4", p, "VER", 20, 200);
        movimento(9, "M4", p, "PM-", 0, 50);
        movimento(10, "M5", p, "VER", 10, 100);
        movimento(11, "M5", p + 1, "PRE", 30, 300);
        movimento(1000, "M1", S, "VER", 5, 50);
        movimento(1234, "M1", S + 5, "VER", 1, 10);
    }

    void mandato(const QString& m, const QString& prod, const QString& tipo, const QList<QPair<int, int>>& titolari,
                 int rata = 0, double rataImp = 0, int periodo = 0, int tipoPeriodo = 0)
    {
        run("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManRata, ManRataImp, ManPeriodo, ManTipoPeriodo)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {m, prod, tipo, rata, rataImp, periodo, tipoPeriodo});
        for (const auto& t : titolari)
            run("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, ?)", {m, t.first, t.second});
    }
    void movimento(int codice, const QString& m, int data, const QString& causale, double quote, double importo,
                   const QString& tipo = QStringLiteral("N"))
    {
        run("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovQuote, MovImporto, MovTipo)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {codice, m, causale, data, quote, importo, tipo});
    }

    std::vector<Riga> sintetiche() const
    {
        std::vector<Riga> v;
        QSqlQuery q = db().query(
            "SELECT MovMandato, MovCausale, MovTipo, MovData, MovQuote, MovImporto, MovImportoMon, MovIndice,"
            " MovIndiceMon, MovIndiceCmb, MovMonetaInd, MovMonetaImp, MovSpese, MovCommissioni"
            " FROM MovCliente WHERE MovCodice > 9000000 ORDER BY MovCodice");
        while (q.next()) {
            Riga r{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                   q.value(3).toInt() - (S - 1), q.value(4).toDouble(), q.value(5).toDouble(),
                   q.value(6).toDouble(), q.value(7).toDouble(), q.value(8).toDouble(),
                   q.value(9).toDouble(), q.value(10).toString()};
            EXPECT_EQ(q.value(11).toString(), "EUR");
            EXPECT_EQ(q.value(12).toDouble(), 0.0);
            EXPECT_EQ(q.value(13).toDouble(), 0.0);
            v.push_back(r);
        }
        return v;
    }
    static QSet<int> reali()
    {
        QSet<int> s;
        QSqlQuery q = db().query("SELECT MovCodice FROM MovCliente WHERE MovCodice < 9000000");
        while (q.next())
            s.insert(q.value(0).toInt());
        return s;
    }
    static QList<QVariantList> contenuto()
    {
        QList<QVariantList> l;
        QSqlQuery q = db().query("SELECT * FROM MovCliente ORDER BY MovCodice");
        while (q.next()) {
            QVariantList r;
            for (int i = 0; i < 17; ++i)
                r << q.value(i);
            l << r;
        }
        return l;
    }

    const int S = test::d(1, 3, 2024);
    const int E = test::d(31, 3, 2024);
};

// Expected rows: the opening row of each kind of mandate.
Riga saldo(const char* m, int giorno, double quote, double importo, double importoMon, double indice,
           double indiceMon, double cambio, const char* moneta)
{
    return {m, "SI+", "S", giorno, quote, importo, importoMon, indice, indiceMon, cambio, moneta};
}
Riga euro(const char* m, int giorno, double quote, double valore)
{
    return saldo(m, giorno, quote, valore, valore, 10, 10, 0, "EUR");
}
Riga importo(const char* m, int giorno, const char* causale, double x)
{
    return {m, causale, "M", giorno, x, x, x, 1, 1, 1, "EUR"};
}

struct Caso {
    const char* nome;
    int cliente;
    bool cointestati;
    int giornoDopo;       // setting "opening on the start day"
    bool conFine;         // false: valuation at one date (end 0)
    bool plusMinusUnica;
    bool cedole;
    int tipoEC;
    std::vector<Riga> attese;
    QSet<int> copiati;
};

const Riga kM2 = saldo("M2", 0, 100, 500, 1000, 5, 10, 2, "USD");
// M4 holds its amount of -50 in the balance, as any fund with unit values.
const Riga kM4 = euro("M4", 0, 20, 150);
const Riga kM4Importo = importo("M4", 0, "PM-", 50);

// M1: 100 units + 15 / 10 accrued = 101.5; value 1015 - 50 = 965.
const std::vector<Caso> kCasi = {
    {"base: liquidated M3 gets nothing, M4 balance-only keeps its amount row", 1, false, 0, true, false, false, 99,
     {euro("M1", 0, 101.5, 965), importo("M1", 0, "PM-", 50), kM2, kM4, kM4Importo}, {1000, 1234}},
    {"each movement once with two holder rows", 1, true, 0, true, false, false, 99,
     {euro("M1", 0, 101.5, 965), importo("M1", 0, "PM-", 50), kM2, kM4, kM4Importo}, {1000, 1234}},
    {"coupon flag lowers only M1", 1, false, 0, true, false, true, 99,
     {euro("M1", 0, 101.5, 935), importo("M1", 0, "PM-", 50), kM2, kM4, kM4Importo}, {1000, 1234}},
    {"single plus/minus: units split", 1, false, 0, true, true, false, 99,
     {euro("M1", 0, 101.5, 965), importo("M1", 0, "PM-", 50), saldo("M2", 0, 90, 450, 900, 5, 10, 2, "USD"),
      {"M2", "PM+", "M", 0, 10, 50, 100, 5, 10, 2, "USD"}, kM4, kM4Importo},
     {1000, 1234}},
    {"single plus/minus at one date: dropped, no coupon", 1, false, 0, false, true, false, 99,
     {euro("M1", 0, 100, 950), importo("M1", 0, "PM-", 50), kM2, kM4, kM4Importo}, {}},
    {"opening on the start day: its deposit counts once", 1, false, 1, true, false, false, 99,
     {euro("M1", 1, 106.5, 1015), importo("M1", 1, "PM-", 50), saldo("M2", 1, 100, 500, 1000, 5, 10, 2, "USD"),
      euro("M4", 1, 20, 150), importo("M4", 1, "PM-", 50)},
     {1234}},
    {"statement type without bonds", 1, false, 0, true, false, false, 3,
     {euro("M1", 0, 101.5, 965), importo("M1", 0, "PM-", 50), kM2}, {1000, 1234}},
    {"negative units still open", 2, false, 0, true, false, false, 99, {euro("M5", 0, -20, -200)}, {}},
    {"joint holder sees the mandate it shares", 2, true, 0, true, false, false, 99,
     {euro("M1", 0, 101.5, 965), importo("M1", 0, "PM-", 50), euro("M5", 0, -20, -200)}, {1000, 1234}},
};

class Casi : public SaldiIniziali, public ::testing::WithParamInterface<Caso> {};

TEST_P(Casi, SyntheticRows)
{
    const Caso& c = GetParam();
    sessione().glCliCodice = c.cliente;
    sessione().gySaldoIniOggi = c.giornoDopo;
    modificaImpostazioni().gfPlusMinusUnica = c.plusMinusUnica;
    const EsitoSaldiIniziali e = PreparaMovimentiLavoro(true, c.cointestati, S, c.conFine ? E : 0, c.tipoEC, c.cedole);
    ASSERT_TRUE(e.ok()) << e.messaggio.toStdString();
    EXPECT_EQ(e.righe, int(c.attese.size()));
    EXPECT_EQ(reali(), c.copiati) << c.nome;

    const std::vector<Riga> v = sintetiche();
    ASSERT_EQ(v.size(), c.attese.size()) << c.nome;
    for (size_t i = 0; i < v.size(); ++i) {
        const Riga& a = c.attese[i];
        const Riga& r = v[i];
        SCOPED_TRACE(std::string(c.nome) + " row " + std::to_string(i) + " " + r.mandato.toStdString());
        EXPECT_EQ(r.mandato, a.mandato);
        EXPECT_EQ(r.causale, a.causale);
        EXPECT_EQ(r.tipo, a.tipo);
        EXPECT_EQ(r.giorno, a.giorno);
        EXPECT_NEAR(r.quote, a.quote, 1e-9);
        EXPECT_NEAR(r.importo, a.importo, 1e-9);
        EXPECT_NEAR(r.importoMon, a.importoMon, 1e-9);
        EXPECT_NEAR(r.indice, a.indice, 1e-9);
        EXPECT_NEAR(r.indiceMon, a.indiceMon, 1e-9);
        EXPECT_NEAR(r.cambio, a.cambio, 1e-9);
        EXPECT_EQ(r.monetaInd, a.monetaInd);
    }
}

INSTANTIATE_TEST_SUITE_P(Fixture, Casi, ::testing::ValuesIn(kCasi));

// A plus/minus causal on a movement of kind "I" is a plus/minus movement
// only with the single plus/minus setting; otherwise it is an ordinary
// amount movement whose units count as well. Coupon movements carrying
// units change the units too.
TEST_F(SaldiIniziali, KindIAndUnitsOnAmountCausals)
{
    mandato("M6", "PEUR", "1", {{3, 0}});
    const int p = test::d(10, 1, 2024);
    movimento(20, "M6", p, "VER", 100, 1000);
    movimento(21, "M6", p, "PM+", 10, 20, "I");
    movimento(22, "M6", p, "CED", 2, 30);
    sessione().glCliCodice = 3;

    ASSERT_TRUE(PreparaMovimentiLavoro(true, false, S, E, 99, false).ok());
    std::vector<Riga> v = sintetiche();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_DOUBLE_EQ(v[0].quote, 112);
    EXPECT_DOUBLE_EQ(v[0].importo, 1140);
    EXPECT_EQ(v[1].causale, "PM+");
    EXPECT_DOUBLE_EQ(v[1].importo, 20);

    modificaImpostazioni().gfPlusMinusUnica = true;
    ASSERT_TRUE(PreparaMovimentiLavoro(true, false, S, E, 99, false).ok());
    v = sintetiche();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_DOUBLE_EQ(v[0].quote, 92);
    EXPECT_DOUBLE_EQ(v[0].importo, 920);
    EXPECT_EQ(v[1].causale, "PM+");
    EXPECT_EQ(v[1].tipo, "M");
    EXPECT_DOUBLE_EQ(v[1].quote, 10);
    EXPECT_DOUBLE_EQ(v[1].importo, 100);
}

TEST_F(SaldiIniziali, CodesFollowTheHighestCopiedCode)
{
    sessione().glCliCodice = 1;
    ASSERT_TRUE(PreparaMovimentiLavoro(true, false, S, E, 99, false).ok());
    QList<int> codici;
    QSqlQuery q = db().query("SELECT MovCodice FROM MovCliente WHERE MovCodice > 9000000 ORDER BY MovCodice");
    while (q.next())
        codici << q.value(0).toInt();
    EXPECT_EQ(codici, (QList<int>{9001235, 9001236, 9001237, 9001238, 9001239}));

    // A second call without a new copy appends a second set after the first.
    const EsitoSaldiIniziali e = CreaSaldiIniziali(false, S, E, 99, false);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.righe, 5);
    EXPECT_EQ(count("SELECT MIN(MovCodice) FROM MovCliente WHERE MovCodice > 9001239"), 9001240);
    EXPECT_EQ(count("SELECT MAX(MovCodice) FROM MovCliente"), 9001244);
}

TEST_F(SaldiIniziali, NoMovementBeforeThePeriodWritesNothing)
{
    sessione().glCliCodice = 3;
    sessione().gsTabMovLavoro = QStringLiteral("NonEsiste");   // never reached
    const EsitoSaldiIniziali e = CreaSaldiIniziali(true, S, E, 99, false);
    EXPECT_TRUE(e.ok());
    EXPECT_EQ(e.righe, 0);
}

TEST_F(SaldiIniziali, ZeroUnitValueWithAccruedCouponDoesNotDivide)
{
    // A unit value that rounds to 0: the coupon cannot be turned into units.
    run("UPDATE Indici SET IndValoreMon = 0.001, IndValore = 0.001 WHERE IndProdotto = 'PEUR'");
    sessione().glCliCodice = 1;
    ASSERT_TRUE(PreparaMovimentiLavoro(true, false, S, E, 99, false).ok());
    const std::vector<Riga> v = sintetiche();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].mandato, "M1");
    EXPECT_DOUBLE_EQ(v[0].quote, 100);
    EXPECT_DOUBLE_EQ(v[0].importo, -50);
    EXPECT_DOUBLE_EQ(v[0].indice, 0);
}

// A euro fund at a unit value of exactly 1 is worth what was put in it,
// not its units: its opening row carries the gross effective investment
// and the gap to the net one as charges, its plus/minus amounts inside
// the value and no row of their own (its balance is the effective
// investment, which would count them twice). A fund holding no units is
// still opened when something was put in it.
TEST_F(SaldiIniziali, AFundValuedByAmountOpensAtWhatWasPutInIt)
{
    run("INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('PRL', '-', 'P'), ('TRU', '-', 'T')");
    prodotto("PCONTO", "EUR", 1, "MON");   // released from unit values
    prodotto("PNUOVO", "EUR", 0, "AZI");   // none stored yet
    mandato("M7", "PCONTO", "1", {{3, 0}});
    mandato("M8", "PNUOVO", "1", {{3, 0}});
    mandato("M9", "PCONTO", "1", {{3, 0}});
    const int p = test::d(10, 1, 2024);
    auto conSpese = [&](int codice, double spese, double commissioni) {
        run("UPDATE Movimenti SET MovSpese = ?, MovCommissioni = ? WHERE MovCodice = ?",
            {spese, commissioni, codice});
    };
    // M7: 1,000 in (10 of charges) for 40 units, 300 transferred out (5),
    // 100 withdrawn (2 of fees), a plus of 20: gross 1,000 - 300 - 98 + 20,
    // net 990 - 295 - 100 + 20; 24 units.
    movimento(30, "M7", p, "VER", 40, 1000);
    conSpese(30, 10, 0);
    movimento(31, "M7", p + 1, "TRU", 12, 300);
    conSpese(31, 5, 0);
    movimento(32, "M7", p + 2, "PRL", 4, 100);
    conSpese(32, 0, 2);
    movimento(33, "M7", p + 3, "PM+", 0, 20);
    // M8: 10,000 for 2,000 units at a typed unit value of 5.
    movimento(34, "M8", p, "VER", 2000, 10000);
    // M9: amounts only, no units.
    movimento(35, "M9", p, "VER", 0, 500);
    sessione().glCliCodice = 3;

    ASSERT_TRUE(PreparaMovimentiLavoro(true, false, S, E, 99, false).ok());
    struct Attesa {
        const char* mandato;
        double quote, importo, spese;
    };
    const std::vector<Attesa> attese = {{"M7", 24, 622, 7}, {"M8", 2000, 10000, 0}, {"M9", 0, 500, 0}};
    QSqlQuery q = db().query("SELECT MovMandato, MovTipo, MovQuote, MovImporto, MovImportoMon, MovSpese,"
                             " MovIndice FROM MovCliente WHERE MovCodice > 9000000 ORDER BY MovCodice");
    size_t i = 0;
    for (; q.next(); ++i) {
        ASSERT_LT(i, attese.size()) << "one more row: " << q.value(0).toString().toStdString() << " "
                                    << q.value(1).toString().toStdString();
        const Attesa& a = attese[i];
        SCOPED_TRACE(a.mandato);
        EXPECT_EQ(q.value(0).toString(), a.mandato);
        EXPECT_EQ(q.value(1).toString(), "S");
        EXPECT_NEAR(q.value(2).toDouble(), a.quote, 1e-9);
        EXPECT_NEAR(q.value(3).toDouble(), a.importo, 1e-9);
        EXPECT_NEAR(q.value(4).toDouble(), a.importo, 1e-9);
        EXPECT_NEAR(q.value(5).toDouble(), a.spese, 1e-9);
        EXPECT_EQ(q.value(6).toDouble(), 1.0);
    }
    EXPECT_EQ(i, attese.size());
}

TEST_F(SaldiIniziali, StatementTypeOutsideTheListIsAnError)
{
    sessione().glCliCodice = 1;
    const EsitoSaldiIniziali e = CreaSaldiIniziali(false, S, E, 42, false);
    EXPECT_EQ(e.errore, EsitoSaldiIniziali::Errore::Aggiornamento);
}

TEST_F(SaldiIniziali, MissingWorkTableIsReported)
{
    sessione().glCliCodice = 1;
    sessione().gsTabMovLavoro = QStringLiteral("MovInesistente");
    const EsitoSaldiIniziali e = CreaSaldiIniziali(false, S, E, 99, false);
    EXPECT_EQ(e.errore, EsitoSaldiIniziali::Errore::Apertura);
    EXPECT_TRUE(e.messaggio.startsWith("ERRORE IN APERTURA MOVIMENTI TEMPORANEI\n")) << e.messaggio.toStdString();

    msgbox_script::enable();
    EXPECT_TRUE(SegnalaErroreSaldiIniziali(e));
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, e.messaggio);
    EXPECT_EQ(msgbox_script::shown()[0].buttons, int(vbExclamation));
}

// A failure on the third synthetic row: nothing of the call stays.
class Guasto : public SaldiIniziali
{
public:
    void SetUp() override
    {
        SaldiIniziali::SetUp();
        sessione().glCliCodice = 1;
        run("INSERT INTO MovCliente (MovCodice, MovMandato, MovData) VALUES (77, 'VECCHIO', 1)");
        run("CREATE TEMP TRIGGER guasto BEFORE INSERT ON MovCliente WHEN NEW.MovCodice > 9000000"
            " AND (SELECT COUNT(*) FROM MovCliente WHERE MovCodice > 9000000) = 2"
            " BEGIN SELECT RAISE(ABORT, 'guasto simulato'); END");
    }
};

TEST_F(Guasto, OpeningRowsAreAllOrNothing)
{
    ASSERT_TRUE(CopiaMovimentiCliente(false, false, S, E).ok);
    const QList<QVariantList> prima = contenuto();
    ASSERT_EQ(prima.size(), 3);

    const EsitoSaldiIniziali e = CreaSaldiIniziali(false, S, E, 99, false);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.errore, EsitoSaldiIniziali::Errore::Aggiornamento);
    EXPECT_EQ(e.righe, 0);
    EXPECT_TRUE(e.messaggio.startsWith("ERRORE IN AGGIORNAMENTO SALDO CLIENTE\nErrore: ")) << e.messaggio.toStdString();
    EXPECT_TRUE(e.messaggio.contains("guasto simulato"));
    EXPECT_EQ(contenuto(), prima);
    EXPECT_EQ(db().transactionDepth(), 0);

    msgbox_script::enable();
    EXPECT_TRUE(SegnalaErroreSaldiIniziali(e));
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].text, e.messaggio);
    EXPECT_EQ(msgbox_script::shown()[0].title, "VESTRA11 -ERRORE");
}

TEST_F(Guasto, CopyAndOpeningRowsAreOneWrite)
{
    const QList<QVariantList> prima = contenuto();
    const EsitoSaldiIniziali e = PreparaMovimentiLavoro(true, false, S, E, 99, false);
    EXPECT_EQ(e.errore, EsitoSaldiIniziali::Errore::Aggiornamento);
    // Neither emptied nor filled: the old row is still the only one.
    EXPECT_EQ(contenuto(), prima);
    EXPECT_EQ(db().transactionDepth(), 0);

    run("DROP TRIGGER guasto");
    EXPECT_TRUE(PreparaMovimentiLavoro(true, false, S, E, 99, false).ok());
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente"), 2 + 5);
}

TEST_F(SaldiIniziali, SuccessShowsNothing)
{
    msgbox_script::enable();
    EXPECT_FALSE(SegnalaErroreSaldiIniziali(EsitoSaldiIniziali{}));
    EXPECT_TRUE(msgbox_script::shown().empty());
}

} // namespace
