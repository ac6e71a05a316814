import QtQuick

// The go-to-matches check-box: a box and, when selected, a tick.
Item {
    id: skin

    property bool selected: false
    property bool disabled: false
    property bool pressed: false
    property bool hovered: false
    property url boxSource: "qrc:/images/checkbox/box.svg"
    property url tickSource: "qrc:/images/checkbox/tick.svg"

    implicitWidth: 24
    implicitHeight: 24
    state: (skin.disabled ? "disabled" : skin.pressed ? "down" : skin.hovered ? "over" : "up")
           + (skin.selected ? "AndSelected" : "")
    states: [
        State { name: "disabledAndSelected" },
        State { name: "downAndSelected" },
        State {
            name: "overAndSelected"
            // y rather than AnchorChanges: qmllint cannot type an anchor line there.
            PropertyChanges { target: box; y: skin.height / 2 - box.height / 2 }
            PropertyChanges {
                target: tick
                x: skin.width / 2 - 28 - tick.width / 2
                y: skin.height / 2 - 1 - tick.height / 2
            }
        },
        State { name: "upAndSelected" },
        State { name: "disabled" },
        State { name: "down" },
        State { name: "over" },
        State { name: "up" }
    ]

    Image {
        id: box
        width: 24
        height: 24
        source: skin.boxSource
        sourceSize.width: 48
        sourceSize.height: 48
    }
    Image {
        id: tick
        x: 1
        y: -1
        width: 24
        height: 24
        source: skin.tickSource
        sourceSize.width: 48
        sourceSize.height: 48
        visible: skin.state.endsWith("AndSelected")
    }
}
