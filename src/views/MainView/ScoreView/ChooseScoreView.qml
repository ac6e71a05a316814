pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// The prediction screen: back control, the match, the two score boxes, the score
// stake, one row per event kind and the submit button; the score picker lies
// over everything while a score is chosen.
DefaultViewSkin {
    id: root

    required property ChooseScoreView view

    component Caption: Text {
        textFormat: Text.PlainText
        color: Theme.muted
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 16
        font.letterSpacing: 1
        elide: Text.ElideRight
    }
    component ScoreBox: Rectangle {
        id: box
        property string teamName
        property int score
        signal tapped()
        width: 118
        height: 96
        radius: 8
        color: "#CC0B1F14"
        border.color: boxArea.pressed ? Theme.accent : "#2E5A40"
        Text {
            id: teamText
            x: 6
            y: 8
            width: parent.width - 12
            text: box.teamName
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.textFont
            font.pixelSize: 13
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            text: box.score
            textFormat: Text.PlainText
            color: Theme.accent
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 46
        }
        MouseArea {
            id: boxArea
            anchors.fill: parent
            onClicked: box.tapped()
        }
    }

    BackButton {
        id: backButton
        x: 4
        y: 8
        z: 2
        onClicked: root.view.backButton_clickHandler()
    }
    Text {
        id: matchTitle
        objectName: "matchTitle"
        x: 16
        anchors.top: backButton.bottom
        anchors.topMargin: 4
        width: parent.width - 32
        text: root.view.homeTeamName + "  VS  " + root.view.visitingTeamName
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 20
        font.letterSpacing: 1
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        id: kickoffText
        x: 16
        anchors.top: matchTitle.bottom
        anchors.topMargin: 2
        width: parent.width - 32
        text: root.view.match ? root.view.match.matchDateLabel + "  " + root.view.match.matchHourLabel : ""
        textFormat: Text.PlainText
        color: Theme.muted
        font.family: Theme.textFont
        font.pixelSize: 13
        horizontalAlignment: Text.AlignHCenter
    }

    Flickable {
        id: scroller
        objectName: "predictionScroller"
        anchors.top: kickoffText.bottom
        anchors.topMargin: 8
        anchors.bottom: submitBtn.top
        anchors.bottomMargin: 8
        width: parent.width
        contentWidth: width
        contentHeight: column.height + 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 16
            width: scroller.width - 32
            spacing: 10

            Caption {
                width: parent.width
                text: LocalizedStrings.getString("YOUR.SCORE", LocalizedStrings.revision)
            }
            Item {
                width: parent.width
                height: homeTeamScoreBox.height
                ScoreBox {
                    id: homeTeamScoreBox
                    objectName: "homeTeamScoreBox"
                    anchors.left: parent.left
                    teamName: root.view.homeTeamName
                    score: root.view.homeTeamScore
                    onTapped: root.view.homeTeamScoreBox_clickHandler()
                }
                Text {
                    anchors.centerIn: parent
                    text: "-"
                    textFormat: Text.PlainText
                    color: Theme.paper
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 40
                }
                ScoreBox {
                    id: visitingTeamScoreBox
                    objectName: "visitingTeamScoreBox"
                    anchors.right: parent.right
                    teamName: root.view.visitingTeamName
                    score: root.view.visitingTeamScore
                    onTapped: root.view.visitingTeamScoreBox_clickHandler()
                }
            }
            Item {
                id: stakeBox
                objectName: "stakeBox"
                width: parent.width
                height: 48
                opacity: stakeArea.pressed ? 0.5 : 1
                Image {
                    id: betBox
                    anchors.fill: parent
                    source: "qrc:/images/match/predict_button_back.svg"
                    sourceSize.width: 556
                    sourceSize.height: 84
                }
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.right: wagerRow.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: LocalizedStrings.getString("STAKE", LocalizedStrings.revision).toUpperCase()
                    textFormat: Text.PlainText
                    color: Theme.ink
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 20
                    font.letterSpacing: 1
                    elide: Text.ElideRight
                }
                Row {
                    id: wagerRow
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Text {
                        id: wagerLabel
                        objectName: "wagerLabel"
                        text: root.view.wagerLabel
                        textFormat: Text.PlainText
                        color: Theme.ink
                        font.family: Theme.displayFont
                        font.weight: Font.Bold
                        font.pixelSize: 26
                    }
                    Text {
                        anchors.baseline: wagerLabel.baseline
                        text: LocalizedStrings.getString("STARS", LocalizedStrings.revision).toUpperCase()
                        textFormat: Text.PlainText
                        color: Theme.ink
                        font.family: Theme.displayFont
                        font.pixelSize: 16
                        font.letterSpacing: 1
                    }
                }
                MouseArea {
                    id: stakeArea
                    anchors.fill: parent
                    onClicked: root.view.betBox_clickHandler()
                }
            }
            Caption {
                width: parent.width
                topPadding: 6
                text: LocalizedStrings.getString("EVENT.PREDICTIONS", LocalizedStrings.revision)
            }
            Column {
                id: eventPredictionsGroup
                objectName: "eventPredictionsGroup"
                width: parent.width
                Repeater {
                    model: root.view.eventRows
                    delegate: PredictionEventRow {
                        required property PredictionEventGroup modelData
                        group: modelData
                        width: eventPredictionsGroup.width
                    }
                }
            }
        }
    }

    YellowButtonSkin {
        id: submitBtn
        objectName: "submitBtn"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: Math.min(parent.width - 32, 278)
        height: 44
        label: LocalizedStrings.getString("SUBMIT", LocalizedStrings.revision).toUpperCase()
        onClicked: root.view.submitBtn_clickHandler()
    }

    // The score picker, over the whole screen while a score is chosen.
    Rectangle {
        id: spinnerGroup
        objectName: "spinnerGroup"
        anchors.fill: parent
        z: 3
        visible: root.view.spinnerVisible
        color: "#99000000"

        MouseArea {
            anchors.fill: parent
        }
        DialogCard {
            id: pickerCard
            anchors.centerIn: parent
            width: Math.min(parent.width - 20, 300)
            height: pickerColumn.height + 36
            Column {
                id: pickerColumn
                x: 14
                y: 18
                width: parent.width - 28
                spacing: 14
                Text {
                    width: parent.width
                    text: root.view.selectingHomeTeam ? root.view.homeTeamName : root.view.visitingTeamName
                    textFormat: Text.PlainText
                    color: Theme.paper
                    font.family: Theme.displayFont
                    font.weight: Font.Bold
                    font.pixelSize: 22
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                }
                Grid {
                    id: scoreList
                    objectName: "scoreList"
                    anchors.horizontalCenter: parent.horizontalCenter
                    columns: 4
                    spacing: 8
                    Repeater {
                        model: root.view.scoreOptions
                        delegate: Rectangle {
                            id: option
                            required property int modelData
                            objectName: "scoreOption_" + option.modelData
                            width: 56
                            height: 44
                            radius: 6
                            readonly property bool chosen: root.view.selectedScore === option.modelData
                            color: option.chosen ? Theme.accent : "#CC0B1F14"
                            border.color: option.chosen ? Theme.accent : "#2E5A40"
                            Text {
                                anchors.centerIn: parent
                                text: option.modelData
                                textFormat: Text.PlainText
                                color: option.chosen ? Theme.ink : Theme.paper
                                font.family: Theme.displayFont
                                font.weight: Font.Bold
                                font.pixelSize: 24
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.view.scoreList_changeHandler(option.modelData)
                            }
                        }
                    }
                }
                DialogButton {
                    id: selectButton
                    objectName: "selectButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    label: LocalizedStrings.getString("SELECT", LocalizedStrings.revision).toUpperCase()
                    primary: true
                    onTapped: root.view.selectButton_clickHandler()
                }
            }
        }
    }
}
