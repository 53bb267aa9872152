/*
 * Holds the loaded rows and the filtered list the page shows, and connects loading, deletion,
 * filters, drafts and forms. Rows arrive from the load flow or from a save, are narrowed by
 * refilter() and then passed to the workspace, whose current editor decides the detail form.
 * Everything belongs to a scope key made of the login generation and rights, and a new key empties
 * the page. The epoch is raised at each such break, so that answers still under way are dropped.
 */
#include "FilmStudyPageModel.h"

#include "Clock.h"
#include "FilmStudyDeletionFlow.h"
#include "FilmStudyFilters.h"
#include "FilmStudyFormModel.h"
#include "FilmStudyLoadFlow.h"
#include "FilmStudyOperations.h"
#include "FilmStudyWorkspace.h"
#include "KitLocale.h"
#include "SessionPermissions.h"
#include "SessionStore.h"
#include "ShanghaiCalendar.h"

#include <QGuiApplication>

FilmStudyPageModel::FilmStudyPageModel(const PageContext &context, QObject *parent)
    : PageModel(parent)
    , m_context(context)
    , m_store(context.store)
    , m_workspace(new FilmStudyWorkspace(this))
    , m_loader(new FilmStudyLoadFlow(*this, context.store, context.scheduler, this))
    , m_deletion(new FilmStudyDeletionFlow(*this, context.store, this))
    , m_filters(new FilmStudyFilters(context.clock ? *context.clock : Clock::system(), this))
{
    // The filters took the same fallback in the initializer list. From here on the context's clock
    // is not null.
    if (!m_context.clock)
        m_context.clock = &Clock::system();
    connect(m_workspace, &FilmStudyWorkspace::changed, this, &FilmStudyPageModel::workspaceChanged);
    connect(m_loader, &FilmStudyLoadFlow::changed, this, &FilmStudyPageModel::changed);
    connect(m_deletion, &FilmStudyDeletionFlow::changed, this, &FilmStudyPageModel::changed);
    // The filters decide which rows are visible, so the list is rebuilt before the page is told to
    // render.
    connect(m_filters, &FilmStudyFilters::changed, this, [this] {
        refilter();
        emit changed();
    });
    if (m_store) {
        // The starting state is recorded, so the first signal of the store is not mistaken for a
        // change of account.
        m_seenGeneration = m_store->authenticationGeneration();
        m_seenAccount = accountMark();
        connect(m_store, &SessionStore::changed, this, &FilmStudyPageModel::storeChanged);
    }
    // The window coming to the front starts the poll again, which loads at once.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && m_onScreen)
                    runLoadTask();
            });
}

// Takes back the busy state that workspaceChanged() passed on, since no later change of the
// workspace will do it.
FilmStudyPageModel::~FilmStudyPageModel()
{
    if (m_context.setSidebarBusy && m_workspace->isBusy())
        m_context.setSidebarBusy(false);
}

// The key depends on rights as well as on the login, so the same account with other rights is a
// new scope. Without a store the key is that of generation 0 with no rights.
QString FilmStudyPageModel::scopeKeyOf(const SessionStore *store)
{
    if (!store)
        return FilmStudyRules::scopeKey(0, false, false);
    const std::optional<KelvraAccount> &account = store->account();
    return FilmStudyRules::scopeKey(store->authenticationGeneration(), account && account->isSuper,
                                    store->permissions().allowsModule(PermissionModule::Profile));
}

// Wider than the scope key: it adds the account's own id and the right to create. storeChanged()
// compares it to notice changes that matter to the page but leave the scope key equal.
QString FilmStudyPageModel::accountMark() const
{
    const QString own = m_store && m_store->account() ? m_store->account()->openId : QString();
    return scopeKey() + u'|' + own + u'|' + (canCreate() ? u'1' : u'0');
}

QString FilmStudyPageModel::scopeKey() const
{
    return scopeKeyOf(m_store);
}

bool FilmStudyPageModel::allowsPage() const
{
    return m_store && m_store->permissions().allowsModule(PermissionModule::Profile);
}

bool FilmStudyPageModel::isSuperAdmin() const
{
    return m_store && m_store->account() && m_store->account()->isSuper;
}

bool FilmStudyPageModel::canCreate() const
{
    return m_store && m_store->filmStudies().canUseFilmStudies();
}

bool FilmStudyPageModel::canDelete(const FilmStudyRecord &record) const
{
    return m_store && m_store->filmStudies().canEditFilmStudy(record);
}

void FilmStudyPageModel::resetToDefaults()
{
    ++m_epoch;
    m_loader->reset();
    m_deletion->reset();
    dropCreation();
    m_rows.clear();
    m_days.clear();
    m_searchTexts.clear();
    // An empty loaded scope means that none was entered. storeChanged() then leaves the scope
    // alone, and the next runLoadTask() enters it.
    m_loadedScope.clear();
    m_taskKey.clear();
    m_filters->reset();
    refilter();
    emit changed();
}

void FilmStudyPageModel::pageAppeared()
{
    m_onScreen = true;
    runLoadTask();
}

// The rows are kept, so a return under the same scope shows them at once and the poll starts with
// a silent load.
void FilmStudyPageModel::pageDisappeared()
{
    m_onScreen = false;
    m_taskKey.clear();
    m_loader->stop();
}

void FilmStudyPageModel::storeChanged()
{
    if (!m_store)
        return;
    const quint64 generation = m_store->authenticationGeneration();
    if (generation != m_seenGeneration) {
        // The main window's side: drafts never cross accounts, also while the page is hidden.
        m_seenGeneration = generation;
        m_workspace->switchScope(scopeKey());
        dropCreation();
    }
    // Other changes of the store leave the page as it is.
    const QString mark = accountMark();
    if (mark == m_seenAccount)
        return;
    m_seenAccount = mark;
    // Only a page that had entered a scope is moved to the new one here. A page not opened yet
    // enters its scope in runLoadTask().
    if (!m_loadedScope.isEmpty() && m_loadedScope != scopeKey())
        enterScope();
    refilter();
    // The poll was started for m_taskKey, so a visible page with another key needs a new one.
    if (m_onScreen && scopeKey() != m_taskKey)
        runLoadTask();
    emit changed();
}

// Returns early when the scope is already entered, so coming back to the page or the window keeps
// rows, drafts and filters. Otherwise everything of the old scope is dropped before the new key is
// recorded.
void FilmStudyPageModel::enterScope()
{
    const QString key = scopeKey();
    if (m_loadedScope == key)
        return;
    // Rows, messages, the panel and a pending deletion belong to the scope they were made in.
    ++m_epoch;
    m_workspace->switchScope(key);
    m_rows.clear();
    m_days.clear();
    m_searchTexts.clear();
    m_deletion->reset();
    m_loader->reset();
    dropCreation();
    // A creator chosen among the old rows may not exist in the new scope. The search text and the
    // dates are not touched here.
    m_filters->setCreatorId(QString());
    m_loadedScope = key;
    refilter();
}

// Entering the scope comes first, because it can reset the loader, and that would stop a poll
// already started.
void FilmStudyPageModel::runLoadTask()
{
    enterScope();
    m_taskKey = scopeKey();
    m_loader->start();
    emit changed();
}

// The sections are cached and rebuilt only when the Shanghai day or the visible rows change. A row
// made at 23:50 counts as today until midnight and has to move under yesterday after it, although
// the rows are the same. The returned reference shows the new content after a rebuild.
const QList<FilmStudyRules::Section> &FilmStudyPageModel::sections() const
{
    const QDate today = ShanghaiCalendar::localDate(clock().now());
    if (today != m_sectionsDay || m_sectionsRevision != m_visibleRevision) {
        m_sections = FilmStudyRules::sections(
            m_visible, clock().now(), KitLocale::current(),
            [this](qint64 createdAt) { return m_days.value(createdAt); });
        m_sectionsDay = today;
        m_sectionsRevision = m_visibleRevision;
    }
    return m_sections;
}

QList<FilmStudyRecord> FilmStudyPageModel::creatorChoices() const
{
    return FilmStudyRules::creatorChoices(m_rows);
}

// A deletion's message hides that of a load; the load's message appears again once the deletion's
// is empty.
QString FilmStudyPageModel::visibleHint() const
{
    return m_deletion->hint().isEmpty() ? m_loader->loadHint() : m_deletion->hint();
}

void FilmStudyPageModel::noteRows(const QList<FilmStudyRecord> &records)
{
    // Creation days and folded search texts are made once per row rather than per keystroke.
    for (const FilmStudyRecord &record : records) {
        // A creation time has one fixed day, so a stored entry never needs replacing. Search texts
        // are stored by record id and are replaced when the record differs from the one they were
        // made from.
        if (!m_days.contains(record.createdAt))
            m_days.insert(record.createdAt, FilmStudyRules::shanghaiDayOf(record.createdAt));
        const auto held = m_searchTexts.constFind(record.id);
        if (held == m_searchTexts.cend() || held->record != record)
            m_searchTexts.insert(record.id, {record, FilmStudyRules::searchTextsOf(record)});
    }
}

// Narrows the rows by account, creator, query and dates. An equal result ends here, which keeps
// the cached sections valid and spares the workspace a sync.
void FilmStudyPageModel::refilter()
{
    const std::optional<KelvraAccount> account
        = m_store ? m_store->account() : std::optional<KelvraAccount>();
    QList<FilmStudyRecord> visible = FilmStudyRules::visibleRows(
        m_rows, account ? account->openId : QString(), account && account->isSuper,
        m_filters->creatorId(), m_filters->query(), m_filters->dateSpan(),
        [this](const FilmStudyRecord &record) -> const FilmStudyRules::SearchTexts * {
            // Stored texts count only if they were made from this very version of the record;
            // otherwise the lookup gives null.
            const auto held = m_searchTexts.constFind(record.id);
            return held != m_searchTexts.cend() && held->record == record ? &held->texts : nullptr;
        });
    if (visible == m_visible)
        return;
    m_visible = std::move(visible);
    ++m_visibleRevision;
    // handleSaved() holds the sync back while the list is still in between two states.
    if (!m_holdSync)
        m_workspace->sync(m_visible);
}

bool FilmStudyPageModel::toolbarEnabled() const
{
    return !m_deletion->isMutating() && !m_workspace->isBusy();
}

bool FilmStudyPageModel::listEnabled() const
{
    return !m_deletion->isMutating() && !m_workspace->isBusy();
}

// Unlike the toolbar and the list, the detail pane stays enabled while the workspace is busy.
bool FilmStudyPageModel::detailEnabled() const
{
    return !m_deletion->isMutating();
}

bool FilmStudyPageModel::retryEnabled() const
{
    return !m_loader->isLoading() && !m_deletion->isMutating() && !m_workspace->isBusy();
}

void FilmStudyPageModel::select(const FilmStudyRecord &record)
{
    m_workspace->select(record);
}

// True only for the selected row, and only while its editor holds changes that are not saved.
bool FilmStudyPageModel::offersRevert(const FilmStudyRecord &record) const
{
    const FilmStudyEditor::Pointer &current = m_workspace->current();
    return m_workspace->selectedID() == record.id && current && current->hasUnsavedChanges();
}

void FilmStudyPageModel::revertUnsavedChanges()
{
    m_workspace->discardCurrentDraft(m_visible);
}

// An editor of another scope is treated as none, so a draft of the previous account does not
// appear. The form model is replaced only when the editor itself changes, which lets the page keep
// its form widget through other signals.
void FilmStudyPageModel::workspaceChanged()
{
    const FilmStudyEditor::Pointer &current = m_workspace->current();
    const FilmStudyEditor::Pointer shown
        = current && m_workspace->scope() == scopeKey() ? current : FilmStudyEditor::Pointer();
    const FilmStudyEditor::Pointer held
        = m_detailForm ? m_detailForm->editorPointer() : FilmStudyEditor::Pointer();
    if (shown != held) {
        if (m_detailForm)
            m_detailForm->deleteLater();
        m_detailForm = shown ? makeForm(shown, true) : nullptr;
    }
    if (m_context.setSidebarBusy)
        m_context.setSidebarBusy(m_workspace->isBusy());
    emit changed();
}

// An embedded form can discard its draft, and a creation form can close its panel; the other
// callback stays empty. The callbacks hold a guarded pointer, since a save can end after this
// model is gone.
FilmStudyFormModel *FilmStudyPageModel::makeForm(const FilmStudyEditor::Pointer &editor,
                                                 bool embedded)
{
    QPointer<FilmStudyPageModel> self(this);
    const QString scope = scopeKey();
    // A save that ends under another account or other rights changes nothing of the page.
    auto saved = [self, scope](const FilmStudyRecord &record) {
        if (self && self->scopeKey() == scope)
            self->handleSaved(record);
    };
    std::function<void()> discard;
    if (embedded)
        discard = [self] {
            if (self)
                self->revertUnsavedChanges();
        };
    std::function<void()> close;
    if (!embedded)
        close = [self] {
            if (self)
                self->closeCreation();
        };
    return new FilmStudyFormModel(m_store, editor, embedded, saved, discard, close, this);
}

void FilmStudyPageModel::startCreating()
{
    if (!canCreate() || !toolbarEnabled())
        return;
    dropCreation();
    m_creationForm = makeForm(FilmStudyEditor::make(), false);
    connect(m_creationForm, &FilmStudyFormModel::changed, this, &FilmStudyPageModel::changed);
    // This signal goes first, so the search field gives up the keyboard before the change brings
    // up the panel.
    emit creationStarted();
    emit changed();
}

// The way out for the user, which the form can refuse. Scope changes use dropCreation(), which
// does not ask.
void FilmStudyPageModel::closeCreation()
{
    if (!m_creationForm || !m_creationForm->canClose())
        return;
    dropCreation();
    emit changed();
}

void FilmStudyPageModel::dropCreation()
{
    if (!m_creationForm)
        return;
    // The form lives on until the event loop deletes it, so it is disconnected first and can no
    // longer trigger a render.
    m_creationForm->disconnect(this);
    m_creationForm->deleteLater();
    m_creationForm = nullptr;
}

// Puts a saved record into the list and then into the workspace. If the filters hide it, they are
// all cleared: with creator A chosen, a new record by creator B would not be visible, so the
// filter goes and the row appears. The workspace sync waits until the list is final and the record
// is adopted.
void FilmStudyPageModel::handleSaved(const FilmStudyRecord &record)
{
    m_holdSync = true;
    applySaved(record);
    if (!FilmStudyRules::indexOfId(record.id, m_visible)) {
        m_filters->clearAll();
        refilter();
    }
    m_holdSync = false;
    m_workspace->adoptSaved(record);
    m_workspace->sync(m_visible);
    emit changed();
}

void FilmStudyPageModel::applySaved(const FilmStudyRecord &record)
{
    // The load under way may have been read before the save, and its answer would put the old row
    // back.
    m_loader->voidLoad();
    FilmStudyRules::mergeSaved(m_rows, record);
    // The search texts must be renewed before filtering, as refilter() ignores those of the
    // record's previous version.
    noteRows({record});
    refilter();
    emit changed();
}

void FilmStudyPageModel::setLoadedRows(const QList<FilmStudyRecord> &rows)
{
    // A poll that brings the same rows changes nothing on screen.
    if (rows != m_rows) {
        m_rows = rows;
        noteRows(m_rows);
        refilter();
        emit changed();
    } else if (!m_sectionsDay.isNull()
               && ShanghaiCalendar::localDate(clock().now()) != m_sectionsDay) {
        // A new Shanghai day renames the sections ("今天" becomes "昨天").
        ++m_visibleRevision;
        emit changed();
    }
    // refilter() syncs only when the visible list changes. This call passes the list on after
    // every applied answer, also when the rows are the same.
    m_workspace->sync(m_visible);
}

void FilmStudyPageModel::removeRecord(const QString &id)
{
    m_rows.removeIf([&id](const FilmStudyRecord &held) { return held.id == id; });
    // The draft goes before the list is filtered, because refilter() can already sync the
    // workspace.
    m_workspace->removeDraft(id);
    refilter();
    m_workspace->sync(m_visible);
    emit changed();
}
