#include "GalleryLayout.h"

#include "KelvraFonts.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QLabel *galleryText(const QString &s, double size, QFont::Weight weight, const QColor &color)
{
    auto *label = new QLabel(s);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KelvraFonts::system(size, weight));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

QHBoxLayout *galleryRow(QWidget *body, int spacing, Qt::Alignment vertical)
{
    auto *layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    layout->setAlignment(Qt::AlignLeft | vertical);
    qobject_cast<QVBoxLayout *>(body->layout())->addLayout(layout);
    return layout;
}
