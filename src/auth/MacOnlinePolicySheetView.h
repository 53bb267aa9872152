#pragma once

#include "MacLegalPolicy.h"

#include <QWidget>

class LegalPages;
class MacFormSheet;
class MacOnlinePolicySheet;
class QStackedLayout;
class QScrollArea;

// The sheet of the online terms or privacy policy: spinner while loading, the document when
// loaded, one message and "重新加载" on failure.
class MacOnlinePolicySheetView : public QWidget
{
    Q_OBJECT

public:
    MacOnlinePolicySheetView(MacLegalPolicy policy, const LegalPages &pages,
                             QWidget *parent = nullptr);

    MacOnlinePolicySheet *model() const { return m_model; }

signals:
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void render();

    MacOnlinePolicySheet *m_model;
    MacFormSheet *m_sheet;
    QStackedLayout *m_stack;
    QScrollArea *m_scroll;
    bool m_started = false;
};
