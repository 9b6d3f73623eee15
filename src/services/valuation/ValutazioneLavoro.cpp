/*
 * Values a table of movements mandate by mandate in one ordered read, and returns the kept
 * mandates sorted by group, category and code. The entry point loads causal codes and product
 * facts, then drives a single walker: it starts a mandate when the code changes, feeds it the
 * movements, and closes it when the next code or the end arrives. Figures of the mandate in hand
 * are reset at each start, while class totals, switch totals and warnings build up in the shared
 * result. A data failure travels as an exception and ends as a result with ok false.
 */
#include "services/valuation/ValutazioneLavoro.h"

#include <QHash>
#include <algorithm>
#include <optional>

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "services/Liste.h"

namespace vestra {

namespace {

// The mandates of the copy with their product: one row per mandate whose
// code and product are in the master tables (the others are not valued).
QString sqlMandatiLavoro(const QString& t)
{
    // The caller reads these columns by position, so their order must stay in step with it.
    return QStringLiteral(
        "SELECT m.MovMandato, Mandati.ManChiuso, TabProdotti.Codice, TabProdotti.Descrizione,"
        " TabProdotti.BuoniCattivi, TabProdotti.Moneta, TabProdotti.Categoria, TabProdotti.Gruppo, TabProdotti.Gruppo2"
        " FROM (SELECT DISTINCT MovMandato FROM %1) AS m"
        " INNER JOIN Mandati ON Mandati.ManMandato = m.MovMandato"
        " INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto").arg(t);
}

// The copy's rows, each mandate's rows together by day and code (the
// copy's index by mandate and day serves it).
QString sqlMovimentiLavoro(const QString& t)
{
    return QStringLiteral(
        "SELECT MovMandato, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, MovCausale, MovTipo"
        " FROM %1 WHERE MovMandato IS NOT NULL ORDER BY MovMandato, MovData, MovCodice").arg(t);
}

// The causal codes, read once: a movement whose code is not in the table
// is not valued, as with a join. Codes compare without regard to case
// (ASCII letters), as the column does.
class CausaliLavoro
{
public:
    // A zero sign matches neither '+' nor '-', so a movement whose causal has an empty sign moves
    // no sums, units or flows.
    struct Fatti {
        char segno = 0, tipo = 0;
        int azione = 0;
    };
    // Must finish before the walk, because trova hands out pointers into voci_ that a later
    // push_back could invalidate. Codes equal but for case keep the first row read. Azione is cut
    // to its low byte: 347 would become 91.
    void leggi()
    {
        LetturaVeloce q(db(), QStringLiteral("SELECT Codice, Segno, Tipo, Azione FROM TabCausali"));
        while (q.next()) {
            if (q.isNull(0))
                continue;
            const QByteArray codice = q.bytes(0).toByteArray();
            if (!trova(codice))
                voci_.push_back({codice, Fatti{primoByte(q.bytes(1)), primoByte(q.bytes(2)), q.integer(3) & 0xFF}});
        }
        if (!q.ok())
            throw ErroreDati(q.error());
    }
    // Returns null for an unknown code, which makes the caller skip the movement.
    const Fatti* trova(QByteArrayView codice) const
    {
        for (const auto& [c, f] : voci_)
            if (c.size() == codice.size() && qstrnicmp(c.constData(), codice.data(), c.size()) == 0)
                return &f;
        return nullptr;
    }

private:
    static char primoByte(QByteArrayView b) { return b.isEmpty() ? 0 : b[0]; }
    std::vector<std::pair<QByteArray, Fatti>> voci_;
};

struct FattiMandatoLavoro {
    QString prodotto, descrizione, classe, categoria, moneta, gruppo;
    QString gruppoIntero;   // the whole group field: the rows' order
    bool chiuso = false;
};

char primo(QByteArrayView b) { return b.isEmpty() ? 0 : b[0]; }

// The mandate being walked and its accumulators.
struct Corrente {
    MandatoValutato m;
    double quote = 0;
    double switchL = 0, switchN = 0;
    // The last two actions are kept so that chiudi still recognises a total liquidation when one
    // more movement follows it.
    int azioneUltima = 0, azionePenultima = 0;
    bool haOrigine = false;
    FlussiTir flussi;
};

class Passata
{
public:
    // Options, cache, result and hooks are held by reference or pointer, so they must outlive the
    // walk.
    Passata(int dataDa, int dataA, const OpzioniValutazione& o, CacheIndici& indici, EsitoMandatiLavoro& e,
            const GanciValutazione* ganci)
        : dataDa_(dataDa), dataA_(dataA), o_(o), r_(o.mandati), indici_(indici), e_(e), ganci_(ganci) {}

    void inizia(const QString& mandato, const QString& prodotto, const QString& descrizione, const QString& classe,
                const QString& categoria, bool chiuso)
    {
        // Clears every accumulator, and also replaces the mandate that chiudi may have moved out.
        c_ = Corrente();
        c_.m.mandato = mandato;
        c_.m.prodotto = prodotto;
        c_.m.descrizione = descrizione;
        c_.m.classe = classe;
        c_.m.categoria = categoria;
        c_.m.chiuso = chiuso;
        c_.m.indice = indici_.valore(prodotto, dataA_).valore;
    }

    // Adds one movement to the mandate in hand. The last day and last actions are recorded before
    // any filter, so movements that change no amount still count for the closing rules in chiudi.
    void riga(const MovimentoLavoro& mv, double quote, double spese, double commissioni, const QString& moneta,
              const QString& gruppo, bool saldoIniziale)
    {
        MandatoValutato& m = c_.m;
        m.ultimaData = mv.data;
        c_.azionePenultima = c_.azioneUltima;
        c_.azioneUltima = mv.azione;
        m.gruppo = gruppo;
        m.moneta = moneta;
        const double importo = mv.importo;
        const double netto = importo - spese - commissioni;
        if (r_.quoteLireImporto && moneta == o_.indici.codLire)
            quote = importo;
        if (saldoIniziale) {
            // In the view: the opening row of a fund valued by amount
            // carries the gross value, and the net one less its charges;
            // its units are that value. A foreign fund keeps the row's
            // units whatever its unit value: its euro amount is at the
            // start day's rate, and taken for units it would be converted
            // again at the valuation day's, so the balance would follow
            // the period's start.
            m.saldoIniziale += o_.netto ? netto : importo;
            // The unit value is taken at the row's own day, not at the valuation day. The cheap
            // tests come first, so the look-up happens only when the units could change.
            if (quote != importo && moneta == o_.indici.codEuro
                && ValutatoPerImporto(indici_.valore(m.prodotto, mv.data).valore, true))
                quote = importo;
        }
        // Called before the filters on sign and type, so the hook also receives movements that the
        // sums below ignore.
        if (ganci_ && ganci_->movimento)
            ganci_->movimento(mv);
        if (!c_.haOrigine) {
            c_.haOrigine = true;
            m.origine = mv.data;
        }
        // The origin is the first movement fed in, whatever its type, and counts as day 1. With an
        // origin of 45000, a movement on day 45030 falls on day 31.
        const double giorno = double(mv.data) - m.origine + 1;
        const bool piu = mv.segno == '+';
        const bool meno = mv.segno == '-';
        if (!piu && !meno)
            return;
        const char t = mv.tipo;
        if (t == 'R')
            return;
        // An amount-only movement: it changes neither units nor flows, and chiudi adds the sum to
        // the balance after converting it.
        if (t == 'X') {
            const double v = r_.sommaXPerVista && o_.netto ? netto : importo;
            m.sommaPlusMinus += piu ? v : -v;
            return;
        }
        // Only the '-' sign counts here, and no flow is recorded. With action 91 the amount also
        // lowers the deposits of both views: a coupon of 50 gives cedole -50 and an effective
        // investment 50 lower.
        if (t == 'Y') {
            if (meno) {
                m.cedole -= importo;
                if (mv.azione == 91) {
                    m.versatoLordo -= importo;
                    m.versatoNetto -= importo;
                }
            }
            return;
        }
        // Types that SommaImporti does not sort into deposits, withdrawals or transfers still move
        // units and flows below.
        SommaImporti(m, mv.segno, t, importo, netto);
        // Switch totals go straight into the result, so they include mandates that chiudi later
        // drops.
        if (t == 'S') {
            e_.switchLordo += piu ? importo : -importo;
            e_.switchNetto += piu ? netto : -netto;
        }
        if (piu) {
            c_.quote += quote;
            m.quoteAcquistate += quote;
            // Money entering the mandate is a positive flow and money leaving it a negative one,
            // in the chosen view.
            c_.flussi.add(o_.netto ? netto : importo, giorno);
        } else {
            c_.quote -= quote;
            c_.flussi.add(o_.netto ? -netto : -importo, giorno);
        }
    }

    // Turns the accumulators into balance, average cost and rate, and appends the mandate to the
    // result only if it is kept. The investment must be computed first, because ValoreQuote may
    // return it as the balance.
    void chiudi()
    {
        MandatoValutato& m = c_.m;
        const bool n = o_.netto;
        m.investitoEffettivo = InvestitoEffettivo(m, n);
        m.baseCalcoloPerc = n ? m.versatoNetto + m.trasferitoPNetto : m.versatoLordo + m.trasferitoPLordo;

        bool quotato = false, liquidato = false;
        if (!r_.quotati.isEmpty() && r_.quotati.contains(m.prodotto + QLatin1Char('|'))) {
            quotato = true;
            liquidato = AzioneLiquidazioneTotale(c_.azioneUltima) || AzioneLiquidazioneTotale(c_.azionePenultima);
        }
        bool quotatoAperto = quotato && !liquidato;

        m.quote = c_.quote;
        const bool euro = m.moneta == o_.indici.codEuro;
        double saldo = ValoreQuote(m.quote, m.indice, m.investitoEffettivo, euro);
        double convertite = m.quote;
        double x = m.sommaPlusMinus;
        if (!euro) {
            // Balance, units and amount-only sum are divided by the same rate: at 1.25, 100 units
            // worth 1000 become 80 units worth 800. A rate of zero or less leaves them undivided.
            // The raw sommaPlusMinus stays unconverted; sommaX holds the converted one.
            const double cambio = indici_.cambio(m.moneta, dataA_).valore;
            if (cambio > 0) {
                x /= cambio;
                saldo /= cambio;
                convertite /= cambio;
            }
        }
        // After a total liquidation of a listed product, a remainder up to 0.01, or a negative
        // one, counts as nothing: 0.008 becomes 0. Other balances are simply rounded to cents.
        if (liquidato) {
            saldo = roundByFormat(saldo + x, 3);
            if (saldo <= 0.01)
                saldo = 0;
        } else {
            saldo = roundByFormat(saldo + x, 2);
        }

        bool mostraChiusi = r_.mostraChiusi;
        // Overrides the request to show closed mandates for those with no balance whose last
        // movement is not after the start day.
        if (r_.chiusiPrima == 1 && saldo <= 0 && m.ultimaData <= dataDa_)
            mostraChiusi = false;
        // A closed mandate is valued like any other: while it holds units it
        // is listed and counted (the grid marks it closed), as the check and
        // the limits count it; with nothing held it goes, even when listed.
        if (m.chiuso)
            quotatoAperto = false;
        if (r_.chiusiSe0 != 0)
            quotatoAperto = false;
        m.sommaX = x;
        m.quoteConvertite = convertite;
        m.saldo = saldo;
        // A zero balance survives only through the two flags settled above. A dropped mandate adds
        // nothing to class totals, coupons or warnings.
        m.tenuto = saldo > 0 || mostraChiusi || quotatoAperto;
        if (!m.tenuto)
            return;

        double costo = 0;
        // Either the calculation base over the units bought, or the effective investment over the
        // converted units held: 1000 over 80 units gives 12.5. Nearly empty mandates use the first
        // form, which avoids dividing by almost nothing. A negative cost becomes 0, and a unit
        // value of 1 forces a cost of 1.
        if (r_.cmMovPos || convertite < 0.1) {
            if (m.quoteAcquistate > 0)
                costo = m.baseCalcoloPerc / m.quoteAcquistate;
        } else if (convertite > 0.1) {
            costo = m.investitoEffettivo / convertite;
        }
        if (costo < 0)
            costo = 0;
        if (m.indice == 1)
            costo = 1;
        m.costoMedio = costo;

        // Text comparison: the class "0", also given to products without one, stays out of the
        // class totals.
        if (m.classe > QLatin1String("0")) {
            e_.saldoClassi += saldo;
            e_.saldoInizialeClassi += m.saldoIniziale;
        }
        e_.cedoleTotali += m.cedole;
        if (m.indice == 0)
            e_.avvisi.push_back({AvvisoMandato::Tipo::IndiceZero, m.mandato});

        const int segno = segnoArrotondato6(saldo - m.investitoEffettivo);
        // The balance closes the flows as if withdrawn at the valuation date. A deposit of 1000 on
        // day 1 worth 1100 after 365 days gives +1000 on day 1 and -1100 on day 366.
        if (roundByFormat(saldo, 3) != 0)
            c_.flussi.add(-saldo, double(dataA_) - m.origine + 1);
        bool fallito = false;
        m.tir = CalcolaTirMandato(c_.flussi, segno, nullptr, r_.tir, &fallito);
        // A failed search does not stop the valuation: the mandate is kept with a rate of 100 and
        // a warning.
        if (fallito) {
            m.tir = 100;
            e_.avvisi.push_back({AvvisoMandato::Tipo::TirOltreCento, m.mandato});
        }
        // Must come before the move below, which empties m. The hook therefore sees kept mandates
        // in reading order, not in the final sorted order.
        if (ganci_ && ganci_->mandatoTenuto)
            ganci_->mandatoTenuto(m);
        e_.mandati.push_back(std::move(m));
    }

private:
    int dataDa_, dataA_;
    const OpzioniValutazione& o_;
    const RegoleMandati& r_;
    CacheIndici& indici_;
    EsitoMandatiLavoro& e_;
    const GanciValutazione* ganci_;
    Corrente c_;
};

} // namespace

// A euro product with a unit value of exactly 1 is valued by its invested amount; a foreign one
// never is.
bool ValutatoPerImporto(double indice, bool euro)
{
    return euro && indice == 1;
}

// With a euro unit value of 1, an investment of 5000 is worth 5000 whatever the units, or 0 if
// nothing is held. Otherwise 100 units at 12.5 are worth 1250, still in the product's currency.
double ValoreQuote(double quote, double indice, double investito, bool euro)
{
    if (ValutatoPerImporto(indice, euro))
        return MandatoDetenuto(quote, indice, investito, euro) ? investito : 0;
    return quote * indice;
}

// Rounding keeps residues from counting as a holding: an investment of 0.004 or 0.0004 units is
// nothing held.
bool MandatoDetenuto(double quote, double indice, double investito, bool euro)
{
    return ValutatoPerImporto(indice, euro) ? roundByFormat(investito, 2) > 0 : roundByFormat(quote, 3) > 0;
}

// Deposits need '+' with V, withdrawals '-' with P, and transfers T or S with either sign; other
// pairs leave the sums alone. Transfers out are stored negative, so InvestitoEffettivo adds them.
void SommaImporti(ImportiMandato& m, char segno, char tipo, double importo, double netto)
{
    const bool trasferimento = tipo == 'T' || tipo == 'S';
    if (segno == '+') {
        if (tipo == 'V') {
            m.versatoLordo += importo;
            m.versatoNetto += netto;
        } else if (trasferimento) {
            m.trasferitoPLordo += importo;
            m.trasferitoPNetto += netto;
        }
    } else if (segno == '-') {
        if (tipo == 'P') {
            m.prelevatoLordo += importo;
            m.prelevatoNetto += netto;
        } else if (trasferimento) {
            m.trasferitoNLordo -= importo;
            m.trasferitoNNetto -= netto;
        }
    }
}

// Withdrawals enter with the opposite view's figure. A deposit of 1000 (990 net) and a withdrawal
// of 200 (195 net) give 790 in the net view and 805 in the gross one.
double InvestitoEffettivo(const ImportiMandato& m, bool netto)
{
    return netto ? m.versatoNetto + m.trasferitoPNetto + m.trasferitoNNetto - m.prelevatoLordo
                 : m.versatoLordo + m.trasferitoPLordo + m.trasferitoNLordo - m.prelevatoNetto;
}

EsitoMandatiLavoro valutaMandatiLavoro(int dataDa, int dataA, int dataInizioCoperta, const OpzioniValutazione& o,
                                       const GanciValutazione* ganci, CacheIndici* cache)
{
    EsitoMandatiLavoro e;
    e.dataInizioCoperta = dataInizioCoperta;
    // Without a cache from the caller, one is made that lives for this call only.
    std::optional<CacheIndici> propria;
    if (!cache) {
        propria.emplace(o.indici);
        cache = &*propria;
    }
    try {
        // The name is spliced into the SQL text, so it is checked before any query is built.
        if (!nomeTabellaValido(o.tabMovimenti))
            throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(o.tabMovimenti));
        const RegoleMandati& r = o.mandati;
        CausaliLavoro causali;
        causali.leggi();
        // Must not change once the walk starts, since f points into it.
        QHash<QString, FattiMandatoLavoro> fatti;   // by upper-case code
        {
            LetturaVeloce m(db(), sqlMandatiLavoro(o.tabMovimenti));
            while (m.next()) {
                FattiMandatoLavoro f;
                // Any non-blank text in the field marks the mandate closed.
                f.chiuso = !m.text(1).trimmed().isEmpty();
                f.prodotto = m.text(2);
                f.descrizione = m.text(3);
                f.classe = ValoreTesto(m.value(4), QStringLiteral("0"));
                f.moneta = m.text(5);
                f.categoria = m.text(6).trimmed();
                f.gruppoIntero = m.text(r.raggruppamento == 0 ? 7 : 8);
                f.gruppo = ValoreTesto(m.value(r.raggruppamento == 0 ? 7 : 8), QStringLiteral(" ")).left(1);
                fatti.insert(m.text(0).toUpper(), f);
            }
            if (!m.ok())
                throw ErroreDati(m.error());
        }

        const bool conGanci = ganci && ganci->movimento;
        LetturaVeloce q(db(), sqlMovimentiLavoro(o.tabMovimenti));
        Passata p(dataDa, dataA, o, *cache, e, ganci);
        QByteArray corrente;               // the raw code of the mandate in hand
        const FattiMandatoLavoro* f = nullptr;
        std::vector<QString> ordine;       // group of each mandate kept, for the final order
        size_t tenuti = 0;
        // Closes the mandate in hand, if it is a valued one. The grown count shows that it was
        // kept, and its group is then stored so that ordine stays parallel to e.mandati.
        auto chiudi = [&] {
            if (!f)
                return;
            p.chiudi();
            if (e.mandati.size() > tenuti) {
                ordine.push_back(f->gruppoIntero);
                tenuti = e.mandati.size();
            }
        };
        while (q.next()) {
            const QByteArrayView codice = q.bytes(0);
            // Raw bytes are compared without regard to ASCII case, so text is converted only when
            // the code changes. The old mandate is closed first, because chiudi still needs the
            // old f.
            if (f == nullptr || codice.size() != corrente.size()
                || qstrnicmp(codice.data(), corrente.constData(), corrente.size()) != 0) {
                chiudi();
                corrente = codice.toByteArray();
                const QString mandato = QString::fromUtf8(corrente);
                const auto it = fatti.constFind(mandato.toUpper());
                f = it == fatti.constEnd() ? nullptr : &it.value();
                if (f)
                    p.inizia(mandato.trimmed(), f->prodotto, f->descrizione, f->classe, f->categoria, f->chiuso);
            }
            if (!f)
                continue;
            const CausaliLavoro::Fatti* cau = q.isNull(6) ? nullptr : causali.trova(q.bytes(6));
            // A movement without a known causal is skipped entirely: it is not counted in righe
            // and cannot set the mandate's origin.
            if (!cau)
                continue;
            if (q.isNull(1))
                throw ErroreDati(QStringLiteral("Uso non valido di Null (MovData)"));
            MovimentoLavoro mv;
            mv.data = int(q.real(1));
            mv.importo = q.real(2);
            mv.segno = cau->segno;
            mv.tipo = cau->tipo;
            mv.azione = cau->azione;
            // These texts are built only when a hook or the test below reads them, which spares
            // the conversions on ordinary rows.
            if (conGanci || r.plusMinusUnica) {
                mv.mandato = QString::fromUtf8(corrente).trimmed();
                mv.causale = q.text(6);
                mv.prodotto = f->prodotto;
            }
            // Moves the covered start back to the earliest movement that is not one of the two
            // plus/minus causals. With a start of 45000, a deposit on day 44990 makes it 44990.
            if (r.plusMinusUnica && mv.causale != r.cauPlus && mv.causale != r.cauMinus
                && mv.data < e.dataInizioCoperta)
                e.dataInizioCoperta = mv.data;
            const bool saldoIniziale = primo(q.bytes(7)) == 'S';
            p.riga(mv, q.real(3), q.real(4), q.real(5), f->moneta, f->gruppo, saldoIniziale);
            ++e.righe;
        }
        // A failed read also ends the loop, so this check comes before the last mandate is closed
        // on partial data.
        if (!q.ok())
            throw ErroreDati(q.error());
        // No change of code follows the last mandate, so it is closed here.
        chiudi();

        // The mandates by product group, category and code, as the grid
        // lists them.
        std::vector<size_t> indici(e.mandati.size());
        for (size_t i = 0; i < indici.size(); ++i)
            indici[i] = i;
        auto confronta = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); };
        // Positions are sorted instead of mandates, because the group lives in the parallel ordine
        // and both must be read by the same original index.
        std::stable_sort(indici.begin(), indici.end(), [&](size_t a, size_t b) {
            if (const int c = confronta(ordine[a], ordine[b]))
                return c < 0;
            if (const int c = confronta(e.mandati[a].categoria, e.mandati[b].categoria))
                return c < 0;
            return confronta(e.mandati[a].mandato, e.mandati[b].mandato) < 0;
        });
        std::vector<MandatoValutato> ordinati;
        ordinati.reserve(indici.size());
        for (size_t i : indici)
            ordinati.push_back(std::move(e.mandati[i]));
        e.mandati = std::move(ordinati);
    } catch (const ErroreDati& err) {
        // Partial figures are discarded, and the covered start returns to the value passed in.
        EsitoMandatiLavoro fallita;
        fallita.ok = false;
        fallita.errore = err.testo();
        fallita.dataInizioCoperta = dataInizioCoperta;
        return fallita;
    }
    return e;
}

} // namespace vestra
