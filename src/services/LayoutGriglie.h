#pragma once
// What the grids with a column layout share (the client situation's and
// the pension situation's): the layout name chosen in the local settings,
// the stored layout row, the column of a code, and a mandate's first
// movement date shown in the grids.
#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace vestra {

// The layout name chosen for a list in the local settings (section LAYOUT).
QString nomeLayoutScelto(const QString& chiave);

// The stored row of table Layout for list and name: the codes (trimmed)
// and the fixed columns; nothing when there is none. A failed read raises
// ErroreDati.
struct RigaLayout {
    QString campi;
    int fisse = 0;
};
std::optional<RigaLayout> LeggiRigaLayout(const QString& elenco, const QString& nome);

// The grid column (from 0) of the first pair equal to the code, 0 when
// absent; the pair count of an odd-length string rounds half to even.
int ColonnaDelCampo(const QString& layoutGriglia, int codice);

// Date of the mandate's first movement in the stored movements ("dd/mm/yy"),
// " " when it has none.
QString PrimaDataMandato(const QString& mandato, const QString& tabMovimenti);
// The same for several mandates in one query (the codes bound): the
// mandates with no movement are not in the result.
std::map<QString, QString> PrimeDateMandati(const QStringList& mandati, const QString& tabMovimenti);

} // namespace vestra
