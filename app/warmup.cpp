#include "app/warmup.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>

#include <dlfcn.h>

StartupWarmer::StartupWarmer() : m_thread([this] { run(); }) {}

StartupWarmer::~StartupWarmer()
{
    finish();
}

void StartupWarmer::applicationReady()
{
    const std::lock_guard lock(m_mutex);
    m_ready = true;
    m_changed.notify_all();
}

void StartupWarmer::finish()
{
    {
        const std::lock_guard lock(m_mutex);
        m_finishing = true;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void StartupWarmer::run()
{
    // Fontconfig reads its configuration and its caches once per process, a
    // few milliseconds before the first text can be measured. Qt's own call
    // later finds it done. Looked up rather than linked: Qt already loaded
    // the library, and a Qt without it simply skips this.
    using Init = int (*)();
    if (auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit")))
        init();

    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_ready || m_finishing; });
        if (!m_ready)
            return; // no application object came
    }
    // The menu bar's overflow button loads an icon, and loading any image
    // first loads every image format plugin to ask it about the format.
    QByteArray nothing;
    QBuffer buffer(&nothing);
    QImageReader reader(&buffer, "png");
    reader.canRead();
    // Every font installed, listed for Qt's font database (the fonts the
    // window then asks for are matched against this list). The database's
    // functions are thread-safe.
    QFontDatabase::families();
}
