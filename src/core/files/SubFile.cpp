#include "core/files/SubFile.h"

#include "platform/shell/Processi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

namespace vestra {

namespace {
constexpr int kAttesaPredefinita = 0;

// The error number the file-error dialogue knows, from what the failed open
// left behind.
int numeroErrore(const QFile& f, int tipo)
{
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
    if (attesa < 0)
        attesa = kAttesaPredefinita;
    const qint64 limite = qint64(attesa) * 5000;
    QElapsedTimer orologio;             // monotonic: midnight does not stretch the wait
    orologio.start();
    for (;;) {
        if (!EsisteFileApi(path))
            return;
        if (QFile::remove(path))
            return;
        if (orologio.elapsed() > limite)
            return;
        // The other program needs a moment to let go; no events run here,
        // so a handler cannot be re-entered while a file is being removed.
        QThread::msleep(20);
    }
}

void EliminaFile(const QString& path)
{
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
    if (!fi.exists())
        return QFileInfo(fi.absolutePath()).isDir() ? QStringLiteral("#File non trovato")
                                                    : QStringLiteral("#Percorso non trovato");
    if (fi.isDir())
        return QStringLiteral("#Nessuna associazione");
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

bool NomeArchivioValido(const QString& nome)
{
    if (nome.isEmpty())
        return false;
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

int ApriArchivio(const QString& nome, int tipo, QFile& file)
{
    QIODevice::OpenMode modo;
    switch (tipo) {
    case AperturaScrittura: modo = QIODevice::WriteOnly | QIODevice::Truncate; break;
    case AperturaLettura: modo = QIODevice::ReadOnly; break;
    case AperturaAggiunta: modo = QIODevice::WriteOnly | QIODevice::Append; break;
    case AperturaRecord:
    case AperturaBinaria: modo = QIODevice::ReadWrite; break;
    default: return -1;
    }
    if (file.isOpen())
        file.close();
    file.setFileName(nome);
    if (file.open(modo))
        return 0;
    return numeroErrore(file, tipo);
}

} // namespace vestra
