/*
 * Turns each call from the page's relay into a Qt signal.
 */
#include "PhoneCaptchaBridge.h"

void PhoneCaptchaBridge::post(const QString &name, const QVariant &body)
{
    emit messageReceived(name, body);
}
