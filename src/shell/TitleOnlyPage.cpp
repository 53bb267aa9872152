/*
 * Puts a page title at the top and lets a stretch take the remaining height.
 */
#include "TitleOnlyPage.h"

#include "MacPageTitle.h"

#include <QVBoxLayout>

TitleOnlyPage::TitleOnlyPage(const QString &titleKey, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new MacPageTitle(titleKey, this));
    layout->addStretch(1);
}
