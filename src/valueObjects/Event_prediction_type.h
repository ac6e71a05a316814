#pragma once

#include "ValueObject.h"

// The kind of an event prediction in the results: its name alone.
class Event_prediction_type : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Event_prediction_type)
    KV_TEXT(name)
};
