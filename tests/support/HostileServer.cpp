/*
 * Runs a small HTTP server on the loopback address that plays one chosen behaviour: a fixed
 * answer, a redirect, a body that goes on and on, or one that trickles. onReadable gathers a
 * request over several reads, records it and passes it to respond, which looks for a fixed path
 * first and then follows the play. The play is read at that moment, so it must be chosen before
 * the request completes. Progress is kept in properties of each socket, so connections do not mix.
 */
#include "HostileServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    default:
        // Keeps the status line complete for other codes: 404 gives "HTTP/1.1 404 Status".
        return "Status";
    }
}

} // namespace

HostileServer::HostileServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HostileServer::onConnection);
}

HostileServer::~HostileServer() = default;

bool HostileServer::listen()
{
    // Port 0 lets the system pick a free port, so apiBase gives a usable address only after this
    // call succeeds.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString HostileServer::apiBase(const QString &host) const
{
    return QStringLiteral("http://%1:%2/api/v1/").arg(host).arg(port());
}

void HostileServer::playAnswer(int status, const QByteArray &contentType, const QByteArray &body,
    const QList<QPair<QByteArray, QByteArray>> &extraHeaders)
{
    m_play = Play::Answer;
    m_status = status;
    m_contentType = contentType;
    m_body = body;
    m_extraHeaders = extraHeaders;
}

void HostileServer::playRedirect(int status, const QByteArray &location)
{
    m_play = Play::Redirect;
    m_status = status;
    m_location = location;
}

void HostileServer::playEndless()
{
    m_play = Play::Endless;
}

void HostileServer::playDrip()
{
    m_play = Play::Drip;
}

void HostileServer::answerPathWith(const QByteArray &path, const QByteArray &body)
{
    // Matched without the query and ahead of any play; adding the same path again replaces its
    // body.
    m_fixedPaths.insert(path, body);
}

void HostileServer::onConnection()
{
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void HostileServer::onReadable(QTcpSocket *socket)
{
    // TCP may split a request anywhere, so the bytes so far are kept on the socket and the whole
    // is examined again at each read.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    // Each connection gets one answer; bytes arriving after it are not parsed.
    if (headerEnd < 0 || socket->property("answered").toBool())
        return;
    Request request;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Splitting at the first colon keeps later ones: "Host: localhost:8080" is stored as
        // "host" with "localhost:8080". Lower-case names make the lookup below independent of the
        // client's spelling.
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // A missing header gives 0, so such a request is complete at the blank line.
    const qsizetype length = request.headers.value("content-length").toLongLong();
    // The 4 is the blank line's length: with headerEnd at 100 and a length of 20, the buffer must
    // hold 124 bytes.
    if (buffer.size() - headerEnd - 4 < length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    socket->setProperty("answered", true);
    m_requests.append(request);
    respond(socket, request);
}

void HostileServer::respond(QTcpSocket *socket, const Request &request)
{
    // The query is cut off for the lookup, so "/a?b=1" matches "/a"; the recorded request keeps
    // it.
    const QByteArray path
        = request.path.left(request.path.indexOf('?') < 0 ? request.path.size() : request.path.indexOf('?'));
    if (m_fixedPaths.contains(path)) {
        const QByteArray body = m_fixedPaths.value(path);
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        return;
    }
    switch (m_play) {
    case Play::Answer: {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reason(m_status) + "\r\n";
        head += "Content-Type: " + m_contentType + "\r\n";
        for (const auto &h : m_extraHeaders)
            head += h.first + ": " + h.second + "\r\n";
        head += "Connection: close\r\nContent-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n";
        socket->write(head + m_body);
        // Closes only after the pending bytes have been written.
        socket->disconnectFromHost();
        return;
    }
    case Play::Redirect: {
        const QByteArray body = "{}";
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + ' ' + reason(m_status) + "\r\nLocation: "
            + m_location + "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        return;
    }
    case Play::Endless:
        // Without a Content-Length the body lasts until the connection closes, and the opened
        // array is never finished.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n[");
        socket->setProperty("sent", qint64(0));
        // Each time the socket has sent something, pump tops it up; the call below starts the
        // cycle.
        connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] { pump(socket); });
        pump(socket);
        return;
    case Play::Drip: {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
        // Owned by the socket, so the dripping stops when the socket is deleted. One space every
        // 500 ms keeps data coming without ever completing an answer.
        auto *timer = new QTimer(socket);
        timer->setInterval(500);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
        timer->start();
        return;
    }
    }
}

void HostileServer::pump(QTcpSocket *socket)
{
    // Keep a little in flight; the client reading decides the pace.
    static const QByteArray chunk = QByteArray(64 * 1024, ' ');
    qint64 sent = socket->property("sent").toLongLong();
    // Four chunks of 64 KiB make 256 KiB: an empty buffer takes four writes, then the loop waits
    // for the client to read.
    while (socket->bytesToWrite() < 4 * chunk.size()) {
        // Counts queued body bytes; at the cap the connection is dropped along with whatever is
        // unsent.
        if (sent >= endlessSafetyCap) {
            socket->abort();
            return;
        }
        socket->write(chunk);
        sent += chunk.size();
    }
    socket->setProperty("sent", sent);
}
