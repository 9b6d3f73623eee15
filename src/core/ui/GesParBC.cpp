/*
 * Lets the user edit the class names and the note of one firm, plus two switches that hold for
 * both firms. The constructor builds the fields, takes the active firm suffix and loads everything
 * through leggiValori, and only then places the window. The suffix held by the dialog decides
 * which keys are read and written, so changing firm means changing it and loading again. Nothing
 * reaches the settings files before conferma; leaving by the second button discards the edits. The
 * event filter adds arrow, Enter and Ctrl+R handling to the fields and makes the firm label
 * clickable.
 */
#include "core/ui/GesParBC.h"
#include "platform/ui/Pulsanti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/Geometria.h"
#include "core/Percorsi.h"
#include "core/ui/StatoFinestre.h"
#include "platform/ini/Ini.h"
#include "platform/util/Convert.h"

namespace vestra {

namespace {
const QString kBuonCatt = QStringLiteral("BUONCATT");
const QString kParametri = QStringLiteral("PARAMETRI");

// Check box values as stored: 0 cleared, 1 ticked, 2 greyed.
int valoreCasella(const QCheckBox* c)
{
    // Mapped case by case because Qt numbers the states differently: there 1 is greyed and 2 is
    // ticked, so a plain cast would swap the two stored values.
    switch (c->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

// Inverse of valoreCasella; a value other than 1 or 2 clears the box.
void impostaCasella(QCheckBox* c, int valore)
{
    // A greyed box is shown only when the setting says so; a user click
    // then moves it to ticked and it behaves as a two-state box again.
    c->setTristate(valore == 2);
    c->setCheckState(valore == 1 ? Qt::Checked : valore == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}
} // namespace

QString NomeDittaBC(const QString& suffisso)
{
    if (suffisso.isEmpty())
        return QStringLiteral("ORBELIX BANK");
    // The match is exact and case-sensitive: "_cv" yields an empty name, not the second firm.
    if (suffisso == QLatin1String("_CV"))
        return QStringLiteral("CORVEL");
    return QString();
}

// The suffix sits between the stem and the number: class 3 is NOMEBC3 for the empty suffix and
// NOMEBC_CV3 for "_CV". Changing the pattern would orphan the names already stored.
QString ChiaveNomeBC(const QString& suffisso, int n)
{
    return QStringLiteral("NOMEBC") + suffisso + QString::number(n);
}

// The stem ends in an underscore and the suffix brings its own, so the keys are NOTE_ and
// NOTE__CV, the latter with two underscores.
QString ChiaveNoteBC(const QString& suffisso)
{
    return QStringLiteral("NOTE_") + suffisso;
}

GesParBC::GesParBC(QWidget* parent)
    : QDialog(parent)
{
    // RipristinaFinestra finds the stored geometry by this name, so it must be set before that
    // call and stay the same between runs.
    setObjectName(QStringLiteral("GesParBC"));
    setWindowTitle(QStringLiteral(" GESTIONE DESCRIZIONI MUDULI BUONI/CATTIVI"));
    setModal(true);

    auto* lay = new QVBoxLayout(this);
    auto* griglia = new QGridLayout;
    const char* titoli[3] = {"REDDITO FISSO", "REDDITO VARIABILE", "PREVIDENZA"};
    const int primi[3] = {1, 7, 13};
    const int ultimi[3] = {6, 12, 16};
    for (int g = 0; g < 3; ++g) {
        auto* titolo = new QLabel(QString::fromLatin1(titoli[g]), this);
        titolo->setObjectName(QStringLiteral("Label1(%1)").arg(g));
        griglia->addWidget(titolo, 0, g);
        for (int n = primi[g]; n <= ultimi[g]; ++n) {
            auto* t = new QLineEdit(this);
            t->setObjectName(QStringLiteral("Txt(%1)").arg(n));
            t->installEventFilter(this);
            m_txt[size_t(n)] = t;
            // Row 0 holds the column title, so each group starts at row 1: n = 9 in the second
            // column gives 1 + 9 - 7 = row 3.
            griglia->addWidget(t, 1 + n - primi[g], g);
        }
    }
    lay->addLayout(griglia);

    auto* note = new QGroupBox(QStringLiteral("Note"), this);
    auto* layNote = new QVBoxLayout(note);
    m_txt[17] = new QLineEdit(note);
    m_txt[17]->setObjectName(QStringLiteral("Txt(17)"));
    m_txt[17]->installEventFilter(this);
    layNote->addWidget(m_txt[17]);
    lay->addWidget(note);

    auto* riga = new QHBoxLayout;
    m_cmbBuonCatt = new QComboBox(this);
    m_cmbBuonCatt->setObjectName(QStringLiteral("cmbBuonCatt"));
    m_chkClassifBC = new QCheckBox(QStringLiteral("Classifica"), this);
    m_chkClassifBC->setObjectName(QStringLiteral("chkClassifBC"));
    // From greyed, a click goes to ticked; dropping the third state here makes the next click go
    // to cleared. If it stayed on, the click after cleared would bring the grey back.
    connect(m_chkClassifBC, &QCheckBox::stateChanged, this, [this](int stato) {
        if (stato != Qt::PartiallyChecked)
            m_chkClassifBC->setTristate(false);
    });
    m_lbDitta = new QLabel(this);
    m_lbDitta->setObjectName(QStringLiteral("lbDitta"));
    m_lbDitta->setToolTip(QStringLiteral("Click per cambiare la Ditta"));
    m_lbDitta->setCursor(Qt::PointingHandCursor);
    m_lbDitta->installEventFilter(this);
    riga->addWidget(m_cmbBuonCatt);
    riga->addWidget(m_chkClassifBC);
    riga->addStretch();
    riga->addWidget(m_lbDitta);
    lay->addLayout(riga);

    auto* pulsanti = new QHBoxLayout;
    m_command1 = rigaPulsanti<3>(this, pulsanti, QStringLiteral("Command1"),
                                 {"&CONFERMA", "&USCITA", "&RIPRISTINA"}, 1);
    lay->addLayout(pulsanti);
    connect(m_command1[0], &QPushButton::clicked, this, &GesParBC::conferma);
    connect(m_command1[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_command1[2], &QPushButton::clicked, this, &GesParBC::ripristina);

    m_cmbBuonCatt->addItems({QStringLiteral("SI"), QStringLiteral("NO")});
    // Connected after the items are added, so filling the list does not run the slot; leggiValori
    // sets the first visibility itself.
    connect(m_cmbBuonCatt, &QComboBox::currentIndexChanged, this, &GesParBC::aggiornaVisibilitaClassifica);

    // A working copy of the active suffix, trimmed so that stray blanks do not spoil the
    // comparison with "_CV" or the keys built from it.
    m_suffisso = percorsi().gsSuffissoRete.trimmed();
    m_lbDitta->setText(NomeDittaBC(m_suffisso));
    leggiValori();
    RipristinaFinestra(this, true);
}

void GesParBC::leggiValori()
{
    for (int n = 1; n <= 16; ++n)
        m_txt[size_t(n)]->setText(LeggiIni(percorsi().gsFileIni, kBuonCatt, ChiaveNomeBC(m_suffisso, n)));
    // Blanks and case are ignored, so " s" counts as yes; any other value, empty included, selects
    // NO.
    const bool si = LeggiIni(percorsi().gsFileIniServer, kParametri, QStringLiteral("BuoniCattivi")).trimmed().toUpper()
                    == QLatin1String("S");
    m_cmbBuonCatt->setCurrentIndex(si ? 0 : 1);
    // Called explicitly because setCurrentIndex signals only a real change: the list already
    // stands at 0 after filling, so loading SI the first time would emit nothing.
    aggiornaVisibilitaClassifica();
    // A value the box cannot show (not 0, 1 or 2) reads as cleared.
    const double v = ValoreMemorizzato(LeggiIni(percorsi().gsFileIni, kParametri, QStringLiteral("BuoniCattiviClass")));
    // The test is made on the number before the cast, so 1.5 reads as cleared instead of being cut
    // down to 1.
    impostaCasella(m_chkClassifBC, (v == 1 || v == 2) ? int(v) : 0);
    m_txt[17]->setText(LeggiIni(percorsi().gsFileIni, kBuonCatt, ChiaveNoteBC(m_suffisso)));
}

void GesParBC::aggiornaVisibilitaClassifica()
{
    m_chkClassifBC->setVisible(m_cmbBuonCatt->currentText() == QLatin1String("SI"));
}

void GesParBC::conferma()
{
    for (int n = 1; n <= 16; ++n)
        ScriviIni(percorsi().gsFileIni, kBuonCatt, ChiaveNomeBC(m_suffisso, n), m_txt[size_t(n)]->text().trimmed());
    ScriviIni(percorsi().gsFileIniServer, kParametri, QStringLiteral("BuoniCattivi"),
              m_cmbBuonCatt->currentText() == QLatin1String("SI") ? QStringLiteral("S") : QStringLiteral("N"));
    // Neither switch key carries the firm suffix. The box is saved even while hidden, so choosing
    // NO keeps the Classifica value for a later SI.
    ScriviIni(percorsi().gsFileIni, kParametri, QStringLiteral("BuoniCattiviClass"), QString::number(valoreCasella(m_chkClassifBC)));
    ScriviIni(percorsi().gsFileIni, kBuonCatt, ChiaveNoteBC(m_suffisso), m_txt[17]->text().trimmed());
    accept();
}

void GesParBC::ripristina()
{
    leggiValori();
}

// Any non-empty suffix goes back to the empty one, so two clicks return to the start only from ""
// or "_CV". The suffix changes before the reload because leggiValori builds its keys from it;
// unconfirmed text is replaced by the other firm's values.
void GesParBC::cambiaDitta()
{
    m_suffisso = m_suffisso.isEmpty() ? QStringLiteral("_CV") : QString();
    m_lbDitta->setText(NomeDittaBC(m_suffisso));
    leggiValori();
}

// The index must be 1 to 17: slot 0 of the array stays null. Gaining focus then runs the FocusIn
// branch of the filter, which selects the text.
void GesParBC::rendiCorrente(int indice)
{
    m_corrente = indice;
    m_txt[size_t(indice)]->setFocus(Qt::OtherFocusReason);
}

bool GesParBC::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_lbDitta) {
        if (e->type() == QEvent::MouseButtonRelease) {
            cambiaDitta();
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
    // 0 stands for "not one of the fields", which is free because the fields start at 1.
    int indice = 0;
    for (int n = 1; n <= 17; ++n)
        if (o == m_txt[size_t(n)])
            indice = n;
    if (indice == 0)
        return QDialog::eventFilter(o, e);

    if (e->type() == QEvent::FocusIn) {
        m_corrente = indice;
        auto* t = m_txt[size_t(indice)];
        // Snapshot for Ctrl+R, taken whenever a field gains focus. One shared string is enough,
        // since only one field has focus at a time.
        statoFinestre().gsTestoAttivo = t->text().trimmed();
        t->selectAll();
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_R && (k->modifiers() & Qt::ControlModifier)) {
            auto* t = m_txt[size_t(indice)];
            t->setText(statoFinestre().gsTestoAttivo);
            t->selectAll();
            return true;
        }
        // Consumed here so that Enter moves to the next control; passed on, it would reach the
        // dialog and could press its default button.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            // The arrows run in a ring through the names and the note: Up from 1 goes to 17, Down
            // from 16 to 17 and from 17 to 1.
            rendiCorrente(m_corrente <= 1 ? 17 : m_corrente - 1);
            return true;
        }
        if (k->key() == Qt::Key_Down) {
            rendiCorrente(m_corrente >= 17 ? 1 : m_corrente + 1);
            return true;
        }
    }
    // FocusIn also ends up here, unconsumed, so the field still does its own focus handling.
    return QDialog::eventFilter(o, e);
}

} // namespace vestra
