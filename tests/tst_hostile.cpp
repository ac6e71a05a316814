// The server interface against a server that misbehaves on purpose: each play
// must end the call in exactly one fault, in time, with bounded memory.

#include "services/kestrana/Kestrana.h"

#include "DesktopPushService.h"
#include "DesktopSocialNetwork.h"
#include "HostileServer.h"
#include "Kestrana.h"
#include "PeakMemory.h"
#include "TestEnvironment.h"
#include "TimerSource.h"
#include "WatchedPicture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <functional>
#include <memory>

using services::CallRef;
using services::Fault;

using Invoke = std::function<CallRef(services::Kestrana &)>;
// Lets a data table carry the call itself as a column: QTest::addColumn and QFETCH pass values
// through QVariant, which needs the type declared to Qt.
Q_DECLARE_METATYPE(Invoke)

namespace {

// Tally of how one call ended. Counts rather than flags, so that a call completing twice shows as
// 2 and fails the comparisons with 1. When no fault came, fault holds its default and says
// nothing.
struct Outcome
{
    int results = 0;
    int faults = 0;
    Fault fault;
};

// Waits for the call to complete, then for any queued second completion to show.
Outcome finish(const CallRef &call, int timeoutMs)
{
    Outcome o;
    QObject context;
    call->onResult(&context, [&o] { ++o.results; });
    call->onFault(&context, [&o](const Fault &f) {
        ++o.faults;
        o.fault = f;
    });
    (void)QTest::qWaitFor([&] { return o.results + o.faults > 0; }, timeoutMs);
    // The wait stops at the first completion, or at the timeout with both counts at 0; its result
    // is dropped because the caller's comparison with 1 catches that case. A completion still
    // queued is delivered by these two calls and raises the sum to 2.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    return o;
}

// Returns a callable, not a running call: nothing is sent until a test applies it to an interface,
// which leaves time to set the server's play first. The same goes for post() and registerDevice().
Invoke get()
{
    return [](services::Kestrana &k) { return k.getLeagues(QStringLiteral("tk_1")); };
}
Invoke post()
{
    return [](services::Kestrana &k) {
        return k.postFeedback(QStringLiteral("tk_1"), QStringLiteral("s"), QStringLiteral("m"));
    };
}
// The plays of a misbehaving peer, for the requests the app sends beside the server interface.
enum class Peer { Redirect307, Redirect302, RedirectToFile, Endless, Drip };

// Sets the server's play; redirects point at another host, or at a file on this machine.
void play(HostileServer &server, Peer peer, const QByteArray &elsewhere, const QByteArray &localFile = {})
{
    switch (peer) {
    case Peer::Redirect307:
        server.playRedirect(307, elsewhere);
        break;
    case Peer::Redirect302:
        server.playRedirect(302, elsewhere);
        break;
    case Peer::RedirectToFile:
        server.playRedirect(302, localFile);
        break;
    case Peer::Endless:
        server.playEndless();
        break;
    case Peer::Drip:
        server.playDrip();
        break;
    }
}

Invoke registerDevice()
{
    return
        [](services::Kestrana &k) { return k.registerDeviceToken(QStringLiteral("tk_1"), 2, QStringLiteral("dev")); };
}

// open + element, element, ... + close, as many elements as fit in size bytes.
QByteArray run(const QByteArray &open, const QByteArray &element, const QByteArray &close, qsizetype size)
{
    QByteArray out = open;
    out.reserve(size);
    // The 1 stands for the comma, counted even for the first element, which has none, so the
    // result cannot outgrow size as long as open and close fit. With "[", "{}", "]" and 10, the
    // sizes before the rounds are 1, 3 and 6; the last passes with 6 + 2 + 1 + 1 = 10, the next,
    // 9, fails, and "[{},{},{}]" is exactly 10 bytes.
    while (out.size() + element.size() + 1 + close.size() <= size) {
        if (out.size() > open.size())
            out += ',';
        out += element;
    }
    return out + close;
}

} // namespace

// Stands after the closing brace because the macro specializes a Qt template and must be at global
// scope; the enum is still reachable here by its plain name.
Q_DECLARE_METATYPE(Peer)

class tst_Hostile : public QObject
{
    Q_OBJECT

    static constexpr int deadline = 3000; // ms, the calls' overall deadline here
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's red zones and quarantine about double what records take.
    static constexpr qint64 memoryBoundMb = 192;
#else
    static constexpr qint64 memoryBoundMb = 96;
#endif

    // Shared between tests, so a play may still be set when the next test starts: each test that
    // uses this server sets its own play before calling. No test clears the request list either,
    // so they compare a count taken at the start with one at the end.
    HostileServer m_server;
    HostileServer m_elsewhere; // the other host redirects point at
    std::unique_ptr<services::Kestrana> m_api;

private slots:
    // Qt Test runs this once before the first test, and a failed check here keeps the test
    // functions from running. The interface is shared from then on, so a test that changes a
    // setting on it puts the old value back.
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        QVERIFY(m_elsewhere.listen());
        m_api = std::make_unique<services::Kestrana>(m_server.apiBase(), true);
        m_api->setCallDeadline(deadline);
    }

    // Five codes, each as GET and as POST, make ten rows. The codes differ in what a following
    // client would do: 307 and 308 repeat the method and body, 303 turns a POST into a GET.
    void redirectIsAFault_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<Invoke>("invoke");
        for (int status : { 301, 302, 303, 307, 308 }) {
            QTest::addRow("GET %d", status) << status << get();
            QTest::addRow("POST %d", status) << status << post();
        }
    }

    void redirectIsAFault()
    {
        QFETCH(int, status);
        QFETCH(Invoke, invoke);
        const int before = m_elsewhere.requests().size();
        // The target would give a good empty list, so a redirect that was followed would end as a
        // result instead of some other fault.
        m_elsewhere.playAnswer(200, "application/json", "[]");
        m_server.playRedirect(status, m_elsewhere.apiBase(QStringLiteral("localhost")).toLatin1() + "leagues");

        // Waits 6000 ms, twice the call's deadline, so a call that ends only by its deadline still
        // reports its fault here and does not look like one that never ended.
        const Outcome o = finish(invoke(*m_api), deadline * 2);
        QCOMPARE(o.results, 0);
        QCOMPARE(o.faults, 1);
        QCOMPARE(o.fault.kind, Fault::HttpStatus);
        QCOMPARE(o.fault.httpStatus, status);
        QCOMPARE(m_elsewhere.requests().size(), before);
    }

    // A redirect that carries the body of an accepted prediction is no acceptance.
    void predictionRedirectCarryingSuccessIsAFault_data()
    {
        QTest::addColumn<int>("status");
        for (int status : { 301, 302, 303, 307, 308 })
            QTest::addRow("%d", status) << status;
    }

    // Both ways to a false success are laid open: the redirect's own body reads as accepted, and
    // so does the answer at its target. Reading the body without looking at the status, or
    // following the Location, would each give a result.
    void predictionRedirectCarryingSuccessIsAFault()
    {
        QFETCH(int, status);
        const int before = m_elsewhere.requests().size();
        m_elsewhere.playAnswer(200, "application/json", "{\"code\":\"0\"}");
        m_server.playAnswer(status, "application/json", "{\"code\":\"0\"}",
            { { "Location", m_elsewhere.apiBase(QStringLiteral("localhost")).toLatin1() + "predictions" } });
        const Outcome o = finish(m_api->submitPrediction(QStringLiteral("tk_1"), 2, 1, 57, 10, {}), deadline * 2);
        QCOMPARE(o.results, 0);
        QCOMPARE(o.faults, 1);
        QCOMPARE(o.fault.kind, Fault::HttpStatus);
        QCOMPARE(o.fault.httpStatus, status);
        QCOMPARE(m_elsewhere.requests().size(), before);
    }

    // The interface's shared manager itself follows no redirect either.
    void sharedManagerFollowsNoRedirect()
    {
        const int before = m_elsewhere.requests().size();
        m_server.playRedirect(307, m_elsewhere.apiBase(QStringLiteral("localhost")).toLatin1() + "predictions");
        // Carries no redirect attribute of its own, so the manager's policy decides what happens
        // to the 307.
        QNetworkRequest request(QUrl(m_server.apiBase() + QStringLiteral("predictions")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        // A form with a token, sent as POST: a 307 that was followed would repeat this body to the
        // other host. The caller owns the reply, hence the unique_ptr.
        std::unique_ptr<QNetworkReply> reply(m_api->networkAccessManager()->post(request, QByteArray("token=tk_1")));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 307);
        QCOMPARE(m_elsewhere.requests().size(), before);
    }

    // The looks' own downloads (crests, avatars, banners) go through the engine the shell watches.
    void looksFollowNoRedirect()
    {
        TestEnvironment env({ .server = false });
        ::Kestrana *shell = env.app(false);
        QQmlEngine engine;
        shell->watchEngine(&engine);
        const int before = m_elsewhere.requests().size();
        m_server.playRedirect(302, m_elsewhere.apiBase(QStringLiteral("localhost")).toLatin1() + "crest.png");
        std::unique_ptr<QNetworkReply> reply(engine.networkAccessManager()->get(
            QNetworkRequest(QUrl(m_server.apiBase() + QStringLiteral("crest.png")))));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
        QCOMPARE(m_elsewhere.requests().size(), before);
    }

    // The friends list's graph call keeps every rule of the server interface's calls.
    void socialGraphCallKeepsTheGuard_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::newRow("307 to another host") << Peer::Redirect307;
        QTest::newRow("302 to another host") << Peer::Redirect302;
        QTest::newRow("endless answer") << Peer::Endless;
        QTest::newRow("dripping answer") << Peer::Drip;
    }

    void socialGraphCallKeepsTheGuard()
    {
        QFETCH(Peer, peer);
        HostileServer server;
        QVERIFY(server.listen());
        const int before = m_elsewhere.requests().size();
        // A followed redirect would bring a well-formed friend list, so the failure expected below
        // cannot be put down to a bad answer at the target.
        m_elsewhere.playAnswer(200, "application/json", R"({"data":[{"uid":7,"name":"Elsewhere"}]})");
        play(server, peer, m_elsewhere.apiBase(QStringLiteral("localhost")).toLatin1() + "fql");

        DesktopSocialNetwork social;
        social.setServerUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port())));
        social.setCallDeadline(deadline);
        social.webLogin({}, nullptr, {});
        social.acceptWebLogin();
        int answers = 0;
        GraphResult result;
        QElapsedTimer clock;
        clock.start();
        // The call and its wait both run inside the measured function, because the answer's bytes
        // arrive only while the event loop turns.
        const qint64 growth = peakMemoryGrowthMb([&] {
            social.graphCall(QStringLiteral("/fql"),
                { { QStringLiteral("q"), QStringLiteral("SELECT uid FROM user") } }, nullptr,
                [&](const GraphResult &r) {
                    ++answers;
                    result = r;
                });
            (void)QTest::qWaitFor([&] { return answers > 0; }, deadline * 3);
        });
        qInfo("graph call: %lld ms, peak grew by %lld MB, %lld requests elsewhere", clock.elapsed(), growth,
            qlonglong(m_elsewhere.requests().size() - before));
        QCOMPARE(answers, 1);
        QVERIFY(!result.ok);
        // The wait lasts up to 9000 ms, but the call must be over in less than 6000; a drip that
        // ends at the 3000 ms deadline has that much room on a slow machine.
        QVERIFY(clock.elapsed() < deadline * 2);
        QVERIFY2(growth < memoryBoundMb, qPrintable(QString::number(growth)));
        QCOMPARE(m_elsewhere.requests().size(), before);
        // One request in total also rules out a silent retry. The comparison returns on failure,
        // so first() below has an element to read.
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(!server.requests().first().headers.contains("cookie"));
    }

    // The looks' pictures: a 3xx is a failed picture, wherever it points; an
    // endless or dripping picture fails at its limits.
    void picturesKeepTheGuard_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::newRow("302 to another host") << Peer::Redirect302;
        QTest::newRow("307 to another host") << Peer::Redirect307;
        QTest::newRow("302 to a local file") << Peer::RedirectToFile;
        QTest::newRow("endless banner") << Peer::Endless;
        QTest::newRow("dripping banner") << Peer::Drip;
    }

    void picturesKeepTheGuard()
    {
        QFETCH(Peer, peer);
        // A picture the loader could show, were it opened.
        WatchedPicture localPicture;
        QVERIFY(localPicture.isValid());
        HostileServer server;
        QVERIFY(server.listen());
        const int before = m_elsewhere.requests().size();
        // An empty body is no picture, so a redirect that was followed would end in an error too.
        // The request count at the end is what tells the two apart.
        m_elsewhere.playAnswer(200, "image/png", QByteArray());
        play(server, peer, m_elsewhere.apiBase(QStringLiteral("localhost")).toLatin1() + "banner.png",
            localPicture.url().toEncoded());

        // The limits are set through static functions of the shell's class, not on one shell, so
        // the values found here are kept and put back once the measurement is over.
        const NetworkGuard::Limits defaults = ::Kestrana::pictureLimits();
        NetworkGuard::Limits limits = defaults;
        limits.deadlineMs = deadline;
        ::Kestrana::setPictureLimits(limits);
        TestEnvironment env({ .server = false });
        ::Kestrana *shell = env.app(false);
        QQmlEngine engine;
        shell->watchEngine(&engine);
        QQmlComponent component(&engine);
        // Created without a source, so nothing loads before the measurement begins. With cache off
        // the image is neither taken from nor left in the picture cache.
        component.setData("import QtQuick\nImage { asynchronous: true; cache: false }", QUrl());
        std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        // Values of Image.status in Qt Quick, read below as plain numbers through the property
        // system: 0 is Null, 1 Ready, 2 Loading, 3 Error.
        constexpr int imageReady = 1;
        constexpr int imageError = 3;
        QElapsedTimer clock;
        clock.start();
        const qint64 growth = peakMemoryGrowthMb([&] {
            // Setting the source starts the load. Null and Loading keep the wait going; a wait
            // that runs out leaves Loading behind, and the comparison with imageError then fails.
            image->setProperty("source", QUrl(server.apiBase() + QStringLiteral("banner.png")));
            (void)QTest::qWaitFor(
                [&] {
                    const int status = image->property("status").toInt();
                    return status == imageReady || status == imageError;
                },
                deadline * 3);
        });
        ::Kestrana::setPictureLimits(defaults);
        qInfo("picture: %lld ms, peak grew by %lld MB, %lld requests elsewhere, local file opened: %s", clock.elapsed(),
            growth, qlonglong(m_elsewhere.requests().size() - before), localPicture.opened() ? "yes" : "no");
        QCOMPARE(image->property("status").toInt(), imageError);
        QVERIFY(clock.elapsed() < deadline * 2);
        QVERIFY2(growth < memoryBoundMb, qPrintable(QString::number(growth)));
        QCOMPARE(m_elsewhere.requests().size(), before);
        QVERIFY(!localPicture.opened());
    }

    void endlessAnswerIsRefusedWhileItArrives()
    {
        m_server.playEndless();
        // The size cap, not the clock, ends it: on a loaded machine the bytes come
        // slower, so the deadline stands well beyond the time the cap needs.
        constexpr int endlessDeadline = 10 * deadline;
        // 10 times 3000 is 30000 ms. The 60000 ms wait below is longer still, so if the cap did
        // not act, the call's own deadline would end it and show as another kind of fault.
        m_api->setCallDeadline(endlessDeadline);
        Outcome o;
        QElapsedTimer clock;
        clock.start();
        const qint64 growth = peakMemoryGrowthMb([&] { o = finish(get()(*m_api), 60000); });
        // Put back before the checks, because a failed check returns at once and would leave the
        // long deadline to the tests that follow.
        m_api->setCallDeadline(deadline);
        qInfo("endless answer: peak grew by %lld MB", growth);
        QCOMPARE(o.results, 0);
        QCOMPARE(o.faults, 1);
        QCOMPARE(o.fault.kind, Fault::BadAnswer);
        QVERIFY(clock.elapsed() < endlessDeadline);
        QVERIFY2(growth < memoryBoundMb, qPrintable(QString::number(growth)));
    }

    void dripEndsAtTheDeadlineAndFreesItsConnection()
    {
        // More dripping calls than Qt keeps connections per host, then one good call
        // queued behind them: it must get through once the deadlines end the drips.
        m_server.playDrip();
        m_server.answerPathWith("/api/v1/leagues", "[]");
        // Raised far above the 3000 ms deadline, so the transfer timeout has no part in ending the
        // drips.
        m_api->setTransferTimeout(60000);
        // Six is the number of connections Qt opens to one host by default, so each drip can hold
        // one of its own. The list gets its full size here because the handlers keep references to
        // its elements, which growing it could break.
        QList<Outcome> drips(6);
        const qsizetype sentBefore = m_server.requests().size();
        QObject context;
        QElapsedTimer clock;
        clock.start();
        for (Outcome &d : drips) {
            CallRef call = m_api->getProfile(QStringLiteral("tk_1"));
            call->onResult(&context, [&d] { ++d.results; });
            call->onFault(&context, [&d](const Fault &f) {
                ++d.faults;
                d.fault = f;
            });
        }
        // The six requests have to reach the server first, otherwise the good call might be sent
        // while a connection was still free.
        QTRY_COMPARE(m_server.requests().size() - sentBefore, qsizetype(drips.size()));
        // The good call has a longer deadline of its own, on the same connections.
        services::Kestrana patient(m_server.apiBase(), true);
        patient.setCallDeadline(deadline * 4);
        const Outcome good = finish(get()(patient), deadline * 4);
        QCOMPARE(good.results, 1);
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(drips.cbegin(), drips.cend(), [](const Outcome &d) { return d.faults; }), deadline * 2);
        // Measured from before the first drip, so the wait of the good call counts in: the whole
        // play has 9000 ms.
        QVERIFY(clock.elapsed() < deadline * 3);
        for (const Outcome &d : drips) {
            QCOMPARE(d.results, 0);
            QCOMPARE(d.faults, 1);
            QCOMPARE(d.fault.kind, Fault::Timeout);
        }
        m_api->setTransferTimeout(services::Kestrana::defaultTransferTimeout);
    }

    void badXmlAnswerIsAFault_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("measure");
        QByteArray entities = "<?xml version=\"1.0\"?>\n<!DOCTYPE response [<!ENTITY e \"" + QByteArray(4000, 'x')
            + "\">]>\n<response><code>0</code><message>";
        // Each reference is 3 bytes and stands for 4000, so a body of some 64 KB would unfold to
        // 4000 x 20000 = 80 million characters, or 160 MB as UTF-16 in a QString, well past the 96
        // MB bound.
        for (int i = 0; i < 20000; ++i)
            entities += "&e;";
        entities += "</message></response>";
        QTest::newRow("DTD with entities") << entities << true;
        // Reports code 0 and has no entities, so the declaration itself is the thing to be
        // refused.
        QTest::newRow("DTD alone") << QByteArray("<!DOCTYPE response><response><code>0</code></response>") << false;
        // This page is well-formed XML, so a syntax check would let it through; it has to be
        // refused because its elements are not those of an answer.
        QTest::newRow("HTML page") << QByteArray(
            "<html><head><title>Welcome</title></head><body><p>Hello</p></body></html>")
                                   << false;
        QTest::newRow("overlong text") << "<response><code>0</code><message>" + QByteArray(300000, 'y')
                + "</message></response>"
                                       << false;
    }

    void badXmlAnswerIsAFault()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, measure);
        m_server.playAnswer(200, "application/xml", body);
        Outcome o;
        const qint64 growth = peakMemoryGrowthMb([&] { o = finish(registerDevice()(*m_api), deadline * 2); });
        if (measure)
            qInfo("entity answer: peak grew by %lld MB", growth);
        QCOMPARE(o.results, 0);
        QCOMPARE(o.faults, 1);
        QCOMPARE(o.fault.kind, Fault::BadAnswer);
        QVERIFY2(growth < memoryBoundMb, qPrintable(QString::number(growth)));
    }

    void eventPredictionAnswerMustBeJson_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("result");
        QTest::newRow("object") << QByteArray("{\"code\":\"0\"}") << true;
        QTest::newRow("list") << QByteArray("[{\"code\":\"0\"}]") << true;
        QTest::newRow("HTML") << QByteArray("<html><body>Welcome</body></html>") << false;
        QTest::newRow("truncated JSON") << QByteArray("{\"code\":\"0\",\"mess") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        // Valid JSON, yet neither an object nor a list, so parsing alone does not make an answer
        // acceptable.
        QTest::newRow("bare number") << QByteArray("12") << false;
    }

    void eventPredictionAnswerMustBeJson()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, result);
        // Every body is labelled application/json, the HTML page too, so the refusal has to come
        // from the content and not from the header.
        m_server.playAnswer(200, "application/json", body);
        const Outcome o
            = finish(m_api->createEventPrediction(QVariantMap { { QStringLiteral("a"), 1 } }, QStringLiteral("tk_1")),
                deadline * 2);
        QCOMPARE(o.results + o.faults, 1);
        QCOMPARE(o.results, result ? 1 : 0);
        if (!result)
            QCOMPARE(o.fault.kind, Fault::BadAnswer);
    }

    // The stream's polls must be spaced however its server answers, on the timers it is handed.
    void pushStreamIsPacedAndFollowsNoRedirect_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("firstGapMs"); // before the second poll
        QTest::addColumn<int>("secondGapMs"); // before the third
        // After a quick good answer the next poll comes 1000 ms later, both times. The redirect
        // and the server error start at the first retry delay set below, 300 ms, and double to
        // 600.
        QTest::newRow("quick 200") << 200 << 1000 << 1000;
        QTest::newRow("quick 204") << 204 << 1000 << 1000;
        QTest::newRow("redirect") << 302 << 300 << 600;
        QTest::newRow("server error") << 500 << 300 << 600;
    }

    void pushStreamIsPacedAndFollowsNoRedirect()
    {
        QFETCH(int, status);
        QFETCH(int, firstGapMs);
        QFETCH(int, secondGapMs);
        HostileServer server;
        HostileServer elsewhere;
        QVERIFY(server.listen());
        QVERIFY(elsewhere.listen());
        elsewhere.playAnswer(200, "application/json", "{\"device_token\":\"other\"}");
        server.answerPathWith("/__push/register", "{\"device_token\":\"dev-1\"}");
        if (status == 302)
            server.playRedirect(302, "http://localhost:" + QByteArray::number(elsewhere.port()) + "/__push/next");
        else
            server.playAnswer(status, "application/json", status == 204 ? QByteArray() : QByteArray("{\"aps\":{}}"));

        // Time here moves when the test advances it, so the gaps can be checked to the millisecond
        // without waiting for them.
        ManualTimerSource timers(1'000'000);
        DesktopPushService push;
        push.setTimers(&timers);
        push.setRetryDelays(300, 5000);
        push.setServerUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port())));
        push.subscribe({ QStringLiteral("alert") });
        auto polls = [&server] {
            return std::count_if(server.requests().cbegin(), server.requests().cend(),
                [](const HostileServer::Request &r) { return r.path.startsWith("/__push/next"); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(polls() >= 1, 5000);
        // In the redirect row, 299 ms pass with no poll and 1 ms more starts it; then the same
        // with 599 and 1. Checking on both sides of the gap catches a poll that is early as well
        // as one that is late.
        for (const int gap : { firstGapMs, secondGapMs }) {
            const auto before = polls();
            // The answer is in and the next poll waits on the timers.
            QTRY_VERIFY_WITH_TIMEOUT(!push.isStreaming() && timers.pendingCount() == 1, 5000);
            timers.advance(gap - 1);
            QVERIFY(!push.isStreaming());
            timers.advance(1);
            QVERIFY(push.isStreaming());
            QTRY_COMPARE_WITH_TIMEOUT(polls(), before + 1, 5000);
        }
        QCOMPARE(elsewhere.requests().size(), 0);
    }

    // A poll cut short by the guard ends in a retry, and prints nothing.
    void pushStreamCutShortIsQuiet()
    {
        HostileServer server;
        QVERIFY(server.listen());
        server.answerPathWith("/__push/register", "{\"device_token\":\"dev-1\"}");
        server.playEndless();
        // The pattern matches a message with at least one character. It applies from here on, so
        // it is set before the stream starts.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

        ManualTimerSource timers(1'000'000);
        DesktopPushService push;
        push.setTimers(&timers);
        push.setServerUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port())));
        QSignalSpy statuses(&push, &PushService::statusChanged);
        push.subscribe({ QStringLiteral("alert") });
        QTRY_VERIFY_WITH_TIMEOUT(statuses.contains(QVariantList { QStringLiteral("retrying") }), 10000);
        QVERIFY(!push.isStreaming());
        // Time is not advanced, so the retry stays pending: exactly one timer and no further poll.
        QCOMPARE(timers.pendingCount(), 1);
    }

    // Bytes alone do not bound an answer: a run of empty objects, each of which
    // would become a record or a free-form value, must be refused as it is read.
    void manyValuesAreAFault_data()
    {
        QTest::addColumn<Invoke>("invoke");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("limit"); // 0: the default
        QTest::addColumn<bool>("result");
        const Invoke matches = [](services::Kestrana &k) { return k.getMatches(4, QStringLiteral("tk_1"), -1); };
        const Invoke parameters = [](services::Kestrana &k) { return k.getMobileParameters(QStringLiteral("tk_1")); };
        const Invoke eventPredictions = [](services::Kestrana &k) {
            return k.createEventPrediction(QVariantMap { { QStringLiteral("a"), 1 } }, QStringLiteral("tk_1"));
        };
        // Just under the size limit, so only the value limit can refuse it.
        const qsizetype full = services::Kestrana::defaultAnswerSizeLimit - 64;
        QTest::newRow("match list of empty objects") << matches << run("[", "{}", "]", full) << 0 << false;
        QTest::newRow("matches with empty teams")
            << matches << run("[", R"({"home_team":{},"visiting_team":{},"gameweek":{}})", "]", full) << 0 << false;
        QTest::newRow("free-form field of empty lists")
            << parameters << run(R"({"mobile_parameter":[)", "[]", "]}", full) << 0 << false;
        QTest::newRow("undecoded answer of empty objects") << eventPredictions << run("[", "{}", "]", full) << 0 << false;
        // The limit is a setting: the list and its records count one each.
        const auto records = [](int n) { return "[" + QList<QByteArray>(n, "{}").join(',') + "]"; };
        // One list and nine records make 10, which the limit still allows; with ten records the
        // count is 11 and the next row is refused.
        QTest::newRow("at a set limit") << matches << records(9) << 10 << true;
        QTest::newRow("past a set limit") << matches << records(10) << 10 << false;
    }

    void manyValuesAreAFault()
    {
        QFETCH(Invoke, invoke);
        QFETCH(QByteArray, body);
        QFETCH(int, limit);
        QFETCH(bool, result);
        m_server.playAnswer(200, "application/json", body);
        if (limit)
            m_api->setAnswerValueLimit(limit);
        Outcome o;
        const qint64 growth = peakMemoryGrowthMb([&] { o = finish(invoke(*m_api), deadline * 4); });
        m_api->setAnswerValueLimit(services::Kestrana::defaultAnswerValueLimit);
        if (body.size() > 1024 * 1024)
            qInfo("%s: %lld MB answer, peak grew by %lld MB", QTest::currentDataTag(),
                static_cast<long long>(body.size() >> 20), growth);
        QCOMPARE(o.results + o.faults, 1);
        QCOMPARE(o.results, result ? 1 : 0);
        if (!result) {
            QCOMPARE(o.fault.kind, Fault::BadAnswer);
            // The message is the stock one for this kind, so the fault adds no text about which
            // limit was passed.
            QCOMPARE(o.fault.message, Fault::make(Fault::BadAnswer).message);
        }
        QVERIFY2(growth < memoryBoundMb, qPrintable(QString::number(growth)));
    }

    void noCookiesAreKept()
    {
        // A manager of its own, whose jar would keep the cookie if it were asked to.
        QNetworkAccessManager manager;
        // The interface is given a pointer to a local, so nullptr has to be set again before this
        // function ends.
        m_api->setNetworkAccessManager(&manager);
        // Path=/ makes the cookie valid for the whole host, so a jar that took it from the first
        // call would send it with the second, whose request is the one read at the end.
        m_server.playAnswer(200, "application/json", "[]", { { "Set-Cookie", "session=abc; Path=/" } });
        QCOMPARE(finish(get()(*m_api), deadline * 2).results, 1);
        QCOMPARE(finish(get()(*m_api), deadline * 2).results, 1);
        m_api->setNetworkAccessManager(nullptr);
        QVERIFY(!m_server.requests().last().headers.contains("cookie"));
    }
};

// The pictures' loader needs the GUI application.
QTEST_MAIN(tst_Hostile)
#include "tst_hostile.moc"
