/*
 * Lets the user pick a folder, and opens an archive on the caller's QFile after checking its name
 * and, if asked, confirming with the user. The opening returns the caller's own numero on success
 * and 0 on a bad name, a refusal or a failure given up.
 */
#include "core/ui/SubFile.h"
#include "platform/ui/ErroreFile.h"

#include "platform/ui/MsgBox.h"
#include "platform/util/Convert.h"
#include "platform/util/Files.h"

#include <QFile>
#include <QFileDialog>

namespace vestra {

QString SfogliaCartella(QWidget* owner, const QString& cartellaIniziale, const QString& titolo)
{
    // A cancelled choice comes back as an empty string.
    return QFileDialog::getExistingDirectory(owner, titolo, cartellaIniziale.trimmed(),
                                             QFileDialog::ShowDirsOnly);
}

int ControllaNomeArchivio(const QString& nome, int numero, int tipo, int /*lunghezzaRecord*/, bool chiedi,
                          QFile& file)
{
    if (!NomeArchivioValido(nome)) {
        MsgBox(QStringLiteral("Il nome dell'archivio ") + nome + QStringLiteral(" non e' corretto"),
               vbExclamation | vbOKOnly, QStringLiteral("Nome errato"));
        return 0;
    }
    if (chiedi) {
        // Only writing asks before replacing; a missing archive is asked about in every mode, and
        // an existing one opened otherwise raises no question.
        if (tipo == AperturaScrittura && EsisteFile(nome, 0)) {
            if (MsgBox(QStringLiteral("L'archivio ") + nome + QStringLiteral(" esiste gia'.") + QLatin1Char('\n')
                           + QStringLiteral("Lo vuoi sostituire?"),
                       vbYesNo | vbExclamation, QStringLiteral("Archivio esistente"))
                == vbNo)
                return 0;
        } else if (!EsisteFile(nome, 0)) {
            if (MsgBox(QStringLiteral("L'archivio ") + nome + QStringLiteral(" non esiste.") + QLatin1Char('\n')
                           + QStringLiteral("Lo vuoi creare?"),
                       vbYesNo | vbExclamation, QStringLiteral("Archivio inesistente"))
                == vbNo)
                return 0;
        }
    }
    for (;;) {
        const int errore = ApriArchivio(nome, tipo, file);
        if (errore == 0)
            return numero;
        // A negative code ends at once without calling ErroreFile; for a positive one, a 0 from
        // ErroreFile tries the opening again.
        if (errore < 0 || ErroreFile(errore, nome) != 0)
            return 0;
    }
}

} // namespace vestra
