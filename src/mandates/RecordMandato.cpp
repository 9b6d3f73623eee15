/*
 * Moves a Mandati row between the database and a RecMandato, and does the same for the holder rows
 * in Cointestatari. A row is read through Mandato and copied field by field; it is written through
 * a Recordset that must first be put in edit or add state, then given its fields, then closed with
 * update(). Failed reads of mandates and holders throw ErroreDati, while the writers return false
 * and leave their text through fallito. The rest converts between type letters, type numbers and
 * list positions, and checks typed codes.
 */
#include "mandates/RecordMandato.h"
#include "mandates/ScritturaRecord.h"

#include "core/db/Mandato.h"
#include "core/lookups/ErroreDati.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/util/Convert.h"

namespace vestra {

std::optional<RecMandato> LeggiRecMandato(const QString& codice)
{
    Mandato l;
    l.setPlManMandato(codice);
    // The failed read is tested before pgTrovato(), so a caller can tell a database error
    // (exception) from a code with no row (empty optional).
    if (!l.ClsManLeggiMandato())
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA MANDATO %1").arg(codice.trimmed()));
    if (!l.pgTrovato())
        return std::nullopt;
    RecMandato m;
    m.mandato = l.plManMandato();
    m.prodotto = l.pgManProdotto();
    m.piano = l.pgManPiano();
    m.tipo = l.pgManTipo();
    m.scadenza = l.pgManScadenza();
    m.scadenzaImp = l.pgManScadenzaImp();
    m.rata = l.pgManRata();
    m.rataImp = l.pgManRataImp();
    m.periodo = l.pgManPeriodo();
    m.tipoPeriodo = l.pgManTipoPeriodo();
    m.stato = l.pgManStato();
    m.isin = l.pgManISIN();
    m.emissioneDat = l.pgManEmissioneDat();
    m.emissioneImp = l.pgManEmissioneImp();
    m.acquistoDat = l.pgManAcquistoDat();
    m.acquistoImp = l.pgManAcquistoImp();
    m.cedola = l.pgManCedola();
    m.commissioni = l.pgManCommissioni();
    m.tassazione = l.pgManTassazione();
    m.contraente = l.pgManContraente();
    m.assicurato = l.pgManAssicurato();
    m.note = l.pgManNote();
    m.sito = l.pgManSito();
    m.uid = l.pgManUId();
    m.passWd = l.pgManPassWd();
    m.frazionamento = l.pgManFrazionamento();
    m.percorso = l.pgManPercorso();
    m.das = l.pgManDAS() == QLatin1String("S");
    m.mappa = LetteraTipoMandato(l.pgManMappa());
    // Unlike ManDAS, where only an exact "S" counts, any non-blank mark means closed: "X" reads as
    // true and goes back as "S" if this column is written.
    m.chiuso = !l.pgManChiuso().trimmed().isEmpty();
    return m;
}

bool ScriviRecMandato(const RecMandato& m, QString* errore, const ColonneScritte& colonne)
{
    const QString codice = m.mandato.trimmed();
    const QString testo = QStringLiteral("ERRORE IN SCRITTURA MANDATO %1").arg(codice);
    Recordset rs(Database::current(), QStringLiteral("Mandati"));
    bool trovato = false;
    // On success the row is already in edit or add state, and a new one already holds its key;
    // that is why ManMandato is not among the fields set below.
    if (!ApriRigaPerChiave(rs, QStringLiteral("ManMandato"), codice, testo, errore, &trovato))
        return false;
    // The column choice matters only for a row that was found. A new row takes every field, since
    // nothing is stored yet that a skipped column could keep.
    auto scrive = [&](const char* c) { return !trovato || colonne.scrive(c); };
    auto v = [&](const char* c, const QVariant& x) {
        if (scrive(c))
            rs.setField(QLatin1String(c), x);
    };
    // Texts go through testoSalvato so that an empty one is stored as a blank; numbers and
    // ready-made flags use v unchanged.
    auto t = [&](const char* c, const QString& x) { v(c, testoSalvato(x)); };
    auto n = [&](const char* c, double x) { v(c, x); };
    auto g = [&](const char* c, int x) { v(c, x); };
    // The product's stored key as it is (a twin "G002 " is its own row).
    t("ManProdotto", m.prodotto.trimmed().isEmpty() ? QString() : m.prodotto);
    t("ManPiano", m.piano);
    t("ManTipo", m.tipo);
    g("ManScadenza", m.scadenza);
    n("ManScadenzaImp", m.scadenzaImp);
    g("ManRata", m.rata);
    n("ManRataImp", m.rataImp);
    g("ManPeriodo", m.periodo);
    g("ManTipoPeriodo", m.tipoPeriodo);
    g("ManStato", m.stato);
    t("ManISIN", m.isin);
    g("ManEmissioneDat", m.emissioneDat);
    n("ManEmissioneImp", m.emissioneImp);
    g("ManAcquistoDat", m.acquistoDat);
    n("ManAcquistoImp", m.acquistoImp);
    n("ManCedola", m.cedola);
    n("ManCommissioni", m.commissioni);
    n("ManTassazione", m.tassazione);
    t("ManContraente", m.contraente);
    t("ManAssicurato", m.assicurato);
    t("ManNote", m.note);
    t("ManSito", m.sito);
    t("ManUId", m.uid);
    t("ManPassWd", m.passWd);
    t("ManFrazionamento", m.frazionamento);
    t("ManPercorso", m.percorso);
    v("ManDAS", m.das ? QStringLiteral("S") : QStringLiteral(" "));
    // The same default applies on reading and writing, so an empty mappa is stored as "F" and not
    // as a blank.
    t("ManMappa", LetteraTipoMandato(m.mappa));
    v("ManChiuso", m.chiuso ? QStringLiteral("S") : QStringLiteral(" "));
    if (!rs.update())
        return fallito(errore, testo, rs.lastError());
    return true;
}

int ContaIntestatari(const QString& mandato)
{
    bool ok = false;
    // Counts rows, not distinct clients: a pair stored twice adds two.
    const QVariant n = Database::current().scalar(
        QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = ?"), {mandato.trimmed()}, &ok);
    if (!ok)
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA COINTESTATARI %1").arg(mandato.trimmed()));
    return n.toInt();
}

int IntestatoReale(const QString& mandato, int cliente)
{
    Recordset rs(Database::current(), QStringLiteral("Cointestatari"));
    if (!rs.isOpen() || !rs.setIndex(QStringLiteral("ManCli")))
        throw ErroreDati(QStringLiteral("ERRORE IN LETTURA COINTESTATARI %1").arg(mandato.trimmed()));
    if (!rs.seek(QStringLiteral("="), QVariantList{mandato.trimmed(), cliente})) {
        // seek() returns false both for no match and for a failure; only the error text separates
        // them. Without this test a failed read would pass for a client holding in his own name.
        if (!rs.lastError().isEmpty())
            throw ErroreDati(QStringLiteral("ERRORE IN LETTURA COINTESTATARI %1").arg(mandato.trimmed()));
        return 0;
    }
    const int intestato = int(ValoreNumerico(rs.field(QStringLiteral("CoIntestato"))));
    return intestato < 1 ? 0 : intestato;
}

bool ScriviCointestatario(const QString& mandato, int cliente, int intestato, QString* errore, bool scriviIntestato)
{
    const QString codice = mandato.trimmed();
    const QString testo = QStringLiteral("ERRORE IN SCRITTURA COINTESTATARIO %1").arg(codice);
    Recordset rs(Database::current(), QStringLiteral("Cointestatari"));
    if (!rs.isOpen() || !rs.setIndex(QStringLiteral("ManCli")))
        return fallito(errore, testo, rs.lastError());
    const bool trovato = rs.seek(QStringLiteral("="), QVariantList{codice, cliente});
    // No match with an empty error text is the normal road to a new row; with a text it is a
    // failure, and adding then could repeat an existing pair.
    if (!trovato && !rs.lastError().isEmpty())
        return fallito(errore, testo, rs.lastError());
    if (trovato ? !rs.edit() : !rs.addNew())
        return fallito(errore, testo, rs.lastError());
    // The key pair is set only on a new row; a found row was sought by these same values.
    if (!trovato) {
        rs.setField(QStringLiteral("CoMandato"), codice);
        rs.setField(QStringLiteral("CoCliente"), cliente);
    }
    // A found row keeps its stored CoIntestato when scriviIntestato is false. Values below 1 are
    // stored as 0, so -3 becomes 0, matching what IntestatoReale returns.
    if (!trovato || scriviIntestato)
        rs.setField(QStringLiteral("CoIntestato"), intestato < 1 ? 0 : intestato);
    // Writing a holder reopens a closed row: "S" becomes " ". A found row whose mark is already
    // blank is not touched.
    if (!trovato || !rs.text(QStringLiteral("CoChiuso")).trimmed().isEmpty())
        rs.setField(QStringLiteral("CoChiuso"), QStringLiteral(" "));
    if (!rs.update())
        return fallito(errore, testo, rs.lastError());
    return true;
}

QString LetteraTipoMandato(const QString& manMappa)
{
    const QString l = manMappa.trimmed();
    return l.isEmpty() ? QStringLiteral("F") : l;
}

int PosizioneMappaMandato(const QList<VoceLista>& voci, const QString& lettera)
{
    if (lettera.isEmpty())
        return 0;
    // The comparison is a case-sensitive prefix test and the first match wins, so the order of the
    // list decides between two rows with the same initial.
    for (int i = 0; i < voci.size(); ++i)
        if (voci.at(i).testo.startsWith(lettera))
            return i;
    return 0;
}

int PosizioneTipoMandato(const QList<VoceLista>& voci, int tipo)
{
    // An invalid QVariant converts to 0, which is also the number of kTipoFondo. Without the
    // isValid() test, a row carrying no number would be taken for type 0.
    for (int i = 0; i < voci.size(); ++i)
        if (voci.at(i).dato.isValid() && voci.at(i).dato.toInt() == tipo)
            return i;
    return 0;
}

std::optional<int> TipoDaMappa(const QString& manMappa)
{
    const EsitoLista tipi = VociTipiMandato();
    if (!tipi.ok)
        return std::nullopt;
    const int pos = PosizioneMappaMandato(tipi.voci, LetteraTipoMandato(manMappa));
    // Position 0 means both "blank row" and "not found", and neither names a type. The test also
    // keeps at() from being reached with an empty list.
    if (pos <= 0)
        return std::nullopt;
    return tipi.voci.at(pos).dato.toInt();
}

CodiceMandato ControllaCodiceMandato(const QString& testo, int minimo, int massimo)
{
    CodiceMandato c;
    c.codice = testo.trimmed();
    // The emptiness test holds even when minimo is 0. With bounds 6 and 8, " 12345 " trims to five
    // characters and is refused; the trimmed text is returned either way.
    c.valido = !c.codice.isEmpty() && c.codice.size() >= minimo && c.codice.size() <= massimo;
    return c;
}

const QStringList& EtichetteStatoMandato()
{
    // The index is the number stored in ManStato, so a label inserted in the middle would change
    // the meaning of existing rows. The list is static, so the returned reference stays good after
    // the call.
    static const QStringList etichette{QStringLiteral(" "),
                                       QStringLiteral("Rata in Scad."),
                                       QStringLiteral("Rata Scaduta"),
                                       QStringLiteral("Non Liquidata"),
                                       QStringLiteral("Rata pagata"),
                                       QStringLiteral("Liquidata")};
    return etichette;
}

const QStringList& UnitaPeriodoMandato()
{
    // The index is the stored ManTipoPeriodo, as with the state labels: 2 reads as "mesi".
    static const QStringList unita{QStringLiteral(" "), QStringLiteral("giorni"), QStringLiteral("mesi"),
                                   QStringLiteral("anni")};
    return unita;
}

} // namespace vestra
