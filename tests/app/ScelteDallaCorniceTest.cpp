// Picks over codes stored in two shapes (a twin with a blank after it
// beside the plain one, a code stored with a blank before it alone, as
// earlier versions of the program stored them), walked from the main frame
// of a program started on that book: an appointment's intervention (the
// appointment list's panel, the agenda's, a paste), the movement editor's
// currencies, the product a movement copy or a unit value
// opens its lists on, and the product editor's delete. The row picked is
// the row the window shows, uses and stores, a confirm that changed nothing
// stores nothing new, and a delete takes the row shown with its own
// mandates and movements only.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

#include "agenda/ui/EleAppun.h"
#include "agenda/ui/ElencoAzioni.h"
#include "agenda/ui/GAgenda.h"
#include "app/LibroNuovo.h"
#include "app/ScelteCodici.h"
#include "mandates/ui/GesMand.h"
#include "mandates/ui/GesMand1.h"
#include "movements/ui/CopiaMov.h"
#include "movements/ui/EleCMProdotto.h"
#include "movements/ui/MovxProd.h"
#include "movements/ui/NewMovim.h"
#include "services/ui/RicProd.h"
#include "visits/ui/GesVisit.h"

namespace vestra::test {
namespace {

// The cases of an appointment's intervention: listed or new, a catalogue
// row picked or left as loaded, and what the appointment stores.
struct CasoIntervento {
    const char* memorizzata; // the intervention of the appointment at ten, nullptr: a new one
    const char* nota; // the stored appointment's notes
    const char* scelta; // the row picked, nullptr: left as loaded
    const char* attesa; // the intervention stored
    const char* notaAttesa; // the notes stored
};
const CasoIntervento kCasiIntervento[] = {
    { nullptr, nullptr, "VSX ", "VSX ", "VISITA SPAZIO" },
    { nullptr, nullptr, "VSX", "VSX", "VISITA PIANO" },
    { nullptr, nullptr, " CLX", " CLX", "CHIAMATA PRIMA" },
    { "VSX", "VISITA PIANO", "VSX ", "VSX ", "VISITA SPAZIO" },
    { "VSX ", "VISITA SPAZIO", "VSX", "VSX", "VISITA PIANO" },
    { "VSX ", "VISITA SPAZIO", nullptr, "VSX ", "VISITA SPAZIO" },
    { "VSX", "VISITA PIANO", nullptr, "VSX", "VISITA PIANO" },
    { " CLX", "CHIAMATA PRIMA", nullptr, " CLX", "CHIAMATA PRIMA" },
    // a shape no catalogue row holds, read as the row of its blanks
    { "vsx ", "VISITA SPAZIO", nullptr, "vsx ", "VISITA SPAZIO" },
};

class ScelteDallaCornice : public LibroNuovo {
protected:
    ScelteDallaCornice() { m_conLibro = true; }

    // The mandate's product "PRIMA RIGA" stored as `prima` and its twin
    // "SECONDA RIGA" as `seconda`, copies of a product of the book with its
    // unit values and its unit-value marker; each with a mandate of
    // `cliente` (`MG1`, `MG2`) and two movements.
    static void prodottiGemelliConMandati(
        const QString& modello, const char* prima, const char* seconda, int cliente = 900)
    {
        int n = 0;
        for (const auto& [codice, descrizione] :
            { std::pair { prima, "PRIMA RIGA" }, std::pair { seconda, "SECONDA RIGA" } }) {
            ++n;
            const QString mandato = QStringLiteral("MG%1").arg(n);
            const QList<std::pair<QString, QVariantList>> passi {
                { QStringLiteral("CREATE TEMP TABLE Copia AS SELECT * FROM TabProdotti WHERE Codice = ?"),
                    { modello } },
                { QStringLiteral("UPDATE Copia SET Codice = ?, Descrizione = ?"),
                    { QString::fromLatin1(codice), QString::fromLatin1(descrizione) } },
                { QStringLiteral("INSERT INTO TabProdotti SELECT * FROM Copia"), {} },
                { QStringLiteral("DROP TABLE Copia"), {} },
                { QStringLiteral(
                      "INSERT INTO Indici (IndProdotto, IndData, IndValoreMon, IndValore, IndMoneta)"
                      " SELECT ?, IndData, IndValoreMon, IndValore, IndMoneta FROM Indici WHERE IndProdotto "
                      "= ?"),
                    { QString::fromLatin1(codice), modello } },
                { QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, ?)"),
                    { mandato, QString::fromLatin1(codice) } },
                { QStringLiteral(
                      "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, ?, 0)"),
                    { mandato, cliente } },
                { QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, "
                                 "MovImporto, MovQuote)"
                                 " VALUES (?, ?, '001', 45700, 100, 10), (?, ?, '001', 45800, 50, 5)"),
                    { 99100 + 10 * n, mandato, 99101 + 10 * n, mandato } },
            };
            for (const auto& [sql, v] : passi)
                ASSERT_TRUE(db().exec(sql, v)) << sql.toStdString() << " " << db().lastError().toStdString();
        }
    }
    // The twins, their mandates, holders and movements, as stored.
    static QStringList gemelliConMandati()
    {
        QStringList r;
        for (const char* sql : { "SELECT '[' || Codice || ']=' || Descrizione FROM TabProdotti WHERE "
                                 "Descrizione IN ('PRIMA RIGA',"
                                 " 'SECONDA RIGA')",
                 "SELECT ManMandato || '=[' || ManProdotto || ']' FROM Mandati WHERE ManMandato IN ('MG1', "
                 "'MG2')",
                 "SELECT CoMandato || '/' || CoCliente FROM Cointestatari WHERE CoMandato IN ('MG1', 'MG2')",
                 "SELECT MovMandato || '/' || MovCodice FROM Movimenti WHERE MovMandato IN ('MG1', 'MG2')",
                 "SELECT '[' || IndProdotto || ']/' || COUNT(*) FROM Indici WHERE trim(IndProdotto) = 'G002'"
                 " AND IndData > 2 GROUP BY IndProdotto",
                 "SELECT '[' || IndProdotto || ']+' FROM Indici WHERE trim(IndProdotto) = 'G002' AND IndData "
                 "= 2" }) {
            auto q = db().query(QString::fromLatin1(sql));
            while (q.next())
                r << q.value(0).toString();
        }
        r.sort();
        return r;
    }
    // In the client's situation: a double click below its rows, a new
    // mandate's code, "&INSERISCI", F4 in the mandate editor's product box:
    // `passo` runs in the product search; then every window is left.
    static void nellaRicercaProdotti(SitCliente* sit, const std::function<void(RicProd*)>& passo)
    {
        bool ricerca = false, editore = false, prodotti = false;
        quandoApre<GesMand>(
            [&](GesMand* w) {
                prova::scrivi(w->Txt(1), QStringLiteral("000000990"));
                prova::tab(w->Txt(1));
                quandoApre<GesMand1>(
                    [&](GesMand1* e) {
                        quandoApre<RicProd>(
                            [&](RicProd* r) {
                                passo(r);
                                if (r->isVisible())
                                    esci(r);
                            },
                            &prodotti);
                        clic(e->findChild<QPushButton*>(QStringLiteral("cmdProdotto")));
                        clic(e->Txt(1));
                        prova::tasto(e->Txt(1), Qt::Key_F4);
                        prova::calma();
                        premi(e, QStringLiteral("&USCITA"));
                        if (e->isVisible())
                            e->reject();
                    },
                    &editore);
                premi(w, QStringLiteral("&INSERISCI"));
                esci(w);
            },
            &ricerca);
        // Left, the mandate search opens the movement editor of the mandate
        // typed: left too.
        bool movimento = false;
        quandoApre<GesMovim>([](GesMovim* g) { esci(g); }, &movimento);
        doppioClic(sit->griglia()->viewport(), sotto(sit));
        EXPECT_TRUE(ricerca && editore && prodotti)
            << ricerca << editore << prodotti << "; " << messaggi().toStdString();
    }

    // The client's last movement, and his last visit the day before it so
    // that the visits' "movements since the last visit" list it.
    static int ultimoMovimentoDopoLaVisita()
    {
        auto q
            = db().query(QStringLiteral("SELECT m.MovCodice, m.MovData FROM Movimenti m JOIN Cointestatari c"
                                        " ON c.CoMandato = m.MovMandato WHERE c.CoCliente = ?"
                                        " ORDER BY m.MovData DESC, m.MovCodice DESC LIMIT 1"),
                { kCliente });
        if (!q.next())
            return 0;
        const int movimento = q.value(0).toInt();
        const int giorno = q.value(1).toInt() - 1;
        EXPECT_TRUE(db().exec(
            QStringLiteral("DELETE FROM VisiteN WHERE VsCliente = ? AND VsData >= ?"), { kCliente, giorno }));
        EXPECT_TRUE(db().exec(
            QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsVersato, VsSaldo, VsDataSaldo,"
                           " VsPercAss, VsPercTir, VsTipoElenco) VALUES (?, ?, 0, 0, ?, 0, 0, 'TUTTO')"),
            { kCliente, giorno, giorno }));
        return movimento;
    }
    // "GESTIONE MOVIMENTI" on `movimento` as the situation's visits reach
    // it ("cmdVisite", the visits' relative list, the movements since the
    // last visit, a double click on it); `passo` runs there.
    static void nelMovimento(SitCliente* sit, int movimento, const std::function<void(GesMovim*)>& passo)
    {
        bool visite = false, movimenti = false, editore = false;
        quandoApre<GesVisit>(
            [&](GesVisit* v) {
                clic(v->findChild<QRadioButton*>(QStringLiteral("Option1(1)")));
                auto* relative = v->findChild<QAbstractItemView*>(QStringLiteral("Grid1"));
                ASSERT_TRUE(relative && prova::finche([&] { return relative->isVisible(); }));
                quandoApre<NewMovim>(
                    [&](NewMovim* n) {
                        int r = -1;
                        for (int i = 0; i < n->modello()->righe().size() && r < 0; ++i)
                            if (n->modello()->righe().at(i).codice == movimento)
                                r = i;
                        if (r < 0) {
                            ADD_FAILURE() << "movement not listed";
                        } else {
                            quandoApre<GesMovim>(
                                [&](GesMovim* e) {
                                    passo(e);
                                    if (e->isVisible())
                                        esci(e);
                                },
                                &editore);
                            auto* g = n->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1"));
                            doppioClic(g->viewport(), g->visualRect(g->model()->index(r, 0)).center());
                        }
                        esci(n);
                    },
                    &movimenti);
                doppioClic(
                    relative->viewport(), relative->visualRect(relative->model()->index(0, 0)).center());
                esci(v);
            },
            &visite);
        clic(sit->findChild<QToolButton*>(QStringLiteral("cmdVisite")));
        EXPECT_TRUE(visite && movimenti && editore)
            << visite << movimenti << editore << "; " << messaggi().toStdString();
    }

    // The interventions' catalogue with twins ("VSX" beside "VSX ", " CLX"
    // alone) and the open state appointments are listed in.
    static void catalogoGemello()
    {
        ASSERT_NO_FATAL_FAILURE(
            eseguiNelLibro({ "INSERT INTO TabAzioni (TbaCodice, TbaDescrizione) VALUES ('VSX', 'VISITA PIANO'),"
                     " ('VSX ', 'VISITA SPAZIO'), (' CLX', 'CHIAMATA PRIMA')",
                "INSERT OR IGNORE INTO tabStatiApp (Codice, Descrizione, Colore, Tipo)"
                " VALUES ('A', 'APERTO', 255, ' ')" }));
    }
    // Today is the last day of 2025 in the tests of this folder: an
    // appointment stored at ten.
    static double alle10() { return dayNumber(QDate(2025, 12, 31)) + 10.0 / 24; }
    // The client's appointments of the catalogue above are cleared; when
    // `azione` is given, one is stored at ten with it and `nota`.
    static void appuntamentoAlle10(const char* azione, const char* nota)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Appuntamenti WHERE ApCliente = ?"
                                             " AND upper(trim(ApAzione)) IN ('VSX', 'CLX')"),
            { kCliente }));
        if (!azione)
            return;
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote,"
                                             " ApStato, ApCausa, ApDelete, ApAnno, ApAllarm, ApDocumento,"
                                             " ApDurata) VALUES (?, ?, ?, ?, 'A', ' ', 'N', 0, 0, ' ', 0)"),
            { kCliente, alle10(), QString::fromLatin1(azione), QString::fromLatin1(nota) }))
            << db().lastError().toStdString();
    }
    // The client's live appointments of that catalogue by time, each as
    // "[code as stored]=notes".
    static QStringList appuntamentiGemelli()
    {
        QStringList r;
        auto q = db().query(
            QStringLiteral("SELECT '[' || ApAzione || ']=' || COALESCE(ApNote, '') FROM Appuntamenti"
                           " WHERE ApCliente = ? AND upper(trim(ApAzione)) IN ('VSX', 'CLX')"
                           " AND ApDelete < 'S' ORDER BY ApData"),
            { kCliente });
        while (q.next())
            r << q.value(0).toString();
        return r;
    }
    // Each case of kCasiIntervento in the book's client's situation (from
    // the check), with the catalogue of twins: the case's appointment stored
    // at ten, `passo` walks it, and the client's appointments are then the
    // one the case stores.
    void perOgniIntervento(const std::function<void(SitCliente*, const CasoIntervento&)>& passo)
    {
        ASSERT_NO_FATAL_FAILURE(catalogoGemello());
        int passi = 0;
        CkPersCl* ck = controllo();
        ASSERT_NE(ck, nullptr);
        ASSERT_TRUE(situazione(ck, kCliente, [&](SitCliente* sit) {
            for (const CasoIntervento& k : kCasiIntervento) {
                SCOPED_TRACE(
                    std::string(k.memorizzata ? std::string("listed \"") + k.memorizzata + "\"" : "new")
                    + (k.scelta ? std::string(", \"") + k.scelta + "\" picked" : ", left as loaded"));
                msgbox_script::clear();
                ASSERT_NO_FATAL_FAILURE(appuntamentoAlle10(k.memorizzata, k.nota));
                passo(sit, k);
                ++passi;
                EXPECT_EQ(appuntamentiGemelli(),
                    QStringList { QStringLiteral("[%1]=%2").arg(
                        QLatin1String(k.attesa), QLatin1String(k.notaAttesa)) });
            }
        }));
        EXPECT_EQ(passi, int(std::size(kCasiIntervento)));
    }
    // F4 in a panel's intervention box: in the catalogue grid beside the
    // panel (TDBGrid2) the row of that stored key double clicked.
    static void scegliNelCatalogo(QWidget* finestra, QLineEdit* azione, const char* chiave)
    {
        clic(azione);
        prova::tasto(azione, Qt::Key_F4);
        auto* catalogo = finestra->findChild<QTableView*>(QStringLiteral("TDBGrid2"));
        ASSERT_TRUE(catalogo && prova::finche([catalogo] { return catalogo->isVisible(); }))
            << "no catalogue";
        const auto* m = qobject_cast<const ModelloAzioni*>(catalogo->model());
        ASSERT_NE(m, nullptr);
        int riga = -1;
        for (int i = 0; i < m->righe().size(); ++i)
            if (m->righe()[i].chiave == QLatin1String(chiave))
                riga = i;
        ASSERT_GE(riga, 0) << "not in the catalogue";
        doppioSullaRiga(catalogo, riga);
    }
};

// The appointment editor of the client's appointments ("Varie..." >
// "Imposta Appuntamento" in his situation): a new appointment ("Nuovo") or
// a listed one (a double click on its intervention), F4 in its
// intervention box, the catalogue's row double clicked, "&CONFERMA". The
// box and the notes show the row picked, the appointment stores its key;
// one left as loaded keeps the code and the notes it stores.
TEST_F(ScelteDallaCornice, TheAppointmentKeepsTheInterventionPicked)
{
    guardia();
    perOgniIntervento([&](SitCliente* sit, const CasoIntervento& k) {
        negliAppuntamenti(sit, [&](QDialog* d) {
            auto* a = qobject_cast<EleAppun*>(d);
            ASSERT_NE(a, nullptr);
            auto* pannello = a->findChild<QWidget*>(QStringLiteral("pctGest"));
            auto* azione = a->findChild<QLineEdit*>(QStringLiteral("Txt(16)"));
            auto* note = a->findChild<QLineEdit*>(QStringLiteral("Txt(17)"));
            ASSERT_TRUE(pannello && azione && note);
            if (k.memorizzata) {
                // The stored appointments listed too.
                auto* appuntamentiElencati = a->findChild<QCheckBox*>(QStringLiteral("chkQuali(2)"));
                ASSERT_NE(appuntamentiElencati, nullptr);
                if (appuntamentiElencati->checkState() == Qt::Unchecked)
                    spunta(appuntamentiElencati);
                int riga = -1;
                ASSERT_TRUE(prova::finche([&] {
                    const auto& righe = a->modello()->righe();
                    for (int i = 0; i < righe.size(); ++i)
                        if (righe[i].Codice == kCliente && righe[i].Origine == QLatin1String("S")
                            && righe[i].CauCod == QLatin1String(k.memorizzata))
                            riga = i;
                    return riga >= 0;
                })) << "the appointment is not listed: "
                    << [&] {
                           std::string t;
                           for (const auto& r : a->modello()->righe())
                               t += std::to_string(r.Codice) + "/" + r.Origine.toStdString() + "/["
                                   + r.CauCod.toStdString() + "]/" + std::to_string(r.DataOra) + " ";
                           return t;
                       }();
                doppioSullaRiga(a->TDBGrid1(), riga, PaCauCod);
                ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); })) << "no edit panel";
                EXPECT_EQ(azione->text(), QString::fromLatin1(k.memorizzata)) << "not the code stored";
            } else {
                menu(a, { QStringLiteral("Nuovo") });
                ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); }))
                    << "no new appointment";
            }
            if (k.scelta) {
                ASSERT_NO_FATAL_FAILURE(scegliNelCatalogo(a, azione, k.scelta));
                EXPECT_EQ(azione->text(), QString::fromLatin1(k.scelta)) << "not the row picked";
                EXPECT_EQ(note->text().trimmed(), QString::fromLatin1(k.notaAttesa)) << "not the row picked";
            }
            clic(a->findChild<QPushButton*>(QStringLiteral("cmdCli(1)")));
            prova::calma();
            EXPECT_EQ(messaggi().toStdString(), "");
            EXPECT_FALSE(pannello->isVisible()) << "not confirmed";
            if (pannello->isVisible())
                clic(a->findChild<QPushButton*>(QStringLiteral("cmdCli(0)")));
        });
    });
}

// The agenda's appointment panel ("&Agenda" of the client's appointments,
// the day view): a free hour or the listed appointment double clicked, F4
// in its intervention box, the catalogue's row double clicked,
// "&CONFERMA". The box and the notes show the row picked, the appointment
// stores its key; one left as loaded keeps the code and the notes it
// stores.
TEST_F(ScelteDallaCornice, TheAgendaKeepsTheInterventionPicked)
{
    guardia();
    perOgniIntervento([&](SitCliente* sit, const CasoIntervento& k) {
        negliAppuntamenti(sit, [&](QDialog* elenco) {
            nelGiorno(elenco, [&](GAgenda* g, int dieci, int undici) {
                const int riga = k.memorizzata ? dieci : undici;
                if (k.memorizzata) {
                    ASSERT_EQ(g->modelloGiorno()->righe()[riga].cliente, kCliente) << "not listed at ten";
                }
                auto* pannello = g->findChild<QWidget*>(QStringLiteral("pctGest"));
                auto* cliente = g->findChild<QLineEdit*>(QStringLiteral("Txt(6)"));
                auto* azione = g->findChild<QLineEdit*>(QStringLiteral("Txt(8)"));
                auto* note = g->findChild<QLineEdit*>(QStringLiteral("Txt(9)"));
                ASSERT_TRUE(pannello && cliente && azione && note);
                doppioSullaRiga(g->tdbgAgenda(), riga, GgNominativo);
                ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); })) << "no panel";
                if (k.memorizzata) {
                    EXPECT_EQ(azione->text(), QString::fromLatin1(k.memorizzata)) << "not the code stored";
                } else {
                    prova::scrivi(cliente, QString::number(kCliente));
                    prova::tab(cliente);
                    prova::calma();
                }
                if (k.scelta) {
                    ASSERT_NO_FATAL_FAILURE(scegliNelCatalogo(g, azione, k.scelta));
                    EXPECT_EQ(azione->text(), QString::fromLatin1(k.scelta)) << "not the row picked";
                    EXPECT_EQ(note->text().trimmed(), QString::fromLatin1(k.notaAttesa))
                        << "not the row picked";
                }
                clic(g->findChild<QPushButton*>(QStringLiteral("cmdCli(0)")));
                prova::calma();
                EXPECT_EQ(messaggi().toStdString(), "");
                EXPECT_FALSE(pannello->isVisible()) << "not confirmed";
                if (pannello->isVisible())
                    clic(g->findChild<QPushButton*>(QStringLiteral("cmdCli(1)")));
            });
        });
    });
}

// An appointment moved or copied in the agenda's day view (a right click
// on it, "&Sposta" or "&Copia", a right click on a free hour, "&Incolla")
// keeps its intervention as stored, a twin with blanks included.
TEST_F(ScelteDallaCornice, AnAppointmentPastedInTheAgendaKeepsItsIntervention)
{
    guardia();
    ASSERT_NO_FATAL_FAILURE(catalogoGemello());
    struct Caso {
        const char* memorizzata;
        const char* voce; // the menu entry that holds it
    };
    const Caso casi[] = { { "VSX ", "MuA_Cut" }, { " CLX", "MuA_Cut" }, { "VSX ", "MuA_Copy" } };
    const auto appuntamenti = [] {
        QStringList r;
        // "hh[code as stored]" each.
        auto q = db().query(QStringLiteral("SELECT ApData, '[' || ApAzione || ']' FROM Appuntamenti"
                                           " WHERE ApCliente = ? AND upper(trim(ApAzione)) IN ('VSX', 'CLX')"
                                           " AND ApDelete < 'S' ORDER BY ApData"),
            { kCliente });
        while (q.next())
            r << dateTimeFromDayNumber(q.value(0).toDouble()).toString(QStringLiteral("hh"))
                    + q.value(1).toString();
        return r;
    };
    int passi = 0;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    ASSERT_TRUE(situazione(ck, kCliente, [&](SitCliente* sit) {
        for (const Caso& k : casi) {
            SCOPED_TRACE(std::string("\"") + k.memorizzata + "\" by " + k.voce);
            msgbox_script::clear();
            ASSERT_NO_FATAL_FAILURE(appuntamentoAlle10(k.memorizzata, "NOTA"));
            negliAppuntamenti(sit, [&](QDialog* elenco) {
                nelGiorno(elenco, [&](GAgenda* g, int dieci, int undici) {
                    ASSERT_EQ(g->modelloGiorno()->righe()[dieci].cliente, kCliente) << "not listed at ten";
                    QAbstractItemView* giorno = g->tdbgAgenda();
                    ASSERT_TRUE(voceDelMenu(giorno, giorno->model()->index(dieci, GgNominativo), k.voce))
                        << "no " << k.voce;
                    ASSERT_TRUE(
                        voceDelMenu(giorno, giorno->model()->index(undici, GgNominativo), "MuA_Paste"))
                        << "no paste";
                    ++passi;
                });
            });
            EXPECT_EQ(messaggi().toStdString(), "");
            const QString attesa = QLatin1Char('[') + QString::fromLatin1(k.memorizzata) + QLatin1Char(']');
            QStringList attese { QStringLiteral("11") + attesa };
            if (QLatin1String(k.voce) == QLatin1String("MuA_Copy"))
                attese.prepend(QStringLiteral("10") + attesa);
            EXPECT_EQ(appuntamenti(), attese);
        }
    }));
    EXPECT_EQ(passi, int(std::size(casi)));
}

// The product editor's delete from the product search ("Gestione" ticked,
// the row picked by a double click), "&ELIMINA", Yes to both questions:
// the row opened goes with its own mandates, their holders and movements;
// its twin, its mandate and movements stay whole, and so do the unit
// values (only the row's unit-value marker goes with it). Each way round.
TEST_F(ScelteDallaCornice, DeletingAProductTakesOnlyTheRowPickedAndItsMandates)
{
    guardia();
    ASSERT_NO_FATAL_FAILURE(
        eseguiNelLibro({ "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (900, 'TITOLARE GEMELLI')" }));
    struct Caso {
        const char* prima;
        const char* seconda;
        bool gemella; // the twin ("SECONDA RIGA", MG2) is the row deleted
    };
    const Caso casi[] = { { "G002", "G002 ", true }, { "G002", "G002 ", false } };
    const QString modello = valore(QStringLiteral("SELECT m.ManProdotto FROM Mandati m JOIN Cointestatari c"
                                                  " ON c.CoMandato = m.ManMandato WHERE c.CoCliente = ?"
                                                  " AND trim(m.ManProdotto) <> '' LIMIT 1"),
        { kCliente })
                                .toString();
    ASSERT_FALSE(modello.trimmed().isEmpty()) << "no product of the client";
    int passi = 0;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    ASSERT_TRUE(situazione(ck, kCliente, [&](SitCliente* sit) {
        for (const Caso& k : casi) {
            const QString forma = QString::fromLatin1(k.gemella ? k.seconda : k.prima);
            const QString propria = k.gemella ? QStringLiteral("SECONDA RIGA") : QStringLiteral("PRIMA RIGA");
            const QString mandato = k.gemella ? QStringLiteral("MG2") : QStringLiteral("MG1");
            SCOPED_TRACE("\"" + forma.toStdString() + "\" deleted");
            msgbox_script::clear();
            for (const char* sql :
                { "DELETE FROM TabProdotti WHERE Descrizione IN ('PRIMA RIGA', 'SECONDA RIGA')",
                    "DELETE FROM Indici WHERE trim(IndProdotto) = 'G002'",
                    "DELETE FROM Mandati WHERE ManMandato IN ('MG1', 'MG2')",
                    "DELETE FROM Cointestatari WHERE CoMandato IN ('MG1', 'MG2')",
                    "DELETE FROM Movimenti WHERE MovMandato IN ('MG1', 'MG2')",
                    // the mandate the road to the product search begins
                    "DELETE FROM Mandati WHERE ManMandato = '000000990'",
                    "DELETE FROM Cointestatari WHERE CoMandato = '000000990'" })
                ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql;
            ASSERT_NO_FATAL_FAILURE(prodottiGemelliConMandati(modello, k.prima, k.seconda));
            QStringList attese;
            for (const QString& r : gemelliConMandati())
                if (!r.startsWith(mandato) && r != QLatin1Char('[') + forma + QStringLiteral("]=") + propria
                    && r != QLatin1Char('[') + forma + QStringLiteral("]+"))
                    attese << r;
            bool editore = false;
            nellaRicercaProdotti(sit, [&](RicProd* r) {
                prova::riscrivi(r->findChild<QLineEdit*>(QStringLiteral("CodTab")), QStringLiteral("G002"));
                spunta(r->findChild<QCheckBox*>(QStringLiteral("Check1")));
                int riga = -1;
                ASSERT_TRUE(prova::finche([&] {
                    for (int i = 0; i < r->modello()->rowCount(); ++i)
                        if (r->modello()->riga(i).codice == forma)
                            riga = i;
                    return riga >= 0;
                })) << "not listed";
                quandoApre<GesProd>(
                    [&](GesProd* p) {
                        EXPECT_EQ(p->findChild<QLineEdit*>(QStringLiteral("Des2"))->text().trimmed(), propria)
                            << "not the row picked";
                        msgbox_script::pushAnswer(vbYes);
                        msgbox_script::pushAnswer(vbYes);
                        premi(p, QStringLiteral("&ELIMINA"));
                        prova::calma();
                        if (p->isVisible())
                            esci(p);
                    },
                    &editore, r);
                doppioClic(r->griglia()->viewport(),
                    r->griglia()->visualRect(r->modello()->index(riga, 0)).center());
                prova::finche([&] { return editore; });
                prova::calma();
                spunta(r->findChild<QCheckBox*>(QStringLiteral("Check1")));
            });
            ASSERT_TRUE(editore) << "no product editor from the product search";
            ++passi;
            EXPECT_EQ(msgbox_script::shownTexts().size(), 2) << messaggi().toStdString();
            EXPECT_EQ(gemelliConMandati(), attese);
        }
    }));
    EXPECT_EQ(passi, int(std::size(casi)));
}

// The movement editor's currency boxes ("GESTIONE MOVIMENTI" from the
// situation's visits): F4 opens the exchange rates, the row of a currency
// stored in two shapes double clicked. The box shows the row picked and
// the movement is confirmed without a word; the movement's currency is the
// code without its blanks, as the rates are read (the twins share them).
// A currency stored with a blank after it and left as loaded stays so.
TEST_F(ScelteDallaCornice, TheMovementEditorsCurrencyBoxShowsTheRowPicked)
{
    guardia();
    ASSERT_NO_FATAL_FAILURE(eseguiNelLibro({ "INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES"
                                     " ('XAU', 'ORO PIANO', 'N', 91), ('XAU ', 'ORO SPAZIO', 'N', 92)",
        "INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('XAU', 40000, 2)" }));
    const int movimento = ultimoMovimentoDopoLaVisita();
    ASSERT_GT(movimento, 0) << "no movement of the client";
    struct Caso {
        int casella; // 10 the amount's currency (MovMonetaImp), 14 the unit value's (MovMonetaInd)
        const char* memorizzata; // as the movement stores it when the editor opens
        const char* scelta; // the row picked, nullptr: left as loaded
        const char* attesa; // as the movement stores it after the confirm
    };
    const Caso casi[] = {
        { 10, "EUR", "XAU ", "XAU" },
        { 10, "EUR", "XAU", "XAU" },
        { 14, "EUR", "XAU ", "XAU" },
        { 14, "XAU", "XAU ", "XAU" },
        { 10, "XAU ", nullptr, "XAU " },
        { 14, "XAU ", nullptr, "XAU " },
    };
    int passi = 0;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    ASSERT_TRUE(situazione(ck, kCliente, [&](SitCliente* sit) {
        for (const Caso& k : casi) {
            const QString colonna
                = k.casella == 10 ? QStringLiteral("MovMonetaImp") : QStringLiteral("MovMonetaInd");
            SCOPED_TRACE(colonna.toStdString() + " \"" + k.memorizzata + "\", "
                + (k.scelta ? std::string("\"") + k.scelta + "\" picked" : std::string("left as loaded")));
            msgbox_script::clear();
            ASSERT_TRUE(
                db().exec(QStringLiteral("UPDATE Movimenti SET %1 = ? WHERE MovCodice = ?").arg(colonna),
                    { QString::fromLatin1(k.memorizzata), movimento }));
            nelMovimento(sit, movimento, [&](GesMovim* e) {
                QLineEdit* casella = e->txt(k.casella);
                // A currency box is three wide: a stored code shows without
                // its blanks (the confirm keeps it as stored).
                EXPECT_EQ(casella->text(), QString::fromLatin1(k.memorizzata).trimmed())
                    << "not the currency stored";
                if (k.scelta) {
                    const QString forma = QString::fromLatin1(k.scelta);
                    bool cambi = false;
                    quandoApre<GesCambi>(
                        [&](GesCambi* c) {
                            scegliValuta(c, forma);
                        },
                        &cambi, e);
                    clic(casella);
                    prova::tasto(casella, Qt::Key_F4);
                    prova::calma();
                    EXPECT_TRUE(cambi) << "no exchange rates from the currency box";
                    EXPECT_EQ(casella->text(), forma) << "not the row picked";
                    prova::tab(casella);
                    prova::calma();
                }
                premi(e, QStringLiteral("&CONFERMA"));
                prova::calma();
                EXPECT_FALSE(e->isVisible()) << "not confirmed";
            });
            ++passi;
            // Only the editor's own question at every confirm.
            QStringList altri = msgbox_script::shownTexts();
            altri.removeAll(QStringLiteral("MOVIMENTO DA NON CANCELLARE\nIN CASO DI INTEGRAZIONE DATI?"));
            EXPECT_EQ(altri.join(QLatin1Char('|')).toStdString(), "");
            EXPECT_EQ(
                valore(
                    QStringLiteral("SELECT '[' || %1 || ']' FROM Movimenti WHERE MovCodice = ?").arg(colonna),
                    { movimento })
                    .toString()
                    .toStdString(),
                std::string("[") + k.attesa + "]");
        }
    }));
    EXPECT_EQ(passi, int(std::size(casi)));
}

// The lists of a product's mandates opened on the product picked, twins
// apart: the average cost per product from the movement copy ("Varie..." >
// "Duplica Movimenti", a double click on the movement's product, "&?"),
// and the holders of a product from the unit values ("Impostazioni..." >
// "Indici dei Titoli", a right click on the product, "Movimenti per il
// prodotto", "&ESTRAI"). Each shows the row picked and lists the mandates
// of that row only, never its twin's.
TEST_F(ScelteDallaCornice, AProductsListsShowTheMandatesOfTheRowPicked)
{
    guardia();
    const QString modello = valore(QStringLiteral("SELECT m.ManProdotto FROM Mandati m JOIN Cointestatari c"
                                                  " ON c.CoMandato = m.ManMandato WHERE c.CoCliente = ?"
                                                  " AND trim(m.ManProdotto) <> '' LIMIT 1"),
        { kCliente })
                                .toString();
    ASSERT_FALSE(modello.trimmed().isEmpty()) << "no product of the client";
    ASSERT_NO_FATAL_FAILURE(prodottiGemelliConMandati(modello, "G002", "G002 ", kCliente));
    struct Caso {
        const char* forma;
        const char* descrizione;
        const char* mandato; // its own
    };
    const Caso casi[] = { { "G002 ", "SECONDA RIGA", "MG2" }, { "G002", "PRIMA RIGA", "MG1" } };
    const auto mandatiGemelli = [](const QStringList& celle) {
        QStringList r;
        for (const QString& c : celle)
            if (c.trimmed() == QLatin1String("MG1") || c.trimmed() == QLatin1String("MG2"))
                r << c.trimmed();
        r.removeDuplicates();
        r.sort();
        return r;
    };
    int costi = 0, titolari = 0;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    ASSERT_TRUE(situazione(ck, kCliente, [&](SitCliente* sit) {
        for (const Caso& k : casi) {
            const QString forma = QString::fromLatin1(k.forma);
            SCOPED_TRACE("\"" + forma.toStdString() + "\" picked");
            msgbox_script::clear();

            // ---- The average cost, from the movement copy.
            bool copia = false;
            quandoApre<CopiaMov>(
                [&](CopiaMov* c) {
                    int riga = -1;
                    ASSERT_TRUE(prova::finche([&] {
                        for (int i = 0; i < c->modello()->rowCount(); ++i)
                            if (c->modello()->item(i, 3)->text().startsWith(forma + QLatin1Char('|')))
                                riga = i;
                        return riga >= 0;
                    })) << "the product's movements are not listed";
                    bool costo = false;
                    quandoApre<EleCMProdotto>(
                        [&](EleCMProdotto* e) {
                            ++costi;
                            EXPECT_EQ(e->Txt(1)->text(), forma) << "not the row picked";
                            EXPECT_EQ(e->findChild<QLabel*>(QStringLiteral("DesMer"))->text().trimmed(),
                                QString::fromLatin1(k.descrizione));
                            // Every cost from 0,01 up.
                            clic(e->Txt(3));
                            prova::riscrivi(e->Txt(3), QStringLiteral("0,01"));
                            prova::tab(e->Txt(3));
                            prova::riscrivi(e->Txt(4), QStringLiteral("999999"));
                            prova::tab(e->Txt(4));
                            clic(e->findChild<QPushButton*>(QStringLiteral("cmdElabora")));
                            prova::calma();
                            QStringList celle;
                            for (const QStringList& r : e->modello()->righe())
                                celle << r;
                            EXPECT_EQ(mandatiGemelli(celle), QStringList { QString::fromLatin1(k.mandato) })
                                << "not the mandates of the row picked";
                            esci(e);
                        },
                        &costo, c);
                    doppioSullaRiga(c->Grid1(), riga, 3);
                    EXPECT_TRUE(costo) << "no average cost from the movement copy";
                    esci(c);
                },
                &copia);
            menu(sit, { QStringLiteral("Varie..."), QStringLiteral("Duplica Movimenti") });
            EXPECT_TRUE(copia) << "no movement copy";

            // ---- The holders, from the unit values. They list a product by
            // its code without blanks (the twins share their unit values):
            // the plain row is walked.
            if (forma != forma.trimmed())
                continue;
            bool indici = false;
            quandoApre<GesIndici>(
                [&](GesIndici* g) {
                    int riga = -1;
                    ASSERT_TRUE(prova::finche([&] {
                        for (int i = 0; i < g->modello()->righe().size(); ++i)
                            if (g->modello()->righe()[i].codice == forma
                                && g->modello()->righe()[i].descrizione == QLatin1String(k.descrizione))
                                riga = i;
                        return riga >= 0;
                    })) << "the product is not among the unit values";
                    QAbstractItemView* griglia = g->tdbgCambi();
                    griglia->scrollTo(g->modello()->index(riga, 0));
                    prova::calma();
                    const QPoint p
                        = griglia->visualRect(g->modello()->index(riga, ModelloIndici::ColValore)).center();
                    ASSERT_TRUE(prova::raggiungibile(griglia->viewport(), p));
                    QTest::mouseClick(griglia->viewport(), Qt::RightButton, {}, p);
                    QMenu* voci = nullptr;
                    prova::finche(
                        [&] { return (voci = qobject_cast<QMenu*>(QApplication::activePopupWidget())); });
                    auto* movimenti
                        = voci ? voci->findChild<QAction*>(QStringLiteral("Mu_MovxProd")) : nullptr;
                    ASSERT_NE(movimenti, nullptr) << "no product menu";
                    bool aperta = false;
                    quandoApre<MovxProd>(
                        [&](MovxProd* m) {
                            ++titolari;
                            EXPECT_EQ(m->Txt(1)->text(), forma) << "not the row picked";
                            clic(m->findChild<QPushButton*>(QStringLiteral("CmdRp(2)")));
                            prova::calma();
                            QStringList celle;
                            for (const RigaTitolare& r : m->modello()->righe())
                                celle << r.mandato;
                            EXPECT_EQ(mandatiGemelli(celle), QStringList { QString::fromLatin1(k.mandato) })
                                << "not the holders of the row picked";
                            esci(m);
                        },
                        &aperta, g);
                    clic(voci, voci->actionGeometry(movimenti).center());
                    EXPECT_TRUE(aperta) << "no holders from the unit values";
                    premi(g, QStringLiteral("&USCITA"));
                },
                &indici);
            menu(sit, { QStringLiteral("Impostazioni..."), QStringLiteral("Indici dei Titoli") });
            EXPECT_TRUE(indici) << "no unit values";
            EXPECT_EQ(messaggi().toStdString(), "");
        }
    }));
    EXPECT_EQ(costi, int(std::size(casi)));
    EXPECT_EQ(titolari, 1);
}

} // namespace
} // namespace vestra::test
