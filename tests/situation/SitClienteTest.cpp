// The situation's work copy (one client, a team, the listed products after
// the end), the first computation over it, and the window's open, activate,
// recompute and close cycle.
#include <gtest/gtest.h>

#include <QScopedValueRollback>
#include <QSet>
#include <functional>
#include <QSqlQuery>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "SituazioneFixture.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "platform/ini/Ini.h"
#include "core/CatalogoColonne.h"
#include "core/Sessione.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "services/ui/SaldiInizialiUi.h"
#include "situation/CicloSituazione.h"
#include "situation/MovimentiSituazione.h"
#include "core/lookups/MovimentiCliente.h"
#include "situation/ui/ContestiSessione.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"

using namespace vestra;
using vestra::test::d;

namespace {

class Copia : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        fissaOggi(QDate(2024, 12, 31));
        prodotto("PAZI", "EUR", 0, "AZI");
        prodotto("0042", "EUR", 0, "POL");
        for (const char* p : {"PAZI", "0042"})
            for (int m = 1; m <= 12; ++m)
                indice(p, d(1, m), 10.0 + m);
        // Client 1: two mandates; client 2 a third; client 3 a fourth, also
        // jointly held by client 1 under client 3.
        mandato("M1", "PAZI", {{1, 0}});
        mandato("M2", "PAZI", {{1, 0}});
        mandato("M3", "PAZI", {{2, 0}});
        mandato("M4", "PAZI", {{3, 0}, {1, 3}});
        mandato("V1", "0042", {{1, 0}});
        movimento("M1", "VER", d(10, 1), 1000, 100);
        movimento("M1", "VER", d(10, 6), 500, 40);
        movimento("M2", "VER", d(5, 3), 2000, 200);
        movimento("M3", "VER", d(7, 2), 700, 70);
        movimento("M4", "VER", d(8, 2), 800, 80);
        movimento("V1", "VER", d(2, 1), 300, 30);
        movimento("V1", "VER", d(20, 12), 50, 5);   // after an end in late autumn
        modificaImpostazioni().gsVitaRiv = QStringLiteral("42|");
        modificaImpostazioni().gsBancaRete.clear();
    }
    static ParametriMovCliente parametri(int cliente, int da, int a)
    {
        ParametriMovCliente p;
        p.cliente = cliente;
        p.dataDa = da;
        p.dataSaldoIniziale = da;
        p.dataA = a;
        p.oggi = oggiGiorno();
        p.saldi = opzioniSaldiInizialiCorrenti();
        p.cointestazioni = sessione().gfCointestazioni;
        return p;
    }
    static QMultiMap<QString, QString> righe()
    {
        QMultiMap<QString, QString> r;
        QSqlQuery q = db().query(QStringLiteral("SELECT MovMandato, MovTipo, MovCodice FROM MovCliente"));
        while (q.next())
            r.insert(q.value(0).toString(), q.value(1).toString().trimmed() == QLatin1String("S")
                                                ? QStringLiteral("S")
                                                : q.value(2).toString());
        return r;
    }
    static int contaS() { return count("SELECT COUNT(*) FROM MovCliente WHERE MovTipo = 'S'"); }
};

// The opening rows come only when the start is after the first movement,
// one per mandate with a position; the period's own movements are copied.
TEST_F(Copia, OpeningRowsOnlyAfterTheFirstMovement)
{
    struct Caso { const char* nome; int da; int righeS; QStringList mandatiPeriodo; };
    const Caso casi[] = {
        {"startOnFirstMovement", d(2, 1), 0, {"M1", "M1", "M2", "V1", "V1"}},
        {"startBeforeFirst", d(1, 1, 2023), 0, {"M1", "M1", "M2", "V1", "V1"}},
        {"startMidYear", d(1, 4), 3, {"M1", "V1"}},
    };
    for (const Caso& c : casi) {
        const EsitoMovCliente e = PreparaMovCliente(parametri(1, c.da, d(31, 12)));
        ASSERT_TRUE(e.esito.ok) << c.nome << e.esito.testo().toStdString();
        EXPECT_EQ(e.primoMovimento, d(2, 1)) << c.nome;
        EXPECT_EQ(contaS(), c.righeS) << c.nome;
        QStringList periodo;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT MovMandato FROM MovCliente WHERE MovTipo IS NULL OR MovTipo <> 'S' ORDER BY MovMandato"));
        while (q.next())
            periodo << q.value(0).toString();
        EXPECT_EQ(periodo, c.mandatiPeriodo) << c.nome;
        EXPECT_EQ(sessione().glCliCodice, 0) << c.nome;   // the engine leaves the session alone
        EXPECT_EQ(sessione().gsTabMovLavoro, QString()) << c.nome;
    }
}

// The listed products' later movements are added only for an end at most
// 30 days back, each once, never a movement of the period twice.
TEST_F(Copia, ListedProductsAfterARecentEnd)
{
    struct Caso { const char* nome; int giorniIndietro; int attese; };
    const Caso casi[] = {{"thirtyDays", 30, 1}, {"thirtyOneDays", 31, 0}, {"today", 0, 0}};
    for (const Caso& c : casi) {
        const int fine = oggiGiorno() - c.giorniIndietro;
        ASSERT_TRUE(PreparaMovCliente(parametri(1, d(1, 1), d(1, 11))).esito.ok);
        const int prima = count("SELECT COUNT(*) FROM MovCliente");
        EXPECT_EQ(InserisciMovCliente(1, false, fine, oggiGiorno()), c.attese) << c.nome;
        EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente"), prima + c.attese) << c.nome;
        EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT MovCodice FROM MovCliente GROUP BY MovCodice"
                        " HAVING COUNT(*) > 1)"), 0) << c.nome;
    }
}

TEST_F(Copia, StatementTypeFilterOfAListedProduct)
{
    run("INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('FONDI', 'AZI')");
    struct Caso { const char* tipo; const char* prodotto; const char* atteso; };
    const Caso casi[] = {
        {"TUTTO", "0042", "0042"}, {"", "0042", "0042"}, {"FONDI", "0042", ""}, {"FONDI", "PAZI", "PAZI"},
        {"FONDI", "", ""},
    };
    for (const Caso& c : casi) {
        modificaImpostazioni().gasTipoEC[0] = QString::fromLatin1(c.tipo);
        EXPECT_EQ(FiltraTipoEC(QString::fromLatin1(c.prodotto)), QString::fromLatin1(c.atteso))
            << c.tipo << " " << c.prodotto;
    }
}

// A copy that cannot be written leaves nothing to value: the message names
// the work table, MovimentiFinti is not touched and no grid is filled.
TEST_F(Copia, FailedCopyValuesNothing)
{
    run("INSERT INTO MovimentiFinti (FinCodice, FinMandato) VALUES (1, 'OLD')");
    run("DROP TABLE MovCliente");
    RichiestaSituazione r;
    r.cliente = 1;
    r.periodo.dataDa = r.periodo.dataSaldoIniziale = d(1, 1);
    r.periodo.dataA = d(31, 12);
    r.oggi = oggiGiorno();
    StatoRatei stato;
    const EsitoSituazione e = CalcolaSituazioneCorrente(r, stato);
    EXPECT_FALSE(e.copia.esito.ok);
    EXPECT_TRUE(e.copia.esito.messaggio.startsWith(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: MovCliente")))
        << e.copia.esito.testo().toStdString();
    EXPECT_FALSE(e.valutata);
    EXPECT_FALSE(e.grigliaPiena);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovimentiFinti WHERE FinMandato = 'OLD'"), 1);
}

// A team copy starts empty, takes its principal client from the caller (the
// session's client may be 0 by then) and copies each member once; repeated,
// it gives the same rows.
// The captions and widths of the layout come from the settings the grid
// fill reads: the product width of the run (read at start, changed by the
// layout editor), the mandate digits and the amount decimals.
TEST_F(Copia, LayoutFollowsTheSettingsTheFillReads)
{
    opzioniColonne().gyColonneOpz2 = 39;
    modificaImpostazioni().gyCifreMandato2 = 12;
    modificaImpostazioni().giDecimali = 3;
    RichiestaSituazione r;
    r.cliente = 1;
    r.periodo.dataDa = r.periodo.dataSaldoIniziale = d(1, 1);
    r.periodo.dataA = d(31, 12);
    r.oggi = oggiGiorno();
    StatoRatei stato;
    const EsitoSituazione e = CalcolaSituazioneCorrente(r, stato);
    ASSERT_TRUE(e.valutata);
    // The window's form makes the client and its copy current.
    EXPECT_EQ(sessione().glCliCodice, 1);
    EXPECT_EQ(sessione().gsTabMovLavoro, QStringLiteral("MovCliente"));
    auto colonna = [&](int codice) {
        for (const ColonnaGriglia& c : e.layout.colonne)
            if (c.codice == codice)
                return c;
        return ColonnaGriglia();
    };
    EXPECT_EQ(colonna(2).larghezza, 39 * 108);
    EXPECT_EQ(colonna(2).didascalia.indexOf(QLatin1Char('M')), 38);   // above character 39
    EXPECT_EQ(colonna(1).larghezza, (12 + 2) * 110);
    EXPECT_EQ(colonna(12).larghezza, 3 * 120 + 730);
}

TEST_F(Copia, TeamEachMemberOnceAndRepeatable)
{
    run("INSERT INTO Squadre (Squadra, Cliente) VALUES (7, 2), (7, 3), (7, 2), (7, 1)");
    EXPECT_EQ(MembriSquadra(7), (std::vector<int>{2, 3, 1}));
    run("INSERT INTO MovCliente (MovCodice, MovMandato, MovData) VALUES (99, 'STALE', 1)");
    sessione().glCliCodice = 0;
    ParametriMovCliente p = parametri(1, d(1, 1), d(31, 12));
    const EsitoMovCliente a = PreparaMovSquadra(p, MembriSquadra(7), true);
    ASSERT_TRUE(a.esito.ok) << a.esito.testo().toStdString();
    const auto primo = righe();
    const EsitoMovCliente b = PreparaMovSquadra(p, MembriSquadra(7), true);
    ASSERT_TRUE(b.esito.ok);
    EXPECT_EQ(righe(), primo);
    EXPECT_FALSE(primo.contains(QStringLiteral("STALE")));
    const QSet<QString> mandati(primo.keyBegin(), primo.keyEnd());
    EXPECT_EQ(mandati, (QSet<QString>{"M1", "M2", "M3", "M4", "V1"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT MovCodice FROM MovCliente GROUP BY MovCodice HAVING COUNT(*) > 1)"), 0);
    EXPECT_EQ(contaS(), 0);   // the start follows the earliest member
    EXPECT_EQ(a.primoMovimento, d(2, 1));
    EXPECT_EQ(sessione().glCliCodice, 0);
    EXPECT_EQ(db().transactionDepth(), 0);   // the rows are written out, not left pending
}

// The copy made again over a later end, from the archive and from an
// opener's table: what the user simulated in it (a movement added, a copy
// of a stored movement changed, an opening row changed, a copy deleted) is
// done again on the new copy, twice over, and the valuation's own accrued
// coupon is not carried; a movement stored meanwhile whose copy the opener's
// table lacks stays. A copy made afresh starts clean.
TEST_F(Copia, AnEndMovedKeepsWhatTheUserSimulated)
{
    movimento("M2", "VER", d(1, 7), 400, 30);
    movimento("M1", "VER", d(1, 10), 250, 20);   // between the old and the new end
    const auto simula = [] {
        run("UPDATE MovCliente SET MovImporto = 555, MovTipo = 'V' WHERE MovMandato = 'M1' AND MovData = ?",
            {d(10, 6)});
        run("UPDATE MovCliente SET MovImporto = 4321 WHERE MovTipo = 'S' AND MovMandato = 'M2'");
        run("DELETE FROM MovCliente WHERE MovMandato = 'M2' AND MovData = ?", {d(1, 7)});
        const int codice = UltimoCodiceMovimentoLavoro(QStringLiteral("MovCliente"));
        run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovTipo)"
            " VALUES (?, 'M1', 'VER', ?, 100, 8, 'X')",
            {codice, d(15, 8)});
        run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovTipo)"
            " VALUES (9000999, 'M2', 'RTT', ?, 7, 'R')",
            {d(1, 9)});
    };
    struct Strada {
        const char* nome;
        bool tabella;   // from an opener's table
    };
    for (const Strada& s : {Strada{"archive", false}, Strada{"opener's table", true}}) {
        SCOPED_TRACE(s.nome);
        const auto copia = [&](int fine, bool tieni) {
            if (s.tabella) {
                const Esito e = CopiaTabellaLavoro(QStringLiteral("MovCkPersCli"), tieni);
                ASSERT_TRUE(e.ok) << e.testo().toStdString();
                return;
            }
            ParametriMovCliente p = parametri(1, d(1, 4), fine);
            p.tieniSimulati = tieni;
            const EsitoMovCliente e = PreparaMovCliente(p);
            ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
        };
        if (s.tabella) {
            // The opener's copy, up to the new end already.
            ASSERT_TRUE(PreparaMovCliente(parametri(1, d(1, 4), d(1, 11))).esito.ok);
            run("DELETE FROM MovCkPersCli");
            run("INSERT INTO MovCkPersCli SELECT * FROM MovCliente");
        }
        copia(d(1, 9), false);
        ASSERT_EQ(contaS(), 3);
        simula();
        if (s.tabella) {
            // A movement stored meanwhile from the situation's windows: its
            // copy is in MovCliente only.
            run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovTipo)"
                " VALUES (777, 'M2', 'VER', ?, 60, 5, 'I')",
                {d(2, 8)});
        }
        for (int fine : {d(1, 11), d(30, 11)}) {
            SCOPED_TRACE(fine);
            copia(fine, true);
            EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovTipo = 'X' AND MovImporto = 100"), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'M1' AND MovData = ?"
                            " AND MovImporto = 555 AND MovTipo = 'V'",
                            {d(10, 6)}),
                      1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'M2' AND MovTipo = 'S'"), 1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'M2' AND MovTipo = 'S'"
                            " AND MovImporto = 4321"),
                      1);
            EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'M2' AND MovData = ?", {d(1, 7)}), 0);
            EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovTipo = 'R'"), 0);
            EXPECT_EQ(contaS(), 3);
            EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'M1' AND MovData = ?", {d(1, 10)}), 1)
                << "the movement up to the new end";
            if (s.tabella) {
                EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = 777"), 1);
            }
            EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT MovCodice FROM MovCliente GROUP BY MovCodice"
                            " HAVING COUNT(*) > 1)"),
                      0);
        }
        copia(d(1, 11), false);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovTipo IN ('X', 'V')"), 0) << "a fresh copy starts clean";
        EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'M2' AND MovData = ?", {d(1, 7)}), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'M2' AND MovTipo = 'S'"
                        " AND MovImporto = 4321"),
                  0);
        EXPECT_EQ(db().transactionDepth(), 0);
    }
}

// The copy made again over a later end, the start moving past a row the
// user simulated on or staying: rows before the new start live inside the
// opening row from then on, with what he did to them (deleted, changed), and
// his changed opening row moves the new one by what he changed. Each of his
// rows counts once: the balance is what his rows make, over a second move
// too; the unit value is 10 throughout, so the balance is the units by 10.
TEST_F(Copia, AStartPassingTheSimulatedRowsKeepsThemOnce)
{
    prodotto("PFIX", "EUR", 0, "AZI");
    for (int anno : {2023, 2024})
        for (int m = 1; m <= 12; ++m)
            indice("PFIX", d(1, m, anno), 10.0);
    mandato("S1", "PFIX", {{5, 0}});
    movimento("S1", "VER", d(4, 11, 2023), 1000, 100);
    const int toccato = movimento("S1", "VER", d(28, 11, 2023), 400, 40);
    const int cambiato = movimento("S1", "VER", d(10, 11), 500, 50);
    const int eliminato = movimento("S1", "VER", d(17, 11), 300, 30);
    const int inizio = d(25, 11, 2023);   // the last twelve months up to 24/11
    enum class Passo { Nessuno, Eliminato, Cambiato, Apertura, Aggiunto };
    struct Caso {
        const char* nome;
        Passo passo;
        double saldo;          // what his rows make, before the move and after
        double aperturaDopo;   // the opening row after a move of the start: his rows before it
    };
    const Caso casi[] = {
        {"untouched", Passo::Nessuno, 2300, 1400},
        {"28/11 deleted", Passo::Eliminato, 1900, 1000},
        {"28/11 changed to 800", Passo::Cambiato, 2700, 1800},
        {"opening row changed to 1200", Passo::Apertura, 2500, 1600},
        {"150 added on 30/11, between the two starts", Passo::Aggiunto, 2450, 1550},
    };
    const auto saldo = [] {
        return 10 * db().scalar(QStringLiteral("SELECT SUM(MovQuote) FROM MovCliente WHERE MovMandato = 'S1'")).toDouble();
    };
    const auto aperture = [] {
        QList<double> a;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT MovImporto FROM MovCliente WHERE MovMandato = 'S1' AND MovCausale = 'SI+' ORDER BY MovCodice"));
        while (q.next())
            a << q.value(0).toDouble();
        return a;
    };
    const auto del = [](int giorno) {
        return count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'S1' AND MovData = ?", {giorno});
    };
    for (const Caso& c : casi)
        for (const bool segue : {true, false}) {
            SCOPED_TRACE(std::string(c.nome) + (segue ? ", the start follows the end" : ", the start stays"));
            ParametriMovCliente p = parametri(5, inizio, d(24, 11));
            ASSERT_TRUE(PreparaMovCliente(p).esito.ok);
            ASSERT_EQ(aperture(), QList<double>{1000});
            run("UPDATE MovCliente SET MovImporto = 700, MovQuote = 70, MovTipo = 'V' WHERE MovCodice = ?", {cambiato});
            run("DELETE FROM MovCliente WHERE MovCodice = ?", {eliminato});
            run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovTipo)"
                " VALUES (?, 'S1', 'VER', ?, 200, 20, 'X')",
                {UltimoCodiceMovimentoLavoro(QStringLiteral("MovCliente")), d(20, 11)});
            if (c.passo == Passo::Eliminato)
                run("DELETE FROM MovCliente WHERE MovCodice = ?", {toccato});
            if (c.passo == Passo::Cambiato)
                run("UPDATE MovCliente SET MovImporto = 800, MovQuote = 80, MovTipo = 'V' WHERE MovCodice = ?",
                    {toccato});
            if (c.passo == Passo::Apertura)
                run("UPDATE MovCliente SET MovImporto = 1200, MovQuote = 120, MovTipo = 'V'"
                    " WHERE MovMandato = 'S1' AND MovCausale = 'SI+'");
            if (c.passo == Passo::Aggiunto)
                run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovTipo)"
                    " VALUES (?, 'S1', 'VER', ?, 150, 15, 'X')",
                    {UltimoCodiceMovimentoLavoro(QStringLiteral("MovCliente")), d(30, 11, 2023)});
            ASSERT_DOUBLE_EQ(saldo(), c.saldo) << "before the move";
            for (const int fine : {d(1, 12), d(15, 12)}) {
                SCOPED_TRACE(fine);
                p.dataA = fine;
                p.dataDa = p.dataSaldoIniziale = segue ? fine - 365 : inizio;   // 02/12/2023, 16/12/2023
                p.tieniSimulati = true;
                const EsitoMovCliente e = PreparaMovCliente(p);
                ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
                EXPECT_DOUBLE_EQ(saldo(), c.saldo);
                const double apertura = segue ? c.aperturaDopo : c.passo == Passo::Apertura ? 1200 : 1000;
                EXPECT_EQ(aperture(), QList<double>{apertura});
                EXPECT_EQ(del(d(28, 11, 2023)), segue || c.passo == Passo::Eliminato ? 0 : 1);
                EXPECT_EQ(del(d(30, 11, 2023)), !segue && c.passo == Passo::Aggiunto ? 1 : 0);
                EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'S1' AND MovImporto = 800"),
                          !segue && c.passo == Passo::Cambiato ? 1 : 0);
                EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovData = ? AND MovImporto = 700", {d(10, 11)}), 1);
                EXPECT_EQ(del(d(17, 11)), 0);
                EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovData = ? AND MovImporto = 200", {d(20, 11)}), 1);
                EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT MovCodice FROM MovCliente GROUP BY MovCodice"
                                " HAVING COUNT(*) > 1)"),
                          0);
            }
            EXPECT_EQ(db().transactionDepth(), 0);
        }
}

// The copy made again over an earlier end (the start of the last twelve
// months following it), then over later ones again: what the user did to
// the stored movements the earlier end leaves out is done again once the
// end passes them again; his changed opening row, where the new start is
// before the movements it stood for, moves them rather than counting beside
// them. Until then the period is valued as a copy opened afresh on it:
// his change of a stored movement after the end is not valued (a fresh copy
// holds no such movement), while his own rows stay in the copy wherever the
// end is, valued as a situation opened on that period values a simulated
// row after its end. The unit value is 10 throughout: the balance is the
// units by 10.
TEST_F(Copia, AnEndMovedEarlierAndBackKeepsWhatTheUserDid)
{
    prodotto("PFIX", "EUR", 0, "AZI");
    for (int anno : {2023, 2024})
        for (int m = 1; m <= 12; ++m)
            indice("PFIX", d(1, m, anno), 10.0);
    mandato("S1", "PFIX", {{5, 0}});
    movimento("S1", "VER", d(4, 11, 2023), 1000, 100);
    movimento("S1", "VER", d(28, 11, 2023), 400, 40);
    const int cambiato = movimento("S1", "VER", d(10, 11), 500, 50);
    const int eliminato = movimento("S1", "VER", d(17, 11), 300, 30);
    const auto saldo = [] {
        return 10 * db().scalar(QStringLiteral("SELECT SUM(MovQuote) FROM MovCliente WHERE MovMandato = 'S1'")).toDouble();
    };
    const auto aperture = [] {
        QList<double> a;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT MovImporto FROM MovCliente WHERE MovMandato = 'S1' AND MovCausale = 'SI+' ORDER BY MovCodice"));
        while (q.next())
            a << q.value(0).toDouble();
        return a;
    };
    struct Fine {
        int giorno;
        double saldo;                // what his rows up to it make
        QList<double> aperture;      // the opening row: his rows before the start
    };
    struct Caso {
        const char* nome;
        bool apertura;               // the opening row changed to 1200 (else untouched)
        std::vector<Fine> fini;      // the ends, one after the other
    };
    // 1.000 (or 1.200) opening, 400, 500 changed to 700, 300 deleted, 200
    // added on 20/11; an end before 10/11 leaves the 700 out, as a copy
    // opened afresh up to it holds no movement of 10/11.
    const Caso casi[] = {
        {"before the added row", false, {{d(19, 11), 2300, {1000}}, {d(24, 11), 2300, {1000}}, {d(1, 12), 2300, {1400}}}},
        {"before the changed and the deleted rows", false,
         {{d(5, 11), 1600, {1000}}, {d(24, 11), 2300, {1000}}, {d(1, 12), 2300, {1400}}}},
        {"before the start's movements, opening row changed", true,
         {{d(1, 11), 1800, {}}, {d(24, 11), 2500, {1200}}, {d(1, 12), 2500, {1600}}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ParametriMovCliente p = parametri(5, d(25, 11, 2023), d(24, 11));
        ASSERT_TRUE(PreparaMovCliente(p).esito.ok);
        ASSERT_EQ(aperture(), QList<double>{1000});
        run("UPDATE MovCliente SET MovImporto = 700, MovQuote = 70, MovTipo = 'V' WHERE MovCodice = ?", {cambiato});
        run("DELETE FROM MovCliente WHERE MovCodice = ?", {eliminato});
        run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovTipo)"
            " VALUES (?, 'S1', 'VER', ?, 200, 20, 'X')",
            {UltimoCodiceMovimentoLavoro(QStringLiteral("MovCliente")), d(20, 11)});
        // The opening row changed as the movement editor changes it: its
        // amount, units and unit value.
        if (c.apertura)
            run("UPDATE MovCliente SET MovImporto = 1200, MovQuote = 120, MovIndice = 12, MovTipo = 'V'"
                " WHERE MovMandato = 'S1' AND MovCausale = 'SI+'");
        for (const Fine& f : c.fini) {
            SCOPED_TRACE(f.giorno);
            p.dataA = f.giorno;
            p.dataDa = p.dataSaldoIniziale = f.giorno - 365;
            p.tieniSimulati = true;
            const EsitoMovCliente e = PreparaMovCliente(p);
            ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
            EXPECT_DOUBLE_EQ(saldo(), f.saldo);
            EXPECT_EQ(aperture(), f.aperture);
            if (c.apertura && f.aperture.isEmpty()) {
                // His change moves the amounts of the first deposit it stood
                // for; its day, causal and unit value stay the deposit's.
                EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'S1' AND MovData = ?"
                                " AND MovCausale = 'VER' AND MovImporto = 1200 AND MovIndice IS NULL",
                                {d(4, 11, 2023)}),
                          1);
            }
            EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovData = ?", {d(17, 11)}), 0) << "the deleted row";
            EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovData = ? AND MovImporto = 500", {d(10, 11)}), 0)
                << "the changed row as stored";
            EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT MovCodice FROM MovCliente GROUP BY MovCodice"
                            " HAVING COUNT(*) > 1)"),
                      0);
        }
        EXPECT_EQ(db().transactionDepth(), 0);
    }
    // A fresh copy forgets what was kept aside.
    ASSERT_TRUE(PreparaMovCliente(parametri(5, d(25, 11, 2023), d(24, 11))).esito.ok);
    EXPECT_DOUBLE_EQ(saldo(), 2200);
}

// A movement stored meanwhile from the situation's windows (in the book, and
// its copy in MovCliente), then changed in a simulation: the copy made again
// over a later end holds it as he changed it, once. The unit value is 10
// throughout: the balance is the units by 10.
TEST_F(Copia, AChangeSimulatedOnAMovementStoredMeanwhileIsKept)
{
    prodotto("PFIX", "EUR", 0, "AZI");
    for (int anno : {2023, 2024})
        for (int m = 1; m <= 12; ++m)
            indice("PFIX", d(1, m, anno), 10.0);
    mandato("S1", "PFIX", {{5, 0}});
    movimento("S1", "VER", d(4, 11, 2023), 1000, 100);
    ParametriMovCliente p = parametri(5, d(25, 11, 2023), d(24, 11));
    ASSERT_TRUE(PreparaMovCliente(p).esito.ok);
    const int nuovo = movimento("S1", "VER", d(20, 11), 200, 20);
    run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
        " SELECT MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote FROM Movimenti WHERE MovCodice = ?",
        {nuovo});
    run("UPDATE MovCliente SET MovImporto = 400, MovQuote = 40, MovTipo = 'V' WHERE MovCodice = ?", {nuovo});
    const auto saldo = [] {
        return 10 * db().scalar(QStringLiteral("SELECT SUM(MovQuote) FROM MovCliente WHERE MovMandato = 'S1'")).toDouble();
    };
    ASSERT_DOUBLE_EQ(saldo(), 1400);
    for (const int fine : {d(1, 12), d(15, 12)}) {
        SCOPED_TRACE(fine);
        p.dataA = fine;
        p.dataDa = p.dataSaldoIniziale = fine - 365;
        p.tieniSimulati = true;
        const EsitoMovCliente e = PreparaMovCliente(p);
        ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
        EXPECT_DOUBLE_EQ(saldo(), 1400) << "1.000 and the stored 200 he changed to 400";
        EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = ? AND MovImporto = 400", {nuovo}), 1);
    }
    EXPECT_EQ(db().transactionDepth(), 0);
}

// ---- The window ----------------------------------------------------------------

class Finestra : public Copia
{
public:
    void SetUp() override
    {
        Copia::SetUp();
        msgbox_script::clear();
        cliente({1, QStringLiteral("ROSSI MARIO")});
        // The grid lists only products whose category is known.
        run("INSERT INTO TabCategorie (Codice, Totale) VALUES ('AZI', '1'), ('POL', '2')");
        modificaImpostazioni().gasTipoEC[0] = QStringLiteral("TUTTO");
        sessione().glCliCodice = 1;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(31, 12);
    }
    // The opener's work table, as the check screen leaves it.
    static void tabellaOpener()
    {
        run("INSERT INTO MovCkPersCli SELECT * FROM Movimenti WHERE MovMandato IN ('M1', 'M2')");
    }
};

TEST_F(Finestra, EmptyWindowValuesNothing)
{
    sessione().glCliCodice = 0;
    SitCliente w;
    w.show();
    EXPECT_EQ(w.calcoli(), 0);
    EXPECT_FALSE(w.griglia()->isVisible());
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("SIT. MANDATI   | Tipo: TUTTO | ")))
        << w.windowTitle().toStdString();
    w.reject();
}

// From the check screen (caller 70): the opener's rows are valued where they
// are, never copied nor written; the table's name goes back on close.
TEST_F(Finestra, OpenerTableReadNotWritten)
{
    tabellaOpener();
    const int primaOpener = count("SELECT COUNT(*) FROM MovCkPersCli");
    sessione().gyChiamante = 70;
    sessione().gsTabMovLavoro = QStringLiteral("MovCkPersCli");
    SitCliente w;
    w.show();
    EXPECT_EQ(w.calcoli(), 1);
    EXPECT_FALSE(w.ultimoCalcolo().copia.primoMovimento);   // nothing read from the stored movements
    EXPECT_TRUE(w.ultimoCalcolo().valutata);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente"), primaOpener);
    EXPECT_TRUE(w.griglia()->isVisible());
    EXPECT_EQ(w.ultimoCalcolo().valutazione.mandati.size(), 2u);   // M1 and M2, as the opener left them
    EXPECT_EQ(w.ultimoCalcolo().griglia.mandati, 2);                // and both listed
    int righeMandato = 0;
    for (int r = 0; r < w.modello()->rowCount(); ++r)
        righeMandato += w.modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato;
    EXPECT_EQ(righeMandato, 2);
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("SIT.MANDATI  (da altra funzione)   | Tipo: TUTTO | ")))
        << w.windowTitle().toStdString();
    EXPECT_FALSE(w.campo(1)->isEnabled());
    w.reject();
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli"), primaOpener);
    EXPECT_EQ(sessione().gsTabMovLavoro, QStringLiteral("MovCkPersCli"));
}

// Over an opener's table (caller 70) with the end on the last unit value: a
// unit value of a later day moves the end, and the opener's table holds the
// old period only: the recompute copies the new period from the book (which
// holds a movement the opener's table lacks), as the window opened on that
// period does, with what the user simulated in the window's copy; the
// opener's table is not written.
TEST_F(Finestra, AnEndMovedOverAnOpenersTableCopiesTheNewPeriodWithTheSimulation)
{
    tabellaOpener();
    movimento("M1", "VER", d(1, 10), 250, 20);   // in the book only
    const int primaOpener = count("SELECT COUNT(*) FROM MovCkPersCli");
    sessione().gyChiamante = 70;
    sessione().gsTabMovLavoro = QStringLiteral("MovCkPersCli");
    sessione().giPeriodo = 1;   // the last twelve months: the end follows the unit values
    sessione().glDataDa = 0;
    sessione().glDataA = d(1, 12);
    SitCliente w;
    w.show();
    ASSERT_EQ(w.calcoli(), 1);
    const auto fine = [&w] {
        return w.campo(6)->text() + QLatin1Char('/') + w.campo(7)->text() + QLatin1Char('/') + w.campo(8)->text();
    };
    ASSERT_EQ(fine(), QStringLiteral("01/12/2024"));
    run("UPDATE MovCliente SET MovImporto = 555, MovTipo = 'V' WHERE MovMandato = 'M1' AND MovData = ?", {d(10, 6)});
    run("DELETE FROM MovCliente WHERE MovMandato = 'M2'");
    run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovTipo)"
        " VALUES (?, 'M1', 'VER', ?, 100, 8, 'X')",
        {UltimoCodiceMovimentoLavoro(QStringLiteral("MovCliente")), d(15, 8)});
    indice("PAZI", d(16, 12), 22.0);
    sessione().gyRicalcola = 1;
    w.Ricalcola();
    EXPECT_EQ(fine(), QStringLiteral("16/12/2024"));
    EXPECT_EQ(w.calcoli(), 2);
    EXPECT_TRUE(w.ultimoCalcolo().copiata);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'M1' AND MovData = ? AND MovImporto = 555",
                    {d(10, 6)}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovMandato = 'M2'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovTipo = 'X' AND MovData = ?", {d(15, 8)}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovData = ?", {d(1, 10)}), 1)
        << "the opener's copy of the old period, not the new period's from the book";
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli"), primaOpener);
    EXPECT_EQ(sessione().gsTabMovLavoro, QStringLiteral("MovCliente"));
    {
        // Another situation over the shared work tables, opened and closed
        // (a holder's, from "Indici dei Titoli"): back in control, the
        // window copies its new period again from the book, never the
        // opener's table of the old one.
        const QScopedValueRollback<int> chiamante(sessione().gyChiamante, 11);
        SitCliente altra;
        altra.show();
        ASSERT_EQ(altra.calcoli(), 1);
        altra.reject();
    }
    w.attiva();
    EXPECT_EQ(w.calcoli(), 3);
    EXPECT_EQ(fine(), QStringLiteral("16/12/2024"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovData = ?", {d(1, 10)}), 1)
        << "after another situation: the opener's copy of the old period, not the new period's from the book";
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCkPersCli"), primaOpener);
    w.reject();
    EXPECT_EQ(sessione().gsTabMovLavoro, QStringLiteral("MovCkPersCli"));
}

// Over an opener's table (caller 70), from the mandates' opening: a movement
// stored meanwhile from the situation's windows (in the book and in the
// opener's table) before the client's first one moves the start alone. The
// recompute copies the new period from the book, which holds it.
TEST_F(Finestra, AStartMovedAloneCopiesTheNewPeriod)
{
    tabellaOpener();
    sessione().gyChiamante = 70;
    sessione().gsTabMovLavoro = QStringLiteral("MovCkPersCli");
    sessione().giPeriodo = kPeriodoAperturaRapporto;
    sessione().glDataDa = 0;
    sessione().glDataA = d(1, 12);
    SitCliente w;
    w.show();
    ASSERT_EQ(w.calcoli(), 1);
    const auto periodo = [&w] {
        QStringList t;
        for (int i = 3; i <= 8; ++i)
            t << w.campo(i)->text();
        return t.join(QLatin1Char('/'));
    };
    const QString prima = periodo();
    ASSERT_TRUE(prima.endsWith(QStringLiteral("01/12/2024"))) << prima.toStdString();
    const int nuovo = movimento("M1", "VER", d(15, 12, 2023), 400, 40);
    run("INSERT INTO MovCkPersCli (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
        " SELECT MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote FROM Movimenti WHERE MovCodice = ?",
        {nuovo});
    sessione().gyRicalcola = 1;
    w.Ricalcola();
    EXPECT_EQ(periodo().toStdString(), "15/12/2023/01/12/2024");
    EXPECT_EQ(w.calcoli(), 2);
    EXPECT_TRUE(w.ultimoCalcolo().copiata);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = ?", {nuovo}), 1)
        << "the movement that moved the start is not in the copy valued";
    w.reject();
}

// Below 50 the window copies the client into MovCliente itself.
TEST_F(Finestra, OwnCopyBelowFifty)
{
    sessione().gyChiamante = 11;
    SitCliente w;
    w.show();
    EXPECT_TRUE(w.ultimoCalcolo().copiata);
    EXPECT_TRUE(w.ultimoCalcolo().valutata);
    EXPECT_EQ(sessione().gsTabMovLavoro, QStringLiteral("MovCliente"));
    EXPECT_GT(count("SELECT COUNT(*) FROM MovCliente"), 0);
    EXPECT_TRUE(w.griglia()->isVisible());
    w.reject();
}

// A dialog of the window reporting changes: one recompute on the next
// activation (no new copy), and the opener gets the flag on close.
TEST_F(Finestra, ChildDialogChangeRecomputesOnceAndIsHandedBack)
{
    sessione().gyChiamante = 11;
    SitCliente w;
    w.show();
    ASSERT_EQ(w.calcoli(), 1);
    run("INSERT INTO MovCliente (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote)"
        " VALUES (500, 'M2', 'VER', ?, 100, 10)", {d(1, 7)});
    sessione().gyRicalcola = 1;
    w.Ricalcola();
    w.Ricalcola();
    EXPECT_EQ(w.calcoli(), 2);
    EXPECT_FALSE(w.ultimoCalcolo().copiata);
    EXPECT_EQ(count("SELECT COUNT(*) FROM MovCliente WHERE MovCodice = 500"), 1);   // not rebuilt
    EXPECT_EQ(sessione().gyRicalcola, 0);
    w.reject();
    EXPECT_EQ(sessione().gyRicalcola, 1);
}

// A situation opened inside another rebuilds the shared work tables for its
// own client; back in control, the outer one computes its own again.
TEST_F(Finestra, OuterSituationRightAfterAnInnerOne)
{
    sessione().gyChiamante = 11;
    SitCliente esterna;
    esterna.show();
    ASSERT_EQ(esterna.calcoli(), 1);
    const auto propria = righe();
    {
        sessione().glCliCodice = 2;
        SitCliente interna(&esterna);
        interna.show();
        EXPECT_TRUE(interna.ultimoCalcolo().valutata);
        EXPECT_NE(righe(), propria);
        interna.reject();
    }
    esterna.attiva();
    EXPECT_EQ(esterna.calcoli(), 2);
    EXPECT_EQ(righe(), propria);
    EXPECT_EQ(sessione().glCliCodice, 1);
    esterna.attiva();
    EXPECT_EQ(esterna.calcoli(), 2);   // nothing ran meanwhile
    esterna.reject();
}

// A situation with nothing to value says why above its grid, which shows
// empty with its headings (a double click on it leads to a new mandate):
// every mandate of the client in products of class "0", no movement up to
// the end, a client without mandates. A valued situation says nothing.
TEST_F(Finestra, NothingToValueSaysWhyAboveAnEmptyGrid)
{
    cliente({5, QStringLiteral("VERDI LUCA")});
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString atteso;   // empty: the situation lists the client's mandates
    };
    const Caso casi[] = {
        {"valued", [] {}, QString()},
        {"productsToExclude", [] { run("UPDATE TabProdotti SET BuoniCattivi = '0'"); },
         QStringLiteral("NESSUN MANDATO DA VALUTARE: I PRODOTTI DEL CLIENTE SONO DA ESCLUDERE (BUONI/CATTIVI 0)")},
        {"noMovementUpToTheEnd",
         [] {
             sessione().glDataDa = d(1, 1, 2023);
             sessione().glDataA = d(31, 12, 2023);
         },
         QStringLiteral("NESSUN MOVIMENTO DA VALUTARE FINO AL 31/12/2023")},
        {"clientWithoutMandates", [] { sessione().glCliCodice = 5; },
         QStringLiteral("NESSUN MOVIMENTO DA VALUTARE FINO AL 31/12/2024")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        run("UPDATE TabProdotti SET BuoniCattivi = '1'");
        sessione().glCliCodice = 1;
        sessione().glDataDa = d(1, 1);
        sessione().glDataA = d(31, 12);
        sessione().gyChiamante = 11;
        c.prepara();
        SitCliente w;
        w.show();
        ASSERT_EQ(w.calcoli(), 1);
        auto* perche = w.findChild<QLabel*>(QStringLiteral("MsgNienteDaValutare"));
        ASSERT_NE(perche, nullptr);
        EXPECT_TRUE(w.griglia()->isVisible());
        EXPECT_GT(w.modello()->columnCount(), 0) << "no headings";
        EXPECT_TRUE(msgbox_script::shown().empty()) << "a message box: " << msgbox_script::shown().front().text.toStdString();
        if (c.atteso.isEmpty()) {
            EXPECT_FALSE(perche->isVisible()) << perche->text().toStdString();
            EXPECT_GT(w.modello()->rowCount(), 0);
        } else {
            EXPECT_TRUE(perche->isVisible());
            EXPECT_EQ(perche->text().toStdString(), c.atteso.toStdString());
            EXPECT_EQ(w.modello()->rowCount(), 0);
        }
        w.reject();
        msgbox_script::clear();
    }
}

// The situation opened on its own period runs to the last unit value
// (01/12/2024, before today): a period never starts after its end, and the
// movements after the end are told above the grid with the two ways to value
// them, whether the grid lists anything or not. Runs to today when the
// setting UltIndOggi is "N", and says nothing of movements after an end the
// user chose before a later unit value.
TEST_F(Finestra, MovementsAfterTheLastUnitValueAreTold)
{
    const QString ini = dir.filePath(QStringLiteral("Server.ini"));
    percorsi().gsFileIniServer = ini;
    // Client 6: his first deposit after the last unit value.
    cliente({6, QStringLiteral("NERI ADA")});
    mandato("M6", "PAZI", {{6, 0}});
    movimento("M6", "VER", d(15, 12), 900, 90);
    const QString dopo = QStringLiteral(
        "MOVIMENTI DAL %1 NON VALUTATI: LA SITUAZIONE ARRIVA AL 01/12/2024, ULTIMO GIORNO CON INDICI. PER VALUTARLI"
        " INSERIRE GLI INDICI DI UN GIORNO SUCCESSIVO (GESTIONE INDICI) OPPURE IMPOSTARE UltIndOggi=N IN [PARAMETRI]"
        " DI Server.ini");
    struct Caso {
        const char* nome;
        int cliente;
        const char* ultIndOggi;
        int da, a;   // the session's period; 0: the window's own
        const char* periodo;   // as the header shows it
        QString perche, movimentiDopo;
        int righe;   // mandates listed
    };
    const Caso casi[] = {
        {"withdrawalAfterTheEnd", 1, "", 0, 0, "02/01/2024-01/12/2024", QString(), dopo.arg("20/12/2024"), 3},
        {"firstDepositAfterTheEnd", 6, "", 0, 0, "01/12/2024-01/12/2024",
         QStringLiteral("NESSUN MOVIMENTO DA VALUTARE FINO AL 01/12/2024"), dopo.arg("15/12/2024"), 0},
        {"lowerCaseSettingRunsToToday", 6, " n ", 0, 0, "15/12/2024-31/12/2024", QString(), QString(), 1},
        {"endChosenBeforeALaterUnitValue", 1, "", d(1, 1), d(30, 6), "02/01/2024-30/06/2024", QString(), QString(), 3},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("UltIndOggi"), QString::fromLatin1(c.ultIndOggi));
        sessione().glCliCodice = c.cliente;
        sessione().glDataDa = c.da;
        sessione().glDataA = c.a;
        sessione().giPeriodo = 0;
        sessione().gyChiamante = 11;
        SitCliente w;
        w.show();
        ASSERT_EQ(w.calcoli(), 1);
        const auto data = [&w](int primo) {
            return w.campo(primo)->text() + QLatin1Char('/') + w.campo(primo + 1)->text() + QLatin1Char('/')
                   + w.campo(primo + 2)->text();
        };
        EXPECT_EQ((data(3) + QLatin1Char('-') + data(6)).toStdString(), c.periodo);
        auto* perche = w.findChild<QLabel*>(QStringLiteral("MsgNienteDaValutare"));
        auto* seguiti = w.findChild<QLabel*>(QStringLiteral("MsgMovimentiDopo"));
        ASSERT_TRUE(perche && seguiti);
        EXPECT_EQ(perche->isVisible() ? perche->text().toStdString() : std::string(), c.perche.toStdString());
        EXPECT_EQ(seguiti->isVisible() ? seguiti->text().toStdString() : std::string(), c.movimentiDopo.toStdString());
        int mandati = 0;
        for (int r = 0; r < w.modello()->rowCount(); ++r)
            mandati += w.modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato;
        EXPECT_EQ(mandati, c.righe);
        EXPECT_TRUE(msgbox_script::shown().empty()) << msgbox_script::shown().front().text.toStdString();
        w.reject();
        msgbox_script::clear();
    }
}

TEST_F(Finestra, BatchModeValuesAndCloses)
{
    sessione().gyChiamante = 11;
    SitCliente w;
    w.setLpElaBatch(true);
    w.show();
    EXPECT_EQ(w.calcoli(), 1);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
