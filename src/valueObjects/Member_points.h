#pragma once

#include "ValueObject.h"

// One award of stars.
class Member_points : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Member_points)
    KV_INT(point_type)
    KV_INT(points_obtained)
};
