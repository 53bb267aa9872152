#include "PageStack.h"

#include "PageModel.h"
#include "PageRegistry.h"

#include <QEvent>

PageStack::PageStack(const PageRegistry &registry, PageContext context, QWidget *parent)
    : QStackedWidget(parent)
    , m_registry(registry)
    , m_context(std::move(context))
{
    setObjectName(QStringLiteral("pageStack"));
}

PageStack::~PageStack()
{
    // The widgets read their models: they go first.
    for (const Made &made : std::as_const(m_made))
        delete made.widget;
    // A model may still have work under way: it goes once that work has let go of it.
    for (const Made &made : std::as_const(m_made)) {
        if (made.model) {
            made.model->setParent(nullptr);
            made.model->deleteLater();
        }
    }
}

void PageStack::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        for (Made &made : m_made) {
            if (!made.widget || made.widget == currentWidget())
                continue;
            // The event is still being handed to the children: the widget goes later.
            removeWidget(made.widget);
            made.widget->hide();
            made.widget->deleteLater();
            made.widget = nullptr;
        }
    }
    QStackedWidget::changeEvent(event);
}

QWidget *PageStack::page(AppTab tab) const
{
    return m_made.value(tab).widget;
}

PageModel *PageStack::model(AppTab tab) const
{
    return m_made.value(tab).model;
}

QWidget *PageStack::showPage(AppTab tab)
{
    const PageDescriptor *registered = m_registry.page(tab);
    if (!registered)
        return nullptr;
    Made &made = m_made[tab];
    if (made.widget) {
        if (currentWidget() != made.widget && made.model
            && registered->onShow == PageRegistry::OnShow::Reset)
            made.model->resetToDefaults();
    } else {
        // A page made anew over the model it had (after a change of language) starts afresh as
        // a page shown again does.
        if (made.model && registered->onShow == PageRegistry::OnShow::Reset)
            made.model->resetToDefaults();
        if (!made.model && registered->makeModel)
            made.model = registered->makeModel(m_context, this);
        made.widget = registered->makeWidget(made.model, this);
        if (!made.widget)
            return nullptr;
        addWidget(made.widget);
    }
    setCurrentWidget(made.widget);
    return made.widget;
}
