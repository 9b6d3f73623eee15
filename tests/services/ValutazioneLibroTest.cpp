// Every client of a small seeded book, valued under several option sets,
// against a stored reference of the results: the nine totals, the read
// counts and dates, every mandate's figures, the flows and the rate. The
// reference was written by an earlier, simpler form of the engine (one
// look-up per mandate, no per-pass caches, flows discounted one by one);
// any change of the engine that alters a figure shows here.
//
// VESTRA_RIGENERA_RIFERIMENTO=1 rewrites the reference instead of checking it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <cmath>

#include "book/Book.h"
#include "vestra/BuildInfo.h"
#include "core/LookupFixture.h"
#include "platform/util/Orologio.h"
#include "services/valuation/Valutazione.h"
#include "services/valuation/ValutazioneClienti.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

const char* const kRiferimento = VESTRA_SOURCE_DIR "/tests/services/data/valutazione_libro_piccolo.txt";

struct Caso {
    const char* nome;
    int inizioIndietro;     // start = end - this many days; -1: from the first movement
    int oltreFine;          // valuation date = end + this many days
    bool netto, cointestazioni, chiusi;
    int saldoIniOggi;
    const char* filtro;
    int dataA;              // days after the end; 0: none
};

const Caso kCasi[] = {
    {"intero-netto", -1, 0, true, false, false, 0, "", 0},
    {"anno-lordo-cointestati", 365, 40, false, true, false, 1, "", 0},
    {"fondi-chiusi", -1, 0, true, false, true, 0, "FONDI", 0},
    {"tre-anni-tutto-dataA", 3 * 365, 60, true, true, false, 0, "TUTTO", 20},
    {"polizze-lordo", 700, 0, false, false, false, 0, "POLIZ", 0},
};

QString n(double v) { return QString::number(v, 'g', 17); }

// One client's results as text lines, the form the reference holds.
QStringList righe(const Caso& c, int cliente, const EsitoValutazione& e)
{
    QStringList out;
    const TotaliTir& t = e.totali;
    QStringList campi{QStringLiteral("C"), QString::fromLatin1(c.nome), QString::number(cliente),
                      QString::number(e.ok), QString::number(e.righe), QString::number(e.dataInizio),
                      QString::number(e.dataValutazione), QString::number(e.segno)};
    for (double v : {t.versato, t.prelevato, t.trasferitoP, t.trasferitoN, t.saldo, t.valore, t.riferimento,
                     t.base, t.altro})
        campi << n(v);
    double somma = 0, momento = 0;
    for (int i = 1; i <= e.flussi.count(); ++i) {
        somma += e.flussi.importo(i);
        momento += e.flussi.importo(i) * e.flussi.giorno(i);
    }
    campi << QString::number(e.flussi.count()) << n(somma) << n(momento) << n(e.tir);
    out << campi.join(QLatin1Char(' '));
    for (const MandatoValutato& m : e.mandati) {
        QStringList f{QStringLiteral("M"), m.mandato, m.prodotto, m.moneta};
        for (double v : {m.quotePrima, m.quote, m.sommaPlusMinusPrima, m.sommaPlusMinus, m.cedole, m.versatoLordo,
                         m.versatoNetto, m.prelevatoLordo, m.prelevatoNetto, m.trasferitoPLordo, m.trasferitoPNetto,
                         m.trasferitoNLordo, m.trasferitoNNetto, m.saldoIniziale, m.saldo, m.investitoEffettivo,
                         m.baseCalcoloPerc, m.plusMinus})
            f << n(v);
        f << QString::number(m.origine) << QString::number(m.tenuto);
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

TEST_F(LookupDb, SeededBookMatchesTheStoredReference)
{
    fissaOggi(QDate(2026, 2, 15));
    book::Dimensioni dim = book::Dimensioni::piccolo();
    dim.fine = test::d(31, 12, 2025);
    book::Riepilogo r;
    QString errore;
    ASSERT_TRUE(book::genera(db(), dim, &r, &errore)) << errore.toStdString();

    // Each client on its own, the whole book as one pass (shared caches,
    // one transaction), and the whole book in one read of the movements
    // (with and without the pass): the same lines.
    QStringList ottenute, inUnaPassata, inUnaLettura, inUnaLetturaPassata;
    std::vector<int> clienti;
    for (int cliente = 1; cliente <= r.clienti + r.squadre; ++cliente)
        clienti.push_back(cliente);
    for (const Caso& c : kCasi) {
        PassataValutazione passata;
        ASSERT_TRUE(passata.apriTransazione());
        OpzioniValutazione o;
        for (int cliente = 1; cliente <= r.clienti + r.squadre; ++cliente) {
            o.cliente = cliente;
            o.netto = c.netto;
            o.cointestazioni = c.cointestazioni;
            o.mandatiChiusi = c.chiusi;
            o.saldoIniOggi = c.saldoIniOggi;
            o.filtroTipoEC = QString::fromLatin1(c.filtro);
            o.dataA = c.dataA ? dim.fine + c.dataA : 0;
            const int inizio = c.inizioIndietro < 0 ? 0 : dim.fine - c.inizioIndietro;
            const EsitoValutazione e = valutaCliente(inizio, dim.fine + c.oltreFine, o);
            ASSERT_TRUE(e.ok) << c.nome << " " << cliente << ": " << e.errore.toStdString();
            ottenute << righe(c, cliente, e);
            inUnaPassata << righe(c, cliente, valutaCliente(inizio, dim.fine + c.oltreFine, o, &passata));
        }
        const int inizio = c.inizioIndietro < 0 ? 0 : dim.fine - c.inizioIndietro;
        valutaClienti(inizio, dim.fine + c.oltreFine, o, clienti, [&](size_t k, EsitoValutazione&& e) {
            inUnaLetturaPassata << righe(c, clienti[k], e);
        }, &passata);
        ASSERT_TRUE(passata.chiudiTransazione());
        valutaClienti(inizio, dim.fine + c.oltreFine, o, clienti, [&](size_t k, EsitoValutazione&& e) {
            inUnaLettura << righe(c, clienti[k], e);
        });
    }
    EXPECT_EQ(inUnaPassata, ottenute);
    EXPECT_EQ(inUnaLettura, ottenute);
    EXPECT_EQ(inUnaLetturaPassata, ottenute);
    fissaOggi(QDate());

    if (qEnvironmentVariableIntValue("VESTRA_RIGENERA_RIFERIMENTO") == 1) {
        QFile f(QString::fromUtf8(kRiferimento));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        QTextStream s(&f);
        for (const QString& l : ottenute)
            s << l << '\n';
        GTEST_SKIP() << "reference rewritten";
    }

    QFile f(QString::fromUtf8(kRiferimento));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << kRiferimento;
    QStringList attese;
    QTextStream s(&f);
    while (!s.atEnd())
        attese << s.readLine();
    ASSERT_EQ(ottenute.size(), attese.size());
    int mandatiTenuti = 0, conTasso = 0;
    for (qsizetype i = 0; i < attese.size(); ++i) {
        const QStringList a = attese[i].split(QLatin1Char(' '));
        const QStringList o = ottenute[i].split(QLatin1Char(' '));
        ASSERT_EQ(a.size(), o.size()) << "line " << i + 1;
        if (a[0] == QLatin1String("C")) {
            // Every figure exactly, but the rate: the discounted sums may
            // add the same terms in another order (a few units in the last
            // place), which moves the root by far less than this.
            for (qsizetype k = 0; k + 1 < a.size(); ++k)
                EXPECT_EQ(o[k], a[k]) << "line " << i + 1 << " field " << k << ": " << attese[i].toStdString();
            EXPECT_NEAR(o.last().toDouble(), a.last().toDouble(), 1e-9) << "line " << i + 1;
            if (a.last().toDouble() != 0)
                ++conTasso;
        } else {
            EXPECT_EQ(o, a) << "line " << i + 1;
            if (a.last() == QLatin1String("1"))
                ++mandatiTenuti;
        }
    }
    // The reference is not vacuous: clients with mandates and a rate.
    EXPECT_GT(mandatiTenuti, 100);
    EXPECT_GT(conTasso, 50);
}

} // namespace
