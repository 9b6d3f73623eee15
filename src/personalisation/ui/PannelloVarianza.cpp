/*
 * Lets the user edit a lower and an upper deviation and shows the pair as a bar against two fixed
 * markers. Opening, restoring and leaving a box all end in disegna, which either passes an
 * accepted band to the drawing or rewrites the boxes from m_ultimo. m_inVigore is the pair that
 * restoring returns to; apri and a confirmation replace it.
 */
#include "personalisation/ui/PannelloVarianza.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"

namespace vestra {

// ---- DisegnoScostamento ----------------------------------------------------------------

DisegnoScostamento::DisegnoScostamento(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Picture3"));
    setMinimumSize(170, 50);
    // A child widget does not paint its palette's window colour by itself; without this the white
    // set below would not show.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

QSize DisegnoScostamento::sizeHint() const
{
    // An eighth of the drawing units, cut to whole pixels: 1700 by 500 gives 212 by 62.
    return {int(kLarghezza / 8), int(kAltezza / 8)};
}

void DisegnoScostamento::setBanda(double sinistra, double larghezza)
{
    m_sinistra = sinistra;
    m_larghezza = larghezza;
    update();
}

void DisegnoScostamento::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are drawing units, stretched separately in each direction. In a
    // widget 340 pixels wide the factor is 0.2, so the marker at 700 lands on pixel 140.
    p.scale(width() / kLarghezza, height() / kAltezza);
    // The bar (shpScost) under the lines.
    p.fillRect(QRectF(m_sinistra, kAltezza * 0.3, m_larghezza, kAltezza * 0.4), QColor(255, 255, 192));
    // Width 0 is a cosmetic pen: it stays one pixel wide despite the scaling, where a width of 1
    // would shrink with it.
    p.setPen(QPen(Qt::darkGray, 0));
    p.drawRect(QRectF(m_sinistra, kAltezza * 0.3, m_larghezza, kAltezza * 0.4));
    // The base line (LineRend) and the two markers (LineVar).
    p.setPen(QPen(Qt::black, 0));
    p.drawLine(QPointF(0, kAltezza / 2), QPointF(kLarghezza, kAltezza / 2));
    p.setPen(QPen(Qt::red, 0));
    p.drawLine(QPointF(kLineaVar1, kAltezza * 0.15), QPointF(kLineaVar1, kAltezza * 0.85));
    p.drawLine(QPointF(kLineaVar2, kAltezza * 0.15), QPointF(kLineaVar2, kAltezza * 0.85));
}

// ---- PannelloVarianza ------------------------------------------------------------------

PannelloVarianza::PannelloVarianza(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("pctScVarz"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);

    auto* titolo = new QLabel(QStringLiteral("SCOSTAMENTO VARIANZA"), this);
    titolo->setObjectName(QStringLiteral("lbScosVari"));
    titolo->setAlignment(Qt::AlignCenter);

    const QString etichette[2] = {QStringLiteral("% inferiore"), QStringLiteral("%superiore")};
    auto* caselle = new QGridLayout;
    // Digits only are typed; a pasted text may still carry a minus sign
    // (settings can hold negative bounds), nothing else.
    auto* validatore = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this);
    CampoEdit::Opzioni opz;
    opz.invioAvanza = false;   // Enter does nothing
    opz.avanzaPieno = false;
    for (int i = 0; i < 2; ++i) {
        auto* e = new QLabel(etichette[i], this);
        m_txt[i] = new QLineEdit(this);
        m_txt[i]->setObjectName(QStringLiteral("txtScVarz(%1)").arg(i + 1));
        m_txt[i]->setValidator(validatore);
        m_txt[i]->setAlignment(Qt::AlignRight);
        m_txt[i]->setMaximumWidth(60);
        CampoEdit* c = CampoEdit::installa(m_txt[i], TipoCampo::Cifre, opz);
        // Leaving either box evaluates both, because the band depends on the pair.
        connect(c, &CampoEdit::uscito, this, [this](QLineEdit*) { casellaLasciata(); });
        caselle->addWidget(e, i, 0);
        caselle->addWidget(m_txt[i], i, 1);
    }
    m_disegno = new DisegnoScostamento(this);

    auto* centro = new QHBoxLayout;
    centro->addLayout(caselle);
    centro->addWidget(m_disegno, 1);

    const QString testi[3] = {QStringLiteral("&CONFERMA"), QStringLiteral("&RIPRISTINA"), QStringLiteral("&USCITA")};
    auto* pulsanti = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        m_cmd[i] = new QPushButton(testi[i], this);
        m_cmd[i]->setObjectName(QStringLiteral("cmdScVarz(%1)").arg(i));
        // A click leaves the focus in the box being typed in, so the box is not left by it; this
        // is why comando settles the boxes itself before saving.
        m_cmd[i]->setFocusPolicy(Qt::NoFocus);
        connect(m_cmd[i], &QPushButton::clicked, this, [this, i] { comando(i); });
        pulsanti->addWidget(m_cmd[i]);
    }

    auto* v = new QVBoxLayout(this);
    v->addWidget(titolo);
    v->addLayout(centro);
    v->addLayout(pulsanti);
    hide();
}

// Counts from 1 like the object names; any other index gives a null pointer.
QLineEdit* PannelloVarianza::casella(int indice) const
{
    return indice == 1 || indice == 2 ? m_txt[indice - 1] : nullptr;
}

// The boxes are filled before drawing, so if disegna refuses the pair its rewritten texts are the
// ones that stay.
void PannelloVarianza::riempi(const ScostamentoVarianza& s)
{
    m_txt[0]->setText(testoSingolo(s.inferiore));
    m_txt[1]->setText(testoSingolo(s.superiore));
    disegna(s.inferiore, s.superiore);
}

void PannelloVarianza::apri(const ScostamentoVarianza& inVigore)
{
    m_inVigore = inVigore;
    riempi(m_inVigore);
    show();
    raise();
}

void PannelloVarianza::disegna(double inferiore, double superiore)
{
    const BandaScostamento b = disegnaScostamento(inferiore, superiore, DisegnoScostamento::kLineaVar1,
                                                  DisegnoScostamento::kLineaVar2, m_ultimo);
    // A refused pair leaves the bar as it was; only the texts go back.
    if (b.accettata) {
        m_disegno->setBanda(b.sinistra, b.larghezza);
        return;
    }
    // A reversed bar: the boxes show the last pair accepted again.
    m_txt[0]->setText(QString::number(m_ultimo.inferiore));
    m_txt[1]->setText(QString::number(m_ultimo.superiore));
}

void PannelloVarianza::casellaLasciata()
{
    // The bounded numbers serve the drawing only. An accepted pair leaves the typed text alone, so
    // the boxes may show more than the band does.
    disegna(scostamentoLimitato(m_txt[0]->text()), scostamentoLimitato(m_txt[1]->text()));
}

void PannelloVarianza::chiudi()
{
    // Hidden first, so whoever receives chiuso already finds the panel closed.
    hide();
    Q_EMIT chiuso();
}

void PannelloVarianza::comando(int indice)
{
    switch (indice) {
    case 0: {
        // The box being typed in is taken as left first, so a reversed pair
        // is never saved.
        casellaLasciata();
        ScostamentoVarianza s;
        // Read from the text without scostamentoLimitato, so a typed 150 is saved as 150.
        s.inferiore = static_cast<float>(ValoreNumerico(m_txt[0]->text()));
        s.superiore = static_cast<float>(ValoreNumerico(m_txt[1]->text()));
        m_inVigore = s;
        // A failed save is reported but does not stop the sequence: the new pair is still
        // announced, re-checked and kept in m_inVigore.
        if (!scriviScostamentoVarianza(m_fileIni, s))
            MsgBox(kScostamentoNonSalvato,
                   vbOKOnly + vbExclamation, QStringLiteral("VESTRA - ERRORE"));
        // Sent before the re-check so that a directly connected screen already holds the new
        // bounds when the check runs.
        Q_EMIT confermato(s.inferiore, s.superiore);
        // The callback is optional; calling an empty std::function would throw.
        if (m_ricontrollo)
            m_ricontrollo();
        chiudi();
        break;
    }
    case 1:
        riempi(m_inVigore);
        break;
    case 2:
        // The typed text is dropped without being read; the next apri fills the boxes again.
        chiudi();
        break;
    default:
        break;
    }
}

} // namespace vestra
