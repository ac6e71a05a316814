// The development server under abuse: hooks that a web page could reach, oversized
// bodies, idle connections, floods.

#include "DevServer.h"
#include "PeakMemory.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <sys/resource.h>

using devserver::DevServer;

namespace {

// A raw connection: what it was sent back, and whether the server closed it.
struct Raw
{
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;
    bool closed = false;

    void open(quint16 port, const QByteArray &request = {})
    {
        QObject::connect(socket.get(), &QTcpSocket::readyRead, [this] { received += socket->readAll(); });
        QObject::connect(socket.get(), &QTcpSocket::disconnected, [this] { closed = true; });
        if (!request.isEmpty())
            QObject::connect(socket.get(), &QTcpSocket::connected, [this, request] { socket->write(request); });
        socket->connectToHost(QHostAddress::LocalHost, port);
    }
    int status() const { return received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0; }
};

} // namespace

class tst_DevServerAbuse : public QObject
{
    Q_OBJECT

    std::unique_ptr<DevServer> start(bool hooks, qint64 bodyLimit = 1024 * 1024, int idleMs = 5000)
    {
        auto server = std::make_unique<DevServer>();
        server->setTestHooksEnabled(hooks);
        server->setLimits(bodyLimit, idleMs);
        if (!server->listen(0))
            return {};
        return server;
    }

private slots:
    void testHooksAreGuarded_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("forced"); // the status of the next API call
        QTest::newRow("off by default") << false << QByteArray("GET") << QByteArray() << 404 << 200;
        QTest::newRow("on") << true << QByteArray("GET") << QByteArray() << 200 << 502;
        QTest::newRow("with an Origin") << true << QByteArray("GET") << QByteArray("Origin: http://example.com\r\n")
                                        << 403 << 200;
        QTest::newRow("text/plain POST") << true << QByteArray("POST") << QByteArray("Content-Type: text/plain\r\n")
                                         << 415 << 200;
        QTest::newRow("form POST") << true << QByteArray("POST")
                                   << QByteArray("Content-Type: application/x-www-form-urlencoded\r\n") << 415 << 200;
        QTest::newRow("JSON POST") << true << QByteArray("POST") << QByteArray("Content-Type: application/json\r\n")
                                   << 200 << 502;
    }

    void testHooksAreGuarded()
    {
        QFETCH(bool, enabled);
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, headers);
        QFETCH(int, status);
        QFETCH(int, forced);
        auto server = start(enabled);
        QVERIFY(server);
        Raw hook;
        hook.open(server->port(),
            method + " /__test/status?route=GET%20multipliers&status=502 HTTP/1.1\r\nHost: x\r\n" + headers
                + "Content-Length: 2\r\nConnection: close\r\n\r\n{}");
        QTRY_VERIFY(hook.closed);
        QCOMPARE(hook.status(), status);

        QNetworkAccessManager nam;
        QNetworkReply *reply
            = nam.get(QNetworkRequest(server->apiBase().resolved(QUrl(QStringLiteral("multipliers")))));
        QTRY_VERIFY(reply->isFinished());
        // Without a token the route answers 200 with a refusal or 401; forced it is 502.
        const int got = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        QCOMPARE(got == 502, forced == 502);
        delete reply;
    }

    void oversizedBodyIsRefusedBeforeItIsRead_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("status");
        QTest::newRow("declared beyond the cap") << QByteArray("Content-Length: 104857600\r\n") << 413;
        QTest::newRow("chunked") << QByteArray("Transfer-Encoding: chunked\r\n") << 411;
    }

    void oversizedBodyIsRefusedBeforeItIsRead()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, status);
        auto server = start(false, 64 * 1024);
        QVERIFY(server);
        // Only the head is sent: an answer can only come if the server does not wait for the body.
        Raw raw;
        raw.open(server->port(),
            "POST /api/v1/member_feedbacks HTTP/1.1\r\nHost: x\r\nContent-Type: "
            "application/x-www-form-urlencoded\r\n"
                + head + "\r\n");
        QTRY_VERIFY(raw.closed);
        QCOMPARE(raw.status(), status);
        QVERIFY(server->requestLog().isEmpty());
    }

    void requestLogIsBounded()
    {
        auto server = start(false);
        QVERIFY(server);
        server->setRequestLogLimit(5);
        QNetworkAccessManager nam;
        for (int i = 0; i < 8; ++i) {
            QNetworkReply *reply
                = nam.get(QNetworkRequest(server->apiBase().resolved(QUrl(QStringLiteral("teams/%1").arg(i)))));
            QTRY_VERIFY(reply->isFinished());
            delete reply;
        }
        const auto log = server->requestLog();
        QCOMPARE(log.size(), 5);
        QCOMPARE(log.last().path, QStringLiteral("teams/7"));
    }

    void idleConnectionIsClosed()
    {
        auto server = start(false, 1024 * 1024, 300);
        QVERIFY(server);
        Raw idle;
        idle.open(server->port());
        QTRY_VERIFY_WITH_TIMEOUT(idle.closed, 5000);
        QVERIFY(idle.received.isEmpty());
    }

    void connectionCloseIsHonoured()
    {
        auto server = start(false);
        QVERIFY(server);
        Raw raw;
        raw.open(server->port(), "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        // Well before the idle timeout.
        QTRY_VERIFY_WITH_TIMEOUT(raw.closed, 2000);
        QVERIFY(raw.status() != 0);
    }

    // 1,000 concurrent requests beside 500 idle connections: every request is answered,
    // the idle ones are closed, and memory stays bounded.
    void floodIsAnswered()
    {
        constexpr int concurrent = 1000;
        constexpr int idle = 500;
        struct rlimit limit;
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const rlim_t needed = 2 * (concurrent + idle) + 256;
        if (limit.rlim_max < needed)
            QSKIP("not enough file descriptors allowed");
        const struct rlimit saved = limit;
        limit.rlim_cur = qMax(limit.rlim_cur, needed);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);

        auto server = start(false, 1024 * 1024, 2000);
        QVERIFY(server);
        std::vector<Raw> idlers(idle);
        std::vector<Raw> clients(concurrent);
        qint64 answeredMs = 0;
        const qint64 growthMb = peakMemoryGrowthMb([&] {
            for (Raw &r : idlers)
                r.open(server->port());
            QElapsedTimer clock;
            clock.start();
            for (Raw &r : clients)
                r.open(server->port(), "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            QTRY_VERIFY_WITH_TIMEOUT(
                std::all_of(clients.cbegin(), clients.cend(), [](const Raw &r) { return r.closed; }), 30000);
            answeredMs = clock.elapsed();
            int answered = 0;
            for (const Raw &r : clients)
                answered += r.status() != 0;
            QCOMPARE(answered, concurrent);
            QTRY_VERIFY_WITH_TIMEOUT(
                std::all_of(idlers.cbegin(), idlers.cend(), [](const Raw &r) { return r.closed; }), 15000);
        });
        ::setrlimit(RLIMIT_NOFILE, &saved);
        if (QTest::currentTestFailed())
            return;
        qInfo("%d concurrent answered in %lld ms beside %d idle; peak grew by %lld MB", concurrent, answeredMs, idle,
            growthMb);
        QVERIFY2(growthMb < 200, qPrintable(QString::number(growthMb)));
    }
};

QTEST_GUILESS_MAIN(tst_DevServerAbuse)
#include "tst_devserverabuse.moc"
