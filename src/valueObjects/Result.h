#pragma once

#include "ValueObject.h"

// The outcome of the server login; only the exact code "0" is success.
class Result : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Result)
    KV_INT(user_id)
    KV_TEXT(message)
    KV_TEXT(token)
    KV_TEXT(code)
    KV_INT(member_id)
};
