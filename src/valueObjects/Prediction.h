/*
 * Declares a member's prediction for one match: the expected score, the event counts and the
 * wager, with point awards in a typed list so that one prediction can carry several.
 */
#pragma once

#include "Member_points.h"
#include "ValueObject.h"

class Prediction : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Prediction)
    KV_INT(user_id)
    KV_INT(yellow_card_count)
    KV_INT(red_card_count)
    KV_INT(penalty_kick_count)
    KV_INT(corner_kick_count)
    KV_INT(shots_count)
    KV_INT(id)
    KV_INT(match_id)
    KV_INT(member_id)
    KV_INT(home_team_score)
    KV_INT(visiting_team_score)
    KV_LIST(Member_points, member_points)
    KV_INT(is_processed)
    KV_INT(points_obtained)
    KV_INT(wager)
};
