// The situation moved to a co-holder: the work copy of his period with the
// opening rows of every mandate it lists, those he holds jointly under
// another holder included (the team rule of the copy, its opening rows and
// its first movement day). Book: the heavy-client book (300 clients, 2,000
// mandates, 150,000 movements over 20 years); the co-holder is the client
// who holds the most mandates jointly under others, over the last year.
// Floor: his own view with joint holdings, which lists the same mandates by
// the one-client rule. "ratio co-holder-view" is the first over the second.
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "BenchDb.h"
#include "core/Sessione.h"
#include "services/ui/SaldiInizialiUi.h"
#include "situation/MovimentiSituazione.h"

using namespace vestra;

namespace {

struct Caso {
    book::Riepilogo libro;
    int cointestatario = 0;
    int congiunti = 0;   // mandates he holds jointly under another holder
};

const Caso& caso()
{
    static Caso c = [] {
        Caso x;
        bench::apriLibro(book::Dimensioni::clientePesante(), &x.libro);
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT CoCliente, COUNT(*) FROM Cointestatari WHERE CoIntestato > 0 AND CoIntestato <> CoCliente"
            " GROUP BY CoCliente ORDER BY COUNT(*) DESC, CoCliente LIMIT 1"));
        if (!q.next()) {
            std::fprintf(stderr, "no mandate held jointly\n");
            std::exit(1);
        }
        x.cointestatario = q.value(0).toInt();
        x.congiunti = q.value(1).toInt();
        return x;
    }();
    return c;
}

ParametriMovCliente parametri(bool vistaCointestatario)
{
    const Caso& c = caso();
    ParametriMovCliente p;
    p.cliente = c.cointestatario;
    p.dataDa = c.libro.ultimoGiorno - 365;
    p.dataSaldoIniziale = p.dataDa;
    p.dataA = c.libro.ultimoGiorno;
    p.oggi = c.libro.ultimoGiorno;
    p.saldi = opzioniSaldiInizialiCorrenti();
    p.saldi.squadra = vistaCointestatario ? c.cointestatario : 0;
    p.cointestati = !vistaCointestatario;
    p.cointestazioni = p.cointestati;
    return p;
}

int righe[2] = {0, 0};

void copia(bool vistaCointestatario)
{
    const EsitoMovCliente e = PreparaMovCliente(parametri(vistaCointestatario));
    if (!e.esito.ok) {
        std::fprintf(stderr, "copy failed: %s\n", qPrintable(e.esito.testo()));
        std::exit(1);
    }
    righe[vistaCointestatario ? 0 : 1] = e.righe;
}

void BM_VistaCointestatario(benchmark::State& state)
{
    caso();
    bench::misuraInsieme(state, {{"co-holder-view", [] { copia(true); }},
                                 {"co-holder-view-floor", [] { copia(false); }}});
    state.counters["rows"] = righe[0];
    state.counters["floorRows"] = righe[1];
    state.counters["jointMandates"] = caso().congiunti;
}
BENCHMARK(BM_VistaCointestatario)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return bench::principale(argc, argv, [] {
        bench::stampaRapporto("co-holder-view", "co-holder-view", "co-holder-view-floor");
        std::printf("co-holder-view rows %d, floor rows %d, joint mandates %d\n", righe[0], righe[1],
                    caso().congiunti);
    });
}
