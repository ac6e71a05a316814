import QtQuick
import Kestrana

// A points package of the purchase screen: picture and label; no pressed feedback.
SkinButton {
    id: skin
    property url source: "qrc:/images/buypoints/buy-points-button.svg"
    width: 278
    height: 42

    Image {
        anchors.fill: parent
        source: skin.source
        sourceSize.width: 556
        sourceSize.height: 84
    }
    Text {
        anchors.fill: parent
        anchors.leftMargin: 44
        text: skin.label
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 20
        verticalAlignment: Text.AlignVCenter
    }
}
