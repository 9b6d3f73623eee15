/*
 * Rewrites the print table PrtPiede with one row per category inside its class, each row also
 * repeating the class figures and those of the whole situation. Whole-situation totals come first,
 * then each class is walked with its categories, and the rates of return are asked of the shared
 * TotaliCategoria along the way. The delete and the inserts share one transaction, committed
 * before the report name is looked up. The class list is also an output: each class's rate, and
 * its deviation when it has categories, are written back into it.
 */
#include "situation/TotaliPiede.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <cmath>

#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "core/ModuliStampa.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Format.h"
#include "situation/TotaliCategoria.h"

namespace vestra {

namespace {

double tpDue(double v)
{
    return roundByFormat(v, 2);
}

// The five terms of a view: deposits, deposits of the other view, transfers
// in and out, withdrawals.
struct TpTermini {
    double d = 0, dAltra = 0, tp = 0, tn = 0, w = 0;

    // The view picks which half of the slot feeds each term. Only dAltra takes the opposite half,
    // so a gross print still carries the net deposits beside its own.
    void aggiungi(const SlotCategoria& s, bool lordo)
    {
        d += lordo ? s.versLordo : s.versNetto;
        dAltra += lordo ? s.versNetto : s.versLordo;
        tp += lordo ? s.trasfPLordo : s.trasfPNetto;
        tn += lordo ? s.trasfNLordo : s.trasfNNetto;
        w += lordo ? s.prelLordo : s.prelNetto;
    }
};

} // namespace

// Divides by the invested amount unless the setting is "V" or PercentualeSottoMassimo refuses it,
// and then by the base. The divisor's absolute value keeps the sign of the gain: 50 over -1000
// gives 5, not -5. A zero divisor gives 0.
double PercentualeDeviazione(double plusMinus, double investito, double base, const QString& percAss)
{
    double p = 0;
    if (PercentualeSottoMassimo(plusMinus, investito) && percAss != QLatin1String("V"))
        p = investito != 0 ? plusMinus * 100 / std::fabs(investito) : 0;
    else
        p = base != 0 ? plusMinus * 100 / std::fabs(base) : 0;
    return tpDue(p);
}

EsitoTotaliPiede StampaTotaliPiede(const ContestoTotaliPiede& c, const std::vector<SlotCategoria>& categorie,
                                   std::vector<TotaleClasse>& classi, TotaliCategoria& tassi)
{
    EsitoTotaliPiede r;
    Database& d = db();
    Transaction tr(d);
    if (!tr.active() || !d.exec(QStringLiteral("DELETE FROM PrtPiede"))) {
        r.esito = Esito::fallito(QStringLiteral("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA"), d.lastError());
        return r;
    }

    // The whole situation.
    double ti = 0, ts = 0, tv = 0, tt = 0;
    for (const TotaleClasse& k : classi) {
        ti += k.investito;
        ts += k.saldo;
        tv += k.base;
        tt += k.trasfP;
    }
    const double tpm = ts - ti;
    r.plusMinus = tpm;
    TpTermini tutto;
    for (const SlotCategoria& s : categorie)
        tutto.aggiungi(s, c.lordo);
    r.percTotale = PercentualeDeviazione(tpm, ti, c.versTrasf != 0 ? tv + tt : tv, c.percAss);
    // The first rating reads the work copy, and a database failure there throws ErroreDati through
    // this function, before any row is inserted.
    r.tirTotale = tpDue(tassi.calcola(TipoTotale::Tutti).tir);

    QStringList campi;
    campi << QStringLiteral("PNumero60") << QStringLiteral("PCampo20") << QStringLiteral("PCampo1")
          << QStringLiteral("PCampo2");
    for (int n = 1; n <= 13; ++n)
        campi << QStringLiteral("PNumero%1").arg(n);
    for (int n = 23; n <= 33; ++n)
        campi << QStringLiteral("PNumero%1").arg(n);
    for (int n = 43; n <= 53; ++n)
        campi << QStringLiteral("PNumero%1").arg(n);
    QStringList segnaposto;
    for (int i = 0; i < campi.size(); ++i)
        segnaposto << QStringLiteral("?");
    // Values are bound by position: 4 keys, 13 category figures, 11 class figures and 11 overall
    // figures, 39 in all. Any change to the field list must be matched in the order v is filled.
    const QString sql = QStringLiteral("INSERT INTO PrtPiede (%1) VALUES (%2)")
                            .arg(campi.join(QLatin1Char(',')), segnaposto.join(QLatin1Char(',')));

    // A category code found in several slots is rated once and its rate reused.
    QHash<QString, double> tirCategoria;
    const bool piuClassi = classi.size() >= 2;
    int riga = 0;
    for (TotaleClasse& k : classi) {
        TpTermini classe;
        double saldoIniClasse = 0;
        for (const SlotCategoria& s : categorie)
            if (s.classe == k.classe) {
                classe.aggiungi(s, c.lordo);
                saldoIniClasse += s.saldoIniziale;
            }
        const double tirClasse = tpDue(tassi.calcola(TipoTotale::Classe, k.classe, QStringLiteral(" ")).tir);
        k.tir = tirClasse;
        const double baseClasse = c.versTrasf != 0 ? k.base + k.trasfP : k.base;
        // A balance that rounds to zero at three decimals, such as 0.0004, counts as none, so the
        // share below is not blown up by a tiny divisor.
        const bool saldoClasseNullo = roundByFormat(k.saldo, 3) == 0;
        double progressivo = 0;
        for (const SlotCategoria& s : categorie) {
            if (s.classe != k.classe)
                continue;
            TpTermini t;
            t.aggiungi(s, c.lordo);
            const double pm = s.saldo - s.investito;
            progressivo += pm;
            // With versTrasf at 0, transfers join the deposits only when their net is positive:
            // deposits 1000 with transfers 300 and -100 give 1200, with 300 and -400 they stay
            // 1000.
            double basePaio = 0;
            if (c.versTrasf != 0)
                basePaio = t.d + t.tp;
            else if (t.d == 0)
                basePaio = t.tp;
            else
                basePaio = t.tp + t.tn > 0 ? t.d + t.tp + t.tn : t.d;
            double peso = 0;
            if (c.pesoIEoGen == 0)
                peso = k.investito != 0 ? s.investito * 100 / k.investito : 0;
            else
                peso = c.saldoSituazione != 0 ? s.saldo * 100 / c.saldoSituazione : 0;
            auto it = tirCategoria.find(s.codice);
            if (it == tirCategoria.end())
                it = tirCategoria.insert(s.codice, tpDue(tassi.calcola(TipoTotale::Categoria, s.codice).tir));
            // Uses the running gain, so only the last row of a class holds its full deviation:
            // gains of 30 and 20 on 1000 invested print 3, then 5.
            k.percAss = PercentualeDeviazione(progressivo, k.investito, baseClasse, c.percAss);

            QVariantList v;
            v << ++riga << k.classe << s.codice << (piuClassi ? k.classe : QStringLiteral(" "));
            v << tpDue(peso) << (saldoClasseNullo ? 0.0 : tpDue(s.saldo * 100 / k.saldo)) << t.d << t.dAltra << t.tp
              << t.tn << t.w << s.effettivo << pm << s.saldo
              << PercentualeDeviazione(pm, s.investito, basePaio, c.percAss) << *it << s.saldoIniziale;
            v << classe.d << classe.dAltra << classe.tp << classe.tn << classe.w << k.investito << progressivo
              << k.saldo << k.percAss << tirClasse << saldoIniClasse;
            v << tutto.d << tutto.dAltra << tutto.tp << tutto.tn << tutto.w << ti << tpm << ts << r.percTotale
              << r.tirTotale << c.saldoInizialeSituazione;
            if (!d.exec(sql, v)) {
                r.esito = Esito::fallito(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"),
                                         d.lastError());
                return r;
            }
        }
    }
    if (!tr.commit()) {
        r.esito = Esito::fallito(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"), d.lastError());
        return r;
    }
    r.righe = riga;
    QString file = CercaModuloStampa(QStringLiteral("SitxCat")).file.trimmed();
    const int punto = file.toUpper().indexOf(QLatin1String(".RPT"));
    r.report = punto >= 0 ? file.left(punto) : file;
    return r;
}

} // namespace vestra
