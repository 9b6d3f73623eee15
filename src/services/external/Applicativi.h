#pragma once
// Handing work to programs outside the system: a file to the program the
// local settings file names for its kind, the current client's sheet and
// card, the optional small programs, the client master-data window. What
// the user is told or asked is in services/ui/Applicativi.h.
//
// Programs are started with an argument list: a file or program path holding
// blanks or quotes arrives as it is, and nothing in a setting or a file name
// can add a command.
#include "core/shell/ModuliOpzionali.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vestra {

// Opens file with the program configured for the kind in section
// APPLICATIVI ("EXCEL", "EDITOR", "EXPLORER", "SCHEDE", any case), or with
// the kind itself taken as a program path. When that program does not exist
// the file goes to the desktop's default application for it. altro is a
// command-line text whose words (double quotes group) follow the file.
// When nothing could be started, ok is false and messaggio is what the
// user is told ("<program>  NON TROVATO").
struct EsitoApplicativo {
    bool ok = true;
    QString messaggio;
};
EsitoApplicativo AvviaApplicativo(const QString& tipo, const QString& file, const QString& altro = QString());
EsitoApplicativo AvviaApplicativo(const QString& tipo, const QString& file, const QStringList& argomenti);

// The text in double quotes when it is not blank and holds a blank;
// otherwise unchanged. For texts shown or stored as command lines.
QString TraVirgolette(const QString& testo);

// The client documents of a client (six digits): "XK" + code + ".xlsx" in
// gsCartellaFogli, "SK" + code + extension in gsCartellaTesti.
QString NomeFoglioCliente(int codice);
QString NomeSchedaCliente(int codice, const QString& programmaSchede);
// The program section APPLICATIVI names for client cards: "Schede", else
// "Editor".
QString ProgrammaSchede();

// Shows the client master-data window that suits the network: "GesCliB"
// for TLM, BQD, CRV and RKW, "GesCli" otherwise. The client screens register
// how to open themselves; returns the name of the window chosen.
QString FinestraAnagraficaClienti(const QString& codiceRete);
QString ApriAnagraficaClienti();
void registraAnagraficaClienti(const QString& nomeFinestra, std::function<void()> apri);

} // namespace vestra
