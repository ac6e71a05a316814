import QtQuick
import Kestrana

// One kind of notification: the divider, the label and the e-mail and device
// switches, each an on and an off picture of which one shows.
Item {
    id: row

    required property NotificationSettingRow item
    required property QtObject host
    readonly property NotificationSettingsItemRenderer renderer: renderer

    width: ListView.view ? ListView.view.width : 320
    height: 50

    NotificationSettingsItemRenderer {
        id: renderer
        record: row.item
        host: row.host
    }

    component Switch: Item {
        id: control
        property bool checked: false
        property string sourceOn
        property string sourceOff
        property string nameOn
        property string nameOff
        signal tapped()
        width: 44
        height: 32
        Image {
            objectName: control.nameOn
            anchors.fill: parent
            visible: control.checked
            source: control.sourceOn
            sourceSize.width: 88
            sourceSize.height: 64
        }
        Image {
            objectName: control.nameOff
            anchors.fill: parent
            visible: !control.checked
            source: control.sourceOff
            sourceSize.width: 88
            sourceSize.height: 64
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: -4
            onClicked: control.tapped()
        }
    }

    Text {
        x: 16
        width: parent.width - x - 120
        anchors.verticalCenter: parent.verticalCenter
        text: row.item ? LocalizedStrings.getString(row.item.labelKey, LocalizedStrings.revision) : ""
        textFormat: Text.PlainText
        color: Theme.paper
        font.family: Theme.displayFont
        font.weight: Font.Bold
        font.pixelSize: 17
        font.letterSpacing: 0.5
        lineHeight: 0.9
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Switch {
        id: emailSwitch
        x: parent.width - 112
        anchors.verticalCenter: parent.verticalCenter
        visible: renderer.hasEmail
        checked: renderer.emailOn
        sourceOn: "qrc:/images/notifications/letter-on.svg"
        sourceOff: "qrc:/images/notifications/letter-off.svg"
        nameOn: "letter_on"
        nameOff: "letter_off"
        onTapped: renderer.emailTapped()
    }
    Switch {
        id: deviceSwitch
        x: parent.width - 60
        anchors.verticalCenter: parent.verticalCenter
        checked: renderer.deviceOn
        sourceOn: "qrc:/images/notifications/phone-on.svg"
        sourceOff: "qrc:/images/notifications/phone-off.svg"
        nameOn: "phone_on"
        nameOff: "phone_off"
        onTapped: renderer.deviceTapped()
    }
    Image {
        x: 12
        width: parent.width - 24
        anchors.bottom: parent.bottom
        height: 2
        source: "qrc:/images/menu/menudivider.svg"
    }
}
