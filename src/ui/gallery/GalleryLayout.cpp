/*
 * Makes text labels through plainTextLabel and appends horizontal rows to a section's layout.
 */
#include "GalleryLayout.h"

#include "PlainTextLabel.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QLabel *galleryText(const QString &s, double size, QFont::Weight weight, const QColor &color)
{
    return plainTextLabel(s, size, weight, color);
}

QHBoxLayout *galleryRow(QWidget *body, int spacing, Qt::Alignment vertical)
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignLeft | vertical);
    // The body must already have a QVBoxLayout, which takes ownership of the row.
    qobject_cast<QVBoxLayout *>(body->layout())->addLayout(layout);
    return layout;
}
