/*
 * Shows the state of a policy load as one of three stacked pages and ties the load to the view's
 * visibility. The first show starts the model, hiding the view stops a load still running, and
 * each changed() from the model leads to render(), which picks the page. The retry button goes
 * straight to the model, so its result comes back by the same path.
 */
#include "MacOnlinePolicySheetView.h"

#include "KitText.h"
#include "MacCompactActionButton.h"
#include "MacFormSheet.h"
#include "MacLegalDocumentBody.h"
#include "MacOnlinePolicySheet.h"
#include "Palette.h"
#include "PlainLabel.h"
#include "ProgressSpinner.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

MacOnlinePolicySheetView::MacOnlinePolicySheetView(MacLegalPolicy policy, const LegalPages &pages,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_model(new MacOnlinePolicySheet(policy, pages, this))
{
    setObjectName(QStringLiteral("onlinePolicySheet"));
    const char *titleKey = policy == MacLegalPolicy::Terms
        ? QT_TRANSLATE_NOOP("Kelvra", "用户协议")
        : QT_TRANSLATE_NOOP("Kelvra", "隐私政策");
    auto *content = new QWidget;
    content->setFixedHeight(460);
    // render() selects pages by index, so the order in which they are added matters: 0 is the
    // spinner, 1 the failure, 2 the document.
    m_stack = new QStackedLayout(content);

    auto *loadingPage = new QWidget;
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    loadingLayout->addWidget(new ProgressSpinner(ProgressSpinner::ControlSize::Small), 0,
                             Qt::AlignCenter);
    m_stack->addWidget(loadingPage);

    auto *failedPage = new QWidget;
    auto *failedLayout = new QVBoxLayout(failedPage);
    failedLayout->addStretch(1);
    auto *message
        = new PlainLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "协议暂时无法加载，请检查网络后重试")),
                         13, QFont::Normal, Palette::mutedInkColor());
    message->setAlignment(Qt::AlignCenter);
    message->setObjectName(QStringLiteral("policyFailure"));
    failedLayout->addWidget(message, 0, Qt::AlignCenter);
    failedLayout->addSpacing(16);
    auto *retry = new MacCompactActionButton(kitText(QT_TRANSLATE_NOOP("Kelvra", "重新加载")));
    retry->setObjectName(QStringLiteral("policyRetry"));
    connect(retry, &QAbstractButton::clicked, m_model, &MacOnlinePolicySheet::retry);
    failedLayout->addWidget(retry, 0, Qt::AlignCenter);
    failedLayout->addStretch(1);
    m_stack->addWidget(failedPage);

    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_stack->addWidget(m_scroll);

    m_sheet = new MacFormSheet(QString::fromUtf8(titleKey), content, this);
    connect(m_sheet, &MacFormSheet::closeRequested, this,
            &MacOnlinePolicySheetView::closeRequested);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sheet);

    connect(m_model, &MacOnlinePolicySheet::changed, this, &MacOnlinePolicySheetView::render);
    // The model begins in the loading state, so this shows the spinner before start() has been
    // called.
    render();
}

void MacOnlinePolicySheetView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A view shown again after its load has ended keeps its document or its failure message and
    // fetches nothing.
    if (!m_started) {
        m_started = true;
        m_model->start();
    }
}

void MacOnlinePolicySheetView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only an unfinished load is stopped. Clearing m_started lets the next show start it again;
    // without that the spinner would stay for good.
    if (m_started && m_model->isLoading()) {
        m_model->stop();
        m_started = false;
    }
}

void MacOnlinePolicySheetView::render()
{
    if (m_model->isLoading()) {
        m_stack->setCurrentIndex(0);
    } else if (m_model->hasFailed()) {
        m_stack->setCurrentIndex(1);
    } else {
        // The scroll area owns its widget and deletes the previous one in setWidget(), so a fresh
        // body can be built for each result.
        auto *body = new MacLegalDocumentBody(m_model->metadata(), m_model->sections());
        body->setObjectName(QStringLiteral("legalDocumentBody"));
        m_scroll->setWidget(body);
        // After setWidget, which turns the fill on: the text lies on the sheet's surface.
        body->setAutoFillBackground(false);
        m_stack->setCurrentIndex(2);
    }
}
