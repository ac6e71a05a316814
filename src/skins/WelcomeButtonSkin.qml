import QtQuick
import Kestrana

// A button of the landing screen: its label only; the whole look dims while pressed.
SkinButton {
    id: skin
    opacity: skin.state === "down" ? 0.5 : 1

    Text {
        anchors.fill: parent
        anchors.margins: 4
        text: skin.label
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 22
        font.letterSpacing: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
