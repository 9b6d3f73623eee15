// The period of a screen from the date picker's result.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "services/PeriodDates.h"
#include "services/ui/CampiPeriodo.h"

#include <QLineEdit>
#include <QTemporaryDir>

using namespace vestra;

namespace {

// A fixed today keeps the expected dates independent of the clock. It shows up in the table
// wherever a date has to be supplied, as in 13/12/2024.
const QDate kOggi(2024, 12, 13);

double dn(int y, int m, int d) { return dayNumber(QDate(y, m, d)); }

// The texts go in without padding or checking, so a row can hold "1" or "x" just as a box might.
DataInCampi campi(const char* g, const char* m, const char* a)
{
    return DataInCampi{QString::fromLatin1(g), QString::fromLatin1(m), QString::fromLatin1(a)};
}

} // namespace

TEST(PeriodDates, StartDateByOption)
{
    struct Case {
        const char* nome;
        int periodo;
        // Which button asked: 0 the start date, 1 the end date.
        int quale;
        // Date left by the picker, as a day number; -1 stands for no date picked.
        double gdt;
        // End date fixed by the caller, 0 for none. When given, it wins over the picked date.
        double dataFine;
        int anno;
        DataInCampi inizio, fine;     // boxes before
        DataInCampi attInizio, attFine;
        bool abilitati;
        double attGdt;
    };
    const DataInCampi vuoto;
    // Twelve months end on the chosen date and start one day after the same date a year before:
    // 15/06/2024 gives 16/06/2023, and 29/02/2024 falls back to 28/02/2023, hence 01/03/2023. With
    // the start button the period is rebuilt from the end box, so the picked 01/01/2020 has no
    // effect. In a range, a start of 20/07 after an end of 10/07 is brought back to 10/07. An
    // unreadable end box ("x") is replaced by today when the start is asked.
    const Case casi[] = {
        {"12 months, leap day", 1, 1, dn(2024, 2, 29), 0, 0, vuoto, vuoto,
         campi("01", "03", "2023"), campi("29", "02", "2024"), false, dn(2024, 2, 29)},
        {"12 months", 1, 1, dn(2024, 6, 15), 0, 0, vuoto, vuoto,
         campi("16", "06", "2023"), campi("15", "06", "2024"), false, dn(2024, 6, 15)},
        {"12 months, start button", 1, 0, dn(2020, 1, 1), 0, 0, vuoto, campi("15", "6", "2024"),
         campi("16", "06", "2023"), campi("15", "06", "2024"), false, dn(2023, 6, 16)},
        {"year 2021 whatever the date", 3, 1, dn(2024, 5, 5), 0, 2021, vuoto, vuoto,
         campi("01", "01", "2021"), campi("31", "12", "2021"), false, dn(2021, 12, 31)},
        {"from 1 January", 2, 1, dn(2024, 5, 5), 0, 0, vuoto, vuoto,
         campi("01", "01", "2024"), campi("05", "05", "2024"), false, dn(2024, 5, 5)},
        {"fixed end date wins", 2, 1, dn(2024, 5, 5), dn(2023, 8, 1), 0, vuoto, vuoto,
         campi("01", "01", "2023"), campi("01", "08", "2023"), false, dn(2023, 8, 1)},
        {"no client: start empty", 0, 0, dn(2024, 5, 5), 0, 0, campi("01", "01", "2020"), campi("x", "", ""),
         vuoto, campi("13", "12", "2024"), false, 0},
        {"range, start after end", 4, 0, dn(2024, 7, 20), 0, 0, vuoto, campi("10", "07", "2024"),
         campi("10", "07", "2024"), campi("10", "07", "2024"), true, dn(2024, 7, 10)},
        {"range, end button keeps the start", 4, 1, dn(2024, 7, 20), 0, 0, campi("1", "2", "2024"), vuoto,
         campi("1", "2", "2024"), campi("20", "07", "2024"), true, dn(2024, 7, 20)},
        {"plain date", -99, 0, dn(2024, 3, 3), 0, 0, vuoto, campi("10", "07", "2024"),
         campi("03", "03", "2024"), campi("10", "07", "2024"), true, dn(2024, 3, 3)},
        // A window opened on a period keeps its end whatever date a picker
        // last left.
        {"range, a fixed end stays", 4, 1, dn(2024, 7, 20), dn(2024, 12, 17), 0, vuoto, vuoto,
         vuoto, campi("17", "12", "2024"), true, dn(2024, 12, 17)},
        {"plain date, a fixed end stays", -99, 1, dn(2024, 3, 3), dn(2024, 12, 17), 0, campi("01", "02", "2024"), vuoto,
         campi("01", "02", "2024"), campi("17", "12", "2024"), true, dn(2024, 12, 17)},
        {"no date picked: today", 1, 1, -1, 0, 0, vuoto, vuoto,
         campi("14", "12", "2023"), campi("13", "12", "2024"), false, dn(2024, 12, 13)},
    };
    for (const auto& c : casi) {
        IngressiDataDefault in;
        in.gdtData = c.gdt;
        in.giPeriodo = c.periodo;
        in.giAnno = c.anno;
        in.quale = c.quale;
        in.dataFine = c.dataFine;
        in.oggi = kOggi;
        in.inizio = c.inizio;
        in.fine = c.fine;
        const EsitoDataDefault out = CalcolaDataDefault(in);
        EXPECT_EQ(out.inizio, c.attInizio) << c.nome;
        EXPECT_EQ(out.fine, c.attFine) << c.nome;
        // The boxes can be typed in for the range and the plain date; in the other options of the
        // table the period is computed and they are locked.
        EXPECT_EQ(out.abilitati, c.abilitati) << c.nome;
        // The date handed back follows the button: the end date for 1, the start date for 0, and 0
        // when the start box ends up empty.
        EXPECT_EQ(out.gdtData, c.attGdt) << c.nome;
    }
}

TEST(PeriodDates, FirstMovementFavouritesAndPersonalisationDate)
{
    IngressiDataDefault in;
    in.gdtData = dn(2024, 6, 15);
    in.quale = 1;
    in.oggi = kOggi;

    // Option 0 starts from the client's first movement, so it needs both a current client and a
    // source for the date. Without the client, the table in the test above expects an empty start.
    in.giPeriodo = 0;
    in.clienteCorrente = true;
    in.primoMovimento = [] { return QDate(2001, 4, 2); };
    EXPECT_EQ(CalcolaDataDefault(in).inizio, campi("02", "04", "2001"));

    in.giPeriodo = 5;
    struct Case { QString date, tmp, def; DataInCampi atteso; };
    // Indexes count from zero over the entries between bars: "2" names 31/12/2012, while "1" lands
    // on xx and gives the valid entry before it. The trailing bar in "01/01/2010|" adds no date.
    const Case casi[] = {
        {"01/01/2010|xx|31/12/2012", "2", "", campi("31", "12", "2012")},
        {"01/01/2010|xx|31/12/2012", "1", "", campi("01", "01", "2010")},   // the invalid entry is skipped
        {"01/01/2010|xx|31/12/2012", "", "", campi("01", "01", "2010")},    // blank reads as 0
        {"01/01/2010|xx|31/12/2012", "-1", "2", campi("31", "12", "2012")}, // negative: DataDefault
        {"01/01/2010|xx|31/12/2012", "9", "", campi("31", "12", "2012")},   // past the end: the last one
        {"01/01/10|", "0", "", campi("01", "01", "2010")},                   // two-digit year
        {"", "0", "", DataInCampi{}},
        {"01/01/2010|", "99999", "", campi("01", "01", "2010")},            // beyond 16 bits: clamped
    };
    // The input is shared by the rows, so the three texts are all set again each time; a default
    // left from the "-1" row would otherwise carry over.
    for (const auto& c : casi) {
        in.dateSalvate = c.date;
        in.dataDefaultTmp = c.tmp;
        in.dataDefaultIni = c.def;
        EXPECT_EQ(CalcolaDataDefault(in).inizio, c.atteso) << c.date.toStdString() << " " << c.tmp.toStdString();
    }

    in.giPeriodo = 6;
    in.dataRendim = "31/12/2023";
    EXPECT_EQ(CalcolaDataDefault(in).inizio, campi("31", "12", "2023"));
    // A blank and a text that is no date both leave the start empty, with no fall back to today.
    for (const char* t : {" ", "non data"}) {
        in.dataRendim = t;
        EXPECT_EQ(CalcolaDataDefault(in).inizio, DataInCampi{}) << t;
    }
}

TEST(PeriodDates, FavouritesNeverLostToTheSettingsValueLimit)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Vestra11PP.ini");
    QStringList date;
    // Twenty dates of ten characters, each with its bar, make 220 characters, more than the 149
    // allowed in one value. The days run from 1 to 20, so they are valid in whatever month they
    // fall.
    for (int i = 0; i < 20; ++i)
        date << QDate(2000 + i, 1 + i % 12, 1 + i).toString("dd/MM/yyyy");
    ScriviDatePreferite(ini, date);
    const QString letto = LeggiDatePreferite(ini);
    EXPECT_EQ(letto, date.join('|') + '|');
    // The whole list came back above although this key holds at most 149 characters, so the rest
    // must be stored elsewhere in the settings.
    EXPECT_LE(LeggiIni(ini, "PARAMETRI", "Date").size(), 149);
    // The last entry is i = 19: year 2019, month 1 + 19 % 12 = 8, day 20.
    EXPECT_EQ(DataPreferita(letto, 19), QDate(2019, 8, 20));

    // A shorter list leaves no stale entries behind.
    ScriviDatePreferite(ini, date.mid(0, 2));
    EXPECT_EQ(LeggiDatePreferite(ini), date.mid(0, 2).join('|') + '|');
    ScriviDatePreferite(ini, {});
    EXPECT_EQ(LeggiDatePreferite(ini), "");
}

TEST(PeriodDates, DataDefaultFillsTheBoxesFromTheGlobals)
{
    QTemporaryDir dir;
    resetGlobals();
    percorsi().gsFileIni = dir.filePath("Vestra11PP.ini");
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "Date", "01/01/2010|xx|31/12/2012");
    ScriviIni(percorsi().gsFileIni, "PARAMETRI", "DataDefaultTmp", "2");
    QLineEdit b[6];
    // Order matters: day, month and year of the start, then the same for the end.
    const CampiPeriodo c{&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]};

    sessione().giPeriodo = 5;
    sessione().gdtData = dn(2024, 6, 15);
    DataDefault(c, 1, 0);
    EXPECT_EQ(b[0].text() + b[1].text() + b[2].text(), "31122012");
    EXPECT_EQ(b[3].text() + b[4].text() + b[5].text(), "15062024");
    for (auto& e : b)
        EXPECT_FALSE(e.isEnabled());
    EXPECT_EQ(sessione().gdtData, dn(2024, 6, 15));

    // The end boxes still hold 15/06/2024 from the call before, so a start of 07/01/2024 is not
    // after the end and stays as picked. The locked boxes must also open again.
    sessione().giPeriodo = 4;
    sessione().gdtData = dn(2024, 1, 7);
    DataDefault(c, 0, 0);
    EXPECT_EQ(b[0].text() + b[1].text() + b[2].text(), "07012024");
    for (auto& e : b)
        EXPECT_TRUE(e.isEnabled());
    EXPECT_EQ(sessione().gdtData, dn(2024, 1, 7));

    sessione().giPeriodo = 0;
    sessione().glCliCodice = 12;
    // The source answers only for type 3, so the date in the boxes proves that the last argument
    // of DataDefault reaches it.
    ImpostaFontePrimoMovimento([](int tipo) { return tipo == 3 ? QDate(1999, 9, 9) : QDate(); });
    DataDefault(c, 0, 0, 3);
    // The source is global: it must be removed here, or the next call would not go to the database
    // look-up.
    ImpostaFontePrimoMovimento(nullptr);
    EXPECT_EQ(b[0].text() + b[1].text() + b[2].text(), "09091999");

    // The movement look-up failing (no database here) is reported, and the
    // start boxes stay empty instead of showing a date never read.
    msgbox_script::clear();
    // Before this call the start boxes show 09/09/1999, so the empty text proves that they are
    // cleared.
    DataDefault(c, 0, 0);
    EXPECT_EQ(b[0].text() + b[1].text() + b[2].text(), "");
    EXPECT_EQ(msgbox_script::shown().size(), 1u);
    msgbox_script::clear();
}
