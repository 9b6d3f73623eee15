/*
 * Streams the stored unit values of a period from the database into a semicolon-separated file,
 * and starts the outside statistics program. The file's folder and name come from the settings or
 * from a chosen path, and percorso joins them into the full path that a request carries.
 * EsportaIndici runs one query, formats its rows through campo, numero and data, and puts the new
 * file in place only after the last row was read without error. The statistics half keeps one
 * folder override for the whole process; AvviaStatistiche does not read it but takes its folder
 * from the caller.
 */
#include "prices/EsportaIndici.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/util/DayNumber.h"

namespace vestra {

namespace {

// percorso adds its own "/", so a separator kept here would be doubled. "C:/" becomes "C:" and is
// whole again once joined.
QString senzaSeparatoreFinale(QString s)
{
    if (s.endsWith(QLatin1Char('\\')) || s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

QString campo(const QString& t)
{
    if (!t.contains(QLatin1Char(';')) && !t.contains(QLatin1Char('"')) && !t.contains(QLatin1Char('\n'))
        && !t.contains(QLatin1Char('\r')))
        return t;
    QString q = t;
    // The quotes inside are doubled before the outer pair is added, or the outer pair would be
    // doubled too: 5" becomes "5""".
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// A number in its plain form: "," for the decimals, no grouping, every
// decimal it has.
QString numero(const QVariant& v)
{
    // Tested before the conversion, which could turn a Null into 0 where the file needs an empty
    // field.
    if (v.isNull())
        return {};
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok)
        return campo(v.toString());
    // Fifteen significant digits keep binary noise out: a stored 0.1 + 0.2 gives 0.3, not
    // 0.30000000000000004.
    QString s = QString::number(x, 'g', 15);
    // The short form turns to an exponent for very small or very large numbers. 0.00001234 comes
    // out as 1.234e-05, is formatted again as 0.000012340000 and trimmed to 0.00001234.
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(x, 'f', 12);
        // The test for "." ends the loop once the point itself is gone, so the zeros of a whole
        // number such as 1000000000000000 stay.
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
    }
    // QString::number writes "." whatever the locale, so one replacement is enough.
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString data(const QVariant& v)
{
    if (v.isNull())
        return {};
    return dateFromDayNumber(v.toDouble()).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

QString FileEsportazioneIndici::percorso() const
{
    return cartella + QLatin1Char('/') + nome + QStringLiteral(".csv");
}

FileEsportazioneIndici FileEsportazioneDaImpostazioni(const QString& cartella, const QString& nome,
                                                      const QString& cartellaBase)
{
    FileEsportazioneIndici f;
    f.cartella = senzaSeparatoreFinale(cartella.trimmed().isEmpty() ? cartellaBase.trimmed() : cartella.trimmed());
    f.nome = nome.trimmed().isEmpty() ? QStringLiteral("ExpIndici") : nome.trimmed();
    return f;
}

FileEsportazioneIndici FileEsportazioneDaPercorso(const QString& percorso)
{
    const QFileInfo fi(percorso);
    FileEsportazioneIndici f;
    // For a bare file name path() gives ".", the current folder.
    f.cartella = senzaSeparatoreFinale(fi.path());
    f.nome = fi.fileName();
    // Only ".csv" is taken off, in either case, because percorso puts it back: "Dati.CSV" becomes
    // "Dati", while "dati.txt" stays whole and is written as "dati.txt.csv".
    if (f.nome.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        f.nome.chop(4);
    return f;
}

EsitoEsportaIndici EsportaIndici(const RichiestaEsportaIndici& r)
{
    EsitoEsportaIndici e;
    // Both ends of the period are included. The inner join leaves out values whose product is not
    // in TabProdotti.
    QString sql = QStringLiteral(
        "SELECT TabProdotti.Codice, TabProdotti.Descrizione, Indici.IndData, Indici.IndValore, Indici.IndMoneta,"
        " Indici.IndValoreMon FROM Indici INNER JOIN TabProdotti ON Indici.IndProdotto = TabProdotti.Codice"
        " WHERE Indici.IndData BETWEEN ? AND ?");
    // The binds follow the order of the "?" marks: the two days first, then the product if one was
    // asked for.
    QVariantList binds{r.dal, r.al};
    if (!r.prodotto.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND TabProdotti.Codice = ?");
        binds << r.prodotto.trimmed();
    }
    sql += QStringLiteral(" ORDER BY TabProdotti.Codice, Indici.IndData");
    QSqlQuery q = db().query(sql, binds);
    if (!q.isActive()) {
        e.esito = Esito::fallito(QStringLiteral("ERRORE IN LETTURA DEGLI INDICI"), db().lastError());
        return e;
    }
    // The first row is fetched before the file is opened, so an empty period leaves an earlier
    // export untouched. That is also why the loop below tests at its end.
    if (!q.next())
        return e;   // nothing to export: no file

    // The rows are streamed into a file that replaces the old one only
    // when all of it was written.
    QSaveFile f(r.file);
    const QString nonScritto = QStringLiteral("IMPOSSIBILE SCRIVERE IL FILE ") + QDir::toNativeSeparators(r.file);
    // Opened without the Text flag, so the CR LF written below is not translated again.
    if (!f.open(QIODevice::WriteOnly)) {
        e.esito = Esito::fallito(nonScritto, f.errorString());
        return e;
    }
    f.write("Codice;Descrizione;Data;Indice;Mon;Valore\r\n");
    do {
        const QString riga = campo(q.value(0).toString()) + QLatin1Char(';') + campo(q.value(1).toString())
                             + QLatin1Char(';') + data(q.value(2)) + QLatin1Char(';') + numero(q.value(3))
                             + QLatin1Char(';') + campo(q.value(4).toString()) + QLatin1Char(';')
                             + numero(q.value(5)) + QStringLiteral("\r\n");
        if (f.write(toWindows1252(riga)) < 0) {
            f.cancelWriting();
            e.esito = Esito::fallito(nonScritto, f.errorString());
            return e;
        }
        ++e.righe;
    } while (q.next());
    // next() returns false at the end of the rows and on a read error alike. Without this test a
    // half-read export would replace the complete old file.
    if (q.lastError().isValid()) {
        f.cancelWriting();
        e.righe = 0;
        e.esito = Esito::fallito(QStringLiteral("ERRORE IN LETTURA DEGLI INDICI"), testoErrore(q.lastError()));
        return e;
    }
    // The new file takes the old one's place here; until then the rows are in a temporary file.
    if (!f.commit()) {
        e.righe = 0;
        e.esito = Esito::fallito(nonScritto, f.errorString());
    }
    return e;
}

namespace {
QString& cartellaImpostata()
{
    static QString c;
    return c;
}
} // namespace

QString CartellaStatistiche()
{
    return cartellaImpostata().isEmpty() ? QCoreApplication::applicationDirPath() : cartellaImpostata();
}

void ImpostaCartellaStatistiche(const QString& cartella)
{
    cartellaImpostata() = cartella;
}

QString ArgomentoStatistiche(const QString& operatore, int left, int top, const QString& codice)
{
    // Operator "AB", position 10, 20 and code "X1" give "AB|0|10|20|X1|". The fields are not
    // escaped, so a "|" inside one would shift those after it.
    return operatore + QStringLiteral("|0|") + QString::number(left) + QLatin1Char('|') + QString::number(top)
           + QLatin1Char('|') + codice + QLatin1Char('|');
}

bool AvviaStatistiche(const QString& cartellaProgramma, const QString& operatore, int left, int top,
                      const QString& codice)
{
    if (codice.trimmed().isEmpty())
        return false;
    // The program of the installation's own folder, never one found on a
    // search path; the data travel as one argument, no shell reads them.
    const QString programma = QDir(cartellaProgramma).filePath(kProgrammaStatistiche);
    if (!QFileInfo(programma).isFile())
        return false;
    // The last argument makes the program's own folder its working directory.
    return QProcess::startDetached(programma, {ArgomentoStatistiche(operatore, left, top, codice.trimmed())},
                                   cartellaProgramma);
}

} // namespace vestra
