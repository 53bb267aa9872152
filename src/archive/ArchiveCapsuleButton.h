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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont titleFont() const;

    Style m_style;
    QString m_title;
    qsizetype m_count = 0;
    bool m_chosen = false;
};
