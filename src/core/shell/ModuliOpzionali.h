#pragma once
// Optional external programs (calculator, alarm clock, reminder program, a
// web page or a mail link) configured in the local settings file: started
// once, and brought forward on later requests while that instance runs.
//
// Local settings file layout:
//   [APPLICATIVI] <name>=<path of the program or address>
//   [<name>]      HANDLE=" <process id>"  DITTA=<company the instance serves>
//   [<caller>]    DITTA=<company of the caller> (the program itself is "BASE")
#include <QString>

namespace vestra {

class ModuliOpzionali {
public:
    // "Name" or "Name|parameters".
    void setNomeProceduraChiamata(const QString& nome);
    void setNomeProceduraChiamante(const QString& nome);
    // The company code is always the current operator code; the value given
    // is not used.
    void setCodiceDitta(const QString& ignorato = QString());
    QString codiceDitta() const { return m_ditta; }
    QString numeroHandleString() const { return m_handle; }

    void leggiCodiceSocieta();
    void scriviCodiceSocieta();
    void pulisciHandle();
    void scriviHandle();       // registers the current process
    void leggiHandle();

    // Brings the recorded instance forward when it is still that program
    // and serves the same company; otherwise starts the program. False when
    // it could not be started (see errore()).
    bool attivaProcedura();
    // Starts target (a program, or a web/mail address) and records the
    // instance. False when it could not be started (see errore()).
    bool lanciaProcedura(const QString& target);
    // What to tell the user about the last failed start ("<target>  NON
    // TROVATO"); empty after a start, and after a failure of the reminder
    // program, which stays silent.
    QString errore() const { return m_errore; }

    QString nomeProgramma() const { return m_nome; }
    QString parametri() const { return m_parametri; }
    // Path of the program: key <name> of APPLICATIVI, or the program folder
    // followed by the name (and ".exe" where programs have it).
    QString percorsoProgramma() const;

private:
    QString m_nome;
    QString m_parametri;
    QString m_chiamante;
    QString m_ditta;
    QString m_dittaIstanza;
    QString m_handle;
    qint64 m_numeroHandle = 0;
    QString m_errore;
};

// Starts, or brings forward, the optional program of that name on behalf of
// the program itself (caller "BASE"). Returns the text to show the user
// when it could not be started, else the empty text. The window-side
// routine is LanciaModuloOpzionale (core/ui/ModuliOpzionali.h).
QString AttivaModuloOpzionale(const QString& nome);

} // namespace vestra
