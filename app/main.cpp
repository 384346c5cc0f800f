#include "app/app.h"
#include "app/warmup.h"

int main(int argc, char **argv)
{
    StartupWarmer warmer;
    App app(argc, argv);
    warmer.applicationReady();
    std::optional<int> status = app.joinRunningGame();
    if (!status) {
        app.lateStartUp();
        status = app.exec();
    }
    // Before the application object takes the font database and the plugins with it.
    warmer.finish();
    return App::leave(*status);
}
