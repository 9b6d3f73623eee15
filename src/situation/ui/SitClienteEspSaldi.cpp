// The balances export of the client situation: its panel, the file choice,
// the settings, the average-yield step after a new client's valuation and
// the dispatch to the writer of the file's format.
#include "situation/ui/ContestiSessione.h"
#include "situation/ui/SitCliente.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "services/ui/SaldiInizialiUi.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "core/Impostazioni.h"
#include "core/db/Prodotti.h"
#include "platform/db/Database.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/ui/Applicativi.h"
#include "situation/EsportaSaldiCsv.h"
#include "situation/ui/PannelloEsportaSaldi.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace vestra {

// Has to run before the other methods here, which use pctExcel without a null check. The panel
// itself decides nothing: it sends the index of a pressed button to cmdExcel_Click, the index of a
// format option to optTipo_Click and the request for another file to lbTitxls_DblClick.
void SitCliente::creaEspSaldi()
{
    pctExcel = new PannelloEsportaSaldi(this);
    connect(pctExcel, &PannelloEsportaSaldi::premuto, this, &SitCliente::cmdExcel_Click);
    connect(pctExcel, &PannelloEsportaSaldi::tipoScelto, this, &SitCliente::optTipo_Click);
    connect(pctExcel, &PannelloEsportaSaldi::sceltaFile, this, &SitCliente::lbTitxls_DblClick);
    // A menu without this entry is accepted: only the menu's way to the panel stays unwired.
    if (QAction* a = voce(QStringLiteral("MuEspSaldi")))
        connect(a, &QAction::triggered, this, &SitCliente::MuEspSaldi_Click);
    // The base panel's button lives on the client row, which the client
    // entries build on demand: made here so that its click is wired. Enter
    // never presses it: an export is a click.
    auto* b = controlloCliente<QPushButton>("cmdEspSaldi");
    b->setText(QStringLiteral("&ESPORTA"));
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, &SitCliente::cmdEspSaldi_Click);
}

// Reads the settings; a setting out of its range is shown and stops the export.
bool SitCliente::NomeFileEspSaldi()
{
    const Percorsi& p = percorsi();
    // The vestra:: prefix is needed: inside this method the bare name finds the member itself,
    // which takes no arguments.
    const LetturaImpostazioniEspSaldi r =
        vestra::NomeFileEspSaldi(p.gsFileIni, sessione().glCliCodice, p.gsCartellaBase, p.gsCartellaTesti);
    // The values are taken over even when the reading reports an error, so the panel shows what
    // was read; the error only decides the message and the result.
    fileEspSaldi_ = r.imp;
    // The file line always shows the current name, whichever option is on.
    pctExcel->lbFilxls->setText(fileEspSaldi_.nomeFile());
    // Option 0 is the workbook and option 1 covers the other formats, the same numbering that
    // optTipo_Click receives.
    pctExcel->selezionaTipo(formatoEspSaldi(fileEspSaldi_.ext) == FormatoEspSaldi::Cartella ? 0 : 1);
    if (!r.esito.ok) {
        MsgBox(r.esito.testo());
        return false;
    }
    return true;
}

// Also called by cmdExcel_Click while the panel is already up, to read the settings again and
// refresh the file line; in that case the window's widgets are not collected a second time. An
// error in the settings has been shown by then, and the panel still opens.
void SitCliente::MuEspSaldi_Click()
{
    NomeFileEspSaldi();
    // Collecting again with the panel up would lose the list: the widgets are already disabled, so
    // none would be found, and closing the panel would leave them disabled.
    if (!pctExcel->isVisible()) {
        // A modal layer: the rest of the window waits while the panel is up.
        bloccatiEspSaldi_.clear();
        // Direct children are enough, since Qt disables what they contain along with them. A
        // widget that is already disabled stays off the list, so that closing the panel does not
        // enable something the window had turned off for its own reasons.
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != pctExcel && w->isEnabled() && !w->isWindow()) {
                w->setEnabled(false);
                bloccatiEspSaldi_ << w;
            }
    }
    // Centres the panel on the window: with a width of 1000 and a panel of 400 it starts at x =
    // 300.
    pctExcel->move((width() - pctExcel->width()) / 2, (height() - pctExcel->height()) / 2);
    pctExcel->show();
    pctExcel->raise();
    pctExcel->cmdExcel[1]->setFocus();
}

// Gives back exactly the widgets that MuEspSaldi_Click disabled; the pointers are guarded because
// a widget may be destroyed while the panel is up. Exports started without the panel end here too:
// the list is then empty and hiding a hidden panel does nothing.
void SitCliente::ChiudiPannelloExport()
{
    for (const QPointer<QWidget>& w : std::as_const(bloccatiEspSaldi_))
        if (w)
            w->setEnabled(true);
    bloccatiEspSaldi_.clear();
    pctExcel->hide();
}

// Replaces the extension alone and keeps folder and name: index 0 turns a chosen ods into xlsx,
// and another index gives csv. The setting is written at once, without waiting for an export.
void SitCliente::optTipo_Click(int indice)
{
    fileEspSaldi_.ext = indice == 0 ? QStringLiteral("xlsx") : QStringLiteral("csv");
    ScriviIni(percorsi().gsFileIni, QStringLiteral("ESPSALDI"), QStringLiteral("EXT"), fileEspSaldi_.ext);
    pctExcel->lbFilxls->setText(fileEspSaldi_.nomeFile());
}

void SitCliente::lbTitxls_DblClick()
{
    // The dialog does not ask about overwriting because nothing is written here: the choice only
    // names the file of a later export.
    const QString scelto = QFileDialog::getSaveFileName(
        this, QStringLiteral("FILE SU CUI ESPORTARE I SALDI"), fileEspSaldi_.nomeFile(),
        QStringLiteral("File di Excel (*.xlsx *.ods);;File di Testo (*.txt *.csv);;Tutti i files (*)"), nullptr,
        QFileDialog::DontConfirmOverwrite);
    sceltaFileEspSaldi(scelto);
}

// Kept apart from the dialog so that it works on a plain path. Folder, name and extension are
// replaced together, while the sheet and the columns read from the settings stay. The new
// extension is what the next export passes to EsportaSaldi as its format.
void SitCliente::sceltaFileEspSaldi(const QString& percorso)
{
    if (percorso.isEmpty())
        return;   // cancelled: nothing changes
    const FileSceltoEspSaldi f = DividiFileEspSaldi(percorso);
    fileEspSaldi_.cartella = f.cartella;
    fileEspSaldi_.file = f.file;
    fileEspSaldi_.ext = f.ext;
    ScriviFileEspSaldi(percorsi().gsFileIni, f);
    pctExcel->lbFilxls->setText(fileEspSaldi_.nomeFile());
}

// Serves the panel's buttons by index; case 3 is also run by dopoCalcoloEspSaldi, without a click,
// when the client has changed.
void SitCliente::cmdExcel_Click(int indice)
{
    switch (indice) {
    case 0:
        ChiudiPannelloExport();
        break;
    case 1:
        EsportaSaldi(fileEspSaldi_.ext);
        break;
    case 2:
        if (menuHooks().apriProdExpo) {
            menuHooks().apriProdExpo(this);
            // Reads the settings again once the hook returns, so that the panel shows their
            // present state.
            MuEspSaldi_Click();
        }
        break;
    case 3: {
        const ImpostazioniRendMedio rm = LeggiImpostazioniRendMedio(percorsi().gsFileIni);
        if (rm.file.trimmed().isEmpty()) {
            // After a new client's valuation a missing path is passed over.
            if (!mfRendMedioDaFare)
                MsgBox(QStringLiteral("Indicare il file Excel con il calcolo del Rendimento Medio"));
            // Cleared on this way out too, so the silence holds for the automatic run only: a
            // later click with the path still missing gets the message.
            mfRendMedioDaFare = false;
            return;
        }
        // Cleared before the checks that follow, so a failed automatic run is not repeated at each
        // valuation of the same client.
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
        // The row is judged completely before the column: first a wrong row value, then a row of
        // 0, which counts as not given, then a wrong value under another key, and last a column of
        // 0. The user gets one message at a time.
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
        // RDM is no file extension but a mark that EsportaSaldi recognises: it skips the check of
        // the export file's format and ends in EsportaRendimentoMedio.
        EsportaSaldi(QStringLiteral("RDM"));
        break;
    }
    default:
        break;
    }
}

// Exports without showing the panel. The settings must be read first, because EsportaSaldi takes
// the file name from the panel's file line, which is filled even while the panel is hidden.
void SitCliente::cmdEspSaldi_Click()
{
    if (!NomeFileEspSaldi())
        return;
    EsportaSaldi(fileEspSaldi_.ext);
}

// The common road of the three outputs: it checks the format, reads the aggregate, fills
// saldiProdotti_ and only then calls the writer, which takes the product balances from that
// member.
void SitCliente::EsportaSaldi(const QString& formato)
{
    if (pctExcel->lbFilxls->text().isEmpty())
        return;
    const bool rendimento = formato.toUpper() == QLatin1String("RDM");
    const FormatoEspSaldi f = formatoEspSaldi(formato);
    // The average yield works on the workbook named in its own settings, so the export file's name
    // and format are not checked for it.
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
            // Released before the message, so that the box is not shown under the busy cursor.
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
        o.figure = opzioniFigureCorrenti();
        // The window's own date and co-holder box replace those of the current options, so these
        // lines must follow the assignment of the whole structure.
        o.figure.dataA = periodo_.dataA;
        o.figure.cointestati = chkMarry->isChecked();
        saldiProdotti_ = PreparaSaldiProdotti(righe, o);
    } catch (const ErroreDati& e) {
        // When the preparation throws, saldiProdotti_ still holds the balances of an earlier
        // export; returning here keeps them from reaching a writer.
        attesa.release();
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    attesa.release();
    if (rendimento)
        EsportaRendimentoMedio();
    else if (f == FormatoEspSaldi::Cartella)
        EsportaSaldiXls();
    else if (f == FormatoEspSaldi::Csv)
        EsportaSaldiCsv(righe);
}

// Gathers everything in memory and writes the file last, so a read error leaves an existing file
// as it was.
void SitCliente::EsportaSaldiCsv(const std::vector<RigaAggregatoSaldi>& righe)
{
    BusyCursor attesa;
    const QString file = pctExcel->lbFilxls->text();
    const QString ini = percorsi().gsFileIni;
    const int cliente = sessione().glCliCodice;
    QByteArray dati;
    try {
        DatiSaldiCsv d;
        d.cliente = cliente;
        d.nome = Txt[2]->text();
        d.cointestatari = CointestatariCsv(cliente);
        d.interventi = InterventiCsv(cliente);
        OpzioniTotaliSaldi ot;
        ot.saldi = opzioniSaldiInizialiCorrenti();
        // The view's own co-holder, whatever the session's (cleared after
        // every valuation): his team rule chooses the mandates summed, as
        // the situation's copy chose them.
        ot.saldi.squadra = cointestatarioVista();
        ot.dataA = periodo_.dataA;
        ot.cointestati = chkMarry->isChecked();
        ot.mostraChiusi = CheckClose->isChecked();
        ot.lordo = sessione().gsNettoLordo != QLatin1String("N");
        ot.indici = OpzioniIndici::daGlobali();
        ot.saldoSituazione = calcolo_.valutazione.saldoClassi;
        // Turns a failed total into an ErroreDati, so that it ends in the same catch as the read
        // errors instead of leaving a gap in the text.
        auto totali = [&](int giorno) {
            TotaliSaldi t = TotaliSaldiAllaData(giorno, ot);
            if (!t.esito.ok)
                throw ErroreDati(t.esito.testo());
            return t.testo;
        };
        d.totali = totali(2);
        // Each date of the setting is appended to the same text: one whose testo is T adds "; ;T:
        // " and then its totals.
        for (const DataEspSaldi& g : DateEspSaldi(LeggiIni(ini, QStringLiteral("PARAMETRI"),
                                                           QStringLiteral("EspSaldiDate"))))
            d.totali += QStringLiteral("; ;") + g.testo + QStringLiteral(": ") + totali(g.giorno);
        d.dataInizio = periodo_.dataDa;
        d.dataSituazione = periodo_.dataA;
        d.righe = RighePosizioneCsv();
        AggiungiRateCsv(d.righe, espSaldi_.prodotti, saldiRecenti_);
        d.aggregato = righe;
        d.saldi = saldiProdotti_;
        // Summed from the same balances handed over in d.saldi, so the total agrees with the
        // products listed.
        for (const SaldoProdotto& p : saldiProdotti_.prodotti)
            d.totaleSaldo += p.saldo;
        d.annoCorrente = oggi().year();
        // The yearly returns of the categories the situation shows.
        const CategorieEspCsv categorie = LeggiCategorieEspCsv();
        d.rigaInizioCategorie = categorie.rigaInizio;
        QStringList mostrate;
        QSqlQuery q = db().query(QStringLiteral("SELECT DISTINCT FinCategoria FROM MovimentiFinti"));
        while (q.next())
            mostrate << q.value(0).toString().trimmed();
        OpzioniCategoria oc;
        oc.cliente = cliente;
        oc.cointestazioni = sessione().gfCointestazioni;
        oc.tabMovimenti = percorsi().gsTabMovimenti;
        oc.primoMovimento = mdtPrimoMovimento;
        // A valuation date of 0 means none, and the situation's date takes its place.
        oc.limite = periodo_.dataValutazione ? periodo_.dataValutazione : periodo_.dataA;
        oc.netto = !ot.lordo;
        oc.mandatiChiusi = impostazioni().gyMandatiChiusi != 0;
        oc.percAssInvestito = impostazioni().gsPercAss == QLatin1String("I");
        oc.versTrasf = impostazioni().gyVersTrasf != 0;
        oc.indici = ot.indici;
        for (const QString& codice : categorie.codici) {
            CategoriaCsv c;
            c.codice = codice;
            c.mostrata = mostrate.contains(codice.trimmed(), Qt::CaseInsensitive);
            // A category the situation does not show is still added, with no yearly figures, so
            // the list keeps the order and length of the settings. A shown one gets a value for
            // each year from 1990 to the current one: 35 of them in 2024.
            if (c.mostrata)
                for (int a = 1990; a <= d.annoCorrente; ++a)
                    c.anni << PercentualeCategoria(codice, int(dayNumber(QDate(a, 1, 1))),
                                                   int(dayNumber(QDate(a, 12, 31))), oc);
            d.categorie.push_back(c);
        }
        OpzioniFigure figure = opzioniFigureCorrenti();
        figure.dataA = periodo_.dataA;
        figure.cointestati = chkMarry->isChecked();
        figure.dataPrimoMovimento = mdtPrimoMovimento;
        const int dataDa = periodo_.dataDa, dataA = periodo_.dataA;
        const bool chiusi = CheckClose->isChecked();
        const QString formato = impostazioni().gsFormatoImporti;
        d.descrizione = [](const QString& p) { return DescrizioneProdotto(p); };
        // These functions hold references to locals of this block, so d must not be used after it;
        // ComponiSaldiCsv therefore runs inside the try.
        d.indici = [&](const QString& p) { return IndiciInizioFine(p, dataDa, dataA, ot.indici, formato); };
        d.blocchi = [&](const QString& p) { return BlocchiMandatiProdotto(p, dataA, chiusi, figure); };
        OpzioniSettimane os;
        os.cliente = cliente;
        os.cointestati = chkMarry->isChecked();
        os.tabMovimenti = percorsi().gsTabMovimenti;
        os.dataInizio = dataDa;
        os.dataSituazione = dataA;
        os.lordo = ot.lordo;
        os.saldoIniOggi = sessione().gySaldoIniOggi;
        os.indici = ot.indici;
        // The fund-house block, when the settings name its reference product.
        const QString riferimento = LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("PELLARO")).trimmed();
        if (!riferimento.isEmpty()) {
            const QString inizio = LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("PELLAROD"));
            const std::optional<int> primo = PrimoGiornoCasaFondi(inizio);
            // A date that cannot be read stops the whole export with a message rather than
            // dropping the block silently.
            if (!primo)
                throw ErroreDati(QStringLiteral("Il parametro PELLAROD (") + inizio.trimmed()
                                 + QStringLiteral(") deve essere una data gg/mm/aaaa"));
            OpzioniCasaFondi of;
            of.cliente = cliente;
            of.tabMovimenti = percorsi().gsTabMovimenti;
            of.riferimento = riferimento;
            of.primoGiorno = *primo;
            of.indici = ot.indici;
            d.casaFondi = true;
            d.righeCasaFondi = SerieCasaFondi(of);
        }
        d.settimane = SerieSettimanale(os);
        dati = ComponiSaldiCsv(d);
    } catch (const ErroreDati& e) {
        attesa.release();
        MsgBox(e.testo(), vbExclamation);
        ChiudiPannelloExport();
        return;
    }
    const Esito scritto = ScriviFileSaldiCsv(file, dati);
    attesa.release();
    if (!scritto.ok) {
        MsgBox(scritto.testo());
        ChiudiPannelloExport();
        return;
    }
    // The spreadsheet opens the export with the user's workbook and the
    // fund-house file of the settings, each as its own argument.
    QStringList altri;
    // A blank setting is skipped, so the spreadsheet gets from none to two further files.
    for (const char* chiave : {"EspSaldXls", "PELLAROFILE"}) {
        const QString f = LeggiIni(ini, QStringLiteral("PARAMETRI"), QString::fromLatin1(chiave)).trimmed();
        if (!f.isEmpty())
            altri << f;
    }
    ApriConApplicativo(QStringLiteral("Excel"), file, altri);
    ChiudiPannelloExport();
}

// Compares the client just valued with the one before. With valuations of 12, 12 and 30 in turn,
// the first only records 12, the second changes nothing and the third asks for the average yield.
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
    // Where the export is not offered the request stays pending; otherwise case 3 clears it
    // whatever its outcome.
    if (mfRendMedioDaFare && offreEspSaldi_)
        cmdExcel_Click(3);
}

} // namespace vestra
