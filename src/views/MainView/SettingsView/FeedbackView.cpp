/*
 * Checks the feedback form and sends it. submit() stops at the first blank field; otherwise it
 * shows a busy dialog and posts both texts. Success pops the screen, while a refusal or a fault
 * shows a message and keeps the texts. The busy dialog is closed on each of these outcomes and
 * also on deactivation and destruction.
 */
#include "FeedbackView.h"

#include "Config.h"
#include "LocalizedStrings.h"
#include "Messages.h"
#include "PopUpComponent.h"
#include "ProgressDialog.h"
#include "Response.h"
#include "Shell.h"
#include "ViewStack.h"
#include "services/kestrana/Kestrana.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFeedback, "kestrana.feedback")

FeedbackView::FeedbackView(QObject *parent)
    : View(parent)
{
}

FeedbackView::~FeedbackView()
{
    closeDialog();
}

void FeedbackView::onDeactivate()
{
    // An answer is not delivered once the screen is gone; its busy dialog must not stay up.
    closeDialog();
}

void FeedbackView::setSubject(const QString &subject)
{
    if (m_subject == subject)
        return;
    m_subject = subject;
    emit subjectChanged();
}

void FeedbackView::setMessage(const QString &message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

// An empty text never enters the loop and counts as blank. Two spaces and a line break do too,
// while a space followed by one letter does not.
bool FeedbackView::isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

void FeedbackView::submit()
{
    log(QStringLiteral("FeedbackView submit"));
    // Subject first: with both fields blank only the subject message appears, and nothing is sent.
    if (isBlank(m_subject)) {
        PopUpComponent::showDialog(LocalizedStrings::getString(QStringLiteral("SUBJECT.REQUIRED")));
        return;
    }
    if (isBlank(m_message)) {
        PopUpComponent::showDialog(LocalizedStrings::getString(QStringLiteral("FEEDBACK.MESSAGE.REQUIRED")));
        return;
    }
    m_dialog
        = ProgressDialog::showDialog(LocalizedStrings::getString(QStringLiteral("SUBMITTING")) + QStringLiteral(".."));
    api()
        ->postFeedback(session()->apiToken(), m_subject, m_message)
        ->onResult(this,
            [this](const Ref<Response> &response) {
                closeDialog();
                // A refusal is not a sent feedback: the texts stay for another try.
                if (!response || !response->isSuccess()) {
                    PopUpComponent::showDialog(Response::messageOr(response, Messages::somethingWentWrong));
                    log(QStringLiteral("FeedbackView postFeedback fail"));
                    return;
                }
                // Fetched before the pop, because the log and the checkpoint come after it.
                Shell *app = View::app();
                if (navigator())
                    navigator()->popView();
                if (app) {
                    app->log(QStringLiteral("FeedbackView postFeedback success"));
                    app->passCheckPoint(QStringLiteral("POSTED_FEEDBACK"));
                }
            })
        ->onFault(this, [this](const services::Fault &f) {
            // The kind of fault goes only to the debug log; the member sees the general message.
            qCDebug(lcFeedback) << "feedback not sent:" << f.kind;
            closeDialog();
            PopUpComponent::showDialog(Messages::somethingWentWrong);
            log(QStringLiteral("FeedbackView postFeedback fail"));
        });
}

void FeedbackView::backPressed()
{
    if (navigator())
        navigator()->popView();
}

void FeedbackView::closeDialog()
{
    // Null when no request was started or the dialog is already gone, so a repeated call does
    // nothing.
    if (m_dialog)
        m_dialog->close();
    m_dialog = nullptr;
}

void FeedbackView::log(const QString &text)
{
    if (Shell *app = View::app())
        app->log(text);
}
