/*
 * Builds the row's texts from its event on each read, and relays the event's change signal as
 * dataChanged so that edits in place reach the bindings.
 */
#include "ScoreStatsMatchInforListItemRenderer.h"

#include "IOSTwitter.h"
#include "MatchEventType.h"

ScoreStatsMatchInforListItemRenderer::ScoreStatsMatchInforListItemRenderer(QObject *parent)
    : QObject(parent)
{
}

void ScoreStatsMatchInforListItemRenderer::setData(MatchEvent *data)
{
    if (m_data == data)
        return;
    // Without this, a reused row would keep refreshing for an event it no longer shows.
    if (m_data)
        disconnect(m_data, nullptr, this, nullptr);
    m_data = data;
    if (m_data)
        connect(m_data, &ValueObject::changed, this, &ScoreStatsMatchInforListItemRenderer::dataChanged);
    emit dataChanged();
}

QString ScoreStatsMatchInforListItemRenderer::heading() const
{
    if (!m_data)
        return {};
    const QString kind = m_data->matchEventType() ? m_data->matchEventType()->name() : QString();
    // A minute of 0 or less is left out, so the heading is the kind alone.
    if (m_data->minute() <= 0)
        return kind;
    const QString minute = QString::number(m_data->minute()) + u'\'';
    return kind.isEmpty() ? minute : minute + QStringLiteral("  ") + kind;
}

QString ScoreStatsMatchInforListItemRenderer::comments() const
{
    return m_data ? m_data->comments() : QString();
}

void ScoreStatsMatchInforListItemRenderer::shareGroup_clickHandler()
{
    // The check is repeated here because QML can call the handler whatever the share control
    // shows.
    if (!shareVisible() || !IOSTwitter::isSupported())
        return;
    IOSTwitter::sendTweet(comments() + hashTag);
}
