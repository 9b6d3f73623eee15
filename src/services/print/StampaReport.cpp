/*
 * Carries a print job from its name to the printer or preview. The setters collect the request;
 * lancioStampa then finds the layout file, loads it, reads its data with the filter, and passes
 * both to report::esegui with the options. Each stage runs only when the one before succeeded, and
 * a failure is shown to the user here before Errore is returned, so the caller need not report it
 * again.
 */
#include "services/print/StampaReport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "platform/db/Database.h"
#include "platform/report/Layout.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

// Our layouts carry their own extension beside the name the tables use.
const QString kEstensione = QStringLiteral(".vrpt");

bool dentro(const QString& file, const QString& cartella)
{
    const QString dir = QFileInfo(cartella).canonicalFilePath();
    const QString real = QFileInfo(file).canonicalFilePath();
    return !dir.isEmpty() && !real.isEmpty() && real.startsWith(dir + QLatin1Char('/'));
}

} // namespace

// False means out of range, and the count set before stays. A value of 300 is refused; an empty
// text or 0.3 gives one copy.
bool StampaReport::setStCopie(const QVariant& v)
{
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok)
        d = ValoreDecimale(v, &ok);
    if (!ok || d == 0) {
        m_copie = 1;
        return true;
    }
    const double r = std::nearbyint(d); // banker's rounding, as the byte conversion did
    if (r < 0 || r > 255)
        return false;
    m_copie = r == 0 ? 1 : int(r);
    return true;
}

StampaReport::Ricerca StampaReport::cercaModulo(const QString& nome, const QString& cartellaOperatore,
                                                const QString& cartellaGenerale, QString* path)
{
    const QString trimmed = nome.trimmed();
    const QFileInfo fi(trimmed);
    if (trimmed.isEmpty() || trimmed.contains(QLatin1Char('/')) || trimmed.contains(QLatin1Char('\\'))
        || trimmed.contains(QLatin1Char(':')) || fi.completeBaseName().isEmpty()
        || trimmed.startsWith(QLatin1Char('.'))) {
        if (path)
            *path = trimmed;
        return Ricerca::Rifiutato;
    }
    // Whichever way the tables write it, "Saldi", "Saldi.rpt" and "Saldi.RPT" all lead to
    // Saldi.vrpt.
    QString base = trimmed;
    if (base.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive))
        base.chop(4);
    const QString file = base + kEstensione;
    const QString generale = QDir(cartellaGenerale).filePath(file);
    // The order matters: an operator's own layout replaces the general one of the same name. A
    // blank folder setting is skipped, since QDir would take an empty path as the current folder.
    for (const QString& cartella : {cartellaOperatore, cartellaGenerale}) {
        if (cartella.trimmed().isEmpty())
            continue;
        const QString candidate = QDir(cartella).filePath(file);
        if (!QFileInfo(candidate).isFile())
            continue;
        if (!dentro(candidate, cartella)) {
            if (path)
                *path = candidate;
            return Ricerca::Rifiutato;
        }
        if (path)
            *path = candidate;
        return Ricerca::Trovato;
    }
    if (path)
        *path = generale;
    return Ricerca::Mancante;
}

report::Esito StampaReport::lancioStampa()
{
    QString path;
    switch (cercaModulo(m_nome, percorsi().gsCartellaReportOperatore, percorsi().gsCartellaReport, &path)) {
    case Ricerca::Mancante:
        MsgBox(QStringLiteral("GESTORE REPORT ") + QDir::toNativeSeparators(path) + QStringLiteral(" INESISTENTE"),
               vbOKOnly);
        return report::Esito::Errore;
    case Ricerca::Rifiutato:
        MsgBox(QStringLiteral("Modulo di stampa non valido: ") + path, vbOKOnly | vbExclamation);
        return report::Esito::Errore;
    case Ricerca::Trovato:
        break;
    }

    // Filled only when both the layout and its data were read, so one test after the block covers
    // both failures, and error holds the text of the one that occurred.
    std::optional<report::Documento> doc;
    QString error;
    {
        // The block ends the life of this object before a message box or the preview can open.
        BusyCursor attesa;
        auto layout = report::Layout::load(path, &error);
        report::DatiReport dati;
        // A connection given to the job takes precedence over the program's current one.
        const QSqlDatabase db = m_haveDb ? m_db : Database::current().sql();
        if (layout && report::leggiDati(*layout, db, m_filtro, dati, &error))
            doc.emplace(std::move(*layout), std::move(dati));
    }
    if (!doc) {
        MsgBox(QStringLiteral("Errore nella stampa del modulo %1:\n%2").arg(m_nome.trimmed(), error),
               vbOKOnly | vbCritical);
        return report::Esito::Errore;
    }

    report::Opzioni o;
    o.tipo = m_tipo;
    o.copie = m_copie;
    o.titolo = m_titolo;
    o.stampante = impostazioni().gsStampante;
    o.preview = impostazioni().gyPreview;
    o.zoom = impostazioni().gyZoom;
    o.parent = m_parent;
    const report::Esito esito = report::esegui(*doc, o, &error);
    // Outcomes other than Errore go back without a message.
    if (esito == report::Esito::Errore)
        MsgBox(QStringLiteral("Errore nella stampa del modulo %1:\n%2").arg(m_nome.trimmed(), error),
               vbOKOnly | vbCritical);
    return esito;
}

} // namespace vestra
