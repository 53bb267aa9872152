#pragma once

#include <QObject>

// The state of one page of the main window, kept while the page is hidden.
class PageModel : public QObject
{
    Q_OBJECT
public:
    explicit PageModel(QObject *parent = nullptr);

    // Back to the page's defaults; called when a page that starts afresh is shown again.
    virtual void resetToDefaults() { }
};
