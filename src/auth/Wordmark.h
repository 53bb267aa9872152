#pragma once

#include <QWidget>

// The product wordmark: the name drawn at a fixed aspect ratio, stretched to its width.
class Wordmark : public QWidget
{
    Q_OBJECT

public:
    static constexpr double aspectRatio = 190.0 / 64.0;

    explicit Wordmark(QWidget *parent = nullptr);

    static double heightForWidthF(double width) { return width / aspectRatio; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
};
