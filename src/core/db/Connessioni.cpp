#include "core/db/Connessioni.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include "core/Globals.h"
#include "core/db/Archivi.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

namespace {

void mostra(QObject* label, const QString& text)
{
    if (!label)
        return;
    label->setProperty("text", text);
    if (auto* w = qobject_cast<QWidget*>(label))
        w->repaint();
}

QString titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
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

bool aperturaRete()
{
    const QString rete = G().gsCodiceRete;
    return rete == QLatin1String("DWK") || rete == QLatin1String("QMV");
}

// One file of the start: the main one is opened, the others attached.
bool apriFile(const QString& alias, const QString& path, const QString& schema)
{
    Database& d = Database::current();
    Database::Options o;
    if (alias == QLatin1String(Database::kUnitValues))
        o.cacheSizeKiB = Database::kCacheUnitValuesKiB;
    const bool ok = alias == QLatin1String(Database::kMain) ? d.open(path, schema, o) : d.attach(alias, path, schema, o);
    if (!ok && d.lastOpenError() != OpenError::Missing)
        G().gsMessaggio = d.lastError();
    return ok;
}

// One step of the start: the step shown on the waiting window, the message
// kept ready for a failure, then the file opened or attached.
bool agganciaFile(QObject* aspetta, const char* alias, const QString& path, const char* schema,
                  const QString& quale)
{
    G().gsMessaggio = QStringLiteral("DATABASE ") + path + QStringLiteral(" INESISTENTE");
    mostra(aspetta, QStringLiteral("Aggancio WorkSpace ") + quale);
    mostra(aspetta, QStringLiteral("Apertura DataBase ") + quale);
    return apriFile(QString::fromLatin1(alias), path, QString::fromLatin1(schema));
}

// Verifies a list of tables; the first one missing is reported.
bool verificaTabelle(const QStringList& tables, const QString& schema, const QString& prefisso)
{
    Database& d = Database::current();
    for (const QString& t : tables) {
        G().gsMessaggio = prefisso + t;
        if (!dichiarataNelloSchema(schema, t))
            continue;
        if (!d.hasTable(t) || !d.query(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 0").arg(t)).isActive()) {
            MsgBox(G().gsMessaggio, vbOKOnly + vbCritical, titoloProgramma() + QStringLiteral(" -ERRORE CONNESIONE TABELLE"));
            return true;
        }
    }
    return false;
}

} // namespace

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
}

bool ConnettiTabelleBase(QObject* aspetta)
{
    mostra(aspetta, QStringLiteral("Connessione Tabelle Base"));
    if (verificaTabelle(TabelleBase(), QString::fromLatin1(Database::kSchemaMain),
                        QStringLiteral("ERRORE IN CONNESSIONE TABELLA BASE ")))
        return true;
    mostra(aspetta, QStringLiteral("Connessione Tabelle delle Visite"));
    if (verificaTabelle(TabelleVisite(), QString::fromLatin1(Database::kSchemaVisits),
                        QStringLiteral("ERRORE IN CONNESSIONE TABELLA ")))
        return true;
    mostra(aspetta, QStringLiteral("Connessione Tabelle degli Indici"));
    return verificaTabelle({QStringLiteral("Indici")}, QString::fromLatin1(Database::kSchemaUnitValues),
                           QStringLiteral("ERRORE IN CONNESSIONE TABELLA "));
}

bool ConnettiTabellePrevidenza()
{
    return verificaTabelle(TabellePrevidenza(), QString::fromLatin1(Database::kSchemaPensions),
                           QStringLiteral("ERRORE IN CONNESSIONE TABELLA PREVIDENZA "));
}

void ApriDataBasePrevidenza(QObject* aspetta)
{
    for (;;) {
        if (agganciaFile(aspetta, Database::kPensions, G().gsPathDbPrevidenza, Database::kSchemaPensions,
                         QStringLiteral("Previdenza"))) {
            ConnettiTabellePrevidenza();
            return;
        }
        G().giRisposta = MsgBox(G().gsMessaggio, vbRetryCancel + vbCritical, titoloProgramma() + QStringLiteral(" -ERRORE"));
        if (G().giRisposta != vbRetry) {
            ChiudiDataBase();
            G().gfDbDatiAperto = false;
            return;
        }
    }
}

void ApriDataBase(QObject* aspetta)
{
    for (;;) {
        ChiudiDataBase();
        G().gfDbDatiAperto = false;
        bool ok = false;
        [&] {
            if (!agganciaFile(aspetta, Database::kMain, G().gsPathDbDati, Database::kSchemaMain,
                              QStringLiteral("operativo")))
                return;
            G().gfDbDatiAperto = true;

            if (!agganciaFile(aspetta, Database::kWork, G().gsPathDbLavoro, Database::kSchemaWork,
                              QStringLiteral("di lavoro")))
                return;

            if (!agganciaFile(aspetta, Database::kVisits, G().gsPathDbVisite, Database::kSchemaVisits,
                              QStringLiteral("delle Visite")))
                return;

            G().gsPathDbIndici = G().gsCartellaBase + G().gsNomeDbIndici;
            if (!agganciaFile(aspetta, Database::kUnitValues, G().gsPathDbIndici, Database::kSchemaUnitValues,
                              QStringLiteral("degli indici")))
                return;

            ApriIndici();
            if (!G().gfIndiciAperto) {
                G().gsMessaggio = QStringLiteral("ERRORE IN APERTURA INDICI") + QLatin1Char('\n') +
                                  QStringLiteral("DataBase: ") + G().gsPathDbIndici;
                return;
            }
            G().gsMessaggio = QStringLiteral("RICONNESSIONE TABELLE");
            // A table that cannot be reached is reported there; the start goes on.
            ConnettiTabelleBase(aspetta);
            ok = true;
        }();
        if (ok) {
            if (aperturaRete())
                ApriDataBasePrevidenza(aspetta);
            return;
        }
        const QString messaggio = G().gsMessaggio;
        ChiudiDataBase();
        G().gfDbDatiAperto = false;
        G().giRisposta = MsgBox(messaggio, vbRetryCancel + vbCritical, titoloProgramma() + QStringLiteral(" -ERRORE"));
        if (G().giRisposta != vbRetry)
            return;
    }
}

bool CreaDatabaseMancanti(QString* errore)
{
    G().gsPathDbIndici = G().gsCartellaBase + G().gsNomeDbIndici;
    struct F {
        QString path;
        const char* schema;
    };
    QList<F> files{{G().gsPathDbDati, Database::kSchemaMain},
                   {G().gsPathDbLavoro, Database::kSchemaWork},
                   {G().gsPathDbVisite, Database::kSchemaVisits},
                   {G().gsPathDbIndici, Database::kSchemaUnitValues}};
    if (!G().gsPathDbPrevidenza.isEmpty())
        files.append({G().gsPathDbPrevidenza, Database::kSchemaPensions});
    for (const F& f : files) {
        if (f.path.isEmpty() || QFileInfo::exists(f.path))
            continue;
        if (!createDatabaseFile(f.path, QString::fromLatin1(f.schema), errore))
            return false;
    }
    return true;
}

} // namespace vestra
