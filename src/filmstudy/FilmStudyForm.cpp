/*
 * Shows one film study as a form in two shapes, embedded in a pane or standing alone with header
 * and wash, each editable or read-only. build() creates the widgets for the current editability,
 * and render() copies the model's state into them on every `changed`. Typed text travels the other
 * way, from the inputs' textEdited signals into the model. Widgets a variant lacks stay null,
 * which render() and save() test for. When editability flips, render() queues rebuild(), which
 * discards the widgets and builds anew.
 */
#include "FilmStudyForm.h"

#include "FieldColors.h"
#include "FilmStudyEditor.h"
#include "FilmStudyFormModel.h"
#include "FilmStudyInputSurface.h"
#include "FilmStudyRecordLine.h"
#include "FilmStudyRules.h"
#include "FilmStudyTextInput.h"
#include "FormRefusalReveal.h"
#include "KelvraFeedback.h"
#include "KelvraFonts.h"
#include "KitLocale.h"
#include "KitText.h"
#include "MacFormActionButton.h"
#include "OverlayChromeHeader.h"
#include "PageWash.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "PlainSymbolButton.h"
#include "PlainTextButton.h"
#include "ProfilePaneHairline.h"
#include "SoftTimeCapsule.h"
#include "TaskSurfaceCard.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Callers mark the key with QT_TRANSLATE_NOOP, which only registers the text for translation and
// returns it unchanged; kitText supplies what is shown.
QLabel *caption(const char *key, QWidget *parent)
{
    auto *label = new QLabel(kitText(key), parent);
    label->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::mutedInkColor());
    label->setPalette(palette);
    return label;
}

QLabel *readOnlyText(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // A QLabel guesses the format by default, so a stored "<b>x</b>" would be rendered as markup
    // instead of shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setFont(KelvraFonts::system(15));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::inkColor());
    label->setPalette(palette);
    return label;
}

KelvraFeedback *hintLabel(QWidget *parent)
{
    // Starts empty and hidden; render() shows it once the model has a message.
    auto *hint = KelvraFeedback::failureLine(QString(), parent);
    hint->hide();
    return hint;
}

} // namespace

FilmStudyForm::FilmStudyForm(FilmStudyFormModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("filmStudyForm"));
    build();
    connect(model, &FilmStudyFormModel::changed, this, &FilmStudyForm::render);
    // The hint follows the three sections: a short pane or panel has it below the fold.
    connect(model, &FilmStudyFormModel::refused, this,
            [this] { FormRefusalReveal::reveal(m_scroll, m_hint); });
    // build() fills in texts but not the hints or the enabled and busy states, so the first pass
    // cannot wait for a signal.
    render();
}

void FilmStudyForm::build()
{
    const bool embedded = m_model->isEmbedded();
    // Fixed for the whole build: the sections choose their widgets by it, and render() compares it
    // with the model to notice a flip.
    m_editable = m_model->isEditable();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!embedded) {
        m_wash = new PageWash(PageWashKind::Profile, this);
        // The wash is outside the layout and lies beneath its siblings; resizeEvent() keeps it as
        // large as the form.
        m_wash->lower();
        // The title depends on the record, not on editability, so a read-only record also opens
        // under the detail title.
        const bool existing = m_model->editor().record().has_value();
        m_header = new OverlayChromeHeader(
            kitText(existing ? QT_TRANSLATE_NOOP("Kelvra", "拉片详情")
                             : QT_TRANSLATE_NOOP("Kelvra", "新增拉片")),
            kitText(QT_TRANSLATE_NOOP("Kelvra", "关闭拉片")), true, nullptr, this);
        connect(m_header, &OverlayChromeHeader::closeRequested, this, [this] {
            if (m_model)
                m_model->close();
        });
        layout->addWidget(m_header);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, so long texts wrap and the form scrolls only
    // vertically.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    // Has no parent yet; setWidget() below passes ownership to the scroll area.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // Kept so that keepRoomForFloating() can change the bottom margin later.
    m_column = column;
    column->setSpacing(embedded ? 20 : 16);
    const int horizontal = embedded ? 28 : 40;
    const int vertical = embedded ? 20 : 16;
    // The room below the sections for the detail's floating pair comes and goes with it.
    column->setContentsMargins(horizontal, vertical, horizontal, vertical);
    // A braced list is evaluated left to right, so the sections are also created in the order they
    // are shown.
    const QList<QWidget *> sections {themeSection(content), explanationSection(content),
                                     linkSection(content)};
    for (qsizetype index = 0; index < sections.size(); ++index) {
        if (embedded) {
            // Lines go between sections only: three sections get two.
            if (index > 0)
                column->addWidget(new ProfilePaneHairline(false, content));
            column->addWidget(sections.at(index));
        } else {
            // Inset on all sides: flush content would be cut by the card's rounded corners.
            auto *card = new TaskSurfaceCard(12, 16, 16, 28, content);
            card->addContent(sections.at(index));
            column->addWidget(card);
        }
    }
    m_hint = hintLabel(content);
    m_hint->setObjectName(QStringLiteral("filmStudyHint"));
    column->addWidget(m_hint);
    // Takes up spare height, so the sections stay at the top of a tall pane instead of spreading
    // out.
    column->addStretch(1);
    m_scroll->setWidget(content);
    // The page wash or the pane's glass shows through.
    content->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);

    // This bar is part of the layout below the scroll area, so it stays in view and does not cover
    // the content.
    if (!embedded && m_editable) {
        auto *bar = new QWidget(this);
        auto *barLayout = new QVBoxLayout(bar);
        barLayout->setContentsMargins(40, 16, 40, 16);
        m_confirm = new MacFormActionButton(kitText(m_model->editor().record()
                                                        ? QT_TRANSLATE_NOOP("Kelvra", "保存")
                                                        : QT_TRANSLATE_NOOP("Kelvra", "添加")),
                                            true, false, 52, bar);
        m_confirm->setObjectName(QStringLiteral("filmStudyConfirm"));
        m_confirm->setFont(KelvraFonts::system(17, QFont::DemiBold));
        m_confirm->setDisabledFillOpacity(0.28);
        connect(m_confirm, &QAbstractButton::clicked, this, &FilmStudyForm::save);
        barLayout->addWidget(m_confirm);
        layout->addWidget(bar);
    }
    // The embedded pair is in no layout: it floats over the scroll area, placed by placeFloating()
    // and shown or hidden by render().
    if (embedded && m_editable) {
        m_floating = new QWidget(this);
        auto *pair = new QHBoxLayout(m_floating);
        pair->setContentsMargins(24, 24, 24, 24);
        pair->setSpacing(12);
        m_cancel = new MacFormActionButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "取消")), false,
                                           false, 48, m_floating);
        m_cancel->setObjectName(QStringLiteral("filmStudyCancel"));
        m_floatingSave = new MacFormActionButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "保存")),
                                                 false, false, 48, m_floating);
        // Shares its name with the standalone button; the two conditions exclude each other, so a
        // build creates at most one of them.
        m_floatingSave->setObjectName(QStringLiteral("filmStudyConfirm"));
        m_cancel->setLabelColor(Palette::dangerRed());
        m_floatingSave->setLabelColor(Palette::inkColor());
        for (MacFormActionButton *button : {m_cancel, m_floatingSave}) {
            button->setFont(KelvraFonts::system(15));
            button->setMinimumWidth(96);
        }
        pair->addWidget(m_cancel);
        pair->addWidget(m_floatingSave);
        connect(m_cancel, &QAbstractButton::clicked, this, [this] {
            if (m_model)
                m_model->cancel();
        });
        connect(m_floatingSave, &QAbstractButton::clicked, this, &FilmStudyForm::save);
        m_floating->hide();
    }
}

QWidget *FilmStudyForm::themeSection(QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(caption(QT_TRANSLATE_NOOP("Kelvra", "核心主题"), section));
    auto *surface = new FilmStudyInputSurface(48, Qt::AlignLeft | Qt::AlignVCenter, section);
    // The read-only variant uses a label and leaves m_theme null, so render() does not refresh
    // this text there.
    if (m_editable) {
        m_theme = new FilmStudyTextInput(surface);
        m_theme->setObjectName(QStringLiteral("filmStudyTheme"));
        m_theme->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "核心主题")));
        m_theme->setPlaceholderText(kitText(QT_TRANSLATE_NOOP("Kelvra", "填写核心主题")));
        m_theme->setBounds(24, 60, true);
        // Filled before the signal is connected, so the initial text is not sent back to the model
        // as an edit.
        m_theme->setBoundText(m_model->editor().coreTheme());
        connect(m_theme, &FilmStudyTextInput::textEdited, this, [this](const QString &text) {
            if (m_model)
                m_model->setCoreTheme(text);
        });
        surface->contentLayout()->addWidget(m_theme);
    } else {
        surface->contentLayout()->addWidget(
            readOnlyText(m_model->editor().coreTheme(), QStringLiteral("filmStudyTheme"), surface));
    }
    layout->addWidget(surface);
    // Creator and date come from the stored record, so a new film study has no such line.
    if (const auto &record = m_model->editor().record()) {
        auto *chip = new PersonNameChip(record->creatorName, record->creatorAvatarUrl,
                                        record->creatorAvatarColor.value_or(QString()),
                                        record->creatorId, 32);
        auto *date = new SoftTimeCapsule(
            FilmStudyRules::recordDateText(record->createdAt, KitLocale::current()), std::nullopt,
            false);
        date->setObjectName(QStringLiteral("filmStudyRecordDate"));
        auto *line = new FilmStudyRecordLine(chip, date, section);
        line->setObjectName(QStringLiteral("filmStudyRecordLine"));
        layout->addWidget(line);
    }
    return section;
}

QWidget *FilmStudyForm::explanationSection(QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(caption(QT_TRANSLATE_NOOP("Kelvra", "阐述"), section));
    auto *surface = new FilmStudyInputSurface(224, Qt::AlignLeft | Qt::AlignTop, section);
    m_explanation = new FilmStudyTextInput(surface);
    m_explanation->setObjectName(QStringLiteral("filmStudyExplanation"));
    m_explanation->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "阐述")));
    m_explanation->setBounds(200, 200, false);
    m_explanation->setBoundText(m_model->editor().explanation());
    // Unlike the theme, the explanation uses the same input in both variants. m_explanation is
    // therefore set even when read-only, and code that edits must test m_editable as well.
    m_explanation->setEditable(m_editable);
    if (m_editable) {
        m_explanation->setPlaceholderText(
            kitText(QT_TRANSLATE_NOOP("Kelvra", "填写你的分析与思考")));
        connect(m_explanation, &FilmStudyTextInput::textEdited, this, [this](const QString &text) {
            if (m_model)
                m_model->setExplanation(text);
        });
    }
    surface->contentLayout()->addWidget(m_explanation);
    layout->addWidget(surface);
    return section;
}

QWidget *FilmStudyForm::linkSection(QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(caption(QT_TRANSLATE_NOOP("Kelvra", "视频链接"), section));
    top->addStretch(1);
    m_openVideo = new PlainTextButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "打开视频")), section);
    m_openVideo->setObjectName(QStringLiteral("filmStudyOpenVideo"));
    m_openVideo->setTextFont(KelvraFonts::system(13, QFont::Medium));
    m_openVideo->setTextColor(Palette::mutedInkColor());
    m_openVideo->setLeadingSymbol(QStringLiteral("play.fill"), 4);
    m_openVideo->setMinimumHeight(44);
    connect(m_openVideo, &QAbstractButton::clicked, this, [this] {
        // Only a clean http(s) address goes to the desktop's browser.
        if (m_model) {
            if (const std::optional<QUrl> url = m_model->openableVideo())
                QDesktopServices::openUrl(*url);
        }
    });
    top->addWidget(m_openVideo);
    layout->addLayout(top);

    auto *surface = new FilmStudyInputSurface(56, Qt::AlignLeft | Qt::AlignVCenter, section);
    if (m_editable) {
        m_link = new QLineEdit(surface);
        m_link->setObjectName(QStringLiteral("filmStudyVideoURL"));
        m_link->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "视频链接")));
        m_link->setPlaceholderText(kitText(QT_TRANSLATE_NOOP("Kelvra", "粘贴链接")));
        m_link->setFrame(false);
        m_link->setFont(KelvraFonts::system(15));
        m_link->setMinimumHeight(32);
        m_link->setText(m_model->editor().videoUrl());
        FieldColors::apply(m_link, Palette::inkColor());
        // textEdited fires for the user's edits only, whereas textChanged would also report
        // render()'s own setText() to the model.
        connect(m_link, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (m_model)
                m_model->setVideoUrl(text);
        });
        m_filter = new PlainSymbolButton(QStringLiteral("line.3.horizontal.decrease"), 15,
                                         QSize(32, 32), surface);
        m_filter->setObjectName(QStringLiteral("filmStudyFilterLink"));
        m_filter->setAccessibleName(kitText(QT_TRANSLATE_NOOP("Kelvra", "过滤链接")));
        m_filter->setSymbolColor(QColor::fromRgbF(0.08, 0.09, 0.11, 0.46));
        // The field is not written here; render() copies in whatever address the editor holds
        // after the model's next `changed`.
        connect(m_filter, &QAbstractButton::clicked, this, [this] {
            if (m_model)
                m_model->filterVideoLink();
        });
        surface->contentLayout()->addWidget(m_link, 1);
        surface->contentLayout()->addWidget(m_filter);
    } else {
        auto *label = readOnlyText(m_model->editor().videoUrl(),
                                   QStringLiteral("filmStudyVideoURL"), surface);
        // readOnlyText() turns wrapping on, but an address is kept on one line.
        label->setWordWrap(false);
        surface->contentLayout()->addWidget(label, 1);
    }
    layout->addWidget(surface);
    // Sits directly under the address field and carries the model's linkHint(), apart from the
    // form-wide hint below all sections.
    m_linkHint = hintLabel(section);
    m_linkHint->setObjectName(QStringLiteral("filmStudyLinkHint"));
    layout->addWidget(m_linkHint);
    return section;
}

void FilmStudyForm::save()
{
    if (!m_model)
        return;
    // The focus widget is application-wide and may be null or belong to another window. The cast
    // copes with null, and the ancestor test leaves other forms' inputs alone.
    if (auto *input = qobject_cast<FilmStudyTextInput *>(QApplication::focusWidget())) {
        if (isAncestorOf(input))
            input->finishComposition();
    }
    // Covers focused widgets of every kind in the form, including the link field, which the cast
    // above passes over.
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The inputs' bound texts are written before the body is built.
    if (m_theme)
        m_theme->finishComposition();
    // The read-only input exists too, but has no typing to finish.
    if (m_explanation && m_editable)
        m_explanation->finishComposition();
    m_model->save();
}

void FilmStudyForm::rebuild()
{
    // Cleared before the early return, so a later flip can queue a rebuild again.
    m_rebuildQueued = false;
    // Editability may have flipped back before this queued turn came; the widgets then still fit
    // and are kept.
    if (!m_model || m_model->isEditable() == m_editable)
        return;
    // The parts differ with editability: made again from the editor, which holds every value.
    const QObjectList children = this->children();
    // Runs over a copy, because each delete removes an entry from the live child list.
    for (QObject *child : children) {
        if (child->isWidgetType())
            delete child;
    }
    // The layout is a child but no widget, so the loop passed over it. It has to go before
    // build(), since a widget that still has a layout does not accept a second one.
    delete layout();
    // build() sets only the pointers of the new variant. One left over from the old variant would
    // pass render()'s null test and lead to a deleted widget.
    m_wash = nullptr;
    m_header = nullptr;
    m_scroll = nullptr;
    m_theme = nullptr;
    m_explanation = nullptr;
    m_link = nullptr;
    m_filter = nullptr;
    m_openVideo = nullptr;
    m_linkHint = nullptr;
    m_hint = nullptr;
    m_confirm = nullptr;
    m_floating = nullptr;
    m_cancel = nullptr;
    m_floatingSave = nullptr;
    build();
    // The new widgets carry no hints or enabled and busy states yet.
    render();
}

void FilmStudyForm::render()
{
    if (!m_model)
        return;
    // Widgets built for the other editability are not updated at all; the queued rebuild ends with
    // a render of its own.
    if (m_model->isEditable() != m_editable) {
        // Made again in a turn of its own: the change may come from one of the parts.
        if (!m_rebuildQueued) {
            // Several changes before the queued turn lead to one rebuild.
            m_rebuildQueued = true;
            QMetaObject::invokeMethod(this, &FilmStudyForm::rebuild, Qt::QueuedConnection);
        }
        return;
    }
    const FilmStudyEditor &editor = m_model->editor();
    const bool working = editor.isWorking();
    if (m_theme) {
        m_theme->setBoundText(editor.coreTheme());
        m_theme->setEditable(!working);
    }
    if (m_explanation) {
        m_explanation->setBoundText(editor.explanation());
        // Without this test a read-only explanation would become editable whenever no save runs.
        if (m_editable)
            m_explanation->setEditable(!working);
    }
    if (m_link) {
        // setText() moves the cursor to the end, so writing equal text back after each keystroke
        // would disturb typing in the middle of an address.
        if (m_link->text() != editor.videoUrl())
            m_link->setText(editor.videoUrl());
        m_link->setEnabled(!working);
    }
    if (m_filter)
        m_filter->setEnabled(!working);
    // Used without a null test, like the two hints below: every variant builds all three.
    m_openVideo->setVisible(m_model->openableVideo().has_value());
    m_linkHint->setMessage(m_model->linkHint());
    m_linkHint->setVisible(!m_model->linkHint().isEmpty());
    m_hint->setMessage(m_model->hint());
    m_hint->setVisible(!m_model->hint().isEmpty());
    // Only the standalone shape has a header; its close button is blocked while the editor is
    // working.
    if (m_header)
        m_header->setCloseDisabled(working);
    if (m_confirm) {
        m_confirm->setEnabled(m_model->canConfirm());
        m_confirm->setBusy(working);
    }
    if (m_floating) {
        // The model alone decides whether the pair shows; the busy state only changes how its
        // buttons look and react.
        const bool shows = m_model->showsFloatingButtons();
        m_cancel->setEnabled(!working);
        m_floatingSave->setEnabled(m_model->canConfirm());
        // The label first: the spinner is placed for it.
        m_floatingSave->setText(kitText(working ? QT_TRANSLATE_NOOP("Kelvra", "保存中")
                                                : QT_TRANSLATE_NOOP("Kelvra", "保存")));
        m_floatingSave->setBusy(working);
        m_floating->setVisible(shows);
        // Run for both outcomes, so the extra room is also taken back when the pair hides.
        keepRoomForFloating(shows);
        if (shows) {
            placeFloating();
            // The scroll area is a sibling and would otherwise be able to cover the pair.
            m_floating->raise();
        }
    }
}

void FilmStudyForm::keepRoomForFloating(bool shows)
{
    constexpr int room = 88;
    QMargins margins = m_column->contentsMargins();
    // Counts from the top margin, which stays fixed and equals the bottom margin set in build().
    // With 20 the bottom becomes 108 while the pair shows and 20 again afterwards; adding to the
    // current bottom would grow it on every call.
    const int bottom = margins.top() + (shows ? room : 0);
    // render() runs on every model change, so an unchanged margin must not trigger a new layout
    // pass.
    if (margins.bottom() == bottom)
        return;
    margins.setBottom(bottom);
    m_column->setContentsMargins(margins);
}

void FilmStudyForm::placeFloating()
{
    // Reached on every resize, also in the variants that have no pair.
    if (!m_floating)
        return;
    m_floating->adjustSize();
    const QSize size = m_floating->sizeHint();
    // Puts the pair in the bottom right corner: in a form of 600 by 500, a pair of 240 by 96
    // starts at 360, 404. Its own margins keep the buttons off the edges.
    m_floating->setGeometry(width() - size.width(), height() - size.height(), size.width(),
                            size.height());
}

void FilmStudyForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the standalone shape has a wash, and no layout resizes it.
    if (m_wash)
        m_wash->setGeometry(rect());
    // Without this the pair would stay at its old position when the pane changes size.
    placeFloating();
}
