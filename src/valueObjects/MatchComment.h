/*
 * Declares one comment on a match; the match and the member appear only as ids, not as nested
 * records.
 */
#pragma once

#include "ValueObject.h"

class MatchComment : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(MatchComment)
    KV_TEXT(updated_at)
    KV_INT(match_id)
    KV_TEXT(created_at)
    KV_INT(id)
    KV_TEXT(name)
    KV_TEXT(comment)
    KV_INT(member_id)
};
