/*
 * Wraps a single previous match as a nested record, without message or code fields.
 */
#pragma once

#include "Vad_match.h"
#include "ValueObject.h"

class PreviousMatchDetailResponse : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(PreviousMatchDetailResponse)
    KV_RECORD(Vad_match, vad_match)
};
