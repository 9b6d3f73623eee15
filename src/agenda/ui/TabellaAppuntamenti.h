#pragma once
// The opening check of the diary's table shared by the list and the agenda:
// on failure "ERRORE IN APERTURA TABELLA 'APPUNTAMENTI'" with the reason,
// Retry/Cancel ("ERRORE"). False after Cancel: the window is not shown.
namespace vestra {

bool ApriTabellaAppuntamenti();

} // namespace vestra
