#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QVariantAnimation;

// The two-position slider of the organisation step ("加入组织" / "创建组织"): tap an option or
// drag the ink thumb; the thumb snaps to the side its centre is on.
class AuthOrgSlider : public QWidget
{
    Q_OBJECT

public:
    static constexpr double height = 36;
    static constexpr double dragThreshold = 8;

    static double thumbWidth(double width);
    // 3 for the first option (and for a mode that matches none), W/2 for the second.
    static double restPosition(const QString &mode, const QStringList &options, double width);
    static int optionUnderThumb(double thumbX, double width);
    static double clampThumb(double thumbX, double width);

    AuthOrgSlider(const QStringList &options, QWidget *parent = nullptr);

    QString mode() const { return m_mode; }
    // Moves the thumb to the mode (animated unless motion is reduced).
    void setMode(const QString &mode);
    QStringList options() const { return m_options; }
    double thumbX() const { return m_thumbX; }
    bool isDragging() const { return m_dragging; }
    std::optional<int> hoverIndex() const { return m_hoverIndex; }
    // The thumb's glide (the slide curve, 0.28 s; an ease-out of 0.08 s for a released drag
    // under reduced motion), for a test to set its time.
    QVariantAnimation *slideAnimation() const { return m_slide; }
    // The options as buttons for the keyboard and assistive technology (Tab reaches them, Space
    // chooses, each checked while it is the mode); the pointer goes to the slider itself.
    QList<QAbstractButton *> optionButtons() const { return m_buttons; }

    QSize sizeHint() const override;

signals:
    // The person chose an option by tapping or releasing the thumb.
    void modeChosen(const QString &mode);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void syncButtons();
    void markChosen();

    void slideThumbTo(double x, bool animated);
    void glide(double to, bool reduced);
    int optionAt(double x) const;

    QStringList m_options;
    QString m_mode;
    double m_thumbX = 3;
    bool m_dragging = false;
    bool m_pressed = false;
    double m_pressX = 0;
    std::optional<int> m_hoverIndex;
    QVariantAnimation *m_slide;
    QList<QAbstractButton *> m_buttons;
};
