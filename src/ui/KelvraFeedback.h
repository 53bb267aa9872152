#pragma once

#include <QLabel>

// An inline message of a page (a hint under a form, a failure in a panel). The message is a
// localisation key or a service's own text; it shows in the interface language, and unchanged
// where it has no entry. Pages give it their own font and colour.
class KelvraFeedback : public QLabel
{
    Q_OBJECT

public:
    explicit KelvraFeedback(QWidget *parent = nullptr);
    // The red line a page or sheet shows its failures in, named `name`.
    static KelvraFeedback *failureLine(const QString &name, QWidget *parent);

    QString message() const { return m_message; }
    void setMessage(const QString &message);
    void setTextColor(const QColor &color);

private:
    QString m_message;
};
