// The date in hand of the unit-value window and its fields: loading the
// values of a date, the day and jump arrows, the checks of the typed fields
// with their messages, the quick product search and the look-ups.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/CodiciTabelle.h"
#include "core/db/Prodotti.h"
#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/lookups/ErroreDati.h"
#include "core/ui/RicercaProdotti.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "prices/StatoPrezzi.h"
#include "prices/ui/GesIndici.h"
#include "prices/ui/ModelloIndici.h"
#include "services/ui/Datario.h"

namespace vestra {

namespace {

// The limit itself is accepted: ControllaCampo refuses a typed date only when its day number is
// below this one.
constexpr int kPrimoGiornoValido = 18000;   // 12/04/1949
// A date exactly 180 days old passes without a question; from 181 days on the user has to confirm
// it.
constexpr int kGiorniDataVecchia = 180;
// The comparison is strict: a jump may land up to 29 days after today, while a result of 30 days
// or more is answered with a message and not taken.
constexpr int kGiorniOltreOggi = 30;

QString titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
}

// Text that is not a whole number, an empty box included, counts as 0. That fails the 1-31 and
// 1-12 checks of the date in hand but passes the upper-limit checks of the export range, whose
// boxes may stay empty.
int numeroCampo(const QLineEdit* t)
{
    bool ok = false;
    const int n = t->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// ---- Dates -----------------------------------------------------------------

QString GesIndici::testoData(int primo) const
{
    // primo is the index of the day box; month and year must be the next two. Three empty boxes
    // give "//", the text ControllaCampo compares with to recognise a bound left blank.
    return m_txt[size_t(primo)]->text().trimmed() + QLatin1Char('/') + m_txt[size_t(primo + 1)]->text().trimmed()
           + QLatin1Char('/') + m_txt[size_t(primo + 2)]->text().trimmed();
}

bool GesIndici::dataValida(const QString& testo, QDate* risultato) const
{
    // The output date is written only on success, so a caller that ignores a failure keeps
    // whatever its variable held before.
    QDateTime dt;
    if (!parseDateText(testo, dt) || !dt.date().isValid())
        return false;
    if (risultato)
        *risultato = dt.date();
    return true;
}

void GesIndici::scriviData(int primo, const QDate& d)
{
    // Callers raise m_bloccaEventi around these writes; otherwise campoCambiato would take the
    // filled boxes for typing and move the focus on.
    m_txt[size_t(primo)]->setText(formatDate(d, QStringLiteral("dd")));
    m_txt[size_t(primo + 1)]->setText(formatDate(d, QStringLiteral("mm")));
    m_txt[size_t(primo + 2)]->setText(formatDate(d, QStringLiteral("yyyy")));
}

void GesIndici::CaricaIndiciAllaData()
{
    // The date in hand is settled first, then the rows are loaded for it, then the label is set.
    // m_bloccaEventi is a plain flag, not a counter: it is false on return even if the caller had
    // raised it, which is why the arrows lower theirs before calling.
    BusyCursor attesa;
    m_griglia->hide();
    m_bloccaEventi = true;
    StatoPrezzi& p = statoPrezzi();
    try {
        if (datato()) {
            QDate d;
            // Today is the fallback when the three boxes form no valid date.
            p.gdtDataRiferimento = dayNumber(oggi());
            if (dataValida(testoData(1), &d))
                p.gdtDataRiferimento = dayNumber(d);
            m_dataCorrente = int(p.gdtDataRiferimento);
            // The jump starts from the day the arrow has already written. Going back from 10/03,
            // the boxes hold 09/03 and the search runs from there; if the latest values are of
            // 05/03, the boxes, the date in hand and the reference date all become 05/03.
            if (m_saltoData != 0) {
                const int r = vestra::CercaDataIndici(m_dataCorrente, m_versoRicerca);
                if (r < oggiGiorno() + kGiorniOltreOggi) {
                    m_dataCorrente = r;
                    scriviData(1, dateFromDayNumber(r));
                    p.gdtDataRiferimento = r;
                } else {
                    MsgBox(QStringLiteral("Non ci sono INDICI oltre questa data"), vbOKOnly);
                }
            }
        } else {
            // Without a dated opener the boxes are not read: the reference date set beforehand is
            // used as it is.
            m_dataCorrente = int(p.gdtDataRiferimento);
        }
        // The member function of the same name hides the engine's one, so the namespace prefix is
        // needed to reach it.
        vestra::CaricaIndiciAllaData(m_modello->righe(), richiesta());

        // This search goes backwards whatever the arrow's direction was, and it can return the
        // starting date itself. Equality therefore means that values exist for that very day;
        // otherwise the label names the earlier date, for example "del 05/03/..." while 10/03 is
        // in hand.
        const int r2 = vestra::CercaDataIndici(int(p.gdtDataRiferimento), 2);
        if (r2 == int(p.gdtDataRiferimento)) {
            m_labData->hide();
        } else {
            m_labData->setText(QStringLiteral("del ") + formatDate(dateFromDayNumber(r2), QStringLiteral("dd/mm/yyyy")));
            m_labData->setVisible(datato());
        }
    } catch (const ErroreDati& e) {
        // After the message the code goes on to the lines below, so the grid is shown again and
        // the event flag lowered in spite of the error.
        mostraErroreDati(e.testo());
    }
    m_modello->setDataCorrente(m_dataCorrente);
    m_modello->aggiorna();
    m_griglia->show();
    m_bloccaEventi = false;
}

void GesIndici::CaricaIndiceRiga(int riga)
{
    // Rows outside the list are ignored, including the -1 that the window's row members hold when
    // there is no row.
    if (riga < 0 || riga >= NumeroRighe())
        return;
    try {
        vestra::CaricaIndiceRiga(m_modello->righe()[riga], richiesta());
    } catch (const ErroreDati& e) {
        mostraErroreDati(e.testo());
    }
    m_modello->aggiornaRiga(riga);
}

void GesIndici::frecciaIndietro(int i)
{
    QDate d;
    // Without a valid date there is no day to step from, so nothing is changed or loaded.
    if (!dataValida(testoData(1), &d))
        return;
    m_bloccaEventi = true;
    scriviData(1, d.addDays(-1));
    m_bloccaEventi = false;
    // i selects the kind of step: 0 moves by one day, any other value makes the load go on to a
    // date holding values. The direction must be set before the load, which reads both members.
    m_saltoData = i;
    m_versoRicerca = 2;
    CaricaIndiciAllaData();
}

void GesIndici::frecciaAvanti(int i)
{
    QDate d;
    if (!dataValida(testoData(1), &d)) {
        QApplication::beep();
        return;
    }
    // Only today itself stops this arrow. A jump can have landed later than today, and from there
    // the step is still made.
    if (d == oggi())
        return;
    m_bloccaEventi = true;
    scriviData(1, d.addDays(1));
    m_bloccaEventi = false;
    m_saltoData = i;
    m_versoRicerca = 1;
    CaricaIndiciAllaData();
}

// ---- Field checks ----------------------------------------------------------

int GesIndici::ControllaCampo(int indice)
{
    // Each date part is checked on its own as its box is left, and the whole date only at the
    // year. So 31/02 passes boxes 1 and 2 and is refused at box 3. An error number is the number
    // of the box that failed.
    switch (indice) {
    case 1: {
        const int g = numeroCampo(m_txt[1]);
        return g >= 1 && g <= 31 ? 0 : 1;
    }
    case 2: {
        const int m = numeroCampo(m_txt[2]);
        return m >= 1 && m <= 12 ? 0 : 2;
    }
    case 3: {
        QDate d;
        if (!dataValida(testoData(1), &d))
            return 3;
        const int giorno = int(dayNumber(d));
        // A date typed by hand may not be later than today, unlike one reached by a jump.
        if (giorno > oggiGiorno() || giorno < kPrimoGiornoValido)
            return 3;
        if (oggiGiorno() - giorno > kGiorniDataVecchia) {
            // On yes the values are loaded at once, even if the year's text has not changed. On no
            // the result is still 0, since the date is not wrong; the return to the day box is
            // queued because this check runs while the focus is still moving.
            const int risposta = MsgBox(QStringLiteral("DATA DI OLTRE 6 MESI: CONFERMI?"), vbYesNo + vbQuestion,
                                        titoloProgramma() + QStringLiteral(" -DATA VECCHIA"));
            if (risposta == vbYes)
                CaricaIndiciAllaData();
            else
                QTimer::singleShot(0, this, [this] { vaiCampo(1); });
        }
        return 0;
    }
    case 4:
    case 7:
        return numeroCampo(m_txt[size_t(indice)]) <= 31 ? 0 : indice;
    case 5:
    case 8:
        return numeroCampo(m_txt[size_t(indice)]) <= 12 ? 0 : indice;
    case 6:
    case 9: {
        // The day box is two before the year: 4 for box 6, 7 for box 9. A bound left wholly empty
        // is accepted.
        const QString t = testoData(indice - 2);
        return t == QLatin1String("//") || dataValida(t) ? 0 : indice;
    }
    case 10: {
        QString codice = m_txt[10]->text().trimmed();
        if (codice.isEmpty())
            return 0;
        // A numeric code is rewritten by CodiceProdotto before the look-up, so the box shows the
        // code really searched. The flag keeps this write from advancing the focus.
        if (IsNumeric(codice)) {
            m_bloccaEventi = true;
            codice = CodiceProdotto(codice);
            m_txt[10]->setText(codice);
            m_bloccaEventi = false;
        }
        try {
            // No description means that the product does not exist. A data error also returns 10,
            // so a code that could not be checked is not accepted.
            const auto descrizione = DescrizioneProdottoSeEsiste(codice);
            if (!descrizione)
                return 10;
            m_merDes->setText(*descrizione);
        } catch (const ErroreDati& e) {
            mostraErroreDati(e.testo());
            return 10;
        }
        return 0;
    }
    default:
        return 0;
    }
}

int GesIndici::MostraErroreCampo(int errore)
{
    static const char* const messaggi[11] = {"",
                                             "GIORNO DATA INDICE ERRATO",
                                             "MESE DATA INDICE ERRATO",
                                             "DATA INDICE ERRATA",
                                             "GIORNO INIZIALE ERRATO",
                                             "MESE INIZIALE ERRATO",
                                             "DATA INIZIALE ERRATA",
                                             "GIORNO FINALE ERRATO",
                                             "MESE FINALE ERRATO",
                                             "DATA FINALE ERRATA",
                                             "PRODOTTO INESISTENTE"};
    // Numbers without a message are handed back unchanged, 0 for an accepted field among them.
    if (errore < 1 || errore > 10)
        return errore;
    MsgBox(QString::fromLatin1(messaggi[errore]), vbOKOnly + vbCritical,
           titoloProgramma() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
    // A wrong date sends the user back to its day.
    if (errore == 3 || errore == 6 || errore == 9)
        return errore - 2;
    // For the remaining errors the number is also the index of the box to return to.
    return errore;
}

// ---- Field events ----------------------------------------------------------

int GesIndici::indiceCampo(QObject* o) const
{
    // 0 means that the object is none of the fields; eventFilter relies on it to tell the boxes
    // from the grid.
    for (int i = 1; i <= 11; ++i)
        if (m_txt[size_t(i)] == o)
            return i;
    return 0;
}

void GesIndici::vaiCampo(int i)
{
    QLineEdit* t = m_txt[size_t(i)];
    // A hidden or disabled box is silently passed over, so a panel must be shown before the focus
    // is sent to a box in it.
    if (t && t->isVisible() && t->isEnabled())
        t->setFocus(Qt::OtherFocusReason);
}

void GesIndici::campoEntrato(int i)
{
    if (m_saltaControllo)
        return;
    m_erroreCampo = 0;
    m_campoAttivo = i;
    // The text kept here serves twice: Ctrl+R puts it back, and campoUscito compares with it to
    // decide whether the date changed.
    m_testoAttivo = SelezionaTesto(m_txt[size_t(i)]);
}

void GesIndici::campoUscito(int i)
{
    // The flag excuses a single leaving and is used up by it.
    if (m_saltaControllo) {
        m_saltaControllo = false;
        return;
    }
    if (m_erroreCampo > 0 || m_ritornoInCorso)
        return;
    // Box 11 has no check: leaving it closes the quick search, selects the match and hands the
    // focus to the grid.
    if (i > 10) {
        m_pctChkProd->hide();
        CercaProdottoInElenco();
        m_griglia->setFocus(Qt::OtherFocusReason);
        return;
    }
    const int errore = ControllaCampo(i);
    if (errore >= 1) {
        // The message box takes the focus and gives it back; with the flag up, campoEntrato does
        // not treat that as a new entry into a box.
        m_saltaControllo = true;
        const int campo = MostraErroreCampo(errore);
        m_saltaControllo = false;
        m_erroreCampo = campo;
        SelezionaTesto(m_txt[size_t(i)]);
        m_ritornoInCorso = true;
        // The return waits until the current focus change is over, or the new box would take the
        // focus afterwards. The entry text is captured by value because the box entered meanwhile
        // overwrites m_testoAttivo.
        QTimer::singleShot(0, this, [this, campo, i, entrata = m_testoAttivo] {
            QLineEdit* t = m_txt[size_t(campo)];
            // Entering the field again clears the pending error.
            m_erroreCampo = 0;
            if (t && t->isVisible() && t->isEnabled()) {
                t->setFocus(Qt::OtherFocusReason);
                m_campoAttivo = campo;
                m_testoAttivo = SelezionaTesto(t);
                // Back in the box whose leaving was refused: no new entry.
                // Ctrl+R gives back what it held when the user came into it.
                if (campo == i)
                    m_testoAttivo = entrata;
            }
            // Lowered only after setFocus, whose side effect is the leaving of the box in between;
            // that leaving must not be checked.
            m_ritornoInCorso = false;
        });
        return;
    }
    if (i <= 3) {
        // Clears the jump left by an earlier arrow, so that a typed date is loaded as typed.
        m_saltoData = 0;
        if (m_txt[size_t(i)]->text().trimmed() != m_testoAttivo)
            CaricaIndiciAllaData();
    }
}

void GesIndici::campoCambiato(int i)
{
    // The list follows the quick search at each change, also when the text is set by code.
    if (i == 11)
        CercaProdottoInElenco();
    if (!m_bloccaEventi)
        AvanzaCampoPieno(m_txt[size_t(i)]);
}

void GesIndici::campoSuccessivo(int verso)
{
    // Walks boxes 1 to 10 in a circle, skipping those hidden or disabled: with 4 to 10 hidden,
    // down from 3 leads to 1 and up from 1 to 3. Ten steps at most bring it back to its start, so
    // it ends even if no other box is usable. Only m_campoAttivo changes; the caller moves the
    // focus.
    int c = m_campoAttivo < 1 || m_campoAttivo > 10 ? 1 : m_campoAttivo;
    for (int giri = 0; giri < 10; ++giri) {
        c += verso;
        if (c < 1)
            c = 10;
        if (c > 10)
            c = 1;
        QLineEdit* t = m_txt[size_t(c)];
        if (t->isEnabled() && t->isVisible())
            break;
    }
    m_campoAttivo = c;
}

void GesIndici::CercaProdottoInElenco()
{
    const QString t = m_txt[11]->text();
    const auto& righe = m_modello->righe();
    for (int i = 0; i < righe.size(); ++i) {
        // The first row whose code begins with the text wins, so an empty text selects the first
        // row. The match is case-sensitive, which suits box 11 because its typing is turned into
        // capitals. Without a match the selection stays.
        if (righe[i].codice.startsWith(t, Qt::CaseSensitive)) {
            m_griglia->setCurrentIndex(m_modello->index(i, 0));
            m_griglia->scrollTo(m_modello->index(i, 0));
            return;
        }
    }
}

void GesIndici::RicercaDaCampo()
{
    // From the grid (0) and the date boxes the search is the quick one in box 11; from boxes 10
    // and 11 it is the product search window.
    if (m_campoAttivo < 10) {
        m_pctChkProd->show();
        m_pctChkProd->raise();
        vaiCampo(11);
        return;
    }
    // Copied because focus events during the search can change m_campoAttivo before the chosen
    // code is written.
    const int campo = m_campoAttivo;
    RicercaProdotto(this, m_txt[size_t(campo)]->text(), 0, m_optClose->isChecked() ? 1 : 0);
    // A pick changes no product: the list stays as it is.
    m_saltaAttivazione = true;
    Form_Activate();
    const QString scelto = statoCore().gsCodiceScelto.trimmed();
    if (!scelto.isEmpty()) {
        m_txt[size_t(campo)]->setText(scelto);
        if (campo == 11)
            CercaProdottoInElenco();
    }
}

void GesIndici::Calendario(int i)
{
    // Index of the day box to fill: 4 for i = 0, the start of the export range, and 7 for i = 1,
    // its end.
    const int k = 3 * i + 4;
    QDate d;
    if (!dataValida(testoData(k), &d))
        d = oggi();
    Sessione& s = sessione();
    // The session's date carries the calendar's starting day in and the chosen day out; zero or
    // less on return leaves the boxes untouched.
    s.gdtData = dayNumber(d);
    Datario::mostra(this);
    if (s.gdtData <= 0)
        return;
    m_bloccaEventi = true;
    scriviData(k, dateFromDayNumber(s.gdtData));
    m_bloccaEventi = false;
}

// ---- Key and focus events --------------------------------------------------

bool GesIndici::eventFilter(QObject* o, QEvent* e)
{
    const int i = indiceCampo(o);
    switch (e->type()) {
    case QEvent::KeyPress: {
        if (i == 0 && o != m_griglia)
            break;
        auto* k = static_cast<QKeyEvent*>(e);
        // The window's own keys come first, so neither the grid nor a field sees a key that
        // tastoFinestra has used.
        if (tastoFinestra(k))
            return true;
        if (i == 0)
            return tastoGriglia(k);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        if (ctrl && k->key() == Qt::Key_R) {
            m_txt[size_t(i)]->setText(m_testoAttivo);
            m_testoAttivo = SelezionaTesto(m_txt[size_t(i)]);
            return true;
        }
        int tasto = k->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter)
            tasto = Qt::Key_Down;
        // Boxes 10 and 11 are left downwards as if by Tab, so box 10 continues in the next branch
        // only for the up key.
        if (i >= 10 && tasto == Qt::Key_Down) {
            InviaTab(m_txt[size_t(i)]);
            return true;
        }
        if (i <= 10 && (tasto == Qt::Key_Up || tasto == Qt::Key_Down)) {
            campoSuccessivo(tasto == Qt::Key_Up ? -1 : 1);
            // campoUscito checks nothing while an error is pending; clearing it makes the box now
            // being left subject to its check.
            m_erroreCampo = 0;
            vaiCampo(m_campoAttivo);
            return true;
        }
        if (m_saltaControllo)
            break;
        // The typing rule of the field: digits in the dates, capitals in
        // the product codes.
        int codice = CodiceCarattere(k);
        // Keys without a character, and combinations with Ctrl such as copy and paste, are left to
        // the line edit.
        if (codice <= 0 || ctrl)
            break;
        const int prima = codice;
        if (i <= 9)
            SoloCifre(codice);
        else
            ConvertiMaiuscolo(codice);
        if (codice == 0)
            return true;
        if (codice != prima) {
            // The event still carries the original character, for example "a" where "A" is wanted,
            // so the converted one is inserted here and the event is swallowed.
            m_txt[size_t(i)]->insert(QString(QChar(codice)));
            campoCambiato(i);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (i > 0) {
            if (CambioFuocoVero(o, e))
                campoEntrato(i);
        } else if (o == m_griglia) {
            // Focus on the grid ends an export in progress: the panel closes, the console works
            // again and a leftover skip flag is cleared. Active field 0 stands for the grid.
            m_pctExport->hide();
            m_pctConsole->setEnabled(true);
            m_pctData->setVisible(datato());
            m_saltaControllo = false;
            m_campoAttivo = 0;
        }
        break;
    case QEvent::FocusOut:
        if (i > 0) {
            if (CambioFuocoVero(o, e))
                campoUscito(i);
        } else if (o == m_griglia)
            m_timer->stop();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // A scroll area receives its mouse events on the viewport, its keys on the widget itself;
        // hence the two different objects tested in this filter.
        if (o == m_griglia->viewport()) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (e->type() == QEvent::MouseButtonPress)
                pressioneGriglia(m);
            else if (e->type() == QEvent::MouseMove)
                movimentoGriglia(m);
            else
                rilascioGriglia(m);
            break;
        }
        // Leaving a field by these buttons checks nothing.
        if (e->type() == QEvent::MouseButtonPress && (o == m_cmdExp || o == m_cmdc[0] || o == m_cmdExport[1]))
            m_saltaControllo = qobject_cast<QLineEdit*>(focusWidget()) != nullptr;
        break;
    case QEvent::MouseButtonDblClick:
        if (i > 0) {
            // Set first, because RicercaDaCampo chooses its search and its target from the active
            // field.
            m_campoAttivo = i;
            RicercaDaCampo();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
