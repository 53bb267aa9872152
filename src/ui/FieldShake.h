#pragma once

#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// Holds one input row and shakes it when its form rejects the value: every change of the token to a
// value above 0 starts one shake (offsets 6, −6, 4, −4, 2, −2, 0 every 80 ms); under reduced
// motion the row dims to 0.45 for 80 ms instead. A token of 0 or below resets the row.
class FieldShake : public QWidget
{
    Q_OBJECT

public:
    static constexpr int stepMilliseconds = 80;

    explicit FieldShake(QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    int token() const { return m_token; }
    void setToken(int token);
    void setReduceMotion(bool reduceMotion) { m_reduceMotion = reduceMotion; }
    double offset() const { return m_offset; }
    bool isDimmed() const { return m_dim; }
    int generation() const { return m_generation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setOffset(double offset);
    void setDim(bool dim);
    void runStep(int generation, int index);

    QWidget *m_content;
    QGraphicsOpacityEffect *m_opacity;
    QVariantAnimation *m_animation;
    int m_token = 0;
    bool m_reduceMotion = false;
    double m_offset = 0;
    bool m_dim = false;
    int m_generation = 0;
};
