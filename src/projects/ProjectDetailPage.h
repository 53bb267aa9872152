#pragma once

#include "OverlaySlot.h"

#include <QPointer>
#include <QWidget>

class InkNameCapsule;
class MacOverlayHost;
class PersonNameChip;
class ProjectCollectionsCard;
class ProjectDetailCompactTitle;
class ProjectDetailModel;
class ProjectInfoCard;
class ProjectSummaryCard;
class PublishedVideosCard;
class QScrollArea;
class QVBoxLayout;
class TaskStatusCapsule;

// One project's detail page: its header and a scrolling column of cards. In an overlay panel
// the header stands above the cards; on its own it floats over them, with a wash and the
// project's name coming in as the cards scroll under it.
class ProjectDetailPage : public QWidget
{
    Q_OBJECT
public:
    enum class Layout { Undecided, Panel, Standalone };

    explicit ProjectDetailPage(ProjectDetailModel *model, QWidget *parent = nullptr);
    ~ProjectDetailPage() override;

    ProjectDetailModel *model() const { return m_model; }
    // Decided when first shown: the panel when an overlay can close the page.
    Layout layoutKind() const { return m_layout; }
    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *header() const { return m_header; }
    QWidget *headerWash() const { return m_wash; }
    ProjectDetailCompactTitle *compactTitle() const { return m_compactTitle; }
    QWidget *editButton() const { return m_edit; }
    MacOverlayHost *editOverlay() const;
    QList<QWidget *> cards() const;
    // Ends the page through its overlay, else asks its holder.
    void close();

signals:
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(Layout layout);
    QWidget *buildSections(QWidget *parent);
    QWidget *buildPanelHeader(QWidget *parent);
    QWidget *buildFloatingHeader(QWidget *parent);
    void placeFloating();
    void render();

    QPointer<ProjectDetailModel> m_model;
    Layout m_layout = Layout::Undecided;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_sections = nullptr;
    QVBoxLayout *m_sectionsLayout = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_wash = nullptr;
    QWidget *m_pageWash = nullptr;
    ProjectDetailCompactTitle *m_compactTitle = nullptr;
    InkNameCapsule *m_level = nullptr;
    PersonNameChip *m_producer = nullptr;
    TaskStatusCapsule *m_status = nullptr;
    QWidget *m_edit = nullptr;
    ProjectSummaryCard *m_summary = nullptr;
    ProjectInfoCard *m_info = nullptr;
    PublishedVideosCard *m_videos = nullptr;
    ProjectCollectionsCard *m_collections = nullptr;
    OverlaySlot<MacOverlayHost> m_editHost;
};
