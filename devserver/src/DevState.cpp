#include "DevState.h"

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

namespace {

constexpr int kClosingMinutes = 5;
constexpr int kMaxTextLength = 500;

QString str(const char *s)
{
    return QString::fromLatin1(s);
}

int sign(int v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool isMinuteKind(int typeId)
{
    return typeId >= 11 && typeId <= 16;
}

bool isFirstHalfKind(int typeId)
{
    return typeId == 11 || typeId == 13 || typeId == 15;
}

std::optional<QJsonDocument> readJson(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    QJsonParseError parseError;
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("%1: %2").arg(path, parseError.errorString());
        return std::nullopt;
    }
    return doc;
}

QList<DevState::Award> awardsFrom(const QJsonValue &value)
{
    QList<DevState::Award> awards;
    for (const QJsonValue &v : value.toArray())
        awards.append({ v[QStringLiteral("point_type")].toInt(), v[QStringLiteral("points_obtained")].toInt() });
    return awards;
}

int awardSum(const QList<DevState::Award> &awards)
{
    int sum = 0;
    for (const auto &a : awards)
        sum += a.points;
    return sum;
}

QString xmlEscape(const QString &text)
{
    QString out = text.toHtmlEscaped();
    return out;
}

} // namespace

// ---------------------------------------------------------------------------
// Arguments

Args::Args(const FormFields &fields, const QHash<QString, QString> &pathParams)
    : m_fields(fields)
    , m_path(pathParams)
{
}

bool Args::has(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f.first == name)
            return true;
    return false;
}

QString Args::text(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f.first == name)
            return f.second;
    throw ArgumentError { QStringLiteral("%1 is required").arg(name) };
}

std::optional<QString> Args::optText(const QString &name) const
{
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

std::optional<int> Args::optInteger(const QString &name) const
{
    if (!optText(name))
        return std::nullopt;
    return integer(name);
}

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
    return m_path.value(name);
}

// ---------------------------------------------------------------------------
// Routes

const QList<DevState::Route> &DevState::routes()
{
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

const DevState::Route *DevState::findRoute(
    const QByteArray &method, const QStringList &segments, QHash<QString, QString> *params, bool *methodMismatch)
{
    *methodMismatch = false;
    const Route *best = nullptr;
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
                if (segments[i].isEmpty())
                    match = false;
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
        if (paramCount < bestParams) {
            best = &route;
            bestParams = paramCount;
            bestValues = values;
        }
    }
    if (best) {
        *methodMismatch = false;
        *params = bestValues;
    }
    return best;
}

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
// Loading

DevState::DevState(const QString &dataDir)
    : m_dataDir(dataDir)
{
}

void DevState::setDevAccount(const QString &email, const QString &accessToken)
{
    m_devEmail = email;
    m_devAccessToken = accessToken;
}

bool DevState::load(QString *errorOut)
{
    QString error;
    const QDir dir(m_dataDir);
    auto doc = [&](const char *name) -> QJsonDocument {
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
    if (!error.isEmpty()) {
        m_loadError = error;
        if (errorOut)
            *errorOut = error;
        return false;
    }

    const QSettings ini(dir.filePath(str("devserver.ini")), QSettings::IniFormat);
    m_zone = QTimeZone(ini.value(str("server/time_zone"), str("Europe/London")).toString().toUtf8());
    if (!m_zone.isValid())
        m_zone = QTimeZone::utc();

    // Kick-offs are relative to the whole minute the fixtures were loaded in.
    QDateTime now = QDateTime::currentDateTimeUtc();
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    m_startedAt = now;

    m_teams.clear();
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
    for (const QJsonValue &v : matches.array()) {
        const QJsonObject o = v.toObject();
        Match m;
        m.id = o[str("id")].toInt();
        m.leagueId = o[str("league_id")].toInt();
        m.homeTeamId = o[str("home_team_id")].toInt();
        m.visitingTeamId = o[str("visiting_team_id")].toInt();
        m.kickoff = now.addSecs(qint64(o[str("kickoff_offset_minutes")].toInt()) * 60);
        m.state = o[str("state")].toString();
        m.homeScore = o[str("home_team_score")].toInt();
        m.visitingScore = o[str("visiting_team_score")].toInt();
        m.gameweekNumber = o[str("gameweek")][str("number")].toInt();
        m.gameweekState = o[str("gameweek")][str("state")].toString();
        const QJsonObject facts = o[str("facts")].toObject();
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
    m_member = Member();
    m_member.id = mo[str("id")].toInt();
    m_member.userId = mo[str("user_id")].toInt();
    m_member.firstName = mo[str("first_name")].toString();
    m_member.lastName = mo[str("last_name")].toString();
    m_member.location = mo[str("location")].toString();
    m_member.avatarThumb = mo[str("avatar_thumb")].toString();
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
    for (const Match &m : std::as_const(m_matches))
        staked += openStakeOf(m.id);
    m_member.pointsNet = m_member.points - staked;

    m_products.clear();
    for (const QJsonValue &v : products[str("products")].toArray())
        m_products.append(v.toObject());
    m_pointPackages.clear();
    for (const QJsonValue &v : products[str("point_packages")].toArray())
        m_pointPackages.insert(v[str("product_id")].toString(), v[str("points")].toInt());

    m_deviceTokens.clear();
    m_feedbacks.clear();
    m_creditedTransactions.clear();
    m_loadError.clear();
    return true;
}

// ---------------------------------------------------------------------------
// Helpers

QString DevState::timestamp(const QDateTime &moment) const
{
    return moment.toTimeZone(m_zone).toString(Qt::ISODate);
}

QString DevState::url(const QString &fixtureUrl) const
{
    if (fixtureUrl.startsWith(str("{base}")))
        return m_base + fixtureUrl.mid(6);
    return fixtureUrl;
}

QString DevState::issueToken()
{
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(
        reinterpret_cast<quint32 *>(bytes.data()), reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    const QString token = QString::fromLatin1(bytes.toHex());
    m_tokens.insert(token, m_member.id);
    return token;
}

QString DevState::newTransactionId()
{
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

ApiReply DevState::response(const QString &code, const QString &message, const QString &transactionId) const
{
    QJsonObject o { { str("code"), code }, { str("message"), message } };
    if (!transactionId.isEmpty())
        o.insert(str("transaction_id"), transactionId);
    return json(o);
}

ApiReply DevState::xmlResponse(const QString &code, const QString &message, const QString &transactionId) const
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response><code>%1</code>"
                                 "<message>%2</message>")
                      .arg(xmlEscape(code), xmlEscape(message));
    if (!transactionId.isEmpty())
        xml += QStringLiteral("<transaction_id>%1</transaction_id>").arg(xmlEscape(transactionId));
    xml += str("</response>\n");
    return { 200, xml.toUtf8(), "application/xml" };
}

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

std::optional<DevState::Match> DevState::match(int matchId) const
{
    const Match *m = findMatch(matchId);
    return m ? std::optional<Match>(*m) : std::nullopt;
}

QString DevState::predictionClosedReason(const Match &m) const
{
    if (m.state != str("open"))
        return str("Predictions for this match are closed.");
    if (QDateTime::currentDateTimeUtc() >= m.kickoff.addSecs(-kClosingMinutes * 60))
        return str("Sorry, predictions close five minutes before kick-off.");
    return {};
}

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

// Settling credits what a won stake brings (the stake times its multiplier or
// payout, plus any award): it comes back into points_net, and points grow by what
// was won beyond the stake. A lost stake leaves points.
void DevState::settle(Match &m)
{
    const int bothMultiplier = m_multipliers[str("both")].toInt();
    const int oneMultiplier = m_multipliers[str("one")].toInt();
    const int winnerMultiplier = m_multipliers[str("winner")].toInt();
    auto credit = [this](int stake, int won) {
        m_member.points += won - stake;
        m_member.pointsNet += won;
    };

    auto p = m_predictions.find(m.id);
    if (p != m_predictions.end() && !p->isProcessed) {
        const bool both = p->home == m.homeScore && p->visiting == m.visitingScore;
        const bool one = p->home == m.homeScore || p->visiting == m.visitingScore;
        const bool winner = sign(p->home - p->visiting) == sign(m.homeScore - m.visitingScore);
        const int multiplier = both ? bothMultiplier : std::max(winner ? winnerMultiplier : 0, one ? oneMultiplier : 0);
        p->pointsObtained = p->wager * multiplier;
        p->awards.clear();
        if (both && p->wager > 0)
            p->awards.append({ 1, p->wager / 2 });
        p->isProcessed = 1;
        credit(p->wager, p->pointsObtained + awardSum(p->awards));
    }

    QMap<int, int> facts = m.facts;
    facts.insert(6, m.homeScore + m.visitingScore);
    for (EventPrediction &e : m_eventPredictions[m.id]) {
        if (e.isProcessed)
            continue;
        const int actual = facts.value(e.typeId);
        const bool right = isMinuteKind(e.typeId) ? actual > 0 && std::abs(e.count - actual) <= 2 : e.count == actual;
        const int payout = m_eventPredictionTypeById.value(e.typeId)[str("payout")].toInt();
        e.pointsObtained = right ? e.wager * payout : 0;
        e.isProcessed = 1;
        credit(e.wager, e.pointsObtained);
    }

    for (auto it = m_triviaAnswers.begin(); it != m_triviaAnswers.end(); ++it) {
        const QJsonObject t = m_trivia.value(it->triviaId);
        if (t[str("match_id")].toInt() != m.id || it->isProcessed)
            continue;
        it->awards.clear();
        if (it->answer == t[str("correct")].toString())
            it->awards.append({ 3, t[str("award_1")].toInt() });
        it->isProcessed = 1;
        credit(0, awardSum(it->awards));
    }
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
    if (m_member.timeZone)
        o.insert(str("time_zone"), *m_member.timeZone);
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
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 ms = now.msecsTo(m.kickoff);
    const bool within = ms < 24LL * 3600 * 1000 && ms > -24LL * 3600 * 1000;
    QJsonObject o {
        { str("id"), m.id },
        { str("seconds_to_kickoff"), ms > 0 ? double(ms) / 1000.0 : 0.0 },
        { str("home_team_score"), m.homeScore },
        { str("visiting_team_score"), m.visitingScore },
        { str("gameweek"), QJsonObject { { str("state"), m.gameweekState }, { str("number"), m.gameweekNumber } } },
        { str("match_datetime"), timestamp(m.kickoff) },
        { str("is_within_24_hours"), within },
        { str("state"), m.state },
        { str("league_id"), m.leagueId },
        { str("home_team"), sideTeamJson(m.homeTeamId) },
        { str("visiting_team"), sideTeamJson(m.visitingTeamId) },
    };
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
    o.insert(str("answered"), answer != m_triviaAnswers.cend() ? answer->answer : QString());
    return o;
}

QJsonObject DevState::commentJson(const Comment &c) const
{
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
    const QDateTime at = m ? m->kickoff.addSecs(qint64(e.minute) * 60) : m_startedAt;
    QJsonObject o {
        { str("object_id"), e.objectId },
        { str("minute"), e.minute },
        { str("match_id"), e.matchId },
        { str("created_at"), timestamp(at) },
        { str("comments"), e.comments },
        { str("target_id"), e.targetId },
    };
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
    QJsonObject o = side;
    o.insert(str("image_url"), url(side[str("image_url")].toString()));
    return o;
}

QJsonObject DevState::vadMatchJson(const QJsonObject &entry) const
{
    return {
        { str("away"), sideJson(entry[str("away")].toObject()) },
        { str("home"), sideJson(entry[str("home")].toObject()) },
        { str("game_id"), entry[str("game_id")].toString() },
        { str("match_id"), entry[str("match_id")].toString() },
    };
}

QJsonObject DevState::statsOfMatch(int matchId) const
{
    const Match *m = findMatch(matchId);
    QJsonObject entry = m_matchStats.value(QString::number(matchId)).toObject();
    if (entry.isEmpty() && m) {
        // A match without statistics yet: its two sides, no groups and no scorers.
        auto bare = [this](int teamId, int goals) {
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
        QJsonObject away = entry[str("away")].toObject();
        home.insert(str("goals"), QString::number(m->homeScore));
        away.insert(str("goals"), QString::number(m->visitingScore));
        entry.insert(str("home"), home);
        entry.insert(str("away"), away);
    }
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
    if (!m || !kickoff.isValid())
        return false;
    // Kick-off texts carry whole seconds; keep the stored moment the same.
    m->kickoff = QDateTime::fromSecsSinceEpoch(kickoff.toSecsSinceEpoch(), Qt::UTC);
    return true;
}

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
    e.objectId = e.id + 50000;
    m_matchEvents.append(e);
    return e.id;
}

void DevState::addTrivium(const QJsonObject &trivium)
{
    m_trivia.insert(trivium[str("id")].toInt(), trivium);
}

void DevState::addScorer(int matchId, bool home, const QString &name, const QString &minute)
{
    const QString key = QString::number(matchId);
    QJsonObject entry = m_matchStats.value(key).toObject();
    const QString sideKey = home ? str("home") : str("away");
    QJsonObject side = entry.value(sideKey).toObject();
    QJsonArray scorers = side.value(str("scorer")).toArray();
    scorers.append(QJsonObject { { str("name"), name }, { str("minute"), minute } });
    side.insert(str("scorer"), scorers);
    entry.insert(sideKey, side);
    m_matchStats.insert(key, entry);
}

int DevState::addComment(int matchId, const QString &name, const QString &comment)
{
    Comment c;
    c.id = ++m_nextId;
    c.matchId = matchId;
    c.memberId = 99;
    c.name = name;
    c.comment = comment;
    c.createdAt = QDateTime::currentDateTimeUtc();
    m_comments.append(c);
    return c.id;
}

// ---------------------------------------------------------------------------
// Member and session

ApiReply DevState::login(const Args &a)
{
    const QString email = a.text(str("email"));
    const QString fbToken = a.text(str("fbToken"));
    QJsonObject result;
    if (email.trimmed().compare(m_devEmail, Qt::CaseInsensitive) == 0 && fbToken == m_devAccessToken) {
        result = { { str("code"), str("0") }, { str("message"), str("Welcome back!") }, { str("token"), issueToken() },
            { str("user_id"), m_member.userId }, { str("member_id"), m_member.id } };
    } else {
        result = { { str("code"), str("1") },
            { str("message"), str("We could not sign you in with this Facebook account.") } };
    }
    return json(QJsonObject { { str("result"), result } });
}

ApiReply DevState::getProfile(const Args &)
{
    return json(memberJson());
}

ApiReply DevState::getMobileParameters(const Args &)
{
    QJsonObject o = m_mobileParameters;
    o.insert(str("bg_image_normal"), url(o[str("bg_image_normal")].toString()));
    o.insert(str("banner_image_normal"), url(o[str("banner_image_normal")].toString()));
    return json(o);
}

ApiReply DevState::updateProfile(const Args &a)
{
    const QString first = a.text(str("first_name")).trimmed();
    const QString last = a.text(str("last_name")).trimmed();
    const QString location = a.text(str("location")).trimmed();
    if (first.isEmpty())
        return response(str("1"), str("Please enter your first name."));
    if (first.size() > 60 || last.size() > 60 || location.size() > 100)
        return response(str("1"), str("That is too long; please shorten it."));
    m_member.firstName = first;
    m_member.lastName = last;
    m_member.location = location;
    return response(str("0"), str("Profile updated"), newTransactionId());
}

ApiReply DevState::updateFavoriteTeam(const Args &a)
{
    const int team = a.integer(str("favorite_team_id"));
    if (!m_teams.contains(team))
        return response(str("1"), str("There is no such team."));
    m_member.favoriteTeamId = team;
    return response(str("0"), str("Favourite team updated"), newTransactionId());
}

ApiReply DevState::getMemberPreferences(const Args &)
{
    QJsonObject o;
    for (auto it = m_member.preferences.cbegin(); it != m_member.preferences.cend(); ++it)
        o.insert(it.key(), it.value());
    o.insert(str("member_id"), m_member.id);
    return json(o);
}

ApiReply DevState::updateMemberPreferences(const Args &a)
{
    const QString text = a.text(str("memberPreferences"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw ArgumentError { str("memberPreferences must be the JSON text of an object") };
    const QJsonObject o = doc.object();
    if (o.isEmpty())
        return xmlResponse(str("1"), str("No preference given"));
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!m_member.preferences.contains(it.key()))
            return xmlResponse(str("1"), QStringLiteral("Unknown preference %1").arg(it.key()));
        if (!it.value().isDouble() || (it.value().toDouble() != 0 && it.value().toDouble() != 1))
            return xmlResponse(str("1"), QStringLiteral("%1 must be 0 or 1").arg(it.key()));
    }
    for (auto it = o.begin(); it != o.end(); ++it)
        m_member.preferences.insert(it.key(), it.value().toInt());
    return xmlResponse(str("0"), str("OK"), newTransactionId());
}

ApiReply DevState::registerDeviceToken(const Args &a)
{
    const int type = a.integer(str("type"));
    const QString token = a.text(str("device_token")).trimmed();
    if (type != 1 && type != 2)
        return xmlResponse(str("1"), str("type must be 1 (iOS) or 2 (Android)"));
    if (token.isEmpty() || token.size() > 4096)
        return xmlResponse(str("1"), str("device_token is empty or too long"));
    const bool known = std::any_of(m_deviceTokens.cbegin(), m_deviceTokens.cend(),
        [&](const DeviceToken &d) { return d.type == type && d.token == token; });
    if (!known)
        m_deviceTokens.append({ type, token });
    return xmlResponse(str("0"), str("OK"), newTransactionId());
}

ApiReply DevState::postFeedback(const Args &a)
{
    const QString subject = a.text(str("subject"));
    const QString message = a.text(str("message"));
    if (message.trimmed().isEmpty())
        return response(str("1"), str("Please write a message."));
    if (message.size() > 4000 || subject.size() > 200)
        return response(str("1"), str("Your message is too long."));
    m_feedbacks.append({ subject, message });
    return response(str("0"), str("Thank you for your feedback"), newTransactionId());
}

ApiReply DevState::getTimezones(const Args &)
{
    return json(m_timezones);
}

ApiReply DevState::updateTimezone(const Args &a)
{
    const QString name = a.text(str("time_zone"));
    for (const QJsonValue &z : std::as_const(m_timezones)) {
        if (z[str("name")].toString() == name) {
            m_member.timeZone = name;
            return response(str("0"), str("Time zone updated"), newTransactionId());
        }
    }
    return response(str("1"), str("Unknown time zone"));
}

// ---------------------------------------------------------------------------
// League

ApiReply DevState::getLeagues(const Args &)
{
    return json(m_leagues);
}

ApiReply DevState::getTeams(const Args &a)
{
    const int league = a.integer(str("league_id"));
    QJsonArray list;
    for (int id : std::as_const(m_teamOrder))
        if (m_teams.value(id)[str("league_id")].toInt() == league)
            list.append(teamJson(id));
    return json(list);
}

ApiReply DevState::getTeam(const Args &a)
{
    const auto id = parseInt(a.path(str("teamId")));
    if (!id || !m_teams.contains(*id))
        throw NotFoundError { str("There is no such team.") };
    return json(teamJson(*id));
}

ApiReply DevState::getPlayers(const Args &a)
{
    const int team = a.integer(str("team_id"));
    QJsonArray list;
    for (auto it = m_players.cbegin(); it != m_players.cend(); ++it)
        if (it.value()[str("team_id")].toInt() == team)
            list.append(playerJson(it.key()));
    return json(list);
}

ApiReply DevState::getMatches(const Args &a)
{
    const int league = a.integer(str("league_id"));
    const int gameweek = a.optInteger(str("gameweek_number")).value_or(-1);
    // -1 asks for the current gameweek: the one of the match nearest to now.
    int wanted = gameweek;
    if (wanted == -1) {
        qint64 nearest = -1;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const Match &m : std::as_const(m_matches)) {
            if (m.leagueId != league)
                continue;
            const qint64 distance = std::abs(now.secsTo(m.kickoff));
            if (nearest < 0 || distance < nearest) {
                nearest = distance;
                wanted = m.gameweekNumber;
            }
        }
    }
    QList<const Match *> chosen;
    for (const Match &m : std::as_const(m_matches))
        if (m.leagueId == league && m.gameweekNumber == wanted)
            chosen.append(&m);
    std::stable_sort(
        chosen.begin(), chosen.end(), [](const Match *x, const Match *y) { return x->kickoff < y->kickoff; });
    QJsonArray list;
    for (const Match *m : chosen)
        list.append(matchJson(*m));
    return json(list);
}

ApiReply DevState::getMatch(const Args &a)
{
    const auto id = parseInt(a.path(str("match_id")));
    const Match *m = id ? findMatch(*id) : nullptr;
    if (!m)
        throw NotFoundError { str("There is no such match.") };
    return json(matchJson(*m));
}

ApiReply DevState::getMatchEvents(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    QList<const MatchEvent *> list;
    for (const MatchEvent &e : std::as_const(m_matchEvents))
        if (e.matchId == matchId)
            list.append(&e);
    // The live feed reads newest first.
    std::stable_sort(list.begin(), list.end(), [](const MatchEvent *x, const MatchEvent *y) {
        return x->minute != y->minute ? x->minute > y->minute : x->id > y->id;
    });
    QJsonArray out;
    for (const MatchEvent *e : list)
        out.append(matchEventJson(*e));
    return json(out);
}

ApiReply DevState::getMatchComments(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    const auto since = a.optInteger(str("since"));
    QList<const Comment *> list;
    for (const Comment &c : std::as_const(m_comments))
        if (c.matchId == matchId && (!since || c.id > *since))
            list.append(&c);
    std::stable_sort(list.begin(), list.end(), [](const Comment *x, const Comment *y) { return x->id > y->id; });
    QJsonArray out;
    for (const Comment *c : list)
        out.append(commentJson(*c));
    return json(out);
}

ApiReply DevState::postMatchComment(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    const QString text = a.text(str("comment")).trimmed();
    if (!findMatch(matchId))
        return json(QJsonObject { { str("code"), str("1") }, { str("message"), str("There is no such match.") } });
    if (text.isEmpty() || text.size() > kMaxTextLength)
        return json(
            QJsonObject { { str("code"), str("1") }, { str("message"), str("A comment needs 1 to 500 characters.") } });
    Comment c;
    c.id = ++m_nextId;
    c.matchId = matchId;
    c.memberId = m_member.id;
    c.name = QStringLiteral("%1 %2").arg(m_member.firstName, m_member.lastName).trimmed();
    c.comment = text;
    c.createdAt = QDateTime::currentDateTimeUtc();
    m_comments.append(c);
    return json(QJsonObject { { str("message"), str("Comment posted") }, { str("code"), str("0") },
        { str("matchComment"), commentJson(c) } });
}

ApiReply DevState::getTrivia(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    const int league = a.integer(str("league_id"));
    QJsonArray out;
    for (const QJsonObject &t : std::as_const(m_trivia)) {
        const Match *m = findMatch(t[str("match_id")].toInt());
        if (!m || m->leagueId != league)
            continue;
        if (matchId != -1 && m->id != matchId)
            continue;
        out.append(triviumJson(t));
    }
    return json(out);
}

ApiReply DevState::getTrivium(const Args &a)
{
    const auto id = parseInt(a.path(str("trivium_id")));
    if (!id || !m_trivia.contains(*id))
        throw NotFoundError { str("There is no such trivia question.") };
    return json(triviumJson(m_trivia.value(*id)));
}

ApiReply DevState::createTriviaAnswer(const Args &a)
{
    const int triviaId = a.wholeReal(str("trivia_id"));
    const QString answer = a.text(str("answer"));
    if (!m_trivia.contains(triviaId))
        return response(str("1"), str("There is no such trivia question."));
    if (answer != str("a") && answer != str("b") && answer != str("c") && answer != str("d"))
        return response(str("1"), str("Please choose answer a, b, c or d."));
    const Match *m = findMatch(m_trivia.value(triviaId)[str("match_id")].toInt());
    const auto held = m_triviaAnswers.constFind(triviaId);
    if (!m || m->state == str("finished") || m->state == str("finishing")
        || (held != m_triviaAnswers.cend() && held->isProcessed))
        return response(str("1"), str("This question is closed."));
    TriviaAnswer t;
    t.triviaId = triviaId;
    t.answer = answer;
    m_triviaAnswers.insert(triviaId, t);
    return response(str("0"), str("Answer received"), newTransactionId());
}

// ---------------------------------------------------------------------------
// Predictions

ApiReply DevState::getMultipliers(const Args &)
{
    return json(QJsonObject { { str("both"), m_multipliers[str("both")].toInt() },
        { str("one"), m_multipliers[str("one")].toInt() }, { str("winner"), m_multipliers[str("winner")].toInt() } });
}

ApiReply DevState::getEventPredictionTypes(const Args &)
{
    QJsonArray out;
    for (const QJsonValue &v : std::as_const(m_eventPredictionTypes))
        out.append(QJsonObject { { str("id"), v[str("id")].toInt() }, { str("name"), v[str("name")].toString() },
            { str("payout"), v[str("payout")].toInt() } });
    return json(out);
}

ApiReply DevState::getPredictions(const Args &a)
{
    // getPrediction asks by match_id, getPredictions by a list of ids.
    QList<int> ids;
    if (a.has(str("match_ids"))) {
        const QString text = a.text(str("match_ids"));
        if (!text.isEmpty()) {
            for (const QString &part : text.split(u',')) {
                const auto id = parseInt(part);
                if (!id)
                    throw ArgumentError { str("match_ids must be whole numbers joined by \",\"") };
                ids.append(*id);
            }
        }
    } else {
        ids.append(a.integer(str("match_id")));
    }
    QJsonArray out;
    QSet<int> seen;
    for (int id : std::as_const(ids)) {
        const auto p = m_predictions.constFind(id);
        if (p != m_predictions.cend() && !seen.contains(id)) {
            seen.insert(id);
            out.append(predictionJson(*p));
        }
    }
    return json(out);
}

ApiReply DevState::getEventPredictions(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    QJsonArray out;
    for (const EventPrediction &e : m_eventPredictions.value(matchId))
        out.append(eventPredictionJson(e));
    return json(out);
}

ApiReply DevState::createPrediction(const Args &a)
{
    const int matchId = a.wholeReal(str("match_id"));
    const int home = a.wholeReal(str("home_team_score"));
    const int visiting = a.wholeReal(str("visiting_team_score"));
    // The prediction form also carries the stakes and the event predictions; the
    // plain operation only the two scores.
    const bool isForm = a.has(str("wager"));
    int wager = 0;
    QList<EventPredictionInput> events;
    if (isForm) {
        wager = a.integer(str("wager"));
        QString why;
        const auto parsed = parseEventPredictions(a.fields(), &why);
        if (!parsed)
            throw ArgumentError { why };
        events = *parsed;
    } else {
        QString why;
        const auto parsed = parseEventPredictions(a.fields(), &why);
        if (!parsed)
            throw ArgumentError { why };
        if (!parsed->isEmpty())
            throw ArgumentError { str("wager is required with event predictions") };
    }

    Match *m = findMatch(matchId);
    if (!m)
        return response(str("1"), str("There is no such match."));
    const QString closed = predictionClosedReason(*m);
    if (!closed.isEmpty())
        return response(str("-2"), closed);
    if (home < 0 || home > 99 || visiting < 0 || visiting > 99)
        return response(str("1"), str("Scores must lie between 0 and 99."));
    if (wager < 0)
        return response(str("1"), str("A stake cannot be negative."));

    QSet<int> kinds;
    for (const EventPredictionInput &e : std::as_const(events)) {
        if (!m_eventPredictionTypeById.contains(e.eventPredictionTypeId))
            return response(str("1"), QStringLiteral("Unknown event prediction type %1.").arg(e.eventPredictionTypeId));
        if (kinds.contains(e.eventPredictionTypeId))
            return response(
                str("1"), QStringLiteral("Event prediction type %1 is given twice.").arg(e.eventPredictionTypeId));
        kinds.insert(e.eventPredictionTypeId);
        if (e.wager < 0)
            return response(str("1"), str("A stake cannot be negative."));
        if (isMinuteKind(e.eventPredictionTypeId)) {
            const bool first = isFirstHalfKind(e.eventPredictionTypeId);
            if (first ? (e.count < 1 || e.count > 45) : (e.count < 46 || e.count > 90))
                return response(str("1"),
                    first ? str("Invalid minute. Valid minutes are 1-45.")
                          : str("Invalid minute. Valid minutes are 46-90."));
        } else if (e.count < 0 || e.count > 999) {
            return response(str("1"), str("A count must lie between 0 and 999."));
        }
    }

    const int oldStake = openStakeOf(matchId);
    qint64 newStake = isForm ? qint64(wager) : qint64(m_predictions.value(matchId).wager);
    if (isForm) {
        for (const EventPredictionInput &e : std::as_const(events))
            newStake += e.wager;
    } else {
        for (const EventPrediction &e : m_eventPredictions.value(matchId))
            newStake += e.wager;
    }
    const qint64 available = qint64(m_member.pointsNet) + oldStake;
    if (newStake > available)
        return response(
            str("-1"), QStringLiteral("Not enough stars: you staked %1 and have %2.").arg(newStake).arg(available));

    Prediction p = m_predictions.value(matchId);
    if (p.id == 0) {
        p.id = ++m_nextId;
        p.matchId = matchId;
    }
    p.home = home;
    p.visiting = visiting;
    if (isForm) {
        p.wager = wager;
        QList<EventPrediction> updated;
        const QList<EventPrediction> previous = m_eventPredictions.value(matchId);
        for (const EventPredictionInput &in : std::as_const(events)) {
            EventPrediction e;
            for (const EventPrediction &old : previous)
                if (old.typeId == in.eventPredictionTypeId)
                    e = old;
            if (e.id == 0)
                e.id = ++m_nextId;
            e.matchId = matchId;
            e.typeId = in.eventPredictionTypeId;
            e.count = in.count;
            e.wager = in.wager;
            updated.append(e);
        }
        m_eventPredictions.insert(matchId, updated);
    }
    m_predictions.insert(matchId, p);
    m_member.pointsNet = int(available - newStake);
    return response(str("0"), str("Your prediction has been saved."), newTransactionId());
}

ApiReply DevState::createEventPrediction(const Args &a)
{
    // The object travels as JSON text: {"match_id": 206, "event_predictions": [
    // {"event_prediction_type_id": 1, "count": 9, "wager": 10}, ...]}, or as an array
    // of such entries that each carry their match_id.
    const QString text = a.text(str("eventPredictions"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || (!doc.isObject() && !doc.isArray()))
        throw ArgumentError { str("eventPredictions must be JSON text") };
    QJsonArray entries;
    int defaultMatch = 0;
    if (doc.isObject()) {
        defaultMatch = doc.object()[str("match_id")].toInt();
        entries = doc.object()[str("event_predictions")].toArray();
    } else {
        entries = doc.array();
    }
    QMap<int, QList<EventPredictionInput>> byMatch;
    for (const QJsonValue &v : std::as_const(entries)) {
        if (!v.isObject())
            throw ArgumentError { str("each event prediction must be an object") };
        const QJsonObject o = v.toObject();
        const int matchId = o.contains(str("match_id")) ? o[str("match_id")].toInt() : defaultMatch;
        for (const char *key : { "event_prediction_type_id", "count", "wager" })
            if (!o.value(str(key)).isDouble())
                throw ArgumentError { QStringLiteral("%1 must be a number").arg(str(key)) };
        byMatch[matchId].append(
            { 0, o[str("event_prediction_type_id")].toInt(), o[str("count")].toInt(), o[str("wager")].toInt() });
    }
    if (byMatch.isEmpty())
        return json(QJsonObject { { str("code"), str("1") }, { str("message"), str("No event prediction given.") } });
    int saved = 0;
    for (auto it = byMatch.cbegin(); it != byMatch.cend(); ++it) {
        Match *m = findMatch(it.key());
        if (!m)
            return json(QJsonObject { { str("code"), str("1") }, { str("message"), str("There is no such match.") } });
        const QString closed = predictionClosedReason(*m);
        if (!closed.isEmpty())
            return json(QJsonObject { { str("code"), str("-2") }, { str("message"), closed } });
        QList<EventPrediction> list = m_eventPredictions.value(it.key());
        const int oldStake = openStakeOf(it.key());
        for (const EventPredictionInput &in : it.value()) {
            if (!m_eventPredictionTypeById.contains(in.eventPredictionTypeId) || in.wager < 0 || in.count < 0)
                return json(
                    QJsonObject { { str("code"), str("1") }, { str("message"), str("Invalid event prediction.") } });
            auto found = std::find_if(list.begin(), list.end(),
                [&](const EventPrediction &e) { return e.typeId == in.eventPredictionTypeId; });
            if (found == list.end()) {
                EventPrediction e;
                e.id = ++m_nextId;
                e.matchId = it.key();
                e.typeId = in.eventPredictionTypeId;
                list.append(e);
                found = list.end() - 1;
            }
            found->count = in.count;
            found->wager = in.wager;
        }
        qint64 newStake = m_predictions.contains(it.key()) ? m_predictions.value(it.key()).wager : 0;
        for (const EventPrediction &e : std::as_const(list))
            newStake += e.wager;
        if (newStake > qint64(m_member.pointsNet) + oldStake)
            return json(QJsonObject { { str("code"), str("-1") }, { str("message"), str("Not enough stars.") } });
        m_member.pointsNet = int(qint64(m_member.pointsNet) + oldStake - newStake);
        m_eventPredictions.insert(it.key(), list);
        saved += int(it.value().size());
    }
    return json(QJsonObject {
        { str("code"), str("0") }, { str("message"), QStringLiteral("%1 event predictions saved").arg(saved) } });
}

ApiReply DevState::updatePredictionCount(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    const int kind = a.integer(str("event_type_id"));
    const int count = a.integer(str("count"));
    auto reply = [&](int code, const QString &message, int held) {
        return json(QJsonObject { { str("message"), message }, { str("count"), held }, { str("code"), code },
            { str("prediction_event_type_id"), kind } });
    };
    Match *m = findMatch(matchId);
    if (!m)
        return reply(1, str("There is no such match."), 0);
    const QString closed = predictionClosedReason(*m);
    if (!closed.isEmpty())
        return reply(-2, closed, m_predictions.value(matchId).counts.value(kind));
    if (kind < 1 || kind > 5)
        return reply(1, str("event_type_id must lie between 1 and 5."), 0);
    if (count < 0 || count > 999)
        return reply(1, str("A count must lie between 0 and 999."), m_predictions.value(matchId).counts.value(kind));
    Prediction p = m_predictions.value(matchId);
    if (p.id == 0) {
        p.id = ++m_nextId;
        p.matchId = matchId;
    }
    p.counts.insert(kind, count);
    m_predictions.insert(matchId, p);
    return reply(0, str("Count updated"), count);
}

ApiReply DevState::getPredictionResults(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    QJsonObject o;
    const auto p = m_predictions.constFind(matchId);
    if (p != m_predictions.cend())
        o.insert(str("prediction"), predictionJson(*p));
    QJsonArray events;
    for (const EventPrediction &e : m_eventPredictions.value(matchId)) {
        QJsonObject entry {
            { str("member_points"), awardsJson(e.awards) },
            { str("count"), e.count },
            { str("is_processed"), e.isProcessed },
            { str("points_obtained"), e.pointsObtained },
            { str("event_prediction_type_id"), e.typeId },
            { str("wager"), e.wager },
        };
        if (m_eventPredictionTypeById.contains(e.typeId))
            entry.insert(str("event_prediction_type"),
                QJsonObject { { str("name"), m_eventPredictionTypeById.value(e.typeId)[str("name")] } });
        events.append(entry);
    }
    QJsonArray trivia;
    for (const TriviaAnswer &t : std::as_const(m_triviaAnswers)) {
        const QJsonObject question = m_trivia.value(t.triviaId);
        if (question[str("match_id")].toInt() != matchId)
            continue;
        trivia.append(QJsonObject { { str("member_points"), awardsJson(t.awards) }, { str("answer"), t.answer },
            { str("is_processed"), t.isProcessed }, { str("points_obtained"), t.pointsObtained },
            { str("trivium"), triviumJson(question) } });
    }
    o.insert(str("event_predictions"), events);
    o.insert(str("trivia_answers"), trivia);
    return json(o);
}

// ---------------------------------------------------------------------------
// Reports and statistics

ApiReply DevState::getMatchReports(const Args &a)
{
    const int league = a.integer(str("league_id"));
    const int offset = a.optInteger(str("offset")).value_or(0);
    const int limit = a.optInteger(str("limit")).value_or(10);
    if (offset < 0)
        throw ArgumentError { str("offset must not be negative") };
    if (limit < 0 || limit > 100)
        throw ArgumentError { str("limit must lie between 0 and 100") };
    auto bound = [&](const char *name) -> std::optional<QDateTime> {
        const auto text = a.optText(str(name));
        if (!text)
            return std::nullopt;
        const QDateTime t = QDateTime::fromString(*text, Qt::ISODate);
        if (!t.isValid())
            throw ArgumentError { QStringLiteral("%1 must be a W3C date-time").arg(str(name)) };
        return t.toUTC();
    };
    const auto before = bound("before");
    const auto after = bound("after");

    QJsonArray out;
    int skipped = 0;
    for (const QJsonValue &v : std::as_const(m_reports)) {
        if (v[str("league_id")].toInt() != league)
            continue;
        const QDateTime at = m_startedAt.addSecs(qint64(v[str("offset_hours")].toInt()) * 3600);
        if ((before && at >= *before) || (after && at <= *after))
            continue;
        if (skipped++ < offset)
            continue;
        if (out.size() >= limit)
            break;
        QJsonObject r {
            { str("report_picture"), url(v[str("report_picture")].toString()) },
            { str("id"), v[str("id")].toInt() },
            { str("home_team_score"), v[str("home_team_score")].toInt() },
            { str("visiting_team_score"), v[str("visiting_team_score")].toInt() },
            { str("match_datetime"), timestamp(at) },
            { str("report_picture_medium"), url(v[str("report_picture_medium")].toString()) },
            { str("state"), v[str("state")].toString() },
            { str("report_picture_thumb"), url(v[str("report_picture_thumb")].toString()) },
        };
        if (v.toObject().contains(str("title")))
            r.insert(str("title"), v[str("title")].toString());
        if (v.toObject().contains(str("report_text")))
            r.insert(str("report_text"), v[str("report_text")].toString());
        out.append(r);
    }
    return json(out);
}

ApiReply DevState::vadPreviousMatches(const Args &a)
{
    const int limit = a.integer(str("limit"));
    const int offset = a.integer(str("offset"));
    if (offset < 0)
        throw ArgumentError { str("offset must not be negative") };
    if (limit < 0 || limit > 100)
        throw ArgumentError { str("limit must lie between 0 and 100") };
    QJsonArray page;
    for (qsizetype i = offset; i < m_previousMatches.size() && page.size() < limit; ++i)
        page.append(vadMatchJson(m_previousMatches.at(i).toObject()));
    return json(QJsonObject { { str("message"), str("OK") }, { str("vad_match"), page }, { str("code"), 0 } });
}

ApiReply DevState::vadPreviousMatchDetail(const Args &a)
{
    const QString gameId = a.text(str("game_id"));
    for (const QJsonValue &v : std::as_const(m_previousMatches))
        if (v[str("game_id")].toString() == gameId)
            return json(QJsonObject { { str("vad_match"), vadMatchJson(v.toObject()) } });
    throw NotFoundError { str("There is no such previous match.") };
}

ApiReply DevState::vadMatchStatsDetail(const Args &a)
{
    const auto id = parseInt(a.text(str("match_id")));
    if (!id)
        throw ArgumentError { str("match_id must be a whole number") };
    if (!findMatch(*id))
        throw NotFoundError { str("There is no such match.") };
    return json(QJsonObject { { str("vad_match"), statsOfMatch(*id) } });
}

ApiReply DevState::vadMatchStats(const Args &)
{
    // The match of the moment: the first one in progress, else the latest played.
    const Match *pick = nullptr;
    for (const Match &m : std::as_const(m_matches))
        if (m.state == str("in-progress") && (!pick || m.kickoff < pick->kickoff))
            pick = &m;
    if (!pick)
        for (const Match &m : std::as_const(m_matches))
            if (m.state == str("finished") && (!pick || m.kickoff > pick->kickoff))
                pick = &m;
    if (!pick)
        return json(QJsonObject {});
    const QJsonObject v = statsOfMatch(pick->id);
    return json(QJsonObject { { str("away"), v[str("away")] }, { str("home"), v[str("home")] } });
}

// ---------------------------------------------------------------------------
// Prizes and purchases

ApiReply DevState::getProducts(const Args &a)
{
    const int category = a.integer(str("product_category"));
    QJsonArray out;
    for (const QJsonObject &p : std::as_const(m_products)) {
        if (p[str("product_category")].toInt() != category)
            continue;
        out.append(QJsonObject { { str("id"), p[str("id")].toInt() },
            { str("picture_medium"), url(p[str("picture_medium")].toString()) },
            { str("picture_thumb"), url(p[str("picture_thumb")].toString()) },
            { str("description"), p[str("description")].toString() }, { str("name"), p[str("name")].toString() },
            { str("points_required"), p[str("points_required")].toInt() },
            { str("quantity_in_stock"), p[str("quantity_in_stock")].toInt() } });
    }
    return json(out);
}

ApiReply DevState::redeemProduct(const Args &a)
{
    const int id = a.integer(str("product_id"));
    for (QJsonObject &p : m_products) {
        if (p[str("id")].toInt() != id)
            continue;
        const int required = p[str("points_required")].toInt();
        const int stock = p[str("quantity_in_stock")].toInt();
        if (stock <= 0)
            return response(str("1"), str("Sorry, this prize is out of stock."));
        if (m_member.pointsNet < required)
            return response(str("1"),
                QStringLiteral("You need %1 stars for this prize and have %2.").arg(required).arg(m_member.pointsNet));
        p.insert(str("quantity_in_stock"), stock - 1);
        m_member.points -= required;
        m_member.pointsNet -= required;
        return response(str("0"), str("Product successfully redeemed"), newTransactionId());
    }
    return response(str("1"), str("There is no such prize."));
}

ApiReply DevState::verifyReceipt(const Args &a)
{
    const QString encoded = a.text(str("encoded_receipt"));
    QString why;
    const auto receipt = decodeReceipt(encoded, &why);
    if (!receipt)
        return response(str("1"), QStringLiteral("The receipt was refused: %1.").arg(why));
    if (!m_pointPackages.contains(receipt->productId))
        return response(str("1"), str("The receipt is for an unknown product."));
    if (m_creditedTransactions.contains(receipt->transactionId))
        return response(str("1"), str("This purchase has already been credited."), receipt->transactionId);
    const qint64 points = qint64(m_pointPackages.value(receipt->productId)) * receipt->quantity;
    if (qint64(m_member.points) + points > std::numeric_limits<int>::max())
        return response(str("1"), str("The receipt was refused: too many points."));
    m_creditedTransactions.insert(receipt->transactionId);
    m_member.points += int(points);
    m_member.pointsNet += int(points);
    return response(str("0"), QStringLiteral("%1 points added").arg(points), receipt->transactionId);
}

} // namespace devserver
