#pragma once

#include "ValueObject.h"

// The kind of a match event; 14 commentary, 15 trivia question, 22 starting line-up.
class MatchEventType : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(MatchEventType)
    KV_INT(id)
    KV_TEXT(name)
};
