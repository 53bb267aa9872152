#pragma once

#include <QWidget>

#include <optional>

class LiquidGlassAssetIcon;
class ValueAnimator;

// A row of the profile page's list column, 52 points high on a rounded card: an optional glass
// icon and symbol, the title and an optional detail, in a normal, selected or danger look,
// tinted under the pointer.
class ProfileSourceRow : public QWidget
{
    Q_OBJECT
public:
    ProfileSourceRow(const QString &titleKey, const std::optional<QString> &assetName,
                     const std::optional<QString> &systemName, bool danger,
                     QWidget *parent = nullptr);

    void setDetail(const std::optional<QString> &detail);
    std::optional<QString> detail() const { return m_detail; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    bool isDanger() const { return m_danger; }
    bool isHovered() const { return m_hovered; }
    QString titleText() const;

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshIcon();

    QString m_titleKey;
    std::optional<QString> m_systemName;
    std::optional<QString> m_detail;
    bool m_danger;
    bool m_selected = false;
    bool m_hovered = false;
    LiquidGlassAssetIcon *m_icon = nullptr;
    ValueAnimator *m_hover;
};
