import QtQuick

// The small buy-points button: a rectangle and a picture, dimmed while pressed.
SkinButton {
    id: skin
    property url source: "qrc:/images/buypoints/buy-points-small.svg"
    width: 44
    height: 44
    opacity: skin.state === "down" ? 0.5 : 1

    Rectangle {
        anchors.fill: parent
        color: "transparent"
    }
    Image {
        anchors.fill: parent
        source: skin.source
        sourceSize.width: 88
        sourceSize.height: 88
    }
}
