#pragma once

#include "IOSLegalSection.h"
#include "LegalPages.h"
#include "MacLegalPolicy.h"

#include <QObject>
#include <QUrl>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <memory>

class CancelSource;

// The state of the online terms or privacy sheet: loads the page, strictly checked, and holds
// its small print and sections; any failure shows one message with a retry.
class MacOnlinePolicySheet : public QObject
{
    Q_OBJECT

public:
    MacOnlinePolicySheet(MacLegalPolicy policy, LegalPages pages, QObject *parent = nullptr);
    ~MacOnlinePolicySheet() override;

    MacLegalPolicy policy() const { return m_policy; }
    QString title() const;
    QString metadata() const { return m_metadata; }
    const IOSLegalSections &sections() const { return m_sections; }
    bool isLoading() const { return m_loading; }
    bool hasFailed() const { return m_failed; }
    QUuid attempt() const { return m_attempt; }
    QUrl pageURL() const;

    // Starts the load of the current attempt (the sheet calls it when it appears).
    void start();
    void retry();
    // Cancels the running load; nothing it returns is applied.
    void stop();

signals:
    void changed();

private:
    QCoro::Task<void> load(QUuid attempt);

    MacLegalPolicy m_policy;
    LegalPages m_pages;
    QString m_metadata;
    IOSLegalSections m_sections;
    bool m_loading = true;
    bool m_failed = false;
    QUuid m_attempt;
    std::unique_ptr<CancelSource> m_cancel;
};
