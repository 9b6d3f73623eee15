#pragma once
// The about box: program file, version with the file's date and time,
// description, comments, maker and legal notice. The program name and the
// version start the online update check; the maker opens the maker window.
#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QLabel;

namespace vestra {

// The program file: program folder, "/", program name (".exe" on Windows).
QString FileProgramma();
// "Versione:  " + major + "." + minor (two digits) + "." + revision (two
// digits) + "  del  " + date part + "  ore  " + time part, where the file's
// date and time text ("dd/mm/yyyy hh:mm:ss") is split at its first blank and
// the date part keeps that blank; both parts are empty without a file.
QString RigaVersione(const QList<int>& versione, const QString& dataOra);

class FrmVestra : public QDialog {
    Q_OBJECT
public:
    // principale: the main window, 165 twips left and 330 twips above the box.
    explicit FrmVestra(QWidget* principale = nullptr);

    // Seams for what the links open; empty functions mean the program's own.
    static void impostaVerificaAggiornamenti(std::function<void()> f);
    static void impostaApriProduttore(std::function<void(QWidget*)> f);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLabel* m_nome = nullptr;
    QLabel* m_versione = nullptr;
    QLabel* m_produttore = nullptr;
    QLabel* m_picture1 = nullptr;
};

// "&?..." -> "&Su VESTRAPP".
void Mu_hlpexe();

} // namespace vestra
