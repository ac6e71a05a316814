import QtQuick
import Kestrana

// A button of the trivia screen: a picture and a label, dimmed while pressed.
SkinButton {
    id: skin
    property url source: "qrc:/images/trivia/trivia-button.svg"
    width: 278
    height: 42
    opacity: skin.state === "down" ? 0.5 : 1

    Image {
        anchors.fill: parent
        source: skin.source
        sourceSize.width: 556
        sourceSize.height: 84
    }
    Text {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        text: skin.label
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 16
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
