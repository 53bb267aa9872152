#include "TitleOnlyPage.h"

#include "PageTitleLine.h"

#include <QVBoxLayout>

TitleOnlyPage::TitleOnlyPage(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageTitleLine(title, this));
    layout->addStretch(1);
}
