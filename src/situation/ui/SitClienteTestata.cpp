// The header of the situation window: the client, period and visit-date
// boxes with their entry and exit checks, the calendar buttons, the keys
// of the whole window (Enter and the arrows walk the header, F2 closes the
// panels without an exit key of their own, the program-wide keys), and the
// option boxes of the panels, wired when a panel first shows.
#include "situation/ui/ContestiSessione.h"
#include "situation/ui/SitCliente.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QStyle>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

#include "core/Sessione.h"
#include "core/ui/ClientiAvvisi.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/TastiFunzione.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "services/PeriodDates.h"
#include "services/ui/CampiPeriodo.h"
#include "services/ui/Datario.h"

namespace vestra {

// Counts every computation of any situation window (SitCliente.cpp).
extern int gGenerazioneSituazione;

namespace {

// Box kinds of the header: typed characters go through this filter.
enum TipoTestata : int { kTestataMaiuscolo = 0, kTestataCifre = 1, kTestataDecimale = 2 };

const int kLarghezzeTestata[12] = {0, 7, 35, 2, 2, 4, 2, 2, 4, 2, 2, 4};

QString testataTitolo()
{
    return QCoreApplication::applicationName().toUpper();
}

QString testataTesto(const QLineEdit* e)
{
    return e ? e->text().trimmed() : QString();
}

// A child of the window by name; boxes of an array are named "Nome_i" or "Nome(i)".
QWidget* testataFiglio(const QWidget* finestra, const QString& nome)
{
    return finestra->findChild<QWidget*>(nome);
}

QWidget* testataElemento(const QWidget* finestra, const QString& nome, int i)
{
    if (QWidget* w = testataFiglio(finestra, nome + QLatin1Char('_') + QString::number(i)))
        return w;
    return testataFiglio(finestra, nome + QLatin1Char('(') + QString::number(i) + QLatin1Char(')'));
}

bool testataVisibile(const QWidget* finestra, const char* nome)
{
    const QWidget* w = testataFiglio(finestra, QString::fromLatin1(nome));
    return w && w->isVisible();
}

// The index of an array element from its name ("Btxt_12", "Btxt(12)"), -1 when
// the name is not one of base.
int testataIndiceNome(const QObject* o, const QString& base)
{
    const QString n = o->objectName();
    if (!n.startsWith(base) || n.size() <= base.size())
        return -1;
    QString resto = n.mid(base.size());
    if (resto.startsWith(QLatin1Char('_')))
        resto = resto.mid(1);
    else if (resto.startsWith(QLatin1Char('(')) && resto.endsWith(QLatin1Char(')')))
        resto = resto.mid(1, resto.size() - 2);
    else
        return -1;
    bool ok = false;
    const int i = resto.toInt(&ok);
    return ok ? i : -1;
}

void testataIndietro(QWidget* da)
{
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QCoreApplication::sendEvent(da, &backtab);
}

// The print-option boxes: the most characters each takes and its kind.
struct CampoStampa {
    int indice;
    int larghezza;
    TipoCampo tipo;
};
const CampoStampa kCampiStampa[] = {
    {0, 15, TipoCampo::Maiuscolo},  {1, 15, TipoCampo::Maiuscolo},  {2, 9, TipoCampo::Decimale},
    {3, 15, TipoCampo::Maiuscolo},  {4, 15, TipoCampo::Maiuscolo},  {5, 8, TipoCampo::Decimale},
    {6, 15, TipoCampo::Maiuscolo},  {7, 15, TipoCampo::Maiuscolo},  {8, 9, TipoCampo::Decimale},
    {9, 28, TipoCampo::Maiuscolo},  {10, 28, TipoCampo::Maiuscolo}, {11, 2, TipoCampo::Cifre},
    {12, 2, TipoCampo::Cifre},      {13, 4, TipoCampo::Cifre},      {14, 2, TipoCampo::Cifre},
    {15, 2, TipoCampo::Cifre},      {16, 4, TipoCampo::Cifre},      {17, 15, TipoCampo::Maiuscolo},
    {18, 15, TipoCampo::Maiuscolo}, {19, 10, TipoCampo::Decimale},  {20, 15, TipoCampo::Maiuscolo},
    {21, 15, TipoCampo::Maiuscolo}, {22, 9, TipoCampo::Decimale},
};

} // namespace

std::function<void(QWidget*)>& SitCliente::calendario()
{
    static std::function<void(QWidget*)> f = [](QWidget* w) { Datario::mostra(w); };
    return f;
}

// ---- Set-up -------------------------------------------------------------------------

void SitCliente::creaTestata()
{
    ImpostaTipiCampo();
    for (int i = 1; i <= 11; ++i) {
        QLineEdit* t = Txt[size_t(i)];
        kit::campo(t, mayTipoCampo[size_t(i)] == kTestataMaiuscolo ? TipoCampo::Maiuscolo : TipoCampo::Cifre,
                   kLarghezzeTestata[i]);
        if (i != 2) {
            // Room for its digits and the box's frame, however wide the window.
            const int bordo = t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, t);
            t->setFixedWidth(t->fontMetrics().horizontalAdvance(QString(kLarghezzeTestata[i], QLatin1Char('0')))
                             + 2 * bordo + 12);
        }
        // Enter walks the header through the window's keys.
        CampoEdit* c = CampoEdit::di(t);
        CampoEdit::Opzioni o = c->opzioni();
        o.invioAvanza = false;
        c->setOpzioni(o);
        if (i > 1)
            QWidget::setTabOrder(Txt[size_t(i - 1)], t);
    }
    Txt[1]->setAlignment(Qt::AlignRight);

    auto* radice = qobject_cast<QVBoxLayout*>(layout());
    auto* testata = radice ? qobject_cast<QGridLayout*>(radice->itemAt(0)->layout()) : nullptr;
    const QPoint posti[3] = {{1, 6}, {1, 7}, {2, 4}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(QStringLiteral("cmdData_%1").arg(i));
        b->setToolTip(QStringLiteral(" Apri il 'Calendario' "));
        // The box being typed in keeps the focus: its exit check does not run
        // because of the click.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMaximumWidth(28);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdData_Click(i); });
        cmdData[size_t(i)] = b;
        if (testata)
            testata->addWidget(b, posti[i].x(), posti[i].y());
    }

    // The window sees every key first; it calls the program-wide keys itself.
    escludiTastiFunzione(this);
    qApp->installEventFilter(this);
    creaOpzioni();
}

void SitCliente::ImpostaTipiCampo()
{
    mayTipoCampo.fill(kTestataMaiuscolo);
    for (int i = 1; i <= 11; ++i)
        mayTipoCampo[size_t(i)] = kTestataCifre;
    mayTipoCampo[2] = kTestataMaiuscolo;
}

int SitCliente::indiceTxt(const QObject* o) const
{
    for (int i = 1; i <= 11; ++i)
        if (o && o == Txt[size_t(i)])
            return i;
    return 0;
}

// ---- Events ---------------------------------------------------------------------------

bool SitCliente::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type tipo = e->type();
    if (tipo == QEvent::MouseButtonDblClick && indiceTxt(o) > 0) {
        // A double click on a header box opens its lookup, as F4 does.
        miCampoAttivo = indiceTxt(o);
        ApriRicercaCampo();
        return true;
    }
    if (tipo != QEvent::KeyPress && tipo != QEvent::FocusIn && tipo != QEvent::FocusOut && tipo != QEvent::Show)
        return QDialog::eventFilter(o, e);
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != this)
        return QDialog::eventFilter(o, e);

    if (tipo == QEvent::Show) {
        collegaPannello(w);
        return false;
    }
    if (tipo == QEvent::KeyPress) {
        // A key not taken by a box travels up to its parents: handled once.
        static QEvent* ultimo = nullptr;
        static QPointer<QObject> ricevente;
        if (e == ultimo && ricevente && ricevente != o && w->isAncestorOf(qobject_cast<QWidget*>(ricevente.data())))
            return false;
        ultimo = e;
        ricevente = o;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (tastoGiu(ke))
            return true;
        return tastoCampoStampa(o, ke);
    }

    // Focus changes caused by another window opening or closing (a message, a
    // picker) or by the menus are no entry into or exit from a box.
    if (!CambioFuocoVero(o, e))
        return false;
    const bool entra = tipo == QEvent::FocusIn;
    if (const int i = indiceTxt(o)) {
        entra ? Txt_GotFocus(i) : Txt_LostFocus(i);
        return false;
    }
    if (const int b = testataIndiceNome(o, QStringLiteral("Btxt")); b >= 0) {
        if (!entra)
            Btxt_LostFocus(b);
        return false;
    }
    const QString nome = o->objectName();
    if (nome == QLatin1String("chk04") || nome == QLatin1String("chkBCPir") || nome == QLatin1String("chkMovBC")) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, ColoreDaNumero(entra ? 8421376 : 13631439));
        w->setAutoFillBackground(true);
        w->setPalette(p);
    } else if (o == Combo1) {
        if (entra) {
            miCampoAttivo = 0;
            sessione().gsNettoLordo = Combo1->currentText().left(1);
        } else {
            combo1Scelto();
        }
    } else if (o == Combo2 && !entra) {
        myFiltroCausali = Combo2->currentIndex();
    }
    return false;
}

void SitCliente::Txt_GotFocus(int indice)
{
    statoFinestre().gfCampoGestito = false;
    for (const char* p : {"pctStampe", "pctExcel"})
        if (QWidget* w = testataFiglio(this, QString::fromLatin1(p)))
            w->hide();
    if (!mfSaltaControllo)
        SelezionaCampo(indice);
}

void SitCliente::SelezionaCampo(int indice)
{
    miCampoErrore = 0;
    miCampoAttivo = indice;
    SelezionaTestoCampo(Txt[size_t(indice)]);
}

void SitCliente::Txt_LostFocus(int indice)
{
    if (mfSaltaControllo) {
        mfSaltaControllo = false;
        return;
    }
    if (miCampoErrore > 0 || statoFinestre().gfCampoGestito)
        return;
    const QString ingresso = statoFinestre().gsTestoAttivo.trimmed();
    msTestoUscita = Txt[size_t(indice)]->text();
    const int errore = cercaClienteDigitato(indice);
    mfInAggiornamento = false;
    if (errore > 0) {
        mfSaltaControllo = true;
        miCampoErrore = errore;
        mostraErroreDigitato(errore);
        mfSaltaControllo = false;
        // The day box of a wrong month or date takes the correction.
        const int giorno = errore <= 2 ? errore : 3 * ((errore - 3) / 3) + 3;
        miCampoErrore = giorno;
        mfInAggiornamento = true;
        Txt[size_t(giorno)]->setText(QStringLiteral(" "));
        mfInAggiornamento = false;
        Txt[size_t(giorno)]->setFocus();
        return;
    }
    if (indice <= 2) {
        if (msTestoUscita.trimmed() == ingresso)
            return;
        lasciaCointestatario();
        mfEspSaldiDaFare = true;
        BusyCursor attesa;
        smarcaDataVisita();
        ricalcolaSituazione(CopiaSituazione::DaArchivio, true);
        mostraUltimaVisita();
    } else if (indice <= 8) {
        const int b = indice <= 5 ? 3 : 6;
        const QDate giorno = DataDaCampi({testataTesto(Txt[size_t(b)]), testataTesto(Txt[size_t(b + 1)]),
                                          testataTesto(Txt[size_t(b + 2)])});
        if (!giorno.isValid())
            return;
        const int da = periodo_.dataDa, a = periodo_.dataA;
        leggiPeriodo();
        if (periodo_.dataDa != da || periodo_.dataA != a)
            ricalcolaSituazione(CopiaSituazione::DaArchivio, false);
    } else if (msTestoUscita.trimmed() != ingresso) {
        smarcaDataVisita();
    }
}

// The exit check of a header box: the client search and the date checks;
// the number of the error (0: the box passes).
int SitCliente::cercaClienteDigitato(int indice)
{
    impostaTestoIngresso(statoFinestre().gsTestoAttivo);
    if (!CercaCliente(indice))
        return campoInErrore();
    if (indice <= 2 && sessione().glCliCodice > 0)
        ImpostaPulsanteSocieta();
    return 0;
}

void SitCliente::mostraErroreDigitato(int errore)
{
    MostraErroreCampo(errore);
}

void SitCliente::smarcaDataVisita()
{
    for (int i = 9; i <= 11; ++i)
        Txt[size_t(i)]->setProperty("modoVisita", false);
}

void SitCliente::CampoPrecedente()
{
    for (int n = 0; n < 11; ++n) {
        miCampoAttivo = miCampoAttivo <= 1 ? 11 : miCampoAttivo - 1;
        if (Txt[size_t(miCampoAttivo)]->isEnabled())
            return;
    }
}

void SitCliente::CampoSuccessivo()
{
    for (int n = 0; n < 11; ++n) {
        miCampoAttivo = miCampoAttivo >= 11 ? 1 : miCampoAttivo + 1;
        if (Txt[size_t(miCampoAttivo)]->isEnabled())
            return;
    }
}

// ---- Keys -----------------------------------------------------------------------------

bool SitCliente::tastoGiu(QKeyEvent* e)
{
    const int k = e->key();
    if (k == Qt::Key_F2) {
        for (const char* nome : {"pctRipRisc", "pctLiquida"}) {
            QWidget* p = testataFiglio(this, QString::fromLatin1(nome));
            if (p && p->isVisible()) {
                p->hide();
                if (QWidget* base = testataFiglio(this, QStringLiteral("pctBase")))
                    base->setEnabled(true);
                return true;
            }
        }
    }
    mfSaltaControllo = true;
    const bool fatto = GestioneTastiFunzione(e, this);
    mfSaltaControllo = false;
    if (fatto)
        return true;
    if (testataVisibile(this, "pctStampe") || testataVisibile(this, "pctNoteMand"))
        return false;
    const bool invio = (k == Qt::Key_Return || k == Qt::Key_Enter)
                       && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    QWidget* fuoco = focusWidget();
    if (testataVisibile(this, "pctExcel") || testataVisibile(this, "pctMemo") || testataVisibile(this, "pctNumeCC")) {
        if (!invio)
            return false;
        InviaTab(fuoco ? fuoco : this);
        return true;
    }
    if (k == Qt::Key_F4 && indiceTxt(fuoco) > 0) {
        miCampoAttivo = indiceTxt(fuoco);
        ApriRicercaCampo();
        return true;
    }
    if (k == Qt::Key_Home) {
        (Txt[1]->isEnabled() ? Txt[1] : Txt[3])->setFocus();
        return true;
    }
    // The header's keys act only while a header box has the focus, so the
    // arrows keep working in the grid and the lists.
    const int campo = indiceTxt(fuoco);
    if (campo == 0 || (campo == 11 && invio)) {
        if (!invio)
            return false;
        InviaTab(fuoco ? fuoco : this);
        return true;
    }
    miCampoAttivo = campo;
    if (invio || k == Qt::Key_Down) {
        CampoSuccessivo();
    } else if (k == Qt::Key_Up) {
        CampoPrecedente();
    } else {
        return false;
    }
    Txt[size_t(miCampoAttivo)]->setFocus();
    return true;
}

bool SitCliente::tastoCampoStampa(QObject* o, QKeyEvent* e)
{
    if (o->objectName() == QLatin1String("Text1")) {
        // The name of a stored situation becomes a file name: letters and digits only.
        const int c = CodiceCarattere(e);
        if (c >= 32 && !QChar(c).isLetterOrNumber())
            return true;
        return false;
    }
    if (testataIndiceNome(o, QStringLiteral("Btxt")) < 0)
        return false;
    auto* box = static_cast<QWidget*>(o);
    const int k = e->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Down) {
        InviaTab(box);
        return true;
    }
    if (k == Qt::Key_Up) {
        testataIndietro(box);
        return true;
    }
    return false;
}

// ---- Panels ---------------------------------------------------------------------------

void SitCliente::collegaPannello(QWidget* pannello)
{
    const QString nome = pannello->objectName();
    if (nome != QLatin1String("pctStampe") && nome != QLatin1String("pctMemo") && nome != QLatin1String("pctNumeCC"))
        return;
    if (pannello->property("campiCollegati").toBool())
        return;
    pannello->setProperty("campiCollegati", true);
    if (nome == QLatin1String("pctStampe")) {
        for (const CampoStampa& c : kCampiStampa)
            if (auto* e = qobject_cast<QLineEdit*>(testataElemento(this, QStringLiteral("Btxt"), c.indice))) {
                kit::campo(e, c.tipo, c.larghezza);
                if (c.indice == 19)
                    e->setAlignment(Qt::AlignRight);
            }
        auto* ec = qobject_cast<QRadioButton*>(testataElemento(this, QStringLiteral("Option1"), 0));
        if (ec) {
            connect(ec, &QRadioButton::toggled, this, [this, ec] { Combo2->setVisible(!ec->isChecked()); });
            Combo2->setVisible(!ec->isChecked());
        }
    } else if (auto* t1 = findChild<QLineEdit*>(QStringLiteral("Text1")); t1 && nome == QLatin1String("pctMemo")) {
        kit::campo(t1, TipoCampo::Maiuscolo, 7);
    } else if (auto* t2 = findChild<QLineEdit*>(QStringLiteral("Text2")); t2 && nome == QLatin1String("pctNumeCC")) {
        kit::campo(t2, TipoCampo::Decimale, 15);
        t2->setAlignment(Qt::AlignRight);
    }
}

void SitCliente::Btxt_LostFocus(int indice)
{
    if (indice < 11 || indice > 16 || mfSaltaControllo)
        return;
    auto testo = [this](int i) {
        auto* e = qobject_cast<QLineEdit*>(testataElemento(this, QStringLiteral("Btxt"), i));
        return testataTesto(e);
    };
    const int v = int(ValoreNumerico(testo(indice)));
    int errore = 0;
    if (indice == 11 || indice == 14)
        errore = v == 0 || v > 31 ? indice : 0;
    else if (indice == 12 || indice == 15)
        errore = v == 0 || v > 12 ? indice : 0;
    else {
        const int b = indice - 2;
        errore = DataDaCampi({testo(b), testo(b + 1), testo(b + 2)}).isValid() ? 0 : b;
    }
    if (errore == 0)
        return;
    MsgBox(QStringLiteral("DATA ERRATA"), vbOKOnly, testataTitolo());
    // The box the user went to is left by the move back: that exit checks nothing.
    mfSaltaControllo = true;
    if (QWidget* w = testataElemento(this, QStringLiteral("Btxt"), errore))
        w->setFocus();
    mfSaltaControllo = false;
}

// ---- Calendar -------------------------------------------------------------------------

void SitCliente::cmdData_Click(int indice)
{
    Sessione& s = sessione();
    if (indice > 1) {
        miPeriodo = s.giPeriodo;
        s.giPeriodo = kPeriodoDataSemplice;
    }
    auto dataBox = [this](int k) {
        const QDate d = DataDaCampi({testataTesto(Txt[size_t(k)]), testataTesto(Txt[size_t(k + 1)]),
                                     testataTesto(Txt[size_t(k + 2)])});
        return d.isValid() ? d : oggi();
    };
    const double prima = dayNumber(dataBox(3 * indice + 3));
    s.gdtData = prima;
    // The year list proposes the date's year (the picker takes the 2000 off
    // when it shows its period options); the window's own year comes back
    // with its option unless the year option is chosen.
    s.giAnno = dateFromDayNumber(prima).year() + 2000;
    Datario::condiviso()->setDataEnd(indice == 0 ? dayNumber(dataBox(6)) : 0);
    // The picker's choice is read here: the window activated again as the
    // picker closes does not put its own period back over it first.
    mfInAggiornamento = true;
    calendario()(this);
    if (s.gdtData < 0) {
        s.gdtData = prima;
        riprendiPeriodo();
        mfInAggiornamento = false;
        return;
    }
    if (indice > 1) {
        scriviData(9, int(s.gdtData));
        riprendiPeriodo();
        if (s.gdtData != prima)
            smarcaDataVisita();
        mfInAggiornamento = false;
        return;
    }
    miPeriodo = s.giPeriodo;
    if (miPeriodo == kPeriodoAnno)
        miAnno = s.giAnno;
    riprendiPeriodo();
    // Option 0 starts where the view shown starts (a co-holder's too), as
    // a fresh valuation of it does.
    DataDefault(CampiPeriodo{Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8]}, indice, 0, 0,
                fontePrimoMovimentoVista());
    mfInAggiornamento = false;
    if (s.gdtData != prima || s.gfPeriodoCambiato)
        ricalcolaSituazione(CopiaSituazione::DaArchivio, false);
}

// ---- Recompute ------------------------------------------------------------------------

void SitCliente::ricalcolaSituazione(CopiaSituazione copia, bool primoMovimento)
{
    if (mfSaltaControllo)
        return;
    Sessione& s = sessione();
    const int cliente = int(ValoreNumerico(Txt[1]->text()));
    if (cliente <= 0)
        return;
    s.glCliCodice = cliente;
    if (copia != CopiaSituazione::Nessuna)
        s.gsTabMovLavoro = kTabMovCliente;
    if (primoMovimento)
        impostaDataPrimoMovimento();
    RichiestaSituazione r;
    r.cliente = cliente;
    r.nomeCliente = s.gCliente.CliRagsoc;
    r.copia = copia;
    r.cointestati = chkMarry->isChecked();
    r.mostraChiusi = CheckClose->isChecked();
    r.oggi = oggiGiorno();
    r.periodo = leggiPeriodo();
    r.ganci = ganciEspSaldi();
    s.glDataDa = r.periodo.dataDa;
    s.glDataA = r.periodo.dataA;
    if (copia != CopiaSituazione::Nessuna)
        ratei_ = StatoRatei();
    Grid1->hide();
    MsgAspetta->show();
    calcolo_ = calcolaVista(r);
    generazione_ = ++gGenerazioneSituazione;
    ++calcoli_;
    mostraCalcolo();
    // The box in edit counts as unchanged from here.
    if (miCampoAttivo > 0)
        statoFinestre().gsTestoAttivo = testataTesto(Txt[size_t(miCampoAttivo)]);
}

} // namespace vestra
