/*
 * Steps through a fixed list of second-half events and applies each to the shared DevState, then
 * hands a matching push message to the callback. The timer and direct callers both go through
 * playNext(), which advances one index into the list. State is changed before the push goes out,
 * so a client that reacts to a push finds the event already there. After the last entry the match
 * is marked finished, and further calls return 0.
 */
#include "DevLiveMatch.h"

#include "DevState.h"
#include "PushStream.h"

#include <QJsonObject>

namespace devserver {

namespace {
constexpr int kHome = 6; // Chelsea
constexpr int kAway = 13; // Manchester City

enum class Kind { Goal = 1, YellowCard = 2, RedCard = 3, Substitution = 4, Commentary = 14, Trivia = 15 };

struct Step
{
    int minute;
    Kind kind;
    int teamId;
    int playerId;
    QString playerName;
    QString comments;
};

const QList<Step> &script()
{
    static const QList<Step> steps {
        { 52, Kind::Goal, kAway, 1306, QStringLiteral("Finn Dunmore"),
            QStringLiteral("GOAL! F. Dunmore equalises for Manchester City.") },
        { 58, Kind::YellowCard, kAway, 1302, {}, QStringLiteral("Yellow card for T. Jessop (MCI).") },
        { 63, Kind::Substitution, kHome, 604, {},
            QStringLiteral("Substitution for Chelsea: P. Maddox comes on for F. Kettering.") },
        { 67, Kind::Trivia, 0, 0, {}, QStringLiteral("Trivia question! Tap to answer.") },
        { 74, Kind::Goal, kHome, 602, QStringLiteral("Ivo Ellery"),
            QStringLiteral("GOAL! I. Ellery puts Chelsea back in front.") },
        { 81, Kind::RedCard, kAway, 1303, {}, QStringLiteral("Red card for H. Upton (MCI).") },
        { 90, Kind::Commentary, 0, 0, {}, QStringLiteral("Full time at Stamford Bridge.") },
    };
    return steps;
}

QJsonObject liveTrivium()
{
    return {
        { QStringLiteral("id"), DevLiveMatch::kTriviumId },
        { QStringLiteral("match_id"), DevLiveMatch::kMatchId },
        { QStringLiteral("question"), QStringLiteral("Which club has won the most Premier League titles?") },
        { QStringLiteral("answer_a"), QStringLiteral("Manchester City") },
        { QStringLiteral("answer_b"), QStringLiteral("Chelsea") },
        { QStringLiteral("answer_c"), QStringLiteral("Manchester United") },
        { QStringLiteral("answer_d"), QStringLiteral("Arsenal") },
        { QStringLiteral("correct"), QStringLiteral("c") },
        { QStringLiteral("award_1"), 20 },
        { QStringLiteral("award_2"), 10 },
        { QStringLiteral("award_3"), 5 },
    };
}
} // namespace

DevLiveMatch::DevLiveMatch(DevState &state, Push push, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_push(std::move(push))
{
    // The timer notices the end one tick late: after the last step it fires once more, gets 0 and
    // stops. rewind() does not restart it, so a finished run needs start() again.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!playNext())
            m_timer.stop();
    });
}

int DevLiveMatch::length() const
{
    return int(script().size());
}

void DevLiveMatch::start(int intervalMs)
{
    // Stopping first means a zero or negative interval leaves play halted. The position is kept,
    // so play resumes at the next unplayed step, one full interval from now.
    m_timer.stop();
    if (intervalMs > 0)
        m_timer.start(intervalMs);
}

void DevLiveMatch::rewind()
{
    m_next = 0;
}

int DevLiveMatch::playNext(bool withPush)
{
    const auto match = m_state.match(kMatchId);
    if (m_next >= length() || !match || match->state != QLatin1String("in-progress"))
        return 0;
    const Step &step = script().at(m_next++);
    const QString matchId = QString::number(kMatchId);
    int targetId = 0;
    // The question is added before the event that names it as target, so the event does not point
    // at a missing entry.
    if (step.kind == Kind::Trivia) {
        m_state.addTrivium(liveTrivium());
        targetId = kTriviumId;
    }
    const int id = m_state.pushMatchEvent(
        kMatchId, int(step.kind), step.comments, step.minute, step.teamId, step.playerId, targetId);

    if (step.kind == Kind::Goal) {
        const bool home = step.teamId == kHome;
        // A home goal adds 1 and 0 to the scores read at the top, an away goal 0 and 1.
        m_state.setMatchScore(kMatchId, match->homeScore + (home ? 1 : 0), match->visitingScore + (home ? 0 : 1));
        m_state.addScorer(kMatchId, home, step.playerName, QString::number(step.minute));
    }

    // An empty function stands in when pushes are off, so the calls below need no test of their
    // own.
    const Push push = withPush ? m_push : Push([](const QByteArray &) {});
    if (step.kind == Kind::Trivia) {
        push(PushStream::payload(liveTrivium().value(QStringLiteral("question")).toString(),
            { { QStringLiteral("type"), QStringLiteral("trivia") },
                { QStringLiteral("trivia_id"), QString::number(kTriviumId) },
                { QStringLiteral("match_id"), matchId } }));
    } else {
        push(PushStream::payload(step.comments,
            { { QStringLiteral("type"), QStringLiteral("match_event") }, { QStringLiteral("match_id"), matchId },
                { QStringLiteral("needs_score_update"),
                    step.kind == Kind::Goal ? QStringLiteral("1") : QStringLiteral("0") } }));
    }

    // The index has already moved on: with seven steps it is 7 once the last is played. That step
    // therefore sends two pushes, its own text and then match_ended.
    if (m_next == length()) {
        m_state.setMatchState(kMatchId, QStringLiteral("finished"));
        push(PushStream::payload(QStringLiteral("Full time: Chelsea against Manchester City."),
            { { QStringLiteral("type"), QStringLiteral("match_ended") }, { QStringLiteral("match_id"), matchId } }));
    }
    return id;
}

} // namespace devserver
