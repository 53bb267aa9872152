/*
 * Builds the cards of the project detail page from a shared ProjectDetailModel. The summary, info
 * and collections cards go through ProjectDetailCard::refresh, which throws away the old content
 * and calls build() when the project differs from the one last shown. The videos card instead
 * creates its widgets once and on refresh feeds new data to a lazily filled grid. Texts and
 * figures mostly come from ProjectDetailFigures, and a gift mark travels from a video row back to
 * the model.
 */
#include "ProjectDetailCards.h"

#include "BillingTypeCapsule.h"
#include "EmptyValueMark.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "LazyTileGrid.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PlainTextLabel.h"
#include "ProjectCardFigures.h"
#include "ProjectCycleBar.h"
#include "ProjectDetailFigures.h"
#include "ProjectDetailModel.h"
#include "ProjectStatTile.h"
#include "PublishedVideoRow.h"
#include "ShapePaths.h"
#include "SoftTimeCapsule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr double cardSpacing = 16;
constexpr double cardInset = 16;
constexpr double cardRadius = 28;
// Serves both as the height given to the empty marks and as the fixed height of the video stack
// while there are no videos.
constexpr int emptyListHeight = 76;

QString none()
{
    return kitText(QT_TRANSLATE_NOOP("Kelvra", "无"));
}

QLabel *cardTitle(const QString &text, QWidget *parent)
{
    return plainTextLabel(text, 16, QFont::Bold, Palette::inkColor(), parent);
}

QColor faintInk(double opacity)
{
    return Palette::withOpacity(Palette::inkColor(), opacity);
}

// One collection entry: its note and "已收" over number and date, then the amount.
class ReceiptRowView : public QWidget
{
public:
    // Reads the entry once and has no way to update it; a changed project gets new rows through
    // the card's rebuild.
    ReceiptRowView(const CycleReceiptRow &row, QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("projectReceiptRow"));
        setAccessibleName(ProjectDetailFigures::receiptAccessibleLabel(row.title, row.amount));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(10);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(3);
        auto *head = new QHBoxLayout;
        head->setSpacing(6);
        head->addWidget(plainTextLabel(row.title, 14, QFont::DemiBold, Palette::inkColor(), this));
        auto *chip = plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "已收")), 11, QFont::Bold,
                                    Palette::statusGreen(), this);
        // HexArgb keeps the 0.12 opacity in the colour's name; the default form leaves alpha out
        // and the chip would turn solid green behind its green text.
        chip->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 10px; padding: 4px 8px;")
                .arg(Palette::withOpacity(Palette::statusGreen(), 0.12).name(QColor::HexArgb)));
        head->addWidget(chip);
        head->addStretch(1);
        texts->addLayout(head);
        texts->addWidget(plainTextLabel(row.detail, 11, QFont::Medium, faintInk(0.46), this));
        // The stretch gives the spare width to the texts, which keeps the amount at the right
        // edge.
        layout->addLayout(texts, 1);
        layout->addWidget(plainTextLabel(AccountProject::yuanAmountText(row.amount), 15,
                                         QFont::Bold, Palette::inkColor(), this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Paints only the backdrop; the labels are child widgets and appear on top of it.
        p.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), 12), faintInk(0.04));
    }
};

} // namespace

// Adds no content yet: m_shown starts out empty, so the first refresh() with a model always
// builds.
ProjectDetailCard::ProjectDetailCard(ProjectDetailModel *model, QWidget *parent)
    : TaskSurfaceCard(cardSpacing, cardInset, std::nullopt, cardRadius, parent)
    , m_model(model)
{ }

void ProjectDetailCard::refresh()
{
    // Compares whole projects, so a refresh with an equal project keeps the existing widgets and
    // costs no rebuild. A model that has gone leaves the last content standing.
    if (!m_model || (m_shown && *m_shown == m_model->project()))
        return;
    m_shown = m_model->project();
    clearContent();
    build();
    // Children made after the card was shown stay hidden until told otherwise.
    QVBoxLayout *layout = contentLayout();
    // Reaches only widgets placed directly in the content layout. Rows therefore need a container
    // widget, as the build() methods here use; widgets in a bare nested layout would stay hidden.
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *widget = layout->itemAt(i)->widget())
            widget->show();
    }
}

void ProjectDetailCard::clearContent()
{
    QVBoxLayout *layout = contentLayout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        // The widget is deleted once control is back in the event loop, so a refresh set off from
        // within one of the card's own children does not destroy it while its handler still runs.
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item->layout();
        delete item;
    }
}

// Lays out chips, name, progress and figures for every project, then up to three more items for a
// self-operated one. It expects an emptied layout and a live model, both of which refresh()
// provides.
void ProjectSummaryCard::build()
{
    setObjectName(QStringLiteral("projectSummaryCard"));
    const AccountProject &project = model()->project();
    const bool self = model()->isSelfOperated();

    auto *chips = new QWidget(this);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(KitMetrics::controlSpacing);
    if (!self && !project.billingType.isEmpty())
        chipRow->addWidget(new BillingTypeCapsule(project.billingType, chips));
    // Pushes the producer to the right edge, also when there is no billing capsule before it.
    chipRow->addStretch(1);
    chipRow->addSpacing(6);
    if (!project.producer.isEmpty())
        chipRow->addWidget(new PersonNameChip(
            project.producer, project.producerAvatarUrl, project.producerAvatarColor,
            project.producerId.value_or(QString()), std::nullopt, chips));
    addContent(chips);

    QFont nameFont = KelvraFonts::system(22, QFont::Bold);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    auto *name = new QLabel(project.name, this);
    name->setObjectName(QStringLiteral("projectSummaryName"));
    // A label guesses the format by default, so a name that contains markup would be rendered
    // instead of shown as typed.
    name->setTextFormat(Qt::PlainText);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::inkColor().name()));
    addContent(name);

    // There are three outcomes: a self-operated project has the block with a bar or the line
    // saying no target is set, another project with a quota has the bare bar, and one with a quota
    // below 1 has nothing here.
    if (self) {
        auto *block = new QWidget(this);
        block->setObjectName(QStringLiteral("projectTargetBlock"));
        auto *blockLayout = new QVBoxLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(6);
        blockLayout->addWidget(plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "当前进度")), 11,
                                              QFont::DemiBold, faintInk(0.46), block));
        // The same test opens ProjectCycleProgress::of, so a bar made in this block shows the
        // publication target and never falls back to the quota.
        if (project.publicationTargetProgress()) {
            auto *bar = new ProjectCycleBar(block);
            bar->setProgress(ProjectCycleProgress::of(project, model()->clock()));
            blockLayout->addWidget(bar);
        } else {
            blockLayout->addWidget(
                plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "未设置发布目标")), 12,
                               QFont::Normal, faintInk(0.46), block));
        }
        addContent(block);
    } else if (project.quotaCount >= 1) {
        auto *bar = new ProjectCycleBar(this);
        bar->setObjectName(QStringLiteral("projectSummaryCycleBar"));
        bar->setProgress(ProjectCycleProgress::of(project, model()->clock()));
        addContent(bar);
    }

    auto *figures = new QWidget(this);
    figures->setObjectName(QStringLiteral("projectFigureRow"));
    auto *figureRow = new QHBoxLayout(figures);
    figureRow->setContentsMargins(0, 0, 0, 0);
    figureRow->setSpacing(KitMetrics::tileSpacing);
    // Each tile has the same stretch, so the tiles share the row's spare width evenly however many
    // figureRow returns.
    for (const ProjectDetailFigures::Tile &tile :
         ProjectDetailFigures::figureRow(project, model()->clock()))
        figureRow->addWidget(new ProjectStatTile(ProjectStatTile::Content::Metric, tile.title,
                                                 tile.value, tile.unit, 0.045, figures),
                             1);
    addContent(figures);

    if (self) {
        auto *last = new ProjectStatTile(
            ProjectStatTile::Content::Compact, kitText(QT_TRANSLATE_NOOP("Kelvra", "距离上条发布")),
            ProjectDetailFigures::lastPublicationValue(project), QString(), 0.04, this);
        last->setObjectName(QStringLiteral("projectLastPublication"));
        addContent(last);
        // Both this tile and the next-task capsule are optional; without a value the item is left
        // out instead of showing a blank.
        if (const std::optional<QString> target = ProjectDetailFigures::targetValue(project)) {
            auto *tile = new ProjectStatTile(ProjectStatTile::Content::Compact,
                                             kitText(QT_TRANSLATE_NOOP("Kelvra", "目标条数")),
                                             *target, QString(), 0.04, this);
            tile->setObjectName(QStringLiteral("projectTarget"));
            addContent(tile);
        }
        if (const std::optional<QString> next = project.nextTaskCaption()) {
            auto *capsule = new SoftTimeCapsule(*next, std::nullopt, false, this);
            capsule->setObjectName(QStringLiteral("projectNextTask"));
            // Goes to the layout directly to pass an alignment: aligned left, the capsule keeps
            // its own width instead of filling the card.
            contentLayout()->addWidget(capsule, 0, Qt::AlignLeft);
        }
    }
}

// Shows the project's facts as tiles in two columns. infoTiles receives the model's field
// permissions as a predicate, so which fields may be shown is decided by the model and not here.
void ProjectInfoCard::build()
{
    setObjectName(QStringLiteral("projectInfoCard"));
    addContent(cardTitle(kitText(QT_TRANSLATE_NOOP("Kelvra", "项目信息")), this));
    auto *grid = new QWidget(this);
    auto *gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(KitMetrics::tileSpacing);
    // refresh() has already checked the model, so it can be dereferenced in this method. The
    // lambda captures the weak pointer and answers that a field is hidden if the model is gone.
    const QPointer<ProjectDetailModel> detail = model();
    const QList<ProjectDetailFigures::Tile> tiles = ProjectDetailFigures::infoTiles(
        detail->project(),
        [detail](PermissionField field) { return detail && detail->showsField(field); },
        detail->clock());
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        auto *tile = new ProjectStatTile(ProjectStatTile::Content::Compact, tiles.at(i).title,
                                         tiles.at(i).value, QString(), 0.04, grid);
        tile->setObjectName(QStringLiteral("projectInfoTile%1").arg(i));
        // Fills row by row: index 4 lands in row 2, column 0, and index 5 beside it in column 1.
        gridLayout->addWidget(tile, int(i / 2), int(i % 2));
    }
    // Equal stretch on both columns keeps them balanced, and with an odd number of tiles the last
    // one stays in the left half.
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 1);
    addContent(grid);
}

// Puts the collection totals above the single receipts. The totals pass through the same kind of
// permission predicate as the info tiles, while the receipt rows come straight from the project.
void ProjectCollectionsCard::build()
{
    setObjectName(QStringLiteral("projectCollectionsCard"));
    setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "回款情况")));
    addContent(cardTitle(kitText(QT_TRANSLATE_NOOP("Kelvra", "回款情况")), this));
    const QPointer<ProjectDetailModel> detail = model();
    auto *tiles = new QWidget(this);
    auto *tileRow = new QHBoxLayout(tiles);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->setSpacing(KitMetrics::tileSpacing);
    int index = 0;
    for (const ProjectDetailFigures::Tile &tile :
         ProjectDetailFigures::collectionTiles(detail->project(), [detail](PermissionField field) {
             return detail && detail->showsField(field);
         })) {
        auto *view = new ProjectStatTile(ProjectStatTile::Content::Large, tile.title, tile.value,
                                         QString(), 0.045, tiles);
        // The number in the name is the tile's position among those returned, so it is not tied to
        // a particular figure.
        view->setObjectName(QStringLiteral("projectCollectionTile%1").arg(index++));
        tileRow->addWidget(view, 1);
    }
    addContent(tiles);
    const QList<CycleReceiptRow> rows = detail->project().receiptRows();
    if (rows.isEmpty()) {
        auto *empty = new EmptyValueMark(none(), emptyListHeight, this);
        empty->setObjectName(QStringLiteral("projectCollectionsEmpty"));
        addContent(empty);
        // The empty mark takes the place of the list, and the tiles above it remain.
        return;
    }
    // Every receipt gets its widget at once and the card grows with them; there is no scroll area
    // as for the videos.
    auto *list = new QWidget(this);
    auto *listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(KitMetrics::tileSpacing);
    // Two entries with one number are both shown.
    for (const CycleReceiptRow &row : rows)
        listLayout->addWidget(new ReceiptRowView(row, list));
    addContent(list);
}

// Creates the whole frame once: title with count, and a stack of the empty mark and the scrolling
// list. It stays without data until refresh() runs.
PublishedVideosCard::PublishedVideosCard(ProjectDetailModel *model, QWidget *parent)
    : TaskSurfaceCard(cardSpacing, cardInset, std::nullopt, cardRadius, parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("projectVideosCard"));
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(cardTitle(kitText(QT_TRANSLATE_NOOP("Kelvra", "已发布视频")), this));
    titleRow->addStretch(1);
    m_count = plainTextLabel(QString(), 12, QFont::DemiBold, faintInk(0.46), this);
    m_count->setObjectName(QStringLiteral("projectVideosCount"));
    titleRow->addWidget(m_count);
    contentLayout()->addLayout(titleRow);

    m_stack = new QStackedWidget(this);
    auto *empty = new EmptyValueMark(none(), emptyListHeight, m_stack);
    empty->setObjectName(QStringLiteral("projectVideosEmpty"));
    // The order of adding matters: refresh() picks page 0 for no videos and page 1 for the list.
    m_stack->addWidget(empty);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("projectVideosScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list follows the width of the viewport, so rows fit the card and the horizontal bar can
    // stay off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The grid gets two callbacks, one that makes a row and one that fills a row for an index.
    // Creation is kept apart from data so that a row can be given another video later.
    m_list = new LazyTileGrid(
        [this](QWidget *parent) {
            auto *row = new PublishedVideoRow(m_model->clock(), parent);
            // The video is read from the row when the signal arrives, not captured here, because
            // setVideo may have given the row a different one since. With the card as context, the
            // connection ends when the card does.
            connect(row, &PublishedVideoRow::giftRequested, this, [this, row](bool gift) {
                if (m_model)
                    m_model->markGift(row->video(), gift);
            });
            return row;
        },
        [this](QWidget *widget, qsizetype index) {
            // refresh() replaces m_videos before the grid learns its new keys, so an index from a
            // longer, older list is ignored instead of reading past the end.
            if (index >= m_videos.size() || !m_model)
                return;
            const PublishedVideo &video = m_videos.at(index);
            // The cast holds because the callback above creates nothing but PublishedVideoRow.
            static_cast<PublishedVideoRow *>(widget)->setVideo(video, m_model->canMarkGift(video));
        });
    m_list->setObjectName(QStringLiteral("projectVideosList"));
    m_list->setShape(
        {1, 0, PublishedVideoRow::rowHeight, KitMetrics::tileSpacing, QMargins(), std::nullopt});
    m_scroll->setWidget(m_list);
    m_list->setScrollArea(m_scroll);
    m_stack->addWidget(m_scroll);
    contentLayout()->addWidget(m_stack);
}

// Has no shortcut for an unchanged project, unlike ProjectDetailCard::refresh, since the right to
// mark gifts comes from the model and can change on its own.
void PublishedVideosCard::refresh()
{
    if (!m_model)
        return;
    // Must be set before setKeys, as the fill callback takes its videos from this member.
    m_videos = m_model->project().videos;
    m_count->setText(ProjectDetailFigures::videoCountText(m_model->project()));
    const bool empty = m_videos.isEmpty();
    m_stack->setCurrentIndex(empty ? 0 : 1);
    const int height
        = empty ? emptyListHeight : ProjectDetailFigures::videoListHeight(m_videos.size());
    // A stack sizes itself for its largest page, so the height is fixed to the page on show: 76
    // without videos, otherwise what videoListHeight gives for their number.
    m_stack->setFixedHeight(height);
    QStringList keys;
    for (const PublishedVideo &video : std::as_const(m_videos))
        keys << video.id;
    m_list->setKeys(keys);
    // Gift marks and rights change without a change of the keys.
    for (QWidget *tile : m_list->tiles()) {
        auto *row = static_cast<PublishedVideoRow *>(tile);
        // Looks the tile up by its video's id, since its place among the tiles need not be its
        // place in the list. A tile whose video has left the project yields -1 and is passed over.
        const qsizetype at = keys.indexOf(row->video().id);
        if (at >= 0)
            row->setVideo(m_videos.at(at), m_model->canMarkGift(m_videos.at(at)));
    }
}
