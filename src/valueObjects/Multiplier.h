/*
 * Declares a record of three whole numbers: both, one and winner.
 */
#pragma once

#include "ValueObject.h"

class Multiplier : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Multiplier)
    KV_INT(both)
    KV_INT(one)
    KV_INT(winner)
};
