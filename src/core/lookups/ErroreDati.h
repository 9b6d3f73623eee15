#pragma once
// A database failure under a look-up or a valuation. The look-ups trap
// nothing of their own: the failure travels to the caller, which reports it
// and never shows a partial result as a valid one.
#include <QString>
#include <stdexcept>

class QSqlQuery;

namespace vestra {

class Database;
class IstruzioneSqlite;

class ErroreDati : public std::runtime_error
{
public:
    explicit ErroreDati(const QString& testo)
        : std::runtime_error(testo.toStdString()), testo_(testo) {}
    QString testo() const { return testo_; }

private:
    QString testo_;
};

// Turns a failed read or write into ErroreDati with the engine's reason.
inline void richiedi(bool ok, const QString& errore)
{
    if (!ok)
        throw ErroreDati(errore);
}

// The same for `richiedi(q.exec(...), q)`: the query's reason is read here,
// after the call it explains has run (a call's arguments are worked out in
// no set order, so a reason passed beside the call may predate it).
void richiedi(bool ok, const QSqlQuery& q);
// `richiedi(d.exec(...), d)`, `richiedi(t.commit(), d)`: the connection's last reason.
void richiedi(bool ok, const Database& d);
// `richiedi(w.run(), w)`: the statement's own reason.
void richiedi(bool ok, const IstruzioneSqlite& s);

// What a routine that reads or writes data hands back to its caller: done,
// or the Italian text the user is to see and the engine's own reason. The
// window that called decides how to show it (and whether to try again).
struct Esito {
    bool ok = true;
    QString messaggio;   // the user's text; may be empty for a silent failure
    QString errore;      // the engine's reason, shown on the line below

    static Esito riuscito() { return {}; }
    static Esito fallito(const QString& messaggio, const QString& errore = QString())
    {
        return Esito{false, messaggio, errore};
    }
    explicit operator bool() const { return ok; }
    // The message with the reason on a second line, when there is one.
    QString testo() const { return errore.isEmpty() ? messaggio : messaggio + QLatin1Char('\n') + errore; }
};

// True for an identifier we may write into SQL text (a table name taken from
// the settings): letters, digits and "_" only, not starting with a digit.
bool nomeTabellaValido(const QString& nome);

// A statement-type filter entry that means "every category": blank, or
// matching "TUTT?" with the case as written: "TUTT" and any one character
// ("TUTTO", "TUTTE"). "tutto" is an ordinary entry, which names no category.
bool tipoECTutti(const QString& filtro);

// The trimmed filter entry at index (0 to 15); outside that range the
// caller made a mistake and ErroreDati is raised before any data is read.
QString filtroTipoEC(int indice);

} // namespace vestra
