/*
 * Reads each text straight from the held match, with no copies of its own. Both setters end in
 * setMatch, which moves the change connection from the old match to the new one, so bindings
 * refresh on a replacement as well as on an edit in place.
 */
#include "VADGameReportListItemRenderer.h"

#include "Helpers.h"

VADGameReportListItemRenderer::VADGameReportListItemRenderer(QObject *parent)
    : QObject(parent)
{
}

void VADGameReportListItemRenderer::setMatchObject(Vad_match *match)
{
    setMatch(ValueObject::sharedFrom(match));
}

void VADGameReportListItemRenderer::setMatch(const Ref<Vad_match> &match)
{
    // Setting the same match again returns early, which also avoids connecting to it twice.
    if (m_match == match)
        return;
    if (m_match)
        disconnect(m_match.data(), nullptr, this, nullptr);
    m_match = match;
    if (m_match)
        connect(m_match.data(), &ValueObject::changed, this, &VADGameReportListItemRenderer::matchChanged);
    Q_EMIT matchChanged();
}

QString VADGameReportListItemRenderer::homeTeamName() const
{
    // Either the match or its side may be null; both are tested before the name is read, and the
    // result is then empty.
    return m_match && m_match->home() ? m_match->home()->team_name() : QString();
}

QString VADGameReportListItemRenderer::awayTeamName() const
{
    return m_match && m_match->away() ? m_match->away()->team_name() : QString();
}

QString VADGameReportListItemRenderer::homeGoals() const
{
    return m_match && m_match->home() ? m_match->home()->goals() : QString();
}

QString VADGameReportListItemRenderer::awayGoals() const
{
    return m_match && m_match->away() ? m_match->away()->goals() : QString();
}

QString VADGameReportListItemRenderer::homeTeamImage() const
{
    return m_match && m_match->home() ? Helpers::webPicture({ m_match->home()->image_url() }) : QString();
}

QString VADGameReportListItemRenderer::awayTeamImage() const
{
    return m_match && m_match->away() ? Helpers::webPicture({ m_match->away()->image_url() }) : QString();
}
