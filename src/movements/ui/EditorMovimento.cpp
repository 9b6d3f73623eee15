#include "movements/ui/EditorMovimento.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "core/Globals.h"
#include "core/Impostazioni.h"
#include "core/Lookup.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/Formati.h"
#include "core/lookups/Indici.h"
#include "core/ui/Geometria.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/RicercaProdotti.h"
#include "core/ui/Riprova.h"
#include "core/ui/StatoFinestre.h"
#include "core/ui/kit/Kit.h"
#include "movements/ElencoProdotti.h"
#include "movements/ScritturaMovimenti.h"
#include "movements/ui/HooksMovimenti.h"
#include "movements/ui/ListeMovimento.h"
#include "platform/db/Database.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Format.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "services/ui/Datario.h"

#include "movements/ui/ChkMov.h"

namespace vestra {

HooksMovimenti& hooksMovimenti()
{
    static HooksMovimenti h;
    return h;
}

namespace {

std::function<long(QWidget*)>& ricercaMovimento()
{
    static std::function<long(QWidget*)> f = [](QWidget* w) { return ChkMov::Cerca(w); };
    return f;
}

std::function<void(QWidget*)>& calendario()
{
    static std::function<void(QWidget*)> f = [](QWidget* w) { Datario::mostra(w); };
    return f;
}

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

// Background colours as the program stores them (red + 256 green + 65536 blue).
constexpr int kGrigio = 0xC0C0C0;
constexpr int kVerdeChiaro = 0xC0FFC0;
constexpr int kArancioChiaro = 0x80C0FF;
constexpr int kBluScuro = 0xC00000;

void sfondo(QWidget* w, int numero)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ColoreDaNumero(numero));
    p.setColor(QPalette::Window, ColoreDaNumero(numero));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void posiziona(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

// The whole number at the start of the trimmed text, 0 when there is none.
int numeroIniziale(const QString& testo)
{
    const QString t = testo.trimmed();
    int fine = 0;
    while (fine < t.size() && fine < 9 && t.at(fine).isDigit())
        ++fine;
    return fine == 0 ? 0 : t.left(fine).toInt();
}

// A figure box holding a text no reading of numbers fits ("1,2,3"): it is
// refused, never read as 0. A blank box, or one still showing the figure
// the window put there, is no such box.
bool illeggibile(const QLineEdit* t)
{
    bool ok = true;
    ValoreCifra(CifraCasella(t), &ok);
    return !ok;
}

QString testoNumero(double v)
{
    // A plain number text in the Italian way, all its digits.
    return QLocale(QLocale::Italian, QLocale::Italy).toString(v, 'g', 15);
}

} // namespace

void EditorMovimento::impostaRicercaMovimento(std::function<long(QWidget*)> f)
{
    ricercaMovimento() = f ? std::move(f) : [](QWidget* w) { return ChkMov::Cerca(w); };
}

void EditorMovimento::impostaCalendario(std::function<void(QWidget*)> f)
{
    calendario() = f ? std::move(f) : [](QWidget* w) { Datario::mostra(w); };
}

EditorMovimento::EditorMovimento(VarianteEditor variante, QWidget* parent)
    : QDialog(parent), m_var(variante)
{
    costruisci();
}

GesMovim::GesMovim(QWidget* parent) : EditorMovimento(VarianteEditor::GesMovim, parent) {}
AggMovCl::AggMovCl(QWidget* parent) : EditorMovimento(VarianteEditor::AggMovCl, parent) {}

// ---- Layout -----------------------------------------------------------------

void EditorMovimento::costruisci()
{
    const bool ges = gesMovim();
    setObjectName(ges ? QStringLiteral("GesMovim") : QStringLiteral("AggMovCl"));
    setModal(true);
    setFixedSize(twipsToPx(7470), twipsToPx(ges ? 6120 : 6285));
    {
        // Grey window; the boxes keep their white, and a disabled box's text
        // stays readable on it.
        QPalette p = palette();
        p.setColor(QPalette::Window, ColoreDaNumero(kGrigio));
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(90, 90, 90));
        setPalette(p);
        setAutoFillBackground(true);
        QFont etichette = font();
        etichette.setPointSizeF(8);
        setFont(etichette);
    }

    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(9.75);
    QFont grassetto = fisso;
    grassetto.setBold(true);

    const QStringList didascalie{QStringLiteral("Data"),       QStringLiteral("Cliente"),
                                 QStringLiteral("Prodotto"),   QStringLiteral("Mandato"),
                                 QStringLiteral("Causale"),    QStringLiteral("Modalità"),
                                 QStringLiteral("Importo"),    QStringLiteral("Commissioni"),
                                 QStringLiteral("Moneta"),     QStringLiteral("Descrizione"),
                                 QStringLiteral("Spese"),      QStringLiteral("Movimento"),
                                 QStringLiteral("Extra")};
    auto etichetta = [this](const QString& nome, const QString& testo, int left, int top, int width) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(nome);
        posiziona(l, left, top, width, 285);
        return l;
    };

    // Boxes: left, top and width per variant; height 315 unless given.
    struct Box {
        int left, top, width, height, lunghezza;
    };
    const int r7 = ges ? 2910 : 2850, r10 = ges ? 3315 : 3240, r12 = ges ? 3690 : 3615,
              r14 = ges ? 4065 : 3990, r16 = ges ? 4440 : 4365;
    const int dx = ges ? 4500 : 4410;
    const std::array<Box, 18> box{{
        {1080, 5400, 330, 315, 2},                          // 0 (GesMovim only, under the frame)
        {1080, 45, 855, 315, 7},                            // 1 code
        {ges ? 4215 : 4230, 45, 3000, 315, 9},              // 2 mandate
        {1080, 450, 6285, 590, 99},                         // 3 client
        {1080, 1095, 1830, 315, 15},                        // 4 product
        {1080, 2070, 700, 315, 5},                          // 5 causal
        {1080, ges ? 2475 : 2445, 330, 315, 2},             // 6 modality
        {1080, r7, 330, 315, 2},                            // 7 day
        {1440, r7, 330, 315, 2},                            // 8 month
        {1800, r7, 555, 315, 4},                            // 9 year
        {1080, r10, 555, 315, 3},                           // 10 currency
        {dx, r10, 1800, 315, 13},                           // 11 amount
        {1080, r12, 1800, 315, 11},                         // 12 fees
        {dx, r12, 1800, 315, 11},                           // 13 commissions
        {1080, r14, 555, 315, 3},                           // 14 unit-value currency
        {ges ? 2340 : 2250, r14, 1300, 315, 11},            // 15 rate
        {1500, (ges ? 5420 : 5580) + 250, 700, 315, 6},     // 16 firm %
        {4000, (ges ? 5420 : 5580) + 250, 700, 315, 6},     // 17 adviser %
    }};
    for (int i = 0; i <= kUltimoCampo; ++i) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        const Box& b = box[size_t(i)];
        posiziona(t, b.left, b.top, b.width, b.height);
        t->setMaxLength(b.lunghezza);
        t->setFont((i >= 11 && i <= 13) || i == 15 ? grassetto : fisso);
        if (i == 16 || i == 17)
            t->setAlignment(Qt::AlignRight);
        t->installEventFilter(this);
        connect(t, &QLineEdit::textChanged, this, [this, i] {
            if (i == 16 || i == 17)
                CalcolaFee();
            if (!m_occupato && m_txt[size_t(i)]->hasFocus())
                AvanzaCampoPieno(m_txt[size_t(i)]);
        });
        m_txt[size_t(i)] = t;
    }
    // Box 0: GesMovim keeps a two-character box under the frame that takes
    // no part in the movement; AggMovCl has none. Never shown.
    m_txt[0]->hide();
    // Amount green, fees and commissions dark red.
    auto colore = [](QLineEdit* t, const QColor& c) {
        QPalette p = t->palette();
        p.setColor(QPalette::Text, c);
        t->setPalette(p);
    };
    colore(m_txt[11], QColor(0, 128, 0));
    colore(m_txt[12], QColor(128, 0, 0));
    colore(m_txt[13], QColor(128, 0, 0));

    etichetta(QStringLiteral("Label1(11)"), didascalie[11], 75, 90, 1000);
    etichetta(QStringLiteral("Label1(3)"), didascalie[3], ges ? 3300 : 3315, 90, 900);
    etichetta(QStringLiteral("Label1(1)"), didascalie[1], 75, 450, 1000);
    etichetta(QStringLiteral("Label1(2)"), didascalie[2], 75, 1140, 1000);
    etichetta(QStringLiteral("Label1(9)"), didascalie[9], 75, 1500, 1000);
    etichetta(QStringLiteral("Label1(4)"), didascalie[4], 75, 2115, 1000);
    etichetta(QStringLiteral("Label1(5)"), didascalie[5], 75, ges ? 2520 : 2490, 1000);
    etichetta(QStringLiteral("Label1(0)"), didascalie[0], 75, r7 + 45, 1000);
    etichetta(QStringLiteral("Label1(8)"), didascalie[8], 75, r10 + 45, 1000);
    etichetta(QStringLiteral("Label1(6)"), didascalie[6], dx - 900, r10 + 45, 880);
    etichetta(QStringLiteral("Label1(10)"), didascalie[10], 75, r12 + 45, 1000);
    etichetta(QStringLiteral("Label1(7)"), didascalie[7], dx - 1150, r12 + 45, 1130);
    m_lbIndice = etichetta(QStringLiteral("LbIndice"), QStringLiteral("Indice: mon."), 75, r14 + 45, 1000);
    m_lbCambio = etichetta(QStringLiteral("lbCambio"), QStringLiteral("cambio"), 1680, r14 + 45, 600);
    m_label2 = etichetta(QStringLiteral("Label2"), QStringLiteral("valore"), dx - 600, r14 + 45, 580);
    m_lbQuote = etichetta(QStringLiteral("LbQuote"), QStringLiteral("N. Quote"), 75, r16 + 45, 1000);
    auto* extra = etichetta(QStringLiteral("Label1(12)"), didascalie[12], ges ? 2130 : 5300,
                            ges ? 90 : 4470, 600);
    extra->setAlignment(Qt::AlignRight);

    auto descrizione = [&](const QString& nome, int left, int top, int width, int height, int lunghezza) {
        auto* t = new QLineEdit(this);
        t->setObjectName(nome);
        posiziona(t, left, top, width, height);
        t->setMaxLength(lunghezza);
        t->setFont(fisso);
        t->setEnabled(false);
        return t;
    };
    m_merDes = descrizione(QStringLiteral("MerDes"), 1080, 1455, 6285, 555, 99);
    m_cauDes = descrizione(QStringLiteral("CauDes"), 1800, 2070, 5565, 315, 40);
    m_modDes = descrizione(QStringLiteral("ModDes"), 1440, ges ? 2475 : 2445, 5925, 315, 30);

    m_valQuote = new QLineEdit(this);
    m_valQuote->setObjectName(QStringLiteral("ValQuote"));
    posiziona(m_valQuote, dx, r14, 1800, 315);
    m_valQuote->setMaxLength(13);
    m_numQuote = new QLineEdit(this);
    m_numQuote->setObjectName(QStringLiteral("NumQuote"));
    posiziona(m_numQuote, 1080, r16, 1800, 315);
    m_numQuote->setMaxLength(12);
    for (QLineEdit* q : {m_valQuote, m_numQuote}) {
        q->setFont(grassetto);
        q->installEventFilter(this);
    }
    // The unit value as the user last typed it: the box shows the user's
    // value as long as it holds that text.
    connect(m_valQuote, &QLineEdit::textEdited, this, [this](const QString& t) { m_valoreDigitato = t; });

    m_lbCmb = new QLabel(this);
    m_lbCmb->setObjectName(ges ? QStringLiteral("lbCmbMon") : QStringLiteral("lbCmb"));
    posiziona(m_lbCmb, 1755, r10 + 45, dx - 1755 - 950, 285);
    m_lbCcli = new QLabel(this);
    m_lbCcli->setObjectName(QStringLiteral("LbCcli"));
    posiziona(m_lbCcli, ges ? 135 : 75, ges ? 675 : 680, 900, 285);

    m_ltipo = new QLineEdit(this);
    m_ltipo->setObjectName(QStringLiteral("Ltipo"));
    m_ltipo->setReadOnly(true);
    m_ltipo->setFocusPolicy(Qt::NoFocus);
    posiziona(m_ltipo, ges ? 3015 : 2745, 90, 255, 285);
    sfondo(m_ltipo, kVerdeChiaro);
    if (!ges)
        etichetta(QStringLiteral("LbTipo"), QStringLiteral("Tipo"), 2100, 90, 600);

    m_check1 = new QCheckBox(this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    posiziona(m_check1, ges ? 2745 : 5940, ges ? 90 : 4470, 255, 255);
    m_check1->installEventFilter(this);

    m_cmdData = new QPushButton(QStringLiteral(">"), this);
    m_cmdData->setObjectName(QStringLiteral("cmdData"));
    posiziona(m_cmdData, 2385, r7, 315, 315);
    connect(m_cmdData, &QPushButton::clicked, this, &EditorMovimento::cmdDataClick);

    // Frame "Commissione UT" with the two percentages and the share.
    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::Box);
    const int topFrame = ges ? 5420 : 5580;
    posiziona(frame1, 60, topFrame, 7350, 660);
    frame1->lower();
    etichetta(QStringLiteral("Frame1Caption"), QStringLiteral("Commissione UT"), 120, topFrame + 15, 1600);
    const int rigaFrame = topFrame + 295;
    etichetta(QStringLiteral("Label5"), QStringLiteral("alla Ditta"), 400, rigaFrame, 1080);
    etichetta(QStringLiteral("Label6"), QStringLiteral("%"), 2250, rigaFrame, 200);
    etichetta(QStringLiteral("Label7"), QStringLiteral("di cui al promotore"), 2500, rigaFrame, 1480);
    etichetta(QStringLiteral("Label8"), QStringLiteral("%   ="), 4750, rigaFrame, 600);
    m_lbFee = etichetta(QStringLiteral("lbFee"), QString(), 5400, rigaFrame, 1000);
    m_lbFee->setAlignment(Qt::AlignRight);
    etichetta(QStringLiteral("Label9"), QStringLiteral("%"), 6450, rigaFrame, 200);

    // Buttons.
    if (ges) {
        const QStringList testi{QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA"),
                                QStringLiteral("&ANNULLA"), QStringLiteral("&ELIMINA")};
        const int left[4] = {300, 5500, 2100, 3800};
        for (int i = 0; i < 4; ++i) {
            m_cmd[size_t(i)] = new QPushButton(testi[i], this);
            posiziona(m_cmd[size_t(i)], left[i], 4935, 1600, 420);
        }
    } else {
        m_picture2 = new QFrame(this);
        m_picture2->setObjectName(QStringLiteral("Picture2"));
        posiziona(m_picture2, 60, 4800, 2700, 750);
        sfondo(m_picture2, kVerdeChiaro);
        auto* l4 = new QLabel(QStringLiteral("REALI"), m_picture2);
        l4->setObjectName(QStringLiteral("Label4"));
        posiziona(l4, 60, 30, 2500, 285);
        m_picture1 = new QFrame(this);
        m_picture1->setObjectName(QStringLiteral("Picture1"));
        posiziona(m_picture1, 4700, 4800, 2700, 750);
        sfondo(m_picture1, kArancioChiaro);
        auto* l3 = new QLabel(QStringLiteral("SIMULATI"), m_picture1);
        l3->setObjectName(QStringLiteral("Label3(0)"));
        posiziona(l3, 60, 30, 2500, 285);
        m_cmd[0] = new QPushButton(QStringLiteral("&USCITA"), this);
        posiziona(m_cmd[0], 2950, 4950, 1600, 420);
        m_cmd[2] = new QPushButton(QStringLiteral("CONFERMA "), m_picture2);
        posiziona(m_cmd[2], 60, 300, 1250, 400);
        m_cmd[4] = new QPushButton(QStringLiteral("ELIMINA"), m_picture2);
        posiziona(m_cmd[4], 1380, 300, 1250, 400);
        m_cmd[1] = new QPushButton(QStringLiteral("CONFERMA"), m_picture1);
        posiziona(m_cmd[1], 60, 300, 1250, 400);
        m_cmd[3] = new QPushButton(QStringLiteral("ELIMINA "), m_picture1);
        posiziona(m_cmd[3], 1380, 300, 1250, 400);
    }
    for (int i = 0; i < int(m_cmd.size()); ++i) {
        if (!m_cmd[size_t(i)])
            continue;
        m_cmd[size_t(i)]->setObjectName(QStringLiteral("CmdI(%1)").arg(i));
        m_cmd[size_t(i)]->setAutoDefault(false);
        connect(m_cmd[size_t(i)], &QPushButton::clicked, this, [this, i] { azionePulsante(i); });
        m_cmd[size_t(i)]->installEventFilter(this);
    }
    // The exit button takes no focus: leaving never checks the field in hand.
    m_cmd[ges ? 1 : 0]->setFocusPolicy(Qt::NoFocus);

    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setFont(fisso);
    posiziona(m_lista, ges ? 40 : 45, 405, 7380, 3000);
    m_pick = new ListaMovimento(m_lista, ges ? VarianteLista::GesMovim : VarianteLista::AggMovCl, this);
    // After the list's own filter, so that this one sees Enter first.
    m_lista->installEventFilter(this);
    connect(m_pick, &ListaMovimento::scelta, this, &EditorMovimento::lineaScelta);
    connect(m_pick, &ListaMovimento::vuota, this, [this] { daiFuoco(m_campoCorrente); });

    // Key fields (those with a lookup) are light yellow.
    const int evid = impostazioni().glColoreEvidenza;
    const QList<int> chiave = ges ? QList<int>{1, 2, 3, 4, 5, 6, 10, 14, 15}
                                  : QList<int>{2, 5, 6, 10, 14, 15};
    for (int i : chiave)
        sfondo(m_txt[size_t(i)], evid);
    if (!ges)
        sfondo(m_valQuote, evid);
    if (!ges)
        for (int i : {1, 2, 3, 4, 6})
            m_txt[size_t(i)]->setEnabled(false);

    // Tab order as the field table gives it.
    QList<QWidget*> ordine;
    for (int i = 1; i <= 15; ++i)
        ordine << m_txt[size_t(i)];
    ordine << m_valQuote << m_numQuote;
    if (ges)
        ordine << m_cmd[0] << m_cmd[2] << m_cmd[3] << m_cmd[1];
    else
        ordine << m_cmd[0];
    ordine << m_txt[16] << m_txt[17] << m_check1 << m_cmdData;
    for (int i = 0; i + 1 < ordine.size(); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);
}

void EditorMovimento::ImpostaFiltriCampi()
{
    for (int i = 1; i <= kUltimoCampo; ++i)
        m_filtri[size_t(i)] = 1;
    for (int i : {0, 2, 3, 4, 5, 6, 10, 14})
        m_filtri[size_t(i)] = 0;
    for (int i : {11, 12, 13, 15, 16, 17})
        m_filtri[size_t(i)] = 2;
}

// ---- Load and unload ------------------------------------------------------------

bool EditorMovimento::apriTabelle()
{
    if (gesMovim()) {
        if (!RiprovaApertura([] { return ApriMovimenti(); }))
            return false;
    } else {
        // The simulated archive: a work table of the known names.
        for (;;) {
            const QString nome = sessione().gsTabMovLavoro;
            if (TabellaMovLavoroValida(nome) && db().hasTable(nome))
                break;
            const QString errore = TabellaMovLavoroValida(nome)
                                       ? QStringLiteral("Tabella '%1' inesistente").arg(nome)
                                       : QStringLiteral("Nome di tabella non valido: '%1'").arg(nome);
            if (MsgBox(errore, vbRetryCancel + vbExclamation,
                       QStringLiteral("ERRORE IN APERTURA ARCHIVIO MOVIMENTI SIMULATI")) != vbRetry)
                return false;
        }
    }
    if (!RiprovaApertura([] { return ApriCointestatari(); }))
        return false;
    if (!RiprovaApertura([] { return ApriMandati(); }))
        return false;
    return true;
}

void EditorMovimento::chiudiTabelle()
{
    if (!m_tabelleAperte)
        return;
    m_tabelleAperte = false;
    if (gesMovim()) {
        ChiudiMovimenti();
        ChiudiCointestatari();
        ChiudiMandati();
    }
}

bool EditorMovimento::prepara()
{
    if (m_preparato)
        return m_pronto;
    m_preparato = true;
    sessione().gyRicalcola = 0;
    if (!apriTabelle()) {
        // Nothing is loaded: the window does not open on closed tables.
        if (gesMovim()) {
            ChiudiMovimenti();
            ChiudiCointestatari();
            ChiudiMandati();
        }
        return false;
    }
    m_tabelleAperte = true;
    if (gesMovim())
        RipristinaFinestra(this, true);
    else
        CentraForm(this);
    sessione().giPeriodo = -99;
    if (gesMovim())
        setWindowTitle(QStringLiteral("GESTIONE MOVIMENTI"));
    const int cifre = impostazioni().gyCifreMandato2;
    if (cifre < 255) {
        m_txt[2]->resize(twipsToPx((cifre + 1) * 120), m_txt[2]->height());
        m_txt[2]->setMaxLength(cifre);
    }
    m_monetaProdotto = impostazioni().gsCodEuro;
    m_giorni = GiorniFinestraDaIni();
    ImpostaFiltriCampi();
    // The pick list reaches down to the buttons.
    if (gesMovim())
        m_lista->resize(m_lista->width(), m_cmd[0]->y() - m_lista->y());
    else
        m_lista->resize(m_lista->width(), m_picture2->y() + m_cmd[2]->y() - m_lista->y());
    PulisciMovimento();

    try {
        if (gesMovim()) {
            const int codice = sessione().glMovimento;
            if (codice < 1) {
                m_apertoSuMovimento = false;
                m_cmd[2]->show();
                m_cmd[3]->hide();
            } else {
                m_apertoSuMovimento = true;
                m_occupato = true;
                m_txt[1]->setText(QString::number(codice));
                const int esito = ControllaCampoMovimento(1);
                m_occupato = false;
                if (esito > 0)
                    ErroreMovimento(esito);
                m_cmd[2]->hide();
                m_cmd[3]->show();
                m_txt[2]->setEnabled(false);
                m_txt[3]->setEnabled(false);
            }
        } else {
            if (sessione().gfMovDaMandato)
                m_picture1->hide();
            m_occupato = true;
            caricaDaSessione();
            m_occupato = false;
        }
    } catch (const ErroreDati& e) {
        m_occupato = false;
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
        chiudiTabelle();
        return false;
    }
    m_pronto = true;
    return true;
}

int EditorMovimento::exec()
{
    if (!prepara())
        return QDialog::Rejected;
    const int r = QDialog::exec();
    chiudiTabelle();
    return r;
}

void EditorMovimento::showEvent(QShowEvent* e)
{
    m_primoFuoco = true;
    QDialog::showEvent(e);
    if (!gesMovim()) {
        // Each activation: nothing recomputed yet, not from a real movement.
        sessione().gyRicalcola = 0;
        m_daReale = false;
    }
}

// ---- Clearing and loading -------------------------------------------------------------

void EditorMovimento::PulisciMovimento()
{
    m_modo = 0;
    m_occupato = true;
    m_salta = false;
    m_campoCorrente = 1;
    m_giI = 0;
    m_check1->setChecked(false);
    if (gesMovim())
        m_ltipo->hide();
    for (int i = 1; i <= kUltimoCampo; ++i)
        m_txt[size_t(i)]->setText(QStringLiteral(" "));
    // No date is proposed: the three boxes start empty.
    for (int i : {7, 8, 9})
        m_txt[size_t(i)]->clear();
    // The mandate box too: a blank kept before a code typed after a click
    // would fill the box one character early, leave it on a prefix and drop
    // the code's last character.
    m_txt[2]->clear();
    m_lbCcli->clear();
    for (QLineEdit* t : {m_merDes, m_cauDes, m_modDes, m_numQuote, m_valQuote})
        t->clear();
    m_lbCmb->setText(gesMovim() ? QStringLiteral(" ") : QString());
    m_lista->clear();
    m_pick->nascondi();
    m_quote = 0;
    m_indiciMancanti.clear();
    m_valoreDigitato.clear();
    if (gesMovim()) {
        sessione().gsMandato.clear();
        sessione().glCliCodice = 0;
        m_cmd[2]->hide();
        m_cmd[3]->hide();
        for (QWidget* w : {static_cast<QWidget*>(m_lbIndice), static_cast<QWidget*>(m_lbQuote)})
            w->setEnabled(true);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_numQuote), static_cast<QWidget*>(m_valQuote),
                       static_cast<QWidget*>(m_txt[14]), static_cast<QWidget*>(m_txt[15])})
        w->setEnabled(true);
    m_occupato = false;
}

void EditorMovimento::caricaRiga(const RigaMovimento& r)
{
    const Impostazioni& imp = impostazioni();
    const QString euro = imp.gsCodEuro;
    // Causal: description and sign.
    m_txt[5]->setText(r.causale);
    m_cauDes->clear();
    if (!r.causale.trimmed().isEmpty() || !gesMovim()) {
        statoCore().gsNomeTabella = QStringLiteral("TabCausali");
        const auto c = CercaCodiceTabella(r.causale.trimmed(), 1);
        if (c) {
            m_cauDes->setText(c->descrizione);
            m_segnoCausale = grsTabella().text(QStringLiteral("Segno"));
        }
        ChiudiTabella();
    }
    statoCore().gsNomeTabella = QStringLiteral("TabModalita");
    const auto mod = CercaCodiceTabella(m_txt[6]->text().trimmed(), 1);
    m_modDes->setText(mod ? mod->descrizione : QString());
    ChiudiTabella();

    if (r.data > 0) {
        m_txt[7]->setText(GiornoDueCifre(double(r.data)));
        m_txt[8]->setText(MeseDueCifre(double(r.data)));
        m_txt[9]->setText(AnnoQuattroCifre(double(r.data)));
    } else {
        for (int i : {7, 8, 9})
            m_txt[size_t(i)]->clear();
    }
    m_txt[10]->setText(r.monetaImp ? *r.monetaImp : euro);
    const QString moneta = m_txt[10]->text();
    // Stored figures are shown whole, however long their text.
    MostraCifra(m_txt[11], r.importoMon, FormattaNumeroGrande(moneta, r.importoMon, QStringLiteral("0")));
    MostraCifra(m_txt[12], r.spese, FormattaNumeroGrande(moneta, r.spese, QStringLiteral("0")));
    MostraCifra(m_txt[13], r.commissioni, FormattaNumeroGrande(moneta, r.commissioni, QStringLiteral("0")));
    m_txt[14]->setText(r.monetaInd ? *r.monetaInd : euro);
    const double cambio = r.indiceCmb ? *r.indiceCmb : 1.0;
    MostraCifra(m_txt[15], cambio, testoNumero(cambio));
    MostraCifra(m_txt[16], r.perc1, testoNumero(r.perc1));
    MostraCifra(m_txt[17], r.perc2, testoNumero(r.perc2));
    CalcolaFee();
    m_quote = r.quote;
    mostraQuote(r.quote);
    mostraValore(r.indiceMon);
}

void EditorMovimento::mostraQuote(double quote)
{
    MostraCifra(m_numQuote, quote,
                m_numQuote->isEnabled() ? formatNumber(quote, QStringLiteral("#0.000"))
                                        : FormattaNumeroGrande(m_txt[14]->text(), quote, QStringLiteral("0")));
}

void EditorMovimento::mostraValore(double valore)
{
    MostraCifra(m_valQuote, valore,
                m_valQuote->isEnabled() ? formatNumber(valore, impostazioni().gsFormatoImporti)
                                        : FormattaNumeroGrande(m_txt[14]->text(), valore, QStringLiteral("0")));
}

void EditorMovimento::CaricaMovimento(const RigaMovimento* riga)
{
    if (!riga)
        return;
    const RigaMovimento& r = *riga;
    m_salta = false;
    m_campoCorrente = 1;
    // Type: Extra ticked and the letter shown for any type but " ".
    m_ltipo->setText(r.tipo);
    const bool extra = r.tipo != QLatin1String(" ");
    m_check1->setChecked(extra);
    m_ltipo->setVisible(extra);
    m_txt[10]->setText(r.monetaImp.value_or(QStringLiteral(" ")));
    m_txt[14]->setText(r.monetaInd.value_or(QStringLiteral(" ")));
    m_txt[2]->setText(r.mandato.trimmed());
    // The client shown is the mandate's first holder.
    if (const auto t = PrimoTitolareMandato(r.mandato)) {
        sessione().gsMandato = r.mandato.trimmed();
        sessione().glCliCodice = t->cliente;
        sessione().gCliente.CliRagsoc = t->nome;
    }
    m_txt[3]->setText(sessione().gCliente.CliRagsoc.trimmed());
    m_lbCcli->setText(QString::number(sessione().glCliCodice));
    if (const auto m = LeggiMandatoMovimento(r.mandato)) {
        m_txt[4]->setText(m->prodotto);
        m_txt[6]->setText(m->piano);
    }
    leggiProdotto(m_txt[4]->text());
    leggiTipoCategoria();
    caricaRiga(r);
    m_cmd[2]->show();
    m_cmd[3]->show();
}

void EditorMovimento::caricaDaSessione()
{
    Sessione& s = sessione();
    const QString titoloFinestra =
        s.gfMovDaMandato ? QStringLiteral("MOVIMENTI REALI") : QStringLiteral("MOVIMENTI SIMULATI");
    m_txt[1]->setEnabled(s.glMovimento == 0);
    m_txt[2]->setEnabled(s.glMovimento == 0);
    m_salta = false;
    m_tipoCaricato = QStringLiteral(" ");
    m_txt[1]->setText(QString::number(s.glMovimento));
    m_txt[2]->setText(s.gsMandato.trimmed());
    const QString nome = NomeClienteMovimento(s.glCliCodice);
    s.gCliente.CliRagsoc = nome;
    m_txt[3]->setText(nome);
    m_lbCcli->setText(QString::number(s.glCliCodice));
    m_txt[4]->setText(s.gsProdotto);
    // No default modality is proposed: the box stays blank.
    m_txt[6]->clear();
    statoCore().gsNomeTabella = QStringLiteral("TabProdotti");
    const auto p = CercaCodiceTabella(m_txt[4]->text().trimmed(), 1);
    ChiudiTabella();
    m_merDes->setText(p ? p->descrizione : QString());
    leggiTipoCategoria();
    setWindowTitle(titoloFinestra + QStringLiteral(" - INSERIMENTO"));
    std::optional<RigaMovimento> r;
    if (s.glMovimento != 0)
        r = LeggiMovimento(s.gsTabMovLavoro, s.glMovimento);
    if (!r) {
        m_tipoCaricato = QStringLiteral("I");
    } else {
        setWindowTitle(titoloFinestra + QStringLiteral(" - VARIAZIONE"));
        m_tipoCaricato = r->tipo;
        caricaRiga(*r);
        m_lbCmb->setText(QStringLiteral("( ")
                         + testoNumero(CambioAllaData(m_txt[10]->text().trimmed(), double(r->data)).valore)
                         + QStringLiteral(" )"));
    }
    m_ltipo->setText(m_tipoCaricato);
    m_check1->setChecked(m_tipoCaricato == QLatin1String("M") || m_tipoCaricato == QLatin1String("I"));
}

// ---- Product, category and rates -----------------------------------------------------

void EditorMovimento::leggiProdotto(const QString& codice)
{
    const auto p = LeggiProdottoMovimento(codice, impostazioni().gsCodEuro);
    if (!p)
        return;
    m_merDes->setText(p->descrizione);
    m_monetaProdotto = p->moneta;
    if (gesMovim()) {
        if (m_modo != 2) {
            m_txt[10]->setText(m_monetaProdotto);
            cambioDataMovimento(m_monetaProdotto, true);
        }
        m_txt[14]->setText(m_monetaProdotto);
        m_txt[15]->setText(testoNumero(cambioDataMovimento(m_monetaProdotto, false)));
    } else {
        m_txt[14]->setText(m_monetaProdotto);
    }
}

void EditorMovimento::leggiTipoCategoria()
{
    const TipoCategoria t = LeggiTipoCategoria(m_txt[4]->text(), impostazioni().gsCodEuro);
    m_tipoCategoria = t.tipo;
    m_monetaProdotto = t.moneta;
    if (t.trovato) {
        const bool libere = !t.quoteFisse();
        for (QWidget* w : {static_cast<QWidget*>(m_numQuote), static_cast<QWidget*>(m_valQuote),
                           static_cast<QWidget*>(m_txt[14]), static_cast<QWidget*>(m_txt[15])})
            w->setEnabled(libere);
        if (gesMovim())
            for (QWidget* w : {static_cast<QWidget*>(m_lbIndice), static_cast<QWidget*>(m_lbQuote),
                               static_cast<QWidget*>(m_lbCambio), static_cast<QWidget*>(m_label2)})
                w->setEnabled(libere);
        if (!libere) {
            m_numQuote->setText(QStringLiteral("1"));
            m_valQuote->setText(QStringLiteral("1"));
            m_quote = 1;
            if (gesMovim())
                m_check1->setChecked(true);
        }
        const bool nuovo = gesMovim() ? m_modo != 2 : sessione().glMovimento < 1;
        for (int i : {10, 14})
            if (nuovo || m_txt[size_t(i)]->text().trimmed().isEmpty())
                m_txt[size_t(i)]->setText(m_monetaProdotto);
    }
    if (gesMovim())
        cambioDataMovimento(m_txt[10]->text().trimmed(), true);
}

double EditorMovimento::cambioDataMovimento(const QString& moneta, bool mostra)
{
    const QDateTime giorno = QDateTime(
        QDate::fromString(testoData(), QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
    const double cambio = CambioAllaData(moneta.trimmed(), dayNumber(giorno.date())).valore;
    if (mostra)
        m_lbCmb->setText(cambio == 0 ? QString() : testoNumero(cambio));
    return cambio;
}

QString EditorMovimento::testoData() const
{
    return TestoDataMovimento(m_txt[7]->text(), m_txt[8]->text(), m_txt[9]->text());
}

void EditorMovimento::CalcolaFee()
{
    if (m_lbFee && m_txt[16] && m_txt[17])
        m_lbFee->setText(vestra::CalcolaFee(m_txt[16]->text(), m_txt[17]->text()));
}

void EditorMovimento::CalcolaQuote()
{
    const bool eraOccupato = m_occupato;
    m_occupato = true;
    struct Ripristina {
        bool& f;
        bool v;
        ~Ripristina() { f = v; }
    } ripristina{m_occupato, eraOccupato};

    const auto dataMov = DataDaCampi(m_txt[7]->text(), m_txt[8]->text(), m_txt[9]->text());
    // A blank box takes its default; a text no reading fits stays as typed
    // for its box's check to refuse, and nothing is worked out from it.
    auto predefinito = [](QLineEdit* t, const char* difetto) {
        if (t->text().trimmed().isEmpty())
            t->setText(QLatin1String(difetto));
    };
    if (gesMovim() || dataMov) {
        predefinito(m_txt[11], "0");
        predefinito(m_txt[12], "0");
        predefinito(m_txt[13], "0");
        predefinito(m_txt[15], "1");
        predefinito(m_valQuote, "0");
    }
    if (!dataMov)
        return;
    for (const QLineEdit* t : {m_txt[11], m_txt[12], m_txt[13], m_txt[15], m_valQuote})
        if (illeggibile(t))
            return;
    const QString prodotto = m_txt[4]->text().trimmed();
    const QString dataTesto = testoData();
    double v = 0;
    if (m_tipoCategoria == QLatin1String("S")) {
        m_valQuote->setText(QStringLiteral("1"));
        v = 1;
    }
    if (dataTesto != m_dataEntrata || prodotto != m_prodottoEntrata || ValoreDaTesto(m_valQuote->text()) == 0) {
        // A unit value the user typed stays when the fund has none stored
        // to put in its place.
        const double digitato =
            m_valQuote->text() == m_valoreDigitato ? ValoreDaTesto(m_valQuote->text()) : 0;
        QString monetaIndice;
        v = ValoreQuotaMovimento(prodotto, int(dayNumber(*dataMov)), &monetaIndice);
        m_txt[14]->setText(monetaIndice);
        if (m_txt[10]->text().trimmed().isEmpty()) {
            m_txt[10]->setText(monetaIndice);
            cambioDataMovimento(monetaIndice, true);
        }
        if (v == 0 && digitato != 0)
            v = digitato;
        else
            MostraCifra(m_valQuote, v, formatNumber(v, impostazioni().gsFormatoImporti));
        ControllaCampoMovimento(14);
        // Looked up for this day and product: leaving the unit-value box,
        // which is no numbered field, keeps what the user types there.
        m_dataEntrata = dataTesto;
        m_prodottoEntrata = prodotto;
    } else {
        v = CifraMostrata(m_valQuote).value_or(ValoreDaTesto(m_valQuote->text()));
    }
    if (v == 0) {
        // Told once for a product and day, not at every box left after.
        const QString avviso = prodotto + QLatin1Char('|') + dataTesto;
        if (avviso != m_indiciMancanti) {
            m_indiciMancanti = avviso;
            MsgBox(QStringLiteral("AL PRODOTTO '%1' MANCANO GLI INDICI").arg(prodotto), vbOKOnly);
            if (m_txt[4]->isEnabled())
                spostaFuoco(4);
        }
        return;
    }
    if (m_txt[10]->text().trimmed().isEmpty()) {
        m_txt[10]->setText(m_monetaProdotto);
        cambioDataMovimento(m_monetaProdotto, true);
    }
    if (m_txt[14]->text().trimmed().isEmpty())
        m_txt[14]->setText(m_monetaProdotto);
    // The figures of the boxes the user did not change, not their rounded
    // texts.
    DatiQuote d;
    d.importo = CifraCasella(m_txt[11]);
    d.spese = CifraCasella(m_txt[12]);
    d.commissioni = CifraCasella(m_txt[13]);
    d.segnoCausale = m_segnoCausale;
    d.monetaImporto = m_txt[10]->text().trimmed();
    d.monetaIndice = m_txt[14]->text().trimmed();
    d.cambioImporto = CambioAllaData(d.monetaImporto, dayNumber(*dataMov)).valore;
    d.cambioIndice = CifraMostrata(m_txt[15]).value_or(ValoreDaTesto(m_txt[15]->text()));
    d.valoreQuota = v;
    d.quoteFisse = m_tipoCategoria == QLatin1String("S");
    d.codLire = impostazioni().gsCodLire;
    d.lireEuro = impostazioni().gdLireEuro;
    if (const auto q = QuoteProposte(d)) {
        m_quote = *q;
        MostraCifra(m_numQuote, *q, testoNumero(*q));
    }
}

// ---- Field checks ---------------------------------------------------------------------

int EditorMovimento::ControllaCampoMovimento(int campo)
{
    const Impostazioni& imp = impostazioni();
    m_giI = 0;
    QLineEdit* t = m_txt[size_t(campo)];
    auto rifiuta = [this](int n) {
        m_giI = n;
        return n;
    };
    switch (campo) {
    case 1: {
        if (!gesMovim())
            return 0;
        if (t->text().trimmed().isEmpty())
            t->setText(QStringLiteral("0"));
        const int codice = t->text().trimmed().toInt();
        if (codice < 1) {
            m_modo = 1;
            m_check1->setChecked(true);
            m_cmd[2]->show();
            // A new movement takes its own mandate and client, also in a
            // window opened on a movement (which locked them): the move on
            // from here, worked out while they were locked, goes to them.
            const bool bloccati = gesMovim() && !m_txt[2]->isEnabled();
            m_txt[2]->setEnabled(true);
            m_txt[3]->setEnabled(true);
            if (bloccati)
                spostaFuoco(2);
            return 0;
        }
        const auto r = LeggiMovimento(percorsi().gsTabMovimenti, codice);
        if (!r)
            return rifiuta(1);
        m_modo = 2;
        CaricaMovimento(&*r);
        t->setEnabled(false);
        return 0;
    }
    case 2: {
        Sessione& se = sessione();
        se.gsMandato.clear();
        if (t->text().trimmed().isEmpty())
            return 0;
        const int clientePrima = se.glCliCodice;
        const RiempimentoLista r = m_pick->cointestatariMandato(t->text(), clientePrima);
        if (!r.ok || r.mandati == 0)
            return rifiuta(2);
        se.gsMandato = r.primoMandato;
        if (r.mandati > 1) {
            // The mandates to pick from are shown without the focus: keys
            // typed on (the box may have moved on by itself, full) go to the
            // box that has it, never into the list; the user moves into the
            // list with the Down arrow or a click. Shown once the focus has
            // settled, as entering a box hides the list.
            QTimer::singleShot(0, this, [this] {
                if (m_lista->count() > 0 && !m_pick->attiva())
                    m_pick->mostraSenzaFuoco();
            });
            return 0;
        }
        // One mandate: its full code, never the prefix typed.
        t->setText(r.primoMandato.trimmed());
        if (gesMovim()) {
            applicaCliente(r, clientePrima);
            m_lbCcli->setText(QString::number(se.glCliCodice));
            ProdottoMandato();
            spostaFuoco(m_txt[4]->isEnabled() ? 4 : 3);
        } else {
            const RigaListaMovimento& l = r.righe.first();
            se.glCliCodice = l.cliente;
            se.gCliente.CliRagsoc = l.nome;
            m_txt[3]->setText(l.nome);
            m_lbCcli->setText(QString::number(l.cliente));
            ProdottoMandato();
            m_campoCorrente = 3;
            CampoSuccessivo();
            spostaFuoco(m_campoCorrente);
        }
        return 0;
    }
    case 3: {
        Sessione& se = sessione();
        if (!gesMovim() || numeroIniziale(m_lbCcli->text()) != 0)
            return 0;
        se.glCliCodice = 0;
        if (t->text().trimmed().isEmpty())
            return 0;
        const RiempimentoLista r = m_pick->mandatiCliente(t->text(), m_txt[2]->text(), se.gsMandato);
        if (!r.ok)
            return rifiuta(3);
        if (!m_txt[2]->text().trimmed().isEmpty() && r.righe.size() != 1)
            return rifiuta(3);
        if (r.righe.isEmpty())
            return 0;
        const RigaListaMovimento& l = r.righe.first();
        se.gsMandato = l.mandato.trimmed();
        se.glCliCodice = l.cliente;
        se.gCliente.CliRagsoc = l.nome;
        t->setText(l.nome);
        m_lbCcli->setText(QString::number(l.cliente));
        return 0;
    }
    case 4: {
        if (t->text().trimmed().isEmpty())
            return 0;
        t->setText(ZeriSinistra(t->text(), 4));
        if (!LeggiProdottoMovimento(t->text(), imp.gsCodEuro))
            return rifiuta(4);
        leggiProdotto(t->text());
        leggiTipoCategoria();
        return 0;
    }
    case 5: {
        if (t->text().trimmed().isEmpty())
            return gesMovim() ? 0 : rifiuta(5);
        t->setText(ZeriSinistra(t->text(), 3));
        statoCore().gsNomeTabella = QStringLiteral("TabCausali");
        const auto c = CercaCodiceTabella(t->text().trimmed(), 1);
        if (!c) {
            ChiudiTabella();
            return rifiuta(5);
        }
        m_cauDes->setText(c->descrizione);
        m_segnoCausale = grsTabella().text(QStringLiteral("Segno"));
        ChiudiTabella();
        return 0;
    }
    case 6: {
        if (t->text().trimmed().isEmpty()) {
            m_modDes->clear();
            return 0;
        }
        t->setText(ZeriSinistra(t->text(), 2));
        statoCore().gsNomeTabella = QStringLiteral("TabModalita");
        const auto m = CercaCodiceTabella(t->text().trimmed(), 1);
        ChiudiTabella();
        if (!m)
            return rifiuta(6);
        m_modDes->setText(m->descrizione);
        return 0;
    }
    case 7:
    case 8: {
        const int n = numeroIniziale(t->text());
        const int massimo = campo == 7 ? 31 : 12;
        return n >= 1 && n <= massimo ? 0 : rifiuta(campo);
    }
    case 9: {
        // The window applies to the date of the boxes, today when they do
        // not form one (the save refuses that).
        const int giorno = int(dayNumber(QDate::fromString(testoData(), QStringLiteral("dd/MM/yyyy"))));
        const bool polizza = prodottoVitaRivOBancaRete(m_txt[4]->text());
        switch (VerificaDataMovimento(giorno, oggiGiorno(), polizza ? m_giorni.polizze : m_giorni.fondi)) {
        case FinestraData::Errata:
            return rifiuta(9);
        case FinestraData::Futura:
            spostaFuoco(MsgBox(QStringLiteral("DATA OLTRE L'ODIERNA: CONFERMI?"), vbYesNo + vbQuestion,
                               titolo() + QStringLiteral(" -DATA FUTURA")) == vbYes ? 10 : 7);
            return 0;
        case FinestraData::Vecchia:
            spostaFuoco(MsgBox(QStringLiteral("DATA DI OLTRE 6 MESI: CONFERMI?"), vbYesNo + vbQuestion,
                               titolo() + QStringLiteral(" -DATA VECCHIA")) == vbYes ? 10 : 7);
            return 0;
        case FinestraData::Valida:
            return 0;
        }
        return 0;
    }
    case 10: {
        if (t->text().trimmed().isEmpty())
            t->setText(imp.gsCodEuro);
        const QString moneta = t->text().trimmed();
        const int giorno = int(dayNumber(QDate::fromString(testoData(), QStringLiteral("dd/MM/yyyy"))));
        double cambio = 1;
        bool trovato = true;
        if (moneta != imp.gsCodEuro) {
            const Cambio c = CambioAllaData(moneta, double(giorno));
            cambio = c.valore;
            // A currency nobody knows, or one with no rate up to the day,
            // would be stored at the rate 1 the look-up falls back to.
            trovato = MonetaConosciuta(moneta, imp.gsCodEuro, imp.gsCodLire)
                      && (moneta == imp.gsCodLire || c.data != 99999);
        }
        if (gesMovim())
            m_lbCmb->setText(testoNumero(cambio));
        else
            m_lbCmb->setText(QStringLiteral("( ") + testoNumero(cambio) + QStringLiteral(" )"));
        return cambio == 0 || !trovato ? rifiuta(10) : 0;
    }
    case 11:
        return t->text().trimmed().isEmpty() || illeggibile(t) ? rifiuta(11) : 0;
    case 12:
    case 13:
    case 15:
    case 16:
    case 17:
        return illeggibile(t) ? rifiuta(campo) : 0;
    case 14: {
        if (t->text().trimmed().isEmpty()) {
            t->setText(imp.gsCodEuro);
            m_txt[15]->setText(QStringLiteral("1"));
            return 0;
        }
        if (!MonetaConosciuta(t->text(), imp.gsCodEuro, gesMovim() ? QString() : imp.gsCodLire))
            return rifiuta(14);
        if (!m_txt[15]->text().trimmed().isEmpty() && t->text().trimmed() == statoFinestre().gsTestoAttivo)
            return 0;
        const double r = cambioDataMovimento(t->text(), false);
        m_txt[15]->setText(r > 0 ? formatNumber(r, QStringLiteral("#0.000000")) : QStringLiteral("1"));
        return 0;
    }
    default:
        return 0;
    }
}

void EditorMovimento::applicaCliente(const RiempimentoLista& r, int clientePrima)
{
    // One mandate found with no client in hand decides the client; otherwise
    // the client in hand stays.
    Sessione& se = sessione();
    if (!r.ok || !r.clienteDeciso) {
        se.glCliCodice = clientePrima;
        return;
    }
    se.glCliCodice = r.cliente;
    se.gCliente.CliRagsoc = r.nomeCliente;
    m_txt[3]->setText(r.nomeCliente.trimmed());
    m_lbCcli->setText(QString::number(r.cliente));
    ProdottoMandato();
}

void EditorMovimento::lineaScelta(const SceltaLista& l)
{
    Sessione& se = sessione();
    m_occupato = true;
    se.gsMandato = gesMovim() ? l.mandato.trimmed() : l.mandato;
    se.glCliCodice = l.cliente;
    se.gCliente.CliRagsoc = l.nome;
    m_txt[2]->setText(l.mandato.trimmed());
    m_txt[3]->setText(l.nome);
    m_lbCcli->setText(QString::number(l.cliente));
    ProdottoMandato();
    if (!gesMovim())
        m_occupato = false;
    // Enter goes on past the client; a double click lands on the causal
    // (GesMovim) or back on the field in hand.
    if (m_sceltaDaTastiera) {
        m_campoCorrente = 3;
        CampoSuccessivo();
    } else if (gesMovim()) {
        m_campoCorrente = 5;
    }
    daiFuoco(m_campoCorrente);
}

void EditorMovimento::ProdottoMandato()
{
    QLineEdit* prodotto = m_txt[4];
    prodotto->setText(QStringLiteral(" "));
    prodotto->setEnabled(true);
    const auto m = LeggiMandatoMovimento(m_txt[2]->text());
    if (!m)
        return;
    prodotto->setText(m->prodotto.isEmpty() ? QStringLiteral(" ") : m->prodotto);
    if (!prodotto->text().trimmed().isEmpty())
        prodotto->setEnabled(false);
    if (LeggiProdottoMovimento(prodotto->text(), impostazioni().gsCodEuro)) {
        leggiProdotto(prodotto->text());
        leggiTipoCategoria();
        if (gesMovim())
            CalcolaQuote();
    }
}

void EditorMovimento::spostaFuoco(int campo)
{
    if (campo >= 1 && campo <= kUltimoCampo)
        spostaFuoco(m_txt[size_t(campo)]);
}

void EditorMovimento::spostaFuoco(QLineEdit* casella)
{
    // After the focus change in progress: the box left on the way is not
    // checked, the box reached is entered as usual.
    QTimer::singleShot(0, this, [this, casella] {
        QWidget* ora = focusWidget();
        m_salta = indiceCampo(ora) >= 1 && ora != casella;
        if (casella->isEnabled())
            casella->setFocus(Qt::OtherFocusReason);
        if (!casella->hasFocus())
            m_salta = false;
    });
}

void EditorMovimento::rifiutaCasella(int errore, QLineEdit* casella)
{
    // As for a numbered box: the box reached meanwhile is not entered, the
    // focus goes back.
    m_salta = true;
    ErroreMovimento(errore);
    spostaFuoco(casella);
}

bool EditorMovimento::cifreLeggibili()
{
    // In the order the boxes are met.
    const std::pair<int, QLineEdit*> caselle[] = {
        {11, m_txt[11]},           {12, m_txt[12]},           {13, m_txt[13]}, {15, m_txt[15]},
        {kErroreValore, m_valQuote}, {kErroreQuote, m_numQuote}, {16, m_txt[16]}, {17, m_txt[17]},
    };
    for (const auto& [errore, casella] : caselle) {
        if (!illeggibile(casella))
            continue;
        ErroreMovimento(errore);
        if (casella->isEnabled())
            casella->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

void EditorMovimento::ErroreMovimento(int errore)
{
    static const QHash<int, QString> testi{
        {1, QStringLiteral("MOVIMENTO INESISTENTE")},
        {2, QStringLiteral("MANDATO INESISTENTE!\nCrearlo con la 'Gestione Mandati'")},
        {3, QStringLiteral("CLIENTE NON ABBINATO AL MANDATO")},
        {4, QStringLiteral("PRODOTTO NON CODIFICATO")},
        {5, QStringLiteral("CAUSALE NON CODIFICATA")},
        {6, QStringLiteral("MODALITA' NON CODIFICATA")},
        {7, QStringLiteral("GIORNO ERRATO")},
        {8, QStringLiteral("MESE ERRATO")},
        {9, QStringLiteral("DATA MOVIMENTO ERRATA")},
        {10, QStringLiteral("MONETA DELL'IMPORTO ERRATA O SENZA CAMBIO")},
        {11, QStringLiteral("IMPORTO ERRATO O NON INDICATO")},
        {14, QStringLiteral("MONETA DELL'INDICE ERRATA O SENZA CAMBIO")},
        // The save's own refusals of a text that is no number.
        {12, QStringLiteral("SPESE ERRATE")},
        {13, QStringLiteral("COMMISSIONI ERRATE")},
        {16, QStringLiteral("PERCENTUALE ERRATA")},
        {17, QStringLiteral("PERCENTUALE ERRATA")},
        // A text no reading of numbers fits, in the rate, the unit value
        // and the units.
        {15, QStringLiteral("CAMBIO ERRATO")},
        {kErroreValore, QStringLiteral("INDICE ERRATO")},
        {kErroreQuote, QStringLiteral("NUMERO QUOTE ERRATO")},
    };
    MsgBox(testi.value(errore), vbOKOnly + vbCritical,
           titolo() + QStringLiteral(" -ERRORE N. ") + QString::number(errore));
    m_giI = errore == 9 ? 7 : errore;
}

// ---- Events ---------------------------------------------------------------------------

int EditorMovimento::indiceCampo(const QObject* o) const
{
    for (int i = 0; i <= kUltimoCampo; ++i)
        if (m_txt[size_t(i)] == o)
            return i;
    return -1;
}

bool EditorMovimento::evidenziato(int campo) const
{
    if (campo < 0 || campo > kUltimoCampo)
        return false;
    return m_txt[size_t(campo)]->palette().color(QPalette::Base)
           == ColoreDaNumero(impostazioni().glColoreEvidenza);
}

void EditorMovimento::entrato(int campo)
{
    if (gesMovim()) {
        m_occupato = false;
        m_pick->nascondi();
    }
    if (m_salta)
        return;
    statoFinestre().gfCampoGestito = false;
    m_giI = 0;
    m_campoCorrente = campo;
    m_dataEntrata = testoData();
    m_prodottoEntrata = m_txt[4]->text().trimmed();
    SelezionaTestoCampo(m_txt[size_t(campo)]);
}

void EditorMovimento::uscito(int campo)
{
    if (m_salta) {
        m_salta = false;
        return;
    }
    if (m_pick->attiva() || m_giI >= 1 || statoFinestre().gfCampoGestito)
        return;
    // A click into the pick list on show moves the focus before the list
    // knows it is in use: going into it is no leaving of the box either.
    if (QApplication::focusWidget() == m_lista && m_lista->isVisible())
        return;
    m_occupato = true;
    int esito = 0;
    try {
        esito = ControllaCampoMovimento(campo);
    } catch (const ErroreDati& e) {
        m_occupato = false;
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
        return;
    }
    m_occupato = false;
    if (esito >= 1) {
        // The box reached meanwhile is not entered; the focus goes back.
        m_salta = true;
        ErroreMovimento(esito);
        spostaFuoco(m_giI);
        return;
    }
    QLineEdit* t = m_txt[size_t(campo)];
    const bool cambiato = t->text().trimmed() != statoFinestre().gsTestoAttivo;
    const bool ricalcola = campo == 4 || (gesMovim() ? campo >= 7 : campo > 7);
    if (cambiato && ricalcola)
        CalcolaQuote();
    if (campo >= 11 && campo <= 13) {
        // Shown in the amount's format, the figure behind the box as typed
        // (or as stored), however the text rounds it.
        m_occupato = true;
        const double v = CifraMostrata(t).value_or(ValoreDaTesto(t->text()));
        MostraCifra(t, v, FormattaNumeroGrande(m_txt[10]->text(), v, QStringLiteral("0")));
        m_occupato = false;
    }
}

bool EditorMovimento::eventFilter(QObject* o, QEvent* e)
{
    const int campo = indiceCampo(o);
    switch (e->type()) {
    case QEvent::FocusIn: {
        // Coming back from another window is no entry into the box; the
        // first focus of the window is.
        const bool vero = CambioFuocoVero(o, e);
        const bool primo = std::exchange(m_primoFuoco, false);
        if (!primo && !vero)
            break;
        if (campo >= 1)
            entrato(campo);
        else if (o == m_numQuote || o == m_valQuote) {
            if (gesMovim())
                m_pick->nascondi();
            if (!m_salta) {
                statoFinestre().gfCampoGestito = false;
                m_giI = 0;
                SelezionaTestoCampo(static_cast<QLineEdit*>(o));
            }
        } else if (o == m_check1) {
            sfondo(m_check1, kBluScuro);
        }
        break;
    }
    case QEvent::FocusOut: {
        // Another window, a popup or the menus (Alt) taking the focus is no
        // leaving of the box.
        if (!CambioFuocoVero(o, e))
            break;
        if (campo >= 1)
            uscito(campo);
        else if (o == m_valQuote) {
            // A unit value the user did not change changes nothing.
            if (m_salta)
                m_salta = false;
            else if (illeggibile(m_valQuote))
                rifiutaCasella(kErroreValore, m_valQuote);
            else if (!CifraMostrata(m_valQuote))
                CalcolaQuote();
        } else if (o == m_numQuote) {
            if (illeggibile(m_numQuote)) {
                rifiutaCasella(kErroreQuote, m_numQuote);
                break;
            }
            m_occupato = true;
            // Units the box shows as the program wrote them stay the units
            // computed; a typed text is read as typed.
            if (const std::optional<double> q = CifraMostrata(m_numQuote)) {
                m_quote = *q;
            } else {
                if (m_numQuote->text().trimmed().isEmpty())
                    m_numQuote->setText(QStringLiteral("0"));
                m_quote = ValoreDaTesto(m_numQuote->text());
            }
            m_occupato = false;
        } else if (o == m_check1) {
            sfondo(m_check1, kGrigio);
        }
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (campo >= 1) {
            RicercaCampoMovimento();
            return true;
        }
        if (o == m_valQuote && !gesMovim()) {
            sessione().gyChiamante = 10;
            if (hooksMovimenti().gesIndici)
                hooksMovimenti().gesIndici(this, 10);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        for (int i = 0; i < int(m_cmd.size()); ++i) {
            if (o != m_cmd[size_t(i)] || !m_cmd[size_t(i)])
                continue;
            // Pressing these buttons leaves the field without its check.
            const bool salta = gesMovim() ? i != 0 : i == 0;
            if (salta && m_cmd[size_t(i)]->focusPolicy() != Qt::NoFocus && indiceCampo(focusWidget()) >= 1)
                m_salta = true;
        }
        break;
    case QEvent::KeyPress:
        if (tastoFinestra(static_cast<QWidget*>(o), static_cast<QKeyEvent*>(e)))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

bool EditorMovimento::tastoFinestra(QWidget* w, QKeyEvent* ke)
{
    if (m_pick->attiva()) {
        // While the pick list is in use every key is the list's; Enter
        // takes the highlighted line and goes on past the client.
        if (w == m_lista && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            m_sceltaDaTastiera = true;
            m_pick->scegli();
            m_sceltaDaTastiera = false;
            return true;
        }
        if (w == m_lista && (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)) {
            // Tab out of the list takes nothing and goes back to the box in
            // hand, not round the window to the movement code.
            daiFuoco(m_campoCorrente);
            return true;
        }
        return false;
    }
    const bool campoTesto = indiceCampo(w) >= 0 || w == m_numQuote || w == m_valQuote || w == m_check1;
    if (!campoTesto)
        return false;
    const int tasto = ke->key();
    const bool ctrl = ke->modifiers() & Qt::ControlModifier;
    if (ctrl && tasto == Qt::Key_R) {
        QLineEdit* t = m_txt[size_t(m_campoCorrente)];
        t->setText(statoFinestre().gsTestoAttivo);
        SelezionaTestoCampo(t);
        return true;
    }
    if (tasto == Qt::Key_F4) {
        RicercaCampoMovimento();
        return true;
    }
    if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
        if (m_campoCorrente == kUltimoCampo) {
            InviaTab(w);
            return true;
        }
        CampoSuccessivo();
        daiFuoco(m_campoCorrente);
        return true;
    }
    if (tasto == Qt::Key_Down && m_lista->isVisible() && m_lista->count() > 0) {
        // Into the pick list on show.
        m_pick->mostra();
        return true;
    }
    if (tasto == Qt::Key_Down || tasto == Qt::Key_Up) {
        if (tasto == Qt::Key_Down)
            CampoSuccessivo();
        else
            CampoPrecedente();
        daiFuoco(m_campoCorrente);
        return true;
    }
    // The keystroke filter of the current field (the value boxes filter
    // decimal numbers of their own).
    auto* le = qobject_cast<QLineEdit*>(w);
    if (!le)
        return false;
    const int codice = CodiceCarattere(ke);
    if (codice <= 0 || (ctrl && codice < 32))
        return false;
    int filtrato = codice;
    const int filtro = (w == m_numQuote || w == m_valQuote) ? 2 : m_filtri[size_t(m_campoCorrente)];
    if (filtro == 1)
        SoloCifre(filtrato);
    else if (filtro == 2)
        SoloNumeroDecimale(filtrato, kSeparatoreDecimale, DaTastierino(ke));
    else
        ConvertiMaiuscolo(filtrato);
    if (filtrato == 0)
        return true;
    if (filtrato != codice) {
        le->insert(QString(QChar(filtrato)));
        return true;
    }
    return false;
}

bool EditorMovimento::puoFuoco(int campo) const
{
    const QLineEdit* t = m_txt[size_t(campo)];
    if (!t->isEnabled())
        return false;
    // GesMovim also skips hidden boxes; AggMovCl tests the enabled state only.
    return !gesMovim() || t->isVisibleTo(this);
}

void EditorMovimento::CampoSuccessivo()
{
    int campo = m_campoCorrente;
    for (int giri = 0; giri < kUltimoCampo; ++giri) {
        campo = campo >= kUltimoCampo ? 1 : campo + 1;
        if (puoFuoco(campo)) {
            m_campoCorrente = campo;
            return;
        }
    }
    // No box can take the focus: the current field stays.
}

void EditorMovimento::CampoPrecedente()
{
    int campo = m_campoCorrente;
    for (int giri = 0; giri < kUltimoCampo; ++giri) {
        campo = campo <= 1 ? kUltimoCampo : campo - 1;
        if (puoFuoco(campo)) {
            m_campoCorrente = campo;
            return;
        }
    }
}

void EditorMovimento::daiFuoco(int campo)
{
    if (campo >= 1 && campo <= kUltimoCampo && m_txt[size_t(campo)]->isEnabled())
        m_txt[size_t(campo)]->setFocus(Qt::OtherFocusReason);
}

// ---- Lookups ------------------------------------------------------------------------

void EditorMovimento::RicercaCampoMovimento()
{
    const int campo = m_campoCorrente;
    if (!evidenziato(campo))
        return;
    const QString dataTesto = testoData();
    const int giorno = int(dayNumber(QDate::fromString(dataTesto, QStringLiteral("dd/MM/yyyy"))));
    StatoCore& sc = statoCore();
    statoFinestre().gfCampoGestito = true;
    m_occupato = true;
    sc.gsCodiceScelto = m_txt[size_t(campo)]->text().trimmed();
    sc.gsDescrizioneScelta.clear();
    bool ritorno = false;
    HooksMovimenti& h = hooksMovimenti();
    switch (campo) {
    case 1:
        if (gesMovim()) {
            // The search clears the session's client and mandate: put them
            // back when nothing comes of it.
            const int cliente = sessione().glCliCodice;
            const QString mandato = sessione().gsMandato;
            const long scelto = ricercaMovimento()(this);
            if (scelto >= 1) {
                m_txt[1]->setText(QString::number(scelto));
                m_occupato = false;
                const int esito = ControllaCampoMovimento(1);
                if (esito >= 1) {
                    m_salta = true;
                    ErroreMovimento(esito);
                    m_salta = false;
                }
                daiFuoco(m_giI >= 1 ? m_giI : 2);
            } else {
                sessione().glCliCodice = cliente;
                sessione().gsMandato = mandato;
            }
        }
        break;
    case 2: {
        const int clientePrima = sessione().glCliCodice;
        const RiempimentoLista r = m_pick->cointestatariMandato(m_txt[2]->text(), clientePrima);
        if (r.ok && r.mandati == 1)
            sessione().gsMandato = r.primoMandato;
        applicaCliente(r, clientePrima);
        if (r.ok && r.mandati >= 1)
            m_pick->mostra();
        break;
    }
    case 3:
        if (gesMovim()) {
            const RiempimentoLista r =
                m_pick->mandatiCliente(m_txt[3]->text(), m_txt[2]->text(), sessione().gsMandato);
            if (r.ok && r.mandati >= 1)
                m_pick->mostra();
        }
        break;
    case 4:
        RicercaProdotto(this, m_txt[4]->text(), 0, 0);
        ritorno = true;
        break;
    case 5:
        sc.gsCodiceScelto.clear();
        sc.gsDescrizioneScelta.clear();
        if (h.gesCaus)
            h.gesCaus(this);
        ritorno = true;
        if (!gesMovim() && !sc.gsCodiceScelto.trimmed().isEmpty())
            m_cauDes->setText(sc.gsDescrizioneScelta);
        break;
    case 6:
        sc.gsCodiceScelto.clear();
        sc.gsDescrizioneScelta.clear();
        sc.gsNomeTabella = QStringLiteral("TabModalita");
        if (h.gesTabel)
            h.gesTabel(this);
        ritorno = true;
        break;
    case 10:
    case 14:
        sc.gsCodiceScelto.clear();
        if (h.gesCambi)
            h.gesCambi(this, 3, giorno);
        ritorno = true;
        break;
    case 15: {
        const double cambio = CambioAllaData(m_txt[14]->text().trimmed(), double(giorno)).valore;
        if (cambio > 0) {
            const QString testo = formatNumber(cambio, QStringLiteral("#0.000000"));
            m_txt[15]->setText(testo);
            const QString primo = formatNumber(ValoreDaTesto(statoFinestre().gsTestoAttivo),
                                               QStringLiteral("#0.000000"));
            if (testo != primo)
                CalcolaQuote();
            SelezionaTestoCampo(m_txt[15]);
        }
        break;
    }
    default:
        break;
    }
    if (ritorno && !sc.gsCodiceScelto.trimmed().isEmpty())
        m_txt[size_t(campo)]->setText(sc.gsCodiceScelto);
    m_occupato = false;
    statoFinestre().gfCampoGestito = gesMovim();
}

// ---- Calendar and buttons -----------------------------------------------------------

void EditorMovimento::cmdDataClick()
{
    const QString entrata = testoData();
    sessione().gdtData = dayNumber(QDate::fromString(entrata, QStringLiteral("dd/MM/yyyy")));
    sessione().giPeriodo = -99;
    calendario()(this);
    const double scelto = sessione().gdtData;
    if (scelto > 0) {
        m_occupato = true;
        m_txt[7]->setText(GiornoDueCifre(scelto));
        m_txt[8]->setText(MeseDueCifre(scelto));
        m_txt[9]->setText(AnnoQuattroCifre(scelto));
        m_occupato = false;
    }
    if (testoData() != entrata) {
        m_dataEntrata = entrata;
        CalcolaQuote();
    }
}

void EditorMovimento::azionePulsante(int indice)
{
    if (gesMovim())
        m_txt[1]->setEnabled(true);
    statoFinestre().gfCampoGestito = true;
    try {
        if (gesMovim()) {
            switch (indice) {
            case 0:
                confermaGesMovim();
                break;
            case 1:   // &USCITA
                reject();
                break;
            case 2:   // &ANNULLA
                PulisciMovimento();
                daiFuoco(1);
                break;
            case 3:
                eliminaGesMovim();
                break;
            default:
                break;
            }
            return;
        }
        std::optional<int> giorno;
        if (indice == 1 || indice == 2) {
            giorno = controlliSalvataggio();
            if (!giorno)
                return;
        }
        bool numerico = false;
        const int codice = m_txt[1]->text().trimmed().toInt(&numerico);
        sessione().glMovimento = numerico ? codice : 0;
        switch (indice) {
        case 0:   // &USCITA
            reject();
            break;
        case 1:
            salvaSimulato(*giorno);
            break;
        case 2:
            confermaReale(*giorno);
            break;
        case 3:
            eliminaSimulato();
            break;
        case 4:
            eliminaReale();
            break;
        default:
            break;
        }
    } catch (const ErroreDati& e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
    }
}

std::optional<int> EditorMovimento::controlliSalvataggio()
{
    static const char* const mancanti[] = {"INDICARE IL MANDATO ", "INDICARE IL CLIENTE", "INDICARE IL PRODOTTO",
                                           "INDICARE LA CAUSALE"};
    for (int i = 2; i <= 5; ++i) {
        if (m_txt[size_t(i)]->text().trimmed().isEmpty()) {
            MsgBox(QString::fromLatin1(mancanti[i - 2]), vbOKOnly + vbExclamation,
                   titolo() + QStringLiteral(" -DATI ASSENTI"));
            daiFuoco(i);
            return std::nullopt;
        }
    }
    const auto dataMov = DataDaCampi(m_txt[7]->text(), m_txt[8]->text(), m_txt[9]->text());
    if (!dataMov) {
        MsgBox(QStringLiteral("DATA MOVIMENTO ERRATA"), vbOKOnly + vbExclamation,
               titolo() + QStringLiteral(" -DATI ERRATI"));
        daiFuoco(7);
        return std::nullopt;
    }
    const int giorno = int(dayNumber(*dataMov));
    // The date window holds at the save too: the day or the month may have
    // been changed after the year was checked.
    const bool polizza = prodottoVitaRivOBancaRete(m_txt[4]->text());
    if (VerificaDataMovimento(giorno, oggiGiorno(), polizza ? m_giorni.polizze : m_giorni.fondi)
        == FinestraData::Errata) {
        ErroreMovimento(9);
        daiFuoco(7);
        return std::nullopt;
    }
    if (!cifreLeggibili())
        return std::nullopt;
    return giorno;
}

std::optional<ColonneMovimento> EditorMovimento::colonne(int giorno)
{
    CampiMovimento c;
    c.mandato = m_txt[2]->text();
    c.causale = m_txt[5]->text();
    c.data = giorno;
    c.quote = m_quote;
    c.monetaImporto = m_txt[10]->text();
    // A box the user did not change gives its stored figure to its last
    // digit; a changed one its text as typed.
    c.importo = CifraCasella(m_txt[11]);
    c.spese = CifraCasella(m_txt[12]);
    c.commissioni = CifraCasella(m_txt[13]);
    c.monetaIndice = m_txt[14]->text();
    c.valoreQuota = CifraCasella(m_valQuote);
    c.cambioIndice = CifraCasella(m_txt[15]);
    c.perc1 = CifraCasella(m_txt[16]);
    c.perc2 = CifraCasella(m_txt[17]);
    c.quoteFisse = m_tipoCategoria == QLatin1String("S");
    const ColonneCalcolate r = CalcolaColonne(c);
    if (!r.colonne) {
        ErroreMovimento(r.campoErrato);
        daiFuoco(r.campoErrato);
    }
    return r.colonne;
}

bool EditorMovimento::domandaDuplicato(int giorno, int codice)
{
    if (!prodottoVitaRiv(m_txt[4]->text())
        || !MovimentoGiaEsistente(m_txt[2]->text(), giorno, codice))
        return true;
    if (MsgBox(QStringLiteral("MOVIMENTO GIA' ESISTENTE\nCONFERMI L'INSERIMENTO"), vbYesNo + vbQuestion,
               titolo() + QStringLiteral(" -DATI ERRATI"))
        == vbYes)
        return true;
    daiFuoco(7);
    return false;
}

void EditorMovimento::domandaExtra(bool chiedi)
{
    if (!chiedi || m_check1->isChecked() || m_tipoCategoria == QLatin1String("S"))
        return;
    if (MsgBox(QStringLiteral("MOVIMENTO DA NON CANCELLARE\nIN CASO DI INTEGRAZIONE DATI?"), vbYesNo + vbQuestion,
               titolo() + QStringLiteral(" -MOVIMENTO EXTRA"))
        == vbYes)
        m_check1->setChecked(true);
}

bool EditorMovimento::mostraEsito(const Esito& e)
{
    if (e)
        return true;
    MsgBox(e.testo(), vbOKOnly + vbCritical, titolo() + QStringLiteral(" -ERRORE"));
    return false;
}

void EditorMovimento::confermaGesMovim()
{
    const std::optional<int> giorno = controlliSalvataggio();
    if (!giorno)
        return;
    const std::optional<ColonneMovimento> c = colonne(*giorno);
    if (!c)
        return;
    const int codice = m_txt[1]->text().trimmed().toInt();
    if (!domandaDuplicato(*giorno, codice))
        return;
    domandaExtra(true);
    SalvataggioGesMovim s;
    s.codice = codice;
    s.colonne = *c;
    s.prodotto = m_txt[4]->text();
    s.piano = m_txt[6]->text();
    s.extra = m_check1->isChecked();
    s.tipoCaricato = m_ltipo->isHidden() ? QStringLiteral(" ") : m_ltipo->text();
    s.cliente = sessione().glCliCodice;
    const EsitoScrittura r = SalvaGesMovim(s);
    if (!mostraEsito(r.esito))
        return;
    m_modo = r.nuovo ? 1 : 2;
    m_txt[1]->setText(QString::number(r.codice));
    if (m_apertoSuMovimento) {
        sessione().gyRicalcola = 1;
        accept();
        return;
    }
    if (r.nuovo)
        MsgBox(QStringLiteral("MOVIMENTO INSERITO COL CODICE ") + QString::number(r.codice), vbOKOnly, titolo());
    PulisciMovimento();
    daiFuoco(m_campoCorrente);
}

void EditorMovimento::eliminaGesMovim()
{
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO"), vbYesNo + vbQuestion,
               titolo() + QStringLiteral(" -ELIMINAZIONE"))
        != vbYes)
        return;
    const int codice = m_txt[1]->text().trimmed().toInt();
    if (!mostraEsito(cancella(codice, QString(), false)))
        return;
    if (m_apertoSuMovimento) {
        sessione().gyRicalcola = 1;
        accept();
        return;
    }
    PulisciMovimento();
    daiFuoco(m_campoCorrente);
}

Esito EditorMovimento::cancella(int codice, const QString& archivio, bool mandatoRifilato)
{
    const CancellazionePrevista p = PreparaCancellazione(codice);
    bool ancheMandato = false;
    if (p.trovato && p.ultimo) {
        const QString mandato = mandatoRifilato ? p.mandato.trimmed() : p.mandato;
        ancheMandato = MsgBox(QStringLiteral("NON CI SONO PIU' MOVIMENTI PER IL MANDATO\nCANCELLO ANCHE IL MANDATO  ")
                                  + mandato,
                              vbYesNo + vbQuestion, titolo() + QStringLiteral(" -ELIMINAZIONE"))
                       == vbYes;
    }
    return CancellaMovimento(codice, ancheMandato, archivio);
}

void EditorMovimento::confermaReale(int giorno)
{
    Sessione& se = sessione();
    const int codice = se.glMovimento;
    const bool reale = codice < kPrimoSimulato;
    if (MsgBox(reale ? QStringLiteral("CONFERMI IL MOVIMENTO REALE")
                     : QStringLiteral("CONFERMI IL MOVIMENTO REALE DAL SIMULATO"),
               vbYesNo + vbQuestion, titolo() + QStringLiteral(" -MOV. REALE"))
        != vbYes) {
        daiFuoco(5);
        return;
    }
    if (!RiprovaApertura([] { return ApriMovimenti(); })) {
        reject();
        return;
    }
    se.gyRicalcola = 1;
    const std::optional<ColonneMovimento> c = colonne(giorno);
    if (!c)
        return;
    const bool esistente = codice > 0 && LeggiMovimento(percorsi().gsTabMovimenti, codice).has_value();
    if (!esistente && !domandaDuplicato(giorno, codice))
        return;
    domandaExtra(m_tipoCaricato != QLatin1String("K"));
    SalvataggioReale s;
    s.codice = codice;
    s.colonne = *c;
    s.extra = m_check1->isChecked();
    s.tipoCaricato = m_tipoCaricato;
    s.cliente = se.glCliCodice;
    s.copia = reale && (prodottoVitaRivOBancaRete(se.gsProdotto) || giorno <= se.glDataA);
    s.archivio = se.gsTabMovLavoro;
    const EsitoScrittura r = SalvaReale(s);
    ChiudiMovimenti();
    if (!mostraEsito(r.esito))
        return;
    se.glMovimento = r.codice;
    m_txt[1]->setText(QString::number(r.codice));
    accept();
}

void EditorMovimento::eliminaReale()
{
    sessione().gyRicalcola = 1;
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO REALE"), vbYesNo + vbQuestion,
               titolo() + QStringLiteral(" -ELIMINAZIONE"))
        != vbYes)
        return;
    if (!RiprovaApertura([] { return ApriMovimenti(); })) {
        reject();
        return;
    }
    const Esito e = cancella(sessione().glMovimento, sessione().gsTabMovLavoro, true);
    ChiudiMovimenti();
    if (mostraEsito(e))
        accept();
}

void EditorMovimento::salvaSimulato(int giorno)
{
    sessione().gyRicalcola = 1;
    const std::optional<ColonneMovimento> c = colonne(giorno);
    if (!c)
        return;
    const EsitoScrittura r = SalvaSimulato(sessione().gsTabMovLavoro, sessione().glMovimento, *c);
    if (!mostraEsito(r.esito))
        return;
    sessione().glMovimento = r.codice;
    m_txt[1]->setText(QString::number(r.codice));
    accept();
}

void EditorMovimento::eliminaSimulato()
{
    sessione().gyRicalcola = 1;
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL MOVIMENTO SIMULATO"), vbYesNo + vbQuestion,
               titolo() + QStringLiteral(" -ELIMINAZIONE"))
        != vbYes)
        return;
    if (mostraEsito(CancellaSimulato(sessione().gsTabMovLavoro, sessione().glMovimento)))
        accept();
}

// ---- Openers --------------------------------------------------------------------------

void registraEditorMovimenti()
{
    MenuHooks& h = menuHooks();
    h.apriGesMovim = [](QWidget* opener) {
        GesMovim w(opener ? opener->window() : nullptr);
        w.exec();
    };
    h.apriAggMovCl = [](QWidget* opener) {
        AggMovCl w(opener ? opener->window() : nullptr);
        w.exec();
    };
}

} // namespace vestra
