/*
 * Serves canned HTTP answers to the code under test and records the paths it asks for. A test
 * first stores a Risposta per path with imposta or impostaGoccia, then starts the read; leggi
 * gathers a request until its headers end, looks up the path and writes the answer. An answer must
 * therefore be stored before its request arrives, and a path without one gets a 404. The server
 * closes the connection after an answer, but leaves it open and silent for a mute path.
 */
#pragma once
// A tiny HTTP server on 127.0.0.1 with canned answers, run by the test in
// its own thread's event loop: the reads under test wait in a local event
// loop, which also serves this server. Only loopback traffic.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace vestra::test {

class UpdateServer : public QObject {
public:
    struct Risposta {
        int stato = 200;
        QByteArray corpo;
        bool muto = false;   // never answers (for the time limit)
        bool goccia = false; // answers one byte every 50 ms (a slow drip)
    };

    UpdateServer()
    {
        // Port 0 lets the system pick a free port, which base() reads back, so servers do not
        // collide.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { leggi(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

    bool ok() const { return server_.isListening(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    void imposta(const QString& percorso, int stato, const QByteArray& corpo, bool muto = false)
    {
        risposte_[percorso] = Risposta{stato, corpo, muto, false};
    }
    void impostaGoccia(const QString& percorso, const QByteArray& corpo)
    {
        risposte_[percorso] = Risposta{200, corpo, false, true};
    }
    const QStringList& richieste() const { return richieste_; }

private:
    void leggi(QTcpSocket* s)
    {
        QByteArray& buf = buffer_[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> prima = buf.left(buf.indexOf("\r\n")).split(' ');
        const QString percorso = QString::fromLatin1(prima.value(1));
        // buf refers into buffer_ and is dead after this; percorso is already a copy.
        buffer_.remove(s);
        // Recorded before the lookup, so mute and unknown paths count as requests too.
        richieste_ << percorso;
        const auto it = risposte_.constFind(percorso);
        const Risposta r = it != risposte_.constEnd() ? *it : Risposta{404, "<html>Not found</html>", false, false};
        if (r.muto)
            return;
        if (r.goccia) {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                     + QByteArray::number(r.corpo.size()) + "\r\n\r\n");
            // The socket owns the timer, so a client that hangs up ends the drip.
            auto* t = new QTimer(s);
            auto resto = std::make_shared<QByteArray>(r.corpo);
            QObject::connect(t, &QTimer::timeout, s, [s, t, resto] {
                // The close takes one more tick: a 3-byte body ends after about 200 ms.
                if (resto->isEmpty()) {
                    t->stop();
                    s->disconnectFromHost();
                    return;
                }
                s->write(resto->left(1));
                resto->remove(0, 1);
            });
            t->start(50);
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(r.stato) + (r.stato == 200 ? " OK" : " Error")
                         + "\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                         + QByteArray::number(r.corpo.size()) + "\r\n\r\n" + r.corpo;
        s->write(out);
        // Bytes still waiting are sent before the socket closes.
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QString, Risposta> risposte_;
    QHash<QTcpSocket*, QByteArray> buffer_;
    QStringList richieste_;
};

} // namespace vestra::test
