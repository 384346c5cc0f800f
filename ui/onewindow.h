#pragma once
// Windows other than the counter exist at most once: asking for one makes it
// when there is none, and a closed one is gone for everyone at once, even
// before its deferred deletion, so the next request makes a fresh window.
#include <QPointer>
#include <QWidget>

namespace ui {

template <class W> class OneWindow
{
public:
    // The window, made by make() when there is none.
    template <class Make> W *get(Make make)
    {
        if (!m_window)
            m_window = make();
        return m_window;
    }

    // The window if there is one, else nullptr.
    W *existing() const { return m_window; }

    // Called from the window's accepted close.
    void release(const W *window)
    {
        if (m_window == window)
            m_window = nullptr;
    }

private:
    QPointer<W> m_window;
};

// Shows a window, brings it to the front and gives it the focus.
inline void showInFront(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace ui
