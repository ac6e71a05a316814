#pragma once

#include "ValueObject.h"

// One kind of match event the member may predict; ids 11 to 16 are minute kinds.
class EventPredictionType : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(EventPredictionType)
    KV_INT(id)
    KV_TEXT(name)
    KV_INT(payout)
};
