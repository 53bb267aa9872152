/*
 * Lays out a select-all button, a count label and then the page's own actions in one line. The
 * count, unit and locale are kept apart, and a change to one of them rebuilds the label through
 * refreshCount(). Clicks on the select-all button are passed on as a signal, and the page answers
 * with setAllSelected() and setCount().
 */
#include "ProfileSelectBar.h"

#include "KelvraFonts.h"
#include "KitLocale.h"
#include "Localizer.h"
#include "Palette.h"
#include "ProfileSelectAllButton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The units the pages pass, looked up in the bar's locale.
[[maybe_unused]] constexpr const char *selectionUnits[] = {
    QT_TRANSLATE_NOOP("Kelvra", "个"), // projects board
    QT_TRANSLATE_NOOP("Kelvra", "笔"), // finance ledger
    QT_TRANSLATE_NOOP("Kelvra", "位"), // customers
    QT_TRANSLATE_NOOP("Kelvra", "条"), // archive, publish center
};

} // namespace

ProfileSelectBar::ProfileSelectBar(const QString &unit, const QLocale &locale, QWidget *parent)
    : QWidget(parent)
    , m_unit(unit)
    , m_locale(locale)
    , m_selectAll(new ProfileSelectAllButton(this))
    , m_countLabel(new QLabel(this))
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    // Plain text stops QLabel from reading markup into a translated string.
    m_countLabel->setTextFormat(Qt::PlainText);
    m_countLabel->setFont(KelvraFonts::system(13, QFont::Medium));
    QPalette palette = m_countLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::withOpacity(Palette::inkColor(), 0.46));
    m_countLabel->setPalette(palette);
    m_layout->addWidget(m_selectAll);
    m_layout->addWidget(m_countLabel);
    m_layout->addSpacing(8);
    // Actions are appended after this stretch, which pushes them to the right end.
    m_layout->addStretch(1);
    connect(m_selectAll, &QAbstractButton::clicked, this, &ProfileSelectBar::selectAllClicked);
    // setCount() returns early on an unchanged value, so the first text has to be set here.
    refreshCount();
}

QString ProfileSelectBar::countText(qint64 count, const QString &unit, const QLocale &locale)
{
    // This form has no place for a unit, so only the number is passed and the unit is dropped.
    if (KitLocale::isBareEnglish(locale)) {
        return KitLocale::formatted(
            Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已选 %lld 项")), locale),
            {QString::number(count)});
    }
    // The arguments follow the order of the placeholders, number then unit. The unit is itself a
    // key and is looked up in the same locale.
    return KitLocale::formatted(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "已选 %lld %@")), locale),
        {QString::number(count), Localizer::text(unit, locale)});
}

QString ProfileSelectBar::countText() const
{
    return countText(m_count, m_unit, m_locale);
}

void ProfileSelectBar::refreshCount()
{
    m_countLabel->setText(countText());
}

void ProfileSelectBar::setCount(qint64 count)
{
    if (m_count == count)
        return;
    m_count = count;
    refreshCount();
}

void ProfileSelectBar::setAllSelected(bool allSelected)
{
    m_selectAll->setAllSelected(allSelected);
}

void ProfileSelectBar::setUnit(const QString &unit)
{
    if (m_unit == unit)
        return;
    // The unit is stored untranslated, so a later change of locale can look it up again.
    m_unit = unit;
    refreshCount();
}

void ProfileSelectBar::setBarLocale(const QLocale &locale)
{
    if (m_locale == locale)
        return;
    m_locale = locale;
    refreshCount();
}

void ProfileSelectBar::changeEvent(QEvent *event)
{
    // A change of language, made while a page's select mode stays open, reads the count in the
    // language now chosen.
    if (event->type() == QEvent::LanguageChange)
        setBarLocale(KitLocale::current());
    QWidget::changeEvent(event);
}

void ProfileSelectBar::addActionWidget(QWidget *action)
{
    m_layout->addWidget(action);
}

void ProfileSelectBar::addActionSpacing(int points)
{
    m_layout->addSpacing(points);
}
