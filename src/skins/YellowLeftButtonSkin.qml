import QtQuick

// The narrow edge button: one picture, which dims while pressed.
SkinButton {
    id: skin
    property url source: "qrc:/images/yellow-left-button.svg"
    width: 15
    height: 59

    Image {
        id: buttonImg
        anchors.fill: parent
        source: skin.source
        sourceSize.width: 30
        sourceSize.height: 118
        opacity: skin.state === "down" ? 0.5 : 1
    }
}
