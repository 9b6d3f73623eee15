/*
 * Supplies the entries of the program's choice lists, some fixed in the code and some read from
 * small tables that are filled with default rows when found empty. For the table lists,
 * apriConSemi opens the table, calls the matching Crea function if there are no rows and reads
 * again. The movement lists rest on kAzioni, where codes are grouped by tens and the first
 * character of a label is a sign, not text.
 */
#include "services/Liste.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

#include <QStringList>
#include <cmath>

namespace vestra {

namespace {


struct Azione {
    int codice;
    const char* etichetta;
};

// The first character of a label is a mark that AzioniTipoCausale cuts off and evaluates: "+",
// "-", "N" or a blank. A new entry needs one as well, or its first letter would be lost from the
// list. Codes must stay within the ten of their group, because that function scans ten codes at a
// time.
const Azione kAzioni[] = {
    {0, "+Versamento Iniziale"},
    {1, "+Versamento Successivo"},
    {2, "+Versamento Aggiuntivo"},
    {3, "+Saldo iniziale +"},
    {10, "-Liquidazione Parziale"},
    {11, "-Liquidazione Totale"},
    {12, "-Prelievo periodico"},
    {13, "-Saldo iniziale -"},
    {20, " Trasferimento"},
    {21, " Trasferimento Periodico"},
    {22, "-Liquidazione Tot. per Trasf."},
    {30, " Switch"},
    {31, "-Liquidazione Tot. per Switch"},
    {60, "NReinverstimento"},
    {70, " Plus/Minusvalenza"},
    {90, "-Pagamento Dividendi"},
    {91, "-Distacco Cedola (decrementa Inv.Eff)"},
};

QStringList conRigaVuota(QStringList righe)
{
    righe.prepend(QString());
    return righe;
}

// A number as the program writes it in a text: whole numbers without
// decimals.
QString numeroTesto(double v)
{
    // Whole values below 1e15 fit a qint64 and print without decimals, so 10.0 gives "10". Others
    // get up to 15 significant digits and a decimal comma: 2.5 gives "2,5".
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15).replace(QChar('.'), QChar(','));
}

// Opens the table for a list; seeds it when empty. False when it is missing.
bool apriConSemi(const QString& tabella, void (*semina)(), Snapshot& rs)
{
    Database& db = Database::current();
    if (!db.isOpen() || !db.hasTable(tabella))
        return false;
    const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tabella);
    rs = Snapshot(db, sql);
    if (!rs.ok())
        return false;
    // The snapshot is taken again after seeding, since the first one was read while the table was
    // empty. If seeding wrote nothing, the result is still true, with an empty list.
    if (rs.isEmpty()) {
        semina();
        rs = Snapshot(db, sql);
    }
    return rs.ok();
}

// One default row: three texts and a number. The number is written only when semina is called with
// conColonna.
struct RigaSeme {
    const char* a;
    const char* b;
    const char* c;
    int d;
};

// Inserts the n default rows in one transaction. The names in campi must match the values in
// number and order: four with conColonna, three without.
void semina(const QString& tabella, const QStringList& campi, const RigaSeme* righe, int n, bool conColonna)
{
    Database& db = Database::current();
    if (!db.isOpen() || !db.hasTable(tabella))
        return;
    bool ok = false;
    // The count is repeated here although apriConSemi has already looked, because the Crea
    // functions can also be called on their own. A table that has rows is left alone, so user
    // changes are not mixed with defaults.
    const int righeEsistenti = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabella), {}, &ok).toInt();
    if (!ok || righeEsistenti >= 1)
        return;
    const QString segnaposti = conColonna ? QStringLiteral("?, ?, ?, ?") : QStringLiteral("?, ?, ?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, campi.join(", "), segnaposti);
    Transaction t(db);
    for (int i = 0; i < n; ++i) {
        QVariantList v{QString::fromUtf8(righe[i].a), QString::fromUtf8(righe[i].b), QString::fromUtf8(righe[i].c)};
        if (conColonna)
            v << righe[i].d;
        db.exec(sql, v);   // a row that cannot be written is skipped
    }
    t.commit();
}

} // namespace

QStringList VociSesso()
{
    return conRigaVuota({QStringLiteral("F=Femmina"), QStringLiteral("M=Maschio"), QStringLiteral("G=Pers.Giuridica"),
                         QStringLiteral("S=Squadra"), QStringLiteral("X=Prova")});
}

QList<QStringList> VociDocumenti()
{
    // Four separate lists in a fixed order, each with a blank first entry: document types,
    // countries, kinds of person and a short list of codes. A caller tells them apart only by
    // position.
    return {
        conRigaVuota({QStringLiteral("C =Carta d'identità"), QStringLiteral("P =Patente"),
                      QStringLiteral("E =Passaporto"), QStringLiteral("A =Porto d'armi"),
                      QStringLiteral("T =Tessera postale"), QStringLiteral("B =Tessera pubblica amm.ne"),
                      QStringLiteral("N =Certificato di nascita")}),
        conRigaVuota({QStringLiteral("IT =Italia"), QStringLiteral("AT =Austria"), QStringLiteral("BE =Belgio"),
                      QStringLiteral("DK =Danimarca"), QStringLiteral("FR =Francia"), QStringLiteral("DE =Germania"),
                      QStringLiteral("GB =Gran Bretagna"), QStringLiteral("GR =Grecia"),
                      QStringLiteral("LU =Lussemburgo"), QStringLiteral("NL =Olanda"), QStringLiteral("ES =Spagna"),
                      QStringLiteral("US =Stati Uniti"), QStringLiteral("CH =Svizzera")}),
        conRigaVuota({QStringLiteral("F=Femmina"), QStringLiteral("M=Maschio"), QStringLiteral("G=Persona Giuridica"),
                      QStringLiteral("S=Squadra"), QStringLiteral("X=Prova")}),
        conRigaVuota({QStringLiteral("D "), QStringLiteral("IB"), QStringLiteral("P ")}),
    };
}

// The number beside each text is the tens digit of its codes in kAzioni: 2 for the transfers 20 to
// 22, 9 for 90 and 91.
QList<VoceLista> VociTipiMovimento()
{
    static const struct {
        const char* testo;
        int gruppo;
    } tipi[] = {{"V=VERSAMENTO", 0}, {"P=PRELIEVO", 1},    {"T=TRASFERIMENTO", 2}, {"S=SWITCH", 3},
                {"R=REINVESTIMENTO", 6}, {"X=PLUS/MINUS", 7}, {"Y=CEDOLA", 9}};
    QList<VoceLista> voci;
    for (const auto& t : tipi)
        voci.append({QString::fromLatin1(t.testo), t.gruppo});
    return voci;
}

QString DescrizioneAzioneCausale(int codice)
{
    // The label is returned with its sign character still in front; an unknown code gives an empty
    // string, which AzioniTipoCausale uses to skip gaps.
    for (const auto& a : kAzioni)
        if (a.codice == codice)
            return QString::fromUtf8(a.etichetta);
    return QString();
}

// Lists the actions among ten consecutive codes, starting at codice. The parameter is moved along
// while scanning, so on return it stands ten higher: called with 10, it comes back as 20.
QList<VoceLista> AzioniTipoCausale(int& codice, QString& segno)
{
    segno.clear();
    QList<VoceLista> voci;
    for (int i = 0; i < 10; ++i) {
        const QString etichetta = DescrizioneAzioneCausale(codice);
        if (!etichetta.isEmpty()) {
            voci.append({etichetta.mid(1), codice});
            // A sign survives only if it is met first and no other action follows in the ten.
            // Starting at 60 the single entry leaves "N". Starting at 10 the first entry sets "-",
            // the second finds segno filled and changes it to "!". A blank mark gives "!" at once,
            // as at 70.
            if (etichetta.at(0) != QChar(' ') && segno.isEmpty())
                segno = etichetta.left(1);
            else
                segno = QStringLiteral("!");
        }
        ++codice;
    }
    return voci;
}

bool AzioneLiquidazioneTotale(int codice)
{
    // These are the total liquidations of kAzioni: the plain one, the one for a transfer and the
    // one for a switch. A new code of that kind must be added here too.
    return codice == 11 || codice == 22 || codice == 31;
}

EsitoLista VociTipiMandato()
{
    EsitoLista esito;
    Snapshot rs;
    if (!apriConSemi(QStringLiteral("TabTipiMand"), &CreaTabTipiMand, rs)) {
        esito.messaggio = QStringLiteral("ATTENZIONE: non esiste la tabella dei Tipi Mandato");
        return esito;
    }
    esito.ok = true;
    // The blank first entry carries -1, which differs from the seeded types, 0 to 9.
    esito.voci.append({QString(), -1});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const double tipo = ValoreNumerico(rs.field(QStringLiteral("Tipo")));
        const double colonna = ValoreNumerico(rs.field(QStringLiteral("Colonna")));
        // Type and column close the text as plain numbers: the seeded row F, with type 0 and
        // column 10, ends in " 0 10". The entry's value is the type alone.
        const QString testo = rs.text(QStringLiteral("Codice")).trimmed() + QChar('-')
            + testoFisso(rs.text(QStringLiteral("Descrizione")), 20) + QChar(' ') + numeroTesto(tipo) + QChar(' ')
            + numeroTesto(colonna);
        esito.voci.append({testo, int(std::trunc(tipo))});
    }
    return esito;
}

EsitoLista VociBuoniCattivi()
{
    EsitoLista esito;
    Snapshot rs;
    if (!apriConSemi(QStringLiteral("TabBuoCat"), &CreaTabBuoCat, rs)) {
        esito.messaggio = QStringLiteral("ATTENZIONE: non esiste la tabella dei Buoni-Cattivi");
        return esito;
    }
    esito.ok = true;
    // These entries carry no value, so a caller can recognise a choice only by its text, which
    // starts with the code and a dash. Unlike the mandate types, there is no blank entry.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        esito.voci.append({rs.text(QStringLiteral("Codice")) + QChar('-')
                               + testoFisso(rs.text(QStringLiteral("Descrizione")).trimmed(), 25),
                           QVariant()});
    return esito;
}

// The third text is the type and the number is the column. The types run from 0 to 9 without
// repeats, whereas X and Y share column 8.
void CreaTabTipiMand()
{
    static const RigaSeme righe[] = {
        {"F", "FONDO", "0", 10},           {"T", "TITOLI", "1", 6},      {"P", "PENSIONI", "2", 1},
        {"R", "RENDIPAC", "3", 7},         {"C", "CONTI CORRENTE", "4", 4}, {"S", "SICAV", "5", 5},
        {"Z", "POLIZZE VITA", "6", 2},     {"A", "ASSICURAZIONI", "7", 3}, {"X", "RISORSE ESTERNE", "8", 8},
        {"Y", "A SOLI SALDI", "9", 8},
    };
    semina(QStringLiteral("TabTipiMand"),
           {QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Tipo"), QStringLiteral("Colonna")},
           righe, int(std::size(righe)), true);
}

// The last number of these rows is not stored, as the call passes false for conColonna. The third
// text groups the codes: 1 to 3 go to total 1, 4 to 6 to total 2, 7 and 8 to total 3.
void CreaTabBuoCat()
{
    static const RigaSeme righe[] = {
        {"0", "DA ESCLUDERE", "0", 0},        {"1", "Redd.Fisso: Breve", "1", 0},
        {"2", "Redd.Fisso: Medio", "1", 0},   {"3", "Redd.Fisso: Lungo", "1", 0},
        {"4", "Redd.Var.: G.P.F.", "2", 0},   {"5", "Redd.Var.: Azionario", "2", 0},
        {"6", "Redd.Var.: G.P.M.", "2", 0},   {"7", "Polizze", "3", 0},
        {"8", "Fondi Pensione", "3", 0},      {"9", "Ripartito", "9", 0},
    };
    semina(QStringLiteral("TabBuoCat"),
           {QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Totalizzatore")}, righe,
           int(std::size(righe)), false);
}

} // namespace vestra
