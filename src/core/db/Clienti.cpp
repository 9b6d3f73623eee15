#include "core/db/Clienti.h"

#include "core/ColonneCliente.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"

#include <type_traits>
#include <variant>

namespace vestra {

namespace {

QString blanks(int width)
{
    return QString(width, QLatin1Char(' '));
}

// Text column read with the default " " and then padded or cut.
QString testo(const Recordset& rs, const char* col, int width = 0)
{
    const QString v = ValoreTesto(rs.field(QLatin1String(col)), QStringLiteral(" "));
    return width > 0 ? testoFisso(v, width) : v;
}

double numero(const Recordset& rs, const char* col)
{
    return ValoreNumerico(rs.field(QLatin1String(col)));
}

// Blank texts are written as empty texts.
QVariant come(const QString& s)
{
    return s.trimmed().isEmpty() ? QString(QLatin1String("")) : s;
}
QVariant trim(const QString& s)
{
    return s.trimmed();
}

void scriviCampi(Recordset& rs, int codice, const QString& ragsoc, const RecCliente& dato)
{
    RecCliente c = dato;
    c.CliCodice = codice;
    c.CliRagsoc = ragsoc;
    for (const ColonnaCliente& k : kColonneCliente) {
        if (k.scrittura == ColonnaCliente::Scrittura::No)
            continue;
        const QVariant v = std::visit(
            [&](auto campo) -> QVariant {
                const auto& valore = c.*campo;
                if constexpr (std::is_same_v<std::decay_t<decltype(valore)>, QString>)
                    return k.scrittura == ColonnaCliente::Scrittura::Taglia ? trim(valore) : come(valore);
                else
                    return valore;
            },
            k.campo);
        rs.setField(QLatin1String(k.nome), v);
    }
}

void leggiCampi(const Recordset& rs, RecCliente& c)
{
    for (const ColonnaCliente& k : kColonneCliente) {
        std::visit(
            [&](auto campo) {
                auto& valore = c.*campo;
                using Tipo = std::decay_t<decltype(valore)>;
                if constexpr (std::is_same_v<Tipo, QString>)
                    valore = testo(rs, k.nome, k.larghezza);
                else
                    valore = static_cast<Tipo>(numero(rs, k.nome));
            },
            k.campo);
    }
}

// Highest code below the bound on the primary index; 0 when none. ok=false
// on an engine error.
int codiceSotto(Recordset& rs, int limite, bool& ok)
{
    const bool found = rs.seek(QStringLiteral("<"), QVariant(limite));
    ok = rs.lastError().isEmpty();
    return found ? int(rs.number(QStringLiteral("CliCodice"))) : 0;
}

const QString kErroreTabella = QStringLiteral("ERRORE NELLA TABELLA CLIENTI");

} // namespace

QString NomeVisualizzatoDa(const QString& ragsoc, const QString& estesa)
{
    QString n = ragsoc.trimmed();
    if (!estesa.trimmed().isEmpty())
        n += QStringLiteral(" >") + estesa.trimmed();
    return n;
}

void PulisciCliente()
{
    RecCliente& c = sessione().gCliente;
    c = RecCliente();
    for (const ColonnaCliente& k : kColonneCliente) {
        if (const auto* campo = std::get_if<QString RecCliente::*>(&k.campo); campo && k.larghezza > 0)
            c.**campo = blanks(k.larghezza);
    }
    c.CliOraVisita = testoFisso(QStringLiteral("0"), 5);
}

int UltimaVisitaCliente(int limite)
{
    QString sql = QStringLiteral("SELECT MAX(VsData) AS Ultima FROM VisiteN WHERE VsCliente = ?");
    QVariantList binds{sessione().gCliente.CliCodice};
    if (limite > 0) {
        sql += QStringLiteral(" AND VsData <= ?");
        binds << limite;
    }
    Snapshot s(Database::current(), sql, binds);
    if (!s.ok() || s.isEmpty())
        return 0;
    return int(ValoreNumerico(s.field(QStringLiteral("Ultima"))));
}

Esito CaricaCliente(int codice)
{
    const bool apertoQui = !statoCore().gfClientiAperto;
    if (apertoQui)
        ApriClienti(QStringLiteral("Clienti"));
    Recordset& rs = grsClienti();
    bool errore = !statoCore().gfClientiAperto || !rs.isOpen();
    bool trovato = false;
    if (!errore) {
        rs.setIndex(QStringLiteral("primaria"));
        trovato = rs.seek(QStringLiteral("="), QVariant(codice));
        errore = !rs.lastError().isEmpty();
    }
    if (!errore && !trovato)
        PulisciCliente();
    if (!errore && trovato) {
        RecCliente c;
        leggiCampi(rs, c);
        c.NomeVisualizzato = NomeVisualizzatoDa(c.CliRagsoc, c.CliRagsocEstesa);
        sessione().gCliente = c;

        // Keep the stored last visit in step with the visits file; the
        // record keeps the value that was read.
        const int ultima = UltimaVisitaCliente(0);
        if (ultima != c.CliUltimaVisita) {
            if (!rs.edit()) {
                errore = true;
            } else {
                rs.setField(QStringLiteral("CliUltimaVisita"), ultima);
                errore = !rs.update();
            }
        }
    }
    const QString motivo = errore ? rs.lastError() : QString();
    if (apertoQui)
        ChiudiClienti();
    return errore ? Esito::fallito(kErroreTabella, motivo) : Esito::riuscito();
}

Esito CaricaNomeCliente(int codice)
{
    RecCliente& c = sessione().gCliente;
    c.CliCodice = 0;
    c.CliRagsoc = testoFisso(QStringLiteral("???"), 35);
    c.CliRagsocEstesa = blanks(35);
    c.NomeVisualizzato.clear();
    const Esito aperto = ApriArchivio(QStringLiteral("Clienti"), QStringLiteral("CLIENTI"));
    if (aperto) {
        Recordset& rs = grsArchivio();
        if (rs.setIndex(QStringLiteral("primaria")) && rs.seek(QStringLiteral("="), QVariant(codice))) {
            c.CliCodice = int(numero(rs, "CliCodice"));
            c.CliRagsoc = testo(rs, "CliRagsoc", 35);
            c.CliRagsocEstesa = testo(rs, "CliRagsocEstesa", 35);
            c.NomeVisualizzato = NomeVisualizzatoDa(c.CliRagsoc, c.CliRagsocEstesa);
            c.CliAbbinamento = int(numero(rs, "CliAbbinamento"));
        }
    }
    grsArchivio().close();
    return aperto;
}

void PulisciClienteCollegato()
{
    RecClienteCollegato& c = sessione().gClienteCollegato;
    c = RecClienteCollegato();
    c.CliRagsoc = blanks(35);
    c.CliIndirizzo = blanks(35);
    c.CliLocalita = blanks(35);
    c.CliCap = blanks(5);
    c.CliProvincia = blanks(3);
    c.CliPartitaIva = blanks(11);
    c.CliCodiceFiscale = blanks(16);
    c.CliSesso = blanks(1);
    c.CliNatoA = blanks(35);
    c.CliNatoProv = blanks(3);
}

Esito CaricaClienteCollegato(int codice)
{
    const bool apertoQui = !statoCore().gfCliCollegatiAperto;
    if (apertoQui)
        ApriCliCollegati();
    Recordset& rs = grsCliCollegati();
    bool errore = !statoCore().gfCliCollegatiAperto || !rs.isOpen();
    bool trovato = false;
    if (!errore) {
        trovato = rs.seek(QStringLiteral("="), QVariant(codice));
        errore = !rs.lastError().isEmpty();
    }
    if (!errore && !trovato)
        PulisciClienteCollegato();
    if (!errore && trovato) {
        RecClienteCollegato c;
        c.CliCodice = int(numero(rs, "CliCodice"));
        c.CliBase = int(numero(rs, "CliBase"));
        c.CliRagsoc = testo(rs, "CliRagsoc", 35);
        c.CliIndirizzo = testo(rs, "CliIndirizzo", 35);
        c.CliLocalita = testo(rs, "CliLocalita", 35);
        c.CliCap = testo(rs, "CliCap", 5);
        c.CliProvincia = testo(rs, "CliProvincia", 3);
        c.CliPartitaIva = testo(rs, "CliPartitaIva", 11);
        c.CliCodiceFiscale = testo(rs, "CliCodiceFiscale", 16);
        c.CliSesso = testo(rs, "CliSesso", 1);
        c.CliNatoA = testo(rs, "CliNatoA", 35);
        c.CliNatoProv = testo(rs, "CliNatoProv", 3);
        c.CliNatoIl = numero(rs, "CliNatoIl");
        c.CliNote = testo(rs, "CliNote").trimmed();
        c.CliTipoCollegamento = testo(rs, "CliTipoCollegamento").trimmed();
        sessione().gClienteCollegato = c;
    }
    const QString motivo = errore ? rs.lastError() : QString();
    if (apertoQui)
        ChiudiCliCollegati();
    return errore ? Esito::fallito(kErroreTabella, motivo) : Esito::riuscito();
}

QString AzioniAppuntamentiGiorno(int mese)
{
    const double giorno = dayNumber(QDate(1900, mese, 1));
    const QString sql = QStringLiteral("SELECT ApData, ApAzione FROM Appuntamenti WHERE ApCliente = ? AND ApData = ? "
                                       "AND ApAzione > ' ' AND ApDelete < 'S' ORDER BY ApAzione");
    Snapshot s(Database::current(), sql, {sessione().gCliente.CliCodice, giorno});
    for (s.moveFirst(); !s.eof(); s.moveNext()) {
        const QDate d = dateFromDayNumber(s.number(QStringLiteral("ApData")));
        if (d.month() == mese)
            return ValoreTesto(s.field(QStringLiteral("ApAzione")), QStringLiteral(" "));
    }
    return QString();
}

std::optional<int> ClienteConNome(const QString& nome)
{
    // The name goes in as a parameter: quotes of any kind are just text.
    // Equal ignoring case for every letter ("città" is "CITTÀ").
    const CondizioneNome uguale = likeUguale(QStringLiteral("CliRagsoc"), nome);
    Snapshot s(Database::current(), QStringLiteral("SELECT CliCodice, CliRagsoc FROM Clienti WHERE ") + uguale.sql,
               uguale.binds);
    if (s.isEmpty())
        return std::nullopt;
    return int(s.number(QStringLiteral("CliCodice")));
}

ClienteScritto ScriviClientePotenziale(const QString& nome)
{
    const bool apertoQui = !statoCore().gfClientiAperto;
    if (apertoQui)
        ApriClienti(QStringLiteral("Clienti"));
    Recordset& rs = grsClienti();
    int nuovo = 0;
    QString descrizione;
    {
        // The highest code is taken inside the write transaction, so two
        // writers can never hand out the same one.
        Transaction t(Database::current());
        bool ok = t.active() && rs.isOpen() && rs.setIndex(QStringLiteral("primaria"));
        if (ok) {
            const int alto = codiceSotto(rs, kCodiceLimitePotenziali, ok);
            nuovo = alto + 1;
        }
        if (ok) {
            ok = rs.addNew();
            if (ok) {
                scriviCampi(rs, nuovo, nome, sessione().gCliente);
                ok = rs.update();
            }
        }
        if (ok)
            ok = t.commit();
        if (!ok) {
            descrizione = rs.lastError().isEmpty() ? Database::current().lastError() : rs.lastError();
            nuovo = 0;
        }
    }
    if (apertoQui)
        ChiudiClienti();
    if (nuovo == 0)
        return {0, Esito::fallito(QStringLiteral("Errore in scrittura: Cliente non Duplicato"), descrizione)};
    return {nuovo, Esito::riuscito()};
}

ClienteScritto ScriviCliente(int codice)
{
    Recordset rs(Database::current(), QStringLiteral("Clienti"));
    int risultato = codice;
    bool ok = rs.isOpen() && rs.setIndex(QStringLiteral("primaria"));
    QString descrizione = rs.lastError();
    if (ok) {
        Transaction t(Database::current());
        ok = t.active();
        int nuovo = codice;
        bool scrivi = true;
        if (ok && codice == 0) {
            nuovo = codiceSotto(rs, kCodiceLimiteScritti, ok) + 1;
        } else if (ok) {
            const bool esiste = rs.seek(QStringLiteral("="), QVariant(codice));
            ok = rs.lastError().isEmpty();
            scrivi = !esiste;
        }
        if (ok && scrivi) {
            ok = rs.addNew();
            if (ok) {
                scriviCampi(rs, nuovo, sessione().gCliente.CliRagsoc, sessione().gCliente);
                ok = rs.update();
            }
        }
        if (ok)
            ok = t.commit();
        if (ok)
            risultato = nuovo;
        else
            descrizione = rs.lastError().isEmpty() ? Database::current().lastError() : rs.lastError();
    }
    if (!ok)
        return {risultato, Esito::fallito(QStringLiteral("Errore in scrittura: Cliente non generato"), descrizione)};
    return {risultato, Esito::riuscito()};
}

} // namespace vestra
