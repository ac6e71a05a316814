#pragma once

#include <QMetaType>
#include <QObject>

// How a view stack moves from one screen to the next. Only its duration matters
// to the stack (the change completes when it has run); the shown stack animates
// by it.
class ViewTransition
{
    Q_GADGET
    Q_PROPERTY(Kind kind MEMBER kind)
    Q_PROPERTY(Direction direction MEMBER direction)
    Q_PROPERTY(Mode mode MEMBER mode)
    Q_PROPERTY(int duration MEMBER duration)
public:
    enum Kind { Immediate, Slide };
    Q_ENUM(Kind)
    enum Direction { Left, Right, Up, Down };
    Q_ENUM(Direction)
    // Push: both screens move; Cover: the new one moves in over the old;
    // Uncover: the old one moves away from over the new.
    enum Mode { Push, Cover, Uncover };
    Q_ENUM(Mode)

    Kind kind = Immediate;
    Direction direction = Left;
    Mode mode = Push;
    int duration = 0;

    static ViewTransition immediate() { return {}; }
    static ViewTransition slide(Direction direction, Mode mode, int duration)
    {
        ViewTransition t;
        t.kind = Slide;
        t.direction = direction;
        t.mode = mode;
        t.duration = duration;
        return t;
    }
    // What a push and a pop use when the caller names no transition.
    static ViewTransition defaultPush() { return slide(Left, Push, 250); }
    static ViewTransition defaultPop() { return slide(Right, Push, 250); }

    bool isImmediate() const { return kind == Immediate; }
};

Q_DECLARE_METATYPE(ViewTransition)
