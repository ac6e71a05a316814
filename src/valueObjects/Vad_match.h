#pragma once

#include "Away.h"
#include "Home.h"
#include "ValueObject.h"

// A previous match with its two sides; its ids are texts, sent back as held.
class Vad_match : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Vad_match)
    KV_RECORD(Away, away)
    KV_RECORD(Home, home)
    KV_TEXT(game_id)
    KV_TEXT(match_id)
};
