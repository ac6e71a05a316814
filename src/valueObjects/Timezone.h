#pragma once

#include "ValueObject.h"

// One selectable time zone; label is the offset from UTC, such as "+0700".
class Timezone : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Timezone)
    KV_TEXT(name)
    KV_TEXT(label)
    KV_TEXT(abbreviation)
    KV_TEXT(identifier)
};
