// Alt with a letter is a command or nothing in every box: a letter no
// button of the window owns types nothing into the box in hand (a line
// edit, a list, a grid's cell being typed), with or without Shift, with its
// text selected or not; a letter a button owns runs that button and types
// nothing either. AltGr still types, whether it comes as Alt+Ctrl or as the
// group switch.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "clients/ui/GesCli.h"
#include "core/Sessione.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/products/ui/ModelloRipartizione.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "support/Tasti.h"

namespace vestra::test {
namespace {

class TastiAlt : public ProgrammaProva {
protected:
    static QVariant valore(const QString& sql, const QVariantList& p = {}) { return db().scalar(sql, p); }

    // The visible, enabled button or label of `finestra` whose access key
    // is Alt+`lettera`.
    static QWidget* padrone(QWidget* finestra, QChar lettera)
    {
        const QKeySequence cercata(Qt::ALT | Qt::Key(Qt::Key_A + (lettera.toUpper().unicode() - 'A')));
        for (QWidget* w : finestra->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled() || w->window() != finestra)
                continue;
            QString testo;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                testo = b->text();
            else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
                testo = l->text();
            if (!testo.isEmpty() && QKeySequence::mnemonic(testo) == cercata)
                return w;
        }
        return nullptr;
    }

    // Letters no access key of `finestra` owns, from those given.
    static QString libere(QWidget* finestra, const QString& lettere)
    {
        QString r;
        for (const QChar c : lettere)
            if (!padrone(finestra, c))
                r += c;
        return r;
    }

    static Qt::Key tastoDi(QChar lettera) { return Qt::Key(Qt::Key_A + (lettera.toUpper().unicode() - 'A')); }

    // What the box shows: a line edit's text, a list's entry.
    static QString mostrato(QWidget* box)
    {
        if (auto* e = qobject_cast<QLineEdit*>(box))
            return e->text();
        if (auto* c = qobject_cast<QComboBox*>(box))
            return c->currentText();
        return QString();
    }

    // Alt with each free letter, with and without Shift, into the box in
    // hand, its text selected and not: nothing typed, the box keeps the
    // focus, no message.
    void nienteDigitato(QWidget* box, const QString& lettere)
    {
        ASSERT_TRUE(box->hasFocus()) << "the box is not in hand";
        ASSERT_FALSE(lettere.isEmpty()) << "no free letter";
        msgbox_script::clear();
        const QString prima = mostrato(box);
        for (const QChar c : lettere) {
            for (const Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::AltModifier),
                                                   Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier)}) {
                for (bool selezionato : {false, true}) {
                    SCOPED_TRACE(std::string("Alt+") + ((m & Qt::ShiftModifier) ? "Shift+" : "")
                                 + QString(c).toStdString() + (selezionato ? ", text selected" : ""));
                    if (auto* e = qobject_cast<QLineEdit*>(box)) {
                        if (selezionato)
                            e->selectAll();
                        else
                            e->end(false);
                    }
                    QTest::keyClick(box, tastoDi(c), m);
                    prova::calma();
                    EXPECT_EQ(mostrato(box), prima);
                    EXPECT_TRUE(box->hasFocus());
                }
            }
        }
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
    }

    // AltGr typing '@' as Alt+Ctrl and '€' as the group switch, at the end
    // of the box's text: both typed, then taken away again.
    static void altGrScrive(QLineEdit* box)
    {
        const QString prima = box->text();
        box->end(false);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_At, QStringLiteral("@"), Qt::AltModifier | Qt::ControlModifier);
        prova::calma();
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_E, QString(QChar(0x20AC)), Qt::GroupSwitchModifier);
        prova::calma();
        EXPECT_EQ(box->text(), prima + QStringLiteral("@") + QChar(0x20AC));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_Backspace);
        prova::calma();
        EXPECT_EQ(box->text(), prima);
    }

    // The product editor on the book's first product, shown.
    GesProd* editoreProdotto()
    {
        const QString codice = valore(QStringLiteral("SELECT MIN(Codice) FROM TabProdotti")).toString();
        db().exec(QStringLiteral("DELETE FROM TabMultiPartner WHERE MpProdotto = ?"), {codice});
        db().exec(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale)"
                                 " SELECT ?, Codice, 50 FROM TabCategorie ORDER BY Codice LIMIT 2"),
                  {codice});
        m_prodotto = codice;
        auto* w = new GesProd(&frame());
        ParametriGesProd par;
        par.plCodProd = codice;
        w->Carica(par);
        w->show();
        QApplication::setActiveWindow(w);
        prova::calma();
        return w;
    }
    QString m_prodotto;
};

// The product editor: its description typed "FONDO EURO", Alt with letters
// no button owns and AltGr's letters, then Alt+C ("&CONFERMA"): the
// description stored as the box shows it.
TEST_F(TastiAlt, TheProductDescriptionTakesNoLetterFromAnAltKey)
{
    QPointer<GesProd> w = editoreProdotto();
    auto* descrizione = w->findChild<QLineEdit*>(QStringLiteral("Des2"));
    ASSERT_NE(descrizione, nullptr);
    prova::riscrivi(descrizione, QStringLiteral("FONDO EURO"));
    ASSERT_EQ(descrizione->text(), QStringLiteral("FONDO EURO"));
    ASSERT_EQ(padrone(w, QLatin1Char('Q')), nullptr);
    ASSERT_EQ(padrone(w, QLatin1Char('X')), nullptr);
    nienteDigitato(descrizione, libere(w, QStringLiteral("QXZKJWY")));
    altGrScrive(descrizione);
    // Alt+C belongs to "&CONFERMA": it confirms, and types nothing.
    auto* conferma = qobject_cast<QAbstractButton*>(padrone(w, QLatin1Char('C')));
    ASSERT_NE(conferma, nullptr);
    ASSERT_EQ(conferma->text(), QStringLiteral("&CONFERMA"));
    QSignalSpy premuto(conferma, &QAbstractButton::clicked);
    prova::altC(descrizione, conferma);
    EXPECT_EQ(premuto.count(), 1);
    EXPECT_EQ(valore(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = ?"), {m_prodotto})
                  .toString()
                  .trimmed(),
              QStringLiteral("FONDO EURO"))
        << msgbox_script::shownTexts().join('|').toStdString();
    delete w.data();
}

// The product editor's lists and the cell of its split being typed: an
// Alt key neither moves a list to an entry of its letter nor types into
// the cell.
TEST_F(TastiAlt, AListAndAGridCellTakeNoLetterFromAnAltKey)
{
    QPointer<GesProd> w = editoreProdotto();
    // The category list, on an entry; the letters of the others.
    auto* categoria = w->findChild<QComboBox*>(QStringLiteral("cmbCateg"));
    ASSERT_NE(categoria, nullptr);
    ASSERT_TRUE(prova::raggiungibile(categoria));
    ASSERT_GT(categoria->count(), 1);
    categoria->setFocus(Qt::TabFocusReason);
    prova::finche([categoria] { return categoria->hasFocus(); });
    QString iniziali;
    for (int i = 0; i < categoria->count(); ++i) {
        const QString voce = categoria->itemText(i).trimmed();
        const QChar c = voce.isEmpty() ? QChar() : voce.at(0).toUpper();
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z') && i != categoria->currentIndex() && !iniziali.contains(c))
            iniziali += c;
    }
    const QString lettereLista = libere(w, iniziali);
    ASSERT_FALSE(lettereLista.isEmpty()) << "every other entry's letter is an access key";
    nienteDigitato(categoria, lettereLista);

    // The split's percentage cell, opened by a digit typed on it.
    auto* griglia = w->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1"));
    ASSERT_NE(griglia, nullptr);
    ASSERT_GT(griglia->model()->rowCount(), 0);
    const QModelIndex cella = griglia->model()->index(0, ModelloRipartizione::ColPercentuale);
    clic(griglia->viewport(), griglia->visualRect(cella).center());
    prova::calma();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    prova::calma();
    auto* editore = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editore, nullptr) << "no cell being typed";
    ASSERT_TRUE(griglia->viewport()->isAncestorOf(editore));
    EXPECT_EQ(editore->text(), QStringLiteral("4"));
    nienteDigitato(editore, libere(w, QStringLiteral("QXZKJWY")));
    QTest::keyClick(editore, Qt::Key_Escape);
    prova::calma();
    delete w.data();
}

// The client editor from the main frame ("Funzioni" > "Gestione Cliente",
// "Varie..." > "Gestione Anagrafica"), on a new client ("INSERIMENTO
// ANAGRAFICHE"): its "Cod. Fiscale" takes no letter from Alt+C (the
// confirm is "&INSERISCI" there) nor from other free letters; AltGr types
// into the name; Alt+A runs "&ANNULLA".
TEST_F(TastiAlt, TheClientEditorsTaxCodeTakesNoLetterFromAnAltKey)
{
    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Gestione Cliente")});
    auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(1));
    ASSERT_NE(ck, nullptr) << "no check screen";
    bool aperta = false;
    quandoApre<GesCli>(
        [&](GesCli* w) {
            prova::tab(w->Txt(0));
            ASSERT_TRUE(prova::finche([w] { return w->windowTitle() == QStringLiteral("INSERIMENTO ANAGRAFICHE"); }))
                << w->windowTitle().toStdString();
            EXPECT_EQ(padrone(w, QLatin1Char('C')), nullptr) << "Alt+C owned in the insert";
            auto* fiscale = qobject_cast<QLineEdit*>(w->Txt(1));
            ASSERT_NE(fiscale, nullptr);
            prova::riscrivi(fiscale, QStringLiteral("RSSMRA"));
            ASSERT_EQ(fiscale->text(), QStringLiteral("RSSMRA"));
            nienteDigitato(fiscale, libere(w, QStringLiteral("CQXZKJWY")));
            auto* nome = qobject_cast<QLineEdit*>(w->Txt(3));
            ASSERT_NE(nome, nullptr);
            // The tax code taken away (a short one is refused on leaving).
            fiscale->selectAll();
            QTest::keyClick(fiscale, Qt::Key_Delete);
            prova::riscrivi(nome, QStringLiteral("ZETA ALTGR"));
            altGrScrive(nome);
            nienteDigitato(nome, libere(w, QStringLiteral("CQXZKJWY")));
            // Alt+A is "&ANNULLA": the insert is left, the form empty.
            auto* annulla = qobject_cast<QAbstractButton*>(padrone(w, QLatin1Char('A')));
            ASSERT_NE(annulla, nullptr);
            EXPECT_EQ(annulla->text(), QStringLiteral("&ANNULLA"));
            QSignalSpy premuto(annulla, &QAbstractButton::clicked);
            QTest::keyClick(nome, Qt::Key_A, Qt::AltModifier);
            prova::finche([&] { return premuto.count() == 1 && w->Txt(0)->isEnabled(); });
            EXPECT_TRUE(nome->text().isEmpty());
            premi(w, QStringLiteral("&USCITA"));
        },
        &aperta);
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica")});
    prova::calma();
    EXPECT_TRUE(aperta) << "no client editor from the check";
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE CliRagsoc LIKE 'ZETA%'")).toInt(), 0);
}

} // namespace
} // namespace vestra::test
