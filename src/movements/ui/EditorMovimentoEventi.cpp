// The movement editor's events: entering and leaving boxes, the keys, the
// moves between boxes and the look-ups a double click or F4 opens.
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EditorMovimentoComune.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QScopeGuard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <optional>
#include <utility>

#include "core/Impostazioni.h"
#include "core/Lookup.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/Formati.h"
#include "core/lookups/Indici.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/Riprova.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "movements/ScritturaMovimenti.h"
#include "movements/ui/HooksMovimenti.h"
#include "movements/ui/ListeMovimento.h"
#include "platform/db/Database.h"
#include "platform/ui/CasellaInMano.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

using namespace editore;

void EditorMovimento::spostaFuoco(int campo)
{
    if (campo >= 1 && campo <= kUltimoCampo)
        spostaFuoco(m_txt[size_t(campo)]);
}

void EditorMovimento::spostaFuoco(QLineEdit* casella)
{
    // After the focus change in progress: the box left on the way is not
    // checked, the box reached is entered as usual.
    QTimer::singleShot(0, this, [this, casella] {
        QWidget* ora = focusWidget();
        m_salta = indiceCampo(ora) >= 1 && ora != casella;
        if (casella->isEnabled())
            casella->setFocus(Qt::OtherFocusReason);
        if (!casella->hasFocus())
            m_salta = false;
    });
}

// ---- Events ---------------------------------------------------------------------------

int EditorMovimento::indiceCampo(const QObject* o) const
{
    for (int i = 0; i <= kUltimoCampo; ++i)
        if (m_txt[size_t(i)] == o)
            return i;
    return -1;
}

bool EditorMovimento::evidenziato(int campo) const
{
    if (campo < 0 || campo > kUltimoCampo)
        return false;
    return m_txt[size_t(campo)]->palette().color(QPalette::Base)
           == ColoreDaNumero(impostazioni().glColoreEvidenza);
}

void EditorMovimento::entrato(int campo, bool ritorno)
{
    if (gesMovim()) {
        m_occupato = false;
        m_pick->nascondi();
    }
    if (m_salta)
        return;
    statoFinestre().gfCampoGestito = false;
    m_giI = 0;
    m_campoCorrente = campo;
    if (ritorno) {
        // Back after a refusal: the date, product and text of the entry stay.
        SelezionaTesto(m_txt[size_t(campo)]);
        return;
    }
    m_dataEntrata = testoData();
    m_prodottoEntrata = m_txt[4]->text().trimmed();
    SelezionaTestoCampo(m_txt[size_t(campo)]);
}

void EditorMovimento::uscito(int campo)
{
    if (m_salta) {
        m_salta = false;
        return;
    }
    if (m_pick->attiva() || m_giI >= 1 || statoFinestre().gfCampoGestito)
        return;
    // A click into the pick list on show moves the focus before the list
    // knows it is in use: going into it is no leaving of the box either.
    if (QApplication::focusWidget() == m_lista && m_lista->isVisible())
        return;
    m_occupato = true;
    int esito = 0;
    try {
        proponiSeVuota(campo);
        esito = ControllaCampoMovimento(campo);
    } catch (const ErroreDati& e) {
        m_occupato = false;
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
        return;
    }
    m_occupato = false;
    if (esito >= 1) {
        // The box reached meanwhile is not entered; the focus goes back.
        m_salta = true;
        ErroreMovimento(esito);
        if (m_giI == campo)
            m_ritorno = m_txt[size_t(campo)];
        spostaFuoco(m_giI);
        return;
    }
    QLineEdit* t = m_txt[size_t(campo)];
    // A box entered and left as it was works nothing out.
    const bool cambiata = t != m_casellaEntrata || t->text() != m_testoEntrata;
    if (campo >= 11 && campo <= 13) {
        // Shown in the amount's format, the figure behind the box as typed
        // (or as stored), however the text rounds it: the text the figures
        // are told from.
        m_occupato = true;
        const double v = CifraMostrata(t).value_or(ValoreDaTesto(t->text()));
        MostraCifra(t, v, FormattaNumeroGrande(m_txt[10]->text(), v, QStringLiteral("0")));
        m_occupato = false;
    }
    // The boxes of the movement's code, mandate, client and modality are no
    // source of the figures (the mandate's product comes by its own road).
    if (cambiata && campo >= 4 && campo != 6)
        figureDalleFonti();
}

bool EditorMovimento::eventFilter(QObject* o, QEvent* e)
{
    const int campo = indiceCampo(o);
    switch (e->type()) {
    case QEvent::FocusIn: {
        // Coming back from another window is no entry into the box; the
        // first focus of the window is.
        const bool vero = CambioFuocoVero(o, e);
        const bool primo = std::exchange(m_primoFuoco, false);
        if (!primo && !vero)
            break;
        // Back in a box whose leaving was refused: no new entry. What it
        // held when the user came into it stays what Ctrl+R gives back and
        // what a change is told from, not the refused text.
        const bool ritorno = o == m_ritorno;
        if (ritorno)
            m_ritorno = nullptr;
        if (auto* t = qobject_cast<QLineEdit*>(o);
            t && !ritorno && (campo >= 1 || o == m_numQuote || o == m_valQuote)) {
            // A box passed on the way back to a refused one is no box in
            // hand for Ctrl+R.
            if (!m_salta) {
                m_casellaEntrata = t;
                m_testoEntrata = t->text();
                m_cifraEntrata = CifraMostrata(t);
            }
        }
        if (campo >= 1)
            entrato(campo, ritorno);
        else if (o == m_numQuote || o == m_valQuote) {
            if (gesMovim())
                m_pick->nascondi();
            if (!m_salta) {
                statoFinestre().gfCampoGestito = false;
                m_giI = 0;
                // The date and product the unit value belongs to, as for a
                // numbered box: leaving this one looks it up again only
                // for a blank box or another date or product.
                if (ritorno) {
                    SelezionaTesto(static_cast<QLineEdit*>(o));
                } else {
                    m_dataEntrata = testoData();
                    m_prodottoEntrata = m_txt[4]->text().trimmed();
                    SelezionaTestoCampo(static_cast<QLineEdit*>(o));
                }
            }
        } else if (o == m_check1) {
            sfondo(m_check1, kBluScuro);
        }
        break;
    }
    case QEvent::FocusOut: {
        // Another window, a popup or the menus (Alt) taking the focus is no
        // leaving of the box.
        if (!CambioFuocoVero(o, e))
            break;
        m_versoConferma = uscitaVersoConferma(static_cast<QFocusEvent*>(e)->reason());
        const auto finita = qScopeGuard([this] { m_versoConferma = false; });
        // A box left is no longer one the focus goes back to (its leaving
        // may be refused again below).
        if (o == m_ritorno)
            m_ritorno = nullptr;
        const std::array<QLineEdit*, 5> proposte = caselleProposte();
        std::array<bool, 5> vuotePrima{};
        for (size_t i = 0; i < proposte.size(); ++i)
            vuotePrima[i] = vuota(proposte[i]);
        std::optional<VistaCaselle> vista;
        if (m_versoConferma)
            vista.emplace(this, static_cast<QWidget*>(o));
        if (campo >= 1)
            uscito(campo);
        else if (o == m_valQuote) {
            // A unit value the user did not change changes nothing; a blank
            // one takes the day's, and the units follow.
            if (m_salta)
                m_salta = false;
            else if (illeggibile(m_valQuote) && !tornataCaricata(m_valQuote))
                rifiutaCasella(kErroreValore, m_valQuote);
            else if (vuota(m_valQuote) || m_valQuote != m_casellaEntrata || m_valQuote->text() != m_testoEntrata)
                figureDalleFonti(vuota(m_valQuote));
        } else if (o == m_numQuote) {
            if (illeggibile(m_numQuote)) {
                rifiutaCasella(kErroreQuote, m_numQuote);
                break;
            }
            // Blank units are worked out from the amount and the unit value
            // (they stay blank, for the save to refuse, when they cannot).
            if (vuota(m_numQuote))
                CalcolaQuote();
            m_occupato = true;
            // Units the box shows as the program wrote them stay the units
            // computed; a typed text is read as typed.
            if (const std::optional<double> q = CifraMostrata(m_numQuote))
                m_quote = *q;
            else if (!vuota(m_numQuote))
                m_quote = ValoreDaTesto(m_numQuote->text());
            m_occupato = false;
        } else if (o == m_check1) {
            sfondo(m_check1, kGrigio);
        }
        // Left for the confirm, a leave that changed what another box
        // shows (units worked out, a blank box filled) holds the confirm
        // back: the user sees the figures before they are stored, as after
        // Tab. The focus goes to a blank box just filled, else back to the
        // box left.
        if (m_versoConferma && !m_rifiutoInSospeso) {
            QLineEdit* riempita = nullptr;
            for (size_t i = 0; i < proposte.size(); ++i) {
                if (vuotePrima[i] && !vuota(proposte[i]) && (!riempita || proposte[i] == o))
                    riempita = proposte[i];
            }
            if (riempita || (vista && vista->cambiata())) {
                segnaRifiuto();
                if (QLineEdit* torna = riempita ? riempita : qobject_cast<QLineEdit*>(o))
                    spostaFuoco(torna);
            }
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (campo >= 1) {
            RicercaCampoMovimento();
            return true;
        }
        if (o == m_valQuote && !gesMovim()) {
            sessione().gyChiamante = 10;
            if (hooksMovimenti().gesIndici)
                hooksMovimenti().gesIndici(this, 10);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        for (int i = 0; i < int(m_cmd.size()); ++i) {
            if (o != m_cmd[size_t(i)] || !m_cmd[size_t(i)])
                continue;
            // Pressing these buttons leaves the field without its check.
            const bool salta = gesMovim() ? i != 0 : i == 0;
            if (salta && m_cmd[size_t(i)]->focusPolicy() != Qt::NoFocus && indiceCampo(focusWidget()) >= 1)
                m_salta = true;
        }
        break;
    case QEvent::KeyPress:
        if (tastoFinestra(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e)))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

bool EditorMovimento::tastoFinestra(QWidget* w, QKeyEvent* ke)
{
    if (m_pick->attiva()) {
        // While the pick list is in use every key is the list's; Enter
        // takes the highlighted line and goes on past the client.
        if (w == m_lista && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            m_sceltaDaTastiera = true;
            m_pick->scegli();
            m_sceltaDaTastiera = false;
            return true;
        }
        if (w == m_lista && (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)) {
            // Tab out of the list takes nothing and goes back to the box in
            // hand, not round the window to the movement code.
            daiFuoco(m_campoCorrente);
            return true;
        }
        return false;
    }
    const bool campoTesto = indiceCampo(w) >= 0 || w == m_numQuote || w == m_valQuote || w == m_check1;
    if (!campoTesto)
        return false;
    const int tasto = ke->key();
    const bool ctrl = ke->modifiers() & Qt::ControlModifier;
    if (ctrl && tasto == Qt::Key_R) {
        // The box in hand, whatever box it is, gets back what it held when
        // the focus came into it (a stored figure to its last digit).
        auto* t = qobject_cast<QLineEdit*>(w);
        if (t && t == m_casellaEntrata) {
            m_occupato = true;
            if (m_cifraEntrata)
                MostraCifra(t, *m_cifraEntrata, m_testoEntrata);
            else
                t->setText(m_testoEntrata);
            m_occupato = false;
            SelezionaTestoCampo(t);
        }
        return true;
    }
    if (tasto == Qt::Key_F4) {
        RicercaCampoMovimento();
        return true;
    }
    if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
        if (m_campoCorrente == kUltimoCampo) {
            InviaTab(w);
            return true;
        }
        CampoSuccessivo();
        daiFuoco(m_campoCorrente);
        return true;
    }
    if (tasto == Qt::Key_Down && m_lista->isVisible() && m_lista->count() > 0) {
        // Into the pick list on show.
        m_pick->mostra();
        return true;
    }
    if (tasto == Qt::Key_Down || tasto == Qt::Key_Up) {
        if (tasto == Qt::Key_Down)
            CampoSuccessivo();
        else
            CampoPrecedente();
        daiFuoco(m_campoCorrente);
        return true;
    }
    // The keystroke filter of the current field (the value boxes filter
    // decimal numbers of their own).
    auto* le = qobject_cast<QLineEdit*>(w);
    if (!le)
        return false;
    const int codice = CodiceCarattere(ke);
    if (codice <= 0 || (ctrl && codice < 32))
        return false;
    int filtrato = codice;
    const int filtro = (w == m_numQuote || w == m_valQuote) ? 2 : m_filtri[size_t(m_campoCorrente)];
    if (filtro == 1)
        SoloCifre(filtrato);
    else if (filtro == 2)
        SoloNumeroDecimale(filtrato, kSeparatoreDecimale, DaTastierino(ke));
    else
        ConvertiMaiuscolo(filtrato);
    if (filtrato == 0)
        return true;
    if (filtrato != codice) {
        le->insert(QString(QChar(filtrato)));
        return true;
    }
    return false;
}

bool EditorMovimento::puoFuoco(int campo) const
{
    const QLineEdit* t = m_txt[size_t(campo)];
    if (!t->isEnabled())
        return false;
    // GesMovim also skips hidden boxes; AggMovCl tests the enabled state only.
    return !gesMovim() || t->isVisibleTo(this);
}

void EditorMovimento::CampoSuccessivo()
{
    int campo = m_campoCorrente;
    for (int giri = 0; giri < kUltimoCampo; ++giri) {
        campo = campo >= kUltimoCampo ? 1 : campo + 1;
        if (puoFuoco(campo)) {
            m_campoCorrente = campo;
            return;
        }
    }
    // No box can take the focus: the current field stays.
}

void EditorMovimento::CampoPrecedente()
{
    int campo = m_campoCorrente;
    for (int giri = 0; giri < kUltimoCampo; ++giri) {
        campo = campo <= 1 ? kUltimoCampo : campo - 1;
        if (puoFuoco(campo)) {
            m_campoCorrente = campo;
            return;
        }
    }
}

void EditorMovimento::daiFuoco(int campo)
{
    if (campo >= 1 && campo <= kUltimoCampo && m_txt[size_t(campo)]->isEnabled())
        m_txt[size_t(campo)]->setFocus(Qt::OtherFocusReason);
}

// ---- Lookups ------------------------------------------------------------------------

void EditorMovimento::RicercaCampoMovimento()
{
    const int campo = m_campoCorrente;
    if (!evidenziato(campo))
        return;
    const QString dataTesto = testoData();
    const int giorno = int(dayNumber(QDate::fromString(dataTesto, QStringLiteral("dd/MM/yyyy"))));
    StatoCore& sc = statoCore();
    statoFinestre().gfCampoGestito = true;
    m_occupato = true;
    sc.gsCodiceScelto = m_txt[size_t(campo)]->text().trimmed();
    sc.gsDescrizioneScelta.clear();
    bool ritorno = false;
    HooksMovimenti& h = hooksMovimenti();
    switch (campo) {
    case 1:
        if (gesMovim()) {
            // The search clears the session's client and mandate: put them
            // back when nothing comes of it.
            const int cliente = sessione().glCliCodice;
            const QString mandato = sessione().gsMandato;
            const long scelto = ricercaMovimento()(this);
            if (scelto >= 1) {
                m_txt[1]->setText(QString::number(scelto));
                m_occupato = false;
                const int esito = ControllaCampoMovimento(1);
                if (esito >= 1) {
                    m_salta = true;
                    ErroreMovimento(esito);
                    m_salta = false;
                }
                daiFuoco(m_giI >= 1 ? m_giI : 2);
            } else {
                sessione().glCliCodice = cliente;
                sessione().gsMandato = mandato;
            }
        }
        break;
    case 2: {
        const int clientePrima = sessione().glCliCodice;
        const RiempimentoLista r = m_pick->cointestatariMandato(m_txt[2]->text(), clientePrima);
        if (r.ok && r.mandati == 1)
            sessione().gsMandato = r.primoMandato;
        applicaCliente(r, clientePrima);
        if (r.ok && r.mandati >= 1)
            m_pick->mostra();
        break;
    }
    case 3:
        if (gesMovim()) {
            const RiempimentoLista r =
                m_pick->mandatiCliente(m_txt[3]->text(), m_txt[2]->text(), sessione().gsMandato);
            if (r.ok && r.mandati >= 1)
                m_pick->mostra();
        }
        break;
    case 4:
        RicercaProdotto(this, m_txt[4]->text(), 0, 0);
        ritorno = true;
        break;
    case 5:
        sc.gsCodiceScelto.clear();
        sc.gsDescrizioneScelta.clear();
        if (h.gesCaus)
            h.gesCaus(this);
        ritorno = true;
        if (!gesMovim() && !sc.gsCodiceScelto.trimmed().isEmpty())
            m_cauDes->setText(sc.gsDescrizioneScelta);
        break;
    case 6:
        sc.gsCodiceScelto.clear();
        sc.gsDescrizioneScelta.clear();
        sc.gsNomeTabella = QStringLiteral("TabModalita");
        if (h.gesTabel)
            h.gesTabel(this);
        ritorno = true;
        break;
    case 10:
    case 14:
        sc.gsCodiceScelto.clear();
        if (h.gesCambi)
            h.gesCambi(this, 3, giorno);
        ritorno = true;
        break;
    case 15: {
        const double cambio = CambioAllaData(m_txt[14]->text().trimmed(), double(giorno)).valore;
        if (cambio > 0) {
            const QString testo = formatNumber(cambio, QStringLiteral("#0.000000"));
            m_txt[15]->setText(testo);
            const QString primo = formatNumber(ValoreDaTesto(statoFinestre().gsTestoAttivo),
                                               QStringLiteral("#0.000000"));
            if (testo != primo)
                figureDalleFonti();
            SelezionaTestoCampo(m_txt[15]);
        }
        break;
    }
    default:
        break;
    }
    if (ritorno && !sc.gsCodiceScelto.trimmed().isEmpty()) {
        QLineEdit* t = m_txt[size_t(campo)];
        const QString prima = t->text();
        // The row picked, by its stored key.
        MettiChiave(t, sc.gsCodiceScelto);
        // A code picked is a source moved as much as one typed: its check
        // brings what comes with it (the causal's sign, the product's
        // currencies), and the figures follow at once, also where leaving
        // the box checks nothing after a look-up.
        if ((campo == 4 || campo == 5 || campo == 10 || campo == 14) && t->text() != prima) {
            if (ControllaCampoMovimento(campo) == 0)
                figureDalleFonti();
            m_giI = 0;
        }
    }
    m_occupato = false;
    // The look-up is over: the focus is back in the box (coming back from
    // the look-up's window is no entry that would clear the flag), and a
    // code typed there now, after a look-up closed without a pick or over
    // the code picked, is checked when the box is left, with the figures
    // that follow it.
    statoFinestre().gfCampoGestito = false;
}

} // namespace vestra
