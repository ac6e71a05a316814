/*
 * Takes the event from the navigation data on activation, derives a title from its kind and
 * announces both with one signal.
 */
#include "MatchEventDetailView.h"

#include "MatchEventType.h"
#include "ViewStack.h"

MatchEventDetailView::MatchEventDetailView(QObject *parent)
    : View(parent)
{
}

QString MatchEventDetailView::titleFor(const MatchEvent &event)
{
    const Ref<MatchEventType> kind = event.matchEventType();
    if (!kind)
        return {};
    if (kind->id() == startingLineupKind)
        return QStringLiteral("Starting Lineup");
    if (kind->id() == commentaryKind)
        return QStringLiteral("Commentary");
    return kind->name();
}

void MatchEventDetailView::onActivate()
{
    const auto event
        = View::data().toMap().value(QStringLiteral("matchEvent")).value<ValueObjectRef>().objectCast<MatchEvent>();
    // Without an event the one already held stays, title included, and no signal goes out.
    if (!event)
        return;
    m_matchEvent = event;
    m_titleLabel = titleFor(*event);
    emit matchEventChanged();
}

