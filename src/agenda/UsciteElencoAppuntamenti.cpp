/*
 * Turns the built appointment list into its outputs: CSV text for export, filled print tables and
 * the name of the print module, with named column layouts kept in TabEspApp. Export and print both
 * start from the rows already in WprtAppunt, so CostruisciElencoAppuntamenti must have run first.
 * Export reads them as structures and formats each field here, while print copies them from table
 * to table in SQL. Both take the same sort column and direction.
 */
#include "agenda/UsciteElencoAppuntamenti.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <cmath>

#include "agenda/ElencoAppuntamenti.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "services/Csv.h"

namespace vestra {

namespace {

// Forces the text to exactly n characters: with n = 4, "11" becomes "1100" and "11011" becomes
// "1101". Missing positions thus read as '0'.
QString adatta(const QString& s, int n)
{
    return s.left(n).leftJustified(n, QLatin1Char('0'));
}

// The twenty fields in the table's order, as grid columns.
const int kCampi[20] = {PaPrg,          PaCodice,   PaRagsoc,  PaIndirizzo, PaLocalita, PaCap,     PaProvincia,
                        PaTelefono,     PaTelefono1, PaTelefono2, PaAbbinamento, PaUltimaVisita, PaTipo, PaData,
                        PaCauCod,       PaCauDescr, PaColore,  PaOrigine,   PaStato,    PaChiuso};
// Entry i is the heading of column kCampi[i] (index 10 is ABBINAMENTO and PaAbbinamento), so the
// two arrays must be changed together.
const char* const kNomiCampi[20] = {"PRG",      "CODICE",       "RAGSOC", "INDIRIZZO", "LOCALITA", "CAP",
                                    "PROVINCIA", "TELEFONO",    "TELEFONO1", "TELEFONO2", "ABBINAMENTO",
                                    "ULTIMAVISITA", "TIPO",     "DATA",   "CAUCOD",    "CAUDESCR", "COLORE",
                                    "ORIGINE",  "STATO",        "CHIUSO"};
// Indexed directly by the grid column, PaPrg (0) to PaStato (16). Reordering
// ColonnaElencoAppuntamenti without this array would put headings over the wrong data.
const char* const kIntestazioni[17] = {"PRG",      "T",          "ABB.",     "CODICE",     "NOMINATIVO", "INDIRIZZO",
                                       "CAP",      "LOCALITA'",  "PV",       "TELEFONO",   "TELEFONO 1", "TELEFONO 2",
                                       "ULT.VIS.", "DATA",       "C.CAUS.",  "MOTIVAZIONE", "St"};

// Whole values lose their decimals, others get six and a decimal comma: 3.0 gives "3", 1.5 gives
// "1,500000".
QString numero(double v)
{
    return v == std::floor(v) ? QString::number(qint64(v)) : QString::number(v, 'f', 6).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Zero or less means no date and gives an empty text. The time is added just when the day number
// has a fraction: .5 adds 12:00, while an appointment at midnight shows the date alone.
QString data(double giorno)
{
    if (giorno <= 0)
        return QString();
    if (giorno != std::floor(giorno))
        return dateTimeFromDayNumber(giorno).toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return dateFromDayNumber(giorno).toString(QStringLiteral("dd/MM/yyyy"));
}

QString valore(const RigaElencoAppuntamento& r, int colonna)
{
    switch (colonna) {
    case PaPrg: return QString::number(r.Prg);
    case PaOrigine: return r.Origine;
    case PaAbbinamento: return numero(r.Abbinamento);
    case PaCodice: return QString::number(r.Codice);
    case PaRagsoc: return r.Ragsoc;
    case PaIndirizzo: return r.Indirizzo;
    case PaCap: return r.Cap;
    case PaLocalita: return r.Localita;
    case PaProvincia: return r.Provincia;
    case PaTelefono: return r.Telefono;
    case PaTelefono1: return r.Telefono1;
    case PaTelefono2: return r.Telefono2;
    case PaUltimaVisita: return data(r.UltimaVisita);
    case PaData: return data(r.Data);
    case PaCauCod: return r.CauCod;
    case PaCauDescr: return r.CauDescr;
    case PaStato: return r.Stato;
    case PaTipo: return r.Tipo;
    case PaColore: return r.Colore;
    case PaChiuso: return r.Chiuso;
    }
    return QString();
}

} // namespace

// The comparison with ' ' leaves out rows whose code is Null or empty.
QStringList NomiLayoutAppuntamenti()
{
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT Codice FROM TabEspApp WHERE Codice >= ' ' ORDER BY Codice"));
    richiedi(q.isActive(), d.lastError());
    QStringList r;
    while (q.next())
        r << ValoreTesto(q.value(0));
    return r;
}

// The name is compared as given, blanks included; no match gives nullopt, while a failed query
// throws.
std::optional<LayoutAppuntamenti> LeggiLayoutAppuntamenti(const QString& nome)
{
    Database& d = db();
    QSqlQuery q = d.query(QStringLiteral("SELECT Codice, Colonne, Quali FROM TabEspApp WHERE Codice = ?"), {nome});
    richiedi(q.isActive(), d.lastError());
    if (!q.next())
        return std::nullopt;
    return LayoutAppuntamenti{ValoreTesto(q.value(0)), ValoreTesto(q.value(1), QStringLiteral(" ")),
                              ValoreTesto(q.value(2), QStringLiteral(" "))};
}

// Updates first and inserts when no row was changed, both in one transaction. The two statements
// take their values in the same order (Colonne, Quali, Codice), so one list serves both.
Esito SalvaLayoutAppuntamenti(const LayoutAppuntamenti& l)
{
    Database& d = db();
    Transaction t(d);
    const QVariantList b{adatta(l.Colonne, 17), adatta(l.Quali, 4), l.Codice};
    int cambiate = 0;
    bool ok = t.active() && d.exec(QStringLiteral("UPDATE TabEspApp SET Colonne = ?, Quali = ? WHERE Codice = ?"), b, &cambiate);
    if (ok && cambiate == 0)
        ok = d.exec(QStringLiteral("INSERT INTO TabEspApp (Colonne, Quali, Codice) VALUES (?, ?, ?)"), b);
    if (!ok || !t.commit())
        return Esito::fallito(QStringLiteral("ERRORE IN SCRITTURA DEL LAYOUT"), d.lastError());
    return Esito::riuscito();
}

// Deleting a name that is not stored counts as success, since just a failed statement is reported.
Esito CancellaLayoutAppuntamenti(const QString& nome)
{
    Database& d = db();
    if (!d.exec(QStringLiteral("DELETE FROM TabEspApp WHERE Codice = ?"), {nome}))
        return Esito::fallito(QStringLiteral("ERRORE NELLA CANCELLAZIONE DEL LAYOUT"), d.lastError());
    return Esito::riuscito();
}

QString FileEsportazioneAppuntamenti(const QString& cartella, const QString& layout)
{
    QString nome = layout.trimmed();
    // These replacements keep the name a single file name inside cartella: a slash would otherwise
    // point to a subfolder. "A/B..C" becomes "A_B_C" and the file EXAA_B_C.csv. Different layouts
    // can meet in one name, as "A/B" and "A:B" do.
    nome.replace(QStringLiteral(".."), QStringLiteral("_"));
    nome.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    return QDir(cartella).filePath(QStringLiteral("EXA") + nome + QStringLiteral(".csv"));
}

QByteArray ContenutoEsportazioneAppuntamenti(int colonnaOrdine, int verso, bool tutti, const QVector<int>& colonne)
{
    // Closed rows are requested whatever the window shows. With no rows the result is empty,
    // without even the heading line.
    const QVector<RigaElencoAppuntamento> righe = LeggiElencoAppuntamenti(colonnaOrdine, verso, true);
    if (righe.isEmpty())
        return {};
    QVector<int> campi;
    QStringList testa;
    if (tutti) {
        for (int i = 0; i < 20; ++i) {
            campi << kCampi[i];
            testa << QString::fromLatin1(kNomiCampi[i]);
        }
    } else {
        // The caller's order and repetitions are kept. Columns outside 0-16 are dropped because
        // kIntestazioni has no heading for them, so type, colour and closed mark come out just
        // with tutti.
        for (int c : colonne)
            if (c >= 0 && c <= 16) {
                campi << c;
                testa << QString::fromLatin1(kIntestazioni[c]);
            }
    }
    QByteArray out = RigaCsv(testa);
    out.reserve(righe.size() * 160);
    // Days repeat from row to row: each is written once.
    QHash<double, QString> date;
    // The reference points into the hash, and a later insert may move its entries; it is copied
    // into riga at once and must not be kept. Both date columns share the cache, so a last visit
    // equal to an appointment's whole day reuses its text.
    const auto dataCache = [&date](double giorno) -> const QString& {
        auto it = date.find(giorno);
        if (it == date.end())
            it = date.insert(giorno, data(giorno));
        return *it;
    };
    QStringList riga;
    for (const RigaElencoAppuntamento& r : righe) {
        riga.clear();
        // Dates are added without CampoCsv, being just digits, slashes, a colon and a space, or
        // empty.
        for (int c : campi) {
            if (c == PaData)
                riga << dataCache(r.Data);
            else if (c == PaUltimaVisita)
                riga << dataCache(r.UltimaVisita);
            else
                riga << CampoCsv(valore(r, c));
        }
        out += RigaCsv(riga);
    }
    return out;
}

Esito PreparaStampaAppuntamenti(const QStringList& testa, int colonnaOrdine, int verso)
{
    static const char* const kErrori[3] = {"ERRORE 1: PULIZIA TEMPORANEI DI STAMPA",
                                           "ERRORE 2: APERTURA TEMPORANEI DI STAMPA",
                                           "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"};
    Database& d = db();
    Transaction t(d);
    // passo selects the message from kErrori: 1 while PrtTesta is emptied, 3 from the heading
    // insert up to the commit.
    int passo = 1;
    bool ok = t.active() && d.exec(QStringLiteral("DELETE FROM PrtTesta"));
    if (ok) {
        passo = 3;
        QVariantList b;
        // value(i) gives an empty text past the end of testa, so a short list is accepted; blank
        // entries are stored as " ".
        for (int i = 0; i < 4; ++i) {
            const QString v = testa.value(i).trimmed();
            b << (v.isEmpty() ? QStringLiteral(" ") : v);
        }
        // The chain stops at the first failure. SELECT * matches columns by position, so PrtAppunt
        // must keep the column order of WprtAppunt. No filter applies: closed rows are copied too.
        ok = d.exec(QStringLiteral("INSERT INTO PrtTesta (TCampo1, TCampo2, TCampo3, TCampo4) VALUES (?, ?, ?, ?)"), b)
             && d.exec(QStringLiteral("DELETE FROM PrtAppunt"))
             && d.exec(QStringLiteral("INSERT INTO PrtAppunt SELECT * FROM WprtAppunt ")
                       + OrdineElencoAppuntamenti(colonnaOrdine, verso));
    }
    if (!ok || !t.commit())
        return Esito::fallito(QString::fromLatin1(kErrori[passo - 1]), d.lastError());
    return Esito::riuscito();
}

// A one-client list depends on orario alone and ignores telefoni; the general list does the
// reverse.
QString ModuloStampaAppuntamenti(bool unCliente, bool orario, int telefoni,
                                 const std::function<QString()>& moduloAppuntamenti)
{
    if (unCliente)
        return orario ? QStringLiteral("AppuntCo.rpt") : QStringLiteral("AppuntC.rpt");
    QString file = moduloAppuntamenti ? moduloAppuntamenti() : QStringLiteral("Appuntam.rpt");
    // The extension gives way to a suffix with the number of phones: "Appuntam.rpt" with 2 becomes
    // "AppuntamT2.rpt". Trimming comes first so that the four characters cut are not trailing
    // blanks. Outside 1-3 the name is returned as it came.
    if (telefoni >= 1 && telefoni <= 3) {
        file = file.trimmed();
        if (file.toUpper().contains(QLatin1String(".RPT")))
            file = file.left(file.size() - 4);
        file += QStringLiteral("T") + QString::number(telefoni) + QStringLiteral(".rpt");
    }
    return file;
}

} // namespace vestra
