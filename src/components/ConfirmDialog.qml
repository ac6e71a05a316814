import QtQuick
import Kestrana

// Leaving the prediction screen unsent: 300 by 480, the question, Cancel and OK.
Item {
    id: root

    required property ConfirmDialog dialog

    width: 300
    height: 480

    DialogCard {
        id: card
        anchors.centerIn: parent
        width: parent.width
        height: label.height + 56 + buttons.height
    }
    Text {
        id: label
        objectName: "confirmLabel"
        x: card.x + 16
        y: card.y + 22
        width: card.width - 32
        text: root.dialog.text
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.textFont
        font.pixelSize: 17
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    Row {
        id: buttons
        anchors.horizontalCenter: parent.horizontalCenter
        y: card.y + card.height - height - 16
        spacing: 16
        DialogButton {
            objectName: "confirmCancelButton"
            label: LocalizedStrings.getString("CANCEL", LocalizedStrings.revision)
            onTapped: root.dialog.onCancel()
        }
        DialogButton {
            objectName: "confirmOkButton"
            label: LocalizedStrings.getString("OK", LocalizedStrings.revision)
            primary: true
            onTapped: root.dialog.onOK()
        }
    }
}
