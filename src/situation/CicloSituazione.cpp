#include "situation/CicloSituazione.h"

#include "core/Sessione.h"
#include "core/lookups/MovimentiCliente.h"

namespace vestra {

EsitoSituazione CalcolaSituazione(const RichiestaSituazione& r, StatoRatei& ratei)
{
    EsitoSituazione e;
    if (r.cliente <= 0)
        return e;
    StatoPeriodo periodo = r.periodo;
    sessione().glCliCodice = r.cliente;
    e.tabella = kTabMovCliente;
    if (r.copia == CopiaSituazione::DaArchivio) {
        ParametriMovCliente p;
        p.cliente = r.cliente;
        p.cointestati = r.cointestati;
        p.dataDa = periodo.dataDa;
        p.dataSaldoIniziale = periodo.dataSaldoIniziale;
        p.dataA = periodo.dataA;
        p.oggi = r.oggi;
        e.copia = r.squadra ? PreparaMovSquadra(p, r.membri, r.periodoLibero) : PreparaMovCliente(p);
        e.copiata = e.copia.esito.ok;
        if (!e.copia.esito.ok)
            return e;
        e.primoMovimento = e.copia.primoMovimento;
        if (r.squadra && r.periodoLibero) {
            periodo.dataDa = e.primoMovimento;
            periodo.dataSaldoIniziale = e.primoMovimento;
        }
    } else {
        if (r.copia == CopiaSituazione::DaTabella) {
            e.copia.esito = CopiaTabellaLavoro(r.tabLavoro);
            e.copiata = e.copia.esito.ok;
            if (!e.copia.esito.ok)
                return e;
        }
        try {
            e.primoMovimento = DataPrimoMovimentoCliente(0);
        } catch (const ErroreDati&) {
            e.primoMovimento = r.oggi;
        }
    }
    sessione().gsTabMovLavoro = e.tabella;
    sessione().glCliCodice = r.cliente;

    ContestoSituazione c = ContestoSituazione::daGlobali(periodo, r.mostraChiusi);
    c.cliente = r.cliente;
    c.valutazione.cliente = r.cliente;
    c.valutazione.tabMovimenti = e.tabella;
    c.dataDa = periodo.dataDa;
    c.dataA = periodo.dataA;
    c.valutazione.dataA = periodo.dataA;
    c.dataInizioCoperta = periodo.dataInizioCoperta ? periodo.dataInizioCoperta : periodo.dataDa;
    CacheIndici cache(c.valutazione.indici);   // shared by the valuation and the fill
    c.cache = &cache;
    e.valutazione = CalcolaSituazioneMandati(c, ratei, r.ganci);
    e.valutata = e.valutazione.calcolata;
    if (!e.valutata)
        return e;

    ParametriLayout pl;
    pl.nomeLayout = nomeLayoutScelto();
    pl.primoMovimento = e.primoMovimento;
    pl.dataDa = periodo.dataDa;
    pl.dataA = periodo.dataA;
    pl.dataSaldoIniziale = periodo.dataSaldoIniziale;
    e.layout = ImpostaLayoutGriglia(pl);
    ContestoGriglia cg = ContestoGriglia::daGlobali(periodo.dataA, periodo.dataSaldoIniziale,
                                                    e.valutazione.saldoClassi);
    cg.cliente = r.cliente;
    if (!r.nomeCliente.isEmpty())
        cg.nomeCliente = r.nomeCliente;
    cg.cache = &cache;
    try {
        e.griglia = MostraSituazione(cg, e.layout);
        e.grigliaPiena = true;
    } catch (const ErroreDati& x) {
        e.erroreGriglia = x.testo();
    }
    return e;
}

} // namespace vestra
