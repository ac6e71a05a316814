/*
 * Turns a match and a prediction from the navigation data into a heading and one row per event
 * kind. New data and activation both go through readData, which replaces the two records and
 * rebuilds. The answer to a count update is written into the held prediction, and the rows are
 * built from it again, so the prediction remains the single source of the counts.
 */
#include "PredictEventsView.h"

#include "Config.h"
#include "Messages.h"
#include "PopUpComponent.h"
#include "Screens.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

namespace {
// Ties a kind's id to the getter and setter of its count, so that rows() and
// updatePredictionCountResult work from one table. A kind added there is both shown and updated.
struct Kind
{
    int id;
    const char *name;
    int (Prediction::*count)() const;
    void (Prediction::*setCount)(int);
};

// The five kinds of the per-kind count, in the order of the list, with their
// names, which read the same in every language.
const Kind kKinds[] = {
    { 1, "CORNER KICK", &Prediction::corner_kick_count, &Prediction::set_corner_kick_count },
    { 2, "YELLOW CARD", &Prediction::yellow_card_count, &Prediction::set_yellow_card_count },
    { 3, "RED CARD", &Prediction::red_card_count, &Prediction::set_red_card_count },
    { 4, "PENALTY KICK", &Prediction::penalty_kick_count, &Prediction::set_penalty_kick_count },
    { 5, "SHOT", &Prediction::shots_count, &Prediction::set_shots_count },
};
} // namespace

PredictEventsView::PredictEventsView(QObject *parent)
    : View(parent)
{
    setTitle(Screens::PredictEventsView);
    // The rows stand before the look slides in: replacing its model as the
    // slide ends upsets the animation timer.
    connect(this, &View::dataChanged, this, &PredictEventsView::readData);
}

void PredictEventsView::onActivate()
{
    readData();
}

void PredictEventsView::readData()
{
    const QVariantMap data = View::data().toMap();
    // A missing key or a record of another class leaves a null reference. The rows then show 0 and
    // the team names stay blank.
    m_match = data.value(QStringLiteral("match")).value<ValueObjectRef>().objectCast<Match>();
    m_prediction = data.value(QStringLiteral("prediction")).value<ValueObjectRef>().objectCast<Prediction>();
    build(false);
}

QVariantList PredictEventsView::rows() const
{
    QVariantList out;
    for (const Kind &kind : kKinds) {
        out.append(QVariantMap { { QStringLiteral("id"), kind.id },
            { QStringLiteral("name"), QString::fromLatin1(kind.name) },
            { QStringLiteral("count"), m_prediction ? (m_prediction.data()->*kind.count)() : 0 } });
    }
    return out;
}

QString PredictEventsView::header() const
{
    const QString home = m_match && m_match->home_team() ? m_match->home_team()->name() : QString();
    const QString visiting = m_match && m_match->visiting_team() ? m_match->visiting_team()->name() : QString();
    return home + QStringLiteral("   VS   ") + visiting;
}

void PredictEventsView::build(bool evenIfSame)
{
    QVariantList events = rows();
    QString headerText = header();
    // Activation reads the same data that dataChanged has already delivered. Finding rows and
    // heading equal, it stops here and the look keeps its model.
    if (!evenIfSame && events == m_predictionEvents && headerText == m_headerText)
        return;
    m_predictionEvents = std::move(events);
    m_headerText = std::move(headerText);
    emit predictionEventsChanged();
}

void PredictEventsView::updatePredictionCount(int match_id, int event_type_id, int count)
{
    if (!api())
        return;
    // The shown count does not change when the request is sent, only when the answer arrives, so a
    // fault has nothing to undo.
    api()
        ->updatePredictionCount(session()->apiToken(), match_id, event_type_id, count)
        ->onResult(this, [this](const Ref<PredictionEventResponse> &r) { updatePredictionCountResult(r); })
        ->onFault(this, [] { PopUpComponent::showDialog(Messages::somethingWentWrong); });
}

void PredictEventsView::updatePredictionCountResult(const Ref<PredictionEventResponse> &response)
{
    if (response && m_prediction) {
        // An answer for kind 3 with count 2 calls set_red_card_count(2). An id outside the table
        // changes no count, though the rows are still announced.
        for (const Kind &kind : kKinds) {
            if (kind.id == response->prediction_event_type_id())
                (m_prediction.data()->*kind.setCount)(response->count());
        }
    }
    build();
}

void PredictEventsView::predictionEventList_clickHandler(int) { }

