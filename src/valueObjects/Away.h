#pragma once

#include "Match_stats.h"
#include "Scorer.h"
#include "Stat_group.h"
#include "Stat_item.h"
#include "Stats.h"
#include "ValueObject.h"

// One side of a match: the same shape as Home, kept as a type of its own.
class Away : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Away)
    KV_RECORD(Stats, stats)
    KV_RECORD(Match_stats, match_stats)
    KV_LIST(Stat_item, stat_item)
    KV_TEXT(goals)
    KV_LIST(Stat_group, stat_group)
    KV_LIST(Scorer, scorer)
    KV_TEXT(image_url)
    KV_TEXT(team_name)
};
