// Start-up, memory and idle cost of a program's first window, measured from X
// events: the time from exec to the first MapNotify and Expose of a top-level
// window (mapped), to the first drawing into it (the first frame, from the
// DAMAGE extension), the resident memory a second later, and the CPU used and
// the times any of its threads woke up over three idle seconds. Runs the programs interleaved (A B A B …) on the
// current DISPLAY, each with a fresh HOME and runtime folder and no session bus, first warm, then cold (the page cache
// dropped before every run, which needs root), and prints medians side by side in one table. It reports, it never
// judges: timing never fails it.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double startMs = -1; // mapped and exposed
    double frameMs = -1; // first frame drawn
    double rssMb = 0;
    double idleCpuPercent = 0;
    double idleWakeupsPerSecond = 0;
};

double rssMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

double cpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Times the program's threads went to sleep and were woken (or were made to
// give up the processor) so far: each one a wake-up.
long long contextSwitches(pid_t pid)
{
    long long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return 0;
    while (const dirent *task = readdir(dir)) {
        if (task->d_name[0] == '.')
            continue;
        std::ifstream status(tasks + "/" + task->d_name + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::atoll(line.c_str() + line.find(':') + 1);
        }
    }
    closedir(dir);
    return total;
}

// Empties the page cache so the next start reads its libraries and fonts
// from the disk again. False, with the reason, when not allowed.
bool dropPageCache(std::string &why)
{
    sync();
    const int fd = open("/proc/sys/vm/drop_caches", O_WRONLY);
    if (fd < 0 || write(fd, "3\n", 2) != 2) {
        why = std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return false;
    }
    close(fd);
    return true;
}

// A cold run stops once the window is up: memory and idle CPU are taken
// from the warm runs.
Sample runOnce(const char *program, int index, bool cold)
{
    Sample s;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "startup_bench: cannot open the display\n");
        std::exit(2);
    }
    const Window root = DefaultRootWindow(dpy);
    int damageEvent = 0, damageError = 0;
    const bool haveDamage = XDamageQueryExtension(dpy, &damageEvent, &damageError);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    char home[] = "/tmp/zbench-home-XXXXXX";
    if (!mkdtemp(home))
        std::exit(2);
    // A login session gives every program a private runtime folder in
    // memory; without one a program falls back to /tmp, on disk here, where
    // a lock file's sync alone costs a millisecond no desktop pays.
    char runtime[] = "/dev/shm/zbench-run-XXXXXX";
    const bool haveRuntime = mkdtemp(runtime) != nullptr;

    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home, 1);
        setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
        if (haveRuntime)
            setenv("XDG_RUNTIME_DIR", runtime, 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Their chatter would break up the table.
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            dup2(devNull, STDERR_FILENO);
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }

    // The window's first Expose marks it visible. A fast program can map and
    // expose its window before this process has asked for the Expose events
    // of the newly created window; then the MapNotify time stands in. Mapped
    // is not drawn: a program may map its window first and do its work
    // after, so the first drawing into the window (watched from its creation
    // on, so none is missed) is the first frame the player sees.
    Window mapped = 0;
    double mapMs = -1;
    std::vector<Window> drawnBeforeMap;
    const int fd = ConnectionNumber(dpy);
    while (s.startMs < 0 || (haveDamage && s.frameMs < 0)) {
        if (!XPending(dpy)) {
            pollfd p{fd, POLLIN, 0};
            const int wait = mapped ? 2000 : 10000;
            if (poll(&p, 1, wait) <= 0) {
                if (mapped && s.startMs < 0)
                    s.startMs = mapMs;
                break; // no window within ten seconds, or nothing more after the map
            }
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        const double now = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (ev.type == CreateNotify && ev.xcreatewindow.parent == root) {
            XSelectInput(dpy, ev.xcreatewindow.window, ExposureMask | StructureNotifyMask);
            if (haveDamage)
                XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (ev.type == MapNotify && !mapped && ev.xmap.event == root) {
            mapped = ev.xmap.window;
            mapMs = now;
            if (std::find(drawnBeforeMap.begin(), drawnBeforeMap.end(), mapped) != drawnBeforeMap.end())
                s.frameMs = now;
        } else if (ev.type == Expose && mapped && ev.xexpose.window == mapped && s.startMs < 0) {
            s.startMs = now;
        } else if (haveDamage && ev.type == damageEvent + XDamageNotify) {
            const Drawable drawn = reinterpret_cast<XDamageNotifyEvent *>(&ev)->drawable;
            if (!mapped)
                drawnBeforeMap.push_back(drawn);
            else if (drawn == mapped && s.frameMs < 0)
                s.frameMs = now;
        }
    }
    XCloseDisplay(dpy);

    if (s.startMs >= 0 && !cold) {
        usleep(1000 * 1000);
        s.rssMb = rssMb(pid);
        const double c0 = cpuSeconds(pid);
        const long long w0 = contextSwitches(pid);
        usleep(3000 * 1000);
        s.idleCpuPercent = (cpuSeconds(pid) - c0) / 3.0 * 100.0;
        s.idleWakeupsPerSecond = double(contextSwitches(pid) - w0) / 3.0;
    } else if (s.startMs < 0) {
        std::fprintf(stderr, "startup_bench: run %d of %s showed no window\n", index, program);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::string rm = std::string("rm -rf '") + home + "'";
    if (haveRuntime)
        rm += std::string(" '") + runtime + "'";
    if (std::system(rm.c_str()) != 0)
        std::fprintf(stderr, "startup_bench: could not remove %s\n", home);
    return s;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

struct Figures {
    std::vector<double> warm, cold, warmFrame, coldFrame, rss, cpu, wakeups;
};

void addFrame(std::vector<double> &to, const Sample &s)
{
    if (s.frameMs >= 0)
        to.push_back(s.frameMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench PROGRAM FLOOR [WARM_RUNS [COLD_RUNS]]\n");
        return 2;
    }
    const int warmRuns = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    const int coldRuns = argc > 4 ? std::max(0, std::atoi(argv[4])) : 5;
    Figures f[2];
    // Interleaved, so that whatever else loads the machine weighs on both.
    for (int i = 0; i < warmRuns; ++i) {
        for (int which = 0; which < 2; ++which) {
            const Sample s = runOnce(argv[1 + which], i, false);
            if (s.startMs < 0)
                continue;
            f[which].warm.push_back(s.startMs);
            addFrame(f[which].warmFrame, s);
            f[which].rss.push_back(s.rssMb);
            f[which].cpu.push_back(s.idleCpuPercent);
            f[which].wakeups.push_back(s.idleWakeupsPerSecond);
        }
    }
    std::string coldSkipped;
    for (int i = 0; i < coldRuns && coldSkipped.empty(); ++i) {
        for (int which = 0; which < 2; ++which) {
            std::string why;
            if (!dropPageCache(why)) {
                coldSkipped = "cannot drop the page cache (" + why + "; needs root)";
                break;
            }
            const Sample s = runOnce(argv[1 + which], i, true);
            if (s.startMs >= 0)
                f[which].cold.push_back(s.startMs);
            addFrame(f[which].coldFrame, s);
        }
    }
    if (coldRuns == 0)
        coldSkipped = "no cold runs asked for";

    auto ratio = [](const std::vector<double> &a, const std::vector<double> &b) {
        return !a.empty() && !b.empty() && median(b) > 0 ? median(a) / median(b) : 0.0;
    };
    const Figures &z = f[0], &fl = f[1];
    auto row = [&](const char *what, const std::vector<double> &a, const std::vector<double> &b, const char *target) {
        if (a.empty() || b.empty())
            std::printf("%-30s %32s   %s\n", what, "-", target);
        else
            std::printf("%-30s %10.1f %10.1f %9.2fx   %s\n", what, median(a), median(b), ratio(a, b), target);
    };
    std::printf("%-30s %10s %10s %10s   %s\n", "median of the runs", "program", "floor", "ratio", "target");
    row("first frame drawn, warm, ms", z.warmFrame, fl.warmFrame, "<= 1.15x");
    row("window mapped, warm, ms", z.warm, fl.warm, "");
    if (coldSkipped.empty()) {
        row("first frame drawn, cold, ms", z.coldFrame, fl.coldFrame, "<= 1.20x");
        row("window mapped, cold, ms", z.cold, fl.cold, "");
    } else {
        std::printf("%-30s %32s   <= 1.20x\n", "start-up cold, ms", "skipped");
    }
    std::printf("%-30s %10.1f %10.1f %+9.1f    <= +6 MB\n", "RSS after 1 s, MB", median(z.rss), median(fl.rss),
                median(z.rss) - median(fl.rss));
    std::printf("%-30s %10.2f %10.2f %10s   0\n", "idle CPU over 3 s, %", median(z.cpu), median(fl.cpu), "");
    std::printf("%-30s %10.1f %10.1f %10s   0\n", "idle wake-ups over 3 s, /s", median(z.wakeups), median(fl.wakeups),
                "");
    std::printf("%-30s %4zu / %-3zu %4zu / %-3zu\n", "runs, warm / cold", z.warm.size(), z.cold.size(), fl.warm.size(),
                fl.cold.size());
    if (!coldSkipped.empty())
        std::printf("cold start-up skipped: %s\n", coldSkipped.c_str());
    if (z.warmFrame.empty() || fl.warmFrame.empty())
        std::printf("first frames not seen: the X server lacks the DAMAGE extension\n");
    // Only a program that never showed a window is a failure.
    return z.warm.empty() || fl.warm.empty() ? 1 : 0;
}
