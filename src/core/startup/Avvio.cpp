#include "core/startup/Avvio.h"

#include <QCoreApplication>
#include <cmath>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {
QString& cartellaProgrammaImposta()
{
    static QString s;
    return s;
}
std::optional<QSize>& schermoImposto()
{
    static std::optional<QSize> s;
    return s;
}
constexpr int kTwipsPerPixel = 15;

QString conSeparatore(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

// A database file name: the standard one, or prefix + value + ".mdb" when
// the TLM key holds a value other than blank or "0".
QString nomeDatabase(const QString& key, const QString& prefisso, const QString& standard)
{
    const QString v = LeggiIni(percorsi().gsFileIni, QStringLiteral("TLM"), key).trimmed();
    if (v.isEmpty() || v == QLatin1String("0"))
        return standard;
    return prefisso + v + QStringLiteral(".mdb");
}

int aSedicBit(double v)
{
    bool ok = false;
    const long long r = ArrotondaPari(v, -32768, 32767, &ok);
    if (ok)
        return int(r);
    // Screens beyond the 16-bit range of the twips metrics: capped.
    return v < 0 ? -32768 : 32767;
}
} // namespace

QString TitoloErroreAvvio()
{
    return kNomeProgramma.toUpper() + QStringLiteral(" -ERRORE");
}

QString CartellaProgramma()
{
    QString f = cartellaProgrammaImposta();
    if (f.isEmpty())
        f = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    while (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    return f;
}

void ImpostaCartellaProgramma(const QString& folder)
{
    cartellaProgrammaImposta() = folder;
}

std::function<QSize()>& lettoreSchermo()
{
    static std::function<QSize()> f;
    return f;
}

void ImpostaLettoreSchermo(std::function<QSize()> lettore)
{
    lettoreSchermo() = std::move(lettore);
}

QSize DimensioniSchermoTwips()
{
    if (schermoImposto())
        return *schermoImposto();
    QSize px(1024, 768);
    if (lettoreSchermo()) {
        const QSize letto = lettoreSchermo()();
        if (letto.isValid())
            px = letto;
    }
    return px * kTwipsPerPixel;
}

QSize DimensioniBaseTwips()
{
    const QSize schermo = DimensioniSchermoTwips();
    return schermo.width() > 13000 ? QSize(12230, 9120) : schermo;
}

void ImpostaDimensioniSchermo(std::optional<QSize> twips)
{
    schermoImposto() = twips;
}

QString RigaComandoDaArgomenti(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

double NumeroIniziale(const QString& text)
{
    // Val() skips blanks, tabs and line feeds anywhere in the number.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    int i = 0;
    const int n = int(s.size());
    QString num;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        num += s[i++];
    bool cifre = false;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) { num += s[i++]; cifre = true; }
    if (i < n && s[i] == QLatin1Char('.')) {
        num += s[i++];
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) { num += s[i++]; cifre = true; }
    }
    if (!cifre)
        return 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') || s[i] == QLatin1Char('D'))) {
        QString esp = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            esp += s[j++];
        bool cifreEsp = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) { esp += s[j++]; cifreEsp = true; }
        if (cifreEsp)
            num += esp;
    }
    // A number too big for a double is still a number, not 0: it comes back
    // as an infinity of its sign, which no range check accepts. One too
    // small (1e-400) is 0.
    bool ok = false;
    const double v = num.toDouble(&ok);
    if (std::isinf(v))
        return v;   // overflow: the conversion gives the infinity of the sign
    return ok && std::isfinite(v) ? v : 0;
}

long long ArrotondaPari(double v, long long min, long long max, bool* ok)
{
    if (!std::isfinite(v)) {
        if (ok) *ok = false;
        return 0;
    }
    const double r = std::nearbyint(v);   // default rounding: halves to even
    const bool dentro = r >= double(min) && r <= double(max);
    if (ok) *ok = dentro;
    return dentro ? static_cast<long long>(r) : 0;
}

void LeggiParametriAvvio(ParametriAvvio& p)
{
    modificaImpostazioni().giModoTraccia = 0;
    modificaImpostazioni().glClienteAvvio = 0;
    p.Livello = 9;
    p.CodiceInstallazione.clear();

    const QStringList campi = p.RigaComando.split(QLatin1Char('|'));
    p.NumeroCampi = p.RigaComando.contains(QLatin1Char('|')) ? int(qMin<qsizetype>(campi.size(), 5)) : 1;
    if (p.NumeroCampi < 2)
        return;

    QString codice = campi[0];
    codice.replace(QLatin1Char('"'), QLatin1Char(' '));
    p.CodiceInstallazione = codice.trimmed().toUpper();
    percorsi().gsOperatore = p.CodiceInstallazione;

    bool ok = false;
    const long long livello = ArrotondaPari(NumeroIniziale(campi[1]), -32768, 32767, &ok);
    // A level beyond the 16-bit range is no valid level: like any other
    // unknown level it ends the program at the first activation.
    p.Livello = ok ? int(livello) : 32767;

    if (p.NumeroCampi >= 3) {
        const long long v = ArrotondaPari(ValoreNumerico(campi[2]), INT32_MIN, INT32_MAX, &ok);
        p.PosSinistra = ok ? int(v) : 0;
    }
    if (p.NumeroCampi >= 4) {
        const long long v = ArrotondaPari(ValoreNumerico(campi[3]), INT32_MIN, INT32_MAX, &ok);
        p.PosAlto = ok ? int(v) : 0;
    }
    if (p.NumeroCampi >= 5) {
        // A code beyond the 32-bit range selects no client.
        const long long v = ArrotondaPari(ValoreNumerico(campi[4]), INT32_MIN, INT32_MAX, &ok);
        modificaImpostazioni().glClienteAvvio = ok ? int(v) : 0;
    }
}

EsitoInizializzazione InizializzaAvvio(ParametriAvvio& p, const QString& rigaComando)
{
    // 1-3: command line and trace mode.
    modificaImpostazioni().giModoTraccia = 0;
    p.RigaComando = rigaComando;
    p.AvvioFallito = false;
    LeggiParametriAvvio(p);
    if (p.Livello < 0) {
        modificaImpostazioni().giModoTraccia = -1;
        p.Livello = 9;
    }
    // 4: a caller that passes parameters must name itself.
    if (p.NumeroCampi >= 2 && p.CodiceInstallazione.isEmpty())
        return EsitoInizializzazione::MancanoParametri;
    // 5-6: connect prefix and base size.
    modificaImpostazioni().gsConnessione = QStringLiteral("Access 2000;");
    const QSize base = DimensioniBaseTwips();
    p.LarghezzaBase = base.width();
    p.AltezzaBase = base.height();
    // 7: the local settings file.
    const QString programma = conSeparatore(CartellaProgramma());
    const QString windows = CartellaWindows();
    const QStringList candidati = {
        programma + kNomeProgramma + QStringLiteral(".ini"),
        programma + kNomeProdotto + QStringLiteral(".ini"),
        windows + kNomeProgramma + QStringLiteral(".ini"),
        windows + kNomeProdotto + QStringLiteral(".ini"),
    };
    percorsi().gsFileIni.clear();
    for (const QString& c : candidati) {
        if (EsisteFile(c, 0)) {
            percorsi().gsFileIni = c;
            break;
        }
    }
    if (percorsi().gsFileIni.isEmpty()) {
        p.AvvioFallito = true;
        percorsi().gsFileIni = candidati.last();
    }
    // 9-10: the shared settings file.
    percorsi().gsFileIniServer = LeggiIni(percorsi().gsFileIni, QStringLiteral("PATH"), QStringLiteral("Fileini"));
    if (percorsi().gsFileIniServer.trimmed().isEmpty() || !EsisteFile(percorsi().gsFileIniServer, 0))
        percorsi().gsFileIniServer = percorsi().gsFileIni;
    // 11: database file names.
    percorsi().gsNomeDbDati = nomeDatabase(QStringLiteral("DATI"), QStringLiteral("Dati"), QStringLiteral("DatiDV.mdb"));
    percorsi().gsNomeDbVisite = nomeDatabase(QStringLiteral("VISITE"), QStringLiteral("Visite"), QStringLiteral("VisiteDV.mdb"));
    percorsi().gsNomeDbIndici = nomeDatabase(QStringLiteral("INDICI"), QStringLiteral("Indici"), QStringLiteral("IndiciDV.mdb"));
    percorsi().gsNomeDbLavoro = QStringLiteral("WorkDV.mdb");
    percorsi().gsNomeDbPrevidenza = QStringLiteral("DatiPR.mdb");
    // 12: network code, as written.
    modificaImpostazioni().gsCodiceRete = ValoreTesto(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("Finanziaria")),
                                 QStringLiteral("TLM"));
    // 13: screen metrics for centring and sizing.
    const QSize schermo = DimensioniSchermoTwips();
    modificaImpostazioni().giLarghezzaArea = aSedicBit(double(schermo.width()) + 120);
    modificaImpostazioni().giAltezzaArea = aSedicBit(double(schermo.height()) + 120);
    return EsitoInizializzazione::Ok;
}

} // namespace vestra
