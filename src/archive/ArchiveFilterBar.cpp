/*
 * Builds the archive's filter bar and keeps it in step with the page model. Input from the user
 * only calls setters on the model, and render() reads the model back into the search field, the
 * buttons, the phase chips and an open popover. Nothing here subscribes to the model, so render()
 * has to be called after a change for it to show. The list of chip names is kept to tell when the
 * chips must be rebuilt rather than updated.
 */
#include "ArchiveFilterBar.h"

#include "ArchiveCapsuleButton.h"
#include "ArchiveDateSpan.h"
#include "ArchiveRangeCalendar.h"
#include "CapsuleSurface.h"
#include "KelvraAnchoredPopover.h"
#include "KelvraChoiceMenu.h"
#include "KelvraFonts.h"
#include "KitAccessibility.h"
#include "KitLocale.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacFieldInk.h"
#include "Palette.h"
#include "PlainSymbolButton.h"
#include "Symbols.h"
#include "TrashPageModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int fieldHeight = 36;
constexpr int projectWidth = 148;
constexpr int lineSpacing = 10;
constexpr int filterTop = 16;
constexpr int phaseHeight = 34;
constexpr int phaseMargin = 12;

} // namespace

ArchiveFilterBar::ArchiveFilterBar(TrashPageModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("archiveFilters"));
    // Maximum lets the bar shrink but not grow past its hint, so spare height goes to its
    // neighbours in the layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(KitMetrics::paneInset, filterTop, KitMetrics::paneInset, 0);
    column->setSpacing(lineSpacing);

    auto *line = new QHBoxLayout;
    line->setSpacing(KitMetrics::controlSpacing);
    m_searchCapsule = new CapsuleSurface(this);
    m_searchCapsule->setFixedHeight(fieldHeight);
    auto *field = new QHBoxLayout(m_searchCapsule);
    field->setContentsMargins(12, 0, 12, 0);
    field->setSpacing(KitMetrics::controlSpacing);
    auto *glass = new QLabel(m_searchCapsule);
    glass->setPixmap(Symbols::pixmap(QStringLiteral("magnifyingglass"), 13,
                                     Palette::mutedInkColor(), devicePixelRatioF(), 1.25));
    field->addWidget(glass);
    m_search = new QLineEdit(m_searchCapsule);
    m_search->setObjectName(QStringLiteral("archiveSearchField"));
    m_search->setPlaceholderText(kitText(QT_TRANSLATE_NOOP("Kelvra", "搜索任务、姓名或项目")));
    m_search->setAccessibleName(m_search->placeholderText());
    m_search->setFrame(false);
    m_search->setFont(KelvraFonts::system(13, QFont::Medium));
    m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
    // textEdited reports the user's typing but not setText(), so render() can write the query back
    // without calling the model again.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_model)
            m_model->setNameQuery(text);
    });
    field->addWidget(m_search, 1);
    field->addWidget(new MacFieldInk(Palette::inkColor(), Palette::mutedInkColor(), m_search));
    m_clear = new PlainSymbolButton(QStringLiteral("xmark.circle.fill"), 13, QSize(20, 20),
                                    m_searchCapsule);
    m_clear->setObjectName(QStringLiteral("archiveClearSearch"));
    m_clear->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "清除搜索")));
    m_clear->setSymbolColor(Palette::mutedInkColor());
    // Only the model's query is emptied here. The field follows at the next render(), which also
    // hides this button.
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        if (m_model)
            m_model->setNameQuery(QString());
    });
    field->addWidget(m_clear);
    line->addWidget(m_searchCapsule, 1);

    m_project = new ArchiveCapsuleButton(ArchiveCapsuleButton::Style::Menu, this);
    m_project->setObjectName(QStringLiteral("archiveProjectFilter"));
    m_project->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "项目筛选")));
    // The width is fixed, so a longer project name is cut with an ellipsis. The date button is
    // instead resized to its title in render().
    m_project->setFixedSize(projectWidth, fieldHeight);
    connect(m_project, &QAbstractButton::clicked, this, &ArchiveFilterBar::openProjectMenu);
    line->addWidget(m_project);

    m_date = new ArchiveCapsuleButton(ArchiveCapsuleButton::Style::Menu, this);
    m_date->setObjectName(QStringLiteral("archiveDateFilter"));
    KitAccessibility::setValue(m_date, QString());
    m_date->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "日期筛选")));
    m_date->setAccessibleDescription(kitText(
        QT_TRANSLATE_NOOP("Kelvra", "点一天看当天，再点另一天连选区间，再点这一天回到全部日期")));
    connect(m_date, &QAbstractButton::clicked, this, &ArchiveFilterBar::openDateMenu);
    line->addWidget(m_date);
    line->addStretch(0);
    column->addLayout(line);

    m_phaseArea = new QScrollArea(this);
    m_phaseArea->setObjectName(QStringLiteral("archivePhases"));
    m_phaseArea->setFrameShape(QFrame::NoFrame);
    m_phaseArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_phaseArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_phaseArea->setWidgetResizable(true);
    // The chips' 34 pixels and 12 above and below give 58. The row's layout uses the same margins,
    // so phaseMargin has to serve both.
    m_phaseArea->setFixedHeight(phaseHeight + 2 * phaseMargin);
    m_phaseArea->setContentsMargins(-phaseMargin, -phaseMargin, -phaseMargin, -phaseMargin);
    m_phaseArea->viewport()->setAutoFillBackground(false);
    m_phaseRow = new QWidget;
    m_phaseLayout = new QHBoxLayout(m_phaseRow);
    m_phaseLayout->setContentsMargins(phaseMargin, phaseMargin, phaseMargin, phaseMargin);
    m_phaseLayout->setSpacing(KitMetrics::controlSpacing);
    // The stretch takes the spare width and keeps the chips at the left. renderChips() inserts
    // them in front of it, counting from 0.
    m_phaseLayout->addStretch(1);
    m_phaseArea->setWidget(m_phaseRow);
    // The pane's wash shows through.
    m_phaseRow->setAutoFillBackground(false);
    column->addWidget(m_phaseArea);

    // Fills in the titles and the date button's size at once. With a null model it returns early
    // and the widgets stay as built.
    render();
}

KelvraAnchoredPopover *ArchiveFilterBar::popover() const
{
    return m_popover;
}

void ArchiveFilterBar::render()
{
    if (!m_model)
        return;
    const TrashPageModel &model = *m_model;
    const bool tasks = model.isTaskKind();
    // isVisibleTo() tells whether the area would show if the bar did, so the test also works while
    // the bar itself is hidden. The phase area stands for all three task filters, which are
    // switched together.
    if (m_phaseArea->isVisibleTo(this) != tasks) {
        m_searchCapsule->setVisible(tasks);
        m_project->setVisible(tasks);
        m_phaseArea->setVisible(tasks);
        // The list below takes the height the task filters leave.
        layout()->invalidate();
        updateGeometry();
    }
    // Compared first because setText() moves the cursor to the end, which would disturb someone
    // typing in the middle of the text.
    if (m_search->text() != model.nameQuery())
        m_search->setText(model.nameQuery());
    m_clear->setVisible(!model.nameQuery().isEmpty());
    // allProjects is a marker and gets a translated title, while any other value is shown as it
    // is.
    m_project->setTitle(model.projectFilter() == ArchiveRules::allProjects
                            ? kitText(QT_TRANSLATE_NOOP("Kelvra", "全部项目"))
                            : model.projectFilter());
    const QString dateTitle = model.dateSpan().filterTitle(KitLocale::current(), model.clock());
    m_date->setTitle(dateTitle);
    // The size follows the title on each render, so a longer span widens the button instead of
    // being cut.
    m_date->setFixedSize(m_date->sizeHint());
    KitAccessibility::setValue(m_date, dateTitle);
    if (tasks)
        renderChips();
    // Comes last, so a popover opened here is anchored to a button that already has its new title
    // and size.
    syncPopover();
}

void ArchiveFilterBar::renderChips()
{
    const TrashPageModel &model = *m_model;
    // The empty name in front stands for all phases, just as an empty phase filter does. Phases A
    // and B give three names, and the chip at index 2 takes its count from phaseStats() at index
    // 1.
    QStringList names {QString()};
    for (const ArchiveTypeStat &stat : model.phaseStats())
        names << stat.id;
    // The chips are rebuilt only when the names or their order change. Otherwise the loop below
    // updates them in place, which keeps the keyboard focus and a press in progress.
    if (names != m_chipNames) {
        m_chipNames = names;
        // Deleted later because a chip's own click can lead here, and a sender must not be
        // destroyed during its signal. Until then the old chips sit behind the new ones in the
        // layout.
        for (ArchiveCapsuleButton *chip : std::as_const(m_chips))
            chip->deleteLater();
        m_chips.clear();
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString name = names.at(i);
            auto *chip = new ArchiveCapsuleButton(ArchiveCapsuleButton::Style::Chip, m_phaseRow);
            KitAccessibility::setSelectableRow(chip, false);
            chip->setObjectName(QStringLiteral("archivePhase-")
                                + (name.isEmpty() ? QStringLiteral("all") : name));
            connect(chip, &QAbstractButton::clicked, this, [this, name] {
                if (!m_model)
                    return;
                // Tapping the chosen phase again clears it.
                m_model->setPhaseFilter(name == m_model->phaseFilter() ? QString() : name);
            });
            m_phaseLayout->insertWidget(int(i), chip);
            // A child made after its parent is already on screen stays hidden until it is shown.
            chip->show();
            m_chips << chip;
        }
    }
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        ArchiveCapsuleButton *chip = m_chips.at(i);
        const QString name = names.at(i);
        const qsizetype count
            = i == 0 ? model.datedTaskCount() : model.phaseStats().at(i - 1).count;
        chip->setTitle(i == 0 ? kitText(QT_TRANSLATE_NOOP("Kelvra", "全部")) : name);
        chip->setCount(count);
        // With no phase filter both sides are empty, so the first chip is the chosen one.
        chip->setChosen(name == model.phaseFilter());
        KitAccessibility::setSelectableRow(chip, chip->isChosen());
        // Has to follow the title, the count and the chosen state, as all three go into the hint.
        chip->setFixedSize(chip->sizeHint());
        // The capsule paints its words itself and sets no button text, so assistive tools depend
        // on this name, which joins title and count.
        chip->setAccessibleName(
            KitLocale::countFormatted(QT_TRANSLATE_N_NOOP("Kelvra", "%@ %lld条"), count,
                                      {chip->title(), QString::number(count)}));
    }
}

void ArchiveFilterBar::openProjectMenu()
{
    // Only the flag in the model is raised. The popover itself is made by syncPopover() at the
    // next render().
    if (m_model)
        m_model->setProjectMenuOpen(true);
}

void ArchiveFilterBar::openDateMenu()
{
    if (m_model)
        m_model->setDateMenuOpen(true);
}

// Brings the popover in line with the model's two open flags: it closes one that is no longer
// wanted, refreshes one that is there, or builds a new one. It reads m_model unchecked, so it may
// be called only where render() has found a model.
void ArchiveFilterBar::syncPopover()
{
    const TrashPageModel &model = *m_model;
    const bool wanted = model.isProjectMenuOpen() || model.isDateMenuOpen();
    if (!wanted) {
        if (m_popover && m_popover->isVisible())
            m_popover->close();
        return;
    }
    if (m_popover) {
        // The type of the content tells which menu is open, and its widget is kept so that an
        // update does not interrupt the user.
        if (auto *menu = qobject_cast<KelvraChoiceMenu *>(m_popover->content())) {
            menu->setOptions(model.projectOptions());
            menu->setSelected(model.projectFilter());
        } else if (auto *calendar = qobject_cast<ArchiveRangeCalendar *>(m_popover->content())) {
            calendar->setSpan(model.dateSpan());
            calendar->setMonth(model.dateMonth());
        }
        return;
    }
    QWidget *content = nullptr;
    QWidget *anchor = nullptr;
    if (model.isProjectMenuOpen()) {
        auto *menu = new KelvraChoiceMenu(model.projectOptions(), model.projectFilter());
        menu->setObjectName(QStringLiteral("archiveProjectMenu"));
        connect(menu, &KelvraChoiceMenu::picked, this, [this](const QString &option) {
            if (!m_model)
                return;
            m_model->setProjectFilter(option);
            m_model->setProjectMenuOpen(false);
        });
        content = menu;
        anchor = m_project;
    } else {
        // The calendar gets the same clock as the date button's title, so the two agree on which
        // day is today.
        auto *calendar = new ArchiveRangeCalendar(model.clock());
        calendar->setObjectName(QStringLiteral("archiveDateCalendar"));
        calendar->setShowsDateWheels(false);
        calendar->setCalendarLocale(KitLocale::current());
        calendar->setWeekdays({QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                               QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六"),
                               QStringLiteral("日")});
        calendar->setMonth(model.dateMonth());
        calendar->setSpan(model.dateSpan());
        // Unlike a picked project, a new span leaves the popover open, because a range takes a
        // second click.
        connect(calendar, &ArchiveRangeCalendar::spanChanged, this,
                [this](const ArchiveDateSpan &span) {
                    if (m_model)
                        m_model->setDateSpan(span);
                });
        connect(calendar, &ArchiveRangeCalendar::monthChanged, this,
                [this](const QDateTime &month) {
                    if (m_model)
                        m_model->setDateMonth(month);
                });
        content = calendar;
        anchor = m_date;
    }
    m_popover = new KelvraAnchoredPopover(content, this);
    m_popover->setObjectName(QStringLiteral("archiveFilterPopover"));
    // The popover is deleted when it closes, so each opening builds fresh content from the model.
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    // Closing has to lower the flags, or the next render() would find one still up and open the
    // popover again. Both are lowered, so the handler need not know which menu it was.
    connect(m_popover, &KelvraAnchoredPopover::closed, this, [this] {
        if (!m_model)
            return;
        m_model->setProjectMenuOpen(false);
        m_model->setDateMenuOpen(false);
    });
    m_popover->popup(anchor, KelvraAnchoredPopover::ArrowEdge::Top);
}
