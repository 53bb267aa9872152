#pragma once

#include "KelvraViewer.h"

#include <QByteArray>

#include <optional>

// The viewer answer as the refresh reads it.
struct ViewerReply
{
    // Absent when the answer holds no readable "viewer", or was not read.
    std::optional<KelvraViewer> viewer;
    // The bytes the answer came in (shared, not copied).
    QByteArray answerBytes;
    // The answer repeated bytes the caller knew: nothing was read.
    bool repeatsKnown = false;

    // The reply an answer's bytes give; bytes equal to non-empty `known` are compared, not read.
    // Throws KelvraAPIError::unreadable for bytes that are not one JSON object.
    static ViewerReply fromAnswer(const QByteArray &bytes, const QByteArray &known);
};
