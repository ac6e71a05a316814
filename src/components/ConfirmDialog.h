#pragma once

#include "ModalDialog.h"

#include <QString>
#include <functional>

// Asks whether to leave the prediction screen without submitting: the fixed
// question, the same in every language, with OK and Cancel. At most one exists;
// OK or Cancel closes it.
class ConfirmDialog : public ModalDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened through showDialog")
    Q_CLASSINFO("look", "components/ConfirmDialog.qml")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
public:
    using OkHandler = std::function<void()>;

    static inline const QString question
        = QStringLiteral("Are you sure you want to leave this screen without submitting predictions?");

    // The dialog asks its own question, whatever text it is handed.
    static ConfirmDialog *showDialog(const QString &text, OkHandler okHandler);
    static void closeDialog();
    // The held dialog, or nullptr.
    static ConfirmDialog *dialog();

    QString text() const { return m_text; }

    // The handler runs before the dialog goes.
    Q_INVOKABLE void onOK();
    Q_INVOKABLE void onCancel();
    Q_INVOKABLE void close() override;

Q_SIGNALS:
    void textChanged();

private:
    explicit ConfirmDialog(QObject *parent = nullptr);
    void init();

    QString m_text;
    OkHandler m_okHandler;
};
