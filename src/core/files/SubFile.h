#pragma once
// Small routines around files and folders that the whole program shares.
#include <QString>

class QFile;
class QWidget;

namespace vestra {

// Open kinds of ControllaNomeArchivio.
enum TipoApertura : int {
    AperturaScrittura = 1,   // a new file replaces the old
    AperturaLettura = 2,
    AperturaAggiunta = 3,
    AperturaRecord = 4,      // fixed-length records (read and write)
    AperturaBinaria = 5      // raw bytes (read and write)
};

// True when the path names an existing file or folder. No wildcards.
bool EsisteFileApi(const QString& path);

// Deletes the file, waiting up to attesa x 5 seconds for it to go (a file
// another program holds open may take a moment). A negative wait becomes
// the default wait (0: one pass), also in the caller's variable. Errors are
// never reported: a file that cannot be deleted in time stays.
void EliminaFile(const QString& path, int& attesa);
void EliminaFile(const QString& path);

// Makes path the current folder (and its drive, where drives exist);
// a folder that cannot be entered leaves the current one.
void CambiaCartella(const QString& path);

// The program that opens the document, or one of "#Nessuna associazione",
// "#File non trovato", "#Percorso non trovato", "#Formato errato".
QString CercaEseguibile(const QString& documento);

// Opens the file manager on the folder (the place to search files from).
void CercaFileEsplora(const QString& cartella);

// Lets the user choose a folder, starting from cartellaIniziale when it is
// not blank; the empty text when cancelled.
QString SfogliaCartella(QWidget* owner, const QString& cartellaIniziale, const QString& titolo);

// Checks the name, optionally asks before replacing or creating, and opens
// file on it in the given kind. Returns numero when the file was opened,
// else 0. File-system errors offer a retry (ErroreFile). The caller writes
// or reads file and closes it.
int ControllaNomeArchivio(const QString& nome, int numero, int tipo, int lunghezzaRecord, bool chiedi,
                          QFile& file);

// True when the name is not empty and holds none of ; < = > ? [ * ].
bool NomeArchivioValido(const QString& nome);

} // namespace vestra
