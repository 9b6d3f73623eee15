/*
 * Gathers the facts the situation shows beside a mandate's figures and reduces some of them to
 * one-character marks. The single and the bulk reader share one column list and one row decoder;
 * both then look for plan rows and build the marks last, because the marks depend on both reads.
 * Reads of the Mandati table are repeated once on failure before an exception is raised, while the
 * plan lookup is not repeated and leaves its flag at 0 if it fails. The coupon line is built
 * apart, from the next coupon and the accrued amount.
 */
#include "situation/DatiMandato.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <functional>

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/Mandati.h"

namespace vestra {

namespace {

// The order is a contract with daRiga, which reads these columns by position 0 to 7; a new column
// belongs at the end.
const QString kCampi = QStringLiteral(
    "ManMandato, ManNote, ManDAS, ManTipo, ManRata, ManRataImp, ManContraente, ManChiuso");

// A read that fails is tried once more (a locked file, say); the second
// failure is the caller's.
void leggiConRiprova(const std::function<bool()>& lettura)
{
    // The callback can run twice on the same target, so it has to assign values and not accumulate
    // them.
    if (lettura())
        return;
    if (!lettura())
        throw ErroreDati(db().lastError());
}

void daRiga(const QSqlQuery& q, DatiMandato& m)
{
    m.trovato = true;
    m.note = ValoreTesto(q.value(1), QStringLiteral(" "));
    // The mark is only ever raised here; without notes it keeps the blank the struct starts with.
    if (!m.note.trimmed().isEmpty())
        m.marcaNote = QStringLiteral("=");
    if (!ValoreTesto(q.value(2), QStringLiteral(" ")).trimmed().isEmpty())
        m.das = 1;
    // Just the low byte is kept, so a stored 257 becomes 1 and is then treated as type 1 by
    // marche.
    m.tipo = int(ValoreNumerico(q.value(3))) & 0xFF;
    m.rata = int(ValoreNumerico(q.value(4)));
    m.importoRata = ValoreNumerico(q.value(5));
    m.contoCorrente = ValoreTesto(q.value(6), QStringLiteral(" ")).trimmed();
    // The struct starts as closed, so only a row actually found, with this column blank, makes a
    // mandate open.
    m.chiuso = !ValoreTesto(q.value(7), QStringLiteral(" ")).trimmed().isEmpty();
}

void marche(DatiMandato& m)
{
    // Later tests overwrite earlier ones, so their order is the priority. With plan and DAS both
    // set the mark goes "p", "d", "*"; if the type is also 4 and an account is present, it ends as
    // "c".
    m.marcaTipo = QStringLiteral(" ");
    if (m.pac == 1)
        m.marcaTipo = QStringLiteral("p");
    if (m.das == 1)
        m.marcaTipo = QStringLiteral("d");
    if (m.pac == 1 && m.das == 1)
        m.marcaTipo = QStringLiteral("*");
    if ((m.tipo == 1 || m.tipo == 4) && !m.contoCorrente.isEmpty())
        m.marcaTipo = QStringLiteral("c");
    m.marcaChiuso = m.chiuso ? QStringLiteral("X") : QStringLiteral(" ");
}

} // namespace

DatiMandato LeggiDatiMandato(const QString& mandato)
{
    DatiMandato m;
    leggiConRiprova([&] {
        QSqlQuery q = db().query(QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = ?").arg(kCampi), {mandato});
        if (!q.isActive())
            return false;
        // Finding no row is a successful read, not a reason to retry: the defaults stay, and the
        // mandate is marked "X".
        if (q.next())
            daRiga(q, m);
        return true;
    });
    // The plan rows are compared as stored, without trimming the code.
    bool ok = false;
    const QVariant pac = db().scalar(QStringLiteral("SELECT 1 FROM MandatiPac WHERE PacMandato = ? LIMIT 1"),
                                     {mandato}, &ok);
    if (ok && !pac.isNull())
        m.pac = 1;
    marche(m);
    return m;
}

QHash<QString, DatiMandato> LeggiDatiMandati(const QStringList& mandati)
{
    QHash<QString, DatiMandato> r;
    if (mandati.isEmpty())
        return r;
    // Codes compare without regard to case, as the table's key does.
    QHash<QString, QString> perChiave;
    // Each requested code gets a default entry first, so a mandate absent from the table still
    // comes back, counted as closed. The map leads from the capitals form to the caller's own
    // spelling, which stays the key of the result.
    for (const QString& c : mandati) {
        perChiave.insert(c.toUpper(), c);
        r.insert(c, DatiMandato());
    }
    leggiConRiprova([&] {
        // The whole table is read once and filtered through the hash, which replaces one query per
        // mandate.
        QSqlQuery q = db().query(QStringLiteral("SELECT %1 FROM Mandati").arg(kCampi));
        if (!q.isActive())
            return false;
        while (q.next()) {
            const auto it = perChiave.constFind(q.value(0).toString().toUpper());
            if (it != perChiave.constEnd())
                daRiga(q, r[it.value()]);
        }
        // The loop ends in the same way on the last row and on an error, so the error is checked
        // here to have a broken read repeated from the start.
        return q.lastError().type() == QSqlError::NoError;
    });
    QSqlQuery p = db().query(QStringLiteral("SELECT DISTINCT PacMandato FROM MandatiPac"));
    while (p.isActive() && p.next()) {
        const auto it = perChiave.constFind(p.value(0).toString().toUpper());
        if (it != perChiave.constEnd())
            r[it.value()].pac = 1;
    }
    // The marks have to wait for the plan loop above, since "p" and "*" depend on pac.
    for (auto it = r.begin(); it != r.end(); ++it)
        marche(it.value());
    return r;
}

MarcaDas MarcaDasMandato(const QString& mandato)
{
    MarcaDas r;
    leggiConRiprova([&] {
        QSqlQuery q = db().query(QStringLiteral("SELECT ManUId, ManDAS FROM Mandati WHERE ManMandato = ?"), {mandato});
        if (!q.isActive())
            return false;
        if (q.next()) {
            r.identificativo = ValoreTesto(q.value(0), QStringLiteral(" "));
            if (!ValoreTesto(q.value(1), QStringLiteral(" ")).trimmed().isEmpty())
                r.das = 1;
        }
        return true;
    });
    return r;
}

Cedola ProssimaCedola(const QString& mandato, int dataA)
{
    Cedola c;
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT CeData, CeImporto FROM Cedole WHERE CeMandato = ? AND CeData >= ? AND CeStato = 1"
        " ORDER BY CeData ASC LIMIT 1"), {mandato.trimmed(), dataA});
    // Unlike the mandate reads, this one raises at the first failure. With no matching row, data
    // stays 0.
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    if (q.next()) {
        c.data = int(ValoreNumerico(q.value(0)));
        c.importo = ValoreNumerico(q.value(1));
    }
    return c;
}

QString RigaCedola(const QString& mandato, const QString& prodotto, int dataDa, int dataA)
{
    if (prodotto.isEmpty())
        return QString();
    const Cedola c = ProssimaCedola(mandato, dataA);
    // A missing coupon gives 0 here, and a zero or negative amount is refused too; the negated
    // test also catches a NaN. UltimaCedola is called only once there is a line to write.
    if (!(double(c.data) * c.importo > 0))
        return QString();
    const double rateo = UltimaCedola(mandato.trimmed(), dataDa, dataA, 1);
    return QStringLiteral("Rateo:  ") + formatNumber(rateo, QStringLiteral("#0.00"))
           + QStringLiteral("   Prossima cedola:  ") + formatDate(dateFromDayNumber(c.data), QStringLiteral("dd/mm/yy"))
           + QStringLiteral("   importo:  ") + formatNumber(c.importo, QStringLiteral("#0.00"));
}

} // namespace vestra
