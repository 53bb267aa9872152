#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QLayout;

// The head of a pane: title, an optional subtitle and the pane's trailing controls.
class ProfilePaneHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ProfilePaneHeader(const QString &title, const QString &subtitle = QString(),
                               QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    // Takes ownership; trailing widgets stand in the order they are added.
    void addTrailing(QWidget *widget);

    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_subtitle;
    QHBoxLayout *m_trailing;
    QLayout *m_texts;
};
