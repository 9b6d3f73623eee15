// The appointment list's layouts, column chooser, pickers, print tables and
// CSV export.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "FixtureAgenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/UsciteElencoAppuntamenti.h"
#include "agenda/ui/EleAppun.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/Colori.h"
#include "core/ui/kit/Kit.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/util/Orologio.h"

using namespace vestra;

namespace {

// Works on a list of two March 2024 appointments, one of them closed, with today fixed inside that
// month. The tests act on the EleAppun window or on the free functions behind it, then check the
// ini file, the layouts, the print tables or the CSV bytes. The ini file and the export folder lie
// under the fixture's own directory, and the program configured to open an export does nothing.
struct UsciteElencoTest : test::FixtureAgenda {
    void SetUp() override
    {
        test::FixtureAgenda::SetUp();
        msgbox_script::enable();
        // Fixed so that whatever depends on today's date gives the same result on every run.
        fissaOggi(QDate(2024, 3, 15));
        percorsi().gsFileIni = dir.filePath(QStringLiteral("vestra.ini"));
        percorsi().gsCartellaTemp = dir.filePath(QStringLiteral("temp"));
        // The folder must exist before CsvExport has the window write its file there.
        QDir().mkpath(percorsi().gsCartellaTemp);
        // The spreadsheet that opens the export: a program that does nothing.
        ScriviIni(percorsi().gsFileIni, QStringLiteral("APPLICATIVI"), QStringLiteral("Excel"), QStringLiteral("/bin/true"));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Tipo) VALUES"
                                             " ('A', 'APERTO', ' '), ('C', 'CHIUSO', 'C')")));
        azione(QStringLiteral("VIS"), QStringLiteral("VISITA"), 255);
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliLocalita) VALUES"
                                             " (1, 'ROSSI', 'ROMA'), (2, 'BIANCHI', 'MILANO')")));
        appuntamento(1, giorno(10, 3, 2024, 15, 30), QStringLiteral("VIS"));
        appuntamento(2, giorno(12, 3, 2024, 9), QStringLiteral("VIS"), QStringLiteral("N"), 0, QStringLiteral("C"));
        // The note holds the two characters that matter in the CSV, the separator and the quote;
        // CsvExport checks how they come out.
        db().exec(QStringLiteral("UPDATE Appuntamenti SET ApNote = 'a;b\"c' WHERE ApCliente = 1"));
    }
    void TearDown() override
    {
        // The colour dialog and the fixed day are set through free functions, not held by the
        // fixture, so both are reset here to keep them from reaching the tests that follow. A null
        // date lifts the fixed day.
        impostaDialogoColore({});
        fissaOggi(QDate());
        test::FixtureAgenda::TearDown();
    }
    // Reads the value back from the file itself, so a test sees what was saved and not what the
    // window remembers.
    static QString ini(const QString& chiave)
    {
        return LeggiIni(percorsi().gsFileIni, QStringLiteral("APPUNTAMENTI"), chiave);
    }
};

TEST_F(UsciteElencoTest, ChooserSavesDeletesAndCancels)
{
    // With client 0 the window lists the appointments of all clients, and its choices are kept
    // under the keys ending in ALL.
    sessione().glCliCodice = 0;
    EleAppun w;
    w.ApriColonne();
    EXPECT_FALSE(w.pctColonne()->isHidden());
    w.cmbTipo()->setEditText(QStringLiteral("VISITE"));
    w.chkColonna(5)->setChecked(false);
    w.cmbTel()->setCurrentIndex(2);
    w.ConfermaColonne();
    const auto l = LeggiLayoutAppuntamenti(QStringLiteral("VISITE"));
    ASSERT_TRUE(l);
    // One character per column, counted from 0: the 0 in sixth place is the column 5 unticked
    // above.
    EXPECT_EQ(l->Colonne, QStringLiteral("11111011111111111"));
    // The same scheme for the four kinds of row: box 0 is off, boxes 1 to 3 are on.
    EXPECT_EQ(l->Quali, QStringLiteral("0111"));
    EXPECT_EQ(ini(QStringLiteral("TIPOALL")), QStringLiteral("VISITE"));
    EXPECT_EQ(ini(QStringLiteral("ORDINEALL")), QStringLiteral("0"));
    EXPECT_EQ(ini(QStringLiteral("PRTTELALL")), QStringLiteral("2"));
    EXPECT_TRUE(w.TDBGrid1()->isColumnHidden(5));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("GESTIONE APPUNTAMENTI          Layout: VISITE               ")));

    // A blank name writes no row and keeps the remembered one.
    w.ApriColonne();
    // The empty name confirms the columns without naming a layout, so both the stored list and
    // TIPOALL must stay as they were.
    w.cmbTipo()->setEditText(QString());
    w.ConfermaColonne();
    EXPECT_EQ(NomiLayoutAppuntamenti(), QStringList{"VISITE"});
    EXPECT_EQ(ini(QStringLiteral("TIPOALL")), QStringLiteral("VISITE"));

    // Cancel gives the four values back.
    w.ApriColonne();
    w.cmbTel()->setCurrentIndex(3);
    w.AbbandonaColonne();
    // Index 3 was chosen but not confirmed, so both the value in use and the box go back to the 2
    // saved earlier.
    EXPECT_EQ(w.telefoni(), 2);
    EXPECT_EQ(w.cmbTel()->currentIndex(), 2);
    EXPECT_TRUE(w.pctColonne()->isHidden());

    // Delete asks; No keeps, Yes removes.
    w.ApriColonne();
    w.cmbTipo()->setEditText(QStringLiteral("VISITE"));
    msgbox_script::pushAnswer(vbNo);
    // The result tells whether the key was taken for a layout, not whether the layout was deleted:
    // it is true even after No.
    EXPECT_TRUE(w.CancellaLayout());
    EXPECT_EQ(msgbox_script::shownTexts().last(), QStringLiteral("CONFERMI LA CANCELLAZIONE DEL LAYOUT 'VISITE'"));
    EXPECT_TRUE(LeggiLayoutAppuntamenti(QStringLiteral("VISITE")));
    msgbox_script::pushAnswer(vbYes);
    w.cmbTipo()->setEditText(QStringLiteral("VISITE"));
    EXPECT_TRUE(w.CancellaLayout());
    EXPECT_FALSE(LeggiLayoutAppuntamenti(QStringLiteral("VISITE")));
    w.cmbTipo()->setEditText(QStringLiteral("ALTRO"));
    EXPECT_FALSE(w.CancellaLayout());   // no such layout: the key just edits
}

TEST_F(UsciteElencoTest, PickedLayoutRebuildsOncePerChangedKindAndColours)
{
    // Saved before the window is built, because the window fills its layout box while it is being
    // constructed.
    ASSERT_TRUE(SalvaLayoutAppuntamenti({QStringLiteral("SOLO"), QStringLiteral("1111"), QStringLiteral("1110")}));
    sessione().glCliCodice = 0;
    EleAppun w;
    EXPECT_EQ(w.cmbTipo()->count(), 1);
    // Builds are counted from here, so those made while opening the window do not matter.
    const int prima = w.numeroBuild();
    w.cmbTipo()->setCurrentIndex(0);
    w.ScegliLayout();
    // The boxes start as 0111 and the layout asks for 1110. Only boxes 0 and 3 differ, and each
    // change costs one build.
    EXPECT_EQ(w.numeroBuild(), prima + 2);   // box 0 ticked, box 3 unticked
    EXPECT_EQ(w.chkQuali(3)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(w.TDBGrid1()->isColumnHidden(4));   // "1111" then nothing: hidden
    EXPECT_FALSE(w.TDBGrid1()->isColumnHidden(3));

    // A colour: written, the rows of its kind recoloured, one rebuild.
    impostaDialogoColore([](QWidget*, ColoriPersonalizzati&) { return std::optional<QColor>(QColor(0, 0, 255)); });
    // The dialog is replaced by a function that returns blue at once; an empty optional, further
    // down, stands for Cancel and must cause no build.
    const int b = w.numeroBuild();
    w.CambiaColore(2);
    EXPECT_EQ(ini(QStringLiteral("Colore2")), w.coloreTipo(2));
    EXPECT_EQ(w.numeroBuild(), b + 1);
    // The colour is kept as a number in text form, so it is converted before being compared with
    // the cell's background.
    EXPECT_EQ(w.modello()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(),
              ColoreDaNumero(int(w.coloreTipo(2).toDouble())));
    impostaDialogoColore([](QWidget*, ColoriPersonalizzati&) { return std::optional<QColor>(); });
    w.CambiaColore(2);
    EXPECT_EQ(w.numeroBuild(), b + 1);
}

TEST_F(UsciteElencoTest, PanelPickers)
{
    sessione().glCliCodice = 1;
    EleAppun w;
    w.impostaOrario(true);
    w.ImpostaPannelloAppuntamento(2);
    const auto ora = [&] { return w.Txt(14)->text() + QLatin1Char(':') + w.Txt(15)->text(); };
    // Start time, box stepped (0 for the hours, 1 for the minutes), direction and expected time.
    // The day runs from 08:00 to 22:30 and wraps: a step forward from 22:30 gives 08:00, and an
    // hour back from 08:00 gives 22:30. Empty boxes count as 08:00, so an hour forward gives
    // 09:00.
    const struct {
        const char* da;
        int i;
        bool avanti;
        const char* a;
    } casi[] = {{"22:30", 1, true, "08:00"}, {":", 0, true, "09:00"}, {":", 1, false, "22:30"},
                {"10:15", 1, true, "10:30"}, {"21:30", 0, true, "22:30"}, {"08:00", 0, false, "22:30"}};
    for (const auto& c : casi) {
        // A lone colon splits into two empty strings, which is how the cases with empty boxes are
        // made.
        const QStringList p = QString::fromLatin1(c.da).split(QLatin1Char(':'));
        w.Txt(14)->setText(p.at(0));
        w.Txt(15)->setText(p.at(1));
        w.SpostaOra(c.i, c.avanti);
        EXPECT_EQ(ora(), QString::fromLatin1(c.a)) << c.da;
    }
    w.Txt(11)->setText(QStringLiteral("28"));
    w.Txt(12)->setText(QStringLiteral("02"));
    w.Txt(13)->setText(QStringLiteral("2024"));
    w.SpostaGiorno(+1);
    // 2024 is a leap year, so the day after 28 February is the 29th and not 1 March.
    EXPECT_EQ(w.Txt(11)->text() + w.Txt(12)->text() + w.Txt(13)->text(), QStringLiteral("29022024"));

    // A pick in the catalogue: code, description, on to the cause.
    w.show();
    QTest::mouseDClick(w.Txt(16), Qt::LeftButton);
    ASSERT_FALSE(w.pctAzioni()->isHidden());
    w.ScegliAzione(0);
    EXPECT_EQ(w.Txt(16)->text(), QStringLiteral("VIS"));
    EXPECT_EQ(w.Txt(17)->text(), QStringLiteral("VISITA"));
    // As the description in box 17 is already filled in, the current box becomes 18.
    EXPECT_EQ(w.campoCorrente(), 18);
    EXPECT_TRUE(w.pctAzioni()->isHidden());
}

TEST_F(UsciteElencoTest, ReportFileAndPrintTables)
{
    int letture = 0;
    // Makes a reader that returns the given file name and counts its calls, to show when the
    // configured name is really asked for.
    const auto modulo = [&](const char* f) {
        return [&letture, f] {
            ++letture;
            return QString::fromLatin1(f);
        };
    };
    EXPECT_EQ(ModuloStampaAppuntamenti(true, true, 2, modulo("Appuntam.rpt")), QStringLiteral("AppuntCo.rpt"));
    EXPECT_EQ(ModuloStampaAppuntamenti(true, false, 0, modulo("Appuntam.rpt")), QStringLiteral("AppuntC.rpt"));
    // With the first argument true the name is fixed, so the reader must not have been called.
    EXPECT_EQ(letture, 0);
    // A telephone choice other than 0 adds T and its number before the extension, and a configured
    // name without an extension gets one: both Appuntam.rpt and Appuntam become AppuntamT2.rpt.
    EXPECT_EQ(ModuloStampaAppuntamenti(false, false, 2, modulo("Appuntam.rpt")), QStringLiteral("AppuntamT2.rpt"));
    EXPECT_EQ(ModuloStampaAppuntamenti(false, false, 2, modulo("Appuntam")), QStringLiteral("AppuntamT2.rpt"));
    EXPECT_EQ(ModuloStampaAppuntamenti(false, true, 0, modulo("Appuntam.rpt")), QStringLiteral("Appuntam.rpt"));

    OpzioniElencoAppuntamenti o;
    o.inizio = giorno(1, 3, 2024);
    o.fine = giorno(31, 3, 2024);
    o.quali = {0, 0, 1, 1};
    // Must come first: the print step copies the list that is built here.
    CostruisciElencoAppuntamenti(o);
    ASSERT_TRUE(PreparaStampaAppuntamenti({"01/03/2024", "31/03/2024", "", "RM"}, PaRagsoc, 1));
    EXPECT_EQ(righe("PrtAppunt"), 2);
    // Sorted by name, BIANCHI comes before ROSSI, although ROSSI was inserted first and has the
    // earlier date.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PaRagsoc FROM PrtAppunt ORDER BY rowid LIMIT 1")).toString(),
              QStringLiteral("BIANCHI"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TCampo3 || '|' || TCampo4 FROM PrtTesta")).toString(),
              QStringLiteral(" |RM"));
    // A failure at the copy: step 3, and both tables as before.
    db().exec(QStringLiteral("DELETE FROM PrtTesta"));
    db().exec(QStringLiteral("DELETE FROM PrtAppunt"));
    bloccaInserimenti(QStringLiteral("PrtAppunt"));
    const Esito e = PreparaStampaAppuntamenti({"a", "b", "c", "d"}, 0, 1);
    EXPECT_EQ(e.messaggio, QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"));
    EXPECT_EQ(righe("PrtTesta"), 0);
    EXPECT_EQ(righe("PrtAppunt"), 0);
}

TEST_F(UsciteElencoTest, CsvExport)
{
    // The layout name becomes part of the file name, so one with a path in it must still give a
    // file directly inside the export folder.
    EXPECT_EQ(QFileInfo(FileEsportazioneAppuntamenti(percorsi().gsCartellaTemp, QStringLiteral("../X"))).absolutePath(),
              QFileInfo(percorsi().gsCartellaTemp).absoluteFilePath());
    EXPECT_TRUE(FileEsportazioneAppuntamenti(QStringLiteral("/t"), QString()).endsWith(QStringLiteral("/EXA.csv")));

    OpzioniElencoAppuntamenti o;
    o.inizio = giorno(1, 3, 2024);
    o.fine = giorno(31, 3, 2024);
    o.quali = {0, 0, 1, 0};
    CostruisciElencoAppuntamenti(o);
    // Lines end in CR LF, so after splitting on the line feed each keeps its carriage return,
    // preceded by the separator that closes the last field.
    const QList<QByteArray> tutti = ContenutoEsportazioneAppuntamenti(0, 1, true, {}).split('\n');
    EXPECT_EQ(tutti.at(0), QByteArray("PRG;CODICE;RAGSOC;INDIRIZZO;LOCALITA;CAP;PROVINCIA;TELEFONO;TELEFONO1;TELEFONO2;"
                                      "ABBINAMENTO;ULTIMAVISITA;TIPO;DATA;CAUCOD;CAUDESCR;COLORE;ORIGINE;STATO;CHIUSO;\r"));
    // A field containing a separator or a quote is enclosed in quotes and its inner quotes are
    // doubled: a;b"c becomes "a;b""c".
    EXPECT_TRUE(tutti.at(1).contains(";\"a;b\"\"c\";")) << tutti.at(1).toStdString();
    // With false, only the listed columns are written, in that order and under their screen
    // titles: NOMINATIVO instead of RAGSOC, and the date without its 15:30.
    const QList<QByteArray> video = ContenutoEsportazioneAppuntamenti(0, 1, false, {PaRagsoc, PaData}).split('\n');
    EXPECT_EQ(video.at(0), QByteArray("NOMINATIVO;DATA;\r"));
    EXPECT_EQ(video.at(1), QByteArray("ROSSI;10/03/2024;\r"));

    // The window: empty list, then the file of the layout.
    sessione().glCliCodice = 0;
    EleAppun w;
    ASSERT_GT(w.righe(), 0);
    w.Esporta(1);
    EXPECT_TRUE(QFile::exists(w.fileEsportazione()));
    db().exec(QStringLiteral("DELETE FROM Appuntamenti"));
    // The window works on a list built earlier, so deleting the appointments shows only after a
    // rebuild.
    w.CostruisciElenco();
    // Cleared so that the comparison below covers only what this last export shows.
    msgbox_script::clear();
    w.Esporta(0);
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{"NESSUN APPUNTAMENTO DA ESPORTARE"});
}

} // namespace
