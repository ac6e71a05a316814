// The development server over real HTTP, driven with QNetworkAccessManager only
// (never the client's request builder), so its answers are checked independently.
#include "DevServer.h"
#include "FormParser.h"
#include "Receipt.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <array>
#include <functional>

using devserver::DevServer;

namespace {

// What wait() keeps of one HTTP exchange. The values are copied out, so the reply can be deleted
// straight away. After a timeout everything but the defaults is missing, and a test that expects
// status 200 then fails on the 0.
struct Answer
{
    // Stays 0 on a timeout, and is also 0 when the connection failed before an HTTP status line
    // came.
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Tells a reply that ended, with whatever status, from one that wait() gave up on.
    bool finished = false;

    // Parses the body anew on each call. A body that is not JSON, or whose top level is a list,
    // gives an empty object; every lookup in it then yields an undefined value, and toString() of
    // that is an empty text.
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    // The counterpart for list answers: an object or broken JSON gives an empty list, so tests
    // that loop over the result check its size or emptiness first.
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
};

using Pairs = QList<QPair<QString, QString>>;

// Encodes every name and value itself, "+" included, as a careful client does.
QByteArray encode(const Pairs &pairs)
{
    QByteArray out;
    for (const auto &[name, value] : pairs) {
        // The first pair leaves at least "=" in the output, so from the second pair on a separator
        // is written, even if names and values are empty.
        if (!out.isEmpty())
            out += '&';
        // Only letters, digits, "-", ".", "_" and "~" stay as they are. The name
        // event_predictions[0][count] with the value 5 becomes
        // event_predictions%5B0%5D%5Bcount%5D=5, and a "&" or "=" inside a value cannot be taken
        // for a separator.
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration: initTestCase() once, then
// init() before each test function and each of its data rows. One server and one network manager
// serve the whole run, so a test that changes the server relies on the reset in the next init() to
// undo it.
class TestDevServer : public QObject
{
    Q_OBJECT

private slots:
    // A failed check in here makes Qt Test skip the tests that follow, which is wanted: without a
    // listening server none of them could say anything.
    void initTestCase();
    void init();

    // A slot whose name ends in _data is not a test. Qt Test calls it before the slot of the same
    // name to build the table of rows, and it does so before init() runs for those rows.
    void loginAcceptsOnlyTheDevelopmentAccount_data();
    void loginAcceptsOnlyTheDevelopmentAccount();
    void tokenIsChecked_data();
    void tokenIsChecked();
    void shapesOfReadingOperations_data();
    void shapesOfReadingOperations();
    void matchListCarriesEveryStateAndFreshCountdown();
    void generatedLeaguePlaysOn_data();
    void generatedLeaguePlaysOn();
    void picturesAreServedFromTheServersOwnHost();
    void fixtureStatisticsAreConsistent_data();
    void fixtureStatisticsAreConsistent();

    void predictionFormMovesStars();
    void predictionIsRefusedFromFiveMinutesBeforeKickoff();
    void predictionFormRefusesBadEventFields_data();
    void predictionFormRefusesBadEventFields();
    void predictionFormRefusesBadScoreFields_data();
    void predictionFormRefusesBadScoreFields();
    void stakeBeyondStarsIsRefused();
    void finishingAMatchSettlesStakes();

    void receiptIsCreditedOnce();
    void receiptInStoreTextForm();
    void receiptQuantityIsAWholeCount_data();
    void receiptQuantityIsAWholeCount();
    void redemptionNeedsStars();
    void pagingOfReportsAndPreviousMatches_data();
    void pagingOfReportsAndPreviousMatches();
    void commentsSinceCursor();
    void xmlReplies();
    void triviaAnswerShowsAsAnswered();

    void malformedRequestsAreRefused_data();
    void malformedRequestsAreRefused();
    void plusInFormValueIsABlankAndEncodedPlusIsPlus();

    void hookDelay();
    void hookForcedStatusAndBody();
    void hookNoAnswerHoldsUntilReset();
    void heldRequestsAnsweredOneAtATime();
    void answerAfterTheClientLeftIsDropped();
    void requestLogRecordsDecodedArguments();
    void resetRestoresFixtures();
    void httpTestHooksKeepSecretsOut();
    void missingFixturesGiveAClearError();

    void formParser_data();
    void formParser();
    void eventPredictionParser_data();
    void eventPredictionParser();
    void stateKeptBetweenRunsOnlyWhenAsked();

private:
    // The path is relative to the API base and has no leading slash. With one, QUrl::resolved()
    // would drop /api/v1/ and ask the root of the server.
    Answer get(const QString &path, const Pairs &query = {}, int timeoutMs = 5000);
    Answer post(const QString &path, const Pairs &form, int timeoutMs = 5000);
    // Sends the bytes as given, for bodies that encode() would never produce, such as cut percent
    // escapes or a bare plus.
    Answer postRaw(const QString &path, const QByteArray &body, const QByteArray &contentType, int timeoutMs = 5000);
    Answer wait(QNetworkReply *reply, int timeoutMs);
    // Takes the pairs by value, so the caller's list stays without a token. The token is read at
    // the time of the call: a list built before m_token changes keeps the old one.
    Pairs withToken(Pairs pairs) const
    {
        pairs.append({ QStringLiteral("token"), m_token });
        return pairs;
    }
    // Each event is { kind, count, stake }, in that order. For the kinds 11 and 12 the count is a
    // minute.
    Pairs predictionForm(int matchId, int home, int visiting, int wager, const QList<std::array<int, 3>> &events) const;

    // Created in initTestCase() as a child of this object, which deletes it.
    DevServer *m_server = nullptr;
    // Shared by all requests of the run, also by those sent to the short-lived server in
    // missingFixturesGiveAClearError().
    QNetworkAccessManager m_nam;
    // The session that withToken() and predictionForm() use. init() replaces it before each row,
    // and tests that call reset() themselves fetch a new one where they go on with requests.
    QString m_token;
};

// ---------------------------------------------------------------------------

void TestDevServer::stateKeptBetweenRunsOnlyWhenAsked()
{
    // A test's server keeps nothing on disk unless asked.
    QVERIFY(m_server->stateFile().isEmpty());

    // Removes the folder and what is in it when the test ends. It is declared before the servers
    // of the inner blocks, so these are gone by then.
    QTemporaryDir dir;
    const QString file = DevServer::defaultStateFile(dir.path());
    QVERIFY(file.startsWith(dir.path()));
    // The file has to be written at once and not only at the next change: the line below looks for
    // it before anything has been altered.
    m_server->keepStateIn(file);
    QVERIFY(QFile::exists(file));
    // The first number is all stars, the second the spendable ones; the next server must bring
    // back both, 900 and 640.
    m_server->setMemberPoints(900, 640);
    QCOMPARE(post(QStringLiteral("members/update_favorite_team"),
                 withToken({ { QStringLiteral("favorite_team_id"), QStringLiteral("3") } }))
                 .status,
        200);
    QCOMPARE(post(QStringLiteral("members/update_timezone"),
                 withToken({ { QStringLiteral("time_zone"), QStringLiteral("Tokyo") } }))
                 .status,
        200);
    // An empty name ends the keeping, so the shared server no longer writes to a file that other
    // servers now read, and that vanishes with the folder.
    m_server->keepStateIn(QString());

    {
        // The next run of the program finds them.
        DevServer next(nullptr);
        // This server never listens. It only reads the file, and its accessors show what was taken
        // over from it.
        next.keepStateIn(file);
        QCOMPARE(next.memberFavoriteTeamId(), 3);
        QCOMPARE(next.memberTimeZone(), QStringLiteral("Tokyo"));
        QCOMPARE(next.memberPoints(), 900);
        QCOMPARE(next.memberPointsNet(), 640);
        // Its reset hook starts afresh, on disk too.
        next.reset();
        // A further server is needed to show that the reset reached the disk: asking the one that
        // was reset would only show its memory.
        DevServer after(nullptr);
        after.keepStateIn(file);
        QVERIFY(after.memberTimeZone().isNull());
        // The expected values come from a server without a state file instead of being written
        // out, so an edit of the fixtures does not break this test.
        const DevServer fixtures(nullptr);
        QCOMPARE(after.memberFavoriteTeamId(), fixtures.memberFavoriteTeamId());
        QCOMPARE(after.memberPoints(), fixtures.memberPoints());
    }
    {
        // So does a run started fresh (--reset), and a damaged file costs nothing else.
        DevServer fresh(nullptr);
        fresh.keepStateIn(file, true);
        QVERIFY(fresh.memberTimeZone().isNull());
        QFile damaged(file);
        // WriteOnly empties the file first, so it holds just the cut text written next.
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The text breaks off before its closing braces, and its points are a text instead of a
        // number. The time zone in it reads well on its own, so finding it null below shows that
        // nothing was picked out of a broken file.
        damaged.write("{\"member\": {\"points\": \"lots\", \"time_zone\": \"Europe/Paris\"");
        damaged.close();
        DevServer afterDamage(nullptr);
        afterDamage.keepStateIn(file);
        // The fixtures load on their own: a state file that cannot be read must not make the
        // server count as not loaded.
        QVERIFY(afterDamage.isLoaded());
        QVERIFY(afterDamage.memberTimeZone().isNull());
    }
}

// Takes over the reply: it is deleted here, and callers must not touch it afterwards. While
// waiting it runs an event loop, which the network manager needs and through which the server
// object, living in the same thread, gets its events too.
Answer TestDevServer::wait(QNetworkReply *reply, int timeoutMs)
{
    Answer a;
    // The spy is connected before the state is looked at, and no events are handled in between, so
    // a finish cannot slip through unnoticed.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished emits no second signal. Waiting for one would use up the
    // whole timeout and then still find a finished reply.
    if (!reply->isFinished())
        finished.wait(timeoutMs);
    // Asked of the reply and not taken from the result of the wait, so it also holds when no wait
    // was needed.
    a.finished = reply->isFinished();
    if (!a.finished) {
        // Closes the request so that it does not run on into the next test. The answer keeps its
        // defaults, with status 0.
        reply->abort();
    } else {
        // Without an HTTP response the attribute is an invalid variant, which toInt() turns into
        // 0.
        a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Also gives the body of refusals: for 401 or 404 Qt reports an error, yet the bytes that
        // were sent can still be read, and many tests look at their code and message.
        a.body = reply->readAll();
        a.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        a.error = reply->error();
    }
    // Deletion is left to the event loop, because the reply may still have events of its own
    // pending.
    reply->deleteLater();
    return a;
}

Answer TestDevServer::get(const QString &path, const Pairs &query, int timeoutMs)
{
    QUrl url = m_server->apiBase().resolved(QUrl(path));
    // Without arguments no query is set, so the URL carries no lone question mark. The encoded
    // text is plain ASCII, and StrictMode takes it as already encoded instead of trying to mend
    // it.
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(encode(query)), QUrl::StrictMode);
    return wait(m_nam.get(QNetworkRequest(url)), timeoutMs);
}

Answer TestDevServer::postRaw(const QString &path, const QByteArray &body, const QByteArray &contentType, int timeoutMs)
{
    QNetworkRequest request(m_server->apiBase().resolved(QUrl(path)));
    // An empty type leaves the header unset.
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return wait(m_nam.post(request, body), timeoutMs);
}

Answer TestDevServer::post(const QString &path, const Pairs &form, int timeoutMs)
{
    // Everything goes into the body, the token included. The server does not look for the
    // arguments of a POST in the query, as a row of malformedRequestsAreRefused_data() shows.
    return postRaw(path, encode(form), "application/x-www-form-urlencoded", timeoutMs);
}

// Builds the form in which a score and its events are sent together: five fields, then three for
// each event. Two events make eleven fields. What the member stakes is the sum of all stakes, so
// 30 with events of 10 and 5 comes to 45.
Pairs TestDevServer::predictionForm(
    int matchId, int home, int visiting, int wager, const QList<std::array<int, 3>> &events) const
{
    // The token is already in here. Wrapping the result in withToken() would send it twice.
    Pairs form { { QStringLiteral("token"), m_token }, { QStringLiteral("home_team_score"), QString::number(home) },
        { QStringLiteral("visiting_team_score"), QString::number(visiting) },
        { QStringLiteral("match_id"), QString::number(matchId) }, { QStringLiteral("wager"), QString::number(wager) } };
    // The indices run from 0 without a gap, which the server demands; the row "index gap" shows
    // the refusal.
    for (int i = 0; i < events.size(); ++i) {
        const QString prefix = QStringLiteral("event_predictions[%1]").arg(i);
        form.append({ prefix + QStringLiteral("[event_prediction_type_id]"), QString::number(events[i][0]) });
        form.append({ prefix + QStringLiteral("[count]"), QString::number(events[i][1]) });
        form.append({ prefix + QStringLiteral("[wager]"), QString::number(events[i][2]) });
    }
    return form;
}

// The order matters: first the fixtures are known to be loaded, then the hooks are switched on,
// and only then does the server listen, so no request can meet a half-prepared server.
void TestDevServer::initTestCase()
{
    m_server = new DevServer(this);
    // The text of the load error becomes the failure message, so a wrong data folder can be told
    // from other causes.
    QVERIFY2(m_server->isLoaded(), qPrintable(m_server->loadError()));
    // Nothing in this class switches the hooks off again. They have to outlast the reset() calls
    // of init(), because later tests post to paths under __test/.
    m_server->setTestHooksEnabled(true);
    // Port 0 lets the system choose a free one, so runs side by side do not collide. The port is
    // therefore only known after this call.
    QVERIFY(m_server->listen(0));
    QVERIFY(m_server->port() != 0);
    // The slash at the end is part of the contract: without it QUrl::resolved() would replace "v1"
    // by the first part of the path, and each request of get() and post() would go astray.
    QCOMPARE(m_server->apiBase().toString(), QStringLiteral("http://127.0.0.1:%1/api/v1/").arg(m_server->port()));
}

// Gives each row the same start: fixtures as loaded, no hooks, and a valid session. The order of
// the tests therefore does not matter to their numbers of stars.
void TestDevServer::init()
{
    m_server->reset();
    // A reset keeps existing sessions, so this token is not needed because of it. It covers the
    // first test as well as those after a test that revoked all tokens.
    m_token = m_server->issueTokenForTests();
}

// ---------------------------------------------------------------------------
// Sessions

void TestDevServer::loginAcceptsOnlyTheDevelopmentAccount_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("fbToken");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("development account") << "fan@kestrana.local"
                                         << "DEVFBTOKEN-kestrana-local" << true;
    // Upper and lower case do not count in the e-mail, whereas the next row shows that they do in
    // the access token, which differs in its last letter only.
    QTest::newRow("e-mail in other case") << "Fan@Kestrana.Local"
                                          << "DEVFBTOKEN-kestrana-local" << true;
    QTest::newRow("wrong access token") << "fan@kestrana.local"
                                        << "DEVFBTOKEN-kestrana-locaL" << false;
    QTest::newRow("other e-mail") << "someone@example.org"
                                  << "DEVFBTOKEN-kestrana-local" << false;
    QTest::newRow("empty") << ""
                           << "" << false;
}

// Covers both outcomes. A refused login is still an HTTP 200; what tells the two apart is the code
// inside "result".
void TestDevServer::loginAcceptsOnlyTheDevelopmentAccount()
{
    QFETCH(QString, email);
    QFETCH(QString, fbToken);
    QFETCH(bool, accepted);
    const Answer a = post(QStringLiteral("members/login"),
        { { QStringLiteral("email"), email }, { QStringLiteral("fbToken"), fbToken } });
    QCOMPARE(a.status, 200);
    const QJsonObject result = a.object().value(QStringLiteral("result")).toObject();
    QVERIFY(!result.value(QStringLiteral("message")).toString().isEmpty());
    // Which code a refusal has is left open; it must not be "0", and no token may come with it.
    if (!accepted) {
        QVERIFY(result.value(QStringLiteral("code")).toString() != QStringLiteral("0"));
        QVERIFY(!result.contains(QStringLiteral("token")));
        return;
    }
    // The code has to be a JSON text. For the number 0, toString() would return an empty string
    // and the comparison would fail, and the same goes for the other comparisons with "0" in these
    // tests.
    QCOMPARE(result.value(QStringLiteral("code")).toString(), QStringLiteral("0"));
    QVERIFY(result.value(QStringLiteral("user_id")).toInt() > 0);
    QVERIFY(result.value(QStringLiteral("member_id")).toInt() > 0);
    const QString token = result.value(QStringLiteral("token")).toString();
    QVERIFY(token.size() >= 32);
    QVERIFY(token != m_token); // fresh per login

    // Uses the token just handed out and not m_token, to show that it opens a session and that the
    // session belongs to the member named in the login answer.
    const Answer profile = get(QStringLiteral("members/profile"), { { QStringLiteral("token"), token } });
    QCOMPARE(profile.status, 200);
    QCOMPARE(profile.object().value(QStringLiteral("id")).toInt(), result.value(QStringLiteral("member_id")).toInt());
}

void TestDevServer::tokenIsChecked_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("post");
    // A word instead of the token itself, because this table is built before init() has issued the
    // token the row will run with.
    QTest::addColumn<QString>("token"); // "good", "bad", "none", "empty"
    QTest::addColumn<int>("status");
    QTest::newRow("profile, good token") << "members/profile" << false << "good" << 200;
    QTest::newRow("profile, unknown token") << "members/profile" << false << "bad" << 401;
    QTest::newRow("profile, no token") << "members/profile" << false << "none" << 401;
    QTest::newRow("profile, empty token") << "members/profile" << false << "empty" << 401;
    QTest::newRow("match by id, unknown token") << "matches/203" << false << "bad" << 401;
    QTest::newRow("POST feedback, unknown token") << "member_feedbacks" << true << "bad" << 401;
    // Operations that need no token do not check one that is sent either: the next row expects 200
    // with an unknown token.
    QTest::newRow("mobile parameters, no token") << "mobile_parameters" << false << "none" << 200;
    QTest::newRow("mobile parameters, unknown token") << "mobile_parameters" << false << "bad" << 200;
    QTest::newRow("one team needs no token") << "teams/12" << false << "none" << 200;
}

void TestDevServer::tokenIsChecked()
{
    QFETCH(QString, path);
    // This name hides the method post() inside the function, which is why the call below is
    // written this->post().
    QFETCH(bool, post);
    QFETCH(QString, token);
    QFETCH(int, status);
    Pairs args;
    // The feedback is complete apart from its token, so the expected 401 cannot stem from a
    // missing argument.
    if (post)
        args = { { QStringLiteral("subject"), QStringLiteral("Hi") },
            { QStringLiteral("message"), QStringLiteral("Hello") } };
    // "none" matches no branch, so no token argument is sent. That differs from "empty", which
    // sends "token=".
    if (token == QLatin1String("good"))
        args.append({ QStringLiteral("token"), m_token });
    else if (token == QLatin1String("bad"))
        args.append({ QStringLiteral("token"), QStringLiteral("not-a-token") });
    else if (token == QLatin1String("empty"))
        args.append({ QStringLiteral("token"), QString() });
    const Answer a = post ? this->post(path, args) : get(path, args);
    QCOMPARE(a.status, status);
    // A refusal carries the HTTP status once more as text in its body, next to a message.
    if (status == 401) {
        QCOMPARE(a.object().value(QStringLiteral("code")).toString(), QStringLiteral("401"));
        QVERIFY(!a.object().value(QStringLiteral("message")).toString().isEmpty());
        // Counts for the POST row: the token has to be checked before the feedback is stored.
        QCOMPARE(m_server->feedbackCount(), 0);
    }
}

namespace {

// "id:n,name:s" -> every key present with its JSON kind (s text, n number, b bool,
// o object, a array).
void verifyShape(const QJsonObject &o, const QString &shape)
{
    // Looks at the top level only; callers go down into nested objects themselves. Keys beyond
    // those named do not make the check fail.
    for (const QString &entry : shape.split(u',')) {
        const QString key = entry.section(u':', 0, 0);
        // Each entry needs its colon and a letter after it, since at(0) of an empty text is out of
        // range.
        const QChar kind = entry.section(u':', 1, 1).at(0);
        // QVERIFY2 leaves this helper only. The calling test is marked as failed but runs on, so
        // its later lines must cope with an object that lacks keys.
        QVERIFY2(o.contains(key), qPrintable(QStringLiteral("missing %1").arg(key)));
        const QJsonValue v = o.value(key);
        // A JSON null is none of the five kinds and fails, as does a kind letter that is not
        // listed here.
        const bool ok = (kind == u's' && v.isString()) || (kind == u'n' && v.isDouble()) || (kind == u'b' && v.isBool())
            || (kind == u'o' && v.isObject()) || (kind == u'a' && v.isArray());
        QVERIFY2(ok, qPrintable(QStringLiteral("%1 is not of kind %2").arg(key, kind)));
    }
}

// Lists the states in the order of the matches; one without a state adds an empty text.
QStringList statesOf(const QJsonArray &matches)
{
    QStringList states;
    for (const QJsonValue &m : matches)
        states.append(m[QStringLiteral("state")].toString());
    return states;
}

// The client's Base64 puts a line feed after every 76 characters.
QString wrap76(const QString &text)
{
    QString out;
    // A text of 100 characters becomes 76, a line feed, 24 and another line feed: the last piece
    // gets one too. An empty text stays empty.
    for (qsizetype i = 0; i < text.size(); i += 76)
        out += text.mid(i, 76) + u'\n';
    return out;
}

} // namespace

void TestDevServer::shapesOfReadingOperations_data()
{
    QTest::addColumn<QString>("path");
    // Written in plain, decoded form; the test splits it and get() encodes it again.
    QTest::addColumn<QString>("query"); // without the token
    QTest::addColumn<bool>("isList");
    QTest::addColumn<QString>("shape"); // of the object, or of the first element

    // Shared by the list and the single match, so both have to show a match with the same keys.
    const QString match = QStringLiteral("id:n,seconds_to_kickoff:n,home_team_score:n,visiting_team_score:n,gameweek:o,"
                                         "match_datetime:s,is_within_24_hours:b,state:s,league_id:n,home_team:o,"
                                         "visiting_team:o");
    // Shared by the list of teams and the single team, for the same reason.
    const QString team
        = QStringLiteral("team:a,id:n,picture_medium:s,picture_thumb:s,league_id:n,picture_large:s,venue:s,name:s");
    const QString side = QStringLiteral("away:o,home:o,game_id:s,match_id:s");
    QTest::newRow("profile")
        << "members/profile"
        << "" << false
        << "id:n,first_name:s,last_name:s,location:s,points_net:n,points:n,avatar_thumb:s,favorite_team:o";
    // A gameweek number of -1 does not name a single gameweek;
    // matchListCarriesEveryStateAndFreshCountdown() finds matches of every state with it.
    QTest::newRow("matches") << "matches"
                             << "league_id=4&gameweek_number=-1" << true << match;
    QTest::newRow("one match") << "matches/203"
                               << "" << false << match;
    QTest::newRow("teams") << "teams"
                           << "league_id=4" << true << team;
    QTest::newRow("one team") << "teams/12"
                              << "" << false << team;
    QTest::newRow("leagues") << "leagues"
                             << "" << true << "id:n,name:s";
    QTest::newRow("players")
        << "players"
        << "team_id=12" << true
        << "position:s,id:n,weight:n,height:s,birthplace:s,age:n,number:n,position_code:s,team_id:n,name:s";
    QTest::newRow("match events")
        << "match_events"
        << "match_id=203" << true
        << "object_id:n,minute:n,match_id:n,created_at:s,matchEventType:o,comments:s,target_id:n";
    QTest::newRow("prediction")
        << "predictions"
        << "match_id=206" << true
        << "user_id:n,yellow_card_count:n,red_card_count:n,penalty_kick_count:n,corner_kick_count:n,"
           "shots_count:n,id:n,match_id:n,member_id:n,home_team_score:n,visiting_team_score:n,"
           "member_points:a,is_processed:n,points_obtained:n,wager:n";
    QTest::newRow("event predictions") << "event_predictions"
                                       << "match_id=206" << true << "id:n,count:n,event_prediction_type_id:n,wager:n";
    QTest::newRow("event prediction types") << "event_prediction_types"
                                            << "" << true << "id:n,name:s,payout:n";
    QTest::newRow("multipliers") << "multipliers"
                                 << "" << false << "both:n,one:n,winner:n";
    QTest::newRow("prediction results") << "prediction_results"
                                        << "match_id=201" << false
                                        << "prediction:o,event_predictions:a,trivia_answers:a";
    QTest::newRow("trivia") << "trivia"
                            << "match_id=-1&league_id=4" << true
                            << "award_3:n,id:n,award_2:n,match_id:n,answered:s,award_1:n,question:s,answer_a:s,"
                               "answer_b:s,answer_c:s,answer_d:s";
    QTest::newRow("one trivium") << "trivia/302"
                                 << "" << false << "id:n,question:s,answered:s,answer_d:s";
    QTest::newRow("comments") << "match_comments"
                              << "match_id=203" << true
                              << "updated_at:s,match_id:n,created_at:s,id:n,name:s,comment:s,member_id:n";
    QTest::newRow("preferences") << "member_preferences"
                                 << "" << false
                                 << "match_event_device:n,new_report_device:n,match_reminder_device:n,"
                                    "trivia_question_device:n,new_report_email:n,match_comment_device:n,"
                                    "match_reminder_email:n,trivia_question_email:n,member_id:n";
    QTest::newRow("time zones") << "member_timezones"
                                << "" << true << "name:s,label:s,abbreviation:s,identifier:s";
    QTest::newRow("mobile parameters") << "mobile_parameters"
                                       << "" << false
                                       << "bg_image_normal:s,banner_image_normal:s,banner_link:s,featured_match_text:s,"
                                          "mobile_parameter:o";
    QTest::newRow("products") << "products"
                              << "product_category=0" << true
                              << "id:n,picture_medium:s,picture_thumb:s,description:s,name:s,points_required:n,"
                                 "quantity_in_stock:n";
    QTest::newRow("reports")
        << "matches/reports"
        << "offset=0&limit=10&league_id=4" << true
        << "report_picture:s,title:s,id:n,home_team_score:n,visiting_team_score:n,match_datetime:s,"
           "report_picture_medium:s,state:s,report_picture_thumb:s,report_text:s";
    QTest::newRow("reports by dates") << "matches/reports"
                                      << "league_id=4&before=2999-01-01T00:00:00Z" << true << "id:n,match_datetime:s";
    // Here vad_match is a list, in the next two rows an object. The test takes care of both forms.
    QTest::newRow("previous matches") << "previous_matches"
                                      << "limit=10&offset=0" << false << "message:s,vad_match:a,code:n";
    QTest::newRow("previous match") << "previous_match_detail"
                                    << "game_id=00191" << false << "vad_match:o";
    QTest::newRow("match statistics") << "match_stats_detail"
                                      << "match_id=203" << false << "vad_match:o";
    // The only one of the statistics operations here whose sides stand at the top level, without a
    // vad_match around them.
    QTest::newRow("statistics of the moment") << "match_stats"
                                              << "" << false << "away:o,home:o";
    Q_UNUSED(side)
}

void TestDevServer::shapesOfReadingOperations()
{
    QFETCH(QString, path);
    QFETCH(QString, query);
    QFETCH(bool, isList);
    QFETCH(QString, shape);
    Pairs args;
    // Decoded here because get() encodes each pair itself. In the row "reports by dates" the
    // colons of the time are thus sent as %3A.
    for (const auto &[k, v] : QUrlQuery(query).queryItems(QUrl::FullyDecoded))
        args.append({ k, v });
    const Answer a = get(path, withToken(args));
    QCOMPARE(a.status, 200);
    // Only the start is compared, so a character set may follow the type.
    QVERIFY(a.contentType.startsWith("application/json"));
    QJsonObject o;
    // Of a list only the first element is checked. An empty list would give nothing to check, so
    // it fails, with the raw body as the message.
    if (isList) {
        const QJsonArray list = a.array();
        QVERIFY2(!list.isEmpty(), a.body.constData());
        o = list.first().toObject();
    } else {
        o = a.object();
    }
    verifyShape(o, shape);
    QVERIFY(!o.contains(QStringLiteral("correct"))); // a trivia question never gives its answer away
    // The three operations with full statistics are also checked one and two levels down: first
    // the match, then its home side.
    if (path == QLatin1String("previous_matches") || path == QLatin1String("previous_match_detail")
        || path == QLatin1String("match_stats_detail")) {
        const QJsonValue vad = o.value(QStringLiteral("vad_match"));
        // Brings both forms to one object: the first element of the list of previous_matches, or
        // the object itself in the other two.
        const QJsonObject first = vad.isArray() ? vad.toArray().first().toObject() : vad.toObject();
        verifyShape(first, QStringLiteral("away:o,home:o,game_id:s,match_id:s"));
        verifyShape(first.value(QStringLiteral("home")).toObject(),
            QStringLiteral("stats:o,match_stats:o,stat_item:a,goals:s,stat_group:a,scorer:a,image_url:s,team_name:s"));
    }
}

void TestDevServer::matchListCarriesEveryStateAndFreshCountdown()
{
    // 1000 seconds is far enough ahead for the match to stay open during the test, and near enough
    // for the flag for the next 24 hours.
    const QDateTime kickoff = QDateTime::currentDateTimeUtc().addSecs(1000);
    QVERIFY(m_server->setMatchKickoff(DevServer::kOpenFreeMatchId, kickoff));
    const Answer a = get(QStringLiteral("matches"),
        withToken({ { QStringLiteral("league_id"), QStringLiteral("4") },
            { QStringLiteral("gameweek_number"), QStringLiteral("-1") } }));
    QCOMPARE(a.status, 200);
    const QJsonArray list = a.array();
    const QStringList states = statesOf(list);
    // Each state must occur at least once in the fixture league, so an edit of the fixtures that
    // drops the last match of a state fails here and names the state.
    for (const char *state : { "open", "in-progress", "finishing", "finished", "postponed" })
        QVERIFY2(states.contains(QLatin1String(state)), state);
    QVERIFY(list.first()[QStringLiteral("is_within_24_hours")].toBool());

    for (const QJsonValue &m : list) {
        const QString text = m[QStringLiteral("match_datetime")].toString();
        const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
        QVERIFY2(parsed.isValid(), qPrintable(text));
        // A time without a zone, such as 2024-05-01T18:00:00, has 19 characters. An offset such as
        // +02:00 takes up the last six, so its sign stands at size - 6. The length is tested
        // first, which keeps that index in range.
        QVERIFY2(text.size() > 19
                && (text.endsWith(u'Z') || text.at(text.size() - 6) == u'+' || text.at(text.size() - 6) == u'-'),
            qPrintable(text)); // carries its zone
        // Both sides are compared in UTC, so the offset chosen for the text does not matter as
        // long as it names the same instant.
        QCOMPARE(parsed.toUTC(), m_server->matchKickoff(m[QStringLiteral("id")].toInt()));
        if (m[QStringLiteral("id")].toInt() == DevServer::kOpenFreeMatchId) {
            const double seconds = m[QStringLiteral("seconds_to_kickoff")].toDouble();
            // The countdown is worked out when the answer is made, not stored. It can only have
            // gone down from 1000, and five seconds are allowed for a slow machine.
            QVERIFY2(seconds > 995 && seconds <= 1000, qPrintable(QString::number(seconds)));
            // The member has no prediction on this match, and then the key is absent instead of
            // being null.
            QVERIFY(!m.toObject().contains(QStringLiteral("prediction")));
        }
        // Once a match is under way or over, the countdown stands at exactly 0 and does not run
        // into negative numbers.
        if (m[QStringLiteral("state")].toString() != QLatin1String("open")
            && m[QStringLiteral("state")].toString() != QLatin1String("postponed"))
            QCOMPARE(m[QStringLiteral("seconds_to_kickoff")].toDouble(), 0.0);
    }
    // An open match whose kick-off has come is listed as under way, never as
    // open with no time to go.
    QVERIFY(m_server->setMatchKickoff(DevServer::kOpenFreeMatchId, QDateTime::currentDateTimeUtc().addSecs(-60)));
    const Answer started = get(QStringLiteral("matches"),
        withToken({ { QStringLiteral("league_id"), QStringLiteral("4") },
            { QStringLiteral("gameweek_number"), QStringLiteral("-1") } }));
    for (const QJsonValue &m : started.array()) {
        if (m[QStringLiteral("state")].toString() == QLatin1String("open"))
            QVERIFY(m[QStringLiteral("seconds_to_kickoff")].toDouble() > 0);
        if (m[QStringLiteral("id")].toInt() == DevServer::kOpenFreeMatchId)
            QCOMPARE(m[QStringLiteral("state")].toString(), QStringLiteral("in-progress"));
    }
    // An explicit gameweek lists that gameweek only.
    const Answer played = get(QStringLiteral("matches"),
        withToken({ { QStringLiteral("league_id"), QStringLiteral("4") },
            { QStringLiteral("gameweek_number"), QStringLiteral("11") } }));
    // Needed before the loop, which would pass on an empty list without having compared anything.
    QVERIFY(!played.array().isEmpty());
    for (const QJsonValue &m : played.array())
        QCOMPARE(m[QStringLiteral("gameweek")][QStringLiteral("number")].toInt(), 11);
    // Another league has nothing.
    QCOMPARE(get(QStringLiteral("matches"), withToken({ { QStringLiteral("league_id"), QStringLiteral("7") } }))
                 .array()
                 .size(),
        0);
}

// The generated league, asked over the HTTP hook: that many matches, and with
// goals, that many goals before each answer, only in matches under way, spread
// over them in turn; everything else as it was.
void TestDevServer::generatedLeaguePlaysOn_data()
{
    // How many matches the generated league holds.
    QTest::addColumn<int>("count");
    // How many goals are to fall before each answer.
    QTest::addColumn<int>("goals");
    QTest::newRow("standing still") << 300 << 0;
    QTest::newRow("five goals an answer") << 300 << 5;
    // With more goals than matches to score in, the turn goes round within one answer and a match
    // can gain more than one goal.
    QTest::newRow("more goals than matches under way") << 60 << 7;
}

// Asks for the list four times and compares each answer with the one before. Every request moves
// the league on, so the test itself drives the play and needs no clock.
void TestDevServer::generatedLeaguePlaysOn()
{
    QFETCH(int, count);
    QFETCH(int, goals);
    // Built on the base URL, since the hooks lie outside /api/v1/. Unlike the operations of the
    // API, this POST takes its arguments from the query.
    QNetworkRequest hook(
        QUrl(m_server->baseUrl().toString() + QStringLiteral("__test/matches?count=%1&goals=%2").arg(count).arg(goals)));
    // Sent as JSON with an empty object for a body, as change() in httpTestHooksKeepSecretsOut()
    // does for the other hooks.
    hook.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QCOMPARE(wait(m_nam.post(hook, QByteArray("{}")), 5000).status, 200);
    // Fetches the list once and sorts it by id, so the order of the matches in the answer plays no
    // part. Each call counts as one answer and lets the goals fall.
    auto answer = [&] {
        QHash<int, QJsonObject> byId;
        const Answer a = get(QStringLiteral("matches"),
            withToken({ { QStringLiteral("league_id"), QString::number(DevServer::kLeagueId) },
                { QStringLiteral("gameweek_number"), QStringLiteral("-1") } }));
        for (const QJsonValue &m : a.array())
            byId.insert(m[QStringLiteral("id")].toInt(), m.toObject());
        return byId;
    };
    // Both sides together, because it does not matter here which of them scored.
    auto goalsIn = [](const QJsonObject &m) {
        return m[QStringLiteral("home_team_score")].toInt() + m[QStringLiteral("visiting_team_score")].toInt();
    };
    // The starting point. Goals that fell before this first answer are already in it and are not
    // counted.
    QHash<int, QJsonObject> before = answer();
    // The matches are keyed by id, so the sizes only agree if no id occurs twice.
    QCOMPARE(before.size(), count);
    // Gathers the scoring matches over all three rounds, each once, however often it scores.
    QSet<int> scorers;
    for (int round = 0; round < 3; ++round) {
        const QHash<int, QJsonObject> after = answer();
        QCOMPARE(after.size(), count);
        int fell = 0;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // value() returns a temporary, which the reference keeps alive for this pass. A match
            // that was not there before would give an empty object, and the comparison of the
            // state below would then fail.
            const QJsonObject &was = before.value(it.key());
            // The gain of one match between two answers. It must not be negative: scores never go
            // back.
            const int more = goalsIn(it.value()) - goalsIn(was);
            QVERIFY(more >= 0);
            if (more > 0) {
                QCOMPARE(it.value()[QStringLiteral("state")].toString(), QStringLiteral("in-progress"));
                scorers.insert(it.key());
            }
            // Adds up the gains of all matches, to be compared with the number of goals asked for.
            fell += more;
            // Goals are the only thing that may move: a match neither changes its state nor its
            // kick-off from one answer to the next.
            for (const QString &key : { QStringLiteral("state"), QStringLiteral("match_datetime") })
                QCOMPARE(it.value()[key], was[key]);
        }
        // With 5 goals an answer, each round must find exactly 5 more than the round before,
        // however they are spread.
        QCOMPARE(fell, goals);
        // Moves the comparison on by one answer. Against the first answer the second round would
        // count 10 goals instead of 5.
        before = after;
    }
    // In turn: as many matches scored as there were goals, while there were enough of them.
    int underWay = 0;
    // The states are the same in each answer, so counting them in the last one is enough.
    // std::as_const keeps the loop from detaching the hash.
    for (const QJsonObject &m : std::as_const(before))
        underWay += m[QStringLiteral("state")].toString() == QLatin1String("in-progress");
    // Three rounds of 5 goals are 15, which must fall in 15 different matches if that many are
    // under way, otherwise in each of those that are. With 0 goals the set stays empty.
    QCOMPARE(int(scorers.size()), std::min(underWay, 3 * goals));
}

void TestDevServer::fixtureStatisticsAreConsistent_data()
{
    // The name of a file in the data folder; these rows read the fixtures from disk and ask the
    // server nothing.
    QTest::addColumn<QString>("file");
    QTest::newRow("match centre") << QStringLiteral("match_stats.json");
    QTest::newRow("previous matches") << QStringLiteral("previous_matches.json");
}

// A side never has more shots on target than shots.
void TestDevServer::fixtureStatisticsAreConsistent()
{
    QFETCH(QString, file);
    // The macro is a string literal and is joined with the slash at compile time, so the folder is
    // fixed by the build and not by where the test is started.
    QFile f(QStringLiteral(KESTRANA_DEVSERVER_DATA_DIR "/") + file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    // A file that does not parse gives a null document; without this check the walk would just
    // find nothing in it.
    QVERIFY(!doc.isNull());
    // Collects the places instead of stopping at the first, so one run names every side that has
    // to be corrected.
    QStringList wrong;
    // Counts the groups in which the comparison was possible. The check that it is above 0 keeps
    // the test from passing when the names of the items change.
    int sides = 0;
    // A std::function, because the lambda has to call itself by name. It captures by reference,
    // which is fine as long as it is only called in this function.
    std::function<void(const QJsonValue &, const QString &)> walk = [&](const QJsonValue &v, const QString &path) {
        // Elements are marked by their index. The member "home" of the first element of a list at
        // the top gets the path [0]/home.
        if (v.isArray()) {
            const QJsonArray a = v.toArray();
            for (qsizetype i = 0; i < a.size(); ++i)
                walk(a.at(i), path + QStringLiteral("[%1]").arg(i));
            return;
        }
        // A text, a number or a null gives an empty object here. Both loops below then do nothing,
        // and that is where the recursion ends.
        const QJsonObject o = v.toObject();
        for (const QJsonValue &group : o.value(QStringLiteral("stat_group")).toArray()) {
            QMap<QString, int> items;
            // The values are texts in the file, hence toString() before toInt(). A text that is no
            // number counts as 0.
            for (const QJsonValue &item : group.toObject().value(QStringLiteral("stat_item")).toArray())
                items.insert(item[QStringLiteral("name")].toString(), item[QStringLiteral("value")].toString().toInt());
            // Both names must stand in the same group; groups about other things are passed over.
            if (items.contains(QStringLiteral("Shots")) && items.contains(QStringLiteral("Shots on target"))) {
                ++sides;
                if (items.value(QStringLiteral("Shots on target")) > items.value(QStringLiteral("Shots")))
                    wrong.append(path);
            }
        }
        for (auto it = o.begin(); it != o.end(); ++it)
            walk(it.value(), path + QLatin1Char('/') + it.key());
    };
    // Either kind of top level is accepted, as the files need not agree in that.
    walk(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), QString());
    QVERIFY(sides > 0);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(' '))));
}

void TestDevServer::picturesAreServedFromTheServersOwnHost()
{
    // Ends in a slash, so the paths further down can be appended directly.
    const QString origin = QStringLiteral("http://127.0.0.1:%1/").arg(m_server->port());
    const QJsonObject member = get(QStringLiteral("members/profile"), withToken({})).object();
    const QString avatar = member[QStringLiteral("avatar_thumb")].toString();
    // The member's avatar points to the placeholder picture. It must still be a real URL of this
    // server, and the loop below fetches it as it does the others.
    QVERIFY2(avatar.startsWith(origin) && avatar.endsWith(QLatin1String("/missing.png")), qPrintable(avatar));
    const QJsonObject match = get(QStringLiteral("matches/203"), withToken({})).object();
    const QJsonObject mobile = get(QStringLiteral("mobile_parameters")).object();
    const QJsonObject stats = get(
        QStringLiteral("match_stats_detail"), withToken({ { QStringLiteral("match_id"), QStringLiteral("203") } }))
                                  .object();
    // One address from each kind of answer that carries pictures: member, both teams in two sizes,
    // banner and statistics. A missing key would give an empty text, which fails the check of the
    // origin.
    const QStringList urls = { avatar, match[QStringLiteral("home_team")][QStringLiteral("picture_thumb")].toString(),
        match[QStringLiteral("visiting_team")][QStringLiteral("picture_large")].toString(),
        mobile[QStringLiteral("banner_image_normal")].toString(),
        stats[QStringLiteral("vad_match")][QStringLiteral("home")][QStringLiteral("image_url")].toString() };
    for (const QString &url : urls) {
        QVERIFY2(url.startsWith(origin), qPrintable(url));
        // The addresses are used exactly as the server gave them, without a token and without the
        // API base.
        const Answer picture = wait(m_nam.get(QNetworkRequest(QUrl(url))), 5000);
        QCOMPARE(picture.status, 200);
        QCOMPARE(picture.contentType, QByteArray("image/png"));
        // The eight bytes with which each PNG file begins, so the content has to match the type
        // announced in the header.
        QVERIFY(picture.body.startsWith("\x89PNG\r\n\x1a\n"));
    }
    // Nothing outside the pictures folder is served.
    for (const char *path :
        { "images/%2e%2e/devserver.ini", "images/teams/..%2F..%2Fdevserver.ini", "images/nothing.png" }) {
        const Answer a = wait(m_nam.get(QNetworkRequest(QUrl(origin + QLatin1String(path), QUrl::StrictMode))), 5000);
        // Two paths that try to climb out of the folder through encoded dots or slashes get the
        // same answer as a picture that is not there.
        QCOMPARE(a.status, 404);
        QVERIFY(!a.body.contains("account"));
    }
}

// ---------------------------------------------------------------------------
// Predictions

void TestDevServer::predictionFormMovesStars()
{
    // Taken before anything is sent; the sums below count from these two values and not from
    // numbers in the fixtures.
    const int points = m_server->memberPoints();
    const int net = m_server->memberPointsNet();
    const int match = DevServer::kOpenFreeMatchId;

    // Stakes 30 on the score, 10 on the first event and 5 on the second, 45 in all.
    Answer a = post(QStringLiteral("predictions"), predictionForm(match, 2, 1, 30, { { 1, 8, 10 }, { 11, 20, 5 } }));
    QCOMPARE(a.status, 200);
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), QStringLiteral("0"));
    // Read over HTTP, so the profile a client sees is checked and not just the server's own
    // accessors.
    QJsonObject member = get(QStringLiteral("members/profile"), withToken({})).object();
    QCOMPARE(member[QStringLiteral("points")].toInt(), points); // a stake stays among all stars
    QCOMPARE(member[QStringLiteral("points_net")].toInt(), net - 45); // but leaves the spendable ones

    const QJsonArray stored
        = get(QStringLiteral("predictions"), withToken({ { QStringLiteral("match_id"), QString::number(match) } }))
              .array();
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored[0][QStringLiteral("home_team_score")].toInt(), 2);
    QCOMPARE(stored[0][QStringLiteral("visiting_team_score")].toInt(), 1);
    QCOMPARE(stored[0][QStringLiteral("wager")].toInt(), 30);
    QCOMPARE(stored[0][QStringLiteral("match_id")].toInt(), match);
    QCOMPARE(
        get(QStringLiteral("event_predictions"), withToken({ { QStringLiteral("match_id"), QString::number(match) } }))
            .array()
            .size(),
        2);

    // A change sends everything again; stakes are replaced, not added.
    a = post(QStringLiteral("predictions"), predictionForm(match, 0, 0, 10, { { 1, 8, 10 } }));
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), QStringLiteral("0"));
    // The new stakes are 10 + 10 = 20, counted from the starting value: the earlier 45 came back
    // before the 20 were taken. Adding them up would give net - 65.
    QCOMPARE(m_server->memberPointsNet(), net - 20);
    QCOMPARE(m_server->memberPoints(), points);
    const QJsonArray events = get(
        QStringLiteral("event_predictions"), withToken({ { QStringLiteral("match_id"), QString::number(match) } }))
                                  .array();
    // The event of kind 11 was not sent again and is therefore gone.
    QCOMPARE(events.size(), 1);
    QCOMPARE(events[0][QStringLiteral("count")].toInt(), 8);

    // The match list and getPredictions see it too.
    const QJsonArray some = get(QStringLiteral("predictions"),
        withToken({ { QStringLiteral("match_ids"), QStringLiteral("%1,206,999").arg(match) } }))
                                .array();
    // This match and 206 have a prediction, 999 has none. An id without one is left out of the
    // answer and does not make the request fail.
    QCOMPARE(some.size(), 2);

    // The plain operation moves the scores only.
    a = post(QStringLiteral("predictions"),
        withToken({ { QStringLiteral("match_id"), QString::number(match) },
            { QStringLiteral("home_team_score"), QStringLiteral("4") },
            { QStringLiteral("visiting_team_score"), QStringLiteral("3.0") } }));
    // Goes through although one score was sent as "3.0": a number with a zero fraction counts as
    // whole.
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), QStringLiteral("0"));
    const QJsonObject changed
        = get(QStringLiteral("predictions"), withToken({ { QStringLiteral("match_id"), QString::number(match) } }))
              .array()
              .first()
              .toObject();
    QCOMPARE(changed[QStringLiteral("home_team_score")].toInt(), 4);
    // The stake of 10 and the spendable stars stay as they were, since this form named neither
    // stakes nor events.
    QCOMPARE(changed[QStringLiteral("wager")].toInt(), 10);
    QCOMPARE(m_server->memberPointsNet(), net - 20);
}

// Tries both sides of the limit of 300 seconds, then matches that are closed for other reasons. A
// refusal must leave the stars alone.
void TestDevServer::predictionIsRefusedFromFiveMinutesBeforeKickoff()
{
    const int match = DevServer::kOpenFreeMatchId;
    struct Row
    {
        int secondsToKickoff;
        const char *code;
    };
    const int net = m_server->memberPointsNet();
    // The two middle rows lie 5 seconds on either side of the limit. At 305 seconds the request
    // has 5 seconds to arrive before the answer would change; at 295 passing time only moves it
    // further into the refused range. The last row has kicked off ten minutes ago.
    for (const Row row : { Row { 6 * 60, "0" }, Row { 5 * 60 + 5, "0" }, Row { 5 * 60 - 5, "-2" }, Row { 60, "-2" },
             Row { -600, "-2" } }) {
        // The prediction and the stake of the previous row would otherwise remain and upset the
        // comparison of the stars, which counts from the value before the first row.
        m_server->reset();
        m_token = m_server->issueTokenForTests();
        QVERIFY(m_server->setMatchKickoff(match, QDateTime::currentDateTimeUtc().addSecs(row.secondsToKickoff)));
        const Answer a = post(QStringLiteral("predictions"), predictionForm(match, 1, 0, 20, {}));
        // Being too late is an answer of the game and not a broken request: the status is 200 and
        // the code is -2.
        QCOMPARE(a.status, 200);
        QCOMPARE(a.object()[QStringLiteral("code")].toString(), QString::fromLatin1(row.code));
        QVERIFY(!a.object()[QStringLiteral("message")].toString().isEmpty());
        // An accepted row takes its stake of 20, a refused one takes nothing.
        QCOMPARE(m_server->memberPointsNet(), row.code[0] == '0' ? net - 20 : net);
    }
    // The fixture's match that kicks off within five minutes, and a match no longer open.
    for (int closed : { DevServer::kClosingMatchId, DevServer::kPostponedMatchId, DevServer::kInProgressMatchId }) {
        // The stake is 0, so the refusal cannot come from a lack of stars.
        const Answer a = post(QStringLiteral("predictions"), predictionForm(closed, 1, 0, 0, {}));
        QCOMPARE(a.object()[QStringLiteral("code")].toString(), QStringLiteral("-2"));
    }
}

void TestDevServer::predictionFormRefusesBadEventFields_data()
{
    // Fields added after a valid score prediction; they are the only thing wrong with the request.
    QTest::addColumn<Pairs>("extra");
    // 400 stands for a form that cannot be read. With 200 the form was understood, but breaks a
    // rule of the game, and the code is then 1.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    // The index is a text, so that spellings such as "01" can be tried, and count and stake are
    // texts for the same reason.
    auto triple = [](const QString &index, const QString &type, const QString &count, const QString &wager) {
        const QString p = QStringLiteral("event_predictions[%1]").arg(index);
        return Pairs { { p + QStringLiteral("[event_prediction_type_id]"), type },
            { p + QStringLiteral("[count]"), count }, { p + QStringLiteral("[wager]"), wager } };
    };
    // Indices 0 and 2 without a 1.
    QTest::newRow("index gap") << triple("0", "1", "5", "5") + triple("2", "2", "1", "5") << 400 << "400";
    // "01" is refused although it reads as 1: an index has one spelling only. Otherwise "1" and
    // "01" could both claim the same event.
    QTest::newRow("index not canonical") << triple("01", "1", "5", "5") << 400 << "400";
    QTest::newRow("count not a number") << triple("0", "1", "five", "5") << 400 << "400";
    QTest::newRow("fraction") << triple("0", "1", "5.5", "5") << 400 << "400";
    // The count is missing; an event needs all three of its fields.
    QTest::newRow("field missing") << Pairs { { "event_predictions[0][event_prediction_type_id]", "1" },
        { "event_predictions[0][wager]", "1" } }
                                   << 400 << "400";
    QTest::newRow("unknown field") << triple("0", "1", "5", "5") + Pairs { { "event_predictions[0][minute]", "3" } }
                                   << 400 << "400";
    QTest::newRow("malformed name") << Pairs { { "event_predictions[0]", "1" } } << 400 << "400";
    // The field is sent once with 5 and once with 6. The server refuses instead of choosing one of
    // them.
    QTest::newRow("field twice") << triple("0", "1", "5", "5") + Pairs { { "event_predictions[0][count]", "6" } } << 400
                                 << "400";
    QTest::newRow("unknown kind") << triple("0", "99", "5", "5") << 200 << "1";
    // Both entries are well formed with indices of their own, but name the same kind of event.
    QTest::newRow("kind twice") << triple("0", "1", "5", "5") + triple("1", "1", "6", "5") << 200 << "1";
    // Minute 46 for kind 11 and, in the next row, minute 45 for kind 12 lie just past the border
    // between the halves, each on the wrong side.
    QTest::newRow("first-half minute too late") << triple("0", "11", "46", "5") << 200 << "1";
    QTest::newRow("second-half minute too early") << triple("0", "12", "45", "5") << 200 << "1";
    // Together with the stake of 5 on the score the sum would be 0, which any member could pay.
    // The stake of each event therefore has to be looked at on its own.
    QTest::newRow("negative stake") << triple("0", "1", "5", "-5") << 200 << "1";
}

void TestDevServer::predictionFormRefusesBadEventFields()
{
    // The short name Pairs is needed here: the comma in the full template type would be taken for
    // a separator between macro arguments.
    QFETCH(Pairs, extra);
    QFETCH(int, status);
    QFETCH(QString, code);
    const int net = m_server->memberPointsNet();
    const Answer a
        = post(QStringLiteral("predictions"), predictionForm(DevServer::kOpenFreeMatchId, 1, 1, 5, {}) + extra);
    QCOMPARE(a.status, status);
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), code);
    QVERIFY(!a.object()[QStringLiteral("message")].toString().isEmpty());
    // Not even the valid stake of 5 on the score may be taken: the form is accepted or refused as
    // a whole.
    QCOMPARE(m_server->memberPointsNet(), net);
    // The score prediction that came with the bad events must not have been stored either.
    QCOMPARE(get(QStringLiteral("predictions"),
                 withToken({ { QStringLiteral("match_id"), QString::number(DevServer::kOpenFreeMatchId) } }))
                 .array()
                 .size(),
        0);
}

void TestDevServer::predictionFormRefusesBadScoreFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value"); // null: the field is left out
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");
    // A null text means the field is left out. An empty one would be sent as "home_team_score=",
    // which is a different request.
    QTest::newRow("no home score") << "home_team_score" << QString() << 400 << "400";
    QTest::newRow("no match") << "match_id" << QString() << 400 << "400";
    QTest::newRow("stake not a number") << "wager"
                                        << "ten" << 400 << "400";
    // Above 2147483647, the largest 32-bit int, so it must be refused and not cut to some smaller
    // stake.
    QTest::newRow("stake beyond 32 bits") << "wager"
                                          << "99999999999" << 400 << "400";
    QTest::newRow("negative stake") << "wager"
                                    << "-5" << 200 << "1";
    QTest::newRow("negative score") << "visiting_team_score"
                                    << "-1" << 200 << "1";
    // A match that does not exist is answered with a code here, whereas asking for one by its path
    // gives 404.
    QTest::newRow("unknown match") << "match_id"
                                   << "999" << 200 << "1";
}

// The fields of the score prediction itself: a missing or malformed one is a
// refusal with its code, and nothing is stored or staked.
void TestDevServer::predictionFormRefusesBadScoreFields()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, status);
    QFETCH(QString, code);
    const int net = m_server->memberPointsNet();
    Pairs form;
    // Copies a valid form and swaps or drops the one field under test. The name has to match in
    // full, so "wager" leaves event_predictions[0][wager] alone.
    for (const auto &pair : predictionForm(DevServer::kOpenFreeMatchId, 1, 1, 5, { { 1, 3, 5 } })) {
        if (pair.first != field)
            form.append(pair);
        else if (!value.isNull())
            form.append({ field, value });
    }
    const Answer a = post(QStringLiteral("predictions"), form);
    QCOMPARE(a.status, status);
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), code);
    QVERIFY(!a.object()[QStringLiteral("message")].toString().isEmpty());
    QCOMPARE(m_server->memberPointsNet(), net);
    // The event in the form is valid, so it would show up here if events were stored before the
    // score fields had been checked.
    QCOMPARE(get(QStringLiteral("event_predictions"),
                 withToken({ { QStringLiteral("match_id"), QString::number(DevServer::kOpenFreeMatchId) } }))
                 .array()
                 .size(),
        0);
}

void TestDevServer::stakeBeyondStarsIsRefused()
{
    // 100 stars in all, but only 40 to spend.
    m_server->setMemberPoints(100, 40);
    Answer a
        = post(QStringLiteral("predictions"), predictionForm(DevServer::kOpenFreeMatchId, 1, 0, 30, { { 1, 3, 11 } }));
    QVERIFY(a.object()[QStringLiteral("code")].toString() != QStringLiteral("0"));
    QCOMPARE(m_server->memberPointsNet(), 40);
    a = post(QStringLiteral("predictions"), predictionForm(DevServer::kOpenFreeMatchId, 1, 0, 30, { { 1, 3, 10 } }));
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), QStringLiteral("0")); // exactly all stars
    QCOMPARE(m_server->memberPointsNet(), 0);
    // Lowering a stake gives stars back.
    a = post(QStringLiteral("predictions"), predictionForm(DevServer::kOpenFreeMatchId, 1, 0, 5, { { 1, 3, 10 } }));
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), QStringLiteral("0"));
    // The new stakes are 5 + 10 = 15, and 40 - 15 leaves 25. The 30 and 10 staked before were
    // given back first.
    QCOMPARE(m_server->memberPointsNet(), 25);
}

// Follows a fixture prediction through settlement: the stars, the results shown to the member, and
// the closed state afterwards.
void TestDevServer::finishingAMatchSettlesStakes()
{
    // The member holds 2-1 with 25 stars, corner kicks 10 (15 stars) and the first
    // goal in minute 23 (10 stars) on this match.
    const int match = DevServer::kOpenMatchId;
    const int points = m_server->memberPoints();
    const int net = m_server->memberPointsNet();
    // The score has to be in place before the match is finished, because finishing it is what
    // settles the stakes, and it does so with the score of that moment.
    QVERIFY(m_server->setMatchScore(match, 2, 1));
    QVERIFY(m_server->setMatchState(match, QStringLiteral("finished")));
    // Exact score: 25 x 10 and a bonus of half the stake; both event stakes lost.
    QCOMPARE(m_server->memberPointsNet(), net + 250 + 12);
    // Stakes stay among all stars until settlement and leave only now: 262 gained less 25 + 15 +
    // 10 = 50 makes 212 more.
    QCOMPARE(m_server->memberPoints(), points + 250 + 12 - 25 - 15 - 10);

    const QJsonObject results = get(
        QStringLiteral("prediction_results"), withToken({ { QStringLiteral("match_id"), QString::number(match) } }))
                                    .object();
    const QJsonObject prediction = results[QStringLiteral("prediction")].toObject();
    QCOMPARE(prediction[QStringLiteral("is_processed")].toInt(), 1);
    // The win on the score alone. The bonus of 12 is not part of it, but stands as an entry of its
    // own in member_points.
    QCOMPARE(prediction[QStringLiteral("points_obtained")].toInt(), 250);
    QCOMPARE(
        prediction[QStringLiteral("member_points")].toArray().first()[QStringLiteral("points_obtained")].toInt(), 12);
    // Lost events are listed too, marked as processed and with the name of their kind.
    QCOMPARE(results[QStringLiteral("event_predictions")].toArray().size(), 2);
    for (const QJsonValue &e : results[QStringLiteral("event_predictions")].toArray()) {
        QCOMPARE(e[QStringLiteral("is_processed")].toInt(), 1);
        QVERIFY(!e[QStringLiteral("event_prediction_type")][QStringLiteral("name")].toString().isEmpty());
    }

    // Settled once only.
    QVERIFY(m_server->setMatchState(match, QStringLiteral("finished")));
    // Still 250 + 12 = 262 above the start: setting the same state again pays nothing more.
    QCOMPARE(m_server->memberPointsNet(), net + 262);
    // A settled match takes no new prediction.
    QCOMPARE(post(QStringLiteral("predictions"), predictionForm(match, 0, 0, 0, {}))
                 .object()[QStringLiteral("code")]
                 .toString(),
        QStringLiteral("-2"));

    // Results of a match without a prediction have none, but may hold trivia answers.
    const QJsonObject none = get(
        QStringLiteral("prediction_results"), withToken({ { QStringLiteral("match_id"), QStringLiteral("204") } }))
                                 .object();
    // The key is absent and not null, so a client can tell the case by looking for it.
    QVERIFY(!none.contains(QStringLiteral("prediction")));
    QCOMPARE(none[QStringLiteral("trivia_answers")].toArray().size(), 1);
}

// ---------------------------------------------------------------------------
// Purchases, prizes, lists

void TestDevServer::receiptIsCreditedOnce()
{
    const int points = m_server->memberPoints();
    const int net = m_server->memberPointsNet();
    // Product 2 is worth 550 stars. The line feeds of wrap76() have to be tolerated when the
    // receipt is decoded.
    const QString receipt = wrap76(DevServer::makeReceipt(QStringLiteral("1000000042"), QStringLiteral("2")));
    Answer a = post(QStringLiteral("purchase_receipts/verify_receipt"),
        withToken({ { QStringLiteral("encoded_receipt"), receipt } }));
    QCOMPARE(a.status, 200);
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), QStringLiteral("0"));
    QCOMPARE(a.object()[QStringLiteral("transaction_id")].toString(), QStringLiteral("1000000042"));
    const QJsonObject member = get(QStringLiteral("members/profile"), withToken({})).object();
    // Bought stars count both among all stars and among the spendable ones.
    QCOMPARE(member[QStringLiteral("points")].toInt(), points + 550);
    QCOMPARE(member[QStringLiteral("points_net")].toInt(), net + 550);

    // The same transaction again, also under another token: refused, not credited.
    const QString other = m_server->issueTokenForTests();
    a = post(QStringLiteral("purchase_receipts/verify_receipt"),
        { { QStringLiteral("token"), other }, { QStringLiteral("encoded_receipt"), receipt } });
    QVERIFY(a.object()[QStringLiteral("code")].toString() != QStringLiteral("0"));
    QVERIFY(!a.object()[QStringLiteral("message")].toString().isEmpty());
    QCOMPARE(m_server->memberPointsNet(), net + 550);

    // Another transaction is credited.
    a = post(QStringLiteral("purchase_receipts/verify_receipt"),
        withToken({ { QStringLiteral("encoded_receipt"),
            DevServer::makeReceipt(QStringLiteral("1000000043"), QStringLiteral("1")) } }));
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), QStringLiteral("0"));
    // 550 from the first purchase and 100 for product 1.
    QCOMPARE(m_server->memberPointsNet(), net + 650);

    // What cannot be read is refused.
    for (const QString &bad : { QStringLiteral("!!!"), QStringLiteral("aGVsbG8="),
             DevServer::makeReceipt(QStringLiteral("9"), QStringLiteral("77")),
             DevServer::makeReceipt(QString(), QStringLiteral("1")) }) {
        a = post(QStringLiteral("purchase_receipts/verify_receipt"),
            withToken({ { QStringLiteral("encoded_receipt"), bad } }));
        // A receipt that cannot be read is refused by its code; the request as such was in order.
        QCOMPARE(a.status, 200);
        QVERIFY(a.object()[QStringLiteral("code")].toString() != QStringLiteral("0"));
    }
    QCOMPARE(m_server->memberPointsNet(), net + 650);
}

void TestDevServer::receiptInStoreTextForm()
{
    // The store's own notation: quoted names, equals signs and semicolons, with hyphens in the
    // names where the JSON form has underscores.
    const QByteArray purchase
        = "{\n\t\"quantity\" = \"2\";\n\t\"product-id\" = \"1\";\n\t\"transaction-id\" = \"555\";\n}";
    // The details of the purchase are put into the outer text in Base64, and the outer text is
    // encoded once more before sending. Two layers have to be undone.
    const QByteArray receipt = "{\n\t\"signature\" = \"AbCd\";\n\t\"purchase-info\" = \"" + purchase.toBase64()
        + "\";\n\t\"environment\" = \"Sandbox\";\n}";
    // Called directly first, which shows the decoded fields one by one; the HTTP request below
    // only shows the stars.
    const auto info = devserver::decodeReceipt(QString::fromLatin1(receipt.toBase64()));
    // Must come before the lines below, which look into the result.
    QVERIFY(info);
    QCOMPARE(info->transactionId, QStringLiteral("555"));
    QCOMPARE(info->productId, QStringLiteral("1"));
    QCOMPARE(info->quantity, 2);
    const int net = m_server->memberPointsNet();
    const Answer a = post(QStringLiteral("purchase_receipts/verify_receipt"),
        withToken({ { QStringLiteral("encoded_receipt"), wrap76(QString::fromLatin1(receipt.toBase64())) } }));
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), QStringLiteral("0"));
    // 2 x 100 stars for product 1.
    QCOMPARE(m_server->memberPointsNet(), net + 200);
}

void TestDevServer::receiptQuantityIsAWholeCount_data()
{
    QTest::addColumn<QByteArray>("receipt"); // before Base64
    QTest::addColumn<int>("credited"); // points; 0 = refused
    // The %1 is filled by with(). The quantity goes in as raw JSON, so a row can make it a number,
    // a text, true or null.
    const QByteArray json = R"({"transaction_id":"77","product_id":"2","quantity":%1})";
    // The store notation without the inner Base64 layer.
    const QByteArray text = "\"transaction-id\" = \"77\";\n\"product-id\" = \"2\";\n\"quantity\" = \"%1\";";
    // Goes by way of QString, because QByteArray has no arg(). Each text here is plain ASCII, so
    // nothing is lost on the way.
    auto with = [](const QByteArray &form, const char *quantity) {
        return QString::fromLatin1(form).arg(QLatin1String(quantity)).toLatin1();
    };
    // A missing quantity counts as 1, while an explicit null further down is refused.
    QTest::newRow("none given") << QByteArray(R"({"transaction_id":"77","product_id":"2"})") << 550;
    // 3 x 550 = 1650.
    QTest::newRow("3") << with(json, "3") << 1650;
    QTest::newRow("3 as text") << with(json, "\"3\"") << 1650;
    // A JSON number with a zero fraction is still a whole count. 99.9 in the next row must be
    // refused, not rounded or cut to 99.
    QTest::newRow("3.0") << with(json, "3.0") << 1650;
    QTest::newRow("99.9") << with(json, "99.9") << 0;
    QTest::newRow("1.5") << with(json, "1.5") << 0;
    QTest::newRow("99.9 as text") << with(json, "\"99.9\"") << 0;
    QTest::newRow("0") << with(json, "0") << 0;
    QTest::newRow("-2") << with(json, "-2") << 0;
    // 101 is just past the limit.
    QTest::newRow("beyond 100") << with(json, "101") << 0;
    QTest::newRow("true") << with(json, "true") << 0;
    QTest::newRow("null") << with(json, "null") << 0;
    QTest::newRow("store text 3") << with(text, "3") << 1650;
    QTest::newRow("store text 99.9") << with(text, "99.9") << 0;
    // toInt() would read "+3" as 3, but a count is to be written in digits alone.
    QTest::newRow("store text +3") << with(text, "+3") << 0;
}

void TestDevServer::receiptQuantityIsAWholeCount()
{
    QFETCH(QByteArray, receipt);
    QFETCH(int, credited);
    const int net = m_server->memberPointsNet();
    const Answer a = post(QStringLiteral("purchase_receipts/verify_receipt"),
        withToken({ { QStringLiteral("encoded_receipt"), QString::fromLatin1(receipt.toBase64()) } }));
    QCOMPARE(a.status, 200);
    // The column serves twice: a value other than 0 asks for code "0", and 0 asks for the refusal
    // with code "1".
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), credited ? QStringLiteral("0") : QStringLiteral("1"));
    // For refused rows this adds 0, so it checks that the stars did not move.
    QCOMPARE(m_server->memberPointsNet(), net + credited);
}

void TestDevServer::redemptionNeedsStars()
{
    const int points = m_server->memberPoints();
    const int net = m_server->memberPointsNet(); // 1120 in the fixtures
    // Gives back the whole answer, because the last call looks at the message as well as the code.
    auto redeem = [this](int id) {
        return post(
            QStringLiteral("products/redeem"), withToken({ { QStringLiteral("product_id"), QString::number(id) } }))
            .object();
    };
    // 2500 is more than the 1120 spendable stars.
    QVERIFY(redeem(4)[QStringLiteral("code")].toString() != QStringLiteral("0")); // 2500 stars
    QVERIFY(redeem(5)[QStringLiteral("code")].toString() != QStringLiteral("0")); // out of stock
    QVERIFY(redeem(12345)[QStringLiteral("code")].toString() != QStringLiteral("0"));
    // None of the three refusals may have cost anything.
    QCOMPARE(m_server->memberPointsNet(), net);
    const QJsonObject ok = redeem(1);
    QCOMPARE(ok[QStringLiteral("code")].toString(), QStringLiteral("0"));
    QCOMPARE(ok[QStringLiteral("message")].toString(), QStringLiteral("Product successfully redeemed"));
    QCOMPARE(m_server->memberPointsNet(), net - 300);
    // A prize is spent at once, so it lowers all stars as well. A stake, in contrast, leaves them
    // alone until the match is settled.
    QCOMPARE(m_server->memberPoints(), points - 300);
    const QJsonArray products
        = get(QStringLiteral("products"), withToken({ { QStringLiteral("product_category"), QStringLiteral("0") } }))
              .array();
    // One less than the 25 of the fixtures, so the stock went down with the one successful order.
    QCOMPARE(products.first()[QStringLiteral("quantity_in_stock")].toInt(), 24);
}

void TestDevServer::pagingOfReportsAndPreviousMatches_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("listKey"); // empty: the answer is the list
    QTest::addColumn<int>("total");
    // 23 reports come as pages of 10, 10, 3 and an empty one; the 14 previous matches as 10, 4 and
    // an empty one.
    QTest::newRow("match reports") << "matches/reports"
                                   << "" << 23;
    QTest::newRow("previous matches") << "previous_matches"
                                      << "vad_match" << 14;
}

void TestDevServer::pagingOfReportsAndPreviousMatches()
{
    QFETCH(QString, path);
    QFETCH(QString, listKey);
    QFETCH(int, total);
    // The ids of all pages so far, which shows up entries that come twice because two pages
    // overlap.
    QSet<QString> seen;
    // The texts of the reports, to find two that read the same.
    QSet<QString> texts;
    int offset = 0;
    // Goes on until a page is empty. The size check in each round makes sure that this happens: at
    // offset = total exactly 0 entries are expected.
    for (;;) {
        Pairs args { { QStringLiteral("offset"), QString::number(offset) },
            { QStringLiteral("limit"), QStringLiteral("10") } };
        if (listKey.isEmpty())
            args.append({ QStringLiteral("league_id"), QStringLiteral("4") });
        const Answer a = get(path, withToken(args));
        QCOMPARE(a.status, 200);
        const QJsonArray page = listKey.isEmpty() ? a.array() : a.object()[listKey].toArray();
        QVERIFY(page.size() <= 10);
        // The last page with content is shorter: with 23 in all and offset 20 it has 3.
        QCOMPARE(page.size(), qMin(10, total - offset));
        for (const QJsonValue &v : page) {
            // A game id is a text that may begin with zeros, such as 00191, so it is kept as it
            // is. The number of a report is turned into a text so that one set serves both rows.
            const QString id = listKey.isEmpty() ? QString::number(v[QStringLiteral("id")].toInt())
                                                 : v[QStringLiteral("game_id")].toString();
            if (listKey.isEmpty()) {
                // Every report has a title and a text of its own.
                const QString title = v[QStringLiteral("title")].toString();
                const QString text = v[QStringLiteral("report_text")].toString();
                // Trimmed first, so a title or text made up of blanks counts as missing.
                QVERIFY2(!title.trimmed().isEmpty() && !text.trimmed().isEmpty(), qPrintable(id));
                QVERIFY2(!texts.contains(text), qPrintable(id));
                texts.insert(text);
            }
            QVERIFY2(!seen.contains(id), qPrintable(id));
            seen.insert(id);
        }
        if (page.isEmpty())
            break;
        // Moved on by what was received, not by the limit, so the last round asks at exactly the
        // total.
        offset += int(page.size());
    }
    // No entry came twice, and with the full number reached none was skipped either.
    QCOMPARE(int(seen.size()), total);
    // A negative offset is refused.
    QCOMPARE(get(path,
                 withToken({ { QStringLiteral("offset"), QStringLiteral("-1") },
                     { QStringLiteral("limit"), QStringLiteral("10") },
                     { QStringLiteral("league_id"), QStringLiteral("4") } }))
                 .status,
        400);
}

void TestDevServer::commentsSinceCursor()
{
    // A null text leaves the argument out, an empty one sends "since=". The test needs both.
    auto fetch = [this](const QString &since) {
        Pairs args { { QStringLiteral("match_id"), QStringLiteral("203") } };
        if (!since.isNull())
            args.append({ QStringLiteral("since"), since });
        return get(QStringLiteral("match_comments"), withToken(args)).array();
    };
    const QJsonArray all = fetch(QString());
    // At least two are needed for the comparison of neighbours below to take place.
    QVERIFY(all.size() >= 2);
    for (qsizetype i = 1; i < all.size(); ++i)
        QVERIFY(all[i - 1][QStringLiteral("id")].toInt() > all[i][QStringLiteral("id")].toInt()); // newest first
    const QString newest = QString::number(all[0][QStringLiteral("id")].toInt());
    // The cursor is exclusive: a client that sends the newest id it knows does not get that
    // comment again.
    QCOMPARE(fetch(newest).size(), 0);
    QCOMPARE(fetch(QStringLiteral("")).size(), all.size()); // an empty since is no since

    const QJsonObject posted = post(QStringLiteral("match_comments"),
        withToken({ { QStringLiteral("match_id"), QStringLiteral("203") },
            { QStringLiteral("comment"), QStringLiteral("Great save!") } }))
                                   .object();
    QCOMPARE(posted[QStringLiteral("code")].toString(), QStringLiteral("0"));
    const QJsonObject comment = posted[QStringLiteral("matchComment")].toObject();
    QCOMPARE(comment[QStringLiteral("comment")].toString(), QStringLiteral("Great save!"));
    // The cursor from before the post now brings the new comment and nothing else.
    const QJsonArray newer = fetch(newest);
    QCOMPARE(newer.size(), 1);
    QCOMPARE(newer[0][QStringLiteral("id")].toInt(), comment[QStringLiteral("id")].toInt());

    const QJsonObject empty = post(QStringLiteral("match_comments"),
        withToken({ { QStringLiteral("match_id"), QStringLiteral("203") },
            { QStringLiteral("comment"), QStringLiteral("   ") } }))
                                  .object();
    // A comment of blanks only is refused by its code.
    QVERIFY(empty[QStringLiteral("code")].toString() != QStringLiteral("0"));
}

void TestDevServer::xmlReplies()
{
    Answer a = post(QStringLiteral("device_tokens/register"),
        withToken({ { QStringLiteral("type"), QStringLiteral("1") },
            { QStringLiteral("device_token"), QStringLiteral("ab12cd") } }));
    QCOMPARE(a.status, 200);
    // These operations answer in XML, so the body is searched as text, where other tests use
    // object().
    QVERIFY(a.contentType.contains("xml"));
    // Code, message and transaction id are expected in this order and without blanks between them.
    QVERIFY2(a.body.contains("<response><code>0</code><message>OK</message><transaction_id>"), a.body.constData());
    // The type is stored along with the token.
    QCOMPARE(m_server->registeredDeviceTokens().value(0), qMakePair(1, QStringLiteral("ab12cd")));
    a = post(QStringLiteral("device_tokens/register"),
        withToken({ { QStringLiteral("type"), QStringLiteral("3") },
            { QStringLiteral("device_token"), QStringLiteral("x") } }));
    // Types other than the known ones are refused, also in XML and under code 1.
    QVERIFY(a.body.contains("<code>1</code>"));

    // The form field holds a JSON text, which post() percent-encodes like any other value.
    a = post(QStringLiteral("member_preferences"),
        withToken({ { QStringLiteral("memberPreferences"), QStringLiteral("{\"match_event_device\":0}") } }));
    QVERIFY2(a.body.contains("<code>0</code>"), a.body.constData());
    // Changed and then read back, to show that the new value reached the stored preferences.
    QCOMPARE(
        get(QStringLiteral("member_preferences"), withToken({})).object()[QStringLiteral("match_event_device")].toInt(),
        0);
    // The member id cannot be changed this way, a switch knows only 0 and 1, and an empty object
    // changes nothing. All three are well-formed JSON and get code 1.
    for (const char *bad : { "{\"member_id\":3}", "{\"match_event_device\":2}", "{}" }) {
        a = post(QStringLiteral("member_preferences"),
            withToken({ { QStringLiteral("memberPreferences"), QString::fromLatin1(bad) } }));
        QVERIFY2(a.body.contains("<code>1</code>"), bad);
    }
    a = post(QStringLiteral("member_preferences"),
        withToken({ { QStringLiteral("memberPreferences"), QStringLiteral("match_event_device=1") } }));
    // Text that is not a JSON object at all counts as a malformed request, and the status says so.
    QCOMPARE(a.status, 400);
}

void TestDevServer::triviaAnswerShowsAsAnswered()
{
    // Returns only the code, as that is all that is compared.
    auto answer = [this](const QString &id, const QString &letter) {
        return post(QStringLiteral("trivia_answers"),
            withToken({ { QStringLiteral("trivia_id"), id }, { QStringLiteral("answer"), letter } }))
            .object()[QStringLiteral("code")]
            .toString();
    };
    // A question not yet answered has an empty text here. shapesOfReadingOperations() sees to it
    // that the key is there and holds a text.
    QCOMPARE(
        get(QStringLiteral("trivia/302"), withToken({})).object()[QStringLiteral("answered")].toString(), QString());
    QCOMPARE(answer(QStringLiteral("302"), QStringLiteral("c")), QStringLiteral("0"));
    QCOMPARE(get(QStringLiteral("trivia/302"), withToken({})).object()[QStringLiteral("answered")].toString(),
        QStringLiteral("c"));
    // The answers are named a to d, so "e" is none of them.
    QVERIFY(answer(QStringLiteral("302"), QStringLiteral("e")) != QStringLiteral("0"));
    QVERIFY(answer(QStringLiteral("304"), QStringLiteral("a")) != QStringLiteral("0")); // its match has ended
    QVERIFY(answer(QStringLiteral("9999"), QStringLiteral("a")) != QStringLiteral("0"));
    // Reading an unknown question gives 404, while answering one, in the line above, gives an
    // answer with a code.
    QCOMPARE(get(QStringLiteral("trivia/9999"), withToken({})).status, 404);
}

// ---------------------------------------------------------------------------
// Refusals

void TestDevServer::malformedRequestsAreRefused_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    // The placeholder is needed because this table is built before init() issues the token.
    QTest::addColumn<QByteArray>("data"); // query or body; TOKEN stands for a good token
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");
    const QByteArray form = "application/x-www-form-urlencoded";
    QTest::newRow("bad percent escape") << QByteArray("POST") << "members/login" << QByteArray("email=%zz&fbToken=x")
                                        << form << 400;
    // The escape has one digit where the input ends, so a decoder must not read past the end to
    // complete it.
    QTest::newRow("cut percent escape") << QByteArray("POST") << "members/login" << QByteArray("email=a&fbToken=x%4")
                                        << form << 400;
    // The escapes themselves are in order, but the bytes FF and FE cannot occur in UTF-8.
    QTest::newRow("not UTF-8") << QByteArray("POST") << "members/login" << QByteArray("email=%ff%fe&fbToken=x") << form
                               << 400;
    QTest::newRow("field without name") << QByteArray("POST") << "member_feedbacks"
                                        << QByteArray("=x&token=TOKEN&subject=a&message=b") << form << 400;
    QTest::newRow("missing argument") << QByteArray("POST") << "members/login"
                                      << QByteArray("email=fan%40kestrana.local") << form << 400;
    // The type is judged before the content, so the answer is 415 and not a complaint about
    // missing arguments.
    QTest::newRow("form as JSON") << QByteArray("POST") << "members/login" << QByteArray("{\"email\":\"a\"}")
                                  << QByteArray("application/json") << 415;
    QTest::newRow("int not a number") << QByteArray("GET") << "matches" << QByteArray("league_id=four&token=TOKEN")
                                      << QByteArray() << 400;
    // 4294967300 is 2 to the power of 32 plus 4. Cut to 32 bits it would be 4, the league that
    // exists, and the request would wrongly succeed.
    QTest::newRow("int beyond 32 bits") << QByteArray("GET") << "matches"
                                        << QByteArray("league_id=4294967300&token=TOKEN") << QByteArray() << 400;
    // The plus stands for a blank, so the value reads " 4"; numbers are taken without surrounding
    // blanks.
    QTest::newRow("int with blank") << QByteArray("GET") << "matches" << QByteArray("league_id=+4&token=TOKEN")
                                    << QByteArray() << 400;
    // Both values are valid on their own. The server refuses instead of picking the first or the
    // last.
    QTest::newRow("argument twice") << QByteArray("GET") << "matches"
                                    << QByteArray("league_id=4&league_id=5&token=TOKEN") << QByteArray() << 400;
    QTest::newRow("real with fraction as id")
        << QByteArray("POST") << "trivia_answers" << QByteArray("trivia_id=301.5&answer=a&token=TOKEN") << form << 400;
    QTest::newRow("list of ids") << QByteArray("GET") << "predictions" << QByteArray("match_ids=1,x&token=TOKEN")
                                 << QByteArray() << 400;
    QTest::newRow("since not a number") << QByteArray("GET") << "match_comments"
                                        << QByteArray("match_id=203&since=x&token=TOKEN") << QByteArray() << 400;
    // The part after "matches/" belongs to the path. If it is no number, no such resource exists,
    // hence 404 and not 400.
    QTest::newRow("match id not a number")
        << QByteArray("GET") << "matches/abc" << QByteArray("token=TOKEN") << QByteArray() << 404;
    QTest::newRow("unknown match") << QByteArray("GET") << "matches/9999" << QByteArray("token=TOKEN") << QByteArray()
                                   << 404;
    QTest::newRow("unknown operation") << QByteArray("GET") << "nothing/here" << QByteArray("token=TOKEN")
                                       << QByteArray() << 404;
    // The path is known, only not for POST; an unknown path gives 404.
    QTest::newRow("wrong method") << QByteArray("POST") << "members/profile" << QByteArray("token=TOKEN") << form
                                  << 405;
    // POSTQ is a mark of this table and not an HTTP method: the test then sends a POST with its
    // arguments in the query and an empty body. The token is not looked for there, so the answer
    // is 401.
    QTest::newRow("arguments of a POST in the query")
        << QByteArray("POSTQ") << "member_feedbacks" << QByteArray("token=TOKEN&subject=a&message=b") << form << 401;
}

void TestDevServer::malformedRequestsAreRefused()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);
    // Done in the test, after init(). Rows without the placeholder are left as they are.
    data.replace("TOKEN", m_token.toLatin1());
    Answer a;
    if (method == "GET") {
        QUrl url = m_server->apiBase().resolved(QUrl(path));
        // The text goes in as written. encode() would repair the very mistakes that these rows are
        // about.
        url.setQuery(QString::fromLatin1(data), QUrl::StrictMode);
        a = wait(m_nam.get(QNetworkRequest(url)), 5000);
    } else if (method == "POSTQ") {
        QUrl url = m_server->apiBase().resolved(QUrl(path));
        url.setQuery(QString::fromLatin1(data), QUrl::StrictMode);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        // The empty body makes sure that the query is the only place where the arguments could be
        // found.
        a = wait(m_nam.post(request, QByteArray()), 5000);
    } else {
        a = postRaw(path, data, contentType);
    }
    QCOMPARE(a.status, status);
    const QJsonObject o = a.object();
    // The body repeats the status as text, so a client that only reads bodies sees it as well.
    QCOMPARE(o[QStringLiteral("code")].toString(), QString::number(status));
    QVERIFY(!o[QStringLiteral("message")].toString().isEmpty());
    // Counts for the rows that send feedback: a refused one must not have been stored.
    QCOMPARE(m_server->feedbackCount(), 0);
    // The server is still there.
    QCOMPARE(get(QStringLiteral("mobile_parameters")).status, 200);
}

void TestDevServer::plusInFormValueIsABlankAndEncodedPlusIsPlus()
{
    // Written by hand, because encode() turns a blank into %20 and never sends a bare plus. Here
    // "+" must arrive as a blank, %2B as a plus, and %C3%A9 as one character made of two bytes of
    // UTF-8.
    const QByteArray body
        = "token=" + m_token.toLatin1() + "&first_name=Anne+Marie&last_name=Smith%2BJones&location=R%C3%A9union";
    const Answer a = postRaw(QStringLiteral("members/update_profile"), body, "application/x-www-form-urlencoded");
    QCOMPARE(a.object()[QStringLiteral("code")].toString(), QStringLiteral("0"));
    const QJsonObject member = get(QStringLiteral("members/profile"), withToken({})).object();
    QCOMPARE(member[QStringLiteral("first_name")].toString(), QStringLiteral("Anne Marie"));
    QCOMPARE(member[QStringLiteral("last_name")].toString(), QStringLiteral("Smith+Jones"));
    QCOMPARE(member[QStringLiteral("location")].toString(), QStringLiteral("R\u00e9union"));
    // Same in a query.
    QUrl url = m_server->apiBase().resolved(QUrl(QStringLiteral("predictions")));
    // The comma is sent as %2C. It has to be decoded before the list is split, otherwise "206,201"
    // would not be read as two ids.
    url.setQuery(QStringLiteral("match_ids=206%2C201&token=") + m_token, QUrl::StrictMode);
    QCOMPARE(wait(m_nam.get(QNetworkRequest(url)), 5000).array().size(), 2);
}

// ---------------------------------------------------------------------------
// Hooks

void TestDevServer::hookDelay()
{
    // Hooks are keyed by method and path, separated by a blank.
    m_server->setDelay(QStringLiteral("GET members/profile"), 400);
    QElapsedTimer timer;
    timer.start();
    const Answer slow = get(QStringLiteral("members/profile"), withToken({}));
    QCOMPARE(slow.status, 200);
    // Ten milliseconds less than the delay are accepted, since timers may fire a little early.
    QVERIFY2(timer.elapsed() >= 390, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(slow.object()[QStringLiteral("id")].toInt(), 1);
    // Only that route waits: a second request overtakes a delayed one.
    QNetworkReply *delayed = m_nam.get(
        QNetworkRequest(QUrl(m_server->apiBase().toString() + QStringLiteral("members/profile?token=") + m_token)));
    const Answer quick = get(QStringLiteral("multipliers"), withToken({}));
    QCOMPARE(quick.status, 200);
    // Finished already, it would mean that the delay did not hold it back, or that the quick
    // request had been waiting behind it.
    QVERIFY(!delayed->isFinished());
    // wait() takes over the reply and deletes it.
    QCOMPARE(wait(delayed, 5000).status, 200);
}

void TestDevServer::hookForcedStatusAndBody()
{
    m_server->setForcedStatus(QStringLiteral("GET multipliers"), 503);
    // The key holds the placeholder of the route and not an id, so it applies to each single
    // match.
    m_server->setForcedBody(QStringLiteral("GET matches/{match_id}"), "this is not JSON", 200);
    // The code is a number here, while real answers have a text. The body must reach the client
    // unaltered, so that odd answers can be played to it.
    m_server->setForcedBody(QStringLiteral("POST predictions"), "{\"code\":0,\"message\":\"number zero\"}");
    Answer a = get(QStringLiteral("multipliers"), withToken({}));
    QCOMPARE(a.status, 503);
    a = get(QStringLiteral("matches/203"), withToken({}));
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body, QByteArray("this is not JSON"));
    const int net = m_server->memberPointsNet();
    a = post(QStringLiteral("predictions"), predictionForm(DevServer::kOpenFreeMatchId, 1, 1, 50, {}));
    QCOMPARE(a.body, QByteArray("{\"code\":0,\"message\":\"number zero\"}"));
    QCOMPARE(m_server->memberPointsNet(), net); // a forced answer changes no state
    QCOMPARE(get(QStringLiteral("members/profile"), withToken({})).status, 200);

    m_server->setForcedStatus(QStringLiteral("GET matches/204"), 410); // one concrete path
    // For 204 both hooks would fit, the one for the route and the one for this path. The more
    // exact one wins; the other matches keep the forced body.
    QCOMPARE(get(QStringLiteral("matches/204"), withToken({})).status, 410);
    QCOMPARE(get(QStringLiteral("matches/203"), withToken({})).body, QByteArray("this is not JSON"));

    m_server->setForcedStatus(QStringLiteral("*"), 500);
    // The star covers the routes that have no hook of their own, and this one has none.
    QCOMPARE(get(QStringLiteral("members/profile"), withToken({})).status, 500);
    QCOMPARE(get(QStringLiteral("matches/203"), withToken({})).body,
        QByteArray("this is not JSON")); // the route's own hook wins
}

void TestDevServer::hookNoAnswerHoldsUntilReset()
{
    m_server->setNoAnswer(QStringLiteral("GET matches/{match_id}"));
    // Requested directly, because wait() would abort and delete the reply after its timeout, and
    // the request would no longer be held.
    QNetworkReply *held = m_nam.get(
        QNetworkRequest(QUrl(m_server->apiBase().toString() + QStringLiteral("matches/203?token=") + m_token)));
    QSignalSpy finished(held, &QNetworkReply::finished);
    // Nothing may come for 600 ms: neither an answer nor a closed connection.
    QVERIFY(!finished.wait(600));
    QCOMPARE(m_server->heldRequestCount(), 1);
    QCOMPARE(get(QStringLiteral("members/profile"), withToken({})).status, 200); // others still answer
    // From here on new requests to the route are answered, which matters for one sent again after
    // the reset.
    m_server->setNoAnswer(QStringLiteral("GET matches/{match_id}"), false);
    QVERIFY(!finished.wait(300)); // switching off does not release what is held
    m_server->reset();
    // The signal may already have come, in which case waiting for another one would fail.
    QVERIFY(finished.count() == 1 || finished.wait(5000));
    // The connection is cut; QNetworkAccessManager may send a GET again, which is then answered.
    if (held->error() == QNetworkReply::NoError)
        QCOMPARE(held->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    held->deleteLater();
    QCOMPARE(m_server->heldRequestCount(), 0);
    m_token = m_server->issueTokenForTests();
    // After the reset the route answers as usual, so the hook left nothing behind.
    QCOMPARE(get(QStringLiteral("matches/203"), withToken({})).status, 200);
}

// Three requests held: the one in the middle is answered first, with its own
// forced body, then the others.
void TestDevServer::heldRequestsAnsweredOneAtATime()
{
    const QString route = QStringLiteral("GET matches/{match_id}");
    m_server->setNoAnswer(route);
    QList<QNetworkReply *> replies;
    // Waits after each request until the server holds it. Sent all at once, they could arrive in
    // any order, and the positions used below would not be certain: 201 is at 0, 202 at 1 and 203
    // at 2.
    for (int id : { 201, 202, 203 }) {
        replies.append(m_nam.get(QNetworkRequest(
            QUrl(m_server->apiBase().toString() + QStringLiteral("matches/%1?token=").arg(id) + m_token))));
        QTRY_COMPARE(m_server->heldRequestCount(), int(replies.size()));
    }
    // Positions run from 0 to 2, so 3 names nothing; the result is empty and nothing is released.
    QCOMPARE(m_server->releaseHeldAt(3), QString());
    // Set only after the requests came in: what is answered is decided at the moment of release,
    // not on arrival.
    m_server->setForcedBody(route, R"({"id":1})");
    // Position 1 is the request for 202. The result names the route of the released request.
    QCOMPARE(m_server->releaseHeldAt(1), route);
    QTRY_VERIFY(replies.at(1)->isFinished());
    QCOMPARE(replies.at(1)->readAll(), QByteArray(R"({"id":1})"));
    // The other two must stay held, each release concerning one request only.
    QVERIFY(!replies.at(0)->isFinished() && !replies.at(2)->isFinished());
    QCOMPARE(m_server->heldRequestCount(), 2);
    m_server->setForcedBody(route, R"({"id":2})");
    // Position 1 again, but now it is 203: the list has closed up after 202 left it.
    QCOMPARE(m_server->releaseHeldAt(1), route);
    QTRY_VERIFY(replies.at(2)->isFinished());
    QCOMPARE(replies.at(2)->readAll(), QByteArray(R"({"id":2})"));
    // Releases whatever is still held and returns how many that were, here the one for 201.
    QCOMPARE(m_server->releaseHeld(), 1);
    QTRY_VERIFY(replies.at(0)->isFinished());
    QCOMPARE(m_server->heldRequestCount(), 0);
    // All three have finished by now, so they can be deleted directly.
    qDeleteAll(replies);
}

void TestDevServer::answerAfterTheClientLeftIsDropped()
{
    // Long enough to abort the request while its answer is still waiting.
    m_server->setDelay(QStringLiteral("GET members/profile"), 250);
    for (int i = 0; i < 3; ++i) {
        QNetworkReply *reply = m_nam.get(
            QNetworkRequest(QUrl(m_server->apiBase().toString() + QStringLiteral("members/profile?token=") + m_token)));
        // The abort has to come after the request has reached the server, otherwise there would be
        // no answer left to drop. The log shows when that is the case.
        QTRY_COMPARE(m_server->requestsFor(QStringLiteral("GET members/profile")).size(), i + 1);
        reply->abort();
        reply->deleteLater();
    }
    // The delayed answers come due after their connections are gone.
    QTRY_COMPARE(m_server->delayedRequestCount(), 0);
    // The point of the test: the server has survived the late answers and goes on serving.
    QCOMPARE(get(QStringLiteral("multipliers"), withToken({})).status, 200);
    QCOMPARE(m_server->requestsFor(QStringLiteral("GET members/profile")).size(), 3);
}

void TestDevServer::requestLogRecordsDecodedArguments()
{
    // Connected before the first request, so that each signal is counted.
    QSignalSpy logged(m_server, &DevServer::requestLogged);
    get(QStringLiteral("matches"),
        withToken({ { QStringLiteral("league_id"), QStringLiteral("4") },
            { QStringLiteral("gameweek_number"), QStringLiteral("-1") } }));
    post(QStringLiteral("predictions"), predictionForm(DevServer::kOpenFreeMatchId, 3, 2, 7, { { 6, 5, 1 } }));
    get(QStringLiteral("matches/57"), withToken({}));
    QCOMPARE(logged.count(), 3);
    const QList<devserver::LoggedRequest> log = m_server->requestLog();
    // Only these three requests are in the log, which relies on the reset in init() having emptied
    // it.
    QCOMPARE(log.size(), 3);
    QCOMPARE(log[0].method, QByteArray("GET"));
    QCOMPARE(log[0].path, QStringLiteral("matches"));
    // The route is the method and the pattern of the path. For this one path and pattern are the
    // same; for matches/57 further down they differ.
    QCOMPARE(log[0].route, QStringLiteral("GET matches"));
    QCOMPARE(log[0].queryValue(QStringLiteral("gameweek_number")), QStringLiteral("-1"));
    QCOMPARE(log[0].queryValue(QStringLiteral("token")), m_token);
    QCOMPARE(log[1].route, QStringLiteral("POST predictions"));
    QCOMPARE(log[1].contentType, QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(log[1].formValue(QStringLiteral("event_predictions[0][event_prediction_type_id]")), QStringLiteral("6"));
    QCOMPARE(log[1].formValue(QStringLiteral("wager")), QStringLiteral("7"));
    // The body is kept as received, with its brackets still encoded, whereas formValue() gives
    // names and values decoded.
    QVERIFY(log[1].body.contains("event_predictions%5B0%5D%5Bcount%5D=5"));
    // The token of a POST was sent in the form and must not turn up as part of the query.
    QVERIFY(!log[1].hasQuery(QStringLiteral("token")));
    QCOMPARE(log[2].path, QStringLiteral("matches/57"));
    QCOMPARE(log[2].route, QStringLiteral("GET matches/{match_id}"));
    // Looks requests up by route and not by path, so it would find a request for any match id.
    QCOMPARE(m_server->requestsFor(QStringLiteral("GET matches/{match_id}")).size(), 1);
    m_server->clearLog();
    QVERIFY(m_server->requestLog().isEmpty());
}

void TestDevServer::resetRestoresFixtures()
{
    // The value right after init(), and so that of the fixtures.
    const int net = m_server->memberPointsNet();
    QCOMPARE(
        post(QStringLiteral("products/redeem"), withToken({ { QStringLiteral("product_id"), QStringLiteral("1") } }))
            .object()[QStringLiteral("code")]
            .toString(),
        QStringLiteral("0"));
    // Together with the order before and the hook after it, this changes three kinds of state:
    // stars and stock, a match, and the hooks. The reset has to undo each.
    QVERIFY(m_server->setMatchState(DevServer::kOpenMatchId, QStringLiteral("in-progress")));
    m_server->setForcedStatus(QStringLiteral("GET members/profile"), 500);
    m_server->reset();
    QCOMPARE(m_server->memberPointsNet(), net);
    QCOMPARE(m_server->matchState(DevServer::kOpenMatchId), QStringLiteral("open"));
    QCOMPARE(get(QStringLiteral("members/profile"), withToken({})).status, 200); // hooks gone, session kept
    QCOMPARE(get(QStringLiteral("products"), withToken({ { QStringLiteral("product_category"), QStringLiteral("0") } }))
                 .array()
                 .first()[QStringLiteral("quantity_in_stock")]
                 .toInt(),
        25);
    // Ending sessions is a step of its own, since a reset leaves them valid.
    m_server->revokeTokens();
    QCOMPARE(get(QStringLiteral("members/profile"), withToken({})).status, 401);
}

void TestDevServer::httpTestHooksKeepSecretsOut()
{
    // The base URL without api/v1/, ending in a slash so that a path can be appended.
    const QString origin = m_server->baseUrl().toString();
    // The hooks are called without a token.
    auto hook = [&](const QString &pathAndQuery) {
        return wait(m_nam.get(QNetworkRequest(QUrl(origin + pathAndQuery))), 5000);
    };
    // Changes go by POST with a JSON type, reading the log goes by GET.
    auto change = [&](const QString &pathAndQuery) {
        QNetworkRequest request(QUrl(origin + pathAndQuery));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return wait(m_nam.post(request, QByteArray("{}")), 5000);
    };
    // The route contains a blank, sent as %20.
    QCOMPARE(change(QStringLiteral("__test/status?route=GET%20multipliers&status=502")).status, 200);
    QCOMPARE(get(QStringLiteral("multipliers"), withToken({})).status, 502);
    // Brings the access token into a form, so that the log has both secrets to hide: this one, and
    // the session token in the query of the request before.
    post(QStringLiteral("members/login"),
        { { QStringLiteral("email"), m_server->devEmail() },
            { QStringLiteral("fbToken"), m_server->devAccessToken() } });
    const Answer log = hook(QStringLiteral("__test/log"));
    QCOMPARE(log.status, 200);
    // The request for the multipliers and the login. The calls to __test/ are not logged
    // themselves, otherwise the one above would count as well.
    QCOMPARE(log.array().size(), 2);
    QVERIFY(!log.body.contains(m_token.toLatin1()));
    QVERIFY(!log.body.contains(m_server->devAccessToken().toLatin1()));
    // The e-mail stays readable, which shows that the secrets alone are masked and not the whole
    // form.
    QVERIFY(log.body.contains("fan@kestrana.local"));
    QCOMPARE(change(QStringLiteral("__test/reset")).status, 200);
    // The session token from before the reset still works, and the forced 502 is gone.
    QCOMPARE(get(QStringLiteral("multipliers"), withToken({})).status, 200);
    QCOMPARE(hook(QStringLiteral("__test/nothing")).status, 404);
    QCOMPARE(change(QStringLiteral("__test/nothing")).status, 404);
}

void TestDevServer::missingFixturesGiveAClearError()
{
    // Has to be announced before the server is created, which is when the warning comes. If it
    // does not come, Qt Test fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("fixtures not loaded")));
    // A server of its own, so the shared one keeps its fixtures. It ends with the test and closes
    // its port then.
    DevServer broken(nullptr, QStringLiteral("/nonexistent/devserver-data"));
    QVERIFY(!broken.isLoaded());
    QVERIFY(!broken.loadError().isEmpty());
    // Even without fixtures it listens, so a client gets an answer that names the trouble instead
    // of a refused connection.
    QVERIFY(broken.listen(0));
    const Answer a
        = wait(m_nam.get(QNetworkRequest(broken.apiBase().resolved(QUrl(QStringLiteral("mobile_parameters"))))), 5000);
    // This operation needs no token, so the 500 cannot be mixed up with a missing session.
    QCOMPARE(a.status, 500);
    QVERIFY(!a.object()[QStringLiteral("message")].toString().isEmpty());
}

// ---------------------------------------------------------------------------
// Parsers

void TestDevServer::formParser_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("pairs"); // name=value joined by "|"
    QTest::newRow("empty") << QByteArray("") << true << "";
    QTest::newRow("two fields") << QByteArray("a=1&b=2") << true << "a=1|b=2";
    QTest::newRow("plus is blank, %2B is plus") << QByteArray("n=a+b%2Bc") << true << "n=a b+c";
    // Separators at the start, at the end or doubled leave empty segments, which are no fields.
    // "b=" in contrast is a field with an empty value.
    QTest::newRow("empty segments skipped") << QByteArray("&a=1&&b=&") << true << "a=1|b=";
    QTest::newRow("no equals sign") << QByteArray("flag") << true << "flag=";
    // Only the first equals sign separates; the others belong to the value.
    QTest::newRow("equals in value") << QByteArray("q=a=b") << true << "q=a=b";
    QTest::newRow("encoded brackets") << QByteArray("event_predictions%5B0%5D%5Bcount%5D=3") << true
                                      << "event_predictions[0][count]=3";
    QTest::newRow("UTF-8") << QByteArray("city=S%C3%A3o+Paulo") << true << QString::fromUtf8("city=S\u00e3o Paulo");
    QTest::newRow("escape at end") << QByteArray("a=%") << false << "";
    QTest::newRow("one hex digit") << QByteArray("a=%4") << false << "";
    QTest::newRow("not hex") << QByteArray("a=%g0") << false << "";
    // C3 opens a character of two bytes, and the second one is missing.
    QTest::newRow("broken UTF-8") << QByteArray("a=%c3") << false << "";
    // A field without a value is allowed, one without a name is not.
    QTest::newRow("empty name") << QByteArray("=1") << false << "";
    // One field more than the limit. The "&" at the end of the last copy adds only an empty
    // segment, which does not count.
    QTest::newRow("too many fields") << QByteArray("a=1&").repeated(devserver::kMaxFormFields + 1) << false << "";
}

void TestDevServer::formParser()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, ok);
    QFETCH(QString, pairs);
    QString error;
    const auto parsed = devserver::parseForm(input, &error);
    // The result converts to bool: true when the input could be read, also for an empty form,
    // which is a valid list without fields.
    QCOMPARE(bool(parsed), ok);
    if (!ok) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QStringList joined;
    // The fields are joined in the order of the result, so the comparison also fixes that they
    // come in the order of the input.
    for (const auto &[n, v] : *parsed)
        joined.append(n + u'=' + v);
    QCOMPARE(joined.join(u'|'), pairs);
}

void TestDevServer::eventPredictionParser_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("triples"); // type:count:wager joined by "|", in index order
    // Fields with other names are passed over, and a form without any event is valid and gives an
    // empty list.
    QTest::newRow("none") << QByteArray("token=x&wager=1") << true << "";
    // The fields of both events are mixed and index 1 comes first. The result must be sorted by
    // index, each value with its own event.
    QTest::newRow("out of order fields and indices")
        << QByteArray("event_predictions[1][wager]=3&event_predictions[0][count]=9&event_predictions[1][count]=46"
                      "&event_predictions[0][event_prediction_type_id]=1&event_predictions[0][wager]=2"
                      "&event_predictions[1][event_prediction_type_id]=12")
        << true << "1:9:2|12:46:3";
    // The parser only reads numbers. That a stake must not be negative is decided later, which is
    // why the HTTP test gets code 1 and not 400 for it.
    QTest::newRow("negative values are numbers") << QByteArray(
        "event_predictions[0][event_prediction_type_id]=1&event_predictions[0][count]=-1&event_predictions[0][wager]=0")
                                                 << true << "1:-1:0";
    // Complete in itself, but the indices have to start at 0.
    QTest::newRow("missing index 0") << QByteArray(
        "event_predictions[1][event_prediction_type_id]=1&event_predictions[1][count]=1&event_predictions[1][wager]=1")
                                     << false << "";
    QTest::newRow("index too large") << QByteArray("event_predictions[64][count]=1") << false << "";
    QTest::newRow("negative index") << QByteArray("event_predictions[-1][count]=1") << false << "";
    QTest::newRow("no closing bracket") << QByteArray("event_predictions[0][count=1") << false << "";
    QTest::newRow("trailing text") << QByteArray("event_predictions[0][count]x=1") << false << "";
    QTest::newRow("empty field") << QByteArray("event_predictions[0][]=1") << false << "";
    QTest::newRow("bare prefix") << QByteArray("event_predictions=1") << false << "";
    // The count does not fit into an int, so the whole list is refused.
    QTest::newRow("value beyond 32 bits") << QByteArray(
        "event_predictions[0][event_prediction_type_id]=1&event_predictions[0][count]=99999999999&event_predictions[0]["
        "wager]=1") << false << "";
}

void TestDevServer::eventPredictionParser()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, ok);
    QFETCH(QString, triples);
    // The rows are written as form text and go through parseForm() first, as the event parser
    // works on decoded pairs. Each of them has to be a valid form, which the check below makes
    // sure of.
    const auto fields = devserver::parseForm(input);
    QVERIFY(fields);
    QString error;
    const auto parsed = devserver::parseEventPredictions(*fields, &error);
    QCOMPARE(bool(parsed), ok);
    // A refusal must come with an error text, as in formParser().
    if (!ok) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QStringList joined;
    for (const auto &e : *parsed)
        joined.append(QStringLiteral("%1:%2:%3").arg(e.eventPredictionTypeId).arg(e.count).arg(e.wager));
    QCOMPARE(joined.join(u'|'), triples);
}

#include "tst_devserver.moc"
// Starts the tests with a QCoreApplication: there is an event loop for the network, but no display
// is needed.
QTEST_GUILESS_MAIN(TestDevServer)
