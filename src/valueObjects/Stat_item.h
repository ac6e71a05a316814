#pragma once

#include "ValueObject.h"

// One statistic of one side; value is shown as received, never as a number.
class Stat_item : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Stat_item)
    KV_TEXT(name)
    KV_TEXT(value)

    KV_CLIENT_TEXT(awayValue)
};
