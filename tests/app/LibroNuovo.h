#pragma once
// The new-book road's fixture: a program started on an empty book of its
// own (or one holding clients), and the roads from its main frame to the
// windows the book-building tests walk through.
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRadioButton>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTableView>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <QUrl>
#include <cmath>
#include <functional>
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "agenda/Agenda.h"
#include "agenda/ui/AggAzion.h"
#include "agenda/ui/GAgenda.h"
#include "app/StradeSituazione.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/GesCli.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "mandates/products/ui/AggCateg.h"
#include "mandates/products/ui/GesCategorie.h"
#include "mandates/products/ui/GesProd.h"
#include "mandates/ui/GesMand.h"
#include "mandates/ui/GesMand1.h"
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EleMovCl.h"
#include "pensions/ui/Pensioni.h"
#include "personalisation/ui/CkPersCl.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"
#include "platform/report/ReportOutput.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "prices/ui/GesIndici.h"
#include "support/Messaggi.h"
#include "visits/ui/GesVisit.h"
#include "prices/ui/GesCambi.h"
#include "prices/ui/ModelloCambi.h"
#include "prices/ui/AggNazioni.h"
#include "prices/ui/ModelloIndici.h"
#include "services/ui/RicProd.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/PannelloEsportaSaldi.h"
#include "situation/ui/SitCliente.h"
#include "tables/ui/GesCaus.h"
#include "tables/ui/GesTabel.h"

namespace vestra::test {
namespace {

// The two days of the book: a deposit on the first, a withdrawal on the
// second (today is 31/12/2025 in the tests of this folder).
const QDate kPrimo(2025, 11, 3);
const QDate kSecondo(2025, 12, 1);
// A day after the last unit value, before today.
const QDate kTerzo(2025, 12, 15);

class LibroNuovo : public ProgrammaProva {
protected:
    LibroNuovo() { m_conLibro = false; }
    void TearDown() override
    {
        // The stand-in printers and the desktop go back as the tests after
        // this one expect them.
        report::print_script::setStampanti({}, QString());
        report::print_script::setCartella(QString());
        report::print_script::clear();
        shell::impostaApritore({});
        ProgrammaProva::TearDown();
    }

    // A step that failed leaves its window open and the test waiting in
    // the loop of the window under it: after a while every modal window
    // still open is closed, so that the test ends and reports.
    void guardia()
    {
        auto* t = new QTimer(m_frame.get());
        auto tempo = std::make_shared<QElapsedTimer>();
        tempo->start();
        t->setInterval(200);
        QObject::connect(t, &QTimer::timeout, [tempo] {
            if (tempo->elapsed() < 120000)
                return;
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "still open at the end: " << d->metaObject()->className();
                d->reject();
            }
        });
        t->start();
    }

    // Clicks the box's square (its caption may not reach the middle).
    static void spunta(QCheckBox* c)
    {
        ASSERT_NE(c, nullptr);
        clic(c, QPoint(6, c->height() / 2));
    }
    static void dataIn(QWidget* giorno, QWidget* mese, QWidget* anno, const QDate& d)
    {
        prova::scrivi(giorno, d.toString(QStringLiteral("dd")));
        prova::scrivi(mese, d.toString(QStringLiteral("MM")));
        prova::scrivi(anno, d.toString(QStringLiteral("yyyy")));
        prova::tab(anno);
    }
    // The rows a list shows, each its cells trimmed and joined by '|'.
    static QStringList righe(const QAbstractItemModel* m)
    {
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i) {
            QStringList celle;
            for (int c = 0; c < m->columnCount(); ++c)
                celle << m->index(i, c).data().toString().trimmed();
            r << celle.join(QLatin1Char('|'));
        }
        return r;
    }
    // What the lists the steps below pass through show once their row is
    // made there, by window.
    QMap<QString, QStringList> m_elenchi;
    static int giorno(const QDate& d) { return static_cast<int>(dayNumber(d)); }
    static QVariant valore(const QString& sql, const QVariantList& b = {}) { return db().scalar(sql, b); }

    // The check screen, from the main frame.
    CkPersCl* controllo()
    {
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        EXPECT_NE(ck, nullptr) << "no check";
        return ck;
    }

    // A new client from the check, its code box empty: "Varie..." >
    // "Gestione Anagrafica", the code box left empty (the next free code),
    // the name typed, the insert. Gives his code.
    int nuovoCliente(CkPersCl* ck, const QString& nome)
    {
        EXPECT_TRUE(ck->Txt(1)->text().trimmed().isEmpty()) << "a client in the check's box";
        bool aperta = false;
        quandoApre<GesCli>(
            [&](GesCli* w) {
                EXPECT_TRUE(w->Txt(0)->isEnabled()) << "the editor is not on a new client";
                prova::tab(w->Txt(0));
                EXPECT_EQ(w->CmdI(0)->text(), QStringLiteral("&INSERISCI"));
                prova::scrivi(w->Txt(3), nome);
                premi(w, w->CmdI(0)->text());
                premi(w, QStringLiteral("&USCITA"));
            },
            &aperta);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Gestione Anagrafica")});
        EXPECT_TRUE(aperta) << "no client editor from the check";
        return valore(QStringLiteral("SELECT CliCodice FROM Clienti WHERE TRIM(CliRagsoc) = ?"), {nome}).toInt();
    }

    // The client typed in the check (his name comes with it and the name
    // box takes the focus; Tab leaves it as it is), then "Varie..." >
    // "Situazione cliente"; `passo` runs in his situation. True when the
    // situation opened.
    bool situazione(CkPersCl* ck, int cliente, const std::function<void(SitCliente*)>& passo)
    {
        prova::scrivi(ck->Txt(1), QString::number(cliente));
        prova::tab(ck->Txt(1));
        // The box is checked once the focus has settled.
        prova::finche([ck, cliente] { return ck->clienteCorrente() == cliente && ck->Txt(2)->hasFocus(); });
        const QString nome =
            valore(QStringLiteral("SELECT TRIM(CliRagsoc) FROM Clienti WHERE CliCodice = ?"), {cliente}).toString();
        EXPECT_EQ(ck->Txt(2)->text().trimmed(), nome);
        EXPECT_TRUE(ck->Txt(2)->hasFocus());
        prova::tab(ck->Txt(2));
        prova::calma();
        EXPECT_FALSE(messaggi().contains(QStringLiteral("CLIENTE NON CODIFICATO"))) << messaggi().toStdString();
        EXPECT_EQ(ck->Txt(1)->text().trimmed(), QString::number(cliente));
        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                EXPECT_EQ(sit->campo(1)->text().trimmed(), QString::number(cliente));
                passo(sit);
                if (sit->isVisible())
                    prova::tasto(sit, Qt::Key_Escape);
                if (sit->isVisible())
                    sit->reject();
            },
            &aperta);
        menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
        EXPECT_TRUE(aperta) << "no situation from the check";
        return aperta;
    }

    // The mandates the situation lists.
    static QStringList mandatiInGriglia(SitCliente* sit)
    {
        QStringList m;
        for (int r = 0; r < sit->modello()->rowCount(); ++r)
            if (sit->modello()->riga(r).tipo == RigaSituazione::Tipo::Mandato)
                m << sit->modello()->riga(r).mandato.trimmed();
        return m;
    }

    // What a road to a new mandate does beyond the plain one: in the product
    // search, instead of confirming the product's code; in the movement
    // editor, before the causal is typed; the unit value, typed after the
    // amount; in the mandate editor, before its confirm.
    struct Deviazioni {
        std::function<void(RicProd*)> ricercaProdotti;
        std::function<void(GesMand1*)> nelMandato;
        std::function<void(GesMovim*)> primaDellaCausale;
        QString valoreQuota;
    };
    // Set: how the movement editor of the new mandate's first movement is
    // filled and left, instead of the deposit typed box by box.
    std::function<void(GesMovim*)> m_nelMovimento;

    // In the situation of a client: a double click below the grid's rows
    // opens the mandate search for him, blank; the mandate's code,
    // "&INSERISCI", in the mandate editor the product `prodotto` (already
    // made) chosen from its search and the purchase day; the search closed,
    // the movement editor on the mandate's first movement: a deposit of
    // `importo` on `giorno`. The grid lists the mandate then. True when
    // every window opened and the mandate is listed.
    bool mandatoEMovimento(SitCliente* sit, int cliente, const QString& mandato, const QString& prodotto,
                           const QDate& giorno, const QString& importo, const Deviazioni& deviazioni = {})
    {
        bool ricerca = false, editore = false, prodotti = false, movimento = false;
        quandoApre<GesMand>(
            [&](GesMand* w) {
                EXPECT_TRUE(w->Txt(1)->text().trimmed().isEmpty()) << "the search opened on a mandate";
                EXPECT_EQ(w->Txt(2)->text().trimmed(), QString::number(cliente)) << "not his search";
                prova::scrivi(w->Txt(1), mandato);
                prova::tab(w->Txt(1));
                quandoApre<GesMand1>(
                    [&](GesMand1* e) {
                        clic(e->findChild<QPushButton*>(QStringLiteral("cmdProdotto")));
                        prova::scrivi(e->Txt(1), prodotto);
                        quandoApre<RicProd>(
                            [&](RicProd* r) {
                                if (deviazioni.ricercaProdotti) {
                                    deviazioni.ricercaProdotti(r);
                                    return;
                                }
                                prova::scrivi(r->findChild<QLineEdit*>(QStringLiteral("CodTab")), prodotto);
                                premi(r, QStringLiteral("&CONFERMA"));
                            },
                            &prodotti);
                        prova::tasto(e->Txt(1), Qt::Key_F4);
                        dataIn(e->Txt(10), e->Txt(11), e->Txt(12), giorno);
                        if (deviazioni.nelMandato)
                            deviazioni.nelMandato(e);
                        premi(e, QStringLiteral("&CONFERMA"));
                        if (e->isVisible())
                            premi(e, QStringLiteral("&USCITA"));
                    },
                    &editore);
                premi(w, QStringLiteral("&INSERISCI"));
                premi(w, QStringLiteral("&USCITA"));
            },
            &ricerca);
        quandoApre<GesMovim>(
            [&](GesMovim* w) {
                EXPECT_TRUE(w->txt(1)->text().trimmed().isEmpty()) << "not a new movement";
                if (m_nelMovimento) {
                    m_nelMovimento(w);
                    return;
                }
                prova::scrivi(w->txt(2), mandato);
                prova::tab(w->txt(2));
                if (deviazioni.primaDellaCausale)
                    deviazioni.primaDellaCausale(w);
                prova::scrivi(w->txt(5), QStringLiteral("VER"));
                prova::tab(w->txt(5));
                dataIn(w->txt(7), w->txt(8), w->txt(9), giorno);
                prova::scrivi(w->txt(11), importo);
                prova::tab(w->txt(11));
                if (!deviazioni.valoreQuota.isEmpty()) {
                    auto* valQuote = w->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
                    prova::scrivi(valQuote, deviazioni.valoreQuota);
                    prova::tab(valQuote);
                }
                premi(w, QStringLiteral("&CONFERMA"));
                premi(w, QStringLiteral("&USCITA"));
            },
            &movimento);
        doppioClic(sit->griglia()->viewport(), sotto(sit));
        EXPECT_TRUE(ricerca) << "no mandate search from the grid";
        EXPECT_TRUE(editore) << "no mandate editor after \"&INSERISCI\"";
        EXPECT_TRUE(prodotti) << "no product search";
        EXPECT_TRUE(movimento) << "no movement editor for the new mandate; " << messaggi().toStdString();
        const bool elencato = mandatiInGriglia(sit).contains(mandato);
        EXPECT_TRUE(elencato) << "the new mandate is not listed: " << mandatiInGriglia(sit).join('|').toStdString()
                              << "; " << messaggi().toStdString();
        return ricerca && editore && prodotti && movimento && elencato;
    }

    // In the movement editor of a new mandate's first movement: the mandate,
    // causal 001 and the day typed; F4 in each box of `caselle` opens its
    // code editor, where `passo` runs; then a deposit of 1000 at unit value
    // 10, confirmed, and the editor left. Gives how many editors opened.
    static int depositoDopoLeTabelle(GesMovim* w, const QString& mandato, const QDate& giorno,
                                     const std::vector<int>& caselle,
                                     const std::function<void(int, QDialog*)>& passo)
    {
        prova::scrivi(w->txt(2), mandato);
        prova::tab(w->txt(2));
        prova::scrivi(w->txt(5), QStringLiteral("001"));
        prova::tab(w->txt(5));
        dataIn(w->txt(7), w->txt(8), w->txt(9), giorno);
        int aperti = 0;
        for (const int casella : caselle) {
            bool aperto = false;
            quandoApre<QDialog>([&](QDialog* t) { passo(casella, t); }, &aperto, w);
            QLineEdit* box = w->txt(casella);
            clic(box);
            prova::tasto(box, Qt::Key_F4);
            EXPECT_TRUE(aperto) << "no code editor from the movement editor's box " << casella;
            aperti += aperto;
            prova::tab(box);
        }
        // The look-ups hand back no code: the deposit's causal again, no
        // modality.
        prova::scrivi(w->txt(5), QStringLiteral("001"));
        prova::tab(w->txt(5));
        prova::scrivi(w->txt(6), QString());
        prova::tab(w->txt(6));
        prova::scrivi(w->txt(11), QStringLiteral("1000"));
        prova::tab(w->txt(11));
        auto* valQuote = w->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
        prova::scrivi(valQuote, QStringLiteral("10"));
        prova::tab(valQuote);
        premi(w, QStringLiteral("&CONFERMA"));
        premi(w, QStringLiteral("&USCITA"));
        return aperti;
    }

    // The second client's road: made from the check, his empty situation,
    // his mandate and its first movement.
    void secondoCliente(const QString& nome, const QString& mandato, const QString& prodotto, const QDate& giorno)
    {
        CkPersCl* ck = controllo();
        ASSERT_NE(ck, nullptr);
        const int cliente = nuovoCliente(ck, nome);
        ASSERT_GT(cliente, 0) << messaggi().toStdString();
        situazione(ck, cliente, [&](SitCliente* sit) {
            ASSERT_TRUE(sit->griglia()->isVisible()) << "no grid for a client without movements";
            EXPECT_TRUE(mandatiInGriglia(sit).isEmpty());
            mandatoEMovimento(sit, cliente, mandato, prodotto, giorno, QStringLiteral("500"));
        });
        EXPECT_EQ(valore(QStringLiteral("SELECT CoCliente FROM Cointestatari WHERE CoMandato = ?"), {mandato}).toInt(),
                  cliente);
        EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE MovMandato = ? AND MovImporto = 500"),
                         {mandato})
                      .toInt(),
                  1)
            << messaggi().toStdString();
    }

    // ---- The steps of the road on the empty book ----

    // In the product search, on the code of a product not made yet:
    // "Gestione" ticked, "&INSERISCI" opens the product editor on it; back
    // in the search, "Gestione" unticked, the code typed again finds the
    // new product, confirmed.
    void prodottoNuovo(RicProd* r, const QString& codice)
    {
        bool editore = false;
        quandoApre<GesProd>([&](GesProd* p) { datiProdotto(p); }, &editore);
        spunta(r->findChild<QCheckBox*>(QStringLiteral("Check1")));
        premi(r, QStringLiteral("&INSERISCI"));
        EXPECT_TRUE(editore) << "no product editor from the product search";
        spunta(r->findChild<QCheckBox*>(QStringLiteral("Check1")));
        prova::scrivi(r->findChild<QLineEdit*>(QStringLiteral("CodTab")), codice);
        m_elenchi[QStringLiteral("RicProd")] = righe(r->modello());
        premi(r, QStringLiteral("&CONFERMA"));
    }

    // The new product's category and good/bad classes: the category's
    // class is chosen in the category editor; the product's, when not
    // empty, in the product editor (else the product takes its category's).
    QString m_categoria = QStringLiteral("AZI");
    QString m_classeCategoria = QStringLiteral("5");
    QString m_classeProdotto = QStringLiteral("5");

    // Set: what the product editor does besides, before its confirm.
    std::function<void(GesProd*)> m_nelProdotto;
    // In the product editor: its name; its category, made on the way
    // ("Categoria" opens the categories), chosen; its good/bad class.
    void datiProdotto(GesProd* p)
    {
        prova::scrivi(p->findChild<QLineEdit*>(QStringLiteral("Des2")), QStringLiteral("FONDO EURO"));
        bool categorie = false;
        quandoApre<GesCategorie>([&](GesCategorie* c) { categoriaNuova(c); }, &categorie);
        clic(p->findChild<QPushButton*>(QStringLiteral("cmdCateg")));
        EXPECT_TRUE(categorie) << "no categories from the product editor";
        scegli(p->findChild<QComboBox*>(QStringLiteral("cmbCateg")), m_categoria);
        auto* classe = p->findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi"));
        if (m_classeProdotto.isEmpty())
            EXPECT_TRUE(classe->currentText().startsWith(m_classeCategoria + QLatin1Char('-')))
                << "the product's class does not follow its category: " << classe->currentText().toStdString();
        else
            scegli(classe, m_classeProdotto);
        if (m_nelProdotto)
            m_nelProdotto(p);
        premi(p, QStringLiteral("&CONFERMA"));
        if (p->isVisible())
            premi(p, QStringLiteral("&USCITA"));
    }

    // In the categories: the code, "&INSERISCI"; in the category editor its
    // total class "A", not a security, its unit values not free, its
    // good/bad class.
    void categoriaNuova(GesCategorie* c)
    {
        bool editore = false;
        quandoApre<AggCateg>(
            [&](AggCateg* a) {
                prova::scrivi(a->findChild<QLineEdit*>(QStringLiteral("Btxt(1)")), QStringLiteral("A"));
                scegli(a->findChild<QComboBox*>(QStringLiteral("cmbSvInd")), QStringLiteral("N"));
                scegli(a->findChild<QComboBox*>(QStringLiteral("cmbBuoniCattivi")), m_classeCategoria);
                premi(a, QStringLiteral("&CONFERMA"));
            },
            &editore);
        prova::scrivi(c->findChild<QLineEdit*>(QStringLiteral("CodTab")), m_categoria);
        premi(c, QStringLiteral("&INSERISCI"));
        EXPECT_TRUE(editore) << "no category editor from the categories";
        m_elenchi[QStringLiteral("GesCategorie")] = righe(c->modello());
        premi(c, QStringLiteral("&USCITA"));
    }

    // In the movement editor: F4 on the causal box opens the causal table,
    // where the deposit "VER" and the withdrawal "PRE" are made.
    void causaliNuove(GesMovim* w)
    {
        struct Causale {
            const char* codice;
            const char* descrizione;
            const char* tipo;
            const char* segno;
        };
        bool tabella = false;
        quandoApre<GesCaus>(
            [&](GesCaus* c) {
                for (const Causale& k : {Causale{"VER", "VERSAMENTO", "V=VERSAMENTO", "+"},
                                         Causale{"PRE", "PRELIEVO", "P=PRELIEVO", "-"}}) {
                    prova::scrivi(c->findChild<QLineEdit*>(QStringLiteral("CodTab")), QString::fromLatin1(k.codice));
                    clic(c->findChild<QPushButton*>(QStringLiteral("cmdRt(1)")));
                    prova::scrivi(c->findChild<QLineEdit*>(QStringLiteral("Txt(1)")), QString::fromLatin1(k.descrizione));
                    scegli(c->findChild<QComboBox*>(QStringLiteral("cmbCaus")), QString::fromLatin1(k.tipo));
                    auto* azione = c->findChild<QComboBox*>(QStringLiteral("cmbAzione"));
                    if (azione->currentIndex() < 0)
                        scegli(azione, azione->itemText(0));
                    prova::scrivi(c->findChild<QLineEdit*>(QStringLiteral("Txt(2)")), QString::fromLatin1(k.segno));
                    premi(c, QStringLiteral("&CONFERMA"));
                }
                prova::scrivi(c->findChild<QLineEdit*>(QStringLiteral("CodTab")), QString());
                m_elenchi[QStringLiteral("GesCaus")] = righe(c->modello());
                premi(c, QStringLiteral("&USCITA"));
            },
            &tabella);
        clic(w->txt(5));
        prova::tasto(w->txt(5), Qt::Key_F4);
        EXPECT_TRUE(tabella) << "no causal table from the movement editor";
    }

    // A double click on the mandate in the situation opens its movements;
    // "NUOVO" the movement editor, where a withdrawal is made.
    void prelievoDallElenco(SitCliente* sit, const QString& mandato)
    {
        const int riga = rigaDelMandato(sit, mandato);
        ASSERT_GE(riga, 0) << "the mandate is not in the situation; " << messaggi().toStdString();
        bool elenco = false;
        quandoApre<EleMovCl>(
            [&](EleMovCl* l) {
                bool editore = false;
                quandoApre<AggMovCl>([&](AggMovCl* e) { prelievo(e); }, &editore);
                premi(l, QStringLiteral("&NUOVO"));
                EXPECT_TRUE(editore) << "no movement editor from the list";
                premi(l, QStringLiteral("&USCITA"));
            },
            &elenco);
        const QPoint punto =
            sit->griglia()->visualRect(sit->modello()->index(riga, sit->modello()->layout().colMandato)).center();
        doppioClic(sit->griglia()->viewport(), punto);
        EXPECT_TRUE(elenco) << "no movement list from the situation";
    }

    // The day of the withdrawal prelievo() makes.
    QDate m_giornoPrelievo = kSecondo;

    // In the movement editor: a double click on the unit-value box opens
    // the fund's unit values; then a withdrawal of 240 euro on the second
    // day (m_giornoPrelievo), made real.
    void prelievo(AggMovCl* e)
    {
        bool indici = false;
        quandoApre<GesIndici>([&](GesIndici* g) { valoriDelFondo(g); }, &indici);
        auto* valQuote = e->findChild<QLineEdit*>(QStringLiteral("ValQuote"));
        doppioClic(valQuote, valQuote->rect().center());
        EXPECT_TRUE(indici) << "no unit values from the movement editor";
        prova::scrivi(e->txt(5), QStringLiteral("PRE"));
        prova::tab(e->txt(5));
        dataIn(e->txt(7), e->txt(8), e->txt(9), m_giornoPrelievo);
        prova::scrivi(e->txt(11), QStringLiteral("240"));
        prova::tab(e->txt(11));
        msgbox_script::pushAnswer(vbYes);   // "CONFERMI IL MOVIMENTO REALE"
        clic(e->findChild<QPushButton*>(QStringLiteral("CmdI(2)")));
        if (e->isVisible())
            premi(e, QStringLiteral("&USCITA"));
    }

    // In the unit values: the fund's value typed in its cell (a double click
    // opens the cell's editor) and confirmed, 10 euro on the first day and
    // 12 on the second.
    void valoriDelFondo(GesIndici* g)
    {
        for (const auto& [d, v] : {std::pair{kPrimo, "10"}, std::pair{kSecondo, "12"}}) {
            dataIn(g->Txt(1), g->Txt(2), g->Txt(3), d);
            ASSERT_EQ(g->DataCorrente(), giorno(d)) << messaggi().toStdString();
            int r = -1;
            for (int i = 0; i < int(g->modello()->righe().size()); ++i)
                if (g->modello()->righe()[i].codice == QStringLiteral("FEUR"))
                    r = i;
            ASSERT_GE(r, 0) << "the new product is not listed";
            QAbstractItemView* griglia = g->tdbgCambi();
            const QRect cella = griglia->visualRect(g->modello()->index(r, ModelloIndici::ColValore));
            doppioClic(griglia->viewport(), cella.center());
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr) << "no editor on the cell";
            prova::scrivi(editor, QString::fromLatin1(v));
            prova::tasto(QApplication::focusWidget(), Qt::Key_Return);
            premi(g, QStringLiteral("&CONFERMA"));
            m_elenchi[QStringLiteral("GesIndici ") + d.toString(Qt::ISODate)] = righe(g->modello());
        }
        premi(g, QStringLiteral("&USCITA"));
    }

    // The exchange-rate window: "Impostazioni..." > "Indici dei Titoli",
    // "Varie" > "Valute"; `passo` runs there, then the window is left.
    static void neiCambi(SitCliente* sit, const std::function<void(GesCambi*)>& passo)
    {
        test::neiCambi(&menu, sit, passo);
    }
    // The appointments of the client ("GESTIONE APPUNTAMENTI"): "Varie..." >
    // "Imposta Appuntamento"; `passo` runs there, then the list is left.
    // Its boxes are reached by name.
    static void negliAppuntamenti(SitCliente* sit, const std::function<void(QDialog*)>& passo)
    {
        bool aperta = false;
        quandoApre<QDialog>(
            [&](QDialog* a) {
                EXPECT_STREQ(a->metaObject()->className(), "vestra::EleAppun");
                passo(a);
                esci(a);
            },
            &aperta, sit);
        menu(sit, {QStringLiteral("Varie..."), QStringLiteral("Imposta Appuntamento")});
        EXPECT_TRUE(aperta) << "no appointments from the situation";
    }
    // A right click on the cell and the entry `voce` (its name) of the menu
    // that pops up clicked. False when no menu or no such entry showed.
    static bool voceDelMenu(QAbstractItemView* v, const QModelIndex& cella, const char* voce)
    {
        v->scrollTo(cella);
        prova::calma();
        const QPoint p = v->visualRect(cella).center();
        if (!prova::raggiungibile(v->viewport(), p))
            return false;
        QTest::mouseClick(v->viewport(), Qt::RightButton, {}, p);
        QMenu* menu = nullptr;
        prova::finche([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); });
        QAction* a = menu ? menu->findChild<QAction*>(QString::fromLatin1(voce)) : nullptr;
        if (!a) {
            if (menu)
                menu->close();
            return false;
        }
        clic(menu, menu->actionGeometry(a).center());
        prova::calma();
        return true;
    }

    // The view's row `riga` clicked, then double clicked, in its column
    // `colonna`.
    static void doppioSullaRiga(QAbstractItemView* v, int riga, int colonna = 0)
    {
        const QModelIndex i = v->model()->index(riga, colonna);
        v->scrollTo(i);
        prova::calma();
        clic(v->viewport(), v->visualRect(i).center());
        prova::calma();
        doppioClic(v->viewport(), v->visualRect(i).center());
        prova::calma();
    }

    // From the appointment list: "Agenda" (the week of its day); `passo`
    // runs there, and the agenda is left after it.
    static void nellAgenda(QDialog* elenco, const std::function<void(GAgenda*)>& passo)
    {
        bool agenda = false;
        quandoApre<GAgenda>(
            [&](GAgenda* g) {
                passo(g);
                esci(g);
            },
            &agenda, elenco);
        menu(elenco, { QStringLiteral("Agenda") });
        EXPECT_TRUE(agenda) << "no agenda from the appointments";
    }
    // The agenda as nellAgenda opens it, in its day view ("&DAY" when the
    // week is shown); `passo` runs there with the rows of ten and eleven
    // o'clock.
    static void nelGiorno(QDialog* elenco, const std::function<void(GAgenda*, int dieci, int undici)>& passo)
    {
        nellAgenda(elenco, [&](GAgenda* g) {
            auto* vista = g->findChild<QPushButton*>(QStringLiteral("cmdWekDay"));
            ASSERT_NE(vista, nullptr);
            if (vista->text() == QLatin1String("&DAY"))
                clic(vista);
            int dieci = -1, undici = -1;
            ASSERT_TRUE(prova::finche([&] {
                const auto& righe = g->modelloGiorno()->righe();
                for (int i = 0; i < righe.size(); ++i) {
                    if (righe[i].ora == QLatin1String("10:00"))
                        dieci = i;
                    if (righe[i].ora == QLatin1String("11:00"))
                        undici = i;
                }
                return dieci >= 0 && undici >= 0 && g->tdbgAgenda()->isVisible();
            })) << "no day view";
            passo(g, dieci, undici);
        });
    }
    // In the appointments: "Nuovo", F4 in the new appointment's "Azione"
    // box: the intervention catalogue; its "&INTERVENTI" opens the
    // intervention editor, where `passo` runs. Gives the catalogue.
    static QTableView* negliInterventi(QDialog* a, const std::function<void(AggAzion*)>& passo)
    {
        auto* pannello = a->findChild<QWidget*>(QStringLiteral("pctGest"));
        auto* azione = a->findChild<QLineEdit*>(QStringLiteral("Txt(16)"));
        auto* catalogo = a->findChild<QTableView*>(QStringLiteral("TDBGrid2"));
        EXPECT_TRUE(pannello && azione && catalogo);
        if (!pannello || !azione || !catalogo)
            return nullptr;
        menu(a, {QStringLiteral("Nuovo")});
        EXPECT_TRUE(prova::finche([pannello] { return pannello->isVisible(); })) << "no new appointment";
        clic(azione);
        prova::tasto(azione, Qt::Key_F4);
        EXPECT_TRUE(prova::finche([catalogo] { return catalogo->isVisible(); })) << "no catalogue";
        bool interventi = false;
        quandoApre<AggAzion>(passo, &interventi);
        premi(a, QStringLiteral("&INTERVENTI"));
        EXPECT_TRUE(interventi) << "no intervention editor from the catalogue";
        return catalogo;
    }

    // "Stampe..." > "1) Estratto conto Cliente" and the print panel's
    // confirm: the statement, printed to the printer that stands in as a
    // PDF file, read as text.
    static void estrattoConto(SitCliente* sit, QString* testo)
    {
        menu(sit, {QStringLiteral("Stampe..."), QStringLiteral("1) Estratto conto Cliente")});
        auto* stampa = sit->findChild<QPushButton*>(QStringLiteral("PrtSI"));
        ASSERT_TRUE(stampa && stampa->isVisible()) << "no print panel";
        clic(stampa);
        ASSERT_FALSE(report::print_script::lavori().empty()) << "nothing printed; " << messaggi().toStdString();
        const QString pdf = report::print_script::lavori().front().pdf;
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            << "pdftotext (poppler-utils, scripts/install-deps) is needed to read the statement";
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        *testo = QString::fromUtf8(p.readAllStandardOutput());
    }

    // "Esporta": the balances, exported as text.
    static void saldiEsportati(SitCliente* sit, QString* testo)
    {
        menu(sit, {QStringLiteral("Esporta")});
        PannelloEsportaSaldi* pannello = sit->pannelloEspSaldi();
        ASSERT_TRUE(pannello->isVisible()) << "no balances export";
        clic(pannello->optTipo[1]);
        const QString file = pannello->lbFilxls->text();
        clic(pannello->cmdExcel[1]);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << "; " << messaggi().toStdString();
        *testo = QString::fromUtf8(f.readAll());
    }
};

} // namespace
} // namespace vestra::test
