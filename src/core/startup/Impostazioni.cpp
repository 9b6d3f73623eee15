/*
 * Turns the local and the shared settings file into the program's global paths and options.
 * PreparaImpostazioni stores the user name, LeggiPercorsi settles the base folder, the path
 * section and the operator code, and only if that succeeds does CalcolaParametri build the
 * database paths and read the options. The steps pass their results on through percorsi() and
 * impostazioni(), so their order matters. The settings file names and database names must be in
 * percorsi() beforehand. Folders that cannot be created produce messages for the caller and do not
 * stop the run.
 */
#include "core/startup/Impostazioni.h"
#include "platform/util/Orologio.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "core/CatalogoColonne.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/startup/Avvio.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {
// An engaged optional wins over the system's name even when its text is empty; only nullopt brings
// the system's name back.
std::optional<QString>& utenteImposto()
{
    static std::optional<QString> s;
    return s;
}

const QString kPath = QStringLiteral("PATH");
const QString kParametri = QStringLiteral("PARAMETRI");

bool haSeparatoreFinale(const QString& f)
{
    return f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'));
}

// An empty text comes back as "/", so a caller for which empty means "none" has to test for that
// afterwards, as LeggiPercorsi does for the remote folder.
QString conSeparatore(const QString& f)
{
    return haSeparatoreFinale(f) ? f : f + QLatin1Char('/');
}

bool esisteCartella(const QString& f)
{
    return !f.isEmpty() && QFileInfo(f).isDir();
}

// Folder + operator + separator; without an operator, the folder itself.
QString cartellaOperatore(const QString& folder)
{
    // The folder must already end with a separator, because the code is appended directly: "/v/"
    // and "AB1" give "/v/AB1/".
    const QString& o = percorsi().gsOperatore;
    return o.isEmpty() ? folder : folder + o + QLatin1Char('/');
}

// Reads the local settings file, while leggiS reads the shared one. Start-up points both names at
// the local file when no shared file is found, so leggiS then reads the local file too.
QString leggiL(const QString& section, const QString& key)
{
    return LeggiIni(percorsi().gsFileIni, section, key);
}

QString leggiS(const QString& section, const QString& key)
{
    return LeggiIni(percorsi().gsFileIniServer, section, key);
}

// A text of blanks counts as missing. A value that is kept comes back untrimmed, so callers that
// need it clean trim it before the call.
QString oDefault(const QString& v, const QString& def)
{
    return v.trimmed().isEmpty() ? def : v;
}

// Message of a folder that cannot be created. The file system gives no
// error number here: the number and text of "path/file access error".
QString erroreCartella(const QString& kind, const QString& folder)
{
    return QStringLiteral("ERRORE ") + kind + QLatin1Char('\n') + folder + QLatin1Char('\n')
           + QStringLiteral("75-Errore di accesso al percorso/file");
}

// Creates the folder when missing (one level); false after adding the message.
bool creaSeManca(const QString& kind, const QString& folder, QStringList& avvisi)
{
    if (esisteCartella(folder))
        return true;
    if (QDir().mkdir(folder))
        return true;
    avvisi << erroreCartella(kind, folder);
    return false;
}

// A byte setting: the numeric value rounded; a value outside 0..255 is an
// error that leaves the global as it was.
void aByte(const QString& text, int& target)
{
    // Rounding comes before the range check, halves going to the even neighbour: 254.5 becomes 254
    // and is stored, 255.5 becomes 256 and is refused.
    bool ok = false;
    const long long v = ArrotondaPari(ValoreMemorizzato(text), 0, 255, &ok);
    if (ok)
        target = int(v);
}

// The lengths of a mandate code, "min-max".
void leggiMandato(const QString& v, int& minimo, int& massimo)
{
    // Zero marks a length that is missing, unreadable or outside 0..255, and the end of the
    // function turns it into 9. So "8-12" gives 8 and 12, "-12" gives 9 and 12, "300-12" gives 9
    // and 12, and "8" without a dash gives 9 and 9.
    minimo = 0;
    massimo = 0;
    const int trattino = int(v.indexOf(QLatin1Char('-')));
    if (!v.trimmed().isEmpty() && trattino >= 0) {
        bool ok = false;
        long long n = ArrotondaPari(NumeroIniziale(v.left(trattino)), 0, 255, &ok);
        minimo = ok ? int(n) : 0;
        n = ArrotondaPari(NumeroIniziale(v.mid(trattino + 1)), 0, 255, &ok);
        massimo = ok ? int(n) : 0;
    }
    if (minimo == 0)
        minimo = 9;
    if (massimo == 0)
        massimo = 9;
}

// The suffix names a movements table ("Movimenti" + suffix): only letters,
// digits and "_" may reach a table name.
bool suffissoValido(const QString& s)
{
    // The limit of 128 matters because isLetterOrNumber also accepts accented and non-Latin
    // letters. An empty suffix passes and leaves the plain table name "Movimenti".
    for (QChar c : s)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}
} // namespace

QString UtenteSistema()
{
    if (utenteImposto())
        return *utenteImposto();
    return NomeUtenteWindows();
}

void ImpostaUtenteSistema(std::optional<QString> name)
{
    utenteImposto() = std::move(name);
}

bool OperatoreValido(const QString& codice)
{
    // An empty code passes: it means no operator, and the paths then use the folders themselves.
    // Separators, dots and blanks are refused because the code becomes a single folder name.
    // Letters beyond ASCII are accepted here, unlike in the table suffix.
    for (QChar c : codice)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

int CercaCartellaBase()
{
    // Tries the sections PATH, PATH1 and so on up to PATH9 and stops at the first whose FILE entry
    // exists. Its suffix becomes the current index and is written to BASE/POSIZ of the local file.
    // When none fits, the index and the file stay as they were and the result is -1.
    for (int i = 0; i <= 9; ++i) {
        const QString suffisso = i == 0 ? QString() : QString::number(i);
        const QString v = leggiL(kPath + suffisso, QStringLiteral("FILE"));
        if (!v.trimmed().isEmpty() && EsisteFile(v, 16)) {
            percorsi().gsIndicePercorso = suffisso;
            ScriviIni(percorsi().gsFileIni, QStringLiteral("BASE"), QStringLiteral("POSIZ"), suffisso);
            return i;
        }
    }
    return -1;
}

RisultatoImpostazioni LeggiPercorsi()
{
    RisultatoImpostazioni r;
    const QString file = leggiL(kPath + percorsi().gsIndicePercorso, QStringLiteral("FILE"));
    // From here on only the sign of indice matters. The section name is built from
    // gsIndicePercorso, which a successful search has just rewritten, so the two cannot be swapped
    // around.
    int indice = int(ValoreMemorizzato(percorsi().gsIndicePercorso));
    if (file.trimmed().isEmpty() || !EsisteFile(file, 16))
        indice = CercaCartellaBase();

    if (indice < 0) {
        r.esito = EsitoImpostazioni::CartellaBaseMancante;
        r.messaggio = QStringLiteral("CARTELLA BASE DI VESTRA INESISTENTE");
        return r;
    }

    percorsi().gsSezionePercorso = kPath + percorsi().gsIndicePercorso;
    const QString& sez = percorsi().gsSezionePercorso;

    percorsi().gsCartellaBase = conSeparatore(leggiL(sez, QStringLiteral("FILE")));

    QString work = leggiL(sez, QStringLiteral("WORK"));
    if (work.trimmed().isEmpty()) {
        // The root of the program folder's drive.
#ifdef Q_OS_WIN
        work = CartellaProgramma().left(3);
#else
        work = QStringLiteral("/");
#endif
    }
    percorsi().gsCartellaWork = conSeparatore(work);

    // An empty setting becomes "/" through conSeparatore, so a lone separator is taken as "no
    // remote folder" and cleared. CalcolaParametri then goes straight to the local database.
    QString remota = conSeparatore(leggiL(sez, QStringLiteral("PREVIDREMOTO")));
    if (remota == QLatin1String("/") || remota == QLatin1String("\\"))
        remota.clear();
    percorsi().gsCartellaPrevidenzaRemota = remota;

    // The report section carries the same index as the path section: with index "2" it is REPORT2.
    // Without an entry the reports are looked for in the base folder, which must therefore be set
    // before this line.
    percorsi().gsCartellaReport = conSeparatore(
        oDefault(leggiL(QStringLiteral("REPORT") + percorsi().gsIndicePercorso, QStringLiteral("MODULI")), percorsi().gsCartellaBase));

    // The operator of the settings file comes first, then the shortened user name that
    // PreparaImpostazioni stored. Either one replaces the code that the command line had put in
    // gsOperatore.
    QString operatore = leggiL(QStringLiteral("BASE"), QStringLiteral("OPERATORE")).trimmed();
    if (operatore.isEmpty())
        operatore = impostazioni().gsUtenteWindows;
    percorsi().gsOperatore = operatore.trimmed().toUpper();

    // A suffix with other characters is dropped as a whole, not cleaned, and the table is then
    // plain "Movimenti".
    const QString suffisso = leggiL(kParametri, QStringLiteral("SOC_ACTIV"));
    percorsi().gsSuffissoRete = suffissoValido(suffisso) ? suffisso : QString();
    percorsi().gsTabMovimenti = QStringLiteral("Movimenti") + percorsi().gsSuffissoRete;

    if (!OperatoreValido(percorsi().gsOperatore)) {
        // Nothing may be built from it: no base, no operator, no paths.
        const QString codice = percorsi().gsOperatore;
        percorsi().gsOperatore.clear();
        // The cleared base folder is what stops CalcolaParametri and CreaCartelleDiLavoro: the
        // operator code, now empty, would pass OperatoreValido again.
        percorsi().gsCartellaBase.clear();
        percorsi().gsCartellaReportOperatore.clear();
        percorsi().gsPathDbDati.clear();
        percorsi().gsPathDbVisite.clear();
        percorsi().gsPathDbPrevidenza.clear();
        percorsi().gsCartellaLavoro.clear();
        percorsi().gsPathDbLavoro.clear();
        r.esito = EsitoImpostazioni::OperatoreNonValido;
        r.messaggio = QStringLiteral("CODICE OPERATORE NON VALIDO: ") + codice
                      + QStringLiteral("\nIl codice operatore puo' contenere solo lettere e cifre.");
    }
    return r;
}

// Settles one folder setting and creates what is missing. A "%" asks for a subfolder per operator,
// and the text from the "%" on is dropped: "/v/temp/%" with operator "AB1" gives "/v/temp/AB1/".
// The result goes both into folder and into the return value. Both are empty when the setting is
// blank, which adds no message, or when a folder cannot be created, which adds one.
QString CreaCartella(const QString& kind, QString& folder, QStringList& avvisi)
{
    QString f = folder;
    const int perc = int(f.indexOf(QLatin1Char('%')));
    const bool sottocartella = perc >= 0;
    if (sottocartella)
        f = f.left(perc);
    if (f.trimmed().isEmpty()) {
        folder.clear();
        return QString();
    }
    // Each level is created by its own call because creaSeManca makes one level at a time; the
    // parent of this folder must already exist.
    f = conSeparatore(f);
    if (!creaSeManca(kind, f, avvisi)) {
        folder.clear();
        return QString();
    }
    if (sottocartella && !percorsi().gsOperatore.isEmpty()) {
        f += percorsi().gsOperatore + QLatin1Char('/');
        if (!creaSeManca(kind, f, avvisi)) {
            folder.clear();
            return QString();
        }
    }
    folder = f;
    return f;
}

ParametriCalcolati CalcolaParametri(bool cartelle)
{
    ParametriCalcolati r;
    // Without a base folder or with an operator code that cannot be a folder
    // name no path is built: the database open then reports the failure.
    if (percorsi().gsCartellaBase.isEmpty() || !OperatoreValido(percorsi().gsOperatore))
        return r;
    // Stays false on the early return above, so the caller can tell that no paths were built.
    r.calcolati = true;
    const QString& sez = percorsi().gsSezionePercorso;
    const QString& B = percorsi().gsCartellaBase;
    const QString datiOperatore = cartellaOperatore(B);

    percorsi().gsPathDbDati = datiOperatore + percorsi().gsNomeDbDati;
    percorsi().gsPathDbVisite = datiOperatore + percorsi().gsNomeDbVisite;
    const QString& R = percorsi().gsCartellaPrevidenzaRemota;
    // The remote folder counts only when the database file is there at this moment; otherwise the
    // operator's local path is used. gsPosizionePrevidenza records which of the two was taken.
    if (!R.isEmpty() && EsisteFile(R + percorsi().gsNomeDbPrevidenza, 0)) {
        percorsi().gsPathDbPrevidenza = R + percorsi().gsNomeDbPrevidenza;
        percorsi().gsPosizionePrevidenza = QStringLiteral("REMOTO");
    } else {
        percorsi().gsPathDbPrevidenza = datiOperatore + percorsi().gsNomeDbPrevidenza;
        percorsi().gsPosizionePrevidenza = QStringLiteral("LOCALE");
    }
    percorsi().gsCartellaLavoro = cartellaOperatore(percorsi().gsCartellaWork);
    percorsi().gsPathDbLavoro = percorsi().gsCartellaLavoro + percorsi().gsNomeDbLavoro;
    // Without an operator this stays empty, whereas cartellaOperatore would fall back to the
    // folder itself.
    percorsi().gsCartellaReportOperatore = percorsi().gsOperatore.isEmpty()
                                      ? QString()
                                      : percorsi().gsCartellaReport + percorsi().gsOperatore + QLatin1Char('/');

    percorsi().gsCartellaStampe = oDefault(leggiL(sez, QStringLiteral("STAMPE")), B);

    // Settings of the shared file.
    modificaImpostazioni().gfCmMovPos = leggiS(kParametri, QStringLiteral("cmmovpos")).toUpper() == QLatin1String("S");
    // Only a capital V as first character selects "V"; any other text, a small v included, gives
    // "I".
    modificaImpostazioni().gsPercAss = leggiS(kParametri, QStringLiteral("PercAss")).left(1) == QLatin1String("V") ? QStringLiteral("V")
                                                                                               : QStringLiteral("I");
    const double percMax = ValoreMemorizzato(leggiS(kParametri, QStringLiteral("PercMax")));
    // Zero counts as "not set" and gives 95. The test is made after narrowing to float, so a value
    // too small for a float also counts as zero.
    modificaImpostazioni().gsgPercMax = float(percMax) == 0.0f ? 95.0f : float(percMax);
    aByte(leggiS(kParametri, QStringLiteral("VersTrasf")), modificaImpostazioni().gyVersTrasf);

    // Print defaults of the local file.
    modificaImpostazioni().gsStampante = leggiL(QStringLiteral("STAMPA"), QStringLiteral("STAMPANTE")).trimmed();
    const QString tipo = leggiL(QStringLiteral("STAMPA"), QStringLiteral("TIPO")).left(1);
    modificaImpostazioni().gsTipoStampa = (tipo == QLatin1String("V") || tipo == QLatin1String("D") || tipo == QLatin1String("P"))
                         ? tipo
                         : QStringLiteral("V");
    aByte(leggiL(QStringLiteral("STAMPA"), QStringLiteral("PREVIEW")), modificaImpostazioni().gyPreview);
    aByte(leggiL(QStringLiteral("STAMPA"), QStringLiteral("ZOOM")), modificaImpostazioni().gyZoom);

    // Currencies.
    modificaImpostazioni().gsCodLire = oDefault(leggiL(QStringLiteral("EURO"), QStringLiteral("CODLIT")).trimmed(), QStringLiteral("LIT"));
    modificaImpostazioni().gsCodEuro = oDefault(leggiL(QStringLiteral("EURO"), QStringLiteral("CODEUR")).trimmed(), QStringLiteral("EUR"));
    bool ok = false;
    const double lire = parseStoredNumber(leggiL(QStringLiteral("EURO"), QStringLiteral("LIRE")).trimmed(), &ok);
    // The 1936.27 lire per euro apply when the LIRE text cannot be parsed as a number.
    modificaImpostazioni().gdLireEuro = ok ? lire : 1936.27;
    // Three bytes packed with the weights 1, 256 and 65536: 255 + 65280 + 12582912 = 12648447.
    modificaImpostazioni().glColoreEvidenza = 255 + 256 * 255 + 65536 * 192;
    // Must follow the reading of gsCodEuro, which is the default for the base currency.
    sessione().gsValutaBase = oDefault(leggiL(QStringLiteral("EURO"), QStringLiteral("CODBASE")).trimmed(), modificaImpostazioni().gsCodEuro);
    // The client situation's product-column options; the situation reads them
    // again each time it opens.
    opzioniColonne().gyColonneOpz1 = int(ValoreMemorizzato(leggiL(kParametri, QStringLiteral("MettiCatPesi")))) & 0xFF;
    opzioniColonne().gyColonneOpz2 = int(ValoreMemorizzato(leggiL(kParametri, QStringLiteral("CrtXprodotto")))) & 0xFF;

    // Decimals of the amounts and their display format.
    const QString decimali = leggiL(kParametri, QStringLiteral("DECIMALI"));
    // Two decimals hold unless the setting is numeric and fits 16 bits after rounding.
    modificaImpostazioni().giDecimali = 2;
    if (!decimali.trimmed().isEmpty() && IsNumericMemorizzato(decimali)) {
        const long long d = ArrotondaPari(ValoreMemorizzato(decimali), -32768, 32767, &ok);
        if (ok)
            modificaImpostazioni().giDecimali = int(d);
    }
    // The number of decimals sets the zeros after the point: 3 gives "#,###,###,##0.000". Zero or
    // a negative number gives the format without a decimal part.
    modificaImpostazioni().gsFormatoImporti = impostazioni().giDecimali > 0 ? QStringLiteral("#,###,###,##0.") + QString(impostazioni().giDecimali, QLatin1Char('0'))
                                          : QStringLiteral("###,###,##0");

    leggiMandato(leggiS(kParametri, QStringLiteral("MANDATO")), modificaImpostazioni().gyCifreMandato1, modificaImpostazioni().gyCifreMandato2);

    modificaImpostazioni().gsCauSaldoIniPiu = oDefault(leggiS(kParametri, QStringLiteral("SaldoIni+")), QStringLiteral("SI+"));
    modificaImpostazioni().gsCauSaldoIniMeno = oDefault(leggiS(kParametri, QStringLiteral("SaldoIni-")), QStringLiteral("SI-"));
    modificaImpostazioni().gsCauPlus = oDefault(leggiS(kParametri, QStringLiteral("CauPlus")), QStringLiteral("PM+"));
    modificaImpostazioni().gsCauMinus = oDefault(leggiS(kParametri, QStringLiteral("CauMinus")), QStringLiteral("PM-"));
    modificaImpostazioni().gsCauRateo = oDefault(leggiS(kParametri, QStringLiteral("CauRateo")), QStringLiteral("RTT"));

    modificaImpostazioni().gsDataRendim = ValoreTesto(leggiL(kParametri, QStringLiteral("datarendim")), QStringLiteral(" "));

    const QString anno = leggiL(kParametri, QStringLiteral("AnnoSolare")).trimmed();
    // The default is the year before the current one, so a run in 2025 gives 2024. A numeric
    // setting within the 16-bit range replaces it.
    modificaImpostazioni().giAnnoSolare = oggi().year() - 1;
    if (!anno.isEmpty() && IsNumericMemorizzato(anno)) {
        const long long a = ArrotondaPari(NumeroIniziale(anno), -32768, 32767, &ok);
        if (ok)
            modificaImpostazioni().giAnnoSolare = int(a);
    }

    modificaImpostazioni().gsBancaRete = leggiS(kParametri, QStringLiteral("tlmbank"));
    modificaImpostazioni().gsVitaRiv = leggiS(kParametri, QStringLiteral("vitariv"));
    // Reads the keys TIPOEC0 to TIPOEC15, each with its own fallback to "TUTTO".
    for (int i = 0; i < 16; ++i)
        modificaImpostazioni().gasTipoEC[size_t(i)] = oDefault(leggiL(kParametri, QStringLiteral("TIPOEC") + QString::number(i)),
                                          QStringLiteral("TUTTO"));
    modificaImpostazioni().gfPlusMinusUnica = ValoreMemorizzato(leggiL(kParametri, QStringLiteral("PlusMinusUnica"))) != 0;
    // Comes last because the folders are built from the section, base and operator settled
    // earlier. With cartelle false the save, temp, text, sheet and import/export folders are left
    // untouched until CreaCartelleDiLavoro is called on its own.
    if (cartelle)
        r.avvisi = CreaCartelleDiLavoro().avvisi;
    return r;
}

ParametriCalcolati CreaCartelleDiLavoro()
{
    ParametriCalcolati r;
    if (percorsi().gsCartellaBase.isEmpty() || !OperatoreValido(percorsi().gsOperatore))
        return r;
    r.calcolati = true;
    QStringList& avvisi = r.avvisi;
    const QString& sez = percorsi().gsSezionePercorso;
    const QString& B = percorsi().gsCartellaBase;

    // Save folder and the operator's save folder.
    QString save = conSeparatore(oDefault(leggiL(sez, QStringLiteral("SAVE")), B + QStringLiteral("save/")));
    // The save folder does not go through CreaCartella: "%" has no meaning here, the operator's
    // subfolder is added whenever there is an operator, and gsCartellaSave is set even when a
    // creation failed and left a message.
    creaSeManca(QStringLiteral("SAVE"), save, avvisi);
    if (!percorsi().gsOperatore.isEmpty()) {
        save += percorsi().gsOperatore + QLatin1Char('/');
        creaSeManca(QStringLiteral("SAVE"), save, avvisi);
    }
    percorsi().gsCartellaSave = save;

    // The order of these four matters: FOGLI defaults to the finished TESTI folder and IMPEXP to
    // the finished TEMP folder. If TEMP could not be created its path is empty, so an IMPEXP
    // without its own entry is empty too and adds no second message.
    QString f = oDefault(leggiL(sez, QStringLiteral("TEMP")), B + QStringLiteral("temp/"));
    percorsi().gsCartellaTemp = CreaCartella(QStringLiteral("TEMP"), f, avvisi);
    f = oDefault(leggiL(sez, QStringLiteral("TESTI")), B);
    percorsi().gsCartellaTesti = CreaCartella(QStringLiteral("TESTI"), f, avvisi);
    f = oDefault(leggiL(sez, QStringLiteral("FOGLI")), percorsi().gsCartellaTesti);
    percorsi().gsCartellaFogli = CreaCartella(QStringLiteral("FOGLI"), f, avvisi);
    f = oDefault(leggiL(sez, QStringLiteral("IMPEXP")), percorsi().gsCartellaTemp);
    percorsi().gsCartellaImpExp = CreaCartella(QStringLiteral("IMPEXP"), f, avvisi);
    return r;
}

// Needs nothing but the local settings file name. A byte setting outside 0..255 keeps its present
// value, while the background image is stored as read, even when blank.
void LeggiParametriCornice()
{
    modificaImpostazioni().gsImmagineSfondo = leggiL(QStringLiteral("SFONDO"), QStringLiteral("image"));
    aByte(leggiL(kParametri, QStringLiteral("personalizzazione")), modificaImpostazioni().gyTipoPersonalizzazione);
    aByte(leggiL(kParametri, QStringLiteral("CkCChiusi")), modificaImpostazioni().gyMandatiChiusi);
}

RisultatoImpostazioni PreparaImpostazioni(bool cartelle)
{
    // Must run before LeggiPercorsi, which falls back to this name when the settings file gives no
    // operator: "operatore1" is cut to "opera" and becomes the code "OPERA".
    modificaImpostazioni().gsUtenteWindows = UtenteSistema().left(5);
    RisultatoImpostazioni r = LeggiPercorsi();
    // On failure r.parametri keeps its initial state and the options are not read; the caller
    // finds the reason in esito and messaggio.
    if (r.esito != EsitoImpostazioni::Ok)
        return r;
    r.parametri = CalcolaParametri(cartelle);
    return r;
}

} // namespace vestra
