// GesMand1: the controls and the panels. Every panel lays its controls out
// on a grid, so that captions and boxes keep their room whatever the font;
// the boxes the current-account and balance-only panels borrow move between
// the grids (GesMand1Tipi.cpp).
#include "mandates/ui/GesMand1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Impostazioni.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/Twips.h"

namespace vestra {

namespace {

// The parent given here takes ownership, as Qt does for child widgets, so nothing in these
// builders is deleted by hand. Left plus vertical centring keeps a caption level with its box when
// the grid row is taller than the text.
QLabel* etichetta(const QString& testo, QWidget* genitore)
{
    auto* l = new QLabel(testo, genitore);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// Auto-default is turned off because a push button in a dialog otherwise answers Enter when it has
// the focus, while here Enter is left to the window for moving from box to box. The object name is
// what findChild and style sheets can reach the button by.
QPushButton* pulsante(const QString& nome, const QString& testo, QWidget* genitore)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QFrame* pannello(const QString& nome, QWidget* genitore)
{
    auto* f = new QFrame(genitore);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

// Boxes whose amount, rate or count stands right-aligned.
bool allineatoADestra(int i)
{
    // The single numbers are the boxes outside the plan. In the plan each row takes five numbers
    // from 33 on, amount first and count second: 43 gives (43 - 33) % 5 = 0 and stands right, 45
    // gives 2 and 1 and stays left, being the day of the third row.
    switch (i) {
    case 8: case 9: case 13: case 14: case 15: case 19: case 20: case 24:
        return true;
    default:
        return i >= 33 && i <= 82 && ((i - 33) % 5 == 0 || (i - 34) % 5 == 0);
    }
}

} // namespace

// Fills the table of text kinds that nuovaRiga reads when it makes a box, so it has to run before
// the first box exists; a later change here does not touch boxes already made. The codes are 0 for
// capitals, 1 for digits, 2 for decimals and 9 for free text.
void GesMand1::ImpostaTipiCampo()
{
    // Digits are the starting kind for every number, and the loops below overwrite the exceptions:
    // this one must stay first. What is left at 1 is mostly date parts, codes and counts.
    for (int i = 1; i <= kCampi; ++i)
        TipoCampo[size_t(i)] = 1;
    for (int i : {1, 3, 4, 25, 27, 32, 83, 84})
        TipoCampo[size_t(i)] = 0;
    for (int i : {8, 13, 14, 15, 19, 20, 24})
        TipoCampo[size_t(i)] = 2;
    // The amount of each plan row: 33, 38 and so on up to 78. The other four boxes of a row stay
    // digits.
    for (int r = 0; r < 10; ++r)
        TipoCampo[size_t(33 + 5 * r)] = 2;
    for (int i : {29, 30, 31})
        TipoCampo[size_t(i)] = 9;
}

// Makes box number i, records it in m_txt and ties it to the window: the number is what the
// checks, the save and the date buttons know it by. The box is not put in any layout here; the
// caller does that, or leaves it for later. Each number must be made once, since a second call
// would replace the pointer.
QLineEdit* GesMand1::nuovaRiga(int i, int lunghezza, QWidget* genitore)
{
    auto* e = new QLineEdit(genitore);
    e->setObjectName(QStringLiteral("Txt(%1)").arg(i));
    m_txt[size_t(i)] = e;
    const int k = TipoCampo[size_t(i)];
    using Tipo = vestra::TipoCampo;
    // The enum is named through its namespace because the member array TipoCampo hides it inside
    // the class. Any code other than 0, 1 and 2, such as the 9 of boxes 29 to 31, ends as free
    // text.
    const Tipo tipo = k == 0 ? Tipo::Maiuscolo : k == 1 ? Tipo::Cifre : k == 2 ? Tipo::Decimale : Tipo::Testo;
    CampoEdit* c = kit::campo(e, tipo, lunghezza);
    CampoEdit::Opzioni o = c->opzioni();
    o.invioAvanza = false;   // Enter is the window's: it moves down the ring
    c->setOpzioni(o);
    // The number is captured by value, so each box reports its own i when it is entered or left,
    // long after this call has returned.
    connect(c, &CampoEdit::entrato, this, [this, i] { entrato(i); });
    connect(c, &CampoEdit::uscito, this, [this, i] { uscito(i); });
    e->installEventFilter(this);
    // Room for the longest text the box takes (capitals or digits), plus
    // a margin: never clipped.
    const QChar campione = k == 1 ? QLatin1Char('8') : QLatin1Char('N');
    // Capped at 40 characters, so the 99 of box 3 asks for the width of 40 and not for a window
    // wider than the screen; the text can still be as long as the limit given to kit::campo.
    const int caratteri = std::min(lunghezza, 40);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(caratteri, campione)) + 16);
    // From 26 characters on, a box may grow with the window and the computed width is only its
    // minimum. Shorter ones are pinned to it: box 4, with 12 characters, keeps its size, while box
    // 25, with 35, can stretch.
    e->setSizePolicy(lunghezza >= 26 ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (lunghezza < 26)
        e->setFixedWidth(e->minimumWidth());
    if (allineatoADestra(i))
        e->setAlignment(Qt::AlignRight);
    return e;
}

// Makes day, month and year as three consecutive numbers from primo, the order that cmdData_Click
// and the date checks count on. The button index must match the table in cmdData_Click: 0 goes
// with 5, 1 with 10, 2 with 16 and 3 with 21. With -1 there is no button and cmdData is left
// alone, as for the plan rows.
QWidget* GesMand1::nuovaData(int primo, int indicePulsante, QWidget* genitore)
{
    auto* w = new QWidget(genitore);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(nuovaRiga(primo, 2, w));
    h->addWidget(nuovaRiga(primo + 1, 2, w));
    h->addWidget(nuovaRiga(primo + 2, 4, w));
    if (indicePulsante >= 0) {
        cmdData[size_t(indicePulsante)] = pulsante(QStringLiteral("cmdData(%1)").arg(indicePulsante),
                                                   QStringLiteral(">"), w);
        cmdData[size_t(indicePulsante)]->setFixedWidth(cmdData[size_t(indicePulsante)]->fontMetrics()
                                                           .horizontalAdvance(QStringLiteral(">>")) + 16);
        h->addWidget(cmdData[size_t(indicePulsante)]);
    }
    h->addStretch(1);
    return w;
}

// Moves a control to a cell of another grid, which must already be installed on its panel, since
// the new parent is taken from it. The old parent's own layout gives the control up first, so that
// no cell there still refers to it.
void GesMand1::colloca(QWidget* w, QGridLayout* g, int riga, int colonna, int righe, int colonne)
{
    if (QWidget* vecchio = w->parentWidget())
        if (QLayout* l = vecchio->layout())
            l->removeWidget(w);
    w->setParent(g->parentWidget());
    g->addWidget(w, riga, colonna, righe, colonne, Qt::AlignLeft | Qt::AlignVCenter);
    // Changing the parent hides a widget in Qt, so without this a moved box would vanish. It also
    // brings back a control hidden on purpose: a caller that wants it hidden must hide it after
    // the move.
    w->show();
}

// Keeps the state in m_ricerca beside the colour, so that the two agree as long as changes go
// through here. The box must already be in m_txt.
void GesMand1::coloraRicerca(int i, bool evidenza)
{
    QWidget* w = m_txt[size_t(i)];
    m_ricerca[size_t(i)] = evidenza;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, evidenza ? ColoreDaNumero(impostazioni().glColoreEvidenza) : QColor(Qt::white));
    w->setPalette(p);
}

QWidget* GesMand1::costruisciTestata()
{
    auto* testata = new QWidget(this);
    auto* v = new QVBoxLayout(testata);
    v->setContentsMargins(0, 0, 0, 0);

    auto* r0 = new QHBoxLayout;
    r0->addWidget(etichetta(QStringLiteral("Mandato"), testata));
    lbMandato = new QLabel(testata);
    lbMandato->setObjectName(QStringLiteral("lbMandato"));
    lbMandato->setFrameShape(QFrame::Panel);
    lbMandato->setFrameShadow(QFrame::Sunken);
    r0->addWidget(lbMandato);
    r0->addSpacing(12);
    r0->addWidget(etichetta(QStringLiteral("Cliente"), testata));
    // Read-only and out of the focus order, yet not just for show: the confirm and the unlinking
    // read the client code back from this text as a number, so it must hold the bare code.
    TxtCodCli = new QLineEdit(testata);
    TxtCodCli->setObjectName(QStringLiteral("TxtCodCli"));
    TxtCodCli->setReadOnly(true);
    TxtCodCli->setFocusPolicy(Qt::NoFocus);
    TxtCodCli->setFixedWidth(TxtCodCli->fontMetrics().horizontalAdvance(QStringLiteral("88888888")) + 16);
    TxtCodCli->setAlignment(Qt::AlignRight);
    r0->addWidget(TxtCodCli);
    TxtNomeCli = new QLineEdit(testata);
    TxtNomeCli->setObjectName(QStringLiteral("TxtNomeCli"));
    TxtNomeCli->setReadOnly(true);
    TxtNomeCli->setFocusPolicy(Qt::NoFocus);
    TxtNomeCli->setMinimumWidth(TxtNomeCli->fontMetrics().horizontalAdvance(QString(35, QLatin1Char('N'))) + 16);
    r0->addWidget(TxtNomeCli, 1);
    v->addLayout(r0);

    auto* r1 = new QHBoxLayout;
    cmdProdotto = pulsante(QStringLiteral("cmdProdotto"), QStringLiteral("Prodotto"), testata);
    r1->addWidget(cmdProdotto);
    r1->addWidget(nuovaRiga(1, 15, testata));
    TxtDescrProd = new QLineEdit(testata);
    TxtDescrProd->setObjectName(QStringLiteral("TxtDescrProd"));
    TxtDescrProd->setReadOnly(true);
    TxtDescrProd->setFocusPolicy(Qt::NoFocus);
    TxtDescrProd->setMinimumWidth(TxtDescrProd->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('N'))) + 16);
    r1->addWidget(TxtDescrProd, 1);
    cmdDalProd = pulsante(QStringLiteral("cmdDalProd"), QStringLiteral("Dati Prod."), testata);
    r1->addWidget(cmdDalProd);
    v->addLayout(r1);

    auto* r2 = new QHBoxLayout;
    r2->addWidget(etichetta(QStringLiteral("Tipo"), testata));
    // The text of an entry matters as well as its position: SalvaMandato stores the first
    // character of the current text in the record's mappa.
    cmbTipoMand = new QComboBox(testata);
    cmbTipoMand->setObjectName(QStringLiteral("cmbTipoMand"));
    cmbTipoMand->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbTipoMand->installEventFilter(this);
    r2->addWidget(cmbTipoMand);
    cmdTipo = pulsante(QStringLiteral("cmdTipo"), QStringLiteral("&Modifica"), testata);
    r2->addWidget(cmdTipo);
    Command1 = pulsante(QStringLiteral("Command1"), QStringLiteral("&TIPI"), testata);
    r2->addWidget(Command1);
    r2->addSpacing(12);
    chkClose = new QCheckBox(QStringLiteral("Chiuso"), testata);
    chkClose->setObjectName(QStringLiteral("chkClose"));
    r2->addWidget(chkClose);
    chkDAS = new QCheckBox(QStringLiteral("DAS"), testata);
    chkDAS->setObjectName(QStringLiteral("chkDAS"));
    r2->addWidget(chkDAS);
    r2->addSpacing(12);
    cmdPercorso = pulsante(QStringLiteral("cmdPercorso"), QStringLiteral("&Percorso"), testata);
    r2->addWidget(cmdPercorso);
    cmbPercor = new QComboBox(testata);
    cmbPercor->setObjectName(QStringLiteral("cmbPercor"));
    cmbPercor->setMinimumContentsLength(10);
    cmbPercor->installEventFilter(this);
    r2->addWidget(cmbPercor);
    r2->addStretch(1);
    // Whether this button is hidden is also read as data: when the coupon data changed and the
    // button is not hidden, SalvaMandato switches the type to kTipoTitoli. Hiding or showing it
    // for looks alone would change what is saved.
    cmdCreaCedole = pulsante(QStringLiteral("cmdCreaCedole"), QStringLiteral("Crea Cedole"), testata);
    r2->addWidget(cmdCreaCedole);
    v->addLayout(r2);

    auto* r3 = new QHBoxLayout;
    r3->addWidget(etichetta(QStringLiteral("Reale Intest. (Marriage)"), testata));
    // Boxes 2 and 3 are the code and the name of one holder, and the check of either fills the
    // other. The code is what the confirm passes on, with 0 when box 2 holds no number.
    r3->addWidget(nuovaRiga(2, 7, testata));
    r3->addWidget(nuovaRiga(3, 99, testata), 1);
    r3->addSpacing(12);
    lbCodIsin = etichetta(QStringLiteral("Codice ISIN"), testata);
    lbCodIsin->setObjectName(QStringLiteral("lbCodIsin"));
    r3->addWidget(lbCodIsin);
    r3->addWidget(nuovaRiga(4, 12, testata));
    v->addLayout(r3);
    return testata;
}

// Makes the main panel with its captions. Boxes 9, 13, 25, 27, 29 and 32 and the purchase date are
// made here but not added to the grid, which is why some captions have an empty cell beside them
// until ImpostaVideoBase runs at the end of costruisci.
void GesMand1::costruisciPicture1()
{
    Picture1 = pannello(QStringLiteral("Picture1"), this);
    auto* g = m_grigliaBase = new QGridLayout(Picture1);
    g->setHorizontalSpacing(8);
    auto cap = [&](const QString& t, int r, int c) { g->addWidget(etichetta(t, Picture1), r, c); };
    // The box and its percent sign share a small wrapper, so the sign stays against the box
    // whatever the width of the column. The parent of the box is therefore the wrapper, not
    // Picture1.
    auto conPercento = [&](int i) {
        auto* w = new QWidget(Picture1);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(nuovaRiga(i, 5, w));
        h->addWidget(etichetta(QStringLiteral("%"), w));
        return w;
    };

    cap(QStringLiteral("Periodo/Frazionamento"), 0, 2);
    nuovaRiga(9, 4, Picture1);
    // The record stores the position of the chosen entry, not its text, with 0 when nothing is
    // chosen; the order of the entries is thus part of the stored data. The same goes for cmbStato
    // below.
    cmbPeriodo = new QComboBox(Picture1);
    cmbPeriodo->setObjectName(QStringLiteral("cmbPeriodo"));
    cmbPeriodo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbPeriodo->installEventFilter(this);
    g->addWidget(cmbPeriodo, 0, 4, Qt::AlignLeft);

    cap(QStringLiteral("Emissione"), 1, 0);
    g->addWidget(nuovaData(5, 0, Picture1), 1, 1, Qt::AlignLeft);
    cap(QStringLiteral("Prezzo"), 1, 2);
    g->addWidget(nuovaRiga(8, 11, Picture1), 1, 3, Qt::AlignLeft);

    cap(QStringLiteral("Acquisto"), 2, 0);
    // Kept as one widget, so that the three boxes and their button can be moved together.
    m_dataAcquisto = nuovaData(10, 1, Picture1);
    m_dataAcquisto->setObjectName(QStringLiteral("DataAcquisto"));
    cap(QStringLiteral("Prezzo"), 2, 2);
    nuovaRiga(13, 11, Picture1);

    cap(QStringLiteral("Tasso int."), 3, 0);
    g->addWidget(conPercento(14), 3, 1, Qt::AlignLeft);
    cap(QStringLiteral("Tassazione"), 3, 2);
    g->addWidget(conPercento(15), 3, 3, Qt::AlignLeft);

    cap(QStringLiteral("Prima rata"), 4, 0);
    g->addWidget(nuovaData(16, 2, Picture1), 4, 1, Qt::AlignLeft);
    cap(QStringLiteral("Prezzo rata"), 4, 2);
    g->addWidget(nuovaRiga(19, 11, Picture1), 4, 3, Qt::AlignLeft);
    cap(QStringLiteral("Commiss."), 4, 4);
    g->addWidget(nuovaRiga(20, 11, Picture1), 4, 5, Qt::AlignLeft);

    cap(QStringLiteral("Scadenza"), 5, 0);
    g->addWidget(nuovaData(21, 3, Picture1), 5, 1, Qt::AlignLeft);
    cap(QStringLiteral("Prezzo"), 5, 2);
    g->addWidget(nuovaRiga(24, 11, Picture1), 5, 3, Qt::AlignLeft);
    cap(QStringLiteral("Stato"), 5, 4);
    cmbStato = new QComboBox(Picture1);
    cmbStato->setObjectName(QStringLiteral("cmbStato"));
    cmbStato->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbStato->installEventFilter(this);
    g->addWidget(cmbStato, 5, 5, Qt::AlignLeft);

    cap(QStringLiteral("Contraente"), 6, 0);
    nuovaRiga(25, 35, Picture1);
    // The code box must be numbered one above its name box: the check of 26 or 28 writes the
    // client's name in i - 1, empties the code and moves on to i + 1.
    g->addWidget(nuovaRiga(26, 6, Picture1), 6, 4, Qt::AlignLeft);
    cap(QStringLiteral("Assicurato"), 7, 0);
    nuovaRiga(27, 35, Picture1);
    g->addWidget(nuovaRiga(28, 6, Picture1), 7, 4, Qt::AlignLeft);
    cap(QStringLiteral("Sito"), 8, 0);
    nuovaRiga(29, 60, Picture1);
    cap(QStringLiteral("Username"), 9, 0);
    g->addWidget(nuovaRiga(30, 26, Picture1), 9, 1, Qt::AlignLeft);
    cap(QStringLiteral("PassWord"), 9, 2);
    QLineEdit* pw = nuovaRiga(31, 18, Picture1);
    // Shown masked; only what is being typed shows.
    pw->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    g->addWidget(pw, 9, 3, 1, 2, Qt::AlignLeft);
    cap(QStringLiteral("Note"), 10, 0);

    // A multi-line editor, so it is not made by nuovaRiga: it has no CampoEdit and no signals for
    // entering and leaving, and reaches the window only through the event filter. Code that goes
    // through m_txt cannot take every entry for a QLineEdit.
    auto* note = new QPlainTextEdit(Picture1);
    note->setObjectName(QStringLiteral("Txt(32)"));
    // Without this, Tab would be typed into the note and the keyboard could not leave the box with
    // it.
    note->setTabChangesFocus(true);
    note->setMinimumHeight(note->fontMetrics().lineSpacing() * 3 + 12);
    note->installEventFilter(this);
    m_txt[32] = note;
    g->setColumnStretch(6, 1);
    g->setRowStretch(10, 1);
}

void GesMand1::costruisciPac()
{
    pctPAC = pannello(QStringLiteral("pctPAC"), this);
    auto* g = new QGridLayout(pctPAC);
    auto* titolo = etichetta(QStringLiteral("Prelievi Periodici  (PAC)"), pctPAC);
    QFont f = titolo->font();
    f.setBold(true);
    titolo->setFont(f);
    g->addWidget(titolo, 0, 0, 1, 4);
    g->addWidget(etichetta(QStringLiteral("Tipo"), pctPAC), 1, 0);
    g->addWidget(etichetta(QStringLiteral("Importo"), pctPAC), 1, 1);
    g->addWidget(etichetta(QStringLiteral("Periodicità"), pctPAC), 1, 2, 1, 2);
    g->addWidget(etichetta(QStringLiteral("dal"), pctPAC), 1, 4);
    // Row r owns the numbers 33 + 5r to 37 + 5r: amount, count, day, month, year. The last row, r
    // = 9, ends at 82, just before boxes 83 and 84. The first two grid rows hold the title and the
    // headings, hence r + 2.
    for (int r = 0; r < 10; ++r) {
        cmbTipo[size_t(r)] = new QComboBox(pctPAC);
        cmbTipo[size_t(r)]->setObjectName(QStringLiteral("cmbTipo(%1)").arg(r));
        cmbTipo[size_t(r)]->setMinimumContentsLength(18);
        cmbTipo[size_t(r)]->installEventFilter(this);
        g->addWidget(cmbTipo[size_t(r)], r + 2, 0);
        g->addWidget(nuovaRiga(33 + 5 * r, 11, pctPAC), r + 2, 1, Qt::AlignLeft);
        g->addWidget(nuovaRiga(34 + 5 * r, 2, pctPAC), r + 2, 2, Qt::AlignLeft);
        cmbPac[size_t(r)] = new QComboBox(pctPAC);
        cmbPac[size_t(r)]->setObjectName(QStringLiteral("cmbPac(%1)").arg(r));
        cmbPac[size_t(r)]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        cmbPac[size_t(r)]->installEventFilter(this);
        g->addWidget(cmbPac[size_t(r)], r + 2, 3);
        g->addWidget(nuovaData(35 + 5 * r, -1, pctPAC), r + 2, 4, Qt::AlignLeft);
    }
    g->addWidget(etichetta(QStringLiteral("Tipo Prod."), pctPAC), 12, 0);
    // Boxes 83 and 84 take the place of 30 and 32 when the type is kTipoPac: SalvaMandato then
    // reads the record's uid and note from here.
    g->addWidget(nuovaRiga(83, 5, pctPAC), 12, 1, Qt::AlignLeft);
    cmdTipiPrel = pulsante(QStringLiteral("cmdTipiPrel"), QStringLiteral("Definizione &Tipi Prelievo"), pctPAC);
    g->addWidget(cmdTipiPrel, 12, 2, 1, 3, Qt::AlignRight);
    g->addWidget(etichetta(QStringLiteral("Note"), pctPAC), 13, 0);
    auto* note = new QPlainTextEdit(pctPAC);
    note->setObjectName(QStringLiteral("Txt(84)"));
    note->setTabChangesFocus(true);
    note->setMinimumHeight(note->fontMetrics().lineSpacing() * 3 + 12);
    note->installEventFilter(this);
    m_txt[84] = note;
    g->addWidget(note, 13, 1, 1, 4);
    g->setColumnStretch(5, 1);
}

void GesMand1::costruisciContoCorr()
{
    pctContoCorr = pannello(QStringLiteral("pctContoCorr"), this);
    // Only captions are added; the grid is kept in a member so that boxes of the main panel can be
    // placed beside them. One of those is box 25, which is checked as an IBAN when the type is
    // kTipoContoCorrente.
    auto* g = m_grigliaContoCorr = new QGridLayout(pctContoCorr);
    g->addWidget(etichetta(QStringLiteral("Movimento di Saldo"), pctContoCorr), 0, 0);
    g->addWidget(etichetta(QStringLiteral("Codice IBAN"), pctContoCorr), 1, 0);
    g->addWidget(etichetta(QStringLiteral("Varie"), pctContoCorr), 2, 0);
    g->addWidget(etichetta(QStringLiteral("Note"), pctContoCorr), 3, 0);
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
}

void GesMand1::costruisciASaldi()
{
    pctASaldi = pannello(QStringLiteral("pctASaldi"), this);
    // As for the current account, the grid is kept for boxes that arrive later. The stretch goes
    // to column 4 and to the note's row, so the other cells stay as small as their contents.
    auto* g = m_grigliaASaldi = new QGridLayout(pctASaldi);
    g->addWidget(etichetta(QStringLiteral("Apertura"), pctASaldi), 0, 0);
    g->addWidget(etichetta(QStringLiteral("Valore"), pctASaldi), 1, 0);
    g->addWidget(etichetta(QStringLiteral("Varie"), pctASaldi), 2, 0);
    g->addWidget(etichetta(QStringLiteral("Note"), pctASaldi), 3, 0);
    g->setColumnStretch(4, 1);
    g->setRowStretch(3, 1);
}

void GesMand1::costruisciCedole()
{
    // The coupon panel floats over the right of the window.
    PctCedole = pannello(QStringLiteral("PctCedole"), this);
    PctCedole->setFrameShape(QFrame::Box);
    // The panel lies over other controls and belongs to no layout; without its own background they
    // would show through.
    PctCedole->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(PctCedole);
    lbCedole = new QLabel(PctCedole);
    lbCedole->setObjectName(QStringLiteral("lbCedole"));
    lbCedole->setAlignment(Qt::AlignCenter);
    QFont f = lbCedole->font();
    f.setBold(true);
    lbCedole->setFont(f);
    v->addWidget(lbCedole);
    auto* riga = new QHBoxLayout;
    riga->addWidget(etichetta(QStringLiteral("Situazione al"), PctCedole));
    for (int i = 1; i <= 3; ++i) {
        // These boxes are numbered from 1 in an array of their own, outside m_txt, so the numbered
        // checks and ricontrolla do not reach them.
        txtC[size_t(i)] = new QLineEdit(PctCedole);
        txtC[size_t(i)]->setObjectName(QStringLiteral("txtC(%1)").arg(i));
        riga->addWidget(txtC[size_t(i)]);
    }
    kit::campiData(txtC[1], txtC[2], txtC[3]);
    for (int i = 1; i <= 3; ++i)
        txtC[size_t(i)]->setFixedWidth(txtC[size_t(i)]->fontMetrics().horizontalAdvance(
                                           QString(i == 3 ? 4 : 2, QLatin1Char('8'))) + 16);
    cmdDataC = pulsante(QStringLiteral("cmdDataC"), QStringLiteral(">"), PctCedole);
    riga->addWidget(cmdDataC);
    riga->addStretch(1);
    v->addLayout(riga);
    TDBGrid1 = new QTableView(PctCedole);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->verticalHeader()->hide();
    v->addWidget(TDBGrid1, 1);
    auto* pulsanti = new QHBoxLayout;
    cmdCedole[0] = pulsante(QStringLiteral("cmdCedole(0)"), QStringLiteral("&RIGENERA"), PctCedole);
    cmdCedole[1] = pulsante(QStringLiteral("cmdCedole(1)"), QStringLiteral("&USCITA"), PctCedole);
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdCedole[0]);
    pulsanti->addWidget(cmdCedole[1]);
    v->addLayout(pulsanti);
    // No layout sizes this panel, so it needs a size of its own. A twip is 1/1440 of an inch: 6000
    // by 4800 come to 400 by 320 pixels at 96 dots per inch.
    PctCedole->resize(twipsToPx(6000), twipsToPx(4800));
    // A child not hidden explicitly would appear together with the window.
    PctCedole->hide();
}

// Builds the whole window in an order that matters: the kinds of text before any box, every panel
// before the coupon panel, and the colours and the placing of the boxes last, when all the
// pointers they use are set.
void GesMand1::costruisci()
{
    ImpostaTipiCampo();
    auto* v = new QVBoxLayout(this);
    v->addWidget(costruisciTestata());

    costruisciPicture1();
    costruisciPac();
    costruisciContoCorr();
    costruisciASaldi();
    // The four panels share one place: the type shows one of them.
    auto* area = new QGridLayout;
    area->setContentsMargins(0, 0, 0, 0);
    // A grid cell accepts several widgets and draws them one over the other, so the panels that do
    // not suit the type must be hidden. The change of type then leaves the rest of the window
    // where it is.
    for (QFrame* p : {Picture1, pctPAC, pctContoCorr, pctASaldi})
        area->addWidget(p, 0, 0);
    v->addLayout(area, 1);

    auto* comandi = new QHBoxLayout;
    const char* testi[] = {"&CONFERMA", "&USCITA", "&DISABBINA COINTESTATARIO", " &ELIMINA   MARRIAGE"};
    comandi->addStretch(1);
    // The position in the list is the index CmdI_Click switches on: 0 confirms, 1 leaves, 2
    // deletes or unlinks, 3 empties the real holder and confirms. Reordering the captions alone
    // would put a caption on another command.
    for (int i = 0; i < 4; ++i) {
        CmdI[size_t(i)] = pulsante(QStringLiteral("CmdI(%1)").arg(i), QString::fromLatin1(testi[i]), this);
        comandi->addWidget(CmdI[size_t(i)]);
    }
    comandi->addStretch(1);
    v->addLayout(comandi);
    // Made after the other panels because Qt stacks a new child above its earlier siblings; made
    // sooner, the coupon panel would open behind them.
    costruisciCedole();

    // The boxes in their places of the main panel.
    for (int i : {1, 2, 25, 26, 27, 28})
        coloraRicerca(i, true);
    ImpostaVideoBase();
}

} // namespace vestra
