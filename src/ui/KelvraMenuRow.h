#pragma once

#include <QAbstractButton>

#include <optional>

class KelvraAvatar;

// One row of the client's menus: a check-mark column, an optional avatar and the title
// (verbatim, one line), washed while the pointer is over it. Clicking reports; it never marks
// or unmarks itself.
class KelvraMenuRow : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int minimumRowHeight = 32;

    explicit KelvraMenuRow(const QString &title, bool selected = false, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Without a name there is no avatar; an empty seed seeds the colour with the name.
    void setAvatar(const std::optional<QString> &url, const std::optional<QString> &name,
                   const QString &colorName, const QString &seed);
    KelvraAvatar *avatar() const { return m_avatar; }
    bool isHovered() const { return m_hovered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double titleLeft() const;

    QString m_title;
    bool m_selected;
    bool m_hovered = false;
    KelvraAvatar *m_avatar = nullptr;
};
