#pragma once
// The columns of table Clienti as the client record holds them: one list for
// the reader, the new-client writers and the cleared record, so that a column
// and its width are written down once.
#include "core/RecCliente.h"

#include <variant>

namespace vestra {

struct ColonnaCliente {
    // How the new-client writers store the field.
    enum class Scrittura {
        No,       // left to the database's default
        Come,     // as held; a blank text is stored as ""
        Taglia,   // trimmed
    };
    const char* nome;
    std::variant<QString RecCliente::*, int RecCliente::*, double RecCliente::*> campo;
    int larghezza;   // texts: fixed width, blank-padded; 0 = free length
    Scrittura scrittura;
    // A code table's stored key: read and written as held, never cut,
    // padded or trimmed (a twin stored with blanks is a row of its own); a
    // blank one is stored blank.
    bool chiave = false;
};

inline const ColonnaCliente kColonneCliente[] = {
    {"CliCodice", &RecCliente::CliCodice, 0, ColonnaCliente::Scrittura::Come},
    {"CliRagsoc", &RecCliente::CliRagsoc, 35, ColonnaCliente::Scrittura::Taglia},
    {"CliRagsocEstesa", &RecCliente::CliRagsocEstesa, 35, ColonnaCliente::Scrittura::Taglia},
    {"CliIndirizzo", &RecCliente::CliIndirizzo, 35, ColonnaCliente::Scrittura::Taglia},
    {"CliLocalita", &RecCliente::CliLocalita, 35, ColonnaCliente::Scrittura::Taglia},
    {"CliCap", &RecCliente::CliCap, 5, ColonnaCliente::Scrittura::Come},
    {"CliProvincia", &RecCliente::CliProvincia, 3, ColonnaCliente::Scrittura::Come, true},
    {"CliNazione", &RecCliente::CliNazione, 3, ColonnaCliente::Scrittura::Come, true},
    {"CliCorrispondenza", &RecCliente::CliCorrispondenza, 0, ColonnaCliente::Scrittura::No},
    {"CliCorRagsoc", &RecCliente::CliCorRagsoc, 35, ColonnaCliente::Scrittura::No},
    {"CliCorIndirizzo", &RecCliente::CliCorIndirizzo, 35, ColonnaCliente::Scrittura::No},
    {"CliCorLocalita", &RecCliente::CliCorLocalita, 35, ColonnaCliente::Scrittura::No},
    {"CliCorCap", &RecCliente::CliCorCap, 5, ColonnaCliente::Scrittura::No},
    {"CliCorProvincia", &RecCliente::CliCorProvincia, 3, ColonnaCliente::Scrittura::No, true},
    {"CliPartitaIva", &RecCliente::CliPartitaIva, 11, ColonnaCliente::Scrittura::Taglia},
    {"CliCodiceFiscale", &RecCliente::CliCodiceFiscale, 16, ColonnaCliente::Scrittura::Taglia},
    {"CliCategoria", &RecCliente::CliCategoria, 5, ColonnaCliente::Scrittura::Taglia},
    {"CliAgevolazione", &RecCliente::CliAgevolazione, 5, ColonnaCliente::Scrittura::Taglia},
    {"CliSesso", &RecCliente::CliSesso, 1, ColonnaCliente::Scrittura::Taglia},
    {"CliTelefono", &RecCliente::CliTelefono, 14, ColonnaCliente::Scrittura::Taglia},
    {"CliNatoA", &RecCliente::CliNatoA, 35, ColonnaCliente::Scrittura::Taglia},
    {"CliNatoProv", &RecCliente::CliNatoProv, 2, ColonnaCliente::Scrittura::Come, true},
    {"CliNatoIl", &RecCliente::CliNatoIl, 0, ColonnaCliente::Scrittura::Come},
    {"CliDocumTipo", &RecCliente::CliDocumTipo, 1, ColonnaCliente::Scrittura::Taglia},
    {"CliDocumento", &RecCliente::CliDocumento, 20, ColonnaCliente::Scrittura::Taglia},
    {"CliDocRilascA", &RecCliente::CliDocRilascA, 35, ColonnaCliente::Scrittura::Taglia},
    {"CliDocRilascIl", &RecCliente::CliDocRilascIl, 10, ColonnaCliente::Scrittura::Taglia},
    {"CliContoCo", &RecCliente::CliContoCo, 30, ColonnaCliente::Scrittura::Taglia},
    {"CliAbbinamento", &RecCliente::CliAbbinamento, 0, ColonnaCliente::Scrittura::No},
    {"CliVisite", &RecCliente::CliVisite, 13, ColonnaCliente::Scrittura::Come},
    {"CliUltimaVisita", &RecCliente::CliUltimaVisita, 0, ColonnaCliente::Scrittura::No},
    {"CliOraVisita", &RecCliente::CliOraVisita, 5, ColonnaCliente::Scrittura::Taglia},
    {"CliTelefono1", &RecCliente::CliTelefono1, 15, ColonnaCliente::Scrittura::Taglia},
    {"CliTelefono2", &RecCliente::CliTelefono2, 15, ColonnaCliente::Scrittura::Taglia},
    {"CliTelefono3", &RecCliente::CliTelefono3, 15, ColonnaCliente::Scrittura::Taglia},
    {"CliNote", &RecCliente::CliNote, 0, ColonnaCliente::Scrittura::Taglia},
    {"CliEta", &RecCliente::CliEta, 0, ColonnaCliente::Scrittura::Come},
    {"CliRischio", &RecCliente::CliRischio, 1, ColonnaCliente::Scrittura::Come},
    {"CliRischioData", &RecCliente::CliRischioData, 0, ColonnaCliente::Scrittura::Come},
    {"CliRelazione", &RecCliente::CliRelazione, 3, ColonnaCliente::Scrittura::Come, true},
    {"CliRiconosci", &RecCliente::CliRiconosci, 3, ColonnaCliente::Scrittura::Come, true},
    {"CliReferenze", &RecCliente::CliReferenze, 3, ColonnaCliente::Scrittura::Come, true},
    {"CliAttivita", &RecCliente::CliAttivita, 3, ColonnaCliente::Scrittura::Come, true},
    {"CliDossier", &RecCliente::CliDossier, 0, ColonnaCliente::Scrittura::Taglia},
};

} // namespace vestra
