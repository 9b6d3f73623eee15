#include "platform/report/ReportDocument.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <vector>

#include "platform/util/Format.h"

namespace vestra::report {

Documento::Documento(Layout layout, DatiReport dati)
    : m_layout(std::move(layout)), m_dati(std::move(dati))
{
}

void Documento::impostaPagina(QPagedPaintDevice& device) const
{
    device.setPageLayout(QPageLayout(QPageSize(m_layout.formatoPagina), m_layout.orientamento,
                                     m_layout.margini, QPageLayout::Millimeter));
}

QString Documento::testo(const QVariant& value, const QString& formato)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const int type = value.typeId();
    const bool isNumber = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
        || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong;
    // Text is shown as written: the work tables hold numbers already
    // formatted as text, which must not be read back and formatted again.
    if (!formato.isEmpty() && isNumber)
        return formatNumber(value.toDouble(), formato);
    if (type == QMetaType::Double || type == QMetaType::Float) {
        static const QLocale it(QLocale::Italian, QLocale::Italy);
        return it.toString(value.toDouble(), 'g', 15);
    }
    return value.toString();
}

namespace {

// One printed line below the page heading.
struct Linea {
    enum Tipo { Corpo, Blocco } tipo = Corpo;
    const Riga* celle = nullptr;   // Blocco
    const Tabella* tabella = nullptr;
    size_t riga = 0;               // row of tabella (or body row)
    bool righello = false;         // a rule above the line (totals)
    bool spazio = false;           // half a line of space above it (next group)
    bool nuovaPagina = false;      // start a new page before it
    int insieme = 1;               // lines kept together on one page, from this one
    // Rows and total of a group: index of the group's first heading line,
    // repeated at the top of a page the group continues onto (-1: none).
    long testa = -1;
    // A body row whose wrapped columns need more than one line: the pieces
    // of each such column's text (empty for the others) and the lines the
    // row takes.
    std::vector<QStringList> pezzi;
    int righe = 1;
};

// A line placed on a page. A group heading repeated on a continuation page
// is `ripetuta`; its first line (`segue`) says the group goes on.
struct Posto {
    size_t linea = 0;
    double y = 0;
    bool ripetuta = false;
    bool segue = false;
};

struct Metriche {
    double mm = 1;        // device pixels per millimetre
    QFont normale, grassetto, titolo;
    double altezza = 0;   // one line
    double altezzaTitolo = 0;
    double padding = 0;
};

class Pittore {
public:
    Pittore(const Layout& l, const DatiReport& d, QPagedPaintDevice& dev)
        : m_l(l), m_d(d), m_dev(dev)
    {
        const int res = dev.logicalDpiY() > 0 ? dev.logicalDpiY() : 72;
        m_m.mm = res / 25.4;
        m_m.normale = QFont(l.famigliaCarattere);
        m_m.normale.setPointSizeF(l.puntiCarattere);
        m_m.grassetto = m_m.normale;
        m_m.grassetto.setBold(true);
        m_m.titolo = m_m.grassetto;
        m_m.titolo.setPointSizeF(l.puntiCarattere + 4);
        m_m.altezza = QFontMetricsF(m_m.normale, &dev).height() * 1.25;
        m_m.altezzaTitolo = QFontMetricsF(m_m.titolo, &dev).height() * 1.6;
        m_m.padding = 0.8 * m_m.mm;
        const QRect page = dev.pageLayout().paintRectPixels(res);
        m_larghezza = page.width();
        m_altezza = page.height();

        // Body columns shrink together when they are wider than the page.
        double total = 0;
        for (const Colonna& c : l.colonne)
            total += c.larghezza * m_m.mm;
        m_scala = total > m_larghezza && total > 0 ? m_larghezza / total : 1.0;
    }

    int dipingi()
    {
        costruisciLinee();
        impagina();
        const int pages = int(m_pagine.size());
        int from = 1, to = pages;
        if (auto* printer = dynamic_cast<QPrinter*>(&m_dev)) {
            if (printer->fromPage() > 0) {
                from = std::max(1, printer->fromPage());
                to = std::min(pages, printer->toPage() > 0 ? printer->toPage() : pages);
            }
        }
        QPainter p;
        if (!p.begin(&m_dev))
            return -1;
        bool first = true;
        for (int n = from; n <= to; ++n) {
            if (!first)
                m_dev.newPage();
            first = false;
            dipingiPagina(p, n, pages);
        }
        p.end();
        return pages;
    }

private:
    static Linea blocco(const Riga& celle, const Tabella& t, size_t riga)
    {
        Linea l;
        l.tipo = Linea::Blocco;
        l.celle = &celle;
        l.tabella = &t;
        l.riga = riga;
        return l;
    }

    void costruisciLinee()
    {
        const Tabella& corpo = m_d.corpo;
        const auto& righe = corpo.righe();
        std::vector<int> gcol;
        for (const QString& campo : m_l.gruppo.campi)
            if (corpo.indice(campo) >= 0)
                gcol.push_back(corpo.indice(campo));
        const bool gruppi = !gcol.empty();
        // Two rows are in one group when every break field is the same.
        auto stesso = [&](size_t a, size_t b) {
            for (int c : gcol)
                if (corpo.valore(a, c) != corpo.valore(b, c))
                    return false;
            return true;
        };
        for (size_t i = 0; i < righe.size(); ++i) {
            const bool inizio = gruppi && (i == 0 || !stesso(i, i - 1));
            const bool fine = gruppi && (i + 1 == righe.size() || !stesso(i, i + 1));
            const size_t first = m_linee.size();
            if (inizio) {
                m_testa = m_l.gruppo.testa.isEmpty() ? -1 : long(first);
                for (const Riga& r : m_l.gruppo.testa)
                    m_linee.push_back(blocco(r, corpo, i));
                // A group heading never stays alone at the foot of a page.
                if (first < m_linee.size()) {
                    m_linee[first].insieme = int(m_linee.size() - first) + 1;
                    m_linee[first].spazio = i > 0;
                }
            }
            Linea body;
            body.riga = i;
            body.testa = m_testa;
            aCapo(body);
            m_linee.push_back(body);
            if (inizio && i > 0 && m_l.gruppo.nuovaPagina)
                m_linee[first].nuovaPagina = true;
            if (fine) {
                // A group total never opens a page on its own: the group's
                // last row goes over with it (and, for a one-row group, the
                // heading too).
                const size_t ultima = m_linee.size() - 1;
                const int piede = piedeGruppo(i);
                m_linee[ultima].insieme = std::max(m_linee[ultima].insieme, 1 + piede);
                if (inizio && first < ultima)
                    m_linee[first].insieme += piede;
            }
        }
        if (!m_l.totali.righe.isEmpty()) {
            const size_t first = m_linee.size();
            for (const Riga& r : m_l.totali.righe)
                m_linee.push_back(blocco(r, m_d.totali, 0));
            m_linee[first].righello = true;
            m_linee[first].insieme = int(m_linee.size() - first);
        }
        const Tabella& elenco = m_d.elenco;
        if (!m_l.elenco.isEmpty() && !elenco.righe().empty()) {
            const size_t first = m_linee.size();
            for (const Riga& r : m_l.elenco.testa)
                m_linee.push_back(blocco(r, elenco, 0));
            for (size_t i = 0; i < elenco.righe().size(); ++i)
                for (const Riga& r : m_l.elenco.righe)
                    m_linee.push_back(blocco(r, elenco, i));
            m_linee[first].spazio = true;
            // The heading goes with the first row.
            m_linee[first].insieme = int(m_l.elenco.testa.size() + m_l.elenco.righe.size());
        }
    }

    // Adds the group's footer lines after body row i; returns how many.
    int piedeGruppo(size_t i)
    {
        const size_t first = m_linee.size();
        for (const Riga& r : m_l.gruppo.piede) {
            m_linee.push_back(blocco(r, m_d.corpo, i));
            m_linee.back().testa = m_testa;
        }
        if (first < m_linee.size())
            m_linee[first].insieme = int(m_linee.size() - first);
        return int(m_linee.size() - first);
    }

    // The room a body column gives its text, in device pixels.
    double spazioColonna(const Colonna& c) const { return c.larghezza * m_m.mm * m_scala - 2 * m_m.padding; }

    // The lines a text takes in a column that wraps: broken between words,
    // inside a word only where one word is wider than the column.
    QStringList spezza(const QString& s, double larghezza) const
    {
        QStringList pezzi;
        QTextLayout layout(s, m_m.normale, &m_dev);
        QTextOption opzione;
        opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opzione);
        layout.beginLayout();
        for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
            riga.setLineWidth(std::max(1.0, larghezza));
            const QString pezzo = s.mid(riga.textStart(), riga.textLength()).trimmed();
            if (!pezzo.isEmpty())
                pezzi << pezzo;
        }
        layout.endLayout();
        return pezzi;
    }

    // The pieces of the body row's wrapped texts, and the lines it takes.
    void aCapo(Linea& l) const
    {
        const QFontMetricsF fm(m_m.normale, &m_dev);
        for (qsizetype c = 0; c < m_l.colonne.size(); ++c) {
            const Colonna& col = m_l.colonne[c];
            if (!col.aCapo)
                continue;
            const QString s = Documento::testo(m_d.corpo.valore(l.riga, m_d.corpo.indice(col.campo)), col.formato);
            const double spazio = spazioColonna(col);
            if (s.isEmpty() || fm.horizontalAdvance(s) <= spazio)
                continue;
            l.pezzi.resize(size_t(m_l.colonne.size()));
            l.pezzi[size_t(c)] = spezza(s, spazio);
            l.righe = std::max(l.righe, int(l.pezzi[size_t(c)].size()));
        }
    }

    double altezza(const Linea& l) const { return m_m.altezza * l.righe; }

    double altezzaTestata() const
    {
        double h = 0;
        if (!m_l.titolo.isEmpty())
            h += m_m.altezzaTitolo;
        h += m_l.testata.righe.size() * m_m.altezza;
        if (!m_l.testata.righe.isEmpty())
            h += m_m.altezza * 0.5;
        if (!m_l.colonne.isEmpty())
            h += m_m.altezza * 1.2;
        return h;
    }

    double altezzaPiede() const { return m_l.numeroPagina.isEmpty() ? 0 : m_m.altezza * 1.5; }

    void impagina()
    {
        const double top = altezzaTestata();
        const double bottom = m_altezza - altezzaPiede();
        const double h = m_m.altezza;
        const long ripetute = long(m_l.gruppo.testa.size());
        m_pagine.assign(1, {});
        double y = top;
        bool vuota = true;   // no line of the report yet on this page
        for (size_t i = 0; i < m_linee.size(); ++i) {
            const Linea& l = m_linee[i];
            const double rule = (l.righello ? h * 0.3 : 0) + (l.spazio ? h * 0.5 : 0);
            double need = rule;
            for (size_t k = i; k < std::min(m_linee.size(), i + size_t(std::max(1, l.insieme))); ++k)
                need += altezza(m_linee[k]);
            // On a new page the rows of a group come after its repeated heading.
            const double segue = l.testa >= 0 ? h * double(ripetute) : 0;
            const bool fitsLine = y + altezza(l) + rule <= bottom;
            const bool fitsBlock = y + need <= bottom;
            const bool blockPossible = need <= bottom - top - segue;
            if (!vuota && (l.nuovaPagina || !fitsLine || (!fitsBlock && blockPossible))) {
                m_pagine.push_back({});
                y = top;
                vuota = true;
                // The group goes on: the reader of this page sees whose rows they are.
                for (long t = 0; l.testa >= 0 && t < ripetute; ++t) {
                    m_pagine.back().push_back({size_t(l.testa + t), y, true, t == 0});
                    y += h;
                }
            }
            if (l.righello)
                y += h * 0.3;
            if (l.spazio && !vuota)
                y += h * 0.5;
            m_pagine.back().push_back({i, y});
            vuota = false;
            y += altezza(l);
        }
    }

    QString valore(const Cella& c, const Tabella* t, size_t riga) const
    {
        for (const QString& q : c.quando) {
            const QVariant v = t ? t->valore(riga, t->indice(q)) : QVariant();
            const QString s = v.toString().trimmed();
            bool numero = false;
            const double n = s.toDouble(&numero);
            if (s.isEmpty() || (numero && n == 0))
                return QString();
        }
        if (c.campo.isEmpty())
            return c.testo;
        if (!t)
            return QString();
        return c.testo + Documento::testo(t->valore(riga, t->indice(c.campo)), c.formato);
    }

    void cella(QPainter& p, double x, double y, double w, const QString& s, Qt::Alignment a) const
    {
        if (w <= 2 * m_m.padding || s.isEmpty())
            return;
        const QRectF r(x + m_m.padding, y, w - 2 * m_m.padding, m_m.altezza);
        const QString shown = p.fontMetrics().horizontalAdvance(s) > r.width()
            ? p.fontMetrics().elidedText(s, Qt::ElideRight, int(r.width()))
            : s;
        p.drawText(r, int(a | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    }

    // Paints one line of cells; `coda` goes after the last cell that shows text.
    void riga(QPainter& p, const Riga& celle, const Tabella* t, size_t r, double y,
              const QString& coda = QString()) const
    {
        QStringList testi;
        for (const Cella& c : celle)
            testi << valore(c, t, r);
        if (!coda.isEmpty()) {
            qsizetype ultima = testi.size() - 1;
            while (ultima > 0 && testi[ultima].isEmpty())
                --ultima;
            if (ultima >= 0)
                testi[ultima] += coda;
        }
        double x = 0;
        for (int i = 0; i < celle.size(); ++i) {
            const Cella& c = celle[i];
            double w = c.larghezza > 0 ? c.larghezza * m_m.mm : m_larghezza - x;
            w = std::min(w, m_larghezza - x);
            p.setFont(c.grassetto ? m_m.grassetto : m_m.normale);
            cella(p, x, y, w, testi[i], c.allineamento);
            x += w;
        }
    }

    void dipingiPagina(QPainter& p, int n, int total) const
    {
        double y = 0;
        p.setPen(Qt::black);
        if (!m_l.titolo.isEmpty()) {
            p.setFont(m_m.titolo);
            p.drawText(QRectF(0, 0, m_larghezza, m_m.altezzaTitolo), Qt::AlignHCenter | Qt::AlignTop, m_l.titolo);
            y += m_m.altezzaTitolo;
        }
        for (const Riga& r : m_l.testata.righe) {
            riga(p, r, &m_d.testata, 0, y);
            y += m_m.altezza;
        }
        if (!m_l.testata.righe.isEmpty())
            y += m_m.altezza * 0.5;
        if (!m_l.colonne.isEmpty()) {
            p.setFont(m_m.grassetto);
            double x = 0;
            for (const Colonna& c : m_l.colonne) {
                const double w = c.larghezza * m_m.mm * m_scala;
                cella(p, x, y, w, c.intestazione, c.allineamento);
                x += w;
            }
            y += m_m.altezza * 1.05;
            p.drawLine(QPointF(0, y), QPointF(m_larghezza, y));
        }

        for (const Posto& posto : m_pagine[size_t(n - 1)]) {
            const Linea& l = m_linee[posto.linea];
            const double ly = posto.y;
            if (posto.ripetuta) {
                riga(p, *l.celle, l.tabella, l.riga, ly, posto.segue ? QStringLiteral(" (segue)") : QString());
                continue;
            }
            if (l.righello)
                p.drawLine(QPointF(0, ly - m_m.altezza * 0.15), QPointF(m_larghezza, ly - m_m.altezza * 0.15));
            if (l.tipo == Linea::Blocco) {
                riga(p, *l.celle, l.tabella, l.riga, ly);
                continue;
            }
            p.setFont(m_m.normale);
            double x = 0;
            const int cols = int(m_l.colonne.size());
            for (int c = 0; c < cols; ++c) {
                const Colonna& col = m_l.colonne[c];
                const double w = col.larghezza * m_m.mm * m_scala;
                if (size_t(c) < l.pezzi.size() && !l.pezzi[size_t(c)].isEmpty()) {
                    // Each piece fits its line: drawn as it is, never cut.
                    const QStringList& pezzi = l.pezzi[size_t(c)];
                    for (qsizetype k = 0; k < pezzi.size(); ++k)
                        p.drawText(QRectF(x + m_m.padding, ly + m_m.altezza * double(k), w - 2 * m_m.padding, m_m.altezza),
                                   int(col.allineamento | Qt::AlignVCenter) | Qt::TextSingleLine, pezzi[k]);
                } else {
                    const QVariant v = m_d.corpo.valore(l.riga, m_d.corpo.indice(col.campo));
                    cella(p, x, ly, w, Documento::testo(v, col.formato), col.allineamento);
                }
                x += w;
            }
        }

        if (!m_l.numeroPagina.isEmpty()) {
            QString s = m_l.numeroPagina;
            s.replace(QLatin1String("{pagina}"), QString::number(n));
            s.replace(QLatin1String("{pagine}"), QString::number(total));
            p.setFont(m_m.normale);
            p.drawText(QRectF(0, m_altezza - m_m.altezza, m_larghezza, m_m.altezza),
                       Qt::AlignHCenter | Qt::AlignBottom, s);
        }
    }

    const Layout& m_l;
    const DatiReport& m_d;
    QPagedPaintDevice& m_dev;
    Metriche m_m;
    double m_larghezza = 0, m_altezza = 0, m_scala = 1;
    std::vector<Linea> m_linee;
    std::vector<std::vector<Posto>> m_pagine;
    long m_testa = -1;   // first heading line of the group being built
};

} // namespace

int Documento::dipingi(QPagedPaintDevice& device) const
{
    Pittore pittore(m_layout, m_dati, device);
    return pittore.dipingi();
}

} // namespace vestra::report
