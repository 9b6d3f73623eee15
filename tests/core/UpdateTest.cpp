// The update check against canned pages served on 127.0.0.1, the page
// parse, the version comparison and the checked download of the updater.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QTemporaryDir>

#include "core/ui/Aggiorna.h"
#include "core/update/Aggiornamenti.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "core/UpdateServer.h"

using namespace vestra;
using vestra::test::UpdateServer;

namespace {

// The two pages in the order the check asks for them: kPrimo under the SERVER address, then
// kSecondo under the ZORVI address. The tests set ZORVI to base() plus "/sito", which is why
// kSecondo starts with that folder.
const QString kPrimo = QStringLiteral("/Aggiornamenti/Versioni_Vestra.htm");
const QString kSecondo = QStringLiteral("/sito/Aggiornamenti/Versioni.htm");

// The closing </P> matters: the parser takes it as the end of a line and drops a version or update
// line that lacks it.
QByteArray riga(const QString& s) { return ("<P>" + s + "</P>\r\n").toUtf8(); }

// Builds n update lines in the form key:date#version#title#text. For i = 3 the line is
// "VESTRA11PP:03/01/2026#14.3.3#Titolo 3#Testo 3". The day is i itself, so n above 31 would give
// dates that do not exist.
QByteArray aggiornamenti(int n)
{
    QByteArray b;
    for (int i = 1; i <= n; ++i)
        b += riga(QStringLiteral("VESTRA11PP:%1/01/2026#14.3.%2#Titolo %2#Testo %2").arg(i, 2, 10, QLatin1Char('0')).arg(i));
    return b;
}

// One canned answer for the server. A case that leaves out kPrimo or kSecondo makes that address
// answer 404, which is how the cases let a read fail.
struct Pagina {
    QString percorso;
    int stato;
    QByteArray corpo;
    bool muto = false;
};

struct Caso {
    // Becomes part of the gtest name, so it must be unique in the suite and hold no spaces or
    // dashes.
    const char* nome;
    std::vector<Pagina> pagine;
    TipoEsito tipo;
    int codice;                 // expected result code (for errors: 0 = any error number)
    // The version as the page spells it, not padded: "14.2.9" stays "14.2.9". It is "Non trovata"
    // when no valid version line exists, and empty for errors.
    QString versioneTrovata;
    QStringList elenco;         // captions of the listed updates
    QStringList segni = {};     // "key=value" seen marks of operator OP
    QStringList richieste = {}; // expected requests, when checked
};

class UpdateCheck : public ::testing::TestWithParam<Caso> {};

// Runs one Caso from end to end: canned pages, a temporary ini file that points both addresses at
// the local server, then one call of VerificaAggiornamenti whose result is compared field by
// field.
TEST_P(UpdateCheck, Outcome)
{
    const Caso& c = GetParam();
    UpdateServer server;
    ASSERT_TRUE(server.ok());
    for (const Pagina& p : c.pagine)
        server.imposta(p.percorso, p.stato, p.corpo, p.muto);
    // The limit is set outside the parameters, so it outlives the call. It is put back to 0 right
    // after the check, before the expectations, so that 700 does not carry over to later tests.
    ImpostaTempoMassimoLettura(700);

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Vestra11PP.ini"));
    ScriviIni(ini, QStringLiteral("AGGIORNA"), QStringLiteral("SERVER"), server.base());
    ScriviIni(ini, QStringLiteral("AGGIORNA"), QStringLiteral("ZORVI"), server.base() + QStringLiteral("/sito"));
    // Splits at the first equals sign: "OP+12/01/2026=13/01/2026" gives the key "OP+12/01/2026"
    // and the value "13/01/2026".
    for (const QString& s : c.segni)
        ScriviIni(ini, QStringLiteral("AGGIORNAMENTI"), s.section(u'=', 0, 0), s.section(u'=', 1));

    ParametriVerifica p;
    p.chiaveProgramma = QStringLiteral("VESTRA11PP");
    p.versioneInUso = {14, 2, 27};
    p.fileIni = ini;
    p.operatore = QStringLiteral("OP");
    const EsitoVerifica e = VerificaAggiornamenti(p);
    ImpostaTempoMassimoLettura(0);

    EXPECT_EQ(e.tipo, c.tipo);
    // An error code must differ from 0 and -1, because the table uses 0 for a new version and -1
    // for both up to date and not found. A caller that sees just the number could not tell them
    // apart otherwise.
    if (c.tipo == TipoEsito::Errore) {
        EXPECT_NE(e.codice, 0);
        EXPECT_NE(e.codice, -1);
        if (c.codice) {
            EXPECT_EQ(e.codice, c.codice);
        }
        EXPECT_FALSE(e.errore.isEmpty());
    } else {
        EXPECT_EQ(e.codice, c.codice);
    }
    // The outcome is also published through a global, which must agree with the returned value.
    EXPECT_EQ(glEsitoAggiornamento(), e.codice);
    EXPECT_EQ(e.versioneInUso, QStringLiteral("14.02.27"));
    EXPECT_EQ(e.versioneTrovata, c.versioneTrovata);
    QStringList elenco;
    for (const VoceAggiornamento& v : e.elenco)
        elenco << v.didascalia;
    // Compares order as well as content, so the captions have to come out in page order.
    EXPECT_EQ(elenco, c.elenco);
    // An empty list means "not checked", so a Caso cannot state that no request was made.
    if (!c.richieste.isEmpty()) {
        EXPECT_EQ(server.richieste(), c.richieste);
    }
}

// The found version comes from the line with the equals sign, here 14.3.0, even though the update
// lines below it go up to 14.3.2. The three dates are the ones the seen marks in SeenMarksFiltered
// refer to.
const QByteArray kNuova = riga("VESTRA11PP=14.3.0#Novita.htm") + riga("VESTRA11PP:10/01/2026#14.3.0#Nuovo#Mandati")
                          + riga("VESTRA11PP:12/01/2026#14.3.1#Correzione#Stampe")
                          + riga("VESTRA11PP:20/01/2026#14.3.2#Altro#Prezzi");

// The version in use is 14.2.27 throughout. NumbersNotText and OlderOnPage need a numeric
// comparison: as text, 14.10.0 would sort below it and 14.2.9 above it. A first page without the
// key sends the check to the second address, whose failure then decides the result. The 500 page
// holds a version line that must not be believed. In SeenMarksFiltered the mark of ALTRO hides
// nothing from OP. In MalformedUpdateLines the line with just a date is still listed, with empty
// parts, while the last one lacks its </P> and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Pages, UpdateCheck,
    ::testing::Values(
        Caso{"HttpNotFoundBoth", {}, TipoEsito::Errore, 404, QString(), {}, {}, {kPrimo, kSecondo}},
        Caso{"ErrorPageWithStatus500",
             {{kSecondo, 500, "<html>Errore interno VESTRA11PP=99.0.0#x</P></html>"}},
             TipoEsito::Errore, 500, QString(), {}},
        Caso{"FirstLacksKeySecondUnreachable",
             {{kPrimo, 200, "<html>altro</html>"}, {kSecondo, 404, ""}},
             TipoEsito::Errore, 404, QString(), {}},
        Caso{"SecondTimesOut", {{kSecondo, 200, kNuova, true}}, TipoEsito::Errore, 0, QString(), {}},
        Caso{"VersionLineMissing", {{kSecondo, 200, "<html>pagina senza versione</html>"}}, TipoEsito::NonTrovata,
             -1, QStringLiteral("Non trovata"), {}},
        Caso{"VersionLineWithoutEnd", {{kPrimo, 200, "VESTRA11PP=14.9.0#x.htm"}, {kSecondo, 200, "VESTRA11PP=14.9.0"}},
             TipoEsito::NonTrovata, -1, QStringLiteral("Non trovata"), {}},
        Caso{"VersionNotNumeric", {{kPrimo, 200, riga("VESTRA11PP=14.x.0#x.htm")}}, TipoEsito::NonTrovata, -1,
             QStringLiteral("Non trovata"), {}},
        Caso{"VersionTwoParts", {{kPrimo, 200, riga("VESTRA11PP=15.0")}}, TipoEsito::NonTrovata, -1,
             QStringLiteral("Non trovata"), {}},
        Caso{"UpToDateWithLeadingZeros", {{kPrimo, 200, riga("VESTRA11PP=14.02.27#x.htm")}}, TipoEsito::Aggiornato,
             -1, QStringLiteral("14.02.27"), {}, {}, {kPrimo}},
        Caso{"OlderOnPage", {{kPrimo, 200, riga("VESTRA11PP=14.2.9#x.htm")}}, TipoEsito::Aggiornato, -1,
             QStringLiteral("14.2.9"), {}},
        Caso{"NumbersNotText", {{kPrimo, 200, riga("VESTRA11PP=14.10.0#x.htm")}}, TipoEsito::Nuova, 0,
             QStringLiteral("14.10.0"), {}},
        Caso{"FirstFailsSecondValid", {{kSecondo, 200, kNuova}}, TipoEsito::Nuova, 0, QStringLiteral("14.3.0"),
             {"Nuovo - Mandati (14.3.0)", "Correzione - Stampe (14.3.1)", "Altro - Prezzi (14.3.2)"}},
        Caso{"SeenMarksFiltered", {{kPrimo, 200, kNuova}}, TipoEsito::Nuova, 0, QStringLiteral("14.3.0"),
             // same day still listed (+0.99), the next day hides it, a day number hides too
             {"Nuovo - Mandati (14.3.0)"},
             {"OP+10/01/2026=10/01/2026", "OP+12/01/2026=13/01/2026", "OP+20/01/2026=46043",
              "ALTRO+10/01/2026=31/12/2099"}},
        Caso{"TwelveUpdates", {{kPrimo, 200, riga("VESTRA11PP=15.0.0#x.htm") + aggiornamenti(12)}}, TipoEsito::Nuova,
             0, QStringLiteral("15.0.0"),
             [] {
                 QStringList l;
                 // Going past nine shows up a list sorted as text, where 10 would come before 2.
                 for (int i = 1; i <= 12; ++i)
                     l << QStringLiteral("Titolo %1 - Testo %1 (14.3.%1)").arg(i);
                 return l;
             }()},
        Caso{"MalformedUpdateLines",
             {{kPrimo, 200,
               riga("VESTRA11PP=15.0.0") + riga("VESTRA11PP:01/02/2026") + "VESTRA11PP:02/02/2026#a#b#c"}},
             TipoEsito::Nuova, 0, QStringLiteral("15.0.0"), {" -  ()"}}),
    [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

// Plain http to a host other than this machine must end as an error that names https.
TEST(UpdateAddress, PlainHttpElsewhereIsRefusedWithoutTraffic)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("x.ini"));
    ScriviIni(ini, QStringLiteral("AGGIORNA"), QStringLiteral("SERVER"), QStringLiteral("http://www.zorvi.example"));
    ParametriVerifica p;
    p.chiaveProgramma = QStringLiteral("VESTRA11PP");
    p.versioneInUso = {14, 2, 27};
    p.fileIni = ini;
    const EsitoVerifica e = VerificaAggiornamenti(p);
    EXPECT_EQ(e.tipo, TipoEsito::Errore);
    EXPECT_TRUE(e.errore.contains(QStringLiteral("https")));

    struct A { const char* url; bool ok; };
    for (const A& a : {A{"https://www.zorvi.example/x", true}, A{"http://127.0.0.1:8080/x", true},
                       A{"http://localhost/x", true}, A{"http://[::1]/x", true}, A{"http://www.zorvi.example/x", false},
                       A{"ftp://127.0.0.1/x", false}, A{"file:///etc/passwd", false}, A{"http://10.0.0.1/x", false}})
        EXPECT_EQ(IndirizzoAmmesso(QUrl(QString::fromLatin1(a.url))), a.ok) << a.url;
}

TEST(UpdatePage, KeysVersionsAndAddresses)
{
    // Spaces and the .exe ending are removed and the rest is put in upper case, which gives the
    // key searched for in the pages.
    EXPECT_EQ(ChiaveProgramma(QStringLiteral(" Vestra11PP.exe ")), QStringLiteral("VESTRA11PP"));
    // Names that begin with VESTRA share one page key, in the spelling seen in kPrimo; another
    // name is kept as it is.
    EXPECT_EQ(ChiavePagina(QStringLiteral("VESTRA11PP")), QStringLiteral("Vestra"));
    EXPECT_EQ(ChiavePagina(QStringLiteral("VESTRAX")), QStringLiteral("Vestra"));
    EXPECT_EQ(ChiavePagina(QStringLiteral("ALTRO")), QStringLiteral("ALTRO"));
    EXPECT_EQ(TestoVersione({14, 2, 27}), QStringLiteral("14.02.27"));
    // Leading zeros do not count, so "02" reads as 2. Fewer than three parts, an empty part or a
    // sign gives an empty list, which stands for "no valid version".
    EXPECT_EQ(NumeriVersione(QStringLiteral("14.02.27")), (QList<int>{14, 2, 27}));
    EXPECT_TRUE(NumeriVersione(QStringLiteral("14.2")).isEmpty());
    EXPECT_TRUE(NumeriVersione(QStringLiteral("14..2")).isEmpty());
    EXPECT_TRUE(NumeriVersione(QStringLiteral("-1.2.3")).isEmpty());
    EXPECT_LT(ConfrontaVersioni({14, 9, 0}, {14, 10, 0}), 0);
    EXPECT_EQ(ConfrontaVersioni({14, 2, 27}, {14, 2, 27, 0}), 0);
    EXPECT_GT(ConfrontaVersioni({14, 2, 27, 1}, {14, 2, 27}), 0);
    // https is added when the address has no scheme; an existing http is kept and left for
    // IndirizzoAmmesso to judge.
    EXPECT_EQ(ConSchema(QStringLiteral("www.zorvi.example/")), QStringLiteral("https://www.zorvi.example/"));
    EXPECT_EQ(ConSchema(QStringLiteral("http://127.0.0.1:1/")), QStringLiteral("http://127.0.0.1:1/"));

    // Both lines carry a field too many, which must be ignored. The update fields v, t and d
    // become the caption "t - d (v)", and the address is the base followed by the date field. The
    // checksum is given in capitals and must come back in lower case.
    const PaginaVersioni pg = AnalizzaPagina(
        QStringLiteral("<P>VESTRA11PP=14.3.0#pag/Novita.htm#extra</P><P>VESTRA11PP:05/01/2026#v#t#d#x</P>"
                       "<P>ZORVISWAGG-SHA256=") + QString(64, u'A') + QStringLiteral("</P>"),
        QStringLiteral("VESTRA11PP"), QStringLiteral("https://h/s/"));
    EXPECT_TRUE(pg.versioneTrovata);
    EXPECT_EQ(pg.paginaSito, QStringLiteral("pag/Novita.htm"));
    ASSERT_EQ(pg.aggiornamenti.size(), 1);
    EXPECT_EQ(pg.aggiornamenti[0].didascalia, QStringLiteral("t - d (v)"));
    EXPECT_EQ(pg.aggiornamenti[0].indirizzo, QStringLiteral("https://h/s/05/01/2026"));
    EXPECT_EQ(pg.sha256Aggiornatore, QString(64, u'a'));
    // a short checksum is no checksum
    EXPECT_TRUE(AnalizzaPagina(QStringLiteral("ZORVISWAGG-SHA256=abc</P>"), QStringLiteral("K"), QString())
                    .sha256Aggiornatore.isEmpty());
}

// Pages of many markers are read in one pass: every marker must not copy or
// search the rest of the page again. The bound only catches a blow-up.
TEST(UpdatePage, ManyMarkersParseInOnePass)
{
    const QString chiave = QStringLiteral("VESTRA11PP");
    QElapsedTimer orologio;
    orologio.start();

    // 30,000 bare markers and one end of line: one update line that runs to it.
    QString marche;
    for (int i = 0; i < 30000; ++i)
        marche += chiave + QLatin1Char(':');
    const PaginaVersioni a = AnalizzaPagina(marche + QStringLiteral("</P>"), chiave, QStringLiteral("https://h/"));
    EXPECT_FALSE(a.versioneTrovata);
    ASSERT_EQ(a.aggiornamenti.size(), 1);
    // The first marker opens the line and the other 29,999 are plain text in it. With no #
    // present, the whole rest is the date field: 29,999 times 11 characters, the key plus its
    // colon.
    EXPECT_EQ(a.aggiornamenti[0].data.size(), 29999 * (chiave.size() + 1));
    // Without any end of line there is no update line at all.
    EXPECT_TRUE(AnalizzaPagina(marche, chiave, QString()).aggiornamenti.isEmpty());

    // 30,000 well-formed lines: all of them, in page order.
    QString righe = QStringLiteral("<P>VESTRA11PP=15.0.0#x.htm</P>\r\n");
    for (int i = 0; i < 30000; ++i)
        righe += QStringLiteral("<P>VESTRA11PP:%1#v%1#t%1#d%1</P>\r\n").arg(i);
    const PaginaVersioni b = AnalizzaPagina(righe, chiave, QStringLiteral("https://h/"));
    EXPECT_TRUE(b.versioneTrovata);
    ASSERT_EQ(b.aggiornamenti.size(), 30000);
    EXPECT_EQ(b.aggiornamenti[29999].didascalia, QStringLiteral("t29999 - d29999 (v29999)"));
    EXPECT_EQ(b.aggiornamenti[29999].indirizzo, QStringLiteral("https://h/29999"));

    // Markers, each line missing its end but one, far away.
    QString lunghe;
    for (int i = 0; i < 30000; ++i)
        lunghe += QStringLiteral("VESTRA11PP:1#2#3#4 ");
    // The single </P> lies behind 200,000 further characters. The first marker's line runs up to
    // it and swallows the later markers, so one update remains, with "1" as its date. A parser
    // that looked for the end again from each marker would cross this stretch 30,000 times.
    lunghe += QString(200000, u'x') + QStringLiteral("</P>");
    const PaginaVersioni c = AnalizzaPagina(lunghe, chiave, QString());
    ASSERT_EQ(c.aggiornamenti.size(), 1);
    EXPECT_EQ(c.aggiornamenti[0].data, QStringLiteral("1"));

    // The clock covers the building of the strings and the four parses together.
    EXPECT_LT(orologio.elapsed(), 5000);
}

// One time limit for the whole check: a server that drips its pages a byte
// at a time cannot make each of the two reads take the full limit.
TEST(UpdateCheckTime, OneDeadlineForBothReads)
{
    UpdateServer server;
    ASSERT_TRUE(server.ok());
    const QByteArray pagina = riga("VESTRA11PP=15.0.0#x.htm") + aggiornamenti(3);
    // 413 bytes at one per 50 ms need over 20 s, so the first read alone uses up the 2 s limit.
    server.impostaGoccia(kPrimo, "<html>" + QByteArray(400, ' ') + "</html>");
    // This page would report a new version if it were read in full. At about 40 bytes in 2 s it
    // cannot finish either, so a fresh limit for the second read would also end in a timeout, and
    // the elapsed time is what tells the two apart.
    server.impostaGoccia(kSecondo, pagina);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Vestra11PP.ini"));
    ScriviIni(ini, QStringLiteral("AGGIORNA"), QStringLiteral("SERVER"), server.base());
    ScriviIni(ini, QStringLiteral("AGGIORNA"), QStringLiteral("ZORVI"), server.base() + QStringLiteral("/sito"));
    ParametriVerifica p;
    p.chiaveProgramma = QStringLiteral("VESTRA11PP");
    p.versioneInUso = {14, 2, 27};
    p.fileIni = ini;

    ImpostaTempoMassimoLettura(2000);
    QElapsedTimer orologio;
    orologio.start();
    const EsitoVerifica e = VerificaAggiornamenti(p);
    // Taken straight after the check, so that nothing else counts towards the time.
    const qint64 trascorsi = orologio.elapsed();
    ImpostaTempoMassimoLettura(0);

    EXPECT_EQ(e.tipo, TipoEsito::Errore);
    // With no HTTP status to report, the code is Qt's own network error number.
    EXPECT_EQ(e.codice, int(QNetworkReply::TimeoutError));
    EXPECT_FALSE(e.errore.isEmpty());
    // Two limits back to back would take 4 s; one limit takes 2 s.
    EXPECT_GE(trascorsi, 1900);
    // The upper bound leaves 1.5 s for a slow machine and still lies below the 4 s of two limits.
    // The lower bound of 1900 allows for a timer that fires slightly early.
    EXPECT_LT(trascorsi, 3500);
}

// Gives a blank address, a plain http one in capitals and a valid https one. Neither of the first
// two may reach the opener, and together they raise a single message.
TEST(UpdateDownload, ScaricaFileChecksTheAddress)
{
    msgbox_script::clear();
    QList<QUrl> aperti;
    // Stands in for the real opener, so no browser starts. The lambda holds a reference to the
    // local list, so it must be taken out again before the test returns.
    ImpostaApriIndirizzo([&](const QUrl& u) {
        aperti << u;
        return true;
    });
    ScaricaFileConAvviso(QStringLiteral("   "));
    ScaricaFileConAvviso(QStringLiteral("HTTP://www.zorvi.example/a"));
    ScaricaFileConAvviso(QStringLiteral("https://www.zorvi.example/a"));
    ImpostaApriIndirizzo({});
    EXPECT_EQ(msgbox_script::shownTexts(), QStringList{QStringLiteral("indirizzo errato")});
    EXPECT_EQ(aperti, QList<QUrl>{QUrl(QStringLiteral("https://www.zorvi.example/a"))});
}

// The steps build on each other through the file at percorso: absent after the wrong checksum,
// then an old file, then the right one, which the last call reuses. Changing their order changes
// what they prove.
TEST(UpdateDownload, UpdaterRunsOnlyWithThePublishedChecksum)
{
    UpdateServer server;
    ASSERT_TRUE(server.ok());
    const QByteArray programma = "MZ finto aggiornatore";
    // toHex gives lower case, the same form that Sha256File is expected to return.
    const QString giusto = QString::fromLatin1(QCryptographicHash::hash(programma, QCryptographicHash::Sha256).toHex());
    server.imposta(QStringLiteral("/Programmi/ZorviSWAgg.exe"), 200, programma);
    server.imposta(QStringLiteral("/Programmi/manca.exe"), 404, "");
    const QString url = server.base() + QStringLiteral("/Programmi/ZorviSWAgg.exe");
    QTemporaryDir dir;
    const QString percorso = dir.filePath(kNomeAggiornatore);

    // A wrong checksum: nothing is left where the updater would run from.
    EXPECT_EQ(PreparaAggiornatore(url, percorso, QString(64, u'0')), EsitoAggiornatore::ChecksumErrato);
    EXPECT_FALSE(QFileInfo::exists(percorso));
    // No checksum on the page: no download at all.
    const auto prima = server.richieste().size();
    EXPECT_EQ(PreparaAggiornatore(url, percorso, QString()), EsitoAggiornatore::SenzaChecksum);
    // The unchanged request count is the proof that the server was not contacted.
    EXPECT_EQ(server.richieste().size(), prima);
    // A file already there that is not the published one is replaced.
    {
        // The inner block closes the file, so its content is on disk and no handle is open when
        // PreparaAggiornatore replaces it.
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vecchio");
    }
    // The checksum is passed in capitals to show that the comparison ignores case.
    EXPECT_EQ(PreparaAggiornatore(url, percorso, giusto.toUpper()), EsitoAggiornatore::Pronto);
    EXPECT_EQ(Sha256File(percorso), giusto);
    // The right file already there is reused without a download.
    const auto dopo = server.richieste().size();
    EXPECT_EQ(PreparaAggiornatore(url, percorso, giusto), EsitoAggiornatore::Pronto);
    // Pronto alone would not show the reuse, as a new download gives the same result; the request
    // count does.
    EXPECT_EQ(server.richieste().size(), dopo);
    // Failures.
    EXPECT_EQ(PreparaAggiornatore(server.base() + QStringLiteral("/Programmi/manca.exe"), dir.filePath("b.exe"), giusto),
              EsitoAggiornatore::DownloadFallito);
    // A refused address has its own result, distinct from a download that was tried and failed.
    EXPECT_EQ(PreparaAggiornatore(QStringLiteral("http://www.zorvi.example/x.exe"), dir.filePath("c.exe"), giusto),
              EsitoAggiornatore::IndirizzoNonAmmesso);
    EXPECT_TRUE(ScaricaFileDaUrl(url, dir.filePath("copia.bin")));
    // A 404 must return false and leave no file behind, so a caller cannot mistake an error page
    // for the download.
    EXPECT_FALSE(ScaricaFileDaUrl(server.base() + QStringLiteral("/Programmi/manca.exe"), dir.filePath("no.bin")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no.bin")));
}

} // namespace
