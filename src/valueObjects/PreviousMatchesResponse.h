#pragma once

#include "Vad_match.h"
#include "ValueObject.h"

// One page of previous matches; its code is a number.
class PreviousMatchesResponse : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(PreviousMatchesResponse)
    KV_TEXT(message)
    KV_LIST(Vad_match, vad_match)
    KV_INT(code)
};
