// GesCliC: the controls, the load, the activation, showing and clearing a
// person, and the commands.
#include "clients/ui/GesCliC.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "clients/Collegati.h"
#include "clients/EditorCliente.h"
#include "clients/StatoClienti.h"
#include "clients/ui/ChkCli.h"
#include "clients/ui/ModelloContatti.h"
#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/db/Clienti.h"
#include "core/ui/CasellaCodice.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "services/ui/ListeCombo.h"
#include "services/ui/RicercaCodice.h"

namespace vestra {

namespace {

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

// Auto-default is turned off because QDialog would otherwise let Enter in a box press a button.
// The width is measured on the text without its "&", which Qt draws as an underline and not as a
// character, plus 24 pixels of margin.
QPushButton* pulsante(const QString& nome, const QString& testo, QWidget* genitore)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QString(testo).remove(QLatin1Char('&'))) + 24);
    return b;
}

} // namespace

// Only builds the controls. Carica must run before the window is shown, as Apri does, because
// showEvent starts the first activation only once m_caricato is set.
GesCliC::GesCliC(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GesCliC"));
    setWindowTitle(QStringLiteral("GESTIONE ANAGRAFICHE COLLEGATE"));
    setModal(true);
    escludiTastiFunzione(this);
    costruisci();
}

GesCliC::~GesCliC()
{
    // The child widgets are destroyed by the base class, after the members of GesCliC are gone.
    // Detaching the filters and the CampoEdit signals here keeps a late focus or text event from
    // reaching a half-destroyed window.
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
    for (CampoEdit* c : findChildren<CampoEdit*>())
        c->disconnect(this);
}

// Makes box i and enters it in m_txt and m_ricerca, so the index passed here is the one the other
// methods use. The width is that of as many "N" as the box takes, capped at 35, plus 16 pixels: a
// 7-character code box gets 7 N. A search box is told apart by the highlight colour of the
// settings.
QLineEdit* GesCliC::nuovaCasella(int i, int lunghezza, bool ricerca)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("Txt(%1)").arg(i));
    e->setMaxLength(lunghezza);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(9.75);
    e->setFont(f);
    QPalette p = e->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 0x40));
    if (ricerca)
        p.setColor(QPalette::Base, ColoreDaNumero(impostazioni().glColoreEvidenza));
    e->setPalette(p);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(std::min(lunghezza, 35), QLatin1Char('N'))) + 16);
    m_txt[size_t(i)] = e;
    m_ricerca[size_t(i)] = ricerca;
    e->installEventFilter(this);
    return e;
}

// Fixes the meaning of the box numbers: 0 the person's code, 1-2 the base client's code and name,
// 3-4 tax code and VAT number, 5 name, 6 address, 7-9 postcode, town and province, 10-11
// birthplace, 12-14 birth date, 15 notes. CaricaCollegato and Conferma rely on these numbers, so a
// box moved here must be moved there too.
void GesCliC::costruisci()
{
    auto* principale = new QHBoxLayout(this);
    auto* g = new QGridLayout;
    principale->addLayout(g, 1);
    auto etichetta = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };
    // The closing stretch takes the spare width, so the fixed-width boxes stay packed to the left
    // when the window grows.
    auto riga = [](std::initializer_list<QWidget*> w) {
        auto* h = new QHBoxLayout;
        h->setSpacing(4);
        for (QWidget* x : w)
            h->addWidget(x);
        h->addStretch(1);
        return h;
    };
    g->addWidget(etichetta("Codice"), 0, 0);
    g->addLayout(riga({nuovaCasella(0, 7, true)}), 0, 1);
    m_cmdClienti = pulsante(QStringLiteral("cmdClienti"), QStringLiteral("&Anagrafiche"), this);
    g->addWidget(m_cmdClienti, 1, 0);
    g->addLayout(riga({nuovaCasella(1, 7, true), nuovaCasella(2, 35, true)}), 1, 1);
    m_cmdTipColl = pulsante(QStringLiteral("cmdTipColl"), QStringLiteral("&Tipi Collegam"), this);
    m_cmbTipColl = new QComboBox(this);
    m_cmbTipColl->setObjectName(QStringLiteral("cmbTipColl"));
    m_cmbTipColl->setMinimumContentsLength(20);
    g->addWidget(m_cmdTipColl, 2, 0);
    g->addLayout(riga({m_cmbTipColl}), 2, 1);
    m_cmbSesso = new QComboBox(this);
    m_cmbSesso->setObjectName(QStringLiteral("cmbSesso"));
    m_cmbSesso->setMinimumContentsLength(16);
    g->addWidget(etichetta("Sesso"), 3, 0);
    g->addLayout(riga({m_cmbSesso}), 3, 1);
    g->addWidget(etichetta("Cod. Fiscale"), 4, 0);
    g->addLayout(riga({nuovaCasella(3, 16, false), etichetta("Part. IVA"), nuovaCasella(4, 11, false)}), 4, 1);
    g->addWidget(etichetta("Rag. Sociale"), 5, 0);
    g->addLayout(riga({nuovaCasella(5, 35, false)}), 5, 1);
    g->addWidget(etichetta("Indirizzo"), 6, 0);
    g->addLayout(riga({nuovaCasella(6, 35, false)}), 6, 1);
    g->addWidget(etichetta("CAP, Loc., Prv"), 7, 0);
    g->addLayout(riga({nuovaCasella(7, 5, true), nuovaCasella(8, 35, true), nuovaCasella(9, 2, true)}), 7, 1);
    g->addWidget(etichetta("Nato a"), 8, 0);
    g->addLayout(riga({nuovaCasella(10, 35, true), nuovaCasella(11, 2, true), etichetta("il"), nuovaCasella(12, 2, false),
                       nuovaCasella(13, 2, false), nuovaCasella(14, 4, false)}),
                 8, 1);
    m_cmdTipiTel = pulsante(QStringLiteral("cmdTipiTel"), QStringLiteral("&Tipi Telefono"), this);
    g->addWidget(m_cmdTipiTel, 9, 0, Qt::AlignTop);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("TDBGrid1"));
    m_grid->setMinimumSize(twipsToPx(7035), twipsToPx(1380));
    g->addWidget(m_grid, 9, 1);
    m_contatti = new ModelloContatti(TabellaContatti::Collegati, this);
    collegaGrigliaContatti(m_grid, m_contatti);
    g->addWidget(etichetta("Note"), 10, 0, Qt::AlignTop);
    // The notes need several lines, so box 15 is a QPlainTextEdit built by hand and not through
    // nuovaCasella. This is why m_txt holds plain QWidget pointers and why testo and impostaTesto
    // try two casts. Tab is made to leave the box instead of being typed into it.
    auto* note = new QPlainTextEdit(this);
    note->setObjectName(QStringLiteral("Txt(15)"));
    note->setFixedHeight(twipsToPx(900));
    note->setTabChangesFocus(true);
    note->installEventFilter(this);
    m_txt[15] = note;
    g->addWidget(note, 10, 1);

    auto* comandi = new QVBoxLayout;
    principale->addLayout(comandi);
    static const char* const testi[4] = {"&CONFERMA", "&USCITA", "&ELIMINA", "&ANNULLA"};
    for (int i = 0; i < 4; ++i) {
        m_cmdI[size_t(i)] = pulsante(QStringLiteral("CmdI(%1)").arg(i), QString::fromLatin1(testi[i]), this);
        m_cmdI[size_t(i)]->setMinimumWidth(std::max(m_cmdI[size_t(i)]->minimumWidth(), twipsToPx(1500)));
        // A click keeps the focus in the box: the press's skip flag spares
        // the box its check.
        m_cmdI[size_t(i)]->setFocusPolicy(Qt::TabFocus);
        m_cmdI[size_t(i)]->installEventFilter(this);
    }
    // The column reads CONFERMA, ANNULLA, ELIMINA, USCITA from the top, while the indices keep the
    // order of testi. The connections and the show/hide code go by index, so the display order can
    // change here alone.
    for (int i : {0, 3, 2, 1})
        comandi->addWidget(m_cmdI[size_t(i)]);
    comandi->addStretch(1);
    for (QPushButton* b : {m_cmdClienti, m_cmdTipColl, m_cmdTipiTel}) {
        b->setFocusPolicy(Qt::TabFocus);
        b->installEventFilter(this);
    }

    connect(m_cmdI[0], &QPushButton::clicked, this, [this] { Conferma(); });
    connect(m_cmdI[1], &QPushButton::clicked, this, [this] { Uscita(); });
    connect(m_cmdI[2], &QPushButton::clicked, this, [this] { Elimina(); });
    connect(m_cmdI[3], &QPushButton::clicked, this, [this] { Annulla(); });
    connect(m_cmdClienti, &QPushButton::clicked, this, [this] { CopiaClienteInCollegato(); });
    connect(m_cmdTipColl, &QPushButton::clicked, this, [this] {
        // The flag makes the Attivazione that apriFiglio runs afterwards do nothing but clear it.
        // Without it, a person already on show would be loaded again by CaricaCollegato over
        // whatever the user had typed.
        m_mfSaltaAttivazione = true;
        apriFiglio([this] {
            // The child opens 40 twips to the right of the button. The window position is already
            // in twips, while the button's place is in pixels and has to be converted before the
            // two are added.
            ApriAggiungiTipi(this, QStringLiteral("TipiCollegati"), QStringLiteral("TIPI COLLEGAMENTO CLIENTI"),
                             QStringLiteral("Tipo"), LeftTwips(this) + pxToTwips(m_cmdTipColl->x() + m_cmdTipColl->width()) + 40,
                             TopTwips(this) + pxToTwips(m_cmdTipColl->y()) + 300);
            CaricaTipiCollegamento();
            m_cmbTipColl->setCurrentIndex(m_cmbTipColl->findText(sessione().gClienteCollegato.CliTipoCollegamento.trimmed()));
        });
    });
    connect(m_cmdTipiTel, &QPushButton::clicked, this, [this] {
        m_mfSaltaAttivazione = true;
        apriFiglio([this] {
            ApriAggiungiTipi(this, QStringLiteral("TipiTelefono"), QStringLiteral("TIPI COMUNICAZIONE TEL./FAX"),
                             QStringLiteral("Tipo"), LeftTwips(this) + pxToTwips(m_cmdTipiTel->x() + m_cmdTipiTel->width()) + 40,
                             TopTwips(this) + pxToTwips(m_cmdTipiTel->y()) + 300);
        });
    });
}

// An index whose widget is neither kind of box, or was not created, gives an empty text, since
// qobject_cast returns null for both.
QString GesCliC::testo(int i) const
{
    if (auto* e = qobject_cast<QLineEdit*>(m_txt[size_t(i)]))
        return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(m_txt[size_t(i)]))
        return p->toPlainText();
    return QString();
}

void GesCliC::impostaTesto(int i, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(m_txt[size_t(i)]))
        e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(m_txt[size_t(i)]))
        p->setPlainText(t);
}

// A result of 0 is taken by Attivazione to mean that no person has been chosen yet.
int GesCliC::codiceProprio() const
{
    return int(ValoreNumerico(testo(0).trimmed()));
}

// Two codes taken here steer the window until it closes: m_mlCollegatoIniziale, the person it was
// opened on, and m_mlCodiceIniziale, the base client; 0 means none. The person's code must be read
// before PulisciScheda, which empties the shared record and then puts this code back.
void GesCliC::Carica()
{
    BusyCursor attesa;
    Sessione& s = sessione();
    m_mlCollegatoIniziale = s.gClienteCollegato.CliCodice;
    // Raised to 1 only when a person the window was opened on is saved or deleted.
    s.gyRicalcola = 0;
    ImpostaDimensioniProgetto(this, 10400, 7000);
    RipristinaFinestra(this, true);
    setWindowTitle(QStringLiteral("GESTIONE ANAGRAFICHE COLLEGATE"));
    // The client editor's own resident search stays as it is.
    m_ricercaResidenteEsterna = statoClienti().gfRicercaResidente;
    // The outer value was put aside just above and is given back in done. In between, the flag
    // speaks for this window's own search of linked persons.
    statoClienti().gfRicercaResidente = false;
    statoClienti().gfRicercaDaAggiornare = false;
    m_myModo = 0;
    m_mfRiempimento = true;
    m_mlCodiceIniziale = s.glCliCodice;
    m_mayTipoCampo.fill(0);
    // Type 1 boxes take digits only: base client code, VAT number and the three parts of the birth
    // date. The others from 2 to 11 are typed in capitals. Boxes 0 and 15 are outside the loop
    // below and get no CampoEdit from it.
    for (int i : {1, 4, 12, 13, 14})
        m_mayTipoCampo[size_t(i)] = 1;
    for (int i = 1; i <= 14; ++i)
        if (auto* e = qobject_cast<QLineEdit*>(m_txt[size_t(i)])) {
            CampoEdit::Opzioni o;
            o.invioAvanza = false;
            o.evidenza = QColor();
            CampoEdit::installa(e, m_mayTipoCampo[size_t(i)] == 1 ? TipoCampo::Cifre : TipoCampo::Maiuscolo, o);
        }
    CaricaComboSesso(m_cmbSesso);
    CaricaTipiCollegamento();
    PulisciScheda();
    m_caricato = true;
}

void GesCliC::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs once, however often the window is shown again. The zero timer puts the activation off
    // until the show event has been handled, so the focus is set on a visible window; the inner
    // test covers a window closed in the meantime.
    if (m_primaAttivazione && m_caricato) {
        m_primaAttivazione = false;
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                Attivazione();
        });
    }
}

// Runs the opener and, once it returns, the activation. A handler that wants its boxes left alone
// sets m_mfSaltaAttivazione before calling this.
void GesCliC::apriFiglio(const std::function<void()>& apri)
{
    apri();
    if (isVisible())
        Attivazione();
}

// Takes one of three ways. A set skip flag is used up and nothing else happens. With code 0 the
// window waits in the code box. With a code it enters mode 2 (change): an enabled code box means
// the code still has to go through ProceduraCodice, a disabled one means the person is on show and
// is only refreshed.
void GesCliC::Attivazione()
{
    if (m_mfSaltaAttivazione) {
        m_mfSaltaAttivazione = false;
        return;
    }
    m_occupato = true;
    auto* codice = static_cast<QLineEdit*>(m_txt[0]);
    if (codiceProprio() == 0) {
        codice->setEnabled(true);
        codice->setFocus(Qt::OtherFocusReason);
        SelezionaTestoCampo(codice);
        // Example: opened from client 120 with no person, box 0 shows 0 and gets the focus, while
        // box 1 shows 120 and is locked together with the name beside it.
        if (sessione().glCliCodice > 0 && m_mlCodiceIniziale > 0) {
            m_mfRiempimento = true;
            impostaTesto(1, QString::number(m_mlCodiceIniziale));
            m_txt[1]->setEnabled(false);
            m_txt[2]->setEnabled(false);
            m_mfRiempimento = false;
        }
    } else {
        m_myModo = 2;
        if (codice->isEnabled()) {
            ProceduraCodice();
        } else {
            CaricaCollegato();
            // Boxes 1 and 2 are locked together, so when 1 cannot take the focus the next one that
            // can is 3.
            vaiA(m_txt[1]->isEnabled() ? 1 : 3);
        }
    }
    m_occupato = false;
}

// Brings the form back to its state at opening, with only the exit button on show. It does not
// touch m_myModo, so callers set the mode themselves, and Elimina's mode 3 is still there when
// ritornoRicerca reads it.
void GesCliC::PulisciScheda()
{
    statoClienti().giI = 0;
    m_mfSaltaAttivazione = false;
    statoFinestre().gfCampoGestito = false;
    m_mfRiempimento = true;
    m_miCampoCorrente = 0;
    m_txt[0]->setEnabled(true);
    for (int i = 0; i < kCampi; ++i)
        impostaTesto(i, QString());
    PulisciClienteCollegato();
    for (QPushButton* b : m_cmdI)
        b->hide();
    m_cmdI[1]->show();
    m_cmbSesso->setCurrentIndex(0);
    m_cmbTipColl->setCurrentIndex(-1);
    // Must follow PulisciClienteCollegato, which empties the record this code is written to. A
    // window opened on person 45 therefore has 45 in its code box after clearing, and one opened
    // on nobody has 0.
    impostaTesto(0, QString::number(m_mlCollegatoIniziale));
    sessione().gClienteCollegato.CliCodice = m_mlCollegatoIniziale;
    m_cmdTipColl->setVisible(m_mlCollegatoIniziale > 0);
    m_mfRiempimento = false;
    m_contatti->imposta(0, false);
    m_grid->hide();
    m_cmdTipiTel->hide();
}

void GesCliC::mostraContatti()
{
    // Contacts only for a stored person: a new one never shows old rows.
    const int codice = sessione().gClienteCollegato.CliCodice;
    // The order of the test matters: a code of 0 or less is never looked up in the archive.
    const bool memorizzato = codice > 0 && CollegatoMemorizzato(codice);
    m_contatti->imposta(memorizzato ? codice : 0, memorizzato);
    m_grid->setVisible(memorizzato);
    m_cmdTipiTel->setVisible(memorizzato);
}

// Copies the shared record into the boxes and then notes what they show, so that Conferma can tell
// what the user changed. m_myModo must be set first: 1 is a new person, for whom deletion is
// hidden, and other values are a change.
void GesCliC::CaricaCollegato()
{
    RecClienteCollegato& c = sessione().gClienteCollegato;
    m_mfRiempimento = true;
    if (m_myModo == 1) {
        setWindowTitle(QStringLiteral("INSERIMENTO ANAGRAFICHE COLLEGATE"));
        m_cmdI[2]->hide();
    } else {
        setWindowTitle(QStringLiteral("VARIAZIONE ANAGRAFICHE COLLEGATE"));
        m_cmdI[2]->show();
    }
    m_cmdI[0]->setVisible(c.CliCodice > 0);
    m_cmdI[3]->setVisible(c.CliCodice > 0);
    impostaTesto(0, QString::number(c.CliCodice));
    // When the window was opened from a client, that client becomes the base in the shared record
    // itself, whatever the record held.
    if (m_mlCodiceIniziale > 0) {
        c.CliBase = m_mlCodiceIniziale;
        MostraNomeBase(m_mlCodiceIniziale);
    }
    impostaTesto(1, QString::number(c.CliBase));
    // A person who already has a base client cannot be moved to another one from here.
    if (c.CliBase > 0) {
        m_txt[1]->setEnabled(false);
        m_txt[2]->setEnabled(false);
    }
    // The sex is stored as one letter and matched to the first entry beginning with it. A blank
    // letter matches nothing and leaves the combo where it was, which after PulisciScheda is its
    // first entry.
    for (int i = 0; i < m_cmbSesso->count(); ++i)
        if (!c.CliSesso.trimmed().isEmpty() && m_cmbSesso->itemText(i).startsWith(c.CliSesso.left(1))) {
            m_cmbSesso->setCurrentIndex(i);
            break;
        }
    m_cmbTipColl->setCurrentIndex(-1);
    // A type that is no longer in the list leaves the combo empty, because findText returns -1.
    m_cmbTipColl->setCurrentIndex(m_cmbTipColl->findText(c.CliTipoCollegamento.trimmed()));
    // The order is that of boxes 3 to 11, so entry k belongs to box k + 3. The provinces are
    // entries 6 and 8, boxes 9 and 11; they are written a second time below, after the loop has
    // put in the trimmed text.
    const QString testi[9] = {c.CliCodiceFiscale, c.CliPartitaIva, c.CliRagsoc, c.CliIndirizzo, c.CliCap,
                              c.CliLocalita,      c.CliProvincia,  c.CliNatoA,  c.CliNatoProv};
    for (int i = 0; i < 9; ++i)
        impostaTesto(3 + i, testi[i].trimmed());
    // The provinces as stored, blanks included: the row the person names
    // beside a twin of another shape.
    for (const int i : {9, 11})
        MostraCodiceMemorizzato(qobject_cast<QLineEdit*>(m_txt[size_t(i)]), testi[i - 3]);
    // The birth date is stored as one floating-point day number, rounded here to a whole day and
    // split over boxes 12, 13 and 14. Conferma joins them again with GiornoDaCaselle.
    const std::array<QString, 3> nascita = CaselleDaGiorno(std::round(c.CliNatoIl));
    for (int k = 0; k < 3; ++k)
        impostaTesto(12 + k, nascita[size_t(k)]);
    impostaTesto(15, c.CliNote.trimmed());
    mostraContatti();
    m_cmdTipColl->setVisible(c.CliCodice > 0);
    m_mfRiempimento = false;
    // Must stay last: taken before the boxes are filled, the picture would make the loaded values
    // look like changes by the user. A person not yet stored has nothing to compare with and is
    // marked as new.
    if (m_myModo != 1 && c.CliCodice > 0 && CollegatoMemorizzato(c.CliCodice)) {
        QList<const QWidget*> caselle{m_cmbSesso, m_cmbTipColl};
        for (QWidget* w : m_txt)
            caselle << w;
        m_caricate.carica(caselle);
    } else {
        m_caricate.nuovo();
    }
}

// Qt selects the first entry when items are added to an empty combo, so a caller must set the
// selection afterwards. Otherwise the first type would appear as if it had been chosen.
void GesCliC::CaricaTipiCollegamento()
{
    m_cmbTipColl->clear();
    m_cmbTipColl->addItems(TipiCollegamento());
}

void GesCliC::MostraNomeBase(int codice)
{
    impostaTesto(2, NomeClienteBase(codice));
}

// Puts m_occupato back to its former value and not simply to false, because Attivazione calls this
// with the flag already up and still needs it afterwards.
void GesCliC::vaiA(int i)
{
    const bool prima = m_occupato;
    m_occupato = true;
    m_txt[size_t(i)]->setFocus(Qt::OtherFocusReason);
    m_miCampoCorrente = i;
    m_occupato = prima;
}

// Collects the boxes, asks about a missing link type or name, saves, and then closes or clears the
// window depending on how it was opened. In mode 0 no person is on show and nothing is saved.
void GesCliC::Conferma()
{
    statoFinestre().gfCampoGestito = true;
    statoClienti().gfRicercaDaAggiornare = false;
    if (m_myModo == 0)
        return;
    Sessione& s = sessione();
    // Works on a copy: a refused question or a failed save leaves the shared record as it was, and
    // fields without a box keep their values. The copy goes back to the session only after the
    // save has succeeded.
    RecClienteCollegato c = s.gClienteCollegato;
    c.CliCodice = codiceProprio();
    c.CliBase = int(ValoreNumerico(testo(1).trimmed()));
    c.CliTipoCollegamento = m_cmbTipColl->currentText();
    if (c.CliTipoCollegamento.trimmed().isEmpty()
        && MsgBox(QStringLiteral("TIPO COLLEGAMENTO NON INDICATO\nCONFERMI COMUNQUE?"), vbYesNo + vbQuestion,
                  QStringLiteral("CONFERMA DATI"))
               != vbYes)
        return;
    c.CliSesso = m_cmbSesso->currentText().left(1);
    // No choice is stored as one blank, which CaricaCollegato reads as no sex given.
    if (c.CliSesso.isEmpty())
        c.CliSesso = QStringLiteral(" ");
    c.CliCodiceFiscale = testo(3);
    c.CliPartitaIva = testo(4);
    c.CliRagsoc = testo(5);
    if (c.CliRagsoc.trimmed().isEmpty()
        && MsgBox(QStringLiteral("NOMINATIVO CLIENTE COLLEGATO NON INDICATO\nCONFERMI COMUNQUE?"), vbYesNo + vbQuestion,
                  QStringLiteral("CONFERMA DATI"))
               != vbYes)
        return;
    c.CliIndirizzo = testo(6);
    c.CliCap = testo(7);
    c.CliLocalita = testo(8);
    c.CliProvincia = testo(9);
    c.CliNatoA = testo(10);
    c.CliNatoProv = testo(11);
    c.CliNatoIl = GiornoDaCaselle(testo(12), testo(13), testo(14));
    c.CliNote = testo(15);
    Esito e;
    {
        // The inner block ends the busy cursor before an error message can appear; e is declared
        // outside it so that the result survives.
        BusyCursor attesa;
        ColonneScritte colonne = m_caricate.colonne();
        // Ties a column to the boxes it is made from. CliNatoIl names three, since a change to the
        // day, month or year alone alters the one stored number. A new field needs an entry here
        // as well as its assignment to c above.
        const auto segna = [this, &colonne](const char* colonna, std::initializer_list<const QWidget*> caselle) {
            m_caricate.segna(colonne, QLatin1String(colonna), caselle);
        };
        const auto t = [this](int i) -> const QWidget* { return m_txt[size_t(i)]; };
        segna("CliBase", {t(1)});
        segna("CliCodiceFiscale", {t(3)});
        segna("CliPartitaIva", {t(4)});
        segna("CliRagsoc", {t(5)});
        segna("CliIndirizzo", {t(6)});
        segna("CliCap", {t(7)});
        segna("CliLocalita", {t(8)});
        segna("CliProvincia", {t(9)});
        segna("CliNatoA", {t(10)});
        segna("CliNatoProv", {t(11)});
        segna("CliNatoIl", {t(12), t(13), t(14)});
        segna("CliNote", {t(15)});
        segna("CliSesso", {m_cmbSesso});
        segna("CliTipoCollegamento", {m_cmbTipColl});
        e = ConfermaCollegato(c, colonne);
    }
    if (!e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
        statoFinestre().gfCampoGestito = false;
        vaiA(3);
        return;
    }
    s.gClienteCollegato = c;
    // Three outcomes. Opened on person 45: gyRicalcola becomes 1 and the window closes. Opened
    // from client 120 without a person: it closes and only asks for the search to be refreshed.
    // Opened with neither: it clears and stays open.
    if (m_mlCollegatoIniziale < 1) {
        statoClienti().gfRicercaDaAggiornare = true;
        // Opened without a base client it waits for the next person.
        if (m_mlCodiceIniziale < 1) {
            m_myModo = 0;
            PulisciScheda();
            vaiA(0);
            // Comes after the clearing because it may put the code picked in the search into box
            // 0, which PulisciScheda would overwrite.
            ritornoRicerca();
        } else {
            accept();
        }
    } else {
        s.gyRicalcola = 1;
        accept();
    }
}

// Leaves without asking, so typed changes are dropped. The clean-up common to all exits is in
// done.
void GesCliC::Uscita()
{
    statoFinestre().gfCampoGestito = true;
    statoClienti().gfRicercaDaAggiornare = false;
    reject();
}

void GesCliC::Elimina()
{
    statoFinestre().gfCampoGestito = true;
    statoClienti().gfRicercaDaAggiornare = false;
    const int codice = codiceProprio();
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL CLIENTE COLLEGATO") + QString::number(codice),
               vbYesNo + vbQuestion, titolo() + QStringLiteral(" -CANCELLAZIONE"))
        != vbYes) {
        statoFinestre().gfCampoGestito = false;
        return;
    }
    const Esito e = EliminaCollegato(codice);
    if (!e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
        statoFinestre().gfCampoGestito = false;
        return;
    }
    // Mode 3 tells ritornoRicerca that a person has just been deleted, so it can drop a search
    // with few rows left.
    m_myModo = 3;
    statoClienti().gfRicercaDaAggiornare = true;
    if (m_mlCollegatoIniziale < 1) {
        PulisciScheda();
        // With a resident search open the focus is left alone, since ritornoRicerca is about to
        // show that search. Without one, ritornoRicerca returns at once and the code box takes the
        // focus.
        if (!statoClienti().gfRicercaResidente)
            vaiA(0);
        ritornoRicerca();
    } else {
        sessione().gyRicalcola = 1;
        accept();
    }
}

void GesCliC::Annulla()
{
    statoFinestre().gfCampoGestito = true;
    statoClienti().gfRicercaDaAggiornare = false;
    // A window that belongs to a base client has no empty state to go back to, so cancelling
    // closes it.
    if (m_mlCodiceIniziale >= 1) {
        reject();
        return;
    }
    m_mfSaltaAttivazione = false;
    m_myModo = 0;
    // Must be cleared before PulisciScheda, which would otherwise write the opening person's code
    // back into box 0. From here on a save or deletion also follows the path of a window opened on
    // nobody.
    m_mlCollegatoIniziale = 0;
    PulisciScheda();
    if (statoClienti().gfRicercaResidente) {
        ChkCli::ScaricaResidente(RicercaDi::Collegati);
        statoClienti().gfRicercaResidente = false;
        statoClienti().gfRicercaDaAggiornare = false;
    }
    vaiA(0);
}

// Goes back to the resident search after a save or deletion, if there is one, and takes over the
// code picked there. Only the code is written to box 0; the person's data are not loaded here.
void GesCliC::ritornoRicerca()
{
    StatoClienti& st = statoClienti();
    if (!st.gfRicercaResidente)
        return;
    ChkCli* ricerca = ChkCli::residente(RicercaDi::Collegati);
    // After a deletion the search is dropped at 3 or less: 2 persons found give 3 and it is
    // unloaded, 3 found give 4 and it is shown again. A search window that no longer exists counts
    // as 0.
    const int righe = ricerca ? ricerca->numeroTrovati() + 1 : 0;
    if (m_myModo == 3 && righe <= 3) {
        ChkCli::ScaricaResidente(RicercaDi::Collegati);
        st.gfRicercaResidente = false;
        st.gfRicercaDaAggiornare = false;
        return;
    }
    // Raised while the search is on show so that an activation in that time does nothing, and
    // lowered by hand afterwards in case none came to use it up.
    m_mfSaltaAttivazione = true;
    ChkCli::Mostra(this, RicercaDi::Collegati);
    statoFinestre().gfCampoGestito = false;
    m_mfSaltaAttivazione = false;
    // Both callers have just cleared the form with no opening person, so a code above 0 here was
    // set by the search.
    const int scelto = sessione().gClienteCollegato.CliCodice;
    if (scelto > 0) {
        m_mfRiempimento = true;
        impostaTesto(0, QString::number(scelto));
        m_mfRiempimento = false;
    }
}

// Accept, reject and the window's close box all end here, so this is the one place that undoes
// what Carica changed. The search is unloaded while the flag still speaks for this window, and
// only then does the outer editor get its own value back.
void GesCliC::done(int r)
{
    StatoClienti& st = statoClienti();
    if (st.gfRicercaResidente)
        ChkCli::ScaricaResidente(RicercaDi::Collegati);
    // The base client is the current client again.
    if (m_mlCodiceIniziale > 0) {
        // Sets the session's code and reads the client again, so the caller goes on with the
        // client it had when it opened this window.
        sessione().glCliCodice = m_mlCodiceIniziale;
        LeggiCliente(m_mlCodiceIniziale);
    }
    SalvaFinestra(this);
    st.gfRicercaResidente = m_ricercaResidenteEsterna;
    QDialog::done(r);
}

// Blocks until the window closes. The result of exec is not passed on: callers learn the outcome
// from the session, through gyRicalcola and gClienteCollegato.
void GesCliC::Apri(QWidget* opener)
{
    GesCliC w(opener ? opener->window() : nullptr);
    w.Carica();
    w.exec();
}

} // namespace vestra
