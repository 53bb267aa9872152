#include "EventSound.h"
#include "LibrarySymbols.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <canberra.h>
// GLib names struct members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

Q_LOGGING_CATEGORY(lcEventSound, "kelvra.sound")

namespace {

// The sound library and GIO are loaded at the first cue, not with the program: a start that plays
// nothing does not pay for loading and linking them and the libraries they bring. Each is
// resolved whole or not at all.

struct Canberra
{
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_strerror) strerror = nullptr;

    // Null when the library or one of its functions is missing.
    static const Canberra *get()
    {
        return loadedOnce([]() -> std::optional<Canberra> {
            QLibrary library(QStringLiteral("canberra"), 0);
            Canberra functions;
            if (library.load() && resolveSymbol(library, "ca_context_create", functions.create)
                && resolveSymbol(library, "ca_context_destroy", functions.destroy)
                && resolveSymbol(library, "ca_context_change_props", functions.changeProps)
                && resolveSymbol(library, "ca_context_play", functions.play)
                && resolveSymbol(library, "ca_strerror", functions.strerror))
                return functions;
            qCInfo(lcEventSound) << "no event sounds: the sound library could not be loaded";
            return std::nullopt;
        });
    }
};

struct DesktopSettings
{
    decltype(&g_settings_schema_source_get_default) defaultSource = nullptr;
    decltype(&g_settings_schema_source_lookup) lookup = nullptr;
    decltype(&g_settings_schema_has_key) hasKey = nullptr;
    decltype(&g_settings_schema_unref) unrefSchema = nullptr;
    decltype(&g_settings_new) open = nullptr;
    decltype(&g_settings_get_boolean) boolean = nullptr;
    decltype(&g_object_unref) unref = nullptr;

    // Null when GIO or one of its functions is missing.
    static const DesktopSettings *get()
    {
        return loadedOnce([]() -> std::optional<DesktopSettings> {
            QLibrary gio(QStringLiteral("gio-2.0"), 0);
            QLibrary gobject(QStringLiteral("gobject-2.0"), 0);
            DesktopSettings functions;
            if (gio.load() && gobject.load()
                && resolveSymbol(gio, "g_settings_schema_source_get_default",
                                 functions.defaultSource)
                && resolveSymbol(gio, "g_settings_schema_source_lookup", functions.lookup)
                && resolveSymbol(gio, "g_settings_schema_has_key", functions.hasKey)
                && resolveSymbol(gio, "g_settings_schema_unref", functions.unrefSchema)
                && resolveSymbol(gio, "g_settings_new", functions.open)
                && resolveSymbol(gio, "g_settings_get_boolean", functions.boolean)
                && resolveSymbol(gobject, "g_object_unref", functions.unref))
                return functions;
            return std::nullopt;
        });
    }
};

} // namespace

struct EventSound::Context
{
    ca_context *context = nullptr;
};

EventSound::EventSound() = default;

EventSound::~EventSound()
{
    if (m_context) {
        // A context exists only where the library was loaded.
        if (m_context->context)
            Canberra::get()->destroy(m_context->context);
        delete m_context;
    }
}

bool EventSound::desktopAllowsEventSounds()
{
    // Without GIO there is no GNOME setting to follow.
    const DesktopSettings *gio = DesktopSettings::get();
    if (!gio)
        return true;
    GSettingsSchemaSource *source = gio->defaultSource();
    if (!source)
        return true;
    GSettingsSchema *schema = gio->lookup(source, "org.gnome.desktop.sound", TRUE);
    if (!schema)
        return true;
    const bool known = gio->hasKey(schema, "event-sounds");
    gio->unrefSchema(schema);
    if (!known)
        return true;
    GSettings *settings = gio->open("org.gnome.desktop.sound");
    const bool allowed = gio->boolean(settings, "event-sounds");
    gio->unref(settings);
    return allowed;
}

bool EventSound::hasSoundOutput()
{
    // A sound server of the session (PulseAudio, or PipeWire speaking for it)…
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()
        && (QFileInfo::exists(runtime + QStringLiteral("/pulse/native"))
            || QFileInfo::exists(runtime + QStringLiteral("/pipewire-0"))))
        return true;
    // …or a playback device of the sound card itself.
    const QStringList devices = QDir(QStringLiteral("/dev/snd"))
                                    .entryList({QStringLiteral("pcmC*D*p")}, QDir::System);
    return !devices.isEmpty();
}

void EventSound::playComplete()
{
    if (m_failed || !desktopAllowsEventSounds())
        return;
    if (!m_context && !hasSoundOutput()) {
        // Without one, the sound library would print its errors at every cue: noted once here.
        m_failed = true;
        qCInfo(lcEventSound) << "no event sounds: no sound server or sound card";
        return;
    }
    const Canberra *canberra = Canberra::get();
    if (!canberra) {
        m_failed = true;
        return;
    }
    if (!m_context) {
        m_context = new Context;
        if (canberra->create(&m_context->context) != CA_SUCCESS) {
            m_context->context = nullptr;
            m_failed = true;
            qCInfo(lcEventSound) << "no event sounds: the sound context could not be made";
            return;
        }
        canberra->changeProps(m_context->context, CA_PROP_APPLICATION_NAME, "Kelvra",
                              CA_PROP_APPLICATION_ID, "kelvra", nullptr);
    }
    const int result = canberra->play(m_context->context, 0, CA_PROP_EVENT_ID, "complete",
                                      CA_PROP_EVENT_DESCRIPTION, "Done", nullptr);
    if (result != CA_SUCCESS && result != CA_ERROR_NOTFOUND) {
        // No sound server: stop trying for this run, once noted.
        m_failed = true;
        qCInfo(lcEventSound) << "no event sounds:" << canberra->strerror(result);
    }
}
