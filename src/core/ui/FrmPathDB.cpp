/*
 * Shows the folders this run works on and lets the user pick or add a folder set. Choosing a set
 * changes the global index, re-reads the paths from the settings file and refills the rows, all
 * before confirmation. For that reason apri takes a copy of paths and settings, which leaving puts
 * back and confirming discards. The four changeable rows are held as a base folder plus a tick for
 * the operator's subfolder, from which spunta rebuilds the visible text. Code that fills widgets
 * raises m_caricamento so that their signals are not taken for user actions.
 */
#include "core/ui/FrmPathDB.h"
#include "core/Percorsi.h"
#include "platform/ui/Pulsanti.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPasswordDigestor>
#include <QPushButton>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/ui/Geometria.h"
#include "core/ui/SubFile.h"
#include "core/startup/Avvio.h"
#include "core/startup/Impostazioni.h"
#include "core/ui/AvvioAvvisi.h"
#include "platform/ini/Ini.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"

namespace vestra {

namespace {
const QString kPath = QStringLiteral("PATH");
const QString kChiaveCodice = QStringLiteral("CODICEAMBIENTI");
// The built-in access code, kept only as its salted hash.
const QString kCodicePredefinito = QStringLiteral(
    "pbkdf2-sha256$100000$28900e2a9b730b209b4e4b7ad5c5820e$"
    "6683abc254a6618a8c406a831feb85e35c426530e4658834378174210686aea6");

// One changeable folder: its key in the set's section, the title of its folder dialog and the
// field of the global paths that holds it.
struct Modificabile {
    const char* chiave;
    const char* titolo;
    QString Percorsi::*globale;
};
// The order is fixed: entry k belongs to row 6 + k and to position k of m_chk and m_base, so
// FOGLI, entry 2, is row 8.
const Modificabile kModificabili[4] = {
    {"TEMP", "FILE TEMPORANEI", &Percorsi::gsCartellaTemp},
    {"TESTI", "SCHEDE CLIENTI", &Percorsi::gsCartellaTesti},
    {"FOGLI", "FOGLI EXCEL DEI CLIENTI", &Percorsi::gsCartellaFogli},
    {"IMPEXP", "FILE DI EXPORT - IMPORT", &Percorsi::gsCartellaImpExp},
};

const char* kDidascalie[11] = {"Dati Base", "Visite", "Indici", "Aree di lavoro", "Salvataggi", "Moduli stampa",
                               "Temporanei", "Schede Cli.", "Fogli Cliente", "Esportazioni", "Previdenza"};

FrmPathDB::SceltaCartella& sceltaCartella()
{
    static FrmPathDB::SceltaCartella f;
    return f;
}

FrmPathDB::InputCodice& inputCodice()
{
    static FrmPathDB::InputCodice f;
    return f;
}

QString conSeparatore(const QString& f)
{
    return (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))) ? f : f + QLatin1Char('/');
}

QString senzaSeparatore(QString f)
{
    if (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    return f;
}

// Set 0 has no suffix, so its sections are plain PATH and REPORT, while set 3 uses PATH3 and
// REPORT3; the same text is kept in gsIndicePercorso, where empty therefore means set 0.
QString sezione(int set)
{
    return set == 0 ? QString() : QString::number(set);
}

// The path resolved through symbolic links: the deepest part that exists is
// made canonical and the components that do not exist yet are appended.
QString risolto(const QString& percorso)
{
    const QString scritto = QDir::cleanPath(QDir::fromNativeSeparators(percorso.trimmed()));
    QString p = scritto;
    QStringList mancanti;
    QFileInfo fi(p);
    // Climbs until something exists, noting each missing name in front of the earlier ones. With
    // /srv/link leading to /mnt/x, the path /srv/link/new/a collects new and a, then becomes
    // /mnt/x/new/a.
    while (!fi.exists()) {
        const QString padre = fi.path();
        if (padre == p)
            return scritto;   // not even the root exists
        mancanti.prepend(fi.fileName());
        p = padre;
        fi = QFileInfo(p);
    }
    QString c = fi.canonicalFilePath();
    for (const QString& m : mancanti)
        c += QLatin1Char('/') + m;
    return QDir::cleanPath(c);
}

// Gathers the differences of all bytes before answering, so the time taken does not show where the
// first wrong byte is; only unequal lengths end it early.
bool confrontoCostante(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
} // namespace

// ---- Folder sets -------------------------------------------------------------

QStringList ElencoSetPercorsi(const QString& fileIni)
{
    QStringList voci;
    for (int n = 0; n <= 9; ++n) {
        const QString cartella = LeggiIni(fileIni, kPath + sezione(n), QStringLiteral("FILE"));
        // Skipped sets leave a gap in the numbers, not a renumbering: with only PATH and PATH2
        // filled the entries start with 1 and 3, which NumeroNuovoSet relies on.
        if (cartella.trimmed().isEmpty())
            continue;
        const bool esiste = QFileInfo(cartella).isDir();
        voci << QString::number(n + 1) + QLatin1Char(' ') + (esiste ? QStringLiteral("   ") : QStringLiteral("* "))
                    + cartella;
    }
    return voci;
}

// Reads the number before the first blank: "10 * /x" gives 9, while a text without a number or
// with one outside 1 to 10 gives -1, so callers must test for a negative result.
int SetDaVoce(const QString& voce)
{
    bool ok = false;
    const int n = voce.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    return ok && n >= 1 && n <= 10 ? n - 1 : -1;
}

bool VoceMancante(const QString& voce)
{
    const qsizetype blank = voce.indexOf(QLatin1Char(' '));
    return blank >= 0 && voce.mid(blank + 1, 1) == QLatin1String("*");
}

// Finds the lowest free set, given entries in ascending order: for entries numbered 1, 2 and 4,
// position 2 holds set 3, so 2 is returned. With all ten sets present the result is 10, which is
// no set and must be refused by the caller.
int NumeroNuovoSet(const QStringList& voci)
{
    for (int p = 0; p < voci.size(); ++p)
        if (SetDaVoce(voci[p]) != p)
            return p;
    return int(voci.size());
}

bool CartellaDentro(const QString& folder, const QString& base)
{
    if (folder.trimmed().isEmpty() || base.trimmed().isEmpty())
        return false;
    const QString f = risolto(folder);
    const QString b = risolto(base);
    if (f.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // The separator keeps a sibling with the same beginning out: /srv/dati2 starts with /srv/dati
    // but not with /srv/dati/.
    const QString bs = b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/');
    return f.startsWith(bs, Qt::CaseInsensitive);
}

// ---- Access code ------------------------------------------------------------------

QString HashCodiceAccesso(const QString& codice, const QByteArray& sale, int iterazioni)
{
    const QByteArray h = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, codice.toUpper().toUtf8(),
                                                            sale, iterazioni, 32);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterazioni)
        .arg(QString::fromLatin1(sale.toHex()), QString::fromLatin1(h.toHex()));
}

bool CodiceAccessoValido(const QString& digitato, const QString& fileIni)
{
    QString memorizzato = LeggiIni(fileIni, QStringLiteral("BASE"), kChiaveCodice).trimmed();
    QStringList parti = memorizzato.split(QLatin1Char('$'));
    bool ok = false;
    // A blank value splits into a single part and so selects the built-in hash, as does another
    // tag; once the four parts are accepted, a bad value in them refuses the code instead of
    // falling back.
    if (parti.size() != 4 || parti[0] != QLatin1String("pbkdf2-sha256")) {
        parti = kCodicePredefinito.split(QLatin1Char('$'));
    }
    const int iterazioni = parti[1].toInt(&ok);
    // The iteration count comes from an editable file, so its range is limited: zero or less makes
    // no key, and a huge one would hold the window for a very long time.
    if (!ok || iterazioni < 1 || iterazioni > 10000000)
        return false;
    const QByteArray sale = QByteArray::fromHex(parti[2].toLatin1());
    const QByteArray atteso = QByteArray::fromHex(parti[3].toLatin1());
    if (sale.isEmpty() || atteso.size() != 32)
        return false;
    const QByteArray h = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, digitato.toUpper().toUtf8(),
                                                            sale, iterazioni, 32);
    return confrontoCostante(h, atteso);
}

// ---- The window -----------------------------------------------------------------------

void FrmPathDB::impostaSceltaCartella(SceltaCartella f) { sceltaCartella() = std::move(f); }
void FrmPathDB::impostaInputCodice(InputCodice f) { inputCodice() = std::move(f); }

FrmPathDB::FrmPathDB(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPathDB"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);

    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("lstPercorsi"));
    m_lista->setMaximumHeight(twipsToPx(1300));
    // The row changes both when the user picks a set and when riempiElenco fills the list; only
    // the first may re-read the paths.
    connect(m_lista, &QListWidget::currentRowChanged, this, [this](int riga) {
        if (!m_caricamento)
            scegliVoce(riga);
    });
    lay->addWidget(m_lista);

    auto* griglia = new QGridLayout;
    const QColor giallo(255, 255, 192);
    for (int i = 0; i < 11; ++i) {
        auto* didascalia = new QLabel(QString::fromLatin1(kDidascalie[i]), this);
        didascalia->setObjectName(QStringLiteral("lbDescr(%1)").arg(i));
        griglia->addWidget(didascalia, i, 0);
        m_path[size_t(i)] = new QLabel(this);
        m_path[size_t(i)]->setObjectName(QStringLiteral("lbPath(%1)").arg(i));
        m_path[size_t(i)]->setAutoFillBackground(true);
        m_path[size_t(i)]->setFrameShape(QFrame::Panel);
        m_path[size_t(i)]->setFrameShadow(QFrame::Sunken);
        QPalette pal = m_path[size_t(i)]->palette();
        pal.setColor(QPalette::Window, (i >= 6 && i <= 9) ? giallo : QColor(Qt::white));
        m_path[size_t(i)]->setPalette(pal);
        // A label has no click signal, so clicks on the paths are caught in eventFilter.
        m_path[size_t(i)]->installEventFilter(this);
        griglia->addWidget(m_path[size_t(i)], i, 1);
        if (i >= 6 && i <= 9) {
            const int k = i - 6;
            m_chk[size_t(k)] = new QCheckBox(this);
            m_chk[size_t(k)]->setObjectName(QStringLiteral("chkOperatore(%1)").arg(k));
            m_chk[size_t(k)]->setToolTip(QStringLiteral("Sottocartella dell'operatore"));
            connect(m_chk[size_t(k)], &QCheckBox::toggled, this, [this, k](bool acceso) {
                if (!m_caricamento)
                    spunta(k, acceso);
            });
            griglia->addWidget(m_chk[size_t(k)], i, 2);
        }
    }
    griglia->setColumnStretch(1, 1);
    lay->addLayout(griglia);

    auto* pulsanti = new QHBoxLayout;
    m_command1 = rigaPulsanti<3>(this, pulsanti, QStringLiteral("Command1"),
                                 {"&CONFERMA", "&USCITA", "&RIPRISTINA"}, 1);
    m_ambienti = new QPushButton(QStringLiteral("&AMBIENTI"), this);
    m_ambienti->setObjectName(QStringLiteral("cmdAmbienti"));
    m_ambienti->setToolTip(QStringLiteral("Imposta la cartella iniziale di VESTRA"));
    m_ambienti->setAutoDefault(false);
    pulsanti->addWidget(m_ambienti);
    lay->addLayout(pulsanti);
    connect(m_command1[0], &QPushButton::clicked, this, &FrmPathDB::conferma);
    connect(m_command1[1], &QPushButton::clicked, this, &FrmPathDB::reject);
    connect(m_command1[2], &QPushButton::clicked, this, &FrmPathDB::ripristina);
    connect(m_ambienti, &QPushButton::clicked, this, &FrmPathDB::ambienti);

}

void FrmPathDB::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (StatoFinestra(this) != 1) {
        int larghezza = 6900, altezza = 6000;
        ImponiDimensioniMinime(this, larghezza, altezza);
    }
}

// QDialog's accept and reject both end here, so SalvaFinestra runs on either way out, and before
// the base class hides the window.
void FrmPathDB::done(int r)
{
    SalvaFinestra(this);
    QDialog::done(r);
}

void FrmPathDB::apri()
{
    if (m_aperta)
        return;
    m_aperta = true;
    if (QWidget* principale = finestraPrincipale())
        ImpostaWidthTwips(this, InnerWidthTwips(principale) + 20);
    ImpostaHeightTwips(this, 4960);
    setWindowTitle(QStringLiteral("POSIZIONE DEI FILES UTILIZZATI - ") + percorsi().gsFileIni);
    RipristinaFinestra(this, true);

    // The copy must be taken before the list can be used, because scegliVoce and ambienti change
    // the global state at once. The index is also kept apart: ripristina needs it while the copy
    // stays reserved for leaving.
    m_statoIniziale = StatoIniziale{percorsi(), impostazioni()};
    m_indiceIniziale = percorsi().gsIndicePercorso;
    m_caricamento = true;
    riempiElenco();
    if (!percorsi().gsOperatore.trimmed().isEmpty())
        mostraRighe();
    m_caricamento = false;
}

void FrmPathDB::showEvent(QShowEvent* e)
{
    apri();
    QDialog::showEvent(e);
}

void FrmPathDB::riempiElenco()
{
    // The earlier value is put back at the end, not false, because apri calls this while its own
    // loading phase is still running.
    const bool prima = m_caricamento;
    m_caricamento = true;
    m_lista->clear();
    if (!plModAmbiente) {
        m_lista->hide();
        m_ambienti->hide();
        m_caricamento = prima;
        return;
    }
    const QStringList voci = ElencoSetPercorsi(percorsi().gsFileIni);
    m_lista->addItems(voci);
    const int attivo = percorsi().gsIndicePercorso.isEmpty() ? 0 : percorsi().gsIndicePercorso.toInt();
    for (int p = 0; p < voci.size(); ++p)
        if (SetDaVoce(voci[p]) == attivo)
            m_lista->setCurrentRow(p);
    m_lista->show();
    m_ambienti->setVisible(voci.size() < 9);
    m_caricamento = prima;
}

void FrmPathDB::mostraRighe()
{
    const QString previdenza = percorsi().gsPosizionePrevidenza != QLatin1String("LOCALE")
                                   ? percorsi().gsCartellaPrevidenzaRemota + percorsi().gsNomeDbPrevidenza
                                   : percorsi().gsCartellaBase + percorsi().gsOperatore + QLatin1Char('/') + percorsi().gsNomeDbPrevidenza;
    const Percorsi& pc = percorsi();
    const QString righe[11] = {pc.gsPathDbDati,       pc.gsPathDbVisite,  pc.gsCartellaBase + pc.gsNomeDbIndici,
                                  pc.gsPathDbLavoro,     pc.gsCartellaSave + pc.gsNomeDbDati,
                                  pc.gsCartellaReport,   pc.gsCartellaTemp,  pc.gsCartellaTesti,
                                  pc.gsCartellaFogli,    pc.gsCartellaImpExp, previdenza};
    for (int i = 0; i < 11; ++i)
        m_path[size_t(i)]->setText(righe[i]);
    m_righeMostrate = true;

    // setChecked emits toggled, and spunta would then rebuild the row's text from a base that is
    // not yet set.
    const bool prima = m_caricamento;
    m_caricamento = true;
    const QString coda = percorsi().gsOperatore + QLatin1Char('/');
    for (int k = 0; k < 4; ++k) {
        const QString f = percorsi().*(kModificabili[k].globale);
        // Without an operator there is no operator subfolder to recognise.
        const bool sotto = !percorsi().gsOperatore.isEmpty() && f.endsWith(coda);
        m_chk[size_t(k)]->setChecked(sotto);
        // Cuts the operator's part off: for operator AB, "/v/Temp/AB/" loses the 3 characters of
        // "AB/" and leaves the base "/v/Temp/"; a folder without that ending is its own base.
        m_base[size_t(k)] = sotto ? f.left(f.size() - coda.size()) : f;
    }
    m_caricamento = prima;
}

void FrmPathDB::rileggiSet()
{
    if (LeggiPercorsiIni() == EsitoImpostazioni::Ok)
        ImpostaParametri();
}

void FrmPathDB::scegliVoce(int riga)
{
    if (riga < 0 || riga >= m_lista->count())
        return;
    const QString voce = m_lista->item(riga)->text();
    const int set = SetDaVoce(voce);
    // An entry with a missing folder can be highlighted but is not taken over: index, paths and
    // rows stay on the earlier set.
    if (VoceMancante(voce) || set < 0)
        return;
    percorsi().gsIndicePercorso = sezione(set);
    rileggiSet();
    mostraRighe();
}

void FrmPathDB::spunta(int k, bool acceso)
{
    if (k < 0 || k > 3)
        return;
    // Only the text changes here; the global field follows in conferma, which copies the row's
    // text. With base "/v/Temp/" and operator AB a tick shows "/v/Temp/AB/".
    m_path[size_t(6 + k)]->setText(acceso ? m_base[size_t(k)] + percorsi().gsOperatore + QLatin1Char('/')
                                          : m_base[size_t(k)]);
}

QString FrmPathDB::sfoglia(const QString& iniziale, const QString& titolo)
{
    if (sceltaCartella())
        return sceltaCartella()(this, iniziale, titolo);
    return SfogliaCartella(this, iniziale, titolo);
}

void FrmPathDB::clickRiga(int riga)
{
    if (riga < 6 || riga > 9)
        return;
    const int k = riga - 6;
    QCheckBox* chk = m_chk[size_t(k)];
    const bool spuntata = chk->isChecked();
    // Unticking first lets spunta show the bare base while the user browses. The tick set again at
    // the end makes spunta append the operator's subfolder to the new base, or to the old one
    // after a cancel or an error.
    if (spuntata)
        chk->setChecked(false);

    QString y = sfoglia(senzaSeparatore(m_base[size_t(k)]), QString::fromLatin1(kModificabili[k].titolo));
    if (!y.trimmed().isEmpty()) {
        y = conSeparatore(QDir::fromNativeSeparators(y));
        if (CartellaDentro(y, percorsi().gsCartellaBase)) {
            MsgBox(QStringLiteral("NON SI PUO' UTILIZZARE LA DIRETTRICE DEI DATI"), vbOKOnly);
        } else {
            bool creata = QFileInfo(y).isDir();
            if (!creata) {
                // mkdir creates one level only, so a missing parent makes it fail; the parent is
                // then looked up to choose between the two messages.
                creata = QDir().mkdir(y);
                if (!creata) {
                    // The separator has to go first, because with it absolutePath would return the
                    // folder itself and not its parent.
                    const bool padre = QFileInfo(QFileInfo(senzaSeparatore(y)).absolutePath()).isDir();
                    MsgBox(QStringLiteral("ERRORE nella creazione della Direttrice") + QLatin1Char('\n')
                               + (padre ? QStringLiteral("75-Errore di accesso al percorso/file")
                                        : QStringLiteral("76-Percorso non trovato")),
                           vbOKOnly);
                }
            }
            if (creata) {
                m_path[size_t(riga)]->setText(y);
                m_base[size_t(k)] = y;
            }
        }
    }
    if (spuntata)
        chk->setChecked(true);
}

void FrmPathDB::ambienti()
{
    bool accettato = false;
    for (int tentativo = 0; tentativo < 3 && !accettato; ++tentativo) {
        QString codice;
        if (inputCodice()) {
            codice = inputCodice()(this, QStringLiteral("DIGITARE LA PASSWORD"), QStringLiteral("POSIZIONE DATABASE"));
        } else {
            bool ok = false;
            codice = QInputDialog::getText(this, QStringLiteral("POSIZIONE DATABASE"),
                                           QStringLiteral("DIGITARE LA PASSWORD"), QLineEdit::Password, QString(), &ok);
            if (!ok)
                codice.clear();
        }
        if (codice.trimmed().isEmpty())
            return;
        accettato = CodiceAccessoValido(codice, percorsi().gsFileIni);
    }
    if (!accettato) {
        MsgBox(QStringLiteral("PASSWORD ERRATA"), vbOKOnly);
        return;
    }
    QString iniziale;
    // Browsing starts in the folder that holds the data: "C:/App/Dati/" has "/DATI" at 6, so the
    // first 6 characters, "C:/App", are offered. Without such a part the program's own folder is
    // tried in the same way.
    const qsizetype dati = percorsi().gsCartellaBase.toUpper().indexOf(QStringLiteral("/DATI"), 1);
    const QString programma = CartellaProgramma();
    const qsizetype programmi = programma.toUpper().indexOf(QStringLiteral("/PROGRAMMI"), 1);
    if (dati > 0)
        iniziale = percorsi().gsCartellaBase.left(dati);
    else if (programmi > 0)
        iniziale = programma.left(programmi);

    QString x = sfoglia(iniziale, QStringLiteral("CARTELLA BASE DI VESTRA"));
    if (x.trimmed().isEmpty())
        return;
    x = conSeparatore(QDir::fromNativeSeparators(x));
    if (!QFileInfo(x + QStringLiteral("Dati")).isDir()) {
        MsgBox(QStringLiteral("Cartella senza DATI"), vbOKOnly);
        return;
    }

    const int s = NumeroNuovoSet(vociElenco());
    if (s > 9)
        return;   // every set is taken (the button is hidden then)
    // The section name is built from the index, so the index comes first: for set 2 the folders go
    // to PATH2 and the MODULI key to REPORT2.
    percorsi().gsIndicePercorso = sezione(s);
    percorsi().gsSezionePercorso = kPath + percorsi().gsIndicePercorso;
    percorsi().gsCartellaBase = x + QStringLiteral("Dati/");
    percorsi().gsCartellaWork = x + QStringLiteral("Work/");
    percorsi().gsCartellaReport = x + QStringLiteral("Moduli/");
    percorsi().gsCartellaSave = x + QStringLiteral("Save/");

    const QString& ini = percorsi().gsFileIni;
    const QString& sez = percorsi().gsSezionePercorso;
    // FILE is what makes the set appear in ElencoSetPercorsi. These writes take effect at once:
    // leaving the window restores the memory only, and the new set stays in the file.
    ScriviIni(ini, sez, QStringLiteral("FILE"), x + QStringLiteral("Dati/"));
    ScriviIni(ini, sez, QStringLiteral("WORK"), x + QStringLiteral("Work/"));
    ScriviIni(ini, sez, QStringLiteral("SAVE"), x + QStringLiteral("Save/"));
    ScriviIni(ini, QStringLiteral("REPORT") + percorsi().gsIndicePercorso, QStringLiteral("MODULI"), x + QStringLiteral("Moduli/"));
    ScriviIni(ini, sez, QStringLiteral("TEMP"), x + QStringLiteral("Temp/"));
    ScriviIni(ini, sez, QStringLiteral("TESTI"), x + QStringLiteral("Testi/"));
    ScriviIni(ini, sez, QStringLiteral("FOGLI"), x + QStringLiteral("Fogli/"));
    ScriviIni(ini, sez, QStringLiteral("IMPEXP"), x + QStringLiteral("Temp/"));

    rileggiSet();
    riempiElenco();
    if (!percorsi().gsOperatore.trimmed().isEmpty())
        mostraRighe();
}

void FrmPathDB::conferma()
{
    ScriviIni(percorsi().gsFileIni, QStringLiteral("BASE"), QStringLiteral("POSIZ"), percorsi().gsIndicePercorso);
    // Without an operator the rows were never filled: their empty texts
    // must not replace the folders of the settings file.
    for (int k = 0; k < 4 && m_righeMostrate; ++k) {
        // The file gets the base and a "%" for the operator, the global state the full folder:
        // ticked, with operator AB, "/v/Temp/%" is written and "/v/Temp/AB/" is used.
        QString valore = m_base[size_t(k)];
        if (m_chk[size_t(k)]->isChecked())
            valore += QLatin1Char('%');
        ScriviIni(percorsi().gsFileIni, percorsi().gsSezionePercorso, QString::fromLatin1(kModificabili[k].chiave), valore);
    }
    for (int k = 0; k < 4 && m_righeMostrate; ++k)
        percorsi().*(kModificabili[k].globale) = m_path[size_t(6 + k)]->text();
    // Dropping the copy makes the confirmed folders stay: a later close or reject finds nothing to
    // put back.
    m_statoIniziale.reset();
    QDialog::accept();
}

void FrmPathDB::ripristina()
{
    // Goes back to the set active at opening and reads it from the file again, so folders changed
    // in the rows but not confirmed are lost.
    percorsi().gsIndicePercorso = m_indiceIniziale;
    rileggiSet();
    mostraRighe();
}

void FrmPathDB::reject()
{
    // Back to the folders of this run: its databases are open on them.
    if (m_statoIniziale) {
        percorsi() = m_statoIniziale->percorsi;
        modificaImpostazioni() = m_statoIniziale->impostazioni;
        m_statoIniziale.reset();
    }
    QDialog::reject();
}

void FrmPathDB::closeEvent(QCloseEvent* e)
{
    // QDialog's close handler calls reject for a visible dialog; the emptied copy makes its
    // restoring step do nothing, and a window closed while hidden is restored here as well.
    if (m_statoIniziale) {
        percorsi() = m_statoIniziale->percorsi;
        modificaImpostazioni() = m_statoIniziale->impostazioni;
        m_statoIniziale.reset();
    }
    QDialog::closeEvent(e);
}

bool FrmPathDB::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 11; ++i)
            if (o == m_path[size_t(i)]) {
                clickRiga(i);
                return true;
            }
    }
    return QDialog::eventFilter(o, e);
}

QString FrmPathDB::percorsoRiga(int riga) const
{
    return riga >= 0 && riga < 11 ? m_path[size_t(riga)]->text() : QString();
}

QStringList FrmPathDB::vociElenco() const
{
    QStringList v;
    for (int i = 0; i < m_lista->count(); ++i)
        v << m_lista->item(i)->text();
    return v;
}

} // namespace vestra
