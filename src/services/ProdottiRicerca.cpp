/*
 * Builds and runs the product search, and converts and writes back single cells of its list.
 * colonnaSql ties list columns to stored ones and so decides which can be sorted and, with a few
 * exceptions, edited. For an edited cell, AggiornaCampoProdotto writes the table and
 * ApplicaCampoProdotto makes the change on a row in memory; both convert through valoreDaScrivere,
 * so the two agree. The other functions look up one product, list categories, fill in defaults,
 * compute a fee and read declared column lengths.
 */
#include "services/ProdottiRicerca.h"

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/TipoCategoria.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace vestra {

namespace {

// Each product with the category row its category names, by the code rule:
// a category stored "CC " is a product's "CC" when no "CC" is stored.
const QString kSelezione =
    QStringLiteral("SELECT P.Codice, P.Descrizione, P.Categoria, P.NoIndici, C.Tipo, P.Gruppo, P.Gruppo2, P.Moneta, "
                   "P.BuoniCattivi, P.Perc1, P.Perc2, P.Perc3, P.Perc4, P.PercSpese, C.Colore, P.DescrDitta, "
                   "P.CategMacro, P.CategAssoGest, P.CodiceRKT FROM TabProdotti AS P")
    + GiunzioneCodice({QStringLiteral("TabCategorie"), QStringLiteral("Codice")}, QStringLiteral("C"),
                      QStringLiteral("P.Categoria"));

// The stored column of each list column ("" for the computed ones).
QString colonnaSql(int colonna)
{
    // Keep the two-character alias prefix on the product columns: AggiornaCampoProdotto cuts it
    // off to get the bare column name. SQL cannot take a column name as a bound value, so the sort
    // and update texts use these fixed ones.
    switch (colonna) {
    case ColCodice: return QStringLiteral("P.Codice");
    case ColDescrizione: return QStringLiteral("P.Descrizione");
    case ColCategoria: return QStringLiteral("P.Categoria");
    case ColIndPr: return QStringLiteral("P.NoIndici");
    case ColIndCt: return QStringLiteral("C.Tipo");
    case ColGruppo: return QStringLiteral("P.Gruppo");
    case ColGruppo2: return QStringLiteral("P.Gruppo2");
    case ColMoneta: return QStringLiteral("P.Moneta");
    case ColBuoniCattivi: return QStringLiteral("P.BuoniCattivi");
    case ColPerc1: return QStringLiteral("P.Perc1");
    case ColPerc2: return QStringLiteral("P.Perc2");
    case ColPerc3: return QStringLiteral("P.Perc3");
    case ColPerc4: return QStringLiteral("P.Perc4");
    case ColPercSpese: return QStringLiteral("P.PercSpese");
    case ColColore: return QStringLiteral("C.Colore");
    case ColDescrDitta: return QStringLiteral("P.DescrDitta");
    case ColCategMacro: return QStringLiteral("P.CategMacro");
    case ColCategAssoGest: return QStringLiteral("P.CategAssoGest");
    case ColCodiceRKT: return QStringLiteral("P.CodiceRKT");
    default: return QString();
    }
}

QVariant numeroONull(const QVariant& v)
{
    // A missing percentage stays distinct from a stored 0: TotalePercentuale answers blank for the
    // first and a number for the second.
    return v.isNull() ? QVariant() : QVariant(v.toDouble());
}

} // namespace

QString TotalePercentuale(const QVariant& a, const QVariant& b)
{
    // 40 and 50 give 20, written with three decimals; with either one missing there is no total.
    if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull())
        return QString();
    return formatNumber(a.toDouble() * b.toDouble() / 100.0, QStringLiteral("0.000"));
}

bool ColonnaOrdinabile(int colonna)
{
    return !colonnaSql(colonna).isEmpty();
}

SqlProdotti sqlRicercaProdotti(const FiltroProdotti& f)
{
    // The bound values must be added in the order of their question marks in the text.
    SqlProdotti s;
    s.sql = kSelezione;
    if (f.campo == 2) {
        s.sql += QStringLiteral(" WHERE P.Descrizione LIKE ? ESCAPE '\\'");
        s.binds << QStringLiteral("%") + likePattern(f.testo) + QStringLiteral("%");
    } else {
        // The bracket opened here closes after the optional OR, so that the conditions added below
        // with AND limit both ways of matching a code.
        s.sql += QStringLiteral(" WHERE (P.Codice LIKE ? ESCAPE '\\'");
        s.binds << likePattern(f.testo) + QStringLiteral("%");
        // The code as the product rule reads it is listed too ("12" is
        // product 0012): a stored product typed short is found, not offered
        // as a new one.
        if (!f.testo.trimmed().isEmpty()) {
            s.sql += QStringLiteral(" OR ") + CondizioneCodice(QStringLiteral("P.Codice"));
            s.binds << CodiceProdotto(f.testo);
        }
        s.sql += QLatin1Char(')');
    }
    // A product with no value here counts as open; the value 2, entered as "C" in the list, is
    // left out.
    if (!f.ancheChiusi)
        s.sql += QStringLiteral(" AND (P.NoIndici IS NULL OR P.NoIndici < 2)");
    // The company limit applies only when exactly one of the two flags is set; with both or
    // neither no condition is added. NULL needs its own test because NULL <> 'A' is not true in
    // SQL.
    if (f.reteCRV) {
        if (f.dittaCorvel && !f.dittaOrbelix)
            s.sql += QStringLiteral(" AND P.Finanziaria = 'A'");
        else if (f.dittaOrbelix && !f.dittaCorvel)
            s.sql += QStringLiteral(" AND (P.Finanziaria IS NULL OR P.Finanziaria <> 'A')");
    }
    // A column with no stored counterpart, such as a total, falls back to the code.
    const QString ordine = ColonnaOrdinabile(f.colonnaOrdine) ? colonnaSql(f.colonnaOrdine) : colonnaSql(ColCodice);
    // Descriptions sort ignoring case for every letter.
    const QString collazione = ordine == QLatin1String("P.Descrizione")
                                   ? QStringLiteral(" COLLATE ") + QLatin1String(kNoCaseCollation)
                                   : QString();
    s.sql += QStringLiteral(" ORDER BY ") + ordine + collazione
             + (f.ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    // Rows with equal values need a second key to keep a fixed order; it is ascending even when
    // the list runs downwards.
    if (ordine != QLatin1String("P.Codice"))
        s.sql += QStringLiteral(", P.Codice");
    return s;
}

EsitoProdotti CercaProdotti(const FiltroProdotti& f)
{
    EsitoProdotti e;
    const SqlProdotti s = sqlRicercaProdotti(f);
    QSqlQuery q = db().query(s.sql, s.binds);
    if (!q.isActive()) {
        e.ok = false;
        e.errore = db().lastError();
        return e;
    }
    q.setForwardOnly(true);
    while (q.next()) {
        RigaProdotto r;
        // The numbers are positions in the SELECT of kSelezione, so a column added or moved there
        // shifts them.
        r.codice = q.value(0).toString();
        r.descrizione = q.value(1).toString();
        r.categoria = q.value(2).toString();
        r.noIndici = q.value(3).toInt();
        r.tipoCategoria = tipoCategoriaLetto(q.value(4));
        r.gruppo = q.value(5).toString();
        r.gruppo2 = q.value(6).toString();
        r.moneta = q.value(7).toString();
        r.buoniCattivi = q.value(8).toString();
        r.perc1 = numeroONull(q.value(9));
        r.perc2 = numeroONull(q.value(10));
        r.perc3 = numeroONull(q.value(11));
        r.perc4 = numeroONull(q.value(12));
        r.percSpese = numeroONull(q.value(13));
        r.colore = q.value(14).isNull() ? QVariant() : QVariant(q.value(14).toLongLong());
        r.descrDitta = q.value(15).toString();
        r.categMacro = q.value(16).toString();
        r.categAssoGest = q.value(17).toString();
        r.codiceRKT = q.value(18).toString();
        e.righe.append(std::move(r));
    }
    return e;
}

bool CercaProdotto(const QString& codice, QString* codiceTrovato, QString* descrizione)
{
    // The row the code names as every look-up reads it: a stored key handed
    // back finds its own row beside its twins.
    std::optional<CodiceMemorizzato> riga;
    // A database error during the look-up is answered as not found, with no message.
    try {
        riga = TrovaCodice({QStringLiteral("TabProdotti"), QStringLiteral("Codice")}, codice);
    } catch (const ErroreDati&) {
    }
    QSqlQuery q;
    // The stored key found above is used, not the text passed in, which may be written
    // differently.
    if (riga)
        q = db().query(QStringLiteral("SELECT Codice, Descrizione FROM TabProdotti WHERE Codice = ?"), {riga->chiave});
    // next() also places the query on the row that the lines below read. When nothing is found the
    // outputs are blanked, so no old text stays in them.
    const bool trovato = riga && q.isActive() && q.next();
    if (codiceTrovato)
        *codiceTrovato = trovato ? q.value(0).toString() : QString();
    if (descrizione)
        *descrizione = trovato ? ValoreTesto(q.value(1), QStringLiteral(" ")) : QString();
    return trovato;
}

QVector<CategoriaProdotto> CategorieProdotti()
{
    QVector<CategoriaProdotto> out;
    QSqlQuery q = db().query(QStringLiteral("SELECT Codice, Colore FROM TabCategorie ORDER BY Codice"));
    while (q.isActive() && q.next())
        out.append({q.value(0).toString(), q.value(1).isNull() ? QVariant() : QVariant(q.value(1).toLongLong())});
    return out;
}

bool ColonnaModificabile(int colonna)
{
    // The code is the key other tables refer to; the category's own columns
    // and the totals are not stored in the product.
    return colonna != ColCodice && colonna != ColIndCt && colonna != ColColore && colonna != ColYPercTot
        && colonna != ColZPercTot && ColonnaOrdinabile(colonna);
}

namespace {
QVariant valoreDaScrivere(int colonna, const QVariant& valore, bool* valido)
{
    *valido = true;
    switch (colonna) {
    case ColIndPr: {
        // Letters and digits are both taken, in either case: "s" or "0" stores 0, "N" stores 1 and
        // "C" stores 2. Anything else, blank included, is refused.
        const QString t = valore.toString().trimmed().toUpper();
        if (t == QLatin1String("S") || t == QLatin1String("0"))
            return 0;
        if (t == QLatin1String("N") || t == QLatin1String("1"))
            return 1;
        if (t == QLatin1String("C") || t == QLatin1String("2"))
            return 2;
        *valido = false;
        return {};
    }
    case ColPerc1:
    case ColPerc2:
    case ColPerc3:
    case ColPerc4:
    case ColPercSpese: {
        const QString t = valore.toString().trimmed();
        // A blank percentage is valid and clears the stored value to NULL, unlike a text that is
        // no number, which is refused.
        if (t.isEmpty())
            return QVariant();
        bool ok = false;
        const double d = parseNumber(t, &ok);
        *valido = ok;
        return ok ? QVariant(d) : QVariant();
    }
    default:
        return valore.toString();
    }
}
} // namespace

bool AggiornaCampoProdotto(const QString& codice, int colonna, const QVariant& valore, QString* errore)
{
    // A refused column or value returns false with an empty message, and a database failure
    // returns false with the message filled from the database, so a caller can tell them apart.
    if (!ColonnaModificabile(colonna)) {
        if (errore)
            errore->clear();
        return false;
    }
    bool valido = false;
    const QVariant v = valoreDaScrivere(colonna, valore, &valido);
    if (!valido) {
        if (errore)
            errore->clear();
        return false;
    }
    const QString campo = colonnaSql(colonna).mid(2);   // "P.Perc1" -> "Perc1"
    // The code is compared as it is stored, without the short-code rule, so it must be the key a
    // search returned.
    if (!db().exec(QStringLiteral("UPDATE TabProdotti SET %1 = ? WHERE Codice = ?").arg(campo), {v, codice})) {
        if (errore)
            *errore = db().lastError();
        return false;
    }
    return true;
}

void ApplicaCampoProdotto(RigaProdotto& r, int colonna, const QVariant& valore)
{
    bool valido = false;
    // The value goes through the same conversion as the write, so "N" becomes 1 here too; a
    // refused one leaves the row as it was.
    const QVariant v = valoreDaScrivere(colonna, valore, &valido);
    if (!valido)
        return;
    switch (colonna) {
    case ColDescrizione: r.descrizione = v.toString(); break;
    case ColCategoria: r.categoria = v.toString(); break;
    case ColIndPr: r.noIndici = v.toInt(); break;
    case ColGruppo: r.gruppo = v.toString(); break;
    case ColGruppo2: r.gruppo2 = v.toString(); break;
    case ColMoneta: r.moneta = v.toString(); break;
    case ColBuoniCattivi: r.buoniCattivi = v.toString(); break;
    case ColPerc1: r.perc1 = v; break;
    case ColPerc2: r.perc2 = v; break;
    case ColPerc3: r.perc3 = v; break;
    case ColPerc4: r.perc4 = v; break;
    case ColPercSpese: r.percSpese = v; break;
    case ColDescrDitta: r.descrDitta = v.toString(); break;
    case ColCategMacro: r.categMacro = v.toString(); break;
    case ColCategAssoGest: r.categAssoGest = v.toString(); break;
    case ColCodiceRKT: r.codiceRKT = v.toString(); break;
    default: break;
    }
}

bool CorreggiDefaultProdotti(QString* errore)
{
    // NULL <> 'A' is not true in SQL, so the second statement alone would miss the NULL rows. Once
    // all have succeeded Finanziaria holds just 'A' or 'R', and running them again changes
    // nothing.
    static const char* const kIstruzioni[] = {
        "UPDATE TabProdotti SET Finanziaria = 'R' WHERE Finanziaria IS NULL",
        "UPDATE TabProdotti SET Finanziaria = 'R' WHERE Finanziaria <> 'A'",
        "UPDATE TabProdotti SET Gruppo2 = '0' WHERE Gruppo2 IS NULL",
    };
    bool tutto = true;
    for (const char* sql : kIstruzioni) {
        // Each statement has its own transaction, so one that fails does not undo the others and
        // the later ones still run; the message kept is that of the first failure.
        Transaction t;
        if (t.active() && db().exec(QString::fromLatin1(sql)) && t.commit())
            continue;
        if (tutto && errore)
            *errore = db().lastError();
        tutto = false;
    }
    return tutto;
}

QString CalcolaFee(const QString& perc1, const QString& perc2)
{
    const float p1 = float(ValoreNumerico(perc1));
    const float p2 = float(ValoreNumerico(perc2));
    // With 60 and 2 the fee is 60 / 100 * 2 = 1.2; a second value of zero or less leaves the first
    // one as the fee.
    const float fee = p2 > 0 ? p1 / 100.0f * p2 : p1;
    return formatNumber(double(fee), QStringLiteral("#0.000"));
}

int LunghezzaDichiarata(const QString& tabella, const QString& colonna)
{
    static const QRegularExpression reDimensione(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const QString alias = db().aliasOfTable(tabella);
    if (alias.isEmpty())
        return 0;
    QSqlQuery q = db().query(QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(alias, tabella));
    while (q.isActive() && q.next()) {
        // SQLite's table_info gives the column name at position 1 and the declared type at 2:
        // VARCHAR(20) yields 20, while TEXT or DECIMAL(10,2) yields 0.
        if (q.value(1).toString().compare(colonna, Qt::CaseInsensitive) != 0)
            continue;
        const auto m = reDimensione.match(q.value(2).toString());
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    return 0;
}

int LunghezzaDichiarata(const QString& tabella, int posizione)
{
    const QStringList colonne = db().columns(tabella);
    // Positions count from 0 in the order db().columns gives, and one outside the list yields 0.
    return posizione >= 0 && posizione < colonne.size() ? LunghezzaDichiarata(tabella, colonne.at(posizione)) : 0;
}

} // namespace vestra
