// A book that holds codes in two shapes (interventions "VIS" beside "VIS "
// and " CALLS", relations "Z" beside "Z "), walked from the main frame: the
// row a look-up hands back is the row the window then uses.
// The client search lists the clients holding the intervention or the map
// code picked, in the shapes that name it; the interventions editor steps
// through every row in key order, its search lists a code stored with a
// blank before it and its code box completes a prefix to the row stored.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/LibroNuovo.h"
#include "app/ScelteCodici.h"
#include "services/ui/GesTabX.h"
#include "tables/ui/GesTabel.h"

namespace vestra::test {
namespace {

class ChiaviDelleScelte : public LibroNuovo {
protected:
    // The entry of the drop-down list whose data is `chiave`, chosen with
    // the keyboard.
    // The client search from the check (F4 in its code box): `passo` runs
    // there, then the search is left.
    static void nellaRicercaClienti(CkPersCl* ck, const std::function<void(ChkCli*)>& passo)
    {
        bool aperta = false;
        quandoApre<ChkCli>(
            [&](ChkCli* w) {
                passo(w);
                w->reject();
            },
            &aperta);
        clic(ck->Txt(1));
        prova::tasto(ck->Txt(1), Qt::Key_F4);
        EXPECT_TRUE(aperta) << "no client search from the check";
    }
    // The codes of the clients the client search lists, sorted.
    static QList<int> clientiElencati(ChkCli* w)
    {
        QList<int> r;
        for (int i = 0; i < w->modello()->rowCount(); ++i)
            if (const ClienteTrovato* k = w->modello()->cliente(i))
                r << k->codice;
        std::sort(r.begin(), r.end());
        return r;
    }
    static void scegliDato(QComboBox* c, const QString& chiave)
    {
        ASSERT_NE(c, nullptr);
        clic(c);
        if (QWidget* p = QApplication::activePopupWidget())
            prova::tasto(p, Qt::Key_Escape);
        for (int i = 0; i < c->count() && c->currentData().toString() != chiave; ++i)
            prova::tasto(c, Qt::Key_Down);
        if (c->currentData().toString() != chiave)
            for (int i = 0; i < c->count() && c->currentData().toString() != chiave; ++i)
                prova::tasto(c, Qt::Key_Up);
        ASSERT_EQ(c->currentData().toString().toStdString(), chiave.toStdString());
    }
};

TEST_F(ChiaviDelleScelte, TheClientSearchListsTheHoldersOfTheInterventionPicked)
{
    guardia();
    // 'VIS ' and 'VIS' in the catalogue; a client holds each, one holds
    // ' VIS' (no row of its own: the plain shape's), one only a deleted row.
    for (const char* sql :
        { "INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('VIS ', 'VISITA SPAZIO', 0),"
          " ('VIS', 'VISITA', 0)",
            "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (901, 'CON VIS SPAZIO'), (902, 'CON VIS'),"
            " (903, 'CON SPAZIO VIS'), (904, 'CON VIS CANCELLATA')",
            "INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (901, 'VIS ', ' '), (902, 'VIS', ' '),"
            " (903, ' VIS', ' '), (904, 'VIS ', 'S')" })
        ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql;
    riavvia();
    guardia();

    struct Caso {
        const char* chiave;
        QList<int> clienti;
    };
    const Caso casi[] = { { "VIS ", { 901 } }, { "VIS", { 902, 903 } } };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    nellaRicercaClienti(ck, [&](ChkCli* w) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string("[") + c.chiave + "]");
            ASSERT_NO_FATAL_FAILURE(scegliDato(w->cmbAzioni(), QString::fromLatin1(c.chiave)));
            prova::calma();
            EXPECT_EQ(clientiElencati(w), c.clienti);
        }
    });
}

// The client search's map codes (here "Relazioni"): a row picked from the
// code table by F4 lists the clients holding that row, in the shapes that
// name it, and not its twin's (a longer code that begins with it is listed
// still); a twin picked over its plain shape, which the box shows alike,
// searches again. A code typed that names no row is the start of the
// clients' code.
TEST_F(ChiaviDelleScelte, TheClientSearchListsTheHoldersOfTheMapCodePicked)
{
    guardia();
    for (const char* sql :
        { "INSERT INTO TabCliRelazioni (Codice, Descrizione) VALUES ('Z ', 'ZETA SPAZIO'), ('Z', 'ZETA')",
            "INSERT INTO Clienti (CliCodice, CliRagsoc, CliRelazione) VALUES (901, 'CON Z SPAZIO', 'Z '),"
            " (902, 'CON Z', 'Z'), (903, 'CON SPAZIO Z', ' Z'), (904, 'CON ZA', 'ZA'), (905, 'SENZA', "
            "NULL)" })
        ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql;
    riavvia();
    guardia();

    struct Passo {
        const char* forma; // picked by F4 (its stored key), else typed
        bool scelto;
        QList<int> clienti;
    };
    const Passo passi[] = {
        { "Z ", true, { 901, 904 } },
        { "Z", true, { 902, 903, 904 } },
        { "ZA", false, { 904 } },
        { "Z ", true, { 901, 904 } },
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    nellaRicercaClienti(ck, [&](ChkCli* w) {
        QLineEdit* box = w->Btxt(10);
        for (const Passo& p : passi) {
            SCOPED_TRACE(std::string(p.scelto ? "picked [" : "typed [") + p.forma + "]");
            const QString forma = QString::fromLatin1(p.forma);
            if (p.scelto) {
                bool tabella = false;
                quandoApre<GesTabel>(
                    [&](GesTabel* t) {
                        EXPECT_TRUE(scegliCodice(t, forma, true)) << "not listed";
                        if (t->isVisible())
                            t->reject();
                    },
                    &tabella, w);
                clic(box);
                prova::tasto(box, Qt::Key_F4);
                EXPECT_TRUE(prova::finche([&] { return tabella; })) << "no code table from the box";
                prova::calma();
                EXPECT_EQ(box->text().toStdString(), p.forma);
            } else {
                prova::riscrivi(box, forma);
            }
            prova::tab(box);
            prova::calma();
            EXPECT_EQ(clientiElencati(w), p.clienti);
        }
    });
}

TEST_F(ChiaviDelleScelte, TheInterventionsEditorStepsThroughEveryRowAndListsEachShape)
{
    guardia();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES"
                                         " (' CALLS', 'CHIAMATE PRIMA', 0), ('CX', 'CX PIANO', 0),"
                                         " ('VIS', 'VISITA', 0), ('VIS ', 'VISITA SPAZIO', 0)")));
    riavvia();
    guardia();
    QStringList ordine;
    {
        auto q = db().query(QStringLiteral("SELECT TbaCodice FROM TabAzioni ORDER BY TbaCodice"));
        while (q.next())
            ordine << "[" + q.value(0).toString() + "]";
    }
    QStringList indietro = ordine;
    std::reverse(indietro.begin(), indietro.end());

    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();
    int editori = 0;
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        negliAppuntamenti(sit, [&](QDialog* a) {
            negliInterventi(a, [&](AggAzion* e) {
                ++editori;
                // "+" from the empty box to the last row, then "-" back:
                // each row once, in key order.
                const auto passi = [&](const char* freccia) {
                    QStringList visti;
                    for (int i = 0; i < ordine.size() + 2; ++i) {
                        clic(e->findChild<QPushButton*>(QString::fromLatin1(freccia)));
                        prova::calma();
                        const QString k = "[" + e->Cod1()->text() + "]";
                        if (!visti.isEmpty() && visti.last() == k)
                            break;
                        visti << k;
                    }
                    return visti;
                };
                EXPECT_EQ(passi("Muoviti(0)").join(QLatin1Char('|')).toStdString(),
                    ordine.join(QLatin1Char('|')).toStdString());
                EXPECT_EQ(passi("Muoviti(1)").join(QLatin1Char('|')).toStdString(),
                    indietro.mid(1).join(QLatin1Char('|')).toStdString());

                // The search from the code box: "C" lists " CALLS" and "CX";
                // " CALLS" picked is the row shown.
                premi(e, QStringLiteral("&ANNULLA"));
                ASSERT_TRUE(prova::finche([e] { return e->Cod1()->isEnabled(); }))
                    << "not back to the search";
                prova::riscrivi(e->Cod1(), QStringLiteral("C"));
                bool ricerca = false;
                quandoApre<GesTabX>(
                    [&](GesTabX* t) {
                        auto* lista = t->findChild<QListWidget*>(QStringLiteral("Lista"));
                        ASSERT_NE(lista, nullptr);
                        QStringList elencati;
                        int riga = -1;
                        for (int r = 0; r < lista->count(); ++r) {
                            const QString k = lista->item(r)->data(Qt::UserRole).toString();
                            elencati << "[" + k + "]";
                            if (k == QLatin1String(" CALLS"))
                                riga = r;
                        }
                        elencati.sort();
                        EXPECT_EQ(elencati.join(QLatin1Char('|')).toStdString(), "[ CALLS]|[CX]");
                        if (riga < 0) {
                            t->reject();
                            return;
                        }
                        doppioClic(lista->viewport(), lista->visualItemRect(lista->item(riga)).center());
                    },
                    &ricerca, e);
                clic(e->Cod1());
                prova::tasto(e->Cod1(), Qt::Key_F4);
                EXPECT_TRUE(prova::finche([&] { return ricerca; })) << "no search from the code box";
                prova::calma();
                EXPECT_EQ(e->Cod1()->text().toStdString(), " CALLS");
                EXPECT_EQ(e->Btxt(1)->text().trimmed().toStdString(), "CHIAMATE PRIMA");
                esci(e);
            });
        });
    }));
    EXPECT_EQ(editori, 1);
}

// The interventions editor's code box completes a typed prefix to the row
// stored, whatever blanks surround its code: "C" with only " CALLS" and "CX "
// stored opens " CALLS", and no new code "C" is offered; a confirm with
// nothing changed stores nothing new. A prefix no code begins with still
// offers the insert.
TEST_F(ChiaviDelleScelte, TheInterventionsEditorCompletesATypedPrefixToTheRowStored)
{
    guardia();
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES"
                                         " (' CALLS', 'CHIAMATE PRIMA', 0), ('CX ', 'CX SPAZIO', 255),"
                                         " ('VIS ', 'VISITA SPAZIO', 0)")));
    riavvia();
    guardia();
    const auto catalogo = [] {
        QStringList r;
        auto q
            = db().query(QStringLiteral("SELECT '[' || TbaCodice || ']' || TbaDescrizione || '/'"
                                        " || COALESCE(TbaColore, 'NULL') FROM TabAzioni ORDER BY TbaCodice"));
        while (q.next())
            r << q.value(0).toString();
        return r.join(QLatin1Char('|')).toStdString();
    };
    const std::string prima = catalogo();

    struct Caso {
        const char* digitato;
        const char* chiave; // the row shown; nullptr: the insert is offered
        const char* descrizione;
        const char* pulsante; // pressed once the row is shown
    };
    const Caso casi[] = {
        { "C", " CALLS", "CHIAMATE PRIMA", "&CONFERMA" },
        { "CA", " CALLS", "CHIAMATE PRIMA", "&ANNULLA" },
        { "CX", "CX ", "CX SPAZIO", "&CONFERMA" },
        { "V", "VIS ", "VISITA SPAZIO", "&CONFERMA" },
        { "Q", nullptr, "", nullptr },
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();
    int editori = 0;
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        negliAppuntamenti(sit, [&](QDialog* a) {
            negliInterventi(a, [&](AggAzion* e) {
                ++editori;
                for (const Caso& c : casi) {
                    SCOPED_TRACE(std::string("typed \"") + c.digitato + "\"");
                    ASSERT_TRUE(prova::finche([e] { return e->Cod1()->isEnabled(); })) << "not in the search";
                    const size_t mostrati = msgbox_script::shown().size();
                    prova::riscrivi(e->Cod1(), QString::fromLatin1(c.digitato));
                    prova::tab(e->Cod1());
                    if (!c.chiave) {
                        // The question answered as Enter: no, back to the search.
                        EXPECT_TRUE(prova::finche([&] { return msgbox_script::shown().size() > mostrati; }));
                        EXPECT_TRUE(messaggi().endsWith(QStringLiteral("INTERVENTO INESISTENTE: INSERISCI")))
                            << messaggi().toStdString();
                        continue;
                    }
                    EXPECT_TRUE(prova::finche([e] { return !e->Cod1()->isEnabled(); })) << "no row shown";
                    EXPECT_EQ(msgbox_script::shown().size(), mostrati) << messaggi().toStdString();
                    EXPECT_EQ(e->Cod1()->text().toStdString(), c.chiave);
                    EXPECT_EQ(e->Btxt(1)->text().trimmed().toStdString(), c.descrizione);
                    premi(e, QString::fromLatin1(c.pulsante));
                    EXPECT_EQ(catalogo(), prima);
                }
                esci(e);
            });
        });
    }));
    EXPECT_EQ(editori, 1);
    EXPECT_EQ(catalogo(), prima);
}

} // namespace
} // namespace vestra::test
