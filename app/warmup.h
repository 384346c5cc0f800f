#pragma once
// Start-up work the counter's first frame waits for that needs neither the
// display nor the main thread, done on a thread of its own meanwhile.
#include <condition_variable>
#include <mutex>
#include <thread>

class StartupWarmer
{
public:
    // Starts at once with the font configuration, which needs no application
    // object: it overlaps the connection to the display.
    StartupWarmer();
    // Joins the thread.
    ~StartupWarmer();
    StartupWarmer(const StartupWarmer &) = delete;
    StartupWarmer &operator=(const StartupWarmer &) = delete;

    // The application object exists: the list of fonts and the image format
    // plugins can be loaded now, while the main thread builds the window.
    void applicationReady();
    // Waits for the thread; call it before the application object goes.
    void finish();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ready = false;
    bool m_finishing = false;
    std::thread m_thread;
};
