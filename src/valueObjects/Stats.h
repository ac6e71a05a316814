/*
 * Declares whole-number figures for wins, draws, losses, goals and possession.
 */
#pragma once

#include "ValueObject.h"

class Stats : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Stats)
    KV_INT(draw)
    KV_INT(goals)
    KV_INT(lose)
    KV_INT(possession)
    KV_INT(win)
};
