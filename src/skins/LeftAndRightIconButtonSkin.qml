import QtQuick
import Kestrana

// The arrows of the prize carousel: the picture follows the host's id ("left",
// "right"); only the picture dims while pressed.
SkinButton {
    id: skin
    width: 44
    height: 44

    Rectangle {
        anchors.fill: parent
        color: "transparent"
    }
    Image {
        id: buttonImg
        anchors.fill: parent
        source: SkinRules.leftAndRightImageSource(skin.hostId)
        sourceSize.width: 88
        sourceSize.height: 88
        opacity: skin.state === "down" ? 0.5 : 1
    }
}
