#pragma once

#include "ValueObject.h"

// One goal scorer of a side; minute is shown as received.
class Scorer : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Scorer)
    KV_TEXT(minute)
    KV_TEXT(name)
};
