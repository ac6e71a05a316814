import QtQuick

// The login screen's look: its content only, so it has no side-menu button.
Item {
    id: skin

    default property alias content: contentGroup.data

    state: "normal"
    states: [
        State { name: "disabled" },
        State { name: "normal" }
    ]

    Item {
        id: contentGroup
        anchors.fill: parent
    }
}
