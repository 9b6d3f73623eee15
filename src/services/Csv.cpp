/*
 * Turns an item model into the bytes of a semicolon-separated file and writes them to disk. The
 * three content builders differ in which role they read and how they clean a cell, but all pass
 * their fields to RigaCsv and end in conBom. Their result goes to ScriviCsv, where an empty array
 * means there is nothing to export. RigaCsv adds separators without quoting, so a field must be
 * finished by CampoCsv, NumeroCsv or DataCsv before it gets there.
 */
#include "services/Csv.h"

#include "core/Percorsi.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <cmath>

namespace vestra {

namespace {

const QLatin1Char kSeparatore(';');
const QByteArray kFineRiga("\r\n");
const QByteArray kBom("\xEF\xBB\xBF");

QString senza(QString s, bool cr, bool lf)
{
    if (cr)
        s.remove(QLatin1Char('\r'));
    if (lf)
        s.remove(QLatin1Char('\n'));
    return s;
}

QString titolo(const QAbstractItemModel& m, int colonna)
{
    return m.headerData(colonna, Qt::Horizontal, Qt::DisplayRole).toString();
}

// A model that does not answer kRuoloTipoCsv for the column yields an invalid variant, which
// leaves the choice to each value.
TipoValoreCsv tipoColonna(const QAbstractItemModel& m, int colonna)
{
    const QVariant t = m.headerData(colonna, Qt::Horizontal, kRuoloTipoCsv);
    return t.isValid() ? static_cast<TipoValoreCsv>(t.toInt()) : TipoValoreCsv::Automatico;
}

bool eNumero(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// An empty body stays empty: with a byte order mark in it, ScriviCsv would take it for data and
// create a file.
QByteArray conBom(const QByteArray& corpo)
{
    return corpo.isEmpty() ? QByteArray() : kBom + corpo;
}

} // namespace

QString CampoCsv(const QString& testo)
{
    QString s = testo;
    if (!s.isEmpty()) {
        // The guard goes in before the quoting, so the apostrophe ends up inside the quotes: =1;2
        // becomes "'=1;2".
        const QChar c = s.at(0);
        if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@'))
            s.prepend(QLatin1Char('\''));
    }
    if (s.contains(kSeparatore) || s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\r'))
        || s.contains(QLatin1Char('\n'))) {
        // The inner quotes are doubled before the outer pair is added, otherwise the outer pair
        // would be doubled too. The text a"b;c becomes "a""b;c".
        s.replace(QLatin1String("\""), QLatin1String("\"\""));
        s = QLatin1Char('"') + s + QLatin1Char('"');
    }
    return s;
}

QString TestoCsv(const QVariant& v)
{
    // A missing value reads as a blank, which trimming empties.
    return senza(ValoreTesto(v, QStringLiteral(" ")).trimmed(), false, true);
}

QString NumeroCsv(const QVariant& v)
{
    QLocale it(QLocale::Italian, QLocale::Italy);
    it.setNumberOptions(QLocale::OmitGroupSeparator);
    // Integers are formatted directly, because a 64-bit value above 2^53 can lose digits when it
    // passes through a double.
    if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int)
        return it.toString(v.toLongLong());
    const double d = ValoreNumerico(v);
    // A whole double is written without decimals, and the 1e15 bound keeps the cast within range.
    // So 1200.0 gives "1200", while 1234.5 falls through to the shortest form, "1234,5".
    if (d == std::trunc(d) && std::fabs(d) < 1e15)
        return it.toString(static_cast<qlonglong>(d));
    return it.toString(d, 'f', QLocale::FloatingPointShortest);
}

QString DataCsv(const QVariant& v)
{
    // Rounding comes before the test: 0.4 counts as no date, 0.6 as day 1.
    const double giorni = std::round(ValoreNumerico(v));
    if (giorni <= 0)
        return QString();
    return dateFromDayNumber(giorni).toString(QStringLiteral("dd/MM/yyyy"));
}

QString ValoreCsv(const QVariant& v, TipoValoreCsv tipo)
{
    // Numbers and dates skip CampoCsv on purpose: its guard would turn -5 into '-5, which a
    // spreadsheet reads as text. The cases return, so only Automatico reaches the checks on the
    // value's own type below.
    switch (tipo) {
    case TipoValoreCsv::Testo: return CampoCsv(TestoCsv(v));
    case TipoValoreCsv::Numero: return NumeroCsv(v);
    case TipoValoreCsv::Data: return DataCsv(v);
    case TipoValoreCsv::Automatico: break;
    }
    const int id = v.metaType().id();
    if (id == QMetaType::QDate || id == QMetaType::QDateTime)
        return DataCsv(v);
    if (eNumero(v))
        return NumeroCsv(v);
    return CampoCsv(TestoCsv(v));
}

QByteArray RigaCsv(const QStringList& campi)
{
    QString riga;
    for (const QString& c : campi) {
        riga += c;
        riga += kSeparatore;
    }
    return riga.toUtf8() + kFineRiga;
}

QString PercorsoEsportazione(const QString& nome)
{
    // gsCartellaTemp ends in a separator; a missing one is added.
    QString cartella = percorsi().gsCartellaTemp;
    // An empty folder is left as it is, which makes the result a relative path. A folder "C:/tmp"
    // with name "X" gives "C:/tmp/EXPX.csv".
    if (!cartella.isEmpty() && !cartella.endsWith(QLatin1Char('/')) && !cartella.endsWith(QLatin1Char('\\')))
        cartella += QLatin1Char('/');
    return cartella + QStringLiteral("EXP") + nome + QStringLiteral(".csv");
}

QByteArray ContenutoDatiCsv(const QAbstractItemModel& modello, const QVector<int>& colonne)
{
    const int righe = modello.rowCount();
    if (righe < 1)
        return {};
    // The kinds are read once with the captions; tipi runs parallel to colonne, so index i must
    // mean the same column in both.
    QStringList intestazione;
    QVector<TipoValoreCsv> tipi;
    for (int c : colonne) {
        intestazione << CampoCsv(senza(titolo(modello, c), true, true));
        tipi << tipoColonna(modello, c);
    }
    QByteArray out = RigaCsv(intestazione);
    QStringList campi;
    for (int r = 0; r < righe; ++r) {
        campi.clear();
        for (int i = 0; i < colonne.size(); ++i)
            campi << ValoreCsv(modello.data(modello.index(r, colonne.at(i)), Qt::EditRole), tipi.at(i));
        out += RigaCsv(campi);
    }
    return conBom(out);
}

QByteArray ContenutoGrigliaCsv(const QAbstractItemModel& modello)
{
    const int righe = modello.rowCount();
    if (righe < 1)
        return {};
    const int colonne = modello.columnCount();
    QStringList intestazione;
    for (int c = 0; c < colonne; ++c)
        intestazione << CampoCsv(senza(titolo(modello, c), true, false));
    QByteArray out = RigaCsv(intestazione);
    QStringList campi;
    for (int r = 0; r < righe; ++r) {
        campi.clear();
        // Cells are trimmed only at their ends; a line break inside one stays and makes CampoCsv
        // quote the field.
        for (int c = 0; c < colonne; ++c)
            campi << CampoCsv(ValoreTesto(modello.data(modello.index(r, c), Qt::DisplayRole), QStringLiteral(" "))
                                  .trimmed());
        out += RigaCsv(campi);
    }
    return conBom(out);
}

QByteArray ContenutoClassificaCsv(const QAbstractItemModel& modello, const QVector<int>& colonne)
{
    const int righe = modello.rowCount();
    auto cella = [&](int r, int c) {
        return senza(modello.data(modello.index(r, c), Qt::DisplayRole).toString(), true, true).trimmed();
    };
    // The order of the tests matters: colonne.first() is reached only when the list holds a
    // column. The blank first cell counts as no data only for a single row; with two rows the grid
    // is written even if both start blank.
    if (righe < 1 || (righe == 1 && (colonne.isEmpty() || cella(0, colonne.first()).isEmpty())))
        return {};
    QStringList campi;
    for (int c : colonne)
        campi << CampoCsv(senza(titolo(modello, c), true, true).trimmed());
    QByteArray out = RigaCsv(campi);
    for (int r = 0; r < righe; ++r) {
        campi.clear();
        for (int c : colonne)
            campi << CampoCsv(cella(r, c));
        out += RigaCsv(campi);
    }
    return conBom(out);
}

RisultatoCsv ScriviCsv(const QString& percorso, const QByteArray& contenuto)
{
    RisultatoCsv r;
    r.percorso = percorso;
    // This test must precede the open, since Truncate would already have emptied an existing file.
    if (contenuto.isEmpty()) {
        r.esito = EsitoCsv::NessunDato;
        return r;
    }
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        r.esito = EsitoCsv::NonScrivibile;
        r.errore = f.errorString();
        return r;
    }
    const bool scritto = f.write(contenuto) == contenuto.size();
    f.close();
    // Buffered bytes may reach the disk only at close, so the error state is read after it; a full
    // disk can show up here although write accepted all the bytes.
    if (!scritto || f.error() != QFileDevice::NoError) {
        r.esito = EsitoCsv::NonScrivibile;
        r.errore = f.errorString();
        return r;
    }
    r.esito = EsitoCsv::Scritto;
    return r;
}

} // namespace vestra
