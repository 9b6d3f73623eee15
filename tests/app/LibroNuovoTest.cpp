// A book from nothing, through the windows, to a printed statement: on the
// empty book the program's own set-up creates, a user makes a causal code,
// a product category, a currency and its rate, a client, a foreign product
// and a mandate, types two unit values, deposits and withdraws through the
// movement list, then reads the situation, the printed statement and the
// exported balances. Every window is reached through the opener the program
// wires and driven with key and mouse events; the figures expected are
// worked out here by hand.
#include <QAbstractItemView>
#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QUrl>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/ProgrammaProva.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/GesCli.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Connessioni.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/RicercaProdotti.h"
#include "mandates/products/ui/AggCateg.h"
#include "mandates/products/ui/GesCategorie.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/ui/GesMand.h"
#include "mandates/ui/GesMand1.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "movements/ui/HooksMovimenti.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "prices/Cambi.h"
#include "prices/ElencoIndici.h"
#include "prices/ui/AggNazioni.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloCambi.h"
#include "prices/ui/ModelloIndici.h"
#include "services/external/Applicativi.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/PannelloEsportaSaldi.h"
#include "situation/ui/SitCliente.h"
#include "tables/Causali.h"
#include "tables/ui/GesCaus.h"
#include "vestra/BuildInfo.h"

namespace vestra::test {
namespace {

// The two dates of the book: a deposit on the first, a withdrawal on the
// second (today is 31/12/2025 in the tests of this folder).
const QDate kPrimo(2025, 11, 3);
const QDate kSecondo(2025, 12, 1);

class LibroNuovo : public ProgrammaProva {
protected:
    LibroNuovo() { m_conLibro = false; }

    // Runs `passo` on the window of class W as soon as it is the modal
    // window in use (the opener then waits in its own loop). Fails, and
    // closes whatever is modal, when none comes within ten seconds.
    template <class W>
    void quandoApre(std::function<void(W*)> passo, bool* aperta)
    {
        *aperta = false;
        auto* t = new QTimer;
        auto giri = std::make_shared<int>(0);
        t->setInterval(10);
        QObject::connect(t, &QTimer::timeout, [t, passo, aperta, giri] {
            QWidget* m = QApplication::activeModalWidget();
            if (auto* w = qobject_cast<W*>(m)) {
                t->stop();
                t->deleteLater();
                *aperta = true;
                QApplication::setActiveWindow(w);
                QCoreApplication::processEvents();
                passo(w);
                return;
            }
            if (++*giri > 1000) {
                t->stop();
                t->deleteLater();
                ADD_FAILURE() << W::staticMetaObject.className() << " did not open";
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->reject();
            }
        });
        t->start();
    }

    // The button of w whose caption is `testo` (accelerator marks and
    // blanks aside), visible to the user.
    static QPushButton* pulsante(QWidget* w, const QString& testo)
    {
        const QString cercato = QString(testo).remove(QLatin1Char('&')).trimmed();
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisibleTo(w) && b->text().remove(QLatin1Char('&')).trimmed() == cercato)
                return b;
        ADD_FAILURE() << "no button " << testo.toStdString() << " in " << w->objectName().toStdString();
        return nullptr;
    }
    static void clic(QWidget* w, const QString& testo)
    {
        if (QPushButton* b = pulsante(w, testo)) {
            QTest::mouseClick(b, Qt::LeftButton);
            QCoreApplication::processEvents();
        }
    }
    // Clicks into the box and types over what it holds.
    static void scrivi(QWidget* box, const QString& testo)
    {
        auto* e = qobject_cast<QLineEdit*>(box);
        ASSERT_NE(e, nullptr);
        QTest::mouseClick(e, Qt::LeftButton);
        QCoreApplication::processEvents();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, testo);
        QCoreApplication::processEvents();
    }
    static void tab(QWidget* box)
    {
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    static QString messaggi() { return msgbox_script::shownTexts().join(QLatin1Char('|')); }
    static int giorno(const QDate& d) { return static_cast<int>(dayNumber(d)); }
    static QVariant valore(const QString& sql, const QVariantList& b = {}) { return db().scalar(sql, b); }
    // Types into a grid cell as a user does: the cell chosen, F2, the text, Enter.
    static void cella(QAbstractItemView* g, const QModelIndex& i, const QString& testo)
    {
        QApplication::setActiveWindow(g->window());
        g->setFocus();
        g->setCurrentIndex(i);
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != g) << "no editor on the cell";
        if (auto* e = qobject_cast<QLineEdit*>(editor))
            e->selectAll();
        QTest::keyClicks(editor, testo);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(LibroNuovo, FromNothingThroughTheWindowsToTheStatement)
{
    Sessione& s = sessione();
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Clienti")).toInt(), 0);
    bool aperta = false;

    // 1. The causal codes: a deposit and a withdrawal, through the causal
    //    table as the movement editor's look-up opens it.
    ASSERT_TRUE(menuHooks().apriGesCaus) << "no causal window";
    struct Causale {
        const char* codice;
        const char* descrizione;
        const char* tipo;
        const char* segno;
    };
    quandoApre<GesCaus>(
        [&](GesCaus* w) {
            for (const Causale& c : {Causale{"VER", "VERSAMENTO", "V=VERSAMENTO", "+"},
                                     Causale{"PRE", "PRELIEVO", "P=PRELIEVO", "-"}}) {
                scrivi(w->findChild<QLineEdit*>(QStringLiteral("CodTab")), QString::fromLatin1(c.codice));
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdRt(1)")), Qt::LeftButton);
                QCoreApplication::processEvents();
                scrivi(w->findChild<QLineEdit*>(QStringLiteral("Txt(1)")), QString::fromLatin1(c.descrizione));
                auto* tipo = w->findChild<QComboBox*>(QStringLiteral("cmbCaus"));
                tipo->setFocus();
                tipo->setCurrentIndex(tipo->findText(QString::fromLatin1(c.tipo)));
                auto* azione = w->findChild<QComboBox*>(QStringLiteral("cmbAzione"));
                azione->setFocus();
                if (azione->currentIndex() < 0)
                    azione->setCurrentIndex(0);
                scrivi(w->findChild<QLineEdit*>(QStringLiteral("Txt(2)")), QString::fromLatin1(c.segno));
                clic(w, QStringLiteral("&CONFERMA"));
            }
            clic(w, QStringLiteral("&USCITA"));
        },
        &aperta);
    menuHooks().apriGesCaus(&frame(), QString(), QString(), QString());
    ASSERT_TRUE(aperta);
    ASSERT_TRUE(LeggiCausale(QStringLiteral("VER")).has_value()) << messaggi().toStdString();
    ASSERT_TRUE(LeggiCausale(QStringLiteral("PRE")).has_value());

    // 2. A product category, typed in the category list and inserted
    //    through its editor.
    ASSERT_TRUE(menuHooks().apriGesCategorie) << "no category window";
    statoCore().gsCodiceScelto = QStringLiteral("AZI");
    quandoApre<GesCategorie>(
        [&](GesCategorie* w) {
            bool editore = false;
            quandoApre<AggCateg>(
                [&](AggCateg* e) {
                    scrivi(e->findChild<QLineEdit*>(QStringLiteral("Btxt(1)")), QStringLiteral("A"));
                    // Not a security, and its unit values are not free.
                    auto* tipo = e->findChild<QComboBox*>(QStringLiteral("cmbSvInd"));
                    tipo->setFocus();
                    tipo->setCurrentIndex(tipo->findText(QStringLiteral("N=No")));
                    clic(e, QStringLiteral("&CONFERMA"));
                },
                &editore);
            clic(w, QStringLiteral("&INSERISCI"));
            EXPECT_TRUE(editore);
            clic(w, QStringLiteral("&USCITA"));
        },
        &aperta);
    menuHooks().apriGesCategorie(&frame());
    ASSERT_TRUE(aperta);
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM TabCategorie WHERE Codice = 'AZI'")).toInt(), 1)
        << messaggi().toStdString();

    // 3. A client typed in the client editor, then found by the search.
    s.glCliCodice = 0;
    quandoApre<GesCli>(
        [&](GesCli* w) {
            tab(w->Txt(0));   // the code box left empty: the next free code
            scrivi(w->Txt(3), QStringLiteral("ROSSI MARIO"));
            // The standard edition inserts, the network one confirms.
            clic(w, w->CmdI(0)->text());
            clic(w, QStringLiteral("&USCITA"));
        },
        &aperta);
    ASSERT_FALSE(ApriAnagraficaClienti().isEmpty());
    ASSERT_TRUE(aperta) << "no client editor";
    const int cliente = valore(QStringLiteral("SELECT MAX(CliCodice) FROM Clienti")).toInt();
    ASSERT_GT(cliente, 0) << messaggi().toStdString();

    s.glCliCodice = 0;
    quandoApre<ChkCli>(
        [&](ChkCli* w) {
            scrivi(w->Btxt(3), QStringLiteral("ross"));
            w->Btxt(4)->setFocus();   // leaving the name searches
            QCoreApplication::processEvents();
            // A new client counts as closed until his first movement: the
            // search finds him among the closed ones.
            EXPECT_TRUE(w->modello()->righe().isEmpty());
            QTest::mouseClick(w->chkChiuso(), Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_EQ(w->modello()->righe().size(), 1) << w->Btxt(3)->text().toStdString() << " " << w->isActiveWindow();
            const QRect r = w->GridRic()->visualRect(w->modello()->index(0, 3));
            QTest::mouseClick(w->GridRic()->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(w->GridRic()->viewport(), Qt::LeftButton, {}, r.center());
        },
        &aperta);
    ASSERT_TRUE(menuHooks().apriRicercaClienti) << "no client search";
    menuHooks().apriRicercaClienti(&frame());
    ASSERT_TRUE(aperta);
    ASSERT_EQ(s.glCliCodice, cliente);
    ASSERT_EQ(s.gCliente.CliRagsoc.trimmed(), QStringLiteral("ROSSI MARIO"));

    // 4. The dollar, made from the exchange-rate window, and its rate on
    //    the first day: 2 dollars for a euro.
    ASSERT_TRUE(menuHooks().apriGesCambi) << "no exchange-rate window";
    quandoApre<GesCambi>(
        [&](GesCambi* w) {
            bool nazioni = false;
            quandoApre<AggNazioni>(
                [&](AggNazioni* n) {
                    msgbox_script::pushAnswer(vbYes);   // "NAZIONE INESISTENTE: INSERISCI"
                    scrivi(n->Cod1(), QStringLiteral("USD"));
                    tab(n->Cod1());
                    scrivi(n->Btxt(1), QStringLiteral("STATI UNITI"));
                    scrivi(n->Btxt(4), QStringLiteral("N"));
                    scrivi(n->Btxt(5), QStringLiteral("S"));
                    clic(n, QStringLiteral("&CONFERMA"));
                    clic(n, QStringLiteral("&USCITA"));
                },
                &nazioni);
            clic(w, QStringLiteral("&MONETE"));
            EXPECT_TRUE(nazioni);
            int riga = -1;
            for (int i = 0; i < int(w->righe().size()); ++i)
                if (w->righe()[i].codice == QStringLiteral("USD"))
                    riga = i;
            ASSERT_GE(riga, 0) << "the new currency is not listed";
            cella(w->tdbgCambi(), w->modello()->index(riga, ModelloCambi::ColRapporto), QStringLiteral("2"));
            clic(w, QStringLiteral("&CONFERMA"));
            clic(w, QStringLiteral("&USCITA"));
        },
        &aperta);
    menuHooks().apriGesCambi(&frame(), kCambiDatati, giorno(kPrimo));
    ASSERT_TRUE(aperta);
    ASSERT_EQ(valore(QStringLiteral("SELECT CmbValore FROM TabCambi WHERE CmbMoneta = 'USD' AND CmbData = ?"),
                     {giorno(kPrimo)})
                  .toDouble(),
              2.0)
        << messaggi().toStdString();

    // 5. The product, a dollar fund of the category, in the product editor.
    quandoApre<GesProd>(
        [&](GesProd* w) {
            scrivi(w->findChild<QLineEdit*>(QStringLiteral("Des2")), QStringLiteral("FONDO DOLLARO"));
            scrivi(w->findChild<QLineEdit*>(QStringLiteral("Txt(1)")), QStringLiteral("USD"));
            auto* categoria = w->findChild<QComboBox*>(QStringLiteral("cmbCateg"));
            categoria->setCurrentIndex(categoria->findText(QStringLiteral("AZI")));
            auto* classe = w->findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"));
            classe->setCurrentIndex(5);
            clic(w, QStringLiteral("&CONFERMA"));
            if (w->isVisible())
                clic(w, QStringLiteral("&USCITA"));
        },
        &aperta);
    ApriGestioneProdotti(&frame(), QStringLiteral("FUSD"));
    ASSERT_TRUE(aperta) << "no product editor";
    ASSERT_EQ(valore(QStringLiteral("SELECT Moneta || '/' || Categoria FROM TabProdotti WHERE Codice = 'FUSD'")).toString(),
              QStringLiteral("USD/AZI"))
        << messaggi().toStdString();

    // 6. The mandate of the client: its code and holder in the mandate
    //    search, the product and purchase date in the mandate editor.
    const QString mandato = QStringLiteral("000000001");
    s.gsMandato.clear();
    ASSERT_TRUE(menuHooks().apriGesMand) << "no mandate search";
    quandoApre<GesMand>(
        [&](GesMand* w) {
            scrivi(w->Txt(1), mandato);
            scrivi(w->Txt(2), QString::number(cliente));
            tab(w->Txt(2));
            bool editore = false;
            quandoApre<GesMand1>(
                [&](GesMand1* e) {
                    // The product box opens with its button.
                    QTest::mouseClick(e->findChild<QPushButton*>(QStringLiteral("cmdProdotto")), Qt::LeftButton);
                    scrivi(e->Txt(1), QStringLiteral("FUSD"));
                    tab(e->Txt(1));
                    scrivi(e->Txt(10), kPrimo.toString(QStringLiteral("dd")));
                    scrivi(e->Txt(11), kPrimo.toString(QStringLiteral("MM")));
                    scrivi(e->Txt(12), kPrimo.toString(QStringLiteral("yyyy")));
                    clic(e, QStringLiteral("&CONFERMA"));
                    if (e->isVisible())
                        clic(e, QStringLiteral("&USCITA"));
                },
                &editore);
            clic(w, QStringLiteral("&INSERISCI"));
            EXPECT_TRUE(editore) << "no mandate editor";
            clic(w, QStringLiteral("&USCITA"));
        },
        &aperta);
    menuHooks().apriGesMand(&frame());
    ASSERT_TRUE(aperta);
    ASSERT_EQ(valore(QStringLiteral("SELECT ManProdotto FROM Mandati WHERE ManMandato = ?"), {mandato}).toString(),
              QStringLiteral("FUSD"))
        << messaggi().toStdString();
    ASSERT_EQ(valore(QStringLiteral("SELECT CoCliente FROM Cointestatari WHERE CoMandato = ?"), {mandato}).toInt(),
              cliente);

    // 7. Two unit values of the fund, in dollars, on the two days, in the
    //    unit-value window as the movement editor opens it.
    ASSERT_TRUE(hooksMovimenti().gesIndici) << "no unit-value window";
    quandoApre<GesIndici>(
        [&](GesIndici* w) {
            QTest::mouseClick(w->chkValuta(1), Qt::LeftButton);   // the foreign products too
            QCoreApplication::processEvents();
            for (const auto& [d, v] : {std::pair{kPrimo, "10"}, std::pair{kSecondo, "12"}}) {
                scrivi(w->Txt(1), d.toString(QStringLiteral("dd")));
                scrivi(w->Txt(2), d.toString(QStringLiteral("MM")));
                scrivi(w->Txt(3), d.toString(QStringLiteral("yyyy")));
                w->tdbgCambi()->setFocus();
                QCoreApplication::processEvents();
                ASSERT_EQ(w->DataCorrente(), giorno(d)) << messaggi().toStdString();
                int riga = -1;
                for (int i = 0; i < int(w->modello()->righe().size()); ++i)
                    if (w->modello()->righe()[i].codice == QStringLiteral("FUSD"))
                        riga = i;
                ASSERT_GE(riga, 0) << "the new product is not listed";
                w->tdbgCambi()->setCurrentIndex(w->modello()->index(riga, ModelloIndici::ColValore));
                // The first digit opens the cell's editor, the rest goes there.
                const QString testo = QString::fromLatin1(v);
                QTest::keyClicks(w->tdbgCambi(), testo.left(1));
                QTest::keyClicks(QApplication::focusWidget(), testo.mid(1));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCoreApplication::processEvents();
                clic(w, QStringLiteral("&CONFERMA"));
            }
            clic(w, QStringLiteral("&USCITA"));
        },
        &aperta);
    s.gyChiamante = kIndiciDaMovimenti;
    hooksMovimenti().gesIndici(&frame(), kIndiciDaMovimenti);
    ASSERT_TRUE(aperta);
    // Stored in dollars and, at the rate of the day, in euro.
    for (const auto& [d, dollari] : {std::pair{kPrimo, 10.0}, std::pair{kSecondo, 12.0}}) {
        const QVariantList giornoProdotto{giorno(d)};
        const QString dove = QStringLiteral(" FROM Indici WHERE IndProdotto = 'FUSD' AND IndData = ?");
        ASSERT_DOUBLE_EQ(valore(QStringLiteral("SELECT IndValoreMon") + dove, giornoProdotto).toDouble(), dollari)
            << messaggi().toStdString();
        EXPECT_DOUBLE_EQ(valore(QStringLiteral("SELECT IndValore") + dove, giornoProdotto).toDouble(), dollari / 2);
        EXPECT_EQ(valore(QStringLiteral("SELECT IndMoneta") + dove, giornoProdotto).toString(), QStringLiteral("USD"));
    }

    // 8. The first movement of the new mandate, a deposit of 1,000 dollars
    //    on the first day, in the movement editor (the situation lists a
    //    mandate only once it has a movement).
    ASSERT_TRUE(menuHooks().apriGesMovim) << "no movement editor";
    s.glMovimento = 0;
    quandoApre<GesMovim>(
        [&](GesMovim* w) {
            scrivi(w->txt(2), mandato);
            tab(w->txt(2));
            scrivi(w->txt(5), QStringLiteral("VER"));
            tab(w->txt(5));
            scrivi(w->txt(7), kPrimo.toString(QStringLiteral("dd")));
            scrivi(w->txt(8), kPrimo.toString(QStringLiteral("MM")));
            scrivi(w->txt(9), kPrimo.toString(QStringLiteral("yyyy")));
            tab(w->txt(9));
            scrivi(w->txt(11), QStringLiteral("1000"));
            tab(w->txt(11));
            clic(w, QStringLiteral("&CONFERMA"));
            clic(w, QStringLiteral("&USCITA"));
        },
        &aperta);
    menuHooks().apriGesMovim(&frame());
    ASSERT_TRUE(aperta);
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = ?"), {mandato}).toInt(), 1)
        << messaggi().toStdString();
    // 1,000 dollars at 10 dollars a unit: 100 units; at 2 dollars a euro, 500 euro.
    ASSERT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovQuote FROM Movimenti")).toDouble(), 100.0);
    ASSERT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovImporto FROM Movimenti")).toDouble(), 500.0);

    // 9. The situation at the first day: a double click on the mandate
    //    opens its movements, "NUOVO" the editor, where a withdrawal of 240
    //    dollars is made real.
    ASSERT_TRUE(menuHooks().apriSituazioneCliente) << "no situation window";
    s.glCliCodice = cliente;
    s.glDataDa = giorno(QDate(2025, 1, 1));
    s.glDataA = giorno(kPrimo);
    s.gyChiamante = 0;
    bool elenco = false, editore = false;
    quandoApre<SitCliente>(
        [&](SitCliente* w) {
            int riga = -1;
            for (int r = 0; r < w->modello()->rowCount(); ++r)
                if (w->modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato && w->modello()->riga(r).mandato == mandato)
                    riga = r;
            ASSERT_GE(riga, 0) << "the mandate is not in the situation";
            const QPoint punto =
                w->griglia()->visualRect(w->modello()->index(riga, w->modello()->layout().colMandato)).center();
            quandoApre<EleMovCl>(
                [&](EleMovCl* l) {
                    quandoApre<AggMovCl>(
                        [&](AggMovCl* e) {
                            scrivi(e->txt(5), QStringLiteral("PRE"));
                            tab(e->txt(5));
                            scrivi(e->txt(7), kSecondo.toString(QStringLiteral("dd")));
                            scrivi(e->txt(8), kSecondo.toString(QStringLiteral("MM")));
                            scrivi(e->txt(9), kSecondo.toString(QStringLiteral("yyyy")));
                            tab(e->txt(9));
                            scrivi(e->txt(11), QStringLiteral("240"));
                            tab(e->txt(11));
                            msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
                            QTest::mouseClick(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")), Qt::LeftButton);
                            QCoreApplication::processEvents();
                            if (e->isVisible())
                                clic(e, QStringLiteral("&USCITA"));
                        },
                        &editore);
                    clic(l, QStringLiteral("&NUOVO"));
                    clic(l, QStringLiteral("&USCITA"));
                },
                &elenco);
            QWidget* vp = w->griglia()->viewport();
            QTest::mousePress(vp, Qt::LeftButton, {}, punto);
            QTest::mouseRelease(vp, Qt::LeftButton, {}, punto);
            QTest::mouseDClick(vp, Qt::LeftButton, {}, punto);
            QCoreApplication::processEvents();
            w->reject();
        },
        &aperta);
    menuHooks().apriSituazioneCliente(&frame());
    ASSERT_TRUE(aperta);
    ASSERT_TRUE(elenco) << "no movement list from the situation";
    ASSERT_TRUE(editore) << "no movement editor from the list";
    // 240 dollars at 12 dollars a unit: 20 units; at 2 dollars a euro, 120 euro.
    ASSERT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovCausale = 'PRE'")).toInt(), 1)
        << messaggi().toStdString();
    ASSERT_DOUBLE_EQ(valore(QStringLiteral("SELECT MovQuote FROM Movimenti WHERE MovCausale = 'PRE'")).toDouble(), 20.0);

    // 10. The situation at the second day, worked out by hand:
    //     paid in 1,000 $ / 2 = 500 EUR; taken out 240 $ / 2 = 120 EUR, net 380;
    //     units 100 - 240 / 12 = 80, worth 80 x 12 $ / 2 = 480 EUR;
    //     gain 480 - 380 = 100 EUR, that is 100 / 380 = 26.32 %.
    const double versato = 1000.0 / 2, prelevato = 240.0 / 2, quote = 100 - 240.0 / 12;
    const double saldo = quote * 12 / 2, utile = saldo - (versato - prelevato);
    const auto importo = [](double v) { return QLocale(QLocale::Italian).toString(v, 'f', 2); };
    const QStringList attese{importo(versato), importo(prelevato), importo(versato - prelevato), importo(saldo),
                             importo(utile), importo(utile / (versato - prelevato) * 100)};
    ASSERT_EQ(attese, (QStringList{"500,00", "120,00", "380,00", "480,00", "100,00", "26,32"}));

    const QString cartella = m_env->root() + QStringLiteral("uscite/");
    ASSERT_TRUE(QDir().mkpath(cartella));
    report::print_script::clear();
    report::print_script::setCartella(cartella);
    report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
    // The layouts the program ships.
    percorsi().gsCartellaReport = QStringLiteral(VESTRA_SOURCE_DIR "/reports/");
    // The balances export is offered where the settings ask for it.
    ScriviIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QStringLiteral("S"));
    QList<QUrl> aperti;
    shell::impostaApritore([&aperti](const QUrl& u) {
        aperti << u;
        return true;
    });
    s.glDataA = giorno(kSecondo);
    QStringList rigaMandato, rigaTotale;
    QString testoPdf, testoCsv;
    quandoApre<SitCliente>(
        [&](SitCliente* w) {
            for (int r = 0; r < w->modello()->rowCount(); ++r) {
                const RigaSituazione& x = w->modello()->riga(r);
                if (x.tipo == RigaSituazione::Tipo::Mandato && x.mandato == mandato)
                    rigaMandato = x.celle;
                if (x.tipo == RigaSituazione::Tipo::Totale)
                    rigaTotale = x.celle;
            }
            // 11. The statement, printed: the printer stands in as a PDF file.
            w->voce(QStringLiteral("Msc_ECCliente"))->trigger();
            QCoreApplication::processEvents();
            auto* stampa = w->findChild<QPushButton*>(QStringLiteral("PrtSI"));
            ASSERT_TRUE(stampa && stampa->isVisible()) << "no print panel";
            QTest::mouseClick(stampa, Qt::LeftButton);
            QCoreApplication::processEvents();
            ASSERT_FALSE(report::print_script::lavori().empty()) << "nothing printed; " << messaggi().toStdString();
            const QString pdf = report::print_script::lavori().front().pdf;
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
                << "pdftotext (poppler-utils, scripts/install-deps) is needed to read the statement";
            p.waitForFinished(30000);
            testoPdf = QString::fromUtf8(p.readAllStandardOutput());

            // 12. The balances, exported as text.
            QAction* esporta = w->voce(QStringLiteral("MuEspSaldi"));
            ASSERT_TRUE(esporta && esporta->isVisible()) << "no balances export";
            esporta->trigger();
            QCoreApplication::processEvents();
            PannelloEsportaSaldi* pannello = w->pannelloEspSaldi();
            ASSERT_TRUE(pannello->isVisible());
            QTest::mouseClick(pannello->optTipo[1], Qt::LeftButton);
            const QString file = pannello->lbFilxls->text();
            QTest::mouseClick(pannello->cmdExcel[1], Qt::LeftButton);
            QCoreApplication::processEvents();
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << "; " << messaggi().toStdString();
            testoCsv = QString::fromUtf8(f.readAll());
            w->reject();
        },
        &aperta);
    menuHooks().apriSituazioneCliente(&frame());
    shell::impostaApritore({});
    ASSERT_TRUE(aperta);
    // The grid: the mandate's row and the grand total.
    for (const QString& cifra : attese)
        EXPECT_TRUE(rigaMandato.contains(cifra)) << cifra.toStdString() << " not in " << rigaMandato.join('|').toStdString();
    EXPECT_TRUE(rigaMandato.contains(QStringLiteral("80,000"))) << rigaMandato.join('|').toStdString();
    for (const QString& cifra : {importo(versato), importo(prelevato), importo(saldo)})
        EXPECT_TRUE(rigaTotale.contains(cifra)) << cifra.toStdString() << " not in " << rigaTotale.join('|').toStdString();
    // The printed statement: the mandate's line and the client's totals.
    const auto nelPdf = [&testoPdf](const QString& modello) {
        return QRegularExpression(modello).match(testoPdf).hasMatch();
    };
    EXPECT_TRUE(nelPdf(QStringLiteral("ROSSI MARIO"))) << testoPdf.toStdString();
    EXPECT_TRUE(nelPdf(QStringLiteral("000000001\\s+FUSD\\s+FONDO DOLLARO\\s+USD\\s+80,000\\s+12,000\\s+01/12/25\\s+380,00"
                                      "\\s+480,00\\s+100,00\\s+26,32%")))
        << testoPdf.toStdString();
    EXPECT_TRUE(nelPdf(QStringLiteral("Versato lordo\\s+500,00"))) << testoPdf.toStdString();
    EXPECT_TRUE(nelPdf(QStringLiteral("Prelievi\\s+120,00"))) << testoPdf.toStdString();
    EXPECT_TRUE(nelPdf(QStringLiteral("SALDO TOTALE\\s+480,00"))) << testoPdf.toStdString();
    // The exported balances: the client's line, then his totals.
    const QStringList righe = testoCsv.split(QStringLiteral("\r\n"));
    ASSERT_GE(righe.size(), 2) << testoCsv.toStdString();
    EXPECT_EQ(righe[0], QStringLiteral("Cliente;%1;ROSSI MARIO;;").arg(cliente));
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("Saldo Totale;;480,00;Versato;500,00;Prelev.;120,00;")))
        << righe[1].toStdString();
}

} // namespace
} // namespace vestra::test
