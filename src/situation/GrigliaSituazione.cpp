/*
 * Builds the mandate list in two passes: the valuation rows are first read whole into memory, then
 * walked in order with a control break on group and category. While a category runs, its amounts
 * gather in one set of sums; when it changes, the break writes the closing and heading rows, folds
 * the sums into the category's slot and clears them. Each mandate yields one grid row and one
 * export row from the same values. The walk depends on the statement's sort order, and on the
 * break running before the row's own amounts are added.
 */
#include "situation/GrigliaSituazione.h"

#include "core/CatalogoColonne.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <optional>

#include "core/CodiciTabelle.h"
#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"
#include "situation/Cointestazioni.h"
#include "situation/DatiMandato.h"

namespace vestra {

namespace {

QString FI(double x) { return FormattaImporto(x, 0); }

QString giorno(int data, const QString& maschera) { return formatDate(dateFromDayNumber(data), maschera); }

// A number in its shortest decimal form after rounding to cents ("12,5", "0").
QString breve(double v) { return formatNumber(roundByFormat(v, 2), QString()); }

// The running sums of the category in hand.
struct Somme {
    // Net and gross run side by side whatever view is shown, because a category slot carries both.
    double versNetto = 0, versLordo = 0, prelNetto = 0, prelLordo = 0;
    double trasfPNetto = 0, trasfNNetto = 0, trasfPLordo = 0, trasfNLordo = 0;
    double saldoIniziale = 0, cedole = 0, saldo = 0, investito = 0;
};

} // namespace

// Compares with case, unlike the sort of the rows. The break relies on this search to find again a
// category it has already closed.
int CercaCodiceTipo(const std::vector<SlotCategoria>& slot, const QString& categoria, const QString& gruppo)
{
    for (size_t i = 0; i < slot.size(); ++i)
        if (slot[i].gruppo == gruppo && slot[i].codice == categoria)
            return int(i);
    return -1;
}

// The result keeps the sign of pm, since the divisor is taken without its sign. A gain of 50 on
// 1000 invested gives 5 percent, a loss of 50 gives -5. A zero gain or a zero divisor gives an
// empty text, not "0.00".
QString VariazioneAssoluta(double pm, double investito, double versato, double trasfP, double trasfN,
                           const QString& percAss, int versTrasf)
{
    if (pm == 0)
        return QString();
    double v;
    if (percAss == QLatin1String("I") && PercentualeSottoMassimo(pm, investito)) {
        if (investito == 0)
            return QString();
        v = pm * 100 / std::fabs(investito);
    } else {
        double base;
        // With versTrasf at 0 the transfers count as their sum, never below 0: 1000 paid in,
        // trasfP 300 and trasfN -100 give a base of 1200. With nothing paid in, trasfP alone is
        // the base, here 300. With any other versTrasf, trasfN is ignored and the base is 1300.
        if (versTrasf == 0) {
            double trasf = trasfP + trasfN > 0 ? trasfP + trasfN : 0;
            if (versato == 0)
                trasf = trasfP;
            base = trasf + versato;
        } else {
            base = trasfP + versato;
        }
        if (base == 0)
            return QString();
        v = pm * 100 / std::fabs(base);
    }
    return formatNumber(v, QStringLiteral("#0.00"));
}

// Reads everything before making any grid row, both because the mandate data is fetched for the
// whole list of codes in one call and so that a failed read throws with no partial list built.
SituazioneGriglia MostraSituazione(const ContestoGriglia& c, const LayoutGriglia& layout)
{
    SituazioneGriglia g;
    // Leaves even classi and the export empty, without running a statement.
    if (c.cliente == 0)
        return g;
    const int colonne = int(layout.colonne.size());
    const bool rkt = c.codiceRete == QLatin1String("RKT") || c.codiceRete == QLatin1String("RKW");
    const int w = std::max(0, c.larghezzaProdotto);

    // The single blank is the end mark of the class list. The break overwrites it with each new
    // class and appends another, so it stays last.
    g.classi = QStringList{QStringLiteral(" ")};
    QString nome = c.nomeCliente;
    while (nome.endsWith(QLatin1Char(' ')))
        nome.chop(1);
    g.export_.push_back({nome,
                         QString(), QStringLiteral("dal:  ") + giorno(c.dataSaldoIniziale, QStringLiteral("dd/mm/yyyy")),
                         QString(), QStringLiteral("al:  ") + giorno(c.dataA, QStringLiteral("dd/mm/yyyy")), QString()});

    // The valued rows with their category's class and the product's codes
    // of the distributor networks: one statement.
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT MovimentiFinti.FinMandato, MovimentiFinti.FinProdottoCod, MovimentiFinti.FinProdottoDes,"
        " MovimentiFinti.FinCategoria, MovimentiFinti.FinGruppo, MovimentiFinti.FinVLordo, MovimentiFinti.FinVNetto,"
        " MovimentiFinti.FinPLordo, MovimentiFinti.FinPNetto, MovimentiFinti.FinTLordP, MovimentiFinti.FinTNettP,"
        " MovimentiFinti.FinTLordN, MovimentiFinti.FinTNettN, MovimentiFinti.FinSaldoI, MovimentiFinti.FinEffett,"
        " MovimentiFinti.FinQuote, MovimentiFinti.FinIndice, MovimentiFinti.FinMoneta, MovimentiFinti.FinCedole,"
        " MovimentiFinti.FinRNetto, MovimentiFinti.FinRlordo, MovimentiFinti.FinSaldo, TabCategorie.Totale,"
        " TabProdotti.CategMacro, TabProdotti.CategAssoGest, TabProdotti.CodiceRKT"
        " FROM MovimentiFinti")
        + GiunzioneCodice({QStringLiteral("TabCategorie"), QStringLiteral("Codice")}, QStringLiteral("TabCategorie"),
                          QStringLiteral("MovimentiFinti.FinCategoria"))
        + QStringLiteral(
        " LEFT JOIN TabProdotti ON TabProdotti.Codice = MovimentiFinti.FinProdottoCod"
        " WHERE MovimentiFinti.FinBuoniCattivi > '0'"
        " ORDER BY MovimentiFinti.FinGruppo COLLATE NOCASE, MovimentiFinti.FinCategoria COLLATE NOCASE,"
        " MovimentiFinti.FinMandato COLLATE NOCASE"));
    ++g.istruzioni;
    // An inactive query means the statement did not run; without this test it would look like a
    // client with no mandates.
    if (!q.isActive())
        throw ErroreDati(db().lastError());

    struct Letta {
        QString mandato, prodotto, descrizione, categoria, gruppo, moneta, classe, macro, assog, rktCodice;
        double vL, vN, pL, pN, tPL, tPN, tNL, tNN, saldoI, effett, quote, indice, cedole, rNetto, rLordo, saldo;
    };
    // The left join on TabProdotti keeps a row whose product is not in that table.
    std::vector<Letta> righe;
    while (q.next()) {
        Letta r;
        r.mandato = q.value(0).toString().trimmed();
        r.prodotto = q.value(1).toString();
        r.descrizione = q.value(2).toString();
        r.categoria = q.value(3).toString();
        r.gruppo = q.value(4).toString();
        // The order must match columns 5 to 16 of the SELECT exactly. Moving a column there
        // without moving its pointer here would put amounts in the wrong fields with no error.
        double* v[] = {&r.vL, &r.vN, &r.pL, &r.pN, &r.tPL, &r.tPN, &r.tNL, &r.tNN, &r.saldoI, &r.effett, &r.quote, &r.indice};
        for (int i = 0; i < 12; ++i)
            *v[i] = ValoreNumerico(q.value(5 + i));
        r.moneta = q.value(17).toString();
        r.cedole = ValoreNumerico(q.value(18));
        r.rNetto = ValoreNumerico(q.value(19));
        r.rLordo = ValoreNumerico(q.value(20));
        r.saldo = ValoreNumerico(q.value(21));
        // A class of one blank becomes "0" because " " is the end mark of g.classi; kept as a
        // blank, it would match the mark and never be listed.
        r.classe = ValoreTesto(q.value(22), QStringLiteral(" "));
        if (r.classe == QLatin1String(" "))
            r.classe = QStringLiteral("0");
        if (rkt) {
            r.macro = ValoreTesto(q.value(23), QStringLiteral(" "));
            r.assog = ValoreTesto(q.value(24), QStringLiteral(" "));
            r.rktCodice = ValoreTesto(q.value(25), QStringLiteral(" "));
        }
        righe.push_back(r);
    }
    // next() returns false at the end of the rows and on a failure alike. Only the error type
    // tells them apart, and without the test a broken read would pass as a shorter list.
    if (q.lastError().type() != QSqlError::NoError)
        throw ErroreDati(testoErrore(q.lastError()));
    // With no valued rows the export holds just the title row, and ultimaRigaMandati stays -1.
    if (righe.empty())
        return g;

    // What each mandate row needs besides its own fields, read once per fill.
    QStringList codici;
    for (const Letta& r : righe)
        codici << r.mandato;
    const QHash<QString, DatiMandato> dati = LeggiDatiMandati(codici);
    g.istruzioni += 2;
    MarcheCointestazione marche;
    marche.leggi();
    ++g.istruzioni;
    // Declared outside the test so that an own cache lives as long as the reference to it. One
    // cache serves the whole walk, whether it is the caller's or this one.
    std::optional<CacheIndici> propria;
    if (!c.cache)
        propria.emplace(c.indici);
    CacheIndici& indici = c.cache ? *c.cache : *propria;

    QStringList caption{QStringLiteral("ISIN-PRODOTTO"), layout.titoloSaldoIniziale, QStringLiteral("INVESTITO EFFETTIVO"),
                        QStringLiteral("CEDOLE"), QStringLiteral("SALDO al ") + giorno(c.dataA, QStringLiteral("dd/mm/yy")),
                        QStringLiteral("PLUS MINUS"), QStringLiteral("VARIAZIONE ASSOLUTA"), QStringLiteral("VARIAZIONE ANNUA"),
                        QStringLiteral("VALORE  INDICE"), QStringLiteral("DATA INDICE"), QStringLiteral("CATEGORIA")};
    // Mandate rows in the export carry these three cells for every network; for the others they
    // are empty and have no caption.
    if (rkt)
        caption << QStringLiteral("MACRO CATEGORIA") << QStringLiteral("CATEGORIA ASSOGESTIONI") << QStringLiteral("CODICE RKT");
    g.export_.push_back(caption);

    // Makes a row whose text sits in the product column, with the other cells empty. If the layout
    // has no such column the row is still added, so the row count does not depend on it.
    auto rigaIn = [&](RigaSituazione::Tipo tipo, const QString& testo) {
        RigaSituazione r;
        r.tipo = tipo;
        r.celle = QStringList(QList<QString>(colonne));
        if (layout.colProdotto < colonne)
            r.celle[layout.colProdotto] = testo;
        g.righe.push_back(r);
    };

    Somme somme;
    QString gruppoPrec = QStringLiteral(" ");
    QString categoriaPrec;
    QString classeRiga;
    int numero = 0;

    // Closes the category held in categoriaPrec, gruppoPrec and classeRiga and opens the one
    // passed in. The order shows in the grid: weights of the old category first, then the heading
    // of the new one. A nonzero mettiCatPesi drops both rows, but the slots are filled all the
    // same.
    auto rottura = [&](const QString& categoria, bool fine) {
        if (!categoriaPrec.isEmpty() && c.mettiCatPesi == 0) {
            // Both shares are taken over saldoClassi: 2000 invested and a balance of 2500 against
            // 10000 give 20 and 25 percent. A zero saldoClassi gives 0 for both, avoiding the
            // division.
            const double w1 = c.saldoClassi != 0 ? somme.investito * 100 / c.saldoClassi : 0;
            const double w2 = c.saldoClassi != 0 ? somme.saldo * 100 / c.saldoClassi : 0;
            rigaIn(RigaSituazione::Tipo::Pesi, AllineaTesto(breve(w1), 8) + QStringLiteral("%") + QString(13, QLatin1Char(' '))
                                                  + AllineaTesto(breve(w2), 8) + QStringLiteral("%"));
        }
        if (!fine && c.mettiCatPesi == 0)
            rigaIn(RigaSituazione::Tipo::Intestazione, categoria);
        // Before the first mandate no category is open, so that call writes its heading and has
        // nothing to fold.
        if (categoriaPrec.isEmpty())
            return;
        // The sort ignores case but the break does not, so categories "az" and "AZ" of one group
        // can alternate by mandate and each close several times. Looking the slot up, and adding
        // to it below, keeps one slot for each spelling.
        int k = CercaCodiceTipo(g.categorie, categoriaPrec, gruppoPrec);
        if (k < 0) {
            SlotCategoria s;
            s.codice = categoriaPrec;
            s.classe = classeRiga;
            s.gruppo = gruppoPrec;
            g.categorie.push_back(s);
            k = int(g.categorie.size()) - 1;
        }
        // Looks for the class up to the end mark and puts it there if it is new: " " becomes "1",
        // " " and then "1", "2", " ". The break after the append is essential: the loop reads the
        // size afresh, so it would meet the new mark, fill it again and never end.
        for (int i = 0; i < g.classi.size(); ++i) {
            if (g.classi[i] == classeRiga)
                break;
            if (g.classi[i] == QLatin1String(" ")) {
                g.classi[i] = classeRiga;
                g.classi << QStringLiteral(" ");
                break;
            }
        }
        // Taken by index only now, because the push_back above may move the slots in memory.
        SlotCategoria& s = g.categorie[size_t(k)];
        // The invested sum goes to effettivo; the slot's investito is not touched here.
        s.effettivo += somme.investito;
        s.versNetto += somme.versNetto;
        s.versLordo += somme.versLordo;
        s.saldo += somme.saldo;
        s.saldoIniziale += somme.saldoIniziale;
        s.prelNetto += somme.prelNetto;
        s.prelLordo += somme.prelLordo;
        s.trasfPNetto += somme.trasfPNetto;
        s.trasfNNetto += somme.trasfNNetto;
        s.trasfPLordo += somme.trasfPLordo;
        s.trasfNLordo += somme.trasfNLordo;
        s.cedole += somme.cedole;
        // Without this reset the next category would start with the amounts of this one.
        somme = Somme();
    };

    for (const Letta& r : righe) {
        ++numero;
        // Must come before the previous codes, the class and the sums are updated, because the
        // closing reads them as they stood after the preceding row. A change of group breaks even
        // when the category code stays the same.
        if (r.gruppo != gruppoPrec || r.categoria != categoriaPrec)
            rottura(r.categoria, false);
        // A unit value that cannot be read counts as 0; the fill goes on.
        ValoreIndice vi;
        try {
            vi = indici.valore(r.prodotto, c.dataA);
        } catch (const ErroreDati&) {
        }
        const double unitario = vi.valore;
        categoriaPrec = r.categoria;
        classeRiga = r.classe;
        if (r.gruppo != gruppoPrec) {
            ++g.numGruppi;
            gruppoPrec = r.gruppo;
        }
        somme.versNetto += r.vN;
        somme.versLordo += r.vL;
        somme.prelNetto += r.pN;
        somme.prelLordo += r.pL;
        somme.trasfPNetto += r.tPN;
        somme.trasfNNetto += r.tNN;
        somme.trasfPLordo += r.tPL;
        somme.trasfNLordo += r.tNL;
        somme.saldoIniziale += r.saldoI;
        somme.cedole += r.cedole;
        // The balance the valuation kept.
        const double saldo = r.saldo;
        const double investito = r.effett;
        // The gain uses the one effective investment of the row, so it does not depend on c.netto
        // here.
        const double pm = saldo - investito;
        somme.saldo += saldo;
        somme.investito += investito;

        // Padded or cut to exactly 60 characters, so that the date and the mark placed below fall
        // at fixed positions. The padding is trimmed off when the text is shown.
        QString descrizione = (r.prodotto + QLatin1Char('-') + r.descrizione).leftJustified(60, QLatin1Char(' '), true);
        // The closing bar keeps a code from matching the start of a longer one: "AB1" is not found
        // in "AB12|".
        if (c.vitaRiv.contains(r.prodotto + QLatin1Char('|'))) {
            QString primaData = QStringLiteral(" ");
            try {
                primaData = PrimaDataMandato(r.mandato, c.tabMovimenti);
            } catch (const ErroreDati&) {
            }
            // Leaves 11 of the w characters for the dot and the date: with w at 33 the first 22
            // characters are kept. If the date could not be read, a blank takes its place.
            descrizione = descrizione.left(std::max(0, w - 11)) + QLatin1Char('.') + primaData;
            ++g.istruzioni;
        }
        // Called for each row, even when the column is too narrow to show a mark, because the call
        // is also handed the flag for the client's own shared mandates.
        const QString marca = marche.marca(r.mandato, c.cliente, &g.mandatiPropriCointestati);
        if (!marca.isEmpty() && w >= 2) {
            const int da = w - 2;   // character W - 1, from 0
            // The date step can leave the text shorter than the mark's position. With w at 33 and
            // no date read it has 24 characters, while the mark starts at 31; the padding fills
            // the gap so that the replacement lands in place.
            if (descrizione.size() < da + marca.size())
                descrizione = descrizione.leftJustified(da + int(marca.size()), QLatin1Char(' '));
            descrizione.replace(da, marca.size(), marca);
        }
        g.ultimoMandato = r.mandato;
        const DatiMandato dm = dati.value(r.mandato);

        // From here the deposits, transfers and withdrawals follow the view. The sums above took
        // both versions.
        const double vers = c.netto ? r.vN : r.vL;
        const double trasfP = c.netto ? r.tPN : r.tPL;
        const double trasfN = c.netto ? r.tNN : r.tNL;
        const double prel = c.netto ? r.pN : r.pL;
        const QString variazione = VariazioneAssoluta(pm, investito, vers, trasfP, trasfN, c.percAss, c.versTrasf);
        // At a unit value of exactly 1, units and unit value tell nothing beyond the amount: the
        // grid shows "--" and the export leaves the cells blank. A value that could not be read is
        // 0, so it does not fall under this case.
        const bool uno = unitario == 1.0;
        // Blank when it rounds to 0 at two decimals, as 0.004 does.
        const QString tir = roundByFormat(r.rLordo, 2) != 0 ? formatNumber(r.rLordo, QStringLiteral("#0.00")) : QString();
        const QString dataIndice = vi.data > 1 ? giorno(vi.data, QStringLiteral("dd/mm/yy")) : QString();

        // The cells follow the order of the caption row, so the two must change together. The
        // percent signs are added here and not in the grid, and only to a text that is not empty.
        g.export_.push_back({descrizione.trimmed(), FI(r.saldoI), FI(r.effett), FI(r.cedole), FI(saldo), FI(pm),
                             variazione.isEmpty() ? QString() : variazione + QLatin1Char('%'),
                             tir.isEmpty() ? QString() : tir + QLatin1Char('%'),
                             uno ? QString() : formatNumber(ConvertiValutaBase(unitario), c.formatoImporti),
                             uno ? QString() : dataIndice, r.categoria, r.macro, r.assog, r.rktCodice});

        RigaSituazione riga;
        riga.tipo = RigaSituazione::Tipo::Mandato;
        riga.mandato = r.mandato;
        riga.prodotto = r.prodotto;
        // Cells are added in layout order while the switch goes by column code, so columns can be
        // reordered freely. A code not handled here still adds an empty cell, which keeps later
        // cells under their own columns.
        for (const ColonnaGriglia& col : layout.colonne) {
            QString t;
            switch (col.codice) {
            case 0: t = AllineaTesto(numero, 2); break;
            // The marks are for display; riga.mandato keeps the bare code, which look-ups should
            // use.
            case 1: t = r.mandato + dm.marche(); break;
            case 2: t = descrizione.trimmed(); break;
            case 3: t = FI(r.vL); break;
            case 4: t = FI(r.vN); break;
            case 5: t = FI(trasfP); break;
            case 6: t = FI(trasfN); break;
            case 7: t = FI(prel); break;
            case 8: t = FI(r.effett); break;
            case 9: t = FI(pm); break;
            case 10: t = FI(saldo); break;
            case 11:
                t = uno ? QStringLiteral("--")
                        : (r.quote == 0 ? QStringLiteral("0") : formatNumber(r.quote, QStringLiteral("#,###,###,##0.000")));
                break;
            case 12: t = uno ? QStringLiteral("--") : formatNumber(ConvertiValutaBase(r.indice), c.formatoImporti); break;
            case 13: t = uno ? QStringLiteral("--") : formatNumber(ConvertiValutaBase(unitario), c.formatoImporti); break;
            case 14: t = variazione; break;
            case 15: t = tir; break;
            case 16: t = r.categoria; break;
            case 17: t = r.gruppo; break;
            case 18: t = FI(r.saldoI); break;
            case 19: t = FI(r.cedole); break;
            // Shown even at a unit value of 1, whereas the export blanks the date in that case.
            case 20: t = dataIndice; break;
            case 21: t = r.macro; break;
            case 22: t = r.assog; break;
            case 23: t = r.rktCodice; break;
            default: break;
            }
            riga.celle << t;
        }
        g.righe.push_back(riga);
        ++g.mandati;
    }
    // The loop closes a category only when another follows, so the last one is closed here;
    // otherwise it would have neither weights row nor slot. The flag suppresses the heading, so
    // the text passed is not shown. Three mandates in one category thus give five rows, and the
    // last index is 4.
    rottura(QStringLiteral("fine"), true);
    // The list's last row: the last mandate row, or the weights row after it.
    g.ultimaRigaMandati = int(g.righe.size()) - 1;
    return g;
}

} // namespace vestra
