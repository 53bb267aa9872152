#include "FieldFocusRelay.h"

#include <QFocusEvent>
#include <QWidget>

FieldFocusRelay::FieldFocusRelay(QWidget *field, std::function<void(bool)> focusChanged)
    : QObject(field)
    , m_focusChanged(std::move(focusChanged))
{
    field->installEventFilter(this);
}

void FieldFocusRelay::apply(QWidget *field, bool focused)
{
    // Giving the focus asks the window's focus widget, so that an inactive window keeps the
    // binding; taking it asks the application's, which a focus change updates first.
    if (focused && field->window()->focusWidget() != field && field->isVisible()
        && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
    else if (!focused && field->hasFocus())
        field->clearFocus();
}

bool FieldFocusRelay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        m_focusChanged(true);
    } else if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        // Reported after the focus change ends, so that the field taking the focus reports first
        // and a render in between does not take the focus back from it.
        auto *field = static_cast<QWidget *>(watched);
        QMetaObject::invokeMethod(
            this,
            [this, field] {
                if (!field->hasFocus())
                    m_focusChanged(false);
            },
            Qt::QueuedConnection);
    }
    return false;
}
