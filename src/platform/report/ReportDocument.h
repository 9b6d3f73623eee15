#pragma once
// A report ready to paint: layout plus rows, laid out on pages for whatever
// device it is painted on (printer, preview, PDF).
#include <QPagedPaintDevice>
#include <QString>

#include "platform/report/Layout.h"
#include "platform/report/ReportData.h"

namespace vestra::report {

class Documento {
public:
    Documento(Layout layout, DatiReport dati);

    const Layout& layout() const { return m_layout; }
    const DatiReport& dati() const { return m_dati; }

    // Page size, orientation and margins of the layout, set on a device
    // before painting starts.
    void impostaPagina(QPagedPaintDevice& device) const;
    // Paints every page (a printer's page range when it has one) and returns
    // the number of pages of the report.
    int dipingi(QPagedPaintDevice& device) const;

    // The text a value shows with a pattern: numbers through the shared
    // formatter, null as "", text unchanged (also text that looks numeric).
    static QString testo(const QVariant& value, const QString& formato);

private:
    Layout m_layout;
    DatiReport m_dati;
};

} // namespace vestra::report
