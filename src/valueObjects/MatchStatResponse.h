/*
 * Pairs the away and the home side of a match's statistics as nested records.
 */
#pragma once

#include "Away.h"
#include "Home.h"
#include "ValueObject.h"

class MatchStatResponse : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(MatchStatResponse)
    KV_RECORD(Away, away)
    KV_RECORD(Home, home)
};
