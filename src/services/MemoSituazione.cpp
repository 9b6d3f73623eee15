/*
 * Splits the bytes of a stored situation file into rows of fields by walking the text once. The
 * caption is taken whole first; the rows after it are cut at ";" and at CR LF, but only outside
 * double quotes. No error is reported: empty bytes give no rows at all.
 */
#include "services/MemoSituazione.h"

namespace vestra {

std::vector<QStringList> LeggiMemoSituazione(const QByteArray& contenuto)
{
    std::vector<QStringList> righe;
    const QString testo = QString::fromUtf8(contenuto);
    qsizetype i = 0;
    const qsizetype n = testo.size();
    bool prima = true;
    while (i < n) {
        QStringList campi;
        if (prima) {
            const qsizetype fine = testo.indexOf(QLatin1String("\r\n"), i);
            // Without a CR LF the whole text is the caption and no rows follow.
            const qsizetype e = fine < 0 ? n : fine;
            campi << testo.mid(i, e - i);
            i = fine < 0 ? n : fine + 2;
            righe.push_back(campi);
            prima = false;
            continue;
        }
        QString campo;
        bool tra = false;
        while (i < n) {
            const QChar ch = testo.at(i);
            if (tra) {
                if (ch == QLatin1Char('"')) {
                    // Inside quotes a doubled quote is one character of text, so "a""b" reads as
                    // a"b; a single one closes the quoted part.
                    if (i + 1 < n && testo.at(i + 1) == QLatin1Char('"')) {
                        campo += ch;
                        i += 2;
                        continue;
                    }
                    tra = false;
                } else {
                    campo += ch;
                }
                ++i;
                continue;
            }
            if (ch == QLatin1Char('"')) {
                tra = true;
                ++i;
            } else if (ch == QLatin1Char(';')) {
                campi << campo;
                campo.clear();
                ++i;
            } else if (ch == QLatin1Char('\r') && i + 1 < n && testo.at(i + 1) == QLatin1Char('\n')) {
                i += 2;
                break;
            } else {
                campo += ch;
                ++i;
            }
        }
        // Every field ends with ";": what follows the last one is no field.
        if (!campo.isEmpty())
            campi << campo;
        righe.push_back(campi);
    }
    return righe;
}

} // namespace vestra
