/*
 * Turns a visit typed by the user into database rows: the date boxes become a day number, the
 * client is valued, and the resulting totals and rates are stored. RegistraVisita leads the work
 * and takes its percentage from PercentualeAssolutaVisita. Nothing but the valuation passes
 * between its two halves, so the transaction stays open for the writes alone.
 */
#include "situation/VisitaSituazione.h"

#include <QDate>
#include <cmath>

#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/valuation/Valutazione.h"

namespace vestra {

namespace {

const QString kErroreVisita = QStringLiteral("Errore in scrittura: visita non registrata");

} // namespace

int DataVisitaDaTesti(const QString& giorno, const QString& mese, const QString& anno)
{
    const QDate data = QDate::fromString(giorno.trimmed() + QLatin1Char('/') + mese.trimmed() + QLatin1Char('/')
                                             + anno.trimmed(),
                                         QStringLiteral("d/M/yyyy"));
    // 31/2/2024 is no real day, so it gives 0, which RegistraVisita turns away as below 1.
    return data.isValid() ? int(dayNumber(data)) : 0;
}

// With valore 1100, riferimento 1000, base 800 and trasferitoP 450, d is 100: the three branches
// give 10, 12.5 and 8 percent. The divisors are absolute, so the sign of the result is that of d.
double PercentualeAssolutaVisita(const TotaliPercentuale& t, const QString& percAss, int versTrasf)
{
    const double d = t.valore - t.riferimento;
    double p = 0;
    if (percAss == QLatin1String("I") && PercentualeSottoMassimo(d, t.riferimento)) {
        // A zero riferimento leaves 0 here; it does not fall through to the base.
        if (t.riferimento != 0)
            p = d * 100 / std::fabs(t.riferimento);
    } else if (versTrasf == 0) {
        if (t.base != 0)
            p = d * 100 / std::fabs(t.base);
    } else {
        const double divisore = t.base + t.trasferitoP;
        if (divisore != 0)
            p = d * 100 / std::fabs(divisore);
    }
    return roundByFormat(p, 2);
}

EsitoVisita RegistraVisita(const VisitaDaRegistrare& v)
{
    EsitoVisita r;
    // esito keeps its default on this path, so scritta is what tells the caller that nothing was
    // stored.
    if (v.data < 1 || v.cliente <= 0)
        return r;

    // The figures first: a valuation that fails leaves both tables alone.
    OpzioniValutazione o = v.valutazione;
    o.cliente = v.cliente;
    o.mandatiChiusi = true;
    o.dataA = v.dataA;
    const EsitoValutazione val = valutaCliente(0, v.dataA, o);
    if (!val.ok) {
        r.esito = Esito::fallito(val.errore);
        return r;
    }
    r.tir = val.tir;
    TotaliPercentuale t;
    t.valore = val.totali.valore;
    t.riferimento = val.totali.riferimento;
    t.base = val.totali.base;
    t.trasferitoP = val.totali.trasferitoP;
    r.percAss = PercentualeAssolutaVisita(t, impostazioni().gsPercAss, impostazioni().gyVersTrasf);

    Database& d = db();
    Transaction tr(d);
    // Reads lastError at the moment of the call, so it must run right after the step that failed.
    auto fallita = [&] {
        r.esito = Esito::fallito(kErroreVisita, d.lastError());
        return r;
    };
    if (!tr.active())
        return fallita();
    // A client that is not on file is skipped; the visit row is written.
    if (!d.exec(QStringLiteral("UPDATE Clienti SET CliUltimaVisita = ? WHERE CliCodice = ?"), {v.data, v.cliente}))
        return fallita();
    // The order is shared by the SET list and by the INSERT columns after client and date; move a
    // figure in all three places together.
    const QVariantList cifre{v.saldoClassi,  val.totali.versato,     val.totali.prelevato, val.totali.trasferitoP,
                             val.totali.trasferitoN, r.percAss,       r.tir,                v.dataSaldo,
                             v.tipoElenco};
    int aggiornate = 0;
    if (!d.exec(QStringLiteral("UPDATE VisiteN SET VsSaldo = ?, VsVersato = ?, VsPrelevato = ?, VsTrasferitoP = ?,"
                               " VsTrasferitoN = ?, VsPercAss = ?, VsPercTir = ?, VsDataSaldo = ?, VsTipoElenco = ?"
                               " WHERE VsCliente = ? AND VsData = ?"),
                cifre + QVariantList{v.cliente, v.data}, &aggiornate))
        return fallita();
    // The insert runs only when the update matched no row, which keeps a repeated visit from
    // adding a second one.
    if (aggiornate == 0
        && !d.exec(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsSaldo, VsVersato, VsPrelevato,"
                                  " VsTrasferitoP, VsTrasferitoN, VsPercAss, VsPercTir, VsDataSaldo, VsTipoElenco)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   QVariantList{v.cliente, v.data} + cifre))
        return fallita();
    if (!tr.commit())
        return fallita();
    r.scritta = true;
    return r;
}

int DataDopoUltimaVisita(int ultimaVisita)
{
    // Day 10 still gives 0, while 11 gives 12.
    return ultimaVisita <= 10 ? 0 : ultimaVisita + 1;
}

} // namespace vestra
