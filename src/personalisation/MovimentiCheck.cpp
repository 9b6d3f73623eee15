#include "personalisation/MovimentiCheck.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/Indici.h"
#include "personalisation/LibroCheck.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

bool soloCifre(const QString& t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QDate DataDaCampi(const CampiData& c)
{
    const QString g = c.giorno.trimmed(), m = c.mese.trimmed(), a = c.anno.trimmed();
    if (!soloCifre(g) || !soloCifre(m) || !soloCifre(a) || g.size() > 2 || m.size() > 2 || a.size() != 4)
        return {};
    return QDate(a.toInt(), m.toInt(), g.toInt());
}

namespace {

QString due(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

PeriodoCheck LeggiDatePeriodo(const CampiData& da, const CampiData& a)
{
    PeriodoCheck p;
    p.da = da;
    p.a = a;
    const QDate inizio = DataDaCampi(da);
    if (inizio.isValid()) {
        p.dataDa = static_cast<int>(dayNumber(inizio));
    } else {
        p.dataDa = static_cast<int>(dayNumber(QDate(1900, 1, 1)));
        p.da = CampiData{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};
    }
    const QDate fine = DataDaCampi(a);
    if (fine.isValid()) {
        p.dataA = static_cast<int>(dayNumber(fine));
    } else {
        const QDate o = oggi();
        p.dataA = static_cast<int>(dayNumber(o));
        p.a = CampiData{due(o.day()), due(o.month()), QString::number(o.year())};
    }
    return p;
}

namespace {

// Two codes in the order of the work table's index (SQLite's NOCASE: the
// UTF-8 bytes, ASCII letters folded).
int confrontaCodici(const QString& a, const QString& b)
{
    if (a.constData() == b.constData() && a.size() == b.size())
        return 0;   // one shared text (a mandate's rows)
    auto piega = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a.at(i).unicode(), y = b.at(i).unicode();
        if (x >= 0x80 || y >= 0x80) {
            // Past ASCII the UTF-8 byte order is not the UTF-16 order.
            const QByteArray u = a.mid(i).toUtf8(), v = b.mid(i).toUtf8();
            const qsizetype m = std::min(u.size(), v.size());
            for (qsizetype k = 0; k < m; ++k) {
                const auto p = static_cast<unsigned char>(piega(static_cast<unsigned char>(u.at(k))));
                const auto q = static_cast<unsigned char>(piega(static_cast<unsigned char>(v.at(k))));
                if (p != q)
                    return p < q ? -1 : 1;
            }
            return u.size() == v.size() ? 0 : (u.size() < v.size() ? -1 : 1);
        }
        if (piega(x) != piega(y))
            return piega(x) < piega(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A row of the copy with its date as stored, for the order.
struct RigaCopiaCheck {
    MovimentoCopia m;
    double data = 0;
};

bool primaNellaCopiaDi(const QString& mandatoA, double dataA, const QString& mandatoB, double dataB)
{
    const int c = confrontaCodici(mandatoA, mandatoB);
    return c != 0 ? c < 0 : dataA < dataB;
}

bool primaNellaCopia(const RigaCopiaCheck& a, const RigaCopiaCheck& b)
{
    return primaNellaCopiaDi(a.m.mandato, a.data, b.m.mandato, b.data);
}

// The movements of the period that the copy into the work table takes
// (CopiaMovimentiCliente for one client: the same mandates, chosen the same
// way), read instead of written, in the order the table's index gives them;
// in the same pass, the movements the portfolio's yield reads
// (LeggiMovimentiPortafoglio: every movement up to the valuation day of the
// mandates held in person), each row marked for the one or the other.
void leggiPeriodoCheck(const OpzioniMovimentiCheck& o, int da, QVector<RigaCopiaCheck>& copia,
                       QVector<MovimentoCopia>& portafoglio)
{
    const QString M = percorsi().gsTabMovimenti;
    if (!nomeTabellaValido(M))
        throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(M));
    const QString filtro = filtroTipoEC(kTipoECCheck);
    const bool conFiltro = !tipoECTutti(filtro);
    QString mandati = QStringLiteral("SELECT Mandati.ManMandato FROM Mandati");
    if (conFiltro)
        mandati += QStringLiteral(
            " INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice"
            " WHERE TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?) AND");
    else
        mandati += QStringLiteral(" WHERE");
    const QString primo = o.cointestati ? QStringLiteral("CoCliente = ?") : QStringLiteral("CoCliente = ? AND CoIntestato < 1");
    const QString delCheck = QStringLiteral(
        "%1 Mandati.ManMandato IN (SELECT CoMandato FROM Cointestatari WHERE %2"
        " UNION SELECT CoMandato FROM Cointestatari WHERE CoIntestato = ?)").arg(mandati, primo);
    const QString propri = QStringLiteral("SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? AND CoIntestato < 1");
    LetturaVeloce q(db(), QStringLiteral(
        "SELECT %1.MovMandato, %1.MovData, %1.MovImporto, %1.MovQuote, %1.MovSpese, %1.MovCommissioni,"
        " %1.MovCausale, %1.MovData >= ? AND %1.MovMandato IN (%2), %1.MovMandato IN (%3)"
        " FROM %1 WHERE %1.MovData <= ? AND %1.MovMandato IN (%2 UNION %3)"
        " ORDER BY %1.MovMandato, %1.MovData").arg(M, delCheck, propri),
        LetturaVeloce::Conservata::Si);
    richiedi(q.ok(), q.error());
    int i = 0;
    auto legaCheck = [&] {
        if (conFiltro)
            q.bind(i++, filtro);
        q.bind(i++, o.cliente);
        q.bind(i++, o.cliente);
    };
    q.bind(i++, da);
    legaCheck();
    q.bind(i++, o.cliente);
    q.bind(i++, o.dataA);
    legaCheck();
    q.bind(i++, o.cliente);
    LettoreMovimentiCopia lettore;
    while (q.next()) {
        RigaCopiaCheck r{lettore.leggi(q), q.real(1)};
        if (q.integer(8) != 0)
            portafoglio << r.m;
        if (q.integer(7) != 0)
            copia << r;
    }
    richiedi(q.ok(), q.error());
}

// The period's rows and the portfolio's from the run's book read.
void periodoDalLibro(const LibroCheck& libro, int cliente, QVector<RigaCopiaCheck>& copia,
                     QVector<MovimentoCopia>& portafoglio)
{
    QVector<MovimentoCopia> periodo;
    QVector<double> date;
    libro.righe(cliente, periodo, date, portafoglio);
    copia.reserve(periodo.size());
    for (qsizetype i = 0; i < periodo.size(); ++i)
        copia << RigaCopiaCheck{periodo.at(i), date.at(i)};
}

// The same when there are no opening rows to merge: the rows as the book
// gives them, put in order only if they are not (as the table's index
// gives them, they are).
QVector<MovimentoCopia> soloPeriodoDalLibro(const LibroCheck& libro, int cliente, QVector<MovimentoCopia>& portafoglio)
{
    QVector<MovimentoCopia> periodo;
    QVector<double> date;
    libro.righe(cliente, periodo, date, portafoglio);
    for (qsizetype i = 1; i < periodo.size(); ++i) {
        if (primaNellaCopiaDi(periodo.at(i).mandato, date.at(i), periodo.at(i - 1).mandato, date.at(i - 1))) {
            QVector<RigaCopiaCheck> righe;
            righe.reserve(periodo.size());
            for (qsizetype k = 0; k < periodo.size(); ++k)
                righe << RigaCopiaCheck{periodo.at(k), date.at(k)};
            std::stable_sort(righe.begin(), righe.end(), primaNellaCopia);
            periodo.clear();
            for (const RigaCopiaCheck& r : righe)
                periodo.append(r.m);
            break;
        }
    }
    return periodo;
}

// The work copy without writing the period's movements: the table is
// emptied and gets the opening rows alone, the movements are read from the
// movement table (or taken from the run's book), and the two are put in
// the order a full table gives (mandate, date, then the order of writing:
// movements before opening rows). A client of the book without movements
// before the cut-off day has no opening rows: the table is not touched.
// Nothing on failure (the caller then writes the table in full).
std::shared_ptr<const QVector<MovimentoCopia>> copiaCheckInMemoria(
    const OpzioniMovimentiCheck& o, const OpzioniSaldiIniziali& s, EsitoSaldiIniziali& esito,
    std::shared_ptr<const QVector<MovimentoCopia>>& movimentiPortafoglio)
{
    try {
        if (!nomeTabellaValido(s.tabLavoro))
            return nullptr;
        const LibroCheck* libro = o.libro && o.libro->contiene(o.cliente)
                                          && o.libro->opzioni() == OpzioniLibroMovimenti(o)
                                      ? o.libro.get()
                                      : nullptr;
        QVector<RigaCopiaCheck> righe;
        auto portafoglio = std::make_shared<QVector<MovimentoCopia>>();
        if (libro && !libro->conAperture(o.cliente)) {
            auto copia = std::make_shared<const QVector<MovimentoCopia>>(soloPeriodoDalLibro(*libro, o.cliente, *portafoglio));
            esito = EsitoSaldiIniziali{};
            movimentiPortafoglio = std::move(portafoglio);
            return copia;
        }
        Transaction t;
        richiedi(t.active(), db().lastError());
        if (!db().exec(QStringLiteral("DELETE FROM %1").arg(s.tabLavoro)))
            return nullptr;
        if (libro)
            periodoDalLibro(*libro, o.cliente, righe, *portafoglio);
        else
            leggiPeriodoCheck(o, primoGiornoCopia(o.dataDa, s.saldoIniOggi), righe, *portafoglio);
        const EsitoSaldiIniziali aperture = creaSaldiIniziali(s, o.cointestati, o.dataDa, o.dataA, kTipoECCheck, o.cedole);
        if (!aperture.ok())
            return nullptr;
        if (!std::is_sorted(righe.cbegin(), righe.cend(), primaNellaCopia))
            std::stable_sort(righe.begin(), righe.end(), primaNellaCopia);
        if (aperture.righe > 0) {
            QVector<RigaCopiaCheck> apertura;
            for (const MovimentoCopia& m : LeggiCopiaLavoro(s.tabLavoro))
                apertura << RigaCopiaCheck{m, static_cast<double>(m.data)};
            QVector<RigaCopiaCheck> tutte;
            tutte.reserve(righe.size() + apertura.size());
            std::merge(righe.cbegin(), righe.cend(), apertura.cbegin(), apertura.cend(), std::back_inserter(tutte),
                       primaNellaCopia);
            righe.swap(tutte);
        }
        if (!t.commit())
            return nullptr;
        auto copia = std::make_shared<QVector<MovimentoCopia>>();
        copia->reserve(righe.size());
        for (const RigaCopiaCheck& r : righe)
            copia->append(r.m);
        esito = aperture;
        movimentiPortafoglio = std::move(portafoglio);
        return copia;
    } catch (const ErroreDati&) {
        return nullptr;
    }
}

} // namespace

EsitoPreparazioneCheck PreparaMovimentiCliente(const OpzioniMovimentiCheck& o)
{
    EsitoPreparazioneCheck e;
    if (o.cliente == 0)
        return e;
    e.eseguita = true;
    OpzioniSaldiIniziali s = o.saldi;
    s.cliente = o.cliente;
    s.tabLavoro = kTabMovimentiCheck;
    if (o.libro && o.libro->contiene(o.cliente)) {
        // The book was read for the list's clients.
        e.clienteInLista = true;
    } else {
        bool letto = false;
        const QVariant c = db().scalar(QStringLiteral("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCodice = ?"),
                                       {o.cliente}, &letto);
        e.clienteInLista = letto && c.toInt() > 0;
    }
    if (o.copiaInMemoria && s.squadra <= 0) {
        e.copia = copiaCheckInMemoria(o, s, e.esito, e.portafoglio);
        if (e.copia)
            return e;
    }
    // The table in full, also after a failure above (its own report says why).
    e.esito = preparaMovimentiLavoro(s, true, o.cointestati, o.dataDa, o.dataA, kTipoECCheck, o.cedole);
    return e;
}

OpzioniLibroCheck OpzioniLibroMovimenti(const OpzioniMovimentiCheck& o)
{
    const int giorno = primoGiornoCopia(o.dataDa, o.saldi.saldoIniOggi);
    OpzioniLibroCheck l;
    l.cointestati = o.cointestati;
    l.dataDa = giorno;
    l.taglio = giorno;
    l.dataA = o.dataA;
    l.tabMovimenti = percorsi().gsTabMovimenti;
    l.filtro = filtroTipoEC(kTipoECCheck);
    return l;
}

std::shared_ptr<const LibroCheck> LeggiLibroCheck(const OpzioniMovimentiCheck& base, const QVector<int>& clienti)
{
    try {
        return std::make_shared<const LibroCheck>(OpzioniLibroMovimenti(base), clienti);
    } catch (const ErroreDati&) {
        return nullptr;
    }
}

EsitoSaldoTipoEC SaldoClienteTipoEC(int cliente, int dataA, bool netto, int tipoEC)
{
    EsitoSaldoTipoEC e;
    try {
        const QString filtro = filtroTipoEC(tipoEC);
        const QString M = percorsi().gsTabMovimenti;
        if (!nomeTabellaValido(M))
            throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(M));
        const bool perCategoria = !tipoECTutti(filtro);
        QString sql = QStringLiteral(
            "SELECT M.MovData, M.MovMandato, M.MovQuote, TabCausali.Segno, TabProdotti.Codice, TabProdotti.Moneta,"
            " TabCausali.Tipo, M.MovImporto, M.MovSpese, M.MovCommissioni"
            " FROM %1 AS M"
            " INNER JOIN Mandati ON M.MovMandato = Mandati.ManMandato"
            " INNER JOIN TabProdotti ON Mandati.ManProdotto = TabProdotti.Codice"
            " INNER JOIN TabCausali ON M.MovCausale = TabCausali.Codice"
            " WHERE M.MovData <= ? AND TabProdotti.BuoniCattivi > '0'").arg(M);
        QVariantList binds{dataA};
        if (perCategoria) {
            sql += QStringLiteral(" AND TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
            binds << filtro;
        }
        // Every holder row of the client, as holder or as the real holder
        // of another's record; each movement counts once however many rows
        // lead to it.
        sql += QStringLiteral(" AND M.MovMandato IN (SELECT CoMandato FROM Cointestatari"
                              " WHERE CoCliente = ? OR CoIntestato = ?)"
                              " ORDER BY M.MovMandato, M.MovData");
        binds << cliente << cliente;
        QSqlQuery q = db().query(sql, binds);
        if (!q.isActive())
            throw ErroreDati(db().lastError());

        const QString euro = impostazioni().gsCodEuro;
        ProdottiCache cache;
        double totale = 0;
        double quote = 0;
        ImportiMandato importi;   // what was put in: the worth of a fund valued by amount
        QString mandato, prodotto, moneta;
        bool primo = true;
        // Held and valued as the situation holds and values a mandate.
        auto chiudi = [&] {
            const double indice = ValoreIndiceProdotto(prodotto, dataA, &cache).valore;
            const double investito = InvestitoEffettivo(importi, netto);
            if (MandatoDetenuto(quote, indice, investito, moneta == euro)) {
                double valore = roundByFormat(ValoreQuote(quote, indice, investito, moneta == euro), 2);
                if (moneta != euro) {
                    const double cambio = CambioAllaData(moneta, dataA).valore;
                    if (cambio > 0)
                        valore /= cambio;
                }
                totale += valore;
            }
            quote = 0;
            importi = ImportiMandato();
        };
        while (q.next()) {
            const QString m = q.value(1).toString();
            if (!primo && m != mandato)
                chiudi();
            primo = false;
            mandato = m;
            prodotto = q.value(4).toString();
            moneta = q.value(5).toString();
            const QString segno = q.value(3).toString();
            const double u = q.value(2).isNull() ? 0.0 : q.value(2).toDouble();
            if (segno == QLatin1String("+"))
                quote += u;
            else if (segno == QLatin1String("-"))
                quote -= u;
            const QString tipo = q.value(6).toString();
            if (segno.size() == 1 && tipo.size() == 1) {
                const double importo = ValoreNumerico(q.value(7));
                SommaImporti(importi, segno.front().toLatin1(), tipo.front().toLatin1(), importo,
                             importo - ValoreNumerico(q.value(8)) - ValoreNumerico(q.value(9)));
            }
        }
        if (q.lastError().isValid())
            throw ErroreDati(testoErrore(q.lastError()));
        if (!primo)
            chiudi();
        e.totale = totale;
    } catch (const ErroreDati& x) {
        e.totale = 0;
        e.esito = Esito::fallito(QStringLiteral("ERRORE NEL CALCOLO DEL SALDO DEL CLIENTE"), x.testo());
    }
    return e;
}

Esito SvuotaRisultati(const QString& tabRisultati)
{
    if (!nomeTabellaValido(tabRisultati))
        return Esito::fallito(QStringLiteral("NOME TABELLA NON VALIDO: %1").arg(tabRisultati));
    // Run once per client of a run: kept prepared.
    ScritturaVeloce svuota(db(), QStringLiteral("DELETE FROM %1").arg(tabRisultati), ScritturaVeloce::Conservata::Si);
    if (!svuota.run())
        return Esito::fallito(QStringLiteral("ERRORE IN CANCELLAZIONE TABELLA %1").arg(tabRisultati),
                              svuota.engineMessage());
    return Esito::riuscito();
}

} // namespace vestra
