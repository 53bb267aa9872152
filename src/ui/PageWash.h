#pragma once

#include "PageWashKind.h"

#include <QWidget>

class QImage;

// The soft background of the main pages; the same drawing for every kind.
class PageWash : public QWidget
{
    Q_OBJECT
public:
    explicit PageWash(PageWashKind kind = PageWashKind::Home, QWidget *parent = nullptr);

    PageWashKind kind() const { return m_kind; }
    void setKind(PageWashKind kind);

    // The flattened wash, built once per process; its centre goes to the page's centre.
    static const QImage &flattenedImage();
    static QSizeF flattenedLogicalSize();
    // The wash as a widget of the given size draws it, kept for the two sizes last used; null
    // for a size asked for the first time or too large to keep, which is drawn where exposed.
    static QImage drawnAt(const QSize &size, qreal devicePixelRatio);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PageWashKind m_kind;
};
