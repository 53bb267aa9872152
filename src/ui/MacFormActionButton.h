#pragma once

#include "KitButton.h"

// The full-width action button at the foot of forms: primary (ink or, destructive, red fill
// with a white label) or secondary (white capsule, hairline, grey label).
class MacFormActionButton : public KitButton
{
    Q_OBJECT
public:
    MacFormActionButton(const QString &text, bool primary, bool destructive, double height = 44,
                        QWidget *parent = nullptr);

    bool isPrimary() const { return m_primary; }
    bool isDestructive() const { return m_destructive; }
    QColor fillColor() const;
    QColor labelColor() const;
    // 0.38 when disabled, 0.72 while pressed, else 1.
    double drawnOpacity() const;

    QSize sizeHint() const override;

protected:
    void paintButton(QPainter &painter) override;

private:
    bool m_primary;
    bool m_destructive;
    double m_height;
};
