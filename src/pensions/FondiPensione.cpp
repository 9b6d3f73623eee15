/*
 * Checks that the pension table can be read, saves a mandate's notes and figures, and turns typed
 * text into a figure. SalvaDatiFondo settles the Mandati row first, so an unknown mandate stops it
 * before FondiPensione is touched, and it commits last. Database failures come back with the
 * engine's message.
 */
#include "pensions/FondiPensione.h"

#include <QStringList>
#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/util/Convert.h"

namespace vestra {

std::optional<QString> ApriFondiPensione()
{
    bool ok = false;
    db().scalar(QStringLiteral("SELECT COUNT(*) FROM FondiPensione WHERE FpMandato = ''"), {}, &ok);
    // The count itself is dropped: a query that ran is proof enough that the table and its
    // FpMandato column exist.
    if (ok)
        return std::nullopt;
    const QString motivo = db().lastError();
    return motivo.isEmpty() ? QStringLiteral("Tabella FondiPensione non leggibile") : motivo;
}

Esito SalvaDatiFondo(const QString& mandato, const QString& note, const std::array<double, 8>& importi,
                     const ColonneScritte& colonne)
{
    const QString errore = QStringLiteral("ERRORE IN AGGIORNAMENTO DATI DEL FONDO ") + mandato.trimmed();
    Transaction tr(db());
    if (!tr.active())
        return Esito::fallito(errore, db().lastError());
    int righe = 0;
    const bool scritta = colonne.scrive("ManNote")
        ? db().exec(QStringLiteral("UPDATE Mandati SET ManNote = ? WHERE ManMandato = ?"), {note, mandato}, &righe)
        : [&] {
              // With the notes left alone there is no update to count rows, so this count feeds
              // the same existence test below.
              bool ok = false;
              righe = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = ?"), {mandato}, &ok)
                          .toInt();
              return ok;
          }();
    if (!scritta)
        return Esito::fallito(errore, db().lastError());
    if (righe == 0)
        return Esito::fallito(QStringLiteral("MANDATO INESISTENTE: ") + mandato.trimmed());
    // A new row gets the eight figures; a stored one only those written.
    QStringList aggiornate;
    for (int i = 1; i <= 8; ++i) {
        const QString c = QStringLiteral("FpImporto%1").arg(i);
        if (colonne.scrive(c))
            aggiornate << c + QStringLiteral(" = excluded.") + c;
    }
    // An empty list would leave DO UPDATE SET without an assignment, which is not valid SQL. With
    // FpImporto3 alone to write, the clause ends in "FpImporto3 = excluded.FpImporto3", while a
    // new row takes the eight values.
    if (!aggiornate.isEmpty()) {
        QVariantList valori{mandato.trimmed()};
        for (double v : importi)
            valori << v;
        if (!db().exec(QStringLiteral("INSERT INTO FondiPensione (FpMandato, FpImporto1, FpImporto2, FpImporto3,"
                                      " FpImporto4, FpImporto5, FpImporto6, FpImporto7, FpImporto8)"
                                      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (FpMandato) DO UPDATE SET ")
                           + aggiornate.join(QStringLiteral(", ")),
                       valori))
            return Esito::fallito(errore, db().lastError());
    }
    if (!tr.commit())
        return Esito::fallito(errore, db().lastError());
    return Esito::riuscito();
}

std::optional<double> ImportoDigitato(const QString& testo)
{
    if (testo.trimmed().isEmpty())
        return 0.0;
    if (!IsNumeric(testo))
        return std::nullopt;
    const double v = ValoreNumerico(testo);
    // Text can pass as numeric and still overflow a double, so infinity is refused here.
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace vestra
