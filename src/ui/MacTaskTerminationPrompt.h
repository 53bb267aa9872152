#pragma once

#include "MacOverlayHost.h"

#include <optional>

class MacReasonPrompt;

// The termination reason in its own overlay panel (400 wide, fitted): "终止原因", at most 40
// characters, "终止中…" while busy; the panel does not close while busy.
class MacTaskTerminationPrompt : public MacOverlayHost
{
    Q_OBJECT
public:
    static constexpr int maxLength = 40;

    explicit MacTaskTerminationPrompt(QWidget *parent = nullptr);

    MacReasonPrompt *prompt() const { return m_prompt; }
    void setReason(const QString &reason);
    void setHint(const std::optional<QString> &hint);
    void setBusy(bool busy);

signals:
    void reasonEdited(const QString &reason);
    void cancelled();
    void confirmed();

private:
    MacTaskTerminationPrompt(MacReasonPrompt *prompt, QWidget *parent);

    MacReasonPrompt *m_prompt;
};
