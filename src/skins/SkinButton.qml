import QtQuick

// What every button look shares: the host's label and id, the four states
// ("disabled", "down", "over", "up") and the tap.
Item {
    id: control

    property string label: ""
    property string hostId: ""
    property bool disabled: false
    readonly property bool pressed: area.pressed

    signal clicked()

    implicitWidth: 120
    implicitHeight: 42
    state: control.disabled ? "disabled" : area.pressed ? "down" : area.containsMouse ? "over" : "up"
    states: [
        State { name: "disabled" },
        State { name: "down" },
        State { name: "over" },
        State { name: "up" }
    ]

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: !control.disabled
        onClicked: control.clicked()
    }
}
