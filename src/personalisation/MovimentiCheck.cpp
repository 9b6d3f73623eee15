#include "personalisation/MovimentiCheck.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/lookups/Indici.h"
#include "platform/db/Database.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"

namespace vestra {

namespace {

bool soloCifre(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QDate DataDaCampi(const CampiData& c)
{
    const QString g = c.giorno.trimmed(), m = c.mese.trimmed(), a = c.anno.trimmed();
    if (!soloCifre(g) || !soloCifre(m) || !soloCifre(a) || g.size() > 2 || m.size() > 2 || a.size() != 4)
        return {};
    return QDate(a.toInt(), m.toInt(), g.toInt());
}

namespace {

QString due(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

PeriodoCheck LeggiDatePeriodo(const CampiData& da, const CampiData& a)
{
    PeriodoCheck p;
    p.da = da;
    p.a = a;
    const QDate inizio = DataDaCampi(da);
    if (inizio.isValid()) {
        p.dataDa = static_cast<int>(dayNumber(inizio));
    } else {
        p.dataDa = static_cast<int>(dayNumber(QDate(1900, 1, 1)));
        p.da = CampiData{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};
    }
    const QDate fine = DataDaCampi(a);
    if (fine.isValid()) {
        p.dataA = static_cast<int>(dayNumber(fine));
    } else {
        const QDate o = oggi();
        p.dataA = static_cast<int>(dayNumber(o));
        p.a = CampiData{due(o.day()), due(o.month()), QString::number(o.year())};
    }
    return p;
}

EsitoPreparazioneCheck PreparaMovimentiCliente(const OpzioniMovimentiCheck& o)
{
    EsitoPreparazioneCheck e;
    if (o.cliente == 0)
        return e;
    e.eseguita = true;
    sessione().glCliCodice = o.cliente;
    sessione().gsTabMovLavoro = kTabMovimentiCheck;
    bool letto = false;
    const QVariant c = db().scalar(QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCodice = ?"),
                                   {o.cliente}, &letto);
    e.clienteInLista = letto && c.toInt() > 0;
    e.esito = PreparaMovimentiLavoro(true, o.cointestati, o.dataDa, o.dataA, kTipoECCheck, o.cedole);
    return e;
}

EsitoSaldoTipoEC SaldoClienteTipoEC(int cliente, int dataA, int tipoEC)
{
    EsitoSaldoTipoEC e;
    try {
        const QString filtro = filtroTipoEC(tipoEC);
        const QString M = percorsi().gsTabMovimenti;
        if (!nomeTabellaValido(M))
            throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(M));
        const bool perCategoria = !tipoECTutti(filtro);
        QString sql = QStringLiteral(
            "SELECT M.MovData, M.MovMandato, M.MovQuote, TabCausali.Segno, TabProdotti.Codice, TabProdotti.Moneta"
            " FROM %1 AS M"
            " INNER JOIN Mandati ON M.MovMandato = Mandati.ManMandato"
            " INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice"
            " INNER JOIN TabCausali ON M.MovCausale = TabCausali.Codice"
            " WHERE M.MovData <= ? AND TabProdotti.BuoniCattivi > '0'").arg(M);
        QVariantList binds{dataA};
        if (perCategoria) {
            sql += QStringLiteral(" AND TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
            binds << filtro;
        }
        // Every holder row of the client, as holder or as the real holder
        // of another's record; each movement counts once however many rows
        // lead to it.
        sql += QStringLiteral(" AND M.MovMandato IN (SELECT CoMandato FROM Cointestatari"
                              " WHERE CoCliente = ? OR CoIntestato = ?)"
                              " ORDER BY M.MovMandato, M.MovData");
        binds << cliente << cliente;
        QSqlQuery q = db().query(sql, binds);
        if (!q.isActive())
            throw ErroreDati(db().lastError());

        const QString euro = impostazioni().gsCodEuro;
        ProdottiCache cache;
        double totale = 0;
        double quote = 0;
        QString mandato, prodotto, moneta;
        bool primo = true;
        auto chiudi = [&] {
            if (roundByFormat(quote, 3) > 0) {
                double valore = roundByFormat(ValoreIndiceProdotto(prodotto, dataA, &cache).valore * quote, 2);
                if (moneta != euro) {
                    const double cambio = CambioAllaData(moneta, dataA).valore;
                    if (cambio > 0)
                        valore /= cambio;
                }
                totale += valore;
            }
            quote = 0;
        };
        while (q.next()) {
            const QString m = q.value(1).toString();
            if (!primo && m != mandato)
                chiudi();
            primo = false;
            mandato = m;
            prodotto = q.value(4).toString();
            moneta = q.value(5).toString();
            const QString segno = q.value(3).toString();
            const double u = q.value(2).isNull() ? 0.0 : q.value(2).toDouble();
            if (segno == QLatin1String("+"))
                quote += u;
            else if (segno == QLatin1String("-"))
                quote -= u;
        }
        if (q.lastError().isValid())
            throw ErroreDati(q.lastError().text());
        if (!primo)
            chiudi();
        e.totale = totale;
    } catch (const ErroreDati& x) {
        e.totale = 0;
        e.esito = Esito::fallito(QStringLiteral("ERRORE NEL CALCOLO DEL SALDO DEL CLIENTE"), x.testo());
    }
    return e;
}

Esito SvuotaRisultati(const QString& tabRisultati)
{
    if (!nomeTabellaValido(tabRisultati))
        return Esito::fallito(QStringLiteral("NOME TABELLA NON VALIDO: %1").arg(tabRisultati));
    if (!db().exec(QStringLiteral("DELETE FROM %1").arg(tabRisultati)))
        return Esito::fallito(QStringLiteral("ERRORE IN CANCELLAZIONE TABELLA %1").arg(tabRisultati), db().lastError());
    return Esito::riuscito();
}

} // namespace vestra
