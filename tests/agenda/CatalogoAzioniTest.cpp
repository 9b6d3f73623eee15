// The intervention catalogue, a client's interventions and the reasons of a
// periodic visit, as the engine stores them.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "FixtureAgenda.h"
#include "agenda/Appuntamenti.h"
#include "agenda/CatalogoAzioni.h"
#include "agenda/GestioneAppuntamento.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"

using namespace vestra;

namespace {

using CatalogoAzioniTest = test::FixtureAgenda;

// Checks the catalogue of interventions and the two lists built on it: the interventions of a
// client and the reasons of a month's visit. Both lists follow the same path: a Prepara call fills
// a shared working list, Aggiungi and Togli edit it, and a Salva call brings the stored rows into
// line with it. The Prepara call has to come first, because the save works from whatever the
// working list holds. Other tests cover look-up, deletion with its cascade, failed writes, and
// codes that differ only by blanks. The helper here reduces rows to their codes, in list order,
// for comparison.
QStringList codici(const QVector<RigaAzione>& r)
{
    QStringList c;
    for (const auto& x : r)
        c << x.TbaCodice;
    return c;
}

// The typed text is a prefix and its case is ignored: "A" and "ab" both reach AB. "AC" finds
// nothing, since no code begins with it, and an empty text finds nothing instead of the first row.
TEST_F(CatalogoAzioniTest, LookUpByPrefixAndNeighbours)
{
    azione(QStringLiteral("AB"), QStringLiteral("Aggiornamento"));
    azione(QStringLiteral("C"), QStringLiteral("Chiamata"), QVariant());
    struct Caso {
        const char* digitato;
        const char* trovato;   // "" none
    };
    for (const Caso& c : {Caso{"A", "AB"}, Caso{"ab", "AB"}, Caso{"ZZ", ""}, Caso{"AC", ""}, Caso{"", ""},
                          Caso{"C", "C"}}) {
        const auto r = CercaAzione(QString::fromUtf8(c.digitato));
        EXPECT_EQ(r ? r->TbaCodice : QString(), QString::fromUtf8(c.trovato)) << c.digitato;
    }
    EXPECT_EQ(CercaAzione(QStringLiteral("C"))->TbaColore, 0);   // Null reads black
    // The flag chooses the direction, true for the following code and false for the preceding one.
    // Past the first row there is no neighbour and no wrap to the other end.
    EXPECT_EQ(AzioneVicina(QStringLiteral("AB"), true)->TbaCodice, QStringLiteral("C"));
    EXPECT_EQ(AzioneVicina(QStringLiteral("AB"), false), std::nullopt);
    EXPECT_EQ(AzioneVicina(QStringLiteral("C"), false)->TbaCodice, QStringLiteral("AB"));
    EXPECT_EQ(ContaAzioni(), 2);

    // The blanks around C do not make a new code: this call edits the existing row, so the count
    // goes from 2 to 3 through D'X alone. The apostrophe proves that a code may contain a quote
    // without breaking the statement.
    ASSERT_TRUE(SalvaAzione(QStringLiteral(" C "), QStringLiteral("Chiamata breve"), 255).ok);
    ASSERT_TRUE(SalvaAzione(QStringLiteral("D'X"), QStringLiteral("Con apice"), 0).ok);
    EXPECT_EQ(ContaAzioni(), 3);
    EXPECT_EQ(CercaAzione(QStringLiteral("C"))->TbaDescrizione, QStringLiteral("Chiamata breve"));
    EXPECT_EQ(CercaAzione(QStringLiteral("C"))->TbaColore, 255);
}

TEST_F(CatalogoAzioniTest, DeletionQuestionsAndCascade)
{
    azione(QStringLiteral("D'X"), QStringLiteral("Apice"));
    azione(QStringLiteral("K"), QStringLiteral("Altro"));
    azioneCliente(1, QStringLiteral("D'X"));
    azioneCliente(1, QStringLiteral("K"));
    // Three clients with two appointments each give six rows. The gap between 3 and 6 is what
    // separates counting clients from counting appointments further down.
    for (int c : {1, 2, 3}) {
        appuntamento(c, giorno(10, 5, 2024, 9), QStringLiteral("D'X"));
        appuntamento(c, giorno(11, 5, 2024, 9), QStringLiteral("D'X"));
    }
    appuntamento(4, giorno(10, 5, 2024, 9), QStringLiteral("K"));

    EXPECT_EQ(ControllaClientiAzione(QStringLiteral("D'X")), 1);
    EXPECT_EQ(ControllaAppuntamentiAzione(QStringLiteral("D'X")), 3);
    EXPECT_EQ(DomandaClientiAzione(1), QStringLiteral("Esiste un Cliente con questa Azione\n\nCONFERMI LA CANCELLAZIONE"));
    EXPECT_EQ(DomandaClientiAzione(2), QStringLiteral("Esistono 2 Clienti con questa Azione\n\nCONFERMI LA CANCELLAZIONE"));
    EXPECT_EQ(DomandaAppuntamentiAzione(3),
              QStringLiteral("Esistono  3  Clienti con Appuntamenti per questa Azione\n"
                             "Se cancello l'Azione Cancello anche gli Appuntamenti\n\nCONFERMI LA CANCELLAZIONE"));
    EXPECT_TRUE(DomandaAppuntamentiAzione(1).startsWith(QStringLiteral("Esiste un Cliente con Appuntamenti")));

    ASSERT_TRUE(EliminaAzione(QStringLiteral("D'X")).ok);
    EXPECT_EQ(ContaAzioni(), 1);
    // The client's row stays and is marked S, while the catalogue row itself is gone from the
    // count. K keeps its blank mark.
    EXPECT_EQ(azioniCliente(1), (QStringList{"D'X:S", "K: "}));
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApAzione = ? AND ApDelete = 'S'"), {QStringLiteral("D'X")}), 6);
    // The same total without the code filter: six marked rows in all means that K's appointment
    // was not touched.
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApDelete = 'S'")), 6);
}

TEST_F(CatalogoAzioniTest, AFailedDeletionChangesNothing)
{
    azione(QStringLiteral("K"), QStringLiteral("Altro"));
    azioneCliente(1, QStringLiteral("K"));
    // The trigger below fires once for each row updated, so without this appointment nothing would
    // refuse the deletion.
    appuntamento(2, giorno(10, 5, 2024, 9), QStringLiteral("K"));
    // The cascade marks appointments with an UPDATE, and that is the step refused here.
    // RAISE(ABORT) undoes its own statement and no earlier one, so the unchanged catalogue and
    // client rows checked below depend on the whole deletion being undone as one unit.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER blocco BEFORE UPDATE ON Appuntamenti"
                                         " BEGIN SELECT RAISE(ABORT, 'no'); END")));
    const Esito e = EliminaAzione(QStringLiteral("K"));
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, QStringLiteral("NON CANCELLO K"));
    EXPECT_EQ(ContaAzioni(), 1);
    EXPECT_EQ(azioniCliente(1), QStringList{"K: "});
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApDelete = 'S'")), 0);
}

// The reason a failed write reports is that write's own, never what the
// connection said before it ran.
TEST_F(CatalogoAzioniTest, AFailedWriteReportsItsOwnReason)
{
    // The row has to exist, because a row trigger does not fire on a DELETE that matches nothing,
    // and then no error would be raised.
    ASSERT_TRUE(AggiungiElencoLavoro(RigaAzione{QStringLiteral("A"), QStringLiteral("Descr A"), 0, QStringLiteral("A")}));
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TEMP TRIGGER blocco BEFORE DELETE ON WkAzioni"
                                         " BEGIN SELECT RAISE(ABORT, 'cancellazione rifiutata'); END")));
    // Fails on purpose, to leave an unrelated error on the connection just before the write under
    // test.
    ASSERT_FALSE(db().exec(QStringLiteral("SELECT * FROM TabellaCheNonEsiste")));
    try {
        // Unlike the saves, which return an Esito, this call reports failure by throwing
        // ErroreDati. Reaching the next line therefore means the refusal was lost.
        TogliElencoLavoro(QStringLiteral("A"));
        FAIL() << "the refused deletion went through";
    } catch (const ErroreDati& e) {
        EXPECT_TRUE(e.testo().contains(QStringLiteral("cancellazione rifiutata"))) << e.testo().toStdString();
    }
}

// Seeds client 9 with one row for each case the list must tell apart: A and B are live, C is
// marked deleted and OLD has no catalogue row. Client 8 shares code A so that a save reaching
// beyond its own client would show. The catalogue also holds D, which no client has yet and the
// tests add.
struct InterventiClienteTest : test::FixtureAgenda {
    void SetUp() override
    {
        test::FixtureAgenda::SetUp();
        for (const char* c : {"A", "B", "C", "D"})
            azione(QString::fromUtf8(c), QStringLiteral("Descr ") + QString::fromUtf8(c));
        azioneCliente(9, QStringLiteral("A"));
        azioneCliente(9, QStringLiteral("B"));
        azioneCliente(9, QStringLiteral("C"), QStringLiteral("S"));
        azioneCliente(9, QStringLiteral("OLD"));   // no longer in the catalogue
        azioneCliente(8, QStringLiteral("A"));
    }
};

TEST_F(InterventiClienteTest, EditingTheListAndSavingIt)
{
    ASSERT_TRUE(PreparaInterventiCliente(9).ok);
    // C is left out because it is marked deleted, and OLD because the catalogue no longer
    // describes it.
    EXPECT_EQ(codici(LeggiElencoLavoro()), (QStringList{"A", "B"}));
    TogliElencoLavoro(QStringLiteral("B"));
    EXPECT_TRUE(AggiungiElencoLavoro({QStringLiteral("D"), QStringLiteral("Descr D"), 0, {}}));
    EXPECT_FALSE(AggiungiElencoLavoro({QStringLiteral("D "), QStringLiteral("Descr D"), 0, {}}));   // listed once
    EXPECT_EQ(codici(LeggiElencoLavoro()), (QStringList{"A", "D"}));
    ASSERT_TRUE(SalvaInterventiCliente(9).ok);
    // The save makes the client's live rows equal to the list: B and OLD are removed outright and
    // D is added. C, already marked deleted, stays as it was, which keeps its history.
    EXPECT_EQ(azioniCliente(9), (QStringList{"A: ", "C:S", "D: "}));
    EXPECT_EQ(azioniCliente(8), QStringList{"A: "});
}

TEST_F(InterventiClienteTest, AFailedSaveKeepsTheStoredList)
{
    ASSERT_TRUE(PreparaInterventiCliente(9).ok);
    TogliElencoLavoro(QStringLiteral("B"));
    // A new row to write: the save deletes B, then fails on D.
    ASSERT_TRUE(AggiungiElencoLavoro({QStringLiteral("D"), QStringLiteral("Descr D"), 0, {}}));
    // Blocks the insert of D, which comes after deletions have run. B and OLD can be present again
    // at the end only if those deletions are rolled back together with the failed insert.
    bloccaInserimenti(QStringLiteral("Azioni"));
    EXPECT_FALSE(SalvaInterventiCliente(9).ok);
    EXPECT_EQ(azioniCliente(9), (QStringList{"A: ", "B: ", "C:S", "OLD: "}));
}

// A negative position, such as that of a window out of sight, becomes 2400, while zero and
// positive values pass unchanged. For the height, a first argument of 0 still gives 250, and 40
// stops at the limit of 1830, well under 40 * 240 = 9600.
TEST_F(InterventiClienteTest, WindowGeometry)
{
    EXPECT_EQ(PosizioneVerticaleInterventi(-8000), 2400);
    EXPECT_EQ(PosizioneVerticaleInterventi(3000), 3000);
    EXPECT_EQ(PosizioneVerticaleInterventi(0), 0);
    EXPECT_EQ(AltezzaElenco(0, 240, 1830), 250);
    EXPECT_EQ(AltezzaElenco(40, 240, 1830), 1830);
}

TEST_F(CatalogoAzioniTest, ReasonsOfAMonthBecomeExactlyTheChosenTemplates)
{
    azione(QStringLiteral("A"), QStringLiteral("Revisione"));
    azione(QStringLiteral("B"), QStringLiteral("Bilancio"));
    azione(QStringLiteral("C"), QStringLiteral("Cedole"));
    // Day 245, the September template. The rows below differ from a plain live template in one
    // respect each: B is deleted, X is not in the catalogue, one A has a real date and another
    // belongs to client 4.
    const double set = GiornoModello(9);
    appuntamento(3, set, QStringLiteral("A"), QStringLiteral("N"), 23, QStringLiteral("C"));
    appuntamento(3, set, QStringLiteral("B"), QStringLiteral("S"));
    appuntamento(3, set, QStringLiteral("X"));            // not in the catalogue
    appuntamento(3, giorno(15, 9, 2024, 10), QStringLiteral("A"));
    appuntamento(4, set, QStringLiteral("A"));

    ASSERT_TRUE(PreparaMotiviVisita(3, 9).ok);
    // Only the live template with a catalogue row is listed: B is deleted, X has no catalogue row,
    // and C has no appointment yet.
    EXPECT_EQ(codici(LeggiElencoLavoro()), QStringList{"A"});
    EXPECT_TRUE(AggiungiElencoLavoro({QStringLiteral("B"), QStringLiteral("Bilancio"), 0, {}}));
    EXPECT_TRUE(AggiungiElencoLavoro({QStringLiteral("C"), QStringLiteral("Cedole"), 0, {}}));
    ASSERT_TRUE(SalvaMotiviVisita(3, 9).ok);
    QSqlQuery q = db().query(QStringLiteral("SELECT ApAzione, ApDelete, ApStato, ApAnno FROM Appuntamenti"
                                            " WHERE ApCliente = 3 AND ApData = ? ORDER BY ApAzione"),
                             {set});
    QStringList r;
    while (q.next())
        r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()}.join(':');
    // The four rows cover the outcomes of a save. A was listed and is reset from state C and mark
    // 23 to A and 0; B is revived rather than inserted twice; C is new; X, absent from the list,
    // is marked deleted.
    EXPECT_EQ(r, (QStringList{"A:N:A:0", "B:N:A:0", "C:N:A:0", "X:S:A:0"}));

    // An empty list marks the month's templates deleted and nothing else.
    ASSERT_TRUE(PreparaMotiviVisita(3, 9).ok);
    for (const auto& x : LeggiElencoLavoro())
        TogliElencoLavoro(x.TbaCodice);
    ASSERT_TRUE(SalvaMotiviVisita(3, 9).ok);
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApCliente = 3 AND ApData = ? AND ApDelete = 'N'"), {set}), 0);
    // Template days stay below 367, so a bound of 40000 keeps just the appointments with a real
    // date. The one left is that of 15 September 2024.
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApDelete = 'N' AND ApData > 40000")), 1);
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApCliente = 4 AND ApDelete = 'N'")), 1);
}

// A reason of a visit names its catalogue row by the code rule: an action
// stored in another shape than its row ("VIS" for "VIS ", "BIL" for " BIL")
// is listed with that row, the plain shape beside a twin with its own, and
// a confirm that changed nothing keeps every appointment as it is stored.
TEST_F(CatalogoAzioniTest, AReasonInAnyShapeIsListedAndKeptByAnUnchangedConfirm)
{
    azione(QStringLiteral("VIS "), QStringLiteral("Visita spazio"));
    azione(QStringLiteral("REV"), QStringLiteral("Revisione"));
    azione(QStringLiteral("REV "), QStringLiteral("Revisione spazio"));
    azione(QStringLiteral(" BIL"), QStringLiteral("Bilancio prima"));
    const double set = GiornoModello(9);
    for (const char* a : {"VIS", "REV", "BIL"})
        appuntamento(3, set, QString::fromLatin1(a));
    // Takes the codes in brackets together with their delete marks, so that a changed shape, an
    // added row or a new mark all show up as a different list.
    const auto stato = [&] {
        QSqlQuery q = db().query(QStringLiteral("SELECT '[' || ApAzione || ']:' || ApDelete FROM Appuntamenti"
                                                " WHERE ApCliente = 3 ORDER BY ApAzione"));
        QStringList r;
        while (q.next())
            r << q.value(0).toString();
        return r;
    };
    const QStringList prima = stato();
    ASSERT_TRUE(PreparaMotiviVisita(3, 9).ok);
    QStringList chiavi;
    for (const auto& x : LeggiElencoLavoro())
        chiavi << QLatin1Char('[') + x.chiave + QLatin1Char(']');
    // Sorted because the order of the working list is not under test. The twin "REV " must be
    // missing: the appointment says "REV", and that shape has a catalogue row of its own.
    chiavi.sort();
    EXPECT_EQ(chiavi, (QStringList{"[ BIL]", "[REV]", "[VIS ]"}));
    ASSERT_TRUE(SalvaMotiviVisita(3, 9).ok);
    // The working list holds the key "VIS " while the appointment says "VIS". A save that compared
    // the two literally would mark the old row deleted and insert a new one.
    EXPECT_EQ(stato(), prima);
    // Pins the starting state too, since two equal but empty lists would also satisfy the check
    // above.
    EXPECT_EQ(prima, (QStringList{"[BIL]:N", "[REV]:N", "[VIS]:N"}));
}

// An appointment's intervention names its catalogue row by the code rule:
// a row stored only with a blank is found by its plain shape, and beside a
// twin each shape finds its own row.
TEST_F(CatalogoAzioniTest, AnAppointmentsInterventionIsTheRowItsCodeNames)
{
    azione(QStringLiteral("VIS "), QStringLiteral("Visita spazio"));
    azione(QStringLiteral(" BIL"), QStringLiteral("Bilancio prima"));
    azione(QStringLiteral("REV"), QStringLiteral("Revisione"));
    azione(QStringLiteral("REV "), QStringLiteral("Revisione spazio"));
    // "VIS" has no exact row and falls back to "VIS "; "bil" reaches " BIL" across both case and
    // the leading blank. "REV" and "REV " each have an exact row, so neither may fall back to the
    // other. "XX" gives an empty description, meaning no row.
    for (const auto& [codice, descrizione] : std::initializer_list<std::pair<const char*, const char*>>{
             {"VIS", "Visita spazio"}, {"bil", "Bilancio prima"}, {"REV", "Revisione"}, {"REV ", "Revisione spazio"},
             {"XX", ""}}) {
        const std::optional<RigaAzione> a = LeggiAzione(QString::fromLatin1(codice));
        EXPECT_EQ((a ? a->TbaDescrizione : QString()).toStdString(), descrizione) << codice;
    }
}

TEST_F(CatalogoAzioniTest, AFailedReasonsSaveKeepsTheTemplates)
{
    azione(QStringLiteral("A"), QStringLiteral("Revisione"));
    azione(QStringLiteral("B"), QStringLiteral("Bilancio"));
    // Reason A is already stored and stays in the list, so the save has both an existing template
    // to handle and B to insert. When the insert is refused, A must still be live and no row for B
    // may remain.
    appuntamento(3, GiornoModello(2), QStringLiteral("A"));
    ASSERT_TRUE(PreparaMotiviVisita(3, 2).ok);
    EXPECT_TRUE(AggiungiElencoLavoro({QStringLiteral("B"), QStringLiteral("Bilancio"), 0, {}}));
    bloccaInserimenti(QStringLiteral("Appuntamenti"));
    EXPECT_FALSE(SalvaMotiviVisita(3, 2).ok);
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApDelete = 'N'")), 1);
    EXPECT_EQ(righe(QStringLiteral("Appuntamenti")), 1);
}

// An intervention's clients and appointments are read by the rule its delete
// reads the code by: whatever shape the code is stored in (blanks before or
// after it) and whatever shape a client's row names it in, they are counted
// and marked deleted with it; a twin stored in another shape keeps its own.
TEST_F(CatalogoAzioniTest, TheUseOfAnInterventionIsReadByTheRuleOfItsDelete)
{
    struct Caso {
        const char* memorizzata;
        const char* gemella;   // another row stored in another shape; nullptr: none
        const char* usata;     // the shape clients and appointments name; nullptr: unused
        int clienti;           // counted for the row stored as memorizzata
    };
    // With no twin, every shape of the code counts as this row, as in " VIS" used as "vis  ". With
    // a twin, an exact shape decides: "VIS " beside "VIS", used as "VIS", counts 0 because that
    // use belongs to the twin.
    const Caso casi[] = {
        {"VIS", nullptr, "VIS", 1},   {"VIS ", nullptr, "VIS ", 1}, {" VIS", nullptr, " VIS", 1},
        {"VIS ", nullptr, "VIS", 1},  {" VIS", nullptr, "vis  ", 1}, {"VIS", nullptr, nullptr, 0},
        {" VIS", nullptr, nullptr, 0}, {"VIS ", "VIS", "VIS", 0},    {"VIS", "VIS ", "VIS", 1},
        {" VIS", "VIS", " VIS", 1},
    };
    for (const Caso& k : casi) {
        const QString memorizzata = QString::fromLatin1(k.memorizzata);
        SCOPED_TRACE(std::string("stored \"") + k.memorizzata + "\" beside \"" + (k.gemella ? k.gemella : "") + "\", used as \""
                     + (k.usata ? k.usata : "") + "\"");
        // The cases share one database, so all three tables are emptied each time; otherwise the
        // uses marked in one case would add to the counts of the next.
        for (const char* t : {"TabAzioni", "Azioni", "Appuntamenti"})
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t)));
        azione(memorizzata, QStringLiteral("QUESTA"));
        if (k.gemella)
            azione(QString::fromLatin1(k.gemella), QStringLiteral("GEMELLA"));
        if (k.usata) {
            azioneCliente(1, QString::fromLatin1(k.usata));
            appuntamento(2, giorno(10, 5, 2024, 9), QString::fromLatin1(k.usata));
        }
        // One client row and one appointment are seeded per used case, under different clients, so
        // the same expected number serves both counts.
        EXPECT_EQ(ControllaClientiAzione(memorizzata), k.clienti);
        EXPECT_EQ(ControllaAppuntamentiAzione(memorizzata), k.clienti);
        ASSERT_TRUE(EliminaAzione(memorizzata).ok);
        QStringList rimaste;
        for (const RigaAzione& r : LeggiCatalogo())
            rimaste << r.chiave + QLatin1Char('=') + r.TbaDescrizione;
        EXPECT_EQ(rimaste, k.gemella ? QStringList{QString::fromLatin1(k.gemella) + QStringLiteral("=GEMELLA")}
                                     : QStringList());
        // The number marked must equal the number announced before the delete. Where it is 0
        // beside a twin, this shows that the twin's clients and appointments were spared.
        EXPECT_EQ(righe(QStringLiteral("Azioni WHERE AzDelete = 'S'")), k.clienti);
        EXPECT_EQ(righe(QStringLiteral("Appuntamenti WHERE ApDelete = 'S'")), k.clienti);
    }
}

// Two shapes of one code, each a row of its own: the shape given finds its
// own row (a code stored with a blank before it is found by its plain
// shape), and a write or a delete by that row's key changes it alone.
TEST_F(CatalogoAzioniTest, EachShapeOfACodeIsARowOfItsOwn)
{
    const char* const libri[][2] = {{"VIS", "VIS "}, {"VIS", " VIS"}, {" VIS", nullptr}, {"VIS ", nullptr}};
    for (const auto& l : libri) {
        // Each pair runs twice, once aiming at either row; a code stored alone runs once. l[1 - i]
        // names the other row of the pair.
        for (int i = 0; i < (l[1] ? 2 : 1); ++i) {
            const QString forma = QString::fromLatin1(l[i]);
            SCOPED_TRACE(std::string("\"") + l[i] + "\" beside \"" + (l[1] ? l[1 - i] : "") + "\"");
            // Refills the catalogue from scratch. An ASSERT in a lambda leaves just the lambda, so
            // a failure here is recorded but the test goes on.
            const auto semina = [&] {
                ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabAzioni")));
                azione(QString::fromLatin1(l[0]), QStringLiteral("PRIMA"));
                if (l[1])
                    azione(QString::fromLatin1(l[1]), QStringLiteral("SECONDA"));
            };
            const auto catalogo = [] {
                QStringList r;
                for (const RigaAzione& a : LeggiCatalogo())
                    r << a.chiave + QLatin1Char('=') + a.TbaDescrizione;
                r.sort();
                return r;
            };
            semina();
            const QStringList prima = catalogo();
            const QString propria = i == 0 ? QStringLiteral("PRIMA") : QStringLiteral("SECONDA");
            // Typed as stored, or plain for a code stored alone.
            const auto r = CercaAzione(l[1] ? forma : forma.trimmed());
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->chiave, forma);
            EXPECT_EQ(r->TbaDescrizione, propria);
            // The key is passed as stored, blanks included. A trimmed code would be ambiguous
            // between the two rows of a pair.
            ASSERT_TRUE(SalvaAzione(r->chiave, QStringLiteral("NUOVA"), 0).ok);
            QStringList attese = prima;
            // The search text includes the row's own description because replaceInStrings also
            // matches inside a string: "VIS=" alone would be found within " VIS=SECONDA" too.
            attese.replaceInStrings(forma + QLatin1Char('=') + propria, forma + QStringLiteral("=NUOVA"));
            attese.sort();
            EXPECT_EQ(catalogo(), attese);
            // The save above changed a description, so the catalogue is seeded again and the
            // delete is compared with the same starting list.
            semina();
            ASSERT_TRUE(EliminaAzione(r->chiave).ok);
            attese = prima;
            attese.removeAll(forma + QLatin1Char('=') + propria);
            EXPECT_EQ(catalogo(), attese);
        }
    }
}

} // namespace
