#include "situation/TotaliCategoria.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/util/Format.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

// The copy's movements alone, in mandate, day and code order. Their
// mandate's product facts and their causal's facts come from the master
// rows read once per fill (below) instead of four index look-ups per row:
// a row is kept exactly when the joins of the three would give it one
// (every code is unique and compares without regard to ASCII case).
//
// The mandate-and-day index gives the first two keys; the rows of one
// mandate and day (few) are put in code order here. Asking the engine for
// the code order too makes it sort every day's rows on its own, which cost
// more than reading the rows. perCodice asks it all the same: the reading
// falls back on it when a code or a day is not a number.
QString sqlMovimentiTotCat(const QString& t, bool perCodice)
{
    return QStringLiteral(
        "SELECT MovMandato, MovData, MovImporto, MovQuote, MovSpese, MovCommissioni, MovCausale, MovCodice"
        " FROM %1 ORDER BY MovMandato, MovData%2").arg(t, perCodice ? QStringLiteral(", MovCodice") : QString());
}

// The mandates of the copy on a classified product (class above "0"), with
// the product's category, groups and currency; categories missing from
// TabCategorie come with a Null code: the category, class and portfolio
// sets leave them out, the group sets keep them.
QString sqlMandatiTotCat(const QString& t)
{
    return QStringLiteral(
        "SELECT Mandati.ManMandato, TabProdotti.Codice, TabProdotti.Categoria, TabProdotti.Gruppo,"
        " TabProdotti.Gruppo2, TabProdotti.Moneta, TabCategorie.Codice, TabCategorie.Totale"
        " FROM Mandati"
        " INNER JOIN TabProdotti ON TabProdotti.Codice = Mandati.ManProdotto"
        " LEFT JOIN TabCategorie ON TabCategorie.Codice = TabProdotti.Categoria"
        " WHERE TabProdotti.BuoniCattivi > '0' AND Mandati.ManMandato IN (SELECT MovMandato FROM %1)").arg(t);
}

struct FattiMandatoTotCat {
    QString prodotto, categoria, gruppo, gruppo2, moneta, classe;
    bool categoriaNota = false;
};

struct FattiCausaleTotCat {
    char segno = 0, tipo = 0;
    int azione = 0;
};

struct RigaTotCat {
    double data = 0;
    double importo = 0;
    double netto = 0;
    double quote = 0;
    char segno = 0;
    char tipo = 0;
    int azione = 0;
};

// One mandate of the copy: its rows summed and turned into flows as they
// are read, in order (the flows do not depend on the set asked for); its
// closing value, which asks the unit values, once it is asked for.
struct MandatoTotCat {
    QString mandato, prodotto, categoria, classe, gruppo, gruppo2, moneta;
    bool categoriaNota = false;     // its category is in TabCategorie

    double versatoL = 0, versatoN = 0, prelevatoL = 0, prelevatoN = 0;
    double trasfInL = 0, trasfInN = 0, trasfOutL = 0, trasfOutN = 0;
    double quote = 0, soloImporto = 0;
    bool conOrigine = false;
    double origine = 0;             // the first row's day: day 1 of its flows

    bool calcolato = false;
    bool tenuto = false;            // kept: its flows count
    bool conQuote = false;          // holds units: a closing flow and the search's sign
    int segno = 0;
    FlussiTir flussi;

    void aggiungi(const RigaTotCat& r, bool lordoVista);
};

void MandatoTotCat::aggiungi(const RigaTotCat& r, bool lordoVista)
{
    if (!conOrigine) {
        origine = std::floor(r.data);
        conOrigine = true;
    }
    const double giorno = r.data - origine + 1;
    const double valore = lordoVista ? r.importo : r.netto;
    auto flusso = [&](double verso) { flussi.add(verso * valore, giorno); };
    if (r.segno == '+') {
        switch (r.tipo) {
        case 'V': versatoL += r.importo; versatoN += r.netto; quote += r.quote; flusso(1); break;
        case 'P': quote += r.quote; flusso(1); break;
        case 'T': case 'S': trasfInL += r.importo; trasfInN += r.netto; quote += r.quote; flusso(1); break;
        case 'X': soloImporto += r.importo; break;
        case 'Y': case 'R': break;
        default: quote += r.quote; flusso(1); break;
        }
    } else if (r.segno == '-') {
        switch (r.tipo) {
        case 'V': quote -= r.quote; flusso(-1); break;
        case 'P': prelevatoL += r.importo; prelevatoN += r.netto; quote -= r.quote; flusso(-1); break;
        case 'T': case 'S': trasfOutL -= r.importo; trasfOutN -= r.netto; quote -= r.quote; flusso(-1); break;
        case 'X': soloImporto -= r.importo; break;
        case 'Y': case 'R': break;
        default: quote -= r.quote; flusso(-1); break;
        }
        // A coupon paid out of the capital takes its gross amount off
        // the deposits in both views.
        if (r.azione == 91) {
            versatoL -= r.importo;
            versatoN -= r.importo;
        }
    }
}

bool uguali(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The total class of a category: one character, blank read as "0".
QString classeTotale(const QString& c)
{
    const QString t = c.trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

} // namespace

void CambiUsati::svuota()
{
    for (int i = 0; i < kPosti; ++i) {
        monete[i].clear();
        cambi[i] = 0;
    }
    dataMinima = 99999;
}

void CambiUsati::registra(const QString& moneta, const Cambio& cambio)
{
    for (int i = 0; i < kPosti; ++i) {
        if (monete[i].isEmpty()) {
            monete[i] = moneta;
            cambi[i] = cambio.valore;
            if (cambio.data < dataMinima)
                dataMinima = cambio.data;
            return;
        }
        if (uguali(monete[i], moneta))
            return;
    }
}

int CambiUsati::usati() const
{
    int n = 0;
    while (n < kPosti && !monete[n].isEmpty())
        ++n;
    return n;
}

struct TotaliCategoria::Dati {
    OpzioniTotaliCategoria o;
    std::optional<CacheIndici> propria;
    CacheIndici* cache = nullptr;
    bool letto = false;
    int righe = 0;
    int istruzioni = 0;
    int segno = 0;     // the search's start, kept from one set to the next
    std::vector<MandatoTotCat> mandati;
    FlussiTir insieme;   // the flows of the set being rated, kept from one set to the next
    int flussiTotali = 0;   // the copy's flows, a closing one per mandate included

    // Reads the copy's rows into mandati. False, with part read, when the
    // rows of one mandate and day cannot be put in code order here (the
    // caller empties mandati and asks for the engine's order).
    bool leggiMovimenti(const std::unordered_map<std::string, FattiMandatoTotCat>& mandatiNoti,
                        const std::unordered_map<std::string, FattiCausaleTotCat>& causali, bool perCodice);
    void calcolaMandato(MandatoTotCat& m);
};

TotaliCategoria::TotaliCategoria(const OpzioniTotaliCategoria& o, CacheIndici* cache) : d_(std::make_unique<Dati>())
{
    d_->o = o;
    if (cache) {
        d_->cache = cache;
    } else {
        d_->propria.emplace(o.indici);
        d_->cache = &*d_->propria;
    }
}

TotaliCategoria::~TotaliCategoria() = default;

int TotaliCategoria::righeLette() const { return d_->righe; }
int TotaliCategoria::istruzioni() const { return d_->istruzioni; }

void TotaliCategoria::leggi()
{
    Dati& d = *d_;
    if (d.letto)
        return;
    d.mandati.clear();
    d.righe = 0;
    d.flussiTotali = 0;
    if (d.o.cliente == 0) {
        d.letto = true;
        return;
    }
    if (!nomeTabellaValido(d.o.tabMovimenti))
        throw ErroreDati(QStringLiteral("NOME TABELLA MOVIMENTI NON VALIDO: %1").arg(d.o.tabMovimenti));
    std::string chiave;
    std::unordered_map<std::string, FattiMandatoTotCat> mandati;
    {
        LetturaVeloce q(db(), sqlMandatiTotCat(d.o.tabMovimenti));
        ++d.istruzioni;
        while (q.next()) {
            if (q.isNull(0))
                continue;
            FattiMandatoTotCat f;
            f.prodotto = q.text(1);
            f.categoria = q.text(2);
            f.gruppo = q.text(3);
            f.gruppo2 = q.text(4);
            f.moneta = q.text(5);
            f.categoriaNota = !q.isNull(6);
            f.classe = q.text(7);
            chiaveNoCase(q.bytes(0), chiave);
            mandati.emplace(chiave, std::move(f));
        }
        if (!q.ok())
            throw ErroreDati(q.error());
    }
    std::unordered_map<std::string, FattiCausaleTotCat> causali;
    {
        LetturaVeloce q(db(), QStringLiteral("SELECT Codice, Segno, Tipo, Azione FROM TabCausali"));
        ++d.istruzioni;
        while (q.next()) {
            if (q.isNull(0))
                continue;
            chiaveNoCase(q.bytes(0), chiave);
            causali.emplace(chiave, FattiCausaleTotCat{q.firstChar(1), q.firstChar(2), q.integer(3) & 0xFF});
        }
        if (!q.ok())
            throw ErroreDati(q.error());
    }

    if (!d.leggiMovimenti(mandati, causali, false)) {
        d.mandati.clear();
        d.righe = 0;
        d.leggiMovimenti(mandati, causali, true);
    }
    for (const MandatoTotCat& m : d.mandati)
        d.flussiTotali += m.flussi.count() + 1;
    d.letto = true;
}

bool TotaliCategoria::Dati::leggiMovimenti(const std::unordered_map<std::string, FattiMandatoTotCat>& mandatiNoti,
                                           const std::unordered_map<std::string, FattiCausaleTotCat>& causali,
                                           bool perCodice)
{
    std::string chiave;
    QByteArray corrente;
    const FattiMandatoTotCat* fatti = nullptr;   // the facts of the mandate `corrente`
    auto accogli = [&](QByteArrayView codice, const RigaTotCat& r) {
        // Codes compare without regard to ASCII case, as the column does.
        const bool nuovo = mandati.empty() || !ugualiNoCase(codice, corrente);
        const FattiMandatoTotCat* f = fatti;
        if (nuovo || !f) {
            chiaveNoCase(codice, chiave);
            const auto m = mandatiNoti.find(chiave);
            f = m == mandatiNoti.end() ? nullptr : &m->second;
        }
        if (!f)
            return;
        ++righe;
        if (nuovo) {
            corrente = codice.toByteArray();
            fatti = f;
            MandatoTotCat m;
            m.mandato = QString::fromUtf8(corrente);
            m.prodotto = f->prodotto;
            m.categoria = f->categoria;
            m.gruppo = f->gruppo;
            m.gruppo2 = f->gruppo2;
            m.moneta = f->moneta;
            m.categoriaNota = f->categoriaNota;
            m.classe = f->classe;
            mandati.push_back(std::move(m));
        }
        mandati.back().aggiungi(r, o.lordo);
    };

    // The rows of one mandate and day, as read; their codes' spellings
    // (one, unless the same code is written in different cases).
    struct LettaTotCat {
        RigaTotCat r;
        double codice = 0;
        int grafia = 0;
    };
    std::vector<LettaTotCat> giorno;
    std::vector<QByteArray> grafie;
    bool giornoNullo = false;
    bool codiciNumeri = true;
    double dataGiorno = 0;
    auto chiudiGiorno = [&]() {
        if (giorno.size() > 1)
            std::stable_sort(giorno.begin(), giorno.end(),
                             [](const LettaTotCat& a, const LettaTotCat& b) { return a.codice < b.codice; });
        for (const LettaTotCat& x : giorno)
            accogli(QByteArrayView(grafie[size_t(x.grafia)]), x.r);
        giorno.clear();
        grafie.clear();
        codiciNumeri = true;
    };

    LetturaVeloce q(db(), sqlMovimentiTotCat(o.tabMovimenti, perCodice));
    ++istruzioni;
    while (q.next()) {
        if (q.isNull(0) || q.isNull(6))
            continue;
        chiaveNoCase(q.bytes(6), chiave);
        const auto c = causali.find(chiave);
        if (c == causali.end())
            continue;
        const QByteArrayView codice = q.bytes(0);
        RigaTotCat r;
        r.data = q.real(1);
        r.importo = q.real(2);
        r.netto = r.importo - q.real(4) - q.real(5);
        r.quote = q.real(3);
        r.segno = c->second.segno;
        r.tipo = c->second.tipo;
        r.azione = c->second.azione;
        if (perCodice) {
            accogli(codice, r);
            continue;
        }
        const bool dataNulla = q.isNull(1);
        if (!dataNulla && !q.isNumber(1))
            return false;
        const bool stesso = !giorno.empty() && dataNulla == giornoNullo && (dataNulla || r.data == dataGiorno)
                            && ugualiNoCase(codice, QByteArrayView(grafie.front()));
        if (!stesso) {
            chiudiGiorno();
            giornoNullo = dataNulla;
            dataGiorno = r.data;
        }
        LettaTotCat x;
        x.r = r;
        x.codice = q.real(7);
        codiciNumeri = codiciNumeri && q.isNumber(7);
        if (!codiciNumeri && giorno.size() >= 1)
            return false;
        x.grafia = -1;
        for (size_t i = 0; i < grafie.size(); ++i)
            if (QByteArrayView(grafie[i]) == codice)
                x.grafia = int(i);
        if (x.grafia < 0) {
            grafie.push_back(codice.toByteArray());
            x.grafia = int(grafie.size()) - 1;
        }
        giorno.push_back(x);
    }
    if (!q.ok())
        throw ErroreDati(q.error());
    chiudiGiorno();
    return true;
}

// A mandate's accumulators, flows and closing value, the same whichever set
// it is asked for.
void TotaliCategoria::Dati::calcolaMandato(MandatoTotCat& m)
{
    m.calcolato = true;
    const bool lordoVista = o.lordo;
    FlussiTir& f = m.flussi;
    const double investito = lordoVista ? m.versatoL + m.trasfInL + m.trasfOutL - m.prelevatoN
                                        : m.versatoN + m.trasfInN + m.trasfOutN - m.prelevatoL;
    const bool euro = uguali(m.moneta, o.indici.codEuro);
    // Held and valued as on every other screen: units, or for a fund
    // valued by amount what was put in it, whatever its units.
    const double indice = cache->valore(m.prodotto, o.dataA).valore;
    m.conQuote = MandatoDetenuto(m.quote, indice, investito, euro);
    m.tenuto = m.conQuote || o.mandatiChiusi;
    if (!m.tenuto) {
        f.clear();
        return;
    }
    double saldo = ValoreQuote(m.quote, indice, investito, euro) + m.soloImporto;
    if (!euro) {
        const double cambio = cache->cambio(m.moneta, o.dataA).valore;
        if (cambio > 0)
            saldo /= cambio;
    }
    saldo = roundByFormat(saldo, 2);
    if (m.conQuote) {
        m.segno = segnoArrotondato6(saldo - investito);
        f.add(-saldo, double(o.dataA) - (m.conOrigine ? m.origine : 0) + 1);
    }
}

RisultatoTotaleCategoria TotaliCategoria::calcola(TipoTotale tipo, const QString& codice, const QString& gruppo,
                                                  CambiUsati* cambi)
{
    Dati& d = *d_;
    RisultatoTotaleCategoria out;
    if (d.o.cliente == 0)
        return out;
    leggi();
    const QString grp = gruppo.trimmed();
    auto nelSet = [&](const MandatoTotCat& m) {
        const QString& g = d.o.raggruppamento == 0 ? m.gruppo : m.gruppo2;
        switch (tipo) {
        case TipoTotale::Categoria:
            return m.categoriaNota && uguali(m.categoria, codice) && (grp.isEmpty() || uguali(g, gruppo));
        case TipoTotale::Classe:
            // A category without a class is summed in class "0", as the
            // summary lists it: its class total is rated over it too.
            return m.categoriaNota && uguali(classeTotale(m.classe), classeTotale(codice));
        case TipoTotale::Gruppo:
            return uguali(g, codice);
        case TipoTotale::Tutti:
            break;
        }
        return m.categoriaNota;
    };

    // Room for every flow of the copy, made once per fill.
    FlussiTir& tutti = d.insieme;
    tutti.clear();
    tutti.reserve(d.flussiTotali);
    bool trovato = false;
    for (MandatoTotCat& m : d.mandati) {
        if (!nelSet(m))
            continue;
        trovato = true;
        if (cambi && !uguali(m.moneta, d.o.indici.codEuro))
            cambi->registra(m.moneta, d.cache->cambio(m.moneta, d.o.dataA));
        if (!m.calcolato)
            d.calcolaMandato(m);
        if (!m.tenuto)
            continue;
        for (int i = 1; i <= m.flussi.count(); ++i)
            tutti.add(m.flussi.importo(i), m.flussi.giorno(i));
        if (m.conQuote)
            d.segno = m.segno;
    }
    out.segno = d.segno;
    out.flussi = tutti.count();
    if (!trovato || tutti.empty())
        return out;
    bool fallito = false;
    const double tir = CalcolaTirMandato(tutti, d.segno, nullptr, d.o.tir, &fallito);
    out.tir = fallito ? 0 : tir;
    return out;
}

} // namespace vestra
