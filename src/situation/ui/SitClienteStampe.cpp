// The situation window's prints: the "&Stampe..." items that open the print
// options panel, its confirm and exit, the client statement and the
// statements of a group's members or of the matched clients.
#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/db/Clienti.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/ModuliStampa.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "services/ValutaBase.h"
#include "services/ui/Gstampe.h"
#include "situation/RiepilogoSituazione.h"
#include "situation/StampaSituazione.h"
#include "situation/TotaliCategoria.h"
#include "situation/ui/ContestiSessione.h"
#include "situation/ui/ModelliSituazione.h"
#include "situation/ui/PannelloStampe.h"
#include "situation/ui/SitCliente.h"

namespace vestra {

namespace {

// One part of a date as text; callers ask for "dd", "MM" and "yyyy" in turn to fill three boxes,
// so 5 March 2024 gives "05", "03" and "2024".
QString testoDataStampe(int giorno, const char* formato)
{
    return dateFromDayNumber(giorno).toString(QString::fromLatin1(formato));
}

// Reads a key of the BUONCATT section, where the full form of the print panel keeps its titles and
// choices; scriviBC writes to the same place.
QString iniBC(const char* chiave)
{
    return LeggiIni(percorsi().gsFileIni, QStringLiteral("BUONCATT"), QString::fromLatin1(chiave));
}

void scriviBC(const char* chiave, const QString& valore)
{
    ScriviIni(percorsi().gsFileIni, QStringLiteral("BUONCATT"), QString::fromLatin1(chiave), valore);
}

// A day/month/year read from three boxes; 0 when it is not a date.
int dataDaCaselle(const QLineEdit* g, const QLineEdit* m, const QLineEdit* a)
{
    // The parts are joined as day/month/year and must form a real date: 31, 2 and 2024 give
    // "31/2/2024", which is refused and yields 0, as do empty boxes.
    const QString t = g->text().trimmed() + QLatin1Char('/') + m->text().trimmed() + QLatin1Char('/')
                      + a->text().trimmed();
    const QDate data = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    return data.isValid() ? int(dayNumber(data)) : 0;
}

} // namespace

// Creates the print panel and wires its buttons and the print menu. A menu entry opens the panel
// and sets myModoStampa; nothing is printed until PrtSI_Click reads that mode.
void SitCliente::creaStampe()
{
    pctStampe = new PannelloStampe(this);
    pctStampe->adottaFiltro(Combo2);
    // The causal filter belongs to the movement print, so it appears and disappears with the
    // second option.
    connect(pctStampe->Option1[1], &QRadioButton::toggled, this, [this](bool on) { Combo2->setVisible(on); });
    connect(pctStampe->PrtSI, &QPushButton::clicked, this, &SitCliente::PrtSI_Click);
    // Pressed before the field being left validates itself.
    connect(pctStampe->PrtNO, &QPushButton::pressed, this, [this] { UscitaInCorso = true; });
    connect(pctStampe->PrtNO, &QPushButton::clicked, this, &SitCliente::PrtNO_Click);
    connect(pctStampe->Command2, &QPushButton::clicked, this, [this] {
        if (menuHooks().apriGesParBC)
            menuHooks().apriGesParBC(this);
    });
    // Fills the start date, boxes 11 to 13, with the client's last visit as of the period's end.
    // Without a client or a visit the three boxes are emptied. PreparaPannelloStampe also triggers
    // this button from code.
    connect(pctStampe->cmdUltVis[0], &QPushButton::clicked, this, [this] {
        const int visita = sessione().glCliCodice > 0 ? UltimaVisitaCliente(periodo_.dataA) : 0;
        for (int i = 0; i < 3; ++i)
            pctStampe->Btxt[size_t(11 + i)]->setText(
                visita > 0 ? testoDataStampe(visita, i == 0 ? "dd" : i == 1 ? "MM" : "yyyy") : QString());
    });
    // The other choice for the same three boxes: the period's first day.
    connect(pctStampe->cmdUltVis[1], &QPushButton::clicked, this, [this] {
        for (int i = 0; i < 3; ++i)
            pctStampe->Btxt[size_t(11 + i)]->setText(
                testoDataStampe(periodo_.dataDa, i == 0 ? "dd" : i == 1 ? "MM" : "yyyy"));
    });

    // The group or matching chosen on the screen, as its label shows it.
    auto codice = [this](const char* etichetta) {
        // The label is found by its object name; a missing or empty label counts as 0, meaning no
        // group or matching.
        const auto* l = findChild<QLabel*>(QString::fromLatin1(etichetta));
        return l ? int(ValoreNumerico(l->text().trimmed())) : 0;
    };
    // The mode and title are set after the panel opens, because apriPannelloEstratto resets both
    // to those of the single client. The detail variant below has the same order for the same
    // reason.
    auto estratto = [this](int modo, const char* titolo) {
        apriPannelloEstratto();
        myModoStampa = modo;
        pctStampe->lbStampe->setText(QString::fromLatin1(titolo));
    };
    auto dettaglio = [this](int modo, const char* titolo) {
        apriPannelloDettaglio();
        myModoStampa = modo;
        pctStampe->lbStampe->setText(QString::fromLatin1(titolo));
    };
    connect(voce(QStringLiteral("Msc_ECCliente")), &QAction::triggered, this, [this] { apriPannelloEstratto(); });
    connect(voce(QStringLiteral("Msc_ECTeam")), &QAction::triggered, this, [this, codice, estratto] {
        const int squadra = codice("lbTeam");
        if (squadra <= 0) {
            // The options are read all the same.
            myPrtPercAssoluta = int(ValoreMemorizzato(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"),
                                                            QStringLiteral("PrintPercent"))));
            myPrtRendComposto = int(ValoreMemorizzato(LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"),
                                                            QStringLiteral("PrintPercentX"))));
            return;
        }
        // valutaSquadra empties the code box when it shows the whole group. Mode 0 then prints
        // that view as it stands, while mode 1 goes through the members one by one.
        if (Txt[1]->text().trimmed().isEmpty())
            estratto(0, "Estratto conto di Gruppo per mandato");   // the whole group shown as one
        else
            estratto(1, "Estratto conto del Gruppo");
    });
    connect(voce(QStringLiteral("Msc_ECAbbin")), &QAction::triggered, this, [codice, estratto] {
        if (codice("LbAbbin") > 0)
            estratto(2, "Estratto conto Clienti abbinati");
    });
    connect(voce(QStringLiteral("Msc_DMCliente")), &QAction::triggered, this, [this] { apriPannelloDettaglio(); });
    connect(voce(QStringLiteral("Msc_DMTeam")), &QAction::triggered, this, [codice, dettaglio] {
        if (codice("lbTeam") > 0)
            dettaglio(1, "Dettaglio movimenti del Gruppo");
    });
    connect(voce(QStringLiteral("Msc_DMAbbin")), &QAction::triggered, this, [codice, dettaglio] {
        if (codice("LbAbbin") > 0)
            dettaglio(2, "Dettaglio movimenti Clienti abbinati");
    });
}

// Opens the panel for the client statement, in mode 0. The two percentage options start from the
// ini file and the notes start switched off at each opening; PrtSI_Click then takes all three from
// the boxes.
void SitCliente::apriPannelloEstratto()
{
    const QString ini = percorsi().gsFileIni;
    myPrtPercAssoluta = int(ValoreMemorizzato(LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("PrintPercent"))));
    myPrtRendComposto = int(ValoreMemorizzato(LeggiIni(ini, QStringLiteral("PARAMETRI"), QStringLiteral("PrintPercentX"))));
    myPrtNote = 0;
    myModoStampa = 0;
    pctStampe->lbStampe->setText(QStringLiteral("Estratto conto Cliente per mandato"));
    Combo2->hide();
    const std::pair<const char*, int> opzioni[] = {{"% Assoluta di scostamento", myPrtPercAssoluta},
                                                   {"% Rendimento composto annuo", myPrtRendComposto},
                                                   {"Note", myPrtNote}};
    // The check boxes are numbered from 1 and the table from 0, hence the shift by one.
    for (int i = 1; i <= 3; ++i) {
        QCheckBox* c = pctStampe->chkPar[size_t(i)];
        c->setText(QString::fromUtf8(opzioni[i - 1].first));
        c->setChecked(opzioni[i - 1].second != 0);
        c->show();
    }
    // The base first: a disabled grid or box hands the focus on, and a box
    // or the grid taking it hides the panels; the panel shown before would
    // be gone at once.
    abilitaBase(false);
    PreparaPannelloStampe(0);
    // If this option was already checked, no toggle is emitted and the filter would not be hidden
    // by it; the explicit hide that follows covers that case.
    pctStampe->Option1[0]->setChecked(true);
    Combo2->hide();
    pctStampe->PrtSI->setFocus();
}

// Opens the panel for the movement detail. The three option boxes are only hidden: they keep their
// check marks, and PrtSI_Click still reads them.
void SitCliente::apriPannelloDettaglio()
{
    myModoStampa = 0;
    pctStampe->lbStampe->setText(QStringLiteral("Dettaglio dei movimenti"));
    for (int i = 1; i <= 3; ++i)
        pctStampe->chkPar[size_t(i)]->hide();
    abilitaBase(false);   // before the panel shows (see apriPannelloEstratto)
    PreparaPannelloStampe(0);
    pctStampe->Option1[1]->setChecked(true);
    Combo2->show();
    pctStampe->PrtSI->setFocus();
}

// Lays out and fills the print panel, then shows it. Type 0 is the short form; any other type is
// the full form, filled from the ini file, the stored totals and the period.
void SitCliente::PreparaPannelloStampe(int tipo)
{
    // The earlier value is put back at the end instead of false, so a call made during a larger
    // update does not end that update's guard.
    const bool prima = mfInAggiornamento;
    mfInAggiornamento = true;
    PannelloStampe& p = *pctStampe;
    UscitaInCorso = false;
    if (tipo == 0) {
        p.formaBreve();
    } else {
        p.formaCompleta();
        // Pairs each title box with its ini key. PrtSI_Click writes back through an identical
        // table, so a change here must be made there too. Box 2 is left out because it holds an
        // amount.
        const std::pair<int, const char*> titoli[] = {{0, "TITOLO1"}, {1, "TITOLO2"}, {3, "TITOLO3"},
                                                      {4, "TITOLO4"}, {6, "TITOLO5"}, {7, "TITOLO6"},
                                                      {9, "TITOLOT1"}, {10, "TITOLOT2"}};
        for (const auto& [i, chiave] : titoli)
            p.Btxt[size_t(i)]->setText(iniBC(chiave));
        p.chkBCPir->setChecked(int(ValoreNumerico(iniBC("SITBCPIR"))) != 0);
        p.chkMovBC->setChecked(int(ValoreNumerico(iniBC("MOVMOVBC"))) != 0);
        p.Btxt[17]->setText(iniBC("TITS04"));
        // TITS04 is the default title, and a TITS04_1 that is not blank replaces it. Confirming
        // the panel writes TITS04_1 alone, so the default survives.
        if (!iniBC("TITS04_1").trimmed().isEmpty())
            p.Btxt[17]->setText(iniBC("TITS04_1"));
        p.Btxt[18]->setText(iniBC("TITS04_2"));
        // Shown as a whole number, halves rounded away from zero: 1234.5 appears as 1235.
        p.Btxt[19]->setText(QString::number(std::round(mdSaldo04), 'f', 0));
        p.Btxt[20]->setText(iniBC("TITUMON_1"));
        p.Btxt[21]->setText(iniBC("TITUMON_2"));
        double ulteriore = 0, scadenza = 0, t1 = 0, t2 = 0;
        // "R" reads the stored totals for this client and day; PrtSI_Click passes "U" to write
        // them. The last two totals are not used here.
        LeggiScriviTotaliVari(int(ValoreNumerico(Txt[1]->text())), QStringLiteral("R"), periodo_.dataA, ulteriore,
                              scadenza, t1, t2);
        mdUlterioreMonetario = ulteriore;
        mdTotaleAScadenza = scadenza;
        // Stored totals in the program's form, whole, and kept behind their boxes.
        MostraCifra(p.Btxt[22], ulteriore, formatNumber(ulteriore, QString()));
        if (ulteriore > 0)
            p.chkTotUltMon->setChecked(true);
        MostraCifra(p.Btxt[2], scadenza, formatNumber(scadenza, QString()));
        if (scadenza > 0)
            p.chkTotAScade->setChecked(true);
        p.MostraSecondoTotale();
        // Clicking from code runs the last-visit handler, which fills boxes 11 to 13. The loop
        // after it puts the period's last day in boxes 14 to 16.
        p.cmdUltVis[0]->click();
        for (int i = 0; i < 3; ++i)
            p.Btxt[size_t(14 + i)]->setText(
                testoDataStampe(periodo_.dataA, i == 0 ? "dd" : i == 1 ? "MM" : "yyyy"));
    }
    // Over the grid, in the window's upper left part, whole inside it.
    p.colloca(Grid1->isVisible() ? Grid1->geometry().topLeft() : QPoint(10, 10));
    p.raise();
    p.show();
    mfInAggiornamento = prima;
}

// Switches the window's controls off under the print panel, or back on. Its list is separate from
// the one of abilitaBaseRischio, so each restores just what it disabled. Combo2 is not in it,
// since the panel itself uses it.
void SitCliente::abilitaBase(bool abilitata)
{
    if (abilitata) {
        for (QWidget* w : baseDisabilitata_)
            if (w)
                w->setEnabled(true);
        baseDisabilitata_.clear();
        return;
    }
    QList<QWidget*> base{Grid1, Combo1, CheckClose, chkMarry, cmdSaldiIniOggi};
    for (int i = 1; i <= 11; ++i)
        base << Txt[size_t(i)];
    // Only controls still enabled are listed, so a second call to switch off adds nothing and
    // loses nothing.
    for (QWidget* w : base)
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            baseDisabilitata_ << w;
        }
}

// The flag is a dynamic property of the first visit box; where it was never set it reads as false.
bool SitCliente::modoVisita() const { return Txt[9]->property("modoVisita").toBool(); }

// Leaves the panel without printing or storing anything. UscitaInCorso stays set until
// PreparaPannelloStampe clears it at the next opening.
void SitCliente::PrtNO_Click()
{
    UscitaInCorso = true;
    abilitaBase(true);
    pctStampe->hide();
}

// Carries out a recalculation that was left pending, so that the print matches the fields on
// screen.
void SitCliente::ricalcolaPerStampa()
{
    // Cleared before the client is checked: with the code box empty, as in the whole-group view,
    // the request is dropped.
    mfRicalcoloPendente = false;
    const int cliente = int(ValoreNumerico(Txt[1]->text()));
    if (cliente <= 0)
        return;
    // The window's own recompute (valuation and grid, the copy kept), without
    // telling the opener that anything changed.
    Sessione& s = sessione();
    // Both values are saved and put back around Ricalcola, which runs with gyRicalcola at 1.
    const int ricalcola = s.gyRicalcola;
    const int ricalcolato = myRicalcolato;
    s.gyRicalcola = 1;
    Ricalcola();
    s.gyRicalcola = ricalcola;
    myRicalcolato = ricalcolato;
}

// Confirms the panel: pending recalculation first, then the checks, then the print chosen by
// myModoStampa. Mode 0 prints the view shown, 1 and 2 the members of the group or matching, 3
// stores the full form and runs its two calculations. The checks come before the panel is hidden,
// so a refused value leaves it open with the focus on the box concerned.
void SitCliente::PrtSI_Click()
{
    PannelloStampe& p = *pctStampe;
    if (mfRicalcoloPendente)
        ricalcolaPerStampa();
    int dataDa = 0, dataA = 0;
    if (myModoStampa == 3) {
        // An amount is required as soon as either total box is checked. The message names it with
        // the two titles typed in the panel.
        if (ValoreNumerico(p.Btxt[2]->text()) == 0 && (p.chkTotAScade->isChecked() || p.chk2Totali->isChecked())) {
            MsgBox(QStringLiteral("INDICARE L'IMPORTO ") + p.Btxt[0]->text().trimmed() + QLatin1Char(' ')
                   + p.Btxt[1]->text().trimmed());
            p.Btxt[2]->setFocus();
            return;
        }
        // The two dates matter only for the movement list; without it they are not checked and
        // stay 0.
        if (p.chkMovBC->isChecked()) {
            dataDa = dataDaCaselle(p.Btxt[11], p.Btxt[12], p.Btxt[13]);
            if (dataDa == 0) {
                MsgBox(QStringLiteral("Data iniziale ERRATA"));
                p.Btxt[11]->setFocus();
                return;
            }
            dataA = dataDaCaselle(p.Btxt[14], p.Btxt[15], p.Btxt[16]);
            if (dataA == 0) {
                MsgBox(QStringLiteral("Data iniziale ERRATA"));
                p.Btxt[14]->setFocus();
                return;
            }
        }
    } else {
        myPrtPercAssoluta = p.chkPar[1]->isChecked() ? 1 : 0;
        myPrtRendComposto = p.chkPar[2]->isChecked() ? 1 : 0;
        myPrtNote = p.chkPar[3]->isChecked() ? 1 : 0;
    }
    abilitaBase(true);
    p.hide();
    BusyCursor attesa;
    switch (myModoStampa) {
    case 0:
        StampaSituazione();
        break;
    case 1:
    case 2:
        StampaEstrattiConto();
        break;
    case 3: {
        const std::pair<int, const char*> titoli[] = {{0, "TITOLO1"}, {1, "TITOLO2"}, {3, "TITOLO3"},
                                                      {4, "TITOLO4"}, {6, "TITOLO5"}, {7, "TITOLO6"},
                                                      {9, "TITOLOT1"}, {10, "TITOLOT2"}};
        for (const auto& [i, chiave] : titoli)
            scriviBC(chiave, p.Btxt[size_t(i)]->text().trimmed());
        scriviBC("SITBCPIR", p.chkBCPir->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        scriviBC("MOVMOVBC", p.chkMovBC->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        scriviBC("TITS04_1", p.Btxt[17]->text().trimmed());
        scriviBC("TITS04_2", p.Btxt[18]->text().trimmed());
        // The value kept behind the box is preferred to its text, since the box shows whole
        // figures: 1234.56 shown as 1235 is still stored as 1234.56. The text is read when no such
        // value is available.
        mdUlterioreMonetario = CifraMostrata(p.Btxt[22]).value_or(ValoreNumerico(p.Btxt[22]->text()));
        // An unchecked total is stored as 0, while the member keeps the amount itself.
        double ulteriore = p.chkTotUltMon->isChecked() ? mdUlterioreMonetario : 0;
        mdTotaleAScadenza = CifraMostrata(p.Btxt[2]).value_or(ValoreNumerico(p.Btxt[2]->text()));
        double scadenza = p.chkTotAScade->isChecked() ? mdTotaleAScadenza : 0;
        // The totals are written to the archive only in visit mode. A failed write is reported,
        // and the calculations below still run.
        if (modoVisita()) {
            double zero1 = 0, zero2 = 0;
            if (!LeggiScriviTotaliVari(int(ValoreNumerico(Txt[1]->text())), QStringLiteral("U"), periodo_.dataA,
                                       ulteriore, scadenza, zero1, zero2))
                MsgBox(QStringLiteral("ERRORE IN AGGIORNAMENTO TOTALI VARI"), vbExclamation);
        }
        scriviBC("TITUMON_1", p.Btxt[20]->text().trimmed());
        scriviBC("TITUMON_2", p.Btxt[21]->text().trimmed());
        // Both calculations are optional functions that may be unset. They run after the titles,
        // choices and totals have been stored.
        if (p.chkBCPir->isChecked() && calcolaBuoniCattivi)
            calcolaBuoniCattivi(true);
        if (p.chkMovBC->isChecked() && calcolaMovMovBC)
            calcolaMovMovBC(dataDa, dataA);
        break;
    }
    default:
        break;
    }
    // 9 matches no case of the switch, so a further confirm prints nothing until a menu entry sets
    // a mode again.
    myModoStampa = 9;
}

// Prints the statement or the movements of the view shown. The totals are worked out anew from the
// valuation in calcolo_, gathered with the dates and options into one context, and given to
// PreparaStampaSituazione, whose outcome decides what follows. Without a valuation or with an
// empty grid it does nothing. StampaEstrattiConto calls it once for each member accepted.
void SitCliente::StampaSituazione()
{
    if (!calcolo_.valutata || modello_->rowCount() == 0)
        return;
    Sessione& s = sessione();
    BusyCursor attesa;
    const int cliente = int(ValoreNumerico(Txt[1]->text()));
    ContestoStampaSituazione c = contestoStampaSituazioneCorrente();

    // The grid's summary: class and group totals, the rates, the currencies.
    const ContestoSituazione cs = contestoSituazioneCorrente(periodo_, CheckClose->isChecked());
    OpzioniTotaliCategoria ot;
    ot.cliente = cliente;
    // This table name is also handed to the print as tabLavoro, so totals and print read the same
    // movements.
    ot.tabMovimenti = calcolo_.tabella.isEmpty() ? QStringLiteral("MovCliente") : calcolo_.tabella;
    ot.dataA = periodo_.dataA;
    ot.lordo = c.lordo;
    ot.mandatiChiusi = CheckClose->isChecked();
    ot.raggruppamento = cs.valutazione.mandati.raggruppamento;
    ot.indici = c.indici;
    CacheIndici cache(c.indici);
    TotaliCategoria tassi(ot, &cache);
    ContestoRiepilogo cr;
    cr.cliente = cliente;
    cr.dataA = periodo_.dataA;
    cr.netto = !c.lordo;
    cr.percAss = c.percAss;
    cr.versTrasf = c.versTrasf;
    cr.saldoClassi = calcolo_.valutazione.saldoClassi;
    cr.saldoInizialeClassi = calcolo_.valutazione.saldoInizialeClassi;
    cr.cedoleTotali = calcolo_.valutazione.cedoleTotali;
    // A copy, so that the work done for the print cannot alter the categories of the grid on
    // screen.
    std::vector<SlotCategoria> slot = calcolo_.griglia.categorie;
    RiepilogoSituazione rs;
    try {
        rs = TotaliSituazione(cr, calcolo_.layout, slot, calcolo_.griglia.classi, tassi, &c.cambi);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }

    c.codiceTesto = Txt[1]->text();
    c.nomeTesto = Txt[2]->text();
    c.dataInizio = periodo_.dataDa;
    c.dataSituazione = periodo_.dataA;
    c.dataMovimenti = periodo_.dataSaldoIniziale;
    c.dataVisita = dataDaCaselle(Txt[9], Txt[10], Txt[11]);
    c.dataPrimoMovimento = mdtPrimoMovimento;
    try {
        // Today's day is used when no client code is shown, and also when the read fails: a
        // missing date here does not stop the print.
        c.dataUltimoMovimento = cliente > 0 ? DataPrimoMovimentoCliente(0, true) : oggiGiorno();
    } catch (const ErroreDati&) {
        c.dataUltimoMovimento = oggiGiorno();
    }
    c.ultIndOggi = msUltIndOggi;
    c.dataProposta = oggiGiorno();
    c.dataUltimoIndice = periodo_.dataIndiciTrovata;
    c.corpo = pctStampe->Option1[0]->isChecked() ? CorpoStampa::Mandati : CorpoStampa::Movimenti;
    // 0 or 1 for the option checked, -1 when neither is; in that last case the body above falls to
    // the movements.
    c.opzioneSelezionata = pctStampe->Option1[0]->isChecked() ? 0 : pctStampe->Option1[1]->isChecked() ? 1 : -1;
    c.percAssoluta = myPrtPercAssoluta;
    c.rendComposto = myPrtRendComposto;
    c.note = myPrtNote;
    c.tipoCausale = Combo2->currentIndex();
    c.totali.versLordo = rs.totVersLordo;
    c.totali.versNetto = rs.totVersNetto;
    c.totali.prelievi = rs.totPrelievi;
    c.totali.saldo = calcolo_.valutazione.saldoClassi;
    for (const SlotCategoria& x : slot) {
        c.totali.trasfLordoP += x.trasfPLordo;
        c.totali.trasfLordoN += x.trasfNLordo;
        c.totali.trasfNettoP += x.trasfPNetto;
        c.totali.trasfNettoN += x.trasfNNetto;
    }
    c.totali.effettLordo = rs.totInvestitoLordo;
    c.totali.effettNetto = rs.totInvestitoNetto;
    c.totali.percTotale = rs.totPercAss;
    c.totali.tirTotale = rs.totTir;
    c.totali.switchNetto = calcolo_.valutazione.switchNetto;
    c.totali.switchLordo = calcolo_.valutazione.switchLordo;
    // The move empties slot, so the transfer sums above must be finished before it.
    c.categorie = std::move(slot);
    c.classi = calcolo_.griglia.classi;
    c.totaliClassi = rs.classi;
    c.gruppi = rs.gruppi;
    c.raggruppamento = ot.raggruppamento;
    c.tabLavoro = ot.tabMovimenti;
    // The context holds bare pointers to tassi and cache, both local to this method, so it must
    // not be kept beyond this call.
    c.tassi = &tassi;
    c.cache = &cache;

    const EsitoStampaSituazione e = PreparaStampaSituazione(c);
    // Set whatever the outcome, following the code box; for the whole-group view, whose box is
    // empty, it becomes 0.
    s.glCliCodice = cliente;
    if (!e.esito.ok) {
        MsgBox(e.esito.testo());
        return;
    }
    if (e.vuota)
        return;
    // The visit is recorded before the test on missing movements, so it is kept even when there
    // turns out to be nothing to print.
    if (e.registraVisita && modoVisita() && registraVisita)
        registraVisita();
    if (e.nessunMovimento) {
        MsgBox(kStampaSitNessuno);
        return;
    }
    if (!e.avvisoModuli.isEmpty())
        MsgBox(e.avvisoModuli);
    miCampoAttivo = 0;
    // Gstampe is not given the layout as an argument; it must already be in the session.
    s.gsModuloStampa = e.modulo;
    Gstampe({}, this);

    if (e.estratto) {
        if (calcolaBuoniCattivi)
            calcolaBuoniCattivi(false);
        // The category summary runs when its report is in the general folder.
        const QString nome = LeggiModuloStampa(kModuloSitxCat);
        // Cuts the name at ".RPT" in upper or lower case: "Quadro.rpt" gives "Quadro", and a name
        // without it stays whole. The summary then runs if either the name itself or the base with
        // .vrpt exists.
        const QString base = nome.left(nome.toUpper().indexOf(QLatin1String(".RPT")) >= 0
                                           ? nome.toUpper().indexOf(QLatin1String(".RPT"))
                                           : nome.size());
        // The folder is joined to the file name with no separator added, so the setting must end
        // with one.
        const QString cartella = percorsi().gsCartellaReport;
        if (!cartella.isEmpty()
            && (QFileInfo::exists(cartella + nome) || QFileInfo::exists(cartella + base + QStringLiteral(".vrpt")))
            && stampaTotaliPiede)
            stampaTotaliPiede();
    }
}

// Goes through the members of the group (mode 1) or matching (mode 2): each is loaded in the
// window, valued, and printed if the user agrees. Afterwards the window stays on the last member
// handled.
void SitCliente::StampaEstrattiConto()
{
    const char* etichetta = myModoStampa == 1 ? "lbTeam" : myModoStampa == 2 ? "LbAbbin" : nullptr;
    if (!etichetta)
        return;
    // The code has to be read now, because both labels are cleared before the loop.
    auto* lb = findChild<QLabel*>(QString::fromLatin1(etichetta));
    const int codice = lb ? int(ValoreNumerico(lb->text().trimmed())) : 0;
    if (codice <= 0)
        return;
    const QString titolo =
        myModoStampa == 1 ? QStringLiteral("Stampa EC del Gruppo") : QStringLiteral("Stampa EC clienti abbinati");
    // The period and visit are kept aside before PulisciTestata clears the header; the loop and
    // the closing lines write them back.
    const int da = periodo_.dataDa;
    const int a = periodo_.dataA;
    const int visita = dataDaCaselle(Txt[9], Txt[10], Txt[11]);
    std::vector<int> membri;
    try {
        // Read before anything on screen is touched, so a data error leaves the window as it was.
        membri = MembriEstrattiConto(myModoStampa, codice);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    PulisciTestata();
    for (const char* nome : {"lbTeam", "LbAbbin"})
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(nome)))
            l->clear();

    Sessione& s = sessione();
    for (int membro : membri) {
        s.glCliCodice = membro;
        // Marks the fields as written by code; the guard stays on through Calcola as well.
        mfInAggiornamento = true;
        Txt[1]->setText(QString::number(membro));
        LeggiCliente(membro);
        QString nome = s.gCliente.CliRagsoc;
        // Only trailing spaces are removed; leading ones stay.
        while (nome.endsWith(QLatin1Char(' ')))
            nome.chop(1);
        Txt[2]->setText(nome);
        if (membro > 0) {
            // Written again for each member, so that all are valued over the same period whatever
            // the previous calculation left in the date boxes.
            scriviData(3, da);
            scriviData(6, a);
            Calcola();
            // Lowered before the test below, because the break would skip the reset at the end of
            // the loop body.
            mfInAggiornamento = false;
            if (!calcolo_.copia.esito.ok || calcolo_.valutazione.errore)
                break;   // the window has told why; the remaining members wait
            // A member whose valuation has no rows is passed over without a question.
            if (calcolo_.valutata && calcolo_.valutazione.righe > 0
                && MsgBox(QStringLiteral("Stampo Estratto Conto del Cliente") + QLatin1Char('\n')
                              + QString::number(membro) + QStringLiteral(" - ") + nome,
                          vbYesNo + vbQuestion, titolo)
                       == vbYes)
                StampaSituazione();
        }
        mfInAggiornamento = false;
    }

    // The visit fields leave visit mode and show the visit kept before.
    mfInAggiornamento = true;
    for (int i = 0; i < 3; ++i) {
        QLineEdit* t = Txt[size_t(9 + i)];
        // A visit of 0, meaning the boxes held no valid date, leaves the three fields empty.
        t->setText(visita > 0 ? testoDataStampe(visita, i == 0 ? "dd" : i == 1 ? "MM" : "yyyy") : QString());
        t->setProperty("modoVisita", false);
        t->setStyleSheet(QString());
        t->setReadOnly(false);
    }
    mfInAggiornamento = false;
}

} // namespace vestra
