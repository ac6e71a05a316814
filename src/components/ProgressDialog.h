#pragma once

#include "Messages.h"
#include "ModalDialog.h"

#include <QString>

// The busy dialog: a text, no button. Every caller shares the one instance, so
// closing it closes whichever busy text is up.
class ProgressDialog : public ModalDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened through showDialog")
    Q_CLASSINFO("look", "components/ProgressDialog.qml")
    Q_PROPERTY(QString messageText READ messageText NOTIFY messageTextChanged)
    Q_PROPERTY(double closeTimeout READ closeTimeout NOTIFY closeTimeoutChanged)
public:
    // closeTimeout in seconds, -1 for none. Keep the returned dialog and close()
    // it when the answer or the fault has arrived.
    static ProgressDialog *showDialog(const QString &message = Messages::loading, double closeTimeout = -1);
    // Closes an open busy dialog and releases the instance.
    static void closeDialog();
    static ProgressDialog *dialog();

    QString messageText() const { return m_messageText; }
    double closeTimeout() const { return m_closeTimeout; }

Q_SIGNALS:
    void messageTextChanged();
    void closeTimeoutChanged();

private:
    explicit ProgressDialog(QObject *parent = nullptr);

    QString m_messageText;
    double m_closeTimeout = -1;
};
