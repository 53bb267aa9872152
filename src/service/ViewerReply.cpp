/*
 * Compares an answer with the known bytes before parsing, so that a repeat returns early with its
 * viewer not read.
 */
#include "ViewerReply.h"

#include "KelvraAPIError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

ViewerReply ViewerReply::fromAnswer(const QByteArray &bytes, const QByteArray &known)
{
    ViewerReply reply;
    reply.answerBytes = bytes;
    // Empty known bytes match nothing: an empty answer goes on to the parse and throws.
    if (!known.isEmpty() && bytes == known) {
        reply.repeatsKnown = true;
        return reply;
    }
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        throw KelvraAPIError::unreadable(true);
    const QJsonValue viewer = document.object().value(QLatin1String("viewer"));
    if (viewer.isObject())
        reply.viewer = KelvraViewer::fromJson(viewer.toObject());
    return reply;
}
