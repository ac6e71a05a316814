/*
 * Fills the in-memory world from a directory of JSON files and puts it back to that starting point
 * on request. Constructing the object only stores the directory, so it holds no teams, matches or
 * member until load() has succeeded. load() works in two phases: it parses the JSON documents
 * first, then replaces the containers one after another. Times in the files are minute offsets,
 * turned into real moments against one shared start time. The member's spendable balance is
 * derived near the end, from matches and predictions already in place.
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
// Loading

DevState::DevState(const QString &dataDir)
    : m_dataDir(dataDir)
{
}

// Replaces both halves of the account together. load() does not touch either value, so an account
// set here outlives a reload.
void DevState::setDevAccount(const QString &email, const QString &accessToken)
{
    m_devEmail = email;
    m_devAccessToken = accessToken;
}

// Returns false with the previous world intact if a document cannot be read; the message goes to
// m_loadError and, when the pointer is given, to the caller. On success everything below is
// rebuilt rather than merged, so changes made in memory since the last load are dropped.
bool DevState::load(QString *errorOut)
{
    QString error;
    const QDir dir(m_dataDir);
    auto doc = [&](const char *name) -> QJsonDocument {
        // After the first failure the remaining reads are skipped, so the reported message is that
        // of the first bad file and is not overwritten by later ones.
        if (!error.isEmpty())
            return {};
        const auto d = readJson(dir.filePath(QString::fromLatin1(name)), &error);
        return d ? *d : QJsonDocument();
    };

    const QJsonDocument teams = doc("teams.json");
    const QJsonDocument players = doc("players.json");
    const QJsonDocument leagues = doc("leagues.json");
    const QJsonDocument matches = doc("matches.json");
    const QJsonDocument eventTypes = doc("match_event_types.json");
    const QJsonDocument events = doc("match_events.json");
    const QJsonDocument trivia = doc("trivia.json");
    const QJsonDocument comments = doc("comments.json");
    const QJsonDocument predictionTypes = doc("event_prediction_types.json");
    const QJsonDocument multipliers = doc("multipliers.json");
    const QJsonDocument member = doc("member.json");
    const QJsonDocument predictions = doc("predictions.json");
    const QJsonDocument products = doc("products.json");
    const QJsonDocument timezones = doc("timezones.json");
    const QJsonDocument reports = doc("reports.json");
    const QJsonDocument previous = doc("previous_matches.json");
    const QJsonDocument stats = doc("match_stats.json");
    const QJsonDocument mobile = doc("mobile_parameters.json");
    // This check has to stay ahead of the first change to a member; moved lower, a broken file
    // would leave a mix of old and new data.
    if (!error.isEmpty()) {
        m_loadError = error;
        if (errorOut)
            *errorOut = error;
        return false;
    }

    // A missing ini file or key is no error: the default zone applies, and a zone name Qt does not
    // know ends up as UTC.
    const QSettings ini(dir.filePath(str("devserver.ini")), QSettings::IniFormat);
    m_zone = QTimeZone(ini.value(str("server/time_zone"), str("Europe/London")).toString().toUtf8());
    if (!m_zone.isValid())
        m_zone = QTimeZone::utc();

    // Kick-offs are relative to the whole minute the fixtures were loaded in.
    QDateTime now = QDateTime::currentDateTimeUtc();
    // Drops seconds and milliseconds: loaded at 14:07:42, the start is 14:07:00, and an offset of
    // -30 gives 13:37:00.
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    m_startedAt = now;

    m_teams.clear();
    // The map sorts by id, so this list is what preserves the order of the file.
    m_teamOrder.clear();
    for (const QJsonValue &v : teams.array()) {
        const QJsonObject t = v.toObject();
        m_teams.insert(t[str("id")].toInt(), t);
        m_teamOrder.append(t[str("id")].toInt());
    }
    m_players.clear();
    for (const QJsonValue &v : players.array())
        m_players.insert(v[str("id")].toInt(), v.toObject());
    m_leagues = leagues.array();
    m_eventTypeNames.clear();
    for (const QJsonValue &v : eventTypes.array())
        m_eventTypeNames.insert(v[str("id")].toInt(), v[str("name")].toString());
    m_eventPredictionTypes = predictionTypes.array();
    // Index by id over the same entries; the array beside it keeps the file's order. Both must be
    // refilled together.
    m_eventPredictionTypeById.clear();
    for (const QJsonValue &v : m_eventPredictionTypes)
        m_eventPredictionTypeById.insert(v[str("id")].toInt(), v.toObject());
    m_multipliers = multipliers.object();
    m_trivia.clear();
    for (const QJsonValue &v : trivia.array())
        m_trivia.insert(v[str("id")].toInt(), v.toObject());
    m_reports = reports.array();
    m_previousMatches = previous.array();
    m_matchStats = stats.object();
    m_mobileParameters = mobile.object();
    m_timezones = timezones.array();

    m_matches.clear();
    m_generatedGoalsPerAnswer = 0;
    // This is a position in m_matches, which was just emptied, so an old value would point at the
    // wrong match or past the end. -1 means none has scored.
    m_lastScorer = -1;
    for (const QJsonValue &v : matches.array()) {
        const QJsonObject o = v.toObject();
        Match m;
        m.id = o[str("id")].toInt();
        m.leagueId = o[str("league_id")].toInt();
        m.homeTeamId = o[str("home_team_id")].toInt();
        m.visitingTeamId = o[str("visiting_team_id")].toInt();
        // Widened to 64 bits before the multiplication so that a large offset cannot overflow int.
        // Negative offsets lie in the past.
        m.kickoff = now.addSecs(qint64(o[str("kickoff_offset_minutes")].toInt()) * 60);
        m.state = o[str("state")].toString();
        m.homeScore = o[str("home_team_score")].toInt();
        m.visitingScore = o[str("visiting_team_score")].toInt();
        m.gameweekNumber = o[str("gameweek")][str("number")].toInt();
        m.gameweekState = o[str("gameweek")][str("state")].toString();
        const QJsonObject facts = o[str("facts")].toObject();
        // JSON object keys are text, so the numeric kind is parsed back from the key; one that is
        // not a number would become 0.
        for (auto it = facts.begin(); it != facts.end(); ++it)
            m.facts.insert(it.key().toInt(), it.value().toInt());
        m_matches.append(m);
    }

    m_matchEvents.clear();
    for (const QJsonValue &v : events.array()) {
        MatchEvent e;
        e.id = v[str("id")].toInt();
        e.matchId = v[str("match_id")].toInt();
        e.minute = v[str("minute")].toInt();
        e.kind = v[str("kind")].toInt();
        e.teamId = v[str("team_id")].toInt();
        e.playerId = v[str("player_id")].toInt();
        e.targetId = v[str("target_id")].toInt();
        e.objectId = v[str("object_id")].toInt();
        e.comments = v[str("comments")].toString();
        m_matchEvents.append(e);
    }

    m_comments.clear();
    for (const QJsonValue &v : comments.array()) {
        Comment c;
        c.id = v[str("id")].toInt();
        c.matchId = v[str("match_id")].toInt();
        c.memberId = v[str("member_id")].toInt();
        c.name = v[str("name")].toString();
        c.comment = v[str("comment")].toString();
        c.createdAt = now.addSecs(qint64(v[str("offset_minutes")].toInt()) * 60);
        m_comments.append(c);
    }

    const QJsonObject mo = member[str("member")].toObject();
    // Starting from a fresh Member keeps an earlier time zone or preference from surviving when
    // the fixture lacks it.
    m_member = Member();
    m_member.id = mo[str("id")].toInt();
    m_member.userId = mo[str("user_id")].toInt();
    m_member.firstName = mo[str("first_name")].toString();
    m_member.lastName = mo[str("last_name")].toString();
    m_member.location = mo[str("location")].toString();
    m_member.avatarThumb = mo[str("avatar_thumb")].toString();
    // A null or absent zone leaves the optional empty, which is distinct from an empty string.
    if (mo[str("time_zone")].isString())
        m_member.timeZone = mo[str("time_zone")].toString();
    m_member.points = mo[str("points")].toInt();
    m_member.favoriteTeamId = mo[str("favorite_team_id")].toInt();
    const QJsonObject prefs = member[str("preferences")].toObject();
    for (auto it = prefs.begin(); it != prefs.end(); ++it)
        m_member.preferences.insert(it.key(), it.value().toInt());

    m_predictions.clear();
    for (const QJsonValue &v : predictions[str("predictions")].toArray()) {
        Prediction p;
        p.id = v[str("id")].toInt();
        p.matchId = v[str("match_id")].toInt();
        p.home = v[str("home_team_score")].toInt();
        p.visiting = v[str("visiting_team_score")].toInt();
        p.wager = v[str("wager")].toInt();
        p.isProcessed = v[str("is_processed")].toInt();
        p.pointsObtained = v[str("points_obtained")].toInt();
        p.awards = awardsFrom(v[str("member_points")]);
        // One prediction per match: a second entry for the same match replaces the first.
        m_predictions.insert(p.matchId, p);
    }
    m_eventPredictions.clear();
    for (const QJsonValue &v : predictions[str("event_predictions")].toArray()) {
        EventPrediction e;
        e.id = v[str("id")].toInt();
        e.matchId = v[str("match_id")].toInt();
        e.typeId = v[str("event_prediction_type_id")].toInt();
        e.count = v[str("count")].toInt();
        e.wager = v[str("wager")].toInt();
        e.isProcessed = v[str("is_processed")].toInt();
        e.pointsObtained = v[str("points_obtained")].toInt();
        e.awards = awardsFrom(v[str("member_points")]);
        // Unlike score predictions, several of these may belong to one match, so they are appended
        // in file order.
        m_eventPredictions[e.matchId].append(e);
    }
    m_triviaAnswers.clear();
    for (const QJsonValue &v : predictions[str("trivia_answers")].toArray()) {
        TriviaAnswer t;
        t.triviaId = v[str("trivia_id")].toInt();
        t.answer = v[str("answer")].toString();
        t.isProcessed = v[str("is_processed")].toInt();
        t.pointsObtained = v[str("points_obtained")].toInt();
        t.awards = awardsFrom(v[str("member_points")]);
        m_triviaAnswers.insert(t.triviaId, t);
    }

    // Stars on open stakes are not spendable.
    int staked = 0;
    // Needs the matches and predictions loaded above. The net is computed, not read from the file:
    // 500 points with open stakes of 30 and 20 leave 450. A stake whose match is not in m_matches
    // is not counted.
    for (const Match &m : std::as_const(m_matches))
        staked += openStakeOf(m.id);
    m_member.pointsNet = m_member.points - staked;

    m_products.clear();
    for (const QJsonValue &v : products[str("products")].toArray())
        m_products.append(v.toObject());
    m_pointPackages.clear();
    for (const QJsonValue &v : products[str("point_packages")].toArray())
        m_pointPackages.insert(v[str("product_id")].toString(), v[str("points")].toInt());

    // These hold what was gathered while running and have no fixture, so a reload simply empties
    // them. m_nextId is left as it is and does not start over.
    m_deviceTokens.clear();
    m_feedbacks.clear();
    m_creditedTransactions.clear();
    // Clears the message of an earlier failed load, so loadError() is empty after a success.
    m_loadError.clear();
    return true;
}

} // namespace devserver
