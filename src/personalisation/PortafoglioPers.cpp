/*
 * Works out one client's portfolio into the work table WkPersPortafoglio, lets single limits be
 * edited there and copies the limits to PersPortafoglio on request. CalcolaPortafoglioPers empties
 * and refills the table with a row per valued mandate, then a row per group, then a total, each
 * with its figures and ten limits. Display, editing, saving and printing all work on those rows,
 * so the calculation has to come first. The rows carry no client code: the caller must remember
 * whose they are and pass that client to the save. Helpers raise ErroreDati, which the calculation
 * and the save turn into a failed Esito.
 */
#include "personalisation/PortafoglioPers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "personalisation/Adeguamento.h"
#include "personalisation/MovimentiCheck.h"
#include "personalisation/StampeControllo.h"
#include "personalisation/ValutazionePers.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Convert.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

namespace {

double r2(double v)
{
    return roundByFormat(v, 2);
}

// The product defaults of a mandate (Performance of its product).
std::optional<LimitiPers> difettiMandato(const QString& mandato)
{
    // The inner join gives no row when the mandate's product is not in Performance; the result is
    // then empty and the caller keeps the initial values of LimitiPers.
    LetturaVeloce q(db(),
                    QStringLiteral("SELECT PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf, PfVarSup"
                                   " FROM Mandati INNER JOIN Performance ON Mandati.ManProdotto = Performance.PfCodice"
                                   " WHERE Mandati.ManMandato = ?"),
                    LetturaVeloce::Conservata::Si);
    q.bind(0, mandato);
    std::optional<LimitiPers> out;
    if (q.next()) {
        LimitiPers l;
        l.prfMin = q.real(0);
        l.prfMax = q.real(1);
        l.alcMin = q.real(2);
        l.alcMax = q.real(3);
        l.rendim = q.real(4);
        l.varian = q.real(5);
        l.varInf = q.real(6);
        l.varSup = q.real(7);
        out = l;
    }
    // next() is false both at the end and on a failure, so without this check a broken read would
    // pass for a mandate without defaults.
    richiedi(q.ok(), q.error());
    return out;
}

// Chooses the limits of one key: saved ones win, otherwise a real mandate falls back to its
// product's defaults. Keys that chiaveNonMandato recognises, such as groups and the total, skip
// the product lookup. Only saved limits set the flag and the date here, which lets the caller tell
// them from defaults.
LimitiCaricati carica(const std::optional<LimitiPers>& salvati, const QString& chiave)
{
    LimitiCaricati out;
    if (salvati) {
        out.limiti = *salvati;
        out.salvati = true;
        out.data = salvati->data;
    } else if (!chiaveNonMandato(chiave)) {
        // Defaults carry no adjustment limits and no date.
        if (const auto d = difettiMandato(chiave))
            out.limiti = *d;
    }
    return out;
}

// Copies the ten limits only; the date in LimitiPers has no place in a row and is handled by the
// caller.
void metti(RigaPers& r, const LimitiPers& l)
{
    r.percPrfMin = l.prfMin;
    r.percPrfMax = l.prfMax;
    r.percAlcMin = l.alcMin;
    r.percAlcMax = l.alcMax;
    r.rendim = l.rendim;
    r.varian = l.varian;
    r.varInf = l.varInf;
    r.varSup = l.varSup;
    r.adeguaMin = l.adeguaMin;
    r.adeguaMax = l.adeguaMax;
}

// Appends the rows without emptying the table or opening a transaction: the caller does both. The
// first row that fails throws, with its mandate key in the message.
void scriviRighe(const QVector<RigaPers>& righe)
{
    ScritturaVeloce w(db(), QStringLiteral(
        "INSERT INTO WkPersPortafoglio (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkVersato, WkInvEff,"
        " WkPesoInvEff, WkSaldo, WkDifferenza, WkDiffPerc, WkPesoSaldo, WkColore, WkPercPrfMin, WkPercPrfMax,"
        " WkPercAlcMin, WkPercAlcMax, WkPercRendim, WkPercVarian, WkPercVarInf, WkPercVarSup, WkAdeguaMin,"
        " WkAdeguaMax) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    richiedi(w.ok(), w.error());
    for (const RigaPers& r : righe) {
        w.bind(0, r.mandato);
        w.bind(1, r.gruppo);
        w.bind(2, r.prodotto);
        w.bind(3, r.descrizione);
        w.bind(4, r.versato);
        w.bind(5, r.invEff);
        // A missing weight is stored as 0, so a row read back holds 0 and no longer an absent
        // weight. The colour below keeps the difference by being stored as NULL.
        w.bind(6, r.pesoInvEff.value_or(0));
        w.bind(7, r.saldo);
        w.bind(8, r.differenza);
        w.bind(9, r.diffPerc);
        w.bind(10, r.pesoSaldo.value_or(0));
        if (r.colore)
            w.bind(11, *r.colore);
        else
            w.bindNull(11);
        // The order here must match the last ten columns of the INSERT, since values are bound by
        // position: element 0 goes to parameter 12 (WkPercPrfMin) and element 9 to parameter 21
        // (WkAdeguaMax).
        const double limiti[] = {r.percPrfMin, r.percPrfMax, r.percAlcMin, r.percAlcMax, r.rendim,
                                 r.varian,     r.varInf,     r.varSup,     r.adeguaMin,  r.adeguaMax};
        for (int i = 0; i < 10; ++i)
            w.bind(12 + i, limiti[i]);
        if (!w.run())
            throw ErroreDati(QStringLiteral("WkPersPortafoglio: riga %1 non scritta: %2").arg(r.mandato.trimmed(), w.error()));
    }
}

} // namespace

// Gives one mandate's limits under the same rule as the full calculation, but reads the saved ones
// for this key alone.
LimitiCaricati CaricaLimitiMandato(int cliente, const QString& chiave)
{
    return carica(leggiLimitiPers(cliente, chiave), chiave);
}

QString EsitoPortafoglioPers::testoUltimaImpostazione() const
{
    // A day number of zero or less means that no saved date was found, and gives an empty text.
    if (ultimaImpostazione <= 0)
        return QString();
    return QStringLiteral("Ultima impostazione:  ")
           + formatDate(dateFromDayNumber(ultimaImpostazione), QStringLiteral("dd/mm/yy"));
}

// Reads back what scriviRighe stored, by column position, so the two column lists must change
// together. The field percentuale is not stored and stays at its initial value. Group and total
// rows share the group "." and therefore come out next to each other.
QVector<RigaPers> LeggiRighePortafoglioPers()
{
    LetturaVeloce q(db(), QStringLiteral(
        "SELECT WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkVersato, WkInvEff, WkPesoInvEff, WkSaldo,"
        " WkDifferenza, WkDiffPerc, WkPesoSaldo, WkColore, WkPercPrfMin, WkPercPrfMax, WkPercAlcMin,"
        " WkPercAlcMax, WkPercRendim, WkPercVarian, WkPercVarInf, WkPercVarSup, WkAdeguaMin, WkAdeguaMax"
        " FROM WkPersPortafoglio ORDER BY WkGruppo, WkProdotto"));
    richiedi(q.ok(), q.error());
    QVector<RigaPers> out;
    while (q.next()) {
        RigaPers r;
        r.mandato = q.text(0);
        r.gruppo = q.text(1);
        r.prodotto = q.text(2);
        r.descrizione = q.text(3);
        r.versato = q.real(4);
        r.invEff = q.real(5);
        r.pesoInvEff = q.real(6);
        r.saldo = q.real(7);
        r.differenza = q.real(8);
        r.diffPerc = q.real(9);
        r.pesoSaldo = q.real(10);
        if (!q.isNull(11))
            r.colore = q.text(11);
        r.percPrfMin = q.real(12);
        r.percPrfMax = q.real(13);
        r.percAlcMin = q.real(14);
        r.percAlcMax = q.real(15);
        r.rendim = q.real(16);
        r.varian = q.real(17);
        r.varInf = q.real(18);
        r.varSup = q.real(19);
        r.adeguaMin = q.real(20);
        r.adeguaMax = q.real(21);
        out << r;
    }
    // A read that breaks midway ends the loop like a normal end; this check keeps a shortened list
    // from being returned as complete.
    richiedi(q.ok(), q.error());
    return out;
}

// Builds a list entry from a 9-wide code, a dash, a 60-wide name and a dash, so the address starts
// at offset 71. Address and town are trimmed and vary in length; the ">" after them marks where
// the three characters taken from estesa begin.
QString VoceClientePersPort(const QVariant& codice, const QVariant& ragsoc, const QVariant& indirizzo,
                            const QVariant& localita, const QVariant& estesa)
{
    const QString blank = QStringLiteral(" ");
    return AllineaTesto(ValoreTesto(codice, blank), 9) + QLatin1Char('-') + testoFisso(ValoreTesto(ragsoc, blank), 60)
           + QLatin1Char('-') + ValoreTesto(indirizzo, blank).trimmed() + QLatin1Char('-')
           + ValoreTesto(localita, blank).trimmed() + QLatin1Char('>')
           + testoFisso(ValoreTesto(estesa, blank).left(3), 3);
}

// Lists the clients that have limits. EXISTS gives each client once, however many rows it has in
// PersPortafoglio, where a plain join would repeat it.
QStringList ElencoClientiPersPort()
{
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT CliCodice, CliRagsoc, CliRagsocEstesa, CliIndirizzo, CliLocalita FROM Clienti"
        " WHERE EXISTS (SELECT 1 FROM PersPortafoglio WHERE PpCliente = Clienti.CliCodice) ORDER BY CliRagsoc COLLATE NOCASE_U"));
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    QStringList out;
    // The extended name is third in the SELECT but the last argument of the entry, hence the index
    // order 0, 1, 3, 4, 2.
    while (q.next())
        out << VoceClientePersPort(q.value(0), q.value(1), q.value(3), q.value(4), q.value(2));
    if (q.lastError().isValid())
        throw ErroreDati(testoErrore(q.lastError()));
    return out;
}

// Positions count from 1 and the moves wrap round: with n = 5, "+" from 5 gives 1 and "-" from 1
// gives 5. An unknown move leaves the position as it is. The result is a valid position only when
// n is at least 1.
int PosizioneDopoMossa(const QString& mossa, int posizione, int n)
{
    if (mossa == QLatin1String("P"))
        return 1;
    if (mossa == QLatin1String("U"))
        return n;
    if (mossa == QLatin1String("+"))
        return posizione + 1 > n ? 1 : posizione + 1;
    if (mossa == QLatin1String("-"))
        return posizione - 1 < 1 ? n : posizione - 1;
    return posizione;
}

namespace {

// Pairs a limit column of the work table with the value it takes when the user empties it.
struct CampoLimite {
    const char* campo;
    double svuotato;
};
// This table also decides which columns may be edited: a column not listed here is refused by
// ScriviLimitePersPort. Cleared values differ by column, for example -99999 for WkPercPrfMin,
// 99999 for WkPercPrfMax and 0 for WkPercRendim.
constexpr CampoLimite kCampiLimite[] = {
    {"WkPercPrfMin", -99999}, {"WkPercPrfMax", 99999}, {"WkPercAlcMin", -99999}, {"WkPercAlcMax", 99999},
    {"WkPercRendim", 0},      {"WkPercVarian", 0},     {"WkPercVarInf", 0},      {"WkPercVarSup", 99999},
    {"WkAdeguaMin", 0},       {"WkAdeguaMax", 0},
};

// The match is exact, including upper and lower case. The pointer refers to the constant table, so
// it stays valid and must not be freed; nullptr means that the column is not a limit.
const CampoLimite* campoLimite(const QString& campo)
{
    for (const CampoLimite& c : kCampiLimite)
        if (campo == QLatin1String(c.campo))
            return &c;
    return nullptr;
}

} // namespace

bool CampoLimitePersPort(const QString& campo)
{
    return campoLimite(campo) != nullptr;
}

// An empty result means "not a limit column", which is different from a limit whose cleared value
// is 0.
std::optional<double> ValoreLimiteSvuotato(const QString& campo)
{
    if (const CampoLimite* c = campoLimite(campo))
        return c->svuotato;
    return std::nullopt;
}

// Changes one limit of one row in the work table; PersPortafoglio is untouched until
// SalvaPersonalizzazione runs.
Esito ScriviLimitePersPort(const QString& chiave, const QString& campo, double valore)
{
    const CampoLimite* c = campoLimite(campo);
    if (!c)
        return Esito::fallito(QStringLiteral("CAMPO NON MODIFICABILE: %1").arg(campo));
    // A column name can't be a bound parameter, so it is put into the text, taken from the
    // constant table and not from the caller's string. Value and key are bound.
    if (!db().exec(QStringLiteral("UPDATE WkPersPortafoglio SET %1 = ? WHERE WkMandato = ?").arg(QLatin1String(c->campo)),
                   {valore, chiave}))
        return Esito::fallito(QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA WkPersPortafoglio"), db().lastError());
    return Esito::riuscito();
}

Esito SvuotaRigheLavoro()
{
    return SvuotaRisultati(kTabLavoroPersPort);
}

// Prepares the client's movements, values the mandates, derives groups and total from them,
// attaches limits and stores all rows. Client 0 means nothing to do and returns before eseguito is
// set. Under tipoPerformance the percentage shown is the simple one; otherwise it is the yield.
EsitoPortafoglioPers CalcolaPortafoglioPers(const OpzioniPortafoglioPers& o)
{
    EsitoPortafoglioPers e;
    if (o.cliente == 0)
        return e;
    e.eseguito = true;
    e.cliente = o.cliente;

    // The window's own copy of the client's movements, every time: the
    // check screen rebuilds the same table for its own client.
    OpzioniMovimentiCheck m;
    m.cliente = o.cliente;
    m.cointestati = o.cointestati;
    m.cedole = false;
    m.dataDa = o.dataDa;
    m.dataA = o.dataA;
    m.saldi = o.saldi;
    // Runs before the transaction below is opened, and fills the table that LeggiCopiaLavoro reads
    // afterwards.
    const EsitoPreparazioneCheck p = PreparaMovimentiCliente(m);
    if (!p.ok()) {
        e.esito = Esito::fallito(p.esito.messaggio, p.esito.causa);
        return e;
    }

    try {
        Transaction t;
        richiedi(t.active(), db().lastError());
        // Emptying shares the transaction with the writing, so the old rows go and the new ones
        // arrive in one commit. A client without movements ends with an empty work table.
        const Esito svuota = SvuotaRigheLavoro();
        richiedi(svuota.ok, svuota.testo());

        AnagraficheCopia anagrafiche;
        const QVector<MovimentoCopia> movimenti = LeggiCopiaLavoro(kTabMovimentiCheck);
        OpzioniValutazionePers v;
        v.dataA = o.dataA;
        v.netto = o.netto;
        v.percSuInvestito = o.percSuInvestito;
        v.codEuro = o.codEuro;
        v.tabLavoro = kTabMovimentiCheck;
        v.editorLimiti = true;
        v.cauPlus = o.cauPlus;
        v.cauMinus = o.cauMinus;
        v.solveTirMandato = !o.tipoPerformance;
        // The same object is handed to the mandate valuation, then to the group yields and the
        // portfolio yield, so that the order of these calls matters.
        FlussiRendimento stato;
        MandatiPers mp = ValutaMandatiPers(v, movimenti, anagrafiche, stato);
        e.messaggi = mp.messaggi;
        e.conMovimenti = mp.conMovimenti;
        if (mp.conMovimenti) {
            // Loads the client's saved limits once; each row then looks its key up here.
            const LimitiCliente salvati(o.cliente);
            // Fills a row's limits and notes what was saved. Any saved row, group and total
            // included, clears senzaLimiti, but only mandate rows count towards the latest setting
            // date.
            auto limiti = [&](RigaPers& r, bool mandato) {
                const LimitiCaricati l = carica(salvati.trova(r.mandato), r.mandato);
                metti(r, l.limiti);
                if (l.salvati) {
                    e.senzaLimiti = false;
                    if (mandato)
                        e.ultimaImpostazione = std::max(e.ultimaImpostazione, l.data);
                }
            };
            for (RigaPers& r : mp.righe)
                limiti(r, true);

            // Under Rendimenti the percentage shown is the yield.
            const QVector<GruppoPers> gruppi =
                PassaRighePers(mp.righe, mp.totInvEff, mp.totSaldo, o.percSuInvestito, !o.tipoPerformance);

            OpzioniRendimento ro;
            ro.cliente = o.cliente;
            ro.dataDa = o.dataDa;
            ro.dataA = o.dataA;
            ro.nettoCliente = o.netto;
            ro.lordoGruppo = o.lordoGruppo;
            ro.editorLimiti = true;
            ro.codEuro = o.codEuro;
            ro.tabMovimenti = o.tabMovimenti;
            ro.tabLavoro = kTabMovimentiCheck;
            std::optional<RendimentiGruppi> rendimenti;
            // Left empty under tipoPerformance; the group loop tests this to choose between yield
            // and simple percentage.
            if (!o.tipoPerformance)
                rendimenti = RendimentiGruppi::leggi(ro, movimenti, anagrafiche);

            e.righeGruppo = gruppi.size();
            for (const GruppoPers& g : gruppi) {
                RigaPers r;
                // The group's key goes where a mandate code would, so group limits are looked up,
                // edited and saved like those of a mandate.
                r.mandato = chiaveGruppo(g.codice);
                r.gruppo = QStringLiteral(".");
                r.prodotto = g.codice;
                r.descrizione = DescrizioneGruppoPers(g.codice, true);
                r.invEff = r2(g.invEff);
                r.versato = r2(g.versato);
                r.saldo = r2(g.saldo);
                // Uses the rounded amounts so that the row adds up as shown: 100.004 and 110.006
                // become 100.00 and 110.01, and the difference is 10.01, not 10.00.
                r.differenza = r2(r.saldo - r.invEff);
                // The share of the total in percent, such as 2500 of 10000 giving 25; a zero total
                // gives 0 and avoids the division.
                r.pesoInvEff = mp.totInvEff == 0 ? 0 : r2(r.invEff * 100 / mp.totInvEff);
                r.pesoSaldo = mp.totSaldo == 0 ? 0 : r2(r.saldo * 100 / mp.totSaldo);
                r.percentuale = PercentualeRigaPers(r.differenza, r.invEff, r.versato, o.percSuInvestito);
                r.diffPerc = r2(rendimenti ? rendimenti->risolvi(g.codice, stato) : r.percentuale);
                r.colore = g.colore;
                limiti(r, false);
                // The groups were already computed from the mandate rows, so adding to the same
                // list does not count anything twice.
                mp.righe << r;
            }

            RigaPers totale;
            totale.mandato = kChiavePortafoglio;
            totale.gruppo = QStringLiteral(".");
            totale.prodotto = QStringLiteral(".");
            totale.descrizione = QStringLiteral("TOTALE");
            totale.invEff = r2(mp.totInvEff);
            totale.versato = r2(mp.totVersato);
            totale.saldo = r2(mp.totSaldo);
            totale.differenza = r2(mp.totSaldo - mp.totInvEff);
            // Set outright and not computed, so the total shows 100 even when the amounts are
            // zero.
            totale.pesoInvEff = 100;
            totale.pesoSaldo = 100;
            totale.percentuale =
                PercentualeRigaPers(mp.totSaldo - mp.totInvEff, mp.totInvEff, mp.totVersato, o.percSuInvestito);
            totale.diffPerc = r2(o.tipoPerformance ? totale.percentuale : CalcolaTirPortafoglio(ro, anagrafiche, stato));
            totale.colore.reset();
            limiti(totale, false);
            mp.righe << totale;
            scriviRighe(mp.righe);
        }
        if (!t.commit())
            throw ErroreDati(db().lastError());
    } catch (const ErroreDati& x) {
        // A new result is returned, so that messages and flags gathered before the failure are not
        // taken for a finished calculation.
        EsitoPortafoglioPers f;
        f.eseguito = true;
        f.cliente = o.cliente;
        f.esito = Esito::fallito(QStringLiteral("ERRORE NEL CALCOLO DEL PORTAFOGLIO DEL CLIENTE %1").arg(o.cliente),
                                 x.testo());
        return f;
    }
    return e;
}

// Copies the limits of all work rows to PersPortafoglio under clienteRighe, the client the rows
// were calculated for. The code now in the input field must name that same client, or the save is
// refused. With client 0 or an empty field nothing is done and salvato is not set.
EsitoSalvataggioPers SalvaPersonalizzazione(int clienteRighe, const QString& codiceCampo)
{
    EsitoSalvataggioPers e;
    const QString campo = codiceCampo.trimmed();
    if (clienteRighe == 0 || campo.isEmpty())
        return e;
    bool numero = !campo.isEmpty();
    for (QChar c : campo)
        numero = numero && c.isDigit();
    // The digit test refuses forms such as "+12", which toLongLong would accept, while "0012"
    // still matches client 12. A number too large for 64 bits converts to 0 and can't match, since
    // clienteRighe is not 0 here.
    if (!numero || campo.toLongLong() != clienteRighe) {
        e.esito = Esito::fallito(kMessaggioClienteCambiato);
        return e;
    }
    const QString msg = QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA PersPortafoglio");
    try {
        Transaction t;
        richiedi(t.active(), db().lastError());
        bool letto = false;
        const QVariant prima =
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = ?"), {clienteRighe}, &letto);
        richiedi(letto, db().lastError());
        // Has to be counted before the writes below, which would themselves make the number
        // non-zero.
        e.primaVolta = prima.toInt() == 0;

        LetturaVeloce q(db(), QStringLiteral(
            "SELECT WkMandato, WkPercPrfMin, WkPercPrfMax, WkPercAlcMin, WkPercAlcMax, WkPercRendim, WkPercVarian,"
            " WkPercVarInf, WkPercVarSup, WkAdeguaMin, WkAdeguaMax FROM WkPersPortafoglio"));
        richiedi(q.ok(), q.error());
        ScritturaVeloce aggiorna(db(), QStringLiteral(
            "UPDATE PersPortafoglio SET PpPercPrfMin = ?, PpPercPrfMax = ?, PpPercAlcMin = ?, PpPercAlcMax = ?,"
            " PpPercRendim = ?, PpPercVarian = ?, PpPercVarInf = ?, PpPercVarSup = ?, PpAdeguaMin = ?,"
            " PpAdeguaMax = ?, PpData = ?, PpOut = ' ' WHERE PpCliente = ? AND PpMandato = ?"));
        // Has its parameters in the same order as the UPDATE, client and mandate last, which lets
        // one loop bind both statements.
        ScritturaVeloce aggiungi(db(), QStringLiteral(
            "INSERT INTO PersPortafoglio (PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, PpPercAlcMax, PpPercRendim,"
            " PpPercVarian, PpPercVarInf, PpPercVarSup, PpAdeguaMin, PpAdeguaMax, PpData, PpOut, PpCliente,"
            " PpMandato) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ' ', ?, ?)"));
        richiedi(aggiorna.ok(), aggiorna.error());
        richiedi(aggiungi.ok(), aggiungi.error());
        const int oggi = oggiGiorno();
        while (q.next()) {
            const QString chiave = q.text(0);
            // Values as they stand, an empty limit stays empty.
            for (ScritturaVeloce* w : {&aggiorna, &aggiungi}) {
                // Work column 0 is the key, so limit i is read from column i + 1.
                for (int i = 0; i < 10; ++i)
                    w->bindValue(i, q.value(1 + i));
                w->bind(10, oggi);
                w->bind(11, clienteRighe);
                w->bind(12, chiave);
            }
            if (!aggiorna.run())
                throw ErroreDati(aggiorna.error());
            // In SQLite changes() tells how many rows the latest write on this connection touched,
            // so it must directly follow the UPDATE. Matching rows count even if their values stay
            // the same; 0 therefore means that the row does not exist yet and is inserted.
            if (db().scalar(QStringLiteral("SELECT changes()")).toInt() == 0 && !aggiungi.run())
                throw ErroreDati(aggiungi.error());
            ++e.righe;
        }
        richiedi(q.ok(), q.error());
        if (!t.commit())
            throw ErroreDati(db().lastError());
        // Set only after the commit succeeded, so that a caller seeing it can rely on the stored
        // rows.
        e.salvato = true;
    } catch (const ErroreDati& x) {
        EsitoSalvataggioPers f;
        f.esito = Esito::fallito(msg, x.testo());
        return f;
    }
    return e;
}

// Empties both print tables, writes one heading row, then copies the work table into the body. It
// prints what the work table holds, edits not yet saved included.
Esito PreparaStampaLimitiCliente(const TestataStampaLimiti& t)
{
    Database& d = db();
    if (!d.exec(QStringLiteral("DELETE FROM PrtTesta")) || !d.exec(QStringLiteral("DELETE FROM PrtCorpo")))
        return Esito::fallito(kErrorePuliziaStampa, d.lastError());
    {
        // The block ends this transaction before the body is written; the body is a single INSERT
        // and is stored on its own.
        Transaction tr;
        if (!tr.active())
            return Esito::fallito(kErroreAperturaStampa, d.lastError());
        if (!d.exec(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4, TCampo5)"
                                   " VALUES (?, ?, ?, ?, ?)"),
                    {t.codice, t.nome, t.dataDa, t.dataA, t.nettoLordo}) ||
            !tr.commit())
            return Esito::fallito(kErroreAggiornamentoStampa, d.lastError());
    }
    // The SELECT order decides which numbered field gets which value: CNumero6 and CNumero7 take
    // the WkPercPrf pair, CNumero8 the balance weight, CNumero9 and CNumero10 the WkPercAlc pair.
    // The other six limits are not passed to the print.
    if (!d.exec(QStringLiteral(
            "INSERT INTO PrtCorpo (CCampo1, CCampo2, CCampo3, CCampo4, CNumero1, CNumero2, CNumero3, CNumero4,"
            " CNumero5, CNumero6, CNumero7, CNumero8, CNumero9, CNumero10)"
            " SELECT WkGruppo, WkProdotto, WkMandato, WkProdDescr, WkInvEff, WkPesoInvEff, WkSaldo, WkDifferenza,"
            " WkDiffPerc, WkPercPrfMin, WkPercPrfMax, WkPesoSaldo, WkPercAlcMin, WkPercAlcMax"
            " FROM WkPersPortafoglio ORDER BY WkGruppo, WkProdotto, WkMandato")))
        return Esito::fallito(kErroreAggiornamentoStampa, d.lastError());
    return Esito::riuscito();
}

} // namespace vestra
