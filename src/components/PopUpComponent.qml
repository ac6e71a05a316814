import QtQuick
import Kestrana

// The message dialog: 200 by 150, a message and one button.
Item {
    id: root

    required property PopUpComponent dialog

    width: 200
    height: 150

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "#F2101C15"
        border.color: Theme.accent
        border.width: 1
    }
    Rectangle {
        x: 1
        y: 1
        width: parent.width - 2
        height: 4
        radius: 2
        color: Theme.accent
    }
    Text {
        id: message
        x: 14
        y: 16
        width: parent.width - 28
        height: button.y - y - 8
        text: root.dialog.messageText
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 15
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: 9
        elide: Text.ElideRight
    }
    Rectangle {
        id: button
        objectName: "popUpButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: parent.height - height - 12
        width: 120
        height: 34
        radius: 6
        color: Theme.accent
        opacity: buttonArea.pressed ? 0.5 : 1

        Text {
            anchors.fill: parent
            text: root.dialog.closeButtonText
            textFormat: Text.PlainText
            color: Theme.ink
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 20
            font.letterSpacing: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        MouseArea {
            id: buttonArea
            anchors.fill: parent
            onClicked: root.dialog.buttonClicked()
        }
    }
}
