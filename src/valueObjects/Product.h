/*
 * Declares a product with its texts and pictures, the points it requires and the quantity in
 * stock.
 */
#pragma once

#include "ValueObject.h"

class Product : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Product)
    KV_INT(id)
    KV_TEXT(picture_medium)
    KV_TEXT(picture_thumb)
    KV_TEXT(description)
    KV_TEXT(name)
    KV_INT(points_required)
    KV_INT(quantity_in_stock)
};
