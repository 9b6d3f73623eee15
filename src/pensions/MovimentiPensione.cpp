/*
 * Prepares the work table that the pension valuation reads. LeggiPeriodo turns the date boxes into
 * day numbers; CopiaMovimentiPensione then fills the table with the client's movements and, for a
 * real start date, has CreaSaldiInizialiPensione append the opening rows while its transaction is
 * still open. CopiaTabellaOpener is the other way to fill a work table, from one that already
 * holds rows. Failures come back as an EsitoMovimentiPensione built by fallita, with the message
 * and title to show.
 */
#include "pensions/MovimentiPensione.h"

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/startup/Avvio.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/DayNumber.h"
#include "services/SaldiIniziali.h"

namespace vestra {

namespace {

const QString kErroreCopia = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ");

QString titoloErrore()
{
    return kNomeProdotto.toUpper() + QStringLiteral(" -ERRORE");
}

EsitoMovimentiPensione fallita(const QString& messaggio, const QString& titolo)
{
    EsitoMovimentiPensione e;
    e.ok = false;
    e.messaggio = messaggio;
    e.titolo = titolo;
    return e;
}

// The name goes into the SQL text, where no parameter can stand for a table, so an invalid one
// runs nothing. The DELETE's result is not looked at: the callers are already reporting a failure.
void svuota(const QString& tabella)
{
    if (nomeTabellaValido(tabella))
        db().exec(QStringLiteral("DELETE FROM %1").arg(tabella));
}

} // namespace

PeriodoPensione LeggiPeriodo(DataInCampi& inizio, DataInCampi& fine, int dataFineProposta)
{
    PeriodoPensione p;
    auto pulito = [](const DataInCampi& c) {
        return DataInCampi{c.giorno.trimmed(), c.mese.trimmed(), c.anno.trimmed()};
    };
    // The trimming works on a copy, so boxes that do form a date keep the text as typed, blanks
    // included.
    const QDate da = DataDaCampi(pulito(inizio));
    if (da.isValid()) {
        p.dataInizio = int(dayNumber(da));
    } else {
        p.dataInizio = 2;
        inizio = DataInCampi{};
    }
    p.dataPrima = p.dataInizio;
    const QDate a = DataDaCampi(pulito(fine));
    if (a.isValid()) {
        p.dataFine = int(dayNumber(a));
    } else {
        p.dataFine = dataFineProposta;
        fine = CampiDaData(dateFromDayNumber(dataFineProposta));
    }
    // With a proposed end of 45000, a typed end of 45100 gives a dataStampa of 45000 and one of
    // 44900 gives 44900; dataFine keeps the typed day in both cases.
    p.dataStampa = std::min(dataFineProposta, p.dataFine);
    return p;
}

EsitoMovimentiPensione CreaSaldiInizialiPensione(const OpzioniMovimentiPensione& o)
{
    OpzioniSaldiIniziali s;
    s.cliente = o.cliente;
    s.tabMovimenti = o.tabMovimenti;
    s.tabLavoro = o.tabLavoro;
    s.codEuro = o.codEuro;
    s.cauSaldoIni = o.cauSaldoIniPiu;
    s.cauSaldoIniMeno = o.cauSaldoIniMeno;
    const EsitoSaldiIniziali e = creaSaldiInizialiFondi(s, o.dataInizio);
    if (!e.ok())
        return fallita(e.messaggio, e.errore == EsitoSaldiIniziali::Errore::Apertura ? QStringLiteral("ERRORE")
                                                                                     : titoloErrore());
    EsitoMovimentiPensione r;
    r.saldiIniziali = e.righe;
    return r;
}

EsitoMovimentiPensione CopiaTabellaOpener(const QString& tabOpener, const QString& tabLavoro)
{
    if (tabOpener.compare(tabLavoro, Qt::CaseInsensitive) == 0)
        return {};
    if (!nomeTabellaValido(tabOpener) || !nomeTabellaValido(tabLavoro) || !db().hasTable(tabOpener))
        return fallita(kErroreCopia + tabLavoro, QString());
    const QStringList origine = db().columns(tabOpener);
    QStringList colonne;
    // Columns found in only one of the two tables are left out, whatever the case of the names.
    // The same list serves INSERT and SELECT, so values meet by name and not by position.
    for (const QString& c : db().columns(tabLavoro))
        if (origine.contains(c, Qt::CaseInsensitive))
            colonne << c;
    Transaction tr(db(), Transaction::Mode::WorkFile);
    const QString elenco = colonne.join(QStringLiteral(", "));
    if (!tr.active() || !db().exec(QStringLiteral("DELETE FROM %1").arg(tabLavoro))
        || !db().exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(tabLavoro, elenco, tabOpener))
        || !tr.commit())
        return fallita(kErroreCopia + tabLavoro + QLatin1Char('\n') + db().lastError(), QString());
    return {};
}

EsitoMovimentiPensione CopiaMovimentiPensione(const OpzioniMovimentiPensione& o)
{
    if (!nomeTabellaValido(o.tabLavoro))
        return fallita(kErroreCopia + o.tabLavoro, QString());
    // Emptied inside the transaction of the copy (one commit); whatever
    // fails, the table is emptied again after the rollback, so that no
    // earlier copy is left for the valuation to read. Only the work file is
    // written: its commit writes that file alone.
    Transaction tr(db(), Transaction::Mode::WorkFile);
    if (!tr.active())
        return fallita(kErroreCopia + o.tabLavoro + QLatin1Char('\n') + db().lastError(), QString());
    OpzioniCopiaMovimenti c;
    c.cliente = o.cliente;
    c.tabMovimenti = o.tabMovimenti;
    c.tabLavoro = o.tabLavoro;
    c.svuotaPrima = true;
    c.titolari = RegolaTitolari::RigheCliente;
    c.dataDa = o.dataInizio;
    c.dataA = o.dataFine;
    const Esito copia = copiaMovimentiCliente(c);
    if (!copia.ok) {
        // The rollback has to come first: a DELETE run before it would be undone together with the
        // copy.
        tr.rollback();
        svuota(o.tabLavoro);
        return fallita(copia.testo(), QString());
    }
    EsitoMovimentiPensione r;
    // A start of 2 means no date was given: the copy runs from day 2 and r keeps its defaults,
    // with 0 opening rows. From 3 on, the opening rows stand for what was held before the start.
    if (o.dataInizio > 2) {
        r = CreaSaldiInizialiPensione(o);
        if (!r.ok) {
            tr.rollback();
            svuota(o.tabLavoro);
            return r;
        }
    }
    if (!tr.commit()) {
        // Saved before svuota, whose own statement could replace the last error.
        const QString motivo = db().lastError();
        svuota(o.tabLavoro);
        return fallita(kErroreCopia + o.tabLavoro + QLatin1Char('\n') + motivo, QString());
    }
    return r;
}

} // namespace vestra
