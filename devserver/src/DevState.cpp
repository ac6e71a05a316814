/*
 * Answers API operations from fixtures and in-memory state. findRoute picks a row of the routes()
 * table from the method and path segments; handle wraps the request's fields and path values in
 * Args and calls the row's member function. Args throws ArgumentError on missing or malformed
 * fields, which handle turns into a 400 answer. The JSON helpers build their shapes from the
 * current state at each call, so a change made through the steering functions at the end shows in
 * the next answer.
 */
#include "DevState.h"
#include "DevStateSupport.h"
#include "Receipt.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace devserver {

using namespace devstate;

// ---------------------------------------------------------------------------
// Arguments

Args::Args(const FormFields &fields, const QHash<QString, QString> &pathParams)
    : m_fields(fields)
    , m_path(pathParams)
{
}

// True for a field that was sent empty as well, unlike optText, which treats an empty field as
// absent.
bool Args::has(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f.first == name)
            return true;
    return false;
}

// The first field of that name wins. A missing one throws, and handle answers 400 with the
// message; an empty one is returned as it is.
QString Args::text(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f.first == name)
            return f.second;
    throw ArgumentError { QStringLiteral("%1 is required").arg(name) };
}

std::optional<QString> Args::optText(const QString &name) const
{
    // The first field of the name decides alone: with "a=&a=5" the result is nullopt, since the
    // search ends at the empty one.
    for (const auto &f : m_fields)
        if (f.first == name)
            return f.second.isEmpty() ? std::nullopt : std::optional<QString>(f.second);
    return std::nullopt;
}

int Args::integer(const QString &name) const
{
    const QString value = text(name);
    const auto number = parseInt(value);
    if (!number)
        throw ArgumentError { QStringLiteral("%1 must be a whole number").arg(name) };
    return *number;
}

// Absent and empty both give nullopt, but a text that is present and not a number still throws
// from integer(), so a typing error is not taken for a field left out.
std::optional<int> Args::optInteger(const QString &name) const
{
    if (!optText(name))
        return std::nullopt;
    return integer(name);
}

// For whole numbers that may arrive written as reals: a value read as 3.0 gives 3, while 3.5 is
// refused, as is one beyond the range of a 32-bit int.
int Args::wholeReal(const QString &name) const
{
    const QString value = text(name);
    const auto number = parseReal(value);
    if (!number)
        throw ArgumentError { QStringLiteral("%1 must be a number").arg(name) };
    if (*number != double(qint64(*number)) || *number < -2147483648.0 || *number > 2147483647.0)
        throw ArgumentError { QStringLiteral("%1 must be a whole number").arg(name) };
    return int(*number);
}

QString Args::path(const QString &name) const
{
    // An unknown name gives an empty string and no exception, so the name must be spelled as in
    // the route's template.
    return m_path.value(name);
}

// ---------------------------------------------------------------------------
// Routes

const QList<DevState::Route> &DevState::routes()
{
    // Built once and kept for the life of the program, which is what lets findRoute hand out
    // pointers to its rows. A literal row and a template row may stand in either order, because
    // findRoute ranks them by their number of parameters.
    static const QList<Route> table = {
        { "POST", str("predictions"), true, &DevState::createPrediction },
        { "POST", str("trivia_answers"), true, &DevState::createTriviaAnswer },
        { "GET", str("event_predictions"), true, &DevState::getEventPredictions },
        { "GET", str("event_prediction_types"), true, &DevState::getEventPredictionTypes },
        { "GET", str("leagues"), true, &DevState::getLeagues },
        { "GET", str("matches"), true, &DevState::getMatches },
        { "GET", str("match_events"), true, &DevState::getMatchEvents },
        { "GET", str("matches/reports"), true, &DevState::getMatchReports },
        { "GET", str("member_preferences"), true, &DevState::getMemberPreferences },
        { "GET", str("players"), true, &DevState::getPlayers },
        { "GET", str("predictions"), true, &DevState::getPredictions },
        { "GET", str("products"), true, &DevState::getProducts },
        { "GET", str("members/profile"), true, &DevState::getProfile },
        { "GET", str("teams/{teamId}"), false, &DevState::getTeam },
        { "GET", str("teams"), true, &DevState::getTeams },
        { "GET", str("trivia"), true, &DevState::getTrivia },
        { "POST", str("members/login"), false, &DevState::login },
        { "POST", str("member_feedbacks"), true, &DevState::postFeedback },
        { "POST", str("products/redeem"), true, &DevState::redeemProduct },
        { "POST", str("device_tokens/register"), true, &DevState::registerDeviceToken },
        { "POST", str("members/update_favorite_team"), true, &DevState::updateFavoriteTeam },
        { "POST", str("member_preferences"), true, &DevState::updateMemberPreferences },
        { "POST", str("predictions/update_count"), true, &DevState::updatePredictionCount },
        { "POST", str("members/update_profile"), true, &DevState::updateProfile },
        { "POST", str("purchase_receipts/verify_receipt"), true, &DevState::verifyReceipt },
        { "POST", str("event_predictions"), true, &DevState::createEventPrediction },
        { "GET", str("member_timezones"), true, &DevState::getTimezones },
        { "POST", str("members/update_timezone"), true, &DevState::updateTimezone },
        { "GET", str("trivia/{trivium_id}"), true, &DevState::getTrivium },
        { "GET", str("matches/{match_id}"), true, &DevState::getMatch },
        { "GET", str("prediction_results"), true, &DevState::getPredictionResults },
        { "GET", str("match_comments"), true, &DevState::getMatchComments },
        { "POST", str("match_comments"), true, &DevState::postMatchComment },
        { "GET", str("mobile_parameters"), false, &DevState::getMobileParameters },
        { "GET", str("match_stats"), true, &DevState::vadMatchStats },
        { "GET", str("previous_matches"), true, &DevState::vadPreviousMatches },
        { "GET", str("previous_match_detail"), true, &DevState::vadPreviousMatchDetail },
        { "GET", str("match_stats_detail"), true, &DevState::vadMatchStatsDetail },
        { "GET", str("multipliers"), true, &DevState::getMultipliers },
    };
    return table;
}

// Compares the segments with every row and keeps the match with the fewest parameters. Null with
// *methodMismatch true means that the path exists under another method only; null with false means
// that no template fits. *params is written only when a route is returned.
const DevState::Route *DevState::findRoute(
    const QByteArray &method, const QStringList &segments, QHash<QString, QString> *params, bool *methodMismatch)
{
    *methodMismatch = false;
    const Route *best = nullptr;
    // Higher than any real parameter count, so the first matching row is always taken.
    int bestParams = 1 << 30;
    QHash<QString, QString> bestValues;
    for (const Route &route : routes()) {
        const QStringList parts = route.templ.split(u'/');
        if (parts.size() != segments.size())
            continue;
        QHash<QString, QString> values;
        int paramCount = 0;
        bool match = true;
        for (qsizetype i = 0; i < parts.size() && match; ++i) {
            if (parts[i].startsWith(u'{')) {
                // A parameter needs a value: the segments "matches" and "" do not match
                // matches/{match_id}.
                if (segments[i].isEmpty())
                    match = false;
                // Drops the braces: "{match_id}" has 10 characters, and the 8 from index 1 on are
                // the name that Args::path looks up.
                values.insert(parts[i].mid(1, parts[i].size() - 2), segments[i]);
                ++paramCount;
            } else if (parts[i] != segments[i]) {
                match = false;
            }
        }
        if (!match)
            continue;
        if (route.method != method) {
            // A literal route of the right method may still come; remember the mismatch.
            *methodMismatch = true;
            continue;
        }
        // For GET matches/reports both "matches/reports" (0 parameters) and "matches/{match_id}"
        // (1) fit, and the literal one wins. The strict comparison leaves a tie to the earlier
        // row.
        if (paramCount < bestParams) {
            best = &route;
            bestParams = paramCount;
            bestValues = values;
        }
    }
    // A match overrides mismatches met on the way: GET predictions passes the POST row first,
    // which sets the flag, and then finds its own.
    if (best) {
        *methodMismatch = false;
        *params = bestValues;
    }
    return best;
}

// Handlers can read arguments without checking each one, as the two error types end up here as
// JSON answers with the status repeated in "code". Other exception types pass through to the
// caller.
ApiReply DevState::handle(const Route &route, const QHash<QString, QString> &pathParams, const FormFields &args)
{
    Args a(args, pathParams);
    try {
        return (this->*route.handler)(a);
    } catch (const ArgumentError &e) {
        return json(QJsonObject { { str("code"), str("400") }, { str("message"), e.message } }, 400);
    } catch (const NotFoundError &e) {
        return json(QJsonObject { { str("code"), str("404") }, { str("message"), e.message } }, 404);
    }
}

// ---------------------------------------------------------------------------
// Helpers

QString DevState::timestamp(const QDateTime &moment) const
{
    // Moments are converted to m_zone only here, on the way out. Qt::ISODate writes whole seconds,
    // so milliseconds are lost in the text.
    return moment.toTimeZone(m_zone).toString(Qt::ISODate);
}

QString DevState::url(const QString &fixtureUrl) const
{
    // "{base}" is 6 characters long, so mid(6) keeps what follows it. The fixtures can thus name
    // images without knowing the server's address; other URLs pass unchanged.
    if (fixtureUrl.startsWith(str("{base}")))
        return m_base + fixtureUrl.mid(6);
    return fixtureUrl;
}

QString DevState::issueToken()
{
    // 24 bytes fill exactly six quint32 values, as generate() writes whole ones, and give a token
    // of 48 hex digits.
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(
        reinterpret_cast<quint32 *>(bytes.data()), reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    const QString token = QString::fromLatin1(bytes.toHex());
    // Tokens add up: issuing a new one leaves the earlier ones in m_tokens.
    m_tokens.insert(token, m_member.id);
    return token;
}

QString DevState::newTransactionId()
{
    // The counter is shared with pushMatchEvent and addComment, so a number used for a transaction
    // is not given to an event or a comment as well.
    return QStringLiteral("TX%1").arg(++m_nextId);
}

ApiReply DevState::json(const QJsonObject &object, int status)
{
    return { status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json" };
}

ApiReply DevState::json(const QJsonArray &array, int status)
{
    return { status, QJsonDocument(array).toJson(QJsonDocument::Compact), "application/json" };
}

// The outcome travels in "code" inside the body, not in the HTTP status. The transaction_id key is
// left out altogether when there is none.
ApiReply DevState::response(const QString &code, const QString &message, const QString &transactionId) const
{
    QJsonObject o { { str("code"), code }, { str("message"), message } };
    if (!transactionId.isEmpty())
        o.insert(str("transaction_id"), transactionId);
    return json(o);
}

ApiReply DevState::xmlResponse(const QString &code, const QString &message, const QString &transactionId) const
{
    // The two-argument arg() fills both places in one pass, so a "%2" within the code text is not
    // taken for a place to fill.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response><code>%1</code>"
                                 "<message>%2</message>")
                      .arg(xmlEscape(code), xmlEscape(message));
    if (!transactionId.isEmpty())
        xml += QStringLiteral("<transaction_id>%1</transaction_id>").arg(xmlEscape(transactionId));
    xml += str("</response>\n");
    // The status is 200 whatever the code says; a client has to read the body to see a refusal.
    return { 200, xml.toUtf8(), "application/xml" };
}

// The pointer leads into m_matches itself, so changes through it take effect at once. Do not keep
// it across anything that adds, removes or replaces matches.
DevState::Match *DevState::findMatch(int id)
{
    for (Match &m : m_matches)
        if (m.id == id)
            return &m;
    return nullptr;
}

const DevState::Match *DevState::findMatch(int id) const
{
    for (const Match &m : m_matches)
        if (m.id == id)
            return &m;
    return nullptr;
}

// Hands out a copy, so a caller outside holds no pointer into m_matches and cannot change the
// match through it.
std::optional<DevState::Match> DevState::match(int matchId) const
{
    const Match *m = findMatch(matchId);
    return m ? std::optional<Match>(*m) : std::nullopt;
}

// An empty result means that predictions are open; otherwise it is the text to show the member.
// The state is checked first, so a match that is not open gets the first message even close to
// kick-off.
QString DevState::predictionClosedReason(const Match &m) const
{
    if (m.state != str("open"))
        return str("Predictions for this match are closed.");
    // The limit itself is already closed: with a kick-off at 20:00 and a margin of 5 minutes,
    // 19:54:59 is accepted and 19:55:00 is not.
    if (QDateTime::currentDateTimeUtc() >= m.kickoff.addSecs(-kClosingMinutes * 60))
        return str("Sorry, predictions close five minutes before kick-off.");
    return {};
}

// Points still at stake on one match: an unprocessed score prediction of 50 with event predictions
// of 20 (unprocessed) and 10 (processed) gives 70. Without predictions it is 0.
int DevState::openStakeOf(int matchId) const
{
    int stake = 0;
    const auto p = m_predictions.constFind(matchId);
    if (p != m_predictions.cend() && !p->isProcessed)
        stake += p->wager;
    for (const EventPrediction &e : m_eventPredictions.value(matchId))
        if (!e.isProcessed)
            stake += e.wager;
    return stake;
}

// ---------------------------------------------------------------------------
// Answer shapes

QJsonObject DevState::memberJson() const
{
    QJsonObject o {
        { str("id"), m_member.id },
        { str("first_name"), m_member.firstName },
        { str("last_name"), m_member.lastName },
        { str("location"), m_member.location },
        { str("points_net"), m_member.pointsNet },
        { str("points"), m_member.points },
        { str("avatar_thumb"), url(m_member.avatarThumb) },
    };
    // The key is absent, not null, while no time zone is chosen.
    if (m_member.timeZone)
        o.insert(str("time_zone"), *m_member.timeZone);
    // An id that is not among the teams, such as that of a member without a favorite, leaves the
    // key out.
    if (m_teams.contains(m_member.favoriteTeamId)) {
        const QJsonObject t = m_teams.value(m_member.favoriteTeamId);
        o.insert(str("favorite_team"),
            QJsonObject { { str("id"), t[str("id")] },
                { str("picture_thumb"), url(t[str("picture_thumb")].toString()) }, { str("name"), t[str("name")] } });
    }
    return o;
}

QJsonObject DevState::sideTeamJson(int teamId) const
{
    // An unknown id yields an empty object, so the answer keeps all its keys, with empty texts and
    // the id as asked for.
    const QJsonObject t = m_teams.value(teamId);
    return {
        { str("picture_medium"), url(t[str("picture_medium")].toString()) },
        { str("picture_large"), url(t[str("picture_large")].toString()) },
        { str("id"), teamId },
        { str("picture_thumb"), url(t[str("picture_thumb")].toString()) },
        { str("name"), t[str("name")].toString() },
    };
}

QJsonObject DevState::teamJson(int teamId) const
{
    const QJsonObject t = m_teams.value(teamId);
    return {
        { str("team"), QJsonArray() },
        { str("id"), teamId },
        { str("picture_medium"), url(t[str("picture_medium")].toString()) },
        { str("picture_thumb"), url(t[str("picture_thumb")].toString()) },
        { str("league_id"), t[str("league_id")].toInt() },
        { str("picture_large"), url(t[str("picture_large")].toString()) },
        { str("venue"), t[str("venue")].toString() },
        { str("name"), t[str("name")].toString() },
    };
}

QJsonObject DevState::playerJson(int playerId) const
{
    const QJsonObject p = m_players.value(playerId);
    QJsonObject o;
    // Only the listed keys go out. One that the fixture lacks reads as undefined, and inserting an
    // undefined value adds no key, so it is missing from the answer too.
    for (const char *key :
        { "position", "id", "weight", "height", "birthplace", "age", "number", "position_code", "team_id", "name" })
        o.insert(str(key), p.value(str(key)));
    return o;
}

QJsonArray DevState::awardsJson(const QList<Award> &awards)
{
    QJsonArray a;
    for (const Award &award : awards)
        a.append(QJsonObject { { str("point_type"), award.pointType }, { str("points_obtained"), award.points } });
    return a;
}

QJsonObject DevState::predictionJson(const Prediction &p) const
{
    // The keys of counts map to 1 corner kicks, 2 yellow cards, 3 red cards, 4 penalty kicks and 5
    // shots. A count that was never set comes out as the default value.
    return {
        { str("user_id"), m_member.userId },
        { str("yellow_card_count"), p.counts.value(2) },
        { str("red_card_count"), p.counts.value(3) },
        { str("penalty_kick_count"), p.counts.value(4) },
        { str("corner_kick_count"), p.counts.value(1) },
        { str("shots_count"), p.counts.value(5) },
        { str("id"), p.id },
        { str("match_id"), p.matchId },
        { str("member_id"), m_member.id },
        { str("home_team_score"), p.home },
        { str("visiting_team_score"), p.visiting },
        { str("member_points"), awardsJson(p.awards) },
        { str("is_processed"), p.isProcessed },
        { str("points_obtained"), p.pointsObtained },
        { str("wager"), p.wager },
    };
}

QJsonObject DevState::eventPredictionJson(const EventPrediction &e) const
{
    return { { str("id"), e.id }, { str("count"), e.count }, { str("event_prediction_type_id"), e.typeId },
        { str("wager"), e.wager } };
}

QJsonObject DevState::matchJson(const Match &m) const
{
    // Read once, so that the countdown, the 24-hour flag and the state of one answer agree with
    // each other.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 ms = now.msecsTo(m.kickoff);
    // Holds on both sides of kick-off: 23 hours before and 23 hours after are both true, exactly
    // 24 hours is false.
    const bool within = ms < 24LL * 3600 * 1000 && ms > -24LL * 3600 * 1000;
    // A match whose kick-off has come is under way, whatever its fixture said.
    const QString state = m.state == str("open") && ms <= 0 ? str("in-progress") : m.state;
    // The derived state goes into the answer only; m.state stays "open" until setMatchState or
    // other code changes it. The countdown is in seconds with a fraction, 90500 ms giving 90.5,
    // and stops at 0 after kick-off.
    QJsonObject o {
        { str("id"), m.id },
        { str("seconds_to_kickoff"), ms > 0 ? double(ms) / 1000.0 : 0.0 },
        { str("home_team_score"), m.homeScore },
        { str("visiting_team_score"), m.visitingScore },
        { str("gameweek"), QJsonObject { { str("state"), m.gameweekState }, { str("number"), m.gameweekNumber } } },
        { str("match_datetime"), timestamp(m.kickoff) },
        { str("is_within_24_hours"), within },
        { str("state"), state },
        { str("league_id"), m.leagueId },
        { str("home_team"), sideTeamJson(m.homeTeamId) },
        { str("visiting_team"), sideTeamJson(m.visitingTeamId) },
    };
    // The key is there only when the member has a prediction on this match, so its absence means
    // none was made.
    const auto p = m_predictions.constFind(m.id);
    if (p != m_predictions.cend())
        o.insert(str("prediction"), predictionJson(*p));
    return o;
}

QJsonObject DevState::triviumJson(const QJsonObject &t) const
{
    const int id = t[str("id")].toInt();
    const auto answer = m_triviaAnswers.constFind(id);
    QJsonObject o {
        { str("award_3"), t[str("award_3")].toInt() },
        { str("id"), id },
        { str("award_2"), t[str("award_2")].toInt() },
        { str("match_id"), t[str("match_id")].toInt() },
        { str("award_1"), t[str("award_1")].toInt() },
        { str("question"), t[str("question")].toString() },
        { str("answer_a"), t[str("answer_a")].toString() },
        { str("answer_b"), t[str("answer_b")].toString() },
        { str("answer_c"), t[str("answer_c")].toString() },
        { str("answer_d"), t[str("answer_d")].toString() },
    };
    // Always present: an empty text stands for a question not yet answered.
    o.insert(str("answered"), answer != m_triviaAnswers.cend() ? answer->answer : QString());
    return o;
}

QJsonObject DevState::commentJson(const Comment &c) const
{
    // Both times come from createdAt, as a comment stores no separate time of change.
    return {
        { str("updated_at"), timestamp(c.createdAt) },
        { str("match_id"), c.matchId },
        { str("created_at"), timestamp(c.createdAt) },
        { str("id"), c.id },
        { str("name"), c.name },
        { str("comment"), c.comment },
        { str("member_id"), c.memberId },
    };
}

QJsonObject DevState::matchEventJson(const MatchEvent &e) const
{
    const Match *m = findMatch(e.matchId);
    // The time is derived from the match, not stored: with a kick-off at 18:00, minute 30 gives
    // 18:30, and moving the kick-off moves its events along. An event whose match is unknown gets
    // m_startedAt.
    const QDateTime at = m ? m->kickoff.addSecs(qint64(e.minute) * 60) : m_startedAt;
    QJsonObject o {
        { str("object_id"), e.objectId },
        { str("minute"), e.minute },
        { str("match_id"), e.matchId },
        { str("created_at"), timestamp(at) },
        { str("comments"), e.comments },
        { str("target_id"), e.targetId },
    };
    // Player, team and type are each left out when their id is unknown, so an event that concerns
    // no player simply has no "player" key.
    if (m_players.contains(e.playerId))
        o.insert(str("player"), playerJson(e.playerId));
    if (m_teams.contains(e.teamId))
        o.insert(str("team"), teamJson(e.teamId));
    if (m_eventTypeNames.contains(e.kind))
        o.insert(str("matchEventType"),
            QJsonObject { { str("id"), e.kind }, { str("name"), m_eventTypeNames.value(e.kind) } });
    return o;
}

QJsonObject DevState::sideJson(const QJsonObject &side) const
{
    // Works on a copy, so the stored fixture keeps its "{base}" form and only the answer carries
    // the full address.
    QJsonObject o = side;
    o.insert(str("image_url"), url(side[str("image_url")].toString()));
    return o;
}

// Passes on these four keys only; anything else in the entry is dropped. Image addresses are
// resolved here through sideJson, so callers hand in the fixture's raw form.
QJsonObject DevState::vadMatchJson(const QJsonObject &entry) const
{
    return {
        { str("away"), sideJson(entry[str("away")].toObject()) },
        { str("home"), sideJson(entry[str("home")].toObject()) },
        { str("game_id"), entry[str("game_id")].toString() },
        { str("match_id"), entry[str("match_id")].toString() },
    };
}

// Merges the stored statistics with the live match. A fixture entry without a match keeps its own
// goals; with neither, the answer still has both sides, nearly empty, and the ids.
QJsonObject DevState::statsOfMatch(int matchId) const
{
    const Match *m = findMatch(matchId);
    QJsonObject entry = m_matchStats.value(QString::number(matchId)).toObject();
    if (entry.isEmpty() && m) {
        // A match without statistics yet: its two sides, no groups and no scorers.
        auto bare = [this](int teamId, int goals) {
            // The picture stays unresolved here because vadMatchJson runs it through url() at the
            // end.
            const QJsonObject t = m_teams.value(teamId);
            return QJsonObject { { str("team_name"), t[str("name")].toString() },
                { str("image_url"), t[str("picture_medium")].toString() }, { str("goals"), QString::number(goals) },
                { str("scorer"), QJsonArray() }, { str("stat_group"), QJsonArray() },
                { str("stat_item"), QJsonArray() } };
        };
        entry = { { str("home"), bare(m->homeTeamId, m->homeScore) },
            { str("away"), bare(m->visitingTeamId, m->visitingScore) } };
    }
    if (m) {
        // The live score wins over the fixture's.
        QJsonObject home = entry[str("home")].toObject();
        // QJsonObject hands out copies, so each side is taken out, changed and inserted again;
        // changing the copy alone would leave the entry as it was.
        QJsonObject away = entry[str("away")].toObject();
        home.insert(str("goals"), QString::number(m->homeScore));
        away.insert(str("goals"), QString::number(m->visitingScore));
        entry.insert(str("home"), home);
        entry.insert(str("away"), away);
    }
    // Both ids are texts in this shape: match 201 becomes game_id "00201" and match_id "201". They
    // replace whatever the fixture held.
    entry.insert(str("game_id"), QStringLiteral("00%1").arg(matchId));
    entry.insert(str("match_id"), QString::number(matchId));
    return vadMatchJson(entry);
}

// ---------------------------------------------------------------------------
// Steering for tests

void DevState::setMemberPoints(int points, int pointsNet)
{
    m_member.points = points;
    m_member.pointsNet = pointsNet;
}

// "finished" settles the stakes within this call, on the match as it stands, so set the final
// score with setMatchScore beforehand. The state text is not checked; false means an unknown
// match.
bool DevState::setMatchState(int matchId, const QString &state)
{
    Match *m = findMatch(matchId);
    if (!m)
        return false;
    m->state = state;
    if (state == str("finished"))
        settle(*m);
    return true;
}

// Changes the score only: no event is added and nothing is settled. statsOfMatch shows the new
// goals from the next answer on.
bool DevState::setMatchScore(int matchId, int home, int visiting)
{
    Match *m = findMatch(matchId);
    if (!m)
        return false;
    m->homeScore = home;
    m->visitingScore = visiting;
    return true;
}

bool DevState::setMatchKickoff(int matchId, const QDateTime &kickoff)
{
    Match *m = findMatch(matchId);
    // An invalid moment is refused before anything changes, since the countdown and the closing
    // time are both computed from the kick-off.
    if (!m || !kickoff.isValid())
        return false;
    // Kick-off texts carry whole seconds; keep the stored moment the same.
    m->kickoff = QDateTime::fromSecsSinceEpoch(kickoff.toSecsSinceEpoch(), Qt::UTC);
    return true;
}

// Appends to the event list and returns the new event's id. The match id is not checked, and
// neither the score nor the state of the match changes with it.
int DevState::pushMatchEvent(
    int matchId, int kind, const QString &comments, int minute, int teamId, int playerId, int targetId)
{
    MatchEvent e;
    e.id = ++m_nextId;
    e.matchId = matchId;
    e.kind = kind;
    e.comments = comments;
    e.minute = minute;
    e.teamId = teamId;
    e.playerId = playerId;
    e.targetId = targetId;
    // A second number derived from the id, so it is just as unique among these events: id 1001
    // gets 51001.
    e.objectId = e.id + 50000;
    m_matchEvents.append(e);
    return e.id;
}

void DevState::addTrivium(const QJsonObject &trivium)
{
    // A question with the same id is replaced. An answer already stored under that id stays and
    // shows up with the new question in triviumJson.
    m_trivia.insert(trivium[str("id")].toInt(), trivium);
}

// Adds to the list of scorers only. The goals come from the match itself in statsOfMatch, so call
// setMatchScore as well to keep the two in step.
void DevState::addScorer(int matchId, bool home, const QString &name, const QString &minute)
{
    const QString key = QString::number(matchId);
    // Each level is a copy that has to be written back from the inside out: scorers into the side,
    // side into the entry, entry into m_matchStats. Missing levels start out empty.
    QJsonObject entry = m_matchStats.value(key).toObject();
    const QString sideKey = home ? str("home") : str("away");
    QJsonObject side = entry.value(sideKey).toObject();
    QJsonArray scorers = side.value(str("scorer")).toArray();
    scorers.append(QJsonObject { { str("name"), name }, { str("minute"), minute } });
    side.insert(str("scorer"), scorers);
    entry.insert(sideKey, side);
    m_matchStats.insert(key, entry);
}

// Appends a comment under the given name and returns its id, without checking that the match
// exists.
int DevState::addComment(int matchId, const QString &name, const QString &comment)
{
    Comment c;
    c.id = ++m_nextId;
    c.matchId = matchId;
    c.memberId = 99;
    c.name = name;
    c.comment = comment;
    // Stored in UTC; commentJson converts it to the answer's time zone.
    c.createdAt = QDateTime::currentDateTimeUtc();
    m_comments.append(c);
    return c.id;
}

} // namespace devserver
