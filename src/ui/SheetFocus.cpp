#include "SheetFocus.h"

#include "FocusChain.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

// A stop Tab can reach now: not disabled, hidden or standing in for another.
bool reachable(const QWidget *widget, const QWidget *sheet)
{
    return FocusChain::takesTab(widget) && !widget->focusProxy() && widget->isEnabled()
        && widget->isVisibleTo(sheet);
}

bool holds(const QWidget *sheet, const QWidget *widget)
{
    return widget && sheet->isAncestorOf(widget);
}

} // namespace

SheetFocus::SheetFocus(QWidget *sheet)
    : m_sheet(sheet)
{
    // However the focus comes in (the sheet's own field as it shows, or the first stop), the
    // control it left is where it goes back to. Focus handed on from a control that has just
    // hidden (a sheet over this one, going) is no such place.
    m_entries = QObject::connect(
        qApp, &QApplication::focusChanged, m_sheet, [this](QWidget *old, QWidget *now) {
            if (holds(m_sheet, now) && old && !holds(m_sheet, old) && old->isVisible())
                m_before = old;
        });
}

SheetFocus::~SheetFocus()
{
    QObject::disconnect(m_entries);
}

void SheetFocus::shown()
{
    // On the loop's next turn, once the sheet's content is laid out: a sheet that gives one of
    // its fields the focus as it shows keeps that choice.
    QTimer::singleShot(0, m_sheet, [this] { enter(); });
}

void SheetFocus::enter()
{
    if (!m_sheet->isVisible() || holds(m_sheet, QApplication::focusWidget()))
        return;
    if (QWidget *first = nextStop(m_sheet, m_sheet, true))
        first->setFocus(Qt::OtherFocusReason);
}

bool SheetFocus::move(bool next)
{
    QWidget *focus = QApplication::focusWidget();
    if (!holds(m_sheet, focus))
        return false;
    if (!m_sheet->isVisible()) {
        // Qt asks a widget that hides with the focus in it where the focus goes next.
        if (!m_before || !m_before->isVisible() || !m_before->isEnabled())
            return false;
        m_before->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (QWidget *stop = nextStop(m_sheet, focus, next))
        stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void SheetFocus::gone()
{
    if (!m_before || !holds(m_sheet, QApplication::focusWidget()))
        return;
    // The sheet's controls go with it and take the focus along: it returns once they have
    // gone, unless something took it meanwhile (the next sheet).
    QWidget *before = m_before;
    QTimer::singleShot(0, before, [before] {
        QWidget *now = QApplication::focusWidget();
        if ((now && now != before->window()) || !before->isVisible() || !before->isEnabled())
            return;
        before->setFocus(Qt::OtherFocusReason);
    });
}

QWidget *SheetFocus::nextStop(QWidget *sheet, QWidget *from, bool next)
{
    for (QWidget *widget = next ? from->nextInFocusChain() : from->previousInFocusChain();
         widget != from;
         widget = next ? widget->nextInFocusChain() : widget->previousInFocusChain()) {
        if (holds(sheet, widget) && reachable(widget, sheet))
            return widget;
    }
    return nullptr;
}
