/*
 * Turns the build's version string into numbers and texts, and starts the system-information
 * program found through the registry. VersioneProgramma parses the string and the text and file
 * queries build on it, so a version is never read out of a file. The registry reader finds values
 * on Windows alone; elsewhere AvviaInfoSistema therefore returns false.
 */
#include "core/Versione.h"

#include "platform/util/Convert.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStringList>

#include "vestra/BuildInfo.h"

namespace vestra {

InfoVersione VersioneProgramma()
{
    // The project version has three numbers: major.minor.revision.
    const QStringList p = QStringLiteral(VESTRA_VERSION).split(QLatin1Char('.'));
    InfoVersione v;
    // A part that is not there comes back as an empty text, which toInt makes 0: "14.2" gives
    // revision 0.
    v.major = p.value(0).toInt();
    v.minor = p.value(1).toInt();
    v.revision = p.value(2).toInt();
    v.build = p.size() > 3 ? p.value(3).toInt() : 0;
    return v;
}

QString TestoVersioneProgramma()
{
    const InfoVersione v = VersioneProgramma();
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

QString TestoVersioneCompatto(const InfoVersione& v)
{
    // Joined as texts, then read as one number, which drops leading zeros: build 0 and revision 27
    // give "027", so 27; build 3 and revision 5 give 35.
    const qlonglong coda = (QString::number(v.build) + QString::number(v.revision)).toLongLong();
    return QStringLiteral("%1%2%3")
        .arg(v.major, 2, 10, QLatin1Char('0'))
        .arg(v.minor, 2, 10, QLatin1Char('0'))
        .arg(coda, 2, 10, QLatin1Char('0'));
}

bool LeggiInfoVersione(const QString& percorso, InfoVersione& info)
{
    const QFileInfo f(percorso);
    const QFileInfo self(QCoreApplication::applicationFilePath());
    // Canonical paths resolve links and relative parts, so the program is recognised by whichever
    // path names it. A missing file has an empty one, which must not count as a match.
    if (!f.exists() || f.canonicalFilePath().isEmpty() || f.canonicalFilePath() != self.canonicalFilePath())
        return false;
    info = VersioneProgramma();
    return true;
}

QString LeggiVersioneFile(const QString& percorso)
{
    InfoVersione v;
    if (!LeggiInfoVersione(percorso, v))
        return QString();
    return TestoVersioneCompatto(v);
}

bool LeggiValoreRegistro(unsigned int radice, const QString& chiave, const QString& nome, QString& valore)
{
    valore.clear();
#ifdef Q_OS_WIN
    QString root;
    switch (radice) {
    case HKEY_CLASSES_ROOT_: root = QStringLiteral("HKEY_CLASSES_ROOT"); break;
    case HKEY_CURRENT_USER_: root = QStringLiteral("HKEY_CURRENT_USER"); break;
    case HKEY_LOCAL_MACHINE_: root = QStringLiteral("HKEY_LOCAL_MACHINE"); break;
    default: return false;
    }
    QSettings reg(root + QLatin1Char('\\') + chiave, QSettings::NativeFormat);
    if (!reg.contains(nome))
        return false;
    const QVariant v = reg.value(nome);
    if (!v.isValid())
        return false;
    valore = v.toString();
    if (valore.endsWith(QChar(0)))
        valore.chop(1);
    return true;
#else
    // No system registry on this platform: every value counts as not found.
    Q_UNUSED(radice);
    Q_UNUSED(chiave);
    Q_UNUSED(nome);
    return false;
#endif
}

bool AvviaInfoSistema()
{
    QString percorso;
    // This value is the program's whole path; once it is found, the second key is not tried, even
    // if the start fails.
    if (LeggiValoreRegistro(HKEY_LOCAL_MACHINE_, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                            QStringLiteral("PATH"), percorso))
        return QProcess::startDetached(percorso, {});
    if (!LeggiValoreRegistro(HKEY_LOCAL_MACHINE_, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                             QStringLiteral("MSINFO"), percorso))
        return false;
    // This value is just the folder, so the file name is appended and checked.
    const QString file = percorso + QStringLiteral("\\MSINFO32.EXE");
    return EsisteFile(file) && QProcess::startDetached(file, {});
}

} // namespace vestra
