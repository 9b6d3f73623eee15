#include "core/lookups/MovimentiCliente.h"

#include <algorithm>

#include "core/Percorsi.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "core/lookups/QueryCached.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"

namespace vestra {

namespace {


QString tabellaMovimenti()
{
    const QString t = percorsi().gsTabMovimenti;
    if (!nomeTabellaValido(t))
        throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(t));
    return t;
}

int codiceMassimo(const QString& tabella)
{
    if (!nomeTabellaValido(tabella))
        throw ErroreDati(QStringLiteral("NOME TABELLA NON VALIDO: %1").arg(tabella));
    QueryCached q(QStringLiteral("SELECT MAX(MovCodice) FROM %1 WHERE MovCodice <= 2147483646").arg(tabella));
    q.exec();
    if (q.next() && !q.value(0).isNull())
        return static_cast<int>(q.value(0).toLongLong());
    return 0;
}

// Whether skipping the rows whose code the work table holds already (an
// insert OR IGNORE) gives exactly the rows of "code NOT IN the table":
// each table's only unique index is on the code alone and covers every
// row, and the code is the only column of the work table that may not be
// Null (the source's codes are never Null). The NOT IN makes the engine
// read the table it writes, so it first sets aside every row selected;
// the insert that skips does not, and costs a third less.
bool saltaDoppioni(const QString& lavoro, const QString& movimenti)
{
    QueryCached q(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM pragma_index_list(?) WHERE \"unique\"),"
        " (SELECT COUNT(*) FROM pragma_index_list(?) AS L WHERE L.\"unique\" AND NOT L.partial"
        "  AND (SELECT COUNT(*) FROM pragma_index_info(L.name)) = 1"
        "  AND EXISTS (SELECT 1 FROM pragma_index_info(L.name) WHERE name = 'MovCodice' COLLATE NOCASE)),"
        " (SELECT COUNT(*) FROM pragma_table_info(?) WHERE \"notnull\" AND name <> 'MovCodice' COLLATE NOCASE),"
        " (SELECT COUNT(*) FROM pragma_index_list(?) WHERE \"unique\"),"
        " (SELECT COUNT(*) FROM pragma_index_list(?) AS L WHERE L.\"unique\" AND NOT L.partial"
        "  AND (SELECT COUNT(*) FROM pragma_index_info(L.name)) = 1"
        "  AND EXISTS (SELECT 1 FROM pragma_index_info(L.name) WHERE name = 'MovCodice' COLLATE NOCASE)),"
        " (SELECT COUNT(*) FROM pragma_table_info(?) WHERE \"notnull\" AND name = 'MovCodice' COLLATE NOCASE)"));
    try {
        for (int i = 0; i < 3; ++i)
            q.bind(i, lavoro).bind(i + 3, movimenti);
        q.exec();
        if (!q.next())
            return false;
        for (int i : {0, 1, 3, 4, 5})
            if (q.value(i).toInt() != 1)
                return false;
        return q.value(2).toInt() == 0;
    } catch (const ErroreDati&) {
        return false;   // not known: the NOT IN, always right
    }
}

// Runs a writing statement the connection keeps prepared (the copy runs
// once per client: the same few texts every time); the engine's words on
// a failure.
void esegui(ScritturaVeloce& q)
{
    if (!q.run())
        throw ErroreDati(q.engineMessage().isEmpty() ? q.error() : q.engineMessage());
}

} // namespace

int UltimoCodiceMovimento()
{
    return codiceMassimo(tabellaMovimenti()) + 1;
}

int UltimoCodiceMovimentoLavoro(const QString& tabella)
{
    int n = codiceMassimo(tabella);
    if (n < kBaseLavoro)
        n += kBaseLavoro;
    return n + 1;
}

MandatiSquadra mandatiSquadra(const QString& colonna, int cliente, int squadra, bool cointestati)
{
    const QString reale = cointestati ? QStringLiteral("1 = 1") : QStringLiteral("CoIntestato < 1");
    MandatiSquadra m;
    m.sql = QStringLiteral("%1 IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?)"
                           " AND %1 IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?)"
                           " AND %1 IN (SELECT CoMandato FROM Cointestatari WHERE %2"
                           " UNION SELECT CoMandato FROM Cointestatari WHERE CoIntestato = ?)")
                .arg(colonna, reale);
    m.valori = {cliente, squadra, cliente};
    return m;
}

Esito copiaMovimentiCliente(const OpzioniCopiaMovimenti& o)
{
    const QString W = o.tabLavoro;
    const QString& t = o.filtroTipoEC;
    const bool svuotaPrima = o.svuotaPrima;
    const int dataDa = o.dataDa, dataA = o.dataA;
    try {
        const QString M = o.tabMovimenti;
        if (!nomeTabellaValido(M))
            throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(M));
        if (!nomeTabellaValido(W))
            throw ErroreDati(QStringLiteral("NOME TABELLA NON VALIDO: %1").arg(W));
        Transaction tr(db());
        if (!tr.active())
            throw ErroreDati(db().lastError());
        if (svuotaPrima) {
            // Without a condition: SQLite frees the table's pages at once
            // instead of deleting row by row.
            ScritturaVeloce q(db(), QStringLiteral("DELETE FROM %1").arg(W), ScritturaVeloce::Conservata::Si);
            esegui(q);
        }
        if (dataDa > dataA) {
            if (!tr.commit())
                throw ErroreDati(db().lastError());
            return Esito::riuscito();
        }

        // The mandates are chosen with IN subqueries, so a mandate with
        // several holder rows gives each movement once. The two holder
        // conditions (holder row of the client; mandate really held by the
        // client under another holder) are one IN over a UNION. For one
        // client that list is folded into the mandate list (the Mandati row
        // and the product filter), so the search walks only the client's
        // own mandates, by the movements' mandate index, and no row is
        // tested against the whole Mandati table. For a team the list
        // stays apart and the Mandati filter is kept out of the index
        // choice (the "+"), or the search would walk every mandate's
        // movements of the book. A movement already in the work table (a
        // previous client of the same gathering) stays; a table emptied
        // just above holds none, and is not read while it is written.
        const bool filtro = !tipoECTutti(t);
        const bool righeCliente = o.titolari == RegolaTitolari::RigheCliente;
        const bool cointestati = o.titolari == RegolaTitolari::Cointestati;
        const bool squadra = o.squadra > 0 && !righeCliente;
        QString mandati = QStringLiteral("SELECT Mandati.ManMandato FROM Mandati");
        if (filtro)
            mandati += QStringLiteral(
                " INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice"
                " WHERE TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
        // the client's own holder rows
        const QString primo =
            cointestati ? QStringLiteral("CoCliente = ?") : QStringLiteral("CoCliente = ? AND CoIntestato < 1");
        // The client's own rows only: a row naming him just as the real
        // holder (CoIntestato) of another's mandate does not count.
        const QString titolari = righeCliente
            ? QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?")
            : QStringLiteral(
                  "SELECT CoMandato FROM Cointestatari WHERE %1"
                  " UNION SELECT CoMandato FROM Cointestatari WHERE CoIntestato = ?").arg(primo);
        const bool salta = !svuotaPrima && saltaDoppioni(W, M);
        QString sql = QStringLiteral(
            "INSERT%3 INTO %1 SELECT %2.* FROM %2"
            " WHERE %2.MovData BETWEEN ? AND ?").arg(W, M, salta ? QStringLiteral(" OR IGNORE") : QString());
        const MandatiSquadra delTeam =
            squadra ? mandatiSquadra(M + QStringLiteral(".MovMandato"), o.cliente, o.squadra, cointestati)
                    : MandatiSquadra{};
        if (squadra) {
            sql += QStringLiteral(" AND +%1.MovMandato IN (%2) AND %3").arg(M, mandati, delTeam.sql);
        } else {
            mandati += filtro ? QStringLiteral(" AND") : QStringLiteral(" WHERE");
            sql += QStringLiteral(" AND %1.MovMandato IN (%2 Mandati.ManMandato IN (%3))").arg(M, mandati, titolari);
        }
        if (!svuotaPrima && !salta)
            sql += QStringLiteral(" AND %1.MovCodice NOT IN (SELECT MovCodice FROM %2)").arg(M, W);

        ScritturaVeloce q(db(), sql, ScritturaVeloce::Conservata::Si);
        int i = 0;
        q.bindValue(i++, dataDa);
        q.bindValue(i++, dataA);
        if (filtro)
            q.bindValue(i++, t);
        if (squadra) {
            for (const QVariant& v : delTeam.valori)
                q.bindValue(i++, v);
        } else {
            q.bindValue(i++, o.cliente);
            if (!righeCliente)
                q.bindValue(i++, o.cliente);
        }
        esegui(q);
        if (!tr.commit())
            throw ErroreDati(db().lastError());
        return Esito::riuscito();
    } catch (const ErroreDati& e) {
        return Esito::fallito(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ") + W, e.testo());
    }
}

namespace {

// The first (MIN) or last (MAX) movement day of the client under each of the
// two holder conditions: the mandates where he has a holder row, and those
// that another holder row marks as really his; only days after `dopo` when
// it is above 0.
struct GiorniCliente {
    std::optional<double> titolare, reale;
};
GiorniCliente giorniCliente(int cliente, bool cointestazioni, const QString& tabMovimenti,
                            const QString& filtroTipoEC, bool ultimo, int dopo, int squadra)
{
    if (!nomeTabellaValido(tabMovimenti))
        throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(tabMovimenti));
    const QString& M = tabMovimenti;
    const bool filtro = !tipoECTutti(filtroTipoEC);

    // The movements of the mandates `condizione` chooses (on MovMandato).
    auto interroga = [&](const QString& condizione, const QVariantList& valori) -> std::optional<double> {
        QString sql = QStringLiteral("SELECT %1(MovData) FROM %2 WHERE ")
                          .arg(ultimo ? QStringLiteral("MAX") : QStringLiteral("MIN"), M)
                      + condizione;
        if (filtro)
            sql += QStringLiteral(
                " AND MovMandato IN (SELECT Mandati.ManMandato FROM Mandati"
                " INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice"
                " WHERE TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?))");
        if (dopo > 0)
            sql += QStringLiteral(" AND MovData > ?");
        QueryCached q(sql);
        int i = 0;
        for (const QVariant& v : valori)
            q.bind(i++, v);
        if (filtro)
            q.bind(i++, filtroTipoEC.trimmed());
        if (dopo > 0)
            q.bind(i++, dopo);
        q.exec();
        if (q.next() && !q.value(0).isNull())
            return q.value(0).toDouble();
        return std::nullopt;
    };
    // A team's copy: its mandates under one condition (that of the client's
    // real holdings included).
    if (squadra > 0) {
        const MandatiSquadra m = mandatiSquadra(QStringLiteral("MovMandato"), cliente, squadra, cointestazioni);
        return {interroga(m.sql, m.valori), std::nullopt};
    }
    const QString titolare = cointestazioni
        ? QStringLiteral("MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?)")
        : QStringLiteral("MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? AND CoIntestato < 1)");
    return {interroga(titolare, {cliente}),
            interroga(QStringLiteral("MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoIntestato = ?)"),
                      {cliente})};
}

} // namespace

int dataPrimoMovimento(int cliente, bool cointestazioni, const QString& tabMovimenti,
                       const QString& filtroTipoEC, bool ultimo, int squadra)
{
    const auto [titolare, reale] =
        giorniCliente(cliente, cointestazioni, tabMovimenti, filtroTipoEC, ultimo, 0, squadra);
    if (!ultimo) {
        double r = titolare.value_or(oggiGiorno());
        if (reale && *reale < r)
            r = *reale;
        return static_cast<int>(r);
    }
    // Last-date mode: the client's latest movement under either condition.
    if (!titolare && !reale)
        return oggiGiorno();
    if (!titolare || !reale)
        return static_cast<int>(titolare ? *titolare : *reale);
    return static_cast<int>(std::max(*titolare, *reale));
}

std::optional<int> primoMovimentoDopo(int cliente, bool cointestazioni, const QString& tabMovimenti,
                                      const QString& filtroTipoEC, int dopo, int squadra)
{
    const auto [titolare, reale] =
        giorniCliente(cliente, cointestazioni, tabMovimenti, filtroTipoEC, false, dopo, squadra);
    if (!titolare && !reale)
        return std::nullopt;
    if (!titolare || !reale)
        return static_cast<int>(titolare ? *titolare : *reale);
    return static_cast<int>(std::min(*titolare, *reale));
}

namespace {
int dataMandato(const QString& mandato, bool ultimo)
{
    QueryCached q(QStringLiteral("SELECT %1(MovData) FROM %2 WHERE MovMandato = ?")
                      .arg(ultimo ? QStringLiteral("MAX") : QStringLiteral("MIN"), tabellaMovimenti()));
    q.bind(0, mandato).exec();
    if (q.next() && !q.value(0).isNull())
        return static_cast<int>(q.value(0).toDouble());
    return oggiGiorno();
}
} // namespace

int DataPrimoMovimentoMandato(const QString& mandato, int cliente)
{
    if (cliente <= 0)
        return oggiGiorno();
    return dataMandato(mandato, false);
}

int DataUltimoMovimentoMandato(const QString& mandato)
{
    return dataMandato(mandato, true);
}

} // namespace vestra
