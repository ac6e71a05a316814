/*
 * Edits the count and stake for one prediction kind and hands accepted values to the caller's
 * handler. showDialog() fills the held instance and opens it; onOK() parses the two texts, lets
 * refusal() judge them, and on success closes before it calls the handler. Whichever way it
 * closes, the instance is released, and g_dialog tells whether an object is still the held one.
 */
#include "PredictEventCountDialog.h"

#include "BetDialog.h"
#include "EventPrediction.h"
#include "EventPredictionType.h"
#include "PopUpComponent.h"

#include <QPointer>

namespace {
QPointer<PredictEventCountDialog> g_dialog;
}

PredictEventCountDialog::PredictEventCountDialog(QObject *parent)
    : ModalDialog(parent)
{
}

PredictEventCountDialog *PredictEventCountDialog::dialog()
{
    return g_dialog;
}

bool PredictEventCountDialog::isFirstHalfMinutePrediction(int kindId)
{
    return kindId == 11 || kindId == 13 || kindId == 15;
}

bool PredictEventCountDialog::isSecondHalfMinutePrediction(int kindId)
{
    return kindId == 12 || kindId == 14 || kindId == 16;
}

QString PredictEventCountDialog::refusal(int kindId, int count, int bet)
{
    // The minute is judged before the stake, so kind 13 with count 46 and bet 0 gets the
    // first-half message. Kinds outside both lists have no limit on the count here.
    if (isFirstHalfMinutePrediction(kindId) && (count < 1 || count > 45))
        return firstHalfMessage;
    if (isSecondHalfMinutePrediction(kindId) && (count < 46 || count > 90))
        return secondHalfMessage;
    if (bet == 0)
        return noStakeMessage;
    // onOK() tests with isNull(), so acceptance has to be a null string.
    return {};
}

bool PredictEventCountDialog::minuteKind() const
{
    // Without a kind the id is 0, which is in neither list.
    const int id = m_eventPredictionType ? m_eventPredictionType->id() : 0;
    return isFirstHalfMinutePrediction(id) || isSecondHalfMinutePrediction(id);
}

PredictEventCountDialog *PredictEventCountDialog::showDialog(const Ref<EventPredictionType> &eventPredictionType,
    const Ref<EventPrediction> &eventPrediction, CloseHandler closeHandler)
{
    if (!g_dialog)
        g_dialog = new PredictEventCountDialog(PopUpManager::instance());
    PredictEventCountDialog *d = g_dialog;
    d->m_eventPredictionType = eventPredictionType;
    d->m_eventPrediction = eventPrediction;
    d->m_closeHandler = std::move(closeHandler);
    d->init();
    d->open();
    return d;
}

void PredictEventCountDialog::init()
{
    m_predictMessageText = m_eventPredictionType ? m_eventPredictionType->name() : QString();
    emit eventPredictionTypeChanged();
    if (m_eventPrediction) {
        setCountValue(QString::number(m_eventPrediction->count()));
        // A wager of 0 is shown as an empty field.
        setBetValue(m_eventPrediction->wager() == 0 ? QString() : QString::number(m_eventPrediction->wager()));
    }
}

void PredictEventCountDialog::setCountValue(const QString &value)
{
    if (m_countValue == value)
        return;
    m_countValue = value;
    emit countValueChanged();
}

void PredictEventCountDialog::setBetValue(const QString &value)
{
    if (m_betValue == value)
        return;
    m_betValue = value;
    emit betValueChanged();
}

void PredictEventCountDialog::closeDialog()
{
    dropHeld(g_dialog);
}

void PredictEventCountDialog::close()
{
    // closeDialog() clears g_dialog and then calls the base close() by its qualified name, so this
    // override is not entered again.
    if (g_dialog == this)
        closeDialog();
    else
        ModalDialog::close();
}

void PredictEventCountDialog::onOK()
{
    if (g_dialog != this)
        return;
    const int count = BetDialog::readField(m_countValue);
    const int bet = BetDialog::readField(m_betValue);
    const QString refused = refusal(m_eventPredictionType ? m_eventPredictionType->id() : 0, count, bet);
    if (!refused.isNull()) {
        // The message opens above this dialog, which stays open with the typed values.
        PopUpComponent::showDialog(refused);
        return;
    }
    const Ref<EventPredictionType> kind = m_eventPredictionType;
    // Kind and handler are moved to locals before the release, so the handler can call
    // showDialog() and get a fresh instance.
    CloseHandler handler = std::exchange(m_closeHandler, {});
    closeDialog();
    if (handler)
        handler(kind, count, bet);
}

void PredictEventCountDialog::onCancel()
{
    if (g_dialog == this)
        closeDialog();
}
