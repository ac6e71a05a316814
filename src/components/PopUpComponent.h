#pragma once

#include "ModalDialog.h"

#include <QString>
#include <functional>

// The message dialog: a text and one button. One instance serves every caller: a
// message shown while another is open replaces its text, button text, time-out
// and handler (the replaced handler never runs).
class PopUpComponent : public ModalDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened through showDialog")
    Q_CLASSINFO("look", "components/PopUpComponent.qml")
    Q_PROPERTY(QString messageText READ messageText NOTIFY messageTextChanged)
    Q_PROPERTY(QString closeButtonText READ closeButtonText NOTIFY closeButtonTextChanged)
    Q_PROPERTY(double closeTimeout READ closeTimeout NOTIFY closeTimeoutChanged)
public:
    using Handler = std::function<void()>;

    // closeTimeout in seconds, -1 for none; the handler runs once when this
    // showing is closed by the button, by closeDialog or by its time-out.
    static PopUpComponent *showDialog(const QString &message, double closeTimeout = -1, Handler closeHandler = {},
        const QString &closeButtonText = QStringLiteral("OK"));
    // Closes an open message, releases the instance, then runs its handler.
    static void closeDialog();
    // The one instance, or nullptr.
    static PopUpComponent *dialog();

    QString messageText() const { return m_messageText; }
    QString closeButtonText() const { return m_closeButtonText; }
    double closeTimeout() const { return m_closeTimeout; }
    bool hasCloseHandler() const { return bool(m_closeHandler); }

    // The button.
    Q_INVOKABLE void buttonClicked();

Q_SIGNALS:
    void messageTextChanged();
    void closeButtonTextChanged();
    void closeTimeoutChanged();

private:
    explicit PopUpComponent(QObject *parent = nullptr);
    // Ends the current showing; returns its handler.
    Handler endShowing();

    QString m_messageText;
    QString m_closeButtonText = QStringLiteral("OK");
    double m_closeTimeout = -1;
    Handler m_closeHandler;
};
