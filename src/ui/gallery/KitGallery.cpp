/*
 * Builds one scrolling page with samples of the kit's widgets, all inside the constructor.
 * addSection makes a titled block with a vertical layout, galleryRow adds rows to it and
 * galleryText makes labels. Widgets made without a parent get one when a layout or container takes
 * them, so adding them also hands over ownership. The wash lies behind the scroll area in no
 * layout, and resizeEvent keeps it at the window's size.
 */
#include "KitGallery.h"

#include "AvatarPalette.h"
#include "AvatarStack.h"
#include "BillingTypeCapsule.h"
#include "BlockingBusyCover.h"
#include "CapsuleSurface.h"
#include "ChipSurfaceChrome.h"
#include "EmptyValueMark.h"
#include "FlatCapsuleSurface.h"
#include "FormSection.h"
#include "FormTextFieldRow.h"
#include "GalleryLayout.h"
#include "GlassCardSurface.h"
#include "GlassCircleIcon.h"
#include "HoverCardSurface.h"
#include "InkNameCapsule.h"
#include "KelvraAvatar.h"
#include "KelvraFonts.h"
#include "KelvraTextRole.h"
#include "KitEnvironment.h"
#include "MacCompactActionButton.h"
#include "MacFormActionButton.h"
#include "MacFormSheet.h"
#include "MenuFieldLabel.h"
#include "OverlayChromeHeader.h"
#include "PageWash.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PressScaleButton.h"
#include "QuietBusyMark.h"
#include "SecondaryCapsuleButton.h"
#include "SheetCircleButton.h"
#include "SoftTimeCapsule.h"
#include "StageProgressView.h"
#include "SyncStatusMark.h"
#include "TaskBoardCardSurface.h"
#include "TaskStatusCapsule.h"
#include "TaskSurfaceCard.h"
#include "TaskTileChrome.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Paints a 64 × 64 gradient and returns it as a base64 data URL, so the picture avatar needs no
// file or download.
QString inlineAvatar()
{
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 64, 64);
    g.setColorAt(0, QColor(255, 170, 120));
    g.setColorAt(1, QColor(120, 90, 220));
    p.fillRect(image.rect(), g);
    // The painter has to let go of the image before it is encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // save writes through the buffer into bytes, which needs the buffer open for writing.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 45);
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64());
}

} // namespace

KitGallery::KitGallery(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Kelvra kit gallery"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // A child of the window that is not added to the outer layout, so it can lie under the scroll
    // area instead of taking space beside it.
    auto *wash = new PageWash(PageWashKind::Home, this);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("galleryScroll"));
    // Lets the page follow the viewport's width instead of keeping its own size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A filled viewport would hide the wash behind it.
    scroll->viewport()->setAutoFillBackground(false);
    auto *page = new QWidget;
    m_page = page;
    // addSection appends to this layout, so it has to exist before the first section is made.
    m_sections = new QVBoxLayout(page);
    m_sections->setContentsMargins(48, 36, 48, 48);
    m_sections->setSpacing(28);
    // QScrollArea needs the page's layout in place before it takes the page, or the page stays
    // invisible. It owns the page from here on.
    scroll->setWidget(page);
    // Taking the page turned its fill on; the wash shows through.
    page->setAutoFillBackground(false);
    outer->addWidget(scroll);
    // Puts the wash below its sibling, the scroll area, so it neither covers the page nor takes
    // its clicks.
    wash->lower();
    wash->setObjectName(QStringLiteral("galleryWash"));
    m_wash = wash;

    m_sections->addWidget(
        galleryText(QStringLiteral("界面组件"), 28, QFont::DemiBold, Palette::inkColor()));

    // Palette
    {
        // Each section sits in a block of its own, so body and r can be declared anew.
        QWidget *body = addSection(QStringLiteral("调色板"));
        auto *r = galleryRow(body, 14, Qt::AlignVCenter);
        const QList<std::pair<QString, QColor>> swatches = {
            {"ink", Palette::inkColor()},
            {"inkFill", Palette::inkFillColor()},
            {"surface", Palette::surfaceWhite()},
            {"rim", Palette::rimWhite()},
            {"muted", Palette::mutedInkColor()},
            {"panel", Palette::panelColor()},
            {"selection", Palette::selectionTint()},
            {"today", Palette::todayColor()},
            {"danger", Palette::dangerRed()},
            {"green", Palette::statusGreen()},
            {"red", Palette::statusRed()},
            {"gray", Palette::statusGray()},
            {"pending", Palette::pendingGrey()},
        };
        for (const auto &[name, color] : swatches) {
            auto *dot = new QLabel;
            // A radius of 17, half the side of 34, turns the square into a circle.
            dot->setFixedSize(34, 34);
            // name() gives the colour as #rrggbb, a form that style sheets read. The thin border
            // gives light colours a visible edge.
            dot->setStyleSheet(QStringLiteral("background:%1;border-radius:17px;border:1px solid "
                                              "rgba(20,23,28,26);")
                                   .arg(color.name()));
            dot->setToolTip(name);
            r->addWidget(dot);
        }
    }

    // Surfaces
    {
        QWidget *body = addSection(QStringLiteral("表面"));
        auto *r = galleryRow(body, 14, Qt::AlignVCenter);
        auto *capsule = new CapsuleSurface;
        // Passing the surface to the layout's constructor installs the layout on it; the margins
        // then keep the label off the capsule's edge.
        auto *cl = new QHBoxLayout(capsule);
        cl->setContentsMargins(16, 9, 16, 9);
        cl->addWidget(galleryText(QStringLiteral("搜索任务或项目"), 14, QFont::Medium,
                           Palette::withOpacity(Palette::inkColor(), 0.42)));
        r->addWidget(capsule);
        auto *flat = new FlatCapsuleSurface;
        auto *fl = new QHBoxLayout(flat);
        fl->setContentsMargins(16, 9, 16, 9);
        fl->addWidget(galleryText(QStringLiteral("运营中"), 13, QFont::Medium, Palette::inkColor()));
        r->addWidget(flat);
        // A second row of the same section, which the body's vertical layout places under the
        // first.
        auto *r2 = galleryRow(body, 14, Qt::AlignVCenter);
        // Fills any card that derives from HoverCardSurface, TaskTileChrome and
        // TaskBoardCardSurface among them, and returns it so that the call can stand inside
        // addWidget.
        auto makeCard = [](HoverCardSurface *card, const QString &title, const QString &sub) {
            // Less the margins, 220 × 120 leaves 180 × 84 for the two labels.
            card->setFixedSize(220, 120);
            auto *l = new QVBoxLayout(card);
            l->setContentsMargins(20, 18, 20, 18);
            l->addWidget(galleryText(title, 17, QFont::DemiBold, Palette::inkColor()));
            l->addWidget(galleryText(sub, 13, QFont::Medium, Palette::mutedInkColor()));
            // Takes up the spare height, so the labels stay together at the top.
            l->addStretch();
            return card;
        };
        // This card and the next differ in the second constructor argument, which shows the
        // surface plain and highlighted.
        r2->addWidget(makeCard(new HoverCardSurface(28, false), QStringLiteral("悬停卡片"),
                               QStringLiteral("未高亮")));
        r2->addWidget(makeCard(new HoverCardSurface(28, true), QStringLiteral("悬停卡片"),
                               QStringLiteral("高亮")));
        r2->addWidget(makeCard(new TaskTileChrome(true), QStringLiteral("TaskTileChrome"),
                               QStringLiteral("lifted")));
        r2->addWidget(makeCard(new TaskBoardCardSurface, QStringLiteral("TaskBoardCard"),
                               QStringLiteral("任务看板")));
        // Built by hand with the size and margins that makeCard uses, so it lines up with the
        // cards beside it.
        auto *glass = new GlassCardSurface;
        glass->setFixedSize(220, 120);
        auto *gl = new QVBoxLayout(glass);
        gl->setContentsMargins(20, 18, 20, 18);
        gl->addWidget(galleryText(QStringLiteral("玻璃卡片"), 17, QFont::DemiBold, Palette::inkColor()));
        gl->addStretch();
        r2->addWidget(glass);
    }

    // Avatars
    {
        QWidget *body = addSection(QStringLiteral("头像"));
        auto *r = galleryRow(body, 14, Qt::AlignVCenter);
        // The stack below takes its people from the first four names, so the list must not get
        // shorter than that.
        const QStringList names
            = {"王小明", "李娜", "张伟", "陈静", "刘洋", "赵敏", "周杰", "吴芳"};
        // These avatars get no picture, just an initial and a colour looked up by name; the one
        // after the loop gets the picture from inlineAvatar.
        for (const QString &name : names)
            r->addWidget(new KelvraAvatar(std::nullopt, KelvraAvatar::initialOf(name), 36,
                                          AvatarPalette::avatarPaletteColor(name, QString())));
        r->addWidget(new KelvraAvatar(inlineAvatar(), QStringLiteral("图"), 36, Qt::gray));
        QList<ProjectPerson> people;
        for (int i = 0; i < 4; ++i)
            people.append({names.at(i), std::nullopt, QString::number(i), QString()});
        // Adds 20 points to the row's own spacing, setting the stacks apart from the single
        // avatars.
        r->addSpacing(20);
        r->addWidget(new AvatarStack(people, {}));
        // The first stack is given people and no colours, this one three colours and no people.
        r->addWidget(new AvatarStack(
            {}, {Palette::statusGreen(), Palette::todayColor(), Palette::selectionTint()}));
    }

    // Chips
    {
        QWidget *body = addSection(QStringLiteral("标签与胶囊"));
        auto *r = galleryRow(body, 14, Qt::AlignVCenter);
        r->addWidget(new InkNameCapsule(QStringLiteral("星河文旅")));
        r->addWidget(new BillingTypeCapsule(QStringLiteral("按月")));
        // The two time capsules pass false and true as their last argument, so both forms can be
        // compared.
        r->addWidget(
            new SoftTimeCapsule(QStringLiteral("12月18日 18:00"), QStringLiteral("截止"), false));
        r->addWidget(new SoftTimeCapsule(QStringLiteral("12月18日"), QStringLiteral("拍摄"), true));
        r->addWidget(new PersonNameChip(QStringLiteral("王小明"), std::nullopt,
                                        QStringLiteral("teal"), QStringLiteral("u1")));
        r->addWidget(new TaskStatusCapsule(QStringLiteral("进行中"), Palette::statusGreen(), true));
        r->addWidget(
            new TaskStatusCapsule(QStringLiteral("已逾期"), Palette::statusRed(), true, 24));
        auto *dark = new QWidget;
        // A plain widget paints no background by itself; with this on, it fills itself with the
        // palette's Window colour set below.
        dark->setAutoFillBackground(true);
        QPalette dp = dark->palette();
        dp.setColor(QPalette::Window, Palette::inkFillColor());
        dark->setPalette(dp);
        // The surface is set on the panel, before the chips are added to it, and not on the chips
        // themselves.
        KitEnvironment::setChipSurface(dark, ChipSurface::Dark);
        auto *dl = new QHBoxLayout(dark);
        dl->setContentsMargins(14, 10, 14, 10);
        dl->setSpacing(10);
        // Three chip kinds from the row above appear again here, this time on the dark fill.
        dl->addWidget(new BillingTypeCapsule(QStringLiteral("按条")));
        dl->addWidget(new SoftTimeCapsule(QStringLiteral("今天 18:00")));
        dl->addWidget(new TaskStatusCapsule(QStringLiteral("审核中"), Palette::statusGray(), true));
        auto *r2 = galleryRow(body, 14, Qt::AlignVCenter);
        r2->addWidget(dark);
        // The icon goes to the button as its content and is not added to the row itself.
        r2->addWidget(new PressScaleButton(PressScaleButton::Style::TaskButtonStyle,
                                           new GlassCircleIcon(QStringLiteral("bell"))));
        r2->addWidget(new PressScaleButton(PressScaleButton::Style::TaskButtonStyle,
                                           new GlassCircleIcon(QStringLiteral("magnifyingglass"))));
    }

    // Marks
    {
        QWidget *body = addSection(QStringLiteral("状态标记"));
        auto *r = galleryRow(body, 14, Qt::AlignVCenter);
        r->addWidget(new QuietBusyMark(true));
        auto *sync = new SyncStatusMark;
        // The state is set by hand, since nothing in the gallery syncs.
        sync->setFailed(true);
        r->addWidget(sync);
        auto *empty = new EmptyValueMark(QStringLiteral("暂无任务"), 60);
        empty->setFixedWidth(200);
        r->addWidget(empty);
        auto *covered = new TaskSurfaceCard(8, 12, 16, 20);
        covered->setFixedSize(240, 90);
        covered->addContent(
            galleryText(QStringLiteral("保存中的内容"), 15, QFont::Normal, Palette::inkColor()));
        // The cover is made for the card and joins no layout here; the card is what goes into the
        // row.
        auto *cover = new BlockingBusyCover(QStringLiteral("正在保存"), covered);
        // Turned on right away, so the sample shows the busy state over the text added before.
        cover->setCoverVisible(true);
        r->addWidget(covered);
    }

    // Sheet chrome
    {
        QWidget *body = addSection(QStringLiteral("面板"));
        auto *r = galleryRow(body, 14, Qt::AlignVCenter);
        auto *panel = new TaskSurfaceCard(12, 0, std::nullopt, 28);
        panel->setFixedWidth(620);
        panel->addContent(
            new OverlayChromeHeader(QStringLiteral("新建任务"), QStringLiteral("关闭新建任务")));
        auto *progress = new StageProgressView({QStringLiteral("选题"), QStringLiteral("脚本"),
                                                QStringLiteral("拍摄"), QStringLiteral("剪辑"),
                                                QStringLiteral("审核"), QStringLiteral("发布")},
                                               2);
        // This wrapper carries the margins for the progress view and the button; the header added
        // above is outside it.
        auto *pw = new QWidget;
        auto *pl = new QVBoxLayout(pw);
        // Of the panel's 620 points, the side margins leave at most 540 for the stages.
        pl->setContentsMargins(40, 0, 40, 24);
        pl->addWidget(progress);
        auto *secondary = new SecondaryCapsuleButton(QStringLiteral("添加子任务"));
        pl->addWidget(secondary);
        panel->addContent(pw);
        r->addWidget(panel);
    }

    // Forms
    {
        QWidget *body = addSection(QStringLiteral("表单"));
        auto *r = galleryRow(body, 14, Qt::AlignVCenter);
        // FormSection takes a single content widget, so the rows are gathered in one.
        auto *rows = new QWidget;
        auto *rl = new QVBoxLayout(rows);
        rl->setContentsMargins(0, 0, 0, 0);
        // No gap is added between rows; the menu row, for one, brings 14 points of its own above
        // and below.
        rl->setSpacing(0);
        auto *amount = new FormTextFieldRow(QStringLiteral("金额"), QStringLiteral("0.00"));
        // This field gets a value and the next one none, so a filled and an empty row can be seen
        // together.
        amount->setText(QStringLiteral("1280.00"));
        rl->addWidget(amount);
        rl->addWidget(new FormTextFieldRow(QStringLiteral("付款方"), QStringLiteral("填写付款方")));
        auto *menuRow = new QWidget;
        auto *ml = new QHBoxLayout(menuRow);
        ml->setContentsMargins(0, 14, 0, 14);
        ml->addWidget(galleryText(QStringLiteral("分类"), 13, QFont::Medium,
                           Palette::withOpacity(Palette::inkColor(), 0.46)));
        // Pushes the caption to the left end and the menu field to the right.
        ml->addStretch();
        ml->addWidget(
            new MenuFieldLabel(QStringLiteral("场地费"), KelvraTextRole::Caption, true, false));
        rl->addWidget(menuRow);
        auto *section = new FormSection(QStringLiteral("收支信息"), rows);
        section->setFixedWidth(380);
        // Top alignment keeps the section at its own height instead of stretching it to the height
        // of the row.
        r->addWidget(section, 0, Qt::AlignTop);

        auto *sheetCard = new TaskSurfaceCard(0, 0, std::nullopt, 28);
        sheetCard->setFixedWidth(420);
        auto *buttons = new QWidget;
        auto *bl = new QVBoxLayout(buttons);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(10);
        // The buttons show three of the four combinations of their two flags; false followed by
        // true does not appear.
        bl->addWidget(new MacFormActionButton(QStringLiteral("提交"), true, false));
        bl->addWidget(new MacFormActionButton(QStringLiteral("注销账号"), true, true));
        bl->addWidget(new MacFormActionButton(QStringLiteral("稍后再说"), false, false));
        // The stretch at the end of this nested row keeps both compact buttons at their own width
        // on the left.
        auto *compact = new QHBoxLayout;
        compact->addWidget(new MacCompactActionButton(QStringLiteral("复制链接")));
        compact->addWidget(new MacCompactActionButton(QStringLiteral("查看")));
        compact->addStretch();
        bl->addLayout(compact);
        auto *sheet = new MacFormSheet(QStringLiteral("问题反馈"), buttons);
        sheetCard->addContent(sheet);
        r->addWidget(sheetCard, 0, Qt::AlignTop);
    }
    // Takes the height left over in a window taller than the page, so the sections do not spread
    // apart.
    m_sections->addStretch(1);
}

void KitGallery::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout sizes the wash, so it is done here. Qt also delivers a resize event before a
    // widget is first shown, which gives the wash its first size.
    m_wash->setGeometry(rect());
}

int KitGallery::fullHeight() const
{
    // Asks the page and not the scroll area, so parts scrolled out of view count as well.
    return m_page->sizeHint().height();
}

// Appends a titled block to the page and returns its widget for the caller to fill. The page owns
// the block, so the caller must not delete it. galleryRow casts the block's layout to QVBoxLayout,
// so that kind has to stay.
QWidget *KitGallery::addSection(const QString &title)
{
    auto *section = new QWidget;
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(
        galleryText(title, 13, QFont::DemiBold, Palette::withOpacity(Palette::inkColor(), 0.46)));
    m_sections->addWidget(section);
    return section;
}
