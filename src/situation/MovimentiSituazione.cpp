#include "situation/MovimentiSituazione.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/Indici.h"
#include "core/lookups/MovimentiCliente.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/SubRoutines.h"
#include "services/SaldiIniziali.h"

namespace vestra {

namespace {

int righeMovCliente()
{
    return Database::current().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(kTabMovCliente)).toInt();
}

// A failed rebuild must not leave half a selection for the valuation or the
// prints to read.
EsitoMovCliente fallimento(Esito e)
{
    Database::current().exec(QStringLiteral("DELETE FROM %1").arg(kTabMovCliente));
    EsitoMovCliente r;
    r.esito = std::move(e);
    return r;
}

// One member's rows appended (the table emptied first when svuota).
Esito copiaCliente(int cliente, bool svuota, const ParametriMovCliente& p, int primoMovimento)
{
    Esito e = copiaMovimentiCliente(
        opzioniCopiaPeriodo(p.saldi, cliente, kTabMovCliente, svuota, p.cointestati, p.dataSaldoIniziale, p.dataA));
    if (!e.ok)
        return e;
    if (p.dataDa > primoMovimento) {
        OpzioniSaldiIniziali o = p.saldi;
        o.cliente = cliente;
        o.tabLavoro = kTabMovCliente;
        const EsitoSaldiIniziali s = creaSaldiIniziali(o, p.cointestati, p.dataDa, p.dataA, 0, false);
        if (!s.ok())
            return Esito::fallito(s.messaggio, s.causa);
    }
    InserisciMovCliente(cliente, p.cointestati, p.dataA, p.oggi);
    return Esito::riuscito();
}

// The client's first movement day (statement-type slot 0).
int primoMovimentoCliente(int cliente, const ParametriMovCliente& p)
{
    return dataPrimoMovimento(cliente, p.cointestazioni, p.saldi.tabMovimenti, filtroTipoEC(0), false);
}

// The whole copy (every member, the opening rows, the listed products) is
// one transaction: one disk sync instead of several per member, and a
// failure takes back all of it (the caller then empties the table).
template <typename Lavoro>
Esito inUnaTransazione(Lavoro&& lavoro)
{
    const QString messaggio = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: %1").arg(kTabMovCliente);
    Database& d = Database::current();
    Transaction tr(d);
    if (!tr.active())
        return Esito::fallito(messaggio, d.lastError());
    try {
        Esito e = lavoro();
        if (e.ok && !tr.commit())
            return Esito::fallito(messaggio, d.lastError());
        return e;
    } catch (const ErroreDati& x) {
        return Esito::fallito(messaggio, x.testo());
    }
}

// The rows of a simulation in MovCliente: their columns by name.
struct RigheSimulate {
    QStringList colonne;
    std::vector<QVariantList> righe;
};

RigheSimulate leggiSimulati()
{
    RigheSimulate s;
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT * FROM %1 WHERE MovTipo IN ('X', 'V') ORDER BY MovCodice").arg(kTabMovCliente));
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        s.colonne << rec.fieldName(i);
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < rec.count(); ++i)
            r << q.value(i);
        s.righe.push_back(std::move(r));
    }
    return s;
}

// The simulated rows back into the new copy: a changed copy of a real
// movement replaces the row of its code; a movement made in the simulation
// keeps its code unless a row of the new copy (an opening row, a movement
// stored meanwhile) took it, and then takes the next free one.
Esito rimettiSimulati(const RigheSimulate& s)
{
    const int posCodice = s.colonne.indexOf(QStringLiteral("MovCodice"));
    const int posTipo = s.colonne.indexOf(QStringLiteral("MovTipo"));
    if (s.righe.empty() || posCodice < 0 || posTipo < 0)
        return Esito::riuscito();
    Database& d = Database::current();
    QStringList segnaposti;
    for (int i = 0; i < s.colonne.size(); ++i)
        segnaposti << QStringLiteral("?");
    const QString inserisci = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                                  .arg(kTabMovCliente, s.colonne.join(QStringLiteral(", ")),
                                       segnaposti.join(QStringLiteral(", ")));
    for (QVariantList r : s.righe) {
        if (r.at(posTipo).toString().trimmed() == QLatin1String("X")
            && d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MovCodice = ?").arg(kTabMovCliente),
                        {r.at(posCodice)})
                       .toInt()
                   > 0)
            r[posCodice] = UltimoCodiceMovimentoLavoro(kTabMovCliente);
        if (!d.exec(inserisci, r))
            return Esito::fallito(QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: %1").arg(kTabMovCliente),
                                  d.lastError());
    }
    return Esito::riuscito();
}

} // namespace

EsitoMovCliente PreparaMovCliente(const ParametriMovCliente& p)
{
    EsitoMovCliente r;
    if (p.cliente <= 0)
        return r;
    Esito e = inUnaTransazione([&] {
        r.primoMovimento = primoMovimentoCliente(p.cliente, p);
        const RigheSimulate simulati = p.tieniSimulati ? leggiSimulati() : RigheSimulate{};
        Esito c = copiaCliente(p.cliente, true, p, r.primoMovimento);
        if (c.ok)
            c = rimettiSimulati(simulati);
        if (c.ok)
            r.righe = righeMovCliente();
        return c;
    });
    if (!e.ok)
        return fallimento(std::move(e));
    return r;
}

Esito CopiaTabellaLavoro(const QString& tabella)
{
    const QString messaggio = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: %1").arg(kTabMovCliente);
    if (!nomeTabellaValido(tabella))
        return fallimento(Esito::fallito(messaggio, QStringLiteral("NOME TABELLA NON VALIDO: %1").arg(tabella))).esito;
    if (tabella.compare(kTabMovCliente, Qt::CaseInsensitive) == 0)
        return Esito::riuscito();
    Database& d = Database::current();
    {
        Transaction tr(d);
        if (tr.active() && d.exec(QStringLiteral("DELETE FROM %1").arg(kTabMovCliente))
            && d.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(kTabMovCliente, tabella)) && tr.commit())
            return Esito::riuscito();
    }
    const QString causa = d.lastError();
    return fallimento(Esito::fallito(messaggio, causa)).esito;
}

std::vector<int> MembriSquadra(int squadra)
{
    std::vector<int> membri;
    if (squadra <= 0)
        return membri;
    QSqlQuery q = Database::current().query(QStringLiteral("SELECT Cliente FROM Squadre WHERE Squadra = ?"), {squadra});
    while (q.next()) {
        const int c = q.value(0).toInt();
        if (c > 0 && std::find(membri.begin(), membri.end(), c) == membri.end())
            membri.push_back(c);
    }
    return membri;
}

EsitoMovCliente PreparaMovSquadra(ParametriMovCliente p, const std::vector<int>& membri, bool periodoLibero)
{
    EsitoMovCliente r;
    if (p.cliente <= 0)
        return r;
    std::vector<int> tutti{p.cliente};
    for (int m : membri)
        if (m > 0 && std::find(tutti.begin(), tutti.end(), m) == tutti.end())
            tutti.push_back(m);
    Esito e = inUnaTransazione([&] {
        // The first movements of every member first: without a period
        // option the start is the earliest of them, for all members alike.
        std::vector<int> primi;
        r.primoMovimento = p.oggi;
        for (int c : tutti) {
            primi.push_back(primoMovimentoCliente(c, p));
            r.primoMovimento = std::min(r.primoMovimento, primi.back());
        }
        if (periodoLibero) {
            p.dataDa = r.primoMovimento;
            p.dataSaldoIniziale = r.primoMovimento;
        }
        bool primo = true;
        for (size_t i = 0; i < tutti.size(); ++i) {
            Esito c = copiaCliente(tutti[i], primo, p, primi[i]);
            if (!c.ok)
                return c;
            primo = false;
        }
        r.righe = righeMovCliente();
        return Esito::riuscito();
    });
    if (!e.ok)
        return fallimento(std::move(e));
    return r;
}

QString FiltraTipoEC(const QString& prodotto)
{
    if (prodotto.isEmpty())
        return {};
    const QString tipo = impostazioni().gasTipoEC[0].trimmed();
    if (tipo.isEmpty() || tipo.toUpper().startsWith(QLatin1String("TUTT")))
        return prodotto;
    const QVariant v = Database::current().scalar(
        QStringLiteral("SELECT Codice FROM TabProdotti WHERE Codice = ?"
                       " AND Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)"),
        {prodotto, tipo});
    return v.isValid() && !v.isNull() ? prodotto : QString();
}

int InserisciMovCliente(int cliente, bool cointestati, int dataA, int oggi)
{
    if (oggi - dataA > 30)
        return 0;
    const QString M = percorsi().gsTabMovimenti;
    if (!nomeTabellaValido(M))
        return 0;
    QStringList codici;
    const QString elenco = impostazioni().gsVitaRiv + impostazioni().gsBancaRete;
    for (const QString& pezzo : elenco.split(QLatin1Char('|'))) {
        const QString c = pezzo.trimmed();
        if (c.isEmpty() || FiltraTipoEC(c).isEmpty())
            continue;
        codici << ZeriSinistra(c, 4);
    }
    if (codici.isEmpty())
        return 0;
    QVariantList binds{dataA};
    QStringList segnaposto;
    for (const QString& c : codici) {
        segnaposto << QStringLiteral("?");
        binds << c;
    }
    const QString titolare = cointestati ? QStringLiteral("(CoCliente = ? OR CoIntestato = ?)")
                                         : QStringLiteral("CoCliente = ? AND CoIntestato < 1");
    binds << cliente;
    if (cointestati)
        binds << cliente;
    // Each movement once, however many holder rows its mandate has, and none
    // the period's copy already holds.
    const QString sql = QStringLiteral(
        "INSERT INTO %1 SELECT %2.* FROM %2 WHERE %2.MovData > ?"
        " AND %2.MovMandato IN (SELECT ManMandato FROM Mandati WHERE ManProdotto IN (%3))"
        " AND %2.MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE %4)"
        " AND %2.MovCodice NOT IN (SELECT MovCodice FROM %1)")
                            .arg(kTabMovCliente, M, segnaposto.join(QLatin1Char(',')), titolare);
    int righe = 0;
    if (!Database::current().exec(sql, binds, &righe))
        return 0;
    return righe;
}

} // namespace vestra
