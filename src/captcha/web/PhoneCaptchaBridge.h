#pragma once

#include <QObject>
#include <QVariant>

// The one object on the captcha's web channel, reached only by our relay in the page's main
// frame: it only passes messages on.
class PhoneCaptchaBridge : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void post(const QString &name, const QVariant &body);

signals:
    void messageReceived(const QString &name, const QVariant &body);
};
