#pragma once

#include <functional>

class QWidget;

// Helpers that hand a view back unchanged; their arguments have no effect.
class ViewPassThrough
{
public:
    template<typename View>
    static View *inertActionModifier(View *view, const std::function<void()> &)
    {
        return view;
    }

    template<typename View>
    static View *inertSheetModifier(View *view, bool, bool, const std::function<void()> &)
    {
        return view;
    }

    template<typename View> static View *inertFlagModifier(View *view, bool) { return view; }
};
