#pragma once

#include <QWidget>

class MacWindowMoveFill;

// The centred title band of a main page: 13-point medium ink at 0.48 with 22 above and 28
// below. A drag anywhere on the band, padding included, moves the window.
class MacPageTitle : public QWidget
{
    Q_OBJECT
public:
    static constexpr int topPadding = 22;
    static constexpr int bottomPadding = 28;

    explicit MacPageTitle(const QString &titleKey, QWidget *parent = nullptr);

    // The key as looked up.
    QString title() const { return m_title; }
    void setTitleKey(const QString &titleKey);
    MacWindowMoveFill *moveFill() const { return m_moveFill; }

    static QFont titleFont();
    static QColor titleColor();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_titleKey;
    QString m_title;
    MacWindowMoveFill *m_moveFill;
};
