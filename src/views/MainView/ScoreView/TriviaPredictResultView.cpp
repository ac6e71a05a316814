/*
 * Takes this screen off its view stack when the press arrives.
 */
#include "TriviaPredictResultView.h"

#include "ViewStack.h"

TriviaPredictResultView::TriviaPredictResultView(QObject *parent)
    : View(parent)
{
}

void TriviaPredictResultView::picture_pressHandler()
{
    // A press that comes while another view is active must not pop that one.
    if (ViewStack *stack = navigator(); stack && stack->activeView() == this)
        stack->popView();
}
