#pragma once

#include <QAbstractButton>
#include <QColor>

// A button without chrome whose label is one line of text; the whole rectangle takes clicks.
// Drawn at opacity 0.35 while disabled.
class PlainTextButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PlainTextButton(const QString &text = QString(), QWidget *parent = nullptr);

    QColor textColor() const { return m_color; }
    void setTextColor(const QColor &color);
    void setTextFont(const QFont &font);
    void setTextAlignment(Qt::Alignment alignment);
    void setLabelText(const QString &text);
    // Read as selected by assistive technology; clicks never change it.
    void setMarked(bool marked);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignCenter;
};
