#pragma once

#include "ValueObject.h"

// The member's favourite club; its id is a Team id.
class Favorite_team : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Favorite_team)
    KV_INT(id)
    KV_TEXT(picture_thumb)
    KV_TEXT(name)
};
