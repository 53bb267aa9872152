#pragma once

#include "ImageBackedWidget.h"

// The head line of a notice row: the project in an ink capsule, the kind in a capsule on the
// light chip surface, and the notice's age at the trailing edge. It is drawn into one image
// when what it shows or its size changes; a redraw of the grid only blits that image.
class NoticeRowHeader : public ImageBackedWidget
{
    Q_OBJECT
public:
    explicit NoticeRowHeader(QWidget *parent = nullptr);

    // `kindLabel` is the kind capsule's text key.
    void setContent(const QString &project, const QString &kindLabel, const QString &age);
    QString project() const { return m_project; }
    QString kindLabel() const { return m_kindLabel; }
    QString age() const { return m_age; }

    // Room left around the capsules for their shadows.
    static int shadowMargin();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintContent(QPainter &painter) const override;

private:
    QString m_project;
    QString m_kindLabel;
    QString m_age;
};
