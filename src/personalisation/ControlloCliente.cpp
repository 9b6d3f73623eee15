/*
 * Checks one client's mandates, groups and whole portfolio against its limits and stores the
 * result. ControllaPersCliente opens the transaction and turns an ErroreDati into a failed
 * outcome; controlla does the work inside it. Movements are valued into mandate rows, limits are
 * attached, and the rows are tested; group rows and the total row are then appended to the same
 * vector, which is written out at the end. The counts in e.esiti, by kind 0 to 4, become the
 * client's flags in CliCkPersCli. Movements, limits and descriptions come from memory when the
 * options carry them and from the database otherwise.
 */
#include "personalisation/ControlloCliente.h"

#include <QHash>
#include <algorithm>
#include <optional>

#include "core/Formati.h"
#include "core/Percorsi.h"
#include "core/lookups/MovimentiCliente.h"
#include "personalisation/LibroCheck.h"
#include "personalisation/Limiti.h"
#include "personalisation/ValutazionePers.h"
#include "platform/db/Database.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"

namespace vestra {

namespace {

double r2(double v)
{
    return roundByFormat(v, 2);
}

// A percentage is outside its limits only when strictly below the minimum
// or strictly above the maximum; both sides are compared as shown, to two
// decimals, so a limit typed as 5.1 holds a percentage of 5.1.
bool dentro(double p, double min, double max)
{
    // Both limits belong to the band. With limits 5 and 10, a percentage of 10.004 becomes 10.00
    // and is inside, while 10.02 is outside.
    const double v = r2(p);
    return r2(min) <= v && v <= r2(max);
}

// The ratio is passed as a fraction (1000 invested and a balance of 1100 give 0.1), since the
// percent pattern does the scaling. With nothing invested a fixed text stands in for the division
// by zero.
RiepilogoCheck riepilogo(double investito, double saldo)
{
    RiepilogoCheck r;
    r.investito = FormattaImporto(investito, 0);
    r.saldo = FormattaImporto(saldo, 0);
    r.differenza = FormattaImporto(saldo - investito, 0);
    r.percentuale = investito == 0 ? QStringLiteral("0.0%")
                                   : formatNumber((saldo - investito) / investito, QStringLiteral("#0.0%"));
    return r;
}

// The work table is fixed to kTabMovimentiCheck, not taken from o.tabMovimenti: it is the table
// controlla reads when no copy comes in memory, so both must name the same one.
OpzioniValutazionePers opzioniValutazione(const OpzioniCheck& o)
{
    OpzioniValutazionePers v;
    v.dataA = o.dataA;
    v.netto = o.netto;
    v.percSuInvestito = o.percSuInvestito;
    v.codEuro = o.codEuro;
    v.tabLavoro = kTabMovimentiCheck;
    v.cedole = o.cedole;
    v.vediChiusi = o.vediChiusi;
    v.giorniGiovane = o.giorniGiovane;
    v.coloreGiovane = o.coloreGiovane;
    return v;
}

// The mandates inside the balance-deviation band, for its report.
class RigheScostamento
{
public:
    // Holds a reference to the options, which must outlive the object, and one prepared INSERT
    // used for all its rows. The total balance is the same on each row of the client.
    RigheScostamento(const OpzioniCheck& o, double saldoTotale)
        : o_(o), tot_(saldoTotale),
          w_(db(), QStringLiteral("INSERT INTO ChkVarSaldi (Cliente, Nome, Mandato, ProdCod, ProdDes, Saldo,"
                                  " SaldoPerc, SaldoTirx, SaldoTot) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             ScritturaVeloce::Conservata::Si)
    {
        richiedi(w_.ok(), w_.error());
    }
    // The bind positions count from 0 in the order of the INSERT's columns, so a change to one
    // needs the other. The yield comes as a separate argument because the row's own diffPerc may
    // have been replaced by then. A row that cannot be written throws, which undoes the client's
    // whole check.
    void aggiungi(const RigaPers& r, double rendimento)
    {
        w_.bind(0, o_.cliente);
        w_.bind(1, o_.nomeCliente);
        w_.bind(2, r.mandato);
        w_.bind(3, r.prodotto);
        w_.bind(4, r.descrizione);
        w_.bind(5, r.saldo);
        w_.bind(6, r2(r.percentuale));
        w_.bind(7, rendimento);
        w_.bind(8, tot_);
        if (!w_.run())
            throw ErroreDati(QStringLiteral("ChkVarSaldi: riga %1 non scritta: %2").arg(r.mandato, w_.error()));
    }

private:
    const OpzioniCheck& o_;
    double tot_;
    ScritturaVeloce w_;
};

// Fills e as it goes and throws on failure, so e may be half filled when an exception leaves here;
// the caller discards it then.
void controlla(const OpzioniCheck& o, EsitoControllo& e)
{
    // The adjustment of a row: the new lower limit when it was moved.
    auto adegua = [&](const QString& chiave, double& p, double adeguaMin, double* minRiga, double* maxRiga) {
        // p is both input and output: the caller's local percentage takes the adjusted value, and
        // the tests that follow use it. Callers that pass null for the last two keep the row's own
        // adjustment limits. An empty return means the lower limit was not moved and the old one
        // still holds.
        const EsitoAdeguamento a = CalcolaAdeguamento(o.cliente, chiave, p, adeguaMin);
        richiedi(a.esito.ok, a.esito.testo());
        p = a.percentuale;
        if (minRiga)
            *minRiga = a.adeguaMinRiga;
        if (maxRiga)
            *maxRiga = a.adeguaMaxRiga;
        return a.adeguato ? std::optional<double>(a.nuovoMinimo) : std::nullopt;
    };

    // Emptied before anything is known about the client, so one without movements leaves no rows
    // of an earlier check behind.
    const Esito svuota = SvuotaRisultati(o.tabRisultati);
    richiedi(svuota.ok, svuota.testo());
    // Only this client's rows are deleted, so the report can gather several clients while a
    // repeated check does not double its own.
    if (o.scostamentoSaldo) {
        ScritturaVeloce w(db(), QStringLiteral("DELETE FROM ChkVarSaldi WHERE Cliente = ?"),
                          ScritturaVeloce::Conservata::Si);
        w.bind(0, o.cliente);
        if (!w.run())
            throw ErroreDati(w.engineMessage());
    }

    // The client's limits and the work copy are read once (or taken from
    // the run's book read).
    const LibroCheck* libro = o.libro && o.libro->contiene(o.cliente) ? o.libro.get() : nullptr;
    // Three cases: no book, or a book without this client, leaves libro null; a book that holds
    // the client but gives no limits still falls back to reading them; otherwise the book's limits
    // are copied.
    const LimitiCliente* limitiLibro = libro ? libro->limiti(o.cliente) : nullptr;
    const LimitiCliente limiti = limitiLibro ? *limitiLibro : LimitiCliente(o.cliente);
    FlussiRendimento stato;
    AnagraficheCopia proprie;
    // With a book its descriptions are shared, so what one client looks up serves the next;
    // without one, proprie lives just for this check. It is a reference, so the entries added
    // below land in whichever of the two was chosen.
    AnagraficheCopia& anagrafiche = libro ? libro->anagrafiche() : proprie;
    // First movement days: from the book where it tells them (it reads the
    // same table), else from the table.
    const bool tabellaLibro = libro && libro->opzioni().tabMovimenti == percorsi().gsTabMovimenti;
    // The book answers only if it was read from the standard movements table and has a day for the
    // mandate; in any other case the table is asked.
    auto primoMandato = [&](const QString& mandato) {
        if (tabellaLibro && o.cliente > 0)
            if (const auto g = libro->primoGiornoMandato(mandato))
                return *g;
        return DataPrimoMovimentoMandato(mandato, o.cliente);
    };
    // The book's first day depends on the table, the joint-holder option and the filter it was
    // read with. All three must match this check's, or the day could belong to another set of
    // movements, so any difference leads to a direct read.
    auto primoCliente = [&] {
        const QString filtro = filtroTipoEC(kTipoECCheck);
        if (libro && libro->opzioni().tabMovimenti == o.tabMovimenti && libro->opzioni().cointestati == o.cointestati
            && libro->opzioni().filtro == filtro)
            if (const auto g = libro->primoGiornoCliente(o.cliente, oggiGiorno()))
                return *g;
        return dataPrimoMovimento(o.cliente, o.cointestati, o.tabMovimenti, filtro, false);
    };
    // When the movements come in memory the work table must not be read: during a run over all
    // clients it may hold only its opening rows. An empty vector behind o.copia still counts as a
    // copy; only a null pointer leads to the table.
    const QVector<MovimentoCopia> movimenti = o.copia ? *o.copia : LeggiCopiaLavoro(kTabMovimentiCheck);
    MandatiPers mp = ValutaMandatiPers(opzioniValutazione(o), movimenti, anagrafiche, stato);
    e.messaggi = mp.messaggi;
    e.conMovimenti = mp.conMovimenti;
    e.investito = mp.totInvEff;
    e.saldo = mp.totSaldo;
    e.versato = mp.totVersato;

    // Stays 0 for a client without movements. Such a client gets no result rows, but the update at
    // the end still marks it as checked, with blank flags.
    double percentualeTotale = 0;
    if (mp.conMovimenti) {
        // Limits of the mandate rows, each over its own period.
        int dataInizio = o.dataDa;
        // A mandate opened after dataDa is measured from its first movement, an older one from
        // dataDa: the later of the two days wins. dataInizio is declared outside the loop because
        // its last value is used again below.
        for (RigaPers& r : mp.righe) {
            dataInizio = std::max(primoMandato(r.mandato), o.dataDa);
            const LimitiRiga l = ConfrontaLimiti(o.confronto(dataInizio), limiti.trova(r.mandato));
            r.adeguaMin = l.adeguaMin;
            r.adeguaMax = l.adeguaMax;
            r.percPrfMin = r2(l.limiteMin);
            r.percPrfMax = r2(l.limiteMax);
            r.percAlcMin = l.alcMin;
            r.percAlcMax = l.alcMax;
            r.varSaldMin = o.varSaldoMin;
            r.varSaldMax = o.varSaldoMax;
        }
        // The group rows and the row pass's look-ups use the period of the
        // last mandate row.
        const OpzioniConfronto confronto = o.confronto(dataInizio);

        double saldoTipoEC = 0;
        if (o.scostamentoSaldo) {
            const EsitoSaldoTipoEC s = SaldoClienteTipoEC(o.cliente, o.dataA, o.netto);
            richiedi(s.esito.ok, s.esito.testo());
            saldoTipoEC = s.totale;
        }
        // Whether this is filled doubles as the switch for the report in the row pass, and the
        // INSERT is prepared only when the report is wanted.
        std::optional<RigheScostamento> scostamento;
        if (o.scostamentoSaldo)
            scostamento.emplace(o, saldoTipoEC);

        // Row pass: the mandate yields before the percentage replaces them.
        QHash<QString, double> rendimenti;
        // Must run before PassaRighePers, which receives the same rows and can put the percentage
        // to be tested in diffPerc; the report needs the yield as it was.
        for (const RigaPers& r : mp.righe)
            rendimenti.insert(r.mandato, r.diffPerc);
        const bool daRendimento = o.percentualeDaRendimento();
        const QVector<GruppoPers> gruppi =
            PassaRighePers(mp.righe, mp.totInvEff, mp.totSaldo, o.percSuInvestito, daRendimento);
        // Decides whether rows inside their limits are marked and kept out of the "outside"
        // totals. When it is false each mandate row goes to the else branch, so those totals cover
        // all mandates.
        const bool marca = o.analisiTutti || o.soloOltreMandati;
        for (RigaPers& r : mp.righe) {
            double c = r2(r.diffPerc);
            double m = r.percPrfMin;
            // An adjustment can move only the lower limit; the upper one stays as set above. The
            // moved limit goes both into m, for the test, and into the row, so that what is stored
            // agrees with the outcome.
            if (o.adegua) {
                const LimitiRiga l = ConfrontaLimiti(confronto, limiti.trova(r.mandato));
                if (const auto nuovo = adegua(r.mandato, c, l.adeguaMin, nullptr, nullptr)) {
                    m = *nuovo;
                    r.percPrfMin = *nuovo;
                }
            }
            // A missing weight counts as 0, so with a minimum allocation of 5 the mandate is
            // outside and adds to kind 3.
            const double w = r.pesoSaldo.value_or(0);
            const bool allocDentro = dentro(w, r.percAlcMin, r.percAlcMax);
            if (!allocDentro)
                ++e.esiti[3];
            // The performance test alone decides here: a mandate outside adds to kind 0, one
            // inside goes to the deviation report if that is on, whatever its allocation.
            const bool percDentro = dentro(c, m, r.percPrfMax);
            if (!percDentro)
                ++e.esiti[0];
            else if (scostamento)
                scostamento->aggiungi(r, rendimenti.value(r.mandato));
            // "N" in front of the colour marks a row within its limits: "12 " becomes "N12", a row
            // without a colour just "N". Allocation takes part only with verificaAlloc, although
            // kind 3 was counted above either way.
            if (marca && percDentro && (!o.verificaAlloc || allocDentro)) {
                r.colore = QStringLiteral("N") + r.colore.value_or(QString()).trimmed();
            } else {
                e.fuoriInvestito += r.invEff;
                e.fuoriSaldo += r.saldo;
            }
        }

        // Group rows.
        const OpzioniRendimento rendimento = o.rendimento();
        // Read once for all groups from the movements already in hand; each group then takes its
        // own yield from it in the loop.
        const RendimentiGruppi rendimentiGruppi = RendimentiGruppi::leggi(rendimento, movimenti, anagrafiche);
        for (const GruppoPers& g : gruppi) {
            RigaPers r;
            // This key, not the bare group code, is what the group's limits and its adjustment are
            // looked up by.
            r.mandato = chiaveGruppo(g.codice);
            r.gruppo = QStringLiteral(".");
            r.prodotto = g.codice;
            // Looked up once per group code and then kept, so with a shared book later clients
            // with the same group need no second read.
            auto descrizione = anagrafiche.descrizioniGruppi.constFind(g.codice);
            if (descrizione == anagrafiche.descrizioniGruppi.constEnd())
                descrizione = anagrafiche.descrizioniGruppi.insert(g.codice, DescrizioneGruppoPers(g.codice));
            r.descrizione = *descrizione;
            r.invEff = r2(g.invEff);
            r.versato = r2(g.versato);
            r.saldo = r2(g.saldo);
            // A zero total gives a share of 0 instead of a division by zero. Otherwise 250
            // invested out of 1000 gives 25.
            r.pesoInvEff = mp.totInvEff == 0 ? 0 : r2(r.invEff * 100 / mp.totInvEff);
            // Taken from the two rounded amounts, so that the row adds up as stored.
            r.differenza = r2(r.saldo - r.invEff);
            r.tirx = r2(rendimentiGruppi.risolvi(g.codice, stato));
            r.percentuale = PercentualeRigaPers(r.differenza, r.invEff, r.versato, o.percSuInvestito);
            r.diffPerc = r2(daRendimento ? r.tirx : r.percentuale);
            r.pesoSaldo = mp.totSaldo == 0 ? 0 : r2(r.saldo * 100 / mp.totSaldo);
            r.colore = g.colore;

            const LimitiRiga l = ConfrontaLimiti(confronto, limiti.trova(r.mandato));
            double p = r.diffPerc;
            // The limits are kept unrounded here, unlike on the mandate rows; dentro rounds them
            // when it compares.
            double m = l.limiteMin;
            r.adeguaMin = l.adeguaMin;
            r.adeguaMax = l.adeguaMax;
            if (o.adegua) {
                if (const auto nuovo = adegua(r.mandato, p, l.adeguaMin, &r.adeguaMin, &r.adeguaMax))
                    m = *nuovo;
            }
            r.percPrfMin = m;
            r.percPrfMax = l.limiteMax;
            r.percAlcMin = l.alcMin;
            r.percAlcMax = l.alcMax;
            // Safe to dereference, as pesoSaldo was set a few lines above even when the total
            // balance is zero.
            const double w = *r.pesoSaldo;
            const bool allocDentro = dentro(w, l.alcMin, l.alcMax);
            if (!allocDentro)
                ++e.esiti[4];
            const bool percDentro = dentro(p, m, l.limiteMax);
            if (!percDentro)
                ++e.esiti[1];
            if (marca && percDentro && (!o.verificaAlloc || allocDentro))
                r.colore = QStringLiteral("N") + r.colore.value_or(QString()).trimmed();
            else
                ++e.righeGruppo;
            // The loop runs over gruppi, a vector of its own, so appending to mp.righe does not
            // disturb it. The rows end up in the order mandates, groups, total.
            mp.righe << r;
        }
        e.gruppi = gruppi.size();

        // The whole portfolio, over the client's own period.
        RigaPers t;
        t.mandato = kChiavePortafoglio;
        t.gruppo = QStringLiteral(".");
        t.prodotto = QStringLiteral(".");
        t.descrizione = QString(15, QLatin1Char(' ')) + QStringLiteral("TOTALE");
        t.invEff = r2(mp.totInvEff);
        t.versato = r2(mp.totVersato);
        t.saldo = r2(mp.totSaldo);
        // Rounded after the subtraction, unlike the group rows: a balance of 100.004 against
        // 50.006 invested gives 50.00 here, where subtracting the rounded amounts would give
        // 49.99.
        t.differenza = r2(mp.totSaldo - mp.totInvEff);
        t.percentuale = PercentualeRigaPers(mp.totSaldo - mp.totInvEff, mp.totInvEff, mp.totVersato, o.percSuInvestito);
        // The total's limits cover the client's own period, from its first movement or dataDa if
        // later, and not the last mandate's period used for the groups.
        const int inizioCliente = std::max(primoCliente(), o.dataDa);
        // Uses the portfolio movements handed over in memory when there are any; the other
        // overload gets none and has to find them itself.
        t.tirx = r2(o.portafoglio ? CalcolaTirPortafoglio(rendimento, *o.portafoglio, anagrafiche, stato)
                                  : CalcolaTirPortafoglio(rendimento, anagrafiche, stato));
        t.diffPerc = r2(daRendimento ? t.tirx : t.percentuale);
        t.colore = QStringLiteral("0");
        const LimitiRiga l = ConfrontaLimiti(o.confronto(inizioCliente), limiti.trova(kChiavePortafoglio));
        double p = t.diffPerc;
        double m = l.limiteMin;
        t.adeguaMin = l.adeguaMin;
        t.adeguaMax = l.adeguaMax;
        if (o.adegua) {
            if (const auto nuovo = adegua(kChiavePortafoglio, p, l.adeguaMin, &t.adeguaMin, &t.adeguaMax))
                m = *nuovo;
        }
        t.percPrfMin = m;
        t.percPrfMax = l.limiteMax;
        t.percAlcMin = l.alcMin;
        t.percAlcMax = l.alcMax;
        const bool percDentro = dentro(p, m, l.limiteMax);
        if (!percDentro)
            ++e.esiti[2];
        // The total has no allocation test: its allocation limits are stored with the row, but
        // only the performance band decides the mark, even with verificaAlloc.
        if (marca && percDentro)
            t.colore = QStringLiteral("N0");
        mp.righe << t;
        percentualeTotale = p;
        // These are the limits before any adjustment, while the row's percPrfMin above holds the
        // moved one; the client list therefore shows the original minimum.
        e.limiteMin = l.limiteMin;
        e.limiteMax = l.limiteMax;

        ScriviRighePers(o.tabRisultati, mp.righe);
    }
    e.percentuale = r2(percentualeTotale);

    // The client's outcome in the list.
    // Run once per client of a run: kept prepared.
    ScritturaVeloce esito(db(),
                          QStringLiteral("UPDATE CliCkPersCli SET CliOut0 = ?, CliOut1 = ?, CliOut2 = ?, CliOut3 = ?,"
                                         " CliOut4 = ?, CliCheck = 'C', CliInvestito = ?, CliSaldo = ?,"
                                         " CliDifferenza = ?, CliDiffPerc = ?, CliPercPrfMin = ?, CliPercPrfMax = ?"
                                         " WHERE CliCodice = ?"),
                          ScritturaVeloce::Conservata::Si);
    // Only whether a count is above zero matters: three mandates outside still give the single
    // letter "M". A blank is written otherwise, which clears the flag of an earlier check.
    for (int i = 0; i < kTipiEsito; ++i)
        esito.bind(i, e.esiti[i] > 0 ? kLettereEsito[i] : QStringLiteral(" "));
    // Positions 0 to 4 are taken by the flags, so these run from 5 to 11. CliCheck is a literal in
    // the statement and takes no position.
    esito.bind(kTipiEsito, e.investito);
    esito.bind(kTipiEsito + 1, e.saldo);
    esito.bind(kTipiEsito + 2, e.saldo - e.investito);
    esito.bind(kTipiEsito + 3, e.percentuale);
    esito.bind(kTipiEsito + 4, e.limiteMin);
    esito.bind(kTipiEsito + 5, e.limiteMax);
    esito.bind(kTipiEsito + 6, o.cliente);
    if (!esito.run())
        throw ErroreDati(esito.engineMessage());
    // A client that is not in the list changes no row. That is no failure: the check stands and
    // the caller learns of it through this field.
    e.clienteInLista = esito.changes() > 0;

    // The display, unless the run over all clients goes on or the client
    // has nothing to show.
    e.mostra = !(o.analisiTutti || (e.totaleEsiti() == 0 && o.soloOltreClienti));
    // The summary texts are made only for a result that will be shown, so a run over all clients
    // leaves them unset.
    if (e.mostra) {
        e.fuori = riepilogo(e.fuoriInvestito, e.fuoriSaldo);
        e.totale = riepilogo(e.investito, e.saldo);
        e.saldoZero = e.saldo <= 0;
    }
}

} // namespace

// Client 0 means nothing to check: the result comes back with eseguito false and the database
// untouched.
EsitoControllo ControllaPersCliente(const OpzioniCheck& o)
{
    EsitoControllo e;
    if (o.cliente == 0)
        return e;
    e.eseguito = true;
    try {
        // Declared inside the try, so an exception destroys it uncommitted before the handler
        // runs, and the result rows, report rows and flags are undone together.
        Transaction t;
        richiedi(t.active(), db().lastError());
        controlla(o, e);
        if (!t.commit())
            throw ErroreDati(db().lastError());
    } catch (const ErroreDati& x) {
        // A fresh result is returned so that counts and totals gathered before the failure, whose
        // writes were undone, do not reach the caller.
        EsitoControllo f;
        f.eseguito = true;
        f.esito = Esito::fallito(QStringLiteral("ERRORE NEL CONTROLLO DEL CLIENTE %1").arg(o.cliente), x.testo());
        return f;
    }
    return e;
}

} // namespace vestra
