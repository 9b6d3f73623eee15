#include "core/ui/TastiFunzione.h"

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/files/SubFile.h"
#include "core/ui/EspMovDt.h"
#include "core/ui/FineProgramma.h"
#include "core/ui/ModuliOpzionali.h"
#include "core/ui/StatoFinestre.h"
#include "platform/ini/Ini.h"
#include "platform/ui/Cattura.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStorageInfo>
#include <QWidget>

namespace vestra {

namespace {
const char* const kEscluso = "vestraTastiFunzionePropri";
const char* const kFinestraPropria = "vestraFinestraDeiTasti";

// The window a key pressed in w belongs to: the nearest of w and its
// parents that is a window of its own, a window inside the main frame's
// work area (the child of an MDI subwindow, not the frame around it), or a
// window shown inside a dialog that hosts it (tastiFunzioneSuFinestra).
QWidget* finestraInMano(QWidget* w)
{
    for (QWidget* x = w; x; x = x->parentWidget()) {
        if (x->isWindow() || x->property(kFinestraPropria).toBool())
            return x;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(x))
            return sub->widget() ? sub->widget() : sub;   // the key went to the subwindow's own frame
        if (qobject_cast<QMdiSubWindow*>(x->parentWidget()))
            return x;
    }
    return w;
}

// The visible, enabled button of the window whose access key is U: its
// own, never one of a window it holds (the main frame's work area, a
// hosted window).
QAbstractButton* pulsanteUscita(QWidget* finestra)
{
    const QKeySequence altU(Qt::ALT | Qt::Key_U);
    const QWidget* inMano = finestraInMano(finestra);
    const auto pulsanti = finestra->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : pulsanti) {
        if (b->isEnabled() && b->isVisibleTo(finestra) && QKeySequence::mnemonic(b->text()) == altU
            && finestraInMano(b) == inMano)
            return b;
    }
    return nullptr;
}

// Where the window stands on the screen, its frame included when it has
// one of its own.
QRect rettangoloSulloSchermo(const QWidget* finestra)
{
    if (finestra->isWindow())
        return finestra->frameGeometry();
    return QRect(finestra->mapToGlobal(QPoint(0, 0)), finestra->size());
}

QString nomeInterno(const QWidget* finestra)
{
    if (!finestra->objectName().isEmpty())
        return finestra->objectName();
    QString classe = QString::fromLatin1(finestra->metaObject()->className());
    const int p = classe.lastIndexOf(QLatin1String("::"));
    return p < 0 ? classe : classe.mid(p + 2);
}

void marcaTitolo(QWidget* finestra)
{
    // A window without a border has no title to mark.
    if (finestra->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    const QString titolo = finestra->windowTitle();
    if (titolo.endsWith(QLatin1Char('!'))) {
        finestra->setWindowTitle(statoFinestre().gsTitoloSalvato);
    } else {
        statoFinestre().gsTitoloSalvato = titolo;
        finestra->setWindowTitle(nomeInterno(finestra) + QStringLiteral(" !"));
    }
}

void finestraDitta(QWidget* finestra)
{
    EspMovDt dlg(finestra);
    dlg.setPlModif(0);
    const QRect r = rettangoloSulloSchermo(finestra);
    constexpr float kTwips = 15.0f;
    dlg.setPlPosX((r.width() * kTwips - 2565.0f) / 2.0f + r.x() * kTwips);
    dlg.setPlPosY(r.y() * kTwips + 500.0f);
    dlg.exec();
}

void copiaPerAssistenza(int cifra, QWidget* finestra)
{
    PremiTastoStampa(cifra, finestra);
    const QString indirizzo = LeggiIni(percorsi().gsFileIni, QStringLiteral("PARAMETRI"), QStringLiteral("MAIL_ASSISTENZA"));
    shell::apriConShell(QStringLiteral("mailto:") + indirizzo.trimmed(), {});
}

class FiltroTasti : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::KeyRelease) {
            m_ultimo = nullptr;
            return false;
        }
        if (evento->type() != QEvent::KeyPress || !oggetto->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(oggetto);
        // A key a control ignores travels up to its parents: it is still the
        // same key press, handled once.
        if (evento == m_ultimo && m_destinatario && w != m_destinatario && w->isAncestorOf(m_destinatario))
            return false;
        m_ultimo = evento;
        m_destinatario = w;
        // The keys act on the window in hand, which may lie inside another
        // (the main frame, a host dialog): a window that handles its own
        // keys is asked there.
        QWidget* finestra = finestraInMano(w);
        if (finestra->property(kEscluso).toBool())
            return false;
        return GestioneTastiFunzione(static_cast<QKeyEvent*>(evento), finestra);
    }

private:
    const QEvent* m_ultimo = nullptr;
    QPointer<QWidget> m_destinatario;
};
} // namespace

int codiceTastoDa(int tastoQt)
{
    if (tastoQt >= Qt::Key_F1 && tastoQt <= Qt::Key_F24)
        return vbKeyF1 + (tastoQt - Qt::Key_F1);
    // Letters and digits have the same codes.
    return tastoQt;
}

int shiftDa(Qt::KeyboardModifiers m)
{
    return (m.testFlag(Qt::ShiftModifier) ? vbShiftMask : 0) | (m.testFlag(Qt::ControlModifier) ? vbCtrlMask : 0)
        | (m.testFlag(Qt::AltModifier) ? vbAltMask : 0);
}

bool GestioneTastiFunzione(const QKeyEvent* evento, QWidget* finestra)
{
    return GestioneTastiFunzione(codiceTastoDa(evento->key()), shiftDa(evento->modifiers()), finestra);
}

bool GestioneTastiFunzione(int codiceTasto, int shift, QWidget* finestra)
{
    const bool conShift = shift & vbShiftMask;
    const bool conCtrl = shift & vbCtrlMask;
    const bool conAlt = shift & vbAltMask;
    statoFinestre().gfTastoShift = conShift;
    statoFinestre().gfTastoCtrl = conCtrl;
    statoFinestre().gfTastoAlt = conAlt;
    if (!finestra)
        return false;

    if (codiceTasto == vbKeyF && conCtrl) {
        // The file search starts from the root of the current folder's disk;
        // when no mounted disk is known for it (a chroot), from "/".
        QString radice = QStorageInfo(QDir::currentPath()).rootPath();
        if (radice.isEmpty())
            radice = QDir::rootPath();
        CercaFileEsplora(radice);
        return true;
    }
    if (codiceTasto == vbKeyF2 && conCtrl && conAlt) {
        const int risposta = MsgBox(QStringLiteral("FINE DI VESTRA?"), vbYesNo | vbExclamation | vbDefaultButton2,
                                    QStringLiteral("USCITA FORZATA"));
        if (risposta == vbYes)
            FineProgramma();
        return true;
    }
    bool eseguito = false;
    if (codiceTasto == vbKeyF1 && impostazioni().gsCodiceRete == QLatin1String("CRV")) {
        finestraDitta(finestra);
        eseguito = true;
    }
    if (codiceTasto == vbKeyF2) {
        if (QAbstractButton* b = pulsanteUscita(finestra)) {
            b->click();
            return true;
        }
        return eseguito;
    }
    if (codiceTasto == vbKeyC && conCtrl && conShift) {
        LanciaModuloOpzionale(QStringLiteral("Calcolat"));
        eseguito = true;
    } else if (codiceTasto == vbKeyS && conCtrl && conShift) {
        LanciaModuloOpzionale(QStringLiteral("Sveglia"));
        eseguito = true;
    } else if (codiceTasto == vbKeyF8 && conCtrl) {
        marcaTitolo(finestra);
        eseguito = true;
    } else if ((codiceTasto == vbKey0 || codiceTasto == vbKey1) && conCtrl) {
        copiaPerAssistenza(codiceTasto - vbKey0, finestra);
        eseguito = true;
    }
    return eseguito;
}

namespace {
QPointer<FiltroTasti>& filtroInstallato()
{
    static QPointer<FiltroTasti> f;
    return f;
}
} // namespace

void installaTastiFunzione()
{
    if (filtroInstallato() || !qApp)
        return;
    filtroInstallato() = new FiltroTasti(qApp);
    qApp->installEventFilter(filtroInstallato());
}

void escludiTastiFunzione(QWidget* finestra, bool escludi)
{
    if (finestra)
        finestra->setProperty(kEscluso, escludi);
}

void tastiFunzioneSuFinestra(QWidget* finestra)
{
    if (finestra)
        finestra->setProperty(kFinestraPropria, true);
}

} // namespace vestra
