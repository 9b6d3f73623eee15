/*
 * Builds the lines of the movement windows' pick lists from the holder table joined with the
 * clients. Both fills run a query, pass each row to aggiungi, which counts the mandate and has
 * lineaLista compose the text, and check the query once its rows are read; on a failure fallita
 * replaces whatever was gathered. The count relies on the rows of one mandate arriving together.
 * cointestatariMandato starts from a mandate text and may narrow the list or settle the client
 * afterwards, while mandatiCliente starts from a client name.
 */
#include "movements/ListeMovimentoDati.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"
#include "services/ClientiRicerca.h"

namespace vestra {

namespace {

// Adds one listed holder row: counts its mandate when it differs from the
// one before (the rows come ordered by mandate) and keeps the first.
void aggiungi(const ContestoLista& c, RiempimentoLista& r, QString& ultimo, bool perCliente, const QString& mandato,
              int cliente, const QString& nome)
{
    if (mandato != ultimo) {
        ++r.mandati;
        ultimo = mandato;
        if (r.mandati == 1)
            r.primoMandato = mandato;
    }
    RigaListaMovimento riga;
    riga.mandato = mandato;
    riga.cliente = cliente;
    riga.nome = nome.trimmed();
    // The shown line takes the name as read; only the nome field is trimmed.
    riga.testo = lineaLista(c, perCliente, mandato, cliente, nome);
    r.righe.append(std::move(riga));
}

RiempimentoLista fallita(const QString& errore)
{
    // Starts from a new result, so lines gathered before the failure are not handed back.
    RiempimentoLista r;
    r.ok = false;
    r.errore = errore;
    return r;
}

} // namespace

QString lineaLista(const ContestoLista& c, bool perCliente, const QString& mandato, int cliente, const QString& nome)
{
    const int campoMandato = c.variante == VarianteLista::AggMovCl ? 42 : 40;
    // The configured width is held between 0 and the field of the window: 9 stays 9, 50 becomes 40
    // (42 in AggMovCl), and a negative setting gives 0.
    const int larghezza = std::max(0, std::min(c.cifreMandato, campoMandato));
    QString codice;
    if (perCliente) {
        const QString n = QString::number(cliente);
        // A code of ten digits already fills the field and is kept whole; a shorter one goes
        // through testoFisso for the fixed width.
        codice = n.size() >= 10 ? n : testoFisso(n, 10);
    } else if (c.variante == VarianteLista::AggMovCl) {
        codice = AllineaTesto(cliente, 6);
    } else if (c.variante == VarianteLista::ChkMov) {
        codice = AllineaTesto(cliente, 9) + QLatin1Char(' ');
    } else {
        codice = AllineaTesto(cliente, 9);
    }
    return testoFisso(mandato, larghezza) + QLatin1Char(' ') + codice + nome;
}

RiempimentoLista cointestatariMandato(const ContestoLista& c, const QString& testoMandato, int clienteCorrente)
{
    RiempimentoLista r;
    const QString t = testoMandato.trimmed();
    const int k = clienteCorrente;
    Database& d = db();
    QString ultimo;

    if (t.isEmpty() && c.variante == VarianteLista::GesMovim) {
        if (k <= 0)
            return r;
        // The current client's own mandates, with the client's name.
        LetturaVeloce q(d, QStringLiteral("SELECT co.CoMandato, cl.CliRagsoc FROM Cointestatari co"
                                          " LEFT JOIN Clienti cl ON cl.CliCodice = co.CoCliente"
                                          " WHERE co.CoCliente = ? ORDER BY co.CoMandato"),
                        LetturaVeloce::Conservata::Si);
        // The client is k on every row, so the query does not return it. The mandate stays as
        // stored here, while the other branch trims it.
        q.bind(0, k);
        while (q.next())
            aggiungi(c, r, ultimo, false, q.text(0), k, q.text(1));
        if (!q.ok())
            return fallita(q.error());
    } else {
        // Holders of the mandates starting with the text (every holder row
        // for a blank text), one join for the names.
        QString sql = QStringLiteral("SELECT co.CoMandato, co.CoCliente, cl.CliRagsoc FROM Cointestatari co"
                                     " LEFT JOIN Clienti cl ON cl.CliCodice = co.CoCliente WHERE 1 = 1");
        // Values are bound by position, so each condition must add its placeholders and its binds
        // in the same order.
        QVariantList binds;
        if (!t.isEmpty()) {
            const QString modello = likeLiteral(t) + QLatin1Char('%');
            sql += QStringLiteral(" AND co.CoMandato LIKE ? ESCAPE '\\'");
            binds << modello;
            // The range stands beside the LIKE and both must hold, so it has to cover every code
            // the pattern accepts; without a valid range the LIKE works alone.
            const LikeRange intervallo = likePrefixRange(modello);
            if (intervallo.valid) {
                sql += QStringLiteral(" AND co.CoMandato >= ? AND co.CoMandato < ?");
                binds << intervallo.from << intervallo.to;
            }
        }
        if (k > 0) {
            sql += QStringLiteral(" AND co.CoCliente = ?");
            binds << k;
        }
        sql += QStringLiteral(" ORDER BY co.CoMandato, co.CoCliente");
        LetturaVeloce q(d, sql, LetturaVeloce::Conservata::Si);
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds.at(i));
        while (q.next())
            aggiungi(c, r, ultimo, false, q.text(0).trimmed(), q.integer(1), q.text(2));
        if (!q.ok())
            return fallita(q.error());
    }

    // A code typed whole names its mandate, even when longer codes start
    // with it: the list would offer them all and Enter take the first.
    if (r.mandati > 1 && !t.isEmpty()) {
        // With "123" typed and mandates 123 and 1234 found, only the lines of 123 stay, one per
        // holder. When no code equals the text, the list is left whole.
        QVector<RigaListaMovimento> esatte;
        for (const RigaListaMovimento& riga : r.righe)
            if (riga.mandato.trimmed() == t)
                esatte.append(riga);
        if (!esatte.isEmpty()) {
            r.righe = esatte;
            r.mandati = 1;
            r.primoMandato = esatte.constFirst().mandato;
        }
    }
    if (c.variante != VarianteLista::ChkMov && r.mandati == 1 && k == 0 && !r.righe.isEmpty()) {
        r.clienteDeciso = true;
        // The rows are ordered by client code within the mandate, so with several holders the last
        // line is the one with the highest code.
        r.cliente = r.righe.constLast().cliente;
        r.nomeCliente = r.righe.constLast().nome;
    }
    return r;
}

RiempimentoLista mandatiCliente(const ContestoLista& c, const QString& testoCliente, const QString& testoMandato,
                                const QString& mandatoCorrente, bool ancheChiusi)
{
    RiempimentoLista r;
    const QString t = testoMandato.trimmed();
    const QString corrente = mandatoCorrente.trimmed();
    const EsitoRicercaClienti clienti = cercaClienti(testoCliente.trimmed(), ancheChiusi, 1, 1);
    if (!clienti.ok)
        return fallita(clienti.errore);
    if (clienti.righe.isEmpty())
        return r;

    // The mandates of all those clients in one statement (from the first
    // one not below the mandate text), then listed client after client in
    // the order of the search.
    const RicercaNomi nomi = sqlRicercaNomi(testoCliente.trimmed(), ancheChiusi, 1, 1);
    LetturaVeloce q(db(), QStringLiteral("SELECT co.CoCliente, co.CoMandato FROM Cointestatari co"
                                         " WHERE co.CoCliente IN (SELECT CliCodice FROM (%1))"
                                         " AND co.CoMandato >= ? ORDER BY co.CoCliente, co.CoMandato")
                            .arg(nomi.sql));
    // The placeholders of the sub-select come before the one for the mandate text, so i runs on
    // from the search's values to the last position.
    int i = 0;
    for (; i < nomi.binds.size(); ++i)
        q.bindValue(i, nomi.binds.at(i));
    q.bind(i, t);
    // The query returns clients by code; grouping by client lets the loop below follow the order
    // of the search. A client without mandates simply gives no line.
    QHash<int, QStringList> perCliente;
    while (q.next())
        perCliente[q.integer(0)].append(q.text(1).trimmed());
    if (!q.ok())
        return fallita(q.error());

    QString ultimo;
    for (const RigaCliente& cliente : clienti.righe) {
        for (const QString& m : perCliente.value(cliente.codice)) {
            // The query has already dropped the codes below the typed text, so the current mandate
            // appears only if it is not below it.
            if (t.isEmpty() || m.compare(corrente, Qt::CaseInsensitive) == 0)
                aggiungi(c, r, ultimo, true, m, cliente.codice, cliente.ragsoc);
        }
    }
    return r;
}

} // namespace vestra
