/*
 * Supplies the good/bad classification and its print with their data: class names from the ini
 * file, class digits and category shares from the database, the header row and the list of
 * layouts. The functions keep no state between calls, and RipartizioneBC passes each category's
 * class through ClasseBC. RipartizioneBC throws ErroreDati on a database failure, whereas
 * ScriviTestataClassi returns it as a failed Esito.
 */
#include "situation/PiramideBC.h"

#include <QSqlError>
#include <QSqlQuery>

#include "core/ModuliStampa.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"
#include "services/print/ModuloStampa.h"

namespace vestra {

QStringList NomiClassiBC(const QString& fileIni, const QString& suffissoRete)
{
    QStringList nomi;
    for (int n = 1; n <= 16; ++n)
        nomi << LeggiIni(fileIni, QStringLiteral("BUONCATT"),
                         QStringLiteral("NOMEBC") + suffissoRete + QString::number(n))
                    .trimmed();
    return nomi;
}

int ClasseBC(const QVariant& v)
{
    // The round trip through int turns fractions away: 3.0 gives 3, but 3.5 truncates to 3, no
    // longer equals n and gives 0, as do 12 and -1.
    const double n = ValoreNumerico(v);
    const int k = int(n);
    return (k >= 0 && k <= 9 && double(k) == n) ? k : 0;
}

std::vector<std::pair<int, float>> RipartizioneBC(const QString& prodotto)
{
    std::vector<std::pair<int, float>> r;
    QSqlQuery q(db().sql());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral(
            "SELECT TabCategorie.BuoniCattivi, TabMultiPartner.MpPercentuale"
            " FROM TabCategorie INNER JOIN TabMultiPartner ON TabCategorie.Codice = TabMultiPartner.MpCategoria"
            " WHERE TabMultiPartner.MpProdotto = ?")))
        throw ErroreDati(testoErrore(q.lastError()));
    q.addBindValue(prodotto);
    if (!q.exec())
        throw ErroreDati(testoErrore(q.lastError()));
    // Two categories of the same class stay two entries and are not summed here. A product without
    // rows gives an empty vector.
    while (q.next())
        r.emplace_back(ClasseBC(q.value(0)), float(q.value(1).toDouble()));
    return r;
}

int ContaRighePiramide()
{
    return 1;
}

Esito ScriviTestataClassi(const QStringList& nomi)
{
    Database& d = db();
    Transaction tr(d);
    QStringList campi, segnaposto;
    QVariantList valori;
    for (int n = 1; n <= 16; ++n) {
        campi << QStringLiteral("TCampo%1").arg(n);
        segnaposto << QStringLiteral("?");
        // A short list is padded and names past the sixteenth are ignored, so the values always
        // match the sixteen placeholders.
        valori << (n <= nomi.size() ? nomi[n - 1] : QString());
    }
    // The chain stops at the first step that fails, so the commit is not reached with the old row
    // deleted and no new one written.
    if (!tr.active() || !d.exec(QStringLiteral("DELETE FROM PrtTesta"))
        || !d.exec(QStringLiteral("INSERT INTO PrtTesta (%1) VALUES (%2)")
                       .arg(campi.join(QLatin1Char(',')), segnaposto.join(QLatin1Char(','))),
                   valori)
        || !tr.commit())
        return Esito::fallito(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA"), d.lastError());
    return Esito::riuscito();
}

QStringList ReportBuoniCattivi(bool dueTotali, const QString& cartellaOperatore, const QString& cartellaGenerale)
{
    QStringList report;
    QString piramide = CercaModuloStampa(QStringLiteral("Piramide")).file.trimmed();
    // The layout is looked up without its extension, in whatever case it is stored: "Prova.rpt"
    // becomes "Prova". Upper case serves the search only, and the cut is made on the text as
    // stored.
    const int punto = piramide.toUpper().indexOf(QLatin1String(".RPT"));
    if (punto >= 0)
        piramide = piramide.left(punto);
    if (!piramide.isEmpty()
        && cercaModulo(piramide, cartellaOperatore, cartellaGenerale, nullptr) == RicercaModulo::Trovato)
        report << piramide;
    report << (dueTotali ? QStringLiteral("BuoCatX2T") : QStringLiteral("BuoCatX"));
    return report;
}

} // namespace vestra
