import QtQuick
import Kestrana

// The plain screen look: the main background picture and the screen's content.
Item {
    id: skin

    default property alias content: contentGroup.data
    property alias bgSource: bgImage.source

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
    Item {
        id: contentGroup
        anchors.fill: parent
    }
}
