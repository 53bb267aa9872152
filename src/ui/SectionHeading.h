#pragma once

#include <QStringList>
#include <QWidget>

class MacFilterTab;
class QHBoxLayout;
class QLabel;
class QScrollArea;

// The title line of a page section with a strip of filter tabs at its right end; a click on
// a tab makes it the selection. A strip wider than its room scrolls sideways without a bar.
class SectionHeading : public QWidget
{
    Q_OBJECT
public:
    SectionHeading(const QString &title, const QStringList &filters, const QString &selected,
                   QWidget *parent = nullptr);

    QString selected() const { return m_selected; }
    // From the page; writes nothing back.
    void setSelected(const QString &selected);
    void setFilters(const QStringList &filters);
    QList<MacFilterTab *> tabs() const { return m_tabs; }
    QLabel *titleLabel() const { return m_title; }
    QScrollArea *strip() const { return m_strip; }

signals:
    // A tab click changed the selection.
    void selectedChanged(const QString &selected);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildTabs();
    void fitStrip();

    QString m_selected;
    QStringList m_filters;
    QLabel *m_title;
    QScrollArea *m_strip;
    QWidget *m_tabRow;
    QHBoxLayout *m_tabLayout;
    QList<MacFilterTab *> m_tabs;
};
