#pragma once

#include "Trivium.h"
#include "View.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QString>
#include <QStringList>

class ProgressDialog;
class Response;
namespace services {
class Fault;
}

Q_DECLARE_LOGGING_CATEGORY(lcTrivia)

// One trivia question of a match and its four answers. The question comes in the
// navigation data or is fetched by its id; the server decides whether an answer
// is taken, and an answered question can be answered again.
class TriviaDetailView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/ScoreView/TriviaDetailView.qml")
    Q_PROPERTY(Trivium *trivium READ triviumObject NOTIFY triviumChanged)
    Q_PROPERTY(bool answersVisible READ answersVisible NOTIFY groupsChanged)
    Q_PROPERTY(bool answeredVisible READ answeredVisible NOTIFY groupsChanged)
    Q_PROPERTY(bool noTriviaVisible READ noTriviaVisible NOTIFY groupsChanged)
    Q_PROPERTY(QString answeredLabel READ answeredLabel NOTIFY triviumChanged)
    Q_PROPERTY(QStringList answers READ answers NOTIFY triviumChanged)
    Q_PROPERTY(bool noticeVisible READ noticeVisible NOTIFY noticeVisibleChanged)
public:
    static inline const QString submittedMessage
        = QStringLiteral("Your answer has been submitted. check at the end of game to see how you're doing.");

    Q_INVOKABLE explicit TriviaDetailView(QObject *parent = nullptr);
    ~TriviaDetailView() override;

    Ref<Trivium> trivium() const { return m_trivium; }
    Trivium *triviumObject() const { return m_trivium.data(); }
    bool answersVisible() const { return m_answersVisible; }
    bool answeredVisible() const { return m_answeredVisible; }
    bool noTriviaVisible() const { return m_noTriviaVisible; }
    // "Your answer: ", a line feed, and the text of the answer given.
    QString answeredLabel() const;
    // The texts of answers "a" to "d".
    QStringList answers() const;
    bool noticeVisible() const { return m_noticeVisible; }
    bool submitting() const { return !m_dialog.isNull(); }

    // The id of a navigation value as the server's path takes it: the decimal text
    // of a whole number, a text as it is; empty for none and for 0.
    static QString triviaIdText(const QVariant &triviaId);

    void getTrivium(const QString &triviaId);
    void displayTrivium();
    // An answer button: "a" to "d".
    Q_INVOKABLE void submitAnswer(const QString &answer);
    Q_INVOKABLE void changeAnswer();
    Q_INVOKABLE void showNotice();
    Q_INVOKABLE void hideNotice();

Q_SIGNALS:
    void triviumChanged();
    void groupsChanged();
    void noticeVisibleChanged();

protected:
    void onActivate() override;

private:
    void getTriviumResult_resultHandler(const ValueObjectRef &answer);
    void getTriviumResult_faultHandler(const services::Fault &fault);
    void createTriviaAnswer(const QString &answer);
    void createTriviaAnswerResult_resultHandler(const Ref<Response> &reply);
    void faultHandler(const services::Fault &fault);
    void setGroups(bool answers, bool answered, bool noTrivia);
    void closeDialog();

    Ref<Trivium> m_trivium;
    QPointer<ProgressDialog> m_dialog;
    bool m_answersVisible = false;
    bool m_answeredVisible = false;
    bool m_noTriviaVisible = false;
    bool m_noticeVisible = false;
};
