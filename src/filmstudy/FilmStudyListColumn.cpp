/*
 * Lays out the date sections in a scrolling column while keeping widgets only for those near the
 * view. render() compares the model's revision and selection with what was last shown: a new
 * revision leads to rebuildSections(), which computes all offsets, and a new selection alone only
 * re-marks the live views. placeSections() then matches sections with views, and runs again on
 * every scroll and resize. The views' keys are the state these steps share: a section title while
 * in use, empty when free for another section.
 */
#include "FilmStudyListColumn.h"

#include "DetachedTask.h"
#include "EmptyValueMark.h"
#include "FilmStudyDeletionFlow.h"
#include "FilmStudyLoadFlow.h"
#include "FilmStudyPageModel.h"
#include "FilmStudyRow.h"
#include "FilmStudyWorkspace.h"
#include "KelvraFonts.h"
#include "KitText.h"
#include "LazyTileGrid.h"
#include "PaintBands.h"
#include "Palette.h"
#include "PlainTextButton.h"
#include "RecordContextMenu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

// One date section: its title and a card of its rows, a lazy grid of one column.
class FilmStudySectionView : public QWidget
{
public:
    // `wire` runs once for each row the grid creates, not at each bind, so a reused row keeps a
    // single set of connections. The handlers get the record from the row's signal and need not
    // know its index.
    FilmStudySectionView(QScrollArea *area, std::function<void(FilmStudyRow *)> wire,
                         QWidget *parent)
        : QWidget(parent)
        , m_title(new QLabel(this))
        , m_grid(new LazyTileGrid(
              [wire](QWidget *parent) -> QWidget * {
                  auto *row = new FilmStudyRow(parent);
                  wire(row);
                  return row;
              },
              [this](QWidget *tile, qsizetype index) { bindTile(tile, index); }, this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        m_title->setFont(KelvraFonts::system(22, QFont::Bold));
        // Held to the height that heightFor() counts. The title height, the spacing of 10 and the
        // row height must agree with that sum, or sections would overlap or leave gaps.
        m_title->setFixedHeight(titleHeight());
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::WindowText, Palette::inkColor());
        m_title->setPalette(palette);
        layout->addWidget(m_title);
        layout->addWidget(m_grid);
        LazyTileGrid::Shape shape;
        shape.columns = 1;
        shape.tileHeight = FilmStudyRow::rowHeight;
        m_grid->setShape(shape);
        m_grid->setScrollArea(area);
    }

    void present(const QString &title, const QList<FilmStudyRecord> &rows,
                 const std::optional<QString> &selected)
    {
        m_title->setText(kitText(title));
        // Rows and selection are stored before the grid is touched, because bindTile() reads both.
        m_rows = rows;
        m_selected = selected;
        QStringList keys;
        keys.reserve(rows.size());
        for (const FilmStudyRecord &record : rows)
            keys.append(record.id);
        // The same ids in the same order keep their tiles, yet the records may have new content,
        // so the tiles are bound again.
        if (keys == m_grid->keys())
            rebind();
        else
            m_grid->setKeys(keys);
    }
    void select(const std::optional<QString> &selected)
    {
        m_selected = selected;
        rebind();
    }
    QString title() const { return m_title->text(); }
    const QString &key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }

    static int titleHeight() { return QFontMetrics(KelvraFonts::system(22, QFont::Bold)).height(); }
    // The title, the gap and the card of rows.
    static int heightFor(qsizetype rows)
    {
        return titleHeight() + 10 + int(rows) * FilmStudyRow::rowHeight;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        // The card follows the grid's geometry, which leaves the title outside it.
        card.addRoundedRect(QRectF(m_grid->geometry()), 16, 16);
        PaintBands::fillPath(painter, card, Palette::withOpacity(Palette::surfaceWhite(), 0.72));
    }

private:
    void rebind()
    {
        const QList<QWidget *> tiles = m_grid->tiles();
        for (QWidget *tile : tiles) {
            auto *row = static_cast<FilmStudyRow *>(tile);
            // Tiles may cover only part of the rows, so each is found by the id it now shows. The
            // index fits m_rows because present() builds the keys in the same order.
            const auto index = m_grid->keys().indexOf(row->record().id);
            if (index >= 0)
                bindTile(row, index);
        }
    }
    void bindTile(QWidget *tile, qsizetype index)
    {
        if (index < 0 || index >= m_rows.size())
            return;
        const FilmStudyRecord &record = m_rows.at(index);
        // With no selection the comparison is false for every id. The last argument marks the
        // final row: of three rows, index 2.
        static_cast<FilmStudyRow *>(tile)->bind(record, m_selected == record.id,
                                                index == m_rows.size() - 1);
    }

    QLabel *m_title;
    LazyTileGrid *m_grid;
    // The untranslated section title, kept apart from the label's text; empty means the view is
    // free.
    QString m_key;
    QList<FilmStudyRecord> m_rows;
    std::optional<QString> m_selected;
};

FilmStudyListColumn::FilmStudyListColumn(FilmStudyPageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_scroll(new QScrollArea(this))
    , m_content(new QWidget)
    , m_stack(new QWidget)
    , m_empty(new EmptyValueMark(QStringLiteral("无"), 120))
    , m_undoBar(new QWidget(this))
    , m_undo(new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "撤销")), m_undoBar))
{
    setObjectName(QStringLiteral("filmStudyList"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    // Only the sections near the view are built; the others are room of the stack's height.
    m_stack->setParent(m_content);
    // No height until rebuildSections() knows the sections.
    m_stack->setFixedHeight(0);
    column->addWidget(m_stack);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &FilmStudyListColumn::placeSections);
    // The viewport's height decides which sections are near and the stack's width sets how wide
    // they are, so both are watched.
    m_scroll->viewport()->installEventFilter(this);
    m_stack->installEventFilter(this);
    m_empty->setObjectName(QStringLiteral("filmStudyListEmpty"));
    m_empty->setParent(m_content);
    column->addWidget(m_empty);
    column->addStretch(1);
    m_scroll->setWidget(m_content);
    // The glass card shows through.
    m_content->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    m_undoBar->setObjectName(QStringLiteral("filmStudyUndoBar"));
    auto *bar = new QHBoxLayout(m_undoBar);
    bar->setContentsMargins(16, 0, 16, 16);
    auto *deleted = new QLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "已删除拉片")), m_undoBar);
    deleted->setFont(KelvraFonts::system(13, QFont::Medium));
    bar->addWidget(deleted);
    bar->addStretch(1);
    m_undo->setObjectName(QStringLiteral("filmStudyUndo"));
    m_undo->setTextFont(KelvraFonts::system(13, QFont::Medium));
    connect(m_undo, &QAbstractButton::clicked, this, [this] {
        // The model is held by a QPointer and may be gone by the time of the click.
        if (m_model)
            runDetached(m_model->deletion().undoDeletion(), "FilmStudyListColumn: undo");
    });
    bar->addWidget(m_undo);
    layout->addWidget(m_undoBar);
    m_undoBar->hide();
}

QStringList FilmStudyListColumn::sectionTitles() const
{
    QStringList titles;
    // Reads the whole list, so sections scrolled out of view are included.
    for (const FilmStudyRules::Section &section : std::as_const(m_shown))
        titles.append(kitText(section.title));
    return titles;
}

bool FilmStudyListColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && (watched == m_stack || watched == m_scroll->viewport()))
        placeSections();
    return QWidget::eventFilter(watched, event);
}

void FilmStudyListColumn::rebuildSections()
{
    m_shown = m_model->sections();
    m_offsets.clear();
    m_offsets.reserve(m_shown.size());
    int offset = 0;
    for (const FilmStudyRules::Section &section : std::as_const(m_shown)) {
        // Spacing goes only between sections: heights of 100 and 200 give offsets 0 and 108 and a
        // stack of 308.
        if (!m_offsets.isEmpty())
            offset += sectionSpacing;
        m_offsets.append(offset);
        offset += FilmStudySectionView::heightFor(section.rows.size());
    }
    m_stack->setFixedHeight(offset);
    // Views keep their titles only while the same sections stand; the new list binds afresh.
    for (FilmStudySectionView *view : std::as_const(m_views))
        view->setKey(QString());
    // All keys are empty now, so every existing view is spare and gets filled again before a new
    // one is built.
    placeSections();
}

void FilmStudyListColumn::placeSections()
{
    if (!m_model)
        return;
    const int viewHeight = m_scroll->viewport()->height();
    // The range reaches half a view beyond each edge, in the stack's coordinates. With a view of
    // 600, a scroll value of 1000 and the stack at 16, it runs from 684 to 1884, around the
    // visible 984 to 1584.
    const int top = m_scroll->verticalScrollBar()->value() - m_stack->y() - viewHeight / 2;
    const int bottom = top + 2 * viewHeight;
    QHash<QString, FilmStudySectionView *> live;
    QList<FilmStudySectionView *> spare;
    for (FilmStudySectionView *view : std::as_const(m_views)) {
        if (!view->key().isEmpty())
            live.insert(view->key(), view);
        else
            spare.append(view);
    }
    const std::optional<QString> &selected = m_model->workspace().selectedID();
    QSet<FilmStudySectionView *> used;
    for (qsizetype index = 0; index < m_shown.size(); ++index) {
        const FilmStudyRules::Section &section = m_shown.at(index);
        const int height = FilmStudySectionView::heightFor(section.rows.size());
        const int y = m_offsets.at(index);
        if (y + height < top || y > bottom)
            continue;
        // A view that already stands for this section keeps its content, so scrolling does not
        // bind it again; render() keeps its selection current.
        FilmStudySectionView *view = live.take(section.title);
        if (!view) {
            // Views that leave the range in this pass are freed only at the end, so they can serve
            // from the next pass on.
            if (!spare.isEmpty()) {
                view = spare.takeLast();
            } else {
                auto wire = [this](FilmStudyRow *row) {
                    connect(row, &FilmStudyRow::clicked, this,
                            [this](const FilmStudyRecord &record) {
                                if (m_model)
                                    m_model->select(record);
                            });
                    connect(row, &FilmStudyRow::menuRequested, this,
                            &FilmStudyListColumn::showMenu);
                };
                view = new FilmStudySectionView(m_scroll, wire, m_stack);
                m_views.append(view);
            }
            view->setKey(section.title);
            view->present(section.title, section.rows, selected);
        }
        // Done for reused views too, since the width may have changed.
        view->setGeometry(0, y, m_stack->width(), height);
        view->show();
        used.insert(view);
    }
    for (FilmStudySectionView *view : std::as_const(m_views)) {
        if (!used.contains(view)) {
            // Emptying the key makes a later pass fill the view again. That matters because
            // render() skips free views, so a hidden one may hold an old selection.
            view->setKey(QString());
            view->hide();
        }
    }
}

void FilmStudyListColumn::render()
{
    if (!m_model)
        return;
    const quint64 revision = m_model->visibleRevision();
    // No selection is compared as an empty string.
    const QString selected = m_model->workspace().selectedID().value_or(QString());
    // A rebuild also shows the new selection, as placeSections() reads it from the model, so the
    // two cases exclude each other.
    if (revision != m_shownRevision) {
        m_shownRevision = revision;
        m_shownSelection = selected;
        rebuildSections();
    } else if (selected != m_shownSelection) {
        m_shownSelection = selected;
        for (FilmStudySectionView *view : std::as_const(m_views)) {
            if (!view->key().isEmpty())
                view->select(m_model->workspace().selectedID());
        }
    }
    // The mark waits for loading to end, so an empty list is not announced too early.
    m_empty->setVisible(m_model->visibleRows().isEmpty() && !m_model->loader().isLoading());
    m_undoBar->setVisible(m_model->deletion().lastDeletion().has_value());
    // Disables the whole column, undo bar included.
    setEnabled(m_model->listEnabled());
}

QList<QAction *> FilmStudyListColumn::menuActions(const FilmStudyRecord &record, QObject *parent)
{
    QList<QAction *> actions;
    // A disabled list offers no actions, which showMenu() takes as no menu.
    if (!m_model || !m_model->listEnabled())
        return actions;
    if (m_model->offersRevert(record)) {
        auto *revert = new QAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "还原未保存修改")), parent);
        revert->setObjectName(QStringLiteral("filmStudyRevert"));
        connect(revert, &QAction::triggered, this, [this] {
            if (m_model)
                m_model->revertUnsavedChanges();
        });
        actions.append(revert);
    }
    if (m_model->canDelete(record)) {
        auto *remove = new QAction(kitText(QT_TRANSLATE_NOOP("Kelvra", "删除")), parent);
        remove->setObjectName(QStringLiteral("filmStudyDelete"));
        RecordContextMenu::markDestructive(remove);
        RecordContextMenu::setEntrySymbol(remove, QStringLiteral("trash"));
        // The record is captured by value because the reference may not last until the action is
        // triggered.
        connect(remove, &QAction::triggered, this, [this, record] {
            if (m_model)
                runDetached(m_model->deletion().deleteRecord(record),
                            "FilmStudyListColumn: delete");
        });
        actions.append(remove);
    }
    return actions;
}

void FilmStudyListColumn::showMenu(const FilmStudyRecord &record, const QPoint &globalPos)
{
    // The menu is the parent of its actions, so they go with it when this call returns.
    RecordContextMenu menu(this);
    menu.setObjectName(QStringLiteral("filmStudyRowMenu"));
    const QList<QAction *> actions = menuActions(record, &menu);
    // Leaves before exec(), so no empty popup appears.
    if (actions.isEmpty())
        return;
    menu.addActions(actions);
    menu.exec(globalPos);
}
