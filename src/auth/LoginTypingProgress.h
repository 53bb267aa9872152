#pragma once

#include <QObject>
#include <QString>

// Progress of the slogan typewriter; setting an equal value notifies nobody.
class LoginTypingProgress : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    QString typed() const { return m_typed; }
    bool caretVisible() const { return m_caretVisible; }
    void setTyped(const QString &typed);
    void setCaretVisible(bool visible);

signals:
    void changed();

private:
    QString m_typed;
    bool m_caretVisible = true;
};
