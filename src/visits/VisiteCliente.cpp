/*
 * Keeps a working copy of one client's visits in memory, lets one visit at a time be taken out and
 * written back, and stores the differences in VisiteN. CreaCopiaVisite must succeed first;
 * TogliVisita and ScriviVisitaInCopia then change m_righe alone. ConfermaCopiaVisite compares
 * m_righe with m_memorizzate by rowid and writes the result, the client's latest visit day and the
 * effect on the paired clients in one transaction. Rows stay newest first, and a rowid of 0 marks
 * a visit not yet stored. The remaining functions need no database: differences between successive
 * visits, periods between them and checks of the edit panel.
 */
#include "visits/VisiteCliente.h"

#include <QDate>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

namespace {

// The order here is a contract: leggiRiga reads by position, valori binds in the same order, and
// kNomiColonne and ColonnaVisita index the same columns. A new column has to enter all of them,
// and the placeholders of inserisci.
const QString kColonne = QStringLiteral(
    "VsCliente, VsData, VsVersato, VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsSaldo, VsDataSaldo, VsPercAss,"
    " VsPercTir, VsTipoElenco");
// The columns of kColonne one by one, for the updates of the changed ones.
const char* const kNomiColonne[] = {"VsCliente",     "VsData",      "VsVersato", "VsPrelevato",
                                    "VsTrasferitoP", "VsTrasferitoN", "VsSaldo", "VsDataSaldo",
                                    "VsPercAss",     "VsPercTir",   "VsTipoElenco"};
// cNumColonne is also the position of rowid, which leggiVisite selects right after these columns.
enum ColonnaVisita { cCliente, cData, cVersato, cPrelevato, cTrasfP, cTrasfN, cSaldo, cDataSaldo, cPercAss, cPercTir,
                     cTipoElenco, cNumColonne };

int giorno(const QVariant& v)
{
    // The fraction of a day is dropped; the small margin keeps a day stored just under a whole
    // number from falling to the day before: 45290.9999999999 gives 45291, while 45290.75 gives
    // 45290.
    return int(std::floor(ValoreNumerico(v) + 1e-9));
}

Visita leggiRiga(const QSqlQuery& q)
{
    Visita v;
    v.cliente = int(ValoreNumerico(q.value(0)));
    v.data = giorno(q.value(1));
    v.versato = ValoreNumerico(q.value(2));
    v.prelevato = ValoreNumerico(q.value(3));
    v.trasferitoP = ValoreNumerico(q.value(4));
    v.trasferitoN = ValoreNumerico(q.value(5));
    v.saldo = ValoreNumerico(q.value(6));
    v.dataSaldo = giorno(q.value(7));
    v.percAss = ValoreNumerico(q.value(8));
    v.percTir = ValoreNumerico(q.value(9));
    // A list type never written stays unwritten.
    if (!q.value(10).isNull()) {
        v.tipoElenco = q.value(10).toString();
        // A null QString means NULL to testoONull, so an empty stored text must become a non-null
        // empty string to remain distinct.
        if (v.tipoElenco.isNull())
            v.tipoElenco = QStringLiteral("");
    }
    v.rowid = q.value(cNumColonne).toLongLong();
    // The raw values are kept beside the converted fields so that aggiorna compares what was
    // really stored, NULLs and types included, and not the result of a conversion.
    for (int i = 0; i < cNumColonne; ++i)
        v.memorizzati << q.value(i);
    return v;
}

QVariant testoONull(const QString& t)
{
    return t.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

// The values a new row gets from the visit's fields.
QVariantList valori(const Visita& v)
{
    return {v.cliente,   v.data,    v.versato,   v.prelevato, v.trasferitoP, v.trasferitoN,
            v.saldo,     v.dataSaldo, v.percAss, v.percTir,   testoONull(v.tipoElenco)};
}

// Two stored values alike: the same type and the same value (a NULL, an
// empty text and a 0 are three things).
bool uguali(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // The type counts too: an integer 5 and a real 5.0 are different here, so assigning an
    // unchanged value in another type would cause a write.
    return a.metaType() == b.metaType() && a == b;
}

bool inserisci(Database& d, const Visita& v)
{
    return d.exec(QStringLiteral("INSERT INTO VisiteN (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kColonne),
                  valori(v));
}

// The columns of a stored row whose values differ from what the book
// holds, written in place.
bool aggiorna(Database& d, qint64 rowid, const QVariantList& prima, const QVariantList& dopo)
{
    QStringList colonne;
    QVariantList binds;
    for (int i = 0; i < cNumColonne; ++i) {
        if (i < prima.size() && i < dopo.size() && uguali(prima.at(i), dopo.at(i)))
            continue;
        colonne << QStringLiteral("%1 = ?").arg(QLatin1String(kNomiColonne[i]));
        binds << dopo.value(i);
    }
    // With no column changed there is nothing to execute, and that counts as success; callers
    // needing to know whether anything changed must compare for themselves.
    if (colonne.isEmpty())
        return true;
    binds << rowid;
    return d.exec(QStringLiteral("UPDATE VisiteN SET %1 WHERE rowid = ?").arg(colonne.join(QStringLiteral(", "))),
                  binds);
}

// The client's stored rows, newest first; false on a failed read.
bool leggiVisite(Database& d, int cliente, QVector<Visita>& righe)
{
    QSqlQuery q = d.query(
        QStringLiteral("SELECT %1, rowid FROM VisiteN WHERE VsCliente = ? ORDER BY VsData DESC").arg(kColonne),
        {cliente});
    // On failure the caller's list is left as it was.
    if (!q.isActive())
        return false;
    righe.clear();
    while (q.next())
        righe << leggiRiga(q);
    return true;
}

// The change of one visit moved onto the other members of the pairing
// group: a member's visit of the old day goes with a deletion; with a move
// it goes to the new day, unless the member already has a visit there (then
// it only goes); a new balance day the user typed becomes the member's too.
// What the user did not change stays as the member has it.
bool copiaVisiteAbbinamento(Database& d, int cliente, int abbinamento, const CopiaVisite::Variazione& v)
{
    QSqlQuery q = d.query(QStringLiteral("SELECT AbbCliente FROM AbbVisite WHERE Abbinamento = ? ORDER BY rowid"),
                          {abbinamento});
    if (!q.isActive())
        return false;
    QVector<int> membri;
    while (q.next())
        membri << int(ValoreNumerico(q.value(0)));
    // The members are all collected and the query closed before the loop reads and writes through
    // the same database.
    q.finish();
    for (const int membro : std::as_const(membri)) {
        // The client's own rows have already been written by ConfermaCopiaVisite.
        if (membro == cliente)
            continue;
        QVector<Visita> visite;
        if (!leggiVisite(d, membro, visite))
            return false;
        const auto vecchia = std::find_if(visite.cbegin(), visite.cend(),
                                          [&](const Visita& x) { return x.data == v.vecchio; });
        if (vecchia == visite.cend())
            continue;
        // When only the balance day changed, nuovo equals vecchio and the search would find the
        // visit itself; without the first test it would be deleted as a clash.
        const bool occupato = v.nuovo != v.vecchio && std::any_of(visite.cbegin(), visite.cend(), [&](const Visita& x) {
            return x.data == v.nuovo;
        });
        if (v.nuovo <= 0 || occupato) {
            if (!d.exec(QStringLiteral("DELETE FROM VisiteN WHERE rowid = ?"), {vecchia->rowid}))
                return false;
            continue;
        }
        // Starting from the member's own stored values leaves its amounts and percentages
        // untouched; only the two days below can differ.
        QVariantList dopo = vecchia->memorizzati;
        if (v.nuovo != v.vecchio)
            dopo[cData] = v.nuovo;
        if (v.dataSaldo)
            dopo[cDataSaldo] = *v.dataSaldo;
        if (!aggiorna(d, vecchia->rowid, vecchia->memorizzati, dopo))
            return false;
    }
    return true;
}

double cifra(const TestoCifra& casella)
{
    // A box still holding its cifra gives that figure unrounded; otherwise the text is read and
    // rounded to 2 decimals.
    return casella.cifra ? *casella.cifra : roundByFormat(ValoreNumerico(casella.testo), 2);
}

} // namespace

QVector<Visita> LeggiVisite(int cliente)
{
    Database& d = db();
    QVector<Visita> righe;
    richiedi(leggiVisite(d, cliente, righe), d.lastError());
    return righe;
}

Esito CopiaVisite::CreaCopiaVisite(int cliente)
{
    m_cliente = cliente;
    m_aperta.reset();
    m_visitaAperta.reset();
    m_righe.clear();
    m_memorizzate.clear();
    // Stays false until the whole read has succeeded. Otherwise a visit added after a failed read
    // could be confirmed, and the latest visit day would be worked out from that visit alone.
    m_valida = false;
    try {
        m_righe = LeggiVisite(cliente);
    } catch (const ErroreDati& e) {
        return Esito::fallito(kErroreCopiaVisite, e.testo());
    }
    m_memorizzate = m_righe;
    m_valida = true;
    return Esito::riuscito();
}

std::optional<Visita> CopiaVisite::TogliVisita(int giorno)
{
    // One visit can be out at a time, since m_aperta holds a single change; a second request gets
    // nothing until the copy is confirmed or made again.
    if (m_aperta)
        return std::nullopt;
    const auto it = std::find_if(m_righe.begin(), m_righe.end(), [giorno](const Visita& v) { return v.data == giorno; });
    if (it == m_righe.end())
        return std::nullopt;
    const Visita v = *it;
    m_righe.erase(it);
    // The new day starts at 0, which means deletion: if ScriviVisitaInCopia does not follow,
    // confirming removes the visit, also from the paired clients.
    m_aperta = Variazione{giorno, 0, std::nullopt};
    m_visitaAperta = v;
    return v;
}

void CopiaVisite::ScriviVisitaInCopia(const CampiVisita& c)
{
    // The visit taken out is the base: a box the user did not change keeps
    // its column as stored. A new visit has every column from the panel and
    // no list type.
    Visita v;
    if (m_aperta && m_visitaAperta) {
        // The rowid comes along with the base, so confirming updates the same row instead of
        // inserting another.
        v = *m_visitaAperta;
    } else {
        v.tipoElenco = QStringLiteral("");
    }
    v.cliente = m_cliente;
    // Writes the field and its entry in memorizzati together, because aggiorna looks only at
    // memorizzati. That list is empty just for a new visit, which is inserted from its fields
    // through valori.
    auto imposta = [&](ColonnaVisita colonna, double& campo, const TestoCifra& casella) {
        if (casella.cifra && !v.memorizzati.isEmpty())
            return;   // left as shown: the stored figure stays
        campo = cifra(casella);
        if (!v.memorizzati.isEmpty())
            v.memorizzati[colonna] = campo;
    };
    imposta(cVersato, v.versato, c.versato);
    imposta(cPrelevato, v.prelevato, c.prelevato);
    imposta(cTrasfP, v.trasferitoP, c.trasferitoP);
    imposta(cTrasfN, v.trasferitoN, c.trasferitoN);
    imposta(cSaldo, v.saldo, c.saldo);
    imposta(cPercAss, v.percAss, c.percAss);
    imposta(cPercTir, v.percTir, c.percTir);
    // The days are assigned only when they differ: putting an equal int over a stored value of
    // another type would look like a change to uguali.
    const bool nuovoSaldo = v.memorizzati.isEmpty() || c.dataSaldo != v.dataSaldo;
    if (v.memorizzati.isEmpty() || c.data != v.data) {
        v.data = c.data;
        if (!v.memorizzati.isEmpty())
            v.memorizzati[cData] = c.data;
    }
    if (nuovoSaldo) {
        v.dataSaldo = c.dataSaldo;
        if (!v.memorizzati.isEmpty())
            v.memorizzati[cDataSaldo] = c.dataSaldo;
    }
    // One visit per day: whatever stands on the new day is replaced. With days 300, 200 and 100,
    // moving 200 to 300 drops the old 300 and inserts before 100, leaving 300 and 100; the dropped
    // row is deleted on confirming.
    m_righe.erase(std::remove_if(m_righe.begin(), m_righe.end(), [&](const Visita& r) { return r.data == v.data; }),
                  m_righe.end());
    const auto dove = std::find_if(m_righe.begin(), m_righe.end(), [&](const Visita& r) { return r.data < v.data; });
    m_righe.insert(dove, v);
    if (m_aperta) {
        // Only a visit that was taken out leaves a change for the group; a brand new visit is not
        // carried to the paired clients.
        m_aperta->nuovo = c.data;
        if (nuovoSaldo)
            m_aperta->dataSaldo = c.dataSaldo;
    }
}

Esito CopiaVisite::ConfermaCopiaVisite(int abbinamento, int* ultimaVisita)
{
    if (!m_valida || m_cliente == 0)
        return Esito::fallito(kErroreMemorizzaVisite, kErroreCopiaVisite);
    // Remains 0 when no visit is left, and that 0 is what CliUltimaVisita then receives.
    int ultima = 0;
    for (const Visita& v : std::as_const(m_righe))
        ultima = std::max(ultima, v.data);

    Database& d = db();
    Transaction tr(d);
    // Reads the error when called, so it must run right after the failed statement.
    auto fallita = [&] { return Esito::fallito(kErroreMemorizzaVisite, d.lastError()); };
    if (!tr.active())
        return fallita();
    // The stored rows the copy no longer holds go first (a visit moved onto
    // the day of another frees that day), then the changed ones, then the
    // new ones.
    auto nellaCopia = [&](qint64 rowid) {
        return std::find_if(m_righe.cbegin(), m_righe.cend(), [&](const Visita& r) { return r.rowid == rowid; });
    };
    bool scritto = false;
    for (const Visita& m : std::as_const(m_memorizzate)) {
        if (nellaCopia(m.rowid) != m_righe.cend())
            continue;
        if (!d.exec(QStringLiteral("DELETE FROM VisiteN WHERE rowid = ?"), {m.rowid}))
            return fallita();
        scritto = true;
    }
    for (const Visita& v : std::as_const(m_righe)) {
        if (v.rowid == 0)
            continue;
        const auto m = std::find_if(m_memorizzate.cbegin(), m_memorizzate.cend(),
                                    [&](const Visita& x) { return x.rowid == v.rowid; });
        if (m == m_memorizzate.cend())
            continue;
        // Compared here as well because aggiorna reports only success, not whether it wrote;
        // scritto decides whether Clienti needs updating.
        for (int i = 0; i < cNumColonne; ++i)
            scritto = scritto || !uguali(m->memorizzati.value(i), v.memorizzati.value(i));
        if (!aggiorna(d, v.rowid, m->memorizzati, v.memorizzati))
            return fallita();
    }
    for (const Visita& v : std::as_const(m_righe)) {
        if (v.rowid != 0)
            continue;
        if (!inserisci(d, v))
            return fallita();
        scritto = true;
    }
    // NULL needs its own test, as NULL <> ? is not true in SQL; an equal day is not rewritten.
    if (scritto && !d.exec(QStringLiteral("UPDATE Clienti SET CliUltimaVisita = ? WHERE CliCodice = ?"
                                          " AND (CliUltimaVisita IS NULL OR CliUltimaVisita <> ?)"),
                           {ultima, m_cliente, ultima}))
        return fallita();
    // What the user changed of the visit taken out reaches the group: a
    // visit confirmed as it stood changes nothing there.
    std::optional<Variazione> variazione;
    // dataSaldo is tested for presence, not value, so a balance day changed to 0 still counts. A
    // deletion passes through nuovo being 0.
    if (m_aperta && (m_aperta->nuovo != m_aperta->vecchio || m_aperta->dataSaldo))
        variazione = *m_aperta;
    if (variazione && abbinamento >= 1 && !copiaVisiteAbbinamento(d, m_cliente, abbinamento, *variazione))
        return fallita();
    // The copy from now on matches the book, with the places of new rows.
    QVector<Visita> memorizzate;
    if (!leggiVisite(d, m_cliente, memorizzate))
        return fallita();
    if (!tr.commit())
        return fallita();
    // The members change only after the commit, so after a failure the copy and the open change
    // are still there for another try. The fresh rowids keep a second confirmation from inserting
    // the same visits again.
    m_righe = memorizzate;
    m_memorizzate = memorizzate;
    // Recorded even when abbinamento is below 1 and no group was written.
    if (variazione)
        m_variazioni << *variazione;
    m_aperta.reset();
    m_visitaAperta.reset();
    if (ultimaVisita)
        *ultimaVisita = ultima;
    return Esito::riuscito();
}

// ---- Relative view ------------------------------------------------------

QVector<VisitaRelativa> VisiteRelative(const QVector<Visita>& visite, const OpzioniDiffPerc& o)
{
    QVector<VisitaRelativa> righe;
    righe.reserve(visite.size());
    double v0 = 0, p0 = 0, tp0 = 0, tn0 = 0, s0 = 0;
    // The list is newest first but each row needs the visit before it, so the walk goes from the
    // oldest, and prepend restores the order.
    for (auto it = visite.crbegin(); it != visite.crend(); ++it) {
        const Visita& x = *it;
        VisitaRelativa r;
        r.data = x.data;
        r.versato = x.versato - v0;
        r.trasferitoP = x.trasferitoP - tp0;
        r.trasferitoN = x.trasferitoN - tn0;
        r.prelevato = x.prelevato - p0;
        r.saldo = x.saldo;
        r.dataSaldo = x.dataSaldo;
        double base = r.versato + s0 + r.trasferitoP + r.trasferitoN - r.prelevato;
        // The gain is always taken against the full base, withdrawals included; the choices below
        // change only the divisor of the percentage.
        const double guadagno = x.saldo - base;
        const float rapporto = base == 0 ? 0.0f : float(std::fabs(guadagno * 100 / base));
        // Example: previous balance 1000, then 500 paid in, 200 withdrawn, balance 1450. The base
        // is 1300, the gain 150 and rapporto about 11.54. With percAss "I" and percMax 20 the base
        // stays and the result is 11.54; with percMax 10 the base becomes 1500 and the result
        // 10.00.
        if (!(o.percAss == QLatin1String("I") && rapporto < o.percMax)) {
            if (o.versTrasf != 0) {
                base = r.versato + s0 + r.trasferitoP;
            } else {
                const double trasf = r.trasferitoP + r.trasferitoN;
                // Net transfers count only when positive; with nothing paid in and no previous
                // balance, trasferitoP alone is the base.
                base = r.versato + s0 + (trasf > 0 ? trasf : 0);
                if (r.versato + s0 == 0)
                    base = r.trasferitoP;
            }
        }
        // The oldest visit has nothing to be compared with and gets no percentage. Dividing by the
        // absolute base keeps the sign of the gain: 50 on a base of -200 shows 25.00.
        if (!righe.isEmpty())
            r.diffPerc = base != 0
                             ? AllineaTesto(formatNumber(guadagno * 100 / std::fabs(base), QStringLiteral("#0.00")), 8)
                             : QStringLiteral(" ");
        // The visit's own running figures are carried on, not the differences just computed.
        v0 = x.versato;
        p0 = x.prelevato;
        tp0 = x.trasferitoP;
        tn0 = x.trasferitoN;
        s0 = x.saldo;
        righe.prepend(r);
    }
    return righe;
}

QPair<int, int> PeriodoTraVisite(const QVector<VisitaRelativa>& righe, int riga, int oggi)
{
    if (riga < 0 || riga >= righe.size())
        return {0, 0};
    // The period ends at the next later visit, which is the row above. With days 300, 200, 100 and
    // oggi 350, row 0 gives 300 to 350 and row 2 gives 100 to 200.
    return {righe.at(riga).data, riga == 0 ? oggi : righe.at(riga - 1).data};
}

// ---- Edit panel checks ----------------------------------------------------

namespace {
// 30/12/1899, day 0, is a date: a visit without a balance date shows it.
bool dataValida(const QString& giorno, const QString& mese, const QString& anno)
{
    // A blank or non-numeric part fails, and so does a day the month lacks, such as 29/2/2023.
    bool okG = false, okM = false, okA = false;
    const int g = giorno.trimmed().toInt(&okG), m = mese.trimmed().toInt(&okM), a = anno.trimmed().toInt(&okA);
    return okG && okM && okA && QDate(a, m, g).isValid();
}
} // namespace

// Returns the number of the box in error, or 0. Day and month boxes check only their upper limit,
// since the date may still be incomplete; 31/2 or a day 0 passes there and is caught at the year
// box, 3 or 11.
int ControllaCampoVisita(int casella, const CaselleVisita& t)
{
    auto sopra = [&](int i, int massimo) { return ValoreNumerico(t[i].trimmed()) > massimo; };
    // A blank figure is 0; a text no reading of numbers fits is no figure.
    auto illeggibile = [&](int i) {
        bool ok = true;
        ValoreDecimale(t[i].trimmed(), &ok);
        return !ok;
    };
    switch (casella) {
    case 4: case 5: case 6: case 7: case 8: case 12: case 13:
        return illeggibile(casella) ? casella : 0;
    case 1: return sopra(1, 31) ? 1 : 0;
    case 2: return sopra(2, 12) ? 2 : 0;
    case 3: return dataValida(t[1], t[2], t[3]) ? 0 : 3;
    case 9: return sopra(9, 31) ? 9 : 0;
    case 10: return sopra(10, 12) ? 10 : 0;
    case 11: return dataValida(t[9], t[10], t[11]) ? 0 : 11;
    default: return 0;
    }
}

// The codes are those of ControllaCampoVisita; another number gives an empty message.
QString MessaggioErroreVisita(int errore)
{
    switch (errore) {
    case 1: return QStringLiteral("GIORNO VISITA ERRATO");
    case 2: return QStringLiteral("MESE VISITA ERRATO");
    case 3: return QStringLiteral("DATA VISITA ERRATA");
    case 9: return QStringLiteral("GIORNO SALDO ERRATO");
    case 10: return QStringLiteral("MESE SALDO ERRATO");
    case 11: return QStringLiteral("DATA SALDO ERRATA");
    case 4: return QStringLiteral("VERSATO ERRATO");
    case 5: return QStringLiteral("TRASFERITO + ERRATO");
    case 6: return QStringLiteral("TRASFERITO - ERRATO");
    case 7: return QStringLiteral("PRELEVATO ERRATO");
    case 8: return QStringLiteral("SALDO ERRATO");
    case 12: return QStringLiteral("PERCENTUALE ASSOLUTA ERRATA");
    case 13: return QStringLiteral("PERCENTUALE TIR ERRATA");
    default: return {};
    }
}

int CasellaErroreVisita(int errore)
{
    // An error on a whole date, found at its year box, leads back to the day box: 3 gives 1 and 11
    // gives 9.
    return errore == 3 ? 1 : (errore == 11 ? 9 : errore);
}

} // namespace vestra
