/*
 * Declares a named group of statistics whose rows form a typed list.
 */
#pragma once

#include "Stat_item.h"
#include "ValueObject.h"

class Stat_group : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Stat_group)
    KV_LIST(Stat_item, stat_item)
    KV_TEXT(name)
};
