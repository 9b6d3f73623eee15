#pragma once
// The folders, the operator, the database paths and the settings of the
// global state, read from the local and shared settings files.
#include <QString>
#include <optional>

namespace vestra {

// The user name the default operator code comes from: the system's user
// name unless a test set another one (nullopt = back to the system's).
QString UtenteSistema();
void ImpostaUtenteSistema(std::optional<QString> name);

// The number of the first path section (0 for "PATH", 1..9 for "PATH1".."PATH9")
// whose FILE names an existing folder, or -1. Writes POSIZ of section BASE.
int CercaCartellaBase();


// An operator code becomes a folder name: letters and digits only (blank is
// allowed: no operator subfolder).
bool OperatoreValido(const QString& codice);

// Database paths, working folders and every setting from cmmovpos to
// PlusMinusUnica, each with its default.
void ImpostaParametri();

// Creates the folder (one level) and, when the text holds "%", the
// operator's subfolder of what precedes it. Returns the normalised folder
// (also left in folder), or an empty text after the "ERRORE " + kind message.
QString CreaCartella(const QString& kind, QString& folder);

// The settings the main frame reads at its load besides the two routines
// above: background picture name, personalisation type, closed mandates.
void LeggiParametriCornice();

enum class EsitoImpostazioni {
    Ok,
    CartellaBaseMancante,   // the message was shown; the database open would fail
    OperatoreNonValido      // the message was shown; no folder is built from it
};

// Folders, operator, network suffix and movements table. When no base folder
// is found ("CARTELLA BASE DI VESTRA INESISTENTE" shown) nothing is set; an
// operator code that is not a valid folder name is reported and cleared.
EsitoImpostazioni LeggiPercorsiIni();

// The settings step of the frame's load: default operator from the user
// name, LeggiPercorsiIni, the operator code, ImpostaParametri.
EsitoImpostazioni CaricaImpostazioni();

} // namespace vestra
