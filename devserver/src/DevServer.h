#pragma once

#include "ConnectionGate.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

namespace devserver {

struct LoggedRequest
{
    QByteArray method;
    QString path; // path after /api/v1/, decoded; other paths in full ("/images/x.png")
    QByteArray rawPath;
    QByteArray rawQuery;
    QList<QPair<QString, QString>> query;
    QByteArray body;
    QList<QPair<QString, QString>> form;
    QByteArray contentType;
    QString route; // the matched "<METHOD> <template>", empty when none matched
    qint64 bodySize = 0; // of the body received; the log keeps its start only

    QString queryValue(const QString &name) const;
    QString formValue(const QString &name) const;
    bool hasQuery(const QString &name) const;
    bool hasForm(const QString &name) const;
};

class DevLiveMatch;
class DevState;
class PushStream;
class SocialGraph;

// The development server: the whole API under /api/v1/ on 127.0.0.1, answered from
// the fixtures in its data folder and in-memory state, with hooks for tests.
class DevServer : public QObject
{
    Q_OBJECT

public:
    explicit DevServer(
        QObject *parent = nullptr, const QString &dataDir = {}); // default: the compiled-in devserver/data
    ~DevServer() override;

    static QString defaultDataDir();
    // False when the fixtures could not be read (the reason is in loadError()); the
    // server then answers every operation with 500.
    bool isLoaded() const;
    QString loadError() const;

    bool listen(quint16 port = 0); // 127.0.0.1 only; 0 = any free port
    quint16 port() const;
    QString host() const; // "127.0.0.1:<port>"
    QUrl apiBase() const; // http://127.0.0.1:<port>/api/v1/
    QUrl baseUrl() const; // http://127.0.0.1:<port>/

    // The latest requests only, at most the limit (by default 1000) and the byte budget
    // (by default 32 MB); a body, and the form read from it, is kept to its first 4 KB.
    QList<LoggedRequest> requestLog() const;
    void clearLog();
    void setRequestLogLimit(int entries);
    void setRequestLogBudget(qint64 bytes);
    qint64 requestLogBytes() const { return m_logBytes; }
    static constexpr qsizetype kLoggedBodyLimit = 4 * 1024;
    // The /__test/ hooks over HTTP: off unless turned on (the test option, or a test in
    // process); even then a request with an Origin or a body that is not JSON is refused.
    void setTestHooksEnabled(bool on);
    bool testHooksEnabled() const { return m_testHooks; }
    // What one client may hold (body cap, timeouts, connections, answers queued); before listen().
    void setLimits(qint64 bodyLimit, int idleTimeoutMs);
    void setConnectionLimits(const ConnectionLimits &limits) { m_limits = limits; }
    const ConnectionLimits &connectionLimits() const { return m_limits; }
    // Connections open now (closed ones the HTTP layer has yet to drop not counted).
    int connectionCount() const;
    // Bytes received of request bodies not yet whole, and of answers written to the
    // connections that have not yet gone out to the system, all connections together.
    qint64 bodyBytesArriving() const;
    qint64 answerBytesQueued() const;
    // Requests of one route in the log, e.g. "GET members/profile".
    QList<LoggedRequest> requestsFor(const QString &route) const;

    // route = "<METHOD> <path template relative to /api/v1/>", e.g. "GET members/profile",
    // "GET matches/{match_id}", "POST predictions"; "*" applies to every route, and a
    // concrete path ("GET matches/57") to that path only.
    void setDelay(const QString &route, int ms);
    void setForcedStatus(const QString &route, int status);
    void setForcedBody(const QString &route, const QByteArray &body, int status = 200);
    void setNoAnswer(const QString &route, bool on = true);
    // Requests held by setNoAnswer, still waiting.
    int heldRequestCount() const;
    // Requests delayed by setDelay whose answer is not yet due.
    int delayedRequestCount() const { return m_delayed; }
    // Answers the held requests now, as if their routes had never been held; returns
    // how many were still waiting. Tests use it in place of a delay they would wait out.
    int releaseHeld();
    // Answers one held request now, the one at that position among those still
    // waiting (in the order they came), and returns its route ("GET match_events");
    // empty when there is none there. For answering requests out at once in any order.
    QString releaseHeldAt(int position);
    void reset(); // state and hooks back to the fixtures; held requests are cut off

    // Keeps the member's choices and stars in that file between runs: takes them
    // from it now (unless fresh, which starts from the fixtures) and writes them
    // after every change and every reset. Off unless asked for, so a test server
    // touches no file of the program's.
    void keepStateIn(const QString &path, bool fresh = false);
    QString stateFile() const { return m_stateFile; }
    // The file the program keeps its state in, under the data folder (git-ignored).
    static QString defaultStateFile(const QString &dataDir);

    QString devEmail() const;
    QString devAccessToken() const;
    void setDevAccount(const QString &email, const QString &accessToken);
    QString issueTokenForTests(); // logs the dev member in, returns an API token
    void revokeTokens();

    // Member and league state
    int memberPoints() const;
    int memberPointsNet() const;
    void setMemberPoints(int points, int pointsNet);
    QString memberTimeZone() const; // null while none is chosen
    int memberFavoriteTeamId() const;
    // The stored value of one notification preference; -1 for an unknown name.
    int memberPreference(const QString &name) const;
    bool setMatchState(int matchId, const QString &state); // "finished" settles the match's stakes
    bool setMatchScore(int matchId, int home, int visiting);
    bool setMatchKickoff(int matchId, const QDateTime &kickoff);
    // The league's matches become `count` made-up ones in one gameweek (ids from
    // kGeneratedMatchId), to look at the list at any size. With goalsPerAnswer,
    // the league plays on: before each match-list answer that many goals fall,
    // each in the next match under way in turn, so every refresh has real changes.
    void generateMatches(int count, int goalsPerAnswer = 0);
    QString matchState(int matchId) const;
    QDateTime matchKickoff(int matchId) const;
    int pushMatchEvent(int matchId, int kind, const QString &comments, int minute = 0, int teamId = 0, int playerId = 0,
        int targetId = 0);
    int addMatchComment(int matchId, const QString &name, const QString &comment);
    // The match that plays on its own (DevLiveMatch): its next event now, with its
    // push; 0 once it is over. startLivePlay plays one every intervalMs (0 stops).
    int playNextLiveEvent(bool withPush = true);
    void startLivePlay(int intervalMs);
    QList<QPair<int, QString>> registeredDeviceTokens() const;
    // The push service's stand-in (/__push/register, /__push/next?device_token=):
    // sends one push, in its JSON form, to every device on the stream.
    void pushPayload(const QByteArray &androidJson);
    PushStream &pushStream();
    int feedbackCount() const;
    // The social network's stand-in (POST /__social/fql, logged and hooked as the
    // route "POST __social/fql"): the development account's friends.
    const SocialGraph &socialGraph() const;
    // The Base64 text of a receipt that verifyReceipt accepts once.
    static QString makeReceipt(const QString &transactionId, const QString &productId, int quantity = 1);

    // Well-known fixture ids, so tests do not hard-code them twice.
    static constexpr int kLeagueId = 4;
    static constexpr int kFinishedMatchId = 201;
    static constexpr int kFinishingMatchId = 202;
    static constexpr int kInProgressMatchId = 203;
    static constexpr int kClosingMatchId = 205; // open, kick-off within five minutes
    static constexpr int kOpenMatchId = 206; // open, two hours ahead, with the member's stakes
    static constexpr int kOpenFreeMatchId = 207; // open, no prediction yet
    static constexpr int kPostponedMatchId = 208;
    static constexpr int kGeneratedMatchId = 100000;

signals:
    void requestLogged(const devserver::LoggedRequest &request);
    // An answer was written to its connection.
    void answerSent(const QString &route, int status);

private:
    class Backend;
    struct Pending;
    friend class Backend;

    void dispatch(std::shared_ptr<Pending> pending);
    void answer(const std::shared_ptr<Pending> &pending);
    void answerApi(const std::shared_ptr<Pending> &pending);
    void answerTestHook(const std::shared_ptr<Pending> &pending);
    void answerImage(const std::shared_ptr<Pending> &pending);
    void answerPush(const std::shared_ptr<Pending> &pending);
    void answerSocial(const std::shared_ptr<Pending> &pending);
    void send(
        const std::shared_ptr<Pending> &pending, int status, const QByteArray &body, const QByteArray &contentType);
    void sendJson(const std::shared_ptr<Pending> &pending, int status, const QString &code, const QString &message);

    struct Hook
    {
        int delayMs = 0;
        int forcedStatus = 0;
        bool hasForcedBody = false;
        QByteArray forcedBody;
        int forcedBodyStatus = 200;
        bool noAnswer = false;
    };
    Hook hookFor(const LoggedRequest &request) const;

    std::unique_ptr<Backend> m_backend;
    std::unique_ptr<DevState> m_state;
    QString m_stateFile;
    void saveState() const;
    void trimLog();

    QList<LoggedRequest> m_log;
    int m_logLimit = 1000;
    qint64 m_logBudget = 32 * 1024 * 1024;
    qint64 m_logBytes = 0;
    bool m_testHooks = false;
    ConnectionLimits m_limits;
    QPointer<GatedTcpServer> m_tcp;
    QHash<QString, Hook> m_hooks;
    QList<std::shared_ptr<Pending>> m_held;
    int m_delayed = 0;
    quint16 m_port = 0;
    std::unique_ptr<PushStream> m_push;
    std::unique_ptr<SocialGraph> m_social;
    std::unique_ptr<DevLiveMatch> m_live;
    quint64 m_generation = 0; // bumped by reset(): delayed answers of before are dropped
};

} // namespace devserver

Q_DECLARE_METATYPE(devserver::LoggedRequest)
