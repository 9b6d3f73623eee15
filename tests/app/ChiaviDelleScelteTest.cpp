// A book that holds codes in two shapes ("H03" beside " H03", "G002" beside
// "G002 ", interventions "VIS" beside "VIS " and " CALLS"), walked from the
// main frame: the row a look-up hands back is the row the window then uses.
// The unit values ("Indici dei Titoli") and their variations move to the
// product picked in the product search, write its value and export its
// values under its own key; the client search lists the clients holding the
// intervention picked, in the shapes that name it; the interventions editor
// steps through every row in key order and its search lists a code stored
// with a blank before it.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/LibroNuovo.h"
#include "prices/ui/ModelloVariazioni.h"
#include "prices/ui/VarIndici.h"
#include "services/ui/GesTabX.h"

namespace vestra::test {
namespace {

class ChiaviDelleScelte : public LibroNuovo {
protected:
    // In the product search: the plain code typed in its box, then the row
    // stored exactly as `chiave` double clicked among the twins listed.
    static void scegliGemello(RicProd* r, const QString& chiave)
    {
        prova::riscrivi(r->findChild<QLineEdit*>(QStringLiteral("CodTab")), chiave.trimmed());
        prova::calma();
        int riga = -1;
        for (int i = 0; i < r->modello()->rowCount(); ++i)
            if (r->modello()->riga(i).codice == chiave)
                riga = i;
        if (riga < 0) {
            ADD_FAILURE() << "[" << chiave.toStdString() << "] not listed";
            r->reject();
            return;
        }
        EXPECT_EQ(r->modello()->rowCount(), 2) << "both twins are listed";
        r->griglia()->scrollTo(r->modello()->index(riga, 0));
        doppioClic(r->griglia()->viewport(), r->griglia()->visualRect(r->modello()->index(riga, 0)).center());
    }

    // F4 in the box: the product search, where the twin `chiave` is picked.
    static void f4EScelta(QLineEdit* box, const QString& chiave)
    {
        bool scelto = false;
        quandoApre<RicProd>([&](RicProd* r) { scegliGemello(r, chiave); }, &scelto, box->window());
        prova::tasto(box, Qt::Key_F4);
        EXPECT_TRUE(prova::finche([&] { return scelto; })) << "no product search";
        prova::calma();
    }

    // The entry of the drop-down list whose data is `chiave`, chosen with
    // the keyboard.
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

TEST_F(ChiaviDelleScelte, TheUnitValueWindowsUseTheProductPicked)
{
    guardia();
    // Securities (the unit values of the situation list them) and funds (the
    // variations list them), each with a twin; a value on the first day.
    for (const char* sql :
         {"INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale, BuoniCattivi) VALUES ('TIT', 'TITOLI', 'T',"
          " 'A', '5'), ('AZI', 'AZIONARI', 'N', 'A', '5')",
          "INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, BuoniCattivi) VALUES"
          " ('H03', 'H PIANO', 'EUR', 0, 'TIT', '5'), (' H03', 'H PRIMA', 'EUR', 0, 'TIT', '5'),"
          " ('G002', 'G PIANO', 'EUR', 0, 'TIT', '5'), ('G002 ', 'G SPAZIO', 'EUR', 0, 'TIT', '5'),"
          " ('K07', 'K PIANO', 'EUR', 0, 'AZI', '5'), (' K07', 'K PRIMA', 'EUR', 0, 'AZI', '5'),"
          " ('M01', 'M PIANO', 'EUR', 0, 'AZI', '5'), ('M01 ', 'M SPAZIO', 'EUR', 0, 'AZI', '5'),"
          " (' J05', 'J PRIMA SOLO', 'EUR', 0, 'TIT', '5'), ('12', 'DODICI CORTO', 'EUR', 0, 'TIT', '5'),"
          " ('0012', 'DODICI', 'EUR', 0, 'TIT', '5')"})
        ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql;
    // Listed in this order (the ordering rows): "G002 " before "G002".
    int n = 0;
    for (const char* p : {"H03", " H03", "G002 ", "G002", "K07", " K07", "M01", "M01 ", " J05", "12", "0012"}) {
        ++n;
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta,"
                                             " IndValoreMon) VALUES (?, 2, ?, 'EUR', 0), (?, ?, ?, 'EUR', ?)"),
                              {QString::fromLatin1(p), n, QString::fromLatin1(p), giorno(kPrimo), n * 10, n * 10}));
    }
    riavvia();
    guardia();

    const QStringList titoli{" H03", "H03", "G002 ", "G002"};
    int indici = 0, variazioni = 0;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        // The list's search (F4 in the list), the twin picked in the
        // product search: the row in hand is the twin's, and a value typed
        // there and confirmed (the confirm closes the securities' values)
        // is the twin's.
        bool aperta = false;
        double nuovo = 100;
        for (const QString& k : titoli) {
            SCOPED_TRACE("search in the list: [" + k.toStdString() + "]");
            msgbox_script::clear();
            nuovo += 1;
            quandoApre<GesIndici>(
                [&](GesIndici* g) {
                    ++indici;
                    QAbstractItemView* griglia = g->tdbgCambi();
                    clic(griglia->viewport(), griglia->visualRect(g->modello()->index(0, 0)).center());
                    prova::tasto(g, Qt::Key_F4);
                    QLineEdit* cerca = g->Txt(11);
                    ASSERT_TRUE(prova::finche([cerca] { return cerca->isVisible() && cerca->hasFocus(); }))
                        << "no search box";
                    f4EScelta(cerca, k);
                    const int r = griglia->currentIndex().row();
                    ASSERT_GE(r, 0) << "no row in hand";
                    EXPECT_EQ(g->modello()->righe()[r].codice.toStdString(), k.toStdString());
                    const QRect cella = griglia->visualRect(g->modello()->index(r, ModelloIndici::ColValore));
                    doppioClic(griglia->viewport(), cella.center());
                    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    ASSERT_NE(editor, nullptr) << "no editor on the cell";
                    prova::scrivi(editor, QString::number(nuovo));
                    prova::tasto(QApplication::focusWidget(), Qt::Key_Return);
                    premi(g, QStringLiteral("&CONFERMA"));
                    prova::calma();
                    if (g->isVisible())
                        esci(g);
                },
                &aperta);
            menu(sit, {QStringLiteral("Impostazioni..."), QStringLiteral("Indici dei Titoli")});
            ASSERT_TRUE(aperta) << "no unit values from the situation";
            QStringList scritti;
            auto q = db().query(QStringLiteral("SELECT '[' || IndProdotto || ']' FROM Indici WHERE IndValore = ?"),
                                {nuovo});
            while (q.next())
                scritti << q.value(0).toString();
            EXPECT_EQ(scritti.join(QLatin1Char('|')).toStdString(), "[" + k.toStdString() + "]")
                << messaggi().toStdString();
        }

        // A code typed in the list's search finds a row stored with a blank
        // before it; the export of one product's values, the twin picked in
        // its product box or the code typed there.
        quandoApre<GesIndici>(
            [&](GesIndici* g) {
                ++indici;
                {
                    QAbstractItemView* griglia = g->tdbgCambi();
                    clic(griglia->viewport(), griglia->visualRect(g->modello()->index(0, 0)).center());
                    prova::tasto(g, Qt::Key_F4);
                    QLineEdit* cerca = g->Txt(11);
                    ASSERT_TRUE(prova::finche([cerca] { return cerca->isVisible() && cerca->hasFocus(); }))
                        << "no search box";
                    prova::riscrivi(cerca, QStringLiteral("J0"));
                    const int r = griglia->currentIndex().row();
                    ASSERT_GE(r, 0) << "no row in hand";
                    EXPECT_EQ(g->modello()->righe()[r].codice.toStdString(), " J05");
                }
                for (const QString& k : titoli + QStringList{QStringLiteral("12")}) {
                    SCOPED_TRACE("export: [" + k.toStdString() + "]");
                    msgbox_script::clear();
                    clic(g->findChild<QPushButton*>(QStringLiteral("CmdExp")));
                    ASSERT_TRUE(prova::finche([g] { return g->Txt(4)->isVisible(); })) << "no export panel";
                    dataIn(g->Txt(4), g->Txt(5), g->Txt(6), kPrimo);
                    dataIn(g->Txt(7), g->Txt(8), g->Txt(9), kSecondo);
                    clic(g->Txt(10));
                    if (titoli.contains(k))
                        f4EScelta(g->Txt(10), k);
                    else
                        prova::riscrivi(g->Txt(10), k);
                    EXPECT_EQ(g->Txt(10)->text().toStdString(), k.toStdString());
                    const QString file = g->findChild<QLabel*>(QStringLiteral("lbFilExp"))->text();
                    QFile::remove(file);
                    clic(g->findChild<QPushButton*>(QStringLiteral("CmdExport(0)")));
                    QFile f(file);
                    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << "; " << messaggi().toStdString();
                    QStringList codici;
                    const QStringList righe = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
                    for (int i = 1; i < righe.size(); ++i)
                        if (!righe[i].isEmpty())
                            codici << "[" + righe[i].section(QLatin1Char(';'), 0, 0) + "]";
                    EXPECT_EQ(codici.join(QLatin1Char('|')).toStdString(), "[" + k.toStdString() + "]");
                }
                esci(g);
            },
            &aperta);
        menu(sit, {QStringLiteral("Impostazioni..."), QStringLiteral("Indici dei Titoli")});
        ASSERT_TRUE(aperta) << "no unit values from the situation";

        quandoApre<VarIndici>(
            [&](VarIndici* v) {
                ++variazioni;
                QAbstractItemView* griglia = v->tdbgVarInd();
                ASSERT_TRUE(prova::finche([v] { return v->modello()->rowCount() >= 4; }))
                    << "the funds are not listed";
                for (const QString& k : {QStringLiteral(" K07"), QStringLiteral("K07"), QStringLiteral("M01 "),
                                         QStringLiteral("M01")}) {
                    SCOPED_TRACE("variations: [" + k.toStdString() + "]");
                    // A double click in a date box shows the search; it
                    // stays after a pick.
                    QLineEdit* cerca = v->Txt(7);
                    if (!cerca->isVisible())
                        doppioClic(v->Txt(1), v->Txt(1)->rect().center());
                    ASSERT_TRUE(prova::finche([cerca] { return cerca->isVisible() && cerca->hasFocus(); }))
                        << "no search box";
                    f4EScelta(cerca, k);
                    const int r = griglia->currentIndex().row();
                    ASSERT_GE(r, 0) << "no row in hand";
                    EXPECT_EQ(v->modello()->righe()[r].codice.toStdString(), k.toStdString());
                }
                esci(v);
            },
            &aperta);
        menu(sit, {QStringLiteral("Varie..."), QStringLiteral("Variazione Indici")});
        EXPECT_TRUE(aperta) << "no variations from the situation";
    }));
    EXPECT_EQ(indici, 5);
    EXPECT_EQ(variazioni, 1);
}

TEST_F(ChiaviDelleScelte, TheClientSearchListsTheHoldersOfTheInterventionPicked)
{
    guardia();
    // 'VIS ' and 'VIS' in the catalogue; a client holds each, one holds
    // ' VIS' (no row of its own: the plain shape's), one only a deleted row.
    for (const char* sql :
         {"INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('VIS ', 'VISITA SPAZIO', 0),"
          " ('VIS', 'VISITA', 0)",
          "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (901, 'CON VIS SPAZIO'), (902, 'CON VIS'),"
          " (903, 'CON SPAZIO VIS'), (904, 'CON VIS CANCELLATA')",
          "INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (901, 'VIS ', ' '), (902, 'VIS', ' '),"
          " (903, ' VIS', ' '), (904, 'VIS ', 'S')"})
        ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql;
    riavvia();
    guardia();

    struct Caso {
        const char* chiave;
        QList<int> clienti;
    };
    const Caso casi[] = {{"VIS ", {901}}, {"VIS", {902, 903}}};
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    bool aperta = false;
    quandoApre<ChkCli>(
        [&](ChkCli* w) {
            for (const Caso& c : casi) {
                SCOPED_TRACE(std::string("[") + c.chiave + "]");
                ASSERT_NO_FATAL_FAILURE(scegliDato(w->cmbAzioni(), QString::fromLatin1(c.chiave)));
                prova::calma();
                QList<int> trovati;
                for (int i = 0; i < w->modello()->rowCount(); ++i)
                    if (const ClienteTrovato* k = w->modello()->cliente(i))
                        trovati << k->codice;
                std::sort(trovati.begin(), trovati.end());
                EXPECT_EQ(trovati, c.clienti);
            }
            w->reject();
        },
        &aperta);
    clic(ck->Txt(1));
    prova::tasto(ck->Txt(1), Qt::Key_F4);
    EXPECT_TRUE(aperta) << "no client search from the check";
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
                EXPECT_EQ(passi("Muoviti(0)").join(QLatin1Char('|')).toStdString(), ordine.join(QLatin1Char('|')).toStdString());
                EXPECT_EQ(passi("Muoviti(1)").join(QLatin1Char('|')).toStdString(),
                          indietro.mid(1).join(QLatin1Char('|')).toStdString());

                // The search from the code box: "C" lists " CALLS" and "CX";
                // " CALLS" picked is the row shown.
                premi(e, QStringLiteral("&ANNULLA"));
                ASSERT_TRUE(prova::finche([e] { return e->Cod1()->isEnabled(); })) << "not back to the search";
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

} // namespace
} // namespace vestra::test
