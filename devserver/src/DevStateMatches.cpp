/*
 * Answers calls about leagues, teams, matches, comments, trivia, predictions and reports from
 * tables held in memory, and settles stakes against a match's score. A handler reads its arguments
 * from Args, finds the rows and turns them into JSON; a lookup by path id throws NotFoundError,
 * while the calls that save something report a refusal as a code and a message. Stakes run through
 * m_member: saving a prediction takes them out of pointsNet, and settle later credits the winnings
 * and marks the row processed. New comments and predictions share the id counter m_nextId.
 * generateMatches fills a league whose scores getMatches then moves on through
 * scoreGeneratedGoals.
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

// Settling credits what a won stake brings (the stake times its multiplier or
// payout, plus any award): it comes back into points_net, and points grow by what
// was won beyond the stake. A lost stake leaves points.
void DevState::settle(Match &m)
{
    const int bothMultiplier = m_multipliers[str("both")].toInt();
    const int oneMultiplier = m_multipliers[str("one")].toInt();
    const int winnerMultiplier = m_multipliers[str("winner")].toInt();
    // The stake left pointsNet when the prediction was saved, so here pointsNet gains the whole of
    // won while points moves by the difference. A stake of 10 that wins 30 adds 20 to points and
    // 30 to pointsNet; one that wins nothing takes 10 from points and leaves pointsNet alone.
    auto credit = [this](int stake, int won) {
        m_member.points += won - stake;
        m_member.pointsNet += won;
    };

    // isProcessed guards every kind of stake below, so settling the same match again credits
    // nothing twice.
    auto p = m_predictions.find(m.id);
    if (p != m_predictions.end() && !p->isProcessed) {
        const bool both = p->home == m.homeScore && p->visiting == m.visitingScore;
        const bool one = p->home == m.homeScore || p->visiting == m.visitingScore;
        const bool winner = sign(p->home - p->visiting) == sign(m.homeScore - m.visitingScore);
        // An exact score uses its own multiplier alone. Otherwise the larger of the other two
        // counts, not their sum: 2-1 predicted for a 3-1 result has both the right winner and one
        // right score, and gets whichever multiplier is higher.
        const int multiplier = both ? bothMultiplier : std::max(winner ? winnerMultiplier : 0, one ? oneMultiplier : 0);
        p->pointsObtained = p->wager * multiplier;
        p->awards.clear();
        // Integer division rounds the extra award down, so a stake of 5 brings 2. The award is
        // added to the winnings on top of the multiplied stake.
        if (both && p->wager > 0)
            p->awards.append({ 1, p->wager / 2 });
        p->isProcessed = 1;
        credit(p->wager, p->pointsObtained + awardSum(p->awards));
    }

    // Works on a copy, so the total of goals, entered as kind 6, is derived from the score each
    // time and never stored in the match.
    QMap<int, int> facts = m.facts;
    facts.insert(6, m.homeScore + m.visitingScore);
    for (EventPrediction &e : m_eventPredictions[m.id]) {
        if (e.isProcessed)
            continue;
        const int actual = facts.value(e.typeId);
        // A minute may be off by two either way: an actual 30 accepts 28 to 32. A fact that is
        // absent reads as 0, which for a minute means it did not happen, hence the test for more
        // than 0. Other kinds must match exactly.
        const bool right = isMinuteKind(e.typeId) ? actual > 0 && std::abs(e.count - actual) <= 2 : e.count == actual;
        const int payout = m_eventPredictionTypeById.value(e.typeId)[str("payout")].toInt();
        e.pointsObtained = right ? e.wager * payout : 0;
        e.isProcessed = 1;
        credit(e.wager, e.pointsObtained);
    }

    // Answers are keyed by question, not by match, so all of them are walked and the question
    // tells which match each belongs to.
    for (auto it = m_triviaAnswers.begin(); it != m_triviaAnswers.end(); ++it) {
        const QJsonObject t = m_trivia.value(it->triviaId);
        if (t[str("match_id")].toInt() != m.id || it->isProcessed)
            continue;
        it->awards.clear();
        if (it->answer == t[str("correct")].toString())
            it->awards.append({ 3, t[str("award_1")].toInt() });
        it->isProcessed = 1;
        // An answer costs no stake, so points and pointsNet rise by the same award.
        credit(0, awardSum(it->awards));
    }
}

// ---------------------------------------------------------------------------
// League

ApiReply DevState::getLeagues(const Args &)
{
    return json(m_leagues);
}

// Walks m_teamOrder rather than the team map, so the reply keeps that order. A league without
// teams gives an empty array, not an error.
ApiReply DevState::getTeams(const Args &a)
{
    const int league = a.integer(str("league_id"));
    QJsonArray list;
    for (int id : std::as_const(m_teamOrder))
        if (m_teams.value(id)[str("league_id")].toInt() == league)
            list.append(teamJson(id));
    return json(list);
}

// An id that does not parse and an id that is unknown end in the same NotFoundError. The test of
// id comes first because dereferencing an empty optional is undefined.
ApiReply DevState::getTeam(const Args &a)
{
    const auto id = parseInt(a.path(str("teamId")));
    if (!id || !m_teams.contains(*id))
        throw NotFoundError { str("There is no such team.") };
    return json(teamJson(*id));
}

// Filters the whole player map by team, so an unknown team gives an empty array.
ApiReply DevState::getPlayers(const Args &a)
{
    const int team = a.integer(str("team_id"));
    QJsonArray list;
    for (auto it = m_players.cbegin(); it != m_players.cend(); ++it)
        if (it.value()[str("team_id")].toInt() == team)
            list.append(playerJson(it.key()));
    return json(list);
}

// Picks the gameweek first, then lets goals fall, then builds the list. For the generated league
// this read therefore changes scores on each call.
ApiReply DevState::getMatches(const Args &a)
{
    const int league = a.integer(str("league_id"));
    const int gameweek = a.optInteger(str("gameweek_number")).value_or(-1);
    // -1 asks for the current gameweek: the one of the match nearest to now.
    int wanted = gameweek;
    if (wanted == -1) {
        // A negative nearest means that no match has been looked at yet. Distance ignores
        // direction, so a match 1 hour ago beats one 2 hours ahead, and on a tie the earlier row
        // stays. A league without matches leaves wanted at -1.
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
    // Must come before the reply is built, so that the goals scored by this call already show in
    // it.
    if (league == m_generatedLeagueId)
        scoreGeneratedGoals();
    // The pointers lead into m_matches, so nothing may add or remove matches until the reply has
    // been built.
    QList<const Match *> chosen;
    for (const Match &m : std::as_const(m_matches))
        if (m.leagueId == league && m.gameweekNumber == wanted)
            chosen.append(&m);
    // The stable sort keeps matches with the same kick-off in their stored order, so repeated
    // calls list them alike.
    std::stable_sort(
        chosen.begin(), chosen.end(), [](const Match *x, const Match *y) { return x->kickoff < y->kickoff; });
    QJsonArray list;
    for (const Match *m : chosen)
        list.append(matchJson(*m));
    return json(list);
}

// Replaces all matches of the league with count new ones, whose ids run up from firstId, and sets
// up the state that scoreGeneratedGoals reads. Matches of other leagues stay.
void DevState::generateMatches(int leagueId, int firstId, int count, int goalsPerAnswer)
{
    m_matches.removeIf([leagueId](const Match &m) { return m.leagueId == leagueId; });
    // A negative number is held as 0, which turns the goals off.
    m_generatedGoalsPerAnswer = std::max(goalsPerAnswer, 0);
    m_generatedLeagueId = leagueId;
    // With -1 the search for the next scorer begins at index 0, since it looks from the row after
    // the last one.
    m_lastScorer = -1;
    // The pairing below divides by teams - 1 and needs an opponent, so fewer than two teams leave
    // the league empty. The old matches are already gone by then.
    if (m_teamOrder.size() < 2)
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const int teams = int(m_teamOrder.size());
    m_matches.reserve(m_matches.size() + count);
    for (int i = 0; i < count; ++i) {
        // Every 19th played, every 23rd under way, the others open; each team meets
        // the others in turn.
        const bool played = i % 19 == 7;
        // Played wins where both patterns meet, as at i = 235, which leaves 7 when divided by 19
        // and 5 when divided by 23.
        const bool live = !played && i % 23 == 5;
        Match m;
        m.id = firstId + i;
        m.leagueId = leagueId;
        m.homeTeamId = m_teamOrder.at(i % teams);
        // The distance to the opponent runs from 1 to teams - 1, so a team never meets itself, and
        // it grows by one after each full round of home teams. With 4 teams, i = 5 has team 1 at
        // home and a distance of 1 + 1 % 3 = 2, which gives team 3 as visitor.
        m.visitingTeamId = m_teamOrder.at((i % teams + 1 + (i / teams) % (teams - 1)) % teams);
        // Kick-offs in the order of the rows, which the list keeps.
        m.kickoff = now.addSecs(3600 + qint64(i) * 1800);
        m.state = played ? str("finished") : live ? str("in-progress") : str("open");
        // Scores follow from the row number and repeat from run to run: i = 7 is played and ends
        // 3-1, i = 5 is under way at 1-2. Open matches stay at 0-0.
        m.homeScore = played || live ? i % 4 : 0;
        m.visitingScore = played || live ? i % 3 : 0;
        m.gameweekNumber = 1;
        m.gameweekState = str("open");
        m_matches.append(m);
    }
}

// Hands out up to m_generatedGoalsPerAnswer goals, one at a time, going round the matches under
// way and carrying on where the previous call stopped.
void DevState::scoreGeneratedGoals()
{
    const qsizetype n = m_matches.size();
    int goals = m_generatedGoalsPerAnswer;
    // At most one round through the league, so a league with nothing under way ends the search.
    for (qsizetype step = 1; goals > 0 && step <= n; ++step) {
        // The remainder wraps the search past the end and keeps the index in range even if the
        // list has shrunk since the last goal. An empty list never gets here, because the loop
        // needs step <= n.
        const qsizetype i = (m_lastScorer + step) % n;
        Match &m = m_matches[i];
        if (m.leagueId != m_generatedLeagueId || m.state != str("in-progress"))
            continue;
        // The parity of the total picks the side, so goals in one match alternate: 1-2 has an odd
        // total and becomes 1-3, whose even total then makes it 2-3.
        if ((m.homeScore + m.visitingScore) % 2 == 0)
            ++m.homeScore;
        else
            ++m.visitingScore;
        // Remembering the row spreads goals over all live matches instead of giving them to the
        // first one each time.
        m_lastScorer = i;
        --goals;
        // The loop's increment makes this 1, so the next search starts just after the scorer and
        // again has a full round. Step n leads back to the scorer itself, so a single live match
        // can take all the goals.
        step = 0;
    }
}

// The pointer stays null both for an id that does not parse and for one that is unknown, so one
// check covers both.
ApiReply DevState::getMatch(const Args &a)
{
    const auto id = parseInt(a.path(str("match_id")));
    const Match *m = id ? findMatch(*id) : nullptr;
    if (!m)
        throw NotFoundError { str("There is no such match.") };
    return json(matchJson(*m));
}

// An unknown match is not an error here; it gives an empty array.
ApiReply DevState::getMatchEvents(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    QList<const MatchEvent *> list;
    for (const MatchEvent &e : std::as_const(m_matchEvents))
        if (e.matchId == matchId)
            list.append(&e);
    // The live feed reads newest first.
    std::stable_sort(list.begin(), list.end(), [](const MatchEvent *x, const MatchEvent *y) {
        // Within the same minute the higher id goes first, which makes the order definite.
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
    // This is a comment id, not a time, and it is exclusive: 40 returns comments from 41 up.
    // Without it all comments of the match are returned.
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

// Refusals come back as an ordinary reply with code "1", and nothing is stored. On success the
// stored comment is returned, so the caller learns its id and time.
ApiReply DevState::postMatchComment(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    const QString text = a.text(str("comment")).trimmed();
    if (!findMatch(matchId))
        return json(QJsonObject { { str("code"), str("1") }, { str("message"), str("There is no such match.") } });
    // The text has been trimmed already, so blanks alone count as empty and do not use up the
    // limit. The size counts UTF-16 units, so a character outside the basic plane counts as two.
    if (text.isEmpty() || text.size() > kMaxTextLength)
        return json(
            QJsonObject { { str("code"), str("1") }, { str("message"), str("A comment needs 1 to 500 characters.") } });
    Comment c;
    // Ids only grow, which is what lets getMatchComments use them both for newest first and for
    // its since argument.
    c.id = ++m_nextId;
    c.matchId = matchId;
    c.memberId = m_member.id;
    // Passing both names to one arg call keeps a "%2" inside the first name from being replaced.
    // Trimming removes the space left over when either name is empty.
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
        // The league is known only through the match, so a question whose match cannot be found is
        // left out.
        const Match *m = findMatch(t[str("match_id")].toInt());
        if (!m || m->leagueId != league)
            continue;
        // A match_id of -1 asks for the questions of all matches in the league.
        if (matchId != -1 && m->id != matchId)
            continue;
        out.append(triviumJson(t));
    }
    return json(out);
}

// Looks the question up by its own id, without the match and league checks that getTrivia makes.
ApiReply DevState::getTrivium(const Args &a)
{
    const auto id = parseInt(a.path(str("trivium_id")));
    if (!id || !m_trivia.contains(*id))
        throw NotFoundError { str("There is no such trivia question.") };
    return json(triviumJson(m_trivia.value(*id)));
}

// Stores one answer per question, and a later answer replaces the earlier one until the question
// closes. Settling then compares the letter with the correct one.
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
    // A match in progress still takes answers. An answer already processed also closes the
    // question, since replacing it would reset isProcessed and let settle pay the award again.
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
    // A multiplier missing from the settings is reported as 0, the same value settle would use.
    return json(QJsonObject { { str("both"), m_multipliers[str("both")].toInt() },
        { str("one"), m_multipliers[str("one")].toInt() }, { str("winner"), m_multipliers[str("winner")].toInt() } });
}

// Copies just the id, name and payout of each type, so other keys in the stored table do not reach
// the reply.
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
    // When both arguments are given, the list wins. An empty list is valid and gives an empty
    // array, whereas one bad number rejects the whole call.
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
    // Repeated ids give one row, in the order first asked for, and ids without a prediction are
    // skipped: "7,9,7" with a prediction only for 7 returns one row.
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

// Returns the stored rows in their saved order, or an empty array if the match has none.
ApiReply DevState::getEventPredictions(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    QJsonArray out;
    for (const EventPrediction &e : m_eventPredictions.value(matchId))
        out.append(eventPredictionJson(e));
    return json(out);
}

// Checks everything before it changes anything, so a refused call leaves the prediction, its
// events and pointsNet as they were. A malformed request throws ArgumentError; a broken rule of
// the game comes back as a code: "1" for invalid values, "-2" for a closed match and "-1" for too
// few stars.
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
        // The plain operation parses the event fields too, purely to reject them: without this
        // check event predictions sent without a wager would be dropped silently.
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

    // One event prediction per type is allowed, because saved rows are matched up by type further
    // down.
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
            // First-half kinds take minutes 1 to 45 and the other minute kinds 46 to 90, so 45 is
            // refused for the second half and 46 for the first.
            if (first ? (e.count < 1 || e.count > 45) : (e.count < 46 || e.count > 90))
                return response(str("1"),
                    first ? str("Invalid minute. Valid minutes are 1-45.")
                          : str("Invalid minute. Valid minutes are 46-90."));
        } else if (e.count < 0 || e.count > 999) {
            return response(str("1"), str("A count must lie between 0 and 999."));
        }
    }

    const int oldStake = openStakeOf(matchId);
    // The form replaces all stakes of the match, whereas the plain operation keeps the ones
    // already held and so counts those. The sum is 64-bit because several large int stakes could
    // overflow an int.
    qint64 newStake = isForm ? qint64(wager) : qint64(m_predictions.value(matchId).wager);
    if (isForm) {
        for (const EventPredictionInput &e : std::as_const(events))
            newStake += e.wager;
    } else {
        for (const EventPrediction &e : m_eventPredictions.value(matchId))
            newStake += e.wager;
    }
    // The old stake is given back before the new one is taken, so only the difference matters.
    // With 40 in pointsNet and 10 staked, 50 is available; a new total of 35 passes and leaves 15.
    const qint64 available = qint64(m_member.pointsNet) + oldStake;
    if (newStake > available)
        return response(
            str("-1"), QStringLiteral("Not enough stars: you staked %1 and have %2.").arg(newStake).arg(available));

    // An existing prediction is edited in place, which keeps its id and the counts set by
    // updatePredictionCount. If there is none, value gives a fresh one whose id of 0 marks it as
    // new.
    Prediction p = m_predictions.value(matchId);
    if (p.id == 0) {
        p.id = ++m_nextId;
        p.matchId = matchId;
    }
    p.home = home;
    p.visiting = visiting;
    if (isForm) {
        p.wager = wager;
        // The new list replaces the old one as a whole, so a type left out of the form loses its
        // event prediction, and its stake is not in newStake either.
        QList<EventPrediction> updated;
        const QList<EventPrediction> previous = m_eventPredictions.value(matchId);
        for (const EventPredictionInput &in : std::as_const(events)) {
            EventPrediction e;
            // Starts from the old row of the same type, if there is one, so that it keeps its id.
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
    // Cannot go below zero, because a stake larger than available was refused above.
    m_member.pointsNet = int(available - newStake);
    return response(str("0"), str("Your prediction has been saved."), newTransactionId());
}

// Merges into the event predictions already held, unlike the form in createPrediction, which
// replaces them. Entries are grouped by match first, so that each match gets one stake check over
// its full list.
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
        // Used for entries that name no match of their own; an entry's own match_id goes before
        // it.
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
        // A missing key and a number sent as a string both fail this test, so toInt below does not
        // quietly turn them into 0.
        for (const char *key : { "event_prediction_type_id", "count", "wager" })
            if (!o.value(str(key)).isDouble())
                throw ArgumentError { QStringLiteral("%1 must be a number").arg(str(key)) };
        byMatch[matchId].append(
            { 0, o[str("event_prediction_type_id")].toInt(), o[str("count")].toInt(), o[str("wager")].toInt() });
    }
    if (byMatch.isEmpty())
        return json(QJsonObject { { str("code"), str("1") }, { str("message"), str("No event prediction given.") } });
    int saved = 0;
    // Each match is checked and saved before the next, in ascending id, so the stars it takes are
    // already gone from pointsNet when the next one is checked.
    for (auto it = byMatch.cbegin(); it != byMatch.cend(); ++it) {
        Match *m = findMatch(it.key());
        if (!m)
            return json(QJsonObject { { str("code"), str("1") }, { str("message"), str("There is no such match.") } });
        const QString closed = predictionClosedReason(*m);
        if (!closed.isEmpty())
            return json(QJsonObject { { str("code"), str("-2") }, { str("message"), closed } });
        // A working copy: a refusal further down returns without having touched the stored list.
        QList<EventPrediction> list = m_eventPredictions.value(it.key());
        const int oldStake = openStakeOf(it.key());
        for (const EventPredictionInput &in : it.value()) {
            if (!m_eventPredictionTypeById.contains(in.eventPredictionTypeId) || in.wager < 0 || in.count < 0)
                return json(
                    QJsonObject { { str("code"), str("1") }, { str("message"), str("Invalid event prediction.") } });
            // An entry of a type already held updates that row and keeps its id. If a type occurs
            // twice in the request, the later entry wins.
            auto found = std::find_if(list.begin(), list.end(),
                [&](const EventPrediction &e) { return e.typeId == in.eventPredictionTypeId; });
            if (found == list.end()) {
                EventPrediction e;
                e.id = ++m_nextId;
                e.matchId = it.key();
                e.typeId = in.eventPredictionTypeId;
                list.append(e);
                // Appending may move the list's storage and make old iterators invalid, so the
                // position is taken afresh.
                found = list.end() - 1;
            }
            found->count = in.count;
            found->wager = in.wager;
        }
        // The limit covers the whole match: the score prediction's stake plus every event in the
        // merged list, including those this call does not mention.
        qint64 newStake = m_predictions.contains(it.key()) ? m_predictions.value(it.key()).wager : 0;
        for (const EventPrediction &e : std::as_const(list))
            newStake += e.wager;
        if (newStake > qint64(m_member.pointsNet) + oldStake)
            return json(QJsonObject { { str("code"), str("-1") }, { str("message"), str("Not enough stars.") } });
        // Same exchange as in createPrediction: with 30 in pointsNet, an old stake of 20 and a new
        // total of 35, 15 remain.
        m_member.pointsNet = int(qint64(m_member.pointsNet) + oldStake - newStake);
        m_eventPredictions.insert(it.key(), list);
        // Counts the entries sent, not the rows held afterwards.
        saved += int(it.value().size());
    }
    return json(QJsonObject {
        { str("code"), str("0") }, { str("message"), QStringLiteral("%1 event predictions saved").arg(saved) } });
}

// Sets one counter on the prediction and moves no stars, so pointsNet is not involved.
ApiReply DevState::updatePredictionCount(const Args &a)
{
    const int matchId = a.integer(str("match_id"));
    const int kind = a.integer(str("event_type_id"));
    const int count = a.integer(str("count"));
    // Every reply carries a count: the new one on success, the one still held when the match is
    // closed or the count is out of range, and 0 when the match or the kind is invalid.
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
    // A count can arrive before any score has been predicted, so a prediction is created here if
    // needed. createPrediction later finds it by match and keeps its id and counts.
    Prediction p = m_predictions.value(matchId);
    if (p.id == 0) {
        p.id = ++m_nextId;
        p.matchId = matchId;
    }
    p.counts.insert(kind, count);
    m_predictions.insert(matchId, p);
    return reply(0, str("Count updated"), count);
}

// Gathers everything the member placed on one match. The "prediction" key is absent when there is
// none, while the two arrays are always present, possibly empty.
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
        // A type that is no longer known leaves out only the name; the row itself stays in the
        // reply.
        if (m_eventPredictionTypeById.contains(e.typeId))
            entry.insert(str("event_prediction_type"),
                QJsonObject { { str("name"), m_eventPredictionTypeById.value(e.typeId)[str("name")] } });
        events.append(entry);
    }
    QJsonArray trivia;
    // Answers carry no match id, so the question supplies it, and is then also sent along with the
    // answer.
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
    // An absent bound means no limit on that side, while one that does not parse throws instead of
    // being ignored.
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
        // Report times are stored in hours relative to the server's start: an offset of -48 puts
        // the match two days before it.
        const QDateTime at = m_startedAt.addSecs(qint64(v[str("offset_hours")].toInt()) * 3600);
        // Both bounds are exclusive, so a match exactly at before or after is left out.
        if ((before && at >= *before) || (after && at <= *after))
            continue;
        // Only reports that pass the league and time filters are counted, so paging runs over the
        // filtered list: offset 10 with limit 5 gives the 11th to the 15th of them.
        if (skipped++ < offset)
            continue;
        // Tested before appending, so a limit of 0 gives an empty array.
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
        // Title and text are optional: a report without them omits the keys instead of sending
        // empty strings.
        if (v.toObject().contains(str("title")))
            r.insert(str("title"), v[str("title")].toString());
        if (v.toObject().contains(str("report_text")))
            r.insert(str("report_text"), v[str("report_text")].toString());
        out.append(r);
    }
    return json(out);
}

// Pages straight through the stored array with no filter, so the offset serves as the first index.
// An offset past the end gives an empty page with code 0, not an error.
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

// Returns the first entry with this game_id, compared as text.
ApiReply DevState::vadPreviousMatchDetail(const Args &a)
{
    const QString gameId = a.text(str("game_id"));
    for (const QJsonValue &v : std::as_const(m_previousMatches))
        if (v[str("game_id")].toString() == gameId)
            return json(QJsonObject { { str("vad_match"), vadMatchJson(v.toObject()) } });
    throw NotFoundError { str("There is no such previous match.") };
}

// The id arrives as text, so a malformed one is an ArgumentError, kept apart from a well-formed id
// that matches nothing.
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
    // Among several matches in progress the earliest kick-off is taken, and on a tie the one
    // stored first.
    for (const Match &m : std::as_const(m_matches))
        if (m.state == str("in-progress") && (!pick || m.kickoff < pick->kickoff))
            pick = &m;
    // Runs only when nothing is in progress, and compares the other way round to find the latest
    // kick-off among finished matches.
    if (!pick)
        for (const Match &m : std::as_const(m_matches))
            if (m.state == str("finished") && (!pick || m.kickoff > pick->kickoff))
                pick = &m;
    // With neither a live nor a finished match the reply is an empty object, without the home and
    // away keys.
    if (!pick)
        return json(QJsonObject {});
    const QJsonObject v = statsOfMatch(pick->id);
    return json(QJsonObject { { str("away"), v[str("away")] }, { str("home"), v[str("home")] } });
}

} // namespace devserver
