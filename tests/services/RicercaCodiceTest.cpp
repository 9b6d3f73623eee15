// Who else holds a VAT number or tax code: equality or prefix by the code's
// length, the current client listed but not counted, the long-list question.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/Sessione.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MsgBox.h"
#include "services/RicercaPartitaIva.h"
#include "services/ui/RicercaCodice.h"
#include "support/DbPrincipale.h"

using namespace vestra;

namespace {

// The five clients are chosen so that equality and prefix give different answers. Client 5's tax
// code is client 1's plus a "Z", so a prefix search on client 1's full code would also find client
// 5. Clients 1 to 4 share the first seven VAT digits. A missing tax code is bound as SQL NULL, not
// as text.
struct RicercaCodiceTest : test::DbPrincipale {
    void SetUp() override
    {
        test::DbPrincipale::SetUp();
        struct Riga {
            int codice;
            const char* iva;
            const char* cf;
        } righe[] = {
            {1, "12345678901", "RSSMRA80A01F205X"},
            {2, "12345670000", "RSSMRA80A01F205Y"},
            {3, "12345679999", nullptr},
            {4, "1234567", "RSSMRA"},
            {5, "99999999999", "RSSMRA80A01F205XZ"},
        };
        for (const Riga& r : righe)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliPartitaIva, "
                                                 "CliCodiceFiscale) VALUES (?, ?, ?, ?)"),
                                  {r.codice, QStringLiteral("CLIENTE %1").arg(r.codice), QString::fromLatin1(r.iva),
                                   r.cf ? QVariant(QString::fromLatin1(r.cf)) : QVariant()}));
    }
    void TearDown() override
    {
        test::DbPrincipale::TearDown();
    }
};

} // namespace

TEST_F(RicercaCodiceTest, EqualityOrPrefixByTheCodesLength)
{
    // The 15-character code finds clients 1, 2 and 5, while adding the final X makes 16 and leaves
    // only client 1. Client 4's "RSSMRA" is shorter than either, so it matches neither.
    struct Caso {
        const char* testo;
        QVector<int> attesi;
    } casi[] = {
        {"12345678901", {1}},                    // 11 digits: equality
        {"1234567", {4, 2, 1, 3}},               // 7 digits: every VAT number starting so, itself included
        {" 12345678901 SRL", {1}},               // the text before the first blank
        {"RSSMRA80A01F205X", {1}},               // 16 characters: equality
        {"RSSMRA80A01F205", {1, 2, 5}},          // shorter: prefix
        {"rssmra80a01f205x", {1}},               // case does not count
        {"RSS%", {}},                            // "%" and "_" are literal
        {"RSS_RA", {}},
        {"", {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        const EsitoRicercaCodice e = CercaPerCodice(ArchivioCodici::Clienti, QString::fromLatin1(c.testo));
        ASSERT_TRUE(e.ok) << e.errore.toStdString();
        // Both lists are sorted before comparing, so the test fixes which clients are found but
        // not their order.
        QVector<int> trovati;
        for (const auto& r : e.righe)
            trovati << r.codice;
        std::sort(trovati.begin(), trovati.end());
        QVector<int> attesi = c.attesi;
        std::sort(attesi.begin(), attesi.end());
        EXPECT_EQ(trovati, attesi);
    }
}

TEST_F(RicercaCodiceTest, TheCurrentClientIsListedButNotCounted)
{
    QStringList righe;
    // Client 1 is the current client, so each count below is one less than the rows listed
    // whenever client 1 matches.
    sessione().glCliCodice = 1;
    EXPECT_EQ(RicercaClientiCodice(QStringLiteral("12345678901"), &righe), 0);
    ASSERT_EQ(righe.size(), 1);
    // Missing fields keep their width as blanks, so the columns stay aligned; the client code is
    // right-aligned on six characters.
    EXPECT_EQ(righe.first(), QStringLiteral("     1-12345678901-") + QStringLiteral("CLIENTE 1").leftJustified(30)
                                 + QLatin1Char(' ') + QString(20, QLatin1Char(' ')) + QLatin1Char(' ')
                                 + QString(30, QLatin1Char(' ')) + QLatin1Char(' ') + QStringLiteral("  "));
    // Four rows, three counted. The list held one row before this call, so a size of 4 also shows
    // that it is refilled, not appended to.
    EXPECT_EQ(RicercaClientiCodice(QStringLiteral("1234567"), &righe), 3);
    EXPECT_EQ(righe.size(), 4);
    EXPECT_EQ(RicercaClientiCodice(QStringLiteral("RSSMRA80A01F205"), &righe), 2);
    // Ten digits are still a prefix, here of client 3 alone; client 1 does not match, so count and
    // rows agree.
    EXPECT_EQ(RicercaClientiCodice(QStringLiteral("1234567999"), &righe), 1);
    ASSERT_EQ(righe.size(), 1);
    EXPECT_TRUE(righe.first().startsWith(QStringLiteral("     3-12345679999-")));
    sessione().glCliCodice = 0;
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST_F(RicercaCodiceTest, PastTwoHundredOtherClientsTheQuestionCanStopTheList)
{
    Transaction t;
    // Codes 100 to 304 stay clear of the fixture's 1 to 5. The counter is padded to seven digits,
    // so i = 7 gives 55500000007, and the prefix "5550" matches these 205 clients only.
    for (int i = 0; i < 205; ++i)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clienti (CliCodice, CliPartitaIva) VALUES (?, ?)"),
                              {100 + i, QStringLiteral("5550%1").arg(i, 7, 10, QLatin1Char('0'))}));
    ASSERT_TRUE(t.commit());
    QStringList righe;
    // The answer must be queued before the call, which asks its question while running.
    msgbox_script::pushAnswer(vbNo);
    // The 201st match is counted before the question; No then stops the list before its row is
    // added, hence 201 against 200 rows.
    EXPECT_EQ(RicercaClientiCodice(QStringLiteral("5550"), &righe), 201);
    EXPECT_EQ(righe.size(), 200);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    EXPECT_EQ(msgbox_script::shown().front().text, QStringLiteral("OLTRE 200 CLIENTI: ESTRAGGO TUTTO?"));
    EXPECT_EQ(msgbox_script::shown().front().title, QStringLiteral("ELENCO LUNGO"));

    // Forgets the first question, so the final size of 1 shows that Yes is asked for once, not
    // again for each further row.
    msgbox_script::clear();
    msgbox_script::pushAnswer(vbYes);
    EXPECT_EQ(RicercaClientiCodice(QStringLiteral("5550"), &righe), 205);
    EXPECT_EQ(righe.size(), 205);
    EXPECT_EQ(msgbox_script::shown().size(), 1u);
}
