#pragma once
// The record of a client and of a linked person as the screens hold them.
#include <QString>

namespace vestra {

// The current client (table Clienti). Texts of fixed width are kept
// blank-padded to the width noted beside them by the readers; texts without a
// width are of free length.
struct RecCliente {
    int CliCodice = 0;
    QString CliRagsoc;            // fixed width (35), blank-padded
    QString CliRagsocEstesa;      // 35
    QString CliIndirizzo;         // 35
    QString CliLocalita;          // 35
    QString CliCap;               // 5
    QString CliProvincia;         // 3
    QString CliNazione;           // 3
    int CliCorrispondenza = 0;    // byte
    QString CliCorRagsoc;         // 35
    QString CliCorIndirizzo;      // 35
    QString CliCorLocalita;       // 35
    QString CliCorCap;            // 5
    QString CliCorProvincia;      // 3
    QString CliPartitaIva;        // 11
    QString CliCodiceFiscale;     // 16
    QString CliCategoria;         // 5 ("ZZZZZ" = closed client)
    QString CliAgevolazione;      // 5
    QString CliSesso;             // 1
    QString CliTelefono;          // 14
    QString CliNatoA;             // 35
    QString CliNatoProv;          // 2
    double CliNatoIl = 0;         // day number
    QString CliDocumTipo;         // 1
    QString CliDocumento;         // 20
    QString CliDocRilascA;        // 35
    QString CliDocRilascIl;       // 10
    QString CliContoCo;           // 30
    int CliAbbinamento = 0;
    QString CliVisite;            // 13
    int CliUltimaVisita = 0;      // day number of the last visit
    QString CliOraVisita;         // 5
    QString NomeVisualizzato;     // built by the readers
    QString CliTelefono1;         // 15
    QString CliTelefono2;         // 15
    QString CliTelefono3;         // 15
    QString CliNote;              // free length
    int CliEta = 0;               // byte
    QString CliRischio;           // 1
    double CliRischioData = 0;    // day number
    QString CliRelazione;         // 3
    QString CliRiconosci;         // 3
    QString CliReferenze;         // 3
    QString CliAttivita;          // 3
    QString CliDossier;           // free length
};

// The current linked person (table CliCollegati).
struct RecClienteCollegato {
    int CliCodice = 0;
    int CliBase = 0;              // the client the person is tied to
    QString CliRagsoc;            // 35
    QString CliIndirizzo;         // 35
    QString CliLocalita;          // 35
    QString CliCap;               // 5
    QString CliProvincia;         // 3
    QString CliPartitaIva;        // 11
    QString CliCodiceFiscale;     // 16
    QString CliSesso;             // 1
    QString CliNatoA;             // 35
    QString CliNatoProv;          // 3
    double CliNatoIl = 0;         // day number
    QString CliNote;              // free length
    QString CliTipoCollegamento;  // free length
};
} // namespace vestra

