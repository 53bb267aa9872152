#pragma once

#include "AccountProject.h"
#include "PermissionField.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

class Clock;
class CreateProjectModel;
class SessionStore;

// One project's detail: the live project (the store's of that id, else the one it was opened
// with), what the member may see and change of it, the edit overlay's flag and the stand-alone
// layout's scroll state. Emits `changed` once per change.
class ProjectDetailModel : public QObject
{
    Q_OBJECT
public:
    ProjectDetailModel(SessionStore *store, const Clock &clock, const AccountProject &fallback,
                       QObject *parent = nullptr);

    const Clock &clock() const { return m_clock; }
    const QString &projectId() const { return m_projectId; }
    const AccountProject &project() const { return m_project; }
    // Fixed when the detail opens.
    bool isSuperAdmin() const { return m_isSuperAdmin; }

    bool isSelfOperated() const;
    bool canEdit() const;
    bool showsInfoCard() const { return !isSelfOperated(); }
    bool showsCollections() const;
    bool showsField(PermissionField field) const;
    bool canMarkGift(const PublishedVideo &video) const;
    // Sends the new gift mark of the one video; the row follows the refresh that comes after,
    // and a failure shows nothing.
    void markGift(const PublishedVideo &video, bool gift);

    bool isEditing() const { return m_isEditing; }
    // The project sheet's model for the edit overlay, on the live project as it stands now.
    CreateProjectModel *makeEditModel(QObject *parent) const;
    void setEditing(bool editing);
    // The project sheet saved the project: the store holds it already, so the overlay closes.
    void projectSaved();

    // The stand-alone layout: how far the content has scrolled (never below 0) and the
    // floating header's height.
    double scrollOffset() const { return m_scrollOffset; }
    void applyScrollOffset(double offset);
    double headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(double height);
    // 0 at rest, 1 from 28 points of scroll on.
    double washOpacity() const;
    bool showsCompactTitle() const;

signals:
    void changed();

private:
    void readStore();
    static QCoro::Task<void> sendGift(QPointer<SessionStore> store, QString videoId, bool gift);

    QPointer<SessionStore> m_store;
    const Clock &m_clock;
    QString m_projectId;
    AccountProject m_fallback;
    AccountProject m_project;
    bool m_isSuperAdmin = false;
    bool m_isEditing = false;
    double m_scrollOffset = 0;
    double m_headerHeight = 120;
};
