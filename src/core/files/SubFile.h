#pragma once
// Small routines around files and folders that the whole program shares.
#include <QString>

class QFile;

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

// Opens file on nome in the given kind (an open file is closed first).
// Returns 0 when it is open; otherwise the file error number the file-error
// dialogue knows (76 path not found, 75 access refused or locked) or 53
// when a file to read does not exist; -1 for an unknown kind, with file
// untouched. The window-side routine with the questions and the retry is
// ControllaNomeArchivio (core/ui/SubFile.h).
int ApriArchivio(const QString& nome, int tipo, QFile& file);

// True when the name is not empty and holds none of ; < = > ? [ * ].
bool NomeArchivioValido(const QString& nome);

} // namespace vestra
