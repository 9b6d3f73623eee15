// The situation window's files: the grid export for the spreadsheet, the
// memo panel and its memo file, the client workbook.
#include "situation/ui/SitCliente.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/Applicativi.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/PannelloMemo.h"

namespace vestra {

namespace {

// A twip is 1/1440 of an inch, so at 96 pixels to the inch a pixel is 15 twips: a column of 100
// pixels is stored as 1500.
constexpr int kFogliTwipsPerPixel = 15;

int fogliCodiceAllineamento(Allineamento a)
{
    switch (a) {
    case Allineamento::Sinistra:
        return 1;   // left, centred vertically
    case Allineamento::Centro:
        return 4;
    default:
        return 7;   // right, centred vertically
    }
}

// Keeps the third state apart: a partly checked box gives 2, not 1, so the memo can tell it from a
// checked one.
int fogliStatoCasella(const QCheckBox* c)
{
    switch (c->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

} // namespace

// Entries missing from the menu are skipped. The index is captured by value because the click
// comes long after the loop has ended.
void SitCliente::creaFogli()
{
    for (int i = 0; i < 2; ++i)
        if (QAction* a = voce(QStringLiteral("Msc_ExpExl_%1").arg(i)))
            connect(a, &QAction::triggered, this, [this, i] { Msc_ExpExl_Click(i); });
    if (QAction* a = voce(QStringLiteral("MuSchXls")))
        connect(a, &QAction::triggered, this, &SitCliente::MuSchXls_Click);
    if (QAction* a = voce(QStringLiteral("Msc_Memo")))
        connect(a, &QAction::triggered, this, &SitCliente::mostraMemo);
}

// Takes a copy of the grid as displayed, for both the export and the memo. Row 0 holds the column
// titles, so a model of 10 rows gives 11; the widths come from the view and follow any resizing by
// the user.
GrigliaMostrata SitCliente::grigliaMostrata() const
{
    GrigliaMostrata g;
    const LayoutGriglia& l = modello_->layout();
    g.colonne = modello_->columnCount();
    g.righeFisse = 1;
    // Never more fixed columns than columns: a layout asking for 2 on a grid of 1 gives 1, and an
    // empty grid gives 0.
    g.colonneFisse = g.colonne > 0 ? std::min(l.colonneFisse, g.colonne) : 0;
    QStringList titoli;
    for (int c = 0; c < g.colonne; ++c) {
        titoli << modello_->headerData(c, Qt::Horizontal).toString();
        g.larghezze.push_back(Grid1->columnWidth(c) * kFogliTwipsPerPixel);
        // Relies on the layout describing at least as many columns as the model counts.
        g.allineamenti.push_back(fogliCodiceAllineamento(l.colonne[size_t(c)].allineamento));
    }
    g.righe.push_back(titoli);
    for (int r = 0; r < modello_->rowCount(); ++r) {
        QStringList celle;
        for (int c = 0; c < g.colonne; ++c)
            celle << modello_->data(modello_->index(r, c)).toString();
        g.righe.push_back(celle);
    }
    return g;
}

// Index 0 exports the grid as shown, another index the rows of the export model, for which only
// rows and column count are filled in. Both end in the same temporary file, named after the
// client.
void SitCliente::Msc_ExpExl_Click(int indice)
{
    GrigliaMostrata g;
    int primaRiga = 0;
    if (indice == 0) {
        g = grigliaMostrata();
    } else {
        g.righe = modelloXls_->righe();
        g.colonne = modelloXls_->columnCount();
        primaRiga = 1;
    }
    const QString percorso =
        QDir(percorsi().gsCartellaTemp).filePath(NomeEsportaSituazione(sessione().glCliCodice));
    const QByteArray contenuto = ContenutoEsportaSituazione(g, primaRiga);
    // The content is built once before the loop, so each retry writes the same bytes. Giving up
    // returns without starting the spreadsheet.
    for (;;) {
        bool scritto = false;
        {
            // The inner block ends the busy cursor before the retry question appears.
            BusyCursor attesa;
            scritto = ScriviFileSituazione(percorso, contenuto);
        }
        if (scritto)
            break;
        // Never hand the spreadsheet a file that holds an older export.
        const QString testo = QStringLiteral("Il foglio Excel ") + QLatin1Char('\n') + percorso + QLatin1Char('\n')
                              + QStringLiteral("è già aperto");
        if (MsgBox(testo, vbRetryCancel + vbCritical, QStringLiteral("EXCEL IN ESECUZIONE")) != vbRetry)
            return;
    }
    ApriConApplicativo(QStringLiteral("Excel"), percorso, QString());
}

void SitCliente::mostraMemo()
{
    // Made when first asked for: the header's key handling links its box
    // when the panel shows.
    if (!pctMemo) {
        pctMemo = new PannelloMemo(this);
        connect(pctMemo, &PannelloMemo::premuto, this, &SitCliente::cmdMemo_Click);
    }
    Grid1->setEnabled(false);
    // Grid and menu stay disabled until cmdMemo_Click enables them again, whichever button closes
    // the panel.
    menuBar_->setEnabled(false);
    pctMemo->Text1->setText(QStringLiteral(" "));
    // Centred, but never beyond the top left corner: a panel of 400 in a window of 300 would start
    // at -50 and is put at 0.
    pctMemo->move(std::max(0, (width() - pctMemo->width()) / 2), std::max(0, (height() - pctMemo->height()) / 2));
    pctMemo->show();
    pctMemo->raise();
    pctMemo->Text1->setFocus();
}

// Index 0 stores the memo before the panel is hidden; the other buttons only close it. The panel
// also closes when storing fails, after MemorizzaSituazione has shown why.
void SitCliente::cmdMemo_Click(int indice)
{
    if (indice == 0)
        MemorizzaSituazione();
    Grid1->setEnabled(true);
    menuBar_->setEnabled(true);
    if (pctMemo)
        pctMemo->hide();
}

void SitCliente::MemorizzaSituazione()
{
    DatiMemoSituazione d;
    d.titolo = windowTitle();
    // The boxes count from 1 to 11 and keep their numbers in campi, whose element 0 is not set
    // here; a box that does not exist is stored as empty text.
    for (int i = 1; i <= 11; ++i)
        d.campi[size_t(i)] = Txt[size_t(i)] ? Txt[size_t(i)]->text() : QString();
    d.cointestati = fogliStatoCasella(chkMarry);
    d.chiusi = fogliStatoCasella(CheckClose);
    d.lordoNetto = Combo1->currentText();
    d.griglia = grigliaMostrata();
    // Without a date in the window's period, the session's date is used.
    const int dataA = periodo_.dataA ? periodo_.dataA : sessione().glDataA;
    RisultatoMemo r;
    {
        BusyCursor attesa;
        r = ScriviMemoSituazione(percorsi().gsCartellaLavoro, sessione().glCliCodice, dataA,
                                 pctMemo ? pctMemo->Text1->text() : QString(), d);
    }
    // Success is silent; each failure has its own message. There is no default, so a new outcome
    // needs a case here or it passes without a word.
    switch (r.esito) {
    case EsitoMemo::Scritto:
        break;
    case EsitoMemo::NessunMandato:
        MsgBox(QStringLiteral("NESSUN MANDATO DA MEMORIZZARE"), vbOKOnly);
        break;
    case EsitoMemo::NomeNonValido:
        MsgBox(QStringLiteral("Il nome del file può contenere solo lettere, cifre, \"-\" e \"_\""), vbOKOnly);
        break;
    case EsitoMemo::NonScrivibile:
        MsgBox(QStringLiteral("Impossibile scrivere il file ") + r.percorso + QLatin1Char('\n') + r.errore, vbOKOnly);
        break;
    }
}

void SitCliente::MuSchXls_Click()
{
    FoglioExcelCliente(QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
}

} // namespace vestra
