/*
 * Builds the pension grid as rows of text from MovimentiFinti. ImpostaLayoutGrigliaFondi turns a
 * string of two-digit codes into columns, and RiempiGrigliaFondi reads the same string again, so
 * that position i in it is cell i of a row; the layout must therefore be prepared before the fill.
 * The fill first loads the rows and adds up their balances, because the section subtotals need
 * that sum, and then writes the sections. The section sums it gathers on the way feed the summary
 * by total group. A failed query raises ErroreDati.
 */
#include "pensions/GrigliaFondi.h"

#include <QSqlQuery>
#include <cmath>
#include <map>

#include "core/CodiciTabelle.h"
#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/Indici.h"
#include "platform/db/Database.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "services/LayoutGriglie.h"
#include "services/valuation/ValutazioneLavoro.h"

namespace vestra {

namespace {

struct VoceCatalogo {
    const char* intestazione;
    int larghezza;   // 0: the position column (by the mandate code's length)
};
// The index in this table is the column code, and the switch statements in RiempiGrigliaFondi use
// the same numbers. Moving an entry would put a heading over another column's values and change
// the meaning of stored layouts.
const VoceCatalogo kCatalogo[kCodiciFondi] = {
    {"PR", 280},              {" N. POSIZ.", 0},        {" %inv.    NOME FONDO    %saldo", 3200},
    {" 1° VERSAMENTO", 1540}, {" VERSAM. SUCC.", 1540}, {" VERSAM. AGG.", 1540},
    {"    PRELIEVI", 1540},   {"INV. EFFETTIVO", 1540}, {"   PLUS/MINUS", 1540},
    {"     SALDO", 1540},     {" PERCORSO", 2200},      {"FRAZIONAM.", 1120},
    {" QUOTE TOTALI", 1540},  {"INDICE ATT", 1100},     {" % ASS", 830},
    {"SITO WEB", 1500},       {"USER ID", 1500},        {"PASSWORD", 1500},
    {"    CATEGORIA", 2000},  {"G", 160},               {"SALDO INIZIALE", 1520},
    {"DATA INI", 940},        {"    RENDITA", 1540},    {"   CAPITALE", 1540},
};

// Leading blanks up to n characters; a longer text stays whole.
QString allinea(const QString& t, int n)
{
    const QString s = t.trimmed();
    // A blank text comes back unchanged, so an empty percentage stays an empty cell instead of
    // becoming padding. "5" with n = 2 gives " 5".
    return !s.isEmpty() && s.size() < n ? QString(n - s.size(), QLatin1Char(' ')) + s : t;
}

QString importo(double v) { return FormattaImporto(v, 0); }

// A number rounded to cents in its shortest form ("46,25", "50").
QString generale(double v)
{
    return formatNumber(roundByFormat(v, 2), QString());
}

// The code-"14" rule: on the effective investment when the setting says so
// and the plus/minus is within the ceiling, else on the deposits.
QString percentuale(double p, double e, double d)
{
    // Dividing by the absolute value of the base keeps the sign of p: -50 on a base of -200 gives
    // -25.00. A zero base gives an empty text, which the summary also uses to tell that there is
    // no percentage to compute.
    const double base = impostazioni().gsPercAss == QLatin1String("I") && PercentualeSottoMassimo(p, e) ? e : d;
    if (base == 0)
        return {};
    return formatNumber(p * 100 / std::fabs(base), QStringLiteral("#0.00"));
}

// Splits the code string into one number for each data column: "000102" with 3 columns gives 0, 1,
// 2. An unreadable pair becomes -1, which matches no code, so the list keeps its length and the
// positions after it do not shift.
std::vector<int> codiciLayout(const QString& codici, int colonne)
{
    std::vector<int> r;
    for (int i = 0; i < colonne; ++i) {
        bool ok = false;
        const int c = codici.trimmed().mid(2 * i, 2).toInt(&ok);
        r.push_back(ok ? c : -1);
    }
    return r;
}

// One row of the query held in memory. The rows are kept because the first subtotal already needs
// the balance of the whole grid, which is known after the last row is read. Field b is the balance
// shown, indice the unit value it was worked out from.
struct RigaFinti {
    QString mandato, prodotto, descrizione, categoria, gruppo;
    QChar totale;
    double vNetto = 0, vLordo = 0, tLordN = 0, tLordP = 0, tNettN = 0, tNettP = 0, pNetto = 0, pLordo = 0;
    double effettivo = 0, quote = 0, rNetto = 0, saldoI = 0;
    double indice = 0, b = 0;
};

} // namespace

QString intestazioneFondi(int codice)
{
    // The range test keeps codes from a stored layout inside the table. The text is decoded as
    // UTF-8 because a heading such as " 1° VERSAMENTO" is not plain ASCII.
    return codice >= 0 && codice < kCodiciFondi ? QString::fromUtf8(kCatalogo[codice].intestazione) : QString();
}

int larghezzaFondi(int codice, int cifreMandato)
{
    // Code 1 is settled before the table is consulted, since its entry there holds 0. A mandate
    // code of 10 characters gives (10 + 1) * 110 = 1210 twips.
    if (codice == 1)
        return (cifreMandato + 1) * 110;
    return codice >= 0 && codice < kCodiciFondi ? kCatalogo[codice].larghezza : -1;
}

// Picks the code string, stored or default, then walks it once to build the columns and to note
// where the position, name, annuity and capital columns fall. A blank name, or one with no stored
// row, keeps the default codes without setting ripiego; that flag marks a stored row that was
// found and rejected.
LayoutFondi ImpostaLayoutGrigliaFondi(const QString& nome, int cifreMandato, int dataPrimoMovimento, int dataPrima)
{
    LayoutFondi l;
    l.nome = nome;
    if (!nome.trimmed().isEmpty()) {
        if (const std::optional<RigaLayout> riga = LeggiRigaLayout(kChiaveLayoutFondi, nome)) {
            // nearbyint in the default rounding mode takes a half to the even number, so 7
            // characters count as 4 pairs but 5 characters as 2. The number of fixed columns must
            // then be below the number of pairs.
            const int coppie = int(std::nearbyint(riga->campi.size() / 2.0));
            // A stored layout that cannot be applied gives the default.
            if (coppie >= 1 && riga->fisse >= 0 && riga->fisse < coppie) {
                l.codici = riga->campi;
                l.fisse = riga->fisse;
            } else {
                l.ripiego = true;
            }
        }
    }
    const QString t = l.codici.trimmed();
    const int previste = int(std::nearbyint(t.size() / 2.0));
    int x = 0;
    for (int i = 0; i < previste; ++i) {
        bool numerico = false;
        const int codice = t.mid(2 * i, 2).toInt(&numerico);
        // The first unreadable pair ends the layout, and the columns already built are kept.
        if (!numerico)
            break;
        ColonnaFondi c;
        c.codice = codice;
        // A code outside the catalogue, or code 20 when the first movement is not before the
        // period, still takes its place as a column, but with no heading and with width -1.
        // Dropping it would shift the columns after it away from their codes.
        const bool conTitolo = codice >= 0 && codice < kCodiciFondi && (codice != 20 || dataPrimoMovimento < dataPrima);
        if (conTitolo) {
            c.intestazione = intestazioneFondi(codice);
            c.larghezza = larghezzaFondi(codice, cifreMandato);
            c.sinistra = codice == 1;
            if (codice == 1)
                l.ColonnaPosizione = i;
            if (codice == 2)
                l.ColonnaNomeFondo = i;
            if (codice == 22)
                l.ColonnaRendita = i;
            if (codice == 23)
                l.ColonnaCapitale = i;
        }
        // The 960 twips serve the running position alone; the column itself keeps -1. With the
        // default codes and a 10-character mandate code, the position column runs from 280 to 1490
        // and the name column from 1490 to 4690.
        const int w = c.larghezza >= 0 ? c.larghezza : 960;
        if (i == l.ColonnaPosizione) {
            l.xPosizioneDa = x;
            l.xPosizioneA = x + w;
        }
        if (i == l.ColonnaNomeFondo) {
            l.xNomeDa = x;
            l.xNomeA = x + w;
        }
        x += w;
        l.colonne.push_back(c);
    }
    // Repeated here because an early stop in the loop can leave fewer columns than were counted
    // above. With 3 fixed columns and 2 columns built, numeroColonne() is 3, so fisse goes to 0.
    if (l.fisse >= l.numeroColonne())
        l.fisse = 0;
    return l;
}

int ColonnaDelCampoFondi(const QString& codici, int codice)
{
    return ColonnaDelCampo(codici, codice);
}

QString TestoFrazionamento(double periodo, double tipoPeriodo)
{
    if (!(periodo > 0 && tipoPeriodo > 0))
        return {};
    const int tipo = int(tipoPeriodo);
    const char* const unita[3] = {"GIORNI", "MESI", "ANNI"};
    QString t = QString::number(int(periodo)) + QLatin1Char(' ');
    // A type outside 1 to 3 leaves the number and its trailing blank without a unit, so 6 with
    // type 4 gives "6 ". Both figures are cut to whole numbers, not rounded.
    if (tipo >= 1 && tipo <= 3)
        t += QString::fromLatin1(unita[tipo - 1]);
    return t;
}

DatiBaseMandato LeggiDatiBaseMandato(const QString& mandato)
{
    DatiBaseMandato d;
    QSqlQuery q = db().query(QStringLiteral("SELECT ManPercorso, ManSito, ManUId, ManPassWd, ManPeriodo, ManTipoPeriodo,"
                                            " ManNote FROM Mandati WHERE ManMandato = ?"),
                             {mandato});
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    // A mandate that is not found raises nothing: trovato stays false and the texts keep their
    // defaults. For a mandate that exists, Null and empty texts both become a single blank, so
    // code that looks for content must trim first, as the grid does for notes and password.
    if (q.next()) {
        d.trovato = true;
        auto testo = [&q](int c) { return q.value(c).isNull() || q.value(c).toString().isEmpty()
                                              ? QStringLiteral(" ") : q.value(c).toString(); };
        d.percorso = testo(0);
        d.sito = testo(1);
        d.utente = testo(2);
        d.password = testo(3);
        d.frazionamento = TestoFrazionamento(ValoreNumerico(q.value(4)), ValoreNumerico(q.value(5)));
        d.note = testo(6);
    }
    QSqlQuery f = db().query(QStringLiteral("SELECT FpImporto1, FpImporto2, FpImporto3, FpImporto4, FpImporto5,"
                                            " FpImporto6, FpImporto7, FpImporto8 FROM FondiPensione WHERE FpMandato = ?"),
                             {mandato});
    if (!f.isActive())
        throw ErroreDati(db().lastError());
    // Without a FondiPensione row the eight figures stay 0, which later means no option rows for
    // the mandate.
    if (f.next())
        for (int i = 0; i < 8; ++i)
            d.ImportiFondo[size_t(i)] = ValoreNumerico(f.value(i));
    return d;
}

GrigliaFondi RiempiGrigliaFondi(const LayoutFondi& layout, const OpzioniGrigliaFondi& o)
{
    GrigliaFondi g;
    // The sort brings rows of the same category together within a group, and rows of the same
    // mandate together within a category. The section breaks and the reuse of the mandate's data
    // further down both depend on this order.
    QSqlQuery q = db().query(QStringLiteral(
        "SELECT FinMandato, FinProdottoCod, FinProdottoDes, FinCategoria, FinGruppo, FinVNetto, FinVLordo, FinTLordN,"
        " FinTLordP, FinTNettN, FinTNettP, FinPNetto, FinPLordo, FinEffett, FinQuote, FinRNetto, FinSaldoI,"
        " TabCategorie.Totale FROM MovimentiFinti")
        + GiunzioneCodice({QStringLiteral("TabCategorie"), QStringLiteral("Codice")}, QStringLiteral("TabCategorie"),
                          QStringLiteral("MovimentiFinti.FinCategoria"))
        + QStringLiteral(" ORDER BY MovimentiFinti.FinGruppo, MovimentiFinti.FinCategoria, MovimentiFinti.FinMandato"));
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    std::vector<RigaFinti> righe;
    CacheIndici indici(o.indici);
    while (q.next()) {
        RigaFinti r;
        int i = 0;
        r.mandato = ValoreTesto(q.value(i++));
        r.prodotto = ValoreTesto(q.value(i++));
        r.descrizione = ValoreTesto(q.value(i++));
        r.categoria = ValoreTesto(q.value(i++));
        r.gruppo = ValoreTesto(q.value(i++));
        // The values are taken by position, so this list must follow the order of the columns in
        // the SELECT. A column added to one has to be added at the same place in the other.
        for (double* v : {&r.vNetto, &r.vLordo, &r.tLordN, &r.tLordP, &r.tNettN, &r.tNettP, &r.pNetto, &r.pLordo,
                          &r.effettivo, &r.quote, &r.rNetto, &r.saldoI})
            *v = ValoreNumerico(q.value(i++));
        const QString totale = ValoreTesto(q.value(i++));
        // A category without a flag gets a blank, the same value that marks the open slot in the
        // list of groups.
        r.totale = totale.isEmpty() ? QLatin1Char(' ') : totale.at(0);
        const ValoreIndice& vi = indici.valore(r.prodotto, o.dataFine);
        r.indice = vi.valore;
        // Valued as every other output values a mandate: a fund valued by
        // amount is worth its effective investment while that is above 0.
        const bool euro = vi.moneta == o.indici.codEuro;
        const double valore = ValoreQuote(r.quote, r.indice, r.effettivo, euro);
        // A value worked out from units is rounded to cents before rNetto is added, while a value
        // taken by amount is left as it is. With 1234.567 from units and rNetto 10, the balance is
        // 1244.57.
        r.b = (ValutatoPerImporto(r.indice, euro) ? valore : roundByFormat(valore, 2)) + r.rNetto;
        g.saldoMostrato += r.b;
        righe.push_back(r);
    }
    // With no rows the result has no groups and no summary either, so callers must not count on a
    // total row being there.
    if (righe.empty())
        return g;

    const int n = layout.numeroColonne();
    // The last column has no code of its own, hence n - 1: it is filled separately with the
    // mandate code.
    const std::vector<int> codici = codiciLayout(layout.codici, n - 1);
    auto nuova = [n](TipoRigaFondi tipo) {
        RigaFondi r;
        r.tipo = tipo;
        r.celle = QStringList();
        for (int i = 0; i < n; ++i)
            r.celle << QString();
        return r;
    };
    // Returns the first column with the code, or -1 when the layout lacks it. Column 0 is a valid
    // answer, so callers test for >= 0.
    auto colonna = [&codici](int codice) {
        for (size_t i = 0; i < codici.size(); ++i)
            if (codici[i] == codice)
                return int(i);
        return -1;
    };
    const int colNome = colonna(2);

    // The first dates of the mandates shown, in one query.
    QStringList mandati;
    for (const RigaFinti& r : righe)
        mandati << r.mandato;
    std::map<QString, QString> primeDate;
    // The dates are read just when the layout has column 21, which spares the query otherwise.
    if (colonna(21) >= 0)
        primeDate = PrimeDateMandati(mandati, o.tabMovimenti);

    // Total groups: the distinct flags as their sections end, then a blank slot.
    g.gruppi.push_back(GruppoFondi{});
    // Keeps one blank entry at the end of the list as the open slot. Flags A, A, B leave A, B and
    // the blank; a blank flag matches the slot itself and adds nothing. The flag is stored before
    // push_back, which may move the entries and leave k dangling, and the loop is left at once for
    // the same reason.
    auto slot = [&g](QChar flag) {
        for (GruppoFondi& k : g.gruppi) {
            if (k.totale == flag)
                return;
            if (k.totale == QLatin1Char(' ')) {
                k.totale = flag;
                g.gruppi.push_back(GruppoFondi{});
                return;
            }
        }
    };

    const bool lordo = o.lordo;
    CategoriaFondi sezione;
    bool inSezione = false;
    QString mandatoLetto;
    DatiBaseMandato base;
    // Writes the subtotal row of the open section and files its sums. It does nothing when no
    // section is open, so the first row of the grid can call it too. Both shares are taken on the
    // balance of the whole grid: a section balance of 50 in a grid of 200 shows 25%.
    auto chiudiSezione = [&] {
        if (!inSezione)
            return;
        RigaFondi s = nuova(TipoRigaFondi::Subtotale);
        if (colNome >= 0) {
            const double i = g.saldoMostrato == 0 ? 0 : sezione.effettivoRighe * 100 / g.saldoMostrato;
            const double p = g.saldoMostrato == 0 ? 0 : sezione.saldo * 100 / g.saldoMostrato;
            s.celle[colNome] = allinea(generale(i), 6) + QLatin1Char('%') + QString(16, QLatin1Char(' '))
                               + allinea(generale(p), 6) + QLatin1Char('%');
        }
        g.righe.push_back(s);
        g.categorie.push_back(sezione);
        slot(sezione.totale);
        inSezione = false;
    };

    int contatore = 0;
    for (const RigaFinti& r : righe) {
        // The category alone decides: a change of FinGruppo with the same category stays in the
        // same section, while a category that comes back after another opens a second one. The old
        // section must be closed before sezione is reset, or its sums would be lost.
        if (!inSezione || r.categoria != sezione.codice) {
            chiudiSezione();
            RigaFondi t = nuova(TipoRigaFondi::Intestazione);
            if (colNome >= 0)
                t.celle[colNome] = r.categoria;
            g.righe.push_back(t);
            sezione = CategoriaFondi{};
            sezione.codice = r.categoria;
            sezione.totale = r.totale;
            inSezione = true;
        }
        ++contatore;
        // The balance r.b already contains rNetto, so the plus/minus contains it as well.
        const double plusMinus = r.b - r.effettivo;
        sezione.vNetto += r.vNetto;
        sezione.vLordo += r.vLordo;
        sezione.tLordN += r.tLordN;
        sezione.tLordP += r.tLordP;
        sezione.tNettN += r.tNettN;
        sezione.tNettP += r.tNettP;
        sezione.pNetto += r.pNetto;
        sezione.pLordo += r.pLordo;
        sezione.saldo += r.b;
        sezione.saldoIniziale += r.saldoI;
        sezione.effettivoRighe += r.effettivo;
        // The mandate's data are queried again only when the code changes, so neighbouring rows of
        // one mandate share a single read.
        if (r.mandato != mandatoLetto) {
            mandatoLetto = r.mandato;
            base = LeggiDatiBaseMandato(r.mandato);
        }
        RigaFondi m = nuova(TipoRigaFondi::Mandato);
        m.mandato = r.mandato;
        m.saldo = r.b;
        // The deposits of the chosen view, first plus subsequent plus additional, the same three
        // figures as columns 3, 4 and 5. They are the alternative base for the percentage in
        // column 14.
        const double d = lordo ? r.vLordo + r.tLordP + r.tNettP : r.vNetto + r.tLordN + r.tNettN;
        for (size_t j = 0; j < codici.size(); ++j) {
            QString c;
            switch (codici[j]) {
            // The counter runs on through the whole grid and does not restart with each section.
            case 0: c = allinea(QString::number(contatore), 2); break;
            // An asterisk after the code marks a mandate with notes. The full code without the
            // mark is in the last cell, which is the one to use for a lookup.
            case 1: c = r.mandato + (base.note.trimmed().isEmpty() ? QString() : QStringLiteral("*")); break;
            case 2: c = r.prodotto + QLatin1Char('-') + r.descrizione; break;
            case 3: c = importo(lordo ? r.vLordo : r.vNetto); break;
            case 4: c = importo(lordo ? r.tLordP : r.tLordN); break;
            case 5: c = importo(lordo ? r.tNettP : r.tNettN); break;
            case 6: c = importo(lordo ? r.pLordo : r.pNetto); break;
            case 7: c = importo(r.effettivo); break;
            case 8: c = importo(plusMinus); break;
            case 9: c = importo(r.b); break;
            case 10: c = base.percorso; break;
            case 11: c = base.frazionamento; break;
            case 12:
                // A unit value of exactly 1 shows dashes in place of both the units and the unit
                // value; this test comes before the one for zero units.
                c = r.indice == 1 ? allinea(QStringLiteral("--"), 10)
                    : r.quote == 0 ? allinea(QStringLiteral("0"), 10)
                                   : allinea(formatNumber(r.quote, QStringLiteral("#,###,###,##0.000")), 14);
                break;
            case 13:
                c = r.indice == 1 ? allinea(QStringLiteral("--"), 10)
                                  : allinea(formatNumber(ConvertiValutaBase(r.indice), impostazioni().gsFormatoImporti), 10);
                break;
            case 14: c = allinea(percentuale(plusMinus, r.effettivo, d), 7); break;
            case 15: c = base.sito; break;
            case 16: c = base.utente; break;
            // The password stays in the mandate panel, shown on request.
            case 17: c = base.password.trimmed().isEmpty() ? base.password : QStringLiteral("********"); break;
            case 18: c = r.categoria; break;
            case 19: c = r.gruppo; break;
            case 20: c = importo(r.saldoI); break;
            case 21: {
                const auto it = primeDate.find(r.mandato);
                c = it == primeDate.end() ? QStringLiteral(" ") : it->second;
                break;
            }
            case 22: c = importo(base.ImportiFondo[0]); break;
            case 23: c = importo(base.ImportiFondo[4]); break;
            default: break;   // outside the catalogue: an empty cell
            }
            m.celle[int(j)] = c;
        }
        m.celle[n - 1] = r.mandato;
        g.righe.push_back(m);
        ++g.mandati;

        const char* const etichette[3] = {"1/3", "1/2", "2/3"};
        // The figures lie in two runs of four, annuity at 0 to 3 and capital at 4 to 7. The whole
        // amounts, 0 and 4, are on the mandate row; here k = 0 takes 1 and 5 for "1/3". An option
        // needs at least one figure above 0 to get a row.
        for (int k = 0; k < 3; ++k) {
            const double a = base.ImportiFondo[size_t(1 + k)];
            const double c = base.ImportiFondo[size_t(5 + k)];
            if (!(a > 0 || c > 0))
                continue;
            RigaFondi op = nuova(TipoRigaFondi::Opzione);
            op.mandato = r.mandato;
            if (colNome >= 0)
                op.celle[colNome] = QString(13, QLatin1Char(' ')) + QString::fromLatin1(etichette[k]);
            // An absent column is marked 99, not -1, so the test is against the number of data
            // columns: with the 24 default codes, 99 fails it and nothing is written.
            if (layout.ColonnaRendita < n - 1)
                op.celle[layout.ColonnaRendita] = importo(a);
            if (layout.ColonnaCapitale < n - 1)
                op.celle[layout.ColonnaCapitale] = importo(c);
            op.celle[n - 1] = r.mandato;
            g.righe.push_back(op);
        }
    }
    // No change of category follows the last row, so its section is closed here. Without this call
    // it would have no subtotal and would be missing from the summary.
    chiudiSezione();

    // ---- The summary by total group ----
    const bool suSaldo = o.basePesi != 0;
    RigaFondi sep = nuova(TipoRigaFondi::Separatore);
    const QString uguali(40, QLatin1Char('='));
    for (int j = 0; j < n - 1; ++j)
        sep.celle[j] = uguali;
    // The position column of the summary holds the weights, so its separator cell names the base
    // in use.
    if (const int c1 = colonna(1); c1 >= 0)
        sep.celle[c1] = (suSaldo ? QStringLiteral("==%saldo") : QStringLiteral("===%inv.")) + uguali;
    g.righe.push_back(sep);

    // Leaves out the open slot at the end: A, B and the blank give 2 groups. When the sections
    // have nothing but blank flags the slot is the sole entry, and it is kept as the one group
    // that gathers them.
    const int gruppi = std::max(1, int(g.gruppi.size()) - 1);
    g.gruppi.resize(size_t(gruppi));
    double totSaldo = 0, totEffettivo = 0, totVersato = 0;
    for (int k = 0; k < gruppi; ++k) {
        GruppoFondi& gr = g.gruppi[size_t(k)];
        if (k > 0) {
            RigaFondi v = nuova(TipoRigaFondi::Vuota);
            v.celle[0] = QStringLiteral(" ");
            g.righe.push_back(v);
        }
        // CalcolaTotaliGruppo.
        std::vector<CategoriaFondi*> membri;
        for (CategoriaFondi& c : g.categorie) {
            if (c.totale != gr.totale)
                continue;
            // The summary adds nothing to g.categorie, so these pointers stay valid through the
            // next loop.
            membri.push_back(&c);
            gr.saldo += c.saldo;
            gr.primoNetto += c.vNetto;
            gr.primoLordo += c.vLordo;
            const double effN = c.vNetto + c.tLordN + c.tNettN - c.pLordo;
            const double effL = c.vLordo + c.tLordP + c.tNettP - c.pNetto;
            gr.effettivoNetto += effN;
            gr.effettivoLordo += effL;
            // Stored in the section itself, so that the result carries the effective investment of
            // the view. The category rows wait for a second loop because their weights need the
            // group's full total.
            c.effettivo = lordo ? effL : effN;
            gr.versato += lordo ? c.vLordo + c.tLordP + c.tNettP : c.vNetto + c.tLordN + c.tNettN;
            gr.prelevato += lordo ? c.pLordo : c.pNetto;
            gr.successivo += lordo ? c.tLordP : c.tLordN;
            gr.aggiuntivo += lordo ? c.tNettP : c.tNettN;
            gr.effettivo += c.effettivo;
        }
        for (CategoriaFondi* c : membri) {
            const double p = c->saldo - c->effettivo;
            gr.plusMinus += p;
            RigaFondi rc = nuova(TipoRigaFondi::Categoria);
            const double d = lordo ? c->vLordo + c->tLordP + c->tNettP : c->vNetto + c->tLordN + c->tNettN;
            for (size_t j = 0; j < codici.size(); ++j) {
                QString t;
                switch (codici[j]) {
                case 1:
                    // The two weights have different bases: the one on investment is a share of
                    // the group, the one on balance a share of the whole grid. An investment of 50
                    // in a group of 200 shows 25.00%.
                    if (!suSaldo)
                        t = gr.effettivo == 0 ? QString()
                                              : allinea(formatNumber(c->effettivo * 100 / gr.effettivo,
                                                                     QStringLiteral("#0.00")), 8) + QLatin1Char('%');
                    else
                        t = g.saldoMostrato == 0 ? allinea(QStringLiteral("0%"), 8)
                                                 : allinea(formatNumber(c->saldo * 100 / g.saldoMostrato,
                                                                        QStringLiteral("#0.00")), 8) + QLatin1Char('%');
                    break;
                case 2:
                    // Longer category codes are cut to 22 characters, which keeps the percentages
                    // after them lined up.
                    t = c->codice.leftJustified(22, QLatin1Char(' '), true) + QLatin1Char(' ');
                    if (gr.saldo != 0)
                        t += allinea(generale(c->saldo * 100 / gr.saldo), 6) + QLatin1Char('%');
                    break;
                case 3: t = importo(lordo ? c->vLordo : c->vNetto); break;
                case 4: t = importo(lordo ? c->tLordP : c->tLordN); break;
                case 5: t = importo(lordo ? c->tNettP : c->tNettN); break;
                case 6: t = importo(lordo ? c->pLordo : c->pNetto); break;
                case 7: t = importo(c->effettivo); break;
                case 8: t = importo(p); break;
                case 9: t = importo(c->saldo); break;
                case 14: t = allinea(percentuale(p, c->effettivo, d), 7); break;
                case 20: t = importo(c->saldoIniziale); break;
                default: break;
                }
                rc.celle[int(j)] = t;
            }
            g.righe.push_back(rc);
        }
        const QString perc = percentuale(gr.plusMinus, gr.effettivo, gr.versato);
        // Repeats the base choice of percentuale to get a number instead of a text, so the two
        // must change together. A plus/minus of 30 on a base of 400 gives 7.5; without a base the
        // value is 0, which the total row shows as an empty cell.
        gr.percentuale = perc.isEmpty() ? 0 : roundByFormat(gr.plusMinus * 100 / std::fabs(
                                                  impostazioni().gsPercAss == QLatin1String("I")
                                                          && PercentualeSottoMassimo(gr.plusMinus, gr.effettivo)
                                                      ? gr.effettivo : gr.versato), 2);
        RigaFondi tg = nuova(TipoRigaFondi::TotaleGruppo);
        for (size_t j = 0; j < codici.size(); ++j) {
            QString t;
            switch (codici[j]) {
            case 2:
                t = gruppi >= 2 ? QStringLiteral("      Totali generali (") + gr.totale + QLatin1Char(')')
                                : QStringLiteral("         Totali generali");
                break;
            case 3: t = importo(lordo ? gr.primoLordo : gr.primoNetto); break;
            case 4: t = importo(gr.successivo); break;
            case 5: t = importo(gr.aggiuntivo); break;
            case 6: t = importo(gr.prelevato); break;
            case 7: t = importo(gr.effettivo); break;
            case 8: t = importo(gr.plusMinus); break;
            case 9: t = importo(gr.saldo); break;
            case 14: t = gr.percentuale == 0 ? QString() : allinea(generale(gr.percentuale), 7); break;
            case 20: t = importo(o.totaleSaldoIniziale); break;
            default: break;
            }
            tg.celle[int(j)] = t;
        }
        g.righe.push_back(tg);
        totSaldo += gr.saldo;
        totEffettivo += gr.effettivo;
        totVersato += gr.versato;
    }
    // With a single group its own total row already covers the grid, so the grand total appears
    // from two groups up.
    if (gruppi >= 2) {
        RigaFondi s2 = nuova(TipoRigaFondi::Separatore);
        for (int j = 0; j < n - 1; ++j)
            s2.celle[j] = uguali;
        g.righe.push_back(s2);
        RigaFondi tt = nuova(TipoRigaFondi::TotaleGenerale);
        // The overall percentage is worked out from the summed amounts, since group percentages
        // cannot be added or averaged: 10 on 100 and 60 on 300 are 10% and 20%, but together 70 on
        // 400, or 17.5%.
        const double diff = totSaldo - totEffettivo;
        const QString perc = percentuale(diff, totEffettivo, totVersato);
        const double pv = perc.isEmpty() ? 0 : roundByFormat(
            diff * 100 / std::fabs(impostazioni().gsPercAss == QLatin1String("I") && PercentualeSottoMassimo(diff, totEffettivo)
                                       ? totEffettivo : totVersato), 2);
        for (size_t j = 0; j < codici.size(); ++j) {
            QString t;
            switch (codici[j]) {
            case 2: t = QStringLiteral("                 T O T A L I"); break;
            case 7: t = importo(totEffettivo); break;
            case 8: t = importo(diff); break;
            case 9: t = importo(totSaldo); break;
            case 14: t = pv == 0 ? QString() : allinea(generale(pv), 7); break;
            case 20: t = importo(o.totaleSaldoIniziale); break;
            default: break;
            }
            tt.celle[int(j)] = t;
        }
        g.righe.push_back(tt);
    }
    return g;
}

} // namespace vestra
