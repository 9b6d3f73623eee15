// The situation moved to a co-holder (picked in its co-holder list) lists,
// beside his own mandates, those he holds jointly under another holder.
// Each of them carries its whole position, as the holder's own situation
// does: over the same period and at the same day, a mandate held jointly
// reads the same row in both (balance, units, deposits, withdrawals and
// transfers, net and gross), whether it has movements before the period or
// not, and in a listed product (vitariv) whose movements after a recent end
// are copied too. So do its movements by good/bad class, the copy the
// good/bad print of the view makes. Over the test book and over the demo
// its command writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

#include "book/Book.h"
#include "core/Impostazioni.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "situation/CicloSituazione.h"
#include "situation/MovimentiBC.h"
#include "situation/ui/ContestiSessione.h"

using namespace vestra;

namespace {

// A mandate held jointly: its real holder and the co-holder, and the days
// of its movements.
struct Cointestato {
    QString mandato;
    int titolare = 0, cointestatario = 0;
    std::vector<int> giorni;
};

class VistaCointestatario : public test::LookupDb
{
public:
    std::vector<Cointestato> cointestati()
    {
        std::vector<Cointestato> out;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT CoMandato, CoIntestato, CoCliente FROM Cointestatari WHERE CoIntestato > 0"
            " AND CoIntestato <> CoCliente AND CoMandato IN (SELECT MovMandato FROM Movimenti)"
            " ORDER BY CoMandato, CoCliente"));
        while (q.next()) {
            Cointestato c{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), {}};
            QSqlQuery g = db().query(
                QStringLiteral("SELECT DISTINCT CAST(MovData AS INTEGER) FROM Movimenti WHERE MovMandato = ?"
                               " ORDER BY 1"),
                {c.mandato});
            while (g.next())
                c.giorni.push_back(g.value(0).toInt());
            out.push_back(c);
        }
        return out;
    }

    // The mandate's row in the situation of `cliente` over [dataDa, dataA];
    // the co-holder view of him when `cointestatario`.
    static QString riga(const QString& mandato, int cliente, bool cointestatario, int dataDa, int dataA)
    {
        RichiestaSituazione r;
        r.cliente = cliente;
        r.cointestatario = cointestatario ? cliente : 0;
        r.periodoLibero = false;
        r.periodo.dataDa = r.periodo.dataSaldoIniziale = dataDa;
        r.periodo.dataA = dataA;
        r.oggi = oggiGiorno();
        StatoRatei ratei;
        const EsitoSituazione e = CalcolaSituazioneCorrente(r, ratei);
        if (!e.valutata)
            return QStringLiteral("not valued");
        QSqlQuery q = db().query(
            QStringLiteral("SELECT FinSaldo, FinQuote, FinVLordo, FinVNetto, FinPLordo, FinPNetto, FinTLordP,"
                           " FinTNettP, FinTLordN, FinTNettN FROM MovimentiFinti WHERE FinMandato = ?"),
            {mandato});
        if (!q.next())
            return QStringLiteral("not listed");
        QStringList cifre;
        const char* nomi[] = {"saldo", "quote", "versLordo", "versNetto", "prelLordo", "prelNetto",
                              "trasfLordoPiu", "trasfNettoPiu", "trasfLordoMeno", "trasfNettoMeno"};
        for (int i = 0; i < 10; ++i)
            cifre << QStringLiteral("%1 %2").arg(QString::fromLatin1(nomi[i])).arg(q.value(i).toDouble(), 0, 'f',
                                                                                   i == 1 ? 3 : 2);
        return cifre.join(QStringLiteral(", "));
    }

    // The mandate's movements by good/bad class (MovMovBC) over [dataDa,
    // dataA] for `cliente`, the co-holder view of him when `cointestatario`:
    // each row but its code (opening rows are made up under codes of their
    // own), in order.
    static QStringList movimentiBC(const QString& mandato, int cliente, bool cointestatario, int dataDa, int dataA)
    {
        ContestoMovMovBC c = contestoMovMovBCCorrente();
        c.cliente = cliente;
        c.cointestatario = cointestatario ? cliente : 0;
        const EsitoMovMovBC e = CalcolaMovMovBC(dataDa, dataA, c);
        if (!e.ok())
            return {QStringLiteral("failed: ") + e.esito.testo()};
        QStringList righe;
        QSqlQuery q = db().query(
            QStringLiteral("SELECT CAST(MovData AS INTEGER), MovCausale, MovImporto, MovQuote, MovSpese,"
                           " MovCommissioni, MovDataBc FROM MovMovBC WHERE MovMandato = ?"
                           " ORDER BY MovData, MovCausale, MovImporto, MovQuote"),
            {mandato});
        while (q.next()) {
            QStringList celle;
            for (int i = 0; i < 7; ++i)
                celle << q.value(i).toString();
            righe << celle.join(QLatin1Char('|'));
        }
        return righe;
    }

    // Every jointly held mandate, in both views and over two periods: one
    // that starts after some of its movements, one that starts with them.
    void concordano(int dataA)
    {
        const std::vector<Cointestato> elenco = cointestati();
        ASSERT_FALSE(elenco.empty()) << "no mandate held jointly";
        int conMovimentiPrima = 0, conMovimentiBC = 0;
        for (const char* vista : {"N", "L"}) {
            sessione().gsNettoLordo = QString::fromLatin1(vista);
            for (const Cointestato& c : elenco) {
                std::vector<int> inizi{c.giorni.front()};
                if (c.giorni.size() > 1 && c.giorni[c.giorni.size() / 2] <= dataA) {
                    inizi.push_back(c.giorni[c.giorni.size() / 2]);
                    ++conMovimentiPrima;
                }
                for (int dataDa : inizi) {
                    SCOPED_TRACE(QStringLiteral("mandate %1 of %2, co-holder %3, %4 view, from %5 to %6")
                                     .arg(c.mandato).arg(c.titolare).arg(c.cointestatario)
                                     .arg(QString::fromLatin1(vista)).arg(dataDa).arg(dataA)
                                     .toStdString());
                    const QString delTitolare = riga(c.mandato, c.titolare, false, dataDa, dataA);
                    EXPECT_EQ(riga(c.mandato, c.cointestatario, true, dataDa, dataA).toStdString(),
                              delTitolare.toStdString());
                    if (QLatin1String(vista) != QLatin1String("N"))
                        continue;
                    const QStringList bcTitolare = movimentiBC(c.mandato, c.titolare, false, dataDa, dataA);
                    conMovimentiBC += bcTitolare.isEmpty() ? 0 : 1;
                    EXPECT_EQ(movimentiBC(c.mandato, c.cointestatario, true, dataDa, dataA).join('\n').toStdString(),
                              bcTitolare.join('\n').toStdString())
                        << "movements by good/bad class";
                }
            }
        }
        EXPECT_GT(conMovimentiPrima, 0) << "no period starts after a joint mandate's movements";
        EXPECT_GT(conMovimentiBC, 0) << "no joint mandate has movements by good/bad class";
    }

    // The book the program's own tests open (tests/app), with its two
    // currencies and unit values of every few days; its last day.
    static int libroDiProva()
    {
        book::Dimensioni dim;
        dim.clienti = 8;
        dim.mandati = 40;
        dim.movimenti = 600;
        dim.prodotti = 24;
        dim.cifreProdotto = 3;
        dim.dateIndici = 120;
        dim.monete = 2;
        dim.giorniCambi = 400;
        dim.squadre = 1;
        dim.fine = test::d(31, 12, 2025);
        dim.mandatiClientePesante = 8;
        dim.movimentiClientePesante = 120;
        dim.anniClientePesante = 3;
        QString errore;
        EXPECT_TRUE(book::genera(db(), dim, nullptr, &errore)) << errore.toStdString();
        return dim.fine;
    }
};

TEST_F(VistaCointestatario, EveryJointMandateOfTheTestBookReadsAsInItsHoldersSituation)
{
    const int fine = libroDiProva();
    ASSERT_FALSE(HasFailure());
    fissaOggi(QDate(2025, 12, 31));
    concordano(fine);
    fissaOggi(QDate());
}

// The products of the jointly held mandates listed as policies (vitariv)
// and a period that ends within 30 days of today, with movements after its
// end: each view copies those movements of every mandate it lists, a
// mandate held jointly under another holder included.
TEST_F(VistaCointestatario, EveryJointMandateInAListedProductReadsAsInItsHoldersSituationAfterARecentEnd)
{
    libroDiProva();
    ASSERT_FALSE(HasFailure());
    const std::vector<Cointestato> elenco = cointestati();
    ASSERT_FALSE(elenco.empty()) << "no mandate held jointly";
    QString elencati;
    std::vector<int> giorni;
    for (const Cointestato& c : elenco) {
        elencati += db().scalar(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"), {c.mandato})
                        .toString()
                        .trimmed()
                    + QLatin1Char('|');
        giorni.insert(giorni.end(), c.giorni.begin(), c.giorni.end());
    }
    modificaImpostazioni().gsVitaRiv = elencati;
    // The end halfway through the joint mandates' movements, today 30 days
    // after it.
    std::sort(giorni.begin(), giorni.end());
    const int fine = giorni[giorni.size() / 2];
    int conMovimentiDopo = 0;
    for (const Cointestato& c : elenco)
        if (c.giorni.front() <= fine && c.giorni.back() > fine)
            ++conMovimentiDopo;
    ASSERT_GT(conMovimentiDopo, 0) << "no joint mandate moves both before and after the end";
    fissaOggi(dateFromDayNumber(fine + 30));
    concordano(fine);
    fissaOggi(QDate());
}

#if defined(VESTRA_MKDEMO)

// The demo as its command writes it today.
TEST_F(VistaCointestatario, EveryJointMandateOfTheDemoReadsAsInItsHoldersSituation)
{
    QTemporaryDir demo;
    ASSERT_TRUE(demo.isValid());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VESTRA_MKDEMO), {demo.filePath(QStringLiteral("demo")), demo.filePath(QStringLiteral("programma"))});
    ASSERT_TRUE(p.waitForFinished(240000)) << "the demo writer did not end";
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    db().close();
    for (const char* file : {"DatiDV.mdb", "IndiciDV.mdb"})
        ASSERT_TRUE(QFile::remove(dir.filePath(QString::fromLatin1(file))));
    ASSERT_TRUE(QFile::copy(demo.filePath(QStringLiteral("demo/DEMO/DatiDV.mdb")), dir.filePath(QStringLiteral("DatiDV.mdb"))));
    ASSERT_TRUE(QFile::copy(demo.filePath(QStringLiteral("demo/IndiciDV.mdb")), dir.filePath(QStringLiteral("IndiciDV.mdb"))));
    LookupDb::SetUp();
    concordano(oggiGiorno());
}

#endif

} // namespace
