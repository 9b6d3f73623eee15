#pragma once
// The pick lists of the movement windows, without the windows: the holders
// of the mandates whose code starts with a typed text, and the mandates of
// the clients whose name starts with a typed text. Each fill returns its
// lines (mandate and client as data, the display text beside them), the
// number of distinct mandates listed and, for the editors, the client the
// fill decides. A read failure returns ok false and no lines.
#include <QString>
#include <QVector>

namespace vestra {

// The window the list belongs to: the lines, the rows searched and what the
// fill completes differ slightly between them.
enum class VarianteLista { GesMovim, AggMovCl, ChkMov };

struct RigaListaMovimento {
    QString mandato;     // as listed (trimmed, or as stored for a client's own mandates)
    int cliente = 0;
    QString nome;        // the client's name, trimmed
    QString testo;       // the line shown: mandate, a blank, client code, name
};

struct RiempimentoLista {
    bool ok = true;
    QString errore;                       // the engine's reason when !ok
    QVector<RigaListaMovimento> righe;
    int mandati = 0;                      // distinct mandates listed (0 = none)
    QString primoMandato;                 // the first mandate listed ("" when none)
    // Editors only: one mandate found with no current client decides the
    // client: the holder of the last line read.
    bool clienteDeciso = false;
    int cliente = 0;
    QString nomeCliente;
};

// Options of a fill that come from the settings and the session.
struct ContestoLista {
    VarianteLista variante = VarianteLista::GesMovim;
    int cifreMandato = 9;                 // gyCifreMandato2: characters of the mandate shown
};

// The holders of the mandates whose code starts with testoMandato (trimmed;
// case does not count), of client clienteCorrente only when it is above 0.
// A blank text: GesMovim lists the mandates of the current client (nothing
// without one); AggMovCl and ChkMov list every holder row (of the current
// client only, when there is one). Lines by mandate, then client code.
RiempimentoLista cointestatariMandato(const ContestoLista& c, const QString& testoMandato, int clienteCorrente);

// The mandates of the clients whose name starts with testoCliente, client
// after client in the order of the client search (name), each client's
// mandates in code order. With a mandate text, only the lines of
// mandatoCorrente (the mandate the window holds) are kept, at most one per
// client. ancheChiusi: clients of category "ZZZZZ" too (GesMovim: yes,
// ChkMov: no).
RiempimentoLista mandatiCliente(const ContestoLista& c, const QString& testoCliente, const QString& testoMandato,
                                const QString& mandatoCorrente, bool ancheChiusi);

// The display line of a pick list: the mandate in the first cifreMandato
// characters (at most 40, 42 in AggMovCl), a blank, the client code
// (right-aligned in 9, 6 in AggMovCl, 9 and a blank in ChkMov; left-aligned
// in 10 for the mandates of a client), then the name.
QString lineaLista(const ContestoLista& c, bool perCliente, const QString& mandato, int cliente,
                   const QString& nome);

} // namespace vestra
