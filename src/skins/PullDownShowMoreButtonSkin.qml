import QtQuick
import Kestrana

// The show-more button of the friend list: picture, label, arrow; no pressed feedback.
SkinButton {
    id: skin
    width: 175
    height: 32

    Image {
        anchors.fill: parent
        source: "qrc:/images/pulldown/show-more-back.svg"
        sourceSize.width: 350
        sourceSize.height: 64
    }
    Text {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: -8
        text: skin.label
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 14
    }
    Image {
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: parent.right
        anchors.rightMargin: 14
        source: "qrc:/images/pulldown/show-more-arrow.svg"
        sourceSize.width: 24
        sourceSize.height: 16
        width: 12
        height: 8
    }
}
