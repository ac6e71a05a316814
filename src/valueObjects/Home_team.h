#pragma once

#include "ValueObject.h"

// The home side of a match: the shape of Visiting_team, kept as a type of its own.
class Home_team : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Home_team)
    KV_TEXT(picture_medium)
    KV_TEXT(picture_large)
    KV_INT(id)
    KV_TEXT(picture_thumb)
    KV_TEXT(name)
};
