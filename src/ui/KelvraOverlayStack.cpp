/*
 * Lays the content edge to edge and becomes its parent; null content leaves the layout empty.
 */
#include "KelvraOverlayStack.h"

#include <QVBoxLayout>

KelvraOverlayStack::KelvraOverlayStack(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content)
        layout->addWidget(content);
}
