/*
 * Maps a match's state to one of three looks and, before kick-off, drives a countdown from a
 * clock. Setting a match, clock or buffer, or a change in the record, leads to applyMatch(), which
 * fixes the starting count and moment. From there startTimer() and catchUp() run ticks through
 * onTimer(), and the last one ends in onTimerComplete(). Elapsed time is measured from that fixed
 * moment, so pauses and late timers do not shift the count. Without a clock no look or count is
 * taken from the match, though its labels can still be read.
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
// Must equal the initial m_currentState in the class, as setActive() and centreLabel() compare
// against it.
const QString kMatchday = QStringLiteral("matchday");
const QString kLive = QStringLiteral("matchdayLive");
const QString kFinished = QStringLiteral("matchdayFinished");
} // namespace

MatchItemRenderer::MatchItemRenderer(QObject *parent)
    : KestranaEventDispatcher(parent)
{
    // statusText() looks its words up on each read, so a new revision needs just the signal.
    connect(
        LocalizedStrings::instance(), &LocalizedStrings::revisionChanged, this, &MatchItemRenderer::statusTextChanged);
}

MatchItemRenderer::MatchItemRenderer(SecondClock *clock, QObject *parent)
    : MatchItemRenderer(parent)
{
    // Set directly, since there is no match yet for applyMatch() to work on.
    m_clock = clock;
}

MatchItemRenderer::~MatchItemRenderer()
{
    // A waiting tick would call back into this row, so it is cancelled here.
    stopTimer();
}

void MatchItemRenderer::setMatchObject(Match *match)
{
    setMatch(match ? ValueObject::sharedFrom(match) : Ref<Match>());
}

void MatchItemRenderer::setMatch(const Ref<Match> &match)
{
    // Giving the same match again is not skipped: it restarts the count from the record's present
    // value. The old record is disconnected so its later changes cannot touch the row.
    if (m_match)
        disconnect(m_match.data(), nullptr, this, nullptr);
    m_match = match;
    // A prediction attached later, or any other change of the record, reaches the row.
    if (m_match) {
        connect(m_match.data(), &ValueObject::changed, this, [this] {
            // Unforced, so a change that leaves state and seconds alone, such as a new prediction,
            // refreshes the labels without restarting the countdown.
            applyMatch(false);
            emit displayChanged();
        });
    }
    applyMatch(true);
    emit matchChanged();
    emit displayChanged();
}

namespace {
// Converting a double outside the int range is undefined in C++, so such values are held at the
// limits and NaN becomes 0.
int clampToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(value);
}
} // namespace

void MatchItemRenderer::setClock(SecondClock *clock)
{
    if (m_clock == clock)
        return;
    // The timer id belongs to the old clock's timers, so it has to be cancelled before m_clock
    // changes.
    stopTimer();
    m_clock = clock;
    applyMatch(true);
    emit clockChanged();
    emit displayChanged();
}

void MatchItemRenderer::applyMatch(bool force)
{
    if (!m_clock)
        return;
    const QString state = m_match ? m_match->state() : QString();
    const double seconds = m_match ? m_match->seconds_to_kickoff() : 0.0;
    if (!force && textEqual(state, m_applied.state) && seconds == m_applied.seconds)
        return;
    // Remembers the values as the match gave them. After the count has run out, an unforced call
    // with the same values therefore keeps the live look.
    m_applied = { state, seconds };
    stopTimer();

    // With 90.6 seconds and a buffer of 5, 95.6 is floored to a count of 95.
    m_count = clampToInt(std::floor(seconds + m_startSecondsBuffer));
    m_ticks = 0;
    m_givenMs = m_clock->now();
    m_seconds_to_kickoff = m_count;

    if (state == QLatin1String("in-progress")) {
        setState(kLive);
    } else if (state == QLatin1String("finishing") || state == QLatin1String("finished")) {
        setState(kFinished);
    } else {
        // Any other state, a missing match included, gets this look. A count of zero or less
        // starts no timer and so sends no COUNTDOWN_COMPLETE.
        setState(kMatchday);
        if (m_count > 0)
            startTimer();
    }
    emit countdownChanged();
}

bool MatchItemRenderer::textEqual(const QString &a, const QString &b)
{
    // QString's == takes a null and an empty string as equal; here they differ, so going from one
    // to the other counts as a change.
    return a.isNull() == b.isNull() && a == b;
}

void MatchItemRenderer::setStartSecondsBuffer(double seconds)
{
    if (m_startSecondsBuffer == seconds)
        return;
    m_startSecondsBuffer = seconds;
    // Forced, because state and seconds may be the same as before and the call would then return
    // early. The count starts over from now.
    applyMatch(true);
    emit startSecondsBufferChanged();
}

void MatchItemRenderer::setActive(bool active)
{
    if (m_active == active)
        return;
    // Pausing keeps m_givenMs, m_count and m_ticks, from which catchUp() later works out what was
    // missed. A row that went live or ran all its ticks is not started again.
    m_active = active;
    if (!m_active)
        stopTimer();
    else if (m_currentState == kMatchday && m_ticks < m_count)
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
    if (m_counting || !m_active || !m_clock)
        return;
    // Set before catchUp(), which schedules nothing while m_counting is false.
    m_counting = true;
    emit countingChanged();
    catchUp();
}

void MatchItemRenderer::stopTimer()
{
    // m_clock is a QPointer and turns null if the clock is destroyed first; then just the id is
    // dropped.
    if (m_timer && m_clock)
        m_clock->timers()->cancel(m_timer);
    m_timer = 0;
    if (!m_counting)
        return;
    m_counting = false;
    emit countingChanged();
}

void MatchItemRenderer::catchUp()
{
    m_timer = 0;
    const qint64 now = m_clock->now();
    // Whole ticks since the start, held between 0 and the count. With a count of 10, 2 ticks run
    // and 7400 ms gone, 7 are due: the value jumps to 4 and m_ticks to 6, onTimer() shows 4 and
    // leaves 3, and the next tick is set for 8000, 600 ms away.
    const qint64 due = std::min<qint64>(m_count, std::max<qint64>(0, (now - m_givenMs) / tickMs));
    if (due - m_ticks > 1) {
        // Only the last of the ticks missed meanwhile shows.
        m_seconds_to_kickoff = m_count - int(due - 1);
        m_ticks = int(due - 1);
    }
    if (m_ticks < due)
        onTimer();
    // The last tick, or a listener that switched the row off, has stopped the count, so no further
    // timer may start.
    if (!m_counting)
        return;
    // Reckoned from the start and not from now, so a late callback shortens the next wait.
    const qint64 next = m_givenMs + qint64(m_ticks + 1) * tickMs;
    m_timer = m_clock->timers()->start(int(std::max<qint64>(0, next - now)), this, [this] { catchUp(); });
}

void MatchItemRenderer::onTimer()
{
    // The fields show the count before the tick: the full count one second after
    // the match was given, 1 at the last tick.
    const int shown = m_seconds_to_kickoff--;
    ++m_ticks;
    updateTimerLabel(shown);
    if (m_ticks < m_count)
        return;
    // Stopped first, so listeners to COUNTDOWN_COMPLETE find the count already off.
    stopTimer();
    onTimerComplete();
}

void MatchItemRenderer::onTimerComplete()
{
    // The look changes before the event goes out, so listeners read the live state.
    setState(kLive);
    dispatchEvent(KestranaEvent(KestranaEvent::COUNTDOWN_COMPLETE));
}

void MatchItemRenderer::updateTimerLabel(int seconds)
{
    int rest = seconds;
    // 93784 seconds give 1 day and 02, 03, 04. Exactly 86400 is not above the limit and shows as 0
    // days and 24 hours; 86401 gives 1 day and 00, 00, 01.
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
    // 7 becomes "07" and 12 stays "12"; a negative value is left unpadded.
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
    // Depends on the look alone, so a row whose count ran out goes from VS to a dash without a new
    // match.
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
    return QStringLiteral("%1 - %2").arg(prediction->home_team_score()).arg(prediction->visiting_team_score());
}

QString MatchItemRenderer::predictedHomeScore() const
{
    const Ref<Prediction> prediction = m_match ? m_match->prediction() : Ref<Prediction>();
    // Empty without a prediction, which keeps it apart from a predicted 0.
    return prediction ? QString::number(prediction->home_team_score()) : QString();
}

QString MatchItemRenderer::predictedVisitingScore() const
{
    const Ref<Prediction> prediction = m_match ? m_match->prediction() : Ref<Prediction>();
    return prediction ? QString::number(prediction->visiting_team_score()) : QString();
}
