/*
 * Declares texts for a background, a banner and a featured match, beside one untyped object.
 */
#pragma once

#include "ValueObject.h"

class MobileParameter : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(MobileParameter)
    KV_TEXT(bg_image_normal)
    KV_TEXT(banner_image_normal)
    KV_TEXT(banner_link)
    KV_TEXT(featured_match_text)
    KV_OBJECT(mobile_parameter)
};
