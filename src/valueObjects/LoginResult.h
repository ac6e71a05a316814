/*
 * A server record that wraps one nested Result and adds nothing else.
 */
#pragma once

#include "Result.h"
#include "ValueObject.h"

class LoginResult : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(LoginResult)
    KV_RECORD(Result, result)
};
