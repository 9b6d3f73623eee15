// The update answer window: one layout per outcome, the list of updates,
// and "&AGGIORNA", which runs the updater only after its checksum matched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/Percorsi.h"
#include "core/ui/Aggiorna.h"
#include "core/UpdateServer.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "support/TestEnv.h"

using namespace vestra;
using vestra::test::UpdateServer;

namespace {

// The label is looked up at any depth by its object name, where the parentheses in names like
// "lbVersion(0)" are plain characters. The result is used unchecked, so the name must belong to an
// existing QLabel.
QString testo(Aggiorna& w, const QString& nome) { return w.findChild<QLabel*>(nome)->text(); }
// Asks whether the widget would show if w were shown. The layout test never shows its windows, so
// a plain isVisible() would be false for every widget.
bool visibile(Aggiorna& w, const QString& nome) { return w.findChild<QWidget*>(nome)->isVisibleTo(&w); }

// Builds a "new version" outcome with voci updates; 0 leaves the list empty. Tests that need
// another outcome overwrite single fields of the result.
EsitoVerifica esitoNuova(int voci)
{
    EsitoVerifica e;
    e.tipo = TipoEsito::Nuova;
    e.chiaveProgramma = QStringLiteral("VESTRA11PP");
    e.versioneInUso = QStringLiteral("14.02.27");
    e.versioneTrovata = QStringLiteral("14.3.0");
    e.sitoPrincipale = QStringLiteral("https://www.zorvi.example/");
    e.paginaSito = QStringLiteral("Novita.htm");
    // Counts from 1 so that an entry's number is also its label's index: entry 12 reads "voce 12"
    // in lbAgg(12). The address ends in the same date, which tells the links apart.
    for (int i = 1; i <= voci; ++i)
        e.elenco << VoceAggiornamento{QStringLiteral("%1/01/2026").arg(i), QStringLiteral("voce %1").arg(i),
                                      QStringLiteral("https://www.zorvi.example/%1/01/2026").arg(i)};
    return e;
}

TEST(UpdateWindow, LayoutPerOutcome)
{
    struct Caso {
        TipoEsito tipo;
        QString titolo;
        QString pannello;
        int altezza;   // twips; 0 = fitted to the list
    };
    // NonTrovata and Aggiornato share panel and height, so the title is what separates them here.
    // The leading blank in three of the titles is part of the comparison.
    const Caso casi[] = {
        {TipoEsito::Errore, QStringLiteral(" ERRORE IN CONNESSIONE"), QStringLiteral("Picture1(2)"), 3600},
        {TipoEsito::NonTrovata, QStringLiteral("NUOVA VERSIONE"), QStringLiteral("Picture1(1)"), 2800},
        {TipoEsito::Aggiornato, QStringLiteral(" IL PROGRAMMA E' AGGIORNATO"), QStringLiteral("Picture1(1)"), 2800},
        {TipoEsito::Nuova, QStringLiteral(" DISPONIBILE NUOVO AGGIORNAMENTO"), QStringLiteral("Picture1(0)"), 0},
    };
    for (const Caso& c : casi) {
        // Every case starts from an empty list and carries the error text, though only the Errore
        // layout is checked for showing it.
        EsitoVerifica e = esitoNuova(0);
        e.tipo = c.tipo;
        e.errore = QStringLiteral("INTERNET non connesso");
        if (c.tipo == TipoEsito::NonTrovata)
            e.versioneTrovata = QStringLiteral("Non trovata");
        Aggiorna w(e);
        EXPECT_EQ(w.windowTitle(), c.titolo);
        // Checks the hidden panels as well as the shown one: exactly one of the three may be
        // visible. Picture1(3) is left out and checked further down with the list.
        for (int i = 0; i < 3; ++i) {
            const QString p = QStringLiteral("Picture1(%1)").arg(i);
            EXPECT_EQ(visibile(w, p), p == c.pannello) << p.toStdString();
        }
        if (c.altezza) {
            EXPECT_EQ(w.height(), twipsToPx(c.altezza));
        }
        EXPECT_EQ(testo(w, QStringLiteral("lbExe")), QStringLiteral("VESTRA11PP"));
        EXPECT_EQ(testo(w, QStringLiteral("lbVersion(0)")), QStringLiteral("14.02.27"));
        if (c.tipo == TipoEsito::NonTrovata) {
            EXPECT_EQ(testo(w, QStringLiteral("lbMess(0)")), QStringLiteral("Errore in estrazione nuova versione"));
            EXPECT_EQ(testo(w, QStringLiteral("lbVersion(1)")), QStringLiteral("Non trovata"));
        }
        if (c.tipo == TipoEsito::Errore) {
            EXPECT_EQ(testo(w, QStringLiteral("lbMessErr")), QStringLiteral("INTERNET non connesso"));
        }
    }

    // The new version without updates: no list and no "&AGGIORNA"; with twelve, all listed.
    Aggiorna vuota(esitoNuova(0));
    // With no updates the list panel and cmdAggiorna(1) are hidden, while cmdAggiorna(0) must
    // remain.
    EXPECT_FALSE(visibile(vuota, QStringLiteral("Picture1(3)")));
    EXPECT_FALSE(visibile(vuota, QStringLiteral("cmdAggiorna(1)")));
    EXPECT_TRUE(visibile(vuota, QStringLiteral("cmdAggiorna(0)")));
    Aggiorna piena(esitoNuova(12));
    EXPECT_EQ(piena.vociElencate(), 12);
    EXPECT_EQ(testo(piena, QStringLiteral("lbAgg(12)")), QStringLiteral("voce 12"));
    EXPECT_TRUE(visibile(piena, QStringLiteral("cmdAggiorna(1)")));
    EXPECT_GT(piena.height(), vuota.height());
    // Items stack 20 twips apart.
    EXPECT_NEAR(piena.findChild<QLabel*>(QStringLiteral("lbAgg(2)"))->y() - piena.findChild<QLabel*>(QStringLiteral("lbAgg(1)"))->y(),
                twipsToPx(305), 1);
}

// Replaces what the button does outside the window (starting the updater, ending the program,
// opening an address) with recorders, and serves the updater from a local server. The tests can
// then press on without launching or closing anything.
class UpdaterButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.ok());
        ASSERT_TRUE(env.start());
        msgbox_script::clear();
        // Path and parameter are joined with '|' so that one comparison covers both.
        Aggiorna::impostaAvvioAggiornatore([this](QWidget*, const QString& percorso, const QString& parametro) {
            avviati << percorso + QLatin1Char('|') + parametro;
        });
        // Counts the calls instead of setting a flag, so that ending the program twice also fails
        // the check for exactly one.
        Aggiorna::impostaFineProgramma([this] { ++fine; });
        ImpostaApriIndirizzo([this](const QUrl& u) {
            aperti << u.toString();
            return true;
        });
        server.imposta(QStringLiteral("/Programmi/ZorviSWAgg.exe"), 200, programma);
    }
    void TearDown() override
    {
        // The hooks are static and their lambdas capture this fixture, so they must be emptied
        // before it is destroyed. The last call takes back the 0 or 1 a test case forced.
        Aggiorna::impostaAvvioAggiornatore({});
        Aggiorna::impostaFineProgramma({});
        ImpostaApriIndirizzo({});
        ImpostaAggiornatoreEseguibile(-1);
    }
    EsitoVerifica esito(const QString& sha)
    {
        EsitoVerifica e = esitoNuova(1);
        e.indirizzoAggiornatore = server.base() + QStringLiteral("/Programmi/ZorviSWAgg.exe");
        e.sha256Aggiornatore = sha;
        return e;
    }
    UpdateServer server;
    test::TestEnv env;
    const QByteArray programma = "MZ aggiornatore";
    // Computed from programma, which must stay declared above it because members are initialised
    // in declaration order.
    const QString giusto = QString::fromLatin1(QCryptographicHash::hash(programma, QCryptographicHash::Sha256).toHex());
    QStringList avviati;
    QStringList aperti;
    int fine = 0;
};

TEST_F(UpdaterButton, RunsOnlyAVerifiedUpdater)
{
    struct Caso {
        const char* nome;
        int eseguibile;
        bool shaGiusto;
        bool scaricabile;
        bool avviato;
        bool finito;
        bool messaggio;
        bool browser;
    };
    // Only a failed download leads to the browser, and it still ends the program. A wrong checksum
    // or a machine that cannot run the updater gives a message and leaves the program running.
    const Caso casi[] = {
        {"verified", 1, true, true, true, true, false, false},
        {"wrong checksum", 1, false, true, false, false, true, false},
        {"download fails", 1, true, false, false, true, false, true},
        {"cannot run here", 0, true, true, false, false, true, false},
    };
    for (const Caso& c : casi) {
        // The recorders belong to the fixture and outlive a case, so each one starts by emptying
        // them. A file from an earlier case must go too, or the check that nothing unchecked is
        // left would see it.
        avviati.clear();
        aperti.clear();
        fine = 0;
        msgbox_script::clear();
        QFile::remove(env.programDir() + kNomeAggiornatore);
        ImpostaAggiornatoreEseguibile(c.eseguibile);
        // The body is the same in both cases, so the 404 status alone makes the download fail.
        server.imposta(QStringLiteral("/Programmi/ZorviSWAgg.exe"), c.scaricabile ? 200 : 404, programma);
        // The server keeps counting over all cases, so "nothing is downloaded" is measured against
        // the count before this one.
        const auto richiestePrima = server.richieste().size();
        // The wrong checksum has 64 hex digits like a real SHA-256, so it is refused for its value
        // and not for its length.
        Aggiorna w(esito(c.shaGiusto ? giusto : QString(64, u'1')));
        w.aggiorna();
        EXPECT_EQ(!avviati.isEmpty(), c.avviato) << c.nome;
        EXPECT_EQ(fine == 1, c.finito) << c.nome;
        EXPECT_EQ(!msgbox_script::shownTexts().isEmpty(), c.messaggio) << c.nome;
        EXPECT_EQ(!aperti.isEmpty(), c.browser) << c.nome;
        if (c.avviato) {
            EXPECT_EQ(avviati.value(0), env.programDir() + kNomeAggiornatore + QStringLiteral("|VESTRA11PP"));
        }
        if (!c.shaGiusto) {
            EXPECT_FALSE(QFileInfo::exists(env.programDir() + kNomeAggiornatore)) << "nothing unchecked is left";
        }
        if (c.eseguibile == 0) {
            EXPECT_EQ(server.richieste().size(), richiestePrima) << "nothing is downloaded";
        }
    }
}

TEST_F(UpdaterButton, SiteAndUpdateLinks)
{
    // The site address is sitoPrincipale followed by paginaSito, and updates are numbered from 1.
    // Both addresses land in aperti in the order of the calls.
    Aggiorna w(esito(giusto));
    w.vaiAlSito();
    w.scaricaVoce(1);
    EXPECT_EQ(aperti, (QStringList{QStringLiteral("https://www.zorvi.example/Novita.htm"),
                                   QStringLiteral("https://www.zorvi.example/1/01/2026")}));
}

TEST_F(UpdaterButton, CheckFromTheMenuRestoresTheCaptionAndF2Closes)
{
    // Points the update check at the local server, whose page offers version 99.0.0 for this
    // program key.
    ScriviIni(percorsi().gsFileIni, QStringLiteral("AGGIORNA"), QStringLiteral("SERVER"), server.base());
    server.imposta(QStringLiteral("/Aggiornamenti/Versioni_Vestra.htm"), 200, "<P>VESTRA11PP=99.0.0#x.htm</P>");
    QWidget principale;
    principale.setWindowTitle(QStringLiteral("VESTRA"));
    principale.show();
    QApplication::setActiveWindow(&principale);
    QString titoloDurante, titoloRisposta;
    bool chiusa = false;
    // The answer window appears after the reads: look for it until it is there.
    QTimer sonda;
    // Runs inside Mu_newexe, which does not return while the answer window is open. Until that
    // window is the active modal one the cast gives null, and the next tick looks again.
    QObject::connect(&sonda, &QTimer::timeout, [&] {
        auto* w = qobject_cast<Aggiorna*>(QApplication::activeModalWidget());
        if (!w)
            return;
        // Stopped first, so that no later tick sends F2 a second time.
        sonda.stop();
        titoloDurante = principale.windowTitle();
        titoloRisposta = w->windowTitle();
        QTest::keyClick(w, Qt::Key_F2);
        chiusa = !w->isVisible();
        // If F2 did not close the window, it is closed here so that Mu_newexe can return and the
        // test fails instead of hanging.
        if (!chiusa)
            w->reject();
    });
    // Must start before Mu_newexe, since nothing after that call runs until the window is closed.
    sonda.start(10);
    Mu_newexe();
    EXPECT_EQ(titoloDurante, QStringLiteral("Ricerca aggiornamenti di  'VESTRA11PP'  in corso ..."));
    EXPECT_EQ(titoloRisposta, QStringLiteral(" DISPONIBILE NUOVO AGGIORNAMENTO"));
    EXPECT_TRUE(chiusa);
    EXPECT_EQ(principale.windowTitle(), QStringLiteral("VESTRA"));
    EXPECT_EQ(glEsitoAggiornamento(), 0);
}

} // namespace
