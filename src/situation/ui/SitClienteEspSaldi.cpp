// The balances export of the client situation: its panel, the file choice,
// the settings, the average-yield step after a new client's valuation and
// the dispatch to the writer of the file's format.
#include "situation/ui/SitCliente.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "situation/ui/PannelloEsportaSaldi.h"

namespace vestra {

void SitCliente::creaEspSaldi()
{
    pctExcel = new PannelloEsportaSaldi(this);
    connect(pctExcel, &PannelloEsportaSaldi::premuto, this, &SitCliente::cmdExcel_Click);
    connect(pctExcel, &PannelloEsportaSaldi::tipoScelto, this, &SitCliente::optTipo_Click);
    connect(pctExcel, &PannelloEsportaSaldi::sceltaFile, this, &SitCliente::lbTitxls_DblClick);
    if (QAction* a = voce(QStringLiteral("MuEspSaldi")))
        connect(a, &QAction::triggered, this, &SitCliente::MuEspSaldi_Click);
    if (auto* b = findChild<QPushButton*>(QStringLiteral("cmdEspSaldi")))
        connect(b, &QPushButton::clicked, this, &SitCliente::cmdEspSaldi_Click);
}

// Reads the settings; a setting out of its range is shown and stops the export.
bool SitCliente::NomeFileEspSaldi()
{
    const Percorsi& p = percorsi();
    const LetturaImpostazioniEspSaldi r =
        vestra::NomeFileEspSaldi(p.gsFileIni, sessione().glCliCodice, p.gsCartellaBase, p.gsCartellaTesti);
    espSaldi_ = r.imp;
    // The file line always shows the current name, whichever option is on.
    pctExcel->lbFilxls->setText(espSaldi_.nomeFile());
    pctExcel->selezionaTipo(formatoEspSaldi(espSaldi_.ext) == FormatoEspSaldi::Cartella ? 0 : 1);
    if (!r.esito.ok) {
        MsgBox(r.esito.testo());
        return false;
    }
    return true;
}

void SitCliente::MuEspSaldi_Click()
{
    NomeFileEspSaldi();
    if (!pctExcel->isVisible()) {
        // A modal layer: the rest of the window waits while the panel is up.
        bloccatiEspSaldi_.clear();
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != pctExcel && w->isEnabled() && !w->isWindow()) {
                w->setEnabled(false);
                bloccatiEspSaldi_ << w;
            }
    }
    pctExcel->move((width() - pctExcel->width()) / 2, (height() - pctExcel->height()) / 2);
    pctExcel->show();
    pctExcel->raise();
    pctExcel->cmdExcel[1]->setFocus();
}

void SitCliente::ChiudiPannelloExport()
{
    for (const QPointer<QWidget>& w : std::as_const(bloccatiEspSaldi_))
        if (w)
            w->setEnabled(true);
    bloccatiEspSaldi_.clear();
    pctExcel->hide();
}

void SitCliente::optTipo_Click(int indice)
{
    espSaldi_.ext = indice == 0 ? QStringLiteral("xlsx") : QStringLiteral("csv");
    ScriviIni(percorsi().gsFileIni, QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), espSaldi_.ext);
    pctExcel->lbFilxls->setText(espSaldi_.nomeFile());
}

void SitCliente::lbTitxls_DblClick()
{
    const QString scelto = QFileDialog::getSaveFileName(
        this, QStringLiteral("FILE SU CUI ESPORTARE I SALDI"), espSaldi_.nomeFile(),
        QStringLiteral("File di Excel (*.xlsx *.ods);;File di Testo (*.txt *.csv);;Tutti i files (*)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    sceltaFileEspSaldi(scelto);
}

void SitCliente::sceltaFileEspSaldi(const QString& percorso)
{
    if (percorso.isEmpty())
        return;   // cancelled: nothing changes
    const FileSceltoEspSaldi f = DividiFileEspSaldi(percorso);
    espSaldi_.cartella = f.cartella;
    espSaldi_.file = f.file;
    espSaldi_.ext = f.ext;
    ScriviFileEspSaldi(percorsi().gsFileIni, f);
    pctExcel->lbFilxls->setText(espSaldi_.nomeFile());
}

void SitCliente::cmdExcel_Click(int indice)
{
    switch (indice) {
    case 0:
        ChiudiPannelloExport();
        break;
    case 1:
        EsportaSaldi(espSaldi_.ext);
        break;
    case 2:
        if (menuHooks().apriProdExpo) {
            menuHooks().apriProdExpo(this);
            MuEspSaldi_Click();
        }
        break;
    case 3: {
        const ImpostazioniRendMedio rm = LeggiImpostazioniRendMedio(percorsi().gsFileIni);
        if (rm.file.trimmed().isEmpty()) {
            // After a new client's valuation a missing path is passed over.
            if (!mfRendMedioDaFare)
                MsgBox(QStringLiteral("Indicare il file Excel con il calcolo del Rendimento Medio"));
            mfRendMedioDaFare = false;
            return;
        }
        mfRendMedioDaFare = false;
        if (!EsisteFile(rm.file)) {
            MsgBox(QStringLiteral("Il file Excel con il calcolo del Rendimento Medio\n") + rm.file
                   + QStringLiteral("\nnon eiste"));
            return;
        }
        const auto chiaveErrata = [](const QString& chiave) {
            MsgBox(QStringLiteral("Il parametro ") + chiave
                   + QStringLiteral(" deve essere un numero intero da 1 a 32767"));
        };
        if (rm.chiaveErrata == QLatin1String("EspSaldRmY"))
            return chiaveErrata(rm.chiaveErrata);
        if (rm.riga == 0) {
            MsgBox(QStringLiteral("Indicare la riga del foglio Excel con il calcolo del Rendimento Medio"));
            return;
        }
        if (!rm.chiaveErrata.isEmpty())
            return chiaveErrata(rm.chiaveErrata);
        if (rm.colonna == 0) {
            MsgBox(QStringLiteral("Indicare la colonna del foglio Excel con il calcolo del Rendimento Medio"));
            return;
        }
        EsportaSaldi(QStringLiteral("RDM"));
        break;
    }
    default:
        break;
    }
}

void SitCliente::cmdEspSaldi_Click()
{
    if (!NomeFileEspSaldi())
        return;
    EsportaSaldi(espSaldi_.ext);
}

void SitCliente::EsportaSaldi(const QString& formato)
{
    if (pctExcel->lbFilxls->text().isEmpty())
        return;
    const bool rendimento = formato.toUpper() == QLatin1String("RDM");
    const FormatoEspSaldi f = formatoEspSaldi(formato);
    if (!rendimento) {
        const QString errore = messaggioFormatoEspSaldi(pctExcel->lbFilxls->text(), f);
        if (!errore.isEmpty()) {
            MsgBox(errore);
            return;
        }
    }
    BusyCursor attesa;
    std::vector<RigaAggregatoSaldi> righe;
    try {
        righe = AggregatoSaldi(sessione().gsNettoLordo != QLatin1String("N"));
        if (righe.empty()) {
            attesa.release();
            MsgBox(QStringLiteral("NESSUN SALDO DA ESPORTARE"));
            ChiudiPannelloExport();
            return;
        }
        OpzioniSaldiProdotti o;
        o.dataInizio = periodo_.dataDa;
        o.dataSituazione = periodo_.dataA;
        o.dataPrimoMovimento = mdtPrimoMovimento;
        o.indici = OpzioniIndici::daGlobali();
        o.figure = OpzioniFigure::daGlobali();
        o.figure.dataA = periodo_.dataA;
        o.figure.cointestati = chkMarry->isChecked();
        saldiProdotti_ = PreparaSaldiProdotti(righe, o);
    } catch (const ErroreDati& e) {
        attesa.release();
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    // The writers of the formats follow the lists.
}

void SitCliente::dopoCalcoloEspSaldi()
{
    if (!calcolo_.valutata)
        return;
    // A valuation of another client than the last one valued: the user typed
    // a new client in, and the average yield is to be brought up to date once.
    const int cliente = sessione().glCliCodice;
    if (clienteRendMedio_ != 0 && cliente != clienteRendMedio_)
        mfRendMedioDaFare = true;
    clienteRendMedio_ = cliente;
    if (mfRendMedioDaFare && offreEspSaldi_)
        cmdExcel_Click(3);
}

} // namespace vestra
