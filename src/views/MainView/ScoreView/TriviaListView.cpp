/*
 * Fetches the trivia questions for the default league on activation and opens TriviaDetailView for
 * a tapped row. The question itself travels under "trivium", which spares the detail screen a
 * fetch. An empty list brings up a popup whose callback leaves this screen.
 */
#include "TriviaListView.h"

#include "Config.h"
#include "PopUpComponent.h"
#include "Shell.h"
#include "TriviaDetailView.h"
#include "Trivium.h"
#include "ViewStack.h"
#include "services/kestrana/Fault.h"
#include "services/kestrana/Kestrana.h"

#include <QPointer>

TriviaListView::TriviaListView(QObject *parent)
    : View(parent)
{
}

TriviaListView::~TriviaListView() = default;

void TriviaListView::onActivate()
{
    getTrivia(-1);
}

void TriviaListView::getTrivia(int matchId)
{
    setBusy(true);
    Config *config = session();
    api()
        ->getTrivia(matchId, config->apiToken(), config->defaultLeagueId())
        ->onResult(this, [this](const ValueObjectListRef &list) { getTriviaResult_resultHandler(list); })
        ->onFault(this, [this](const services::Fault &fault) { getTriviaResult_faultHandler(fault); });
}

void TriviaListView::getTriviaResult_resultHandler(const ValueObjectListRef &list)
{
    setBusy(false);
    m_trivia = list;
    Q_EMIT triviaChanged();
    // A null list is treated like an empty one. The weak pointer covers a screen destroyed before
    // the popup's callback runs.
    if (!m_trivia || m_trivia->isEmpty()) {
        QPointer<TriviaListView> self(this);
        PopUpComponent::showDialog(notYetAvailable, -1, [self] {
            if (self)
                self->pop();
        });
    }
}

void TriviaListView::getTriviaResult_faultHandler(const services::Fault &fault)
{
    Q_UNUSED(fault);
    // Just ends the busy state: the earlier list stays, and no popup appears.
    setBusy(false);
}

void TriviaListView::triviaList_clickHandler(int index)
{
    const Ref<Trivium> chosen = m_trivia ? m_trivia->valueAs<Trivium>(index) : Ref<Trivium>();
    if (ViewStack *stack = navigator())
        stack->pushView(&TriviaDetailView::staticMetaObject,
            QVariantMap { { QStringLiteral("trivium"), QVariant::fromValue(ValueObjectRef(chosen)) } });
}

