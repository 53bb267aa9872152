#include "ViewerReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

ViewerReply ViewerReply::fromAnswer(const QByteArray &bytes, const QByteArray &known)
{
    ViewerReply reply;
    reply.answerBytes = bytes;
    if (!known.isEmpty() && bytes == known) {
        reply.repeatsKnown = true;
        return reply;
    }
    const QJsonValue viewer
        = QJsonDocument::fromJson(bytes).object().value(QLatin1String("viewer"));
    if (viewer.isObject())
        reply.viewer = KelvraViewer::fromJson(viewer.toObject());
    return reply;
}
