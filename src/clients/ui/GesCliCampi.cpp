// GesCli: entering and leaving the boxes, the keys the window previews, the
// ring of its boxes, the code box and the month boxes.
#include "clients/ui/GesCli.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "clients/StatoClienti.h"
#include "clients/EditorCliente.h"
#include "clients/ui/AnelloCaselle.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/GesLocalita.h"
#include "core/CodiciTabelle.h"
#include "core/Lookup.h"
#include "core/StatoCore.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/CasellaCodice.h"
#include "services/ui/RicercaCodice.h"
#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {

// Stem of the message captions, to which the callers add " -ERRORE".
QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

} // namespace

// A result below 0 is read by the event filter as "not a box".
int GesCli::indiceDi(const QObject* obj) const
{
    return IndiceCasella(m_txt, obj);
}

// The index is not tested here: the caller must have it within the boxes, as RicercaCampoCliente
// does.
bool GesCli::puoAvereFuoco(int i) const
{
    return CasellaRaggiungibile(m_txt[size_t(i)], this);
}

// Changes the index alone; tastoGiu then focuses the box, or box 3 when that one is missing or
// hidden.
void GesCli::CampoSuccessivo()
{
    m_miCampoCorrente = CasellaVicina(m_txt, m_miCampoCorrente, 1, this);
}

void GesCli::CampoPrecedente()
{
    m_miCampoCorrente = CasellaVicina(m_txt, m_miCampoCorrente, -1, this);
}

// The box entered becomes the current one for the keys and the look-up.
void GesCli::entrato(int i)
{
    // A focus change the window itself caused does not move the current index.
    if (m_mfSaltaAttivazione)
        return;
    m_miCampoCorrente = i;
    EntraCasellaCliente(m_txt[size_t(i)], testo(i));
}

// Checks the box left and, when ControllaCampoCliente refuses it, shows the error and moves the
// focus to the box to correct. Leaving box 0 loads a client instead.
void GesCli::uscito(int i)
{
    // Nothing is checked while an earlier refusal stands in giI or a look-up is running. The skip
    // flag is left as it is for a later leave.
    if (statoClienti().giI > 0 || statoFinestre().gfCampoGestito)
        return;
    // Used up by one leave.
    if (m_mfSaltaAttivazione) {
        m_mfSaltaAttivazione = false;
        return;
    }
    // In the network edition an open pop-up list also suspends the checks, since the list will
    // still write into the box.
    if (m_occupato || m_mfRiempimento || (!standard() && m_mfListaAttiva) || !isVisible())
        return;
    if (i == 0) {
        ProceduraCodice();
        return;
    }
    ControllaCampoCliente(i);
    if (statoClienti().giI < 1)
        return;
    m_mfSaltaAttivazione = true;
    ErroreCliente();
    m_mfSaltaAttivazione = false;
    // ErroreCliente has by now replaced 51 by 3 and 16 by 14. A wrong date found on leaving the
    // year gives 14, so the year box is not marked and the focus goes to the day.
    const int errore = statoClienti().giI;
    if (errore == i)
        SegnaRitorno(m_txt[size_t(i)]);
    // The box of an index can be null, so it is tested before it is used.
    if (errore >= 1 && errore < kCampi && m_txt[size_t(errore)])
        m_txt[size_t(errore)]->setFocus(Qt::OtherFocusReason);
}

// Reads the code box and not the session: a search or a list may have left another client there,
// while the box keeps the editor's own.
int GesCli::codiceProprio() const
{
    return int(ValoreNumerico(testo(0).trimmed()));
}

// giI carries the result: the box index is put in at once, a return inside a branch leaves it as
// the error, and the end clears it. Boxes without a branch pass.
void GesCli::ControllaCampoCliente(int i)
{
    StatoClienti& st = statoClienti();
    const QString t = testo(i).trimmed();
    // Start of the four coded boxes of the map; their error text is chosen in ErroreCliente by the
    // same range.
    const int mappa = primoCodiceMappa();
    st.giI = i;
    if (i == 1 || i == 2) {
        // Sixteen characters for box 1 and eleven for box 2. A shorter text is refused without a
        // search, and an empty one passes.
        const int lunghezza = i == 1 ? 16 : 11;
        if (!t.isEmpty() && (t.size() < lunghezza || !identificativoLibero(i)))
            return;
    } else if (i == 3) {
        if (t.isEmpty())
            return;
        // The empty name above fails as 3 and gets a message. From here a failure is 51, which
        // ErroreCliente reports without one, since the user may have just answered the question
        // about the namesake.
        st.giI = 51;
        if (!ControllaClienteEsistente())
            return;
    } else if ((i == 9 || (standard() && i == 13)) && !t.isEmpty()) {
        // Box 13 is a province in the standard edition; in the other it is the birth place, so it
        // does not come here. Table and code are handed over in shared fields.
        statoCore().gsNomeTabella = QStringLiteral("TabProvincie");
        statoCore().gsCodiceScelto = testo(i);
        if (CaricaDescrizioneCodice(0).mancante)
            return;
        tieniChiave(i);
    } else if (standard() && (i == 10 || i == 31) && !t.isEmpty()) {
        // These boxes just keep the key of their row; an unknown code is not refused at this
        // point.
        tieniChiave(i);
    } else if (i == 14 || i == 15) {
        // Negative values are refused and 0 passes. Day 31 with month 2 also passes here: the date
        // is tried as a whole when the year is left.
        const double v = ValoreNumerico(t);
        if (v < 0 || v > (i == 14 ? 31 : 12))
            return;
    } else if (i == 16) {
        // 0 means that no date can be formed from the three boxes. An empty year skips the test.
        if (!t.isEmpty() && GiornoDaCaselle(testo(14), testo(15), t) == 0)
            return;
    } else if (i >= mappa && i <= mappa + 3 && !t.isEmpty()) {
        // The position of the box in the map gives the number of its table and of its label.
        const QString descrizione = DescrizioneCodice(i - mappa);
        if (!descrizione.trimmed().isEmpty())
            tieniChiave(i);
        // Written even when nothing was found, so a wrong code wipes the old description. That is
        // why the refusal waits until the label and the map are up to date.
        m_lbCliTab[size_t(i - mappa)]->setText(descrizione);
        if (standard())
            aggiornaMappa();
        if (descrizione.trimmed().isEmpty())
            return;
    } else if (!standard() && (i == 6 || i == 10 || i == 18) && !t.isEmpty()) {
        // The coded boxes take only a code of their list.
        QListWidget* lista = m_lista[size_t(i == 6 ? 2 : i == 10 ? 1 : 0)];
        // A line of the list starts with its code: three characters for box 10, one for boxes 6
        // and 18. Only that part is compared, exactly, and lines with a blank code never match.
        const int caratteri = i == 10 ? 3 : 1;
        bool trovato = false;
        for (int r = 0; r < lista->count() && !trovato; ++r) {
            const QString voce = lista->item(r)->text().left(caratteri).trimmed();
            trovato = !voce.isEmpty() && voce == t;
        }
        if (!trovato)
            return;
    }
    st.giI = 0;
}

void GesCli::tieniChiave(int i)
{
    // The box holds the key of the row its text names (" Y" for "Y" when
    // only that shape is stored): the client stores that row.
    TieniChiaveLetta(qobject_cast<QLineEdit*>(m_txt[size_t(i)]), tabellaDellaCasella(i));
}

// Tells whether no other client holds the tax code or VAT number in the box. If one does, the list
// is shown, the box gets its former text back and false makes the check fail.
bool GesCli::identificativoLibero(int i)
{
    // The list of the clients holding the same code (EleCli) may pick
    // another client: the editor goes on with its own.
    Sessione& s = sessione();
    const int proprio = codiceProprio();
    // Sets the session to the client of the code box before the search runs.
    s.glCliCodice = proprio;
    QVector<RigaRicercaCodice> righe;
    const int altri = RicercaClientiCodice(testo(i).trimmed(), &righe);
    // Zero or a negative count lets the text pass.
    if (altri <= 0)
        return true;
    const RecCliente record = s.gCliente;
    statoFinestre().gfCampoGestito = true;
    m_mfSaltaAttivazione = true;
    MostraElencoCodici(this, righe);
    m_mfSaltaAttivazione = false;
    statoFinestre().gfCampoGestito = false;
    // The list may have changed both the session's code and its record. The code is also written
    // into the record, so that the two agree.
    s.glCliCodice = proprio;
    s.gCliente = record;
    s.gCliente.CliCodice = proprio;
    m_mfRiempimento = true;
    impostaTesto(i, statoFinestre().gsTestoAttivo);
    // A stored client gets the value of the copied record; otherwise gsTestoAttivo stays in the
    // box.
    if (m_myModo == 2)
        impostaTesto(i, (i == 1 ? record.CliCodiceFiscale : record.CliPartitaIva).trimmed());
    m_mfRiempimento = false;
    return false;
}

// True when the name may stay: no namesake, or one the user accepted. False covers both a failed
// search and a refusal, and the caller treats them alike.
bool GesCli::ControllaClienteEsistente()
{
    const Omonimi o = ClientiOmonimi(testo(3), codiceProprio());
    if (!o.ok)
        return false;
    // No namesake, so no question is asked.
    if (o.codice == 0)
        return true;
    m_mfSaltaAttivazione = true;
    const int risposta = MsgBox(o.messaggio, vbYesNo + vbQuestion, QStringLiteral("Clienti omonimi"));
    m_mfSaltaAttivazione = false;
    // Anything but yes falls through to the lines that bring the former name back.
    if (risposta == vbYes)
        return true;
    m_mfRiempimento = true;
    impostaTesto(3, statoFinestre().gsTestoAttivo);
    if (m_myModo == 2)
        impostaTesto(3, sessione().gCliente.CliRagsoc.trimmed());
    m_mfRiempimento = false;
    return false;
}

// Shows the message for giI and then replaces the number by the box to return to. uscito must read
// giI after this call, not before.
void GesCli::ErroreCliente()
{
    StatoClienti& st = statoClienti();
    static const QHash<int, QString> testi{
        {1, QStringLiteral("CODICE FISCALE ERRATO O ESISTENTE")},
        {2, QStringLiteral("PARTITA IVA ERRATA O ESISTENTE")},
        {3, QStringLiteral("INDICARE LA RAGIONE SOCIALE")},
        {6, QStringLiteral("SESSO ERRATO O NON INDICATO")},
        {9, QStringLiteral("PROVINCIA ERRATA")},
        {10, QStringLiteral("NAZIONALITA' INESISTENTE")},
        {13, QStringLiteral("PROVINCIA ERRATA")},
        {14, QStringLiteral("GIORNO DI NASCITA ERRATO")},
        {15, QStringLiteral("MESE DI NASCITA ERRATO")},
        {16, QStringLiteral("ANNO DI NASCITA ERRATO")},
        {18, QStringLiteral("TIPO DOCUMENTO ERRATO")},
    };
    // The map boxes start at an index worked out at run time, so they cannot stand in the static
    // table; one text serves all four.
    const int mappa = primoCodiceMappa();
    QString testo = testi.value(st.giI);
    // Tested after the table, so it wins where an index of the map also has a text there.
    if (st.giI >= mappa && st.giI <= mappa + 3)
        testo = QStringLiteral("CODICE ERRATO");
    // The caption keeps the original number: a wrong date says 16 while the focus will go to 14.
    if (st.giI != 51)
        MsgBox(testo, vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(st.giI));
    if (st.giI == 51)
        st.giI = 3;
    else if (st.giI == 16)
        st.giI = 14;
}

// Decides by the code box: another number than 0 opens that client or offers to insert it, empty
// or 0 takes the next free code. The ways that succeed meet at MostraCliente, after which the code
// can no longer be changed.
void GesCli::ProceduraCodice()
{
    Sessione& s = sessione();
    auto* codiceBox = static_cast<QLineEdit*>(m_txt[0]);
    // Restored on each way out, so a call made while the window is already busy does not end that
    // state.
    const bool eraOccupato = m_occupato;
    m_occupato = true;
    // The commands of a stored client go away first and come back only when the read finds one.
    MostraComandiCliente(false);
    PulisciCliente();
    const int codice = int(ValoreNumerico(testo(0).trimmed()));
    s.glCliCodice = codice;
    if (codice != 0) {
        m_myModo = 2;
        // The reader clears the record of a code no client has: the record,
        // not the session's code, says whether the client is stored.
        LeggiCliente(codice);
        s.glCliCodice = s.gCliente.CliCodice;
        if (s.glCliCodice != 0) {
            MostraComandiCliente(true);
            m_cmdI[0]->setText(QStringLiteral("&CONFERMA"));
            // The network edition has to bring the confirm button back into view.
            if (!standard())
                m_cmdI[0]->show();
        } else {
            // The question takes the focus from the window; the flag keeps that from counting as a
            // leave or an entry.
            m_mfSaltaAttivazione = true;
            const int risposta = MsgBox(QStringLiteral("CODICE  ") + testo(0).trimmed()
                                            + QStringLiteral("  INESISTENTE: LO VUOI INSERIRE"),
                                        vbYesNo + vbQuestion, titolo() + QStringLiteral(" -ERRORE"));
            m_mfSaltaAttivazione = false;
            if (risposta != vbYes) {
                // The user stays on the code box, open for another number, and no client is shown.
                codiceBox->setEnabled(true);
                codiceBox->setFocus(Qt::OtherFocusReason);
                m_occupato = eraOccupato;
                return;
            }
            // The failed read has emptied both the session's code and the record's; the typed one
            // goes into each before the boxes are filled.
            s.glCliCodice = codice;
            s.gCliente.CliCodice = codice;
            m_cmdI[0]->setText(QStringLiteral("&INSERISCI"));
        }
    } else {
        m_myModo = 1;
        bool ok = false;
        // Each edition has its own limit for the codes. ok tells a failure, in which case the
        // number is not used.
        const int prossimo = ProssimoCodiceCliente(standard() ? kCodiceLimiteStandard : kCodiceLimiteRete, ok);
        if (!ok) {
            m_mfSaltaAttivazione = true;
            MsgBox(QStringLiteral("ERRORE NELLA TABELLA CLIENTI"), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
            m_mfSaltaAttivazione = false;
            // No client is in hand, and the code box is opened again.
            m_myModo = 0;
            codiceBox->setEnabled(true);
            codiceBox->setFocus(Qt::OtherFocusReason);
            m_occupato = eraOccupato;
            return;
        }
        s.glCliCodice = prossimo;
        s.gCliente.CliCodice = prossimo;
        m_cmdI[0]->setText(QStringLiteral("&INSERISCI"));
    }
    // Fill first, lock second: the boxes are written from the record while m_occupato still holds
    // the checks back.
    MostraCliente();
    // Disabling the box makes Qt move the focus away; with m_occupato up this leave does not start
    // the procedure again.
    codiceBox->setEnabled(false);
    m_txt[1]->setFocus(Qt::OtherFocusReason);
    // Written directly, since entrato may have been told to ignore the entry.
    m_miCampoCorrente = 1;
    SelezionaTestoCampo(static_cast<QLineEdit*>(m_txt[1]));
    m_occupato = eraOccupato;
}

// Switches a month between planned and not planned. It is called for Enter on whatever box is
// current, so the range test makes it do nothing outside the months.
void GesCli::ClickMese(int i)
{
    if (i < kPrimoMese || i >= kCampi || !m_txt[size_t(i)]->isEnabled())
        return;
    // Months count from 1: the box kPrimoMese is month 1, the next one month 2. m_cmdCau is
    // indexed by that number, the year's actions below by one less.
    const int m = i - kPrimoMese + 1;
    QPushButton* pulsante = m_cmdCau[size_t(m)];
    const int cliente = codiceProprio();
    if (meseProgrammato(m)) {
        // A shown button with a text stands for visits already planned; without one the month is
        // switched off with no question. isVisibleTo looks at the button's own state within the
        // window, even if the window is not on screen.
        if (pulsante->isVisibleTo(this) && !pulsante->text().trimmed().isEmpty()) {
            m_mfSaltaAttivazione = true;
            // vbDefaultButton2 makes No the answer of a hasty Enter, because yes deletes visits.
            const int risposta = MsgBox(QStringLiteral("ESISTONO DELLE VISITE PROGRAMMATE PER ") + testo(i).trimmed()
                                            + QStringLiteral("\nCANCELLO LE VISITE PERIODICHE DEL MESE?"),
                                        vbYesNo + vbQuestion + vbDefaultButton2,
                                        QStringLiteral("CANCELLAZIONE VISITE MENSILI"));
            m_mfSaltaAttivazione = false;
            if (risposta != vbYes)
                return;
            QString errore;
            // The visits are deleted before the colour changes, so after a failure the month still
            // shows as planned.
            if (!CancellaVisitePeriodicheMese(cliente, m, &errore)) {
                MsgBox(QStringLiteral("Errore in scrittura: operazione impossibile\n") + errore, vbOKOnly + vbCritical,
                       titolo() + QStringLiteral(" -ERRORE"));
                return;
            }
        }
        coloraMese(i, false);
        pulsante->hide();
        return;
    }
    coloraMese(i, true);
    // The text is set before the button is shown and clicked.
    pulsante->setText(AzioniAppuntamentiAnno(cliente)[size_t(m - 1)]);
    pulsante->show();
    // The periodic visit of the month is planned.
    pulsante->click();
}

// Opens the look-up that belongs to the current box: the client search, a list of the network
// edition, the towns or a code table. What is picked goes straight into the boxes.
void GesCli::RicercaCampoCliente()
{
    const int f = m_miCampoCorrente;
    // The range is tested first, because the two tests after it use the index.
    if (f < 0 || f >= kCampi || !m_ricerca[size_t(f)] || !puoAvereFuoco(f))
        return;
    if (f == 0) {
        // The client search stays loaded behind the editor, so that the
        // return after a save shows it again as it was.
        statoFinestre().gfCampoGestito = true;
        statoClienti().gfRicercaResidente = true;
        m_mfSaltaAttivazione = true;
        Sessione& s = sessione();
        // Emptied so that a code of 1 or more after the search means a client was picked.
        s.glCliCodice = 0;
        ChkCli::Mostra(this);
        m_mfSaltaAttivazione = false;
        statoFinestre().gfCampoGestito = false;
        if (s.glCliCodice >= 1) {
            // The client picked is shown before anything can be saved
            // over it.
            m_myModo = 2;
            // Writing the code into the box is not typing: the flag marks it as filling.
            m_mfRiempimento = true;
            impostaTesto(0, QString::number(s.glCliCodice));
            m_mfRiempimento = false;
            m_occupato = true;
            m_cmdI[0]->setText(QStringLiteral("&CONFERMA"));
            MostraCliente();
            // m_occupato is still up, so losing the focus here does not send the code through
            // ProceduraCodice.
            m_txt[0]->setEnabled(false);
            m_txt[1]->setFocus(Qt::OtherFocusReason);
            MostraComandiCliente(true);
            m_occupato = false;
        }
        return;
    }
    if (!standard() && (f == 6 || f == 10 || f == 18)) {
        // The coded boxes of the network edition offer their list; the
        // flag stays set for the leave of the box the list takes the focus
        // from.
        m_mfSaltaAttivazione = true;
        apriLista(f);
        return;
    }
    StatoFinestre& sf = statoFinestre();
    StatoCore& sc = statoCore();
    StatoClienti& st = statoClienti();
    sf.gfCampoGestito = true;
    m_mfSaltaAttivazione = true;
    m_mfRiempimento = true;
    sc.gsCodiceScelto = testo(f).trimmed();
    sc.gsDescrizioneScelta.clear();
    const int mappa = primoCodiceMappa();
    // The birth place is box 12 in the standard edition and box 13 in the other.
    const bool nascita = standard() ? f == 12 : f == 13;
    bool finestra = false;
    QString tabella;
    if (f == 7 || f == 8 || nascita) {
        // "20100" in box 7 is handed over as CAP with no town; "ROMA" in box 8 as town with an
        // empty CAP. An empty box gives "." as CAP whichever box it is.
        st.gsCap = f == 7 ? testo(7) : QString();
        st.gsLocalita = f == 7 ? QString() : testo(f);
        if (testo(f).trimmed().isEmpty())
            st.gsCap = QStringLiteral(".");
        // From the CAP box the town box 8 is named, so boxes 7 and 8 fill the same address.
        ScegliLocalitaCliente(f == 7 ? 8 : f);
        finestra = true;
    } else if (f == 9 || (f == 10 && standard())) {
        // Emptied so that only a row picked in the window can put a code here.
        sc.gsCodiceScelto.clear();
        sc.gsDescrizioneScelta.clear();
        tabella = f == 9 ? QStringLiteral("TabProvincie") : QStringLiteral("TabNazioni");
    } else if (f >= mappa && f <= mappa + 3) {
        sc.gsCodiceScelto.clear();
        // The place within the map selects the table, as it does for the label.
        tabella = masTabelleCodici[size_t(f - mappa)];
    }
    if (!tabella.isEmpty()) {
        sc.gsNomeTabella = tabella;
        // Without a hook, or when the hook returns false, the box stays as it is.
        if (menuHooks().apriGesTabel && menuHooks().apriGesTabel(this, tabella)) {
            finestra = true;
            if (!sc.gsCodiceScelto.trimmed().isEmpty()) {
                // The row picked, by its stored key: a twin stored with
                // blanks is a row of its own.
                impostaChiave(f, sc.gsCodiceScelto);
                if (f >= mappa && f <= mappa + 3) {
                    // The check runs on leaving the box; after a pick the description is shown at
                    // once.
                    m_lbCliTab[size_t(f - mappa)]->setText(DescrizioneCodice(f - mappa));
                    if (standard())
                        aggiornaMappa();
                }
            }
        }
    }
    // Lowered after the result is written, so that the writes above still count as filling.
    sf.gfCampoGestito = false;
    m_mfRiempimento = false;
    // The activation after the look-up's window only clears the flag; with
    // no window shown it stays for the next leave of a box.
    if (finestra)
        m_mfSaltaAttivazione = false;
}

// Spreads the town picked over the boxes around it: 8 takes the town, 7 the CAP and 9 the
// province; 12 takes the town and 13 its province. In the network edition box 13 takes the town
// alone, because the box after it is the day of birth.
void GesCli::ScegliLocalitaCliente(int casella)
{
    StatoClienti& st = statoClienti();
    // The picker reads and returns its values in the shared state; a value left empty does not
    // touch its box.
    GesLocalita::Scegli(this);
    if (!st.gsLocalita.trimmed().isEmpty())
        impostaTesto(casella, st.gsLocalita.trimmed());
    // The address town has a CAP box before it, the birth place has not.
    if (casella < 12 && !st.gsCap.trimmed().isEmpty())
        impostaTesto(casella - 1, st.gsCap.trimmed());
    // The network edition's birth place takes the town only.
    // The town's province as the key of the province row it names.
    if (!st.gsProvincia.trimmed().isEmpty() && (standard() || casella < 12))
        impostaChiave(casella + 1, CodiceLetto(QStringLiteral("TabProvincie"), QStringLiteral("Codice"), st.gsProvincia));
}

// Places the list of a coded box under it, within the window, and hands it the focus.
void GesCli::apriLista(int campo)
{
    // Boxes 6, 10 and 18 use lists 2, 1 and 0; ControllaCampoCliente relies on the same pairing.
    QListWidget* l = m_lista[size_t(campo == 6 ? 2 : campo == 10 ? 1 : 0)];
    // Set before the focus moves, because listaEntrata and listaUscita read from it which box they
    // serve.
    m_campoLista = campo;
    QWidget* box = m_txt[size_t(campo)];
    const QPoint p = box->mapTo(this, QPoint(0, box->height()));
    int larghezza = 0;
    for (int r = 0; r < l->count(); ++r)
        larghezza = std::max(larghezza, l->fontMetrics().horizontalAdvance(l->item(r)->text()));
    // Room for one row more than the list has, but not past the bottom of the window. Five rows of
    // 20 pixels ask for 20 * 6 + 4 = 124; with 100 pixels left under the box the list gets 100.
    l->resize(larghezza + 40, std::min(height() - p.y(), l->sizeHintForRow(0) * (l->count() + 1) + 4));
    // Near the right edge the list moves left until it fits.
    l->move(std::min(p.x(), width() - l->width()), p.y());
    l->show();
    l->raise();
    // Last, because this focus change is what calls listaEntrata through the event filter.
    l->setFocus(Qt::OtherFocusReason);
}

// Runs when a list gets the focus: it suspends the box checks and selects the line that matches
// the box.
void GesCli::listaEntrata(int i)
{
    m_mfListaAttiva = true;
    QListWidget* l = m_lista[size_t(i)];
    const QString t = testo(m_campoLista).trimmed();
    // The maximum length of the box is the length of the code at the start of each line.
    const int lunghezza = static_cast<QLineEdit*>(m_txt[size_t(m_campoLista)])->maxLength();
    int scelta = -1;
    if (!t.isEmpty()) {
        // An exact code is looked for first, over all lines; the beginning of a code is tried only
        // if none matches. With "A" in a two-character box, a line coded "A" wins over an earlier
        // one coded "AB".
        for (int r = 0; r < l->count() && scelta < 0; ++r)
            if (l->item(r)->text().left(lunghezza).trimmed() == t)
                scelta = r;
        for (int r = 0; r < l->count() && scelta < 0; ++r)
            if (!l->item(r)->text().trimmed().isEmpty() && l->item(r)->text().left(lunghezza).startsWith(t))
                scelta = r;
    }
    // -1 leaves no current line, and the selection is cleared too, since listaUscita writes
    // whatever line is selected.
    l->setCurrentRow(scelta);
    if (scelta < 0)
        l->clearSelection();
}

// Runs when the list loses the focus, by Enter or in another way, and then hides it.
void GesCli::listaUscita(int i)
{
    QListWidget* l = m_lista[size_t(i)];
    const int lunghezza = static_cast<QLineEdit*>(m_txt[size_t(m_campoLista)])->maxLength();
    // With no line selected the box keeps its text.
    if (l->currentItem() && l->currentItem()->isSelected())
        impostaTesto(m_campoLista, l->currentItem()->text().left(lunghezza).trimmed());
    l->hide();
    // From here on the leaves of the boxes are checked again.
    m_mfListaAttiva = false;
    statoFinestre().gfCampoGestito = false;
}

// True means the key is used up. The order matters: function keys first, then the open list, then
// the keys that act on the current box.
bool GesCli::tastoGiu(QKeyEvent* e)
{
    const int k = e->key();
    bool fatto = false;
    if (standard()) {
        fatto = GestioneTastiFunzione(e, this);
    } else {
        // A window a function key opens does not refill the editor.
        m_mfSaltaAttivazione = true;
        fatto = GestioneTastiFunzione(e, this);
        m_mfSaltaAttivazione = false;
    }
    if (fatto)
        return true;
    // The arrows and Enter belong to the open list, not to the ring of boxes.
    if (!standard() && m_mfListaAttiva)
        return false;
    const bool invio = k == Qt::Key_Return || k == Qt::Key_Enter;
    const int corrente = m_miCampoCorrente;
    if (k == Qt::Key_R && (e->modifiers() & Qt::ControlModifier)) {
        if (corrente >= 0 && corrente < kCampi)
            RipristinaTestoCasella(m_txt[size_t(corrente)]);
        return true;
    }
    // Home goes to box 1 from any box, so it does not move the cursor within the text.
    if (k == Qt::Key_Home) {
        m_miCampoCorrente = 1;
        m_txt[1]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (k == Qt::Key_F4) {
        RicercaCampoCliente();
        return true;
    }
    bool giu = k == Qt::Key_Down;
    if (invio) {
        // Enter on the last box leaves it by a Tab; its month is not switched.
        if (corrente == kCampi - 1) {
            InviaTab(m_txt[size_t(corrente)]);
            return true;
        }
        // Enter on a month switches it before moving on; on any other box the call returns at
        // once.
        ClickMese(corrente);
        giu = true;
    }
    if (k == Qt::Key_Up)
        CampoPrecedente();
    else if (giu)
        CampoSuccessivo();
    else
        return false;
    // The box the ring gives may be null or hidden; the name, box 3, takes the focus instead.
    QWidget* dove = m_txt[size_t(m_miCampoCorrente)];
    if (dove && dove->isVisibleTo(this))
        dove->setFocus(Qt::OtherFocusReason);
    else
        m_txt[3]->setFocus(Qt::OtherFocusReason);
    return true;
}

// Sorts the events in three steps: the pop-up lists, the titles that drag a panel, then the boxes
// and buttons. An event of a list ends in the first step and does not reach the others.
bool GesCli::eventFilter(QObject* obj, QEvent* ev)
{
    // The pop-up lists of the network edition.
    for (int k = 0; k < 4; ++k) {
        // A list that was not created is null and is passed over.
        if (!m_lista[size_t(k)] || obj != m_lista[size_t(k)])
            continue;
        if (ev->type() == QEvent::FocusIn) {
            listaEntrata(k);
        } else if (ev->type() == QEvent::FocusOut) {
            listaUscita(k);
        } else if (ev->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent*>(ev)->key();
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                // Enter gives the focus back to the box; the list then loses it, and listaUscita
                // writes the selected line.
                m_txt[size_t(m_campoLista)]->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return QDialog::eventFilter(obj, ev);
    }
    // A panel is moved by its title.
    if (standard() && obj && (obj->objectName() == QLatin1String("lbTitColleg") || obj->objectName() == QLatin1String("lbTitMappa"))) {
        QWidget* pannello = static_cast<QWidget*>(obj)->parentWidget();
        // Only mouse events are read as such.
        const auto me = [ev] { return static_cast<QMouseEvent*>(ev); };
        if (ev->type() == QEvent::MouseButtonPress) {
            m_trascinato = pannello;
            // The distance from the panel's corner to the mouse, kept so that the panel does not
            // jump under the pointer when it starts to move.
            m_presa = me()->globalPosition().toPoint() - pannello->pos();
            return true;
        }
        if (ev->type() == QEvent::MouseMove && m_trascinato == pannello) {
            const QPoint p = me()->globalPosition().toPoint() - m_presa;
            // Keeps the panel inside the window: 300 pixels wide in a window of 800, it can go
            // from 0 to 500. The inner max gives 0 when the panel is larger than the window,
            // because std::clamp needs an upper limit not below the lower one.
            pannello->move(std::clamp(p.x(), 0, std::max(0, width() - pannello->width())),
                           std::clamp(p.y(), 0, std::max(0, height() - pannello->height())));
            return true;
        }
        if (ev->type() == QEvent::MouseButtonRelease) {
            // Ends the drag; later moves of the mouse find no panel to move.
            m_trascinato = nullptr;
            return true;
        }
    }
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
        // Another window coming up (a message, a list) is not leaving the box.
        if (i >= 0 && CambioFuocoVero(obj, ev))
            uscito(i);
        break;
    }
    case QEvent::MouseButtonPress:
        // A press on a command must not have the box checked first, so the next leave is skipped.
        // The obj test keeps a null object from matching a button that was not created.
        if (std::find(m_cmdI.begin(), m_cmdI.end(), obj) != m_cmdI.end() || obj == m_cmdVisite
            || (obj && (obj == m_cmdCollegati || obj == m_cmdTipiTel)))
            m_mfSaltaAttivazione = true;
        break;
    case QEvent::MouseButtonRelease:
        // A month box is switched by releasing the left button on it; other boxes stay below
        // kPrimoMese.
        if (i >= kPrimoMese && static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton)
            ClickMese(i);
        break;
    case QEvent::MouseButtonDblClick:
        if (i >= 0) {
            // Points the look-up at the box clicked, even if its entry was ignored.
            m_miCampoCorrente = i;
            RicercaCampoCliente();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

// Gets the keys that no box or list has used. In the standard edition only the function keys are
// handled here; the other keys of the boxes come through the event filter.
void GesCli::keyPressEvent(QKeyEvent* e)
{
    if (!standard()) {
        // The network edition previews every key, whatever has the focus:
        // Enter on a button moves on instead of pressing it.
        if (tastoGiu(e))
            return;
        // With a list open tastoGiu does not use Enter; it is stopped here so that QDialog does
        // not press its default button.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            return;
    } else if (GestioneTastiFunzione(e, this)) {
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace vestra
