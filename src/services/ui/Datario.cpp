/*
 * A modal date picker that exchanges its data through the session: gdtData brings the starting
 * date in and takes the chosen day out, while giPeriodo, giAnno and gfPeriodoCambiato carry the
 * period choice. Each showing runs apri, which reloads the controls from the session, the settings
 * and the INI file, so one instance can be reused. conferma, premiOggi and esciF2 close it with a
 * chosen day, today or no date. For a single extra date the window opens a second instance of
 * itself in auxiliary mode, which leaves the stored settings alone.
 */
#include "services/ui/Datario.h"
#include "platform/util/Orologio.h"

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "platform/ini/Ini.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "services/PeriodDates.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace vestra {

namespace {

const QString kSezione = QStringLiteral("PARAMETRI");
// First entry of the year list, so a year's index is the year minus this value: 1985 is at index
// 5.
constexpr int kPrimoAnno = 1980;


QString testoData(const QDate& d)
{
    // Four-digit years: a two-digit year would read back as 1930-2029 and
    // flip a century from 2030 on.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Watches the personalisation date field and validates it when the user moves on. It returns
// false, so the field still handles the event itself.
class FiltroDataRend : public QObject {
public:
    explicit FiltroDataRend(Datario* d) : QObject(d), m_d(d) {}
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (ev->type() == QEvent::FocusOut) {
            // Only a move to another control of this window counts, not the
            // window losing the activation (closing, a message box, the menus).
            if (CambioFuocoVero(o, ev) && m_d->isVisible())
                m_d->validaDataPersonalizza();
        }
        return false;
    }

private:
    Datario* m_d;
};

} // namespace

void Datario::setOggiPerProve(const QDate& d) { fissaOggi(d); }

QDate Datario::oggi()
{
    return vestra::oggi();
}

Datario::Datario(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Datario"));
    setModal(true);

    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("Calendar1"));
    m_calendario->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    m_calendario->setFirstDayOfWeek(Qt::Monday);
    m_calendario->setGridVisible(true);

    m_msgData = new QLabel(this);
    m_msgData->setObjectName(QStringLiteral("MsgData"));
    m_msgData->setAlignment(Qt::AlignCenter);
    QFont f = m_msgData->font();
    f.setBold(true);
    m_msgData->setFont(f);
    m_orario = new QLabel(this);
    m_orario->setObjectName(QStringLiteral("Orario"));
    m_orario->setAlignment(Qt::AlignCenter);

    m_esci = new QPushButton(QStringLiteral("&CONFERMA"), this);
    m_esci->setObjectName(QStringLiteral("Cmd_esci"));
    // Without a focus policy a click here leaves the focus where it was, so the field's focus
    // filter does not run. That is why conferma checks the personalisation date itself.
    m_esci->setFocusPolicy(Qt::NoFocus);
    m_esci->setAutoDefault(false);
    m_oggi = new QPushButton(QStringLiteral("&OGGI"), this);
    m_oggi->setObjectName(QStringLiteral("Cmd_oggi"));
    m_oggi->setFocusPolicy(Qt::NoFocus);
    m_oggi->setAutoDefault(false);

    m_cornice = new QGroupBox(QStringLiteral("PERIODO UTILE"), this);
    m_cornice->setObjectName(QStringLiteral("Frame1"));
    // The position in this array is the value stored in giPeriodo and also the grid row; the year
    // list, the favourites and the personalisation field are placed at rows 3, 5 and 6 to match.
    // Reordering the captions means changing all of these. apri rewrites the caption at index 2.
    static const char* const didascalie[kNumeroOpzioni] = {
        "Apertura rapporto", "Ultimi 12 mesi", "Dal 1/1 anno corr.", "Anno ", "Range di date", "Dal",
        "Data Personalizza Portafoglio"};
    auto* griglia = new QGridLayout(m_cornice);
    for (int i = 0; i < kNumeroOpzioni; ++i) {
        m_opzioni[i] = new QRadioButton(QString::fromUtf8(didascalie[i]), m_cornice);
        m_opzioni[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        griglia->addWidget(m_opzioni[i], i, 0);
        // clicked comes from the user, unlike toggled, so the setChecked calls in apri do not
        // select a period or close the window.
        connect(m_opzioni[i], &QRadioButton::clicked, this, [this, i] { opzioneCliccata(i); });
    }
    m_anni = new QComboBox(m_cornice);
    m_anni->setObjectName(QStringLiteral("Combo1"));
    griglia->addWidget(m_anni, 3, 1);
    m_date = new QComboBox(m_cornice);
    m_date->setObjectName(QStringLiteral("cmbDate"));
    m_date->setEditable(true);
    m_date->setInsertPolicy(QComboBox::NoInsert);
    griglia->addWidget(m_date, 5, 1);
    m_aggiungi = new QPushButton(QStringLiteral("+"), m_cornice);
    m_aggiungi->setObjectName(QStringLiteral("cmdData"));
    m_aggiungi->setToolTip(QStringLiteral("Aggiungi una data"));
    m_aggiungi->setAutoDefault(false);
    griglia->addWidget(m_aggiungi, 5, 2);
    m_dataRend = new QLineEdit(m_cornice);
    m_dataRend->setObjectName(QStringLiteral("TDataRend"));
    m_dataRend->setMaxLength(10);
    griglia->addWidget(m_dataRend, 6, 1);
    m_dataPP = new QPushButton(QStringLiteral("..."), m_cornice);
    m_dataPP->setObjectName(QStringLiteral("cmdDataPP"));
    m_dataPP->setAutoDefault(false);
    griglia->addWidget(m_dataPP, 6, 2);
    m_dataRend->installEventFilter(new FiltroDataRend(this));

    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(m_oggi);
    pulsanti->addStretch();
    pulsanti->addWidget(m_esci);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_calendario);
    v->addWidget(m_msgData);
    v->addWidget(m_orario);
    v->addLayout(pulsanti);
    v->addWidget(m_cornice);
    // Ties the window size to the layout, so it shrinks when apri hides the period frame.
    v->setSizeConstraint(QLayout::SetFixedSize);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(500);
    connect(m_timer, &QTimer::timeout, this, &Datario::tickOrologio);

    // Stops the clock on every way of finishing the dialog, also those that do not pass through
    // the handlers below.
    connect(this, &QDialog::finished, m_timer, &QTimer::stop);
    connect(m_esci, &QPushButton::clicked, this, &Datario::conferma);
    connect(m_oggi, &QPushButton::clicked, this, &Datario::premiOggi);
    connect(m_aggiungi, &QPushButton::clicked, this, &Datario::aggiungiPreferita);
    connect(m_dataPP, &QPushButton::clicked, this, &Datario::scegliDataPersonalizza);
    connect(m_anni, &QComboBox::activated, this, &Datario::annoCliccato);
    // Only what the user types counts as an edit, not a choice from the list.
    connect(m_date->lineEdit(), &QLineEdit::textEdited, this, &Datario::preferitaModificata);
    connect(m_calendario, &QCalendarWidget::clicked, this, [this](QDate d) {
        m_giornoScelto = d.day();
        aggiornaCalendario();
    });
    // A double click or Enter on a day confirms it at once.
    connect(m_calendario, &QCalendarWidget::activated, this, [this](QDate) { conferma(); });
    connect(m_calendario, &QCalendarWidget::selectionChanged, this, [this] {
        if (m_inCaricamento)
            return;
        m_giornoScelto = m_calendario->selectedDate().day();
        aggiornaCalendario();
    });
    connect(m_calendario, &QCalendarWidget::currentPageChanged, this, [this](int anno, int mese) {
        // Moved to another month or year without picking a day there: the
        // remembered day again (the last day of a shorter month).
        const QDate sel = m_calendario->selectedDate();
        // The page already holds the selected day, as when the selection itself turned the page.
        if (sel.year() == anno && sel.month() == mese)
            return;
        const QDate primo(anno, mese, 1);
        const int giorno = qMin(m_giornoScelto, primo.daysInMonth());
        // setSelectedDate runs the selectionChanged handler, which overwrites the remembered day,
        // so it is saved and put back. From 31 January 2023 to February: the smaller of 31 and 28
        // selects the 28th, 31 is restored, and moving on to March selects the 31st again.
        const int ricordato = m_giornoScelto;
        m_calendario->setSelectedDate(QDate(anno, mese, giorno));
        m_giornoScelto = ricordato;
        aggiornaCalendario();
    });

    // F2 anywhere in the window: leave without a date and without writing.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WindowShortcut);
    connect(f2, &QShortcut::activated, this, &Datario::esciF2);
}

// mostra gives the dialog a window as parent, and it is destroyed with that window. The QPointer
// then turns null and the next call builds a new one instead of using a dead pointer.
Datario* Datario::condiviso()
{
    static QPointer<Datario> istanza;
    if (!istanza)
        istanza = new Datario(nullptr);
    return istanza;
}

int Datario::mostra(QWidget* opener)
{
    Datario* d = condiviso();
    // The window flags are passed again because setParent without them would turn the dialog into
    // an embedded child widget.
    if (opener && d->parentWidget() != opener->window())
        d->setParent(opener->window(), d->windowFlags());
    return d->exec();
}

void Datario::showEvent(QShowEvent* ev)
{
    // Runs before the base handler so that the contents and size are ready when the dialog
    // appears.
    apri();
    QDialog::showEvent(ev);
}

void Datario::apri()
{
    const QDate oggi = Datario::oggi();
    setWindowTitle(QStringLiteral("   ")
                   + formatDate(oggi, QStringLiteral("Long Date")));

    if (m_dataEnd <= 0)
        m_dataEnd = dayNumber(oggi);
    // The year is that of the end date in m_dataEnd, not of today: an end in 2022 gives "Dal
    // 01/01/2022".
    m_opzioni[2]->setText(QStringLiteral("Dal 01/01/%1").arg(dateFromDayNumber(m_dataEnd).year(), 4, 10, QChar('0')));

    QPalette pal = palette();
    if (m_modo == kModoAusiliario) {
        pal.setColor(QPalette::Window, QColor(128, 255, 128));
    } else {
        pal = QPalette();
    }
    setPalette(pal);
    m_calendario->setPalette(pal);
    setAutoFillBackground(true);

    // While this is set the handlers for selection, options, years and favourites return early, so
    // filling the controls is not taken for a user's choice.
    m_inCaricamento = true;
    // Day numbers below 2 count as no date, which includes the -1 left by esciF2; the calendar
    // then starts on today.
    QDate inizio = std::round(sessione().gdtData) >= 2 ? dateFromDayNumber(sessione().gdtData) : QDate();
    if (!inizio.isValid())
        inizio = oggi;
    m_giornoScelto = inizio.day();
    m_calendario->setSelectedDate(inizio);
    m_calendario->setCurrentPage(inizio.year(), inizio.month());
    aggiornaCalendario();

    // With a negative period or mode the frame is hidden and the window is a plain calendar.
    if (sessione().giPeriodo >= 0 && m_modo >= 0) {
        m_anni->clear();
        for (int a = kPrimoAnno; a <= oggi.year(); ++a)
            m_anni->addItem(QString::number(a));
        // A missing year comes from the settings, and one above 3000 loses 2000: 4024 becomes
        // 2024. A year outside the list leaves no entry selected.
        if (sessione().giAnno < 1)
            sessione().giAnno = impostazioni().giAnnoSolare;
        if (sessione().giAnno > 3000)
            sessione().giAnno -= 2000;
        const int idx = sessione().giAnno - kPrimoAnno;
        m_anni->setCurrentIndex(idx >= 0 && idx < m_anni->count() ? idx : -1);
        m_anni->setVisible(sessione().giPeriodo == kPeriodoAnno);
        // Qt does not let the checked button of an exclusive group be unchecked directly.
        // Exclusivity is off during the loop so that the old choice can go even when giPeriodo
        // matches no option.
        for (auto* o : m_opzioni)
            o->setAutoExclusive(false);
        for (int i = 0; i < kNumeroOpzioni; ++i)
            m_opzioni[i]->setChecked(i == sessione().giPeriodo);
        for (auto* o : m_opzioni)
            o->setAutoExclusive(true);
        m_cornice->setVisible(true);
    } else {
        m_cornice->setVisible(false);
    }

    // Favourites: the valid dates of the stored list, in stored order.
    m_inModificaLista = true;
    m_date->clear();
    const QStringList pezzi = LeggiDatePreferite(percorsi().gsFileIni).split(QChar('|'));
    for (const QString& p : pezzi) {
        const QDate d = DataDaTesto(p.trimmed());
        if (d.isValid())
            m_date->addItem(testoData(d));
    }
    // The stored number is clamped before the conversion, so an oversized one cannot overflow. A
    // negative index then becomes 0 if there are favourites; one past the end, such as 7 with
    // three dates, selects nothing.
    int i = int(std::lround(std::clamp(
        ValoreMemorizzato(LeggiIni(percorsi().gsFileIni, kSezione, QStringLiteral("DataDefaultTmp"))), -32768.0, 32767.0)));
    if (m_date->count() > 0 && i < 0)
        i = 0;
    m_date->setCurrentIndex(i >= 0 && i < m_date->count() ? i : -1);
    // With no selection the editable box is emptied, so that no earlier text remains.
    if (m_date->currentIndex() < 0)
        m_date->setEditText(QString());
    m_inModificaLista = false;

    m_dataRend->setText(impostazioni().gsDataRendim);
    sessione().gfPeriodoCambiato = false;
    m_inCaricamento = false;

    // The position below is computed from width() and height(), so the size has to be settled
    // first.
    adjustSize();
    if (m_modo == kModoAusiliario) {
        const int larghezza = impostazioni().giLarghezzaArea > 0 ? impostazioni().giLarghezzaArea / kTwipsPerPixel
                                                    : (screen() ? screen()->availableGeometry().width() : 800);
        const int altezza = impostazioni().giAltezzaArea > 0 ? impostazioni().giAltezzaArea / kTwipsPerPixel
                                                : (screen() ? screen()->availableGeometry().height() : 600);
        // Centred in the configured area, or in the screen when none is set, then lowered by 700
        // twips; the settings are in twips and are converted to pixels first.
        move((larghezza - width()) / 2, (altezza - height()) / 2 + 700 / kTwipsPerPixel);
    }
    tickOrologio();
    m_timer->start();
}

void Datario::aggiornaCalendario()
{
    const QDate d = m_calendario->selectedDate();
    if (d.isValid()) {
        m_msgData->setText(formatDate(d, QStringLiteral("dd mmmm yyyy")));
        m_esci->setText(QStringLiteral("&CONFERMA"));
    } else {
        m_msgData->clear();
        m_esci->setText(QStringLiteral("&USCITA"));
    }
    abilitaOggi();
}

void Datario::abilitaOggi()
{
    m_oggi->setVisible(m_calendario->selectedDate() != oggi());
}

void Datario::conferma()
{
    // The check precedes every write: when the window stays open, neither the INI file nor gdtData
    // has changed. With the frame hidden an invalid date is merely left out and the rest is saved.
    // The auxiliary picker skips all of this and returns just its day.
    if (m_modo != kModoAusiliario) {
        // A personalisation date that is no date is not written; with the
        // field on view the user is told and the window stays open.
        const bool valida = dataPersonalizzaValida();
        if (!valida && m_cornice->isVisible()) {
            validaDataPersonalizza();
            return;
        }
        ScriviIni(percorsi().gsFileIni, kSezione, QStringLiteral("DataDefaultTmp"), QString::number(m_date->currentIndex()));
        if (valida) {
            ScriviIni(percorsi().gsFileIni, kSezione, QStringLiteral("datarendim"), m_dataRend->text());
            // Keeps the settings in memory equal to the file, because apri fills the field from
            // memory at the next showing.
            modificaImpostazioni().gsDataRendim = m_dataRend->text();
        }
    }
    sessione().gdtData = dayNumber(m_calendario->selectedDate());
    m_timer->stop();
    accept();
}

void Datario::premiOggi()
{
    const QDate d = oggi();
    m_giornoScelto = d.day();
    m_calendario->setSelectedDate(d);
    m_calendario->setCurrentPage(d.year(), d.month());
    aggiornaCalendario();
    // Today is stored without going through conferma, so no setting is written. For caller 7 the
    // window stays open with today selected and already in the session.
    sessione().gdtData = dayNumber(d);
    if (sessione().gyChiamante != 7) {
        m_timer->stop();
        accept();
    }
}

void Datario::esciF2()
{
    // Set before closing, so that whoever reads gdtData after exec finds no date.
    sessione().gdtData = -1;
    m_timer->stop();
    reject();
}

void Datario::opzioneCliccata(int indice)
{
    if (m_inCaricamento)
        return;
    sessione().giPeriodo = indice;
    if (indice == kPeriodoAnno) {
        const int idx = sessione().giAnno - kPrimoAnno;
        m_anni->setCurrentIndex(idx >= 0 && idx < m_anni->count() ? idx : -1);
        m_anni->setVisible(true);
    } else {
        m_anni->setVisible(false);
    }
    // Has to be set before conferma, which closes the window and returns to the caller. The year
    // option does not confirm, since the user still has to pick from the list.
    sessione().gfPeriodoCambiato = true;
    if (indice != kPeriodoAnno)
        conferma();
}

void Datario::annoCliccato(int indice)
{
    if (m_inCaricamento || indice < 0)
        return;
    sessione().giAnno = int(ValoreNumerico(m_anni->itemText(indice)));
    sessione().gfPeriodoCambiato = true;
}

void Datario::preferitaModificata(const QString& testo)
{
    if (m_inCaricamento || m_inModificaLista)
        return;
    m_inModificaLista = true;
    if (testo.trimmed().isEmpty()) {
        // Emptying the text of the selected favourite deletes it.
        const int idx = m_date->currentIndex();
        if (idx >= 0 && idx < m_date->count()) {
            m_date->removeItem(idx);
            salvaDatePreferite();
        }
    }
    // Other typing does not edit the list: if an entry other than the first is selected, the box
    // goes back to the first. The same step selects the first date after a deletion.
    if (m_date->count() > 0 && m_date->currentIndex() != 0)
        m_date->setCurrentIndex(0);
    m_inModificaLista = false;
}

QDate Datario::dataAusiliaria(const QDate& partenza)
{
    if (!m_ausiliario) {
        // Made once, at first need, and owned by this window; later calls reuse it.
        m_ausiliario = new Datario(this);
        m_ausiliario->setModo(kModoAusiliario);
    }
    // The second picker clears this flag in apri, which would lose a period change already made in
    // this window.
    const bool cambiato = sessione().gfPeriodoCambiato;
    // The same session value serves as input and answer. It overwrites this window's own date,
    // which conferma sets again from the calendar.
    sessione().gdtData = dayNumber(partenza);
    m_ausiliario->exec();
    sessione().gfPeriodoCambiato = cambiato;
    // Left with F2: no date.
    return std::round(sessione().gdtData) >= 2 ? dateFromDayNumber(sessione().gdtData) : QDate();
}

void Datario::aggiungiPreferita()
{
    QDate partenza = DataDaTesto(m_date->currentText());
    if (!partenza.isValid())
        partenza = oggi();
    const QDate nuova = dataAusiliaria(partenza);
    if (!nuova.isValid())
        return;
    // Finds the place that keeps the list ascending. With 01/01/2020 and 01/01/2022 stored, adding
    // 01/01/2021 stops at index 1 and is inserted there; a date later than all the others goes to
    // the end.
    const double n = std::round(dayNumber(nuova));
    int pos = m_date->count();
    for (int i = 0; i < m_date->count(); ++i) {
        const double e = std::round(dayNumber(DataDaTesto(m_date->itemText(i))));
        if (e == n)
            return;             // already there: nothing added, nothing saved
        if (e > n) {
            pos = i;
            break;
        }
    }
    m_inModificaLista = true;
    m_date->insertItem(pos, testoData(nuova));
    salvaDatePreferite();
    m_date->setCurrentIndex(0);
    m_inModificaLista = false;
}

void Datario::salvaDatePreferite()
{
    QStringList date;
    for (int i = 0; i < m_date->count(); ++i)
        date << m_date->itemText(i);
    ScriviDatePreferite(percorsi().gsFileIni, date);
}

void Datario::scegliDataPersonalizza()
{
    QDate partenza = DataDaTesto(m_dataRend->text());
    if (!partenza.isValid())
        partenza = oggi();
    const QDate d = dataAusiliaria(partenza);
    // Leaving the second picker with F2 keeps the old text. Nothing is stored at this point;
    // conferma writes the field.
    if (d.isValid())
        m_dataRend->setText(testoData(d));
}

bool Datario::dataPersonalizzaValida() const
{
    const QString t = m_dataRend->text().trimmed();
    // An empty field is allowed and is stored as empty.
    if (t.isEmpty())
        return true;
    const QDate d = DataDaTesto(t);
    return d.isValid() && dayNumber(d) >= 0;
}

bool Datario::validaDataPersonalizza()
{
    {
        if (!dataPersonalizzaValida()) {
            MsgBox(QStringLiteral("DATA PERSONALIZZA PORTAFOGLIO ERRATA"), vbOKOnly);
            // The focus is moved once the current event is over, because this can run inside the
            // FocusOut of the same field, while Qt is still handing the focus on. The QPointer
            // covers a field destroyed in the meantime.
            QTimer::singleShot(0, m_dataRend, [e = QPointer<QLineEdit>(m_dataRend)] {
                if (e)
                    e->setFocus();
            });
            return false;
        }
    }
    // A date accepted on leaving the field goes to the INI file right away, without waiting for
    // the confirmation.
    if (m_modo != kModoAusiliario && !m_inCaricamento)
        ScriviIni(percorsi().gsFileIni, kSezione, QStringLiteral("datarendim"), m_dataRend->text());
    return true;
}

void Datario::tickOrologio()
{
    const QString ora = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // The timer fires twice a second, so half of the ticks find the same text and skip the update.
    if (m_orario->text() != ora)
        m_orario->setText(ora);
}

} // namespace vestra
