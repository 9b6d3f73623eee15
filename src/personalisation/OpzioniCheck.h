#pragma once
// Everything the check screen's controls and settings tell the check
// engine, in one place: the window fills it, the engine takes from it what
// each step needs, and tests and benchmarks build it by hand.
#include <QString>

#include "personalisation/Adeguamento.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/RendimentoPers.h"

namespace vestra {

struct OpzioniCheck {
    int cliente = 0;
    int dataDa = 0;                  // period start (LeggiDatePeriodo)
    int dataA = 0;                   // valuation day
    bool cointestati = false;        // "Marriage"
    bool cedole = false;             // coupons lower the opening values
    bool netto = true;               // net/gross letter "N"
    bool lordoGruppo = false;        // the shared gross choice (group yield)
    bool tipoPerformance = true;     // personalisation type Performance (else Rendimenti)
    bool conAdeguamento = false;     // "Con adeguamento"
    bool rendimentoReale = false;    // "Reale"
    bool scostamentoSaldo = false;   // "Analisi per Scostamento Saldo"
    double scostVarzInf = 0, scostVarzSup = 0;   // varmin, varmax
    double varSaldoMin = 0, varSaldoMax = 0;     // sldmin, sldmax
    QString codEuro = QStringLiteral("EUR");
    QString tabMovimenti = QStringLiteral("Movimenti");

    // What only the valuation and the outcome of one client read.
    bool percSuInvestito = true;     // divisor of a row's percentage: "I" investment (else "V" deposits)
    bool vediChiusi = false;         // "Chiusi": mandates without units keep a row
    int giorniGiovane = 30;          // GGGIOVANE: a mandate younger than this is "young"
    QString coloreGiovane = QStringLiteral("16777215");   // CHKCOLORBACK: background of a young mandate
    bool verificaAlloc = false;      // allocation limits take part in marking a row inside
    bool adegua = false;             // the adjustment command: lower limits recomputed and stored
    bool analisiTutti = false;       // the run over all clients is going on
    bool soloOltreMandati = true;    // optMand(0) "Solo oltre i limiti": rows inside are marked "N"
    bool soloOltreClienti = false;   // optCli(0) "Solo oltre i limiti": a client without outcome is not redisplayed
    QString nomeCliente;             // the client name field, copied into ChkVarSaldi
    QString tabRisultati = QStringLiteral("WWkPersCli");
    OpzioniSaldiIniziali saldi;      // the copy's options as the window takes them (OpzioniMovimentiCheck)
    // The client's work copy already in hand (PreparaMovimentiCliente with
    // copiaInMemoria); without it the check reads the work table.
    std::shared_ptr<const QVector<MovimentoCopia>> copia;
    // The movements the portfolio's yield reads, already in hand (with copia,
    // from the same table as tabMovimenti); without them they are read.
    std::shared_ptr<const QVector<MovimentoCopia>> portafoglio;
    // The run's book read once (LeggiLibroCheck): the client's stored
    // limits, the first movement days and the master rows come from it
    // where it was read with the same options; the copy takes it too.
    std::shared_ptr<const LibroCheck> libro;
    // Rendimenti with "Medio": the percentage stored, compared and shown is the annual yield.
    bool percentualeDaRendimento() const { return !tipoPerformance && !rendimentoReale; }

    OpzioniMovimentiCheck movimenti() const
    {
        OpzioniMovimentiCheck o;
        o.cliente = cliente;
        o.cointestati = cointestati;
        o.cedole = cedole;
        o.dataDa = dataDa;
        o.dataA = dataA;
        o.saldi = saldi;
        o.libro = libro;
        return o;
    }
    // dataInizio: first day of the row's yield period.
    OpzioniConfronto confronto(int dataInizio) const
    {
        OpzioniConfronto o;
        o.cliente = cliente;
        o.tipoPerformance = tipoPerformance;
        o.conAdeguamento = conAdeguamento;
        o.rendimentoReale = rendimentoReale;
        o.scostamentoSaldo = scostamentoSaldo;
        o.scostVarzInf = scostVarzInf;
        o.scostVarzSup = scostVarzSup;
        o.varSaldoMin = varSaldoMin;
        o.varSaldoMax = varSaldoMax;
        o.dataA = dataA;
        o.dataInizio = dataInizio;
        return o;
    }
    OpzioniRendimento rendimento() const
    {
        OpzioniRendimento o;
        o.cliente = cliente;
        o.dataDa = dataDa;
        o.dataA = dataA;
        o.nettoCliente = netto;
        o.lordoGruppo = lordoGruppo;
        o.codEuro = codEuro;
        o.tabMovimenti = tabMovimenti;
        o.tabLavoro = kTabMovimentiCheck;
        return o;
    }
};

} // namespace vestra
