#include <gtest/gtest.h>

#include "platform/ui/CaselleCifra.h"
#include "platform/ui/EditFields.h"
#include "support/Tasti.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace vestra;

// The decimal columns: the main keyboard (whatever the separator), then the
// numeric keypad with "," and with "." as the separator.
TEST(UiKeyFilters, CharacterCodes)
{
    struct Case { int in; int cifre; int decimale; int tastierinoVirgola; int tastierinoPunto; int maiuscolo; };
    const Case cases[] = {
        {'5', '5', '5', '5', '5', '5'},
        {'-', 0, '-', '-', '-', '-'},
        {',', 0, ',', ',', '.', ','},
        {'.', 0, '.', ',', '.', '.'},
        {'a', 0, 0, 0, 0, 'A'},
        {'z', 0, 0, 0, 0, 'Z'},
        {'A', 0, 0, 0, 0, 'A'},
        {0xE0 /* a grave */, 0, 0, 0, 0, 0xC0},
        {0xE9 /* e acute */, 0, 0, 0, 0, 0xC9},
        {0xC8 /* E grave */, 0, 0, 0, 0, 0xC8},
        {0xDF /* sharp s: no capital of its own */, 0, 0, 0, 0, 0xDF},
        {0xB0 /* degree sign */, 0, 0, 0, 0, 0xB0},
        {' ', 0, 0, 0, 0, ' '},
        {8, 8, 8, 8, 8, 8},        // backspace
        {3, 3, 3, 3, 3, 3},        // Ctrl+C
        {18, 18, 18, 18, 18, 18},  // Ctrl+R
        {22, 22, 22, 22, 22, 22},  // Ctrl+V
        {24, 0, 0, 0, 0, 24},      // Ctrl+X
    };
    for (const auto& c : cases) {
        int k = c.in;
        EXPECT_EQ(SoloCifre(k), c.cifre) << c.in;
        EXPECT_EQ(k, c.cifre) << "changed in place " << c.in;
        for (const QChar sep : {QChar(','), QChar('.')}) {
            k = c.in;
            EXPECT_EQ(SoloNumeroDecimale(k, sep), c.decimale) << c.in;
        }
        k = c.in;
        EXPECT_EQ(SoloNumeroDecimale(k), c.decimale) << c.in;
        k = c.in;
        EXPECT_EQ(SoloNumeroDecimale(k, QChar(','), true), c.tastierinoVirgola) << c.in;
        k = c.in;
        EXPECT_EQ(SoloNumeroDecimale(k, QChar('.'), true), c.tastierinoPunto) << c.in;
        k = c.in;
        EXPECT_EQ(ConvertiMaiuscolo(k), c.maiuscolo) << c.in;
    }
}

// Typed into a decimal box, whatever the machine's locale: the main
// keyboard's point stays a point (the reader tells the thousands point from
// the decimal one), its comma a comma; the numeric keypad's decimal key,
// whichever character it types, gives the program's separator.
TEST(UiKeyFilters, TheKeypadDecimalKeyTypesTheProgramsSeparatorWhateverTheLocale)
{
    const QLocale prima;
    QLineEdit box;
    CampoEdit::installa(&box, TipoCampo::Decimale);
    // The digits before, the separator key, the digits after.
    const struct {
        const char* prima;
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        const char* dopo;
        const char* testo;
    } casi[] = {
        {"100", Qt::Key_Period, {}, "000", "100.000"},
        {"12", Qt::Key_Period, {}, "5", "12.5"},
        {"12", Qt::Key_Comma, {}, "5", "12,5"},
        {"12", Qt::Key_Period, Qt::KeypadModifier, "5", "12,5"},
        {"12", Qt::Key_Comma, Qt::KeypadModifier, "5", "12,5"},
    };
    for (const QLocale& l : {QLocale(QLocale::Italian, QLocale::Italy), QLocale::c(),
                             QLocale(QLocale::English, QLocale::UnitedStates)}) {
        QLocale::setDefault(l);
        for (const auto& c : casi) {
            box.clear();
            QTest::keyClicks(&box, QString::fromLatin1(c.prima));
            QTest::keyClick(&box, c.tasto, c.modificatori);
            QTest::keyClicks(&box, QString::fromLatin1(c.dopo));
            EXPECT_EQ(box.text().toStdString(), c.testo)
                << l.name().toStdString() << " " << c.prima << (c.modificatori ? " keypad " : " ") << char(c.tasto)
                << " " << c.dopo;
        }
    }
    QLocale::setDefault(prima);
}

namespace {

struct Finestra {
    QDialog w;
    QLineEdit* importo = new QLineEdit(&w);
    QLineEdit* codice = new QLineEdit(&w);
    QLineEdit* nome = new QLineEdit(&w);
    QLineEdit* sigla = new QLineEdit(&w);
    Finestra()
    {
        auto* l = new QVBoxLayout(&w);
        for (auto* e : {importo, codice, nome, sigla})
            l->addWidget(e);
        codice->setMaxLength(6);
        sigla->setMaxLength(5);
        w.show();
        w.activateWindow();
        EXPECT_TRUE(prova::attivata(&w));
    }
    QWidget* fuoco() const { return QApplication::focusWidget(); }
};

} // namespace

TEST(UiEditFields, TypingFiltersAndMovesOn)
{
    Finestra f;
    CampoEdit::Opzioni virgola;
    virgola.separatore = QChar(',');
    CampoEdit::installa(f.importo, TipoCampo::Decimale, virgola);
    CampoEdit::installa(f.codice, TipoCampo::Cifre);
    CampoEdit::installa(f.nome, TipoCampo::Maiuscolo);

    f.importo->setFocus();
    QTest::keyClicks(f.importo, "-1.5x,2");
    EXPECT_EQ(f.importo->text(), "-1.5,2");   // one key at a time: a second separator passes

    // Enter moves on, like Tab.
    QTest::keyClick(f.importo, Qt::Key_Return);
    EXPECT_EQ(f.fuoco(), f.codice);

    // Letters are dropped; the sixth digit moves on.
    QTest::keyClicks(f.codice, "12a345");
    EXPECT_EQ(f.codice->text(), "12345");
    EXPECT_EQ(f.fuoco(), f.codice);
    QTest::keyClick(f.codice, Qt::Key_6);
    EXPECT_EQ(f.codice->text(), "123456");
    EXPECT_EQ(f.fuoco(), f.nome);

    QTest::keyClicks(f.nome, "ab1");
    EXPECT_EQ(f.nome->text(), "AB1");
    // Accented letters too, typed over a selection and then at the cursor
    // (the key of the capital, with the letter's own text).
    const auto accentata = [&f](char16_t lettera) {
        const QChar c(lettera);
        QTest::sendKeyEvent(QTest::Click, f.nome, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    };
    f.nome->setSelection(1, 1);
    accentata(u'\u00E9');
    EXPECT_EQ(f.nome->text(), QStringLiteral("A\u00C91"));
    EXPECT_EQ(f.nome->cursorPosition(), 2);
    accentata(u'\u00E0');
    accentata(u'\u00E8');
    EXPECT_EQ(f.nome->text(), QStringLiteral("A\u00C9\u00C0\u00C81"));
    EXPECT_EQ(f.nome->cursorPosition(), 4);

    // The keypad's decimal key gives the separator of the other convention too.
    CampoEdit::Opzioni punto;
    punto.separatore = QChar('.');
    CampoEdit::installa(f.importo, TipoCampo::Decimale, punto);
    f.importo->clear();
    f.importo->setFocus();
    QTest::keyClick(f.importo, Qt::Key_3);
    QTest::keyClick(f.importo, Qt::Key_Comma, Qt::KeypadModifier);
    QTest::keyClicks(f.importo, "25");
    EXPECT_EQ(f.importo->text(), "3.25");
}

TEST(UiEditFields, PasteNeverMovesOn)
{
    Finestra f;
    CampoEdit::installa(f.codice, TipoCampo::Cifre);
    for (const QString& incolla : {QStringLiteral("123"), QStringLiteral("123456")}) {
        f.codice->clear();
        f.codice->setFocus();
        QApplication::clipboard()->setText(incolla);
        QTest::keyClick(f.codice, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.codice->text(), incolla);
        EXPECT_EQ(f.fuoco(), f.codice) << incolla.toStdString();
    }
    // Ctrl+X is discarded in a digits field, so the text stays.
    f.codice->selectAll();
    QTest::keyClick(f.codice, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.codice->text(), "123456");
}

// A text pasted into an upper-casing box (Ctrl+V, Shift+Ins) is upper-cased
// as the keys typed are, accented letters too, the cursor where the paste
// left it; a plain text box keeps what is pasted.
TEST(UiEditFields, APasteIntoAnUpperCasingBoxIsUpperCased)
{
    struct Caso {
        TipoCampo tipo;
        const char* prima;     // the box's text, the cursor at its end
        const char* incollato;  // UTF-8
        Qt::Key tasto;
        Qt::KeyboardModifier modificatore;
        const char* atteso;
    };
    const Caso casi[] = {
        {TipoCampo::Maiuscolo, "", "xpt", Qt::Key_V, Qt::ControlModifier, "XPT"},
        {TipoCampo::Maiuscolo, "A", "b\xc3\xa9", Qt::Key_Insert, Qt::ShiftModifier, "AB\xc3\x89"},
        {TipoCampo::Testo, "", "xpt", Qt::Key_V, Qt::ControlModifier, "xpt"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.incollato);
        Finestra f;
        CampoEdit::installa(f.codice, k.tipo);
        f.codice->setText(QString::fromUtf8(k.prima));
        f.codice->setFocus();
        f.codice->end(false);
        QApplication::clipboard()->setText(QString::fromUtf8(k.incollato));
        QTest::keyClick(f.codice, k.tasto, k.modificatore);
        EXPECT_EQ(f.codice->text(), QString::fromUtf8(k.atteso));
        EXPECT_EQ(f.codice->cursorPosition(), f.codice->text().size());
    }
}

TEST(UiEditFields, SelectionOnEntry)
{
    Finestra f;
    f.sigla->setText("12");
    f.nome->setText("ROSSI");
    QString entrato;
    for (auto* e : {f.sigla, f.nome}) {
        auto* c = CampoEdit::installa(e, TipoCampo::Testo);
        QObject::connect(c, &CampoEdit::entrato, [&entrato](QLineEdit*, const QString& t) { entrato = t; });
    }
    f.importo->setFocus();
    QTest::keyClick(f.importo, Qt::Key_Tab);
    QTest::keyClick(f.codice, Qt::Key_Tab);
    QTest::keyClick(f.nome, Qt::Key_Tab);     // into sigla (max length 5)
    QCoreApplication::processEvents();
    EXPECT_EQ(f.fuoco(), f.sigla);
    EXPECT_EQ(f.sigla->selectedText(), "12");
    EXPECT_EQ(entrato, "12");

    f.nome->setFocus(Qt::TabFocusReason);     // no maximum length: caret at the start
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.nome->hasSelectedText());
    EXPECT_EQ(f.nome->cursorPosition(), 0);
    EXPECT_EQ(entrato, "ROSSI");
}

TEST(UiEditFields, HighlightAndOtherKeysPassToAnApplicationFilter)
{
    struct ContaF5 : QObject {
        QObject* campo = nullptr;
        int n = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (o == campo && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5)
                ++n;
            return false;
        }
    } conta;
    Finestra f;
    CampoEdit::Opzioni o;
    o.evidenza = QColor(255, 255, 192);
    CampoEdit::installa(f.codice, TipoCampo::Cifre, o);
    const QColor normale = f.codice->palette().color(QPalette::Base);
    conta.campo = f.codice;
    qApp->installEventFilter(&conta);
    f.codice->setFocus();
    EXPECT_EQ(f.codice->palette().color(QPalette::Base), QColor(255, 255, 192));
    QTest::keyClick(f.codice, Qt::Key_F5);
    qApp->removeEventFilter(&conta);
    EXPECT_EQ(conta.n, 1);
    f.nome->setFocus();
    EXPECT_EQ(f.codice->palette().color(QPalette::Base), normale);
}

// A stored figure longer than its box is shown whole and read back as
// stored while the text stays; any change of the text makes it typed text.
TEST(UiEditFields, AStoredFigureIsShownWholeAndKeptUntilTheTextChanges)
{
    QLineEdit box;
    CampoEdit::installa(&box, TipoCampo::Decimale);
    box.setMaxLength(12);
    const double terzo = 1.0 / 3;
    MostraCifra(&box, terzo, QStringLiteral("0,333333333333333"));
    EXPECT_EQ(box.text(), QStringLiteral("0,333333333333333"));
    ASSERT_TRUE(CifraMostrata(&box).has_value());
    EXPECT_EQ(*CifraMostrata(&box), terzo);

    box.setFocus();
    box.end(false);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_FALSE(CifraMostrata(&box).has_value());
    QTest::keyClicks(&box, QStringLiteral("3"));   // the same text again, typed
    EXPECT_EQ(box.text(), QStringLiteral("0,333333333333333"));
    EXPECT_FALSE(CifraMostrata(&box).has_value());

    // The long text gone, the box's own limit is back: no more than twelve
    // characters are taken.
    box.selectAll();
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.maxLength(), 12);
    QTest::keyClicks(&box, QStringLiteral("1234567890123"));
    EXPECT_EQ(box.text(), QStringLiteral("123456789012"));

    // A figure that fits gives the box its own limit back.
    MostraCifra(&box, 5, QStringLiteral("5"));
    EXPECT_EQ(box.maxLength(), 12);
    EXPECT_EQ(CifraMostrata(&box).value_or(0), 5.0);
}

// A click into a box selects its text as Tab does, so the first key
// replaces it: a plain box whole, a box of CampoEdit by its own rule. A
// click in the box that already has the focus places the cursor, and so
// does a click after the program gave the focus "by mouse" with no click.
TEST(UiEditFields, AClickIntoABoxSelectsItsTextAsTab)
{
    installaSelezioneAlClic();
    Finestra f;
    CampoEdit::installa(f.codice, TipoCampo::Cifre);
    f.importo->setText(QStringLiteral("0"));
    f.codice->setText(QStringLiteral("1"));
    f.nome->setText(QStringLiteral("ROSSI"));
    auto allaFine = [](QLineEdit* e) { return QPoint(e->width() - 4, e->height() / 2); };
    const struct {
        QLineEdit* casella;
        const char* digitato;
        const char* atteso;
    } casi[] = {{f.importo, "100.000", "100.000"}, {f.codice, "32", "32"}, {f.nome, "BIANCHI", "BIANCHI"}};
    for (const auto& c : casi) {
        f.sigla->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(c.casella, Qt::LeftButton, {}, allaFine(c.casella));
        prova::finche([&] { return f.fuoco() == c.casella; });
        ASSERT_EQ(f.fuoco(), c.casella) << c.atteso;
        QTest::keyClicks(c.casella, QString::fromLatin1(c.digitato));
        EXPECT_EQ(c.casella->text().toStdString(), c.atteso);
    }

    // In the box already: the cursor goes where the click is.
    f.nome->selectAll();
    QTest::mouseClick(f.nome, Qt::LeftButton, {}, allaFine(f.nome));
    QTest::keyClicks(f.nome, QStringLiteral("X"));
    EXPECT_EQ(f.nome->text(), QStringLiteral("BIANCHIX"));

    f.nome->setText(QStringLiteral("ROSSI"));
    f.importo->setFocus(Qt::MouseFocusReason);
    prova::calma();
    QTest::mouseClick(f.importo, Qt::LeftButton, {}, allaFine(f.importo));
    QTest::keyClicks(f.importo, QStringLiteral("5"));
    EXPECT_EQ(f.importo->text(), QStringLiteral("100.0005"));
}

// A full figure box takes no more keys and keeps the focus; a full code box
// moves on, as before.
TEST(UiEditFields, AFullFigureBoxTakesNoMoreKeys)
{
    Finestra f;
    f.importo->setMaxLength(6);
    CasellaCifra(f.importo, {GenereCifra::Importo, SegnoCifra::Qualsiasi});
    f.nome->setMaxLength(6);
    CampoEdit::installa(f.nome, TipoCampo::Decimale);
    CampoEdit::installa(f.codice, TipoCampo::Cifre);
    // The window's own rule (a box without CampoEdit) and CampoEdit's.
    QObject::connect(f.importo, &QLineEdit::textChanged, f.importo, [&f] { AvanzaCampoPieno(f.importo); });
    for (QLineEdit* e : {f.importo, f.nome}) {
        e->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(e, QStringLiteral("123456789"));
        EXPECT_EQ(e->text(), QStringLiteral("123456")) << e->objectName().toStdString();
        EXPECT_EQ(f.fuoco(), e);
    }
    EXPECT_TRUE(f.codice->text().isEmpty()) << "keys spilt into the next box";
    f.codice->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(f.codice, QStringLiteral("1234567"));
    EXPECT_EQ(f.codice->text(), QStringLiteral("123456"));
    EXPECT_EQ(f.fuoco(), f.nome);

    // The box is read by its rule; a figure the window showed is its own.
    f.importo->setMaxLength(20);
    f.importo->setText(QStringLiteral("0100.000"));
    EXPECT_EQ(RifiutoCasella(f.importo), RifiutoCifra::Illeggibile);
    EXPECT_EQ(MessaggioCifra(f.importo, QStringLiteral("IMPORTO ERRATO")), QStringLiteral("IMPORTO ERRATO"));
    CasellaCifra(f.importo, {GenereCifra::Decimali, SegnoCifra::Positiva});
    f.importo->setText(QStringLiteral("12.345"));
    EXPECT_EQ(RifiutoCasella(f.importo), RifiutoCifra::UsareVirgola);
    EXPECT_EQ(MessaggioCifra(f.importo, QStringLiteral("INDICE ERRATO")), QString::fromLatin1(kMsgUsareVirgola));
    MostraCifra(f.importo, -2, QStringLiteral("-2"));
    EXPECT_EQ(RifiutoCasella(f.importo), RifiutoCifra::Nessuno);
    f.importo->setText(QStringLiteral("-2,5"));
    EXPECT_EQ(RifiutoCasella(f.importo), RifiutoCifra::Segno);
}
