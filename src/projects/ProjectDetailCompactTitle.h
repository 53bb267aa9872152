#pragma once

#include <QWidget>

class QVariantAnimation;

// The project's name in the floating header once the cards have scrolled under it: one line of
// plain text that shrinks down to 0.7 of its size before it is cut, fading in when it comes and
// out when it goes.
class ProjectDetailCompactTitle : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectDetailCompactTitle(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Fades in, or fades out and then leaves the header's row.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    double opacity() const { return m_opacity; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    bool m_shown = false;
    double m_opacity = 0;
    QVariantAnimation *m_fade;
};
