#include "prices/Nazioni.h"

#include "core/CodiciTabelle.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"

#include <QSqlQuery>

namespace vestra {

namespace {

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
    return prima(QStringLiteral(" WHERE ") + CondizioneCodice(QStringLiteral("Codice")), {codice.trimmed()});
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
    const QVariantList valori{oBlank(n.descrizione), oBlank(n.codiceISO), oBlank(n.codiceISTAT),
                              oBlank(n.tipoNaz), n.gesCmb, codice};
    int cambiate = 0;
    if (!d.exec(QStringLiteral("UPDATE TabNazioni SET Descrizione = ?, CodiceISO = ?, CodiceISTAT = ?, TipoNaz = ?,"
                               " GesCmb = ? WHERE ")
                    + CondizioneCodice(QStringLiteral("Codice")),
                valori, &cambiate))
        return Esito::fallito(titolo, d.lastError());
    if (cambiate == 0
        && !d.exec(QStringLiteral("INSERT INTO TabNazioni (Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb, Codice)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"),
                   valori))
        return Esito::fallito(titolo, d.lastError());
    if (!tr.commit())
        return Esito::fallito(titolo, d.lastError());
    return Esito::riuscito();
}

QString UsoNazione(const QString& codice)
{
    struct Uso {
        const char* sql;
        const char* dove;
    };
    static const Uso usi[] = {
        {"SELECT 1 FROM TabProdotti WHERE Moneta = ? LIMIT 1", "prodotti"},
        {"SELECT 1 FROM TabCambi WHERE CmbMoneta = ? LIMIT 1", "cambi"},
        {"SELECT 1 FROM Indici WHERE IndMoneta = ? LIMIT 1", "indici"},
        {"SELECT 1 FROM Clienti WHERE CliNazione = ? LIMIT 1", "clienti"},
    };
    for (const Uso& u : usi) {
        bool ok = false;
        const QVariant v = db().scalar(QString::fromLatin1(u.sql), {codice.trimmed()}, &ok);
        richiedi(ok, db().lastError());
        if (!v.isNull())
            return QString::fromLatin1(u.dove);
    }
    return QString();
}

Esito EliminaNazione(const QString& codice)
{
    const QString rifiuto = QStringLiteral("NON CANCELLO ") + codice;
    try {
        const QString uso = UsoNazione(codice);
        if (!uso.isEmpty())
            return Esito::fallito(rifiuto);
    } catch (const ErroreDati& e) {
        return Esito::fallito(rifiuto, e.testo());
    }
    const QString dove = CondizioneCodice(QStringLiteral("Codice"));
    if (!db().exec(QStringLiteral("DELETE FROM TabNazioni WHERE ") + dove, {codice.trimmed()}))
        return Esito::fallito(rifiuto, db().lastError());
    return Esito::riuscito();
}

} // namespace vestra
