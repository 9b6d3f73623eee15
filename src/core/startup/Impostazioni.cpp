#include "core/startup/Impostazioni.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>

#include "core/Globals.h"
#include "core/startup/Avvio.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {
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
    const QString& o = G().gsOperatore;
    return o.isEmpty() ? folder : folder + o + QLatin1Char('/');
}

QString leggiL(const QString& section, const QString& key)
{
    return LeggiIni(G().gsFileIni, section, key);
}

QString leggiS(const QString& section, const QString& key)
{
    return LeggiIni(G().gsFileIniServer, section, key);
}

QString oDefault(const QString& v, const QString& def)
{
    return v.trimmed().isEmpty() ? def : v;
}

// Error shown when a folder cannot be created. The file system gives no
// error number here: the number and text of "path/file access error".
void erroreCartella(const QString& kind, const QString& folder)
{
    MsgBox(QStringLiteral("ERRORE ") + kind + QLatin1Char('\n') + folder + QLatin1Char('\n')
               + QStringLiteral("75-Errore di accesso al percorso/file"),
           vbOKOnly);
}

// Creates the folder when missing (one level); false after the message.
bool creaSeManca(const QString& kind, const QString& folder)
{
    if (esisteCartella(folder))
        return true;
    if (QDir().mkdir(folder))
        return true;
    erroreCartella(kind, folder);
    return false;
}

// A byte setting: the numeric value rounded; a value outside 0..255 is an
// error that leaves the global as it was.
void aByte(const QString& text, int& target)
{
    bool ok = false;
    const long long v = ArrotondaPari(ValoreNumerico(text), 0, 255, &ok);
    if (ok)
        target = int(v);
}

// The lengths of a mandate code, "min-max".
void leggiMandato(const QString& v, int& minimo, int& massimo)
{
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
    for (QChar c : codice)
        if (!c.isLetterOrNumber())
            return false;
    return true;
}

int CercaCartellaBase()
{
    Globali& g = G();
    for (int i = 0; i <= 9; ++i) {
        const QString suffisso = i == 0 ? QString() : QString::number(i);
        const QString v = leggiL(kPath + suffisso, QStringLiteral("FILE"));
        if (!v.trimmed().isEmpty() && EsisteFile(v, 16)) {
            g.gsIndicePercorso = suffisso;
            ScriviIni(g.gsFileIni, QStringLiteral("BASE"), QStringLiteral("POSIZ"), suffisso);
            return i;
        }
    }
    return -1;
}

EsitoImpostazioni LeggiPercorsiIni()
{
    Globali& g = G();
    g.giI = 0;
    const QString file = leggiL(kPath + g.gsIndicePercorso, QStringLiteral("FILE"));
    g.giI = int(ValoreNumerico(g.gsIndicePercorso));
    if (file.trimmed().isEmpty() || !EsisteFile(file, 16))
        g.giI = CercaCartellaBase();

    if (g.giI < 0) {
        g.gsMessaggio = QStringLiteral("CARTELLA BASE DI VESTRA INESISTENTE");
        g.giRisposta = MsgBox(g.gsMessaggio, vbCritical, TitoloErroreAvvio());
        return EsitoImpostazioni::CartellaBaseMancante;
    }

    g.giI = 0;
    g.gsSezionePercorso = kPath + g.gsIndicePercorso;
    const QString& sez = g.gsSezionePercorso;

    g.gsCartellaBase = conSeparatore(leggiL(sez, QStringLiteral("FILE")));

    QString work = leggiL(sez, QStringLiteral("WORK"));
    if (work.trimmed().isEmpty()) {
        // The root of the program folder's drive.
#ifdef Q_OS_WIN
        work = CartellaProgramma().left(3);
#else
        work = QStringLiteral("/");
#endif
    }
    g.gsCartellaWork = conSeparatore(work);

    QString remota = conSeparatore(leggiL(sez, QStringLiteral("PREVIDREMOTO")));
    if (remota == QLatin1String("/") || remota == QLatin1String("\\"))
        remota.clear();
    g.gsCartellaPrevidenzaRemota = remota;

    g.gsCartellaReport = conSeparatore(
        oDefault(leggiL(QStringLiteral("REPORT") + g.gsIndicePercorso, QStringLiteral("MODULI")), g.gsCartellaBase));

    g.gsValoreIni = leggiL(QStringLiteral("BASE"), QStringLiteral("OPERATORE")).trimmed();
    if (g.gsValoreIni.isEmpty())
        g.gsValoreIni = g.gsUtenteWindows;
    g.gsOperatore = g.gsValoreIni.trimmed().toUpper();

    const QString suffisso = leggiL(kParametri, QStringLiteral("SOC_ACTIV"));
    g.gsSuffissoRete = suffissoValido(suffisso) ? suffisso : QString();
    g.gsTabMovimenti = QStringLiteral("Movimenti") + g.gsSuffissoRete;

    if (!OperatoreValido(g.gsOperatore)) {
        // Nothing may be built from it: no base, no operator, no paths.
        const QString codice = g.gsOperatore;
        g.gsOperatore.clear();
        g.gsCartellaBase.clear();
        g.gsCartellaReportOperatore.clear();
        g.gsPathDbDati.clear();
        g.gsPathDbVisite.clear();
        g.gsPathDbPrevidenza.clear();
        g.gsCartellaLavoro.clear();
        g.gsPathDbLavoro.clear();
        g.gsMessaggio = QStringLiteral("CODICE OPERATORE NON VALIDO: ") + codice
                        + QStringLiteral("\nIl codice operatore puo' contenere solo lettere e cifre.");
        g.giRisposta = MsgBox(g.gsMessaggio, vbCritical, TitoloErroreAvvio());
        return EsitoImpostazioni::OperatoreNonValido;
    }
    return EsitoImpostazioni::Ok;
}

QString CreaCartella(const QString& kind, QString& folder)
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
    f = conSeparatore(f);
    if (!creaSeManca(kind, f)) {
        folder.clear();
        return QString();
    }
    if (sottocartella && !G().gsOperatore.isEmpty()) {
        f += G().gsOperatore + QLatin1Char('/');
        if (!creaSeManca(kind, f)) {
            folder.clear();
            return QString();
        }
    }
    folder = f;
    return f;
}

void ImpostaParametri()
{
    Globali& g = G();
    // Without a base folder or with an operator code that cannot be a folder
    // name no path is built: the database open then reports the failure.
    if (g.gsCartellaBase.isEmpty() || !OperatoreValido(g.gsOperatore))
        return;
    const QString& sez = g.gsSezionePercorso;
    const QString& B = g.gsCartellaBase;
    const QString datiOperatore = cartellaOperatore(B);

    g.gsPathDbDati = datiOperatore + g.gsNomeDbDati;
    g.gsPathDbVisite = datiOperatore + g.gsNomeDbVisite;
    const QString& R = g.gsCartellaPrevidenzaRemota;
    if (!R.isEmpty() && EsisteFile(R + g.gsNomeDbPrevidenza, 0)) {
        g.gsPathDbPrevidenza = R + g.gsNomeDbPrevidenza;
        g.gsPosizionePrevidenza = QStringLiteral("REMOTO");
    } else {
        g.gsPathDbPrevidenza = datiOperatore + g.gsNomeDbPrevidenza;
        g.gsPosizionePrevidenza = QStringLiteral("LOCALE");
    }
    g.gsCartellaLavoro = cartellaOperatore(g.gsCartellaWork);
    g.gsPathDbLavoro = g.gsCartellaLavoro + g.gsNomeDbLavoro;
    g.gsCartellaReportOperatore = g.gsOperatore.isEmpty()
                                      ? QString()
                                      : g.gsCartellaReport + g.gsOperatore + QLatin1Char('/');

    // Save folder and the operator's save folder.
    QString save = conSeparatore(oDefault(leggiL(sez, QStringLiteral("SAVE")), B + QStringLiteral("save/")));
    creaSeManca(QStringLiteral("SAVE"), save);
    if (!g.gsOperatore.isEmpty()) {
        save += g.gsOperatore + QLatin1Char('/');
        creaSeManca(QStringLiteral("SAVE"), save);
    }
    g.gsCartellaSave = save;

    g.gsCartellaStampe = oDefault(leggiL(sez, QStringLiteral("STAMPE")), B);

    QString f = oDefault(leggiL(sez, QStringLiteral("TEMP")), B + QStringLiteral("temp/"));
    g.gsCartellaTemp = CreaCartella(QStringLiteral("TEMP"), f);
    f = oDefault(leggiL(sez, QStringLiteral("TESTI")), B);
    g.gsCartellaTesti = CreaCartella(QStringLiteral("TESTI"), f);
    f = oDefault(leggiL(sez, QStringLiteral("FOGLI")), g.gsCartellaTesti);
    g.gsCartellaFogli = CreaCartella(QStringLiteral("FOGLI"), f);
    f = oDefault(leggiL(sez, QStringLiteral("IMPEXP")), g.gsCartellaTemp);
    g.gsCartellaImpExp = CreaCartella(QStringLiteral("IMPEXP"), f);

    // Settings of the shared file.
    g.gfCmMovPos = leggiS(kParametri, QStringLiteral("cmmovpos")).toUpper() == QLatin1String("S");
    g.gsPercAss = leggiS(kParametri, QStringLiteral("PercAss")).left(1) == QLatin1String("V") ? QStringLiteral("V")
                                                                                               : QStringLiteral("I");
    const double percMax = ValoreNumerico(leggiS(kParametri, QStringLiteral("PercMax")));
    g.gsgPercMax = float(percMax) == 0.0f ? 95.0f : float(percMax);
    aByte(leggiS(kParametri, QStringLiteral("VersTrasf")), g.gyVersTrasf);

    // Print defaults of the local file.
    g.gsStampante = leggiL(QStringLiteral("STAMPA"), QStringLiteral("STAMPANTE")).trimmed();
    if (g.gsStampante.isEmpty())
        g.gsStampante = QPrinterInfo::defaultPrinterName();
    const QString tipo = leggiL(QStringLiteral("STAMPA"), QStringLiteral("TIPO")).left(1);
    g.gsTipoStampa = (tipo == QLatin1String("V") || tipo == QLatin1String("D") || tipo == QLatin1String("P"))
                         ? tipo
                         : QStringLiteral("V");
    aByte(leggiL(QStringLiteral("STAMPA"), QStringLiteral("PREVIEW")), g.gyPreview);
    aByte(leggiL(QStringLiteral("STAMPA"), QStringLiteral("ZOOM")), g.gyZoom);

    // Currencies.
    g.gsCodLire = oDefault(leggiL(QStringLiteral("EURO"), QStringLiteral("CODLIT")).trimmed(), QStringLiteral("LIT"));
    g.gsCodEuro = oDefault(leggiL(QStringLiteral("EURO"), QStringLiteral("CODEUR")).trimmed(), QStringLiteral("EUR"));
    bool ok = false;
    const double lire = parseNumber(leggiL(QStringLiteral("EURO"), QStringLiteral("LIRE")).trimmed(), &ok);
    g.gdLireEuro = ok ? lire : 1936.27;
    g.glColoreEvidenza = 255 + 256 * 255 + 65536 * 192;
    g.gsValutaBase = oDefault(leggiL(QStringLiteral("EURO"), QStringLiteral("CODBASE")).trimmed(), g.gsCodEuro);

    // Decimals of the amounts and their display format.
    const QString decimali = leggiL(kParametri, QStringLiteral("DECIMALI"));
    g.giDecimali = 2;
    if (!decimali.trimmed().isEmpty() && IsNumeric(decimali)) {
        const long long d = ArrotondaPari(ValoreNumerico(decimali), -32768, 32767, &ok);
        if (ok)
            g.giDecimali = int(d);
    }
    g.gsFormatoImporti = g.giDecimali > 0 ? QStringLiteral("#,###,###,##0.") + QString(g.giDecimali, QLatin1Char('0'))
                                          : QStringLiteral("###,###,##0");

    leggiMandato(leggiS(kParametri, QStringLiteral("MANDATO")), g.gyCifreMandato1, g.gyCifreMandato2);

    g.gsCauSaldoIniPiu = oDefault(leggiS(kParametri, QStringLiteral("SaldoIni+")), QStringLiteral("SI+"));
    g.gsCauSaldoIniMeno = oDefault(leggiS(kParametri, QStringLiteral("SaldoIni-")), QStringLiteral("SI-"));
    g.gsCauPlus = oDefault(leggiS(kParametri, QStringLiteral("CauPlus")), QStringLiteral("PM+"));
    g.gsCauMinus = oDefault(leggiS(kParametri, QStringLiteral("CauMinus")), QStringLiteral("PM-"));
    g.gsCauRateo = oDefault(leggiS(kParametri, QStringLiteral("CauRateo")), QStringLiteral("RTT"));

    g.gsDataRendim = ValoreTesto(leggiL(kParametri, QStringLiteral("datarendim")), QStringLiteral(" "));

    const QString anno = leggiL(kParametri, QStringLiteral("AnnoSolare")).trimmed();
    g.giAnnoSolare = QDate::currentDate().year() - 1;
    if (!anno.isEmpty() && IsNumeric(anno)) {
        const long long a = ArrotondaPari(NumeroIniziale(anno), -32768, 32767, &ok);
        if (ok)
            g.giAnnoSolare = int(a);
    }

    g.gsBancaRete = leggiS(kParametri, QStringLiteral("tlmbank"));
    g.gsVitaRiv = leggiS(kParametri, QStringLiteral("vitariv"));
    for (int i = 0; i < 16; ++i)
        g.gasTipoEC[size_t(i)] = oDefault(leggiL(kParametri, QStringLiteral("TIPOEC") + QString::number(i)),
                                          QStringLiteral("TUTTO"));
    g.gfPlusMinusUnica = ValoreNumerico(leggiL(kParametri, QStringLiteral("PlusMinusUnica"))) != 0;
}

void LeggiParametriCornice()
{
    Globali& g = G();
    g.gsImmagineSfondo = leggiL(QStringLiteral("SFONDO"), QStringLiteral("image"));
    aByte(leggiL(kParametri, QStringLiteral("personalizzazione")), g.gyTipoPersonalizzazione);
    aByte(leggiL(kParametri, QStringLiteral("CkCChiusi")), g.gyMandatiChiusi);
}

EsitoImpostazioni CaricaImpostazioni()
{
    Globali& g = G();
    g.gsUtenteWindows = UtenteSistema().left(5);
    const EsitoImpostazioni esito = LeggiPercorsiIni();
    if (esito != EsitoImpostazioni::Ok)
        return esito;
    g.gsOperatore = g.gsValoreIni.toUpper().trimmed();
    ImpostaParametri();
    return EsitoImpostazioni::Ok;
}

} // namespace vestra
