#pragma once

#include "ValueObject.h"

// A competition. uiName is the label the league choice shows; the client sets it
// and nobody is told when it changes.
class League : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(League)
    KV_INT(id)
    KV_TEXT(name)

    KV_CLIENT_TEXT_SILENT(uiName)
};
