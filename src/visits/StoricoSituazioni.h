#pragma once
// The stored situations of a client ("SxC" client situations, "SfP"
// pension-fund situations) in the operator's work folder: the list as the
// viewer shows it ("dd/mm/yy - NAME") with each file's real name, and a
// file read back into caption, header data, columns and rows.
#include <QString>
#include <QStringList>
#include <QVector>

namespace vestra {

struct VoceStorico {
    QString testo;   // "dd/mm/yy - NAME"
    QString file;    // the file's real name in the folder
};

// The files of the folder whose name starts with the prefix and the client
// code as six digits (letters in any case), in name order.
QVector<VoceStorico> ElencoStorici(const QString& cartella, const QString& tipo, int cliente);
// The list text of a file name: day, month, two-digit year and the name
// part (capitals) after the prefix, code and date.
QString TestoVoceStorico(const QString& nomeFile);

struct StoricoLetto {
    bool completo = false;          // read to the end without a fault
    QString titolo;                 // line 1
    QString dal, al, sul;           // line 2, fields 3, 4 and 8
    bool married = false, chiusi = false;   // fields 6 and 7 not 0
    int colonne = 0, colonneFisse = 0;
    QVector<int> larghezze;         // twips
    QVector<int> allineamenti;      // flex-grid codes; empty without the "#;" line
    QStringList titoli;             // row 0
    QVector<QStringList> righe;     // n cells each
};

// A stored file's content read back. A malformed file stops where it is
// wrong: what was read stays, completo is false.
StoricoLetto LeggiStorico(const QByteArray& contenuto);

} // namespace vestra
