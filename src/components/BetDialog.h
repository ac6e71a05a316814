#pragma once

#include "ModalDialog.h"
#include "Multiplier.h"
#include "Prediction.h"
#include "ValueObject.h"

#include <QString>
#include <functional>

// The stake on a score prediction: one stake field, the three multipliers when
// they are known, and OK. A stake of 0 is refused here; every other value goes
// to the close handler, which applies the member's stars. At most one exists; OK
// with an accepted stake closes it and the next showDialog starts afresh.
class BetDialog : public ModalDialog
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("opened through showDialog")
    Q_CLASSINFO("look", "components/BetDialog.qml")
    Q_PROPERTY(QString betValue READ betValue WRITE setBetValue NOTIFY betValueChanged)
    Q_PROPERTY(Multiplier *multiplier READ multiplierObject NOTIFY multiplierChanged)
public:
    using CloseHandler = std::function<void(int bet)>;

    static BetDialog *showDialog(
        const Ref<Prediction> &prediction, CloseHandler closeHandler, const Ref<Multiplier> &multiplier = {});
    static void closeDialog();
    // The held dialog, or nullptr.
    static BetDialog *dialog();

    // What a stake or count field holds as a number: the number written (a
    // fraction cut off), or 0 for an empty field, text that is no number, a
    // negative number or one of more than nine digits.
    static int readField(const QString &text);

    Ref<Prediction> prediction() const { return m_prediction; }
    Ref<Multiplier> multiplier() const { return m_multiplier; }
    Multiplier *multiplierObject() const { return m_multiplier.data(); }
    QString betValue() const { return m_betValue; }
    void setBetValue(const QString &value);

    Q_INVOKABLE void onOK();
    Q_INVOKABLE void close() override;

Q_SIGNALS:
    void betValueChanged();
    void multiplierChanged();

private:
    explicit BetDialog(QObject *parent = nullptr);
    void init();

    Ref<Prediction> m_prediction;
    Ref<Multiplier> m_multiplier;
    CloseHandler m_closeHandler;
    QString m_betValue;
};
