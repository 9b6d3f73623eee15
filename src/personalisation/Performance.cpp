/*
 * Runs the SQL behind the default limits per product: it fills in missing rows, keeps a copy that
 * can be put back, and lists and changes the limits. The usual path is CompletaPerformance for the
 * rows, CopiaDiSicurezzaPerformance for the copy, then reads and single writes, with
 * RipristinaPerformance undoing them from the result the copy returned. Reading, sorting and
 * writing share one mapping from screen column to table field, so they agree on which field a
 * column means. Database failures travel as ErroreDati; copy and restore catch them and report
 * them in their results.
 */
#include "personalisation/Performance.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/CodiciTabelle.h"
#include "core/lookups/TipoCategoria.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

namespace vestra {

namespace {

// Used on both the INSERT and the SELECT side of the copies, so values line up by position.
// CompletaPerformance supplies a code and eight zeros in this same order: a field added here needs
// one more zero there, and a place in the list of copiaCoincide.
const QString kCampiPerformance = QStringLiteral(
    "PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf, PfVarSup");

// The position in both arrays is the column minus ColPfLimite1, so their order must follow the
// order of the limit columns.
const char* const kCampiPerformanceTipo[4] = {"PfPrfMin", "PfPrfMax", "PfAlcMin", "PfAlcMax"};
const char* const kCampiRendimentiTipo[4] = {"PfRendim", "PfVarian", "PfVarInf", "PfVarSup"};

// Throws instead of returning 0, so a failed count can't pass for an empty table. The table name
// goes straight into the SQL text and the callers pass literals.
int conta(const QString& tabella)
{
    bool ok = false;
    const QVariant v = db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabella, {}, &ok);
    if (!ok || !v.isValid())
        throw ErroreDati(db().lastError());
    return v.toInt();
}

// When righe is given it receives the number of rows the statement touched. The throw makes a
// caller leave its transaction before reaching the commit.
void esegui(const QString& sql, const QVariantList& binds = {}, int* righe = nullptr)
{
    if (!db().exec(sql, binds, righe))
        throw ErroreDati(db().lastError());
}

// Whether PerformanceBk holds the very rows of Performance, each as many
// times (codes to their letter case): then a copy or a restore would write
// the rows that are there already.
bool copiaCoincide()
{
    // The binary collation applies whatever the column declares: a code changed only from "ab1" to
    // "AB1" still counts as a difference.
    const QString campi = QStringLiteral(
        "PfCodice COLLATE BINARY, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf, PfVarSup");
    // EXCEPT drops duplicates, so the count is made part of each compared row: a row held twice on
    // one side and once on the other gives 2 against 1 and is seen as different. Grouping and
    // EXCEPT both treat nulls as equal, so limits without a value match each other.
    const auto righe = [&](const char* tabella) {
        return QStringLiteral("SELECT %1, COUNT(*) FROM %2 GROUP BY %1").arg(campi, QLatin1String(tabella));
    };
    bool ok = false;
    // EXCEPT looks one way only, hence both directions. With rows a, b in the table and a, b, c in
    // the copy, the first difference is empty and the second finds c.
    const QVariant v = db().scalar(QStringLiteral("SELECT EXISTS (%1 EXCEPT %2) OR EXISTS (%2 EXCEPT %1)")
                                       .arg(righe("Performance"), righe("PerformanceBk")),
                                   {}, &ok);
    if (!ok || !v.isValid())
        throw ErroreDati(db().lastError());
    return v.toInt() == 0;
}

} // namespace

TipoLimiti tipoLimitiDa(int tipoPersonalizzazione)
{
    return tipoPersonalizzazione == 0 ? TipoLimiti::Performance : TipoLimiti::Rendimenti;
}

QString campoLimitePerformance(int colonna, TipoLimiti tipo)
{
    // Keeps the array position between 0 and 3. Callers take the empty string to mean a column
    // that holds no limit.
    if (colonna < ColPfLimite1 || colonna > ColPfLimite4)
        return {};
    const auto& campi = tipo == TipoLimiti::Performance ? kCampiPerformanceTipo : kCampiRendimentiTipo;
    // Column 6 gives position 2: PfAlcMin for Performance, PfVarInf for Rendimenti.
    return QString::fromLatin1(campi[colonna - ColPfLimite1]);
}

int CompletaPerformance()
{
    // The master is walked from its first key at or after a blank, as the
    // product list always was: a product without a code gets no row.
    const QString mancanti = QStringLiteral(
        " FROM TabProdotti WHERE Codice >= ' '"
        " AND NOT EXISTS (SELECT 1 FROM Performance WHERE Performance.PfCodice = TabProdotti.Codice)");
    // Nothing is written when every product has its row, nor where the
    // table cannot be written (a book opened for consultation): the editor
    // then lists the rows there are.
    bool ok = false;
    // The same condition serves this test and the INSERT below, so both agree on which products
    // lack a row.
    const QVariant manca = db().scalar(QStringLiteral("SELECT EXISTS (SELECT 1") + mancanti + QLatin1Char(')'), {}, &ok);
    if (!ok || !manca.isValid())
        throw ErroreDati(db().lastError());
    if (manca.toInt() == 0 || db().isTableReadOnly(QStringLiteral("Performance")))
        return 0;
    Transaction tr;
    if (!tr.active())
        throw ErroreDati(db().lastError());
    int aggiunte = 0;
    esegui(QStringLiteral("INSERT INTO Performance (") + kCampiPerformance
               + QStringLiteral(") SELECT Codice, 0, 0, 0, 0, 0, 0, 0, 0") + mancanti + QStringLiteral(" ORDER BY Codice"),
           {}, &aggiunte);
    if (!tr.commit())
        throw ErroreDati(db().lastError());
    return aggiunte;
}

CopiaPerformance CopiaDiSicurezzaPerformance()
{
    // The result starts as not valid and is marked valid only on the paths that succeed, so an
    // exception on the way leaves it refused by the restore, with the reason in errore.
    CopiaPerformance c;
    try {
        // Where the table cannot be written no edit can change it: there is
        // nothing to put back, and no copy to take.
        if (db().isTableReadOnly(QStringLiteral("Performance"))) {
            c.valida = true;
            c.soloLettura = true;
            return c;
        }
        // A copy that holds the table's rows already is the copy.
        if (copiaCoincide()) {
            c.valida = true;
            // The count is needed even though nothing was copied, because the restore compares it
            // with the rows then in PerformanceBk.
            c.righe = conta(QStringLiteral("PerformanceBk"));
            return c;
        }
        Transaction tr;
        if (!tr.active())
            throw ErroreDati(db().lastError());
        esegui(QStringLiteral("DELETE FROM PerformanceBk"));
        esegui(QStringLiteral("INSERT INTO PerformanceBk (") + kCampiPerformance + QStringLiteral(") SELECT ")
               + kCampiPerformance + QStringLiteral(" FROM Performance"));
        // Both counts are taken before the commit, so a short copy is given up together with the
        // emptying of the old one.
        const int tabella = conta(QStringLiteral("Performance"));
        const int copia = conta(QStringLiteral("PerformanceBk"));
        if (copia != tabella)
            throw ErroreDati(QStringLiteral("copiate %1 righe su %2").arg(copia).arg(tabella));
        if (!tr.commit())
            throw ErroreDati(db().lastError());
        c.valida = true;
        c.righe = copia;
    } catch (const ErroreDati& e) {
        c.errore = e.testo();
    }
    return c;
}

Esito RipristinaPerformance(const CopiaPerformance& copia)
{
    const QString messaggio = QStringLiteral("RIPRISTINO DEI LIMITI NON ESEGUITO");
    if (!copia.valida)
        return Esito::fallito(messaggio, copia.errore);
    // Must come before the count check: for a table that can't be written righe stayed 0 and would
    // not match a PerformanceBk that holds rows.
    if (copia.soloLettura)
        return Esito::riuscito();
    try {
        Transaction tr;
        if (!tr.active())
            throw ErroreDati(db().lastError());
        // Another opening of the editor may have taken its own copy since.
        const int righe = conta(QStringLiteral("PerformanceBk"));
        // Checked before the DELETE, so that a copy of another size is refused while Performance
        // still has its rows.
        if (righe != copia.righe)
            throw ErroreDati(QStringLiteral("la copia contiene %1 righe invece di %2").arg(righe).arg(copia.righe));
        // A table as the copy holds it is left as it is.
        if (copiaCoincide())
            return Esito::riuscito();
        esegui(QStringLiteral("DELETE FROM Performance"));
        int rimesse = 0;
        esegui(QStringLiteral("INSERT INTO Performance (") + kCampiPerformance + QStringLiteral(") SELECT ")
                   + kCampiPerformance + QStringLiteral(" FROM PerformanceBk"),
               {}, &rimesse);
        if (rimesse != copia.righe)
            throw ErroreDati(QStringLiteral("rimesse %1 righe su %2").arg(rimesse).arg(copia.righe));
        if (!tr.commit())
            throw ErroreDati(db().lastError());
    } catch (const ErroreDati& e) {
        return Esito::fallito(messaggio, e.testo());
    }
    return Esito::riuscito();
}

QString clausolaOrdinePerformance(const OrdinePerformance& ordine, TipoLimiti tipo)
{
    const QString verso = ordine.ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QString campo;
    switch (ordine.colonna) {
    // The code is already the sort key here, so no tie-break is added.
    case ColPfCodice: return QStringLiteral(" ORDER BY Performance.PfCodice") + verso;
    case ColPfDescrizione: campo = QStringLiteral("TabProdotti.Descrizione"); break;
    case ColPfGruppo: campo = QStringLiteral("TabProdotti.Gruppo"); break;
    case ColPfCategoria: campo = QStringLiteral("TabProdotti.Categoria"); break;
    default:
        campo = campoLimitePerformance(ordine.colonna, tipo);
        // A column outside the known ones sorts by code ascending, whatever direction was asked
        // for.
        if (campo.isEmpty())
            return QStringLiteral(" ORDER BY Performance.PfCodice ASC");
        campo = QStringLiteral("Performance.") + campo;
        break;
    }
    // The tie-break stays ascending in both directions. Column 4 descending for Rendimenti gives "
    // ORDER BY Performance.PfRendim DESC, Performance.PfCodice".
    return QStringLiteral(" ORDER BY ") + campo + verso + QStringLiteral(", Performance.PfCodice");
}

QVector<RigaPerformance> leggiPerformance(TipoLimiti tipo, const OrdinePerformance& ordine)
{
    QString sql = QStringLiteral("SELECT Performance.PfCodice, TabProdotti.Descrizione, TabProdotti.Gruppo,"
                                 " TabProdotti.Categoria");
    // The four limits follow the four master fields, so they land at result positions 4 to 7,
    // where the reading loop below expects them.
    for (int c = ColPfLimite1; c <= ColPfLimite4; ++c)
        sql += QStringLiteral(", Performance.") + campoLimitePerformance(c, tipo);
    // The inner join leaves out a limits row whose product is no longer in TabProdotti.
    sql += QStringLiteral(" FROM (Performance INNER JOIN TabProdotti ON Performance.PfCodice = TabProdotti.Codice)")
        + GiunzioneCodice({QStringLiteral("TabCategorie"), QStringLiteral("Codice")}, QStringLiteral("TabCategorie"),
                          QStringLiteral("TabProdotti.Categoria"))
        + QStringLiteral(" WHERE ")
        + sqlTipoCategoria() + QStringLiteral(" <> 'S'")
        + clausolaOrdinePerformance(ordine, tipo);
    QSqlQuery q = db().query(sql);
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    QVector<RigaPerformance> righe;
    while (q.next()) {
        RigaPerformance r;
        r.codice = q.value(0).toString();
        r.descrizione = q.value(1).toString();
        r.gruppo = q.value(2).toString();
        r.categoria = q.value(3).toString();
        for (int i = 0; i < 4; ++i) {
            const QVariant v = q.value(4 + i);
            // A null leaves the optional empty, which keeps "no value" apart from a limit of 0.
            if (!v.isNull())
                r.limiti[size_t(i)] = v.toDouble();
        }
        righe.push_back(std::move(r));
    }
    // next() returns false at the end and on an error alike; without this test a read broken off
    // midway would pass for a shorter list.
    if (q.lastError().isValid())
        throw ErroreDati(testoErrore(q.lastError()));
    return righe;
}

void scriviLimitePerformance(const QString& codice, int colonna, TipoLimiti tipo, std::optional<double> valore)
{
    const QString campo = campoLimitePerformance(colonna, tipo);
    // The field name becomes part of the SQL text, so it has to come from the fixed arrays; the
    // value and the code are bound.
    if (campo.isEmpty())
        throw ErroreDati(QStringLiteral("colonna %1 non modificabile").arg(colonna));
    int righe = 0;
    esegui(QStringLiteral("UPDATE Performance SET ") + campo + QStringLiteral(" = ? WHERE PfCodice = ?"),
           {valore ? QVariant(*valore) : QVariant(QMetaType(QMetaType::Double)), codice}, &righe);
    // An UPDATE that matches nothing still succeeds in SQL, so only the row count reveals a
    // product without a row.
    if (righe != 1)
        throw ErroreDati(QStringLiteral("prodotto %1 senza riga dei limiti").arg(codice));
}

} // namespace vestra
