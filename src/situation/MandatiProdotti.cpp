/*
 * Prepares the work table behind the mandate reports and answers the small questions around it:
 * which report files to propose, whether the chosen one needs an account, and how an empty account
 * is stored.
 */
#include "situation/MandatiProdotti.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace vestra {

QString FamigliaReportMandati(const QString& codiceRete)
{
    return codiceRete == QLatin1String("TLM") ? QStringLiteral("Liquidaz*") : QStringLiteral("Mandati*");
}

bool ReportLiquidazione(const QString& nomeReport)
{
    return nomeReport.left(8).toUpper() == QLatin1String("LIQUIDAZ");
}

QString ContoLiquidazione(const QString& risposta)
{
    return risposta.trimmed().isEmpty() ? QStringLiteral(" ") : risposta;
}

Esito RiempiLiquidazioni(const QString& nome, const QString& conto, int cliente, int* righe)
{
    const QString messaggio = QStringLiteral("Impossibile preparare l'elenco dei mandati da stampare.");
    Database& d = db();
    Transaction tr(d);
    // The steps below run left to right and stop at the first failure. The count comes from the
    // INSERT and is handed over after the commit, so on failure *righe keeps its old value.
    int n = 0;
    // Name and account travel as bound values: a quote in either is data.
    // No account is an empty text, never Null.
    if (!tr.active() || !d.exec(QStringLiteral("DELETE FROM Liquidazioni"))
        || !d.exec(QStringLiteral("INSERT INTO Liquidazioni (Nome, Conto, Fondo, Mandato, Codice)"
                                  " SELECT ?, ?, FinProdottoDes, FinMandato, ? FROM MovimentiFinti"),
                   {nome, conto.isNull() ? QStringLiteral("") : conto, cliente}, &n)
        || !tr.commit())
        return Esito::fallito(messaggio, d.lastError());
    if (righe)
        *righe = n;
    return Esito::riuscito();
}

} // namespace vestra
