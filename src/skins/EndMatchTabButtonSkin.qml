import QtQuick
import Kestrana

// A tab of the match centre: a rectangle and a label coloured by the tab's id.
SkinButton {
    id: skin
    width: parent ? parent.width : implicitWidth
    height: 40

    Rectangle {
        anchors.fill: parent
        color: Theme.ink
        border.color: "#1F3A2A"
    }
    Text {
        anchors.fill: parent
        text: skin.label
        textFormat: Text.PlainText
        color: SkinRules.endMatchTabFontColor(skin.hostId)
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 18
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
