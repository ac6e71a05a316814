/*
 * Gathers the static meta-objects of the record classes into one list and looks a type up in it by
 * class name. The list is built on the first call and shared by reference afterwards. The look-up
 * walks that same list, so a class without an entry is not found by name even when its header is
 * included. A type found here can be handed to ValueObject::create to make an instance.
 */
#include "RecordTypes.h"

#include "Away.h"
#include "EventPrediction.h"
#include "EventPredictionType.h"
#include "Event_prediction_type.h"
#include "Event_predictions.h"
#include "Favorite_team.h"
#include "Gameweek.h"
#include "Home.h"
#include "Home_team.h"
#include "League.h"
#include "LoginResult.h"
#include "Match.h"
#include "MatchComment.h"
#include "MatchCommentResponse.h"
#include "MatchEvent.h"
#include "MatchEventType.h"
#include "MatchReport.h"
#include "MatchStatResponse.h"
#include "Match_stats.h"
#include "Member.h"
#include "MemberPreference.h"
#include "Member_points.h"
#include "MobileParameter.h"
#include "Multiplier.h"
#include "Player.h"
#include "Prediction.h"
#include "PredictionEventResponse.h"
#include "PredictionResult.h"
#include "PreviousMatchDetailResponse.h"
#include "PreviousMatchesResponse.h"
#include "Product.h"
#include "Response.h"
#include "Result.h"
#include "Scorer.h"
#include "Stat_group.h"
#include "Stat_item.h"
#include "Stats.h"
#include "Team.h"
#include "Timezone.h"
#include "Trivia_answers.h"
#include "Trivium.h"
#include "Vad_match.h"
#include "Visiting_team.h"

// C++ initialises a function-local static once, even when several threads make the first call
// together.
const QList<const QMetaObject *> &RecordTypes::all()
{
    // These are addresses of static objects, so the list owns nothing. A new record class needs
    // both its header above and an entry here.
    static const QList<const QMetaObject *> types = {
        &Member::staticMetaObject,
        &Favorite_team::staticMetaObject,
        &LoginResult::staticMetaObject,
        &Result::staticMetaObject,
        &Response::staticMetaObject,
        &MemberPreference::staticMetaObject,
        &Timezone::staticMetaObject,
        &MobileParameter::staticMetaObject,
        &Product::staticMetaObject,
        &Match::staticMetaObject,
        &Gameweek::staticMetaObject,
        &Home_team::staticMetaObject,
        &Visiting_team::staticMetaObject,
        &Team::staticMetaObject,
        &League::staticMetaObject,
        &Player::staticMetaObject,
        &Multiplier::staticMetaObject,
        &EventPredictionType::staticMetaObject,
        &PredictionEventResponse::staticMetaObject,
        &Prediction::staticMetaObject,
        &EventPrediction::staticMetaObject,
        &Member_points::staticMetaObject,
        &PredictionResult::staticMetaObject,
        &Event_predictions::staticMetaObject,
        &Event_prediction_type::staticMetaObject,
        &Trivia_answers::staticMetaObject,
        &MatchEvent::staticMetaObject,
        &MatchEventType::staticMetaObject,
        &Trivium::staticMetaObject,
        &MatchComment::staticMetaObject,
        &MatchCommentResponse::staticMetaObject,
        &MatchReport::staticMetaObject,
        &PreviousMatchesResponse::staticMetaObject,
        &PreviousMatchDetailResponse::staticMetaObject,
        &Vad_match::staticMetaObject,
        &MatchStatResponse::staticMetaObject,
        &Home::staticMetaObject,
        &Away::staticMetaObject,
        &Stats::staticMetaObject,
        &Match_stats::staticMetaObject,
        &Stat_group::staticMetaObject,
        &Stat_item::staticMetaObject,
        &Scorer::staticMetaObject,
    };
    return types;
}

// The comparison is exact and case-sensitive, against the C++ class name: "Member_points" finds
// that record, "MemberPoints" finds nothing.
const QMetaObject *RecordTypes::byName(QStringView entityName)
{
    for (const QMetaObject *type : all()) {
        if (QLatin1String(type->className()) == entityName)
            return type;
    }
    // An empty or unknown name matches no entry and ends here.
    return nullptr;
}
