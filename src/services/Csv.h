#pragma once
// The CSV files of the list windows: "EXP" + name + ".csv" in the temporary
// folder, one line per row ended by CR LF, every field followed by ";".
//
// The list's own values go in as the spreadsheet should read them back:
// a field that holds ";", a double quote or a line break is enclosed in
// double quotes (doubling the quotes inside), and a text that begins with
// "=", "+", "-" or "@" gets a leading apostrophe, so the spreadsheet shows it
// as text and never runs it as a formula. Numbers are Italian without group
// separators ("1234,5"), dates "dd/MM/yyyy". The file is UTF-8 with a byte
// order mark, so accents and the euro sign reach the spreadsheet intact.
//
// These routines only write: the messages, the retry on a file held open by
// the spreadsheet and the hand-over to the spreadsheet program belong to the
// window that asked (services/ui/EsportaCsv.h).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;

namespace vestra {

// How a column's values are written.
enum class TipoValoreCsv {
    Automatico,   // from the value: numbers as numbers, dates as dates, the rest as text
    Testo,
    Numero,
    Data          // a day number (or a QDate/QDateTime)
};

// A model may give each column's kind through headerData(section,
// Qt::Horizontal, kRuoloTipoCsv) as an int of TipoValoreCsv; without it the
// kind is taken from each value.
inline constexpr int kRuoloTipoCsv = 0x0100 + 0x4353;   // Qt::UserRole + "CS"

// One field as written, quoting and formula guard included (no ";").
QString CampoCsv(const QString& testo);
// Value rules of the data export: a text trimmed, without line feeds (Null:
// empty); a number Italian without group separator (Null: 0); a date
// "dd/MM/yyyy" when its day number rounded to whole days is above 0, else
// empty.
QString TestoCsv(const QVariant& v);
QString NumeroCsv(const QVariant& v);
QString DataCsv(const QVariant& v);
QString ValoreCsv(const QVariant& v, TipoValoreCsv tipo);
// One line: every field (already formatted) followed by ";", then CR LF.
QByteArray RigaCsv(const QStringList& campi);

// gsCartellaTemp + "EXP" + name + ".csv".
QString PercorsoEsportazione(const QString& nome);

enum class EsitoCsv {
    Scritto,
    NessunDato,      // nothing written: "NESSUN DATO DA ESPORTARE"
    NonScrivibile    // the file could not be opened or written (open in the spreadsheet?)
};

struct RisultatoCsv {
    EsitoCsv esito = EsitoCsv::NessunDato;
    QString percorso;
    QString errore;  // the system's text when not written
    bool ok() const { return esito == EsitoCsv::Scritto; }
};

// The file's content of the three exports, or an empty array when there is
// no data. colonne are the model's columns to write, in order (the visible
// ones of the grid).
//
// Data grid: header = the columns' captions with CR and LF removed; one line
// per model row, each value by the column's kind (kRuoloTipoCsv, else the
// value's own) read from Qt::EditRole. No rows: no data.
QByteArray ContenutoDatiCsv(const QAbstractItemModel& modello, const QVector<int>& colonne);
// Array grid: header = every column's caption with CR removed (a line feed
// stays, quoted); every cell as trimmed text, every column. No rows: no data.
QByteArray ContenutoGrigliaCsv(const QAbstractItemModel& modello);
// Plain grid read cell by cell: the heading row is the first line, like a
// row; every cell's shown text (Qt::DisplayRole) without CR and LF, trimmed.
// No rows, or one row whose first cell is empty: no data.
QByteArray ContenutoClassificaCsv(const QAbstractItemModel& modello, const QVector<int>& colonne);

// Writes the content (replacing the file). Empty content: NessunDato and no
// file is touched.
RisultatoCsv ScriviCsv(const QString& percorso, const QByteArray& contenuto);

} // namespace vestra
