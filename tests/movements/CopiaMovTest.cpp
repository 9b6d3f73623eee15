// The duplication of movements with new units: the source list (each
// movement once), the copy into new mandates of an existing client or into
// one target mandate, its failures, and the window's list, checks and
// summaries.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>

#include "core/LookupFixture.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "movements/DuplicaMandati.h"
#include "movements/DuplicaMovimenti.h"
#include "movements/ui/CopiaMov.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"

namespace vestra::test {
namespace {

// Every test starts from the same small book. The movements get codes 1 to 7 in the order SetUp
// stores them, and the expected values (M2/3, copies from code 8) rest on that order, so a new
// movement belongs after the last one.
class CopiaMovDb : public LookupDb
{
public:
    void SetUp() override
    {
        LookupDb::SetUp();
        // From here message boxes are recorded instead of waiting for a click; the window test
        // reads them back through shownTexts().
        msgbox_script::enable();
        menuHooks() = MenuHooks{};
        // The window writes today's date into a blank end date, so the day is pinned; 10/09 must
        // stay after it.
        fissaOggi(QDate(2024, 8, 20));
        cliente({100, QStringLiteral("ROSSI MARIO")});
        cliente({200, QStringLiteral("BIANCHI LUCA")});
        cliente({300, QStringLiteral("VERDI ANNA")});
        run(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo) VALUES"
                           " ('VER', 'VERSAMENTO', '+', 'V'), ('PRE', 'PRELIEVO', '-', 'P')"));
        prodotto(QStringLiteral("P1"));
        prodotto(QStringLiteral("P2"));
        // P2 goes into group A and P1 into group B, so M2 has to come before M1 in the list
        // although its code is higher. With equal groups the sorting by group would go untested.
        run(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO ' || Codice,"
                           " Gruppo = CASE Codice WHEN 'P1' THEN 'B' ELSE 'A' END"));
        mandato(QStringLiteral("M1"), QStringLiteral("P1"), {{100, 0}});
        mandato(QStringLiteral("M2"), QStringLiteral("P2"), {{100, 0}});
        // Two holders on one mandate: a plain join with Cointestatari would give each movement of
        // M3 twice.
        mandato(QStringLiteral("M3"), QStringLiteral("P1"), {{100, 0}, {300, 0}});
        mandato(QStringLiteral("M4"), QStringLiteral("P1"), {{300, 0}});
        mandato(QStringLiteral("M9"), QStringLiteral("P1"), {{100, 1}});   // held for another: not listed
        movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(10, 1), 1000, 100);
        movimento(QStringLiteral("M1"), QStringLiteral("PRE"), d(10, 3), 200, 20, 5);
        movimento(QStringLiteral("M2"), QStringLiteral("VER"), d(5, 2), 500, 500);
        movimento(QStringLiteral("M1"), QStringLiteral("VER"), d(10, 9), 1, 1);      // after the period
        movimento(QStringLiteral("M3"), QStringLiteral("VER"), d(1, 4), 300, 30);
        movimento(QStringLiteral("M3"), QStringLiteral("VER"), d(2, 4), 400, 40);
        movimento(QStringLiteral("M9"), QStringLiteral("VER"), d(2, 4), 400, 40);
        // The originals are marked 'M' so that the tests can count the copies by their 'I'. The
        // unit value becomes 10 for the movements of M1 inside the period (1000 / 100 and 200 /
        // 20).
        run(QStringLiteral("UPDATE Movimenti SET MovIndice = MovImporto / MovQuote, MovTipo = 'M',"
                           " MovRapporto = 'R1', MovDataBc = 45000 WHERE MovQuote > 0"));
        // M2 is the odd case: a unit value of 1, which the window shows as dashes, and a Null
        // MovRapporto, which the copy stores as a blank.
        run(QStringLiteral("UPDATE Movimenti SET MovIndice = 1, MovRapporto = NULL WHERE MovMandato = 'M2'"));
        Sessione& s = sessione();
        // The window takes its client and period from the session, so these must be set before a
        // CopiaMov is built.
        s.glCliCodice = 100;
        s.gCliente.CliRagsoc = QStringLiteral("ROSSI MARIO");
        s.glDataDa = d(1, 1);
        s.glDataA = d(30, 6);
        s.giPeriodo = 4;
    }
    void TearDown() override
    {
        // Hooks, fixed day and message script are global state and would leak into the next test.
        // A null QDate gives the real day back.
        menuHooks() = MenuHooks{};
        fissaOggi(QDate());
        msgbox_script::clear();
        msgbox_script::enable(false);
        LookupDb::TearDown();
    }
    // The whole half year of client 100 without a mandate: five movements, 1, 2, 3, 5 and 6.
    // Number 4 falls in September, and 7 belongs to M9.
    static SelezioneCopiaMov tutti()
    {
        SelezioneCopiaMov s;
        s.cliente = 100;
        s.dal = d(1, 1);
        s.al = d(30, 6);
        return s;
    }
    // One string per row, with the columns joined by '|'. A Null column reads as an empty string,
    // so "| |" in an expected row means a stored blank and not a Null.
    static QStringList righe(const QString& sql)
    {
        QStringList l;
        QSqlQuery q = db().query(sql);
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << q.value(i).toString();
            l << c.join(QLatin1Char('|'));
        }
        return l;
    }
    // Joins the rows into one text, so that a failed comparison prints them readably.
    static std::string testo(const QStringList& l)
    {
        return l.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(CopiaMovDb, TheListTakesEachMovementOnceByGroupMandateAndDate)
{
    // Each entry is mandate/movement code, which checks the order and the absence of duplicates in
    // one comparison.
    QStringList codici;
    for (const RigaCopiaMov& r : CaricaMovimentiCopia(tutti()))
        codici << r.mandato + QLatin1Char('/') + QString::number(r.codice);
    // Group A (M2) first; M3, held by two clients, once per movement.
    EXPECT_EQ(codici, (QStringList{"M2/3", "M1/1", "M1/2", "M3/5", "M3/6"}));

    // With client 0 the mandate alone selects: both movements of M3 come back, still once each
    // despite its two holders.
    SelezioneCopiaMov uno = tutti();
    uno.cliente = 0;
    uno.mandato = QStringLiteral("M3");
    EXPECT_EQ(CaricaMovimentiCopia(uno).size(), 2);
}

TEST_F(CopiaMovDb, CopiesIntoNewMandatesOfAnExistingClient)
{
    RichiestaCopiaMov r;
    r.selezione = tutti();
    // Ending in March leaves out M3, whose movements are in April. The list is then 3, 1, 2, and
    // the copies are made in that order.
    r.selezione.al = d(31, 3);   // M1 twice, M2 once
    r.clienteDestinazione = 200;
    const EsitoCopiaMov e = DuplicaMovimenti(r);
    ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
    EXPECT_EQ(e.copiati, 3);
    // Both movements of M1 share one new mandate, so three copies need two codes. Each code is the
    // old one plus a letter, in list order.
    EXPECT_EQ(e.nuoviMandati, (QStringList{"M2A", "M1A"}));
    EXPECT_EQ(righe(QStringLiteral("SELECT ManMandato, ManProdotto, ManTipo, ManPiano, ManMappa FROM Mandati"
                                   " WHERE ManMandato IN ('M1A', 'M2A') ORDER BY 1")),
              (QStringList{"M1A|P1|0|00|F", "M2A|P2|0|00|F"}));
    // The target client is the holder of the new mandates, with CoIntestato 0; client 100 is not
    // carried over.
    EXPECT_EQ(righe(QStringLiteral("SELECT CoMandato, CoCliente, CoIntestato FROM Cointestatari"
                                   " WHERE CoMandato IN ('M1A', 'M2A') ORDER BY 1")),
              (QStringList{"M1A|200|0", "M2A|200|0"}));
    // Codes go on from the highest one, 7. Causal, date, amount, units, expenses and unit value
    // are kept, while MovTipo turns from 'M' to 'I' and the Null MovRapporto of M2 becomes a
    // blank.
    EXPECT_EQ(testo(righe(QStringLiteral("SELECT MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovSpese,"
                                   " MovIndice, MovTipo, MovRapporto, MovDataBc FROM Movimenti WHERE MovCodice > 7"
                                   " ORDER BY MovCodice"))),
              testo(QStringList{QStringLiteral("8|M2A|VER|%1|500|500|0|1|I| |45000").arg(d(5, 2)),
                           QStringLiteral("9|M1A|VER|%1|1000|100|0|10|I|R1|45000").arg(d(10, 1)),
                           QStringLiteral("10|M1A|PRE|%1|200|20|5|10|I|R1|45000").arg(d(10, 3))}));
}

TEST_F(CopiaMovDb, AFailureKeepsWhatWasCommittedAndRollsBackTheMovementInHand)
{
    // The third copy is refused: its new mandate goes with it.
    run(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON Movimenti WHEN NEW.MovMandato = 'M3A'"
                       " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    // With the full list, movements 3, 1 and 2 go through, and the trigger stops number 5, the
    // first one bound for M3A.
    RichiestaCopiaMov r;
    r.selezione = tutti();
    r.clienteDestinazione = 200;
    const EsitoCopiaMov e = DuplicaMovimenti(r);
    EXPECT_FALSE(e.esito.ok);
    EXPECT_TRUE(e.esito.testo().contains(QStringLiteral("rifiutato")));
    // The three copies made before the failure stay counted and stored: the work is committed
    // movement by movement, not as one whole.
    EXPECT_EQ(e.copiati, 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovTipo = 'I'")), 3);
    // Neither the new mandate nor its holder row may survive without the movement they were made
    // for.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'M3A'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'M3A'")), 0);
}

TEST_F(CopiaMovDb, OneMandateIntoATargetMandateAndTheRefusals)
{
    RichiestaCopiaMov r;
    r.selezione.mandato = QStringLiteral("M3");
    r.selezione.dal = d(1, 1);
    r.selezione.al = d(30, 6);
    r.clienteDestinazione = 100;
    // M4 is held by client 300 and has no movements yet, so the count below sees just the copies.
    r.mandatoDestinazione = QStringLiteral("M4");
    EsitoCopiaMov e = DuplicaMovimenti(r);
    ASSERT_TRUE(e.esito.ok);
    EXPECT_EQ(e.copiati, 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M4'")), 2);
    // Still M1, M2, M3, M4 and M9: a target mandate means that no new one is created.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Mandati")), 5);

    // A target client not in the book: nothing written.
    r.clienteDestinazione = 999;
    // Without a target mandate the request goes back to creating new ones, which needs an existing
    // client.
    r.mandatoDestinazione.clear();
    e = DuplicaMovimenti(r);
    EXPECT_EQ(e.esito.messaggio, kClienteDestinazioneInesistente);
    // These two are the copies made into M4 above; the refused request added none.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovTipo = 'I'")), 2);

    // No free code for M3: its movements are left out, the rest go on.
    // (codes compare without case, as the key does: the capitals take all 52)
    for (const QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
        run(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, 'P1')"),
            {QStringLiteral("M3") + c});
    r.selezione = tutti();
    r.clienteDestinazione = 200;
    e = DuplicaMovimenti(r);
    EXPECT_TRUE(e.esito.ok);
    // M3 is named once although two of its movements are skipped, and the result still counts as a
    // success. The three copies are those of M2 and M1.
    EXPECT_EQ(e.senzaCodice, QStringList{QStringLiteral("M3")});
    EXPECT_EQ(e.copiati, 3);
}

TEST_F(CopiaMovDb, Summaries)
{
    // The blank in front of " 200" is trimmed: the text has the same two blanks after the colon as
    // for "100".
    EXPECT_EQ(RiepilogoSuCliente(3, QStringLiteral("100"), QStringLiteral("ROSSI MARIO"), QStringLiteral(" 200"),
                                 QStringLiteral("BIANCHI LUCA")),
              QStringLiteral("Duplicati  3  movimenti\ndal Cliente:  100  -  ROSSI MARIO\n"
                             "         su:  200  -  BIANCHI LUCA\n"));
    EXPECT_EQ(RiepilogoSuMandato(100, QStringLiteral("ROSSI MARIO"), 2, QStringLiteral("M3 "), QStringLiteral("M4")),
              QStringLiteral("Cliente:  100  -  ROSSI MARIO\nDuplicati  2  movimenti\ndal Mandato  'M3'  al  'M4'"));
    // 30 letters, a blank and 6 more characters make 37; the name is cut at 35, which drops the
    // final "23".
    const QString nome = NomeNuovoCliente(QStringLiteral("ABCDEFGHIJABCDEFGHIJABCDEFGHIJ"), QStringLiteral("XYZ123"));
    EXPECT_EQ(nome, QStringLiteral("ABCDEFGHIJABCDEFGHIJABCDEFGHIJ XYZ1"));
    // A short name is filled up to the same 35 characters.
    EXPECT_EQ(NomeNuovoCliente(QStringLiteral(" ROSSI "), QString()).size(), 35);
    EXPECT_EQ(RiepilogoNuovoCliente(7, nome, 1),
              QStringLiteral("Creato nuovo Cliente\n7  -  ") + nome + QStringLiteral("\nDuplicati  1  movimenti "));
}

TEST_F(CopiaMovDb, WindowListsTheClientsMovementsAndCopiesThem)
{
    CopiaMov w;
    EXPECT_FALSE(w.Txt(1)->isEnabled());
    EXPECT_FALSE(w.Txt(2)->isEnabled());
    EXPECT_EQ(w.pannello(), QStringLiteral("Movimenti:  5"));
    // The box offers M9 too, although its movement is not among the five listed.
    EXPECT_EQ(w.cmbMandati()->count(), 5);       // blank, M1, M2, M3, M9
    EXPECT_EQ(w.cmbNewMand()->currentText(), QString());
    QStandardItemModel* m = w.modello();
    // Column 0 holds the row number padded to three places, not the movement code, which is 3
    // here.
    EXPECT_EQ(m->item(0, 0)->text(), QStringLiteral("  1"));
    EXPECT_EQ(m->item(0, 1)->text(), QStringLiteral("M2"));
    EXPECT_EQ(m->item(0, 3)->text(), QStringLiteral("P2|FONDO P2"));
    // M2 has a unit value of 1 and gets dashes; the next row, M1 with 10, gets a figure.
    EXPECT_EQ(m->item(0, 6)->text(), QStringLiteral("      --"));
    EXPECT_EQ(m->item(0, 7)->text(), QStringLiteral("      --"));
    EXPECT_NE(m->item(1, 6)->text(), QStringLiteral("      --"));

    // Blank dates: from 01/01/1900, and today written into the end.
    for (int i = 3; i <= 8; ++i)
        w.Txt(i)->setText(QString());
    w.CaricaMovimenti();
    EXPECT_EQ(w.Txt(6)->text() + w.Txt(7)->text() + w.Txt(8)->text(), QStringLiteral("20082024"));
    EXPECT_EQ(w.pannello(), QStringLiteral("Movimenti:  5"));   // 10/09 is after today

    // Field checks.
    w.Txt(7)->setText(QStringLiteral("13"));
    msgbox_script::clear();
    // The check returns the number of the box at fault, and MostraErrore then leaves exactly one
    // message on record.
    EXPECT_EQ(w.ControllaCampo(7), 7);
    w.MostraErrore();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("MESE FINALE ERRATO")});
    w.Txt(7)->setText(QStringLiteral("08"));
    // With neither an existing client in box 9 nor a text in box 11 there is no target, and box 11
    // is reported.
    w.Txt(9)->setText(QString());
    w.Txt(11)->setText(QString());
    EXPECT_EQ(w.ControllaCampo(11), 11);
    w.Txt(9)->setText(QStringLiteral("999"));
    EXPECT_EQ(w.ControllaCampo(9), 9);

    // "&DUPLICA" on a target that does not exist: the message, nothing written.
    msgbox_script::clear();
    w.cmdCopia_Click();
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("CODICE NUOVO CLIENTE INESISTENTE")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovTipo = 'I'")), 0);

    w.Txt(9)->setText(QStringLiteral("200"));
    w.Txt(10)->setText(QStringLiteral("BIANCHI LUCA"));
    msgbox_script::clear();
    w.cmdCopia_Click();
    // A successful copy opens no message box; its summary goes into the MsgAspetta label.
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovTipo = 'I'")), 5);
    EXPECT_EQ(w.MsgAspetta()->text(),
              QStringLiteral("Duplicati  5  movimenti\ndal Cliente:  100  -  ROSSI MARIO\n"
                             "         su:  200  -  BIANCHI LUCA\n"));
    // The session moves on to the target client, so whatever reads it next works on 200 instead of
    // 100.
    EXPECT_EQ(sessione().glCliCodice, 200);
    EXPECT_EQ(w.Txt(1)->text(), QStringLiteral(" "));
}

TEST_F(CopiaMovDb, WindowCopiesOneMandateIntoAnother)
{
    CopiaMov w;
    w.cmbMandati()->setCurrentIndex(w.cmbMandati()->findText(QStringLiteral("M3")));
    w.CaricaMovimenti();
    EXPECT_EQ(w.pannello(), QStringLiteral("Movimenti:  2"));
    // The window is not shown in the test, so isVisible() would be false for every child;
    // isVisibleTo() asks whether it would appear along with its parent.
    EXPECT_TRUE(w.cmbNewMand()->isVisibleTo(&w));
    EXPECT_FALSE(w.Txt(9)->isVisibleTo(&w));
    w.cmbNewMand()->setCurrentIndex(w.cmbNewMand()->findText(QStringLiteral("M1")));
    w.cmdCopia_Click();
    EXPECT_EQ(w.MsgAspetta()->text(),
              QStringLiteral("Cliente:  100  -  ROSSI MARIO\nDuplicati  2  movimenti\ndal Mandato  'M3'  al  'M1'"));
    // M1 already holds three movements of its own, all marked 'M', so the count needs the 'I' as
    // well.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = 'M1' AND MovTipo = 'I'")), 2);
}

} // namespace
} // namespace vestra::test
