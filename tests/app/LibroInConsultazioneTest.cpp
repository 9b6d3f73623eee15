// A book the user cannot write, on each edition of the program (the pension
// networks "DWK" and "QMV" open the pension file too): it opens for
// consultation, and the check of client 1, his situation (F11) and their
// prints show, by the user's own road from the main frame, the figures the
// same book shows where it can be written, with no message but the start's;
// nothing of the book changes. The user who cannot write it is a child
// process that gives up root first (support/Figlio.h): run as root,
// permission bits stop nobody. And a start on a book that can be written,
// which changes nothing, leaves each of its files byte for byte.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "agenda/Appuntamenti.h"
#include "agenda/ui/ElencoAzioni.h"
#include "app/Collegamenti.h"
#include "app/Modali.h"
#include "app/ProgrammaProva.h"
#include "app/RegistroFinestre.h"
#include "core/FineProgramma.h"
#include "core/Globals.h"
#include "core/Percorsi.h"
#include "core/db/Connessioni.h"
#include "core/ui/MenuHooks.h"
#include "movements/ui/HooksMovimenti.h"
#include "personalisation/Performance.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/GesPerformance.h"
#include "platform/ui/Griglia.h"
#include "personalisation/ui/ModelliControllo.h"
#include "platform/db/Database.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "situation/GrigliaSituazione.h"
#include "situation/TestoPdf.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/SitCliente.h"
#include "support/Figlio.h"
#include "support/Messaggi.h"
#include "vestra/BuildInfo.h"

namespace vestra::test {
namespace {

const char* const kEdizione = "VESTRA_TEST_CONSULTAZIONE_EDIZIONE";
const char* const kEdizioni[] = {"TLM", "DWK", "QMV"};

// What client 1's check and situation show, and print.
struct Cifre {
    QStringList controllo;     // the rows of the check's three grids
    QStringList situazione;    // the rows of his situation's grid
    QString stampaControllo;   // "Stampe..." > "Stampa personalizzazione"
    QString estratto;          // the situation's statement
};

class LibroInConsultazione : public ProgrammaProva {
protected:

    // The program ended by its "&Uscita".
    void chiudi()
    {
        menu(m_frame.get(), {QStringLiteral("Uscita")});
        m_frame.reset();
        ChiudiDataBase();
        menuHooks() = MenuHooks{};
        hooksMovimenti() = HooksMovimenti{};
    }
    // The program started as the user starts it, on the edition `edizione`.
    // What its start says is in msgbox_script.
    void avvia(const QString& edizione)
    {
        m_env->setIni(QStringLiteral("PARAMETRI"), QStringLiteral("Finanziaria"), edizione);
        ASSERT_TRUE(m_env->start(QStringLiteral("ABC|9"))) << messaggi().toStdString();
        collegaFinestre();
        m_frame = std::make_unique<Startup>(m_env->avvio);
        ASSERT_TRUE(m_frame->Carica()) << messaggi().toStdString();
        m_frame->show();
        QApplication::setActiveWindow(m_frame.get());
        QCoreApplication::processEvents();
    }
    // The program's layouts installed in the book's report folder, and the
    // printer that stands in as a PDF file.
    void stampeInPdf()
    {
        const QDir spediti(QStringLiteral(VESTRA_SOURCE_DIR "/reports/"));
        for (const QString& f : spediti.entryList({QStringLiteral("*.vrpt")}, QDir::Files))
            ASSERT_TRUE(QFile::copy(spediti.filePath(f), m_env->reportDir() + f)) << f.toStdString();
        report::print_script::setCartella(m_env->root());
        report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
        m_env->setIni(QStringLiteral("STAMPA"), QStringLiteral("TIPO"), QStringLiteral("D"));
    }
    QString ultimaStampa()
    {
        if (report::print_script::lavori().empty())
            return QString();
        const QString testo = testoPdf(report::print_script::lavori().back().pdf);
        report::print_script::clear();
        return testo;
    }

    // "Funzioni" > "Controllo", client 1 + Tab, its print; F11, his
    // situation and its statement.
    Cifre cifre()
    {
        Cifre c;
        menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
        auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
        EXPECT_NE(ck, nullptr) << "no check";
        if (!ck)
            return c;
        prova::scrivi(ck->Txt(1), QString::number(kCliente));
        prova::tab(ck->Txt(1));
        EXPECT_TRUE(prova::finche([ck] { return ck->clienteCorrente() == kCliente && ck->modelloRighe(2)->rowCount() > 0; }))
            << "no figures in the check; " << messaggi().toStdString();
        for (int g = 0; g < 3; ++g) {
            const ModelloRigheControllo* m = ck->modelloRighe(g);
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList celle;
                for (int col = 0; col < m->columnCount(); ++col)
                    celle << m->testo(r, col).trimmed();
                c.controllo << QString::number(g) + QLatin1Char(':') + celle.join(QLatin1Char('|'));
            }
        }
        report::print_script::clear();
        menu(ck, {QStringLiteral("Stampe..."), QStringLiteral("Stampa personalizzazione")});
        c.stampaControllo = ultimaStampa();

        bool aperta = false;
        quandoApre<SitCliente>(
            [&](SitCliente* sit) {
                for (int r = 0; r < sit->modello()->rowCount(); ++r)
                    c.situazione << sit->modello()->riga(r).celle.join(QLatin1Char('|'));
                menu(sit, {QStringLiteral("Stampe..."), QStringLiteral("1) Estratto conto Cliente")});
                auto* stampa = sit->findChild<QPushButton*>(QStringLiteral("PrtSI"));
                EXPECT_TRUE(stampa && stampa->isVisible()) << "no print panel";
                if (stampa && stampa->isVisible())
                    clic(stampa);
                c.estratto = ultimaStampa();
                sit->reject();
            },
            &aperta);
        QWidget* dentro = QApplication::focusWidget() ? QApplication::focusWidget() : ck;
        prova::tasto(dentro, Qt::Key_F11);
        EXPECT_TRUE(aperta) << "no situation from the check; " << messaggi().toStdString();
        return c;
    }

    // The book's files (the operator's data folder, the base folder's files,
    // the work folder) with their contents.
    QMap<QString, QByteArray> fileDelLibro() const
    {
        QMap<QString, QByteArray> f;
        for (const QString& cartella : {m_env->baseDir(), m_env->workDir()}) {
            QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString p = it.next();
                QFile file(p);
                f[p] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(illeggibile)");
            }
        }
        return f;
    }
    // Each file that differs, by name.
    static QStringList diversi(const QMap<QString, QByteArray>& prima, const QMap<QString, QByteArray>& dopo)
    {
        QStringList d;
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            if (dopo.value(it.key()) != it.value())
                d << it.key();
        for (auto it = dopo.cbegin(); it != dopo.cend(); ++it)
            if (!prima.contains(it.key()))
                d << it.key() + QStringLiteral(" (nuovo)");
        return d;
    }

    // Everything anyone may use but the book's folders and files, which
    // nobody but their owner may write: the base folder and the work folder,
    // or the base folder only (a work folder of the operator's own, set
    // elsewhere, that he can write).
    void libroInSolaLettura(bool lavoroScrivibile = false)
    {
        ::chmod(QFile::encodeName(m_env->root()).constData(), 0777);
        QDirIterator tutto(m_env->root(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (tutto.hasNext()) {
            const QFileInfo fi(tutto.next());
            ::chmod(QFile::encodeName(fi.filePath()).constData(), fi.isDir() ? 0777 : 0666);
        }
        QStringList cartelle{m_env->baseDir()};
        if (!lavoroScrivibile)
            cartelle << m_env->workDir();
        for (const QString& cartella : std::as_const(cartelle)) {
            ::chmod(QFile::encodeName(cartella).constData(), 0555);
            QDirIterator it(cartella, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo fi(it.next());
                ::chmod(QFile::encodeName(fi.filePath()).constData(), fi.isDir() ? 0555 : 0444);
            }
        }
    }
};

// Child mode only: does nothing unless started by the test below.
TEST_F(LibroInConsultazione, DISABLED_SuUnaEdizione)
{
    const QString edizione = qEnvironmentVariable(kEdizione);
    if (edizione.isEmpty())
        GTEST_SKIP() << "child mode of LibroInConsultazione.OnEveryEditionTheCheckAndTheSituationShowTheirFigures";
    ASSERT_TRUE(conPdfToText()) << "pdftotext (poppler-utils, scripts/install-deps) is needed to read the prints";
    stampeInPdf();
    // The figures where the book can be written.
    chiudi();
    avvia(edizione);
    ASSERT_TRUE(msgbox_script::shown().empty()) << messaggi().toStdString();
    const Cifre attese = cifre();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(attese.controllo.isEmpty());
    ASSERT_FALSE(attese.situazione.isEmpty());
    ASSERT_TRUE(attese.stampaControllo.contains(QStringLiteral("Totale cliente"))) << attese.stampaControllo.toStdString();
    ASSERT_FALSE(attese.estratto.trimmed().isEmpty());
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
    chiudi();

    // The same book, which this user cannot write.
    const QMap<QString, QByteArray> prima = fileDelLibro();
    libroInSolaLettura();
    ASSERT_TRUE(senzaPrivilegi());
    avvia(edizione);
    const QStringList avvisi = msgbox_script::shownTexts();
    ASSERT_FALSE(avvisi.isEmpty());
    for (const QString& a : avvisi) {
        EXPECT_TRUE(a.startsWith(QStringLiteral("Gli archivi sono aperti in sola lettura"))) << a.toStdString();
        EXPECT_TRUE(a.contains(QStringLiteral("Si possono consultare"))) << a.toStdString();
    }
    msgbox_script::clear();
    const Cifre viste = cifre();
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
    EXPECT_EQ(viste.controllo, attese.controllo);
    EXPECT_EQ(viste.situazione, attese.situazione);
    EXPECT_EQ(viste.stampaControllo, attese.stampaControllo);
    EXPECT_EQ(viste.estratto, attese.estratto);
    chiudi();
    EXPECT_EQ(diversi(prima, fileDelLibro()), QStringList());
}

TEST(LibroInConsultazioneSuOgniEdizione, TheCheckAndTheSituationShowTheirFigures)
{
    for (const char* edizione : kEdizioni) {
        SCOPED_TRACE(edizione);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
        QString uscita;
        EXPECT_EQ(eseguiFiglio(QStringLiteral("LibroInConsultazione.DISABLED_SuUnaEdizione"),
                               {{QString::fromLatin1(kEdizione), QString::fromLatin1(edizione)}}, tmp.path(), &uscita),
                  0)
            << uscita.toStdString();
        EXPECT_TRUE(uscita.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uscita.toStdString();
    }
}

// A start that changes nothing, on each edition: ended and made again, it
// leaves every file of the book as it found it.
TEST_F(LibroInConsultazione, AStartThatChangesNothingLeavesEveryBookFileByteForByte)
{
    for (const char* edizione : kEdizioni) {
        SCOPED_TRACE(edizione);
        chiudi();
        avvia(QString::fromLatin1(edizione));
        chiudi();
        const QMap<QString, QByteArray> prima = fileDelLibro();
        ASSERT_TRUE(prima.contains(percorsi().gsPathDbPrevidenza)) << "no pension file";
        avvia(QString::fromLatin1(edizione));
        chiudi();
        EXPECT_EQ(diversi(prima, fileDelLibro()), QStringList());
        avvia(QString::fromLatin1(edizione));
    }
}

// Every window the walk of the program opens, on a book the user cannot
// write: it opens with no message, shows what the same book shows where it
// can be written once the window's opening has put it right (a product
// with no limits row and no unit value among them), and leaves every file
// of the book as it found it. Each window in a child of its own, which
// starts from the writable book the fixture makes.
const char* const kFinestra = "VESTRA_TEST_CONSULTAZIONE_FINESTRA";
// Set: the work folder stays writable (one set elsewhere, the operator's
// own), only the base folder cannot be written.
const char* const kLavoroScrivibile = "VESTRA_TEST_CONSULTAZIONE_LAVORO_SCRIVIBILE";
// Set: the book the user cannot write is the one the fixture made, before
// any opening put it right (for windows whose openers write nothing).
const char* const kLibroDiPrima = "VESTRA_TEST_CONSULTAZIONE_LIBRO_DI_PRIMA";

// What a window shows: the rows of each grid and list, the text of each
// label, box, list box and button (and whether it is ticked), as seen.
QStringList quelloCheMostra(QWidget* w)
{
    QStringList r;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // The calendar's clock shows the time of the day as it runs.
        if (!c->isVisibleTo(w) || c->objectName() == QLatin1String("Orario"))
            continue;
        const QString nome = c->objectName() + QLatin1Char('=');
        if (auto* v = qobject_cast<QAbstractItemView*>(c); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int riga = 0; riga < m->rowCount(v->rootIndex()); ++riga) {
                QStringList celle;
                for (int col = 0; col < m->columnCount(v->rootIndex()); ++col)
                    celle << m->index(riga, col, v->rootIndex()).data().toString().trimmed();
                r << nome + celle.join(QLatin1Char('|'));
            }
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            r << nome + l->text();
        } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
            r << nome + e->text();
        } else if (auto* b = qobject_cast<QComboBox*>(c)) {
            r << nome + b->currentText() + QStringLiteral(" (%1)").arg(b->count());
        } else if (auto* p = qobject_cast<QAbstractButton*>(c)) {
            r << nome + p->text() + (p->isChecked() ? QStringLiteral(" (x)") : QString());
        }
    }
    return r;
}

class FinestreInConsultazione : public LibroInConsultazione {
protected:
    // The window opened by its walk's opener, what it shows, and the window
    // closed as the user closes it (which ends the program for some).
    QStringList apriEChiudi(const FinestraRegistrata& f)
    {
        QStringList visto;
        QPointer<QWidget> w = f.apri(*this);
        EXPECT_TRUE(w) << "the opener gave no window; " << messaggi().toStdString();
        if (!w)
            return visto;
        QCoreApplication::processEvents();
        visto = quelloCheMostra(w);
        if (w.data() == &frame())
            return visto;
        QPointer<QWidget> fuori = corniceDi(w);
        impostaUscitaProcesso([this](int) { m_finito = true; });
        fuori->close();
        QCoreApplication::processEvents();
        impostaUscitaProcesso([](int) {});
        if (!f.tenuta) {
            delete w.data();
            delete fuori.data();
        }
        return visto;
    }
    // The program ended: by its "&Uscita", or already by the window closed.
    void termina()
    {
        if (!m_finito) {
            chiudi();
            return;
        }
        m_frame.reset();
        ChiudiDataBase();
        menuHooks() = MenuHooks{};
        hooksMovimenti() = HooksMovimenti{};
        m_finito = false;
    }
    // The book's data files (the base folder's: the work folder aside, whose
    // work tables the windows fill), with their contents.
    QMap<QString, QByteArray> datiDelLibro() const
    {
        QMap<QString, QByteArray> f = fileDelLibro();
        for (auto it = f.begin(); it != f.end();)
            it = it.key().startsWith(m_env->baseDir()) ? std::next(it) : f.erase(it);
        return f;
    }
    // The base folder's files put back as `dati` holds them, and none
    // beside them.
    void rimetti(const QMap<QString, QByteArray>& dati)
    {
        for (auto it = dati.cbegin(); it != dati.cend(); ++it) {
            QFile f(it.key());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << it.key().toStdString();
            ASSERT_EQ(f.write(it.value()), it.value().size()) << it.key().toStdString();
        }
        for (const QString& p : datiDelLibro().keys()) {
            if (!dati.contains(p)) {
                ASSERT_TRUE(QFile::remove(p)) << p.toStdString();
            }
        }
    }
    // A product of the kind the unit-value window lists that has neither a
    // limits row nor any unit value: the openings of the default limits and
    // of the unit values add its rows where the book can be written.
    static void prodottoSenzaRighe()
    {
        ASSERT_TRUE(db().exec(QStringLiteral(
            "INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria, Gruppo, BuoniCattivi)"
            " SELECT 'ZZNUOVO', 'PRODOTTO NUOVO', p.Moneta, 0, p.Categoria, p.Gruppo, p.BuoniCattivi"
            " FROM TabProdotti p INNER JOIN TabCategorie c ON c.Codice = p.Categoria"
            " WHERE TRIM(IFNULL(c.Tipo, '')) IN ('', 'N') AND p.Moneta = 'EUR' AND p.NoIndici = 0"
            " ORDER BY p.Codice LIMIT 1")))
            << db().lastError().toStdString();
        ASSERT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'ZZNUOVO'")).toInt(), 1);
    }
    // A periodic visit of the client in September: the visit reasons' list
    // of that month has a row to fill its work list with.
    static void visitaDiSettembre()
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApStato, ApDelete)"
                                             " VALUES (?, ?, 'VIS', 'A', ' ')"),
                              {kCliente, GiornoModello(9)}))
            << db().lastError().toStdString();
    }

    bool m_finito = false;
};

TEST_F(FinestreInConsultazione, DISABLED_UnaFinestra)
{
    const QString nome = qEnvironmentVariable(kFinestra);
    if (nome.isEmpty())
        GTEST_SKIP() << "child mode of Consultazione/FinestreInConsultazioneSuOgniFinestra.*";
    const auto& tutte = finestreRegistrate();
    const auto f = std::find_if(tutte.begin(), tutte.end(), [&](const FinestraRegistrata& r) { return r.nome == nome; });
    ASSERT_NE(f, tutte.end());
    const QString edizione = QStringLiteral("TLM");
    const bool lavoroScrivibile = qEnvironmentVariableIsSet(kLavoroScrivibile);
    const bool libroDiPrima = qEnvironmentVariableIsSet(kLibroDiPrima);
    prodottoSenzaRighe();
    visitaDiSettembre();
    chiudi();
    const QMap<QString, QByteArray> libro = datiDelLibro();
    // Where the book can be written: the rows its opener writes, then, on a
    // start of the program again, what the window shows.
    avvia(edizione);
    apriEChiudi(*f);
    termina();
    avvia(edizione);
    msgbox_script::clear();
    const QMap<QString, QByteArray> datiPrima = datiDelLibro();
    const QStringList atteso = apriEChiudi(*f);
    const QString messaggiScrivibile = messaggi();
    termina();
    EXPECT_EQ(diversi(datiPrima, datiDelLibro()), QStringList()) << "where the book can be written";
    ASSERT_FALSE(atteso.isEmpty()) << "the window shows nothing where the book can be written";

    // The same book, or the book as it was before any opening put it right,
    // which this user cannot write: the window shows what it shows where
    // the book can be written, once put right.
    if (libroDiPrima)
        rimetti(libro);
    const auto libroOra = [&] { return lavoroScrivibile ? datiDelLibro() : fileDelLibro(); };
    const QMap<QString, QByteArray> prima = libroOra();
    libroInSolaLettura(lavoroScrivibile);
    ASSERT_TRUE(senzaPrivilegi());
    avvia(edizione);
    msgbox_script::clear();
    const QStringList visto = apriEChiudi(*f);
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString() << "\n(writable: " << messaggiScrivibile.toStdString() << ")";
    EXPECT_EQ(visto, atteso);
    termina();
    EXPECT_EQ(diversi(prima, libroOra()), QStringList());
}

// What the user asks to store, on the same book, still says that it cannot
// be written: the client's interventions, listed in the program's own work
// file, take the row picked from the catalogue, and their "&CONFERMA" is
// refused with the start's reason; a "&CONFERMA" that changed nothing
// stores nothing and says nothing. A limit typed on the product that has
// no limits row, listed with the row the opening would have added, is
// refused so too. The default limits' "&USCITA", with nothing to put back,
// closes them (and the program) without a word.
TEST_F(FinestreInConsultazione, DISABLED_UnSalvataggio)
{
    if (qEnvironmentVariable(kFinestra) != QLatin1String("salvataggio"))
        GTEST_SKIP() << "child mode of FinestreInConsultazioneSalvataggio.*";
    const auto& tutte = finestreRegistrate();
    const auto f = std::find_if(tutte.begin(), tutte.end(), [](const FinestraRegistrata& r) { return r.nome == "InsAzion"; });
    ASSERT_NE(f, tutte.end());
    prodottoSenzaRighe();
    chiudi();
    const QMap<QString, QByteArray> prima = fileDelLibro();
    libroInSolaLettura();
    ASSERT_TRUE(senzaPrivilegi());
    avvia(QStringLiteral("TLM"));
    msgbox_script::clear();

    auto apri = [&]() -> ElencoAzioni* {
        auto* w = qobject_cast<ElencoAzioni*>(f->apri(*this));
        EXPECT_NE(w, nullptr);
        return w;
    };
    auto conferma = [](ElencoAzioni* w) { clic(w->findChild<QPushButton*>(QStringLiteral("cmdCli(1)"))); };
    QPointer<ElencoAzioni> w = apri();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->scelti()->rowCount(), 2);
    conferma(w);
    const auto detto = [] { return !msgbox_script::shown().empty(); };
    EXPECT_TRUE(prova::finche([&] { return !w || !w->isVisible() || detto(); }));
    EXPECT_TRUE(!w || !w->isVisible()) << "the unchanged list stayed open";
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
    delete w.data();

    w = apri();
    ASSERT_TRUE(w);
    QTableView* catalogo = w->TDBGrid2();
    ASSERT_EQ(w->catalogo()->data(w->catalogo()->index(0, ModelloAzioni::Codice)).toString(), QStringLiteral("LET"));
    doppioClic(catalogo->viewport(), catalogo->visualRect(w->catalogo()->index(0, ModelloAzioni::Codice)).center());
    ASSERT_TRUE(prova::finche([&] { return w->scelti()->rowCount() == 3 || detto(); }));
    ASSERT_EQ(w->scelti()->rowCount(), 3) << messaggi().toStdString();
    conferma(w);
    ASSERT_TRUE(prova::finche(detto));
    EXPECT_TRUE(messaggi().contains(QStringLiteral("Impossibile salvare: gli archivi sono aperti in sola lettura")))
        << messaggi().toStdString();
    EXPECT_TRUE(w->isVisible());
    delete w.data();
    msgbox_script::clear();

    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Imposta Performance")});
    QPointer<QWidget> limiti = frame().finestraFunzione(2);
    ASSERT_TRUE(limiti);
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
    auto* gp = qobject_cast<GesPerformance*>(limiti.data());
    ASSERT_NE(gp, nullptr);
    const int riga = gp->modello()->rigaDi(QStringLiteral("ZZNUOVO"));
    ASSERT_GE(riga, 0) << "the product without limits is not listed";
    QAbstractItemView* griglia = gp->griglia();
    const QModelIndex cella = griglia->model()->index(riga, ColPfLimite1);
    // Made the active window, as a window manager makes a new window.
    QApplication::setActiveWindow(gp->window());
    ASSERT_TRUE(prova::finche([gp] { return gp->isActiveWindow(); }));
    griglia->scrollTo(cella);
    clic(griglia->viewport(), griglia->visualRect(cella).center());
    ASSERT_EQ(griglia->currentIndex(), cella);
    prova::tasti(QStringLiteral("5\n"));
    ASSERT_TRUE(prova::finche(detto));
    EXPECT_TRUE(messaggi().contains(QStringLiteral("LIMITE NON SALVATO"))) << messaggi().toStdString();
    EXPECT_TRUE(messaggi().contains(QStringLiteral("Impossibile salvare: gli archivi sono aperti in sola lettura")))
        << messaggi().toStdString();
    msgbox_script::clear();
    impostaUscitaProcesso([this](int) { m_finito = true; });
    clic(limiti->findChild<QPushButton*>(QStringLiteral("Cmdc(0)")));
    EXPECT_TRUE(prova::finche([&] { return m_finito || detto(); }));
    EXPECT_TRUE(m_finito) << "the limits stayed open";
    impostaUscitaProcesso([](int) {});
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().toStdString();
    termina();
    EXPECT_EQ(diversi(prima, fileDelLibro()), QStringList());
}

TEST(FinestreInConsultazioneSalvataggio, AConfirmOnTheBookSaysItCannotBeWrittenAnUnchangedOneSaysNothing)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
    QString uscita;
    EXPECT_EQ(eseguiFiglio(QStringLiteral("FinestreInConsultazione.DISABLED_UnSalvataggio"),
                           {{QString::fromLatin1(kFinestra), QStringLiteral("salvataggio")}}, tmp.path(), &uscita),
              0)
        << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uscita.toStdString();
}

std::vector<QString> nomiFinestre()
{
    std::vector<QString> n;
    for (const auto& f : finestreRegistrate())
        n.push_back(f.nome);
    return n;
}

// The book the user cannot write: the one the writable run left, or the
// one before that run, whose base folder and work folder cannot be
// written, or whose base folder only cannot.
enum class Libro { Stesso, DiPrima, DiPrimaLavoroScrivibile };

// The window `nome` in a child of its own, on that book.
void unaFinestraInConsultazione(const QString& nome, Libro libro)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ::chmod(QFile::encodeName(tmp.path()).constData(), 0777);
    QMap<QString, QString> ambiente{{QString::fromLatin1(kFinestra), nome}};
    if (libro != Libro::Stesso)
        ambiente.insert(QString::fromLatin1(kLibroDiPrima), QStringLiteral("1"));
    if (libro == Libro::DiPrimaLavoroScrivibile)
        ambiente.insert(QString::fromLatin1(kLavoroScrivibile), QStringLiteral("1"));
    QString uscita;
    EXPECT_EQ(eseguiFiglio(QStringLiteral("FinestreInConsultazione.DISABLED_UnaFinestra"), ambiente, tmp.path(), &uscita),
              0)
        << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QStringLiteral("[  PASSED  ] 1 test"))) << uscita.toStdString();
}

const auto kNomeCaso = [](const ::testing::TestParamInfo<QString>& i) { return i.param.toStdString(); };

class FinestreInConsultazioneSuOgniFinestra : public ::testing::TestWithParam<QString> {};

TEST_P(FinestreInConsultazioneSuOgniFinestra, OpensWithNoMessageShowsItsRowsAndWritesNothing)
{
    unaFinestraInConsultazione(GetParam(), Libro::Stesso);
}

INSTANTIATE_TEST_SUITE_P(Consultazione, FinestreInConsultazioneSuOgniFinestra, ::testing::ValuesIn(nomiFinestre()),
                         kNomeCaso);

// The windows whose openings put the book right (rows added for a product
// that has none, a Null stored in its place, a work list filled), on the
// book as it was before: where it cannot be written they list every row
// they list once it is put right, with the figures the opening would have
// stored.
class FinestreInConsultazioneDaCompletare : public ::testing::TestWithParam<QString> {};

TEST_P(FinestreInConsultazioneDaCompletare, ShowWhatTheirOpeningWouldHaveStored)
{
    unaFinestraInConsultazione(GetParam(), Libro::DiPrima);
}

INSTANTIATE_TEST_SUITE_P(ConsultazioneDaCompletare, FinestreInConsultazioneDaCompletare,
                         ::testing::Values(QStringLiteral("GesPerformance"), QStringLiteral("GesIndici"),
                                           QStringLiteral("GesIndiciEsportazione"), QStringLiteral("AggTpMan"),
                                           QStringLiteral("EleMFee"), QStringLiteral("InsAzion"),
                                           QStringLiteral("InsAssis")),
                         kNomeCaso);

// The windows that fill a work table of a book file as they open, on the
// book as it was before, whose base folder cannot be written while its work
// folder, set elsewhere, can: there is no work file of the program's own,
// and they show their lists all the same.
class FinestreInConsultazioneConLavoroScrivibile : public ::testing::TestWithParam<QString> {};

TEST_P(FinestreInConsultazioneConLavoroScrivibile, OpensWithNoMessageShowsItsRowsAndWritesNothing)
{
    unaFinestraInConsultazione(GetParam(), Libro::DiPrimaLavoroScrivibile);
}

INSTANTIATE_TEST_SUITE_P(ConsultazioneLavoroScrivibile, FinestreInConsultazioneConLavoroScrivibile,
                         ::testing::Values(QStringLiteral("InsAzion"), QStringLiteral("InsAssis")), kNomeCaso);

} // namespace
} // namespace vestra::test
