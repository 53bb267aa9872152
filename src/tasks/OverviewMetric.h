#pragma once

#include <QWidget>

// A figure of the task centre's header card over its label; an emphasised figure turns to the
// warning colour when it is not "0".
class OverviewMetric : public QWidget
{
    Q_OBJECT
public:
    OverviewMetric(const QString &labelKey, bool emphasize, QWidget *parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString &value);
    QColor valueColor() const;

    QSize sizeHint() const override { return {120, contentHeight()}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static int contentHeight();

    QString m_value = QStringLiteral("0");
    QString m_label;
    bool m_emphasize;
};
