/*
 * Declares a widget that renders from its model and keeps no film-study rows of its own. The plain
 * pointers are child widgets, most of them made once in the constructor; the detail form and the
 * creation overlay come and go with the model's forms. Objects that can vanish on their own are
 * held in guarded pointers.
 */
#pragma once

#include <QPointer>
#include <QWidget>

class CapsuleSurface;
class EmptyValueMark;
class FilmStudyForm;
class FilmStudyFormModel;
class FilmStudyListColumn;
class FilmStudyPageModel;
class GlassCardSurface;
class GlassCircleIcon;
class KelvraAnchoredPopover;
class KelvraFeedback;
class MacOverlayHost;
class PlainSymbolButton;
class PlainTextButton;
class PressScaleButton;
class QLineEdit;
class QStackedLayout;

// The film-study page: the search capsule and the round buttons, the hint bar with "重试", the
// list pane and the detail pane, and the new-film-study panel over it. Sees only its model.
class FilmStudyPage : public QWidget
{
    Q_OBJECT
public:
    explicit FilmStudyPage(FilmStudyPageModel *model, QWidget *parent = nullptr);

    FilmStudyPageModel *model() const { return m_model; }
    FilmStudyListColumn *listColumn() const { return m_list; }
    FilmStudyForm *detailForm() const { return m_detailForm; }
    MacOverlayHost *creationHost() const { return m_creationHost; }
    // Each opens its popover in place of one already open, and does nothing once the model is
    // gone.
    void openCreatorFilter();
    void openDateFilter();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildToolbar();
    QWidget *creatorPanel();
    void render();
    void renderDetail();
    void renderCreation();

    // Not owned by the page, so it is tested before use.
    QPointer<FilmStudyPageModel> m_model;
    QLineEdit *m_search = nullptr;
    PlainSymbolButton *m_clear = nullptr;
    PressScaleButton *m_create = nullptr;
    PressScaleButton *m_filter = nullptr;
    GlassCircleIcon *m_filterIcon = nullptr;
    PressScaleButton *m_dateFilter = nullptr;
    GlassCircleIcon *m_dateIcon = nullptr;
    QWidget *m_hintBar = nullptr;
    KelvraFeedback *m_hint = nullptr;
    PlainTextButton *m_retry = nullptr;
    GlassCardSurface *m_listPane = nullptr;
    FilmStudyListColumn *m_list = nullptr;
    GlassCardSurface *m_detailPane = nullptr;
    QStackedLayout *m_detailStack = nullptr;
    EmptyValueMark *m_detailEmpty = nullptr;
    // Null while the model offers no detail form; the stack then shows m_detailEmpty.
    FilmStudyForm *m_detailForm = nullptr;
    MacOverlayHost *m_creationHost = nullptr;
    // The form model that m_creationHost was built for. It can turn null before the overlay is
    // taken down.
    QPointer<FilmStudyFormModel> m_creationModel;
    QPointer<KelvraAnchoredPopover> m_popover;
    // The scope key at the last render; a different one closes an open popover.
    QString m_shownScope;
};
