/*
 * Takes a report to its destination and tells how that went. esegui branches on the request's type
 * and sets the page on the device before painting, because the document works out its lines and
 * page breaks from that page. Printer jobs are painted straight on the printer, while the preview
 * paints again whenever its widget asks for pages. One shared state object turns on scripted mode,
 * where answers come from a queue, prints go through the same PDF writer as the preview's save
 * button, and finished jobs are recorded.
 */
#include "platform/report/ReportOutput.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolBar>
#include <deque>

#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"

namespace vestra::report {

namespace {

// State of scripted mode, one per process, reached through script(). contatore only grows, even
// across clear(), so a later job in the same folder does not reuse an earlier job's file name.
struct Script {
    bool on = false;
    QString cartella;
    QStringList stampanti;
    QString predefinita;
    std::deque<std::pair<bool, QString>> risposte;
    std::vector<print_script::Lavoro> lavori;
    int contatore = 0;
};

Script& script()
{
    static Script s;
    return s;
}

// Uses up one queued answer per call. An empty queue means accept on the default printer, so
// nullopt comes only from a queued refusal.
std::optional<QString> rispostaScript()
{
    Script& s = script();
    if (s.risposte.empty())
        return s.predefinita;
    // The pair is copied, so name stays valid after the entry is popped.
    auto [ok, name] = s.risposte.front();
    s.risposte.pop_front();
    if (!ok)
        return std::nullopt;
    return name.isEmpty() ? s.predefinita : name;
}

// In scripted mode a print becomes a PDF file standing in for the paper.
bool stampaScript(const Documento& doc, const QString& tipo, const QString& printer, int copie,
                  const QString& titolo, QString* error)
{
    Script& s = script();
    print_script::Lavoro job;
    job.tipo = tipo;
    job.stampante = printer;
    job.copie = copie;
    job.titolo = titolo;
    // The number is taken before writing: if stampa-3.pdf fails, the next job is still
    // stampa-4.pdf.
    job.pdf = QDir(s.cartella.isEmpty() ? QDir::tempPath() : s.cartella)
                  .filePath(QStringLiteral("stampa-%1.pdf").arg(++s.contatore));
    // A job is recorded only once its file is written, so a failed print leaves no entry in
    // lavori.
    if (!scriviPdf(doc, job.pdf, error))
        return false;
    s.lavori.push_back(job);
    return true;
}

// Expects the device and page to be set on the printer already. A page range chosen in the print
// dialog is honoured by dipingi, whose negative result means painting could not start.
bool stampa(const Documento& doc, QPrinter& printer, int copie, const QString& titolo, QString* error)
{
    BusyCursor attesa;
    printer.setDocName(titolo);
    printer.setCopyCount(std::max(1, copie));
    if (doc.dipingi(printer) < 0) {
        if (error)
            *error = QStringLiteral("Impossibile stampare su %1").arg(printer.printerName());
        return false;
    }
    return true;
}

// Keeps a reference to the document, which must outlive the dialog. The document is laid out
// afresh at each paint request, from the page the printer has at that moment.
class Anteprima : public QPrintPreviewDialog {
public:
    Anteprima(const Documento& doc, QPrinter* printer, const Opzioni& o)
        : QPrintPreviewDialog(printer, o.parent), m_doc(doc)
    {
        setWindowTitle(o.titolo);
        connect(this, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* p) { m_pagine = m_doc.dipingi(*p); });
        // The preview saves the report as a PDF file from its own tool bar.
        if (QToolBar* bar = findChild<QToolBar*>()) {
            bar->addSeparator();
            QAction* save = bar->addAction(QStringLiteral("Salva PDF"));
            // esegui looks the action up by this name to fill salvaPdf in the recorded job.
            save->setObjectName(QStringLiteral("actSalvaPdf"));
            save->setToolTip(QStringLiteral("Salva il modulo in un file PDF"));
            // Apostrophes and colons are dropped and spaces collapsed: "Ordine: 5" suggests
            // "Ordine 5.pdf". The title is copied first because remove() changes the string in
            // place.
            const QString suggested = QDir::home().filePath(QStringLiteral("%1.pdf").arg(o.titolo.isEmpty() ? QStringLiteral("stampa") : QString(o.titolo).remove(QLatin1Char('\'')).remove(QLatin1Char(':')).simplified()));
            // suggested is captured by value since the slot runs after the constructor has
            // returned. Cancelling the file dialog gives an empty path, and nothing is written.
            connect(save, &QAction::triggered, this, [this, suggested] {
                const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Salva in PDF"), suggested,
                                                                  QStringLiteral("PDF (*.pdf)"));
                QString error;
                if (!path.isEmpty() && !scriviPdf(m_doc, path, &error))
                    MsgBox(error, vbOKOnly | vbExclamation);
            });
        }
        const ZoomAnteprima z = zoomAnteprima(o.zoom);
        m_zoom = z;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // An empty size moves the window without resizing it.
            const QRect r = rettangoloAnteprima(o.preview, screen->geometry(), screen->availableGeometry());
            if (r.width() > 0 && r.height() > 0)
                setGeometry(r);
            else
                move(r.topLeft());
        }
    }

    QPrintPreviewWidget* widget() const { return findChild<QPrintPreviewWidget*>(); }
    int pagine() const { return m_pagine; }

    void applicaZoom()
    {
        if (QPrintPreviewWidget* w = widget()) {
            if (m_zoom.modo == QPrintPreviewWidget::CustomZoom)
                w->setZoomFactor(m_zoom.fattore);
            else
                w->setZoomMode(m_zoom.modo);
        }
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        // The base class handles the event first, so the requested zoom is the last one applied.
        QPrintPreviewDialog::showEvent(e);
        applicaZoom();
    }

private:
    const Documento& m_doc;
    ZoomAnteprima m_zoom;
    int m_pagine = 0;
};

} // namespace

// Finds the task bar from the edge where the free area falls short of the screen, T being its
// thickness. The edges are tried in order and the first match wins. On a 1920x1080 screen with
// 1040 free rows at the top, lato is Basso and T is 1079 - 1039 = 40.
QRect rettangoloAnteprima(int preview, const QRect& schermo, const QRect& disponibile)
{
    const int W = schermo.width(), H = schermo.height();
    enum Lato { Nessuno, Basso, Destra, Alto, Sinistra } lato = Nessuno;
    int T = 0;
    if (disponibile.bottom() < schermo.bottom()) {
        lato = Basso;
        T = schermo.bottom() - disponibile.bottom();
    } else if (disponibile.right() < schermo.right()) {
        lato = Destra;
        T = schermo.right() - disponibile.right();
    } else if (disponibile.top() > schermo.top()) {
        lato = Alto;
        T = disponibile.top() - schermo.top();
    } else if (disponibile.left() > schermo.left()) {
        lato = Sinistra;
        T = disponibile.left() - schermo.left();
    }
    int left = 0, top = 0, width = 0, height = 0;
    switch (preview) {
    // Full screen less the task bar: 1919x1040 in the example above.
    case 0: width = W - 1; height = H;
        if (lato == Basso) height -= T;
        if (lato == Destra) width -= T;
        if (lato == Alto) { top = T; height -= T; }
        if (lato == Sinistra) { left = T; width -= T; }
        break;
    case 1: case 2: case 3:
        // Half-height bands at the top, middle and bottom. With the 40-pixel bar below, place 3
        // starts at 540 - 40 = 500 and keeps its height of 540.
        width = W - 1; height = H / 2; top = preview == 1 ? 0 : preview == 2 ? H / 4 : H / 2;
        if (lato == Destra) width -= T;
        if (lato == Sinistra) { left = T; width -= T; }
        if (preview == 1 && lato == Alto) top = T;
        if (preview == 3 && lato == Basso) top -= T;
        break;
    case 4: case 5: case 6:
        // Two thirds of the screen, centred across: 1920x1080 gives 1280x720 at left 320, with top
        // 0, 180 or 360 before the bar is allowed for.
        left = W / 6; width = 2 * W / 3; height = 2 * H / 3;
        top = preview == 4 ? 0 : preview == 5 ? H / 6 : H / 3;
        if (preview == 4 && lato == Alto) top = T;
        if (preview == 6 && lato == Basso) top -= T;
        break;
    // Width and height stay 0, so only the corner is given, moved past a bar at the top or left.
    case 7:
        if (lato == Alto) top = T;
        if (lato == Sinistra) left = T;
        break;
    default: break;
    }
    // Everything above is relative to the screen's corner; its origin is added here for screens
    // that do not start at 0,0.
    return QRect(schermo.left() + left, schermo.top() + top, width, height);
}

ZoomAnteprima zoomAnteprima(int zoom)
{
    switch (zoom) {
    case 0: return {QPrintPreviewWidget::CustomZoom, 1.0};
    case 1: return {QPrintPreviewWidget::FitToWidth, 1.0};
    case 2: return {QPrintPreviewWidget::FitInView, 1.0};
    default: break;
    }
    // Without this check -1 would reach the formula and give a factor of -0.5.
    if (zoom < 0)
        return {QPrintPreviewWidget::CustomZoom, 1.0};
    // 3 gives 0.5, 5 gives 1.0 and 7 gives 1.5.
    return {QPrintPreviewWidget::CustomZoom, ((zoom - 3) * 25 + 50) / 100.0};
}

QStringList stampantiInstallate()
{
    if (script().on)
        return script().stampanti;
    return QPrinterInfo::availablePrinterNames();
}

QString stampantePredefinita()
{
    if (script().on)
        return script().predefinita;
    return QPrinterInfo::defaultPrinterName();
}

std::optional<QString> dialogoStampante(QWidget* parent, const QString& titolo)
{
    if (script().on)
        return rispostaScript();
    // This printer only receives the choice; nothing is painted on it.
    QPrinter printer;
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(titolo);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return printer.printerName();
}

bool scriviPdf(const Documento& doc, const QString& path, QString* error)
{
    QPdfWriter writer(path);
    // Set before painting because millimetres are converted with the device's resolution: 600 /
    // 25.4 is about 23.6 pixels each.
    writer.setResolution(600);
    writer.setTitle(doc.layout().titolo);
    writer.setCreator(QStringLiteral("Vestra"));
    doc.impostaPagina(writer);
    if (doc.dipingi(writer) < 0) {
        if (error)
            *error = QStringLiteral("Impossibile scrivere %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

// error is written only when the outcome is Errore. A preview returns Eseguito whatever the user
// did in it.
Esito esegui(const Documento& doc, const Opzioni& o, QString* error)
{
    Script& s = script();
    const int copie = std::max(1, o.copie);
    if (o.tipo == QLatin1String("P")) {
        if (s.on) {
            const auto chosen = rispostaScript();
            if (!chosen)
                return Esito::Annullato;
            return stampaScript(doc, o.tipo, *chosen, copie, o.titolo, error) ? Esito::Eseguito : Esito::Errore;
        }
        QPrinter printer(QPrinter::HighResolution);
        doc.impostaPagina(printer);
        QPrintDialog dlg(&printer, o.parent);
        dlg.setWindowTitle(o.titolo);
        if (dlg.exec() != QDialog::Accepted)
            return Esito::Annullato;
        // The number of copies is the request's, as it always was.
        return stampa(doc, printer, copie, o.titolo, error) ? Esito::Eseguito : Esito::Errore;
    }
    if (o.tipo == QLatin1String("D")) {
        const QString name = o.stampante.trimmed().isEmpty() ? stampantePredefinita() : o.stampante.trimmed();
        // The match is exact, case included, so a name spelled differently is refused before any
        // job starts.
        if (name.isEmpty() || !stampantiInstallate().contains(name)) {
            if (error)
                *error = name.isEmpty() ? QStringLiteral("Nessuna stampante installata")
                                        : QStringLiteral("Stampante %1 non disponibile").arg(name);
            return Esito::Errore;
        }
        if (s.on)
            return stampaScript(doc, o.tipo, name, copie, o.titolo, error) ? Esito::Eseguito : Esito::Errore;
        QPrinter printer(QPrinter::HighResolution);
        // The printer is named first so that the page is set on the device that will print.
        printer.setPrinterName(name);
        doc.impostaPagina(printer);
        return stampa(doc, printer, copie, o.titolo, error) ? Esito::Eseguito : Esito::Errore;
    }

    // "V" and anything else: the preview window.
    QPrinter printer(QPrinter::HighResolution);
    doc.impostaPagina(printer);
    printer.setDocName(o.titolo);
    Anteprima dlg(doc, &printer, o);
    if (!s.on) {
        dlg.exec();
        return Esito::Eseguito;
    }
    // show() returns at once, unlike exec(), so the preview can be measured and closed without a
    // user.
    dlg.show();
    if (QPrintPreviewWidget* w = dlg.widget()) {
        // Builds the pages now, so that pageCount() below has them to count.
        w->updatePreview();
        dlg.applicaZoom();
        print_script::Lavoro job;
        job.tipo = QStringLiteral("V");
        job.titolo = dlg.windowTitle();
        job.geometria = dlg.geometry();
        job.zoom = {w->zoomMode(), w->zoomFactor()};
        job.pagine = w->pageCount();
        job.salvaPdf = dlg.findChild<QAction*>(QStringLiteral("actSalvaPdf")) != nullptr;
        s.lavori.push_back(job);
    }
    dlg.close();
    return Esito::Eseguito;
}

namespace print_script {
void enable(bool on) { script().on = on; }
bool enabled() { return script().on; }
void setCartella(const QString& folder) { script().cartella = folder; }
void setStampanti(const QStringList& printers, const QString& defaultPrinter)
{
    script().stampanti = printers;
    script().predefinita = defaultPrinter;
}
void pushRisposta(bool accetta, const QString& printer) { script().risposte.emplace_back(accetta, printer); }
void clear()
{
    // Mode, folder, printer list and counter are kept; only pending answers and recorded jobs go.
    Script& s = script();
    s.risposte.clear();
    s.lavori.clear();
}
// Refers to the live list: later jobs are added to it and clear() empties it.
const std::vector<Lavoro>& lavori() { return script().lavori; }
} // namespace print_script

} // namespace vestra::report
