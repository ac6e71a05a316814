import QtQuick
import Kestrana

// The stake on the score: 300 by 480, the heading, the three multipliers once
// they are known, the stake field and OK.
Item {
    id: root

    required property BetDialog dialog

    width: 300
    height: 480

    component MultiplierRow: Item {
        id: multiplierRow
        property string caption
        property int factor
        width: parent.width
        height: 26
        Text {
            anchors.left: parent.left
            anchors.right: factorText.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: multiplierRow.caption
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.textFont
            font.pixelSize: 15
            elide: Text.ElideRight
        }
        Text {
            id: factorText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "\u00D7" + multiplierRow.factor
            textFormat: Text.PlainText
            color: Theme.accent
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 20
        }
    }

    DialogCard {
        id: card
        anchors.centerIn: parent
        width: parent.width
        height: content.height + 40 + okButton.height
    }
    Column {
        id: content
        x: card.x + 16
        y: card.y + 18
        width: card.width - 32
        spacing: 12

        Text {
            width: parent.width
            text: LocalizedStrings.getString("STAKE.YOUR.STARS", LocalizedStrings.revision)
            textFormat: Text.PlainText
            color: Theme.paper
            font.family: Theme.displayFont
            font.weight: Font.Bold
            font.pixelSize: 24
            font.letterSpacing: 1
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Column {
            objectName: "multipliers"
            width: parent.width
            visible: root.dialog.multiplier !== null
            MultiplierRow {
                caption: LocalizedStrings.getString("MULTIPLIER.BOTH", LocalizedStrings.revision)
                factor: root.dialog.multiplier ? root.dialog.multiplier.both : 0
            }
            MultiplierRow {
                caption: LocalizedStrings.getString("MULTIPLIER.ONE", LocalizedStrings.revision)
                factor: root.dialog.multiplier ? root.dialog.multiplier.one : 0
            }
            MultiplierRow {
                caption: LocalizedStrings.getString("MULTIPLIER.WINNER", LocalizedStrings.revision)
                factor: root.dialog.multiplier ? root.dialog.multiplier.winner : 0
            }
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
    DialogButton {
        id: okButton
        objectName: "betOkButton"
        anchors.horizontalCenter: parent.horizontalCenter
        y: card.y + card.height - height - 16
        label: LocalizedStrings.getString("OK", LocalizedStrings.revision)
        primary: true
        onTapped: root.dialog.onOK()
    }
    Component.onCompleted: betField.input.forceActiveFocus()
}
