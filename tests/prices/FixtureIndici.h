/*
 * Sets up, for each test, a database with categories, products and unit values, pins today's date
 * and turns on the scripted message boxes. Products and values go in as plain SQL, so the window
 * under test reads rows it did not write. A test adds any further rows first, then calls apri with
 * the mode it wants, and reads the result through the window's model. TearDown destroys the window
 * before the database is closed.
 */
#pragma once
// The unit-value window on a small book: five products (three in the euro,
// one in dollars, one security), a few values, and the window opened in
// either mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "core/Globals.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Connessioni.h"
#include "core/ui/Riprova.h"
#include "core/ui/MenuHooks.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Orologio.h"
#include "prices/StatoPrezzi.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloIndici.h"
#include "support/Attese.h"
#include "support/Libro.h"
#include "support/TestEnv.h"


namespace vestra::test {

class GesIndiciTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(env.valid());
        ASSERT_TRUE(env.start());
        ASSERT_TRUE(CreaDatabaseMancanti());
        // Opens the database only when the shared state says it is not open yet; the inserts below
        // need it open.
        if (!statoCore().gfDbDatiAperto)
            ApriDataBase(nullptr);
        ASSERT_TRUE(Database::current().isOpen());
        msgbox_script::enable();
        msgbox_script::clear();
        // Later than the dated values of E1 and U1 below, the last of which is 15 March.
        fissaOggi(QDate(2025, 3, 20));
        esegui("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('FON', 'N'), ('TIT', 'T')");
        // E2 goes in before E1 but has the higher position (2 against 1), so insertion order and
        // position order differ.
        prodotto("E2", "EUR", "FON", 2);
        prodotto("E1", "EUR", "FON", 1);
        prodotto("E3", "EUR", "FON", 999999999);
        prodotto("U1", "USD", "FON", 4);
        prodotto("T1", "EUR", "TIT", 1);
        valore("E1", d(3, 3, 2025), 10);
        valore("E1", d(14, 3, 2025), 12);
        // The row's currency, GBP, differs from the product's own, USD.
        valore("U1", d(15, 3, 2025), 7, "GBP");
        valore("T1", 109574, 101);
    }
    void TearDown() override
    {
        w.reset();
        fissaOggi(QDate());
        msgbox_script::clear();
        msgbox_script::enable(false);
        ChiudiDataBase();
    }
    static void esegui(const char* sql, const QVariantList& binds = {})
    {
        // ASSERT_TRUE leaves by a bare return, so this helper must stay void.
        ASSERT_TRUE(db().exec(QString::fromUtf8(sql), binds)) << sql << ": " << db().lastError().toStdString();
    }
    static void prodotto(const char* codice, const char* moneta, const char* categoria, double posizione)
    {
        esegui("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria) VALUES (?, ?, ?, 0, ?)",
               {QString::fromLatin1(codice), QStringLiteral("PRODOTTO ") + QString::fromLatin1(codice),
                QString::fromLatin1(moneta), QString::fromLatin1(categoria)});
        // The position is kept in Indici, as the IndValore of a row with IndData 2. E1 therefore
        // has three rows there: this one and its two values.
        esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES (?, 2, ?, ?, 0)",
               {QString::fromLatin1(codice), posizione, QString::fromLatin1(moneta)});
    }
    static void valore(const char* codice, int giorno, double v, const char* moneta = "EUR")
    {
        // The same figure fills both IndValoreMon and IndValore.
        esegui("INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore, IndMoneta) VALUES (?, ?, ?, ?, ?)",
               {QString::fromLatin1(codice), giorno, v, v, QString::fromLatin1(moneta)});
    }
    void apri(int chiamante)
    {
        w = std::make_unique<GesIndici>(chiamante);
        ASSERT_TRUE(w->tabellaAperta());
        w->show();
        ASSERT_TRUE(prova::esposta(w.get()));
        // Runs the events still queued by the showing before the test goes on.
        QCoreApplication::processEvents();
    }
    QStringList codici() const
    {
        QStringList c;
        for (const RigaIndice& r : w->modello()->righe())
            c << r.codice;
        return c;
    }
    QString cella(int riga, int colonna) const { return w->modello()->testo(riga, colonna); }
    // Types a date into the three fields of the date in hand and leaves it.
    void scriviData(const QString& g, const QString& m, const QString& a)
    {
        w->Txt(1)->setFocus();
        // Lets the focus change be handled before the texts are replaced.
        QCoreApplication::processEvents();
        w->Txt(1)->setText(g);
        w->Txt(2)->setText(m);
        w->Txt(3)->setText(a);
    }

    TestEnv env;
    std::unique_ptr<GesIndici> w;
};

} // namespace vestra::test
