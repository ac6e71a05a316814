import QtQuick
import Kestrana

// The busy dialog: 200 by 150, a turning indicator and the text.
Item {
    id: root

    required property ProgressDialog dialog

    width: 200
    height: 150

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "#F2101C15"
        border.color: "#2E5A40"
    }
    Spinner {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 30
        running: root.dialog.isOpen
    }
    Text {
        x: 12
        y: 86
        width: parent.width - 24
        height: 50
        text: root.dialog.messageText
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 16
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        fontSizeMode: Text.Fit
        minimumPixelSize: 9
    }
}
