/*
 * Turns one ledger record into the texts its row shows and speaks. of() fills a plain struct in
 * one pass, translating the status, the placeholders and the captions for the locale, and calls
 * spokenDetail() for the middle of the spoken label. The caller has already settled which cents to
 * show and whether they may be seen, so this code checks no rights itself.
 */
#include "FinanceLedgerRowTexts.h"

#include "DateTexts.h"
#include "FinanceMoney.h"
#include "KitLocale.h"
#include "Localizer.h"

#include <QStringList>

namespace {

QString joinedParts(const QStringList &parts)
{
    // Empty parts are dropped before joining, so no separator is left dangling: "a", "" and "b"
    // give "a · b".
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept << part;
    }
    return kept.join(QStringLiteral(" · "));
}

} // namespace

QString FinanceLedgerRowTexts::spokenDetail(const QString &date, const QString &note,
                                            const AppReceiptRecord &record)
{
    if (date.isEmpty() && note.isEmpty())
        return QStringLiteral("无");
    if (date.isEmpty())
        return note;
    if (note.isEmpty())
        return date;
    return joinedParts({date + note, record.category, record.taskTitle});
}

FinanceLedgerRowTexts FinanceLedgerRowTexts::of(const AppReceiptRecord &record,
                                                const QString &projectTitle, qint64 shownCents,
                                                bool amountShown, bool allocatedView,
                                                const QLocale &locale, const Clock &clock)
{
    FinanceLedgerRowTexts texts;
    texts.date = record.occurredOn
        ? DateTexts::formatShanghaiDate(*record.occurredOn, QStringLiteral("yyyy.MM.dd"))
        : QStringLiteral("—");
    texts.status = Localizer::text(FinanceMoney::statusWord(record), locale);
    const QString none = Localizer::text(QStringLiteral("无"), locale);
    texts.project = projectTitle.isEmpty() ? none : projectTitle;
    const QString note = record.note.trimmed();
    texts.detail = joinedParts({note, record.category, record.taskTitle});
    // The amount text then holds the period's share, so the detail opens with the record's own
    // cents to keep both figures in view. A hidden amount leaves this prefix out, as it would give
    // the figure away.
    if (allocatedView && amountShown) {
        texts.detail = Localizer::text(QStringLiteral("本期金额 · 原流水 "), locale)
            + FinanceMoney::yuanText(record.centsAmount()) + QStringLiteral(" · ") + texts.detail;
    }
    texts.amount = amountShown
        ? FinanceMoney::amountSign(record) + FinanceMoney::yuanText(shownCents)
        : Localizer::text(QStringLiteral("无权限"), locale);
    const QString shortDate = record.occurredOn
        ? DateTexts::shortDateText(*record.occurredOn, locale, clock)
        : QString();
    // The last two slots run together, caption then figure. The figure is spoken without the sign
    // that texts.amount carries.
    texts.accessibleLabel = KitLocale::formatted(
        Localizer::text(QStringLiteral(QT_TRANSLATE_NOOP("Kelvra", "%@，%@，%@，%@%@")), locale),
        {texts.status, texts.project, spokenDetail(shortDate, note, record),
         Localizer::text(allocatedView ? QStringLiteral("本期金额") : QStringLiteral("金额"),
                         locale),
         amountShown ? FinanceMoney::yuanText(shownCents)
                     : Localizer::text(QStringLiteral("无权限"), locale)});
    return texts;
}
