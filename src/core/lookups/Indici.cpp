#include "core/lookups/Indici.h"

#include <QDate>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/lookups/QueryCached.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

constexpr int kFisso = static_cast<int>(kDayNumberFixedValue);   // 31/12/2199
constexpr int kOrdine = static_cast<int>(kDayNumberOrderingRow); // 01/01/1900
constexpr double kNessunValore = 999999;

// Round by formatting with the amount format (two decimals by default).
double R(double x)
{
    return roundByPattern(x, impostazioni().gsFormatoImporti);
}

double valoreRiga(const QVariant& v, const QString& prodotto, int data)
{
    if (v.isNull() || !v.isValid())
        throw ErroreDati(QStringLiteral("VALORE INDICE MANCANTE: %1 AL %2")
                             .arg(prodotto, formatDate(dateFromDayNumber(data), QStringLiteral("dd/mm/yyyy"))));
    return v.toDouble();
}

// A statement the connection keeps prepared, read straight from the engine:
// these look-ups run per mandate of every valuation. A failure is ErroreDati.
class Lettura : public LetturaVeloce
{
public:
    explicit Lettura(const QString& sql) : LetturaVeloce(db(), sql, Conservata::Si) { controlla(); }
    void controlla() const
    {
        if (!ok())
            throw ErroreDati(error());
    }
    // Next row; a failure while stepping is an error, not the end of data.
    bool riga()
    {
        if (next())
            return true;
        controlla();
        return false;
    }
    // The column as ValoreNumerico reads it, without a QVariant for numbers.
    double numero(int c) const { return isNumber(c) ? real(c) : ValoreNumerico(value(c)); }
    // A unit value: Null is an error.
    double valoreIndice(int c, const QString& prodotto, int data) const
    {
        if (isNumber(c))
            return real(c);
        return valoreRiga(value(c), prodotto, data);
    }
    int giorno(int c) const { return value(c).toInt(); }
};

// Removes a zero unit value; the search that follows must make progress, so
// a row that cannot be removed is an error rather than a reason to retry.
void cancellaIndiceZero(const QString& prodotto, const QVariant& data)
{
    QueryCached q(QStringLiteral(
        "DELETE FROM Indici WHERE IndProdotto = ? AND IndData = ? AND IndValoreMon = 0"));
    q.bind(0, prodotto).bind(1, data).exec();
    if (q.rowsAffected() < 1)
        throw ErroreDati(QStringLiteral("IMPOSSIBILE CANCELLARE IL VALORE INDICE NULLO: %1").arg(prodotto));
}

QString codiceRete(QString c)
{
    if (impostazioni().gsCodiceRete == QLatin1String("QMV")) {
        if (c.size() == 13 && c.endsWith(QLatin1Char('b')))
            c.chop(1);
        if (c.size() == 13 && c.endsWith(QLatin1Char('z')))
            c.chop(1);
    }
    return c;
}

} // namespace

FattiProdotto leggiFattiProdotto(const QString& codice)
{
    FattiProdotto f;
    QString categoria;
    {
        QueryCached q(QStringLiteral("SELECT NoIndici, Moneta, Categoria FROM TabProdotti WHERE Codice = ?"));
        q.bind(0, codice).exec();
        if (q.next()) {
            f.presente = true;
            f.moneta = ValoreTesto(q.value(1));
            categoria = ValoreTesto(q.value(2)).trimmed();
            if (ValoreNumerico(q.value(0)) == 1)
                f.senzaIndici = true;
        }
    }
    if (!f.senzaIndici && !categoria.isEmpty()) {
        QueryCached q(QStringLiteral("SELECT Tipo FROM TabCategorie WHERE Codice = ?"));
        q.bind(0, categoria).exec();
        if (q.next()) {
            const QVariant t = q.value(0);
            const QString tipo = t.isNull() ? QStringLiteral("N") : t.toString();
            if (tipo == QLatin1String("S"))
                f.senzaIndici = true;
        }
    }
    return f;
}

const FattiProdotto& ProdottiCache::fatti(const QString& codice)
{
    auto it = m_.constFind(codice);
    if (it == m_.constEnd())
        it = m_.insert(codice, leggiFattiProdotto(codice));
    return *it;
}

double IndiceEsatto(const QString& prodotto)
{
    statoCore().gdValoreIndice = 0;
    const QString c = prodotto.trimmed();
    if (c.isEmpty())
        return 0;
    QueryCached q(QStringLiteral(
        "SELECT IndValoreMon, IndValore FROM Indici WHERE IndProdotto = ? AND IndData = ?"));
    q.bind(0, c).bind(1, kFisso).exec();
    double v = 0;
    if (q.next()) {
        v = R(valoreRiga(q.value(0), c, kFisso));
        statoCore().gdValoreIndice = R(ValoreNumerico(q.value(1)));
    }
    return v;
}

double IndiceSuccessivo(const QString& prodotto, int data)
{
    const QString c = prodotto.trimmed();
    const int d = data <= kOrdine ? kOrdine : data;
    // Each pass either returns or deletes one zero row: the loop ends.
    for (;;) {
        double v = kNessunValore;
        QVariant zero;   // the day of a zero row to delete
        {
            Lettura q(QStringLiteral(
                "SELECT IndData, IndValoreMon, IndValore FROM Indici"
                " WHERE IndProdotto = ? AND IndData > ? ORDER BY IndData LIMIT 1"));
            q.bind(0, c);
            q.bind(1, d);
            if (q.riga()) {
                if (q.numero(0) < kFisso) {
                    v = q.valoreIndice(1, c, q.giorno(0));
                    statoCore().gdValoreIndice = R(q.numero(2));
                    if (v == 0)
                        zero = q.value(0);
                }
            }
        }
        if (zero.isValid()) {
            cancellaIndiceZero(c, zero);
            continue;
        }
        return R(v);
    }
}

double ValoreIndiceProdotto(const QString& prodotto, int data, ProdottiCache* cache)
{
    statoCore().gsMonetaIndice = impostazioni().gsCodEuro;
    statoCore().glDataIndice = 0;
    QString c = prodotto.trimmed();
    if (c.isEmpty()) {
        statoCore().gdValoreIndice = 0;
        return 0;
    }
    c = codiceRete(c);

    // The search is repeated only after a zero row was deleted, so it ends:
    // a value above 0 that rounds to 0 is returned as 0, never searched again.
    for (;;) {
        statoCore().gsMonetaIndice = impostazioni().gsCodEuro;
        statoCore().glDataIndice = 0;
        statoCore().gdValoreIndice = 1;
        FattiProdotto locale;
        const FattiProdotto& f = cache ? cache->fatti(c) : (locale = leggiFattiProdotto(c));
        if (f.presente)
            statoCore().gsMonetaIndice = f.moneta;
        if (f.senzaIndici)
            return 1;

        // The value typed by hand and the last dated value on or before the
        // day come from one statement (two index probes): row 1 is the
        // hand-typed row, row 2 the dated one.
        statoCore().gdValoreIndice = 0;
        double v = 0;
        bool datato = false;
        QVariant giorno;
        bool monNullo = false;
        double valoreMon = 0, valoreEuro = 0;
        {
            Lettura q(QStringLiteral(
                "SELECT 1, IndData, IndValoreMon, IndValore FROM Indici WHERE IndProdotto = ? AND IndData = ?"
                " UNION ALL SELECT * FROM (SELECT 2, IndData, IndValoreMon, IndValore FROM Indici"
                " WHERE IndProdotto = ? AND IndData <= ? AND IndData > ? ORDER BY IndData DESC LIMIT 1)"));
            const QByteArray codice = c.toUtf8();
            q.bind(0, QByteArrayView(codice));
            q.bind(1, kFisso);
            q.bind(2, QByteArrayView(codice));
            q.bind(3, data);
            q.bind(4, kOrdine);
            while (q.riga()) {
                if (q.integer(0) == 1) {
                    v = R(q.valoreIndice(2, c, kFisso));
                    statoCore().gdValoreIndice = R(q.numero(3));
                    if (v != 0)
                        break;
                } else {
                    datato = true;
                    giorno = q.value(1);
                    monNullo = q.isNull(2);
                    if (!monNullo)
                        valoreMon = q.isNumber(2) ? q.real(2) : q.value(2).toDouble();
                    valoreEuro = q.numero(3);
                }
            }
        }
        if (v == 0) {
            if (datato) {
                v = monNullo ? valoreRiga(QVariant(), c, giorno.toInt()) : valoreMon;
                statoCore().gdValoreIndice = R(valoreEuro);
                statoCore().glDataIndice = giorno.toInt();
                if (v == 0) {
                    cancellaIndiceZero(c, giorno);
                    continue;
                }
            } else {
                v = IndiceSuccessivo(c, data);
            }
        }
        if (v == kNessunValore)
            v = 1;
        return R(v);
    }
}

std::optional<int> UltimaDataIndici(int data)
{
    Lettura q(QStringLiteral("SELECT MAX(IndData) FROM Indici WHERE IndData <= ?"));
    q.bind(0, data);
    if (q.riga() && !q.isNull(0))
        return static_cast<int>(q.value(0).toDouble());
    return std::nullopt;
}

int UltimoIndiceCliente(int data)
{
    const QString modo = LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("UltIndOggi"));
    if (modo == QLatin1String("N"))
        return oggiGiorno();
    int r = UltimaDataIndici(data).value_or(kOrdine);
    if (modo == QLatin1String("T") && sessione().glCliCodice != 0) {
        // The earliest of the client's mandates' latest unit-value days.
        QueryCached q(QStringLiteral(
            "SELECT MAX(Indici.IndData) AS MaxInd, Mandati.ManMandato"
            " FROM (Cointestatari INNER JOIN Mandati ON Cointestatari.CoMandato = Mandati.ManMandato)"
            " INNER JOIN Indici ON Mandati.ManProdotto = Indici.IndProdotto"
            " WHERE Cointestatari.CoCliente = ?"
            " GROUP BY Cointestatari.CoCliente, Mandati.ManMandato"));
        q.bind(0, sessione().glCliCodice).exec();
        while (q.next()) {
            const QVariant m = q.value(0);
            if (!m.isNull() && m.toDouble() < r)
                r = static_cast<int>(m.toDouble());
        }
    }
    return r;
}

double CambioAllaData(const QString& moneta, double data)
{
    const QString t = moneta.trimmed();
    statoCore().glCambioTrovato = 99999;
    if (t == QLatin1String("HEU"))
        return 1;
    if (t.isEmpty() || moneta == impostazioni().gsCodEuro)
        return 1;
    if (t == impostazioni().gsCodLire)
        return impostazioni().gdLireEuro;

    // Each pass either returns or deletes one zero rate: the loop ends.
    for (;;) {
        statoCore().glCambioTrovato = 99999;
        QVariant giorno;
        {
            Lettura q(QStringLiteral(
                "SELECT CmbData, CmbValore FROM TabCambi"
                " WHERE CmbMoneta = ? AND CmbData <= ? AND CmbData > ?"
                " ORDER BY CmbData DESC LIMIT 1"));
            q.bind(0, moneta);
            q.bind(1, data);
            q.bind(2, kOrdine);
            if (!q.riga())
                return 1;
            giorno = q.value(0);
            const double r = q.numero(1);
            statoCore().glCambioTrovato = static_cast<int>(giorno.toDouble());
            if (r != 0)
                return r;
        }
        QueryCached del(QStringLiteral(
            "DELETE FROM TabCambi WHERE CmbMoneta = ? AND CmbData = ? AND (CmbValore = 0 OR CmbValore IS NULL)"));
        del.bind(0, moneta).bind(1, giorno).exec();
        if (del.rowsAffected() < 1)
            throw ErroreDati(QStringLiteral("IMPOSSIBILE CANCELLARE IL CAMBIO NULLO: %1").arg(moneta));
    }
}

} // namespace vestra
