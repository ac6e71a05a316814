/*
 * Drives one match row: its state (matchday, live or finished), its countdown and the texts around
 * it. A new match, clock or buffer leads to applyMatch(), which turns the seconds the match came
 * with into a fixed kick-off moment and picks the state from that and the match's own state. While
 * the row counts, each clock tick measures the time left to that moment anew. When it runs out,
 * the row goes live and dispatches COUNTDOWN_COMPLETE. The display getters read the match directly
 * and return an empty text when there is none.
 */
#include "MatchItemRenderer.h"

#include "Config.h"
#include "Helpers.h"
#include "Home_team.h"
#include "LocalizedStrings.h"
#include "Prediction.h"
#include "Visiting_team.h"

#include <QUrl>
#include <cmath>
#include <limits>

namespace {
const QString kMatchday = QStringLiteral("matchday");
const QString kLive = QStringLiteral("matchdayLive");
const QString kFinished = QStringLiteral("matchdayFinished");
} // namespace

MatchItemRenderer::MatchItemRenderer(QObject *parent)
    : KestranaEventDispatcher(parent)
{
    // The status text is looked up by key at each read, so a change of the strings only has to
    // make the row read it again.
    connect(
        LocalizedStrings::instance(), &LocalizedStrings::revisionChanged, this, &MatchItemRenderer::statusTextChanged);
}

MatchItemRenderer::MatchItemRenderer(SecondClock *clock, QObject *parent)
    : MatchItemRenderer(parent)
{
    m_clock = clock;
}

MatchItemRenderer::~MatchItemRenderer()
{
    // Gives back the hold on the clock if the row is still counting.
    stopTimer();
}

void MatchItemRenderer::setMatchObject(Match *match)
{
    setMatch(match ? ValueObject::sharedFrom(match) : Ref<Match>());
}

void MatchItemRenderer::setMatch(const Ref<Match> &match)
{
    if (m_match)
        disconnect(m_match.data(), nullptr, this, nullptr);
    // The match is stamped before the handler below is connected, so stamping cannot set that
    // handler off.
    m_match = match;
    stampMatch();
    // A prediction attached later, or any other change of the record, reaches the row.
    if (m_match) {
        connect(m_match.data(), &ValueObject::changed, this, [this] {
            // Not forced: a change that leaves the state, seconds and stamp alone, such as a new
            // prediction, must not restart the count.
            applyMatch(false);
            emit displayChanged();
        });
    }
    // Forced, because another match can carry the same state, seconds and stamp as the last one.
    applyMatch(true);
    emit matchChanged();
    emit displayChanged();
}

namespace {
int clampToInt(double value)
{
    // Converting NaN or a value outside the int range to int is undefined in C++, so NaN becomes 0
    // and the rest stop at the nearest limit.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}

// Whole seconds left, rounded up: what remains to count after a tick.
int secondsLeft(qint64 leftMs)
{
    // 1500 ms left gives 2, and 500 ms past the moment gives 0.
    return clampToInt(std::ceil(double(leftMs) / 1000.0));
}
} // namespace

void MatchItemRenderer::stampMatch()
{
    // A match nobody stamped counts from now.
    if (m_clock && m_match && !m_match->isReceivedAtSet())
        m_match->setReceivedAtMs(m_clock->now());
}

void MatchItemRenderer::setClock(SecondClock *clock)
{
    if (m_clock == clock)
        return;
    // Must come before the swap: the hold and the tick connection belong to the old clock.
    stopTimer();
    m_clock = clock;
    stampMatch();
    applyMatch(true);
    emit clockChanged();
    emit displayChanged();
}

void MatchItemRenderer::applyMatch(bool force)
{
    // Without a clock there is no "now" to count from; setClock() applies the match later.
    if (!m_clock)
        return;
    const qint64 now = m_clock->now();
    const QString state = m_match ? m_match->state() : QString();
    const double seconds = m_match ? m_match->seconds_to_kickoff() : 0.0;
    const qint64 stamp = m_match ? m_match->receivedAtMs() : now;
    if (!force && textEqual(state, m_applied.state) && seconds == m_applied.seconds && stamp == m_applied.stamp)
        return;
    m_applied = { state, seconds, stamp };
    // startTimer() does nothing while the row is counting, and the new state may need no count at
    // all, so each pass starts from a stopped one.
    stopTimer();

    // With 90.7 seconds and a buffer of 5 the count is 95. A match stamped at 1,000,000 ms then
    // kicks off at 1,095,000 ms, and at 1,030,000 ms the row has 65 seconds left. Counting from
    // the stamp rather than from now gives rows made at different times the same kick-off.
    const int count = clampToInt(std::floor(seconds + m_startSecondsBuffer));
    m_kickoffMs = stamp + qint64(count) * 1000;
    const qint64 left = m_kickoffMs - now;
    m_seconds_to_kickoff = secondsLeft(left);

    // The match's own state goes first; the countdown decides only when that state is none of
    // these three.
    if (state == QLatin1String("in-progress")) {
        setState(kLive);
    } else if (state == QLatin1String("finishing") || state == QLatin1String("finished")) {
        setState(kFinished);
    } else if (count > 0 && left <= 0) {
        // Its count ran out before this row was made: the rows that counted it
        // are live already.
        setState(kLive);
    } else {
        setState(kMatchday);
        // In an inactive row startTimer() declines, and setActive() starts the count later.
        if (m_seconds_to_kickoff > 0)
            startTimer();
    }
}

bool MatchItemRenderer::textEqual(const QString &a, const QString &b)
{
    // QString treats null and empty as equal; here they count as different, so a state going from
    // unset to empty is seen as a change.
    return a.isNull() == b.isNull() && a == b;
}

void MatchItemRenderer::setStartSecondsBuffer(double seconds)
{
    if (m_startSecondsBuffer == seconds)
        return;
    m_startSecondsBuffer = seconds;
    // The buffer is not among the values applyMatch() compares, so without force the new kick-off
    // would not be worked out.
    applyMatch(true);
    emit startSecondsBufferChanged();
}

void MatchItemRenderer::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    // Only the ticking stops. The kick-off moment is kept, so a row activated again before it
    // picks up at the right second.
    if (!m_active)
        stopTimer();
    else if (m_clock && m_currentState == kMatchday && m_kickoffMs > m_clock->now())
        startTimer();
    emit activeChanged();
}

void MatchItemRenderer::setState(const QString &state)
{
    if (m_currentState == state)
        return;
    m_currentState = state;
    emit currentStateChanged();
    emit statusTextChanged();
}

void MatchItemRenderer::startTimer()
{
    // m_counting pairs each hold on the clock with one release, so starting or stopping twice does
    // no harm.
    if (m_counting || !m_active || !m_clock)
        return;
    m_counting = true;
    connect(m_clock, &SecondClock::tick, this, &MatchItemRenderer::onTimer, Qt::UniqueConnection);
    m_clock->hold(this);
    emit countingChanged();
}

void MatchItemRenderer::stopTimer()
{
    if (!m_counting)
        return;
    m_counting = false;
    if (m_clock) {
        disconnect(m_clock, &SecondClock::tick, this, &MatchItemRenderer::onTimer);
        m_clock->release(this);
    }
    emit countingChanged();
}

void MatchItemRenderer::onTimer()
{
    // Measured from the clock rather than counted down by one, so a late or missed tick does not
    // shift the countdown.
    const qint64 left = m_kickoffMs - m_clock->now();
    // The fields show the second under way: the full count one second after the
    // match arrived, 1 at the moment the count runs out.
    if (left >= 0)
        updateTimerLabel(clampToInt(std::floor(double(left) / 1000.0)) + 1);
    // Rounds differently from the fields above: with 94,000 ms left this is 94 while the fields
    // show 95. Past the moment the fields keep their last values.
    m_seconds_to_kickoff = secondsLeft(left);
    emit countdownChanged();
    if (left > 0)
        return;
    // Stopped first, so listeners to the completion find the row no longer counting.
    stopTimer();
    onTimerComplete();
}

void MatchItemRenderer::onTimerComplete()
{
    // The state changes before the event goes out, so a listener that reads the row sees it live.
    setState(kLive);
    dispatchEvent(KestranaEvent(KestranaEvent::COUNTDOWN_COMPLETE));
}

void MatchItemRenderer::updateTimerLabel(int seconds)
{
    // Takes out the largest unit first and passes the remainder on: 90,061 seconds become 1 day,
    // then 3,661 left give 1 hour, 61 left give 1 minute, and 1 second remains.
    int rest = seconds;
    if (rest > 86400) {
        m_days = rest / 86400;
        rest %= 86400;
    } else {
        m_days = 0;
    }
    int hours = 0;
    if (rest >= 3600) {
        hours = rest / 3600;
        rest %= 3600;
    }
    int minutes = 0;
    if (rest >= 60) {
        minutes = rest / 60;
        rest %= 60;
    }
    m_hrs = updateHrs(hours);
    m_mins = updateMins(minutes);
    m_secs = updateSeconds(rest);
    emit countdownChanged();
}

QString MatchItemRenderer::twoDigits(int value)
{
    // 7 becomes "07" and 12 stays "12"; a negative number is written as it is, without padding.
    return value < 10 && value >= 0 ? QLatin1Char('0') + QString::number(value) : QString::number(value);
}

QString MatchItemRenderer::homeTeamName() const
{
    return m_match && m_match->home_team() ? m_match->home_team()->name() : QString();
}

QString MatchItemRenderer::visitingTeamName() const
{
    return m_match && m_match->visiting_team() ? m_match->visiting_team()->name() : QString();
}

QString MatchItemRenderer::homeBadge() const
{
    const QString address = m_match && m_match->home_team() ? m_match->home_team()->picture_thumb() : QString();
    // An address that is not a web address is dropped, so the row gets an empty source instead.
    return Helpers::isWebAddress(address) ? address : QString();
}

QString MatchItemRenderer::visitingBadge() const
{
    const QString address = m_match && m_match->visiting_team() ? m_match->visiting_team()->picture_thumb() : QString();
    return Helpers::isWebAddress(address) ? address : QString();
}

QString MatchItemRenderer::dateLabel() const
{
    return m_match ? m_match->matchDateLabel() : QString();
}

QString MatchItemRenderer::hourLabel() const
{
    return m_match ? m_match->matchHourLabel() : QString();
}

QString MatchItemRenderer::homeScore() const
{
    return m_match ? QString::number(m_match->home_team_score()) : QString();
}

QString MatchItemRenderer::visitingScore() const
{
    return m_match ? QString::number(m_match->visiting_team_score()) : QString();
}

QString MatchItemRenderer::centreLabel() const
{
    // "VS" stands between the teams until the row leaves the matchday state.
    return m_currentState == kMatchday ? QStringLiteral("VS") : QStringLiteral("-");
}

QString MatchItemRenderer::statusText() const
{
    if (m_currentState == kLive)
        return LocalizedStrings::getString(QStringLiteral("MATCH.IN.PROGRESS"));
    if (m_currentState == kFinished)
        return LocalizedStrings::getString(QStringLiteral("END.OF.MATCH"));
    return QString();
}

QString MatchItemRenderer::predictionText() const
{
    const Ref<Prediction> prediction = m_match ? m_match->prediction() : Ref<Prediction>();
    if (!prediction)
        return QString();
    // A predicted draw without goals reads "0 - 0", which keeps it apart from the empty text of a
    // match with no prediction.
    return QStringLiteral("%1 - %2").arg(prediction->home_team_score()).arg(prediction->visiting_team_score());
}

QString MatchItemRenderer::predictedHomeScore() const
{
    const Ref<Prediction> prediction = m_match ? m_match->prediction() : Ref<Prediction>();
    return prediction ? QString::number(prediction->home_team_score()) : QString();
}

QString MatchItemRenderer::predictedVisitingScore() const
{
    const Ref<Prediction> prediction = m_match ? m_match->prediction() : Ref<Prediction>();
    return prediction ? QString::number(prediction->visiting_team_score()) : QString();
}
