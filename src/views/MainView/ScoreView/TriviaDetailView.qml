pragma ComponentBehavior: Bound

import QtQuick
import Kestrana

// One trivia question: the back control, the question, then the four answers,
// the member's answer with its change button, or the no-question notice; the
// tappable notice opens a panel over the screen.
DefaultViewSkin {
    id: root

    required property TriviaDetailView view

    readonly property Trivium trivium: root.view.trivium

    BackButton {
        id: backButton
        objectName: "backButton"
        x: 4
        y: 8
        z: 2
        onClicked: root.view.pop()
    }

    Flickable {
        id: scroller
        anchors.top: backButton.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: column.height + 24
        clip: true

        Column {
            id: column
            x: 20
            width: scroller.width - 40
            spacing: 14

            Text {
                objectName: "triviaHeading"
                width: parent.width
                text: LocalizedStrings.getString("TRIVIA", LocalizedStrings.revision)
                textFormat: Text.PlainText
                color: Theme.accent
                font.family: Theme.displayFont
                font.weight: Font.Bold
                font.pixelSize: 24
                font.letterSpacing: 1.5
            }
            Text {
                objectName: "questionLabel"
                width: parent.width
                visible: root.trivium !== null
                text: root.trivium ? root.trivium.question : ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.paper
                font.family: Theme.textFont
                font.pixelSize: 18
                lineHeight: 1.15
            }

            Column {
                id: answersGroup
                objectName: "answersGroup"
                width: parent.width
                spacing: 10
                visible: root.view.answersVisible

                Repeater {
                    model: root.view.answers
                    delegate: TriviaButtonSkin {
                        required property int index
                        required property string modelData
                        readonly property string letter: "abcd".charAt(index)
                        objectName: "answer_" + letter
                        width: answersGroup.width
                        label: letter.toUpperCase() + "   " + modelData
                        onClicked: root.view.submitAnswer(letter)
                    }
                }
            }

            Column {
                id: answeredGroup
                objectName: "answeredGroup"
                width: parent.width
                spacing: 12
                visible: root.view.answeredVisible

                Rectangle {
                    width: parent.width
                    height: answeredLabel.height + 24
                    radius: 6
                    color: "#B30B1F14"
                    border.color: "#2E5A40"
                    Text {
                        id: answeredLabel
                        objectName: "answeredLabel"
                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: root.view.answeredLabel
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Theme.paper
                        font.family: Theme.textFont
                        font.pixelSize: 16
                    }
                }
                TriviaButtonSkin {
                    objectName: "changeAnswerButton"
                    width: parent.width
                    label: LocalizedStrings.getString("CHANGE.ANSWER", LocalizedStrings.revision)
                    onClicked: root.view.changeAnswer()
                }
            }

            Text {
                objectName: "noTriviaLabel"
                width: parent.width
                visible: root.view.noTriviaVisible
                text: LocalizedStrings.getString("NO.TRIVIA", LocalizedStrings.revision)
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.muted
                font.family: Theme.textFont
                font.pixelSize: 16
            }

            Text {
                objectName: "noticeLabel"
                width: parent.width
                visible: root.trivium !== null
                text: LocalizedStrings.getString("TRIVIA.NOTICE.LINK", LocalizedStrings.revision)
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Theme.accent
                font.family: Theme.textFont
                font.pixelSize: 14
                font.underline: true
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.view.showNotice()
                }
            }
        }
    }

    Spinner {
        anchors.centerIn: parent
        running: root.view.busy
    }

    // The notice panel lies over the screen and takes its taps until closed.
    MouseArea {
        anchors.fill: parent
        z: 3
        visible: root.view.noticeVisible
    }
    Rectangle {
        id: noticeGroup
        objectName: "noticeGroup"
        z: 4
        visible: root.view.noticeVisible
        anchors.centerIn: parent
        width: parent.width - 32
        height: noticeText.height + 60
        radius: 8
        color: Theme.pitch
        border.color: Theme.accent

        CloseButtonSkin {
            objectName: "noticeCloseButton"
            x: parent.width - width - 12
            y: 12
            onClicked: root.view.hideNotice()
        }
        Text {
            id: noticeText
            objectName: "noticeText"
            x: 16
            y: 40
            width: parent.width - 32
            text: LocalizedStrings.getString("TRIVIA.NOTICE", LocalizedStrings.revision)
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Theme.paper
            font.family: Theme.textFont
            font.pixelSize: 15
            lineHeight: 1.15
        }
    }
}
