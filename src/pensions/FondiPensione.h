#pragma once
// Table FondiPensione: the pension options the adviser types for each
// pension mandate (annuity and capital for the whole amount, 1/3, 1/2, 2/3).
#include <QString>
#include <optional>

namespace vestra {

// Whether the table can be read: nothing, or the engine's reason.
std::optional<QString> ApriFondiPensione();

} // namespace vestra
