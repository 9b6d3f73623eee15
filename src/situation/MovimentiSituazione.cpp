#include "situation/MovimentiSituazione.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QSqlError>
#include <algorithm>
#include <map>
#include <optional>

#include "core/CodiciTabelle.h"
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
    Database::current().exec(QStringLiteral("DELETE FROM %1").arg(kTabMovClienteOrigine));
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

const QString& messaggioCopia()
{
    static const QString m = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: %1").arg(kTabMovCliente);
    return m;
}

// Codes above this one are rows the copy made (opening balances,
// plus/minus) or rows made in a simulation; below, stored movements.
constexpr qint64 kUltimoCodiceReale = 9000000;

// MovCliente as just built becomes the copy the user's simulation is told
// from.
Esito salvaOrigine()
{
    Database& d = Database::current();
    if (d.exec(QStringLiteral("DELETE FROM %1").arg(kTabMovClienteOrigine))
        && d.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(kTabMovClienteOrigine, kTabMovCliente)))
        return Esito::riuscito();
    return Esito::fallito(messaggioCopia(), d.lastError());
}

// What the user did in the copy since it was built: MovCliente against the
// copy as built. The automatic accrued-coupon rows ("R") are the
// valuation's own, written again at each valuation: not the user's.
struct Simulazione {
    QStringList colonne;
    int codice = -1, mandato = -1, tipo = -1, causale = -1;
    std::vector<QVariantList> eliminate;                           // as built
    std::vector<std::pair<QVariantList, QVariantList>> cambiate;   // as built, as changed
    std::vector<QVariantList> aggiunte;                            // made in the simulation, or stored meanwhile
    bool vuota() const { return eliminate.empty() && cambiate.empty() && aggiunte.empty(); }
};

std::map<qint64, QVariantList> righePerCodice(const QString& tabella, const QStringList& colonne, int posCodice,
                                              int posTipo)
{
    std::map<qint64, QVariantList> righe;
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT %1 FROM %2").arg(colonne.join(QStringLiteral(", ")), tabella));
    if (q.lastError().isValid())
        throw ErroreDati(q.lastError().text());
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < colonne.size(); ++i)
            r << q.value(i);
        if (r.at(posTipo).toString().trimmed().compare(QLatin1String("R"), Qt::CaseInsensitive) == 0)
            continue;
        righe.emplace(r.at(posCodice).toLongLong(), std::move(r));
    }
    return righe;
}

Simulazione leggiSimulazione()
{
    Simulazione s;
    {
        QSqlQuery q = Database::current().query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(kTabMovCliente));
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            s.colonne << rec.fieldName(i);
    }
    s.codice = s.colonne.indexOf(QStringLiteral("MovCodice"));
    s.mandato = s.colonne.indexOf(QStringLiteral("MovMandato"));
    s.tipo = s.colonne.indexOf(QStringLiteral("MovTipo"));
    s.causale = s.colonne.indexOf(QStringLiteral("MovCausale"));
    if (s.codice < 0 || s.mandato < 0 || s.tipo < 0 || s.causale < 0)
        return s;
    const auto origine = righePerCodice(kTabMovClienteOrigine, s.colonne, s.codice, s.tipo);
    const auto attuale = righePerCodice(kTabMovCliente, s.colonne, s.codice, s.tipo);
    for (const auto& [codice, riga] : origine) {
        const auto it = attuale.find(codice);
        if (it == attuale.end())
            s.eliminate.push_back(riga);
        else if (it->second != riga)
            s.cambiate.emplace_back(riga, it->second);
    }
    for (const auto& [codice, riga] : attuale)
        if (origine.find(codice) == origine.end())
            s.aggiunte.push_back(riga);
    return s;
}

// The row of the new copy that stands for a row of the old copy as built:
// a stored movement by its code; a row the copy made by its mandate, kind
// and causal, the n-th of them as it was the n-th in the old copy (a
// mandate may have two plus/minus rows).
std::optional<qint64> corrispondente(const Simulazione& s, const QVariantList& b)
{
    Database& d = Database::current();
    const qint64 codice = b.at(s.codice).toLongLong();
    if (codice <= kUltimoCodiceReale) {
        const QVariant v =
            d.scalar(QStringLiteral("SELECT MovCodice FROM %1 WHERE MovCodice = ?").arg(kTabMovCliente), {codice});
        return v.isValid() && !v.isNull() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
    }
    const QString stessi = QStringLiteral("MovCodice > %1 AND MovMandato IS ? AND MovTipo IS ? AND MovCausale IS ?")
                               .arg(kUltimoCodiceReale);
    const QVariantList chiave{b.at(s.mandato), b.at(s.tipo), b.at(s.causale)};
    QVariantList primaDi = chiave;
    primaDi << codice;
    const qint64 n = d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND MovCodice < ?")
                                  .arg(kTabMovClienteOrigine, stessi),
                              primaDi)
                         .toLongLong();
    QVariantList conPosto = chiave;
    conPosto << n;
    const QVariant v = d.scalar(QStringLiteral("SELECT MovCodice FROM %1 WHERE %2 ORDER BY MovCodice LIMIT 1 OFFSET ?")
                                    .arg(kTabMovCliente, stessi),
                                conPosto);
    return v.isValid() && !v.isNull() ? std::optional<qint64>(v.toLongLong()) : std::nullopt;
}

// What the user simulated, done again on the new copy (already saved as
// the new copy as built): the rows deleted go, a changed row takes the
// place of the row that stands for it, an added row keeps its code unless
// a row of the new copy took it (then the next free one); a stored
// movement's copy added meanwhile (a real save from the situation's own
// windows) replaces the row of its code. A copy built from the book
// already holds every stored movement of its period, and none after its
// end: there such a row is not the user's simulation and is not carried.
Esito rifaiSimulazione(const Simulazione& s, bool copiaDalLibro)
{
    if (s.vuota())
        return Esito::riuscito();
    Database& d = Database::current();
    // Every row found first, on the new copy as built.
    std::vector<qint64> via;
    std::vector<std::pair<std::optional<qint64>, QVariantList>> alPosto;
    for (const QVariantList& b : s.eliminate)
        if (const auto c = corrispondente(s, b))
            via.push_back(*c);
    for (const auto& [b, cambiata] : s.cambiate) {
        const auto c = corrispondente(s, b);
        if (c)
            via.push_back(*c);
        alPosto.emplace_back(c, cambiata);
    }
    for (qint64 c : via)
        if (!d.exec(QStringLiteral("DELETE FROM %1 WHERE MovCodice = ?").arg(kTabMovCliente), {c}))
            return Esito::fallito(messaggioCopia(), d.lastError());
    QStringList segnaposti;
    for (int i = 0; i < s.colonne.size(); ++i)
        segnaposti << QStringLiteral("?");
    const QString campi = s.colonne.join(QStringLiteral(", "));
    const QString inserisci = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                                  .arg(kTabMovCliente, campi, segnaposti.join(QStringLiteral(", ")));
    const auto libero = [&](const QVariant& codice) {
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MovCodice = ?").arg(kTabMovCliente), {codice})
                   .toInt()
               == 0;
    };
    const auto scrivi = [&](QVariantList r) {
        if (!d.exec(inserisci, r))
            throw ErroreDati(d.lastError());
    };
    for (auto [posto, r] : alPosto) {
        if (posto)
            r[s.codice] = *posto;
        else if (!libero(r.at(s.codice)))
            r[s.codice] = UltimoCodiceMovimentoLavoro(kTabMovCliente);
        scrivi(r);
    }
    for (QVariantList r : s.aggiunte) {
        if (copiaDalLibro && r.at(s.codice).toLongLong() <= kUltimoCodiceReale)
            continue;
        if (r.at(s.codice).toLongLong() > kUltimoCodiceReale && !libero(r.at(s.codice)))
            r[s.codice] = UltimoCodiceMovimentoLavoro(kTabMovCliente);
        scrivi(r);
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
        const Simulazione simulata = p.tieniSimulati ? leggiSimulazione() : Simulazione{};
        Esito c = copiaCliente(p.cliente, true, p, r.primoMovimento);
        if (c.ok)
            c = salvaOrigine();
        if (c.ok)
            c = rifaiSimulazione(simulata, true);
        if (c.ok)
            r.righe = righeMovCliente();
        return c;
    });
    if (!e.ok)
        return fallimento(std::move(e));
    return r;
}

Esito CopiaTabellaLavoro(const QString& tabella, bool tieniSimulati)
{
    if (!nomeTabellaValido(tabella))
        return fallimento(Esito::fallito(messaggioCopia(), QStringLiteral("NOME TABELLA NON VALIDO: %1").arg(tabella)))
            .esito;
    // The opener's table is this one: nothing to copy, and the simulation
    // in it stays as it is.
    if (tabella.compare(kTabMovCliente, Qt::CaseInsensitive) == 0)
        return Esito::riuscito();
    Esito e = inUnaTransazione([&] {
        const Simulazione simulata = tieniSimulati ? leggiSimulazione() : Simulazione{};
        Database& d = Database::current();
        if (!d.exec(QStringLiteral("DELETE FROM %1").arg(kTabMovCliente))
            || !d.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(kTabMovCliente, tabella)))
            return Esito::fallito(messaggioCopia(), d.lastError());
        Esito c = salvaOrigine();
        if (c.ok)
            c = rifaiSimulazione(simulata, false);
        return c;
    });
    if (!e.ok)
        return fallimento(std::move(e)).esito;
    return e;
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
        Esito c = salvaOrigine();
        r.righe = righeMovCliente();
        return c;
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
        codici << CodiceProdotto(c);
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
