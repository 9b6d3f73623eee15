#include "core/CodiciTabelle.h"

#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <algorithm>

namespace vestra {

namespace {

bool soloCifre(const QString& t)
{
    return !t.isEmpty() && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A numbered code at its width: a number is padded with zeros on the left
// when it is shorter and loses its surplus zeros on the left when it is
// longer; any other text ("+7", "7.", "X1") is not a number and is read
// trimmed, as every other code.
QString codiceNumerato(const QString& testo, int larghezza)
{
    QString t = testo.trimmed();
    if (soloCifre(t)) {
        if (t.size() < larghezza)
            t.prepend(QString(larghezza - t.size(), u'0'));
        qsizetype zeri = 0;
        while (t.size() - zeri > larghezza && t.at(zeri) == u'0')
            ++zeri;
        t.remove(0, zeri);
    }
    return t.toUpper();
}

} // namespace

QString CodiceProdotto(const QString& testo)
{
    return codiceNumerato(testo, 4);
}

QString CodiceCausale(const QString& testo)
{
    return codiceNumerato(testo, 3);
}

QString CodiceModalita(const QString& testo)
{
    return codiceNumerato(testo, 2);
}

QString CodiceDellaTabella(const QString& tabella, const QString& testo)
{
    if (tabella.compare(QLatin1String("TabProdotti"), Qt::CaseInsensitive) == 0)
        return CodiceProdotto(testo);
    if (tabella.compare(QLatin1String("TabCausali"), Qt::CaseInsensitive) == 0)
        return CodiceCausale(testo);
    if (tabella.compare(QLatin1String("TabModalita"), Qt::CaseInsensitive) == 0)
        return CodiceModalita(testo);
    return testo.trimmed().toUpper();
}

QString CondizioneCodice(const QString& colonna)
{
    // Every letter folds, accented ones too, as the code boxes upper-case them.
    return QStringLiteral("trim(%1) = trim(?) COLLATE %2").arg(colonna, QLatin1String(kNoCaseCollation));
}

QString OrdineCodice(const QString& colonna)
{
    return QStringLiteral(" ORDER BY (%1 = ?) DESC, %1").arg(colonna);
}

std::optional<QString> ChiaveCodice(const QString& tabella, const QString& colonna, const QString& codice)
{
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4 LIMIT 1")
                              .arg(colonna, tabella, CondizioneCodice(colonna), OrdineCodice(colonna)),
                          {codice, codice});
    richiedi(q.isActive(), d.lastError());
    if (!q.next())
        return std::nullopt;
    return q.value(0).toString();
}

QString NomeSql(const QString& nome)
{
    QString q = nome;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

// The stored key of the row the typed shape itself names, if any; a failed
// read names none.
std::optional<QString> chiaveDellaForma(const QString& tabella, const QString& colonna, const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return std::nullopt;
    try {
        return ChiaveCodice(NomeSql(tabella), NomeSql(colonna), testo);
    } catch (const ErroreDati&) {
        return std::nullopt;
    }
}

} // namespace

QString CodiceLetto(const QString& tabella, const QString& colonna, const QString& testo)
{
    return chiaveDellaForma(tabella, colonna, testo).value_or(CodiceDellaTabella(tabella, testo));
}

QString CodiceDaElencare(const QString& tabella, const QString& colonna, const QString& testo)
{
    if (testo.trimmed().isEmpty() || chiaveDellaForma(tabella, colonna, testo))
        return {};
    return CodiceDellaTabella(tabella, testo);
}

std::pair<QString, QVariantList> CondizioneNominati(const QString& tabella, const QString& colonna,
                                                   const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return {};
    const QString c = NomeSql(colonna);
    // A row the typed shape names itself is the one the text names (a twin
    // stored "7" beside "007" is listed alone for "7" and " 7").
    if (chiaveDellaForma(tabella, colonna, testo))
        return {CondizioneCodice(c), {testo}};
    QString sql = CondizioneCodice(c);
    QVariantList valori{CodiceDellaTabella(tabella, testo)};
    // In a numbered table a number names every number stored with its value
    // ("07" names a causal stored "7", which is causal 007).
    const QString t = testo.trimmed();
    if (CodiceDellaTabella(tabella, QStringLiteral("1")) != QLatin1String("1") && soloCifre(t)) {
        sql = QStringLiteral("(%1 OR (trim(%2) <> '' AND trim(%2) NOT GLOB '*[^0-9]*' AND ltrim(trim(%2), '0') = ?))")
                  .arg(sql, c);
        qsizetype zeri = 0;
        while (zeri < t.size() && t.at(zeri) == u'0')
            ++zeri;
        valori << t.mid(zeri);
    }
    return {sql, valori};
}

QStringList CodiciCheNominano(const QString& tabellaUso, const QString& colonnaUso, const QString& tabella,
                              const QString& colonna, const QString& chiave)
{
    const QString k0 = ChiaveCodice(tabella, colonna, chiave).value_or(chiave);
    // A numbered table reads "7", " 7" and "0007" as its code 007: every
    // stored shape is read, as a code box reads it; any other table reads a
    // code trimmed, and only the shapes equal to the key trimmed can name it.
    const bool numerata = CodiceDellaTabella(tabella, QStringLiteral("1")) != QLatin1String("1");
    Database& d = db();
    QSqlQuery q = numerata ? d.query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 IS NOT NULL")
                                         .arg(colonnaUso, tabellaUso))
                           : d.query(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3")
                                         .arg(colonnaUso, tabellaUso, CondizioneCodice(colonnaUso)),
                                     {k0});
    richiedi(q.isActive(), d.lastError());
    QStringList usati;
    while (q.next())
        usati << q.value(0).toString();
    q.finish();
    QStringList nominano;
    for (const QString& u : usati) {
        if (u.trimmed().isEmpty())
            continue;
        // Each shape is read as a look-up reads it: the row it names itself,
        // else the row of the code the table's rule reads it as.
        std::optional<QString> k = ChiaveCodice(tabella, colonna, u);
        if (!k && numerata)
            k = ChiaveCodice(tabella, colonna, CodiceDellaTabella(tabella, u));
        if (k && k->compare(k0, Qt::CaseInsensitive) == 0)
            nominano << u;
    }
    return nominano;
}

} // namespace vestra
