// What the user simulated in a client's situation, walked as he walks it:
// the situation from the check or from the limits window, a double click on
// the mandate, and in its movement list a stored deposit changed, another
// deleted, the opening row changed and a deposit added, each from the
// "SIMULATI" panel of the movement editor. Then a later unit value typed
// from the editor's unit-value box moves the situation's end: the copy made
// again up to the new end still holds all the user simulated, and the
// situation shows the same figures (the new unit value is the old one).
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <functional>

#include "agenda/ElencoAppuntamenti.h"
#include "app/CalendarioControllo.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/StradeSituazione.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "prices/ui/GesIndici.h"
#include "services/PeriodDates.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Libro.h"
#include "support/Messaggi.h"
#include "tables/Causali.h"

namespace vestra::test {
namespace {

const QString kMandato = QStringLiteral("000000001");
const QString kFondo = QStringLiteral("FEUR");
// Deposits of the book; the period (the last twelve months, as the date
// picker last chose) starts between the first two, so the first is the
// mandate's opening row. The fund's unit values end on kFine.
const QDate kPrimo(2024, 11, 4), kSecondo(2024, 11, 28), kCambiato(2025, 11, 10), kEliminato(2025, 11, 17),
    kAggiunto(2025, 11, 20), kFine(2025, 11, 24), kNuovaFine(2025, 12, 1), kOggi(2025, 12, 31);

int giorno(const QDate& d) { return static_cast<int>(dayNumber(d)); }
void esegui(const QString& sql, const QVariantList& valori = {})
{
    EXPECT_TRUE(db().exec(sql, valori)) << sql.toStdString() << ": " << db().lastError().toStdString();
}

// Where the situation is opened from.
enum class Da { Controllo, Limiti, Appuntamenti };
struct Strada {
    const char* nome;
    Da da;
    bool conLimiti;   // the client has limits: the check copies his movements, and the situation reads that copy
    Riattivazione riattivazione;
    bool fineAgliIndici;   // the situation ends on the last unit value (else on today)
    bool apertura = true;  // the period starts after the first deposit: an opening row is listed
    // What the user does besides to the deposit of kSecondo, which the
    // start of the last twelve months passes when the end moves (the book
    // holds it only for these roads), and the picker's option.
    enum class Passo { Nessuno, Eliminato, Cambiato, Apertura } passo = Passo::Nessuno;
    bool secondo = false;
    int periodo = kPeriodoUltimi12Mesi;
    double indiceSecondo = 10;   // the fund's unit value on kSecondo
    bool simula = false;         // the user simulates in the situation first
    bool senzaIndici = false;    // the book holds no unit value yet
};
using Passo = Strada::Passo;

class SimulatiTenuti : public ProgrammaProva, protected Libro, public ::testing::WithParamInterface<Strada> {
protected:
    SimulatiTenuti() { m_conLibro = false; }

    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        riattivazione() = GetParam().riattivazione;
        sessione().giPeriodo = GetParam().periodo;
        cliente({.codice = 1, .nome = QStringLiteral("ROSSI MARIO"), .categoria = QStringLiteral(" ")});
        prodotto(kFondo);
        // A category of unit-value products, and the fund's marker row:
        // the fund is among the unit values typed from a movement.
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Descrizione, Tipo) VALUES ('AZI', 'AZIONARI', ' ')"));
        indice(kFondo, 2, 0);
        mandato(kMandato, kFondo);
        // The causals as the causal editor stores them: a deposit and a
        // withdrawal, each with its kind and action.
        for (const Causale& c : {Causale{QStringLiteral("VER"), QStringLiteral("VERSAMENTO"), QStringLiteral("+"),
                                         QStringLiteral("V"), 1},
                                 Causale{QStringLiteral("PRE"), QStringLiteral("PRELIEVO"), QStringLiteral("-"),
                                         QStringLiteral("P"), 10}}) {
            const Esito e = SalvaCausale(c);
            ASSERT_TRUE(e.ok) << e.testo().toStdString();
        }
        if (!GetParam().senzaIndici)
            for (const QDate& d : {kPrimo, kSecondo, kCambiato, kEliminato, kFine})
                indice(kFondo, giorno(d), d == kSecondo ? GetParam().indiceSecondo : 10);
        std::vector<std::pair<QDate, double>> versamenti{{kPrimo, 1000.0}, {kCambiato, 500.0}, {kEliminato, 300.0}};
        if (GetParam().secondo)
            versamenti.emplace_back(kSecondo, 400.0);
        for (const auto& [d, importo] : versamenti) {
            const int v = movimento(kMandato, QStringLiteral("VER"), giorno(d), importo, importo / 10);
            esegui(QStringLiteral("UPDATE Movimenti SET MovIndice = 10, MovIndiceMon = 10, MovImportoMon = MovImporto,"
                                  " MovMonetaImp = 'EUR', MovMonetaInd = 'EUR', MovIndiceCmb = 1, MovTipo = ' '"
                                  " WHERE MovCodice = ?"),
                   {v});
        }
        if (GetParam().da == Da::Appuntamenti) {
            // An appointment of the client today, in the state the empty
            // book holds: his row in the list.
            esegui(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApDelete)"
                                  " VALUES (1, ?, 'VIS', 'VISITA', 'A', 'N')"),
                   {giorno(kOggi) + 0.5});
        }
        if (GetParam().conLimiti)
            esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                                  " PpPercRendim, PpPercVarian, PpData, PpOut) VALUES (1, '   z', -3, 6, 4, 6, ?, ' ')"),
                   {giorno(kPrimo)});
    }
    void TearDown() override
    {
        riattivazione() = Riattivazione::NellaChiusura;
        ProgrammaProva::TearDown();
    }

    // The client's code typed in the opener; the situation from the
    // opener's menu, `passo` in it.
    void situazione(const std::function<void(SitCliente*)>& passo)
    {
        QWidget* opener = nullptr;
        std::function<QLineEdit*(int)> casella;
        if (GetParam().da != Da::Limiti) {
            menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
            auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
            ASSERT_NE(ck, nullptr) << "no check";
            opener = ck;
            casella = [ck](int i) { return ck->Txt(i); };
        } else {
            menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Imposta Cliente")});
            prova::finche([this] { return qobject_cast<PersPort*>(frame().finestraFunzione(4)) != nullptr; });
            auto* limiti = qobject_cast<PersPort*>(frame().finestraFunzione(4));
            ASSERT_NE(limiti, nullptr) << "no limits window";
            opener = limiti;
            casella = [limiti](int i) { return limiti->findChild<QLineEdit*>(QStringLiteral("Txt(%1)").arg(i)); };
        }
        prova::scrivi(casella(1), QStringLiteral("1"));
        prova::tab(casella(1));
        prova::calma();
        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                passo(sit);
                if (sit->isVisible())
                    prova::tasto(sit, Qt::Key_Escape);
                if (sit->isVisible())
                    sit->reject();
            },
            &aperta);
        if (GetParam().da == Da::Controllo) {
            menu(opener, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
        } else if (GetParam().da == Da::Limiti) {
            menu(opener, {QStringLiteral("Utilità"), QStringLiteral("Situazione Cliente")});
        } else {
            // The appointments from the check, a double click on the
            // client's code in his appointment's row. (The list's header
            // clashes with the movement editor's: it is told by its class.)
            bool elenco = false;
            quandoApre<QDialog>(
                [&](QDialog* w) {
                    EXPECT_STREQ(w->metaObject()->className(), "vestra::EleAppun");
                    auto* g = w->findChild<QTableView*>(QStringLiteral("TDBGrid1"));
                    ASSERT_NE(g, nullptr);
                    int r = -1;
                    for (int i = 0; i < g->model()->rowCount() && r < 0; ++i)
                        if (g->model()->index(i, PaCodice).data().toString().trimmed() == QLatin1String("1"))
                            r = i;
                    ASSERT_GE(r, 0) << "the client's appointment is not listed";
                    doppioClic(g->viewport(), g->visualRect(g->model()->index(r, PaCodice)).center());
                    esci(w);
                },
                &elenco, opener);
            menu(opener, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
            ASSERT_TRUE(elenco) << "no appointments";
        }
        ASSERT_TRUE(aperta) << "no situation; " << messaggi().toStdString();
        attivazioniDate();
    }

    // The codes the list shows, in its order.
    static QStringList codici(EleMovCl* l)
    {
        QStringList c;
        if (!l->modello()->vuoto())
            for (int r = 0; r < l->modello()->rowCount(); ++r)
                c << l->modello()->cella(r, EmMovimento).trimmed();
        return c;
    }

    // A double click on the listed movement `codice` opens the editor on
    // it; `passo` runs there.
    static void nelMovimento(EleMovCl* l, const QString& codice, const std::function<void(AggMovCl*)>& passo)
    {
        const int r = int(codici(l).indexOf(codice));
        ASSERT_GE(r, 0) << "movement " << codice.toStdString() << " not listed: " << codici(l).join(' ').toStdString();
        bool editore = false;
        quandoApre<AggMovCl>(
            [&](AggMovCl* e) {
                passo(e);
                if (e->isVisible()) {
                    ADD_FAILURE() << "the editor is still open: " << messaggi().toStdString();
                    esci(e);
                }
            },
            &editore);
        QAbstractItemView* g = l->Grid1();
        doppioClic(g->viewport(), g->visualRect(l->modello()->index(r, EmMovimento)).center());
        ASSERT_TRUE(editore) << "no movement editor from the list";
    }

    static void importo(AggMovCl* e, const QString& testo)
    {
        prova::scrivi(e->txt(11), testo);
        prova::tab(e->txt(11));
    }
    static void confermaSimulato(AggMovCl* e) { clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(1)"))); }
    static QString codiceDel(const QDate& d)
    {
        return QString::number(
            db().scalar(QStringLiteral("SELECT MovCodice FROM Movimenti WHERE MovData = ?"), {giorno(d)}).toInt());
    }
    // The listed movement's amount changed, "CONFERMA" of "SIMULATI".
    static void cambiaImporto(EleMovCl* l, const QString& codice, const QString& testo)
    {
        nelMovimento(l, codice, [&](AggMovCl* e) {
            importo(e, testo);
            confermaSimulato(e);
        });
    }
    // The listed movement deleted by "ELIMINA " of "SIMULATI".
    static void eliminaSimulato(EleMovCl* l, const QString& codice)
    {
        nelMovimento(l, codice, [](AggMovCl* e) {
            msgbox_script::pushAnswer(vbYes);   // "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO SIMULATO"
            clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(3)")));
        });
    }
    // A deposit of 200 on kAggiunto from "&NUOVO", saved as simulated.
    static void aggiungiSimulato(EleMovCl* l)
    {
        bool nuovo = false;
        quandoApre<AggMovCl>(
            [&](AggMovCl* e) {
                prova::scrivi(e->txt(5), QStringLiteral("VER"));
                prova::tab(e->txt(5));
                const QString data = kAggiunto.toString(QStringLiteral("ddMMyyyy"));
                for (int i = 0; i < 3; ++i)
                    prova::scrivi(e->txt(7 + i), data.mid(2 * i, i == 2 ? 4 : 2));
                prova::tab(e->txt(9));
                importo(e, QStringLiteral("200"));
                auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
                prova::scrivi(valQuote, QStringLiteral("10"));
                prova::tab(valQuote);
                confermaSimulato(e);
                if (e->isVisible()) {
                    ADD_FAILURE() << "the new movement is not simulated: " << messaggi().toStdString();
                    esci(e);
                }
            },
            &nuovo);
        premi(l, QStringLiteral("&NUOVO"));
        ASSERT_TRUE(nuovo) << "no movement editor from \"&NUOVO\"";
    }
    // The mandate's balance as the situation's grid shows it.
    static QString saldo(SitCliente* sit)
    {
        const int r = rigaDelMandato(sit, kMandato);
        const LayoutGriglia& l = sit->modello()->layout();
        for (size_t i = 0; r >= 0 && i < l.colonne.size(); ++i)
            if (l.colonne[i].codice == 10)
                return sit->modello()->riga(r).celle.value(int(i)).trimmed();
        return {};
    }

    // The cell of the column `codice` (3 gross deposits, 8 effective
    // investment, 9 plus/minus, 10 balance) in the first row of TOTALI.
    static QString totale(SitCliente* sit, int codice)
    {
        const LayoutGriglia& l = sit->modello()->layout();
        for (int r = 0; r < sit->modello()->rowCount(); ++r)
            if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Totale)
                for (size_t i = 0; i < l.colonne.size(); ++i)
                    if (l.colonne[i].codice == codice)
                        return sit->modello()->riga(r).celle.value(int(i)).trimmed();
        return {};
    }

    // The fund's unit value of `d` typed from the editor of the listed
    // movement `codice`: a double click on its unit-value box, "GESTIONE
    // INDICI", the day, a double click on the fund's value, the value,
    // "&CONFERMA"; the editor left with nothing changed.
    static void valoreDaIndici(EleMovCl* l, const QString& codice, const QDate& d, const QString& testo)
    {
        valoreDalMovimento(l, int(codici(l).indexOf(codice)), kFondo, d, testo);
    }

    // What the situation's copy holds, row by row, codes aside.
    static QStringList copia()
    {
        QStringList righe;
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT MovMandato, MovCausale, MovData, MovImporto, MovQuote, MovTipo FROM MovCliente"
            " ORDER BY MovMandato, MovData, MovCausale, MovImporto"));
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 6; ++i)
                r << q.value(i).toString().trimmed();
            righe << r.join(QLatin1Char(';'));
        }
        return righe;
    }
    static QString fine(SitCliente* sit)
    {
        return sit->campo(6)->text() + QLatin1Char('/') + sit->campo(7)->text() + QLatin1Char('/')
               + sit->campo(8)->text();
    }
};

TEST_P(SimulatiTenuti, AnEndMovedKeepsEverySimulatedChange)
{
    QStringList primaDellaFine, dopoLaFine;
    QString rigaPrima, rigaDopo, finePrima, fineDopo;
    QString codiceCambiato, codiceEliminato, codiceApertura;
    situazione([&](SitCliente* sit) {
        finePrima = fine(sit);
        nellElenco(sit, kMandato, [&](EleMovCl* l) {
            // The list: the opening row (a code of the copy's own), the
            // two later deposits under their stored codes.
            const QStringList c = codici(l);
            codiceCambiato = codiceDel(kCambiato);
            codiceEliminato = codiceDel(kEliminato);
            for (const QString& k : c)
                if (k.toLongLong() > 9000000)
                    codiceApertura = k;
            ASSERT_EQ(codiceApertura.isEmpty(), !GetParam().apertura) << "opening row: " << c.join(' ').toStdString();
            ASSERT_TRUE(c.contains(codiceCambiato) && c.contains(codiceEliminato)) << c.join(' ').toStdString();

            cambiaImporto(l, codiceCambiato, QStringLiteral("700"));
            eliminaSimulato(l, codiceEliminato);
            if (GetParam().apertura)
                cambiaImporto(l, codiceApertura, QStringLiteral("1200"));
            aggiungiSimulato(l);
        });
        ASSERT_FALSE(HasFatalFailure());
        primaDellaFine = copia();
        const auto celle = [sit] {
            const int r = rigaDelMandato(sit, kMandato);
            return r < 0 ? QString() : sit->modello()->riga(r).celle.join(QLatin1Char('|'));
        };
        rigaPrima = celle();
        // The unit value of a later day, the same as the last: only the end
        // moves.
        nellElenco(sit, kMandato, [&](EleMovCl* l) { valoreDaIndici(l, codiceCambiato, kNuovaFine, QStringLiteral("10")); });
        fineDopo = fine(sit);
        dopoLaFine = copia();
        rigaDopo = celle();
    });
    ASSERT_FALSE(HasFatalFailure());

    const QDate attesaPrima = GetParam().fineAgliIndici ? kFine : kOggi;
    const QDate attesaDopo = GetParam().fineAgliIndici ? kNuovaFine : kOggi;
    EXPECT_EQ(finePrima.toStdString(), attesaPrima.toString(QStringLiteral("dd/MM/yyyy")).toStdString());
    EXPECT_EQ(fineDopo.toStdString(), attesaDopo.toString(QStringLiteral("dd/MM/yyyy")).toStdString())
        << "the end did not follow the new unit value";
    // What the user simulated, as he left it: the changed deposit, the
    // changed opening row, the added deposit; the deleted one gone.
    const auto riga = [](const QDate& d, const char* importo, const char* quote, const char* tipo) {
        return QStringLiteral("%1;VER;%2;%3;%4;%5")
            .arg(kMandato)
            .arg(giorno(d))
            .arg(QLatin1String(importo), QLatin1String(quote), QLatin1String(tipo));
    };
    const QString joined = primaDellaFine.join('\n');
    EXPECT_TRUE(primaDellaFine.contains(riga(kCambiato, "700", "70", "V"))) << joined.toStdString();
    EXPECT_TRUE(primaDellaFine.contains(riga(kAggiunto, "200", "20", "X"))) << joined.toStdString();
    EXPECT_FALSE(joined.contains(QStringLiteral(";%1;").arg(giorno(kEliminato)))) << joined.toStdString();
    if (GetParam().apertura) {
        EXPECT_TRUE(joined.contains(QStringLiteral(";1200;"))) << "the opening row unchanged: " << joined.toStdString();
    }
    // Over the last twelve months the start follows the end: the opening row
    // is dated the day before the new start (no deposit lies between the two
    // starts), over an opener's copy as well, which holds the old period.
    QString attesoDopo = joined;
    if (GetParam().fineAgliIndici)
        attesoDopo.replace(QStringLiteral(";SI+;%1;").arg(giorno(kFine.addYears(-1))),
                           QStringLiteral(";SI+;%1;").arg(giorno(kNuovaFine.addYears(-1))));
    EXPECT_EQ(dopoLaFine.join('\n').toStdString(), attesoDopo.toStdString());
    EXPECT_FALSE(rigaPrima.isEmpty());
    // The same figures; only the day of the last unit value is the new one.
    rigaPrima.replace(kFine.toString(QStringLiteral("dd/MM/yy")), kNuovaFine.toString(QStringLiteral("dd/MM/yy")));
    EXPECT_EQ(rigaDopo.toStdString(), rigaPrima.toStdString());
}

const Strada kStrade[] = {
    {"FromTheCheckOverItsCopy", Da::Controllo, true, Riattivazione::NellaChiusura, true},
    {"FromTheCheckOverTheArchive", Da::Controllo, false, Riattivazione::ComeGestoreFinestre, true},
    {"FromTheCheckOverTheArchiveActivatedAtOnce", Da::Controllo, false, Riattivazione::NellaChiusura, true},
    {"FromTheLimitsWindow", Da::Limiti, true, Riattivazione::ComeGestoreFinestre, false},
    {"FromTheLimitsWindowOverTheArchive", Da::Limiti, false, Riattivazione::ComeGestoreFinestre, false},
    // The appointments hand no period: the situation from them runs from
    // each mandate's start to the last unit value, and follows a later one
    // though its boxes (a plain date) are open.
    {"FromTheAppointments", Da::Appuntamenti, false, Riattivazione::ComeGestoreFinestre, true, false},
    {"FromTheAppointmentsActivatedAtOnce", Da::Appuntamenti, false, Riattivazione::NellaChiusura, true, false},
};
INSTANTIATE_TEST_SUITE_P(Strade, SimulatiTenuti, ::testing::ValuesIn(kStrade),
                         [](const ::testing::TestParamInfo<Strada>& i) { return std::string(i.param.nome); });

// The book holds a deposit of kSecondo besides: the start of the last
// twelve months (25/11/2024) is before it, and after the end moves to
// kNuovaFine (02/12/2024) past it, so the new copy carries it inside the
// mandate's opening row; from the mandate's opening (option 0) the start
// stays, and from the appointments (no start handed) only the end moves. The user's own step on
// that deposit (or on the opening row: where there is none the first
// deposit stands for it) is kept exactly once: the balance after the move
// is what his rows make, as before it.
class SimulatiPrimaDellInizio : public SimulatiTenuti {};

TEST_P(SimulatiPrimaDellInizio, TheBalanceIsWhatHisRowsMake)
{
    const Strada& s = GetParam();
    // The start follows the end past kSecondo. The appointments hand no
    // period: their situation runs from the mandate's start, which a later
    // unit value leaves where it is (the rows must hold all the same).
    const bool appuntamenti = s.da == Da::Appuntamenti;
    const bool segue = s.periodo == kPeriodoUltimi12Mesi && !appuntamenti;
    QString saldoPrima, saldoDopo, inizioDopo, fineDopo;
    QStringList dopoLaFine;
    situazione([&](SitCliente* sit) {
        const QString codiceCambiato = codiceDel(kCambiato);
        const QString codiceSecondo = codiceDel(kSecondo);
        nellElenco(sit, kMandato, [&](EleMovCl* l) {
            const QStringList c = codici(l);
            QString codiceApertura = codiceDel(kPrimo);
            for (const QString& k : c)
                if (k.toLongLong() > 9000000)
                    codiceApertura = k;
            ASSERT_TRUE(c.contains(codiceSecondo) && c.contains(codiceApertura)) << c.join(' ').toStdString();
            cambiaImporto(l, codiceCambiato, QStringLiteral("700"));
            eliminaSimulato(l, codiceDel(kEliminato));
            aggiungiSimulato(l);
            if (s.passo == Passo::Eliminato)
                eliminaSimulato(l, codiceSecondo);
            if (s.passo == Passo::Cambiato)
                cambiaImporto(l, codiceSecondo, QStringLiteral("800"));
            if (s.passo == Passo::Apertura)
                cambiaImporto(l, codiceApertura, QStringLiteral("1200"));
        });
        ASSERT_FALSE(HasFatalFailure());
        saldoPrima = saldo(sit);
        nellElenco(sit, kMandato, [&](EleMovCl* l) { valoreDaIndici(l, codiceCambiato, kNuovaFine, QStringLiteral("10")); });
        saldoDopo = saldo(sit);
        inizioDopo = sit->campo(3)->text() + QLatin1Char('/') + sit->campo(4)->text() + QLatin1Char('/')
                     + sit->campo(5)->text();
        fineDopo = fine(sit);
        dopoLaFine = copia();
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(fineDopo.toStdString(), kNuovaFine.toString(QStringLiteral("dd/MM/yyyy")).toStdString());
    ASSERT_EQ(inizioDopo.toStdString(),
              (segue ? kNuovaFine.addYears(-1).addDays(1) : kPrimo).toString(QStringLiteral("dd/MM/yyyy")).toStdString());
    // 1.000 (or 1.200) + 400 (deleted, or 800) + 700 + 200.
    const char* atteso = s.passo == Passo::Eliminato ? "1.900,00"
                         : s.passo == Passo::Cambiato ? "2.700,00"
                         : s.passo == Passo::Apertura ? "2.500,00"
                                                      : "2.300,00";
    EXPECT_EQ(saldoPrima.toStdString(), atteso);
    EXPECT_EQ(saldoDopo.toStdString(), atteso) << dopoLaFine.join('\n').toStdString();
    // The deposit of kSecondo, as a row or inside the opening row, once.
    const QString secondo = QStringLiteral(";%1;").arg(giorno(kSecondo));
    const auto righe = [&](const QString& pezzo) {
        return dopoLaFine.filter(pezzo).size();
    };
    if (segue) {
        EXPECT_EQ(righe(secondo), 0) << dopoLaFine.join('\n').toStdString();
        const char* apertura = s.passo == Passo::Eliminato ? ";SI+;" "%1;1000;"
                               : s.passo == Passo::Cambiato ? ";SI+;" "%1;1800;"
                               : s.passo == Passo::Apertura ? ";SI+;" "%1;1600;"
                                                            : ";SI+;" "%1;1400;";
        EXPECT_EQ(righe(QString::fromLatin1(apertura).arg(giorno(kNuovaFine.addYears(-1)))), 1)
            << dopoLaFine.join('\n').toStdString();
        EXPECT_EQ(righe(QStringLiteral(";SI+;")), 1) << dopoLaFine.join('\n').toStdString();
    } else {
        EXPECT_EQ(righe(secondo), s.passo == Passo::Eliminato ? 0 : 1) << dopoLaFine.join('\n').toStdString();
        EXPECT_EQ(righe(QStringLiteral(";SI+;")), 0) << dopoLaFine.join('\n').toStdString();
    }
}

constexpr Strada passo(const char* nome, Passo p, int periodo, Riattivazione r, Da da = Da::Controllo)
{
    Strada s{nome, da, false, r, da == Da::Controllo, da == Da::Controllo};
    s.passo = p;
    s.secondo = true;
    s.periodo = periodo;
    return s;
}
const Strada kPassi[] = {
    passo("UntouchedStartPassing", Passo::Nessuno, kPeriodoUltimi12Mesi, Riattivazione::ComeGestoreFinestre),
    passo("DeletedStartPassing", Passo::Eliminato, kPeriodoUltimi12Mesi, Riattivazione::NellaChiusura),
    passo("ChangedStartPassing", Passo::Cambiato, kPeriodoUltimi12Mesi, Riattivazione::ComeGestoreFinestre),
    passo("OpeningChangedStartPassing", Passo::Apertura, kPeriodoUltimi12Mesi, Riattivazione::NellaChiusura),
    passo("UntouchedStartStaying", Passo::Nessuno, kPeriodoAperturaRapporto, Riattivazione::NellaChiusura),
    passo("DeletedStartStaying", Passo::Eliminato, kPeriodoAperturaRapporto, Riattivazione::ComeGestoreFinestre),
    passo("ChangedStartStaying", Passo::Cambiato, kPeriodoAperturaRapporto, Riattivazione::NellaChiusura),
    passo("FirstChangedStartStaying", Passo::Apertura, kPeriodoAperturaRapporto, Riattivazione::ComeGestoreFinestre),
    passo("UntouchedFromTheAppointments", Passo::Nessuno, kPeriodoUltimi12Mesi, Riattivazione::NellaChiusura,
          Da::Appuntamenti),
    passo("DeletedFromTheAppointments", Passo::Eliminato, kPeriodoUltimi12Mesi, Riattivazione::ComeGestoreFinestre,
          Da::Appuntamenti),
    passo("ChangedFromTheAppointments", Passo::Cambiato, kPeriodoUltimi12Mesi, Riattivazione::NellaChiusura,
          Da::Appuntamenti),
    passo("FirstChangedFromTheAppointments", Passo::Apertura, kPeriodoUltimi12Mesi,
          Riattivazione::ComeGestoreFinestre, Da::Appuntamenti),
};
INSTANTIATE_TEST_SUITE_P(Passi, SimulatiPrimaDellInizio, ::testing::ValuesIn(kPassi),
                         [](const ::testing::TestParamInfo<Strada>& i) { return std::string(i.param.nome); });

// The situation from the check, over the period picked in the check's own
// picker; the fund's unit value on kSecondo (11) differs from that of the
// other days (10), so the opening row of a start after it is worth another
// amount than one before it. Today is 05/12/2025. A unit value of
// kNuovaFine stored from the situation's windows moves the end (and, over
// the last twelve months, the start past kSecondo): the situation then holds
// and shows exactly what it holds and shows opened afresh on that period
// ("Uscita", F11 in the check) with the same steps of the user's, every
// figure of TOTALI and the opening row alike. The user's steps: a deposit
// changed, one deleted, one added, the opening row (the first deposit where
// there is none) moved by 200 and 20 units.
class PeriodoRicopiato : public SimulatiTenuti {
protected:
    void SetUp() override
    {
        SimulatiTenuti::SetUp();
        fissaOggi(QDate(2025, 12, 5), QTime(10, 0));
        modificaImpostazioni().giAnnoSolare = 2025;   // the year "Anno" offers
    }

    // What the situation shows and holds: its period, the rows of TOTALI,
    // the opening rows of its copy.
    struct Figure {
        QString periodo;
        QStringList totali;
        QStringList aperture;
        QString lordi, investito, plusMinus, saldo;   // of the first row of TOTALI
    };
    static Figure figure(SitCliente* sit)
    {
        Figure f;
        f.lordi = totale(sit, 3);
        f.investito = totale(sit, 8);
        f.plusMinus = totale(sit, 9);
        f.saldo = totale(sit, 10);
        f.periodo = sit->campo(3)->text() + QLatin1Char('/') + sit->campo(4)->text() + QLatin1Char('/')
                    + sit->campo(5)->text() + QStringLiteral(" - ") + fine(sit);
        for (int r = 0; r < sit->modello()->rowCount(); ++r)
            if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Totale)
                f.totali << sit->modello()->riga(r).celle.join(QLatin1Char('|'));
        QSqlQuery q = db().query(QStringLiteral(
            "SELECT MovData, MovImporto, MovQuote FROM MovCliente WHERE MovCausale IN ('SI+', 'SI-') ORDER BY MovData"));
        while (q.next())
            f.aperture << QStringLiteral("%1;%2;%3")
                              .arg(q.value(0).toInt())
                              .arg(q.value(1).toDouble(), 0, 'f', 2)
                              .arg(q.value(2).toDouble(), 0, 'f', 4);
        return f;
    }

    // A figure as a user types it (no thousands' separator).
    static QString cifra(double v, int decimali)
    {
        QLocale l(QLocale::Italian);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(v, 'f', decimali);
    }
    static std::pair<double, double> importoEQuote(const QString& codice)
    {
        QSqlQuery q = db().query(QStringLiteral("SELECT MovImporto, MovQuote FROM MovCliente WHERE MovCodice = ?"),
                                 {codice.toLongLong()});
        return q.next() ? std::pair{q.value(0).toDouble(), q.value(1).toDouble()} : std::pair{0.0, 0.0};
    }

    // The user's steps in the mandate's movement list. The opening row (the
    // first deposit where there is none) is moved by `spostamento` (amount
    // and units): with none given, its amount by 200 at its own unit value,
    // and what that moved it by is given back.
    static void simula(SitCliente* sit, std::pair<double, double>& spostamento)
    {
        nellElenco(sit, kMandato, [&](EleMovCl* l) {
            QString apertura = codiceDel(kPrimo);
            for (const QString& k : codici(l))
                if (k.toLongLong() > 9000000)
                    apertura = k;
            cambiaImporto(l, codiceDel(kCambiato), QStringLiteral("700"));
            eliminaSimulato(l, codiceDel(kEliminato));
            aggiungiSimulato(l);
            const auto [importo0, quote0] = importoEQuote(apertura);
            if (spostamento.first == 0) {
                cambiaImporto(l, apertura, cifra(importo0 + 200, 2));
                const auto [importo1, quote1] = importoEQuote(apertura);
                spostamento = {importo1 - importo0, quote1 - quote0};
                return;
            }
            const double importo1 = importo0 + spostamento.first, quote1 = quote0 + spostamento.second;
            nelMovimento(l, apertura, [&](AggMovCl* e) {
                importo(e, cifra(importo1, 2));
                auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
                prova::scrivi(valQuote, cifra(importo1 / quote1, 6));
                prova::tab(valQuote);
                confermaSimulato(e);
            });
        });
    }
};

TEST_P(PeriodoRicopiato, AMovedPeriodIsValuedAsWhenOpenedAfresh)
{
    const Strada& s = GetParam();
    CkPersCl* ck = nullptr;
    ASSERT_NO_FATAL_FAILURE(controlloDelCliente(frame(), menu, 1, &ck));
    ASSERT_NO_FATAL_FAILURE(calendarioInizio(ck, QDate(), s.periodo));

    Figure prima, mossa, fresca;
    std::pair<double, double> spostamento{0, 0};
    ASSERT_NO_FATAL_FAILURE(situazioneDaF11(ck, menu, [&](SitCliente* sit) {
        if (s.simula)
            simula(sit, spostamento);
        ASSERT_FALSE(HasFatalFailure());
        prima = figure(sit);
        nellElenco(sit, kMandato,
                   [&](EleMovCl* l) { valoreDaIndici(l, codiceDel(kCambiato), kNuovaFine, QStringLiteral("10")); });
        mossa = figure(sit);
    }));
    ASSERT_NO_FATAL_FAILURE(situazioneDaF11(ck, menu, [&](SitCliente* sit) {
        if (s.simula)
            simula(sit, spostamento);
        fresca = figure(sit);
    }));

    SCOPED_TRACE(("before the move " + prima.periodo + ": " + prima.totali.join('\n')).toStdString());
    EXPECT_EQ(mossa.periodo.toStdString(), fresca.periodo.toStdString());
    EXPECT_EQ(mossa.totali.join('\n').toStdString(), fresca.totali.join('\n').toStdString());
    EXPECT_EQ(mossa.aperture.join('\n').toStdString(), fresca.aperture.join('\n').toStdString());
    EXPECT_FALSE(fresca.totali.isEmpty()) << "no TOTALI";
    // The year's option ends on the year's last day: the unit value moves
    // nothing; any other ends on the last unit value.
    EXPECT_TRUE(fresca.periodo.endsWith(
        (s.periodo == kPeriodoAnno ? QDate(2025, 12, 31) : kNuovaFine).toString(QStringLiteral("dd/MM/yyyy"))))
        << fresca.periodo.toStdString();
    if (s.periodo == kPeriodoUltimi12Mesi && !s.simula) {
        // 140 units at 11 the day before the new start.
        EXPECT_EQ(fresca.aperture.join('\n').toStdString(),
                  QStringLiteral("%1;1540.00;140.0000").arg(giorno(QDate(2024, 12, 1))).toStdString());
        // Deposits 1.540 (the opening row), 500 and 300: 220 units at 10.
        for (const Figure* f : {&mossa, &fresca}) {
            EXPECT_EQ(f->lordi.toStdString(), "2.340,00");
            EXPECT_EQ(f->investito.toStdString(), "2.340,00");
            EXPECT_EQ(f->plusMinus.toStdString(), "-140,00");
            EXPECT_EQ(f->saldo.toStdString(), "2.200,00");
        }
    }
}

constexpr Strada ricopia(const char* nome, int periodo, Riattivazione r, bool simula)
{
    Strada s{nome, Da::Controllo, false, r, true, periodo != kPeriodoAperturaRapporto};
    s.secondo = true;
    s.periodo = periodo;
    s.indiceSecondo = 11;
    s.simula = simula;
    return s;
}
const Strada kRicopie[] = {
    ricopia("FromItsOpening_InsideTheClose", kPeriodoAperturaRapporto, Riattivazione::NellaChiusura, false),
    ricopia("FromItsOpening_Late", kPeriodoAperturaRapporto, Riattivazione::ComeGestoreFinestre, false),
    ricopia("FromItsOpeningSimulated_InsideTheClose", kPeriodoAperturaRapporto, Riattivazione::NellaChiusura, true),
    ricopia("FromItsOpeningSimulated_Late", kPeriodoAperturaRapporto, Riattivazione::ComeGestoreFinestre, true),
    ricopia("Last12Months_InsideTheClose", kPeriodoUltimi12Mesi, Riattivazione::NellaChiusura, false),
    ricopia("Last12Months_Late", kPeriodoUltimi12Mesi, Riattivazione::ComeGestoreFinestre, false),
    ricopia("Last12MonthsSimulated_InsideTheClose", kPeriodoUltimi12Mesi, Riattivazione::NellaChiusura, true),
    ricopia("Last12MonthsSimulated_Late", kPeriodoUltimi12Mesi, Riattivazione::ComeGestoreFinestre, true),
    ricopia("FromJanuary_InsideTheClose", kPeriodoDal1Gennaio, Riattivazione::NellaChiusura, false),
    ricopia("FromJanuary_Late", kPeriodoDal1Gennaio, Riattivazione::ComeGestoreFinestre, false),
    ricopia("FromJanuarySimulated_InsideTheClose", kPeriodoDal1Gennaio, Riattivazione::NellaChiusura, true),
    ricopia("FromJanuarySimulated_Late", kPeriodoDal1Gennaio, Riattivazione::ComeGestoreFinestre, true),
    ricopia("Year_InsideTheClose", kPeriodoAnno, Riattivazione::NellaChiusura, false),
    ricopia("Year_Late", kPeriodoAnno, Riattivazione::ComeGestoreFinestre, false),
    ricopia("YearSimulated_InsideTheClose", kPeriodoAnno, Riattivazione::NellaChiusura, true),
    ricopia("YearSimulated_Late", kPeriodoAnno, Riattivazione::ComeGestoreFinestre, true),
};
INSTANTIATE_TEST_SUITE_P(Opzioni, PeriodoRicopiato, ::testing::ValuesIn(kRicopie),
                         [](const ::testing::TestParamInfo<Strada>& i) { return std::string(i.param.nome); });

// A book without unit values (today 05/12/2025): the situation from the
// check (F11) ends today. The user changes the deposit of 17/11/2025 to 700,
// deletes that of 10/11/2025 and adds 200 on 20/11/2025; then the fund's
// first unit value is stored for 12/11/2025 from a movement's unit-value
// box, and the end moves back to it. The period is then valued as when
// opened afresh with what can be done there (the 10/11 deposit deleted, 200
// added): a fresh copy holds no movement after its end, so the change of
// the 17/11 deposit is not valued; the added row counts, as it does afresh.
class FineAnticipata : public PeriodoRicopiato {};

TEST_P(FineAnticipata, AnEndMovedEarlierIsValuedAsWhenOpenedAfresh)
{
    const Strada& s = GetParam();
    const QDate primoIndice(2025, 11, 12);
    CkPersCl* ck = nullptr;
    ASSERT_NO_FATAL_FAILURE(controlloDelCliente(frame(), menu, 1, &ck));
    ASSERT_NO_FATAL_FAILURE(calendarioInizio(ck, QDate(), s.periodo));

    Figure prima, mossa, fresca;
    ASSERT_NO_FATAL_FAILURE(situazioneDaF11(ck, menu, [&](SitCliente* sit) {
        nellElenco(sit, kMandato, [&](EleMovCl* l) {
            cambiaImporto(l, codiceDel(kEliminato), QStringLiteral("700"));
            eliminaSimulato(l, codiceDel(kCambiato));
            aggiungiSimulato(l);
        });
        ASSERT_FALSE(HasFatalFailure());
        prima = figure(sit);
        nellElenco(sit, kMandato,
                   [&](EleMovCl* l) { valoreDaIndici(l, codiceDel(kEliminato), primoIndice, QStringLiteral("10")); });
        mossa = figure(sit);
    }));
    ASSERT_NO_FATAL_FAILURE(situazioneDaF11(ck, menu, [&](SitCliente* sit) {
        nellElenco(sit, kMandato, [&](EleMovCl* l) {
            eliminaSimulato(l, codiceDel(kCambiato));
            aggiungiSimulato(l);
        });
        fresca = figure(sit);
    }));

    SCOPED_TRACE(("before the move " + prima.periodo + ": " + prima.totali.join('\n')).toStdString());
    EXPECT_TRUE(prima.periodo.endsWith(QStringLiteral("05/12/2025"))) << prima.periodo.toStdString();
    EXPECT_TRUE(fresca.periodo.endsWith(primoIndice.toString(QStringLiteral("dd/MM/yyyy"))))
        << fresca.periodo.toStdString();
    EXPECT_EQ(mossa.periodo.toStdString(), fresca.periodo.toStdString());
    EXPECT_EQ(mossa.totali.join('\n').toStdString(), fresca.totali.join('\n').toStdString());
    // 1.000 and the 200 added.
    for (const Figure* f : {&mossa, &fresca}) {
        EXPECT_EQ(f->saldo.toStdString(), "1.200,00");
        EXPECT_EQ(f->lordi.toStdString(), "1.200,00");
        EXPECT_EQ(f->investito.toStdString(), "1.200,00");
    }
}

constexpr Strada anticipata(const char* nome, int periodo, Riattivazione r)
{
    Strada s{nome, Da::Controllo, false, r, true, periodo != kPeriodoAperturaRapporto};
    s.periodo = periodo;
    s.senzaIndici = true;
    return s;
}
const Strada kAnticipate[] = {
    anticipata("Last12Months_InsideTheClose", kPeriodoUltimi12Mesi, Riattivazione::NellaChiusura),
    anticipata("Last12Months_Late", kPeriodoUltimi12Mesi, Riattivazione::ComeGestoreFinestre),
    anticipata("FromItsOpening_InsideTheClose", kPeriodoAperturaRapporto, Riattivazione::NellaChiusura),
    anticipata("FromItsOpening_Late", kPeriodoAperturaRapporto, Riattivazione::ComeGestoreFinestre),
};
INSTANTIATE_TEST_SUITE_P(Opzioni, FineAnticipata, ::testing::ValuesIn(kAnticipate),
                         [](const ::testing::TestParamInfo<Strada>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace vestra::test
