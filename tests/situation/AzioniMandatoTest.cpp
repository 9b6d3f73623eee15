// The actions on one mandate from the situation grid: the marks split off a
// cell, the pop-up items by mandate type, the writes on Mandati, the
// liquidation and typed-balance movements (all or nothing), the hand-typed
// unit value of a security.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>

#include "SituazioneFixture.h"
#include "core/Percorsi.h"
#include "platform/util/Orologio.h"
#include "situation/AzioniMandato.h"

using namespace vestra;
using vestra::test::d;

namespace {

class Azioni : public vestra::test::Situazione
{
public:
    void SetUp() override
    {
        Situazione::SetUp();
        fissaOggi(QDate(2024, 12, 31));
        prodotto("PAZI", "EUR", 0, "AZI");
        indice("PAZI", d(1, 6), 20.0);
        mandato("M1", "PAZI");
        movimento("M1", "VER", d(10, 1), 1000, 100);
    }
    struct Riga {
        int codice;
        QString causale, tipo;
        double importo, quote, indice;
        QVariant saldo;
    };
    static QVector<Riga> movimenti(int daCodice)
    {
        QVector<Riga> r;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT MovCodice, MovCausale, MovTipo, MovImporto, MovQuote, MovIndice, MovSaldo, MovImportoMon,"
            " MovMonetaImp, MovMonetaInd, MovIndiceCmb, MovMandato FROM Movimenti WHERE MovCodice >= ? ORDER BY MovCodice"),
            {daCodice});
        while (q.next()) {
            EXPECT_EQ(q.value(7).toDouble(), q.value(3).toDouble());
            EXPECT_EQ(q.value(8).toString(), QStringLiteral("EUR"));
            EXPECT_EQ(q.value(9).toString(), QStringLiteral("EUR"));
            EXPECT_EQ(q.value(10).toDouble(), 1.0);
            EXPECT_EQ(q.value(11).toString(), QStringLiteral("M1"));
            r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble(),
                         q.value(4).toDouble(), q.value(5).toDouble(), q.value(6)});
        }
        return r;
    }
    static RichiestaLiquidazione liquidazione(double importo)
    {
        RichiestaLiquidazione r;
        r.mandato = QStringLiteral("M1");
        r.prodotto = QStringLiteral("PAZI");
        r.causale = QStringLiteral("LIQ ");
        r.data = d(20, 6);
        r.oggi = oggiGiorno();
        r.importo = importo;
        r.saldo = 2000;
        return r;
    }
    static QString campo(const QString& campo, const QString& mandato = QStringLiteral("M1"))
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Mandati WHERE ManMandato = ?").arg(campo), {mandato})
            .toString();
    }
};

TEST(MarcheMandato, CellSplitIntoCodeAndMarks)
{
    struct Caso { const char* cella; const char* mandato; const char* note; const char* tipo; int das, pac; };
    const Caso casi[] = {
        {"M1=pX", "M1", "=", "p", 0, 1},
        {"M1 d ", "M1", " ", "d", 1, 0},
        {"123456789=* ", "123456789", "=", "*", 1, 1},
        {"M1 c ", "M1", " ", "c", 0, 0},
        {"AB", "AB", " ", " ", 0, 0},   // shorter than its marks: a bare code
    };
    for (const Caso& c : casi) {
        const MarcheCella m = LeggiMarcheMandato(QString::fromLatin1(c.cella));
        EXPECT_EQ(m.mandato, QString::fromLatin1(c.mandato)) << c.cella;
        EXPECT_EQ(m.marcaNote, QString::fromLatin1(c.note)) << c.cella;
        EXPECT_EQ(m.marcaTipo, QString::fromLatin1(c.tipo)) << c.cella;
        EXPECT_EQ(m.das, c.das) << c.cella;
        EXPECT_EQ(m.pac, c.pac) << c.cella;
    }
    EXPECT_EQ(marcaTipoMandato(1, 1), QStringLiteral("*"));
    EXPECT_EQ(marcaTipoMandato(0, 1), QStringLiteral("p"));
    EXPECT_EQ(marcaTipoMandato(0, 0), QStringLiteral(" "));
}

// Which items the pop-up offers, by type, closed state and listed product.
TEST(MarcheMandato, PopupItemsByType)
{
    struct Caso { int tipo; bool chiuso; const char* prodotto; bool cc, liq, saldo, das; const char* chiudi; };
    const Caso casi[] = {
        {1, false, "P", true, false, false, false, "&Chiudi il mandato"},
        {4, false, "P", true, false, false, false, "&Chiudi il mandato"},
        {6, false, "P", false, true, false, true, "&Chiudi il mandato"},
        {9, false, "P", false, false, true, true, "&Chiudi il mandato"},
        {2, true, "P", false, false, false, false, "&Apri il mandato"},
        {2, false, "VITA", false, true, false, true, "&Chiudi il mandato"},
        {2, false, "ita", false, false, false, true, "&Chiudi il mandato"},   // a part of a listed code
        {1, false, "BANCA", true, true, false, false, "&Chiudi il mandato"},
    };
    for (const Caso& c : casi) {
        const VociPopup v = vociPopupMandato(c.tipo, c.chiuso, QString::fromLatin1(c.prodotto),
                                             QStringLiteral("VITA|") + QStringLiteral("BANCA|"));
        const std::string k = std::to_string(c.tipo) + c.prodotto;
        EXPECT_EQ(v.numeroCC, c.cc) << k;
        EXPECT_EQ(v.liquidazione, c.liq) << k;
        EXPECT_EQ(v.saldo, c.saldo) << k;
        EXPECT_EQ(v.das, c.das) << k;
        EXPECT_EQ(v.chiudi, QString::fromLatin1(c.chiudi)) << k;
        EXPECT_EQ(v.didascalia0, c.cc ? QStringLiteral("mand. C/C") : QStringLiteral("Contraente")) << k;
    }
    EXPECT_FALSE(prodottoElencato(QStringLiteral("42"), QStringLiteral("0042|")));
    EXPECT_TRUE(prodottoElencato(QStringLiteral(" 0042"), QStringLiteral("0042|X|")));
    EXPECT_FALSE(prodottoElencato(QString(), QStringLiteral("|")));
}

TEST(MarcheMandato, InformationBoxHeight)
{
    EXPECT_EQ(altezzaSchedaMandato(QStringLiteral(" "), QString()), 520);
    EXPECT_EQ(altezzaSchedaMandato(QStringLiteral("nota"), QString()), 730);
    EXPECT_EQ(altezzaSchedaMandato(QStringLiteral(" "), QStringLiteral("Rateo")), 730);
    EXPECT_EQ(altezzaSchedaMandato(QStringLiteral("nota"), QStringLiteral("Rateo")), 940);
}

// Close/reopen, DAS, notes and account number store "S" or a single blank;
// a mandate that is not in the table is a failure, not a silent no-op.
TEST_F(Azioni, MandateFieldsWritten)
{
    ASSERT_TRUE(ChiudiMandato(QStringLiteral("M1"), true).ok);
    EXPECT_EQ(campo("ManChiuso"), QStringLiteral("S"));
    ASSERT_TRUE(ChiudiMandato(QStringLiteral("M1"), false).ok);
    EXPECT_EQ(campo("ManChiuso"), QStringLiteral(" "));
    ASSERT_TRUE(ImpostaDasMandato(QStringLiteral("m1"), true).ok);
    EXPECT_EQ(campo("ManDAS"), QStringLiteral("S"));
    ASSERT_TRUE(SalvaNoteMandato(QStringLiteral("M1"), QStringLiteral("da sentire")).ok);
    EXPECT_EQ(campo("ManNote"), QStringLiteral("da sentire"));
    ASSERT_TRUE(SalvaNumeroContoCorrente(QStringLiteral("M1"), QStringLiteral("  12345 ")).ok);
    EXPECT_EQ(campo("ManContraente"), QStringLiteral("12345"));
    ASSERT_TRUE(SalvaNumeroContoCorrente(QStringLiteral("M1"), QStringLiteral("   ")).ok);
    EXPECT_EQ(campo("ManContraente"), QStringLiteral(" "));
    const Esito e = ChiudiMandato(QStringLiteral("NOPE"), true);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, QStringLiteral("Mandato NOPE non trovato"));
}

// Amount equal to, above and below the balance: the liquidation row and the
// plus/minus row for the difference, with the codes after the highest one
// (simulated codes included).
TEST_F(Azioni, LiquidationRowsByDifference)
{
    struct Caso { double importo; int righe; const char* causale; double differenza; };
    const Caso casi[] = {{2000, 1, "", 0}, {2300, 2, "PM+", 300}, {1500, 2, "PM-", 500}, {0, 2, "PM-", 2000}};
    int prossimo = 9000006;
    run("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData) VALUES (9000005, 'X', 'VER', 1)");
    for (const Caso& c : casi) {
        const EsitoMovimenti e = RegistraLiquidazione(liquidazione(c.importo));
        ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
        const QVector<Riga> r = movimenti(prossimo);
        ASSERT_EQ(r.size(), c.righe) << c.importo;
        EXPECT_EQ(r[0].codice, prossimo);
        EXPECT_EQ(r[0].causale, QStringLiteral("LIQ"));
        EXPECT_EQ(r[0].tipo, QStringLiteral("I"));
        EXPECT_DOUBLE_EQ(r[0].importo, c.importo);
        EXPECT_DOUBLE_EQ(r[0].quote, c.importo / 20.0);
        EXPECT_DOUBLE_EQ(r[0].indice, 20.0);
        EXPECT_FALSE(r[0].saldo.isValid() && !r[0].saldo.isNull());
        if (c.righe == 2) {
            EXPECT_EQ(r[1].codice, prossimo + 1);
            EXPECT_EQ(r[1].causale, QString::fromLatin1(c.causale));
            EXPECT_EQ(r[1].tipo, QStringLiteral(" "));
            EXPECT_DOUBLE_EQ(r[1].importo, c.differenza);
            EXPECT_DOUBLE_EQ(r[1].quote, c.differenza / 20.0);
        }
        prossimo += c.righe;
    }
}

// What is refused writes nothing: each message as the user sees it.
TEST_F(Azioni, LiquidationRefusals)
{
    prodotto("PZERO", "EUR", 0, "AZI");
    indice("PZERO", d(1, 6), 0.001);   // rounds to no value
    struct Caso { const char* nome; std::function<void(RichiestaLiquidazione&)> cambia; const char* messaggio; };
    const Caso casi[] = {
        {"future", [](RichiestaLiquidazione& r) { r.data = oggiGiorno() + 1; }, "Data maggiore dell'odierna"},
        {"no date", [](RichiestaLiquidazione& r) { r.data = 0; }, "Data della Liquidazione errata"},
        {"no causal", [](RichiestaLiquidazione& r) { r.causale = QStringLiteral("  "); },
         "Indicare la Causale della Liquidazione"},
        {"negative", [](RichiestaLiquidazione& r) { r.importo = -5; }, "Importo della Liquidazione negativo"},
        {"no unit value", [](RichiestaLiquidazione& r) { r.prodotto = QStringLiteral("PZERO"); },
         "Indice del prodotto PZERO non disponibile alla data della Liquidazione"},
    };
    const int prima = count("SELECT COUNT(*) FROM Movimenti");
    for (const Caso& c : casi) {
        RichiestaLiquidazione r = liquidazione(2500);
        c.cambia(r);
        const EsitoMovimenti e = RegistraLiquidazione(r);
        EXPECT_FALSE(e.esito.ok) << c.nome;
        EXPECT_EQ(e.esito.messaggio, QString::fromLatin1(c.messaggio)) << c.nome;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimenti"), prima);
}

// A failure on the plus/minus row takes the liquidation row back with it.
TEST_F(Azioni, LiquidationFailingSecondRowStoresNeither)
{
    run("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON main.Movimenti WHEN NEW.MovTipo = ' '"
        " BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    const int prima = count("SELECT COUNT(*) FROM Movimenti");
    const EsitoMovimenti e = RegistraLiquidazione(liquidazione(2500));
    EXPECT_FALSE(e.esito.ok);
    EXPECT_TRUE(e.esito.errore.contains(QStringLiteral("rifiutato"))) << e.esito.testo().toStdString();
    EXPECT_TRUE(e.codici.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimenti"), prima);
    // The same amount without a difference writes its one row.
    EXPECT_TRUE(RegistraLiquidazione(liquidazione(2000)).esito.ok);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Movimenti"), prima + 1);
}

// The typed balance: one "K" row with the new balance and the difference to
// the cent; a difference that rounds to nothing is refused.
TEST_F(Azioni, TypedBalance)
{
    RichiestaSaldo r;
    r.mandato = QStringLiteral("M1");
    r.causale = QStringLiteral("PM-");
    r.data = d(30, 6);
    r.oggi = oggiGiorno();
    r.saldoPrecedente = 1000;
    struct Caso { double saldo; const char* messaggio; };
    const Caso rifiuti[] = {{1000, "Saldo uguale al precedente!"}, {1000.004, "Saldo uguale al precedente!"}};
    for (const Caso& c : rifiuti) {
        r.saldo = c.saldo;
        EXPECT_EQ(RegistraSaldoAttuale(r).esito.messaggio, QString::fromLatin1(c.messaggio)) << c.saldo;
    }
    RichiestaSaldo senza = r;
    senza.causale.clear();
    senza.saldo = 900;
    EXPECT_EQ(RegistraSaldoAttuale(senza).esito.messaggio, QStringLiteral("Indicare la Causale per Plus/Minus-valenza"));
    senza.causale = QStringLiteral("PM-");
    senza.data = 0;
    EXPECT_EQ(RegistraSaldoAttuale(senza).esito.messaggio, QStringLiteral("Data del Saldo attuale errata"));

    r.saldo = 899.996;
    const EsitoMovimenti e = RegistraSaldoAttuale(r);
    ASSERT_TRUE(e.esito.ok) << e.esito.testo().toStdString();
    const QVector<Riga> righe = movimenti(2);
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(righe[0].codice, 2);
    EXPECT_EQ(righe[0].tipo, QStringLiteral("K"));
    EXPECT_EQ(righe[0].causale, QStringLiteral("PM-"));
    EXPECT_DOUBLE_EQ(righe[0].importo, 100.0);
    EXPECT_DOUBLE_EQ(righe[0].quote, 100.0);
    EXPECT_DOUBLE_EQ(righe[0].indice, 1.0);
    EXPECT_DOUBLE_EQ(righe[0].saldo.toDouble(), 899.996);
}

// The liquidation causal is the first of Azione 11; the plus/minus causals
// come from the shared settings, blank giving "PM+" / "PM-".
TEST_F(Azioni, Causals)
{
    EXPECT_EQ(CausaleLiquidazione(), QStringLiteral("LIQ"));
    run("DELETE FROM TabCausali WHERE Azione = 11");
    EXPECT_EQ(CausaleLiquidazione(), QString());

    const QString ini = dir.filePath("Server.ini");
    percorsi().gsFileIniServer = ini;
    struct Caso { const char* testo; const char* plus; const char* minus; };
    const Caso casi[] = {{"[PARAMETRI]\r\nCauPlus=PLX\r\nCauMinus=MNX\r\n", "PLX", "MNX"},
                         {"[PARAMETRI]\r\nCauPlus=  \r\nCauMinus=\r\n", "PM+", "PM-"}};
    for (const Caso& c : casi) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.testo);
        f.close();
        // A new modification time for the settings cache.
        f.setFileTime(QDateTime::currentDateTime().addSecs(&c - casi), QFileDevice::FileModificationTime);
        EXPECT_EQ(causalePlusMinus(true), QString::fromLatin1(c.plus));
        EXPECT_EQ(causalePlusMinus(false), QString::fromLatin1(c.minus));
    }
}

// The hand-typed unit value: securities only; the first save adds the
// 31/12/2199 row, the next updates it; a foreign product keeps the typed
// value and the euro value at the period-end rate.
TEST_F(Azioni, HandTypedUnitValue)
{
    run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('TIT', 'T'), ('FON', 'F')");
    prodotto("BTP", "EUR", 0, "TIT");
    prodotto("FUSD", "USD", 0, "TIT");
    prodotto("FONDO", "EUR", 0, "FON");
    prodotto("NOCAT", "EUR", 0, "");
    indice("BTP", d(1, 6), 98.5);
    cambio("USD", d(30, 6), 2.0);

    EXPECT_FALSE(LeggiIndiceTitolo(QStringLiteral("FONDO"), QStringLiteral("EUR")));
    EXPECT_FALSE(LeggiIndiceTitolo(QStringLiteral("NOCAT"), QStringLiteral("EUR")));
    EXPECT_FALSE(LeggiIndiceTitolo(QStringLiteral("ASSENTE"), QStringLiteral("EUR")));
    const std::optional<IndiceTitolo> btp = LeggiIndiceTitolo(QStringLiteral("BTP"), QStringLiteral("EUR"));
    ASSERT_TRUE(btp);
    EXPECT_DOUBLE_EQ(btp->valore, 98.5);
    EXPECT_EQ(btp->moneta, QStringLiteral("EUR"));

    auto fisso = [](const QString& p) {
        QSqlQuery q = db().query(QStringLiteral("SELECT IndValoreMon, IndValore, IndMoneta, COUNT(*) FROM Indici"
                                                " WHERE IndProdotto = ? AND IndData = 109574"), {p});
        q.next();
        return std::make_tuple(q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toString(), q.value(3).toInt());
    };
    // The value shown, confirmed unchanged: stored, nothing to refill.
    EsitoIndice e = SalvaIndiceTitolo(QStringLiteral("BTP"), *btp, 98.5, d(30, 6), QStringLiteral("EUR"));
    ASSERT_TRUE(e.esito.ok);
    EXPECT_FALSE(e.cambiato);
    EXPECT_EQ(fisso("BTP"), std::make_tuple(98.5, 98.5, QStringLiteral("EUR"), 1));
    e = SalvaIndiceTitolo(QStringLiteral("BTP"), *btp, 101, d(30, 6), QStringLiteral("EUR"));
    EXPECT_TRUE(e.cambiato);
    EXPECT_EQ(fisso("BTP"), std::make_tuple(101.0, 101.0, QStringLiteral("EUR"), 1));
    EXPECT_DOUBLE_EQ(LeggiIndiceTitolo(QStringLiteral("BTP"), QStringLiteral("EUR"))->valore, 101.0);
    // 0 is stored and lets the dated values apply again; below 0 is refused.
    ASSERT_TRUE(SalvaIndiceTitolo(QStringLiteral("BTP"), *btp, 0, d(30, 6), QStringLiteral("EUR")).esito.ok);
    EXPECT_DOUBLE_EQ(LeggiIndiceTitolo(QStringLiteral("BTP"), QStringLiteral("EUR"))->valore, 98.5);
    const EsitoIndice negativo = SalvaIndiceTitolo(QStringLiteral("BTP"), *btp, -1, d(30, 6), QStringLiteral("EUR"));
    EXPECT_FALSE(negativo.esito.ok);
    // The look-up dropped the zero row as no value.
    EXPECT_EQ(std::get<3>(fisso("BTP")), 0);
    // A refused write is reported and writes nothing.
    run("CREATE TEMP TRIGGER rifiuta BEFORE INSERT ON indici.Indici BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    const EsitoIndice fallito = SalvaIndiceTitolo(QStringLiteral("BTP"), *btp, 7, d(30, 6), QStringLiteral("EUR"));
    EXPECT_FALSE(fallito.esito.ok);
    EXPECT_TRUE(fallito.esito.errore.contains(QStringLiteral("bloccato")));
    EXPECT_EQ(std::get<3>(fisso("BTP")), 0);
    run("DROP TRIGGER rifiuta");

    const std::optional<IndiceTitolo> usd = LeggiIndiceTitolo(QStringLiteral("FUSD"), QStringLiteral("EUR"));
    ASSERT_TRUE(usd);
    EXPECT_EQ(usd->moneta, QStringLiteral("USD"));
    ASSERT_TRUE(SalvaIndiceTitolo(QStringLiteral("FUSD"), *usd, 50, d(30, 6), QStringLiteral("EUR")).esito.ok);
    EXPECT_EQ(fisso("FUSD"), std::make_tuple(50.0, 25.0, QStringLiteral("USD"), 1));
}

// The security a mandate names and its category are each the row the code
// names by the code rule: a category stored with a blank beside the
// product's plain one, a product stored with a blank before it; beside a
// twin, each shape its own row.
TEST_F(Azioni, TheHandTypedUnitValueReadsProductAndCategoryByTheCodeRule)
{
    run("INSERT INTO TabCategorie (Codice, Tipo) VALUES ('TT ', 'T'), (' TX', 'T'), ('FF', 'F'), ('FF ', 'T')");
    prodotto("P1", "EUR", 0, "TT");
    prodotto("P2", "EUR", 0, "TX");
    prodotto("P3", "EUR", 0, "FF");
    prodotto("P4", "EUR", 0, "FF ");
    run("INSERT INTO TabProdotti (Codice, Moneta, Categoria) VALUES (' H03', 'USD', 'TT')");
    for (const auto& [codice, titolo] : std::initializer_list<std::pair<const char*, bool>>{
             {"P1", true}, {"P2", true}, {"P3", false}, {"P4", true}, {"H03", true}}) {
        const std::optional<IndiceTitolo> t = LeggiIndiceTitolo(QString::fromLatin1(codice), QStringLiteral("EUR"));
        EXPECT_EQ(t.has_value(), titolo) << codice;
    }
    EXPECT_EQ(LeggiIndiceTitolo(QStringLiteral("H03"), QStringLiteral("EUR"))->moneta, QStringLiteral("USD"));
}

} // namespace
