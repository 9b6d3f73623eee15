/*
 * Builds two files from a grid as it is shown, the plain export and the situation memo, and writes
 * them through a temporary file. Both share fsRigaGriglia, which gives each grid line exactly
 * g.colonne fields. The memo puts a caption, a header line and a layout line before the rows.
 * ScriviMemoSituazione runs the checks in order, then builds name and content and hands both to
 * ScriviFileSituazione.
 */
#include "services/FileSituazione.h"

#include <QDir>
#include <QSaveFile>

#include "platform/util/DayNumber.h"

namespace vestra {

namespace {

const QLatin1Char kFsSep(';');
const QByteArray kFsFineRiga = QByteArrayLiteral("\r\n");

// A cell as text of the file: enclosed in quotes only when it would break the
// line into other fields or lines.
QString fsCampo(const QString& s)
{
    if (!s.contains(kFsSep) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\r'))
        && !s.contains(QLatin1Char('\n')))
        return s;
    QString q = s;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// r must be a valid row index. A row with fewer cells than g.colonne is filled with empty fields
// and surplus cells are dropped, so the columns stay aligned.
void fsRigaGriglia(QByteArray& out, const GrigliaMostrata& g, int r)
{
    const QStringList& celle = g.righe[size_t(r)];
    QString linea;
    for (int c = 0; c < g.colonne; ++c)
        linea += fsCampo(celle.value(c)) + kFsSep;
    out += linea.toUtf8() + kFsFineRiga;
}

// Writes n numbers whatever the length of v, with 0 for the missing ones, so the fields after them
// keep their position.
void fsCampiNumeri(QString& linea, const std::vector<int>& v, int n)
{
    for (int c = 0; c < n; ++c)
        linea += QString::number(c < int(v.size()) ? v[size_t(c)] : 0) + kFsSep;
}

} // namespace

QString NomeEsportaSituazione(int cliente)
{
    return QStringLiteral("expsxc") + QString::number(cliente) + QStringLiteral(".csv");
}

QByteArray ContenutoEsportaSituazione(const GrigliaMostrata& g, int primaRiga)
{
    QByteArray out;
    // A negative primaRiga starts at row 0; one past the last row leaves the array empty.
    for (int r = std::max(0, primaRiga); r < int(g.righe.size()); ++r)
        fsRigaGriglia(out, g, r);
    return out;
}

bool ScriviFileSituazione(const QString& percorso, const QByteArray& contenuto, QString* errore)
{
    QSaveFile f(percorso);
    // The steps stop at the first failure. Without a commit the temporary file is discarded when f
    // goes out of scope, and the file at percorso is not replaced.
    if (f.open(QIODevice::WriteOnly) && f.write(contenuto) == contenuto.size() && f.commit())
        return true;
    if (errore)
        *errore = f.errorString();
    return false;
}

// Only plain ASCII letters and digits pass, so an accented letter is refused, as is a dot or a
// slash. Spaces at the ends are ignored here and trimmed again when NomeMemoSituazione builds the
// name.
bool ParteNomeMemoValida(const QString& parte)
{
    for (const QChar ch : parte.trimmed()) {
        const bool ok = (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
                        || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('-')
                        || ch == QLatin1Char('_');
        if (!ok)
            return false;
    }
    return true;
}

QString NomeMemoSituazione(int cliente, int dataA, const QString& parte, const QString& prefisso)
{
    const QDate d = dateFromDayNumber(dataA);
    // Client 123, end date 31 December 2024 and part "a" give "SxC000123241231a.csv". A client
    // code above six digits is not cut, it makes the name longer.
    return prefisso + QStringLiteral("%1").arg(cliente, 6, 10, QLatin1Char('0'))
           + d.toString(QStringLiteral("yyMMdd")) + parte.trimmed() + QStringLiteral(".csv");
}

QByteArray ContenutoMemoSituazione(const DatiMemoSituazione& d)
{
    QByteArray out;
    // Line 1 is the caption alone; a ";" in it would read as a second field.
    QString t = d.titolo.trimmed();
    t.remove(kFsSep);
    out += t.toUtf8() + kFsFineRiga;

    const auto& c = d.campi;
    // Joins three boxes in a row, from i to i + 2, with slashes. The highest start used is 9,
    // which reads box 11, the last of the array.
    auto data = [&c](int i) {
        return c[size_t(i)].trimmed() + QLatin1Char('/') + c[size_t(i + 1)].trimmed() + QLatin1Char('/')
               + c[size_t(i + 2)].trimmed();
    };
    // Both forms have eight fields: the pension one keeps two empty places, so the closed flag and
    // the gross/net text stay seventh and eighth.
    const QStringList testata = d.fondiPensione
        ? QStringList{c[1].trimmed(), c[2].trimmed(), data(3), data(6), QString(), QString(),
                      QString::number(d.chiusi), d.lordoNetto}
        : QStringList{c[1].trimmed(), c[2].trimmed(), data(3), data(6), data(9),
                      QString::number(d.cointestati), QString::number(d.chiusi), d.lordoNetto};
    QString linea;
    for (const QString& f : testata)
        linea += fsCampo(f) + kFsSep;
    out += linea.toUtf8() + kFsFineRiga;

    const GrigliaMostrata& g = d.griglia;
    // The layout line starts with the two counts, then one width per column. Three columns, one of
    // them fixed, with widths 900 and 1200 stored give "3;1;900;1200;0;".
    linea = QString::number(g.colonne) + kFsSep + QString::number(g.colonneFisse) + kFsSep;
    fsCampiNumeri(linea, g.larghezze, g.colonne);
    out += linea.toUtf8() + kFsFineRiga;
    // The alignment line begins with "#", which tells it apart from a grid row only by that first
    // field.
    if (!d.fondiPensione) {
        linea = QStringLiteral("#;");
        fsCampiNumeri(linea, g.allineamenti, g.colonne);
        out += linea.toUtf8() + kFsFineRiga;
    }

    for (int r = 0; r < int(g.righe.size()); ++r)
        fsRigaGriglia(out, g, r);
    return out;
}

RisultatoMemo ScriviMemoSituazione(const QString& cartella, int cliente, int dataA, const QString& parte,
                                   const DatiMemoSituazione& d)
{
    RisultatoMemo r;
    // With one fixed row the grid needs at least three rows: a total of two is still refused.
    if (int(d.griglia.righe.size()) <= d.griglia.righeFisse + 1) {
        r.esito = EsitoMemo::NessunMandato;
        return r;
    }
    // The part is checked before it enters the path, because a slash in it would lead out of
    // cartella.
    if (!ParteNomeMemoValida(parte)) {
        r.esito = EsitoMemo::NomeNonValido;
        return r;
    }
    r.percorso = QDir(cartella).filePath(
        NomeMemoSituazione(cliente, dataA, parte, d.fondiPensione ? QStringLiteral("SfP") : QStringLiteral("SxC")));
    // The path stays in the result even when the write fails, so the caller can name the file.
    r.esito = ScriviFileSituazione(r.percorso, ContenutoMemoSituazione(d), &r.errore) ? EsitoMemo::Scritto
                                                                                      : EsitoMemo::NonScrivibile;
    return r;
}

} // namespace vestra
