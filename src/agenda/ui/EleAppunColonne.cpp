// The appointment list's layouts (the column chooser pctColonne and the
// kind colours), the edit panel's date and time pickers, and the print and
// CSV export of the list.
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "agenda/UsciteElencoAppuntamenti.h"
#include "agenda/ui/EleAppun.h"
#include "core/Percorsi.h"
#include "core/Sessione.h"
#include "core/ui/Colori.h"
#include "core/ui/Geometria.h"
#include "core/ui/ModuliStampa.h"
#include "core/ui/kit/Kit.h"
#include "platform/ini/Ini.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Griglia.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Pannelli.h"
#include "platform/ui/Twips.h"
#include "platform/util/Convert.h"
#include "platform/util/DayNumber.h"
#include "platform/util/Orologio.h"
#include "platform/util/SubRoutines.h"
#include "services/Csv.h"
#include "services/ui/Applicativi.h"
#include "services/ui/Datario.h"
#include "services/ui/Gstampe.h"

namespace vestra {

namespace {

// Ini section shared by ConfermaColonne (layout name, sort column, telephone count) and
// CambiaColore (the four kind colours), so their key names must not clash.
const QString kSezione = QStringLiteral("APPUNTAMENTI");

QString titolo()
{
    return QCoreApplication::applicationName().toUpper();
}

// Captions by grid column: entry i labels the box that shows or hides column i, and the same i is
// the position of its digit in m_colonne. Moving an entry without moving the column would make a
// box act on the wrong one.
const char* const kDidascalie[17] = {
    "N.PROGRESSIVO", "TIPO (A=Abbin. - S=Appunt.)", "CODICE ABBINAMENTO", "CODICE CLIENTE", "NOMINATIVO",
    "INDIRIZZO",     "CAP",                         "LOCALITA'",          "PROVINCIA",      "TELEFONO",
    "TELEFONO 1",    "TELEFONO 2",                  "ULTIMA VISITA",      "DATA APPUNTAMENTO", "CODICE MOTIVO",
    "DESCRIZIONE MOTIVO", "STATO"};

} // namespace

// Builds the column chooser once and leaves it hidden; ApriColonne shows it. orario() and
// impostaOrario() depend on box 17 created here.
void EleAppun::costruisciColonne()
{
    auto* f = new QFrame(this);
    m_pctColonne = f;
    f->setObjectName(QStringLiteral("pctColonne"));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    auto* titoloPannello = new QLabel(QStringLiteral("COLONNE VISIBILI"), f);
    titoloPannello->setObjectName(QStringLiteral("lbColonne"));
    titoloPannello->setAlignment(Qt::AlignCenter);
    MuoviTwips(titoloPannello, 60, 60, 6080, 285);
    attachPanelDrag(titoloPannello, f);
    m_cmbTipo = new QComboBox(f);
    m_cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    m_cmbTipo->setEditable(true);
    m_cmbTipo->setInsertPolicy(QComboBox::NoInsert);
    MuoviTwips(m_cmbTipo, 60, 400, 6080, 315);
    // An editable combo box passes typing to its inner line edit, so the filter must sit there to
    // see the keys.
    m_cmbTipo->lineEdit()->installEventFilter(this);
    // The activated signal comes from a user's choice, not from setCurrentIndex, which is why
    // RiempiLayout has to call ScegliLayout itself.
    connect(m_cmbTipo, &QComboBox::activated, this, [this] {
        if (!m_caricamento)
            ScegliLayout();
    });
    // Boxes 0 to 16 stand for the grid columns; box 17 is the time switch and has no column behind
    // it, so loops over columns stop at 16.
    for (int i = 0; i < 18; ++i) {
        auto* c = new QCheckBox(i < 17 ? QString::fromLatin1(kDidascalie[i]) : QStringLiteral("ORA APPUNTAMENTO"), f);
        c->setObjectName(QStringLiteral("chkColonna(%1)").arg(i));
        // Two columns of nine boxes: i = 10 gives column 1 and row 1, hence left 60 + 3060 = 3120
        // and top 800 + 300 = 1100.
        MuoviTwips(c, 60 + (i / 9) * 3060, 800 + (i % 9) * 300, 3000, 285);
        m_chkColonna[size_t(i)] = c;
    }
    // stateChanged fires for changes made by code too, so impostaOrario raises m_caricamento to
    // keep its own from counting as the user's. ConfermaColonne reads m_orarioCambiato to decide
    // whether the rows must be rebuilt.
    connect(m_chkColonna[17], &QCheckBox::stateChanged, this, [this] {
        if (!m_caricamento)
            m_orarioCambiato = true;
    });
    const char* sel[2] = {"&TUTTE", "&INVERTI"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(sel[i]), f);
        b->setObjectName(QStringLiteral("cmdSEL(%1)").arg(i));
        // In a dialog an auto-default button would answer the Enter key; turning this off keeps
        // Enter free for the boxes.
        b->setAutoDefault(false);
        MuoviTwips(b, 60 + i * 1300, 3560, 1200, 345);
        connect(b, &QPushButton::clicked, this, [this, i] { SelezionaColonne(i); });
    }
    m_lbTel = new QLabel(QStringLiteral("Quanti Telefoni in stampa"), f);
    m_lbTel->setObjectName(QStringLiteral("lbTel"));
    MuoviTwips(m_lbTel, 2800, 3590, 2300, 285);
    m_cmbTel = new QComboBox(f);
    m_cmbTel->setObjectName(QStringLiteral("cmbTel"));
    // Each item's index equals the number it shows, so currentIndex() is used directly as the
    // telephone count.
    m_cmbTel->addItems({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    MuoviTwips(m_cmbTel, 5180, 3560, 900, 315);
    const char* comandi[2] = {"&CONFERMA", "&ABBANDONA"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(comandi[i]), f);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setAutoDefault(false);
        MuoviTwips(b, 60 + i * 3100, 4000, 2980, 345);
        connect(b, &QPushButton::clicked, this, [this, i] {
            if (i == 0)
                ConfermaColonne();
            else
                AbbandonaColonne();
        });
    }
    MuoviTwips(f, 3000, 1500, 6200, 4450);
    f->hide();
}

// Adds the date and time buttons to the edit panel. m_pctGest must exist by now, because each
// button is created as its child.
void EleAppun::costruisciSelettori()
{
    auto freccia = [this](const QString& nome, Qt::ArrowType verso, int left) {
        auto* b = new QToolButton(m_pctGest);
        b->setObjectName(nome);
        b->setArrowType(verso);
        b->setAutoRaise(true);
        MuoviTwips(b, left, 30, 240, 315);
        return b;
    };
    auto* cmdData = new QPushButton(QStringLiteral("..."), m_pctGest);
    cmdData->setObjectName(QStringLiteral("cmdDataA"));
    cmdData->setAutoDefault(false);
    MuoviTwips(cmdData, 8250, 30, 360, 315);
    connect(cmdData, &QPushButton::clicked, this, [this] { CalendarioAppuntamento(); });
    connect(freccia(QStringLiteral("imgDown1A"), Qt::LeftArrow, 8650), &QToolButton::clicked, this,
            [this] { SpostaGiorno(-1); });
    connect(freccia(QStringLiteral("imgUp1A"), Qt::RightArrow, 8900), &QToolButton::clicked, this,
            [this] { SpostaGiorno(+1); });
    // Pair 0 moves the time by an hour and pair 1 by half an hour; the second pair sits 600 twips
    // to the right, at 10000 and 10250. The index i goes on to SpostaOra, which picks the step
    // from it.
    for (int i = 0; i < 2; ++i) {
        m_imgTimeDown[size_t(i)] = freccia(QStringLiteral("imgTimeDown(%1)").arg(i), Qt::DownArrow, 9400 + i * 600);
        m_imgTimeUp[size_t(i)] = freccia(QStringLiteral("imgTimeUp(%1)").arg(i), Qt::UpArrow, 9650 + i * 600);
        m_imgTimeDown[size_t(i)]->setToolTip(i == 0 ? QStringLiteral("Un'ora prima") : QStringLiteral("Mezz'ora prima"));
        m_imgTimeUp[size_t(i)]->setToolTip(i == 0 ? QStringLiteral("Un'ora dopo") : QStringLiteral("Mezz'ora dopo"));
        connect(m_imgTimeDown[size_t(i)], &QToolButton::clicked, this, [this, i] { SpostaOra(i, false); });
        connect(m_imgTimeUp[size_t(i)], &QToolButton::clicked, this, [this, i] { SpostaOra(i, true); });
    }
}

// Tells whether appointments are handled with their time. A box that is still null counts as off.
bool EleAppun::orario() const
{
    return m_chkColonna[17] && m_chkColonna[17]->isChecked();
}

// Sets the time switch from code without marking it as changed by the user. The earlier flag value
// is put back rather than false, so a caller that is itself loading stays in that state.
void EleAppun::impostaOrario(bool on)
{
    const bool prima = m_caricamento;
    m_caricamento = true;
    m_chkColonna[17]->setChecked(on);
    m_caricamento = prima;
}

// ---- Layouts ------------------------------------------------------------------------------

void EleAppun::RiempiLayout()
{
    // The flag's earlier value also steers the end of the method: a caller that had already raised
    // it gets the names refilled and selected, but no layout loaded.
    const bool prima = m_caricamento;
    m_caricamento = true;
    m_cmbTipo->clear();
    // Stays -1 when m_nomeLayout is not among the names, which leaves nothing selected. With
    // several names equal after trimming, the last one wins.
    int scelto = -1;
    try {
        const QStringList nomi = NomiLayoutAppuntamenti();
        m_cmbTipo->addItems(nomi);
        for (int i = 0; i < nomi.size(); ++i)
            if (nomi.at(i).trimmed() == m_nomeLayout)
                scelto = i;
    } catch (const ErroreDati&) {
        // The flag is put back before the error goes on; left raised, it would make the combo and
        // the time box ignore the user.
        m_caricamento = prima;
        throw;
    }
    m_cmbTipo->setCurrentIndex(scelto);
    m_caricamento = prima;
    // Selecting by code emits no activated signal, so the layout is loaded here.
    if (scelto >= 0 && !m_caricamento)
        ScegliLayout();
}

void EleAppun::ApriColonne()
{
    // Keeps the four values that a choice in the combo overwrites through ScegliLayout, so that
    // AbbandonaColonne can put them back.
    m_copiaNome = m_nomeLayout;
    m_copiaColonne = m_colonne;
    m_copiaQuali = m_quali;
    m_copiaTelefoni = m_telefoni;
    m_pctColonne->show();
    m_pctColonne->raise();
    // With the base disabled the chooser acts as a modal panel; both ways out, ConfermaColonne and
    // AbbandonaColonne, must enable it again.
    m_pctBase->setEnabled(false);
    m_cmbTipo->setFocus();
}

void EleAppun::ScegliLayout()
{
    // The defaults go in first, so a name with no stored layout, or a failed read, ends with no
    // stale values from the layout chosen before.
    m_colonne = QString(20, QLatin1Char('0'));
    m_quali = QStringLiteral("0111");
    m_telefoni = 0;
    m_nomeLayout = m_cmbTipo->currentText();
    try {
        // Only the column and kind flags come from the stored layout; the telephone count is not
        // part of it and remains 0.
        if (const auto l = LeggiLayoutAppuntamenti(m_nomeLayout)) {
            m_colonne = l->Colonne;
            m_quali = l->Quali;
        }
    } catch (const ErroreDati&) {
    }
    ApplicaLayout(false);
}

void EleAppun::ConfermaColonne()
{
    // One digit per column, read by position: with only columns 3 and 4 ticked the string is
    // 00011000000000000. The grid is updated in the same pass, so string and screen agree.
    m_colonne.clear();
    for (int i = 0; i <= 16; ++i) {
        m_colonne += QString::number(valoreBox(m_chkColonna[size_t(i)]));
        m_griglia->setColumnHidden(i, valoreBox(m_chkColonna[size_t(i)]) <= 0);
    }
    m_quali.clear();
    for (int i = 0; i < 4; ++i)
        m_quali += QString::number(valoreBox(m_chkQuali[size_t(i)]));
    // Without a name nothing is stored as a layout, yet the columns, the ini values and the list
    // are still updated below.
    const QString nome = m_cmbTipo->currentText().trimmed();
    if (!nome.isEmpty()) {
        const Esito e = SalvaLayoutAppuntamenti({nome, m_colonne, m_quali});
        if (e) {
            // The name is adopted only once the save has worked; after a failure the ini file
            // receives the earlier name.
            m_nomeLayout = nome;
            try {
                // Raised so that RiempiLayout selects the new name without running ScegliLayout,
                // which would load the layout again over the values just read from the boxes. It
                // is lowered after the try, so a failed refill cannot leave it raised.
                m_caricamento = true;
                RiempiLayout();
            } catch (const ErroreDati&) {
            }
            m_caricamento = false;
        } else {
            MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        }
    }
    const QString ini = percorsi().gsFileIni;
    // The suffix ends the key names, so lists with different suffixes keep separate settings in
    // the one section.
    ScriviIni(ini, kSezione, QStringLiteral("TIPO") + m_suffisso, m_nomeLayout);
    ScriviIni(ini, kSezione, QStringLiteral("ORDINE") + m_suffisso, QString::number(m_colonnaOrdine));
    m_telefoni = m_cmbTel->currentIndex();
    ScriviIni(ini, kSezione, QStringLiteral("PRTTEL") + m_suffisso, QString::number(m_telefoni));
    m_pctColonne->hide();
    m_pctBase->setEnabled(true);
    ApplicaLayout(true);
    // Showing or hiding columns works on the rows already loaded; only a change of the time switch
    // needs them built again.
    if (m_orarioCambiato)
        CostruisciElenco();
}

void EleAppun::AbbandonaColonne()
{
    m_nomeLayout = m_copiaNome;
    m_colonne = m_copiaColonne;
    m_quali = m_copiaQuali;
    m_telefoni = m_copiaTelefoni;
    // The combo is set back too, because Stampa takes the telephone count from it and not from
    // m_telefoni.
    m_cmbTel->setCurrentIndex(m_telefoni);
    m_pctColonne->hide();
    m_pctBase->setEnabled(true);
}

// Returns false when there is nothing to delete: no name, no such layout, or a failed read. It
// returns true once the user has been asked, even if the answer was no or the deletion failed.
bool EleAppun::CancellaLayout()
{
    const QString nome = m_cmbTipo->currentText().trimmed();
    if (nome.isEmpty())
        return false;
    try {
        if (!LeggiLayoutAppuntamenti(nome))
            return false;
    } catch (const ErroreDati&) {
        return false;
    }
    if (MsgBox(QStringLiteral("CONFERMI LA CANCELLAZIONE DEL LAYOUT '") + nome + QLatin1Char('\''), vbYesNo + vbQuestion,
               QStringLiteral("CANCELLAZIONE"))
        != vbYes)
        return true;
    const Esito e = CancellaLayoutAppuntamenti(nome);
    if (!e) {
        MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
        return true;
    }
    try {
        // If the deleted layout was the one in use, no name matches m_nomeLayout any more, so the
        // combo is left without a selection and the columns keep their present state.
        RiempiLayout();
    } catch (const ErroreDati&) {
    }
    return true;
}

// Index 0 ticks every box; 1 inverts them. The loop includes box 17, so the time switch changes as
// well and counts as a user's change.
void EleAppun::SelezionaColonne(int i)
{
    for (QCheckBox* c : m_chkColonna)
        impostaBox(c, i == 0 ? 1 : 1 - std::min(1, valoreBox(c)));
}

void EleAppun::CambiaColore(int i)
{
    const QString colore = ScegliColore(this).trimmed();
    // An empty answer, or the colour already in use, leaves the ini file and the list untouched.
    if (colore.isEmpty() || colore == m_coloriTesto[size_t(i)])
        return;
    ScriviIni(percorsi().gsFileIni, kSezione, QStringLiteral("Colore%1").arg(i), colore);
    m_coloriTesto[size_t(i)] = colore;
    // The model takes all four colours at once, so the three unchanged ones are converted again
    // from their texts.
    std::array<int, 4> colori{};
    for (int k = 0; k < 4; ++k)
        colori[size_t(k)] = int(ValoreNumerico(m_coloriTesto[size_t(k)]));
    QPalette p = m_chkQuali[size_t(i)]->palette();
    p.setColor(QPalette::Window, ColoreDaNumero(colori[size_t(i)]));
    m_chkQuali[size_t(i)]->setPalette(p);
    m_modello->impostaColori(colori);
    CostruisciElenco();
}

// ---- The edit panel's pickers ----------------------------------------------------------

void EleAppun::CalendarioAppuntamento()
{
    Sessione& s = sessione();
    QDate d = dataPannello();
    if (!d.isValid())
        d = oggi();
    // The date travels both ways through the session's gdtData as a day number: the panel's date,
    // or today if that is invalid, goes in, and zero or less coming back means no choice to apply.
    s.gdtData = dayNumber(d);
    Datario::mostra(this);
    if (s.gdtData <= 0)
        return;
    const QDate scelta = dateFromDayNumber(s.gdtData);
    // Marks the text changes as the program's own; campoLasciato, for one, checks nothing while
    // the flag is up.
    m_caricamento = true;
    scriviData(11, scelta);
    m_caricamento = false;
    NomeGiorno(m_lbGweek, scelta);
}

void EleAppun::SpostaGiorno(int passo)
{
    QDate d = dataPannello();
    if (!d.isValid())
        d = oggi();
    m_caricamento = true;
    // The date is rewritten as a whole, so a step carries over: +1 from 31/12/2024 writes 01, 01
    // and 2025.
    scriviData(11, d.addDays(passo));
    m_caricamento = false;
    NomeGiorno(m_lbGweek, dataPannello());
}

void EleAppun::SpostaOra(int i, bool avanti)
{
    QString ore = Txt(14)->text().trimmed();
    QString minuti = Txt(15)->text().trimmed();
    // Minutes off the half hour start from the slot below.
    if (!ore.isEmpty() || !minuti.isEmpty()) {
        // With 9 and 45 in the boxes, this gives 09 and 30, so SommaOrario receives 0930 and the
        // half-hour step forward leads to 10:00. Hours left empty beside filled minutes become 00.
        const int m = int(ValoreNumerico(minuti));
        minuti = m >= 30 ? QStringLiteral("30") : QStringLiteral("00");
        ore = ore.rightJustified(2, QLatin1Char('0'));
    }
    // The step is written in the same hour-and-minute digits as the time: 100 is one hour, 30 is
    // thirty minutes.
    const QString t = SommaOrario(ore + minuti, avanti ? 1 : 0, i == 0 ? 100 : 30);
    m_caricamento = true;
    // Relies on a result with the hours in its first two characters and the minutes in its last
    // two.
    Txt(14)->setText(t.left(2));
    Txt(15)->setText(t.right(2));
    m_caricamento = false;
}

// ---- Print and export -------------------------------------------------------------------

void EleAppun::Stampa()
{
    if (m_righe == 0)
        return;
    const QStringList testa{dateFromDayNumber(m_inizio).toString(QStringLiteral("dd/MM/yyyy")),
                            dateFromDayNumber(m_fine).toString(QStringLiteral("dd/MM/yyyy")),
                            Txt(8)->text().trimmed(), Txt(7)->text().trimmed()};
    {
        // The inner block ends the busy cursor before Gstampe runs; on failure it is released by
        // hand, so the message is not shown under a waiting pointer.
        BusyCursor attesa;
        const Esito e = PreparaStampaAppuntamenti(testa, m_colonnaOrdine, m_verso);
        if (!e) {
            attesa.release();
            MsgBox(e.messaggio, vbOKOnly, titolo());
            return;
        }
    }
    // The form has to be in the session before Gstampe is called. The lambda lets the stored form
    // setting be read only if ModuloStampaAppuntamenti asks for it.
    sessione().gsModuloStampa = ModuloStampaAppuntamenti(m_clienteApertura != 0, orario(), m_cmbTel->currentIndex(),
                                                         [] { return LeggiModuloStampa(QStringLiteral("Appuntam")); });
    Gstampe({}, this);
}

QString EleAppun::fileEsportazione() const
{
    return FileEsportazioneAppuntamenti(percorsi().gsCartellaTemp, m_nomeLayout);
}

void EleAppun::Esporta(int modo)
{
    if (m_righe == 0) {
        MsgBox(QStringLiteral("NESSUN APPUNTAMENTO DA ESPORTARE"), vbOKOnly, titolo());
        return;
    }
    // The export follows the screen: hidden columns are left out, so with only 3 and 4 visible the
    // list holds 3 and 4, in column order.
    QVector<int> colonne;
    for (int c = 0; c <= 16; ++c)
        if (!m_griglia->isColumnHidden(c))
            colonne << c;
    const QString percorso = fileEsportazione();
    // Each turn is one attempt at writing. The contents are built again every time, so a retry
    // writes the list as it stands then.
    for (;;) {
        RisultatoCsv r;
        {
            BusyCursor attesa;
            try {
                r = ScriviCsv(percorso, ContenutoEsportazioneAppuntamenti(m_colonnaOrdine, m_verso, modo == 0, colonne));
            } catch (const ErroreDati& e) {
                attesa.release();
                MsgBox(e.testo(), vbOKOnly + vbCritical, titolo());
                return;
            }
        }
        if (r.ok())
            break;
        // An empty result ends the export, since trying again would not help.
        if (r.esito == EsitoCsv::NessunDato) {
            MsgBox(QStringLiteral("NESSUN APPUNTAMENTO DA ESPORTARE"), vbOKOnly, titolo());
            return;
        }
        // A result that is neither good nor empty is treated as the file being held open, which
        // the user can cure by closing the sheet and choosing retry.
        const QString testo = QStringLiteral("Il foglio Excel ") + QLatin1Char('\n') + percorso + QLatin1Char('\n')
                              + QStringLiteral("è già aperto");
        if (MsgBox(testo, vbRetryCancel + vbCritical, QStringLiteral("EXCEL IN ESECUZIONE")) != vbRetry)
            return;
    }
    // Reached only through the break after a successful write.
    ApriConApplicativo(QStringLiteral("Excel"), percorso, QString());
}

} // namespace vestra
