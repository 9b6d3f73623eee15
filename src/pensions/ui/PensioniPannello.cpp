// The mandate panel of the pension window ("Dati base del Fondo Pensione"):
// the mandate's base data, its notes and the eight figures typed by the
// adviser (annuity and capital: total, 1/3, 1/2, 2/3), saved together.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QMenuBar>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/MenuHooks.h"
#include "core/ui/kit/Kit.h"
#include "pensions/FondiPensione.h"
#include "pensions/ui/Pensioni.h"
#include "platform/ui/EditFields.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Twips.h"
#include "platform/util/Format.h"
#include "services/FileSituazione.h"

namespace vestra {

namespace {
// Hides a password for display. A blank one is returned as it is, so the label shows that none is
// stored; any other becomes eight asterisks whatever its length, so "ab" and a long one look the
// same.
QString mascherata(const QString& p)
{
    return p.trimmed().isEmpty() ? p : QStringLiteral("********");
}

// The column headings of the eight figure boxes (Txt(10) to Txt(17)).
const char* const kColonneImporti[4] = {"TOTALE", "1/3", "1/2", "2/3"};

// The refusal of a figure box that holds no number: its row and column.
QString ImportoErrato(int box)
{
    // Boxes run 10 to 13 for the annuity and 14 to 17 for the capital, four columns each. Box 15
    // gives (15 - 10) % 4 = 1, hence "CAPITALE 1/3 ERRATO".
    const QString colonna = QString::fromLatin1(kColonneImporti[(box - 10) % 4]);
    // The two rows need separate endings because "rendita" is feminine and "capitale" masculine in
    // Italian.
    return box <= 13 ? QStringLiteral("RENDITA ") + colonna + QStringLiteral(" ERRATA")
                     : QStringLiteral("CAPITALE ") + colonna + QStringLiteral(" ERRATO");
}
} // namespace

// Builds the mandate panel and the memo panel as hidden children of the window, outside its
// layouts, so they can float over the grid. It has to run before creaPannelloStampe(), which hooks
// dragging onto lbNoteTit, pctNoteMand and pctMemo.
void Pensioni::costruisciPannello()
{
    pctNoteMand = new QFrame(this);
    pctNoteMand->setObjectName(QStringLiteral("pctNoteMand"));
    pctNoteMand->setFrameShape(QFrame::Box);
    // The panel lies over other widgets, which would show through it without a filled background.
    pctNoteMand->setAutoFillBackground(true);
    lbNoteTit = new QLabel(QStringLiteral("Dati base del Fondo Pensione"), pctNoteMand);
    lbNoteTit->setObjectName(QStringLiteral("lbNoteTit"));
    lbNoteTit->setStyleSheet(QStringLiteral("background: #000080; color: white; padding: 2px;"));

    const char* const didascalie[6] = {"Sito:", "UserName:", "PassWord:", "Data inizio:", "Percorso:", "Frazionam.:"};
    auto* dati = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        auto* d = new QLabel(QString::fromLatin1(didascalie[i]), pctNoteMand);
        d->setObjectName(QStringLiteral("lbBaseTit(%1)").arg(i));
        lbBase[size_t(i)] = new QLabel(pctNoteMand);
        lbBase[size_t(i)]->setObjectName(QStringLiteral("lbBase(%1)").arg(i));
        lbBase[size_t(i)]->setMinimumWidth(140);
        // Two blocks of three rows, each a caption column followed by a value column. Index 4,
        // "Percorso:", lands on row 1 with its caption in column 2 and its value in column 3.
        dati->addWidget(d, i % 3, (i / 3) * 2);
        dati->addWidget(lbBase[size_t(i)], i % 3, (i / 3) * 2 + 1);
    }
    // The password shows only on request.
    cmdPassword_ = new QPushButton(QStringLiteral("Mostra"), pctNoteMand);
    cmdPassword_->setObjectName(QStringLiteral("cmdPassword"));
    cmdPassword_->setCheckable(true);
    // The handler reads datiBase_ at the moment of the click, so it follows whichever mandate was
    // loaded last and needs no reconnecting.
    connect(cmdPassword_, &QPushButton::toggled, this, [this](bool si) {
        lbBase[2]->setText(si ? datiBase_.password : mascherata(datiBase_.password));
    });
    dati->addWidget(cmdPassword_, 2, 4);

    txtNote_ = new QPlainTextEdit(pctNoteMand);
    txtNote_->setObjectName(QStringLiteral("Txt(9)"));
    txtNote_->setFixedHeight(60);
    // Tab moves on, as from every other box; it is never a character of the notes.
    txtNote_->setTabChangesFocus(true);

    auto* importi = new QGridLayout;
    for (int k = 0; k < 4; ++k) {
        auto* t = new QLabel(QString::fromLatin1(kColonneImporti[k]), pctNoteMand);
        t->setObjectName(QStringLiteral("lbRCPannello(%1)").arg(k + 1));
        t->setAlignment(Qt::AlignCenter);
        importi->addWidget(t, 0, k + 1);
    }
    auto* rendita = new QLabel(QStringLiteral("RENDITA :"), pctNoteMand);
    rendita->setObjectName(QStringLiteral("lbRendita"));
    auto* capitale = new QLabel(QStringLiteral("CAPITALE:"), pctNoteMand);
    capitale->setObjectName(QStringLiteral("lbCapitale"));
    importi->addWidget(rendita, 1, 0);
    importi->addWidget(capitale, 2, 0);
    // The loop index is the box number used throughout: it names the widget and indexes Txt_, and
    // the figure's place in ImportoFondo arrays is that number less 10. Box 15 goes to row 2,
    // column 2.
    for (int i = 10; i <= 17; ++i) {
        auto* t = new QLineEdit(pctNoteMand);
        t->setObjectName(QStringLiteral("Txt(%1)").arg(i));
        kit::campo(t, TipoCampo::Decimale, 12);
        t->setAlignment(Qt::AlignRight);
        t->installEventFilter(this);
        Txt_[size_t(i)] = t;
        importi->addWidget(t, i <= 13 ? 1 : 2, (i - 10) % 4 + 1);
    }

    const char* const pulsanti[4] = {"&CONFERMA", "&RIPRISTINA", "&MANDATO", "&USCITA"};
    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    for (int k = 0; k < 4; ++k) {
        auto* b = new QPushButton(QString::fromLatin1(pulsanti[k]), pctNoteMand);
        b->setObjectName(QStringLiteral("cmdNoteMand(%1)").arg(k));
        // k is captured by value and selects the case in cmdNoteMand_Click: 0 confirms, 1
        // restores, 2 opens the mandate, 3 leaves. Reordering the captions means reordering those
        // cases.
        connect(b, &QPushButton::clicked, this, [this, k] { cmdNoteMand_Click(k); });
        cmdNoteMand[size_t(k)] = b;
        riga->addWidget(b);
    }
    auto* v = new QVBoxLayout(pctNoteMand);
    v->setContentsMargins(0, 0, 4, 4);
    v->addWidget(lbNoteTit);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(6, 2, 2, 2);
    corpo->addLayout(dati);
    corpo->addWidget(txtNote_);
    corpo->addLayout(importi);
    corpo->addLayout(riga);
    v->addLayout(corpo);
    // The twips size is a minimum: the panel grows when its fonts or contents need more room.
    pctNoteMand->resize(pctNoteMand->sizeHint().expandedTo(QSize(twipsToPx(8490), twipsToPx(3885))));
    // Without an explicit hide, Qt would show this child together with the window.
    pctNoteMand->hide();

    // The memo panel: the name part of the snapshot file.
    pctMemo = new QFrame(this);
    pctMemo->setObjectName(QStringLiteral("pctMemo"));
    pctMemo->setFrameShape(QFrame::Box);
    pctMemo->setAutoFillBackground(true);
    auto* lbStorico = new QLabel(QStringLiteral("STORICIZZA SIT. CLI."), pctMemo);
    lbStorico->setObjectName(QStringLiteral("lbStorico"));
    lbStorico->setStyleSheet(QStringLiteral("background: #000080; color: white; padding: 2px;"));
    auto* lbNome = new QLabel(QStringLiteral("Nome del file"), pctMemo);
    lbNome->setObjectName(QStringLiteral("lbNomeSaldoCC"));
    Text1 = new QLineEdit(pctMemo);
    Text1->setObjectName(QStringLiteral("Text1"));
    kit::campo(Text1, TipoCampo::Maiuscolo, 20);
    auto* rigaMemo = new QHBoxLayout;
    rigaMemo->addStretch(1);
    const char* const memo[2] = {"&CONFERMA", "&USCITA"};
    for (int k = 0; k < 2; ++k) {
        auto* b = new QPushButton(QString::fromLatin1(memo[k]), pctMemo);
        b->setObjectName(QStringLiteral("cmdMemo(%1)").arg(k));
        connect(b, &QPushButton::clicked, this, [this, k] { cmdMemo_Click(k); });
        rigaMemo->addWidget(b);
    }
    auto* vm = new QVBoxLayout(pctMemo);
    vm->setContentsMargins(0, 0, 4, 4);
    vm->addWidget(lbStorico);
    auto* nome = new QHBoxLayout;
    nome->setContentsMargins(6, 2, 2, 2);
    nome->addWidget(lbNome);
    nome->addWidget(Text1, 1);
    vm->addLayout(nome);
    vm->addLayout(rigaMemo);
    pctMemo->resize(pctMemo->sizeHint().expandedTo(QSize(twipsToPx(4200), 0)));
    pctMemo->hide();
}

// Ends the memo panel. Both buttons close it and give the window back, whatever the outcome of the
// writing; the save comes first, so its messages appear while the rest is still disabled.
void Pensioni::cmdMemo_Click(int indice)
{
    if (indice == 0)
        MemorizzaSituazioneFondi();
    pctBase->setEnabled(true);
    menuBar_->setEnabled(true);
    pctMemo->hide();
}

// Copies what the window shows (heading boxes, options, grid layout and cells) into one record and
// hands it to ScriviMemoSituazione with the typed name. It reads the rows already in griglia_ and
// starts no new valuation.
void Pensioni::MemorizzaSituazioneFondi()
{
    DatiMemoSituazione d;
    d.fondiPensione = true;
    d.titolo = windowTitle();
    for (int i = 1; i <= 8; ++i)
        d.campi[size_t(i)] = Txt_[size_t(i)]->text();
    d.chiusi = CheckClose->isChecked() ? 1 : 0;
    d.lordoNetto = Combo1->currentText();
    GrigliaMostrata& g = d.griglia;
    g.colonne = layout_.numeroColonne();
    g.righeFisse = 1;
    g.colonneFisse = layout_.fisse;
    QStringList intestazioni;
    // The grid can have more columns than the layout describes. Those extra ones get an empty
    // heading and width 1; a described column with a negative width is stored as 960, while 0
    // stays 0.
    for (int c = 0; c < g.colonne; ++c) {
        const bool catalogo = c < int(layout_.colonne.size());
        intestazioni << (catalogo ? layout_.colonne[size_t(c)].intestazione : QString());
        g.larghezze.push_back(catalogo ? (layout_.colonne[size_t(c)].larghezza >= 0 ? layout_.colonne[size_t(c)].larghezza
                                                                                      : 960)
                                       : 1);
        g.allineamenti.push_back(0);
    }
    // The headings go in first because righeFisse declares one fixed row; the data rows must
    // follow them.
    g.righe.push_back(intestazioni);
    for (const RigaFondi& r : griglia_.righe)
        g.righe.push_back(r.celle);
    RisultatoMemo r;
    {
        // The inner block limits the busy cursor to the writing, so it is over before a message
        // box asks for a click.
        BusyCursor attesa;
        r = ScriviMemoSituazione(percorsi().gsCartellaLavoro, sessione().glCliCodice, periodo_.dataFine,
                                 Text1->text(), d);
    }
    // Success is silent; each other outcome has its own message, and only the write failure
    // carries a path and an error text.
    switch (r.esito) {
    case EsitoMemo::Scritto: break;
    case EsitoMemo::NessunMandato:
        MsgBox(QStringLiteral("NESSUN FONDO PENSIONE DA MEMORIZZARE"), vbOKOnly);
        break;
    case EsitoMemo::NomeNonValido:
        MsgBox(QStringLiteral("Il nome del file può contenere solo lettere, cifre, \"-\" e \"_\""), vbOKOnly);
        break;
    case EsitoMemo::NonScrivibile:
        MsgBox(QStringLiteral("Impossibile scrivere il file ") + r.percorso + QLatin1Char('\n') + r.errore, vbOKOnly);
        break;
    }
}

// Reloads the panel from the database for the mandate in sessione().gsMandato, which the caller
// must set first. A read error is reported here and not passed on; the result tells
// ApriPannelloMandato whether there is a mandate to show.
bool Pensioni::LeggiDatiBaseMandato()
{
    try {
        // The qualification is needed: inside the class the plain name would find this method
        // itself, not the free function that does the reading.
        datiBase_ = vestra::LeggiDatiBaseMandato(sessione().gsMandato);
    } catch (const ErroreDati& e) {
        // An empty record replaces the previous mandate's, so a failed read cannot leave its
        // notes, figures or password in use.
        datiBase_ = DatiBaseMandato{};
        MsgBox(e.testo(), vbExclamation);
    }
    txtNote_->setPlainText(datiBase_.note);
    if (datiBase_.trovato) {
        lbBase[0]->setText(datiBase_.sito);
        lbBase[1]->setText(datiBase_.utente);
        // A password revealed for one mandate must not stay revealed for the next. Unchecking
        // emits toggled only if the button was checked, so the label is also set explicitly below.
        cmdPassword_->setChecked(false);
        lbBase[2]->setText(mascherata(datiBase_.password));
        // Label 3, the start date, is skipped here: ApriPannelloMandato fills it from the grid.
        lbBase[4]->setText(datiBase_.percorso);
        lbBase[5]->setText(datiBase_.frazionamento);
    }
    // LeggiImportiFondo: the figures as plain numbers in the Italian form
    // ("1000000", "1200,5"), " " without a row. Each is shown whole and kept
    // behind its box, so a confirm stores an unchanged figure as it was.
    for (int i = 10; i <= 17; ++i) {
        const double v = datiBase_.ImportiFondo[size_t(i - 10)];
        // A zero is shown as a blank box, with the number itself still passed along to be kept
        // behind it.
        MostraCifra(Txt_[size_t(i)], v, v == 0 ? QStringLiteral(" ") : formatNumber(v, QString()));
    }
    // This has to come after the notes and all eight figures are filled in, since the contents
    // loaded here are what a confirm later takes as unchanged.
    caselleFondo_.carica({txtNote_, Txt_[10], Txt_[11], Txt_[12], Txt_[13], Txt_[14], Txt_[15], Txt_[16], Txt_[17]});
    return datiBase_.trovato;
}

// Opens the panel for a grid row. Rows out of range or without a mandate code are ignored, and the
// panel stays closed when the mandate is not found; by then gsMandato already names the new one,
// because the read depends on it.
void Pensioni::ApriPannelloMandato(int riga)
{
    if (riga < 0 || riga >= int(griglia_.righe.size()))
        return;
    const RigaFondi& r = griglia_.righe[size_t(riga)];
    if (r.mandato.isEmpty())
        return;
    sessione().gsMandato = r.mandato;
    if (!LeggiDatiBaseMandato())
        return;
    // The fund's name and first date as the mandate's row shows them.
    int rigaMandato = riga;
    // Climbs from a subordinate row to the nearest mandate row above, stopping at row 0 at the
    // latest. From an option on row 7 under a mandate on row 5 it passes 6 and ends on 5.
    while (rigaMandato > 0 && griglia_.righe[size_t(rigaMandato)].tipo != TipoRigaFondi::Mandato)
        --rigaMandato;
    const QStringList& celle = griglia_.righe[size_t(rigaMandato)].celle;
    const int colNome = ColonnaDelCampoFondi(layout_.codici, 2);
    const int colData = ColonnaDelCampoFondi(layout_.codici, 21);
    NomeFondo = colNome < celle.size() ? celle[colNome].trimmed() : QString();
    const QString nomeRiga = colNome < r.celle.size() ? r.celle[colNome].trimmed() : QString();
    if (r.tipo == TipoRigaFondi::Opzione)
        NomeFondo = nomeRiga;   // the option's label ("1/2")
    lbBase[3]->setText(colData < celle.size() ? celle[colData].trimmed() : QString());
    lbNoteTit->setText(QStringLiteral("Fondo  ") + sessione().gsMandato + QStringLiteral("  ") + NomeFondo);

    // Under the row; above it near the bottom; at top 900 twips when that
    // would start above the window.
    const QRect cella = Grid1->visualRect(Grid1->model()->index(riga, 0));
    // visualRect() is relative to the grid's viewport, which starts below the header, while move()
    // wants window coordinates; this offset bridges the two.
    const int griglia = Grid1->mapTo(this, QPoint(0, 0)).y() + Grid1->horizontalHeader()->height();
    int y = griglia + cella.bottom() + twipsToPx(40);
    // With the grid origin at 100, a cell from 400 to 420, a window 600 high and a panel 259 high,
    // the place below would end near 779, so the panel goes to 100 + 400 - 259 = 241.
    if (y + pctNoteMand->height() > height())
        y = griglia + cella.top() - pctNoteMand->height();
    if (y < 0)
        y = twipsToPx(900);
    pctNoteMand->move(twipsToPx(90), y);
    pctNoteMand->raise();
    pctNoteMand->show();
    pctBase->setEnabled(false);
    // As for the memo panel: the menu bar's "S&cheda" would take the
    // panel's Alt+C away from "&CONFERMA".
    menuBar_->setEnabled(false);
    txtNote_->setFocus(Qt::OtherFocusReason);
}

// Runs the panel's four buttons. gyRicalcola is cleared on every click and set to 1 here only
// after a successful save, just before RicalcolaSeVariato() is called.
void Pensioni::cmdNoteMand_Click(int indice)
{
    Sessione& s = sessione();
    s.gyRicalcola = 0;
    // Undoes what ApriPannelloMandato disabled. Confirm calls it only once the save has succeeded;
    // leaving calls it straight away.
    auto chiudi = [this] {
        SaltaControllo = false;
        pctBase->setEnabled(true);
        menuBar_->setEnabled(true);
        pctNoteMand->hide();
    };
    switch (indice) {
    case 0: {
        std::array<double, 8> importi{};
        // All eight boxes are checked before anything is saved, so one bad figure blocks the whole
        // confirm. The first bad box in number order is the one reported and focused.
        for (int i = 10; i <= 17; ++i) {
            // The kept figure is tried first; the text is parsed only when there is none. Parsing
            // every box would replace a stored number by its displayed form.
            std::optional<double> v = CifraMostrata(Txt_[size_t(i)]);
            if (!v)
                v = ImportoDigitato(Txt_[size_t(i)]->text());
            if (!v) {
                // Nothing is written: the panel stays open on the box.
                MsgBox(ImportoErrato(i), vbExclamation, QStringLiteral("ATTENZIONE"));
                Txt_[size_t(i)]->setFocus(Qt::OtherFocusReason);
                return;
            }
            importi[size_t(i - 10)] = *v;
        }
        // What the user did not change stays as stored: a Null figure shown
        // blank, a figure with more decimals than shown, the notes.
        ColonneScritte colonne = caselleFondo_.colonne();
        caselleFondo_.segna(colonne, QStringLiteral("ManNote"), {txtNote_});
        // Column names count from 1 and the array from 0: box 10 is importi[0] and FpImporto1, box
        // 17 is importi[7] and FpImporto8.
        for (int i = 10; i <= 17; ++i)
            caselleFondo_.segna(colonne, QStringLiteral("FpImporto%1").arg(i - 9), {Txt_[size_t(i)]});
        // All eight figures are passed along, and colonne tells which columns the user really
        // changed.
        const Esito e = SalvaDatiFondo(s.gsMandato, txtNote_->toPlainText(), importi, colonne);
        if (!e) {
            // Nothing was written: the panel stays open with what was typed.
            MsgBox(e.testo(), vbExclamation, QStringLiteral("ATTENZIONE"));
            return;
        }
        s.gyRicalcola = 1;
        chiudi();
        RicalcolaSeVariato();
        // Focus moves after chiudi(), as Qt ignores setFocus() on a widget that is still disabled.
        Grid1->setFocus(Qt::OtherFocusReason);
        break;
    }
    case 1:
        // Rereading the database drops what was typed and renews the baseline for the next
        // confirm; the panel stays open.
        LeggiDatiBaseMandato();
        txtNote_->setFocus(Qt::OtherFocusReason);
        break;
    case 2: {
        // The code is copied first because the mandate window or the recalculation may change
        // gsMandato. Restoring it makes the reload below concern the mandate this panel was opened
        // for.
        const QString mandato = s.gsMandato;
        s.glDataDa = 0;
        s.gdImportoIniziale = 0;
        // The hook may be unset; the figures are then simply recalculated if needed and reread.
        if (menuHooks().apriGesMand1)
            menuHooks().apriGesMand1(this);
        RicalcolaSeVariato();
        s.gsMandato = mandato;
        LeggiDatiBaseMandato();
        break;
    }
    // Leaving saves nothing: typed changes are dropped, and the next opening reads the mandate
    // again.
    default:
        chiudi();
        Grid1->setFocus(Qt::OtherFocusReason);
        break;
    }
}

} // namespace vestra
