// The situation window's good/bad side: the classification, the movements
// by good/bad class and the category summary run after a print with the
// window's state, the visit recorded from a print, and the "Stampa
// Buoni/Cattivi" item that opens the print panel in its good/bad form.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/lookups/ErroreDati.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "situation/BuoniCattivi.h"
#include "situation/MovimentiBC.h"
#include "situation/TotaliCategoria.h"
#include "situation/TotaliPiede.h"
#include "situation/VisitaSituazione.h"
#include "situation/ui/ContestiSessione.h"
#include "situation/ui/PannelloStampe.h"
#include "situation/ui/SitCliente.h"
#include "situation/ui/StampeBuoniCattivi.h"

namespace vestra {

// The team number is read back from the text of the lbTeam label, which CaricaCointestatari fills
// for a client with a team and otherwise clears. While a whole team is on show that method returns
// early, so the label still gives that team's number. The label is looked up by object name, and 0
// is returned when it does not exist.
int SitCliente::squadraMostrata() const
{
    const auto* l = findChild<QLabel*>(QStringLiteral("lbTeam"));
    return l ? int(ValoreNumerico(l->text().trimmed())) : 0;
}

// Fills the hooks the print code calls when they are set. The menu must already be built, because
// voce() has to find the item connected below.
void SitCliente::creaBuoniCattivi()
{
    calcolaBuoniCattivi = [this](bool stampa) { eseguiBuoniCattivi(stampa); };
    calcolaMovMovBC = [this](int dataDa, int dataA) { eseguiMovMovBC(dataDa, dataA); };
    stampaTotaliPiede = [this] { eseguiTotaliPiede(); };
    registraVisita = [this] { RegistraVisita(); };
    connect(voce(QStringLiteral("Msc_PrtBuoniCattivi")), &QAction::triggered, this,
            [this] { apriPannelloBuoniCattivi(); });
}

// Collects the header and the print panel into two plain structures, runs the classification, then
// carries its decisions back to the panel. With stampa false it only computes.
void SitCliente::eseguiBuoniCattivi(bool stampa)
{
    PannelloStampe& p = *pctStampe;
    ContestoBuoniCattivi c = contestoBuoniCattiviCorrente();
    c.cliente = int(ValoreNumerico(Txt[1]->text()));
    c.squadra = squadraMostrata();
    c.situazioneSquadra = mfSituazioneSquadra;
    c.cointestati = chkMarry->isChecked();
    c.modoVisita = modoVisita();
    c.dataSituazione = periodo_.dataA;
    c.dataInizio = periodo_.dataDa;
    c.dataMovimenti = periodo_.dataSaldoIniziale;
    c.dataVisita = DataVisitaDaTesti(Txt[9]->text(), Txt[10]->text(), Txt[11]->text());
    // Each client classified (a team's members one by one) gets the visit
    // typed in the header.
    c.registraVisita = [this](int cliente) {
        // RegistraVisita takes no client argument, so the session's client is switched to the
        // classified one for the call and then put back, leaving the session on the client it had.
        Sessione& s = sessione();
        const int mostrato = s.glCliCodice;
        s.glCliCodice = cliente;
        RegistraVisita();
        s.glCliCodice = mostrato;
    };

    // Both helpers take an index into the panel's Btxt boxes; importo turns the text into a
    // number.
    auto importo = [&p](int i) { return ValoreNumerico(p.Btxt[size_t(i)]->text()); };
    auto testo = [&p](int i) { return p.Btxt[size_t(i)]->text(); };
    PannelloBuoniCattivi b;
    b.titoloScadenza1 = testo(0);
    b.titoloScadenza2 = testo(1);
    // The maturity total comes from the window's own field, while the other amounts are parsed
    // from boxes 5, 8, 19 and 22.
    b.totaleAScadenza = mdTotaleAScadenza;
    b.titoloDescrittivo1 = testo(3);
    b.titoloDescrittivo2 = testo(4);
    b.importoDescrittivo = importo(5);
    b.titoloAggiunto1 = testo(6);
    b.titoloAggiunto2 = testo(7);
    b.importoAggiunto = importo(8);
    b.titoloTotale1 = testo(9);
    b.titoloTotale2 = testo(10);
    b.titolo04a = testo(17);
    b.titolo04b = testo(18);
    b.saldo04 = importo(19);
    b.titoloMonetario1 = testo(20);
    b.titoloMonetario2 = testo(21);
    b.ulterioreMonetario = importo(22);
    b.totAScade = p.chkTotAScade->isChecked();
    b.dueTotali = p.chk2Totali->isChecked();
    b.totUltMon = p.chkTotUltMon->isChecked();
    b.riga04 = p.chk04->isChecked();
    // The indexes are shifted by one: par[0] comes from chkPar[1] and par[2] from chkPar[3].
    for (int i = 0; i < 3; ++i)
        b.par[i] = p.chkPar[size_t(i + 1)]->isChecked();

    EsitoBuoniCattivi r;
    try {
        r = CalcolaBuoniCattivi(stampa, c, b);
    } catch (const ErroreDati& e) {
        // A data error ends the run here, before any tick or stored amount changes.
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    // What the run decided for the panel.
    if (r.parSpuntati)
        for (int i = 1; i <= 3; ++i)
            p.chkPar[size_t(i)]->setChecked(true);
    if (r.scadenzaTolta) {
        p.chkTotAScade->setChecked(false);
        p.chk2Totali->setChecked(false);
    }
    // A failed or empty run leaves the amount of the previous one in place.
    if (r.ok() && !r.vuota)
        mdUlterioreMonetario = r.ulterioreMonetario;
    EseguiStampaBuoniCattivi(r, this);
}

// Calculation and print share one try block, so a data error from either ends in the same message.
// The co-holder passed is 0 while a whole team is shown.
void SitCliente::eseguiMovMovBC(int dataDa, int dataA)
{
    ContestoMovMovBC c = contestoMovMovBCCorrente();
    c.cliente = int(ValoreNumerico(Txt[1]->text()));
    c.squadra = squadraMostrata();
    c.cointestatario = cointestatarioVista();
    c.cointestati = chkMarry->isChecked();
    try {
        EseguiStampaMovMovBC(CalcolaMovMovBC(dataDa, dataA, c), this);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
    }
}

void SitCliente::eseguiTotaliPiede()
{
    // Without a valuation there are no class balances or categories to summarise.
    if (!calcolo_.valutata)
        return;
    bool ok = false;
    const double peso = DecimaleMemorizzato(
        LeggiIni(percorsi().gsFileIniServer, QStringLiteral("PARAMETRI"), QStringLiteral("PesoIEoGen")), &ok);
    // An unreadable weight counts as 0. Otherwise the decimals are dropped and only the low byte
    // is kept: 2.7 gives 2 and 260 gives 4.
    const ContestoTotaliPiede c = contestoTotaliPiedeCorrente(
        ok ? int(peso) & 0xFF : 0, calcolo_.valutazione.saldoClassi, calcolo_.valutazione.saldoInizialeClassi);

    // The rates come from the copy the situation valued.
    const ContestoSituazione cs = contestoSituazioneCorrente(periodo_, CheckClose->isChecked());
    OpzioniTotaliCategoria ot;
    ot.cliente = int(ValoreNumerico(Txt[1]->text()));
    // An empty table name in the last calculation means the MovCliente table.
    ot.tabMovimenti = calcolo_.tabella.isEmpty() ? QStringLiteral("MovCliente") : calcolo_.tabella;
    ot.dataA = periodo_.dataA;
    ot.lordo = c.lordo;
    ot.mandatiChiusi = CheckClose->isChecked();
    ot.raggruppamento = cs.valutazione.mandati.raggruppamento;
    ot.indici = cs.valutazione.indici;
    // The rate calculator holds a pointer to this cache, so the cache is declared first and
    // outlives it.
    CacheIndici cache(ot.indici);
    TotaliCategoria tassi(ot, &cache);
    // The summary refreshes the classes' percentage and rate: the window
    // keeps its own.
    std::vector<TotaleClasse> classi = calcolo_.riepilogo.classi;
    EsitoTotaliPiede r;
    try {
        r = StampaTotaliPiede(c, calcolo_.griglia.categorie, classi, tassi);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    EseguiStampaTotaliPiede(r, this);
}

void SitCliente::apriPannelloBuoniCattivi()
{
    RichiestaBuoniCattivi r;
    try {
        r = PreparaRichiestaBuoniCattivi(sessione().glCliCodice, squadraMostrata(), periodo_.dataA,
                                         opzioniDistinteCorrenti());
    } catch (const ErroreDati& e) {
        // The panel still opens after a failure: once the message is shown, the code below goes on
        // with the default values left in the request.
        r.esito = Esito::fallito(e.testo(), QString());
    }
    if (!r.esito.ok)
        MsgBox(r.esito.testo(), vbExclamation);   // the total counts 0 for what failed
    mdSaldo04 = r.saldo04;
    myModoStampa = r.modoStampa;
    pctStampe->lbStampe->setText(r.titolo);
    Combo2->hide();
    // Captions and ticks are indexed from 0 and the boxes from 1, so chkPar[2] takes
    // didascalie[1]. chkPar[0] is not touched here.
    for (int i : {2, 3, 1}) {
        QCheckBox* c = pctStampe->chkPar[size_t(i)];
        c->setText(r.didascalie[i - 1]);
        c->setChecked(r.par[i - 1]);
        c->show();
    }
    abilitaBase(false);   // before the panel shows (see apriPannelloEstratto)
    // A non-zero argument asks for the full form of the panel. The option and the focus are set
    // afterwards, because this call fills the panel.
    PreparaPannelloStampe(1);
    pctStampe->Option1[0]->setChecked(true);
    pctStampe->Btxt[20]->setFocus();
}

} // namespace vestra
