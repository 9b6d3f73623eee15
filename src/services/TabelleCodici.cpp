#include "services/TabelleCodici.h"

#include "platform/db/Database.h"
#include "services/ProdottiRicerca.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace vestra {

namespace {

constexpr int kMassimaDescrizione = 40;

QString fisso(const QString& s, int n)
{
    return s.leftJustified(n, QLatin1Char(' '), true);
}

bool nomeValido(const QString& nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(nome).hasMatch();
}

QString prefissoLetterale(const QString& chiave)
{
    QString p;
    for (const QChar c : chiave) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

} // namespace

TabellaX DefinizioneTabellaX(const QString& tipo)
{
    TabellaX t;
    t.tipo = tipo.trimmed().toUpper();
    if (t.tipo == QLatin1String("GRUP")) {
        t.campoCodice = QStringLiteral("GrpCodice");
        t.campoDescrizione = QStringLiteral("GrpDescrizione");
        t.lungCodice = 1;
        t.lungDescrizione = 30;
    } else if (t.tipo == QLatin1String("AZIO")) {
        t.campoCodice = QStringLiteral("TbaCodice");
        t.campoDescrizione = QStringLiteral("TbaDescrizione");
        t.lungCodice = 5;
        t.lungDescrizione = 25;
    } else if (t.tipo == QLatin1String("STAP")) {
        t.campoCodice = QStringLiteral("Codice");
        t.campoDescrizione = QStringLiteral("Descrizione");
        t.lungCodice = 1;
        t.lungDescrizione = 20;
    } else {
        t.tipo.clear();
    }
    return t;
}

QString DidascaliaTabellaX(const QString& tipo, const QString& qualeGruppo)
{
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("GRUP")) {
        QString d = QStringLiteral("GESTIONE GRUPPI  DI  PRODOTTI  ");
        if (!qualeGruppo.isEmpty())
            d += QLatin1Char('(') + qualeGruppo + QLatin1Char(')');
        return d;
    }
    if (t == QLatin1String("AZIO"))
        return QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI");
    if (t == QLatin1String("STAP"))
        return QStringLiteral("GESTIONE STATI DEGLI APPUNTAMENTI");
    return QString();
}

void LeggiLunghezzeCampi(TabellaX& t, const QString& tabella)
{
    if (nomeValido(tabella) && db().hasTable(tabella)) {
        const int c = LunghezzaDichiarata(tabella, 0);
        const int d = LunghezzaDichiarata(tabella, 1);
        if (c > 0)
            t.lungCodice = c;
        if (d > 0)
            t.lungDescrizione = d;
    }
    if (t.lungDescrizione > kMassimaDescrizione)
        t.lungDescrizione = kMassimaDescrizione;
}

EsitoTabellaX CercaElementiTabellaX(const TabellaX& t, const QString& tabella, const QString& chiave, int modo,
                                    int limite)
{
    EsitoTabellaX e;
    if (t.tipo.isEmpty() || !nomeValido(tabella) || !db().hasTable(tabella)) {
        e.ok = false;
        e.errore = QStringLiteral("Tabella %1 inesistente").arg(tabella);
        return e;
    }
    const QString campo = modo == 1 ? t.campoDescrizione : t.campoCodice;
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 LIKE ? ESCAPE '\\'")
                      .arg(t.campoCodice, t.campoDescrizione, tabella, campo);
    if (limite > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limite + 1);
    QSqlQuery q = db().query(sql, {prefissoLetterale(chiave.trimmed())});
    if (!q.isActive()) {
        e.ok = false;
        e.errore = db().lastError();
        return e;
    }
    while (q.next()) {
        if (limite > 0 && e.righe.size() >= limite) {
            e.altre = true;
            break;
        }
        RigaTabellaX r;
        r.codice = fisso(q.value(0).toString(), t.lungCodice);
        r.descrizione = fisso(q.value(1).toString(), t.lungDescrizione);
        r.testo = modo == 1 ? r.descrizione + QStringLiteral(" - ") + r.codice
                            : r.codice + QStringLiteral(" - ") + r.descrizione;
        e.righe.append(r);
    }
    return e;
}

} // namespace vestra
