#pragma once
// The period of a screen: two dates, each typed in three boxes (day, month,
// year), filled from the date picker's result (gdtData, giPeriodo, giAnno)
// by DataDefault. The computation is a plain function over texts so it can
// be checked without a window; services/ui/CampiPeriodo.h feeds it from the
// session (DataDefaultSessione) and applies it to the six boxes.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace vestra {

// Period options as the picker numbers them.
enum OpzionePeriodo : int {
    kPeriodoAperturaRapporto = 0,
    kPeriodoUltimi12Mesi = 1,
    kPeriodoDal1Gennaio = 2,
    kPeriodoAnno = 3,
    kPeriodoRangeDate = 4,
    kPeriodoDalPreferito = 5,
    kPeriodoDataPersonalizza = 6,
    kPeriodoDataSemplice = -99
};

struct DataInCampi {
    QString giorno, mese, anno;
    bool operator==(const DataInCampi&) const = default;
};

// Day + "/" + month + "/" + year read as a date; invalid when it is none.
QDate DataDaCampi(const DataInCampi& c);
// A date written as two-digit day, two-digit month, four-digit year.
DataInCampi CampiDaData(const QDate& d);
// A date typed as text: d/m/y with "/", "-" or "." between day, month and year; a
// two-digit year is read as 1930-2029. Invalid when the text is no date.
QDate DataDaTesto(const QString& testo);

struct IngressiDataDefault {
    double gdtData = 0;       // the picker's date (day number)
    int giPeriodo = 0;
    int giAnno = 0;
    int quale = 0;            // 0 the start date is being set, else the end date
    double dataFine = 0;      // a fixed end date, 0 or less for none; it holds for every option but the year
    QDate oggi;
    DataInCampi inizio, fine; // the boxes' current texts
    bool clienteCorrente = false;            // glCliCodice <> 0
    std::function<QDate()> primoMovimento;   // the client's first movement date
    QString dateSalvate;      // INI PARAMETRI "Date"
    QString dataDefaultTmp;   // INI PARAMETRI "DataDefaultTmp"
    QString dataDefaultIni;   // INI PARAMETRI "DataDefault"
    QString dataRendim;       // gsDataRendim
};

struct EsitoDataDefault {
    DataInCampi inizio, fine;
    bool abilitati = false;   // the six boxes may be typed in
    double gdtData = 0;
};

EsitoDataDefault CalcolaDataDefault(const IngressiDataDefault& in);

// The favourite date that option 5 starts from: the last valid date among
// the entries 0..indice of the "|"-separated list; invalid when none.
QDate DataPreferita(const QString& dateSalvate, int indice);
// The default index of the favourites: DataDefaultTmp, or DataDefault when
// that is negative (blank reads as 0); kept within the 16-bit range.
int IndiceDataDefault(const QString& dataDefaultTmp, const QString& dataDefaultIni);

// The setting UltIndOggi of the shared settings file.
QString ultIndOggiDaIni();
// Whether that setting runs a valuation to its end day whatever the unit
// values ("N"), rather than to the last unit-value day.
bool fineAOggi(const QString& ultIndOggi);
// The day a period that ends by default ends on: the last day with unit
// values on or before `oggi`, or `oggi` itself with that setting "N" or
// while the book holds no unit value. Database failures raise ErroreDati.
int GiornoValutazione(int oggi);

// The picker's favourite dates in the local INI file, section PARAMETRI:
// key "Date" holds entries each closed by "|"; a list longer than one INI
// value (149 characters) goes on in keys "Date2", "Date3"... with whole
// entries only, so no favourite is ever cut off. Reading joins them all.
// Other lists of dates use the same scheme under their own section and key.
QString LeggiDatePreferite(const QString& fileIni, const QString& sezione = QStringLiteral("PARAMETRI"),
                           const QString& chiave = QStringLiteral("Date"));
void ScriviDatePreferite(const QString& fileIni, const QStringList& date,
                         const QString& sezione = QStringLiteral("PARAMETRI"), const QString& chiave = QStringLiteral("Date"));

} // namespace vestra
