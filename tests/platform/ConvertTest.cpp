/*
 * Checks the conversions from loose values to numbers and texts, and the helpers that probe a
 * path, trim it or report a file error. Most tests run a table of inputs through one or more
 * functions, so a single row shows where two readings of the same value part. Several helpers also
 * write back into the caller's variable, and the tests check that variable as well as the result.
 * Message boxes are scripted: the answer is queued before the call, and the box shown is examined
 * after it.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/ui/ErroreFile.h"

using namespace vestra;

TEST(Convert, ValoreNumerico)
{
    // Dates count as day numbers with the time as a fraction: 01/02/2003 is 37653, and 18:00 adds
    // 18/24, giving 37653.75. What cannot be read gives 0 and no error, so 0 alone does not tell a
    // blank from a bad text.
    struct Case { QVariant v; double expected; };
    const Case cases[] = {
        {QVariant(), 0},
        {QVariant(QMetaType(QMetaType::QString)), 0},      // a database null
        {QVariant(QString("")), 0},
        {QVariant(QString("   ")), 0},
        {QVariant(QString("abc")), 0},
        {QVariant(QString("12")), 12},
        {QVariant(QString(" 1.234,5 ")), 1234.5},
        {QVariant(QString("01/02/2003")), 37653},
        {QVariant(QString("01/02/2003 18:00")), 37653.75},
        {QVariant(QString("31/02/2003")), 0},                // two "/" but no date
        {QVariant(QDate(2003, 2, 1)), 37653},
        {QVariant(QDateTime(QDate(2003, 2, 1), QTime(6, 0))), 37653.25},
        {QVariant(42), 42},
        {QVariant(2.5), 2.5},
        {QVariant(true), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValoreNumerico(c.v), c.expected) << c.v.toString().toStdString();
}

TEST(Convert, ValoreTesto)
{
    // The default is taken by reference: an empty one is itself changed to a single blank, which
    // is then returned.
    QString def;
    EXPECT_EQ(ValoreTesto(QVariant(), def), " ");
    EXPECT_EQ(def, " "); // the caller's blank default became one blank

    QString def2 = "x";
    EXPECT_EQ(ValoreTesto(QVariant(QString("  a  ")), def2), "  a  ");
    EXPECT_EQ(ValoreTesto(QVariant(QString("   ")), def2), "x");
    // A text starting with a null character counts as blank, whatever follows it, so the default
    // is returned.
    EXPECT_EQ(ValoreTesto(QVariant(QString(QChar(0)) + "junk"), def2), "x");
    EXPECT_EQ(ValoreTesto(QVariant(QMetaType(QMetaType::QString)), def2), "x");
    EXPECT_EQ(ValoreTesto(QVariant(1234.5)), "1234,5");
    EXPECT_EQ(ValoreTesto(QVariant(QDate(2003, 2, 1))), "01/02/2003");
    EXPECT_EQ(ValoreTesto(QVariant(), "dflt"), "dflt");
}

// A box's text is read as shown; a stored setting as it was written.
TEST(Convert, BoxTextsAndStoredTextsHaveTheirOwnReading)
{
    // The point parts the two readings: "1.125" is 1125 in a box, where three digits after it make
    // a thousands group, but 1.125 when stored. With "1,000,50" the box takes the last comma as
    // the decimal one and gives 1000.5, while the stored reading drops both commas and gives
    // 100050.
    struct Case { const char* text; double box; bool boxNumeric; double stored; bool storedNumeric; };
    const Case cases[] = {
        {"1.000", 1000, true, 1, true},
        {"1.125", 1125, true, 1.125, true},
        {"0.500", 0.5, true, 0.5, true},
        {"1.000,50", 1000.5, true, 1000.5, true},
        {"1,000,50", 1000.5, true, 100050, true},
        {"1,2,3", 0, false, 123, true},
        {"abc", 0, false, 0, false},
    };
    for (const auto& c : cases) {
        const QVariant v(QString::fromLatin1(c.text));
        EXPECT_EQ(ValoreNumerico(v), c.box) << c.text;
        EXPECT_EQ(IsNumeric(v), c.boxNumeric) << c.text;
        EXPECT_EQ(ValoreMemorizzato(v), c.stored) << c.text;
        EXPECT_EQ(IsNumericMemorizzato(v), c.storedNumeric) << c.text;
        // Starts as the opposite of the expected value, so the check passes only if the call
        // really sets it.
        bool ok = !c.storedNumeric;
        EXPECT_EQ(DecimaleMemorizzato(v, &ok), c.stored) << c.text;
        EXPECT_EQ(ok, c.storedNumeric) << c.text;
    }
}

TEST(Convert, DecimaleDaTestoIsNumeric)
{
    // Null and blank are not numeric, yet their decimal conversion succeeds with 0; "abc" also
    // gives 0 but reports failure. When both separators appear the last one is the decimal, so
    // "1.234,5" and "1,234.5" are both 1234.5. A date is not numeric but still converts to its day
    // number.
    struct Case { QVariant v; bool numeric; double decimale; bool decOk; double daTesto; };
    const Case cases[] = {
        {QVariant(), false, 0, true, 0},
        {QVariant(QString("")), false, 0, true, 0},
        {QVariant(QString("  ")), false, 0, true, 0},
        {QVariant(QString("abc")), false, 0, false, 0},
        {QVariant(QString("1.234,5")), true, 1234.5, true, 1234.5},
        {QVariant(QString("1,234.5")), true, 1234.5, true, 1234.5},
        {QVariant(QString(" -7,25 ")), true, -7.25, true, -7.25},
        {QVariant(3.5), true, 3.5, true, 3.5},
        {QVariant(QDate(2003, 2, 1)), false, 37653, true, 0},
    };
    for (const auto& c : cases) {
        const std::string label = c.v.toString().toStdString();
        EXPECT_EQ(IsNumeric(c.v), c.numeric) << label;
        bool ok = !c.decOk;
        EXPECT_EQ(ValoreDecimale(c.v, &ok), c.decimale) << label;
        EXPECT_EQ(ok, c.decOk) << label;
        // A date is not put through this reading, so the 0 in its row's last column is not an
        // expectation.
        if (c.v.typeId() != QMetaType::QDate) {
            EXPECT_EQ(ValoreDaTesto(c.v), c.daTesto) << label;
        }
    }
    bool ok = true;
    EXPECT_EQ(ValoreDaTesto(QVariant(), &ok), 0);
    EXPECT_FALSE(ok); // a null is a conversion failure for its callers
}

TEST(Files, EsisteFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("prog");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QDir(dir.path()).mkdir("sub");
    const QString sub = dir.filePath("sub");

    // With 0 only a file is found; with 16 a folder is accepted too, and a file still is.
    EXPECT_TRUE(EsisteFile(file, 0));
    EXPECT_TRUE(EsisteFile(file, 16));
    EXPECT_FALSE(EsisteFile(sub, 0));
    EXPECT_TRUE(EsisteFile(sub, 16));
    EXPECT_FALSE(EsisteFile(QString("   "), 16));
    EXPECT_FALSE(EsisteFile(dir.filePath("pro*"), 0)); // no wildcard expansion
    EXPECT_FALSE(EsisteFile(dir.filePath("missing/x"), 16));

    QString quoted = "\"" + file + "\"";
    EXPECT_TRUE(EsisteFile(quoted, 0));
    EXPECT_EQ(quoted, file); // the caller's variable lost the quotes
    QString withArgs = "\"" + file + "\" -x";
    EXPECT_FALSE(EsisteFile(withArgs, 0)); // the arguments stay part of the path
    EXPECT_EQ(withArgs, file + " -x");
}

TEST(Files, ErroreFile)
{
    msgbox_script::clear();
    // A retry answer comes back as 0, OK and cancel as 2. Some texts end with the first two
    // characters of the path, here "/d" from "/dati/file.mdb".
    struct Case { int error; int answerGiven; int expected; const char* text; int buttons; };
    const Case cases[] = {
        {52, vbOK, 2, "Il nome dell'archivio non è corretto.", vbOKOnly + vbExclamation},
        {55, vbRetry, 0, "L'archivio è già aperto.", vbRetryCancel + vbExclamation},
        {57, vbCancel, 2, "Errore di I/O sul DEVICE del file   /d", vbRetryCancel + vbExclamation},
        {61, vbRetry, 0, "Non c'è più spazio sul disco   /d", vbRetryCancel + vbExclamation},
        {62, vbOK, 2, "L'archivio ha un fine-file non standard,\no è stata fatta una lettura oltre la fine.",
         vbOKOnly + vbExclamation},
        {68, vbOK, 2, "Questo device non e' utilizzabile   /d", vbOKOnly + vbExclamation},
        {75, vbOK, 2, "Errore di accesso al percorso/file", vbOKOnly + vbExclamation},
    };
    for (const auto& c : cases) {
        // Emptied for each row, so the single box counted below belongs to this call.
        msgbox_script::clear();
        msgbox_script::pushAnswer(c.answerGiven);
        EXPECT_EQ(ErroreFile(c.error, "/dati/file.mdb"), c.expected) << c.error;
        ASSERT_EQ(msgbox_script::shown().size(), 1u);
        EXPECT_EQ(msgbox_script::shown()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(msgbox_script::shown()[0].buttons, c.buttons);
        EXPECT_EQ(msgbox_script::shown()[0].title, "Errori su  /dati/file.mdb");
    }

    msgbox_script::clear();
    msgbox_script::pushAnswer(vbCancel);
    EXPECT_EQ(ErroreFile(76, "C:\\dati\\sub\\file.mdb"), 2);
    ASSERT_EQ(msgbox_script::shown().size(), 1u);
    // For error 76 the title names the folder, without the file name and its separator, instead of
    // the whole path.
    EXPECT_EQ(msgbox_script::shown()[0].title, "Errori su  C:\\dati\\sub");
    EXPECT_EQ(msgbox_script::shown()[0].text, "Questo percorso non esiste.");

    msgbox_script::clear();
    // An error with no message of its own returns 3 and shows no box, so no answer is queued.
    EXPECT_EQ(ErroreFile(13, "x"), 3);
    EXPECT_TRUE(msgbox_script::shown().empty());
}

TEST(Files, PathHelpers)
{
    // The result keeps the last separator; a text without one comes back whole, only trimmed.
    EXPECT_EQ(PercorsoFinoAlSeparatore("  C:\\a\\b\\f.txt ", "\\"), "C:\\a\\b\\");
    EXPECT_EQ(PercorsoFinoAlSeparatore(" f.txt ", "\\"), "f.txt");
    QString p = "  /a/b/  ";
    // 0 takes the final separator off and 1 adds it when missing, never doubling it. The caller's
    // variable is only trimmed, so it keeps the separator that the result has lost.
    EXPECT_EQ(AggiustaSeparatoreFinale(p, 0, "/"), "/a/b");
    EXPECT_EQ(p, "/a/b/"); // trimmed in the caller's variable
    EXPECT_EQ(AggiustaSeparatoreFinale(QString("/a/b"), 1, "/"), "/a/b/");
    EXPECT_EQ(AggiustaSeparatoreFinale(QString("/a/b/"), 1, "/"), "/a/b/");
    // A blank path stays empty: adding the separator would turn it into the root folder.
    EXPECT_EQ(AggiustaSeparatoreFinale(QString("   "), 1, "/"), "");
}
