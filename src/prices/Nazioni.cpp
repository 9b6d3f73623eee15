/*
 * Reads, saves and deletes the rows of TabNazioni. CercaNazione and LeggiNazione first have the
 * code rule find the key as stored, then load the row by that exact key through prima.
 * SalvaNazione compares and writes inside one transaction and turns the ErroreDati raised on the
 * way into an Esito. EliminaNazione passes the usage check to EliminaCodice as a callback, so the
 * check is made on the stored key.
 */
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
// prima and SalvaNazione read these columns by position, so a change of order here must be made in
// both.
const QString kColonne = QStringLiteral("SELECT Codice, Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb FROM TabNazioni");

// The sql given is only the tail after the table name and must begin with a blank. A failed query
// raises ErroreDati, so an empty result means that no row matched.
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
    // Only a blank text is replaced; any other is returned as given, its outer blanks included.
    return t.trimmed().isEmpty() ? QStringLiteral(" ") : t;
}

} // namespace

int ContaNazioni()
{
    bool ok = false;
    const int n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabNazioni"), {}, &ok).toInt();
    // Without ok a failed read would look like an empty table.
    richiedi(ok, db().lastError());
    return n;
}

std::optional<Nazione> CercaNazione(const QString& prefisso)
{
    const std::optional<CodiceMemorizzato> riga = TrovaCodiceCheInizia({kTabella, QStringLiteral("Codice")}, prefisso);
    if (!riga)
        return std::nullopt;
    // The stored key can differ from the text typed in case or blanks, so the exact comparison
    // uses riga->chiave and not prefisso.
    return prima(QStringLiteral(" WHERE Codice = ?"), {riga->chiave});
}

std::optional<Nazione> NazioneAdiacente(const QString& codice, bool successiva)
{
    // The strict comparisons leave out the row in hand, and the code need not exist: with AAA, CCC
    // and FFF stored, DDD gives FFF as next and CCC as previous. The descending order makes LIMIT
    // 1 take the nearest lower code and not the lowest of all.
    return successiva ? prima(QStringLiteral(" WHERE Codice > ? ORDER BY Codice LIMIT 1"), {codice})
                      : prima(QStringLiteral(" WHERE Codice < ? ORDER BY Codice DESC LIMIT 1"), {codice});
}

std::optional<Nazione> LeggiNazione(const QString& codice)
{
    const std::optional<CodiceMemorizzato> riga = TrovaCodice({kTabella, QStringLiteral("Codice")}, codice);
    if (!riga)
        return std::nullopt;
    return prima(QStringLiteral(" WHERE Codice = ?"), {riga->chiave});
}

Esito SalvaNazione(const CodiceIndicato& codice, const Nazione& n)
{
    const QString titolo = QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA NAZIONI");
    if (codice.vuoto())
        return Esito::fallito(QStringLiteral("INDICARE UNA NAZIONE"));
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(titolo, d.lastError());
    // uguali below is matched to this list by index, so both must keep the same order and length.
    QList<ValoreColonna> valori{{QStringLiteral("Descrizione"), oBlank(n.descrizione)},
                                {QStringLiteral("CodiceISO"), oBlank(n.codiceISO)},
                                {QStringLiteral("CodiceISTAT"), oBlank(n.codiceISTAT)},
                                {QStringLiteral("TipoNaz"), oBlank(n.tipoNaz)},
                                {QStringLiteral("GesCmb"), n.gesCmb}};
    const TabellaCodice tabella{kTabella, QStringLiteral("Codice")};
    std::optional<CodiceMemorizzato> r;
    try {
        // When no stored row is found r stays empty, and all the columns above are written for the
        // new code.
        r = RigaIndicata(tabella, codice);
        if (r) {
            // Only what reads otherwise than the stored row is written: a
            // confirm that changed nothing leaves the row as stored (a Null
            // ISO code, a Null euro flag read as "N", a Null rate position
            // read as none).
            QSqlQuery q = d.query(kColonne + QStringLiteral(" WHERE Codice = ?"), {r->chiave});
            richiedi(q.isActive() && q.next(), d.lastError());
            const auto testo = [&q](int i) { return q.value(i).toString().trimmed(); };
            const QString tipo = testo(4).toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
            const int posizione = q.value(5).isNull() ? 0 : q.value(5).toInt();
            // Stored and given texts are compared trimmed: a Null ISO code and an empty one both
            // read as "", so that column is skipped. If only the description changed, cambiati
            // holds Descrizione alone.
            const bool uguali[] = {testo(1) == n.descrizione.trimmed(), testo(2) == n.codiceISO.trimmed(),
                                   testo(3) == n.codiceISTAT.trimmed(), tipo == n.tipoNaz.trimmed().toUpper(),
                                   posizione == n.gesCmb};
            // Ends the read before the same table is written. It must follow the comparisons,
            // since testo reads from the query's current row.
            q.finish();
            QList<ValoreColonna> cambiati;
            for (qsizetype i = 0; i < valori.size(); ++i)
                if (!uguali[i])
                    cambiati << valori.at(i);
            valori = cambiati;
        }
    } catch (const ErroreDati& x) {
        return Esito::fallito(titolo, x.testo());
    }
    // A row that was found is addressed by its stored identity and so keeps its key; otherwise the
    // code typed is used. valori is empty here when nothing was changed.
    const EsitoCodice e = ScriviCodice(tabella, r ? CodiceIndicato(*r) : codice, valori);
    if (!e)
        return Esito::fallito(titolo, e.errore);
    if (!tr.commit())
        return Esito::fallito(titolo, d.lastError());
    return Esito::riuscito();
}

QString UsoNazione(const QString& codice)
{
    return UsoCodice(kTabella, codice);
}

Esito EliminaNazione(const CodiceIndicato& codice)
{
    const QString rifiuto = QStringLiteral("NON CANCELLO ") + codice.mostrato();
    // An empty text lets the deletion go on; the refusal text stops it.
    const EsitoCodice e = EliminaCodice({kTabella, QStringLiteral("Codice")}, codice, [&](const CodiceMemorizzato& r) {
        return UsoNazione(r.chiave).isEmpty() ? QString() : rifiuto;
    });
    if (!e)
        return Esito::fallito(rifiuto, e.errore);
    return Esito::riuscito();
}

} // namespace vestra
