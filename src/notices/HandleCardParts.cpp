/*
 * Builds small widgets with one fixed look for the card's other code. Those made without a parent
 * belong to the caller, who has to put them in a layout.
 */
#include "HandleCardParts.h"

#include "DetailRowLabel.h"
#include "HandleFieldBox.h"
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
    auto *box = new HandleFieldBox(0.045, 0.08);
    box->setObjectName(QStringLiteral("handleFieldBox"));
    box->setMinimumHeight(48);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);
    row->addWidget(new DetailRowLabel(labelKey, box), 0, Qt::AlignVCenter);
    // The content takes all the stretch, so the label keeps its own width; adding it also makes
    // the box its parent.
    row->addWidget(content, 1);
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
