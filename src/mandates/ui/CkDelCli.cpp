/*
 * Warns that a client still holds mandates and, if the user agrees, removes them, leaving a number
 * by which the caller decides whether the client may go. Apri fills the window first and shows it
 * only when there are rows; with none it answers 0 at once. The number lives in m_giI: Carica sets
 * it to the row count, and the buttons then change it or leave it. Reading and deleting both take
 * the client from glCliCodice in the session, which must therefore stay the same while the window
 * is open.
 */
#include "mandates/ui/CkDelCli.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/Impostazioni.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/Geometria.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

namespace vestra {

namespace {

// The fixed pitch lets the heading line up with the columns below it. A font sized in pixels has
// no point size (-1), so 8 is used.
QFont fontFisso(const QFont& base)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() : 8);
    return f;
}

QLabel* grigia(const QString& nome, QWidget* genitore)
{
    auto* l = new QLabel(genitore);
    l->setObjectName(nome);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    l->setPalette(p);
    return l;
}

} // namespace

// MOVIM. has to start above the counts. With n = 8 there are 7 letters and 4 spaces, 11
// characters, as many as an 8 character mandate and the 3 of the equals sign with its blanks. max
// keeps the number of spaces from going negative when n is below 4.
QString TitoloCkDelCli(int n)
{
    return QStringLiteral("MANDATI") + QString(std::max(0, n - 4), QLatin1Char(' ')) + QStringLiteral("MOVIM.");
}

// A mandate without movements shows a blank after the equals sign, not a 0.
QString RigaCkDelCli(const MandatoMovimenti& m)
{
    return m.mandato + QStringLiteral(" = ") + (m.movimenti != 0 ? QString::number(m.movimenti) : QString());
}

CkDelCli::CkDelCli(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CkDelCli"));
    setWindowTitle(QStringLiteral("Cancellazione clienti"));
    setModal(true);
    const QFont fisso = fontFisso(font());
    auto* v = new QVBoxLayout(this);

    auto* cliente = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("Il Cliente"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    cliente->addWidget(label1);
    LbCod = grigia(QStringLiteral("LbCod"), this);
    LbCod->setFont(fisso);
    cliente->addWidget(LbCod);
    lbNome = grigia(QStringLiteral("lbNome"), this);
    lbNome->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    cliente->addWidget(lbNome, 1);
    v->addLayout(cliente);

    auto* label2 = new QLabel(QStringLiteral("ATTENZIONE"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    QFont grassetto = label2->font();
    grassetto.setBold(true);
    label2->setFont(grassetto);
    label2->setAlignment(Qt::AlignCenter);
    v->addWidget(label2);
    auto* label3 = new QLabel(QStringLiteral("ha abbinati i seguenti mandati e relativi movimenti"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    v->addWidget(label3);

    const int n = impostazioni().gyCifreMandato2;
    Label5 = new QLabel(TitoloCkDelCli(n), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFont(fisso);
    v->addWidget(Label5, 0, Qt::AlignHCenter);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(fisso);
    // (n + 11) characters of 120 twips, and never narrower than the heading.
    const int larghezza = std::max(twipsToPx((n + 11) * 120),
                                   List1->fontMetrics().horizontalAdvance(QString(n + 11, QLatin1Char('W'))) + 24);
    // From n = 4 up the heading takes n + 9 characters, so n + 11 leaves two to spare.
    List1->setFixedWidth(larghezza);
    List1->setMinimumHeight(twipsToPx(1500));
    v->addWidget(List1, 1, Qt::AlignHCenter);
    auto* label4 = new QLabel(QStringLiteral("conferma la loro cancellazione"), this);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setAlignment(Qt::AlignCenter);
    v->addWidget(label4);

    auto* comandi = new QHBoxLayout;
    const char* testi[] = {"&CANCELLA", "&NON CANCELLARE"};
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(QString::fromLatin1(testi[i]), this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
        comandi->addWidget(Command1[i]);
    }
    Command2 = new QPushButton(QStringLiteral("&U"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    Command2->setFixedSize(std::max(twipsToPx(375), Command2->sizeHint().width()), Command2->sizeHint().height());
    comandi->addWidget(Command2);
    v->addLayout(comandi);

    connect(Command1[0], &QPushButton::clicked, this, [this] { CancellaCliente(); });
    connect(Command1[1], &QPushButton::clicked, this, &QDialog::reject);
    // &U replaces the row count with 1, whereas &NON CANCELLARE and the close box leave it in
    // place.
    connect(Command2, &QPushButton::clicked, this, [this] {
        m_giI = 1;
        reject();
    });
}

// List and outcome are cleared first, so a second call does not add to the rows of the first.
int CkDelCli::Carica()
{
    const Sessione& s = sessione();
    LbCod->setText(QString::number(s.glCliCodice));
    lbNome->setText(s.gCliente.CliRagsoc.trimmed());
    List1->clear();
    m_giI = 0;
    QVector<MandatoMovimenti> righe;
    try {
        // Declared inside the try, so the busy cursor is gone before the catch shows its message.
        BusyCursor attesa;
        righe = MandatiConMovimenti(s.glCliCodice, percorsi().gsTabMovimenti);
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, QStringLiteral("ERRORE CANCELLAZIONE"));
        // 1 with an empty list stands for the failure; Apri tells it from a single mandate by
        // counting the lines.
        m_giI = 1;
        return m_giI;
    }
    for (const MandatoMovimenti& m : righe)
        List1->addItem(RigaCkDelCli(m));
    m_giI = int(righe.size());
    return m_giI;
}

// The window closes with accept after success and failure alike, so the result has to be read from
// esito(), not from what exec returns.
void CkDelCli::CancellaCliente()
{
    EsitoCancellazioneCliente e;
    {
        BusyCursor attesa;
        e = CancellaMandatiCliente(sessione().glCliCodice, percorsi().gsTabMovimenti);
    }
    if (!e.ok()) {
        // The row count gives way to the failure value: 5 rows listed and a failed removal end as
        // 1.
        m_giI = 1;
        MsgBox(MessaggioCancellazioneCliente(e.passo) + QLatin1Char('\n') + e.errore, vbOKOnly + vbCritical,
               QStringLiteral("ERRORE CANCELLAZIONE"));
    } else {
        m_giI = 0;
    }
    accept();
}

int CkDelCli::Apri(QWidget* opener)
{
    CkDelCli w(opener ? opener->window() : nullptr);
    if (w.Carica() <= 0)
        return 0;
    // Carica answers 1 for one mandate as well as for a failed read. No lines means the read
    // failed and was already reported, so the window is not shown.
    if (w.esito() == 1 && w.List1->count() == 0)
        return 1;
    CentraForm(&w);
    w.exec();
    return w.esito();
}

} // namespace vestra
