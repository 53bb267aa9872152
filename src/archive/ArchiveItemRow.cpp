/*
 * Builds one archive row as a single horizontal line of widgets and refills it in place, so the
 * same row can be given to different items in turn. The constructor creates the child widgets
 * once; setItem, setSelection and setRestore then change only their content and state. The key
 * stored by setItem ties the row to its item, and the restore button reports a key back through
 * restoreClicked. The text getters read from the child widgets, so they return what those widgets
 * currently hold.
 */
#include "ArchiveItemRow.h"

#include "ChipSurfaceChrome.h"
#include "InkNameCapsule.h"
#include "KelvraFonts.h"
#include "KitMetrics.h"
#include "KitText.h"
#include "Palette.h"
#include "PersonNameChip.h"
#include "ProfilePaneMenuButton.h"
#include "ProfileSelectMark.h"

#include <QHBoxLayout>
#include <QLabel>

#include <utility>

namespace {

constexpr int rowChipPaddingX = 10;
constexpr int rowChipPaddingY = 7;
constexpr int projectMaxWidth = 140;

// Changes only the WindowText role, the one a QLabel draws its text with, and keeps the rest of
// the label's palette.
void setInk(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

ArchiveItemRow::ArchiveItemRow(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KitMetrics::controlSpacing);

    m_mark = new ProfileSelectMark(false, true, this);
    m_mark->setVisible(false);
    row->addWidget(m_mark);

    m_chip = new ChipSurfaceChrome(this);
    auto *chipLayout = new QHBoxLayout(m_chip);
    chipLayout->setContentsMargins(rowChipPaddingX, rowChipPaddingY, rowChipPaddingX,
                                   rowChipPaddingY);
    m_chipLabel = new QLabel(m_chip);
    m_chipLabel->setObjectName(QStringLiteral("archiveRowChip"));
    m_chipLabel->setFont(KelvraFonts::system(11, QFont::DemiBold));
    // Without this, QLabel would guess the format and could render a text containing markup as
    // rich text.
    m_chipLabel->setTextFormat(Qt::PlainText);
    setInk(m_chipLabel, Palette::inkColor());
    chipLayout->addWidget(m_chipLabel);
    m_chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_chip);

    m_project = new InkNameCapsule(QString(), std::nullopt, this);
    m_project->setObjectName(QStringLiteral("archiveRowProject"));
    m_project->setMaximumWidth(projectMaxWidth);
    row->addWidget(m_project);

    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("archiveRowText"));
    m_text->setFont(KelvraFonts::system(13));
    m_text->setTextFormat(Qt::PlainText);
    // Ignored makes the layout disregard the label's width hint, so a long text cannot widen the
    // row; with stretch 1 it takes the width the other widgets leave over.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_text, 1);

    // These empty values equal a default Person, so the first comparison in setItem starts from
    // what the chip was really given.
    m_personChip
        = new PersonNameChip(QString(), std::nullopt, QString(), QString(), std::nullopt, this);
    m_personChip->setObjectName(QStringLiteral("archiveRowPerson"));
    row->addWidget(m_personChip);
    m_noPerson = new QLabel(kitText(QT_TRANSLATE_NOOP("Kelvra", "无")), this);
    m_noPerson->setFont(KelvraFonts::system(11, QFont::Medium));
    m_noPerson->setContentsMargins(rowChipPaddingX, rowChipPaddingY, rowChipPaddingX,
                                   rowChipPaddingY);
    setInk(m_noPerson, Palette::withOpacity(Palette::inkColor(), 0.46));
    row->addWidget(m_noPerson);

    m_restore
        = new ProfilePaneMenuButton(QStringLiteral("arrow.counterclockwise"), QString(), this);
    m_restore->setObjectName(QStringLiteral("archiveRowRestore"));
    m_restore->setVisible(false);
    // The restore goes to the item shown when the press came, even when the row was given to
    // another item before the release.
    connect(m_restore, &QAbstractButton::pressed, this, [this] { m_restorePressedKey = m_key; });
    connect(m_restore, &QAbstractButton::clicked, this, [this] {
        // The exchange empties the stored key as it is used, so one press serves one click. A
        // click with no recorded press falls back to the current key.
        emit restoreClicked(std::exchange(m_restorePressedKey, std::nullopt).value_or(m_key));
    });
    row->addWidget(m_restore);
}

void ArchiveItemRow::setItem(const QString &key, const QString &chip, const QString &project,
                             const QString &text, bool textMuted, const Person &person)
{
    // m_restorePressedKey is deliberately left alone here: a press begun on the previous item must
    // still report that item.
    m_key = key;
    if (m_chipLabel->text() != chip)
        m_chipLabel->setText(chip);
    m_project->setText(project);
    if (m_text->text() != text)
        m_text->setText(text);
    setInk(m_text, textMuted ? Palette::mutedInkColor() : Palette::inkColor());
    const bool hasPerson = !person.name.isEmpty();
    // m_person has to be assigned after this test, or the new person would be compared with itself
    // and the chip would go stale.
    if (m_person.name != person.name || m_person.avatarUrl != person.avatarUrl
        || m_person.avatarColor != person.avatarColor || m_person.key != person.key)
        m_personChip->setPerson(person.name, person.avatarUrl, person.avatarColor, person.key);
    m_person = person;
    // An empty name counts as no person even if the other fields are set, and exactly one of the
    // chip and the placeholder is left visible.
    m_personChip->setVisible(hasPerson);
    m_noPerson->setVisible(!hasPerson);
}

void ArchiveItemRow::setSelection(bool selecting, bool selected)
{
    m_mark->setVisible(selecting);
    m_mark->setSelected(selected);
}

void ArchiveItemRow::setRestore(const QString &title, bool enabled)
{
    m_restore->setVisible(!title.isEmpty());
    // An empty title also clears the name and the tooltip, so a refilled row keeps nothing of the
    // item before.
    m_restore->setAccessibleName(title);
    m_restore->setToolTip(title);
    m_restore->setEnabled(enabled);
}

QString ArchiveItemRow::chipText() const
{
    return m_chipLabel->text();
}

QString ArchiveItemRow::projectText() const
{
    return m_project->text();
}

QString ArchiveItemRow::text() const
{
    return m_text->text();
}
