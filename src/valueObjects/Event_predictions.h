/*
 * Carries event_prediction_type_id beside a nested Event_prediction_type record, which has a name
 * but no id, so the id is read here.
 */
#pragma once

#include "Event_prediction_type.h"
#include "Member_points.h"
#include "ValueObject.h"

class Event_predictions : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Event_predictions)
    KV_LIST(Member_points, member_points)
    KV_INT(count)
    KV_RECORD(Event_prediction_type, event_prediction_type)
    KV_INT(is_processed)
    KV_INT(points_obtained)
    KV_INT(event_prediction_type_id)
    KV_INT(wager)
};
