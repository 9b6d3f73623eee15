// vestra_mkdemo DEMO_DIR BUILD_DIR: writes the demo environment. The local
// settings file goes beside the program in BUILD_DIR (where the start-up
// looks for it) and points to DEMO_DIR as the base folder. Each step is one
// function, so that later steps (databases, a sample book) slot in, and is
// written in one transaction over the files it writes (scriviPasso): a run
// stopped midway leaves each step done or untouched, and a run again
// finishes the demo.
//
// vestra_mkdemo --empty BOOK_DIR BUILD_DIR: an empty book of one's own in
// BOOK_DIR (ScriviLibroVuoto, core/startup/LibroVuoto.h): the same settings
// file, pointing there, and the database files made by the program's own
// creator, with the standard rows only: no client, mandate or movement.
// It may be run again on the same book (after a stop midway too): files
// already there are kept, missing or empty ones made, the standard rows
// completed. It ends with 0 only when the program opens the book with
// every standard row; otherwise it tells why and ends with 1.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>

#include <xlsxwriter.h>

#include "book/Book.h"
#include "platform/util/Orologio.h"
#include "core/Percorsi.h"
#include "core/db/CausaliStandard.h"
#include "core/db/Connessioni.h"
#include "core/db/StatiAppuntamentoStandard.h"
#include "core/startup/Avvio.h"
#include "core/startup/Impostazioni.h"
#include "core/startup/LibroVuoto.h"
#include "movements/EditorMovimenti.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ini/Ini.h"
#include "platform/util/DayNumber.h"
#include "platform/xlsx/ArchivioZip.h"
#include "services/Liste.h"
#include "situation/EsportazioneSaldi.h"
#include "vestra/BuildInfo.h"
#include <QFile>
#include "platform/util/Format.h"
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace vestra;

namespace {

const QString kOperatoreDemo = QStringLiteral("DEMO");

struct Demo {
    QString base;     // DEMO_DIR, with a trailing "/"
    QString build;    // BUILD_DIR, with a trailing "/"
    QString operatore = kOperatoreDemo;
    QString ini() const { return libro().fileIni(); }
    // The demo and an empty book lie alike: settings beside the program,
    // the operator's folders, the report layouts of the sources.
    LibroVuoto libro() const
    {
        LibroVuoto l;
        l.cartella = base;
        l.cartellaProgramma = build;
        l.operatore = operatore;
        l.cartellaModuli = QStringLiteral(VESTRA_SOURCE_DIR) + QStringLiteral("/reports/");
        return l;
    }
};

QString cartella(const QString& arg)
{
    QString f = QDir::cleanPath(QFileInfo(arg).absoluteFilePath());
    return f.endsWith(QLatin1Char('/')) ? f : f + QLatin1Char('/');
}

bool creaCartelle(const Demo& d, QTextStream& err)
{
    QString errore;
    if (!CreaCartelleLibro(d.libro(), &errore)) {
        err << "vestra_mkdemo: " << errore << "\n";
        return false;
    }
    return true;
}

// The settings file is replaced whole or left as it was (ScriviIni), and
// a write it refuses (a full disk, say) is silent: a setting is read back,
// and one that does not read as written stops the run, as any other write
// does; a run again writes it.
bool settaggioLetto(const Demo& d, const QString& sezione, const QString& chiave, const QString& valore,
                    QTextStream& err)
{
    if (LeggiIni(d.ini(), sezione, chiave) == valore)
        return true;
    err << "vestra_mkdemo: cannot write " << chiave << " in " << d.ini() << "\n";
    return false;
}

bool scriviSettaggio(const Demo& d, const QString& sezione, const QString& chiave, const QString& valore,
                     QTextStream& err)
{
    ScriviIni(d.ini(), sezione, chiave, valore);
    return settaggioLetto(d, sezione, chiave, valore, err);
}

bool scriviImpostazioni(const Demo& d, QTextStream& err)
{
    ScriviPercorsiLibro(d.libro());
    return settaggioLetto(d, QStringLiteral("PATH"), QStringLiteral("FILE"), d.libro().base(), err)
           && settaggioLetto(d, QStringLiteral("BASE"), QStringLiteral("OPERATORE"), d.operatore, err)
           // The situation window offers the balances export.
           && scriviSettaggio(d, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldi"), QStringLiteral("S"), err)
           // Its text file ends with the fund-house block, valued at this product.
           && scriviSettaggio(d, QStringLiteral("PARAMETRI"), QStringLiteral("PELLARO"), QStringLiteral("P001"), err);
}

// The database files, made from the schema (with its standard rows) at the
// paths the program computes from the settings just written.
bool creaDatabase(const Demo& d, QTextStream& err)
{
    QString errore;
    if (!CreaFileLibro(d.libro(), &errore)) {
        err << "vestra_mkdemo: " << errore << "\n";
        return false;
    }
    return true;
}

// The files a step of the demo writes besides the main one.
constexpr int kConIndici = 1;
constexpr int kConVisite = 2;

// Opens the demo book, with the unit-value and visits files when asked;
// false, with the reason written to err, when it cannot.
bool apriLibroDemo(QTextStream& err, int allegati = 0)
{
    Database& d = db();
    Database::Options o;
    const bool ok =
        d.open(percorsi().gsPathDbDati, Database::kSchemaMain, o)
        && (!(allegati & kConIndici)
            || d.attach(Database::kUnitValues, percorsi().gsCartellaBase + percorsi().gsNomeDbIndici,
                        Database::kSchemaUnitValues, o))
        && (!(allegati & kConVisite)
            || d.attach(Database::kVisits, percorsi().gsPathDbVisite, Database::kSchemaVisits, o));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// For the tests only: VESTRA_MKDEMO_FERMA="<step>:<k>" ends the writer at
// once, as a kill would, after the k-th write of that step, or before its
// commit when the step makes fewer (k 0: before the commit). The step is
// then neither committed nor rolled back; the exit code is kUscitaFermata.
// The steps that write files ("saldi", the balances workbook; "situazione",
// the stored situation) stop before they write anything; "passi" stops once
// the database files are made, before the first step.
constexpr int kUscitaFermata = 3;

// The k of a stop asked for inside `passo`, or -1.
int fermataIn(const QString& passo)
{
    const QString fermata = qEnvironmentVariable("VESTRA_MKDEMO_FERMA");
    const qsizetype dove = fermata.lastIndexOf(QLatin1Char(':'));
    return dove > 0 && fermata.left(dove) == passo ? fermata.mid(dove + 1).toInt() : -1;
}

void fermaPrimaDi(const char* passo)
{
    if (fermataIn(QLatin1String(passo)) >= 0)
        std::_Exit(kUscitaFermata);
}

// The writes of one step of the demo, all made in the one transaction the
// step runs in (scriviPasso).
class Scrittura {
public:
    Scrittura(Database& d, const QString& passo) : m_d(d), m_fermaDopo(fermataIn(passo)) {}

    bool exec(const QString& sql, const QVariantList& binds = {}) { return scritta(m_d.exec(sql, binds)); }
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return m_d.scalar(sql, binds); }
    QString lastError() const { return m_d.lastError(); }
    // The connection, for the routines that write through it themselves;
    // each of their calls is one write (scritta).
    Database& database() { return m_d; }

    // Counts a write that has been made; gives back its outcome.
    bool scritta(bool ok)
    {
        if (++m_scritte == m_fermaDopo)
            std::_Exit(kUscitaFermata);
        return ok;
    }
    void primaDelCommit() const
    {
        if (m_fermaDopo >= 0)
            std::_Exit(kUscitaFermata);
    }

private:
    Database& m_d;
    int m_scritte = 0;
    int m_fermaDopo;   // -1: no stop in this step
};

// One step of the demo on the book opened with the files it writes: all of
// it in one transaction over them, so that it is written whole or not at
// all. The steps decide by the rows already there whether they ran: a stop
// leaves a step either done or untouched, and a run again finishes the demo.
bool scriviPasso(const char* nome, int allegati, bool (*scrivi)(Scrittura&, QTextStream&), QTextStream& err)
{
    if (!apriLibroDemo(err, allegati))
        return false;
    Database& d = db();
    bool ok = false;
    {
        Transaction t(d);
        Scrittura s(d, QLatin1String(nome));
        if (!t.active())
            err << "vestra_mkdemo: " << d.lastError() << "\n";
        else if (scrivi(s, err)) {
            s.primaDelCommit();
            ok = t.commit();
            if (!ok)
                err << "vestra_mkdemo: " << d.lastError() << "\n";
        }
    }
    d.close();
    return ok;
}

// The modalities of the mandates (single payment or accumulation plan),
// which the movement search shows and sorts by.
bool scriviModalita(Scrittura& d, QTextStream& err)
{
    const bool ok =
        (d.scalar(QStringLiteral("SELECT COUNT(*) FROM TabModalita")).toInt() > 0
         || d.exec(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) VALUES ('00', 'NESSUNA'),"
                                  " ('01', 'UNICA SOLUZIONE'), ('02', 'PIANO DI ACCUMULO')")))
        && d.exec(QStringLiteral("UPDATE Mandati SET ManPiano = CASE WHEN rowid % 3 = 0 THEN '02' ELSE '01' END"
                                 " WHERE ManPiano IS NULL"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// The client situation: the generated mandates are open (any non-blank
// closed flag reads as closed; generators before this one wrote "N"); the categories
// grouped in total classes, each with its pie colour; stored totals for
// every fifth client. Categories that already have a class keep it.
bool scriviRiepilogo(Scrittura& d, QTextStream& err)
{
    const bool ok =
        d.exec(QStringLiteral("UPDATE Mandati SET ManChiuso = ' ' WHERE ManChiuso = 'N'"))
        && d.exec(QStringLiteral("UPDATE TabCategorie SET"
                              " Totale = CASE Codice WHEN 'OBB' THEN '1' WHEN 'MON' THEN '1' WHEN 'AZI' THEN '2'"
                              " WHEN 'BIL' THEN '2' ELSE '3' END,"
                              " Colore = CASE Codice WHEN 'AZI' THEN '255' WHEN 'OBB' THEN '16711680'"
                              " WHEN 'BIL' THEN '65280' WHEN 'MON' THEN '65535' WHEN 'POL' THEN '16711935'"
                              " ELSE '8421504' END"
                              " WHERE Totale IS NULL OR TRIM(Totale) = ''"))
        && (d.scalar(QStringLiteral("SELECT COUNT(*) FROM TotaliVari")).toInt() > 0
            || d.exec(QStringLiteral("INSERT INTO TotaliVari (UMCliente, UMData, UMMonetario, UMTotAScad)"
                                     " SELECT CliCodice, ?, 1000 + CliCodice * 250, 500 + CliCodice * 100"
                                     " FROM Clienti WHERE CliCodice % 5 = 1"),
                      {static_cast<double>(dayNumber(oggi())) - 30}));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// A few mandates of the kinds the situation's mandate pop-up acts on (total
// liquidation, typed balance) and the causal of a total liquidation.
bool scriviMandatiLiquidabili(Scrittura& d, QTextStream& err)
{
    const bool ok =
        d.exec(QStringLiteral("UPDATE Mandati SET ManTipo = CASE WHEN rowid % 20 = 1 THEN '6' ELSE '9' END"
                              " WHERE rowid % 20 IN (1, 2)"))
        && d.exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                 " SELECT 'LQT', 'LIQUIDAZIONE TOTALE', '-', 'P', 11"
                                 " WHERE NOT EXISTS (SELECT 1 FROM TabCausali WHERE Azione = 11)"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// The good/bad analysis: each category's class (where none is set), the
// remittance causals and two remittances for every fifth client.
bool scriviBuoniCattivi(Scrittura& d, QTextStream& err)
{
    const double oggiDemo = static_cast<double>(dayNumber(oggi()));
    const bool ok =
        d.exec(QStringLiteral("UPDATE TabCategorie SET BuoniCattivi = CASE Codice WHEN 'MON' THEN '1'"
                              " WHEN 'OBB' THEN '2' WHEN 'BIL' THEN '4' WHEN 'AZI' THEN '5' WHEN 'POL' THEN '7'"
                              " ELSE '1' END WHERE BuoniCattivi IS NULL OR TRIM(BuoniCattivi) = ''"))
        && d.exec(QStringLiteral("INSERT INTO DistCausali (Codice, Segno) SELECT 'ACC', '+'"
                                 " WHERE NOT EXISTS (SELECT 1 FROM DistCausali WHERE Codice = 'ACC')"))
        && d.exec(QStringLiteral("INSERT INTO DistCausali (Codice, Segno) SELECT 'STO', '-'"
                                 " WHERE NOT EXISTS (SELECT 1 FROM DistCausali WHERE Codice = 'STO')"))
        && (d.scalar(QStringLiteral("SELECT COUNT(*) FROM Distinte04")).toInt() > 0
            || (d.exec(QStringLiteral("INSERT INTO Distinte04 (dstPrg, dstCliente, dstData, dstImporto, dstMoneta,"
                                      " dstCausale) SELECT CliCodice * 2, CliCodice, ?, 2500 + CliCodice * 10, 'EUR',"
                                      " 'ACC' FROM Clienti WHERE CliCodice % 5 = 1"),
                       {oggiDemo - 90})
                && d.exec(QStringLiteral("INSERT INTO Distinte04 (dstPrg, dstCliente, dstData, dstImporto, dstMoneta,"
                                         " dstCausale) SELECT CliCodice * 2 + 1, CliCodice, ?, 400, 'EUR', 'STO'"
                                         " FROM Clienti WHERE CliCodice % 5 = 1"),
                          {oggiDemo - 45})));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// Contract parties on some mandates (the client statement lists them) and
// a visit matching of the first three clients (their statements one after
// the other).
bool scriviContraenti(Scrittura& d, QTextStream& err)
{
    const bool ok =
        d.exec(QStringLiteral("UPDATE Mandati SET ManContraente = 'CONTRAENTE ' || ManMandato,"
                              " ManAssicurato = 'ASSICURATO ' || ManMandato"
                              " WHERE rowid % 4 = 1 AND (ManContraente IS NULL OR ManContraente <= ' ')"))
        && d.exec(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente)"
                                 " SELECT 1, CliCodice FROM Clienti WHERE CliCodice BETWEEN 1 AND 3"
                                 " AND NOT EXISTS (SELECT 1 FROM AbbVisite WHERE Abbinamento = 1)"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// The data of securities and their mandates (ISIN, issue, rate, taxation,
// maturity, state, web site), written where still missing. What a mandate
// holds of its own (the pension mandates' site, user and path) stays.
bool scriviDatiMandati(Scrittura& d, QTextStream& err)
{
    const int emissione = static_cast<int>(dayNumber(oggi().addYears(-3)));
    const int scadenza = static_cast<int>(dayNumber(oggi().addYears(5)));
    const bool ok =
        d.exec(QStringLiteral("UPDATE TabProdotti SET ISIN = 'IT' || printf('%010d', rowid), Periodo = 6,"
                              " TipoPeriodo = 2, AcqInvEff = 0, EmissioneDat = ?, EmissioneImp = 100,"
                              " AcquistoDat = 0, AcquistoImp = 0, ScadenzaDat = ?, ScadenzaImp = 100,"
                              " Tasso = CASE WHEN rowid % 2 = 0 THEN 2.5 ELSE 0 END, Tassazione = 12.5"
                              " WHERE ISIN IS NULL"),
               {emissione, scadenza})
        && d.exec(QStringLiteral("UPDATE Mandati SET"
                                 " ManISIN = COALESCE((SELECT ISIN FROM TabProdotti WHERE Codice = ManProdotto), ' '),"
                                 " ManEmissioneDat = ?, ManEmissioneImp = 100, ManScadenzaImp = 100,"
                                 " ManCedola = COALESCE(ManCedola, CASE WHEN rowid % 3 = 0 THEN 2.5 ELSE 0 END),"
                                 " ManCommissioni = 0, ManTassazione = 12.5, ManStato = rowid % 6,"
                                 " ManSito = COALESCE(ManSito, 'https://www.esempio.it/' || ManMandato),"
                                 " ManUId = COALESCE(ManUId, 'UTENTE' || rowid), ManPassWd = COALESCE(ManPassWd, ' '),"
                                 " ManFrazionamento = COALESCE(ManFrazionamento, ' '),"
                                 " ManPercorso = COALESCE(ManPercorso, ' ')"
                                 " WHERE ManISIN IS NULL"),
                  {emissione})
        // The type letter that goes with each type number.
        && d.exec(QStringLiteral("UPDATE Mandati SET ManMappa = (SELECT Codice FROM TabTipiMand"
                                 " WHERE trim(Tipo) = trim(Mandati.ManTipo) LIMIT 1)"
                                 " WHERE ManMappa IS NULL AND EXISTS (SELECT 1 FROM TabTipiMand"
                                 " WHERE trim(Tipo) = trim(Mandati.ManTipo))"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// A movement whose amount is in euros holds the same figure as its amount
// in that currency. Generators before this one wrote there, for funds of
// another currency, the amount in the fund's currency: a confirm of such a
// movement, unchanged, then stored that figure as euros. A run on an older
// demo mends them; the euro amount, the units and the rate stay.
bool allineaImportiInEuro(Scrittura& d, QTextStream& err)
{
    const bool ok = d.exec(QStringLiteral("UPDATE Movimenti SET MovImportoMon = MovImporto"
                                          " WHERE MovMonetaImp = 'EUR' AND MovImportoMon <> MovImporto"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// An account (a product of a category of fixed units, Tipo "S") holds
// units as the movement editors write them: the amount (net of a deposit's
// fees) at unit value 1, and no unit values, which every valuation takes at
// 1 anyway. Generators before this one wrote accounts as funds (units over
// a unit value of their own, one a day): a run on an older demo mends them.
bool contiAdUno(Scrittura& d, QTextStream& err)
{
    const QString conti = QStringLiteral(
        "SELECT TabProdotti.Codice FROM TabProdotti INNER JOIN TabCategorie"
        " ON TabCategorie.Codice = TabProdotti.Categoria WHERE TabCategorie.Tipo = 'S'");
    const bool ok =
        d.exec(QStringLiteral("UPDATE Movimenti SET MovQuote = CASE WHEN MovQuote = 0 THEN 0 ELSE round(MovImportoMon"
                              " - CASE WHEN %2 AND MovSpese > 0 THEN MovSpese ELSE 0 END"
                              " - CASE WHEN %2 AND MovCommissioni > 0 THEN MovCommissioni ELSE 0 END, 3) END,"
                              " MovIndiceMon = 1, MovIndice = 1, MovIndiceCmb = 1"
                              " WHERE (MovIndiceMon <> 1 OR MovIndice <> 1)"
                              " AND MovMandato IN (SELECT ManMandato FROM Mandati WHERE ManProdotto IN (%1))")
                   .arg(conti, QStringLiteral("(SELECT Segno FROM TabCausali WHERE TabCausali.Codice"
                                              " = Movimenti.MovCausale) = '+'")))
        && d.exec(QStringLiteral("DELETE FROM Indici WHERE IndData <> ? AND IndProdotto IN (%1)").arg(conti),
                  {kDayNumberOrderingRow});
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// A small generated book (clients, joint holders, teams, mandates,
// products with unit values, rates, movements up to today), written once:
// a demo that already has clients is left as it is.
bool scriviLibro(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM Clienti")).toInt() == 0) {
        book::Dimensioni dim = book::Dimensioni::piccolo();
        dim.fine = static_cast<int>(dayNumber(oggi()));
        // Four-character codes, as the export placement table holds them.
        dim.cifreProdotto = 3;
        // Classes that fit the products' kinds (the risk split reads them),
        // and one currency whose rates start 200 days ago: before that its
        // mandates stay in their own currency, as the screens show.
        dim.classiDaCategoria = true;
        dim.giorniCambiUltimaMoneta = 200;
        // Units as the movement editors work them out from the stored
        // figures (net of a deposit's fees): emptying a units box gives
        // back the units stored.
        dim.quoteComeEditori = true;
        QString errore;
        ok = d.scritta(book::genera(d.database(), dim, nullptr, &errore));
        if (!ok)
            err << "vestra_mkdemo: " << errore << "\n";
        // Default limits per product, by kind of product, for the limits
        // windows and the automatic set-up to start from.
        if (ok && !d.exec(QStringLiteral(
                      "INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian,"
                      " PfVarInf, PfVarSup) SELECT Codice,"
                      " CASE Categoria WHEN 'AZI' THEN -10 WHEN 'OBB' THEN -3 ELSE -5 END,"
                      " CASE Categoria WHEN 'AZI' THEN 20 WHEN 'OBB' THEN 6 ELSE 12 END, 0,"
                      " CASE Categoria WHEN 'AZI' THEN 60 ELSE 40 END,"
                      " CASE Categoria WHEN 'AZI' THEN 6 WHEN 'OBB' THEN 2.5 ELSE 4 END,"
                      " CASE Categoria WHEN 'AZI' THEN 15 WHEN 'OBB' THEN 4 ELSE 8 END, 0, 0"
                      " FROM TabProdotti WHERE NOT EXISTS (SELECT 1 FROM Performance WHERE PfCodice = Codice)"))) {
            err << "vestra_mkdemo: " << d.lastError() << "\n";
            ok = false;
        }
        if (ok)
            ok = scriviModalita(d, err);
        if (ok)
            ok = scriviMandatiLiquidabili(d, err);
        if (ok)
            ok = scriviContraenti(d, err);
    }
    // The standard causal codes, on a demo written by an older generator
    // too: a movement under a code missing from the table (the "001" of a
    // duplicated mandate) would drop out of every valuation.
    if (ok && !d.scritta(scriviCausaliStandard(d.database()))) {
        err << "vestra_mkdemo: " << d.lastError() << "\n";
        ok = false;
    }
    if (ok)
        ok = allineaImportiInEuro(d, err);
    if (ok)
        ok = contiAdUno(d, err);
    // Limits for every third client, so that the portfolio check and the
    // per-client limits window have personalised clients to show.
    if (ok && d.scalar(QStringLiteral("SELECT COUNT(*) FROM PersPortafoglio")).toInt() == 0) {
        const double oggiDemo = static_cast<double>(dayNumber(oggi()));
        ok = d.exec(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                                   " PpPercAlcMin, PpPercAlcMax, PpPercRendim, PpPercVarian, PpData, PpOut)"
                                   " SELECT CoCliente, CoMandato, -5, 8, 0, 40, 4, 6, ?, ' ' FROM Cointestatari"
                                   " WHERE CoCliente % 3 = 1 AND CoIntestato < 1"),
                    {oggiDemo})
             && d.exec(QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                                      " PpPercRendim, PpPercVarian, PpData, PpOut)"
                                      " SELECT DISTINCT PpCliente, '   z', -3, 6, 4, 6, ?, ' ' FROM PersPortafoglio"),
                       {oggiDemo});
        if (!ok)
            err << "vestra_mkdemo: " << d.lastError() << "\n";
    }
    // The fund house: the products the first client holds.
    if (ok && d.scalar(QStringLiteral("SELECT COUNT(*) FROM TabPellaro")).toInt() == 0) {
        ok = d.exec(QStringLiteral("INSERT INTO TabPellaro (Codice) SELECT DISTINCT ManProdotto FROM Mandati"
                                   " INNER JOIN Cointestatari ON Cointestatari.CoMandato = Mandati.ManMandato"
                                   " WHERE Cointestatari.CoCliente = 1 AND ManProdotto IS NOT NULL"));
        if (!ok)
            err << "vestra_mkdemo: " << d.lastError() << "\n";
    }
    // The balances export places the demo's products (instead of the
    // standard placement, whose codes the demo has none of) from row 8 on:
    // the first 46 here, the others once written (collocaProdotti).
    if (ok && d.scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdExpo INNER JOIN TabProdotti"
                                      " ON TabProdotti.Codice = TabProdExpo.Codice")).toInt() == 0) {
        ok = d.exec(QStringLiteral("DELETE FROM TabProdExpo"))
             && d.exec(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna)"
                                      " SELECT Codice, 7 + ROW_NUMBER() OVER (ORDER BY Codice), 26 FROM TabProdotti"
                                      " WHERE length(Codice) <= 4 ORDER BY Codice LIMIT 46"));
        if (!ok)
            err << "vestra_mkdemo: " << d.lastError() << "\n";
    }
    if (ok)
        ok = scriviRiepilogo(d, err);
    if (ok)
        ok = scriviBuoniCattivi(d, err);
    return ok;
}

// The situation's related clients: the members of each team (from the
// team number in the extended name), pairs of clients matched for visits,
// and a few interventions with their catalogue, written once.
bool scriviRelazioni(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM Squadre")).toInt() == 0)
        ok = d.exec(QStringLiteral("INSERT INTO Squadre (Squadra, Cliente) SELECT CAST(TRIM(CliRagsocEstesa) AS INTEGER),"
                                   " CliCodice FROM Clienti WHERE CAST(TRIM(CliRagsocEstesa) AS INTEGER) > 0"
                                   " ORDER BY CliCodice"));
    if (ok && d.scalar(QStringLiteral("SELECT COUNT(*) FROM AbbVisite")).toInt() == 0)
        ok = d.exec(QStringLiteral("INSERT INTO AbbVisite (Abbinamento, AbbCliente) SELECT (CliCodice + 1) / 2,"
                                   " CliCodice FROM Clienti WHERE CliCodice <= 12 ORDER BY CliCodice"))
             && d.exec(QStringLiteral("UPDATE Clienti SET CliAbbinamento = (CliCodice + 1) / 2 WHERE CliCodice <= 12"));
    if (ok && d.scalar(QStringLiteral("SELECT COUNT(*) FROM TabAzioni")).toInt() == 0)
        ok = d.exec(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES"
                                   " ('LET', 'LETTERA', 128), ('TEL', 'TELEFONARE', 255), ('VIS', 'VISITA', 32768)"));
    if (ok && d.scalar(QStringLiteral("SELECT COUNT(*) FROM Azioni")).toInt() == 0)
        ok = d.exec(QStringLiteral("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES"
                                   " (1, 'TEL', ' '), (1, 'VIS', ' '), (2, 'LET', ' '), (2, 'TEL', 'S')"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}


// The client search's criteria on the demo's clients: a planned visit month
// for two clients in three and a telephone number for each, written once.
bool scriviAnagrafiche(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM Clienti WHERE TRIM(CliVisite) <> ''")).toInt() == 0)
        ok = d.exec(QStringLiteral("UPDATE Clienti SET CliVisite = CASE WHEN CliCodice % 3 = 0 THEN '             '"
                                   " ELSE substr('            ', 1, CliCodice % 12) || 'S'"
                                   " || substr('            ', 1, 11 - CliCodice % 12) || ' ' END,"
                                   " CliTelefono = '02 ' || (5550000 + CliCodice)"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// The template's total: every row the placement can give a product (the
// products from row 8, the split fund at 201), stored with its value, 0 for
// the empty template, so that a reader that does not compute shows it too.
// Generators before this one summed rows 5 to 60 only.
constexpr const char* kTotaleModello = "=SUM(B5:B1000)";
const QByteArray kTotaleModelloVecchio = QByteArrayLiteral("SUM(B5:B60)");

// Whether the template is the one an older generator wrote.
bool modelloVecchio(const QString& modello)
{
    QFile f(modello);
    ArchivioZip zip;
    QByteArray foglio;
    return f.open(QIODevice::ReadOnly) && zip.leggi(f.readAll(), nullptr)
        && zip.contenuto(QStringLiteral("xl/worksheets/sheet1.xml"), foglio, nullptr)
        && foglio.contains(kTotaleModelloVecchio);
}

// The balances workbook export: the columns of description, balance,
// opening and investment, and the template the export workbook starts from,
// written once (again over an older generator's).
bool scriviCartellaSaldi(const Demo& demo, QTextStream& err)
{
    fermaPrimaDi("saldi");
    if (!scriviSettaggio(demo, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldiC"), QStringLiteral("01020304"), err))
        return false;
    const QString modello = demo.base + QStringLiteral("XK000000.xlsx");
    if (QFileInfo::exists(modello) && !modelloVecchio(modello))
        return true;
    // Made beside its place and then moved there: a file left half written
    // by a stop would be taken as written.
    const QString nuovo = modello + QStringLiteral(".nuovo");
    QFile::remove(nuovo);
    lxw_workbook* wb = workbook_new(nuovo.toUtf8().constData());
    if (!wb) {
        err << "vestra_mkdemo: cannot write " << modello << "\n";
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Saldi");
    worksheet_write_string(ws, 1, 0, "Totale", nullptr);
    worksheet_write_formula_num(ws, 1, 1, kTotaleModello, nullptr, 0);
    const char* titoli[] = {"Prodotto", "Saldo", "Iniziale", "Investito"};
    for (lxw_col_t c = 0; c < 4; ++c)
        worksheet_write_string(ws, 3, c, titoli[c], nullptr);
    // The older template goes only once the new one is whole beside it.
    if (workbook_close(wb) != LXW_NO_ERROR || (QFileInfo::exists(modello) && !QFile::remove(modello))
        || !QFile::rename(nuovo, modello)) {
        err << "vestra_mkdemo: cannot write " << modello << "\n";
        return false;
    }
    return true;
}

// The code tables behind the pickers: a few more payment modalities and the
// causals of every movement type with their actions, so that the causal
// editor shows each colour and each action's tip. The list of setting
// "Causali0" (written beside it) proposes a total liquidation for "LQT". Rows
// already there stay.
bool scriviTabelleCodici(Scrittura& d, QTextStream& err)
{
    const bool ok =
        d.exec(QStringLiteral("INSERT INTO TabModalita (Codice, Descrizione) SELECT column1, column2 FROM (VALUES"
                              " ('03', 'VERSAMENTI PERIODICI'), ('04', 'PREMIO ANNUO'), ('05', 'PREMIO UNICO RICORRENTE'),"
                              " ('RA', 'RATEALE'), ('RI', 'RISPARMIO PROGRAMMATO')) AS v"
                              " WHERE NOT EXISTS (SELECT 1 FROM TabModalita WHERE Codice = v.column1)"))
        && d.exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                 " SELECT column1, column2, column3, column4, column5 FROM (VALUES"
                                 " ('VSI', 'VERSAMENTO INIZIALE', '+', 'V', 0),"
                                 " ('VSS', 'VERSAMENTO SUCCESSIVO', '+', 'V', 1),"
                                 " ('LQP', 'LIQUIDAZIONE PARZIALE', '-', 'P', 10),"
                                 " ('PPE', 'PRELIEVO PERIODICO', '-', 'P', 12),"
                                 " ('TRP', 'TRASFERIMENTO PERIODICO', 'N', 'T', 21),"
                                 " ('DIV', 'PAGAMENTO DIVIDENDI', '-', 'Y', 90)) AS v"
                                 " WHERE NOT EXISTS (SELECT 1 FROM TabCausali WHERE Codice = v.column1)"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// The nations and their currencies: the euro area, and every currency of
// the book's rates in the exchange-rate list in code order (one without a
// position, one outside rate keeping), written where still missing.
bool scriviNazioni(Scrittura& d, QTextStream& err)
{
    const bool ok =
        d.exec(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb)"
                              " SELECT column1, column2, column3, column4, column5, column6 FROM (VALUES"
                              " ('EUR', 'EURO', 'EU', '000', 'S', 1), ('LIT', 'ITALIA', 'IT', '100', 'S', 2),"
                              " ('USD', 'STATI UNITI', 'US', '404', 'N', 1), ('GBP', 'REGNO UNITO', 'GB', '219', 'N', 2),"
                              " ('CHF', 'SVIZZERA', 'CH', '241', 'N', 3), ('JPY', 'GIAPPONE', 'JP', '326', 'N', 4),"
                              " ('SEK', 'SVEZIA', 'SE', '246', 'N', 999), ('NOK', 'NORVEGIA', 'NO', '231', 'N', 5), ('AUD', 'AUSTRALIA', 'AU', '800', 'N', 0)) AS v"
                              " WHERE NOT EXISTS (SELECT 1 FROM TabNazioni WHERE Codice = v.column1)"))
        && d.exec(QStringLiteral("INSERT INTO TabNazioni (Codice, Descrizione, CodiceISO, CodiceISTAT, TipoNaz, GesCmb)"
                                 " SELECT DISTINCT CmbMoneta, 'VALUTA ' || CmbMoneta, ' ', ' ', 'N', 50 FROM TabCambi"
                                 " WHERE NOT EXISTS (SELECT 1 FROM TabNazioni WHERE Codice = CmbMoneta)"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// The securities' values typed by hand (the unit-value window opened from
// the client situation): three bonds no mandate holds, so that no
// valuation changes, written once.
bool scriviIndiciTitoli(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'T001'")).toInt() == 0) {
        const struct {
            const char* codice;
            const char* descrizione;
            double valore;
        } titoli[] = {{"T001", "BTP ITALIA 2030", 101.35}, {"T002", "BOT 12 MESI", 97.8}, {"T003", "CCT EU 2029", 100.12}};
        int posizione = 1;
        for (const auto& t : titoli) {
            const QString codice = QString::fromLatin1(t.codice);
            ok = ok
                 && d.exec(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria)"
                                          " VALUES (?, ?, 'EUR', 0, 'OBB')"),
                           {codice, QString::fromLatin1(t.descrizione)})
                 && d.exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                          " VALUES (?, 2, ?, 'EUR', 0), (?, 109574, ?, 'EUR', ?)"),
                           {codice, posizione, codice, t.valore, t.valore});
            ++posizione;
        }
        if (!ok)
            err << "vestra_mkdemo: " << d.lastError() << "\n";
    }
    return ok;
}

// The diary: the appointment states, a few appointments of clients 1 and 2
// around today (one closed, one deleted) and periodic-visit reasons of
// client 1 for March and September, written once.
bool scriviAgenda(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    // The program's own states, and a suspended one of the demo's.
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM tabStatiApp")).toInt() == 0)
        ok = d.scritta(scriviStatiAppuntamentoStandard(d.database()))
             && d.exec(QStringLiteral("INSERT INTO tabStatiApp (Codice, Descrizione, Colore, Tipo) VALUES"
                                      " ('S', 'SOSPESO', 33023, 'S')"));
    if (ok && d.scalar(QStringLiteral("SELECT COUNT(*) FROM Appuntamenti")).toInt() == 0) {
        const double g = dayNumber(oggi());
        const QString ins = QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato,"
                                           " ApCausa, ApDelete, ApAnno, ApAllarm, ApDocumento, ApDurata)"
                                           " VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, '', ?)");
        const struct {
            int cliente;
            double data;
            const char* azione;
            const char* note;
            const char* stato;
            const char* cancellato;
            int durata;
        } righe[] = {{1, g + 9.0 / 24, "VIS", "VISITA", "A", "N", 1},
                     {1, g + 2 + 15.5 / 24, "TEL", "TELEFONARE", "S", "N", 0},
                     {2, g - 7 + 11.0 / 24, "LET", "LETTERA", "C", "N", 0},
                     {2, g + 1 + 10.0 / 24, " ", "PROMEMORIA", "A", "N", 0},
                     {2, g + 3 + 10.0 / 24, "TEL", "ANNULLATO", "A", "S", 0}};
        for (const auto& r : righe)
            ok = ok && d.exec(ins, {r.cliente, r.data, QString::fromUtf8(r.azione), QString::fromUtf8(r.note),
                                    QString::fromUtf8(r.stato), QStringLiteral(" "), QString::fromUtf8(r.cancellato),
                                    r.durata});
        for (const auto& [mese, azione] : {std::pair{3, "VIS"}, std::pair{9, "TEL"}})
            ok = ok && d.exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato,"
                                             " ApCausa, ApDelete, ApAnno, ApAllarm) VALUES (1, ?, ?, ' ', 'A', ' ', 'N', 0, 0)"),
                              {dayNumber(QDate(1900, mese, 1)), QString::fromUtf8(azione)});
    }
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}


// The client card of the first client as the client editors show it:
// birth, the four map parameters, retirement age, risk profile, visit time
// and dossier, written once.
bool scriviSchedaCliente(Scrittura& d, QTextStream& err)
{
    const bool ok = d.exec(QStringLiteral(
        "UPDATE Clienti SET CliNazione = 'IT', CliNatoA = 'MILANO', CliNatoProv = 'MI', CliNatoIl = ?,"
        " CliSesso = 'M', CliContoCo = '000012345678', CliDossier = 'DT-0001', CliOraVisita = '10:00',"
        " CliRelazione = 'AMI', CliRiconosci = 'FED', CliReferenze = 'BAN', CliAttivita = 'IMP', CliEta = 65,"
        " CliRischio = 'M', CliRischioData = ?, CliNote = 'CLIENTE DI ESEMPIO'"
        " WHERE CliCodice = 1 AND TRIM(COALESCE(CliDossier, '')) = ''"),
        {dayNumber(QDate(1960, 3, 15)), dayNumber(QDate(2024, 1, 10))});
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// Towns and provinces for the town picker and the province boxes: the
// provinces of the demo's towns and a few towns each, written where missing.
bool scriviLocalita(Scrittura& d, QTextStream& err)
{
    const bool ok =
        d.exec(QStringLiteral("INSERT OR IGNORE INTO TabProvincie (Codice, Descrizione) VALUES ('MI', 'MILANO'),"
                              " ('RM', 'ROMA'), ('TO', 'TORINO'), ('FI', 'FIRENZE'), ('NA', 'NAPOLI'), ('BO', 'BOLOGNA'),"
                              " ('FC', 'FORLI''-CESENA'), ('VE', 'VENEZIA'), ('RA', 'RAVENNA'), ('GE', 'GENOVA')"))
        && d.exec(QStringLiteral(
            "INSERT OR IGNORE INTO LOCALITA (LocLocalita, LocCAP, LocProvincia, LocPrefisso, LocRegione) VALUES"
            " ('MILANO', '20121', 'MI', '02', 'LOM'), ('MILANO', '20122', 'MI', '02', 'LOM'),"
            " ('MILANO MARITTIMA', '48015', 'RA', '0544', 'EMI'), ('MIRANO', '30035', 'VE', '041', 'VEN'),"
            " ('ROMA', '00118', 'RM', '06', 'LAZ'), ('ROMA', '00199', 'RM', '06', 'LAZ'),"
            " ('TORINO', '10121', 'TO', '011', 'PIE'), ('FIRENZE', '50122', 'FI', '055', 'TOS'),"
            " ('FORLI''', '47121', 'FC', '0543', 'EMI'), ('NAPOLI', '80121', 'NA', '081', 'CAM'),"
            " ('BOLOGNA', '40121', 'BO', '051', 'EMI'), ('GENOVA', '16121', 'GE', '010', 'LIG')"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// Two persons linked to the first client, with their contacts, written once.
bool scriviCollegati(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM CliCollegati WHERE CliBase = 1")).toInt() == 0)
        ok = d.exec(QStringLiteral(
                 "INSERT INTO CliCollegati (CliCodice, CliBase, CliRagsoc, CliIndirizzo, CliLocalita, CliCap, CliProvincia,"
                 " CliPartitaIva, CliCodiceFiscale, CliSesso, CliNatoA, CliNatoProv, CliNatoIl, CliNote, CliTipoCollegamento)"
                 " SELECT COALESCE(MAX(CliCodice), 0) + 1, 1, 'ROSSI ANNA', 'VIA VERDI 3', 'MILANO', '20121', 'MI', ' ',"
                 " 'RSSNNA75C41F205X', 'F', 'MILANO', 'MI', ?, ' ', 'CONIUGE' FROM CliCollegati"),
                    {dayNumber(QDate(1975, 3, 1))})
             && d.exec(QStringLiteral(
                 "INSERT INTO CliCollegati (CliCodice, CliBase, CliRagsoc, CliIndirizzo, CliLocalita, CliCap, CliProvincia,"
                 " CliPartitaIva, CliCodiceFiscale, CliSesso, CliNatoA, CliNatoProv, CliNatoIl, CliNote, CliTipoCollegamento)"
                 " SELECT COALESCE(MAX(CliCodice), 0) + 1, 1, 'ROSSI LUCA', 'VIA VERDI 3', 'MILANO', '20121', 'MI', ' ',"
                 " 'RSSLCU02A01F205X', 'M', 'MILANO', 'MI', ?, ' ', 'FIGLIO' FROM CliCollegati"),
                    {dayNumber(QDate(2002, 1, 1))})
             && d.exec(QStringLiteral("INSERT INTO TabTelColl (TelCliente, TelTipo, TelNumero) SELECT CliCodice, 'CELLULARE',"
                                      " '333 555' || CliCodice FROM CliCollegati WHERE CliBase = 1"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}
} // namespace

// A fund split over three categories (class "9"), with its fees, dates and
// export row: the product editor shows it from the unit-value entry, where
// its two unit values list it. No mandate holds it, so no figure changes.
bool scriviProdottoRipartito(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'M001'")).toInt() == 0) {
        const double oggiDemo = dayNumber(oggi());
        ok = d.exec(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, DescrDitta, Finanziaria, Moneta,"
                                   " NoIndici, Categoria, BuoniCattivi, Gruppo, Gruppo2, ISIN, Periodo, TipoPeriodo,"
                                   " AcqInvEff, EmissioneDat, EmissioneImp, AcquistoDat, AcquistoImp, ScadenzaDat,"
                                   " ScadenzaImp, Tasso, Tassazione, Perc1, Perc2, Perc3, Perc4, PercSpese)"
                                   " VALUES ('M001', 'MULTICOMPARTO EQUILIBRIO', 'COMPARTO EQUILIBRIO CL. A', 'R',"
                                   " 'EUR', 0, 'BIL', '9', (SELECT MIN(GrpCodice) FROM TabGruppi), '0',"
                                   " 'IT0005000001', 6, 2, 0, ?, 5, ?, 5.12, 0, 0, 0, 26, 1.6, 45, 1, 0, 2)"),
                    {oggiDemo - 900, oggiDemo - 400})
             && d.exec(QStringLiteral("INSERT INTO TabMultiPartner (MpProdotto, MpCategoria, MpPercentuale)"
                                      " VALUES ('M001', 'AZI', 40), ('M001', 'OBB', 35), ('M001', 'BIL', 25)"))
             && d.exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                      " VALUES ('M001', 2, 999999999, 'EUR', 0), ('M001', ?, 5.12, 'EUR', 5.12),"
                                      " ('M001', ?, 5.37, 'EUR', 5.37)"),
                       {oggiDemo - 400, oggiDemo - 30})
             && d.exec(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna)"
                                      " SELECT 'M001', 201, 0 WHERE NOT EXISTS (SELECT 1 FROM TabProdExpo WHERE Riga = 201)"));
        if (!ok)
            err << "vestra_mkdemo: " << d.lastError() << "\n";
    }
    return ok;
}

// The visits of the first six clients: three each (about a year ago, half a
// year ago, a month ago), the paired clients 1 and 2 on the same days, and
// their last visit date; written once.
bool scriviVisite(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM VisiteN")).toInt() == 0) {
        const int g = int(dayNumber(oggi()));
        const int giorni[3] = {g - 390, g - 180, g - 30};
        for (int cliente = 1; cliente <= 6 && ok; ++cliente) {
            const double base = 10000.0 * cliente;
            for (int i = 0; i < 3 && ok; ++i) {
                const int giorno = giorni[i] + (cliente <= 2 ? 0 : cliente);
                const double versato = base * (1 + 0.2 * i);
                const double saldo = versato * (1.02 + 0.015 * i * (cliente % 3 == 0 ? -1 : 1));
                ok = d.exec(QStringLiteral("INSERT INTO VisiteN (VsCliente, VsData, VsVersato, VsPrelevato,"
                                           " VsTrasferitoP, VsTrasferitoN, VsSaldo, VsDataSaldo, VsPercAss,"
                                           " VsPercTir, VsTipoElenco) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'TUTTO')"),
                            {cliente, giorno, versato, 500.0 * i, 250.0 * i, -100.0 * i, saldo, giorno - 1,
                             roundByFormat((saldo - versato) * 100 / versato, 2), 1.5 + 0.5 * i});
            }
            ok = ok && d.exec(QStringLiteral("UPDATE Clienti SET CliUltimaVisita = ? WHERE CliCodice = ?"),
                              {giorni[2] + (cliente <= 2 ? 0 : cliente), cliente});
        }
    }
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// A stored situation of client 1 for the viewer of stored situations,
// written once: whole or not at all (a file left half written by a stop
// would be taken as written).
bool scriviSituazioneSalvata(QTextStream& err)
{
    fermaPrimaDi("situazione");
    const QString cartella = percorsi().gsCartellaLavoro;
    if (cartella.isEmpty() || !QDir().mkpath(cartella)) {
        err << "vestra_mkdemo: cannot make the work folder " << cartella << "\n";
        return false;
    }
    const QDate oggiData = oggi();
    const QString nome = cartella + QStringLiteral("SxC000001") + oggiData.toString(QStringLiteral("yyMMdd"))
                         + QStringLiteral("Demo.csv");
    if (QFileInfo::exists(nome))
        return true;
    QSaveFile f(nome);
    const QByteArray data = oggiData.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    const QByteArray testo =
        "SITUAZIONE DEL CLIENTE   | Tipo: TUTTO\r\n1;MANCINI GIUSEPPE;01/01/" + data.right(4) + ";" + data + ";" + data
        + ";0;0;Lordo;\r\n3;1;1000;2860;1600;\r\n#;1;1;7;\r\n MANDATO; PRODOTTO;    SALDO;\r\n"
          "100000001;FONDO AZIONARIO EUROPA;12.345,67;\r\n100000002;OBBLIGAZIONARIO BREVE;8.765,43;\r\n";
    // Checked to the disk before the commit: a write that fails only when
    // the buffer is written (a full disk) would otherwise let the commit put
    // a file cut short in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size() || !f.flush() || !f.commit()) {
        err << "vestra_mkdemo: cannot write " << nome << ": " << f.errorString() << "\n";
        return false;
    }
    return true;
}

// The pension funds' category: grey in the pie, in the third total class
// (as the summary gives every category it does not name), of the pension
// products' good/bad class.
constexpr int kColorePrev = 8421504;
constexpr const char* kTotalePrev = "3";
constexpr const char* kClassePrev = "8";

// The pension screen's book: two pension funds (class "8") of client 1 with
// their unit values over the last six years, first, subsequent and
// additional deposits, a withdrawal and a plus/minus, the causals of the
// later deposits (the opening balances' are standard) and the typed options
// of one fund, written once.
bool scriviFondiPensione(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM TabProdotti WHERE Codice = 'FP01'")).toInt() == 0) {
        ok = d.exec(QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Tipo, Azione)"
                                   " SELECT c, de, s, t, a FROM (SELECT 'VES' AS c, 'VERSAMENTO SUCCESSIVO' AS de,"
                                   " '+' AS s, 'V' AS t, 1 AS a UNION ALL SELECT 'VEA', 'VERSAMENTO AGGIUNTIVO', '+', 'V', 2)"
                                   " WHERE NOT EXISTS (SELECT 1 FROM TabCausali WHERE Codice = c)"))
             && d.exec(QStringLiteral("INSERT INTO TabCategorie (Codice, Descrizione, Tipo, Colore, Totale,"
                                      " BuoniCattivi) SELECT 'PREV', 'FONDI PENSIONE', 'T', %1, '%2', '%3'"
                                      " WHERE NOT EXISTS (SELECT 1 FROM TabCategorie WHERE Codice = 'PREV')")
                           .arg(kColorePrev)
                           .arg(QLatin1String(kTotalePrev), QLatin1String(kClassePrev)));
        const QDate fine = oggi();
        const QDate inizio = fine.addYears(-6);
        const struct {
            const char* prodotto;
            const char* descrizione;
            const char* mandato;
            double base, crescita;   // unit value at the start, yearly growth
        } fondi[] = {{"FP01", "FONDO PENSIONE APERTO BILANCIATO", "900000001", 10, 0.04},
                     {"FP02", "FONDO PENSIONE NEGOZIALE GARANTITO", "900000002", 5, 0.015}};
        int codice = d.scalar(QStringLiteral("SELECT COALESCE(MAX(MovCodice), 0) FROM Movimenti")).toInt();
        for (const auto& f : fondi) {
            const QString prodotto = QString::fromLatin1(f.prodotto);
            const QString mandato = QString::fromLatin1(f.mandato);
            auto valore = [&](const QDate& g) {
                const double anni = inizio.daysTo(g) / 365.25;
                return std::round(f.base * std::pow(1 + f.crescita, anni) * 1000) / 1000;
            };
            ok = ok
                 && d.exec(QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Moneta, NoIndici, Categoria,"
                                          " BuoniCattivi) VALUES (?, ?, 'EUR', 0, 'PREV', '8')"),
                           {prodotto, QString::fromLatin1(f.descrizione)})
                 && d.exec(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManTipo, ManMappa, ManChiuso)"
                                          " VALUES (?, ?, '2', 'P', ' ')"),
                           {mandato, prodotto})
                 && d.exec(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, 1, 0)"),
                           {mandato});
            for (QDate g = inizio; ok && g <= fine; g = g.addMonths(1)) {
                const double v = valore(g);
                ok = d.exec(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                                           " VALUES (?, ?, ?, 'EUR', ?)"),
                            {prodotto, dayNumber(g), v, v});
            }
            // First deposit, a subsequent deposit every year, one
            // additional deposit, a withdrawal and a plus/minus.
            struct Mov { QDate data; const char* causale; double importo; double spese; };
            std::vector<Mov> movimenti{{inizio.addDays(10), "VER", 5000, 50}};
            for (int anno = 1; anno <= 5; ++anno)
                movimenti.push_back({inizio.addYears(anno).addDays(15), "VES", 1200, 12});
            movimenti.push_back({inizio.addYears(3).addDays(40), "VEA", 500, 0});
            movimenti.push_back({inizio.addYears(4).addDays(60), "PRE", 800, 8});
            movimenti.push_back({inizio.addYears(5).addDays(5), "PM+", 50, 0});
            for (const Mov& m : movimenti) {
                if (!ok)
                    break;
                const double v = valore(m.data);
                const QString causale = QString::fromLatin1(m.causale);
                // Units by the movement editors' rule (a plus/minus value
                // has none).
                const bool conQuote = causale != QLatin1String("PM+");
                DatiQuote dq;
                dq.importo = TestoCifra(QString::number(m.importo, 'g', 17), m.importo);
                dq.spese = TestoCifra(QString::number(m.spese, 'g', 17), m.spese);
                dq.commissioni = TestoCifra(QStringLiteral("0"), 0.0);
                dq.segnoCausale =
                    d.scalar(QStringLiteral("SELECT Segno FROM TabCausali WHERE Codice = ?"), {causale}).toString().trimmed();
                dq.monetaImporto = dq.monetaIndice = QStringLiteral("EUR");
                dq.valoreQuota = v;
                const double quote = conQuote ? QuoteProposte(dq).value_or(0.0) : 0;
                ok = d.exec(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, MovCausale, MovData, MovImporto,"
                                           " MovMonetaImp, MovImportoMon, MovSpese, MovCommissioni, MovQuote, MovIndice,"
                                           " MovMonetaInd, MovIndiceMon, MovIndiceCmb, MovTipo)"
                                           " VALUES (?, ?, ?, ?, ?, 'EUR', ?, ?, 0, ?, ?, 'EUR', ?, 1, 'N')"),
                            {++codice, mandato, causale, dayNumber(m.data), m.importo, m.importo,
                             m.spese, quote, v, v});
            }
        }
        ok = ok
             && d.exec(QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3,"
                                      " FpImporto4, FpImporto5, FpImporto6, FpImporto7, FpImporto8)"
                                      " VALUES ('900000001', 3600, 2400, 1800, 1200, 0, 40000, 60000, 80000)"));
        if (!ok)
            err << "vestra_mkdemo: " << d.lastError() << "\n";
    }
    // Generators before this one wrote the category blank: a first run left
    // it out of every total and class, a second gave it the summary's
    // defaults (total 3, class 1) against its class-8 products. A run gives
    // such a demo the category a fresh one holds; a class of its own that
    // its products share is kept.
    if (ok
        && !d.exec(QStringLiteral("UPDATE TabCategorie SET Colore = COALESCE(Colore, %1),"
                                  " Totale = CASE WHEN TRIM(COALESCE(Totale, '')) = '' THEN '%2' ELSE Totale END,"
                                  " BuoniCattivi = '%3' WHERE Codice = 'PREV'"
                                  " AND TRIM(COALESCE(BuoniCattivi, '')) IN ('', '1')"
                                  " AND NOT EXISTS (SELECT 1 FROM TabProdotti WHERE Categoria = 'PREV'"
                                  " AND substr(BuoniCattivi, 1, 1) <> '%3')")
                       .arg(kColorePrev)
                       .arg(QLatin1String(kTotalePrev), QLatin1String(kClassePrev)))) {
        ok = false;
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    }
    return ok;
}

// The agenda's side lists: client 2's periodic-visit templates for every
// month (so the periodic list of any month shows one) and two open
// appointments of the past days (suspended and expired), written once.
bool scriviElenchiAgenda(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM Appuntamenti WHERE ApCliente = 2 AND ApData < 367")).toInt() == 0) {
        for (int mese = 1; mese <= 12 && ok; ++mese)
            ok = d.exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa,"
                                       " ApDelete, ApAnno, ApAllarm, ApDocumento, ApDurata)"
                                       " VALUES (2, ?, 'LET', ' ', 'A', ' ', 'N', 0, 0, ' ', 0)"),
                        {dayNumber(QDate(1900, mese, 1))});
        const double g = dayNumber(oggi());
        ok = ok
             && d.exec(QStringLiteral("INSERT INTO Appuntamenti (ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa,"
                                      " ApDelete, ApAnno, ApAllarm, ApDocumento, ApDurata) VALUES"
                                      " (3, ?, 'TEL', 'RICHIAMARE', 'S', 'NON RAGGIUNGIBILE', 'N', 0, 0, ' ', 0),"
                                      " (4, ?, 'VIS', 'VISITA IN SEDE', 'A', ' ', 'N', 0, 0, ' ', 1)"),
                       {g - 5 + 16.0 / 24, g - 3 + 11.5 / 24});
    }
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// The investment paths of the pension funds and the base data of the two
// pension mandates of client 1 (path, instalments, site, notes), written once.
bool scriviPercorsi(Scrittura& d, QTextStream& err)
{
    bool ok = true;
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM Percorsi")).toInt() == 0) {
        ok = d.exec(QStringLiteral("INSERT INTO Percorsi (Codice) VALUES ('AZIONARIO'), ('BILANCIATO'), ('GARANTITO'),"
                                   " ('OBBLIGAZIONARIO')"))
             && d.exec(QStringLiteral("UPDATE Mandati SET ManPercorso = 'BILANCIATO', ManPeriodo = 3, ManTipoPeriodo = 2,"
                                      " ManSito = 'https://fondo.example.org', ManUId = 'ROSSI01',"
                                      " ManNote = 'RISCATTO PARZIALE VALUTATO NEL 2024' WHERE ManMandato = '900000001'"))
             && d.exec(QStringLiteral("UPDATE Mandati SET ManPercorso = 'GARANTITO', ManPeriodo = 1, ManTipoPeriodo = 3"
                                      " WHERE ManMandato = '900000002'"));
        if (!ok)
            err << "vestra_mkdemo: " << d.lastError() << "\n";
    }
    return ok;
}

// Every mandate holds its type as the mandate editor stores it: the digit
// in ManTipo, the letter in ManMappa, and a type its product allows (a
// product of good/bad class 8 only a pension mandate, a pension mandate only
// such a product), so that each one opens on its type and is confirmed
// untouched. Generators before this one wrote the letter "F" where the
// digit goes, left the letter empty, and wrote funds and policies on
// class-8 products: a run on an older demo mends them.
bool scriviTipiMandati(Scrittura& d, QTextStream& err)
{
    // The type table's standard rows, where the editor's list comes from.
    CreaTabTipiMand();
    d.scritta(true);
    const QString classe8 = QStringLiteral("SELECT Codice FROM TabProdotti WHERE substr(BuoniCattivi, 1, 1) = '8'");
    const bool ok =
        d.exec(QStringLiteral("UPDATE Mandati SET ManMappa = trim(ManTipo),"
                              " ManTipo = (SELECT trim(Tipo) FROM TabTipiMand WHERE Codice = trim(Mandati.ManTipo))"
                              " WHERE trim(ManTipo) NOT GLOB '[0-9]'"
                              " AND EXISTS (SELECT 1 FROM TabTipiMand WHERE Codice = trim(Mandati.ManTipo))"))
        && d.exec(QStringLiteral("UPDATE Mandati SET ManTipo = '2',"
                                 " ManMappa = (SELECT Codice FROM TabTipiMand WHERE trim(Tipo) = '2' ORDER BY Codice"
                                 " LIMIT 1) WHERE trim(ManTipo) <> '2' AND ManProdotto IN (%1)")
                      .arg(classe8))
        && d.exec(QStringLiteral("UPDATE Mandati SET ManTipo = '0',"
                                 " ManMappa = (SELECT Codice FROM TabTipiMand WHERE trim(Tipo) = '0' ORDER BY Codice"
                                 " LIMIT 1) WHERE trim(ManTipo) = '2' AND ManProdotto NOT IN (%1)")
                      .arg(classe8))
        && d.exec(QStringLiteral("UPDATE Mandati SET ManMappa = (SELECT Codice FROM TabTipiMand"
                                 " WHERE trim(Tipo) = trim(Mandati.ManTipo) ORDER BY Codice LIMIT 1)"
                                 " WHERE (ManMappa IS NULL OR trim(ManMappa) = '')"
                                 " AND EXISTS (SELECT 1 FROM TabTipiMand WHERE trim(Tipo) = trim(Mandati.ManTipo))"));
    if (!ok)
        err << "vestra_mkdemo: " << d.lastError() << "\n";
    return ok;
}

// What every product and mandate is given where it is still missing (the
// securities' data, the management fees of the fee list), once the demo's
// last ones are written: given before the later ones (the bonds, the pension
// funds), it was a second run that gave them theirs.
bool completaProdottiEMandati(Scrittura& d, QTextStream& err)
{
    bool ok = scriviDatiMandati(d, err);
    if (ok
        && !d.exec(QStringLiteral("UPDATE TabProdotti SET Perc1 = 1.5, Perc2 = CASE WHEN rowid % 2 = 0 THEN 50"
                                  " ELSE 0 END, Perc3 = 0.25, Perc4 = 0, PercSpese = 20"
                                  " WHERE Perc1 IS NULL OR Perc1 = 0"))) {
        err << "vestra_mkdemo: " << d.lastError() << "\n";
        ok = false;
    }
    return ok;
}

// An empty book of one's own (see core/startup/LibroVuoto.h).
static int scriviLibroVuoto(const Demo& d, QTextStream& err)
{
    QString errore;
    if (!ScriviLibroVuoto(d.libro(), &errore)) {
        err << "vestra_mkdemo: " << errore << "\n";
        return 1;
    }
    QTextStream(stdout) << "empty book in " << d.base << " (operator " << d.operatore << ", settings " << d.ini()
                        << ")\n";
    return 0;
}

// The balances export places every product the demo writes, each on a row
// of its own, as the user places them in "PRODOTTI DA ESPORTARE": the ones
// still without a row take the first free rows from row 8 on, in code
// order. Generators before this one placed only the first 46 products of
// the generated book (and the split fund): a run places the rest, and a
// fresh demo ends placed alike.
bool collocaProdotti(Scrittura& d, QTextStream& err)
{
    QSet<int> occupate;
    {
        QSqlQuery q = d.database().query(QStringLiteral("SELECT Riga FROM TabProdExpo"));
        while (q.next())
            occupate.insert(q.value(0).toInt());
    }
    QStringList codici;
    {
        QSqlQuery q = d.database().query(
            QStringLiteral("SELECT Codice FROM TabProdotti WHERE length(Codice) <= 4 AND NOT EXISTS"
                           " (SELECT 1 FROM TabProdExpo WHERE TabProdExpo.Codice = TabProdotti.Codice) ORDER BY Codice"));
        while (q.next())
            codici << q.value(0).toString();
    }
    int riga = 8;
    for (const QString& codice : std::as_const(codici)) {
        while (occupate.contains(riga))
            ++riga;
        if (!d.exec(QStringLiteral("INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES (?, ?, ?)"),
                    {codice, riga, kColonnaExpoPredefinita})) {
            err << "vestra_mkdemo: " << d.lastError() << "\n";
            return false;
        }
        occupate.insert(riga);
    }
    return true;
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    const bool vuoto = args.size() > 1 && args[1] == QLatin1String("--empty");
    if (vuoto)
        args.removeAt(1);
    if (args.size() != 3) {
        err << "usage: vestra_mkdemo DEMO_DIR BUILD_DIR\n"
               "       vestra_mkdemo --empty BOOK_DIR BUILD_DIR\n";
        return 2;
    }
    Demo d;
    d.base = cartella(args[1]);
    d.build = cartella(args[2]);
    if (vuoto) {
        d.operatore = LibroVuoto().operatore;
        return scriviLibroVuoto(d, err);
    }

    if (!creaCartelle(d, err) || !scriviImpostazioni(d, err))
        return 1;
    if (!creaDatabase(d, err))
        return 1;
    fermaPrimaDi("passi");
    // Each step is written whole or not at all (scriviPasso); the workbook
    // and the stored situation are files made whole beside their place.
    if (!scriviPasso("libro", kConIndici, scriviLibro, err)
        || !scriviPasso("relazioni", kConVisite, scriviRelazioni, err)
        || !scriviPasso("anagrafiche", 0, scriviAnagrafiche, err) || !scriviCartellaSaldi(d, err))
        return 1;
    if (!scriviSettaggio(d, QStringLiteral("PARAMETRI"), QStringLiteral("Causali0"), QStringLiteral("LQT"), err))
        return 1;
    if (!scriviPasso("tabelle", 0, scriviTabelleCodici, err)
        || !scriviPasso("titoli", kConIndici, scriviIndiciTitoli, err)
        || !scriviPasso("nazioni", 0, scriviNazioni, err)
        || !scriviPasso("agenda", kConVisite, scriviAgenda, err)
        || !scriviPasso("scheda", 0, scriviSchedaCliente, err)
        || !scriviPasso("localita", 0, scriviLocalita, err)
        || !scriviPasso("collegati", 0, scriviCollegati, err)
        || !scriviPasso("ripartito", kConIndici, scriviProdottoRipartito, err)
        || !scriviPasso("visite", kConVisite, scriviVisite, err))
        return 1;
    if (!scriviSituazioneSalvata(err))
        return 1;
    if (!scriviPasso("pensioni", kConIndici, scriviFondiPensione, err)
        || !scriviPasso("elenchi", kConVisite, scriviElenchiAgenda, err)
        || !scriviPasso("percorsi", 0, scriviPercorsi, err)
        || !scriviPasso("completa", 0, completaProdottiEMandati, err)
        || !scriviPasso("tipi", 0, scriviTipiMandati, err)
        || !scriviPasso("collocati", 0, collocaProdotti, err))
        return 1;
    // Further steps (database files, sample book) go here, one function each.

    QTextStream(stdout) << "demo environment in " << d.base << " (settings " << d.ini() << ")\n";
    return 0;
}
