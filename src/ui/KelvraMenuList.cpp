/*
 * Shows either a scroll area of rows or a one-line placeholder, and sizes itself to fit. All
 * changes go through setRows, which retires the old child, builds the new one and then fixes the
 * height. The constructor calls it with an empty list, so from then on exactly one of m_empty and
 * m_scroll is set.
 */
#include "KelvraMenuList.h"

#include "LanguageFollower.h"

#include "KelvraFonts.h"
#include "KelvraMenuRow.h"
#include "KitEnvironment.h"
#include "KitText.h"
#include "Palette.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

KelvraMenuList::KelvraMenuList(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(padding, padding, padding, padding);
    m_layout->setSpacing(0);
    setFixedWidth(listWidth);
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
    setRows({});
}

int KelvraMenuList::listHeight(int rowCount)
{
    // The placeholder takes the height of one row.
    if (rowCount <= 0)
        return KelvraMenuRow::minimumRowHeight;
    // Three rows give 34 × 3 + 4 = 106. Eight give 276; nine would give 310 and are held to 280,
    // so the rest is reached by scrolling.
    return std::min(maxListHeight, 34 * rowCount + 4);
}

void KelvraMenuList::setRows(const QList<KelvraMenuRow *> &rows)
{
    // A caller may replace the rows from a row's own click: the old ones go later.
    for (QWidget *old : {static_cast<QWidget *>(m_empty), static_cast<QWidget *>(m_scroll)}) {
        // Deletion waits for the event loop, so the old child leaves the layout and is hidden now;
        // otherwise it would show beside its replacement. Rows still inside the old scroll area
        // are deleted with it.
        if (old) {
            m_layout->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    m_rows = rows;
    m_empty = nullptr;
    m_scroll = nullptr;

    if (m_rows.isEmpty()) {
        m_empty = new QLabel(this);
        LanguageFollower::follow(m_empty, [label = m_empty] {
            label->setText(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")));
        });
        m_empty->setTextFormat(Qt::PlainText);
        m_empty->setFont(KelvraFonts::system(13));
        QPalette palette = m_empty->palette();
        palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), 0.46));
        m_empty->setPalette(palette);
        m_empty->setContentsMargins(8, 0, 8, 0);
        m_empty->setFixedHeight(KelvraMenuRow::minimumRowHeight);
        m_layout->addWidget(m_empty);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Makes the column follow the viewport's width, so rows fill the list.
        m_scroll->setWidgetResizable(true);
        m_scroll->setAutoFillBackground(false);
        m_scroll->viewport()->setAutoFillBackground(false);
        auto *column = new QWidget;
        column->setAutoFillBackground(false);
        auto *rowsLayout = new QVBoxLayout(column);
        rowsLayout->setContentsMargins(0, 0, 0, 0);
        rowsLayout->setSpacing(2);
        // Adding a row to this layout makes the column its parent, and setWidget below gives the
        // column to the scroll area.
        for (KelvraMenuRow *row : m_rows)
            rowsLayout->addWidget(row);
        // Takes up the spare height, so the rows stay together at the top.
        rowsLayout->addStretch(1);
        m_scroll->setWidget(column);
        // The scroll area turns the fill on; the panel shows through instead.
        column->setAutoFillBackground(false);
        m_scroll->setFixedHeight(listHeight(int(m_rows.size())));
        m_layout->addWidget(m_scroll);
    }
    // Three rows give 12 + 106 = 118, the placeholder 12 + 32 = 44.
    setFixedHeight(2 * padding + listHeight(int(m_rows.size())));
    KitEnvironment::setChipSurface(this, ChipSurface::Light);
}
