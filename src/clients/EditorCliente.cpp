/*
 * Serves the client editor with lookups and small writes around the client record. Three
 * connections are involved: visits for interventions and appointments, data for the registry, and
 * work for the print table. Most lookups turn a failed read into an empty or false result, while
 * the namesake search and the writes report it separately.
 */
#include "clients/EditorCliente.h"

#include <QSqlQuery>
#include <QDate>
#include <cmath>

#include "core/CodiciTabelle.h"
#include "core/ColonneCliente.h"
#include "core/db/Connessioni.h"
#include "platform/db/Transaction.h"
#include "platform/db/Database.h"
#include "platform/util/DayNumber.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

QStringList CodiciInterventiCliente(int codice)
{
    QStringList codici;
    // Rows marked 'S' are deleted; an empty or blank mark sorts before 'S' and passes. A null mark
    // fails the comparison, so such a row is left out.
    QSqlQuery q = gdbVisite().query(QStringLiteral("SELECT AzCodice FROM Azioni WHERE AzCliente = ? AND AzDelete < 'S'"),
                                    {codice});
    while (q.isActive() && q.next())
        codici << q.value(0).toString();
    return codici;
}

QString DescrizioneCodiceCliente(int tabella, const QString& codice)
{
    // Keeps the index within the four-entry array before the cast to size_t, which would turn a
    // negative number into a huge one.
    if (tabella < 0 || tabella > 3 || codice.trimmed().isEmpty())
        return QString();
    // The table name comes from the fixed list above, never from input.
    try {
        const std::optional<RigaTrovata> r = TrovaRigaCodice(
            {TabelleCodiciCliente()[size_t(tabella)], QStringLiteral("Codice")}, codice, {QStringLiteral("Descrizione")});
        return r ? r->valori.value(0).toString() : QString();
    } catch (const ErroreDati&) {
        return QString();
    }
}

Omonimi ClientiOmonimi(const QString& nome, int escluso)
{
    Omonimi o;
    o.messaggio = QStringLiteral("CLIENTE GIA' ESISTENTE!");
    // NOCASE in SQLite folds only the ASCII letters: "Rossi" matches "ROSSI", but "è" and "È" stay
    // different.
    QSqlQuery q = gdbDati().query(QStringLiteral("SELECT CliCodice, CliRagsocEstesa FROM Clienti"
                                                 " WHERE CliRagsoc = ? COLLATE NOCASE AND CliCodice <> ?"),
                                  {nome.trimmed(), escluso});
    o.ok = q.isActive();
    while (q.isActive() && q.next()) {
        o.codice = q.value(0).toInt();
        o.messaggio += QStringLiteral("\ncodice = ") + QString::number(o.codice) + QStringLiteral(" - squadra = ")
                       + q.value(1).toString().trimmed();
    }
    return o;
}

bool CancellaVisitePeriodicheMese(int cliente, int mese, QString* errore)
{
    // mese must be 1 to 12, as QDate makes no valid date from another month. For 3 the range runs
    // from 1 March 1900 up to, but not including, the next day, so a day number with a fraction is
    // matched too.
    const double giorno = dayNumber(QDate(1900, mese, 1));
    Database& d = gdbVisite();
    const bool ok = d.exec(QStringLiteral("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = ? AND ApAzione > ''"
                                          " AND ApData >= ? AND ApData < ?"),
                           {cliente, giorno, giorno + 1});
    if (!ok && errore)
        *errore = d.lastError();
    return ok;
}

bool ClienteMemorizzato(int codice)
{
    return codice > 0
           && gdbDati().scalar(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliCodice = ?"), {codice}).toInt() > 0;
}

Esito RiempiSchedaCliente(int codice)
{
    QStringList colonne;
    // The same list feeds both the INSERT and the SELECT, so the values line up whatever the
    // column order of the two tables.
    for (const ColonnaCliente& k : kColonneCliente)
        colonne << QString::fromLatin1(k.nome);
    const QString elenco = colonne.join(QStringLiteral(", "));
    Database& d = gdbLavoro();
    Transaction t(d);
    // The old card is deleted first, so the table holds only this client. If a later step fails,
    // the transaction also undoes the deletion.
    const bool ok = t.active() && d.exec(QStringLiteral("DELETE FROM PrtClienti"))
                    && d.exec(QStringLiteral("INSERT INTO PrtClienti (") + elenco + QStringLiteral(") SELECT ") + elenco
                                  + QStringLiteral(" FROM Clienti WHERE CliCodice = ?"),
                              {codice})
                    && t.commit();
    if (!ok)
        return Esito::fallito(QStringLiteral("Errore nella preparazione della stampa"), d.lastError());
    return Esito::riuscito();
}

std::array<QString, 3> CaselleDaGiorno(double giorno)
{
    // Rounded before the test: 0.4 counts as 0 and gives three empty texts, while 0.6 counts as
    // day 1 and is converted.
    if (std::round(giorno) < 1)
        return {};
    return {GiornoDueCifre(giorno), MeseDueCifre(giorno), AnnoQuattroCifre(giorno)};
}

} // namespace vestra
