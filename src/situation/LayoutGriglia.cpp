/*
 * Turns a layout, a string of two-character column codes, into the columns of the grid with
 * caption, width and alignment. ImpostaLayoutGriglia picks the default or the stored layout, adds
 * or removes the opening-balance column to suit the period, then asks colonnaCatalogo for each
 * code and records where the columns needed elsewhere ended up. The opening-balance step must come
 * before the column loop, because it shifts the positions and the horizontal offsets.
 * DescrizioneGruppo stands apart and reads a group's description from the database.
 */
#include "situation/LayoutGriglia.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

#include "core/CodiciTabelle.h"
#include "core/Percorsi.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

// The names the layout editor shows come from core/CatalogoColonne.
struct Voce {
    const char* didascalia;
    int larghezza;
};

// The position in the table is the column code, so entries cannot be reordered. A width of -1 is
// replaced in colonnaCatalogo for codes 1, 2, 12 and 13 and stays for 24 and 25.
const Voce kCatalogo[26] = {
    {"PR", 330},
    {" MANDATO Gr=", -1},
    {"", -1},
    {" VERSAM. LORDI", 1560},
    {" VERSAM. NETTI", 1560},
    {" TRASFERIM. +", 1560},
    {" TRASFERIM. -", 1560},
    {"    PRELIEVI", 1560},
    {"INV. EFFETTIVO", 1560},
    {"   PLUS/MINUS", 1560},
    {"     SALDO", 1560},
    {" QUOTE TOTALI", 1560},
    {" COSTO MED", -1},
    {"INDICE ATT", -1},
    {" % ASS", 870},
    {" % TIR", 870},
    {"    CATEGORIA", 3000},
    {"G", 230},
    {"SALDO ", 1580},
    {"DIST.CEDOLE", 1240},
    {"DATA IND", 1000},
    {"MACRO CATEGORIA", 2100},
    {"CATEGORIA ASSOGESTIONI", 4000},
    {"COD. RKT", 1000},
    {"", -1},
    {"", -1},
};

// The pair at index i (from 0) as a code; -1 when it is not a number.
int coppia(const QString& layout, int i)
{
    // In "000118" index 2 is "18", so code 18. A blank-padded " 3" reads as 3, while a lone
    // character at the end gives -1.
    const QString p = layout.mid(2 * i, 2);
    bool ok = false;
    const int v = p.trimmed().toInt(&ok);
    return ok && p.size() == 2 ? v : -1;
}

} // namespace

QString didascaliaProdotto(int w)
{
    QString t = QStringLiteral(" %invest.    PRODOTTO    %saldo ").leftJustified(60, QLatin1Char(' '), true);
    // The M falls at index w - 1 in both branches: w = 33 sets index 32, and w = 50 writes the
    // nine characters over indexes 41 to 49, M last. Below 1 or above 60 there is no mark.
    if (w <= 42) {
        if (w >= 1)
            t[w - 1] = QLatin1Char('M');
    } else if (w <= 60) {
        t.replace(w - 9, 9, QStringLiteral("inizio  M"));
    }
    return t;
}

ColonnaCatalogo colonnaCatalogo(int codice, const ParametriCatalogo& p)
{
    ColonnaCatalogo c;
    c.codice = codice;
    if (codice < 0 || codice > 25)
        return c;
    const Voce& v = kCatalogo[codice];
    c.nomeDialogo = nomeColonnaSituazione(codice);
    c.didascalia = QString::fromLatin1(v.didascalia);
    c.larghezza = v.larghezza;
    // With the default settings the mandate column gets (9 + 2) * 110 = 1210 twips, the product
    // column 33 * 108 = 3564, and codes 12 and 13 get 2 * 120 + 730 = 970.
    switch (codice) {
    case 1:
        c.didascalia += QString::number(p.raggruppamento + 1);
        c.larghezza = (p.cifreMandato2 + 2) * 110;
        break;
    case 2:
        c.didascalia = didascaliaProdotto(p.larghezzaProdotto);
        c.larghezza = p.larghezzaProdotto * 108;
        break;
    case 12:
    case 13:
        c.larghezza = p.decimali * 120 + 730;
        break;
    default:
        break;
    }
    switch (codice) {
    case 1: case 2: case 16: case 17: case 21: case 22: case 23:
        c.allineamento = Allineamento::Sinistra;
        break;
    case 20:
        c.allineamento = Allineamento::Centro;
        break;
    default:
        c.allineamento = Allineamento::Destra;
    }
    return c;
}

bool esisteSaldoIniziale(int primoMovimento, int dataDa, int dataA)
{
    // The comparison is strict: a first movement on the start day itself leaves nothing to carry
    // over.
    return primoMovimento < dataDa && dataDa > 2 && dataA > 2;
}

LayoutGriglia ImpostaLayoutGriglia(const ParametriLayout& p)
{
    LayoutGriglia g;
    g.saldoIniziale = esisteSaldoIniziale(p.primoMovimento, p.dataDa, p.dataA);
    g.layout = kLayoutPredefinito;
    g.colonneFisse = 3;
    g.nome = p.nomeLayout;
    if (!p.nomeLayout.trimmed().isEmpty()) {
        // A name without a stored row keeps the default silently; ripiego is set for a row that
        // was found but refused.
        if (const std::optional<RigaLayout> riga = LeggiRigaLayout(kChiaveLayoutSituazione, p.nomeLayout)) {
            const QString campi = riga->campi;
            const int fisse = riga->fisse;
            // A layout that cannot be applied falls back to the default.
            if (campi.size() >= 2 && fisse >= 0 && fisse < campi.size() / 2) {
                g.layout = campi;
                g.colonneFisse = fisse;
            } else {
                g.ripiego = true;
            }
        }
    }

    int n = int(g.layout.trimmed().size()) / 2;
    int pos18 = -1;
    for (int i = 0; i < n && pos18 < 0; ++i)
        if (coppia(g.layout, i) == 18)
            pos18 = i;
    // Column 18 is made to agree with the period whatever the layout says. When missing it goes
    // right after the fixed columns: with three fixed, at character 6, so it becomes the fourth
    // column.
    if (pos18 >= 0 && !g.saldoIniziale) {
        g.layout.remove(2 * pos18, 2);
        --n;
    } else if (pos18 < 0 && g.saldoIniziale) {
        g.layout.insert(std::min(2 * g.colonneFisse, int(g.layout.size())), QStringLiteral("18"));
        ++n;
    }

    int x = 0;
    for (int i = 0; i < n; ++i) {
        ColonnaGriglia col;
        const int c = coppia(g.layout, i);
        col.codice = c;
        // A pair that is not a number still takes its place in the grid, without caption and at
        // the default width.
        if (c >= 0) {
            const ColonnaCatalogo cat = colonnaCatalogo(c, p.catalogo);
            col.didascalia = cat.didascalia;
            col.larghezza = cat.larghezza;
            col.allineamento = cat.allineamento;
            if (c == 18) {
                // The title carries the day before the first copied one: a first day of 01/03/2024
                // gives "SALDO 29/02/24".
                if (g.saldoIniziale) {
                    col.larghezza = 1580;
                    g.titoloSaldoIniziale = QStringLiteral("SALDO ")
                        + formatDate(dateFromDayNumber(p.dataSaldoIniziale - 1), QStringLiteral("dd/mm/yy"));
                } else {
                    col.larghezza = -1;
                    g.titoloSaldoIniziale = QStringLiteral("SALDO INIZIALE");
                }
                col.didascalia = g.titoloSaldoIniziale;
            }
            // For a code listed twice the last position wins.
            if (c == 0) g.colProgressivo = i;
            if (c == 1) g.colMandato = i;
            if (c == 2) g.colProdotto = i;
            if (c == 16) g.colCategoria = i;
            if (c == 22) g.colCategAssog = i;
        }
        // x adds up the widths, with the default for columns that have none. The two ranges below
        // rely on the positions just set, so this has to follow them.
        const int w = col.larghezza >= 0 ? col.larghezza : kLarghezzaPredefinita;
        if (i == g.colMandato) {
            g.xMandatoDa = x;
            g.xMandatoA = x + w;
        }
        if (i == g.colProdotto) {
            g.xProdottoDa = x;
            g.xProdottoA = x + w;
        }
        x += w;
        g.colonne.push_back(col);
    }
    return g;
}

QString DescrizioneGruppo(const QString& codice, int raggruppamento)
{
    const QString tabella = raggruppamento == 0 ? QStringLiteral("TabGruppi") : QStringLiteral("TabGruppi2");
    // The group row the code names by the code rule, then that row.
    std::optional<CodiceMemorizzato> riga;
    // The error is swallowed, so a caller cannot tell an unreadable table from an unknown code.
    try {
        riga = TrovaCodice({tabella, QStringLiteral("GrpCodice")}, codice);
    } catch (const ErroreDati&) {
    }
    if (!riga)
        return QString();
    // Searches by the key TrovaCodice found, which need not be spelled like codice.
    QSqlQuery q =
        db().query(QStringLiteral("SELECT GrpDescrizione FROM %1 WHERE GrpCodice = ?").arg(tabella), {riga->chiave});
    if (q.isActive() && q.next())
        return ValoreTesto(q.value(0));
    return QString();
}

} // namespace vestra
