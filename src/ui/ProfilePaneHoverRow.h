#pragma once

#include <QWidget>

// A pane row around the page's own content, 10 points of padding, tinted when selected and
// washed under the pointer. With an action it is a button; without one it only highlights.
class ProfilePaneHoverRow : public QWidget
{
    Q_OBJECT
public:
    explicit ProfilePaneHoverRow(QWidget *content, bool hasAction = true,
                                 QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isDisabled() const { return m_disabled; }
    void setDisabled(bool disabled);
    bool hasAction() const { return m_hasAction; }
    // The item the row shows now, for a list that gives its rows to other items as it changes.
    void setKey(const QString &key) { m_key = key; }
    const QString &key() const { return m_key; }
    bool isHovered() const { return m_hovered; }
    // The fill behind the content now.
    QColor fillColor() const;

signals:
    void clicked();
    // The same click, with the key the row showed when the press came: the row may have been
    // given to another item before the release.
    void keyClicked(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void emitClicked(const QString &key);

    QWidget *m_content;
    bool m_hasAction;
    bool m_selected = false;
    bool m_disabled = false;
    bool m_hovered = false;
    bool m_pressed = false;
    QString m_key;
    QString m_pressedKey;
};
