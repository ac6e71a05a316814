/*
 * Shows one trivia question and sends the chosen answer to the server. onActivate() takes the
 * question from the navigation data or fetches it by id, and both ways end in displayTrivium(),
 * which picks the group to show. submitAnswer() opens a busy dialog whose pointer doubles as the
 * mark of a submission in progress. The reply and fault handlers both close it, which allows
 * another try.
 */
#include "TriviaDetailView.h"

#include "Config.h"
#include "Messages.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "Response.h"
#include "Shell.h"
#include "ViewStack.h"
#include "services/kestrana/Fault.h"
#include "services/kestrana/Kestrana.h"

// The threshold is warning, so the qCInfo lines below stay silent unless logging rules enable this
// category.
Q_LOGGING_CATEGORY(lcTrivia, "kestrana.trivia", QtWarningMsg)

TriviaDetailView::TriviaDetailView(QObject *parent)
    : View(parent)
{
}

TriviaDetailView::~TriviaDetailView()
{
    // The reply of a submission still out would reach nobody: the busy dialog
    // must not outlive the screen that opened it.
    closeDialog();
}

QString TriviaDetailView::triviaIdText(const QVariant &triviaId)
{
    QString text;
    switch (triviaId.typeId()) {
    case QMetaType::QString:
        text = triviaId.toString().trimmed();
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        // Whole numbers may arrive as Double. Going through an integer turns 1234567.0 into
        // "1234567", where QString::number() on the double would give "1.23457e+06".
        text = QString::number(triviaId.toLongLong());
        break;
    default:
        break;
    }
    // Tested after the switch, so it catches the number 0 as well as the text " 0 " once trimmed.
    // onActivate() sends no request for an empty id.
    return text == QLatin1String("0") ? QString() : text;
}

void TriviaDetailView::onActivate()
{
    const QVariantMap data = View::data().toMap();
    // A missing key or an object of another type casts to null, and the id is tried instead. A
    // question given here wins over an id.
    if (const Ref<Trivium> given
        = data.value(QStringLiteral("trivium")).value<ValueObjectRef>().objectCast<Trivium>()) {
        m_trivium = given;
        Q_EMIT triviumChanged();
        displayTrivium();
        return;
    }
    const QString id = triviaIdText(data.value(QStringLiteral("triviaId")));
    if (!id.isEmpty())
        getTrivium(id);
}

void TriviaDetailView::getTrivium(const QString &triviaId)
{
    setBusy(true);
    api()
        ->getTrivium(triviaId, session()->apiToken())
        ->onResult(this, [this](const ValueObjectRef &answer) { getTriviumResult_resultHandler(answer); })
        ->onFault(this, [this](const services::Fault &fault) { getTriviumResult_faultHandler(fault); });
}

void TriviaDetailView::getTriviumResult_resultHandler(const ValueObjectRef &answer)
{
    setBusy(false);
    // An answer that isn't a Trivium becomes null, and displayTrivium() then shows the no-trivia
    // group. A fault, by contrast, leaves the question and groups as they were.
    m_trivium = answer.objectCast<Trivium>();
    Q_EMIT triviumChanged();
    displayTrivium();
}

void TriviaDetailView::getTriviumResult_faultHandler(const services::Fault &fault)
{
    qCInfo(lcTrivia) << "question not loaded:" << fault.message;
    setBusy(false);
}

void TriviaDetailView::setGroups(bool answers, bool answered, bool noTrivia)
{
    if (m_answersVisible == answers && m_answeredVisible == answered && m_noTriviaVisible == noTrivia)
        return;
    // All three flags are set before the one signal, so QML doesn't see two groups visible halfway
    // through a switch.
    m_answersVisible = answers;
    m_answeredVisible = answered;
    m_noTriviaVisible = noTrivia;
    Q_EMIT groupsChanged();
}

void TriviaDetailView::displayTrivium()
{
    if (!m_trivium)
        setGroups(false, false, true);
    else if (!m_trivium->answered().isEmpty())
        setGroups(false, true, false);
    else
        setGroups(true, false, false);
}

QString TriviaDetailView::answeredLabel() const
{
    // With answered "b" and answer_b "Blue" the label is "Your answer: \nBlue". A value outside
    // "a" to "d" leaves just the first line.
    QString text = QStringLiteral("Your answer: \n");
    if (!m_trivium)
        return text;
    const QString answered = m_trivium->answered();
    if (answered == QLatin1String("a"))
        text += m_trivium->answer_a();
    else if (answered == QLatin1String("b"))
        text += m_trivium->answer_b();
    else if (answered == QLatin1String("c"))
        text += m_trivium->answer_c();
    else if (answered == QLatin1String("d"))
        text += m_trivium->answer_d();
    return text;
}

QStringList TriviaDetailView::answers() const
{
    if (!m_trivium)
        return {};
    return { m_trivium->answer_a(), m_trivium->answer_b(), m_trivium->answer_c(), m_trivium->answer_d() };
}

void TriviaDetailView::submitAnswer(const QString &answer)
{
    if (Shell *application = app())
        application->log(QStringLiteral("TriviaDetailView submitAnswer"));
    // The busy dialog covers the buttons while an answer is out; a second tap that
    // slips through sends nothing.
    if (!m_trivium || submitting())
        return;
    // Set before the request goes out, so submitting() is already true whenever the reply comes.
    m_dialog = ProgressDialog::showDialog(Messages::submitting);
    createTriviaAnswer(answer);
}

void TriviaDetailView::createTriviaAnswer(const QString &answer)
{
    api()
        ->createTriviaAnswer(m_trivium->id(), answer, session()->apiToken())
        ->onResult(this, [this](const Ref<Response> &reply) { createTriviaAnswerResult_resultHandler(reply); })
        ->onFault(this, [this](const services::Fault &fault) { faultHandler(fault); });
}

void TriviaDetailView::createTriviaAnswerResult_resultHandler(const Ref<Response> &reply)
{
    closeDialog();
    // A null reply counts as a failure and ends in the general apology below, as does a reply with
    // no message.
    if (reply && reply->isSuccess()) {
        if (Shell *application = app()) {
            application->log(QStringLiteral("TriviaDetailView submitSuccess"));
            application->passCheckPoint(QStringLiteral("TRIVIA_ANSWERED"));
        }
        // The popup may outlast this screen, so its callback holds a weak pointer and pops only if
        // the screen still exists.
        QPointer<TriviaDetailView> self(this);
        PopUpComponent::showDialog(submittedMessage, -1, [self] {
            if (self)
                self->pop();
        });
        return;
    }
    const QString message = reply ? reply->message() : QString();
    PopUpComponent::showDialog(message.isEmpty() ? Messages::weAreSorry : message);
}

void TriviaDetailView::faultHandler(const services::Fault &fault)
{
    qCInfo(lcTrivia) << "answer not sent:" << fault.message;
    closeDialog();
    PopUpComponent::showDialog(Messages::weAreSorry);
}

void TriviaDetailView::closeDialog()
{
    if (ProgressDialog *dialog = m_dialog.data())
        dialog->close();
    // Clearing at once makes submitting() false even if the closed dialog object is deleted later.
    // A repeated call, such as the destructor's, then does nothing.
    m_dialog.clear();
}

void TriviaDetailView::changeAnswer()
{
    if (!m_trivium)
        return;
    // Changes the visible group only; answered() keeps its value, so a later displayTrivium()
    // returns to the answered group.
    setGroups(true, false, false);
}

void TriviaDetailView::showNotice()
{
    if (m_noticeVisible)
        return;
    m_noticeVisible = true;
    Q_EMIT noticeVisibleChanged();
}

void TriviaDetailView::hideNotice()
{
    if (!m_noticeVisible)
        return;
    m_noticeVisible = false;
    Q_EMIT noticeVisibleChanged();
}

