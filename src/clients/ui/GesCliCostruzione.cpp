// GesCli: the controls of the two editions. Each row of boxes is laid out
// by a layout, so captions and boxes keep their room whatever the font; the
// two floating panels of the standard edition lie over the window and are
// placed beside their buttons when opened.
#include "clients/ui/GesCli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "clients/ui/ModelloContatti.h"
#include "core/Impostazioni.h"
#include "core/ui/kit/Kit.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Twips.h"

namespace vestra {

namespace {

// Builds a caption that is a child of genitore, which deletes it. The caller still has to put it
// in a layout.
QLabel* etichetta(const QString& testo, QWidget* genitore)
{
    auto* l = new QLabel(testo, genitore);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// Builds a named push button whose least width comes from its own caption. The caller places it
// and may raise the width afterwards, as pulsantiComando does for the command buttons.
QPushButton* pulsante(const QString& nome, const QString& testo, QWidget* genitore)
{
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    // In a QDialog an auto-default button that has the focus answers the Enter key; this turns
    // that off.
    b->setAutoDefault(false);
    // The "&" marks the shortcut letter and is not drawn, so it is taken out before measuring:
    // "A&BBINAMENTO" is measured as "ABBINAMENTO", plus 24 pixels for the frame and padding.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QString(testo).remove(QLatin1Char('&'))) + 24);
    return b;
}

// Appends an empty row to the column v and returns it for filling. The column owns the row, so
// callers can reuse one variable for row after row without losing the earlier ones.
QHBoxLayout* riga(QVBoxLayout* v)
{
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    v->addLayout(h);
    return h;
}

QFrame* pannello(const QString& nome, QWidget* genitore)
{
    auto* f = new QFrame(genitore);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::StyledPanel);
    // Without its own background a panel lying over other controls would let them show through.
    f->setAutoFillBackground(true);
    return f;
}

// Builds the white framed label that shows text beside a code box. The font is set before the
// width is measured, because the width is taken from that font.
QLabel* etichettaCodice(const QString& nome, QWidget* genitore)
{
    auto* l = new QLabel(genitore);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Box);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(9);
    l->setFont(f);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    // A label paints its Window colour only when the background is filled automatically, so this
    // goes together with setAutoFillBackground above.
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('N'))));
    return l;
}

// Index 0 is January. nuovoMese reaches an entry by subtracting kPrimoMese from the box number, so
// the order here must stay that of the calendar.
const char* const kMesi[12] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};

} // namespace

// Builds the text box number i and enters it in m_txt and m_ricerca; the same number appears in
// its object name. The number is the box's identity, so it must fit both arrays and be used once
// per edition: a second call with the same number would replace the first pointer. The box is
// returned unplaced, and the caller adds it to a layout.
QLineEdit* GesCli::nuovaCasella(int i, int lunghezza, QWidget* genitore, bool ricerca)
{
    auto* e = new QLineEdit(genitore);
    e->setObjectName(QStringLiteral("Txt(%1)").arg(i));
    e->setMaxLength(lunghezza);
    m_txt[size_t(i)] = e;
    m_ricerca[size_t(i)] = ricerca;
    // The window sees the events of the box before the box does.
    e->installEventFilter(this);
    const QChar campione = QLatin1Char('N');
    // This limits the drawn width, not what can be typed: a box of 81 characters is made at least
    // 40 "N" wide but still accepts 81.
    const int caratteri = std::min(lunghezza, 40);
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(caratteri, campione)) + 16);
    // Short boxes keep their exact width, long ones share the spare room of the row. A box of 20
    // characters is fixed, while one of 30 or 35 may grow; adding it with stretch 1 lets it take
    // what is left.
    if (lunghezza < 26)
        e->setFixedWidth(e->minimumWidth());
    else
        e->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Search boxes get the highlight colour from the settings as their background. It is read
    // while the box is being built.
    if (ricerca) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, ColoreDaNumero(impostazioni().glColoreEvidenza));
        e->setPalette(p);
    }
    return e;
}

// Builds the read-only box of one month, with its name as text. It shares the m_txt numbering and
// the event filter with the typed boxes but makes no entry in m_ricerca. i must lie from
// kPrimoMese to kPrimoMese + 11, or the lookup in kMesi runs outside the table.
QLineEdit* GesCli::nuovoMese(int i, QWidget* genitore)
{
    auto* e = new QLineEdit(QString::fromLatin1(kMesi[i - kPrimoMese]), genitore);
    e->setObjectName(QStringLiteral("Txt(%1)").arg(i));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignCenter);
    // The twips give the least size and the font can raise it, so a large font does not clip the
    // name. 735 twips are 49 pixels at 96 dpi; if "MMMM" plus 12 needs more, that wins.
    e->setFixedSize(std::max(twipsToPx(735), e->fontMetrics().horizontalAdvance(QStringLiteral("MMMM")) + 12),
                    std::max(twipsToPx(300), e->fontMetrics().height() + 6));
    QPalette p = e->palette();
    p.setColor(QPalette::Text, QColor(0, 0, 128));
    e->setPalette(p);
    e->setAutoFillBackground(true);
    m_txt[size_t(i)] = e;
    e->installEventFilter(this);
    return e;
}

// Builds a date as three boxes of 2, 2 and 4 characters that take three numbers in a row.
// nuovaData(14) uses 14, 15 and 16, so the next free number is 17. The boxes enter m_txt through
// nuovaCasella; the returned widget just holds them together in a row.
QWidget* GesCli::nuovaData(int primo, QWidget* genitore)
{
    auto* w = new QWidget(genitore);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(nuovaCasella(primo, 2, w));
    h->addWidget(nuovaCasella(primo + 1, 2, w));
    h->addWidget(nuovaCasella(primo + 2, 4, w));
    // The holder keeps its natural size, so spare room in the row goes to the long boxes and not
    // between the parts of the date.
    w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return w;
}

// Builds the twelve month boxes in grid row 0 and a small button for each in row 1. Both editions
// place the result in their visits frame. The buttons start hidden and without a caption.
QWidget* GesCli::nuoviMesi(QWidget* genitore)
{
    auto* w = new QWidget(genitore);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    QFont piccolo(QStringLiteral("Arial"));
    piccolo.setPointSizeF(6.75);
    for (int m = 1; m <= 12; ++m) {
        // Months count from 1 while grid columns count from 0: m = 1 gives box kPrimoMese in
        // column 0, m = 12 gives box kPrimoMese + 11 in column 11. The box has to exist before the
        // button, whose width is read from it.
        g->addWidget(nuovoMese(kPrimoMese - 1 + m, w), 0, m - 1, Qt::AlignCenter);
        auto* b = new QPushButton(w);
        b->setObjectName(QStringLiteral("cmdCau(%1)").arg(m));
        b->setAutoDefault(false);
        b->setFont(piccolo);
        // The month box has a fixed size, which Qt applies at once, so width() is already right
        // although no layout has run yet.
        b->setFixedWidth(m_txt[size_t(kPrimoMese - 1 + m)]->width());
        b->setFixedHeight(std::max(b->fontMetrics().height() + 6, twipsToPx(240)));
        b->hide();
        // Slot 0 is not filled here: the buttons are stored under 1 to 12, the same numbers as in
        // their names.
        m_cmdCau[size_t(m)] = b;
        // The row keeps its height while the buttons are hidden.
        auto* posto = new QWidget(w);
        posto->setFixedHeight(b->height());
        g->addWidget(posto, 1, m - 1);
        g->addWidget(b, 1, m - 1, Qt::AlignCenter);
    }
    return w;
}

// Builds the five command buttons and the strip that holds them: a column for the network edition,
// a row for the standard one. The index in m_cmdI says which command a button is, in the order of
// testi, whatever its place on screen.
QWidget* GesCli::pulsantiComando(bool colonna)
{
    static const char* const testi[5] = {"&CONFERMA", "&USCITA", "&ELIMINA", "&ANNULLA", "&STAMPA"};
    auto* w = new QWidget(this);
    // The two branches of the conditional need a common type, hence the cast of one of them to
    // QBoxLayout.
    QBoxLayout* l = colonna ? static_cast<QBoxLayout*>(new QVBoxLayout(w)) : new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    for (int i = 0; i < 5; ++i) {
        m_cmdI[size_t(i)] = pulsante(QStringLiteral("CmdI(%1)").arg(i), QString::fromLatin1(testi[i]), w);
        // The 1590 twips, 106 pixels at 96 dpi, make the buttons equally wide unless a caption
        // needs more, in which case pulsante's own minimum holds.
        m_cmdI[size_t(i)]->setMinimumWidth(std::max(twipsToPx(1590), m_cmdI[size_t(i)]->minimumWidth()));
        m_cmdI[size_t(i)]->installEventFilter(this);
        // A click does not take the focus: the box being left is left
        // only by the keyboard, and the press's skip flag keeps its check.
        m_cmdI[size_t(i)]->setFocusPolicy(Qt::TabFocus);
    }
    // CONFERMA, ANNULLA, ELIMINA, STAMPA, USCITA.
    if (!colonna)
        l->addStretch(1);
    // These numbers are indexes into m_cmdI, listed in display order. Moving a button means
    // changing this list, not testi, since the index is what identifies the command. The stretch
    // before the buttons pushes a row to the right; the one after them pushes a column to the top.
    for (int i : {0, 3, 2, 4, 1})
        l->addWidget(m_cmdI[size_t(i)]);
    if (colonna)
        l->addStretch(1);
    return w;
}

// Creates the controls common to both editions, then lets the edition's own builder place them and
// add the rest. The steps after that need its results: the loop over the buttons uses members set
// there, and the last-visit loop uses boxes it has entered in m_txt.
void GesCli::costruisci()
{
    m_cmbAzioni = new QComboBox(this);
    m_cmbAzioni->setObjectName(QStringLiteral("cmbAzioni"));
    m_cmbAzioni->setMinimumContentsLength(8);
    m_chkChiuso = new QCheckBox(QStringLiteral("Chiuso"), this);
    m_chkChiuso->setObjectName(QStringLiteral("chkChiuso"));
    m_chkFinto = new QCheckBox(QStringLiteral("Finto"), this);
    m_chkFinto->setObjectName(QStringLiteral("chkFinto"));
    m_labAbb = new QLabel(this);
    m_labAbb->setObjectName(QStringLiteral("LabAbb"));
    m_labAbb->setFrameShape(QFrame::Box);
    m_labAbb->setAlignment(Qt::AlignCenter);
    // The grey set just below shows only because the label fills its own background.
    m_labAbb->setAutoFillBackground(true);
    {
        QPalette p = m_labAbb->palette();
        p.setColor(QPalette::Window, QColor(0xEA, 0xEA, 0xEA));
        m_labAbb->setPalette(p);
    }
    m_labAbb->setMinimumWidth(m_labAbb->fontMetrics().horizontalAdvance(QStringLiteral("999999999")) + 10);
    m_cmdAbbin = pulsante(QStringLiteral("cmdAbbin"), QStringLiteral("A&BBINAMENTO"), this);
    m_cmdAbbin->setToolTip(QStringLiteral("Abbinamento per la Visita"));
    m_cmdTeam = pulsante(QStringLiteral("cmdTeam"), QStringLiteral("&GRUPPO"), this);
    m_cmdTeam->setToolTip(QStringLiteral("Gruppo per Estratto Conto consolidato"));
    m_cmdAzione = pulsante(QStringLiteral("cmdAzione"), QStringLiteral("&INTERVENTI"), this);
    m_cmdAppuntamenti = pulsante(QStringLiteral("cmdAppuntamenti"), QStringLiteral("A&PPUNTAMENTI"), this);
    m_cmdVisite = pulsante(QStringLiteral("cmdVisite"), QStringLiteral("?"), this);
    // The labels are made here because both editions use them: the standard one moves them into
    // the map panel, the network one puts them beside its code boxes.
    for (int i = 0; i < 4; ++i)
        m_lbCliTab[size_t(i)] = etichettaCodice(QStringLiteral("lbCliTab(%1)").arg(i), this);
    if (standard())
        costruisciStandard();
    else
        costruisciRete();
    // costruisciRete does not create m_cmdCollegati or m_cmdTipiTel, so the test for null skips
    // them there. It relies on those members starting out null. The focus policy is the one the
    // command buttons have: a click leaves the focus in the current box.
    for (QPushButton* b : {m_cmdVisite, m_cmdCollegati, m_cmdTipiTel})
        if (b) {
            b->installEventFilter(this);
            b->setFocusPolicy(Qt::TabFocus);
        }
    // The last visit takes no typing: the visits window fills it.
    for (int k = 0; k < 3; ++k) {
        // The date is built by nuovaData(23) in the standard edition and nuovaData(22) in the
        // network one, so primoUltimaVisita() must agree with those calls if the numbers change.
        QWidget* w = m_txt[size_t(primoUltimaVisita() + k)];
        w->setEnabled(false);
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
        QPalette p = w->palette();
        // A disabled box would draw its text greyed; black in the Disabled group keeps the date
        // readable.
        p.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        w->setPalette(p);
    }
}

// Stacks the command row, a body of two columns, the visits and the mailing address. Box numbers
// belong to the edition: 12 is the birthplace here and the telephone in costruisciRete, 4 is the
// securities dossier here and the group there. This builder asks for no box 18 to 22, so code that
// walks m_txt must allow for gaps.
void GesCli::costruisciStandard()
{
    auto* principale = new QVBoxLayout(this);
    principale->setSpacing(4);
    // The window ends 40 twips under its last frame (see chkPosta_Click).
    {
        const QMargins m = principale->contentsMargins();
        principale->setContentsMargins(m.left(), m.top(), m.right(), twipsToPx(40));
    }
    principale->addWidget(pulsantiComando(false));

    auto* corpo = new QHBoxLayout;
    principale->addLayout(corpo);
    auto* sinistra = new QVBoxLayout;
    // The stretch gives the extra width of the window to the rows of boxes; the panels on the
    // right keep their own.
    corpo->addLayout(sinistra, 1);

    QHBoxLayout* h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Codice"), this));
    h->addWidget(nuovaCasella(0, 7, this, true));
    h->addStretch(1);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("C.Fisc./P.IVA"), this));
    h->addWidget(nuovaCasella(1, 16, this));
    h->addWidget(nuovaCasella(2, 11, this));
    h->addSpacing(12);
    h->addWidget(m_chkChiuso);
    h->addWidget(m_chkFinto);
    // "Finto" marks the client here in a box of its own, never shown and
    // never stored (the sex comes from its list).
    nuovaCasella(6, 1, this)->hide();
    m_chkPosta = new QCheckBox(QStringLiteral("Corrispondenza"), this);
    m_chkPosta->setObjectName(QStringLiteral("chkPosta"));
    h->addWidget(m_chkPosta);
    h->addStretch(1);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Nominativo"), this));
    h->addWidget(nuovaCasella(3, 81, this), 1);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Dossier Titoli"), this));
    h->addWidget(nuovaCasella(4, 20, this));
    h->addStretch(1);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Indirizzo"), this));
    h->addWidget(nuovaCasella(5, 35, this), 1);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("CAP, Loc., Prv"), this));
    h->addWidget(nuovaCasella(7, 5, this, true));
    h->addWidget(nuovaCasella(8, 35, this, true), 1);
    h->addWidget(nuovaCasella(9, 2, this, true));
    h->addWidget(etichetta(QStringLiteral("Naz."), this));
    auto* naz = nuovaCasella(10, 35, this, true);
    // A length of 35 would make this box wide and growing. The fixed width overrides that and
    // shows about six letters, while 35 can still be typed.
    naz->setFixedWidth(naz->fontMetrics().horizontalAdvance(QStringLiteral("NNNNNN")) + 16);
    h->addWidget(naz);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Nato a"), this));
    h->addWidget(nuovaCasella(12, 35, this, true), 1);
    h->addWidget(nuovaCasella(13, 2, this, true));
    h->addWidget(etichetta(QStringLiteral("il"), this));
    h->addWidget(nuovaData(14, this));
    h->addWidget(etichetta(QStringLiteral("Sesso"), this));
    m_cmbSesso = new QComboBox(this);
    m_cmbSesso->setObjectName(QStringLiteral("cmbSesso"));
    m_cmbSesso->setMinimumContentsLength(16);
    h->addWidget(m_cmbSesso);

    // The phone numbers with their types.
    h = riga(sinistra);
    m_cmdTipiTel = pulsante(QStringLiteral("cmdTipiTel"), QStringLiteral("&Tipi Telefono"), this);
    h->addWidget(m_cmdTipiTel, 0, Qt::AlignTop);
    m_tdbGrid1 = new QTableView(this);
    m_tdbGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    m_telefoni = new ModelloContatti(TabellaContatti::Clienti, this);
    collegaGrigliaContatti(m_tdbGrid1, m_telefoni, true);
    // A view can hide a column only once it has it, so this comes after the call that is given the
    // model. The client column stays in the model and is merely not shown.
    m_tdbGrid1->setColumnHidden(ModelloContatti::Cliente, true);
    m_tdbGrid1->setMinimumHeight(twipsToPx(1400));
    h->addWidget(m_tdbGrid1, 1);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Conto Corrente"), this));
    h->addWidget(nuovaCasella(17, 30, this), 1);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Note"), this), 0, Qt::AlignTop);
    // The notes need several lines, so this box is not made by nuovaCasella, and the name, event
    // filter and m_txt entry are set by hand. It has no length limit of its own.
    auto* note = new QPlainTextEdit(this);
    note->setObjectName(QStringLiteral("Txt(36)"));
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    note->setFixedHeight(twipsToPx(820));
    // Tab moves on to the next control, as in the other boxes, instead of being typed into the
    // notes.
    note->setTabChangesFocus(true);
    {
        QPalette p = note->palette();
        p.setColor(QPalette::Text, QColor(0x80, 0, 0));
        note->setPalette(p);
    }
    note->installEventFilter(this);
    // In this edition slot 36 holds a QPlainTextEdit, not a QLineEdit; in the network edition the
    // same number is the last part of the effective date. Code that casts the slot must know the
    // edition.
    m_txt[36] = note;
    h->addWidget(note, 1);

    // The two command panels at the right.
    auto* destra = new QVBoxLayout;
    corpo->addLayout(destra);
    m_pctComandi[0] = pannello(QStringLiteral("pctComandi(0)"), this);
    {
        auto* g = new QGridLayout(m_pctComandi[0]);
        g->addWidget(m_cmdAbbin, 0, 0);
        // The label was created as a child of the window and moves into the panel, so it is shown,
        // hidden and deleted along with it.
        m_labAbb->setParent(m_pctComandi[0]);
        g->addWidget(m_labAbb, 0, 1);
        g->addWidget(m_cmdTeam, 1, 0);
        // The group code is read-only: it is set by the program, not typed. The network edition
        // keeps it in box 4.
        auto* gruppo = nuovaCasella(11, 6, m_pctComandi[0]);
        gruppo->setReadOnly(true);
        gruppo->setAlignment(Qt::AlignCenter);
        g->addWidget(gruppo, 1, 1);
    }
    destra->addWidget(m_pctComandi[0]);
    m_pctComandi[1] = pannello(QStringLiteral("pctComandi(1)"), this);
    {
        auto* g = new QGridLayout(m_pctComandi[1]);
        m_command5 = pulsante(QStringLiteral("Command5"), QStringLiteral("&DOCUMENTI"), m_pctComandi[1]);
        m_cmdAnaColl = pulsante(QStringLiteral("cmdAnaColl"), QStringLiteral("ANAGR. CO&LLEGATE"), m_pctComandi[1]);
        m_cmdMappa = pulsante(QStringLiteral("cmdMappa"), QStringLiteral("PARAM. &MAPPA"), m_pctComandi[1]);
        m_lbPMappa = new QLabel(m_pctComandi[1]);
        m_lbPMappa->setObjectName(QStringLiteral("lbPMappa"));
        m_lbPMappa->setMinimumWidth(m_lbPMappa->fontMetrics().horizontalAdvance(QStringLiteral("NNN-NNN-NNN-NNN")) + 6);
        m_cmdAzione->setParent(m_pctComandi[1]);
        m_cmbAzioni->setParent(m_pctComandi[1]);
        m_cmdAppuntamenti->setParent(m_pctComandi[1]);
        g->addWidget(m_command5, 0, 0, 1, 2);
        g->addWidget(m_cmdAnaColl, 1, 0, 1, 2);
        g->addWidget(m_cmdMappa, 2, 0);
        g->addWidget(m_lbPMappa, 2, 1);
        g->addWidget(m_cmdAzione, 3, 0);
        g->addWidget(m_cmbAzioni, 3, 1);
        g->addWidget(m_cmdAppuntamenti, 4, 0, 1, 2);
    }
    destra->addWidget(m_pctComandi[1]);
    destra->addStretch(1);

    // The visits across the bottom.
    m_frmVisite = new QGroupBox(QStringLiteral("Visite"), this);
    m_frmVisite->setObjectName(QStringLiteral("frmVisite"));
    {
        auto* v = new QVBoxLayout(m_frmVisite);
        auto* r = new QHBoxLayout;
        v->addLayout(r);
        r->addWidget(etichetta(QStringLiteral("Ultima"), m_frmVisite));
        // Takes boxes 23, 24 and 25, which is why the time beside it is 26.
        r->addWidget(nuovaData(23, m_frmVisite));
        m_cmdVisite->setParent(m_frmVisite);
        r->addWidget(m_cmdVisite);
        r->addWidget(etichetta(QStringLiteral("orario"), m_frmVisite));
        r->addWidget(nuovaCasella(26, 5, m_frmVisite));
        r->addStretch(1);
        v->addWidget(nuoviMesi(m_frmVisite));
    }
    principale->addWidget(m_frmVisite);

    // The mailing address, opened by "Corrispondenza".
    m_frmPosta = new QGroupBox(QStringLiteral("Corrispondenza"), this);
    m_frmPosta->setObjectName(QStringLiteral("frmPosta"));
    {
        auto* v = new QVBoxLayout(m_frmPosta);
        QHBoxLayout* r = riga(v);
        r->addWidget(etichetta(QStringLiteral("Rag. Sociale"), m_frmPosta));
        r->addWidget(nuovaCasella(27, 35, m_frmPosta), 1);
        r = riga(v);
        r->addWidget(etichetta(QStringLiteral("Indirizzo"), m_frmPosta));
        r->addWidget(nuovaCasella(28, 35, m_frmPosta), 1);
        r = riga(v);
        r->addWidget(etichetta(QStringLiteral("CAP, Loc., Prv"), m_frmPosta));
        r->addWidget(nuovaCasella(29, 5, m_frmPosta, true));
        r->addWidget(nuovaCasella(30, 35, m_frmPosta, true), 1);
        r->addWidget(nuovaCasella(31, 2, m_frmPosta, true));
    }
    principale->addWidget(m_frmPosta);

    // The floating panels.
    m_pctCollegati = pannello(QStringLiteral("pctCollegati"), this);
    {
        auto* v = new QVBoxLayout(m_pctCollegati);
        auto* t = new QHBoxLayout;
        v->addLayout(t);
        auto* titolo = etichetta(QStringLiteral("Anagrafiche Collegate"), m_pctCollegati);
        titolo->setObjectName(QStringLiteral("lbTitColleg"));
        titolo->installEventFilter(this);
        t->addWidget(titolo, 1);
        m_cmdCollegX = pulsante(QStringLiteral("cmdCollegX"), QStringLiteral("&X"), m_pctCollegati);
        t->addWidget(m_cmdCollegX);
        m_cmdCollegati = pulsante(QStringLiteral("cmdCollegati"), QStringLiteral("&Collegati"), m_pctCollegati);
        v->addWidget(m_cmdCollegati, 0, Qt::AlignLeft);
        m_tdbGrid2 = new QTableView(m_pctCollegati);
        m_tdbGrid2->setObjectName(QStringLiteral("TDBGrid2"));
        m_modelloCollegati = new QStandardItemModel(m_tdbGrid2);
        m_tdbGrid2->setModel(m_modelloCollegati);
        m_tdbGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tdbGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_tdbGrid2->setMinimumSize(twipsToPx(6000), twipsToPx(1500));
        // A heading released orders the list by its column.
        collegaOrdineIntestazione(m_tdbGrid2, [this](int colonna, bool crescente) {
            static const int campi[4] = {0, 2, 3, 13};   // CliCodice, CliTipoCollegamento, CliRagSoc, CliNatoIl
            // campi has four entries; any other column leaves the order and the list as they are.
            if (colonna < 0 || colonna > 3)
                return;
            m_ordineCollegati = campi[colonna];
            m_collegatiCrescenti = crescente;
            caricaCollegati();
        });
        v->addWidget(m_tdbGrid2);
    }
    m_pctCollegati->hide();
    m_pctMappa = pannello(QStringLiteral("pctMappa"), this);
    {
        auto* g = new QGridLayout(m_pctMappa);
        auto* titolo = etichetta(QStringLiteral("Parametri per la MAPPA"), m_pctMappa);
        titolo->setObjectName(QStringLiteral("lbTitMappa"));
        titolo->installEventFilter(this);
        g->addWidget(titolo, 0, 0, 1, 2);
        m_cmdMappaX = pulsante(QStringLiteral("cmdMappaX"), QStringLiteral("&X"), m_pctMappa);
        g->addWidget(m_cmdMappaX, 0, 2, Qt::AlignRight);
        static const char* const testi[4] = {"Relazioni", "Riconoscim", "Referenze", "Attività"};
        for (int i = 0; i < 4; ++i) {
            // Each row joins a button, a three-character search box and a label under one index.
            // Row 0 holds the title, so index 0 goes to row 1 with box 32, and index 3 to row 4
            // with box 35. "Attività" is not plain ASCII, hence fromUtf8 for these captions.
            m_cmdParMappa[size_t(i)] = pulsante(QStringLiteral("cmdParMappa(%1)").arg(i),
                                                QString::fromUtf8(testi[i]), m_pctMappa);
            g->addWidget(m_cmdParMappa[size_t(i)], i + 1, 0);
            g->addWidget(nuovaCasella(32 + i, 3, m_pctMappa, true), i + 1, 1);
            m_lbCliTab[size_t(i)]->setParent(m_pctMappa);
            g->addWidget(m_lbCliTab[size_t(i)], i + 1, 2);
        }
    }
    m_pctMappa->hide();
}

// Puts all the rows in a left column and the command buttons in a column at the right. There are
// no floating panels: the code boxes and their labels stand in the rows. Box 11 is not built here,
// and numbers run up to 38, so the twelve month numbers from kPrimoMese must stay clear of those
// used by either edition.
void GesCli::costruisciRete()
{
    auto* principale = new QHBoxLayout(this);
    auto* sinistra = new QVBoxLayout;
    principale->addLayout(sinistra, 1);
    principale->addWidget(pulsantiComando(true));

    QHBoxLayout* h = riga(sinistra);
    m_chkCorvel = new QCheckBox(QStringLiteral("Corvel"), this);
    m_chkCorvel->setObjectName(QStringLiteral("chkCorvel"));
    h->addWidget(m_chkChiuso);
    h->addWidget(m_chkFinto);
    h->addWidget(m_chkCorvel);
    h->addStretch(1);
    h->addWidget(m_cmdAppuntamenti);
    h->addWidget(m_cmdAzione);
    h->addWidget(m_cmbAzioni);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Codice"), this));
    // The code may have 8 characters here, against 7 in the standard edition.
    h->addWidget(nuovaCasella(0, 8, this, true));
    h->addStretch(1);
    h->addWidget(m_cmdAbbin);
    h->addWidget(m_labAbb);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Cod. Fiscale"), this));
    h->addWidget(nuovaCasella(1, 16, this));
    h->addWidget(etichetta(QStringLiteral("Part. IVA"), this));
    h->addWidget(nuovaCasella(2, 11, this));
    h->addStretch(1);
    h->addWidget(m_cmdTeam);
    auto* gruppo = nuovaCasella(4, 6, this);
    gruppo->setReadOnly(true);
    gruppo->setAlignment(Qt::AlignCenter);
    h->addWidget(gruppo);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Rag. Sociale"), this));
    h->addWidget(nuovaCasella(3, 35, this), 1);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Indirizzo"), this));
    h->addWidget(nuovaCasella(5, 35, this), 1);
    h->addWidget(etichetta(QStringLiteral("Sesso"), this));
    // The sex is typed as one character in box 6, a search box here. The standard edition uses a
    // list for it and gives box 6 another purpose.
    auto* sesso = nuovaCasella(6, 1, this, true);
    sesso->setAlignment(Qt::AlignCenter);
    h->addWidget(sesso);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("C.A.P."), this));
    h->addWidget(nuovaCasella(7, 5, this, true));
    h->addWidget(etichetta(QStringLiteral("Localita'-  Prv."), this));
    h->addWidget(nuovaCasella(8, 35, this, true), 1);
    h->addWidget(nuovaCasella(9, 2, this, true));

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Stato"), this));
    h->addWidget(nuovaCasella(10, 3, this, true));
    h->addWidget(etichetta(QStringLiteral("Telefono"), this));
    h->addWidget(nuovaCasella(12, 14, this));
    h->addStretch(1);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Nato a"), this));
    h->addWidget(nuovaCasella(13, 35, this, true), 1);
    h->addWidget(etichetta(QStringLiteral("il"), this));
    h->addWidget(nuovaData(14, this));

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Documento"), this));
    h->addWidget(nuovaCasella(17, 15, this));
    h->addWidget(nuovaCasella(18, 1, this, true));
    h->addWidget(etichetta(QStringLiteral("Rilasc."), this));
    h->addWidget(nuovaCasella(19, 35, this), 1);
    h->addWidget(etichetta(QStringLiteral("il"), this));
    // This date is one box of ten characters, not three made by nuovaData, so code that handles
    // dates by groups of three boxes does not fit it.
    h->addWidget(nuovaCasella(20, 10, this));

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Conto Corrente"), this));
    h->addWidget(nuovaCasella(21, 30, this), 1);
    h->addWidget(etichetta(QStringLiteral("Ultima visita"), this));
    // Takes boxes 22, 23 and 24; the time of the visit follows as 25.
    h->addWidget(nuovaData(22, this));
    h->addWidget(m_cmdVisite);
    h->addWidget(etichetta(QStringLiteral("ora di visita"), this));
    h->addWidget(nuovaCasella(25, 5, this));

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Telefoni:"), this));
    h->addWidget(nuovaCasella(26, 15, this));
    h->addWidget(nuovaCasella(27, 15, this));
    h->addWidget(etichetta(QStringLiteral("Fax"), this));
    h->addWidget(nuovaCasella(28, 15, this));
    h->addWidget(etichetta(QStringLiteral("Età pensionabile"), this));
    m_cmbEta = new QComboBox(this);
    m_cmbEta->setObjectName(QStringLiteral("cmbEta"));
    m_cmbEta->setMinimumContentsLength(3);
    h->addWidget(m_cmbEta);
    h->addStretch(1);

    static const char* const codici[4] = {"Relazioni", "Riconoscim.", "Referenze", "Attività"};
    for (int coppia = 0; coppia < 2; ++coppia) {
        h = riga(sinistra);
        for (int k = 0; k < 2; ++k) {
            // Two pairs to a row: the first row holds indexes 0 and 1 with boxes 29 and 30, the
            // second 2 and 3 with boxes 31 and 32. The index also picks the caption and the label,
            // so the three stay matched.
            const int i = coppia * 2 + k;
            h->addWidget(etichetta(QString::fromUtf8(codici[i]), this));
            h->addWidget(nuovaCasella(29 + i, 3, this, true));
            h->addWidget(m_lbCliTab[size_t(i)], 1);
        }
    }

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Profilo rischio"), this));
    auto* rischio = nuovaCasella(33, 1, this);
    rischio->setAlignment(Qt::AlignCenter);
    h->addWidget(rischio);
    h->addWidget(etichetta(QStringLiteral("Data effetto"), this));
    // Takes boxes 34, 35 and 36, so the notes box that follows is 37.
    h->addWidget(nuovaData(34, this));
    m_lbNote = etichetta(QStringLiteral("Buoni/Cattivi"), this);
    m_lbNote->setObjectName(QStringLiteral("LbNote"));
    h->addWidget(m_lbNote);
    h->addWidget(nuovaCasella(37, 40, this), 1);

    h = riga(sinistra);
    h->addWidget(etichetta(QStringLiteral("Dossier Titoli"), this));
    h->addWidget(nuovaCasella(38, 20, this));
    h->addStretch(1);

    m_frmVisite = new QGroupBox(QStringLiteral("Visite period."), this);
    m_frmVisite->setObjectName(QStringLiteral("frmVisite"));
    {
        auto* v = new QVBoxLayout(m_frmVisite);
        v->addWidget(nuoviMesi(m_frmVisite));
    }
    sinistra->addWidget(m_frmVisite);

    // The lists are in no layout and start hidden, so they take no room in the window until they
    // are placed and shown.
    for (int i = 0; i < 4; ++i) {
        m_lista[size_t(i)] = new QListWidget(this);
        m_lista[size_t(i)]->setObjectName(QStringLiteral("Lista(%1)").arg(i));
        m_lista[size_t(i)]->hide();
        m_lista[size_t(i)]->installEventFilter(this);
        // A double click just returns the focus to the box the list was opened for; the chosen
        // item is not copied here. m_campoLista holds that box's number, and 0 or less counts as
        // no box, in which case nothing happens.
        connect(m_lista[size_t(i)], &QListWidget::itemDoubleClicked, this, [this] {
            if (m_campoLista > 0)
                m_txt[size_t(m_campoLista)]->setFocus(Qt::OtherFocusReason);
        });
    }
}

} // namespace vestra
