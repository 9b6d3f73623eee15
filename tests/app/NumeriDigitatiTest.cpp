// Numbers through the boxes, from the main frame, under the C and the
// Italian locale of the machine: what a box shows reads back as the same
// number, and what a user types key by key (through the box's own key
// filter) is read as typed. The check, "Varie..." > "Situazione cliente";
// there a mandate's movements, "&NUOVO", the movement editor and, from its
// unit-value box, the unit values; or "Varie..." > "Fondi Pensione" and the
// panel of a fund's figures.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QMap>
#include <QTest>
#include <clocale>
#include <functional>
#include <string>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "pensions/ui/Pensioni.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloIndici.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Messaggi.h"

namespace vestra::test {
namespace {

const QDate kOggi(2025, 12, 31);

class NumeriDigitati : public ProgrammaProva, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // The machine's locale as the program finds it: Qt's default locale
        // and the C library's.
        m_localeQt = QLocale();
        m_localeC = std::setlocale(LC_ALL, nullptr);
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
        std::setlocale(LC_ALL, GetParam());   // may be missing here: Qt's default changes all the same
        ProgrammaProva::SetUp();
    }
    void TearDown() override
    {
        ProgrammaProva::TearDown();
        QLocale::setDefault(m_localeQt);
        std::setlocale(LC_ALL, m_localeC.c_str());
    }

    static QVariant valore(const QString& sql, const QVariantList& b = {}) { return db().scalar(sql, b); }

    // A mandate of the client whose product is in euro and counts units.
    QString mandatoInEuro()
    {
        return valore(QStringLiteral(
                          "SELECT MIN(m.ManMandato) FROM Mandati m JOIN Cointestatari c ON c.CoMandato = m.ManMandato"
                          " JOIN TabProdotti p ON p.Codice = m.ManProdotto JOIN TabCategorie k ON k.Codice = p.Categoria"
                          " WHERE c.CoCliente = ? AND p.Moneta = 'EUR' AND COALESCE(k.Tipo, '') <> 'S'"
                          " AND COALESCE(p.NoIndici, 0) = 0"),
                      {kCliente})
            .toString()
            .trimmed();
    }

    // The client's situation from the check, as the user opens it; `passo`
    // runs in it.
    void inSituazione(const std::function<void(SitCliente*)>& passo)
    {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        ASSERT_NE(ck, nullptr) << "no check";
        prova::scrivi(ck->Txt(1), QString::number(kCliente));
        prova::tab(ck->Txt(1));
        prova::finche([ck] { return ck->clienteCorrente() == kCliente; });
        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                passo(sit);
                if (sit->isVisible())
                    sit->reject();
            },
            &aperta);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
        ASSERT_TRUE(aperta) << "no situation; " << messaggi().toStdString();
    }

    // In the situation: a double click on the mandate, "&NUOVO" in its
    // movement list; `passo` runs in the movement editor.
    static void nuovoMovimento(SitCliente* sit, const QString& mandato, const std::function<void(AggMovCl*)>& passo)
    {
        int riga = -1;
        for (int r = 0; r < sit->modello()->rowCount() && riga < 0; ++r)
            if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato
                && sit->modello()->riga(r).mandato.trimmed() == mandato)
                riga = r;
        ASSERT_GE(riga, 0) << "mandate " << mandato.toStdString() << " not in the situation";
        bool elenco = false, editore = false;
        quandoApre<EleMovCl>(
            [&](EleMovCl* l) {
                quandoApre<AggMovCl>(
                    [&](AggMovCl* e) {
                        passo(e);
                        if (e->isVisible())
                            esci(e);
                    },
                    &editore);
                for (QPushButton* b : l->findChildren<QPushButton*>())
                    if (b->isVisible() && b->text().remove(QLatin1Char('&')).trimmed() == QLatin1String("NUOVO")) {
                        clic(b);
                        break;
                    }
                esci(l);
            },
            &elenco);
        const QPoint punto =
            sit->griglia()->visualRect(sit->modello()->index(riga, sit->modello()->layout().colMandato)).center();
        doppioClic(sit->griglia()->viewport(), punto);
        ASSERT_TRUE(elenco && editore) << "list " << elenco << " editor " << editore;
    }

    // In the editor: the causal of a deposit and today's date, typed.
    static void depositoDiOggi(AggMovCl* e)
    {
        prova::scrivi(e->txt(5), QStringLiteral("VER"));
        prova::tab(e->txt(5));
        prova::scrivi(e->txt(7), kOggi.toString(QStringLiteral("dd")));
        prova::scrivi(e->txt(8), kOggi.toString(QStringLiteral("MM")));
        prova::scrivi(e->txt(9), kOggi.toString(QStringLiteral("yyyy")));
        prova::tab(e->txt(9));
    }

    // In the editor: a real deposit today, the amount and the unit value
    // typed (see prova::digita), the focus through the units box, "CONFERMA".
    // valoreDigitato: what the unit-value box showed once typed.
    static void versamento(AggMovCl* e, const QString& importo, const QString& valoreQuota,
                           QString* valoreDigitato = nullptr)
    {
        depositoDiOggi(e);
        prova::digita(e->txt(11), importo);
        prova::tab(e->txt(11));
        auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
        prova::digita(valQuote, valoreQuota);
        if (valoreDigitato)
            *valoreDigitato = valQuote->text();
        prova::tab(valQuote);
        auto* numQuote = e->findChild<QLineEdit*>(QStringLiteral("NumQuote"));
        ASSERT_TRUE(numQuote->hasFocus()) << "the focus does not pass the units box";
        prova::tab(numQuote);   // leaves it: the units are read back from it
        clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")));   // "CONFERMA" of the real movements
    }

    static void valoreNellaGriglia(GesIndici* g, const QString& prodotto, int giorno, const QString& testo);

    // The product of the mandate, listed among the dated unit values.
    static QString prodottoNelleQuotazioni(const QString& mandato)
    {
        const QString prodotto =
            valore(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"), {mandato}).toString().trimmed();
        // The dated unit values list the products of the categories whose unit
        // values are typed ("N"), with an ordering row.
        db().exec(QStringLiteral("UPDATE TabCategorie SET Tipo = 'N' WHERE Codice = (SELECT Categoria FROM TabProdotti"
                                 " WHERE Codice = ?)"),
                  {prodotto});
        if (valore(QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndProdotto = ? AND IndData = 2"), {prodotto}).toInt()
            == 0)
            db().exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                     " VALUES (?, 2, 0, 'EUR', 0)"),
                      {prodotto});
        return prodotto;
    }

    // The unit-value window from the unit-value box of the movement editor,
    // on a new movement of the mandate in the client's situation; `passo`
    // runs in it.
    void nelleQuotazioni(const QString& mandato, const std::function<void(GesIndici*)>& passo);

    QLocale m_localeQt;
    std::string m_localeC;
};

// 100.000 at 100: the units box shows "1000,000" (three decimals, as a
// stored movement's units show) and reads back 1.000 units;
// typed key by key, "1.000,50" in the amount is 1000,50 and a point on the
// main keyboard is the thousands point before three digits ("100.000",
// "25.000"), the decimal one otherwise ("12.5"); the keypad's decimal key
// types the decimal comma.
TEST_P(NumeriDigitati, MovementUnitsAndTypedAmountAreStoredAsShownAndTyped)
{
    const QString mandato = mandatoInEuro();
    ASSERT_FALSE(mandato.isEmpty()) << "no mandate in euro for the client";
    struct Caso {
        const char* importo;
        const char* valoreQuota;
        const char* valoreMostrato;
        double importoAtteso;
        double quoteAttese;
        const char* quoteMostrate;
    };
    const Caso casi[] = {
        {"100000", "100", "100", 100000, 1000, "1000,000"},
        {"1.000,50", "100", "100", 1000.5, 10.005, "10,005"},
        {"2502", "100", "100", 2502, 25.02, "25,020"},
        {"100.000", "100", "100", 100000, 1000, "1000,000"},
        {"25.000", "12.5", "12.5", 25000, 2000, "2000,000"},
        {"25.000", "12|5", "12,5", 25000, 2000, "2000,000"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.importo) + " at " + c.valoreQuota);
        msgbox_script::clear();
        const int prima = valore(QStringLiteral("SELECT MAX(MovCodice) FROM Movimenti")).toInt();
        QString mostrate, valoreMostrato;
        inSituazione([&](SitCliente* sit) {
            nuovoMovimento(sit, mandato, [&](AggMovCl* e) {
                versamento(e, QString::fromLatin1(c.importo), QString::fromLatin1(c.valoreQuota), &valoreMostrato);
                mostrate = e->findChild<QLineEdit*>(QStringLiteral("NumQuote"))->text();
            });
        });
        const int codice = valore(QStringLiteral("SELECT MAX(MovCodice) FROM Movimenti")).toInt();
        ASSERT_GT(codice, prima) << "no movement stored; " << messaggi().toStdString();
        EXPECT_EQ(valoreMostrato.toStdString(), c.valoreMostrato);
        EXPECT_EQ(mostrate.toStdString(), c.quoteMostrate);
        EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovImporto FROM Movimenti WHERE MovCodice = ?"), {codice}).toDouble(),
                         c.importoAtteso);
        EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCodice = ?"), {codice}).toDouble(),
                         c.quoteAttese);
    }
}

// "1.000,50" typed key by key in the unit-value grid, opened from the
// movement editor's unit-value box, is stored as 1000,50.
TEST_P(NumeriDigitati, TypedUnitValueIsStoredAsTyped)
{
    const QString mandato = mandatoInEuro();
    ASSERT_FALSE(mandato.isEmpty());
    const QString prodotto = prodottoNelleQuotazioni(mandato);
    const int giorno = int(dayNumber(kOggi));
    nelleQuotazioni(mandato, [&](GesIndici* g) {
        valoreNellaGriglia(g, prodotto, giorno, QStringLiteral("1.000,50"));
        for (QPushButton* b : g->findChildren<QPushButton*>())
            if (b->isVisible() && b->text() == QLatin1String("&CONFERMA"))
                clic(b);
    });
    EXPECT_DOUBLE_EQ(
        valore(QStringLiteral("SELECT IndValoreMon FROM Indici WHERE IndProdotto = ? AND IndData = ?"), {prodotto, giorno})
            .toDouble(),
        1000.5)
        << messaggi().toStdString();
}

// The unit-value window: the day, the product's "VALORE" cell, `testo`
// typed into it key by key, Enter.
void NumeriDigitati::valoreNellaGriglia(GesIndici* g, const QString& prodotto, int giorno, const QString& testo)
{
    prova::scrivi(g->Txt(1), kOggi.toString(QStringLiteral("dd")));
    prova::scrivi(g->Txt(2), kOggi.toString(QStringLiteral("MM")));
    prova::scrivi(g->Txt(3), kOggi.toString(QStringLiteral("yyyy")));
    prova::tab(g->Txt(3));
    ASSERT_EQ(g->DataCorrente(), giorno) << messaggi().toStdString();
    int r = -1;
    for (int i = 0; i < int(g->modello()->righe().size()); ++i)
        if (g->modello()->righe()[i].codice.trimmed() == prodotto)
            r = i;
    ASSERT_GE(r, 0) << "the product is not listed";
    QAbstractItemView* griglia = g->tdbgCambi();
    const QModelIndex cella = g->modello()->index(r, ModelloIndici::ColValore);
    griglia->scrollTo(cella);
    doppioClic(griglia->viewport(), griglia->visualRect(cella).center());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "no editor on the cell";
    editor->selectAll();
    QTest::keyClicks(editor, testo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    prova::calma();
}

void NumeriDigitati::nelleQuotazioni(const QString& mandato, const std::function<void(GesIndici*)>& passo)
{
    bool indici = false;
    inSituazione([&](SitCliente* sit) {
        nuovoMovimento(sit, mandato, [&](AggMovCl* e) {
            quandoApre<GesIndici>(
                [&](GesIndici* g) {
                    passo(g);
                    esci(g);
                },
                &indici);
            auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
            doppioClic(valQuote, valQuote->rect().center());
        });
    });
    ASSERT_TRUE(indici) << "no unit values from the movement editor";
}

// A unit value no reading fits ("1,2,3") typed in the grid: the window says
// why and puts the row's value back; nothing is stored.
TEST_P(NumeriDigitati, AUnitValueNoReadingFitsIsToldAndPutBack)
{
    const QString mandato = mandatoInEuro();
    ASSERT_FALSE(mandato.isEmpty());
    const QString prodotto = prodottoNelleQuotazioni(mandato);
    const int giorno = int(dayNumber(kOggi));
    const QString righe = QStringLiteral("SELECT COUNT(*) FROM Indici WHERE IndProdotto = ? AND IndData = ?");
    const int prima = valore(righe, {prodotto, giorno}).toInt();
    msgbox_script::clear();
    QString mostrato;
    nelleQuotazioni(mandato, [&](GesIndici* g) {
        int r = -1;
        for (int i = 0; i < int(g->modello()->righe().size()); ++i)
            if (g->modello()->righe()[i].codice.trimmed() == prodotto)
                r = i;
        valoreNellaGriglia(g, prodotto, giorno, QStringLiteral("1,2,3"));
        ASSERT_GE(r, 0);
        mostrato = g->modello()->testo(r, ModelloIndici::ColValore);
        EXPECT_FALSE(g->modello()->righe()[r].marcata()) << "the refused value is marked for the save";
    });
    EXPECT_EQ(msgbox_script::shownTexts().count(QStringLiteral("INDICE ERRATO")), 1) << messaggi().toStdString();
    EXPECT_FALSE(mostrato.contains(QStringLiteral("1,2,3"))) << mostrato.toStdString();
    EXPECT_EQ(valore(righe, {prodotto, giorno}).toInt(), prima);
}

// "1,2,3" typed key by key in a new movement's amount: refused with its
// message when the box is left, the focus back there and the text kept;
// "CONFERMA" refuses it again and nothing is stored.
TEST_P(NumeriDigitati, AnAmountNoReadingFitsIsRefusedAndNothingIsStored)
{
    const QString mandato = mandatoInEuro();
    ASSERT_FALSE(mandato.isEmpty());
    const QString ultimo = QStringLiteral("SELECT MAX(MovCodice) FROM Movimenti");
    const int prima = valore(ultimo).toInt();
    msgbox_script::clear();
    QString rifiuti, testo;
    bool fuoco = false, aperto = false;
    inSituazione([&](SitCliente* sit) {
        nuovoMovimento(sit, mandato, [&](AggMovCl* e) {
            depositoDiOggi(e);
            msgbox_script::clear();
            prova::scrivi(e->txt(11), QStringLiteral("1,2,3"));
            prova::tab(e->txt(11));
            prova::finche([e] { return !msgbox_script::shown().empty() && e->txt(11)->hasFocus(); });
            rifiuti = messaggi();
            fuoco = e->txt(11)->hasFocus();
            testo = e->txt(11)->text();
            msgbox_script::clear();
            clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")));   // "CONFERMA" of the real movements
            prova::finche([] { return !msgbox_script::shown().empty(); });
            aperto = e->isVisible();
        });
    });
    EXPECT_EQ(rifiuti, QStringLiteral("IMPORTO ERRATO O NON INDICATO"));
    EXPECT_TRUE(fuoco) << "the focus left the amount";
    EXPECT_EQ(testo, QStringLiteral("1,2,3"));
    EXPECT_TRUE(msgbox_script::shownTexts().contains(QStringLiteral("IMPORTO ERRATO O NON INDICATO")))
        << messaggi().toStdString();
    EXPECT_TRUE(aperto) << "the editor closed";
    EXPECT_EQ(valore(ultimo).toInt(), prima) << "a movement was stored";
}

// A pension fund's figures: stored ones longer than their boxes (a figure
// of 15 digits, one third) are shown whole and survive a confirm that
// changed only the notes; typed key by key, "1.000,50" is stored as 1000,50
// and "100.000" as one hundred thousand.
TEST_P(NumeriDigitati, PensionFiguresSurviveAConfirmAndATypedOneIsReadAsTyped)
{
    const int dataDa = this->dataDa();
    db().exec(QStringLiteral("INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Totale) VALUES ('PREV',"
                             " 'FONDI PENSIONE', 'T', '1')"));
    db().exec(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, BuoniCattivi)"
                             " VALUES ('FP01', 'FONDO PENSIONE APERTO', 'EUR', 0, 'PREV', '8')"));
    db().exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                             " VALUES ('FP01', ?, 10, 'EUR', 10)"),
              {dataDa - 400});
    db().exec(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManChiuso, ManNote)"
                             " VALUES ('900000001', 'FP01', 'F', ' ', 'nota')"));
    db().exec(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('900000001', ?, 0)"),
              {kCliente});
    db().exec(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote,"
                             " MovSpese, MovCommissioni, MovTipo) VALUES (8000001, '900000001', 'VER', ?, 50000, 5000,"
                             " 0, 0, 'N')"),
              {dataDa - 300});
    const double terzo = 1.0 / 3;
    db().exec(QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3, FpImporto4,"
                             " FpImporto5, FpImporto6, FpImporto7, FpImporto8) VALUES ('900000001', ?, ?, 0, 0, 0, 0,"
                             " 0, 0)"),
              {999999000000000.0, terzo});
    const QString figure = QStringLiteral("SELECT FpImporto%1 FROM FondiPensione WHERE FpMandato = '900000001'");

    bool pensioni = false;
    QStringList mostrate;
    inSituazione([&](SitCliente* sit) {
        quandoApre<Pensioni>(
            [&](Pensioni* w) {
                auto pannello = [&] {
                    int riga = -1;
                    const auto& righe = w->grigliaFondi().righe;
                    for (size_t i = 0; i < righe.size() && riga < 0; ++i)
                        if (righe[i].tipo == TipoRigaFondi::Mandato && righe[i].mandato.trimmed() == "900000001")
                            riga = int(i);
                    ASSERT_GE(riga, 0) << "the fund is not in the grid";
                    QTableView* v = w->griglia()->vistaCongelata();
                    ASSERT_NE(v, nullptr);
                    const int c = w->layout().ColonnaNomeFondo;
                    const QPoint p(v->columnViewportPosition(c) + v->columnWidth(c) / 2,
                                   v->rowViewportPosition(riga) + v->rowHeight(riga) / 2);
                    doppioClic(v->viewport(), p);
                    ASSERT_TRUE(w->pannelloMandato()->isVisible()) << "no figures panel";
                };
                auto conferma = [&] { clic(w->findChild<QPushButton*>(QStringLiteral("cmdNoteMand(0)"))); };
                pannello();
                mostrate << w->Txt(10)->text() << w->Txt(11)->text();
                // Only the notes change.
                QTest::mouseClick(w->note()->viewport(), Qt::LeftButton);
                QTest::keyClicks(w->note(), QStringLiteral(" BIS"));
                msgbox_script::clear();
                conferma();
                EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
                // A figure typed.
                pannello();
                prova::scrivi(w->Txt(12), QStringLiteral("1.000,50"));
                prova::scrivi(w->Txt(13), QStringLiteral("100.000"));
                conferma();
                EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
                esci(w);
            },
            &pensioni);
        menu(sit, {QStringLiteral("Varie..."), QStringLiteral("Fondi Pensione")});
    });
    ASSERT_TRUE(pensioni) << "no pension window; " << messaggi().toStdString();
    EXPECT_EQ(mostrate, (QStringList{"999999000000000", "0,333333333333333"}));
    EXPECT_TRUE(valore(QStringLiteral("SELECT ManNote FROM Mandati WHERE ManMandato = '900000001'"))
                    .toString()
                    .contains(QStringLiteral("BIS")));
    EXPECT_EQ(valore(figure.arg(1)).toDouble(), 999999000000000.0);
    EXPECT_EQ(valore(figure.arg(2)).toDouble(), terzo);
    EXPECT_EQ(valore(figure.arg(3)).toDouble(), 1000.5);
    EXPECT_EQ(valore(figure.arg(4)).toDouble(), 100000.0);
}

// A new movement's boxes entered by a click at the end of what they show,
// then typed key by key: the first key replaces what the box showed. The
// amount's "100.000" is one hundred thousand, the rate's "1" and the
// currency's "EUR" are what was typed; the movement is stored so.
TEST_P(NumeriDigitati, AClickIntoANewMovementsBoxThenKeysReplaceWhatItShowed)
{
    const QString mandato = mandatoInEuro();
    ASSERT_FALSE(mandato.isEmpty());
    const QString ultimo = QStringLiteral("SELECT MAX(MovCodice) FROM Movimenti");
    const int prima = valore(ultimo).toInt();
    QMap<QString, QString> mostrato, digitato;
    inSituazione([&](SitCliente* sit) {
        nuovoMovimento(sit, mandato, [&](AggMovCl* e) {
            auto battuta = [&](const QString& nome, QLineEdit* box, const QString& testo) {
                mostrato[nome] = box->text();
                clicETasti(box, testo);
                digitato[nome] = box->text();
                prova::tab(box);
            };
            depositoDiOggi(e);
            battuta(QStringLiteral("moneta"), e->txt(10), QStringLiteral("EUR"));
            battuta(QStringLiteral("importo"), e->txt(11), QStringLiteral("100.000"));
            battuta(QStringLiteral("cambio"), e->txt(15), QStringLiteral("1"));
            auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
            prova::scrivi(valQuote, QStringLiteral("100"));
            prova::tab(valQuote);
            prova::tab(e->findChild<QLineEdit*>(QStringLiteral("NumQuote")));
            msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
            clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")));
        });
    });
    for (const auto& [nome, atteso] : {std::pair{"moneta", "EUR"}, std::pair{"importo", "100.000"},
                                      std::pair{"cambio", "1"}}) {
        const QString n = QString::fromLatin1(nome);
        EXPECT_EQ(digitato[n], QString::fromLatin1(atteso)) << nome << ": " << mostrato[n].toStdString();
    }
    const int codice = valore(ultimo).toInt();
    ASSERT_GT(codice, prima) << "nothing stored; " << messaggi().toStdString();
    const QString riga = QStringLiteral("SELECT %1 FROM Movimenti WHERE MovCodice = ?");
    EXPECT_EQ(valore(riga.arg(QStringLiteral("MovImportoMon")), {codice}).toDouble(), 100000.0);
    EXPECT_EQ(valore(riga.arg(QStringLiteral("MovMonetaImp")), {codice}).toString(), QStringLiteral("EUR"));
    EXPECT_EQ(valore(riga.arg(QStringLiteral("MovIndiceCmb")), {codice}).toDouble(), 1.0);
    EXPECT_EQ(valore(riga.arg(QStringLiteral("MovQuote")), {codice}).toDouble(), 1000.0);
}

// The check's client box shows the client in hand; a click into it and
// "3" typed key by key give client 3, not "13".
TEST_P(NumeriDigitati, AClickIntoTheChecksClientBoxSelectsTheClientShown)
{
    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
    auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
    ASSERT_NE(ck, nullptr) << "no check";
    QLineEdit* cliente = ck->Txt(1);
    prova::scrivi(cliente, QStringLiteral("1"));
    prova::tab(cliente);
    prova::finche([cliente] { return !cliente->hasFocus(); });
    ASSERT_FALSE(cliente->hasFocus());
    ASSERT_EQ(cliente->text().trimmed(), QStringLiteral("1"));
    msgbox_script::clear();
    clicETasti(cliente, QStringLiteral("3"));
    EXPECT_EQ(cliente->text().trimmed(), QStringLiteral("3"));
    prova::tab(cliente);
    prova::calma();
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locali, NumeriDigitati, ::testing::Values("C", "it_IT.UTF-8"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return i.index == 0 ? std::string("C") : std::string("Italiano");
                         });

} // namespace
} // namespace vestra::test
