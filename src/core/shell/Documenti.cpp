/*
 * Hands a document, an address or a program to the desktop shell and turns a failure code into
 * words for the user. Both routines take one pair of quotes off the file and use the same shell
 * call; they differ in how they pass the parameters and in which codes they explain. Nothing is
 * shown here: code, message and title travel back in the result.
 */
#include "core/shell/Documenti.h"

#include "platform/shell/Processi.h"

#include <QProcess>

namespace vestra {

namespace {
// The empty text stands for success and for any code not listed, and AvviaDocumento then leaves
// message and title empty. Its callers must look at codice to tell the two apart.
QString spiegazione(int codice)
{
    switch (codice) {
    case shell::ShellRisorse:
        return QStringLiteral("Memoria o risorse del sistema esaurite. ");
    case shell::ShellFileNonTrovato:
        return QStringLiteral("Impossibile trovare il file. ");
    case shell::ShellCartellaNonTrovata:
        return QStringLiteral("Impossibile trovare la cartella. ");
    case shell::ShellFormatoErrato:
        return QStringLiteral("Il formato del file non è valido. ");
    case shell::ShellNessunaAssociazione:
        return QStringLiteral("Il sistema in uso non presenta alcuna associazione per questo tipo di file. ")
            + QStringLiteral("\r\r")
            + QStringLiteral("Installare un'applicazione appropriata oppure creare un'associazione. ")
            + QStringLiteral("\r")
            + QStringLiteral("Per creare un'associazione, selezionare il file sottoindicato. Tenendo ")
            + QStringLiteral("\r")
            + QStringLiteral("premuto il tasto Shift, cliccare col pulsante destro del mouse sul file. ")
            + QStringLiteral("\r")
            + QStringLiteral("Selezionare la voce \"Apri con...\" e spuntare la casella \"Utilizza ")
            + QStringLiteral("\r")
            + QStringLiteral("sempre...\". Selezionare l'applicazione appropriata e scegliere [Ok]. ");
    default:
        return {};
    }
}

// A file written in double quotes (as some callers pass it) loses them.
QString senzaVirgolette(const QString& s)
{
    // Trimming comes first so that quotes behind outer blanks are still found. The length test
    // keeps a lone quote from counting as both the opening and the closing one.
    const QString t = s.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
        return t.mid(1, t.size() - 2);
    return t;
}
} // namespace

EsitoShell AvviaDocumento(const QString& file, const QString& parametri, const QString& cartella)
{
    EsitoShell esito;
    const QString par = parametri.trimmed();
    // The text goes over whole, blanks included: "a b" is one argument here, while AvviaProgramma
    // makes two of it. A blank text gives no argument at all, not an empty one.
    const QStringList argomenti = par.isEmpty() ? QStringList() : QStringList{parametri};
    esito.codice = shell::apriConShell(senzaVirgolette(file), argomenti, cartella);
    const QString testo = spiegazione(esito.codice);
    if (!testo.isEmpty()) {
        QString msg = testo + QStringLiteral("\r\r") + QStringLiteral("Percorso: '") + file.trimmed()
            + QStringLiteral("'") + QStringLiteral("\r");
        if (!cartella.trimmed().isEmpty())
            msg += QStringLiteral("Cartella: '") + cartella.trimmed() + QStringLiteral("'") + QStringLiteral("\r");
        if (!par.isEmpty())
            msg += QStringLiteral("Parametri: '") + par + QStringLiteral("'");
        esito.messaggio = msg;
        esito.titolo = QStringLiteral("RunFile: Errore di esecuzione");
    }
    return esito;
}

EsitoShell AvviaProgramma(const QString& file, const QString& parametri)
{
    EsitoShell esito;
    esito.codice = shell::apriConShell(senzaVirgolette(file), QProcess::splitCommand(parametri));
    // Shell codes up to 32 are failures, and here each of them gets a message: the memory text for
    // ShellRisorse, the general one for the rest.
    if (esito.codice > 32)
        return esito;
    esito.titolo = QStringLiteral("ERRORE IN ESECUZIONE DI '") + file + QStringLiteral("'");
    if (esito.codice == shell::ShellRisorse)
        esito.messaggio = QStringLiteral("MEMORIA DI SISTEMA INSUFFICIENTE");
    else
        esito.messaggio = QStringLiteral("ERRORE DI ESECUZIONE DEL PROGRAMMA  '") + file + QStringLiteral("' ");
    return esito;
}

} // namespace vestra
