#include "services/valuation/Valutazione.h"

#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "services/StatoServizi.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/lookups/QueryCached.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Format.h"

namespace vestra {

OpzioniValutazione OpzioniValutazione::daGlobali(int tipoEC)
{
    OpzioniValutazione o;
    o.cliente = sessione().glCliCodice;
    o.cointestazioni = sessione().gfCointestazioni;
    o.netto = sessione().gsNettoLordo == QLatin1String("N");
    o.mandatiChiusi = impostazioni().gyMandatiChiusi != 0;
    o.saldoIniOggi = sessione().gySaldoIniOggi;
    o.codEuro = impostazioni().gsCodEuro;
    o.tabMovimenti = percorsi().gsTabMovimenti;
    o.filtroTipoEC = vestra::filtroTipoEC(tipoEC);
    o.dataA = sessione().glDataA;
    o.segnoIniziale = statoServizi().giTirSegno;
    return o;
}

namespace {

double arrotonda(double v, int decimali)
{
    return roundByFormat(v, decimali);
}

// One mandate being walked.
struct Mandato {
    MandatoValutato m;
    double quotePeriodo = 0;
    bool aperturaPendente = false;
    int primoFlusso = 0;   // flow count when the mandate began
};

class Walker
{
public:
    Walker(const OpzioniValutazione& o, int inizio, int dataVal, EsitoValutazione& e, ProdottiCache* cache)
        : o_(o), inizio_(inizio), dataVal_(dataVal), e_(e), cache_(cache) {}

    void inizia(const QString& mandato, const QString& prodotto)
    {
        cur_ = Mandato();
        cur_.m.mandato = mandato;
        cur_.m.prodotto = prodotto;
        cur_.primoFlusso = e_.flussi.count();
        attivo_ = true;
    }
    void moneta(const QString& m) { cur_.m.moneta = m; }
    bool attivo() const { return attivo_; }

    void riga(int data, double importo, double quote, double spese, double commissioni,
              QChar segno, QChar tipo, int azione)
    {
        MandatoValutato& m = cur_.m;
        const bool prima = data < inizio_;
        const double netto = importo - spese - commissioni;
        const bool piu = segno == QLatin1Char('+');
        const bool meno = segno == QLatin1Char('-');

        if (tipo == QLatin1Char('Y')) {            // coupon: never a flow
            if (!prima) {
                m.cedole -= importo;
                if (azione == 91) {
                    m.versatoLordo -= importo;
                    m.versatoNetto -= importo;
                }
            }
            return;
        }
        if (tipo == QLatin1Char('X')) {            // plus/minus amount
            double& s = prima ? m.sommaPlusMinusPrima : m.sommaPlusMinus;
            if (piu)
                s += importo;
            else if (meno)
                s -= importo;
            return;
        }
        if (tipo == QLatin1Char('R'))              // reinvestment
            return;

        if (prima) {
            if (piu)
                m.quotePrima += quote;
            else if (meno)
                m.quotePrima -= quote;
            cur_.aperturaPendente = true;
            m.origine = inizio_ - 1;
            return;
        }

        if (piu)
            cur_.quotePeriodo += quote;
        else if (meno)
            cur_.quotePeriodo -= quote;
        if (cur_.aperturaPendente && haPosizionePrima())
            apertura();
        cur_.aperturaPendente = false;
        if (m.origine == 0)
            m.origine = data;
        const double giorno = data - m.origine + 1;
        const bool trasferimento = tipo == QLatin1Char('T') || tipo == QLatin1Char('S');
        if (piu) {
            if (tipo == QLatin1Char('V')) {
                m.versatoLordo += importo;
                m.versatoNetto += netto;
            } else if (trasferimento) {
                m.trasferitoPLordo += importo;
                m.trasferitoPNetto += netto;
            }
            e_.flussi.add(o_.netto ? netto : importo, giorno);
        } else if (meno) {
            if (tipo == QLatin1Char('P')) {
                m.prelevatoLordo += importo;
                m.prelevatoNetto += netto;
            } else if (trasferimento) {
                m.trasferitoNLordo -= importo;
                m.trasferitoNNetto -= netto;
            }
            e_.flussi.add(o_.netto ? -netto : -importo, giorno);
        }
    }

    void chiudi()
    {
        attivo_ = false;
        MandatoValutato& m = cur_.m;
        m.quote = m.quotePrima + cur_.quotePeriodo;
        double saldo = m.quote * ValoreIndiceProdotto(m.prodotto, dataVal_, cache_)
                       + m.sommaPlusMinus + m.sommaPlusMinusPrima;
        if (m.moneta != o_.codEuro) {
            const double r = CambioAllaData(m.moneta, dataVal_);
            if (r > 0)
                saldo /= r;
        }
        m.saldo = saldo;
        m.tenuto = arrotonda(saldo, 3) >= 0.1 || o_.mandatiChiusi;
        if (!m.tenuto) {
            // Its flows leave the list; the seed sign keeps what it received.
            e_.flussi.truncate(cur_.primoFlusso);
            e_.mandati.push_back(m);
            return;
        }
        if (cur_.aperturaPendente && haPosizionePrima())
            apertura();   // held before the start, no unit row in the period

        const bool n = o_.netto;
        m.investitoEffettivo = n ? m.versatoNetto + m.trasferitoPNetto + m.trasferitoNNetto - m.prelevatoLordo
                                 : m.versatoLordo + m.trasferitoPLordo + m.trasferitoNLordo - m.prelevatoNetto;
        const double versato = n ? m.versatoNetto : m.versatoLordo;
        const double prelevato = n ? m.prelevatoNetto : m.prelevatoLordo;
        const double trasfP = n ? m.trasferitoPNetto : m.trasferitoPLordo;
        const double trasfN = n ? m.trasferitoNNetto : m.trasferitoNLordo;
        TotaliTir& t = e_.totali;
        t.versato += versato;
        t.prelevato += prelevato;
        t.trasferitoP += trasfP;
        t.trasferitoN += trasfN;
        m.baseCalcoloPerc = versato + (trasfP + trasfN > 0 ? trasfP + trasfN : 0);
        m.saldo = arrotonda(m.saldo, 2);
        m.plusMinus = m.saldo - m.saldoIniziale - m.investitoEffettivo;
        t.altro += m.cedole;
        t.valore += m.saldo;
        t.saldo += m.saldoIniziale;
        t.riferimento += m.investitoEffettivo + m.saldoIniziale;
        t.base += m.baseCalcoloPerc + m.saldoIniziale;
        if (m.quote != 0) {
            e_.segno = segnoArrotondato6(m.plusMinus);
            e_.flussi.add(-m.saldo, static_cast<double>(dataVal_) - m.origine + 1);
        }
        e_.mandati.push_back(m);
    }

private:
    bool haPosizionePrima() const
    {
        return arrotonda(cur_.m.quotePrima, 3) != 0 || cur_.m.sommaPlusMinusPrima != 0;
    }

    // Opening value: the units held before the start at the previous day's
    // (or the start day's) unit value, plus the earlier plus/minus amounts.
    void apertura()
    {
        MandatoValutato& m = cur_.m;
        const int d0 = inizio_ - 1 + o_.saldoIniOggi;
        double v = m.quotePrima * ValoreIndiceProdotto(m.prodotto, d0, cache_) + m.sommaPlusMinusPrima;
        if (m.moneta != o_.codEuro) {
            const double r = CambioAllaData(m.moneta, d0);
            if (r > 0)
                v /= r;
        }
        v = arrotonda(v, 2);
        m.saldoIniziale = v;
        e_.segno = segnoArrotondato6(v);
        e_.flussi.add(v, 1);
    }

    const OpzioniValutazione& o_;
    int inizio_;
    int dataVal_;
    EsitoValutazione& e_;
    ProdottiCache* cache_;
    Mandato cur_;
    bool attivo_ = false;
};

// The client's mandates that have movements to value, in code order. They
// are chosen with IN: a mandate with several holder rows comes once.
QString sqlMandati(const OpzioniValutazione& o, bool filtro)
{
    QString sql = QStringLiteral(
        "SELECT Mandati.ManMandato, Mandati.ManProdotto, TabProdotti.Moneta"
        " FROM Mandati INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
        " WHERE TabProdotti.BuoniCattivi > '0'");
    if (filtro)
        sql += QStringLiteral(" AND TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
    sql += QStringLiteral(" AND Mandati.ManMandato IN (SELECT CoMandato FROM Cointestatari WHERE ");
    sql += o.cointestazioni ? QStringLiteral("CoCliente = ?") : QStringLiteral("CoCliente = ? AND CoIntestato < 1");
    sql += QStringLiteral(" UNION SELECT CoMandato FROM Cointestatari WHERE CoIntestato = ?)");
    sql += QStringLiteral(" ORDER BY Mandati.ManMandato");
    return sql;
}

// The movements of one mandate up to the valuation date, in date order.
// Ties on the day are put in code order by the reader (Movimenti below).
QString sqlMovimenti(const OpzioniValutazione& o)
{
    return QStringLiteral(
        "SELECT %1.MovData, %1.MovCodice, %1.MovImporto, %1.MovQuote, %1.MovSpese, %1.MovCommissioni,"
        " %1.MovCausale FROM %1"
        " WHERE %1.MovMandato = ? AND %1.MovData <= ?"
        " ORDER BY %1.MovData").arg(o.tabMovimenti);
}

struct FattiCausale {
    char segno = 0;
    char tipo = 0;
    int azione = 0;
};

// The causal codes, read once per valuation rather than joined to every
// movement. Codes match as the column compares them (NOCASE: ASCII letters
// without regard to case, every other byte exactly); a movement whose code
// is not in the table is not read, as with the join.
class Causali
{
public:
    explicit Causali(Database& d)
    {
        LetturaVeloce q(d, QStringLiteral("SELECT Codice, Segno, Tipo, Azione FROM TabCausali"),
                        LetturaVeloce::Conservata::Si);
        while (q.next()) {
            if (q.isNull(0))
                continue;
            piega(q.bytes(0), buf_);
            m_.emplace(buf_, FattiCausale{q.firstChar(1), q.firstChar(2), q.integer(3)});
        }
        if (!q.ok())
            throw ErroreDati(q.error());
    }
    const FattiCausale* trova(QByteArrayView codice)
    {
        piega(codice, buf_);
        const auto it = m_.find(buf_);
        return it == m_.end() ? nullptr : &it->second;
    }

private:
    static void piega(QByteArrayView b, std::string& out)
    {
        out.assign(b.data() ? b.data() : "", size_t(b.size()));
        for (char& c : out)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
    }
    std::unordered_map<std::string, FattiCausale> m_;
    std::string buf_;
};

struct RigaMovimento {
    double data;
    qint64 codice;
    double importo, quote, spese, commissioni;
    FattiCausale causale;
};

// Reads the movements of one mandate into `righe`, in day and code order.
void leggiMovimenti(const QString& sql, const QString& mandato, int dataValutazione, Causali& causali,
                    std::vector<RigaMovimento>& righe)
{
    righe.clear();
    LetturaVeloce q(db(), sql, LetturaVeloce::Conservata::Si);
    q.bind(0, mandato);
    q.bind(1, dataValutazione);
    while (q.next()) {
        if (q.isNull(6))
            continue;
        const FattiCausale* c = causali.trova(q.bytes(6));
        if (!c)
            continue;
        righe.push_back(RigaMovimento{q.real(0),
                                      q.isNull(1) ? std::numeric_limits<qint64>::min() : q.int64(1),
                                      q.real(2), q.real(3), q.real(4), q.real(5), *c});
    }
    if (!q.ok())
        throw ErroreDati(q.error());
    // The rows come in day order; movements of the same day go in code
    // order (an insertion sort: only the ties move).
    for (size_t i = 1; i < righe.size(); ++i) {
        for (size_t j = i; j > 0 && righe[j - 1].data == righe[j].data && righe[j - 1].codice > righe[j].codice; --j)
            std::swap(righe[j - 1], righe[j]);
    }
}

} // namespace

EsitoValutazione valutaCliente(int inizio, int dataValutazione, const OpzioniValutazione& o, ProdottiCache* cache)
{
    EsitoValutazione e;
    e.segno = o.segnoIniziale;
    if (o.cliente == 0)
        return e;
    ProdottiCache locale;
    if (!cache)
        cache = &locale;
    try {
        if (!nomeTabellaValido(o.tabMovimenti))
            throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(o.tabMovimenti));
        const int primo = dataPrimoMovimento(o.cliente, o.cointestazioni, o.tabMovimenti, o.filtroTipoEC, false);
        if (inizio < primo)
            inizio = primo;

        // Never value after the latest priced day (the last unit value on or
        // before today), except up to the screens' date-to.
        const int oggi = oggiGiorno();
        const int prezzato = UltimaDataIndici(oggi).value_or(oggi);
        if (dataValutazione > prezzato) {
            dataValutazione = prezzato;
            if (o.dataA > dataValutazione)
                dataValutazione = o.dataA;
        }
        e.dataInizio = inizio;
        e.dataValutazione = dataValutazione;

        // One read transaction for the whole valuation: every statement sees
        // the same data and the files are locked once, not per look-up.
        Transaction tr(db());
        const bool filtro = !tipoECTutti(o.filtroTipoEC);
        using C = LetturaVeloce::Conservata;
        LetturaVeloce man(db(), sqlMandati(o, filtro), C::Si);
        int i = 0;
        if (filtro)
            man.bind(i++, o.filtroTipoEC.trimmed());
        man.bind(i++, o.cliente);
        man.bind(i++, o.cliente);
        const QString testoMovimenti = sqlMovimenti(o);

        Walker w(o, inizio, dataValutazione, e, cache);
        Causali causali(db());
        std::vector<RigaMovimento> righe;
        while (man.next()) {
            const QString mandato = man.text(0);
            leggiMovimenti(testoMovimenti, mandato, dataValutazione, causali, righe);
            if (righe.empty())
                continue;
            e.righe += int(righe.size());
            w.inizia(mandato, man.text(1));
            w.moneta(man.text(2));
            for (const RigaMovimento& r : righe)
                w.riga(static_cast<int>(r.data), r.importo, r.quote, r.spese, r.commissioni,
                       QLatin1Char(r.causale.segno), QLatin1Char(r.causale.tipo), r.causale.azione);
            w.chiudi();
        }
        if (!man.ok())
            throw ErroreDati(man.error());
        if (tr.active() && !tr.commit())   // zero unit values deleted on the way
            throw ErroreDati(db().lastError());
        if (e.righe > 0)
            e.tir = CalcolaTirMandato(e.flussi, e.segno);
    } catch (const ErroreDati& err) {
        EsitoValutazione fallita;
        fallita.ok = false;
        fallita.errore = err.testo();
        fallita.segno = o.segnoIniziale;
        return fallita;
    }
    return e;
}

namespace {
FlussiTir& flussiGlobali()
{
    static FlussiTir f;
    return f;
}
} // namespace

const FlussiTir& flussiTirCliente()
{
    return flussiGlobali();
}

double CalcolaTirCliente(int inizio, int dataValutazione, int tipoEC)
{
    statoServizi().gdTirVersato = statoServizi().gdTirPrelevato = statoServizi().gdTirTrasferitoP = statoServizi().gdTirTrasferitoN = 0;
    statoServizi().gdTirSaldo = statoServizi().gdTirValore = statoServizi().gdTirRiferimento = statoServizi().gdTirBase = statoServizi().gdTirAltro = 0;
    if (sessione().glCliCodice == 0)
        return 0;
    // An index outside 0..15 is the caller's mistake; it fails before any
    // data is read.
    const OpzioniValutazione o = OpzioniValutazione::daGlobali(tipoEC);
    flussiGlobali().clear();

    EsitoValutazione e = valutaCliente(inizio, dataValutazione, o);
    if (!e.ok) {
        MsgBox(e.errore, vbOKOnly);
        return 0;
    }
    if (e.righe == 0)
        return 0;
    if (statoServizi().giTirStato == 0)
        statoServizi().giTirStato = e.righe;
    statoServizi().giTirSegno = e.segno;
    statoServizi().gdTirVersato = e.totali.versato;
    statoServizi().gdTirPrelevato = e.totali.prelevato;
    statoServizi().gdTirTrasferitoP = e.totali.trasferitoP;
    statoServizi().gdTirTrasferitoN = e.totali.trasferitoN;
    statoServizi().gdTirSaldo = e.totali.saldo;
    statoServizi().gdTirValore = e.totali.valore;
    statoServizi().gdTirRiferimento = e.totali.riferimento;
    statoServizi().gdTirBase = e.totali.base;
    statoServizi().gdTirAltro = e.totali.altro;
    flussiGlobali() = std::move(e.flussi);
    return e.tir;
}

} // namespace vestra
