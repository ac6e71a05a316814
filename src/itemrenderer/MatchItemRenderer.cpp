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
    connect(
        LocalizedStrings::instance(), &LocalizedStrings::revisionChanged, this, &MatchItemRenderer::statusTextChanged);
}

MatchItemRenderer::~MatchItemRenderer()
{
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
    m_match = match;
    // A prediction attached later, or any other change of the record, reaches the row.
    if (m_match)
        connect(m_match.data(), &ValueObject::changed, this, &MatchItemRenderer::displayChanged);
    stopTimer();

    const double total
        = (m_match ? m_match->seconds_to_kickoff() : 0.0) + Config::getInstance()->matchStartSecondsBuffer();
    const double whole = std::floor(total);
    // The count is a 32-bit number; a value beyond it from the server is clamped.
    if (std::isnan(whole))
        m_seconds_to_kickoff = 0;
    else if (whole >= double(std::numeric_limits<int>::max()))
        m_seconds_to_kickoff = std::numeric_limits<int>::max();
    else if (whole <= double(std::numeric_limits<int>::min()))
        m_seconds_to_kickoff = std::numeric_limits<int>::min();
    else
        m_seconds_to_kickoff = int(whole);

    const QString state = m_match ? m_match->state() : QString();
    if (state == QLatin1String("in-progress")) {
        setState(kLive);
    } else if (state == QLatin1String("finishing") || state == QLatin1String("finished")) {
        setState(kFinished);
    } else {
        setState(kMatchday);
        if (m_seconds_to_kickoff > 0)
            startTimer();
    }
    emit matchChanged();
    emit displayChanged();
}

void MatchItemRenderer::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (!m_active)
        stopTimer();
    else if (m_currentState == kMatchday && m_seconds_to_kickoff > 0)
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
    if (m_timer || !m_active)
        return;
    scheduleTick();
    emit countingChanged();
}

void MatchItemRenderer::scheduleTick()
{
    // The handle stays set through the tick, so the row reads as counting while
    // its fields change.
    m_timer = TimerSource::instance()->start(tickMs, this, [this] { onTimer(); });
}

void MatchItemRenderer::stopTimer()
{
    if (!m_timer)
        return;
    TimerSource::instance()->cancel(m_timer);
    m_timer = 0;
    emit countingChanged();
}

void MatchItemRenderer::onTimer()
{
    updateTimerLabel(m_seconds_to_kickoff);
    --m_seconds_to_kickoff;
    emit countdownChanged();
    if (m_seconds_to_kickoff > 0) {
        scheduleTick();
        return;
    }
    m_timer = 0;
    emit countingChanged();
    onTimerComplete();
}

void MatchItemRenderer::onTimerComplete()
{
    setState(kLive);
    dispatchEvent(KestranaEvent(KestranaEvent::COUNTDOWN_COMPLETE));
}

void MatchItemRenderer::updateTimerLabel(int seconds)
{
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
    return prediction ? QString::number(prediction->home_team_score()) : QString();
}

QString MatchItemRenderer::predictedVisitingScore() const
{
    const Ref<Prediction> prediction = m_match ? m_match->prediction() : Ref<Prediction>();
    return prediction ? QString::number(prediction->visiting_team_score()) : QString();
}
