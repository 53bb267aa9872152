#pragma once

#include "SurfaceWidget.h"

#include <optional>

class QVBoxLayout;

// The white rounded card that holds a group of fields or rows, stacked top to bottom.
class TaskSurfaceCard : public SurfaceWidget
{
    Q_OBJECT
public:
    TaskSurfaceCard(double spacing, double inset, std::optional<double> horizontalInset,
                    double cornerRadius, QWidget *parent = nullptr);

    QVBoxLayout *contentLayout() const { return m_layout; }
    void addContent(QWidget *widget);
    QPainterPath outline() const override;

protected:
    void paintBackground(QPainter &painter) override;
    void paintOverlay(QPainter &painter) override;
    bool clipsContent() const override { return true; }

private:
    double m_cornerRadius;
    QVBoxLayout *m_layout;
};
