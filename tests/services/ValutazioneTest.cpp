// Client valuation per mandate: totals, flows, rate.
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "book/Book.h"
#include "core/LookupFixture.h"
#include "core/lookups/Indici.h"
#include "core/lookups/MovimentiCliente.h"
#include "services/ui/ValutazioneClienteUi.h"
#include "services/valuation/Valutazione.h"
#include "services/valuation/ValutazioneClienti.h"
#include "platform/util/Format.h"

using namespace vestra;
using vestra::test::d;
using vestra::test::LookupDb;

namespace {

class Valuta : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        for (const book::Causale& c : book::causali()) {
            run("INSERT INTO TabCausali (Codice, Segno, Tipo, Azione) VALUES (?, ?, ?, ?)",
                {c.codice, c.segno, c.tipo, c.azione});
        }
        sessione().glCliCodice = 1;
        sessione().gsNettoLordo = QStringLiteral("N");
    }
    EsitoValutazione valuta(int inizio, int fine, bool netto = true, bool chiusi = false)
    {
        OpzioniValutazione o;
        o.cliente = sessione().glCliCodice;
        o.netto = netto;
        o.mandatiChiusi = chiusi;
        return valutaCliente(inizio, fine, o);
    }
    static std::vector<std::pair<double, double>> flussi(const FlussiTir& f)
    {
        std::vector<std::pair<double, double>> v;
        for (int i = 1; i <= f.count(); ++i)
            v.emplace_back(f.importo(i), f.giorno(i));
        return v;
    }
};

using Flussi = std::vector<std::pair<double, double>>;

// A withdrawal of 1,000 with 10 of fees, on a position held from before.
struct CasoPrelievo {
    const char* nome;
    bool netto;
    double investito, prelevato, flusso;
};

class Prelievo : public Valuta, public ::testing::WithParamInterface<CasoPrelievo> {};

TEST_P(Prelievo, NetAndGrossViews)
{
    const CasoPrelievo& c = GetParam();
    prodotto("P1");
    indice("P1", d(1, 1, 2023), 10.0);
    indice("P1", d(31, 12), 10.0);
    mandato("M1", "P1");
    movimento("M1", "VER", d(10, 1, 2023), 10000, 1000);
    movimento("M1", "PRE", d(1, 3), 1000, 100, 10);
    const EsitoValutazione e = valuta(d(1, 1), d(31, 12), c.netto);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    ASSERT_EQ(e.mandati.size(), 1u);
    EXPECT_DOUBLE_EQ(e.mandati[0].investitoEffettivo, c.investito);
    EXPECT_DOUBLE_EQ(e.totali.prelevato, c.prelevato);
    const int giorno = d(1, 3) - (d(1, 1) - 1) + 1;
    EXPECT_EQ(flussi(e.flussi), (Flussi{{10000, 1}, {c.flusso, giorno}, {-9000, d(31, 12) - d(1, 1) + 2}}));
}

INSTANTIATE_TEST_SUITE_P(Viste, Prelievo,
                         ::testing::Values(CasoPrelievo{"net", true, -1000, 990, -990},
                                           CasoPrelievo{"gross", false, -990, 1000, -1000}),
                         [](const ::testing::TestParamInfo<CasoPrelievo>& i) { return std::string(i.param.nome); });

TEST_F(Valuta, PositionHeldBeforeWithoutMovementsInThePeriod)
{
    prodotto("P1");
    indice("P1", d(1, 6, 2023), 10.0);
    indice("P1", d(31, 12, 2023), 11.0);
    indice("P1", d(31, 12), 12.0);
    mandato("M1", "P1");
    movimento("M1", "VER", d(1, 6, 2023), 1000, 100);
    const EsitoValutazione e = valuta(d(1, 1), d(31, 12));
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.dataValutazione, d(31, 12));
    EXPECT_EQ(flussi(e.flussi), (Flussi{{1100, 1}, {-1200, d(31, 12) - d(1, 1) + 2}}));
    EXPECT_DOUBLE_EQ(e.totali.saldo, 1100);
    EXPECT_DOUBLE_EQ(e.totali.valore, 1200);
    // (1200 / 1100)^(365 / 366) - 1 = 9.065 %, compounded over 366 days.
    EXPECT_NEAR(e.tir, 9.065, 0.01);
}

struct CasoSoglia {
    const char* nome;
    double quote;
    bool chiusi;
    bool tenuto;
};

class Soglia : public Valuta, public ::testing::WithParamInterface<CasoSoglia> {};

TEST_P(Soglia, SmallBalancesAreLeftOutWithTheirFlows)
{
    const CasoSoglia& c = GetParam();
    prodotto("P1");
    prodotto("P2");
    indice("P1", d(1, 1), 1.0);
    indice("P2", d(1, 1), 1.0);
    indice("P2", d(31, 12), 1.0);
    mandato("M1", "P1");
    mandato("M2", "P2");
    movimento("M1", "VER", d(1, 2), 100, 100);
    // The amounts follow the units: at unit value 1 a euro fund is valued by
    // what was put in it, so the small balance is the same either way.
    movimento("M1", "PRE", d(1, 3), 100 - c.quote, 100 - c.quote);
    movimento("M2", "VER", d(1, 2), 50, 50);
    const EsitoValutazione e = valuta(d(1, 1), d(31, 12), true, c.chiusi);
    ASSERT_TRUE(e.ok);
    ASSERT_EQ(e.mandati.size(), 2u);
    EXPECT_EQ(e.mandati[0].tenuto, c.tenuto) << c.nome;
    // A single mandate whose last flow is before day 365: flow 1 at day 0.
    const Flussi m2{{50, 0}, {-50, d(31, 12) - d(1, 2) + 1}};
    if (c.tenuto) {
        EXPECT_DOUBLE_EQ(e.totali.versato, 150) << c.nome;
        EXPECT_EQ(e.flussi.count(), 5) << c.nome;
    } else {
        EXPECT_DOUBLE_EQ(e.totali.versato, 50) << c.nome;
        EXPECT_EQ(flussi(e.flussi), m2) << c.nome;
    }
}

INSTANTIATE_TEST_SUITE_P(Saldi, Soglia,
                         ::testing::Values(CasoSoglia{"roundsUpKept", 0.0996, false, true},
                                           CasoSoglia{"roundsDownDropped", 0.0994, false, false},
                                           CasoSoglia{"droppedButClosedShown", 0.0994, true, true},
                                           CasoSoglia{"soldOutDropped", 0, false, false}),
                         [](const ::testing::TestParamInfo<CasoSoglia>& i) { return std::string(i.param.nome); });

TEST_F(Valuta, CouponWithAction91LowersDepositsAndIsNoFlow)
{
    prodotto("P1");
    indice("P1", d(1, 1, 2023), 10.0);
    indice("P1", d(31, 12), 10.0);
    mandato("M1", "P1");
    movimento("M1", "VER", d(1, 6, 2023), 1000, 100);
    movimento("M1", "CEV", d(1, 7, 2023), 30, 0);     // before the start: nothing
    movimento("M1", "VER", d(1, 2), 500, 50);
    movimento("M1", "CEV", d(1, 3), 20, 0);
    movimento("M1", "CED", d(1, 4), 5, 0);
    for (bool netto : {true, false}) {
        const EsitoValutazione e = valuta(d(1, 1), d(31, 12), netto);
        ASSERT_TRUE(e.ok);
        EXPECT_DOUBLE_EQ(e.totali.versato, 480);
        EXPECT_DOUBLE_EQ(e.totali.altro, -25);
        EXPECT_EQ(e.flussi.count(), 3);   // opening, deposit, closing
    }
}

struct CasoCambioMandato {
    const char* nome;
    double cambio;
    double saldo;
};

class CambioMandato : public Valuta, public ::testing::WithParamInterface<CasoCambioMandato> {};

TEST_P(CambioMandato, ForeignBalanceDividedOnlyByAPositiveRate)
{
    const CasoCambioMandato& c = GetParam();
    prodotto("U1", "USD");
    indice("U1", d(1, 1), 20.0);
    indice("U1", d(31, 12), 20.0);
    cambio("USD", d(1, 1), c.cambio);
    mandato("M1", "U1");
    movimento("M1", "VER", d(1, 2), 1000, 100);
    const EsitoValutazione e = valuta(d(1, 1), d(31, 12));
    ASSERT_TRUE(e.ok);
    EXPECT_DOUBLE_EQ(e.totali.valore, c.saldo) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(Cambi, CambioMandato,
                         ::testing::Values(CasoCambioMandato{"positive", 2.5, 800},
                                           CasoCambioMandato{"negative", -1, 2000}),
                         [](const ::testing::TestParamInfo<CasoCambioMandato>& i) { return std::string(i.param.nome); });

// Three mandates computed by hand: one held from before the start, one in
// dollars, one held jointly with client 2 (whose row names client 1 as the
// real holder: each movement must count once).
TEST_F(Valuta, ThreeMandatesByHand)
{
    prodotto("PA");
    prodotto("PU", "USD");
    prodotto("PJ");
    indice("PA", d(29, 12, 2023), 10.0);
    indice("PA", d(31, 12), 12.0);
    indice("PU", d(29, 12, 2023), 20.0);
    indice("PU", d(31, 12), 30.0);
    indice("PJ", d(1, 6), 5.0);
    indice("PJ", d(31, 12), 6.0);
    cambio("USD", d(29, 12, 2023), 2.0);
    cambio("USD", d(31, 12), 2.5);
    mandato("M1", "PA");
    mandato("M2", "PU");
    mandato("M3", "PJ", {{1, 0}, {2, 1}});
    movimento("M1", "VER", d(1, 6, 2023), 1000, 100);
    movimento("M1", "VER", d(1, 7), 550, 50);
    movimento("M1", "PRE", d(1, 10), 240, 20);
    movimento("M2", "VER", d(1, 2), 2000, 200);
    movimento("M3", "VER", d(1, 6), 500, 100, 0, 10);
    movimento("M3", "CEV", d(1, 9), 20, 0);
    movimento("M3", "PM+", d(1, 10), 30, 0);

    const EsitoValutazione e = CalcolaTirCliente(d(1, 1), d(31, 12), 0);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    EXPECT_DOUBLE_EQ(e.totali.versato, 3020);
    EXPECT_DOUBLE_EQ(e.totali.prelevato, 240);
    EXPECT_DOUBLE_EQ(e.totali.trasferitoP, 0);
    EXPECT_DOUBLE_EQ(e.totali.trasferitoN, 0);
    EXPECT_DOUBLE_EQ(e.totali.saldo, 1000);
    EXPECT_DOUBLE_EQ(e.totali.valore, 4590);
    EXPECT_DOUBLE_EQ(e.totali.riferimento, 3780);
    EXPECT_DOUBLE_EQ(e.totali.base, 4020);
    EXPECT_DOUBLE_EQ(e.totali.altro, -20);
    EXPECT_EQ(e.righe, 7);
    EXPECT_EQ(e.segno, 1);
    const int o1 = d(31, 12, 2023);
    EXPECT_EQ(flussi(e.flussi),
              (Flussi{{1000, 0}, {550, d(1, 7) - o1 + 1}, {-240, d(1, 10) - o1 + 1}, {-1560, d(31, 12) - o1 + 1},
                      {2000, 1}, {-2400, d(31, 12) - d(1, 2) + 1},
                      {490, 1}, {-630, d(31, 12) - d(1, 6) + 1}}));
    // The last flow is before day 365, so the solver moved flow 1 to day 0.
    // Root of that discounted sum found by bisection outside the program:
    // 23.9915 %; the stepping search, replayed by hand outside the program,
    // stops at 23.98765 % after 20 evaluations. Both are 23.99 to the cent.
    EXPECT_NEAR(e.tir, 23.98765, 0.00001);
    EXPECT_DOUBLE_EQ(roundByFormat(e.tir, 2), 23.99);

    // Gross view: the 10 of commissions on M3 now count in the deposits and
    // its first flow; M1 and M2 have no fees and do not change.
    sessione().gsNettoLordo = QStringLiteral("L");
    const EsitoValutazione lordo = CalcolaTirCliente(d(1, 1), d(31, 12), 0, e.segno);
    EXPECT_DOUBLE_EQ(lordo.totali.versato, 3030);
    EXPECT_DOUBLE_EQ(lordo.totali.prelevato, 240);
    EXPECT_DOUBLE_EQ(lordo.totali.saldo, 1000);
    EXPECT_DOUBLE_EQ(lordo.totali.valore, 4590);
    EXPECT_DOUBLE_EQ(lordo.totali.riferimento, 3790);
    EXPECT_DOUBLE_EQ(lordo.totali.base, 4030);
    EXPECT_DOUBLE_EQ(lordo.totali.altro, -20);
    EXPECT_DOUBLE_EQ(lordo.flussi.importo(7), 500);
    EXPECT_NEAR(lordo.tir, 23.62003, 0.00001);
    sessione().gsNettoLordo = QStringLiteral("N");

    // Client 2 holds M3 only jointly: nothing unless joint holders count.
    sessione().glCliCodice = 2;
    const EsitoValutazione solo = CalcolaTirCliente(0, d(31, 12), 0, lordo.segno);
    EXPECT_EQ(solo.tir, 0);
    EXPECT_DOUBLE_EQ(solo.totali.valore, 0);
    EXPECT_EQ(solo.righe, 0);
    EXPECT_EQ(solo.segno, lordo.segno);   // no mandate valued: the seed sign goes back unchanged
    sessione().gfCointestazioni = true;
    EXPECT_DOUBLE_EQ(CalcolaTirCliente(0, d(31, 12), 0).totali.valore, 630);
}

// A position in dollars held from before the start, with no movement in
// the period: the opening value takes the unit value and the rate of the day
// before the start, or of the start day itself when gySaldoIniOggi is 1.
struct CasoAperturaEstera {
    const char* nome;
    int saldoIniOggi;
    double apertura;
};

class AperturaEstera : public Valuta, public ::testing::WithParamInterface<CasoAperturaEstera> {};

TEST_P(AperturaEstera, OpeningValueConvertedAtItsOwnDay)
{
    const CasoAperturaEstera& c = GetParam();
    prodotto("PU", "USD");
    indice("PU", d(29, 12, 2023), 20.0);
    indice("PU", d(1, 1), 22.0);
    indice("PU", d(31, 12), 30.0);
    cambio("USD", d(29, 12, 2023), 2.0);
    cambio("USD", d(1, 1), 2.75);
    cambio("USD", d(31, 12), 2.5);
    mandato("M1", "PU");
    movimento("M1", "VER", d(1, 6, 2023), 1000, 100);
    OpzioniValutazione o;
    o.cliente = 1;
    o.netto = true;
    o.saldoIniOggi = c.saldoIniOggi;
    const EsitoValutazione e = valutaCliente(d(1, 1), d(31, 12), o);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    EXPECT_DOUBLE_EQ(e.totali.saldo, c.apertura) << c.nome;
    EXPECT_DOUBLE_EQ(e.totali.valore, 1200) << c.nome;          // 100 x 30 / 2.5
    EXPECT_DOUBLE_EQ(e.totali.riferimento, c.apertura) << c.nome;
    EXPECT_EQ(flussi(e.flussi), (Flussi{{c.apertura, 1}, {-1200, d(31, 12) - d(1, 1) + 2}})) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(Giorni, AperturaEstera,
                         ::testing::Values(CasoAperturaEstera{"dayBefore", 0, 1000},     // 100 x 20 / 2
                                           CasoAperturaEstera{"startDay", 1, 800}),      // 100 x 22 / 2.75
                         [](const ::testing::TestParamInfo<CasoAperturaEstera>& i) { return std::string(i.param.nome); });

TEST_F(Valuta, FailureStopsAndReportsWithoutPartialTotals)
{
    prodotto("P1");
    prodotto("P2");
    indice("P1", d(31, 12), 10.0);
    indice("P2", d(1, 1), QVariant());   // a unit value that cannot be read
    mandato("M1", "P1");
    mandato("M2", "P2");
    movimento("M1", "VER", d(1, 2), 1000, 100);
    movimento("M2", "VER", d(1, 2), 1000, 100);
    // The engine returns the failure; the window's path shows it.
    const EsitoValutazione e = CalcolaTirClienteAvvisando(0, d(31, 12), 0);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.tir, 0);
    EXPECT_DOUBLE_EQ(e.totali.versato, 0);
    EXPECT_DOUBLE_EQ(e.totali.valore, 0);
    EXPECT_TRUE(e.mandati.empty());
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_TRUE(msgbox_script::shown()[0].text.contains("P2"));
    EXPECT_EQ(msgbox_script::shown()[0].text, e.errore);
    msgbox_script::clear();
    EXPECT_FALSE(CalcolaTirCliente(0, d(31, 12), 0).ok);
    EXPECT_TRUE(msgbox_script::shown().empty());   // the engine itself shows nothing
    // A list valued in one read of the movements fails every client alike.
    int falliti = 0;
    valutaClienti(0, d(31, 12), OpzioniValutazione(), {1, 1}, [&](size_t, EsitoValutazione&& x) {
        falliti += !x.ok && x.errore.contains(QLatin1String("P2")) && x.mandati.empty() && x.totali.valore == 0;
    });
    EXPECT_EQ(falliti, 2);
}

// A valuation only reads: while another program holds the write lock of
// the files it reads (and of the unit values), it neither waits for the
// lock nor fails, alone or as a pass, and leaves no transaction open.
TEST_F(Valuta, AnotherProgramsWriterDoesNotHoldUpAValuation)
{
    prodotto("P1");
    indice("P1", d(31, 12), 12.0);
    mandato("M1", "P1");
    movimento("M1", "VER", d(1, 2), 1000, 100);
    const QString nome = QStringLiteral("altro_scrittore");
    {
        QSqlDatabase altro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        altro.setDatabaseName(dir.filePath("DatiDV.mdb"));
        ASSERT_TRUE(altro.open());
        QSqlQuery q(altro);
        ASSERT_TRUE(q.exec(QStringLiteral("ATTACH DATABASE '%1' AS ind").arg(dir.filePath("IndiciDV.mdb"))));
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO ind.Indici (IndProdotto, IndData, IndValoreMon) VALUES ('X', 3, 1)")));
        QElapsedTimer t;
        t.start();
        const EsitoValutazione e = valuta(0, d(31, 12));
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_DOUBLE_EQ(e.totali.valore, 1200);
        OpzioniValutazione o;
        o.cliente = 1;
        o.netto = true;
        PassataValutazione passata;
        ASSERT_TRUE(passata.apriTransazione());
        const EsitoValutazione p = valutaCliente(0, d(31, 12), o, &passata);
        EXPECT_TRUE(p.ok) << p.errore.toStdString();
        EXPECT_TRUE(passata.chiudiTransazione());
        // The busy time-out is 10 s: a valuation that waited for the lock
        // would take all of it.
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(db().transactionDepth(), 0);
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
    }
    QSqlDatabase::removeDatabase(nome);
}

TEST_F(Valuta, ValuationDateStopsAtTheLatestPricedDayUnlessDateTo)
{
    prodotto("P1");
    indice("P1", d(1, 1), 10.0);
    indice("P1", d(10, 12), 11.0);
    mandato("M1", "P1");
    movimento("M1", "VER", d(1, 2), 1000, 100);
    EXPECT_EQ(valuta(0, d(31, 12)).dataValutazione, d(10, 12));
    OpzioniValutazione o;
    o.cliente = 1;
    o.dataA = d(20, 12);
    EXPECT_EQ(valutaCliente(0, d(31, 12), o).dataValutazione, d(20, 12));
    EXPECT_EQ(valutaCliente(0, d(5, 12), o).dataValutazione, d(5, 12));
}

// The statement-type entry: blank or "TUTT" + one character (upper case
// as written) values every category; any other entry, "tutto" included,
// only the categories TabTipoEC lists under it. The first movement day
// follows the same rule.
struct CasoTipoEC {
    const char* nome;
    const char* filtro;
    int righe;          // movement rows valued
    bool primoOggi;     // no mandate of the entry: the first movement day is today
};

class TipoEC : public Valuta, public ::testing::WithParamInterface<CasoTipoEC> {};

TEST_P(TipoEC, AllCategoriesOnlyForBlankOrUpperCaseTutt)
{
    const CasoTipoEC& c = GetParam();
    prodotto("PA", "EUR", 0, "AZI");
    prodotto("PP", "EUR", 0, "POL");
    indice("PA", d(1, 1), 10.0);
    indice("PP", d(1, 1), 10.0);
    indice("PA", d(31, 12), 10.0);
    run("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('FONDI', 'AZI')");
    mandato("M1", "PA");
    mandato("M2", "PP");
    movimento("M1", "VER", d(1, 3), 1000, 100);
    movimento("M1", "VER", d(1, 4), 1000, 100);
    movimento("M2", "VER", d(1, 2), 500, 50);
    OpzioniValutazione o;
    o.cliente = 1;
    o.filtroTipoEC = QString::fromLatin1(c.filtro);
    o.oggi = d(15, 12, 2025);
    const EsitoValutazione e = valutaCliente(0, d(31, 12), o);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    EXPECT_EQ(e.righe, c.righe) << c.nome;
    const int primo = c.primoOggi ? o.oggi : (c.righe == 3 ? d(1, 2) : d(1, 3));
    EXPECT_EQ(e.dataInizio, primo) << c.nome;
    fissaOggi(dateFromDayNumber(o.oggi));
    EXPECT_EQ(dataPrimoMovimento(1, false, QStringLiteral("Movimenti"), o.filtroTipoEC, false), primo) << c.nome;
    fissaOggi(QDate());
}

INSTANTIATE_TEST_SUITE_P(Voci, TipoEC,
                         ::testing::Values(CasoTipoEC{"blank", "", 3, false},
                                           CasoTipoEC{"TUTTO", "TUTTO", 3, false},
                                           CasoTipoEC{"TUTTE", "TUTTE", 3, false},
                                           CasoTipoEC{"tuttoLowerCase", "tutto", 0, true},
                                           CasoTipoEC{"TuttoMixedCase", "Tutto", 0, true},
                                           CasoTipoEC{"TUTTOOSixChars", "TUTTOO", 0, true},
                                           CasoTipoEC{"oneCategory", "FONDI", 2, false}),
                         [](const ::testing::TestParamInfo<CasoTipoEC>& i) { return std::string(i.param.nome); });

// The valuation takes the client's first movement day from the rows it
// reads; it must be the day the look-up gives, also for the mandates it
// does not value (class '0', a movement with an unknown or no causal code,
// a mandate missing from the master, movements after the valuation date)
// and for a client whose own holder rows have no movement (then no later
// than today).
TEST_F(Valuta, FirstMovementDayIsTheOneTheLookUpGives)
{
    const int oggi = d(15, 6, 2025);
    fissaOggi(dateFromDayNumber(oggi));
    prodotto("PA", "EUR", 0, "AZI");
    prodotto("PO", "EUR", 0, "OBB");
    prodotto("PZ", "EUR", 0, "AZI", "0");
    indice("PA", d(1, 1, 2023), 10.0);
    indice("PO", d(1, 1, 2023), 10.0);
    indice("PZ", d(1, 1, 2023), 10.0);
    run("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('FONDI', 'AZI')");
    mandato("A", "PA", {{5, 0}});
    mandato("B", "PO", {{5, 0}});
    mandato("Z", "PZ", {{5, 0}});                       // class '0': never valued
    mandato("U", "PA", {{5, 0}});                       // unknown and missing causal codes only
    mandato("F", "PA", {{5, 0}});                       // only after the valuation date
    mandato("J", "PA", {{8, 0}, {5, 8}});               // 5 is a joint holder
    mandato("R", "PO", {{9, 0}, {8, 5}});               // really 5's, listed under 8
    mandato("S", "PA", {{6, 0}});
    mandato("T", "PA", {{9, 0}, {7, 6}});               // really 6's, listed under 7
    run("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('ORFANO', 5, 0)");
    movimento("A", "VER", d(10, 3), 1000, 100);
    movimento("A", "PRE", d(20, 3), 100, 10);
    movimento("B", "VER", d(1, 2), 1000, 100);
    movimento("Z", "VER", d(3, 1), 1000, 100);
    movimento("U", "XXX", d(4, 1), 1000, 100);
    run("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData) VALUES (900, 'U', NULL, ?)", {d(2, 1)});
    run("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale) VALUES (901, 'A', 'VER')");   // no date
    movimento("F", "VER", d(1, 8), 1000, 100);
    movimento("J", "VER", d(1, 12, 2023), 1000, 100);
    movimento("R", "VER", d(5, 1, 2023), 1000, 100);
    movimento("ORFANO", "VER", d(1, 11, 2023), 1000, 100);
    movimento("S", "VER", d(1, 2, 2030), 1000, 100);          // after today
    movimento("T", "VER", d(1, 3, 2030), 1000, 100);

    struct Caso {
        int cliente;
        bool cointestazioni;
        const char* filtro;
        int fine;
    };
    const Caso casi[] = {
        {5, false, "", d(31, 12)}, {5, true, "", d(31, 12)}, {5, false, "FONDI", d(31, 12)},
        {5, true, "FONDI", d(31, 12)}, {5, false, "", d(15, 3)}, {5, false, "", d(1, 1, 2023)},
        {6, false, "", d(31, 12)}, {7, false, "", d(31, 12)}, {7, true, "", d(31, 12)},
        {8, false, "", d(31, 12)}, {8, true, "FONDI", d(31, 12)}, {9, false, "", d(31, 12)},
        {11, false, "", d(31, 12)},
    };
    for (const Caso& c : casi) {
        OpzioniValutazione o;
        o.cliente = c.cliente;
        o.cointestazioni = c.cointestazioni;
        o.filtroTipoEC = QString::fromLatin1(c.filtro);
        const EsitoValutazione e = valutaCliente(0, c.fine, o);
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        EXPECT_EQ(e.dataInizio, dataPrimoMovimento(c.cliente, c.cointestazioni, QStringLiteral("Movimenti"),
                                                   o.filtroTipoEC, false))
            << c.cliente << " " << c.cointestazioni << " " << c.filtro << " " << c.fine;
    }
    fissaOggi(QDate());
}

// The valuation groups the client's holder rows by mandate itself and
// learns each product once per pass, alone or in a longer pass: holder
// rows naming one mandate in other letter cases, a holder row without a
// mandate code, a mandate missing from the master or whose product is, a
// product of class '0', the client as joint and as real holder of one
// mandate, codes whose order changes when letters are folded up rather
// than down, and a mandate without movements before all the others (in one
// read of the movements, the client's later mandates wait for it while
// their other holder takes them at once).
TEST_F(Valuta, HolderRowsAreGroupedAsTheColumnComparesCodes)
{
    fissaOggi(QDate(2025, 12, 31));
    prodotto("PA");
    prodotto("PB", "USD");
    prodotto("PZ", "EUR", 0, "AZI", "0");
    indice("PA", d(1, 1, 2023), 10.0);
    indice("PB", d(1, 1, 2023), 20.0);
    indice("PZ", d(1, 1, 2023), 10.0);
    indice("PA", d(31, 12, 2025), 11.0);
    indice("PB", d(31, 12, 2025), 21.0);
    cambio("USD", d(1, 1, 2023), 1.25);
    mandato("A", "PA", {{5, 0}});
    run("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('a', 7, 5)");   // A again, really 5's
    mandato("_M", "PB", {{5, 0}, {7, 0}});
    mandato("B1", "PA", {{5, 0}, {6, 5}});
    mandato("Z", "PZ", {{5, 0}});
    mandato("N", "NESSUNO", {{5, 0}});
    mandato("0VUOTO", "PA", {{5, 0}});
    run("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (NULL, 5, 0)");
    run("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('ORFANO', 6, 0)");
    movimento("A", "VER", d(10, 3, 2024), 1000, 100);
    movimento("a", "PRE", d(20, 3, 2025), 100, 10);
    movimento("_M", "VER", d(1, 2, 2024), 2000, 100);
    movimento("B1", "VER", d(5, 5, 2024), 500, 50);
    movimento("Z", "VER", d(3, 1, 2023), 1000, 100);
    movimento("N", "VER", d(2, 1, 2023), 1000, 100);
    movimento("ORFANO", "VER", d(1, 11, 2023), 1000, 100);

    const auto riga = [](const EsitoValutazione& e) {
        QStringList l{QString::number(e.ok), QString::number(e.dataInizio), QString::number(e.righe),
                      QString::number(e.totali.valore, 'g', 17), QString::number(e.tir, 'g', 17),
                      QString::number(e.flussi.count())};
        for (const MandatoValutato& m : e.mandati)
            l << m.mandato + QLatin1Char('/') + m.prodotto + QLatin1Char('/') + m.moneta + QLatin1Char('/')
                     + QString::number(m.saldo, 'g', 17);
        return l.join(QLatin1Char(' '));
    };
    // ok, first day, rows, balance, rate, flows, then each valued mandate.
    struct Caso {
        int cliente;
        bool cointestazioni;
        const char* atteso;
    };
    const Caso casi[] = {
        {5, false, "1 44928 4 3220 -2.866941015089163 7 _M/PB/USD/1680 A/PA/EUR/990 B1/PA/EUR/550"},
        {6, false, "1 45231 0 0 0 0"},
        {7, false, "1 45323 1 1680 -8.7018747142203967 2 _M/PB/USD/1680"},
        {8, false, "1 46022 0 0 0 0"},
        {5, true, "1 44928 4 3220 -2.866941015089163 7 _M/PB/USD/1680 A/PA/EUR/990 B1/PA/EUR/550"},
        {6, true, "1 45231 1 550 5.9218106995884785 2 B1/PA/EUR/550"},
        {7, true, "1 45323 3 2670 -4.2278616064624286 5 _M/PB/USD/1680 A/PA/EUR/990"},
        {8, true, "1 46022 0 0 0 0"},
    };
    PassataValutazione passata;
    ASSERT_TRUE(passata.apriTransazione());
    for (const Caso& c : casi) {
        OpzioniValutazione o;
        o.cliente = c.cliente;
        o.cointestazioni = c.cointestazioni;
        EXPECT_EQ(riga(valutaCliente(0, d(31, 12, 2025), o)).toStdString(), c.atteso) << c.cliente;
        EXPECT_EQ(riga(valutaCliente(0, d(31, 12, 2025), o, &passata)).toStdString(), c.atteso) << c.cliente;
    }
    ASSERT_TRUE(passata.chiudiTransazione());
    // The same clients in one read of the movements (a client twice, a code
    // 0 with its empty result): the same lines.
    for (bool cointestazioni : {false, true}) {
        OpzioniValutazione o;
        o.cointestazioni = cointestazioni;
        const std::vector<int> clienti{5, 6, 0, 7, 8, 5};
        std::vector<std::string> righe(clienti.size());
        valutaClienti(0, d(31, 12, 2025), o, clienti,
                      [&](size_t k, EsitoValutazione&& e) { righe[k] = riga(e).toStdString(); });
        for (size_t k = 0; k < clienti.size(); ++k) {
            std::string atteso = "1 0 0 0 0 0";
            for (const Caso& c : casi)
                if (c.cliente == clienti[k] && c.cointestazioni == cointestazioni)
                    atteso = c.atteso;
            EXPECT_EQ(righe[k], atteso) << clienti[k] << " " << cointestazioni;
        }
    }
    // Client 5 alone: "_M" before "A" and "B1" (the column folds letters down).
    OpzioniValutazione o;
    o.cliente = 5;
    const EsitoValutazione e = valutaCliente(0, d(31, 12, 2025), o, &passata);
    ASSERT_EQ(e.mandati.size(), 3u);
    EXPECT_EQ(e.mandati[0].mandato, QStringLiteral("_M"));
    EXPECT_EQ(e.mandati[1].mandato, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(e.mandati[0].saldo, 100 * 21.0 / 1.25);
    EXPECT_EQ(e.dataInizio, d(2, 1, 2023));
    fissaOggi(QDate());
}

// Movement causal codes match the table's as the column compares them:
// ASCII letters regardless of case, any other byte exactly, at every
// length (short codes and long ones are looked up apart).
TEST_F(Valuta, CausalCodesMatchRegardlessOfAsciiCaseOnly)
{
    struct Codice {
        const char* tabella;
        const char* movimento;
        bool trovato;
    };
    const Codice codici[] = {
        {"k", "K", true},           {"Kw", "kW", true},           {"KwX", "kWx", true},
        {"kwxy", "KWXY", true},     {"KWXYZ", "kwxyz", true},     {"Kw_Xy@", "kW_xY@", true},
        {"KWXYZAB", "kwxyzab", true}, {"kwxyzabc", "KWXYZABC", true}, {"KwxyzabcdeF", "kWXYZABCDEf", true},
        {"C\u00C0", "c\u00C0", true}, {"D\u00C0", "d\u00E0", false}, {"Q[", "q{", false},
        {"QA", "QA ", false},
    };
    double atteso = 0, importo = 1;
    for (const Codice& c : codici) {
        run("INSERT INTO TabCausali (Codice, Segno, Tipo, Azione) VALUES (?, '+', 'V', 0)",
            {QString::fromUtf8(c.tabella)});
        if (c.trovato)
            atteso += importo;
        importo *= 2;
    }
    prodotto("P1");
    indice("P1", d(1, 1), 10.0);
    indice("P1", d(31, 12), 10.0);
    mandato("M1", "P1");
    movimento("M1", "VER", d(2, 1), 1000, 100);
    importo = 1;
    for (const Codice& c : codici) {
        movimento("M1", QString::fromUtf8(c.movimento), d(3, 1), importo);
        importo *= 2;
    }
    const EsitoValutazione e = valuta(d(1, 1), d(31, 12));
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    EXPECT_DOUBLE_EQ(e.totali.versato, 1000 + atteso);
}

// What a pass learns of each product on the way (currency, no unit values
// by NoIndici or by a category of type "S", the category matched as the
// column compares it) is what the unit-value look-up reads by itself.
TEST_F(Valuta, ProductFactsLearnedByAPassAreTheLookUpsOwn)
{
    run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('SEN', 'S'), ('MIN', 's'), ('NUL', NULL), ('OBB', 'N'),"
        " ('TW', 'N'), ('TW ', 'S'), ('BL ', 'S')");
    struct Caso {
        const char* codice;
        const char* moneta;
        int noIndici;
        QVariant categoria;
    };
    const Caso casi[] = {
        {"P1", "EUR", 0, "SEN"}, {"P2", "EUR", 0, "sen"},  {"P3", "USD", 0, "MIN"}, {"P4", "EUR", 0, "NUL"},
        {"P5", "EUR", 0, "NOX"}, {"P6", "EUR", 0, " SEN"}, {"P7", "EUR", 1, "OBB"}, {"P8", "EUR", 0, QVariant()},
        {"P9", "", 0, "OBB"},
        // twins of different types: each product its own row; a code stored
        // only with a blank after it is the row of the plain shape named
        {"PA", "EUR", 0, "TW "}, {"PB", "EUR", 0, "TW"}, {"PC", "EUR", 0, "BL"},
    };
    int n = 0;
    for (const Caso& c : casi) {
        const QString codice = QString::fromLatin1(c.codice);
        run("INSERT INTO TabProdotti (Codice, Moneta, NoIndici, Categoria, BuoniCattivi) VALUES (?, ?, ?, ?, '1')",
            {codice, QString::fromLatin1(c.moneta), c.noIndici, c.categoria});
        indice(codice, d(1, 1), 10.0);
        const QString m = QStringLiteral("M%1").arg(++n);
        mandato(m, codice);
        movimento(m, "VER", d(2, 1), 1000, 100);
    }
    cambio("USD", d(1, 1), 1.0);
    PassataValutazione passata;
    OpzioniValutazione o;
    o.cliente = 1;
    o.netto = true;
    const EsitoValutazione e = valutaCliente(d(1, 1), d(31, 12), o, &passata);
    ASSERT_TRUE(e.ok) << e.errore.toStdString();
    for (const Caso& c : casi) {
        const QString codice = QString::fromLatin1(c.codice);
        const FattiProdotto atteso = leggiFattiProdotto(codice);
        const FattiProdotto& f = passata.indici().prodotti().fatti(codice);
        EXPECT_EQ(f.presente, atteso.presente) << c.codice;
        EXPECT_EQ(f.moneta, atteso.moneta) << c.codice;
        EXPECT_EQ(f.senzaIndici, atteso.senzaIndici) << c.codice;
    }
    // The cases cover both answers, and the category row each names by the
    // code rule.
    EXPECT_TRUE(leggiFattiProdotto(QStringLiteral("P2")).senzaIndici);
    EXPECT_FALSE(leggiFattiProdotto(QStringLiteral("P3")).senzaIndici);
    EXPECT_TRUE(leggiFattiProdotto(QStringLiteral("PA")).senzaIndici);
    EXPECT_FALSE(leggiFattiProdotto(QStringLiteral("PB")).senzaIndici);
    EXPECT_TRUE(leggiFattiProdotto(QStringLiteral("PC")).senzaIndici);
    EXPECT_TRUE(leggiFattiProdotto(QStringLiteral("P6")).senzaIndici);
}

// The product facts a valuation keeps for the next one follow every change:
// a commit of this program, one of another program on the same file, and
// what this program has written in a transaction still open.
TEST_F(Valuta, ProductFactsKeptBetweenValuationsFollowEveryChange)
{
    prodotto("P1");
    indice("P1", d(1, 1), 10.0);
    indice("P1", d(31, 12), 11.0);
    cambio("USD", d(1, 1), 2.0);
    mandato("M1", "P1");
    movimento("M1", "VER", d(2, 1), 1000, 100);
    const auto valore = [this] {
        const EsitoValutazione e = valuta(d(1, 1), d(31, 12));
        EXPECT_TRUE(e.ok) << e.errore.toStdString();
        return e.totali.valore;
    };
    EXPECT_DOUBLE_EQ(valore(), 1100);
    EXPECT_DOUBLE_EQ(valore(), 1100);

    run("UPDATE TabProdotti SET Moneta = 'USD' WHERE Codice = 'P1'");
    EXPECT_DOUBLE_EQ(valore(), 550);

    {
        Database altra(QStringLiteral("altro_programma"));
        ASSERT_TRUE(altra.open(dir.filePath("DatiDV.mdb"), QString())) << altra.lastError().toStdString();
        ASSERT_TRUE(altra.exec(QStringLiteral("UPDATE TabProdotti SET Moneta = 'EUR' WHERE Codice = 'P1'")));
        altra.close();
    }
    EXPECT_DOUBLE_EQ(valore(), 1100);

    ASSERT_TRUE(db().begin());
    run("UPDATE TabProdotti SET Moneta = 'USD' WHERE Codice = 'P1'");
    EXPECT_DOUBLE_EQ(valore(), 550);
    ASSERT_TRUE(db().rollback());
    EXPECT_DOUBLE_EQ(valore(), 1100);

    // A category of type "S" leaves its products without unit values: the
    // fund is then valued by amount.
    run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('SEN', 'S')");
    run("UPDATE TabProdotti SET Categoria = 'SEN' WHERE Codice = 'P1'");
    EXPECT_DOUBLE_EQ(valore(), 1000);
    run("UPDATE TabCategorie SET Tipo = 'N'");
    EXPECT_DOUBLE_EQ(valore(), 1100);
}

} // namespace
