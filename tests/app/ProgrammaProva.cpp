/*
 * Builds and takes down the running program that each interface test drives, and gives the tests
 * user-like ways to act on it. SetUp prepares a private environment, picks one of three books
 * (demo, empty or generated), starts the program on it and shows the main frame; TearDown undoes
 * the process-wide state. The helpers work on that frame through clicks and keys, so they need a
 * SetUp that succeeded. The date range SetUp leaves in the fixture is what suCliente later copies
 * into the shared session.
 */
#include "app/ProgrammaProva.h"

#include "agenda/ui/RegistraAgenda.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QTest>

#include "app/Collegamenti.h"
#include "app/Modali.h"
#include "book/Book.h"
#include "core/FineProgramma.h"
#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/db/Connessioni.h"
#include "core/startup/Avvio.h"
#include "core/startup/LibroVuoto.h"
#include "core/ui/MenuHooks.h"
#include "movements/ui/HooksMovimenti.h"
#include "personalisation/ui/CkPersCl.h"
#include "personalisation/ui/PersPort.h"
#include "platform/db/Database.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "vestra/BuildInfo.h"

namespace vestra::test {

namespace {
// The values fill the "?" marks in order. A failed statement returns from this function alone:
// SetUp goes on to its next line, but the failure is fatal, so googletest does not run the test
// body.
void esegui(const QString& sql, const QVariantList& valori = {})
{
    ASSERT_TRUE(db().exec(sql, valori)) << sql.toStdString() << ": " << db().lastError().toStdString();
}
} // namespace

void ProgrammaProva::SetUp()
{
    // Kept because the current directory belongs to the whole process; TearDown puts it back.
    m_cartellaCorrente = QDir::currentPath();
    m_env = std::make_unique<TestEnv>(QStringLiteral("DEMO"));
    ASSERT_TRUE(m_env->valid());
    if (m_schermoReale)
        ImpostaDimensioniSchermo(std::nullopt);
    // Only QSettings objects created after this call use the new path, so it comes before the
    // program starts.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_env->root() + QStringLiteral("registro"));
    impostaUscitaProcesso([](int) {});
    // The clock stands at an hour of the working day: what a window does
    // with "now" (the agenda's "OGGI" picks the current half hour among
    // 08:00 to 23:00) must not hang on when the tests run.
    fissaOggi(QDate(2025, 12, 31), QTime(10, 0));
    // The demo is looked at first, so it wins whatever m_conLibro says.
    if (m_libroDemo) {
#if defined(VESTRA_MKDEMO)
        // The demo is written for the day it is written on.
        fissaOggi(QDate::currentDate(), QTime(10, 0));
        m_env->removeIni();
        QProcess demo;
        // Merged, so that the failure message below, taken from readAll, also holds what the
        // writer sent to its error channel.
        demo.setProcessChannelMode(QProcess::MergedChannels);
        demo.start(QStringLiteral(VESTRA_MKDEMO), {m_env->root() + QStringLiteral("demo"), m_env->programDir()});
        // The limit is in milliseconds, four minutes. A writer that could not be started fails
        // here too.
        ASSERT_TRUE(demo.waitForFinished(240000)) << "the demo writer did not end";
        // The exit code means something only after a normal exit, hence both checks.
        ASSERT_TRUE(demo.exitStatus() == QProcess::NormalExit && demo.exitCode() == 0)
            << demo.readAll().toStdString();
        ASSERT_TRUE(m_env->start(QString()));
#else
        // Skipping returns from SetUp and the test body does not run, but TearDown still does,
        // with no frame made yet.
        GTEST_SKIP() << "built without the demo writer";
#endif
    } else if (!m_conLibro) {
        // The empty book of one's own, written as `vestra_mkdemo --empty`
        // writes it, and the program started on it as the user starts it.
        m_env->removeIni();
        LibroVuoto libro;
        libro.cartella = m_env->root() + QStringLiteral("libro/");
        libro.cartellaProgramma = m_env->programDir();
        libro.cartellaModuli = QStringLiteral(VESTRA_SOURCE_DIR "/reports/");
        QString errore;
        ASSERT_TRUE(ScriviLibroVuoto(libro, &errore)) << errore.toStdString();
        ASSERT_TRUE(m_env->start(QString()));
    } else {
        ASSERT_TRUE(m_env->start(QStringLiteral("ABC|9")));
    }
    ASSERT_TRUE(CreaDatabaseMancanti());

    // What the program's start wires.
    collegaFinestre();

    m_frame = std::make_unique<Startup>(m_env->avvio);
    ASSERT_TRUE(m_frame->Carica());
    // Enabled and emptied once the frame has loaded, so that a test finds only the messages of its
    // own actions.
    msgbox_script::enable();
    msgbox_script::clear();

    // The default range is the whole of 2025, ending on the day the clock is fixed at; the demo
    // and the generated book replace part or all of it.
    m_dataDa = static_cast<int>(dayNumber(QDate(2025, 1, 1)));
    m_dataA = static_cast<int>(dayNumber(QDate(2025, 12, 31)));
    if (m_libroDemo) {
        m_dataDa = static_cast<int>(dayNumber(QDate(oggi().year(), 1, 1)));
        m_dataA = static_cast<int>(dayNumber(oggi()));
    }
    // The rows added further down are for the generated book alone; the other two are shown as
    // they were written.
    if (!m_conLibro || m_libroDemo) {
        m_frame->show();
        QApplication::setActiveWindow(m_frame.get());
        QCoreApplication::processEvents();
        return;
    }
    const book::Dimensioni dim = book::Dimensioni::prova(static_cast<int>(dayNumber(QDate(2025, 12, 31))));
    QString errore;
    ASSERT_TRUE(book::genera(db(), dim, nullptr, &errore)) << errore.toStdString();
    const double oggiLibro = static_cast<double>(dim.fine);
    // Categories in their total classes with pie colours, default limits
    // per product, limits for the client, interventions.
    esegui(QStringLiteral(
        "UPDATE TabCategorie SET Totale = CASE Codice WHEN 'OBB' THEN '1' WHEN 'MON' THEN '1' WHEN 'AZI' THEN '2'"
        " WHEN 'BIL' THEN '2' ELSE '3' END, Colore = CASE Codice WHEN 'AZI' THEN '255' WHEN 'OBB' THEN '16711680'"
        " WHEN 'BIL' THEN '65280' WHEN 'MON' THEN '65535' ELSE '8421504' END,"
        " BuoniCattivi = CASE Codice WHEN 'MON' THEN '1' WHEN 'OBB' THEN '2' WHEN 'AZI' THEN '5' ELSE '4' END"));
    // Copies the codes TabProdotti holds at this moment, so the products must be in place before
    // it.
    esegui(QStringLiteral(
        "INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, PfVarInf,"
        " PfVarSup) SELECT Codice, -10, 20, 0, 60, 6, 15, 0, 0 FROM TabProdotti"));
    // The date is bound first and the client second, the reverse of the next insert. A client with
    // no matching row in Cointestatari adds nothing, and that is not an error.
    esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                          " PpPercAlcMin, PpPercAlcMax, PpPercRendim, PpPercVarian, PpData, PpOut)"
                          " SELECT CoCliente, CoMandato, -5, 8, 0, 40, 4, 6, ?, ' ' FROM Cointestatari"
                          " WHERE CoCliente = ? AND CoIntestato < 1"),
           {oggiLibro, kCliente});
    // The mandate is stored with its three leading spaces, and the two PpPercAlc columns are left
    // out, unlike in the rows above.
    esegui(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                          " PpPercRendim, PpPercVarian, PpData, PpOut) VALUES (?, '   z', -3, 6, 4, 6, ?, ' ')"),
           {kCliente, oggiLibro});
    esegui(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES"
                          " ('LET', 'LETTERA', 128), ('TEL', 'TELEFONARE', 255), ('VIS', 'VISITA', 32768)"));
    // The client gets two of the three interventions; 'LET' stays in the catalogue without being
    // his.
    esegui(QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (?, 'TEL', ' '),"
                          " (?, 'VIS', ' ')"),
           {kCliente, kCliente});
    // Taken from the book's own dimensions, so that the range ends where its data ends.
    m_dataA = dim.fine;

    m_frame->show();
    QApplication::setActiveWindow(m_frame.get());
    QCoreApplication::processEvents();
}

// The frame goes first, while the database and the hooks its windows may use are still there.
// Hooks, exit handler and current directory are global and would otherwise reach the next test.
void ProgrammaProva::TearDown()
{
    m_frame.reset();
    ChiudiDataBase();
    impostaUscitaProcesso(nullptr);
    menuHooks() = MenuHooks{};
    hooksMovimenti() = HooksMovimenti{};
    QDir::setCurrent(m_cartellaCorrente);
}

// Leaves by the menu as a user does, then repeats the end of SetUp on the same environment, so
// what the first run stored is there for the second. Pointers to the old frame are dead
// afterwards; frame() must be asked again.
void ProgrammaProva::riavvia()
{
    menu(m_frame.get(), {QStringLiteral("Uscita")});
    m_frame.reset();
    ChiudiDataBase();
    menuHooks() = MenuHooks{};
    hooksMovimenti() = HooksMovimenti{};
    ASSERT_TRUE(m_env->start(m_conLibro ? QStringLiteral("ABC|9") : QString()));
    ASSERT_TRUE(CreaDatabaseMancanti());
    collegaFinestre();
    m_frame = std::make_unique<Startup>(m_env->avvio);
    ASSERT_TRUE(m_frame->Carica());
    msgbox_script::enable();
    msgbox_script::clear();
    m_frame->show();
    QApplication::setActiveWindow(m_frame.get());
    QCoreApplication::processEvents();
}

void ProgrammaProva::riavviata(bool massimizzata)
{
    riavvia();
    // A failed assertion inside riavvia returns only from riavvia, so it has to be looked for here
    // before the frame is used.
    ASSERT_FALSE(HasFatalFailure());
    if (massimizzata) {
        // Polled, because a window manager may apply the maximized state some time after the
        // window is shown.
        ASSERT_TRUE(prova::finche([this] { return frame().isMaximized(); }));
    }
}

PersPort* ProgrammaProva::limitiDaFunzioni()
{
    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Imposta Cliente")});
    prova::finche([this] { return qobject_cast<PersPort*>(frame().finestraFunzione(4)) != nullptr; });
    auto* limiti = qobject_cast<PersPort*>(frame().finestraFunzione(4));
    // ADD_FAILURE rather than an assertion, since a fatal assertion cannot be used in a function
    // that returns a value. The caller gets null and must check it.
    if (!limiti)
        ADD_FAILURE() << "no limits window";
    return limiti;
}

// Follows a path of entries by mouse: {"Funzioni", "Controllo"} clicks the bar, then the entry in
// the menu that opened. The list needs at least one name; with just one, as {"Uscita"}, the click
// on the bar is all. Names are given without "&", so "Fine" finds "&Fine".
void ProgrammaProva::menu(QWidget* finestra, const QStringList& voci)
{
    const auto senzaSegni = [](QString t) { return t.remove(QLatin1Char('&')).trimmed(); };
    // The window's own bar, not that of a window inside it.
    QMenuBar* barra = finestra->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(barra, nullptr) << "no menu bar";
    QAction* voce = nullptr;
    for (QAction* a : barra->actions())
        if (senzaSegni(a->text()) == voci[0])
            voce = a;
    ASSERT_TRUE(voce && voce->isVisible()) << "no menu " << voci[0].toStdString();
    clic(barra, barra->actionGeometry(voce).center());
    for (int i = 1; i < voci.size(); ++i) {
        QMenu* m = voce->menu();
        // Shows that the previous click really opened the menu; without it a click could land on a
        // menu no user can see.
        ASSERT_TRUE(m && m->isVisible()) << voci[i - 1].toStdString() << " did not open";
        voce = nullptr;
        for (QAction* a : m->actions())
            if (senzaSegni(a->text()) == voci[i])
                voce = a;
        ASSERT_TRUE(voce && voce->isVisible() && voce->isEnabled()) << "no entry " << voci[i].toStdString();
        const QPoint punto = m->actionGeometry(voce).center();
        // The pointer moves onto the entry first, so that the menu makes it the current one as it
        // would under a real mouse.
        QTest::mouseMove(m, punto);
        clic(m, punto);
    }
}

void ProgrammaProva::apriSituazione(int cliente)
{
    menu(&frame(), {QStringLiteral("Funzioni"), QStringLiteral("Controllo")});
    auto* ck = qobject_cast<CkPersCl*>(frame().finestraFunzione(0));
    ASSERT_NE(ck, nullptr) << "no check";
    prova::scrivi(ck->Txt(1), QString::number(cliente));
    prova::tasto(ck->Txt(1), Qt::Key_Tab);
    // The box is checked once the focus has settled.
    prova::finche([ck, cliente] { return ck->clienteCorrente() == cliente; });
    // Asked for only after the wait above, so that the check has had time to take the client
    // typed. The wait's result is not tested here.
    menu(ck, {QStringLiteral("Varie..."), QStringLiteral("Situazione cliente")});
}

void ProgrammaProva::stampeInPdf()
{
    QString modello;
    // On failure the message shows what installaModelli left in modello.
    ASSERT_TRUE(m_env->installaModelli(&modello)) << modello.toStdString();
    report::print_script::clear();
    report::print_script::setCartella(m_env->root());
    report::print_script::setStampanti({QStringLiteral("Ufficio")}, QStringLiteral("Ufficio"));
    modificaImpostazioni().gsTipoStampa = QStringLiteral("D");
}

// Sets the session directly, without the check screen, for tests that open a window on a client.
// The code is not looked up, and the dates are those SetUp chose.
void ProgrammaProva::suCliente(int cliente)
{
    Sessione& s = sessione();
    s.glCliCodice = cliente;
    s.glDataDa = m_dataDa;
    s.glDataA = m_dataA;
}

} // namespace vestra::test
