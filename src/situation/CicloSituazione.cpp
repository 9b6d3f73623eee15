#include "situation/CicloSituazione.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/Indici.h"
#include "core/lookups/MovimentiCliente.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"

namespace vestra {

namespace {

// The summary's settings: the grid's own, the weights option of the shared
// settings file and the valuation's class totals.
ContestoRiepilogo contestoRiepilogo(const ContestoGriglia& cg, const RisultatoSituazione& v)
{
    ContestoRiepilogo c;
    c.cliente = cg.cliente;
    c.dataA = cg.dataA;
    c.netto = cg.netto;
    bool ok = false;
    const double peso = DecimaleMemorizzato(
        LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("PesoIEoGen")), &ok);
    c.pesoIEoGen = ok ? int(peso) & 0xFF : 0;
    c.percAss = cg.percAss;
    c.versTrasf = cg.versTrasf;
    c.cifreMandato2 = impostazioni().gyCifreMandato2;
    c.larghezzaProdotto = cg.larghezzaProdotto;
    c.saldoClassi = v.saldoClassi;
    c.saldoInizialeClassi = v.saldoInizialeClassi;
    c.cedoleTotali = v.cedoleTotali;
    return c;
}

// The pie slices of the summary's category rows, each in its category's
// colour; a slice's end may come back lowered, and the next slice of the
// same pie starts there.
std::vector<Spicchio> spicchiCategorie(const std::vector<FettaCategoria>& fette)
{
    std::vector<Spicchio> out;
    if (fette.empty())
        return out;
    const QHash<QString, QString> colori = ColoriCategorie();
    int torta = 0;
    double fineLasciata = 0;
    for (const FettaCategoria& f : fette) {
        const double inizio = f.torta == torta ? fineLasciata : f.inizio;
        double fine = f.fine + (inizio - f.inizio);
        const QString colore = colori.value(f.categoria.toUpper(), QStringLiteral(" "));
        if (auto s = SpicchioCategoria(f.torta, f.torte, f.slot, f.categoria, colore, inizio, fine, f.quota))
            out.push_back(*s);
        torta = f.torta;
        fineLasciata = fine;
    }
    return out;
}

QString alGiorno(int giorno)
{
    return dateFromDayNumber(giorno).toString(QStringLiteral("dd/MM/yyyy"));
}

// Why a valuation that ran lists nothing: no movement up to the end, every
// mandate kept in a product of class "0" (left out of every valuation), or
// nothing else to list by the end.
QString nienteDaValutare(const EsitoSituazione& e, int dataA)
{
    if (!e.valutata)
        return QStringLiteral("NESSUN MOVIMENTO DA VALUTARE FINO AL ") + alGiorno(dataA);
    const auto& mandati = e.valutazione.mandati;
    const bool esclusi = !mandati.empty() && std::all_of(mandati.begin(), mandati.end(), [](const MandatoValutato& m) {
        return !(m.classe.trimmed() > QLatin1String("0"));
    });
    if (esclusi)
        return QStringLiteral("NESSUN MANDATO DA VALUTARE: I PRODOTTI DEL CLIENTE SONO DA ESCLUDERE (BUONI/CATTIVI 0)");
    return QStringLiteral("NESSUN MANDATO DA VALUTARE AL ") + alGiorno(dataA);
}

// The movements a period ending on the last unit-value day leaves out:
// from which day, and the two ways to value them.
QString movimentiDopo(int primo, int dataA)
{
    return QStringLiteral("MOVIMENTI DAL %1 NON VALUTATI: LA SITUAZIONE ARRIVA AL %2, ULTIMO GIORNO CON INDICI."
                          " PER VALUTARLI INSERIRE GLI INDICI DI UN GIORNO SUCCESSIVO (GESTIONE INDICI)"
                          " OPPURE IMPOSTARE UltIndOggi=N IN [PARAMETRI] DI %3")
        .arg(alGiorno(primo), alGiorno(dataA), QFileInfo(percorsi().gsFileIniServer).fileName());
}

// The first-movement look-ups choose the mandates the copy chooses: under a
// co-holder, by his team rule with the copy's joint holdings.
bool cointestazioniPrimo(const RichiestaSituazione& r)
{
    return r.saldi.squadra > 0 ? r.cointestati : r.cointestazioni;
}

// The first movement of the client after the end, when the end is held back
// by the unit values: it follows them, it is before today and no unit value
// of a later day up to today would move it. None otherwise (an end of the
// user's choosing leaves later movements out on purpose).
std::optional<int> primoDopoLaFine(const RichiestaSituazione& r, int dataA)
{
    if (!r.fineAgliIndici || dataA <= 0 || dataA >= r.oggi)
        return std::nullopt;
    try {
        if (const std::optional<int> ultimo = UltimaDataIndici(r.oggi); ultimo && *ultimo > dataA)
            return std::nullopt;
        return primoMovimentoDopo(r.cliente, cointestazioniPrimo(r), r.saldi.tabMovimenti, filtroTipoEC(0), dataA,
                                  r.saldi.squadra);
    } catch (const ErroreDati&) {
        // Only a note: a failed read leaves it out.
        return std::nullopt;
    }
}

// The movements a period ending past the last unit-value day values at
// that day's unit values (an end handed in by the opener, or typed): from
// which day, which day's unit values, and the way to value them at their own.
QString movimentiOltreGliIndici(int primo, int ultimo, int dataA)
{
    return QStringLiteral("MOVIMENTI DAL %1 VALUTATI AGLI INDICI DEL %2, ULTIMO GIORNO CON INDICI: LA SITUAZIONE"
                          " ARRIVA AL %3. PER VALUTARLI AI PROPRI INDICI INSERIRE GLI INDICI DI UN GIORNO SUCCESSIVO"
                          " (GESTIONE INDICI)")
        .arg(alGiorno(primo), alGiorno(ultimo), alGiorno(dataA));
}

// The first movement of the client after the last unit-value day when the
// end lies past that day and the movement is within the period; with that
// day. None when the situation runs to today by its setting.
std::optional<std::pair<int, int>> primoOltreGliIndici(const RichiestaSituazione& r, int dataA)
{
    if (!r.fineAgliIndici || dataA <= 0)
        return std::nullopt;
    try {
        // The book's last priced day: an end before a later unit value is
        // not past it, whatever day its own unit values are of.
        const std::optional<int> ultimo = UltimaDataIndici(std::max(dataA, r.oggi));
        if (!ultimo || *ultimo >= dataA)
            return std::nullopt;
        const std::optional<int> primo = primoMovimentoDopo(r.cliente, cointestazioniPrimo(r), r.saldi.tabMovimenti,
                                                            filtroTipoEC(0), *ultimo, r.saldi.squadra);
        if (!primo || *primo > dataA)
            return std::nullopt;
        return std::pair{*primo, *ultimo};
    } catch (const ErroreDati&) {
        // Only a note: a failed read leaves it out.
        return std::nullopt;
    }
}

} // namespace

EsitoSituazione CalcolaSituazione(const RichiestaSituazione& r, StatoRatei& ratei)
{
    EsitoSituazione e;
    if (r.cliente <= 0)
        return e;
    StatoPeriodo periodo = r.periodo;
    e.tabella = kTabMovCliente;
    ParametriMovCliente p;
    p.cliente = r.cliente;
    p.cointestati = r.cointestati;
    p.dataDa = periodo.dataDa;
    p.dataSaldoIniziale = periodo.dataSaldoIniziale;
    p.dataA = periodo.dataA;
    p.oggi = r.oggi;
    p.saldi = r.saldi;
    p.cointestazioni = r.cointestazioni;
    p.tieniSimulati = r.tieniSimulati;
    if (r.copia == CopiaSituazione::DaArchivio) {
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
            e.copia.esito = CopiaTabellaLavoro(r.tabLavoro, r.tieniSimulati);
            e.copiata = e.copia.esito.ok;
            if (!e.copia.esito.ok)
                return e;
        }
        try {
            // A team's is its members' earliest, as its copy takes it.
            e.primoMovimento = r.squadra
                                   ? PrimoMovimentoSquadra(p, r.membri)
                                   : dataPrimoMovimento(r.cliente, cointestazioniPrimo(r), r.saldi.tabMovimenti,
                                                        filtroTipoEC(0), false, r.saldi.squadra);
        } catch (const ErroreDati&) {
            e.primoMovimento = r.oggi;
        }
    }
    ContestoSituazione c = r.contesto;
    c.cliente = r.cliente;
    c.valutazione.cliente = r.cliente;
    c.valutazione.tabMovimenti = e.tabella;
    c.dataDa = periodo.dataDa;
    c.dataA = periodo.dataA;
    c.valutazione.dataA = periodo.dataA;
    c.dataInizioCoperta = periodo.dataInizioCoperta ? periodo.dataInizioCoperta : periodo.dataDa;
    if (r.raggruppamento >= 0)
        c.valutazione.mandati.raggruppamento = r.raggruppamento;
    CacheIndici cache(c.valutazione.indici);   // shared by the valuation and the fill
    c.cache = &cache;
    e.valutazione = CalcolaSituazioneMandati(c, ratei, r.ganci);
    e.valutata = e.valutazione.calcolata;
    if (const std::optional<int> primo = primoDopoLaFine(r, periodo.dataA))
        e.movimentiDopo = movimentiDopo(*primo, periodo.dataA);
    else if (const auto oltre = primoOltreGliIndici(r, periodo.dataA))
        e.movimentiDopo = movimentiOltreGliIndici(oltre->first, oltre->second, periodo.dataA);

    ContestoGriglia cg = r.contestoGriglia;
    cg.dataA = periodo.dataA;
    cg.dataSaldoIniziale = periodo.dataSaldoIniziale;
    cg.saldoClassi = e.valutazione.saldoClassi;
    // The captions and widths from the settings the fill reads, so that the
    // heading's mark and the columns line up with the rows. Laid out even
    // when nothing was valued: the grid of a client without movements
    // shows empty, with its headings.
    ParametriLayout pl;
    pl.nomeLayout = nomeLayoutScelto();
    pl.catalogo.raggruppamento = c.valutazione.mandati.raggruppamento;
    pl.catalogo.cifreMandato2 = impostazioni().gyCifreMandato2;
    pl.catalogo.decimali = impostazioni().giDecimali;
    pl.catalogo.larghezzaProdotto = cg.larghezzaProdotto;
    pl.primoMovimento = e.primoMovimento;
    pl.dataDa = periodo.dataDa;
    pl.dataA = periodo.dataA;
    pl.dataSaldoIniziale = periodo.dataSaldoIniziale;
    e.layout = ImpostaLayoutGriglia(pl);
    if (!e.valutata) {
        if (!e.valutazione.errore)
            e.nienteDaValutare = nienteDaValutare(e, periodo.dataA);
        return e;
    }
    cg.cliente = r.cliente;
    if (!r.nomeCliente.isEmpty())
        cg.nomeCliente = r.nomeCliente;
    cg.cache = &cache;
    try {
        e.griglia = MostraSituazione(cg, e.layout);
        if (e.griglia.righe.empty()) {
            // Nothing classified to list: the grid shows empty, and why.
            e.nienteDaValutare = nienteDaValutare(e, periodo.dataA);
            return e;
        }
        // The summary after the list: category and class rows, the grand
        // total and the stored totals, rated from the same work copy.
        OpzioniTotaliCategoria ot;
        ot.cliente = r.cliente;
        ot.tabMovimenti = e.tabella;
        ot.dataA = periodo.dataA;
        ot.lordo = !cg.netto;
        ot.mandatiChiusi = r.mostraChiusi;
        ot.raggruppamento = c.valutazione.mandati.raggruppamento;
        ot.indici = c.valutazione.indici;
        TotaliCategoria tassi(ot, &cache);
        e.riepilogo = TotaliSituazione(contestoRiepilogo(cg, e.valutazione), e.layout, e.griglia.categorie,
                                       e.griglia.classi, tassi, &e.cambi);
        for (RigaSituazione& riga : e.riepilogo.righe)
            e.griglia.righe.push_back(std::move(riga));
        e.riepilogo.righe.clear();
        for (QStringList& riga : e.riepilogo.export_)
            e.griglia.export_.push_back(std::move(riga));
        e.riepilogo.export_.clear();
        e.spicchi = spicchiCategorie(e.riepilogo.fette);
        e.grigliaPiena = true;
    } catch (const ErroreDati& x) {
        e.erroreGriglia = x.testo();
        e.griglia = SituazioneGriglia();
        e.riepilogo = RiepilogoSituazione();
        e.spicchi.clear();
    }
    return e;
}

} // namespace vestra
