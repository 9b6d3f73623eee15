#include "services/SaldiIniziali.h"

#include <QVector>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "core/lookups/MovimentiCliente.h"
#include "core/lookups/QueryCached.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "services/Mandati.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

const QString kErroreApertura = QStringLiteral("ERRORE IN APERTURA MOVIMENTI TEMPORANEI");
const QString kErroreAggiornamento = QStringLiteral("ERRORE IN AGGIORNAMENTO SALDO CLIENTE");
const QString kErroreCopia = QStringLiteral("ERRORE NELLA GENERAZIONE DEL TRANSITORIO: ");

double r2(double x) { return roundByFormat(x, 2); }
double r3(double x) { return roundByFormat(x, 3); }

EsitoSaldiIniziali errore(EsitoSaldiIniziali::Errore tipo, const QString& causa)
{
    EsitoSaldiIniziali e;
    e.errore = tipo;
    e.causa = causa;
    switch (tipo) {
    case EsitoSaldiIniziali::Errore::Apertura:
        e.messaggio = kErroreApertura + QLatin1Char('\n') + causa;
        break;
    case EsitoSaldiIniziali::Errore::Aggiornamento:
        e.messaggio = kErroreAggiornamento + QLatin1Char('\n') + QStringLiteral("Errore: ") + causa;
        break;
    case EsitoSaldiIniziali::Errore::Copia:
    case EsitoSaldiIniziali::Errore::Nessuno:
        e.messaggio = causa;
        break;
    }
    return e;
}

// What the walk gathers for one mandate from its movements before the
// cut-off day.
struct Posizione {
    QString codice;            // as stored
    QString mandato;           // trimmed, as written
    QString prodotto;
    QString moneta;
    double quote = 0;          // signed units
    double quotePlusMinus = 0; // signed units of the plus/minus movements
    double importi = 0;        // signed amounts of causal type "X"
    double cedole = 0;         // signed amounts of causal type "Y"
    // What was put in the mandate, as the situation sums its effective
    // investment: the value of a fund valued by amount.
    ImportiMandato investiti;
    PianoCedole piano;
};

// One synthetic row as it is appended.
struct Riga {
    QString causale;
    double importo = 0, indice = 0, quote = 0, importoMon = 0, indiceMon = 0, cambio = 0;
    double spese = 0;
    QString monetaInd;
    QString tipo;
};

// The causal codes, read once per call rather than joined to every
// movement. Codes match as the column compares them (ASCII letters without
// regard to case); a movement whose causal is not in the table is not read,
// as with a join.
class Causali
{
public:
    struct Fatti {
        double verso = 0;        // +1 for "+", -1 for "-", 0 otherwise
        double versoPrimo = 0;   // the same by the sign's first character
        char tipo = 0;           // 'X', 'Y', 'R' or 0 for any other type
        char lettera = 0;        // the type's first character, whatever it is
        int azione = 0;
        bool plus = false;       // the code is the plus causal
        bool minus = false;      // the code is the minus causal
    };

    Causali(const OpzioniSaldiIniziali& o)
    {
        LetturaVeloce q(db(), QStringLiteral("SELECT Codice, Segno, Tipo, Azione FROM TabCausali"),
                        LetturaVeloce::Conservata::Si);
        while (q.next()) {
            if (q.isNull(0))
                continue;
            Fatti f;
            const QByteArrayView segno = q.bytes(1);
            f.verso = segno == "+" ? 1.0 : segno == "-" ? -1.0 : 0.0;
            const char s0 = segno.isEmpty() ? 0 : segno.at(0);
            f.versoPrimo = s0 == '+' ? 1.0 : s0 == '-' ? -1.0 : 0.0;
            const QByteArrayView tipo = q.bytes(2);
            if (tipo == "X" || tipo == "Y" || tipo == "R")
                f.tipo = tipo.at(0);
            f.lettera = tipo.isEmpty() ? 0 : tipo.at(0);
            f.azione = q.integer(3) & 0xFF;
            const QString codice = q.text(0);
            f.plus = codice == o.cauPlus;
            f.minus = codice == o.cauMinus;
            m_.emplace(piega(q.bytes(0)), f);
        }
        if (!q.ok())
            throw ErroreDati(q.error());
    }
    const Fatti* trova(QByteArrayView codice)
    {
        const auto it = m_.find(piega(codice));
        return it == m_.end() ? nullptr : &it->second;
    }

private:
    const std::string& piega(QByteArrayView b)
    {
        chiaveNoCase(b, buf_);
        return buf_;
    }
    std::unordered_map<std::string, Fatti> m_;
    std::string buf_;
};

// The client's mandates (with their product, currency and coupon schedule)
// in the order of their codes. Each mandate is chosen once however many
// holder rows name the client: the holders are a subquery, not a join. A
// team's copy takes the mandates of its period's movements (mandatiSquadra):
// a mandate held jointly under another holder, whose movements it copies,
// opens with its position too.
QVector<Posizione> leggiMandati(const OpzioniSaldiIniziali& o, bool cointestati, const QString& filtro)
{
    QString sql = QStringLiteral(
        "SELECT Mandati.ManMandato, TabProdotti.Codice, TabProdotti.Moneta, Mandati.ManTipo, Mandati.ManRata,"
        " Mandati.ManRataImp, Mandati.ManPeriodo, Mandati.ManTipoPeriodo"
        " FROM Mandati INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto WHERE ");
    QVariantList titolari{o.cliente};
    if (o.squadra > 0) {
        const MandatiSquadra m =
            mandatiSquadra(QStringLiteral("Mandati.ManMandato"), o.cliente, o.squadra, cointestati);
        sql += m.sql;
        titolari = m.valori;
    } else if (cointestati) {
        sql += QStringLiteral(
            "Mandati.ManMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?"
            " UNION SELECT CoMandato FROM Cointestatari WHERE CoIntestato = ?)");
        titolari << o.cliente;
    } else {
        sql += QStringLiteral(
            "Mandati.ManMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? AND CoIntestato < 1)");
    }
    const bool conFiltro = !tipoECTutti(filtro);
    if (conFiltro)
        sql += QStringLiteral(" AND TabProdotti.Categoria IN (SELECT Categoria FROM TabTipoEC WHERE Codice = ?)");
    sql += QStringLiteral(" ORDER BY Mandati.ManMandato");

    LetturaVeloce q(db(), sql, LetturaVeloce::Conservata::Si);
    if (!q.ok())
        throw ErroreDati(q.error());
    int i = 0;
    for (const QVariant& v : titolari)
        q.bindValue(i++, v);
    if (conFiltro)
        q.bind(i++, filtro);

    // Texts read as the program always read them: a missing one is a blank.
    auto testo = [&q](int c) { return q.isNull(c) ? QStringLiteral(" ") : q.text(c); };
    auto numero = [&q](int c) { return q.isNumber(c) ? q.real(c) : ValoreNumerico(q.value(c)); };
    QVector<Posizione> mandati;
    while (q.next()) {
        Posizione p;
        p.codice = q.text(0);
        p.mandato = p.codice.trimmed();
        p.prodotto = testo(1);
        p.moneta = testo(2);
        p.piano.tipo = testo(3).trimmed();
        p.piano.rata = int(numero(4));
        p.piano.rataImp = numero(5);
        p.piano.periodo = int(numero(6));
        p.piano.tipoPeriodo = int(numero(7));
        mandati.append(p);
    }
    if (!q.ok())
        throw ErroreDati(q.error());
    return mandati;
}

// The movement's share of what was put in the mandate, as the situation's
// valuation sums it by the causal's sign and type; a coupon of action 91
// lowers the deposits, as it does there.
void sommaInvestito(Posizione& p, const Causali::Fatti& c, double importo, double netto)
{
    const char segno = c.versoPrimo > 0 ? '+' : c.versoPrimo < 0 ? '-' : 0;
    SommaImporti(p.investiti, segno, c.lettera, importo, netto);
    if (segno == '-' && c.lettera == 'Y' && c.azione == 91) {
        p.investiti.versatoLordo -= importo;
        p.investiti.versatoNetto -= importo;
    }
}

// Sums the movements of a mandate dated before the cut-off day. False when
// the mandate has none (it is then not held before the period).
bool sommaMovimenti(Posizione& p, const OpzioniSaldiIniziali& o, int taglio, Causali& causali)
{
    LetturaVeloce q(db(), QStringLiteral(
        "SELECT MovQuote, MovImporto, MovTipo, MovCausale, MovSpese, MovCommissioni FROM %1"
        " WHERE MovMandato = ? AND MovData < ? ORDER BY MovData").arg(o.tabMovimenti),
        LetturaVeloce::Conservata::Si);
    if (!q.ok())
        throw ErroreDati(q.error());
    q.bind(0, p.codice);
    q.bind(1, taglio);
    auto numero = [&q](int c) { return q.isNumber(c) ? q.real(c) : ValoreNumerico(q.value(c)); };

    bool trovato = false;
    while (q.next()) {
        if (q.isNull(3))
            continue;
        const Causali::Fatti* c = causali.trova(q.bytes(3));
        if (!c)
            continue;
        trovato = true;
        const double quote = numero(0);
        const double importo = numero(1);
        const QByteArrayView tipoMov = q.bytes(2);
        char tipo = c->tipo;

        // A plus/minus movement moves only the plus/minus units: it is then
        // handled as a reinvestment, which changes no units of its own.
        if (tipoMov == "M" || (tipoMov == "I" && o.plusMinusUnica)) {
            if (c->plus) {
                p.quotePlusMinus += quote;
                tipo = 'R';
            } else if (c->minus) {
                p.quotePlusMinus -= quote;
                tipo = 'R';
            }
        }
        if (tipo == 'X')
            p.importi += c->verso * importo;
        if (tipo == 'Y')
            p.cedole += c->verso * importo;
        if (tipo != 'R')
            p.quote += c->verso * quote;
        sommaInvestito(p, *c, importo, importo - numero(4) - numero(5));
    }
    if (!q.ok())
        throw ErroreDati(q.error());
    return trovato;
}

QVector<Posizione> leggiPosizioni(const OpzioniSaldiIniziali& o, bool cointestati, int taglio,
                                  const QString& filtro)
{
    QVector<Posizione> posizioni = leggiMandati(o, cointestati, filtro);
    Causali causali(o);
    QVector<Posizione> tenute;
    for (Posizione& p : posizioni)
        if (sommaMovimenti(p, o, taglio, causali))
            tenute.append(p);
    return tenute;
}

double dataUltimoMovimento(const QString& tabMovimenti, const QString& mandato)
{
    QueryCached q(QStringLiteral("SELECT MAX(MovData) FROM %1 WHERE MovMandato = ?").arg(tabMovimenti));
    q.bind(0, mandato).exec();
    if (q.next() && !q.value(0).isNull())
        return q.value(0).toDouble();
    return oggiGiorno();
}

// Appends the synthetic rows, numbering them from the work table's next
// code on (kept here: one look-up per call, the same codes as asking the
// table before every row).
class Scrittore
{
public:
    Scrittore(const QString& tabella, int primoCodice)
        : w_(db(), QStringLiteral(
                       "INSERT INTO %1 (MovCodice, MovMandato, MovData, MovCausale, MovImporto, MovIndice, MovQuote,"
                       " MovSpese, MovCommissioni, MovTipo, MovMonetaImp, MovImportoMon, MovMonetaInd, MovIndiceMon,"
                       " MovIndiceCmb) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?)").arg(tabella),
             ScritturaVeloce::Conservata::Si),
          codice_(primoCodice)
    {
    }
    bool pronto() const { return w_.ok(); }
    QString errore() const { return w_.error(); }
    int righe() const { return righe_; }

    void scrivi(const QString& mandato, int data, const QString& codEuro, const Riga& r)
    {
        int i = 0;
        w_.bind(i++, codice_);
        w_.bind(i++, mandato);
        w_.bind(i++, double(data));
        w_.bind(i++, r.causale);
        w_.bind(i++, r.importo);
        w_.bind(i++, r.indice);
        w_.bind(i++, r.quote);
        w_.bind(i++, r.spese);
        w_.bind(i++, r.tipo);
        w_.bind(i++, codEuro);
        w_.bind(i++, r.importoMon);
        w_.bind(i++, r.monetaInd);
        w_.bind(i++, r.indiceMon);
        w_.bind(i++, r.cambio);
        if (!w_.run())
            throw ErroreDati(w_.error());
        ++codice_;
        ++righe_;
    }

private:
    ScritturaVeloce w_;
    int codice_;
    int righe_ = 0;
};

// The rows of one mandate at the cut-off day (none when nothing is held).
void chiudiPosizione(Posizione p, const OpzioniSaldiIniziali& o, int dataInizio, int dataFine, int taglio,
                     bool cedole, ProdottiCache& prodotti, Scrittore& out)
{
    const int giorno = taglio - 1;
    const double u = ValoreIndiceProdotto(p.prodotto, giorno, &prodotti).valore;

    // The coupon accrued since the latest one, in units. Without a unit
    // value there is nothing to convert it with: it is left out.
    const double a = UltimaCedola(p.mandato, p.piano, dataInizio, dataFine, 0);
    if (a > 0 && u != 0)
        p.quote += r3(a / u);

    // A euro fund at a unit value of exactly 1 (a deposit account, a fund
    // with no unit value stored) is valued by amount, as the valuation
    // values it: it is worth what was put in it, whatever its units, in
    // either view. Its opening row carries the gross value as its amount
    // and the difference from the net one as its charges, so that each
    // view reads its own value; its plus/minus amounts stay inside that
    // value, since the balance of such a fund is its effective investment.
    // Any other fund is worth its units at the unit value, and its
    // plus/minus amounts follow in a row of their own, which the balance
    // adds: so a balance at a date does not depend on the period's start.
    const bool perImporto = p.moneta == o.codEuro && u == 1;
    double valore = 0, valoreNetto = 0;
    auto valuta = [&] {
        valore = (perImporto ? InvestitoEffettivo(p.investiti, false) : p.quote * u) + p.importi;
        valoreNetto = (perImporto ? InvestitoEffettivo(p.investiti, true) : p.quote * u) + p.importi;
        if (cedole) {
            valore -= p.cedole;
            valoreNetto -= p.cedole;
        }
    };
    // Held: units, or for a fund valued by amount a value in either view.
    auto tenuta = [&] {
        valuta();
        return r2(p.quote) != 0 || (perImporto && (r2(valore) != 0 || r2(valoreNetto) != 0));
    };

    if (dataFine > 0 && o.plusMinusUnica) {
        if (dataUltimoMovimento(o.tabMovimenti, p.mandato) < taglio && !tenuta())
            return;
        p.quote -= p.quotePlusMinus;
    } else {
        p.quotePlusMinus = 0;
    }
    if (!tenuta())
        return;
    const double cambio = p.moneta == o.codEuro ? 0.0 : CambioAllaData(p.moneta, giorno).valore;
    auto inEuro = [cambio](double x) { return cambio != 0 ? r2(x / cambio) : r2(x); };
    const double indice = cambio == 0 ? u : r3(u / cambio);

    // A row of units at the cut-off day's unit value and rate.
    auto scriviQuote = [&](const QString& causale, double quote, double valoreMon, const QString& tipo,
                           double spese = 0) {
        Riga r;
        r.causale = causale;
        r.importo = inEuro(valoreMon);
        r.spese = spese;
        r.indice = indice;
        r.quote = r3(quote);
        r.importoMon = valoreMon;
        r.monetaInd = p.moneta;
        r.indiceMon = u;
        r.cambio = cambio;
        r.tipo = tipo;
        out.scrivi(p.mandato, giorno, o.codEuro, r);
    };
    scriviQuote(o.cauSaldoIni, p.quote, valore, QStringLiteral("S"),
                perImporto ? r2(valore) - r2(valoreNetto) : 0);

    if (r2(p.quotePlusMinus) != 0) {
        const double quote = std::fabs(p.quotePlusMinus);
        scriviQuote(p.quotePlusMinus > 0 ? o.cauPlus : o.cauMinus, quote, quote * u, QStringLiteral("M"));
    }

    if (!perImporto && r2(p.importi) != 0) {
        Riga im;
        im.causale = p.importi > 0 ? o.cauPlus : o.cauMinus;
        const double importo = std::fabs(p.importi);
        im.importo = importo;
        im.indice = 1;
        im.quote = importo;
        im.importoMon = importo;
        im.monetaInd = o.codEuro;
        im.indiceMon = 1;
        im.cambio = 1;
        im.tipo = QStringLiteral("M");
        out.scrivi(p.mandato, giorno, o.codEuro, im);
    }
}

} // namespace

OpzioniCopiaMovimenti opzioniCopiaPeriodo(const OpzioniSaldiIniziali& o, int cliente, const QString& tabLavoro,
                                          bool svuota, bool cointestati, int da, int a, int tipoEC)
{
    OpzioniCopiaMovimenti c;
    c.cliente = cliente;
    c.squadra = o.squadra;
    c.tabMovimenti = o.tabMovimenti;
    c.tabLavoro = tabLavoro;
    c.svuotaPrima = svuota;
    c.titolari = cointestati ? RegolaTitolari::Cointestati : RegolaTitolari::Intestatario;
    c.dataDa = da;
    c.dataA = a;
    if (tipoEC < kTipoECTutti)
        c.filtroTipoEC = filtroTipoEC(tipoEC);
    return c;
}

namespace {

// The copy of the period's movements: nothing, or the message of its failure
// (with the engine's reason on a second line).
std::optional<QString> copiaPeriodo(const OpzioniSaldiIniziali& o, bool svuota, bool cointestati, int da, int a,
                                    int tipoEC)
{
    const QString& tabLavoro = o.tabLavoro;
    try {
        const Esito esito =
            copiaMovimentiCliente(opzioniCopiaPeriodo(o, o.cliente, tabLavoro, svuota, cointestati, da, a, tipoEC));
        if (esito.ok)
            return std::nullopt;
        return esito.testo();
    } catch (const ErroreDati& e) {
        return kErroreCopia + tabLavoro + QLatin1Char('\n') + e.testo();
    }
}

// The pension mandates (class "8") the client's own holder rows name, each
// once, in code order, with the units their movements before the start add
// up to. Mandates without such a movement (of a known causal) are left out.
struct PosizioneFondo {
    QString mandato, prodotto;
    double quote = 0;
};

QVector<PosizioneFondo> leggiPosizioniFondi(const OpzioniSaldiIniziali& o, int dataInizio, Causali& causali)
{
    LetturaVeloce m(db(), QStringLiteral(
        "SELECT Mandati.ManMandato, TabProdotti.Codice"
        " FROM Mandati INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
        " WHERE Mandati.ManMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?)"
        " AND TabProdotti.BuoniCattivi = '8' ORDER BY Mandati.ManMandato"), LetturaVeloce::Conservata::Si);
    if (!m.ok())
        throw ErroreDati(m.error());
    m.bind(0, o.cliente);
    QVector<PosizioneFondo> mandati;
    while (m.next())
        mandati.append({m.text(0), m.isNull(1) ? QStringLiteral(" ") : m.text(1), 0});
    if (!m.ok())
        throw ErroreDati(m.error());

    QVector<PosizioneFondo> tenute;
    for (PosizioneFondo& p : mandati) {
        LetturaVeloce q(db(), QStringLiteral("SELECT MovQuote, MovCausale FROM %1"
                                             " WHERE MovMandato = ? AND MovData < ? ORDER BY MovData")
                                  .arg(o.tabMovimenti),
                        LetturaVeloce::Conservata::Si);
        if (!q.ok())
            throw ErroreDati(q.error());
        q.bind(0, p.mandato);
        q.bind(1, dataInizio);
        bool trovato = false;
        while (q.next()) {
            if (q.isNull(1))
                continue;
            const Causali::Fatti* c = causali.trova(q.bytes(1));
            if (!c)
                continue;
            trovato = true;
            if (!q.isNull(0))
                p.quote += c->versoPrimo * (q.isNumber(0) ? q.real(0) : ValoreNumerico(q.value(0)));
        }
        if (!q.ok())
            throw ErroreDati(q.error());
        if (trovato)
            tenute.append(p);
    }
    return tenute;
}

} // namespace

EsitoSaldiIniziali creaSaldiInizialiFondi(const OpzioniSaldiIniziali& o, int dataInizio)
{
    using E = EsitoSaldiIniziali::Errore;
    try {
        if (!nomeTabellaValido(o.tabMovimenti))
            throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(o.tabMovimenti));
        Transaction tr(db());
        if (!tr.active())
            throw ErroreDati(db().lastError());
        Causali causali(o);
        const QVector<PosizioneFondo> posizioni = leggiPosizioniFondi(o, dataInizio, causali);
        // Nothing to write: the level is closed as it is (a rollback would
        // make the connection read the files' tables again).
        if (posizioni.isEmpty()) {
            if (!tr.commit())
                throw ErroreDati(db().lastError());
            return {};
        }
        if (!nomeTabellaValido(o.tabLavoro) || !db().hasTable(o.tabLavoro))
            return errore(E::Apertura, QStringLiteral("Tabella %1 inesistente").arg(o.tabLavoro));

        EsitoSaldiIniziali esito;
        {
            Scrittore out(o.tabLavoro, UltimoCodiceMovimentoLavoro(o.tabLavoro));
            if (!out.pronto())
                return errore(E::Apertura, out.errore());
            ProdottiCache prodotti;
            for (const PosizioneFondo& p : posizioni) {
                const double u = ValoreIndiceProdotto(p.prodotto, dataInizio - 1, &prodotti).valore;
                const double quote = r3(p.quote);
                const double valore = r2(quote * u);
                Riga r;
                r.causale = valore >= 0 ? o.cauSaldoIni : o.cauSaldoIniMeno;
                r.importo = valore;
                r.indice = u;
                r.quote = quote;
                r.importoMon = valore;
                r.monetaInd = o.codEuro;
                r.indiceMon = u;
                r.cambio = 1;
                r.tipo = QStringLiteral("S");
                out.scrivi(p.mandato, dataInizio, o.codEuro, r);
            }
            esito.righe = out.righe();
        }
        if (!tr.commit())
            throw ErroreDati(db().lastError());
        return esito;
    } catch (const ErroreDati& e) {
        return errore(E::Aggiornamento, e.testo());
    }
}

int primoGiornoCopia(int dataInizio, int saldoIniOggi)
{
    return dataInizio + (saldoIniOggi != 0 ? 1 : 0);
}

EsitoSaldiIniziali creaSaldiIniziali(const OpzioniSaldiIniziali& o, bool cointestati, int dataInizio, int dataFine,
                                     int tipoEC, bool cedole)
{
    using E = EsitoSaldiIniziali::Errore;
    const int taglio = primoGiornoCopia(dataInizio, o.saldoIniOggi);
    try {
        if (!nomeTabellaValido(o.tabMovimenti))
            throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(o.tabMovimenti));
        QString filtro;
        if (tipoEC < kTipoECTutti)
            filtro = filtroTipoEC(tipoEC);

        Transaction tr(db());
        if (!tr.active())
            throw ErroreDati(db().lastError());

        const QVector<Posizione> posizioni = leggiPosizioni(o, cointestati, taglio, filtro);
        if (posizioni.isEmpty()) {
            if (!tr.commit())   // nothing written: closed as it is, no rollback
                throw ErroreDati(db().lastError());
            return {};
        }

        if (!nomeTabellaValido(o.tabLavoro) || !db().hasTable(o.tabLavoro))
            return errore(E::Apertura, QStringLiteral("Tabella %1 inesistente").arg(o.tabLavoro));

        EsitoSaldiIniziali esito;
        {
            Scrittore out(o.tabLavoro, UltimoCodiceMovimentoLavoro(o.tabLavoro));
            if (!out.pronto())
                return errore(E::Apertura, out.errore());
            ProdottiCache prodotti;
            for (const Posizione& p : posizioni)
                chiudiPosizione(p, o, dataInizio, dataFine, taglio, cedole, prodotti, out);
            esito.righe = out.righe();
        }
        if (!tr.commit())
            throw ErroreDati(db().lastError());
        return esito;
    } catch (const ErroreDati& e) {
        return errore(E::Aggiornamento, e.testo());
    }
}

EsitoSaldiIniziali preparaMovimentiLavoro(const OpzioniSaldiIniziali& o, bool svuota, bool cointestati, int dataInizio,
                                          int dataFine, int tipoEC, bool cedole)
{
    using E = EsitoSaldiIniziali::Errore;
    Transaction tr(db());
    if (!tr.active())
        return errore(E::Aggiornamento, db().lastError());
    if (const auto fallita = copiaPeriodo(o, svuota, cointestati, primoGiornoCopia(dataInizio, o.saldoIniOggi),
                                          dataFine, tipoEC))
        return errore(E::Copia, *fallita);
    EsitoSaldiIniziali e = creaSaldiIniziali(o, cointestati, dataInizio, dataFine, tipoEC, cedole);
    if (!e.ok())
        return e;
    if (!tr.commit())
        return errore(E::Aggiornamento, db().lastError());
    return e;
}

} // namespace vestra
