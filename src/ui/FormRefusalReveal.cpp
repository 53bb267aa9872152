#include "FormRefusalReveal.h"

#include "FormRevealTarget.h"
#include "KitMetrics.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>

namespace {

// The target was just shown, or its whole form made again: until the posted layout requests run,
// neither the form's height nor the target's place in it is known. The layouts between the
// target and the form are run bottom-up, so that each passes its new size to the one above, then
// the area sizes the form to that, which places the rows down to the target.
void settle(QScrollArea *area, const QWidget *target)
{
    QWidget *form = area->widget();
    for (QWidget *widget = target->parentWidget(); widget; widget = widget->parentWidget()) {
        if (QLayout *layout = widget->layout())
            layout->activate();
        if (widget == form)
            break;
    }
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(area, &request);
}

} // namespace

QWidget *FormRefusalReveal::reveal(QScrollArea *area, QWidget *hint,
                                   const QList<QWidget *> &refusedRows)
{
    if (!area)
        return nullptr;
    QWidget *target = FormRevealTarget::choose(area->widget(), hint, refusedRows);
    if (!target)
        return nullptr;
    settle(area, target);
    area->ensureWidgetVisible(target, 0, KitMetrics::revealMargin);
    return target;
}
