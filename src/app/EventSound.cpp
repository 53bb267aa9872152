#include "EventSound.h"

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

struct EventSound::Context
{
    ca_context *context = nullptr;
};

EventSound::EventSound() = default;

EventSound::~EventSound()
{
    if (m_context) {
        if (m_context->context)
            ca_context_destroy(m_context->context);
        delete m_context;
    }
}

bool EventSound::desktopAllowsEventSounds()
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return true;
    GSettingsSchema *schema
        = g_settings_schema_source_lookup(source, "org.gnome.desktop.sound", TRUE);
    if (!schema)
        return true;
    const bool known = g_settings_schema_has_key(schema, "event-sounds");
    g_settings_schema_unref(schema);
    if (!known)
        return true;
    GSettings *settings = g_settings_new("org.gnome.desktop.sound");
    const bool allowed = g_settings_get_boolean(settings, "event-sounds");
    g_object_unref(settings);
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
    if (!m_context) {
        m_context = new Context;
        if (ca_context_create(&m_context->context) != CA_SUCCESS) {
            m_failed = true;
            qCInfo(lcEventSound) << "no event sounds: the sound context could not be made";
            return;
        }
        ca_context_change_props(m_context->context, CA_PROP_APPLICATION_NAME, "Kelvra",
                                CA_PROP_APPLICATION_ID, "kelvra", nullptr);
    }
    const int result = ca_context_play(m_context->context, 0, CA_PROP_EVENT_ID, "complete",
                                       CA_PROP_EVENT_DESCRIPTION, "Done", nullptr);
    if (result != CA_SUCCESS && result != CA_ERROR_NOTFOUND) {
        // No sound server: stop trying for this run, once noted.
        m_failed = true;
        qCInfo(lcEventSound) << "no event sounds:" << ca_strerror(result);
    }
}
