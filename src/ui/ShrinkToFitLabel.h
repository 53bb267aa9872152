#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// A text of one font that, when it does not fit its width in its lines, is drawn smaller down
// to a floor of its size, and only then cut with an ellipsis. Plain text only.
class ShrinkToFitLabel : public QWidget
{
    Q_OBJECT
public:
    ShrinkToFitLabel(const QFont &font, const QColor &color, double minimumScale, int maximumLines,
                     QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setColor(const QColor &color);
    void setAlignment(Qt::Alignment alignment);
    // The scale the text is drawn at for a width: 1 when it fits, else the largest that fits
    // (in steps of 0.05), never below the floor.
    double scaleFor(int width) const;
    // The lines drawn at that width, the last cut when they still do not fit.
    QStringList linesFor(int width) const;

    // For views that draw one line themselves: `font` scaled down (in steps of 0.05, never
    // below `minimumScale`) until `text` fits `width`.
    static QFont fittedFont(const QFont &font, const QString &text, double width,
                            double minimumScale);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maximumLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont scaledFont(double scale) const;
    static QFont scaled(const QFont &font, double scale);
    bool fits(const QFont &font, int width) const;

    QString m_text;
    QFont m_font;
    QColor m_color;
    double m_minimumScale;
    int m_maximumLines;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
