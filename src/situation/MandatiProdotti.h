#pragma once
// The mandates and products of the situation shown, for the report the user
// picks: one row of the work table Liquidazioni per valued mandate of
// MovimentiFinti, with the name shown in the header, the client code and,
// for the current-account reports, the account typed by the user. No widget
// and no message.
#include <QString>

#include "core/lookups/ErroreDati.h"

namespace vestra {

// The family of report layouts the file dialog proposes for a network.
QString FamigliaReportMandati(const QString& codiceRete);
// True for a current-account report ("LIQUIDAZ" first, in any case): it
// asks for the account.
bool ReportLiquidazione(const QString& nomeReport);
// The account as stored: a single blank when nothing but blanks was typed.
QString ContoLiquidazione(const QString& risposta);

// Empties and refills Liquidazioni in one transaction (nothing changes on
// failure); name and account are stored exactly as given. righe: rows
// written.
Esito RiempiLiquidazioni(const QString& nome, const QString& conto, int cliente, int* righe = nullptr);

} // namespace vestra
