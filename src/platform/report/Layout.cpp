/*
 * Turns the JSON text of a report layout into a Layout value, or refuses it as a whole.
 * Layout::load reads the file and hands its bytes to Layout::parse, which walks the sections from
 * the page settings to the page number and lets a Parser check names, widths, alignments and
 * lines. The Parser keeps the first error it meets while reading goes on with defaults, and parse
 * looks at that error just once, at the end. Whether the named tables and fields exist is not
 * checked here, since no database is at hand.
 */
#include "platform/report/Layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <utility>

namespace vestra::report {

// Accepts 1 to 64 characters: an ASCII letter or underscore, then up to 63 letters, digits or
// underscores. So "riga_2" passes, while "2riga", a name with a space or quote inside, and an
// empty name do not. The expression is static, so it is built once and not per name.
bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return re.match(name).hasMatch();
}

namespace {

// Helpers that share one error text over a whole parse call. They return a usable default on bad
// input instead of stopping, so a caller need not test each result, but it must look at error
// before giving the layout out.
struct Parser {
    QString error;

    // Keeps the first message and drops later ones, which may only follow from it. The result is
    // false each time, so a check can return it directly.
    bool fail(const QString& what)
    {
        if (error.isEmpty())
            error = what;
        return false;
    }

    // An empty name passes, because in a layout it means "no table" or "no field". Where a name is
    // required, the caller has to test for empty itself.
    bool identifier(const QString& name, const QString& where)
    {
        if (name.isEmpty() || isPlainIdentifier(name))
            return true;
        return fail(QStringLiteral("%1: nome non valido \"%2\"").arg(where, name));
    }

    // Case is ignored. A missing value, or one that is not a string, takes the "left" default;
    // only an unknown word is an error.
    Qt::Alignment alignment(const QJsonValue& v, const QString& where)
    {
        const QString a = v.toString(QStringLiteral("left")).toLower();
        if (a == QLatin1String("left"))
            return Qt::AlignLeft;
        if (a == QLatin1String("right"))
            return Qt::AlignRight;
        if (a == QLatin1String("center"))
            return Qt::AlignHCenter;
        fail(QStringLiteral("%1: allineamento sconosciuto \"%2\"").arg(where, a));
        return Qt::AlignLeft;
    }

    double width(const QJsonValue& v, double def, const QString& where)
    {
        if (v.isUndefined())
            return def;
        const double w = v.toDouble(-1);
        if (!v.isDouble() || w < 0 || w > 2000) {
            fail(QStringLiteral("%1: larghezza non valida").arg(where));
            return def;
        }
        return w;
    }

    // Reads a list of lines, each a list of cells. A missing key is an empty list and no error, as
    // the sections that use lines are optional. On a wrong shape it returns what it has so far,
    // which does no harm because the recorded error makes parse refuse the layout.
    QList<Riga> lines(const QJsonValue& v, const QString& where)
    {
        QList<Riga> out;
        if (v.isUndefined())
            return out;
        if (!v.isArray()) {
            fail(where + QStringLiteral(": attese righe"));
            return out;
        }
        for (const QJsonValue& lineValue : v.toArray()) {
            if (!lineValue.isArray()) {
                fail(where + QStringLiteral(": una riga deve essere una lista di celle"));
                return out;
            }
            Riga line;
            for (const QJsonValue& cellValue : lineValue.toArray()) {
                const QJsonObject o = cellValue.toObject();
                Cella c;
                c.testo = o.value(QStringLiteral("text")).toString();
                c.campo = o.value(QStringLiteral("field")).toString();
                identifier(c.campo, where);
                c.larghezza = width(o.value(QStringLiteral("width")), 0, where);
                c.allineamento = alignment(o.value(QStringLiteral("align")), where);
                c.formato = o.value(QStringLiteral("format")).toString();
                c.grassetto = o.value(QStringLiteral("bold")).toBool(false);
                const QJsonValue quando = o.value(QStringLiteral("when"));
                // "when" may be one name or a list of names; both end up in the same list, so
                // "when": "a" equals "when": ["a"].
                if (quando.isArray()) {
                    for (const QJsonValue& q : quando.toArray())
                        c.quando << q.toString();
                } else if (!quando.isUndefined()) {
                    c.quando << quando.toString();
                }
                // identifier lets an empty name through, so it is refused here separately. This
                // also catches values that are not strings: "when": 5 reads as an empty text.
                for (const QString& q : std::as_const(c.quando)) {
                    if (q.isEmpty())
                        fail(where + QStringLiteral(": \"when\" vuoto"));
                    identifier(q, where);
                }
                line.append(c);
            }
            out.append(line);
        }
        return out;
    }

    // A missing section reads as an empty object and so gives a block with no table and no lines.
    Blocco block(const QJsonValue& v, const QString& where)
    {
        Blocco b;
        const QJsonObject o = v.toObject();
        b.tabella = o.value(QStringLiteral("table")).toString();
        identifier(b.tabella, where);
        b.righe = lines(o.value(QStringLiteral("lines")), where);
        return b;
    }
};

} // namespace

// Both a syntax error and a root that is not an object end the parse at once; faults found later
// are collected in p and reported at the end.
std::optional<Layout> Layout::parse(const QByteArray& json, QString* error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("formato del modulo non valido (%1)").arg(pe.errorString());
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    Parser p;
    Layout l;
    l.titolo = root.value(QStringLiteral("title")).toString();

    const QJsonObject page = root.value(QStringLiteral("page")).toObject();
    const QString size = page.value(QStringLiteral("size")).toString(QStringLiteral("A4")).toUpper();
    if (size == QLatin1String("A4"))
        l.formatoPagina = QPageSize::A4;
    else if (size == QLatin1String("A3"))
        l.formatoPagina = QPageSize::A3;
    else if (size == QLatin1String("A5"))
        l.formatoPagina = QPageSize::A5;
    else if (size == QLatin1String("LETTER"))
        l.formatoPagina = QPageSize::Letter;
    else if (size == QLatin1String("LEGAL"))
        l.formatoPagina = QPageSize::Legal;
    else
        p.fail(QStringLiteral("formato pagina sconosciuto \"%1\"").arg(size));
    const QString orient = page.value(QStringLiteral("orientation")).toString(QStringLiteral("portrait")).toLower();
    if (orient == QLatin1String("landscape"))
        l.orientamento = QPageLayout::Landscape;
    else if (orient != QLatin1String("portrait"))
        p.fail(QStringLiteral("orientamento sconosciuto \"%1\"").arg(orient));
    // The order is left, top, right, bottom, as QMarginsF takes it. A missing or empty list keeps
    // the defaults; any other count than four is an error.
    const QJsonArray m = page.value(QStringLiteral("margins")).toArray();
    if (m.size() == 4)
        l.margini = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
    else if (!m.isEmpty())
        p.fail(QStringLiteral("margini: attesi quattro valori"));

    const QJsonObject font = root.value(QStringLiteral("font")).toObject();
    // The present members serve as defaults, so a missing family or size keeps the value set in
    // Layout.
    l.famigliaCarattere = font.value(QStringLiteral("family")).toString(l.famigliaCarattere);
    l.puntiCarattere = font.value(QStringLiteral("size")).toDouble(l.puntiCarattere);
    if (l.puntiCarattere < 4 || l.puntiCarattere > 72)
        p.fail(QStringLiteral("dimensione del carattere non valida"));

    l.testata = p.block(root.value(QStringLiteral("header")), QStringLiteral("header"));
    l.totali = p.block(root.value(QStringLiteral("totals")), QStringLiteral("totals"));

    const QJsonObject body = root.value(QStringLiteral("body")).toObject();
    l.tabellaCorpo = body.value(QStringLiteral("table")).toString();
    p.identifier(l.tabellaCorpo, QStringLiteral("body"));
    for (const QJsonValue& o : body.value(QStringLiteral("order")).toArray()) {
        l.ordine.append(o.toString());
        p.identifier(o.toString(), QStringLiteral("body.order"));
    }
    for (const QJsonValue& cv : body.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject o = cv.toObject();
        Colonna c;
        c.intestazione = o.value(QStringLiteral("caption")).toString();
        c.campo = o.value(QStringLiteral("field")).toString();
        p.identifier(c.campo, QStringLiteral("body.columns"));
        c.larghezza = p.width(o.value(QStringLiteral("width")), 20, QStringLiteral("body.columns"));
        c.allineamento = p.alignment(o.value(QStringLiteral("align")), QStringLiteral("body.columns"));
        c.formato = o.value(QStringLiteral("format")).toString();
        c.aCapo = o.value(QStringLiteral("wrap")).toBool(false);
        l.colonne.append(c);
    }
    // Columns are required only when a body table is named; a layout may do without a body.
    if (!l.tabellaCorpo.isEmpty() && l.colonne.isEmpty())
        p.fail(QStringLiteral("body: nessuna colonna"));
    const QJsonObject group = body.value(QStringLiteral("group")).toObject();
    l.gruppo.campo = group.value(QStringLiteral("field")).toString();
    p.identifier(l.gruppo.campo, QStringLiteral("body.group"));
    // campo goes in first, then the extra fields. With "field": "a" and "fields": ["b", "c"] the
    // break list is a, b, c.
    if (!l.gruppo.campo.isEmpty())
        l.gruppo.campi << l.gruppo.campo;
    for (const QJsonValue& f : group.value(QStringLiteral("fields")).toArray()) {
        const QString campo = f.toString();
        // Empty names are skipped, so campi never holds one; leggiDati relies on this when it
        // looks up each break field.
        if (!p.identifier(campo, QStringLiteral("body.group.fields")) || campo.isEmpty())
            continue;
        l.gruppo.campi << campo;
    }
    // A layout that gives only "fields" still gets a campo, the first of them. Without this the
    // group would read as having no break, since an empty campo means just that.
    if (l.gruppo.campo.isEmpty() && !l.gruppo.campi.isEmpty())
        l.gruppo.campo = l.gruppo.campi.first();
    l.gruppo.testa = p.lines(group.value(QStringLiteral("header")), QStringLiteral("body.group.header"));
    l.gruppo.piede = p.lines(group.value(QStringLiteral("footer")), QStringLiteral("body.group.footer"));
    l.gruppo.nuovaPagina = group.value(QStringLiteral("new_page")).toBool(false);

    const QJsonObject list = root.value(QStringLiteral("list")).toObject();
    l.elenco.tabella = list.value(QStringLiteral("table")).toString();
    p.identifier(l.elenco.tabella, QStringLiteral("list"));
    l.elenco.testa = p.lines(list.value(QStringLiteral("header")), QStringLiteral("list.header"));
    l.elenco.righe = p.lines(list.value(QStringLiteral("lines")), QStringLiteral("list.lines"));
    if (!l.elenco.tabella.isEmpty() && l.elenco.righe.isEmpty())
        p.fail(QStringLiteral("list: nessuna riga"));

    // Tested with contains so that a key given with an empty text replaces the default wording
    // instead of falling back to it.
    if (root.contains(QStringLiteral("page_number")))
        l.numeroPagina = root.value(QStringLiteral("page_number")).toString();

    // The one place where errors gathered by p take effect. A new check placed after it would be
    // lost.
    if (!p.error.isEmpty()) {
        if (error)
            *error = p.error;
        return std::nullopt;
    }
    return l;
}

// Puts the path before parse's message, so the user sees which file is at fault. The reason is
// taken into a local text because error may be null.
std::optional<Layout> Layout::load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("impossibile leggere %1").arg(path);
        return std::nullopt;
    }
    QString why;
    auto l = parse(f.readAll(), &why);
    if (!l && error)
        *error = path + QStringLiteral(": ") + why;
    return l;
}

} // namespace vestra::report
