// What a window shows when a window opened from it closes, walked as a new
// user walks it on a book of his own: the movements of a mandate after a
// movement saved, changed or deleted from the list; the product search after
// the product editor; the movement editor with a unit value typed for a fund
// that has none stored yet; the limits window's name box with a client just
// made. Only clicks, double clicks and keys on what the user sees.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/ui/GesMand.h"
#include "mandates/ui/GesMand1.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "services/ui/Datario.h"
#include "services/ui/RicProd.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Libro.h"
#include "support/Messaggi.h"

namespace vestra::test {
namespace {

const QString kMandato = QStringLiteral("000000001");
const QString kFondo = QStringLiteral("FEUR");
const QDate kVersamento(2025, 11, 3);

void esegui(const QString& sql, const QVariantList& valori = {})
{
    EXPECT_TRUE(db().exec(sql, valori)) << sql.toStdString() << ": " << db().lastError().toStdString();
}

QVariant valore(const QString& sql, const QVariantList& b = {}) { return db().scalar(sql, b); }

// An empty book of one's own, then what a new user made in it through the
// windows: a client with limits (so that the check offers him), a fund of
// his own with no unit value stored, his mandate in it and its first
// deposit; the two causals.
class RitornoDalleFinestre : public ProgrammaProva, protected Libro {
protected:
    RitornoDalleFinestre() { m_conLibro = false; }

    void SetUp() override
    {
        ProgrammaProva::SetUp();
        if (HasFatalFailure())
            return;
        cliente({.codice = 1, .nome = QStringLiteral("ROSSI MARIO"), .categoria = QStringLiteral(" ")});
        prodotto(kFondo);
        esegui(QStringLiteral("UPDATE TabProdotti SET Descrizione = 'FONDO EURO' WHERE Codice = ?"), {kFondo});
        esegui(QStringLiteral("INSERT INTO TabCategorie (Codice, Descrizione, Tipo) VALUES ('AZI', 'AZIONARI', 'A')"));
        // The mark the product editor leaves on a product with unit values:
        // a row that only orders the list, no unit value.
        esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                              " VALUES (?, 2, 999999999, 'EUR', 0)"),
               {kFondo});
        mandato(kMandato, kFondo);
        for (const auto& [codice, segno] : {std::pair{"VER", "+"}, std::pair{"PRE", "-"}})
            esegui(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno) VALUES (?, ?, ?)"),
                   {QString::fromLatin1(codice), QString::fromLatin1(codice), QString::fromLatin1(segno)});
        const int v = movimento(kMandato, QStringLiteral("VER"), giorno(kVersamento), 1000, 100);
        esegui(QStringLiteral("UPDATE Movimenti SET MovIndice = 10, MovIndiceMon = 10, MovImportoMon = 1000,"
                              " MovMonetaImp = 'EUR', MovMonetaInd = 'EUR', MovIndiceCmb = 1, MovTipo = ' '"
                              " WHERE MovCodice = ?"),
               {v});
        esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                              " PpPercRendim, PpPercVarian, PpData, PpOut) VALUES (1, '   z', -3, 6, 4, 6, ?, ' ')"),
               {giorno(kVersamento)});
    }

    static int giorno(const QDate& d) { return static_cast<int>(dayNumber(d)); }

    // The check from "Funzioni", the client's code typed in its code box.
    CkPersCl* controlloSuCliente(int cliente)
    {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        if (!ck) {
            ADD_FAILURE() << "no check";
            return nullptr;
        }
        prova::scrivi(ck->Txt(1), QString::number(cliente));
        prova::tab(ck->Txt(1));
        prova::finche([ck, cliente] { return ck->clienteCorrente() == cliente; });
        return ck;
    }

    // The limits window from "Funzioni", the client's code typed in its
    // code box.
    PersPort* limitiSuCliente(int cliente)
    {
        PersPort* limiti = limitiDaFunzioni();
        if (!limiti)
            return nullptr;
        if (cliente > 0) {
            auto* codice = limiti->findChild<QLineEdit*>(QStringLiteral("Txt(1)"));
            prova::scrivi(codice, QString::number(cliente));
            prova::tab(codice);
            prova::finche([limiti, cliente] { return limiti->clienteRighe() == cliente; });
        }
        return limiti;
    }

    // The client's situation from the check (or from the limits window),
    // and in it a double click on the mandate: `passo` runs in the
    // mandate's movement list.
    void nellElenco(const std::function<void(EleMovCl*)>& passo, bool daiLimiti = false)
    {
        QWidget* opener = daiLimiti ? static_cast<QWidget*>(limitiSuCliente(1)) : controlloSuCliente(1);
        ASSERT_NE(opener, nullptr);
        bool situazione = false, elenco = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                const auto rigaMandato = [sit] {
                    for (int r = 0; r < sit->modello()->rowCount(); ++r)
                        if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato
                            && sit->modello()->riga(r).mandato.trimmed() == kMandato)
                            return r;
                    return -1;
                };
                int riga = rigaMandato();
                if (riga < 0) {
                    // A mandate worth nothing yet (no unit value) is shown
                    // with the closed ones.
                    for (QCheckBox* c : sit->findChildren<QCheckBox*>())
                        if (c->text() == QStringLiteral("chiusi") && c->isVisible() && !c->isChecked())
                            clic(c);
                    prova::finche([&rigaMandato] { return rigaMandato() >= 0; });
                    riga = rigaMandato();
                }
                if (riga < 0) {
                    QStringList righe;
                    for (int r = 0; r < sit->modello()->rowCount(); ++r)
                        righe << sit->modello()->riga(r).celle.join(';');
                    QStringList date;
                    for (int i = 3; i <= 8; ++i)
                        date << sit->campo(i)->text();
                    ADD_FAILURE() << "the mandate is not in the situation; " << messaggi().toStdString() << " rows "
                                  << righe.join('|').toStdString() << " dates " << date.join('/').toStdString();
                    sit->reject();
                    return;
                }
                quandoApre<EleMovCl>(
                    [&](EleMovCl* l) {
                        passo(l);
                        if (l->isVisible())
                            premi(l, QStringLiteral("&USCITA"));
                    },
                    &elenco);
                const QPoint punto =
                    sit->griglia()->visualRect(sit->modello()->index(riga, sit->modello()->layout().colMandato)).center();
                doppioClic(sit->griglia()->viewport(), punto);
                if (sit->isVisible())
                    sit->reject();
            },
            &situazione);
        if (daiLimiti)
            menu(opener, {QStringLiteral("Utilità"), QStringLiteral("Situazione Cliente")});
        else
            menu(opener, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
        ASSERT_TRUE(situazione) << "no situation";
        ASSERT_TRUE(elenco) << "no movement list from the situation";
    }

    // The limits window from "Funzioni", the client's code typed in its
    // code box, and in it a double click on the mandate's row: `passo` runs
    // in the mandate's movement list.
    void nellElencoDaiLimiti(const std::function<void(EleMovCl*)>& passo)
    {
        PersPort* limiti = limitiSuCliente(1);
        ASSERT_NE(limiti, nullptr);
        ModelloPersPort* m = limiti->modello(GrigliaPersPort::Mandati);
        int riga = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->riga(r).mandato.trimmed() == kMandato)
                riga = r;
        ASSERT_GE(riga, 0) << "the mandate is not in the limits window; " << messaggi().toStdString();
        bool elenco = false;
        quandoApre<EleMovCl>(
            [&](EleMovCl* l) {
                passo(l);
                if (l->isVisible())
                    premi(l, QStringLiteral("&USCITA"));
            },
            &elenco);
        auto* griglia = limiti->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1(0)"));
        doppioClic(griglia->viewport(), griglia->visualRect(m->index(riga, 0)).center());
        ASSERT_TRUE(elenco) << "no movement list from the limits window";
    }

    // The codes the list shows, in its order.
    static QStringList codiciElenco(EleMovCl* l)
    {
        QStringList c;
        if (l->modello()->vuoto())
            return c;
        for (int r = 0; r < l->modello()->rowCount(); ++r)
            c << l->modello()->cella(r, EmMovimento).trimmed();
        return c;
    }

    // The row of movement `codice` in the list, -1 when not listed.
    static int rigaElenco(EleMovCl* l, int codice)
    {
        return int(codiciElenco(l).indexOf(QString::number(codice)));
    }
};

// The list shows a movement saved from it as soon as the editor closes, and
// likewise its change and its deletion, whichever window opened the list:
// the situation (which hands it the end of its period) or the limits window
// (which hands it none).
TEST_F(RitornoDalleFinestre, TheMandateListShowsAMovementSavedChangedOrDeletedFromIt)
{
    const QDate oggi(2025, 12, 31);
    // Priced up to today: the situation's period, and the check's, runs to
    // today, and a movement of today is within it.
    indice(kFondo, giorno(kVersamento), 10);
    indice(kFondo, giorno(oggi), 10);
    for (const bool daiLimiti : {true, false}) {
        SCOPED_TRACE(daiLimiti ? "from the limits window" : "from the situation");
        msgbox_script::clear();
        int nuovo = 0;
        QStringList prima, dopoNuovo, dopoModifica, dopoCancellazione;
        QString importoModificato;
        bool editore = false, modifica = false, cancellazione = false;
        const auto passo = [&](EleMovCl* l) {
            prima = codiciElenco(l);
            // "NUOVO": a withdrawal today, made real.
            quandoApre<AggMovCl>(
                [&](AggMovCl* e) {
                    prova::scrivi(e->txt(5), QStringLiteral("PRE"));
                    prova::tab(e->txt(5));
                    prova::scrivi(e->txt(7), oggi.toString(QStringLiteral("dd")));
                    prova::scrivi(e->txt(8), oggi.toString(QStringLiteral("MM")));
                    prova::scrivi(e->txt(9), oggi.toString(QStringLiteral("yyyy")));
                    prova::tab(e->txt(9));
                    prova::scrivi(e->txt(11), QStringLiteral("200"));
                    prova::tab(e->txt(11));
                    msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
                    clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")));
                    if (e->isVisible()) {
                        ADD_FAILURE() << "the editor stayed open; " << messaggi().toStdString();
                        premi(e, QStringLiteral("&USCITA"));
                    }
                },
                &editore);
            premi(l, QStringLiteral("&NUOVO"));
            nuovo = valore(QStringLiteral("SELECT MAX(MovCodice) FROM Movimenti")).toInt();
            dopoNuovo = codiciElenco(l);
            const int riga = rigaElenco(l, nuovo);
            if (riga < 0)
                return;

            // A double click on it: the amount changed.
            quandoApre<AggMovCl>(
                [&](AggMovCl* e) {
                    prova::scrivi(e->txt(11), QStringLiteral("300"));
                    prova::tab(e->txt(11));
                    msgbox_script::pushAnswer(vbYes);
                    clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")));
                    if (e->isVisible())
                        premi(e, QStringLiteral("&USCITA"));
                },
                &modifica);
            QAbstractItemView* g = l->Grid1();
            doppioClic(g->viewport(), g->visualRect(l->modello()->index(riga, EmMovimento)).center());
            dopoModifica = codiciElenco(l);
            if (const int r = rigaElenco(l, nuovo); r >= 0)
                importoModificato = l->modello()->cella(r, EmImporto).trimmed();

            // And deleted.
            quandoApre<AggMovCl>(
                [&](AggMovCl* e) {
                    msgbox_script::pushAnswer(vbYes);   // "CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE"
                    clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(4)")));
                    if (e->isVisible())
                        premi(e, QStringLiteral("&USCITA"));
                },
                &cancellazione);
            if (const int r = rigaElenco(l, nuovo); r >= 0)
                doppioClic(g->viewport(), g->visualRect(l->modello()->index(r, EmMovimento)).center());
            dopoCancellazione = codiciElenco(l);
        };
        if (daiLimiti)
            nellElencoDaiLimiti(passo);
        else
            nellElenco(passo);
        ASSERT_TRUE(editore) << "no movement editor from \"NUOVO\"";
        ASSERT_GT(nuovo, 1) << messaggi().toStdString();
        EXPECT_TRUE(prima.contains(QStringLiteral("1"))) << prima.join(',').toStdString();
        EXPECT_EQ(dopoNuovo, prima + QStringList{QString::number(nuovo)}) << messaggi().toStdString();
        if (dopoNuovo.size() < 2)
            continue;
        ASSERT_TRUE(modifica) << "no editor on the new movement";
        EXPECT_EQ(dopoModifica, dopoNuovo);
        EXPECT_TRUE(importoModificato.contains(QStringLiteral("300"))) << importoModificato.toStdString();
        ASSERT_TRUE(cancellazione) << "no editor to delete the movement";
        EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCodice = ?"), {nuovo}).toInt(), 0);
        EXPECT_EQ(dopoCancellazione, prima);
    }
}

// A movement stored with more decimals than the editor's boxes show, opened
// from the mandate's list and confirmed as it stands: every column is
// stored again as it was. In euro, and in dollars saved when the day's rate
// was another (stored with more digits than the box shows): its euro amount
// stays the one worked out then.
// The check window reads its client's movements once: each currency runs
// on a book of its own.
class ConfermaInvariata : public RitornoDalleFinestre, public ::testing::WithParamInterface<bool> {
};

TEST_P(ConfermaInvariata, AMovementConfirmedUnchangedKeepsItsStoredFigures)
{
    const bool dollari = GetParam();
    indice(kFondo, giorno(kVersamento), 10);
    const double cambioSalvato = 1.0852345678901234, cambioDelGiorno = 1.09371234;
    const int codice = valore(QStringLiteral("SELECT MIN(MovCodice) FROM Movimenti WHERE MovMandato = ?"), {kMandato})
                           .toInt();
    auto riga = [&] {
        QMap<QString, QVariant> r;
        auto q = db().query(QStringLiteral("SELECT * FROM Movimenti WHERE MovCodice = ?"), {codice});
        if (q.next()) {
            for (int i = 0; i < q.record().count(); ++i)
                r[q.record().fieldName(i)] = q.value(i);
        }
        return r;
    };
    esegui(QStringLiteral("UPDATE Movimenti SET MovImportoMon = 1234.5678, MovImporto = 1234.5678,"
                          " MovSpese = 10.125, MovCommissioni = 2.3456, MovIndiceMon = 9.87654321,"
                          " MovIndice = 9.87654321, MovQuote = 123.456789, MovPerc1 = ?, MovPerc2 = 0"
                          " WHERE MovMandato = ?"),
           {2.0 / 3, kMandato});
    if (dollari) {
        esegui(QStringLiteral("INSERT INTO TabNazioni (CODICE) VALUES ('USD')"));
        esegui(QStringLiteral("UPDATE TabProdotti SET Moneta = 'USD' WHERE Codice = ?"), {kFondo});
        cambio(QStringLiteral("USD"), giorno(kVersamento.addDays(-7)), cambioDelGiorno);
        esegui(QStringLiteral("UPDATE Movimenti SET MovMonetaImp = 'USD', MovMonetaInd = 'USD', MovIndiceCmb = ?,"
                              " MovImporto = ?, MovIndice = ? WHERE MovCodice = ?"),
               {cambioSalvato, 1234.5678 / cambioSalvato, 9.87654321 / cambioSalvato, codice});
    }
    const QMap<QString, QVariant> prima = riga();
    ASSERT_FALSE(prima.isEmpty());
    bool editore = false;
    msgbox_script::clear();
    nellElenco([&](EleMovCl* l) {
        const int r = rigaElenco(l, codice);
        ASSERT_GE(r, 0) << "the movement is not listed";
        quandoApre<AggMovCl>(
            [&](AggMovCl* e) {
                msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
                msgbox_script::pushAnswer(vbNo);    // not to be kept at a data integration
                clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")));
                if (e->isVisible()) {
                    ADD_FAILURE() << "the editor stayed open; " << messaggi().toStdString();
                    premi(e, QStringLiteral("&USCITA"));
                }
            },
            &editore);
        QAbstractItemView* g = l->Grid1();
        doppioClic(g->viewport(), g->visualRect(l->modello()->index(r, EmMovimento)).center());
    });
    ASSERT_TRUE(editore) << "no editor on the movement";
    const QMap<QString, QVariant> dopo = riga();
    ASSERT_EQ(dopo.keys(), prima.keys());
    for (auto it = prima.begin(); it != prima.end(); ++it) {
        if (it.value().typeId() == QMetaType::Double || dopo.value(it.key()).typeId() == QMetaType::Double) {
            EXPECT_EQ(dopo.value(it.key()).toDouble(), it.value().toDouble())
                << it.key().toStdString() << "; " << messaggi().toStdString();
        } else {
            EXPECT_EQ(dopo.value(it.key()).toString(), it.value().toString())
                << it.key().toStdString() << "; " << messaggi().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RitornoDalleFinestre, ConfermaInvariata, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Dollars" : "Euro"; });

// A unit value typed in "valore" for a fund with none stored yet is the
// movement's: the editor says once that the fund has none, keeps the typed
// value, proposes the units from it and stores it with the movement; the
// date typed day, month and year, or picked in the calendar (after which no
// numbered box is entered before "valore").
TEST_F(RitornoDalleFinestre, AUnitValueTypedForAFundWithoutOneIsKeptAndToldOnce)
{
    const QDate giornoPrelievo(2025, 12, 1), giornoCalendario(2025, 12, 30);
    for (const bool calendario : {false, true}) {
        SCOPED_TRACE(calendario ? "date from the calendar" : "date typed");
        msgbox_script::clear();
        bool editore = false, datario = false;
        QString valoreVisto, quoteViste;
        nellElenco([&](EleMovCl* l) {
            quandoApre<AggMovCl>(
                [&](AggMovCl* e) {
                    auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
                    prova::scrivi(e->txt(5), QStringLiteral("PRE"));
                    prova::tab(e->txt(5));
                    if (calendario) {
                        // The calendar opens on today: one day back, Enter.
                        quandoApre<Datario>(
                            [&](Datario* d) {
                                auto* c = d->findChild<QCalendarWidget*>();
                                QWidget* vista = c ? c->findChild<QAbstractItemView*>() : nullptr;
                                ASSERT_NE(vista, nullptr);
                                QTest::keyClick(vista, Qt::Key_Left);
                                QTest::keyClick(vista, Qt::Key_Return);
                                QCoreApplication::processEvents();
                                if (d->isVisible())
                                    d->reject();
                            },
                            &datario, e);
                        clic(e->findChild<QPushButton*>(QStringLiteral("cmdData")));
                        // Straight to the unit value, then the amount.
                        prova::scrivi(valQuote, QStringLiteral("12"));
                        prova::tab(valQuote);
                        prova::scrivi(e->txt(11), QStringLiteral("240"));
                        prova::tab(e->txt(11));
                    } else {
                        prova::scrivi(e->txt(7), giornoPrelievo.toString(QStringLiteral("dd")));
                        prova::scrivi(e->txt(8), giornoPrelievo.toString(QStringLiteral("MM")));
                        prova::scrivi(e->txt(9), giornoPrelievo.toString(QStringLiteral("yyyy")));
                        prova::scrivi(e->txt(11), QStringLiteral("240"));
                        prova::tab(e->txt(11));
                        prova::scrivi(valQuote, QStringLiteral("12"));
                        prova::tab(valQuote);
                    }
                    // Leaving "valore" once more changes nothing.
                    QTest::mouseClick(valQuote, Qt::LeftButton);
                    prova::tab(valQuote);
                    valoreVisto = valQuote->text();
                    quoteViste = e->findChild<QLineEdit*>(QStringLiteral("NumQuote"))->text();
                    msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
                    clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")));
                    if (e->isVisible()) {
                        ADD_FAILURE() << "the editor stayed open; " << messaggi().toStdString();
                        premi(e, QStringLiteral("&USCITA"));
                    }
                },
                &editore);
            premi(l, QStringLiteral("&NUOVO"));
        }, true);
        ASSERT_TRUE(editore) << "no movement editor from \"NUOVO\"";
        if (calendario) {
            ASSERT_TRUE(datario) << "no calendar from the editor";
        }
        EXPECT_EQ(msgbox_script::shownTexts().count(QStringLiteral("AL PRODOTTO 'FEUR' MANCANO GLI INDICI")), 1)
            << messaggi().toStdString();
        EXPECT_EQ(ValoreDaTesto(valoreVisto), 12.0) << valoreVisto.toStdString();
        EXPECT_EQ(ValoreDaTesto(quoteViste), 20.0) << quoteViste.toStdString();
        // 240 euro at 12 a unit: 20 units, stored with the unit value.
        const int codice = valore(QStringLiteral("SELECT MAX(MovCodice) FROM Movimenti")).toInt();
        EXPECT_EQ(valore(QStringLiteral("SELECT MovData FROM Movimenti WHERE MovCodice = ?"), {codice}).toInt(),
                  giorno(calendario ? giornoCalendario : giornoPrelievo));
        EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovIndiceMon FROM Movimenti WHERE MovCodice = ?"), {codice})
                             .toDouble(),
                         12.0);
        EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCodice = ?"), {codice})
                             .toDouble(),
                         20.0);
    }
}

// The limits window's name box finds a client made a moment ago (stored
// closed until his first movement), by the name typed or by the name his
// code put there; a client closed after his movements stays out.
TEST_F(RitornoDalleFinestre, TheLimitsNameBoxFindsANewClient)
{
    // Made in the client editor: closed until his first movement.
    cliente({.codice = 2, .nome = QStringLiteral("VERDI LUCA"), .categoria = QStringLiteral("ZZZZZ")});
    // Made, and given a mandate, but no movement yet.
    cliente({.codice = 4, .nome = QStringLiteral("BIANCHI PIO"), .categoria = QStringLiteral("ZZZZZ")});
    mandato(QStringLiteral("000000004"), kFondo, {{4, 0}});
    // Closed after his movements.
    cliente({.codice = 3, .nome = QStringLiteral("NERI ANNA"), .categoria = QStringLiteral("ZZZZZ")});
    mandato(QStringLiteral("000000003"), kFondo, {{3, 0}});
    movimento(QStringLiteral("000000003"), QStringLiteral("VER"), giorno(kVersamento), 500, 50);
    struct Caso {
        const char* codice;   // typed in the code box first ("" for none)
        const char* nome;     // then typed in the name box ("" to leave it as the code put it)
        const char* atteso;   // the code box after leaving the name box ("" for refused)
    };
    const Caso casi[] = {{"", "VERDI", "2"}, {"2", "", "2"}, {"", "BIANCHI", "4"}, {"", "ROSSI", "1"}, {"", "NERI", ""}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.codice) + "/" + c.nome);
        msgbox_script::clear();
        PersPort* limiti = limitiSuCliente(0);
        ASSERT_NE(limiti, nullptr);
        auto* codice = limiti->findChild<QLineEdit*>(QStringLiteral("Txt(1)"));
        auto* nome = limiti->findChild<QLineEdit*>(QStringLiteral("Txt(2)"));
        prova::scrivi(codice, QString::fromLatin1(c.codice));
        prova::tab(codice);
        prova::calma();
        if (*c.nome)
            prova::scrivi(nome, QString::fromLatin1(c.nome));
        else
            QTest::mouseClick(nome, Qt::LeftButton);
        prova::tab(nome);
        prova::calma();
        const bool rifiutato = messaggi().contains(QStringLiteral("CLIENTE NON CODIFICATO"));
        EXPECT_EQ(rifiutato, !*c.atteso) << messaggi().toStdString();
        if (*c.atteso) {
            EXPECT_EQ(codice->text().trimmed(), QString::fromLatin1(c.atteso));
        }
        menu(limiti, {QStringLiteral("Fine")});
        prova::calma();
    }
}

// A product made from the product search (its editor opened by
// "&INSERISCI") is listed by the search as soon as the editor closes, with
// no new search.
TEST_F(RitornoDalleFinestre, TheProductSearchListsAProductMadeFromIt)
{
    indice(kFondo, giorno(kVersamento), 10);
    bool gestione = false, mandato = false, ricerca = false, editore = false;
    QStringList elencati;
    nellElenco([&](EleMovCl* l) {
        quandoApre<GesMand>(
            [&](GesMand* w) {
                quandoApre<GesMand1>(
                    [&](GesMand1* e) {
                        quandoApre<RicProd>(
                            [&](RicProd* r) {
                                quandoApre<GesProd>(
                                    [&](GesProd* p) {
                                        // Closed, the editor gives the activation
                                        // back to nobody, as on a screen without a
                                        // window manager: the search is not told by
                                        // a focus coming back.
                                        QObject::disconnect(p, &QDialog::finished, nullptr, nullptr);
                                        prova::scrivi(p->findChild<QLineEdit*>(QStringLiteral("Des2")),
                                               QStringLiteral("FONDO NUOVO"));
                                        scegli(p->findChild<QComboBox*>(QStringLiteral("cmbCateg")),
                                               QStringLiteral("AZI"));
                                        scegli(p->findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi")),
                                               QStringLiteral("5"));
                                        premi(p, QStringLiteral("&CONFERMA"));
                                        if (p->isVisible())
                                            premi(p, QStringLiteral("&USCITA"));
                                    },
                                    &editore, r);
                                // Managing: the code of a product not there yet.
                                auto* gestisci = r->findChild<QCheckBox*>(QStringLiteral("Check1"));
                                clic(gestisci, QPoint(6, gestisci->height() / 2));
                                prova::scrivi(r->findChild<QLineEdit*>(QStringLiteral("CodTab")), QStringLiteral("FNUOVO"));
                                premi(r, QStringLiteral("&INSERISCI"));
                                for (int i = 0; i < r->modello()->rowCount(); ++i)
                                    elencati << r->modello()->riga(i).codice.trimmed();
                                premi(r, QStringLiteral("&USCITA"));
                            },
                            &ricerca, e);
                        clic(e->findChild<QPushButton*>(QStringLiteral("cmdProdotto")));
                        QTest::keyClick(e->Txt(1), Qt::Key_F4);
                        QCoreApplication::processEvents();
                        if (e->isVisible())
                            esci(e);
                    },
                    &mandato, w);
                prova::scrivi(w->Txt(1), kMandato);
                prova::scrivi(w->Txt(2), QStringLiteral("1"));
                prova::tab(w->Txt(2));
                premi(w, QStringLiteral("&GESTISCI"));
                if (w->isVisible())
                    esci(w);
            },
            &gestione, l);
        QLabel* etichetta = l->etichetta(QStringLiteral("LMandato"));
        doppioClic(etichetta, etichetta->rect().center());
        QApplication::setActiveWindow(l);
        QCoreApplication::processEvents();
    });
    ASSERT_TRUE(gestione && mandato && ricerca) << gestione << mandato << ricerca << " " << messaggi().toStdString();
    ASSERT_TRUE(editore) << "no product editor from \"&INSERISCI\"";
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'FNUOVO'")).toInt(), 1)
        << messaggi().toStdString();
    EXPECT_EQ(elencati, QStringList{QStringLiteral("FNUOVO")});
}

} // namespace
} // namespace vestra::test
