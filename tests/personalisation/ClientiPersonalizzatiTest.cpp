// The list of personalised clients: its rebuild, its filter and sort, the
// counters beside it, and the deletion of a client's personalisation.
#include <gtest/gtest.h>

#include "core/LookupFixture.h"
#include "personalisation/ClientiPersonalizzati.h"
#include "personalisation/ui/AvvisiCheck.h"
#include "platform/ui/MsgBox.h"

using namespace vestra;
using vestra::test::LookupDb;

namespace {

// Clients 1 to 4 with limits (client 1 with a portfolio row and two mandate
// rows), client 5 without, limits of client 9 who is missing from Clienti.
class Elenco : public LookupDb
{
public:
    // The base SetUp runs first because the inserts below need its database. The rebuild comes
    // last since it reads both the clients and their limits, and every test starts from the list
    // it leaves.
    void SetUp() override
    {
        LookupDb::SetUp();
        msgbox_script::enable();
        cliente({1, "ROSSI"});
        cliente({2, "BIANCHI"});
        cliente({3, "VERDI"});
        cliente({4, "NERI"});
        cliente({5, "SENZA LIMITI"});
        // Seven rows of limits for five distinct clients: the three of client 1 must give a single
        // list row and the one of client 9 none, so the rebuilt list holds 4 rows.
        for (const auto& [c, k] : std::vector<std::pair<int, QString>>{
                 {1, "   z"}, {1, "M1"}, {1, "M2"}, {2, "   z"}, {3, "M3"}, {4, "   A"}, {9, "   z"}})
            run("INSERT INTO PersPortafoglio (PpCliente, PpMandato) VALUES (?, ?)", {c, k});
        // A fatal failure inside SetUp makes GoogleTest skip the test body, so no test runs on a
        // list that was not built.
        ASSERT_TRUE(RicreaElencoClientiPers().ok);
    }
    // Outcome flags of kinds 0..4 and the checked mark.
    static void esito(int cliente, const QStringList& flag, const QString& check = "C")
    {
        // The placeholders are bound by position: five flags, the mark, then the client. The flag
        // list must therefore hold at least five entries, with a single space for a kind without
        // outcome. A client missing from the list updates no row and raises no error.
        run("UPDATE CliCkPersCli SET CliOut0 = ?, CliOut1 = ?, CliOut2 = ?, CliOut3 = ?, CliOut4 = ?, CliCheck = ?"
            " WHERE CliCodice = ?",
            {flag[0], flag[1], flag[2], flag[3], flag[4], check, cliente});
    }
    // Returns the codes in the order the statement yields them, so one comparison checks both
    // which clients are listed and how they are sorted. The check inside is an EXPECT because
    // ASSERT macros need a function returning void.
    static QList<int> codici(const QString& sql)
    {
        const ElencoClientiPers e = LeggiElencoClientiPers(sql);
        EXPECT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
        QList<int> out;
        for (const ClientePers& c : e.clienti)
            out << c.codice;
        return out;
    }
};

} // namespace

TEST_F(Elenco, UnaRigaPerClientePersonalizzato)
{
    OrdineElencoPers ordine;
    // Column 0 sorts on the client code, which puts client 1 in the first position read below.
    ordine.colonna = 0;
    const ElencoClientiPers e = LeggiElencoClientiPers(SqlElencoClientiPers(false, false, ordine));
    ASSERT_EQ(e.clienti.size(), 4);
    EXPECT_EQ(e.clienti[0].codice, 1);
    EXPECT_EQ(e.clienti[0].ragsoc, "ROSSI");
    for (const ClientePers& c : e.clienti) {
        for (int i = 0; i < kTipiEsito; ++i)
            EXPECT_FALSE(c.esito(i));
        EXPECT_EQ(c.check, " ");
        // An unchecked client has no balance at all, which is different from a balance of zero.
        EXPECT_FALSE(c.saldo.has_value());
    }

    // A rebuild forgets every outcome.
    esito(1, {"M", " ", " ", " ", " "});
    ASSERT_TRUE(RicreaElencoClientiPers().ok);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CliCkPersCli WHERE CliOut0 > ' ' OR CliCheck = 'C'"), 0);
}

// A row the list cannot take fails the rebuild, and the list stays as it was.
TEST_F(Elenco, RicostruzioneTuttoONiente)
{
    // This mark shows whether the old rows survive: a count of 4 alone would also fit a list that
    // had been rebuilt with blank outcomes.
    esito(2, {"M", " ", " ", " ", " "});
    // Only client 3 is refused. RAISE(ABORT) undoes just the statement that failed, so anything an
    // earlier statement of the rebuild removed comes back only if the whole transaction is rolled
    // back.
    run("CREATE TEMP TRIGGER Rifiuta BEFORE INSERT ON CliCkPersCli WHEN NEW.CliCodice = 3"
        " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const Esito e = RicreaElencoClientiPers();
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.errore.contains("rifiutato")) << e.errore.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM CliCkPersCli"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CliCkPersCli WHERE CliOut0 = 'M'"), 1);
}

TEST_F(Elenco, FiltroSoloOltreILimiti)
{
    esito(1, {"M", " ", " ", " ", " "});
    esito(2, {" ", " ", " ", "M", " "});   // allocation only
    esito(3, {" ", " ", " ", " ", "G"});
    esito(4, {" ", " ", " ", " ", " "});
    struct Caso {
        const char* nome;
        bool soloFuori, conAllocazione;
        QList<int> attesi;
    };
    // Without allocation the filter looks past kinds 3 and 4, so clients 2 and 3 drop out and
    // client 1 remains. Client 4 was checked with no outcome and appears only in the unfiltered
    // list.
    const std::vector<Caso> casi = {
        {"tutti", false, false, {1, 2, 3, 4}},
        {"oltre i limiti: prestazioni", true, false, {1}},
        {"oltre i limiti con l'allocazione", true, true, {1, 2, 3}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        OrdineElencoPers ordine;
        ordine.colonna = 0;
        EXPECT_EQ(codici(SqlElencoClientiPers(c.soloFuori, c.conAllocazione, ordine)), c.attesi);
    }
}

TEST_F(Elenco, Ordinamento)
{
    esito(3, {"M", " ", " ", " ", " "});
    esito(4, {"M", " ", " ", " ", " "});
    // The sort field is both input and output: campoPrima is what the order holds before the call,
    // campo what it must hold afterwards. Column 11 has no field of its own and so keeps the
    // earlier one.
    struct Caso {
        const char* nome;
        int colonna;
        bool ascendente;
        QString campoPrima;
        QString campo;
        QList<int> attesi;
        QString coda;   // end of the statement
    };
    const std::vector<Caso> casi = {
        {"per nome", 1, true, "CliCodice", "CliRagsoc", {2, 4, 1, 3}, "ORDER BY CliRagsoc ASC"},
        {"per codice discendente", 0, false, "CliRagsoc", "CliCodice", {4, 3, 2, 1}, "ORDER BY CliCodice DESC"},
        {"colonna senza campo: resta il precedente", 11, false, "CliRagsoc", "CliRagsoc", {3, 1, 4, 2},
         "ORDER BY CliRagsoc DESC"},
        {"esito: a parità per nome", 10, false, "CliCodice", "CliOut0", {4, 3, 2, 1},
         "ORDER BY CliOut0 DESC, CliRagsoc ASC"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        OrdineElencoPers ordine;
        ordine.colonna = c.colonna;
        ordine.ascendente = c.ascendente;
        ordine.campo = c.campoPrima;
        const QString sql = SqlElencoClientiPers(false, false, ordine);
        EXPECT_EQ(ordine.campo, c.campo);
        // The rows alone would not prove the tie-break: clients 3 and 4 share the flag M, and NERI
        // before VERDI gives 4, 3, 2, 1, the same as descending codes. The end of the statement
        // tells the two apart.
        EXPECT_TRUE(sql.endsWith(c.coda)) << sql.toStdString();
        EXPECT_EQ(codici(sql), c.attesi);
    }
    // The example: all clients, sorted on "SALDO" with the right button.
    OrdineElencoPers saldo{13, false, "CliCodice"};
    // The previous field is replaced by the balance, and unlike the outcome column this one gets
    // no second sort on the name.
    EXPECT_EQ(SqlElencoClientiPers(false, false, saldo), "SELECT * FROM CliCkPersCli ORDER BY CliSaldo DESC");
}

TEST_F(Elenco, Conteggi)
{
    const std::array<bool, 5> tutte{true, true, true, true, true};
    ConteggioEsiti c = ContaEsitiClienti(tutte);
    EXPECT_EQ(c.totali, 4);
    EXPECT_EQ(c.fuori, 0);
    EXPECT_EQ(c.filtroSoloFuori, ConteggioEsiti::Filtro::Nascondi);   // nobody checked yet

    esito(1, {"M", " ", " ", " ", " "});
    esito(2, {" ", " ", " ", "M", " "});
    esito(3, {" ", " ", " ", " ", " "});
    c = ContaEsitiClienti(tutte);
    EXPECT_EQ(c.fuori, 2);
    // Client 3 has no outcome but carries the checked mark, so it counts as analysed without
    // counting as outside.
    EXPECT_EQ(c.analizzati, 3);
    EXPECT_EQ(c.filtroSoloFuori, ConteggioEsiti::Filtro::Nascondi);   // client 4 not checked
    esito(4, {" ", " ", " ", " ", " "});
    EXPECT_EQ(ContaEsitiClienti(tutte).filtroSoloFuori, ConteggioEsiti::Filtro::Mostra);
    // Only the ticked kinds count.
    EXPECT_EQ(ContaEsitiClienti({true, true, true, false, false}).fuori, 1);
    // With no kind ticked the filter is left as it is, even though all four clients are now
    // checked and two of them have outcomes.
    const ConteggioEsiti nessuno = ContaEsitiClienti({false, false, false, false, false});
    EXPECT_EQ(nessuno.fuori, 0);
    EXPECT_EQ(nessuno.filtroSoloFuori, ConteggioEsiti::Filtro::Invariato);
}

TEST(NavigazioneClienti, FrecceEImmagini)
{
    struct Caso {
        const char* nome;
        bool scorri;
        int posizione, totali, righe;
        bool pannello, primo, ultimo;
    };
    // Positions start at 1: the first turns off primo, and a position equal to the total turns off
    // ultimo. With one row shown the panel goes away, but the arrows still follow position 1 of 5.
    const std::vector<Caso> casi = {
        {"spenta", false, 2, 5, 5, false, false, false},
        {"in mezzo", true, 2, 5, 5, true, true, true},
        {"sul primo", true, 1, 5, 5, true, false, true},
        {"sull'ultimo", true, 5, 5, 5, true, true, false},
        {"una sola riga mostrata", true, 1, 5, 1, false, false, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const NavigazioneClienti n = StatoNavigazioneClienti(c.scorri, c.posizione, c.totali, c.righe);
        EXPECT_EQ(n.pannello, c.pannello);
        EXPECT_EQ(n.primo, c.primo);
        EXPECT_EQ(n.ultimo, c.ultimo);
    }
}

TEST_F(Elenco, CancellazioneDellaPersonalizzazione)
{
    // No keeps everything.
    msgbox_script::pushAnswer(vbNo);
    EXPECT_FALSE(ChiediCancellaPersonalizzazione(1, "  ROSSI  "));
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    const ShownMessage m = msgbox_script::shown()[0];
    // The name is passed with spaces around it and must appear trimmed.
    EXPECT_EQ(m.text, "CONFERMI LA CANCELLAZIONE DELLA PERSONALIZZAZIONE\nDEL CLIENTE 1 - ROSSI");
    EXPECT_EQ(m.title, "VESTRA - CANCELLA PERSONALIZZAZIONE");
    // The second button of a Yes/No box is No, so confirming by reflex deletes nothing.
    EXPECT_EQ(m.buttons, vbYesNo + vbQuestion + vbDefaultButton2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 1"), 3);

    // Yes removes the list row and every row of limits, and only the client's.
    msgbox_script::pushAnswer(vbYes);
    EXPECT_TRUE(ChiediCancellaPersonalizzazione(1, "ROSSI"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCodice = 1"), 0);
    // Of the seven rows inserted, three belonged to client 1; those of clients 2, 3, 4 and 9
    // remain.
    EXPECT_EQ(count("SELECT COUNT(*) FROM PersPortafoglio"), 4);

    // A failure halfway removes nothing and is shown.
    run("CREATE TEMP TRIGGER Rifiuta BEFORE DELETE ON PersPortafoglio BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    // Clearing the earlier messages lets the count of 2 below mean this attempt alone: the
    // question first, then the error carrying the trigger's text.
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    EXPECT_FALSE(ChiediCancellaPersonalizzazione(2, "BIANCHI"));
    // The trigger blocks only the limits table, so the list row must still be there whichever of
    // the two deletions runs first.
    EXPECT_EQ(count("SELECT COUNT(*) FROM CliCkPersCli WHERE CliCodice = 2"), 1);
    ASSERT_EQ(msgbox_script::shown().size(), 2u);
    EXPECT_TRUE(msgbox_script::shown()[1].text.contains("bloccato"));
}
