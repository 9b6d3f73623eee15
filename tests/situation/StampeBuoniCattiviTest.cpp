// The windows' side of the good/bad prints: each failure shown with its
// text and title, the reports run in order only after a run that went
// through, a failed classification date shown after the reports.
#include <QCoreApplication>

#include "core/LookupFixture.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/report/ReportOutput.h"
#include "situation/BuoniCattivi.h"
#include "situation/MovimentiBC.h"
#include "situation/TotaliPiede.h"
#include "situation/ui/StampeBuoniCattivi.h"
#include "vestra/BuildInfo.h"

namespace vestra::test {
namespace {

// Hands hand-built outcome structs to the EseguiStampa functions and reads back what the scripted
// message box and printer recorded, so no classification or totals are computed here. The fixture
// empties the job list and points output at its own folder before each test. Each test then checks
// three things together: the returned bool, the messages shown and the titles of the jobs in the
// order they were recorded.
class StampeBuoniCattivi : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        // The job list is reached without an object and outlives a test, so leftovers would upset
        // the empty and size checks below.
        report::print_script::clear();
        report::print_script::setCartella(dir.path());
        report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
        percorsi().gsCartellaReport = QStringLiteral(VESTRA_SOURCE_DIR "/reports/");
        modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    }
    static QStringList titoli()
    {
        QStringList t;
        for (const auto& l : report::print_script::lavori())
            t << l.titolo;
        return t;
    }
    static QString errore() { return QCoreApplication::applicationName().toUpper() + " -ERRORE"; }
};

TEST_F(StampeBuoniCattivi, FailuresAreShownAndNothingIsPrinted)
{
    EsitoBuoniCattivi r;
    // A report is named on purpose: the empty job list checked after the loop then comes from the
    // failure, not from having nothing to print.
    r.report = {"BuoCatX"};
    struct Caso { EsitoBuoniCattivi::Errore errore; const char* testo; bool conTitolo; };
    const Caso casi[] = {
        {EsitoBuoniCattivi::Errore::Pulizia, "ERRORE DURANTE LA PULIZIA DELLA TABELLA 'BUONICATTIVI'", false},
        {EsitoBuoniCattivi::Errore::Generazione, "ERRORE DURANTE LA GENERAZIONE DELLA TABELLA 'MOVCLIBC'", false},
        {EsitoBuoniCattivi::Errore::Aggiornamento, "ERRORE IN AGGIORNAMENTO ARCHIVIO TEMPORANEO", true},
    };
    for (const Caso& c : casi) {
        // Cleared on each pass, so the size of 1 counts this case's message alone.
        msgbox_script::clear();
        r.errore = c.errore;
        r.esito = Esito::fallito(c.testo, "Errore: motivo");
        EXPECT_FALSE(EseguiStampaBuoniCattivi(r));
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown()[0].text, QString(c.testo) + "\nErrore: motivo");
        // The title is pinned for the Aggiornamento case alone; the other two pass with any title.
        if (c.conTitolo) {
            EXPECT_EQ(msgbox_script::shown()[0].title, errore());
        }
    }
    EXPECT_TRUE(report::print_script::lavori().empty());

    EsitoTotaliPiede t;
    t.esito = Esito::fallito("ERRORE 1: PULIZIA TEMPORANEI DI STAMPA", "x");
    t.report = "SitxCat";
    msgbox_script::clear();
    EXPECT_FALSE(EseguiStampaTotaliPiede(t));
    // Unlike the cases above, the detail "x" must not appear in the text.
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"ERRORE 1: PULIZIA TEMPORANEI DI STAMPA"});
    EXPECT_TRUE(report::print_script::lavori().empty());
}

TEST_F(StampeBuoniCattivi, ReportsRunInOrderThenTheDatesFailure)
{
    EsitoBuoniCattivi r;
    r.report = {"Piramide", "BuoCatX2T"};
    // Only esitoDate fails here and errore keeps its default, so the call still returns true and
    // both reports print.
    r.esitoDate = Esito::fallito("ERRORE IN AGGIORNAMENTO ARCHIVIO 'MOVIMENTI'", "bloccato");
    EXPECT_TRUE(EseguiStampaBuoniCattivi(r));
    EXPECT_EQ(titoli(), (QStringList{"Modulo:  'Piramide'", "Modulo:  'BuoCatX2T'"}));
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown()[0].title, errore());

    EsitoMovMovBC m;
    m.vuota = true;
    m.report = "MovMovBC";
    EXPECT_TRUE(EseguiStampaMovMovBC(m));   // nothing classified: nothing printed
    // Jobs accumulate within a test: these are still the two printed above.
    EXPECT_EQ(report::print_script::lavori().size(), 2u);
    m.vuota = false;
    EXPECT_TRUE(EseguiStampaMovMovBC(m));
    EXPECT_EQ(titoli().last(), "Modulo:  'MovMovBC'");
}

} // namespace
} // namespace vestra::test
