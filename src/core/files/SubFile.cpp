/*
 * Wraps file and folder work for the rest of the program: deleting with a timed wait, finding the
 * program for a document, choosing folders and opening files with questions to the user. Blank
 * paths are turned away early or replaced by the current folder. The opening routine checks the
 * name, asks for consent when told to, and then tries until the file opens or the error dialogue
 * ends the attempts.
 */
#include "core/files/SubFile.h"

#include "core/StatoCore.h"
#include "platform/shell/Processi.h"
#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/ui/ErroreFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace vestra {

namespace {
constexpr int kAttesaPredefinita = 0;

// The error number the file-error dialogue knows, from what the failed open
// left behind.
int numeroErrore(const QFile& f, int tipo)
{
    // The folder is tested first, since a missing folder also makes the file missing. A missing
    // file gives 53 only when reading; for the other kinds its absence is no obstacle in itself,
    // so the failure counts as 75.
    const QFileInfo fi(f.fileName());
    if (!QFileInfo(fi.absolutePath()).isDir())
        return 76;                      // path not found
    if (!fi.exists() && tipo == AperturaLettura)
        return 53;                      // file not found: not the dialogue's, no message
    return 75;                          // path/file access error (rights, a folder, a lock)
}
} // namespace

bool EsisteFileApi(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    return QFileInfo::exists(path);
}

void EliminaFile(const QString& path, int& attesa)
{
    if (path.trimmed().isEmpty())
        return;
    // The default is written back through the reference, so the caller's variable changes too.
    if (attesa < 0)
        attesa = kAttesaPredefinita;
    // A wait of 2 gives 10000 ms. The product is worked out in 64 bits because a large wait times
    // 5000 would overflow an int.
    const qint64 limite = qint64(attesa) * 5000;
    QElapsedTimer orologio;             // monotonic: midnight does not stretch the wait
    orologio.start();
    // Each pass tries the deletion before looking at the clock, so even a wait of 0 makes one
    // attempt. A file that has meanwhile vanished by other means also ends the loop.
    for (;;) {
        if (!EsisteFileApi(path))
            return;
        // Keeps the windows alive during the wait; event handlers can therefore run in the middle
        // of this call.
        QCoreApplication::processEvents();
        if (QFile::remove(path))
            return;
        if (orologio.elapsed() > limite)
            return;
    }
}

void EliminaFile(const QString& path)
{
    // The -1 selects the default wait, and the local variable takes the value written back.
    int attesa = -1;
    EliminaFile(path, attesa);
}

void CambiaCartella(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    QDir::setCurrent(path);
}

QString CercaEseguibile(const QString& documento)
{
    const QString d = documento.trimmed();
    if (d.isEmpty())
        return QStringLiteral("#File non trovato");
    const QFileInfo fi(d);
    // A missing document is told apart by its folder: if that exists only the file is lacking,
    // otherwise the path itself is wrong.
    if (!fi.exists())
        return QFileInfo(fi.absolutePath()).isDir() ? QStringLiteral("#File non trovato")
                                                    : QStringLiteral("#Percorso non trovato");
    if (fi.isDir())
        return QStringLiteral("#Nessuna associazione");
    // A program is its own opener, so the association is looked up only for other documents.
    // Results starting with "#" are messages, not paths, and must be tested for before use.
    if (shell::programmaEseguibile(fi.absoluteFilePath()))
        return fi.absoluteFilePath();
    const QString prog = shell::programmaAssociato(fi.absoluteFilePath());
    return prog.isEmpty() ? QStringLiteral("#Nessuna associazione") : prog;
}

void CercaFileEsplora(const QString& cartella)
{
    const QString c = cartella.trimmed().isEmpty() ? QDir::currentPath() : cartella.trimmed();
    shell::apriConDesktop(QUrl::fromLocalFile(QFileInfo(c).absoluteFilePath()));
}

QString SfogliaCartella(QWidget* owner, const QString& cartellaIniziale, const QString& titolo)
{
    // The result is empty when the user cancels.
    return QFileDialog::getExistingDirectory(owner, titolo, cartellaIniziale.trimmed(),
                                             QFileDialog::ShowDirsOnly);
}

bool NomeArchivioValido(const QString& nome)
{
    if (nome.isEmpty())
        return false;
    // Separators and colons are let through, so a full path passes as well as a bare name.
    for (const QChar c : nome) {
        switch (c.unicode()) {
        case ';': case '<': case '=': case '>': case '?': case '[': case '*': case ']':
            return false;
        default:
            break;
        }
    }
    return true;
}

// Returns numero once the file is open and 0 in the other cases, so numero must not be 0 if the
// caller is to tell them apart.
int ControllaNomeArchivio(const QString& nome, int numero, int tipo, int /*lunghezzaRecord*/, bool chiedi,
                          QFile& file)
{
    if (!NomeArchivioValido(nome)) {
        MsgBox(QStringLiteral("Il nome dell'archivio ") + nome + QStringLiteral(" non e' corretto"),
               vbExclamation | vbOKOnly, QStringLiteral("Nome errato"));
        return 0;
    }
    if (chiedi) {
        // Writing over an existing file asks about replacing it. Writing to a new one falls to the
        // second branch, which asks about creating it.
        if (tipo == AperturaScrittura && EsisteFile(nome, 0)) {
            statoCore().gsMessaggio = QStringLiteral("Archivio esistente");
            if (MsgBox(QStringLiteral("L'archivio ") + nome + QStringLiteral(" esiste gia'.") + QLatin1Char('\n')
                           + QStringLiteral("Lo vuoi sostituire?"),
                       vbYesNo | vbExclamation, statoCore().gsMessaggio) == vbNo)
                return 0;
        } else if (!EsisteFile(nome, 0)) {
            statoCore().gsMessaggio = QStringLiteral("Archivio inesistente");
            if (MsgBox(QStringLiteral("L'archivio ") + nome + QStringLiteral(" non esiste.") + QLatin1Char('\n')
                           + QStringLiteral("Lo vuoi creare?"),
                       vbYesNo | vbExclamation, statoCore().gsMessaggio) == vbNo)
                return 0;
        }
    }
    QIODevice::OpenMode modo;
    // Only AperturaScrittura empties the file. The append and read-write kinds keep what is there,
    // and an unknown kind leaves before the file object is touched.
    switch (tipo) {
    case AperturaScrittura: modo = QIODevice::WriteOnly | QIODevice::Truncate; break;
    case AperturaLettura: modo = QIODevice::ReadOnly; break;
    case AperturaAggiunta: modo = QIODevice::WriteOnly | QIODevice::Append; break;
    case AperturaRecord:
    case AperturaBinaria: modo = QIODevice::ReadWrite; break;
    default: return 0;
    }
    // QFile does not allow its name to be changed while it is open.
    if (file.isOpen())
        file.close();
    file.setFileName(nome);
    for (;;) {
        if (file.open(modo))
            return numero;
        // Worked out again on each round, because the cause may change between attempts. A 0 from
        // the dialogue means try again.
        int errore = numeroErrore(file, tipo);
        if (ErroreFile(errore, nome) != 0)
            return 0;
    }
}

} // namespace vestra
