#pragma once

#include "FormParser.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace devserver {

class Args;

struct ApiReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
};

// The league's world and the development member, loaded from the fixture files and
// changed in memory by the operations. It knows nothing of HTTP: it takes a route,
// its path parameters and the decoded arguments and gives the answer.
class DevState
{
public:
    struct Member
    {
        int id = 0;
        int userId = 0;
        QString firstName, lastName, location, avatarThumb;
        std::optional<QString> timeZone;
        int points = 0;
        int pointsNet = 0;
        int favoriteTeamId = 0;
        QMap<QString, int> preferences;
    };
    struct Match
    {
        int id = 0;
        int leagueId = 0;
        int homeTeamId = 0;
        int visitingTeamId = 0;
        QDateTime kickoff;
        QString state;
        int homeScore = 0;
        int visitingScore = 0;
        int gameweekNumber = 0;
        QString gameweekState;
        QMap<int, int> facts; // event-prediction kind -> what happened
    };
    struct Award
    {
        int pointType = 0;
        int points = 0;
    };
    struct Prediction
    {
        int id = 0;
        int matchId = 0;
        int home = 0;
        int visiting = 0;
        int wager = 0;
        int isProcessed = 0;
        int pointsObtained = 0;
        QList<Award> awards;
        QMap<int, int> counts; // the five count kinds 1..5 of the per-kind update
    };
    struct EventPrediction
    {
        int id = 0;
        int matchId = 0;
        int typeId = 0;
        int count = 0;
        int wager = 0;
        int isProcessed = 0;
        int pointsObtained = 0;
        QList<Award> awards;
    };
    struct TriviaAnswer
    {
        int triviaId = 0;
        QString answer;
        int isProcessed = 0;
        int pointsObtained = 0;
        QList<Award> awards;
    };
    struct MatchEvent
    {
        int id = 0;
        int matchId = 0;
        int minute = 0;
        int kind = 0;
        int teamId = 0;
        int playerId = 0;
        int targetId = 0;
        int objectId = 0;
        QString comments;
    };
    struct Comment
    {
        int id = 0;
        int matchId = 0;
        int memberId = 0;
        QString name, comment;
        QDateTime createdAt;
    };
    struct DeviceToken
    {
        int type = 0;
        QString token;
    };
    struct Feedback
    {
        QString subject, message;
    };

    explicit DevState(const QString &dataDir);

    // Reads every fixture again and starts the clock of relative kick-offs at now.
    // Issued API tokens survive (they are sessions, not fixture data).
    bool load(QString *error = nullptr);
    QString dataDir() const { return m_dataDir; }
    QString loadError() const { return m_loadError; }

    // The origin that picture addresses point at, e.g. "http://127.0.0.1:3000".
    void setBase(const QString &base) { m_base = base; }

    // Operation table: one entry per "<METHOD> <template>".
    struct Route
    {
        QByteArray method;
        QString templ;
        bool needsToken = true;
        ApiReply (DevState::*handler)(const Args &) = nullptr;
    };
    static const QList<Route> &routes();

    // Finds the route of a decoded relative path ("matches/57"); fills the path
    // parameters. *methodMismatch is set when the path exists under another method.
    static const Route *findRoute(
        const QByteArray &method, const QStringList &segments, QHash<QString, QString> *params, bool *methodMismatch);

    ApiReply handle(const Route &route, const QHash<QString, QString> &pathParams, const FormFields &args);

    // Sessions
    QString devEmail() const { return m_devEmail; }
    QString devAccessToken() const { return m_devAccessToken; }
    void setDevAccount(const QString &email, const QString &accessToken);
    QString issueToken();
    void revokeTokens() { m_tokens.clear(); }
    bool isValidToken(const QString &token) const { return m_tokens.contains(token); }

    // Inspection and steering for tests
    const Member &member() const { return m_member; }
    void setMemberPoints(int points, int pointsNet);
    bool setMatchState(int matchId, const QString &state);
    bool setMatchScore(int matchId, int home, int visiting);
    bool setMatchKickoff(int matchId, const QDateTime &kickoff);
    void generateMatches(int leagueId, int firstId, int count, int goalsPerAnswer = 0);
    // The goals of one match-list answer of the generated league.
    void scoreGeneratedGoals();
    std::optional<Match> match(int matchId) const;
    int pushMatchEvent(
        int matchId, int kind, const QString &comments, int minute, int teamId = 0, int playerId = 0, int targetId = 0);
    int addComment(int matchId, const QString &name, const QString &comment);
    // The live match's hooks: a question put during play, a scorer of a goal.
    void addTrivium(const QJsonObject &trivium);
    void addScorer(int matchId, bool home, const QString &name, const QString &minute);
    QList<DeviceToken> deviceTokens() const { return m_deviceTokens; }
    QList<Feedback> feedbacks() const { return m_feedbacks; }
    QSet<QString> creditedTransactions() const { return m_creditedTransactions; }
    QDateTime startedAt() const { return m_startedAt; }

    QString timestamp(const QDateTime &moment) const;

    // What a member chose and holds (profile, time zone, favourite team, stars,
    // preferences), kept between runs of the program; fixtures give the rest.
    QJsonObject savedMember() const;
    void restoreMember(const QJsonObject &saved);

private:
    friend class Args;

    // Operations
    ApiReply createPrediction(const Args &a);
    ApiReply createTriviaAnswer(const Args &a);
    ApiReply getEventPredictions(const Args &a);
    ApiReply getEventPredictionTypes(const Args &a);
    ApiReply getLeagues(const Args &a);
    ApiReply getMatches(const Args &a);
    ApiReply getMatchEvents(const Args &a);
    ApiReply getMatchReports(const Args &a);
    ApiReply getMemberPreferences(const Args &a);
    ApiReply getPlayers(const Args &a);
    ApiReply getPredictions(const Args &a);
    ApiReply getProducts(const Args &a);
    ApiReply getProfile(const Args &a);
    ApiReply getTeam(const Args &a);
    ApiReply getTeams(const Args &a);
    ApiReply getTrivia(const Args &a);
    ApiReply login(const Args &a);
    ApiReply postFeedback(const Args &a);
    ApiReply redeemProduct(const Args &a);
    ApiReply registerDeviceToken(const Args &a);
    ApiReply updateFavoriteTeam(const Args &a);
    ApiReply updateMemberPreferences(const Args &a);
    ApiReply updatePredictionCount(const Args &a);
    ApiReply updateProfile(const Args &a);
    ApiReply verifyReceipt(const Args &a);
    ApiReply createEventPrediction(const Args &a);
    ApiReply getTimezones(const Args &a);
    ApiReply updateTimezone(const Args &a);
    ApiReply getTrivium(const Args &a);
    ApiReply getMatch(const Args &a);
    ApiReply getPredictionResults(const Args &a);
    ApiReply getMatchComments(const Args &a);
    ApiReply postMatchComment(const Args &a);
    ApiReply getMobileParameters(const Args &a);
    ApiReply vadMatchStats(const Args &a);
    ApiReply vadPreviousMatches(const Args &a);
    ApiReply vadPreviousMatchDetail(const Args &a);
    ApiReply vadMatchStatsDetail(const Args &a);
    ApiReply getMultipliers(const Args &a);

    // Answer shapes
    QJsonObject memberJson() const;
    QJsonObject matchJson(const Match &m) const;
    QJsonObject sideTeamJson(int teamId) const;
    QJsonObject teamJson(int teamId) const;
    QJsonObject playerJson(int playerId) const;
    QJsonObject predictionJson(const Prediction &p) const;
    QJsonObject eventPredictionJson(const EventPrediction &e) const;
    QJsonObject triviumJson(const QJsonObject &fixture) const;
    QJsonObject commentJson(const Comment &c) const;
    QJsonObject matchEventJson(const MatchEvent &e) const;
    QJsonObject sideJson(const QJsonObject &side) const;
    QJsonObject vadMatchJson(const QJsonObject &entry) const;
    QJsonObject statsOfMatch(int matchId) const;
    static QJsonArray awardsJson(const QList<Award> &awards);
    QString url(const QString &fixtureUrl) const;

    // Rules
    QString predictionClosedReason(const Match &m) const;
    int openStakeOf(int matchId) const;
    void settle(Match &m);
    QString newTransactionId();
    ApiReply response(const QString &code, const QString &message, const QString &transactionId = {}) const;
    ApiReply xmlResponse(const QString &code, const QString &message, const QString &transactionId = {}) const;
    static ApiReply json(const QJsonObject &object, int status = 200);
    static ApiReply json(const QJsonArray &array, int status = 200);
    Match *findMatch(int id);
    const Match *findMatch(int id) const;

    QString m_dataDir;
    QString m_loadError;
    QString m_base = QStringLiteral("http://127.0.0.1:3000");
    QString m_devEmail = QStringLiteral("fan@kestrana.local");
    QString m_devAccessToken = QStringLiteral("DEVFBTOKEN-kestrana-local");
    QTimeZone m_zone;
    QDateTime m_startedAt;

    QHash<QString, int> m_tokens;

    // Fixture data that the operations only read
    QMap<int, QJsonObject> m_teams;
    QList<int> m_teamOrder;
    QMap<int, QJsonObject> m_players;
    QJsonArray m_leagues;
    QMap<int, QString> m_eventTypeNames;
    QJsonArray m_eventPredictionTypes;
    QMap<int, QJsonObject> m_eventPredictionTypeById;
    QJsonObject m_multipliers;
    QMap<int, QJsonObject> m_trivia;
    QJsonArray m_reports;
    QJsonArray m_previousMatches;
    QJsonObject m_matchStats;
    QJsonObject m_mobileParameters;
    QJsonArray m_timezones;
    QMap<QString, int> m_pointPackages;

    // State
    Member m_member;
    QList<Match> m_matches;
    // The generated league playing on: goals per match-list answer, and the
    // place in m_matches of the last match that scored.
    int m_generatedGoalsPerAnswer = 0;
    int m_generatedLeagueId = 0;
    qsizetype m_lastScorer = -1;
    QMap<int, Prediction> m_predictions; // by match id
    QMap<int, QList<EventPrediction>> m_eventPredictions; // by match id
    QMap<int, TriviaAnswer> m_triviaAnswers; // by trivia id
    QList<MatchEvent> m_matchEvents;
    QList<Comment> m_comments;
    QList<QJsonObject> m_products;
    QList<DeviceToken> m_deviceTokens;
    QList<Feedback> m_feedbacks;
    QSet<QString> m_creditedTransactions;
    int m_nextId = 90000;
};

// The decoded arguments of one request, read by name and type. A missing or
// ill-typed argument throws ArgumentError, which becomes a 400 answer.
struct ArgumentError
{
    QString message;
};
struct NotFoundError
{
    QString message;
};

class Args
{
public:
    Args(const FormFields &fields, const QHash<QString, QString> &pathParams);

    bool has(const QString &name) const;
    QString text(const QString &name) const; // required, may be empty
    std::optional<QString> optText(const QString &name) const; // absent or empty -> nothing
    int integer(const QString &name) const;
    std::optional<int> optInteger(const QString &name) const;
    int wholeReal(const QString &name) const; // a real that must carry no fraction
    QString path(const QString &name) const;
    const FormFields &fields() const { return m_fields; }

private:
    const FormFields &m_fields;
    const QHash<QString, QString> &m_path;
};

} // namespace devserver
