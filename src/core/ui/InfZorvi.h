#pragma once
// The maker's information window: name, address, telephone numbers, the
// e-mail and web links and a button that starts the system-information
// program. Modal, without public members.
#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;
class QMouseEvent;
class QPushButton;

namespace vestra {

// Whether a pointer at `punto` (twips, label coordinates) lies well inside
// a link label of the given size: more than 30 twips inside its left, top
// and bottom edges and more than 50 inside its right edge.
bool PuntatoreSulLink(const QPoint& punto, int larghezza, int altezza);

// Depth-first search of `cartella` and its subfolders for `nomeFile`
// (compared without case); the first hit's full path, or "".
QString CercaFileInCartelle(const QString& cartella, const QString& nomeFile);

class InfZorvi : public QDialog {
    Q_OBJECT
public:
    explicit InfZorvi(QWidget* parent = nullptr);

    // The system-information button: started through the registry, else
    // looked for under the programs folder, else "NON TROVATO".
    void cmdInfoSys_Click();

    // Folder searched when the registry does not name the program.
    static QString cartellaProgrammi();
    static void impostaCartellaProgrammi(const QString& cartella);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

public:
    // Hover style of a link label (underlined).
    static bool evidenziato(const QLabel* label);

private:
    void impostaEvidenza(QLabel* label, bool on);
    void apriLink(QLabel* label);

    QLabel* m_lbMail = nullptr;
    QLabel* m_lbSito = nullptr;
    QString m_percorsoTrovato;
};

} // namespace vestra
