#include "core/startup/LibroVuoto.h"

#include <QDir>
#include <QFileInfo>

#include "core/Percorsi.h"
#include "core/db/Connessioni.h"
#include "core/startup/Avvio.h"
#include "core/startup/Impostazioni.h"
#include "platform/db/Database.h"
#include "platform/ini/Ini.h"

namespace vestra {

namespace {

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

// The causal codes the program writes into its work copies of the movements
// (opening balances, plus and minus values, accrued coupons): a movement
// whose causal is missing from the table drops out of every valuation. Rows
// already there stay.
bool scriviCausaliStandard(QString* errore)
{
    Database d(QStringLiteral("vestra-libro-vuoto"));
    const bool ok =
        d.open(percorsi().gsPathDbDati, Database::kSchemaMain)
        && d.exec(QStringLiteral(
            "INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
            " SELECT column1, column2, column3, column4, column5 FROM (VALUES"
            " ('SI+', 'SALDO INIZIALE +', '+', 'V', 3), ('SI-', 'SALDO INIZIALE -', '-', 'P', 13),"
            " ('PM+', 'PLUSVALENZA', '+', 'X', 0), ('PM-', 'MINUSVALENZA', '-', 'X', 0),"
            " ('RTT', 'RATEO CEDOLA', '+', 'R', 0)) AS v"
            " WHERE NOT EXISTS (SELECT 1 FROM TabCausali WHERE Codice = v.column1)"));
    if (!ok)
        imposta(errore, d.lastError());
    d.close();
    return ok;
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
    ScriviIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("Finanziaria"), QStringLiteral("TLM"));
}

bool CreaFileLibro(const LibroVuoto& libro, QString* errore)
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
    return CreaDatabaseMancanti(errore);
}

bool ScriviLibroVuoto(const LibroVuoto& libro, QString* errore)
{
    if (!CreaCartelleLibro(libro, errore))
        return false;
    ScriviPercorsiLibro(libro);
    const QString ini = libro.fileIni();
    for (const char* chiave : {"PELLARO", "EspSaldiC", "Causali0"})
        if (!LeggiIni(ini, QStringLiteral("PARAMETRI"), QString::fromLatin1(chiave)).isEmpty())
            ScriviIni(ini, QStringLiteral("PARAMETRI"), QString::fromLatin1(chiave), QString());
    return CreaFileLibro(libro, errore) && scriviCausaliStandard(errore);
}

} // namespace vestra
