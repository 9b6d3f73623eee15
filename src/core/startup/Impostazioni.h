#pragma once
// The folders, the operator, the database paths and the settings of the
// global state, read from the local and shared settings files.
#include <QString>
#include <QStringList>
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
// PlusMinusUnica, each with its default. Nothing is computed without a base
// folder or with an operator code that cannot name a folder. A folder that
// cannot be created is left empty and its message ("ERRORE " + kind, the
// folder, the reason) is in avvisi, in order. The printer stays empty when
// the settings name none: the window side puts the system's default there.
// With `cartelle` false the working folders are left to
// CreaCartelleDiLavoro: the start makes them once the book has opened, so
// that a start that cannot open it writes nothing in its folder.
struct ParametriCalcolati {
    bool calcolati = false;
    QStringList avvisi;
};
ParametriCalcolati CalcolaParametri(bool cartelle = true);
// The working folders of the settings (save, temporary files, texts, sheets,
// import/export), each created when missing, with their messages.
ParametriCalcolati CreaCartelleDiLavoro();

// Creates the folder (one level) and, when the text holds "%", the
// operator's subfolder of what precedes it. Returns the normalised folder
// (also left in folder), or an empty text with the "ERRORE " + kind message
// added to avvisi.
QString CreaCartella(const QString& kind, QString& folder, QStringList& avvisi);

// The settings the main frame reads at its load besides the two routines
// above: background picture name, personalisation type, closed mandates.
void LeggiParametriCornice();

enum class EsitoImpostazioni {
    Ok,
    CartellaBaseMancante,   // the database open would fail
    OperatoreNonValido      // no folder is built from it
};

// The outcome of reading the settings: for a failure its message
// ("CARTELLA BASE DI VESTRA INESISTENTE", "CODICE OPERATORE NON VALIDO: ..."),
// and the folder messages of CalcolaParametri.
struct RisultatoImpostazioni {
    EsitoImpostazioni esito = EsitoImpostazioni::Ok;
    QString messaggio;
    ParametriCalcolati parametri;
    operator EsitoImpostazioni() const { return esito; }
};

// Folders, operator, network suffix and movements table. When no base folder
// is found nothing is set; an operator code that is not a valid folder name
// is cleared.
RisultatoImpostazioni LeggiPercorsi();

// The settings step of the frame's load: default operator from the user
// name, LeggiPercorsi, CalcolaParametri (the working folders too unless
// `cartelle` is false).
RisultatoImpostazioni PreparaImpostazioni(bool cartelle = true);

} // namespace vestra
