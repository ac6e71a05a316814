import QtQuick
import Kestrana

// The round share buttons ("facebook", "twitter" by the host's id); the whole
// look drops to 0.7 while pressed.
SkinButton {
    id: skin
    width: 36
    height: 36
    opacity: skin.state === "down" ? 0.7 : 1

    Image {
        id: buttonImg
        anchors.fill: parent
        source: SkinRules.facebookTwitterImageSource(skin.hostId)
        sourceSize.width: 72
        sourceSize.height: 72
    }
}
