#pragma once
// The program's version and the system-information program.
//
// Version numbers come from the build (the project version), so the program
// file needs no version resource of its own: the running program reports
// the build's numbers; any other file has no version information here.
#include <QString>

namespace vestra {

struct InfoVersione {
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
};

// The running program's version (14.2.27 -> major 14, minor 2, build 0,
// revision 27).
InfoVersione VersioneProgramma();
// "14.2.27": major, minor and revision joined by "." without padding.
QString TestoVersioneProgramma();

// Compact version text: major and minor with two digits each, then the
// number made of the build's digits followed by the revision's, with at
// least two digits (13.7.0.15 -> "130715"). "" when the file has none.
QString TestoVersioneCompatto(const InfoVersione& v);
bool LeggiInfoVersione(const QString& percorso, InfoVersione& info);
QString LeggiVersioneFile(const QString& percorso);

// Registry roots as the program names them.
enum RadiceRegistro : unsigned int {
    HKEY_CLASSES_ROOT_ = 0x80000000u,
    HKEY_CURRENT_USER_ = 0x80000001u,
    HKEY_LOCAL_MACHINE_ = 0x80000002u,
};
// Reads a text or number value of the system registry; false (and an empty
// text) where the key or the value is missing, or the platform has no
// registry.
bool LeggiValoreRegistro(unsigned int radice, const QString& chiave, const QString& nome, QString& valore);

// Starts the system-information program found through the registry; false
// when it was not started (the caller looks for it elsewhere).
bool AvviaInfoSistema();

} // namespace vestra
