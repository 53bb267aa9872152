#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Reads the parts of a saved service state. A part that is missing or of the wrong type gives
// an empty value and is noted; readers made from this one share the note, so one check at the
// end tells whether the whole state was read. The note names the part, e.g.
// "finance.trash[2].deletedAt".
class StateReader
{
public:
    explicit StateReader(const QJsonObject &object);

    StateReader part(const QString &key) const; // a part that is an object
    QList<StateReader> parts(const QString &key) const; // a part that is a list of objects

    QJsonObject object(const QString &key) const;
    QList<QJsonObject> objects(const QString &key) const;
    QHash<QString, QJsonObject> objectMap(const QString &key) const;
    QStringList strings(const QString &key) const;
    QHash<QString, QString> stringMap(const QString &key) const;
    QString string(const QString &key) const;
    qint64 integer(const QString &key) const;
    bool boolean(const QString &key) const;
    QStringList keys() const { return m_object.keys(); }

    // Notes a fault the caller found in a part that has the right type.
    void fail(const QString &key, const QString &what) const;
    bool ok() const { return m_fault->isEmpty(); }
    QString fault() const { return *m_fault; }

    // The saved forms the readers above take back.
    static QJsonArray arrayOf(const QList<QJsonObject> &objects);
    static QJsonObject objectOf(const QHash<QString, QJsonObject> &objects);
    static QJsonObject objectOf(const QHash<QString, QString> &texts);

private:
    StateReader(const QJsonObject &object, const QString &path,
                const std::shared_ptr<QString> &fault);
    QJsonValue value(const QString &key, bool (QJsonValue::*isType)() const,
                     const char *type) const;
    QString pathOf(const QString &key) const;

    QJsonObject m_object;
    QString m_path;
    std::shared_ptr<QString> m_fault;
};
