import QtQuick
import Kestrana

// The feedback form: back control, heading, subject, message and the send button.
KestranaViewSkin {
    id: root

    required property FeedbackView view

    component FieldFrame: Rectangle {
        radius: 8
        color: "#CC0B1F14"
        border.color: "#2E5A40"
    }
    component FieldLabel: Text {
        textFormat: Text.PlainText
        color: Theme.muted
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 15
        font.letterSpacing: 1
    }

    BackButton {
        id: backButton
        // The shell's menu button holds the top left corner.
        x: parent.width - width - 8
        y: 8
        onPressed: root.view.backPressed()
    }
    Image {
        id: logo
        objectName: "feedbackImage"
        x: parent.width - width - 16
        y: 52
        width: 36
        height: 36
        source: "qrc:/images/logo.svg"
        sourceSize.width: 72
        sourceSize.height: 72
        fillMode: Image.PreserveAspectFit
    }
    Text {
        id: heading
        x: 16
        y: 56
        width: parent.width - 32
        text: LocalizedStrings.getString("FEEDBACK", LocalizedStrings.revision)
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1.5
    }
    Rectangle {
        id: rule
        x: 16
        anchors.top: heading.bottom
        anchors.topMargin: 6
        width: 48
        height: 3
        radius: 1.5
        color: Theme.accent
    }

    FieldLabel {
        id: subjectLabel
        x: 16
        anchors.top: rule.bottom
        anchors.topMargin: 18
        text: LocalizedStrings.getString("SUBJECT", LocalizedStrings.revision)
    }
    FieldFrame {
        id: subjectFrame
        x: 16
        anchors.top: subjectLabel.bottom
        anchors.topMargin: 6
        width: parent.width - 32
        height: 42
        MouseArea {
            anchors.fill: parent
            onPressed: subjectField.forceActiveFocus()
        }
        TextInput {
            id: subjectField
            objectName: "subjectField"
            anchors.fill: parent
            anchors.margins: 10
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            color: Theme.paper
            selectionColor: Theme.accentDark
            font.family: Theme.textFont
            font.pixelSize: 16
            text: root.view.subject
            onTextEdited: root.view.subject = text
        }
    }
    FieldLabel {
        id: messageLabel
        x: 16
        anchors.top: subjectFrame.bottom
        anchors.topMargin: 14
        text: LocalizedStrings.getString("MESSAGE", LocalizedStrings.revision)
    }
    FieldFrame {
        id: messageFrame
        x: 16
        anchors.top: messageLabel.bottom
        anchors.topMargin: 6
        width: parent.width - 32
        height: Math.max(120, Math.min(220, root.height - y - 90))
        // A tap on the frame's margin lands in the message too.
        MouseArea {
            anchors.fill: parent
            onPressed: messageField.forceActiveFocus()
        }
        Flickable {
            id: messageFlick
            anchors.fill: parent
            anchors.margins: 10
            clip: true
            contentHeight: messageField.height
            TextEdit {
                id: messageField
                objectName: "messageField"
                width: messageFlick.width
                // The whole box is the field: a tap below the last line focuses it too.
                height: Math.max(messageFlick.height, contentHeight)
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                color: Theme.paper
                selectionColor: Theme.accentDark
                font.family: Theme.textFont
                font.pixelSize: 16
                text: root.view.message
                onTextChanged: if (text !== root.view.message) root.view.message = text
            }
        }
    }
    YellowButtonSkin {
        id: sendButton
        objectName: "sendButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: messageFrame.bottom
        anchors.topMargin: 20
        width: 220
        height: 44
        label: LocalizedStrings.getString("SEND", LocalizedStrings.revision)
        onClicked: root.view.submit()
    }
}
