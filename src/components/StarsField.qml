import QtQuick
import Kestrana

// A number field of the prediction dialogs: digits only, at most nine, with the
// phone's number pad. Its caption stands above it.
Column {
    id: field

    property alias caption: caption.text
    property alias input: input
    property string value
    signal edited(string value)

    spacing: 6

    Text {
        id: caption
        width: field.width
        textFormat: Text.PlainText
        color: Theme.muted
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 15
        font.letterSpacing: 1
        elide: Text.ElideRight
    }
    Rectangle {
        width: field.width
        height: 44
        radius: 6
        color: "#CC0B1F14"
        border.color: input.activeFocus ? Theme.accent : "#2E5A40"

        TextInput {
            id: input
            anchors.fill: parent
            anchors.margins: 10
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            color: Theme.paper
            selectionColor: Theme.accentDark
            font.family: Theme.textFont
            font.pixelSize: 20
            maximumLength: 9
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,9}/ }
            text: field.value
            onTextEdited: field.edited(text)
        }
    }
}
