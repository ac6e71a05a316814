/*
 * Declares a written report on a match, with both scores as whole numbers, while the date, state
 * and picture fields stay text.
 */
#pragma once

#include "ValueObject.h"

class MatchReport : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(MatchReport)
    KV_TEXT(report_picture)
    KV_TEXT(title)
    KV_INT(id)
    KV_INT(home_team_score)
    KV_INT(visiting_team_score)
    KV_TEXT(match_datetime)
    KV_TEXT(report_picture_medium)
    KV_TEXT(state)
    KV_TEXT(report_picture_thumb)
    KV_TEXT(report_text)
};
