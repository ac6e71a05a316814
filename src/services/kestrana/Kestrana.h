#pragma once

#include "Call.h"
#include "Operation.h"
#include "ValueObjectDecoder.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class EventPrediction;
class QNetworkAccessManager;
class QNetworkReply;

namespace services {

// The client's gateway to the server API: one method per server operation, each
// sending one request at once and returning the handle that later delivers the
// decoded answer (see Call).
//
// How requests are built (RequestBuilder): GET arguments form the query, POST
// arguments a form body, both in the order of the method's parameters, every
// name and value percent-encoded; absent arguments (a null QString) are left out;
// a real with no fraction goes without decimal point; a path parameter is one
// path segment. The object argument of createEventPrediction travels as the
// form field eventPredictions holding its compact JSON text.
//
// What completes a call:
// - a 2xx answer that decodes into the operation's answer type is a result; a
//   refusal (a code other than "0") is a result too, for the caller to read;
// - a status outside 2xx, a transport error, no answer within the transfer
//   timeout or the overall call deadline, an answer beyond the size limit, and a
//   2xx body that does not decode (not JSON/XML, a top level of the wrong shape,
//   or more records and values than the value limit) are faults;
// - no redirect is followed: a 3xx answer is a fault like any other status;
// - an XML answer must be a <response> without a DTD and with texts of bounded
//   length; no cookie is sent or kept;
// - registerDeviceToken and updateMemberPreferences read their XML answer into a
//   Response; createEventPrediction and submitPrediction decode nothing: their
//   result is the parsed JSON as a QVariant (map or list); any other body is a
//   fault.
// - Over a base URL that is not https, outside the local development mode,
//   nothing is sent: the call fails with Fault::Refused.
// Fault messages never contain the URL, the query or a token.
//
// The base URL ("https://host/api/v1/") and the local development mode are given
// at construction and kept. Certificate checks are never relaxed.
class Kestrana : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultTransferTimeout = 30000; // ms
    static constexpr int defaultCallDeadline = 30000; // ms
    static constexpr qint64 defaultAnswerSizeLimit = 16 * 1024 * 1024; // bytes
    static constexpr qsizetype xmlTextLimit = 64 * 1024; // characters of one XML text
    static constexpr qsizetype defaultAnswerValueLimit = ValueObjectDecoder::defaultValueLimit;

    Kestrana(const QString &baseUrl, bool localMode, QObject *parent = nullptr);
    ~Kestrana() override;

    QString baseUrl() const { return QString::fromLatin1(m_baseUrl); }
    // Plain http is sent only in the local development mode.
    bool localMode() const { return m_localMode; }

    // The table of every operation, in the order the server interface lists them.
    static const QList<Operation> &operations();
    const Operation *operation(const QString &name) const;

    // Not owned. By default one manager shared by every instance on the thread.
    void setNetworkAccessManager(QNetworkAccessManager *manager);
    QNetworkAccessManager *networkAccessManager() const;

    // How long a call may go without receiving anything before it fails (ms, > 0).
    void setTransferTimeout(int milliseconds);
    int transferTimeout() const { return m_transferTimeout; }
    // The timeout new instances start with.
    static void setDefaultTransferTimeoutForNewInstances(int milliseconds);
    // How long a call may take in all, however its answer trickles in (ms, > 0).
    void setCallDeadline(int milliseconds);
    int callDeadline() const { return m_callDeadline; }
    // The largest answer body accepted; a longer one is refused as it arrives (bytes, > 0).
    void setAnswerSizeLimit(qint64 bytes);
    qint64 answerSizeLimit() const { return m_answerSizeLimit; }
    // How many records, lists and free-form values one answer may become; an answer
    // that holds more is a fault (> 0).
    void setAnswerValueLimit(qsizetype values);
    qsizetype answerValueLimit() const { return m_answerValueLimit; }

    // The generic entry: an operation by name with its arguments in table order
    // (int, double, QString or a free-form QVariant; an invalid QVariant or a null
    // QString is absent).
    CallRef call(const QString &operation, const QVariantList &arguments);

    // Answer types are given after each method.
    CallRef createPrediction(double match_id, double home_team_score, double visiting_team_score,
        const QString &token); // Response
    CallRef createTriviaAnswer(double trivia_id, const QString &answer, const QString &token); // Response
    CallRef getEventPredictions(const QString &token, const QString &match_id); // list of EventPrediction
    CallRef getEventPredictionTypes(const QString &token); // list of EventPredictionType
    CallRef getLeagues(const QString &token); // list of League
    CallRef getMatches(int league_id, const QString &token, int gameweek_number); // list of Match
    CallRef getMatchEvents(const QString &token, int match_id); // list of MatchEvent
    CallRef getMatchReports(const QString &token, int league_id, const QString &before,
        const QString &after); // list of MatchReport
    CallRef getMemberPreferences(const QString &token); // MemberPreference
    CallRef getPlayers(const QString &token, int team_id); // list of Player
    CallRef getPrediction(int match_id, const QString &token); // list of Prediction
    CallRef getPredictions(const QString &token, const QString &match_ids); // list of Prediction
    CallRef getProducts(const QString &token, int product_category); // list of Product
    CallRef getProfile(const QString &token); // Member
    CallRef getTeam(const QString &teamId); // Team
    CallRef getTeams(int league_id, const QString &token); // list of Team
    CallRef getTrivia(int match_id, const QString &token, int league_id); // list of Trivium
    CallRef login(const QString &email, const QString &fbToken); // LoginResult
    CallRef postFeedback(const QString &token, const QString &subject, const QString &message); // Response
    CallRef redeemProduct(const QString &token, int product_id); // Response
    CallRef registerDeviceToken(const QString &token, int type, const QString &device_token); // Response (XML)
    CallRef updateFavoriteTeam(const QString &token, int favorite_team_id); // Response
    CallRef updateMemberPreferences(const QString &token, const QString &memberPreferences); // Response (XML)
    CallRef updatePredictionCount(const QString &token, int match_id, int event_type_id,
        int count); // PredictionEventResponse
    CallRef updateProfile(const QString &token, const QString &first_name, const QString &last_name,
        const QString &location); // Response
    CallRef verifyReceipt(const QString &token, const QString &encoded_receipt); // Response
    CallRef createEventPrediction(const QVariant &eventPredictions, const QString &token); // free-form QVariant
    CallRef getTimezones(const QString &token); // list of Timezone
    CallRef updateTimezone(const QString &token, const QString &time_zone); // Response
    CallRef getTrivium(const QString &trivium_id, const QString &token); // Trivium
    CallRef getMatch(const QString &match_id, const QString &token); // Match
    CallRef getPredictionResults(const QString &token, int match_id); // PredictionResult
    CallRef getMatchComments(const QString &token, int match_id, const QString &since); // list of MatchComment
    CallRef postMatchComment(const QString &token, int match_id, const QString &comment); // MatchCommentResponse
    CallRef getMobileParameters(const QString &token); // MobileParameter
    CallRef getMatchReportsWithOffsetAndLimit(int offset, int limit, const QString &token,
        int league_id); // list of MatchReport
    CallRef vad_match_stats(const QString &token); // MatchStatResponse
    CallRef vad_previous_matches(const QString &token, int limit, int offset); // PreviousMatchesResponse
    CallRef vad_previous_match_detail(const QString &token, const QString &game_id); // PreviousMatchDetailResponse
    CallRef vad_match_stats_detail(const QString &token, const QString &match_id); // PreviousMatchDetailResponse
    CallRef getMultipliers(const QString &token); // Multiplier
    // The whole prediction of one match in one form: the score fields, then one
    // event_predictions[i][...] triple per event prediction, in list order.
    CallRef submitPrediction(const QString &token, int home_team_score, int visiting_team_score, int match_id,
        int wager, const QList<QSharedPointer<EventPrediction>> &event_predictions); // free-form QVariant

protected:
    // Hook run at the end of construction.
    virtual void preInitializeService();

private:
    void registerOperations();
    CallRef failLater(const QString &operation, const Fault &fault);
    static void complete(Call *call, const Operation &operation, QNetworkReply *reply, qsizetype valueLimit);

    QByteArray m_baseUrl;
    bool m_secure = false;
    bool m_localMode = false;
    QHash<QString, const Operation *> m_operations;
    QPointer<QNetworkAccessManager> m_manager;
    int m_transferTimeout = defaultTransferTimeout;
    int m_callDeadline = defaultCallDeadline;
    qint64 m_answerSizeLimit = defaultAnswerSizeLimit;
    qsizetype m_answerValueLimit = defaultAnswerValueLimit;
};

} // namespace services
