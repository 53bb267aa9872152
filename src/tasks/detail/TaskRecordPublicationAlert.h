#pragma once

#include "MacOverlayHost.h"

class QLineEdit;

// The "记录发布" alert: a field for the link of content already published, cancel and save.
// Either button closes it.
class TaskRecordPublicationAlert : public MacOverlayHost
{
    Q_OBJECT
public:
    explicit TaskRecordPublicationAlert(QWidget *parent = nullptr);

    QLineEdit *linkField() const { return m_field; }
    void setLink(const QString &link);

signals:
    void linkEdited(const QString &link);
    void cancelled();
    void confirmed();

private:
    TaskRecordPublicationAlert(QWidget *content, QWidget *parent);

    QLineEdit *m_field = nullptr;
};
