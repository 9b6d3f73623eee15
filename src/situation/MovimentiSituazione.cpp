#include "situation/MovimentiSituazione.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QSqlError>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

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
    Database::current().exec(QStringLiteral("DELETE FROM %1").arg(kTabMovClienteAccantonato));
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
    InserisciMovCliente(cliente, p.cointestati, p.dataA, p.oggi, p.saldi.squadra);
    return Esito::riuscito();
}

// The client's first movement day (statement-type slot 0); under a team,
// of the mandates the team's copy takes.
int primoMovimentoCliente(int cliente, const ParametriMovCliente& p)
{
    const int squadra = p.saldi.squadra;
    return dataPrimoMovimento(cliente, squadra > 0 ? p.cointestati : p.cointestazioni, p.saldi.tabMovimenti,
                              filtroTipoEC(0), false, squadra);
}

// A team's clients (the principal, then each member once) with their first
// movement days, and the earliest of them (today when none has one).
struct PrimiSquadra {
    std::vector<int> clienti, primi;
    int primo = 0;
};
PrimiSquadra primiDellaSquadra(const ParametriMovCliente& p, const std::vector<int>& membri)
{
    PrimiSquadra r;
    r.clienti.push_back(p.cliente);
    for (int m : membri)
        if (m > 0 && std::find(r.clienti.begin(), r.clienti.end(), m) == r.clienti.end())
            r.clienti.push_back(m);
    r.primo = p.oggi;
    for (int c : r.clienti) {
        r.primi.push_back(primoMovimentoCliente(c, p));
        r.primo = std::min(r.primo, r.primi.back());
    }
    return r;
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
        && d.exec(QStringLiteral("DELETE FROM %1").arg(kTabMovClienteAccantonato))
        && d.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(kTabMovClienteOrigine, kTabMovCliente)))
        return Esito::riuscito();
    return Esito::fallito(messaggioCopia(), d.lastError());
}

// The columns a change of the user moves by what he changed (amounts and
// units); any other column he changed takes his value.
bool colonnaAdditiva(const QString& nome)
{
    static const QStringList additive{QStringLiteral("MovImporto"), QStringLiteral("MovImportoMon"),
                                      QStringLiteral("MovSpese"), QStringLiteral("MovCommissioni"),
                                      QStringLiteral("MovQuote")};
    return additive.contains(nome, Qt::CaseInsensitive);
}

// What the user did in the copy since it was built: MovCliente against the
// copy as built. The automatic accrued-coupon rows ("R") are the
// valuation's own, written again at each valuation: not the user's.
struct Simulazione {
    QStringList colonne;
    std::vector<bool> additiva;
    int codice = -1, mandato = -1, tipo = -1, causale = -1, data = -1;
    std::vector<QVariantList> eliminate;                           // as built
    std::vector<std::pair<QVariantList, QVariantList>> cambiate;   // as built, as changed
    std::vector<QVariantList> aggiunte;                            // made in the simulation, or stored meanwhile
    // A row the copy made (opening balance, plus/minus), by its code: its
    // place among the rows of its mandate, kind and causal in the copy as
    // built (a mandate may have two plus/minus rows).
    std::map<qint64, qint64> posto;
    bool vuota() const { return eliminate.empty() && cambiate.empty() && aggiunte.empty(); }
    bool reale(const QVariantList& r) const { return r.at(codice).toLongLong() <= kUltimoCodiceReale; }
    QString chiave(const QVariantList& r) const
    {
        QString k;
        for (int i : {mandato, tipo, causale})
            k += r.at(i).toString().trimmed().toUpper() + QLatin1Char('|');
        return k;
    }
};

// The rows of a table by code (accrued-coupon rows left out), optionally
// only those after a code.
std::map<qint64, QVariantList> righePerCodice(const QString& tabella, const Simulazione& s, qint64 dopo = -1)
{
    std::map<qint64, QVariantList> righe;
    QSqlQuery q = Database::current().query(QStringLiteral("SELECT %1 FROM %2 WHERE MovCodice > ?")
                                                .arg(s.colonne.join(QStringLiteral(", ")), tabella),
                                            {dopo});
    if (q.lastError().isValid())
        throw ErroreDati(q.lastError().text());
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < s.colonne.size(); ++i)
            r << q.value(i);
        if (r.at(s.tipo).toString().trimmed().compare(QLatin1String("R"), Qt::CaseInsensitive) == 0)
            continue;
        righe.emplace(r.at(s.codice).toLongLong(), std::move(r));
    }
    return righe;
}

Simulazione leggiSimulazione()
{
    Simulazione s;
    {
        QSqlQuery q = Database::current().query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(kTabMovCliente));
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i) {
            s.colonne << rec.fieldName(i);
            s.additiva.push_back(colonnaAdditiva(rec.fieldName(i)));
        }
    }
    s.codice = s.colonne.indexOf(QStringLiteral("MovCodice"));
    s.mandato = s.colonne.indexOf(QStringLiteral("MovMandato"));
    s.tipo = s.colonne.indexOf(QStringLiteral("MovTipo"));
    s.causale = s.colonne.indexOf(QStringLiteral("MovCausale"));
    s.data = s.colonne.indexOf(QStringLiteral("MovData"));
    if (s.codice < 0 || s.mandato < 0 || s.tipo < 0 || s.causale < 0 || s.data < 0)
        return s;
    const auto origine = righePerCodice(kTabMovClienteOrigine, s);
    auto attuale = righePerCodice(kTabMovCliente, s);
    // His version of stored movements after the end, kept aside, is his as
    // much as a row of the copy.
    for (auto& [codice, riga] : righePerCodice(kTabMovClienteAccantonato, s))
        attuale.emplace(codice, std::move(riga));
    std::map<QString, qint64> perChiave;
    for (const auto& [codice, riga] : origine) {
        if (!s.reale(riga))
            s.posto[codice] = perChiave[s.chiave(riga)]++;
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

// The first row of MovCliente the condition (and order) picks, if any.
std::optional<QVariantList> primaRiga(const Simulazione& s, const QString& dove, const QVariantList& valori)
{
    QSqlQuery q = Database::current().query(
        QStringLiteral("SELECT %1 FROM %2 ").arg(s.colonne.join(QStringLiteral(", ")), kTabMovCliente) + dove, valori);
    if (q.lastError().isValid())
        throw ErroreDati(q.lastError().text());
    if (!q.next())
        return std::nullopt;
    QVariantList r;
    for (int i = 0; i < s.colonne.size(); ++i)
        r << q.value(i);
    return r;
}

// The row of the new copy that stands for a row the old copy made (an
// opening balance, a plus/minus row): the row of the same mandate, kind and
// causal at the same place among them.
std::optional<QVariantList> corrispondente(const Simulazione& s, const QVariantList& b)
{
    const auto posto = s.posto.find(b.at(s.codice).toLongLong());
    if (posto == s.posto.end())
        return std::nullopt;
    return primaRiga(s,
                     QStringLiteral("WHERE MovCodice > ? AND MovMandato IS ? AND MovTipo IS ? AND MovCausale IS ?"
                                    " ORDER BY MovCodice LIMIT 1 OFFSET ?"),
                     {kUltimoCodiceReale, b.at(s.mandato), b.at(s.tipo), b.at(s.causale), posto->second});
}

// The user's change of a row the old copy made (as built b, as he left it
// c; none when he deleted it) done on the row that stands for it in the new
// copy: its amounts and units move by what he changed (the new row may hold
// more, the movements the new start passed), any other column he changed
// takes his value. On the same row as built it gives his row.
// With soloImporti the other columns stay the new row's, its kind aside.
QVariantList cambiaRiga(const Simulazione& s, QVariantList nuova, const QVariantList& b, const QVariantList* c,
                        bool soloImporti = false)
{
    for (int i = 0; i < s.colonne.size(); ++i) {
        if (i == s.codice || (soloImporti && !s.additiva[size_t(i)] && i != s.tipo))
            continue;
        if (!s.additiva[size_t(i)]) {
            if (c && c->at(i) != b.at(i))
                nuova[i] = c->at(i);
            continue;
        }
        const QVariant dopo = c ? c->at(i) : QVariant(0.0);
        if (dopo == b.at(i))
            continue;
        if (nuova.at(i) == b.at(i))
            nuova[i] = dopo;
        else
            nuova[i] = nuova.at(i).toDouble() + dopo.toDouble() - b.at(i).toDouble();
    }
    return nuova;
}

// The last stored movement of the new copy inside an opening row of the
// old one (b): same mandate, dated on or before it. A copy starting before
// them holds them as they are.
std::optional<QVariantList> sottostante(const Simulazione& s, const QVariantList& b)
{
    return primaRiga(s,
                     QStringLiteral("WHERE MovCodice <= ? AND MovMandato IS ? AND MovData <= ?"
                                    " ORDER BY MovData DESC, MovCodice DESC LIMIT 1"),
                     {kUltimoCodiceReale, b.at(s.mandato), b.at(s.data)});
}

bool rigaVuota(const Simulazione& s, const QVariantList& r)
{
    for (int i = 0; i < s.colonne.size(); ++i)
        if (s.additiva[size_t(i)] && std::abs(r.at(i).toDouble()) > 1e-9)
            return false;
    return true;
}

// A stored movement the user changed that the new copy does not hold, dated
// after its end: a copy opened afresh on that period holds no such movement,
// so his change of it is kept aside (tieniDopoLaFine) rather than valued.
bool cambioOltreLaFine(const Simulazione& s, const QVariantList& b, int dataA)
{
    if (!s.reale(b) || dataA <= 0 || b.at(s.data).toDouble() <= dataA)
        return false;
    return Database::current()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MovCodice = ?").arg(kTabMovClienteOrigine),
                       {b.at(s.codice)})
               .toInt()
           == 0;
}

// The new copy's opening rows worked out again from the client's stored
// movements with what the user simulated done on them (his deletions,
// changes and additions), when the new start passed some of it: rows
// before the start live inside the opening rows from then on, his as well
// as the book's. Each row takes the code of the row of the copy as built
// that it replaces (same mandate, kind and causal, in order), so that a
// later change is told against the copy as built.
Esito aperturaSimulata(const Simulazione& s, const ParametriMovCliente& p)
{
    Database& d = Database::current();
    const QString W = kTabMovClienteSimulato;
    Esito e = copiaMovimentiCliente(opzioniCopiaPeriodo(p.saldi, p.cliente, W, true, p.cointestati, 0, p.dataA));
    if (!e.ok)
        return e;
    QStringList segnaposti;
    for (int i = 0; i < s.colonne.size(); ++i)
        segnaposti << QStringLiteral("?");
    const QString sostituisci = QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                                    .arg(W, s.colonne.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", ")));
    bool ok = true;
    for (const QVariantList& b : s.eliminate)
        if (s.reale(b))
            ok = ok && d.exec(QStringLiteral("DELETE FROM %1 WHERE MovCodice = ?").arg(W), {b.at(s.codice)});
    for (const auto& [b, c] : s.cambiate)
        if (s.reale(b) && !cambioOltreLaFine(s, b, p.dataA))
            ok = ok && d.exec(sostituisci, c);
    // A stored movement added meanwhile is in the book already.
    for (const QVariantList& r : s.aggiunte)
        if (!s.reale(r))
            ok = ok && d.exec(sostituisci, r);
    if (!ok)
        return Esito::fallito(messaggioCopia(), d.lastError());
    const qint64 finora = d.scalar(QStringLiteral("SELECT COALESCE(MAX(MovCodice), 0) FROM %1").arg(W)).toLongLong();
    OpzioniSaldiIniziali o = p.saldi;
    o.cliente = p.cliente;
    o.tabMovimenti = W;
    o.tabLavoro = W;
    const EsitoSaldiIniziali a = creaSaldiIniziali(o, p.cointestati, p.dataDa, p.dataA, 0, false);
    if (!a.ok())
        return Esito::fallito(a.messaggio, a.causa);

    std::map<QString, std::vector<qint64>> codici;   // the copy's own rows as built, by key, in order
    for (const auto& [codice, r] : righePerCodice(kTabMovCliente, s, kUltimoCodiceReale))
        codici[s.chiave(r)].push_back(codice);
    qint64 libero = UltimoCodiceMovimentoLavoro(kTabMovCliente);
    if (!d.exec(QStringLiteral("DELETE FROM %1 WHERE MovCodice > ?").arg(kTabMovCliente), {kUltimoCodiceReale}))
        return Esito::fallito(messaggioCopia(), d.lastError());
    const QString inserisci = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(kTabMovCliente, s.colonne.join(QStringLiteral(", ")),
                                       segnaposti.join(QStringLiteral(", ")));
    std::map<QString, size_t> usati;
    for (auto [codice, r] : righePerCodice(W, s, finora)) {
        const QString k = s.chiave(r);
        const std::vector<qint64>& come = codici[k];
        const size_t n = usati[k]++;
        r[s.codice] = n < come.size() ? come[n] : libero++;
        if (!d.exec(inserisci, r))
            return Esito::fallito(messaggioCopia(), d.lastError());
    }
    return Esito::riuscito();
}

// What the user simulated, done again on the new copy (already saved as
// the new copy as built): a stored movement deleted or changed goes by its
// code; a change of a row the copy made (an opening row) moves the row that
// stands for it by what he changed; an added row keeps its code unless a
// row of the new copy took it (then the next free one); a stored
// movement's copy added meanwhile (a real save from the situation's own
// windows) replaces the row of its code. A copy built from the book
// (`libro`) already holds every stored movement of its period, and none
// after its end: there such a row is not the user's simulation and is not
// carried; nor is his change of a stored movement dated after its end that
// it does not hold (kept aside instead). Rows dated before `taglio`, the
// first day of a copy from the book that has opening rows, live inside
// them: the opening rows are worked out again from the user's rows
// (aperturaSimulata).
Esito rifaiSimulazione(const Simulazione& s, const ParametriMovCliente* libro, int taglio)
{
    if (s.vuota())
        return Esito::riuscito();
    Database& d = Database::current();
    const auto dentro = [&](const QVariantList& r) { return taglio <= 0 || r.at(s.data).toDouble() >= taglio; };
    const auto portata = [&](const QVariantList& r) { return !(libro && s.reale(r)); };
    const auto accantonata = [&](const QVariantList& b) { return libro && cambioOltreLaFine(s, b, libro->dataA); };
    bool prima = false;
    for (const QVariantList& b : s.eliminate)
        prima = prima || (s.reale(b) && !dentro(b));
    for (const auto& [b, c] : s.cambiate)
        prima = prima || (s.reale(b) && !accantonata(b) && (!dentro(b) || !dentro(c)));
    for (const QVariantList& r : s.aggiunte)
        prima = prima || (portata(r) && !dentro(r));
    if (prima && libro) {
        Esito e = aperturaSimulata(s, *libro);
        if (!e.ok)
            return e;
    }
    // The rows that stand for the copy's own rows he touched, all found
    // before any is changed (a change may give one another kind).
    std::vector<std::tuple<QVariantList, QVariantList, const QVariantList*>> suiPropri;   // new row, as built, as left
    std::vector<std::pair<QVariantList, QVariantList>> senzaPosto;   // as built, as left
    for (const QVariantList& b : s.eliminate)
        if (!s.reale(b))
            if (const auto n = corrispondente(s, b))
                suiPropri.emplace_back(*n, b, nullptr);
    for (const auto& [b, c] : s.cambiate) {
        if (s.reale(b))
            continue;
        if (const auto n = corrispondente(s, b))
            suiPropri.emplace_back(*n, b, &c);
        else
            senzaPosto.emplace_back(b, c);
    }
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
    const auto togli = [&](const QVariant& codice) {
        if (!d.exec(QStringLiteral("DELETE FROM %1 WHERE MovCodice = ?").arg(kTabMovCliente), {codice}))
            throw ErroreDati(d.lastError());
    };
    const auto scrivi = [&](QVariantList r) {
        if (!d.exec(inserisci, r))
            throw ErroreDati(d.lastError());
    };
    for (const QVariantList& b : s.eliminate)
        if (s.reale(b))
            togli(b.at(s.codice));
    for (const auto& [b, c] : s.cambiate)
        if (s.reale(b))
            togli(b.at(s.codice));
    for (const auto& [nuova, b, c] : suiPropri) {
        const QVariantList r = cambiaRiga(s, nuova, b, c);
        if (!c && rigaVuota(s, r))
            togli(r.at(s.codice));
        else
            scrivi(r);
    }
    const auto apertura = [&](const QVariantList& b) {
        const QString causale = b.at(s.causale).toString().trimmed();
        return libro
               && (causale.compare(libro->saldi.cauSaldoIni.trimmed(), Qt::CaseInsensitive) == 0
                   || causale.compare(libro->saldi.cauSaldoIniMeno.trimmed(), Qt::CaseInsensitive) == 0);
    };
    for (const auto& [b, c] : senzaPosto) {
        // An opening row he changed, where the new copy starts before the
        // movements it stood for and holds them as they are: his change
        // moves the last of them, so that they count once.
        if (apertura(b))
            if (const auto sotto = sottostante(s, b)) {
                scrivi(cambiaRiga(s, *sotto, b, &c, true));
                continue;
            }
        QVariantList r = c;
        if (!libero(r.at(s.codice)))
            r[s.codice] = UltimoCodiceMovimentoLavoro(kTabMovCliente);
        scrivi(r);
    }
    for (const auto& [b, c] : s.cambiate) {
        if (!s.reale(b) || !dentro(c) || accantonata(b))
            continue;
        QVariantList r = c;
        if (!libero(r.at(s.codice)))
            r[s.codice] = UltimoCodiceMovimentoLavoro(kTabMovCliente);
        scrivi(r);
    }
    for (QVariantList r : s.aggiunte) {
        if (!dentro(r))
            continue;
        if (!portata(r)) {
            // A stored movement's copy added meanwhile, over a copy from the
            // book: the book holds the movement as stored, what the user
            // simulated on it since is his.
            if (!libero(r.at(s.codice)))
                scrivi(r);
            continue;
        }
        if (!s.reale(r) && !libero(r.at(s.codice)))
            r[s.codice] = UltimoCodiceMovimentoLavoro(kTabMovCliente);
        scrivi(r);
    }
    return Esito::riuscito();
}

// The stored movements after the new copy's end the user deleted or
// changed stay in the copy as built, though the copy no longer holds them,
// and his version of a changed one is kept aside (kTabMovClienteAccantonato):
// a copy whose end moves past them again still does what he did to them.
// (His own rows there stay in the copy, valued as a situation opened on
// that period values a simulated row dated after its end.)
Esito tieniDopoLaFine(const Simulazione& s, int dataA)
{
    if (s.vuota() || dataA <= 0)
        return Esito::riuscito();
    Database& d = Database::current();
    QStringList segnaposti;
    for (int i = 0; i < s.colonne.size(); ++i)
        segnaposti << QStringLiteral("?");
    const QString campi = s.colonne.join(QStringLiteral(", ")), valori = segnaposti.join(QStringLiteral(", "));
    const QString tieni =
        QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)").arg(kTabMovClienteOrigine, campi, valori);
    const QString accantona =
        QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)").arg(kTabMovClienteAccantonato, campi, valori);
    const auto tocca = [&](const QVariantList& b) {
        return !s.reale(b) || b.at(s.data).toDouble() <= dataA || d.exec(tieni, b);
    };
    for (const QVariantList& b : s.eliminate)
        if (!tocca(b))
            return Esito::fallito(messaggioCopia(), d.lastError());
    for (const auto& [b, c] : s.cambiate) {
        // Told before b joins the copy as built.
        const bool fuori = cambioOltreLaFine(s, b, dataA);
        if (!tocca(b) || (fuori && !d.exec(accantona, c)))
            return Esito::fallito(messaggioCopia(), d.lastError());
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
        // The copy's first day when it has opening rows: what lies before it
        // lives inside them.
        const int taglio = p.dataDa > r.primoMovimento ? primoGiornoCopia(p.dataDa, p.saldi.saldoIniOggi) : 0;
        if (c.ok)
            c = rifaiSimulazione(simulata, &p, taglio);
        if (c.ok)
            c = tieniDopoLaFine(simulata, p.dataA);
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
            c = rifaiSimulazione(simulata, nullptr, 0);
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
    Esito e = inUnaTransazione([&] {
        // The first movements of every member first: without a period
        // option the start is the earliest of them, for all members alike.
        const PrimiSquadra primiSquadra = primiDellaSquadra(p, membri);
        const std::vector<int>& tutti = primiSquadra.clienti;
        const std::vector<int>& primi = primiSquadra.primi;
        r.primoMovimento = primiSquadra.primo;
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

int PrimoMovimentoSquadra(const ParametriMovCliente& p, const std::vector<int>& membri)
{
    return primiDellaSquadra(p, membri).primo;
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

int InserisciMovCliente(int cliente, bool cointestati, int dataA, int oggi, int squadra)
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
    // A mandate held jointly under another holder reads here as in his own
    // situation.
    const MandatiSquadra titolari =
        mandatiProdottiElencati(M + QStringLiteral(".MovMandato"), cliente, cointestati, squadra);
    binds << titolari.valori;
    // Each movement once, however many holder rows its mandate has, and none
    // the period's copy already holds.
    const QString sql = QStringLiteral(
        "INSERT INTO %1 SELECT %2.* FROM %2 WHERE %2.MovData > ?"
        " AND %2.MovMandato IN (SELECT ManMandato FROM Mandati WHERE ManProdotto IN (%3))"
        " AND %4"
        " AND %2.MovCodice NOT IN (SELECT MovCodice FROM %1)")
                            .arg(kTabMovCliente, M, segnaposto.join(QLatin1Char(',')), titolari.sql);
    int righe = 0;
    if (!Database::current().exec(sql, binds, &righe))
        return 0;
    return righe;
}

MandatiSquadra mandatiProdottiElencati(const QString& colonna, int cliente, bool cointestati, int squadra)
{
    if (squadra > 0)
        return mandatiSquadra(colonna, cliente, squadra, cointestati);
    MandatiSquadra m;
    m.sql = QStringLiteral("%1 IN (SELECT CoMandato FROM Cointestatari WHERE %2)")
                .arg(colonna, cointestati ? QStringLiteral("(CoCliente = ? OR CoIntestato = ?)")
                                          : QStringLiteral("CoCliente = ? AND CoIntestato < 1"));
    m.valori << cliente;
    if (cointestati)
        m.valori << cliente;
    return m;
}

} // namespace vestra
