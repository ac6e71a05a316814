/*
 * Keeps one stake dialog in g_dialog and turns its text field into a whole number for the caller.
 * showDialog creates or reuses the dialog, fills it and opens it. onOK reads the field through
 * readField, then either shows a message and leaves the dialog open or closes it and hands over
 * the stake.
 */
#include "BetDialog.h"

#include "LocalizedStrings.h"
#include "Multiplier.h"
#include "PopUpComponent.h"
#include "Prediction.h"

#include <QPointer>
#include <cmath>

namespace {
// Turns null by itself when the dialog is destroyed by other means, such as along with its parent.
QPointer<BetDialog> g_dialog;
constexpr double kLargestField = 999999999; // nine digits
} // namespace

BetDialog::BetDialog(QObject *parent)
    : ModalDialog(parent)
{
}

BetDialog *BetDialog::dialog()
{
    return g_dialog;
}

int BetDialog::readField(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    const double whole = std::trunc(number);
    // The fraction is cut before the range test: "12.9" gives 12 and "999999999.5" still passes as
    // 999999999. The upper bound also keeps the value within an int.
    if (whole < 0 || whole > kLargestField)
        return 0;
    return int(whole);
}

BetDialog *BetDialog::showDialog(
    const Ref<Prediction> &prediction, CloseHandler closeHandler, const Ref<Multiplier> &multiplier)
{
    // A dialog still held is reused, and the new handler replaces the earlier one without running
    // it.
    if (!g_dialog)
        g_dialog = new BetDialog(PopUpManager::instance());
    BetDialog *d = g_dialog;
    d->m_prediction = prediction;
    d->m_closeHandler = std::move(closeHandler);
    if (d->m_multiplier != multiplier) {
        d->m_multiplier = multiplier;
        emit d->multiplierChanged();
    }
    d->init();
    d->open();
    return d;
}

void BetDialog::init()
{
    // A wager of 0 shows as an empty field. Without a prediction, a reused dialog keeps the text
    // it had.
    if (m_prediction)
        setBetValue(m_prediction->wager() == 0 ? QString() : QString::number(m_prediction->wager()));
}

void BetDialog::setBetValue(const QString &value)
{
    if (m_betValue == value)
        return;
    m_betValue = value;
    emit betValueChanged();
}

void BetDialog::closeDialog()
{
    dropHeld(g_dialog);
}

void BetDialog::close()
{
    if (g_dialog == this)
        closeDialog();
    else
        ModalDialog::close();
}

void BetDialog::onOK()
{
    if (g_dialog != this)
        return;
    const int bet = readField(m_betValue);
    // Empty or unreadable text also arrives as 0, so it gets the same message and can be corrected
    // in place.
    if (bet == 0) {
        PopUpComponent::showDialog(LocalizedStrings::getString(QStringLiteral("CANNOT.BET.0.STAR")));
        return;
    }
    // Taken out first: the dialog is gone before the handler runs, and a second
    // tap cannot answer twice.
    CloseHandler handler = std::exchange(m_closeHandler, {});
    closeDialog();
    if (handler)
        handler(bet);
}
