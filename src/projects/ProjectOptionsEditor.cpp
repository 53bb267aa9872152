/*
 * Shows one option list as rows and turns clicks into calls on the model, which owns the state. A
 * click changes the model, the model emits changed, and render brings the header, the failure
 * line, the rows and the rename panel in line with it. Rows are thrown away and built again when
 * the list or the delete target differs from what they were built for. Renaming and deleting are
 * coroutines of the model, started detached from the click.
 */
#include "ProjectOptionsEditor.h"

#include "DetachedTask.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "MacOverlayHost.h"
#include "MacProjectOptionNamePanel.h"
#include "Motion.h"
#include "OverlayChromeHeader.h"
#include "Palette.h"
#include "PlainTextButton.h"
#include "PlainTextLabel.h"
#include "PressScaleButton.h"
#include "ProjectOptionsEditorModel.h"
#include "ShapePaths.h"
#include "Symbols.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int renameWidth = 360;
constexpr int confirmationFadeMs = 200;

// A round "minus" mark that paints itself.
class MinusMark : public QWidget
{
public:
    explicit MinusMark(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(44, 44);
        // Mouse events pass through the mark, so a press on it reaches the button that carries it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The circle is centred in the 44 point square: (44 - 22) / 2 gives the inset of 11. The
        // stroke below runs from 16.5 to 27.5 at height 22, so it is 11 long and centred on the
        // same point.
        const QRectF circle(11, 11, 22, 22);
        p.setBrush(Palette::withOpacity(Palette::inkColor(), 0.32));
        p.setPen(Qt::NoPen);
        p.drawEllipse(circle);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16.5, 22), QPointF(27.5, 22));
    }
};

// One value's row on white: its name, then the delete mark or the confirmation.
class OptionRow : public QWidget
{
public:
    OptionRow(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_StyledBackground, false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(ShapePaths::continuousRoundedRect(QRectF(rect()), 12), Palette::surfaceWhite());
    }
};

// The controls a row shows after the confirmation began or ended come in with an ease-out.
void fadeIn(QWidget *controls)
{
    // The effect belongs to the controls once it is set, and the animation is their child. If a
    // rebuild deletes the row in the middle of a fade, both go with it.
    auto *effect = new QGraphicsOpacityEffect(controls);
    effect->setOpacity(0);
    controls->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", controls);
    fade->setDuration(confirmationFadeMs);
    fade->setEasingCurve(QEasingCurve::OutQuad);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Taking the effect off deletes it and lets the controls paint directly again, without the
    // detour through an offscreen picture that an opacity effect costs.
    QObject::connect(fade, &QPropertyAnimation::finished, controls,
                     [controls] { controls->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

PlainTextButton *textButton(const QString &text, const QColor &color, QWidget *parent)
{
    auto *button = new PlainTextButton(text, parent);
    button->setTextFont(KelvraFonts::system(13, QFont::Medium));
    button->setTextColor(color);
    return button;
}

} // namespace

// The model must not be null here, since its label is read at once. Later uses test m_model, which
// turns null when the model is destroyed.
ProjectOptionsEditor::ProjectOptionsEditor(ProjectOptionsEditorModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("projectOptionsEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString label = kitText(model->listLabel());
    m_header = new OverlayChromeHeader(kitText(QT_TRANSLATE_NOOP("Kelvra", "管理")) + label,
                                       kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭管理")) + label,
                                       true, nullptr, this);
    connect(m_header, &OverlayChromeHeader::closeRequested, this,
            &ProjectOptionsEditor::closeRequested);
    layout->addWidget(m_header);
    const int margin = KitMetrics::panelMargin;
    m_feedback = KelvraFeedback::failureLine(QStringLiteral("projectOptionsFeedback"), this);
    m_feedback->setContentsMargins(margin, 0, margin, 8);
    layout->addWidget(m_feedback);

    m_stack = new QStackedWidget(this);
    auto *empty = plainTextLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "暂无选项")), 13,
                                 QFont::Medium, Palette::mutedInkColor(), m_stack);
    empty->setObjectName(QStringLiteral("projectOptionsEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    // The order of adding fixes the page numbers that render relies on: 0 is the empty text, 1 the
    // scrolling list.
    m_stack->addWidget(empty);
    auto *scroll = new QScrollArea(m_stack);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(margin, 0, margin, margin);
    m_listLayout->setSpacing(KitMetrics::tileSpacing);
    // The stretch stays the last item of the layout for good. It keeps a short list at the top,
    // and rebuildRows counts on it being there.
    m_listLayout->addStretch(1);
    scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false);
    m_stack->addWidget(scroll);
    layout->addWidget(m_stack, 1);

    connect(model, &ProjectOptionsEditorModel::changed, this, &ProjectOptionsEditor::render);
    render();
}

ProjectOptionsEditor::~ProjectOptionsEditor() = default;

ProjectOptionsEditorModel *ProjectOptionsEditor::model() const
{
    return m_model;
}

// Builds the rows again from the model, but only when something they show has changed. changed
// also comes for typing in the rename panel and for the busy state, and rebuilding then would drop
// the rows and cut off a running fade for nothing.
void ProjectOptionsEditor::rebuildRows()
{
    const QList<ProjectOption> options = m_model->visibleOptions();
    // The signature joins the delete target with each id and name. With target b and the values a
    // named X and b named Y it reads "b|a=X|b=Y"; renaming X, changing the order or ending the
    // confirmation each gives another string.
    QString signature = m_model->deleteTarget().value_or(QString());
    for (const ProjectOption &option : options)
        signature += QLatin1Char('|') + option.id + QLatin1Char('=') + option.name;
    // An empty list goes on past this check each time, which costs little as there are no rows to
    // build.
    if (signature == m_rowsSignature && !m_rowIds.isEmpty())
        return;
    m_rowsSignature = signature;
    // The old target is kept before it is overwritten, because the fade needs both: the row that
    // left the confirmation and the row that entered it.
    const std::optional<QString> previousTarget = m_builtDeleteTarget;
    const bool wasBuilt = !m_rowIds.isEmpty();
    m_builtDeleteTarget = m_model->deleteTarget();
    // Nothing fades on the first build, when just the list changed, under reduced motion, or while
    // the editor is hidden.
    const bool animated = wasBuilt && previousTarget != m_builtDeleteTarget
        && !Motion::reduceMotion() && isVisible();
    // Everything except the trailing stretch is removed. A layout item does not own its widget, so
    // the row and the item are deleted separately.
    while (m_listLayout->count() > 1) {
        QLayoutItem *item = m_listLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    m_rowIds.clear();
    for (const ProjectOption &option : options) {
        m_rowIds << option.id;
        auto *row = new OptionRow(m_list);
        row->setObjectName(QStringLiteral("projectOptionRow-") + option.id);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(KitMetrics::tileSpacing, 0, 0, 0);
        rowLayout->setSpacing(4);
        auto *name = new PlainTextButton(option.name, row);
        name->setObjectName(QStringLiteral("projectOptionName-") + option.id);
        name->setTextFont(KelvraFonts::system(15, QFont::Normal));
        name->setTextColor(Palette::inkColor());
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setMinimumHeight(48);
        // The value is captured by copy, since the list it came from is local to this call and
        // gone by the time of a click.
        connect(name, &QAbstractButton::clicked, this, [this, option] {
            if (m_model)
                m_model->tapOption(option);
        });
        rowLayout->addWidget(name, 1);
        auto *controls = new QWidget(row);
        auto *controlsLayout = new QHBoxLayout(controls);
        controlsLayout->setContentsMargins(0, 0, 0, 0);
        controlsLayout->setSpacing(0);
        rowLayout->addWidget(controls);
        // When the confirmation moves from row a to row b, both match and fade: a gets its minus
        // button back, b gets its two text buttons. An unset target equals no id, so starting from
        // none fades just the one row.
        if (animated && (option.id == previousTarget || option.id == m_builtDeleteTarget))
            fadeIn(controls);
        // At most one row takes this branch, as the model keeps a single delete target. The name
        // stays clickable beside the buttons, and tapOption then ends the confirmation instead of
        // opening the rename panel.
        if (m_model->isInConfirmation(option)) {
            auto *cancel = textButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "取消")),
                                      Palette::mutedInkColor(), controls);
            cancel->setObjectName(QStringLiteral("projectOptionCancelDelete"));
            connect(cancel, &QAbstractButton::clicked, this, [this] {
                if (m_model)
                    m_model->cancelDelete();
            });
            auto *confirm = textButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "确认")),
                                       Palette::dangerRed(), controls);
            confirm->setObjectName(QStringLiteral("projectOptionConfirmDelete"));
            confirm->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "确认删除"))
                                       + option.name);
            // A click handler cannot wait for the write, so the coroutine is started detached. Its
            // result comes back through the model's changed signal and render.
            connect(confirm, &QAbstractButton::clicked, this, [this, option] {
                if (m_model)
                    runDetached(m_model->confirmDelete(option), "ProjectOptionsEditor: delete");
            });
            controlsLayout->addWidget(cancel);
            controlsLayout->addSpacing(KitMetrics::tileSpacing);
            controlsLayout->addWidget(confirm);
            controlsLayout->addSpacing(KitMetrics::tileSpacing);
        } else {
            auto *remove = new PressScaleButton(PressScaleButton::Style::TaskButtonStyle,
                                                new MinusMark(nullptr), controls);
            remove->setObjectName(QStringLiteral("projectOptionDelete"));
            remove->setFixedSize(44, 44);
            remove->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "展开删除"))
                                      + option.name);
            connect(remove, &QAbstractButton::clicked, this, [this, option] {
                if (m_model)
                    m_model->beginDelete(option);
            });
            controlsLayout->addWidget(remove);
        }
        // Inserting before the stretch keeps the order of the list: the first row finds a count of
        // 1 and goes to index 0, the second finds 2 and goes to index 1.
        m_listLayout->insertWidget(m_listLayout->count() - 1, row);
        row->show();
    }
}

// Brings the whole editor in line with the model and can be called at any time, since it reads the
// state afresh instead of taking a change as argument.
void ProjectOptionsEditor::render()
{
    if (!m_model)
        return;
    const bool busy = m_model->isBusy();
    m_header->setCloseDisabled(busy);
    m_feedback->setMessage(m_model->feedback());
    m_feedback->setVisible(!m_model->feedback().isEmpty());
    // The rows come before the page choice, because m_rowIds is filled there and tells whether the
    // list is empty.
    rebuildRows();
    m_stack->setCurrentIndex(m_rowIds.isEmpty() ? 0 : 1);
    // Disabling the stack stops clicks on all rows while a write runs, so no second rename or
    // delete starts from them.
    m_stack->setEnabled(!busy);

    // The rename panel follows the rename target: the slot is told whether there is one and is
    // given the function that builds panel and host.
    m_renameHost.sync(m_model->renameTarget().has_value(), [this] {
        auto *panel
            = new MacProjectOptionNamePanel(kitText(QT_TRANSLATE_NOOP("Kelvra", "修改名称")));
        m_renamePanel = panel;
        connect(panel, &MacProjectOptionNamePanel::nameEdited, m_model,
                &ProjectOptionsEditorModel::setName);
        connect(panel, &MacProjectOptionNamePanel::cancelled, m_model,
                &ProjectOptionsEditorModel::closeRenamePanel);
        connect(panel, &MacProjectOptionNamePanel::confirmed, this, [this] {
            if (m_model)
                runDetached(m_model->confirmRename(), "ProjectOptionsEditor: rename");
        });
        MacOverlayHost::Options options;
        options.panelWidth = renameWidth;
        options.fitsContent = true;
        // The host's functions hold their own weak pointer to the model instead of going through
        // the editor. A running write keeps the panel from closing, and so does a model that is
        // gone.
        options.canClose = [model = m_model] { return model && !model->isBusy(); };
        auto *host = new MacOverlayHost(
            panel, options,
            [model = m_model] {
                if (model)
                    model->closeRenamePanel();
            },
            this);
        host->setObjectName(QStringLiteral("projectOptionRenamePanel"));
        return host;
    });
    // This runs after the slot was synced, so a panel just built gets its name in the same pass.
    // m_renamePanel is a weak pointer and reads as null once the panel is deleted.
    if (m_renamePanel) {
        m_renamePanel->setName(m_model->name());
        m_renamePanel->setBusy(busy);
        m_renamePanel->setFeedback(m_model->feedback());
    }
}
