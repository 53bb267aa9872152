/*
 * Lays out a title beside a scrollable row of filter tabs and keeps one filter as the selection.
 * Filters are keys, and the tab at an index of m_tabs belongs to the key at the same index of
 * m_filters. A tab click goes through setSelected and then emits selectedChanged, while
 * setSelected called from outside emits nothing. The scroll area does not size its content, so
 * fitStrip does that after a rebuild, a language change or a resize.
 */
#include "SectionHeading.h"

#include "FocusChain.h"
#include "LanguageFollower.h"

#include "KelvraFonts.h"
#include "KitText.h"
#include "MacFilterTab.h"
#include "Palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

SectionHeading::SectionHeading(const QString &title, const QStringList &filters,
                               const QString &selected, QWidget *parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_title(new QLabel(this))
    , m_strip(new QScrollArea(this))
    , m_tabRow(new QWidget)
    , m_tabLayout(new QHBoxLayout(m_tabRow))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    QFont font = KelvraFonts::system(23, QFont::Black);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.7);
    m_title->setFont(font);
    m_title->setTextFormat(Qt::PlainText);
    // The lambda keeps the title as a key, so kitText looks it up afresh each time it runs.
    LanguageFollower::follow(m_title, [label = m_title, title] { label->setText(kitText(title)); });
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, Palette::inkColor());
    m_title->setPalette(palette);
    m_title->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_title->setVisible(!title.isEmpty());
    row->addWidget(m_title);
    if (!title.isEmpty())
        row->addSpacing(4);

    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setFixedHeight(29);
    m_strip->viewport()->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);
    m_tabRow->setAutoFillBackground(false);
    m_tabLayout->setContentsMargins(10, 0, 10, 0);
    m_tabLayout->setSpacing(6);
    m_strip->setWidget(m_tabRow);
    // QScrollArea::setWidget turns the widget's background fill on, so it has to be switched off
    // again after that call.
    m_tabRow->setAutoFillBackground(false);
    m_strip->viewport()->installEventFilter(this);
    m_strip->setWidgetResizable(false);
    row->addWidget(m_strip, 1);

    setFilters(filters);
}

void SectionHeading::setFilters(const QStringList &filters)
{
    // An unchanged list keeps its tabs. With no tabs yet, as on the constructor's call, the
    // rebuild goes ahead.
    if (m_filters == filters && !m_tabs.isEmpty())
        return;
    m_filters = filters;
    rebuildTabs();
}

void SectionHeading::rebuildTabs()
{
    for (MacFilterTab *tab : std::as_const(m_tabs)) {
        // Deletion waits for the event loop, because a rebuild may be started from a tab's own
        // click; hiding takes the old tab off the screen at once.
        tab->hide();
        tab->deleteLater();
    }
    m_tabs.clear();
    // takeAt hands over the layout item, which must be deleted here. That frees the old stretch
    // too, but not the tab widgets.
    while (QLayoutItem *item = m_tabLayout->takeAt(0))
        delete item;
    // The leading stretch takes up spare width and pushes the tabs to the end of the row.
    m_tabLayout->addStretch(1);
    for (const QString &filter : std::as_const(m_filters)) {
        // Filters are keys: a tab shows its text in the interface language.
        auto *tab = new MacFilterTab(kitText(filter), filter == m_selected, m_tabRow);
        LanguageFollower::follow(tab, [this, tab, filter] {
            tab->setText(kitText(filter));
            fitStrip();
        });
        connect(tab, &QAbstractButton::clicked, this, [this, filter] {
            if (m_selected == filter)
                return;
            // The selection is stored before the signal goes out, so a slot that reads selected()
            // gets the new filter.
            setSelected(filter);
            emit selectedChanged(filter);
        });
        m_tabLayout->addWidget(tab);
        tab->show();
        m_tabs.append(tab);
    }
    // Tabs made again when the filters change stand where the heading does in the Tab order.
    FocusChain::placeRun(this, {m_tabs.cbegin(), m_tabs.cend()});
    fitStrip();
}

void SectionHeading::setSelected(const QString &selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // A selection that matches no filter turns every tab off.
    for (qsizetype i = 0; i < m_tabs.size(); ++i)
        m_tabs.at(i)->setOn(m_filters.at(i) == m_selected);
}

void SectionHeading::fitStrip()
{
    // At least the strip's width, so that a short tab list sits against its right end.
    const int natural = m_tabLayout->sizeHint().width();
    // Tabs needing 180 in a strip of 300 get a row of 300; tabs needing 420 get 420 and scroll.
    const int width = std::max(natural, m_strip->viewport()->width());
    m_tabRow->resize(width, 29);
}

bool SectionHeading::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_strip->viewport() && event->type() == QEvent::Resize)
        fitStrip();
    return QWidget::eventFilter(watched, event);
}

void SectionHeading::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitStrip();
}
