#pragma once
// Looks over a shown window for texts the user cannot read whole: a label,
// button, check box, radio button, group title, filled box, column heading or
// visible grid cell whose text is wider (or, wrapped, taller) than the room
// its control gives it with the application's font and style, a label,
// push button or filled box whose text runs past the edge of its window (or
// of a panel it lies on), and a grid column that lies past the edge of the
// window showing the grid.
#include <QList>
#include <QString>

class QWidget;

namespace vestra::test {

struct TestoTagliato {
    QString controllo;   // objectName, else class and position among its siblings
    QString testo;
    int serve = 0;       // pixels the text needs
    int spazio = 0;      // pixels the control gives it
};

QList<TestoTagliato> testiTagliati(QWidget* finestra);

// One line per clipped text: "control: "text" needs N px, has M".
QString descrivi(const QList<TestoTagliato>& tagliati);

} // namespace vestra::test
