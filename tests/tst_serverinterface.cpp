// The server interface against the in-process development server, over real HTTP.

#include "services/kestrana/Kestrana.h"

#include "Config.h"
#include "DevServer.h"
#include "EventPrediction.h"
#include "LoginResult.h"
#include "Match.h"
#include "Member.h"
#include "MobileParameter.h"
#include "Response.h"
#include "Result.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using services::Call;
using services::CallRef;
using services::Fault;
using services::Kestrana;

using Invoke = std::function<CallRef(Kestrana &)>;
using Setup = std::function<void(devserver::DevServer &)>;
// Qt Test keeps row values in QVariant, so both function types must be registered as metatypes
// before addColumn and QFETCH can carry them. That lets a table row hold a piece of code, such as
// the call to make or the server state to arrange.
Q_DECLARE_METATYPE(Invoke)
Q_DECLARE_METATYPE(Setup)

namespace {

// A token with nothing to encode, so the expected wire texts stay readable.
const QString T = QStringLiteral("tk_1");

// What finish() saw of one call. The fields are counters, not flags, so an outcome delivered twice
// shows up as 2, and a call that never completed shows up as 0 and 0.
struct Outcome
{
    int results = 0;
    int faults = 0;
    // Meaningful only when faults is above zero. If several faults arrived, this is the last one.
    Fault fault;
    // Keeps the handle, so a test can still read the call's record, list or value after finish()
    // has returned.
    CallRef call;
};

// Delivery of a call's outcome is queued: once the queue is drained, a second completion would have been seen.
void drainQueued()
{
    // Objects passed to deleteLater() are not reliably destroyed by processEvents() alone, so
    // deferred deletes are sent explicitly. The second pass catches deletions that were posted by
    // the events processed in between.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Waits for the call and drains what is queued behind it.
Outcome finish(const CallRef &call, int timeoutMs = 10000)
{
    // Declared before the context object, so it is destroyed after it. The handlers write into
    // this variable through a reference, and they are bound to the context, so none of them can
    // fire once it is gone, even if the wait below times out.
    Outcome o;
    o.call = call;
    QObject context;
    // The call is already under way when the handlers are attached. Nothing is missed by that,
    // because outcomes are delivered through the event queue, also to a handler that is attached
    // after completion.
    call->onResult(&context, [&o] { ++o.results; });
    call->onFault(&context, [&o](const Fault &f) {
        ++o.faults;
        o.fault = f;
    });
    // Spins the event loop until the first outcome. A timeout only logs the operation. Both
    // counters then stay at 0, and it is the caller's comparison of the counts that fails the
    // test.
    if (!QTest::qWaitFor([&] { return o.results + o.faults > 0; }, timeoutMs))
        qWarning() << "call did not complete:" << call->operation();
    // Must come before the return: a second outcome still in the queue is counted here, while the
    // handlers and the counters exist.
    drainQueued();
    return o;
}

} // namespace

// All tests share one server and one client, both set up in initTestCase(). Qt Test runs init()
// before each test function and before each row of a table, so forced answers, delays and logged
// requests do not carry over. Within one test they do persist, so the order of forcing an answer
// and making a call matters.
class tst_ServerInterface : public QObject
{
    Q_OBJECT

private:
    // Declared before the client, so it also outlives it if the run ends without reaching
    // cleanupTestCase().
    devserver::DevServer m_server;
    // Holds settings.ini for the run. The directory is removed together with its content when the
    // test object is destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<Kestrana> m_api;
    // Replaced by init() for each row. Table functions run before that, so their lambdas capture
    // this and read the token when they are invoked. A copy taken while the table is built would
    // be an outdated token.
    QString m_token;

    std::unique_ptr<Kestrana> apiAt(const QString &host)
    {
        return std::make_unique<Kestrana>(QStringLiteral("http://%1/api/v1/").arg(host), true);
    }

    // The one request a call sent, or fails the test.
    bool oneRequest(devserver::LoggedRequest *out)
    {
        // Relies on init() having emptied the log and on the test having made a single call. Zero
        // entries mean the call was never sent, and two would mean something was sent twice. On
        // failure the output argument is left untouched, so callers wrap this in QVERIFY before
        // reading it.
        const auto log = m_server.requestLog();
        if (log.size() != 1) {
            qWarning() << "requests logged:" << log.size();
            return false;
        }
        *out = log.first();
        return true;
    }

private slots:
    // The order matters: the settings file is redirected before the configuration is first used,
    // the server listens before its address is read, and the client is built last from the
    // configured URL. A failure in here makes Qt Test skip all the test functions.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Makes QStandardPaths return test locations, so the run neither reads nor overwrites the
        // files of the user who starts it.
        QStandardPaths::setTestModeEnabled(true);
        Config::setSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
        Config::resetForTesting();
        QVERIFY(m_server.isLoaded());
        // Port 0 leaves the choice of a free port to the system, so several runs can go side by
        // side. The host is known only after this line.
        QVERIFY(m_server.listen(0));
        Config::getInstance()->setLocalMode(true);
        Config::getInstance()->setBaseUrlLocal(m_server.host());
        m_api = std::make_unique<Kestrana>(Config::getInstance()->apiUrl(), Config::getInstance()->localMode());
        // The URL assembled from the configuration must equal the one the server states for
        // itself. A mismatch in the prefix or a trailing slash is reported here once, instead of
        // as a failure in nearly every test.
        QCOMPARE(m_api->baseUrl(), m_server.apiBase().toString());
    }

    // The token is issued after the reset, so that it belongs to the state the test will run
    // against.
    void init()
    {
        m_server.reset();
        m_server.clearLog();
        m_token = m_server.issueTokenForTests();
        // Some rows of failures() shorten the timeout to 300 ms. A failing QCOMPARE returns from
        // the test at once, so restoring the value at the end of the test would be skipped.
        // Restoring it here always happens.
        m_api->setTransferTimeout(Kestrana::defaultTransferTimeout);
    }

    // The client goes first, while the configuration it was built from and the server it talks to
    // still exist.
    void cleanupTestCase()
    {
        m_api.reset();
        Config::resetForTesting();
    }

    // ---- Requests: method, path, parameter names, order and encoding ----

    void requestShape_data()
    {
        // The column names and types must match the QFETCH lines in requestShape(). A mismatch is
        // found only at run time, not by the compiler.
        QTest::addColumn<Invoke>("invoke");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("params"); // the raw query of a GET, the raw form of a POST

        // The conversions are needed because a value streamed into a row must have exactly the
        // type of its column. The parameter type Invoke likewise turns each lambda into the
        // registered function type.
        auto row = [](const char *name, Invoke invoke, const char *method, const char *path, const char *params) {
            QTest::newRow(name) << invoke << QByteArray(method) << QString::fromLatin1(path) << QByteArray(params);
        };
        // The scores are reals. A whole value is written without a fraction and others keep it: 2
        // becomes "2" and 1.5 stays "1.5".
        row(
            "createPrediction", [](Kestrana &k) { return k.createPrediction(57, 2, 1.5, T); }, "POST", "predictions",
            "match_id=57&home_team_score=2&visiting_team_score=1.5&token=tk_1");
        row(
            "createTriviaAnswer, a real with no fraction",
            [](Kestrana &k) { return k.createTriviaAnswer(12.0, "a", T); }, "POST", "trivia_answers",
            "trivia_id=12&answer=a&token=tk_1");
        row(
            "getEventPredictions", [](Kestrana &k) { return k.getEventPredictions(T, "57"); }, "GET",
            "event_predictions", "token=tk_1&match_id=57");
        row(
            "getEventPredictionTypes", [](Kestrana &k) { return k.getEventPredictionTypes(T); }, "GET",
            "event_prediction_types", "token=tk_1");
        row(
            "getLeagues", [](Kestrana &k) { return k.getLeagues(T); }, "GET", "leagues", "token=tk_1");
        // A gameweek of -1 is an ordinary value to the client. It is sent as it is, not treated as
        // absent.
        row(
            "getMatches", [](Kestrana &k) { return k.getMatches(4, T, -1); }, "GET", "matches",
            "league_id=4&token=tk_1&gameweek_number=-1");
        row(
            "getMatchEvents", [](Kestrana &k) { return k.getMatchEvents(T, 57); }, "GET", "match_events",
            "token=tk_1&match_id=57");
        row(
            "getMatchReports", [](Kestrana &k) { return k.getMatchReports(T, 4, "2013-05-01", "2013-04-01"); }, "GET",
            "matches/reports", "token=tk_1&league_id=4&before=2013-05-01&after=2013-04-01");
        // A null QString means the parameter is absent, and then its name is not sent either.
        // Compare the next row, where the text is empty but not null.
        row(
            "getMatchReports, before and after absent",
            [](Kestrana &k) { return k.getMatchReports(T, 4, QString(), QString()); }, "GET", "matches/reports",
            "token=tk_1&league_id=4");
        // The literal "" converts to a QString that is empty but not null, so the pair is kept as
        // "before=". Testing with isEmpty() instead of isNull() in the client would make this row
        // fail.
        row(
            "getMatchReports, an empty text is sent",
            [](Kestrana &k) { return k.getMatchReports(T, 4, "", QString()); }, "GET", "matches/reports",
            "token=tk_1&league_id=4&before=");
        row(
            "getMemberPreferences", [](Kestrana &k) { return k.getMemberPreferences(T); }, "GET", "member_preferences",
            "token=tk_1");
        row(
            "getPlayers", [](Kestrana &k) { return k.getPlayers(T, 8); }, "GET", "players", "token=tk_1&team_id=8");
        row(
            "getPrediction", [](Kestrana &k) { return k.getPrediction(57, T); }, "GET", "predictions",
            "match_id=57&token=tk_1");
        // The list of ids is one value, so its comma is encoded: "57,58" goes out as "57%2C58".
        row(
            "getPredictions", [](Kestrana &k) { return k.getPredictions(T, "57,58"); }, "GET", "predictions",
            "token=tk_1&match_ids=57%2C58");
        row(
            "getProducts", [](Kestrana &k) { return k.getProducts(T, 0); }, "GET", "products",
            "token=tk_1&product_category=0");
        row(
            "getProfile", [](Kestrana &k) { return k.getProfile(T); }, "GET", "members/profile", "token=tk_1");
        // The id is part of the path here, and the expected query is empty, unlike the other reads
        // that take a token.
        row(
            "getTeam sends no token", [](Kestrana &k) { return k.getTeam("8"); }, "GET", "teams/8", "");
        row(
            "getTeams", [](Kestrana &k) { return k.getTeams(4, T); }, "GET", "teams", "league_id=4&token=tk_1");
        row(
            "getTrivia", [](Kestrana &k) { return k.getTrivia(-1, T, 4); }, "GET", "trivia",
            "match_id=-1&token=tk_1&league_id=4");
        row(
            "login", [](Kestrana &k) { return k.login("fan@example.com", "fb-tok"); }, "POST", "members/login",
            "email=fan%40example.com&fbToken=fb-tok");
        // Blanks in a form are expected as %20, not as "+". The comparison is on raw bytes, so the
        // other spelling would fail even though many servers decode both.
        row(
            "postFeedback", [](Kestrana &k) { return k.postFeedback(T, "Hi there", "Great app"); }, "POST",
            "member_feedbacks", "token=tk_1&subject=Hi%20there&message=Great%20app");
        row(
            "redeemProduct", [](Kestrana &k) { return k.redeemProduct(T, 3); }, "POST", "products/redeem",
            "token=tk_1&product_id=3");
        row(
            "registerDeviceToken", [](Kestrana &k) { return k.registerDeviceToken(T, 2, "dev-tok"); }, "POST",
            "device_tokens/register", "token=tk_1&type=2&device_token=dev-tok");
        row(
            "updateFavoriteTeam", [](Kestrana &k) { return k.updateFavoriteTeam(T, 8); }, "POST",
            "members/update_favorite_team", "token=tk_1&favorite_team_id=8");
        // The caller passes ready JSON text, which is sent as one opaque value. Braces, quotes and
        // the colon are all percent-encoded, and the text is not parsed or reordered on the way.
        row(
            "updateMemberPreferences",
            [](Kestrana &k) { return k.updateMemberPreferences(T, QStringLiteral("{\"match_start\":1}")); }, "POST",
            "member_preferences", "token=tk_1&memberPreferences=%7B%22match_start%22%3A1%7D");
        row(
            "updatePredictionCount", [](Kestrana &k) { return k.updatePredictionCount(T, 57, 3, 2); }, "POST",
            "predictions/update_count", "token=tk_1&match_id=57&event_type_id=3&count=2");
        row(
            "updateProfile", [](Kestrana &k) { return k.updateProfile(T, "Ann", "Lee", "Leeds"); }, "POST",
            "members/update_profile", "token=tk_1&first_name=Ann&last_name=Lee&location=Leeds");
        row(
            "verifyReceipt", [](Kestrana &k) { return k.verifyReceipt(T, "abc"); }, "POST",
            "purchase_receipts/verify_receipt", "token=tk_1&encoded_receipt=abc");
        row(
            "createEventPrediction, the object as JSON text",
            [](Kestrana &k) {
                // QVariantMap sorts its keys, so the insertion order here is lost and the JSON
                // text becomes [{"count":2,"event_prediction_type_id":3}]. The expected form below
                // is that text, without blanks, percent-encoded.
                const QVariantMap one { { "event_prediction_type_id", 3 }, { "count", 2 } };
                return k.createEventPrediction(QVariantList { one }, T);
            },
            "POST", "event_predictions",
            "eventPredictions=%5B%7B%22count%22%3A2%2C%22event_prediction_type_id%22%3A3%7D%5D&token=tk_1");
        row(
            "getTimezones", [](Kestrana &k) { return k.getTimezones(T); }, "GET", "member_timezones", "token=tk_1");
        row(
            "updateTimezone", [](Kestrana &k) { return k.updateTimezone(T, "Asia/Jakarta"); }, "POST",
            "members/update_timezone", "token=tk_1&time_zone=Asia%2FJakarta");
        row(
            "getTrivium", [](Kestrana &k) { return k.getTrivium("66", T); }, "GET", "trivia/66", "token=tk_1");
        row(
            "getMatch", [](Kestrana &k) { return k.getMatch("57", T); }, "GET", "matches/57", "token=tk_1");
        row(
            "getPredictionResults", [](Kestrana &k) { return k.getPredictionResults(T, 57); }, "GET",
            "prediction_results", "token=tk_1&match_id=57");
        row(
            "getMatchComments", [](Kestrana &k) { return k.getMatchComments(T, 57, "9"); }, "GET", "match_comments",
            "token=tk_1&match_id=57&since=9");
        // A null "since" is left out, in the same way as the date limits of the match reports.
        row(
            "getMatchComments, since absent", [](Kestrana &k) { return k.getMatchComments(T, 57, QString()); }, "GET",
            "match_comments", "token=tk_1&match_id=57");
        row(
            "postMatchComment", [](Kestrana &k) { return k.postMatchComment(T, 57, "Come on!"); }, "POST",
            "match_comments", "token=tk_1&match_id=57&comment=Come%20on%21");
        row(
            "getMobileParameters", [](Kestrana &k) { return k.getMobileParameters(T); }, "GET", "mobile_parameters",
            "token=tk_1");
        // With the only parameter absent the query is empty. This is the request an app can make
        // before it has a token.
        row(
            "getMobileParameters, token absent", [](Kestrana &k) { return k.getMobileParameters(QString()); }, "GET",
            "mobile_parameters", "");
        // Expected parameters follow the order of the method's arguments, so the paging values
        // come before the token here, while in the previous matches row they come after it.
        row(
            "getMatchReportsWithOffsetAndLimit",
            [](Kestrana &k) { return k.getMatchReportsWithOffsetAndLimit(10, 10, T, 4); }, "GET", "matches/reports",
            "offset=10&limit=10&token=tk_1&league_id=4");
        row(
            "vad_match_stats", [](Kestrana &k) { return k.vad_match_stats(T); }, "GET", "match_stats", "token=tk_1");
        row(
            "vad_previous_matches", [](Kestrana &k) { return k.vad_previous_matches(T, 10, 20); }, "GET",
            "previous_matches", "token=tk_1&limit=10&offset=20");
        row(
            "vad_previous_match_detail", [](Kestrana &k) { return k.vad_previous_match_detail(T, "77"); }, "GET",
            "previous_match_detail", "token=tk_1&game_id=77");
        row(
            "vad_match_stats_detail", [](Kestrana &k) { return k.vad_match_stats_detail(T, "57"); }, "GET",
            "match_stats_detail", "token=tk_1&match_id=57");
        row(
            "getMultipliers", [](Kestrana &k) { return k.getMultipliers(T); }, "GET", "multipliers", "token=tk_1");
        row(
            "submitPrediction, one triple per event prediction in list order",
            [](Kestrana &k) {
                // Builds one entry of the list. The id set below does not appear in the expected
                // form, which shows that only the type, the count and the wager are sent.
                auto event = [](int kind, int count, int wager) {
                    auto e = ValueObject::create<EventPrediction>();
                    e->set_id(9000 + kind); // never sent
                    e->set_event_prediction_type_id(kind);
                    e->set_count(count);
                    e->set_wager(wager);
                    return e;
                };
                // The list has four entries and the second is null. It is skipped without using up
                // an index, so kinds 1, 11 and 16 get the indexes 0, 1 and 2. The token mixes
                // reserved characters with a non-ASCII letter, which is encoded as its two UTF-8
                // bytes, %C3%A9, while "~" stays as it is. 2147483647 is the largest 32-bit signed
                // integer and must not be rounded or put in exponent form.
                return k.submitPrediction(QStringLiteral("a+b&c=d/e f%\u00e9~"), 10, 0, 2147483647, 0,
                    { event(1, 0, 1), Ref<EventPrediction>(), event(11, 1, 7), event(16, 90, 999999999) });
            },
            "POST", "predictions",
            "token=a%2Bb%26c%3Dd%2Fe%20f%25%C3%A9~&home_team_score=10&visiting_team_score=0"
            "&match_id=2147483647&wager=0"
            "&event_predictions%5B0%5D%5Bevent_prediction_type_id%5D=1"
            "&event_predictions%5B0%5D%5Bcount%5D=0&event_predictions%5B0%5D%5Bwager%5D=1"
            "&event_predictions%5B1%5D%5Bevent_prediction_type_id%5D=11"
            "&event_predictions%5B1%5D%5Bcount%5D=1&event_predictions%5B1%5D%5Bwager%5D=7"
            "&event_predictions%5B2%5D%5Bevent_prediction_type_id%5D=16"
            "&event_predictions%5B2%5D%5Bcount%5D=90&event_predictions%5B2%5D%5Bwager%5D=999999999");
        // Here a null token is still sent, as "token=", unlike in getMobileParameters. An empty
        // list adds no pair at all.
        row(
            "submitPrediction, no event predictions and no token",
            [](Kestrana &k) { return k.submitPrediction(QString(), 2, 1, 57, 30, {}); }, "POST", "predictions",
            "token=&home_team_score=2&visiting_team_score=1&match_id=57&wager=30");
    }

    // Compares the request as raw bytes, before any decoding, so a change in parameter order or in
    // the choice of escapes fails even where the decoded values would be equal.
    void requestShape()
    {
        QFETCH(Invoke, invoke);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, params);

        // The rows use a made-up token, so the server may well refuse the call. Either outcome
        // will do, as long as there is exactly one: this test is about what was sent, not what
        // came back.
        const Outcome o = finish(invoke(*m_api));
        QCOMPARE(o.results + o.faults, 1);

        devserver::LoggedRequest r;
        QVERIFY(oneRequest(&r));
        QCOMPARE(r.method, method);
        QCOMPARE(r.rawPath, QByteArray("/api/v1/") + path.toLatin1());
        // The parameters must travel in one place only: a GET has no body, and a POST has nothing
        // in its query.
        if (method == "GET") {
            QCOMPARE(r.rawQuery, params);
            QVERIFY(r.body.isEmpty());
        } else {
            QCOMPARE(r.body, params);
            QVERIFY(r.rawQuery.isEmpty());
            // Only the media type counts. A header such as "application/x-www-form-urlencoded;
            // charset=UTF-8" is cut at the semicolon and still matches.
            QCOMPARE(r.contentType.split(';').value(0).trimmed(), QByteArray("application/x-www-form-urlencoded"));
        }
    }

    // Values that a naive encoder would change: "+" read as a blank, "&" and "="
    // splitting the pair, line feeds, non-ASCII text.
    void valuesArriveByteForByte_data()
    {
        QTest::addColumn<Invoke>("invoke");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");

        // Holds "+", "/", "=" and line feeds, also in the middle of the text, so an encoder that
        // wraps, trims or reads "+" as a blank changes it.
        const QString receipt = QStringLiteral("ewoJInNpZ25h+dHVyZSIgPSAiQW/5tR0t\nYXNl=\nQUJD+/==\n");
        // The lambda is wrapped in Invoke explicitly, since its own type is not the column's type.
        // It captures the text by value because it runs long after this function's locals are
        // gone.
        QTest::newRow("Base64 receipt in a form")
            << Invoke([receipt](Kestrana &k) { return k.verifyReceipt(T, receipt); }) << "encoded_receipt" << receipt;
        // The trailing "%20" is literal text. It has to go out as "%2520": sent unchanged, it
        // would reach the server as a blank.
        const QString ids = QStringLiteral("1+2 &3=4;5%20");
        QTest::newRow("reserved characters in a query")
            << Invoke([ids](Kestrana &k) { return k.getPredictions(T, ids); }) << "match_ids" << ids;
        const QString token = QStringLiteral("a+b/c=d==");
        QTest::newRow("token holding Base64 characters")
            << Invoke([token](Kestrana &k) { return k.getProfile(token); }) << "token" << token;
        const QString place = QStringLiteral("São Paulo – Zoë ⚽");
        QTest::newRow("non-ASCII text in a form")
            << Invoke([place](Kestrana &k) { return k.updateProfile(T, "Ann", "Lee", place); }) << "location" << place;
        // Both the CR LF pair and the tab must survive, so line ends may not be normalised on the
        // way.
        const QString comment = QStringLiteral("line one\r\nline two\ttab");
        QTest::newRow("control characters in a form")
            << Invoke([comment](Kestrana &k) { return k.postMatchComment(T, 57, comment); }) << "comment" << comment;
    }

    // Looks at the values after the server has decoded them, where requestShape() looks at the raw
    // bytes. Together they show that the encoding is as expected and that it can be undone.
    void valuesArriveByteForByte()
    {
        QFETCH(Invoke, invoke);
        QFETCH(QString, name);
        QFETCH(QString, value);

        const Outcome o = finish(invoke(*m_api));
        QCOMPARE(o.results + o.faults, 1);
        devserver::LoggedRequest r;
        QVERIFY(oneRequest(&r));
        if (r.method == "GET") {
            // Checked before the value, so that a missing parameter is reported as missing and not
            // as a wrong text.
            QVERIFY(r.hasQuery(name));
            QCOMPARE(r.queryValue(name), value);
        } else {
            QVERIFY(r.hasForm(name));
            QCOMPARE(r.formValue(name), value);
        }
    }

    void loginPostsExactlyEmailAndFbToken()
    {
        const Outcome o = finish(m_api->login(m_server.devEmail(), m_server.devAccessToken()));
        QCOMPARE(o.results, 1);
        devserver::LoggedRequest r;
        QVERIFY(oneRequest(&r));
        // The size check rules out any extra field, and reading the pairs by position also fixes
        // their order.
        QCOMPARE(r.form.size(), 2);
        QCOMPARE(r.form.at(0).first, QStringLiteral("email"));
        QCOMPARE(r.form.at(0).second, m_server.devEmail());
        QCOMPARE(r.form.at(1).first, QStringLiteral("fbToken"));
        QCOMPARE(r.form.at(1).second, m_server.devAccessToken());

        const auto login = o.call->recordAs<LoginResult>();
        // Each level is checked before it is dereferenced: the typed cast gives null if the answer
        // is another type, and the nested result could be absent as well.
        QVERIFY(login);
        QVERIFY(login->result());
        QCOMPARE(login->result()->code(), QStringLiteral("0"));
        QVERIFY(!login->result()->token().isEmpty());
    }

    // A path parameter is one segment, whatever it holds.
    void pathParameterStaysOneSegment_data()
    {
        QTest::addColumn<QString>("matchId");
        QTest::addColumn<QByteArray>("rawPath");
        QTest::newRow("57") << "57" << QByteArray("/api/v1/matches/57");
        // The slashes become %2F, which leaves ".." as plain text inside one segment. Left
        // unencoded, "57/../members/profile" would be resolved to a different path before it is
        // sent.
        QTest::newRow("slashes and dot segments")
            << "57/../members/profile" << QByteArray("/api/v1/matches/57%2F..%2Fmembers%2Fprofile");
        QTest::newRow("question mark") << "57?token=x" << QByteArray("/api/v1/matches/57%3Ftoken%3Dx");
        QTest::newRow("hash") << "57#top" << QByteArray("/api/v1/matches/57%23top");
        // A percent sign in the id is data, even when it looks like an escape. "57%2F" goes out as
        // "57%252F", so the server decodes it back to "57%2F" and not to "57/".
        QTest::newRow("percent") << "57%2F" << QByteArray("/api/v1/matches/57%252F");
        // Only "." and ".." have a special meaning in a path. A check that rejected everything
        // made of dots would wrongly refuse this id.
        QTest::newRow("three dots are a name") << "..." << QByteArray("/api/v1/matches/...");
    }

    void pathParameterStaysOneSegment()
    {
        QFETCH(QString, matchId);
        QFETCH(QByteArray, rawPath);

        const Outcome o = finish(m_api->getMatch(matchId, m_token));
        QCOMPARE(o.results + o.faults, 1);
        devserver::LoggedRequest r;
        QVERIFY(oneRequest(&r));
        QCOMPARE(r.rawPath, rawPath);
        // One query parameter in total: the "?token=x" inside an id must not become a second token
        // beside the real one.
        QCOMPARE(r.query.size(), 1);
        QCOMPARE(r.queryValue(QStringLiteral("token")), m_token);
        // Whatever the server makes of it, it is never another endpoint's answer.
        if (matchId != QLatin1String("57"))
            QVERIFY(r.route.isEmpty() || r.route == QLatin1String("GET matches/{match_id}"));
    }

    // "." and ".." cannot be kept as one segment by the URL layer, and an empty one
    // would address the collection: such a call fails without sending anything.
    void unusablePathParameterIsNotSent_data()
    {
        QTest::addColumn<Invoke>("invoke");
        QTest::newRow("getMatch ..") << Invoke([](Kestrana &k) { return k.getMatch("..", T); });
        QTest::newRow("getMatch .") << Invoke([](Kestrana &k) { return k.getMatch(".", T); });
        QTest::newRow("getMatch empty") << Invoke([](Kestrana &k) { return k.getMatch("", T); });
        // A null id is treated like an empty one. A path segment cannot be left out as an absent
        // query parameter can.
        QTest::newRow("getTrivium absent") << Invoke([](Kestrana &k) { return k.getTrivium(QString(), T); });
        QTest::newRow("getTeam ..") << Invoke([](Kestrana &k) { return k.getTeam(".."); });
    }

    // The failure is still reported through the fault handler, like one from the network, so
    // callers need no second way of handling errors. The empty log proves that nothing reached the
    // server.
    void unusablePathParameterIsNotSent()
    {
        QFETCH(Invoke, invoke);
        const Outcome o = finish(invoke(*m_api));
        QCOMPARE(o.results, 0);
        QCOMPARE(o.faults, 1);
        QCOMPARE(o.fault.kind, Fault::InvalidArgument);
        QVERIFY(m_server.requestLog().isEmpty());
    }

    // ---- Answers ----

    void answersArriveTyped()
    {
        Outcome o = finish(m_api->getProfile(m_token));
        QCOMPARE(o.results, 1);
        QVERIFY(o.call->recordAs<Member>());
        // An answer is either a record or a list. For a single record the list is null, not a list
        // with one entry.
        QVERIFY(!o.call->list());

        // Before any login the token is absent; the answer still arrives.
        o = finish(m_api->getMobileParameters(QString()));
        QCOMPARE(o.results, 1);
        QVERIFY(o.call->recordAs<MobileParameter>());

        // The list's entries are stored untyped, and valueAs() gives null if the entry has another
        // type. The count is checked first, so that entry 0 exists.
        o = finish(m_api->getMatches(devserver::DevServer::kLeagueId, m_token, -1));
        QCOMPARE(o.results, 1);
        QVERIFY(o.call->list());
        QVERIFY(o.call->list()->count() > 0);
        QVERIFY(o.call->list()->valueAs<Match>(0));
    }

    // A handler may take a typed record, an untyped record, a list, nothing, or the call itself.
    // All five forms are attached to one call, in a chain that works because onResult() returns
    // something onResult() can be called on again.
    void resultHandlerArguments()
    {
        const CallRef call = m_api->getProfile(m_token);
        QObject context;
        Ref<Member> typed;
        ValueObjectRef record;
        ValueObjectListRef list;
        int plain = 0;
        const Call *whole = nullptr;
        call->onResult(&context, [&](const Ref<Member> &m) { typed = m; })
            ->onResult(&context, [&](const ValueObjectRef &r) { record = r; })
            ->onResult(&context, [&](const ValueObjectListRef &l) { list = l; })
            ->onResult(&context, [&] { ++plain; })
            ->onResult(&context, [&](const Call &c) { whole = &c; });
        QTRY_VERIFY(call->isFinished());
        QVERIFY(typed);
        // Both handlers receive the same object, not separate copies. The list handler is given a
        // null list, because the answer is a record.
        QCOMPARE(record.data(), typed.data());
        QVERIFY(!list);
        QCOMPARE(plain, 1);
        QCOMPARE(whole, call.data());
    }

    void emptyListIsAListNotAbsent()
    {
        // The answer of this call is a list although its name is in the singular. "[]" must give a
        // list with a count of 0, which callers can tell apart from a null list, the sign of an
        // answer that was no list.
        m_server.setForcedBody(QStringLiteral("GET predictions"), "[]");
        const Outcome o = finish(m_api->getPrediction(devserver::DevServer::kOpenFreeMatchId, m_token));
        QCOMPARE(o.results, 1);
        QVERIFY(o.call->list());
        QCOMPARE(o.call->list()->count(), 0);
    }

    // This endpoint's answer is read as XML. The element names fill the fields of the same
    // Response type that the JSON answers use, so callers see no difference.
    void xmlAnswerIsReadIntoAResponse()
    {
        m_server.setForcedBody(QStringLiteral("POST device_tokens/register"),
            "<?xml version=\"1.0\"?><response><code>0</code><message>registered</message></response>");
        const Outcome o = finish(m_api->registerDeviceToken(m_token, 2, "dev-tok"));
        QCOMPARE(o.results, 1);
        const auto response = o.call->recordAs<Response>();
        QVERIFY(response);
        QCOMPARE(response->code(), QStringLiteral("0"));
        QCOMPARE(response->message(), QStringLiteral("registered"));
    }

    void undecodedAnswerIsFreeForm()
    {
        // No type is attached to this answer, so it is read through value() as plain maps and
        // lists. The array in "saved" arrives as a list of two.
        m_server.setForcedBody(QStringLiteral("POST event_predictions"), "{\"code\":0,\"saved\":[1,2]}");
        Outcome o = finish(m_api->createEventPrediction(QVariantList {}, m_token));
        QCOMPARE(o.results, 1);
        const QVariantMap map = o.call->value().toMap();
        QCOMPARE(map.value("saved").toList().size(), 2);

        // Free form still means valid JSON. A bare word is not JSON, so the outcome is a fault and
        // not a result holding the text.
        m_server.setForcedBody(QStringLiteral("POST event_predictions"), "saved");
        o = finish(m_api->createEventPrediction(QVariantList {}, m_token));
        QCOMPARE(o.faults, 1);
        QCOMPARE(o.fault.kind, Fault::BadAnswer);
    }

    // The prediction form's answer is the server's JSON as it came, for the screen to read.
    void predictionFormIsAnsweredFreeForm()
    {
        // This call uses the server's regular answer, so it has to come before the body is forced
        // below. The forced body would otherwise answer both calls.
        Outcome o = finish(m_api->submitPrediction(m_token, 2, 1, devserver::DevServer::kOpenMatchId, 0, {}));
        QCOMPARE(o.results, 1);
        QCOMPARE(o.call->value().toMap().value("code").toString(), QStringLiteral("0"));

        m_server.setForcedBody(QStringLiteral("POST predictions"), "{\"code\":-2,\"message\":\"Too late\"}");
        o = finish(m_api->submitPrediction(m_token, 2, 1, devserver::DevServer::kOpenMatchId, 0, {}));
        // The negative code is not interpreted on the way: the call succeeds, and the caller has
        // to look at "code" to learn that the prediction was turned down.
        QCOMPARE(o.results, 1);
        QCOMPARE(o.call->value().toMap().value("message").toString(), QStringLiteral("Too late"));
    }

    // A refusal is an answer the caller reads, not a failure.
    void refusalCodeIsAResult_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<Invoke>("invoke");
        QTest::newRow("createTriviaAnswer")
            << "POST trivia_answers" << Invoke([this](Kestrana &k) { return k.createTriviaAnswer(66, "b", m_token); });
        QTest::newRow("redeemProduct") << "POST products/redeem"
                                       << Invoke([this](Kestrana &k) { return k.redeemProduct(m_token, 1); });
    }

    void refusalCodeIsAResult()
    {
        QFETCH(QString, route);
        QFETCH(Invoke, invoke);
        // The server sends status 200-style content here with a refusal inside it. Only the
        // transport and the decoding decide between result and fault, so the code "-2" arrives as
        // data in a Response.
        m_server.setForcedBody(route, "{\"code\":\"-2\",\"message\":\"Too late for this one\"}");
        const Outcome o = finish(invoke(*m_api));
        QCOMPARE(o.faults, 0);
        QCOMPARE(o.results, 1);
        const auto response = o.call->recordAs<Response>();
        QVERIFY(response);
        QCOMPARE(response->code(), QStringLiteral("-2"));
        QCOMPARE(response->message(), QStringLiteral("Too late for this one"));
    }

    // ---- Failures ----

    void failures_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Invoke>("invoke");
        QTest::addColumn<int>("timeoutMs"); // 0: the default
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");

        // Captures this, not the token: init() issues a new token after this table is built, and
        // the lambda reads it when the row runs.
        const Invoke profile = [this](Kestrana &k) { return k.getProfile(m_token); };
        const QString route = QStringLiteral("GET members/profile");
        // These helpers only return a function and do not touch the server yet. init() resets the
        // server before each row, so a status forced while the table is being built would be lost.
        auto forcedStatus
            = [route](int status) { return Setup([=](devserver::DevServer &s) { s.setForcedStatus(route, status); }); };
        auto forcedBody = [](const QString &r, const QByteArray &body) {
            return Setup([=](devserver::DevServer &s) { s.setForcedBody(r, body); });
        };

        QTest::newRow("status 500") << forcedStatus(500) << profile << 0 << int(Fault::HttpStatus) << 500;
        QTest::newRow("status 404") << forcedStatus(404) << profile << 0 << int(Fault::HttpStatus) << 404;
        QTest::newRow("status 401") << forcedStatus(401) << profile << 0 << int(Fault::HttpStatus) << 401;
        // A redirect is not followed, and its body is not read as an answer although it is valid
        // JSON. The status alone makes it a fault.
        QTest::newRow("status 302 with a body")
            << Setup([route](devserver::DevServer &s) { s.setForcedBody(route, "{}", 302); }) << profile << 0
            << int(Fault::HttpStatus) << 302;
        // The server keeps the request open without replying, so only the client's own limit of
        // 300 ms can end the call. No status was received, hence the expected 0.
        QTest::newRow("no answer") << Setup([route](devserver::DevServer &s) { s.setNoAnswer(route); }) << profile
                                   << 300 << int(Fault::Timeout) << 0;
        // The reply would come after 2000 ms, well beyond the 300 ms limit. The call must end at
        // the limit and not wait for it.
        QTest::newRow("slower than the timeout") << Setup([route](devserver::DevServer &s) { s.setDelay(route, 2000); })
                                                 << profile << 300 << int(Fault::Timeout) << 0;
        // For an unreadable answer httpStatus is 0, although a reply did arrive. The field is
        // filled only when the status itself is the failure.
        QTest::newRow("not JSON") << forcedBody(route, "<html>oops</html>") << profile << 0 << int(Fault::BadAnswer)
                                  << 0;
        QTest::newRow("empty body") << forcedBody(route, "") << profile << 0 << int(Fault::BadAnswer) << 0;
        QTest::newRow("truncated JSON") << forcedBody(route, "{\"first_name\":\"A") << profile << 0
                                        << int(Fault::BadAnswer) << 0;
        // Valid JSON of the wrong shape is also a bad answer. An array is not unwrapped into its
        // first record, and the next row shows that an object is not wrapped into a list.
        QTest::newRow("array for a record") << forcedBody(route, "[{}]") << profile << 0 << int(Fault::BadAnswer) << 0;
        QTest::newRow("object for a list")
            << forcedBody(QStringLiteral("GET leagues"), "{\"id\":4}")
            << Invoke([this](Kestrana &k) { return k.getLeagues(m_token); }) << 0 << int(Fault::BadAnswer) << 0;
        const Invoke prediction = [this](Kestrana &k) {
            return k.submitPrediction(m_token, 2, 1, devserver::DevServer::kOpenMatchId, 0, {});
        };
        // The body claims success, but the status is looked at first. Reading the body regardless
        // would tell the user that a prediction was saved when the server had only redirected.
        QTest::newRow("prediction form, 302 carrying success")
            << Setup([](devserver::DevServer &s) { s.setForcedBody(QStringLiteral("POST predictions"), "{\"code\":\"0\"}", 302); })
            << prediction << 0 << int(Fault::HttpStatus) << 302;
        QTest::newRow("prediction form, not JSON")
            << forcedBody(QStringLiteral("POST predictions"), "<html>Bad gateway</html>") << prediction << 0
            << int(Fault::BadAnswer) << 0;
        // The expected format belongs to the endpoint and is not guessed from the content, so
        // well-formed JSON fails where XML is due.
        QTest::newRow("JSON for an XML answer")
            << forcedBody(QStringLiteral("POST member_preferences"), "{\"code\":\"0\"}")
            << Invoke([this](Kestrana &k) { return k.updateMemberPreferences(m_token, "{\"match_start\":1}"); }) << 0
            << int(Fault::BadAnswer) << 0;
    }

    void failures()
    {
        QFETCH(Setup, setup);
        QFETCH(Invoke, invoke);
        QFETCH(int, timeoutMs);
        QFETCH(int, kind);
        QFETCH(int, status);

        // Has to run after init() has reset the server and before the call is made, so that the
        // forced behaviour applies to this request.
        setup(m_server);
        if (timeoutMs)
            m_api->setTransferTimeout(timeoutMs);
        const Outcome o = finish(invoke(*m_api));
        QCOMPARE(o.results, 0);
        QCOMPARE(o.faults, 1);
        QCOMPARE(int(o.fault.kind), kind);
        QCOMPARE(o.fault.httpStatus, status);
        QVERIFY(!o.fault.message.isEmpty());
        // A fault's message may end up on screen or in a log, so it must be present but carry
        // neither the token nor any part of the server's address: no scheme, no host, no API path.
        QVERIFY2(!o.fault.message.contains(m_token), qPrintable(o.fault.message));
        QVERIFY2(!o.fault.message.contains(QLatin1String("://")), qPrintable(o.fault.message));
        QVERIFY2(!o.fault.message.contains(QLatin1String("127.0.0.1")), qPrintable(o.fault.message));
        QVERIFY2(!o.fault.message.contains(QLatin1String("api/v1")), qPrintable(o.fault.message));
    }

    void refusedConnectionIsAFault()
    {
        // Gets a port on which nobody listens: the system assigns a free one, its number is noted,
        // and the socket is closed again before the call. The connection is then refused at once,
        // without waiting for a timeout.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 closedPort = probe.serverPort();
        probe.close();
        auto api = apiAt(QStringLiteral("127.0.0.1:%1").arg(closedPort));

        const Outcome o = finish(api->getProfile(m_token));
        QCOMPARE(o.results, 0);
        QCOMPARE(o.faults, 1);
        QCOMPARE(o.fault.kind, Fault::ConnectionFailed);
        QVERIFY(!o.fault.message.contains(m_token));
        // The port is checked as well as the host, since network error texts often name both.
        QVERIFY(!o.fault.message.contains(QString::number(closedPort)));
        QVERIFY(!o.fault.message.contains(QLatin1String("127.0.0.1")));
    }

    // Outside the local development mode nothing goes out over plain http.
    void plainHttpOutsideLocalModeIsRefused()
    {
        // The base URL is the same one that works in the other tests. Only the local mode flag
        // differs, so the refusal can come from nothing else, and the empty log shows that it
        // happens before sending.
        Kestrana api(m_api->baseUrl(), false);
        const Outcome o = finish(api.getProfile(m_token));
        QCOMPARE(o.results, 0);
        QCOMPARE(o.faults, 1);
        QCOMPARE(o.fault.kind, Fault::Refused);
        QVERIFY(m_server.requestLog().isEmpty());
    }

    // Covers a network manager that is destroyed in the middle of a transfer. The call must end
    // with exactly one fault instead of staying pending for good.
    void transferTornDownIsAFault()
    {
        auto manager = std::make_unique<QNetworkAccessManager>();
        auto api = std::make_unique<Kestrana>(Config::getInstance()->apiUrl(), Config::getInstance()->localMode());
        // The test keeps ownership of the manager, which is what allows it to destroy the manager
        // below while the client still exists.
        api->setNetworkAccessManager(manager.get());
        m_server.setNoAnswer(QStringLiteral("GET members/profile"));
        const CallRef call = api->getProfile(m_token);
        int results = 0, faults = 0;
        Fault fault;
        QObject context;
        call->onResult(&context, [&] { ++results; });
        call->onFault(&context, [&](const Fault &f) {
            ++faults;
            fault = f;
        });
        // Waits until the request has reached the server. Destroying the manager earlier could hit
        // a transfer that had not really started.
        QTRY_COMPARE(m_server.requestLog().size(), 1);
        // Destroying the manager takes its running replies with it.
        manager.reset();
        QTRY_COMPARE(faults, 1);
        // The count of 1 confirms that the request was still being held. Its late answer now has
        // nobody to go to, and the counters are compared again after draining to show that it
        // caused no second outcome.
        QCOMPARE(m_server.releaseHeld(), 1);
        drainQueued();
        QCOMPARE(results, 0);
        QCOMPARE(faults, 1);
        QCOMPARE(fault.kind, Fault::Abandoned);
    }

    // ---- Delivery ----

    // The second call's answer comes first; the shared handler sees them in arrival order.
    // A long answer is decoded beside the window's thread: the transfer's end
    // leaves the call pending, and the records arrive whole, owned by the thread
    // that asked, the records they hold included. A short one completes at once.
    void longAnswerIsDecodedAside_data()
    {
        QTest::addColumn<int>("matches");
        QTest::addColumn<bool>("aside");
        // The two sizes lie on either side of the point where decoding moves to another thread. If
        // that limit is changed, they must still do so.
        QTest::newRow("short") << 20 << false;
        QTest::newRow("long") << 2000 << true;
    }

    void longAnswerIsDecodedAside()
    {
        QFETCH(int, matches);
        QFETCH(bool, aside);
        m_server.generateMatches(matches);
        QObject watch;
        // Declared ahead of the connection because the lambda refers to it. It is assigned further
        // down, before the event loop can run the lambda.
        CallRef call;
        int transfers = 0;
        bool pendingAfterTransfer = false;
        // The shared client's manager outlives this test, so the connection is tied to a local
        // object and ends with it.
        connect(m_api->networkAccessManager(), &QNetworkAccessManager::finished, &watch, [&](QNetworkReply *reply) {
            if (!reply->url().path().endsWith(QLatin1String("/matches")))
                return;
            // Counts the transfers, so that an answer fetched twice would be noticed.
            ++transfers;
            // Runs after whatever the transfer's end did at once, before anything queued later.
            QMetaObject::invokeMethod(
                &watch, [&] { pendingAfterTransfer = !call->isFinished(); }, Qt::QueuedConnection);
        });
        call = m_api->getMatches(devserver::DevServer::kLeagueId, m_token, -1);
        const Outcome o = finish(call);
        QCOMPARE(o.results, 1);
        QCOMPARE(transfers, 1);
        // A short answer is already finished when the queued check runs. A long one is still
        // pending then, because its decoding has not come back yet.
        QCOMPARE(pendingAfterTransfer, aside);
        const ValueObjectListRef list = o.call->list();
        QVERIFY(list);
        QCOMPARE(list->count(), matches);
        QCOMPARE(list->thread(), QThread::currentThread());
        // moveToThread() takes along only an object's own children, so a record that is merely
        // referenced could stay behind on the decoding thread. The teams and the gameweek are
        // therefore checked separately from the match that holds them.
        for (const ValueObjectRef &item : list->items()) {
            const Ref<Match> match = item.objectCast<Match>();
            QVERIFY(match && match->home_team() && match->visiting_team() && match->gameweek());
            QCOMPARE(match->thread(), QThread::currentThread());
            QCOMPARE(match->home_team()->thread(), QThread::currentThread());
            QCOMPARE(match->visiting_team()->thread(), QThread::currentThread());
            QCOMPARE(match->gameweek()->thread(), QThread::currentThread());
        }
        QCOMPARE(list->valueAs<Match>(0)->id(), devserver::DevServer::kGeneratedMatchId);
        // The generated ids are consecutive, so for 2000 matches the last id is the first plus
        // 1999. Both ends fitting shows that the order was kept.
        QCOMPARE(list->valueAs<Match>(matches - 1)->id(), devserver::DevServer::kGeneratedMatchId + matches - 1);
    }

    // Answers are not put back into the order of the requests, so a screen that shares one handler
    // between calls has to expect an older answer after a newer one.
    void overlappingCallsCompleteInArrivalOrder()
    {
        const QString route = QStringLiteral("GET matches");
        QList<Call *> order;
        QObject screen;
        auto handler = [&](const Call &c) { order.append(const_cast<Call *>(&c)); };

        m_server.setDelay(route, 600);
        const CallRef first = m_api->getMatches(devserver::DevServer::kLeagueId, m_token, -1);
        first->onResult(&screen, handler);
        // The first request must have arrived before the delay is set back to 0. Otherwise it
        // could be answered without delay too, and the order of the two would be left to chance.
        QTRY_COMPARE(m_server.requestLog().size(), 1);
        m_server.setDelay(route, 0);
        const CallRef second = m_api->getMatches(devserver::DevServer::kLeagueId, m_token, -1);
        second->onResult(&screen, handler);

        QTRY_COMPARE(order.size(), 2);
        QCOMPARE(order.at(0), second.data());
        QCOMPARE(order.at(1), first.data());
        // Gives a repeated delivery the chance to show up, so the size is still 2 only if each
        // call reported once.
        drainQueued();
        QCOMPARE(order.size(), 2);
    }

    void handlersOfAGoneContextAreDropped()
    {
        // The delay keeps the answer away until both handlers are attached and one of the contexts
        // has been destroyed.
        m_server.setDelay(QStringLiteral("GET members/profile"), 200);
        const CallRef call = m_api->getProfile(m_token);
        auto gone = std::make_unique<QObject>();
        QObject alive;
        int goneCalls = 0, aliveCalls = 0;
        call->onResult(gone.get(), [&] { ++goneCalls; });
        call->onResult(&alive, [&] { ++aliveCalls; });
        gone.reset();
        // The surviving handler proves that delivery took place. Without it, a count of 0 for the
        // other one would mean nothing.
        QTRY_COMPARE(aliveCalls, 1);
        QCOMPARE(goneCalls, 0);
    }

    // A handler attached late is not lost, and it is not run on the spot either. Code after the
    // onResult() line can therefore rely on the handler not having run yet, whether or not the
    // call was finished.
    void handlerAttachedAfterCompletionRunsOnceLater()
    {
        const CallRef call = m_api->getProfile(m_token);
        QTRY_VERIFY(call->isFinished());
        QObject context;
        int results = 0, faults = 0;
        call->onResult(&context, [&] { ++results; });
        call->onFault(&context, [&] { ++faults; });
        QCOMPARE(results, 0); // never from inside onResult
        QTRY_COMPARE(results, 1);
        drainQueued();
        QCOMPARE(results, 1);
        // The fault handler was attached late in the same way, but the call succeeded, so it has
        // to stay silent.
        QCOMPARE(faults, 0);
    }

    // A handler that holds its own call's handle must not keep the call alive
    // forever (a match list refreshing every 30 s would pile them up).
    void handlerHoldingItsHandleIsReleased()
    {
        // A QPointer does not keep its object alive and turns null when the object is destroyed,
        // which makes the release visible from outside.
        QPointer<Call> watched;
        int results = 0;
        QObject context;
        {
            CallRef call = m_api->getProfile(m_token);
            watched = call.data();
            // The lambda holds a handle to the call, and the call holds the lambda, so the two
            // keep each other alive. The cycle ends only if the call lets go of its handlers once
            // it has delivered.
            call->onResult(&context, [call, &results] { results += call->succeeded() ? 1 : 0; });
        }
        QTRY_COMPARE(results, 1);
        // Polls instead of checking once, since the destruction may itself go through the event
        // queue.
        QTRY_VERIFY(watched.isNull());
    }

    // A caller that keeps no handle still gets its answer.
    void droppedHandleStillDelivers()
    {
        QObject context;
        int results = 0;
        // The returned handle is a temporary that is gone at the end of this statement. Something
        // other than the caller must therefore hold the call until its outcome is delivered.
        m_api->getProfile(m_token)->onResult(&context, [&] { ++results; });
        QTRY_COMPARE(results, 1);
    }
};

// Supplies main() with an application object, which the network classes, timers and queued
// deliveries used here depend on. The moc output is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(tst_ServerInterface)
#include "tst_serverinterface.moc"
