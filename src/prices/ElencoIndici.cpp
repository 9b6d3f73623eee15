/*
 * Builds the product rows of the unit-value window and fills them with the values stored in
 * Indici. CaricaProdotti comes first and fixes each row's code and own currency (monetaRiga);
 * CaricaIndiciAllaData then sends all the codes to one statement as a JSON array and uses each
 * code's position in it to bring the result back to its row. Dated searches leave out day 2, which
 * holds a product's place in the user's order and not a value. Database failures surface as
 * ErroreDati.
 */
#include "prices/ElencoIndici.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>

#include "core/CodiciTabelle.h"
#include "core/lookups/ErroreDati.h"
#include "core/lookups/TipoCategoria.h"
#include "platform/db/Database.h"
#include "platform/db/LetturaVeloce.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "prices/RigheOrdine.h"

namespace vestra {

namespace {

// The sort fields the headings offer, as columns of the list query. Only
// these ever reach the statement's text.
QString colonnaOrdine(const QString& campo)
{
    if (campo == QLatin1String("IndProdotto"))
        return QStringLiteral("Indici.IndProdotto");
    if (campo == QLatin1String("Descrizione"))
        return QStringLiteral("TabProdotti.Descrizione");
    if (campo == QLatin1String("Moneta"))
        return QStringLiteral("TabProdotti.Moneta");
    // A blank or unknown field falls back to the user's order, so the caller's text cannot enter
    // the SQL.
    return QStringLiteral("Indici.IndValore");
}

QString monetaTreCaratteri(const QString& m)
{
    return testoFisso(m, 3);
}

// A reading that throws ErroreDati when the statement cannot be opened or a step fails, so the
// callers need no checks of their own.
class Lettura : public LetturaVeloce
{
public:
    explicit Lettura(const QString& sql) : LetturaVeloce(db(), sql, Conservata::Si) { controlla(); }
    void controlla() const
    {
        if (!ok())
            throw ErroreDati(error());
    }
    bool riga()
    {
        if (next())
            return true;
        // next() gives false both at the end of the rows and on a failure; this check tells the
        // two apart.
        controlla();
        return false;
    }
};

// The value on or before the day (or exactly on it), and with the
// variation the last dated value before that one: one probe each on the
// (product, day) key, per product of the list.
QString testoCaricamento(bool esatta, bool variazione)
{
    // p.key is the code's index in the JSON array ?1, and ?2 is the day. The LEFT JOIN returns a
    // product without a value too, with its Indici columns NULL. Columns 0 to 3 are always there;
    // 4 and 5 exist just with the variation.
    QString s = QStringLiteral(
        "SELECT p.key, a.IndData, a.IndMoneta, a.IndValoreMon%1"
        " FROM json_each(?1) AS p"
        " LEFT JOIN Indici AS a ON a.rowid = (SELECT x.rowid FROM Indici AS x"
        " WHERE x.IndProdotto = p.value AND %2 AND x.IndData > 2 ORDER BY x.IndData DESC LIMIT 1)");
    s = s.arg(variazione ? QStringLiteral(", b.IndData, b.IndValoreMon") : QString(),
              esatta ? QStringLiteral("x.IndData = ?2") : QStringLiteral("x.IndData <= ?2"));
    // The second probe starts from the day the first one found, not from the day asked. With
    // values dated 100, 130 and 160 and day 150 in hand, a is 130 and b is 100; where a found
    // nothing, b finds nothing either.
    if (variazione)
        s += QStringLiteral(
            " LEFT JOIN Indici AS b ON b.rowid = (SELECT y.rowid FROM Indici AS y"
            " WHERE y.IndProdotto = p.value AND y.IndData < a.IndData AND y.IndData > 2"
            " ORDER BY y.IndData DESC LIMIT 1)");
    return s;
}

// Clears what an earlier load or the user left, so that a product without a value at the new date
// doesn't keep the old figure. The currencies are left alone.
void svuotaValori(RigaIndice& r)
{
    r.valore.reset();
    r.memorizzato.reset();
    r.digitato = false;
    r.marca = QStringLiteral(" ");
    r.nonAllaData = false;
    r.data = 0;
    r.variazione.reset();
    r.valoreOrig.reset();
    r.dataOrig = 0;
}

} // namespace

QVector<RigaIndice> CaricaProdotti(const FiltroIndici& f)
{
    const bool datato = f.chiamante == kIndiciDaMovimenti;
    // A category's type as the category window shows it (NULL or blank: "N").
    const QString tipoSql = sqlTipoCategoria();
    // Where Indici cannot be written the opening stored no ordering row: the
    // rows it would have added are read with the stored ones, so that the
    // window lists every product it lists on a book that can be written.
    QString indici = QStringLiteral("Indici");
    // Bound by position: the values of the derived table in the FROM clause must be added before
    // the currency of the WHERE clause.
    QVariantList binds;
    if (db().isTableReadOnly(QStringLiteral("Indici"))) {
        QJsonArray mancanti;
        for (const RigaOrdineMancante& m : RigheOrdineMancanti(f.chiamante, f.codEuro))
            mancanti.append(m.codice);
        if (!mancanti.isEmpty()) {
            // Keeps the name Indici as its alias, so the filters and the sort below work unchanged
            // on either source. The added rows take kPosizioneNonOrdinata, which puts them after
            // the ordinary positions when the user's order is ascending.
            indici = QStringLiteral("(SELECT IndProdotto, IndData, IndValore FROM Indici WHERE IndData = %1"
                                    " UNION ALL SELECT value, %1, ? FROM json_each(?)) AS Indici")
                         .arg(kGiornoRigaOrdine);
            binds << kPosizioneNonOrdinata << QString::fromUtf8(QJsonDocument(mancanti).toJson(QJsonDocument::Compact));
        }
    }
    QString sql = QStringLiteral(
        "SELECT TabProdotti.Codice, TabProdotti.Descrizione, TabProdotti.Moneta, TabProdotti.NoIndici, %1"
        " FROM (TabProdotti INNER JOIN %3 ON TabProdotti.Codice = Indici.IndProdotto)"
        "%2")
                      .arg(tipoSql,
                           GiunzioneCodice({QStringLiteral("TabCategorie"), QStringLiteral("Codice")},
                                           QStringLiteral("TabCategorie"), QStringLiteral("TabProdotti.Categoria")),
                           indici);
    // The movement editor lists category type N, or anything but T when it asks for the products
    // not priced; other callers list type T.
    if (datato && f.stato == StatoProdotti::Svincolati)
        sql += QStringLiteral(" WHERE %1 <> 'T'").arg(tipoSql);
    else if (datato)
        sql += QStringLiteral(" WHERE %1 = 'N'").arg(tipoSql);
    else
        sql += QStringLiteral(" WHERE %1 = 'T'").arg(tipoSql);
    // Restricts the join to the ordering row; without it a product would appear once for each of
    // its values.
    sql += QStringLiteral(" AND Indici.IndData = 2");
    if (f.stato == StatoProdotti::Svincolati)
        sql += QStringLiteral(" AND TabProdotti.NoIndici = 1");
    else if (f.stato == StatoProdotti::Chiusi)
        sql += QStringLiteral(" AND TabProdotti.NoIndici = 2");
    else
        sql += QStringLiteral(" AND TabProdotti.NoIndici = 0");
    // A product without a currency is a euro product, as its row shows it.
    if (f.valuta && !f.euro) {
        // With both currency boxes set, or neither, no currency condition is added; the firm boxes
        // below work the same way.
        sql += QStringLiteral(" AND COALESCE(TRIM(TabProdotti.Moneta), '') <> '' AND TabProdotti.Moneta <> ?");
        binds << f.codEuro;
    } else if (f.euro && !f.valuta) {
        sql += QStringLiteral(" AND (COALESCE(TRIM(TabProdotti.Moneta), '') = '' OR TabProdotti.Moneta = ?)");
        binds << f.codEuro;
    }
    if (f.reteCrv) {
        if (f.corvel && !f.orbelix)
            sql += QStringLiteral(" AND TabProdotti.Finanziaria = 'A'");
        else if (f.orbelix && !f.corvel)
            sql += QStringLiteral(" AND COALESCE(TabProdotti.Finanziaria, '') <> 'A'");
    }
    const QString verso = f.ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // The code breaks ties in the same direction as the main field, so equal descriptions or
    // positions still come in a settled order.
    sql += QStringLiteral(" ORDER BY ") + colonnaOrdine(f.campoOrdine.trimmed()) + verso
           + QStringLiteral(", TabProdotti.Codice") + verso;

    QSqlQuery q = db().query(sql, binds);
    if (!q.isActive())
        throw ErroreDati(db().lastError());
    QVector<RigaIndice> righe;
    while (q.next()) {
        RigaIndice r;
        r.codice = ValoreTesto(q.value(0), QStringLiteral(" ")).trimmed();
        r.descrizione = q.value(1).toString().trimmed();
        r.moneta = ValoreTesto(q.value(2), f.codEuro);
        QString tipo = ValoreTesto(q.value(4), QStringLiteral("N"));
        r.tipo = tipo.isEmpty() ? QLatin1Char('N') : tipo.at(0);
        const QVariant no = q.value(3);
        // NoIndici takes precedence over the category type: 1 shows as S and 2 as C, whatever the
        // category says.
        if (!no.isNull() && ValoreNumerico(no) == 1)
            r.tipo = QLatin1Char('S');
        else if (!no.isNull() && ValoreNumerico(no) == 2)
            r.tipo = QLatin1Char('C');
        r.monetaRiga = monetaTreCaratteri(r.moneta);
        righe.push_back(std::move(r));
    }
    // The loop also ends when a step fails, and a list cut short must not pass for a complete one.
    if (q.lastError().isValid())
        throw ErroreDati(testoErrore(q.lastError()));
    return righe;
}

int CercaDataIndici(int giorno, int verso)
{
    Lettura q(verso == 1 ? QStringLiteral("SELECT MIN(IndData) FROM Indici WHERE IndData >= ?")
                         : QStringLiteral("SELECT MAX(IndData) FROM Indici WHERE IndData <= ?"));
    q.bind(0, giorno);
    double trovata = 0;
    // MIN and MAX return a row even when nothing matches, holding NULL, hence the second test.
    if (q.riga() && !q.isNull(0))
        trovata = q.real(0);
    // Looking back where just ordering rows exist finds day 2, and looking forward past the last
    // dated value can find 109574; neither is a date to move to, so the day given comes back.
    if (trovata > kGiornoRigaOrdine && trovata < kGiornoValoreFisso)
        return int(trovata);
    return giorno;
}

void CaricaIndiciAllaData(QVector<RigaIndice>& righe, const RichiestaValori& r)
{
    for (RigaIndice& riga : righe)
        svuotaValori(riga);
    if (righe.isEmpty())
        return;
    QJsonArray codici;
    for (const RigaIndice& riga : righe)
        codici.append(riga.codice);
    // Held in a local declared before the reading, because the view bound below doesn't own the
    // bytes.
    const QByteArray json = QJsonDocument(codici).toJson(QJsonDocument::Compact);

    Lettura q(testoCaricamento(r.esatta, r.variazione));
    q.bind(0, QByteArrayView(json));
    q.bind(1, r.giorno);
    while (q.riga()) {
        const int i = q.integer(0);
        // A NULL day means that no value was found; the row stays blank as cleared above.
        if (i < 0 || i >= righe.size() || q.isNull(1))
            continue;
        RigaIndice& riga = righe[i];
        const int d = int(q.real(1));
        const QString cur = q.text(2);
        const double v = q.real(3);
        // A value of the day itself is shown in the currency it was stored in, even if that isn't
        // the product's own.
        if (d == r.giorno) {
            riga.moneta = cur;
            riga.valore = roundByFormat(v, r.decimali);
        } else {
            // An older value counts only in the product's own currency. For a USD product, 12.5
            // EUR stored on an earlier day shows as 0 USD, while the same record dated on the day
            // shows as 12.5 EUR.
            riga.valore = cur == riga.monetaRiga ? roundByFormat(v, r.decimali) : 0.0;
            riga.moneta = riga.monetaRiga;
        }
        // A value of another currency is shown as 0: no stored figure.
        if (!q.isNull(3) && (d == r.giorno || cur == riga.monetaRiga))
            riga.memorizzato = v;
        riga.data = d;
        // The flag is tested first because column 4 isn't in the statement without it.
        if (r.variazione && !q.isNull(4)) {
            const double p = q.real(5);
            // Both values must be above 0, which also keeps the division valid. The change uses
            // the unrounded figures: from 8 to 10 it is 2 * 100 / 8 = 25 percent.
            if (p > 0 && v > 0) {
                riga.variazione = (v - p) * 100 / p;
                riga.valoreOrig = p;
                riga.dataOrig = int(q.real(4));
            }
        }
        riga.nonAllaData = d != r.giorno;
    }
}

void CaricaIndiceRiga(RigaIndice& riga, const RichiestaValori& r)
{
    // Works on a copy and assigns it back last, so a failed reading leaves the caller's row as it
    // was.
    QVector<RigaIndice> una{riga};
    CaricaIndiciAllaData(una, r);
    riga = una.front();
}

IndicePrecedenteTrovato IndicePrecedente(const QString& codice, int giorno)
{
    // The day itself is excluded, so a value already stored on it isn't returned as its own
    // predecessor.
    Lettura q(QStringLiteral("SELECT IndData, IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData < ?"
                             " AND IndData > 2 ORDER BY IndData DESC LIMIT 1"));
    q.bind(0, codice);
    q.bind(1, giorno);
    IndicePrecedenteTrovato t;
    if (q.riga()) {
        t.data = int(q.real(0));
        t.valore = q.real(1);
    }
    return t;
}

} // namespace vestra
