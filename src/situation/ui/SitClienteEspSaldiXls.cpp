// The two workbook writers of the balances export: the export workbook,
// filled then opened in the spreadsheet program, and the average-yield
// workbook, whose two results become the client's whole-portfolio limits.
#include "situation/ui/SitCliente.h"

#include <QLabel>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/db/Prodotti.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "services/ui/Applicativi.h"
#include "situation/EsportaSaldiXls.h"
#include "situation/FoglioSaldi.h"
#include "situation/RendimentoMedio.h"
#include "situation/ui/PannelloEsportaSaldi.h"

namespace vestra {

namespace {

std::vector<RigaFoglioSaldi> xlsRighe(const QVector<QString>& prodotti, const SaldiProdotti& saldi)
{
    return RigheFoglioSaldi(prodotti, saldi, [](const QString& p) { return DescrizioneProdotto(p); });
}

QString xlsNomeCliente()
{
    QString nome = sessione().gCliente.CliRagsoc;
    while (nome.endsWith(QLatin1Char(' ')))
        nome.chop(1);
    return nome;
}

} // namespace

void SitCliente::EsportaSaldiXls()
{
    BusyCursor attesa;
    IngressoSaldiXls in;
    in.file = pctExcel->lbFilxls->text().trimmed();
    in.cartella = fileEspSaldi_.cartella;
    in.foglio = fileEspSaldi_.foglio;
    in.colonne = fileEspSaldi_.colonne;
    in.nomeCliente = xlsNomeCliente();
    Esito e;
    try {
        in.righe = xlsRighe(espSaldi_.prodotti, saldiProdotti_);
        e = vestra::EsportaSaldiXls(in);
    } catch (const ErroreDati& errore) {
        e = Esito::fallito(errore.testo());
    }
    attesa.release();
    if (!e.ok) {
        // Nothing was written: nothing is opened.
        MsgBox(e.testo());
        ChiudiPannelloExport();
        return;
    }
    ApriConApplicativo(QStringLiteral("Excel"), in.file, QString());
    ChiudiPannelloExport();
}

void SitCliente::EsportaRendimentoMedio()
{
    BusyCursor attesa;
    const Percorsi& p = percorsi();
    const ImpostazioniRendMedio rm = LeggiImpostazioniRendMedio(p.gsFileIni);
    // The columns and the balances sheet are read now: the step also runs
    // after a client typed in, before the export panel was ever opened.
    const ImpostazioniFileEspSaldi imp =
        vestra::NomeFileEspSaldi(p.gsFileIni, sessione().glCliCodice, p.gsCartellaBase, p.gsCartellaTesti).imp;
    IngressoRendimentoMedio in;
    in.file = rm.file.trimmed();
    in.foglioSaldi = imp.foglio;
    in.foglioRisultati = rm.foglio;
    in.riga = rm.riga;
    in.colonna = rm.colonna;
    in.colonne = imp.colonne;
    in.nomeCliente = xlsNomeCliente();
    try {
        in.righe = xlsRighe(espSaldi_.prodotti, saldiProdotti_);
        const EsitoRendimentoMedio r = CalcolaRendimentoMedio(in);
        if (!r.esito.ok) {
            // A result that is no number leaves the stored limits as they are.
            attesa.release();
            MsgBox(r.esito.testo());
            ChiudiPannelloExport();
            return;
        }
        SalvaRendimentoMedio(sessione().glCliCodice, r.rendimento, r.varianza);
    } catch (const ErroreDati& errore) {
        attesa.release();
        MsgBox(errore.testo(), vbExclamation);
    }
    ChiudiPannelloExport();
}

} // namespace vestra
