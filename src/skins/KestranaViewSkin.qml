import QtQuick
import Kestrana

// The look of every screen of the main stack that names no other: the main
// background picture, the side-menu button and the screen's content.
Item {
    id: skin

    default property alias content: contentGroup.data

    state: "normal"
    states: [
        State { name: "disabled" },
        State { name: "normal" }
    ]

    Image {
        id: bgImage
        anchors.fill: parent
        source: Kestrana.bgImageSource
        sourceSize.width: width * Kestrana.renderScale
        sourceSize.height: height * Kestrana.renderScale
        fillMode: Image.PreserveAspectCrop
    }
    SideMenuButton {
        x: 0
        y: 0
        z: 2
    }
    Item {
        id: contentGroup
        anchors.fill: parent
    }
}
