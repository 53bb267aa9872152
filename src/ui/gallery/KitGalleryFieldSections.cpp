/*
 * Fills a gallery with four sections of samples: text fields, switches with segmented controls, a
 * page title with glass effects, and overlay pieces. addTo asks the gallery for one body per
 * section and fills it, mostly with rows from galleryRow, while the helpers before it build the
 * search glyph, the control bands and the label rows. Samples get their state as they are made,
 * and nothing here keeps a pointer to them afterwards: the layouts hand them to parent widgets,
 * which delete them. A menu and a message box, normally windows of their own, are turned into
 * plain widgets so that they can sit in the page.
 */
#include "KitGalleryFieldSections.h"

#include "CapsuleSurface.h"
#include "DetailRowLabel.h"
#include "GalleryLayout.h"
#include "KelvraFonts.h"
#include "KelvraLineField.h"
#include "KelvraOverlayStack.h"
#include "KitEnvironment.h"
#include "KitGallery.h"
#include "LiquidGlassAssetIcon.h"
#include "LiquidGlassFill.h"
#include "MacActiveGlass.h"
#include "MacFieldInk.h"
#include "MacHomeSearchField.h"
#include "MacPageTitle.h"
#include "MacScrollableRemarkField.h"
#include "MacSegmentedControl.h"
#include "MacSwitch.h"
#include "OverlayChromeHeader.h"
#include "OverlayPanelSurface.h"
#include "Palette.h"
#include "PendingItemConfirmation.h"
#include "RecordContextMenu.h"
#include "Symbols.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The magnifier drawn beside a search field.
class MagnifierGlyph : public QWidget
{
public:
    // A bare QWidget has no size hint, so without a fixed size the search row's layout could
    // squeeze the glyph to nothing.
    MagnifierGlyph() { setFixedSize(16, 16); }

protected:
    // Draws into the widget's own rect, so the symbol follows the size set in the constructor. The
    // ink colour is read again at each repaint.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        Symbols::paint(p, QStringLiteral("magnifyingglass"), QRectF(rect()),
                       Palette::withOpacity(Palette::inkColor(), 0.58), 1.25);
    }
};

// The switches and segmented controls of one surface: on and off, chosen first and last, and
// disabled.
QWidget *toggleBand(bool dark)
{
    auto *band = new QWidget;
    // A plain QWidget paints no background unless this is on. The colour then comes from the
    // Window role of the palette, which is copied, changed and set back because palette() gives
    // read-only access.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, dark ? Palette::inkFillColor() : Palette::panelColor());
    band->setPalette(palette);
    // The mark goes on the band, the parent of the controls, and not on the controls one by one.
    // The light band is left unmarked and so relies on the default surface.
    if (dark)
        KitEnvironment::setChipSurface(band, ChipSurface::Dark);
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(14);
    const QStringList people {QStringLiteral("同一人"), QStringLiteral("不同人")};
    const QStringList times {QStringLiteral("同一时间"), QStringLiteral("逐条设置"),
                             QStringLiteral("不同时间")};
    row->addWidget(new MacSegmentedControl(people));
    auto *chosenLast = new MacSegmentedControl(times);
    // Indexes start at 0, so 2 is the last of the three times, and the 1 given to the disabled
    // control below is the last of its two choices.
    chosenLast->setCurrentIndex(2);
    row->addWidget(chosenLast);
    auto *disabledChoice = new MacSegmentedControl(people);
    disabledChoice->setCurrentIndex(1);
    disabledChoice->setEnabled(false);
    row->addWidget(disabledChoice);
    row->addSpacing(10);
    auto *on = new MacSwitch;
    on->setChecked(true);
    row->addWidget(on);
    row->addWidget(new MacSwitch);
    auto *labelled = new MacSwitch(QStringLiteral("收入"), MacSwitch::Size::Small);
    labelled->setChecked(true);
    row->addWidget(labelled);
    auto *disabledSwitch = new MacSwitch;
    disabledSwitch->setChecked(true);
    disabledSwitch->setEnabled(false);
    row->addWidget(disabledSwitch);
    // Takes up the leftover width, so the controls stay packed at the left however wide the band
    // gets.
    row->addStretch(1);
    return band;
}

// Builds one detail row: the label at the left, the value in the rest of the width. Both are
// aligned to the top, so the label stays level with the first line when the value wraps. The row
// has no parent until the caller adds it to a layout.
QWidget *labelValueRow(const QString &label, const QString &value)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(0);
    layout->addWidget(new DetailRowLabel(label), 0, Qt::AlignTop);
    auto *valueLabel = new QLabel(value);
    // QLabel would otherwise guess the format, and a value that looks like markup would be
    // rendered as rich text instead of shown as written.
    valueLabel->setTextFormat(Qt::PlainText);
    valueLabel->setWordWrap(true);
    valueLabel->setFont(DetailRowLabel::detailValueFont());
    QPalette p = valueLabel->palette();
    p.setColor(QPalette::WindowText, Palette::inkColor());
    valueLabel->setPalette(p);
    // The stretch of 1 against the label's 0 gives the value the spare width, which is also the
    // width it wraps at.
    layout->addWidget(valueLabel, 1, Qt::AlignTop);
    return row;
}

} // namespace

// Sections appear in the order of the blocks below. Each block is a scope of its own, so names
// such as body and r can be used again without one section reaching into another. A second call on
// the same gallery would add the sections again.
void KitGalleryFieldSections::addTo(KitGallery &gallery)
{
    // Fields
    {
        QWidget *body = gallery.addSection(QStringLiteral("输入框"));
        auto *r = galleryRow(body);

        auto *search = new CapsuleSurface;
        search->setFixedWidth(280);
        auto *sl = new QHBoxLayout(search);
        sl->setContentsMargins(14, 8, 16, 8);
        sl->setSpacing(8);
        sl->addWidget(new MagnifierGlyph);
        sl->addWidget(new QLineEdit);
        sl->addWidget(
            new MacFieldInk(Palette::inkColor(), Palette::withOpacity(Palette::inkColor(), 0.42)));
        r->addWidget(search, 0, Qt::AlignTop);

        // Unlike the search capsule above, which is put together from separate parts, this one
        // holds a single ready-made field, so the layout supplies just the margins.
        auto *home = new CapsuleSurface;
        home->setFixedWidth(280);
        auto *hl = new QHBoxLayout(home);
        hl->setContentsMargins(16, 8, 16, 8);
        hl->addWidget(new MacHomeSearchField(QStringLiteral("剪辑"), QStringLiteral("搜索")));
        r->addWidget(home, 0, Qt::AlignTop);

        auto *lineCard = new CapsuleSurface;
        lineCard->setFixedWidth(260);
        auto *ll = new QHBoxLayout(lineCard);
        // No margin above or below, so the card's height comes from the line field itself, while
        // the two capsules before it add 8 at the top and bottom.
        ll->setContentsMargins(16, 0, 16, 0);
        ll->addWidget(new KelvraLineField(QStringLiteral("子任务标题"), QStringLiteral("子任务")));
        r->addWidget(lineCard, 0, Qt::AlignTop);

        auto *r2 = galleryRow(body);
        auto *remarkCard = new OverlayPanelSurface;
        // A fixed size gives the remark field a known space: 420 - 2 * 16 = 388 wide and 130 - 2 *
        // 12 = 106 high inside the margins. The card beside it has the same height and 300 - 32 =
        // 268 of width.
        remarkCard->setFixedSize(420, 130);
        auto *rl = new QVBoxLayout(remarkCard);
        rl->setContentsMargins(16, 12, 16, 12);
        rl->addWidget(
            new MacScrollableRemarkField(QStringLiteral("周三下午在滨江外景地拍摄，备好两套服装。\n"
                                                        "剪辑版本先给客户看粗剪，周五前定稿。")));
        r2->addWidget(remarkCard);
        auto *readOnly = new OverlayPanelSurface;
        readOnly->setFixedSize(300, 130);
        auto *ro = new QVBoxLayout(readOnly);
        ro->setContentsMargins(16, 12, 16, 12);
        // The false makes this field read-only, as its own text says; the field before it leaves
        // the argument out and takes the default.
        ro->addWidget(new MacScrollableRemarkField(
            QStringLiteral("只读备注：可以选中复制，不能修改。"), false));
        r2->addWidget(readOnly);
    }

    // Switches and segmented controls
    {
        QWidget *body = gallery.addSection(QStringLiteral("开关与分段"));
        // The body's layout has to be a QVBoxLayout: the cast gives null for another layout class,
        // and the result is used without a check. The page title section below relies on the same
        // rule.
        auto *column = qobject_cast<QVBoxLayout *>(body->layout());
        column->addWidget(toggleBand(false));
        column->addWidget(toggleBand(true));
    }

    // Page title and glass
    {
        QWidget *body = gallery.addSection(QStringLiteral("页面标题与玻璃图标"));
        auto *band = new QWidget;
        band->setFixedWidth(620);
        auto *bl = new QVBoxLayout(band);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->addWidget(new MacPageTitle(QStringLiteral("任务")));
        // A hairline made from an empty widget, one pixel high and filled through its palette with
        // the ink colour at 10 per cent. Without the automatic fill it would take up its pixel but
        // show nothing.
        auto *hair = new QWidget;
        hair->setFixedHeight(1);
        hair->setAutoFillBackground(true);
        QPalette hp = hair->palette();
        hp.setColor(QPalette::Window, Palette::withOpacity(Palette::inkColor(), 0.1));
        hair->setPalette(hp);
        bl->addWidget(hair);
        qobject_cast<QVBoxLayout *>(body->layout())->addWidget(band);

        auto *r = galleryRow(body, 18);
        auto *fill = new LiquidGlassFill;
        fill->setFixedSize(120, 56);
        // Puts a coloured ground behind the glass. The margins leave at least 12 pixels of it on
        // each side, so the host needs 120 + 24 = 144 by 56 + 24 = 80.
        auto *fillHost = new QWidget;
        fillHost->setAutoFillBackground(true);
        QPalette fp = fillHost->palette();
        fp.setColor(QPalette::Window, QColor(196, 210, 226));
        fillHost->setPalette(fp);
        auto *fhl = new QHBoxLayout(fillHost);
        fhl->setContentsMargins(12, 12, 12, 12);
        fhl->addWidget(fill);
        r->addWidget(fillHost);
        const QStringList assets
            = {QStringLiteral("gallery-folder"), QStringLiteral("gallery-bell"),
               QStringLiteral("gallery-chart")};
        // One captioned group per tone, with the same three assets in each, so that the tones can
        // be compared icon by icon: nine icons in all.
        for (const LiquidGlassIconTone tone :
             {LiquidGlassIconTone::Muted, LiquidGlassIconTone::Solid,
              LiquidGlassIconTone::Gradient}) {
            auto *group = new QWidget;
            auto *gl = new QVBoxLayout(group);
            gl->setContentsMargins(0, 0, 0, 0);
            gl->setSpacing(6);
            auto *icons = new QHBoxLayout;
            icons->setSpacing(10);
            for (const QString &asset : assets)
                icons->addWidget(new LiquidGlassAssetIcon(asset, 36, tone));
            // The icons were added while their layout belonged to no widget. This call makes group
            // their parent, and with that their owner.
            gl->addLayout(icons);
            // Gradient is the fallback here, so a tone added to the loop also needs a branch of
            // its own or it will be captioned "gradient".
            const QString caption = tone == LiquidGlassIconTone::Muted ? QStringLiteral("muted")
                : tone == LiquidGlassIconTone::Solid                   ? QStringLiteral("solid")
                                                                       : QStringLiteral("gradient");
            gl->addWidget(galleryText(caption, 11, QFont::Medium, Palette::mutedInkColor()));
            r->addWidget(group);
        }
        for (const MacActiveGlass::Kind kind :
             {MacActiveGlass::Kind::Light, MacActiveGlass::Kind::Dark,
              MacActiveGlass::Kind::Veil}) {
            auto *glass = new MacActiveGlass(kind);
            glass->setFixedSize(64, 56);
            r->addWidget(glass);
        }
    }

    // Overlay panel, detail rows and the record menu
    {
        QWidget *body = gallery.addSection(QStringLiteral("浮层面板与详情行"));
        auto *r = galleryRow(body, 24);

        auto *panel = new OverlayPanelSurface;
        panel->setFixedSize(420, 230);
        auto *pl = new QVBoxLayout(panel);
        // The panel leaves just the bottom margin, which gives the stack 230 - 16 = 214 of height.
        // The header can span the full width, while the rows below it bring their own 24 at either
        // side and keep 420 - 48 = 372.
        pl->setContentsMargins(0, 0, 0, 16);
        auto *content = new QWidget;
        auto *cl = new QVBoxLayout(content);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->addWidget(
            new OverlayChromeHeader(QStringLiteral("任务详情"), QStringLiteral("关闭任务详情")));
        auto *rows = new QWidget;
        auto *rowsLayout = new QVBoxLayout(rows);
        rowsLayout->setContentsMargins(24, 0, 24, 0);
        rowsLayout->setSpacing(2);
        rowsLayout->addWidget(labelValueRow(QStringLiteral("文案"), QStringLiteral("王小明")));
        rowsLayout->addWidget(
            labelValueRow(QStringLiteral("拍摄地点"), QStringLiteral("滨江外景地，北门集合")));
        rowsLayout->addWidget(labelValueRow(QStringLiteral("一个超过两行会被截断的很长的标签"),
                                            QStringLiteral("标签最多两行")));
        cl->addWidget(rows);
        // Takes the spare height below the rows, so they stay close under the header instead of
        // spreading out.
        cl->addStretch();
        pl->addWidget(new KelvraOverlayStack(content));
        r->addWidget(panel);

        // The record menu, shown in place for the still picture.
        auto *menu = new RecordContextMenu;
        // A QMenu is a popup window by default; as a plain widget it can lie in the column under
        // its caption.
        menu->setWindowFlags(Qt::Widget);
        // The callbacks are empty, so choosing an entry of the sample runs no action.
        menu->addActions(RecordContextMenu::recordContextMenuItems(
            menu, [] {}, QStringLiteral("打开"), true, [] {}, QStringLiteral("删除"), true, [] {}));
        // Has to come after the actions are added, since a menu works out its size hint from them.
        // The fixed size then keeps the column from stretching it.
        menu->setFixedSize(menu->sizeHint());
        auto *menuColumn = new QVBoxLayout;
        menuColumn->addWidget(galleryText(QStringLiteral("右键菜单"), 11, QFont::Medium,
                                               Palette::mutedInkColor()));
        menuColumn->addWidget(menu);
        menuColumn->addStretch();
        r->addLayout(menuColumn);

        // The pending-item confirmation's dialog, shown in place.
        auto *box = new QMessageBox;
        box->setWindowFlags(Qt::Widget);
        box->setTextFormat(Qt::PlainText);
        box->setText(QStringLiteral("删除这个客户？"));
        box->setInformativeText(PendingItemConfirmation::confirmationMessage(
            QStringLiteral("删除后可在「归档 → 已删除」恢复。")));
        // Message and buttons both come from PendingItemConfirmation, so the sample follows
        // changes made there instead of keeping a copy of its own.
        PendingItemConfirmation::addConfirmationButtons(box, QStringLiteral("删除"), true);
        auto *boxColumn = new QVBoxLayout;
        boxColumn->addWidget(galleryText(QStringLiteral("确认对话框"), 11, QFont::Medium,
                                              Palette::mutedInkColor()));
        boxColumn->addWidget(box);
        boxColumn->addStretch();
        r->addLayout(boxColumn);
    }
}
