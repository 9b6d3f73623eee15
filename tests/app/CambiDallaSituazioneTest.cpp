// The exchange rates as a user reaches them from the main frame (the check,
// the client's situation, "Impostazioni..." > "Indici dei Titoli", and there
// "Varie" > "Valute"), on a book with rates and on an empty book of one's
// own: a day whose rates have not changed gets the last day's rates, red,
// stored again as they were stored; after each confirm what the window
// weighs a rate typed against is what the book then holds. Only clicks,
// double clicks and keys on what the user sees.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/StradeSituazione.h"
#include "platform/db/Database.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "prices/Istantanea.h"
#include "prices/ui/AggNazioni.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloCambi.h"
#include "situation/ui/SitCliente.h"
#include "support/Libro.h"
#include "support/Messaggi.h"

namespace vestra::test {
namespace {

int giornoDi(const QDate& d) { return static_cast<int>(dayNumber(d)); }

// The rate stored for the currency at the day; none when there is no row.
std::optional<double> cambioAl(const QString& moneta, int giorno)
{
    const QVariant v = db().scalar(QStringLiteral("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = ? AND CmbData = ?"),
                                   {moneta, giorno});
    return v.isValid() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

class CambiDallaSituazione : public ProgrammaProva {
protected:
    // `passo` runs in the exchange-rate window reached from the client's
    // situation; the windows are then left by their own exits.
    void neiCambi(int cliente, const std::function<void(GesCambi*)>& passo)
    {
        bool situazione = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                test::neiCambi(&menu, sit, passo);
                sit->reject();
            },
            &situazione);
        apriSituazione(cliente);
        ASSERT_TRUE(situazione) << "no situation; " << messaggi().toStdString();
    }

    // The date typed in the window's three date boxes.
    static void data(GesCambi* c, const QDate& quando)
    {
        prova::scrivi(c->Txt(1), quando.toString(QStringLiteral("dd")));
        prova::scrivi(c->Txt(2), quando.toString(QStringLiteral("MM")));
        prova::scrivi(c->Txt(3), quando.toString(QStringLiteral("yyyy")));
        prova::calma();
    }
    static int riga(GesCambi* c, const QString& moneta)
    {
        for (int r = 0; r < c->modello()->rowCount(); ++r)
            if (c->righe().at(r).codice == moneta)
                return r;
        ADD_FAILURE() << "no row of " << moneta.toStdString();
        return -1;
    }
    static bool rossa(GesCambi* c, int r)
    {
        return c->modello()->data(c->modello()->index(r, 0), Qt::ForegroundRole).value<QColor>() == QColor(0xFF, 0, 0);
    }
    // A double click on the row's rate, then the keys, the cell left open.
    static void digita(GesCambi* c, int r, const QString& testo)
    {
        QAbstractItemView* g = c->tdbgCambi();
        doppioClic(g->viewport(), g->visualRect(c->modello()->index(r, ModelloCambi::ColRapporto)).center());
        QWidget* cella = QApplication::focusWidget();
        ASSERT_TRUE(cella && g->isAncestorOf(cella)) << "no cell open";
        prova::tasti(testo);
    }
    // "&CONFERMA" by a click, or Alt+C where the focus is.
    static void conferma(GesCambi* c, bool altC)
    {
        if (altC)
            prova::altC(QApplication::focusWidget(), c->CmdRp(1));
        else
            premi(c, QStringLiteral("&CONFERMA"));
        prova::calma();
    }
    // TabCambi as it was with `nuove` rows more after it.
    static void righeAggiunte(const std::vector<std::string>& prima, const std::vector<std::string>& dopo, size_t nuove)
    {
        ASSERT_EQ(dopo.size(), prima.size() + nuove);
        EXPECT_EQ(std::vector<std::string>(dopo.begin(), dopo.begin() + std::ptrdiff_t(prima.size())), prima);
    }
};

// The generated book's rates end at its last day: the day after shows them
// red, and its confirm stores them again at that day as stored (one with 13
// decimals among them), the figure shown typed into one of them or not.
// Then one rate typed, confirmed, the opening figure typed back and
// confirmed: the book holds what the cell shows; "0" takes the day's rate
// away and the figure typed back stores it again; an untouched confirm after
// each stores nothing new.
TEST_F(CambiDallaSituazione, TheDayAfterTheLastRatesStoresThemAsStoredThenWhatIsTyped)
{
    const int ultimo = dataA();
    const QDate giornoDopo = dateFromDayNumber(ultimo).addDays(1);
    const int giorno = giornoDi(giornoDopo);
    const double fine = 1.0852345678901;   // shown 1,085235
    // The book's currencies kept in the window.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT OR IGNORE INTO TabNazioni (Codice, Descrizione, TipoNaz, GesCmb)"
                                         " SELECT DISTINCT CmbMoneta, 'VALUTA ' || CmbMoneta, 'N', 1 FROM TabCambi")));
    const QString a = db().scalar(QStringLiteral("SELECT MIN(CmbMoneta) FROM TabCambi")).toString();
    const QString b = db().scalar(QStringLiteral("SELECT MAX(CmbMoneta) FROM TabCambi")).toString();
    ASSERT_NE(a, b);
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TabCambi SET CmbValore = ? WHERE CmbMoneta = ? AND CmbData = ?"),
                          {fine, a, ultimo}));
    const std::optional<double> ultimoB = cambioAl(b, ultimo);
    ASSERT_TRUE(ultimoB);
    ASSERT_FALSE(cambioAl(a, giorno));
    const auto prima = istantanea("TabCambi");

    neiCambi(kCliente, [&](GesCambi* c) {
        data(c, giornoDopo);
        ASSERT_EQ(c->DataMostrata(), giorno);
        const int ra = riga(c, a), rb = riga(c, b);
        ASSERT_GE(ra, 0);
        ASSERT_GE(rb, 0);
        EXPECT_EQ(c->modello()->testo(ra, ModelloCambi::ColRapporto), QStringLiteral("1,085235"));
        EXPECT_TRUE(rossa(c, ra));
        EXPECT_TRUE(rossa(c, rb));

        // The figure shown typed into the red cell, Alt+C: both copied.
        digita(c, ra, QStringLiteral("1,085235"));
        conferma(c, true);
        auto dopo = istantanea("TabCambi");
        righeAggiunte(prima, dopo, 2);
        EXPECT_EQ(cambioAl(a, giorno), fine);
        EXPECT_EQ(cambioAl(b, giorno), ultimoB);
        EXPECT_FALSE(rossa(c, ra));
        EXPECT_FALSE(rossa(c, rb));
        conferma(c, false);
        EXPECT_EQ(istantanea("TabCambi"), dopo);

        // A rate typed, confirmed; the opening figure typed back, confirmed.
        digita(c, ra, QStringLiteral("1,2"));
        conferma(c, true);
        EXPECT_EQ(cambioAl(a, giorno), 1.2);
        digita(c, ra, QStringLiteral("1,085235"));
        conferma(c, false);
        EXPECT_EQ(cambioAl(a, giorno), 1.085235);
        EXPECT_EQ(c->modello()->testo(ra, ModelloCambi::ColRapporto), QStringLiteral("1,085235"));
        // "0" takes it away, the figure typed back stores it again.
        digita(c, ra, QStringLiteral("0"));
        conferma(c, false);
        EXPECT_FALSE(cambioAl(a, giorno));
        digita(c, ra, QStringLiteral("1,085235"));
        conferma(c, true);
        EXPECT_EQ(cambioAl(a, giorno), 1.085235);
        dopo = istantanea("TabCambi");
        conferma(c, false);
        EXPECT_EQ(istantanea("TabCambi"), dopo);
        EXPECT_EQ(cambioAl(b, giorno), ultimoB);
        EXPECT_EQ(cambioAl(a, ultimo), fine);
    });
    EXPECT_TRUE(msgbox_script::shownTexts().isEmpty()) << messaggi().toStdString();
}

// An empty book of one's own, and a client made in it: the window lists no
// currency until "&MONETE" adds one; a rate typed for a day, then the next
// day's confirm stores it again to the last decimal typed; then what is typed
// over it is stored as the cell shows it.
class CambiSuLibroVuoto : public CambiDallaSituazione, protected Libro {
protected:
    CambiSuLibroVuoto() { m_conLibro = false; }

    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        const auto esegui = [](const char* sql, const QVariantList& valori = {}) {
            EXPECT_TRUE(db().exec(QString::fromLatin1(sql), valori)) << sql << ": " << db().lastError().toStdString();
        };
        const int versamento = giornoDi(QDate(2025, 11, 3));
        cliente({.codice = 1, .nome = QStringLiteral("ROSSI MARIO"), .categoria = QStringLiteral(" ")});
        prodotto(QStringLiteral("FEUR"));
        esegui("UPDATE TabProdotti SET Descrizione = 'FONDO EURO' WHERE Codice = 'FEUR'");
        esegui("INSERT INTO TabCategorie (Codice, Descrizione, Tipo) VALUES ('AZI', 'AZIONARI', 'A')");
        indice(QStringLiteral("FEUR"), versamento, 10);
        mandato(QStringLiteral("000000001"), QStringLiteral("FEUR"));
        esegui("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES ('VER', 'VER', '+')");
        const int v = movimento(QStringLiteral("000000001"), QStringLiteral("VER"), versamento, 1000, 100);
        esegui("UPDATE Movimenti SET MovIndice = 10, MovIndiceMon = 10, MovImportoMon = 1000, MovMonetaImp = 'EUR',"
               " MovMonetaInd = 'EUR', MovIndiceCmb = 1, MovTipo = ' ' WHERE MovCodice = ?",
               {v});
        // Limits, so that the check offers him.
        esegui("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercRendim,"
               " PpPercVarian, PpData, PpOut) VALUES (1, '   z', -3, 6, 4, 6, ?, ' ')",
               {versamento});
    }
};

TEST_F(CambiSuLibroVuoto, ACurrencyAddedThenARateTypedIsCopiedToTheNextDayAsTyped)
{
    const QDate primo(2025, 6, 9);
    const int giorno = giornoDi(primo.addDays(1));
    const QString usd = QStringLiteral("USD");
    neiCambi(1, [&](GesCambi* c) {
        EXPECT_EQ(c->modello()->rowCount(), 0);
        // "&MONETE": the dollar inserted, outside the euro and with rates.
        bool nazioni = false;
        quandoApre<AggNazioni>(
            [&](AggNazioni* n) {
                msgbox_script::pushAnswer(vbYes);   // "NAZIONE INESISTENTE: INSERISCI"
                prova::scrivi(n->Cod1(), usd);
                prova::tab(n->Cod1());
                prova::finche([n] { return n->Btxt(1)->hasFocus(); });
                prova::scrivi(n->Btxt(1), QStringLiteral("DOLLARO USA"));
                prova::scrivi(n->Btxt(4), QStringLiteral("N"));
                prova::scrivi(n->Btxt(5), QStringLiteral("S"));
                premi(n, QStringLiteral("&CONFERMA"));
                esci(n);
            },
            &nazioni);
        premi(c, QStringLiteral("&MONETE"));
        ASSERT_TRUE(nazioni) << "no nations form";
        ASSERT_EQ(c->modello()->rowCount(), 1) << messaggi().toStdString();
        ASSERT_EQ(c->righe().at(0).codice, usd);

        data(c, primo);
        ASSERT_EQ(c->DataMostrata(), giornoDi(primo));
        EXPECT_TRUE(rossa(c, 0));
        EXPECT_EQ(c->modello()->testo(0, ModelloCambi::ColRapporto), QStringLiteral("0"));
        // An untouched "0" stores nothing.
        conferma(c, false);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCambi")).toInt(), 0);
        digita(c, 0, QStringLiteral("1,085234567"));
        conferma(c, false);
        EXPECT_EQ(cambioAl(usd, giornoDi(primo)), 1.085234567);

        // The next day: the rate red, as shown rounded; confirmed untouched
        // it is stored at the day as typed, not as shown.
        clic(c->imgUp());
        ASSERT_EQ(c->DataMostrata(), giorno);
        EXPECT_TRUE(rossa(c, 0));
        EXPECT_EQ(c->modello()->testo(0, ModelloCambi::ColRapporto), QStringLiteral("1,085235"));
        conferma(c, false);
        EXPECT_EQ(cambioAl(usd, giorno), 1.085234567);
        EXPECT_FALSE(rossa(c, 0));

        digita(c, 0, QStringLiteral("1,2"));
        conferma(c, true);
        EXPECT_EQ(cambioAl(usd, giorno), 1.2);
        digita(c, 0, QStringLiteral("1,085235"));
        conferma(c, false);
        EXPECT_EQ(cambioAl(usd, giorno), 1.085235);
        digita(c, 0, QStringLiteral("0"));
        conferma(c, true);
        EXPECT_FALSE(cambioAl(usd, giorno));
        digita(c, 0, QStringLiteral("1,085235"));
        conferma(c, false);
        EXPECT_EQ(cambioAl(usd, giorno), 1.085235);
        const auto dopo = istantanea("TabCambi");
        conferma(c, true);
        EXPECT_EQ(istantanea("TabCambi"), dopo);
        EXPECT_EQ(cambioAl(usd, giornoDi(primo)), 1.085234567);
    });
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList({QStringLiteral("NAZIONE INESISTENTE: INSERISCI")}))
        << messaggi().toStdString();
}

} // namespace
} // namespace vestra::test
