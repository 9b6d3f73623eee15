#include "platform/ui/EditFields.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QVariant>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "platform/ui/CaselleCifra.h"
#include "platform/ui/MaiuscoloIncollato.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"

namespace vestra {

namespace {

bool codiceControlloAmmesso(int c)
{
    return c == kCodiceBackspace || c == kCodiceCtrlC || c == kCodiceCtrlR || c == kCodiceCtrlV;
}

bool cifra(int c) { return c >= '0' && c <= '9'; }

constexpr int kLunghezzaQtPredefinita = 32767;

// A box a grid opened on one of its cells. The grid selects the cell's text
// as it opens the box and may hand it the key that opened it; Enter, Tab and
// the move to the next cell are the grid's.
bool editorDiCella(const QWidget* campo)
{
    const QWidget* p = campo ? campo->parentWidget() : nullptr;
    const auto* vista = p ? qobject_cast<const QAbstractItemView*>(p->parentWidget()) : nullptr;
    return vista && vista->viewport() == p;
}

// The dynamic properties behind a box filled by MostraCifra.
constexpr const char* kPropCifra = "vestraCifra";
constexpr const char* kPropTestoCifra = "vestraTestoCifra";
constexpr const char* kPropLunghezzaPropria = "vestraLunghezzaPropria";
constexpr const char* kPropCifraSeguita = "vestraCifraSeguita";

} // namespace

int SoloCifre(int& codice)
{
    if (!codiceControlloAmmesso(codice) && !cifra(codice))
        codice = 0;
    return codice;
}

int SoloNumeroDecimale(int& codice, QChar separatore, bool tastierino)
{
    const bool separatoreDigitato = codice == ',' || codice == '.';
    if (separatoreDigitato && tastierino)
        codice = separatore == QChar('.') ? '.' : ',';
    if (separatoreDigitato || codice == '-' || codiceControlloAmmesso(codice) || cifra(codice))
        return codice;
    codice = 0;
    return codice;
}

int SoloNumeroDecimale(int& codice)
{
    return SoloNumeroDecimale(codice, kSeparatoreDecimale, false);
}

int ConvertiMaiuscolo(int& codice)
{
    // Every letter, the accented ones too: "à" typed beside a stored
    // "À" is that code, not a second one.
    if (codice > 0 && codice <= 0xFFFF) {
        const QChar c{char16_t(codice)};
        if (c.isLower())
            codice = c.toUpper().unicode();
    }
    return codice;
}

void MostraCifra(QLineEdit* campo, double valore, const QString& testo)
{
    if (!campo)
        return;
    QVariant propria = campo->property(kPropLunghezzaPropria);
    if (!propria.isValid()) {
        propria = campo->maxLength();
        campo->setProperty(kPropLunghezzaPropria, propria);
    }
    // The figure is forgotten as soon as the text changes: a box emptied
    // and typed again with the same text holds what was typed. The limit
    // widened for the figure's text stays while a text that long is being
    // edited (cutting it would change the number) and goes back to the
    // box's own once the text fits that.
    if (!campo->property(kPropCifraSeguita).toBool()) {
        campo->setProperty(kPropCifraSeguita, true);
        QObject::connect(campo, &QLineEdit::textChanged, campo, [campo](const QString& t) {
            const QVariant mostrato = campo->property(kPropTestoCifra);
            if (mostrato.isValid() && t == mostrato.toString())
                return;
            campo->setProperty(kPropCifra, QVariant());
            campo->setProperty(kPropTestoCifra, QVariant());
            const int limite = campo->property(kPropLunghezzaPropria).toInt();
            if (campo->maxLength() > limite && t.size() <= limite)
                campo->setMaxLength(limite);
        });
    }
    campo->setMaxLength(std::max(propria.toInt(), int(testo.size())));
    campo->setText(testo);
    campo->setProperty(kPropCifra, valore);
    campo->setProperty(kPropTestoCifra, testo);
}

std::optional<double> CifraMostrata(const QLineEdit* campo)
{
    if (!campo)
        return std::nullopt;
    const QVariant v = campo->property(kPropCifra);
    const QVariant t = campo->property(kPropTestoCifra);
    if (!v.isValid() || !t.isValid() || campo->text() != t.toString())
        return std::nullopt;
    return v.toDouble();
}

TestoCifra CifraCasella(const QLineEdit* campo)
{
    return campo ? TestoCifra(campo->text(), CifraMostrata(campo)) : TestoCifra();
}

int LunghezzaMassima(const QLineEdit* campo)
{
    if (!campo)
        return 0;
    const int n = campo->maxLength();
    return n >= kLunghezzaQtPredefinita ? 0 : n;
}

QString SelezionaTesto(QLineEdit* campo)
{
    if (!campo)
        return QString();
    const int n = LunghezzaMassima(campo);
    if (n > 0)
        campo->setSelection(0, qMin(n, int(campo->text().size())));
    else
        campo->setCursorPosition(0);
    return campo->text().trimmed();
}

namespace {
const char* const kRitorno = "vestraRitorno";
} // namespace

void SegnaRitorno(QWidget* campo)
{
    if (campo)
        campo->setProperty(kRitorno, true);
}

bool RitornoCasella(const QObject* campo)
{
    return campo && campo->property(kRitorno).toBool();
}

bool CambioFuocoVero(QObject* campo, const QEvent* e)
{
    if (!campo || (e->type() != QEvent::FocusIn && e->type() != QEvent::FocusOut))
        return true;
    // Set while the focus is away in another window: the field was not left.
    static const char* const kSospeso = "vestraFuocoAltrove";
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(e)->reason();
    const bool altrove =
        r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason || r == Qt::MenuBarFocusReason;
    if (e->type() == QEvent::FocusOut) {
        campo->setProperty(kSospeso, altrove);
        // Really left: no longer the box the focus was sent back to. The
        // late copy of the refused leave, reaching the box once the focus
        // is back in it, leaves the mark.
        if (!altrove && QApplication::focusWidget() != campo)
            campo->setProperty(kRitorno, false);
        return !altrove;
    }
    // The first entry of a window that opens comes with the window's own
    // activation: it is an entry all the same.
    if (altrove && campo->property(kSospeso).toBool())
        return false;
    campo->setProperty(kSospeso, false);
    return true;
}

void InviaTab(QWidget* da)
{
    if (!da)
        return;
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(da, &tab);
}

bool AvanzaCampoPieno(QLineEdit* campo)
{
    // A full figure box takes no more keys: it never moves on.
    if (!campo || EUnaCasellaCifra(campo))
        return false;
    const int n = LunghezzaMassima(campo);
    if (n > 0 && campo->text().size() == n) {
        InviaTab(campo);
        return true;
    }
    return false;
}

int CodiceCarattere(const QKeyEvent* ev)
{
    const int key = ev->key();
    const auto mods = ev->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return key - Qt::Key_A + 1;
        return -1;
    }
    if (key == Qt::Key_Backspace)
        return kCodiceBackspace;
    const QString t = ev->text();
    if (t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127)
        return t.at(0).unicode();
    return -1;
}

bool DaTastierino(const QKeyEvent* ev)
{
    return ev && (ev->modifiers() & Qt::KeypadModifier);
}

void MostraCifra(QLineEdit* campo, double valore)
{
    MostraCifra(campo, valore, formatNumber(valore, QString()));
}

double LeggiCifra(const QLineEdit* campo)
{
    if (!campo)
        return 0;
    return CifraMostrata(campo).value_or(ValoreNumerico(campo->text()));
}

// ---------------------------------------------------------------------------

CampoEdit::CampoEdit(QLineEdit* campo, TipoCampo tipo, const Opzioni& opzioni)
    : QObject(campo), m_campo(campo), m_tipo(tipo), m_opzioni(opzioni)
{
    setObjectName(QStringLiteral("CampoEdit"));
    // A text pasted (Ctrl+V, Shift+Ins, the context menu) comes in without
    // a key: it is upper-cased as the typed characters are.
    connect(campo, &QLineEdit::textEdited, this, [this](const QString& testo) {
        if (m_tipo == TipoCampo::Maiuscolo)
            MaiuscoloNelTesto(m_campo, testo);
    });
}

CampoEdit* CampoEdit::di(const QLineEdit* campo)
{
    return campo ? campo->findChild<CampoEdit*>(QStringLiteral("CampoEdit"), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

CampoEdit* CampoEdit::installa(QLineEdit* campo, TipoCampo tipo, const Opzioni& opzioni)
{
    if (!campo)
        return nullptr;
    if (CampoEdit* esistente = di(campo)) {
        esistente->m_tipo = tipo;
        esistente->m_opzioni = opzioni;
        return esistente;
    }
    auto* c = new CampoEdit(campo, tipo, opzioni);
    campo->installEventFilter(c);
    return c;
}

CampoEdit* CampoEdit::installa(QLineEdit* campo, TipoCampo tipo)
{
    return installa(campo, tipo, Opzioni());
}

int CampoEdit::filtra(int codice, bool tastierino) const
{
    switch (m_tipo) {
    case TipoCampo::Cifre:
        return SoloCifre(codice);
    case TipoCampo::Decimale:
        return SoloNumeroDecimale(codice, m_opzioni.separatore.isNull() ? kSeparatoreDecimale : m_opzioni.separatore,
                                  tastierino);
    case TipoCampo::Maiuscolo:
        return ConvertiMaiuscolo(codice);
    case TipoCampo::Testo:
        break;
    }
    return codice;
}

bool CampoEdit::tastoPremuto(QKeyEvent* ke)
{
    QLineEdit* campo = m_campo;
    const int key = ke->key();
    const bool cella = editorDiCella(campo);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_opzioni.invioAvanza && !cella
        && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        InviaTab(campo);
        return true;
    }
    const int codice = CodiceCarattere(ke);
    if (codice < 0)
        return false;
    const int nuovo = filtra(codice, DaTastierino(ke));
    if (nuovo == 0)
        return true;                      // discarded keystroke
    if (nuovo < 32)
        return false;                     // backspace and the clipboard keys: Qt's own handling
    // A typed character: let the field take it (possibly replaced), then see
    // whether it filled the field. Only typing moves on, never a paste.
    const QString prima = campo->text();
    QKeyEvent copia(ke->type(), key, ke->modifiers(), QString(QChar(nuovo)), ke->isAutoRepeat(),
                    ushort(ke->count()));
    static_cast<QObject*>(campo)->event(&copia);
    if (m_opzioni.avanzaPieno && !cella && campo->text() != prima)
        AvanzaCampoPieno(campo);
    return true;
}

bool CampoEdit::eventFilter(QObject* obj, QEvent* ev)
{
    // Compared through the parent (the field itself), and cast by its meta
    // object: while the field is being destroyed it is no longer a QLineEdit.
    if (obj != parent())
        return false;
    auto* campo = qobject_cast<QLineEdit*>(obj);
    if (!campo)
        return false;
    switch (ev->type()) {
    case QEvent::KeyPress:
        return tastoPremuto(static_cast<QKeyEvent*>(ev));
    case QEvent::FocusIn: {
        if (!CambioFuocoVero(campo, ev)) {
            Q_EMIT ripreso(campo);
            return false;
        }
        if (m_opzioni.evidenza.isValid() && !m_evidenziato) {
            m_paletteNormale = campo->palette();
            QPalette p = m_paletteNormale;
            p.setColor(QPalette::Base, m_opzioni.evidenza);
            campo->setPalette(p);
            m_evidenziato = true;
        }
        Q_EMIT entrato(campo, campo->text().trimmed());
        // A cell's box: the grid selected its text on opening it, and the
        // key that opened it may be in it already (a selection made after
        // pending events would take that key as the text to type over).
        if (m_opzioni.selezionaEntrando && !editorDiCella(campo)) {
            // After pending events (Qt's own focus handling, the mouse press
            // that gave the focus), as the rule wants.
            QPointer<QLineEdit> p(campo);
            QTimer::singleShot(0, campo, [p] {
                if (p && p->window()->focusWidget() == p)
                    SelezionaTesto(p);
            });
        }
        return false;
    }
    case QEvent::FocusOut:
        if (!CambioFuocoVero(campo, ev)) {
            Q_EMIT sospeso(campo);
            return false;
        }
        if (m_evidenziato) {
            campo->setPalette(m_paletteNormale);
            m_evidenziato = false;
        }
        Q_EMIT uscito(campo);
        return false;
    default:
        return false;
    }
}

} // namespace vestra
