/*
 * Fills a gallery with two sections: prompts that ask for a reason, and action bars. The sample
 * functions each build one widget in a given state of text, hint and busy flag, captioned puts a
 * label over it, and the two section functions lay the results out in rows. The samples are still
 * pictures: no signals are connected, so a state lasts as it was set.
 */
#include "KitGalleryPromptSections.h"

#include "GalleryLayout.h"
#include "KitGallery.h"
#include "MacActionBar.h"
#include "MacReasonPrompt.h"
#include "MacTaskTerminationPrompt.h"
#include "Palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Takes over the sample by putting it in the holder's layout. The stretch at the end keeps a short
// sample right under its caption when a taller neighbour makes the row higher.
QWidget *captioned(QWidget *sample, const QString &caption)
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(galleryText(caption, 11, QFont::Medium, Palette::mutedInkColor()));
    column->addWidget(sample);
    column->addStretch(1);
    return holder;
}

// A hint of std::nullopt stands for no hint at all, which keeps that case apart from a hint with
// empty text.
QWidget *reasonSample(const QString &reason, const std::optional<QString> &hint, bool busy)
{
    auto *prompt = new MacReasonPrompt(QStringLiteral("驳回原因"), 2000, QStringLiteral("退回中…"));
    prompt->setReason(reason);
    prompt->setHint(hint);
    prompt->setBusy(busy);
    prompt->setFixedWidth(400);
    return prompt;
}

// The termination prompt as it stands over a window: a frame of its own that it dims.
QWidget *terminationSample(const QString &reason, const std::optional<QString> &hint, bool busy)
{
    auto *window = new QWidget;
    window->setFixedSize(480, 380);
    window->setAutoFillBackground(true);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Palette::panelColor());
    window->setPalette(palette);
    auto *prompt = new MacTaskTerminationPrompt(window);
    // The prompt is a child of the frame but in no layout, so its geometry is set by hand. The
    // frame's fixed size must be set before this, as rect() is read once: here it gives 480 by 380
    // from the origin.
    prompt->setGeometry(window->rect());
    prompt->setReason(reason);
    prompt->setHint(hint);
    prompt->setBusy(busy);
    return window;
}

// busy reaches both buttons, inverted for the secondary one: the sample captioned 进行中 passes
// enabled false and busy true, which gives setSecondary(false, false) and setPrimary(title, false,
// true). The last sample passes record true and busy false, hence setSecondary(true, true) beside
// a disabled primary.
MacActionBar *barSample(const QString &title, bool enabled, bool busy,
                        const std::optional<QString> &hint, bool record)
{
    auto *bar = new MacActionBar(QStringLiteral("记录发布"));
    bar->setFixedWidth(360);
    bar->setHint(hint);
    bar->setSecondary(record, !busy);
    bar->setPrimary(title, enabled, busy);
    return bar;
}

void addReasonSection(KitGallery &gallery)
{
    QWidget *body = gallery.addSection(QStringLiteral("原因输入"));
    auto *prompts = galleryRow(body, 24);
    prompts->addWidget(captioned(reasonSample(QString(), std::nullopt, false),
                                 QStringLiteral("空白：确认不可用")));
    prompts->addWidget(captioned(reasonSample(QStringLiteral("封面字幕与脚本不一致，请按脚本重剪"),
                                              QStringLiteral("退回失败，请重试"), false),
                                 QStringLiteral("带提示")));
    prompts->addStretch(1);
    auto *termination = galleryRow(body, 24);
    termination->addWidget(captioned(terminationSample(QString(), std::nullopt, false),
                                     QStringLiteral("终止原因：空白")));
    termination->addWidget(
        captioned(terminationSample(QStringLiteral("客户取消合作"), std::nullopt, true),
                  QStringLiteral("终止中")));
    termination->addStretch(1);
    // A row of its own, since the two frames above already take 2 * 480 pixels plus the gap
    // between them.
    auto *failed = galleryRow(body, 24);
    failed->addWidget(captioned(
        terminationSample(QStringLiteral("客户取消合作"), QStringLiteral("服务忙"), false),
        QStringLiteral("失败提示")));
    failed->addStretch(1);
}

void addActionBarSection(KitGallery &gallery)
{
    QWidget *body = gallery.addSection(QStringLiteral("操作栏"));
    auto *r = galleryRow(body, 24, Qt::AlignBottom);
    r->addWidget(captioned(barSample(QStringLiteral("确认"), true, false, std::nullopt, false),
                           QStringLiteral("确认")));
    r->addWidget(captioned(
        barSample(QStringLiteral("提交"), true, false, QStringLiteral("请先填写选题"), false),
        QStringLiteral("提交与提示")));
    r->addWidget(captioned(barSample(QStringLiteral("审核中"), false, false, std::nullopt, false),
                           QStringLiteral("审核中")));
    r->addStretch(1);
    auto *second = galleryRow(body, 24, Qt::AlignBottom);
    second->addWidget(captioned(barSample(QStringLiteral("提交"), false, true, std::nullopt, false),
                                QStringLiteral("进行中")));
    second->addWidget(captioned(barSample(QStringLiteral("发布"), false, false, std::nullopt, true),
                                QStringLiteral("可记录发布")));
    second->addStretch(1);
}

} // namespace

void KitGalleryPromptSections::addTo(KitGallery &gallery)
{
    addReasonSection(gallery);
    addActionBarSection(gallery);
}
