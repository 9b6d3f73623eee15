/*
 * Works out the start and end of a period from the picker's results, and keeps lists of favourite
 * dates in INI files. CalcolaDataDefault settles the end first, because the twelve-month and 1
 * January options derive the start from it, and then caps the start at the end. Its inputs come in
 * through its argument, except today's date when none is given. A text that is no date travels as
 * an invalid QDate, as blank boxes or as day number 0.
 */
#include "services/PeriodDates.h"
#include "platform/util/Orologio.h"

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/lookups/Indici.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace vestra {

namespace {

bool soloCifre(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

QDate componi(const QString& g, const QString& m, const QString& a)
{
    if (!soloCifre(g) || !soloCifre(m) || !soloCifre(a) || a.size() > 4)
        return QDate();
    // One- and two-digit years below 30 belong to 2000, the others to 1900: "29" is 2029, "30" is
    // 1930. Longer years stand as typed, but one below 100 ("005") is refused.
    int anno = a.toInt();
    if (a.size() <= 2)
        anno += anno < 30 ? 2000 : 1900;
    const QDate d(anno, m.toInt(), g.toInt());
    return d.isValid() && anno >= 100 ? d : QDate();
}

double numeroGiorno(const QDate& d)
{
    // 0 stands for no date, so in comparisons blank boxes count as earlier than a day with a
    // positive number.
    return d.isValid() ? dayNumber(d) : 0.0;
}

} // namespace

QDate DataDaCampi(const DataInCampi& c)
{
    return componi(c.giorno.trimmed(), c.mese.trimmed(), c.anno.trimmed());
}

DataInCampi CampiDaData(const QDate& d)
{
    if (!d.isValid())
        return DataInCampi{};
    return DataInCampi{QStringLiteral("%1").arg(d.day(), 2, 10, QChar('0')),
                       QStringLiteral("%1").arg(d.month(), 2, 10, QChar('0')),
                       QStringLiteral("%1").arg(d.year(), 4, 10, QChar('0'))};
}

QDate DataDaTesto(const QString& testo)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{1,4})$"));
    const auto m = re.match(testo.trimmed());
    if (!m.hasMatch())
        return QDate();
    return componi(m.captured(1), m.captured(2), m.captured(3));
}

int IndiceDataDefault(const QString& dataDefaultTmp, const QString& dataDefaultIni)
{
    auto comeIntero = [](const QString& s) {
        const double v = ValoreMemorizzato(s);
        if (!std::isfinite(v))
            return 0;
        // A value outside the 16-bit range cannot name a list entry: clamp.
        return int(std::lround(std::clamp(v, -32768.0, 32767.0)));
    };
    // A value of -1 hands over to DataDefault; if that is negative too it is returned as it is,
    // and DataPreferita then finds no date.
    int i = comeIntero(dataDefaultTmp);
    if (i < 0)
        i = comeIntero(dataDefaultIni);
    return i;
}

QDate DataPreferita(const QString& dateSalvate, int indice)
{
    QString lista = dateSalvate;
    if (!lista.isEmpty() && !lista.endsWith(QChar('|')))
        lista += QChar('|');
    QDate candidata;
    int pos = 0;
    // An entry that is no date keeps the earlier candidate: with "01/01/2023|x|05/03/2024|", index
    // 1 gives 01/01/2023 and index 2 gives 05/03/2024. An index past the list stops at its last
    // entry.
    for (int i = 0; i <= indice; ++i) {
        const int bar = lista.indexOf(QChar('|'), pos);
        if (bar < 0)
            break;
        const QDate d = DataDaTesto(lista.mid(pos, bar - pos).trimmed());
        if (d.isValid())
            candidata = d;
        pos = bar + 1;
    }
    return candidata;
}

EsitoDataDefault CalcolaDataDefault(const IngressiDataDefault& in)
{
    EsitoDataDefault out;
    // The start typed so far survives when the end of a free range is being set; the end is
    // rewritten in step 3 in every case.
    out.inizio = in.inizio;
    out.fine = in.fine;
    double gdt = in.gdtData;
    const QDate oggi = in.oggi.isValid() ? in.oggi : vestra::oggi();

    // 1. No date picked yet (or the picker was left with F2): today.
    if (std::round(gdt) < 2)
        gdt = dayNumber(oggi);

    // 2. The end date.
    QDate fine;
    // A fixed end wins over the picker's date, and that wins over the typed boxes, which count
    // only while the start is being set.
    if (in.dataFine > 0) {
        fine = dateFromDayNumber(in.dataFine);
    } else if (in.quale != 0) {
        fine = dateFromDayNumber(gdt);
    } else {
        fine = DataDaCampi(in.fine);
        if (!fine.isValid())
            fine = oggi;
    }

    // 3. End boxes; everything disabled.
    out.fine = CampiDaData(fine);
    out.abilitati = false;

    // 4. The start date by period option.
    switch (in.giPeriodo) {
    case kPeriodoAperturaRapporto:
        // No client leaves the start blank; a client with no callback to ask starts today.
        if (!in.clienteCorrente)
            out.inizio = DataInCampi{};
        else
            out.inizio = CampiDaData(in.primoMovimento ? in.primoMovimento() : oggi);
        break;
    case kPeriodoUltimi12Mesi:
        // The extra day keeps the period at one year: an end of 31/12/2024 starts on 01/01/2024,
        // and 29/02/2024 goes back to 28/02/2023 and then on to 01/03/2023.
        out.inizio = CampiDaData(fine.addYears(-1).addDays(1));
        break;
    case kPeriodoDal1Gennaio: {
        out.inizio = DataInCampi{QStringLiteral("01"), QStringLiteral("01"),
                                 CampiDaData(fine).anno};
        const QDate f = DataDaCampi(out.fine);
        if (!f.isValid() || numeroGiorno(f) < numeroGiorno(fine))
            out.fine = CampiDaData(oggi);
        break;
    }
    case kPeriodoAnno:
        out.inizio = DataInCampi{QStringLiteral("01"), QStringLiteral("01"), QString::number(in.giAnno)};
        out.fine = DataInCampi{QStringLiteral("31"), QStringLiteral("12"), QString::number(in.giAnno)};
        break;
    case kPeriodoRangeDate:
    case kPeriodoDataSemplice:
        // Free dates have no start of their own: the picked date goes to the
        // side being set. An end the caller fixes stays: the picker's date is
        // then one left for another window's use, not this period's end.
        out.abilitati = true;
        if (in.quale == 0)
            out.inizio = CampiDaData(dateFromDayNumber(gdt));
        else if (in.dataFine <= 0)
            out.fine = CampiDaData(dateFromDayNumber(gdt));
        break;
    case kPeriodoDalPreferito: {
        const QDate d = DataPreferita(in.dateSalvate, IndiceDataDefault(in.dataDefaultTmp, in.dataDefaultIni));
        out.inizio = d.isValid() && numeroGiorno(d) > 0 ? CampiDaData(d) : DataInCampi{};
        break;
    }
    default: {
        // The valuation reference date. A text that is no date empties the
        // boxes rather than showing a made-up date.
        const QString t = in.dataRendim.trimmed();
        const QDate d = t.isEmpty() ? QDate() : DataDaTesto(t);
        out.inizio = d.isValid() ? CampiDaData(d) : DataInCampi{};
        break;
    }
    }

    // 5. The start never after the end.
    if (numeroGiorno(DataDaCampi(out.inizio)) > numeroGiorno(DataDaCampi(out.fine)))
        out.inizio = out.fine;

    // 6. gdtData on the date just set.
    out.gdtData = numeroGiorno(DataDaCampi(in.quale == 0 ? out.inizio : out.fine));
    // A blank side has given 0, which step 1 takes as today if it is passed in again.
    return out;
}

QString ultIndOggiDaIni()
{
    return LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("UltIndOggi"));
}

bool fineAOggi(const QString& ultIndOggi)
{
    return ultIndOggi.trimmed().toUpper() == QLatin1String("N");
}

int GiornoValutazione(int oggi)
{
    if (fineAOggi(ultIndOggiDaIni()))
        return oggi;
    return UltimaDataIndici(oggi).value_or(oggi);
}

namespace {
constexpr int kLunghezzaValoreIni = 149;
QString chiaveDate(int n, const QString& chiave)
{
    return n <= 1 ? chiave : chiave + QString::number(n);
}
} // namespace

QString LeggiDatePreferite(const QString& fileIni, const QString& sez, const QString& chiave)
{
    QString tutto = LeggiIni(fileIni, sez, chiaveDate(1, chiave));
    // The first blank continuation key ends the list, so the numbers must run without gaps; the
    // first key itself may be blank.
    for (int n = 2;; ++n) {
        const QString parte = LeggiIni(fileIni, sez, chiaveDate(n, chiave));
        if (parte.trimmed().isEmpty())
            break;
        // Without this bar the last date of one key would merge with the first of the next.
        if (!tutto.isEmpty() && !tutto.endsWith(QChar('|')))
            tutto += QChar('|');
        tutto += parte;
    }
    return tutto;
}

void ScriviDatePreferite(const QString& fileIni, const QStringList& date, const QString& sez, const QString& chiave)
{
    QStringList parti;
    QString corrente;
    for (const QString& d : date) {
        const QString voce = d.trimmed() + QChar('|');
        // A ten-character date takes 11 with its bar: 13 of them fill 143 characters, and a
        // fourteenth would make 154, so it opens the next key.
        if (!corrente.isEmpty() && corrente.size() + voce.size() > kLunghezzaValoreIni) {
            parti << corrente;
            corrente.clear();
        }
        corrente += voce;
    }
    // An empty list still writes one blank value, which clears the first key.
    if (!corrente.isEmpty() || parti.isEmpty())
        parti << corrente;
    // The count runs on after the writing, so the clearing below starts at the first key not
    // written.
    int n = 1;
    for (const QString& p : parti)
        ScriviIni(fileIni, sez, chiaveDate(n++, chiave), p);
    // Empty the continuation keys a longer list left behind.
    while (!LeggiIni(fileIni, sez, chiaveDate(n, chiave)).isEmpty())
        ScriviIni(fileIni, sez, chiaveDate(n++, chiave), QString());
}

} // namespace vestra
