#pragma once

#include <QEasingCurve>

#include <optional>

// The client's own reduced-motion setting ("kelvra.reduceMotion", default off, read once a run)
// and the curves that stand in for the design's springs.
class Motion
{
public:
    static constexpr const char *settingsKey = "kelvra.reduceMotion";

    static bool reduceMotion();
    // Overrides the stored setting for this process (tests turn animations off this way).
    static void overrideReduceMotion(std::optional<bool> value);

    struct Curve
    {
        int durationMs;
        QEasingCurve easing;
    };
    // Hover highlights: spring response 0.4 s, damping 0.8.
    static Curve hoverSpring();
    // Press of buttons and cards: ease-out 0.09 s.
    static Curve pressEaseOut();
    // A switch's knob and a segmented control's raised segment moving to the new choice:
    // ease-out 0.16 s.
    static Curve toggleSlide();
    // A page of the main window shown anew: spring response 0.32 s, damping 0.88.
    static Curve pageSpring();
    // Press of small icon buttons: spring 0.22 s, damping 0.58.
    static Curve iconPressSpring();
    // A change of state the design animates with a spring of response 0.4 s and damping 0.8:
    // the new-task sheet's and the task detail's changes, the organisation step's offers.
    static Curve stateSpring();
    // The sidebar's selection moving to another page: spring response 0.28 s, damping 0.86.
    static Curve sidebarSpring();
    // The timing curve with control points (0.2, 0) and (0, 1) of the sign-in's slides.
    static QEasingCurve slideEasing();
    // What the sign-in's animations become under reduced motion: an ease-out of 0.08 s.
    static Curve reducedEaseOut();
};
