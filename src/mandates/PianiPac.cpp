/*
 * Loads and stores the plan rows of a mandate and maintains the types they refer to, with PacTipo
 * in MandatiPac matching Codice in TabTipiPac. A plan travels as a fixed array whose index is the
 * stored PacIndice, so loading and saving mirror each other. SalvaRighePac can stop halfway and
 * leaves the undoing to its caller's transaction. EliminaTipoPac and ScriviTipoPac open their own,
 * and an early return before commit leaves their changes to be rolled back.
 */
#include "mandates/PianiPac.h"
#include "mandates/ScritturaRecord.h"

#include <QSqlQuery>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "services/PeriodDates.h"

namespace vestra {

QVector<TipoPac> CaricaTipiPac()
{
    QVector<TipoPac> tipi;
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT Codice, Descrizione FROM TabTipiPac ORDER BY Codice"));
    while (q.isActive() && q.next())
        tipi.append({int(ValoreNumerico(q.value(0))), ValoreTesto(q.value(1), QStringLiteral(" ")).trimmed()});
    return tipi;
}

RighePac CaricaRighePac(const QString& mandato)
{
    // Positions without a stored row keep tipo 0, the mark of an empty row that SalvaRighePac also
    // goes by.
    RighePac righe{};
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT PacIndice, PacTipo, PacRata, PacPeriodo, PacTipoPer, PacData FROM MandatiPac"
                       " WHERE PacMandato = ? ORDER BY PacIndice"),
        {mandato.trimmed()});
    // An empty plan returned here would look genuine, and saving it would delete the rows that
    // could not be read.
    if (!q.isActive())
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA PRELIEVI DEL MANDATO %1").arg(mandato.trimmed()));
    while (q.next()) {
        // A missing position must not be taken for position 0, where it could overwrite the real
        // first row.
        if (q.value(0).isNull())
            continue;
        const int r = int(ValoreNumerico(q.value(0)));
        if (r < 0 || r >= kRighePac)
            continue;
        // The braces fill RigaPac in the order its fields are declared, so the SELECT list, the
        // column numbers and the struct have to change together.
        righe[size_t(r)] = {int(ValoreNumerico(q.value(1))), ValoreNumerico(q.value(2)), ValoreNumerico(q.value(3)),
                            int(ValoreNumerico(q.value(4))), int(ValoreNumerico(q.value(5)))};
    }
    return righe;
}

bool SalvaRighePac(const QString& mandato, const RighePac& righe, bool* pianoCompleto, QString* errore)
{
    const QString codice = mandato.trimmed();
    const QString testo = QStringLiteral("ERRORE IN SCRITTURA PRELIEVI DEL MANDATO %1").arg(codice);
    // Cleared first, then set as soon as a complete row is written. It can already be true when a
    // later row fails, so it counts only if the function returns true.
    if (pianoCompleto)
        *pianoCompleto = false;
    Recordset rs(Database::current(), QStringLiteral("MandatiPac"));
    if (!rs.isOpen() || !rs.setIndex(QStringLiteral("primaria")))
        return fallito(errore, testo, rs.lastError());
    for (int i = 0; i < kRighePac; ++i) {
        const RigaPac& r = righe[size_t(i)];
        const bool trovata = rs.seek(QStringLiteral("="), QVariantList{codice, i});
        // seek gives false for a missing row and for a failed search alike; only the error text
        // tells them apart. Without this test a failure would lead to addNew for a row that may
        // exist.
        if (!trovata && !rs.lastError().isEmpty())
            return fallito(errore, testo, rs.lastError());
        // The type alone decides: a row with an amount and a date but no type is removed, and
        // nothing happens if none was stored.
        if (r.tipo < 1) {
            if (trovata && !rs.remove())
                return fallito(errore, testo, rs.lastError());
            continue;
        }
        if (trovata ? !rs.edit() : !rs.addNew())
            return fallito(errore, testo, rs.lastError());
        // The key is set on a new row only; a row found by seek already carries this mandate and
        // position.
        if (!trovata) {
            rs.setField(QStringLiteral("PacMandato"), codice);
            rs.setField(QStringLiteral("PacIndice"), i);
        }
        rs.setField(QStringLiteral("PacTipo"), r.tipo);
        rs.setField(QStringLiteral("PacRata"), r.rata);
        rs.setField(QStringLiteral("PacPeriodo"), r.periodo);
        rs.setField(QStringLiteral("PacTipoPer"), r.tipoPer);
        rs.setField(QStringLiteral("PacData"), r.data);
        if (!rs.update())
            return fallito(errore, testo, rs.lastError());
        // An incomplete row has been stored all the same; it just does not make the plan count as
        // complete.
        if (r.completa() && pianoCompleto)
            *pianoCompleto = true;
    }
    return true;
}

int GiornoDaCampi(const QString& g, const QString& m, const QString& a)
{
    const QDate d = DataDaCampi({g.trimmed(), m.trimmed(), a.trimmed()});
    // 0 is also what RigaPac::data holds for no date, so a row with an invalid date is never
    // completa.
    return d.isValid() ? int(dayNumber(d)) : 0;
}

bool TipoPacUsato(int codice)
{
    // 0 marks an empty row, and SalvaRighePac stores no row with it.
    if (codice == 0)
        return false;
    bool ok = false;
    const QVariant v = Database::current().scalar(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM MandatiPac WHERE PacTipo = ?)"), {codice}, &ok);
    // Answering false after a failed read would pass a used type off as unused.
    if (!ok)
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA PRELIEVI"));
    return v.toInt() != 0;
}

Esito EliminaTipoPac(int codice, bool ancheRighe, bool* righeEliminate)
{
    const QString testo = QStringLiteral("ERRORE IN CANCELLAZIONE TIPO PAC %1").arg(codice);
    if (righeEliminate)
        *righeEliminate = false;
    Database& db = Database::current();
    Transaction t(db);
    if (!t.active())
        return Esito::fallito(testo, db.lastError());
    int righe = 0;
    // Code 0 is no type, so plan rows are left alone for it even when their deletion is asked;
    // righe then stays 0.
    if (ancheRighe && codice != 0
        && !db.exec(QStringLiteral("DELETE FROM MandatiPac WHERE PacTipo = ?"), {codice}, &righe))
        return Esito::fallito(testo, db.lastError());
    if (!db.exec(QStringLiteral("DELETE FROM TabTipiPac WHERE Codice = ?"), {codice}))
        return Esito::fallito(testo, db.lastError());
    if (!t.commit())
        return Esito::fallito(testo, db.lastError());
    // Set after the commit, so rows brought back by a rollback are not reported as deleted.
    if (righeEliminate)
        *righeEliminate = righe > 0;
    return Esito::riuscito();
}

Esito ScriviTipoPac(std::optional<int> vecchioCodice, const TipoPac& tipo)
{
    const QString testo = QStringLiteral("ERRORE IN SCRITTURA TIPO PAC %1").arg(tipo.codice);
    const QString descrizione = tipo.descrizione.left(18);
    Database& db = Database::current();
    Transaction t(db);
    if (!t.active())
        return Esito::fallito(testo, db.lastError());
    // The check is skipped when the code stays the same, since the type would find its own row and
    // a mere change of description would be refused.
    if (!vecchioCodice || *vecchioCodice != tipo.codice) {
        bool ok = false;
        const QVariant preso = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TabTipiPac WHERE Codice = ?"),
                                         {tipo.codice}, &ok);
        if (!ok)
            return Esito::fallito(testo, db.lastError());
        if (preso.toInt() > 0)
            return Esito::fallito(QStringLiteral("CODICE %1 GIA' ESISTENTE").arg(tipo.codice));
    }
    if (vecchioCodice) {
        // Changing type 3 to 5 first moves the type row, then every plan row with PacTipo 3. Both
        // belong to one transaction, or a failure between them would leave plan rows pointing at a
        // code that is gone.
        if (!db.exec(QStringLiteral("UPDATE TabTipiPac SET Codice = ?, Descrizione = ? WHERE Codice = ?"),
                     {tipo.codice, descrizione, *vecchioCodice}))
            return Esito::fallito(testo, db.lastError());
        // The plan rows follow their type to its new code.
        if (*vecchioCodice != tipo.codice
            && !db.exec(QStringLiteral("UPDATE MandatiPac SET PacTipo = ? WHERE PacTipo = ?"),
                        {tipo.codice, *vecchioCodice}))
            return Esito::fallito(testo, db.lastError());
    } else if (!db.exec(QStringLiteral("INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (?, ?)"),
                        {tipo.codice, descrizione})) {
        return Esito::fallito(testo, db.lastError());
    }
    if (!t.commit())
        return Esito::fallito(testo, db.lastError());
    return Esito::riuscito();
}

} // namespace vestra
