#pragma once

#include "FilmStudyEditor.h"
#include "FilmStudyRules.h"
#include "PageContext.h"
#include "PageModel.h"

#include <QDate>
#include <QHash>
#include <QPointer>

class FilmStudyDeletionFlow;
class FilmStudyFilters;
class FilmStudyFormModel;
class FilmStudyLoadFlow;
class FilmStudyWorkspace;
class SessionStore;

// The film-study page: the rows read from the service, the filters over them, the new-film-
// study panel's editor and the forms, with the load flow, the deletion flow and the workspace
// that outlives the page's own state. Emits `changed` once per change.
class FilmStudyPageModel : public PageModel
{
    Q_OBJECT
public:
    FilmStudyPageModel(const PageContext &context, QObject *parent = nullptr);
    ~FilmStudyPageModel() override;

    // The workspace stays; everything else starts afresh.
    void resetToDefaults() override;
    // The page came on screen or left it: the load task runs only between the two.
    void pageAppeared();
    void pageDisappeared();

    // The one scope key of the page and of the main window's side.
    static QString scopeKeyOf(const SessionStore *store);
    QString scopeKey() const;
    bool allowsPage() const;
    bool isSuperAdmin() const;
    bool canCreate() const;
    bool canDelete(const FilmStudyRecord &record) const;
    const Clock &clock() const { return *m_context.clock; }

    FilmStudyWorkspace &workspace() const { return *m_workspace; }
    FilmStudyLoadFlow &loader() const { return *m_loader; }
    FilmStudyDeletionFlow &deletion() const { return *m_deletion; }

    const QList<FilmStudyRecord> &rows() const { return m_rows; }
    const QList<FilmStudyRecord> &visibleRows() const { return m_visible; }
    // Counts changes of the shown rows, so views rebuild the list only then.
    quint64 visibleRevision() const { return m_visibleRevision; }
    // Computed once per change of the shown rows or of the Shanghai day.
    const QList<FilmStudyRules::Section> &sections() const;
    QList<FilmStudyRecord> creatorChoices() const;
    // The action's message first, else the failed load's; a key or the service's text.
    QString visibleHint() const;

    // Search, creator and date filters; the shown rows follow them.
    FilmStudyFilters &filters() const { return *m_filters; }

    bool toolbarEnabled() const;
    bool listEnabled() const;
    bool detailEnabled() const;
    bool retryEnabled() const;

    void select(const FilmStudyRecord &record);
    // The selected row's menu offers dropping its unsaved edits.
    bool offersRevert(const FilmStudyRecord &record) const;
    void revertUnsavedChanges();
    // The detail pane's form; null when the pane shows "无".
    FilmStudyFormModel *detailForm() const { return m_detailForm; }
    // The new-film-study panel's form; null while the panel is closed.
    FilmStudyFormModel *creationForm() const { return m_creationForm; }
    void startCreating();
    // Refused while the panel saves.
    void closeCreation();

    // A save's answer: merged, the filters cleared when they hide it, then selected.
    void handleSaved(const FilmStudyRecord &record);
    // A saved or restored record into the rows; a load in flight is voided.
    void applySaved(const FilmStudyRecord &record);
    // What a load read, in the service's order.
    void setLoadedRows(const QList<FilmStudyRecord> &rows);
    // A deleted record out of the rows and the drafts.
    void removeRecord(const QString &id);
    // Counts resets and scope changes: work started before ends without writing.
    quint64 epoch() const { return m_epoch; }

signals:
    void changed();
    // A new film study was started: the search field gives up the keyboard.
    void creationStarted();

private:
    void storeChanged();
    // What of the account the page shows: scope, own id and the right to create.
    QString accountMark() const;
    // The load task's first step: a new scope forgets what the old one showed.
    void enterScope();
    void runLoadTask();
    void noteRows(const QList<FilmStudyRecord> &records);
    void refilter();
    void workspaceChanged();
    void dropCreation();
    FilmStudyFormModel *makeForm(const FilmStudyEditor::Pointer &editor, bool embedded);

    PageContext m_context;
    QPointer<SessionStore> m_store;
    FilmStudyWorkspace *m_workspace;
    FilmStudyLoadFlow *m_loader;
    FilmStudyDeletionFlow *m_deletion;
    quint64 m_epoch = 0;
    quint64 m_seenGeneration = 0;
    QString m_seenAccount;
    bool m_onScreen = false;
    QString m_taskKey;
    QString m_loadedScope;

    QList<FilmStudyRecord> m_rows;
    QList<FilmStudyRecord> m_visible;
    quint64 m_visibleRevision = 0;
    QHash<qint64, QDate> m_days;
    struct Folded
    {
        FilmStudyRecord record;
        FilmStudyRules::SearchTexts texts;
    };
    QHash<QString, Folded> m_searchTexts;
    mutable QList<FilmStudyRules::Section> m_sections;
    mutable QDate m_sectionsDay;
    mutable quint64 m_sectionsRevision = 0;
    bool m_holdSync = false;

    FilmStudyFilters *m_filters;

    FilmStudyFormModel *m_detailForm = nullptr;
    FilmStudyFormModel *m_creationForm = nullptr;
};
