/*
 * Declares a team with its pictures and venue; its list field nests further records of the same
 * type.
 */
#pragma once

#include "ValueObject.h"

class Team : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Team)
    KV_LIST(Team, team)
    KV_INT(id)
    KV_TEXT(picture_medium)
    KV_TEXT(picture_thumb)
    KV_INT(league_id)
    KV_TEXT(picture_large)
    KV_TEXT(venue)
    KV_TEXT(name)
};
