/*
 * Turns the stored request into output in three steps: find the report's path, load its layout and
 * rows into a document, hand that document to report::esegui with the options. A step runs only if
 * the one before succeeded. lancioStampa reads the members filled by the setters and changes none
 * of them, so the same request can be run again.
 */
#include "services/ui/StampaReport.h"

#include <QDir>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "platform/db/Database.h"
#include "platform/report/Layout.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "services/print/ModuloStampa.h"

namespace vestra {

bool StampaReport::setStCopie(const QVariant& v)
{
    const std::optional<int> n = copieDiStampa(v);
    if (!n)
        return false;
    m_copie = *n;
    return true;
}

StampaReport::Ricerca StampaReport::cercaModulo(const QString& nome, const QString& cartellaOperatore,
                                                const QString& cartellaGenerale, QString* path)
{
    // The qualifier selects the free function; without it the name would find this static member
    // and call itself without end.
    return vestra::cercaModulo(nome, cartellaOperatore, cartellaGenerale, path);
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

    // Stays empty if either the layout or the data fails to load, so one test below covers both,
    // with the reason in error.
    std::optional<report::Documento> doc;
    QString error;
    {
        // The braces end the life of attesa before a message box, the print dialog or the preview
        // can open.
        BusyCursor attesa;
        auto layout = report::Layout::load(path, &error);
        report::DatiReport dati;
        // The flag decides, not the state of the connection: one given through setDatabase is used
        // even if it is closed.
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
    // Any result other than Errore goes back to the caller without a message.
    const report::Esito esito = report::esegui(*doc, o, &error);
    if (esito == report::Esito::Errore)
        MsgBox(QStringLiteral("Errore nella stampa del modulo %1:\n%2").arg(m_nome.trimmed(), error),
               vbOKOnly | vbCritical);
    return esito;
}

} // namespace vestra
