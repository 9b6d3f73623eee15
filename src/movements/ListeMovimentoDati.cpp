#include "movements/ListeMovimentoDati.h"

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
    riga.testo = lineaLista(c, perCliente, mandato, cliente, nome);
    r.righe.append(std::move(riga));
}

RiempimentoLista fallita(const QString& errore)
{
    RiempimentoLista r;
    r.ok = false;
    r.errore = errore;
    return r;
}

} // namespace

QString lineaLista(const ContestoLista& c, bool perCliente, const QString& mandato, int cliente, const QString& nome)
{
    const int campoMandato = c.variante == VarianteLista::AggMovCl ? 42 : 40;
    const int larghezza = std::max(0, std::min(c.cifreMandato, campoMandato));
    QString codice;
    if (perCliente) {
        codice = testoFisso(QString::number(cliente), 10);
        if (QString::number(cliente).size() > 10)
            codice = QString::number(cliente);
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
        QVariantList binds;
        if (!t.isEmpty()) {
            const QString modello = likeLiteral(t) + QLatin1Char('%');
            sql += QStringLiteral(" AND co.CoMandato LIKE ? ESCAPE '\\'");
            binds << modello;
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

    if (c.variante != VarianteLista::ChkMov && r.mandati == 1 && k == 0 && !r.righe.isEmpty()) {
        r.clienteDeciso = true;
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

    // Each client's mandates from the first one not below the mandate text
    // (one statement kept prepared, an index seek per client).
    const QString sql = QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? AND CoMandato >= ?"
                                       " ORDER BY CoMandato");
    QString ultimo;
    for (const RigaCliente& cliente : clienti.righe) {
        LetturaVeloce q(db(), sql, LetturaVeloce::Conservata::Si);
        q.bind(0, cliente.codice);
        q.bind(1, t);
        while (q.next()) {
            const QString m = q.text(0).trimmed();
            if (t.isEmpty() || m.compare(corrente, Qt::CaseInsensitive) == 0)
                aggiungi(c, r, ultimo, true, m, cliente.codice, cliente.ragsoc);
        }
        if (!q.ok())
            return fallita(q.error());
    }
    return r;
}

} // namespace vestra
