#include "core/db/Connessioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <cstdio>
#include <memory>
#include <fcntl.h>
#include <unistd.h>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"

namespace vestra {

namespace {

void mostra(const Avanzamento& avanzamento, const QString& text)
{
    if (avanzamento)
        avanzamento(text);
}

// The tables a schema file declares: only these are verified, so a table
// that a later build adds is checked from then on.
bool dichiarataNelloSchema(const QString& schema, const QString& table)
{
    static QHash<QString, QSet<QString>> cache;
    auto it = cache.find(schema);
    if (it == cache.end()) {
        static const QRegularExpression re(QStringLiteral("CREATE\\s+TABLE\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
        QSet<QString> names;
        auto m = re.globalMatch(schemaText(schema));
        while (m.hasNext())
            names.insert(m.next().captured(1).toLower());
        it = cache.insert(schema, names);
    }
    return it->contains(table.toLower());
}

// One file of the start: the main one is opened, the others attached. A
// failure gives "DATABASE <path> INESISTENTE" and, for a file that exists
// but cannot be used, the engine's reason.
Esito apriFile(const QString& alias, const QString& path, const QString& schema)
{
    Database& d = Database::current();
    Database::Options o;
    if (alias == QLatin1String(Database::kUnitValues))
        o.cacheSizeKiB = Database::kCacheUnitValuesKiB;
    const bool ok = alias == QLatin1String(Database::kMain) ? d.open(path, schema, o) : d.attach(alias, path, schema, o);
    if (ok)
        return Esito::riuscito();
    if (d.lastOpenError() == OpenError::Missing)
        return Esito::fallito(QStringLiteral("DATABASE ") + path + QStringLiteral(" INESISTENTE"));
    // The file exists: its real reason, and which of the files it is, so
    // that the user knows the one to restore.
    const QString motivo = d.lastError();
    const QString nome = QDir::toNativeSeparators(path);
    if (motivo.contains(nome) || motivo.contains(path))
        return Esito::fallito(motivo);
    return Esito::fallito(QStringLiteral("Il file %1 non può essere aperto: %2").arg(nome, motivo));
}

// One step of the start: the step shown on the waiting window, then the
// file opened or attached.
Esito agganciaFile(const Avanzamento& avanzamento, const char* alias, const QString& path, const char* schema,
                   const QString& quale)
{
    mostra(avanzamento, QStringLiteral("Aggancio WorkSpace ") + quale);
    mostra(avanzamento, QStringLiteral("Apertura DataBase ") + quale);
    return apriFile(QString::fromLatin1(alias), path, QString::fromLatin1(schema));
}

// Verifies a list of tables: the message of the first one missing.
QString verificaTabelle(const QStringList& tables, const QString& schema, const QString& prefisso)
{
    Database& d = Database::current();
    for (const QString& t : tables) {
        if (!dichiarataNelloSchema(schema, t))
            continue;
        if (!d.hasTable(t) || !d.query(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 0").arg(t)).isActive())
            return prefisso + t;
    }
    return QString();
}

void imposta(QString* errore, const QString& testo)
{
    if (errore)
        *errore = testo;
}

// Forces a file's bytes (or a folder's entries) to the disk.
bool suDisco(const QString& percorso, bool cartella)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), cartella ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// One database file made whole under a temporary name beside its place,
// synced, then renamed over it: the rename replaces a file of 0 bytes at
// once, and a stop before it leaves only the temporary file, which the next
// run throws away.
bool creaIntero(const QString& path, const QString& schema, const CompletaFile& completa, QString* errore)
{
    const QString nuovo = path + QStringLiteral(".nuovo");
    for (const QString& resto : {nuovo, nuovo + QStringLiteral("-journal")})
        if (QFileInfo::exists(resto) && !QFile::remove(resto)) {
            imposta(errore, QStringLiteral("Impossibile togliere il file %1").arg(QDir::toNativeSeparators(resto)));
            return false;
        }
    {
        Database d(QStringLiteral("vestra-nuovo-") + QUuid::createUuid().toString(QUuid::Id128));
        Database::Options o;
        o.createIfMissing = true;
        const bool aperto = d.open(nuovo, schema, o);
        if (!aperto)
            imposta(errore, d.lastError());
        const bool ok = aperto && (!completa || completa(d, schema, errore));
        d.close();
        if (!ok) {
            QFile::remove(nuovo);
            QFile::remove(nuovo + QStringLiteral("-journal"));
            return false;
        }
    }
    if (!suDisco(nuovo, false) || ::rename(QFile::encodeName(nuovo).constData(), QFile::encodeName(path).constData()) != 0) {
        imposta(errore, QStringLiteral("Impossibile scrivere il file %1").arg(QDir::toNativeSeparators(path)));
        QFile::remove(nuovo);
        return false;
    }
    suDisco(QFileInfo(path).absolutePath(), true);
    return true;
}

// The work file of the program's own, where the operator's cannot be
// written: made from the schema in a temporary folder at each opening, and
// removed with the folder when the files are closed.
struct LavoroProprio {
    std::unique_ptr<QTemporaryDir> cartella;
    QString motivo;   // why it could not be made
};

LavoroProprio& lavoroProprio()
{
    static LavoroProprio l;
    return l;
}

// The work file attached: the operator's own (a missing one is reported as
// any missing file is); where it cannot be written, a new one of the
// program's own, which holds nothing any screen needs from an earlier run:
// each screen empties and refills its work tables. Where that cannot be
// made either, the operator's, as it is.
Esito apriLavoro(const Avanzamento& avanzamento)
{
    const QString path = percorsi().gsPathDbLavoro;
    LavoroProprio& l = lavoroProprio();
    l.cartella.reset();
    l.motivo.clear();
    if (!LavoroNelLibro(path) && QFileInfo(path).isFile()) {
        auto cartella = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vestra-lavoro-XXXXXX"));
        if (cartella->isValid()) {
            mostra(avanzamento, QStringLiteral("Aggancio WorkSpace di lavoro"));
            mostra(avanzamento, QStringLiteral("Apertura DataBase di lavoro"));
            Database::Options o;
            o.createIfMissing = true;
            const QString proprio = cartella->filePath(QFileInfo(path).fileName());
            if (Database::current().attach(QString::fromLatin1(Database::kWork), proprio,
                                           QString::fromLatin1(Database::kSchemaWork), o)) {
                l.cartella = std::move(cartella);
                return Esito::riuscito();
            }
            l.motivo = Database::current().lastError();
        } else {
            l.motivo = QStringLiteral("nella cartella %1 non si può creare un archivio di lavoro (%2)")
                           .arg(QDir::toNativeSeparators(QDir::tempPath()), cartella->errorString());
        }
    }
    return agganciaFile(avanzamento, Database::kWork, path, Database::kSchemaWork, QStringLiteral("di lavoro"));
}

// The visits file keeps a work table of its own (the interventions a
// window is editing). Where that file cannot be written and the work tables
// go to the program's own work file, that table goes there too: attached
// before the visits file, it is the one every statement names, and the
// windows that fill it show their lists. A book that can be written keeps
// it where it is.
Esito lavoroDelleVisite()
{
    Database& d = Database::current();
    if (!lavoroProprio().cartella || !d.isReadOnly(QString::fromLatin1(Database::kVisits)))
        return Esito::riuscito();
    if (!d.createSchemaTable(QString::fromLatin1(Database::kWork), QString::fromLatin1(Database::kSchemaVisits),
                             QStringLiteral("WkAzioni")))
        return Esito::fallito(QStringLiteral("ERRORE IN PREPARAZIONE DEL DATABASE di lavoro"), d.lastError());
    return Esito::riuscito();
}

} // namespace

bool LavoroNelLibro(const QString& pathDbLavoro)
{
    return motivoNonScrivibile(pathDbLavoro).isEmpty();
}

QString MotivoSenzaLavoroProprio()
{
    return lavoroProprio().motivo;
}

const QStringList& TabelleBase()
{
    static const QStringList l{
        "AbbVisite", "Clienti", "ClientiNew", "Cointestatari", "Colori", "ColoriGrp", "DistBanche", "DistCausali",
        "Distinte", "Distinte04", "FondiPensione", "Layout", "LayOutCol", "Localita", "Mandati", "Moduli",
        "Movimenti", "ParamImp", "Percorsi", "Performance", "PersPortafoglio", "RelProd", "Societa", "Squadre",
        "TabCambi", "TabCategExpo", "TabCategorie", "TabCausali", "TabEspApp", "TabGruppi", "TabModalita",
        "TabMultiPartner", "TabNazioni", "TabProdExpo", "TabProdotti", "TabProvincie", "TabPellaro", "TabPellaroC",
        "tabStatiApp", "TabTipoEC", "Documenti", "DocumentiCli", "ClientiMM", "Cedole", "TabGruppi2", "Movimenti_CV"};
    return l;
}

const QStringList& TabelleVisite()
{
    static const QStringList l{"VisiteN", "Azioni", "Appuntamenti", "TabAzioni"};
    return l;
}

const QStringList& TabellePrevidenza()
{
    static const QStringList l{"PrevidenzaCompl", "PrevidenzaComplMov", "PrevidenzaObbl", "PrevidenzaObblMov",
                               "PrevidenzaPoliz", "PrevidenzaPolizMov", "TabEntiPrev", "TipiComparto",
                               "TipiContribuzione", "TipiFrazionamento", "TipiInvestimento", "TipiPagamento",
                               "TipiPolizza", "TipiSistemiContrib", "TipiStatoPol"};
    return l;
}

void ChiudiDataBase()
{
    ChiudiArchiviCondivisi();
    Database::current().close();
    // The program's own work file goes with them.
    lavoroProprio().cartella.reset();
}

bool AperturaPrevidenzaRichiesta()
{
    const QString rete = impostazioni().gsCodiceRete;
    return rete == QLatin1String("DWK") || rete == QLatin1String("QMV");
}

QString VerificaTabelleBase(const Avanzamento& avanzamento)
{
    mostra(avanzamento, QStringLiteral("Connessione Tabelle Base"));
    QString m = verificaTabelle(TabelleBase(), QString::fromLatin1(Database::kSchemaMain),
                                QStringLiteral("ERRORE IN CONNESSIONE TABELLA BASE "));
    if (!m.isEmpty())
        return m;
    mostra(avanzamento, QStringLiteral("Connessione Tabelle delle Visite"));
    m = verificaTabelle(TabelleVisite(), QString::fromLatin1(Database::kSchemaVisits),
                        QStringLiteral("ERRORE IN CONNESSIONE TABELLA "));
    if (!m.isEmpty())
        return m;
    mostra(avanzamento, QStringLiteral("Connessione Tabelle degli Indici"));
    return verificaTabelle({QStringLiteral("Indici")}, QString::fromLatin1(Database::kSchemaUnitValues),
                           QStringLiteral("ERRORE IN CONNESSIONE TABELLA "));
}

QString VerificaTabellePrevidenza()
{
    return verificaTabelle(TabellePrevidenza(), QString::fromLatin1(Database::kSchemaPensions),
                           QStringLiteral("ERRORE IN CONNESSIONE TABELLA PREVIDENZA "));
}

Esito AperturaFilePrevidenza(const Avanzamento& avanzamento)
{
    return agganciaFile(avanzamento, Database::kPensions, percorsi().gsPathDbPrevidenza, Database::kSchemaPensions,
                        QStringLiteral("Previdenza"));
}

Esito AperturaFileDati(const Avanzamento& avanzamento)
{
    ChiudiDataBase();
    statoCore().gfDbDatiAperto = false;
    Esito e = agganciaFile(avanzamento, Database::kMain, percorsi().gsPathDbDati, Database::kSchemaMain,
                           QStringLiteral("operativo"));
    if (e) {
        statoCore().gfDbDatiAperto = true;
        e = apriLavoro(avanzamento);
    }
    if (e)
        e = agganciaFile(avanzamento, Database::kVisits, percorsi().gsPathDbVisite, Database::kSchemaVisits,
                         QStringLiteral("delle Visite"));
    if (e)
        e = lavoroDelleVisite();
    if (e) {
        percorsi().gsPathDbIndici = percorsi().gsCartellaBase + percorsi().gsNomeDbIndici;
        e = agganciaFile(avanzamento, Database::kUnitValues, percorsi().gsPathDbIndici, Database::kSchemaUnitValues,
                         QStringLiteral("degli indici"));
    }
    if (!e) {
        ChiudiDataBase();
        statoCore().gfDbDatiAperto = false;
    }
    return e;
}

bool CreaDatabaseMancanti(QString* errore, const CompletaFile& completa)
{
    percorsi().gsPathDbIndici = percorsi().gsCartellaBase + percorsi().gsNomeDbIndici;
    struct F {
        QString path;
        const char* schema;
    };
    QList<F> files{{percorsi().gsPathDbDati, Database::kSchemaMain},
                   {percorsi().gsPathDbLavoro, Database::kSchemaWork},
                   {percorsi().gsPathDbVisite, Database::kSchemaVisits},
                   {percorsi().gsPathDbIndici, Database::kSchemaUnitValues}};
    if (!percorsi().gsPathDbPrevidenza.isEmpty())
        files.append({percorsi().gsPathDbPrevidenza, Database::kSchemaPensions});
    for (const F& f : files) {
        if (f.path.isEmpty())
            continue;
        const QFileInfo fi(f.path);
        if (fi.exists() && !(fi.isFile() && fi.size() == 0))
            continue;
        if (!creaIntero(f.path, QString::fromLatin1(f.schema), completa, errore))
            return false;
    }
    return true;
}

} // namespace vestra
