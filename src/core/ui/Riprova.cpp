#include "core/ui/Riprova.h"

#include <QCoreApplication>
#include <QWidget>

#include "core/Percorsi.h"
#include "core/StatoCore.h"
#include "core/db/Archivi.h"
#include "core/db/Connessioni.h"
#include "platform/ui/MsgBox.h"

namespace vestra {

namespace {

QString titoloProgramma()
{
    return QCoreApplication::applicationName().toUpper();
}

// The progress text on the waiting window, painted at once: the start does
// not return to the event loop between its steps.
Avanzamento avanzamentoSu(QObject* label)
{
    if (!label)
        return {};
    return [label](const QString& text) {
        label->setProperty("text", text);
        if (auto* w = qobject_cast<QWidget*>(label))
            w->repaint();
    };
}

void mostraTabellaMancante(const QString& messaggio)
{
    if (!messaggio.isEmpty())
        MsgBox(messaggio, vbOKOnly + vbCritical, titoloProgramma() + QStringLiteral(" -ERRORE CONNESIONE TABELLE"));
}

// Files that cannot be written open for reading: said once, at the start,
// with the reason; a save then fails with the same reason. They can be
// consulted while the work tables, where every check, situation and print
// is prepared, can be written; where they cannot, the start says so.
void avvisaSolaLettura()
{
    const Database& d = Database::current();
    if (!d.isOpen())
        return;
    const QString motivo = d.motivoSolaLettura();
    if (motivo.isEmpty())
        return;
    if (d.isReadOnly(QString::fromLatin1(Database::kWork))) {
        const QString senzaProprio = MotivoSenzaLavoroProprio();
        MsgBox(QStringLiteral("Gli archivi sono aperti in sola lettura: %1.\n"
                              "Non si possono consultare: controlli, situazioni e stampe si preparano nelle tabelle "
                              "di lavoro, che qui non possono essere scritte%2.")
                   .arg(motivo, senzaProprio.isEmpty() ? QString() : QStringLiteral(" (") + senzaProprio + QLatin1Char(')')),
               vbOKOnly + vbExclamation, titoloProgramma());
        return;
    }
    MsgBox(QStringLiteral("Gli archivi sono aperti in sola lettura: %1.\n"
                          "Si possono consultare, ma nessuna modifica potrà essere salvata.")
               .arg(motivo),
           vbOKOnly + vbInformation, titoloProgramma());
}

} // namespace

bool RiprovaApertura(const std::function<Esito()>& apri)
{
    for (;;) {
        const Esito e = apri();
        if (e)
            return true;
        if (e.messaggio.isEmpty())
            return false;
        if (MsgBox(e.testo(), vbRetryCancel + vbExclamation, QStringLiteral("ERRORE APERTURA TABELLA")) != vbRetry)
            return false;
    }
}

void ApriDataBasePrevidenza(QObject* aspetta)
{
    const Avanzamento avanzamento = avanzamentoSu(aspetta);
    for (;;) {
        const Esito e = AperturaFilePrevidenza(avanzamento);
        if (e) {
            mostraTabellaMancante(VerificaTabellePrevidenza());
            return;
        }
        if (MsgBox(e.testo(), vbRetryCancel + vbCritical, titoloProgramma() + QStringLiteral(" -ERRORE")) != vbRetry) {
            ChiudiDataBase();
            statoCore().gfDbDatiAperto = false;
            return;
        }
    }
}

void ApriDataBase(QObject* aspetta)
{
    const Avanzamento avanzamento = avanzamentoSu(aspetta);
    for (;;) {
        Esito e = AperturaFileDati(avanzamento);
        if (e && !RiprovaApertura(ApriIndici))
            e = Esito::fallito(QStringLiteral("ERRORE IN APERTURA INDICI") + QLatin1Char('\n') +
                               QStringLiteral("DataBase: ") + percorsi().gsPathDbIndici);
        if (e) {
            // A table that cannot be reached is reported; the start goes on.
            mostraTabellaMancante(VerificaTabelleBase(avanzamento));
            if (AperturaPrevidenzaRichiesta())
                ApriDataBasePrevidenza(aspetta);
            avvisaSolaLettura();
            return;
        }
        ChiudiDataBase();
        statoCore().gfDbDatiAperto = false;
        if (MsgBox(e.testo(), vbRetryCancel + vbCritical, titoloProgramma() + QStringLiteral(" -ERRORE")) != vbRetry)
            return;
    }
}

} // namespace vestra
