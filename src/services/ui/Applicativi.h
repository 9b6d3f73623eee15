#pragma once
// Handing work to programs outside the system, with what the user is told:
// the program that was not found, the offer to create a missing client
// sheet or card. The choice of program is services/external/Applicativi.h.
#include <QString>
#include <QStringList>

#include "services/external/Applicativi.h"

namespace vestra {

// AvviaApplicativo; when nothing could be started the user reads
// "<program>  NON TROVATO".
void ApriConApplicativo(const QString& tipo, const QString& file, const QString& altro = QString());
void ApriConApplicativo(const QString& tipo, const QString& file, const QStringList& argomenti);
// The same routine under the name some screens use.
inline void CercaApplicativo(const QString& tipo, const QString& file, const QString& altro = QString())
{
    ApriConApplicativo(tipo, file, altro);
}

// The client documents of the current client glCliCodice: the sheet in
// gsCartellaFogli, the card in gsCartellaTesti. Each offers to create a
// missing file first. avviso is the first line of the question about a
// missing sheet (the screens word it differently).
void FoglioExcelCliente(const QString& avviso = QStringLiteral("FOGLIO EXCEL INESISTENTE"));
void SchedaCliente();

} // namespace vestra
