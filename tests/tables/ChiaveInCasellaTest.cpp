// The record editors of the mandate types and of the client tables on a
// book that holds one code in two shapes ("K" beside "K ", " J" beside
// "J"), each shape wider than the code box (one character for the types,
// three for the client tables). The row picked with F4 (a double click in
// the code table's list) and the row reached with the step button are
// shown with their key whole in the code box, and "&CONFERMA" after a
// change writes that row and only it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "app/Modali.h"
#include "app/ScelteCodici.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "platform/ui/MsgBox.h"
#include "support/DbPrincipale.h"
#include "support/Tasti.h"
#include "tables/ui/AggClTab.h"
#include "tables/ui/AggTpMan.h"

namespace vestra::test {
namespace {

struct ChiaveInCasella : DbPrincipaleFinestre {
    // The rows of the table, "[code]=description", sorted.
    static QStringList righe(const QString& tabella)
    {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT '[' || Codice || ']=' || Descrizione FROM %1").arg(tabella));
        while (q.next())
            r << q.value(0).toString();
        r.sort();
        return r;
    }
};

// F4 in the empty code box (the code table lists every row: a code typed
// there lists its plain shape alone), a double click on the row stored as
// `chiave`.
void scegliConF4(ModuloRecord* w, const QString& chiave)
{
    bool aperta = false;
    quandoApre<QDialog>(
        [&](QDialog* t) {
            auto* ricerca = t->findChild<QLineEdit*>(QStringLiteral("CodTab"));
            auto* lista = t->findChild<QListWidget*>(QStringLiteral("Lista"));
            ASSERT_TRUE(ricerca && lista) << "not the code table";
            ASSERT_TRUE(prova::finche([&] { return rigaDelCodice(t, chiave).second >= 0; })) << "not listed";
            ASSERT_TRUE(scegliCodice(t, chiave, true)) << "no longer listed";
        },
        &aperta, w);
    prova::tasto(w->Cod1(), Qt::Key_F4);
    EXPECT_TRUE(aperta) << "no code table";
    prova::calma();
}

TEST_F(ChiaveInCasella, TheTwinOpenedIsTheRowShownAndWritten)
{
    struct Editore {
        const char* tabella;
        const char* descrizione;   // its description box
        const char* semina;
        std::function<std::unique_ptr<ModuloRecord>()> apri;
        std::vector<std::array<const char*, 2>> aperti;   // key, its description
    };
    const Editore editori[] = {
        {"TabTipiMand", "Txt(1)",
         "INSERT INTO TabTipiMand (Codice, Descrizione, Tipo, Colonna) VALUES ('K', 'K PIANO', '1', 6),"
         " ('K ', 'K SPAZIO', '1', 6), (' J', 'J PRIMA', '1', 6), ('J', 'J PIANO', '1', 6)",
         [] { return std::make_unique<AggTpMan>(); },
         {{"K ", "K SPAZIO"}, {" J", "J PRIMA"}, {"K", "K PIANO"}}},
        {"TabCliRelazioni", "Btxt(1)",
         "INSERT INTO TabCliRelazioni (Codice, Descrizione) VALUES ('AMI', 'AMI PIANO'), ('AMI ', 'AMI SPAZIO'),"
         " (' PAR', 'PAR PRIMA'), ('PAR', 'PAR PIANO')",
         [] {
             statoCore().gsNomeTabella = QStringLiteral("TabCliRelazioni");
             return std::make_unique<AggClTab>();
         },
         {{"AMI ", "AMI SPAZIO"}, {" PAR", "PAR PRIMA"}, {"AMI", "AMI PIANO"}}},
    };
    for (const Editore& ed : editori)
    for (const auto& [chiave, propria] : ed.aperti)
    for (const bool conF4 : {true, false}) {
        const QString tabella = QString::fromLatin1(ed.tabella);
        const QString k = QString::fromLatin1(chiave);
        SCOPED_TRACE(std::string(ed.tabella) + " \"" + chiave + (conF4 ? "\", F4" : "\", step button"));
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1").arg(tabella)));
        ASSERT_TRUE(db().exec(QString::fromLatin1(ed.semina))) << db().lastError().toStdString();
        const QStringList prima = righe(tabella);
        msgbox_script::clear();
        std::unique_ptr<ModuloRecord> w = ed.apri();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(prova::attivata(w.get()));
        w->Cod1()->setFocus();
        prova::calma();
        auto* descrizione = w->findChild<QLineEdit*>(QString::fromLatin1(ed.descrizione));
        ASSERT_TRUE(descrizione);
        if (conF4) {
            ASSERT_NO_FATAL_FAILURE(scegliConF4(w.get(), k));
            EXPECT_EQ(w->Cod1()->text().toStdString(), chiave) << "not the row picked";
            prova::tab(w->Cod1());
        } else {
            // Step by step from the start, in key order, to the row.
            for (int passo = 0; passo < 5 && descrizione->text().trimmed() != QLatin1String(propria); ++passo)
                clic(w->Muoviti(0));
        }
        ASSERT_TRUE(prova::finche([&] { return descrizione->text().trimmed() == QLatin1String(propria); }))
            << descrizione->text().toStdString();
        EXPECT_EQ(w->Cod1()->text().toStdString(), chiave) << "the box does not hold the key shown";
        prova::riscrivi(descrizione, QStringLiteral("NUOVA"));
        clic(w->Cmdv(1));
        prova::calma();
        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << msgbox_script::shownTexts().join('|').toStdString();
        QStringList attese = prima;
        attese.replace(attese.indexOf(QLatin1Char('[') + k + QStringLiteral("]=") + QLatin1String(propria)),
                       QLatin1Char('[') + k + QStringLiteral("]=NUOVA"));
        attese.sort();
        EXPECT_EQ(righe(tabella).join(QLatin1Char('|')).toStdString(), attese.join(QLatin1Char('|')).toStdString());
    }
}

} // namespace
} // namespace vestra::test
