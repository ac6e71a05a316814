/*
 * Turns a list's scroll position into the indicator's visibility, offset, arrow and text.
 */
#include "PullDownRefresh.h"

PullDownRefresh::PullDownRefresh(QObject *parent)
    : QObject(parent)
{
}

void PullDownRefresh::move(qreal contentY)
{
    if (!m_watching)
        return;
    if (contentY < showBelow) {
        m_visible = true;
        m_offset = -contentY;
        // At -25 the pull text shows with the arrow at 180; at -40 the release text shows with it
        // at 0. Exactly -20 hides the indicator.
        const bool release = contentY < releaseBelow;
        m_arrowRotation = release ? 0 : 180;
        m_loadText = release ? releaseText : pullText;
    } else {
        m_visible = false;
        m_offset = 0;
    }
    emit changed();
}

void PullDownRefresh::setWatching(bool watching)
{
    m_watching = watching;
    if (!watching)
        reset();
}

void PullDownRefresh::reset()
{
    m_visible = false;
    m_offset = 0;
    m_arrowRotation = 180;
    m_loadText = pullText;
    emit changed();
}
