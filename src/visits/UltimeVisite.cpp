/*
 * Builds the work table lavoro.UltVisite, with one row per listed client holding up to n visits,
 * and reads it back sorted. CreaUltVisite chooses n and makes the table; RiempiUltVisite and
 * LeggiUltVisite must then be given that same n, since all the column names and positions follow
 * from it. The current balance is computed in two ways, saldoAttuale for one client and
 * saldiAttuali for a list, and a change to the rule in one has to be made in the other.
 * OrdineUltVisite turns a clicked grid column into the sort clause that LeggiUltVisite appends.
 */
#include "visits/UltimeVisite.h"

#include <QSqlError>
#include <QHash>
#include <QSqlQuery>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

const QString kTabella = QStringLiteral("lavoro.UltVisite");

// A client picked for the list, held in memory while the rows are written. ultima is the day of
// the latest visit, 0 in the list of clients without visits.
struct ClienteElenco {
    int codice = 0;
    int ultima = 0;
    QVariant nome, indirizzo, cap, localita;
};

// A null text stays null; any other value is kept as text.
QVariant testo(const QVariant& v)
{
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

} // namespace

// The order of these names is a contract: RiempiUltVisite binds its values in it and
// LeggiUltVisite reads by index. There are 5 + 4n + 4 of them, so 17 for n = 2, with the first
// visit at index 5, the second at 9 and the closing four from 13.
QStringList ColonneUltVisite(int n)
{
    QStringList c{QStringLiteral("UvCodice"), QStringLiteral("UvNome"), QStringLiteral("UvIndirizzo"),
                  QStringLiteral("UvCAP"), QStringLiteral("UvLocalita")};
    for (int i = 1; i <= n; ++i)
        c << QStringLiteral("UvData%1").arg(i) << QStringLiteral("UvSaldo%1").arg(i) << QStringLiteral("UvAss%1").arg(i)
          << QStringLiteral("UvTir%1").arg(i);
    c << QStringLiteral("UvNumVis") << QStringLiteral("UvSaldoTot") << QStringLiteral("UvTotaleUM")
      << QStringLiteral("UvTotaleSC");
    return c;
}

// Sizes the table on the client with the most visits in VisiteN, kept between 1 and
// kMassimoGruppiVisite; with a failed count it goes on with 1. The number is returned even when
// the table could not be made, so the outcome has to be read from esito, which may be null when
// the caller does not want it.
int CreaUltVisite(Esito* esito)
{
    Database& d = db();
    bool ok = false;
    const QVariant massimo = d.scalar(
        QStringLiteral("SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM VisiteN GROUP BY VsCliente)"), {}, &ok);
    int n = ok ? int(ValoreNumerico(massimo)) : 1;
    n = std::clamp(n, 1, kMassimoGruppiVisite);

    // Names and order must match ColonneUltVisite, which the insert and the read use. NOCASE on
    // the texts makes the sort clauses of OrdineUltVisite ignore the case of letters.
    QStringList definizioni{QStringLiteral("UvCodice REAL"), QStringLiteral("UvNome TEXT COLLATE NOCASE"),
                            QStringLiteral("UvIndirizzo TEXT COLLATE NOCASE"), QStringLiteral("UvCAP TEXT COLLATE NOCASE"),
                            QStringLiteral("UvLocalita TEXT COLLATE NOCASE")};
    for (int i = 1; i <= n; ++i)
        definizioni << QStringLiteral("UvData%1 INTEGER").arg(i) << QStringLiteral("UvSaldo%1 REAL").arg(i)
                    << QStringLiteral("UvAss%1 REAL").arg(i) << QStringLiteral("UvTir%1 REAL").arg(i);
    definizioni << QStringLiteral("UvNumVis INTEGER") << QStringLiteral("UvSaldoTot REAL")
                << QStringLiteral("UvTotaleUM REAL") << QStringLiteral("UvTotaleSC REAL");
    // The number of columns changes with n, so the table is dropped and made anew; emptying it
    // would keep the old width.
    const bool fatta = d.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kTabella)
                       && d.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(kTabella, definizioni.join(QStringLiteral(", "))));
    if (esito)
        *esito = fatta ? Esito::riuscito() : Esito::fallito(kErroreUltVisite, d.lastError());
    return n;
}

namespace {

// Sign and kind of each causal code ('+', '-' or other; the kind's first
// letter), read once for a fill.
using CausaliSaldo = QHash<QByteArray, QPair<char, char>>;

// The key is the code's raw bytes, so a movement finds its causal by an exact match, letter case
// and blanks included. An empty sign or kind becomes a blank: a blank sign gives direction 0 in
// the sums, and a blank kind is treated as one that moves units.
CausaliSaldo leggiCausali()
{
    Database& d = db();
    LetturaVeloce q(d, QStringLiteral("SELECT Codice, Segno, Tipo FROM TabCausali"));
    CausaliSaldo c;
    while (q.next()) {
        const QByteArray segno = q.bytes(1).toByteArray().trimmed();
        const QByteArray tipo = q.bytes(2).toByteArray().trimmed().toUpper();
        c.insert(q.bytes(0).toByteArray(), {segno.isEmpty() ? ' ' : segno.at(0), tipo.isEmpty() ? ' ' : tipo.at(0)});
    }
    richiedi(q.ok(), d.lastError());
    return c;
}

// Adds up the client's mandates at the given day. For each, the movements give the units held, the
// cash amounts and the invested sums; the units are valued at the product's price, the cash is
// added, and the result joins the total when positive. A failed read ends in ErroreDati, raised by
// richiedi.
double saldoAttuale(int cliente, int data, const OpzioniUltVisite& o, CacheIndici& cache, const CausaliSaldo& causali)
{
    // The table name is put into the SQL as text, since a name cannot be bound, so it is checked
    // before the statement is built.
    richiedi(nomeTabellaValido(o.tabMovimenti), QStringLiteral("Tabella movimenti non valida: ") + o.tabMovimenti);
    Database& d = db();
    // Each mandate once, however many of the client's holder rows name it.
    const QString chi = o.marriage ? QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?"
                                                    " UNION SELECT CoMandato FROM Cointestatari WHERE CoIntestato = ?")
                                   : QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?"
                                                    " AND CoIntestato < 1");
    struct Mandato {
        QByteArray codice;
        QString prodotto;
        bool chiuso = false;
    };
    QVector<Mandato> mandati;
    {
        LetturaVeloce m(d, QStringLiteral("SELECT ManMandato, ManProdotto, ManChiuso FROM Mandati WHERE ManMandato IN (")
                               + chi + QStringLiteral(") ORDER BY ManMandato"),
                        LetturaVeloce::Conservata::Si);
        m.bind(0, cliente);
        // The marriage form is a UNION with two placeholders, both for the same client; the plain
        // form has one.
        if (o.marriage)
            m.bind(1, cliente);
        // Any ManChiuso text that is not blank marks the mandate as closed. The code is kept as
        // the bytes read, to be bound again unchanged below.
        while (m.next())
            mandati.push_back({m.bytes(0).toByteArray(), m.text(1), !m.bytes(2).toByteArray().trimmed().isEmpty()});
        richiedi(m.ok(), d.lastError());
    }
    double totale = 0;
    LetturaVeloce mov(d, QStringLiteral("SELECT MovCausale, MovImporto, MovQuote, MovSpese, MovCommissioni FROM %1"
                                        " WHERE MovMandato = ? AND MovData <= ?").arg(o.tabMovimenti),
                      LetturaVeloce::Conservata::Si);
    for (const Mandato& m : std::as_const(mandati)) {
        if (o.mandatiAperti && m.chiuso)
            continue;
        // A mandate of a product not on file counts nothing.
        if (!cache.prodotti().fatti(m.prodotto).presente)
            continue;
        double quote = 0, importi = 0;
        ImportiMandato investiti;
        bool movimenti = false;
        // One statement serves all the mandates, so it is reset before the next code and day are
        // bound.
        mov.reset();
        mov.bind(0, QByteArrayView(m.codice));
        mov.bind(1, data);
        while (mov.next()) {
            // A movement whose causal is not on file is passed over and does not set movimenti: a
            // mandate with no other movements is left out of the total.
            const auto it = causali.constFind(mov.bytes(0).toByteArray());
            if (it == causali.constEnd())
                continue;
            movimenti = true;
            // Kind X moves cash by the amount, kinds Y and R move neither cash nor units, and the
            // others move units: +10 and then -4 leave 6. A sign that is neither + nor - counts as
            // 0.
            const int verso = it->first == '+' ? 1 : (it->first == '-' ? -1 : 0);
            if (it->second == 'X')
                importi += verso * mov.real(1);
            else if (it->second != 'Y' && it->second != 'R')
                quote += verso * mov.real(2);
            // Runs for Y and R too. It passes the amount twice, gross and less expenses and
            // commissions: 1000 with 10 and 5 gives 1000 and 985.
            SommaImporti(investiti, it->first, it->second, mov.real(1), mov.real(1) - mov.real(3) - mov.real(4));
        }
        richiedi(mov.ok(), d.lastError());
        if (!movimenti)
            continue;
        const double valore = cache.valore(m.prodotto, data).valore;
        const bool euro = cache.prodotti().fatti(m.prodotto).moneta == o.indici.codEuro;
        // Two roundings, in this order: units to 3 decimals before they are valued, then the
        // mandate's value with its cash to 2.
        const double v = roundByFormat(
            ValoreQuote(roundByFormat(quote, 3), valore, InvestitoEffettivo(investiti, o.netto), euro) + importi, 2);
        // A mandate at or below zero does not reduce the others: 120.50 and -30 give 120.50.
        if (v > 0)
            totale += v;
    }
    return totale;
}

// A holder row's client column compared with "= ?" bound to a client code:
// the code it equals, when it holds a whole number (a Null, a text or a
// fraction equals none).
std::optional<qint64> codiceCliente(const LetturaVeloce& q, int c)
{
    if (!q.isNumber(c))
        return std::nullopt;
    const double d = q.real(c);
    // Client codes are held as int, so a number beyond that range can match none; the bound also
    // keeps the conversion below in range.
    if (d != std::floor(d) || std::fabs(d) > 2147483647.0)
        return std::nullopt;
    return qint64(d);
}

// The current balances of a whole list of clients by the same rule as
// saldoAttuale, each mandate's movements read once: every holder row and
// mandate read once and shared out to the listed clients (the mandates a
// client's own statement would pick, in the same order); then, when the
// list's mandates are a good part of the book's, the movements of the
// whole book in one ordered read, else mandate by mandate as a single
// client's balance reads them. The sums come out the same, bit for bit.
// A mandate of the book with the sums of its movements.
struct MandatoLetto {
    QByteArray codice;
    // The code as chiaveNoCase gives it, the same key as in perCodice; kept here as well to put a
    // client's mandates in code order.
    std::string chiave;
    QString prodotto;
    bool chiuso = false;
    bool movimenti = false;
    double quote = 0, importi = 0;
    ImportiMandato investiti{};
};

// The index holds positions and not pointers, since the vector may move its elements while it
// grows.
struct MandatiLetti {
    std::vector<MandatoLetto> mandati;
    std::unordered_map<std::string, size_t> perCodice;   // by the code as the columns compare it
};

// Every mandate of the book once, with its product and whether it is closed.
MandatiLetti LApriMandati(Database& d)
{
    MandatiLetti r;
    LetturaVeloce m(d, QStringLiteral("SELECT ManMandato, ManProdotto, ManChiuso FROM Mandati"));
    while (m.next()) {
        // A code that is not text is skipped, and saldiAttuali does the same with holder rows and
        // movements.
        if (!m.isText(0))
            continue;
        // The position is taken before the push, so it is that of the element about to be added.
        // For two codes with the same key the first stays and the second is not added.
        const auto [it, nuovo] = r.perCodice.emplace(chiaveNoCase(m.bytes(0)), r.mandati.size());
        if (nuovo)
            r.mandati.push_back({m.bytes(0).toByteArray(), it->first, m.text(1),
                                 !m.bytes(2).toByteArray().trimmed().isEmpty()});
    }
    richiedi(m.ok(), d.lastError());
    return r;
}

// Returns one balance per place in clienti, in the same order; a client without usable mandates
// gets 0. Mandates are loaded, shared out through the holder rows, marked when needed, summed
// once, and then valued client by client, so a mandate held by several listed clients has its
// movements read a single time.
std::vector<double> saldiAttuali(const std::vector<int>& clienti, int data, const OpzioniUltVisite& o,
                                 CacheIndici& cache, const CausaliSaldo& causali)
{
    richiedi(nomeTabellaValido(o.tabMovimenti), QStringLiteral("Tabella movimenti non valida: ") + o.tabMovimenti);
    Database& d = db();
    std::unordered_map<qint64, size_t> posto;
    // Codes are expected once in the list: a repeated one would keep its first place, and the
    // later place would stay at 0.
    for (size_t k = 0; k < clienti.size(); ++k)
        posto.emplace(clienti[k], k);

    MandatiLetti letti = LApriMandati(d);
    std::vector<MandatoLetto>& mandati = letti.mandati;
    const std::unordered_map<std::string, size_t>& perCodice = letti.perCodice;
    // Each client's mandates, once each, in the order of their codes.
    std::vector<std::vector<size_t>> diCliente(clienti.size());
    {
        LetturaVeloce co(d, QStringLiteral("SELECT CoMandato, CoCliente, CoIntestato FROM Cointestatari"));
        while (co.next()) {
            if (!co.isText(0))
                continue;
            const auto m = perCodice.find(chiaveNoCase(co.bytes(0)));
            if (m == perCodice.end())
                continue;
            const std::optional<qint64> cliente = codiceCliente(co, 1);
            const std::optional<qint64> intestato = codiceCliente(co, 2);
            // Repeats the SQL test CoIntestato < 1, which a Null does not pass. A row with client
            // 5 and holder 8 gives the mandate to both under marriage and to neither otherwise;
            // with holder 0 client 5 has it in both cases.
            const bool proprio = co.isNumber(2) && co.real(2) < 1;
            if (cliente && (o.marriage || proprio)) {
                const auto k = posto.find(*cliente);
                if (k != posto.end())
                    diCliente[k->second].push_back(m->second);
            }
            if (o.marriage && intestato) {
                const auto k = posto.find(*intestato);
                if (k != posto.end())
                    diCliente[k->second].push_back(m->second);
            }
        }
        richiedi(co.ok(), d.lastError());
    }
    std::vector<char> serve(mandati.size(), 0);
    size_t servono = 0;
    for (std::vector<size_t>& v : diCliente) {
        // Sorting by key gives the order of the ORDER BY in saldoAttuale, which matters because a
        // floating-point sum can change with the order of its terms. Keys are unique, so repeats
        // of a mandate end up side by side, as std::unique needs.
        std::sort(v.begin(), v.end(), [&](size_t a, size_t b) {
            return mandati[a].chiave < mandati[b].chiave;
        });
        v.erase(std::unique(v.begin(), v.end()), v.end());
        for (size_t m : v) {
            // A mandate is marked at its first useful holder, which keeps servono a count of
            // mandates and not of holder rows. Closed ones, when the options leave them out, and
            // those of a product not on file stay unmarked and are skipped both in reading and in
            // summing.
            if (!serve[m] && !(o.mandatiAperti && mandati[m].chiuso) && cache.prodotti().fatti(mandati[m].prodotto).presente) {
                serve[m] = 1;
                ++servono;
            }
        }
    }

    // One movement row into its mandate's sums.
    const auto somma = [&](MandatoLetto& m, const LetturaVeloce& mov, int c0) {
        // c0 is the column of the causal: 1 in the whole-book read, where the mandate comes first,
        // and 0 in the read by mandate. The amount, units, expenses and commissions follow it in
        // both statements.
        const auto it = causali.constFind(mov.bytes(c0).toByteArray());
        if (it == causali.constEnd())
            return;
        m.movimenti = true;
        const int verso = it->first == '+' ? 1 : (it->first == '-' ? -1 : 0);
        if (it->second == 'X')
            m.importi += verso * mov.real(c0 + 1);
        else if (it->second != 'Y' && it->second != 'R')
            m.quote += verso * mov.real(c0 + 2);
        const double importo = mov.real(c0 + 1);
        SommaImporti(m.investiti, it->first, it->second, importo, importo - mov.real(c0 + 3) - mov.real(c0 + 4));
    };
    // The single ordered read is used when at least a quarter of the mandates are needed: out of
    // 100, 25 take it and 24 are read one by one. With none needed the other branch runs and its
    // loop skips them all, so no movement is read.
    if (servono * 4 >= mandati.size() && servono > 0) {
        LetturaVeloce mov(d, QStringLiteral("SELECT MovMandato, MovCausale, MovImporto, MovQuote, MovSpese,"
                                            " MovCommissioni FROM %1 WHERE MovData <= ? ORDER BY MovMandato, MovData")
                                 .arg(o.tabMovimenti));
        mov.bind(0, data);
        CodiceInLettura codice;
        MandatoLetto* m = nullptr;
        while (mov.next()) {
            if (!mov.isText(0))
                continue;
            // The order by mandate keeps a mandate's rows together, so the lookup is made on a
            // change of code and not on each row. m is null for a mandate unknown or not needed,
            // and its rows are passed over.
            if (codice.nuovo(mov.bytes(0))) {
                const auto it = perCodice.find(codice.chiave());
                m = it != perCodice.end() && serve[it->second] ? &mandati[it->second] : nullptr;
            }
            if (m)
                somma(*m, mov, 1);
        }
        richiedi(mov.ok(), d.lastError());
    } else {
        LetturaVeloce mov(d, QStringLiteral("SELECT MovCausale, MovImporto, MovQuote, MovSpese, MovCommissioni FROM %1"
                                            " WHERE MovMandato = ? AND MovData <= ?").arg(o.tabMovimenti),
                          LetturaVeloce::Conservata::Si);
        // One statement is reused here too, reset and bound again for each marked mandate; the
        // rows go through the same somma as above, with columns counted from 0.
        for (size_t i = 0; i < mandati.size(); ++i) {
            if (!serve[i])
                continue;
            mov.reset();
            mov.bind(0, QByteArrayView(mandati[i].codice));
            mov.bind(1, data);
            while (mov.next())
                somma(mandati[i], mov, 0);
            richiedi(mov.ok(), d.lastError());
        }
    }

    std::vector<double> saldi(clienti.size(), 0.0);
    for (size_t k = 0; k < clienti.size(); ++k) {
        double totale = 0;
        // The same roundings, the same skip of mandates without movements and the same test for a
        // positive value as in saldoAttuale; the two results agree as long as these lines change
        // together.
        for (size_t i : diCliente[k]) {
            const MandatoLetto& m = mandati[i];
            if (!serve[i] || !m.movimenti)
                continue;
            const double valore = cache.valore(m.prodotto, data).valore;
            const bool euro = cache.prodotti().fatti(m.prodotto).moneta == o.indici.codEuro;
            const double v = roundByFormat(
                ValoreQuote(roundByFormat(m.quote, 3), valore, InvestitoEffettivo(m.investiti, o.netto), euro)
                    + m.importi,
                2);
            if (v > 0)
                totale += v;
        }
        saldi[k] = totale;
    }
    return saldi;
}

} // namespace

// Reads the causal table anew at each call, which suits one client; for a list saldiAttuali reads
// it once. The cache belongs to the caller and can serve several calls.
double SaldoAttualeCliente(int cliente, int data, const OpzioniUltVisite& o, CacheIndici& cache)
{
    return saldoAttuale(cliente, data, o, cache, leggiCausali());
}

// Picks the clients, works out the current balances if wanted, then writes a row per client, all
// in one transaction. The two output pointers may be null. clienti is set after the commit, so it
// stays 0 on failure, while ultimoCliente moves with each row and after a failure names the last
// client inserted before it.
Esito RiempiUltVisite(int n, const OpzioniUltVisite& o, int* clienti, int* ultimoCliente)
{
    if (clienti)
        *clienti = 0;
    if (ultimoCliente)
        *ultimoCliente = 0;
    // The same limits as in CreaUltVisite, so a count that came from there passes unchanged.
    n = std::clamp(n, 1, kMassimoGruppiVisite);
    Database& d = db();
    Transaction tr(d);
    auto fallita = [&](const QString& errore) {
        // The rollback also undoes the DELETE made at the start and brings the earlier rows back,
        // which is why they are deleted again after it.
        tr.rollback();
        // The table is left empty, whatever was in it.
        d.exec(QStringLiteral("DELETE FROM ") + kTabella);
        return Esito::fallito(kErroreUltVisite, errore);
    };
    // Without a transaction nothing has been touched, so this does not go through fallita and the
    // table keeps its rows.
    if (!tr.active())
        return Esito::fallito(kErroreUltVisite, d.lastError());
    if (!d.exec(QStringLiteral("DELETE FROM ") + kTabella))
        return fallita(d.lastError());

    // The clients of the list.
    const QString categoria = o.chiusi ? QStringLiteral("COALESCE(c.CliCategoria, '') = 'ZZZZZ'")
                                       : QStringLiteral("COALESCE(c.CliCategoria, '') <> 'ZZZZZ'");
    // COALESCE lets a client with a Null category count as not closed; a plain comparison with
    // Null would drop it from both lists. The IS NOT NULL is needed because one Null inside NOT IN
    // would make the list empty. HAVING tests the latest visit: a client seen on days 100 and 300
    // is not in the range 50 to 200.
    QSqlQuery sel = o.nonVisitati
        ? d.query(QStringLiteral("SELECT c.CliCodice, 0, c.CliRagsoc, c.CliIndirizzo, c.CliCap, c.CliLocalita"
                                 " FROM Clienti c WHERE c.CliCodice NOT IN (SELECT VsCliente FROM VisiteN"
                                 " WHERE VsCliente IS NOT NULL) AND %1 ORDER BY c.CliCodice").arg(categoria))
        : d.query(QStringLiteral("SELECT c.CliCodice, MAX(v.VsData), c.CliRagsoc, c.CliIndirizzo, c.CliCap,"
                                 " c.CliLocalita FROM VisiteN v INNER JOIN Clienti c ON v.VsCliente = c.CliCodice"
                                 " WHERE %1 GROUP BY c.CliCodice HAVING MAX(v.VsData) BETWEEN ? AND ?"
                                 " ORDER BY c.CliCodice").arg(categoria),
                  {o.dataDa, o.dataA});
    if (!sel.isActive())
        return fallita(d.lastError());
    QVector<ClienteElenco> elenco;
    // The small addition before floor absorbs the error of a day held as a real number:
    // 299.9999999999 becomes 300, and 300.75 also gives 300.
    while (sel.next())
        elenco.push_back({int(ValoreNumerico(sel.value(0))), int(std::floor(ValoreNumerico(sel.value(1)) + 1e-9)),
                          testo(sel.value(2)), testo(sel.value(3)), testo(sel.value(4)), testo(sel.value(5))});
    // The list is in memory by now, so the read is closed before the writing starts.
    sel.finish();

    // One prepared insert for every client.
    QStringList colonne = ColonneUltVisite(n);
    // Clients without visits get the five descriptive columns and the three totals, eight values
    // in all; the visit columns and UvNumVis are not in the insert and stay Null.
    if (o.nonVisitati) {
        colonne = colonne.mid(0, 5);
        colonne << QStringLiteral("UvSaldoTot") << QStringLiteral("UvTotaleUM") << QStringLiteral("UvTotaleSC");
    }
    QStringList segnaposti;
    for (int i = 0; i < colonne.size(); ++i)
        segnaposti << QStringLiteral("?");
    QSqlQuery& ins = d.cached(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(kTabella, colonne.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", "))));
    QSqlQuery& vis = d.cached(QStringLiteral("SELECT VsData, VsSaldo, VsPercAss, VsPercTir FROM VisiteN"
                                             " WHERE VsCliente = ? AND VsData <= ? ORDER BY VsData DESC LIMIT ?"));
    QSqlQuery& tot = d.cached(QStringLiteral("SELECT UMMonetario, UMTotAScad FROM TotaliVari WHERE UMCliente = ?"
                                             " AND UMData <= ? ORDER BY UMData DESC LIMIT 1"));
    // The current balances of the whole list, the movements read once.
    std::vector<double> saldi;
    // Clients without visits have no stored balance to fall back on, so theirs is computed
    // whatever saldoAttuale says. When neither option is on, saldi stays empty, and that is what
    // the loop below tests.
    if (o.saldoAttuale || o.nonVisitati) {
        try {
            CacheIndici cache(o.indici);
            std::vector<int> codici;
            codici.reserve(size_t(elenco.size()));
            for (const ClienteElenco& c : std::as_const(elenco))
                codici.push_back(c.codice);
            saldi = saldiAttuali(codici, o.dataA, o, cache, leggiCausali());
        } catch (const ErroreDati& e) {
            return fallita(kErroreSaldoCliente + QLatin1Char('\n') + e.testo());
        }
    }
    int scritti = 0;
    for (const ClienteElenco& c : std::as_const(elenco)) {
        QVariantList valori{c.codice, c.nome, c.indirizzo, c.cap, c.localita};
        double saldoUltima = 0;
        if (!o.nonVisitati) {
            vis.addBindValue(c.codice);
            // Reads from the client's latest visit backwards, at most n of them, so the first row
            // read is the newest and fills the first group.
            vis.addBindValue(c.ultima);
            vis.addBindValue(n);
            if (!vis.exec()) {
                // The text is taken first, then the statement is closed, so no read is left open
                // when fallita rolls back.
                const QString e = testoErrore(vis.lastError());
                vis.finish();
                return fallita(e);
            }
            int numero = 0;
            while (vis.next()) {
                ++numero;
                const double saldo = ValoreNumerico(vis.value(1));
                // The newest visit's stored balance is kept for UvSaldoTot, used when no current
                // balance was computed.
                if (numero == 1)
                    saldoUltima = saldo;
                valori << int(std::floor(ValoreNumerico(vis.value(0)) + 1e-9)) << saldo << ValoreNumerico(vis.value(2))
                       << ValoreNumerico(vis.value(3));
            }
            vis.finish();
            // Fills the groups up to n with zeros, since the insert has a fixed number of
            // placeholders: with n = 3 and one visit, two empty groups follow. numero keeps the
            // real count.
            for (int i = numero; i < n; ++i)
                valori << 0 << 0.0 << 0.0 << 0.0;
            valori << numero;
        }
        // scritti doubles as the client's position in elenco, and so in saldi. A client skipped in
        // this loop without counting it would shift the balances of those after it.
        const double saldo = saldi.empty() ? saldoUltima : saldi[size_t(scritti)];
        valori << saldo;
        tot.addBindValue(c.codice);
        tot.addBindValue(o.dataA);
        if (!tot.exec()) {
            const QString e = testoErrore(tot.lastError());
            tot.finish();
            return fallita(e);
        }
        // A client with no TotaliVari row up to dataA gets zeros here, the same result as
        // TotaliVariCliente gives.
        double um = 0, sc = 0;
        if (tot.next()) {
            um = ValoreNumerico(tot.value(0));
            sc = ValoreNumerico(tot.value(1));
        }
        tot.finish();
        valori << um << sc;
        // Values go in by position: their order above has to be that of colonne, in both shapes of
        // the list.
        for (const QVariant& v : std::as_const(valori))
            ins.addBindValue(v);
        if (!ins.exec()) {
            const QString e = testoErrore(ins.lastError());
            ins.finish();
            return fallita(e);
        }
        ins.finish();
        ++scritti;
        if (ultimoCliente)
            *ultimoCliente = c.codice;
    }
    if (!tr.commit())
        return fallita(d.lastError());
    if (clienti)
        *clienti = scritti;
    return Esito::riuscito();
}

// n has to be the one the table was made with: a larger one names columns that do not exist and
// the read fails. With nonVisitati the groups are left empty instead of being filled from Null
// columns. colonne is the number of columns of the grid, needed to find the sort field, and not
// that of the table.
QVector<RigaUltVisite> LeggiUltVisite(int n, bool nonVisitati, int colonna, bool ascendente, int colonne)
{
    Database& d = db();
    const QStringList nomi = ColonneUltVisite(n);
    QSqlQuery q = d.query(QStringLiteral("SELECT %1 FROM %2").arg(nomi.join(QStringLiteral(", ")), kTabella)
                          + OrdineUltVisite(colonna, ascendente, colonne, nonVisitati));
    richiedi(q.isActive(), d.lastError());
    QVector<RigaUltVisite> righe;
    while (q.next()) {
        RigaUltVisite r;
        r.codice = int(ValoreNumerico(q.value(0)));
        r.nome = q.value(1).toString();
        r.indirizzo = q.value(2).toString();
        r.cap = q.value(3).toString();
        r.localita = q.value(4).toString();
        if (!nonVisitati) {
            r.gruppi.reserve(n);
            for (int k = 0; k < n; ++k) {
                // Four fields per visit after the five descriptive ones: for k = 1 the date is
                // field 9, the balance 10 and the two percentages 11 and 12.
                const int base = 5 + 4 * k;
                r.gruppi.push_back({int(ValoreNumerico(q.value(base))), ValoreNumerico(q.value(base + 1)),
                                    ValoreNumerico(q.value(base + 2)), ValoreNumerico(q.value(base + 3))});
            }
        }
        // The closing fields start after the last group: 13 for n = 2.
        const int coda = 5 + 4 * n;
        r.numVis = int(ValoreNumerico(q.value(coda)));
        r.saldoTot = ValoreNumerico(q.value(coda + 1));
        r.totaleUM = ValoreNumerico(q.value(coda + 2));
        r.totaleSC = ValoreNumerico(q.value(coda + 3));
        righe.push_back(std::move(r));
    }
    return righe;
}

// Three parts of 14, 8 and 8 characters, so the figures line up when the cells stand one below the
// other. A zero becomes blanks of the same width, as does a negative balance; negative percentages
// are shown.
QString CellaValoreVisita(const GruppoVisita& g)
{
    const QString formato = QStringLiteral("#,###,###,##0.00");
    auto parte = [&](double v, int larghezza, bool soloPositivi) {
        if (v == 0 || (soloPositivi && v < 0))
            return QString(larghezza, QLatin1Char(' '));
        return AllineaTesto(formatNumber(v, formato), larghezza);
    };
    return parte(g.saldo, 14, true) + parte(g.ass, 8, false) + parte(g.tir, 8, false);
}

// Translates a grid column, whose layout differs from the table's: five descriptive columns, two
// per visit, four closing ones. An empty result means no ORDER BY, and LeggiUltVisite then reads
// in whatever order the table gives.
QString OrdineUltVisite(int colonna, bool ascendente, int colonne, bool nonVisitati)
{
    const QString dir = ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // Ties are settled by name, ascending in either direction of the main field; code, name and
    // address go without it.
    const QString nome = QStringLiteral(", UvNome ASC");
    switch (colonna) {
    case 0: return QStringLiteral(" ORDER BY UvCodice") + dir;
    case 1: return QStringLiteral(" ORDER BY UvNome") + dir;
    case 2: return QStringLiteral(" ORDER BY UvIndirizzo") + dir;
    case 3: return QStringLiteral(" ORDER BY UvCAP") + dir + nome;
    case 4: return QStringLiteral(" ORDER BY UvLocalita") + dir + nome;
    default: break;
    }
    // The closing columns are counted from the right, as their position depends on the visits
    // shown: with 2 visits the grid has 13 columns and the count is number 9.
    if (colonna == colonne - 4)
        return nonVisitati ? QString() : QStringLiteral(" ORDER BY UvNumVis") + dir + nome;
    if (colonna == colonne - 3)
        return QStringLiteral(" ORDER BY UvSaldoTot") + dir + nome;
    if (colonna == colonne - 2)
        return QStringLiteral(" ORDER BY UvTotaleUM") + dir + nome;
    if (colonna == colonne - 1)
        return QStringLiteral(" ORDER BY UvTotaleSC") + dir + nome;
    if (nonVisitati || colonna < 5 || colonna >= colonne)
        return {};
    // Two columns per visit from 5 on, the date on odd numbers and the value on even ones: 5 and 6
    // give visit 1, 7 and 8 visit 2. The value column shows three figures but sorts by the
    // balance.
    const int k = (colonna - 5) / 2 + 1;
    return (colonna % 2 == 1 ? QStringLiteral(" ORDER BY UvData%1 ").arg(k) : QStringLiteral(" ORDER BY UvSaldo%1 ").arg(k))
           + dir.trimmed() + nome;
}

} // namespace vestra
