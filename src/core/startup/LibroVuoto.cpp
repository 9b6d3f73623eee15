#include "core/startup/LibroVuoto.h"

#include <QDir>
#include <QFileInfo>

#include "core/Percorsi.h"
#include "core/db/Archivi.h"
#include "core/db/CausaliStandard.h"
#include "core/db/Connessioni.h"
#include "core/db/StatiAppuntamentoStandard.h"
#include "core/startup/Avvio.h"
#include "core/startup/Impostazioni.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ini/Ini.h"

namespace vestra {

namespace {

const QString kParametri = QStringLiteral("PARAMETRI");

QString conBarra(const QString& cartella)
{
    const QString f = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
    return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
}

void imposta(QString* errore, const QString& testo)
{
    if (errore)
        *errore = testo;
}

// The standard causal codes and appointment states still missing from the
// main file `d` holds; rows already there stay as they are. One transaction.
bool completaRigheStandard(Database& d, QString* errore)
{
    Transaction t(d);
    const bool ok =
        t.active() && scriviCausaliStandard(d) && scriviStatiAppuntamentoStandard(d) && t.commit();
    if (!ok)
        imposta(errore, d.lastError());
    return ok;
}

// The start-up's reading of the settings, with the program's folder the
// book's: the database file names and folders come from there.
bool leggiImpostazioni(const LibroVuoto& libro, QString* errore)
{
    ImpostaCartellaProgramma(libro.programma());
    ParametriAvvio p;
    if (InizializzaAvvio(p, QString()) != EsitoInizializzazione::Ok || p.AvvioFallito) {
        imposta(errore, QStringLiteral("no settings file in ") + libro.programma());
        return false;
    }
    const RisultatoImpostazioni r = PreparaImpostazioni();
    if (r.esito != EsitoImpostazioni::Ok) {
        imposta(errore, r.messaggio);
        return false;
    }
    return true;
}

// Settings that name rows: kept when this book holds them, emptied
// otherwise (a settings file written for the demo names its products and
// causals, which an empty book does not have).
bool tieniImpostazioniDelLibro(const QString& ini, QString* errore)
{
    Database d(QStringLiteral("vestra-libro-vuoto"));
    if (!d.open(percorsi().gsPathDbDati, Database::kSchemaMain)) {
        imposta(errore, d.lastError());
        return false;
    }
    const QString prodotto = LeggiIni(ini, kParametri, QStringLiteral("PELLARO")).trimmed();
    bool ok = true;
    if (!prodotto.isEmpty()) {
        const bool tenuto = d.scalar(QStringLiteral("SELECT 1 FROM TabProdotti WHERE Codice = ?"), {prodotto}, &ok).isValid();
        if (ok && !tenuto)
            ScriviIni(ini, kParametri, QStringLiteral("PELLARO"), QString());
    }
    const QString causali = LeggiIni(ini, kParametri, QStringLiteral("Causali0"));
    if (ok && !causali.trimmed().isEmpty()) {
        // The list is read as the program reads it: a causal is in it when
        // its code appears in the text.
        bool tenuto = false;
        QSqlQuery q = d.query(QStringLiteral("SELECT trim(Codice) FROM TabCausali"));
        ok = q.isActive();
        while (ok && !tenuto && q.next()) {
            const QString c = q.value(0).toString();
            tenuto = !c.isEmpty() && causali.contains(c);
        }
        q.finish();
        if (ok && !tenuto)
            ScriviIni(ini, kParametri, QStringLiteral("Causali0"), QString());
    }
    if (!ok)
        imposta(errore, d.lastError());
    d.close();
    return ok;
}

// The standard codes missing from the table (its key column Codice), told
// as "<cosa> STANDARD MANCANTI: ..."; the reason when the table cannot be
// read; empty when every code is there.
QString mancanti(const QString& tabella, const QStringList& codici, const QString& cosa)
{
    QStringList assenti;
    for (const QString& c : codici) {
        bool ok = false;
        const bool presente =
            db().scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Codice = ?").arg(tabella), {c}, &ok).isValid();
        if (!ok)
            return db().lastError();
        if (!presente)
            assenti << c;
    }
    if (assenti.isEmpty())
        return QString();
    return cosa + QStringLiteral(" STANDARD MANCANTI: ") + assenti.join(QStringLiteral(", "));
}

} // namespace

QString LibroVuoto::base() const { return conBarra(cartella); }
QString LibroVuoto::programma() const { return conBarra(cartellaProgramma); }
QString LibroVuoto::lavoro() const { return base() + QStringLiteral("work/"); }
QString LibroVuoto::fileIni() const { return programma() + kNomeProgramma + QStringLiteral(".ini"); }

bool CreaCartelleLibro(const LibroVuoto& libro, QString* errore)
{
    for (const QString& f : {libro.base(), libro.base() + libro.operatore, libro.lavoro() + libro.operatore,
                             libro.programma()}) {
        if (!QDir().mkpath(f)) {
            imposta(errore, QStringLiteral("cannot create ") + f);
            return false;
        }
    }
    return true;
}

void ScriviPercorsiLibro(const LibroVuoto& libro)
{
    const QString ini = libro.fileIni();
    ScriviIni(ini, QStringLiteral("PATH"), QStringLiteral("FILE"), libro.base());
    ScriviIni(ini, QStringLiteral("PATH"), QStringLiteral("WORK"), libro.lavoro());
    ScriviIni(ini, QStringLiteral("REPORT"), QStringLiteral("MODULI"), conBarra(libro.cartellaModuli));
    ScriviIni(ini, QStringLiteral("BASE"), QStringLiteral("OPERATORE"), libro.operatore);
    ScriviIni(ini, kParametri, QStringLiteral("Finanziaria"), QStringLiteral("TLM"));
}

bool CreaFileLibro(const LibroVuoto& libro, QString* errore)
{
    return leggiImpostazioni(libro, errore) && CreaDatabaseMancanti(errore);
}

bool VerificaLibro(const LibroVuoto& libro, QString* errore)
{
    if (!leggiImpostazioni(libro, errore))
        return false;
    Esito e = AperturaFileDati();
    QString motivo = e ? QString() : e.testo();
    if (motivo.isEmpty()) {
        e = ApriIndici();
        motivo = e ? VerificaTabelleBase() : e.testo();
    }
    if (motivo.isEmpty() && AperturaPrevidenzaRichiesta()) {
        e = AperturaFilePrevidenza();
        motivo = e ? VerificaTabellePrevidenza() : e.testo();
    }
    if (motivo.isEmpty())
        motivo = mancanti(QStringLiteral("TabCausali"), codiciCausaliStandard(), QStringLiteral("CAUSALI"));
    if (motivo.isEmpty())
        motivo = mancanti(QStringLiteral("tabStatiApp"), codiciStatiAppuntamentoStandard(),
                          QStringLiteral("STATI DEGLI APPUNTAMENTI"));
    ChiudiDataBase();
    if (!motivo.isEmpty())
        imposta(errore, motivo);
    return motivo.isEmpty();
}

bool ScriviLibroVuoto(const LibroVuoto& libro, QString* errore)
{
    if (!CreaCartelleLibro(libro, errore))
        return false;
    const QString ini = libro.fileIni();
    // The balances workbook's columns belong to the book the settings were
    // written for: emptied before the settings point here, so that a run
    // stopped after that finds them already sorted out.
    const QString basePrima = LeggiIni(ini, QStringLiteral("PATH"), QStringLiteral("FILE")).trimmed();
    const bool stessoLibro = !basePrima.isEmpty() && conBarra(basePrima) == libro.base();
    if (!stessoLibro && !LeggiIni(ini, kParametri, QStringLiteral("EspSaldiC")).isEmpty())
        ScriviIni(ini, kParametri, QStringLiteral("EspSaldiC"), QString());
    ScriviPercorsiLibro(libro);
    // The situation window offers the balances export.
    if (LeggiIni(ini, kParametri, QStringLiteral("EspSaldi")).trimmed().isEmpty())
        ScriviIni(ini, kParametri, QStringLiteral("EspSaldi"), QStringLiteral("S"));
    if (!leggiImpostazioni(libro, errore))
        return false;
    // A new main file gets its standard rows before it takes its place; one
    // already there has them completed.
    const auto causaliNelNuovo = [](Database& d, const QString& schema, QString* e) {
        return schema != QLatin1String(Database::kSchemaMain) || completaRigheStandard(d, e);
    };
    if (!CreaDatabaseMancanti(errore, causaliNelNuovo))
        return false;
    {
        Database d(QStringLiteral("vestra-libro-vuoto"));
        if (!d.open(percorsi().gsPathDbDati, Database::kSchemaMain)) {
            imposta(errore, d.lastError());
            return false;
        }
        const bool ok = completaRigheStandard(d, errore);
        d.close();
        if (!ok)
            return false;
    }
    return tieniImpostazioniDelLibro(ini, errore) && VerificaLibro(libro, errore);
}

} // namespace vestra
