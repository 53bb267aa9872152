#pragma once

#include <QAbstractButton>

// A plain capsule button of the archive's filters: the project and date buttons (title and
// chevron) and the phase chips (name and count, tinted when chosen).
class ArchiveCapsuleButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Style { Menu, Chip };
    ArchiveCapsuleButton(Style style, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const { return m_title; }
    void setCount(qsizetype count);
    qsizetype count() const { return m_count; }
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    QSize sizeHint() const override;
    // The title as drawn at the button's width: a menu button cuts a title longer than its room.
    QString shownTitle() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont titleFont() const;
    int titleWidth() const;
    QRectF menuTitleRect() const;

    Style m_style;
    QString m_title;
    qsizetype m_count = 0;
    bool m_chosen = false;
};
