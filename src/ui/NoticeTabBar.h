#pragma once

#include <QStringList>
#include <QWidget>

class NoticeFilterTab;
class QHBoxLayout;
class QScrollArea;

// A 29-point row of filter capsules at its trailing edge, scrolling sideways without a bar when
// the tabs need more room. Reports presses; the selection belongs to the caller.
class NoticeTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit NoticeTabBar(const QStringList &tabs, QWidget *parent = nullptr);

    void setSelected(const QString &tab);
    QString selected() const { return m_selected; }
    QList<NoticeFilterTab *> tabs() const { return m_tabs; }
    QScrollArea *scrollArea() const { return m_scroll; }

signals:
    void tabPressed(const QString &tab);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitRow();

    QString m_selected;
    QList<NoticeFilterTab *> m_tabs;
    QScrollArea *m_scroll;
    QWidget *m_row;
};
