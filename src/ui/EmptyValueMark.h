#pragma once

#include <QWidget>

// The quiet text that stands in for an empty list or value, coloured for the surface under it.
class EmptyValueMark : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyValueMark(const QString &text = QString(), double minHeight = 0,
                            QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    double minHeight() const { return m_minHeight; }
    void setMinHeight(double minHeight);

    // By the chip surface first, then the appearance.
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_text;
    double m_minHeight;
};
