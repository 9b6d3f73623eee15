// GesCliC: entering and leaving the boxes, the keys, the code box, the
// checks, the look-ups and the copy of a client of the registry.
#include "clients/ui/GesCliC.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <algorithm>

#include "clients/Collegati.h"
#include "clients/StatoClienti.h"
#include "clients/ui/AnelloCaselle.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/GesLocalita.h"
#include "core/Lookup.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Clienti.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "services/RicercaPartitaIva.h"
#include "services/ui/RicercaCodice.h"

namespace vestra {

namespace {

// Stem of the message captions; callers append their own ending, such as " -ERRORE".
QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

} // namespace

// Callers read a result below 0 as "not one of the boxes", so the event filter can pass it any
// object.
int GesCliC::indiceDi(const QObject* obj) const
{
    return IndiceCasella(m_txt, obj);
}

// Moves only the index, by one step of the ring search; tastoGiu puts the focus on the box of the
// new index afterwards.
void GesCliC::CampoSuccessivo()
{
    m_miCampoCorrente = CasellaVicina(m_txt, m_miCampoCorrente, 1, this);
}

void GesCliC::CampoPrecedente()
{
    m_miCampoCorrente = CasellaVicina(m_txt, m_miCampoCorrente, -1, this);
}

// Entering a box makes it the current one, which F4, Ctrl+R and the arrow keys then act on.
void GesCliC::entrato(int i)
{
    // While the flag is up the index keeps its box. The flag is not lowered here: uscito uses it
    // up.
    if (m_mfSaltaAttivazione)
        return;
    m_miCampoCorrente = i;
    EntraCasellaCliente(m_txt[size_t(i)], testo(i));
}

// Leaving a box runs its check, reports a refusal and puts the focus on the box to correct. Box 0
// has no check of its own: it loads or starts a person.
void GesCliC::uscito(int i)
{
    // A giI above 0 is a refusal still pending, and gfCampoGestito means a look-up is running.
    // Both are shared state, and both tests come before the skip flag so that it is not used up
    // here.
    if (statoClienti().giI > 0 || statoFinestre().gfCampoGestito)
        return;
    // The flag is good for one leave: it is lowered here and the next leave is checked again.
    if (m_mfSaltaAttivazione) {
        m_mfSaltaAttivazione = false;
        return;
    }
    // Boxes filled by the program, a code being processed or a window not on screen are no leave
    // by the user.
    if (m_occupato || m_mfRiempimento || !isVisible())
        return;
    if (i == 0) {
        ProceduraCodice();
        return;
    }
    ControllaCampoCollegato(i);
    if (statoClienti().giI < 1)
        return;
    // The message box takes the focus away; with the flag up the leaves and entries this causes do
    // not start another check.
    m_mfSaltaAttivazione = true;
    ErroreCollegato();
    m_mfSaltaAttivazione = false;
    // Read after ErroreCollegato, which turns the error number into a box index. A wrong date on
    // leaving box 14 gives 12 here, so box 14 is not marked and the focus goes to the day.
    const int errore = statoClienti().giI;
    if (errore == i)
        SegnaRitorno(m_txt[size_t(i)]);
    if (errore >= 1 && errore < kCampi)
        m_txt[size_t(errore)]->setFocus(Qt::OtherFocusReason);
}

// A code other than 0 reads that person (mode 2) and, if there is none, offers to insert the code.
// An empty or zero box takes the next free code (mode 1). Both ways end in CaricaCollegato with
// the code box locked.
void GesCliC::ProceduraCodice()
{
    Sessione& s = sessione();
    auto* codiceBox = static_cast<QLineEdit*>(m_txt[0]);
    // The former value is put back on each way out, so a caller that had already raised m_occupato
    // keeps it raised.
    const bool prima = m_occupato;
    m_occupato = true;
    PulisciClienteCollegato();
    const int codice = codiceProprio();
    s.gClienteCollegato.CliCodice = codice;
    if (codice != 0) {
        m_myModo = 2;
        LeggiClienteCollegato(codice);
        // A code of 0 in the record after the read means that no such person is stored.
        if (s.gClienteCollegato.CliCodice != 0) {
            m_cmdI[0]->setText(QStringLiteral("&CONFERMA"));
        } else {
            m_mfSaltaAttivazione = true;
            const int risposta = MsgBox(QStringLiteral("CODICE  ") + testo(0).trimmed()
                                            + QStringLiteral("  INESISTENTE: LO VUOI INSERIRE"),
                                        vbYesNo + vbQuestion, titolo() + QStringLiteral(" -ERRORE"));
            m_mfSaltaAttivazione = false;
            if (risposta != vbYes) {
                // The refused code can be typed again: the box stays open and nothing is loaded.
                // The focus is set before m_occupato is restored, so the move starts no check.
                codiceBox->setEnabled(true);
                codiceBox->setFocus(Qt::OtherFocusReason);
                m_occupato = prima;
                return;
            }
            // The read left 0 in the record, so the typed code goes back in before CaricaCollegato
            // shows the new person.
            s.gClienteCollegato.CliCodice = codice;
            m_cmdI[0]->setText(QStringLiteral("&INSERISCI"));
        }
    } else {
        m_myModo = 1;
        bool ok = false;
        // Failure is told by ok, not by the number returned.
        const int prossimo = ProssimoCodiceCollegato(ok);
        if (!ok) {
            MsgBox(QStringLiteral("ERRORE IN APERTURA ARCHIVIO 'CLIENTI COLLEGATI'"), vbOKOnly + vbCritical,
                   titolo() + QStringLiteral(" -ERRORE"));
            // Mode 0: neither a stored nor a new person is in hand.
            m_myModo = 0;
            codiceBox->setFocus(Qt::OtherFocusReason);
            m_occupato = prima;
            return;
        }
        s.gClienteCollegato.CliCodice = prossimo;
        m_cmdI[0]->setText(QStringLiteral("&INSERISCI"));
    }
    CaricaCollegato();
    // Qt moves the focus off a box that is disabled; m_occupato is still up, so that leave does
    // not run this procedure again.
    codiceBox->setEnabled(false);
    // Box 1 can be disabled; the tax code, box 3, is then the first to fill.
    const int dove = m_txt[1]->isEnabled() ? 1 : 3;
    m_txt[size_t(dove)]->setFocus(Qt::OtherFocusReason);
    // Set by hand because entrato leaves the index alone while the skip flag is up.
    m_miCampoCorrente = dove;
    SelezionaTestoCampo(static_cast<QLineEdit*>(m_txt[size_t(dove)]));
    m_occupato = prima;
}

// Tells whether nobody else holds the text of box 3 or 4. If somebody does, the holders are
// listed, the former text returns to the box, and the false result makes the check end with giI
// still on that box.
bool GesCliC::identificativoLibero(int i)
{
    Sessione& s = sessione();
    // Copies of the client in hand, taken before the search and the list can touch the session.
    const int cliente = s.glCliCodice;
    const RecCliente record = s.gCliente;
    QVector<RigaRicercaCodice> righe;
    const int altri = RicercaCollegatiCodice(testo(i).trimmed(), &righe);
    // A negative count passes as well as 0.
    if (altri <= 0)
        return true;
    // The list is a window of its own; both flags keep the focus changes it causes from being
    // checked as leaves.
    statoFinestre().gfCampoGestito = true;
    m_mfSaltaAttivazione = true;
    MostraElencoCodici(this, righe);
    m_mfSaltaAttivazione = false;
    statoFinestre().gfCampoGestito = false;
    // A line picked in the list does not change the client in hand.
    s.glCliCodice = cliente;
    s.gCliente = record;
    m_mfRiempimento = true;
    impostaTesto(i, statoFinestre().gsTestoAttivo);
    // For a stored person the value of the record wins over gsTestoAttivo, written just before.
    if (m_myModo == 2)
        impostaTesto(i, (i == 3 ? s.gClienteCollegato.CliCodiceFiscale : s.gClienteCollegato.CliPartitaIva).trimmed());
    m_mfRiempimento = false;
    return false;
}

// The result is giI: it is set to the box first, each early return leaves it there as the error,
// and only the last line clears it. A new check must therefore return on failure and fall through
// on success.
void GesCliC::ControllaCampoCollegato(int i)
{
    StatoClienti& st = statoClienti();
    const QString t = testo(i).trimmed();
    st.giI = i;
    if (i == 3 || i == 4) {
        // An empty box passes. Otherwise the length is tested first, so ten characters in box 4
        // are refused (10 < 11) without a search; eleven go on to identificativoLibero.
        if (!t.isEmpty() && (t.size() < (i == 3 ? 16 : 11) || !identificativoLibero(i)))
            return;
    } else if (i == 5) {
        if (t.isEmpty())
            return;
        // From here a failure is 51 instead of 5: ErroreCollegato shows no message for it but
        // still sends the user back to box 5. The empty name above keeps 5 and gets its message.
        st.giI = 51;
        const Omonimi o = CercaOmonimi(t, sessione().gClienteCollegato.CliCodice);
        if (!o.ok)
            return;
        if (o.codice > 0) {
            m_mfSaltaAttivazione = true;
            const int r = MsgBox(o.messaggio, vbYesNo + vbQuestion, QStringLiteral("Collegati omonimi"));
            m_mfSaltaAttivazione = false;
            // Yes accepts the namesake and the check passes. Any other answer brings the former
            // name back, the stored one in mode 2.
            if (r != vbYes) {
                m_mfRiempimento = true;
                impostaTesto(5, statoFinestre().gsTestoAttivo);
                if (m_myModo == 2)
                    impostaTesto(5, sessione().gClienteCollegato.CliRagsoc.trimmed());
                m_mfRiempimento = false;
                return;
            }
        }
    } else if ((i == 9 || i == 11) && !t.isEmpty()) {
        // The look-up takes its table and code from these shared fields, so both are set before
        // the call. The code goes in untrimmed.
        statoCore().gsNomeTabella = QStringLiteral("TabProvincie");
        statoCore().gsCodiceScelto = testo(i);
        if (CaricaDescrizioneCodice(0).mancante)
            return;
        // The box holds the key of the row its text names: the person
        // stores that row.
        TieniChiaveLetta(qobject_cast<QLineEdit*>(m_txt[size_t(i)]), QStringLiteral("TabProvincie"));
    } else if (i == 12 || i == 13) {
        // Just the upper limit: 31 in the day and 2 in the month both pass here. The three boxes
        // are tried together when the year is left.
        if (ValoreNumerico(t) > (i == 12 ? 31 : 12))
            return;
    } else if (i == 14) {
        // GiornoDaCaselle gives 0 for a date it cannot form. With the year empty the day and month
        // are not tried together.
        if (!t.isEmpty() && GiornoDaCaselle(testo(12), testo(13), t) == 0)
            return;
    }
    st.giI = 0;
}

// Reports the number in giI, then turns it into the index of the box to go back to, which uscito
// reads.
void GesCliC::ErroreCollegato()
{
    StatoClienti& st = statoClienti();
    static const QHash<int, QString> testi{
        {3, QStringLiteral("CODICE FISCALE ERRATO O ESISTENTE")}, {4, QStringLiteral("PARTITA IVA ERRATA O ESISTENTE")},
        {5, QStringLiteral("INDICARE LA RAGIONE SOCIALE")},       {9, QStringLiteral("PROVINCIA ERRATA")},
        {11, QStringLiteral("PROVINCIA ERRATA")},                 {12, QStringLiteral("GIORNO DI NASCITA ERRATO")},
        {13, QStringLiteral("MESE DI NASCITA ERRATO")},           {14, QStringLiteral("ANNO DI NASCITA ERRATO")},
    };
    // The caption shows the number before it is changed below: a wrong date reads "ERRORE N. 14"
    // although the focus goes to box 12.
    if (st.giI != 51)
        MsgBox(testi.value(st.giI), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(st.giI));
    // 51 becomes the name box, and 14 becomes 12 so that the whole date is entered again from the
    // day.
    if (st.giI == 51)
        st.giI = 5;
    else if (st.giI == 14)
        st.giI = 12;
}

// The look-up of the current box, from F4 or a double click. The three flags stay up while its
// window is open and its result is written, so neither is taken for work of the user.
void GesCliC::ApriRicercaCampo()
{
    const int f = m_miCampoCorrente;
    if (f < 0 || f >= kCampi || !m_ricerca[size_t(f)])
        return;
    StatoFinestre& sf = statoFinestre();
    StatoCore& sc = statoCore();
    sf.gfCampoGestito = true;
    m_mfSaltaAttivazione = true;
    m_mfRiempimento = true;
    sc.gsCodiceScelto = testo(f).trimmed();
    sc.gsDescrizioneScelta.clear();
    // Remembers whether a window was really opened; the skip flag is lowered at the end only then.
    bool finestra = false;
    if (f == 0) {
        statoClienti().gfRicercaResidente = true;
        ChkCli::Mostra(this, RicercaDi::Collegati);
        finestra = true;
        const int scelto = sessione().gClienteCollegato.CliCodice;
        if (scelto > 0) {
            m_myModo = 2;
            impostaTesto(0, QString::number(scelto));
            // The person picked is shown before anything can be saved over it.
            m_occupato = true;
            m_cmdI[0]->setText(QStringLiteral("&CONFERMA"));
            CaricaCollegato();
            m_txt[0]->setEnabled(false);
            vaiA(m_txt[1]->isEnabled() ? 1 : 3);
            m_occupato = false;
        }
    } else if (f == 7 || f == 8 || f == 10) {
        StatoClienti& st = statoClienti();
        // Kept before the next lines overwrite them; ScegliLocalita puts them back.
        m_capSalvato = st.gsCap;
        m_localitaSalvata = st.gsLocalita;
        m_provinciaSalvata = st.gsProvincia;
        // "20100" in box 7 hands over that CAP and no town; "ROMA" in box 8 hands over an empty
        // CAP and the town. With the box empty the CAP is "." and the town empty.
        st.gsCap = f == 7 ? (testo(7).isEmpty() ? QStringLiteral(".") : testo(7))
                          : (testo(f).isEmpty() ? QStringLiteral(".") : QString());
        st.gsLocalita = f == 7 ? QString() : testo(f);
        st.gsProvincia.clear();
        // Boxes 7 and 8 share one address, so both name the town box 8; box 10 is a town without a
        // CAP box.
        ScegliLocalita(f == 10 ? 10 : 8);
        finestra = true;
    } else if (f == 9 || f == 11) {
        // Emptied first, so that a code found here afterwards is a row picked in the window.
        sc.gsCodiceScelto.clear();
        sc.gsDescrizioneScelta.clear();
        sc.gsNomeTabella = QStringLiteral("TabProvincie");
        // The hook may not be set; the look-up then does nothing.
        if (menuHooks().apriGesTabel && menuHooks().apriGesTabel(this, QStringLiteral("TabProvincie"))) {
            finestra = true;
            // The row picked, by its stored key: a twin stored with blanks
            // is a row of its own.
            if (!sc.gsCodiceScelto.trimmed().isEmpty())
                MettiChiave(qobject_cast<QLineEdit*>(m_txt[size_t(f)]), sc.gsCodiceScelto);
        }
    }
    sf.gfCampoGestito = false;
    m_mfRiempimento = false;
    if (finestra)
        m_mfSaltaAttivazione = false;
}

// Writes the town into the given box and its province into the next: 8 fills 7, 8 and 9, while 10
// fills 10 and 11. Values left empty do not touch their boxes.
void GesCliC::ScegliLocalita(int casella)
{
    // The picker's hand-over values of the caller come back afterwards.
    StatoClienti& st = statoClienti();
    const QString cap = m_capSalvato, localita = m_localitaSalvata, provincia = m_provinciaSalvata;
    GesLocalita::Scegli(this);
    if (!st.gsLocalita.trimmed().isEmpty())
        impostaTesto(casella, st.gsLocalita.trimmed());
    // For box 10 the one before is 9, the province of the address, which a CAP must not overwrite.
    if (casella < 10 && !st.gsCap.trimmed().isEmpty())
        impostaTesto(casella - 1, st.gsCap.trimmed());
    // The town's province as the key of the province row it names.
    if (!st.gsProvincia.trimmed().isEmpty()) {
        impostaTesto(casella + 1, st.gsProvincia);
        TieniChiaveLetta(qobject_cast<QLineEdit*>(m_txt[size_t(casella + 1)]), QStringLiteral("TabProvincie"));
    }
    st.gsCap = cap;
    st.gsLocalita = localita;
    st.gsProvincia = provincia;
}

// Picks a client of the registry, stores a linked person copied from it and loads that person in
// the window.
void GesCliC::CopiaClienteInCollegato()
{
    Sessione& s = sessione();
    PulisciCliente();
    ChkCli::Mostra(this);
    if (s.glCliCodice > 0) {
        impostaTesto(5, s.gCliente.CliRagsoc.trimmed());
        // The new copy has no code yet, so 0 is passed where the check of box 5 passes the
        // person's own code. A namesake stops the copy here without a question.
        const Omonimi o = CercaOmonimi(s.gCliente.CliRagsoc, 0);
        if (o.codice > 0) {
            MsgBox(o.messaggio, vbOKOnly + vbCritical, QStringLiteral("COLLEGATO ESISTENTE"));
        } else {
            // The vestra:: is needed: the bare name would find this method, which takes no
            // arguments.
            const CollegatoCopiato c = vestra::CopiaClienteInCollegato(s.gCliente, m_mlCodiceIniziale);
            if (!c.esito) {
                MsgBox(c.esito.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
            } else {
                m_myModo = 1;
                // The copy is read back under its new code, so the boxes show what was stored.
                LeggiClienteCollegato(c.codice);
                CaricaCollegato();
            }
        }
    }
    // The search was opened without the skip flag: the window is shown
    // again from the person in hand.
    if (isVisible())
        Attivazione();
}

// Returns true when the key is used up. It serves the boxes through eventFilter and the rest of
// the window through keyPressEvent, acting on the current index in both cases.
bool GesCliC::tastoGiu(QKeyEvent* e)
{
    if (GestioneTastiFunzione(e, this))
        return true;
    const int k = e->key();
    const int corrente = m_miCampoCorrente;
    if (k == Qt::Key_R && (e->modifiers() & Qt::ControlModifier)) {
        if (corrente >= 0 && corrente < kCampi)
            RipristinaTestoCasella(m_txt[size_t(corrente)]);
        return true;
    }
    if (k == Qt::Key_F4) {
        ApriRicercaCampo();
        return true;
    }
    bool giu = k == Qt::Key_Down;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        // Enter in the last box goes out by a Tab instead of round the ring to the next box.
        if (corrente == 15) {
            InviaTab(m_txt[15]);
            return true;
        }
        giu = true;
    }
    if (k == Qt::Key_Up)
        CampoPrecedente();
    else if (giu)
        CampoSuccessivo();
    else
        return false;
    // The index has already moved when the old box loses the focus; uscito gets its box from the
    // event, so the right one is checked.
    m_txt[size_t(m_miCampoCorrente)]->setFocus(Qt::OtherFocusReason);
    return true;
}

bool GesCliC::eventFilter(QObject* obj, QEvent* ev)
{
    const int i = indiceDi(obj);
    switch (ev->type()) {
    case QEvent::KeyPress:
        if (i >= 0 && tastoGiu(static_cast<QKeyEvent*>(ev)))
            return true;
        break;
    case QEvent::FocusIn:
        if (i >= 0 && CambioFuocoVero(obj, ev))
            entrato(i);
        break;
    case QEvent::FocusOut: {
        if (i >= 0 && CambioFuocoVero(obj, ev))
            uscito(i);
        break;
    }
    // A press on a command raises the one-leave flag, so the box is not checked on the way. The
    // client button raises gfCampoGestito instead, which uscito does not lower.
    case QEvent::MouseButtonPress:
        if (std::find(m_cmdI.begin(), m_cmdI.end(), obj) != m_cmdI.end())
            m_mfSaltaAttivazione = true;
        else if (obj == m_cmdClienti)
            statoFinestre().gfCampoGestito = true;
        break;
    case QEvent::MouseButtonDblClick:
        if (i >= 0) {
            // The entry of the box may have been ignored, so the look-up is pointed at it here.
            m_miCampoCorrente = i;
            ApriRicercaCampo();
            return true;
        }
        break;
    case QEvent::Shortcut:
        // Alt+A names both "&ANNULLA" and "&Anagrafiche". Shared, the key
        // would only move the focus onto one of them, and the box left
        // would be checked: while the cancel is in sight the key is its
        // own, and leaves as its click does.
        if ((obj == m_cmdI[3] || obj == m_cmdClienti) && static_cast<QShortcutEvent*>(ev)->isAmbiguous()
            && m_cmdI[3]->isVisible() && m_cmdI[3]->isEnabled()) {
            m_cmdI[3]->animateClick();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

// Keys the boxes have not used. Enter is used up by tastoGiu, so QDialog does not get it to press
// a default button.
void GesCliC::keyPressEvent(QKeyEvent* e)
{
    if (tastoGiu(e))
        return;
    QDialog::keyPressEvent(e);
}

} // namespace vestra
