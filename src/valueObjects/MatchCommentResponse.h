#pragma once

#include "MatchComment.h"
#include "ValueObject.h"

// The reply to posting a comment; only the exact code "0" means stored.
class MatchCommentResponse : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(MatchCommentResponse)
    KV_TEXT(message)
    KV_TEXT(code)
    KV_RECORD(MatchComment, matchComment)
};
