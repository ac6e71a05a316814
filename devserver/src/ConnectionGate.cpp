#include "ConnectionGate.h"

#include <QTcpSocket>

namespace devserver {

GatedTcpServer::GatedTcpServer(QObject *parent)
    : QTcpServer(parent)
{
    setListenBacklogSize(1024);
    m_resume.setSingleShot(true);
    m_resume.setInterval(100);
    connect(&m_resume, &QTimer::timeout, this, &QTcpServer::resumeAccepting);
    connect(this, &QTcpServer::acceptError, this, [this] {
        pauseAccepting();
        m_resume.start();
    });
}

void GatedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Made before the HTTP layer connects to the socket, so the gate sees each read first.
    new ConnectionGate(socket, bodyLimit, idleTimeout);
    addPendingConnection(socket);
}

ConnectionGate::ConnectionGate(QTcpSocket *socket, qint64 bodyLimit, int idleTimeout)
    : QObject(socket)
    , m_socket(socket)
    , m_bodyLimit(bodyLimit)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleTimeout);
    connect(&m_idle, &QTimer::timeout, this, &ConnectionGate::onIdle);
    connect(socket, &QTcpSocket::readyRead, this, &ConnectionGate::onReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, &ConnectionGate::onBytesWritten);
    m_idle.start();
}

void ConnectionGate::onReadyRead()
{
    if (m_refused) {
        m_socket->readAll();
        return;
    }
    m_idle.start();
    const QByteArray data = m_socket->peek(m_socket->bytesAvailable());
    qsizetype at = 0;
    while (at < data.size()) {
        if (m_bodyLeft > 0) {
            const qsizetype skip = qsizetype(qMin<qint64>(m_bodyLeft, data.size() - at));
            m_bodyLeft -= skip;
            at += skip;
            continue;
        }
        const qsizetype end = data.indexOf("\r\n\r\n", at);
        if (end < 0) {
            m_head += data.mid(at);
            if (m_head.size() > GatedTcpServer::headLimit)
                refuse(431, "Request Header Fields Too Large");
            return;
        }
        m_head += data.mid(at, end + 4 - at);
        at = end + 4;
        const bool ok = readHead(m_head);
        m_head.clear();
        if (!ok)
            return;
    }
}

bool ConnectionGate::readHead(const QByteArray &head)
{
    // Tolerates the stray CRLF some clients send between requests.
    if (head.trimmed().isEmpty())
        return true;
    qint64 length = 0;
    bool chunked = false;
    bool close = false;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed().toLower();
        if (name == "content-length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok || length < 0) {
                refuse(400, "Bad Request");
                return false;
            }
        } else if (name == "transfer-encoding") {
            chunked = true;
        } else if (name == "connection") {
            close = value.contains("close");
        }
    }
    if (chunked) {
        refuse(411, "Length Required");
        return false;
    }
    if (length > m_bodyLimit) {
        refuse(413, "Payload Too Large");
        return false;
    }
    m_bodyLeft = length;
    ++m_unanswered;
    m_closeAfterAnswer = m_closeAfterAnswer || close;
    return true;
}

void ConnectionGate::onBytesWritten()
{
    m_idle.start();
    if (m_socket->bytesToWrite() > 0)
        return;
    // An answer is written whole at once: all written means the oldest request is answered.
    if (m_unanswered > 0)
        --m_unanswered;
    if (m_closeAfterAnswer && m_unanswered == 0)
        m_socket->disconnectFromHost();
}

void ConnectionGate::onIdle()
{
    // A request still waiting for its answer (a held push poll) keeps its connection.
    if (m_unanswered > 0 && !m_refused) {
        m_idle.start();
        return;
    }
    m_socket->abort();
}

void ConnectionGate::refuse(int status, const QByteArray &reason)
{
    m_refused = true;
    // Drained here, so the HTTP layer never sees the request.
    m_socket->readAll();
    const QByteArray body
        = "{\"code\":\"" + QByteArray::number(status) + "\",\"message\":\"" + reason.toLower() + "\"}";
    m_socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
        + "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    m_socket->disconnectFromHost();
}

} // namespace devserver
