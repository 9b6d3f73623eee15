/*
 * Turns the code typed in an editor into one SELECT and the rows it finds into ready list lines.
 * CercaPerCodice takes the statement and its bound value from sqlRicercaCodice, runs it and
 * formats each row with RigaElencoCodice. The partitaIva flag travels with the statement, so the
 * matched code is read from the column the WHERE clause tested.
 */
#include "services/RicercaPartitaIva.h"

#include "platform/db/Database.h"
#include "platform/util/Format.h"
#include "platform/util/Convert.h"
#include "platform/util/SubRoutines.h"

#include <QSqlError>
#include <QSqlQuery>

namespace vestra {

namespace {

constexpr int kLunghezzaPartitaIva = 11;
constexpr int kLunghezzaCodiceFiscale = 16;

} // namespace

// Trimming comes first, or a leading blank would leave an empty key: " 0123 Rossi" gives "0123".
QString ChiaveRicercaCodice(const QString& testo)
{
    const QString t = testo.trimmed();
    const int blank = t.indexOf(QLatin1Char(' '));
    return blank < 0 ? t : t.left(blank);
}

SqlRicercaCodice sqlRicercaCodice(ArchivioCodici archivio, const QString& testo)
{
    SqlRicercaCodice s;
    const QString codice = ChiaveRicercaCodice(testo);
    if (codice.isEmpty())
        return s;
    s.partitaIva = IsNumeric(QVariant(codice));
    const QString campo = s.partitaIva ? QStringLiteral("CliPartitaIva") : QStringLiteral("CliCodiceFiscale");
    // Only exactly 11 characters make a numeric code an equality search, so one of 12 is searched
    // as a prefix too.
    const bool uguale = s.partitaIva ? codice.size() == kLunghezzaPartitaIva
                                     : codice.size() >= kLunghezzaCodiceFiscale;
    // CercaPerCodice reads these columns by position, so their order must change in both places.
    s.sql = QStringLiteral("SELECT CliCodice, CliRagsoc, CliIndirizzo, CliLocalita, CliProvincia, CliPartitaIva, "
                           "CliCodiceFiscale FROM ")
        + (archivio == ArchivioCodici::Clienti ? QStringLiteral("Clienti") : QStringLiteral("CliCollegati"))
        + QStringLiteral(" WHERE ") + campo
        + (uguale ? QStringLiteral(" = ?") : QStringLiteral(" LIKE ? ESCAPE '\\'"))
        + QStringLiteral(" ORDER BY ") + campo;
    // The wildcard is added after the escaping, otherwise it would match a literal percent sign.
    s.binds << (uguale ? codice : likeLiteral(codice) + QLatin1Char('%'));
    return s;
}

EsitoRicercaCodice CercaPerCodice(ArchivioCodici archivio, const QString& testo)
{
    EsitoRicercaCodice e;
    const SqlRicercaCodice s = sqlRicercaCodice(archivio, testo);
    // A blank text counts as a successful search with no rows.
    if (s.sql.isEmpty())
        return e;
    QSqlQuery q = db().query(s.sql, s.binds);
    if (!q.isActive()) {
        e.ok = false;
        e.errore = db().lastError();
        return e;
    }
    while (q.next()) {
        RigaRicercaCodice r;
        r.codice = q.value(0).toInt();
        const QString trovato = ValoreTesto(q.value(s.partitaIva ? 5 : 6), QStringLiteral(" "));
        r.riga = RigaElencoCodice(r.codice, trovato, ValoreTesto(q.value(1), QStringLiteral(" ")),
                                  ValoreTesto(q.value(2), QStringLiteral(" ")),
                                  ValoreTesto(q.value(3), QStringLiteral(" ")),
                                  ValoreTesto(q.value(4), QStringLiteral(" ")));
        e.righe << r;
    }
    return e;
}

QString RigaElencoCodice(int codice, const QString& codiceTrovato, const QString& ragsoc, const QString& indirizzo,
                         const QString& localita, const QString& provincia)
{
    // The matched code is not padded: with 11 characters the name starts at offset 19, with 16 at
    // 24.
    return AllineaTesto(QString::number(codice), 6) + QLatin1Char('-') + codiceTrovato + QLatin1Char('-')
        + testoFisso(ragsoc, 30) + QLatin1Char(' ') + testoFisso(indirizzo, 20) + QLatin1Char(' ') + testoFisso(localita, 30)
        + QLatin1Char(' ') + testoFisso(provincia, 2);
}

} // namespace vestra
