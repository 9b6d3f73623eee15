/*
 * Reads what a grid needs for its column layout: the chosen name from the settings file, then the
 * stored row with that name, then the position of a code within its string of two-digit pairs. The
 * other half finds the first movement date of one or several mandates, with the table name given
 * by the caller. Database failures are thrown as ErroreDati, so an empty result means that nothing
 * was found.
 */
#include "services/LayoutGriglie.h"

#include <QSqlQuery>
#include <cmath>

#include "core/Percorsi.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

QString nomeLayoutScelto(const QString& chiave)
{
    return LeggiIni(percorsi().gsFileIni, QStringLiteral("LAYOUT"), chiave);
}

std::optional<RigaLayout> LeggiRigaLayout(const QString& elenco, const QString& nome)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT LyCampi, Lycolfix FROM Layout WHERE LyElenco = ? AND LyNome = ?"),
                             {elenco, nome});
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    if (!q.next())
        return std::nullopt;
    // lyCampi is trimmed because its pairs are counted from the first character; a leading blank
    // would shift them all.
    return RigaLayout{ValoreTesto(q.value(0)).trimmed(), int(ValoreNumerico(q.value(1)))};
}

int ColonnaDelCampo(const QString& layoutGriglia, int codice)
{
    const QString t = layoutGriglia.trimmed();
    // With the default rounding mode, 5 characters give 2 pairs and 7 give 4. The fourth is then a
    // single character, which cannot equal a two-digit code.
    const int n = int(std::nearbyint(t.size() / 2.0));   // halves to even
    // The code is padded to two digits: in "030712" code 7 is sought as "07" and found in column
    // 1.
    const QString cercato = QStringLiteral("%1").arg(codice, 2, 10, QLatin1Char('0'));
    for (int k = 0; k < n; ++k)
        if (t.mid(2 * k, 2) == cercato)
            return k;
    // 0 is also the answer for a code in the first pair, so a caller cannot tell absent from
    // first.
    return 0;
}

QString PrimaDataMandato(const QString& mandato, const QString& tabMovimenti)
{
    // A table name cannot be bound as a parameter, so it must pass this check before it is put
    // into the SQL text.
    if (!nomeTabellaValido(tabMovimenti))
        throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(tabMovimenti));
    bool ok = false;
    const QVariant v = db().scalar(QStringLiteral("SELECT MIN(MovData) FROM %1 WHERE MovMandato = ?").arg(tabMovimenti),
                                   {mandato}, &ok);
    if (!ok)
        throw ErroreDati(db().lastError());
    const double d = ValoreNumerico(v);
    // MIN without matching rows still returns one row, holding NULL; it counts as 0 here and
    // becomes the single blank.
    return d > 0 ? formatDate(dateFromDayNumber(int(d)), QStringLiteral("dd/mm/yy")) : QStringLiteral(" ");
}

std::map<QString, QString> PrimeDateMandati(const QStringList& mandati, const QString& tabMovimenti)
{
    std::map<QString, QString> r;
    // An empty list returns before the query is built, as it would leave the IN list without
    // placeholders.
    if (mandati.isEmpty())
        return r;
    if (!nomeTabellaValido(tabMovimenti))
        throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(tabMovimenti));
    QStringList segnaposto;
    QVariantList valori;
    // One placeholder per mandate keeps the codes out of the SQL text; three mandates give
    // "?,?,?".
    for (const QString& m : mandati) {
        segnaposto << QStringLiteral("?");
        valori << m;
    }
    QSqlQuery q = db().query(QStringLiteral("SELECT MovMandato, MIN(MovData) FROM %1 WHERE MovMandato IN (%2)"
                                            " GROUP BY MovMandato").arg(tabMovimenti, segnaposto.join(QLatin1Char(','))),
                             valori);
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    while (q.next()) {
        const double d = ValoreNumerico(q.value(1));
        // The map is keyed by the mandate as the table returns it. A mandate whose earliest date
        // is 0 or less is left out, like one without movements.
        if (d > 0)
            r[q.value(0).toString()] = formatDate(dateFromDayNumber(int(d)), QStringLiteral("dd/mm/yy"));
    }
    return r;
}

} // namespace vestra
