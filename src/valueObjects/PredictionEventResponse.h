#pragma once

#include "ValueObject.h"

// The answer to a count update of one event kind; its code is a number.
class PredictionEventResponse : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(PredictionEventResponse)
    KV_TEXT(message)
    KV_INT(count)
    KV_INT(code)
    KV_INT(prediction_event_type_id)
};
