#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

class SessionStore;

// The fault report form: description and contact (capped in user-perceived characters), the
// report id made once per form, and one send at a time. A confirmation for another account is
// dropped.
class FaultReportModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int descriptionLimit = 4000;
    static constexpr int contactLimit = 200;

    explicit FaultReportModel(SessionStore *store, QObject *parent = nullptr);

    // "ID:" and the signed-in account's id.
    QString identifierLine() const;
    QString description() const { return m_description; }
    void setDescription(const QString &text);
    QString contact() const { return m_contact; }
    void setContact(const QString &text);
    // A key or the service's text; empty when none.
    QString message() const { return m_message; }
    bool isBusy() const { return m_busy; }
    QString reportId() const { return m_reportId; }
    bool canSend() const;
    // The version the report names: the program's display version as set, or empty.
    static QString reportedVersion();
    // At most `limit` grapheme clusters of `text`.
    static QString capped(const QString &text, int limit);

    QCoro::Task<void> send();
    void close();

signals:
    void changed();
    void busyChanged(bool busy);
    void sent();
    void closeRequested();

private:
    void setBusy(bool busy);

    QPointer<SessionStore> m_store;
    QString m_description;
    QString m_contact;
    QString m_message;
    bool m_busy = false;
    QString m_reportId;
};
