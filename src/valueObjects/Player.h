/*
 * Declares a player's details; weight is a whole number but height is text, and the team is only
 * an id.
 */
#pragma once

#include "ValueObject.h"

class Player : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Player)
    KV_TEXT(position)
    KV_INT(id)
    KV_INT(weight)
    KV_TEXT(height)
    KV_TEXT(birthplace)
    KV_INT(age)
    KV_INT(number)
    KV_TEXT(position_code)
    KV_INT(team_id)
    KV_TEXT(name)
};
