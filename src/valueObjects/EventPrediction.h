/*
 * A server record made of whole numbers, with its type given as an id.
 */
#pragma once

#include "ValueObject.h"

class EventPrediction : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(EventPrediction)
    KV_INT(id)
    KV_INT(count)
    KV_INT(event_prediction_type_id)
    KV_INT(wager)
};
