#pragma once
// Where a report goes: preview window, printer dialog, named printer, PDF.
// The system default printer is never changed: a print on a given printer
// names that printer on its own job.
#include <QPrintPreviewWidget>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/report/ReportDocument.h"

class QWidget;

namespace vestra::report {

struct Opzioni {
    QString tipo;          // "V" preview, "P" printer dialog, "D" named printer
    int copie = 1;
    QString titolo;        // preview caption, print job and PDF title
    QString stampante;     // "D": device name; empty = the default printer
    int preview = 0;       // 0..7: place of the preview window
    int zoom = 0;          // 0 full size, 1 page width, 2 whole page, 3.. percentages
    QWidget* parent = nullptr;
};

enum class Esito { Eseguito, Annullato, Errore };

Esito esegui(const Documento& doc, const Opzioni& opzioni, QString* error = nullptr);
bool scriviPdf(const Documento& doc, const QString& path, QString* error = nullptr);

// Preview window rectangle for a place 0..7 on a screen whose free area
// (without the task bar) is available. A rectangle of size 0 means "the
// window's own size" at that top-left corner.
QRect rettangoloAnteprima(int preview, const QRect& schermo, const QRect& disponibile);

struct ZoomAnteprima {
    QPrintPreviewWidget::ZoomMode modo = QPrintPreviewWidget::CustomZoom;
    double fattore = 1.0;
};
// 0 full size, 1 page width, 2 whole page; from 3 on (zoom - 3) * 25 + 50 %.
ZoomAnteprima zoomAnteprima(int zoom);

// Printers of the system, in the order it gives them, and the default one.
QStringList stampantiInstallate();
QString stampantePredefinita();
// The system print dialog on its own (the printer choice of the print
// settings window). The chosen printer's device name, or nothing on cancel.
std::optional<QString> dialogoStampante(QWidget* parent, const QString& titolo);

// Scripted mode for tests: no dialog is shown and nothing reaches a real
// printer. Printer dialogs take their answers from a queue (default: accept
// on the default printer), prints are written as PDF files into a folder,
// previews are built, measured and closed at once; every job is recorded.
namespace print_script {
struct Lavoro {
    QString tipo;          // "V", "P", "D"
    QString stampante;
    int copie = 0;
    QString pdf;           // "P", "D": the file that stands in for the paper
    QString titolo;
    QRect geometria;       // "V"
    ZoomAnteprima zoom;    // "V"
    int pagine = 0;
    bool salvaPdf = false; // "V": the preview offers its save-as-PDF button
};
void enable(bool on = true);
bool enabled();
void setCartella(const QString& folder);
void setStampanti(const QStringList& printers, const QString& defaultPrinter);
void pushRisposta(bool accetta, const QString& printer = QString());
void clear();
const std::vector<Lavoro>& lavori();
} // namespace print_script

} // namespace vestra::report
