// The movement search ("RICERCA MOVIMENTI", F4 in the movement editor's code
// box) on a book that holds codes in two shapes: products "G002" beside
// "G002 " and " H03" alone, causals "7" beside "007" and "ABC" beside
// "ABC ". Each shape typed, or the row picked in the product search, names
// the stored row the look-ups name, the box keeps that row's key and the
// search lists the movements of that row only; F4 in the causal box opens
// the causals on the row the box names.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/LibroNuovo.h"
#include "movements/ui/ChkMov.h"
#include "tables/ui/GesCaus.h"

namespace vestra::test {
namespace {

class CodiciNelleRicerche : public LibroNuovo {};

// The movement codes the search lists, sorted.
QList<qint64> elencati(ChkMov* c)
{
    QList<qint64> r;
    const RigheTrovate& righe = c->modello()->esito().righe;
    for (size_t i = 0; i < righe.size(); ++i)
        r << righe[i].codice;
    std::sort(r.begin(), r.end());
    return r;
}

TEST_F(CodiciNelleRicerche, EachShapeTypedOrPickedSearchesTheRowItNames)
{
    guardia();
    for (const char* sql :
         {"INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale, BuoniCattivi) VALUES ('AZI', 'AZIONARI', 'N',"
          " 'A', '5')",
          "INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, BuoniCattivi) VALUES"
          " ('0012', 'FONDO DODICI', 'EUR', 0, 'AZI', '5'), ('G002', 'G PIANO', 'EUR', 0, 'AZI', '5'),"
          " ('G002 ', 'G SPAZIO', 'EUR', 0, 'AZI', '5'), (' H03', 'H PRIMA', 'EUR', 0, 'AZI', '5')",
          "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione) VALUES ('7', 'SETTE CORTO', '+', 'V', 1),"
          " ('007', 'SETTE TRE CIFRE', '+', 'V', 1), ('ABC', 'ABC PIANO', '+', 'V', 1),"
          " ('ABC ', 'ABC SPAZIO', '+', 'V', 1)",
          "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (900, 'TITOLARE GEMELLI')",
          "INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('MG', 'G002'), ('MGS', 'G002 '), ('MH', ' H03')",
          "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('MG', 900, 0), ('MGS', 900, 0),"
          " ('MH', 900, 0)",
          "INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote) VALUES"
          " (901, 'MG', '7', 45700, 100, 10), (902, 'MGS', '007', 45700, 200, 20), (903, 'MH', '7', 45700, 300, 30)"})
        ASSERT_TRUE(db().exec(QString::fromLatin1(sql))) << sql;
    riavvia();
    guardia();

    struct Caso {
        const char* nome;
        const char* prodotto;     // typed in the product box ("" blank)
        const char* gemello;      // else: picked in the product search by its stored key
        const char* causale;      // typed in the causal box
        const char* boxProdotto;  // the product box once left
        const char* boxCausale;
        QList<qint64> movimenti;
    };
    const Caso casi[] = {
        {"product typed plain beside its twin", "G002", nullptr, "", "G002", "", {901}},
        {"product typed without the blank it is stored with", "H03", nullptr, "", " H03", "", {903}},
        {"twin with a blank after it picked in the search", "G002", "G002 ", "", "G002 ", "", {902}},
        {"plain twin picked in the search", "G002", "G002", "", "G002", "", {901}},
        {"short causal beside the three-digit one", "", nullptr, "7", "", "7", {901, 903}},
        {"three-digit causal beside the short one", "", nullptr, "007", "", "007", {902}},
    };
    int ricerche = 0;
    m_nelMovimento = [&](GesMovim* w) {
        depositoDopoLeTabelle(w, QStringLiteral("000000001"), kPrimo, {1}, [&](int, QDialog* d) {
            auto* c = qobject_cast<ChkMov*>(d);
            ASSERT_NE(c, nullptr) << "not the movement search";
            ++ricerche;
            // From the first day of the book on.
            for (int i : {6, 7, 8})
                prova::riscrivi(c->Txt(i), QString());
            for (const Caso& k : casi) {
                SCOPED_TRACE(k.nome);
                msgbox_script::clear();
                QLineEdit* prodotto = c->Txt(3);
                QLineEdit* causale = c->Txt(4);
                ASSERT_NO_FATAL_FAILURE(prova::riscrivi(causale, QString::fromLatin1(k.causale)));
                prova::tab(causale);
                ASSERT_NO_FATAL_FAILURE(prova::riscrivi(prodotto, QString::fromLatin1(k.prodotto)));
                if (k.gemello) {
                    bool scelto = false;
                    quandoApre<RicProd>(
                        [&](RicProd* r) {
                            int riga = -1;
                            for (int i = 0; i < r->modello()->rowCount(); ++i)
                                if (r->modello()->riga(i).codice == QLatin1String(k.gemello))
                                    riga = i;
                            ASSERT_GE(riga, 0) << "not listed";
                            ASSERT_EQ(r->modello()->rowCount(), 2) << "both twins are listed";
                            doppioClic(r->griglia()->viewport(),
                                       r->griglia()->visualRect(r->modello()->index(riga, 0)).center());
                        },
                        &scelto, c);
                    prova::tasto(prodotto, Qt::Key_F4);
                    ASSERT_TRUE(prova::finche([&] { return scelto; })) << "no product search";
                    prova::calma();
                }
                prova::tab(prodotto);
                prova::calma();
                EXPECT_EQ(prodotto->text().toStdString(), k.boxProdotto);
                EXPECT_EQ(causale->text().trimmed().toStdString(), k.boxCausale);
                clic(c->findChild<QPushButton*>(QStringLiteral("CmdR(2)")));
                prova::calma();
                EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << messaggi().toStdString();
                EXPECT_EQ(elencati(c), k.movimenti);
            }
            // F4 in the causal box opens the causals on the row the box
            // names, its twin beside it.
            prova::riscrivi(c->Txt(3), QString());
            for (const char* forma : {"ABC ", "ABC"}) {
                SCOPED_TRACE(std::string("causal [") + forma + "]");
                QLineEdit* causale = c->Txt(4);
                ASSERT_NO_FATAL_FAILURE(prova::riscrivi(causale, QString::fromLatin1(forma)));
                prova::tab(causale);
                ASSERT_EQ(causale->text().toStdString(), forma);
                bool aperta = false;
                quandoApre<GesCaus>(
                    [&](GesCaus* g) {
                        EXPECT_EQ(g->findChild<QLineEdit*>(QStringLiteral("Cod2"))->text().toStdString(), forma);
                        EXPECT_EQ(g->findChild<QLineEdit*>(QStringLiteral("Txt(1)"))->text().toStdString(),
                                  std::string(forma) == "ABC" ? "ABC PIANO" : "ABC SPAZIO");
                        g->reject();
                    },
                    &aperta, c);
                clic(causale);
                prova::tasto(causale, Qt::Key_F4);
                EXPECT_TRUE(prova::finche([&] { return aperta; })) << "no causals from the causal box";
                prova::calma();
            }
            esci(c);
        });
    };
    CkPersCl* ck = controllo();
    ASSERT_NE(ck, nullptr);
    const int cliente = nuovoCliente(ck, QStringLiteral("ROSSI MARIO"));
    ASSERT_GT(cliente, 0) << messaggi().toStdString();
    ASSERT_TRUE(situazione(ck, cliente, [&](SitCliente* sit) {
        mandatoEMovimento(sit, cliente, QStringLiteral("000000001"), QStringLiteral("12"), kPrimo,
                          QStringLiteral("1000"));
    }));
    EXPECT_EQ(ricerche, 1) << "no movement search from the movement editor";
}

} // namespace
} // namespace vestra::test
