/*
 * Gives one set of operations to any main-file table made of a code and a description.
 * ApriTabellaCodici has to succeed first: it checks the name and fills the TabellaCodici from
 * which the other functions take their table and column names without checking them again. Which
 * stored row a typed code means is settled by the shared code rules (RigaIndicata, ScriviCodice,
 * EliminaCodice), so reading, writing and deleting agree on it. The list reports a failed read in
 * its result, while the single-row reads and the count raise it, so a caller has to handle both
 * ways.
 */
#include "tables/CodiciTabella.h"

#include "core/CodiciTabelle.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Format.h"
#include "services/CodiciUsati.h"
#include "services/ProdottiRicerca.h"

#include <QSqlQuery>
#include <algorithm>

namespace vestra {

namespace {

const QString kSuffissoRicerca = QStringLiteral("zzz");

// A size of zero or less counts as undeclared and gives the cap: with a cap of 10, a declared 6
// gives 6, while 25 and 0 both give 10.
int larghezza(int dichiarata, int massimo)
{
    return dichiarata > 0 ? std::min(dichiarata, massimo) : massimo;
}

Esito erroreApertura(const QString& tabella, const QString& motivo)
{
    return Esito::fallito(QStringLiteral("ERRORE IN APERTURA TABELLA ") + tabella, motivo);
}

} // namespace

Esito ApriTabellaCodici(const QString& tabella, TabellaCodici& t)
{
    // Cleared before any check, so a failed opening leaves an empty structure and not the names of
    // a table opened earlier.
    t = TabellaCodici();
    // A name that is not a plain identifier can only come from a fault of
    // the caller: refused without a message (it would show the text as is).
    if (!nomeTabellaValido(tabella))
        return Esito::fallito(QString(), QStringLiteral("nome di tabella non valido"));
    // A name that resolves to another database, or to none, stops here, before its columns are
    // read.
    if (db().aliasOfTable(tabella) != QLatin1String(Database::kMain))
        return erroreApertura(tabella, QStringLiteral("tabella inesistente nell'archivio principale"));
    const QStringList colonne = db().columns(tabella);
    if (colonne.size() < 2)
        return erroreApertura(tabella, QStringLiteral("la tabella non ha codice e descrizione"));
    t.nome = tabella;
    t.campoCodice = colonne.at(0);
    t.campoDescrizione = colonne.at(1);
    t.lungCodice = larghezza(LunghezzaDichiarata(tabella, 0), kMassimoCodice);
    const int descrizione = LunghezzaDichiarata(tabella, 1);
    // Kept without the cap beside the capped width: a declared 60 gives 60 here and 40 in
    // lungDescrizione, an undeclared size 40 in both.
    t.lungDescrizioneDichiarata = descrizione > 0 ? descrizione : kMassimaDescrizione;
    t.lungDescrizione = larghezza(descrizione, kMassimaDescrizione);
    return Esito::riuscito();
}

ElencoCodici ElencoTabellaCodici(const TabellaCodici& t, const QString& testo, OrdineCodici ordine, int limite)
{
    ElencoCodici e;
    const QString codice = NomeSql(t.campoCodice);
    const QString campo = ordine == OrdineCodici::Descrizione ? NomeSql(t.campoDescrizione) : codice;
    // The text "RO" searches from "RO" to "ROzzz", which takes in "ROMA" and stops before "RP".
    const QString fine = (testo.trimmed().isEmpty() ? QString() : testo) + kSuffissoRicerca;
    // A null text would bind as NULL, and nothing lies between NULL and "zzz".
    const QString inizio = testo.isNull() ? QStringLiteral("") : testo;
    QVariantList binds{inizio, fine};
    QString dove = QStringLiteral("%1 BETWEEN ? AND ?").arg(campo);
    if (ordine == OrdineCodici::Codice) {
        // A code stored with blanks before it is listed as that code, and so
        // are the stored rows the text names by the table's rule (" 7" names
        // "7", "1" modality 01): a stored code typed in another shape is
        // found, not offered as a new one.
        dove += QStringLiteral(" OR ltrim(%1) BETWEEN ? AND ?").arg(codice);
        // Values are appended in the order in which their placeholders enter the condition; a new
        // condition must add both together.
        binds << inizio << fine;
        if (const auto [nominati, valori] = CondizioneNominati(t.nome, t.campoCodice, testo); !nominati.isEmpty()) {
            dove += QStringLiteral(" OR ") + nominati;
            binds << valori;
        }
    }
    if (testo.trimmed().isEmpty()) {
        // A blank text lists every row: a code or description past "zzz"
        // ("É", "~") is a row too.
        dove = QStringLiteral("1 = 1");
        // The condition has lost its placeholders, so the values gathered for them must go too.
        binds.clear();
    }
    // The parentheses keep the OR branches one single condition. The code as second sort key gives
    // rows with equal descriptions a fixed order.
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE (%4) ORDER BY %5, %1")
                      .arg(codice, NomeSql(t.campoDescrizione), NomeSql(t.nome), dove, campo);
    // One row more than the limit is asked for, to learn whether others exist: with a limit of 50
    // the query may return 51, the loop below keeps 50 and the 51st only sets altre. A limit of 0
    // or less reads everything.
    if (limite > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limite + 1);
    QSqlQuery q = db().query(sql, binds);
    if (!q.isActive()) {
        // An error is kept apart from an empty list: without ok = false a failed query would look
        // like a search that found nothing.
        e.ok = false;
        e.errore = db().lastError();
        return e;
    }
    while (q.next()) {
        if (limite > 0 && e.righe.size() >= limite) {
            e.altre = true;
            break;
        }
        e.righe.append({q.value(0).toString(), q.value(1).toString()});
    }
    return e;
}

QString RigaElencoCodici(const TabellaCodici& t, const RigaCodice& r, OrdineCodici ordine)
{
    // Fixed widths put the separator at the same position in every line: with a code width of 3 it
    // follows character 3 by code, and with a description width of 40 it follows character 40 by
    // description.
    const QString codice = testoFisso(r.codice, t.lungCodice);
    const QString descrizione = testoFisso(r.descrizione, t.lungDescrizione);
    const QString separatore = QStringLiteral(" - ");
    return ordine == OrdineCodici::Descrizione ? descrizione + separatore + codice
                                               : codice + separatore + descrizione;
}

std::optional<RigaCodice> LeggiCodiceTabella(const TabellaCodici& t, const CodiceIndicato& codice)
{
    // The code is first resolved to the key as stored, and the row is then read by that exact key;
    // comparing the typed text directly would miss a row stored in another shape.
    const std::optional<CodiceMemorizzato> riga = RigaIndicata({t.nome, t.campoCodice}, codice);
    if (!riga)
        return std::nullopt;
    QSqlQuery q = db().query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = ? LIMIT 1")
                                 .arg(NomeSql(t.campoCodice), NomeSql(t.campoDescrizione), NomeSql(t.nome)),
                             {riga->chiave});
    richiedi(q.isActive(), db().lastError());
    if (!q.next())
        return std::nullopt;
    return RigaCodice{q.value(0).toString(), q.value(1).toString()};
}

Esito SalvaCodiceTabella(const TabellaCodici& t, const CodiceIndicato& codice, const QString& descrizione)
{
    if (codice.vuoto())
        return Esito::fallito(QStringLiteral("INDICARE UN CODICE"));
    const QString d = t.lungDescrizione > 0 ? descrizione.left(t.lungDescrizione) : descrizione;
    const QString errore = QStringLiteral("ERRORE IN AGGIORNAMENTO TABELLA ") + t.nome;
    // The write counts as saved only once the commit below succeeds; each earlier return reports a
    // failure under the same heading, with the database's reason.
    Transaction tr;
    if (!tr.active())
        return Esito::fallito(errore, db().lastError());
    const EsitoCodice e = ScriviCodice({t.nome, t.campoCodice}, codice, {{t.campoDescrizione, d}});
    if (!e)
        return Esito::fallito(errore, e.errore);
    if (!tr.commit())
        return Esito::fallito(errore, db().lastError());
    return Esito::riuscito();
}

Esito EliminaCodiceTabella(const TabellaCodici& t, const CodiceIndicato& codice)
{
    // A row the table's own editor refuses to delete because it is used is
    // refused here too (a nation a product is quoted in).
    const EsitoCodice e = EliminaCodice({t.nome, t.campoCodice}, codice, [&t](const CodiceMemorizzato& r) {
        // The check uses the key of the stored row, not the text typed. A non-empty answer refuses
        // the deletion and comes back in e.rifiuto; an empty one lets it go on.
        return UsoCodice(t.nome, r.chiave).isEmpty() ? QString() : QStringLiteral("in uso");
    });
    // Tested before the general failure, so that a row in use gets its own message and not that of
    // a database error.
    if (!e.rifiuto.isEmpty())
        return Esito::fallito(QStringLiteral("NON CANCELLO ") + codice.mostrato());
    if (!e)
        return Esito::fallito(QStringLiteral("ERRORE IN ELIMINAZIONE DEL CODICE ") + codice.mostrato(), e.errore);
    return Esito::riuscito();
}

namespace {
// The single-row search behind the three functions that move through the codes. Comparison and
// direction must agree, because only the first row in order is returned: with codes 01, 03 and 05
// and the text "03", ">=" ASC gives 03, ">" ASC gives 05 and "<" DESC gives 01, while "<" ASC
// would jump to the start of the table. Both become part of the SQL text, so they must stay
// constants of this code.
std::optional<RigaCodice> cercaCodice(const TabellaCodici& t, const char* confronto, const char* verso,
                                      const QString& testo)
{
    QSqlQuery q = db().query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 %4 ? ORDER BY %1 %5 LIMIT 1")
                                 .arg(NomeSql(t.campoCodice), NomeSql(t.campoDescrizione), NomeSql(t.nome),
                                      QLatin1String(confronto), QLatin1String(verso)),
                             {testo});
    richiedi(q.isActive(), db().lastError());
    if (!q.next())
        return std::nullopt;
    return RigaCodice{q.value(0).toString(), q.value(1).toString()};
}
} // namespace

int ContaCodiciTabella(const TabellaCodici& t)
{
    bool ok = false;
    // The ok flag tells a failed count from an empty table, since both would read as 0.
    const QVariant n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(NomeSql(t.nome)), {}, &ok);
    richiedi(ok, db().lastError());
    return n.toInt();
}

std::optional<RigaCodice> CodiceTabellaDa(const TabellaCodici& t, const QString& testo)
{
    return cercaCodice(t, ">=", "ASC", testo);
}

std::optional<RigaCodice> CodiceTabellaSuccessivo(const TabellaCodici& t, const QString& testo)
{
    // Strictly greater, so handing in the code just read moves past it, and handing in the last
    // one gives none.
    return cercaCodice(t, ">", "ASC", testo);
}

std::optional<RigaCodice> CodiceTabellaPrecedente(const TabellaCodici& t, const QString& testo)
{
    return cercaCodice(t, "<", "DESC", testo);
}

} // namespace vestra
