#include "core/lookups/Indici.h"

#include <QDate>

#include "core/CodiciTabelle.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/QueryCached.h"
#include "core/lookups/TipoCategoria.h"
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

// Round by formatting to the amount decimals.
double R(double x, int decimali)
{
    return roundByFormat(x, decimali);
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

QString codiceRete(QString c, const QString& rete)
{
    if (rete == QLatin1String("QMV")) {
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
            categoria = ValoreTesto(q.value(2));
            if (ValoreNumerico(q.value(0)) == 1)
                f.senzaIndici = true;
        }
    }
    if (!f.senzaIndici && !categoria.trimmed().isEmpty()) {
        // The category row the product names by the code rule: the shape
        // stored exactly so first (a twin stored with blanks is a row of its
        // own), else another shape of the code ("CC" names "CC " stored alone).
        QVariant tipo;
        bool trovata = false;
        {
            QueryCached q(QStringLiteral("SELECT Tipo FROM TabCategorie WHERE Codice = ?"));
            q.bind(0, categoria).exec();
            if (q.next()) {
                tipo = q.value(0);
                trovata = true;
            }
        }
        if (!trovata) {
            if (const auto r = TrovaRigaCodice({QStringLiteral("TabCategorie"), QStringLiteral("Codice")}, categoria,
                                               {QStringLiteral("Tipo")})) {
                tipo = r->valori.value(0);
                trovata = true;
            }
        }
        if (trovata && tipoCategoriaLetto(tipo) == QLatin1String("S"))
            f.senzaIndici = true;
    }
    return f;
}

namespace {

// The facts of leggiFattiProdotto, for a cache: one statement kept
// prepared instead of two, as a pass over a book asks for every product.
// A category not stored exactly as the product names it is looked up as
// leggiFattiProdotto does.
// Whether a hand-typed row exists is left to the first look-up (forseFisso).
FattiProdotto leggiFattiPerCache(const QString& codice)
{
    FattiProdotto f;
    bool categoriaDaCercare = false;
    QString categoria;
    {
        Lettura q(QStringLiteral(
            "SELECT NoIndici, Moneta, Categoria,"
            " EXISTS (SELECT 1 FROM TabCategorie WHERE TabCategorie.Codice = TabProdotti.Categoria),"
            " (SELECT Tipo FROM TabCategorie WHERE TabCategorie.Codice = TabProdotti.Categoria)"
            " FROM TabProdotti WHERE Codice = ?"));
        q.bind(0, codice);
        if (!q.riga())
            return f;   // not in the master: unit values may still exist
        f.presente = true;
        f.moneta = ValoreTesto(q.value(1));
        categoria = ValoreTesto(q.value(2));
        f.senzaIndici = ValoreNumerico(q.value(0)) == 1;
        if (!f.senzaIndici && !categoria.trimmed().isEmpty()) {
            if (q.integer(3) == 0)
                categoriaDaCercare = true;
            else if (tipoCategoriaLetto(q.value(4)) == QLatin1String("S"))
                f.senzaIndici = true;
        }
    }
    if (categoriaDaCercare)
        f.senzaIndici = leggiFattiProdotto(codice).senzaIndici;
    return f;
}

} // namespace

const FattiProdotto& ProdottiCache::fatti(const QString& codice)
{
    auto it = m_.constFind(codice);
    if (it == m_.constEnd())
        it = m_.insert(codice, leggiFattiPerCache(codice));
    return *it;
}

OpzioniIndici OpzioniIndici::daGlobali()
{
    OpzioniIndici o;
    o.codEuro = impostazioni().gsCodEuro;
    o.codLire = impostazioni().gsCodLire;
    o.lireEuro = impostazioni().gdLireEuro;
    o.codiceRete = impostazioni().gsCodiceRete;
    o.decimaliImporti = decimalsOfPattern(impostazioni().gsFormatoImporti);
    return o;
}

QString codiceIndici(const QString& prodotto, const OpzioniIndici& opzioni)
{
    return codiceRete(prodotto.trimmed(), opzioni.codiceRete);
}

ValoreIndice IndiceEsatto(const QString& prodotto)
{
    ValoreIndice r;
    const QString c = prodotto.trimmed();
    if (c.isEmpty())
        return r;
    const int dec = decimalsOfPattern(impostazioni().gsFormatoImporti);
    QueryCached q(QStringLiteral(
        "SELECT IndValoreMon, IndValore FROM Indici WHERE IndProdotto = ? AND IndData = ?"));
    q.bind(0, c).bind(1, kFisso).exec();
    if (q.next()) {
        r.valore = R(valoreRiga(q.value(0), c, kFisso), dec);
        r.euroLetto = ValoreNumerico(q.value(1));
        r.decimali = dec;
    }
    return r;
}

namespace {

// The first dated value after the day (999999 when there is none, already
// rounded); euro (as read) is set only when a row was used.
double successivo(const QString& c, int data, int decimali, double& euro, int* giorno = nullptr)
{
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
                    euro = q.numero(2);
                    if (v == 0)
                        zero = q.value(0);
                    else if (giorno)
                        *giorno = q.giorno(0);
                }
            }
        }
        if (zero.isValid()) {
            cancellaIndiceZero(c, zero);
            continue;
        }
        return R(v, decimali);
    }
}

} // namespace

ValoreIndice IndiceSuccessivo(const QString& prodotto, int data)
{
    ValoreIndice r;
    r.decimali = decimalsOfPattern(impostazioni().gsFormatoImporti);
    r.valore = successivo(prodotto.trimmed(), data, r.decimali, r.euroLetto);
    return r;
}

namespace {

// The product's last row after the ordering rows, when it settles the
// look-up of a day before 31/12/2199 on its own: a hand-typed row (that
// one's date) whose value does not round to 0, or a dated row on or before
// the day with a stored number other than 0 (then there is no hand-typed
// row). Anything else (no row, a later dated row, a Null or zero value, a
// row after the hand-typed date) is left to the full look-up. fisso is set
// false when the last row shows there is no hand-typed row.
std::optional<ValoreIndice> ultimaRiga(const QByteArray& codice, int data, const OpzioniIndici& o, const ValoreIndice& r,
                                       bool& fisso)
{
    Lettura q(QStringLiteral(
        "SELECT IndData, IndValoreMon, IndValore FROM Indici"
        " WHERE IndProdotto = ? AND IndData > ? ORDER BY IndData DESC LIMIT 1"));
    q.bindSenzaCopia(0, QByteArrayView(codice));
    q.bind(1, kOrdine);
    if (!q.riga() || !q.isNumber(0))
        return std::nullopt;   // a text date sorts last: it tells nothing
    const double giorno = q.real(0);
    if (giorno < kFisso)
        fisso = false;
    if (!q.isNumber(1))
        return std::nullopt;
    const int dec = o.decimaliImporti;
    double v;
    ValoreIndice u = r;
    if (giorno == kFisso) {
        v = R(q.real(1), dec);
        if (v == 0)
            return std::nullopt;
        u.euroLetto = q.numero(2);
        u.giornoRiga = kFisso;
    } else if (giorno <= data && giorno < kFisso) {
        v = q.real(1);
        if (v == 0)
            return std::nullopt;
        u.euroLetto = q.numero(2);
        u.data = q.value(0).toInt();
        u.giornoRiga = u.data;
    } else {
        return std::nullopt;
    }
    if (v == kNessunValore)
        v = 1;
    u.valore = R(v, dec);
    return u;
}

} // namespace

ValoreIndice ValoreIndiceProdotto(const QString& prodotto, int data, const OpzioniIndici& o, ProdottiCache* cache)
{
    ValoreIndice r;
    r.moneta = o.codEuro;
    r.decimali = o.decimaliImporti;
    QString c = prodotto.trimmed();
    if (c.isEmpty())
        return r;
    c = codiceRete(c, o.codiceRete);
    const int dec = o.decimaliImporti;

    // The search is repeated only after a zero row was deleted, so it ends:
    // a value above 0 that rounds to 0 is returned as 0, never searched again.
    for (;;) {
        r = ValoreIndice();
        r.moneta = o.codEuro;
        r.decimali = dec;
        FattiProdotto locale;
        const FattiProdotto& f = cache ? cache->fatti(c) : (locale = leggiFattiProdotto(c));
        if (f.presente)
            r.moneta = f.moneta;
        if (f.senzaIndici) {
            r.valore = 1;
            r.euroLetto = 1;
            return r;
        }

        // Whether the product has a hand-typed row is not known yet: its
        // last row tells in one index probe, and is most often the answer
        // too (the day asked is at or after the product's latest value).
        const QByteArray codice = c.toUtf8();
        bool forseFisso = f.forseFisso;
        if (forseFisso && data < kFisso) {
            const std::optional<ValoreIndice> u = ultimaRiga(codice, data, o, r, forseFisso);
            if (!forseFisso && cache)
                cache->nessunFisso(c);
            if (u)
                return *u;
        }

        // The value typed by hand and the last dated value on or before the
        // day come from one statement (two index probes): row 1 is the
        // hand-typed row, row 2 the dated one.
        double v = 0;
        bool datato = false;
        QVariant giorno;
        bool monNullo = false;
        double valoreMon = 0, valoreEuro = 0;
        {
            // Without a hand-typed row (as the cache knows) only the dated
            // probe runs.
            Lettura q(forseFisso
                          ? QStringLiteral(
                                "SELECT 1, IndData, IndValoreMon, IndValore FROM Indici WHERE IndProdotto = ? AND IndData = ?"
                                " UNION ALL SELECT * FROM (SELECT 2, IndData, IndValoreMon, IndValore FROM Indici"
                                " WHERE IndProdotto = ? AND IndData <= ? AND IndData > ? ORDER BY IndData DESC LIMIT 1)")
                          : QStringLiteral(
                                "SELECT 2, IndData, IndValoreMon, IndValore FROM Indici"
                                " WHERE IndProdotto = ? AND IndData <= ? AND IndData > ? ORDER BY IndData DESC LIMIT 1"));
            int b = 0;
            if (forseFisso) {
                q.bindSenzaCopia(b++, QByteArrayView(codice));
                q.bind(b++, kFisso);
            }
            q.bindSenzaCopia(b++, QByteArrayView(codice));
            q.bind(b++, data);
            q.bind(b++, kOrdine);
            while (q.riga()) {
                if (q.integer(0) == 1) {
                    v = R(q.valoreIndice(2, c, kFisso), dec);
                    r.euroLetto = q.numero(3);
                    if (v != 0) {
                        r.giornoRiga = kFisso;
                        break;
                    }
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
                r.euroLetto = valoreEuro;
                r.data = giorno.toInt();
                r.giornoRiga = r.data;
                if (v == 0) {
                    cancellaIndiceZero(c, giorno);
                    continue;
                }
            } else {
                v = successivo(c, data, dec, r.euroLetto, &r.giornoRiga);
            }
        }
        if (v == kNessunValore)
            v = 1;
        r.valore = R(v, dec);
        return r;
    }
}

double ValoreIndice::valoreEuro() const
{
    return R(euroLetto, decimali);
}

ValoreIndice ValoreIndiceProdotto(const QString& prodotto, int data, ProdottiCache* cache)
{
    return ValoreIndiceProdotto(prodotto, data, OpzioniIndici::daGlobali(), cache);
}

std::optional<int> UltimaDataIndici(int data)
{
    // The ordering rows (01/01/1900) hold no unit value: a book whose funds
    // have only those has no priced day yet.
    Lettura q(QStringLiteral("SELECT MAX(IndData) FROM Indici WHERE IndData > ? AND IndData <= ?"));
    q.bind(0, kOrdine);
    q.bind(1, data);
    if (q.riga() && !q.isNull(0))
        return static_cast<int>(q.value(0).toDouble());
    return std::nullopt;
}
int UltimoIndiceCliente(int data, int cliente)
{
    const QString modo = LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("UltIndOggi"));
    if (modo == QLatin1String("N"))
        return oggiGiorno();
    // With no priced day on or before it, the day itself: never the
    // ordering rows' 01/01/1900.
    int r = UltimaDataIndici(data).value_or(data);
    if (modo == QLatin1String("T") && cliente != 0) {
        // The earliest of the client's mandates' latest unit-value days (a
        // fund with its ordering row only has none).
        QueryCached q(QStringLiteral(
            "SELECT MAX(Indici.IndData) AS MaxInd, Mandati.ManMandato"
            " FROM (Cointestatari INNER JOIN Mandati ON Cointestatari.CoMandato = Mandati.ManMandato)"
            " INNER JOIN Indici ON Mandati.ManProdotto = Indici.IndProdotto"
            " WHERE Cointestatari.CoCliente = ? AND Indici.IndData > ?"
            " GROUP BY Cointestatari.CoCliente, Mandati.ManMandato"));
        q.bind(0, cliente).bind(1, kOrdine).exec();
        while (q.next()) {
            const QVariant m = q.value(0);
            if (!m.isNull() && m.toDouble() < r)
                r = static_cast<int>(m.toDouble());
        }
    }
    return r;
}

Cambio CambioAllaData(const QString& moneta, double data, const OpzioniIndici& o)
{
    const QString t = moneta.trimmed();
    Cambio r;
    if (t == QLatin1String("HEU"))
        return r;
    if (t.isEmpty() || moneta == o.codEuro)
        return r;
    if (t == o.codLire) {
        r.valore = o.lireEuro;
        return r;
    }

    // Each pass either returns or deletes one zero rate: the loop ends.
    for (;;) {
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
                return Cambio();
            giorno = q.value(0);
            const double v = q.numero(1);
            if (v != 0)
                return Cambio{v, static_cast<int>(giorno.toDouble())};
        }
        QueryCached del(QStringLiteral(
            "DELETE FROM TabCambi WHERE CmbMoneta = ? AND CmbData = ? AND (CmbValore = 0 OR CmbValore IS NULL)"));
        del.bind(0, moneta).bind(1, giorno).exec();
        if (del.rowsAffected() < 1)
            throw ErroreDati(QStringLiteral("IMPOSSIBILE CANCELLARE IL CAMBIO NULLO: %1").arg(moneta));
    }
}

Cambio CambioAllaData(const QString& moneta, double data)
{
    return CambioAllaData(moneta, data, OpzioniIndici::daGlobali());
}

// ----- CacheIndici --------------------------------------------------------

const ValoreIndice& CacheIndici::valore(const QString& prodotto, int data)
{
    Chiave k{prodotto, data};
    auto it = valori_.constFind(k);
    if (it != valori_.constEnd())
        return **it;
    const ValoreIndice& v = valoriDati_.emplace_back(ValoreIndiceProdotto(prodotto, data, opzioni_, &prodotti_));
    valori_.insert(std::move(k), &v);
    return v;
}

const Cambio& CacheIndici::cambio(const QString& moneta, int data)
{
    Chiave k{moneta, data};
    auto it = cambi_.constFind(k);
    if (it != cambi_.constEnd())
        return **it;
    const Cambio& c = cambiDati_.emplace_back(CambioAllaData(moneta, data, opzioni_));
    cambi_.insert(std::move(k), &c);
    return c;
}

std::optional<int> CacheIndici::ultimaDataIndici(int data)
{
    auto it = ultime_.find(data);
    if (it == ultime_.end())
        it = ultime_.emplace(data, UltimaDataIndici(data)).first;
    return it->second;
}

void CacheIndici::clear()
{
    prodotti_.clear();
    valori_.clear();
    cambi_.clear();
    valoriDati_.clear();
    cambiDati_.clear();
    ultime_.clear();
}

} // namespace vestra
