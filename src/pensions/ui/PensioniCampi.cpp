// The client and period fields of the pension window: entry, the checks
// run on leaving a field, the client search, the date picker and the ring
// of fields the arrow keys move on.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/ui/MovimentiAvvisi.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "pensions/ui/Pensioni.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/StatoServizi.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

// Takes the client and the two dates typed in boxes 1 to 8, checks them when the focus leaves and,
// if something changed, makes a new movement copy and valuation. Focus events come in through
// eventFilter: entering a box stores its text in TestoIngresso, leaving it runs LasciaCampo, which
// calls the check and then shows its error or recomputes. InAggiornamento, SaltaControllo,
// gfCampoGestito and a nonzero errore_ each make LasciaCampo stand back, so they are raised around
// writes and focus moves that must not start a check. errore_ holds an error number until
// MostraErroreCampo turns it into the box to return to.
const char* const kErrori[8] = {"CODICE CLIENTE INESISTENTE", "CLIENTE NON CODIFICATO", "GIORNO INIZIALE ERRATO",
                                "MESE INIZIALE ERRATO",       "DATA INIZIALE ERRATA",   "GIORNO FINALE ERRATO",
                                "MESE FINALE ERRATO",         "DATA FINALE ERRATA"};
// The field that gets the focus after each error.
const int kCampoErrore[8] = {1, 2, 3, 3, 3, 6, 6, 6};

// Leading spaces stay; a text made of spaces alone becomes empty.
QString senzaBlanchiFinali(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// A side of the period is blank only when all three boxes are: a lone day 15 is not blank, so it
// still has to form a date.
bool vuota(const DataInCampi& d)
{
    return d.giorno.trimmed().isEmpty() && d.mese.trimmed().isEmpty() && d.anno.trimmed().isEmpty();
}

DataInCampi pulita(const DataInCampi& d)
{
    return {d.giorno.trimmed(), d.mese.trimmed(), d.anno.trimmed()};
}

} // namespace

// primo is the day box and the next two are month and year: 3 reads boxes 3, 4 and 5, while 6
// reads 6, 7 and 8. The pointers are not tested, so the three boxes must exist.
DataInCampi Pensioni::campiData(int primo) const
{
    return {Txt_[size_t(primo)]->text(), Txt_[size_t(primo + 1)]->text(), Txt_[size_t(primo + 2)]->text()};
}

// giorno is a day number. The boxes change one after another and show a mixed date in between, so
// ProponiInizioPeriodo raises InAggiornamento around its calls.
void Pensioni::scriviData(int primo, int giorno)
{
    const DataInCampi d = CampiDaData(dateFromDayNumber(giorno));
    Txt_[size_t(primo)]->setText(d.giorno);
    Txt_[size_t(primo + 1)]->setText(d.mese);
    Txt_[size_t(primo + 2)]->setText(d.anno);
}

void Pensioni::ImpostaTastiCampi()
{
    // 1 digits (client code and dates), 0 capitals (name, notes), 2 decimal
    // numbers (the typed pension amounts).
    TipoCampo.fill(0);
    TipoCampo[1] = 1;
    for (int i = 3; i <= 8; ++i)
        TipoCampo[size_t(i)] = 1;
    for (int i = 10; i <= 17; ++i)
        TipoCampo[size_t(i)] = 2;
}

void Pensioni::LeggiPeriodo()
{
    // The old value is put back at the end instead of false, so a caller that had already raised
    // the flag keeps its protection.
    const bool prima = InAggiornamento;
    InAggiornamento = true;
    DataInCampi inizio = campiData(3);
    DataInCampi fine = campiData(6);
    // The qualifier is needed: inside the class the plain name would find this method and not the
    // namespace function.
    periodo_ = vestra::LeggiPeriodo(inizio, fine, DataFineProposta);
    const DataInCampi* nuovi[2] = {&inizio, &fine};
    for (int lato = 0; lato < 2; ++lato) {
        const int primo = lato == 0 ? 3 : 6;
        const DataInCampi& d = *nuovi[lato];
        const QString testi[3] = {d.giorno, d.mese, d.anno};
        // setText moves the cursor and drops the selection, so a box that already shows the right
        // text is left alone.
        for (int k = 0; k < 3; ++k)
            if (Txt_[size_t(primo + k)]->text() != testi[k])
                Txt_[size_t(primo + k)]->setText(testi[k]);
    }
    InAggiornamento = prima;
}

// Fills the period boxes for a newly chosen client, from the first movement to DataFineProposta.
// It only writes the boxes and computes nothing; LasciaCampo calls it before the movement copy and
// the valuation.
void Pensioni::ProponiInizioPeriodo()
{
    Sessione& s = sessione();
    if (s.glCliCodice == 0)
        return;
    try {
        // A data error is shown and ends the proposal here, with the dates in the boxes unchanged.
        DataPrimoMovimento = DataPrimoMovimentoCliente(0);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbExclamation);
        return;
    }
    // With a session period option in force the boxes stay as they are, but DataPrimoMovimento has
    // been refreshed all the same.
    if (s.giPeriodo > 0)
        return;
    const bool prima = InAggiornamento;
    InAggiornamento = true;
    scriviData(3, DataPrimoMovimento);
    scriviData(6, DataFineProposta);
    InAggiornamento = prima;
}

void Pensioni::EntraCampoPensioni(int indice)
{
    errore_ = 0;
    CampoCorrente = indice;
    // Field 9 is the multi-line notes box, not a line edit, so it takes no part in the selection.
    if (indice != 9)
        if (QLineEdit* t = Txt(indice))
            SelezionaTestoCampo(t);
    // Kept trimmed, because the checks compare it with trimmed text to tell whether the user
    // changed anything.
    if (QLineEdit* t = Txt(indice))
        TestoIngresso = t->text().trimmed();
}

// Returns 0 or the error number, which for the date boxes is the box index itself. InAggiornamento
// is still raised on return, and LasciaCampo lowers it after the call.
int Pensioni::ControllaCampoPensioni(int indice)
{
    Sessione& s = sessione();
    InAggiornamento = true;
    errore_ = 0;
    QLineEdit* t = Txt(indice);
    const QString testo = t ? t->text().trimmed() : QString();
    switch (indice) {
    case 1:
        // An unchanged code is not read again, and an emptied one is no error: LasciaCampo then
        // goes on with client 0.
        if (testo != TestoIngresso && !testo.isEmpty()) {
            LeggiCliente(int(ValoreNumerico(testo)));
            s.glCliCodice = s.gCliente.CliCodice;
            if (s.glCliCodice == 0) {
                s.glCliCodice = 0;
                errore_ = 1;
                break;
            }
            // The name is filled in and the focus jumps over it to the next usable box after 2.
            // The flag keeps eventFilter from running its own entry during that jump, which is why
            // EntraCampoPensioni is called by hand afterwards.
            SaltaControllo = true;
            Txt_[2]->setText(senzaBlanchiFinali(s.gCliente.CliRagsoc));
            CampoCorrente = 2;
            CampoSuccessivo();
            EntraCampoPensioni(CampoCorrente);
            SaltaControllo = false;
        }
        break;
    case 2:
        if (testo != TestoIngresso.trimmed()) {
            // Cleared before the search, so a code found there afterwards comes from the search
            // and not from the previous client.
            s.glCliCodice = 0;
            if (testo.isEmpty()) {
                Txt_[1]->clear();
                break;
            }
            statoServizi().gfListaCliAttiva = false;
            ListaCli* lista = ListaCli::istanza();
            lista->Check1()->setChecked(CheckClose->isChecked());
            NomiTrovati = lista->CercaNomi(testo);
            if (NomiTrovati <= 0) {
                s.glCliCodice = 0;
                errore_ = 2;
                break;
            }
            // A single match is taken without showing the list.
            if (NomiTrovati == 1) {
                Txt_[1]->setText(QString::number(s.glCliCodice));
                LeggiCliente(s.glCliCodice);
                Txt_[2]->setText(senzaBlanchiFinali(s.gCliente.CliRagsoc));
                break;
            }
            // The list decides; the exit this causes is not checked again.
            SaltaControllo = true;
            lista->setPlRiga(0);
            MostraListaClienti(this, 2, 360);
            // A code above 0 means a client was picked; otherwise the code box is emptied and the
            // focus goes back to the name.
            if (s.glCliCodice > 0) {
                Txt_[1]->setText(QString::number(s.glCliCodice));
                Txt_[2]->setText(senzaBlanchiFinali(s.gCliente.CliRagsoc));
            } else {
                Txt_[1]->clear();
                Txt_[2]->setFocus(Qt::OtherFocusReason);
            }
        }
        break;
    case 3:
    case 6:
        // Only the upper limit is tested, since the month may not be typed yet: day 31 passes here
        // even for February.
        if (ValoreNumerico(testo) > 31)
            errore_ = indice;
        break;
    case 4:
    case 7:
        if (ValoreNumerico(testo) > 12)
            errore_ = indice;
        break;
    case 5:
    case 8: {
        // From the year box, indice - 2 is the day box of the same side. 31 and 2 pass their own
        // tests and fail only here, as error 5 or 8; a side left wholly blank is accepted.
        const DataInCampi d = campiData(indice - 2);
        if (!vuota(d) && !DataDaCampi(pulita(d)).isValid())
            errore_ = indice;
        break;
    }
    default: break;
    }
    return errore_;
}

void Pensioni::MostraErroreCampo()
{
    if (errore_ < 1 || errore_ > 8)
        return;
    MsgBox(QString::fromLatin1(kErrori[errore_ - 1]), vbCritical,
           QCoreApplication::applicationName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(errore_));
    // From here errore_ is a box number: error 7, a wrong final month, shows its message and
    // becomes 6, the final day box.
    errore_ = kCampoErrore[errore_ - 1];
}

// SaltaControllo is used up by one exit, while the other conditions hold for as long as their
// flags stay set.
void Pensioni::LasciaCampo(int indice)
{
    if (SaltaControllo) {
        SaltaControllo = false;
        return;
    }
    if (InAggiornamento || errore_ >= 1 || statoFinestre().gfCampoGestito)
        return;
    // Saved first, because a valid client code makes the check enter another box, which overwrites
    // TestoIngresso.
    const QString ingresso = TestoIngresso;
    ControllaCampoPensioni(indice);
    InAggiornamento = false;
    if (errore_ >= 1) {
        SaltaControllo = true;
        MostraErroreCampo();
        SaltaControllo = false;
        // While the focus goes back, the field it leaves is not checked.
        const int campo = errore_;
        if (QLineEdit* t = Txt(campo)) {
            CampoCorrente = campo;
            t->setFocus(Qt::OtherFocusReason);
        }
        // Cleared only after setFocus: the nonzero value is what stops the check of the box losing
        // the focus.
        errore_ = 0;
        return;
    }
    Sessione& s = sessione();
    if (indice == 1 || indice == 2) {
        if (Txt(indice)->text().trimmed() == ingresso.trimmed())
            return;
        // The co-holder belongs to the previous client, so it goes before anything is computed for
        // the new one.
        s.glSquadraCodice = 0;
        s.gsSquadraNome.clear();
        s.glCliCodice = int(ValoreNumerico(Txt_[1]->text()));
        lbEta->setText(s.glCliCodice != 0 ? QString::number(s.gCliente.CliEta) : QString());
        ProponiInizioPeriodo();
        PreparaMovimentiPensione();
        CalcolaSituazioneFondi();
        return;
    }
    if (indice >= 3 && indice <= 8) {
        // A date being typed over (a day that the old month does not have,
        // say) is read once the side forms a date or is blank: reading it
        // half typed would empty the boxes.
        const DataInCampi lato = campiData(indice <= 5 ? 3 : 6);
        if (!vuota(lato) && !DataDaCampi(pulita(lato)).isValid())
            return;
        // Compared after the reading, so leaving a date box without altering the period costs no
        // new copy or valuation.
        const int inizio = periodo_.dataInizio, fine = periodo_.dataFine;
        LeggiPeriodo();
        if (periodo_.dataInizio != inizio || periodo_.dataFine != fine) {
            PreparaMovimentiPensione();
            CalcolaSituazioneFondi();
        }
    }
}

void Pensioni::CercaClientePensioni()
{
    // Only the client code has a search.
    if (CampoCorrente != 1 || !Txt_[1]->isEnabled())
        return;
    Sessione& s = sessione();
    // Keeps LasciaCampo quiet while the search window takes the focus; entering a box clears it
    // again.
    statoFinestre().gfCampoGestito = true;
    statoCore().gsCodiceScelto = Txt_[1]->text().trimmed();
    statoCore().gsDescrizioneScelta.clear();
    InAggiornamento = true;
    if (menuHooks().apriRicercaClienti)
        menuHooks().apriRicercaClienti(this);
    if (s.glCliCodice > 0) {
        Txt_[1]->setText(QString::number(s.glCliCodice));
        Txt_[2]->setText(senzaBlanchiFinali(s.gCliente.CliRagsoc));
        lbEta->setText(QString::number(s.gCliente.CliEta));
        // The search computes nothing: the figures change with the next
        // change of client or period.
        TestoIngresso = Txt_[2]->text().trimmed();
        CampoCorrente = 2;
        Txt_[2]->setFocus(Qt::OtherFocusReason);
    } else {
        // Closed without a pick: the box in hand stays as it was, and what
        // is typed there now is checked when it is left (coming back from
        // the search window is no entry that would clear the flag).
        statoFinestre().gfCampoGestito = false;
    }
    InAggiornamento = false;
}

// Walks the ring 1 to 17 for at most one full turn, skipping boxes that are not built, disabled or
// hidden. With 1 and 2 locked and nothing usable after 8, the step from 8 wraps round and lands on
// 3. If no box qualifies, the focus stays put.
void Pensioni::CampoSuccessivo()
{
    int n = CampoCorrente;
    for (int passi = 0; passi < 17; ++passi) {
        n = n >= 17 ? 1 : n + 1;
        QLineEdit* t = Txt(n);
        if (t && t->isEnabled() && t->isVisibleTo(this)) {
            CampoCorrente = n;
            t->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void Pensioni::CampoPrecedente()
{
    int n = CampoCorrente;
    for (int passi = 0; passi < 17; ++passi) {
        n = n <= 1 ? 17 : n - 1;
        QLineEdit* t = Txt(n);
        if (t && t->isEnabled() && t->isVisibleTo(this)) {
            CampoCorrente = n;
            t->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

// True means the key is used up, false lets the control handle it. CampoCorrente 0 stands for the
// net/gross combo, where only Enter acts; Enter on 17 leaves the ring through the tab order, while
// Down wraps to 1.
bool Pensioni::tastoCampi(int tastoQt)
{
    const bool invio = tastoQt == Qt::Key_Return || tastoQt == Qt::Key_Enter;
    if (CampoCorrente == 0 || (CampoCorrente == 17 && invio)) {
        if (invio) {
            focusNextChild();
            return true;
        }
        return false;
    }
    switch (tastoQt) {
    case Qt::Key_F4: CercaClientePensioni(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: CampoSuccessivo(); return true;
    case Qt::Key_Up: CampoPrecedente(); return true;
    default: return false;
    }
}

void Pensioni::cmdData_Click(int indice)
{
    Sessione& s = sessione();
    const int primo = indice == 0 ? 3 : 6;
    const QDate d = DataDaCampi(pulita(campiData(primo)));
    // The picker starts from the typed date, or from today when the boxes form none. The value is
    // kept so that an unchanged gdtData can be recognised afterwards.
    const double prima = dayNumber(d.isValid() ? d : oggi());
    s.gdtData = prima;
    Datario::mostra(this);
    InAggiornamento = true;
    PeriodoFinestra = s.giPeriodo;
    DataDefault(CampiPeriodo{Txt_[3], Txt_[4], Txt_[5], Txt_[6], Txt_[7], Txt_[8]}, indice, 0, 0);
    InAggiornamento = false;
    statoFinestre().gfCampoGestito = false;
    // gfPeriodoCambiato covers a period changed while the chosen day stayed the same.
    if (s.gdtData != prima || s.gfPeriodoCambiato) {
        PreparaMovimentiPensione();
        CalcolaSituazioneFondi();
        ImpostaLayoutGrigliaFondi();
        RiempiGrigliaFondi();
    }
}

bool Pensioni::eventFilter(QObject* o, QEvent* e)
{
    // During destruction the controls compared below may already be gone.
    if (distruzione_)
        return false;
    if (o == Combo1) {
        if (e->type() == QEvent::FocusIn) {
            CampoCorrente = 0;
            sessione().gsNettoLordo = Combo1->currentText().left(1);
        } else if (e->type() == QEvent::FocusOut) {
            scegliVista(Combo1->currentIndex());
        }
        return false;
    }
    for (int i = 1; i <= 17; ++i) {
        // Boxes that were never built are null and are passed over.
        if (o != Txt_[size_t(i)] || !Txt_[size_t(i)])
            continue;
        switch (e->type()) {
        case QEvent::FocusIn:
            if (!CambioFuocoVero(o, e))
                break;
            statoFinestre().gfCampoGestito = false;
            if (!SaltaControllo)
                EntraCampoPensioni(i);
            break;
        case QEvent::FocusOut: {
            // The window losing the focus to another one (a message, the
            // picker) or to the menus is no leaving of the field.
            if (CambioFuocoVero(o, e))
                LasciaCampo(i);
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_F7)
                return false;   // the window's currency key
            return tastoCampi(k->key());
        }
        case QEvent::MouseButtonDblClick:
            // Set first because the search acts on field 1 alone; on the other boxes the double
            // click is consumed without effect.
            CampoCorrente = i;
            CercaClientePensioni();
            return true;
        default: break;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
