// The network edition's client editor (GesCliB, the empty book's and the
// demo's settings) saves a stored client read from its code box: "Gestione
// Cliente" from the main frame, "Varie..." > "Gestione Anagrafica" with the
// check's code box empty, the client's code typed in the editor's code box,
// a box and a visit month changed, "&CONFERMA" by click or by Alt+C. The
// visit month planned is then listed among the periodic visits.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "agenda/ui/EleAppun.h"
#include "platform/ui/Griglia.h"
#include "agenda/ui/ElencoAzioni.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "clients/ui/GesCli.h"
#include "core/Sessione.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"

namespace vestra::test {
namespace {

// The network edition's boxes: the telephone and December's visit month.
constexpr int kTelefono = 12;
constexpr int kDicembre = 50;

class AnagraficaRete : public ProgrammaProva {
protected:
    static QVariant colonna(int cliente, const char* nome)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Clienti WHERE CliCodice = ?").arg(QLatin1String(nome)),
                           {cliente});
    }

    // The road, for `cliente`, the telephone typed and (`mese`) December
    // planned with the first intervention of the catalogue; true when the
    // editor opened.
    bool salvaDalCodice(int cliente, const QString& telefono, bool perAltC, bool mese = true)
    {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Gestione Cliente")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(1));
        if (!ck) {
            ADD_FAILURE() << "no check screen";
            return false;
        }
        EXPECT_TRUE(ck->Txt(1)->text().trimmed().isEmpty());
        bool aperta = false;
        quandoApre<GesCli>(
            [&](GesCli* w) {
                EXPECT_EQ(w->objectName(), QStringLiteral("GesCliB"));
                auto* codice = qobject_cast<QLineEdit*>(w->Txt(0));
                ASSERT_NE(codice, nullptr);
                ASSERT_TRUE(codice->isEnabled()) << "the editor is not on a new client";
                prova::scrivi(codice, QString::number(cliente));
                prova::tab(codice);
                ASSERT_TRUE(prova::finche([w] { return w->CmdI(0)->isVisible(); }))
                    << msgbox_script::shownTexts().join('|').toStdString();
                EXPECT_EQ(w->CmdI(0)->text(), QStringLiteral("&CONFERMA"));
                EXPECT_EQ(w->myModo(), 2);

                prova::scrivi(w->Txt(kTelefono), telefono);
                prova::tab(w->Txt(kTelefono));
                // December's box: its reasons open; a double click on the
                // catalogue's first intervention, then its "&CONFERMA".
                if (mese) {
                    bool motivi = false;
                    quandoApre<InsAssis>(
                        [](InsAssis* m) {
                            QTableView* catalogo = m->TDBGrid2();
                            ASSERT_GT(catalogo->model()->rowCount(), 0);
                            const QModelIndex primo = catalogo->model()->index(0, ModelloAzioni::Codice);
                            doppioClic(catalogo->viewport(), catalogo->visualRect(primo).center());
                            ASSERT_TRUE(prova::finche([m] { return m->scelti()->rowCount() > 0; }));
                            premi(m, QStringLiteral("&CONFERMA"));
                        },
                        &motivi);
                    clic(w->Txt(kDicembre));
                    ASSERT_TRUE(prova::finche([&] { return motivi && QApplication::activeModalWidget() == w; }));
                    EXPECT_TRUE(w->meseProgrammato(12));
                }

                msgbox_script::clear();
                if (perAltC)
                    prova::altC(w->Txt(kTelefono), w->CmdI(0));
                else
                    clic(w->CmdI(0));
                prova::calma();
                EXPECT_EQ(colonna(cliente, "CliTelefono").toString().trimmed(), telefono)
                    << msgbox_script::shownTexts().join('|').toStdString();
                if (QPushButton* b = pulsante(w, QStringLiteral("&USCITA")))
                    clic(b);
                else
                    w->close();
            },
            &aperta);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica")});
        prova::calma();
        EXPECT_TRUE(aperta) << "no client editor from the check";
        return aperta;
    }

    // The appointments of `cliente` from the check ("Varie..." > "Imposta
    // Appuntamento"): the actions listed in December.
    QStringList periodiciDiDicembre(int cliente)
    {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        if (!ck) {
            ADD_FAILURE() << "no check screen";
            return {};
        }
        prova::scrivi(ck->Txt(1), QString::number(cliente));
        prova::tab(ck->Txt(1));
        prova::finche([ck, cliente] { return ck->clienteCorrente() == cliente; });
        QStringList elencati;
        bool aperta = false;
        quandoApre<EleAppun>(
            [&](EleAppun* app) {
                // The periodic visits ticked, December's month picked.
                auto* periodiche = app->findChild<QCheckBox*>(QStringLiteral("chkQuali(0)"));
                ASSERT_NE(periodiche, nullptr);
                if (!periodiche->isChecked())
                    clic(periodiche);
                prova::calma();
                // The strip opens on the whole year: a click on a month
                // that is picked with others leaves none picked, a second
                // one picks it alone.
                QLabel* dicembre = nullptr;
                for (int k = 1; k <= 12; ++k)
                    if (auto* mese = app->findChild<QLabel*>(QStringLiteral("lbMese(%1)").arg(k));
                        mese && mese->text().startsWith(QLatin1String("DIC")))
                        dicembre = mese;
                ASSERT_NE(dicembre, nullptr);
                for (int volte = 0; volte < 2 && app->Txt(2)->text().trimmed() != QLatin1String("12"); ++volte) {
                    clic(dicembre);
                    prova::calma();
                }
                EXPECT_EQ(app->Txt(2)->text().trimmed(), QStringLiteral("12"));
                EXPECT_EQ(app->Txt(5)->text().trimmed(), QStringLiteral("12"));
                QAbstractItemModel* m = app->TDBGrid1()->model();
                for (int r = 0; r < m->rowCount(); ++r) {
                    QStringList riga;
                    for (int c = 0; c < m->columnCount(); ++c)
                        riga << m->index(r, c).data().toString().trimmed();
                    elencati << riga.join(QLatin1Char('|'));
                }
                esci(app);
            },
            &aperta);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
        prova::calma();
        EXPECT_TRUE(aperta) << "no appointments from the check";
        return elencati;
    }
};

TEST_F(AnagraficaRete, AStoredClientReadFromItsCodeBoxIsSavedWithItsVisitMonth)
{
    struct Caso {
        int cliente;
        const char* telefono;
        bool perAltC;
    } casi[] = {{1, "0612345", false}, {2, "0698765", true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.perAltC ? "Alt+C" : "click");
        // The second time on the program started again, after the windows
        // of the first were opened and closed.
        if (c.perAltC) {
            ASSERT_NO_FATAL_FAILURE(riavvia());
        }
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET CliVisite = '             ' WHERE CliCodice = ?"),
                              {c.cliente}));
        const QString nome = colonna(c.cliente, "CliRagsoc").toString();
        ASSERT_TRUE(salvaDalCodice(c.cliente, QString::fromLatin1(c.telefono), c.perAltC));
        EXPECT_EQ(colonna(c.cliente, "CliTelefono").toString().trimmed(), QString::fromLatin1(c.telefono));
        EXPECT_EQ(colonna(c.cliente, "CliVisite").toString().left(12), QString(11, QLatin1Char(' ')) + QLatin1Char('S'));
        EXPECT_EQ(colonna(c.cliente, "CliRagsoc").toString(), nome) << "another box changed";
        const QStringList elencati = periodiciDiDicembre(c.cliente);
        // His periodic visit of December, by the intervention planned.
        const QStringList dicembre = elencati.filter(QStringLiteral("|01/12/2025|"));
        EXPECT_EQ(dicembre.size(), 1) << elencati.join('\n').toStdString();
        EXPECT_EQ(dicembre.value(0).section(QLatin1Char('|'), 3, 3), QString::number(c.cliente))
            << elencati.join('\n').toStdString();
        EXPECT_TRUE(dicembre.value(0).contains(QLatin1Char('|') + QString::fromLatin1(c.telefono) + QLatin1Char('|')))
            << elencati.join('\n').toStdString();
    }
}

// On an empty book of one's own: a client made in the editor, then read
// again from its code box and saved. The empty book has no intervention to
// plan a visit month with, so only a box changes.
class AnagraficaReteLibroVuoto : public AnagraficaRete {
protected:
    AnagraficaReteLibroVuoto() { m_conLibro = false; }
};

TEST_F(AnagraficaReteLibroVuoto, AClientMadeThenReadFromItsCodeBoxIsSaved)
{
    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Gestione Cliente")});
    auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(1));
    ASSERT_NE(ck, nullptr);
    bool aperta = false;
    quandoApre<GesCli>(
        [](GesCli* w) {
            prova::tab(w->Txt(0));
            EXPECT_EQ(w->CmdI(0)->text(), QStringLiteral("&INSERISCI"));
            prova::scrivi(w->Txt(3), QStringLiteral("ROSSI MARIO"));
            premi(w, w->CmdI(0)->text());
            premi(w, QStringLiteral("&USCITA"));
        },
        &aperta);
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica")});
    prova::calma();
    ASSERT_TRUE(aperta);
    const int cliente =
        db().scalar(QStringLiteral("SELECT CliCodice FROM Clienti WHERE TRIM(CliRagsoc) = 'ROSSI MARIO'")).toInt();
    ASSERT_GT(cliente, 0) << msgbox_script::shownTexts().join('|').toStdString();
    for (bool perAltC : {false, true}) {
        SCOPED_TRACE(perAltC ? "Alt+C" : "click");
        const QString telefono = perAltC ? QStringLiteral("0655555") : QStringLiteral("0612345");
        ASSERT_NO_FATAL_FAILURE(riavvia());
        ASSERT_TRUE(salvaDalCodice(cliente, telefono, perAltC, false));
        EXPECT_EQ(colonna(cliente, "CliTelefono").toString().trimmed(), telefono);
        EXPECT_EQ(colonna(cliente, "CliRagsoc").toString().trimmed(), QStringLiteral("ROSSI MARIO"));
    }
}

} // namespace
} // namespace vestra::test
