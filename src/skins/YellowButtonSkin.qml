import QtQuick
import Kestrana

// The predict button: the yellow picture and a label, dimmed while pressed.
SkinButton {
    id: skin
    opacity: skin.state === "down" ? 0.5 : 1

    Image {
        anchors.fill: parent
        source: "qrc:/images/match/predict_button_back.svg"
        sourceSize.width: 556
        sourceSize.height: 84
    }
    Text {
        anchors.fill: parent
        text: skin.label
        textFormat: Text.PlainText
        color: Theme.ink
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 24
        font.letterSpacing: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
}
