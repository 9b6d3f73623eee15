// A book that earlier editors left with one code in two shapes ("007" beside
// "7", "01" beside "1", "X1" beside "X1 ", " H3" beside "H3"), each a row of
// its own, and with codes in use stored with a blank after them: walked from
// the main frame of a program started on that book. The code editors reached
// from the movement editor (F4 in its causal and modality boxes) open the
// row listed and chosen, and their "&CONFERMA" and "&ELIMINA" change that row
// and only it; a causal and a currency in use are refused, nothing deleted,
// also by the code table F4 opens on the nations; the product search opens
// the product stored as " H03", double clicked beside its twin "H03", with
// its own data.
// The twin is sought by its description ("X1 " does not fit the modality
// code box; a causal code typed in the search box is read by the table's
// rule when the box is left, and the list then holds the plain shape only),
// and in the causals clicked in the list.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <array>

#include "app/LibroNuovo.h"
#include "app/ScelteCodici.h"
#include "tables/ui/GesCaus.h"
#include "tables/ui/GesTabel.h"

namespace vestra::test {
namespace {

class CodiciGemelli : public LibroNuovo {
protected:
    // The rows of a table whose code is one of `codici`, as
    // "[code as stored]=description", sorted.
    static QStringList righeEsatte(const QString& tabella, const QStringList& codici)
    {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT '[' || Codice || ']=' || Descrizione FROM %1").arg(tabella));
        while (q.next()) {
            const QString riga = q.value(0).toString();
            const QString codice = riga.section(QLatin1Char(']'), 0, 0).mid(1);
            if (codici.contains(codice))
                r << riga;
        }
        r.sort();
        return r;
    }
};

TEST_F(CodiciGemelli, EachShapeIsARowOfItsOwnAndACodeInUseIsKept)
{
    guardia();
    struct Editore {
        const char* tabella;
        int casella;                 // the movement editor's box whose F4 opens it
        const char* descrizione;     // its description box
        const char* pannello;        // its edit panel
        const char* semina;          // two rows: the first shape's, the second's
        bool clicNellaLista;         // the row found clicked in the list (else the first listed is taken)
        std::vector<std::array<const char*, 2>> coppie;
    };
    const Editore editori[] = {
        {"TabCausali", 5, "Txt(1)", "pctDati",
         "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES (?, 'GEMELLA UNO', '+', 'V', 1),"
         " (?, 'GEMELLA DUE', '-', 'P', 10)",
         true,
         {{"007", "7"}, {"X1", "X1 "}, {" H3", "H3"}}},
        {"TabModalita", 6, "Des2", "Picture2",
         "INSERT INTO TabModalita (Codice, Descrizione) VALUES (?, 'GEMELLA UNO'), (?, 'GEMELLA DUE')",
         false,
         {{"01", "1"}, {"X1", "X1 "}, {" H", "H"}}},
    };
    const QStringList gemelli{"007", "7", "01", "1", "X1", "X1 ", " H3", "H3", " H", "H"};
    const auto semina = [&](const Editore& ed, const std::array<const char*, 2>& coppia) {
        const QString tabella = QString::fromLatin1(ed.tabella);
        for (const QString& g : gemelli)
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM %1 WHERE Codice = ?").arg(tabella), {g}));
        ASSERT_TRUE(db().exec(QString::fromLatin1(ed.semina),
                              {QString::fromLatin1(coppia[0]), QString::fromLatin1(coppia[1])}));
    };
    // The book as the program finds it when it starts: the first twins of
    // each table, a causal "ABC " a movement uses, a currency "XPT " a
    // product uses, the product the new mandate takes.
    for (const Editore& ed : editori)
        semina(ed, ed.coppie.front());
    for (const char* sql :
         {"INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES ('ABC ', 'USATA', '+', 'V', 1)",
          "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData) VALUES (7, 'M7', 'ABC ', 45000)",
          "INSERT INTO TabNazioni (Codice, Descrizione) VALUES ('XPT ', 'USATA')",
          "INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale, BuoniCattivi) VALUES ('AZI', 'AZIONARI', 'N',"
          " 'A', '5')",
          "INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, BuoniCattivi) VALUES ('0012',"
          " 'FONDO DODICI', 'EUR', 0, 'AZI', '5'), ('P009', 'IN PLATINO', 'XPT ', 0, 'AZI', '5'),"
          " (' H03', 'FONDO ANTICO', 'EUR', 0, 'AZI', '5'), ('H03', 'FONDO NUOVO', 'EUR', 0, 'AZI', '5')"})
        ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql;
    riavvia();
    guardia();
    const auto digita = prova::riscrivi;
    enum Azione { Gestisci, Conferma, Elimina };
    const auto forme = [&](const Editore& ed, QDialog* t) {
        const QString tabella = QString::fromLatin1(ed.tabella);
        auto* ricerca = t->findChild<QLineEdit*>(QStringLiteral("CodTab"));
        auto* descrizione = t->findChild<QLineEdit*>(QString::fromLatin1(ed.descrizione));
        auto* pannello = t->findChild<QWidget*>(QString::fromLatin1(ed.pannello));
        ASSERT_TRUE(ricerca && descrizione && pannello) << "not a code editor";
        // The twin is sought by its description: "Descrizione" is reached
        // by Tab from the empty code box, and typed key by key.
        auto* ricercaDescrizione = t->findChild<QLineEdit*>(QStringLiteral("DescTab"));
        ASSERT_TRUE(ricercaDescrizione);
        const auto cercaDescrizione = [&](const QString& testo) {
            if (ricercaDescrizione->isHidden()) {
                ASSERT_NO_FATAL_FAILURE(digita(ricerca, QString()));
                prova::tab(ricerca);
                ASSERT_TRUE(prova::finche([&] { return ricercaDescrizione->isVisible(); })) << "no description search";
            }
            ASSERT_NO_FATAL_FAILURE(digita(ricercaDescrizione, testo));
        };
        bool prima = true;
        for (const auto& coppia : ed.coppie) {
            for (int i = 0; i < 2; ++i) {
                for (const Azione a : {Gestisci, Conferma, Elimina}) {
                    const QString forma = QString::fromLatin1(coppia[size_t(i)]);
                    const QString gemella = QString::fromLatin1(coppia[size_t(1 - i)]);
                    SCOPED_TRACE(std::string(ed.tabella) + " \"" + coppia[size_t(i)] + "\" beside \""
                                 + coppia[size_t(1 - i)] + "\", "
                                 + (a == Gestisci ? "&GESTISCI" : a == Conferma ? "&CONFERMA" : "&ELIMINA"));
                    // The first case finds the book as the program started on it.
                    if (!prima) {
                        ASSERT_NO_FATAL_FAILURE(semina(ed, coppia));
                    }
                    prima = false;
                    msgbox_script::clear();
                    const QString propria = i == 0 ? QStringLiteral("GEMELLA UNO") : QStringLiteral("GEMELLA DUE");
                    const QString altrui = i == 0 ? QStringLiteral("GEMELLA DUE") : QStringLiteral("GEMELLA UNO");
                    ASSERT_NO_FATAL_FAILURE(cercaDescrizione(propria));
                    if (ed.clicNellaLista) {
                        ASSERT_TRUE(scegliCodice(t, forma)) << "not listed";
                    }
                    clic(t->findChild<QPushButton*>(QStringLiteral("cmdRt(1)")));
                    ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); }));
                    EXPECT_EQ(descrizione->text().trimmed(), propria) << "not the row chosen";
                    QStringList attese{QLatin1Char('[') + forma + QStringLiteral("]=") + propria,
                                       QLatin1Char('[') + gemella + QStringLiteral("]=") + altrui};
                    if (a == Gestisci) {
                        clic(t->findChild<QPushButton*>(QStringLiteral("CmdT(1)")));
                    } else if (a == Conferma) {
                        ASSERT_NO_FATAL_FAILURE(digita(descrizione, QStringLiteral("NUOVA")));
                        clic(t->findChild<QPushButton*>(QStringLiteral("CmdT(0)")));
                        attese[0] = QLatin1Char('[') + forma + QStringLiteral("]=NUOVA");
                    } else {
                        msgbox_script::pushAnswer(vbYes);
                        clic(t->findChild<QPushButton*>(QStringLiteral("CmdT(2)")));
                        attese.removeFirst();
                        EXPECT_EQ(msgbox_script::shownTexts().value(0).toUpper(),
                                  QStringLiteral("ELIMINO IL CODICE ") + forma.trimmed() + QStringLiteral(" ?"));
                    }
                    prova::calma();
                    if (a != Elimina) {
                        EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << messaggi().toStdString();
                    }
                    EXPECT_TRUE(prova::finche([pannello] { return !pannello->isVisible(); }));
                    attese.sort();
                    EXPECT_EQ(righeEsatte(tabella, gemelli), attese);
                    if (pannello->isVisible())
                        clic(t->findChild<QPushButton*>(QStringLiteral("CmdT(1)")));
                }
            }
        }
        if (tabella == QLatin1String("TabCausali")) {
            // The causal a movement names as "ABC ": refused, kept.
            msgbox_script::clear();
            ASSERT_NO_FATAL_FAILURE(cercaDescrizione(QStringLiteral("USATA")));
            ASSERT_TRUE(scegliCodice(t, QStringLiteral("ABC "))) << "not listed";
            clic(t->findChild<QPushButton*>(QStringLiteral("cmdRt(1)")));
            ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); }));
            EXPECT_EQ(descrizione->text().trimmed(), QStringLiteral("USATA"));
            clic(t->findChild<QPushButton*>(QStringLiteral("CmdT(2)")));
            prova::calma();
            EXPECT_EQ(msgbox_script::shownTexts(),
                      QStringList{QStringLiteral("NON CANCELLO ABC: CAUSALE USATA NEI MOVIMENTI")});
            EXPECT_EQ(righeEsatte(tabella, {QStringLiteral("ABC ")}), QStringList{QStringLiteral("[ABC ]=USATA")});
            if (pannello->isVisible())
                clic(t->findChild<QPushButton*>(QStringLiteral("CmdT(1)")));
        }
        if (ricercaDescrizione->isVisible())
            digita(ricercaDescrizione, QString());
        esci(t);
    };
    int editoriAperti = 0;
    bool editoreProdotto = false;
    QString descrizioneProdotto;
    bool nazioni = false;
    bool codiceNazioni = false;
    const QString mandato = QStringLiteral("000000001");
    m_nelMovimento = [&](GesMovim* w) {
        editoriAperti = depositoDopoLeTabelle(w, mandato, kPrimo, {editori[0].casella, editori[1].casella},
                                              [&](int casella, QDialog* t) {
                                                  for (const Editore& ed : editori)
                                                      if (ed.casella == casella)
                                                          forme(ed, t);
                                              });
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        // The product search of the new mandate: "H03" typed lists both
        // twins; "Gestione" ticked, a double click on " H03": the editor on
        // " H03" with its data; then the mandate's own product.
        Deviazioni strada;
        strada.ricercaProdotti = [&](RicProd* r) {
            auto* codice = r->findChild<QLineEdit*>(QStringLiteral("CodTab"));
            ASSERT_NO_FATAL_FAILURE(digita(codice, QStringLiteral("H03")));
            spunta(r->findChild<QCheckBox*>(QStringLiteral("Check1")));
            int riga = -1;
            for (int k = 0; k < r->modello()->rowCount(); ++k)
                if (r->modello()->riga(k).codice == QLatin1String(" H03"))
                    riga = k;
            ASSERT_GE(riga, 0) << "\" H03\" not listed";
            ASSERT_EQ(r->modello()->rowCount(), 2);
            quandoApre<GesProd>(
                [&](GesProd* p) {
                    descrizioneProdotto = p->findChild<QLineEdit*>(QStringLiteral("Des2"))->text();
                    esci(p);
                },
                &editoreProdotto, r);
            doppioClic(r->griglia()->viewport(), r->griglia()->visualRect(r->modello()->index(riga, 0)).center());
            prova::finche([&] { return editoreProdotto; });
            spunta(r->findChild<QCheckBox*>(QStringLiteral("Check1")));
            ASSERT_NO_FATAL_FAILURE(digita(codice, QStringLiteral("12")));
            premi(r, QStringLiteral("&CONFERMA"));
        };
        mandatoEMovimento(sit, cliente, mandato, QStringLiteral("12"), kPrimo, QStringLiteral("1000"), strada);
        // The currency a product holds as "XPT ": "&MONETE" in the exchange
        // rates, "XPT" typed, Tab, "&ELIMINA", Yes: refused, kept.
        neiCambi(sit, [&](GesCambi* c) {
            quandoApre<AggNazioni>(
                [&](AggNazioni* n) {
                    auto* codice = n->findChild<QLineEdit*>(QStringLiteral("Cod1"));
                    auto* descrizione = n->findChild<QLineEdit*>(QStringLiteral("Btxt(1)"));
                    ASSERT_TRUE(codice && descrizione) << "not the nations";
                    msgbox_script::clear();
                    ASSERT_TRUE(prova::finche([codice] { return codice->isEnabled(); }));
                    ASSERT_NO_FATAL_FAILURE(digita(codice, QStringLiteral("XPT")));
                    prova::tab(codice);
                    prova::calma();
                    EXPECT_EQ(descrizione->text().trimmed(), QStringLiteral("USATA")) << messaggi().toStdString();
                    msgbox_script::pushAnswer(vbYes);
                    clic(n->findChild<QPushButton*>(QStringLiteral("Cmdv(2)")));
                    prova::calma();
                    EXPECT_EQ(msgbox_script::shownTexts().value(1), QStringLiteral("NON CANCELLO XPT"))
                        << messaggi().toStdString();
                    // The code table F4 opens on the nations deletes by the
                    // same check: "XPT", "&GESTISCI", "&ELIMINA", Yes.
                    ASSERT_TRUE(prova::finche([codice] { return codice->isEnabled(); }));
                    quandoApre<GesTabel>(
                        [&](GesTabel* t) {
                            msgbox_script::clear();
                            ASSERT_NO_FATAL_FAILURE(digita(t->findChild<QLineEdit*>(QStringLiteral("CodTab")),
                                                           QStringLiteral("XPT")));
                            premi(t, QStringLiteral("&GESTISCI"));
                            auto* pannello = t->findChild<QWidget*>(QStringLiteral("Picture2"));
                            ASSERT_TRUE(prova::finche([pannello] { return pannello->isVisible(); }));
                            msgbox_script::pushAnswer(vbYes);
                            premi(t, QStringLiteral("&ELIMINA"));
                            prova::calma();
                            EXPECT_EQ(msgbox_script::shownTexts(),
                                      (QStringList{QStringLiteral("Elimino il codice XPT ?"),
                                                   QStringLiteral("NON CANCELLO XPT")}));
                            if (pannello->isVisible())
                                premi(t, QStringLiteral("&USCITA"));
                            esci(t);
                        },
                        &codiceNazioni, n);
                    codice->setFocus();
                    prova::tasto(codice, Qt::Key_F4);
                    prova::finche([&] { return codiceNazioni; });
                    esci(n);
                },
                &nazioni);
            premi(c, QStringLiteral("&MONETE"));
        });
    }));
    EXPECT_EQ(editoriAperti, 2);
    EXPECT_TRUE(editoreProdotto) << "no product editor from the product search";
    EXPECT_EQ(descrizioneProdotto.toStdString(), "FONDO ANTICO");
    EXPECT_TRUE(nazioni) << "no nations from the exchange rates";
    EXPECT_TRUE(codiceNazioni) << "no code table from the nations' F4";
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM TabNazioni WHERE Codice = 'XPT '")).toInt(), 1);
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM TabCausali WHERE Codice = 'ABC '")).toInt(), 1);
}

} // namespace
} // namespace vestra::test
