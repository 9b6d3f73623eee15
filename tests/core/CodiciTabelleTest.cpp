#include <gtest/gtest.h>

#include "core/CodiciTabelle.h"

using namespace vestra;

// Each shape a user types of a stored code, read by each table's rule: the
// numbered codes padded to their width or stripped of surplus zeros down to
// it, every code in capitals (accented letters too), a longer number or a
// code that is not all digits ("+7", "7.") left as typed but for blanks and
// case.
TEST(CodiciTabelle, EveryShapeOfACodeIsReadAsTheStoredOne)
{
    struct Caso {
        const char* tabella;
        const char* digitato;   // UTF-8
        const char* letto;
    };
    const Caso casi[] = {
        {"TabProdotti", "12", "0012"},
        {"TabProdotti", " 12 ", "0012"},
        {"TabProdotti", "012", "0012"},
        {"TabProdotti", "0012", "0012"},
        {"TabProdotti", "00012", "0012"},
        {"TabProdotti", "000012", "0012"},
        {"TabProdotti", "12345", "12345"},
        {"TabProdotti", "012345", "12345"},
        {"TabProdotti", "00000", "0000"},
        {"TabProdotti", "feur", "FEUR"},
        {"TabCausali", "7", "007"},
        {"TabCausali", "7 ", "007"},
        {"TabCausali", "0007", "007"},
        {"TabCausali", "00007", "007"},
        {"TabCausali", "1000", "1000"},
        {"TabCausali", "01000", "1000"},
        {"TabCausali", "a7", "A7"},
        {"TabCausali", "00A7", "00A7"},
        // Not a number: read trimmed, never padded.
        {"TabCausali", "+7", "+7"},
        {"TabCausali", "-5", "-5"},
        {"TabCausali", "7.", "7."},
        {"TabCausali", " +7 ", "+7"},
        {"TabProdotti", "1e2", "1E2"},
        {"TabProdotti", "-12", "-12"},
        {"TabModalita", "+1", "+1"},
        {"TabCausali", "\xc3\xa0\xc3\xa8", "\xc3\x80\xc3\x88"},
        {"TabModalita", "1", "01"},
        {"TabModalita", " 1", "01"},
        {"TabModalita", "001", "01"},
        {"TabModalita", "x1 ", "X1"},
        {"tabmodalita", "0001", "01"},
        {"TabNazioni", " usd ", "USD"},
        {"TabNazioni", "0007", "0007"},
        {"TabNazioni", "\xc3\xa9", "\xc3\x89"},
        {"TabCategorie", " 7 ", "7"},
        {"TabProdotti", "", ""},
        {"TabCausali", "   ", ""},
    };
    for (const Caso& c : casi) {
        const QString tabella = QString::fromLatin1(c.tabella);
        EXPECT_EQ(CodiceDellaTabella(tabella, QString::fromUtf8(c.digitato)), QString::fromUtf8(c.letto))
            << c.tabella << " \"" << c.digitato << '"';
    }
    // The table's rule is each rule's own.
    for (const char* t : {"7", "0007", "12", "00012", "x1"}) {
        const QString s = QString::fromLatin1(t);
        EXPECT_EQ(CodiceDellaTabella(QStringLiteral("TabProdotti"), s), CodiceProdotto(s)) << t;
        EXPECT_EQ(CodiceDellaTabella(QStringLiteral("TabCausali"), s), CodiceCausale(s)) << t;
        EXPECT_EQ(CodiceDellaTabella(QStringLiteral("TabModalita"), s), CodiceModalita(s)) << t;
    }
}
