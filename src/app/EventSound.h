#pragma once

// The desktop sound theme's event sounds through libcanberra: plays the freedesktop event
// "complete" when the desktop allows event sounds. Asynchronous: the call returns at once.
// Without a sound server, or without the sound library, it plays nothing and says so once,
// quietly. The library and GIO are loaded at the first cue.
class EventSound
{
public:
    EventSound();
    ~EventSound();
    EventSound(const EventSound &) = delete;
    EventSound &operator=(const EventSound &) = delete;

    void playComplete();
    // The desktop's event-sound setting (GNOME's, where its schema is installed); true
    // elsewhere.
    static bool desktopAllowsEventSounds();
    // Whether anything can play a sound: a session sound server or a playback device.
    static bool hasSoundOutput();

private:
    struct Context;
    Context *m_context = nullptr;
    bool m_failed = false;
};
