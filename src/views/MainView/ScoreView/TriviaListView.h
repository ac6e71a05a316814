#pragma once

#include "ValueObject.h"
#include "View.h"

namespace services {
class Fault;
}

// The trivia questions of the member's league; a tap opens one. The list is
// fetched again at every activation, also on the return from a question.
class TriviaListView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/ScoreView/TriviaListView.qml")
    Q_PROPERTY(ValueObjectList *trivia READ triviaObject NOTIFY triviaChanged)
public:
    static inline const QString notYetAvailable = QStringLiteral("TRIVIA NOT YET AVAILABLE");

    Q_INVOKABLE explicit TriviaListView(QObject *parent = nullptr);
    ~TriviaListView() override;

    ValueObjectListRef trivia() const { return m_trivia; }
    ValueObjectList *triviaObject() const { return m_trivia.data(); }

    void getTrivia(int matchId);
    // A tap on the row at that position; a position without a question opens the
    // question screen with none.
    Q_INVOKABLE void triviaList_clickHandler(int index);

Q_SIGNALS:
    void triviaChanged();

protected:
    void onActivate() override;

private:
    void getTriviaResult_resultHandler(const ValueObjectListRef &list);
    void getTriviaResult_faultHandler(const services::Fault &fault);

    ValueObjectListRef m_trivia;
};
