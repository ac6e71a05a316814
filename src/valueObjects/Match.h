#pragma once

#include "Gameweek.h"
#include "Home_team.h"
#include "Prediction.h"
#include "ValueObject.h"
#include "Visiting_team.h"

// One match of the league. Setting match_datetime derives the two display labels
// from the text as written, in the zone of the text.
class Match : public ValueObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("records come from the server")
    KV_RECORD_TYPE(Match)
    KV_RECORD(Match, match)
    KV_RECORD(Prediction, prediction)
    KV_INT(id)
    KV_REAL(seconds_to_kickoff)
    KV_INT(home_team_score)
    KV_INT(visiting_team_score)
    KV_RECORD(Gameweek, gameweek)
    KV_TEXT_THEN(match_datetime, deriveLabels)
    KV_BOOL(is_within_24_hours)
    KV_TEXT(state)
    KV_INT(league_id)
    KV_RECORD(Home_team, home_team)
    KV_RECORD(Visiting_team, visiting_team)

    KV_CLIENT_INT(homeTeamPredictionScore)
    KV_CLIENT_INT(visitingTeamPredictionScore)
    KV_CLIENT_TEXT(matchDateLabel)
    KV_CLIENT_TEXT(matchHourLabel)

public:
    // "JAN" to "DEC" for 1 to 12; an empty text for any other number.
    static QString monthAbbreviation(int month);

private:
    void deriveLabels();
};
