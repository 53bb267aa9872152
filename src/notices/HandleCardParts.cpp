#include "HandleCardParts.h"

#include "DetailRowLabel.h"
#include "Palette.h"
#include "TaskSurfaceCard.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace HandleCardParts {

QColor ink(double opacity)
{
    return Palette::withOpacity(Palette::inkColor(), opacity);
}

TaskSurfaceCard *surfaceCard(double spacing)
{
    return new TaskSurfaceCard(spacing, 16, std::nullopt, 28);
}

QWidget *fieldBox(const QString &labelKey, QWidget *content)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("handleFieldBox"));
    box->setMinimumHeight(48);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    row->addWidget(new DetailRowLabel(labelKey, box));
    row->addWidget(content, 1);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, ink(0.045));
    box->setPalette(palette);
    return box;
}

QPushButton *flatButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace HandleCardParts
