#pragma once
// The online update check without its window: where the version pages are,
// how they are read, what a page says and whether the running program is
// behind it; and the download of the updater, which runs only when its
// SHA-256 is the one the page publishes.
//
// The version page is plain text (an HTML page read as text). Markers,
// compared with case, where KEY is the program key (VESTRA11PP):
//   KEY=14.3.0#Novita.htm</P>          version line: version # site page
//   KEY:15/01/2026#14.3.0#Titolo#Testo</P>
//                                       update line: date # f1 # f2 # f3,
//                                       shown as "f2 - f3 (f1)"
//   ZORVISWAGG-SHA256=<64 hex digits></P>
//                                       SHA-256 of the updater program
// Only the first version line counts; update lines are taken in page order,
// any number of them; an update line ends at the first "</P>" after its
// marker, and a marker before that end belongs to its text. A line without
// its closing "</P>", a version with fewer than three numeric parts, a
// missing or malformed checksum are tolerated: they give "version not
// found", the end of the list, "no checksum" respectively, never a crash.
//
// Addresses. The maker's update host is the setting AGGIORNA/SERVER of the
// local settings file (default kServerAggiornamenti). Host settings may carry
// their scheme; without one "https://" is used. Every read of the check
// goes to an https address, or to a plain-http address of this computer
// (127.0.0.1, ::1, localhost); anything else is refused, because the page
// decides which updater may run.
#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace vestra {

// The maker's update host, used when AGGIORNA/SERVER is blank.
inline const QString kServerAggiornamenti = QStringLiteral("www.zorvi.example");
// The updater program and the marker of its checksum on the page.
inline const QString kNomeAggiornatore = QStringLiteral("ZorviSWAgg.exe");
inline const QString kMarcaSha256Aggiornatore = QStringLiteral("ZORVISWAGG-SHA256=");

// ---- Keys and versions -----------------------------------------------------
// The program file name without its extension, trimmed and upper-cased
// ("Vestra11PP.exe" -> "VESTRA11PP").
QString ChiaveProgramma(const QString& nomeFile);
// "Vestra" when the key begins with "VESTRA", else the key itself.
QString ChiavePagina(const QString& chiaveProgramma);
// The running program's version: major, minor, revision of the build.
QList<int> VersioneInUso();
// Major, minor and revision with two digits each, joined by "." (14.02.27).
QString TestoVersione(const QList<int>& v);
// "14.02.27" -> {14, 2, 27}: three or four whole numbers separated by ".";
// an empty list for anything else.
QList<int> NumeriVersione(const QString& testo);
// Compares versions number by number (a missing part counts as 0):
// negative, 0 or positive.
int ConfrontaVersioni(const QList<int>& a, const QList<int>& b);

// ---- The page -----------------------------------------------------------------
struct VoceAggiornamento {
    QString data;         // field 0 as written (also the key of the seen mark)
    QString didascalia;   // field 2 + " - " + field 3 + " (" + field 1 + ")"
    QString indirizzo;    // download address: site + field 0
};

struct PaginaVersioni {
    bool versioneTrovata = false;   // a well-formed version line
    QString versioneTesto;          // field 0 as written
    QList<int> versione;            // its numbers
    QString paginaSito;             // field 1
    QList<VoceAggiornamento> aggiornamenti;   // every update line, page order
    QString sha256Aggiornatore;     // lower-case hex, or "" when absent or malformed
};
// sito: the address that update lines are relative to.
PaginaVersioni AnalizzaPagina(const QString& testo, const QString& chiaveProgramma, const QString& sito);

// ---- Reading ------------------------------------------------------------------
// Time allowed to one read, and to the whole check with its two page reads
// together (milliseconds); tests shorten it.
int TempoMassimoLettura();
void ImpostaTempoMassimoLettura(int ms);   // <= 0: back to the default

// Whether an address may be used by the check: https, or http to this computer.
bool IndirizzoAmmesso(const QUrl& url);
// A host setting as an address: the scheme kept when given, else "https://".
QString ConSchema(const QString& host);

struct Lettura {
    int codice = 0;       // 0 read; else an error number (the HTTP status when not 200)
    QString errore;       // description of the failure
    QByteArray dati;
    QString testo;        // the data as text (UTF-8, else Windows-1252)
};
// GET with a time limit; only status 200 counts as read. Waits in a local
// event loop that does not deliver user input. maxByte bounds the answer.
Lettura LeggiIndirizzo(const QUrl& url, qint64 maxByte = 4 * 1024 * 1024);
// The same within a deadline shared with other reads: an expired one gives
// the time-out error without any traffic.
Lettura LeggiIndirizzo(const QUrl& url, qint64 maxByte, const QDeadlineTimer& scadenza);

// Writes the resource at the address into the file (replaced only after a
// complete download). False on every failure.
bool ScaricaFileDaUrl(const QString& indirizzo, const QString& file);

// Opens an address with the system's browser; tests replace the opener.
bool ApriIndirizzo(const QUrl& url);
void ImpostaApriIndirizzo(std::function<bool(const QUrl&)> apri);   // empty: the system's

// Hands an address to the system's own download (the browser): a blank
// address does nothing; one that does not begin with "http://" or "https://"
// (case-sensitive) is refused (the window says "indirizzo errato").
enum class EsitoScaricaFile { Vuoto, IndirizzoErrato, Aperto };
EsitoScaricaFile ScaricaFile(const QString& indirizzo);
// Reads of the check always go to the network (no cache is ever used), so
// there is no cached copy to purge; kept as the one place that would do it.
void CancellaCacheUrl(const QString& testo);

// ---- The check ------------------------------------------------------------------
enum class TipoEsito { Errore, NonTrovata, Aggiornato, Nuova };

struct EsitoVerifica {
    TipoEsito tipo = TipoEsito::Errore;
    int codice = 0;                 // 0 new version; -1 up to date or not found; else the error
    QString errore;                 // text of the failed read
    QString chiaveProgramma;
    QString versioneInUso;          // "14.02.27"
    QString versioneTrovata;        // as written in the page; "Non trovata"; or ""
    QString sitoPrincipale;         // the maker's update host as an address, with "/"
    QString sito;                   // ZORVI address, set when the second address was used
    QString paginaSito;
    QList<VoceAggiornamento> elenco;   // updates newer than their seen mark
    QString sha256Aggiornatore;
    QString indirizzoAggiornatore;
};

struct ParametriVerifica {
    QString chiaveProgramma;        // VESTRA11PP
    QList<int> versioneInUso;       // {14, 2, 27}
    QString fileIni;                // local settings file
    QString operatore;              // seen marks are per operator
};
// Defaults from the running program and the global state.
ParametriVerifica ParametriCorrenti();

// First the maker's page for the page key, then, when it lacks the version
// line, the page named by the settings. Only the second read's failure is
// reported. Both reads together get one time limit (TempoMassimoLettura).
EsitoVerifica VerificaAggiornamenti(const ParametriVerifica& p);
// The result code of the last check (0, -1 or the error number).
int& glEsitoAggiornamento();

// ---- The updater ----------------------------------------------------------------
enum class EsitoAggiornatore {
    Pronto,             // the file at the updater path has the published checksum
    SenzaChecksum,      // the page publishes none: nothing is downloaded or run
    IndirizzoNonAmmesso,
    DownloadFallito,
    ChecksumErrato      // downloaded, but not the published file: discarded
};
// Makes sure percorso holds the updater whose SHA-256 is sha256Hex: a file
// already there with that checksum is reused; otherwise it is removed and the
// updater downloaded, checked and only then written in place.
EsitoAggiornatore PreparaAggiornatore(const QString& indirizzo, const QString& percorso, const QString& sha256Hex);
// SHA-256 of a file as lower-case hex, "" when it cannot be read.
QString Sha256File(const QString& percorso);

// Whether this system can run the updater (a Windows program); tests may
// pretend it can.
bool AggiornatoreEseguibile();
void ImpostaAggiornatoreEseguibile(int stato);   // -1 system default, 0 no, 1 yes

} // namespace vestra
