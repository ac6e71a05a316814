// The development server under abuse: hooks that a web page could reach, oversized
// bodies, slow or pipelined requests, idle connections, clients that never read, floods.

#include "DevServer.h"
#include "PeakMemory.h"
#include "PushStream.h"

#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using devserver::DevServer;

namespace {

// A raw connection: what it was sent back, and whether the server closed it.
struct Raw
{
    // Callbacks made in open() hold this Raw's address, so a Raw must not move or be copied once
    // opened. That is why the tests give their vectors the full size at the start and do not grow
    // them afterwards.
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;
    bool closed = false;

    // Returns at once: the connection, the sending and the receiving all happen while a QTRY macro
    // or qWaitFor runs the event loop. An empty request leaves the connection open and silent,
    // which is what the idle tests need.
    void open(quint16 port, const QByteArray &request = {})
    {
        QObject::connect(socket.get(), &QTcpSocket::readyRead, [this] { received += socket->readAll(); });
        QObject::connect(socket.get(), &QTcpSocket::disconnected, [this] { closed = true; });
        // The request is captured by value because the connected signal comes after open() has
        // returned, when the caller's temporary is gone.
        if (!request.isEmpty())
            QObject::connect(socket.get(), &QTcpSocket::connected, [this, request] { socket->write(request); });
        socket->connectToHost(QHostAddress::LocalHost, port);
    }
    // The first answer's status code: "HTTP/1.1 " is nine characters, so "HTTP/1.1 503 ..." gives
    // the three from offset 9, 503. It is 0 while no full prefix has come, so the tests use
    // status() != 0 to mean "was answered".
    int status() const { return received.startsWith("HTTP/1.1 ") ? received.mid(9, 3).toInt() : 0; }
    // Counts status lines, so an answer counts as soon as its first line is in, perhaps before its
    // body. It relies on no body containing the same text.
    int answers() const { return int(received.count("HTTP/1.1 ")); }
    bool connected() const { return socket->state() == QAbstractSocket::ConnectedState; }
};

// A socket of the system's own, which tells a connection closed from one reset.
struct PlainClient
{
    // Owned by this object and closed by the destructor; -1 means there is nothing to close. A
    // copy would close the same descriptor twice, so it is only used as a local.
    int fd = -1;
    QByteArray received;
    bool reset = false;
    bool closed = false;

    ~PlainClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Connects and sends before the server has accepted the connection.
    bool open(quint16 port, const QByteArray &request)
    {
        // The socket is still blocking here, yet connect() does not need the test's event loop:
        // the kernel completes a loopback handshake out of the listen backlog. So the request can
        // be on its way before the server's code has run.
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            return false;
        // A short send counts as failure just like an error, so the request has to be small enough
        // to go out in one call.
        if (::send(fd, request.constData(), size_t(request.size()), 0) != request.size())
            return false;
        // Non-blocking only from here on: ended() is polled from qWaitFor, and a recv() that
        // blocked would stop the event loop the server needs in order to answer.
        return ::fcntl(fd, F_SETFL, O_NONBLOCK) == 0;
    }
    // Takes what has arrived; true once the connection has ended, either way.
    bool ended()
    {
        char buffer[4096];
        // Reads until nothing is left, so bytes that came ahead of the close, such as a 503, are
        // in received before the end is reported.
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                received.append(buffer, n);
                continue;
            }
            // Nothing to read for now and the connection still open: the caller polls again.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return false;
            // recv() returning 0 is an orderly close and leaves reset false; -1 with ECONNRESET is
            // a reset. Any other error also ends the connection but is not counted as a reset.
            reset = n < 0 && errno == ECONNRESET;
            closed = true;
            return true;
        }
    }
};

// Collects the development server's own log lines while it lives.
class ServerLines
{
public:
    // Qt's message handler is a plain function without a context pointer, so the lines and the
    // previous handler are static. Only one ServerLines may therefore live at a time, and the list
    // is emptied first so that lines of an earlier one do not show up.
    ServerLines()
    {
        s_lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("kestrana.devserver.info=true"));
        s_previous = qInstallMessageHandler(&ServerLines::handle);
    }
    ~ServerLines()
    {
        // The previous handler is put back first, so no message reaches handle() once this object
        // is gone.
        qInstallMessageHandler(s_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    // Hands the lines over and leaves the list empty, so a second call returns only what was
    // logged in between.
    QStringList taken() { return std::exchange(s_lines, {}); }

private:
    // Keeps info messages of the one category and passes everything else to the handler that was
    // there before, so warnings and the test's own output still appear.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtInfoMsg && qstrcmp(context.category, "kestrana.devserver") == 0)
            s_lines.append(text);
        else
            s_previous(type, context, text);
    }
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// The Host a client of this server sends.
QByteArray hostOf(const DevServer &server)
{
    return "Host: " + server.host().toLatin1() + "\r\n";
}

} // namespace

// Each test starts its own server, so limits, forced answers and logs do not carry over from one
// to the next. The server and its clients share the test's event loop, so waiting is done with
// QTRY macros or qWaitFor; a plain sleep would stop both sides.
class tst_DevServerAbuse : public QObject
{
    Q_OBJECT

    std::unique_ptr<DevServer> start(bool hooks, qint64 bodyLimit = 1024 * 1024, int idleMs = 5000)
    {
        // Sets only the two limits most tests vary; the others keep the defaults of
        // ConnectionLimits. Tests that need another limit fill in the struct themselves and call
        // the other overload.
        devserver::ConnectionLimits limits;
        limits.bodyLimit = bodyLimit;
        limits.idleTimeoutMs = idleMs;
        return start(hooks, limits);
    }
    std::unique_ptr<DevServer> start(bool hooks, const devserver::ConnectionLimits &limits)
    {
        // Hooks and limits are set before listen(), so no connection can be accepted under other
        // settings. Port 0 lets the system pick a free one, which the tests read back with port().
        // A failed listen gives a null pointer, hence the QVERIFY(server) after each call.
        auto server = std::make_unique<DevServer>();
        server->setTestHooksEnabled(hooks);
        server->setConnectionLimits(limits);
        if (!server->listen(0))
            return {};
        return server;
    }

private slots:
    void testHooksAreGuarded_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("headers"); // "@" stands for the server's own host:port
        QTest::addColumn<int>("status");
        // 502 means the hook took effect. 200 only stands for "not forced": the test compares
        // whether the status is 502, not the number itself.
        QTest::addColumn<int>("forced"); // the status of the next API call
        const QByteArray json = "Content-Type: application/json\r\n";
        const QByteArray own = "Host: @\r\n";
        QTest::newRow("off by default") << false << QByteArray("POST") << own + json << 404 << 200;
        QTest::newRow("on") << true << QByteArray("POST") << own + json << 200 << 502;
        // The method is checked whether or not the JSON type is there: both GET rows expect 405,
        // not 415.
        QTest::newRow("GET") << true << QByteArray("GET") << own << 405 << 200;
        QTest::newRow("JSON GET") << true << QByteArray("GET") << own + json << 405 << 200;
        QTest::newRow("with an Origin") << true << QByteArray("POST") << own + json + "Origin: http://example.com\r\n"
                                        << 403 << 200;
        QTest::newRow("cross-site") << true << QByteArray("POST") << own + json + "Sec-Fetch-Site: cross-site\r\n"
                                    << 403 << 200;
        QTest::newRow("same-site") << true << QByteArray("POST") << own + json + "Sec-Fetch-Site: same-site\r\n"
                                   << 403 << 200;
        // Of the Sec-Fetch-Site values, same-origin and none are let through, while same-site is
        // refused like cross-site: another port on the same machine counts as the same site.
        QTest::newRow("same-origin") << true << QByteArray("POST") << own + json + "Sec-Fetch-Site: same-origin\r\n"
                                     << 200 << 502;
        QTest::newRow("typed by hand") << true << QByteArray("POST") << own + json + "Sec-Fetch-Site: none\r\n"
                                       << 200 << 502;
        // A page whose name was made to resolve to this machine still sends that name as its Host,
        // so only the server's exact host and port will do. The rows after this one vary the port,
        // the name, and the number of Host lines.
        QTest::newRow("foreign Host") << true << QByteArray("POST") << "Host: rebound.example:3000\r\n" + json << 403
                                      << 200;
        QTest::newRow("other port") << true << QByteArray("POST") << "Host: 127.0.0.1:1\r\n" + json << 403 << 200;
        QTest::newRow("name, not address") << true << QByteArray("POST") << "Host: localhost.example\r\n" + json
                                           << 403 << 200;
        QTest::newRow("no Host") << true << QByteArray("POST") << json << 403 << 200;
        QTest::newRow("two Hosts") << true << QByteArray("POST") << own + own + json << 403 << 200;
        // A browser sends text/plain and form posts to other origins without asking first, while
        // application/json needs a CORS preflight. Demanding JSON thus keeps a plain form on some
        // page from firing a hook.
        QTest::newRow("text/plain POST") << true << QByteArray("POST") << own + "Content-Type: text/plain\r\n" << 415
                                         << 200;
        QTest::newRow("form POST") << true << QByteArray("POST")
                                   << own + "Content-Type: application/x-www-form-urlencoded\r\n" << 415 << 200;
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
        // The port is known only once the server listens, so the data rows carry "@" and it is
        // filled in here.
        headers.replace('@', server->host().toLatin1());
        Raw hook;
        // The hook asks for 502 on "GET multipliers", with %20 for the space in the route.
        // Content-Length 2 matches the "{}" at the end, and Connection: close makes hook.closed
        // the sign that the whole answer has come.
        hook.open(server->port(),
            method + " /__test/status?route=GET%20multipliers&status=502 HTTP/1.1\r\n" + headers
                + "Content-Length: 2\r\nConnection: close\r\n\r\n{}");
        QTRY_VERIFY(hook.closed);
        QCOMPARE(hook.status(), status);

        QNetworkAccessManager nam;
        QNetworkReply *reply
            = nam.get(QNetworkRequest(server->apiBase().resolved(QUrl(QStringLiteral("multipliers")))));
        QTRY_VERIFY(reply->isFinished());
        // Without a token the route answers 200 with a refusal or 401; forced it is 502.
        const int got = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Compares two yes-or-no values. With forced 200 and a route that answers 401, both sides
        // are false and the row passes; had a refused hook still worked, got would be 502 and the
        // row would fail.
        QCOMPARE(got == 502, forced == 502);
        delete reply;
    }

    // Every hook that changes state takes POST only, so a picture or a link cannot fire it.
    void hookMethods_data()
    {
        // The method column holds the one method the hook accepts; the test works out the wrong
        // one from it. The queries are complete, so the right method gets 200 and not a complaint
        // about parameters.
        QTest::addColumn<QByteArray>("hook");
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("reset") << QByteArray("reset") << QByteArray("POST");
        QTest::newRow("delay") << QByteArray("delay?route=GET%20multipliers&ms=1") << QByteArray("POST");
        QTest::newRow("status") << QByteArray("status?route=GET%20multipliers&status=502") << QByteArray("POST");
        QTest::newRow("body") << QByteArray("body?route=GET%20multipliers") << QByteArray("POST");
        QTest::newRow("noanswer") << QByteArray("noanswer?route=GET%20multipliers&on=0") << QByteArray("POST");
        QTest::newRow("clearlog") << QByteArray("clearlog") << QByteArray("POST");
        QTest::newRow("match_state") << QByteArray("match_state?match_id=207&state=finished") << QByteArray("POST");
        QTest::newRow("live_next") << QByteArray("live_next") << QByteArray("POST");
        QTest::newRow("push_event") << QByteArray("push_event?match_id=203&kind=14&comments=x") << QByteArray("POST");
        QTest::newRow("log") << QByteArray("log") << QByteArray("GET");
        QTest::newRow("member") << QByteArray("member") << QByteArray("GET");
    }

    void hookMethods()
    {
        QFETCH(QByteArray, hook);
        QFETCH(QByteArray, method);
        auto server = start(true);
        QVERIFY(server);
        // Taken before the refused call and compared after it, so a hook that changed this match
        // and only then answered 405 would be caught.
        const QString stateBefore = server->matchState(DevServer::kOpenFreeMatchId);
        auto call = [&](const QByteArray &m) {
            Raw raw;
            raw.open(server->port(),
                m + " /__test/" + hook + " HTTP/1.1\r\n" + hostOf(*server)
                    + (m == "POST" ? "Content-Type: application/json\r\nContent-Length: 2\r\n" : "")
                    + "Connection: close\r\n\r\n" + (m == "POST" ? "{}" : ""));
            // The lambda returns an int, so the QTRY macros, which leave with a bare return,
            // cannot be used in it. -1 stands for "not closed within five seconds" and equals no
            // HTTP status, so the QCOMPARE outside fails.
            if (!QTest::qWaitFor([&] { return raw.closed; }, 5000))
                return -1;
            return raw.status();
        };
        // The wrong method is tried first, while the server is still untouched; the right one may
        // change its state.
        const QByteArray other = method == "POST" ? "GET" : "POST";
        QCOMPARE(call(other), 405);
        QCOMPARE(server->matchState(DevServer::kOpenFreeMatchId), stateBefore);
        QCOMPARE(call(method), 200);
    }

    void oversizedBodyIsRefusedBeforeItIsRead_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("status");
        // 104857600 bytes is 100 MiB against the cap of 64 KiB set in the test, so the declared
        // length alone is enough for a 413. A chunked body declares no length that could be
        // checked up front, hence 411.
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
        // A request refused on its head does not reach the log.
        QVERIFY(server->requestLog().isEmpty());
    }

    void requestLogIsBounded()
    {
        auto server = start(false);
        QVERIFY(server);
        server->setRequestLogLimit(5);
        QNetworkAccessManager nam;
        // Each reply is awaited before the next request goes out, so the log order is certain.
        // Eight requests, teams/0 to teams/7, against a limit of 5: the last entry must be
        // teams/7, which shows that newer entries push out older ones.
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

    // Large posts and long queries do not grow the log past its budget: it keeps a
    // body's start only, and drops the oldest entries past the budget.
    void requestLogIsBoundedInBytes()
    {
        auto server = start(false);
        QVERIFY(server);
        // A body is 9 bytes of "subject=N", 9 of "&message=" and 1,000,000 letters: 1,000,018 in
        // all, just below the 1,048,576 that start() allows. Larger ones would be refused and not
        // test the log.
        const QByteArray big = "&message=" + QByteArray(1000 * 1000, 'a');
        for (int i = 0; i < 12; ++i) {
            // i % 10 keeps the subject to one digit, so all bodies have the same length. The last
            // one, i = 11, carries subject 1, which is looked for below.
            const QByteArray body = "subject=" + QByteArray::number(i % 10) + big;
            Raw raw;
            raw.open(server->port(),
                "POST /api/v1/member_feedbacks HTTP/1.1\r\nHost: x\r\nContent-Type: "
                "application/x-www-form-urlencoded\r\nConnection: close\r\nContent-Length: "
                    + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            QTRY_VERIFY(raw.closed);
            QVERIFY(raw.status() != 0);
        }
        auto log = server->requestLog();
        QCOMPARE(log.size(), 12);
        for (const auto &r : log) {
            // The entry remembers the full size that arrived, 1,000,009 + 9, although it keeps
            // only the start of the body.
            QCOMPARE(r.bodySize, qint64(big.size()) + 9);
            QVERIFY(r.body.size() <= DevServer::kLoggedBodyLimit);
            QVERIFY(r.formValue(QStringLiteral("message")).size() <= DevServer::kLoggedBodyLimit);
        }
        QCOMPARE(log.last().formValue(QStringLiteral("subject")), QStringLiteral("1"));
        // Allows each entry four times the body it may keep, to cover the other fields and their
        // overhead. Twelve whole bodies would come to about 12 MB.
        QVERIFY2(server->requestLogBytes() < 12 * 4 * DevServer::kLoggedBodyLimit,
            qPrintable(QString::number(server->requestLogBytes())));

        // Heads are bounded by their own limit; the budget bounds the entries they make.
        server->setRequestLogBudget(200 * 1024);
        // Twelve queries of 30 KiB make 360 KiB, more than the 200 KiB budget, so some entries
        // have to go. The newest must be among those that stay.
        const QByteArray query = "?q=" + QByteArray(30 * 1024, 'b');
        for (int i = 0; i < 12; ++i) {
            Raw raw;
            raw.open(server->port(),
                "GET /api/v1/teams/" + QByteArray::number(i) + query
                    + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            QTRY_VERIFY(raw.closed);
        }
        log = server->requestLog();
        QVERIFY(server->requestLogBytes() <= 200 * 1024);
        QVERIFY(log.size() < 12);
        QCOMPARE(log.last().path, QStringLiteral("teams/11"));
    }

    void idleConnectionIsClosed()
    {
        auto server = start(false, 1024 * 1024, 300);
        QVERIFY(server);
        Raw idle;
        idle.open(server->port());
        QTRY_VERIFY_WITH_TIMEOUT(idle.closed, 5000);
        // A connection that never asked for anything is closed without a word, not with an error
        // answer.
        QVERIFY(idle.received.isEmpty());
    }

    // A request that stops arriving is no reason to keep its connection.
    void unfinishedRequestIsClosedWhenIdle_data()
    {
        QTest::addColumn<QByteArray>("sent");
        const QByteArray head = "POST /api/v1/member_feedbacks HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nContent-Length: 10\r\n\r\n";
        // "subject=x" is 9 bytes and the head announces 10, so the server keeps waiting for one
        // more.
        QTest::newRow("body one byte short") << head + "subject=x";
        QTest::newRow("head announcing a body") << head;
        // The first 40 bytes are exactly the request line with its line end: 38 characters and
        // CRLF. No header field has arrived yet.
        QTest::newRow("head half sent") << head.left(40);
        // Without the final CRLF the empty line is missing: all header fields are there, but the
        // head has not ended.
        QTest::newRow("head short of its last line") << head.chopped(2);
    }

    void unfinishedRequestIsClosedWhenIdle()
    {
        QFETCH(QByteArray, sent);
        auto server = start(false, 1024 * 1024, 300);
        QVERIFY(server);
        Raw raw;
        raw.open(server->port(), sent);
        QTRY_VERIFY_WITH_TIMEOUT(raw.closed, 5000);
        QVERIFY(raw.received.isEmpty());
        // The client can see the close before the server has dropped the connection from its
        // count, so this is waited for and not compared once.
        QTRY_COMPARE(server->connectionCount(), 0);
    }

    // Bodies still arriving are held whole by the server: together they stay within a
    // budget of what has arrived, and a body that goes beyond it is refused.
    void bodiesArrivingAreBounded()
    {
        devserver::ConnectionLimits limits;
        // The budget is 102,400 bytes. With 50,000 of the first body held, a second body of 60,000
        // would make 110,000 and is refused, although each one alone is within bodyLimit.
        limits.bodyLimit = 64 * 1024;
        limits.bodyBudget = 100 * 1024;
        auto server = start(false, limits);
        QVERIFY(server);
        const QByteArray head = "POST /api/v1/member_feedbacks HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nContent-Length: 60000\r\n\r\n";
        // "subject=x&message=" is 18 bytes, so the body comes to exactly the 60,000 announced.
        const QByteArray body = "subject=x&message=" + QByteArray(60000 - 18, 'a');
        Raw first;
        first.open(server->port(), head + body.left(50000));
        // The first share has to be in before the second client starts; otherwise it would be open
        // which of the two goes beyond the budget.
        QTRY_COMPARE(server->bodyBytesArriving(), 50000);
        Raw second;
        second.open(server->port(), head + body);
        QTRY_VERIFY(second.closed);
        QCOMPARE(second.status(), 503);
        // The refused body has given its bytes back, and the first one's share is untouched.
        QCOMPARE(server->bodyBytesArriving(), 50000);
        QVERIFY(first.connected());
        // The first body whole, its share is given back.
        first.socket->write(body.mid(50000));
        QTRY_COMPARE(first.answers(), 1);
        QCOMPARE(server->bodyBytesArriving(), 0);
        Raw third;
        // 60,000 bytes fit again only because the finished first body no longer counts. Any answer
        // but 503 will do, since this test is about the budget and not about the login.
        third.open(server->port(), head + body);
        QTRY_COMPARE(third.answers(), 1);
        QVERIFY(third.status() != 503);
    }

    // Clients that announce big bodies and send them a byte at a time hold little of the
    // budget, so a login still gets in beside them.
    void drippingBodiesLeaveRoomForOthers()
    {
        devserver::ConnectionLimits limits;
        limits.bodyLimit = 64 * 1024;
        // Five clients announce 65,536 bytes each, 327,680 in all, against a budget of 196,608.
        // Counted by what was announced, three of them would fill it; counted by what arrived, all
        // five hold 5 bytes.
        limits.bodyBudget = 3 * limits.bodyLimit;
        // Long enough that no dripping client is closed as idle during the test, so the check at
        // the end that all are still connected means something.
        limits.idleTimeoutMs = 60000;
        auto server = start(false, limits);
        QVERIFY(server);
        std::vector<Raw> drips(5);
        for (Raw &r : drips)
            r.open(server->port(),
                "POST /api/v1/member_feedbacks HTTP/1.1\r\nHost: x\r\nContent-Type: "
                "application/x-www-form-urlencoded\r\nContent-Length: 65536\r\n\r\ns");
        QTRY_COMPARE(server->bodyBytesArriving(), qint64(drips.size()));
        // Both values are percent-encoded, because characters such as "+" or "&" would change
        // meaning in a form body.
        const QByteArray login = "email=" + QUrl::toPercentEncoding(server->devEmail()) + "&fbToken="
            + QUrl::toPercentEncoding(server->devAccessToken());
        Raw member;
        member.open(server->port(),
            "POST /api/v1/members/login HTTP/1.1\r\nHost: x\r\nContent-Type: "
            "application/x-www-form-urlencoded\r\nConnection: close\r\nContent-Length: "
                + QByteArray::number(login.size()) + "\r\n\r\n" + login);
        QTRY_VERIFY(member.closed);
        QCOMPARE(member.status(), 200);
        QVERIFY(std::all_of(drips.cbegin(), drips.cend(), [](const Raw &r) { return r.connected(); }));
    }

    // However requests come, a connection whose requests are all answered and whose
    // answers have left is idle: the idle timeout closes it.
    void answeredConnectionFallsIdle_data()
    {
        QTest::addColumn<QByteArray>("sent");
        // One status for each answer expected, in order. The lists are compared whole, so an extra
        // answer fails a row as much as a missing one.
        QTest::addColumn<QList<int>>("statuses");
        const QByteArray get = "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\n\r\n";
        const QByteArray get10 = "GET /api/v1/teams/1 HTTP/1.0\r\n\r\n";
        const QByteArray post = "POST /api/v1/member_feedbacks HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nContent-Length: 9\r\n\r\nsubject=x";
        QTest::newRow("one GET") << get << QList<int> { 200 };
        QTest::newRow("two GETs in one write") << get + get << QList<int> { 200, 200 };
        QTest::newRow("five GETs in one write") << get + get + get + get + get << QList<int>(5, 200);
        QTest::newRow("a POST and a GET in one write") << post + get << QList<int> { 401, 200 };
        // The first 7 bytes of the second request, "GET /ap", come with the first request; the
        // test sends the rest once the first answer is in. A leftover piece of a request must
        // neither be lost nor keep the connection from falling idle later.
        QTest::newRow("the second GET split") << get + get.left(7) << QList<int> { 200, 200 };
        // HTTP/1.0 closes after the first answer.
        QTest::newRow("two HTTP/1.0 GETs in one write") << get10 + get10 << QList<int> { 200 };
        // With two different lengths nobody can tell where the request ends, so it gets a 400 and
        // nothing after it is read as a request.
        QTest::newRow("two different Content-Length values")
            << QByteArray("GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nContent-Length: 0\r\n\r\n")
            << QList<int> { 400 };
        // Equal values agree on 2 bytes, so "ab" is the body and the next request starts right
        // behind it. Had the body not been skipped, the second request would begin "abGET" and not
        // get its 200.
        QTest::newRow("two equal Content-Length values")
            << QByteArray("GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nab")
                + get
            << QList<int> { 200, 200 };
    }

    void answeredConnectionFallsIdle()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QList<int>, statuses);
        auto server = start(false, 1024 * 1024, 300);
        QVERIFY(server);
        Raw raw;
        raw.open(server->port(), sent);
        if (QTest::currentDataTag() == QLatin1String("the second GET split")) {
            // Waiting for the first answer makes sure that the server has dealt with the 7 bytes
            // on their own before the remainder arrives.
            QTRY_COMPARE(raw.answers(), 1);
            raw.socket->write(QByteArray("GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\n\r\n").mid(7));
        }
        QTRY_VERIFY_WITH_TIMEOUT(raw.closed, 5000);
        QList<int> got;
        // Collects the status of every answer on the connection; starting again from at + 1 moves
        // past the one just found.
        for (qsizetype at = raw.received.indexOf("HTTP/1.1 "); at >= 0; at = raw.received.indexOf("HTTP/1.1 ", at + 1))
            got.append(raw.received.mid(at + 9, 3).toInt());
        QCOMPARE(got, statuses);
        QTRY_COMPARE(server->connectionCount(), 0);
    }

    // Connections that pipelined and were answered count as idle when room is needed.
    void pipelinedConnectionsMakeRoom()
    {
        devserver::ConnectionLimits limits;
        limits.maxConnections = 3;
        // A minute of idle time rules out the timeout, so a pipelined connection that closes here
        // was closed to make room.
        limits.idleTimeoutMs = 60000;
        auto server = start(false, limits);
        QVERIFY(server);
        const QByteArray get = "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\n\r\n";
        std::vector<Raw> pipelined(3);
        for (Raw &r : pipelined)
            r.open(server->port(), get + get);
        // Both answers must be in first: a connection with a request still open is not idle and
        // could not be chosen.
        QTRY_VERIFY(std::all_of(pipelined.cbegin(), pipelined.cend(), [](const Raw &r) { return r.answers() == 2; }));
        std::vector<Raw> late(3);
        for (Raw &r : late) {
            // Each newcomer is served before the next one comes, so the three pipelined
            // connections give way one at a time. They have been idle longer than any late one,
            // which is why all the late ones must still be connected at the end.
            r.open(server->port(), get);
            QTRY_COMPARE(r.answers(), 1);
            QCOMPARE(r.status(), 200);
        }
        QTRY_VERIFY(std::all_of(pipelined.cbegin(), pipelined.cend(), [](const Raw &r) { return r.closed; }));
        QVERIFY(std::all_of(late.cbegin(), late.cend(), [](const Raw &r) { return r.connected(); }));
    }

    // A client that keeps sending requests and reads none of the answers is read no
    // further once its answers pile up, and is closed when they stay so for the idle
    // timeout; the server stays answerable meanwhile.
    void clientThatNeverReadsIsReadNoFurther()
    {
        devserver::ConnectionLimits limits;
        limits.idleTimeoutMs = 300;
        limits.queuedAnswerLimit = 64 * 1024;
        auto server = start(false, limits);
        QVERIFY(server);
        // Counted through the server's own signal, because the flooding client does not read what
        // it gets.
        int answers = 0;
        connect(server.get(), &DevServer::answerSent, this, [&answers] { ++answers; });
        // The largest of the samples taken every 5 ms while the event loop runs.
        qint64 mostQueued = 0;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] { mostQueued = qMax(mostQueued, server->answerBytesQueued()); });
        watch.start(5);

        QTcpSocket flood;
        // Qt stops reading from the system once 1,024 unread bytes are in its buffer. As nobody
        // reads them, the system's buffers fill up and the answers start to queue in the server.
        flood.setReadBufferSize(1024);
        bool closed = false;
        connect(&flood, &QTcpSocket::disconnected, this, [&closed] { closed = true; });
        const QByteArray get = "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\n\r\n";
        QByteArray burst;
        for (int i = 0; i < 100; ++i)
            burst += get;
        int sent = 0;
        QTimer send;
        connect(&send, &QTimer::timeout, this, [&] {
            // Stops adding once 4 MiB wait in the client, so the test's own memory stays bounded
            // while the server is not reading.
            if (flood.state() == QAbstractSocket::ConnectedState && flood.bytesToWrite() < 4 * 1024 * 1024) {
                flood.write(burst);
                sent += 100;
            }
        });
        flood.connectToHost(QHostAddress::LocalHost, server->port());
        QVERIFY(flood.waitForConnected(5000));
        send.start(1);
        // The flood must be well under way before the second client comes, or its answer would
        // prove little.
        QTRY_VERIFY(answers > 1000);

        Raw other;
        other.open(server->port(), "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QTRY_VERIFY(other.closed);
        QCOMPARE(other.status(), 200);

        QTRY_VERIFY_WITH_TIMEOUT(closed, 20000);
        send.stop();
        watch.stop();
        qInfo("%d requests sent, %d answered, at most %lld bytes of answers queued", sent, answers, mostQueued);
        // The 4 KiB on top of the limit leaves room for the answer that crosses it: at most 65,536
        // + 4,096 = 69,632 bytes.
        QVERIFY2(mostQueued < limits.queuedAnswerLimit + 4 * 1024, qPrintable(QString::number(mostQueued)));
        // Had the server read on regardless, the two numbers could meet; fewer answers than
        // requests shows that reading stopped.
        QVERIFY(answers < sent);
        QTRY_COMPARE(server->connectionCount(), 0);
    }

    // An honest client may pipeline many requests: reading stops and starts again as its
    // answers pile up and leave, and every request is answered, in order.
    void pipelinedRequestsAreAllAnswered()
    {
        devserver::ConnectionLimits limits;
        // Even the nine-byte "HTTP/1.1 " of 20,000 answers comes to 180,000 bytes, many times this
        // limit, so reading has to pause if the answers do not leave fast enough.
        limits.queuedAnswerLimit = 16 * 1024;
        auto server = start(false, limits);
        QVERIFY(server);
        constexpr int count = 20000;
        QByteArray requests;
        // The ids run 1 to 7 over and over, so neighbours always differ and a swapped or lost
        // answer shows. One digit each lets the check below read a single character.
        for (int i = 0; i < count; ++i)
            requests += "GET /api/v1/teams/" + QByteArray::number(i % 7 + 1) + " HTTP/1.1\r\nHost: x\r\n\r\n";
        Raw client;
        client.open(server->port(), requests);
        QTRY_VERIFY_WITH_TIMEOUT(client.answers() >= count, 30000);
        // The wait above ends at count or more; this exact comparison catches an answer too many.
        QCOMPARE(client.answers(), count);
        QVERIFY(client.connected());
        QList<int> teams;
        // The text searched for is six characters long, so the team's digit stands at offset 6.
        for (qsizetype at = client.received.indexOf("{\"id\":"); at >= 0; at = client.received.indexOf("{\"id\":", at + 1))
            teams.append(client.received.mid(at + 6, 1).toInt());
        QCOMPARE(teams.size(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(teams.at(i), i % 7 + 1);
    }

    // While polls of the push stream hold every connection the server allows, a new
    // connection is told so (503) and closed cleanly, never reset.
    void newcomerIsRefusedCleanlyWhenPollsHoldEveryConnection()
    {
        devserver::ConnectionLimits limits;
        limits.maxConnections = 4;
        limits.idleTimeoutMs = 60000;
        auto server = start(false, limits);
        QVERIFY(server);
        // No poll may end by itself during the test, or a newcomer would find a free place.
        server->pushStream().setHoldMs(60000);
        std::vector<Raw> polls(4);
        for (Raw &r : polls)
            r.open(server->port(),
                "GET /__push/next?device_token=" + server->pushStream().registerDevice().toLatin1()
                    + " HTTP/1.1\r\nHost: x\r\n\r\n");
        // All four polls must be waiting before the first newcomer; until then a connection could
        // still count as idle and be closed for it.
        QTRY_COMPARE(server->pushStream().waitingCount(), 4);
        for (int i = 0; i < 5; ++i) {
            PlainClient newcomer;
            // The request is sent before the server accepts. Closing a TCP socket with unread data
            // in it makes the system send a reset, which can cost the client the 503, so these
            // unread bytes are what makes a clean refusal hard.
            QVERIFY(newcomer.open(server->port(), "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\n\r\n"));
            QVERIFY(QTest::qWaitFor([&] { return newcomer.ended(); }, 10000));
            QVERIFY2(!newcomer.reset, newcomer.received.constData());
            QVERIFY2(newcomer.received.startsWith("HTTP/1.1 503 "), newcomer.received.constData());
        }
        QCOMPARE(server->pushStream().waitingCount(), 4);
        QVERIFY(std::all_of(polls.cbegin(), polls.cend(), [](const Raw &r) { return r.connected(); }));
    }

    // The longest request the client builds at the sizes it is measured with: every id of
    // a 20,000-match league in one query.
    void longestClientRequestIsAccepted()
    {
        auto server = start(false);
        QVERIFY(server);
        constexpr int matches = 20000;
        server->generateMatches(matches);
        QStringList ids;
        for (int i = 0; i < matches; ++i)
            ids.append(QString::number(DevServer::kGeneratedMatchId + i));
        // Each comma becomes %2C, so the 19,999 separators alone take 59,997 bytes.
        const QByteArray line = "GET /api/v1/predictions?token=" + QUrl::toPercentEncoding(server->issueTokenForTests())
            + "&match_ids=" + QUrl::toPercentEncoding(ids.join(u',')) + " HTTP/1.1";
        // Guards the test itself: with shorter ids or fewer matches the line could shrink to a
        // size that proves nothing.
        QVERIFY(line.size() > 160 * 1024);
        Raw raw;
        raw.open(server->port(), line + "\r\nHost: x\r\nConnection: close\r\n\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(raw.closed, 20000);
        QCOMPARE(raw.status(), 200);
        QCOMPARE(server->requestsFor(QStringLiteral("GET predictions")).size(), 1);
    }

    // The head stays bounded, its request line and its header fields each.
    void headBeyondItsBoundIsRefused_data()
    {
        QTest::addColumn<QByteArray>("head");
        // The query alone is as long as the limit, so with the path in front the line is certain
        // to be beyond it.
        const QByteArray longLine = "GET /api/v1/teams/1?q="
            + QByteArray(devserver::GatedTcpServer::requestLineLimit, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n";
        QTest::newRow("request line") << longLine;
        // Searching from offset 5 skips the space after GET and finds the one behind the target.
        // The line is cut there and has no end, so the server must refuse it by its length so far
        // and not wait for the rest.
        QTest::newRow("request line, its end not yet sent") << longLine.left(longLine.indexOf(' ', 5));
        QTest::newRow("one header field")
            << "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\nX-Long: "
                + QByteArray(devserver::GatedTcpServer::headFieldsLimit, 'b') + "\r\n\r\n";
        // Each field is short, but together they reach twice the limit, so it is the sum that has
        // to be bounded. The closing empty line is left out: the refusal may not wait for the end
        // of the head.
        QByteArray many = "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\n";
        for (int i = 0; many.size() < 2 * devserver::GatedTcpServer::headFieldsLimit; ++i)
            many += "X-Field-" + QByteArray::number(i) + ": " + QByteArray(40, 'c') + "\r\n";
        QTest::newRow("many header fields") << many;
    }

    void headBeyondItsBoundIsRefused()
    {
        QFETCH(QByteArray, head);
        auto server = start(false);
        QVERIFY(server);
        Raw raw;
        raw.open(server->port(), head);
        QTRY_VERIFY_WITH_TIMEOUT(raw.closed, 10000);
        QCOMPARE(raw.status(), 431);
        QVERIFY(server->requestLog().isEmpty());
    }

    // --verbose: one line a request, naming its method and path once.
    void verboseLineNamesEachRequestOnce_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("line");
        // The expected line holds method, route and status but not the query. An id in the path is
        // shown as the route's placeholder, so teams/1 becomes teams/{teamId}.
        QTest::newRow("operation") << QByteArray("GET /api/v1/mobile_parameters") << "GET mobile_parameters 200";
        QTest::newRow("operation with an id") << QByteArray("GET /api/v1/teams/1") << "GET teams/{teamId} 200";
        QTest::newRow("wrong method") << QByteArray("DELETE /api/v1/mobile_parameters")
                                      << "DELETE mobile_parameters 405";
        QTest::newRow("unknown operation") << QByteArray("GET /api/v1/nowhere") << "GET nowhere 404";
        QTest::newRow("push poll") << QByteArray("GET /__push/next?device_token=@") << "GET __push/next 204";
        QTest::newRow("push poll of no device")
            << QByteArray("GET /__push/next?device_token=nobody") << "GET __push/next 404";
        QTest::newRow("push registration") << QByteArray("POST /__push/register") << "POST __push/register 200";
        QTest::newRow("picture") << QByteArray("GET /images/banner.png") << "GET /images/banner.png 200";
        QTest::newRow("other path") << QByteArray("GET /nowhere") << "GET /nowhere 404";
    }

    void verboseLineNamesEachRequestOnce()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, line);
        auto server = start(false);
        QVERIFY(server);
        // A hold of 0 lets a poll with nothing to deliver answer 204 at once and not wait for an
        // event.
        server->pushStream().setHoldMs(0);
        request.replace('@', server->pushStream().registerDevice().toLatin1());
        // Collecting starts only after the server is up and the device is registered, so whatever
        // those steps log is not counted as a line of the request.
        ServerLines lines;
        Raw raw;
        raw.open(server->port(),
            request + " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        QTRY_VERIFY(raw.closed);
        QCOMPARE(lines.taken(), QStringList { line });
    }

    // Nor is an answer the client stopped reading.
    void clientThatStopsReadingIsClosed()
    {
        auto server = start(false, 1024 * 1024, 300);
        QVERIFY(server);
        // 64 MiB is far more than the system's socket buffers take, so most of the answer stays
        // with the server while the client does not read.
        server->setForcedBody(QStringLiteral("GET multipliers"), QByteArray(64 * 1024 * 1024, ' '));
        // It reads a little and then stops, so it never sees the close itself either.
        QTcpSocket reader;
        reader.setReadBufferSize(1024);
        QObject::connect(&reader, &QTcpSocket::connected,
            [&] { reader.write("GET /api/v1/multipliers HTTP/1.1\r\nHost: x\r\n\r\n"); });
        reader.connectToHost(QHostAddress::LocalHost, server->port());
        // Waiting for the request first matters: the connection count is also 0 before the client
        // has connected, and the next check would pass at once.
        QTRY_COMPARE(server->requestsFor(QStringLiteral("GET multipliers")).size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(server->connectionCount(), 0, 10000);
    }

    // A whole request waiting for our answer (a held push poll) keeps its connection
    // past the idle timeout.
    void requestWaitingForItsAnswerKeepsItsConnection()
    {
        auto server = start(false, 1024 * 1024, 300);
        QVERIFY(server);
        server->setNoAnswer(QStringLiteral("GET multipliers"));
        Raw held;
        held.open(server->port(), "GET /api/v1/multipliers HTTP/1.1\r\nHost: x\r\n\r\n");
        QTRY_COMPARE(server->heldRequestCount(), 1);
        Raw idle; // opened later, so its idle close shows the held one's timeout has passed
        idle.open(server->port());
        QTRY_VERIFY_WITH_TIMEOUT(idle.closed, 5000);
        QVERIFY(held.connected());
        // releaseHeld() returns how many requests it answered; 1 shows that the request was still
        // being held and had not been dropped.
        QCOMPARE(server->releaseHeld(), 1);
        QTRY_COMPARE(held.answers(), 1);
    }

    // Connections are bounded: a new one closes the one idle the longest, and when every
    // one waits for an answer of ours the new one is refused.
    void connectionsAreBounded()
    {
        devserver::ConnectionLimits limits;
        limits.maxConnections = 4;
        limits.idleTimeoutMs = 60000;
        auto server = start(false, limits);
        QVERIFY(server);
        std::vector<Raw> idlers(4);
        for (Raw &r : idlers) {
            r.open(server->port());
            // Each connection is counted before the next one opens: the element's index plus one.
            // This fixes the order in which they became idle.
            QTRY_COMPARE(server->connectionCount(), int(&r - idlers.data()) + 1);
        }
        // One that was served and waits for its next request counts as idle since its answer.
        idlers[0].socket->write("GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\n\r\n");
        QTRY_COMPARE(idlers[0].answers(), 1);

        Raw late;
        late.open(server->port(), "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        QTRY_VERIFY(late.closed);
        QVERIFY(late.status() == 200);
        QTRY_VERIFY(idlers[1].closed);
        QVERIFY(idlers[0].connected() && idlers[2].connected() && idlers[3].connected());
        QTRY_VERIFY(server->connectionCount() <= 4);

        // All four wait for an answer: no room.
        server->setNoAnswer(QStringLiteral("GET multipliers"));
        // Three idlers are left, as the late client has gone. The first held request takes the
        // free place, and each of the other three closes one idler.
        std::vector<Raw> held(4);
        for (Raw &r : held)
            r.open(server->port(), "GET /api/v1/multipliers HTTP/1.1\r\nHost: x\r\n\r\n");
        QTRY_COMPARE(server->heldRequestCount(), 4);
        QTRY_VERIFY(std::all_of(idlers.cbegin(), idlers.cend(), [](const Raw &r) { return r.closed; }));
        Raw refused;
        // Sends no request: the refusal comes on connecting, not in reply to anything.
        refused.open(server->port());
        QTRY_VERIFY(refused.closed);
        QCOMPARE(refused.status(), 503);
        QCOMPARE(server->heldRequestCount(), 4);
    }

    // A head dripped line by line, or a body byte by byte, each well within the idle
    // timeout, still has to end in time: each has its own deadline.
    void slowRequestIsCut_data()
    {
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("drip"); // '#' stands for a running digit
        QTest::addColumn<bool>("body");
        QTest::newRow("head") << QByteArray("GET /api/v1/teams/1 HTTP/1.1\r\n") << QByteArray("X-Line-#: 1\r\n")
                              << false;
        // At one byte every 20 ms, 100,000 bytes would take over half an hour, so only the
        // deadline can end this request.
        QTest::newRow("body") << QByteArray("POST /api/v1/member_feedbacks HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                            "application/x-www-form-urlencoded\r\nContent-Length: 100000\r\n\r\n"
                                            "subject=x&message=")
                              << QByteArray("#") << true;
    }

    void slowRequestIsCut()
    {
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, drip);
        QFETCH(bool, body);
        devserver::ConnectionLimits limits;
        limits.idleTimeoutMs = 60000;
        (body ? limits.bodyDeadlineMs : limits.headDeadlineMs) = 400;
        auto server = start(false, limits);
        QVERIFY(server);
        Raw slow;
        slow.open(server->port(), opening);
        int drops = 0;
        QTimer dripping;
        QObject::connect(&dripping, &QTimer::timeout, [&] {
            // The timer can fire again after the server has closed, so it writes only while
            // connected. % 10 keeps each drip to one digit, and so the body to one byte at a time.
            if (slow.connected())
                slow.socket->write(QByteArray(drip).replace('#', QByteArray::number(++drops % 10)));
        });
        dripping.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(slow.closed, 10000);
        dripping.stop();
        QCOMPARE(slow.status(), 408);
        // More than one drip must have gone out, otherwise the request was cut before it was slow.
        QVERIFY(drops > 1);
        QCOMPARE(server->bodyBytesArriving(), 0);
        QVERIFY(server->requestLog().isEmpty());
    }

    // HTTP/1.0 closes after the answer unless the request asked to keep the connection,
    // and then the answer says it is kept.
    void http10IsSpokenAsMeant_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("kept");
        QTest::newRow("HTTP/1.0") << QByteArray("GET /api/v1/teams/1 HTTP/1.0\r\n\r\n") << false;
        QTest::newRow("HTTP/1.0 keep-alive")
            << QByteArray("GET /api/v1/teams/1 HTTP/1.0\r\nConnection: Keep-Alive\r\n\r\n") << true;
        QTest::newRow("HTTP/1.1") << QByteArray("GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\n\r\n") << true;
        QTest::newRow("HTTP/1.1 close")
            << QByteArray("GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") << false;
    }

    void http10IsSpokenAsMeant()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, kept);
        auto server = start(false, 1024 * 1024, 60000);
        QVERIFY(server);
        Raw raw;
        raw.open(server->port(), request);
        QTRY_COMPARE(raw.answers(), 1);
        QCOMPARE(raw.status(), 200);
        const bool saysKept = raw.received.contains("\r\nConnection: keep-alive\r\n");
        // The comparison is case-sensitive: only the row that asked with "Keep-Alive" expects the
        // header. HTTP/1.1 keeps connections by default, so its answer must not announce it.
        QCOMPARE(saysKept, request.contains("Keep-Alive"));
        if (!kept) {
            // Long before the idle timeout.
            QTRY_VERIFY_WITH_TIMEOUT(raw.closed, 5000);
            return;
        }
        // A second answer on the same connection is the proof that it was kept; an open socket
        // alone would not show that it is still served.
        raw.socket->write(request);
        QTRY_COMPARE(raw.answers(), 2);
        QVERIFY(raw.connected());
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
        // Both ends of each connection live in this process, so 1,500 connections take 3,000
        // descriptors; 256 more are for everything else, 3,256 in all.
        const rlim_t needed = 2 * (concurrent + idle) + 256;
        if (limit.rlim_max < needed)
            QSKIP("not enough file descriptors allowed");
        const struct rlimit saved = limit;
        // Only the soft limit is raised, which needs no privileges up to the hard one, and qMax
        // keeps from lowering a limit that is already higher. The saved values are put back after
        // the measurement.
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
            // Started after the idle connections were opened, so the time covers only the
            // requests.
            QElapsedTimer clock;
            clock.start();
            for (Raw &r : clients)
                r.open(server->port(), "GET /api/v1/teams/1 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
            // Inside the lambda a failing QTRY or QCOMPARE returns from the lambda only, and the
            // test goes on behind peakMemoryGrowthMb().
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
        // Checked after the descriptor limit has been restored, so a failure inside the lambda
        // does not leave the raised limit to other tests, and no figures are printed for a run
        // that did not finish.
        if (QTest::currentTestFailed())
            return;
        qInfo("%d concurrent answered in %lld ms beside %d idle; peak grew by %lld MB", concurrent, answeredMs, idle,
            growthMb);
        QVERIFY2(growthMb < 200, qPrintable(QString::number(growthMb)));
    }
};

// The guiless main creates a QCoreApplication, which gives the sockets and timers their event loop
// without needing a display.
QTEST_GUILESS_MAIN(tst_DevServerAbuse)
#include "tst_devserverabuse.moc"
