/*
 * A server record pairing a whole number with a textual state.
 */
#pragma once

#include "ValueObject.h"

class Gameweek : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Gameweek)
    KV_TEXT(state)
    KV_INT(number)
};
