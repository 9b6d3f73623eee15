#include "prices/Nazioni.h"

#include "core/CodiciTabelle.h"
#include "services/CodiciUsati.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"

#include <QSqlQuery>

namespace vestra {

namespace {

const QString kTabella = QStringLiteral("TabNazioni");
const QString kColonne = QStringLiteral("SELECT Codice, Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb FROM TabNazioni");

std::optional<Nazione> prima(const QString& sql, const QVariantList& binds)
{
    QSqlQuery q = db().query(kColonne + sql, binds);
    richiedi(q.isActive(), db().lastError());
    if (!q.next())
        return std::nullopt;
    Nazione n;
    n.codice = q.value(0).toString();
    n.descrizione = q.value(1).toString();
    n.codiceISO = q.value(2).toString();
    n.codiceISTAT = q.value(3).toString();
    n.tipoNaz = q.value(4).toString();
    n.gesCmb = q.value(5).isNull() ? 0 : q.value(5).toInt();
    return n;
}

QString oBlank(const QString& t)
{
    return t.trimmed().isEmpty() ? QStringLiteral(" ") : t;
}

} // namespace

int ContaNazioni()
{
    bool ok = false;
    const int n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabNazioni"), {}, &ok).toInt();
    richiedi(ok, db().lastError());
    return n;
}

std::optional<Nazione> CercaNazione(const QString& prefisso)
{
    const QString p = prefisso.trimmed();
    // The code itself first, in whichever shape it is stored (the shape
    // given, blanks included, before the others).
    if (auto n = LeggiNazione(prefisso))
        return n;
    auto n = prima(QStringLiteral(" WHERE Codice >= ? ORDER BY Codice LIMIT 1"), {p});
    if (n && n->codice.left(p.size()).compare(p, Qt::CaseInsensitive) == 0)
        return n;
    return std::nullopt;
}

std::optional<Nazione> NazioneAdiacente(const QString& codice, bool successiva)
{
    return successiva ? prima(QStringLiteral(" WHERE Codice > ? ORDER BY Codice LIMIT 1"), {codice})
                      : prima(QStringLiteral(" WHERE Codice < ? ORDER BY Codice DESC LIMIT 1"), {codice});
}

std::optional<Nazione> LeggiNazione(const QString& codice)
{
    const QString colonna = QStringLiteral("Codice");
    return prima(QStringLiteral(" WHERE ") + CondizioneCodice(colonna) + OrdineCodice(colonna)
                     + QStringLiteral(" LIMIT 1"),
                 {codice, codice});
}

Esito SalvaNazione(const Nazione& n)
{
    const QString titolo = QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA NAZIONI");
    const QString codice = n.codice.trimmed();
    if (codice.isEmpty())
        return Esito::fallito(QStringLiteral("INDICARE UNA NAZIONE"));
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(titolo, d.lastError());
    // The row the code names keeps its key as stored (a key given back as
    // stored names its own row, beside any other shape of the code).
    std::optional<QString> chiave;
    try {
        chiave = ChiaveCodice(kTabella, QStringLiteral("Codice"), n.codice);
    } catch (const ErroreDati& e) {
        return Esito::fallito(titolo, e.testo());
    }
    if (chiave) {
        // Only what reads otherwise than the stored row is written: a
        // confirm that changed nothing leaves the row as stored (a Null
        // ISO code, a Null euro flag read as "N", a Null rate position read
        // as none).
        QSqlQuery q = d.query(kColonne + QStringLiteral(" WHERE Codice = ?"), {*chiave});
        if (!q.isActive() || !q.next())
            return Esito::fallito(titolo, d.lastError());
        const auto testo = [&q](int i) { return q.value(i).toString().trimmed(); };
        const QString tipo = testo(4).toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
        const int posizione = q.value(5).isNull() ? 0 : q.value(5).toInt();
        QStringList assegnazioni;
        QVariantList valori;
        const auto assegna = [&](const char* colonna, bool uguale, const QVariant& v) {
            if (uguale)
                return;
            assegnazioni << QLatin1String(colonna) + QStringLiteral(" = ?");
            valori << v;
        };
        assegna("Descrizione", testo(1) == n.descrizione.trimmed(), oBlank(n.descrizione));
        assegna("CodiceISO", testo(2) == n.codiceISO.trimmed(), oBlank(n.codiceISO));
        assegna("CodiceISTAT", testo(3) == n.codiceISTAT.trimmed(), oBlank(n.codiceISTAT));
        assegna("TipoNaz", tipo == n.tipoNaz.trimmed().toUpper(), oBlank(n.tipoNaz));
        assegna("GesCmb", posizione == n.gesCmb, n.gesCmb);
        q.finish();
        valori << *chiave;
        if (!assegnazioni.isEmpty()
            && !d.exec(QStringLiteral("UPDATE TabNazioni SET %1 WHERE Codice = ?").arg(assegnazioni.join(QStringLiteral(", "))),
                       valori))
            return Esito::fallito(titolo, d.lastError());
    } else if (!d.exec(QStringLiteral("INSERT INTO TabNazioni (Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb, Codice)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"),
                   {oBlank(n.descrizione), oBlank(n.codiceISO), oBlank(n.codiceISTAT), oBlank(n.tipoNaz), n.gesCmb,
                    codice}))
        return Esito::fallito(titolo, d.lastError());
    if (!tr.commit())
        return Esito::fallito(titolo, d.lastError());
    return Esito::riuscito();
}

QString UsoNazione(const QString& codice)
{
    return UsoCodice(kTabella, codice);
}

Esito EliminaNazione(const QString& codice)
{
    const QString rifiuto = QStringLiteral("NON CANCELLO ") + codice.trimmed();
    std::optional<QString> chiave;
    try {
        chiave = ChiaveCodice(kTabella, QStringLiteral("Codice"), codice);
        if (chiave && !UsoNazione(*chiave).isEmpty())
            return Esito::fallito(rifiuto);
    } catch (const ErroreDati& e) {
        return Esito::fallito(rifiuto, e.testo());
    }
    // Only the row the code names goes, never another shape of it.
    if (chiave && !db().exec(QStringLiteral("DELETE FROM TabNazioni WHERE Codice = ?"), {*chiave}))
        return Esito::fallito(rifiuto, db().lastError());
    return Esito::riuscito();
}

} // namespace vestra
