/*
 * Puts a reason prompt into an overlay host, forwards the prompt's signals as its own and hands
 * the setters straight on to it. The public constructor creates the prompt and delegates to the
 * private one, so that the base class, the busy check and m_prompt all work on the same object.
 */
#include "MacTaskTerminationPrompt.h"

#include "MacReasonPrompt.h"

MacTaskTerminationPrompt::MacTaskTerminationPrompt(QWidget *parent)
    : MacTaskTerminationPrompt(
        new MacReasonPrompt(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "终止原因")), maxLength,
                            QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "终止中…"))),
        parent)
{ }

// The busy check captures the prompt, which therefore has to exist before the base class is built.
// Cancelling through the host and cancelling in the prompt both end in the same cancelled()
// signal.
MacTaskTerminationPrompt::MacTaskTerminationPrompt(MacReasonPrompt *prompt, QWidget *parent)
    : MacOverlayHost(
        prompt, Options {400, std::nullopt, true, [prompt] { return !prompt->isBusy(); }},
        [this] { emit cancelled(); }, parent)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("taskTerminationPrompt"));
    connect(prompt, &MacReasonPrompt::reasonEdited, this, &MacTaskTerminationPrompt::reasonEdited);
    connect(prompt, &MacReasonPrompt::cancelled, this, &MacTaskTerminationPrompt::cancelled);
    connect(prompt, &MacReasonPrompt::confirmed, this, &MacTaskTerminationPrompt::confirmed);
}

void MacTaskTerminationPrompt::setReason(const QString &reason)
{
    m_prompt->setReason(reason);
}

void MacTaskTerminationPrompt::setHint(const std::optional<QString> &hint)
{
    m_prompt->setHint(hint);
}

void MacTaskTerminationPrompt::setBusy(bool busy)
{
    m_prompt->setBusy(busy);
}
