#pragma once

#include "View.h"

// A screen of fixed content that closes when its picture is pressed.
class TriviaPredictResultView : public View
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("screens are created by their view stack")
    Q_CLASSINFO("look", "views/MainView/ScoreView/TriviaPredictResultView.qml")
public:
    Q_INVOKABLE explicit TriviaPredictResultView(QObject *parent = nullptr);

    // The picture, on its press.
    Q_INVOKABLE void picture_pressHandler();
};
