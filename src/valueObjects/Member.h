/*
 * Declares a member's profile, with points as whole numbers and the favourite team as a nested
 * record that can be updated in place.
 */
#pragma once

#include "Favorite_team.h"
#include "ValueObject.h"

class Member : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Member)
    KV_INT(id)
    KV_TEXT(time_zone)
    KV_TEXT(first_name)
    KV_TEXT(location)
    KV_TEXT(last_name)
    KV_INT(points_net)
    KV_INT(points)
    KV_TEXT(avatar_thumb)
    KV_RECORD(Favorite_team, favorite_team)
};
