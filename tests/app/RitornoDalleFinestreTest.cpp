// What a window shows when a window opened from it closes, walked as a new
// user walks it on a book of his own: the movements of a mandate after a
// movement saved, changed or deleted from the list; the product search after
// the product editor; the movement editor with a unit value typed for a fund
// that has none stored yet; the limits window's name box with a client just
// made. Only clicks, double clicks and keys on what the user sees.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "core/Sessione.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/ui/GesMand1.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "platform/db/Database.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "services/ui/RicProd.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Libro.h"

namespace vestra::test {
namespace {

const QString kMandato = QStringLiteral("000000001");
const QString kFondo = QStringLiteral("FEUR");
const QDate kVersamento(2025, 11, 3);

// The widget w is where the user can reach it: shown, enabled, inside its
// window.
void raggiungibile(QWidget* w)
{
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " hidden";
    ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString() << " disabled";
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    ASSERT_TRUE(w->window()->rect().intersects(r)) << w->objectName().toStdString() << " outside its window";
}

QPushButton* pulsante(QWidget* w, const QString& testo)
{
    const QString cercato = QString(testo).remove(QLatin1Char('&')).trimmed();
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')).trimmed() == cercato)
            return b;
    ADD_FAILURE() << "no button " << testo.toStdString() << " in " << w->objectName().toStdString();
    return nullptr;
}

void clic(QWidget* b)
{
    raggiungibile(b);
    if (b && b->isVisible() && b->isEnabled()) {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
}

void clic(QWidget* w, const QString& testo) { clic(pulsante(w, testo)); }

// Clicks into the box and types over what it holds, key by key.
void scrivi(QWidget* box, const QString& testo)
{
    auto* e = qobject_cast<QLineEdit*>(box);
    ASSERT_NE(e, nullptr);
    raggiungibile(e);
    QTest::mouseClick(e, Qt::LeftButton);
    QCoreApplication::processEvents();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, testo);
    QCoreApplication::processEvents();
}

void tab(QWidget* box)
{
    QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void esegui(const QString& sql, const QVariantList& valori = {})
{
    EXPECT_TRUE(db().exec(sql, valori)) << sql.toStdString() << ": " << db().lastError().toStdString();
}

QString messaggi() { return msgbox_script::shownTexts().join(QLatin1Char('|')); }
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
        scrivi(ck->Txt(1), QString::number(cliente));
        tab(ck->Txt(1));
        QTest::qWait(20);
        return ck;
    }

    // The client's situation from the check, and in it a double click on
    // the mandate: `passo` runs in the mandate's movement list.
    void nellElenco(const std::function<void(EleMovCl*)>& passo)
    {
        CkPersCl* ck = controlloSuCliente(1);
        ASSERT_NE(ck, nullptr);
        bool situazione = false, elenco = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                int riga = -1;
                for (int r = 0; r < sit->modello()->rowCount(); ++r)
                    if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato
                        && sit->modello()->riga(r).mandato.trimmed() == kMandato)
                        riga = r;
                if (riga < 0) {
                    ADD_FAILURE() << "the mandate is not in the situation; " << messaggi().toStdString();
                    sit->reject();
                    return;
                }
                quandoApre<EleMovCl>(
                    [&](EleMovCl* l) {
                        passo(l);
                        if (l->isVisible())
                            clic(l, QStringLiteral("&USCITA"));
                    },
                    &elenco);
                raggiungibile(sit->griglia()->viewport());
                const QPoint punto =
                    sit->griglia()->visualRect(sit->modello()->index(riga, sit->modello()->layout().colMandato)).center();
                doppioClic(sit->griglia()->viewport(), punto);
                if (sit->isVisible())
                    sit->reject();
            },
            &situazione);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
        ASSERT_TRUE(situazione) << "no situation from the check";
        ASSERT_TRUE(elenco) << "no movement list from the situation";
    }

    // The limits window from "Funzioni", the client's code typed in its
    // code box, and in it a double click on the mandate's row: `passo` runs
    // in the mandate's movement list.
    void nellElencoDaiLimiti(const std::function<void(EleMovCl*)>& passo)
    {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Imposta Cliente")});
        QTest::qWait(20);
        auto* limiti = qobject_cast<PersPort*>(frame().finestraFunzione(4));
        ASSERT_NE(limiti, nullptr) << "no limits window";
        auto* codice = limiti->findChild<QLineEdit*>(QStringLiteral("Txt(1)"));
        scrivi(codice, QStringLiteral("1"));
        tab(codice);
        QTest::qWait(20);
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
                    clic(l, QStringLiteral("&USCITA"));
            },
            &elenco);
        auto* griglia = limiti->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1(0)"));
        raggiungibile(griglia->viewport());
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
    indice(kFondo, giorno(kVersamento), 10);
    const QDate oggi(2025, 12, 31);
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
                    scrivi(e->txt(5), QStringLiteral("PRE"));
                    tab(e->txt(5));
                    scrivi(e->txt(7), oggi.toString(QStringLiteral("dd")));
                    scrivi(e->txt(8), oggi.toString(QStringLiteral("MM")));
                    scrivi(e->txt(9), oggi.toString(QStringLiteral("yyyy")));
                    tab(e->txt(9));
                    scrivi(e->txt(11), QStringLiteral("200"));
                    tab(e->txt(11));
                    msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
                    clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")));
                    if (e->isVisible()) {
                        ADD_FAILURE() << "the editor stayed open; " << messaggi().toStdString();
                        clic(e, QStringLiteral("&USCITA"));
                    }
                },
                &editore);
            clic(l, QStringLiteral("&NUOVO"));
            nuovo = valore(QStringLiteral("SELECT MAX(MovCodice) FROM Movimenti")).toInt();
            dopoNuovo = codiciElenco(l);
            const int riga = rigaElenco(l, nuovo);
            if (riga < 0)
                return;

            // A double click on it: the amount changed.
            quandoApre<AggMovCl>(
                [&](AggMovCl* e) {
                    scrivi(e->txt(11), QStringLiteral("300"));
                    tab(e->txt(11));
                    msgbox_script::pushAnswer(vbYes);
                    clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")));
                    if (e->isVisible())
                        clic(e, QStringLiteral("&USCITA"));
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
                        clic(e, QStringLiteral("&USCITA"));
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

} // namespace
} // namespace vestra::test
