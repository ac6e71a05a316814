/*
 * Declares one event of a match, nesting its player, team and event type as records, while the
 * match itself is given only by id.
 */
#pragma once

#include "MatchEventType.h"
#include "Player.h"
#include "Team.h"
#include "ValueObject.h"

class MatchEvent : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(MatchEvent)
    KV_INT(object_id)
    KV_INT(minute)
    KV_RECORD(Player, player)
    KV_INT(match_id)
    KV_TEXT(created_at)
    KV_RECORD(Team, team)
    KV_RECORD(MatchEventType, matchEventType)
    KV_TEXT(comments)
    KV_INT(target_id)
};
