/*
 * Groups match statistics into six categories, each declared as an untyped object instead of a
 * record class.
 */
#pragma once

#include "ValueObject.h"

class Match_stats : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Match_stats)
    KV_OBJECT(chances)
    KV_OBJECT(errors)
    KV_OBJECT(attacking)
    KV_OBJECT(defending)
    KV_OBJECT(ball_movement)
    KV_OBJECT(duels)
};
