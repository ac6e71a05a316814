#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A bare HTTP server for tests that plays a misbehaving peer: it reads one request
// per connection, then answers as its current play says.
class HostileServer : public QObject
{
    Q_OBJECT
public:
    enum class Play {
        Answer, // status, content type and body as given
        Redirect, // the status with a Location header
        Endless, // a 200 without length that never ends (stops at a safety cap)
        Drip, // a 200 that sends one byte every half second
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names lower-case
        QByteArray body;
    };

    explicit HostileServer(QObject *parent = nullptr);
    ~HostileServer() override;

    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    // "http://<host>:<port>/api/v1/" for the given host name.
    QString apiBase(const QString &host = QStringLiteral("127.0.0.1")) const;

    void playAnswer(int status, const QByteArray &contentType, const QByteArray &body,
        const QList<QPair<QByteArray, QByteArray>> &extraHeaders = {});
    void playRedirect(int status, const QByteArray &location);
    void playEndless();
    void playDrip();
    // A path (without query) that always gets a plain answer, whatever the play.
    void answerPathWith(const QByteArray &path, const QByteArray &body);

    const QList<Request> &requests() const { return m_requests; }
    // Bytes written by the endless play before it gives up on a client that never stops.
    static constexpr qint64 endlessSafetyCap = 512LL * 1024 * 1024;

private:
    void onConnection();
    void onReadable(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Request &request);
    void pump(QTcpSocket *socket);

    QTcpServer m_server;
    QList<Request> m_requests;
    Play m_play = Play::Answer;
    int m_status = 200;
    QByteArray m_contentType;
    QByteArray m_body;
    QByteArray m_location;
    QList<QPair<QByteArray, QByteArray>> m_extraHeaders;
    QHash<QByteArray, QByteArray> m_fixedPaths;
};
