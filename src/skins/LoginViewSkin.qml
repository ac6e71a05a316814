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

    // Sized by bindings, not anchors, so that the content is laid out before its
    // pictures first load.
    Item {
        id: contentGroup
        width: parent.width
        height: parent.height
    }
}
