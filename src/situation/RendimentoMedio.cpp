/*
 * Obtains a client's average return and variance by recalculating an external workbook.
 * CalcolaRendimentoMedio checks its input, loads the workbook, fills the balances sheet with the
 * client's cells, recalculates and reads two results, reporting any problem in the returned esito.
 * It does not write to the database: SalvaRendimentoMedio is a separate call that stores the two
 * figures for the client and throws ErroreDati on failure.
 */
#include "situation/RendimentoMedio.h"

#include <QFileInfo>
#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "situation/CartellaCalcolata.h"

namespace vestra {

namespace {

// Two decimals, with halves going away from zero: 3.14159 gives 3.14 and -0.125 gives -0.13.
double rmArrotonda(double v) { return std::round(v * 100.0) / 100.0; }

QString rmCella(int riga, int colonna)
{
    return QStringLiteral("riga %1, colonna %2").arg(riga).arg(colonna);
}

} // namespace

bool RendimentoMedioDisponibile() { return CartellaCalcolata::disponibile(); }

EsitoRendimentoMedio CalcolaRendimentoMedio(const IngressoRendimentoMedio& in)
{
    EsitoRendimentoMedio r;
    if (!CartellaCalcolata::disponibile()) {
        r.esito = Esito::fallito(QStringLiteral("Calcolo del rendimento medio non disponibile"), in.file);
        return r;
    }
    const QString estensione = QFileInfo(in.file).suffix().toLower();
    // The extension is tested before the file's existence, so an .xls path gets the request to
    // convert it even when no such file is there.
    if (estensione == QLatin1String("xls")) {
        r.esito = Esito::fallito(QStringLiteral("Il file ") + in.file + QLatin1Char('\n')
                                 + QStringLiteral("è in formato .xls: salvarlo in formato .xlsx"));
        return r;
    }
    if (!QFileInfo(in.file).isFile()) {
        r.esito = Esito::fallito(QStringLiteral("File esterno inesistente"), in.file);
        return r;
    }
    // Rows and columns count from 1, so a 0 left in the settings is refused here, before the
    // workbook is loaded.
    if (in.riga < 1 || in.colonna < 1) {
        r.esito = Esito::fallito(QStringLiteral("CELLA DEL RENDIMENTO NON VALIDA: ") + rmCella(in.riga, in.colonna));
        return r;
    }

    CartellaCalcolata cartella;
    QString errore;
    if (!cartella.leggi(in.file, &errore)) {
        r.esito = Esito::fallito(QStringLiteral("Impossibile leggere il file ") + in.file, errore);
        return r;
    }
    const QStringList fogli = cartella.fogli();
    const int saldi = SceltaFoglioSaldi(fogli, in.foglioSaldi);
    if (saldi < 0) {
        r.esito = Esito::fallito(QStringLiteral("IL FOGLIO  '") + in.foglioSaldi + QStringLiteral("'  NON ESISTE"));
        return r;
    }
    // No sheet of that name: the results are read on the balances sheet.
    int risultati = SceltaFoglioSaldi(fogli, in.foglioRisultati);
    if (risultati < 0)
        risultati = saldi;

    // The client's cells always go into the balances sheet, even when the results are on another
    // one. This must come before the reads below, which would otherwise not reflect this client's
    // balances.
    if (!cartella.calcola(saldi, CelleFoglioSaldi(in.colonne, in.nomeCliente, in.righe), &errore)) {
        r.esito = Esito::fallito(QStringLiteral("Errore nel calcolo del file ") + in.file, errore);
        return r;
    }
    double letti[2] = {0, 0};
    // The return is in the given cell and the variance in the one directly below: with riga 5 and
    // colonna 3, rows 5 and 6 of column 3 are read.
    for (int k = 0; k < 2; ++k) {
        const int riga = in.riga + k;
        const ValoreCalcolato v = cartella.cella(risultati, riga, in.colonna);
        // An empty cell counts 0, as for any figure read from a sheet.
        if (v.tipo == ValoreCalcolato::Tipo::Vuoto)
            continue;
        // Text or an error value in either cell ends the run before any figure is set, so the
        // caller never gets a return without its variance. Only an error value passes its own text
        // on as the detail.
        if (v.tipo != ValoreCalcolato::Tipo::Numero) {
            r.esito = Esito::fallito(QStringLiteral("Il risultato in ") + rmCella(riga, in.colonna)
                                         + QStringLiteral(" del foglio non è un numero"),
                                     v.tipo == ValoreCalcolato::Tipo::Errore ? v.testo : QString());
            return r;
        }
        letti[k] = v.numero;
    }
    // Both figures are set together, once the two cells have been accepted.
    r.rendimento = rmArrotonda(letti[0]);
    r.varianza = rmArrotonda(letti[1]);
    return r;
}

void SalvaRendimentoMedio(int cliente, double rendimento, double varianza)
{
    Database& d = db();
    Transaction tr(d);
    if (!tr.active())
        throw ErroreDati(d.lastError());
    // Insert and update must use this same key, leading spaces included: an update that matches no
    // row is not an SQL error, so the figures would be lost silently. Where the client already has
    // the row, the insert is skipped and the limits stored in it stay as they are.
    const QString tutto = QStringLiteral("   z");
    // A new row first, with the zero limits; then the two figures, in
    // either case. The key compares the mandate binary: "   Z" is another row.
    if (!d.exec(QStringLiteral("INSERT OR IGNORE INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax,"
                               " PpPercAlcMin, PpPercAlcMax, PpPercVarInf, PpPercVarSup, PpOut, PpData)"
                               " VALUES (?, ?, 0, 0, 0, 0, 0, 0, ' ', 0)"),
                {cliente, tutto})
        || !d.exec(QStringLiteral("UPDATE PersPortafoglio SET PpPercRendim = ?, PpPercVarian = ?"
                                  " WHERE PpCliente = ? AND PpMandato = ?"),
                   {rendimento, varianza, cliente, tutto})
        || !tr.commit())
        throw ErroreDati(d.lastError());
}

} // namespace vestra
