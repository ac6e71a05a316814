/*
 * Keeps the subject and message that the look writes through the two setters; submit() reads only
 * these stored texts, so a field's edit has to reach its setter before sending.
 */
#pragma once

#include "View.h"

#include <QPointer>

class ProgressDialog;
namespace services {
class Kestrana;
}

// The feedback form: a subject and a message sent to the server as typed.
class FeedbackView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/SettingsView/FeedbackView.qml")
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY subjectChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
public:
    Q_INVOKABLE explicit FeedbackView(QObject *parent = nullptr);
    ~FeedbackView() override;

    QString subject() const { return m_subject; }
    void setSubject(const QString &subject);
    QString message() const { return m_message; }
    void setMessage(const QString &message);

    // Empty or white space only.
    static bool isBlank(const QString &text);
    // Differs from isBlank(): a single space counts as unsent input here, although submit() would
    // refuse it.
    bool holdsUnsentInput() const override { return !m_subject.isEmpty() || !m_message.isEmpty(); }

    Q_INVOKABLE void submit();
    Q_INVOKABLE void backPressed();

Q_SIGNALS:
    void subjectChanged();
    void messageChanged();

protected:
    void onDeactivate() override;

private:
    void closeDialog();
    void log(const QString &text);

    // Follows the dialog without owning it and turns null when the dialog is deleted.
    QPointer<ProgressDialog> m_dialog;
    QString m_subject;
    QString m_message;
};
