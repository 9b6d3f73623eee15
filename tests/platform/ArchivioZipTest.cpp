// The zip archive of the workbooks: written and read back entry for entry,
// a removed entry gone, and damaged archives refused rather than read wrong.
#include <gtest/gtest.h>

#include <functional>

#include "platform/xlsx/ArchivioZip.h"

using namespace vestra;

namespace {

// Three entries of different kinds: a short one, 5000 equal letters that compress well, and an
// empty one. The tests reach them by position, so their order matters.
QByteArray archivio()
{
    ArchivioZip z;
    QString e;
    EXPECT_TRUE(z.aggiungi("[Content_Types].xml", "<Types/>", &e));
    EXPECT_TRUE(z.aggiungi("xl/workbook.xml", QByteArray(5000, 'w'), &e));
    EXPECT_TRUE(z.aggiungi("vuota", QByteArray(), &e));
    return z.scrivi();
}

// Where the first entry's bytes start (after its local header and name).
qsizetype datiPrimaVoce(const QByteArray& a)
{
    // A local header has 30 fixed bytes, then the name and the extra field, whose lengths stand
    // low byte first at 26 and 28. With the 19 letters of "[Content_Types].xml" and no extra field
    // the data starts at 49. The casts keep bytes above 127 from counting as negative.
    return 30 + quint8(a[26]) + (quint8(a[27]) << 8) + quint8(a[28]) + (quint8(a[29]) << 8);
}

} // namespace

TEST(ArchivioZip, EntriesReadBackAndOneReplacedOrRemoved)
{
    ArchivioZip z;
    QString e;
    ASSERT_TRUE(z.leggi(archivio(), &e)) << e.toStdString();
    ASSERT_EQ(z.voci().size(), 3u);
    QByteArray d;
    ASSERT_TRUE(z.contenuto("XL/WORKBOOK.XML", d, &e));   // names in any case
    EXPECT_EQ(d, QByteArray(5000, 'w'));
    EXPECT_LT(z.voci()[1].dimensioneCompressa, 100u);
    ASSERT_TRUE(z.contenuto("vuota", d, &e));
    EXPECT_TRUE(d.isEmpty());

    // Kept to check that an entry nobody touched is written back with the very same compressed
    // bytes.
    const QByteArray primaCompressa = z.voci()[0].compressi;
    ASSERT_TRUE(z.sostituisci(1, "<workbook/>", &e));
    // Removes the last entry, so the positions of the other two stay as they were.
    z.togli(2);
    ArchivioZip r;
    ASSERT_TRUE(r.leggi(z.scrivi(), &e)) << e.toStdString();
    ASSERT_EQ(r.voci().size(), 2u);
    EXPECT_EQ(r.voci()[0].compressi, primaCompressa);
    ASSERT_TRUE(r.contenuto("xl/workbook.xml", d, &e));
    EXPECT_EQ(d, "<workbook/>");
    EXPECT_EQ(r.trova("vuota"), -1);
}

TEST(ArchivioZip, DamagedArchivesAreRefused)
{
    struct Caso {
        const char* nome;
        std::function<void(QByteArray&)> danno;
        bool siLegge;   // the directory reads, the entry does not
    };
    // Cutting 30 bytes takes away the whole 22-byte end record. The sixth byte from the end is the
    // lowest one of the directory's offset, and byte 8 of a directory header holds the flags,
    // where bit 0 means encrypted.
    const Caso casi[] = {
        {"no archive at all", [](QByteArray& a) { a = "Cliente;1;ROSSI\r\n"; }, false},
        {"cut short", [](QByteArray& a) { a.chop(30); }, false},
        {"directory pointing outside", [](QByteArray& a) { a[a.size() - 6] = char(0x7f); }, false},
        {"encrypted entry", [](QByteArray& a) { a[a.indexOf(QByteArray("PK\x01\x02", 4)) + 8] = 1; }, false},
        {"bytes changed", [](QByteArray& a) { a[datiPrimaVoce(a) + 2] = char(a[datiPrimaVoce(a) + 2] ^ 0x55); }, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Built anew for each case, as the damage is done in place.
        QByteArray a = archivio();
        c.danno(a);
        ArchivioZip z;
        QString e;
        const bool letto = z.leggi(a, &e);
        EXPECT_EQ(letto, c.siLegge) << e.toStdString();
        if (letto) {
            QByteArray d;
            // The directory does not cover the changed bytes, so the damage shows only when the
            // entry is unpacked, and it must come with a message.
            EXPECT_FALSE(z.contenuto(0, d, &e));
            EXPECT_FALSE(e.isEmpty());
        } else {
            EXPECT_FALSE(e.isEmpty());
        }
    }
}
