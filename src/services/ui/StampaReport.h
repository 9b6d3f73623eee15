#pragma once
// One print request: the report named by the request is found in the
// operator's report folder or in the general one, filled from its tables and
// sent to the preview window, the printer chosen in the print dialog or the
// designated printer.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "platform/report/ReportData.h"
#include "platform/report/ReportOutput.h"
#include "services/print/ModuloStampa.h"

class QWidget;

namespace vestra {

class StampaReport {
public:
    // Output kind: "P" printer chosen in the print dialog, "V" preview
    // window, "D" designated printer.
    void setStTipoStampa(const QVariant& v) { m_tipo = v.toString(); }
    // Copies for "P" and "D": a value that reads as 0 (also an empty or
    // non-numeric text) gives 1; otherwise it is rounded and must lie in
    // 0..255. Out of range: false, and the copies stay as they were.
    bool setStCopie(const QVariant& v);
    // File name of the report with its extension, without a folder
    // ("CkScSald.rpt"); the layout read is the one of the same base name.
    void setStNomeModuloStampa(const QVariant& v) { m_nome = v.toString(); }
    // Conditions on the report's body rows; empty = every row.
    void setStFiltro(const report::Filtro& f) { m_filtro = f; }
    // Title of the preview window (and of the print job).
    void setStIntestazioneVideo(const QVariant& v) { m_titolo = v.toString(); }
    // Window that owns the print dialog and the preview.
    void setStObjStampante(QWidget* w) { m_parent = w; }
    // The connection the report reads; by default the program's one.
    void setDatabase(const QSqlDatabase& db) { m_db = db; m_haveDb = true; }

    int copie() const { return m_copie; }

    // Runs the request. Problems are told to the user in a message box.
    report::Esito lancioStampa();

    using Ricerca = RicercaModulo;
    // See cercaModulo in services/print/ModuloStampa.h.
    static Ricerca cercaModulo(const QString& nome, const QString& cartellaOperatore,
                               const QString& cartellaGenerale, QString* path);

private:
    QString m_tipo;
    int m_copie = 0;
    QString m_nome;
    report::Filtro m_filtro;
    QString m_titolo;
    QWidget* m_parent = nullptr;
    QSqlDatabase m_db;
    bool m_haveDb = false;
};

} // namespace vestra
