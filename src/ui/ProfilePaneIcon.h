#pragma once

#include <QAbstractButton>

class ValueAnimator;

// A 40-point square icon button of a pane header that reveals its name to its left while the
// pointer is over it (not while disabled).
class ProfilePaneIcon : public QAbstractButton
{
    Q_OBJECT
public:
    ProfilePaneIcon(const QString &systemName, const QString &title, QWidget *parent = nullptr);

    QString systemName() const { return m_symbol; }
    void setSystemName(const QString &systemName);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    bool isHovered() const { return m_hovered; }
    bool showsTitle() const { return m_hovered && isEnabled(); }
    bool isHighlighted() const { return m_hovered || m_active; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setHovered(bool hovered);

    QString m_symbol;
    bool m_active = false;
    bool m_hovered = false;
    ValueAnimator *m_titleOpacity;
};
