#pragma once
// Joint-holder marks of the situation's mandates, category colours, and the
// geometry of a category's pie slice with its legend entry.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vestra {

// The holder rows of the mandates of one grid fill, read with one statement.
// The mark of a mandate for the client: "" held alone or first met as its
// real holder, ".I" the client holds it for another client, ".M" another
// client's row names the client as the real holder (a shared mandate of the
// client's own), ".E" the holders could not be read. Rows are met in client
// order and the first that concerns the client decides.
class MarcheCointestazione
{
public:
    // The holder rows of the mandates listed in MovimentiFinti.
    void leggi();
    // The holder rows of the given mandates.
    void leggi(const QStringList& mandati);
    QString marca(const QString& mandato, int cliente, bool* propriCointestati = nullptr) const;
    bool letto() const { return letto_; }

private:
    struct Riga {
        int cliente;
        double intestato;
    };
    QHash<QString, std::vector<Riga>> righe_;   // by trimmed mandate code, in client order
    bool letto_ = false;
};

// One mandate alone (one statement).
QString MarcaCointestazione(const QString& mandato, int cliente, bool* propriCointestati = nullptr);

// The colour (red + 256 green + 65536 blue, as text) of the category row the
// code names by the code rule: a blank for an empty colour, "" for a blank
// code or one no row is.
QString ColoreCategoria(const QString& categoria);
// The colours of every category (one statement), by code in capitals as
// stored, and by its plain shape when no row is stored so.
QHash<QString, QString> ColoriCategorie();
// The colour number a slice is drawn with: the stored text, or 22222 when
// it is blank or not a number.
int numeroColore(const QString& testo);

// One slice of a category pie, in twips of the pie panel.
struct Spicchio {
    int torta = 1;                  // 1 to 3
    int larghezzaPannello = 5050;   // pies x 5050
    int cx = 1150, cy = 1150, raggio = 1100;
    double a1 = 0, a2 = 0;          // angles in radians, negative (counter-clockwise from three o'clock)
    bool disegna = false;           // start and end differ at seven decimals
    int colore = 22222;             // red + 256 green + 65536 blue
    int legenda = -1;               // lbCateg/lbPerc index, -1: none (eleventh category on)
    QString codice;                 // the legend's category code
    QString quota;                  // the legend's share
};

// The slice of pie n of count for the category at slot, from start to end
// (cumulative percentages); end comes back lowered to 99.89245. Nothing for
// a pie number above 3.
std::optional<Spicchio> SpicchioCategoria(int n, int count, int slot, const QString& categoria,
                                          const QString& coloreTesto, double inizio, double& fine, double quota);

} // namespace vestra
