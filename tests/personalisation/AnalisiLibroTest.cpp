// The run over all clients reading the book's movements once against the
// same run with each client reading his own, over a small generated book
// with limits on mandates, groups and portfolios: every step, every
// client's outcome, the rows the check writes for each client, and what
// the run leaves in its tables are the same.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QRegularExpression>
#include <QSqlRecord>

#include "book/Book.h"
#include "core/LookupFixture.h"
#include "personalisation/AnalisiTuttiClienti.h"
#include "personalisation/LibroCheck.h"
#include "platform/util/Orologio.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

// NULL is written as <null> to keep it apart from an empty string. A query that fails returns an
// empty list, which would compare equal in two runs, so the failure is reported here.
QStringList tabella(const QString& sql, const QVariantList& binds = {})
{
    QStringList out;
    QSqlQuery q = db().query(sql, binds);
    EXPECT_TRUE(q.isActive()) << sql.toStdString() << ": " << db().lastError().toStdString();
    while (q.next()) {
        QStringList campi;
        for (int i = 0; i < q.record().count(); ++i)
            campi << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << campi.join(QLatin1Char('|'));
    }
    return out;
}

// The first three values are eseguito, conMovimenti and the first of esiti. The pattern at the end
// of the comparison test relies on that order, so new fields belong after them.
QString esito(const EsitoControllo& e)
{
    QStringList c{QString::number(e.eseguito), QString::number(e.conMovimenti)};
    for (int v : e.esiti)
        c << QString::number(v);
    // Seventeen significant digits are enough to tell any two different doubles apart, so the text
    // comparison is exact and hides no rounding difference.
    for (double v : {e.investito, e.saldo, e.versato, e.percentuale, e.limiteMin, e.limiteMax, e.fuoriInvestito,
                     e.fuoriSaldo})
        c << QString::number(v, 'g', 17);
    c << QString::number(e.gruppi) << QString::number(e.righeGruppo) << QString::number(e.clienteInLista)
      << QString::number(e.mostra) << e.fuori.investito << e.fuori.saldo << e.fuori.differenza
      << e.fuori.percentuale << e.totale.investito << e.totale.saldo << e.totale.percentuale
      << QString::number(e.saldoZero) << e.messaggi.join(QLatin1Char(';')) << e.esito.testo();
    return c.join(QLatin1Char(' '));
}

class AnalisiLibro : public LookupDb
{
public:
    // Today's date is fixed so that nothing depends on the day the test runs, and the book ends on
    // a known day from which the cases count back. The limits vary by remainders of rowid or
    // client code, which makes them repeatable yet different: Cointestatari row 7 gets -6 + 2 * 2
    // = -2 to 2 + 7 = 9.
    void SetUp() override
    {
        LookupDb::SetUp();
        fissaOggi(QDate(2026, 2, 15));
        dim = book::Dimensioni::piccolo();
        dim.fine = test::d(31, 12, 2025);
        QString errore;
        ASSERT_TRUE(book::genera(db(), dim, &r, &errore)) << errore.toStdString();
        // Limits of every mandate held in person, some tight, some wide,
        // with adjustment thresholds; of the groups of every third client;
        // of every client's portfolio.
        run("INSERT OR IGNORE INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin,"
            " PpPercAlcMax, PpAdeguaMin) SELECT CoCliente, CoMandato, -6 + (rowid % 5) * 2, 2 + rowid % 9, rowid % 3,"
            " 15 + (rowid % 4) * 10, (rowid % 3) * 1.5 FROM Cointestatari WHERE CoIntestato < 1");
        // Group limits share the table with mandate limits, keyed by three blanks and the group
        // code. Each client whose code divides by 3 gets one row per group; client 6 gets -4 to 3
        // + 1 = 4.
        run("INSERT OR IGNORE INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin,"
            " PpPercAlcMax) SELECT CliCodice, '   ' || GrpCodice, -4, 3 + CliCodice % 5, 0, 40 FROM Clienti, TabGruppi"
            " WHERE CliCodice % 3 = 0");
        // The key of three blanks and z holds the limits of the whole portfolio. Client 7 gets -5
        // + 3 = -2 to 4 + 1 = 5, with threshold 1.
        run("INSERT OR IGNORE INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpAdeguaMin)"
            " SELECT CliCodice, '   z', -5 + CliCodice % 4, 4 + CliCodice % 6, CliCodice % 2 FROM Clienti");
        // The starting limits are set aside because PersPortafoglio is also among the tables
        // compared after a run; corsa puts them back before each one.
        run("DROP TABLE IF EXISTS LimitiPrima");
        run("CREATE TABLE LimitiPrima AS SELECT * FROM PersPortafoglio");
    }
    void TearDown() override
    {
        // The null date undoes the fixed day, which would otherwise carry over to later tests.
        fissaOggi(QDate());
        LookupDb::TearDown();
    }

    // One run, with its steps and each client's check as lines.
    QStringList corsa(const OpzioniCheck& base, AnalisiTuttiClienti::Motore m, int* libri)
    {
        // Both runs must start from the same limits, or a change left by the first would show up
        // as a difference in the second.
        run("DELETE FROM PersPortafoglio");
        run("INSERT INTO PersPortafoglio SELECT * FROM LimitiPrima");
        QStringList out;
        // The original function is copied before being replaced; a wrapper calling
        // m.controllaCliente itself would call itself without end.
        auto controlla = m.controllaCliente;
        m.controllaCliente = [&out, controlla](const OpzioniCheck& o) {
            const EsitoControllo e = controlla(o);
            out << QStringLiteral("controllo %1: ").arg(o.cliente) + esito(e);
            // The rows are read straight after the check, before the next client's check can
            // change them. WWkPersCli is taken whole, ChkVarSaldi only for this client.
            out << tabella(QStringLiteral("SELECT * FROM WWkPersCli ORDER BY rowid"));
            out << tabella(QStringLiteral("SELECT * FROM ChkVarSaldi WHERE Cliente = ? ORDER BY rowid"), {o.cliente});
            return e;
        };
        // An engine without leggiLibro is left as it is, so it adds nothing to libri. With one,
        // only reads that return a book are counted.
        if (m.leggiLibro) {
            auto leggi = m.leggiLibro;
            m.leggiLibro = [leggi, libri](const OpzioniMovimentiCheck& o, const QVector<int>& clienti) {
                auto l = leggi(o, clienti);
                if (l)
                    ++*libri;
                return l;
            };
        }
        {
            // The run lives in its own block so that it is destroyed, and its open batch closed,
            // before the final tables are read.
            AnalisiTuttiClienti a(base, m);
            const Esito e = a.avvia();
            EXPECT_TRUE(e.ok) << e.testo().toStdString();
            while (a.inCorso()) {
                const PassoAnalisi p = a.prossimo();
                out << QStringLiteral("passo %1 %2 %3 %4").arg(p.numero).arg(p.cliente).arg(p.messaggi.join(';'),
                                                                                         p.esito.testo());
            }
        }
        // Ordering by rowid makes the order of insertion part of the comparison for the movements.
        out << tabella(QStringLiteral("SELECT * FROM CliCkPersCli ORDER BY CliCodice"));
        out << tabella(QStringLiteral("SELECT * FROM MovCkPersCli ORDER BY rowid"));
        out << tabella(QStringLiteral("SELECT * FROM PersPortafoglio ORDER BY PpCliente, PpMandato"));
        return out;
    }

    // dim.fine is the last day of the generated book; the periods of both tests are counted back
    // from it.
    book::Dimensioni dim;
    book::Riepilogo r;
};

TEST_F(AnalisiLibro, OneReadOfTheBookGivesWhatEachClientsOwnReadsGive)
{
    struct Caso {
        const char* nome;
        int inizioIndietro;   // start = end - this many days; -1: the whole history
        int primaDellaFine;   // valuation day = end - this many days
        bool cointestati, netto, rendimenti, adegua, scostamento, verificaAlloc, analisiTutti;
    };
    // The cases cover the whole history, periods that need opening rows, and valuation days before
    // the end of the book, so that later movements must be left out.
    const Caso casi[] = {
        {"intera-storia", -1, 0, false, true, false, false, false, false, false},
        {"periodo-con-aperture", 700, 0, true, false, false, false, false, true, true},
        {"rendimenti-adeguamento", -1, 200, false, true, true, true, true, false, false},
        {"anno-cointestati-adeguamento", 365, 30, true, true, false, true, false, true, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        OpzioniCheck o;
        o.dataA = dim.fine - c.primaDellaFine;
        // Both dates count back from the end of the book, not from each other: 365 and 30 give a
        // period of 335 days.
        o.dataDa = c.inizioIndietro < 0 ? 2 : dim.fine - c.inizioIndietro;
        o.cointestati = c.cointestati;
        o.netto = c.netto;
        o.tipoPerformance = !c.rendimenti;
        o.conAdeguamento = c.adegua;
        o.adegua = c.adegua;
        o.scostamentoSaldo = c.scostamento;
        o.scostVarzInf = 1;
        o.scostVarzSup = 2;
        o.varSaldoMin = -3;
        o.varSaldoMax = 3;
        o.verificaAlloc = c.verificaAlloc;
        o.analisiTutti = c.analisiTutti;
        // Closed mandates are shown just in the two cases that include joint holders.
        o.vediChiusi = c.cointestati;
        // One counter serves both runs, so the expected 1 also shows that the client-by-client run
        // never read the whole book.
        int libri = 0;
        const QStringList perCliente = corsa(o, AnalisiTuttiClienti::motoreClientePerCliente(), &libri);
        const QStringList unaLettura = corsa(o, AnalisiTuttiClienti::motorePredefinito(), &libri);
        EXPECT_EQ(libri, 1) << "the book was read once for the run";
        // The sizes must match before the loop, which uses one index for both lists.
        ASSERT_EQ(unaLettura.size(), perCliente.size());
        for (qsizetype i = 0; i < perCliente.size(); ++i)
            EXPECT_EQ(unaLettura[i], perCliente[i]) << "line " << i;
        // Not vacuous: many clients checked, with rows outside their limits.
        EXPECT_GT(perCliente.filter(QStringLiteral("passo ")).size(), 30);
        // This matches checks that were carried out, had movements and have a first outcome other
        // than zero.
        EXPECT_GT(perCliente.filter(QRegularExpression(QStringLiteral("^controllo \\d+: 1 1 [1-9]"))).size(), 5);
    }
}

// The book read gives a client the rows his own reads give, and leaves to
// them what it cannot tell: a client with movements before the period
// needs his opening rows worked out.
TEST_F(AnalisiLibro, TheBookReadKnowsWhichClientsNeedTheirOpeningRows)
{
    const QVector<int> clienti{1, 2, 3};
    OpzioniLibroCheck o;
    o.dataA = dim.fine;
    o.tabMovimenti = QStringLiteral("Movimenti");
    // With the period starting at day 2 no movement comes before it, so no client should need
    // opening rows.
    o.dataDa = o.taglio = 2;
    const LibroCheck intera(o, clienti);
    o.dataDa = o.taglio = dim.fine - 400;
    const LibroCheck anno(o, clienti);
    int conMovimenti = 0;
    for (int c : clienti) {
        EXPECT_FALSE(intera.conAperture(c));
        QVector<MovimentoCopia> periodo, portafoglio;
        QVector<double> date;
        ASSERT_TRUE(intera.righe(c, periodo, date, portafoglio));
        // The dates run parallel to the period rows, one for each.
        EXPECT_EQ(periodo.size(), date.size());
        if (!periodo.isEmpty()) {
            ++conMovimenti;
            // This relies on the generated book: a client with any movement must have one more
            // than 400 days before its end. A shorter book would break the test, not the code.
            EXPECT_TRUE(anno.conAperture(c)) << c;
        }
    }
    EXPECT_GT(conMovimenti, 0);
    EXPECT_FALSE(intera.contiene(99999));
    // For a client outside the read the answer is the cautious one, that opening rows are needed,
    // which sends him to his own reads.
    EXPECT_TRUE(intera.conAperture(99999));
}

} // namespace
