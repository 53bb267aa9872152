#pragma once

#include "CustomerLinkedProject.h"

#include <QWidget>

class BillingTypeCapsule;
class Clock;
class HoverCardSurface;
class InkNameCapsule;
class PersonNameChip;
class ProjectCycleBar;
class QLabel;
class SoftTimeCapsule;
class TaskStatusCapsule;

// A linked project of the customer form: level, billing type and producer, the name, the
// cycle bar, the completed cycles with the status word, and the signing day. Only shows.
class CustomerLinkedProjectCard : public QWidget
{
    Q_OBJECT
public:
    CustomerLinkedProjectCard(const CustomerLinkedProject &item, bool canReadSignedOn,
                              const Clock &clock, QWidget *parent = nullptr);

    const CustomerLinkedProject &item() const { return m_item; }
    ProjectCycleBar *cycleBar() const { return m_cycleBar; }
    PersonNameChip *producerChip() const { return m_producer; }
    QLabel *nameLabel() const { return m_name; }
    TaskStatusCapsule *statusCapsule() const { return m_status; }
    SoftTimeCapsule *cyclesCapsule() const { return m_cycles; }
    SoftTimeCapsule *signedOnCapsule() const { return m_signedOn; }

    // The status word, a key: the project's health label trimmed, "无" without one.
    static QString healthText(const CustomerLinkedProject &item, const Clock &clock);
    // "已完成 n 个周期": counted videos over the quota, rounded down; 0 without a quota.
    static QString cyclesText(const CustomerLinkedProject &item);
    // The signing day as the service gave it, trimmed; "无" when hidden, absent or blank.
    static QString signedOnText(const CustomerLinkedProject &item, bool canReadSignedOn);
    // The name, "，完成状态", the status, "，", the cycles, "，签约时间" and the day.
    static QString accessibleLabel(const CustomerLinkedProject &item, bool canReadSignedOn,
                                   const Clock &clock);

private:
    CustomerLinkedProject m_item;
    HoverCardSurface *m_surface;
    InkNameCapsule *m_level = nullptr;
    BillingTypeCapsule *m_billing = nullptr;
    PersonNameChip *m_producer = nullptr;
    QLabel *m_name;
    ProjectCycleBar *m_cycleBar = nullptr;
    TaskStatusCapsule *m_status;
    SoftTimeCapsule *m_cycles;
    SoftTimeCapsule *m_signedOn;
};
