#pragma once
// main() for the QtTest executables: every test runs offscreen with its own
// temporary HOME and configuration folders, never the user's own.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace testsupport {

// Points HOME and the XDG folders at a fresh temporary folder that lives for
// the whole run. Call before the application object is made.
inline QTemporaryDir &isolateHome()
{
    static QTemporaryDir home;
    const QByteArray path = home.path().toLocal8Bit();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return home;
}

// The decimal-comma runs (CTest's *_de_DE, *_fr_FR entries) set LC_ALL and
// ZINGAROO_TEST_DECIMAL_COMMA to a language whose decimal separator is a
// comma. The application object takes the process locale from the
// environment as it does on a player's desktop; this checks that it did, so
// such a run really reads and writes numbers under a decimal comma. Call after
// the application object is made. Returns -1 to go on, else the exit status:
// 77 (skipped) when the build could not generate that locale, unless the
// test command asks for it (ZINGAROO_REQUIRE_TEST_LOCALES), and 1 when the
// process locale is not the one asked for.
inline int checkDecimalCommaRun()
{
    const QByteArray wanted = qgetenv("ZINGAROO_TEST_DECIMAL_COMMA");
    if (wanted.isEmpty())
        return -1;
    if (locale_t probe = newlocale(LC_ALL_MASK, wanted.constData(), locale_t(nullptr))) {
        freelocale(probe);
    } else if (qEnvironmentVariableIsEmpty("ZINGAROO_REQUIRE_TEST_LOCALES")) {
        std::printf("SKIP: the locale %s could not be generated (the build makes it from the locales package)\n",
                    wanted.constData());
        return 77;
    } else {
        std::printf("FAIL: the locale %s could not be generated (the build makes it from the locales package)\n",
                    wanted.constData());
        return 1;
    }
    const char *point = std::localeconv()->decimal_point;
    if (std::strcmp(point, ",") != 0) {
        std::printf("FAIL: asked for %s, but the process locale is %s with the decimal point \"%s\"\n",
                    wanted.constData(), std::setlocale(LC_NUMERIC, nullptr), point);
        return 1;
    }
    return -1;
}

} // namespace testsupport

// Like QTEST_MAIN, with the isolated home and a chosen application class.
#define ZINGAROO_TEST_MAIN_APP(TestObject, AppClass)                                                                   \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        testsupport::isolateHome();                                                                                    \
        AppClass app(argc, argv);                                                                                      \
        if (const int status = testsupport::checkDecimalCommaRun(); status >= 0)                                       \
            return status;                                                                                             \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

#define ZINGAROO_TEST_MAIN(TestObject) ZINGAROO_TEST_MAIN_APP(TestObject, QApplication)
