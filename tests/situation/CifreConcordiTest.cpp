// One figure everywhere: over the demo book and a book with many foreign
// products, every client at two dates (the second before one currency has
// any rate), in the net view and in the gross one, the balance of each mandate and the client's total agree to
// the cent between the situation's rows and total, the check's rows and
// total, the per-client limits window's rows and total, the statement's
// rows and total, and the balances export's product lines and header;
// closed mandates included.
#include <gtest/gtest.h>

#include <QDate>
#include <QMap>
#include <QSqlQuery>
#include <cmath>

#include "services/ui/SaldiInizialiUi.h"
#include "book/Book.h"
#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "core/lookups/Indici.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "personalisation/ControlloCliente.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/OpzioniCheck.h"
#include "personalisation/PortafoglioPers.h"
#include "platform/util/Orologio.h"
#include "situation/CicloSituazione.h"
#include "situation/EsportaSaldi.h"
#include "situation/EsportaSaldiCsv.h"
#include "situation/StampaSituazione.h"
#include "situation/ui/ContestiSessione.h"

using namespace vestra;

namespace {

using Cifre = QMap<QString, double>;   // mandate (or product) -> balance

class CifreConcordi : public test::LookupDb
{
public:
    // The book as the demo writes it: open mandates (a blank closed flag),
    // classes that fit the categories, one currency without early rates.
    void libro(book::Dimensioni dim)
    {
        dim.fine = fine;
        dim.classiDaCategoria = true;
        dim.giorniCambiUltimaMoneta = 200;
        QString errore;
        ASSERT_TRUE(book::genera(db(), dim, &riepilogo, &errore)) << errore.toStdString();
        run("UPDATE Mandati SET ManChiuso = ' '");
        // Every client personalised, so that the check takes each one.
        run("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpOut)"
            " SELECT CliCodice, '   z', -5, 5, ' ' FROM Clienti");
        ASSERT_TRUE(RicreaElencoClientiPers().ok);
        fissaOggi(dateFromDayNumber(fine));
        sessione().gsNettoLordo = QStringLiteral("N");
    }

    static Cifre righe(const QString& sql, const QVariantList& binds = {})
    {
        Cifre c;
        QSqlQuery q = db().query(sql, binds);
        EXPECT_TRUE(q.isActive()) << sql.toStdString();
        while (q.next())
            c[q.value(0).toString()] += q.value(1).toDouble();
        return c;
    }
    static double totale(const Cifre& c)
    {
        double t = 0;
        for (double v : c)
            t += v;
        return t;
    }
    static double numeroCsv(const QString& testo, const QString& dopo)
    {
        const int i = testo.indexOf(dopo);
        if (i < 0)
            return std::nan("");
        QString n = testo.mid(i + dopo.size()).section(QLatin1Char(';'), 0, 0);
        n.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        return n.toDouble();
    }
    // Same mandates with a balance, same balances to the cent.
    static void uguali(const Cifre& attese, const Cifre& viste, const char* dove, int cliente, int data)
    {
        QStringList chiavi = attese.keys() + viste.keys();
        chiavi.removeDuplicates();
        for (const QString& k : chiavi)
            EXPECT_NEAR(viste.value(k), attese.value(k), 0.005)
                << dove << ": client " << cliente << " on " << data << ", " << k.toStdString();
    }

    void confronta(int cliente, int dataDa, int dataA)
    {
        // The situation: its rows (the valued mandates of a class above "0")
        // and its total.
        RichiestaSituazione r;
        r.cliente = cliente;
        r.periodo.dataDa = r.periodo.dataSaldoIniziale = dataDa;
        r.periodo.dataA = dataA;
        r.oggi = fine;
        StatoRatei ratei;
        const EsitoSituazione e = CalcolaSituazioneCorrente(r, ratei);
        ASSERT_TRUE(e.valutata) << cliente;
        const Cifre situazione = righe(QStringLiteral("SELECT FinMandato, FinSaldo FROM MovimentiFinti"
                                                      " WHERE FinBuoniCattivi > '0'"));
        const double totSituazione = e.valutazione.saldoClassi;
        EXPECT_NEAR(totale(situazione), totSituazione, 0.005) << cliente;
        chiusiTenuti += count("SELECT COUNT(*) FROM MovimentiFinti INNER JOIN Mandati ON ManMandato = FinMandato"
                              " WHERE ManChiuso = 'S' AND FinSaldo > 0");

        // The statement printed from it.
        CacheIndici cache{OpzioniIndici()};
        ContestoStampaSituazione cs;
        cs.codiceTesto = QString::number(cliente);
        cs.dataInizio = dataDa;
        cs.dataSituazione = dataA;
        cs.dataUltimoMovimento = dataA;
        cs.totali.saldo = totSituazione;
        cs.categorie = e.griglia.categorie;
        cs.classi = e.griglia.classi;
        cs.totaliClassi = e.riepilogo.classi;
        cs.gruppi = e.riepilogo.gruppi;
        cs.nettoLordo = sessione().gsNettoLordo;
        cs.lordo = !netto;
        cs.cache = &cache;
        const EsitoStampaSituazione st = PreparaStampaSituazione(cs);
        ASSERT_TRUE(st.esito.ok) << st.esito.testo().toStdString();
        uguali(situazione, righe(QStringLiteral("SELECT CCampo2, CNumero4 FROM PrtCorpo")), "statement", cliente,
               dataA);

        // The balances export: product lines and the header's total.
        Cifre perProdotto;
        for (auto it = situazione.cbegin(); it != situazione.cend(); ++it)
            perProdotto[db().scalar(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"),
                                    {it.key()}).toString()] += it.value();
        OpzioniSaldiProdotti os;
        os.dataInizio = dataDa;
        os.dataSituazione = dataA;
        os.dataPrimoMovimento = dataDa;
        const std::vector<RigaAggregatoSaldi> aggregato = AggregatoSaldi(!netto);
        const SaldiProdotti sp = PreparaSaldiProdotti(aggregato, os);
        Cifre linee;
        for (const SaldoProdotto& p : sp.prodotti)
            linee[p.codice] += p.saldo;
        uguali(perProdotto, linee, "export lines", cliente, dataA);
        OpzioniTotaliSaldi ot;
        ot.saldi = opzioniSaldiInizialiCorrenti();
        ot.dataA = dataA;
        ot.saldoSituazione = totSituazione;
        const TotaliSaldi testa = TotaliSaldiAllaData(2, ot);
        ASSERT_TRUE(testa.esito.ok) << testa.esito.testo().toStdString();
        EXPECT_NEAR(numeroCsv(testa.testo, QStringLiteral("Saldo Totale;;")), totale(linee), 0.005) << cliente;

        // The check of the client.
        OpzioniCheck oc;
        oc.saldi = opzioniSaldiInizialiCorrenti();
        oc.cliente = cliente;
        oc.dataDa = dataDa;
        oc.dataA = dataA;
        oc.netto = netto;
        const EsitoPreparazioneCheck p = PreparaMovimentiCliente(oc.movimenti());
        ASSERT_TRUE(p.ok()) << p.esito.messaggio.toStdString();
        const EsitoControllo ck = ControllaPersCliente(oc);
        ASSERT_TRUE(ck.esito.ok) << ck.esito.testo().toStdString();
        uguali(situazione, righe(QStringLiteral("SELECT WkMandato, WkSaldo FROM WWkPersCli"
                                                " WHERE substr(WkMandato, 1, 3) <> '   '")),
               "check", cliente, dataA);
        EXPECT_NEAR(db().scalar(QStringLiteral("SELECT WkSaldo FROM WWkPersCli WHERE WkMandato = '   z'")).toDouble(),
                    totSituazione, 0.005)
            << "check total: client " << cliente << " on " << dataA;

        // The per-client limits window.
        OpzioniPortafoglioPers op;
        op.saldi = opzioniSaldiInizialiCorrenti();
        op.cliente = cliente;
        op.dataDa = dataDa;
        op.dataA = dataA;
        op.netto = netto;
        const EsitoPortafoglioPers pp = CalcolaPortafoglioPers(op);
        ASSERT_TRUE(pp.esito.ok) << pp.esito.testo().toStdString();
        uguali(situazione, righe(QStringLiteral("SELECT WkMandato, WkSaldo FROM WkPersPortafoglio"
                                                " WHERE substr(WkMandato, 1, 3) <> '   '")),
               "limits window", cliente, dataA);
        EXPECT_NEAR(
            db().scalar(QStringLiteral("SELECT WkSaldo FROM WkPersPortafoglio WHERE WkMandato = '   z'")).toDouble(),
            totSituazione, 0.005)
            << "limits total: client " << cliente << " on " << dataA;
    }

    void tuttiIClienti()
    {
        for (const bool n : {true, false}) {
            SCOPED_TRACE(n ? "net view" : "gross view");
            netto = n;
            sessione().gsNettoLordo = n ? QStringLiteral("N") : QStringLiteral("L");
            // Today's end, and one before the last currency has a rate.
            for (int dataA : {fine, fine - 300})
                for (int c = 1; c <= riepilogo.clienti; ++c) {
                    confronta(c, dataA - 365, dataA);
                    if (HasFatalFailure())
                        return;
                }
        }
    }

    const int fine = test::d(31, 12, 2025);
    book::Riepilogo riepilogo;
    bool netto = true;
    int chiusiTenuti = 0;   // situation rows of closed mandates still holding something
};

TEST_F(CifreConcordi, DemoBook)
{
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.cifreProdotto = 3;
    libro(dim);
    tuttiIClienti();
}

// A closed mandate still holding units is money held: every screen shows
// and counts it alike.
TEST_F(CifreConcordi, DemoBookWithClosedMandates)
{
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.cifreProdotto = 3;
    libro(dim);
    run("UPDATE Mandati SET ManChiuso = 'S' WHERE rowid % 3 = 0");
    tuttiIClienti();
    EXPECT_GT(chiusiTenuti, 0);
}

TEST_F(CifreConcordi, BookWithManyForeignProducts)
{
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.seme = 77;
    dim.clienti = 25;
    dim.mandati = 100;
    dim.movimenti = 2500;
    dim.monete = 8;
    dim.quotaEstere = 0.5;
    libro(dim);
    tuttiIClienti();
}

} // namespace
