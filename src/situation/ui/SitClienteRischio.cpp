// The situation window's risk panel and pie placement, the pie data file,
// the average-interest print and the mandates and products print.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Formati.h"
#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/ModuliStampa.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/ui/Applicativi.h"
#include "services/ui/Gstampe.h"
#include "situation/BuoniCattivi.h"
#include "situation/EsportaTorta.h"
#include "situation/InteressiMedi.h"
#include "situation/MandatiProdotti.h"
#include "situation/MovimentiSituazione.h"
#include "situation/ui/ContestiSessione.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/RipartizioneRischio.h"
#include "situation/ui/SitCliente.h"
#include "situation/ui/TortaCategorie.h"

namespace vestra {

// Builds the risk panel and the exit buttons and wires the four menu entries. pctTorta must
// already exist with its final height, because the foot position is read from it. Both panels'
// exits lead to chiudiPannelliRischio.
void SitCliente::creaRischio()
{
    pctRipRisc = new RipartizioneRischio(this);
    connect(pctRipRisc->Command1(), &QPushButton::clicked, this, &SitCliente::chiudiPannelliRischio);

    // The pie panel's exit lies at its foot.
    const int piede = pctTorta->height();
    // The panel grows by the same 360 twips the button is high, so the button covers nothing
    // already placed in it.
    pctTorta->setFixedHeight(piede + twipsToPx(360));
    cmdNtorta = new QPushButton(QStringLiteral("&USCITA"), pctTorta);
    cmdNtorta->setObjectName(QStringLiteral("cmdNtorta"));
    cmdNtorta->setAutoDefault(false);
    cmdNtorta->setGeometry(0, piede, pctTorta->width(), twipsToPx(360));
    connect(cmdNtorta, &QPushButton::clicked, this, &SitCliente::chiudiPannelliRischio);
    TrascinabileRischio(pctTorta, pctTorta);

    // The base panel's exit: pressing it already tells the header boxes
    // that the window is closing, so the box being left checks nothing.
    CmdRp = new QPushButton(QStringLiteral("&USCITA"), this);
    CmdRp->setObjectName(QStringLiteral("CmdRp"));
    // Enter in a header box moves on; it must never close the window.
    CmdRp->setAutoDefault(false);
    if (auto* radice = qobject_cast<QVBoxLayout*>(layout()))
        radice->addWidget(CmdRp, 0, Qt::AlignRight);
    connect(CmdRp, &QPushButton::pressed, this, [this] { mfSaltaControllo = true; });
    connect(CmdRp, &QPushButton::clicked, this, [this] {
        mfSaltaControllo = true;
        close();
    });

    // F2 is live only while the risk panel is shown: apriRischio and apriTorte enable it, and
    // every way of closing the panel disables it again.
    tastoF2Rischio_ = new QShortcut(QKeySequence(Qt::Key_F2), this);
    tastoF2Rischio_->setEnabled(false);
    connect(tastoF2Rischio_, &QShortcut::activated, this, [this] {
        pctRipRisc->hide();
        tastoF2Rischio_->setEnabled(false);
        // With the pies closed too nothing is left to exit from.
        if (!pctTorta->isVisible())
            abilitaBaseRischio(true);
    });

    connect(voce(QStringLiteral("Mu_ripRischio")), &QAction::triggered, this, &SitCliente::apriRischio);
    connect(voce(QStringLiteral("Mu_torta")), &QAction::triggered, this, &SitCliente::apriTorte);
    connect(voce(QStringLiteral("Mu_tortaXls")), &QAction::triggered, this, &SitCliente::EsportaTortaXls);
    connect(voce(QStringLiteral("Msc_IntMedi")), &QAction::triggered, this, &SitCliente::InteressiMedi);
    connect(voce(QStringLiteral("Msc_PrtManProd")), &QAction::triggered, this, &SitCliente::StampaMandatiProdotti);
}

// Switches the window's own controls off while a panel is open and back on afterwards. baseSpenta_
// holds exactly the controls this method switched off, so restoring cannot unlock one that was
// already disabled.
void SitCliente::abilitaBaseRischio(bool abilita)
{
    if (!abilita) {
        // A filled list means the base is already off, as when the pies open over the risk panel.
        // The first list stays the one to restore.
        if (!baseSpenta_.isEmpty())
            return;
        QList<QWidget*> base{Grid1, Combo1, Combo2, CheckClose, chkMarry, cmdSaldiIniOggi, CmdRp};
        for (int i = 1; i <= 11; ++i)
            base << Txt[size_t(i)];
        // Only what is enabled now: a box locked by the opener stays locked.
        for (QWidget* w : base)
            if (w && w->isEnabled()) {
                baseSpenta_ << w;
                w->setEnabled(false);
            }
        return;
    }
    // A control destroyed in the meantime reads as null through its QPointer and is skipped.
    for (const QPointer<QWidget>& w : std::as_const(baseSpenta_))
        if (w)
            w->setEnabled(true);
    baseSpenta_.clear();
}

// Closes both panels whichever exit was pressed. It may run with only one panel open, or none: an
// empty baseSpenta_ restores nothing.
void SitCliente::chiudiPannelliRischio()
{
    abilitaBaseRischio(true);
    pctTorta->hide();
    pctRipRisc->hide();
    tastoF2Rischio_->setEnabled(false);
}

// Runs the calculation on the view as shown, then reads the resulting distribution back and hands
// it to the panel. On an error, or when nothing could be read, mostra is not called and the panel
// keeps its earlier content.
void SitCliente::CalcolaRipartizioneRischio()
{
    ContestoBuoniCattivi c = contestoBuoniCattiviCorrente();
    // The team of the view shown, whatever the session's (cleared after
    // every valuation): its members' codes go with the figures.
    c.squadra = squadraMostrata();
    c.situazioneSquadra = mfSituazioneSquadra;
    c.cointestati = chkMarry->isChecked();
    c.dataSituazione = periodo_.dataA;
    c.dataInizio = periodo_.dataDa;
    // Movements count from the opening-balance day when there is one; a zero there means none, and
    // the period's first day is used.
    c.dataMovimenti = periodo_.dataSaldoIniziale ? periodo_.dataSaldoIniziale : periodo_.dataDa;
    c.dataVisita = mlDataVisita;
    const EsitoBuoniCattivi e = CalcolaBuoniCattivi(false, c, PannelloBuoniCattivi{});
    if (!e.ok()) {
        // An error that carries no message ends the calculation silently.
        if (!e.esito.messaggio.isEmpty())
            MsgBox(e.esito.testo(), vbExclamation);
        return;
    }
    const DatiRipartizioneRischio d = LeggiRipartizioneRischio();
    if (d.letta)
        pctRipRisc->mostra(d);
}

// The figures are worked out before the panel appears, so an error message comes up first. The
// base is switched off last.
void SitCliente::apriRischio()
{
    CalcolaRipartizioneRischio();
    pctRipRisc->move(RipartizioneRischio::posizioneCentrata(frameGeometry().size(), pctRipRisc->size()));
    pctRipRisc->raise();
    pctRipRisc->show();
    tastoF2Rischio_->setEnabled(true);
    abilitaBaseRischio(false);
}

// Shows the pies on the left to the placement given and the risk panel beside them. Here the base
// is off before the calculation runs. F2 then closes the risk panel alone, and the base stays off
// until the pies are closed too.
void SitCliente::apriTorte()
{
    // The button took its width when it was created, so it is fitted again to the panel's present
    // width.
    cmdNtorta->resize(pctTorta->width(), cmdNtorta->height());
    const auto [torta, rischio] = RipartizioneRischio::posizioniTorte(frameGeometry().size(), size(),
                                                                     pctTorta->size(), pctRipRisc->size());
    pctTorta->move(torta);
    pctTorta->raise();
    pctTorta->show();
    abilitaBaseRischio(false);
    CalcolaRipartizioneRischio();
    pctRipRisc->move(rischio);
    pctRipRisc->raise();
    pctRipRisc->show();
    tastoF2Rischio_->setEnabled(true);
}

// Collects the totals, the percentages and the grid rows as the window shows them, has
// EsportaTorta write the files, and opens the result. The net or gross choice is read once so that
// payments and transfers agree.
void SitCliente::EsportaTortaXls()
{
    const RiepilogoSituazione& r = calcolo_.riepilogo;
    const bool netto = sessione().vistaNetta();
    DatiTorta d;
    d.cliente = sessione().glCliCodice;
    d.nome = Txt[2]->text();
    for (const TotaleClasse& t : r.classi)
        d.saldo += t.saldo;
    d.versato = netto ? r.totVersNetto : r.totVersLordo;
    d.prelevato = r.totPrelievi;
    for (const SlotCategoria& s : calcolo_.griglia.categorie) {
        d.trasferitoP += netto ? s.trasfPNetto : s.trasfPLordo;
        d.trasferitoN += netto ? s.trasfNNetto : s.trasfNLordo;
        d.categorie << s.codice;
        // The index of the category just added, since one percentage is appended for each
        // category. Only indexes 0 to 29 have a label to read; the 31st category, index 30, gets
        // an empty text so both lists keep the same length.
        const int i = int(d.percentuali.size());
        d.percentuali << (i < 30 ? pctTorta->lbPerc(i)->text() : QString());
    }
    d.dataDa = periodo_.dataDa;
    d.dataA = periodo_.dataA;
    d.layout = modello_->layout().layout;
    d.colonneFisse = modello_->layout().colonneFisse;
    for (int i = 0; i < modello_->rowCount(); ++i)
        d.griglia.push_back(modello_->riga(i).celle);

    const EsitoTorta e = EsportaTorta(d, percorsi().gsCartellaWork);
    if (!e.esito.ok) {
        MsgBox(e.esito.testo(), vbExclamation);
        return;
    }
    ApriConApplicativo(QStringLiteral("Excel"), e.fileCsv, QStringList{e.fileXls});
}

// Prepares the average-interest data from the last valuation and opens the print. Without a
// valuation the class list stays empty.
void SitCliente::InteressiMedi()
{
    ContestoInteressiMedi c;
    if (calcolo_.valutata)
        c.classi = calcolo_.riepilogo.classi;
    c.codiceTesto = Txt[1]->text();
    c.nomeTesto = Txt[2]->text();
    c.dataDal = periodo_.dataDa;
    c.dataAl = periodo_.dataA;
    c.dataVisita = mlDataVisita;
    c.percTotale = calcolo_.riepilogo.totPercAss;
    c.tirTotale = calcolo_.riepilogo.totTir;
    // Converting 1.0 gives the multiplier itself: if it comes back as 2.0, the factor is 2.
    c.fattoreValuta = ConvertiValutaBase(1.0);
    c.tabMovimenti = sessione().gsTabMovLavoro.isEmpty() ? kTabMovCliente : sessione().gsTabMovLavoro;
    EsitoInteressiMedi e;
    {
        // The block ends the wait cursor before a message or the print window can open.
        BusyCursor attesa;
        e = PreparaInteressiMedi(c);
    }
    if (e.nessunaClasse)
        return;
    if (!e.esito.ok) {
        MsgBox(e.esito.messaggio, vbOKOnly);
        return;
    }
    // The layout name must be in the session before Gstampe is called, as it is not passed as an
    // argument.
    sessione().gsModuloStampa = LeggiModuloStampa(kModuloInterMed);
    Gstampe({}, this);
}

// Picks a report, fills the liquidation data for the client and prints. The session's layout name
// changes only after the data was filled without error.
void SitCliente::StampaMandatiProdotti()
{
    const QString cartella = percorsi().gsCartellaReport;
    const QString famiglia = FamigliaReportMandati(impostazioni().gsCodiceRete) + QStringLiteral(".vrpt");
    QString file;
    // When set, this function replaces the file dialog and gets the same folder and file pattern;
    // an empty answer counts as a cancel.
    if (scegliReportMandati) {
        file = scegliReportMandati(cartella, famiglia);
    } else {
        QFileDialog dlg(this, QStringLiteral("REPORT PER STAMPA MANDATI"), cartella);
        dlg.setFileMode(QFileDialog::ExistingFile);
        // The network's own report family comes first, so it is the filter in force when the
        // dialog opens.
        dlg.setNameFilters({QStringLiteral("File di stampa (%1)").arg(famiglia), QStringLiteral("File di stampa (*.vrpt)"),
                            QStringLiteral("Tutti i file (*.*)")});
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            file = dlg.selectedFiles().constFirst();
    }
    if (file.isEmpty())
        return;   // cancelled: nothing changes

    const QString report = QFileInfo(file).fileName();
    QString conto;
    // The account is asked for liquidation reports alone; for the others it stays empty, yet
    // RiempiLiquidazioni below runs for them too.
    if (ReportLiquidazione(report))
        conto = ContoLiquidazione(chiediContoMandati
                                      ? chiediContoMandati()
                                      : QInputDialog::getText(this, QStringLiteral("STAMPA MANDATI E PRODOTTI"),
                                                              QStringLiteral("Conto Corrente?")));
    const Esito e = RiempiLiquidazioni(Txt[2]->text().trimmed(), conto, sessione().glCliCodice);
    if (!e.ok) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    // The runner finds a layout by its name in the report folders.
    QString modulo = report;
    // Five characters are exactly the extension with its dot: "Elenco.vrpt" becomes "Elenco". A
    // name with another extension is passed on whole.
    if (modulo.endsWith(QLatin1String(".vrpt"), Qt::CaseInsensitive))
        modulo.chop(5);
    sessione().gsModuloStampa = modulo;
    Gstampe({}, this);
}

} // namespace vestra
