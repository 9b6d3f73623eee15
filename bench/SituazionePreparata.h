#pragma once
// The client statement's benchmarks share this: client 1 of the book, his
// movements already copied into "MovCliente", valued from a first day to the
// book's last as the situation window does, and laid out in its grid.
#include <cstdio>
#include <cstdlib>

#include <QString>

#include "book/Book.h"
#include "situation/GrigliaSituazione.h"
#include "situation/LayoutGriglia.h"
#include "situation/SituazioneMandati.h"
#include "situation/StampaSituazione.h"

namespace vestra::bench {

struct SituazionePreparata {
    book::Riepilogo r;
    ContestoSituazione c;
    RisultatoSituazione v;
    LayoutGriglia layout;
    SituazioneGriglia griglia;
};

// Values client 1 from dataDa to the book's last day and fills the grid;
// ends the benchmark when the valuation fails.
inline void valutaCliente1(SituazionePreparata& x, int dataDa)
{
    ContestoSituazione& c = x.c;
    c.cliente = 1;
    c.dataDa = dataDa;
    c.dataA = x.r.ultimoGiorno;
    c.dataInizioCoperta = c.dataDa;
    c.valutazione.tabMovimenti = QStringLiteral("MovCliente");
    c.valutazione.netto = true;
    c.valutazione.dataA = c.dataA;
    c.valutazione.mandati.sommaXPerVista = true;
    c.valutazione.mandati.quoteLireImporto = true;
    c.valutazione.mandati.mostraChiusi = true;
    c.valutazione.mandati.tir.passate = 50;
    c.valutazione.mandati.tir.tentativi = 10;
    StatoRatei ratei;
    x.v = CalcolaSituazioneMandati(c, ratei);
    if (!x.v.calcolata) {
        std::fprintf(stderr, "not valued\n");
        std::exit(1);
    }
    ParametriLayout pl;
    pl.dataDa = c.dataDa;
    pl.dataA = c.dataA;
    pl.dataSaldoIniziale = c.dataDa;
    pl.primoMovimento = x.r.primoGiorno;
    x.layout = ImpostaLayoutGriglia(pl);
    ContestoGriglia cg;
    cg.cliente = 1;
    cg.dataA = c.dataA;
    cg.dataSaldoIniziale = c.dataDa;
    cg.saldoClassi = x.v.saldoClassi;
    x.griglia = MostraSituazione(cg, x.layout);
}

// The statement's print context for client 1, as the window builds it.
inline ContestoStampaSituazione contestoStampaCliente1(const SituazionePreparata& p, CorpoStampa corpo)
{
    ContestoStampaSituazione s;
    s.codiceTesto = QStringLiteral("1");
    s.nomeTesto = QStringLiteral("CLIENTE PESANTE");
    s.dataInizio = p.c.dataDa;
    s.dataSituazione = p.c.dataA;
    s.dataMovimenti = p.c.dataDa;
    s.dataPrimoMovimento = p.r.primoGiorno;
    s.dataUltimoMovimento = p.r.ultimoGiorno;
    s.corpo = corpo;
    s.categorie = p.griglia.categorie;
    s.classi = p.griglia.classi;
    return s;
}

} // namespace vestra::bench
