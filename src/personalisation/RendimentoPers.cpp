#include "personalisation/RendimentoPers.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/util/Format.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

int segnoDi(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// One mandate's running sums while its movements are read: those of the
// period and those before its start.
struct Mandato {
    QString codice, prodotto, moneta;
    double quote = 0, quotePrima = 0;
    ImportiMandato somme, sommePrima;
    int origine = 0;
    bool primaDaAprire = false;   // rows before the start whose opening value is not in the flows yet

    double investimento(bool netto) const { return InvestitoEffettivo(somme, netto); }
};

// The units' value at the day, valued as the situation values a mandate
// (ValoreQuote): a euro fund valued by amount is worth what was put in it.
double valoreAl(const QString& prodotto, const QString& moneta, double quote, double investito, int giorno,
                const QString& euro, AnagraficheCopia& anagrafiche)
{
    double v = ValoreQuote(quote, anagrafiche.valoreIndice(prodotto, giorno), investito, moneta == euro);
    if (moneta != euro) {
        const double cambio = anagrafiche.cambio(moneta, giorno);
        if (cambio > 0)
            v /= cambio;
    }
    return roundByFormat(v, 2);
}

// Whether the mandate holds something at the day, by the rule every output
// follows (a fund valued by amount: what was put in it, whatever its units).
bool detenutoAl(const QString& prodotto, const QString& moneta, double quote, double investito, int giorno,
                const QString& euro, AnagraficheCopia& anagrafiche)
{
    return MandatoDetenuto(quote, anagrafiche.valoreIndice(prodotto, giorno), investito, moneta == euro);
}

// A row as the yields read it: the codes point into the movement and its
// master rows, which outlive it (no copy per row).
struct Riga {
    const QString* mandato = nullptr;
    int data = 0;
    double lordo = 0, netto = 0, quote = 0;
    char16_t segno = 0;   // the causal's sign and type when one character each (CausaleCopia)
    char16_t tipo = 0;
    const QString* prodotto = nullptr;
    const QString* moneta = nullptr;
};

// A mandate's sums start empty at its first row.
Mandato mandatoDi(const Riga& r)
{
    Mandato m;
    m.codice = *r.mandato;
    m.prodotto = *r.prodotto;
    m.moneta = *r.moneta;
    return m;
}

// Sums by type (here a plus/minus amount counts as a deposit or a
// withdrawal).
void somma(ImportiMandato& m, const Riga& r, bool entrata)
{
    const char16_t t = r.tipo;
    if (entrata) {
        if (t == u'X' || t == u'V') {
            m.versatoLordo += r.lordo;
            m.versatoNetto += r.netto;
        } else if (t == u'S' || t == u'T') {
            m.trasferitoPLordo += r.lordo;
            m.trasferitoPNetto += r.netto;
        }
    } else {
        if (t == u'P' || t == u'X') {
            m.prelevatoLordo += r.lordo;
            m.prelevatoNetto += r.netto;
        } else if (t == u'S' || t == u'T') {
            m.trasferitoNLordo -= r.lordo;
            m.trasferitoNNetto -= r.netto;
        }
    }
}

// Sums by type and, unless a reinvestment or a plus/minus amount, a flow.
void movimento(Mandato& m, const Riga& r, bool entrata, bool netto, int giorno, FlussiTir& f)
{
    somma(m.somme, r, entrata);
    const char16_t t = r.tipo;
    if (t != u'R' && t != u'X') {
        const double importo = netto ? r.netto : r.lordo;
        f.add(entrata ? importo : -importo, giorno);
    }
}

} // namespace

RendimentiGruppi RendimentiGruppi::leggi(const OpzioniRendimento& o, const QString* soloGruppo)
{
    if (o.cliente == 0)
        return {};
    AnagraficheCopia anagrafiche;
    return leggi(o, LeggiCopiaLavoro(o.tabLavoro), anagrafiche, soloGruppo);
}

RendimentiGruppi RendimentiGruppi::leggi(const OpzioniRendimento& o, const QVector<MovimentoCopia>& movimenti,
                                         AnagraficheCopia& anagrafiche, const QString* soloGruppo)
{
    RendimentiGruppi out;
    if (o.cliente == 0)
        return out;
    const bool netto = !o.lordoGruppo;
    Mandato m;
    Gruppo* g = nullptr;
    bool aperto = false;
    auto chiudi = [&] {
        const double quote = o.editorLimiti ? roundByFormat(m.quote, 3) : m.quote;
        const double saldo = valoreAl(m.prodotto, m.moneta, quote, m.investimento(netto), o.dataA, o.codEuro,
                                      anagrafiche);
        if (detenutoAl(m.prodotto, m.moneta, m.quote, m.investimento(netto), o.dataA, o.codEuro, anagrafiche)) {
            g->segno = segnoDi(saldo - m.investimento(netto));
            g->flussi.add(-saldo, o.dataA - m.origine + 1);
        }
    };
    // The mandates come in code order, so a group's flows come in the
    // order of its mandates.
    for (const MovimentoCopia& mv : movimenti) {
        const ProdottoCopia* p = anagrafiche.prodottoDelMandato(mv.mandato);
        if (!p || !anagrafiche.gruppoEsiste(p->gruppo))
            continue;
        if (soloGruppo && p->gruppo.compare(*soloGruppo, Qt::CaseInsensitive) != 0)
            continue;
        const CausaleCopia* c = anagrafiche.causale(mv.causale);
        if (!c)
            continue;
        Riga r;
        r.mandato = &mv.mandato;
        r.data = mv.data;
        r.lordo = mv.importo;
        r.quote = mv.quote;
        r.netto = mv.netto();
        r.segno = c->segno1;
        r.tipo = c->tipo1;
        r.prodotto = &p->codice;
        r.moneta = &p->moneta;
        if (!aperto || !stessoMandato(*r.mandato, m.codice)) {
            if (aperto)
                chiudi();
            m = mandatoDi(r);
            g = &out.gruppi_[p->gruppo.toUpper()];
            aperto = true;
        }
        const bool entra = r.segno == u'+';
        const bool esce = o.editorLimiti ? !entra : r.segno == u'-';
        if (entra)
            m.quote += r.quote;
        else if (esce)
            m.quote -= r.quote;
        if (m.origine == 0)
            m.origine = r.data;
        const int giorno = r.data - m.origine + 1;
        // On the check screen a causal that neither adds nor subtracts moves
        // no money here.
        if (entra || esce)
            movimento(m, r, entra, netto, giorno, g->flussi);
    }
    if (aperto)
        chiudi();
    return out;
}

double RendimentiGruppi::risolvi(const QString& gruppo, FlussiRendimento& stato) const
{
    stato.flussi.clear();
    const auto it = gruppi_.constFind(gruppo.toUpper());
    if (it == gruppi_.constEnd())
        return 0;
    stato.flussi = it->flussi;
    if (it->segno)
        stato.segno = *it->segno;
    return CalcolaTirPersonalizzazione(stato.flussi, stato.segno, kEtichettaSilenziosa).tir;
}

double CalcolaTirGruppo(const OpzioniRendimento& o, const QString& gruppo, FlussiRendimento& stato)
{
    if (o.cliente == 0)
        return 0;
    stato.flussi.clear();
    return RendimentiGruppi::leggi(o, &gruppo).risolvi(gruppo, stato);
}

double CalcolaTirPortafoglio(const OpzioniRendimento& o, FlussiRendimento& stato)
{
    AnagraficheCopia anagrafiche;
    return CalcolaTirPortafoglio(o, anagrafiche, stato);
}

double CalcolaTirPortafoglio(const OpzioniRendimento& o, AnagraficheCopia& anagrafiche, FlussiRendimento& stato)
{
    stato.flussi.clear();
    return CalcolaTirPortafoglio(o, LeggiMovimentiPortafoglio(o), anagrafiche, stato);
}

QVector<MovimentoCopia> LeggiMovimentiPortafoglio(const OpzioniRendimento& o)
{
    const QString M = o.tabMovimenti;
    if (!nomeTabellaValido(M))
        throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(M));
    // The movements alone; their mandate, product and causal come from the
    // master rows read once (a movement without them counts nowhere).
    LetturaVeloce q(db(), QStringLiteral(
        "SELECT M.MovMandato, M.MovData, M.MovImporto, M.MovQuote, M.MovSpese, M.MovCommissioni, M.MovCausale"
        " FROM %1 AS M"
        " WHERE M.MovData <= ?"
        " AND M.MovMandato IN (SELECT CoMandato FROM Cointestatari WHERE CoCliente = ? AND CoIntestato < 1)"
        " ORDER BY M.MovMandato, M.MovData").arg(M),
        LetturaVeloce::Conservata::Si);
    if (!q.ok())
        throw ErroreDati(q.error());
    q.bind(0, o.dataA);
    q.bind(1, o.cliente);
    QVector<MovimentoCopia> out;
    LettoreMovimentiCopia lettore;
    while (q.next())
        out << lettore.leggi(q);
    if (!q.ok())
        throw ErroreDati(q.error());
    return out;
}

double CalcolaTirPortafoglio(const OpzioniRendimento& o, const QVector<MovimentoCopia>& movimenti,
                             AnagraficheCopia& anagrafiche, FlussiRendimento& stato)
{
    stato.flussi.clear();
    const bool netto = o.nettoCliente;
    Mandato m;
    bool aperto = false;
    // The value held before the start enters once, on day 1 of the period.
    auto apertura = [&] {
        // Asked at every row of the period: it enters once, and only after
        // rows before the start.
        if (!m.primaDaAprire)
            return;
        m.primaDaAprire = false;
        const double investitoPrima = InvestitoEffettivo(m.sommePrima, netto);
        const double quote = roundByFormat(m.quotePrima, 3);
        if (detenutoAl(m.prodotto, m.moneta, quote, investitoPrima, o.dataDa - 1, o.codEuro, anagrafiche)) {
            const double v = valoreAl(m.prodotto, m.moneta, quote, investitoPrima, o.dataDa - 1, o.codEuro, anagrafiche);
            stato.segno = segnoDi(v);
            m.origine = o.dataDa;
            stato.flussi.add(v, 1);
        }
    };
    auto chiudi = [&] {
        apertura();
        const double quote = roundByFormat(m.quote, 3);
        const double investito = InvestitoEffettivo(m.sommePrima, netto) + m.investimento(netto);
        const double saldo = valoreAl(m.prodotto, m.moneta, quote, investito, o.dataA, o.codEuro, anagrafiche);
        if (detenutoAl(m.prodotto, m.moneta, quote, investito, o.dataA, o.codEuro, anagrafiche)) {
            stato.segno = segnoDi(saldo - m.investimento(netto));
            // At its true day, as the group yield places it: a closing value
            // held at day 365 stood before the deposits of a longer period
            // and gave the portfolio a yield none of its groups had.
            stato.flussi.add(-saldo, o.dataA - m.origine + 1);
        }
    };
    for (const MovimentoCopia& mv : movimenti) {
        const ProdottoCopia* p = anagrafiche.prodottoDelMandato(mv.mandato);
        const CausaleCopia* c = p ? anagrafiche.causale(mv.causale) : nullptr;
        if (!c)
            continue;
        Riga r;
        r.mandato = &mv.mandato;
        r.data = mv.data;
        r.lordo = mv.importo;
        r.quote = mv.quote;
        r.netto = mv.netto();
        r.segno = c->segno1;
        r.tipo = c->tipo1;
        r.prodotto = &p->codice;
        r.moneta = &p->moneta;
        if (!aperto || !stessoMandato(*r.mandato, m.codice)) {
            if (aperto)
                chiudi();
            m = mandatoDi(r);
            aperto = true;
        }
        if (r.segno == u'+')
            m.quote += r.quote;
        else if (r.segno == u'-')
            m.quote -= r.quote;
        if (r.data < o.dataDa) {
            m.quotePrima = m.quote;
            m.primaDaAprire = true;
            if (r.segno == u'+' || r.segno == u'-')
                somma(m.sommePrima, r, r.segno == u'+');
            continue;
        }
        apertura();
        if (m.origine == 0)
            m.origine = r.data;
        const int giorno = r.data - m.origine + 1;
        // A causal that neither adds nor subtracts (a unit adjustment, a
        // coupon of sign N) moves no money: as an outflow it made the
        // portfolio's yield one that neither its groups nor the situation
        // show.
        const bool entra = r.segno == u'+';
        if (entra || r.segno == u'-')
            movimento(m, r, entra, netto, giorno, stato.flussi);
    }
    if (!aperto)
        return 0;
    chiudi();
    return CalcolaTirPersonalizzazione(stato.flussi, stato.segno, kEtichettaSilenziosa).tir;
}

RendimentoPers CalcolaTirPersonalizzazione(FlussiTir& flussi, int segno, const QString& etichetta)
{
    // The check's own judgement of the steps; a failed sum is 100 % with a
    // message for a mandate, a silent 0 for a group or the portfolio.
    VarianteTir variante;
    variante.segnoArrotondato = false;
    variante.segnoSeguito = false;
    variante.sommaZeroAzzera = false;
    RendimentoPers out;
    bool fallito = false;
    out.tir = CalcolaTirMandato(flussi, segno, nullptr, variante, &fallito);
    if (fallito && etichetta != kEtichettaSilenziosa) {
        out.tir = 100;
        out.messaggio = QStringLiteral("MANDATO ") + etichetta + QStringLiteral(": OLTRE IL 100%");
    }
    return out;
}

} // namespace vestra
