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

const QString kColonne = QStringLiteral(
    "VsCliente, VsData, VsVersato, VsPrelevato, VsTrasferitoP, VsTrasferitoN, VsSaldo, VsDataSaldo, VsPercAss,"
    " VsPercTir, VsTipoElenco");

int giorno(const QVariant& v)
{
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
    // A list type never written stays unwritten when the row is written back.
    if (!q.value(10).isNull()) {
        v.tipoElenco = q.value(10).toString();
        if (v.tipoElenco.isNull())
            v.tipoElenco = QStringLiteral("");
    }
    return v;
}

QVariantList valori(const Visita& v)
{
    return {v.cliente,   v.data,    v.versato,   v.prelevato, v.trasferitoP, v.trasferitoN,
            v.saldo,     v.dataSaldo, v.percAss, v.percTir,
            v.tipoElenco.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(v.tipoElenco)};
}

double cifra(const TestoCifra& casella)
{
    return casella.cifra ? *casella.cifra : roundByFormat(ValoreNumerico(casella.testo), 2);
}

bool inserisci(Database& d, const Visita& v)
{
    return d.exec(QStringLiteral("INSERT INTO VisiteN (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kColonne),
                  valori(v));
}

// The date changes moved onto the other members of the pairing group: a
// member's visit of the old day goes and, for a new day on which the member
// has no visit, comes back there with its figures and the balance day of
// the panel last confirmed.
bool copiaVisiteAbbinamento(Database& d, int cliente, int abbinamento, const QVector<QPair<int, int>>& variazioni,
                            int dataSaldo)
{
    QSqlQuery q = d.query(QStringLiteral("SELECT AbbCliente FROM AbbVisite WHERE Abbinamento = ? ORDER BY rowid"),
                          {abbinamento});
    if (!q.isActive())
        return false;
    QVector<int> membri;
    while (q.next())
        membri << int(ValoreNumerico(q.value(0)));
    q.finish();
    for (const int membro : std::as_const(membri)) {
        if (membro == cliente)
            continue;
        for (const auto& [vecchio, nuovo] : variazioni) {
            QSqlQuery r = d.query(QStringLiteral("SELECT %1 FROM VisiteN WHERE VsCliente = ? AND VsData = ?"
                                                 " ORDER BY rowid LIMIT 1").arg(kColonne),
                                  {membro, vecchio});
            if (!r.isActive())
                return false;
            if (!r.next())
                continue;
            Visita v = leggiRiga(r);
            r.finish();
            if (!d.exec(QStringLiteral("DELETE FROM VisiteN WHERE VsCliente = ? AND VsData = ?"), {membro, vecchio}))
                return false;
            if (nuovo <= 0)
                continue;
            bool ok = false;
            const int gia = d.scalar(QStringLiteral("SELECT COUNT(*) FROM VisiteN WHERE VsCliente = ? AND VsData = ?"),
                                     {membro, nuovo}, &ok).toInt();
            if (!ok)
                return false;
            if (gia > 0)
                continue;
            v.data = nuovo;
            v.dataSaldo = dataSaldo;
            v.tipoElenco = QStringLiteral("");
            if (!inserisci(d, v))
                return false;
        }
    }
    return true;
}

} // namespace

QVector<Visita> LeggiVisite(int cliente)
{
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT %1 FROM VisiteN WHERE VsCliente = ? ORDER BY VsData DESC").arg(kColonne),
                          {cliente});
    richiedi(q.isActive(), d.lastError());
    QVector<Visita> righe;
    while (q.next())
        righe << leggiRiga(q);
    return righe;
}

Esito CopiaVisite::CreaCopiaVisite(int cliente)
{
    m_cliente = cliente;
    m_aperta.reset();
    m_righe.clear();
    m_valida = false;
    try {
        m_righe = LeggiVisite(cliente);
    } catch (const ErroreDati& e) {
        return Esito::fallito(kErroreCopiaVisite, e.testo());
    }
    m_valida = true;
    return Esito::riuscito();
}

std::optional<Visita> CopiaVisite::TogliVisita(int giorno)
{
    if (m_aperta)
        return std::nullopt;
    const auto it = std::find_if(m_righe.begin(), m_righe.end(), [giorno](const Visita& v) { return v.data == giorno; });
    if (it == m_righe.end())
        return std::nullopt;
    const Visita v = *it;
    m_righe.erase(it);
    m_aperta = QPair<int, int>(giorno, 0);
    m_tipoElencoAperta = v.tipoElenco;
    return v;
}

void CopiaVisite::ScriviVisitaInCopia(const CampiVisita& c)
{
    Visita v;
    v.cliente = m_cliente;
    v.data = c.data;
    v.versato = cifra(c.versato);
    v.prelevato = cifra(c.prelevato);
    v.trasferitoP = cifra(c.trasferitoP);
    v.trasferitoN = cifra(c.trasferitoN);
    v.saldo = cifra(c.saldo);
    v.dataSaldo = c.dataSaldo;
    v.percAss = cifra(c.percAss);
    v.percTir = cifra(c.percTir);
    // The list type is not in the panel: the visit taken out keeps its own,
    // a new one has none.
    v.tipoElenco = m_aperta ? m_tipoElencoAperta : QStringLiteral("");
    m_righe.erase(std::remove_if(m_righe.begin(), m_righe.end(), [&](const Visita& r) { return r.data == v.data; }),
                  m_righe.end());
    const auto dove = std::find_if(m_righe.begin(), m_righe.end(), [&](const Visita& r) { return r.data < v.data; });
    m_righe.insert(dove, v);
    m_dataSaldoUltima = c.dataSaldo;
    if (m_aperta)
        m_aperta->second = c.data;
}

Esito CopiaVisite::ConfermaCopiaVisite(int abbinamento, int* ultimaVisita)
{
    if (!m_valida || m_cliente == 0)
        return Esito::fallito(kErroreMemorizzaVisite, kErroreCopiaVisite);
    QVector<QPair<int, int>> variazioni = m_variazioni;
    if (m_aperta)
        variazioni << *m_aperta;
    int ultima = 0;
    for (const Visita& v : std::as_const(m_righe))
        ultima = std::max(ultima, v.data);

    Database& d = db();
    Transaction tr(d);
    auto fallita = [&] { return Esito::fallito(kErroreMemorizzaVisite, d.lastError()); };
    if (!tr.active())
        return fallita();
    if (!d.exec(QStringLiteral("DELETE FROM VisiteN WHERE VsCliente = ?"), {m_cliente}))
        return fallita();
    for (const Visita& v : std::as_const(m_righe))
        if (!inserisci(d, v))
            return fallita();
    if (!d.exec(QStringLiteral("UPDATE Clienti SET CliUltimaVisita = ? WHERE CliCodice = ?"), {ultima, m_cliente}))
        return fallita();
    if (!variazioni.isEmpty() && abbinamento >= 1
        && !copiaVisiteAbbinamento(d, m_cliente, abbinamento, variazioni, m_dataSaldoUltima))
        return fallita();
    if (!tr.commit())
        return fallita();
    m_variazioni = variazioni;
    m_aperta.reset();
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
        const double guadagno = x.saldo - base;
        const float rapporto = base == 0 ? 0.0f : float(std::fabs(guadagno * 100 / base));
        if (!(o.percAss == QLatin1String("I") && rapporto < o.percMax)) {
            if (o.versTrasf != 0) {
                base = r.versato + s0 + r.trasferitoP;
            } else {
                const double trasf = r.trasferitoP + r.trasferitoN;
                base = r.versato + s0 + (trasf > 0 ? trasf : 0);
                if (r.versato + s0 == 0)
                    base = r.trasferitoP;
            }
        }
        if (!righe.isEmpty())
            r.diffPerc = base != 0
                             ? AllineaTesto(formatNumber(guadagno * 100 / std::fabs(base), QStringLiteral("#0.00")), 8)
                             : QStringLiteral(" ");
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
    return {righe.at(riga).data, riga == 0 ? oggi : righe.at(riga - 1).data};
}

// ---- Edit panel checks ----------------------------------------------------

namespace {
// 30/12/1899, day 0, is a date: a visit without a balance date shows it.
bool dataValida(const QString& giorno, const QString& mese, const QString& anno)
{
    bool okG = false, okM = false, okA = false;
    const int g = giorno.trimmed().toInt(&okG), m = mese.trimmed().toInt(&okM), a = anno.trimmed().toInt(&okA);
    return okG && okM && okA && QDate(a, m, g).isValid();
}
} // namespace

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
    return errore == 3 ? 1 : (errore == 11 ? 9 : errore);
}

} // namespace vestra
