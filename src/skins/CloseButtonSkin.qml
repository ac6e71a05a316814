import QtQuick

// A close button: one picture, 17 by 19.
SkinButton {
    id: skin
    property url source: "qrc:/images/close-button.svg"
    width: 17
    height: 19

    Image {
        anchors.fill: parent
        source: skin.source
        sourceSize.width: 34
        sourceSize.height: 38
    }
}
