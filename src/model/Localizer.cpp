/*
 * Translates texts by using the Chinese source text itself as the key. text picks a bundle name
 * for the locale, fetches that bundle from a cache and looks the key up; when any of these steps
 * yields nothing, the key is returned and shown as it is.
 */
#include "Localizer.h"

#include "AppLanguage.h"

#include <QHash>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// Texts made outside a translate call (service error descriptions); listed so lupdate collects
// them.
[[maybe_unused]] const char *const serviceErrorKeys[] = {
    QT_TRANSLATE_NOOP("Kelvra", "请求失败，请稍后重试"),
    QT_TRANSLATE_NOOP("Kelvra", "网络未连接，请检查网络后重试"),
    QT_TRANSLATE_NOOP("Kelvra", "请求超时，操作结果尚未确认，请刷新核对"),
    QT_TRANSLATE_NOOP("Kelvra", "读取超时，请稍后重试"),
    QT_TRANSLATE_NOOP("Kelvra", "暂时无法连接服务器，请检查网络后重试"),
    QT_TRANSLATE_NOOP("Kelvra", "安全连接失败，请检查设备时间和网络"),
    QT_TRANSLATE_NOOP("Kelvra", "连接中断，操作结果尚未确认，请刷新核对"),
    QT_TRANSLATE_NOOP("Kelvra", "连接中断，请检查网络后重试"),
    QT_TRANSLATE_NOOP("Kelvra", "暂时无法连接服务器，请稍后重试"),
    QT_TRANSLATE_NOOP("Kelvra", "登录失败，请重试"),
    QT_TRANSLATE_NOOP("Kelvra", "请先登录"),
    QT_TRANSLATE_NOOP("Kelvra", "账号不存在"),
};

// Task status and cycle-health words that the rules store as data.
[[maybe_unused]] const char *const statusWordKeys[] = {
    QT_TRANSLATE_NOOP("Kelvra", "已终止"),       QT_TRANSLATE_NOOP("Kelvra", "已完成"),
    QT_TRANSLATE_NOOP("Kelvra", "审核中"),       QT_TRANSLATE_NOOP("Kelvra", "逾期"),
    QT_TRANSLATE_NOOP("Kelvra", "进行中"),       QT_TRANSLATE_NOOP("Kelvra", "任务"),
    QT_TRANSLATE_NOOP("Kelvra", "未设置核销量"), QT_TRANSLATE_NOOP("Kelvra", "已超期"),
    QT_TRANSLATE_NOOP("Kelvra", "时间不足"),     QT_TRANSLATE_NOOP("Kelvra", "正常"),
};

// Loaded once per bundle from the embedded resources; a bundle that fails to load stays null.
const QTranslator *bundle(const QString &name)
{
    static QHash<QString, std::shared_ptr<QTranslator>> bundles;
    auto found = bundles.constFind(name);
    if (found != bundles.constEnd())
        return found->get();
    auto translator = std::make_shared<QTranslator>();
    // The null result of a failed load is cached too, so the resource is not tried again at each
    // lookup.
    if (!translator->load(QStringLiteral(":/i18n/kelvra_%1.qm").arg(name)))
        translator.reset();
    bundles.insert(name, translator);
    // The raw pointer stays valid after later inserts, because the cache shares ownership of the
    // translator and entries are never removed.
    return translator.get();
}

} // namespace

// An empty name means that no bundle applies: Simplified Chinese needs none, and a language such
// as French falls back to the Chinese keys. A Chinese locale for Taiwan has the traditional script
// and gives zh_Hant.
QString Localizer::bundleName(const QLocale &locale)
{
    if (locale.language() == QLocale::English)
        return QStringLiteral("en");
    if (locale.language() == QLocale::Chinese && locale.script() == QLocale::TraditionalHanScript)
        return QStringLiteral("zh_Hant");
    return {};
}

QString Localizer::text(const QString &key, const QLocale &locale)
{
    const QString name = bundleName(locale);
    if (name.isEmpty())
        return key;
    const QTranslator *translator = bundle(name);
    if (!translator)
        return key;
    const QString translated = translator->translate(context, key.toUtf8().constData());
    // A key missing from the bundle comes back empty; showing the key avoids a blank label.
    return translated.isEmpty() ? key : translated;
}

QString Localizer::text(const QString &key)
{
    return text(key, currentAppLocale());
}
