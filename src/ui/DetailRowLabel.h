#pragma once

#include <QWidget>

// The label of a label/value row: 12-point secondary text, at most two lines, in a column 48
// wide (short labels take it all, so the values of consecutive rows line up), then 12 of
// space before the value.
class DetailRowLabel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int labelWidth = 48;
    static constexpr int trailingPadding = 12;

    explicit DetailRowLabel(const QString &key, QWidget *parent = nullptr);

    // The shown text (the key looked up) and the lines it is drawn in, cut after the second.
    QString text() const { return m_text; }
    QStringList shownLines() const;

    // The font of the values of such rows: 13 points, regular.
    static const QFont &detailValueFont();
    static QFont labelFont();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
