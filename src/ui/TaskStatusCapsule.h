#pragma once

#include "ChipWidget.h"

// A status word (a localizable key) with an optional coloured indicator dot.
class TaskStatusCapsule : public ChipWidget
{
    Q_OBJECT
public:
    TaskStatusCapsule(const QString &text, const QColor &color, bool showsIndicator,
                      std::optional<double> height = std::nullopt, QWidget *parent = nullptr);

    void setText(const QString &text);
    void setColor(const QColor &color);
    void setShowsIndicator(bool shows);

    QColor textColor() const;

    // For views that paint the capsule themselves; `shownText` is the looked-up text.
    static QColor textColorOn(ChipSurface surface);
    static QSizeF contentSizeOf(const QString &shownText, bool showsIndicator);
    static void paintContentOf(QPainter &painter, const QRectF &contentRect,
                               const QString &shownText, const QColor &color, bool showsIndicator,
                               const QColor &textColor);

protected:
    QSizeF contentSize() const override;
    void paintContent(QPainter &painter, const QRectF &contentRect) override;

private:
    QString m_text;
    QColor m_color;
    bool m_showsIndicator;
};
