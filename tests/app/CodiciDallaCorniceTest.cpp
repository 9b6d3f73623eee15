// Codes in two shapes (a twin with a blank after it beside the plain one, a
// code stored with a blank before it alone, as earlier versions of the
// program stored them), walked from the main frame of a program started on
// that book: the row picked in a code look-up is the row the window shows
// and the one its confirm stores; a row in use, whatever shape the rows
// that use it hold, is refused on every road that deletes it, and a twin
// nobody uses is deleted alone.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>

#include "agenda/ui/AggAzion.h"
#include "app/LibroNuovo.h"
#include "app/ScelteCodici.h"
#include "clients/ui/GesCli.h"
#include "clients/ui/GesCliC.h"
#include "clients/ui/GesLocalita.h"
#include "mandates/products/ui/GesCategorie.h"
#include "mandates/products/ui/GesProd.h"
#include "movements/ui/ChkMov.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "prices/ui/AggNazioni.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/ModelloCambi.h"
#include "support/RigheEsatte.h"
#include "tables/ui/GesCaus.h"
#include "tables/ui/GesTabel.h"

namespace vestra::test {
namespace {

class CodiciDallaCornice : public LibroNuovo {
protected:
    CodiciDallaCornice() { m_conLibro = true; }

    // The rows of `tabella` whose code trimmed is one of `codici`, as
    // "[code as stored]=description", sorted.
    static QStringList righeCodici(
        const QString& tabella, const QString& codice, const QString& descrizione, const QStringList& codici)
    {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT %1, %2 FROM %3").arg(codice, descrizione, tabella));
        while (q.next())
            if (codici.contains(q.value(0).toString().trimmed()))
                r << QLatin1Char('[') + q.value(0).toString() + QStringLiteral("]=") + q.value(1).toString();
        r.sort();
        return r;
    }

    // What a code look-up lists, as "[stored key]" each.
    static QString elencati(QDialog* t)
    {
        QString r;
        if (auto* lista = t->findChild<QListWidget*>(QStringLiteral("Lista")))
            for (int i = 0; i < lista->count(); ++i)
                r += QLatin1Char('[') + lista->item(i)->data(Qt::UserRole).toString() + QLatin1Char(']');
        return r;
    }
    // F4 in `casella` of `finestra`: in the look-up that opens, the row
    // stored as `forma` double clicked. False when no look-up opened.
    static bool scegliConF4(QWidget* finestra, QLineEdit* casella, const QString& forma)
    {
        bool aperta = false;
        quandoApre<QDialog>(
            [&](QDialog* t) {
                ASSERT_TRUE(prova::finche([&] { return rigaDelCodice(t, forma).second >= 0; }))
                    << "not listed in " << t->windowTitle().toStdString() << ": "
                    << elencati(t).toStdString();
                ASSERT_TRUE(scegliCodice(t, forma, true)) << "not picked";
                prova::calma();
                if (t->isVisible()) {
                    ADD_FAILURE() << "the look-up stays open";
                    t->reject();
                }
            },
            &aperta, finestra);
        clic(casella);
        prova::calma();
        prova::tasto(casella, Qt::Key_F4);
        prova::calma();
        return aperta;
    }

    // The product editor from the movement list (a double click on the
    // product's name): `passo` runs there, then "&CONFERMA" (and "&USCITA"
    // when the editor stays open).
    static void nelProdotto(EleMovCl* l, const std::function<void(GesProd*)>& passo)
    {
        bool editore = false;
        quandoApre<GesProd>(
            [&](GesProd* p) {
                passo(p);
                premi(p, QStringLiteral("&CONFERMA"));
                if (p->isVisible())
                    premi(p, QStringLiteral("&USCITA"));
            },
            &editore, l);
        QLabel* merce = l->etichetta(QStringLiteral("lbMerce"));
        ASSERT_TRUE(merce && merce->isVisible());
        doppioClic(merce, merce->rect().center());
        EXPECT_TRUE(editore) << "no product editor from the movement list";
    }

    // The client editor from the check ("Varie..." > "Gestione Anagrafica"):
    // the check holds no client, so the editor opens on a new one and the
    // book's client's code is typed (opened on the check's client it only
    // shows). `passo` runs on his record, then "&CONFERMA" stores it.
    static void nelCliente(CkPersCl* ck, const std::function<void(GesCli*)>& passo)
    {
        ASSERT_TRUE(ck->Txt(1)->text().trimmed().isEmpty());
        const QString nome = db().scalar(QStringLiteral("SELECT TRIM(CliRagsoc) FROM Clienti WHERE CliCodice = ?"),
                                     { kCliente })
                                 .toString();
        bool editore = false;
        quandoApre<GesCli>(
            [&](GesCli* w) {
                auto* codice = qobject_cast<QLineEdit*>(w->Txt(0));
                ASSERT_TRUE(codice && codice->isEnabled()) << "the editor is not on a new client";
                prova::scrivi(codice, QString::number(kCliente));
                prova::tab(codice);
                ASSERT_TRUE(prova::finche([w] { return w->CmdI(0)->isVisible(); })) << messaggi().toStdString();
                passo(w);
                if (::testing::Test::HasFatalFailure()) {
                    esci(w);
                    return;
                }
                premi(w, QStringLiteral("&CONFERMA"));
                prova::calma();
                EXPECT_EQ(messaggi().toStdString(),
                    "CLIENTE " + std::to_string(kCliente) + " - " + nome.toStdString() + " REGISTRATO");
                if (w->isVisible())
                    esci(w);
            },
            &editore);
        menu(ck, { QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica") });
        EXPECT_TRUE(editore) << "no client editor from the check";
    }

    // A stored text with its blanks shown: "[QQ ]".
    static std::string memorizzato(const QString& tabella, const char* colonna, int codice, const char* chiave)
    {
        return db().scalar(QStringLiteral("SELECT '[' || %1 || ']' FROM %2 WHERE %3 = ?")
                               .arg(QLatin1String(colonna), tabella, QLatin1String(chiave)),
                       { codice })
            .toString()
            .toStdString();
    }

    // The row stored as `prima` ("PRIMA RIGA") and, when given, its twin
    // `seconda` ("SECONDA RIGA"), by `inserimento` (binds: code, description).
    static void coppia(const QString& inserimento, const char* prima, const char* seconda)
    {
        ASSERT_TRUE(db().exec(inserimento, { QString::fromLatin1(prima), QStringLiteral("PRIMA RIGA") }))
            << db().lastError().toStdString();
        if (seconda) {
            ASSERT_TRUE(
                db().exec(inserimento, { QString::fromLatin1(seconda), QStringLiteral("SECONDA RIGA") }))
                << db().lastError().toStdString();
        }
    }
};

// The look-ups over a code table not walked elsewhere from the main frame,
// one after the other in one program: the client editor's map codes, the
// intervention editor of the agenda, the product editor's categories and
// currencies, the mandate editor's product search and the movement
// search's causals. For each the twin picked (a blank after it beside the
// plain shape), and one stored alone with a blank before it: the window
// shows that row, and its confirm stores it.
TEST_F(CodiciDallaCornice, ThePickedTwinIsTheRowShownAndStored)
{
    guardia();
    ASSERT_NO_FATAL_FAILURE(eseguiNelLibro({ "INSERT INTO TabCliRelazioni (Codice, Descrizione) VALUES ('Z', 'ZETA "
                                     "PIANO'), ('Z ', 'ZETA SPAZIO'),"
                                     " (' Y', 'IPSILON PRIMA')",
        "INSERT INTO TabAzioni (TbaCodice, TbaDescrizione) VALUES ('VSX', 'VISITA PIANO'),"
        " ('VSX ', 'VISITA SPAZIO'), (' CLX', 'CHIAMATA PRIMA')",
        "INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, BuoniCattivi) SELECT "
        "'G002',"
        " 'G PIANO', Moneta, NoIndici, Categoria, BuoniCattivi FROM TabProdotti LIMIT 1",
        "INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, BuoniCattivi) SELECT "
        "'G002 ',"
        " 'G SPAZIO', Moneta, NoIndici, Categoria, BuoniCattivi FROM TabProdotti LIMIT 1",
        "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES ('ABC', 'ABC PIANO', '+', "
        "'V', 1),"
        " ('ABC ', 'ABC SPAZIO', '+', 'V', 1)",
        "INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale, BuoniCattivi) VALUES ('CC', 'CC "
        "PIANA', 'N',"
        " 'A', '5'), ('CC ', 'CC SPAZIO', 'N', 'A', '5')",
        "INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES ('XAU', 'ORO PIANO', 'N', 91),"
        " ('XAU ', 'ORO SPAZIO', 'N', 92), (' XAG', 'ARGENTO PRIMA', 'N', 93)",
        "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (900, 'TITOLARE GEMELLI')",
        "INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('MG1', '0012')",
        "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('MG1', 900, 0)",
        "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote) VALUES"
        " (99101, 'MG1', 'ABC', 45700, 100, 10), (99102, 'MG1', 'ABC ', 45700, 200, 20)" }));

    // ---- The client editor: "Varie..." > "Gestione Anagrafica" in the
    // check on the client; the map's relations box, then "&CONFERMA": the
    // client stores the row shown, by its key.
    struct CasoCliente {
        const char* memorizzato; // what the client holds when the editor opens
        const char* scelto; // picked with F4 (nullptr: left as loaded)
        const char* descrizione; // the description the map shows
        const char* digitato = nullptr; // else typed key by key before leaving
        const char* salvato = nullptr; // stored at the end, when not the row shown
    };
    const CasoCliente casiCliente[] = {
        { "", "Z ", "ZETA SPAZIO" },
        { "", "Z", "ZETA PIANO" },
        { "Z", "Z ", "ZETA SPAZIO" },
        { "", " Y", "IPSILON PRIMA" },
        { " Y", nullptr, "IPSILON PRIMA" },
        { "Z ", nullptr, "ZETA SPAZIO" },
        { "Z", nullptr, "ZETA PIANO" },
        { "Z ", nullptr, "IPSILON PRIMA", "y", " Y" },
        { " Y", nullptr, "ZETA PIANO", "z", "Z" },
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    for (const CasoCliente& k : casiCliente) {
        const QString memorizzata = QString::fromLatin1(k.memorizzato);
        const QString atteso = k.scelto ? QString::fromLatin1(k.scelto) : memorizzata;
        SCOPED_TRACE(std::string("client's relation \"") + k.memorizzato + "\", "
            + (k.scelto ? std::string("F4 \"") + k.scelto + "\"" : std::string("left as loaded")));
        msgbox_script::clear();
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET CliRelazione = ? WHERE CliCodice = ?"),
            { memorizzata, kCliente }));
        const QStringList riga
            = prova::righeEsatte(QStringLiteral("Clienti"), QStringLiteral("CliCodice = ?"), { kCliente });
        nelCliente(ck, [&](GesCli* w) {
            // The map's codes come after the other boxes of the edition.
            auto* casella = qobject_cast<QLineEdit*>(w->Txt(w->standard() ? 32 : 29));
            ASSERT_NE(casella, nullptr);
            if (!casella->isVisible())
                clic(w->cmdMappa());
            ASSERT_TRUE(prova::finche([casella] { return casella->isVisible(); })) << "box not shown";
            if (k.scelto) {
                ASSERT_TRUE(scegliConF4(w, casella, atteso)) << "no look-up";
            }
            EXPECT_EQ(casella->text().toStdString(), atteso.toStdString()) << "not the row picked";
            if (k.digitato) {
                clic(casella);
                prova::riscrivi(casella, QString::fromLatin1(k.digitato));
            }
            // The box left as a user leaves it: the code is taken.
            prova::tab(casella);
            prova::calma();
            auto* etichetta = w->findChild<QLabel*>(QStringLiteral("lbCliTab(0)"));
            ASSERT_NE(etichetta, nullptr);
            EXPECT_EQ(etichetta->text().trimmed().toStdString(), k.descrizione);
            EXPECT_EQ(messaggi().toStdString(), "");
        });
        EXPECT_EQ(memorizzato(QStringLiteral("Clienti"), "CliRelazione", kCliente, "CliCodice"),
            "[" + std::string(k.salvato ? k.salvato : atteso.toLatin1().constData()) + "]");
        // Left as loaded: the confirm stores nothing new.
        if (!k.scelto && !k.digitato) {
            EXPECT_EQ(
                prova::righeEsatte(QStringLiteral("Clienti"), QStringLiteral("CliCodice = ?"), { kCliente }),
                riga);
        }
    }

    // ---- The intervention editor of the agenda ("Imposta Appuntamento",
    // a new appointment, F4 in its intervention box, "&INTERVENTI"): F4
    // in its code box, the twin picked, a new description confirmed.
    ASSERT_TRUE(situazione(ck, kCliente, [&](SitCliente* sit) {
        negliAppuntamenti(sit, [&](QDialog* a) {
            negliInterventi(a, [&](AggAzion* w) {
                for (const char* forma : { "VSX ", "VSX" }) {
                    SCOPED_TRACE(std::string("intervention \"") + forma + "\"");
                    msgbox_script::clear();
                    const QString f = QString::fromLatin1(forma);
                    QStringList attese = righeCodici(QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice"),
                        QStringLiteral("TbaDescrizione"), { "VSX", "CLX" });
                    ASSERT_TRUE(prova::finche([w] { return w->Cod1()->isEnabled(); }));
                    ASSERT_TRUE(scegliConF4(w, w->Cod1(), f)) << "no intervention list";
                    EXPECT_EQ(w->Cod1()->text(), f) << "not the row picked";
                    for (QString& r : attese)
                        if (r.startsWith(QLatin1Char('[') + f + QLatin1Char(']'))) {
                            EXPECT_EQ(w->Btxt(1)->text().trimmed(), r.section(QLatin1Char('='), 1));
                            r = QLatin1Char('[') + f + QStringLiteral("]=NUOVA ") + f.trimmed();
                        }
                    prova::riscrivi(w->Btxt(1), QStringLiteral("NUOVA ") + f.trimmed());
                    clic(w->findChild<QPushButton*>(QStringLiteral("Cmdv(1)")));
                    prova::calma();
                    EXPECT_EQ(messaggi().toStdString(), "");
                    attese.sort();
                    EXPECT_EQ(righeCodici(QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice"),
                                  QStringLiteral("TbaDescrizione"), { "VSX", "CLX" }),
                        attese);
                }
                esci(w);
            });
        });

        // ---- The product editor of a mandate's product (a double click on
        // the product's name in its movement list): "Categoria" opens the
        // categories, the twin's row clicked, "&CONFERMA"; the editor's
        // category is that row, and its confirm stores it.
        for (const char* forma : { "CC ", "CC" }) {
            SCOPED_TRACE(std::string("category \"") + forma + "\"");
            msgbox_script::clear();
            QString prodotto, scelta;
            nellElenco(sit, QString(), [&](EleMovCl* l) {
                nelProdotto(l, [&](GesProd* p) {
                    prodotto = p->findChild<QLineEdit*>(QStringLiteral("Cod2"))->text();
                    bool categorie = false;
                    quandoApre<GesCategorie>(
                        [&](GesCategorie* c) {
                            int riga = -1;
                            for (int i = 0; i < c->modello()->rowCount(); ++i)
                                if (c->modello()->riga(i).codice == QLatin1String(forma))
                                    riga = i;
                            ASSERT_GE(riga, 0) << "not listed";
                            c->griglia()->scrollTo(c->modello()->index(riga, 0));
                            clic(c->griglia()->viewport(),
                                c->griglia()->visualRect(c->modello()->index(riga, 0)).center());
                            ASSERT_EQ(c->griglia()->currentIndex().row(), riga);
                            premi(c, QStringLiteral("&CONFERMA"));
                        },
                        &categorie, p);
                    clic(p->findChild<QPushButton*>(QStringLiteral("cmdCateg")));
                    EXPECT_TRUE(categorie) << "no categories from the product editor";
                    scelta = p->findChild<QComboBox*>(QStringLiteral("cmbCateg"))->currentText();
                });
            });
            EXPECT_EQ(scelta.toStdString(), forma) << "not the row picked";
            EXPECT_EQ(
                valore(QStringLiteral("SELECT '[' || Categoria || ']' FROM TabProdotti WHERE Codice = ?"),
                    { prodotto })
                    .toString()
                    .toStdString(),
                std::string("[") + forma + "]")
                << messaggi().toStdString();
        }

        // ---- The same product editor's currency box: F4 opens the
        // exchange rates, the twin's row double clicked; the product's
        // confirm stores that row. One stored with a blank before it alone
        // is taken, picked or typed.
        struct Valuta {
            const char* forma; // the row picked, or the row the text typed names
            const char* digitato; // typed key by key instead of picked
        };
        for (const Valuta& v : { Valuta { "XAU ", nullptr }, Valuta { "XAU", nullptr },
                 Valuta { " XAG", nullptr }, Valuta { " XAG", "XAG" } }) {
            const char* forma = v.forma;
            SCOPED_TRACE(std::string("currency \"") + forma + "\"" + (v.digitato ? ", typed" : ", picked"));
            msgbox_script::clear();
            QString prodotto, scelta;
            nellElenco(sit, QString(), [&](EleMovCl* l) {
                nelProdotto(l, [&](GesProd* p) {
                    prodotto = p->findChild<QLineEdit*>(QStringLiteral("Cod2"))->text();
                    QLineEdit* moneta = p->Txt(1);
                    ASSERT_NE(moneta, nullptr);
                    if (v.digitato) {
                        prova::riscrivi(moneta, QString::fromLatin1(v.digitato));
                        scelta = moneta->text();
                        prova::tab(moneta);
                        prova::calma();
                        return;
                    }
                    bool cambi = false;
                    quandoApre<GesCambi>(
                        [&](GesCambi* c) {
                            scegliValuta(c, QString::fromLatin1(forma));
                        },
                        &cambi, p);
                    clic(moneta);
                    prova::tasto(moneta, Qt::Key_F4);
                    prova::calma();
                    EXPECT_TRUE(cambi) << "no exchange rates from the currency box";
                    scelta = moneta->text();
                    prova::tab(moneta);
                    prova::calma();
                });
            });
            const std::string atteso = v.digitato ? v.digitato : forma;
            EXPECT_EQ(scelta.toStdString(), atteso) << "not the row picked";
            EXPECT_EQ(messaggi().toStdString(), "");
            EXPECT_EQ(valore(QStringLiteral("SELECT '[' || Moneta || ']' FROM TabProdotti WHERE Codice = ?"),
                          { prodotto })
                          .toString()
                          .toStdString(),
                "[" + atteso + "]");
        }

        // ---- A new mandate of the client (a double click below the
        // situation's rows): F4 in the mandate editor's product box, the
        // twin picked in the product search; in its first movement, F4 in
        // the movement code box ("RICERCA MOVIMENTI"), F4 in its causal
        // box, the twin picked: the search lists the movements of that
        // twin only.
        int n = 0;
        for (const char* forma : { "G002 ", "G002" }) {
            SCOPED_TRACE(
                std::string("product \"") + forma + "\", causal \"" + (n == 0 ? "ABC " : "ABC") + "\"");
            const QString causale = QString::fromLatin1(n == 0 ? "ABC " : "ABC");
            const QList<qint64> elencati { n == 0 ? 99102 : 99101 };
            const QString mandato = QStringLiteral("00000077%1").arg(++n);
            Deviazioni strada;
            strada.ricercaProdotti = [&](RicProd* r) {
                prova::riscrivi(r->findChild<QLineEdit*>(QStringLiteral("CodTab")), QStringLiteral("G002"));
                int riga = -1;
                ASSERT_TRUE(prova::finche([&] {
                    for (int i = 0; i < r->modello()->rowCount(); ++i)
                        if (r->modello()->riga(i).codice == QLatin1String(forma))
                            riga = i;
                    return riga >= 0;
                })) << "not listed";
                doppioClic(r->griglia()->viewport(),
                    r->griglia()->visualRect(r->modello()->index(riga, 0)).center());
            };
            QString casella;
            strada.nelMandato = [&](GesMand1* e) { casella = qobject_cast<QLineEdit*>(e->Txt(1))->text(); };
            QList<qint64> trovati;
            QString casellaCausale;
            m_nelMovimento = [&](GesMovim* g) {
                depositoDopoLeTabelle(g, mandato, kPrimo, { 1 }, [&](int, QDialog* d) {
                    auto* c = qobject_cast<ChkMov*>(d);
                    ASSERT_NE(c, nullptr) << "not the movement search";
                    for (int i : { 6, 7, 8 })
                        prova::riscrivi(c->Txt(i), QString());
                    ASSERT_TRUE(scegliConF4(c, c->Txt(4), causale)) << "no causals";
                    casellaCausale = c->Txt(4)->text();
                    prova::tab(c->Txt(4));
                    clic(c->findChild<QPushButton*>(QStringLiteral("CmdR(2)")));
                    prova::calma();
                    const RigheTrovate& righe = c->modello()->esito().righe;
                    for (size_t i = 0; i < righe.size(); ++i)
                        trovati << righe[i].codice;
                    esci(c);
                });
            };
            mandatoEMovimento(
                sit, kCliente, mandato, QStringLiteral("G002"), kPrimo, QStringLiteral("1000"), strada);
            m_nelMovimento = nullptr;
            EXPECT_EQ(casella.toStdString(), forma) << "not the row picked";
            EXPECT_EQ(
                valore(QStringLiteral("SELECT '[' || ManProdotto || ']' FROM Mandati WHERE ManMandato = ?"),
                    { mandato })
                    .toString()
                    .toStdString(),
                std::string("[") + forma + "]");
            EXPECT_EQ(casellaCausale, causale) << "not the causal picked";
            EXPECT_EQ(trovati, elencati);
        }
    }));
}

// The causals' delete road from the main frame: the check, the client's
// situation, a mandate's movement list, a movement's editor, F4 in its
// causal box; the row sought by its description, clicked, "&GESTISCI"
// ("cmdRt(1)"), "&ELIMINA", Yes. A movement naming the causal in any shape
// the causal box reads as it (blanks, case, the zeros the box pads with)
// keeps it; a twin no movement names goes alone.
TEST_F(CodiciDallaCornice, ACausalInUseIsRefusedInEveryShape)
{
    guardia();
    struct Caso {
        const char* prima; // the row sought ("PRIMA RIGA")
        const char* seconda; // its twin ("SECONDA RIGA"), or nullptr
        const char* uso; // a movement's causal, or nullptr
        bool gemella; // the twin is the row deleted
        bool rifiutata;
    };
    const Caso casi[] = {
        { "007", nullptr, "7", false, true },
        { "007", nullptr, " 7", false, true },
        { "007", nullptr, "0007", false, true },
        { "007", nullptr, "00007", false, true },
        { "007", nullptr, "007 ", false, true },
        { "DEF", nullptr, "def", false, true },
        { "DEF", nullptr, " DEF", false, true },
        { "DEF", nullptr, "DEF ", false, true },
        { "ABC", "ABC ", "ABC ", true, true },
        { "ABC", "ABC ", "ABC ", false, false },
        { "ABC", "ABC ", "ABC", true, false },
        { "007", "7", "7", false, false },
    };
    const QStringList codici { "007", "7", "DEF", "ABC" };
    const auto righeCausali = [&] {
        return righeCodici(
            QStringLiteral("TabCausali"), QStringLiteral("Codice"), QStringLiteral("Descrizione"), codici);
    };
    int editori = 0;
    // In the causals: each case stored, sought, deleted.
    const auto causali = [&](GesCaus* t) {
        ++editori;
        auto* codice = t->findChild<QLineEdit*>(QStringLiteral("CodTab"));
        auto* ricerca = t->findChild<QLineEdit*>(QStringLiteral("DescTab"));
        auto* pannello = t->findChild<QWidget*>(QStringLiteral("pctDati"));
        ASSERT_TRUE(codice && ricerca && pannello);
        for (const Caso& k : casi) {
            const char* altra = k.gemella ? k.prima : k.seconda;
            SCOPED_TRACE(std::string("\"") + (k.gemella ? k.seconda : k.prima) + "\""
                + (altra ? std::string(" beside \"") + altra + "\"" : "")
                + (k.uso ? std::string(", a movement naming \"") + k.uso + "\"" : ""));
            msgbox_script::clear();
            const QString causale = QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo,"
                                                   " Azione) VALUES (?, ?, '+', 'V', 1)");
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TabCausali WHERE trim(Codice) IN"
                                                 " ('007', '7', 'DEF', 'ABC')")));
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Movimenti WHERE MovCodice = 99001")));
            ASSERT_NO_FATAL_FAILURE(coppia(causale, k.prima, k.seconda));
            if (k.uso) {
                ASSERT_TRUE(
                    db().exec(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale,"
                                             " MovData) VALUES (99001, 'ZZ', ?, 45000)"),
                        { QString::fromLatin1(k.uso) }));
            }
            const QStringList prima = righeCausali();
            const QString forma = QString::fromLatin1(k.gemella ? k.seconda : k.prima);
            const QString propria = k.gemella ? QStringLiteral("SECONDA RIGA") : QStringLiteral("PRIMA RIGA");
            // Sought by its description: "Descrizione" is reached by
            // Tab from the empty code box, and typed key by key.
            if (ricerca->isHidden()) {
                prova::riscrivi(codice, QString());
                prova::tab(codice);
                ASSERT_TRUE(prova::finche([&] { return ricerca->isVisible(); }));
            }
            prova::riscrivi(ricerca, propria);
            ASSERT_TRUE(scegliCodice(t, forma)) << "not listed";
            clic(t->findChild<QPushButton*>(QStringLiteral("cmdRt(1)")));
            ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); }));
            msgbox_script::pushAnswer(vbYes);
            premi(t, QStringLiteral("&ELIMINA"));
            prova::calma();
            QStringList attese = prima;
            if (k.rifiutata) {
                EXPECT_TRUE(messaggi().contains(QStringLiteral("NON CANCELLO ") + forma.trimmed()
                    + QStringLiteral(": CAUSALE USATA NEI MOVIMENTI")))
                    << messaggi().toStdString();
            } else {
                attese.removeAll(QLatin1Char('[') + forma + QStringLiteral("]=") + propria);
            }
            EXPECT_EQ(righeCausali(), attese);
            if (pannello->isVisible())
                clic(t->findChild<QPushButton*>(QStringLiteral("CmdT(1)")));
            prova::calma();
        }
        prova::riscrivi(ricerca, QString());
        esci(t);
    };
    bool editore = false, aperta = false;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    ASSERT_TRUE(situazione(ck, kCliente, [&](SitCliente* sit) {
        nellElenco(sit, QString(), [&](EleMovCl* l) {
            ASSERT_GT(l->modello()->rowCount(), 0) << "no movement listed";
            quandoApre<AggMovCl>(
                [&](AggMovCl* e) {
                    quandoApre<GesCaus>(causali, &aperta, e);
                    clic(e->txt(5));
                    prova::tasto(e->txt(5), Qt::Key_F4);
                    prova::calma();
                    esci(e);
                },
                &editore, l);
            QAbstractItemView* g = l->Grid1();
            doppioClic(g->viewport(), g->visualRect(l->modello()->index(0, EmMovimento)).center());
        });
    }));
    EXPECT_EQ(editori, 1) << "no causals from the movement editor";
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCodice = 99001")).toInt(), 1);
}

// The nations' two delete roads from the main frame (the exchange rates of
// the client's situation, "&MONETE"): the nations' own "&ELIMINA" on the
// row picked with F4 in its code box, and the code table that F4 opens,
// its row sought by its description, "&GESTISCI", "&ELIMINA". A nation a product, an
// exchange rate, a unit value or a client names in any shape is kept; a
// twin nobody names goes alone.
TEST_F(CodiciDallaCornice, ANationInUseIsRefusedOnEveryRoadInEveryShape)
{
    guardia();
    struct Uso {
        const char* nome;
        const char* sql; // one bound value: the nation's code as stored there
    };
    const Uso prodotto { "a product",
        "INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria,"
        " BuoniCattivi) SELECT 'PXX1', 'IN METALLO', ?, NoIndici, Categoria, BuoniCattivi"
        " FROM TabProdotti LIMIT 1" };
    const Uso cambio { "an exchange rate",
        "INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?, 45000, 1.5)" };
    const Uso indice { "a unit value",
        "INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta) VALUES"
        " ('PXX9', 45000, 1, ?)" };
    const Uso cliente { "a client", "UPDATE Clienti SET CliNazione = ? WHERE CliCodice = 2" };
    struct Caso {
        const char* prima; // "PRIMA RIGA"
        const char* seconda; // its twin ("SECONDA RIGA"), or nullptr
        const Uso* uso;
        const char* forma; // how the use names it
        bool gemella; // the twin is the row deleted
        bool tabella; // by the code table (else the nations' own button)
        bool rifiutata;
    };
    const Caso casi[] = {
        { "XPT", nullptr, &prodotto, "XPT ", false, false, true },
        { "XPT", nullptr, &prodotto, " XPT", false, true, true },
        { "XPT", nullptr, &prodotto, "xpt", false, false, true },
        { "XPT", nullptr, &cambio, " XPT", false, true, true },
        { "XPT", nullptr, &cambio, "xpt ", false, false, true },
        { "XPT", nullptr, &indice, "XPT ", false, true, true },
        { "XPT", nullptr, &indice, " xpt", false, false, true },
        { "XPT", nullptr, &cliente, "XPT ", false, true, true },
        { "XPT", nullptr, &cliente, "xpt", false, false, true },
        { "XAU", "XAU ", &prodotto, "XAU ", true, false, true },
        { "XAU", "XAU ", &prodotto, "XAU ", true, true, true },
        { "XAU", "XAU ", &prodotto, "XAU ", false, false, false },
        { "XAU", "XAU ", &prodotto, "XAU ", false, true, false },
        { "XAU", "XAU ", &prodotto, "XAU", true, true, false },
        { "XAU", "XAU ", &prodotto, "XAU", true, false, false },
    };
    const QStringList codici { "XPT", "XAU" };
    const auto righeNazioni = [&] {
        return righeCodici(
            QStringLiteral("TabNazioni"), QStringLiteral("Codice"), QStringLiteral("Descrizione"), codici);
    };
    int passi = 0;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    ASSERT_TRUE(situazione(ck, kCliente, [&](SitCliente* sit) {
        neiCambi(sit, [&](GesCambi* c) {
            bool nazioni = false;
            quandoApre<AggNazioni>(
                [&](AggNazioni* n) {
                    auto* codice = n->findChild<QLineEdit*>(QStringLiteral("Cod1"));
                    auto* descrizione = n->findChild<QLineEdit*>(QStringLiteral("Btxt(1)"));
                    ASSERT_TRUE(codice && descrizione) << "not the nations";
                    for (const Caso& k : casi) {
                        const QString forma = QString::fromLatin1(k.gemella ? k.seconda : k.prima);
                        const QString propria
                            = k.gemella ? QStringLiteral("SECONDA RIGA") : QStringLiteral("PRIMA RIGA");
                        SCOPED_TRACE(std::string("\"") + forma.toStdString() + "\""
                            + (k.seconda ? std::string(" beside its twin") : std::string()) + ", "
                            + k.uso->nome + " naming \"" + k.forma + "\", "
                            + (k.tabella ? "the code table" : "the nations' own delete"));
                        msgbox_script::clear();
                        for (const char* sql :
                            { "DELETE FROM TabNazioni WHERE trim(Codice) IN ('XPT', 'XAU')",
                                "DELETE FROM TabProdotti WHERE Codice = 'PXX1'",
                                "DELETE FROM TabCambi WHERE CmbData = 45000 AND trim(CmbMoneta) IN ('XPT', "
                                "'XAU')",
                                "DELETE FROM Indici WHERE IndProdotto = 'PXX9'",
                                "UPDATE Clienti SET CliNazione = 'ITA' WHERE CliCodice = 2" })
                            ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql;
                        ASSERT_NO_FATAL_FAILURE(coppia(
                            QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione) VALUES (?, ?)"),
                            k.prima, k.seconda));
                        ASSERT_TRUE(
                            db().exec(QString::fromLatin1(k.uso->sql), { QString::fromLatin1(k.forma) }))
                            << db().lastError().toStdString();
                        const QStringList prima = righeNazioni();
                        ASSERT_TRUE(prova::finche([codice] { return codice->isEnabled(); }));
                        if (k.tabella) {
                            bool tabella = false;
                            quandoApre<GesTabel>(
                                [&](GesTabel* t) {
                                    // Sought by its description ("&GESTISCI" opens the one
                                    // row listed, and a code lists both twins): the
                                    // description box is reached by Tab from the empty
                                    // code box.
                                    auto* ricercaCodice = t->findChild<QLineEdit*>(QStringLiteral("CodTab"));
                                    auto* ricerca = t->findChild<QLineEdit*>(QStringLiteral("DescTab"));
                                    ASSERT_TRUE(ricercaCodice && ricerca);
                                    if (ricerca->isHidden()) {
                                        prova::riscrivi(ricercaCodice, QString());
                                        prova::tab(ricercaCodice);
                                        ASSERT_TRUE(prova::finche([&] { return ricerca->isVisible(); }));
                                    }
                                    prova::riscrivi(ricerca, propria);
                                    ASSERT_TRUE(prova::finche([&] {
                                        return rigaDelCodice(t, forma).second >= 0;
                                    })) << "not listed: "
                                        << elencati(t).toStdString();
                                    premi(t, QStringLiteral("&GESTISCI"));
                                    auto* pannello = t->findChild<QWidget*>(QStringLiteral("Picture2"));
                                    ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); }));
                                    auto* aperta = t->findChild<QLineEdit*>(QStringLiteral("Des2"));
                                    EXPECT_EQ(aperta ? aperta->text().trimmed() : QString(), propria)
                                        << "not the row picked";
                                    msgbox_script::pushAnswer(vbYes);
                                    premi(t, QStringLiteral("&ELIMINA"));
                                    prova::calma();
                                    if (pannello->isVisible())
                                        premi(t, QStringLiteral("&USCITA"));
                                    esci(t);
                                },
                                &tabella, n);
                            clic(codice);
                            prova::tasto(codice, Qt::Key_F4);
                            prova::calma();
                            ASSERT_TRUE(tabella) << "no code table from the nations' F4";
                        } else {
                            ASSERT_TRUE(scegliConF4(n, codice, forma));
                            prova::tab(codice);
                            ASSERT_TRUE(prova::finche([descrizione] { return descrizione->hasFocus(); }));
                            EXPECT_EQ(descrizione->text().trimmed(), propria) << "not the row picked";
                            msgbox_script::pushAnswer(vbYes);
                            clic(n->findChild<QPushButton*>(QStringLiteral("Cmdv(2)")));
                            prova::calma();
                        }
                        ++passi;
                        QStringList attese = prima;
                        if (k.rifiutata) {
                            EXPECT_TRUE(
                                messaggi().contains(QStringLiteral("NON CANCELLO ") + forma.trimmed()))
                                << messaggi().toStdString();
                        } else {
                            attese.removeAll(QLatin1Char('[') + forma + QStringLiteral("]=") + propria);
                        }
                        EXPECT_EQ(righeNazioni(), attese);
                    }
                    ASSERT_TRUE(prova::finche([codice] { return codice->isEnabled(); }));
                    esci(n);
                },
                &nazioni, c);
            premi(c, QStringLiteral("&MONETE"));
            EXPECT_TRUE(nazioni) << "no nations from the exchange rates";
        });
    }));
    EXPECT_EQ(passi, int(std::size(casi)));
}

// The interventions' delete road from the main frame (the client's
// appointments, a new appointment, F4 in its intervention box,
// "&INTERVENTI"): the row picked with F4 in the editor's code box,
// "&ELIMINA", Yes. An intervention a client or an appointment names in any
// shape asks first ("AZIONE ATTIVA"), and a No keeps it and its uses; a
// twin nobody names goes alone, and the rows that name the other twin stay.
TEST_F(CodiciDallaCornice, AnInterventionInUseAsksInEveryShape)
{
    guardia();
    struct Caso {
        const char* prima; // "PRIMA RIGA"
        const char* seconda; // its twin ("SECONDA RIGA"), or nullptr
        const char* cliente; // how a client's intervention names it, or nullptr
        const char* appuntamento; // how an appointment names it, or nullptr
        bool gemella; // the twin is the row deleted
        bool usata;
    };
    const Caso casi[] = {
        { "VSX", "VSX ", "VSX ", nullptr, true, true },
        { "VSX", "VSX ", "VSX ", nullptr, false, false },
        { "VSX", "VSX ", nullptr, "VSX", true, false },
        { "VSX", "VSX ", nullptr, "VSX", false, true },
        { " CLX", nullptr, "CLX", nullptr, false, true },
        { " CLX", nullptr, "clx ", nullptr, false, true },
        { " CLX", nullptr, nullptr, "CLX ", false, true },
    };
    const QStringList codici { "VSX", "CLX" };
    const auto catalogo = [&] {
        return righeCodici(QStringLiteral("TabAzioni"), QStringLiteral("TbaCodice"),
            QStringLiteral("TbaDescrizione"), codici);
    };
    // The live uses, as "[code as stored]".
    const auto usi = [] {
        QStringList r;
        auto q
            = db().query(QStringLiteral("SELECT '[' || AzCodice || ']' FROM Azioni WHERE AzCliente = 2"
                                        " AND AzDelete < 'S' UNION ALL SELECT '[' || ApAzione || ']' FROM"
                                        " Appuntamenti WHERE ApNote = 'NOTA GEMELLA' AND ApDelete <> 'S'"));
        while (q.next())
            r << q.value(0).toString();
        r.sort();
        return r;
    };
    int passi = 0;
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    ASSERT_TRUE(situazione(ck, kCliente, [&](SitCliente* sit) {
        negliAppuntamenti(sit, [&](QDialog* a) {
            negliInterventi(a, [&](AggAzion* w) {
                for (const Caso& k : casi) {
                    const QString forma = QString::fromLatin1(k.gemella ? k.seconda : k.prima);
                    const QString propria
                        = k.gemella ? QStringLiteral("SECONDA RIGA") : QStringLiteral("PRIMA RIGA");
                    SCOPED_TRACE(std::string("\"") + forma.toStdString() + "\""
                        + (k.seconda ? std::string(" beside its twin") : std::string())
                        + (k.cliente ? std::string(", a client naming \"") + k.cliente + "\"" : "")
                        + (k.appuntamento ? std::string(", an appointment naming \"") + k.appuntamento + "\""
                                          : ""));
                    msgbox_script::clear();
                    for (const char* sql : { "DELETE FROM TabAzioni WHERE trim(TbaCodice) IN ('VSX', 'CLX')",
                             "DELETE FROM Azioni WHERE AzCliente = 2 AND trim(AzCodice) IN ('VSX', 'CLX')",
                             "DELETE FROM Appuntamenti WHERE ApNote = 'NOTA GEMELLA'" })
                        ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql;
                    ASSERT_NO_FATAL_FAILURE(coppia(
                        QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione) VALUES (?, ?)"),
                        k.prima, k.seconda));
                    if (k.cliente) {
                        ASSERT_TRUE(db().exec(
                            QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES"
                                           " (2, ?, ' ')"),
                            { QString::fromLatin1(k.cliente) }));
                    }
                    if (k.appuntamento) {
                        ASSERT_TRUE(db().exec(
                            QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione,"
                                           " ApNote, ApStato, ApDelete) VALUES (2, ?, ?, 'NOTA GEMELLA',"
                                           " 'A', 'N')"),
                            { dayNumber(QDate(2026, 3, 2)) + 0.5, QString::fromLatin1(k.appuntamento) }));
                    }
                    const QStringList prima = catalogo();
                    const QStringList usiPrima = usi();
                    ASSERT_TRUE(prova::finche([w] { return w->Cod1()->isEnabled(); }));
                    prova::riscrivi(w->Cod1(), QString());
                    ASSERT_TRUE(scegliConF4(w, w->Cod1(), forma)) << "no intervention list";
                    ASSERT_TRUE(prova::finche([&] { return w->Btxt(1)->text().trimmed() == propria; }))
                        << "not the row picked: " << w->Btxt(1)->text().toStdString();
                    msgbox_script::pushAnswer(vbYes);
                    msgbox_script::pushAnswer(vbNo);
                    clic(w->findChild<QPushButton*>(QStringLiteral("Cmdv(2)")));
                    prova::calma();
                    ++passi;
                    QStringList attese = prima;
                    if (k.usata) {
                        EXPECT_EQ(msgbox_script::shownTexts().size(), 2) << messaggi().toStdString();
                    } else {
                        EXPECT_EQ(msgbox_script::shownTexts().size(), 1) << messaggi().toStdString();
                        attese.removeAll(QLatin1Char('[') + forma + QStringLiteral("]=") + propria);
                    }
                    EXPECT_EQ(catalogo(), attese);
                    EXPECT_EQ(usi(), usiPrima) << "a use of the other twin touched";
                    // A delete left unanswered keeps the row shown: back to
                    // the search.
                    if (!w->Cod1()->isEnabled())
                        premi(w, QStringLiteral("&ANNULLA"));
                }
                esci(w);
            });
        });
    }));
    EXPECT_EQ(passi, int(std::size(casi)));
}

// The client editor's coded address boxes: the province (both editions),
// and in the standard edition the nation and the provinces of the birth
// place and of the mail address. With a twin stored beside the plain shape
// and a code stored alone with a blank before it, the row picked by F4,
// loaded or typed is the one the box holds and the client stores; a confirm
// on a client left as loaded leaves its row as it was.
TEST_F(CodiciDallaCornice, TheClientsProvinceAndNationNameTheirStoredRow)
{
    guardia();
    ASSERT_NO_FATAL_FAILURE(eseguiNelLibro({ "INSERT INTO TabProvincie (Codice, Descrizione) VALUES ('QQ', 'QU PIANA'),"
                                     " ('QQ ', 'QU SPAZIO'), (' WW', 'VU PRIMA')",
        "INSERT INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb) VALUES ('XAU', 'ORO PIANO', 'N', 91),"
        " ('XAU ', 'ORO SPAZIO', 'N', 92), (' XAG', 'ARGENTO PRIMA', 'N', 93)",
        "UPDATE Clienti SET CliCorrispondenza = 1" }));
    const QString rete = impostazioni().gsCodiceRete;
    const auto rimetti = qScopeGuard([rete] { modificaImpostazioni().gsCodiceRete = rete; });
    struct Casella {
        bool standard;
        int indice;
        const char* colonna;
        const char* piano; // stored beside `spazio`, its twin with a blank after it
        const char* spazio;
        const char* prima; // stored alone, a blank before it
        bool consultabile = true; // F4 opens the table's look-up
    };
    const Casella caselle[] = {
        { false, 9, "CliProvincia", "QQ", "QQ ", " WW" },
        { true, 9, "CliProvincia", "QQ", "QQ ", " WW" },
        { true, 10, "CliNazione", "XAU", "XAU ", " XAG" },
        { true, 13, "CliNatoProv", "QQ", "QQ ", " WW", false },
        { true, 31, "CliCorProvincia", "QQ", "QQ ", " WW", false },
    };
    enum Forma { Nessuna, Piano, Spazio, Prima };
    struct Caso {
        Forma memorizzato; // what the client holds when the editor opens
        Forma scelto; // picked with F4 (Nessuna: left as loaded)
        Forma digitato = Nessuna; // else typed, in lower case and trimmed, before leaving
    };
    const Caso casi[] = {
        { Nessuna, Spazio },
        { Nessuna, Piano },
        { Piano, Spazio },
        { Spazio, Piano },
        { Nessuna, Prima },
        { Prima, Nessuna },
        { Spazio, Nessuna },
        { Piano, Nessuna },
        { Spazio, Nessuna, Prima },
        { Prima, Nessuna, Piano },
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    for (const Casella& c : caselle)
        for (const Caso& k : casi) {
            if (k.scelto != Nessuna && !c.consultabile)
                continue;
            const auto forma = [&c](Forma f) {
                return QString::fromLatin1(f == Piano ? c.piano : f == Spazio ? c.spazio : f == Prima ? c.prima : "");
            };
            const QString memorizzata = forma(k.memorizzato);
            const QString atteso = forma(k.digitato != Nessuna ? k.digitato : k.scelto != Nessuna ? k.scelto : k.memorizzato);
            SCOPED_TRACE(std::string(c.standard ? "standard" : "network") + " edition, " + c.colonna + " \""
                + memorizzata.toStdString() + "\", "
                + (k.scelto != Nessuna ? "F4 \"" + forma(k.scelto).toStdString() + "\""
                       : k.digitato != Nessuna ? "typed \"" + forma(k.digitato).toStdString() + "\""
                                               : std::string("left as loaded")));
            msgbox_script::clear();
            modificaImpostazioni().gsCodiceRete = c.standard ? QString() : rete;
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Clienti SET %1 = ? WHERE CliCodice = ?").arg(QLatin1String(c.colonna)),
                { memorizzata, kCliente }));
            const QStringList riga
                = prova::righeEsatte(QStringLiteral("Clienti"), QStringLiteral("CliCodice = ?"), { kCliente });
            nelCliente(ck, [&](GesCli* w) {
                ASSERT_EQ(w->standard(), c.standard);
                auto* casella = qobject_cast<QLineEdit*>(w->Txt(c.indice));
                ASSERT_NE(casella, nullptr);
                ASSERT_TRUE(prova::finche([casella] { return casella->isVisible(); })) << "box not shown";
                EXPECT_EQ(casella->text().toStdString(), memorizzata.toStdString()) << "not the row loaded";
                if (k.scelto != Nessuna) {
                    ASSERT_TRUE(scegliConF4(w, casella, forma(k.scelto))) << "no look-up";
                    EXPECT_EQ(casella->text().toStdString(), forma(k.scelto).toStdString()) << "not the row picked";
                }
                if (k.digitato != Nessuna) {
                    clic(casella);
                    prova::riscrivi(casella, forma(k.digitato).trimmed().toLower());
                }
                prova::tab(casella);
                prova::calma();
                EXPECT_EQ(casella->text().toStdString(), atteso.toStdString()) << "not the row named";
                EXPECT_EQ(messaggi().toStdString(), "");
            });
            EXPECT_EQ(memorizzato(QStringLiteral("Clienti"), c.colonna, kCliente, "CliCodice"),
                "[" + atteso.toStdString() + "]");
            if (k.scelto == Nessuna && k.digitato == Nessuna) {
                EXPECT_EQ(prova::righeEsatte(QStringLiteral("Clienti"), QStringLiteral("CliCodice = ?"), { kCliente }),
                    riga);
            }
        }
}


// A town picked in the client editor (F4 in the town box) brings its
// province: the box holds the key of the province row the town's code
// names, and the client stores that row ("ww" names " WW", stored alone).
TEST_F(CodiciDallaCornice, TheTownPickedBringsTheProvinceRowItNames)
{
    guardia();
    ASSERT_NO_FATAL_FAILURE(eseguiNelLibro({ "INSERT INTO TabProvincie (Codice, Descrizione) VALUES ('QQ', 'QU PIANA'),"
                                     " ('QQ ', 'QU SPAZIO'), (' WW', 'VU PRIMA')",
        "INSERT INTO LOCALITA (LocLocalita, LocCAP, LocProvincia, LocPrefisso, LocRegione) VALUES"
        " ('ZZPAESE PRIMA', '11111', 'ww', '011', 'PIE'), ('ZZPAESE PIANO', '22222', 'QQ', '011', 'PIE')" }));
    const struct {
        const char* paese;
        const char* provincia;
    } casi[] = { { "ZZPAESE PRIMA", " WW" }, { "ZZPAESE PIANO", "QQ" } };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    for (const auto& k : casi) {
        SCOPED_TRACE(k.paese);
        msgbox_script::clear();
        nelCliente(ck, [&](GesCli* w) {
            auto* paese = qobject_cast<QLineEdit*>(w->Txt(8));
            ASSERT_NE(paese, nullptr);
            bool scelta = false;
            quandoApre<GesLocalita>(
                [&](GesLocalita* l) {
                    int riga = -1;
                    ASSERT_TRUE(prova::finche([&] {
                        for (int r = 1; r < l->Grid1()->rowCount(); ++r)
                            if (l->Grid1()->item(r, 0)
                                && l->Grid1()->item(r, 0)->text().trimmed() == QLatin1String(k.paese))
                                riga = r;
                        return riga > 0;
                    })) << "town not listed";
                    const QRect cella = l->Grid1()->visualRect(l->Grid1()->model()->index(riga, 0));
                    doppioClic(l->Grid1()->viewport(), cella.center());
                    prova::calma();
                },
                &scelta, w);
            clic(paese);
            prova::riscrivi(paese, QStringLiteral("ZZPAESE"));
            prova::tasto(paese, Qt::Key_F4);
            prova::calma();
            ASSERT_TRUE(scelta) << "no town picker";
            EXPECT_EQ(paese->text().trimmed().toStdString(), k.paese);
            EXPECT_EQ(qobject_cast<QLineEdit*>(w->Txt(9))->text().toStdString(), k.provincia);
        });
        EXPECT_EQ(memorizzato(QStringLiteral("Clienti"), "CliProvincia", kCliente, "CliCodice"),
            "[" + std::string(k.provincia) + "]");
    }
}

// The same for a person linked to a client ("ANAGR. CO&LLEGATE" >
// "&Collegati" in the standard edition's client editor): the provinces of
// the address and of the birth place, picked by F4, left as loaded or
// typed, are the rows the person stores.
TEST_F(CodiciDallaCornice, TheLinkedPersonsProvincesNameTheirStoredRow)
{
    guardia();
    constexpr int kCollegato = 990;
    ASSERT_NO_FATAL_FAILURE(eseguiNelLibro({ "INSERT INTO TabProvincie (Codice, Descrizione) VALUES ('QQ', 'QU PIANA'),"
                                     " ('QQ ', 'QU SPAZIO'), (' WW', 'VU PRIMA')" }));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO CliCollegati (CliCodice, CliBase, CliRagsoc, CliTipoCollegamento)"
                                         " VALUES (?, ?, 'COLLEGATO GEMELLO', ' ')"),
        { kCollegato, kCliente }));
    const QString rete = impostazioni().gsCodiceRete;
    const auto rimetti = qScopeGuard([rete] { modificaImpostazioni().gsCodiceRete = rete; });
    modificaImpostazioni().gsCodiceRete.clear();
    struct Caso {
        int casella;
        const char* colonna;
        const char* memorizzato;
        const char* scelto; // picked with F4 (nullptr: none)
        const char* digitato; // else typed key by key (nullptr: left as loaded)
        const char* atteso;
    };
    const Caso casi[] = {
        { 9, "CliProvincia", "", "QQ ", nullptr, "QQ " },
        { 9, "CliProvincia", "QQ ", "QQ", nullptr, "QQ" },
        { 9, "CliProvincia", "", " WW", nullptr, " WW" },
        { 9, "CliProvincia", "QQ ", nullptr, nullptr, "QQ " },
        { 9, "CliProvincia", " WW", nullptr, nullptr, " WW" },
        { 9, "CliProvincia", "QQ", nullptr, nullptr, "QQ" },
        { 9, "CliProvincia", "QQ ", nullptr, "ww", " WW" },
        { 11, "CliNatoProv", "QQ", "QQ ", nullptr, "QQ " },
        { 11, "CliNatoProv", " WW", nullptr, nullptr, " WW" },
        { 11, "CliNatoProv", "QQ ", nullptr, nullptr, "QQ " },
        { 11, "CliNatoProv", "QQ", nullptr, "ww", " WW" },
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string(k.colonna) + " \"" + k.memorizzato + "\", "
            + (k.scelto ? std::string("F4 \"") + k.scelto + "\""
                        : k.digitato ? std::string("typed \"") + k.digitato + "\"" : std::string("left as loaded")));
        msgbox_script::clear();
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE CliCollegati SET %1 = ? WHERE CliCodice = ?").arg(QLatin1String(k.colonna)),
            { QString::fromLatin1(k.memorizzato), kCollegato }));
        const QStringList riga
            = prova::righeEsatte(QStringLiteral("CliCollegati"), QStringLiteral("CliCodice = ?"), { kCollegato });
        bool editore = false, collegati = false;
        quandoApre<GesCli>(
            [&](GesCli* g) {
                ASSERT_TRUE(g->standard());
                prova::scrivi(g->Txt(0), QString::number(kCliente));
                prova::tab(g->Txt(0));
                ASSERT_TRUE(prova::finche([g] { return g->CmdI(0)->isVisible(); })) << messaggi().toStdString();
                quandoApre<GesCliC>(
                    [&](GesCliC* w) {
                        ASSERT_TRUE(prova::finche([w] { return w->Txt(0)->hasFocus(); }));
                        prova::scrivi(w->Txt(0), QString::number(kCollegato));
                        prova::tab(w->Txt(0));
                        ASSERT_TRUE(prova::finche([w] { return w->CmdI(0)->text() == QStringLiteral("&CONFERMA"); }))
                            << messaggi().toStdString();
                        auto* casella = qobject_cast<QLineEdit*>(w->Txt(k.casella));
                        ASSERT_NE(casella, nullptr);
                        EXPECT_EQ(casella->text().toStdString(), k.memorizzato) << "not the row loaded";
                        if (k.scelto) {
                            ASSERT_TRUE(scegliConF4(w, casella, QString::fromLatin1(k.scelto))) << "no look-up";
                            EXPECT_EQ(casella->text().toStdString(), k.scelto) << "not the row picked";
                        }
                        if (k.digitato) {
                            clic(casella);
                            prova::riscrivi(casella, QString::fromLatin1(k.digitato));
                        }
                        clic(casella);
                        prova::tab(casella);
                        prova::calma();
                        EXPECT_EQ(casella->text().toStdString(), k.atteso) << "not the row named";
                        EXPECT_EQ(messaggi().toStdString(), "");
                        premi(w, QStringLiteral("&CONFERMA"));
                        prova::calma();
                        if (w->isVisible())
                            esci(w);
                    },
                    &collegati, g);
                premi(g, QStringLiteral("ANAGR. CO&LLEGATE"));
                premi(g, QStringLiteral("&Collegati"));
                attivazioniDate();
                if (g->isVisible())
                    esci(g);
            },
            &editore);
        menu(ck, { QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica") });
        attivazioniDate();
        prova::calma();
        ASSERT_TRUE(editore) << "no client editor from the check";
        ASSERT_TRUE(collegati) << "no linked-person editor from the client editor";
        EXPECT_EQ(memorizzato(QStringLiteral("CliCollegati"), k.colonna, kCollegato, "CliCodice"),
            "[" + std::string(k.atteso) + "]");
        if (!k.scelto && !k.digitato) {
            EXPECT_EQ(prova::righeEsatte(QStringLiteral("CliCollegati"), QStringLiteral("CliCodice = ?"), { kCollegato }),
                riga);
        }
    }
}

} // namespace
} // namespace vestra::test
