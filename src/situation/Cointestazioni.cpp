/*
 * Marks jointly held mandates from the Cointestatari rows, and prepares category colours and pie
 * slices. Either form of leggi fills a map keyed by trimmed mandate, and marca answers from it
 * without further queries, so the reading comes first. Colours travel as stored text until
 * SpicchioCategoria has numeroColore turn them into a number.
 */
#include "situation/Cointestazioni.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

const QString kSelezione = QStringLiteral("SELECT CoMandato, CoCliente, CoIntestato FROM Cointestatari");
// marca stops at the first row that matches, so the order by CoCliente decides which mark wins.
const QString kOrdine = QStringLiteral(" ORDER BY CoMandato, CoCliente");

} // namespace

// Loads only the mandates present in MovimentiFinti, so that table must be filled beforehand. A
// failed read clears letto_, and marca then answers ".E" for every mandate.
void MarcheCointestazione::leggi()
{
    righe_.clear();
    QSqlQuery q = db().query(kSelezione + QStringLiteral(" WHERE CoMandato IN (SELECT FinMandato FROM MovimentiFinti)")
                             + kOrdine);
    letto_ = q.isActive();
    while (letto_ && q.next())
        righe_[q.value(0).toString().trimmed()].push_back({int(ValoreNumerico(q.value(1))), ValoreNumerico(q.value(2))});
    if (q.lastError().type() != QSqlError::NoError)
        letto_ = false;
}

void MarcheCointestazione::leggi(const QStringList& mandati)
{
    righe_.clear();
    letto_ = true;
    for (const QString& m : mandati) {
        QSqlQuery q = db().query(kSelezione + QStringLiteral(" WHERE CoMandato = ?") + kOrdine, {m.trimmed()});
        if (!q.isActive()) {
            letto_ = false;
            return;
        }
        while (q.next())
            righe_[m.trimmed()].push_back({int(ValoreNumerico(q.value(1))), ValoreNumerico(q.value(2))});
    }
}

// For client 120, a row {120, 100} gives ".I", {120, 0} gives no mark and ends the search, and
// {100, 120} gives ".M". propri is only ever set to true, so the caller must initialise it.
QString MarcheCointestazione::marca(const QString& mandato, int cliente, bool* propri) const
{
    if (!letto_)
        return QStringLiteral(".E");
    const auto it = righe_.constFind(mandato.trimmed());
    if (it == righe_.constEnd())
        return QString();
    for (const Riga& r : it.value()) {
        if (r.cliente == cliente)
            return r.intestato > 0 ? QStringLiteral(".I") : QString();
        if (r.intestato == cliente) {
            if (propri)
                *propri = true;
            return QStringLiteral(".M");
        }
    }
    return QString();
}

QString MarcaCointestazione(const QString& mandato, int cliente, bool* propri)
{
    MarcheCointestazione m;
    m.leggi({mandato});
    return m.marca(mandato, cliente, propri);
}

QString ColoreCategoria(const QString& categoria)
{
    if (categoria.trimmed().isEmpty())
        return QString();
    // The category row the code names by the code rule, then that row.
    std::optional<CodiceMemorizzato> riga;
    try {
        // A failed look-up leaves riga empty and ends like an unknown code, with no colour.
        riga = TrovaCodice({QStringLiteral("TabCategorie"), QStringLiteral("Codice")}, categoria);
    } catch (const ErroreDati&) {
    }
    if (!riga)
        return QString();
    QSqlQuery q = db().query(QStringLiteral("SELECT Colore FROM TabCategorie WHERE Codice = ?"), {riga->chiave});
    if (q.isActive() && q.next())
        return ValoreTesto(q.value(0), QStringLiteral(" "));
    return QString();
}

// Keys are upper case, so look-ups must be too; of codes differing only in case, the last one read
// wins.
QHash<QString, QString> ColoriCategorie()
{
    QHash<QString, QString> r;
    QList<std::pair<QString, QString>> altre;
    QSqlQuery q = db().query(QStringLiteral("SELECT Codice, Colore FROM TabCategorie ORDER BY Codice"));
    while (q.isActive() && q.next()) {
        const QString codice = q.value(0).toString().toUpper();
        const QString colore = ValoreTesto(q.value(1), QStringLiteral(" "));
        r.insert(codice, colore);
        // Set aside until all rows are read, because the row stored without blanks may come later
        // and must keep its own colour.
        if (codice != codice.trimmed())
            altre.append({codice.trimmed(), colore});
    }
    // A code stored with blanks is found by its plain shape too, as the code
    // rule reads it, unless a row is stored so (each shape its own row).
    for (const auto& [codice, colore] : std::as_const(altre))
        if (!r.contains(codice))
            r.insert(codice, colore);
    return r;
}

int numeroColore(const QString& testo)
{
    bool ok = false;
    const double v = testo.trimmed().toDouble(&ok);
    // The limit is the largest 24-bit value. Blank text, including the " " used for a missing
    // colour, fails the conversion and gets the fallback.
    if (!ok || v < 0 || v > 16777215)
        return 22222;
    return int(v);
}

// inizio and fine are percentages of the circle, turned into negative radians: 0 to 25 gives 0 to
// about -1.5708. Pies are 5050 apart, so the second is centred at 6200.
std::optional<Spicchio> SpicchioCategoria(int n, int count, int slot, const QString& categoria,
                                          const QString& coloreTesto, double inizio, double& fine, double quota)
{
    if (n > 3 || n < 1)
        return std::nullopt;
    count = std::min(count, 3);
    Spicchio s;
    s.torta = n;
    s.larghezzaPannello = count * 5050;
    s.cx = 1150 + (n - 1) * 5050;
    s.colore = numeroColore(coloreTesto);
    const double dueP = 6.2831855;
    s.a1 = -dueP / 100 * inizio;
    // A full 100 would end at the angle where the circle starts. The lowered value goes back
    // through the reference, so the caller can start the next slice there.
    fine = std::min(99.89245, fine);
    s.a2 = -dueP / 100 * fine;
    // A slice whose two angles agree to seven decimals is not to be drawn, but is still returned
    // with its legend.
    s.disegna = formatNumber(s.a1, QStringLiteral("0.0000000")) != formatNumber(s.a2, QStringLiteral("0.0000000"));
    // Each pie has ten legend places: pie 2, slot 3 gives 13. Beyond them the slice goes without a
    // legend.
    if (slot >= 0 && slot < 10) {
        s.legenda = (n - 1) * 10 + slot;
        s.codice = categoria;
        // As the grid shows its percentages: a share kept in single
        // precision would otherwise read "89,44000244".
        s.quota = formatNumber(quota, QStringLiteral("#0.00"));
    }
    return s;
}

} // namespace vestra
