/*
 * Reads the rate history of a currency and the value history of a product for their list windows.
 * Both build their ORDER BY through ordine, which takes column names only from arrays fixed in the
 * code, while codes and days are bound as parameters. DescrizioneNazione finds the stored key by
 * the code rule before it reads the text. A failed query raises ErroreDati, so an empty result
 * means that nothing is stored.
 */
#include "prices/Storici.h"

#include "core/CodiciTabelle.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

namespace vestra {

namespace {

// Columns count from 1. For the rates, column 2 ascending gives " ORDER BY CmbValore ASC"; 0 or 3
// falls back to the default, which carries its own direction and ignores ascendente.
QString ordine(const char* const* campi, int numero, const char* predefinito, int colonna, bool ascendente)
{
    if (colonna < 1 || colonna > numero)
        return QStringLiteral(" ORDER BY ") + QString::fromLatin1(predefinito);
    return QStringLiteral(" ORDER BY %1 %2")
        .arg(QString::fromLatin1(campi[colonna - 1]), ascendente ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

} // namespace

QString DescrizioneNazione(const QString& codice)
{
    // The nation row the code names by the code rule, then that row.
    const std::optional<CodiceMemorizzato> riga =
        TrovaCodice({QStringLiteral("TabNazioni"), QStringLiteral("Codice")}, codice);
    if (!riga)
        return QString();
    bool ok = false;
    const QVariant v =
        db().scalar(QStringLiteral("SELECT Descrizione FROM TabNazioni WHERE Codice = ?"), {riga->chiave}, &ok);
    richiedi(ok, db().lastError());
    return v.toString();
}

QVector<RigaStoricoCambio> StoricoCambi(const QString& moneta, int colonnaOrdine, bool ascendente)
{
    // The order is that of the list's columns, and the count passed to ordine must match the
    // array's length.
    static const char* const campi[] = {"CmbData", "CmbValore"};
    QSqlQuery q = db().query(QStringLiteral("SELECT CmbMoneta, CmbData, CmbValore FROM TabCambi WHERE CmbMoneta = ?")
                                 + ordine(campi, 2, "CmbData DESC", colonnaOrdine, ascendente),
                             {moneta.trimmed()});
    richiedi(q.isActive(), db().lastError());
    QVector<RigaStoricoCambio> r;
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble()});
    return r;
}

QVector<RigaStoricoIndice> StoricoIndici(const QString& prodotto, int oggi, int colonnaOrdine, bool ascendente)
{
    static const char* const campi[] = {"IndData", "IndValore", "IndMoneta", "IndValoreMon"};
    // With today at 45000 the days run from 100 to 45100. The product code is compared as given,
    // without the trimming done for a currency.
    QSqlQuery q = db().query(QStringLiteral("SELECT IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon FROM Indici"
                                            " WHERE IndProdotto = ? AND IndData BETWEEN 100 AND ?")
                                 + ordine(campi, 4, "IndData DESC", colonnaOrdine, ascendente),
                             {prodotto, oggi + 100});
    richiedi(q.isActive(), db().lastError());
    QVector<RigaStoricoIndice> r;
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toString(),
                  q.value(4).toDouble()});
    return r;
}

} // namespace vestra
