#pragma once

#include <QPointer>
#include <QWidget>

class FilmStudyFormModel;
class FilmStudyTextInput;
class KelvraFeedback;
class MacFormActionButton;
class OverlayChromeHeader;
class PageWash;
class PlainSymbolButton;
class PlainTextButton;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// One film study's form: core theme, explanation and video link, editable or read-only, in the
// detail pane (embedded, with a floating cancel and save pair) or in the new-film-study panel
// (with a header and a confirm button at the foot).
class FilmStudyForm : public QWidget
{
    Q_OBJECT
public:
    explicit FilmStudyForm(FilmStudyFormModel *model, QWidget *parent = nullptr);

    FilmStudyFormModel *model() const { return m_model; }
    // Commits an open composition in the focused input and ends every edit, then saves.
    void save();
    // Whether the form was built for the model's current right to edit.
    bool isBuiltEditable() const { return m_editable; }
    QScrollArea *scrollArea() const { return m_scroll; }
    KelvraFeedback *hintLine() const { return m_hint; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    QWidget *themeSection(QWidget *parent);
    QWidget *explanationSection(QWidget *parent);
    QWidget *linkSection(QWidget *parent);
    void render();
    void rebuild();
    void placeFloating();
    void keepRoomForFloating(bool shows);

    QPointer<FilmStudyFormModel> m_model;
    bool m_editable = false;
    bool m_rebuildQueued = false;
    PageWash *m_wash = nullptr;
    OverlayChromeHeader *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    FilmStudyTextInput *m_theme = nullptr;
    FilmStudyTextInput *m_explanation = nullptr;
    QLineEdit *m_link = nullptr;
    PlainSymbolButton *m_filter = nullptr;
    PlainTextButton *m_openVideo = nullptr;
    KelvraFeedback *m_linkHint = nullptr;
    KelvraFeedback *m_hint = nullptr;
    MacFormActionButton *m_confirm = nullptr;
    QWidget *m_floating = nullptr;
    MacFormActionButton *m_cancel = nullptr;
    MacFormActionButton *m_floatingSave = nullptr;
};
