#pragma once
// A book of one's own, empty: its folders, the local settings file beside the
// program pointing there, and the database files made by the program's own
// creator with their standard rows only (no client, mandate or movement),
// plus the causal codes the program itself writes into its work copies.
// Files already there are kept as they are. It shows nothing: a failure
// comes back as its text.
#include <QString>

namespace vestra {

struct LibroVuoto {
    QString cartella;            // the base folder (PATH/FILE)
    QString cartellaProgramma;   // the program's folder: the local settings file goes there
    QString operatore = QStringLiteral("STUDIO");
    QString cartellaModuli;      // the report layouts (REPORT/MODULI)

    // The folders above with a trailing "/".
    QString base() const;
    QString programma() const;
    QString lavoro() const;      // the work folder, "work/" in the base folder
    QString fileIni() const;     // the local settings file
};

// The base folder with the operator's folder, and the work folder with his.
bool CreaCartelleLibro(const LibroVuoto& libro, QString* errore = nullptr);

// The folders, the report layouts and the operator in the local settings
// file; its other keys stay.
void ScriviPercorsiLibro(const LibroVuoto& libro);

// The start-up on the settings written (the program's folder becomes
// libro.cartellaProgramma), then the database files still missing, made
// from the schema at the paths the start-up computed.
bool CreaFileLibro(const LibroVuoto& libro, QString* errore = nullptr);

// The whole empty book: folders, settings, database files and the standard
// causal codes. The settings keys that name rows of a sample book are
// emptied, so that a settings file written for one names nothing here.
bool ScriviLibroVuoto(const LibroVuoto& libro, QString* errore = nullptr);

} // namespace vestra
