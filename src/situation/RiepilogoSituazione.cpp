/*
 * Builds the rows that close the situation grid, and the figures behind them, from the category
 * slots and the class names of the list. For each class block TotaliSituazione goes over the slots
 * twice: the first pass sums the class and stores the invested amount in its slots, the second
 * turns them into rows, because shares need the finished sums. The class totals then feed the
 * grand total, while the slots, by now carrying their invested amount, feed the product groups.
 * The net or gross view in the context decides which of the paired amounts is used. The client's
 * stored totals come last.
 */
#include "situation/RiepilogoSituazione.h"

#include <algorithm>
#include <cmath>

#include "core/Formati.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"
#include "services/ValutaBase.h"
#include "situation/TotaliCategoria.h"

namespace vestra {

namespace {

constexpr QChar kRiempi = u'=';

QString fiRiep(double x) { return FormattaImporto(x, 0); }

// A rounded percentage written plainly ("12,5"), empty when it is 0.
QString breveRiep(double v)
{
    // The test is on the value as passed, so callers round with due() first: a raw 0.001 would get
    // past it and be formatted as a number instead of giving an empty cell.
    if (v == 0)
        return QString();
    return formatNumber(roundByFormat(v, 2), QString());
}

double due(double v) { return roundByFormat(v, 2); }

// The variation of a class or of the whole: over the invested amount when
// that percentage is under the ceiling, else over the base (plus the
// transfers in when they are counted apart).
double variazioneTotale(double pm, double investito, double base, double trasfP, const QString& percAss, int versTrasf)
{
    // Stays 0 when the chosen divisor is 0, so a class without invested amount or base shows no
    // variation instead of dividing by zero. The divisor is taken as an absolute value, so the
    // sign of the result is that of pm: a gain of 50 on 400 invested gives 12.5, a loss of 50
    // gives -12.5.
    double r = 0;
    if (percAss == QLatin1String("I") && PercentualeSottoMassimo(pm, investito)) {
        if (investito != 0)
            r = pm * 100 / std::fabs(investito);
    } else if (versTrasf == 0) {
        if (base != 0)
            r = pm * 100 / std::fabs(base);
    } else {
        // Transfers in widen the divisor here: with a base of 1000, transfers of 200 and a gain of
        // 50 the result is 5000 / 1200, rounded to 4.17.
        const double d = base + trasfP;
        if (d != 0)
            r = pm * 100 / std::fabs(d);
    }
    return due(r);
}

RigaSituazione rigaVuota(RigaSituazione::Tipo tipo, const LayoutGriglia& layout)
{
    RigaSituazione r;
    r.tipo = tipo;
    // One empty text per layout column, so that the blank row has as many cells as the category
    // and total rows built from the same layout.
    for (int i = 0; i < int(layout.colonne.size()); ++i)
        r.celle << QString();
    return r;
}

} // namespace

RigaSituazione RigaSeparatrice(int tipo, const LayoutGriglia& layout, const ContestoRiepilogo& c)
{
    RigaSituazione r;
    r.tipo = RigaSituazione::Tipo::Riga;
    // The count is fixed at 20 whatever the number of columns in the layout, and a position with
    // no special column gets 20 characters. Where two special columns share a position, the first
    // one tested sets the width.
    for (int x = 0; x < 20; ++x) {
        int w = 20;
        if (x == layout.colMandato)
            w = c.cifreMandato2 + 5;
        else if (x == layout.colProdotto)
            w = c.larghezzaProdotto + 11;
        else if (x == layout.colProgressivo)
            w = 5;
        else if (x == layout.colCategoria)
            w = 45;
        else if (x == layout.colCategAssog)
            w = 60;
        w = std::max(0, w);
        if (tipo == 0 && x == layout.colMandato) {
            // Both labels are 8 characters long, hence the fill of w - 8: a mandate code of 9
            // digits gives a width of 14, the label and 6 fill characters. A width under 8 keeps
            // the whole label with no fill, so the cell is then wider than w.
            const QString etichetta = c.pesoIEoGen != 0 ? QStringLiteral("==%saldo") : QStringLiteral("===%inv.");
            r.celle << etichetta + QString(std::max(0, w - 8), kRiempi);
        } else {
            r.celle << QString(w, kRiempi);
        }
    }
    return r;
}

RiepilogoSituazione TotaliSituazione(const ContestoRiepilogo& c, const LayoutGriglia& layout,
                                     std::vector<SlotCategoria>& slot, const QStringList& classi,
                                     TotaliCategoria& tassi, CambiUsati* cambi)
{
    RiepilogoSituazione out;
    out.righe.push_back(RigaSeparatrice(0, layout, c));
    // Index of the last class that gets a block. Lists of one or two names give 0 and a single
    // block; three names give 1, so the blocks are those of indexes 0 and 1 and the totals are
    // labelled with their class. The second condition of the loop covers the empty list, which
    // gives no block.
    const int n = std::max(0, int(classi.size()) - 2);
    const bool piu = n > 0;
    bool conTorta = false;
    for (const ColonnaGriglia& col : layout.colonne)
        conTorta = conTorta || col.codice == 2;
    const int w = c.larghezzaProdotto;

    for (int t = 0; t <= n && t < classi.size(); ++t) {
        const QString& classe = classi[t];
        // The running start of the pie restarts for each class, just above 0. Shares of 60 and 40
        // give slices from 0.00001 to 60.00001 and from there to 100.00001.
        double inizio = 0.00001;
        if (t > 0)
            out.righe.push_back(rigaVuota(RigaSituazione::Tipo::Vuota, layout));

        // Totals of the class.
        TotaleClasse tc;
        tc.classe = classe;
        double saldoIni = 0, cedole = 0, versN = 0, versL = 0, prel = 0, trasfP = 0, trasfN = 0, pmClasse = 0;
        // This pass must finish before any row is made: the rows divide by tc.saldo and
        // tc.investito and read the invested amount stored here in the slot.
        for (SlotCategoria& s : slot) {
            if (s.classe != classe)
                continue;
            tc.saldo += s.saldo;
            saldoIni += s.saldoIniziale;
            cedole += s.cedole;
            versN += s.versNetto;
            versL += s.versLordo;
            // The net figure takes off the gross withdrawals and the gross figure the net ones.
            // Both transfer amounts are added, so a transfer lowers the result only through a
            // negative value: 1000 paid in, 200 withdrawn, transfers of 50 and -30 give 820. Both
            // versions go to the overall totals, whichever view is on.
            const double invN = s.versNetto - s.prelLordo + s.trasfPNetto + s.trasfNNetto;
            const double invL = s.versLordo - s.prelNetto + s.trasfPLordo + s.trasfNLordo;
            out.totInvestitoNetto += invN;
            out.totInvestitoLordo += invL;
            out.totVersLordo += s.versLordo;
            out.totVersNetto += s.versNetto;
            const double sp = c.netto ? s.trasfPNetto : s.trasfPLordo;
            const double sn = c.netto ? s.trasfNNetto : s.trasfNLordo;
            const double pr = c.netto ? s.prelNetto : s.prelLordo;
            s.investito = c.netto ? invN : invL;
            tc.investito += s.investito;
            // The transfers of a category count in the base only when their sum is positive,
            // judged category by category: 1000 paid in with transfers of 100 and -40 adds 1060,
            // with 40 and -100 it adds 1000. A negative sum in one category therefore never
            // reduces the base brought by another.
            tc.base += (c.netto ? s.versNetto : s.versLordo) + (sp + sn > 0 ? sp + sn : 0);
            prel += pr;
            trasfP += sp;
            trasfN += sn;
            out.totPrelievi += pr;
            tc.trasfP += sp;
        }

        // Its category rows.
        for (int si = 0; si < int(slot.size()); ++si) {
            const SlotCategoria& s = slot[si];
            if (s.classe != classe)
                continue;
            const double pm = s.saldo - s.investito;
            pmClasse += pm;
            const double sp = c.netto ? s.trasfPNetto : s.trasfPLordo;
            const double sn = c.netto ? s.trasfNNetto : s.trasfNLordo;
            const double pr = c.netto ? s.prelNetto : s.prelLordo;
            const double vers = c.netto ? s.versNetto : s.versLordo;

            // With pesoIEoGen at 0 the share is taken on the invested amount of the class, so 250
            // out of 1000 shows 25.00%, and the cell stays empty when nothing is invested.
            // Otherwise it is the balance over saldoClassi, a figure of the context and not the
            // balance of this class, so the shares of one block need not add up to 100.
            QString quota;
            if (c.pesoIEoGen == 0) {
                if (tc.investito != 0)
                    quota = AllineaTesto(formatNumber(s.investito * 100 / tc.investito, QStringLiteral("#0.00")), 6)
                            + QLatin1Char('%');
            } else {
                quota = c.saldoClassi != 0
                            ? AllineaTesto(formatNumber(s.saldo * 100 / c.saldoClassi, QStringLiteral("#0.00")), 6)
                                  + QLatin1Char('%')
                            : QStringLiteral("0%");
            }

            // Cut or padded to 60 characters, so that the percentage can be written over a fixed
            // position of the text.
            QString campo = s.codice.leftJustified(60, u' ', true);
            double fine = inizio;
            double p = 0;
            // A class balance that vanishes at three decimals, such as 0.0004, is treated as none:
            // the description keeps its plain text and the slice has equal start and end.
            if (roundByFormat(tc.saldo, 3) != 0) {
                p = float(due(s.saldo * 100 / tc.saldo));
                // The share stands from the description's width less 7; a
                // width below 8 puts it at the start.
                const int da = std::max(0, w - 8);
                // breveRiep rounds again, which removes the tail left by the float conversion; a
                // zero share is written as 0 because breveRiep would give an empty text.
                const QString testo = AllineaTesto(breveRiep(p).isEmpty() ? QStringLiteral("0") : breveRiep(p), 6)
                                      + QStringLiteral("%            ");
                // The written text is clipped at the end of the description, so its length stays
                // 60. Whatever part of the category code stood in those positions is overwritten.
                if (da < campo.size())
                    campo.replace(da, std::min<int>(testo.size(), campo.size() - da), testo.left(campo.size() - da));
                fine = inizio + p;
            }
            if (conTorta)
                out.fette.push_back({t + 1, n + 1, si, s.codice, inizio, fine, p});
            // The next slice starts where this one ended. A category that gets no share leaves the
            // running start where it was.
            inizio = fine;

            const double tir = due(tassi.calcola(TipoTotale::Categoria, s.codice, s.gruppo, cambi).tir);
            RigaSituazione r;
            r.tipo = RigaSituazione::Tipo::Categoria;
            for (const ColonnaGriglia& col : layout.colonne) {
                QString x;
                switch (col.codice) {
                case 1: x = quota; break;
                case 2: x = campo; break;
                case 3: x = fiRiep(s.versLordo); break;
                case 4: x = fiRiep(s.versNetto); break;
                case 5: x = fiRiep(sp); break;
                case 6: x = fiRiep(sn); break;
                case 7: x = fiRiep(pr); break;
                case 8: x = fiRiep(s.effettivo); break;
                case 9: x = fiRiep(pm); break;
                case 10: x = fiRiep(s.saldo); break;
                case 14: x = VariazioneAssoluta(pm, s.investito, vers, sp, sn, c.percAss, c.versTrasf); break;
                case 15: x = breveRiep(tir); break;
                case 18: x = fiRiep(s.saldoIniziale); break;
                case 19: x = fiRiep(s.cedole); break;
                // Other codes leave the cell empty but still add it, which keeps the later cells
                // under their own columns.
                default: break;
                }
                r.celle << x;
            }
            out.righe.push_back(r);
        }

        // The class total row.
        tc.percAss = variazioneTotale(pmClasse, tc.investito, tc.base, tc.trasfP, c.percAss, c.versTrasf);
        // The rate is asked for the class as a whole and not derived from those of its categories.
        tc.tir = due(tassi.calcola(TipoTotale::Classe, classe, QStringLiteral(" "), cambi).tir);
        RigaSituazione r;
        r.tipo = RigaSituazione::Tipo::TotaleClasse;
        for (const ColonnaGriglia& col : layout.colonne) {
            QString x;
            switch (col.codice) {
            case 2:
                x = piu ? QStringLiteral("      Totali generali (") + classe + QLatin1Char(')')
                        : QStringLiteral("         Totali generali");
                break;
            case 3: x = fiRiep(versL); break;
            case 4: x = fiRiep(versN); break;
            case 5: x = fiRiep(trasfP); break;
            case 6: x = fiRiep(trasfN); break;
            case 7: x = fiRiep(prel); break;
            case 8: x = fiRiep(tc.investito); break;
            case 9: x = fiRiep(pmClasse); break;
            case 10: x = fiRiep(tc.saldo); break;
            case 14: x = breveRiep(tc.percAss); break;
            case 15: x = breveRiep(tc.tir); break;
            case 18: x = fiRiep(saldoIni); break;
            case 19: x = fiRiep(cedole); break;
            default: break;
            }
            r.celle << x;
        }
        out.righe.push_back(r);
        out.classi.push_back(tc);
    }

    // Per product group, in slot order (the prints read them).
    {
        // A new entry opens each time the group differs from that of the slot before, so only
        // neighbouring slots are merged: groups A, B, A give the blank entry and three more. Slots
        // whose group is a single blank at the head of the list go into the first entry. This must
        // follow the class loop, which fills the invested amounts summed here.
        QString ultimo = QStringLiteral(" ");
        out.gruppi.push_back(TotaleGruppo{ultimo});
        for (const SlotCategoria& s : slot) {
            if (s.gruppo != ultimo) {
                ultimo = s.gruppo;
                out.gruppi.push_back(TotaleGruppo{ultimo});
            }
            TotaleGruppo& g = out.gruppi.back();
            g.versNetto += s.versNetto;
            g.versLordo += s.versLordo;
            g.trasfPLordo += s.trasfPLordo;
            g.trasfNLordo += s.trasfNLordo;
            g.trasfPNetto += s.trasfPNetto;
            g.trasfNNetto += s.trasfNNetto;
            g.investito += s.investito;
            g.saldo += s.saldo;
            g.cedole += s.cedole;
        }
    }

    // Grand totals.
    double si = 0, ss = 0, sb = 0, sp = 0, trasfPTot = 0, trasfNTot = 0;
    // Invested amount, balance and base come from the classes that got a block, whereas the
    // transfer cells are summed over all the slots.
    for (const TotaleClasse& tc : out.classi) {
        si += tc.investito;
        ss += tc.saldo;
        sb += tc.base;
        sp += tc.trasfP;
    }
    for (const SlotCategoria& s : slot) {
        trasfPTot += c.netto ? s.trasfPNetto : s.trasfPLordo;
        trasfNTot += c.netto ? s.trasfNNetto : s.trasfNLordo;
    }
    out.righe.push_back(RigaSeparatrice(1, layout, c));
    const double pm = ss - si;
    // Recomputed from the summed amounts, since percentages of classes of different size cannot be
    // added or averaged.
    out.totPercAss = variazioneTotale(pm, si, sb, sp, c.percAss, c.versTrasf);
    out.totTir = due(tassi.calcola(TipoTotale::Tutti, QString(), QString(), cambi).tir);

    // A zero gives an empty cell rather than a lone percent sign.
    auto conPerc = [](double v) { return v == 0 ? QString() : breveRiep(v) + QLatin1Char('%'); };
    out.export_.push_back({QStringLiteral("TOTALI GENERALI"), fiRiep(c.saldoInizialeClassi), fiRiep(si),
                           fiRiep(c.cedoleTotali), fiRiep(ss), fiRiep(pm), conPerc(out.totPercAss),
                           conPerc(out.totTir)});
    RigaSituazione tot;
    tot.tipo = RigaSituazione::Tipo::Totale;
    for (const ColonnaGriglia& col : layout.colonne) {
        QString x;
        switch (col.codice) {
        case 2: x = QStringLiteral("                     T O T A L I"); break;
        case 3: x = fiRiep(out.totVersLordo); break;
        case 4: x = fiRiep(out.totVersNetto); break;
        case 5: x = fiRiep(trasfPTot); break;
        case 6: x = fiRiep(trasfNTot); break;
        case 7: x = fiRiep(out.totPrelievi); break;
        case 8: x = fiRiep(si); break;
        case 9: x = fiRiep(pm); break;
        case 10: x = fiRiep(ss); break;
        case 14: x = breveRiep(out.totPercAss); break;
        case 15: x = breveRiep(out.totTir); break;
        case 18: x = fiRiep(c.saldoInizialeClassi); break;
        case 19: x = fiRiep(c.cedoleTotali); break;
        default: break;
        }
        tot.celle << x;
    }
    out.righe.push_back(tot);

    // The client's stored totals, when above 0.
    if (c.cliente != 0) {
        // These stay 0 without a client or when the read fails, and the test on the amount below
        // then drops both rows. The last two values are required by the call but not used here.
        double a = 0, b = 0, x3 = 0, x4 = 0;
        if (LeggiScriviTotaliVari(c.cliente, QStringLiteral("R"), c.dataA, a, b, x3, x4)) {
            out.totUltMonetario = a;
            out.totAScadenza = b;
        }
    }
    const std::pair<double, const char*> memorizzati[] = {
        {out.totUltMonetario, "                     Totale Ult. Monet."},
        {out.totAScadenza, "                     Totale a Scadenza"},
    };
    for (const auto& [importo, etichetta] : memorizzati) {
        // Written as a negation so that a value that is not a number is skipped along with zero
        // and negative ones.
        if (!(importo > 0))
            continue;
        RigaSituazione r;
        r.tipo = RigaSituazione::Tipo::TotaleMemorizzato;
        for (const ColonnaGriglia& col : layout.colonne)
            r.celle << (col.codice == 2    ? QString::fromLatin1(etichetta)
                        : col.codice == 10 ? fiRiep(importo)
                                           : QString());
        out.righe.push_back(r);
        // Four empty cells put the amount in the fifth, the one that holds the balance in the
        // grand total row exported above.
        out.export_.push_back({QString(), QString(), QString(), QString(), fiRiep(importo)});
    }
    return out;
}

} // namespace vestra
