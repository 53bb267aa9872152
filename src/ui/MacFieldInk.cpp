/*
 * Styles a line edit from outside, through a zero-sized widget that searches the tree around it.
 * Construction, setColors() and the Show and ParentChange events lead to scheduleInk(), which
 * defers applyInk() to the event loop. The field is looked up anew on each run and no pointer to
 * it is kept.
 */
#include "MacFieldInk.h"

#include "FieldColors.h"
#include "KitText.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

QLineEdit *firstFieldUnder(QWidget *root)
{
    // children() also lists layouts and other plain objects, which are skipped. The root itself is
    // not tested, so findField() checks each ancestor before calling this.
    for (QObject *child : root->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget)
            continue;
        if (auto *field = qobject_cast<QLineEdit *>(widget))
            return field;
        if (QLineEdit *field = firstFieldUnder(widget))
            return field;
    }
    return nullptr;
}

} // namespace

MacFieldInk::MacFieldInk(const QColor &ink, const QColor &placeholder, QWidget *parent)
    : QWidget(parent)
    , m_ink(ink)
    , m_placeholder(placeholder)
{
    setFixedSize(0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    scheduleInk();
}

void MacFieldInk::setColors(const QColor &ink, const QColor &placeholder)
{
    m_ink = ink;
    m_placeholder = placeholder;
    scheduleInk();
}

void MacFieldInk::scheduleInk()
{
    // The timer's context is the anchor, so a deleted anchor cancels the run.
    QTimer::singleShot(0, this, &MacFieldInk::applyInk);
}

QLineEdit *MacFieldInk::findField(const QWidget *anchor)
{
    // Each step up searches a wider subtree, so a field close to the anchor wins over one further
    // out.
    for (QWidget *ancestor = anchor->parentWidget(); ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto *field = qobject_cast<QLineEdit *>(ancestor))
            return field;
        if (QLineEdit *field = firstFieldUnder(ancestor))
            return field;
    }
    return nullptr;
}

void MacFieldInk::applyInk()
{
    QLineEdit *field = findField(this);
    // Without a field this run does nothing; the next show, reparenting or colour change tries
    // again.
    if (!field)
        return;
    FieldColors::apply(field, m_ink, m_placeholder);
    field->setFrame(false);
    field->setAutoFillBackground(false);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // A line field draws its placeholder in its own font, so only the text is chosen here.
    if (field->placeholderText().isEmpty())
        field->setPlaceholderText(kitText(QT_TRANSLATE_NOOP("Kelvra", "搜索任务或项目")));
}

bool MacFieldInk::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        scheduleInk();
    return handled;
}
