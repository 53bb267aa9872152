#pragma once

#include <QCheckBox>

// A check box whose label wraps onto as many lines as its width needs, the box beside the first
// line; the whole of it takes clicks. A form's statement in a narrow sheet stays whole.
class WrappingCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrappingCheckBox(const QString &text, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    int textLeft() const;
    QRect textRect(int width) const;
};
