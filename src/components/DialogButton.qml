import QtQuick
import Kestrana

// A button of the prediction dialogs; the primary one is filled with the accent.
Rectangle {
    id: btn

    property string label
    property bool primary: false
    signal tapped()

    width: 124
    height: 40
    radius: 6
    color: btn.primary ? Theme.accent : "#CC0B1F14"
    border.color: btn.primary ? Theme.accent : "#2E5A40"
    opacity: btnArea.pressed ? 0.5 : 1

    Text {
        anchors.fill: parent
        text: btn.label
        textFormat: Text.PlainText
        color: btn.primary ? Theme.ink : Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 22
        font.letterSpacing: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    MouseArea {
        id: btnArea
        anchors.fill: parent
        onClicked: btn.tapped()
    }
}
