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
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <functional>

#include "agenda/ElencoAppuntamenti.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/StradeSituazione.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "core/Sessione.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "prices/ui/GesIndici.h"
#include "services/PeriodDates.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Libro.h"

namespace vestra::test {
namespace {

const QString kMandato = QStringLiteral("000000001");
const QString kFondo = QStringLiteral("FEUR");
// Deposits of the book; the period (the last twelve months, as the date
// picker last chose) starts between the first two, so the first is the
// mandate's opening row. The fund's unit values end on kFine.
const QDate kPrimo(2024, 11, 4), kCambiato(2025, 11, 10), kEliminato(2025, 11, 17),
    kAggiunto(2025, 11, 20), kFine(2025, 11, 24), kNuovaFine(2025, 12, 1), kOggi(2025, 12, 31);

int giorno(const QDate& d) { return static_cast<int>(dayNumber(d)); }
void esegui(const QString& sql, const QVariantList& valori = {})
{
    EXPECT_TRUE(db().exec(sql, valori)) << sql.toStdString() << ": " << db().lastError().toStdString();
}
QString messaggi() { return msgbox_script::shownTexts().join(QLatin1Char('|')); }

// Where the situation is opened from.
enum class Da { Controllo, Limiti, Appuntamenti };
struct Strada {
    const char* nome;
    Da da;
    bool conLimiti;   // the client has limits: the check copies his movements, and the situation reads that copy
    Riattivazione riattivazione;
    bool fineAgliIndici;   // the situation ends on the last unit value (else on today)
    bool apertura = true;  // the period starts after the first deposit: an opening row is listed
};

class SimulatiTenuti : public ProgrammaProva, protected Libro, public ::testing::WithParamInterface<Strada> {
protected:
    SimulatiTenuti() { m_conLibro = false; }

    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        riattivazione() = GetParam().riattivazione;
        sessione().giPeriodo = kPeriodoUltimi12Mesi;
        cliente({.codice = 1, .nome = QStringLiteral("ROSSI MARIO"), .categoria = QStringLiteral(" ")});
        prodotto(kFondo);
        // A category of unit-value products, and the fund's marker row:
        // the fund is among the unit values typed from a movement.
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Descrizione, Tipo) VALUES ('AZI', 'AZIONARI', ' ')"));
        indice(kFondo, 2, 0);
        mandato(kMandato, kFondo);
        for (const auto& [codice, segno] : {std::pair{"VER", "+"}, std::pair{"PRE", "-"}})
            esegui(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES (?, ?, ?)"),
                   {QString::fromLatin1(codice), QString::fromLatin1(codice), QString::fromLatin1(segno)});
        for (const QDate& d : {kPrimo, kCambiato, kEliminato, kFine})
            indice(kFondo, giorno(d), 10);
        for (const auto& [d, importo] : {std::pair{kPrimo, 1000.0}, std::pair{kCambiato, 500.0},
                                         std::pair{kEliminato, 300.0}}) {
            const int v = movimento(kMandato, QStringLiteral("VER"), giorno(d), importo, importo / 10);
            esegui(QStringLiteral("UPDATE Movimenti SET MovIndice = 10, MovIndiceMon = 10, MovImportoMon = MovImporto,"
                                  " MovMonetaImp = 'EUR', MovMonetaInd = 'EUR', MovIndiceCmb = 1, MovTipo = ' '"
                                  " WHERE MovCodice = ?"),
                   {v});
        }
        if (GetParam().da == Da::Appuntamenti) {
            // An appointment of the client today: his row in the list.
            esegui(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Tipo) VALUES ('A', 'DA FARE', ' ')"));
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

    // The fund's unit value of `d` typed from the editor of the listed
    // movement `codice`: a double click on its unit-value box, "GESTIONE
    // INDICI", the day, a double click on the fund's value, the value,
    // "&CONFERMA"; the editor left with nothing changed.
    static void valoreDaIndici(EleMovCl* l, const QString& codice, const QDate& d, const QString& testo)
    {
        bool indici = false;
        nelMovimento(l, codice, [&](AggMovCl* e) {
            quandoApre<GesIndici>([&](GesIndici* g) { valoreDelGiorno(g, kFondo, d, testo); },
                &indici);
            auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
            doppioClic(valQuote, valQuote->rect().center());
            esci(e);
        });
        EXPECT_TRUE(indici) << "no unit values from the unit-value box; " << messaggi().toStdString();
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
            codiceCambiato = QString::number(db().scalar(QStringLiteral("SELECT MovCodice FROM Movimenti WHERE MovData = ?"),
                                                         {giorno(kCambiato)})
                                                 .toInt());
            codiceEliminato = QString::number(db().scalar(QStringLiteral("SELECT MovCodice FROM Movimenti WHERE MovData = ?"),
                                                          {giorno(kEliminato)})
                                                  .toInt());
            for (const QString& k : c)
                if (k.toLongLong() > 9000000)
                    codiceApertura = k;
            ASSERT_EQ(codiceApertura.isEmpty(), !GetParam().apertura) << "opening row: " << c.join(' ').toStdString();
            ASSERT_TRUE(c.contains(codiceCambiato) && c.contains(codiceEliminato)) << c.join(' ').toStdString();

            nelMovimento(l, codiceCambiato, [](AggMovCl* e) {
                importo(e, QStringLiteral("700"));
                confermaSimulato(e);
            });
            nelMovimento(l, codiceEliminato, [](AggMovCl* e) {
                msgbox_script::pushAnswer(vbYes);   // "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO SIMULATO"
                clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(3)")));
            });
            if (GetParam().apertura)
                nelMovimento(l, codiceApertura, [](AggMovCl* e) {
                    importo(e, QStringLiteral("1200"));
                    confermaSimulato(e);
                });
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
    EXPECT_EQ(dopoLaFine.join('\n').toStdString(), joined.toStdString());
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
    // The appointments hold a plain date for their own boxes: the situation
    // from them runs up to today from each mandate's start.
    {"FromTheAppointments", Da::Appuntamenti, false, Riattivazione::ComeGestoreFinestre, false, false},
    {"FromTheAppointmentsActivatedAtOnce", Da::Appuntamenti, false, Riattivazione::NellaChiusura, false, false},
};
INSTANTIATE_TEST_SUITE_P(Strade, SimulatiTenuti, ::testing::ValuesIn(kStrade),
                         [](const ::testing::TestParamInfo<Strada>& i) { return std::string(i.param.nome); });

} // namespace
} // namespace vestra::test
