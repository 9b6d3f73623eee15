#include "personalisation/ValutazionePers.h"

#include <QHash>
#include <algorithm>
#include <numeric>
#include <utility>

#include "core/Formati.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/db/ScritturaVeloce.h"
#include "platform/util/Format.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

double r2(double v)
{
    return roundByFormat(v, 2);
}

int segnoDi(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// One mandate's running sums while its movements are read.
struct SommeMandato {
    QString codice, prodotto, descrizione, gruppo, moneta;
    double valoreQuota = 0;
    double quote = 0, plusMinus = 0, cedole = 0;
    double depG = 0, depN = 0, tinG = 0, tinN = 0, toutG = 0, toutN = 0, preG = 0, preN = 0;
    int origine = 0;
    bool giovane = false;
};

} // namespace

double PercentualeRigaPers(double differenza, double investito, double versato, bool suInvestito)
{
    if (suInvestito && PercentualeSottoMassimo(differenza, investito))
        return investito != 0 ? differenza * 100 / std::abs(investito) : 0;
    return versato != 0 ? differenza * 100 / std::abs(versato) : 0;
}

MandatiPers ValutaMandatiPers(const OpzioniValutazionePers& o, FlussiRendimento& stato)
{
    AnagraficheCopia anagrafiche;
    return ValutaMandatiPers(o, LeggiCopiaLavoro(o.tabLavoro), anagrafiche, stato);
}

MandatiPers ValutaMandatiPers(const OpzioniValutazionePers& o, const QVector<MovimentoCopia>& movimenti,
                              AnagraficheCopia& anagrafiche, FlussiRendimento& stato)
{
    MandatiPers out;
    const bool netto = o.netto;
    // Per written mandate: the direction its solve started from and the
    // message of a failed solve.
    struct Esito1 {
        int segno = 0;
        QString messaggio;
    };
    QVector<Esito1> esiti;
    SommeMandato m;
    bool aperto = false;
    stato.flussi.clear();

    const bool tutti = o.vediChiusi && !o.editorLimiti;
    auto valuta = [&] {
        const double invEff = netto ? m.depN + m.tinN + m.toutN - m.preG : m.depG + m.tinG + m.toutG - m.preN;
        // Held as on every other screen: units, or for a fund valued by
        // amount what was put in it, whatever its units.
        const bool detenuto = MandatoDetenuto(m.quote, m.valoreQuota, invEff, m.moneta == o.codEuro);
        if (!detenuto && !(m.plusMinus > 0) && !tutti) {
            stato.flussi.clear();
            return;
        }
        const double trasferimenti = netto ? m.tinN + m.toutN : m.tinG + m.toutG;
        const double depositi = netto ? m.depN : m.depG;
        double cambio = 0;
        if (m.moneta != o.codEuro)
            cambio = anagrafiche.cambio(m.moneta, o.dataA);
        // Both windows convert the whole balance, plus/minus sum included,
        // as the client valuation and the situation do: a foreign mandate
        // has one balance on every screen.
        // A euro product at a unit value of exactly 1 (an account, a product
        // not tied to unit values) is valued by amount, as the situation
        // and its statement value it.
        double saldo = ValoreQuote(m.quote, m.valoreQuota, invEff, m.moneta == o.codEuro) + m.plusMinus;
        if (o.cedole && !o.editorLimiti)
            saldo -= m.cedole;   // coupons are kept negative: paid ones come back
        if (cambio > 0)
            saldo /= cambio;
        // A mandate worth nothing (its units sold, what is left a minus
        // amount) is out of the portfolio, as the situation and the client
        // valuation leave it out: in the totals it lowered the check's and
        // the limits window's balance below every other screen's.
        if (!(r2(saldo) > 0) && !tutti) {
            stato.flussi.clear();
            return;
        }
        RigaPers r;
        r.mandato = m.codice;
        r.gruppo = m.gruppo;
        r.prodotto = m.prodotto;
        r.descrizione = m.descrizione;
        r.versato = r2(depositi + std::max(trasferimenti, 0.0));
        r.invEff = r2(invEff);
        r.saldo = r2(saldo);
        r.differenza = r2(r.saldo - r.invEff);
        r.pesoInvEff = 0;
        r.pesoSaldo = 0;
        r.colore = QStringLiteral("0");
        r.giovane = m.giovane;
        if (!o.editorLimiti)
            r.sfondo = m.giovane ? o.coloreGiovane : QStringLiteral("16777215");
        out.totSaldo += r.saldo;
        out.totInvEff += r.invEff;
        out.totVersato += r.versato;

        stato.segno = segnoDi(r.saldo - r.invEff);
        // A mandate kept at nothing (shown with the closed ones) has no
        // closing flow, as in the situation: a flow of 0 on the end day
        // would still move the rate's last day.
        if (r.saldo != 0)
            stato.flussi.add(-r.saldo, o.dataA - m.origine + 1);
        double tir = 0;
        if (!o.editorLimiti || o.solveTirMandato) {
            const RendimentoPers rp = CalcolaTirPersonalizzazione(stato.flussi, stato.segno, m.codice);
            tir = rp.tir;
            esiti << Esito1{stato.segno, rp.messaggio};
        } else {
            esiti << Esito1{stato.segno, QString()};
        }
        r.tirx = r2(tir);
        r.diffPerc = r.tirx;
        out.righe << r;
        stato.flussi.clear();
    };

    for (const MovimentoCopia& mv : movimenti) {
        // Only products of a class above "0" are valued.
        const ProdottoCopia* prodotto = anagrafiche.prodottoDelMandato(mv.mandato);
        if (!prodotto || !prodotto->valutato)
            continue;
        const CausaleCopia* cau = anagrafiche.causale(mv.causale);
        if (!cau)
            continue;
        out.conMovimenti = true;
        if (!aperto || !stessoMandato(mv.mandato, m.codice)) {
            if (aperto)
                valuta();
            m = SommeMandato{};
            m.codice = mv.mandato;
            m.prodotto = prodotto->codice;
            m.descrizione = prodotto->descrizione;
            m.gruppo = prodotto->gruppo;
            m.valoreQuota = anagrafiche.valoreIndice(m.prodotto, o.dataA);
            // One product for all the rows of a mandate.
            m.moneta = prodotto->moneta;
            aperto = true;
        }
        const int data = mv.data;
        if (m.origine == 0)
            m.origine = data;
        m.giovane = m.origine > o.dataA - o.giorniGiovane;
        const int giorno = data - m.origine + 1;
        const double quote = mv.quote;
        const double lordo = mv.importo;
        const double nettoRiga = mv.netto();
        const double importo = netto ? nettoRiga : lordo;
        const char segno = cau->segno.isEmpty() ? '\0' : cau->segno.at(0).toLatin1();
        // The type as one character (0 when it is not one): tipo1 == u'R'
        // is tipo == "R".
        const char16_t tipo = cau->tipo1;
        const bool tipoR = tipo == u'R', tipoX = tipo == u'X', tipoY = tipo == u'Y';
        const bool trasferimento = tipo == u'S' || tipo == u'T';

        if (o.editorLimiti) {
            const QString& causale = cau->codice;
            if (causale.compare(o.cauPlus, Qt::CaseInsensitive) == 0) {
                m.plusMinus += importo;
                continue;
            }
            if (causale.compare(o.cauMinus, Qt::CaseInsensitive) == 0) {
                m.plusMinus -= importo;
                continue;
            }
            if (segno == '+') {
                m.quote += quote;
                if (tipo == u'V') {
                    m.depG += lordo;
                    m.depN += nettoRiga;
                } else if (trasferimento) {
                    m.tinG += lordo;
                    m.tinN += nettoRiga;
                }
                if (!tipoX && !tipoR)
                    stato.flussi.add(importo, giorno);
            } else {
                if (segno == '-')
                    m.quote -= quote;
                if (tipo == u'P') {
                    m.preG += lordo;
                    m.preN += nettoRiga;
                } else if (trasferimento) {
                    m.toutG -= lordo;
                    m.toutN -= nettoRiga;
                }
                if (!tipoX && !tipoR)
                    stato.flussi.add(-importo, giorno);
            }
            continue;
        }

        // The check: plus/minus amounts by type "X", coupons by type "Y".
        if (tipoX) {
            if (segno == '+')
                m.plusMinus += importo;
            else if (segno == '-')
                m.plusMinus -= importo;
        } else if (!tipoY && !tipoR) {
            if (segno == '+')
                m.quote += quote;
            else if (segno == '-')
                m.quote -= quote;
        }
        if (segno == '+') {
            if (tipo == u'V') {
                m.depG += lordo;
                m.depN += nettoRiga;
            } else if (trasferimento) {
                m.tinG += lordo;
                m.tinN += nettoRiga;
            }
            if (!tipoR && !tipoX && !tipoY)
                stato.flussi.add(importo, giorno);
        } else if (segno == '-') {
            if (tipo == u'P') {
                m.preG += lordo;
                m.preN += nettoRiga;
            } else if (trasferimento) {
                m.toutG -= lordo;
                m.toutN -= nettoRiga;
            } else if (tipoY) {
                m.cedole -= lordo;
            }
            if (!tipoR && !tipoX && !tipoY)
                stato.flussi.add(-importo, giorno);
        }
    }
    if (aperto)
        valuta();

    // Group order, as the valuation is read: the messages come in that
    // order and the last mandate's direction is the one that carries over.
    // The keys in upper case are made once per row, not per comparison.
    QVector<int> ordine(out.righe.size());
    std::iota(ordine.begin(), ordine.end(), 0);
    QVector<std::pair<QString, QString>> chiavi;
    chiavi.reserve(out.righe.size());
    for (const RigaPers& r : out.righe)
        chiavi << std::pair(r.gruppo.toUpper(), r.mandato.toUpper());
    std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) { return chiavi[a] < chiavi[b]; });
    QVector<RigaPers> righe;
    righe.reserve(ordine.size());
    for (int i : ordine) {
        righe << out.righe[i];
        if (!esiti[i].messaggio.isEmpty())
            out.messaggi << esiti[i].messaggio;
    }
    if (!ordine.isEmpty())
        stato.segno = esiti[ordine.last()].segno;
    out.righe = righe;
    return out;
}

QVector<GruppoPers> PassaRighePers(QVector<RigaPers>& righe, double totInvEff, double totSaldo,
                                   bool percSuInvestito, bool percentualeDaRendimento)
{
    // Rows in key order, as the table gives them.
    std::sort(righe.begin(), righe.end(),
              [](const RigaPers& a, const RigaPers& b) { return a.mandato < b.mandato; });
    // The colours of the groups: a short table, read once (codes compared
    // without regard to case, as the index does).
    QHash<QString, QString> colori;
    {
        LetturaVeloce c(db(), QStringLiteral("SELECT ColGrp, ColRgb FROM ColoriGrp"), LetturaVeloce::Conservata::Si);
        richiedi(c.ok(), c.error());
        while (c.next())
            colori.insert(c.text(0).toUpper(), c.isNull(1) ? QString() : c.value(1).toString());
        richiedi(c.ok(), c.error());
    }
    auto coloreGruppo = [&](const QString& g) -> std::optional<QString> {
        auto it = colori.constFind(g.toUpper());
        if (it == colori.constEnd())
            return std::nullopt;
        return *it;
    };

    QVector<GruppoPers> gruppi;
    for (RigaPers& r : righe) {
        if (const auto c = coloreGruppo(r.gruppo))
            r.colore = *c;
        auto g = std::find_if(gruppi.begin(), gruppi.end(), [&](const GruppoPers& x) { return x.codice == r.gruppo; });
        if (g == gruppi.end()) {
            GruppoPers n;
            n.codice = r.gruppo;
            n.colore = r.colore.value_or(QString());
            gruppi << n;
            g = gruppi.end() - 1;
        }
        g->invEff += r.invEff;
        g->versato += r.versato;
        g->saldo += r.saldo;
        r.pesoInvEff = totInvEff == 0 ? 0 : r2(r.invEff * 100 / totInvEff);
        r.percentuale = PercentualeRigaPers(r.differenza, r.invEff, r.versato, percSuInvestito);
        if (!percentualeDaRendimento)
            r.diffPerc = r2(r.percentuale);
        r.pesoSaldo = totSaldo == 0 ? 0 : r2(r.saldo * 100 / totSaldo);
    }
    return gruppi;
}

void ScriviRighePers(const QString& tabella, const QVector<RigaPers>& righe)
{
    if (!nomeTabellaValido(tabella))
        throw ErroreDati(QStringLiteral("NOME TABELLA NON VALIDO: %1").arg(tabella));
    // Both statements run once per client of a run: kept prepared.
    {
        ScritturaVeloce svuota(db(), QStringLiteral("DELETE FROM %1").arg(tabella), ScritturaVeloce::Conservata::Si);
        if (!svuota.run())
            throw ErroreDati(svuota.engineMessage());
    }
    ScritturaVeloce w(db(), QStringLiteral(
        "INSERT INTO %1 (WkMandato, WkGruppo, WkProdotto, WkProdDescr, WkVersato, WkInvEff, WkPesoInvEff,"
        " WkSaldo, WkDifferenza, WkDiffPerc, WkTirx, WkPesoSaldo, WkColore, WkSfondo, WkAdeguaMin, WkAdeguaMax,"
        " WkPercPrfMin, WkPercPrfMax, WkPercAlcMin, WkPercAlcMax, WkvarSaldMin, WkvarSaldMax)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(tabella),
        ScritturaVeloce::Conservata::Si);
    richiedi(w.ok(), w.error());
    auto opz = [&](int i, const std::optional<double>& v) {
        if (v)
            w.bind(i, *v);
        else
            w.bindNull(i);
    };
    for (const RigaPers& r : righe) {
        w.bind(0, r.mandato);
        w.bind(1, r.gruppo);
        w.bind(2, r.prodotto);
        w.bind(3, r.descrizione);
        w.bind(4, r.versato);
        w.bind(5, r.invEff);
        opz(6, r.pesoInvEff);
        w.bind(7, r.saldo);
        w.bind(8, r.differenza);
        w.bind(9, r.diffPerc);
        w.bind(10, r.tirx);
        opz(11, r.pesoSaldo);
        if (r.colore)
            w.bind(12, *r.colore);
        else
            w.bindNull(12);
        if (r.sfondo)
            w.bindValue(13, QVariant(r.sfondo->toLongLong()));
        else
            w.bindNull(13);
        w.bind(14, r.adeguaMin);
        w.bind(15, r.adeguaMax);
        w.bind(16, r.percPrfMin);
        w.bind(17, r.percPrfMax);
        w.bind(18, r.percAlcMin);
        w.bind(19, r.percAlcMax);
        opz(20, r.varSaldMin);
        opz(21, r.varSaldMax);
        if (!w.run())
            throw ErroreDati(QStringLiteral("%1: riga %2 non scritta: %3").arg(tabella, r.mandato.trimmed(), w.error()));
    }
}

} // namespace vestra
