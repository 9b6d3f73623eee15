// The movement editor's layout: its boxes, labels, buttons and pick list
// as each variant places them, and the keystroke filter of each box.
#include "movements/ui/EditorMovimento.h"
#include "movements/ui/EditorMovimentoComune.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/Impostazioni.h"
#include "core/Lookup.h"
#include "core/Sessione.h"
#include "core/lookups/Indici.h"
#include "core/ui/kit/Kit.h"
#include "movements/ScritturaMovimenti.h"
#include "movements/ui/ListeMovimento.h"
#include "platform/db/Database.h"
#include "platform/ui/CaselleCifra.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/Format.h"
#include "platform/util/SubRoutines.h"

namespace vestra {

using namespace editore;

namespace {

// Takes twips and converts the four values one by one to pixels. The position counts from the
// widget's own parent, so a button inside a panel is placed from the panel's corner, not the
// window's.
void posiziona(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}


} // namespace

// ---- Layout -----------------------------------------------------------------

void EditorMovimento::costruisci()
{
    // Builds the window for either variant with the same members: gesMovim() picks the positions,
    // the set of buttons and which boxes start enabled. The order of creation matters, since later
    // widgets stack above earlier ones and the blocks below use boxes already stored in m_txt.
    const bool ges = gesMovim();
    setObjectName(ges ? QStringLiteral("GesMovim") : QStringLiteral("AggMovCl"));
    setModal(true);
    // The children sit at absolute positions with no layout manager, so a window of another size
    // would not rearrange them. The right edge leaves a small margin: the frame ends at 60 + 7350
    // = 7410 of 7470 twips.
    setFixedSize(twipsToPx(7470), twipsToPx(ges ? 6120 : 6285));
    {
        // Grey window; the boxes keep their white, and a disabled box's text
        // stays readable on it.
        QPalette p = palette();
        p.setColor(QPalette::Window, ColoreDaNumero(kGrigio));
        p.setColor(QPalette::Disabled, QPalette::Text, QColor(90, 90, 90));
        setPalette(p);
        setAutoFillBackground(true);
        // Set on the window, this size is inherited by labels and buttons. The text boxes and the
        // pick list get a fixed-pitch font of their own further down.
        QFont etichette = font();
        etichette.setPointSizeF(8);
        setFont(etichette);
    }

    QFont fisso(QStringLiteral("Courier New"));
    // If Courier New is not installed, the hint steers Qt to another fixed-pitch font.
    fisso.setStyleHint(QFont::Monospace);
    fisso.setPointSizeF(9.75);
    QFont grassetto = fisso;
    grassetto.setBold(true);

    // Indexed by label number, the n of Label1(n), which is not the number of the box beside it:
    // caption 3, "Mandato", stands at box 2, and caption 7, "Commissioni", at box 13.
    const QStringList didascalie{QStringLiteral("Data"),       QStringLiteral("Cliente"),
                                 QStringLiteral("Prodotto"),   QStringLiteral("Mandato"),
                                 QStringLiteral("Causale"),    QStringLiteral("Modalità"),
                                 QStringLiteral("Importo"),    QStringLiteral("Commissioni"),
                                 QStringLiteral("Moneta"),     QStringLiteral("Descrizione"),
                                 QStringLiteral("Spese"),      QStringLiteral("Movimento"),
                                 QStringLiteral("Extra")};
    // Makes a label owned by the window and returns it, so that the few whose text or alignment is
    // handled later can be kept. Callers mostly pass a top 45 twips below that of the box, which
    // brings the caption level with the box's text.
    auto etichetta = [this](const QString& nome, const QString& testo, int left, int top, int width) {
        auto* l = new QLabel(testo, this);
        l->setObjectName(nome);
        posiziona(l, left, top, width, 285);
        return l;
    };

    // Boxes: left, top and width per variant; height 315 unless given.
    struct Box {
        // lunghezza is the highest number of characters the box accepts, not a measure in twips.
        int left, top, width, height, lunghezza;
    };
    // Tops of the rows that differ between the variants, named after the first box on the row. The
    // exception is r16: it is the row of the units box m_numQuote, while boxes 16 and 17 lie in
    // the frame at the bottom.
    const int r7 = ges ? 2910 : 2850, r10 = ges ? 3315 : 3240, r12 = ges ? 3690 : 3615,
              r14 = ges ? 4065 : 3990, r16 = ges ? 4440 : 4365;
    // Left edge of the right-hand column, shared by boxes 11 and 13 and by m_valQuote. Their
    // captions are placed back from it, so the column moves as one.
    const int dx = ges ? 4500 : 4410;
    // A row's position here is the box's number in m_txt, which the keystroke filters, the
    // look-ups, the Tab order and the field checks all use. Inserting or swapping rows would
    // change the meaning of those numbers, and the loop below needs a row for each number up to
    // kUltimoCampo.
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
        // Bold marks the figures: amount, fees, commissions and rate. The two percentages stay in
        // the plain font.
        t->setFont((i >= 11 && i <= 13) || i == 15 ? grassetto : fisso);
        if (i == 16 || i == 17)
            t->setAlignment(Qt::AlignRight);
        // Entering, leaving, double clicks and keys all reach the editor through this filter,
        // where indiceCampo turns the widget back into its number.
        t->installEventFilter(this);
        // textChanged also fires when the program sets the text, so the fee is worked out again
        // however a percentage changes. Moving on from a full box is held to the box with the
        // focus, and not while m_occupato says the program is writing; otherwise loading or
        // reformatting a value could shift the focus.
        connect(t, &QLineEdit::textChanged, this, [this, i] {
            if (i == 16 || i == 17)
                CalcolaFee();
            if (!m_occupato && m_txt[size_t(i)]->hasFocus())
                AvanzaCampoPieno(m_txt[size_t(i)]);
        });
        // The slot above looks the box up in m_txt when the signal arrives, so the box has to be
        // stored here before any text is put in it.
        m_txt[size_t(i)] = t;
    }
    // Box 0: GesMovim keeps a two-character box under the frame that takes
    // no part in the movement; AggMovCl has none. Never shown.
    m_txt[0]->hide();
    // Amount green, fees and commissions dark red.
    auto colore = [](QLineEdit* t, const QColor& c) {
        // Setting the role without a group covers the disabled state too, so these figures keep
        // their colour in a disabled box instead of the grey given to the window's palette above.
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
    // These four captions belong to the index rows and are kept in members, unlike the fixed
    // captions above. Label2 goes with m_valQuote and LbQuote with m_numQuote.
    m_lbIndice = etichetta(QStringLiteral("LbIndice"), QStringLiteral("Indice: mon."), 75, r14 + 45, 1000);
    m_lbCambio = etichetta(QStringLiteral("lbCambio"), QStringLiteral("cambio"), 1680, r14 + 45, 600);
    m_label2 = etichetta(QStringLiteral("Label2"), QStringLiteral("valore"), dx - 600, r14 + 45, 580);
    m_lbQuote = etichetta(QStringLiteral("LbQuote"), QStringLiteral("N. Quote"), 75, r16 + 45, 1000);
    auto* extra = etichetta(QStringLiteral("Label1(12)"), didascalie[12], ges ? 2130 : 5300,
                            ges ? 90 : 4470, 600);
    // The caption stands to the left of its check box, so its text is pushed to the right edge: in
    // GesMovim it ends at 2130 + 600 = 2730 and the check box starts at 2745.
    extra->setAlignment(Qt::AlignRight);

    // Makes a box for the text that goes with a code. It is disabled, so it takes neither focus
    // nor typing, and it needs no event filter and no number in m_txt.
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

    // The unit value and the units are not in m_txt: indiceCampo returns -1 for them, so
    // eventFilter and tastoFinestra recognise them by pointer. Entering them leaves
    // m_campoCorrente on the last numbered box, from which Enter and the arrows then move on.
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
        // Without the filter, leaving these boxes would neither check them nor work out the units,
        // and their keys would skip the decimal filter.
        q->installEventFilter(this);
    }
    // The figure boxes: how a typed figure is read (amounts keep the
    // thousands point; unit values, rates, units and the percentages, with
    // three decimals and more, want the comma), and a full one takes no more
    // keys. A rate and a unit value are above 0.
    for (int i : {11, 12, 13})
        CasellaCifra(m_txt[size_t(i)], {GenereCifra::Importo, SegnoCifra::Qualsiasi});
    CasellaCifra(m_txt[15], {GenereCifra::Decimali, SegnoCifra::Positiva});
    for (int i : {16, 17})
        CasellaCifra(m_txt[size_t(i)], {GenereCifra::Decimali, SegnoCifra::NonNegativa});
    CasellaCifra(m_valQuote, {GenereCifra::Decimali, SegnoCifra::Positiva});
    CasellaCifra(m_numQuote, {GenereCifra::Decimali, SegnoCifra::NonNegativa});
    // The unit value as the user last typed it: the box shows the user's
    // value as long as it holds that text.
    connect(m_valQuote, &QLineEdit::textEdited, this, [this](const QString& t) { m_valoreDigitato = t; });

    // Fills the gap between the currency box and the amount's caption: in GesMovim it is 4500 -
    // 1755 - 950 = 1795 wide and ends at 3550, before the caption at 3600.
    m_lbCmb = new QLabel(this);
    m_lbCmb->setObjectName(ges ? QStringLiteral("lbCmbMon") : QStringLiteral("lbCmb"));
    posiziona(m_lbCmb, 1755, r10 + 45, dx - 1755 - 950, 285);
    m_lbCcli = new QLabel(this);
    m_lbCcli->setObjectName(QStringLiteral("LbCcli"));
    posiziona(m_lbCcli, ges ? 135 : 75, ges ? 675 : 680, 900, 285);

    m_ltipo = new QLineEdit(this);
    m_ltipo->setObjectName(QStringLiteral("Ltipo"));
    m_ltipo->setReadOnly(true);
    // A read-only line edit can still take the focus by click or Tab. Refusing it keeps the user's
    // box in hand, with no leaving and no check.
    m_ltipo->setFocusPolicy(Qt::NoFocus);
    posiziona(m_ltipo, ges ? 3015 : 2745, 90, 255, 285);
    sfondo(m_ltipo, kVerdeChiaro);
    if (!ges)
        etichetta(QStringLiteral("LbTipo"), QStringLiteral("Tipo"), 2100, 90, 600);

    m_check1 = new QCheckBox(this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    posiziona(m_check1, ges ? 2745 : 5940, ges ? 90 : 4470, 255, 255);
    // The filter colours the check box while it has the focus and lets Enter and the arrows move
    // on from it as from a text box.
    m_check1->installEventFilter(this);

    m_cmdData = new QPushButton(QStringLiteral(">"), this);
    m_cmdData->setObjectName(QStringLiteral("cmdData"));
    posiziona(m_cmdData, 2385, r7, 315, 315);
    connect(m_cmdData, &QPushButton::clicked, this, &EditorMovimento::cmdDataClick);

    // Frame "Commissione UT" with the two percentages and the share.
    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameShape(QFrame::Box);
    // The same tops are written into the rows of boxes 16 and 17 in the table above and must
    // change together with them. In GesMovim the boxes lie at 5420 + 250 = 5670 and their labels
    // at 5420 + 295 = 5715, the usual 45 lower.
    const int topFrame = ges ? 5420 : 5580;
    posiziona(frame1, 60, topFrame, 7350, 660);
    // The percentage boxes are siblings of the frame, not its children, and were created before
    // it. Left on top, the frame would lie over them and take their clicks.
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
        // The index is the action number given to azionePulsante, not the place on screen. From
        // left to right the buttons are 0 confirm, 2 cancel, 3 delete and 1 exit.
        const int left[4] = {300, 5500, 2100, 3800};
        for (int i = 0; i < 4; ++i) {
            m_cmd[size_t(i)] = new QPushButton(testi[i], this);
            posiziona(m_cmd[size_t(i)], left[i], 4935, 1600, 420);
        }
    } else {
        // AggMovCl has a confirm and a delete in each of two panels: 2 and 4 for the real
        // movements, 1 and 3 for the simulated ones, with exit as 0 between them. The numbers
        // differ from GesMovim's, where 0 confirms, so a button number means nothing without the
        // variant.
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
        // GesMovim fills slots 0 to 3 and AggMovCl 0 to 4, so a slot may have no button.
        if (!m_cmd[size_t(i)])
            continue;
        m_cmd[size_t(i)]->setObjectName(QStringLiteral("CmdI(%1)").arg(i));
        // In a dialog, push buttons are auto-default and may be pressed by Enter. Here Enter moves
        // between boxes, and it must not confirm or delete a movement by the way.
        m_cmd[size_t(i)]->setAutoDefault(false);
        connect(m_cmd[size_t(i)], &QPushButton::clicked, this, [this, i] { azionePulsante(i); });
        // Lets eventFilter see the mouse press on a button, where it may set m_salta so that the
        // box in hand is left without its check.
        m_cmd[size_t(i)]->installEventFilter(this);
    }
    // The exit button takes no focus: leaving never checks the field in hand.
    m_cmd[ges ? 1 : 0]->setFocusPolicy(Qt::NoFocus);

    // Created after the boxes, the list stacks above them. It starts at 405 twips, below the code
    // and mandate boxes that end at 45 + 315 = 360, and covers the rows from the client down while
    // it is on show.
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setFont(fisso);
    posiziona(m_lista, ges ? 40 : 45, 405, 7380, 3000);
    m_pick = new ListaMovimento(m_lista, ges ? VarianteLista::GesMovim : VarianteLista::AggMovCl, this);
    // After the list's own filter, so that this one sees Enter first.
    m_lista->installEventFilter(this);
    connect(m_pick, &ListaMovimento::scelta, this, &EditorMovimento::lineaScelta);
    // With nothing to pick from, the focus returns to the last numbered box; daiFuoco does nothing
    // if that box is disabled.
    connect(m_pick, &ListaMovimento::vuota, this, [this] { daiFuoco(m_campoCorrente); });

    // Key fields (those with a lookup) are light yellow.
    const int evid = impostazioni().glColoreEvidenza;
    // The colour is also a switch: evidenziato compares a box's background with it, and
    // RicercaCampoMovimento gives up on a box that lacks it. Adding or dropping a number here
    // therefore turns F4 and the double click on or off for that box.
    const QList<int> chiave = ges ? QList<int>{1, 2, 3, 4, 5, 6, 10, 14, 15}
                                  : QList<int>{2, 5, 6, 10, 14, 15};
    for (int i : chiave)
        sfondo(m_txt[size_t(i)], evid);
    // Matches eventFilter, where a double click on the unit value opens the indices in AggMovCl
    // alone.
    if (!ges)
        sfondo(m_valQuote, evid);
    // The modality stays open in both: the mandate's, it takes the keys
    // typed in it (AggMovCl's real save writes it to the mandate).
    if (!ges)
        for (int i : {1, 2, 3, 4})
            m_txt[size_t(i)]->setEnabled(false);

    // Tab order as the field table gives it.
    QList<QWidget*> ordine;
    // This order serves Tab; Enter and the arrows go by box number through CampoSuccessivo and
    // CampoPrecedente. After box 15, Tab therefore goes to the unit value, while Enter looks for
    // box 16.
    for (int i = 1; i <= 15; ++i)
        ordine << m_txt[size_t(i)];
    ordine << m_valQuote << m_numQuote;
    if (ges)
        ordine << m_cmd[0] << m_cmd[2] << m_cmd[3] << m_cmd[1];
    else
        ordine << m_cmd[0];
    ordine << m_txt[16] << m_txt[17] << m_check1 << m_cmdData;
    // setTabOrder places the second widget right after the first, so the pairs have to be linked
    // from front to back to form one chain.
    for (int i = 0; i + 1 < ordine.size(); ++i)
        setTabOrder(ordine[i], ordine[i + 1]);
}

// Fills the codes tastoFinestra reads for the current box: 1 lets digits through, 2 a decimal
// number, and 0 turns letters to upper case. The general value goes in first and the exceptions
// over it, so the order of the loops matters; boxes 1, 7, 8 and 9, the code and the date, stay at
// digits.
void EditorMovimento::ImpostaFiltriCampi()
{
    for (int i = 1; i <= kUltimoCampo; ++i)
        m_filtri[size_t(i)] = 1;
    for (int i : {0, 2, 3, 4, 5, 6, 10, 14})
        m_filtri[size_t(i)] = 0;
    // The same numbered boxes that costruisci sets up with CasellaCifra; a new figure box has to
    // be added in both places. The unit value and the units are missing because tastoFinestra
    // gives them filter 2 directly.
    for (int i : {11, 12, 13, 15, 16, 17})
        m_filtri[size_t(i)] = 2;
}

} // namespace vestra
