/*
 * Lets the user find mandates by code, client or type, or list the jointly held ones, and passes
 * the chosen mandate and client to the editor or the insertion through the shared session. Typing
 * in the boxes or leaving them runs a check and then a search. The rows come back as fixed-column
 * text, which is later cut by position to recover the codes. InCaricamento, fSaltaControllo,
 * fListaInUso and m_gestito keep the window's own text and focus changes from setting off those
 * checks and searches again. Carica has to run before the window is shown, as the static openers
 * do.
 */
#include "mandates/ui/GesMand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Impostazioni.h"
#include "core/Sessione.h"
#include "core/db/Clienti.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "mandates/RicercaMandati.h"
#include "mandates/ui/AggCoint.h"
#include "mandates/ui/GesMand1.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/Liste.h"
#include "services/StatoServizi.h"
#include "services/ui/ListaCli.h"

namespace vestra {

namespace {

QFont fontFisso(const QFont& base)
{
    // Rows are laid out and cut by character position, so list and title need a font of equal
    // character widths. A base font sized in pixels reports a point size of -1, and 8 is used
    // instead.
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() : 8);
    return f;
}

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

// The client code of a row: positions n + 2 to n + 10.
int clienteDiRiga(const QString& riga, int n)
{
    // mid counts from 0: with n = 9 it takes indexes 10 to 18, just after the code and one
    // separator. Text that is not a number gives 0.
    return riga.mid(n + 1, 9).trimmed().toInt();
}

} // namespace

GesMand::GesMand(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GesMand"));
    setWindowTitle(QStringLiteral("GESTIONE MANDATI ED INTESTATARI"));
    setModal(true);
    // At least 1, because this width sizes the mandate box and fixes every column cut from a row.
    m_n = std::max(1, impostazioni().gyCifreMandato2);
    const QFont fisso = fontFisso(font());
    auto* v = new QVBoxLayout(this);

    auto* campi = new QHBoxLayout;
    const char* etichette[] = {"", "Mandato", "Cliente", nullptr};
    // Both arrays are indexed by box number, so slot 0 is a filler. The null label leaves box 3,
    // the client's name, without a caption of its own.
    const int lunghezze[] = {0, m_n, 9, 99};
    for (int i = 1; i <= 3; ++i) {
        if (etichette[i]) {
            auto* l = new QLabel(QString::fromLatin1(etichette[i]), this);
            campi->addWidget(l);
        }
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        m_txt[size_t(i)] = e;
        CampoEdit* c = kit::campo(e, i == 2 ? TipoCampo::Cifre : TipoCampo::Maiuscolo, lunghezze[i]);
        CampoEdit::Opzioni o = c->opzioni();
        // Return is handled in eventFilter, which moves round the three boxes; the field's own
        // advance would compete with it.
        o.invioAvanza = false;
        c->setOpzioni(o);
        connect(c, &CampoEdit::entrato, this, [this, i] { entrato(i); });
        connect(c, &CampoEdit::uscito, this, [this, i] { uscito(i); });
        e->installEventFilter(this);
        if (i == 1) {
            e->setFont(fisso);
            // The wider of the nominal size and m_n + 1 capital W's, so a code of full length fits
            // whatever the font.
            e->setFixedWidth(std::max(twipsToPx((m_n + 1) * 120),
                                      e->fontMetrics().horizontalAdvance(QString(m_n + 1, QLatin1Char('W'))) + 8));
        } else if (i == 2) {
            e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("8888888888")) + 16);
        }
        campi->addWidget(e, i == 3 ? 1 : 0);
    }
    connect(m_txt[1], &QLineEdit::textChanged, this, [this] {
        // Text set through impostaTesto raises InCaricamento and stops here. A search starts from
        // two characters; with fewer, the list stays as it was.
        if (fSaltaControllo || InCaricamento)
            return;
        iCampoAttivo = 1;
        if (m_txt[1]->text().trimmed().size() >= 2)
            CercaMandati();
    });
    v->addLayout(campi);

    auto* filtri = new QHBoxLayout;
    filtri->addWidget(new QLabel(QStringLiteral("Tipo"), this));
    cmbTipoMand = new QComboBox(this);
    cmbTipoMand->setObjectName(QStringLiteral("cmbTipoMand"));
    cmbTipoMand->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    filtri->addWidget(cmbTipoMand);
    Check1 = new QCheckBox(QStringLiteral("Cointestati"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    filtri->addWidget(Check1);
    filtri->addStretch(1);
    const char* testi[] = {"&GESTISCI", "&USCITA", "&MOD. INTESTAT.", "&CONFERMA"};
    for (int i = 0; i < 4; ++i) {
        cmdRt[size_t(i)] = new QPushButton(QString::fromLatin1(testi[i]), this);
        cmdRt[size_t(i)]->setObjectName(QStringLiteral("cmdRt(%1)").arg(i));
        // Otherwise QDialog could take one of these buttons as its default and click it on Return.
        cmdRt[size_t(i)]->setAutoDefault(false);
        // A click leaves the box being edited without its check.
        cmdRt[size_t(i)]->setFocusPolicy(Qt::TabFocus);
        connect(cmdRt[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdRt_Click(i); });
    }
    // "&INSERISCI" is as wide as "&GESTISCI" may become.
    cmdRt[0]->setMinimumWidth(cmdRt[0]->fontMetrics().horizontalAdvance(QStringLiteral("INSERISCI")) + 24);
    // Display order only: the confirm button comes first, while the indexes keep the meaning
    // cmdRt_Click gives them.
    for (int i : {3, 0, 1, 2})
        filtri->addWidget(cmdRt[size_t(i)]);
    v->addLayout(filtri);
    // activated and clicked fire on user action alone, so filling the combo in Carica starts no
    // search.
    connect(cmbTipoMand, &QComboBox::activated, this, [this] { CercaMandati(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { CaricaCointestati(); });

    lbTit = new QLabel(this);
    lbTit->setObjectName(QStringLiteral("lbTit"));
    lbTit->setFont(fisso);
    v->addWidget(lbTit);
    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setFont(fisso);
    // Without tracking, Qt reports mouse moves only while a button is held, and the hint label
    // would not follow the pointer.
    Lista->setMouseTracking(true);
    Lista->installEventFilter(this);
    // Mouse events of a list reach its viewport and focus events reach the list itself, so the
    // filter is needed on both.
    Lista->viewport()->installEventFilter(this);
    Lista->setMinimumHeight(twipsToPx(1500));
    v->addWidget(Lista, 1);
    connect(Lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        iRigaScelta = -1;
        if (!it || it->text().trimmed().isEmpty())
            return;
        iRigaScelta = Lista->row(it);
        ScegliRigaMandato(iRigaScelta);
        cmdRt[0]->setText(QStringLiteral("&GESTISCI"));
        abilitaComandi(true);
    });
    connect(Lista, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        lbHelp->hide();
        if (!it || it->text().trimmed().isEmpty())
            return;
        iRigaScelta = Lista->row(it);
        // The caption must be set before the cmdRt_Click(0) below, which reads it to choose
        // between editing and inserting.
        cmdRt[0]->setText(QStringLiteral("&GESTISCI"));
        abilitaComandi(true);
        if (!Check1->isChecked())
            ScegliRigaMandato(iRigaScelta);
        fListaInUso = false;
        cmdRt_Click(0);
    });

    lbHelp = new QLabel(QStringLiteral("Doppio click per gestire il mandato"), this);
    lbHelp->setObjectName(QStringLiteral("lbHelp"));
    lbHelp->setAutoFillBackground(true);
    QPalette p = lbHelp->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    lbHelp->setPalette(p);
    lbHelp->adjustSize();
    lbHelp->hide();

    setTabOrder(m_txt[1], m_txt[2]);
    setTabOrder(m_txt[2], m_txt[3]);
    setTabOrder(m_txt[3], cmbTipoMand);
    setTabOrder(cmbTipoMand, Check1);
    setTabOrder(Check1, Lista);
}

GesMand::~GesMand()
{
    // The child widgets are deleted by the base classes, after this class's members are gone. A
    // box losing the focus at that point must not call back into the window.
    for (QWidget* w : findChildren<QWidget*>())
        w->removeEventFilter(this);
    for (CampoEdit* c : findChildren<CampoEdit*>())
        c->disconnect(this);
}

void GesMand::impostaTesto(int i, const QString& t)
{
    // Restoring the former value, rather than false, lets callers hold the flag over several
    // calls.
    const bool era = InCaricamento;
    InCaricamento = true;
    m_txt[size_t(i)]->setText(t);
    InCaricamento = era;
}

void GesMand::abilitaComandi(bool si)
{
    // Exit and the holders command stay enabled; these two need a mandate that was checked or
    // picked from the list.
    cmdRt[0]->setEnabled(si);
    cmdRt[3]->setEnabled(si);
}

void GesMand::Carica()
{
    RipristinaFinestra(this, true);
    // Held while the lists are filled, and released before the mandate is written below.
    InCaricamento = true;
    fSaltaControllo = false;
    fListaInUso = false;
    m_gestito = false;
    iRigaScelta = -1;
    cmbTipoMand->clear();
    const EsitoLista tipi = VociTipiMandato();
    if (!tipi.ok)
        MsgBox(tipi.messaggio, vbOKOnly + vbCritical);
    for (const VoceLista& t : tipi.voci)
        cmbTipoMand->addItem(t.testo, t.dato);
    lbTit->setText(TitoloGesMand(m_n));
    sTipoRicerca = QStringLiteral(" ");
    abilitaComandi(false);
    lbHelp->hide();
    InCaricamento = false;
    // The opener's mandate.
    const QString mandato = sessione().gsMandato.trimmed();
    // Written with setText and not impostaTesto, so that textChanged runs the first search. A
    // one-character code fills the box without searching.
    if (!mandato.isEmpty())
        m_txt[1]->setText(mandato);
    m_txt[1]->setFocus();
}

void GesMand::Apri(QWidget* opener)
{
    // The window lives on the stack: exec blocks until it closes, and it is destroyed on return.
    // What the caller needs afterwards is in the session.
    GesMand w(opener ? opener->window() : nullptr);
    w.Carica();
    w.exec();
}

void GesMand::ApriPerCliente(QWidget* opener, int cliente)
{
    GesMand w(opener ? opener->window() : nullptr);
    w.Carica();
    w.impostaCliente(cliente);
    w.exec();
}

void GesMand::impostaCliente(int cliente)
{
    Sessione& s = sessione();
    LeggiNomeCliente(cliente);
    // The look-up loads the session's client, so a different code there means this one was not
    // loaded. The window then opens as Carica left it.
    if (s.gCliente.CliCodice != cliente || cliente <= 0)
        return;
    s.glCliCodice = cliente;
    InCaricamento = true;
    impostaTesto(1, QString());
    impostaTesto(2, QString::number(cliente));
    impostaTesto(3, s.gCliente.NomeVisualizzato.isEmpty() ? s.gCliente.CliRagsoc.trimmed()
                                                           : s.gCliente.NomeVisualizzato);
    InCaricamento = false;
    // With the mandate box empty and a client set, this is a search by client, which marks
    // sTipoRicerca as "C".
    CercaMandati();
    m_txt[1]->setFocus();
}

void GesMand::done(int r)
{
    // Accept, reject and the close button all end here, so the geometry is saved whichever way the
    // window closes, while it is still on screen.
    SalvaFinestra(this);
    QDialog::done(r);
}

void GesMand::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A minimized window has no useful size to hold to the minimum.
    if (isMinimized())
        return;
    int larghezza = 11670, altezza = 4000;
    ImponiDimensioniMinime(this, larghezza, altezza);
}

void GesMand::CercaMandati()
{
    // Cleared before anything can fail, so an empty filter or a data error leaves an empty list
    // and not stale rows.
    Lista->clear();
    sTipoRicerca = QStringLiteral(" ");
    FiltroMandati f;
    f.codice = m_txt[1]->text().trimmed();
    f.cliente = m_txt[2]->text().trimmed().toInt();
    // The type is the first character of the combo's text; a blank entry gives an empty type.
    f.tipo = cmbTipoMand->currentText().left(1).trimmed();
    if (f.vuoto())
        return;
    // A client code wins over a typed mandate. cmdRt_Click reads this after the editor closes to
    // decide which boxes to empty.
    sTipoRicerca = f.cliente > 0 ? QStringLiteral("C") : QStringLiteral("M");
    QVector<RigaMandatoTrovata> righe;
    {
        BusyCursor attesa;
        try {
            // The qualifier reaches the free function; the bare name would find this method.
            righe = vestra::CercaMandati(f);
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbOKOnly + vbCritical);
            return;
        }
    }
    QStringList testi;
    testi.reserve(righe.size());
    for (const RigaMandatoTrovata& r : righe)
        testi << RigaGesMand(r, m_n);
    Lista->addItems(testi);
}

void GesMand::CaricaCointestati()
{
    // The joint list ignores the boxes, so they are blanked. impostaTesto keeps the mandate box
    // from starting a search that would refill the list.
    impostaTesto(1, QStringLiteral(" "));
    impostaTesto(2, QStringLiteral(" "));
    impostaTesto(3, QStringLiteral(" "));
    Lista->clear();
    iRigaScelta = -1;
    // Unticking leaves the list empty until the next search.
    if (!Check1->isChecked())
        return;
    QVector<RigaCointestati> righe;
    {
        BusyCursor attesa;
        try {
            righe = ElencoCointestati();
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbOKOnly + vbCritical);
            return;
        }
    }
    for (const RigaCointestati& r : righe) {
        auto* it = new QListWidgetItem(TestoCointestati(r, m_n), Lista);
        // The row keeps its last holder's code as data, 0 if it has none. The holders command
        // passes it on together with the code cut from the row's text.
        it->setData(Qt::UserRole, r.intestatari.isEmpty() ? 0 : r.intestatari.last().first);
    }
}

void GesMand::ScegliRigaMandato(int riga)
{
    QListWidgetItem* it = Lista->item(riga);
    if (!it)
        return;
    // The row's text is the source: with m_n = 9 the first nine characters are the mandate and
    // clienteDiRiga cuts the client. A change to the row layout must be matched in both cuts.
    const QString t = it->text();
    Sessione& s = sessione();
    InCaricamento = true;
    s.gsMandato = t.left(m_n).trimmed();
    const int cliente = clienteDiRiga(t, m_n);
    impostaTesto(1, s.gsMandato);
    impostaTesto(2, QString::number(cliente));
    LeggiNomeCliente(cliente);
    // Taken from the client just looked up, not from the number on the row.
    s.glCliCodice = s.gCliente.CliCodice;
    impostaTesto(3, s.gCliente.CliRagsoc.trimmed());
    InCaricamento = false;
}

void GesMand::entrato(int i)
{
    InCaricamento = false;
    if (fSaltaControllo)
        return;
    m_giI = 0;
    iCampoAttivo = i;
    // Editing a box makes the earlier check stale; uscito enables the commands again once all
    // three boxes are filled.
    abilitaComandi(false);
}

void GesMand::ControllaCampoMandato(int i)
{
    Sessione& s = sessione();
    const QString x = m_txt[size_t(i)]->text().trimmed();
    // The box is marked as failed first, and each early return below leaves that mark. Only
    // reaching the end resets it to 0, so a new check needs just a return to report an error.
    m_giI = i;
    if (i == 1) {
        const Impostazioni& imp = impostazioni();
        // An empty mandate passes, since the search may be by client alone; a typed one must have
        // a valid form and length.
        if (!x.isEmpty() && !ControllaCodiceMandato(x, imp.gyCifreMandato1, imp.gyCifreMandato2).valido)
            return;
    } else if (i == 2) {
        // Reset first, so an emptied box leaves no client in the session; the name box is emptied
        // with it.
        s.glCliCodice = 0;
        if (!x.isEmpty()) {
            LeggiNomeCliente(x.toInt());
            s.glCliCodice = s.gCliente.CliCodice;
            if (s.glCliCodice == 0)
                return;
            impostaTesto(3, s.gCliente.NomeVisualizzato);
        } else {
            impostaTesto(3, QString());
        }
    } else if (i == 3 && !x.isEmpty() && x != statoFinestre().gsTestoAttivo) {
        // A name equal to gsTestoAttivo, the text Ctrl+R puts back, does not get here, so an
        // unchanged name starts no new search.
        ListaCli* lista = ListaCli::istanza();
        statoServizi().gfListaCliAttiva = false;
        lista->Check1()->setChecked(true);   // closed clients too
        // No match is error 3, one match is taken directly, and several open the list for a
        // choice.
        const int trovati = lista->CercaNomi(x);
        if (trovati <= 0)
            return;
        if (trovati == 1) {
            impostaTesto(2, QString::number(s.glCliCodice));
            impostaTesto(3, s.gCliente.NomeVisualizzato.isEmpty() ? s.gCliente.CliRagsoc.trimmed()
                                                                   : s.gCliente.NomeVisualizzato);
        } else {
            // Opening the list moves the focus out of the box, and that must not start another
            // check.
            fSaltaControllo = true;
            // Zeroed so that a code of 1 or more afterwards proves a choice was made. Closing the
            // list without one empties the code box and returns to the name, with no error
            // message.
            s.glCliCodice = 0;
            MostraListaClienti(this, 3);
            if (s.glCliCodice >= 1) {
                impostaTesto(2, QString::number(s.glCliCodice));
                impostaTesto(3, s.gCliente.NomeVisualizzato);
            } else {
                impostaTesto(2, QString());
                m_txt[3]->setFocus();
            }
            fSaltaControllo = false;
        }
    }
    m_giI = 0;
}

void GesMand::ErroreCodiceMandato()
{
    QString testo;
    // m_giI is the number of the box that failed its check, and also the error number in the
    // title; 0 shows nothing.
    switch (m_giI) {
    case 1:
        testo = QStringLiteral("MANDATO FORMALMENTE RERRATO\nminimo %1 e massimo %2 caratteri")
                    .arg(impostazioni().gyCifreMandato1)
                    .arg(impostazioni().gyCifreMandato2);
        break;
    case 2:
        testo = QStringLiteral("CODICE CLIENTE INESISTENTE");
        break;
    case 3:
        testo = QStringLiteral("CLIENTE NON CODIFICATO");
        break;
    default:
        return;
    }
    MsgBox(testo, vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(m_giI));
}

void GesMand::uscito(int i)
{
    // Moving into the list or running a look-up also takes the focus from the box, but is not the
    // end of its editing.
    if (fListaInUso || m_gestito)
        return;
    if (fSaltaControllo) {
        // The flag covers one focus change: it is used up here, and the next exit is checked.
        fSaltaControllo = false;
        return;
    }
    // A box also loses the focus while the window closes, when no message should appear.
    if (!isVisible())
        return;
    InCaricamento = true;
    ControllaCampoMandato(i);
    InCaricamento = false;
    if (m_giI >= 1) {
        // Copied because entrato sets m_giI back to 0 when the focus enters a box, as can happen
        // around the message.
        const int campo = m_giI;
        fSaltaControllo = true;
        ErroreCodiceMandato();
        fSaltaControllo = false;
        if (campo == i)
            SegnaRitorno(m_txt[size_t(campo)]);
        m_txt[size_t(campo)]->setFocus();
        return;
    }
    // The mandate box is searched while typing, so only the two client boxes need a search on
    // leaving.
    if (i == 2 || i == 3)
        CercaMandati();
    const QString mandato = m_txt[1]->text().trimmed();
    const QString cliente = m_txt[2]->text().trimmed();
    if (!mandato.isEmpty() && !cliente.isEmpty() && !m_txt[3]->text().trimmed().isEmpty()) {
        bool esiste = false;
        try {
            esiste = EsisteCointestazione(mandato, cliente.toInt());
        } catch (const ErroreDati& e) {
            MsgBox(e.testo(), vbOKOnly + vbCritical);
        }
        // The caption doubles as state: cmdRt_Click compares it, ampersand included, to choose
        // between insertion and editor. Changing the text means changing the comparison.
        cmdRt[0]->setText(esiste ? QStringLiteral("&GESTISCI") : QStringLiteral("&INSERISCI"));
        abilitaComandi(true);
        cmdRt[0]->setFocus();
    }
}

void GesMand::RicercaCampoCliente()
{
    if (iCampoAttivo != 2 && iCampoAttivo != 3)
        return;
    Sessione& s = sessione();
    // While this is set, uscito ignores the focus lost to the search window.
    m_gestito = true;
    s.gCliente.CliCodiceFiscale.clear();
    // The typed name is the starting text for the search when it is called from box 3; from box 2
    // it starts empty.
    s.gCliente.CliRagsoc = iCampoAttivo == 3 ? m_txt[3]->text().trimmed() : QString();
    // Zeroed so that a positive code on return means a client was picked; otherwise the boxes stay
    // as they are.
    s.glCliCodice = 0;
    if (menuHooks().apriRicercaClienti)
        menuHooks().apriRicercaClienti(this);
    if (s.glCliCodice > 0) {
        impostaTesto(2, QString::number(s.glCliCodice));
        impostaTesto(3, s.gCliente.CliRagsoc.trimmed());
        m_txt[size_t(iCampoAttivo)]->setFocus();
    }
    m_gestito = false;
}

void GesMand::fineComune()
{
    CercaMandati();
    abilitaComandi(false);
    // Lowered before the focus moves, so that entering the client box runs entrato normally.
    fSaltaControllo = false;
    m_txt[2]->setFocus();
}

void GesMand::cmdRt_Click(int indice)
{
    Sessione& s = sessione();
    // Raised for the whole command, so every path that keeps the window open has to lower it
    // again, directly or through fineComune.
    fSaltaControllo = true;
    m_giI = 0;
    if (indice == 1) {
        reject();
        return;
    }
    if (indice == 2) {
        // These two session fields carry client codes to the holders window here, not days. For a
        // joint row held by 12 and 40, with 12 in its client column, glDataDa is 12 and glDataA is
        // 40. Without a joint row both stay 0, and they are zeroed again afterwards.
        s.glDataDa = 0;
        s.glDataA = 0;
        QListWidgetItem* it = Check1->isChecked() ? Lista->item(iRigaScelta) : nullptr;
        if (it) {
            s.glDataA = it->data(Qt::UserRole).toInt();
            s.glDataDa = clienteDiRiga(it->text(), m_n);
        }
        AggCoint::Apri(this);
        s.glDataDa = 0;
        s.glDataA = 0;
        fSaltaControllo = false;
        if (Check1->isChecked()) {
            if (s.gyRicalcola != 0)
                CaricaCointestati();
            // fineComune would replace the joint list with the result of a search.
            return;
        }
        fineComune();
        return;
    }
    // "&GESTISCI", "&INSERISCI", "&CONFERMA": the hand-over of the fields.
    s.gsMandato = m_txt[1]->text().trimmed();
    // Emptied before the look-up, so that with no number in the client box the name box is blanked
    // below.
    s.gCliente.CliRagsoc.clear();
    bool numerico = false;
    const int cliente = m_txt[2]->text().trimmed().toInt(&numerico);
    if (numerico) {
        LeggiNomeCliente(cliente);
        s.glCliCodice = cliente;
    } else {
        s.glCliCodice = 0;
    }
    s.glDataDa = 0;
    s.gdImportoIniziale = 0;
    impostaTesto(3, s.gCliente.CliRagsoc.trimmed());
    // Confirm inserts whatever the other button's caption says; button 0 inserts only while it
    // reads "&INSERISCI".
    if (indice == 3 || cmdRt[0]->text() == QLatin1String("&INSERISCI")) {
        InserisciCointestatario();
        return;
    }
    GesMand1::Apri(this);
    QCoreApplication::processEvents();
    // Keeps what the last search was made by. After a client search the mandate is emptied and
    // fineComune lists that client's mandates; otherwise client and name are emptied and the
    // mandate's rows are listed.
    if (sTipoRicerca == QLatin1String("C")) {
        impostaTesto(1, QString());
    } else {
        impostaTesto(2, QString());
        impostaTesto(3, QString());
    }
    fineComune();
}

void GesMand::InserisciCointestatario()
{
    Sessione& s = sessione();
    const QString mandato = s.gsMandato.trimmed();
    int primo = 0;
    try {
        primo = PrimoIntestatario(mandato);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical);
        fSaltaControllo = false;
        return;
    }
    // No question is asked when the mandate has no holder yet (0) or the first holder is this same
    // client. For another client the default button is No, so a stray Return adds no joint holder.
    if (primo > 0 && primo != s.glCliCodice
        && MsgBox(QStringLiteral("Confermi la cointestazione indicata"), vbYesNo + vbQuestion + vbDefaultButton2,
                  QStringLiteral("COINTESTATO"))
            != vbYes) {
        fSaltaControllo = false;
        return;
    }
    bool creato = false;
    Esito e;
    {
        BusyCursor attesa;
        e = InserisciIntestatario(mandato, s.glCliCodice, m_n, &creato);
    }
    if (!e) {
        // The fields stay as typed.
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE N. 0"));
        fSaltaControllo = false;
        return;
    }
    // The editor opens only when the insertion reports a newly created mandate; adding a holder to
    // an existing one goes straight to the refreshed list.
    if (creato) {
        s.gsMandato = mandato;
        s.gdImportoIniziale = 0;
        s.glDataDa = 0;
        GesMand1::Apri(this);
    }
    // With the client emptied, the search in fineComune runs on the mandate code and can show its
    // holders together.
    impostaTesto(2, QString());
    impostaTesto(3, QString());
    fineComune();
}

bool GesMand::eventFilter(QObject* obj, QEvent* ev)
{
    // k is the number of the box that got the event, or 0 for any other object.
    int k = 0;
    for (int i = 1; i <= 3; ++i)
        if (m_txt[size_t(i)] == obj)
            k = i;
    switch (ev->type()) {
    case QEvent::FocusOut:
        if (obj == Lista) {
            fListaInUso = false;
            QListWidgetItem* it = Lista->currentItem();
            // Leaving the list takes the selected row into the boxes. Joint rows are left out.
            if (it && it->isSelected() && !it->text().trimmed().isEmpty() && !Check1->isChecked()) {
                ScegliRigaMandato(Lista->row(it));
                Lista->clearSelection();
            }
        }
        break;
    case QEvent::FocusIn:
        if (obj == Lista) {
            iRigaScelta = 0;
            // With a check still failed, the focus is being sent back to its box, so the list
            // claims nothing. An empty list returns the focus to the last active box.
            if (m_giI <= 0) {
                if (Lista->count() == 0)
                    m_txt[size_t(std::clamp(iCampoAttivo, 1, 3))]->setFocus();
                else
                    fListaInUso = true;
            }
        }
        break;
    case QEvent::MouseButtonPress:
        if (obj == Lista->viewport())
            fListaInUso = true;
        break;
    case QEvent::MouseMove:
        if (obj == Lista->viewport()) {
            const QPoint pos = static_cast<QMouseEvent*>(ev)->position().toPoint();
            if (Lista->count() > 0 && pos.x() < twipsToPx(1800)) {
                // The hint is a child of the window and not of the viewport, so the pointer
                // position has to be converted before the label is moved.
                const QPoint inFinestra = Lista->viewport()->mapTo(this, pos);
                lbHelp->move(inFinestra + QPoint(twipsToPx(400), twipsToPx(200)));
                lbHelp->raise();
                lbHelp->show();
            } else {
                lbHelp->hide();
            }
        }
        break;
    case QEvent::Leave:
        if (obj == Lista->viewport())
            lbHelp->hide();
        break;
    case QEvent::MouseButtonDblClick:
        if (k) {
            iCampoAttivo = k;
            RicercaCampoCliente();
            // The event is consumed even for box 1, where the look-up does nothing.
            return true;
        }
        break;
    case QEvent::KeyPress:
        if (k) {
            auto* ke = static_cast<QKeyEvent*>(ev);
            const int tasto = ke->key();
            if (tasto == Qt::Key_F4) {
                iCampoAttivo = k;
                InCaricamento = true;
                RicercaCampoCliente();
                InCaricamento = false;
                return true;
            }
            if (tasto == Qt::Key_R && (ke->modifiers() & Qt::ControlModifier)) {
                // Puts back the text kept in gsTestoAttivo; impostaTesto keeps this from starting
                // a search.
                impostaTesto(k, statoFinestre().gsTestoAttivo);
                m_txt[size_t(k)]->selectAll();
                return true;
            }
            if (tasto == Qt::Key_Up || tasto == Qt::Key_Down || tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                // The boxes form a ring: Up from 1 goes to 3, Down or Return from 3 goes to 1.
                // Moving the focus this way still runs the check of the box being left.
                iCampoAttivo = tasto == Qt::Key_Up ? (k == 1 ? 3 : k - 1) : (k == 3 ? 1 : k + 1);
                m_txt[size_t(iCampoAttivo)]->setFocus();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(obj, ev);
}

void registraGesMand()
{
    // Other windows open this one through these hooks without depending on its class, so this must
    // run before they are used.
    menuHooks().apriGesMand = [](QWidget* opener) { GesMand::Apri(opener); };
    menuHooks().apriGesMandCliente = [](QWidget* opener, int cliente) { GesMand::ApriPerCliente(opener, cliente); };
}

} // namespace vestra
