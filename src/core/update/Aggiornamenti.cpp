/*
 * Looks on a server page for a newer program version and fetches the updater once its SHA-256
 * matches. VerificaAggiornamenti builds the addresses from the ini file, reads one page or two,
 * has AnalizzaPagina take them apart and compares the versions; its result code is also kept in
 * glEsitoAggiornamento(). PreparaAggiornatore then works from an address and a checksum such as
 * the page gives. Network reads go through LeggiIndirizzo, which blocks the caller in a local
 * event loop and applies the address rule, the size limit and the time limit. The time limit and
 * the two overrides are function statics without locking.
 */
#include "core/update/Aggiornamenti.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <limits>

#include "core/Percorsi.h"
#include "core/Versione.h"
#include "core/startup/Avvio.h"
#include "platform/ini/Ini.h"
#include "platform/shell/Processi.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"

namespace vestra {

namespace {
// Closes each kind of line on the page. The search is case-sensitive, so "</p>" does not end a
// line.
const QString kFineRiga = QStringLiteral("</P>");
// Milliseconds, so 20 seconds.
constexpr int kTempoPredefinito = 20000;
constexpr qint64 kMaxAggiornatore = 256LL * 1024 * 1024;
constexpr qint64 kMaxPagina = 4 * 1024 * 1024;
// Error numbers of our own, beside the network's and the HTTP statuses.
constexpr int kErroreIndirizzo = 9001;
constexpr int kErroreTroppoGrande = 9002;

int& tempoMassimo()
{
    static int ms = kTempoPredefinito;
    return ms;
}

// -1 leaves the answer to the platform, 0 forces no and 1 forces yes.
int& eseguibileForzato()
{
    static int stato = -1;
    return stato;
}

std::function<bool(const QUrl&)>& apriIndirizzoHook()
{
    static std::function<bool(const QUrl&)> f;
    return f;
}

QString decodifica(const QByteArray& dati)
{
    // Strict UTF-8 comes first, because Windows-1252 text with accents is rarely valid UTF-8,
    // while the reverse mistake would go unnoticed. Stateless makes a sequence cut off at the end
    // count as an error too. One error has the whole text read again as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(dati);
    if (utf8.hasError())
        s = fromWindows1252(dati);
    return s;
}

// A SHA-256 is 32 bytes, hence 64 hexadecimal digits, in either case.
bool eEsadecimale64(const QString& s)
{
    if (s.size() != 64)
        return false;
    for (QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// Field 0 of an update line as a day number; a text that is no date is day 0.
double giornoDi(const QString& testo)
{
    const QString t = testo.trimmed();
    // The day comes before the month in the first three forms: "5/3/2024" is 5 March. The first
    // form that gives a valid date wins.
    for (const char* formato : {"d/M/yyyy", "d-M-yyyy", "d.M.yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(formato));
        if (d.isValid())
            return dayNumber(d);
    }
    return 0;
}

QString senzaBarraFinale(QString s)
{
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}
} // namespace

// ---- Keys and versions -----------------------------------------------------

QString ChiaveProgramma(const QString& nomeFile)
{
    // "dir/Vestra.exe" gives "VESTRA". Only the last extension goes, and a dot in first place is
    // not taken for one. Capitals matter because the page is searched case-sensitively.
    QString n = QFileInfo(nomeFile.trimmed()).fileName();
    const int punto = int(n.lastIndexOf(QLatin1Char('.')));
    if (punto > 0)
        n = n.left(punto);
    return n.trimmed().toUpper();
}

QString ChiavePagina(const QString& chiaveProgramma)
{
    // Keys that begin with VESTRA share one page; inside it the lines are still told apart by the
    // full key.
    return chiaveProgramma.left(6) == QLatin1String("VESTRA") ? QStringLiteral("Vestra") : chiaveProgramma;
}

QList<int> VersioneInUso()
{
    const InfoVersione v = VersioneProgramma();
    return {v.major, v.minor, v.revision};
}

QString TestoVersione(const QList<int>& v)
{
    QStringList parti;
    // value(i) gives 0 for a number that is not there: {3, 7} becomes "03.07.00". A fourth number
    // is not shown.
    for (int i = 0; i < 3; ++i)
        parti << QStringLiteral("%1").arg(v.value(i), 2, 10, QLatin1Char('0'));
    return parti.join(QLatin1Char('.'));
}

// Takes three or four groups of one to six digits and gives an empty list for anything else:
// "3.7.12" gives {3, 7, 12}, "3.7" gives nothing. Six digits always fit an int, and the digit test
// shuts out the signs toInt() would accept.
QList<int> NumeriVersione(const QString& testo)
{
    const QStringList parti = testo.trimmed().split(QLatin1Char('.'));
    if (parti.size() < 3 || parti.size() > 4)
        return {};
    QList<int> numeri;
    for (const QString& p : parti) {
        if (p.isEmpty() || p.size() > 6)
            return {};
        for (QChar c : p)
            if (c < u'0' || c > u'9')
                return {};
        numeri.append(p.toInt());
    }
    return numeri;
}

int ConfrontaVersioni(const QList<int>& a, const QList<int>& b)
{
    // The shorter list is filled up with zeros, so {3, 7, 1} equals {3, 7, 1, 0}. The parts
    // compare as numbers: {3, 10, 0} comes after {3, 9, 5}.
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int x = a.value(i), y = b.value(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// ---- The page -----------------------------------------------------------------

PaginaVersioni AnalizzaPagina(const QString& testo, const QString& chiave, const QString& sito)
{
    PaginaVersioni pg;
    // With an empty key the markers would be a bare "=" and ":", which could match anywhere in the
    // page.
    if (chiave.isEmpty())
        return pg;

    // Version line: the first one only.
    const qsizetype v = testo.indexOf(chiave + QLatin1Char('='));
    // "VESTRA=03.07.12#novita.htm</P>" gives version {3, 7, 12} and paginaSito "novita.htm". When
    // the number cannot be read, versioneTrovata stays false but the other lines are still
    // gathered.
    if (v >= 0) {
        const qsizetype inizio = v + chiave.size() + 1;
        const qsizetype fine = testo.indexOf(kFineRiga, inizio);
        if (fine >= 0) {
            const QStringList campi = testo.mid(inizio, fine - inizio).split(QLatin1Char('#'));
            const QString versione = campi.value(0).trimmed();
            const QList<int> numeri = NumeriVersione(versione);
            if (!numeri.isEmpty()) {
                pg.versioneTrovata = true;
                pg.versioneTesto = versione;
                pg.versione = numeri;
                pg.paginaSito = campi.value(1).trimmed();
            }
        }
    }

    // Update lines, in page order; a line without its end closes the list.
    // A line runs from its marker to the first "</P>" after it, and the next
    // marker is looked for after that end: one pass over the page, whatever
    // number of markers it holds.
    const QString marca = chiave + QLatin1Char(':');
    qsizetype pos = 0;
    for (;;) {
        const qsizetype j = testo.indexOf(marca, pos);
        if (j < 0)
            break;
        const qsizetype inizio = j + marca.size();
        const qsizetype fine = testo.indexOf(kFineRiga, inizio);
        if (fine < 0)
            break;
        const QStringView corpo = QStringView(testo).mid(inizio, fine - inizio);
        // Only the first four fields are used: the rest of the line is not split.
        QStringView campi[4];
        // "5/3/2024#12#Vestra#Stampe" gives the caption "Vestra - Stampe (12)". After the last
        // field da passes the end of the line and stops the loop, so absent fields stay empty.
        qsizetype da = 0;
        for (int k = 0; k < 4 && da <= corpo.size(); ++k) {
            qsizetype a = corpo.indexOf(QLatin1Char('#'), da);
            if (a < 0)
                a = corpo.size();
            campi[k] = corpo.mid(da, a - da);
            da = a + 1;
        }
        VoceAggiornamento voce;
        voce.data = campi[0].toString();
        voce.didascalia = campi[2].toString() + QStringLiteral(" - ") + campi[3].toString() + QStringLiteral(" (")
                          + campi[1].toString() + QLatin1Char(')');
        // The first field serves both as date and as the last part of the address, so sito must
        // end with a slash. voce.data itself stays untrimmed, and VerificaAggiornamenti uses it
        // that way in the ini key.
        voce.indirizzo = sito + voce.data.trimmed();
        pg.aggiornamenti.append(voce);
        pos = fine + kFineRiga.size();
    }

    // This marker carries no program key: the first one on the page counts for whichever program
    // asks. A malformed value leaves the checksum empty, which PreparaAggiornatore refuses.
    const qsizetype h = testo.indexOf(kMarcaSha256Aggiornatore);
    if (h >= 0) {
        const qsizetype inizio = h + kMarcaSha256Aggiornatore.size();
        const qsizetype fine = testo.indexOf(kFineRiga, inizio);
        if (fine >= 0) {
            const QString hex = testo.mid(inizio, fine - inizio).trimmed();
            if (eEsadecimale64(hex))
                pg.sha256Aggiornatore = hex.toLower();
        }
    }
    return pg;
}

// ---- Reading ------------------------------------------------------------------

int TempoMassimoLettura() { return tempoMassimo(); }
// Zero or a negative number brings back the default.
void ImpostaTempoMassimoLettura(int ms) { tempoMassimo() = ms > 0 ? ms : kTempoPredefinito; }

// Plain http is accepted only towards this same computer; any other host needs https. The same
// rule is applied to redirects while reading.
bool IndirizzoAmmesso(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString schema = url.scheme().toLower();
    if (schema == QLatin1String("https"))
        return true;
    if (schema != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    // Only a numeric address is understood here. Another host name gives a null address and is
    // refused without a name look-up.
    const QHostAddress indirizzo(host);
    return !indirizzo.isNull() && indirizzo.isLoopback();
}

QString ConSchema(const QString& host)
{
    const QString h = host.trimmed();
    if (h.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
        || h.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return h;
    // A bare host gets https. A scheme already written is kept, even http, and is judged later by
    // IndirizzoAmmesso.
    return QStringLiteral("https://") + h;
}

Lettura LeggiIndirizzo(const QUrl& url, qint64 maxByte)
{
    // A read on its own gets a full time limit that starts now; reads that must share one pass
    // their deadline to the other overload.
    return LeggiIndirizzo(url, maxByte, QDeadlineTimer(tempoMassimo()));
}

Lettura LeggiIndirizzo(const QUrl& url, qint64 maxByte, const QDeadlineTimer& scadenza)
{
    Lettura r;
    auto scaduta = [&r] {
        r.codice = QNetworkReply::TimeoutError;
        // Rounded up to whole seconds: 20000 ms reads as 20, 1500 ms as 2.
        r.errore = QStringLiteral("Il server non ha risposto entro %1 secondi").arg((tempoMassimo() + 999) / 1000);
    };
    if (!IndirizzoAmmesso(url)) {
        r.codice = kErroreIndirizzo;
        r.errore = QStringLiteral("Indirizzo non ammesso (serve https): ") + url.toString();
        return r;
    }
    // An earlier read may have used up the shared limit; no connection is opened then.
    if (scadenza.hasExpired()) {
        scaduta();
        return r;
    }
    QNetworkAccessManager nam;
    // Under this policy a redirect waits for redirectAllowed(), so the handler below decides on
    // each new address before it is followed.
    nam.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setRawHeader("Cache-Control", "no-cache");
    req.setMaximumRedirectsAllowed(5);

    QNetworkReply* reply = nam.get(req);
    // Each flag is set before abort(), which by itself would leave just a generic cancelled error
    // whatever the reason. abort() also makes the reply finish, and that ends the loop.
    bool scaduto = false;
    bool troppoGrande = false;
    bool rinvioRifiutato = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, reply, [&] {
        scaduto = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl& nuovo) {
        if (IndirizzoAmmesso(nuovo)) {
            Q_EMIT reply->redirectAllowed();
        } else {
            rinvioRifiutato = true;
            reply->abort();
        }
    });
    // Stops the transfer as soon as the limit is passed, instead of gathering an endless answer in
    // memory.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 ricevuti, qint64) {
        if (ricevuti > maxByte) {
            troppoGrande = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The limit counts from the start of the whole operation, not of this read.
    timer.start(int(std::clamp<qint64>(scadenza.remainingTime(), 0, std::numeric_limits<int>::max())));
    // If the reply had already finished, its signal would be gone and quit() would have no effect
    // on a loop started later. User input is held back meanwhile, so a click cannot start another
    // action in the middle of the read; network and timers keep running.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    // 0 when no HTTP status arrived. Our own reasons for stopping are tested first, since they too
    // leave an error on the reply; then come network failures without a status, then any status
    // but 200.
    const int stato = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (scaduto) {
        scaduta();
    } else if (troppoGrande) {
        r.codice = kErroreTroppoGrande;
        r.errore = QStringLiteral("Risposta del server troppo grande");
    } else if (rinvioRifiutato) {
        r.codice = kErroreIndirizzo;
        r.errore = QStringLiteral("Rinvio a un indirizzo non ammesso");
    } else if (reply->error() != QNetworkReply::NoError && stato == 0) {
        r.codice = int(reply->error());
        switch (reply->error()) {
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            r.errore = QStringLiteral("INTERNET non connesso");
            break;
        default:
            r.errore = reply->errorString();
        }
    } else if (stato != 200) {
        r.codice = stato > 0 ? stato : int(reply->error());
        r.errore = QStringLiteral("Errore HTTP %1 %2")
                       .arg(stato)
                       .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                       .trimmed();
    } else {
        r.dati = reply->readAll();
        // The progress handler judges only the amounts reported to it, so the body is measured
        // once more in full.
        if (r.dati.size() > maxByte) {
            r.codice = kErroreTroppoGrande;
            r.errore = QStringLiteral("Risposta del server troppo grande");
            r.dati.clear();
        } else {
            r.testo = decodifica(r.dati);
        }
    }
    // A transfer can break off after status 200 has arrived. The error is reported, but the
    // partial dati stay in place, so callers must test codice before using them.
    if (r.codice == 0 && r.errore.isEmpty() && reply->error() != QNetworkReply::NoError) {
        r.codice = int(reply->error());
        r.errore = reply->errorString();
    }
    delete reply;
    return r;
}

bool ScaricaFileDaUrl(const QString& indirizzo, const QString& file)
{
    const Lettura l = LeggiIndirizzo(QUrl(indirizzo), kMaxAggiornatore);
    if (l.codice != 0)
        return false;
    // QSaveFile replaces the target only at commit(). Leaving earlier discards the new data and
    // keeps an existing file as it was.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(l.dati) != l.dati.size())
        return false;
    return f.commit();
}

void ImpostaApriIndirizzo(std::function<bool(const QUrl&)> f)
{
    apriIndirizzoHook() = std::move(f);
}

bool ApriIndirizzo(const QUrl& url)
{
    // A function set with ImpostaApriIndirizzo takes the place of the desktop; an empty one gives
    // the desktop back its turn.
    if (apriIndirizzoHook())
        return apriIndirizzoHook()(url);
    return shell::apriConDesktop(url);
}

EsitoScaricaFile ScaricaFile(const QString& indirizzo)
{
    if (indirizzo.trimmed().isEmpty())
        return EsitoScaricaFile::Vuoto;
    if (!indirizzo.startsWith(QLatin1String("http://")) && !indirizzo.startsWith(QLatin1String("https://")))
        return EsitoScaricaFile::IndirizzoErrato;
    // Nothing is saved here: the address goes to whatever opens links. Aperto means it was handed
    // over, not that it did open.
    ApriIndirizzo(QUrl(indirizzo.trimmed()));
    return EsitoScaricaFile::Aperto;
}

void CancellaCacheUrl(const QString&)
{
    // Nothing to do: LeggiIndirizzo neither reads nor stores cached copies.
}

// ---- The check ------------------------------------------------------------------

int& glEsitoAggiornamento()
{
    // After a check: 0 for a newer version, -1 for up to date or not found, otherwise the code of
    // the failed read. It also starts at 0, so it tells nothing before the first check.
    static int esito = 0;
    return esito;
}

ParametriVerifica ParametriCorrenti()
{
    ParametriVerifica p;
    p.chiaveProgramma = ChiaveProgramma(kNomeProgramma);
    p.versioneInUso = VersioneInUso();
    p.fileIni = percorsi().gsFileIni;
    p.operatore = percorsi().gsOperatore;
    return p;
}

EsitoVerifica VerificaAggiornamenti(const ParametriVerifica& p)
{
    EsitoVerifica e;
    e.chiaveProgramma = p.chiaveProgramma;
    e.versioneInUso = TestoVersione(p.versioneInUso);

    QString server = LeggiIni(p.fileIni, QStringLiteral("AGGIORNA"), QStringLiteral("SERVER")).trimmed();
    if (server.isEmpty())
        server = kServerAggiornamenti;
    // Trailing slashes go, so that the parts joined below are separated by exactly one.
    const QString base = senzaBarraFinale(ConSchema(server));
    e.sitoPrincipale = base + QLatin1Char('/');
    e.indirizzoAggiornatore = base + QStringLiteral("/Programmi/") + kNomeAggiornatore;

    const QString marcaVersione = p.chiaveProgramma + QLatin1Char('=');
    // One time limit for the whole check: a server that drips its first page
    // must not earn the second read a full limit of its own.
    const QDeadlineTimer scadenza(tempoMassimo());
    CancellaCacheUrl(e.sitoPrincipale);
    const QString primo = base + QStringLiteral("/Aggiornamenti/Versioni_") + ChiavePagina(p.chiaveProgramma)
                          + QStringLiteral(".htm");
    Lettura l = LeggiIndirizzo(QUrl(primo), kMaxPagina, scadenza);
    QString testo;
    // The site that supplied the text in use; AnalizzaPagina puts it before the address of each
    // update.
    QString sitoLettura;
    if (l.codice == 0) {
        testo = l.testo;
        sitoLettura = e.sitoPrincipale;
    }

    // One test covers two cases: a failed first read leaves testo empty, and a page may lack this
    // program's version line. The first error is not reported; only a failure of the second read
    // is.
    if (!testo.contains(marcaVersione)) {
        QString zorvi = LeggiIni(p.fileIni, QStringLiteral("AGGIORNA"), QStringLiteral("ZORVI")).trimmed();
        if (zorvi.isEmpty())
            zorvi = server + QLatin1Char('/');
        if (!zorvi.endsWith(QLatin1Char('/')))
            zorvi += QLatin1Char('/');
        // Filled in only on this second path; it stays empty when the first page was enough.
        e.sito = ConSchema(zorvi);
        QString percorso = LeggiIni(p.fileIni, QStringLiteral("AGGIORNA"), QStringLiteral("AGGIORNAMENTI")).trimmed();
        if (percorso.isEmpty())
            percorso = QStringLiteral("Aggiornamenti/Versioni.htm");
        const QString secondo = e.sito + percorso;
        CancellaCacheUrl(secondo);
        l = LeggiIndirizzo(QUrl(secondo), kMaxPagina, scadenza);
        if (l.codice != 0) {
            e.tipo = TipoEsito::Errore;
            e.codice = l.codice;
            e.errore = l.errore;
            glEsitoAggiornamento() = e.codice;
            return e;
        }
        testo = l.testo;
        sitoLettura = e.sito;
    }

    const PaginaVersioni pg = AnalizzaPagina(testo, p.chiaveProgramma, sitoLettura);
    // Also reached when the line is there but its version number cannot be read.
    if (!pg.versioneTrovata) {
        e.tipo = TipoEsito::NonTrovata;
        e.codice = -1;
        e.versioneTrovata = QStringLiteral("Non trovata");
        glEsitoAggiornamento() = e.codice;
        return e;
    }
    e.versioneTrovata = pg.versioneTesto;
    e.paginaSito = pg.paginaSito;
    // An equal version, or a newer one in use, counts as up to date: with 3.7.12 in use, 3.7.2 on
    // the page offers nothing. The update list and the checksum are then left empty.
    if (ConfrontaVersioni(pg.versione, p.versioneInUso) <= 0) {
        e.tipo = TipoEsito::Aggiornato;
        e.codice = -1;
        glEsitoAggiornamento() = e.codice;
        return e;
    }

    e.tipo = TipoEsito::Nuova;
    e.codice = 0;
    e.sha256Aggiornatore = pg.sha256Aggiornatore;
    for (const VoceAggiornamento& voce : pg.aggiornamenti) {
        // Seen marks are compared in single precision, as they always were.
        const float data = float(giornoDi(voce.data) + 0.99);
        // Marks are kept per operator, under the operator, a plus sign and the date text as the
        // page has it. For day 45356 the value is 45356.99: a mark of 45356.99 hides the entry,
        // one of 45356 still shows it. Rounding both sides to float makes equal values compare
        // equal.
        const float visto = float(ValoreMemorizzato(
            LeggiIni(p.fileIni, QStringLiteral("AGGIORNAMENTI"), p.operatore + QLatin1Char('+') + voce.data)));
        if (data > visto)
            e.elenco.append(voce);
    }
    glEsitoAggiornamento() = e.codice;
    return e;
}

// ---- The updater ----------------------------------------------------------------

QString Sha256File(const QString& percorso)
{
    // The file is hashed as it is read, not loaded whole. The empty text stands for a file that
    // cannot be opened or read.
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return QString();
    return QString::fromLatin1(h.result().toHex());
}

EsitoAggiornatore PreparaAggiornatore(const QString& indirizzo, const QString& percorso, const QString& sha256Hex)
{
    const QString atteso = sha256Hex.trimmed().toLower();
    // Without a well-formed checksum nothing is fetched or reused. The check also ensures that the
    // empty text from a failed Sha256File can never pass for a match below.
    if (!eEsadecimale64(atteso))
        return EsitoAggiornatore::SenzaChecksum;
    // A file that already matches is kept, and the network is not touched.
    if (QFileInfo::exists(percorso) && Sha256File(percorso) == atteso)
        return EsitoAggiornatore::Pronto;
    const QUrl url(indirizzo);
    if (!IndirizzoAmmesso(url))
        return EsitoAggiornatore::IndirizzoNonAmmesso;
    // Another version, or a file that is not the published one: fetch again.
    QFile::remove(percorso);
    const Lettura l = LeggiIndirizzo(url, kMaxAggiornatore);
    if (l.codice != 0)
        return EsitoAggiornatore::DownloadFallito;
    // The bytes are checked in memory before any are written, so a download that does not match
    // never reaches percorso.
    if (QString::fromLatin1(QCryptographicHash::hash(l.dati, QCryptographicHash::Sha256).toHex()) != atteso)
        return EsitoAggiornatore::ChecksumErrato;
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(l.dati) != l.dati.size() || !f.commit())
        return EsitoAggiornatore::DownloadFallito;
    // Adds the right to execute to the permissions already there; on Unix a newly written file
    // normally lacks it and could not be started.
    QFile::setPermissions(percorso, QFile::permissions(percorso) | QFile::ExeOwner | QFile::ExeUser);
    return EsitoAggiornatore::Pronto;
}

bool AggiornatoreEseguibile()
{
    if (eseguibileForzato() >= 0)
        return eseguibileForzato() == 1;
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

void ImpostaAggiornatoreEseguibile(int stato)
{
    // Reduced to the three values AggiornatoreEseguibile tests for: 5 becomes 1, and -3 becomes
    // -1, which returns the choice to the platform.
    eseguibileForzato() = stato < 0 ? -1 : (stato ? 1 : 0);
}

} // namespace vestra
