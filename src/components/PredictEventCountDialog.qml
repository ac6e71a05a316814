import QtQuick
import Kestrana

// The count of one event kind: 300 by 480, the kind's name, the count (or the
// minute) and the stake fields, Cancel and OK.
Item {
    id: root

    required property PredictEventCountDialog dialog

    width: 300
    height: 480

    DialogCard {
        id: card
        anchors.centerIn: parent
        width: parent.width
        height: content.height + 40 + buttons.height
    }
    Column {
        id: content
        x: card.x + 16
        y: card.y + 18
        width: card.width - 32
        spacing: 12

        Text {
            objectName: "predictMessage"
            width: parent.width
            text: root.dialog.predictMessageText
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 24
            font.letterSpacing: 1
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
        StarsField {
            id: countField
            objectName: "countField"
            width: parent.width
            caption: root.dialog.minuteKind
                ? LocalizedStrings.getString("MINUTE", LocalizedStrings.revision)
                : LocalizedStrings.getString("COUNT", LocalizedStrings.revision)
            value: root.dialog.countValue
            onEdited: function(value) { root.dialog.countValue = value }
        }
        StarsField {
            id: betField
            objectName: "betField"
            width: parent.width
            caption: LocalizedStrings.getString("STARS.TO.STAKE", LocalizedStrings.revision)
            value: root.dialog.betValue
            onEdited: function(value) { root.dialog.betValue = value }
        }
    }
    Row {
        id: buttons
        anchors.horizontalCenter: parent.horizontalCenter
        y: card.y + card.height - height - 16
        spacing: 16
        DialogButton {
            objectName: "eventCancelButton"
            label: LocalizedStrings.getString("CANCEL", LocalizedStrings.revision)
            onTapped: root.dialog.onCancel()
        }
        DialogButton {
            objectName: "eventOkButton"
            label: LocalizedStrings.getString("OK", LocalizedStrings.revision)
            primary: true
            onTapped: root.dialog.onOK()
        }
    }
    Component.onCompleted: countField.input.forceActiveFocus()
}
