#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxFinestra.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <deque>

namespace vestra {

namespace {
struct ScriptState {
    bool enabled = false;
    std::deque<int> answers;
    std::vector<ShownMessage> shown;
    int ripetute = 0; // the same retry question answered Retry unscripted, in a row
};

// A step that fails for good, asked again on every Retry, loops for ever in
// a test that did not queue its Cancel: stop the test and say why.
constexpr int kRiprovaSenzaFine = 100;

ScriptState& state()
{
    static ScriptState s;
    return s;
}

QMessageBox::StandardButtons qtButtons(int buttons)
{
    switch (buttons & 7) {
    case vbOKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case vbAbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case vbYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case vbYesNo: return QMessageBox::Yes | QMessageBox::No;
    case vbRetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    default: return QMessageBox::Ok;
    }
}

int fromQt(int b)
{
    switch (b) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return vbCancel;
    }
}

// Which of the box's buttons, counted from the first, Enter presses.
int indiceDefault(int buttons)
{
    return (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
}

QMessageBox::StandardButton nthButton(QMessageBox::StandardButtons set, int n)
{
    int i = 0;
    for (int b = QMessageBox::FirstButton; b <= QMessageBox::LastButton; b <<= 1) {
        if (set.testFlag(static_cast<QMessageBox::StandardButton>(b))) {
            if (i == n)
                return static_cast<QMessageBox::StandardButton>(b);
            ++i;
        }
    }
    return QMessageBox::NoButton;
}

// The answer a scripted box gives when no answer was queued: the default
// button, the one Enter presses on the real box. A default past the last
// button leaves the box its own choice, the first button.
int defaultAnswer(int buttons)
{
    const auto set = qtButtons(buttons);
    const auto b = nthButton(set, indiceDefault(buttons));
    return fromQt(b != QMessageBox::NoButton ? b : nthButton(set, 0));
}

QString didascalia(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// The window's icon, its three buttons and the margins of a title bar.
constexpr int kBordoTitolo = 150;
} // namespace

int LarghezzaPerTitolo(const QString& titolo)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(titolo) + kBordoTitolo;
}

void preparaMsgBox(QMessageBox& box, const QString& text, int buttons, const QString& title)
{
    box.setWindowTitle(didascalia(title));
    box.setText(text);
    const int icon = buttons & 0x70;
    box.setIcon(icon == vbCritical ? QMessageBox::Critical
                : icon == vbQuestion ? QMessageBox::Question
                : icon == vbExclamation ? QMessageBox::Warning
                : icon == vbInformation ? QMessageBox::Information
                                        : QMessageBox::NoIcon);
    const auto set = qtButtons(buttons);
    box.setStandardButtons(set);
    // The program speaks Italian whether or not Qt's translations are
    // installed on this desktop.
    static const struct { QMessageBox::StandardButton b; const char* testo; } kTesti[] = {
        {QMessageBox::Ok, "OK"},          {QMessageBox::Cancel, "Annulla"},
        {QMessageBox::Yes, "&S\u00ec"},  {QMessageBox::No, "&No"},
        {QMessageBox::Abort, "&Interrompi"}, {QMessageBox::Retry, "&Riprova"},
        {QMessageBox::Ignore, "I&gnora"},
    };
    for (const auto& t : kTesti)
        if (QAbstractButton* pulsante = box.button(t.b))
            pulsante->setText(QString::fromUtf8(t.testo));
    const auto defButton = nthButton(set, indiceDefault(buttons));
    if (defButton != QMessageBox::NoButton)
        box.setDefaultButton(defButton);
    // A short text would give a box narrower than its title ("VESTR...E N.
    // 12" on the desktop): a strut across the box keeps it wide enough. The
    // box sizes itself to its layout's minimum when it is shown.
    if (auto* griglia = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins m = griglia->contentsMargins();
        const int serve = LarghezzaPerTitolo(box.windowTitle()) - m.left() - m.right();
        griglia->addItem(new QSpacerItem(serve, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), griglia->rowCount(), 0, 1,
                         griglia->columnCount());
    }
}

int MsgBox(const QString& text, int buttons, const QString& title)
{
    ScriptState& s = state();
    if (s.enabled) {
        int answer = defaultAnswer(buttons);
        if (!s.answers.empty()) {
            answer = s.answers.front();
            s.answers.pop_front();
            s.ripetute = 0;
        } else if (answer == vbRetry) {
            const bool ancora = !s.shown.empty() && s.shown.back().text == text && s.shown.back().buttons == buttons;
            s.ripetute = ancora ? s.ripetute + 1 : 1;
            if (s.ripetute >= kRiprovaSenzaFine)
                qFatal("scripted message box: \"%s\" answered Retry %d times in a row; queue the answer the test"
                       " means (msgbox_script::pushAnswer)",
                       qPrintable(text), s.ripetute);
        } else {
            s.ripetute = 0;
        }
        s.shown.push_back({text, didascalia(title), buttons, answer});
        return answer;
    }

    QMessageBox box(QApplication::activeWindow());
    preparaMsgBox(box, text, buttons, title);
    const int answer = fromQt(box.exec());
    s.shown.push_back({text, box.windowTitle(), buttons, answer});
    if (s.shown.size() > 200)
        s.shown.erase(s.shown.begin());
    return answer;
}

namespace msgbox_script {
void enable(bool on) { state().enabled = on; }
bool enabled() { return state().enabled; }
void pushAnswer(int answer) { state().answers.push_back(answer); }
void clear()
{
    state().answers.clear();
    state().shown.clear();
    state().ripetute = 0;
}
const std::vector<ShownMessage>& shown() { return state().shown; }
QStringList shownTexts()
{
    QStringList out;
    for (const auto& m : state().shown)
        out << m.text;
    return out;
}
} // namespace msgbox_script

} // namespace vestra
