#include "platform/ui/CaselleCifra.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include "platform/ui/EditFields.h"

namespace vestra {

namespace {

constexpr const char* kPropGenereCifra = "vestraGenereCifra";
constexpr const char* kPropSegnoCifra = "vestraSegnoCifra";

// Watches every edit box for the click that gives it the focus. The focus
// comes while that very press is handled, before the box gets the press:
// the entry (the window's own selection) has run by then, and the box
// would only move the cursor to the click and drop the selection.
class SelezioneAlClic : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusIn) {
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::MouseFocusReason)
                return false;
            auto* campo = qobject_cast<QLineEdit*>(o);
            if (!campo || campo->isReadOnly())
                return false;
            m_entrato = campo;
            // A focus the program gives "by mouse" has no press behind it:
            // the mark lasts only the event being handled.
            QTimer::singleShot(0, this, [this] { m_entrato = nullptr; });
            return false;
        }
        if (e->type() != QEvent::MouseButtonPress || !m_entrato || o != m_entrato.data())
            return false;
        QLineEdit* campo = m_entrato;
        m_entrato = nullptr;
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton || !campo->hasFocus())
            return false;
        // What Qt does on a Tab entry when the window selected nothing.
        if (!campo->hasSelectedText())
            campo->selectAll();
        return true;
    }

private:
    QPointer<QLineEdit> m_entrato;
};

} // namespace

void CasellaCifra(QLineEdit* campo, const RegolaCifra& regola)
{
    if (!campo)
        return;
    campo->setProperty(kPropGenereCifra, int(regola.genere));
    campo->setProperty(kPropSegnoCifra, int(regola.segno));
}

bool EUnaCasellaCifra(const QLineEdit* campo)
{
    if (!campo)
        return false;
    if (campo->property(kPropGenereCifra).isValid())
        return true;
    const CampoEdit* c = CampoEdit::di(campo);
    return c && c->tipo() == TipoCampo::Decimale;
}

RegolaCifra RegolaCasella(const QLineEdit* campo)
{
    RegolaCifra r;
    if (!campo || !campo->property(kPropGenereCifra).isValid())
        return r;
    r.genere = GenereCifra(campo->property(kPropGenereCifra).toInt());
    r.segno = SegnoCifra(campo->property(kPropSegnoCifra).toInt());
    return r;
}

RifiutoCifra RifiutoCasella(const QLineEdit* campo)
{
    if (!campo || CifraMostrata(campo))
        return RifiutoCifra::Nessuno;
    return LeggiCifraDigitata(campo->text(), RegolaCasella(campo)).rifiuto;
}

QString MessaggioCifra(const QLineEdit* campo, const QString& messaggioCasella)
{
    return MessaggioRifiuto(RifiutoCasella(campo), messaggioCasella);
}

void installaSelezioneAlClic()
{
    static QPointer<SelezioneAlClic> filtro;
    if (filtro || !qApp)
        return;
    filtro = new SelezioneAlClic(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace vestra
