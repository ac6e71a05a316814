/*
 * Declares one answer to a trivia question, with the question nested as a record and the point
 * awards as a typed list.
 */
#pragma once

#include "Member_points.h"
#include "Trivium.h"
#include "ValueObject.h"

class Trivia_answers : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Trivia_answers)
    KV_LIST(Member_points, member_points)
    KV_TEXT(answer)
    KV_INT(is_processed)
    KV_INT(points_obtained)
    KV_RECORD(Trivium, trivium)
};
