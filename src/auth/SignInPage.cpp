/*
 * Lays out the sign-in page by giving LoginLayout a measuring callback and applying the frames it
 * returns. New children, a new form, a resize and a LayoutRequest event all end in relayout(),
 * which sets the minimum height first and the children's geometry after it.
 */
#include "SignInPage.h"

#include "Wordmark.h"

#include <QEvent>
#include <QLayout>

SignInPage::SignInPage(QWidget *parent)
    : QWidget(parent)
{
    // Empty slots let setForm() index the form slot before setChildren() has run. setChildren()
    // replaces the whole list, so its argument must have that slot too.
    m_children.resize(6);
}

void SignInPage::setChildren(const QList<QWidget *> &children)
{
    m_children = children;
    for (QWidget *child : m_children) {
        if (child)
            child->setParent(this);
    }
    relayout();
}

void SignInPage::setForm(QWidget *form)
{
    m_children[LoginLayout::Form] = form;
    if (form) {
        form->setParent(this);
        form->show();
    }
    relayout();
}

QSizeF SignInPage::measure(LoginLayout::Child which, double width) const
{
    QWidget *child = m_children.value(which);
    if (which == LoginLayout::Wordmark)
        return {width, Wordmark::heightForWidthF(width)};
    if (which == LoginLayout::Decor)
        return {width, 0};
    if (!child)
        return {width, 0};
    const int w = qMax(0, qRound(width));
    // The size hint is the fallback; the widget's own height-for-width comes first, then that of
    // its layout.
    int h = child->sizeHint().height();
    if (child->hasHeightForWidth())
        h = child->heightForWidth(w);
    else if (child->layout() && child->layout()->hasHeightForWidth())
        h = child->layout()->totalHeightForWidth(w);
    if (which == LoginLayout::Choices)
        return {qMin(width, double(child->maximumWidth())), double(h)};
    return {width, double(h)};
}

void SignInPage::relayout()
{
    // Changing the minimum height or a child's geometry can send events that lead back here; the
    // flag stops that recursion.
    if (m_placing)
        return;
    m_placing = true;
    const auto measureChild = [this](LoginLayout::Child c, double w) { return measure(c, w); };
    const QSizeF needed = m_rules.sizeThatFits(width(), measureChild);
    if (qRound(needed.height()) != minimumHeight())
        setMinimumHeight(qRound(needed.height()));
    const QList<QRectF> frames = m_rules.place(QRectF(rect()), measureChild);
    for (int i = 0; i < m_children.size(); ++i) {
        // Slots may be null. toAlignedRect() rounds outwards, so a frame from 10.4 to 20.2 covers
        // 10 to 21 and no content is cut off.
        if (m_children[i])
            m_children[i]->setGeometry(frames[i].toAlignedRect());
    }
    m_placing = false;
}

void SignInPage::resizeEvent(QResizeEvent *)
{
    relayout();
}

bool SignInPage::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}
